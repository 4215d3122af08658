/*
 * Checks the two reset modes of a Windows event wrapper, the passing on of its handle and its
 * failure once closed. In create() the first argument selects manual reset and the second the
 * starting state.
 */
#include "event.h"

#include <gtest/gtest.h>

TEST(Event, AutoResetEventCreatedSignalledIsResetByTheFirstTest)
{
    Event event;
    ASSERT_EQ(event.create(false, true), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(event.test(), Event::Test::Signalled);
    EXPECT_EQ(event.test(), Event::Test::NotSignalled);
}

TEST(Event, ManualResetEventStaysSignalled)
{
    Event event;
    ASSERT_EQ(event.create(true, false), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(event.test(), Event::Test::NotSignalled);
    SetEvent(event.get());
    EXPECT_EQ(event.test(), Event::Test::Signalled);
    EXPECT_EQ(event.test(), Event::Test::Signalled);
}

TEST(Event, MoveTransfersTheHandle)
{
    Event first;
    ASSERT_EQ(first.create(false, true), static_cast<DWORD>(ERROR_SUCCESS));
    Event second(std::move(first));
    EXPECT_FALSE(first.isValid());
    ASSERT_TRUE(second.isValid());
    EXPECT_EQ(second.test(), Event::Test::Signalled);
}

TEST(Event, TestOfAClosedEventFailsWithInvalidHandle)
{
    Event event;
    ASSERT_EQ(event.create(false, true), static_cast<DWORD>(ERROR_SUCCESS));
    event.close();
    EXPECT_EQ(event.test(), Event::Test::Failed);
    // The reason is in the thread's last error, so it has to be read before another Windows call
    // replaces it.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}
