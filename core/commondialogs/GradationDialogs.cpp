/*
 * Runs two dialogs whose controls are reached by number through IBxCtrl: properties are read and
 * set, and methods called, by DISPID. In the settings dialog a colour goes from the palette
 * control to the selected stop of the colour bar, and from the bar to the select control, whose
 * state OnOK reads back. The add, edit and delete commands work on the table of the select control
 * and save it after each change. In the edit dialog the typed fields and the preview feed each
 * other, and OnOK takes the centre and angle from the preview. The flags refreshing_ and showing_
 * keep updates made by the code from being handled as the user's input.
 */
#include "GradationDialogs.h"

#include "../app/DialogManager.h"
#include "../controls/BWEditValue10.h"
#include "../controls/BuiltInCtrl.h"
#include "../controls/ColorPalette.h"
#include "../controls/ControlNumbers.h"
#include "../controls/GradationTable.h"
#include "../dialogs/ColorPaletteDialog.h"
#include "ColorPaletteStore.h"
#include "MessageBoxes.h"
#include "SharedAttributeSettings.h"
#include "com/Dispatch.h"
#include "win/Dialog.h"
#include "win/Window.h"

namespace core {

namespace {

// The gradation select control's numbers.
constexpr DISPID kShapesCurrent = 3;
constexpr DISPID kShapesStartColor = 4;
constexpr DISPID kShapesEndColor = 5;
constexpr DISPID kShapesTable = 6;
constexpr DISPID kShapesColors = 7;
constexpr DISPID kShapesDecided = 2;
// The colour bar's.
constexpr DISPID kBarStartColor = 1;
constexpr DISPID kBarEndColor = 2;
constexpr DISPID kBarTable = 3;
constexpr DISPID kBarSetStopColor = 5;
constexpr DISPID kBarSelectStop = 6;
constexpr DISPID kBarStopColor = 8;
// An event number, used in the event sink map. Events are numbered apart from properties and
// methods, so this 1 does not clash with kBarStartColor.
constexpr DISPID kBarChanged = 1;
// The colour select control's.
constexpr DISPID kColorsPalette = 1;
constexpr DISPID kColorsCurrent = 4;
constexpr DISPID kColorsSelectColor = 8;
constexpr DISPID kColorsSelectedColor = 9;
constexpr DISPID kColorsSelected = 1;
constexpr DISPID kColorsDecided = 3;
// The gradation edit control's.
constexpr DISPID kPreviewColor1 = 1;
constexpr DISPID kPreviewColor2 = 2;
constexpr DISPID kPreviewCentreX = 3;
constexpr DISPID kPreviewCentreY = 4;
constexpr DISPID kPreviewKind = 5;
constexpr DISPID kPreviewAngle = 6;
constexpr DISPID kPreviewTable = 7;

// The question's buttons: "はい" answers 5 (go on), "いいえ" 6.
constexpr int kYesNoButtons = 2;
constexpr int kGoOn = 5;

constexpr LONG kCentreLimit = 100;
constexpr LONG kAngleLimit = 359;
// Positions in percent. A stop exactly at one of them is treated as an end colour when the
// settings dialog opens, not as a stop between the ends.
constexpr LONG kStartPosition = 0;
constexpr LONG kEndPosition = 100;
constexpr int kKindCount = 5;

// Null for a null dialog. The helpers below accept a null part: reads then answer 0 or an empty
// object and writes do nothing, so callers pass the result on without a check.
IBxCtrl* PartOf(HWND dialog, UINT id) {
  return dialog ? FindNativeControl(::GetDlgItem(dialog, static_cast<int>(id))) : nullptr;
}

// Starts from 0 so that a missing control reads as 0. For kShapesCurrent, which counts from 1,
// that means no selected shape.
LONG NumberOf(IBxCtrl* part, DISPID id) {
  LONG value = 0;
  if (part) part->GetProperty(id, VT_I4, &value);
  return value;
}

void SetNumber(IBxCtrl* part, DISPID id, LONG value) {
  if (part) part->SetProperty(id, VT_I4, value);
}

// The variant is initialised first, so with a null part an empty variant is converted. Callers
// test the pointer before using it. Several of them change the object without setting the property
// again, which relies on the property handing out the control's own table.
template <typename T>
T* ObjectOf(IBxCtrl* part, DISPID id) {
  VARIANT value;
  VariantInit(&value);
  if (part) part->GetProperty(id, VT_VARIANT, &value);
  return BxVariantObject<T>(value);
}

template <typename T>
void SetObject(IBxCtrl* part, DISPID id, T* object) {
  VARIANT value = BxObjectVariant(object);
  if (part) part->SetProperty(id, VT_VARIANT, &value);
}

LONG Call(IBxCtrl* part, DISPID id) {
  LONG answer = 0;
  if (part) part->InvokeHelper(id, DISPATCH_METHOD, VT_I4, &answer, PTS_NONE);
  return answer;
}

LONG Call(IBxCtrl* part, DISPID id, LONG argument) {
  LONG answer = 0;
  if (part) part->InvokeHelper(id, DISPATCH_METHOD, VT_I4, &answer, PTS_I4, argument);
  return answer;
}

// DISPID_REFRESH is the standard refresh method. It is needed after a table has been changed
// through its pointer, since no property is set then that would tell the control.
void Redraw(IBxCtrl* part) {
  if (part) part->InvokeHelper(DISPID_REFRESH, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_NONE);
}

// Copies the stops (not the end colours) of one table into another.
void CopyStops(const CBxTransitionColorTable& from, CBxTransitionColorTable& to) {
  // Emptying the target first makes this a replacement, not a merge. The two tables must be
  // different objects, or the source would be emptied before it is read. Stops are numbered from 1
  // to Count() inclusive.
  to.RemoveAll();
  for (int n = 1; n <= from.Count(); ++n) {
    const CBxTransitionColor* stop = from.GetAt(n);
    to.AddColor(stop->Color(), stop->Position());
  }
}

// The select control's table and its selected shape (null when none).
CxbwGradationTable* ShapesTable(IBxCtrl* shapes) {
  return ObjectOf<CxbwGradationTable>(shapes, kShapesTable);
}

const Gradation* SelectedShape(IBxCtrl* shapes) {
  // The control counts shapes from 1 and the table from 0: current shape 3 is GetAt(2). A missing
  // control gives 0 and so index -1, and callers have to expect null.
  CxbwGradationTable* table = ShapesTable(shapes);
  return table ? table->GetAt(NumberOf(shapes, kShapesCurrent) - 1) : nullptr;
}

CxbwGradation ShapeOf(const Gradation& g) {
  return CxbwGradation(g.type, g.centerX, g.centerY, g.slantAngle);
}

// Runs the edit dialog on the select control's selected shape and colours.
int RunEditDialog(HWND shapesWindow, int mode, CxbwGradation* result) {
  // The edit dialog gets copies of the colours and stops, so nothing done in it reaches the select
  // control directly. The result is written only on IDOK; after any other answer the caller's
  // shape is untouched.
  IBxCtrl* shapes = FindNativeControl(shapesWindow);
  CGradationEditDialog dialog(CBxDialog::FromDialogWindow(::GetParent(shapesWindow)));
  dialog.mode = mode;
  // Passed when adding too: the edit dialog then opens with the values of the selected shape as
  // the starting point of the new one.
  dialog.number = NumberOf(shapes, kShapesCurrent);
  dialog.color2 = static_cast<COLORREF>(NumberOf(shapes, kShapesStartColor));
  dialog.color1 = static_cast<COLORREF>(NumberOf(shapes, kShapesEndColor));
  if (auto* colors = ObjectOf<CBxTransitionColorTable>(shapes, kShapesColors))
    CopyStops(*colors, dialog.transitionColors);
  const int answer = static_cast<int>(dialog.DoModal());
  if (answer == IDOK) *result = dialog.gradation;
  return answer;
}

}  // namespace

// ---- the table commands ----

int AddGradation(HWND shapesWindow) {
  CxbwGradation added;
  const int answer = RunEditDialog(shapesWindow, CGradationEditDialog::kModeAdd, &added);
  if (answer != IDOK) return answer;
  IBxCtrl* shapes = FindNativeControl(shapesWindow);
  // By now the edit dialog has added the shape to the stored table through a copy of its own. The
  // select control holds a separate table, so the shape is added there as well, and that table is
  // the one saved last.
  if (CxbwGradationTable* table = ShapesTable(shapes)) {
    table->Add(added);
    Redraw(shapes);
    SaveGradationTable(table);
  }
  return answer;
}

int EditGradation(HWND shapesWindow) {
  IBxCtrl* shapes = FindNativeControl(shapesWindow);
  // Refused before the dialog opens, because the edit dialog replaces entry number - 1 of the
  // stored table and needs a number of at least 1.
  if (!SelectedShape(shapes)) return IDCANCEL;
  CxbwGradation edited;
  const int answer = RunEditDialog(shapesWindow, CGradationEditDialog::kModeEdit, &edited);
  if (answer != IDOK) return answer;
  // Table and index are fetched again after the modal dialog instead of being kept across it. If
  // the shape is no longer there, the select control's table is left alone, though the answer is
  // still IDOK.
  CxbwGradationTable* table = ShapesTable(shapes);
  const int index = NumberOf(shapes, kShapesCurrent) - 1;
  if (!table || !table->GetAt(index)) return answer;
  table->SetAt(index, edited);
  Redraw(shapes);
  SaveGradationTable(table);
  return answer;
}

int DeleteGradation(HWND shapesWindow) {
  IBxCtrl* shapes = FindNativeControl(shapesWindow);
  if (!SelectedShape(shapes)) return 0;
  // Any answer but kGoOn leaves the table as it is and is handed back to the caller.
  const int answer =
      messages::ShowMessageBox(kDeleteGradationQuestion, nullptr, kYesNoButtons, 0, 0, nullptr);
  if (answer != kGoOn) return answer;
  CxbwGradationTable* table = ShapesTable(shapes);
  const int index = NumberOf(shapes, kShapesCurrent) - 1;
  // The question may have run the user's other windows: the shape is
  // looked for again.
  if (!table || !table->GetAt(index)) return answer;
  table->RemoveAt(index);
  Redraw(shapes);
  SaveGradationTable(table);
  return answer;
}

// ---- the settings dialog ----

BEGIN_EVENTSINK_MAP(CGradationSettingsDialog, CBxDialog)
ON_EVENT(CGradationSettingsDialog, CGradationSettingsDialog::kPaletteColorsId, kColorsSelected,
         OnPaletteColorSelected)
ON_EVENT(CGradationSettingsDialog, CGradationSettingsDialog::kPaletteColorsId, kColorsDecided,
         OnPaletteColorDecided)
ON_EVENT(CGradationSettingsDialog, CGradationSettingsDialog::kColorBarId, kBarChanged,
         OnColorBarChanged)
ON_EVENT(CGradationSettingsDialog, CGradationSettingsDialog::kShapesId, kShapesDecided,
         OnShapeDecided)
END_EVENTSINK_MAP()

CGradationSettingsDialog::CGradationSettingsDialog(CWnd* parent)
    : CBxDialog(kGradationSettingsDialogId, parent) {}

BOOL CGradationSettingsDialog::OnInitDialog() {
  CBxDialog::OnInitDialog();
  HWND hwnd = GetSafeHwnd();
  // Setting the palette and selecting a colour may raise the palette control's selected event.
  // Without the flag, OnPaletteColorSelected would write that colour into the bar while it is
  // still being filled.
  refreshing_ = true;
  IBxCtrl* shapes = PartOf(hwnd, kShapesId);
  IBxCtrl* bar = PartOf(hwnd, kColorBarId);
  IBxCtrl* colors = PartOf(hwnd, kPaletteColorsId);
  CBxColorPalette* palette = nullptr;
  SelectCurrentColorPalette(&palette);
  if (palette) SetObject(colors, kColorsPalette, palette);
  CxbwGradationTable* table = ShapesTable(shapes);
  if (table && table->GetCount() == 1) {
    if (CBxDlgItem* remove = FindItem(kDeleteButtonId)) remove->EnableWindow(FALSE);
  }
  // The members are only the defaults: a stop at position 0 or 100 overrides them. With stops at
  // 0, 40 and 100, the first becomes the start colour, the last the end colour, and only the one
  // at 40 is added to the bar. Of several stops at 0, the last one wins.
  COLORREF start = startColor;
  COLORREF end = endColor;
  auto* stops = ObjectOf<CBxTransitionColorTable>(bar, kBarTable);
  for (int n = 1; n <= transitionColors.Count(); ++n) {
    const CBxTransitionColor* stop = transitionColors.GetAt(n);
    if (stop->Position() == kStartPosition) {
      start = stop->Color();
    } else if (stop->Position() == kEndPosition) {
      end = stop->Color();
    } else if (stops) {
      stops->AddColor(stop->Color(), stop->Position());
    }
  }
  SetNumber(bar, kBarStartColor, static_cast<LONG>(start));
  SetNumber(bar, kBarEndColor, static_cast<LONG>(end));
  // Stop 0 is selected on the bar and the start colour in the palette, so both controls open on
  // the same colour.
  Call(bar, kBarSelectStop, 0);
  Call(colors, kColorsSelectColor, static_cast<LONG>(start));
  // The select control previews the selected shape in the bar's colours.
  if (stops) SetObject(shapes, kShapesColors, stops);
  // IndexOf counts from 0 and the control from 1, so a shape found at index 2 becomes number 3. A
  // shape that is not in the table falls back to the first one.
  const int found = table ? table->IndexOf(gradation) : -1;
  SetNumber(shapes, kShapesCurrent, found >= 0 ? found + 1 : 1);
  refreshing_ = false;
  return TRUE;
}

BOOL CGradationSettingsDialog::OnPaletteColorSelected(DISPPARAMS*) {
  // Only a choice made by the user may recolour the selected stop; selections made while the
  // dialog fills the palette control are dropped here.
  if (refreshing_) return TRUE;
  HWND hwnd = GetSafeHwnd();
  const LONG colour = Call(PartOf(hwnd, kPaletteColorsId), kColorsSelectedColor);
  Call(PartOf(hwnd, kColorBarId), kBarSetStopColor, colour);
  return TRUE;
}

BOOL CGradationSettingsDialog::OnColorBarChanged(DISPPARAMS*) {
  HWND hwnd = GetSafeHwnd();
  IBxCtrl* bar = PartOf(hwnd, kColorBarId);
  IBxCtrl* shapes = PartOf(hwnd, kShapesId);
  // The select control takes the bar's stops and both end colours at once.
  if (auto* stops = ObjectOf<CBxTransitionColorTable>(bar, kBarTable))
    SetObject(shapes, kShapesColors, stops);
  Redraw(shapes);
  // The palette follows the bar: it selects the colour of the stop that is now selected there.
  Call(PartOf(hwnd, kPaletteColorsId), kColorsSelectColor, Call(bar, kBarStopColor));
  return TRUE;
}

BOOL CGradationSettingsDialog::OnPaletteColorDecided(DISPPARAMS*) {
  // Deciding on a colour ends the dialog just as the OK button does, with the results taken over
  // in OnOK.
  OnOK();
  return TRUE;
}

BOOL CGradationSettingsDialog::OnShapeDecided(DISPPARAMS*) {
  OnOK();
  return TRUE;
}

void CGradationSettingsDialog::ChoosePalette() {
  HWND hwnd = GetSafeHwnd();
  IBxCtrl* colors = PartOf(hwnd, kPaletteColorsId);
  // Read before the palette dialog runs, so that the same colour can be looked for in whichever
  // palette is current afterwards.
  const LONG kept = Call(PartOf(hwnd, kColorBarId), kBarStopColor);
  CColorPaletteDialog dialog;
  RunDialogById(kColorPaletteDialogId, &dialog, hwnd);
  // The palette is loaded again whatever the dialog answered. The flag matters most for the
  // fallback below: selecting colour 1 must not be taken for a user's choice and overwrite the
  // colour of the selected stop.
  refreshing_ = true;
  CBxColorPalette* palette = nullptr;
  SelectCurrentColorPalette(&palette);
  if (palette) SetObject(colors, kColorsPalette, palette);
  // An answer of 0 means the palette does not have the colour; its first colour is then made
  // current.
  if (!Call(colors, kColorsSelectColor, kept)) SetNumber(colors, kColorsCurrent, 1);
  Redraw(colors);
  refreshing_ = false;
}

LRESULT CGradationSettingsDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    // The commands take the window of the select control, not the dialog. Their answers are not
    // needed here, since each one redraws and saves by itself. The handled buttons return at once;
    // all other messages, OK and Cancel included, go on to the base class.
    HWND shapes = ::GetDlgItem(GetSafeHwnd(), static_cast<int>(kShapesId));
    switch (LOWORD(wParam)) {
      case kPaletteButtonId:
        ChoosePalette();
        return 0;
      case kEditButtonId:
        EditGradation(shapes);
        return 0;
      case kAddButtonId:
        AddGradation(shapes);
        return 0;
      case kDeleteButtonId:
        DeleteGradation(shapes);
        return 0;
      default:
        break;
    }
  }
  return CBxDialog::WindowProc(message, wParam, lParam);
}

