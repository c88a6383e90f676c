// The framework's tab strip in a parent window that records its
// notifications, driven by its operations, clicks and keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "BxAccessible.h"
#include "ControlTestSupport.h"
#include "TabControl.h"
#include "TestSupport.h"
#include "WindowPicture.h"
#include "com/Bstr.h"
#include "win/Font.h"
#include "win/Input.h"
#include "win/Modules.h"
#include "win/Registry.h"
#include "win/WinEvents.h"
#include "zemalib/Zema.h"

namespace tabcontrol_test {
namespace {

bool TabRectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

void Press(BYTE key) {
  BwFeedKey(key, true);
  BwFeedKey(key, false);
  controltest::Pump();
}

// Records every WM_NOTIFY; refuses TCN_SELCHANGING while `refuse` is set.
class NotifyParent : public CWnd {
 public:
  struct Seen {
    WPARAM wParam;
    HWND from;
    UINT_PTR id;
    int code;
    int currentThen;
  };
  std::vector<Seen> seen;
  bool refuse = false;
  CBxTabControl* strip = nullptr;
  // Answered to WM_GETFONT.
  HFONT font = nullptr;
  // Runs when TCN_SELCHANGING is heard, before it is answered.
  std::function<void()> onChanging;

  std::vector<int> Codes() const {
    std::vector<int> codes;
    for (const Seen& s : seen) codes.push_back(s.code);
    return codes;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY) {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      seen.push_back(Seen{wParam, header->hwndFrom, header->idFrom, static_cast<int>(header->code),
                          strip ? strip->CurrentTab() : -9});
      if (header->code == TCN_SELCHANGING && onChanging) onChanging();
      return refuse && header->code == TCN_SELCHANGING ? 1 : 0;
    }
    if (message == WM_GETFONT) return reinterpret_cast<LRESULT>(font);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class TabControls : public testing::Test {
 protected:
  void SetUp() override {
    controltest::GuardWindows(guard_);
    ASSERT_TRUE(
        parent_.CreateEx(0, nullptr, u"parent", WS_POPUP | WS_VISIBLE, 0, 0, 400, 200, nullptr, 0));
    parent_.strip = &strip_;
  }
  void TearDown() override {
    strip_.DestroyWindow();
    parent_.DestroyWindow();
  }

  // A strip of `texts` over the parent's width; its control id is not
  // the notifications' id.
  void Make(std::initializer_list<const char16_t*> texts, DWORD style = 0) {
    ASSERT_TRUE(strip_.Create(style | WS_VISIBLE, RECT{0, 0, 400, 120}, &parent_, 77));
    for (const char16_t* text : texts) strip_.AddTab(text);
    strip_.SetCurrentTab(0);
    parent_.seen.clear();
  }

  testsupport::ProcessStateGuard guard_;
  NotifyParent parent_;
  CBxTabControl strip_;
};

TEST_F(TabControls, SelectingATabAsksTheParentThenTellsIt) {
  Make({u"One", u"Two", u"Three"});
  EXPECT_TRUE(strip_.SelectTab(2));
  EXPECT_EQ(strip_.CurrentTab(), 2);
  ASSERT_EQ(parent_.seen.size(), 2u);
  // -552 while the old tab is current, then -551 with the new one.
  EXPECT_EQ(parent_.seen[0].code, -552);
  EXPECT_EQ(parent_.seen[0].currentThen, 0);
  EXPECT_EQ(parent_.seen[1].code, -551);
  EXPECT_EQ(parent_.seen[1].currentThen, 2);
  for (const auto& s : parent_.seen) {
    EXPECT_EQ(s.wParam, 0x7C00u);
    EXPECT_EQ(s.id, 0x7C00u);
    EXPECT_EQ(s.from, strip_.GetSafeHwnd());
  }
  // The current tab again: TRUE, no notification.
  parent_.seen.clear();
  EXPECT_TRUE(strip_.SelectTab(2));
  EXPECT_TRUE(parent_.seen.empty());
}

TEST_F(TabControls, ARefusalOrADisabledOrMissingTabKeepsTheCurrentTab) {
  Make({u"One", u"Two", u"Three"});
  parent_.refuse = true;
  EXPECT_FALSE(strip_.SelectTab(1));
  EXPECT_EQ(parent_.Codes(), std::vector<int>{-552});
  EXPECT_EQ(SendMessageW(strip_.GetSafeHwnd(), TCM_SETCURSEL, 1, 0), -1);
  parent_.refuse = false;
  parent_.seen.clear();
  EXPECT_TRUE(strip_.EnableTab(1, FALSE));  // it was enabled
  EXPECT_FALSE(strip_.EnableTab(1, FALSE));
  EXPECT_FALSE(strip_.SelectTab(1));
  EXPECT_FALSE(strip_.SelectTab(3));
  EXPECT_FALSE(strip_.SelectTab(-1));
  EXPECT_FALSE(strip_.EnableTab(3, TRUE));
  EXPECT_TRUE(parent_.seen.empty());
  EXPECT_EQ(strip_.CurrentTab(), 0);
  // TCM_SETCURSEL answers the previous tab.
  EXPECT_EQ(SendMessageW(strip_.GetSafeHwnd(), TCM_SETCURSEL, 2, 0), 0);
  EXPECT_EQ(SendMessageW(strip_.GetSafeHwnd(), TCM_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(SendMessageW(strip_.GetSafeHwnd(), TCM_GETITEMCOUNT, 0, 0), 3);
}

TEST_F(TabControls, NeighboursSkipDisabledTabsAndWrap) {
  Make({u"A", u"B", u"C", u"D"});
  strip_.EnableTab(1, FALSE);
  strip_.EnableTab(3, FALSE);
  struct Step {
    BOOL forward;
    int current;
  };
  const Step steps[] = {{TRUE, 2}, {TRUE, 0}, {FALSE, 2}, {FALSE, 0}};
  for (const Step& s : steps) {
    EXPECT_TRUE(strip_.SelectNeighbour(s.forward));
    EXPECT_EQ(strip_.CurrentTab(), s.current);
  }
  // With every other tab disabled nothing changes and nothing is sent.
  strip_.EnableTab(2, FALSE);
  parent_.seen.clear();
  EXPECT_TRUE(strip_.SelectNeighbour(TRUE));
  EXPECT_EQ(strip_.CurrentTab(), 0);
  EXPECT_TRUE(parent_.seen.empty());
}

TEST_F(TabControls, ArrowKeysAndClicksSelectEnabledTabs) {
  Make({u"A", u"B", u"C"});
  strip_.EnableTab(1, FALSE);
  SetFocus(strip_.GetSafeHwnd());
  EXPECT_TRUE(SendMessageW(strip_.GetSafeHwnd(), WM_GETDLGCODE, 0, 0) & 0x0001);
  Press(VK_RIGHT);
  EXPECT_EQ(strip_.CurrentTab(), 2);
  Press(VK_LEFT);
  EXPECT_EQ(strip_.CurrentTab(), 0);
  // A click on the disabled tab selects nothing; one on an enabled tab
  // selects it and ends with NM_CLICK.
  auto clickOn = [this](int tab) {
    const RECT r = strip_.TabRect(tab);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(strip_.GetSafeHwnd(), &p);
    parent_.seen.clear();
    BwFeedClick(p.x, p.y);
    controltest::Pump();
  };
  clickOn(1);
  EXPECT_EQ(strip_.CurrentTab(), 0);
  EXPECT_EQ(parent_.Codes(), std::vector<int>{-2});
  clickOn(2);
  EXPECT_EQ(strip_.CurrentTab(), 2);
  EXPECT_EQ(parent_.Codes(), (std::vector<int>{-552, -551, -2}));
}

TEST_F(TabControls, OneRowSharesTheWidthAndTheStripFitsTheText) {
  Make({u"A", u"B", u"C"});
  RECT client{};
  GetClientRect(strip_.GetSafeHwnd(), &client);
  EXPECT_EQ(client.right, 400);
  // Height of "M" in the strip's font, gaps of 2 above and below, margins of 3.
  HDC dc = GetDC(strip_.GetSafeHwnd());
  SIZE m{};
  GetTextExtentPoint32W(dc, u"M", 1, &m);
  ReleaseDC(strip_.GetSafeHwnd(), dc);
  const int strip = m.cy + 2 * 2 + 2 * 3;
  EXPECT_EQ(strip_.StripHeight(), strip);
  EXPECT_EQ(client.bottom, strip);
  // (400 + 3 - 4) / 3 - 2 = 131, the first (399 % 3 = 0) none wider; each
  // next tab one pixel after the one before.
  int x = 2;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const RECT r = strip_.TabRect(i);
    EXPECT_EQ(r.left, x);
    EXPECT_EQ(r.right - r.left, 131);
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.bottom, strip - 2);
    x = r.right + 1;
  }
  // Four tabs: (400 + 4 - 4) / 4 - 2 = 98 each.
  strip_.AddTab(u"D");
  EXPECT_EQ(strip_.TabRect(3).right - strip_.TabRect(3).left, 98);
  // Five: 401 / 5 = 80 rest 1: one tab of 79, four of 78.
  strip_.AddTab(u"E");
  const int widths[] = {79, 78, 78, 78, 78};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(strip_.TabRect(i).right - strip_.TabRect(i).left, widths[i]);
}

// The strip takes a copy of its parent's font when it is made: a one-line
// strip is that font's "M" high plus 10, and stays so after the parent's
// font is gone.
TEST_F(TabControls, TheStripMeasuresItsTabsInACopyOfTheParentsFont) {
  LOGFONTW description{};
  description.lfHeight = -30;
  parent_.font = CreateFontIndirectW(&description);
  ASSERT_TRUE(parent_.font);
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, parent_.font);
  SIZE m{};
  GetTextExtentPoint32W(dc, u"M", 1, &m);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  Make({u"A", u"B"});
  DeleteObject(parent_.font);
  parent_.font = nullptr;
  EXPECT_EQ(strip_.StripHeight(), m.cy + 10);
  strip_.AddTab(u"C");
  EXPECT_EQ(strip_.StripHeight(), m.cy + 10);
  // Made without an input method.
  EXPECT_TRUE(BwZemaIsDetached(strip_.GetSafeHwnd()));
}

TEST_F(TabControls, AMultiLineStripGrowsARowForTabsThatDoNotFit) {
  Make({u"A long first tab", u"A long second tab", u"A long third tab", u"A long fourth tab"},
       TCS_MULTILINE);
  EXPECT_GT(strip_.RowCount(), 1);
  EXPECT_EQ(SendMessageW(strip_.GetSafeHwnd(), TCM_GETROWCOUNT, 0, 0), strip_.RowCount());
  const int oneRow = strip_.TabRect(0).bottom - strip_.TabRect(0).top;
  EXPECT_EQ(strip_.StripHeight(), strip_.RowCount() * (oneRow + 2) + 2);
  // The current tab's row lies next to the page (lowest).
  int lowest = 0;
  for (int i = 0; i < strip_.TabCount(); ++i)
    lowest = std::max(lowest, static_cast<int>(strip_.TabRect(i).top));
  EXPECT_EQ(strip_.TabRect(0).top, lowest);
  // Tabs do not overlap.
  for (int i = 0; i < strip_.TabCount(); ++i)
    for (int j = i + 1; j < strip_.TabCount(); ++j) {
      const RECT a = strip_.TabRect(i), b = strip_.TabRect(j);
      const bool apart =
          a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
      EXPECT_TRUE(apart) << i << " " << j;
    }
}

// Multi-line strips whose tabs have their own widths: text plus 10 on each
// side. With TCS_RAGGEDRIGHT each tab keeps its own width while one row
// holds them; once there are more rows, each row spans the strip (from 2
// to width - 2), its tabs sharing the extra width equally and the last one
// taking the rest. With TCS_FIXEDWIDTH every tab is as wide as the widest.
TEST_F(TabControls, AMultiLineStripKeepsOwnWidthsAndStretchesItsRows) {
  const std::vector<const char16_t*> texts = {u"A", u"Much longer text", u"Bb"};
  Make({texts[0], texts[1], texts[2]}, TCS_MULTILINE | TCS_RAGGEDRIGHT);
  HDC dc = GetDC(nullptr);
  auto own = [dc](const char16_t* text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text, static_cast<int>(std::u16string(text).size()), &size);
    return static_cast<int>(size.cx) + 2 * 10;
  };
  ASSERT_EQ(strip_.RowCount(), 1);
  int x = 2;
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i);
    const RECT r = strip_.TabRect(static_cast<int>(i));
    EXPECT_EQ(r.left, x);
    EXPECT_EQ(r.right - r.left, own(texts[i]));
    x = r.right + 1;
  }
  // Fill the 396 pixels between the gaps until a second row starts: each
  // row then reaches the right gap.
  std::vector<const char16_t*> all = texts;
  int used = 0;
  for (const char16_t* text : all) used += own(text) + 1;
  const char16_t* more = u"Another tab";
  while (used + own(more) + 1 <= 396) {
    strip_.AddTab(more);
    all.push_back(more);
    used += own(more) + 1;
  }
  ASSERT_EQ(strip_.RowCount(), 1);
  strip_.AddTab(more);
  all.push_back(more);
  ASSERT_EQ(strip_.RowCount(), 2);
  const int firstRowCount = static_cast<int>(all.size()) - 1;
  const int extra = (396 - used) / firstRowCount;
  for (int i = 0; i < firstRowCount - 1; ++i) {
    SCOPED_TRACE(i);
    const RECT r = strip_.TabRect(i);
    EXPECT_EQ(r.right - r.left, own(all[static_cast<size_t>(i)]) + extra);
  }
  EXPECT_EQ(strip_.TabRect(firstRowCount - 1).right, 398);
  const RECT last = strip_.TabRect(firstRowCount);
  EXPECT_EQ(last.left, 2);
  EXPECT_EQ(last.right, 398);
  // The first row holds the current tab: it lies next to the page.
  EXPECT_GT(strip_.TabRect(0).top, last.top);

  // Fixed widths: the widest text decides every tab.
  strip_.DestroyWindow();
  strip_.RemoveAllTabs();
  Make({u"A", u"Medium tab", u"Bb"}, TCS_MULTILINE | TCS_FIXEDWIDTH);
  ASSERT_EQ(strip_.RowCount(), 1);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(strip_.TabRect(i).right - strip_.TabRect(i).left, own(u"Medium tab")) << i;
  ReleaseDC(nullptr, dc);
}

