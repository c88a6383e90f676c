// The tool-tip control: tools added for windows, their texts read and
// replaced, and the active switch.
#include <gtest/gtest.h>

#include <string>

#include "ProcessStateGuard.h"
#include "bwctrl/CtlToolTip.h"
#include "win/Windows.h"

namespace {

// Gives each test a visible owner window and a tool tip without tools. The owner doubles as the
// window the tools are added for, and as a window that is not a tool tip.
class CtlToolTipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state_.Reset(BwResetWindows);
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (!GetClassInfoExW(nullptr, u"CtlToolTipTestOwner", &existing)) {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof wc;
      wc.lpfnWndProc = DefWindowProcW;
      wc.lpszClassName = u"CtlToolTipTestOwner";
      RegisterClassExW(&wc);
    }
    owner = CreateWindowExW(0, u"CtlToolTipTestOwner", u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100,
                            nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    tip = CtlCreateToolTip(owner);
    ASSERT_NE(tip, nullptr);
  }
  void TearDown() override { state_.Release(); }
  testsupport::ProcessStateGuard state_;

  // With TTF_IDISHWND the id is the window handle itself, so two records made for one window name
  // the same tool whatever their texts. The text pointer is stored as given: for TTM_GETTEXTW it
  // must point to a writable buffer.
  TOOLINFOW ToolFor(HWND window, const char16_t* text) {
    TOOLINFOW info{};
    info.cbSize = sizeof info;
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = window;
    info.uId = reinterpret_cast<UINT_PTR>(window);
    info.lpszText = const_cast<LPWSTR>(text);
    return info;
  }
  // The buffer starts zeroed, so a tool that does not exist reads as an empty text. It holds 63
  // characters and the terminator.
  std::u16string TextOf(HWND window) {
    WCHAR buffer[64]{};
    TOOLINFOW info = ToolFor(window, buffer);
    SendMessageW(tip, TTM_GETTEXTW, 64, reinterpret_cast<LPARAM>(&info));
    return buffer;
  }

  HWND owner = nullptr;
  HWND tip = nullptr;
};

TEST_F(CtlToolTipTest, AToolKeepsACopyOfItsTextUntilUpdated) {
  std::u16string text = u"原点移動";
  TOOLINFOW info = ToolFor(owner, text.data());
  ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
  // The record points into this string, so the change would show through if the control had kept
  // the pointer. The second add below still names the same tool, although its text now differs.
  text[0] = u'X';
  EXPECT_EQ(TextOf(owner), u"原点移動");
  // The same tool cannot be added twice; a record without a window not at all.
  EXPECT_FALSE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
  TOOLINFOW none = ToolFor(nullptr, u"x");
  EXPECT_FALSE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&none)));
  EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);

  TOOLINFOW update = ToolFor(owner, u"単位切替");
  SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&update));
  EXPECT_EQ(TextOf(owner), u"単位切替");

  // The tool is found by its window and id; the text in the record plays no part.
  SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&update));
  EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 0);
  EXPECT_EQ(TextOf(owner), u"");
}

TEST_F(CtlToolTipTest, GetTextCutsToTheBufferAndActivateSwitchesTheTips) {
  TOOLINFOW info = ToolFor(owner, u"abcdef");
  SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
  // Filled with question marks so that the terminator has to come from the control. Of the 4
  // places one goes to it, which leaves "abc" and a returned length of 3.
  WCHAR small[4]{u'?', u'?', u'?', u'?'};
  TOOLINFOW get = ToolFor(owner, small);
  EXPECT_EQ(SendMessageW(tip, TTM_GETTEXTW, 4, reinterpret_cast<LPARAM>(&get)), 3);
  EXPECT_EQ(std::u16string(small), u"abc");

  EXPECT_TRUE(CtlIsToolTipActive(tip));
  SendMessageW(tip, TTM_ACTIVATE, FALSE, 0);
  EXPECT_FALSE(CtlIsToolTipActive(tip));
  SendMessageW(tip, TTM_ACTIVATE, TRUE, 0);
  EXPECT_TRUE(CtlIsToolTipActive(tip));
  // A window that is not a tool tip answers FALSE, the same as a tool tip that is switched off.
  EXPECT_FALSE(CtlIsToolTipActive(owner));
}

}  // namespace
