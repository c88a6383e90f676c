// The colour palette dialogs with a stand-in user: the dialog responder
// acts in the palette dialog (clicks on its buttons, a choice in its
// list), answers the message boxes, types names into the palette name
// dialog and values into the colour edit dialog's edits. Checked: the
// templates, what the buttons leave enabled, what reaches the store, and
// how the colour edit dialog keeps its controls in step.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CoreDialogTemplate.h"
#include "../../core/framework/ResourceModules.h"
#include "AutoWidthComboBox.h"
#include "BWEditText10.h"
#include "BuiltInCtrl.h"
#include "ColorControls.h"
#include "GridPickers.h"
#include "ColorEditDialog.h"
#include "ColorPaletteDialog.h"
#include "ColorPaletteStore.h"
#include "GridPickers.h"
#include "DialogSteps.h"
#include "GridPickers.h"
#include "MessageBoxes.h"
#include "MessageDialogs.h"
#include "PaletteNameDialog.h"
#include "PaletteRegistry.h"
#include "ProcessStateGuard.h"
#include "win/Dialog.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/Windows.h"
#include "zidu/Dialog.h"

namespace palette_dialogs_test {

using namespace palettetest;
using core::CColorEditDialog;
using core::CColorPaletteDialog;
using core::CPaletteNameDialog;

// A name the user never types: the name dialog sets its member only when
// it accepts a name.
const std::u16string kNotAccepted = u"\x01";
// The message boxes' buttons of set 2: "はい" first, "いいえ" second.
constexpr int kPressYes = 1;
// Both values are offsets that Respond adds to 1007: "はい" becomes command 1008 and "いいえ" command
// 1009.
constexpr int kPressNo = 2;

using dialogtest::Native;

// The buffer takes 127 characters and the terminator, so a longer text comes back cut. It starts
// zeroed, so a window without text gives an empty string.
std::u16string WindowText(HWND window) {
  WCHAR text[128] = {};
  GetWindowTextW(window, text, 128);
  return std::u16string(text);
}

// The fixture plays the user: every dialog that reaches the responder ends up in Respond, which
// reads what to do from the members below and records what it saw there. A test fills the queues
// first, then calls Run, and the nested dialogs opened by its clicks take from them in order.
class PaletteDialogs : public testing::Test {
 protected:
  void SetUp() override {
    guard_
        .Reset([] {
          RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax");
          core::ReleaseCurrentColorPalette();
        })
        .Reset(core::messages::FreeMessageModules)
        .Reset([] { BwSetDialogResponder({}); });
    // The responder captures this fixture and must not outlive it; the last reset above puts an
    // empty one in its place.
    BwSetDialogResponder([this](CDialog& dialog) { return Respond(dialog); });
  }
  void TearDown() override { guard_.Release(); }

  // ---- the stand-in user ----

  INT_PTR Respond(CDialog& dialog) {
    // The dynamic type of the dialog picks the user's part. A click made inside inPalette can open
    // a further dialog, so this method is entered again before the outer call has returned.
    if (auto* palette = dynamic_cast<CColorPaletteDialog*>(&dialog)) {
      if (inPalette) inPalette(*palette);
      // The palette dialog is left as if by Close, whose id in the template is 2, the value of
      // IDCANCEL. Its changes are not lost by that: the tests read them from the store while the
      // dialog is still open.
      return IDCANCEL;
    }
    if (auto* box = dynamic_cast<core::messages::CMessageBoxDialog*>(&dialog)) {
      std::u16string text;
      // The text of a box may be spread over several controls. The ids 1000 to 1007 are joined in
      // order, hidden ones are left out, and the buttons from 1008 on are not reached.
      for (int id = 1000; id < 1008; ++id)
        if (box->IsControlShown(id)) text += box->ControlText(id);
      boxes.push_back(text);
      // Each box uses up one answer, a plain message as well as a question, so the answers must
      // stand in the order in which the boxes appear. With none left the user says no, and an
      // unexpected question deletes nothing.
      const int press = answers.empty() ? kPressNo : answers.front();
      if (!answers.empty()) answers.erase(answers.begin());
      SendMessageW(dialog.GetSafeHwnd(), WM_COMMAND, static_cast<WPARAM>(1007 + press), 0);
      return 1007 + press;
    }
    if (auto* ask = dynamic_cast<CPaletteNameDialog*>(&dialog)) {
      auto* edit = Native<BWEditText10>(ask->GetSafeHwnd(), CPaletteNameDialog::kNameEditId);
      EXPECT_NE(edit, nullptr);
      if (!edit) return IDCANCEL;
      // The proposal is noted before anything is typed, so it is there even when the user has no
      // name and cancels.
      proposals.push_back(std::u16string(edit->Text().str()));
      // Each name is typed over the whole text and OK pressed; with no
      // name left the user cancels.
      while (!names.empty()) {
        const std::u16string name = names.front();
        names.erase(names.begin());
        // The marker is put back before each OK, so that a refusal can be told from an earlier
        // success. With "A" in the store and the names "A" and "C", the first OK leaves the marker
        // and the loop goes on; the second replaces it and IDOK is returned.
        ask->name = kNotAccepted;
        edit->SetText(name.c_str());
        SendMessageW(ask->GetSafeHwnd(), WM_COMMAND, IDOK, 0);
        if (ask->name != kNotAccepted) return IDOK;
      }
      return IDCANCEL;
    }
    if (auto* edit = dynamic_cast<CColorEditDialog*>(&dialog)) {
      // Taken before inColourEdit can change anything, so this is the colour the dialog was opened
      // with. Cancelled edits are noted too.
      editedFrom.push_back(edit->color);
      if (inColourEdit) inColourEdit(*edit);
      if (!acceptColourEdit) return IDCANCEL;
      SendMessageW(edit->GetSafeHwnd(), WM_COMMAND, IDOK, 0);
      return IDOK;
    }
    return IDCANCEL;
  }

