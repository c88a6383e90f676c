// The file dialog's start-up: the plain layout's browser judges the start
// path, an open or new-file dialog selects the proposed file in the list,
// a folder selection of the outside-view layout starts with its folder
// tree, and a resizable dialog's frame and the room below its Help button
// for the size grip.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FileCommonDialog.h"
#include "FileDialogCommandSteps.h"
#include "FileDialogLayout.h"
#include "FileDialogRun.h"
#include "OutsideViewStandIns.h"
#include "win/SystemInfo.h"
#include "win/Version.h"

namespace filedialogstartup_test {

using filedialogcommandtest::WaitForListing;
using filedialogtest::ClientRectOf;
using filedialogtest::RunModal;
using filedialogtest::TempFolder;

class FileDialogStartUp : public ::testing::Test {
 protected:
  void SetUp() override { filedialogtest::GuardFileDialogState(guard_); }

  static void Close(HWND window) {
    if (window) PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  }
  // The folders and paths the browser was sent to, in order.
  static std::vector<std::u16string> Navigated() {
    std::vector<std::u16string> paths;
    for (const BwCatalogCall& call : BwVdaCatalogCalls()) {
      if (call.slot == 6 && !call.text.empty()) paths.push_back(call.text);
    }
    return paths;
  }

  testsupport::ProcessStateGuard guard_;
};

// With the plain layout the start path goes to the browser without a look
// at the disk (the browser knows places that are no folder there); only a
// path the browser refuses counts as no folder: the start falls back to
// initialFolder (refused the same way here), then the desktop, and
// WarnMissingFolder's message follows 500 ms later.
TEST_F(FileDialogStartUp, ThePlainLayoutsBrowserJudgesTheStartPath) {
  TempFolder folder;
  const std::string missing = folder.Windows() + "\\gone";
  const std::u16string missingWide = folder.Wide() + u"\\gone";
  struct Case {
    const char* name;
    bool browserRefuses;
    FileDialogStart::Source source;
    std::vector<std::u16string> navigated;
    std::u16string message;
  };
  const Case cases[] = {
      {"taken untested", false, FileDialogStart::kInitialPath, {missingWide}, u""},
      {"refused",
       true,
       FileDialogStart::kDesktop,
       {missingWide, folder.Wide()},
       u"フォルダが見つかりません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BwVdaCatalogReset();
    if (c.browserRefuses) BwVdaCatalogFail(6);
    CBxFileCommonDialog dialog;
    dialog.flags |= FileDialogFlags::PlainLayout | FileDialogFlags::NoSavedLayout |
                    FileDialogFlags::WarnMissingFolder;
    dialog.initialPath = missing;
    dialog.initialFolder = folder.Windows();
    FileDialogStart start;
    std::vector<std::u16string> navigated;
    std::u16string message = u"unread";
    RunModal(dialog, {{USER_TIMER_MINIMUM,
                       [&](HWND) {
                         start = dialog.StartLocation();
                         navigated = Navigated();
                       }},
                      {600,
                       [&](HWND window) {
                         message = filedialogtest::MessageShown();
                         if (!message.empty()) filedialogtest::Key(VK_RETURN);
                         Close(window);
                       }},
                      {USER_TIMER_MINIMUM, Close}});
    EXPECT_EQ(start.source, c.source);
    EXPECT_EQ(start.pathMissing, c.browserRefuses);
    EXPECT_EQ(navigated, c.navigated);
    EXPECT_EQ(message, c.message);
  }
}

// An open (1) or new-file (3) dialog selects the proposed file in the list
// when initialPath holds it as a file; the other kinds, a name that is a
// folder and a name not there select nothing.
TEST_F(FileDialogStartUp, AnOpenOrNewFileDialogSelectsTheProposedFile) {
  TempFolder folder;
  struct Case {
    const char* name;
    uint16_t kind;
    std::string fileName;
    std::string selected;  // empty: nothing selected
  };
  const Case cases[] = {
      {"open", 1, "plan.bdd", "plan.bdd"},
      {"new file", 3, "memo.txt", "memo.txt"},
      {"open, the name in other letters", 1, "PLAN.BDD", "plan.bdd"},
      {"save", 2, "plan.bdd", ""},
      {"folder selection", 11, "plan.bdd", ""},
      {"open, a folder's name", 1, win::WideToAnsi(u"資料").value_or(""), ""},
      {"open, a file not there", 1, "gone.bdd", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BwVdaCatalogReset();
    ASSERT_TRUE(BwVdaCatalogLoadFolder(folder.Wide()));
    CBxFileCommonDialog dialog;
    dialog.kind = c.kind;
    dialog.flags |= FileDialogFlags::PlainLayout | FileDialogFlags::NoSavedLayout;
    dialog.initialPath = folder.Windows();
    dialog.fileName = c.fileName;
    int what = 0;
    std::string path = "unread";
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                         WaitForListing(dialog);
                         what = dialog.GetSelectedItemPath(path);
                         Close(window);
                       }}});
    if (c.selected.empty()) {
      EXPECT_EQ(what, -1);
      EXPECT_EQ(path, "");
    } else {
      EXPECT_EQ(what, 1);
      EXPECT_EQ(path, folder.Windows() + "\\" + c.selected);
    }
  }
}

