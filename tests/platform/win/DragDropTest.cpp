// Files dropped on a window: only a window that accepts files gets the drop,
// whose names and point read back as given.
#include "WindowTestSupport.h"

namespace {

using wintest::LogOf;
using wintest::MakeTopLevel;
using wintest::Pump;

class DragDrop : public wintest::WindowTest {};

TEST_F(DragDrop, OnlyAWindowThatAcceptsFilesIsPostedTheDrop) {
  HWND window = MakeTopLevel(0, 0, 200, 100);
  EXPECT_FALSE(BwFeedDropFiles(window, {5, 6}, {u"a.bdd"}));
  Pump();
  EXPECT_TRUE(LogOf(WM_DROPFILES).empty());

  DragAcceptFiles(window, TRUE);
  EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  ASSERT_TRUE(BwFeedDropFiles(window, {5, 6}, {u"Z:\\tmp\\図形.bdd", u"b"}));
  Pump();
  ASSERT_EQ(LogOf(WM_DROPFILES).size(), 1u);
  HDROP drop = reinterpret_cast<HDROP>(LogOf(WM_DROPFILES)[0].wParam);

  EXPECT_EQ(DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0), 2u);
  EXPECT_EQ(DragQueryFileW(drop, 0, nullptr, 0), 13u);
  WCHAR name[64];
  EXPECT_EQ(DragQueryFileW(drop, 0, name, 64), 13u);
  EXPECT_EQ(std::u16string(name), u"Z:\\tmp\\図形.bdd");
  // A short buffer keeps max - 1 units and the NUL.
  EXPECT_EQ(DragQueryFileW(drop, 0, name, 4), 3u);
  EXPECT_EQ(std::u16string(name), u"Z:\\");
  EXPECT_EQ(DragQueryFileW(drop, 1, name, 64), 1u);
  EXPECT_EQ(std::u16string(name), u"b");
  EXPECT_EQ(DragQueryFileW(drop, 2, name, 64), 0u);
  POINT point{};
  EXPECT_TRUE(DragQueryPoint(drop, &point));
  EXPECT_EQ(point.x, 5);
  EXPECT_EQ(point.y, 6);
  DragFinish(drop);
  // A finished drop is gone.
  EXPECT_EQ(DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0), 0u);

  DragAcceptFiles(window, FALSE);
  EXPECT_FALSE(BwFeedDropFiles(window, {1, 1}, {u"c"}));
}

TEST_F(DragDrop, ABlockThatIsNotAWideDropGivesNothing) {
  HGLOBAL block = GlobalAlloc(GHND, 8);
  HDROP drop = reinterpret_cast<HDROP>(block);
  EXPECT_EQ(DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0), 0u);
  POINT point{};
  EXPECT_FALSE(DragQueryPoint(drop, &point));
  DragFinish(drop);
}

}  // namespace
