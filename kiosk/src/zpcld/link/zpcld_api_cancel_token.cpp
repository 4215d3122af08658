#include "zpcld/link/zpcld_api_cancel_token.h"

#include "zpcld/server_api_exception.h"

ZpcldApiCancelToken::ZpcldApiCancelToken()
{
    // The awaitable is made once: it fails as soon as the signal completes.
    const Completion awaitable = m_awaitable;
    m_signal.whenCompleted([awaitable](const Completion &) {
        awaitable.fail(std::make_exception_ptr(ServerApiCancelledException()));
    });
}

void ZpcldApiCancelToken::cancel()
{
    m_cancelled = true;
    m_signal.complete({});
}

void ZpcldApiCancelToken::throwIfCancelled() const
{
    if (m_cancelled) {
        throw ServerApiCancelledException();
    }
}
