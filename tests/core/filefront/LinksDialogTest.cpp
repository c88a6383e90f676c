// The links dialog from the core's template over a list of test items,
// driven by the clicks a user makes; the server rule over fixture classes
// written to HKEY_CLASSES_ROOT.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../commondialogs/MessageBoxes.h"
#include "../commondialogs/MessageDialogs.h"
#include "../commondialogs/MessageTestSupport.h"
#include "../controls/BWListBox10.h"
#include "../controls/BuiltInCtrl.h"
#include "../framework/BxDlgItem.h"
#include "DialogInput.h"
#include "LinksDialog.h"
#include "OleFileSelect.h"
#include "ProcessStateGuard.h"
#include "ReferencePicture.h"
#include "WindowPicture.h"
#include "com/ComApi.h"
#include "com/OleContainer.h"
#include "com/Storage.h"
#include "ole/OleUIItems.h"
#include "win/Dialog.h"
#include "win/Input.h"
#include "win/Paths.h"
#include "win/Registry.h"
#include "win/Windows.h"
#include "zidu/Dialog.h"

namespace linksdialogtest {

// Turns the braced text of a class into its CLSID, for the files and the server rule below. The
// struct starts zeroed, so no path returns indeterminate bytes.
CLSID ClassOf(const char16_t* text) {
  CLSID clsid{};
  CLSIDFromString(text, &clsid);
  return clsid;
}

// A document's object as the dialog sees it; every call is noted.
class TestItem : public core::CBxOleUIItem {
 public:
  // The owner passed to the base class is the only thing that joins an item to the list the dialog
  // reads. The log belongs to the fixture and is shared by its items, so calls to different items
  // stand in one sequence.
  TestItem(core::CBxOleUIItemList* owner, std::vector<std::u16string>* log, int16_t type,
           std::u16string file, std::u16string name)
      : CBxOleUIItem(owner),
        log_(log),
        type_(type),
        file_(std::move(file)),
        name_(std::move(name)) {}
  // Type 1 is a link and gets a row; an item added with type 0 gets none. BreakLink moves a linked
  // item to 2, which also takes it out of the rows.
  int16_t GetOleType() override { return type_; }
  // The item name is the same for each object, so rows with different files still agree on it. The
  // tests rely on that to tell the file field from the item field.
  HRESULT GetLinkSource(std::u16string* file, std::u16string* item) override {
    *file = file_;
    *item = u"item";
    return S_OK;
  }
  HRESULT GetUserTypeName(std::u16string* name) override {
    *name = typeName;
    return S_OK;
  }
  BOOL GetLinkLock() override { return locked; }
  BOOL GetAutoUpdate() override { return automatic; }
  // Only the call is logged, not the value, so locking and then unlocking leaves two equal
  // entries.
  HRESULT SetLinkLock(BOOL lock) override {
    Note(u"SetLinkLock");
    locked = lock;
    return S_OK;
  }
  HRESULT SetAutoUpdate(BOOL value) override {
    Note(u"SetAutoUpdate");
    automatic = value;
    return S_OK;
  }
  HRESULT UpdateFromServer() override { return Note(u"UpdateFromServer"); }
  // The attempt is logged before the result is looked at, so a refused break shows in the log too.
  // On failure type_ stays 1 and the dialog must keep the row.
  HRESULT BreakLink() override {
    Note(u"BreakLink");
    if (FAILED(breakResult)) return breakResult;
    type_ = 2;
    return S_OK;
  }
  // The verb number is ignored; the test chooses openResult to see which message the dialog shows
  // for it.
  HRESULT DoVerb(int32_t) override {
    Note(u"DoVerb");
    return openResult;
  }
  // The type name changes along with the file, so a test can tell whether the dialog asks for it
  // again after a new source. The second argument is dropped: GetLinkSource goes on answering
  // "item", so an empty item in the rows afterwards was not read back from here.
  HRESULT SetLinkSource(const char16_t* file, const char16_t*) override {
    file_ = file;
    typeName = u"New type";
    return Note(u"SetLinkSource");
  }

  // The defaults make an unlocked, automatically updated link, which the dialog shows as "自動".
  BOOL locked = FALSE;
  BOOL automatic = TRUE;
  HRESULT openResult = S_OK;
  // A failed break leaves the item linked.
  HRESULT breakResult = S_OK;
  std::u16string typeName = u"Stand-in";

