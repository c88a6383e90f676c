// The file dialog's window of the plain layout: the toolbar built from the
// mask in its fixed order and height, the splitter kept in its band while
// dragged and resized, the warning of a missing start folder 500 ms after
// the start, and the list switch's timers that apply only the last style.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../core/controls/SplitterBar.h"
#include "FileCommonDialog.h"
#include "FileDialogCommandSteps.h"
#include "FileDialogDownload.h"
#include "FileDialogRun.h"
#include "OutsideViewStandIns.h"
#include "ViewerEvents.h"
#include "win/Dialog.h"
#include "win/Help.h"
#include "win/Menu.h"
#include "win/Modules.h"
#include "win/StatusBar.h"
#include "win/Version.h"
#include "zidu/Frame.h"
#include "zidu/WinApp.h"

namespace filedialogwindow_test {

using filedialogtest::ClickToolbarCommand;
using filedialogtest::ClientRectOf;
using filedialogtest::RunModal;
using filedialogtest::Step;
using filedialogtest::TempFolder;

class FileDialogWindow : public ::testing::Test {
 protected:
  void SetUp() override { filedialogtest::GuardFileDialogState(guard_); }

  static void Close(HWND window) {
    if (window) PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  }

  testsupport::ProcessStateGuard guard_;
};

TEST_F(FileDialogWindow, TheToolbarHoldsTheMaskedButtonsInTheTablesOrder) {
  struct Case {
    const char* name;
    uint16_t kind;
    uint32_t flags;
    uint32_t mask;  // 0: left unset
    std::vector<UINT> commands;
  };
  const Case cases[] = {
      {"every button but search",
       3,
       0,
       0x03FF0000,
       {60212, 60209, 60294, 60276, 60191, 60278, 60201, 60277, 60198}},
      {"open with search",
       1,
       FileDialogFlags::SearchEnabled,
       0,
       {60212, 60209, 60294, 60276, 60278, 60201, 60206, 60277, 60198}},
      {"search kept for an open dialog only", 3, FileDialogFlags::SearchEnabled, 0x00200000, {}},
      {"up and switch", 3, 0, 0x00050000, {60212, 60278}},
      {"tree and stop", 2, 0, 0x00880000, {60201, 60198}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBxFileCommonDialog dialog;
    dialog.kind = c.kind;
    dialog.flags |= FileDialogFlags::PlainLayout | c.flags;
    if (c.mask) dialog.SetToolbarMask(c.mask);
    std::vector<UINT> commands{0};
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&commands](HWND window) {
                         commands = filedialogtest::ToolbarCommands(window);
                         Close(window);
                       }}});
    EXPECT_EQ(commands, c.commands);
  }
}

// Resting the mouse on a button shows its tip, the core's string of the
// button's table entry.
TEST_F(FileDialogWindow, TheToolbarsButtonsShowTheirTips) {
  struct Case {
    UINT command;
    std::u16string tip;
  };
  const Case cases[] = {
      {60212, u"1つ上のﾌｫﾙﾀﾞへ (BS)"}, {60209, u"Myhomeへ (Ctrl+H)"}, {60278, u"一覧切替"},
      {60201, u"ﾌｫﾙﾀﾞﾂﾘｰ表示"},        {60277, u"ﾒﾆｭｰ表示"},          {60198, u"中止 (Ctrl+Q)"},
  };
  CBxFileCommonDialog dialog;
  dialog.flags |= FileDialogFlags::PlainLayout;
  std::vector<std::u16string> tips;
  std::vector<Step> steps;
  for (const Case& c : cases) {
    steps.push_back({USER_TIMER_MINIMUM, [&c](HWND window) {
                       HWND toolbar = GetDlgItem(window, CBxFileBaseDialog::kToolbarId);
                       const std::vector<UINT> commands = filedialogtest::ToolbarCommands(window);
                       const auto at = std::find(commands.begin(), commands.end(), c.command);
                       ASSERT_NE(at, commands.end());
                       RECT r{};
                       SendMessageW(toolbar, BFXTB_GETITEMRECT,
                                    static_cast<WPARAM>(at - commands.begin()),
                                    reinterpret_cast<LPARAM>(&r));
                       POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
                       ClientToScreen(toolbar, &p);
                       BwFeedMouseMove(p.x, p.y);
                     }});
    steps.push_back({1000, [&tips](HWND window) {
                       HWND tip = reinterpret_cast<HWND>(
                           SendMessageW(GetDlgItem(window, CBxFileBaseDialog::kToolbarId),
                                        BFXTB_GETTOOLTIP, 0, 0));
                       char16_t text[64]{};
                       if (tip && IsWindowVisible(tip)) GetWindowTextW(tip, text, 64);
                       tips.push_back(text);
                     }});
  }
  steps.push_back({USER_TIMER_MINIMUM, [](HWND window) { Close(window); }});
  RunModal(dialog, steps);
  std::vector<std::u16string> expected;
  for (const Case& c : cases) expected.push_back(c.tip);
  EXPECT_EQ(tips, expected);
}

// While the menu bar is shown a two-pixel line, shadow over highlight,
// runs across the top of the client area; without it the face shows.
TEST_F(FileDialogWindow, TheMenuBarHasItsLineAcrossTheClientArea) {
  CBxFileCommonDialog dialog;
  dialog.flags |= FileDialogFlags::PlainLayout;
  struct Rows {
    std::vector<COLORREF> top, second;
  };
  auto rows = [](HWND window) {
    UpdateWindow(window);
    filedialogtest::Pump();
    RECT client{};
    GetClientRect(window, &client);
    Rows seen;
    HDC dc = GetDC(window);
    for (int x : {0, static_cast<int>(client.right / 2), static_cast<int>(client.right - 1)}) {
      seen.top.push_back(GetPixel(dc, x, 0));
      seen.second.push_back(GetPixel(dc, x, 1));
    }
    ReleaseDC(window, dc);
    return seen;
  };
  Rows with, without;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [](HWND window) { ClickToolbarCommand(window, 60277); }},
                    {USER_TIMER_MINIMUM,
                     [&](HWND window) {
                       with = rows(window);
                       ClickToolbarCommand(window, 60277);
                     }},
                    {USER_TIMER_MINIMUM, [&](HWND window) {
                       without = rows(window);
                       Close(window);
                     }}});
  EXPECT_EQ(with.top, std::vector<COLORREF>(3, GetSysColor(COLOR_BTNSHADOW)));
  EXPECT_EQ(with.second, std::vector<COLORREF>(3, GetSysColor(COLOR_BTNHIGHLIGHT)));
  EXPECT_EQ(without.top, std::vector<COLORREF>(3, GetSysColor(COLOR_BTNFACE)));
}

TEST_F(FileDialogWindow, TheToolbarIs24Or27PixelsHigh) {
  const std::pair<int, int> heights[] = {{10, 24}, {24, 24}, {25, 25}, {26, 27},
                                         {27, 27}, {28, 27}, {29, 29}, {40, 40}};
  for (const auto& [given, made] : heights) {
    EXPECT_EQ(CBxFileBaseDialog::ToolbarHeight(given), made) << given;
  }
  // The template's toolbar (16 dialog units) as the window makes it.
  CBxFileCommonDialog dialog;
  dialog.flags |= FileDialogFlags::PlainLayout;
  int templateHeight = 0, height = 0;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       RECT units{0, 0, 0, 16};
                       MapDialogRect(window, &units);
                       templateHeight = units.bottom;
                       const RECT bar = ClientRectOf(window, CBxFileBaseDialog::kToolbarId);
                       height = bar.bottom - bar.top;
                       Close(window);
                     }}});
  ASSERT_GT(templateHeight, 0);
  EXPECT_EQ(height, CBxFileBaseDialog::ToolbarHeight(templateHeight));
}

