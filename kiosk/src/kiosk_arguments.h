#pragma once

#include <QStringList>

// The kiosk's command line, read by the kiosk itself (Qt is given none of
// it). The desktop starts the kiosk with a link as its one argument
// ("kiosk.exe" "%1"); a link holding a quote ends that argument early and
// adds arguments of its own. So a link is the last argument that counts:
// whatever follows it is set aside and acted on by no one.
class KioskArguments {
public:
    // commandLine: the program's name, then its arguments.
    explicit KioskArguments(const QStringList &commandLine);

    // This process's command line: on Windows as the system splits it,
    // elsewhere argv in the local 8-bit encoding.
    static KioskArguments ofThisProcess(int argc, char **argv);

    // "--verify" or "-verify".
    bool verify() const;
    // "--silent" or "-silent".
    bool silent() const;
    // The value of "--language de" or "--language=de"; empty: not given.
    QString language() const;
    // The "zephrin-kiosk:" link given, or empty.
    QString link() const;
    // The arguments that count, without the program's name: those up to
    // the link and the link itself.
    const QStringList &counted() const { return m_counted; }
    // How many arguments after the link were set aside.
    qsizetype ignoredAfterLink() const { return m_ignoredAfterLink; }

private:
    bool has(QLatin1String longForm, QLatin1String shortForm) const;

    QStringList m_counted;
    qsizetype m_ignoredAfterLink = 0;
};