// A parent that removes or disables the asked tab while it hears of the
// change leaves the current tab as it was: the change is refused.
TEST_F(TabControls, ATabTheParentTakesAwayDuringTheChangeIsNotSelected) {
  Make({u"A", u"B", u"C"});
  parent_.onChanging = [this] { strip_.RemoveTab(2); };
  EXPECT_EQ(SendMessageW(strip_.GetSafeHwnd(), TCM_SETCURSEL, 2, 0), -1);
  EXPECT_EQ(strip_.CurrentTab(), 0);
  EXPECT_EQ(strip_.TabCount(), 2);
  parent_.onChanging = [this] { strip_.EnableTab(1, FALSE); };
  EXPECT_EQ(SendMessageW(strip_.GetSafeHwnd(), TCM_SETCURSEL, 1, 0), -1);
  EXPECT_EQ(strip_.CurrentTab(), 0);
  parent_.onChanging = nullptr;
}

TEST_F(TabControls, SelectingTheCurrentTabAnswersItsIndexAndAsksNobody) {
  Make({u"One", u"Two", u"Three"});
  SendMessageW(strip_.GetSafeHwnd(), TCM_SETCURSEL, 1, 0);
  parent_.seen.clear();
  EXPECT_EQ(SendMessageW(strip_.GetSafeHwnd(), TCM_SETCURSEL, 1, 0), 1);
  EXPECT_TRUE(parent_.seen.empty());
  // TCM_SETCURFOCUS selects as TCM_SETCURSEL does and answers 0.
  EXPECT_EQ(SendMessageW(strip_.GetSafeHwnd(), TCM_SETCURFOCUS, 2, 0), 0);
  EXPECT_EQ(SendMessageW(strip_.GetSafeHwnd(), TCM_GETCURFOCUS, 0, 0), 2);
  EXPECT_EQ(parent_.Codes(), (std::vector<int>{-552, -551}));
  // A selection by message tells accessibility clients of the new value
  // and the selected tab.
  BwClearWinEventLog();
  guard_.AtEnd([] { BwClearWinEventLog(); });
  EXPECT_EQ(SendMessageW(strip_.GetSafeHwnd(), TCM_SETCURSEL, 0, 0), 2);
  std::vector<std::pair<DWORD, LONG>> events;
  for (const BwWinEvent& e : BwWinEventLog()) events.emplace_back(e.event, e.idChild);
  const std::vector<std::pair<DWORD, LONG>> told = {{EVENT_OBJECT_VALUECHANGE, CHILDID_SELF},
                                                    {EVENT_OBJECT_SELECTION, 1}};
  EXPECT_EQ(events, told);
  for (const NotifyParent::Seen& seen : parent_.seen) {
    EXPECT_EQ(seen.wParam, 0x7C00u);
    EXPECT_EQ(seen.id, 0x7C00u);
  }
}

