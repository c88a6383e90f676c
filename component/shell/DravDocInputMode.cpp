// The input-mode switch of the document: the one place where a mode object
// is built, started and installed, and where the outgoing mode is ended and
// destroyed.
#include <algorithm>
#include <iterator>

#include "shell/services/DocumentError.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "shell/EditModeNumbers.h"
#include "objectmodel/EditSetup.h"
#include "objectmodel/attributes/InputSetup.h"
#include "objectmodel/attributes/MLineSetup.h"
#include "interaction/MouseModeFactory.h"
#include "interaction/SelectionManager.h"
#include "text/TextFrameEditor.h"

namespace {

// A new mode that does not start.
constexpr shared::DocumentErrorCode kErrModeNotStarted = 0x2020BC2;

// Types that build a fresh mode also when they are current already.
constexpr int kAlwaysRebuiltTypes[] = {1, 14, 15, 48, 77};
constexpr int kSwitchTextFrameEditType = 50;
constexpr int kSwitchSpecialFigureType = 51;
constexpr int kSwitchMeasureLineType = 62;
constexpr int kSwitchIntersectionFillType = 55;
constexpr int kSwitchFirstDrawingType = 10;
constexpr int kSwitchLastDrawingType = 22;

struct ModeTypeRange {
  int first;
  int last;
};

// The operation codes a switch prohibits for some types and allows for all
// others, applied in table order.
struct ModeOperationCode {
  uint32_t code;
  std::initializer_list<ModeTypeRange> prohibitedFor;
  bool prohibitedForAll;
};
const ModeOperationCode kModeOperationCodes[] = {
    {0x2020058,
     {{16, 16},
      {18, 21},
      {24, 24},
      {44, 44},
      {47, 47},
      {55, 55},
      {57, 57},
      {61, 61},
      {64, 65},
      {68, 68},
      {77, 77},
      {79, 79},
      {82, 85},
      {96, 96},
      {106, 107}},
     false},
    {0x202004E, {}, true},
    {0x202004A,
     {{5, 9},
      {47, 48},
      {53, 54},
      {63, 63},
      {66, 67},
      {69, 76},
      {78, 80},
      {88, 89},
      {97, 97},
      {100, 105},
      {108, 109}},
     false},
};
// Prohibited for every type except the one that allows it.
constexpr uint32_t kSelectVariantCode = 0x2020030;
constexpr int kSelectVariantType = 3;

bool InModeTypeRanges(int type, std::initializer_list<ModeTypeRange> ranges) {
  return std::any_of(ranges.begin(), ranges.end(),
                     [type](const ModeTypeRange& r) { return type >= r.first && type <= r.last; });
}

// What the modes take of the edit setup; the two centre points by their
// place in the setup, which type 88's mode keeps.
EditSetupValues ModeValuesOf(const CEditSetup& setup) {
  EditSetupValues values;
  values.zoomMode = setup.m_zoomMode;
  values.expand = {setup.m_transWay,   setup.m_transRemain,   setup.m_transContinue,
                   setup.m_transCount, setup.m_centerByMouse, setup.m_transByValue};
  values.partsAffineCenter = &setup.m_partsAffineCenter;
  values.partsMouseCenter = &setup.m_partsMouseCenter;
  return values;
}

}  // namespace

MouseModeBindings MouseModeBindingsOf(CDravDoc* document) {
  return {document->GetSelectionManager(), document->GetOverlayManager(),
          document->GetUndoManager()};
}

void HoldActivePaneOf(CDravDoc* document, bool hold) {
  CDravView* view = document ? document->GetActiveView() : nullptr;
  if (!view) return;
  if (hold) {
    view->LockFocus();
  } else {
    view->UnlockFocus();
  }
}

// The modes are built from the application's setup objects bound to this
// document, read when a mode is built.
int CDravDoc::SetInputMode(int type) {
  return SwitchInputMode(type, [this](int t) {
    const EditSetupValues editSetup = ModeValuesOf(*GetEditSetup());
    const int32_t specialFigureKind = GetInputSetup()->m_specialFigureKind;
    return CreateMouseMode(this, DescribeMouseMode(t, &editSetup, specialFigureKind));
  });
}