// A drag cannot take the splitter closer than 110 pixels to the file
// pane's left edge or 260 to its right margin; a narrower window pushes it
// back into that band. The bar's own messages carry the drag: 101 asks the
// band, 102 gives the rectangle where the user let it go.
TEST_F(FileDialogWindow, TheSplitterStaysInItsBand) {
  CBxFileCommonDialog dialog;
  dialog.flags |= FileDialogFlags::PlainLayout | FileDialogFlags::ShowFolderTree;
  RECT tree{}, list{}, client{}, band{};
  std::vector<int> positions;
  auto bar = [](HWND window) { return GetDlgItem(window, CBxFileBaseDialog::kSplitterId); };
  auto send = [&bar](HWND window, UINT code, RECT* rect) {
    SplitterNotify notify{{bar(window), CBxFileBaseDialog::kSplitterId, code}, rect};
    SendMessageW(window, WM_NOTIFY, CBxFileBaseDialog::kSplitterId,
                 reinterpret_cast<LPARAM>(&notify));
  };
  // The user lets the bar go with its left edge at client x.
  auto dropAt = [&send](HWND window, int x) {
    RECT to{x, 0, x + CBxFileBaseDialog::kSplitterWidth, 10};
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&to), 2);
    send(window, kSplitterEnd, &to);
  };
  auto note = [&positions](HWND window) {
    positions.push_back(ClientRectOf(window, CBxFileBaseDialog::kSplitterId).left);
  };
  auto resize = [](HWND window, int by) {
    RECT r{};
    GetWindowRect(window, &r);
    SetWindowPos(window, nullptr, 0, 0, r.right - r.left + by, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER);
  };
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       tree = ClientRectOf(window, CBxFileBaseDialog::kFolderTreeId);
                       list = ClientRectOf(window, CBxFileBaseDialog::kFileListId);
                       GetClientRect(window, &client);
                       resize(window, 200);
                       send(window, kSplitterBandRequest, &band);
                       MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&band), 2);
                       dropAt(window, 0);
                       note(window);
                       dropAt(window, 2000);
                       note(window);
                       dropAt(window, 300);
                       note(window);
                       dropAt(window, 2000);
                       resize(window, -100);
                       note(window);
                       Close(window);
                     }}});
  const int rightMargin = client.right - list.right;
  const int low = tree.left + 110;
  const int wideHigh = client.right + 200 - rightMargin - 260;
  EXPECT_EQ(band.left, low);
  EXPECT_EQ(band.right, wideHigh + CBxFileBaseDialog::kSplitterWidth);
  EXPECT_EQ(positions, (std::vector<int>{low, wideHigh, 300, wideHigh - 100}));
  // At the start the splitter stood at a third of the file pane.
  EXPECT_EQ(tree.right, tree.left + (list.right - tree.left) / 3);
}

