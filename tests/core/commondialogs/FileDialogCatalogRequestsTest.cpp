// The file dialog's commands that ask the catalog for more than a listing,
// each in a running plain-layout dialog through WM_COMMAND and read back
// from the catalog stand-in: a new folder on the disk after the 500 ms
// wait, the stop of a listing without a download, places registered in
// the clip folder after answer 5, the clip folders and sort columns in
// the menus that open, the order turned and folders by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FileCommonDialog.h"
#include "FileDialogCommandSteps.h"
#include "FileDialogDownload.h"
#include "FileDialogMenuSteps.h"
#include "FileDialogSearchRecord.h"
#include "FileOpenDialog.h"
#include "MessageDialogs.h"
#include "ViewerEvents.h"
#include "bwvda/VdaFolderHistory.h"
#include "win/Menu.h"
#include "win/Paths.h"
#include "win/PointerHandles.h"
#include "win/Timer.h"

namespace filedialogcatalogrequests_test {

using filedialogcommandtest::Close;
using filedialogcommandtest::Control;
using filedialogmenutest::Commands;
using filedialogmenutest::Marks;
using filedialogmenutest::Text;
using filedialogtest::RunModal;
using filedialogtest::TempFolder;

class FileDialogCatalogRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    filedialogtest::GuardFileDialogState(guard_);
    guard_.Reset([] { BwUseManualClock(false); }).Reset(BwVdaResetFolderHistory);
  }

  // Every message box is answered with the button whose result is answer
  // (closed without one when none has it); the first lines of the boxes
  // and notices are recorded.
  void AnswerBoxes(int answer) {
    BwSetDialogResponder([this, answer](CDialog& dialog) -> INT_PTR {
      if (auto* message = dynamic_cast<core::messages::CMessageDialogBase*>(&dialog)) {
        asked_.push_back(message->Info().lines[0]);
      }
      if (auto* box = dynamic_cast<core::messages::CMessageBoxDialog*>(&dialog)) {
        for (int i = 0; i < box->Info().buttonCount; ++i) {
          if (box->Info().buttons[i].result == answer) {
            box->ClickButton(core::messages::kFirstButtonControl + i);
            break;
          }
        }
      }
      return IDOK;
    });
  }

  static std::filesystem::path HostPath(const TempFolder& folder) {
    return *win::LinuxPathFromWindows(folder.Wide());
  }

  // Opens the popup of the menu bar as the dialog sees it open.
  static void Open(HWND window, HMENU popup) {
    SendMessageW(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
  }

  testsupport::ProcessStateGuard guard_;
  std::vector<std::string> asked_;
};

// 60191 gives the file list the focus, waits 500 ms and has the catalog
// make the new folder, which is then on the disk and in the list.
TEST_F(FileDialogCatalogRequests, NewFolderWaitsHalfASecondAndMakesTheFolder) {
  TempFolder folder;
  CBxFileCommonDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
  DWORD waited = 0;
  bool listFocused = false;
  std::vector<std::u16string> names;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       filedialogcommandtest::WaitForListing(dialog);
                       SetFocus(Control(window, IDCANCEL));
                       BwUseManualClock(true);
                       const DWORD before = GetTickCount();
                       SendMessageW(window, WM_COMMAND, MAKEWPARAM(60191, 0), 0);
                       waited = GetTickCount() - before;
                       BwUseManualClock(false);
                       listFocused = GetFocus() == Control(window, CBxFileBaseDialog::kFileListId);
                       filedialogcommandtest::WaitForListing(dialog);
                       for (int row = 0; row < dialog.Browser()->ItemCount(); ++row) {
                         const VdaCatalogItem* item = dialog.Browser()->Item(row);
                         names.push_back(item && item->columns[1] ? item->columns[1] : u"");
                       }
                       Close(window);
                     }}});
  EXPECT_EQ(waited, 500u);
  EXPECT_TRUE(listFocused);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"資料", u"新しいフォルダ", u"memo.txt",
                                                u"plan.bdd", u"会議.bdd"}));
  EXPECT_TRUE(std::filesystem::is_directory(HostPath(folder) / "新しいフォルダ"));
}

