// What the program-wide setup and style objects ask of the document that
// borrowed them: units, the program-wide values they show, notices to the
// current mouse mode, snapping on request, guidance, the selection and the
// reference figures, and the text-frame editor.
#include <cstring>

#include "bwfdm/FdmStore.h"
#include "figures/FigureObject.h"
#include "geometry/PlaneMasks.h"
#include "interaction/MouseMode.h"
#include "interaction/SelectionManager.h"
#include "objectmodel/attributes/CharStyle.h"
#include "objectmodel/attributes/TextFrameStyle.h"
#include "shared/Binding.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/services/UnitConversions.h"
#include "text/TextFrameEditor.h"
#include "view/EditPane.h"
#include "view/errors/LibraryErrors.h"

namespace {

// Flags of a point handed to the mode: a snapped cursor point, a figure's
// reference point.
constexpr UINT kSnappedCursorPoint = 0x80000000;
constexpr UINT kFigureReferencePoint = 4;
// The reference figures' masters lie on page 0 of the page set; a master's
// name is its group name (part 1), at most 16 bytes.
constexpr int kReferenceMasterPage = 0;
constexpr int kGroupNamePart = 1;
constexpr int kReferenceNameBytes = 16;

}  // namespace

int32_t CDravDoc::GetAppValue(SetupAppValue which) const {
  const ProgramSettings& s = app_->Settings();
  switch (which) {
    case SetupAppValue::kSmartMouseSnap:
      return static_cast<int32_t>(s.smartMouseSnapWord);
    case SetupAppValue::kSimpleDrag:
      return s.simpleDrag;
    case SetupAppValue::kSnapAngle:
      return s.snapAngle;
    case SetupAppValue::kSnapAngleDegree:
      return s.snapAngleDegree;
    case SetupAppValue::kSnapRegionCorner:
      return s.snapRegionCorners;
    case SetupAppValue::kSnapRulerGuideToRuler:
      return s.snapRulerGuidesToRuler;
    case SetupAppValue::kSelectMethod:
      return app_->GetSelectMethod();
    case SetupAppValue::kSelectOneObject:
      return s.selectOneObject;
    case SetupAppValue::kSelectAperture:
      return s.selectAperture;
    case SetupAppValue::kSelectPriority:
      return s.selectPriority;
    case SetupAppValue::kSelectRestriction:
      return s.selectRestriction;
    case SetupAppValue::kSelectRestrictionFigure:
      return s.restrictedFigureKind;
    case SetupAppValue::kSelectMovePlane:
      return s.selectAcrossPlanes;
  }
  return 0;
}

void CDravDoc::SetAppValue(SetupAppValue which, int32_t value) {
  ProgramSettings& s = app_->MutableSettings();
  const auto word = static_cast<int16_t>(value);
  switch (which) {
    case SetupAppValue::kSmartMouseSnap:
      s.smartMouseSnapWord = static_cast<uint32_t>(value);
      break;
    case SetupAppValue::kSimpleDrag:
      s.simpleDrag = value;
      break;
    case SetupAppValue::kSnapAngle:
      s.snapAngle = word;
      break;
    case SetupAppValue::kSnapAngleDegree:
      s.snapAngleDegree = value;
      break;
    case SetupAppValue::kSnapRegionCorner:
      s.snapRegionCorners = value;
      break;
    case SetupAppValue::kSnapRulerGuideToRuler:
      s.snapRulerGuidesToRuler = value;
      break;
    case SetupAppValue::kSelectMethod:
      app_->SetSelectMethod(word);
      break;
    case SetupAppValue::kSelectOneObject:
      s.selectOneObject = value;
      break;
    case SetupAppValue::kSelectAperture:
      s.selectAperture = word;
      break;
    case SetupAppValue::kSelectPriority:
      s.selectPriority = word;
      break;
    case SetupAppValue::kSelectRestriction:
      s.selectRestriction = value;
      break;
    case SetupAppValue::kSelectRestrictionFigure:
      s.restrictedFigureKind = value;
      break;
    case SetupAppValue::kSelectMovePlane:
      s.selectAcrossPlanes = word;
      break;
  }
}

