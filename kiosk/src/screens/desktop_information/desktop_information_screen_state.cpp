/*
 * Collects device, organisation and version data for the information page and turns it into rows
 * and strings for QML. start() subscribes to updates, starts the timer and requests the
 * organisation; each tick then replaces the cancel token and requests the device information.
 * Results are stored in optionals, and the changed signal makes the page read the derived values
 * again. Server errors of both fetches meet in handleFailure(), which ignores a cancellation,
 * leaves the page for a locked device and otherwise sets the failed flag.
 */
#include "screens/desktop_information/desktop_information_screen_state.h"

#include "diagnostics/logging/logging.h"
#include "navigation/navigation.h"
#include "screens/desktop_information/information_tables.h"
#include "zpcld/link/server_api.h"
#include "zpcld/server_api_exception.h"

#include <QUrl>
#include <QVariantMap>

const QString DesktopInformationScreenState::privacyPolicyUrl = QStringLiteral("https://www.zephrin.com/legal/privacy");

namespace {

// QML cannot read the members of a plain struct, so each row becomes a map; its keys are the names
// the page sees.
QVariantList rowsToVariant(const QList<InformationRow> &rows)
{
    QVariantList list;
    for (const InformationRow &row : rows) {
        list.append(QVariantMap{{QStringLiteral("label"), row.label},
                                {QStringLiteral("values"), row.values},
                                {QStringLiteral("secondaryValues"), row.secondaryValues}});
    }
    return list;
}

} // namespace

DesktopInformationScreenState::DesktopInformationScreenState(QObject *parent)
    : QObject(parent)
    , m_log(getPrefixLogger(QStringLiteral("DesktopInformationScreen ")))
{
    m_refreshTimer.setInterval(m_refreshInterval);
    connect(&m_refreshTimer, &QTimer::timeout, this, &DesktopInformationScreenState::tick);
}

DesktopInformationScreenState::~DesktopInformationScreenState()
{
    m_refreshTimer.stop();
    // Cancels what still waits under the current token. A fetch that resumes after the destruction
    // finds its self pointer null and touches no member.
    if (m_cancelToken) {
        m_cancelToken->cancel();
    }
}

void DesktopInformationScreenState::setServices(ScreenServices *services)
{
    if (m_services == services) {
        return;
    }
    m_services = services;
    if (m_services && m_services->appState()) {
        // Row labels are computed here in the language of the moment.
        connect(m_services->appState(), &KioskAppState::languageChanged, this,
                &DesktopInformationScreenState::changed);
    }
    emit servicesChanged();
    emit changed();
}

void DesktopInformationScreenState::setRefreshInterval(int milliseconds)
{
    m_refreshInterval = milliseconds;
    // A running QTimer starts over with the new interval. The servicesChanged signal below is also
    // the notifier of the refreshInterval property.
    m_refreshTimer.setInterval(milliseconds);
    emit servicesChanged();
}

void DesktopInformationScreenState::start()
{
    // m_started stays false when the services or the API are missing, so a later call can still
    // start the page.
    if (m_started || !m_services || !m_services->serverApi) {
        return;
    }
    m_started = true;
    ServerApi *api = m_services->serverApi;
    connect(api, &ServerApi::onUpdate, this, &DesktopInformationScreenState::onUpdate);
    // The timer fires first after one whole interval: at 2000 ms the first device request goes out
    // two seconds after start().
    m_refreshTimer.start();
    QCoro::connect(fetchCompanyInformation(), this, [] {});
}

void DesktopInformationScreenState::tick()
{
    // The token is null before the first tick. An organisation fetch that took the same token is
    // cancelled along with the device fetch.
    if (m_cancelToken) {
        m_cancelToken->cancel();
    }
    m_cancelToken = m_services->serverApi->newCancelToken();
    QCoro::connect(fetchDeviceInformation(), this, [] {});
}

void DesktopInformationScreenState::onUpdate(ServerUpdate update)
{
    emit changed(); // the connection status may have changed
    // The only retry of the organisation fetch; once m_company is set, updates just refresh the
    // bindings.
    if (update == ServerUpdate::appList && !m_company) {
        QCoro::connect(fetchCompanyInformation(), this, [] {});
    }
}

QCoro::Task<> DesktopInformationScreenState::fetchDeviceInformation()
{
    QPointer<DesktopInformationScreenState> self(this);
    // Read before the request goes out, so the version is shown even when the device fetch fails.
    if (m_services->packageInfo) {
        m_version = m_services->packageInfo->getVersionInfo();
        emit changed();
    }
    ServerApi *api = m_services->serverApi;
    // Holds this fetch's own token, because tick() replaces m_cancelToken while the fetch waits.
    const CancelTokenPtr token = m_cancelToken;
    std::exception_ptr failure;
    try {
        DesktopInformationModel device = co_await api->getDesktopGeneralInformation(token);
        if (!self) {
            co_return;
        }
        m_device = std::move(device);
        m_failed = false;
        emit changed();
        emit deviceFetched();
        co_return;
    } catch (const ServerApiException &) {
        // The error is carried out of the catch block and handled only after self has been
        // checked.
        failure = std::current_exception();
    }
    if (self) {
        handleFailure(failure);
    }
}