// Without the catalog's permission (state bit 0x400) no folder is made.
TEST_F(FileDialogCatalogRequests, NewFolderIsRefusedWhileTheCatalogForbidsIt) {
  TempFolder folder;
  CBxFileCommonDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       filedialogcommandtest::WaitForListing(dialog);
                       filedialogcommandtest::ReportEngineState(dialog, 0x400);
                       BwUseManualClock(true);
                       SendMessageW(window, WM_COMMAND, MAKEWPARAM(60191, 0), 0);
                       BwUseManualClock(false);
                       Close(window);
                     }}});
  EXPECT_FALSE(std::filesystem::exists(HostPath(folder) / "新しいフォルダ"));
}

// 60198 without a download stops the catalog's work: the catalog reports
// itself idle and the dialog's engine busy bit goes off.
TEST_F(FileDialogCatalogRequests, StopWithoutADownloadStopsTheCatalogsWork) {
  TempFolder folder;
  CBxFileCommonDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
  uint32_t busyBefore = 0, busyAfter = 0;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       filedialogcommandtest::WaitForListing(dialog);
                       // The catalog starts a search.
                       ASSERT_TRUE(BwVdaCatalogReport(
                           dialog.Browser()->Source(), [](ICatalogSink* sink, ICatalogEventSink*) {
                             VdaCatalogStatus fields{1, 1, 0, nullptr, 0};
                             VdaObject status = nullptr;
                             VdaCreateCatalogStatus(&fields, &status);
                             sink->OnStatus(0, status);
                             VdaFreeObject(status);
                           }));
                       filedialogtest::Pump();
                       busyBefore = dialog.BusyBits() & CBxFileBaseDialog::kBusyEngine;
                       SendMessageW(window, WM_COMMAND, MAKEWPARAM(60198, 0), 0);
                       filedialogcommandtest::WaitForListing(dialog);
                       busyAfter = dialog.BusyBits() & CBxFileBaseDialog::kBusyEngine;
                       Close(window);
                     }}});
  EXPECT_NE(busyBefore, 0u);
  EXPECT_EQ(busyAfter, 0u);
  const std::vector<int64_t> commands = filedialogcommandtest::CatalogCommands();
  EXPECT_EQ(std::count(commands.begin(), commands.end(), kCatalogCommandStop), 1);
}

