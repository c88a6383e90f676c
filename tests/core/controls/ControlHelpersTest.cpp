// The string search of lists whose item data are texts, text extents in a
// window's font and the context menu of the text controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlHelpers.h"
#include "ControlTestSupport.h"
#include "win/Font.h"
#include "win/ListControls.h"
#include "win/Menu.h"
#include "win/Modules.h"
#include "win/Paint.h"
#include "win/Window.h"
#include "zidu/ModuleState.h"

namespace {

// Runs FindListString, GetWindowTextExtent and TrackEditContextMenu against windows made for each
// test. The list tests share a popup list box whose items display only "-", while each item's data
// points to a string the fixture owns, so a hit can come only from the data. The extent test
// compares the helper's answer with a direct GDI measurement in the same font. The menu test puts
// a responder in the user's place, which records the popup and returns a choice, and a window
// class stores the commands that arrive.
class FindListStringTest : public testing::Test {
 protected:
  void SetUp() override {
    controltest::GuardWindows(guard_);
    list_ = CreateWindowExW(0, WC_LISTBOXW, u"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                            nullptr, nullptr);
    // A fatal failure here skips the test body, but TearDown still runs, so list_ must start as
    // null.
    ASSERT_NE(list_, nullptr);
  }
  void TearDown() override { DestroyWindow(list_); }
  // Copies the texts before taking their addresses, because the items keep bare pointers into
  // texts_. Call it once per test: a second call would append to the list and leave the earlier
  // items pointing at replaced strings.
  void Fill(const std::vector<std::u16string>& texts) {
    texts_ = texts;
    for (const std::u16string& text : texts_) {
      // Without LBS_SORT the new item goes to the end, so list indexes follow the order of texts.
      const auto index = SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"-"));
      SendMessageW(list_, LB_SETITEMDATA, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(text.c_str()));
    }
  }

  testsupport::ProcessStateGuard guard_;
  HWND list_ = nullptr;
  std::vector<std::u16string> texts_;
};

TEST_F(FindListStringTest, TheSearchGoesOnFromTheStartAndWrapsToTheFirstItem) {
  // "key" matches exactly at 0 and 2, as a prefix also at 4: from 3 of 5
  // the visit order 3, 4, 0, 1, 2 finds 4 before 0 and 0 before 2.
  Fill({u"key", u"other", u"key", u"else", u"keys"});
  EXPECT_EQ(FindListString(list_, u"key", 3, FALSE, TRUE), 4);
  EXPECT_EQ(FindListString(list_, u"key", 3, TRUE, TRUE), 0);
  EXPECT_EQ(FindListString(list_, u"key", 1, TRUE, TRUE), 2);
  EXPECT_EQ(FindListString(list_, u"key", 4, TRUE, TRUE), 0);
  // From 4 the search passes "keys" and wraps past "key" at 0 to "other" at 1.
  EXPECT_EQ(FindListString(list_, u"o", 4, FALSE, TRUE), 1);
}

TEST_F(FindListStringTest, ExactnessAndCaseDecideWhatMatches) {
  Fill({u"Alpha", u"alphabet", u"ALP"});
  struct Case {
    const char16_t* text;
    BOOL exact;
    BOOL caseSensitive;
    int expected;
  };
  // An empty text is a prefix of every item, so it finds 0, but it equals none of them.
  // "alphabets" is longer than every item, so not even the prefix search finds it.
  const Case cases[] = {
      {u"alpha", TRUE, TRUE, -1},  {u"alpha", TRUE, FALSE, 0}, {u"alpha", FALSE, TRUE, 1},
      {u"ALPHA", FALSE, FALSE, 0}, {u"alp", TRUE, FALSE, 2},   {u"alphabets", FALSE, FALSE, -1},
      {u"", FALSE, TRUE, 0},       {u"", TRUE, TRUE, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "exact " << c.exact << " case " << c.caseSensitive);
    EXPECT_EQ(FindListString(list_, c.text, 0, c.exact, c.caseSensitive), c.expected);
  }
}

TEST_F(FindListStringTest, ANullTextOrAStartOutsideTheListFindsNothing) {
  Fill({u"a", u"b"});
  EXPECT_EQ(FindListString(list_, nullptr, 0, TRUE, TRUE), -1);
  EXPECT_EQ(FindListString(list_, u"a", -1, TRUE, TRUE), -1);
  // With two items the last valid start is 1, so 2 is just outside.
  EXPECT_EQ(FindListString(list_, u"a", 2, TRUE, TRUE), -1);
  // The search has to pass the null pointer at 0 and go on to "b", which does not match either.
  SendMessageW(list_, LB_SETITEMDATA, 0, 0);  // an item without a text
  EXPECT_EQ(FindListString(list_, u"a", 0, FALSE, TRUE), -1);
}