uint16_t CDravDoc::GetEditModeOf(int type) const {
  EditModeSettings settings;
  if (const CInputSetup* input = app_->FindInputSetup()) {
    settings.circleShape = input->m_circleShape;
    settings.ellipseShape = input->m_ellipseShape;
    settings.specialFigureKind = input->m_specialFigureKind;
  }
  if (const CMLineSetup* measureLines = app_->FindMLineSetup()) {
    settings.measureLineType = measureLines->m_measureLineType;
  }
  if (const CEditSetup* edit = app_->FindEditSetup()) settings.zoomMode = edit->m_zoomMode;
  return EditModeNumberOf(type, settings);
}

int CDravDoc::SwitchInputMode(int type, const MouseModeBuilder& build) {
  if (type != inputMode_ || !mode_ || RebuildsCurrentType(type)) {
    std::unique_ptr<CMouseMode> mode = build(type);
    if (!mode) return 0;
    if (type == kSwitchSpecialFigureType) GetInputSetup()->MarkSpecialFigureModeApplied();
    if (!mode->IsValid()) return 0;
    if (type == kSwitchTextFrameEditType) CTextFrameEditor::PrepareTextEditing(this, true);
    if (!mode->BeginMode()) ThrowDocumentError(kErrModeNotStarted);

    incomingInputMode_ = type;
    if (mode_) {
      if (mode_->IsCarryingState()) mode->TakeOverCarriedState(*mode_);
      EndInputMode();
    }
    mode_ = std::move(mode);
    previousInputMode_ = inputMode_;
    inputMode_ = type;
    mode_->Activate();
    UpdateModeOperationCodes(type);
    NotifyEditModeChange();
    ClearSelectionForDrawing(type);
    mode_->ShowGuidance();
    app_->NotifyCoordinateWindow(type);
  }
  eventState_.repeatLock = 0;
  lastReportedEditMode_ = GetEditMode();
  return 1;
}

// Types 1, 14, 15, 48 and 77 always start afresh; the special-figure and
// measure-line modes when their setup holds another value than the one they
// were built for (the setup then records the new value).
bool CDravDoc::RebuildsCurrentType(int type) {
  if (std::find(std::begin(kAlwaysRebuiltTypes), std::end(kAlwaysRebuiltTypes), type) !=
      std::end(kAlwaysRebuiltTypes)) {
    return true;
  }
  if (type == kSwitchSpecialFigureType) return !GetInputSetup()->ReuseSpecialFigureMode();
  if (type == kSwitchMeasureLineType) return !GetMLineSetup()->IsMeasureLineTypeUnchanged();
  return false;
}

void CDravDoc::EndInputMode() {
  if (!mode_) return;
  mode_->End();
  mode_.reset();
}

void CDravDoc::UpdateModeOperationCodes(int type) {
  for (const ModeOperationCode& entry : kModeOperationCodes) {
    if (entry.prohibitedForAll || InModeTypeRanges(type, entry.prohibitedFor)) {
      PostUpdateCode(entry.code);
    } else {
      CancelUpdateCode(entry.code);
    }
  }
  if (type == kSelectVariantType) {
    CancelUpdateCode(kSelectVariantCode);
  } else {
    PostUpdateCode(kSelectVariantCode);
  }
}

// Drawing modes start without a selection unless new figures are selected
// after drawing; the intersection fill mode the other way round.
void CDravDoc::ClearSelectionForDrawing(int type) {
  const bool selectAfterDraw = app_->Settings().selectAfterDraw != 0;
  const bool drawing = (type >= kSwitchFirstDrawingType && type <= kSwitchLastDrawingType) ||
                       type == kSwitchSpecialFigureType;
  const bool clear =
      (drawing && !selectAfterDraw) || (type == kSwitchIntersectionFillType && selectAfterDraw);
  if (!clear || !selection_) return;
  if (selection_->GetSelectionCount(CSelectionManager::kCurrentSlot) == 0) return;
  selection_->HideSelection();
  selection_->ClearSlot(CSelectionManager::kCurrentSlot);
}
