#include <climits>

#include "WindowTestSupport.h"
#include "win/Input.h"
#include "win/ScrollBarControl.h"

namespace {

using wintest::LogOf;
using wintest::MakeTopLevel;
using wintest::Pump;

class ScrollBarControls : public wintest::WindowTest {
 protected:
  // A parent at the screen's origin (client and screen coordinates agree)
  // holding one bar along its left edge (vertical) or top (horizontal).
  HWND MakeBar(DWORD style, int length = 200) {
    parent_ = MakeTopLevel(0, 0, 300, 300);
    const bool vertical = style & SBS_VERT;
    const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
    HWND bar = CreateWindowExW(0, WC_SCROLLBARW, u"", WS_CHILD | WS_VISIBLE | style, 0, 0,
                               vertical ? cx : length, vertical ? length : cy, parent_, nullptr,
                               nullptr, nullptr);
    Pump();
    return bar;
  }
  // Scroll codes the parent heard, in order.
  std::vector<int> Codes(UINT message) const {
    std::vector<int> codes;
    for (const auto& m : LogOf(message)) codes.push_back(LOWORD(m.wParam));
    return codes;
  }
  void Press(int x, int y) {
    BwFeedMouseMove(x, y);
    BwFeedMouseButton(VK_LBUTTON, true);
    Pump();
  }
  void Release() {
    BwFeedMouseButton(VK_LBUTTON, false);
    Pump();
  }

  HWND parent_ = nullptr;
};

TEST_F(ScrollBarControls, SbCtlKeepsTheControlsRangePageAndPosition) {
  HWND bar = MakeBar(SBS_VERT);
  ASSERT_NE(bar, nullptr);
  int min = -1, max = -1;
  ASSERT_TRUE(GetScrollRange(bar, SB_CTL, &min, &max));
  EXPECT_EQ(min, 0);  // a control's range starts empty
  EXPECT_EQ(max, 0);
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 200, 0};
  EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &info, TRUE), 90);
  SCROLLINFO back{sizeof back, SIF_ALL};
  ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &back));
  EXPECT_EQ(back.nMax, 99);
  EXPECT_EQ(back.nPage, 10u);
  EXPECT_EQ(back.nPos, 90);
  EXPECT_EQ(SetScrollPos(bar, SB_CTL, 5, TRUE), 90);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 5);
  // The window's own bars are apart from the control's.
  EXPECT_EQ(GetScrollPos(bar, SB_VERT), 0);
  // A range that cannot scroll leaves the control shown and enabled.
  SCROLLINFO all{sizeof all, SIF_PAGE, 0, 0, 100, 0, 0};
  SetScrollInfo(bar, SB_CTL, &all, TRUE);
  EXPECT_TRUE(IsWindowVisible(bar));
  EXPECT_EQ(BwScrollBarDisabledArrows(bar, SB_CTL), 0u);
  // ... unless SIF_DISABLENOSCROLL asks to disable it.
  all.fMask |= SIF_DISABLENOSCROLL;
  SetScrollInfo(bar, SB_CTL, &all, TRUE);
  EXPECT_EQ(BwScrollBarDisabledArrows(bar, SB_CTL), ESB_DISABLE_BOTH);
  EXPECT_TRUE(ShowScrollBar(bar, SB_CTL, FALSE));
  EXPECT_FALSE(IsWindowVisible(bar));
  // SB_CTL names no bar of a window that is not a scroll-bar control.
  EXPECT_FALSE(GetScrollInfo(parent_, SB_CTL, &back));
  EXPECT_EQ(SetScrollInfo(parent_, SB_CTL, &info, TRUE), 0);
  EXPECT_FALSE(ShowScrollBar(parent_, SB_CTL, TRUE));
  EXPECT_FALSE(EnableScrollBar(parent_, SB_CTL, ESB_DISABLE_BOTH));
}

TEST_F(ScrollBarControls, AlignmentStylesGiveTheSystemWidthAlongAnEdge) {
  const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
  struct Case {
    DWORD style;
    RECT expected;
  };
  const Case cases[] = {
      {SBS_VERT | SBS_RIGHTALIGN, RECT{110 - cx, 20, 110, 80}},
      {SBS_VERT | SBS_LEFTALIGN, RECT{10, 20, 10 + cx, 80}},
      {SBS_HORZ | SBS_BOTTOMALIGN, RECT{10, 80 - cy, 110, 80}},
      {SBS_HORZ | SBS_TOPALIGN, RECT{10, 20, 110, 20 + cy}},
      {SBS_VERT, RECT{10, 20, 110, 80}},
  };
  HWND parent = MakeTopLevel(0, 0, 300, 300);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    HWND bar = CreateWindowExW(0, WC_SCROLLBARW, u"", WS_CHILD | WS_VISIBLE | c.style, 10, 20, 100,
                               60, parent, nullptr, nullptr, nullptr);
    RECT r{};
    GetWindowRect(bar, &r);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
    DestroyWindow(bar);
  }
}

