#pragma once

#include <QMutex>
#include <QQuickImageProvider>
#include <QSet>

// Serves "image://received-icon/<Base64 text>": the icons that arrive from
// the daemon, decoded by ReceivedIcon when a view shows them (Qt's pixmap
// cache keeps what is on screen). An icon that cannot be shown gives a null
// image, so the view shows its placeholder, and one log line per distinct
// icon. Qt may call requestImage on its image loading threads.
class ReceivedIconProvider : public QQuickImageProvider {
public:
    ReceivedIconProvider();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

private:
    void reportOnce(const QString &id, const QString &problem);

    QMutex m_mutex;
    QSet<size_t> m_reported; // hashes of the icons already logged
};
