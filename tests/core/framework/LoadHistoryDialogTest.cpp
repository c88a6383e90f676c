// The load-history dialog from its template: check marks set on the
// built-in list, the list's event 5, the four buttons, and the message
// boxes answered for the user.
#include <gtest/gtest.h>

#include <cstdarg>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../commondialogs/MessageTestSupport.h"
#include "BWListBox10.h"
#include "BuiltInCtrl.h"
#include "LoadHistoryDialog.h"
#include "MessageBoxes.h"
#include "MessageDialogs.h"
#include "ProcessStateGuard.h"
#include "win/Resources.h"
#include "win/Windows.h"
#include "zidu/Dialog.h"
#include "zidu/OleDispatchDriver.h"

// The resource blocks linked into this program: the core's own script
// (which holds template 31005) and the framework tests' templates. A
// program keeps one block; the fixture lends the core's for its tests.
extern "C" const unsigned char bw_res_core_app_begin[];
extern "C" const unsigned char bw_res_core_app_end[];
extern "C" const unsigned char bw_res_test_core_framework_begin[];
extern "C" const unsigned char bw_res_test_core_framework_end[];

namespace {

using core::messages::CMessageBoxDialog;
using testsupport::TestMessage;
using testsupport::TestModule;

// What the history and the list were asked, in order, as
// "remove 2", "clear", "method 17 (3)".
using EventLog = std::vector<std::string>;

// A history that notes the order of its removals.
class RecordingHistory : public CLoadHistory {
 public:
  void RemoveEntry(int index) override {
    removed.push_back(index);
    if (log && focus) log->push_back("focus " + std::to_string(focus()));
    if (log) log->push_back("remove " + std::to_string(index));
    CLoadHistory::RemoveEntry(index);
  }
  void RemoveAll() override {
    ++clears;
    if (log) log->push_back("clear");
    CLoadHistory::RemoveAll();
  }
  EventLog* log = nullptr;
  // The list's focus row (1-based) when an entry goes.
  std::function<int()> focus;
  void UpdateAfterEmptying() override {
    ++updates;
    CLoadHistory::UpdateAfterEmptying();
  }
  std::vector<int> removed;
  int clears = 0;
  int updates = 0;
};

// A stock part put in front of the list's own: it notes the methods the
// dialog calls on the list (with a first whole-number argument when there
// is one) and hands every call on to the control.
class MethodRecordingPart : public IBxCtrl {
 public:
  MethodRecordingPart(CBxBuiltInCtrl* control, EventLog* log) : IBxCtrl(control), log_(log) {}
  HRESULT InvokeHelperV(DISPID id, WORD flags, VARTYPE resultType, void* result,
                        const char* paramInfo, va_list args) override {
    if (flags & DISPATCH_METHOD) {
      std::string entry = "method " + std::to_string(id);
      if (paramInfo && paramInfo[0] == PTS_I4[0]) {
        va_list copy;
        va_copy(copy, args);
        entry += " (" + std::to_string(va_arg(copy, LONG)) + ")";
        va_end(copy);
      }
      log_->push_back(entry);
    }
    return IBxCtrl::InvokeHelperV(id, flags, resultType, result, paramInfo, args);
  }

