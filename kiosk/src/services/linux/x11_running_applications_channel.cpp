/*
 * Talks to the X server over one xcb connection that is opened on first use and kept between
 * calls. Listing and quitting both call connectDisplay() first, since the helpers below it use
 * m_connection and m_root unchecked. A listing reads the window list, reduces it to one entry per
 * process and stores the icons as PNG, which getApplicationIcon() later serves without asking the
 * server. Each atom or property read waits for the server's reply.
 */
#include "services/linux/x11_running_applications_channel.h"

#include "services/platform/kiosk_platform_service.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

// A negative ownPid means this process; the listing leaves that pid out.
X11RunningApplicationsChannel::X11RunningApplicationsChannel(QString displayName, qint64 ownPid)
    : m_displayName(std::move(displayName))
    , m_ownPid(ownPid >= 0 ? ownPid : QCoreApplication::applicationPid())
{
}

X11RunningApplicationsChannel::~X11RunningApplicationsChannel()
{
    if (m_connection) {
        xcb_disconnect(m_connection);
    }
}

// Returns true only with a usable connection and m_root set. Both members are assigned at the very
// end, so a failed attempt leaves no half-open state and the next call tries again.
bool X11RunningApplicationsChannel::connectDisplay()
{
    if (m_connection && xcb_connection_has_error(m_connection)) {
        // A broken connection stays broken: open a new one.
        xcb_disconnect(m_connection);
        m_connection = nullptr;
    }
    if (m_connection) {
        return true;
    }
    const QByteArray display = m_displayName.toLocal8Bit();
    if (display.isEmpty() && qEnvironmentVariableIsEmpty("DISPLAY")) {
        return false;
    }
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screenNumber);
    // xcb_connect() returns an object even when it fails, so the error has to be queried and the
    // object still released.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // The display name may choose a screen: ":0.1" gives screenNumber 1, so the loop steps once
    // and the root window comes from the second screen.
    for (int i = 0; i < screenNumber && screens.rem; ++i) {
        xcb_screen_next(&screens);
    }
    m_connection = connection;
    m_root = screens.data->root;
    return true;
}

// Gives XCB_ATOM_NONE when no reply arrives. The 0 argument lets the server create a name it does
// not know yet.
quint32 X11RunningApplicationsChannel::atom(const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const quint32 result = reply ? reply->atom : quint32(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

// Returns the raw bytes, empty when the property is missing, has another type or the request
// fails. The length limit counts 4-byte units, so 1 << 22 allows 16 MiB; anything beyond that is
// cut off.
QByteArray X11RunningApplicationsChannel::property(quint32 window, quint32 property, quint32 type, bool *present)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, property, type, 0, 1u << 22), nullptr);
    QByteArray bytes;
    if (reply) {
        bytes = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
    }
    if (present) {
        *present = reply && reply->type != XCB_ATOM_NONE;
    }
    std::free(reply);
    return bytes;
}

QList<X11RunningApplicationsChannel::Window> X11RunningApplicationsChannel::topLevelWindows()
{
    bool listed = false;
    const QByteArray list = property(m_root, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, &listed);
    // Checked before the missing list, because a lost connection also leaves listed false and
    // would otherwise be blamed on the window manager.
    if (xcb_connection_has_error(m_connection)) {
        throw PlatformException(QStringLiteral("Cannot list the X11 windows: the connection to the display failed"));
    }
    if (!listed) {
        throw PlatformException(
            QStringLiteral("Cannot list the X11 windows: the window manager lists no windows (_NET_CLIENT_LIST)"));
    }
    const quint32 pidAtom = atom("_NET_WM_PID");
    const quint32 nameAtom = atom("_NET_WM_NAME");
    const quint32 utf8 = atom("UTF8_STRING");

    QList<Window> windows;
    const auto *ids = reinterpret_cast<const quint32 *>(list.constData());
    for (qsizetype i = 0; i < list.size() / 4; ++i) {
        const QByteArray pid = property(ids[i], pidAtom, XCB_ATOM_CARDINAL);
        // Without a process id the window cannot be assigned to a program, so it appears in no
        // listing and is never asked to close.
        if (pid.size() < 4) {
            continue;
        }
        QString name = QString::fromUtf8(property(ids[i], nameAtom, utf8));
        // Older programs set only WM_NAME, so that title is the fallback; the name may still end
        // up empty.
        if (name.isEmpty()) {
            name = QString::fromLocal8Bit(property(ids[i], XCB_ATOM_WM_NAME, XCB_ATOM_STRING));
        }
        windows.append({ids[i], *reinterpret_cast<const quint32 *>(pid.constData()), name});
    }
    return windows;
}