// The bar is 200 pixels long: arrows of the system size at both ends, the
// thumb page / range of the track.
TEST_F(ScrollBarControls, PressesSendTheCodesToTheParentWithTheBar) {
  const int arrow = GetSystemMetrics(SM_CYVSCROLL);
  struct Case {
    DWORD style;
    UINT message;
  };
  for (const Case& kind : {Case{SBS_VERT, WM_VSCROLL}, Case{SBS_HORZ, WM_HSCROLL}}) {
    SCOPED_TRACE(kind.message);
    HWND bar = MakeBar(kind.style);
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 20, 0, 0};
    SetScrollInfo(bar, SB_CTL, &info, TRUE);
    // Thumb: track 200 - 2 * arrow, length track * 20 / 100, at the top.
    const int track = 200 - 2 * arrow;
    const int thumbEnd = arrow + track * 20 / 100;
    struct Hit {
      int at;
      int code;
    };
    const Hit hits[] = {{1, SB_LINEUP},
                        {199, SB_LINEDOWN},
                        {thumbEnd + 5, SB_PAGEDOWN},
                        {arrow + 1, SB_THUMBPOSITION}};
    for (const Hit& h : hits) {
      SCOPED_TRACE(h.at);
      wintest::Log().clear();
      const int x = kind.style & SBS_VERT ? 5 : h.at;
      const int y = kind.style & SBS_VERT ? h.at : 5;
      Press(x, y);
      Release();
      const auto sent = LogOf(kind.message);
      ASSERT_FALSE(sent.empty());
      EXPECT_EQ(sent[0].hwnd, parent_);
      EXPECT_EQ(sent[0].lParam, reinterpret_cast<LPARAM>(bar));
      if (h.code == SB_THUMBPOSITION) {
        // A press and release without a move ends where it began.
        EXPECT_EQ(Codes(kind.message), (std::vector<int>{SB_THUMBPOSITION, SB_ENDSCROLL}));
        EXPECT_EQ(HIWORD(sent[0].wParam), 0);
      } else {
        EXPECT_EQ(Codes(kind.message), (std::vector<int>{h.code, SB_ENDSCROLL}));
      }
    }
    // With the thumb at the end, a press before it pages up.
    SetScrollPos(bar, SB_CTL, 80, TRUE);
    wintest::Log().clear();
    Press(kind.style & SBS_VERT ? 5 : arrow + 5, kind.style & SBS_VERT ? arrow + 5 : 5);
    Release();
    EXPECT_EQ(Codes(kind.message), (std::vector<int>{SB_PAGEUP, SB_ENDSCROLL}));
    DestroyWindow(parent_);
  }
}

TEST_F(ScrollBarControls, HoldingAnArrowRepeatsWhileTheMouseStaysOnIt) {
  HWND bar = MakeBar(SBS_VERT);
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_POS, 0, 99, 0, 50, 0};
  SetScrollInfo(bar, SB_CTL, &info, TRUE);
  wintest::Log().clear();
  Press(5, 198);
  EXPECT_EQ(Codes(WM_VSCROLL).size(), 1u);  // at once
  BwAdvanceClock(kScrollBarFirstDelay - 1);
  EXPECT_EQ(Codes(WM_VSCROLL).size(), 1u);
  BwAdvanceClock(1);
  EXPECT_EQ(Codes(WM_VSCROLL).size(), 2u);
  BwAdvanceClock(3 * kScrollBarRepeatDelay);
  EXPECT_EQ(Codes(WM_VSCROLL), (std::vector<int>(5, SB_LINEDOWN)));
  // Off the arrow the repeats stop; back on they go on.
  BwFeedMouseMove(5, 100);
  Pump();
  BwAdvanceClock(4 * kScrollBarRepeatDelay);
  EXPECT_EQ(Codes(WM_VSCROLL).size(), 5u);
  BwFeedMouseMove(5, 197);
  Pump();
  BwAdvanceClock(kScrollBarRepeatDelay);
  EXPECT_EQ(Codes(WM_VSCROLL).size(), 6u);
  Release();
  EXPECT_EQ(Codes(WM_VSCROLL).back(), SB_ENDSCROLL);
  EXPECT_NE(GetCapture(), bar);
  // After the release nothing repeats.
  BwAdvanceClock(10 * kScrollBarRepeatDelay);
  EXPECT_EQ(Codes(WM_VSCROLL).size(), 7u);
}

