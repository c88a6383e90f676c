// A verb of the selected OLE object, paste-to-fit (the clipboard pasted onto the edit setup's
// target page and fitted into its target rectangle), the program-wide input switches, the redraw of
// the panes and the edit state word.
#include <cmath>
#include <optional>

#include "edit/ClipboardCommands.h"
#include "edit/DragTransformCommand.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravEvents.h"
#include "view/EditPane.h"
#include "objectmodel/EditSetup.h"
#include "commands/MacroCommandSet.h"
#include "shell/OleItemActivation.h"
#include "shell/OleItems.h"
#include "objectmodel/OleObject.h"
#include "objectmodel/OleObjects.h"
#include "edit/ScaleCommand.h"
#include "interaction/Selection.h"
#include "interaction/SelectionManager.h"
#include "interaction/SelectionSlot.h"
#include "edit/UndoManager.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "bwoleutl/OleUtlItem.h"
#include "bwpre/MacroCommandObjects.h"
#include "com/ComApi.h"
#include "com/OleControl.h"
#include "com/OleRegistry.h"
#include "shared/ByteOrder.h"

namespace {

constexpr int32_t kErrNoPasteTarget = 0x2020C14;
constexpr int32_t kErrNoPasteOptions = 0x2020BD6;
constexpr int32_t kPasteOptionsNotSet = -1;
constexpr int kPasteFitUndoCategory = 49;
constexpr int kPastedFigureBytes = 6500;
// The paste format code of each format choice 0 to 3.
constexpr int32_t kPasteFormatOfChoice[] = {0, 3, 8, 2};
constexpr int32_t kPasteLinked = 2;
constexpr int32_t kPasteIconIndex = 1;

// The core's old-macro settings codes of the two switches.
constexpr int32_t kCoreSimpleDrag = 55;
constexpr int32_t kCoreSnapRegionCorner = 57;
constexpr double kLeastSnapDegree = 1.0;
constexpr double kMostSnapDegree = 90.0;
// The host modes in which the edit state word counts.
constexpr int32_t kFirstEditStateMode = 2;
constexpr int32_t kLastEditStateMode = 3;

// DoOleVerb's codes.
constexpr int32_t kErrTwoFiguresSelected = 0x2020B35;
constexpr int32_t kErrNoOleItem = 0x2020B21;
constexpr int32_t kErrNoVerb = 0x2020B19;
constexpr int32_t kErrActivationFailed = 0x2020B1A;
constexpr HRESULT kCannotDoVerbNow = MakeHResult(0x800401EAu);
constexpr HRESULT kOutOfMemory = MakeHResult(0x8007000Eu);

// The verbs of an object in their order: its own, or its class's from the
// registry when it leaves them there. Empty when it has none.
std::vector<LONG> VerbsOf(IUnknown* object) {
  std::vector<LONG> out;
  IOleObject* ole = nullptr;
  if (!object || FAILED(object->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole)))) {
    return out;
  }
  IEnumOLEVERB* verbs = nullptr;
  HRESULT hr = ole->EnumVerbs(&verbs);
  if (hr == OLE_S_USEREG) {
    CLSID clsid{};
    hr = SUCCEEDED(ole->GetUserClassID(&clsid)) ? OleRegEnumVerbs(clsid, &verbs) : E_FAIL;
  }
  ole->Release();
  if (FAILED(hr) || !verbs) return out;
  OLEVERB verb{};
  ULONG fetched = 0;
  while (verbs->Next(1, &verb, &fetched) == S_OK && fetched == 1) {
    out.push_back(verb.lVerb);
    CoTaskMemFree(verb.lpszVerbName);
  }
  verbs->Release();
  return out;
}

// A class that is not registered, like any other failure, is a failed
// activation.
int32_t OleVerbCode(HRESULT hr) {
  if (SUCCEEDED(hr)) return 0;
  if (hr == kCannotDoVerbNow) return kErrNoVerb;
  if (hr == kOutOfMemory) return CMacroCommandSet::kErrOutOfMemory;
  return kErrActivationFailed;
}

}  // namespace