// The warning comes once, 500 ms after the start, for a start path that is
// no folder; without the flag, or for a folder, it never comes.
// The user drags the splitter with the mouse inside the running dialog:
// each of press, moves and release is a step of its own on the test clock
// (the splitter takes the moves while it holds the mouse), so the drag
// lands where the mouse let go, and a drag past the band stops at its edge.
TEST_F(FileDialogWindow, AFedDragMovesTheSplitterWithinItsBand) {
  struct Case {
    const char* name;
    int by;          // pixels the mouse moves right
    bool toTheEdge;  // the band's right end stops it
  };
  const Case cases[] = {{"inside the band", 60, false}, {"far beyond", 2000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBxFileCommonDialog dialog;
    dialog.flags |= FileDialogFlags::PlainLayout | FileDialogFlags::ShowFolderTree;
    RECT before{}, after{}, tree{}, list{};
    POINT at{};
    std::pair<int, int> band{};
    auto bar = [](HWND window) { return GetDlgItem(window, CBxFileBaseDialog::kSplitterId); };
    RunModal(dialog, {{USER_TIMER_MINIMUM,
                       [&](HWND window) {
                         before = ClientRectOf(window, CBxFileBaseDialog::kSplitterId);
                         band = dialog.SplitterLimits();
                         RECT r{};
                         GetWindowRect(bar(window), &r);
                         at = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
                         BwFeedMouseMove(at.x, at.y);
                         BwFeedMouseButton(VK_LBUTTON, true);
                       }},
                      {USER_TIMER_MINIMUM, [&](HWND) { BwFeedMouseMove(at.x + c.by / 2, at.y); }},
                      {USER_TIMER_MINIMUM, [&](HWND) { BwFeedMouseMove(at.x + c.by, at.y); }},
                      {USER_TIMER_MINIMUM, [&](HWND) { BwFeedMouseButton(VK_LBUTTON, false); }},
                      {USER_TIMER_MINIMUM, [&](HWND window) {
                         after = ClientRectOf(window, CBxFileBaseDialog::kSplitterId);
                         tree = ClientRectOf(window, CBxFileBaseDialog::kFolderTreeId);
                         list = ClientRectOf(window, CBxFileBaseDialog::kFileListId);
                         Close(window);
                       }}});
    EXPECT_EQ(after.left, c.toTheEdge ? band.second : before.left + c.by);
    EXPECT_EQ(tree.right, after.left);
    EXPECT_EQ(list.left, after.right);
  }
}

// The plain layout's browser judges the start path: here it refuses it.
TEST_F(FileDialogWindow, AMissingStartFolderIsWarnedOfAfter500Milliseconds) {
  TempFolder folder;
  struct Case {
    const char* name;
    std::string initialPath;
    uint32_t flags;
    std::vector<std::u16string> seen;
    bool refused = true;
  };
  const Case cases[] = {
      {"missing",
       folder.Windows() + "\\gone",
       FileDialogFlags::WarnMissingFolder,
       {u"", u"", u"フォルダが見つかりません。", u""}},
      {"not asked", folder.Windows() + "\\gone", 0, {u"", u"", u"", u""}},
      {"there", folder.Windows(), FileDialogFlags::WarnMissingFolder, {u"", u"", u"", u""}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BwVdaCatalogReset();
    if (c.refused) BwVdaCatalogFail(6);
    CBxFileCommonDialog dialog;
    dialog.flags |= FileDialogFlags::PlainLayout | c.flags;
    dialog.initialPath = c.initialPath;
    std::vector<std::u16string> seen;
    auto look = [&seen](HWND) { seen.push_back(filedialogtest::MessageShown()); };
    const INT_PTR result =
        RunModal(dialog, {{USER_TIMER_MINIMUM, look},
                          {470, look},  // 490 ms after the start
                          {100,         // 590 ms: the box is open
                           [&](HWND window) {
                             look(window);
                             if (!seen.back().empty()) filedialogtest::Key(VK_RETURN);
                           }},
                          {1000, [&](HWND window) {  // the timer died with the box
                             look(window);
                             Close(window);
                           }}});
    EXPECT_EQ(seen, c.seen);
    EXPECT_EQ(result, 2);
  }
}

// Quick clicks on the list switch restart its timer: only the style of the
// last click reaches the engine (as the engine's number: styles 1-4 are 1,
// 2, 4, 3), and once.
TEST_F(FileDialogWindow, QuickListSwitchClicksApplyOnlyTheLastStyle) {
  struct Case {
    int clicks;
    uint32_t flags;
    std::vector<int64_t> views;
    UINT carried;
  };
  const Case cases[] = {
      {1, 0, {2}, 60279}, {2, 0, {4}, 60280}, {3, 0, {3}, 60281},
      {4, 0, {1}, 60278}, {5, 0, {2}, 60279}, {2, FileDialogFlags::NoDocumentViews, {1}, 60278},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clicks << " clicks, flags " << c.flags);
    BwVdaCatalogReset();
    CBxFileCommonDialog dialog;
    dialog.flags |= FileDialogFlags::PlainLayout | c.flags;
    // The browser asks its source for the list's own view type when the
    // list attaches; only what follows counts.
    std::vector<Step> steps{{USER_TIMER_MINIMUM, [](HWND) { BwVdaCatalogReset(); }}};
    for (int i = 0; i < c.clicks; ++i) {
      steps.push_back({USER_TIMER_MINIMUM, [](HWND window) {
                         const std::vector<UINT> commands = filedialogtest::ToolbarCommands(window);
                         ClickToolbarCommand(window, commands[4]);
                       }});
    }
    std::vector<UINT> commands;
    steps.push_back({480, [&](HWND) { EXPECT_TRUE(filedialogtest::ViewRequests().empty()); }});
    steps.push_back({1000, [&](HWND window) {
                       commands = filedialogtest::ToolbarCommands(window);
                       Close(window);
                     }});
    RunModal(dialog, steps);
    EXPECT_EQ(filedialogtest::ViewRequests(), c.views);
    ASSERT_GT(commands.size(), 4u);
    EXPECT_EQ(commands[4], c.carried);
  }
}

// The menu bar grows the window by its height and hiding it gives the
// height back; a window that would not fit on the screen with the bar (its
// height and 5 pixels) first shrinks to fit.
TEST_F(FileDialogWindow, TheMenuBarGrowsTheWindowWithinTheScreen) {
  const int menu = GetSystemMetrics(SM_CYMENU);
  struct Case {
    const char* name;
    int screenAboveWindow;  // screen height - window height
    int shownHeightChange;  // from the window's height
  };
  const Case cases[] = {
      {"room enough", 200, menu},
      {"just room", menu + 5, menu},
      {"too tall", 10, 10 - 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBxFileCommonDialog dialog;
    dialog.flags |= FileDialogFlags::PlainLayout;
    RECT start{}, shown{}, hidden{}, clientStart{}, clientShown{};
    RunModal(dialog, {{USER_TIMER_MINIMUM,
                       [&](HWND window) {
                         GetWindowRect(window, &start);
                         GetClientRect(window, &clientStart);
                         BwSetSystemMetric(SM_CYSCREEN,
                                           start.bottom - start.top + c.screenAboveWindow);
                         ClickToolbarCommand(window, 60277);
                       }},
                      {USER_TIMER_MINIMUM,
                       [&](HWND window) {
                         GetWindowRect(window, &shown);
                         GetClientRect(window, &clientShown);
                         ClickToolbarCommand(window, 60277);
                       }},
                      {USER_TIMER_MINIMUM, [&](HWND window) {
                         GetWindowRect(window, &hidden);
                         Close(window);
                       }}});
    EXPECT_EQ(shown.bottom - shown.top, start.bottom - start.top + c.shownHeightChange);
    EXPECT_EQ(shown.right - shown.left, start.right - start.left);
    EXPECT_EQ(hidden.bottom - hidden.top, shown.bottom - shown.top - menu);
    if (c.shownHeightChange == menu) EXPECT_TRUE(EqualRect(&clientShown, &clientStart));
  }
}

}  // namespace filedialogwindow_test

namespace filedialogwindow_test {

// Runs of a dialog that keeps its layout in state record 2003.
class FileDialogSavedWindow : public FileDialogWindow {
 protected:
  static void Keep(CBxFileCommonDialog& dialog) {
    dialog.flags |= FileDialogFlags::PlainLayout;
    dialog.recordId = 2003;
    dialog.recordPath = "\\Dravik\\11.0\\USER\\Dialog2\\";
  }
  // A run that sizes the window to width x height and ends with OK.
  static void RunSized(int width, int height) {
    CBxFileCommonDialog dialog;
    Keep(dialog);
    RunModal(dialog, {{USER_TIMER_MINIMUM, [=](HWND window) {
                         SetWindowPos(window, nullptr, 0, 0, width, height,
                                      SWP_NOMOVE | SWP_NOZORDER);
                         PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                       }}});
  }
  // The window's size at the start of the next run.
  static SIZE SizeAtStart() {
    CBxFileCommonDialog dialog;
    Keep(dialog);
    SIZE size{};
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&size](HWND window) {
                         RECT r{};
                         GetWindowRect(window, &r);
                         size = {r.right - r.left, r.bottom - r.top};
                         Close(window);
                       }}});
    return size;
  }
};

// The stored size is limited to the screen, and never taken below the
// window's initial size.
TEST_F(FileDialogSavedWindow, AStoredWindowOpensWithinTheScreenAndNotBelowItsInitialSize) {
  const SIZE initial = SizeAtStart();
  BwSetSystemMetric(SM_CXSCREEN, 1600);
  BwSetSystemMetric(SM_CYSCREEN, 1200);
  RunSized(1400, 1000);
  EXPECT_EQ(SizeAtStart().cx, 1400);
  BwSetSystemMetric(SM_CXSCREEN, 1024);
  BwSetSystemMetric(SM_CYSCREEN, 768);
  const SIZE limited = SizeAtStart();
  EXPECT_EQ(limited.cx, 1024);
  EXPECT_EQ(limited.cy, 768);
  RunSized(200, 150);
  const SIZE least = SizeAtStart();
  EXPECT_EQ(least.cx, initial.cx);
  EXPECT_EQ(least.cy, initial.cy);
}

// The place of the last run (ended with OK) comes before initialFolder, as
// the catalog's state; the menu bar comes back, and the stored height
// leaves it out.
TEST_F(FileDialogSavedWindow, TheNextRunStartsInTheStoredFolderWithTheMenuBar) {
  TempFolder first;
  TempFolder second;
  ASSERT_TRUE(BwVdaCatalogLoadFolder(first.Wide()));
  RECT withMenu{};
  {
    CBxFileCommonDialog dialog;
    Keep(dialog);
    dialog.initialFolder = first.Windows();
    RunModal(dialog, {{USER_TIMER_MINIMUM, [](HWND window) { ClickToolbarCommand(window, 60277); }},
                      {USER_TIMER_MINIMUM, [&withMenu](HWND window) {
                         GetWindowRect(window, &withMenu);
                         PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                       }}});
  }
  BwVdaCatalogReset();
  CBxFileCommonDialog dialog;
  Keep(dialog);
  dialog.initialFolder = second.Windows();
  bool menu = false;
  RECT again{};
  FileDialogStart::Source source = FileDialogStart::kDesktop;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       source = dialog.StartLocation().source;
                       menu = GetMenu(window) != nullptr;
                       GetWindowRect(window, &again);
                       Close(window);
                     }}});
  EXPECT_EQ(source, FileDialogStart::kEngineState);
  std::vector<std::u16string> navigated;
  for (const BwCatalogCall& call : BwVdaCatalogCalls()) {
    if (call.slot == 6 && !call.text.empty()) navigated.push_back(call.text);
  }
  EXPECT_EQ(navigated, std::vector<std::u16string>{first.Wide()});
  EXPECT_TRUE(menu);
  EXPECT_EQ(again.bottom - again.top, withMenu.bottom - withMenu.top);
}

}  // namespace filedialogwindow_test