void CGradationSettingsDialog::OnOK() {
  // Everything is read from the select control and not from the bar. It got the bar's colours in
  // OnInitDialog and gets them again on each bar change, so it is up to date even when the user
  // changed nothing.
  IBxCtrl* shapes = PartOf(GetSafeHwnd(), kShapesId);
  startColor = static_cast<COLORREF>(NumberOf(shapes, kShapesStartColor));
  endColor = static_cast<COLORREF>(NumberOf(shapes, kShapesEndColor));
  if (const Gradation* selected = SelectedShape(shapes)) gradation = ShapeOf(*selected);
  // Replaces the caller's stops entirely. Stops given at 0 or 100 were not added to the bar at
  // opening; their colours come back in startColor and endColor.
  if (auto* colors = ObjectOf<CBxTransitionColorTable>(shapes, kShapesColors))
    CopyStops(*colors, transitionColors);
  EndDialog(IDOK);
}

// ---- the edit dialog ----

BEGIN_EVENTSINK_MAP(CGradationEditDialog, CBxDialog)
ON_EVENT(CGradationEditDialog, CGradationEditDialog::kCentreXId, kValueEditChanged, OnCentreXTyped)
ON_EVENT(CGradationEditDialog, CGradationEditDialog::kCentreYId, kValueEditChanged, OnCentreYTyped)
ON_EVENT(CGradationEditDialog, CGradationEditDialog::kAngleId, kValueEditChanged, OnAngleTyped)
ON_EVENT(CGradationEditDialog, CGradationEditDialog::kPreviewId, 1, OnPreviewCentreX)
ON_EVENT(CGradationEditDialog, CGradationEditDialog::kPreviewId, 2, OnPreviewCentreY)
ON_EVENT(CGradationEditDialog, CGradationEditDialog::kPreviewId, 3, OnPreviewAngle)
END_EVENTSINK_MAP()