void CDravDoc::NotifyInputSettingsChanged() {
  if (mode_) mode_->OnInputSettingsChanged();
}

void CDravDoc::NotifySnapSettingsChanged() {
  if (mode_) mode_->OnSnapSettingsChanged();
  if (CEditPane* pane = GetActiveViewPane()) pane->ForgetSnapMark();
}

// Snapping on request: the cursor point of the active pane, searched with
// the given kinds (bit 0, which turns snapping on, always set) and handed
// to the mode as if the user had input it.
void CDravDoc::SnapCursorPoint(int32_t kind) {
  CEditPane* pane = GetActiveViewPane();
  // A pane in the middle of a drag keeps the mouse to itself.
  if (!pane || GetCapture() == pane->GetSafeHwnd()) return;
  POINT point{};
  if (!GetCursorPos(&point) || !ScreenToClient(pane->GetSafeHwnd(), &point)) return;
  RECT client{};
  GetClientRect(pane->GetSafeHwnd(), &client);
  if (!PtInRect(&client, point)) return;
  pane->ClientToDocPoint(&point);
  const FDMRECT area = pane->GetPageArea();
  if (point.x < area.left || point.x > area.right || point.y < area.top || point.y > area.bottom) {
    return;
  }
  pane->SetSnapKinds(static_cast<uint32_t>(kind) | CEditPane::kSnapOn);
  const int snapped = pane->SnapPoint(&point, mode_.get(), 1, 0);
  pane->SetSnapKinds(0);
  if (!snapped || !mode_) return;
  mode_->OnPointInput(kSnappedCursorPoint, pane->GetCurrentPage(), point.x, point.y);
  pane->ForgetSnapMark();
}

void CDravDoc::SnapToSelectedFigure() {
  CEditPane* pane = GetActiveViewPane();
  if (!pane || !selection_) return;
  CSelectionItem* first = selection_->GetFirstItem(CSelectionManager::kCurrentSlot);
  if (!first) return;
  const int page = pane->GetCurrentPage();
  std::unique_ptr<CFigureObject> figure =
      LoadFigureObject(&pageSet_, page, first->GetNumber(), FDM_PART_WHOLE);
  if (!figure) return;
  FDMPOINT reference{};
  if (figure->GetReferencePoint(&reference) && mode_) {
    mode_->OnPointInput(kFigureReferencePoint, page, reference.x, reference.y);
    pane->ForgetSnapMark();
  }
}

void CDravDoc::NotifyTracePlaneChanged() {
  if (mode_) mode_->OnInputSettingsChanged();
}

void CDravDoc::FireSetupGuidance(int32_t guidance, int32_t operationGuidance) {
  FireGuidance(guidance);
  FireOperationGuidance(operationGuidance);
}

bool CDravDoc::GetSelectionDataRegion(FDMRECT* region) {
  if (!selection_ || !selection_->GetSelection(CSelectionManager::kCurrentSlot)) return false;
  *region = selection_->GetSelectionDataRegion(CSelectionManager::kCurrentSlot);
  return true;
}

int CDravDoc::GetReferenceMasterCount() {
  FDMPAGESET set = ToStorePageSet(pageSet_);
  return FdmGetFigureCount(store_, &set, kReferenceMasterPage);
}

std::string CDravDoc::GetReferenceMasterName(int index) {
  FDMPAGESET set = ToStorePageSet(pageSet_);
  if (!FdmSelectPage(store_, &set, kReferenceMasterPage)) RaiseFigureStoreError(store_);
  char name[kReferenceNameBytes] = {};
  int length = 0;
  if (!FdmReadFigurePart(store_, index, kGroupNamePart, name, sizeof name, &length)) {
    RaiseFigureStoreError(store_);
  }
  return std::string(name, strnlen(name, sizeof name));
}