TEST(GetWindowTextExtent, MeasuresInTheWindowsOwnFont) {
  testsupport::ProcessStateGuard guard;
  controltest::GuardWindows(guard);
  HWND window = CreateWindowExW(0, WC_LISTBOXW, u"", WS_POPUP, 0, 0, 200, 50, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  LOGFONTW big{};
  big.lfHeight = -40;
  // Copies nine characters without a terminator; the zeroed structure supplies it.
  std::u16string_view(u"IPAGothic").copy(big.lfFaceName, 9);
  HFONT font = CreateFontIndirectW(&big);
  const SIZE before = GetWindowTextExtent("abc", window);
  // The window uses the font without owning it, so the font is deleted only after the window is
  // destroyed.
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  const SIZE after = GetWindowTextExtent("abc", window);
  HDC dc = GetWindowDC(window);
  HGDIOBJ kept = SelectObject(dc, font);
  SIZE direct{};
  GetTextExtentPoint32W(dc, u"abc", 3, &direct);
  SelectObject(dc, kept);
  ReleaseDC(window, dc);
  EXPECT_EQ(after.cx, direct.cx);
  EXPECT_EQ(after.cy, direct.cy);
  EXPECT_GT(after.cy, before.cy);
  // Code page 932 text is measured as its characters.
  EXPECT_GT(GetWindowTextExtent("\x82\xa0\x82\xa2", window).cx, 0);
  DestroyWindow(window);
  DeleteObject(font);
}

}  // namespace

namespace {

// A window that keeps the commands it is sent.
class CommandTarget : public CWnd {
 public:
  // Holds each WM_COMMAND's whole wParam, so a comparison with a bare id also requires a zero high
  // word.
  std::vector<WPARAM> commands;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND) commands.push_back(wParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST(TrackEditContextMenu, TheAvailableCommandsAreEnabledAndTheChosenOneIsSent) {
  testsupport::ProcessStateGuard guard;
  controltest::GuardWindows(guard);
  const HINSTANCE kept = AfxGetResourceHandle();
  // The responder set below holds references to locals of this test, so it must not stay installed
  // afterwards.
  guard.AtEnd([kept] {
    AfxSetResourceHandle(kept);
    BwSetPopupMenuResponder(nullptr);
  });
  AfxSetResourceHandle(GetModuleHandleW(nullptr));
  CommandTarget control;
  ASSERT_TRUE(control.CreateEx(0, nullptr, u"edit", WS_POPUP, 0, 0, 50, 20, nullptr, 0));

  struct Item {
    UINT id;
    std::u16string text;
    bool enabled;
  };
  std::vector<Item> shown;
  POINT shownAt{};
  BwSetPopupMenuResponder([&](HMENU popup, POINT at) {
    shownAt = at;
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
      WCHAR text[40] = {};
      GetMenuStringW(popup, static_cast<UINT>(i), text, 40, MF_BYPOSITION);
      // Separators report id 0 and an empty text; their state is recorded too but not checked.
      const UINT state = GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION);
      shown.push_back({GetMenuItemID(popup, i), text, !(state & MF_GRAYED)});
    }
    // Both menu calls get this same choice: the first mask enables it, the second leaves it
    // greyed.
    return 32003u;
  });
  // Undo, copy and select all.
  ASSERT_TRUE(TrackEditContextMenu(control.GetSafeHwnd(), POINT{120, 80}, 0x01 | 0x04 | 0x20));
  const std::vector<std::pair<UINT, std::u16string>> expected = {{32001, u"元に戻す(&U)"},
                                                                 {0, u""},
                                                                 {32002, u"切り取り(&T)"},
                                                                 {32003, u"ｺﾋﾟｰ(&C)"},
                                                                 {32004, u"貼り付け(&P)"},
                                                                 {32005, u"削除(&D)"},
                                                                 {0, u""},
                                                                 {32006, u"すべて選択(&A)"}};
  // Must be fatal, since the checks below index shown by position.
  ASSERT_EQ(shown.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shown[i].id, expected[i].first);
    EXPECT_EQ(shown[i].text, expected[i].second);
  }
  // The mask 0x01 | 0x04 | 0x20 enables positions 0, 3 and 7; positions 1 and 6 are the
  // separators.
  EXPECT_TRUE(shown[0].enabled);
  EXPECT_FALSE(shown[2].enabled);
  EXPECT_TRUE(shown[3].enabled);
  EXPECT_FALSE(shown[4].enabled);
  EXPECT_FALSE(shown[5].enabled);
  EXPECT_TRUE(shown[7].enabled);
  EXPECT_EQ(shownAt.x, 120);
  EXPECT_EQ(shownAt.y, 80);
  EXPECT_EQ(control.commands, std::vector<WPARAM>{32003});

  // A greyed command chosen arrives nowhere.
  control.commands.clear();
  // The call still returns true although the chosen command is not sent.
  ASSERT_TRUE(TrackEditContextMenu(control.GetSafeHwnd(), POINT{0, 0}, 0x01));
  EXPECT_TRUE(control.commands.empty());
  control.DestroyWindow();
}

}  // namespace
