// The gradation settings dialog (31032) and edit dialog (31029) made from
// the core's templates: the shape selected at opening, Delete with one
// shape, the colours the caller gets back, the values typed into the edit
// dialog brought into range, and the table commands storing the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CoreDialogTemplate.h"
#include "../../core/app/DialogManager.h"
#include "../../core/controls/BWGradationEdit10.h"
#include "../../core/controls/BuiltInCtrl.h"
#include "../../core/controls/ColorPalette.h"
#include "../../core/controls/GradationTable.h"
#include "../../core/controls/GridPickers.h"
#include "../../core/framework/BxDlgItem.h"
#include "../../core/framework/ResourceModules.h"
#include "ColorPaletteStore.h"
#include "GradationDialogs.h"
#include "GradationStoreKeys.h"
#include "MessageBoxes.h"
#include "MessageDialogs.h"
#include "ProcessStateGuard.h"
#include "ReferencePicture.h"
#include "SharedAttributeSettings.h"
#include "WindowPicture.h"
#include "win/Dialog.h"
#include "win/Input.h"
#include "win/Registry.h"
#include "win/Windows.h"
#include "zidu/Dialog.h"

namespace gradation_dialogs_test {

// Drives the gradation dialogs with window messages and reads the outcome from their controls,
// from the dialog object and from the registry. The fixture creates a dialog without a modal loop
// and owns the object, so its public fields can still be read after OK has closed the window.
// Control state goes through numbered properties, and tests pump the message queue before they
// look at the effect of a change. Questions and sub-dialogs raised by the dialog under test are
// answered by a process-wide responder, which has to be installed before the command that raises
// them.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00FF00;
// COLORREF keeps red in the lowest byte and blue in the third, the reverse of the usual RRGGBB
// notation, so 0xFF0000 is blue here.
constexpr COLORREF kBlue = 0xFF0000;

// Empties the thread's queue and returns; PeekMessageW does not wait, so the loop ends as soon as
// nothing is queued.
void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

using gradationstore::StoredNumber;

// A palette of sixteen colours in use: a store at version 2 holding it.
void StorePalette() {
  core::CBxColorPalette palette;
  palette.SetName(u"ﾃｽﾄ");
  // Mixes the bits of i into distinct channels. For i = 5: r is 255 (odd), g is 32 * 5 = 160 and b
  // is 255 (bit 4 set); for i = 8 the result is 0, 0, 128. The three are packed in COLORREF order.
  for (int i = 0; i < 16; ++i) {
    const int r = (i & 1) ? 255 : 64 * (i % 4);
    const int g = (i & 2) ? 255 : 32 * (i % 8);
    const int b = (i & 4) ? 255 : 16 * i;
    palette.Add(static_cast<uint32_t>(r | (g << 8) | (b << 16)));
  }
  // Pure green becomes entry 17. The loop cannot have produced it: g is 255 only when i & 2 is
  // set, and r is then 128 or 255. Tests can therefore select position 17 and recognise the colour
  // without doubt.
  palette.Add(kGreen);
  // A fatal assertion in a helper leaves only the helper, so after a failed save the calling test
  // carries on, with the failure recorded.
  ASSERT_TRUE(palette.Save(u"ColorPalette\\Palette1"));
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Brindlewax\\Common\\ColorPalette", 0, nullptr, 0,
                  KEY_ALL_ACCESS, nullptr, &key, nullptr);
  const LONG one = 1;
  const LONG two = 2;
  RegSetValueExW(key, u"Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
  RegSetValueExW(key, u"Version", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&two), sizeof two);
  // Has to equal the name given to the palette above, as both values refer to the palette in use
  // by its name.
  const std::u16string name = u"ﾃｽﾄ";
  for (const char16_t* value : {u"Current", u"Current2"}) {
    // The byte count of a REG_SZ includes the terminating null: three characters give (3 + 1) * 2
    // = 8 bytes.
    RegSetValueExW(key, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                   static_cast<DWORD>((name.size() + 1) * sizeof(char16_t)));
  }
  RegCloseKey(key);
}