namespace filedialogwindow_test {

// A listed favourite folder's command takes the dialog there.
TEST_F(FileDialogWindow, AListedFolderCommandGoesToThatFolder) {
  TempFolder first;
  TempFolder second;
  constexpr char16_t kKey[] = u"SOFTWARE\\Brindlewax\\Common\\FileList";
  ASSERT_TRUE(win::RegWriteString(HKEY_LOCAL_MACHINE, kKey, u"Folder1", first.Wide()));
  ASSERT_TRUE(win::RegWriteString(HKEY_LOCAL_MACHINE, kKey, u"Folder2", second.Wide()));
  CBxFileCommonDialog dialog;
  dialog.flags |= FileDialogFlags::PlainLayout;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [](HWND) { BwVdaCatalogReset(); }},
                    {USER_TIMER_MINIMUM, [&](HWND window) {
                       SendMessageW(window, WM_COMMAND, MAKEWPARAM(60170, 0), 0);
                       Close(window);
                     }}});
  std::vector<std::u16string> navigated;
  for (const BwCatalogCall& call : BwVdaCatalogCalls()) {
    if (call.slot == 6 && !call.text.empty()) navigated.push_back(call.text);
  }
  EXPECT_EQ(navigated, std::vector<std::u16string>{second.Wide()});
}

// Adding to the favourite folders in a running dialog of the outside-view
// layout, the confirmation answered yes, puts the folder the file view
// shows now (the user browsed there) at the top of the list.
TEST_F(FileDialogWindow, AddingToTheListedFoldersTakesTheFolderShown) {
  TempFolder start;
  TempFolder browsed;
  constexpr char16_t kKey[] = u"SOFTWARE\\Brindlewax\\Common\\FileList";
  ASSERT_TRUE(win::RegWriteString(HKEY_LOCAL_MACHINE, kKey, u"Folder1", start.Wide()));
  // The boxes the dialog asks while it runs: the first button ("はい(&Y)")
  // is pressed.
  std::vector<std::u16string> asked;
  auto answerYes = [&asked](CDialog& box) -> INT_PTR {
    auto* message = dynamic_cast<core::messages::CMessageDialogBase*>(&box);
    asked.push_back(message ? message->ControlText(1000) : u"no message");
    SendMessageW(box.GetSafeHwnd(), WM_COMMAND, 1008, 0);
    return 1008;
  };
  filedialogtest::OutsideViewStandIns standIns;
  CBxFileCommonDialog dialog;
  dialog.flags |= FileDialogFlags::NoSavedLayout;
  dialog.initialFolder = start.Windows();
  std::string current;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       BwSetDialogResponder(answerYes);
                       filedialogtest::SetText(standIns.fileView.Last(), 9, browsed.Wide().c_str());
                       SendMessageW(window, WM_COMMAND, MAKEWPARAM(60167, 0), 0);
                       dialog.GetCurrentFolder(current);
                       Close(window);
                     }}});
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].ends_with(u"をフォルダリストに追加しますか?")) << win::WideToUtf8(asked[0]);
  EXPECT_EQ(win::RegReadString(HKEY_LOCAL_MACHINE, kKey, u"Folder1"), browsed.Wide());
  EXPECT_EQ(win::RegReadString(HKEY_LOCAL_MACHINE, kKey, u"Folder2"), start.Wide());
  EXPECT_EQ(current, browsed.Windows());
}

}  // namespace filedialogwindow_test

namespace filedialogwindow_test {

// A dialog whose default panes hold the status bar starts with it: the
// window is taller by its height, its three parts end at a third and two
// thirds of the window's width and at the right edge, and follow a resize;
// 60207 takes it away with its height.
TEST_F(FileDialogWindow, TheStatusBarHasThreePartsAndItsOwnHeight) {
  auto parts = [](HWND window) {
    std::vector<int> rights(3, 0);
    SendMessageW(GetDlgItem(window, CBxFileBaseDialog::kStatusBarId), SB_GETPARTS, 3,
                 reinterpret_cast<LPARAM>(rights.data()));
    return rights;
  };
  auto size = [](HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
  };
  SIZE plain{};
  {
    // Without the size grip, for which the window would grow where no
    // status bar gives it room below the Help button.
    CBxFileCommonDialog dialog;
    dialog.flags |= FileDialogFlags::PlainLayout;
    dialog.flags &= ~FileDialogFlags::SizeGrip;
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                         plain = size(window);
                         EXPECT_EQ(GetDlgItem(window, CBxFileBaseDialog::kStatusBarId), nullptr);
                         Close(window);
                       }}});
  }
  CBxFileCommonDialog dialog;
  dialog.flags |= FileDialogFlags::PlainLayout;
  dialog.defaultPanes = 0x4;
  SIZE withBar{}, wider{}, without{};
  std::vector<int> atStart, afterResize;
  RECT bar{}, okButton{}, list{};
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       withBar = size(window);
                       atStart = parts(window);
                       bar = ClientRectOf(window, CBxFileBaseDialog::kStatusBarId);
                       okButton = filedialogtest::ItemRectOf(window, IDOK);
                       SetWindowPos(window, nullptr, 0, 0, withBar.cx + 90, withBar.cy,
                                    SWP_NOMOVE | SWP_NOZORDER);
                       wider = size(window);
                       afterResize = parts(window);
                       SendMessageW(window, WM_COMMAND, MAKEWPARAM(60207, 0), 0);
                       without = size(window);
                       list = ClientRectOf(window, CBxFileBaseDialog::kFileListId);
                       Close(window);
                     }}});
  EXPECT_EQ(withBar.cy, plain.cy + kStatusBarHeight);
  EXPECT_EQ(atStart, (std::vector<int>{withBar.cx / 3, withBar.cx * 2 / 3, -1}));
  EXPECT_EQ(afterResize, (std::vector<int>{wider.cx / 3, wider.cx * 2 / 3, -1}));
  // The bar lies below the buttons.
  EXPECT_GE(bar.top, okButton.bottom);
  EXPECT_EQ(without.cy, wider.cy - kStatusBarHeight);
  EXPECT_LT(list.bottom, okButton.top);
}

}  // namespace filedialogwindow_test

namespace filedialogwindow_test {

// With file kinds the kind row shows them and the first one's pattern is
// the filter; without, the row is hidden and the window is shorter by it.
TEST_F(FileDialogWindow, TheKindRowShowsTheKindsOrGivesItsHeightBack) {
  struct Seen {
    int height = 0;
    bool shown = false;
    int kinds = 0;
    int okTop = 0;
  };
  auto run = [](CBxFileCommonDialog& dialog) {
    Seen seen;
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&seen](HWND window) {
                         RECT r{};
                         GetWindowRect(window, &r);
                         seen.height = r.bottom - r.top;
                         HWND list = GetDlgItem(window, CBxFileBaseDialog::kKindListId);
                         seen.shown = IsWindowVisible(list);
                         seen.kinds = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
                         seen.okTop = filedialogtest::ItemRectOf(window, IDOK).top;
                         Close(window);
                       }}});
    return seen;
  };
  CBxFileCommonDialog without;
  without.flags |= FileDialogFlags::PlainLayout;
  without.filterPattern = "*.txt";
  const Seen plain = run(without);
  EXPECT_EQ(without.Filter(), "*.txt");
  CBxFileCommonDialog with;
  with.flags |= FileDialogFlags::PlainLayout;
  with.filterNames = {win::WideToAnsi(u"文書 (*.bdd;*.bdt)").value_or(""),
                      win::WideToAnsi(u"すべて (*.*)").value_or("")};
  const Seen kinds = run(with);
  EXPECT_FALSE(plain.shown);
  EXPECT_TRUE(kinds.shown);
  EXPECT_EQ(kinds.kinds, 2);
  EXPECT_EQ(with.Filter(), "*.bdd;*.bdt");
  // The row's height: the buttons stand lower by it, the window is taller.
  const int row = kinds.okTop - plain.okTop;
  EXPECT_GT(row, 0);
  EXPECT_EQ(kinds.height, plain.height + row);
}

}  // namespace filedialogwindow_test