QCoro::Task<> DesktopInformationScreenState::fetchCompanyInformation()
{
    QPointer<DesktopInformationScreenState> self(this);
    ServerApi *api = m_services->serverApi;
    // Still null when called from start(), as the first token is made in tick(). After that the
    // fetch shares the device fetch's token, and the next tick cancels it.
    const CancelTokenPtr token = m_cancelToken;
    std::exception_ptr failure;
    try {
        InformationScreenModel company = co_await api->getGeneralInformation(token);
        if (!self) {
            co_return;
        }
        m_company = std::move(company);
        // Both fetches share this flag, so a success of either one clears a failure set by the
        // other.
        m_failed = false;
        emit changed();
        emit companyFetched();
        co_return;
    } catch (const ServerApiException &) {
        failure = std::current_exception();
    }
    if (self) {
        handleFailure(failure);
    }
}

void DesktopInformationScreenState::handleFailure(const std::exception_ptr &failure)
{
    // Catch clauses are tried in order, so the general ServerApiException must stay last or it
    // would take the two special cases. Neither of those changes m_failed.
    try {
        std::rethrow_exception(failure);
    } catch (const ServerApiCancelledException &) {
        // Superseded by the next tick.
    } catch (const ServerApiDeviceLockedException &) {
        m_log.i(QStringLiteral("Device locked or missing: back to the home screen"));
        redirectToHomeScreen(m_services ? m_services->navigator : nullptr);
    } catch (const ServerApiException &error) {
        m_log.w(QStringLiteral("Cannot fetch information: ") + error.text());
        m_failed = true;
        emit changed();
    }
}

void DesktopInformationScreenState::back()
{
    if (m_services && m_services->navigator) {
        m_services->navigator->pop();
    }
}

void DesktopInformationScreenState::callPhone()
{
    // The number is empty until the organisation has arrived, so this test covers that case as
    // well as an organisation without a phone.
    if (m_services && !organizationPhone().isEmpty()) {
        m_services->openUrl(QStringLiteral("tel:") + organizationPhone());
    }
}

void DesktopInformationScreenState::sendEmail()
{
    if (m_services && !organizationEmail().isEmpty()) {
        m_services->openUrl(QStringLiteral("mailto:") + organizationEmail());
    }
}

void DesktopInformationScreenState::openPrivacyPolicy()
{
    if (m_services) {
        m_services->openUrl(privacyPolicyUrl);
    }
}

QString DesktopInformationScreenState::text(const char *english) const
{
    return m_services ? m_services->text(english) : QString::fromUtf8(english);
}

bool DesktopInformationScreenState::loading() const
{
    if (!m_device) {
        return true;
    }
    const bool connected = m_services && m_services->serverApi
        && m_services->serverApi->connectionStatus() == ConnectionStatus::connected;
    // The organisation is waited for only while connected. With the device known and no
    // organisation, the page counts as loading when connected and as loaded when not.
    return connected && !m_company;
}

QVariantList DesktopInformationScreenState::deviceRows() const
{
    if (!m_device) {
        return {};
    }
    const auto translate = [this](const char *english) { return text(english); };
    return rowsToVariant(InformationTables::groupRows(InformationTables::deviceItems(*m_device, translate)));
}

QVariantList DesktopInformationScreenState::serverRows() const
{
    if (!m_device || !m_services || !m_services->serverApi) {
        return {};
    }
    const auto translate = [this](const char *english) { return text(english); };
    return rowsToVariant(InformationTables::groupRows(
        InformationTables::serverItems(*m_device, m_services->serverApi->connectionStatus(), translate)));
}

bool DesktopInformationScreenState::companyEmpty() const
{
    // An organisation whose fields are blank still counts as present once it has a lastVerified
    // value.
    return !m_company || (m_company->isEmpty() && !m_company->lastVerified);
}

QString DesktopInformationScreenState::organizationName() const
{
    return m_company ? m_company->organizationName : QString();
}

QString DesktopInformationScreenState::organizationShortName() const
{
    // Brings its own leading space and brackets so it can follow the name directly: "AC" gives "
    // (AC)", and no short name gives an empty string.
    return m_company && !m_company->organizationShortName.isEmpty()
        ? QStringLiteral(" (") + m_company->organizationShortName + QStringLiteral(")")
        : QString();
}

QStringList DesktopInformationScreenState::boosters() const
{
    return m_device ? InformationTables::boosterLines(m_device->boosters) : QStringList();
}