// Messages naming a missing tab answer their failure and change nothing.
TEST_F(TabControls, MessagesForMissingTabsAreRefused) {
  Make({u"One", u"Two"});
  HWND hwnd = strip_.GetSafeHwnd();
  SendMessageW(hwnd, TCM_SETCURSEL, 1, 0);
  parent_.seen.clear();
  char text[8] = "keep";
  TCITEMA item{TCIF_TEXT | TCIF_IMAGE, 0, 0, text, 8, 7, 0};
  RECT rect{1, 2, 3, 4};
  const WPARAM bad[] = {2, 99, static_cast<WPARAM>(-1), static_cast<WPARAM>(-2)};
  for (WPARAM index : bad) {
    SCOPED_TRACE(static_cast<int>(index));
    EXPECT_EQ(SendMessageW(hwnd, TCM_SETCURSEL, index, 0), -1);
    EXPECT_EQ(SendMessageW(hwnd, TCM_SETCURFOCUS, index, 0), -1);
    EXPECT_EQ(SendMessageW(hwnd, TCM_GETITEMA, index, reinterpret_cast<LPARAM>(&item)), 0);
    EXPECT_EQ(SendMessageW(hwnd, TCM_SETITEMA, index, reinterpret_cast<LPARAM>(&item)), 0);
    EXPECT_EQ(SendMessageW(hwnd, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect)), 0);
  }
  EXPECT_EQ(SendMessageW(hwnd, TCM_GETITEMA, 0, 0), 0);
  EXPECT_STREQ(text, "keep");
  EXPECT_EQ(item.iImage, 7);
  EXPECT_EQ(rect.right, 3);
  EXPECT_EQ(strip_.CurrentTab(), 1);
  EXPECT_EQ(strip_.TabCount(), 2);
  EXPECT_EQ(strip_.TabText(0), u"One");
  EXPECT_TRUE(parent_.seen.empty());
}

