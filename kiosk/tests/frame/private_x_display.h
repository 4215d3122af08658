#pragma once

#include <QProcess>
#include <QString>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

// An X server of the test's own (Xvfb) with one xcb client connected to it.
class PrivateXDisplay {
public:
    // display: a display name such as ":7" to take; empty: the first free one.
    explicit PrivateXDisplay(const QString &screenSize, const QString &display = {})
    {
        QStringList arguments{QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                              QStringLiteral("0"), screenSize + QStringLiteral("x24"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp")};
        if (!display.isEmpty()) {
            arguments.prepend(display);
        }
        m_server.start(QStringLiteral("Xvfb"), arguments);
        if (!m_server.waitForReadyRead(15000)) {
            return;
        }
        m_name = QStringLiteral(":") + QString::fromLatin1(m_server.readLine()).trimmed();
        m_connection = xcb_connect(m_name.toLatin1().constData(), nullptr);
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~PrivateXDisplay()
    {
        if (m_connection) {
            xcb_disconnect(m_connection);
        }
        m_server.terminate();
        m_server.waitForFinished();
    }
    PrivateXDisplay(const PrivateXDisplay &) = delete;
    PrivateXDisplay &operator=(const PrivateXDisplay &) = delete;

    bool isRunning() const { return m_connection && !xcb_connection_has_error(m_connection); }
    const QString &name() const { return m_name; }

    quint32 atom(const char *name)
    {
        auto *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const quint32 result = reply->atom;
        std::free(reply);
        return result;
    }

    // Waits until the server has carried out every request sent so far: a
    // flush only sends them, and another client's request may be served first.
    void sync()
    {
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

protected:
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;

private:
    QProcess m_server;
    QString m_name;
};
