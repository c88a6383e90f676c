// Event objects: a named event is found by its name while a handle is
// open, setting it through one handle shows through every other, and it
// goes with its last handle.
#include <gtest/gtest.h>

#include "win/Events.h"
#include "win/Window.h"

namespace {

TEST(Events, ANamedEventIsOpenedAndSetThroughAnotherHandle) {
  EXPECT_EQ(OpenEventA(EVENT_MODIFY_STATE, FALSE, "c:/docs/plan.bdd"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  HANDLE made = CreateEventA(nullptr, TRUE, FALSE, "c:/docs/plan.bdd");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(WaitForSingleObject(made, 0), WAIT_TIMEOUT);
  HANDLE opened = OpenEventA(EVENT_MODIFY_STATE, FALSE, "c:/docs/plan.bdd");
  ASSERT_NE(opened, nullptr);
  EXPECT_TRUE(SetEvent(opened));
  EXPECT_TRUE(CloseHandle(opened));
  EXPECT_EQ(WaitForSingleObject(made, 0), WAIT_OBJECT_0);
  // A manual-reset event stays set until it is reset.
  EXPECT_EQ(WaitForSingleObject(made, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(ResetEvent(made));
  EXPECT_EQ(WaitForSingleObject(made, 0), WAIT_TIMEOUT);
  EXPECT_TRUE(CloseHandle(made));
  EXPECT_EQ(OpenEventA(EVENT_MODIFY_STATE, FALSE, "c:/docs/plan.bdd"), nullptr);
  EXPECT_FALSE(SetEvent(made));
  EXPECT_FALSE(CloseHandle(made));
}

TEST(Events, AnAutoResetEventIsResetByTheWaitAndASecondCreateFindsTheFirst) {
  HANDLE first = CreateEventA(nullptr, FALSE, TRUE, "signal");
  HANDLE second = CreateEventA(nullptr, FALSE, FALSE, "signal");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_TIMEOUT);
  CloseHandle(first);
  CloseHandle(second);
}

TEST(Events, AMessageWaitEndsOnTheFirstReadyHandleOrAQueuedMessage) {
  HANDLE first = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE second = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  const HANDLE handles[] = {first, second};
  EXPECT_EQ(MsgWaitForMultipleObjects(2, handles, FALSE, 20, QS_ALLINPUT), WAIT_TIMEOUT);
  SetEvent(second);
  EXPECT_EQ(MsgWaitForMultipleObjects(2, handles, FALSE, 0, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
  ResetEvent(second);
  ASSERT_TRUE(PostThreadMessageW(GetCurrentThreadId(), WM_NULL + 0x400, 1, 2));
  EXPECT_EQ(MsgWaitForMultipleObjects(2, handles, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0 + 2);
  // The message stays queued for the caller to take.
  MSG message;
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_NULL + 0x400u);
  EXPECT_EQ(MsgWaitForMultipleObjects(2, handles, TRUE, 0, QS_ALLINPUT), WAIT_FAILED);
  CloseHandle(first);
  CloseHandle(second);
}

}  // namespace