TEST_F(TabControls, ItemMessagesCarryTextsInTheCodePage) {
  Make({u"One", u"\u65e5\u672c"});  // two double-byte characters
  HWND hwnd = strip_.GetSafeHwnd();
  struct Case {
    int tab;
    int room;
    const char* text;
  };
  // At most room - 1 bytes, never half a double-byte character.
  const Case cases[] = {{0, 1, ""},
                        {0, 3, "On"},
                        {0, 9, "One"},
                        {1, 2, ""},
                        {1, 3, "\x93\xfa"},
                        {1, 4, "\x93\xfa"},
                        {1, 5, "\x93\xfa\x96\x7b"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    char buffer[16];
    std::fill(std::begin(buffer), std::end(buffer), 'x');
    TCITEMA item{TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM, 0, 0, buffer, c.room, 5, 9};
    EXPECT_EQ(SendMessageW(hwnd, TCM_GETITEMA, c.tab, reinterpret_cast<LPARAM>(&item)), 1);
    EXPECT_STREQ(buffer, c.text);
    EXPECT_EQ(item.iImage, -1);
    EXPECT_EQ(item.lParam, 0);
  }
  char renamed[] = "\x83\x5e\x83\x75";  // katakana TA, BU
  TCITEMA set{TCIF_TEXT | TCIF_IMAGE, 0, 0, renamed, 0, 3, 0};
  EXPECT_EQ(SendMessageW(hwnd, TCM_SETITEMA, 0, reinterpret_cast<LPARAM>(&set)), 1);
  EXPECT_EQ(strip_.TabText(0), u"\u30bf\u30d6");
  EXPECT_EQ(strip_.TabImage(0), 3);
  // The rectangle of a tab with right and bottom one further.
  RECT rect{};
  EXPECT_EQ(SendMessageW(hwnd, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rect)), 1);
  const RECT kept = strip_.TabRect(1);
  EXPECT_EQ(rect.left, kept.left);
  EXPECT_EQ(rect.top, kept.top);
  EXPECT_EQ(rect.right, kept.right + 1);
  EXPECT_EQ(rect.bottom, kept.bottom + 1);
}

// One-line strip height: the taller of the text and the icon, plus 2 x 2
// of gaps and 2 x 3 of margins; an icon adds its width plus 10 to a tab.
TEST_F(TabControls, AnImageListMakesTheStripAsHighAsItsIcons) {
  Make({u"One", u"Two"}, TCS_RAGGEDRIGHT);
  HWND hwnd = strip_.GetSafeHwnd();
  HDC dc = GetDC(hwnd);
  SIZE m{};
  GetTextExtentPoint32W(dc, u"M", 1, &m);
  SIZE one{};
  GetTextExtentPoint32W(dc, u"One", 3, &one);
  ReleaseDC(hwnd, dc);
  EXPECT_EQ(strip_.StripHeight(), m.cy + 10);
  EXPECT_EQ(strip_.TabRect(0).right - strip_.TabRect(0).left, one.cx + 20);
  HIMAGELIST tall = ImageList_Create(12, m.cy + 9, 0, 1, 1);
  HIMAGELIST small = ImageList_Create(8, 4, 0, 1, 1);
  ASSERT_TRUE(tall && small);
  EXPECT_EQ(SendMessageW(hwnd, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(tall)), 0);
  EXPECT_EQ(SendMessageW(hwnd, TCM_GETIMAGELIST, 0, 0), reinterpret_cast<LRESULT>(tall));
  EXPECT_EQ(strip_.StripHeight(), m.cy + 9 + 10);
  RECT client{};
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client.bottom, m.cy + 19);
  EXPECT_EQ(strip_.TabRect(0).right - strip_.TabRect(0).left, one.cx + 20 + 12 + 10);
  EXPECT_EQ(SendMessageW(hwnd, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(small)),
            reinterpret_cast<LRESULT>(tall));
  EXPECT_EQ(strip_.StripHeight(), m.cy + 10);
  SendMessageW(hwnd, TCM_SETIMAGELIST, 0, 0);
  ImageList_Destroy(tall);
  ImageList_Destroy(small);
}

