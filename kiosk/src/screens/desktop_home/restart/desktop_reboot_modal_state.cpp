/*
 * Runs the restart modal: it keeps the latest restart status, counts down on a timer and asks the
 * daemon for the restart when a countdown reaches 0. Statuses come from one initial request and
 * from the daemon's restart events, and the running programs from the service's signals. Each tick
 * first tries the idle countdown, used when no program runs, and then the deadline countdown. The
 * texts and closability are computed from this state when read, and the changed signal tells the
 * view to read them again.
 */
#include "screens/desktop_home/restart/desktop_reboot_modal_state.h"

#include "diagnostics/logging/logging.h"
#include "themes/desktop_window_manager.h"
#include "zpcld/link/server_api.h"

#include <QCoreApplication>
#include <QDateTime>

namespace {

const char *const textContext = "Kiosk";

// QT_TRANSLATE_NOOP at the call sites only marks a text for extraction; the lookup happens here,
// in the same context.
QString tr(const char *text)
{
    return QCoreApplication::translate(textContext, text);
}

QString restartAt(qint64 deadline)
{
    // The placeholder is filled in after translation, so a translation can put the time anywhere
    // in the sentence.
    return tr(QT_TRANSLATE_NOOP("Kiosk", "The device will restart at {T}"))
        .replace(QStringLiteral("{T}"), formatRebootDeadline(deadline));
}

QString countdownLine(int seconds)
{
    return tr(QT_TRANSLATE_NOOP("Kiosk", "Installation will begin automatically in {N} second(s)"))
        .replace(QStringLiteral("{N}"), QString::number(seconds));
}

} // namespace

