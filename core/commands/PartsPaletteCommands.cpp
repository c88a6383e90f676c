#include "PartsPaletteCommands.h"

#include <cstring>
#include <exception>
#include <iterator>
#include <string>
#include <vector>

#include "../app/ApplicationRecords.h"
#include "../app/ApplicationSettings.h"
#include "../app/CoreErrors.h"
#include "../app/CoreHelpers.h"
#include "../app/CoreNatives.h"
#include "../app/DialogManager.h"
#include "../app/DialogValueRecord.h"
#include "../app/GuardedMembers.h"
#include "../app/InplaceServer.h"
#include "../app/MacroCommands.h"
#include "../app/NameCompare.h"
#include "../app/StatusElements.h"
#include "../dialogs/ClipWindowListEditDialog.h"
#include "../dialogs/FactoryDialogs.h"
#include "../dialogs/PartsFileDialog.h"
#include "../dialogs/PartsListEditDialog.h"
#include "../dialogs/PartsMoveCopyDialog.h"
#include "../dialogs/PartsNameSearchDialog.h"
#include "../dialogs/RefFigureListEditDialog.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/SelectionProxies.h"
#include "../proxies/WellKnownProxies.h"
#include "CommandParamRecords.h"
#include "DocumentCommands.h"
#include "PartsFileHelpers.h"
#include "PartsMacros.h"
#include "shared/CommandTableEntry.h"
#include "win/Files.h"