 private:
  EventLog* log_;
};

class LoadHistoryDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    guard_.Reset(core::messages::FreeMessageModules).Reset([] { BwSetDialogResponder({}); });
    BwRegisterModuleResources(
        bw_res_core_app_begin, bw_res_core_app_begin,
        static_cast<unsigned long>(bw_res_core_app_end - bw_res_core_app_begin));
    guard_.AtEnd([] {
      BwRegisterModuleResources(bw_res_test_core_framework_begin, bw_res_test_core_framework_begin,
                                static_cast<unsigned long>(bw_res_test_core_framework_end -
                                                           bw_res_test_core_framework_begin));
    });
    TestModule module;
    // Button set 1: "はい" (5) and "いいえ" (6).
    module.buttons = {1, 2, 2, 1, 2, 0, 0, 0,  //
                      1, 2, 2, 1, 2, 0, 0, 0,  //
                      2, 3, 3, 1, 2, 3, 0, 0};
    module.messages.push_back(TestMessage{.number = 0x02D0, .kind = 2, .text = u"削除しますか"});
    module.messages.push_back(
        TestMessage{.number = 0x02D1, .kind = 1, .text = u"選択されていません"});
    ASSERT_EQ(core::messages::RegisterMessageModule(
                  folder_.Write("history.ira", module.Resources()).c_str()),
              0);
    // Every box is noted and answered with the button `press_` (1 yes).
    BwSetDialogResponder([this](CDialog& dialog) -> INT_PTR {
      auto* box = dynamic_cast<CMessageBoxDialog*>(&dialog);
      if (!box) return IDCANCEL;
      shown_.push_back(box->ControlText(1000));
      SendMessageW(dialog.GetSafeHwnd(), WM_COMMAND, static_cast<WPARAM>(1007 + press_), 0);
      return 1007 + press_;
    });
  }
  void TearDown() override {
    if (recorder_) {
      recorder_->DetachWindow();
      listPart_->AttachWindow(list_);
    }
    if (dialog_ && dialog_->GetSafeHwnd()) dialog_->DestroyWindow();
  }

  // From now on the list's method calls and the history's removals go
  // into log_.
  void RecordCalls() {
    listPart_ = FindNativeControl(list_);
    ASSERT_NE(listPart_, nullptr);
    recorder_ = std::make_unique<MethodRecordingPart>(listPart_->Control(), &log_);
    ASSERT_EQ(recorder_->AttachWindow(list_), S_OK);
    ASSERT_EQ(FindNativeControl(list_), recorder_.get());
    history_.log = &log_;
    history_.focus = [this] { return List()->FocusItem() + 1; };
  }

  void Open(const std::vector<std::u16string>& entries, bool multipleOpen = false) {
    for (const auto& text : entries) history_.Add(CString(text.c_str()));
    dialog_ = std::make_unique<LoadHistoryDialog>(&history_, multipleOpen);
    ASSERT_TRUE(dialog_->CreateFromTemplate(LoadHistoryDialog::kTemplateId, nullptr));
    list_ = ::GetDlgItem(dialog_->GetSafeHwnd(), LoadHistoryDialog::kListId);
    ASSERT_NE(FindNativeControl(list_), nullptr);
  }
  BWListBox10* List() { return static_cast<BWListBox10*>(FindNativeControl(list_)->Control()); }
  // Checks rows as the user's clicks would: the mark, then the list's
  // event 5 into the dialog.
  void Check(std::initializer_list<int> rows) {
    CBxAliasWnd list;
    ASSERT_TRUE(list.BindControlWindow(list_));
    for (int row : rows) {
      list.InvokeHelper(27, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4 PTS_BOOL,
                        static_cast<LONG>(row), TRUE);
      FindNativeControl(list_)->FireEvent(5, PTS_I4, static_cast<LONG>(row));
    }
  }
  bool Checked(int row) {
    CBxAliasWnd list;
    list.BindControlWindow(list_);
    BOOL checked = FALSE;
    list.InvokeHelper(27, DISPATCH_PROPERTYGET, VT_BOOL, &checked, PTS_I4, static_cast<LONG>(row));
    return checked != FALSE;
  }
  void Press(UINT id) {
    SendMessageW(dialog_->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
  }
  bool Enabled(UINT id) {
    CBxDlgItem* item = dialog_->FindItem(id);
    return item && !(item->Style() & WS_DISABLED);
  }
  bool Ended(INT_PTR* result = nullptr) {
    INT_PTR ignored = 0;
    return BwDialogEnded(dialog_->GetSafeHwnd(), result ? result : &ignored);
  }
  std::u16string Text(UINT id) {
    CBxDlgItem* item = dialog_->FindItem(id);
    return item ? item->GetWindowText() : std::u16string();
  }

  testsupport::ProcessStateGuard guard_;
  testsupport::ModuleFolder folder_;
  RecordingHistory history_;
  std::unique_ptr<LoadHistoryDialog> dialog_;
  HWND list_ = nullptr;
  int press_ = 1;
  std::vector<std::u16string> shown_;
  EventLog log_;
  IBxCtrl* listPart_ = nullptr;
  std::unique_ptr<MethodRecordingPart> recorder_;
};