// A one-line strip of own-width tabs that does not fit scrolls with its
// arrows; held down, the left arrow scrolls one tab every 500 ms until the
// first tab shows.
TEST_F(TabControls, HoldingTheLeftArrowScrollsATabEvery500Ms) {
  BwUseManualClock(true);
  guard_.AtEnd([] { BwUseManualClock(false); });
  Make({u"First tab", u"Second tab", u"Third tab", u"Fourth tab", u"Fifth tab", u"Sixth tab",
        u"Seventh tab", u"Eighth tab"},
       TCS_RAGGEDRIGHT);
  HWND hwnd = strip_.GetSafeHwnd();
  EXPECT_EQ(strip_.FirstVisibleTab(), 0);
  EXPECT_TRUE(strip_.ArrowsShown());
  EXPECT_FALSE(strip_.IsTabFullyVisible(7));
  // The arrows' corner: two strip heights wide at the right.
  const RECT arrows = strip_.ArrowRect();
  EXPECT_EQ(arrows.left, 400 - 2 * strip_.StripHeight() + 2);
  EXPECT_EQ(arrows.right, 400);
  EXPECT_EQ(arrows.bottom, strip_.StripHeight() - 1);
  // Selecting the last tab scrolls it into view.
  EXPECT_EQ(SendMessageW(hwnd, TCM_SETCURSEL, 7, 0), 0);
  const int scrolled = strip_.FirstVisibleTab();
  ASSERT_GE(scrolled, 3);
  EXPECT_TRUE(strip_.IsTabFullyVisible(7));
  EXPECT_TRUE(TabRectEmpty(strip_.TabRect(0)));
  // Press the left arrow: one tab at once, then one every 500 ms.
  POINT p{arrows.left + 3, arrows.bottom / 2};
  ClientToScreen(hwnd, &p);
  BwFeedMouseMove(p.x, p.y);
  BwFeedMouseButton(VK_LBUTTON, true);
  controltest::Pump();
  EXPECT_EQ(strip_.FirstVisibleTab(), scrolled - 1);
  EXPECT_EQ(GetCapture(), hwnd);
  BwAdvanceClock(499);
  EXPECT_EQ(strip_.FirstVisibleTab(), scrolled - 1);
  for (int expected = scrolled - 2; expected >= 0; --expected) {
    BwAdvanceClock(500);
    EXPECT_EQ(strip_.FirstVisibleTab(), expected);
  }
  BwAdvanceClock(1500);
  EXPECT_EQ(strip_.FirstVisibleTab(), 0);
  BwFeedMouseButton(VK_LBUTTON, false);
  controltest::Pump();
  EXPECT_NE(GetCapture(), hwnd);
  // The click on the arrows changed no tab.
  EXPECT_EQ(strip_.CurrentTab(), 7);
}

// Moving off the pressed arrow stops the scrolling; coming back scrolls at
// once and restarts it.
TEST_F(TabControls, LeavingThePressedArrowStopsTheScrolling) {
  BwUseManualClock(true);
  guard_.AtEnd([] { BwUseManualClock(false); });
  Make({u"First tab", u"Second tab", u"Third tab", u"Fourth tab", u"Fifth tab", u"Sixth tab",
        u"Seventh tab", u"Eighth tab"},
       TCS_FIXEDWIDTH);
  HWND hwnd = strip_.GetSafeHwnd();
  const RECT arrows = strip_.ArrowRect();
  POINT on{arrows.right - 3, arrows.bottom / 2}, off{10, 5};
  ClientToScreen(hwnd, &on);
  ClientToScreen(hwnd, &off);
  BwFeedMouseMove(on.x, on.y);
  BwFeedMouseButton(VK_LBUTTON, true);
  controltest::Pump();
  EXPECT_EQ(strip_.FirstVisibleTab(), 1);
  BwFeedMouseMove(off.x, off.y);
  controltest::Pump();
  BwAdvanceClock(1000);
  EXPECT_EQ(strip_.FirstVisibleTab(), 1);
  BwFeedMouseMove(on.x, on.y);
  controltest::Pump();
  EXPECT_EQ(strip_.FirstVisibleTab(), 2);
  BwAdvanceClock(500);
  EXPECT_EQ(strip_.FirstVisibleTab(), 3);
  BwFeedMouseButton(VK_LBUTTON, false);
  controltest::Pump();
  BwAdvanceClock(1000);
  EXPECT_EQ(strip_.FirstVisibleTab(), 3);
  // Fixed width: every tab as wide as the widest.
  for (int i = 4; i < 8; ++i)
    if (strip_.IsTabFullyVisible(i))
      EXPECT_EQ(strip_.TabRect(i).right - strip_.TabRect(i).left,
                strip_.TabRect(3).right - strip_.TabRect(3).left);
}

