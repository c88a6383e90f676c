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

// A text-block handle answers only to the text-block lookup, and a plain
// pointer handle only to the pointer lookup: a field that must name a text
// block cannot be handed other memory. Both end the same way.
TEST(PointerHandlesTest, TextBlockHandlesAndPointerHandlesAreKeptApart) {
  uint32_t block[2] = {1, 0};  // a text block holding only its NUL
  int other = 0;
  const DWORD text = BwRegisterTextBlock(block);
  const DWORD plain = BwRegisterPointer(&other);
  ASSERT_NE(text, 0u);
  EXPECT_EQ(BwRegisterTextBlock(nullptr), 0u);
  EXPECT_EQ(BwTextBlockFromHandle(text), block);
  EXPECT_EQ(BwPointerFromHandle(text), nullptr);
  EXPECT_EQ(BwTextBlockFromHandle(plain), nullptr);
  EXPECT_EQ(BwTextBlockFromHandle(0), nullptr);
  EXPECT_TRUE(BwUnregisterPointer(text));
  EXPECT_EQ(BwTextBlockFromHandle(text), nullptr);
  EXPECT_FALSE(BwUnregisterPointer(text));
  EXPECT_TRUE(BwUnregisterPointer(plain));
  {
    win::ScopedPointerHandle scoped(win::TextBlockAddress{block});
    EXPECT_EQ(BwTextBlockFromHandle(scoped.Get()), block);
    EXPECT_EQ(BwPointerFromHandle(scoped.Get()), nullptr);
  }
  EXPECT_EQ(BwTextBlockFromHandle(text), nullptr);
}

}  // namespace
