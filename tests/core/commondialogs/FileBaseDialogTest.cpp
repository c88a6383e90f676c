// The least file dialog base: the file view's events 1 and 7 fired by a
// control of id 2001 reach UpdateFromFileView and ShowContextMenu through
// the dialog's virtual table; ending a pending preview starts the
// 20-second download watch, refreshing the preview pane repaints it and
// stops only the pane's own download, and both send the default command
// when the browser's command state allows it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../core/controls/BuiltInControls.h"
#include "../../core/controls/CatalogBrowser.h"
#include "../../core/framework/ControlRegistry.h"
#include "FileBaseDialog.h"
#include "FileDialogDownload.h"
#include "ProcessStateGuard.h"
#include "ViewerEvents.h"
#include "bwvda/VdaCatalogScript.h"
#include "win/Timer.h"
#include "win/Windows.h"
#include "zidu/ModuleState.h"

namespace file_base_dialog_test {

// What a file dialog of the family would do, recorded.
class CRecordingFileDialog : public CBxFileBaseDialog {
 public:
  std::vector<std::string> calls;
  void UpdateFromFileView() override { calls.push_back("update"); }
  void ShowContextMenu(int x, int y) override {
    calls.push_back("menu " + std::to_string(x) + "," + std::to_string(y));
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND)
      calls.push_back("command " + std::to_string(LOWORD(wParam)) + "/" +
                      std::to_string(HIWORD(wParam)));
    return CBxFileBaseDialog::WindowProc(message, wParam, lParam);
  }
};

class FileBaseDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    guard_.Reset([] { BwResetWindows(); }).AtEnd([] { BwUseManualClock(false); });
    BwUseManualClock(true);
    ASSERT_TRUE(dialog_.CreateFromTemplate(0, nullptr));
  }
  void TearDown() override {
    if (dialog_.GetSafeHwnd()) dialog_.DestroyWindow();
    built_.clear();
  }
  // A built-in control of the dialog with that id, as the dialog makes
  // its items.
  IBxCtrl* Control(UINT id) {
    BxTemplateItem item;
    item.instance = AfxGetInstanceHandle();
    item.className = u"BWBitmapButton10";
    item.style = WS_VISIBLE;
    std::unique_ptr<CBxBuiltInCtrl> built;
    HWND hwnd = BxCreateDialogItem(item, dialog_.GetSafeHwnd(), id, RECT{4, 4, 40, 20}, &built);
    if (built) built_.push_back(std::move(built));
    return FindNativeControl(hwnd);
  }

  testsupport::ProcessStateGuard guard_;
  CRecordingFileDialog dialog_;
  std::vector<std::unique_ptr<CBxBuiltInCtrl>> built_;
};

// Event 1 of the file view calls UpdateFromFileView; event 7 passes its two
// integers to ShowContextMenu in their order. Other events and the same
// events of another control reach neither.
TEST_F(FileBaseDialog, TheFileViewsEventsReachTheirOperations) {
  IBxCtrl* view = Control(CBxFileBaseDialog::kFileViewId);
  IBxCtrl* other = Control(2002);
  ASSERT_TRUE(view);
  ASSERT_TRUE(other);
  view->FireEvent(1, PTS_NONE);
  view->FireEvent(7, PTS_I4 PTS_I4, static_cast<LONG>(12), static_cast<LONG>(-34));
  view->FireEvent(7, PTS_I4 PTS_I4, static_cast<LONG>(-70000), static_cast<LONG>(5));
  view->FireEvent(2, PTS_NONE);
  other->FireEvent(1, PTS_NONE);
  other->FireEvent(7, PTS_I4 PTS_I4, static_cast<LONG>(1), static_cast<LONG>(2));
  EXPECT_EQ(dialog_.calls, (std::vector<std::string>{"update", "menu 12,-34", "menu -70000,5"}));
}

// Nothing happens unless a preview is pending (or the pane showing).
TEST_F(FileBaseDialog, WithNothingPendingNothingHappens) {
  dialog_.SetBusyBits(CBxFileBaseDialog::kBusyPreviewPane | CBxFileBaseDialog::kBusyPreviewWindow,
                      0);
  dialog_.EndPendingPreview();
  dialog_.RefreshPreviewPane();
  EXPECT_EQ(dialog_.BusyBits(),
            CBxFileBaseDialog::kBusyPreviewPane | CBxFileBaseDialog::kBusyPreviewWindow);
  EXPECT_FALSE(dialog_.PreviewState().busy);
  EXPECT_TRUE(dialog_.calls.empty());
}

// Ending a pending preview: busy until the one-shot guard timer of 20 s
// runs out, the pane's busy bit cleared; without a browser no command.
TEST_F(FileBaseDialog, AnEndedPreviewIsBusyForTwentySeconds) {
  dialog_.SetBusyBits(CBxFileBaseDialog::kBusyPreviewPane | CBxFileBaseDialog::kBusyPreviewWindow,
                      0);
  dialog_.PreviewState().pending = TRUE;
  dialog_.EndPendingPreview();
  EXPECT_FALSE(dialog_.PreviewState().pending);
  EXPECT_TRUE(dialog_.PreviewState().busy);
  EXPECT_EQ(dialog_.BusyBits(), CBxFileBaseDialog::kBusyPreviewWindow);
  EXPECT_TRUE(dialog_.calls.empty());
  BwAdvanceClock(19999);
  EXPECT_TRUE(dialog_.PreviewState().busy);
  BwAdvanceClock(1);
  EXPECT_FALSE(dialog_.PreviewState().busy);
  // One-shot: a new busy state is not ended by the old timer.
  dialog_.PreviewState().busy = TRUE;
  BwAdvanceClock(40000);
  EXPECT_TRUE(dialog_.PreviewState().busy);
}