// A one-line strip of own-width tabs: the second tab current and focused,
// the third disabled (grey text), scrolled by one so both arrows work.
TEST_F(TabControls, TheScrolledStripLooksLikeItsReferencePicture) {
  Make({u"General", u"Colours", u"Disabled", u"Lines", u"Text", u"Pages", u"Print"},
       TCS_RAGGEDRIGHT);
  HWND hwnd = strip_.GetSafeHwnd();
  SetWindowPos(hwnd, nullptr, 0, 0, 260, 40, SWP_NOMOVE | SWP_NOZORDER);
  strip_.EnableTab(2, FALSE);
  SendMessageW(hwnd, TCM_SETCURSEL, 1, 0);
  SetFocus(hwnd);
  POINT p{strip_.ArrowRect().right - 3, 4};
  ClientToScreen(hwnd, &p);
  BwFeedClick(p.x, p.y);
  controltest::Pump();
  ASSERT_EQ(strip_.FirstVisibleTab(), 1);
  ASSERT_EQ(GetFocus(), hwnd);
  UpdateWindow(parent_.GetSafeHwnd());
  controltest::Pump();
  const testsupport::Picture written = testsupport::WrittenWindowPicture(hwnd, "tab_strip.png");
  testsupport::Picture picture;
  picture.width = 260;
  picture.height = strip_.StripHeight();
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      picture.pixels.push_back(testsupport::WindowPicturePixel(hwnd, written, x, y));
  EXPECT_TRUE(testsupport::MatchesReferencePicture(picture, "controls/tab_strip.png"));
}

TEST_F(TabControls, HelpIdsBelongToTabs) {
  Make({u"A", u"B"});
  EXPECT_EQ(strip_.SetTabHelpId(1, 500), 0u);
  EXPECT_EQ(strip_.SetTabHelpId(1, 600), 500u);
  EXPECT_EQ(strip_.SetTabHelpId(5, 1), 0u);
  strip_.SetTabHelpId(0, 400);
  EXPECT_EQ(strip_.GetHelpId(FALSE), 400u);
  // Under the pointer: the second tab, then outside every tab.
  const RECT r = strip_.TabRect(1);
  POINT p{r.left + 3, r.top + 3};
  ClientToScreen(strip_.GetSafeHwnd(), &p);
  BwFeedMouseMove(p.x, p.y);
  EXPECT_EQ(strip_.GetHelpId(TRUE), 600u);
  BwFeedMouseMove(p.x, p.y + 150);
  EXPECT_EQ(strip_.GetHelpId(TRUE), 0u);
}

TEST_F(TabControls, RemovingATabMovesTheCurrentTab) {
  Make({u"A", u"B", u"C"});
  ASSERT_TRUE(strip_.SelectTab(2));
  EXPECT_TRUE(strip_.RemoveTab(0));
  EXPECT_EQ(strip_.CurrentTab(), 1);
  EXPECT_EQ(strip_.TabText(1), u"C");
  // Past the end: back to 0.
  EXPECT_TRUE(strip_.RemoveTab(1));
  EXPECT_EQ(strip_.CurrentTab(), 0);
  EXPECT_FALSE(strip_.RemoveTab(4));
  strip_.RemoveAllTabs();
  EXPECT_EQ(strip_.TabCount(), 0);
}

TEST_F(TabControls, EnablingATabRaisesAStateChangeWhateverEventFlagsSay) {
  // The settings key is left without "EventFlags": create and destroy
  // events are not raised, the state change is.
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Brindlewax\\Common\\Accessibility", 0,
                    KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
    RegDeleteValueW(key, u"EventFlags");
    RegCloseKey(key);
  }
  Make({u"A", u"B", u"C"});
  BwClearWinEventLog();
  guard_.AtEnd([] { BwClearWinEventLog(); });
  strip_.EnableTab(2, FALSE);
  strip_.EnableTab(2, TRUE);
  strip_.AddTab(u"D");
  strip_.RemoveTab(3);
  std::vector<std::pair<DWORD, LONG>> seen;
  for (const BwWinEvent& e : BwWinEventLog()) {
    EXPECT_EQ(e.hwnd, strip_.GetSafeHwnd());
    EXPECT_EQ(e.idObject, OBJID_CLIENT);
    seen.emplace_back(e.event, e.idChild);
  }
  const std::vector<std::pair<DWORD, LONG>> expected = {{EVENT_OBJECT_STATECHANGE, 3},
                                                        {EVENT_OBJECT_STATECHANGE, 3}};
  EXPECT_EQ(seen, expected);
}

TEST_F(TabControls, TheParentHearsOfFocusKeysAndRightClicks) {
  Make({u"A", u"B", u"C"});
  ASSERT_TRUE(strip_.SelectTab(1));
  CWnd other;
  ASSERT_TRUE(other.CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE, 0, 150, 10, 10,
                             parent_.GetSafeHwnd(), 5));
  SetFocus(other.GetSafeHwnd());
  BwClearWinEventLog();
  guard_.AtEnd([] { BwClearWinEventLog(); });
  parent_.seen.clear();
  SetFocus(strip_.GetSafeHwnd());
  SetFocus(other.GetSafeHwnd());
  EXPECT_EQ(parent_.Codes(), (std::vector<int>{-7, -8}));
  // The focus event names the current tab's number.
  bool focusEvent = false;
  for (const BwWinEvent& e : BwWinEventLog())
    if (e.event == EVENT_OBJECT_FOCUS && e.hwnd == strip_.GetSafeHwnd() && e.idChild == 2)
      focusEvent = true;
  EXPECT_TRUE(focusEvent);
  // A key: TCN_KEYDOWN with its code before the key acts.
  SetFocus(strip_.GetSafeHwnd());
  parent_.seen.clear();
  Press('Q');
  EXPECT_EQ(parent_.Codes(), std::vector<int>{-550});
  // A right click on a tab: NM_RCLICK, no change of tab.
  const RECT r = strip_.TabRect(2);
  POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(strip_.GetSafeHwnd(), &p);
  BwFeedMouseMove(p.x, p.y);
  parent_.seen.clear();
  BwFeedMouseButton(VK_RBUTTON, true);
  BwFeedMouseButton(VK_RBUTTON, false);
  controltest::Pump();
  EXPECT_EQ(parent_.Codes(), std::vector<int>{-5});
  EXPECT_EQ(strip_.CurrentTab(), 1);
  other.DestroyWindow();
}