 private:
  // An entry is the item's name, a dot and the call, as in "a.SetLinkLock". The S_OK result lets a
  // method note itself and succeed in one statement.
  HRESULT Note(const char16_t* call) {
    log_->push_back(name_ + u"." + call);
    return S_OK;
  }
  std::vector<std::u16string>* log_;
  int16_t type_;
  std::u16string file_;
  std::u16string name_;
};

// A test adds items, opens the dialog modeless, clicks, and then compares the log, the noted boxes
// and the dialog's rows. As the clicks show, 3011 is the list, 3012 and 3013 choose automatic and
// manual update, 3014 locks and unlocks, 3015 updates, 3016 opens, 3017 changes the source, 3018
// breaks, 3019 selects all and 3020 deselects all. The fields 3032, 3035 and 3038 show the file,
// item and type of the selection.
class LinksDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The responder and the file choice are process-wide and hold lambdas that point into a
    // fixture or a test's locals, so they must be emptied between tests.
    guard_.Reset(BwResetWindows)
        .Reset(core::messages::FreeMessageModules)
        .Reset([] { BwSetDialogResponder({}); })
        .Reset([] { core::SetOleFileChoiceForTest({}); });
    // The messages must be registered before a click can raise one. Their texts are their own
    // numbers, so shown_ tells which message came up without depending on wording.
    testsupport::TestModule module;
    // Button set 1: "はい" (5) and "いいえ" (6).
    module.buttons = {1, 2, 2, 1, 2, 0, 0, 0,  //
                      1, 2, 2, 1, 2, 0, 0, 0,  //
                      2, 3, 3, 1, 2, 3, 0, 0};
    // Each message's text is its number.
    for (uint16_t number : {0x02EF, 0x02F2, 0x0351, 0x0352, 0x0353, 0x0354, 0x03F2})
      module.messages.push_back(
          testsupport::TestMessage{.number = number, .kind = 2, .text = Hex(number)});
    ASSERT_EQ(core::messages::RegisterMessageModule(
                  folder_.Write("links.ira", module.Resources()).c_str()),
              0);
    // Every box is noted by its text and answered with the button
    // `press_` (1 "はい", answering 5; 2 "いいえ", answering 6).
    BwSetDialogResponder([this](CDialog& dialog) -> INT_PTR {
      // A dialog that is no message box is cancelled and leaves no entry in shown_.
      auto* box = dynamic_cast<core::messages::CMessageBoxDialog*>(&dialog);
      if (!box) return IDCANCEL;
      // The text is taken before the button is pressed, while the box is certain to have its
      // controls.
      shown_.push_back(box->ControlText(1000));
      // The button's control number is 1007 plus its position: press_ 1 sends 1008 and 2 sends
      // 1009. press_ is read through `this` for each box, so a test can change the answer between
      // two clicks.
      SendMessageW(dialog.GetSafeHwnd(), WM_COMMAND, static_cast<WPARAM>(1007 + press_), 0);
      return 1007 + press_;
    });
  }
  // The window goes before the object behind it. Both checks are needed: a test may not have
  // opened a dialog, or may have destroyed its window already.
  void TearDown() override {
    if (dialog_ && dialog_->GetSafeHwnd()) dialog_->DestroyWindow();
    dialog_.reset();
  }
  // The order of the calls is the order of the rows. Tests keep the reference to set an item's
  // state before Open or to change its results between clicks.
  TestItem& Add(int16_t type, const std::u16string& file, const std::u16string& name) {
    return *new TestItem(&items_, &log_, type, file, name);
  }
  // CreateFromTemplate returns without a modal loop, so the test itself sends the clicks and later
  // asks BwDialogEnded for the result. A second call replaces the dialog over the same items.
  void Open() {
    dialog_ = std::make_unique<core::CBxLinksDialog>(&items_, u"DRAVIK.Document.9");
    ASSERT_TRUE(dialog_->CreateFromTemplate(core::CBxLinksDialog::kTemplateId, nullptr));
    ShowWindow(dialog_->GetSafeHwnd(), SW_SHOW);
    dialoginput::Pump();
  }
  // Null when the list has no native control behind it or the control is of another class.
  // ToggleRow checks for that; Cell expects an open dialog with its list.
  BWListBox10* List() {
    IBxCtrl* part = FindNativeControl(GetDlgItem(dialog_->GetSafeHwnd(), 3011));
    return part ? dynamic_cast<BWListBox10*>(part->Control()) : nullptr;
  }
  // A click on the check box of a row (0-based).
  void ToggleRow(int row) {
    BWListBox10* list = List();
    ASSERT_NE(list, nullptr);
    RECT r{};
    // The rectangle comes back in the list's client coordinates, which is why the click goes to
    // the list and not to the dialog.
    SendMessageW(GetDlgItem(dialog_->GetSafeHwnd(), 3011), LB_GETITEMRECT, row,
                 reinterpret_cast<LPARAM>(&r));
    // The check box at the row's left edge.
    r.right = r.left + 12;
    dialoginput::ClickClient(GetDlgItem(dialog_->GetSafeHwnd(), 3011), r);
  }
  void Click(UINT id) { dialoginput::ClickItem(*dialog_, id); }
  bool Enabled(UINT id) { return dialoginput::ItemEnabled(*dialog_, id); }
  bool Checked(UINT id) { return dialoginput::ItemChecked(*dialog_, id); }
  std::u16string Text(UINT id) { return dialoginput::ItemText(*dialog_, id); }
  std::u16string Cell(int row, int column) {
    // A cell without text gives a null pointer, which reads as an empty string here.
    const CString* text = List()->View().ItemAt(row)->Text(static_cast<size_t>(column));
    return text ? text->str() : u"";
  }
  // Asks the list control itself, whereas Rows()[n].selected is the dialog's own record; tests
  // compare both, since the two must agree. An error answer of -1 for a bad row counts as
  // unchecked.
  bool RowChecked(int row) {
    return SendMessageW(GetDlgItem(dialog_->GetSafeHwnd(), 3011), LB_GETSEL, row, 0) == 1;
  }

  // The first data member is destroyed last, so the dialog, the items and the log are gone before
  // the guard is.
  testsupport::ProcessStateGuard guard_;
  // Four digits with leading zeros, highest first: 0x02F2 is shifted by 12, 8, 4 and 0 and gives
  // "02F2".
  static std::u16string Hex(uint16_t number) {
    const char16_t digits[] = u"0123456789ABCDEF";
    std::u16string text;
    for (int shift = 12; shift >= 0; shift -= 4) text += digits[(number >> shift) & 0xF];
    return text;
  }

  testsupport::ModuleFolder folder_;
  core::CBxOleUIItemList items_;
  std::vector<std::u16string> log_;
  std::unique_ptr<core::CBxLinksDialog> dialog_;
  std::vector<std::u16string> shown_;
  int press_ = 1;
};