  // Runs the palette dialog while the user does `act` in it.
  void Run(std::function<void(CColorPaletteDialog&)> act) {
    // The action is called from Respond while DoModal runs, so locals of the test that it captures
    // by reference are still alive. An ASSERT that fails in it leaves only the action, and the
    // dialog is still closed.
    inPalette = std::move(act);
    CColorPaletteDialog dialog;
    dialog.DoModal();
  }

  // ---- what the user does in the palette dialog ----

  // The buttons are items the dialog draws itself.
  static CBxDlgItem* Item(HWND dialog, UINT id) {
    CBxDialog* owner = CBxDialog::FromDialogWindow(dialog);
    return owner ? owner->FindItem(id) : nullptr;
  }
  // An item that is not found counts as disabled, as does a hidden one.
  static bool Enabled(HWND dialog, UINT id) {
    CBxDlgItem* item = Item(dialog, id);
    return item && item->IsVisibleAndEnabled();
  }
  static bool Focused(HWND dialog, UINT id) {
    // The first test matters when no item has the focus: without it a null focus would equal the
    // null of an item that was not found, and the answer would be true.
    return BxFocusItem() && BxFocusItem() == Item(dialog, id);
  }
  // A click on an enabled button.
  static void Click(HWND dialog, UINT id) {
    // The command is sent straight to the dialog and would get there even with the button
    // disabled, so the state is checked first. A failure here returns from Click without the
    // command, but the calling test carries on.
    ASSERT_TRUE(Enabled(dialog, id)) << id;
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
  }
  static HWND List(HWND dialog) {
    return ::GetDlgItem(dialog, CColorPaletteDialog::kPaletteListId);
  }
  static std::vector<std::u16string> ListTexts(HWND dialog) {
    std::vector<std::u16string> texts;
    const auto count = SendMessageW(List(dialog), CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      // CB_GETLBTEXT is told no buffer size, so a name must fit 127 characters and the terminator.
      // The longest name these tests store has 40.
      WCHAR text[128] = {};
      SendMessageW(List(dialog), CB_GETLBTEXT, static_cast<WPARAM>(i),
                   reinterpret_cast<LPARAM>(text));
      texts.emplace_back(text);
    }
    return texts;
  }
  // The index counts from 0 and is -1 (CB_ERR) when nothing is selected.
  static int ListSelection(HWND dialog) {
    return static_cast<int>(SendMessageW(List(dialog), CB_GETCURSEL, 0, 0));
  }
  static void ChoosePalette(HWND dialog, int index) {
    SendMessageW(List(dialog), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // CB_SETCURSEL does not notify the parent, so the message a user's choice would bring is sent
    // by hand; without it the dialog would not learn of the new selection.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(CColorPaletteDialog::kPaletteListId, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(List(dialog)));
  }
  static BWColorSelect10* Swatches(HWND dialog) {
    return Native<BWColorSelect10>(dialog, CColorPaletteDialog::kSwatchesId);
  }
  // The colours come as COLORREFs, 0x00BBGGRR, while the store helpers give 0xRRGGBB. ColorAt
  // counts from 0, unlike the selected swatch, which counts from 1. Without the control the list
  // is empty, as for a palette of no colours.
  static std::vector<uint32_t> SwatchColours(HWND dialog) {
    std::vector<uint32_t> colours;
    BWColorSelect10* swatches = Swatches(dialog);
    for (int i = 0; swatches && i < swatches->ItemCount(); ++i)
      colours.push_back(static_cast<uint32_t>(swatches->ColorAt(i)));
    return colours;
  }
  // Property 4 is the number of the selected swatch, counted from 1; 0 means that none is
  // selected, and is also the answer when the control is not found.
  static LONG SelectedSwatch(HWND dialog) {
    LONG number = 0;
    if (IBxCtrl* part = FindNativeControl(::GetDlgItem(dialog, CColorPaletteDialog::kSwatchesId)))
      part->GetProperty(4, VT_I4, &number);
    return number;
  }
  static void SelectSwatch(HWND dialog, LONG number) {
    if (IBxCtrl* part = FindNativeControl(::GetDlgItem(dialog, CColorPaletteDialog::kSwatchesId)))
      part->SetProperty(4, VT_I4, number);
  }
  // Which of Register, Delete, Edit colour, Add colour and Delete colour
  // are enabled, as "RXEAD" with "-" for a disabled one.
  static std::string Buttons(HWND dialog) {
    // The letters keep the order of the table, so a whole state compares as one string: "R-EAD"
    // has only Delete disabled, "-X-A-" is what a palette without colours leaves.
    std::string shown;
    const std::pair<UINT, char> buttons[] = {{CColorPaletteDialog::kRegisterId, 'R'},
                                             {CColorPaletteDialog::kDeleteId, 'X'},
                                             {CColorPaletteDialog::kEditColorId, 'E'},
                                             {CColorPaletteDialog::kAddColorId, 'A'},
                                             {CColorPaletteDialog::kDeleteColorId, 'D'}};
    for (const auto& [id, letter] : buttons) shown += Enabled(dialog, id) ? letter : '-';
    return shown;
  }

  // ---- typing into the colour edit dialog ----

  static void TypeInto(HWND dialog, UINT id, const std::string& digits) {
    // The focus is set before the keys, and the digits then replace the value shown: "9" typed
    // over a red of 0x44 gives 9, not 689.
    HWND edit = ::GetDlgItem(dialog, static_cast<int>(id));
    ::SetFocus(edit);
    for (char digit : digits) {
      // The key codes of 0 to 9 are the same as their characters, which is why the character can
      // be sent as it is. This holds for digits only: "-" and "." have the codes of Insert and
      // Delete.
      SendMessageW(edit, WM_KEYDOWN, static_cast<WPARAM>(digit), 0);
      SendMessageW(edit, WM_KEYUP, static_cast<WPARAM>(digit), 0);
    }
  }
  static LONG EditValue(HWND dialog, UINT id) {
    // The start value of -1 lies outside the range of all six edits, so an edit that was not found
    // cannot pass for one that shows 0.
    LONG value = -1;
    if (IBxCtrl* edit = FindNativeControl(::GetDlgItem(dialog, static_cast<int>(id))))
      edit->GetProperty(0, VT_I4, &value);
    return value;
  }
  static std::u16string EditText(HWND dialog, UINT id) {
    return WindowText(::GetDlgItem(dialog, static_cast<int>(id)));
  }

  // The two actions run inside Respond while their dialog is open. Left empty, they do nothing.
  std::function<void(CColorPaletteDialog&)> inPalette;
  std::function<void(CColorEditDialog&)> inColourEdit;
  // When false, the colour edit is left without OK being sent, after inColourEdit has run.
  bool acceptColourEdit = true;
  // Answers and names are queues used up from the front. Boxes, proposals and editedFrom only grow
  // during a test, so a loop over cases must clear those it compares.
  std::vector<int> answers;
  std::vector<std::u16string> boxes;
  std::vector<std::u16string> names;
  std::vector<std::u16string> proposals;
  std::vector<COLORREF> editedFrom;
  // As the last member it is destroyed first, while the queues and actions that the responder uses
  // still exist.
  testsupport::ProcessStateGuard guard_;
};

// ---- the templates ----

TEST_F(PaletteDialogs, TheTemplatesHoldTheDialogsAndTheirItems) {
  // One expected control. The order in the table counts as well, since the items are compared by
  // position.
  struct Item {
    DWORD id;
    WORD kind;             // 0x80 button, 0x82 static, 0x85 combo box; 0: by name
    const char16_t* name;  // the class by name
    const char16_t* text;
  };
  struct Template {
    UINT id;
    const char16_t* caption;
    // Width and height are in dialog units, as a template stores them, not in pixels.
    short cx, cy;
    std::vector<Item> items;
  };
  const Template templates[] = {
      {31013,
       u"ｶﾗｰﾊﾟﾚｯﾄ",
       214,
       157,
       {{1218, 0x82, nullptr, u"ﾊﾟﾚｯﾄ名(&N)"},
        {1200, 0x85, nullptr, u""},
        {1201, 0x80, nullptr, u"登録(&R)..."},
        {1202, 0x80, nullptr, u"削除(&X)"},
        {1203, 0, u"BWCOLORSELECT10", u""},
        {2, 0x80, nullptr, u"閉じる"},
        {9, 0x80, nullptr, u"ﾍﾙﾌﾟ(&H)"},
        {1205, 0x80, nullptr, u"ｶﾗｰ編集(&E)..."},
        {1206, 0x80, nullptr, u"ｶﾗｰ追加(&A)..."},
        {1207, 0x80, nullptr, u"ｶﾗｰ削除(&D)"}}},
      {31014,
       u"ﾊﾟﾚｯﾄ名の登録",
       184,
       52,
       {{1218, 0x82, nullptr, u"ﾊﾟﾚｯﾄ名(&N)"},
        {1217, 0, u"BWEDITTEXT10", u""},
        {1, 0x80, nullptr, u"OK"},
        {2, 0x80, nullptr, u"ｷｬﾝｾﾙ"},
        {9, 0x80, nullptr, u"ﾍﾙﾌﾟ(&H)"}}},
      {31015,
       u"ｶﾗｰ編集",
       208,
       204,
       {{1216, 0, u"BWCOLOREDIT10", u""},
        {1215, 0, u"BWCOLORBAR10", u""},
        {1219, 0x82, nullptr, u"色相(&U)"},
        {1208, 0, u"BWEDITVALUE10", u""},
        {1220, 0x82, nullptr, u"彩度(&S)"},
        {1209, 0, u"BWEDITVALUE10", u""},
        {1221, 0x82, nullptr, u"明度(&V)"},
        {1210, 0, u"BWEDITVALUE10", u""},
        {1222, 0x82, nullptr, u"赤(&R)"},
        {1211, 0, u"BWEDITVALUE10", u""},
        {1223, 0x82, nullptr, u"緑(&G)"},
        {1212, 0, u"BWEDITVALUE10", u""},
        {1224, 0x82, nullptr, u"青(&B)"},
        {1213, 0, u"BWEDITVALUE10", u""},
        {1, 0x80, nullptr, u"OK"},
        {2, 0x80, nullptr, u"ｷｬﾝｾﾙ"},
        {9, 0x80, nullptr, u"ﾍﾙﾌﾟ(&H)"}}},
  };
  for (const Template& t : templates) {
    SCOPED_TRACE(t.id);
    const std::optional<BwDialogTemplate> dialogParsed = testsupport::CoreDialogTemplate(t.id);
    ASSERT_TRUE(dialogParsed.has_value());
    const BwDialogTemplate& dialog = *dialogParsed;
    EXPECT_EQ(dialog.title, t.caption);
    EXPECT_EQ(dialog.cx, t.cx);
    EXPECT_EQ(dialog.cy, t.cy);
    // The loop below indexes both lists with the same i, so a different count has to stop the test
    // here.
    ASSERT_EQ(dialog.items.size(), t.items.size());
    for (size_t i = 0; i < t.items.size(); ++i) {
      const Item& want = t.items[i];
      const BwDialogItem& got = dialog.items[i];
      SCOPED_TRACE(want.id);
      EXPECT_EQ(got.id, want.id);
      // A template names a control's class either by a string or by a number for the predefined
      // ones, so only one of the two fields can be compared.
      if (want.name) {
        EXPECT_EQ(got.windowClass.text, want.name);
      } else {
        EXPECT_EQ(got.windowClass.ordinal, want.kind);
      }
      EXPECT_EQ(got.title.text, want.text);
      EXPECT_TRUE(got.style & WS_VISIBLE);
    }
  }
  // The palette list is a drop-down list; Close and OK are the defaults.
  const std::optional<BwDialogTemplate> paletteParsed = testsupport::CoreDialogTemplate(31013);
  ASSERT_TRUE(paletteParsed.has_value());
  const BwDialogTemplate& palette = *paletteParsed;
  // The combo box types are values in the low two bits, not flags: simple is 1, drop-down 2 and
  // drop-down list 3. The bits are therefore cut out and compared as a whole.
  EXPECT_EQ(palette.items[1].style & 0x3, static_cast<DWORD>(CBS_DROPDOWNLIST));
  // Item 5 is Close, with id 2. The type of a button fills the low four bits and is compared as a
  // value in the same way.
  EXPECT_EQ(palette.items[5].style & 0xF, static_cast<DWORD>(BS_DEFPUSHBUTTON));
}

// ---- the palette dialog ----

TEST_F(PaletteDialogs, OpeningListsThePalettesInStoreOrderAndSelectsTheOneInUse) {
  // The selection is an index into the list, from 0. The keys of the store count from 1, hence the
  // + 1 where the colours are read.
  struct Case {
    const char16_t* inUse;
    int selected;
    std::string buttons;
  };
  const Case cases[] = {
      {u"Red", 1, "RXEAD"},
      {u"Green", 2, "-X-A-"},  // a palette of no colours
      {u"Gone", 0, "RXEAD"},   // the first stands in, with its name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected);
    // Each case starts from an emptied store, so that neither palettes nor the name in use are
    // left from the case before.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax");
    StoreVersion2({{u"Blue", {0x0000FF, 0x102030}}, {u"Red", {0xFF0000}}, {u"Green", {}}}, c.inUse);
    // The checks stand inside the action, which is not called if the dialog does not open. The
    // flag keeps such a run from passing with nothing checked.
    bool ran = false;
    Run([&](CColorPaletteDialog& dialog) {
      ran = true;
      HWND hwnd = dialog.GetSafeHwnd();
      // Red before Green is not alphabetical, so a sorted list would fail here.
      EXPECT_EQ(ListTexts(hwnd), (std::vector<std::u16string>{u"Blue", u"Red", u"Green"}));
      EXPECT_EQ(ListSelection(hwnd), c.selected);
      EXPECT_EQ(Buttons(hwnd), c.buttons);
      EXPECT_EQ(dialog.DialogHelpId(), 3000010010u);
      // The swatches show the palette in use, as COLORREFs.
      std::vector<uint32_t> colours;
      // Red and blue change places and green stays: the stored 0x102030 gives 0x10, 0x2000 and
      // 0x300000, together 0x302010.
      for (uint32_t rgb : StoredColours(c.selected + 1))
        colours.push_back((rgb >> 16) | (rgb & 0xFF00) | (rgb & 0xFF) << 16);
      EXPECT_EQ(SwatchColours(hwnd), colours);
    });
    EXPECT_TRUE(ran);
  }
}

TEST_F(PaletteDialogs, OnePaletteLeavesDeleteDisabled) {
  // The two colours leave the colour buttons enabled; only the number of palettes keeps Delete
  // disabled, so the last palette cannot be removed.
  StoreVersion2({{u"Only", {1, 2}}}, u"Only");
  Run([&](CColorPaletteDialog& dialog) { EXPECT_EQ(Buttons(dialog.GetSafeHwnd()), "R-EAD"); });
}

TEST_F(PaletteDialogs, ChoosingAPaletteMakesItTheOneInUse) {
  StoreVersion2({{u"Blue", {0x0000FF, 0x102030}}, {u"Red", {0xFF0000}}, {u"Green", {}}}, u"Blue");
  Run([&](CColorPaletteDialog& dialog) {
    HWND hwnd = dialog.GetSafeHwnd();
    // The empty palette is chosen first, so that the second choice also shows the disabled buttons
    // coming back. The store is read after each choice with the dialog still open: the name in use
    // is written at once, not on closing.
    ChoosePalette(hwnd, 2);
    EXPECT_EQ(Text(kStore, u"Current2"), u"Green");
    EXPECT_TRUE(SwatchColours(hwnd).empty());
    EXPECT_EQ(Buttons(hwnd), "-X-A-");
    ChoosePalette(hwnd, 1);
    EXPECT_EQ(Text(kStore, u"Current2"), u"Red");
    EXPECT_EQ(SwatchColours(hwnd), std::vector<uint32_t>{0x0000FF});
    EXPECT_EQ(Buttons(hwnd), "RXEAD");
  });
}

// The open list is as wide as its widest name needs, never narrower than
// the box; deleting that name narrows it again.
TEST_F(PaletteDialogs, TheOpenListFitsTheLongestName) {
  const std::u16string wide(40, u'W');
  StoreVersion2({{u"A", {1}}, {wide, {2}}}, u"A");
  answers = {kPressYes};
  Run([&](CColorPaletteDialog& dialog) {
    HWND hwnd = dialog.GetSafeHwnd();
    CAutoWidthComboBox probe;
    probe.Attach(List(hwnd));
    RECT box{};
    GetWindowRect(List(hwnd), &box);
    // The premise of the test: if the name fitted the box, the width of the box would be the right
    // answer and the next check would prove nothing about the name.
    ASSERT_GT(probe.NeededWidth(wide), box.right - box.left);
    EXPECT_EQ(SendMessageW(List(hwnd), CB_GETDROPPEDWIDTH, 0, 0), probe.NeededWidth(wide));
    // Delete acts on the palette that is chosen, so the wide one must be selected first. "A" needs
    // no more than the box, and the list falls back to the box's width.
    ChoosePalette(hwnd, 1);
    Click(hwnd, CColorPaletteDialog::kDeleteId);
    EXPECT_EQ(ListTexts(hwnd), std::vector<std::u16string>{u"A"});
    EXPECT_EQ(SendMessageW(List(hwnd), CB_GETDROPPEDWIDTH, 0, 0), box.right - box.left);
  });
}

// With two palettes deleting one disables Delete; a cancelled registration
// leaves it so, a registered name enables it again.
TEST_F(PaletteDialogs, DeleteFollowsTheNumberOfPalettes) {
  StoreVersion2({{u"A", {1}}, {u"B", {2, 2}}}, u"B");
  answers = {kPressYes};
  Run([&](CColorPaletteDialog& dialog) {
    HWND hwnd = dialog.GetSafeHwnd();
    // This takes the only answer. The box that later refuses the name "A" finds the queue empty
    // and is closed with no.
    Click(hwnd, CColorPaletteDialog::kDeleteId);
    EXPECT_EQ(boxes, std::vector<std::u16string>{u"パレット「B」を削除しますか？"});
    EXPECT_EQ(ListTexts(hwnd), std::vector<std::u16string>{u"A"});
    EXPECT_EQ(ListSelection(hwnd), 0);
    EXPECT_EQ(Buttons(hwnd), "R-EAD");
    // The focus stays on Delete although it has just been disabled.
    EXPECT_TRUE(Focused(hwnd, CColorPaletteDialog::kDeleteId));
    EXPECT_EQ(Number(kStore, u"Count"), 1);
    EXPECT_EQ(Text(kStore, u"Current2"), u"A");
    EXPECT_EQ(SwatchColours(hwnd), std::vector<uint32_t>{0x010000});

    // Cancelled: nothing registered, Delete stays disabled.
    Click(hwnd, CColorPaletteDialog::kRegisterId);
    // No names are queued yet, so the user cancels; the proposal is the palette that came into use
    // when "B" was deleted.
    EXPECT_EQ(proposals, std::vector<std::u16string>{u"A"});
    EXPECT_EQ(Buttons(hwnd), "R-EAD");
    EXPECT_EQ(Number(kStore, u"Count"), 1);

    // A name in use is refused with its message; the next one is taken.
    names = {u"A", u"C"};
    Click(hwnd, CColorPaletteDialog::kRegisterId);
    // Only the last box is looked at, as the question about "B" is still in the list.
    EXPECT_EQ(boxes.back(), u"同じ名前のパレットが既に登録されています。");
    EXPECT_EQ(ListTexts(hwnd), (std::vector<std::u16string>{u"A", u"C"}));
    EXPECT_EQ(ListSelection(hwnd), 1);
    EXPECT_EQ(Buttons(hwnd), "RXEAD");
    EXPECT_EQ(Number(kStore, u"Count"), 2);
    EXPECT_EQ(Text(PaletteKey(2), u"Name"), u"C");
    // The new palette takes over the colours of the one it was registered from, here the single
    // colour of "A", and becomes the one in use.
    EXPECT_EQ(StoredColours(2), std::vector<uint32_t>{0x000001});
    EXPECT_EQ(Text(kStore, u"Current2"), u"C");
  });
}

TEST_F(PaletteDialogs, ADeleteAnsweredNoChangesNothing) {
  StoreVersion2({{u"A", {1}}, {u"B", {2, 2}}}, u"B");
  answers = {kPressNo, kPressNo};
  // The store is compared as a whole with this copy after the dialog has closed, which also covers
  // values the checks in between do not read.
  const Snapshot before = TakeSnapshot();
  Run([&](CColorPaletteDialog& dialog) {
    HWND hwnd = dialog.GetSafeHwnd();
    Click(hwnd, CColorPaletteDialog::kDeleteId);
    // A swatch has to be selected, or Delete colour would not ask and the second box would not
    // appear.
    SelectSwatch(hwnd, 2);
    Click(hwnd, CColorPaletteDialog::kDeleteColorId);
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes.back(), u"選択した項目を削除しますか？");
    EXPECT_EQ(ListTexts(hwnd), (std::vector<std::u16string>{u"A", u"B"}));
    EXPECT_EQ(SwatchColours(hwnd).size(), 2u);
  });
  EXPECT_EQ(TakeSnapshot(), before);
}

TEST_F(PaletteDialogs, DeletingColoursSelectsTheNewLastAndTheLastOneDisablesTheColourButtons) {
  StoreVersion2({{u"Three", {0x111111, 0x222222, 0x333333}}, {u"One", {0x444444}}}, u"Three");
  // One answer for each of the three colours deleted below.
  answers = {kPressYes, kPressYes, kPressYes};
  Run([&](CColorPaletteDialog& dialog) {
    HWND hwnd = dialog.GetSafeHwnd();
    SelectSwatch(hwnd, 3);
    Click(hwnd, CColorPaletteDialog::kDeleteColorId);
    EXPECT_EQ(SelectedSwatch(hwnd), 2);
    EXPECT_EQ(StoredColours(1), (std::vector<uint32_t>{0x111111, 0x222222}));
    // Deleting the first of two leaves 0x222222 alone, so swatch 1 is now the last. It is selected
    // by the deletion itself, and the next click needs no new selection.
    SelectSwatch(hwnd, 1);
    Click(hwnd, CColorPaletteDialog::kDeleteColorId);
    EXPECT_EQ(SelectedSwatch(hwnd), 1);
    EXPECT_EQ(StoredColours(1), std::vector<uint32_t>{0x222222});
    EXPECT_EQ(Buttons(hwnd), "RXEAD");
    Click(hwnd, CColorPaletteDialog::kDeleteColorId);
    EXPECT_EQ(Number(PaletteKey(1), u"Count"), 0);
    EXPECT_EQ(Buttons(hwnd), "-X-A-");
    // Here too the focus stays on the button that the deletion disabled.
    EXPECT_TRUE(Focused(hwnd, CColorPaletteDialog::kDeleteColorId));
  });
}

// With no colour selected, Edit colour opens no colour edit and Delete
// colour asks nothing; the store is left as it was.
TEST_F(PaletteDialogs, WithNoColourSelectedEditAndDeleteColourChangeNothing) {
  StoreVersion2({{u"Two", {0x112233, 0x445566}}}, u"Two");
  // A yes stands ready on purpose: if Delete colour asked after all, the deletion would go through
  // and the checks on the colours and the store would fail.
  answers = {kPressYes};
  const Snapshot before = TakeSnapshot();
  Run([&](CColorPaletteDialog& dialog) {
    HWND hwnd = dialog.GetSafeHwnd();
    SelectSwatch(hwnd, 0);
    // The test means nothing unless the control has really taken 0 as its selection.
    ASSERT_EQ(SelectedSwatch(hwnd), 0);
    Click(hwnd, CColorPaletteDialog::kEditColorId);
    Click(hwnd, CColorPaletteDialog::kDeleteColorId);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(SwatchColours(hwnd), (std::vector<uint32_t>{0x332211, 0x665544}));
    // The colour buttons follow the number of colours, not the selection. That is why the two
    // clicks above get through with nothing selected.
    EXPECT_EQ(Buttons(hwnd), "R-EAD");
  });
  EXPECT_TRUE(editedFrom.empty());
  EXPECT_EQ(TakeSnapshot(), before);
}

TEST_F(PaletteDialogs, EditingAndAddingAColourStoreTheChosenColour) {
  StoreVersion2({{u"Two", {0x112233, 0x445566}}}, u"Two");
  // The same three values are typed in every colour edit of this test: 9, 8 and 7, stored as
  // 0x090807.
  inColourEdit = [](CColorEditDialog& edit) {
    HWND hwnd = edit.GetSafeHwnd();
    TypeInto(hwnd, CColorEditDialog::kRedId, "9");
    TypeInto(hwnd, CColorEditDialog::kGreenId, "8");
    TypeInto(hwnd, CColorEditDialog::kBlueId, "7");
  };
  Run([&](CColorPaletteDialog& dialog) {
    HWND hwnd = dialog.GetSafeHwnd();
    SelectSwatch(hwnd, 2);
    Click(hwnd, CColorPaletteDialog::kEditColorId);
    // Only the selected second colour is replaced, in its place; the number of colours does not
    // change.
    EXPECT_EQ(StoredColours(1), (std::vector<uint32_t>{0x112233, 0x090807}));
    EXPECT_EQ(SelectedSwatch(hwnd), 2);
    Click(hwnd, CColorPaletteDialog::kAddColorId);
    // Adding starts from the selected colour, puts the result at the end and selects it. The
    // colour typed is the same as before, so the last two are equal.
    EXPECT_EQ(StoredColours(1), (std::vector<uint32_t>{0x112233, 0x090807, 0x090807}));
    EXPECT_EQ(SelectedSwatch(hwnd), 3);
    // Cancelled, the colour edit changes nothing.
    acceptColourEdit = false;
    Click(hwnd, CColorPaletteDialog::kEditColorId);
    EXPECT_EQ(StoredColours(1).size(), 3u);
  });
  // Each edit opened with the selected colour.
  EXPECT_EQ(editedFrom, (std::vector<COLORREF>{0x665544, 0x070809, 0x070809}));
}

// ---- the palette name dialog ----

TEST_F(PaletteDialogs, NamesAreCheckedByteForByteAndByLength) {
  struct Case {
    std::u16string typed;
    bool accepted;
    const char16_t* message;  // null: none
  };
  // The limit is 32 characters, itself included. One more registers nothing and shows no box; the
  // names have then run out and Respond cancels. Length is counted in characters, as 32 of "赤" are
  // 64 bytes in the Japanese code page and are still taken.
  const Case cases[] = {
      {u"abc", true, nullptr},     // "Abc" in use: letter case differs
      {u"テスト", true, nullptr},  // "ﾃｽﾄ" in use: width differs
      {u"Abc", false, u"同じ名前のパレットが既に登録されています。"},
      {u"", false, u"パレット名を入力してください。"},
      {std::u16string(33, u'赤'), false, nullptr},
      {std::u16string(32, u'赤'), true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed.begin(), c.typed.end()).size());
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax");
    StoreVersion2({{u"Abc", {1}}, {u"ﾃｽﾄ", {2}}}, u"ﾃｽﾄ");
    // The boxes of the earlier cases would otherwise be compared as well.
    boxes.clear();
    names = {c.typed};
    Run([&](CColorPaletteDialog& dialog) {
      Click(dialog.GetSafeHwnd(), CColorPaletteDialog::kRegisterId);
    });
    EXPECT_EQ(Number(kStore, u"Count"), c.accepted ? 3 : 2);
    if (c.accepted) EXPECT_EQ(Text(PaletteKey(3), u"Name"), c.typed);
    EXPECT_EQ(boxes,
              c.message ? std::vector<std::u16string>{c.message} : std::vector<std::u16string>{});
  }
}