TEST_F(LoadHistoryDialogTest, TheTemplateHoldsItsTextsAndTheHistorysRows) {
  Open({u"Z:\\a.drv", u"Z:\\b.drv"});
  char16_t caption[32] = {};
  GetWindowTextW(dialog_->GetSafeHwnd(), caption, 32);
  EXPECT_EQ(std::u16string(caption), u"履歴詳細");
  const std::pair<UINT, const char16_t*> texts[] = {
      {4027, u"読込履歴(&S)"}, {4029, u"開く(&O)"}, {4030, u"削除(&D)"},
      {4031, u"全て削除(&Z)"}, {4032, u"終了"},     {9, u"ﾍﾙﾌﾟ(&H)"},
  };
  for (const auto& [id, text] : texts) EXPECT_EQ(Text(id), text) << id;
  ASSERT_EQ(List()->Count(), 2);
  EXPECT_EQ(List()->ItemText(1)->str(), u"Z:\\b.drv");
  // Nothing checked yet.
  EXPECT_FALSE(Enabled(LoadHistoryDialog::kOpenId));
  EXPECT_FALSE(Enabled(LoadHistoryDialog::kDeleteId));
}

TEST_F(LoadHistoryDialogTest, TwoCheckedRowsWithoutMultipleOpenDisableOnlyOpen) {
  Open({u"a", u"b", u"c"});
  Check({1});
  EXPECT_TRUE(Enabled(LoadHistoryDialog::kOpenId));
  EXPECT_TRUE(Enabled(LoadHistoryDialog::kDeleteId));
  Check({3});
  EXPECT_FALSE(Enabled(LoadHistoryDialog::kOpenId));
  EXPECT_TRUE(Enabled(LoadHistoryDialog::kDeleteId));
}

TEST_F(LoadHistoryDialogTest, MultipleOpenKeepsBothButtonsForSeveralRows) {
  Open({u"a", u"b", u"c"}, true);
  Check({1, 2});
  EXPECT_TRUE(Enabled(LoadHistoryDialog::kOpenId));
  EXPECT_TRUE(Enabled(LoadHistoryDialog::kDeleteId));
}

TEST_F(LoadHistoryDialogTest, DeleteRemovesCheckedEntriesFromTheLast) {
  Open({u"a", u"b", u"c"});
  Check({1, 3});
  RecordCalls();
  Press(LoadHistoryDialog::kDeleteId);
  EXPECT_EQ(shown_, std::vector<std::u16string>{u"削除しますか"});
  EXPECT_EQ(history_.removed, (std::vector<int>{2, 0}));
  // Each row becomes the list's focus item just before its entry goes,
  // and no row goes twice.
  EXPECT_EQ(log_, (EventLog{"focus 3", "remove 2", "focus 1", "remove 0"}));
  ASSERT_EQ(history_.GetCount(), 1);
  EXPECT_EQ(history_.GetEntryText(0).str(), u"b");
  ASSERT_EQ(List()->Count(), 1);
  EXPECT_EQ(List()->ItemText(0)->str(), u"b");
  EXPECT_FALSE(Enabled(LoadHistoryDialog::kOpenId));
  EXPECT_FALSE(Enabled(LoadHistoryDialog::kDeleteId));
  EXPECT_TRUE(Enabled(LoadHistoryDialog::kDeleteAllId));
  EXPECT_EQ(GetFocus(), list_);
  EXPECT_FALSE(Ended());
}

// Before each removal the entries from the boundary index on are emptied
// up to the first one already empty, and the history updates once.
TEST_F(LoadHistoryDialogTest, DeleteEmptiesEntriesFromTheBoundaryFirst) {
  Open({u"a", u"b", u"c", u"", u"e"});
  history_.SetBoundaryIndex(1);
  Check({5});
  Press(LoadHistoryDialog::kDeleteId);
  EXPECT_EQ(history_.updates, 1);
  EXPECT_EQ(history_.removed, std::vector<int>{4});
  ASSERT_EQ(history_.GetCount(), 4);
  const char16_t* expected[] = {u"a", u"", u"", u""};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(history_.GetEntryText(i).str(), expected[i]) << i;
}

TEST_F(LoadHistoryDialogTest, DeletingTheLastRowsLeavesOnlyClose) {
  Open({u"a"});
  Check({1});
  Press(LoadHistoryDialog::kDeleteId);
  EXPECT_EQ(history_.GetCount(), 0);
  EXPECT_FALSE(Enabled(LoadHistoryDialog::kDeleteAllId));
  EXPECT_EQ(BxFocusItem(), dialog_->FindItem(LoadHistoryDialog::kCloseId));
}