TEST_F(LinksDialogTest, LinkedObjectsAreRowsInUpperCaseWithTheirUpdateText) {
  Add(1, u"c:\\docs\\plan.sie", u"a");
  Add(0, u"c:\\docs\\embedded.sie", u"e");
  TestItem& manual = Add(1, u"c:\\docs\\other.sie", u"b");
  manual.automatic = FALSE;
  // This item also keeps automatic TRUE, so the expected "ロック中" shows that the lock hides the
  // update mode.
  TestItem& locked = Add(1, u"c:\\docs\\locked.sie", u"c");
  locked.locked = TRUE;
  Open();
  char16_t caption[16] = {};
  GetWindowTextW(dialog_->GetSafeHwnd(), caption, 16);
  EXPECT_EQ(std::u16string(caption), u"ﾘﾝｸの設定");
  ASSERT_EQ(List()->Count(), 3) << "the embedded object has no row";
  EXPECT_EQ(Cell(0, 1), u"ITEM");
  EXPECT_EQ(Cell(0, 2), u"STAND-IN");
  const char16_t* updates[] = {u"自動", u"手動", u"ロック中"};
  for (int row = 0; row < 3; ++row) EXPECT_EQ(Cell(row, 3), updates[row]) << row;
  EXPECT_EQ(dialog_->Rows()[0].file, u"C:\\DOCS\\PLAN.SIE");
  // Nothing selected.
  for (UINT id : {3040, 3012, 3013, 3014, 3015, 3016, 3017, 3018, 3020})
    EXPECT_FALSE(Enabled(id)) << id;
  // With rows but no selection, selecting all is the one command left on.
  EXPECT_TRUE(Enabled(3019));
  // The automatic radio stays checked although it is disabled, so the pair has a choice even
  // without a selection.
  EXPECT_TRUE(Checked(3012));
  EXPECT_EQ(Text(3032), u"");
}

TEST_F(LinksDialogTest, RowsWithDifferentFilesDisableOpenAndChangeAndEmptyTheFileField) {
  Add(1, u"c:\\docs\\plan.sie", u"a");
  Add(1, u"C:\\DOCS\\Plan.sie", u"b");
  Add(1, u"c:\\docs\\other.sie", u"c");
  Open();
  ToggleRow(0);
  EXPECT_TRUE(dialog_->Rows()[0].selected);
  EXPECT_TRUE(Enabled(3016));
  // Only emptiness is compared, since the field may show a shortened path.
  EXPECT_NE(Text(3032), u"");
  ToggleRow(1);
  EXPECT_TRUE(Enabled(3016)) << "the same file in another case";
  EXPECT_TRUE(Enabled(3017));
  EXPECT_NE(Text(3032), u"");
  ToggleRow(2);
  EXPECT_FALSE(Enabled(3016));
  EXPECT_FALSE(Enabled(3017));
  EXPECT_EQ(Text(3032), u"");
  EXPECT_EQ(Text(3035), u"ITEM") << "the items agree";
  // Three rows, three ticked: nothing is left to select, so the command goes off.
  EXPECT_FALSE(Enabled(3019)) << "every row is selected";
}

TEST_F(LinksDialogTest, LockingDisablesTheUpdateChoicesAndUnlockingRestoresThem) {
  Add(1, u"c:\\docs\\plan.sie", u"a");
  Add(1, u"c:\\docs\\plan.sie", u"b");
  Open();
  ToggleRow(0);
  ToggleRow(1);
  Click(3014);
  EXPECT_EQ(log_, (std::vector<std::u16string>{u"a.SetLinkLock", u"b.SetLinkLock"}));
  for (int row = 0; row < 2; ++row) EXPECT_EQ(Cell(row, 3), u"ロック中");
  // 3014 is missing from this list on purpose: it must stay usable, as it is the way back out of
  // the lock.
  for (UINT id : {3040, 3012, 3013, 3015, 3018, 3016, 3017}) EXPECT_FALSE(Enabled(id)) << id;
  Click(3014);
  for (int row = 0; row < 2; ++row) EXPECT_EQ(Cell(row, 3), u"自動");
  for (UINT id : {3040, 3012, 3013, 3015, 3018, 3016, 3017}) EXPECT_TRUE(Enabled(id)) << id;
  // Manual update for both.
  log_.clear();
  // Both rows are still ticked and unlocked from the steps before, so one click on the manual
  // radio reaches both items.
  Click(3013);
  EXPECT_EQ(log_, (std::vector<std::u16string>{u"a.SetAutoUpdate", u"b.SetAutoUpdate"}));
  for (int row = 0; row < 2; ++row) EXPECT_EQ(Cell(row, 3), u"手動");
}