// 1: verb n (1 for 0) of the OLE object of the one selected figure.
void CMacroCommandSet::DoOleVerb() {
  if (!document_->GetOLEObjects()) Raise(kErrOutOfMemory);
  const int32_t number = args_->IsMissing(0) ? 0 : args_->GetLong(0);
  CSelectionManager* selection = document_->GetSelectionManager();
  if (!selection) Raise(kErrOutOfMemory);
  CSelectionSlot* slot = selection->GetSlot(CSelectionManager::kCurrentSlot);
  CSelection* current = slot ? slot->GetSelection() : nullptr;
  const int count = current ? current->GetCount() : 0;
  if (count > 1) Raise(kErrTwoFiguresSelected);
  COleUtlItem* item = nullptr;
  paste_frame::Record record{};
  if (count == 1 &&
      document_->ReadFigure(current->GetPage(), current->GetItemAt(0)->GetNumber(), record.data(),
                            paste_frame::kRecordSize, paste_frame::kReadParts)) {
    item = FindFrameRecordItem(document_, record.data());
  }
  if (!item) Raise(kErrNoOleItem);
  std::vector<LONG> verbs;
  if (item->GetOleType() != kOleUtlTypeStatic) {
    auto* client = dynamic_cast<COleUtlClientItem*>(item);
    if (!client || !client->GetObject()) Raise(kErrOutOfMemory);
    verbs = VerbsOf(client->GetObject());
  }
  if (verbs.empty()) Raise(kErrNoVerb);
  const int32_t verb = number == 0 ? 1 : number;
  if (verb < 0 || verb > static_cast<int32_t>(verbs.size())) Raise(kErrBadArgument);
  // The object's figure is selected anew before the object runs, so that
  // its feedback follows whatever the verb shows.
  const int16_t page = current->GetPage();
  const int figure = current->GetItemAt(0)->GetNumber();
  selection->HideSelection();
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  if (selection->AddToWorkingSelection(page, figure) != 1 ||
      selection->CommitWorkingSelection(1, 1) != 1) {
    Raise(kErrNoTarget);
  }
  if (const int32_t code = OleVerbCode(ActivateOleItem(item, verbs[verb - 1], 0))) Raise(code);
}

// 541: an object of the named class on the active pane's page, shown.
void CMacroCommandSet::InsertOleObject() {
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  const char16_t* text = args_->GetString(0);
  const std::u16string progId = text ? text : u"";
  CEditPane* pane = document_->GetActiveViewPane();
  COLEObjects* objects = document_->GetOLEObjects();
  if (!pane || !objects) Raise(kErrOutOfMemory);
  shared::DocumentErrorCode code = 0;
  COLEObject* added = objects->AddObject(progId.c_str(), pane->GetCurrentPage(), &code);
  if (code != 0) Raise(static_cast<int32_t>(code));
  if (!added) Raise(kErrOutOfMemory);
  COLEObjects::ShowOleObject(added);
  added->ExternalRelease();
}

double CMacroCommandSet::PasteFitFactor(int32_t targetExtent, int32_t figureExtent) {
  // A figure without extent on an axis (a horizontal or vertical line, a
  // point) keeps its size there.
  if (figureExtent == 0) return kFullScale;
  return kFullScale * targetExtent / figureExtent;
}

// 546.
void CMacroCommandSet::SetPasteFitOptions() {
  int32_t link = 1;
  int32_t format = 0;
  if ((!args_->IsMissing(0) && !args_->GetLongInRange(0, &link, 1, 2)) ||
      (!args_->IsMissing(1) && !args_->GetLongInRange(1, &format, 0, 3))) {
    Raise(kErrBadArgument);
  }
  pasteFitLinkMode_ = link;
  pasteFitFormat_ = format;
}

// 543.
void CMacroCommandSet::PasteToFit() {
  if (const int32_t code = RunPasteToFit()) Raise(code);
}

// 205: the paste without options; the options set with 546 stay.
void CMacroCommandSet::PasteToFitPlain() {
  const int32_t link = pasteFitLinkMode_;
  const int32_t format = pasteFitFormat_;
  pasteFitLinkMode_ = 0;
  pasteFitFormat_ = 0;
  int32_t code = 0;
  try {
    code = RunPasteToFit();
  } catch (...) {
    pasteFitLinkMode_ = link;
    pasteFitFormat_ = format;
    throw;
  }
  pasteFitLinkMode_ = link;
  pasteFitFormat_ = format;
  if (code) Raise(code);
}