class GradationDialogs : public testing::Test {
 protected:
  void SetUp() override {
    // Besides the registry tree this resets state held in the process. The responder matters most:
    // tests install lambdas that capture their locals by reference, so one left behind would refer
    // to variables that no longer exist.
    guard_.Reset([] {
      RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"Software\\Brindlewax");
      core::ResetCurrentColorPalette();
      BwSetDialogResponder({});
      BwResetWindows();
      BwResetInput();
    });
  }
  void TearDown() override {
    // A dialog closed by OK has no window left, hence the handle check. The window goes before the
    // object, and both go before the guard puts the shared state back.
    if (dialog_ && dialog_->GetSafeHwnd()) dialog_->DestroyWindow();
    dialog_.reset();
    guard_.Release();
  }
  // Takes ownership and hands back the dialog under its own type. The reference holds until the
  // next call or TearDown replaces the object. Fields that the dialog reads while it is created,
  // such as the gradation, must be set before the call.
  template <typename Dialog>
  Dialog& Open(std::unique_ptr<Dialog> dialog, UINT templateId) {
    // Taken before the move, which leaves the parameter null.
    Dialog& made = *dialog;
    dialog_ = std::move(dialog);
    // EXPECT, since ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(dialog_->CreateFromTemplate(templateId, nullptr));
    ShowWindow(dialog_->GetSafeHwnd(), SW_SHOW);
    Pump();
    return made;
  }
  HWND Window() { return dialog_->GetSafeHwnd(); }
  IBxCtrl* Part(UINT id) { return FindNativeControl(GetDlgItem(Window(), static_cast<int>(id))); }
  // A missing control reads as 0 instead of crashing the test.
  LONG Number(UINT id, DISPID number) {
    LONG value = 0;
    if (IBxCtrl* part = Part(id)) part->GetProperty(number, VT_I4, &value);
    return value;
  }
  // Fetches an object that the control exposes by address. The pointer is borrowed from the
  // control and the cast is unchecked, so the caller must name the right type for the property; a
  // different variant type or a missing control gives null.
  template <typename T>
  T* Object(UINT id, DISPID number) {
    VARIANT value;
    VariantInit(&value);
    if (IBxCtrl* part = Part(id)) part->GetProperty(number, VT_VARIANT, &value);
    return value.vt == VT_BYREF ? static_cast<T*>(value.byref) : nullptr;
  }
  // Goes by the item's style bit; an item that does not exist counts as not enabled.
  bool Enabled(UINT id) {
    CBxDlgItem* item = dialog_->FindItem(id);
    return item && !(item->Style() & WS_DISABLED);
  }
  void Command(UINT id) {
    // Sent rather than posted, so the handler has finished when this returns; the pump then deals
    // with whatever the handler posted.
    SendMessageW(Window(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    Pump();
  }
  // Types the digits into a value edit, a key at a time.
  void Type(UINT id, const char* digits) {
    HWND edit = GetDlgItem(Window(), static_cast<int>(id));
    SetFocus(edit);
    // Works for digits only: the virtual key codes of 0 to 9 equal their character codes, which is
    // not so for characters in general.
    for (const char* d = digits; *d; ++d)
      SendMessageW(edit, WM_KEYDOWN, static_cast<WPARAM>(*d), 0);
  }
  // Checks a kind's radio button as a click does.
  void ChooseKind(int kind) {
    const UINT id = core::CGradationEditDialog::kFirstKindId + static_cast<UINT>(kind - 1);
    // BM_SETCHECK neither clears the other buttons of a group nor notifies the dialog. So the loop
    // sets all five, leaving exactly one checked, and the command follows once the states are
    // right.
    for (UINT other = core::CGradationEditDialog::kFirstKindId;
         other < core::CGradationEditDialog::kFirstKindId + 5; ++other) {
      if (CBxDlgItem* item = dialog_->FindItem(other))
        item->SendMessage(BM_SETCHECK, other == id ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    Command(id);
  }

  testsupport::ProcessStateGuard guard_;
  // Null until Open; held by the base type so that one fixture serves both dialogs.
  std::unique_ptr<CBxDialog> dialog_;
};

using Settings = core::CGradationSettingsDialog;
using Edit = core::CGradationEditDialog;

TEST_F(GradationDialogs, TheSettingsDialogSelectsTheCallersShapeOrTheFirst) {
  struct Case {
    CxbwGradation gradation;
    LONG selected;
  };
  // Positions in the shape control start at 1. The second case finds the ninth shape although its
  // angle is 0 and not 90, while kind 3 in the last case matches with its angle of 45.
  const Case cases[] = {
      {CxbwGradation(3, 12, 34, 56), 1},  // not in the table
      {CxbwGradation(4, 50, 50, 0), 9},   // (4, 50, 50, 90): the angle does not count
      {CxbwGradation(3, 0, 0, 45), 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected);
    auto dialog = std::make_unique<Settings>();
    dialog->gradation = c.gradation;
    Open(std::move(dialog), core::kGradationSettingsDialogId);
    EXPECT_EQ(Number(Settings::kShapesId, 3), c.selected);
    // The registry is empty here, so the table is the default one: twelve basic shapes followed by
    // the twelve that come with version 2.
    EXPECT_EQ(Object<core::CxbwGradationTable>(Settings::kShapesId, 6)->GetCount(), 24);
    EXPECT_TRUE(Enabled(Settings::kDeleteButtonId));
    // The next round's Open deletes this dialog object, so its window is taken down first.
    dialog_->DestroyWindow();
  }
}

TEST_F(GradationDialogs, OneShapeInTheTableDisablesDelete) {
  core::CxbwGradationTable one;
  one.Add(2, 70, 30, 45);
  core::SaveGradationTable(&one);
  // Without this the store would count as older and loading would append the version-2 shapes,
  // leaving more than one shape and Delete enabled.
  gradationstore::StoreNumber(u"", u"Version", 2);
  Open(std::make_unique<Settings>(), core::kGradationSettingsDialogId);
  EXPECT_FALSE(Enabled(Settings::kDeleteButtonId));
  EXPECT_TRUE(Enabled(Settings::kAddButtonId));
  EXPECT_EQ(Number(Settings::kShapesId, 3), 1);
}

TEST_F(GradationDialogs, TheColoursGoToTheBarAndComeBackOnOk) {
  StorePalette();
  auto made = std::make_unique<Settings>();
  made->transitionColors.AddColor(kRed, 0);
  made->transitionColors.AddColor(kGreen, 40);
  made->transitionColors.AddColor(kBlue, 100);
  made->gradation = CxbwGradation(5, 50, 100, 0);
  Settings& dialog = Open(std::move(made), core::kGradationSettingsDialogId);
  // The stops at 0 and 100 are the ends; the one at 40 is the bar's.
  EXPECT_EQ(Number(Settings::kColorBarId, 1), static_cast<LONG>(kRed));
  EXPECT_EQ(Number(Settings::kColorBarId, 2), static_cast<LONG>(kBlue));
  // Property 3 holds only the stops between the ends. This table counts from 1, so GetAt(1) is its
  // first stop, whereas GetAt of the gradation table counts from 0.
  auto* stops = Object<CBxTransitionColorTable>(Settings::kColorBarId, 3);
  ASSERT_EQ(stops->Count(), 1);
  EXPECT_EQ(stops->GetAt(1)->Position(), 40);
  EXPECT_EQ(Number(Settings::kShapesId, 3), 22);  // (5, 50, 100, 0)
  // The palette's green picked for the selected stop, the start.
  ASSERT_EQ(Object<core::CBxColorPalette>(Settings::kPaletteColorsId, 1)->ColorCount(), 17u);
  // Position 17 is the green added last by StorePalette.
  if (IBxCtrl* colors = Part(Settings::kPaletteColorsId)) colors->SetProperty(4, VT_I4, 17L);
  Pump();
  EXPECT_EQ(Number(Settings::kColorBarId, 1), static_cast<LONG>(kGreen));
  // The shape control draws with the same colours, so its start colour has to follow the bar's.
  EXPECT_EQ(Number(Settings::kShapesId, 4), static_cast<LONG>(kGreen));
  Command(IDOK);
  // OK has closed the window, but the fixture still owns the object. The start went in as red and
  // returns as the green picked above; the untouched end stays blue.
  EXPECT_EQ(dialog.startColor, kGreen);
  EXPECT_EQ(dialog.endColor, kBlue);
  // Three stops went in and one comes out: those at 0 and 100 return as startColor and endColor
  // and are not repeated in the table.
  ASSERT_EQ(dialog.transitionColors.Count(), 1);
  EXPECT_EQ(dialog.transitionColors.GetAt(1)->Color(), kGreen);
  EXPECT_EQ(dialog.transitionColors.GetAt(1)->Position(), 40);
  EXPECT_TRUE(dialog.gradation == CxbwGradation(5, 50, 100, 0));
}

// A double click on a shape (the grid's decision) accepts the dialog with
// that shape.
TEST_F(GradationDialogs, DecidingOnAShapeAcceptsTheDialog) {
  Settings& dialog = Open(std::make_unique<Settings>(), core::kGradationSettingsDialogId);
  IBxCtrl* shapes = Part(Settings::kShapesId);
  ASSERT_NE(shapes, nullptr);
  shapes->SetProperty(3, VT_I4, 5L);
  auto* grid = dynamic_cast<BWGradationSelect10*>(shapes->Control());
  ASSERT_NE(grid, nullptr);
  // Decide counts from 0 while property 3 counts from 1, so 4 and 5 name the same shape, (5, 0, 0,
  // 0).
  grid->Decide(4);
  Pump();
  EXPECT_TRUE(dialog.gradation == CxbwGradation(5, 0, 0, 0));
  // A caller that sets no colours gets white to black, with no stops between.
  EXPECT_EQ(dialog.startColor, 0xFFFFFFu);
  EXPECT_EQ(dialog.endColor, 0u);
  EXPECT_EQ(dialog.transitionColors.Count(), 0);
}

TEST_F(GradationDialogs, TypedValuesAreBroughtIntoTheirRange) {
  auto made = std::make_unique<Edit>();
  made->gradation = CxbwGradation(1, 20, 30, 40);
  Open(std::move(made), core::kGradationEditDialogId);
  struct Case {
    UINT edit;
    // The preview's property that mirrors the edit: 3 and 4 are the centre, 5 the kind and 6 the
    // angle.
    DISPID preview;
    const char* typed;
    LONG shown;
  };
  // A number that is too large loses its last digit instead of being cut to the limit. Typing 1,
  // 0, 0, 0 passes 100 and then 1000, which falls back to 100; likewise 101 becomes 10 and 360
  // becomes 36. The 100 for the centre is the limit itself and stays.
  const Case cases[] = {
      {Edit::kAngleId, 6, "1000", 100},
      {Edit::kCentreXId, 3, "101", 10},
      {Edit::kCentreYId, 4, "100", 100},
      {Edit::kAngleId, 6, "360", 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Type(c.edit, c.typed);
    EXPECT_EQ(Number(c.edit, 5), c.shown);
    EXPECT_EQ(Number(Edit::kPreviewId, c.preview), c.shown);
  }
  // A negative number also loses its sign: -150 becomes 15, which is within 100.
  EXPECT_EQ(Edit::BringIntoRange(-150, 100), 15);
}

// Of the kinds tried, 3 takes an angle and 2 and 4 do not; the angle's label is enabled and
// disabled together with its edit.
TEST_F(GradationDialogs, OnlyTheSlantedKindsTakeAnAngle) {
  auto made = std::make_unique<Edit>();
  made->gradation = CxbwGradation(2, 20, 30, 40);
  Open(std::move(made), core::kGradationEditDialogId);
  EXPECT_FALSE(Enabled(Edit::kAngleId));
  EXPECT_EQ(Number(Edit::kPreviewId, 5), 2);
  EXPECT_EQ(Number(Edit::kCentreXId, 5), 20);
  ChooseKind(3);
  EXPECT_TRUE(Enabled(Edit::kAngleId));
  EXPECT_TRUE(Enabled(Edit::kAngleLabelId));
  EXPECT_EQ(Number(Edit::kPreviewId, 5), 3);
  ChooseKind(4);
  EXPECT_FALSE(Enabled(Edit::kAngleLabelId));
}

// Add and Edit run the edit dialog (answered here with OK) and store the
// select control's table at once.
TEST_F(GradationDialogs, AddAndEditStoreTheTable) {
  Open(std::make_unique<Settings>(), core::kGradationSettingsDialogId);
  if (IBxCtrl* shapes = Part(Settings::kShapesId)) shapes->SetProperty(3, VT_I4, 9L);
  // 0 makes the responder accept the edit dialog unchanged. It is captured by reference, so
  // setting it later changes what the installed responder does.
  int kind = 0;
  BwSetDialogResponder([&kind](CDialog& dialog) -> INT_PTR {
    HWND hwnd = dialog.GetSafeHwnd();
    if (kind) {
      auto* edit = CBxDialog::FromDialogWindow(hwnd);
      for (int k = 1; k <= 5; ++k) {
        // Only the check marks change and no click is reported, so the new kind reaches the table
        // through OK reading the radio buttons.
        edit->FindItem(Edit::kFirstKindId + k - 1)
            ->SendMessage(BM_SETCHECK, k == kind ? BST_CHECKED : BST_UNCHECKED, 0);
      }
    }
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return IDOK;
  });
  Command(Settings::kAddButtonId);
  auto* table = Object<core::CxbwGradationTable>(Settings::kShapesId, 6);
  ASSERT_EQ(table->GetCount(), 25);
  // The new shape starts from the selected one, (4, 50, 50, 90).
  const core::Gradation* added = table->GetAt(24);
  EXPECT_EQ((std::vector<int>{added->type, added->centerX, added->centerY, added->slantAngle}),
            (std::vector<int>{4, 50, 50, 90}));
  // Stored although the settings dialog is still open and its OK has not been pressed.
  EXPECT_EQ(StoredNumber(u"", u"Count"), 25);
  kind = 5;
  Command(Settings::kEditButtonId);
  // Adding did not move the selection: Edit still works on the ninth shape, index 8.
  EXPECT_EQ(table->GetAt(8)->type, 5);
  // The store counts shapes from 1 and keeps the kind less one, so index 8 of kind 5 is
  // "Gradation9" with type 4.
  EXPECT_EQ(StoredNumber(u"Gradation9", u"Type"), 4);
  EXPECT_EQ(StoredNumber(u"", u"Count"), 25);
}

// Delete (1246) asks the common dialogs' own question, with はい and いいえ:
// "いいえ" (6) keeps the shape; "はい" (5) deletes it from the control's
// table and the store.
TEST_F(GradationDialogs, DeleteRemovesTheSelectedShapeOnlyWhenTheUserSaysYes) {
  guard_.Reset(core::messages::FreeMessageModules);
  Open(std::make_unique<Settings>(), core::kGradationSettingsDialogId);
  HWND shapes = GetDlgItem(Window(), Settings::kShapesId);
  if (IBxCtrl* part = Part(Settings::kShapesId)) part->SetProperty(3, VT_I4, 2L);
  auto* table = Object<core::CxbwGradationTable>(Settings::kShapesId, 6);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->GetCount(), 24);

  // The button to press, counted from 1: control 1007 + press, so 1 is 1008 (yes) and 2 is 1009
  // (no).
  int press = 2;
  std::vector<std::u16string> texts;
  std::vector<std::u16string> buttons;
  BwSetDialogResponder([&](CDialog& dialog) -> INT_PTR {
    auto* box = dynamic_cast<core::messages::CMessageBoxDialog*>(&dialog);
    if (!box) return IDCANCEL;
    std::u16string text;
    // Controls 1000 to 1007 carry the text and 1008 to 1013 the buttons. The box holds more of
    // them than one question uses, so only those shown are collected.
    for (int id = 1000; id < 1008; ++id)
      if (box->IsControlShown(id)) text += box->ControlText(id);
    texts.push_back(text);
    // Buttons are kept for the latest question only, while texts grows and so counts the questions
    // asked.
    buttons.clear();
    for (int id = 1008; id < 1014; ++id)
      if (box->IsControlShown(id)) buttons.push_back(box->ControlText(id));
    SendMessageW(box->GetSafeHwnd(), WM_COMMAND, static_cast<WPARAM>(1007 + press), 0);
    return 1007 + press;
  });
  Command(Settings::kDeleteButtonId);
  ASSERT_EQ(texts, std::vector<std::u16string>{u"選択した項目を削除しますか？"});
  EXPECT_EQ(buttons, (std::vector<std::u16string>{u"はい(&Y)", u"いいえ(&N)"}));
  EXPECT_EQ(table->GetCount(), 24);
  EXPECT_EQ(StoredNumber(u"", u"Count"), 24);

  press = 1;
  Command(Settings::kDeleteButtonId);
  EXPECT_EQ(texts.size(), 2u);
  ASSERT_EQ(table->GetCount(), 23);
  EXPECT_EQ(table->GetAt(1)->type, 3);  // the third default moved up
  EXPECT_EQ(StoredNumber(u"", u"Count"), 23);
  // Saving renumbers the shapes: the former third, kind 3, is now stored as "Gradation2" with type
  // 2.
  EXPECT_EQ(StoredNumber(u"Gradation2", u"Type"), 2);
  EXPECT_EQ(StoredNumber(u"Gradation24", u"Type"), -12345);  // the old last one is gone
  // Called directly, it asks as the button does and returns the answer, 5 for yes.
  EXPECT_EQ(core::DeleteGradation(shapes), 5);
  EXPECT_EQ(table->GetCount(), 22);
  EXPECT_EQ(StoredNumber(u"Gradation23", u"Type"), -12345);
  // With no shape selected there is nothing to delete or edit.
  if (IBxCtrl* part = Part(Settings::kShapesId)) part->SetProperty(3, VT_I4, 0L);
  EXPECT_EQ(core::DeleteGradation(shapes), 0);
  EXPECT_EQ(core::EditGradation(shapes), IDCANCEL);
  // No, yes and the direct call make three; the two calls without a selection asked nothing.
  EXPECT_EQ(texts.size(), 3u);
}

// The colour palette button runs the palette dialog, then shows the palette
// now in use with the bar's colour selected again, or its first colour
// when the palette lacks it; the bar keeps its colour.
TEST_F(GradationDialogs, ThePaletteButtonShowsThePaletteInUseKeepingTheBarsColour) {
  StorePalette();
  Open(std::make_unique<Settings>(), core::kGradationSettingsDialogId);
  if (IBxCtrl* colors = Part(Settings::kPaletteColorsId)) colors->SetProperty(4, VT_I4, 17L);
  Pump();
  ASSERT_EQ(Number(Settings::kColorBarId, 1), static_cast<LONG>(kGreen));
  // The palette that the responder saves in the user's place; it is read by reference, so each
  // press of the button can find different colours.
  std::vector<COLORREF> stored;
  int runs = 0;
  BwSetDialogResponder([&](CDialog& dialog) -> INT_PTR {
    ++runs;
    core::CBxColorPalette palette;
    palette.SetName(u"ﾃｽﾄ");
    for (COLORREF c : stored) palette.Add(c);
    EXPECT_TRUE(palette.Save(u"ColorPalette\\Palette1"));
    // The dialog ends with Cancel, yet the new colours must appear: the palette is read again
    // whatever the result.
    SendMessageW(dialog.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return IDCANCEL;
  });
  stored = {kRed, kBlue, kGreen};
  Command(Settings::kPaletteButtonId);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(Object<core::CBxColorPalette>(Settings::kPaletteColorsId, 1)->ColorCount(), 3u);
  // Green has moved from position 17 to 3, so the selection follows the colour and not the old
  // position.
  EXPECT_EQ(Number(Settings::kPaletteColorsId, 4), 3);
  EXPECT_EQ(Number(Settings::kColorBarId, 1), static_cast<LONG>(kGreen));
  stored = {kBlue, kRed};
  Command(Settings::kPaletteButtonId);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(Object<core::CBxColorPalette>(Settings::kPaletteColorsId, 1)->ColorCount(), 2u);
  // Position 1 is blue, but this selection must not be passed on to the bar as a pick, or its
  // green would be lost.
  EXPECT_EQ(Number(Settings::kPaletteColorsId, 4), 1);
  EXPECT_EQ(Number(Settings::kColorBarId, 1), static_cast<LONG>(kGreen));
}

// A decided palette colour (double click) accepts the dialog.
TEST_F(GradationDialogs, DecidingOnAPaletteColourAcceptsTheDialog) {
  StorePalette();
  auto made = std::make_unique<Settings>();
  made->gradation = CxbwGradation(3, 12, 34, 56);  // not in the table: the first shape
  Settings& dialog = Open(std::move(made), core::kGradationSettingsDialogId);
  IBxCtrl* colors = Part(Settings::kPaletteColorsId);
  ASSERT_NE(colors, nullptr);
  colors->SetProperty(4, VT_I4, 17L);
  Pump();
  auto* grid = dynamic_cast<BWColorSelect10*>(colors->Control());
  ASSERT_NE(grid, nullptr);
  // Index 16 is position 17, the green already selected.
  grid->Decide(16);
  Pump();
  // The caller's shape is replaced because a shape is selected, the first one; only an empty
  // selection keeps it.
  EXPECT_TRUE(dialog.gradation == CxbwGradation(1, 0, 0, 0));
  EXPECT_EQ(dialog.startColor, kGreen);
}

// OK with no shape selected keeps the caller's gradation and still takes
// the colours.
TEST_F(GradationDialogs, OkWithNoShapeKeepsTheGradationAndTakesTheColours) {
  StorePalette();
  auto made = std::make_unique<Settings>();
  made->gradation = CxbwGradation(5, 50, 100, 0);
  made->endColor = kBlue;
  Settings& dialog = Open(std::move(made), core::kGradationSettingsDialogId);
  if (IBxCtrl* colors = Part(Settings::kPaletteColorsId)) colors->SetProperty(4, VT_I4, 17L);
  Pump();
  // Position 0 clears the selection.
  if (IBxCtrl* shapes = Part(Settings::kShapesId)) shapes->SetProperty(3, VT_I4, 0L);
  ASSERT_EQ(Number(Settings::kShapesId, 3), 0);
  // Changed after opening to a shape the table lacks, so neither the shape found at opening nor
  // one from the table could pass for it.
  dialog.gradation = CxbwGradation(3, 12, 34, 56);
  Command(IDOK);
  EXPECT_TRUE(dialog.gradation == CxbwGradation(3, 12, 34, 56));
  EXPECT_EQ(dialog.startColor, kGreen);
  EXPECT_EQ(dialog.endColor, kBlue);
}

// Dragging in the preview (its events 1 to 3) shows the new centre and
// angle in the value edits.
TEST_F(GradationDialogs, ThePreviewsChangesShowInTheEdits) {
  auto made = std::make_unique<Edit>();
  made->gradation = CxbwGradation(1, 20, 30, 40);
  Open(std::move(made), core::kGradationEditDialogId);
  IBxCtrl* part = Part(Edit::kPreviewId);
  ASSERT_NE(part, nullptr);
  auto* preview = dynamic_cast<BWGradationEdit10*>(part->Control());
  ASSERT_NE(preview, nullptr);
  // Each call stands for a drag and reports whether it changed the value; the edits are read only
  // after the pump.
  ASSERT_TRUE(preview->UserSetCentreX(70));
  ASSERT_TRUE(preview->UserSetCentreY(80));
  ASSERT_TRUE(preview->UserSetAngle(270));
  Pump();
  EXPECT_EQ(Number(Edit::kCentreXId, 5), 70);
  EXPECT_EQ(Number(Edit::kCentreYId, 5), 80);
  EXPECT_EQ(Number(Edit::kAngleId, 5), 270);
}

// Both templates from the core's resources: caption, size in dialog units
// and the controls the dialogs use.
TEST_F(GradationDialogs, TheTemplatesHoldTheirCaptionsSizesAndControls) {
  struct Case {
    WORD id;
    std::u16string caption;
    short cx, cy;
    std::vector<DWORD> controls;
  };
  // Ids 1 and 2 are the standard IDOK and IDCANCEL.
  const Case cases[] = {
      {31032, u"ｸﾞﾗﾃﾞｰｼｮﾝ設定", 276, 201, {1239, 1241, 1242, 1243, 1244, 1245, 1246, 1, 2}},
      {31029, u"ｸﾞﾗﾃﾞｰｼｮﾝ編集", 180, 224,
       {1225, 1227, 1228, 1229, 1230, 1231, 1233, 1234, 1235, 1238, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const std::optional<BwDialogTemplate> dialogParsed = testsupport::CoreDialogTemplate(c.id);
    ASSERT_TRUE(dialogParsed.has_value());
    const BwDialogTemplate& dialog = *dialogParsed;
    EXPECT_EQ(dialog.title, c.caption);
    EXPECT_EQ(dialog.cx, c.cx);
    EXPECT_EQ(dialog.cy, c.cy);
    std::vector<DWORD> ids;
    for (const BwDialogItem& item : dialog.items) ids.push_back(item.id);
    // Looks for the listed ids only, so a template may hold further controls.
    for (DWORD id : c.controls)
      EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
  }
}

TEST_F(GradationDialogs, TheSettingsDialogLooksLikeItsReferencePicture) {
  StorePalette();
  auto made = std::make_unique<Settings>();
  made->transitionColors.AddColor(kRed, 0);
  made->transitionColors.AddColor(kGreen, 50);
  made->transitionColors.AddColor(kBlue, 100);
  made->gradation = CxbwGradation(2, 50, 50, 90);
  Open(std::move(made), core::kGradationSettingsDialogId);
  // Paints what is still waiting to be drawn, so that the picture is taken of a finished window.
  UpdateWindow(Window());
  Pump();
  const testsupport::Picture written =
      testsupport::WrittenWindowPicture(Window(), "gradation_settings_dialog.png");
  EXPECT_TRUE(
      testsupport::MatchesReferencePicture(written, "commondialogs/gradation_settings_dialog.png"));
}

}  // namespace gradation_dialogs_test

namespace gradation_dialogs_test {

TEST_F(GradationDialogs, TheEditDialogLooksLikeItsReferencePicture) {
  auto made = std::make_unique<Edit>();
  // The centre and angle all differ, so a value shown in the wrong edit would change the picture.
  made->gradation = CxbwGradation(1, 30, 60, 45);
  made->transitionColors.AddColor(kGreen, 50);
  Open(std::move(made), core::kGradationEditDialogId);
  UpdateWindow(Window());
  Pump();
  const testsupport::Picture written =
      testsupport::WrittenWindowPicture(Window(), "gradation_edit_dialog.png");
  EXPECT_TRUE(
      testsupport::MatchesReferencePicture(written, "commondialogs/gradation_edit_dialog.png"));
}

}  // namespace gradation_dialogs_test

namespace gradation_dialogs_test {

// The fill attribute dialog runs the settings dialog through the dialog
// runner and reads the result back.
TEST_F(GradationDialogs, TheDialogRunnerRunsTheSettingsDialogModally) {
  // Here the caller owns the dialog, as it must outlive the modal run for its fields to be read.
  Settings dialog;
  dialog.gradation = CxbwGradation(3, 50, 0, 135);
  dialog.startColor = kRed;
  BwSetDialogResponder([](CDialog& shown) -> INT_PTR {
    SendMessageW(shown.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return IDOK;
  });
  EXPECT_EQ(core::RunDialogById(core::kGradationSettingsDialogId, &dialog, nullptr), IDOK);
  // The shape returns only because the table has it; otherwise the first shape would have been
  // selected and returned.
  EXPECT_TRUE(dialog.gradation == CxbwGradation(3, 50, 0, 135));
  EXPECT_EQ(dialog.startColor, kRed);
  EXPECT_EQ(dialog.endColor, 0u);
}

}  // namespace gradation_dialogs_test