TEST_F(LinksDialogTest, BreakingEveryLinkLeavesAnEmptyDisabledListWithTheFocusOnClose) {
  Add(1, u"c:\\docs\\plan.sie", u"a");
  Add(1, u"c:\\docs\\plan.sie", u"b");
  Open();
  Click(3019);
  EXPECT_TRUE(RowChecked(0));
  EXPECT_TRUE(RowChecked(1));
  // Answering "いいえ" first proves that the question stands before any BreakLink call; the selection
  // survives it, so the next click on 3018 breaks both rows.
  press_ = 2;
  Click(3018);
  EXPECT_EQ(log_, std::vector<std::u16string>{}) << "answered no";
  EXPECT_EQ(List()->Count(), 2);
  press_ = 1;
  Click(3018);
  EXPECT_EQ(log_, (std::vector<std::u16string>{u"a.BreakLink", u"b.BreakLink"}));
  EXPECT_EQ(List()->Count(), 0);
  EXPECT_TRUE(dialog_->Rows().empty());
  EXPECT_FALSE(Enabled(3011));
  EXPECT_FALSE(Enabled(3019));
  // The list and both selection buttons have nothing to act on any more, so the focus has to rest
  // on a control that is still enabled.
  EXPECT_EQ(BxFocusItem(), dialog_->FindItem(IDCANCEL));
  Click(IDCANCEL);
  INT_PTR result = 0;
  ASSERT_TRUE(BwDialogEnded(dialog_->GetSafeHwnd(), &result));
  // Closing ends with 1, not with the number of the IDCANCEL button that was clicked.
  EXPECT_EQ(result, 1);
}

TEST_F(LinksDialogTest, ALinkThatWouldNotBreakKeepsItsRowSoLaterRowsKeepTheirLinks) {
  TestItem& a = Add(1, u"c:\\docs\\plan.sie", u"a");
  Add(1, u"c:\\docs\\other.sie", u"b");
  // Only a refuses. If the dialog dropped its row anyway, row 0 would show b while the links
  // behind the rows were shifted by one.
  a.breakResult = E_FAIL;
  Open();
  ToggleRow(0);
  Click(3018);
  EXPECT_EQ(log_, std::vector<std::u16string>{u"a.BreakLink"});
  ASSERT_EQ(List()->Count(), 2) << "a is still linked";
  ASSERT_EQ(dialog_->Rows().size(), 2u);
  EXPECT_EQ(dialog_->Rows()[0].file, u"C:\\DOCS\\PLAN.SIE");
  EXPECT_FALSE(dialog_->Rows()[0].selected);
  EXPECT_FALSE(RowChecked(0));
  EXPECT_FALSE(Enabled(3018)) << "nothing is selected";
  // Each remaining row still acts on its own item.
  for (int row = 0; row < 2; ++row) {
    // Each pass ticks one row, locks and unlocks it, then unticks it. Without the last step row 0
    // would still be selected in the second pass and a's calls would mix with b's.
    log_.clear();
    ToggleRow(row);
    Click(3014);  // lock
    Click(3014);  // unlock
    const std::u16string call = row == 0 ? u"a.SetLinkLock" : u"b.SetLinkLock";
    EXPECT_EQ(log_, (std::vector<std::u16string>{call, call})) << row;
    ToggleRow(row);
  }
  // Once a breaks, its row goes and b's row answers for b.
  a.breakResult = S_OK;
  // After this break b moves from row 1 to row 0, so the next tick on row 0 must reach b.
  ToggleRow(0);
  Click(3018);
  ASSERT_EQ(List()->Count(), 1);
  log_.clear();
  ToggleRow(0);
  Click(3014);
  EXPECT_EQ(log_, std::vector<std::u16string>{u"b.SetLinkLock"});
}

TEST_F(LinksDialogTest, EscAndTheCloseBoxEndTheDialogWithOne) {
  struct Case {
    const char* what;
    // The lambdas capture nothing, so they fit a plain function pointer and get the window as an
    // argument.
    void (*act)(HWND);
  };
  const Case cases[] = {
      {"Esc",
       [](HWND) {
         BwFeedKey(VK_ESCAPE, true);
         BwFeedKey(VK_ESCAPE, false);
       }},
      {"close box", [](HWND w) { PostMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };
  Add(1, u"c:\\docs\\plan.sie", u"a");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open();
    HWND hwnd = dialog_->GetSafeHwnd();
    c.act(hwnd);
    // The messages go through the dialog's keys, as in a modeless
    // dialog's owner loop.
    MSG msg;
    // IsDialogMessageW turns Esc into the cancel command; a message it does not take, such as the
    // posted close, is dispatched to its window.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (!IsDialogMessageW(hwnd, &msg)) DispatchMessageW(&msg);
    }
    INT_PTR result = 0;
    ASSERT_TRUE(BwDialogEnded(hwnd, &result));
    EXPECT_EQ(result, 1);
    // The result has been read by now. The old window must go before the next pass calls Open,
    // which replaces the dialog object.
    dialog_->DestroyWindow();
  }
}