QString formatRebootDeadline(qint64 deadlineSeconds)
{
    return QDateTime::fromSecsSinceEpoch(deadlineSeconds).toLocalTime().toString(
        QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

DesktopRebootModalState::DesktopRebootModalState(ServerApi &serverApi, RunningApplicationsService &runningApplications,
                                                 DesktopWindowManager *windowManager,
                                                 std::function<void()> closeAction, Options options, QObject *parent)
    : QObject(parent)
    , m_serverApi(serverApi)
    , m_windowManager(windowManager)
    , m_closeAction(std::move(closeAction))
    , m_nowMs(options.nowMs ? std::move(options.nowMs) : [] { return QDateTime::currentMSecsSinceEpoch(); })
{
    // Runs up to its first suspension and then returns here; the answer is applied later through
    // updateRebootStatus.
    fetchRebootStatus();
    connect(&m_serverApi, &ServerApi::onReboot, this, &DesktopRebootModalState::updateRebootStatus);
    connect(&runningApplications, &RunningApplicationsService::applicationsChanged, this,
            &DesktopRebootModalState::setRunningApplications);
    connect(&runningApplications, &RunningApplicationsService::applicationsFailed, this,
            &DesktopRebootModalState::setRunningApplicationsFailed);
    // Taken after the connections, so a list announced as listening begins reaches the slots
    // above.
    m_listening = std::make_unique<RunningApplicationsListening>(runningApplications);
    m_runningApplications = new RunningApplicationsListModel(runningApplications, this);
    m_timer.setInterval(options.tickInterval);
    connect(&m_timer, &QTimer::timeout, this, &DesktopRebootModalState::updateDeadline);
    m_timer.start();
}

QCoro::Task<> DesktopRebootModalState::fetchRebootStatus()
{
    // The modal can be closed and deleted while the answer is pending, so the object is checked
    // before it is touched again.
    QPointer<DesktopRebootModalState> self(this);
    try {
        const RebootStatus status = co_await m_serverApi.getRebootStatus();
        if (self) {
            updateRebootStatus(status);
        }
    } catch (const std::exception &error) {
        logger().w(QStringLiteral("Failed to get the restart status"), error);
    }
}

bool DesktopRebootModalState::closable() const
{
    // One clock reading serves both deadline checks, so they judge the same moment.
    const qint64 nowMs = now();
    return !m_rebooting && !m_status.pastSoftDeadline(nowMs) && !m_status.pastForcedDeadline(nowMs);
}

QString DesktopRebootModalState::message() const
{
    return m_status.message.value_or(QString());
}

QString DesktopRebootModalState::messageDetail() const
{
    return m_status.messageDetail.value_or(QString());
}

QString DesktopRebootModalState::statusText() const
{
    return m_status.statusText.value_or(QString());
}

double DesktopRebootModalState::progress() const
{
    return std::clamp(m_status.progress.value_or(0.0), 0.0, 1.0);
}

QString DesktopRebootModalState::deadlineLine() const
{
    // The idle countdown wins over all deadline texts, as it is the one that would start the
    // restart first.
    if (m_idleCountdown) {
        return countdownLine(*m_idleCountdown);
    }
    const qint64 soft = m_status.softRebootDeadline;
    const qint64 forced = m_status.forcedRebootDeadline;
    if (soft == RebootStatus::noDeadline && forced == RebootStatus::noDeadline) {
        return {};
    }
    const qint64 nowMs = now();
    const bool pastSoft = m_status.pastSoftDeadline(nowMs);
    if (!m_status.pastDeadline(nowMs)) {
        // With only one deadline set, this picks the real one only as long as noDeadline compares
        // greater than real times.
        const qint64 earlier = std::min(soft, forced);
        if (m_status.deadlineIsForced(nowMs)) {
            return restartAt(earlier);
        }
        return tr(QT_TRANSLATE_NOOP("Kiosk", "Admin requests that you restart the device by {T}"))
            .replace(QStringLiteral("{T}"), formatRebootDeadline(earlier));
    }
    // No countdown number to show: either no tick has noticed the deadline yet, or -1 records that
    // just the soft one has passed. A forced deadline still ahead is then named.
    if (!m_deadlineCountdown || *m_deadlineCountdown < 0) {
        if (pastSoft && forced != RebootStatus::noDeadline) {
            return restartAt(forced);
        }
        if (m_status.deadlineIsForced(nowMs)) {
            return tr(QT_TRANSLATE_NOOP("Kiosk", "The device will restart now"));
        }
        return tr(QT_TRANSLATE_NOOP("Kiosk", "The device now needs to be restarted"));
    }
    return countdownLine(*m_deadlineCountdown);
}

void DesktopRebootModalState::requestClose()
{
    // Checked again at the click, because a deadline may have passed since the view last read
    // closable.
    if (closable() && m_closeAction) {
        m_closeAction();
    }
}

void DesktopRebootModalState::startReboot()
{
    // Set before the request is sent: from now on the ticks do nothing and the modal cannot be
    // closed.
    m_rebooting = true;
    emit changed();
    sendRebootRequest();
}

QCoro::Task<> DesktopRebootModalState::sendRebootRequest()
{
    // Uses no member after the wait, so it needs no guard against deletion, unlike
    // fetchRebootStatus.
    try {
        co_await m_serverApi.requestReboot();
    } catch (const std::exception &error) {
        logger().w(QStringLiteral("Failed to request the restart"), error);
    }
}

void DesktopRebootModalState::updateRebootStatus(const RebootStatus &status)
{
    const qint64 nowMs = now();
    m_status = status;
    // A deadline moved into the future drops the countdown, so the next one starts at 120 again.
    // While a deadline is still past, the countdown goes on, and repeated statuses do not prolong
    // it.
    if (!status.pastSoftDeadline(nowMs) && !status.pastForcedDeadline(nowMs)) {
        m_deadlineCountdown.reset();
    }
    emit changed();
}

void DesktopRebootModalState::setRunningApplications(const QList<RunningApplication> &applications)
{
    // Only noted here; the next tick starts or drops the idle countdown.
    m_noRunningApplications = applications.isEmpty();
}

void DesktopRebootModalState::setRunningApplicationsFailed()
{
    // An unknown list must not pass for an empty one, or a failed poll could start the idle
    // countdown while programs run.
    m_noRunningApplications = false;
}

void DesktopRebootModalState::updateDeadline()
{
    if (m_rebooting) {
        return;
    }
    if (updateIdleCountdown()) {
        emit changed();
        return;
    }
    const qint64 nowMs = now();
    const bool pastForced = m_status.pastForcedDeadline(nowMs);
    if (!m_status.pastSoftDeadline(nowMs) && !pastForced) {
        // Sent without a state change too, as the texts and closability depend on the clock.
        emit changed();
        return;
    }
    // The forced deadline has just been noticed, perhaps after the soft one (-1). This tick sets
    // 120, the next gives 119, and the 120th after this one reaches 0 and restarts, about two
    // minutes at the default interval.
    if ((!m_deadlineCountdown || *m_deadlineCountdown == -1) && pastForced) {
        m_deadlineCountdown = countdownSeconds;
        showAndFocusWindow();
    } else if (!m_deadlineCountdown) {
        // Only the soft deadline has passed: -1 marks it as noticed, so the window is raised once
        // and not on each tick.
        m_deadlineCountdown = -1;
        showAndFocusWindow();
    } else if (pastForced) {
        m_deadlineCountdown = *m_deadlineCountdown - 1;
        if (*m_deadlineCountdown == 0) {
            startReboot();
            return;
        }
    }
    emit changed();
}

bool DesktopRebootModalState::updateIdleCountdown()
{
    const qint64 nowMs = now();
    const bool pastForced = m_status.pastForcedDeadline(nowMs);
    // The forced deadline takes over a running idle countdown instead of starting anew. With 45
    // left, the deadline countdown becomes 45, and updateDeadline lowers it to 44 in the same
    // tick.
    if (pastForced && m_idleCountdown) {
        m_deadlineCountdown = m_idleCountdown;
        m_idleCountdown.reset();
        return false;
    }
    if (m_status.shouldReboot == true && m_noRunningApplications && !pastForced) {
        // Marks the soft deadline as noticed during the idle countdown, so that the window is not
        // raised for it again if a program starts and the countdown is dropped.
        if (!m_deadlineCountdown && m_status.pastSoftDeadline(nowMs)) {
            m_deadlineCountdown = -1;
        }
        if (!m_idleCountdown) {
            m_idleCountdown = countdownSeconds;
            showAndFocusWindow();
        } else {
            bringWindowBackIfHidden();
            m_idleCountdown = *m_idleCountdown - 1;
            if (*m_idleCountdown == 0) {
                startReboot();
            }
        }
        return true;
    }
    // A program is running again or no restart is needed: the count is lost, and the next idle
    // period starts at 120.
    m_idleCountdown.reset();
    return false;
}

void DesktopRebootModalState::showAndFocusWindow()
{
    if (m_windowManager) {
        m_windowManager->show();
        m_windowManager->focus();
    }
}

void DesktopRebootModalState::bringWindowBackIfHidden()
{
    if (!m_windowManager || !m_windowManager->window()) {
        return;
    }
    const QWindow *window = m_windowManager->window();
    // Raised only when minimized or hidden, so that a visible window does not take the focus on
    // each tick.
    if (window->windowStates().testFlag(Qt::WindowMinimized) || !window->isVisible()) {
        showAndFocusWindow();
    }
}