QImage X11RunningApplicationsChannel::windowIcon(quint32 window)
{
    // _NET_WM_ICON: width, height, then width*height ARGB pixels; repeated.
    // Take the largest image.
    const QByteArray data = property(window, atom("_NET_WM_ICON"), XCB_ATOM_CARDINAL);
    const auto *values = reinterpret_cast<const quint32 *>(data.constData());
    const qsizetype count = data.size() / 4;
    QImage best;
    qsizetype at = 0;
    while (at + 2 <= count) {
        const quint32 width = values[at];
        const quint32 height = values[at + 1];
        const qsizetype pixels = qsizetype(width) * height;
        // The sizes come from another program. The limits keep the pixel count small and the last
        // test keeps the copy inside the data; a bad header ends the walk, and the best image so
        // far is kept.
        if (width == 0 || height == 0 || width > 1024 || height > 1024 || at + 2 + pixels > count) {
            break;
        }
        if (int(width) > best.width()) {
            QImage image(int(width), int(height), QImage::Format_ARGB32);
            for (quint32 y = 0; y < height; ++y) {
                std::memcpy(image.scanLine(int(y)), values + at + 2 + qsizetype(y) * width, width * 4);
            }
            best = image;
        }
        // Skips the two header values and the pixels: a 16x16 image at 0 is followed by one at
        // 258, and if that is 32x32, the next starts at 1284.
        at += 2 + pixels;
    }
    return best;
}

QCoro::Task<QVariantList> X11RunningApplicationsChannel::listRunningApplications()
{
    // A listing that fails is an error, never an empty list: nobody may
    // take "no programs" from a window list that could not be read.
    if (!connectDisplay()) {
        throw PlatformException(QStringLiteral("Cannot list the X11 windows: no X11 display in this session"));
    }
    const QList<Window> windows = topLevelWindows();

    QVariantList applications;
    QHash<QString, QByteArray> icons;
    QList<qint64> seen;
    for (const Window &window : windows) {
        // The first window of a process supplies its title and icon. With windows of pids 50, 50
        // and 70, where 70 is this process, one entry for 50 remains.
        if (window.pid == m_ownPid || seen.contains(window.pid)) {
            continue;
        }
        seen.append(window.pid);
        QVariantMap entry{{QStringLiteral("pid"), window.pid}, {QStringLiteral("name"), window.name}};
        const QImage icon = windowIcon(window.id);
        if (!icon.isNull()) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            icon.save(&buffer, "PNG");
            const QString iconId = programPath(window.pid);
            // Two processes of the same executable share an icon id, so the later one's picture
            // replaces the earlier one's.
            icons.insert(iconId, png);
            entry.insert(QStringLiteral("iconId"), iconId);
        }
        applications.append(entry);
    }
    // Only the programs of this listing keep their icons.
    m_icons = std::move(icons);
    co_return applications;
}

QString X11RunningApplicationsChannel::programPath(qint64 pid)
{
    // The ignore rules name executables: the icon id is the program's path,
    // or its pid when the path cannot be read.
    const QString path = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    return path.isEmpty() ? QString::number(pid) : path;
}

QCoro::Task<QByteArray> X11RunningApplicationsChannel::getApplicationIcon(QString iconId)
{
    // An id that is not in the last listing gives an empty array.
    co_return m_icons.value(iconId);
}

// Only asks: each window of the process gets a close request, and the program decides how to
// react, so returning does not mean it has ended. Without a display nothing happens, but a window
// list that cannot be read still throws PlatformException.
QCoro::Task<> X11RunningApplicationsChannel::quitApplication(int pid)
{
    if (!connectDisplay()) {
        co_return;
    }
    const quint32 protocols = atom("WM_PROTOCOLS");
    const quint32 deleteWindow = atom("WM_DELETE_WINDOW");
    for (const Window &window : topLevelWindows()) {
        if (window.pid != pid) {
            continue;
        }
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window.id;
        event.type = protocols;
        event.data.data32[0] = deleteWindow;
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_connection, 0, window.id, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
    }
    // xcb buffers requests, so without the flush the messages could stay unsent until some later
    // call.
    xcb_flush(m_connection);
    co_return;
}