namespace filedialogwindow_test {

// A resizable dialog cannot be made smaller than its initial size: the
// splitter's band would invert and the file list would get a negative width.
TEST_F(FileDialogWindow, TheWindowCannotBeSizedBelowItsInitialSize) {
  CBxFileCommonDialog dialog;
  dialog.flags |= FileDialogFlags::PlainLayout | FileDialogFlags::ShowFolderTree |
                  FileDialogFlags::CenterOnMainWindow;
  SIZE initial{}, shrunk{};
  RECT list{};
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       RECT r{};
                       GetWindowRect(window, &r);
                       initial = {r.right - r.left, r.bottom - r.top};
                       SetWindowPos(window, nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
                       GetWindowRect(window, &r);
                       shrunk = {r.right - r.left, r.bottom - r.top};
                       list = ClientRectOf(window, CBxFileBaseDialog::kFileListId);
                       Close(window);
                     }}});
  EXPECT_EQ(shrunk.cx, initial.cx);
  EXPECT_EQ(shrunk.cy, initial.cy);
  EXPECT_GT(list.right, list.left);
}

// A caller's template may lack the file list 2051 and the folder list's
// button 2021: the dialog runs with what it has and ends with nothing left
// behind (the engine no view holds, the button's menu); the leak check at
// the program's end fails otherwise.
TEST_F(FileDialogWindow, ACallersTemplateWithoutTheListRunsAndLeavesNothing) {
  TempFolder folder;
  CBxFileCommonDialog dialog(31026, nullptr);  // the folder list editor's
  dialog.flags |= FileDialogFlags::PlainLayout;
  dialog.initialFolder = folder.Windows();
  bool bare = false;
  const INT_PTR result =
      RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                           bare = !GetDlgItem(window, CBxFileBaseDialog::kFileListId) &&
                                  !GetDlgItem(window, 2021);
                           SendMessageW(window, WM_COMMAND, MAKEWPARAM(2021, BN_CLICKED), 0);
                           Close(window);
                         }}});
  EXPECT_TRUE(bare);
  EXPECT_EQ(result, 2);
}

// Dragging the left border moves the tree's left edge with it: the tree
// takes the width the window gained or lost and the file list keeps its
// own; dragging the right border leaves the tree as it was.
TEST_F(FileDialogWindow, TheLeftBorderWidensTheFolderTree) {
  struct Case {
    const char* name;
    int moveLeft;  // how far the left edge goes left (the right edge stays)
    int wider;     // how much wider the window gets
    int treeGrows;
    int listGrows;
  };
  const Case cases[] = {{"left border out", 80, 80, 80, 0},
                        {"left border in", -40, -40, -40, 0},
                        {"right border out", 0, 80, 0, 80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBxFileCommonDialog dialog;
    dialog.flags |= FileDialogFlags::PlainLayout | FileDialogFlags::ShowFolderTree;
    RECT tree{}, list{}, treeAfter{}, listAfter{};
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                         // Room on both sides for the borders to move.
                         RECT r{};
                         GetWindowRect(window, &r);
                         SetWindowPos(window, nullptr, 200, 100, r.right - r.left + 100,
                                      r.bottom - r.top, SWP_NOZORDER);
                         tree = ClientRectOf(window, CBxFileBaseDialog::kFolderTreeId);
                         list = ClientRectOf(window, CBxFileBaseDialog::kFileListId);
                         GetWindowRect(window, &r);
                         SetWindowPos(window, nullptr, r.left - c.moveLeft, r.top,
                                      r.right - r.left + c.wider, r.bottom - r.top, SWP_NOZORDER);
                         treeAfter = ClientRectOf(window, CBxFileBaseDialog::kFolderTreeId);
                         listAfter = ClientRectOf(window, CBxFileBaseDialog::kFileListId);
                         Close(window);
                       }}});
    EXPECT_EQ(treeAfter.left, tree.left);
    EXPECT_EQ(treeAfter.right - treeAfter.left, tree.right - tree.left + c.treeGrows);
    EXPECT_EQ(listAfter.right - listAfter.left, list.right - list.left + c.listGrows);
  }
}

TEST_F(FileDialogWindow, ATreeShownAtStartIsReportedToTheCatalog) {
  struct Case {
    const char* name;
    uint32_t flags;
    std::vector<int64_t> views;  // the catalog's tree requests at start
  };
  const Case cases[] = {{"tree", FileDialogFlags::ShowFolderTree, {32}}, {"no tree", 0, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BwVdaCatalogReset();
    CBxFileCommonDialog dialog;
    dialog.flags |= FileDialogFlags::PlainLayout | c.flags;
    std::vector<int64_t> views;
    bool treeVisible = false;
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                         // The tree's requests: 32 shown, 16 hidden.
                         for (int64_t view : filedialogtest::ViewRequests()) {
                           if (view == 16 || view == 32) views.push_back(view);
                         }
                         treeVisible =
                             IsWindowVisible(GetDlgItem(window, CBxFileBaseDialog::kFolderTreeId));
                         Close(window);
                       }}});
    EXPECT_EQ(views, c.views);
    EXPECT_EQ(treeVisible, !c.views.empty());
  }
}

TEST_F(FileDialogWindow, TheSelectedItemPathTellsAFileAFolderOrNothing) {
  TempFolder folder;
  CBxFileCommonDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
  struct Seen {
    int result;
    std::string path;
  };
  std::vector<Seen> seen;
  auto look = [&] {
    Seen one{0, "left over"};
    one.result = dialog.GetSelectedItemPath(one.path);
    seen.push_back(one);
  };
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       filedialogcommandtest::WaitForListing(dialog);
                       // Row 0 the sub-folder, then the documents by name.
                       filedialogcommandtest::SelectRows(window, {0});
                       look();
                       filedialogcommandtest::SelectRows(window, {2});
                       look();
                       filedialogcommandtest::SelectRows(window, {});
                       look();
                       Close(window);
                     }}});
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].result, 2);
  EXPECT_EQ(seen[0].path, folder.Sub());
  EXPECT_EQ(seen[1].result, 1);
  EXPECT_EQ(seen[1].path.rfind(folder.Windows() + "\\", 0), 0u) << seen[1].path;
  EXPECT_NE(seen[1].path, folder.Sub());
  EXPECT_EQ(seen[2].result, -1);
  EXPECT_EQ(seen[2].path, "");
}

