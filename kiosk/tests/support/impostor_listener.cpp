// A stranger on the daemon's port, for the tests of who the kiosk trusts.
//
//   impostor_listener ADDRESS PORT [USER]
//
// Becomes USER first when given (the tests run as root: "nobody"), then
// listens on ADDRESS:PORT (0: any free port) and writes "listening PORT".
// Accepts every connection, reads it to its end and writes "closed BYTES"
// with the number of bytes it received. Ends when its standard input closes.

#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace {

// Prints the cause to standard error and returns false on failure, and main then exits with 3
// before opening a socket.
bool becomeUser(const char *name)
{
    const passwd *user = getpwnam(name);
    if (!user) {
        std::fprintf(stderr, "no user %s\n", name);
        return false;
    }
    // The groups go first: once setuid has given up root, the process may no longer change them. A
    // count of 0 empties the supplementary group list, which would otherwise stay root's.
    if (setgroups(0, nullptr) != 0 || setgid(user->pw_gid) != 0 || setuid(user->pw_uid) != 0) {
        std::perror("dropping privileges");
        return false;
    }
    // The real and the effective user must both have changed.
    return getuid() == user->pw_uid && geteuid() == user->pw_uid;
}

int listenOn(const char *address, unsigned port)
{
    sockaddr_storage storage{};
    socklen_t length = 0;
    auto *v4 = reinterpret_cast<sockaddr_in *>(&storage);
    auto *v6 = reinterpret_cast<sockaddr_in6 *>(&storage);
    if (inet_pton(AF_INET, address, &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<uint16_t>(port));
        length = sizeof *v4;
    } else if (inet_pton(AF_INET6, address, &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<uint16_t>(port));
        length = sizeof *v6;
    } else {
        std::fprintf(stderr, "not an address: %s\n", address);
        return -1;
    }
    // ss_family overlays the family field set above, so the socket's type follows the form of the
    // address.
    const int server = socket(storage.ss_family, SOCK_STREAM, 0);
    if (server < 0) {
        std::perror("socket");
        return -1;
    }
    // An IPv6 socket may otherwise take the IPv4 side of the port too when bound to "::".
    if (storage.ss_family == AF_INET6) {
        const int only = 1;
        setsockopt(server, IPPROTO_IPV6, IPV6_V6ONLY, &only, sizeof only);
    }
    if (bind(server, reinterpret_cast<sockaddr *>(&storage), length) != 0 || listen(server, 8) != 0) {
        std::perror("listen");
        close(server);
        return -1;
    }
    return server;
}

// Asks the socket itself, because with port 0 the kernel picks the number during bind.
unsigned boundPort(int server)
{
    sockaddr_storage storage{};
    socklen_t length = sizeof storage;
    getsockname(server, reinterpret_cast<sockaddr *>(&storage), &length);
    return storage.ss_family == AF_INET ? ntohs(reinterpret_cast<sockaddr_in *>(&storage)->sin_port)
                                        : ntohs(reinterpret_cast<sockaddr_in6 *>(&storage)->sin6_port);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s ADDRESS PORT [USER]\n", argv[0]);
        return 2;
    }
    if (argc > 3 && !becomeUser(argv[3])) {
        return 3;
    }
    const int server = listenOn(argv[1], static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)));
    if (server < 0) {
        return 4;
    }
    std::printf("listening %u\n", boundPort(server));
    // Standard output is fully buffered on a pipe, so without the flush a parent waiting for this
    // line would not get it.
    std::fflush(stdout);

    std::map<int, long> received;
    for (;;) {
        // Rebuilt each round: index 0 is standard input, 1 the listening socket, and connections
        // start at 2. Being a separate list, it also lets the loop below erase from the map.
        std::vector<pollfd> watched{{STDIN_FILENO, POLLIN, 0}, {server, POLLIN, 0}};
        for (const auto &[connection, bytes] : received) {
            watched.push_back({connection, POLLIN, 0});
        }
        if (poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return 5;
        }
        // Any event counts, since poll reports a hang-up without being asked. Input bytes are
        // discarded; only end of input or a read error ends the helper.
        if (watched[0].revents != 0) {
            char ignored[64];
            if (read(STDIN_FILENO, ignored, sizeof ignored) <= 0) {
                return 0;
            }
        }
        if (watched[1].revents & POLLIN) {
            const int connection = accept(server, nullptr, nullptr);
            if (connection >= 0) {
                // The new connection is first polled in the next round.
                received[connection] = 0;
                std::printf("accepted\n");
                std::fflush(stdout);
            }
        }
        for (std::size_t i = 2; i < watched.size(); ++i) {
            if (watched[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t count = read(watched[i].fd, buffer, sizeof buffer);
            // Reads add up: 4096 bytes and then 904 are reported as "closed 5000". Zero (end of
            // stream) and an error both close the connection.
            if (count > 0) {
                received[watched[i].fd] += count;
                continue;
            }
            std::printf("closed %ld\n", received[watched[i].fd]);
            std::fflush(stdout);
            close(watched[i].fd);
            received.erase(watched[i].fd);
        }
    }
}
