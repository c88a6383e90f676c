// The scroll control: its values, the codes its parts send to the parent
// and the thumb drag.
#include <gtest/gtest.h>

#include <vector>

#include "ProcessStateGuard.h"
#include "bwctrl/CtlScroll.h"
#include "win/Input.h"
#include "win/ScrollBar.h"
#include "win/Windows.h"

namespace {

// One scroll message taken apart: the code from the low word of wParam, the position from its high
// word, and the sending control from lParam. The position therefore carries 16 bits only.
struct Notice {
  UINT message;
  int code;
  int position;
  HWND control;
};

// A static list, because the window procedure is a plain function with no way to reach the
// fixture. It outlives each test, so SetUp empties it.
std::vector<Notice>& Notices() {
  static std::vector<Notice> notices;
  return notices;
}

LRESULT ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_VSCROLL || message == WM_HSCROLL) {
    Notices().push_back(
        Notice{message, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Dispatches until the queue is empty. Fed input reaches the control only here, so each test pumps
// before it looks at the notices.
void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

class CtlScrollTest : public ::testing::Test {
 protected:
  // A vertical control 16 x 200 at the parent's client origin: arrows and
  // page buttons 16 long, the track from 16 to 152.
  static constexpr int kThickness = 16;
  // One arrow before the track and three buttons after it take 4 * 16 = 64 of the 200, leaving a
  // track of 136. After it come the down arrow from 152, the previous-page button from 168 and the
  // next-page button from 184.
  static constexpr int kLength = 200;

  void SetUp() override {
    state_.Reset(BwResetInput).Reset(BwResetWindows);
    Notices().clear();
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    // Registered only when absent, since a class may still be there from an earlier test in the
    // same process.
    if (!GetClassInfoExW(nullptr, u"CtlScrollTestParent", &existing)) {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof wc;
      wc.lpfnWndProc = ParentProc;
      wc.lpszClassName = u"CtlScrollTestParent";
      RegisterClassExW(&wc);
    }
    parent = CreateWindowExW(0, u"CtlScrollTestParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300,
                             nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
  }
  void TearDown() override { state_.Release(); }
  testsupport::ProcessStateGuard state_;

  HWND MakeVertical(int min, int max, UINT page, int pos) {
    HWND control = CtlCreate(CTLS_VERT | WS_VISIBLE, 0, 0, kThickness, kLength, parent, 7);
    CTLITEMINFO info{sizeof info, CTLIF_RANGE | CTLIF_PAGE | CTLIF_POS, min, max, page, pos, 0};
    EXPECT_TRUE(CtlSetItemInfo(control, &info, TRUE));
    Pump();
    return control;
  }

  // Starts from -1, a position none of these tests expects, so a call that succeeds without
  // filling the field is noticed.
  static int PositionOf(HWND control) {
    CTLITEMINFO info{sizeof info, CTLIF_POS, 0, 0, 0, -1, 0};
    EXPECT_TRUE(CtlGetItemInfo(control, &info));
    return info.nPos;
  }

  // Stands at 0, 0 without a border, so the coordinates fed as input are also the control's client
  // coordinates.
  HWND parent = nullptr;
};

TEST_F(CtlScrollTest, ThePositionIsHeldToTheRangeLessThePage) {
  HWND control = MakeVertical(0, 99, 10, 0);
  struct Case {
    int min, max;
    UINT page;
    int pos, kept;
  };
  // The highest position is max - page + 1: with 0 to 99 and a page of 10, 95 is cut to 90. A page
  // of 0 takes nothing off, so 99 stays. Below the range the minimum wins, as when 10 becomes 20.
  const Case cases[] = {
      {0, 99, 10, 95, 90}, {0, 99, 10, -5, 0}, {0, 99, 0, 99, 99},
      {20, 40, 5, 10, 20}, {0, -1, 30, 12, 0},  // an empty maximum: only the minimum
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pos);
    CTLITEMINFO info{
        sizeof info, CTLIF_RANGE | CTLIF_PAGE | CTLIF_POS, c.min, c.max, c.page, c.pos, 0};
    ASSERT_TRUE(CtlSetItemInfo(control, &info, TRUE));
    EXPECT_EQ(PositionOf(control), c.kept);
  }
  // CTLIF_POS is not in the mask, so the 0 in the position field is not a request to move.
  const CTLITEMINFO set{sizeof set, CTLIF_RANGE | CTLIF_PAGE, 5, 50, 7, 0, 0};
  CtlSetItemInfo(control, &set, FALSE);
  CTLITEMINFO back{sizeof back, CTLIF_RANGE | CTLIF_PAGE, 0, 0, 0, 0, 0};
  ASSERT_TRUE(CtlGetItemInfo(control, &back));
  EXPECT_EQ(back.nMin, 5);
  EXPECT_EQ(back.nMax, 50);
  EXPECT_EQ(back.nPage, 7u);
}

TEST_F(CtlScrollTest, EachPartOfAVerticalControlSendsItsCodeThenTheEnd) {
  HWND control = MakeVertical(0, 999, 100, 0);
  struct Case {
    int y;
    int code;
  };
  // The thumb (136 * 100 / 1000 = 13 long) stands at the track's start.
  const Case cases[] = {{5, SB_LINEUP},
                        {100, SB_PAGEDOWN},
                        {160, SB_LINEDOWN},
                        {175, CTLN_PAGEPREV},
                        {195, CTLN_PAGENEXT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    Notices().clear();
    BwFeedClick(kThickness / 2, c.y);
    // One pump delivers both press and release, which is why exactly two notices are expected: the
    // part's own code, then SB_ENDSCROLL.
    Pump();
    ASSERT_EQ(Notices().size(), 2u);
    EXPECT_EQ(Notices()[0].message, static_cast<UINT>(WM_VSCROLL));
    EXPECT_EQ(Notices()[0].code, c.code);
    EXPECT_EQ(Notices()[0].control, control);
    EXPECT_EQ(Notices()[1].code, SB_ENDSCROLL);
  }
  // With the thumb at the end, the track before it pages up.
  CTLITEMINFO info{sizeof info, CTLIF_POS, 0, 0, 0, 900, 0};
  // 900 is the last position, 999 - 100 + 1. The 13 pixel thumb then covers 139 to 152, so a click
  // at 100 falls on the track before it.
  CtlSetItemInfo(control, &info, TRUE);
  Notices().clear();
  BwFeedClick(kThickness / 2, 100);
  Pump();
  ASSERT_FALSE(Notices().empty());
  EXPECT_EQ(Notices()[0].code, SB_PAGEUP);
  EXPECT_EQ(PositionOf(control), 900);  // the parent moves the control, not the press
}

TEST_F(CtlScrollTest, AHorizontalControlHasNoPageButtons) {
  HWND control = CtlCreate(CTLS_HORZ | WS_VISIBLE, 0, 0, kLength, kThickness, parent, 8);
  CTLITEMINFO info{sizeof info, CTLIF_RANGE | CTLIF_PAGE, 0, 999, 100, 0, 0};
  CtlSetItemInfo(control, &info, TRUE);
  Pump();
  // 197 lies in the last 16 pixels. On the vertical control that end is a page button; here it is
  // the arrow, whose code SB_LINEDOWN has the same value as SB_LINERIGHT.
  BwFeedClick(kLength - 3, kThickness / 2);
  Pump();
  ASSERT_EQ(Notices().size(), 2u);
  EXPECT_EQ(Notices()[0].message, static_cast<UINT>(WM_HSCROLL));
  EXPECT_EQ(Notices()[0].code, SB_LINEDOWN);
}

TEST_F(CtlScrollTest, DraggingTheThumbTracksAndTheReleaseSetsThePosition) {
  HWND control = MakeVertical(0, 999, 100, 0);
  BwFeedMouseMove(kThickness / 2, 20);  // 4 pixels into the thumb
  BwFeedMouseButton(VK_LBUTTON, true);
  Pump();
  // Pressing the thumb sends nothing by itself; it only takes the capture, so that later moves
  // reach the control.
  EXPECT_TRUE(Notices().empty());
  EXPECT_EQ(GetCapture(), control);
  // The thumb moves to start at 77: 61 of the 123 pixels of room, 61 * 900 /
  // 123 of the positions 0 to 900.
  BwFeedMouseMove(kThickness / 2, 81);
  Pump();
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Notices()[0].code, SB_THUMBTRACK);
  // The grip of 4 pixels is kept during the drag, so the pointer at 81 puts the thumb at 77. The
  // integer division 54900 / 123 gives 446.
  EXPECT_EQ(Notices()[0].position, 61 * 900 / 123);
  // While tracking, only the parent is told; the control's stored position changes at the release.
  EXPECT_EQ(PositionOf(control), 0);
  BwFeedMouseButton(VK_LBUTTON, false);
  Pump();
  ASSERT_EQ(Notices().size(), 3u);
  EXPECT_EQ(Notices()[1].code, SB_THUMBPOSITION);
  EXPECT_EQ(Notices()[1].position, 61 * 900 / 123);
  EXPECT_EQ(Notices()[2].code, SB_ENDSCROLL);
  EXPECT_EQ(PositionOf(control), 61 * 900 / 123);
  EXPECT_EQ(GetCapture(), nullptr);
}

// The parent is a real window of another class and null is no window; both must be answered with
// FALSE.
TEST_F(CtlScrollTest, OtherWindowsAreRefused) {
  CTLITEMINFO info{sizeof info, CTLIF_POS, 0, 0, 0, 0, 0};
  EXPECT_FALSE(CtlGetItemInfo(parent, &info));
  EXPECT_FALSE(CtlSetItemInfo(parent, &info, TRUE));
  EXPECT_FALSE(CtlGetItemInfo(nullptr, &info));
}

}  // namespace