TEST_F(LinksDialogTest, AFailedOpenShowsTheMessageOfItsResult) {
  struct Case {
    HRESULT result;
    uint32_t message;  // 0: none
  };
  // Five results have a message of their own; E_FAIL stands for the rest and must leave shown_
  // empty.
  const Case cases[] = {{CO_E_APPNOTFOUND, 0x0354},  {OLE_E_STATIC, 0x0352},
                        {MK_E_CANTOPENFILE, 0x03F2}, {CO_E_ERRORINAPP, 0x0351},
                        {E_OUTOFMEMORY, 0x0353},     {E_FAIL, 0}};
  TestItem& item = Add(1, u"c:\\docs\\plan.sie", u"a");
  Open();
  ToggleRow(0);
  for (const Case& c : cases) {
    // The same dialog and ticked row serve all cases, so this also needs a failed open to leave
    // the selection and the button as they were.
    item.openResult = c.result;
    shown_.clear();
    Click(3016);
    EXPECT_EQ(shown_, c.message ? std::vector<std::u16string>{Hex(static_cast<uint16_t>(c.message))}
                                : std::vector<std::u16string>{})
        << std::hex << c.result;
  }
}

TEST_F(LinksDialogTest, TheNewSourceIsOfferedByItsExtension) {
  Add(1, u"c:\\web\\page.html", u"a");
  Open();
  ToggleRow(0);
  core::OleFileSelectRequest asked;
  std::u16string answer;
  core::SetOleFileChoiceForTest(
      [&](const core::OleFileSelectRequest& request, std::u16string* path) {
        // The request is copied because the checks run after the click, when the callback's
        // argument may be gone.
        asked = request;
        *path = answer;
        // 2 means cancelled and 1 means chosen. The answer is never filled in this test, so the
        // dialog is cancelled and the item stays untouched.
        return answer.empty() ? 2 : 1;
      });
  Click(3017);
  ASSERT_EQ(asked.filterNames.size(), 2u);
  // The filter comes from the last three characters of the name, not from the text after the dot:
  // "page.html" gives "tml", upper case in the label and lower case in the pattern.
  EXPECT_EQ(asked.filterNames[0], u"TMLﾌｧｲﾙ(*.tml)");
  EXPECT_EQ(asked.filterNames[1], u"すべてのﾌｧｲﾙ(*.*)");
  // The folder is cut from the row's upper-case path and keeps its closing backslash.
  EXPECT_EQ(asked.initialPath, u"C:\\WEB\\");
  EXPECT_EQ(asked.caption, u"ﾘﾝｸの変更");
  EXPECT_EQ(asked.recordPath, u"Common\\OleUI\\Links\\FileSelect");
  EXPECT_EQ(asked.toolbarMask, 0x43EF0000u);
  EXPECT_TRUE(log_.empty()) << "cancelled";
}

// 更新 and 開く act on the selected rows only, in row order.
TEST_F(LinksDialogTest, UpdateAndOpenCallEachSelectedRowInOrder) {
  struct Case {
    UINT button;
    const char16_t* call;
  };
  Add(1, u"c:\\docs\\plan.sie", u"a");
  Add(1, u"c:\\docs\\plan.sie", u"b");
  Add(1, u"c:\\docs\\plan.sie", u"c");
  Open();
  // The rows are ticked last first, so a.… before c.… in the log can only come from row order and
  // not from the order of the clicks.
  ToggleRow(2);
  ToggleRow(0);
  for (const Case& c : {Case{3015, u"UpdateFromServer"}, Case{3016, u"DoVerb"}}) {
    log_.clear();
    Click(c.button);
    EXPECT_EQ(log_, (std::vector<std::u16string>{std::u16string(u"a.") + c.call,
                                                 std::u16string(u"c.") + c.call}))
        << c.button;
  }
}

// 全選択解除 takes the focus to 終了 and leaves nothing selected.
TEST_F(LinksDialogTest, DeselectAllLeavesNothingSelectedWithTheFocusOnClose) {
  Add(1, u"c:\\docs\\plan.sie", u"a");
  Add(1, u"c:\\docs\\other.sie", u"b");
  Open();
  Click(3019);
  ASSERT_TRUE(Enabled(3020));
  Click(3020);
  EXPECT_FALSE(RowChecked(0));
  EXPECT_FALSE(RowChecked(1));
  for (const auto& row : dialog_->Rows()) EXPECT_FALSE(row.selected);
  // The same controls are off as in a freshly opened dialog without a selection.
  for (UINT id : {3040, 3012, 3013, 3014, 3015, 3016, 3017, 3018, 3020})
    EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_TRUE(Enabled(3019));
  EXPECT_EQ(Text(3032), u"");
  EXPECT_EQ(BxFocusItem(), dialog_->FindItem(IDCANCEL));
}

