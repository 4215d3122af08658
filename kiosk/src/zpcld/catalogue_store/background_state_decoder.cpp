/*
 * Hands each payload to a one-thread pool and brings the result back to this object's thread
 * through a queued call. The id given out in decode links the two halves: m_waits is touched only
 * on this object's side, m_decoder only by the task.
 */
#include "zpcld/catalogue_store/background_state_decoder.h"

BackgroundStateDecoder::BackgroundStateDecoder(QObject *parent)
    : QObject(parent)
{
    // One thread: the decoder compares each state with the one before.
    m_work.setMaxThreadCount(1);
}

BackgroundStateDecoder::~BackgroundStateDecoder()
{
    // The tasks use m_decoder and this object, so they must end first. Results still queued are
    // never delivered once the object is gone, hence the loop below.
    m_work.waitForDone();
    for (const auto &wait : std::as_const(m_waits)) {
        wait.complete(std::nullopt);
    }
}

OneShot<std::optional<MsgWrapper>> BackgroundStateDecoder::decode(QByteArray owner, QByteArrayView payload)
{
    const quint64 id = ++m_lastId;
    OneShot<std::optional<MsgWrapper>> wait;
    m_waits.insert(id, wait);
    m_work.start([this, id, owner = std::move(owner), payload] {
        Decoded decoded;
        decoded.envelope = m_decoder.decode(payload);
        decoded.filesetsRead = m_decoder.filesetsRead();
        QMetaObject::invokeMethod(
            this, [this, id, decoded = std::move(decoded)]() mutable { deliver(id, std::move(decoded)); },
            Qt::QueuedConnection);
    });
    return wait;
}

void BackgroundStateDecoder::deliver(quint64 id, Decoded decoded)
{
    const auto wait = m_waits.take(id);
    if (decoded.envelope) {
        m_filesetsRead = decoded.filesetsRead;
    }
    wait.complete(std::move(decoded.envelope));
}
