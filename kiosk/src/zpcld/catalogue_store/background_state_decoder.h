#pragma once

#include "utils/one_shot.h"
#include "zpcld/catalogue_store/controller_state_decoder.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QThreadPool>

#include <optional>

// Decodes controller-state payloads on a worker thread of its own, one
// after the other, so that reading thousands of filesets does not hold the
// window's thread. The payload's bytes are shared with the frame buffer, not copied.
// A payload the worker does not decode (see ControllerStateDecoder) comes
// back as none, for the full decoding on the caller's thread.
class BackgroundStateDecoder : public QObject {
    Q_OBJECT

public:
    explicit BackgroundStateDecoder(QObject *parent = nullptr);
    // Waits for the decoding under way; waits still open end with none.
    ~BackgroundStateDecoder() override;

    // `payload` lies within `owner`, which keeps its bytes alive meanwhile.
    OneShot<std::optional<MsgWrapper>> decode(QByteArray owner, QByteArrayView payload);

    // How many filesets the last state decoded here read anew.
    int filesetsRead() const { return m_filesetsRead; }

private:
    struct Decoded {
        std::optional<MsgWrapper> envelope;
        int filesetsRead = 0;
    };

    void deliver(quint64 id, Decoded decoded);

    // Touched by the worker thread only.
    ControllerStateDecoder m_decoder;
    QThreadPool m_work;
    QHash<quint64, OneShot<std::optional<MsgWrapper>>> m_waits;
    quint64 m_lastId = 0;
    int m_filesetsRead = 0;
};
