/*
 * Links two one-shots: cancel() sets the flag and completes the signal, whose handler then fails
 * the awaitable that throwWhenCancelled hands out.
 */
#pragma once

#include "zpcld/link/cancel_token.h"

// The cancel token ZpcldServerApi hands out.
class ZpcldApiCancelToken : public CancelToken {
public:
    ZpcldApiCancelToken();

    void cancel() override;
    bool isCancelled() const override { return m_cancelled; }
    void throwIfCancelled() const override;
    Completion throwWhenCancelled() const override { return m_awaitable; }

private:
    bool m_cancelled = false;
    Completion m_signal;
    Completion m_awaitable;
};
