// The least file dialog base: the file view's events 1 and 7 fired by a
// control of id 2001 reach UpdateFromFileView and ShowContextMenu through
// the dialog's virtual table; ending a pending preview and refreshing the
// preview pane start the 20-second guard, send the default command when
// the browser's command state allows it, and clear their busy bits.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../core/controls/BuiltInControls.h"
#include "../../core/controls/CatalogBrowser.h"
#include "../../core/framework/ControlRegistry.h"
#include "FileBaseDialog.h"
#include "ProcessStateGuard.h"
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

// Refreshing the showing pane repaints the pane's window, clears its
// refresh-wanted flag and the preview window's busy bit, and starts the
// guard.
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
  EXPECT_EQ(dialog_.BusyBits(), 0u);
  state.busy = TRUE;
  BwAdvanceClock(20000);
  EXPECT_FALSE(state.busy);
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
