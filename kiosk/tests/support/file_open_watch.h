#pragma once

#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#include <unistd.h>

#endif

// A private folder holding a real image and a real style sheet, watched with
// inotify: every open or read of anything in it is recorded, so a test can
// show that a text naming these files made nobody open them. Linux only;
// elsewhere isWatching() is false.
class FileOpenWatch {
public:
    FileOpenWatch()
    {
        if (!m_folder.isValid()) {
            return;
        }
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        m_filesReady = image.save(imagePath(), "PNG") && writeFile(styleSheetPath(), "p { color: red; }\n");
#ifdef Q_OS_LINUX
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        const QByteArray folder = QFile::encodeName(m_folder.path());
        if (m_fd >= 0 && inotify_add_watch(m_fd, folder.constData(), IN_OPEN | IN_ACCESS) < 0) {
            close(m_fd);
            m_fd = -1;
        }
#endif
    }

    ~FileOpenWatch()
    {
#ifdef Q_OS_LINUX
        if (m_fd >= 0) {
            close(m_fd);
        }
#endif
    }

    FileOpenWatch(const FileOpenWatch &) = delete;
    FileOpenWatch &operator=(const FileOpenWatch &) = delete;

    bool isWatching() const { return m_filesReady && m_fd >= 0; }
    QString imagePath() const { return m_folder.filePath(QStringLiteral("picture.png")); }
    QString styleSheetPath() const { return m_folder.filePath(QStringLiteral("sheet.css")); }

    // The description with "{image}" and "{sheet}" replaced by the watched
    // files' paths, "{image-url}" and "{sheet-url}" by their file:// addresses.
    QString named(QString description) const
    {
        return description.replace(QStringLiteral("{image-url}"), QUrl::fromLocalFile(imagePath()).toString())
            .replace(QStringLiteral("{sheet-url}"), QUrl::fromLocalFile(styleSheetPath()).toString())
            .replace(QStringLiteral("{image}"), imagePath())
            .replace(QStringLiteral("{sheet}"), styleSheetPath());
    }

    // What was opened or read in the folder since the last call ("picture.png",
    // "sheet.css", or "." for the folder itself), in order.
    QStringList takeOpened()
    {
        QStringList names;
#ifdef Q_OS_LINUX
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t size = read(m_fd, buffer, sizeof buffer);
            if (size <= 0) {
                break; // nothing more has happened
            }
            for (ssize_t at = 0; at < size;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                names.append(event->len > 0 ? QFile::decodeName(event->name) : QStringLiteral("."));
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
#endif
        return names;
    }

private:
    static bool writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    QTemporaryDir m_folder;
    bool m_filesReady = false;
    int m_fd = -1;
};

// Rows of a "description" column: each names the watched files in one way
// HTML can ask for a resource, once as a path and once as a file:// address.
// Every description reads "Tool text".
inline void addDescriptionsNamingFiles()
{
    const QList<std::pair<const char *, QString>> carriers{
        {"body background", QStringLiteral("<html><body background=\"{image}\"><p>Tool text</p></body></html>")},
        {"table background",
         QStringLiteral("<table background=\"{image}\"><tr><td>Tool</td><td>text</td></tr></table>")},
        {"cell background", QStringLiteral("<table><tr><td background={image}>Tool</td><td>text</td></tr></table>")},
        {"url() in a style attribute", QStringLiteral("<p style=\"background-image: url({image})\">Tool text</p>")},
        {"url() in a style element",
         QStringLiteral("<style>p { background-image: url('{image}') }</style><p>Tool text</p>")},
        {"style sheet link",
         QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"{sheet}\"><p>Tool text</p>")},
        {"@import url()", QStringLiteral("<style>@import url(\"{sheet}\");</style><p>Tool text</p>")},
        {"@import string", QStringLiteral("<style>@import \"{sheet}\";</style><p>Tool text</p>")},
        {"image", QStringLiteral("<p>Tool<img src=\"{image}\" width=\"4\" height=\"4\"> text</p>")},
    };
    for (const auto &[name, carrier] : carriers) {
        QTest::addRow("%s, path", name) << carrier;
        QTest::addRow("%s, file address", name)
            << QString(carrier).replace(QStringLiteral("{image}"), QStringLiteral("{image-url}"))
                   .replace(QStringLiteral("{sheet}"), QStringLiteral("{sheet-url}"));
    }
}
