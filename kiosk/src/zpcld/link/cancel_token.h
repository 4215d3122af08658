#pragma once

#include "utils/one_shot.h"

#include <memory>

// Lets a screen abandon a wait. Cancelling is final.
class CancelToken {
public:
    virtual ~CancelToken() = default;

    virtual void cancel() = 0;
    virtual bool isCancelled() const = 0;
    // Fails at once with ServerApiCancelledException when cancelled.
    virtual void throwIfCancelled() const = 0;
    // Never completes normally; fails with ServerApiCancelledException as
    // soon as the token is cancelled (at once if it already is).
    virtual Completion throwWhenCancelled() const = 0;
};

using CancelTokenPtr = std::shared_ptr<CancelToken>;
