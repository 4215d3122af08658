#pragma once

#include "utils/one_shot.h"
#include "zpcld/records/response_records.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <variant>
#include <vector>

// An answer the daemon sends to a question that carried a request id.
using ResponseRecord = std::variant<HttpGetResponse, ClientStatusResponse, GetUserNotificationsResponse>;

// The questions waiting for their answers, in creation order.
class PendingRequests {
public:
    explicit PendingRequests(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Waits still pending end with ServerApiCancelledException: nobody
    // would answer them any more.
    ~PendingRequests();
    PendingRequests(const PendingRequests &) = delete;
    PendingRequests &operator=(const PendingRequests &) = delete;

    // A new entry with the next id of the process-wide counter.
    qint64 newRequest();

    // Waits for the entry's answer, at most the time-out; fails with
    // ServerApiTimeoutException, with RequestNotFoundException for an
    // unknown id, and with ServerApiInvalidDataException for an answer of another kind.
    // The entry is removed in every outcome.
    template <typename R>
    QCoro::Task<R> waitForResponse(qint64 id);

    // Fails with RequestNotFoundException when no entry has this id.
    void handleResponse(qint64 id, ResponseRecord response);

    bool contains(qint64 id) const { return findRequest(id) != nullptr; }
    std::size_t size() const { return m_requests->size(); }

private:
    struct Request {
        qint64 id;
        OneShot<ResponseRecord> answer;
    };

    using RequestList = std::vector<Request>;

    const Request *findRequest(qint64 id) const;
    static void removeRequest(RequestList &requests, qint64 id);
    // Keeps the list alive by itself, so a wait may outlive its owner.
    static QCoro::Task<ResponseRecord> waitForAnyResponse(std::shared_ptr<RequestList> requests, qint64 id,
                                                          std::chrono::milliseconds timeout);

    std::chrono::milliseconds m_timeout;
    std::shared_ptr<RequestList> m_requests = std::make_shared<RequestList>();
};

[[noreturn]] void throwUnexpectedResponseKind();

template <typename R>
QCoro::Task<R> PendingRequests::waitForResponse(qint64 id)
{
    const ResponseRecord response = co_await waitForAnyResponse(m_requests, id, m_timeout);
    if (const auto *record = std::get_if<R>(&response)) {
        co_return *record;
    }
    throwUnexpectedResponseKind();
}
