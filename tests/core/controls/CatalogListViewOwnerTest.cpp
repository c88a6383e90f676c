// The file list in a file dialog: the list's preview timer marks the
// dialog's preview state, ends a pending preview and refreshes a showing
// preview pane.
#include <gtest/gtest.h>

#include "CatalogListView.h"
#include "ControlTestSupport.h"
#include "../../core/commondialogs/FileBaseDialog.h"
#include "ProcessStateGuard.h"
#include "win/Timer.h"
#include "win/Windows.h"

namespace cataloglistviewowner_test {
namespace {

class CatalogListViewOwnerTest : public testing::Test {
 protected:
  void SetUp() override {
    controltest::GuardWindows(guard_);
    guard_.AtEnd([] { BwUseManualClock(false); });
    BwUseManualClock(true);
    ASSERT_TRUE(dialog_.CreateFromTemplate(0, nullptr));
    HWND hwnd = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 200,
                                120, dialog_.GetSafeHwnd(),
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(2001)), nullptr,
                                nullptr);
    ASSERT_NE(hwnd, nullptr);
    char16_t heading[] = u"名前";
    LVCOLUMNW column{LVCF_WIDTH | LVCF_TEXT, 0, 120, heading, 0, 0};
    SendMessageW(hwnd, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    for (int i = 0; i < 3; ++i) {
      char16_t text[] = u"row";
      LVITEMW item{LVIF_TEXT, i, 0, 0, 0, text, 0, 0, 0};
      SendMessageW(hwnd, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    ASSERT_TRUE(list_.SubclassWindow(hwnd));
    list_.SetFocus();
  }
  void TearDown() override {
    list_.DestroyWindow();
    if (dialog_.GetSafeHwnd()) dialog_.DestroyWindow();
  }

  testsupport::ProcessStateGuard guard_;
  CBxFileBaseDialog dialog_;
  CCatalogListView list_;
};

// A focus moved by the keys starts the timer: the mark is set, a pending
// preview is ended and wanted again, a showing pane refreshed and its
// refresh wanted. The timer running out, or the list losing the focus,
// clears the mark.
TEST_F(CatalogListViewOwnerTest, TheTimerMarksTheDialogAndEndsItsPreview) {
  CBxFilePreviewState& state = dialog_.PreviewState();
  state.pending = TRUE;
  state.pane.showing = TRUE;
  SendMessageW(list_.GetSafeHwnd(), WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(state.listTimerMark, 1);
  EXPECT_FALSE(state.pending);
  EXPECT_TRUE(state.busy);
  EXPECT_TRUE(state.wanted);
  EXPECT_TRUE(state.pane.refreshWanted);
  BwAdvanceClock(499);
  EXPECT_EQ(state.listTimerMark, 1);
  BwAdvanceClock(1);
  EXPECT_EQ(state.listTimerMark, 0);
  // Nothing pending and no pane: only the mark.
  state = CBxFilePreviewState{};
  SendMessageW(list_.GetSafeHwnd(), WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(state.listTimerMark, 1);
  EXPECT_FALSE(state.busy);
  EXPECT_FALSE(state.wanted);
  EXPECT_FALSE(state.pane.refreshWanted);
  SetFocus(dialog_.GetSafeHwnd());
  EXPECT_EQ(state.listTimerMark, 0);
}

}  // namespace
}  // namespace cataloglistviewowner_test