int32_t CMacroCommandSet::RunPasteToFit() {
  CEditSetup* setup = document_->GetEditSetup();
  const int page = setup->m_editPage;
  const RECT target = setup->m_editRegion;
  if (page < 1 || page > document_->GetSpecialPageIndex() ||
      (target.left == target.right && target.top == target.bottom)) {
    return kErrNoPasteTarget;
  }
  if (pasteFitLinkMode_ == kPasteOptionsNotSet || pasteFitFormat_ == kPasteOptionsNotSet) {
    return kErrNoPasteOptions;
  }
  CSelectionManager* selection = document_->GetSelectionManager();
  if (!selection) return kErrNoTarget;
  selection->HideSelection();
  int32_t flags = 0;
  if (pasteFitLinkMode_ != 0) {
    setup->m_pasteFormat = kPasteFormatOfChoice[pasteFitFormat_];
    setup->m_pasteLink = pasteFitLinkMode_ == kPasteLinked ? 1 : 0;
    setup->m_pasteDisplayAsIcon = 0;
    setup->m_pasteIconFileName.clear();
    setup->m_pasteIconIndex = kPasteIconIndex;
    setup->m_pasteIconLabel.clear();
    flags = CPasteCommand::kChosenFormat;
  }
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  undoManager_->BeginGroup(kPasteFitUndoCategory, nullptr);
  int32_t code = 0;
  try {
    const int countBefore = document_->GetFigureCount(page);
    CPasteCommand paste(document_, flags, CPasteCommand::kNoPlacement, std::nullopt, 0,
                        static_cast<int16_t>(page));
    selection->ExecuteCreateCommand(paste, 0, 1);
    std::vector<uint8_t> pasted(kPastedFigureBytes);
    const int count = document_->GetFigureCount(page);
    uint8_t bounds[FDM_BOUNDS_BYTES] = {};
    // A paste that added nothing leaves the page's last figure one that was
    // there before: it is not the one to fit.
    if (count <= countBefore ||
        !document_->ReadFigure(page, count - 1, pasted.data(), kPastedFigureBytes,
                               FDM_PART_WHOLE) ||
        !FdmGetFigureBounds(document_->GetStore(), pasted.data(), bounds, 0)) {
      code = kErrOutOfMemory;
    } else {
      const int32_t left = shared::ReadI32LE(bounds + FDM_BOUNDS_LEFT);
      const int32_t top = shared::ReadI32LE(bounds + FDM_BOUNDS_TOP);
      const int32_t width = shared::ReadI32LE(bounds + FDM_BOUNDS_RIGHT) - left;
      const int32_t height = shared::ReadI32LE(bounds + FDM_BOUNDS_BOTTOM) - top;
      const FDMPOINT corner{target.left, target.top};
      DragTransformParams move;
      move.offset = {corner.x - left, corner.y - top};
      CDragTransformCommand drag(document_, move);
      CScaleCommand scale(document_, 0, CScaleCommand::kBothSeparately,
                          PasteFitFactor(target.right - target.left, width),
                          PasteFitFactor(target.bottom - target.top, height), corner, 0, 0, 0, 0);
      // The paste committed its figures as the current selection; the fit
      // works on a copy of it in the working slot, committed in turn.
      CSelection* figure = nullptr;
      if (selection->GetSelectionPage(CSelectionManager::kCurrentSlot) == page &&
          selection->CopySlot(CSelectionManager::kWorkingSlot, CSelectionManager::kCurrentSlot)) {
        figure = selection->GetSelection(CSelectionManager::kWorkingSlot);
      }
      if (!figure || figure->IsEmpty()) {
        code = kErrNoTarget;
      } else {
        drag.SetTarget(figure);
        scale.SetTarget(figure);
        if (drag.Run(nullptr, 1) != 1 || scale.Run(nullptr, 1) != 1) code = kErrNoTarget;
      }
    }
  } catch (...) {
    undoManager_->AbortGroup();
    throw;
  }
  if (code != 0) {
    undoManager_->AbortGroup();
    return code;
  }
  undoManager_->EndGroup();
  selection->CommitWorkingSelection(1, 1);
  selection->UpdateSelectionDisplay();
  return 0;
}

// 415.
void CMacroCommandSet::SetSimpleDrag() {
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  int16_t on = 0;
  if (!args_->GetShortInRange(0, &on, 0, 1)) Raise(kErrBadArgument);
  document_->GetApp()->SetSimpleDrag(on);
  shared::OwnedScriptValue sent;
  sent.SetBoolean(on != 0);
  CallOldMacroInterface(kCoreSimpleDrag, &sent);
}

// 683: each argument is stored as soon as it is checked: a bad angle leaves the
// switch given before it in place.
void CMacroCommandSet::SetSnapAngle() {
  CDravControlApp* app = document_->GetApp();
  if (!args_->IsMissing(0)) {
    int16_t on = 0;
    if (!args_->GetShortInRange(0, &on, 0, 1)) Raise(kErrBadArgument);
    app->SetSnapAngle(on);
  }
  if (!args_->IsMissing(1)) {
    double degrees = 0;
    if (!args_->GetDoubleInRange(1, &degrees, kLeastSnapDegree, kMostSnapDegree)) {
      Raise(kErrBadArgument);
    }
    app->SetSnapAngleDegree(static_cast<int32_t>(degrees));
  }
}

// 196.
void CMacroCommandSet::SetSnapRegionCorner() {
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  int16_t on = 0;
  if (!args_->GetShortInRange(0, &on, 0, 1)) Raise(kErrBadArgument);
  document_->GetApp()->MutableSettings().snapRegionCorners = on;
  shared::OwnedScriptValue sent;
  sent.SetBoolean(on != 0);
  CallOldMacroInterface(kCoreSnapRegionCorner, &sent);
}

// 148 and 149.
template <int32_t kNumber>
void CMacroCommandSet::RedrawPanes() {
  if (document_->GetApp()->Settings().updating == 0) return;
  document_->RedrawAllPanes();
  document_->UpdateAllPaneWindows();
}

template void CMacroCommandSet::RedrawPanes<148>();
template void CMacroCommandSet::RedrawPanes<149>();

// 351.
void CMacroCommandSet::GetEditStateWord() {
  const int32_t mode = IsHostNotifyMode() ? GetHostNotifyValue() : 0;
  const bool counts = mode >= kFirstEditStateMode && mode <= kLastEditStateMode;
  result_->SetShort(counts ? static_cast<int16_t>(editStateWord_ + 1) : int16_t{0});
}