// The sort popup lists the catalog's columns before 60234, the current one
// radio-marked; 60234 stays grey until there is a current column, then
// names the order it turns to; 60234 turns the catalog's order and 60239
// switches folders by name, whose check mark follows the catalog.
TEST_F(FileDialogCatalogRequests, TheSortMenuFollowsTheCatalogsColumnsAndOrder) {
  TempFolder folder;
  CBxFileCommonDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
  struct Seen {
    std::vector<UINT> commands;
    std::vector<std::u16string> texts;
    UINT nameMarks, reverseMarks, byNameMarks;
  };
  std::vector<Seen> seen;
  std::vector<int64_t> viewFlagsSet;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       filedialogcommandtest::WaitForListing(dialog);
                       HMENU bar = filedialogmenutest::LoadCoreMenu(31750);
                       ASSERT_NE(bar, nullptr);
                       HMENU sort = GetSubMenu(bar, 2);
                       auto look = [&] {
                         Open(window, sort);
                         seen.push_back({Commands(sort),
                                         {Text(sort, 60225), Text(sort, 60226), Text(sort, 60234)},
                                         Marks(sort, 60225),
                                         Marks(sort, 60234),
                                         Marks(sort, 60239)});
                       };
                       look();
                       SendMessageW(window, WM_COMMAND, MAKEWPARAM(60225, 0), 0);
                       look();
                       SendMessageW(window, WM_COMMAND, MAKEWPARAM(60234, 0), 0);
                       SendMessageW(window, WM_COMMAND, MAKEWPARAM(60239, 0), 0);
                       look();
                       SendMessageW(window, WM_COMMAND, MAKEWPARAM(60239, 0), 0);
                       look();
                       for (const BwCatalogCall& call : BwVdaCatalogCalls()) {
                         if (call.slot == 22) viewFlagsSet.push_back(call.args.at(1));
                       }
                       DestroyMenu(bar);
                       Close(window);
                     }}});
  ASSERT_EQ(seen.size(), 4u);
  const std::vector<UINT> items{60225, 60226, 60234, 0, 60239};
  for (const Seen& s : seen) {
    EXPECT_EQ(s.commands, items);
    EXPECT_EQ(s.texts[0], u"名前");
    EXPECT_EQ(s.texts[1], u"サイズ");
  }
  // No current column yet: nothing to turn.
  EXPECT_EQ(seen[0].reverseMarks, static_cast<UINT>(MF_GRAYED));
  EXPECT_EQ(seen[0].nameMarks, 0u);
  // Sorted by name: radio mark, and the order turns to descending.
  EXPECT_EQ(seen[1].nameMarks, static_cast<UINT>(MF_CHECKED | MFT_RADIOCHECK));
  EXPECT_EQ(seen[1].reverseMarks, 0u);
  EXPECT_EQ(seen[1].texts[2], u"降順にする(&S)");
  // Turned: it turns back to ascending.
  EXPECT_EQ(seen[2].texts[2], u"昇順にする(&S)");
  EXPECT_EQ(seen[1].byNameMarks & MF_CHECKED, 0u);
  EXPECT_EQ(seen[2].byNameMarks & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  EXPECT_EQ(seen[3].byNameMarks & MF_CHECKED, 0u);
  EXPECT_EQ(viewFlagsSet,
            (std::vector<int64_t>{kCatalogViewFoldersByName, kCatalogViewFoldersAsSorted}));
}

// 60213 and 60214 ask first; only answer 5 registers: the current folder,
// or the selected document, which the clip-folder menu then lists before
// 60224 ("&1 ..." newest first) and whose entry 60215 goes to.
TEST_F(FileDialogCatalogRequests, RegisteredPlacesFillTheClipFolderMenuAndLeadThere) {
  TempFolder folder;
  CBxFileCommonDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
  std::vector<BwCatalogClipFolder> afterCancel, afterYes;
  std::vector<UINT> commands;
  std::vector<std::u16string> texts;
  std::u16string wentTo;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       filedialogcommandtest::WaitForListing(dialog);
                       AnswerBoxes(2);
                       SendMessageW(window, WM_COMMAND, MAKEWPARAM(60213, 0), 0);
                       afterCancel = BwVdaCatalogClipFolders();
                       AnswerBoxes(5);
                       SendMessageW(window, WM_COMMAND, MAKEWPARAM(60213, 0), 0);
                       filedialogcommandtest::SelectRows(window, {2});
                       SendMessageW(window, WM_COMMAND, MAKEWPARAM(60214, 0), 0);
                       afterYes = BwVdaCatalogClipFolders();
                       HMENU bar = filedialogmenutest::LoadCoreMenu(31750);
                       ASSERT_NE(bar, nullptr);
                       HMENU clip = GetSubMenu(bar, 4);
                       Open(window, clip);
                       Open(window, clip);  // a second opening replaces the items
                       commands = Commands(clip);
                       texts = {Text(clip, 60215), Text(clip, 60216)};
                       DestroyMenu(bar);
                       const size_t before = BwVdaCatalogCalls().size();
                       SendMessageW(window, WM_COMMAND, MAKEWPARAM(60216, 0), 0);
                       const std::vector<BwCatalogCall> calls = BwVdaCatalogCalls();
                       for (size_t at = before; at < calls.size(); ++at) {
                         if (calls[at].slot == 6) wentTo = calls[at].text;
                       }
                       Close(window);
                     }}});
  EXPECT_TRUE(afterCancel.empty());
  const std::u16string here = folder.Wide();
  const std::vector<BwCatalogClipFolder> expected{{u"", here + u"\\plan.bdd"}, {u"", here}};
  EXPECT_EQ(afterYes, expected);
  EXPECT_EQ(commands, (std::vector<UINT>{60215, 60216, 0, 60224, 60213}));
  EXPECT_EQ(texts[0], u"&1 " + here + u"\\plan.bdd");
  EXPECT_EQ(texts[1], u"&2 " + here);
  EXPECT_EQ(wentTo, here);
}