// The radios are disabled while a selected row is locked; a program that
// still sends the choice changes the rows before the locked one only.
TEST_F(LinksDialogTest, TheUpdateChoiceStopsAtTheFirstLockedRow) {
  Add(1, u"c:\\docs\\plan.sie", u"a");
  Add(1, u"c:\\docs\\plan.sie", u"b").locked = TRUE;
  Add(1, u"c:\\docs\\plan.sie", u"c");
  Open();
  Click(3019);
  EXPECT_FALSE(Enabled(3013));
  HWND hwnd = dialog_->GetSafeHwnd();
  // A disabled radio takes no click, so the test sets the two check states itself and then sends
  // the BN_CLICKED notice straight to the dialog.
  dialog_->FindItem(3012)->SendMessage(BM_SETCHECK, BST_UNCHECKED, 0);
  dialog_->FindItem(3013)->SendMessage(BM_SETCHECK, BST_CHECKED, 0);
  ASSERT_FALSE(Checked(3012));
  SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(3013, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(hwnd, 3013)));
  // a is changed, b is locked and ends the loop, and c is never asked although it is unlocked and
  // selected.
  EXPECT_EQ(log_, std::vector<std::u16string>{u"a.SetAutoUpdate"});
  EXPECT_EQ(Cell(0, 3), u"手動");
  EXPECT_EQ(Cell(1, 3), u"ロック中");
  EXPECT_EQ(Cell(2, 3), u"自動");
  EXPECT_TRUE(dialog_->Rows()[2].automatic);
}