TEST_F(FileDialogWindow, HelpIdsGoToTheirControlsAndTheToolbarsButtons) {
  CBxFileCommonDialog dialog;
  dialog.flags |= FileDialogFlags::PlainLayout;
  // Given before the window exists, as the external-character pickers do;
  // 2020 is the push button of "one folder up" (60212).
  const HelpIdPair pairs[] = {{0xFFFFFFFF, 3000000002u}, {2051, 3100000001u}, {2020, 3100000050u}};
  dialog.SetHelpIds(pairs, 3);
  DWORD dialogHelp = 0, listHelp = 0, toolbarHelp = 0;
  std::vector<BwWinHelpCall> upHelp, gapHelp;
  RunModal(dialog,
           {{USER_TIMER_MINIMUM, [&](HWND window) {
               dialogHelp = dialog.DialogHelpId();
               listHelp = dialog.FindItem(2051)->GetContextHelpId();
               toolbarHelp = dialog.FindItem(CBxFileBaseDialog::kToolbarId)->GetContextHelpId();
               HWND toolbar = GetDlgItem(window, CBxFileBaseDialog::kToolbarId);
               // F1 over the first button (60212), then right of the last one.
               RECT first{};
               SendMessageW(toolbar, BFXTB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
               HELPINFO info{sizeof(HELPINFO),
                             HELPINFO_WINDOW,
                             static_cast<int>(CBxFileBaseDialog::kToolbarId),
                             toolbar,
                             CBxFileBaseDialog::kToolbarHelpId,
                             {}};
               info.MousePos = {(first.left + first.right) / 2, (first.top + first.bottom) / 2};
               ClientToScreen(toolbar, &info.MousePos);
               BwClearWinHelpCalls();
               SendMessageW(window, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
               upHelp = BwWinHelpCalls();
               RECT bar{};
               GetClientRect(toolbar, &bar);
               info.MousePos = {bar.right - 1, bar.bottom - 1};
               ClientToScreen(toolbar, &info.MousePos);
               BwClearWinHelpCalls();
               SendMessageW(window, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
               gapHelp = BwWinHelpCalls();
               Close(window);
             }}});
  EXPECT_EQ(dialogHelp, 3000000002u);
  EXPECT_EQ(listHelp, 3100000001u);
  EXPECT_EQ(toolbarHelp, 2999999999u);
  ASSERT_EQ(upHelp.size(), 1u);
  EXPECT_EQ(upHelp[0].command, static_cast<UINT>(HELP_CONTEXTPOPUP));
  EXPECT_EQ(upHelp[0].data, 3100000050u);
  EXPECT_TRUE(gapHelp.empty());
}

TEST_F(FileDialogWindow, ADropDownListShowsItsRowsAndItsWidestItem) {
  BwSetSystemMetric(SM_CXVSCROLL, 17);
  struct Case {
    const char* name;
    UINT id;
    int items;  // entries put into the list
    int rows;   // rows the open list shows
    bool scrollBar;
  };
  const Case cases[] = {
      {"kind list, more than ten", CBxFileBaseDialog::kKindListId, 12, 10, true},
      {"kind list, ten", CBxFileBaseDialog::kKindListId, 10, 10, false},
      {"name field, more than seven", CBxFileBaseDialog::kNameFieldId, 9, 7, true},
      {"name field, three", CBxFileBaseDialog::kNameFieldId, 3, 3, false},
      {"name field, empty", CBxFileBaseDialog::kNameFieldId, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBxFileCommonDialog dialog;
    dialog.flags |= FileDialogFlags::PlainLayout;
    // Entries of growing length, the last far wider than the field.
    std::vector<std::u16string> entries;
    for (int i = 0; i < c.items; ++i) {
      entries.push_back(u"種類" + std::u16string(static_cast<size_t>(4 + i * 9), u'W') + u" (*.k)");
    }
    if (c.id == CBxFileBaseDialog::kKindListId) {
      for (const std::u16string& entry : entries) {
        dialog.filterNames.push_back(win::WideToAnsi(entry).value_or(""));
      }
    }
    int rows = 0, width = 0, expectedWidth = 0;
    RunModal(
        dialog,
        {{USER_TIMER_MINIMUM, [&](HWND window) {
            HWND combo = GetDlgItem(window, static_cast<int>(c.id));
            if (c.id == CBxFileBaseDialog::kNameFieldId) {
              for (const std::u16string& entry : entries) {
                SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
              }
            }
            // The widest entry in the list's font.
            HDC dc = GetDC(combo);
            SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(combo, WM_GETFONT, 0, 0)));
            int widest = 0;
            for (const std::u16string& entry : entries) {
              SIZE extent{};
              GetTextExtentPoint32W(dc, entry.c_str(), static_cast<int>(entry.size()), &extent);
              widest = std::max<int>(widest, extent.cx);
            }
            ReleaseDC(combo, dc);
            RECT box{};
            GetWindowRect(combo, &box);
            expectedWidth =
                std::max<int>(box.right - box.left, widest + 4 + (c.scrollBar ? 17 : 0));
            SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
            HWND list = FindWindowW(u"ComboLBox", nullptr);
            RECT shown{};
            GetClientRect(list, &shown);
            const auto itemHeight = static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0));
            rows = itemHeight > 0 ? (shown.bottom - shown.top) / itemHeight : 0;
            width = static_cast<int>(SendMessageW(combo, CB_GETDROPPEDWIDTH, 0, 0));
            SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
            Close(window);
          }}});
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(width, expectedWidth);
  }
}

// A dialog derived from the family that carries the whole-file search
// out: it keeps what it was handed.
class WholeFileSearchDialog : public CBxFileCommonDialog {
 public:
  std::vector<WholeFileSearchRequest> requests;

 protected:
  void RunWholeFileSearch(WholeFileSearchRequest* request) override {
    requests.push_back(*request);
  }
};

TEST_F(FileDialogWindow, TheWholeFileSearchButtonHandsOnTheFolderAndTheFilter) {
  TempFolder folder;
  WholeFileSearchDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
  dialog.filterPattern = "*.bdd";
  HWND window = nullptr;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND shown) {
                       window = shown;
                       filedialogcommandtest::WaitForListing(dialog);
                       SendMessageW(shown, WM_COMMAND, MAKEWPARAM(2013, BN_CLICKED), 0);
                       Close(shown);
                     }}});
  ASSERT_EQ(dialog.requests.size(), 1u);
  const WholeFileSearchRequest& request = dialog.requests[0];
  EXPECT_EQ(request.size, 28u);
  EXPECT_EQ(request.window, window);
  EXPECT_EQ(request.reserved, 0u);
  EXPECT_EQ(request.folder, folder.Wide());
  EXPECT_EQ(request.filter, u"*.bdd");
  EXPECT_EQ(request.reserved2 + request.reserved3, 0u);
}

}  // namespace filedialogwindow_test

namespace filedialogwindow_test {

// Counts the WM_TIMER messages of one timer id that reach a window, in
// front of the window's own procedure.
class TimerCounter {
 public:
  TimerCounter(HWND window, UINT_PTR timer) : window_(window) {
    counted_ = timer;
    count_ = 0;
    kept_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Count)));
  }
  ~TimerCounter() { SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(kept_)); }
  TimerCounter(const TimerCounter&) = delete;
  TimerCounter& operator=(const TimerCounter&) = delete;

  static int Counted() { return count_; }

 private:
  static LRESULT Count(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == counted_) ++count_;
    return CallWindowProcW(kept_, window, message, wParam, lParam);
  }

  HWND window_;
  static inline UINT_PTR counted_ = 0;
  static inline int count_ = 0;
  static inline WNDPROC kept_ = nullptr;
};