// Nothing selected: 60214 asks 0x0401041D, and answer 5 registers the
// current folder.
TEST_F(FileDialogCatalogRequests, RegisteringWithNothingSelectedRegistersTheFolder) {
  TempFolder folder;
  CBxFileCommonDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       filedialogcommandtest::WaitForListing(dialog);
                       filedialogcommandtest::SelectRows(window, {});
                       AnswerBoxes(5);
                       SendMessageW(window, WM_COMMAND, MAKEWPARAM(60214, 0), 0);
                       Close(window);
                     }}});
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(asked_[0], filedialogcommandtest::MessageOf(0x0401041D).line);
  EXPECT_EQ(BwVdaCatalogClipFolders(), (std::vector<BwCatalogClipFolder>{{u"", folder.Wide()}}));
}

// 60293 with a folder history asks 0x04010625; answer 5 clears the
// history, forgets its handle (the item then greys) and lists the folder
// again; Cancel keeps it.
TEST_F(FileDialogCatalogRequests, DeletingTheFolderHistoryClearsItAfterAnswer5) {
  TempFolder folder;
  CBxFileCommonDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, FileDialogFlags::FolderHistory);
  std::vector<std::u16string> kept, left;
  UINT greyBefore = 0, greyAfter = 0;
  bool listedAgain = false;
  int handlesDuring = 0;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       filedialogcommandtest::WaitForListing(dialog);
                       handlesDuring = BwVdaFolderHistoryHandles();
                       HMENU menu = CreatePopupMenu();
                       AppendMenuW(menu, MF_STRING, 60293, u"history");
                       Open(window, menu);
                       greyBefore = Marks(menu, 60293) & MF_GRAYED;
                       VdaFolderHistory history = 0;
                       VdaOpenFolderHistory(&history);
                       AnswerBoxes(2);
                       SendMessageW(window, WM_COMMAND, MAKEWPARAM(60293, 0), 0);
                       VdaReadFolderHistory(history, &kept);
                       AnswerBoxes(5);
                       const size_t before = BwVdaCatalogCalls().size();
                       SendMessageW(window, WM_COMMAND, MAKEWPARAM(60293, 0), 0);
                       VdaReadFolderHistory(history, &left);
                       const std::vector<BwCatalogCall> calls = BwVdaCatalogCalls();
                       for (size_t at = before; at < calls.size(); ++at) {
                         if (calls[at].slot == 6 && calls[at].text == folder.Wide())
                           listedAgain = true;
                       }
                       VdaCloseFolderHistory(history);
                       Open(window, menu);
                       greyAfter = Marks(menu, 60293) & MF_GRAYED;
                       DestroyMenu(menu);
                       Close(window);
                     }}});
  EXPECT_EQ(handlesDuring, 1);
  EXPECT_EQ(greyBefore, 0u);
  EXPECT_EQ(asked_.size(), 2u);
  EXPECT_EQ(asked_.at(0), filedialogcommandtest::MessageOf(0x04010625).line);
  // The start folder was noted when the dialog went there.
  EXPECT_EQ(kept, std::vector<std::u16string>{folder.Wide()});
  EXPECT_TRUE(left.empty());
  EXPECT_TRUE(listedAgain);
  EXPECT_EQ(greyAfter, static_cast<UINT>(MF_GRAYED));
  EXPECT_EQ(BwVdaFolderHistoryHandles(), 0);
}

