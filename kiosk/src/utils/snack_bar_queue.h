#pragma once

#include <QObject>
#include <QQueue>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>

// How long a message of each type stays.
struct SnackBarDurations {
    std::chrono::milliseconds success{std::chrono::seconds(3)};
    std::chrono::milliseconds error{std::chrono::seconds(86400)};
};

// The one way of showing a transient message: messages are shown one at a
// time, in the order asked for; each stays for its type's duration or until
// closed, and only then does the next one appear.
class SnackBarQueue : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the screen state")
    Q_PROPERTY(bool showing READ showing NOTIFY currentChanged)
    Q_PROPERTY(QString text READ text NOTIFY currentChanged)
    Q_PROPERTY(bool isError READ isError NOTIFY currentChanged)

public:
    enum class SnackBarType { success, error };
    Q_ENUM(SnackBarType)

    using Durations = SnackBarDurations;

    explicit SnackBarQueue(Durations durations = Durations(), QObject *parent = nullptr);

    void setDurations(Durations durations) { m_durations = durations; }
    const Durations &durations() const { return m_durations; }
    void showSnackBar(const QString &text, SnackBarType type);
    Q_INVOKABLE void close();

    bool showing() const { return m_showing; }
    QString text() const { return m_current.text; }
    bool isError() const { return m_current.type == SnackBarType::error; }
    qsizetype waiting() const { return m_waiting.size(); }

signals:
    void currentChanged();
    // A message became visible.
    void shown(const QString &text, SnackBarQueue::SnackBarType type);

private:
    struct Message {
        QString text;
        SnackBarType type = SnackBarType::success;
    };
    void showNext();

    Durations m_durations;
    QQueue<Message> m_waiting;
    Message m_current;
    bool m_showing = false;
    QTimer m_timer;
};

using SnackBarType = SnackBarQueue::SnackBarType;
