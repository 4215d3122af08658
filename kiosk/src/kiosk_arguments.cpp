/*
 * Decides which command-line arguments count and answers questions about them. The constructor
 * copies arguments up to and including the first link and counts the rest; every query then looks
 * only at that copy, so an option behind a link has no effect.
 */
#include "kiosk_arguments.h"

#include "navigation/deep_link.h"

#ifdef Q_OS_WIN
#include "command_line.h"
#endif

KioskArguments::KioskArguments(const QStringList &commandLine)
{
    const QStringList arguments = commandLine.mid(1);
    for (const QString &argument : arguments) {
        m_counted.append(argument);
        // The link is appended before the loop ends. With --silent, a link and --verify, two
        // arguments count and 3 - 2 = 1 is set aside, so verify() stays false.
        if (DeepLink::looksLikeLink(argument)) {
            break;
        }
    }
    m_ignoredAfterLink = arguments.size() - m_counted.size();
}

KioskArguments KioskArguments::ofThisProcess([[maybe_unused]] int argc, [[maybe_unused]] char **argv)
{
    QStringList commandLine;
#ifdef Q_OS_WIN
    // argv holds the command line in the ANSI code page: names beyond it are lost there.
    for (const std::wstring &argument : commandLineArguments()) {
        commandLine.append(QString::fromStdWString(argument));
    }
#else
    for (int n = 0; n < argc; ++n) {
        commandLine.append(QString::fromLocal8Bit(argv[n]));
    }
#endif
    return KioskArguments(commandLine);
}

bool KioskArguments::verify() const
{
    return has(QLatin1String("--verify"), QLatin1String("-verify"));
}

bool KioskArguments::silent() const
{
    return has(QLatin1String("--silent"), QLatin1String("-silent"));
}

QString KioskArguments::language() const
{
    for (qsizetype at = 0; at < m_counted.size(); ++at) {
        const QString &argument = m_counted.at(at);
        // As the last argument "--language" has no value and is passed over. The first form that
        // has one wins.
        if (argument == QLatin1String("--language") && at + 1 < m_counted.size()) {
            return m_counted.at(at + 1);
        }
        if (argument.startsWith(QLatin1String("--language="))) {
            // 11 is the length of "--language=".
            return argument.mid(11);
        }
    }
    return {};
}

QString KioskArguments::link() const
{
    // Copying stopped at the first link, so only the last entry can be one.
    if (!m_counted.isEmpty() && DeepLink::looksLikeLink(m_counted.last())) {
        return m_counted.last();
    }
    return {};
}

bool KioskArguments::has(QLatin1String longForm, QLatin1String shortForm) const
{
    return m_counted.contains(longForm) || m_counted.contains(shortForm);
}
