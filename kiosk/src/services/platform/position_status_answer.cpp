/*
 * Maps the provider's status to what a position request does next: give up for one of three
 * reasons, wait, or read the fix.
 */
#include "services/platform/position_status_answer.h"

PositionAnswer answerForStatus(PositionStatus status)
{
    switch (status) {
    case PositionStatus::noService:
    case PositionStatus::notSupported:
        return PositionAnswer::serviceOff;
    case PositionStatus::accessDenied:
        return PositionAnswer::accessDenied;
    case PositionStatus::failed:
        return PositionAnswer::noPosition;
    case PositionStatus::starting:
        return PositionAnswer::waitForPosition;
    case PositionStatus::running:
        return PositionAnswer::readPosition;
    }
    // Reached by a value outside the enum: it ends the request instead of polling on.
    return PositionAnswer::noPosition;
}
