#include "services/linux/portal_colour_scheme.h"

#include "diagnostics/logging/logging.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusMessage>
#include <QDBusVariant>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearance = QStringLiteral("org.freedesktop.appearance");
const QString colorScheme = QStringLiteral("color-scheme");

// "Read" answers a variant inside a variant; "SettingChanged" one variant.
QVariant unwrapped(QVariant value)
{
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    return value;
}

} // namespace

PortalColourScheme::PortalColourScheme(QDBusConnection bus, QObject *parent)
    : SystemColourScheme(parent)
    , m_bus(std::move(bus))
{
    // By path and interface: a match on the portal's well-known name stays
    // silent until its owner has been looked up. Any program of the user
    // could send this signal; all it can change is light or dark.
    if (!m_bus.connect(QString(), portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                            SLOT(onSettingChanged(QDBusMessage)))) {
        logger().w(QStringLiteral("Cannot follow the desktop's colour scheme: ") + m_bus.lastError().message());
    }
    readScheme();
}

PortalColourScheme::~PortalColourScheme() = default;

void PortalColourScheme::readScheme()
{
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface,
                                                       QStringLiteral("Read"));
    call << appearance << colorScheme;
    // Without waiting: until the answer the next source decides, and the
    // answer counts as a change.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *finished) {
        finished->deleteLater();
        const QDBusMessage reply = finished->reply();
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            setScheme(unwrapped(reply.arguments().constFirst()));
            emit changed();
        }
    });
}

void PortalColourScheme::setScheme(const QVariant &value)
{
    bool ok = false;
    const uint scheme = value.toUInt(&ok);
    m_scheme = ok && scheme <= 2 ? std::optional(scheme) : std::nullopt;
}

void PortalColourScheme::onSettingChanged(const QDBusMessage &message)
{
    const QVariantList arguments = message.arguments();
    if (arguments.size() != 3 || arguments.at(0).toString() != appearance || arguments.at(1).toString() != colorScheme) {
        return;
    }
    setScheme(unwrapped(arguments.at(2)));
    emit changed();
}

std::optional<bool> PortalColourScheme::prefersDark() const
{
    if (!m_scheme || *m_scheme == 0) {
        return std::nullopt;
    }
    return *m_scheme == 1;
}