// A chosen file whose class cannot be read (no compound file) is refused
// like one without a server.
TEST_F(LinksDialogTest, ANewSourceWhoseClassCannotBeReadIsRefused) {
  Add(1, u"c:\\docs\\plan.sie", u"a");
  Open();
  ToggleRow(0);
  // The file exists and can be opened, so the refusal comes from its contents and not from a
  // missing path.
  const std::string plain = ::testing::TempDir() + "links_plain.txt";
  {
    FILE* f = std::fopen(plain.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not a compound file", f);
    std::fclose(f);
  }
  guard_.AtEnd([plain] { std::remove(plain.c_str()); });
  const std::u16string answer = win::WindowsPathFromLinux(plain);
  core::SetOleFileChoiceForTest([&](const core::OleFileSelectRequest&, std::u16string* path) {
    *path = answer;
    return 1;
  });
  Click(3017);
  EXPECT_EQ(shown_, std::vector<std::u16string>{u"02F2"});
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(dialog_->Rows()[0].file, u"C:\\DOCS\\PLAN.SIE");
}

// A compound file whose root names the class, named by its Windows path.
std::u16string ClassedFile(const std::string& name, const char16_t* clsid) {
  const std::string path = ::testing::TempDir() + name;
  const std::u16string windows = win::WindowsPathFromLinux(path);
  IStorage* root = nullptr;
  // STGM_CREATE replaces a file left by an earlier run. The storage is opened in direct mode, so
  // SetClass needs no Commit.
  EXPECT_EQ(StgCreateDocfile(windows.c_str(), STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE,
                             0, &root),
            S_OK);
  if (root) {
    root->SetClass(ClassOf(clsid));
    // The storage is held with exclusive sharing, so it must be closed before the dialog opens the
    // file to read its class.
    root->Release();
  }
  return windows;
}

// The new source's class decides: the application's own documents and
// classes without a server are refused with 0x040102F2 and nothing
// changes; a class with a server becomes every selected row's source.
TEST_F(LinksDialogTest, ANewSourceNeedsAServerAndMayNotBeAProductDocument) {
  const std::u16string own = u"{B6200001-0000-0000-0000-000000000001}";
  const std::u16string bare = u"{B6200001-0000-0000-0000-000000000002}";
  const std::u16string served = u"{B6200001-0000-0000-0000-000000000003}";
  // The first class has a server, so only its ProgID, the one given to the dialog in Open, can get
  // it refused. The second has a ProgID but no server, and the third a server alone.
  const std::pair<std::u16string, std::u16string> keys[] = {
      {u"CLSID\\" + own + u"\\ProgID", u"DRAVIK.Document.9"},
      {u"CLSID\\" + own + u"\\LocalServer32", u"dravik.exe"},
      {u"CLSID\\" + bare + u"\\ProgID", u"BwLinkSource.Bare"},
      {u"CLSID\\" + served + u"\\LocalServer32", u"server.exe"}};
  for (const auto& [path, value] : keys) {
    ASSERT_TRUE(win::RegWriteString(HKEY_CLASSES_ROOT, path, nullptr, value));
    // The search starts at 6, behind "CLSID\", and finds the backslash after the 38 characters of
    // the class id. The first 44 characters are therefore the class's own key, and the cleanup
    // leaves the rest of CLSID alone.
    const std::u16string owned = path.substr(0, path.find(u'\\', 6));
    guard_.AtEnd([owned] { RegDeleteTreeW(HKEY_CLASSES_ROOT, owned.c_str()); });
  }
  Add(1, u"c:\\docs\\plan.sie", u"a");
  Add(1, u"c:\\docs\\plan.sie", u"b");
  Open();
  ToggleRow(0);
  ToggleRow(1);
  std::u16string answer;
  core::SetOleFileChoiceForTest([&](const core::OleFileSelectRequest&, std::u16string* path) {
    *path = answer;
    return 1;
  });
  for (const std::pair<std::string, const std::u16string*> refused :
       {std::pair<std::string, const std::u16string*>{"links_own.cfb", &own},
        {"links_bare.cfb", &bare}}) {
    // The callback holds `answer` by reference, so a new value set here is what the next click
    // gets.
    answer = ClassedFile(refused.first, refused.second->c_str());
    shown_.clear();
    Click(3017);
    EXPECT_EQ(shown_, std::vector<std::u16string>{u"02F2"}) << refused.first;
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(dialog_->Rows()[0].file, u"C:\\DOCS\\PLAN.SIE");
  }
  answer = ClassedFile("links_served.cfb", served.c_str());
  shown_.clear();
  Click(3017);
  EXPECT_TRUE(shown_.empty());
  // The user is asked once and the one choice goes to both selected rows.
  EXPECT_EQ(log_, (std::vector<std::u16string>{u"a.SetLinkSource", u"b.SetLinkSource"}));
  for (const auto& row : dialog_->Rows()) {
    // The chosen path is kept exactly as it was returned, unlike the paths read at opening, which
    // are put in upper case.
    EXPECT_EQ(row.file, answer);
    EXPECT_EQ(row.item, u"");
    EXPECT_EQ(row.type, u"New type");
  }
  EXPECT_EQ(Text(3035), u"");
  EXPECT_EQ(Text(3038), u"New type");
  EXPECT_EQ(Cell(1, 1), u"");
}

// Link file names of 1,024 characters are shortened for the row and the
// file field; a name shorter than an extension offers itself as the
// filter.
TEST_F(LinksDialogTest, LongAndShortLinkFileNamesAreFittedWithoutReadingPastThem) {
  // 3 characters of "c:\", 1015 of folder name and 6 of "\a.sie" make 1,024.
  const std::u16string longName = u"c:\\" + std::u16string(1015, u'd') + u"\\a.sie";
  ASSERT_EQ(longName.size(), 1024u);
  Add(1, longName, u"a");
  Add(1, u"c:", u"b");
  Open();
  ToggleRow(0);
  const std::u16string field = Text(3032);
  EXPECT_FALSE(field.empty());
  EXPECT_LT(field.size(), longName.size());
  EXPECT_LT(Cell(0, 0).size(), longName.size());
  // Row 0 must be unticked first: two rows with different files would disable 3017.
  ToggleRow(0);
  ToggleRow(1);
  core::OleFileSelectRequest asked;
  core::SetOleFileChoiceForTest([&](const core::OleFileSelectRequest& request, std::u16string*) {
    asked = request;
    return 2;
  });
  Click(3017);
  ASSERT_EQ(asked.filterNames.size(), 2u);
  // "c:" has only two characters, so the whole name stands in for the extension.
  EXPECT_EQ(asked.filterNames[0], u"C:ﾌｧｲﾙ(*.c:)");
  // The whole long name is split for the new source's folder and filter.
  ToggleRow(1);
  ToggleRow(0);
  // Emptied so that the values of the first request cannot pass for those of the second.
  asked = {};
  Click(3017);
  // The shortening is for display only: the request still gets the full folder, 1,015 letters
  // long.
  EXPECT_EQ(asked.initialPath, u"C:\\" + std::u16string(1015, u'D') + u"\\");
  ASSERT_EQ(asked.filterNames.size(), 2u);
  EXPECT_EQ(asked.filterNames[0], u"SIEﾌｧｲﾙ(*.sie)");
  EXPECT_TRUE(log_.empty()) << "cancelled";
}

// Two links to one file, both selected, as the user sees the dialog before
// breaking them.
TEST_F(LinksDialogTest, TwoLinksToOneFileLookLikeTheReferencePicture) {
  Add(1, u"c:\\docs\\plan.sie", u"a");
  Add(1, u"c:\\docs\\plan.sie", u"b");
  Open();
  ToggleRow(0);
  ToggleRow(1);
  // Both stay enabled for two rows because the rows name one file.
  EXPECT_TRUE(Enabled(3016));
  EXPECT_TRUE(Enabled(3017));
  HWND hwnd = dialog_->GetSafeHwnd();
  // Repaints the dialog and its controls at once, so the picture shows the ticks just made and not
  // an older state.
  RedrawWindow(hwnd, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  dialoginput::Pump();
  const testsupport::Picture written = testsupport::WrittenWindowPicture(hwnd, "links_dialog.png");
  EXPECT_TRUE(testsupport::MatchesReferencePicture(written, "dialogs/links_dialog.png"));
}

// The server rule over classes this test writes.
TEST(LinkServerRule, ServersAreFoundThroughLocalServerProgIdOrTreatAs) {
  testsupport::ProcessStateGuard guard;
  // Writes a default value and books its removal. A failed ASSERT here leaves only the lambda, not
  // the test.
  auto key = [&](const std::u16string& path, const std::u16string& value) {
    ASSERT_TRUE(win::RegWriteString(HKEY_CLASSES_ROOT, path, nullptr, value));
    const std::u16string top = path.substr(0, path.find(u'\\'));
    // Under CLSID only the class's own key may be deleted; for a ProgID the whole top key belongs
    // to the test.
    const std::u16string owned = top == u"CLSID" ? path.substr(0, path.find(u'\\', 6)) : top;
    guard.AtEnd([owned] { RegDeleteTreeW(HKEY_CLASSES_ROOT, owned.c_str()); });
  };
  const std::u16string base = u"CLSID\\{B6100001-0000-0000-0000-0000000000";
  key(base + u"01}\\LocalServer32", u"server.exe");
  // The second way to a server: the class has no LocalServer32, but its ProgID names a key with a
  // StdFileEditing server.
  key(base + u"02}\\ProgID", u"BwLinkRule.Ole1");
  key(u"BwLinkRule.Ole1\\protocol\\StdFileEditing\\server", u"old.exe");
  key(base + u"03}\\ProgID", u"BwLinkRule.NoServer");
  key(base + u"04}\\TreatAs", u"{B6100001-0000-0000-0000-000000000001}");
  // A target that is no class id leads nowhere, so the class counts as having no server.
  key(base + u"05}\\TreatAs", u"not a class id");
  // A chain of TreatAs: 10 -> 11 -> ... -> 16 (the server) is seven levels.
  for (int i = 10; i < 16; ++i) {
    // For i = 10 this writes class 10 with target 11, and for i = 15 class 15 with target 16.
    // Starting at 11 the rule visits six classes and finds the server; starting at 10 it would
    // need a seventh and gives up.
    key(base + std::u16string(u"1") + static_cast<char16_t>(u'0' + i - 10) + u"}\\TreatAs",
        u"{B6100001-0000-0000-0000-0000000000" + std::u16string(u"1") +
            static_cast<char16_t>(u'0' + i - 9) + u"}");
  }
  key(base + u"16}\\LocalServer32", u"deep.exe");
  // A loop.
  key(base + u"20}\\TreatAs", u"{B6100001-0000-0000-0000-000000000021}");
  key(base + u"21}\\TreatAs", u"{B6100001-0000-0000-0000-000000000020}");
  // A ProgID value longer than 40 bytes is not read.
  const std::u16string longProgId(45, u'P');
  key(base + u"22}\\ProgID", longProgId);
  // The server key is written even for a name that is too long. FALSE for that class therefore
  // comes from the length alone; the same holds for classes 24 and 26.
  key(longProgId + u"\\protocol\\StdFileEditing\\server", u"long.exe");
  // The edge: 39 characters and the terminator fill the 40 bytes; 40
  // characters do not fit.
  const std::u16string fitting(39, u'F'), overfull(40, u'O');
  key(base + u"23}\\ProgID", fitting);
  key(fitting + u"\\protocol\\StdFileEditing\\server", u"fits.exe");
  key(base + u"24}\\ProgID", overfull);
  key(overfull + u"\\protocol\\StdFileEditing\\server", u"over.exe");
  // The bytes are counted in the code page: 19 double-byte characters fit,
  // 20 do not.
  const std::u16string wideFitting(19, u'ア'), wideOverfull(20, u'ア');
  key(base + u"25}\\ProgID", wideFitting);
  key(wideFitting + u"\\protocol\\StdFileEditing\\server", u"fits.exe");
  key(base + u"26}\\ProgID", wideOverfull);
  key(wideOverfull + u"\\protocol\\StdFileEditing\\server", u"over.exe");
  struct Case {
    const char16_t* last;
    BOOL server;
  };
  // Class 99 has no key at all and stands for an unregistered class.
  const Case cases[] = {{u"01", TRUE},  {u"02", TRUE}, {u"03", FALSE}, {u"04", TRUE},
                        {u"05", FALSE}, {u"11", TRUE}, {u"10", FALSE}, {u"20", FALSE},
                        {u"22", FALSE}, {u"23", TRUE}, {u"24", FALSE}, {u"25", TRUE},
                        {u"26", FALSE}, {u"99", FALSE}};
  for (const Case& c : cases) {
    const std::u16string text =
        u"{B6100001-0000-0000-0000-0000000000" + std::u16string(c.last) + u"}";
    EXPECT_EQ(core::ClassHasLinkServer(ClassOf(text.c_str())), c.server)
        << std::string(c.last, c.last + 2);
  }
}

// A ProgID value that fills the rule's 40 bytes without its terminator is
// read within the bytes the registry gave, and is not taken as a name.
TEST(LinkServerRule, AValueWithoutTerminatorIsReadOnlyWithinItsBytes) {
  testsupport::ProcessStateGuard guard;
  const std::u16string path = u"CLSID\\{B6100001-0000-0000-0000-000000000030}\\ProgID";
  // Booked before the key is made, so a failed check further down still removes it.
  guard.AtEnd([] {
    RegDeleteTreeW(HKEY_CLASSES_ROOT, u"CLSID\\{B6100001-0000-0000-0000-000000000030}");
  });
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  const std::u16string full(40, u'Q');
  // The size covers 40 characters of two bytes, 80 in all, and leaves the terminator out. The
  // value is set through the raw call because the test must choose the exact byte count.
  ASSERT_EQ(RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(full.data()),
                           static_cast<DWORD>(full.size() * sizeof(char16_t))),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_FALSE(
      core::ClassHasLinkServer(ClassOf(u"{B6100001-0000-0000-0000-000000000030}")));
}

}  // namespace linksdialogtest