// 60294 goes to the floppy drive the library reports, and without one
// shows 0x04010635 and goes nowhere.
class FileDialogFloppyCommand : public FileDialogCatalogRequests,
                                public ::testing::WithParamInterface<bool> {};

TEST_P(FileDialogFloppyCommand, GoesToTheReportedDriveOrSaysThereIsNone) {
  const std::u16string floppy = GetParam() ? u"A:\\" : u"";
  BwVdaSetFloppyDrive(floppy);
  TempFolder folder;
  CBxFileCommonDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
  std::vector<std::u16string> paths;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       filedialogcommandtest::WaitForListing(dialog);
                       AnswerBoxes(5);
                       const size_t before = BwVdaCatalogCalls().size();
                       SendMessageW(window, WM_COMMAND, MAKEWPARAM(60294, 0), 0);
                       const std::vector<BwCatalogCall> calls = BwVdaCatalogCalls();
                       for (size_t at = before; at < calls.size(); ++at) {
                         if (calls[at].slot == 6) paths.push_back(calls[at].text);
                       }
                       Close(window);
                     }}});
  if (floppy.empty()) {
    EXPECT_TRUE(paths.empty());
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0], filedialogcommandtest::MessageOf(0x04010635).line);
  } else {
    EXPECT_EQ(paths, std::vector<std::u16string>{floppy});
    EXPECT_TRUE(asked_.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutAFloppy, FileDialogFloppyCommand, ::testing::Bool());

// The find utility's found-files block (2003: root, u32 count, the
// paths, each NUL-ended) replaces the file list's rows with its paths; a
// block whose count runs past its bytes changes nothing.
TEST_F(FileDialogCatalogRequests, TheFindUtilitysResultIsListedInTheFileList) {
  auto block = [](uint32_t count, const std::vector<std::string>& paths) {
    std::vector<uint8_t> bytes{'C', ':', '\\', 'D', 0};
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(count >> (8 * i)));
    for (const std::string& path : paths) {
      bytes.insert(bytes.end(), path.begin(), path.end());
      bytes.push_back(0);
    }
    return bytes;
  };
  auto send = [](HWND window, std::vector<uint8_t> bytes) {
    COPYDATASTRUCT data{};
    data.dwData = 2003;
    data.cbData = static_cast<DWORD>(bytes.size());
    data.lpData = bytes.data();
    SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
  };
  TempFolder folder;
  CBxFileCommonDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, FileDialogFlags::FindToolCommand);
  std::vector<int> rows;
  std::vector<std::u16string> names;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       filedialogcommandtest::WaitForListing(dialog);
                       HWND list = Control(window, CBxFileBaseDialog::kFileListId);
                       auto count = [list] {
                         return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
                       };
                       rows.push_back(count());
                       send(window, block(3, {"C:\\D\\a.drv", "C:\\D\\b.drv"}));
                       filedialogcommandtest::WaitForListing(dialog);
                       rows.push_back(count());
                       send(window, block(2, {"C:\\D\\a.drv", "C:\\D\\sub\\b.drv"}));
                       filedialogcommandtest::WaitForListing(dialog);
                       rows.push_back(count());
                       for (int row = 0; row < count(); ++row) {
                         const VdaCatalogItem* item = dialog.Browser()->Item(row);
                         names.push_back(item && item->columns[1] ? item->columns[1] : u"");
                       }
                       Close(window);
                     }}});
  EXPECT_EQ(rows, (std::vector<int>{4, 4, 2}));
  EXPECT_EQ(names, (std::vector<std::u16string>{u"a.drv", u"b.drv"}));
}