TEST_F(PaletteDialogs, TheProposedNameIsCutTo32Characters) {
  // The store can hold a longer name than the dialog would accept. No name is queued, so the
  // dialog is cancelled and only its proposal is checked.
  const std::u16string longName(40, u'ｱ');
  StoreVersion2({{longName, {1}}}, longName);
  Run([&](CColorPaletteDialog& dialog) {
    Click(dialog.GetSafeHwnd(), CColorPaletteDialog::kRegisterId);
  });
  EXPECT_EQ(proposals, std::vector<std::u16string>{std::u16string(32, u'ｱ')});
}

// ---- the colour edit dialog ----

class ColourEditDialog : public PaletteDialogs {
 protected:
  // Runs the colour edit dialog on a colour while the user does `act`.
  COLORREF Edit(COLORREF colour, std::function<void(CColorEditDialog&)> act) {
    // The colour edit is opened here directly, without the palette dialog. Respond runs the action
    // and then sends OK, as acceptColourEdit is true unless a test changes it.
    inColourEdit = std::move(act);
    CColorEditDialog dialog;
    dialog.color = colour;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    return dialog.color;
  }
  static HsvColor PlaneHsv(HWND dialog) {
    auto* plane = Native<BWColorEdit10>(dialog, CColorEditDialog::kPlaneId);
    // Without the control all three parts are 0.
    return plane ? plane->Hsv() : HsvColor{};
  }
  static HsvColor BarHsv(HWND dialog) {
    auto* bar = Native<BWColorBar10>(dialog, CColorEditDialog::kBarId);
    return bar ? bar->Hsv() : HsvColor{};
  }
  static std::vector<LONG> Edits(HWND dialog) {
    std::vector<LONG> values;
    // The loop relies on the six ids being consecutive, as in the template, 1208 to 1213. The
    // result is in the order hue, saturation, value, red, green, blue, so red is at index 3.
    for (UINT id = CColorEditDialog::kHueId; id <= CColorEditDialog::kBlueId; ++id)
      values.push_back(EditValue(dialog, id));
    return values;
  }
};