// The window's one-shot timers reach it once, however long the dialog
// stays open afterwards: 2001 (the file view follows the folder tree
// 500 ms after the tree changed), 2002 (the information pane follows a
// selection), 2003 (the guard against reopening a popup runs out 300 ms
// after it closed) and 2009 (the watch of a stopped download, 20 s).
TEST_F(FileDialogWindow, TheOneShotTimersFireOnce) {
  guard_.Reset([] { BwSetPopupMenuResponder({}); });
  BwSetPopupMenuResponder([](HMENU, POINT) -> UINT { return 0; });
  struct Case {
    const char* name;
    UINT_PTR timer;
    bool plainLayout;
    std::function<void(CBxFileCommonDialog&, HWND)> start;
  };
  const Case cases[] = {
      {"2001 the folder tree changed", 2001, false,
       [](CBxFileCommonDialog& dialog, HWND) {
         filedialogtest::FireEvent(dialog, CBxFileBaseDialog::kDirectoryViewId,
                                   CBxFileBaseDialog::kDirectoryViewChangeEvent);
       }},
      {"2002 the selection changed", 2002, false,
       [](CBxFileCommonDialog& dialog, HWND) {
         filedialogtest::FireFileViewEvent(dialog, CBxFileBaseDialog::kFileViewSelectionEvent,
                                           {0, 1});
       }},
      {"2003 the clip-folder popup closed", 2003, true,
       [](CBxFileCommonDialog&, HWND window) { SendMessageW(window, WM_COMMAND, 60276, 0); }},
      {"2009 a download stopped", 2009, true,
       [](CBxFileCommonDialog& dialog, HWND window) {
         filedialogtest::FireLoading(dialog, core::filedialog::CFileDialogDownload::kPaneViewerId,
                                     core::filedialog::kDownloadStart, 0);
         SendMessageW(window, WM_COMMAND, core::filedialog::CFileDialogDownload::kStopCommand, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    filedialogtest::OutsideViewStandIns standIns;
    CBxFileCommonDialog dialog;
    dialog.flags |= FileDialogFlags::NoSavedLayout;
    if (c.plainLayout) {
      filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
    } else {
      dialog.initialFolder = folder.Windows();
    }
    std::unique_ptr<TimerCounter> counter;
    int fired = -1;
    RunModal(dialog, {{USER_TIMER_MINIMUM,
                       [&](HWND window) {
                         counter = std::make_unique<TimerCounter>(window, c.timer);
                         c.start(dialog, window);
                       }},
                      {60000, [&](HWND window) {
                         fired = TimerCounter::Counted();
                         counter.reset();
                         Close(window);
                       }}});
    EXPECT_EQ(fired, 1);
  }
}

}  // namespace filedialogwindow_test

namespace filedialogwindow_test {

// The caller's template 4102 of the test module: no toolbar window, no
// Help button, the push buttons 2020 and 2061.
constexpr UINT kPushButtonTemplate = 4102;

// Makes the test module the resource module of the dialogs made while it
// lives; the guard gives the program's back.
void UseTestTemplates(testsupport::ProcessStateGuard& guard) {
  const HINSTANCE kept = AfxGetResourceHandle();
  HMODULE module = LoadLibraryW(u"bwtestcommondialogs.dll");
  ASSERT_NE(module, nullptr);
  guard.AtEnd([kept, module] {
    AfxSetResourceHandle(kept);
    FreeLibrary(module);
  });
  AfxSetResourceHandle(module);
}

SIZE WindowSize(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return {r.right - r.left, r.bottom - r.top};
}

// While the menu bar is shown the window cannot be made lower than its
// initial height and the bar together; once hidden, than the initial
// height alone.
TEST_F(FileDialogWindow, TheLeastHeightFollowsTheMenuBar) {
  CBxFileCommonDialog dialog;
  dialog.flags |= FileDialogFlags::PlainLayout;
  SIZE initial{}, shown{}, shrunkShown{}, shrunkHidden{};
  auto shrink = [](HWND window) {
    SetWindowPos(window, nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
    return WindowSize(window);
  };
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       initial = WindowSize(window);
                       SendMessageW(window, WM_COMMAND, CBxFileBaseDialog::kCommandMenuBar, 0);
                       shown = WindowSize(window);
                       shrunkShown = shrink(window);
                       SendMessageW(window, WM_COMMAND, CBxFileBaseDialog::kCommandMenuBar, 0);
                       shrunkHidden = shrink(window);
                       Close(window);
                     }}});
  ASSERT_EQ(shown.cy, initial.cy + GetSystemMetrics(SM_CYMENU));
  EXPECT_EQ(shrunkShown.cx, initial.cx);
  EXPECT_EQ(shrunkShown.cy, shown.cy);
  EXPECT_EQ(shrunkHidden.cx, initial.cx);
  EXPECT_EQ(shrunkHidden.cy, initial.cy);
}

// The clip-folder push button answers Alt+L while no menu bar is shown:
// "&L" at start and after the bar is hidden, empty while it is shown.
TEST_F(FileDialogWindow, TheClipFolderButtonCarriesAltLWithoutTheMenuBar) {
  UseTestTemplates(guard_);
  CBxFileCommonDialog dialog(kPushButtonTemplate, nullptr);
  dialog.flags |= FileDialogFlags::PlainLayout | FileDialogFlags::NoSavedLayout;
  std::vector<std::u16string> texts;
  auto text = [&dialog](HWND) {
    CBxDlgItem* button = dialog.FindItem(CBxFileBaseDialog::kMenuKeyButtonId);
    return button ? button->GetWindowText() : std::u16string(u"(none)");
  };
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       texts.push_back(text(window));
                       SendMessageW(window, WM_COMMAND, CBxFileBaseDialog::kCommandMenuBar, 0);
                       texts.push_back(text(window));
                       SendMessageW(window, WM_COMMAND, CBxFileBaseDialog::kCommandMenuBar, 0);
                       texts.push_back(text(window));
                       Close(window);
                     }}});
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"&L", u"", u"&L"}));
}

// A wider window widens the location list (or the address field) by the
// same width and moves the push buttons by it, keeping their width.
TEST_F(FileDialogWindow, TheLocationRowWidensAndItsButtonsKeepToTheRightEdge) {
  constexpr int kWider = 40;
  struct Case {
    const char* name;
    uint32_t flags;
    UINT widened;
    std::vector<UINT> moved;
  };
  const Case cases[] = {
      {"files", 0, CBxFileBaseDialog::kPathViewId, {2020, 2055, 2021, 2022, 2056}},
      {"addresses",
       FileDialogFlags::UrlMode,
       CBxFileBaseDialog::kAddressFieldId,
       {2020, 2021, 2056}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    filedialogtest::OutsideViewStandIns standIns;
    CBxFileCommonDialog dialog;
    dialog.flags |= c.flags | FileDialogFlags::NoSavedLayout;
    RECT fieldBefore{}, fieldAfter{};
    std::vector<RECT> before, after;
    auto itemRect = [&dialog](UINT id) {
      RECT r{};
      if (CBxDlgItem* item = dialog.FindItem(id)) item->GetItemRect(&r);
      return r;
    };
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                         fieldBefore = ClientRectOf(window, c.widened);
                         for (UINT id : c.moved) before.push_back(itemRect(id));
                         const SIZE size = WindowSize(window);
                         SetWindowPos(window, nullptr, 0, 0, size.cx + kWider, size.cy,
                                      SWP_NOMOVE | SWP_NOZORDER);
                         fieldAfter = ClientRectOf(window, c.widened);
                         for (UINT id : c.moved) after.push_back(itemRect(id));
                         Close(window);
                       }}});
    ASSERT_LT(fieldBefore.left, fieldBefore.right);
    EXPECT_EQ(fieldAfter.left, fieldBefore.left);
    EXPECT_EQ(fieldAfter.right, fieldBefore.right + kWider);
    ASSERT_EQ(after.size(), c.moved.size());
    for (size_t i = 0; i < c.moved.size(); ++i) {
      SCOPED_TRACE(c.moved[i]);
      EXPECT_EQ(after[i].left, before[i].left + kWider);
      EXPECT_EQ(after[i].right, before[i].right + kWider);
      EXPECT_EQ(after[i].top, before[i].top);
      EXPECT_LT(before[i].left, before[i].right);
    }
  }
}

