/*
 * Turns the argument list into LauncherOptions, or into nothing as soon as one argument is
 * unacceptable. The loop takes an option and its value together, starting from the defaults of the
 * struct. Whether a main service is named can be judged only after the last argument.
 */
#include "launcher_options.h"

namespace zp::launcher {

namespace {

// Folder and service names end up in paths: no "." or "..", no separators.
bool isPlainName(const std::string &value)
{
    if (value == "." || value == "..") {
        return false;
    }
    return value.find_first_of("\\/:") == std::string::npos;
}

bool isAscii(const std::string &value)
{
    for (unsigned char c : value) {
        if (c > 127) {
            return false;
        }
    }
    return true;
}

// Refusing a leading "--" keeps a forgotten value from swallowing the next option: "--start
// --console" is rejected. A single dash is allowed.
bool isUsableValue(const std::string &value)
{
    return !value.empty() && !(value.size() >= 2 && value.compare(0, 2, "--") == 0);
}

} // namespace

std::optional<LauncherOptions> parseCommandLine(const std::vector<std::string> &arguments)
{
    LauncherOptions options;
    bool servicesNamed = false;
    bool startSeen = false;

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &option = arguments[i];
        // Handled before the value check because it takes no value and may come last.
        if (option == "--console") {
            options.console = true;
            continue;
        }
        if (i + 1 >= arguments.size() || !isUsableValue(arguments[i + 1])) {
            return std::nullopt;
        }
        const std::string &value = arguments[++i];

        // Clearing happens once, at the first service option, so "--also-start A --start B" keeps
        // A.
        if ((option == "--start" || option == "--also-start") && !servicesNamed) {
            // Naming any service replaces the whole default set.
            servicesNamed = true;
            options.startService.clear();
            options.alsoStart.clear();
        }

        if (option == "--service-name") {
            if (!isPlainName(value)) {
                return std::nullopt;
            }
            options.serviceName = value;
        } else if (option == "--start") {
            // A second main service is an error, whereas a repeated name, folder or minimum
            // overrides the earlier one.
            if (startSeen) {
                return std::nullopt;
            }
            startSeen = true;
            options.startService = value;
        } else if (option == "--also-start") {
            options.alsoStart.push_back(value);
        } else if (option == "--log-folder") {
            if (!isPlainName(value)) {
                return std::nullopt;
            }
            options.logFolder = value;
        } else if (option == "--minimum") {
            // Text outside ASCII is refused before it reaches the version parser.
            const auto version = isAscii(value) ? parseVersionText(value) : std::nullopt;
            if (!version) {
                return std::nullopt;
            }
            options.minimum = version;
        } else {
            return std::nullopt;
        }
    }

    // Catches "--also-start" without "--start", which has cleared the default main service.
    if (options.startService.empty()) {
        return std::nullopt;
    }
    return options;
}

} // namespace zp::launcher
