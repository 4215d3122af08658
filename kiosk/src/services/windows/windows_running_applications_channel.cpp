/*
 * Lists the user's programs, answers their icons and asks them to close. Listing comes first: it
 * records each program's start time, and quitting accepts only a pid from the latest list whose
 * start time still fits. Icons are kept by path for the life of the channel. Windows errors reach
 * the caller as PlatformException.
 */
#include "services/windows/windows_running_applications_channel.h"

#include "program_icon.h"
#include "running_programs.h"
#include "services/platform/kiosk_platform_service.h"
#include "system_error_text.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>

namespace {

constexpr int iconSize = 32;

QString errorText(unsigned long error)
{
    return QString::fromStdWString(systemErrorText(error));
}

QByteArray encodePng(const std::vector<std::uint8_t> &pixels)
{
    // QImage borrows the pixels without copying them, so they must outlive the encoding. A row is
    // 32 * 4 = 128 bytes, so the vector must hold 32 * 128 = 4096 bytes.
    const QImage image(pixels.data(), iconSize, iconSize, iconSize * 4, QImage::Format_ARGB32);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

QCoro::Task<QVariantList> WindowsRunningApplicationsChannel::listRunningApplications()
{
    std::vector<RunningProgram> programs;
    const auto ownPid = static_cast<DWORD>(QCoreApplication::applicationPid());
    if (const unsigned long error = listRunningPrograms(ownPid, programs)) {
        throw PlatformException(QStringLiteral("Cannot list the running programs: ") + errorText(error));
    }
    QVariantList entries;
    // Cleared only after a successful listing, so a failed one leaves the previous list valid for
    // quitting.
    m_listedStartTimes.clear();
    for (const RunningProgram &program : programs) {
        m_listedStartTimes.insert(static_cast<int>(program.pid), program.startTime);
        QVariantMap entry{{QStringLiteral("pid"), static_cast<int>(program.pid)},
                          {QStringLiteral("name"), QString::fromStdWString(program.name)}};
        // A program without a known path is still listed, but has no "iconId" to ask an icon for.
        if (!program.executablePath.empty()) {
            entry.insert(QStringLiteral("iconId"), QString::fromStdWString(program.executablePath));
        }
        entries.append(entry);
    }
    co_return entries;
}

QCoro::Task<QByteArray> WindowsRunningApplicationsChannel::getApplicationIcon(QString iconId)
{
    const auto cached = m_icons.constFind(iconId);
    if (cached != m_icons.constEnd()) {
        co_return *cached;
    }
    std::vector<std::uint8_t> pixels;
    if (const unsigned long error = readProgramIcon(iconId.toStdWString(), pixels)) {
        throw PlatformException(QStringLiteral("Cannot read the icon of ") + iconId + QStringLiteral(": ") +
                                errorText(error));
    }
    // No pixels means no icon. That empty answer is kept as well, so the path is not read again;
    // an error is not kept, and the next request tries anew.
    const QByteArray png = pixels.empty() ? QByteArray() : encodePng(pixels);
    m_icons.insert(iconId, png);
    co_return png;
}

QCoro::Task<> WindowsRunningApplicationsChannel::quitApplication(int pid)
{
    const auto listed = m_listedStartTimes.constFind(pid);
    if (listed == m_listedStartTimes.constEnd()) {
        throw PlatformException(QStringLiteral("Process %1 is not among the listed programs").arg(pid));
    }
    // The pid alone is not enough: if the listed program ended and a new one received its pid, the
    // start times differ and the new program must not be closed.
    const ProgramCloseRequest request = askProgramToClose(static_cast<DWORD>(pid), *listed);
    if (!request.stillRunning) {
        throw PlatformException(QStringLiteral("Process %1 is no longer the program that was listed").arg(pid));
    }
    // Success means that at least one window was asked to close, not that the program has ended.
    if (request.askedWindows == 0) {
        throw PlatformException(QStringLiteral("No window of process %1 to close").arg(pid));
    }
    co_return;
}
