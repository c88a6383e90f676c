// Event objects: a named event is found by its name while a handle is
// open, setting it through one handle shows through every other, and it
// goes with its last handle.
#include <gtest/gtest.h>

#include "win/Events.h"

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

}  // namespace