// Opening items while the viewer pane downloads (the open command on the
// selection, or a double click on a row) stops the download and holds the
// opening: the catalog is asked nothing until a download's end arrives,
// and then once. The watch timer only clears the stop: the opening still
// waits for an end. A later end opens nothing more.
TEST_F(FileDialogCatalogRequests, AnOpeningWaitsForTheDownloadItStopped) {
  using core::filedialog::CFileDialogDownload;
  struct Case {
    const char* name;
    bool doubleClick;
    bool watchTimer;
  };
  const Case cases[] = {
      {"the open command, then the download's end", false, false},
      {"a double click, then the download's end", true, false},
      {"the open command, then the watch timer", false, true},
  };
  auto openings = [] {
    const std::vector<BwCatalogCall> calls = BwVdaCatalogCalls();
    return std::count_if(calls.begin(), calls.end(), [](const BwCatalogCall& call) {
      return call.slot == 17 || call.slot == 18;
    });
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BwVdaCatalogReset();
    TempFolder folder;
    CBxFileCommonDialog dialog;
    filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
    bool stopping = false;
    long during = -1, after = -1, later = -1;
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                         filedialogcommandtest::WaitForListing(dialog);
                         filedialogcommandtest::SelectRows(window, {2});
                         filedialogtest::FireLoading(dialog, CFileDialogDownload::kPaneViewerId,
                                                     core::filedialog::kDownloadStart, 0);
                         if (c.doubleClick) {
                           HWND list = Control(window, CBxFileBaseDialog::kFileListId);
                           RECT r{LVIR_BOUNDS, 0, 0, 0};
                           SendMessageW(list, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
                           const LPARAM at =
                               MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
                           SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
                           SendMessageW(list, WM_LBUTTONUP, 0, at);
                           SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
                           SendMessageW(list, WM_LBUTTONUP, 0, at);
                         } else {
                           SendMessageW(window, WM_COMMAND, MAKEWPARAM(60189, 0), 0);
                         }
                         stopping = dialog.Download().Stopping();
                         during = openings();
                         if (c.watchTimer) {
                           SendMessageW(window, WM_TIMER, CFileDialogDownload::kWatchTimer, 0);
                         } else {
                           filedialogtest::FireLoading(dialog, CFileDialogDownload::kPaneViewerId,
                                                       core::filedialog::kDownloadEnd, 0);
                         }
                         after = openings();
                         filedialogtest::FireLoading(dialog, CFileDialogDownload::kPaneViewerId,
                                                     core::filedialog::kDownloadStart, 0);
                         filedialogtest::FireLoading(dialog, CFileDialogDownload::kPaneViewerId,
                                                     core::filedialog::kDownloadEnd, 0);
                         later = openings();
                         Close(window);
                       }}});
    EXPECT_TRUE(stopping) << "the download was stopped for the opening";
    EXPECT_EQ(during, 0);
    EXPECT_EQ(after, c.watchTimer ? 0 : 1);
    EXPECT_EQ(later, 1);
  }
}

// The open command opens only the selection of the focused file list, and
// with the dialog's search condition record (the kind pattern, the
// template's date fields and search text), as every request of the catalog
// but OK's.
TEST_F(FileDialogCatalogRequests, TheOpenCommandOpensTheFocusedListsSelectionWithARecord) {
  for (bool listFocused : {true, false}) {
    SCOPED_TRACE(listFocused ? "the list focused" : "the name field focused");
    BwVdaCatalogReset();
    TempFolder folder;
    CBxFileCommonDialog dialog;
    filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
    dialog.filterPattern = "*.bdd";
    std::vector<BwCatalogCall> openings;
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                         filedialogcommandtest::WaitForListing(dialog);
                         filedialogcommandtest::SelectRows(window, {2});
                         if (!listFocused)
                           SetFocus(Control(window, CBxFileBaseDialog::kNameFieldId));
                         SendMessageW(window, WM_COMMAND, MAKEWPARAM(60189, 0), 0);
                         for (const BwCatalogCall& call : BwVdaCatalogCalls()) {
                           if (call.slot == 18) openings.push_back(call);
                         }
                         Close(window);
                       }}});
    if (!listFocused) {
      EXPECT_TRUE(openings.empty());
      continue;
    }
    ASSERT_EQ(openings.size(), 1u);
    EXPECT_EQ(openings[0].args, (std::vector<int64_t>{0, 1, 0x70, 0, 0}));
    EXPECT_EQ(openings[0].text, u"*.bdd");
    EXPECT_EQ(openings[0].objects.size(), 1u);
  }
}