TEST_F(ColourEditDialog, OpeningShowsTheColourInEveryControl) {
  const COLORREF colour = RGB(200, 100, 50);
  const LONG packed = BWColorEdit10::RgbToHsv(200, 100, 50);
  // The conversion packs its result into one number: hue from bit 16 up, saturation in bits 8 to
  // 15, value in the low eight.
  const LONG h = packed >> 16, s = (packed >> 8) & 0xFF, v = packed & 0xFF;
  const COLORREF chosen = Edit(colour, [&](CColorEditDialog& edit) {
    HWND hwnd = edit.GetSafeHwnd();
    EXPECT_EQ(Edits(hwnd), (std::vector<LONG>{h, s, v, 200, 100, 50}));
    EXPECT_EQ(PlaneHsv(hwnd).hue, h);
    EXPECT_EQ(BarHsv(hwnd).saturation, s);
    EXPECT_EQ(BarHsv(hwnd).value, v);
    EXPECT_EQ(edit.Sample().Color(), colour);
    // The sample: a square at the plane's left, level with the red edit,
    // ending as far above the bottom as the plane starts below the top.
    HWND sample = ::GetDlgItem(hwnd, core::CColorSampleWnd::kId);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(WindowText(sample), u"ColorSampleCtrl");
    // This s is the sample's rectangle and hides the saturation from above for the rest of the
    // action.
    RECT s{}, plane{}, red{}, client{};
    GetWindowRect(sample, &s);
    GetWindowRect(::GetDlgItem(hwnd, CColorEditDialog::kPlaneId), &plane);
    GetWindowRect(::GetDlgItem(hwnd, CColorEditDialog::kRedId), &red);
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    // Window rectangles are in screen coordinates and the client rectangle is not, so the client's
    // corner is converted before the margins at the bottom and the top are compared.
    ClientToScreen(hwnd, &origin);
    EXPECT_EQ(s.left, plane.left);
    EXPECT_EQ(s.top, red.top);
    EXPECT_EQ(s.right - s.left, s.bottom - s.top);
    EXPECT_EQ(origin.y + client.bottom - s.bottom, plane.top - origin.y);
  });
  EXPECT_EQ(chosen, colour);
}

