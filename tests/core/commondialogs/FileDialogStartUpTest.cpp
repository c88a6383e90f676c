// The file dialog's start-up: the plain layout's browser judges the start
// path, an open or new-file dialog selects the proposed file in the list,
// a folder selection of the outside-view layout starts with its folder
// tree, and a resizable dialog's frame and the room below its Help button
// for the size grip.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FileCommonDialog.h"
#include "FileDialogCommandSteps.h"
#include "FileDialogLayout.h"
#include "FileDialogRun.h"
#include "FileSelectDialog.h"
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

// An address the browser refuses counts as no folder in the address mode
// too: the start goes on to its fall-back instead of offering the same
// address again and again.
TEST_F(FileDialogStartUp, ARefusedAddressFallsBackLikeARefusedPath) {
  TempFolder folder;
  BwVdaCatalogReset();
  BwVdaCatalogFail(6);
  CBxFileCommonDialog dialog;
  dialog.flags |= FileDialogFlags::PlainLayout | FileDialogFlags::NoSavedLayout |
                  FileDialogFlags::UrlMode;
  dialog.initialPath = "http://example.invalid/gone";
  FileDialogStart start;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       start = dialog.StartLocation();
                       Close(window);
                     }}});
  EXPECT_TRUE(start.pathMissing);
  EXPECT_NE(start.source, FileDialogStart::kInitialPath);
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
// tree shown, unless a stored record says the tree was hidden: without a
// record (no record id, a record id with nothing stored under it, or
// NoSavedLayout) the tree shows, the selection dialog's own default panes
// (status bar only) notwithstanding. The plain layout's folder selection
// and the other kinds do not.
TEST_F(FileDialogStartUp, AFolderSelectionOfTheOutsideViewLayoutStartsWithItsTree) {
  filedialogtest::OutsideViewStandIns standIns;
  constexpr uint16_t kRecordId = 2003;
  constexpr char kRecordPath[] = "\\Dravik\\11.0\\USER\\Dialog2\\";
  enum class Saved { kNoSavedLayout, kNoRecordId, kNothingStored, kTreeHidden, kTreeShown };
  struct Case {
    const char* name;
    bool selectDialog;  // else the common dialog
    uint16_t kind;
    uint32_t flags;
    Saved saved;
    bool shown;
  };
  const Case cases[] = {
      {"folder selection, no saved layout", false, 11, 0, Saved::kNoSavedLayout, true},
      {"folder selection, no record id", false, 11, 0, Saved::kNoRecordId, true},
      {"folder selection, nothing stored", false, 11, 0, Saved::kNothingStored, true},
      {"folder selection, the tree saved hidden", false, 11, 0, Saved::kTreeHidden, false},
      {"folder selection, the tree saved shown", false, 11, 0, Saved::kTreeShown, true},
      {"selection dialog, no record id", true, 11, 0, Saved::kNoRecordId, true},
      {"selection dialog, nothing stored", true, 11, 0, Saved::kNothingStored, true},
      {"selection dialog, the tree saved hidden", true, 11, 0, Saved::kTreeHidden, false},
      {"open", false, 1, 0, Saved::kNoSavedLayout, false},
      {"open, no record id", false, 1, 0, Saved::kNoRecordId, false},
      {"plain layout", false, 11, FileDialogFlags::PlainLayout, Saved::kNoSavedLayout, false},
      {"plain layout, no record id", false, 11, FileDialogFlags::PlainLayout, Saved::kNoRecordId,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RegDeleteTreeW(HKEY_CURRENT_USER, u"SOFTWARE\\Brindlewax");
    std::unique_ptr<CBxFileCommonDialog> made;
    if (c.selectDialog) {
      made = std::make_unique<CBxFileSelectDialog>();
    } else {
      made = std::make_unique<CBxFileCommonDialog>();
    }
    CBxFileCommonDialog& dialog = *made;
    dialog.kind = c.kind;
    dialog.flags |= c.flags;
    if (c.saved == Saved::kNoSavedLayout) dialog.flags |= FileDialogFlags::NoSavedLayout;
    if (c.saved == Saved::kTreeHidden || c.saved == Saved::kTreeShown) {
      core::FileDialogLayoutOptions options;
      options.recordId = kRecordId;
      options.recordPath = win::AnsiToWideLenient(kRecordPath);
      core::FileDialogSavedLayout layout;
      layout.Load(options);
      core::FileDialogClosingState closing;
      closing.current.folderTreeShown = c.saved == Saved::kTreeShown ? 1 : 0;
      closing.endedWithOk = true;
      layout.Save(options, closing);
    }
    if (c.saved != Saved::kNoSavedLayout && c.saved != Saved::kNoRecordId) {
      dialog.recordId = kRecordId;
      dialog.recordPath = kRecordPath;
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

// A plain dialog without a start path goes to a place the catalog knows
// by its code, and asks for it once and for no path: the caller's
// initialLocation (the history files), else defaultLocation (Myhome), else
// the desktop.
TEST_F(FileDialogStartUp, APlainDialogWithoutAPathStartsAtALocationCode) {
  struct Case {
    const char* name;
    uint16_t initialLocation;
    uint16_t defaultLocation;
    std::vector<int64_t> codes;
  };
  const Case cases[] = {
      {"initialLocation", 5120, 4864, {5120}},
      {"defaultLocation", 0, 4864, {4864}},
      {"the desktop", 0, 0, {1280}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BwVdaCatalogReset();
    CBxFileCommonDialog dialog;
    dialog.flags |= FileDialogFlags::PlainLayout | FileDialogFlags::NoSavedLayout;
    dialog.initialLocation = c.initialLocation;
    dialog.defaultLocation = c.defaultLocation;
    std::vector<int64_t> codes;
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                         codes = filedialogcommandtest::NavigateCodes();
                         Close(window);
                       }}});
    EXPECT_EQ(codes, c.codes);
  }
}

// A save dialog names one file: MultiSelect, set by the caller, is gone
// from the option block after the start and Ctrl+A in its list selects
// nothing; an open dialog keeps the flag and Ctrl+A selects every row (the
// sub-folder and the three documents).
TEST_F(FileDialogStartUp, ASaveDialogDropsMultiSelect) {
  struct Case {
    const char* name;
    uint16_t kind;
    bool multiSelect;
    int selected;
  };
  const Case cases[] = {
      {"open", 1, true, 4},
      {"save", 2, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BwVdaCatalogReset();
    TempFolder folder;
    CBxFileCommonDialog dialog;
    filedialogcommandtest::PreparePlainDialog(dialog, folder, c.kind, FileDialogFlags::MultiSelect);
    int selected = -1;
    RunModal(dialog, {{USER_TIMER_MINIMUM,
                       [&](HWND window) {
                         WaitForListing(dialog);
                         SetFocus(GetDlgItem(window, CBxFileBaseDialog::kFileListId));
                         filedialogcommandtest::CtrlKey('A');
                       }},
                      {USER_TIMER_MINIMUM, [&](HWND window) {
                         selected = static_cast<int>(SendDlgItemMessageW(
                             window, CBxFileBaseDialog::kFileListId, LVM_GETSELECTEDCOUNT, 0, 0));
                         Close(window);
                       }}});
    EXPECT_EQ((dialog.flags & FileDialogFlags::MultiSelect) != 0, c.multiSelect);
    EXPECT_EQ(selected, c.selected);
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
