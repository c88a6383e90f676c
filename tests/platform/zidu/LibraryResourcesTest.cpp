// The class library's own resources: its module, found from any module
// built on it, holds the drag-remove cursor 31120.
#include <gtest/gtest.h>

#include "win/Gdi.h"
#include "win/Image.h"
#include "win/Modules.h"
#include "win/Resources.h"
#include "zidu/ModuleState.h"

namespace {

constexpr WORD kDragRemoveCursor = 31120;

TEST(LibraryResourcesTest, TheLibrarysModuleHoldsTheDragRemoveCursor) {
  const HINSTANCE library = AfxGetLibraryResourceHandle();
  ASSERT_NE(library, nullptr);
  // The library's module, not the program's.
  EXPECT_NE(library, GetModuleHandleW(nullptr));
  EXPECT_EQ(FindResourceW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kDragRemoveCursor),
                          RT_GROUP_CURSOR),
            nullptr);
  ASSERT_NE(FindResourceW(library, MAKEINTRESOURCEW(kDragRemoveCursor), RT_GROUP_CURSOR), nullptr);
  HCURSOR cursor = LoadCursorW(library, MAKEINTRESOURCEW(kDragRemoveCursor));
  ASSERT_NE(cursor, nullptr);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(cursor, &info));
  EXPECT_FALSE(info.fIcon);
  EXPECT_EQ(info.xHotspot, 0u);
  EXPECT_EQ(info.yHotspot, 0u);
  // A monochrome cursor: its mask holds the AND and XOR images, 32 x 64.
  BITMAP mask{};
  ASSERT_NE(GetObjectW(info.hbmMask, sizeof(mask), &mask), 0);
  EXPECT_EQ(mask.bmWidth, 32);
  EXPECT_EQ(mask.bmHeight, info.hbmColor ? 32 : 64);
  // The drawing: the crossed-out button frame below the arrow, white inside
  // a black outline; transparent beside the arrow.
  ASSERT_NE(info.hbmColor, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, info.hbmColor);
  EXPECT_EQ(GetPixel(dc, 12, 17), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 14, 19), RGB(0, 0, 0));  // a stroke of the cross
  SelectObject(dc, info.hbmMask);
  EXPECT_EQ(GetPixel(dc, 14, 19), RGB(0, 0, 0));       // opaque
  EXPECT_EQ(GetPixel(dc, 30, 2), RGB(255, 255, 255));  // transparent
  SelectObject(dc, old);
  DeleteDC(dc);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  DestroyCursor(cursor);
}

}  // namespace