// The strip as an accessibility client in another program sees it.
class TabStripAccessible : public TabControls {
 protected:
  void SetUp() override {
    const char* path = std::getenv("BW_LIBRARY_PATH");
    const std::optional<std::string> kept = path ? std::optional<std::string>(path) : std::nullopt;
    guard_.AtEnd([kept] {
      if (kept)
        setenv("BW_LIBRARY_PATH", kept->c_str(), 1);
      else
        unsetenv("BW_LIBRARY_PATH");
    });
    setenv("BW_LIBRARY_PATH", (testsupport::BinDir() + "/byname").c_str(), 1);
    guard_.Reset([] { ResetAccessibilityState(); });
    TabControls::SetUp();
  }
  void TearDown() override {
    if (object_) object_->Release();
    TabControls::TearDown();
  }
  IAccessible* Ask() {
    const LRESULT answer = SendMessageW(strip_.GetSafeHwnd(), WM_GETOBJECT, 0, OBJID_CLIENT);
    EXPECT_GT(answer, 0);
    if (answer <= 0) return nullptr;
    auto take = reinterpret_cast<ObjectFromLresultProc>(
        GetProcAddress(GetModuleHandleW(u"oleacc.dll"), "ObjectFromLresult"));
    EXPECT_TRUE(take);
    if (!take) return nullptr;
    EXPECT_EQ(take(answer, IID_IAccessible, 0, reinterpret_cast<void**>(&object_)), S_OK);
    return object_;
  }
  static VARIANT Child(LONG id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
  }
  // A text answer; "<S_FALSE>" for none.
  static std::u16string Text(IAccessible* object, HRESULT (IAccessible::*member)(VARIANT, BSTR*),
                             LONG child) {
    BSTR text = nullptr;
    const HRESULT result = (object->*member)(Child(child), &text);
    if (result == S_FALSE) return text ? u"<text with S_FALSE>" : u"<S_FALSE>";
    EXPECT_EQ(result, S_OK) << "child " << child;
    std::u16string out(com::BstrView(text));
    SysFreeString(text);
    return out;
  }
  static LONG Long(HRESULT (IAccessible::*member)(VARIANT, VARIANT*), IAccessible* object,
                   LONG child) {
    VARIANT answer;
    EXPECT_EQ((object->*member)(Child(child), &answer), S_OK) << "child " << child;
    return answer.vt == VT_I4 ? answer.lVal : -1;
  }
  IAccessible* object_ = nullptr;
};

TEST_F(TabStripAccessible, TabsAreNamedPageTabsOfAPageTabList) {
  Make({u"一般", u"", u"詳細"});
  IAccessible* object = Ask();
  ASSERT_TRUE(object);
  LONG count = -1;
  EXPECT_EQ(object->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(Text(object, &IAccessible::get_accName, 1), u"一般");
  EXPECT_EQ(Text(object, &IAccessible::get_accName, 2), u"<S_FALSE>");  // an empty text
  EXPECT_EQ(Text(object, &IAccessible::get_accName, 3), u"詳細");
  EXPECT_EQ(Text(object, &IAccessible::get_accName, CHILDID_SELF), u"<S_FALSE>");
  // The strip's value is the current tab's text; a tab has none.
  EXPECT_EQ(Text(object, &IAccessible::get_accValue, CHILDID_SELF), u"一般");
  EXPECT_EQ(Text(object, &IAccessible::get_accValue, 3), u"<S_FALSE>");
  EXPECT_EQ(Long(&IAccessible::get_accRole, object, CHILDID_SELF), ROLE_SYSTEM_PAGETABLIST);
  EXPECT_EQ(Long(&IAccessible::get_accRole, object, 2), ROLE_SYSTEM_PAGETAB);
  EXPECT_EQ(Text(object, &IAccessible::get_accDefaultAction, 2), u"切り替える");
  EXPECT_EQ(Text(object, &IAccessible::get_accDefaultAction, CHILDID_SELF), u"<S_FALSE>");
  BSTR none = nullptr;
  EXPECT_EQ(object->get_accName(Child(4), &none), E_INVALIDARG);
  // The strip hands out no enumerator of its tabs.
  void* cells = reinterpret_cast<void*>(1);
  EXPECT_EQ(object->QueryInterface(IID_IEnumVARIANT, &cells), E_NOINTERFACE);
  EXPECT_EQ(cells, nullptr);
}

TEST_F(TabStripAccessible, StatesFollowTheFocusTheCurrentTabAndDisabledTabs) {
  Make({u"A", u"B", u"C"});
  strip_.EnableTab(2, FALSE);
  IAccessible* object = Ask();
  ASSERT_TRUE(object);
  CWnd other;
  ASSERT_TRUE(other.CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE, 0, 150, 10, 10,
                             parent_.GetSafeHwnd(), 5));
  struct Case {
    const char* focus;
    LONG self, current, other, disabled;
  };
  const LONG sel = STATE_SYSTEM_SELECTABLE, fable = STATE_SYSTEM_FOCUSABLE;
  const Case cases[] = {
      // The focus outside the strip's dialog: nothing.
      {"outside", 0, 0, 0, 0},
      // On another item of the dialog.
      {"item", fable, sel | STATE_SYSTEM_SELECTED, sel, STATE_SYSTEM_UNAVAILABLE},
      // On the strip.
      {"strip", fable | STATE_SYSTEM_FOCUSED,
       sel | fable | STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED, sel | fable,
       STATE_SYSTEM_UNAVAILABLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.focus);
    const std::string where = c.focus;
    SetFocus(where == "strip"  ? strip_.GetSafeHwnd()
             : where == "item" ? other.GetSafeHwnd()
                               : nullptr);
    EXPECT_EQ(Long(&IAccessible::get_accState, object, CHILDID_SELF), c.self);
    EXPECT_EQ(Long(&IAccessible::get_accState, object, 1), c.current);
    EXPECT_EQ(Long(&IAccessible::get_accState, object, 2), c.other);
    EXPECT_EQ(Long(&IAccessible::get_accState, object, 3), c.disabled);
    VARIANT focus;
    EXPECT_EQ(object->get_accFocus(&focus), S_OK);
    EXPECT_EQ(focus.vt == VT_I4 ? focus.lVal : 0, where == "strip" ? 1 : 0);
  }
  VARIANT selection;
  EXPECT_EQ(object->get_accSelection(&selection), S_OK);
  EXPECT_EQ(selection.vt, VT_I4);
  EXPECT_EQ(selection.lVal, 1);
  other.DestroyWindow();
}

