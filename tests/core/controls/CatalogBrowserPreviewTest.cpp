// The catalog browser in a file dialog: the preview of the focused row
// asks the dialog's preview state before the source, and the disabled
// commands fold the dialog's state and the source's status flags in.
#include <gtest/gtest.h>

#include <memory>

#include "CatalogBrowser.h"
#include "CatalogBrowserFixture.h"
#include "CatalogListView.h"
#include "../../core/commondialogs/FileBaseDialog.h"

namespace catalogbrowserpreview_test {
namespace {

using catalogtest::kListId;

class CatalogBrowserPreviewTest : public testing::Test {
 protected:
  void SetUp() override {
    BwVdaCatalogReset();
    ASSERT_TRUE(dialog_.CreateFromTemplate(0, nullptr));
    BwCatalogScript script;
    for (const char16_t* name : {u"a.drw", u"b.drw"}) {
      VdaCatalogItem fields{};
      fields.flags = 0x01 | 0x02 | 0x10 | 0x20 | 0x100 | 0x2000 | 0x4000;
      fields.columns[1] = name;
      VdaObject item = nullptr;
      ASSERT_EQ(VdaCreateCatalogItem(&fields, &item), 0);
      script.items.push_back(item);
    }
    BwVdaCatalogLoad(script);
    for (VdaObject item : script.items) VdaFreeObject(item);
    browser_ = CCatalogBrowser::Create(0x4008, nullptr, 0);
    ASSERT_NE(browser_, nullptr);
    CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 200, 150,
                    dialog_.GetSafeHwnd(), reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kListId)),
                    nullptr, nullptr);
    ASSERT_EQ(browser_->AttachList(list_.get(), kListId, &dialog_), 1);
    browser_->Start();
    BwVdaCatalogWait(browser_->Source());
    Pump();
    ASSERT_EQ(browser_->ItemCount(), 2);
    browser_->SetPreviewSwitch(1);
    list_->SetFocus();
    LVITEMW state{};
    state.state = state.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
    list_->SendMessage(LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
  }
  void TearDown() override {
    list_.reset();  // the last view: the controller goes with it
    if (dialog_.GetSafeHwnd()) dialog_.DestroyWindow();
    Pump();
    BwVdaCatalogReset();
    EXPECT_EQ(BwVdaCatalogLiveCount(), 0);
  }
  static void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  int PreviewCommands() const {
    int found = 0;
    for (const BwCatalogCall& call : BwVdaCatalogCalls()) {
      if (call.slot == 19 && !call.args.empty() && call.args[0] == 5) ++found;
    }
    return found;
  }

  testsupport::ProcessStateGuard guard_;
  CBxFileBaseDialog dialog_;
  std::unique_ptr<CCatalogListView> list_ = std::make_unique<CCatalogListView>();
  CCatalogBrowser* browser_ = nullptr;
};