// Refreshing the showing pane repaints the pane's window and clears its
// refresh-wanted flag; the viewer window's download keeps its busy bit.
TEST_F(FileBaseDialog, RefreshingTheShowingPaneRepaintsIt) {
  HWND pane = CreateWindowExW(0, u"STATIC", nullptr, WS_CHILD | WS_VISIBLE, 50, 4, 40, 30,
                              dialog_.GetSafeHwnd(), nullptr, nullptr, nullptr);
  ASSERT_TRUE(pane);
  ShowWindow(dialog_.GetSafeHwnd(), SW_SHOW);
  UpdateWindow(dialog_.GetSafeHwnd());
  dialog_.SetBusyBits(CBxFileBaseDialog::kBusyPreviewWindow, 0);
  auto& state = dialog_.PreviewState();
  state.pane = {TRUE, FALSE, TRUE, pane};
  // Something of the pane waits to be painted: the refresh paints it now.
  InvalidateRect(pane, nullptr, TRUE);
  dialog_.RefreshPreviewPane();
  RECT update{};
  EXPECT_FALSE(GetUpdateRect(pane, &update, FALSE));
  EXPECT_FALSE(state.pane.refreshWanted);
  EXPECT_EQ(dialog_.BusyBits(), CBxFileBaseDialog::kBusyPreviewWindow);
}

// The pane's download as its viewer reports it.
void StartPaneDownload(CBxFileBaseDialog& dialog) {
  filedialogtest::FireLoading(dialog, core::filedialog::CFileDialogDownload::kPaneViewerId,
                              core::filedialog::kDownloadStart, 0);
}

// A refresh stops the pane's running download and watches that stop for
// 20 s; it starts no watch of its own, so it neither prolongs the watch
// of an earlier stop nor ends the pane's next download while it runs.
TEST_F(FileBaseDialog, ARefreshWatchesOnlyTheDownloadItStops) {
  using core::filedialog::CFileDialogDownload;
  struct Case {
    const char* name;
    bool loadingBefore;  // the pane downloads when the refresh comes
    int stoppedBefore;   // ms between an earlier stop and the refresh; -1: none
    bool loadingAfter;   // the pane starts a download after the refresh
    // 20 s after the first thing that happened:
    bool downloading;
    bool stopping;
  };
  const Case cases[] = {
      {"the refresh stops the download", true, -1, false, false, false},
      {"a stop 15 s before", true, 15000, false, false, false},
      {"a download after the refresh", false, -1, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialog_.PreviewState() = CBxFilePreviewState();
    dialog_.PreviewState().pane.showing = TRUE;
    if (c.loadingBefore) StartPaneDownload(dialog_);
    int waited = 0;
    if (c.stoppedBefore >= 0) {
      dialog_.EndPendingPreview();
      BwAdvanceClock(static_cast<UINT>(c.stoppedBefore));
      waited = c.stoppedBefore;
    }
    dialog_.RefreshPreviewPane();
    if (c.loadingBefore) {
      // The stop is under way: the pane's busy bit is off at once.
      EXPECT_FALSE(dialog_.Download().Downloading());
      EXPECT_EQ(dialog_.BusyBits() & CBxFileBaseDialog::kBusyPreviewPane, 0u);
    }
    if (c.loadingAfter) StartPaneDownload(dialog_);
    if (c.stoppedBefore < 0 && c.loadingBefore) {
      BwAdvanceClock(CFileDialogDownload::kWatchMilliseconds - 1);
      EXPECT_TRUE(dialog_.Download().Stopping()) << "the watch runs its full 20 s";
      waited += CFileDialogDownload::kWatchMilliseconds - 1;
    }
    BwAdvanceClock(CFileDialogDownload::kWatchMilliseconds - static_cast<UINT>(waited));
    EXPECT_EQ(dialog_.Download().Downloading(), c.downloading);
    EXPECT_EQ(dialog_.Download().Stopping(), c.stopping);
    filedialogtest::FireLoading(dialog_, CFileDialogDownload::kPaneViewerId,
                                core::filedialog::kDownloadEnd, 0);
  }
}

// With a browser whose command state has bit 0 (here: the focus is in none
// of its views), ending the pending preview and refreshing the pane each
// send the dialog's default command.
TEST_F(FileBaseDialog, TheBrowsersCommandStateSendsTheDefaultCommand) {
  guard_.Reset([] { BwVdaCatalogReset(); });
  CCatalogBrowser* browser = CCatalogBrowser::Create(0, u"C:\\Docs", 0);
  ASSERT_NE(browser, nullptr);
  // The test holds it as a view would: its last release deletes it.
  browser->AddRef();
  ASSERT_EQ(browser->CommandState() & 0x1, 0x1u);
  dialog_.SetBrowser(browser);
  // A default button of its own, so the command does not end the dialog.
  SendMessageW(dialog_.GetSafeHwnd(), DM_SETDEFID, 1234, 0);
  dialog_.PreviewState().pending = TRUE;
  dialog_.EndPendingPreview();
  dialog_.PreviewState().pane.showing = TRUE;
  dialog_.RefreshPreviewPane();
  EXPECT_EQ(dialog_.calls, (std::vector<std::string>{"command 1234/0", "command 1234/0"}));
  dialog_.SetBrowser(nullptr);
  browser->Release();
}

}  // namespace file_base_dialog_test
