// The framework's tab strip in a parent window that records its
// notifications, driven by its operations, clicks and keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ControlTestSupport.h"
#include "TabControl.h"
#include "win/Font.h"
#include "win/Input.h"
#include "win/Registry.h"
#include "win/WinEvents.h"

namespace tabcontrol_test {
namespace {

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
      return refuse && header->code == TCN_SELCHANGING ? 1 : 0;
    }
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
    EXPECT_TRUE(strip_.SelectNextTab(s.forward));
    EXPECT_EQ(strip_.CurrentTab(), s.current);
  }
  // With every other tab disabled nothing changes and nothing is sent.
  strip_.EnableTab(2, FALSE);
  parent_.seen.clear();
  EXPECT_TRUE(strip_.SelectNextTab(TRUE));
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

TEST_F(TabControls, HelpIdsBelongToTabs) {
  Make({u"A", u"B"});
  EXPECT_EQ(strip_.SetTabHelpId(1, 500), 0u);
  EXPECT_EQ(strip_.SetTabHelpId(1, 600), 500u);
  EXPECT_EQ(strip_.SetTabHelpId(5, 1), 0u);
  strip_.SetTabHelpId(0, 400);
  EXPECT_EQ(strip_.GetTabHelpId(FALSE), 400u);
  // Under the pointer: the second tab, then outside every tab.
  const RECT r = strip_.TabRect(1);
  POINT p{r.left + 3, r.top + 3};
  ClientToScreen(strip_.GetSafeHwnd(), &p);
  BwFeedMouseMove(p.x, p.y);
  EXPECT_EQ(strip_.GetTabHelpId(TRUE), 600u);
  BwFeedMouseMove(p.x, p.y + 150);
  EXPECT_EQ(strip_.GetTabHelpId(TRUE), 0u);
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

}  // namespace
}  // namespace tabcontrol_test