CGradationEditDialog::CGradationEditDialog(CWnd* parent)
    : CBxDialog(kGradationEditDialogId, parent) {}

LONG CGradationEditDialog::BringIntoRange(LONG value, LONG limit) {
  // Only the low 16 bits count, read as signed: 40000 becomes -25536, then 25536, and with limit
  // 100 it is divided down through 2553 and 255 to 25. Working in a LONG lets even -32768 be
  // negated without overflow. The limit must not be negative, or the loop would never end.
  LONG v = static_cast<SHORT>(value);
  if (v < 0) v = -v;
  while (v > limit) v /= 10;
  return v;
}

BOOL CGradationEditDialog::OnInitDialog() {
  CBxDialog::OnInitDialog();
  HWND hwnd = GetSafeHwnd();
  // With kModeNone or number 0 the caller's gradation is shown as it was set. Otherwise the shape
  // is read from the stored table, which matches the select control's numbering because the
  // commands save after each change. If there is no such entry, gradation keeps its value.
  if (mode != kModeNone && number != 0) {
    CxbwGradationTable stored;
    LoadGradationTable(&stored);
    if (const Gradation* entry = stored.GetAt(number - 1)) gradation = ShapeOf(*entry);
  }
  IBxCtrl* preview = PartOf(hwnd, kPreviewId);
  if (auto* stops = ObjectOf<CBxTransitionColorTable>(preview, kPreviewTable))
    CopyStops(transitionColors, *stops);
  // Filling the fields may raise their change events; while the flag is set TakeTypedValue ignores
  // them, so half-filled fields are not written back to the preview.
  showing_ = true;
  SetNumber(preview, kPreviewKind, gradation.Kind());
  SetNumber(preview, kPreviewColor2, static_cast<LONG>(color2));
  SetNumber(preview, kPreviewColor1, static_cast<LONG>(color1));
  SetNumber(preview, kPreviewCentreX, gradation.FirstPercentage());
  SetNumber(preview, kPreviewCentreY, gradation.SecondPercentage());
  SetNumber(preview, kPreviewAngle, gradation.Angle());
  for (int kind = 1; kind <= kKindCount; ++kind) {
    // The kind buttons have consecutive ids, so kind 3 is button 1229. Each button is set
    // explicitly, which clears a check left on another kind.
    if (CBxDlgItem* button = FindItem(kFirstKindId + static_cast<UINT>(kind - 1)))
      button->SendMessage(BM_SETCHECK, kind == gradation.Kind() ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  ShowKind(gradation.Kind());
  SetNumber(PartOf(hwnd, kCentreXId), kValueEditValue, gradation.FirstPercentage());
  SetNumber(PartOf(hwnd, kCentreYId), kValueEditValue, gradation.SecondPercentage());
  SetNumber(PartOf(hwnd, kAngleId), kValueEditValue, gradation.Angle());
  showing_ = false;
  return TRUE;
}

// Only the kinds drawn with a slant take an angle.
void CGradationEditDialog::ShowKind(int kind) {
  // Kinds 1 and 3 enable the angle field and its label; the others grey both out. The angle value
  // itself is kept, so it is still there when the user switches back.
  const BOOL slanted = kind == 1 || kind == 3;
  for (UINT id : {kAngleId, kAngleLabelId}) {
    if (CBxDlgItem* item = FindItem(id)) item->EnableWindow(slanted);
  }
}

int CGradationEditDialog::CheckedKind() const {
  // Asks the buttons themselves, as the clicked kind is not kept in a member. Answers 0 when none
  // is checked.
  for (int kind = 1; kind <= kKindCount; ++kind) {
    CBxDlgItem* button = FindItem(kFirstKindId + static_cast<UINT>(kind - 1));
    if (button && button->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED) return kind;
  }
  return 0;
}

void CGradationEditDialog::TakeTypedValue(UINT editId, DISPID previewNumber, LONG limit) {
  // Writing the corrected value to the field below can raise the same event again; the flag stops
  // that from coming back in here.
  if (showing_) return;
  HWND hwnd = GetSafeHwnd();
  IBxCtrl* edit = PartOf(hwnd, editId);
  const LONG typed = NumberOf(edit, kValueEditValue);
  const LONG value = BringIntoRange(typed, limit);
  showing_ = true;
  // The field is rewritten only when the value had to change: 400 typed as the angle becomes 40 in
  // both field and preview, while 90 goes to the preview and the field is left as typed.
  if (value != typed) SetNumber(edit, kValueEditValue, value);
  SetNumber(PartOf(hwnd, kPreviewId), previewNumber, value);
  showing_ = false;
}

BOOL CGradationEditDialog::OnCentreXTyped(DISPPARAMS*) {
  TakeTypedValue(kCentreXId, kPreviewCentreX, kCentreLimit);
  return TRUE;
}

BOOL CGradationEditDialog::OnCentreYTyped(DISPPARAMS*) {
  TakeTypedValue(kCentreYId, kPreviewCentreY, kCentreLimit);
  return TRUE;
}

BOOL CGradationEditDialog::OnAngleTyped(DISPPARAMS*) {
  TakeTypedValue(kAngleId, kPreviewAngle, kAngleLimit);
  return TRUE;
}

namespace {

// The value the preview reports (its first argument, 16-bit).
LONG ReportedValue(const DISPPARAMS* params) {
  // DISPPARAMS holds the arguments in reverse order, so the first one is the last element: with
  // three arguments it is rgvarg[2]. Without arguments the value is 0.
  return params && params->cArgs >= 1 ? BxVariantLong(params->rgvarg[params->cArgs - 1]) : 0;
}

}  // namespace

BOOL CGradationEditDialog::OnPreviewCentreX(DISPPARAMS* params) {
  // Carries a drag in the preview over to the field. showing_ is not set here, so a change event
  // raised by the field goes through TakeTypedValue like a typed value.
  SetNumber(PartOf(GetSafeHwnd(), kCentreXId), kValueEditValue, ReportedValue(params));
  return TRUE;
}

BOOL CGradationEditDialog::OnPreviewCentreY(DISPPARAMS* params) {
  SetNumber(PartOf(GetSafeHwnd(), kCentreYId), kValueEditValue, ReportedValue(params));
  return TRUE;
}

BOOL CGradationEditDialog::OnPreviewAngle(DISPPARAMS* params) {
  SetNumber(PartOf(GetSafeHwnd(), kAngleId), kValueEditValue, ReportedValue(params));
  return TRUE;
}

LRESULT CGradationEditDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    const UINT id = LOWORD(wParam);
    // Maps ids 1227 to 1231 to kinds 1 to 5, so 1229 gives 3. The click updates the preview and
    // the angle field at once but not gradation, which OnOK fills. There is no return here: the
    // base class still gets the click.
    if (id >= kFirstKindId && id < kFirstKindId + kKindCount) {
      const int kind = static_cast<int>(id - kFirstKindId) + 1;
      SetNumber(PartOf(GetSafeHwnd(), kPreviewId), kPreviewKind, kind);
      ShowKind(kind);
    }
  }
  return CBxDialog::WindowProc(message, wParam, lParam);
}

void CGradationEditDialog::OnOK() {
  IBxCtrl* preview = PartOf(GetSafeHwnd(), kPreviewId);
  // The kind comes from the buttons, the other values from the preview, where typed values arrive
  // already brought into range. gradation must be complete before the store step, and
  // RunEditDialog reads it after the dialog has ended.
  gradation.SetKind(CheckedKind());
  gradation.SetFirstPercentage(NumberOf(preview, kPreviewCentreX));
  gradation.SetSecondPercentage(NumberOf(preview, kPreviewCentreY));
  gradation.SetAngle(NumberOf(preview, kPreviewAngle));
  if (mode == kModeAdd || mode == kModeEdit) {
    // The stored table is loaded afresh, changed and saved as a whole. In kModeNone nothing is
    // stored and the caller just reads gradation. Editing needs number to be at least 1, as entry
    // number - 1 is replaced.
    CxbwGradationTable stored;
    LoadGradationTable(&stored);
    if (mode == kModeAdd) {
      stored.Add(gradation);
    } else {
      stored.SetAt(number - 1, gradation);
    }
    SaveGradationTable(&stored);
  }
  EndDialog(IDOK);
}

}  // namespace core