TEST_F(LoadHistoryDialogTest, DecliningDeleteOrDeleteAllKeepsEveryEntryAndCheck) {
  Open({u"a", u"b", u"c"});
  press_ = 2;  // "いいえ"
  Check({2});
  Press(LoadHistoryDialog::kDeleteId);
  Press(LoadHistoryDialog::kDeleteAllId);
  EXPECT_EQ(shown_, (std::vector<std::u16string>{u"削除しますか", u"削除しますか"}));
  EXPECT_TRUE(history_.removed.empty());
  EXPECT_EQ(history_.clears, 0);
  EXPECT_EQ(history_.GetCount(), 3);
  for (int row = 1; row <= 3; ++row) EXPECT_TRUE(Checked(row)) << row;
  EXPECT_TRUE(Enabled(LoadHistoryDialog::kDeleteAllId));
}

TEST_F(LoadHistoryDialogTest, AgreeingToDeleteAllEmptiesTheHistory) {
  Open({u"a", u"b"});
  RecordCalls();
  ::ValidateRect(list_, nullptr);
  Press(LoadHistoryDialog::kDeleteAllId);
  EXPECT_EQ(history_.clears, 1);
  EXPECT_EQ(log_, (EventLog{"clear"}));
  // The emptied list lays itself out and repaints.
  EXPECT_TRUE(::GetUpdateRect(list_, nullptr, FALSE));
  EXPECT_EQ(List()->Count(), 0);
  for (UINT id : {LoadHistoryDialog::kOpenId, LoadHistoryDialog::kDeleteId,
                  LoadHistoryDialog::kDeleteAllId}) {
    EXPECT_FALSE(Enabled(id)) << id;
  }
  EXPECT_EQ(BxFocusItem(), dialog_->FindItem(LoadHistoryDialog::kCloseId));
}

TEST_F(LoadHistoryDialogTest, OpenWithNothingCheckedShowsTheMessageAndStays) {
  Open({u"a", u"b"});
  Press(LoadHistoryDialog::kOpenId);
  EXPECT_EQ(shown_, std::vector<std::u16string>{u"選択されていません"});
  EXPECT_FALSE(Ended());
  EXPECT_FALSE(dialog_->AnyChosen());
  Press(LoadHistoryDialog::kDeleteId);  // the same message, nothing asked
  EXPECT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[1], u"選択されていません");
}

// Every checked row is kept for the caller, also beyond the 16th.
TEST_F(LoadHistoryDialogTest, OpenKeepsAFlagForEveryCheckedRow) {
  std::vector<std::u16string> entries;
  for (int i = 1; i <= 20; ++i) entries.push_back(u"Z:\\" + std::u16string(1, u'a' + i));
  Open(entries, true);
  Check({2, 17, 20});
  Press(LoadHistoryDialog::kOpenId);
  INT_PTR result = 0;
  ASSERT_TRUE(Ended(&result));
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(dialog_->AnyChosen());
  for (int row = 1; row <= 20; ++row) {
    EXPECT_EQ(dialog_->IsRowChosen(row), row == 2 || row == 17 || row == 20) << row;
  }
}

// Built without a history, "開く(&O)", "削除(&D)" and "全て削除(&Z)" do
// nothing even with a checked row on the list: no message, no change, the
// dialog stays.
TEST_F(LoadHistoryDialogTest, WithoutAHistoryOpenDeleteAndDeleteAllDoNothing) {
  dialog_ = std::make_unique<LoadHistoryDialog>(nullptr, true);
  ASSERT_TRUE(dialog_->CreateFromTemplate(LoadHistoryDialog::kTemplateId, nullptr));
  list_ = ::GetDlgItem(dialog_->GetSafeHwnd(), LoadHistoryDialog::kListId);
  ASSERT_NE(FindNativeControl(list_), nullptr);
  List()->AppendItem(u"Z:\\a.drv");
  Check({1});
  ASSERT_TRUE(Checked(1));
  RecordCalls();
  for (UINT id : {LoadHistoryDialog::kOpenId, LoadHistoryDialog::kDeleteId,
                  LoadHistoryDialog::kDeleteAllId}) {
    SCOPED_TRACE(id);
    Press(id);
    EXPECT_TRUE(shown_.empty());
    EXPECT_FALSE(Ended());
    EXPECT_TRUE(log_.empty());
    ASSERT_EQ(List()->Count(), 1);
    EXPECT_TRUE(Checked(1));
  }
  EXPECT_FALSE(dialog_->AnyChosen());
}

TEST_F(LoadHistoryDialogTest, CloseEndsWithOne) {
  Open({u"a"});
  Press(LoadHistoryDialog::kCloseId);
  INT_PTR result = 0;
  ASSERT_TRUE(Ended(&result));
  EXPECT_EQ(result, 1);
  EXPECT_FALSE(dialog_->AnyChosen());
}

}  // namespace