// OK asks the catalog whether or not anything is selected: with nothing
// selected the request goes without items, a search by the record; with a
// document selected it goes with that item.
TEST_F(FileDialogCatalogRequests, OkWithNothingSelectedSearchesByTheRecord) {
  struct Case {
    const char* name;
    std::vector<int> rows;
    size_t items;
  };
  const Case cases[] = {{"nothing selected", {}, 0}, {"a document selected", {2}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BwVdaCatalogReset();
    TempFolder folder;
    CBxFileOpenDialog dialog;
    filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
    dialog.filterPattern = "*.bdd";
    std::vector<BwCatalogCall> openings;
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                         filedialogcommandtest::WaitForListing(dialog);
                         filedialogcommandtest::SelectRows(window, c.rows);
                         SetFocus(Control(window, CBxFileBaseDialog::kFileListId));
                         SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                         for (const BwCatalogCall& call : BwVdaCatalogCalls()) {
                           if (call.slot == 18) openings.push_back(call);
                         }
                         Close(window);
                       }}});
    ASSERT_EQ(openings.size(), 1u);
    // The name takes part for OK (0x1) with the kind pattern, the date
    // fields and the search text.
    EXPECT_EQ(openings[0].args, (std::vector<int64_t>{0, 1, 0x71, 0, 0}));
    EXPECT_EQ(openings[0].objects.size(), c.items);
  }
}

// Before each listing the catalog asks for the search condition record
// (-9988): the dialog hands one whose kind patterns filter the listing
// (flag 0x10), keeps its parts while the catalog borrows it and frees
// them once (the address sanitizer sees no double free); opening the
// selection by its command takes one as well.
TEST_F(FileDialogCatalogRequests, TheCatalogListsWithTheDialogsSearchConditionRecord) {
  TempFolder folder;
  CBxFileCommonDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
  dialog.filterPattern = "*.bdd";
  std::vector<int> rows;
  std::vector<std::vector<int64_t>> openings;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       filedialogcommandtest::WaitForListing(dialog);
                       HWND list = Control(window, CBxFileBaseDialog::kFileListId);
                       rows.push_back(static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)));
                       SendMessageW(window, WM_COMMAND, MAKEWPARAM(60208, 0), 0);
                       filedialogcommandtest::WaitForListing(dialog);
                       rows.push_back(static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)));
                       filedialogcommandtest::SelectRows(window, {2});
                       SendMessageW(window, WM_COMMAND, MAKEWPARAM(60189, 0), 0);
                       for (const BwCatalogCall& call : BwVdaCatalogCalls()) {
                         if (call.slot == 18) openings.push_back(call.args);
                       }
                       Close(window);
                     }}});
  std::vector<std::vector<int64_t>> filters;
  std::vector<std::u16string> texts;
  for (const BwCatalogCall& call : BwVdaCatalogCalls()) {
    if (call.slot != 8) continue;
    filters.push_back(call.args);
    texts.push_back(call.text);
  }
  ASSERT_GE(filters.size(), 2u);
  for (size_t i = 0; i < filters.size(); ++i) {
    // The kind patterns (0x10); the template's date fields (0x20, no range
    // while the search rows are hidden) and search text (0x40).
    EXPECT_EQ(filters[i], (std::vector<int64_t>{0, 1, 0x70, 0, 0}));
    EXPECT_EQ(texts[i], u"*.bdd");
  }
  // The sub-folder and the two documents.
  EXPECT_EQ(rows, (std::vector<int>{3, 3}));
  EXPECT_EQ(openings, (std::vector<std::vector<int64_t>>{{0, 1, 0x70, 0, 0}}));
}