// The parent moves the position by a page on each SB_PAGEDOWN: the repeats
// stop once the thumb reaches the mouse.
TEST_F(ScrollBarControls, HoldingBesideTheThumbPagesUntilTheThumbReachesTheMouse) {
  HWND bar = MakeBar(SBS_VERT);
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
  SetScrollInfo(bar, SB_CTL, &info, TRUE);
  wintest::SetHandler([](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT*) {
    if (message == WM_VSCROLL && LOWORD(wParam) == SB_PAGEDOWN) {
      HWND from = reinterpret_cast<HWND>(lParam);
      SetScrollPos(from, SB_CTL, GetScrollPos(from, SB_CTL) + 10, TRUE);
    }
    return false;
  });
  // Track from arrow to 200 - arrow; position p puts the thumb's start at
  // arrow + (track - thumb) * p / 90. The mouse at the middle of the bar.
  const int arrow = GetSystemMetrics(SM_CYVSCROLL);
  const int track = 200 - 2 * arrow;
  const int thumb = track * 10 / 100;
  wintest::Log().clear();
  Press(5, 100);
  BwAdvanceClock(kScrollBarFirstDelay + 40 * kScrollBarRepeatDelay);
  Release();
  const int pages = static_cast<int>(Codes(WM_VSCROLL).size()) - 1;
  const int pos = GetScrollPos(bar, SB_CTL);
  EXPECT_EQ(pos, pages * 10);
  // The thumb now covers the mouse; one page less left it below.
  auto start = [&](int p) { return arrow + (track - thumb) * p / 90; };
  EXPECT_LE(start(pos), 100);
  EXPECT_GE(start(pos) + thumb, 100);
  EXPECT_LT(start(pos - 10) + thumb, 100);
  wintest::SetHandler(nullptr);
}

