/*
 * Creates a folder or checks an existing one, and reports the first thing that keeps it from being
 * private. A folder just created runs through the same checks as one that was there; the rights of
 * an existing one are reported, not changed.
 */
#include "services/private_folder.h"

#include <QFile>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

std::optional<QString> ensurePrivateFolder(const QString &path)
{
#ifdef _WIN32
    Q_UNUSED(path)
    return QStringLiteral("private folders are made by access lists on Windows");
#else
    const QByteArray nativePath = QFile::encodeName(path);
    if (::mkdir(nativePath.constData(), 0700) == 0) {
        // The umask may have taken rights away; the owner needs all three.
        if (::chmod(nativePath.constData(), 0700) != 0) {
            return QStringLiteral("cannot set the rights of the folder ") + path + QStringLiteral(": ") +
                   QString::fromLocal8Bit(std::strerror(errno));
        }
    } else if (errno != EEXIST) {
        return QStringLiteral("cannot create the folder ") + path + QStringLiteral(": ") +
               QString::fromLocal8Bit(std::strerror(errno));
    }
    struct stat status {};
    // lstat does not follow a link, so a link to a folder fails the next check. EEXIST above only
    // says that something has the name, perhaps a file.
    if (::lstat(nativePath.constData(), &status) != 0) {
        return QStringLiteral("cannot read the folder ") + path + QStringLiteral(": ") +
               QString::fromLocal8Bit(std::strerror(errno));
    }
    if (!S_ISDIR(status.st_mode)) {
        return path + QStringLiteral(" is not a folder");
    }
    if (status.st_uid != ::geteuid()) {
        return QStringLiteral("the folder ") + path + QStringLiteral(" belongs to the user id ") +
               QString::number(status.st_uid);
    }
    // One right for group or others is enough to refuse: 0750 & 077 is 050 and fails, 0700 & 077
    // is 0 and passes.
    if ((status.st_mode & 077) != 0) {
        return QStringLiteral("the folder ") + path + QStringLiteral(" is open to group or others (mode ") +
               QString::number(status.st_mode & 07777, 8).rightJustified(4, QLatin1Char('0')) + QLatin1Char(')');
    }
    return std::nullopt;
#endif
}