namespace core {

namespace {

constexpr uint32_t kPartsPaletteCommand = 1812;
constexpr uint32_t kPartsListCommand = 2029;
constexpr uint32_t kToggleClipWindowCommand = 3349;
constexpr uint32_t kClearClipWindowCommand = 3428;
constexpr uint32_t kSaveClipWindowCommand = 3430;
constexpr uint32_t kClipWindowListCommand = 3555;
constexpr uint32_t kRegisterInClipWindowCommand = 3688;

// The list dialogs end with 2 after a change of the list.
constexpr int kListChanged = 2;
constexpr int kAnswerYes = 5;
constexpr int32_t kNormalWindowState = 1;
// The component method that pastes the part prepared for it.
constexpr int32_t kPastePartMethod = 2051;

// The parts control's members used here.
constexpr short kNextPartNumberKind = 2;
constexpr short kRegisterSelectionKind = 2;
constexpr LONG kRedrawAll = 0;
constexpr short kFigureMacroEntry = 1;
constexpr short kEditMacroEntry = 2;
constexpr int32_t kFigureMacroKind = 2;
constexpr int32_t kEditMacroKind = 3;
// ControlMode: ordinary use, and loading a part into the work page set.
constexpr short kOrdinaryControlUse = 2;
constexpr short kLoadIntoWorkPageSet = 4;

// The view layouts of SetPartsViewStyle: properties 12 and 10 by style.
struct ViewLayout {
  short property12;
  short property10;
};
constexpr ViewLayout kViewLayouts[] = {{1, 1}, {1, 2}, {2, 1}, {2, 2}};

CPartsWindow* OpenPartsWindow(uint32_t id) {
  return dynamic_cast<CPartsWindow*>(FindDialogWindow(id));
}

uint32_t PaletteIdOf(int32_t kind) {
  return kind == kPartsPaletteKind ? kPartsPaletteWindowId : kRefFigurePaletteId;
}

// Shows a code the parts control left in its error cell as the parts-file
// message it stands for; 0 shows nothing.
void ReportControlError(LONG code) {
  if (code != 0) ReportPartsError(static_cast<uint32_t>(code), false);
}

// The clip window, opened first when its flag is clear or it is not found;
// null when it is still not open.
CPartsWindow* EnsureClipWindow() {
  if (GetPartsPaletteShown() == 0 || !FindDialogWindow(kPartsPaletteId)) TogglePartsClipWindow();
  return OpenPartsWindow(kPartsPaletteId);
}

// A part's name as the control takes it: the UTF-16 text with its NUL,
// in a block of 32-bit cells (the control reads the cells' bytes as the
// text).
std::vector<LONG> NameCells(int32_t number) {
  const std::string digits = std::to_string(number);
  const std::u16string name(digits.begin(), digits.end());
  std::vector<LONG> cells((name.size() + 1) * sizeof(char16_t) / sizeof(LONG) + 1, 0);
  std::memcpy(cells.data(), name.c_str(), (name.size() + 1) * sizeof(char16_t));
  return cells;
}

// Step 4 of the registration: the centres of the edit setup and the
// document's work area handed to the control.
struct Centres {
  short mouseX;
  short mouseY;
  short affineX;
  short affineY;
};

Centres PassWorkArea(CBWparts& control) {
  const CEditSetupProxy setup;
  const Centres centres{setup.GetPartsMouseCenterX(), setup.GetPartsMouseCenterY(),
                        setup.GetPartsAffineCenterX(), setup.GetPartsAffineCenterY()};
  const CDocumentProxy document;
  LONG work[4];
  for (short i = 0; i < 4; ++i) work[i] = document.GetWorkWMM(static_cast<short>(i + 1));
  const short normalPage = document.GetWorkNormalPageNumber();
  const short backPage = document.GetWorkBackPageNumber();
  const short workPage = document.GetWorkPage();
  control.Method17(work[0], work[1], work[2], work[3]);
  control.Method21(normalPage, backPage);
  control.Method18(workPage);
  return centres;
}

// Step 6: the figure and edit macros of the selected figures written into
// the new part. False after a control error (reported).
bool WriteSelectionMacros(CBWparts& control, int32_t part) {
  const CRangeProxy range;
  const int32_t count = range.GetCount();
  for (int32_t o = 1; o <= count; ++o) {
    LONG cell = 0;
    shared::CScriptString figureMacro;
    GetDocumentMacroText(kFigureMacroKind, o, figureMacro);
    if (figureMacro.Length() > 0) {
      const LONG current = control.GetLong56(&cell);
      if (cell == 0) control.SetText75(&cell, current, o, kFigureMacroEntry, figureMacro.Text());
    }
    if (cell != 0) {
      ReportControlError(cell);
      return false;
    }
    shared::CScriptString editMacro;
    GetDocumentMacroText(kEditMacroKind, o, editMacro);
    if (editMacro.Length() > 0)
      control.SetText75(&cell, part, o, kEditMacroEntry, editMacro.Text());
    if (cell != 0) {
      ReportControlError(cell);
      return false;
    }
  }
  return true;
}

// Loads part of the parts file path into the document's work page set
// through a hidden parts control, from which the component's paste takes
// it. False after a control error (reported) or without a control.
bool TransferPartToWorkPageSet(const char16_t* path, int16_t part) {
  CHiddenPartsControl hidden;
  try {
    if (!hidden.Open(path)) return false;
    CBWparts& control = hidden.Control();
    CDocumentProxy().InitWorkWMM();
    PassWorkArea(control);
    LONG cell = 0;
    control.SetShort14(kLoadIntoWorkPageSet);
    control.Method27(&cell, part);
    control.SetShort14(kOrdinaryControlUse);
    ReportControlError(cell);
    return cell == 0;
  } catch (CException* e) {
    e->Delete();
    return false;
  }
}

// A part of the stock parts file called from the clip window's list: its
// figures go into the document's work page set, the part is named for the
// macros that follow its paste, then the component pastes it at once.
// Not built yet: the part's centres and record 83's placing values are
// not put on the edit setup before the paste (the parts control stand-in
// keeps no centres).
void CallStockPart(int16_t part) {
  shared::CScriptString paletteFile;
  shared::CScriptString partsFile;
  GetStockFilePaths(paletteFile, partsFile);
  if (!TransferPartToWorkPageSet(partsFile.Text(), part)) return;
  if (!SetPendingPartsMacroSource(partsFile.Text(), part)) return;
  ExecuteCommandNumberReporting(kPastePartMethod);
}

}  // namespace

bool RunComponentMethodReporting(int32_t method, int32_t quietCode) {
  try {
    ExecuteCommandNumber(method);
    return true;
  } catch (...) {
    const int32_t code = ErrorCodeFromException(std::current_exception());
    if (code != quietCode) ReportError(static_cast<uint32_t>(code), 1, nullptr);
    return false;
  }
}

void TogglePalette(int32_t kind) {
  const uint32_t id = PaletteIdOf(kind);
  if (FindDialogWindow(id)) {
    CloseDialog(id);
    return;
  }
  RunDialogById(id, nullptr, nullptr);
  // The parts palette starts on the most recent parts file of the history,
  // which it lists in its combo box, at its first part.
  CPartsWindow* palette = kind == kPartsPaletteKind ? OpenPartsWindow(id) : nullptr;
  if (!palette || !palette->PartsControl()) return;
  CBWparts& control = *palette->PartsControl();
  if (InitPartsFileCombo(palette->FileHistory(), palette->FileCombo(), &control, nullptr,
                         palette->IsMapMaking() != FALSE) == 1) {
    LONG cell = 0;
    control.SetLong56(&cell, 1);
    ReportControlError(cell);
  }
}

int TogglePaletteCommand(uint32_t command) {
  TogglePalette(command == kPartsPaletteCommand ? kPartsPaletteKind : kRefFigurePaletteKind);
  return shared::kCommandDone;
}

int RunListEditDialog(int32_t kind) {
  int result = 0;
  if (kind == kPartsPaletteKind) {
    CPartsListEditDialog dialog;
    dialog.m_mode = kPartsPaletteKind;
    result = RunDialogById(kPartsListEditDialogId, &dialog, nullptr);
  } else {
    CRefFigureListEditDialog dialog;
    dialog.m_mode = kRefFigurePaletteKind;
    result = RunDialogById(kRefFigureListEditDialogId, &dialog, nullptr);
  }
  return result == kListChanged ? shared::kCommandDone : shared::kCommandCancelled;
}

int ListEditCommand(uint32_t command) {
  return RunListEditDialog(command == kPartsListCommand ? kPartsPaletteKind
                                                        : kRefFigurePaletteKind);
}

int PartsMoveCopyCommand(uint32_t) {
  // The command's record keeps the dialog's one value between runs.
  constexpr uint16_t kValueField = 1;
  CommandParamRecord record(kCommand2728Record);
  record.Load();
  CPartsMoveCopyDialog dialog;
  dialog.m_value = record.Number(kValueField);
  const int result = RunDialogById(kPartsMoveCopyDialogId, &dialog, nullptr);
  record.Load();
  record.SetNumber(kValueField, dialog.m_value);
  record.Save();
  return result == IDOK ? shared::kCommandDone : shared::kCommandCancelled;
}

int PartsNameSearchCommand(uint32_t) {
  CPartsNameSearchDialog dialog;
  RunDialogById(kPartsNameSearchDialogId, &dialog, nullptr);
  return shared::kCommandDone;
}

int TogglePartsClipWindow() {
  const int32_t shown = GetPartsPaletteShown();
  if (IsDocumentObjectDocument() != 0 && IsInplaceServer()) {
    ReportError(kClipWindowInplaceRefusal, 1, nullptr);
    return shared::kCommandCancelled;
  }
  SetPartsPaletteShown(shown != 0 ? 0 : 1);
  if (shown != 0) {
    PlacePartsPalette(kPlacePaletteClose, 0, nullptr);
  } else {
    CScriptObjectProxy window(TryGetGlobalObject(u"Window"));
    const bool normal =
        TryReadLong(window.Object(), u"WindowState").value_or(0) == kNormalWindowState;
    PlacePartsPalette(normal ? kPlacePaletteBesideWindow : kPlacePaletteRefresh, 0, nullptr);
  }
  return shared::kCommandDone;
}

int OnRegisterSelectionInClipWindow() {
  CPartsWindow* clip = EnsureClipWindow();
  if (!clip) return shared::kCommandDone;
  CBWparts* control = clip->PartsControl();
  if (!control) return shared::kCommandCancelled;
  shared::CScriptString paletteFile;
  shared::CScriptString partsFile;
  GetStockFilePaths(paletteFile, partsFile);
  LONG cell = 0;
  if (!BwCanOpenFileForReading(partsFile.Text())) {
    control->Method38(&cell, partsFile.Text(), u"");
    if (cell != 0) {
      ReportError(kStockPartsFileNotMade, 1, nullptr);
      return shared::kCommandCancelled;
    }
    control->SetText1(partsFile.Text());
  }
  if (!RunComponentMethodReporting(kPrepareRegistrationMethod, kNothingToRegister)) {
    return shared::kCommandCancelled;
  }
  const LONG part = control->Method35(&cell, kNextPartNumberKind);
  if (cell != 0 || part < 0 || part > kLastPartNumber) {
    ReportControlError(cell);
    return shared::kCommandCancelled;
  }
  const Centres centres = PassWorkArea(*control);
  // A name the file holds already is passed over for the next number; the
  // part keeps its number. Names stop at the last part number, so a control
  // that refuses every name cannot keep the registration going.
  for (int32_t nameNumber = part;; ++nameNumber) {
    if (nameNumber > kLastPartNumber) {
      ReportControlError(kPartsNameTaken);
      return shared::kCommandCancelled;
    }
    std::vector<LONG> name = NameCells(nameNumber);
    cell = 0;
    control->Method67(&cell, part, name.data(), kRegisterSelectionKind, centres.mouseX,
                      centres.mouseY, centres.affineX, centres.affineY);
    if (cell == 0) break;
    if (cell == kPartsNameTaken) continue;
    if (cell == kPartsRegistrationRefused) {
      ReportError(kRegistrationRefusedMessage, 1, nullptr);
    } else {
      ReportControlError(cell);
    }
    return shared::kCommandCancelled;
  }
  const CBusyState busy;
  if (!WriteSelectionMacros(*control, part)) return shared::kCommandCancelled;
  cell = 0;
  control->Method39(&cell, static_cast<short>(part));
  if (cell != 0) {
    ReportControlError(cell);
    return shared::kCommandCancelled;
  }
  control->Method29(kRedrawAll);
  control->SetLong56(&cell, part);
  if (CPartsWindow* palette = OpenPartsWindow(kPartsPaletteWindowId)) {
    if (CBWparts* shown = palette->PartsControl()) {
      const CString shownFile = shown->GetText1();
      const CString clipFile = control->GetText1();
      if (SameNameIgnoringCase(static_cast<LPCWSTR>(shownFile), static_cast<LPCWSTR>(clipFile))) {
        shown->Method29(kRedrawAll);
      }
    }
  }
  return shared::kCommandDone;
}

int ClipWindowCommand(uint32_t command) {
  switch (command) {
    case kToggleClipWindowCommand:
      return TogglePartsClipWindow();
    case kClearClipWindowCommand: {
      CPartsWindow* clip = EnsureClipWindow();
      if (clip && ReportError(kClipWindowClearQuestion, 0, nullptr) == kAnswerYes) {
        clip->ClearClipWindow();
      }
      return shared::kCommandDone;
    }
    case kSaveClipWindowCommand: {
      CPartsWindow* clip = EnsureClipWindow();
      if (!clip) return shared::kCommandDone;
      CPartsFileDialog dialog;
      if (RunDialogById(kPartsFileDialogId, &dialog, nullptr) != IDOK) {
        return shared::kCommandCancelled;
      }
      clip->SaveClipWindowAs(dialog.m_path, dialog.m_title);
      return shared::kCommandDone;
    }
    case kClipWindowListCommand: {
      CClipWindowListEditDialog dialog;
      RunDialogById(kClipWindowListEditDialogId, &dialog, nullptr);
      if (dialog.m_calledPart != 0) CallStockPart(dialog.m_calledPart);
      return shared::kCommandDone;
    }
    case kRegisterInClipWindowCommand:
      return OnRegisterSelectionInClipWindow();
    default:
      return shared::kCommandCancelled;
  }
}

void SetPartsViewStyle(int32_t style, CBWparts* control) {
  if (!control || style < 0 || style >= static_cast<int32_t>(std::size(kViewLayouts))) return;
  const ViewLayout& layout = kViewLayouts[style];
  control->SetShort12(layout.property12);
  control->SetShort10(layout.property10);
  control->Method29(kRedrawAll);
}

void SelectRefFigureInPalette(int32_t number) {
  CPartsWindow* palette = OpenPartsWindow(kRefFigurePaletteId);
  if (!palette || !palette->PartsControl()) return;
  const CEditSetupProxy setup;
  if (number > setup.GetRefFigCount()) return;
  CBWparts& control = *palette->PartsControl();
  const short kept12 = control.GetShort12();
  const short kept10 = control.GetShort10();
  control.SetShort12(1);
  control.SetShort10(1);
  LONG cell = 0;
  control.SetLong56(&cell, number);
  control.SetShort12(kept12);
  control.SetShort10(kept10);
}

void RedrawPartsPalette() {
  CPartsWindow* palette = OpenPartsWindow(kPartsPaletteWindowId);
  if (palette && palette->PartsControl()) palette->PartsControl()->Method29(kRedrawAll);
}

void EnablePaletteControl(int32_t kind, bool enable) {
  if (CPartsWindow* palette = OpenPartsWindow(PaletteIdOf(kind))) {
    palette->EnablePartsControl(enable ? TRUE : FALSE);
  }
}

void SelectPartInPartsPalette(int32_t number) {
  CPartsWindow* palette = OpenPartsWindow(kPartsPaletteWindowId);
  if (!palette || !palette->PartsControl()) return;
  LONG cell = 0;
  palette->PartsControl()->SetLong56(&cell, number);
  ReportControlError(cell);
}

void RedrawClipWindowShowing(const char16_t* file) {
  CPartsWindow* clip = OpenPartsWindow(kPartsPaletteId);
  if (!clip || !clip->PartsControl()) return;
  CBWparts& control = *clip->PartsControl();
  if (file) {
    const CString shown = control.GetText1();
    if (!SameNameIgnoringCase(static_cast<LPCWSTR>(shown), file)) return;
  }
  control.Method29(kRedrawAll);
}

int32_t CallPartsControl69(int32_t mode, CBWparts& control, int16_t value, LONG* reference,
                           bool redraw) {
  if (mode != kPartsPaletteKind) return 0;
  LONG cell = 0;
  control.Method69(&cell, value, reference);
  if (cell != 0) return static_cast<int32_t>(ReportPartsError(static_cast<uint32_t>(cell), false));
  if (redraw) control.Method29(kRedrawAll);
  return 0;
}

int RunPartsFileDialog(CPartsFileDialog& dialog) {
  return RunDialogById(kPartsFileDialogId, &dialog, nullptr) == IDCANCEL ? shared::kCommandCancelled
                                                                         : shared::kCommandDone;
}

void ReloadRefFigurePalette() {
  if (CPartsWindow* palette = OpenPartsWindow(kRefFigurePaletteId)) {
    palette->ReloadRefFigurePalette();
  }
}

void RedisplayRefFigurePalette(IScriptObject* document) {
  if (CPartsWindow* palette = OpenPartsWindow(kRefFigurePaletteId)) {
    palette->RedisplayRefFigurePalette(document);
  }
}

}  // namespace core
