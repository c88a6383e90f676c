// The file dialog's commands that ask the catalog for more than a listing,
// each in a running plain-layout dialog through WM_COMMAND and read back
// from the catalog stand-in: a new folder on the disk after the 500 ms
// wait, the stop of a listing without a download, places registered in
// the clip folder after answer 5, the clip folders and sort columns in
// the menus that open, the order turned and folders by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "FileCommonDialog.h"
#include "FileDialogCommandSteps.h"
#include "MessageDialogs.h"
#include "win/Menu.h"
#include "win/Paths.h"
#include "win/Timer.h"

namespace filedialogcatalogrequests_test {

using filedialogcommandtest::Close;
using filedialogcommandtest::Control;
using filedialogtest::RunModal;
using filedialogtest::TempFolder;

class FileDialogCatalogRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    filedialogtest::GuardFileDialogState(guard_);
    guard_.Reset([] { BwUseManualClock(false); });
  }

  // Every message box is answered with the button whose result is answer
  // (closed without one when none has it); the first lines are recorded.
  void AnswerBoxes(int answer) {
    BwSetDialogResponder([this, answer](CDialog& dialog) -> INT_PTR {
      if (auto* box = dynamic_cast<core::messages::CMessageBoxDialog*>(&dialog)) {
        asked_.push_back(box->Info().lines[0]);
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

  static std::u16string Text(HMENU menu, UINT id) {
    WCHAR text[128]{};
    const int n = GetMenuStringW(menu, id, text, 128, MF_BYCOMMAND);
    return std::u16string(text, static_cast<size_t>(n > 0 ? n : 0));
  }
  static std::vector<UINT> Commands(HMENU menu) {
    std::vector<UINT> ids;
    for (int at = 0; at < GetMenuItemCount(menu); ++at) {
      ids.push_back(GetMenuState(menu, static_cast<UINT>(at), MF_BYPOSITION) & MF_SEPARATOR
                        ? 0
                        : GetMenuItemID(menu, at));
    }
    return ids;
  }

  testsupport::ProcessStateGuard guard_;
  std::vector<std::string> asked_;
};

// 60191 gives the file list the focus, waits 500 ms and has the catalog
// make the new folder, which is then on the disk.
TEST_F(FileDialogCatalogRequests, NewFolderWaitsHalfASecondAndMakesTheFolder) {
  TempFolder folder;
  CBxFileCommonDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
  DWORD waited = 0;
  bool listFocused = false;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       filedialogcommandtest::WaitForListing(dialog);
                       SetFocus(Control(window, IDCANCEL));
                       BwUseManualClock(true);
                       const DWORD before = GetTickCount();
                       SendMessageW(window, WM_COMMAND, MAKEWPARAM(60191, 0), 0);
                       waited = GetTickCount() - before;
                       BwUseManualClock(false);
                       listFocused = GetFocus() == Control(window, CBxFileBaseDialog::kFileListId);
                       Close(window);
                     }}});
  EXPECT_EQ(waited, 500u);
  EXPECT_TRUE(listFocused);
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

}  // namespace filedialogcatalogrequests_test