// The size grip 2903 stands in the lower right corner of a resizable
// dialog with a Help button on a system with a desktop shell, and nowhere
// else; a resizable dialog's status bar carries its own grip.
TEST_F(FileDialogWindow, TheSizeGripNeedsAResizableDialogAHelpButtonAndADesktopShell) {
  guard_.Reset(BwResetWindowsVersion);
  UseTestTemplates(guard_);
  struct Case {
    const char* name;
    UINT templateId;  // 0: the built-in one
    bool resizable;
    bool desktopShell;
    bool grip;
  };
  const Case cases[] = {
      {"resizable", 0, true, true, true},
      {"fixed size", 0, false, true, false},
      {"no desktop shell", 0, true, false, false},
      {"no Help button", kPushButtonTemplate, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.desktopShell)
      BwResetWindowsVersion();
    else
      BwSetWindowsVersion(3, 51, 1057, VER_PLATFORM_WIN32_NT);
    std::unique_ptr<CBxFileCommonDialog> dialog =
        c.templateId ? std::make_unique<CBxFileCommonDialog>(c.templateId, nullptr)
                     : std::make_unique<CBxFileCommonDialog>();
    dialog->flags |= FileDialogFlags::PlainLayout | FileDialogFlags::NoSavedLayout;
    if (!c.resizable) dialog->flags &= ~FileDialogFlags::CenterOnMainWindow;
    bool grip = false, inCorner = false;
    DWORD barStyle = 0;
    RunModal(*dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                          if (HWND made = GetDlgItem(window, CBxFileCommonDialog::kSizeGripId)) {
                            grip = true;
                            RECT client{};
                            GetClientRect(window, &client);
                            const RECT r = ClientRectOf(window, CBxFileCommonDialog::kSizeGripId);
                            inCorner = r.right == client.right && r.bottom == client.bottom &&
                                       (GetWindowLongW(made, GWL_STYLE) & SBS_SIZEGRIP);
                          }
                          SendMessageW(window, WM_COMMAND, CBxFileBaseDialog::kCommandStatusBar, 0);
                          if (HWND bar = GetDlgItem(window, CBxFileBaseDialog::kStatusBarId))
                            barStyle = static_cast<DWORD>(GetWindowLongW(bar, GWL_STYLE));
                          Close(window);
                        }}});
    EXPECT_EQ(grip, c.grip);
    EXPECT_EQ(inCorner, c.grip);
    EXPECT_NE(barStyle, 0u);
    EXPECT_EQ((barStyle & SBARS_SIZEGRIP) != 0, c.resizable);
  }
}

// A dialog that records the kinds of the popups it is asked to agree to.
class PopupKindsDialog : public CBxFileCommonDialog {
 public:
  BOOL OnBeforePopupMenu(int menuKind, POINT*) override {
    kinds.push_back(menuKind);
    return TRUE;
  }
  std::vector<int> kinds;
};

// The catalog's call that sets its view.
constexpr int kCatalogViewSlot = 7;

// The push buttons of templates without the toolbar window: 2023-2026
// choose the view modes 1-4, 2055 goes to Myhome and focuses the file
// list, 2057 and 2059 switch the folder tree and the menu bar, 2060 stops
// a download, 2056 and 2061 open the view styles' and the clip folders'
// popups.
TEST_F(FileDialogWindow, ThePushButtonsCarryOutTheirActions) {
  TempFolder folder;
  PopupKindsDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
  std::vector<int64_t> views;
  std::vector<int64_t> jumps;
  bool listFocused = false;
  std::vector<bool> tree, menuBar;
  bool stopping = false;
  RunModal(
      dialog,
      {{USER_TIMER_MINIMUM, [&](HWND window) {
          filedialogcommandtest::WaitForListing(dialog);
          auto click = [window](UINT id) {
            SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
          };
          BwVdaCatalogReset();
          for (UINT id = 2023; id <= 2026; ++id) click(id);
          for (const BwCatalogCall& call : BwVdaCatalogCalls()) {
            if (call.slot == kCatalogViewSlot && call.args.size() == 2) {
              views.push_back(call.args[1]);
            }
          }
          SetFocus(GetDlgItem(window, IDCANCEL));
          BwVdaCatalogReset();
          click(2055);
          jumps = filedialogcommandtest::NavigateCodes();
          listFocused = GetFocus() == GetDlgItem(window, CBxFileBaseDialog::kFileListId);
          tree.push_back(dialog.FolderTreeShown());
          click(2057);
          tree.push_back(dialog.FolderTreeShown());
          menuBar.push_back(dialog.MenuBarShown());
          click(2059);
          menuBar.push_back(dialog.MenuBarShown());
          filedialogtest::FireLoading(dialog, core::filedialog::CFileDialogDownload::kPaneViewerId,
                                      core::filedialog::kDownloadStart, 0);
          click(2060);
          stopping = dialog.Download().Stopping();
          filedialogtest::FireLoading(dialog, core::filedialog::CFileDialogDownload::kPaneViewerId,
                                      core::filedialog::kDownloadEnd, 0);
          click(2056);
          SendMessageW(window, WM_TIMER, core::filedialog::CPopupReopenGuard::kTimer, 0);
          click(2061);
          filedialogcommandtest::Close(window);
        }}});
  // The catalog's views of the four modes: list, details, viewer,
  // document information.
  EXPECT_EQ(views, (std::vector<int64_t>{1, 2, 4, 3}));
  EXPECT_EQ(jumps, (std::vector<int64_t>{kLocationMyhome}));
  EXPECT_TRUE(listFocused);
  ASSERT_EQ(tree.size(), 2u);
  EXPECT_NE(tree[0], tree[1]);
  ASSERT_EQ(menuBar.size(), 2u);
  EXPECT_NE(menuBar[0], menuBar[1]);
  EXPECT_TRUE(stopping);
  EXPECT_EQ(dialog.kinds, (std::vector<int>{11, 16}));
}

// While a popup menu is open, help asked for one of its items (F1, and the
// framework's help request) is answered as handled and opens no help.
TEST_F(FileDialogWindow, HelpWhileAPopupIsOpenIsTakenWithoutShowingHelp) {
  guard_.Reset([] {
    BwSetPopupMenuResponder({});
    BwClearWinHelpCalls();
  });
  TempFolder folder;
  CBxFileCommonDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
  std::vector<LRESULT> answers;
  size_t helpCalls = 99;
  RunModal(
      dialog,
      {{USER_TIMER_MINIMUM, [&](HWND window) {
          filedialogcommandtest::WaitForListing(dialog);
          BwClearWinHelpCalls();
          BwSetPopupMenuResponder([&](HMENU, POINT) -> UINT {
            HELPINFO info{sizeof(HELPINFO), HELPINFO_MENUITEM, 60224, nullptr, 0, {0, 0}};
            answers.push_back(SendMessageW(window, WM_HELP, 0, reinterpret_cast<LPARAM>(&info)));
            answers.push_back(SendMessageW(window, WM_COMMANDHELP, 0, 0));
            helpCalls = BwWinHelpCalls().size();
            return 0;
          });
          SendMessageW(window, WM_COMMAND, 60276, 0);
          filedialogcommandtest::Close(window);
        }}});
  EXPECT_EQ(answers, (std::vector<LRESULT>{TRUE, TRUE}));
  EXPECT_EQ(helpCalls, 0u);
}

}  // namespace filedialogwindow_test