// Each state of the dialog, and what the preview leaves there: only an
// idle dialog lets the source preview the row.
TEST_F(CatalogBrowserPreviewTest, TheDialogsPreviewStateDecidesWhoPreviews) {
  struct Case {
    const char* name;
    bool busy, locked, pending, showing;
    bool source, wanted, refreshWanted, busyAfter;
  };
  const Case cases[] = {
      {"idle", false, false, false, false, true, false, false, false},
      {"busy", true, false, false, false, false, true, false, true},
      {"pane locked", false, true, false, false, false, false, true, false},
      {"busy with a locked pane", true, true, false, false, false, true, true, true},
      {"busy beats pending", true, false, true, true, false, true, false, true},
      {"pending", false, false, true, false, false, true, false, true},
      {"pending, pane showing", false, false, true, true, false, true, true, true},
      {"pane showing", false, false, false, true, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBxFilePreviewState& state = dialog_.PreviewState();
    state = CBxFilePreviewState{};
    state.busy = c.busy;
    state.pane.locked = c.locked;
    state.pending = c.pending;
    state.pane.showing = c.showing;
    const int before = PreviewCommands();
    browser_->Preview();
    EXPECT_EQ(PreviewCommands() - before, c.source ? 1 : 0);
    EXPECT_EQ(state.wanted != FALSE, c.wanted);
    EXPECT_EQ(state.pane.refreshWanted != FALSE, c.refreshWanted);
    // Only ending a pending preview makes the dialog busy.
    EXPECT_EQ(state.busy != FALSE, c.busyAfter);
    if (!c.busy) EXPECT_FALSE(state.pending);
  }
}

// The source previews the focused row's own item.
TEST_F(CatalogBrowserPreviewTest, AnIdleDialogHasTheSourcePreviewTheFocusedItem) {
  browser_->Preview();
  const std::vector<BwCatalogCall> calls = BwVdaCatalogCalls();
  ASSERT_FALSE(calls.empty());
  const BwCatalogCall& last = calls.back();
  EXPECT_EQ(last.slot, 19);
  ASSERT_EQ(last.objects.size(), 1u);
  EXPECT_EQ(last.objects[0], browser_->ItemObject(1));
}

// The disabled commands as the dialog's buttons see them: the mask, then
// cut, paste and delete while a preview is under way, and paste while the
// source refuses pastes. The answer is the mask's bit 5.
TEST_F(CatalogBrowserPreviewTest, TheCommandFlagsFoldInTheDialogAndTheStatusFlags) {
  const DWORD mask = browser_->CommandState();
  ASSERT_NE(mask, 0xFFFFFFFFu);
  // Row 1 can do everything, and is the only one selected and focused.
  EXPECT_EQ(mask & 0x3F, 0u);
  struct Case {
    const char* name;
    bool pending, busy;
    DWORD busyBits;
    DWORD added;
  };
  const Case cases[] = {
      {"idle", false, false, 0, 0},
      {"pending preview", true, false, 0, 0x16},
      {"busy preview", false, true, 0, 0x16},
      {"busy pane", false, false, CBxFileBaseDialog::kBusyPreviewPane, 0x16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBxFilePreviewState& state = dialog_.PreviewState();
    state = CBxFilePreviewState{};
    state.pending = c.pending;
    state.busy = c.busy;
    dialog_.SetBusyBits(c.busyBits, ~c.busyBits);
    DWORD flags = 0x80000000u;  // the caller's own bits stay
    EXPECT_FALSE(browser_->MergeCommandFlags(&flags));
    EXPECT_EQ(flags, 0x80000000u | mask | c.added);
  }
  dialog_.SetBusyBits(0, ~0u);
  dialog_.PreviewState() = CBxFilePreviewState{};
  // The source's status flags with bit 13: no paste.
  VdaCatalogStatus fields{8, 0, 0, nullptr, 0x2000};
  VdaObject status = nullptr;
  ASSERT_EQ(VdaCreateCatalogStatus(&fields, &status), 0);
  ASSERT_TRUE(BwVdaCatalogReport(browser_->Source(), [status](ICatalogSink* sink, ICatalogEventSink*) {
    sink->OnStatus(0, status);
  }));
  VdaFreeObject(status);
  Pump();
  DWORD flags = 0;
  EXPECT_FALSE(browser_->MergeCommandFlags(&flags));
  EXPECT_EQ(flags, mask | 0x04);
  // A row that cannot be shared sets bit 5, and the answer.
  VdaCatalogItem lone{};
  lone.flags = 0x01 | 0x02 | 0x10 | 0x20 | 0x100 | 0x4000;
  lone.columns[1] = u"c.drw";
  VdaObject item = nullptr;
  ASSERT_EQ(VdaCreateCatalogItem(&lone, &item), 0);
  ASSERT_TRUE(BwVdaCatalogReport(browser_->Source(), [item](ICatalogSink* sink, ICatalogEventSink*) {
    sink->UpdateItem(1, 1, item);
  }));
  VdaFreeObject(item);
  Pump();
  flags = 0;
  EXPECT_TRUE(browser_->MergeCommandFlags(&flags));
  EXPECT_EQ(flags & 0x20, 0x20u);
}

}  // namespace
}  // namespace catalogbrowserpreview_test