// A folder selection of the outside-view layout starts with its folder
// tree shown, unless the saved layout says the tree was hidden; the plain
// layout's folder selection and the other kinds do not.
TEST_F(FileDialogStartUp, AFolderSelectionOfTheOutsideViewLayoutStartsWithItsTree) {
  filedialogtest::OutsideViewStandIns standIns;
  struct Case {
    const char* name;
    uint16_t kind;
    uint32_t flags;
    int savedTree;  // -1: no saved layout
    bool shown;
  };
  const Case cases[] = {
      {"folder selection", 11, 0, -1, true},
      {"folder selection, the tree saved hidden", 11, 0, 0, false},
      {"folder selection, the tree saved shown", 11, 0, 1, true},
      {"open", 1, 0, -1, false},
      {"plain layout", 11, FileDialogFlags::PlainLayout, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RegDeleteTreeW(HKEY_CURRENT_USER, u"SOFTWARE\\Brindlewax");
    CBxFileCommonDialog dialog;
    dialog.kind = c.kind;
    dialog.flags |= c.flags;
    if (c.savedTree == -1) {
      dialog.flags |= FileDialogFlags::NoSavedLayout;
    } else {
      core::FileDialogLayoutOptions options;
      options.recordId = 2003;
      options.recordPath = u"\\Dravik\\11.0\\USER\\Dialog2\\";
      core::FileDialogSavedLayout layout;
      layout.Load(options);
      core::FileDialogClosingState closing;
      closing.current.folderTreeShown = static_cast<int16_t>(c.savedTree);
      closing.endedWithOk = true;
      layout.Save(options, closing);
      dialog.recordId = 2003;
      dialog.recordPath = "\\Dravik\\11.0\\USER\\Dialog2\\";
    }
    const UINT treeId = (c.flags & FileDialogFlags::PlainLayout)
                            ? CBxFileBaseDialog::kFolderTreeId
                            : CBxFileBaseDialog::kDirectoryViewId;
    bool shown = !c.shown;
    bool visible = !c.shown;
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                         shown = dialog.FolderTreeShown();
                         CBxDlgItem* tree = dialog.FindItem(treeId);
                         visible = tree && tree->IsWindowVisible();
                         Close(window);
                       }}});
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(visible, c.shown);
  }
}

// A resizable dialog drops its modal frame where no desktop shell draws it
// beside a sizing frame; a fixed one keeps it.
TEST_F(FileDialogStartUp, WithoutADesktopShellAResizableDialogHasNoModalFrame) {
  guard_.Reset(BwResetWindowsVersion);
  struct Case {
    const char* name;
    bool resizable;
    bool desktopShell;
    bool modalFrame;
  };
  const Case cases[] = {
      {"resizable", true, true, true},
      {"resizable, no desktop shell", true, false, false},
      {"fixed size, no desktop shell", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.desktopShell)
      BwResetWindowsVersion();
    else
      BwSetWindowsVersion(3, 51, 1057, VER_PLATFORM_WIN32_NT);
    CBxFileCommonDialog dialog;
    dialog.flags |= FileDialogFlags::PlainLayout | FileDialogFlags::NoSavedLayout;
    if (!c.resizable) dialog.flags &= ~FileDialogFlags::CenterOnMainWindow;
    LONG style = 0;
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                         style = GetWindowLongW(window, GWL_STYLE);
                         Close(window);
                       }}});
    EXPECT_EQ((style & DS_MODALFRAME) != 0, c.modalFrame);
    EXPECT_EQ((style & WS_THICKFRAME) != 0, c.resizable);
  }
}

// Where the size grip stands, the room below the Help button is at least a
// horizontal scroll bar's height: the window grows at its bottom by what
// is missing, the Help button stays where it was, and the grip stands
// below it. A dialog without the grip keeps the template's room.
TEST_F(FileDialogStartUp, TheWindowGrowsToMakeRoomForTheSizeGripBelowTheHelpButton) {
  guard_.Reset(BwResetWindowsVersion);
  auto run = [](bool desktopShell, int scrollBarHeight, RECT* help, RECT* client, RECT* grip) {
    if (desktopShell)
      BwResetWindowsVersion();
    else
      BwSetWindowsVersion(3, 51, 1057, VER_PLATFORM_WIN32_NT);
    BwSetSystemMetric(SM_CYHSCROLL, scrollBarHeight);
    CBxFileCommonDialog dialog;
    dialog.flags |= FileDialogFlags::PlainLayout | FileDialogFlags::NoSavedLayout;
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                         *help =
                             filedialogtest::ItemRectOf(window, CBxFileCommonDialog::kHelpButtonId);
                         GetClientRect(window, client);
                         *grip = ClientRectOf(window, CBxFileCommonDialog::kSizeGripId);
                         PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                       }}});
  };
  constexpr int kTall = 40;
  constexpr int kShort = 2;
  RECT fixedHelp{}, fixedClient{}, noGrip{};
  run(false, kTall, &fixedHelp, &fixedClient, &noGrip);
  const int templateRoom = fixedClient.bottom - fixedHelp.bottom;
  ASSERT_GT(templateRoom, kShort);
  ASSERT_LT(templateRoom, kTall);
  EXPECT_TRUE(IsRectEmpty(&noGrip));
  struct Case {
    const char* name;
    int scrollBarHeight;
    int room;
  };
  const Case cases[] = {
      {"a grip taller than the room", kTall, kTall},
      {"a grip that fits", kShort, templateRoom},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RECT help{}, client{}, grip{};
    run(true, c.scrollBarHeight, &help, &client, &grip);
    EXPECT_TRUE(EqualRect(&help, &fixedHelp));
    EXPECT_EQ(client.bottom - help.bottom, c.room);
    EXPECT_EQ(grip.bottom, client.bottom);
    EXPECT_EQ(grip.right, client.right);
    EXPECT_GE(grip.top, help.bottom);
  }
}

}  // namespace filedialogstartup_test