CTextFrameEditor* CDravDoc::GetTextEditor() const {
  if (textEditor_) return textEditor_.get();
  if (inputMode_ != kTextFrameEditMode) return nullptr;
  return dynamic_cast<CTextFrameEditor*>(GetCurrentMode());
}

bool CDravDoc::IsTextEditing() const {
  if (inputMode_ != kTextFrameEditMode) return false;
  if (textEditor_) return textEditor_->IsEditing();
  // The text input mode edits while it has a frame open.
  const CTextFrameEditor* editor = GetTextEditor();
  return editor && editor->IsOpen();
}

int CDravDoc::RunTextCommand(int command) {
  // An editor the document was given runs the commands, as GetTextEditor
  // answers it first; otherwise, in the text input mode, the mode is the
  // editor of the open frame.
  if (textEditor_) return textEditor_->RunCommand(command);
  if (inputMode_ == kTextFrameEditMode) {
    if (auto* editor = dynamic_cast<CTextFrameEditor*>(GetCurrentMode())) {
      return editor->ExecuteTextCommand(command);
    }
  }
  return 0;
}

void CDravDoc::SetTextInputReference(int style) {
  if (textEditor_) textEditor_->SetInputReference(style);
}

uint8_t CDravDoc::IsCaretOnInfoChar() {
  if (inputMode_ != kTextFrameEditMode || !textEditor_) return 0;
  return textEditor_->IsCaretOnInfoChar();
}

bool CDravDoc::GetEditorKanjiFont(std::u16string* text) {
  return IsTextEditing() && GetTextEditor()->GetKanjiFontText(text);
}

bool CDravDoc::GetEditorCharSize(int32_t* tenths) {
  if (!IsTextEditing()) return false;
  *tenths = GetTextEditor()->GetCharSizeTenths();
  return true;
}

bool CDravDoc::GetEditedText(std::u16string* text) {
  // The editor the document was given, else the text input mode's own.
  CTextFrameEditor* editor = GetTextEditor();
  if (!editor) return false;
  *text = editor->EditedText();
  return true;
}

int CDravDoc::CountSelectedTextFrames() {
  if (!selection_) return 0;
  return selection_->CountKind(CSelectionManager::kCurrentSlot,
                               selection_counter::kSimpleTextFrames);
}

bool CDravDoc::ReadSelectedTextFrame(std::vector<uint8_t>* record) {
  if (!selection_) return false;
  CSelectionItem* first = selection_->GetFirstItem(CSelectionManager::kCurrentSlot);
  if (!first) return false;
  const int page = selection_->GetSelectionPage(CSelectionManager::kCurrentSlot);
  int kind = 0;
  int size = 0;
  FDMPAGESET set = ToStorePageSet(pageSet_);
  if (!FdmGetFigureInfo(store_, &set, page, first->GetNumber(), &kind, &size) || size <= 0) {
    return false;
  }
  record->assign(static_cast<size_t>(size), 0);
  if (!FdmSelectPage(store_, &set, page)) return false;
  return FdmReadFigure(store_, first->GetNumber(), record->data(), size, FDM_PART_WHOLE) > 0;
}

void CDravDoc::RefreshChangeTextFrameStyle() {
  std::vector<std::vector<uint8_t>> records;
  if (selection_ && selection_->GetSelection(CSelectionManager::kCurrentSlot)) {
    const int page = selection_->GetSelectionPage(CSelectionManager::kCurrentSlot);
    CSelection::Position node = selection_->GetSelection(CSelectionManager::kCurrentSlot)->Head();
    for (int n = selection_->NextFigure(CSelectionManager::kCurrentSlot, node); n >= 0;
         n = selection_->NextFigure(CSelectionManager::kCurrentSlot, node)) {
      std::vector<uint8_t> record(kCompositeRecordBytes);
      // The figures are read up to the first that cannot be.
      if (ReadFigure(page, n, record.data(), kCompositeRecordBytes, FDM_PART_WHOLE) <= 0) break;
      records.push_back(std::move(record));
    }
  }
  GetChangeTextFrameStyle()->RefreshFromFrames(records);
}