TEST_F(ScrollBarControls, DraggingTheThumbTracksAndEndsAtTheTrackPosition) {
  HWND bar = MakeBar(SBS_HORZ, 200);
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
  SetScrollInfo(bar, SB_CTL, &info, TRUE);
  const int arrow = GetSystemMetrics(SM_CXHSCROLL);
  const int track = 200 - 2 * arrow;
  const int thumb = track * 10 / 100;
  const int room = track - thumb;
  wintest::Log().clear();
  Press(arrow + 2, 5);
  // A move of room / 2 pixels is half the positions (0 to 90).
  BwFeedMouseMove(arrow + 2 + room / 2, 5);
  Pump();
  const int expected = (room / 2 * 90 + room / 2) / room;
  auto sent = LogOf(WM_HSCROLL);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(LOWORD(sent[0].wParam), SB_THUMBTRACK);
  EXPECT_EQ(HIWORD(sent[0].wParam), expected);
  SCROLLINFO track_info{sizeof track_info, SIF_POS | SIF_TRACKPOS};
  GetScrollInfo(bar, SB_CTL, &track_info);
  EXPECT_EQ(track_info.nTrackPos, expected);
  EXPECT_EQ(track_info.nPos, 0);  // the parent sets the position
  // Far past the end the track position stops at the highest.
  BwFeedMouseMove(500, 5);
  Pump();
  EXPECT_EQ(HIWORD(LogOf(WM_HSCROLL).back().wParam), 90);
  Release();
  EXPECT_EQ(Codes(WM_HSCROLL),
            (std::vector<int>{SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
  EXPECT_EQ(HIWORD(LogOf(WM_HSCROLL)[2].wParam), 90);
}

// A range over every int: the thumb of position 0 stands in the middle,
// and dragging it to the end tracks the highest position (the span
// between the ends is wider than an int).
TEST_F(ScrollBarControls, TheWidestRangeLaysOutAndTracksItsThumb) {
  HWND bar = MakeBar(SBS_HORZ, 200);
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_POS, INT_MIN, INT_MAX, 0, 0, 0};
  SetScrollInfo(bar, SB_CTL, &info, TRUE);
  const int arrow = GetSystemMetrics(SM_CXHSCROLL);
  const int thumb = GetSystemMetrics(SM_CYVTHUMB);
  const int room = 200 - 2 * arrow - thumb;
  Press(arrow + room / 2 + thumb / 2, 5);
  BwFeedMouseMove(500, 5);
  Pump();
  SCROLLINFO tracked{sizeof tracked, SIF_TRACKPOS};
  GetScrollInfo(bar, SB_CTL, &tracked);
  EXPECT_EQ(tracked.nTrackPos, INT_MAX);
  BwFeedMouseMove(-50, 5);
  Pump();
  GetScrollInfo(bar, SB_CTL, &tracked);
  EXPECT_EQ(tracked.nTrackPos, INT_MIN);
  Release();
}

TEST_F(ScrollBarControls, KeysSendTheirCodesWithTheFocus) {
  HWND bar = MakeBar(SBS_VERT);
  SetScrollRange(bar, SB_CTL, 0, 50, TRUE);
  SetFocus(bar);
  struct Case {
    BYTE key;
    int code;
  };
  const Case cases[] = {{VK_UP, SB_LINEUP},      {VK_LEFT, SB_LINEUP},  {VK_DOWN, SB_LINEDOWN},
                        {VK_RIGHT, SB_LINEDOWN}, {VK_PRIOR, SB_PAGEUP}, {VK_NEXT, SB_PAGEDOWN},
                        {VK_HOME, SB_TOP},       {VK_END, SB_BOTTOM}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    wintest::Log().clear();
    BwFeedKey(c.key, true);
    BwFeedKey(c.key, false);
    Pump();
    EXPECT_EQ(Codes(WM_VSCROLL), (std::vector<int>{c.code, SB_ENDSCROLL}));
  }
}

TEST_F(ScrollBarControls, ADisabledBarShowsNoThumbAndIgnoresMouseAndKeys) {
  HWND bar = MakeBar(SBS_VERT);
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 50, 0, 0};
  SetScrollInfo(bar, SB_CTL, &info, TRUE);
  Pump();
  const int arrow = GetSystemMetrics(SM_CYVSCROLL);
  // Inside the thumb (arrow to arrow + half the track), off its frame.
  const int thumbY = arrow + 20;
  HDC dc = GetDC(bar);
  EXPECT_EQ(GetPixel(dc, 0, 0), GetSysColor(COLOR_BTNSHADOW));  // the arrow's frame
  EXPECT_EQ(GetPixel(dc, 5, 5), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(GetPixel(dc, 5, thumbY), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(GetPixel(dc, 5, 150), GetSysColor(COLOR_SCROLLBAR));  // the track
  ReleaseDC(bar, dc);
  EXPECT_TRUE(EnableScrollBar(bar, SB_CTL, ESB_DISABLE_BOTH));
  EXPECT_FALSE(EnableScrollBar(bar, SB_CTL, ESB_DISABLE_BOTH));  // already so
  EXPECT_FALSE(IsWindowEnabled(bar));
  Pump();
  dc = GetDC(bar);
  EXPECT_EQ(GetPixel(dc, 5, thumbY), GetSysColor(COLOR_SCROLLBAR));
  EXPECT_EQ(GetPixel(dc, 0, 0), GetSysColor(COLOR_BTNSHADOW));  // arrows stay
  ReleaseDC(bar, dc);
  wintest::Log().clear();
  Press(5, 198);
  Release();
  SendMessageW(bar, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_TRUE(LogOf(WM_VSCROLL).empty());
  EXPECT_TRUE(EnableScrollBar(bar, SB_CTL, ESB_ENABLE_BOTH));
  EXPECT_TRUE(IsWindowEnabled(bar));
  Press(5, 198);
  Release();
  EXPECT_EQ(Codes(WM_VSCROLL), (std::vector<int>{SB_LINEDOWN, SB_ENDSCROLL}));
}

// ScrollDC moves the pixels of the DC inside the clip rectangle and
// answers the uncovered part.
TEST_F(ScrollBarControls, ScrollDcMovesPixelsInsideTheClipAndAnswersTheUncoveredPart) {
  HWND w = MakeTopLevel(0, 0, 100, 100);
  Pump();
  HDC dc = GetDC(w);
  // Rows 10 pixels high, each its own colour.
  for (int band = 0; band < 10; ++band) {
    RECT row{0, band * 10, 100, band * 10 + 10};
    HBRUSH brush = CreateSolidBrush(RGB(band * 20, 0, 0));
    FillRect(dc, &row, brush);
    DeleteObject(brush);
  }
  const RECT clip{10, 10, 60, 90};
  HRGN update = CreateRectRgn(0, 0, 0, 0);
  RECT updateRect{};
  EXPECT_TRUE(ScrollDC(dc, 0, -10, &clip, &clip, update, &updateRect));
  EXPECT_EQ(GetPixel(dc, 20, 10), RGB(40, 0, 0));  // the row below moved up
  EXPECT_EQ(GetPixel(dc, 20, 79), RGB(160, 0, 0));
  EXPECT_EQ(GetPixel(dc, 70, 10), RGB(20, 0, 0));  // outside the clip: unchanged
  EXPECT_EQ(GetPixel(dc, 20, 5), RGB(0, 0, 0));
  EXPECT_EQ(updateRect.left, 10);
  EXPECT_EQ(updateRect.top, 80);
  EXPECT_EQ(updateRect.right, 60);
  EXPECT_EQ(updateRect.bottom, 90);
  RECT box{};
  GetRgnBox(update, &box);
  EXPECT_TRUE(EqualRect(&box, &updateRect));
  DeleteObject(update);
  EXPECT_FALSE(ScrollDC(nullptr, 0, 1, &clip, &clip, nullptr, nullptr));
  ReleaseDC(w, dc);
}

}  // namespace