// OK of an open dialog with an empty name field hands the catalog its
// search condition record with the opening of the selection (the name
// takes part for OK, the kind pattern, the hidden date fields and search
// text), then empties the dialog's file name, clears the search state
// word the typed name set and gives the file list the focus.
TEST_F(FileDialogCatalogRequests, OkOpensTheSelectionWithItsSearchConditionRecord) {
  TempFolder folder;
  CBxFileOpenDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
  dialog.filterPattern = "*.bdd";
  dialog.fileName = "start.bdd";
  std::vector<std::vector<int64_t>> openings;
  std::vector<std::u16string> texts;
  uint32_t typedState = 0;
  uint32_t stateAfter = 1;
  std::string nameAfter = "unread";
  bool listFocused = false;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       filedialogcommandtest::WaitForListing(dialog);
                       HWND name = Control(window, CBxFileBaseDialog::kNameFieldId);
                       SetWindowTextW(name, u"");
                       SendMessageW(window, WM_COMMAND,
                                    MAKEWPARAM(CBxFileBaseDialog::kNameFieldId, CBN_EDITCHANGE),
                                    reinterpret_cast<LPARAM>(name));
                       typedState = dialog.Commands().SearchState();
                       filedialogcommandtest::SelectRows(window, {2});
                       SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                       stateAfter = dialog.Commands().SearchState();
                       nameAfter = dialog.fileName;
                       listFocused = GetFocus() == Control(window, CBxFileBaseDialog::kFileListId);
                       for (const BwCatalogCall& call : BwVdaCatalogCalls()) {
                         if (call.slot != 18) continue;
                         openings.push_back(call.args);
                         texts.push_back(call.text);
                       }
                       Close(window);
                     }}});
  EXPECT_NE(typedState, 0u);
  EXPECT_EQ(openings, (std::vector<std::vector<int64_t>>{{0, 1, 0x71, 0, 0}}));
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"*.bdd"}));
  EXPECT_EQ(stateAfter, 0u);
  EXPECT_EQ(nameAfter, "");
  EXPECT_TRUE(listFocused);
}

// The record handed to the catalog stays whole after the catalog gave its
// reference back: its object and the text its name handle names live on
// until the record itself goes.
TEST(FileDialogSearchRecordHandOver, TheCatalogsReleaseLeavesTheRecordWhole) {
  core::filedialog::SearchConditions conditions;
  conditions.name = u"p*";
  conditions.kindPatterns = {u"*.bdd"};
  core::filedialog::SearchConditionRecord record(conditions);
  ASSERT_NE(record.Get(), nullptr);
  VdaObject handed = core::filedialog::HandSearchRecord(record);
  ASSERT_EQ(handed, record.Get());
  EXPECT_GE(VdaFreeObject(handed), 0);  // what the catalog does when done
  uint32_t tag = 0;
  EXPECT_GE(VdaGetObjectTag(record.Get(), &tag), 0);
  EXPECT_EQ(tag, VdaTag("VRS"));
  uint32_t nameHandle = 0;
  std::memcpy(&nameHandle, static_cast<const uint8_t*>(record.Get()) + 4, sizeof nameHandle);
  VdaObject name = BwPointerFromHandle(nameHandle);
  ASSERT_NE(name, nullptr);
  EXPECT_GE(VdaGetObjectTag(name, &tag), 0);
}

}  // namespace filedialogcatalogrequests_test