// Typed numbers are brought into range by tenths: 500 as hue is 50, 1000
// is 100, 300 as red is 30; a change shows in every control.
TEST_F(ColourEditDialog, TypedNumbersAreBroughtIntoRangeAndRecolourEverything) {
  struct Case {
    UINT edit;
    const char* typed;
    LONG shown;
  };
  // The first four numbers exceed the range of their edit and lose their last digit: 400 as
  // saturation becomes 40. The last one, 255, is the top of its range and stays as typed.
  const Case cases[] = {{CColorEditDialog::kHueId, "500", 50},
                        {CColorEditDialog::kHueId, "1000", 100},
                        {CColorEditDialog::kSaturationId, "400", 40},
                        {CColorEditDialog::kRedId, "300", 30},
                        {CColorEditDialog::kBlueId, "255", 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    COLORREF seen = 0;
    const COLORREF chosen = Edit(RGB(255, 0, 0), [&](CColorEditDialog& edit) {
      HWND hwnd = edit.GetSafeHwnd();
      TypeInto(hwnd, c.edit, c.typed);
      EXPECT_EQ(EditValue(hwnd, c.edit), c.shown);
      const std::string digits = std::to_string(c.shown);
      EXPECT_EQ(EditText(hwnd, c.edit), std::u16string(digits.begin(), digits.end()));
      const std::vector<LONG> e = Edits(hwnd);
      // The expected colour is made from the red, green and blue edits, so a sample that followed
      // only the typed edit would not match.
      const COLORREF colour = RGB(e[3], e[4], e[5]);
      // Plane, bar and sample follow; the edits agree with each other.
      EXPECT_EQ(PlaneHsv(hwnd).hue, e[0]);
      EXPECT_EQ(PlaneHsv(hwnd).saturation, e[1]);
      EXPECT_EQ(BarHsv(hwnd).hue, e[0]);
      EXPECT_EQ(BarHsv(hwnd).value, e[2]);
      EXPECT_EQ(edit.Sample().Color(), colour);
      seen = colour;
    });
    // What OK returns must be the colour that was shown when the action ended.
    EXPECT_EQ(chosen, seen);
  }
}

TEST_F(ColourEditDialog, Hue500OnAColourOfSaturationShowsHue50) {
  Edit(RGB(255, 0, 0), [&](CColorEditDialog& edit) {
    HWND hwnd = edit.GetSafeHwnd();
    TypeInto(hwnd, CColorEditDialog::kHueId, "500");
    // The start, full red, has saturation 255, so a new hue really changes the colour; on a grey
    // it would not be seen in red, green and blue.
    const COLORREF want = BWColorEdit10::HsvToRgb(50, 255, 255);
    EXPECT_EQ(Edits(hwnd),
              (std::vector<LONG>{50, 255, 255, GetRValue(want), GetGValue(want), GetBValue(want)}));
    EXPECT_EQ(PlaneHsv(hwnd).hue, 50);
    EXPECT_EQ(BarHsv(hwnd).hue, 50);
    EXPECT_EQ(Native<BWColorBar10>(hwnd, CColorEditDialog::kBarId)->Color(), want);
    EXPECT_EQ(edit.Sample().Color(), want);
    // If both colours were equal, the sample could pass without having followed the edit.
    EXPECT_NE(want, RGB(255, 0, 0));
  });
}

// The conversion to hue, saturation and value and back does not give every
// colour again; the bar reports the converted colour while the typed red,
// green and blue are applied, and the edits keep what was typed.
TEST_F(ColourEditDialog, TypingIntoRedKeepsTheEditsWhileTheBarReportsItsChange) {
  // A colour that does not survive the conversion.
  const int red = 201, green = 99, blue = 52;
  const LONG packed = BWColorEdit10::RgbToHsv(red, green, blue);
  const COLORREF back = BWColorEdit10::HsvToRgb(packed >> 16, (packed >> 8) & 0xFF, packed & 0xFF);
  // The premise: with a colour that came back unchanged, the bar's colour and the typed one could
  // not be told apart below.
  ASSERT_NE(back, RGB(red, green, blue));
  // Green and blue already have their final values, so typing red alone completes the colour.
  const COLORREF chosen = Edit(RGB(0, green, blue), [&](CColorEditDialog& edit) {
    HWND hwnd = edit.GetSafeHwnd();
    TypeInto(hwnd, CColorEditDialog::kRedId, "201");
    const std::vector<LONG> e = Edits(hwnd);
    EXPECT_EQ(std::vector<LONG>(e.begin() + 3, e.end()), (std::vector<LONG>{red, green, blue}));
    // The two differ on purpose: the bar keeps only hue, saturation and value and gives the
    // converted colour, while the edits, the sample and the result of OK hold the typed one.
    EXPECT_EQ(Native<BWColorBar10>(hwnd, CColorEditDialog::kBarId)->Color(), back);
    EXPECT_EQ(edit.Sample().Color(), RGB(red, green, blue));
  });
  EXPECT_EQ(chosen, RGB(red, green, blue));
}

}  // namespace palette_dialogs_test
