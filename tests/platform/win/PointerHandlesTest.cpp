// Pointer handles: 32-bit numbers for memory, checked when they come back.
#include <gtest/gtest.h>

#include "win/Gdi.h"
#include "win/Handles.h"
#include "win/PointerHandles.h"

namespace {

TEST(PointerHandlesTest, AHandleGivesBackItsAddressUntilUnregistered) {
  int first = 1;
  int second = 2;
  const DWORD a = BwRegisterPointer(&first);
  const DWORD b = BwRegisterPointer(&second);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_NE(a, b);
  EXPECT_EQ(BwPointerFromHandle(a), &first);
  EXPECT_EQ(BwPointerFromHandle(b), &second);
  EXPECT_TRUE(BwUnregisterPointer(a));
  EXPECT_EQ(BwPointerFromHandle(a), nullptr);
  EXPECT_FALSE(BwUnregisterPointer(a));
  EXPECT_EQ(first, 1);  // the memory is the caller's
  EXPECT_TRUE(BwUnregisterPointer(b));
}

TEST(PointerHandlesTest, NullUnknownAndForeignHandlesAreRefused) {
  EXPECT_EQ(BwRegisterPointer(nullptr), 0u);
  EXPECT_EQ(BwPointerFromHandle(0), nullptr);
  EXPECT_EQ(BwPointerFromHandle(0x7FFFFFFF), nullptr);
  HBRUSH brush = CreateSolidBrush(0x123456);
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(BwPointerFromHandle(BwHandleValue(brush)), nullptr);
  EXPECT_FALSE(BwUnregisterPointer(BwHandleValue(brush)));
  EXPECT_TRUE(DeleteObject(brush));
}

TEST(PointerHandlesTest, TheScopedHandleEndsWithItsScope) {
  char buffer[4] = "abc";
  DWORD handle = 0;
  {
    win::ScopedPointerHandle scoped(buffer);
    handle = scoped.Get();
    EXPECT_EQ(BwPointerFromHandle(handle), buffer);
  }
  EXPECT_EQ(BwPointerFromHandle(handle), nullptr);
}

}  // namespace
