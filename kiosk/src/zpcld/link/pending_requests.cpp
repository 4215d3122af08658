/*
 * Matches answers to questions by request id. newRequest adds an entry, waitForResponse suspends
 * on its answer and handleResponse completes that answer; the entry stays listed until the wait
 * resumes and removes it. A wait shares ownership of the list, so the destructor can fail the
 * answers without taking the list from under it.
 */
#include "zpcld/link/pending_requests.h"

#include "json/json_reader.h"
#include "zpcld/server_api_exception.h"

#include <algorithm>

namespace {

qint64 nextRequestId()
{
    static qint64 counter = 0;
    return ++counter;
}

} // namespace

PendingRequests::PendingRequests(std::chrono::milliseconds timeout)
    : m_timeout(timeout)
{
}

PendingRequests::~PendingRequests()
{
    const auto gone = std::make_exception_ptr(ServerApiCancelledException());
    for (const Request &request : *m_requests) {
        request.answer.fail(gone);
    }
}

qint64 PendingRequests::newRequest()
{
    const qint64 id = nextRequestId();
    m_requests->push_back({id, {}});
    return id;
}

// The pointer goes stale when the list grows or shrinks, so use it before anything else changes
// the list.
const PendingRequests::Request *PendingRequests::findRequest(qint64 id) const
{
    const auto it =
        std::find_if(m_requests->begin(), m_requests->end(), [id](const Request &r) { return r.id == id; });
    return it == m_requests->end() ? nullptr : &*it;
}

void PendingRequests::removeRequest(RequestList &requests, qint64 id)
{
    std::erase_if(requests, [id](const Request &r) { return r.id == id; });
}

void PendingRequests::handleResponse(qint64 id, ResponseRecord response)
{
    const Request *request = findRequest(id);
    if (!request) {
        throw RequestNotFoundException(QStringLiteral("no pending request with id ") + QString::number(id));
    }
    request->answer.complete(std::move(response));
}

QCoro::Task<ResponseRecord> PendingRequests::waitForAnyResponse(std::shared_ptr<RequestList> requests, qint64 id,
                                                                 std::chrono::milliseconds timeout)
{
    const auto it = std::find_if(requests->begin(), requests->end(), [id](const Request &r) { return r.id == id; });
    if (it == requests->end()) {
        throw RequestNotFoundException(QStringLiteral("no pending request with id ") + QString::number(id));
    }
    // Taken before the suspension: the vector may reallocate during the wait, so the iterator is
    // not used afterwards and removal searches for the id again.
    const auto answer = withTimeout(it->answer, timeout, std::make_exception_ptr(ServerApiTimeoutException()));
    try {
        ResponseRecord response = co_await answer;
        removeRequest(*requests, id);
        co_return response;
    } catch (...) {
        // A timed-out entry goes too, so a late answer ends in RequestNotFoundException.
        removeRequest(*requests, id);
        throw;
    }
}

void throwUnexpectedResponseKind()
{
    throw ServerApiInvalidDataException(QStringLiteral("answer of an unexpected kind"));
}