TEST_F(TabStripAccessible, TabsArePlacedHitNavigatedAndSwitched) {
  Make({u"A", u"B", u"C"});
  strip_.EnableTab(2, FALSE);
  IAccessible* object = Ask();
  ASSERT_TRUE(object);
  // A tab's place is its rectangle on the screen.
  const RECT r = strip_.TabRect(1);
  POINT corner{r.left, r.top};
  ClientToScreen(strip_.GetSafeHwnd(), &corner);
  LONG left = 0, top = 0, width = 0, height = 0;
  EXPECT_EQ(object->accLocation(&left, &top, &width, &height, Child(2)), S_OK);
  EXPECT_EQ(left, corner.x);
  EXPECT_EQ(top, corner.y);
  EXPECT_EQ(width, r.right - r.left);
  EXPECT_EQ(height, r.bottom - r.top);
  // Hit: a tab, the strip elsewhere, nothing outside.
  VARIANT hit;
  POINT middle{corner.x + width / 2, corner.y + height / 2};
  EXPECT_EQ(object->accHitTest(middle.x, middle.y, &hit), S_OK);
  EXPECT_EQ(hit.vt == VT_I4 ? hit.lVal : -1, 2);
  // A client point on no tab (the gaps around the tabs).
  RECT client{};
  GetClientRect(strip_.GetSafeHwnd(), &client);
  POINT below{-1, -1};
  for (LONG y = client.top; y < client.bottom && below.x < 0; ++y) {
    for (LONG x = client.left; x < client.right && below.x < 0; ++x) {
      bool onTab = false;
      for (int i = 0; i < strip_.TabCount(); ++i) {
        const RECT t = strip_.TabRect(i);
        onTab = onTab || (x >= t.left && x < t.right && y >= t.top && y < t.bottom);
      }
      if (!onTab) below = POINT{x, y};
    }
  }
  ASSERT_GE(below.x, 0);
  ClientToScreen(strip_.GetSafeHwnd(), &below);
  EXPECT_EQ(object->accHitTest(below.x, below.y, &hit), S_OK);
  EXPECT_EQ(hit.vt == VT_I4 ? hit.lVal : -1, 0);
  POINT outside{5, client.bottom + 5};
  ClientToScreen(strip_.GetSafeHwnd(), &outside);
  EXPECT_EQ(object->accHitTest(outside.x, outside.y, &hit), S_OK);
  EXPECT_EQ(hit.vt, VT_EMPTY);
  // Navigation among the tabs.
  struct Move {
    LONG direction, from, to;  // -1: none
  };
  const Move moves[] = {{NAVDIR_FIRSTCHILD, CHILDID_SELF, 1},
                        {NAVDIR_LASTCHILD, CHILDID_SELF, 3},
                        {NAVDIR_NEXT, 1, 2},
                        {NAVDIR_RIGHT, 2, 3},
                        {NAVDIR_DOWN, 3, -1},
                        {NAVDIR_PREVIOUS, 2, 1},
                        {NAVDIR_LEFT, 1, -1},
                        {NAVDIR_UP, 3, 2}};
  for (const Move& m : moves) {
    VARIANT end;
    object->accNavigate(m.direction, Child(m.from), &end);
    EXPECT_EQ(end.vt == VT_I4 ? end.lVal : -1, m.to) << m.direction << " from " << m.from;
  }
  // The default action switches to the tab; a disabled tab refuses.
  parent_.seen.clear();
  EXPECT_EQ(object->accDoDefaultAction(Child(2)), S_OK);
  EXPECT_EQ(strip_.CurrentTab(), 1);
  EXPECT_EQ(parent_.Codes(), (std::vector<int>{-552, -551}));
  EXPECT_EQ(object->accDoDefaultAction(Child(3)), S_FALSE);
  EXPECT_EQ(strip_.CurrentTab(), 1);
  // Taking the selection selects; taking the focus only while focused.
  EXPECT_EQ(object->accSelect(SELFLAG_TAKEFOCUS, Child(1)), S_FALSE);
  EXPECT_EQ(strip_.CurrentTab(), 1);
  EXPECT_EQ(object->accSelect(SELFLAG_TAKESELECTION, Child(1)), S_OK);
  EXPECT_EQ(strip_.CurrentTab(), 0);
  EXPECT_EQ(object->accSelect(32, Child(1)), E_INVALIDARG);
  EXPECT_EQ(object->accSelect(SELFLAG_EXTENDSELECTION, Child(2)), S_FALSE);
}

}  // namespace
}  // namespace tabcontrol_test
