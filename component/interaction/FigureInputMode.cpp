/*
 * Carries a drawing gesture from its first press to the hand-over of the finished figure and takes
 * back what the gesture borrowed. StartFeedback takes the mouse capture, the tracking accelerators
 * and a token that holds back the automatic backup; EndFeedback and then ShowIdle return them, and
 * the steps must run in that order because HandOver calls only ShowIdle. The last input point is
 * kept in the document, not in the mode, so a later gesture can continue from it.
 */
#include "interaction/FigureInputMode.h"

#include <cmath>

#include "figures/FigureObject.h"
#include "figures/FigureRecord.h"
#include "figures/FillFigure.h"
#include "files/AutoBackup.h"
#include "geometry/LineGeometry.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/SelectionManager.h"
#include "objectmodel/attributes/Border.h"
#include "objectmodel/attributes/Interior.h"
#include "shared/ByteOrder.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravEvents.h"

namespace {

constexpr int kCaptureFocusPane = 0;
constexpr int kPressMarkerStyle = 0;
constexpr uint16_t kDrawingKindBits = 0x0300;
constexpr int kCurrentBorder = 0;
constexpr int32_t kUnitsPerMillimetre = 40;

// A user line pattern of one element whose four values are 0 draws as
// solid: the pattern is dropped instead of stored.
bool IsEmptyUserLineStyle(const uint8_t* pattern) {
  // The first two bytes are the element count in little-endian order and the values follow one
  // byte each, so only the block 01 00 00 00 00 00 counts as empty.
  return shared::ReadU16LE(pattern) == 1 && pattern[2] == 0 && pattern[3] == 0 && pattern[4] == 0 &&
         pattern[5] == 0;
}

}  // namespace

// While a gesture runs the automatic backup waits.
struct CFigureInputMode::BusyToken {
  // The pair of calls is tied to the object's lifetime and copying is deleted, so each prohibition
  // is matched by one release, also when an exception ends the gesture.
  BusyToken() { ProhibitAutoBackup(); }
  ~BusyToken() { ReleaseAutoBackup(); }
  BusyToken(const BusyToken&) = delete;
  BusyToken& operator=(const BusyToken&) = delete;
};

CFigureInputMode::CFigureInputMode(CDravDoc* document, int32_t style)
    : CMouseMode(document), style_(style) {}

// A destructor must not throw: what fails while overlays go and Repeat
// fires is dropped with the mode.
CFigureInputMode::~CFigureInputMode() {
  try {
    DestroyOverlays();
    busy_.reset();
    // This fires only when End has not run since the last figure was created, because End clears
    // created_.
    if (created_) GetDocument()->FireRepeat();
  } catch (...) {
  }
}

BOOL CFigureInputMode::BeginMode() {
  if (GetSelectionManager()) GetSelectionManager()->ResetFeedbackState();
  return CMouseMode::BeginMode();
}

void CFigureInputMode::ShowGuidance() { ShowIdleGuidance(); }

void CFigureInputMode::ShowIdleGuidance() {
  GetDocument()->FireGuidance(kIdleGuidance);
  GetDocument()->FireOperationGuidance(kIdleOperationGuidance);
}

void CFigureInputMode::End() {
  // EndFeedback sets the state to idle, so the test has to come before it. ShowIdle is not used
  // here, as it would show the idle guidance and post the update code for a mode that is ending.
  if (!IsIdle()) {
    EndFeedback();
    GetSelectionManager()->ShowSelectionOverlay();
    ReleaseBusy();
  }
  if (created_) {
    // Cleared before the event goes out, so that neither a nested End nor the destructor fires
    // Repeat a second time.
    created_ = 0;
    GetDocument()->FireRepeat();
  }
  if (!ClearsGuidanceAtEnd()) return;
  GetDocument()->FireGuidance(kNoGuidance);
  GetDocument()->FireOperationGuidance(kNoGuidance);
}

int CFigureInputMode::OnKeyDown(UINT key, UINT, UINT flags, int page, int32_t x, int32_t y) {
  if (flags & kRepeatedKeyFlag) return 0;
  if (key == VK_SHIFT) {
    keys_ |= kShiftKey;
  } else if (key == VK_CONTROL) {
    keys_ |= kCtrlKey;
  } else {
    return 0;
  }
  return OnMouseMove(keys_, page, x, y);
}

int CFigureInputMode::OnKeyUp(UINT key, UINT, UINT, int page, int32_t x, int32_t y) {
  if (key == VK_SHIFT) {
    keys_ &= ~kShiftKey;
  } else if (key == VK_CONTROL) {
    keys_ &= ~kCtrlKey;
  } else {
    return 0;
  }
  return OnMouseMove(keys_, page, x, y);
}

int CFigureInputMode::OnContextMenu(int, int screenX, int screenY) {
  if (!IsIdle()) return 0;
  GetDocument()->FireShortcutMenuRequired(kShortcutMenuKind, screenX, screenY, 1);
  return 1;
}

bool CFigureInputMode::GetSnapReference(POINT* reference) {
  if (IsIdle()) return false;
  const FDMPOINT last = LastInputPoint();
  *reference = POINT{last.x, last.y};
  return true;
}

FDMPOINT CFigureInputMode::LastInputPoint() const {
  const POINT last = GetDocument()->GetLastInputCompanion();
  return FDMPOINT{last.x, last.y};
}

void CFigureInputMode::SetLastInputPoint(FDMPOINT point) {
  GetDocument()->SetLastInputCompanion(POINT{point.x, point.y});
}

FDMPOINT CFigureInputMode::StartPoint(UINT keys, FDMPOINT press, bool* continued) const {
  const FDMPOINT last = LastInputPoint();
  *continued = (keys & kCtrlKey) && last.x != kNoInputPoint && last.y != kNoInputPoint;
  return *continued ? last : press;
}

void CFigureInputMode::StartFeedback(LONG operationGuidance, bool withdrawUpdateCode,
                                     LONG guidance) {
  CDravDoc* document = GetDocument();
  document->SetMouseCapture(kCaptureFocusPane);
  document->LoadViewAccelerators(kTrackingAccelerators);
  document->FireGuidance(guidance);
  document->FireOperationGuidance(operationGuidance);
  // ShowIdle posts the code again depending on PostsDrawingUpdateCode, so a class that overrides
  // that method has to pass a matching withdrawUpdateCode.
  if (withdrawUpdateCode) document->CancelUpdateCode(kDrawingUpdateCode);
  if (!busy_) busy_ = std::make_unique<BusyToken>();
}

void CFigureInputMode::EndFeedback() {
  CDravDoc* document = GetDocument();
  // The state changes first, so a call that comes back into the mode during the steps below
  // already finds it idle.
  state_ = kIdle;
  DestroyOverlays();
  document->ReleaseMouseCapture();
  document->LoadViewAccelerators(kIdleAccelerators);
  document->GetApp()->ClearCoordinateValue();
}

void CFigureInputMode::ShowIdle() {
  GetSelectionManager()->ShowSelectionOverlay();
  ShowIdleGuidance();
  if (PostsDrawingUpdateCode()) GetDocument()->PostUpdateCode(kDrawingUpdateCode);
  ReleaseBusy();
}

void CFigureInputMode::CancelGesture() {
  EndFeedback();
  ShowIdle();
  // The host is told last, when the mode is idle again and the backup is no longer held back.
  NotifyHostUnlessInternal(kCancelNotice);
}

void CFigureInputMode::ReleaseBusy() { busy_.reset(); }

void CFigureInputMode::HoldBusyToken() {
  if (!busy_) busy_ = std::make_unique<BusyToken>();
}

void CFigureInputMode::ConstrainPoint(UINT keys, FDMPOINT reference, FDMPOINT* point) const {
  if (keys & kShiftKey) {
    SnapPointTo45Degrees(point, reference);
  } else {
    GetDocument()->SnapPointToAngleStep(reference, point);
  }
}

int32_t CFigureInputMode::MinimumDrawnSize() const {
  // The fraction is cut off before scaling: a weight of 2.7 gives 2 and so 80, while 0.5 gives 0,
  // which is raised to 1 so that a drawn shape keeps some size.
  const double weight = GetDocument()->GetBorder(kCurrentBorder)->m_weight;
  const auto size =
      static_cast<int16_t>(static_cast<int32_t>(std::trunc(weight)) * kUnitsPerMillimetre);
  return size == 0 ? 1 : size;
}

bool CFigureInputMode::IsSimpleDragOn() const { return GetDocument()->IsSimpleDragOn(); }

void CFigureInputMode::ApplyInputBorder(CFigureObject* figure) const {
  uint8_t* record = figure->GetRecord();
  figure->ApplyBorder(GetDocument()->GetBorder(kCurrentBorder));
  const uint16_t style = shared::ReadU16LE(record + figures::kStyleAt);
  if (!(style & figures::kStyleUserLine)) return;
  const uint16_t at = figures::UserLineStyleOffset(record);
  if (!IsEmptyUserLineStyle(record + at)) return;
  // The pattern block is the record's last part while a figure is drawn.
  shared::PutU16LE(record + figures::kStyleAt, style & ~figures::kStyleUserLine);
  // Flag and length change together: with the flag cleared alone, the record would still count the
  // bytes of a pattern it no longer has.
  shared::PutU16LE(record + figures::kLengthAt,
                   static_cast<uint16_t>(shared::ReadU16LE(record + figures::kLengthAt) -
                                         figures::kUserLineStyleBytes));
}

void CFigureInputMode::ClearDrawingFlags(uint8_t* record) {
  // Clears only the two bits and keeps the rest of the word; 0x0712, for example, becomes 0x0412.
  shared::PutU16LE(record + figures::kKindWordAt,
                   shared::ReadU16LE(record + figures::kKindWordAt) & ~kDrawingKindBits);
}

void CFigureInputMode::ShowCoordinates(const uint8_t* record, int phase, UINT keys) const {
  GetDocument()->GetApp()->ShowCoordinateValue(record, phase, keys);
}

bool CFigureInputMode::IsFillOn() const {
  const CInterior* interior = GetDocument()->GetInterior();
  return interior && interior->m_interiorType != 0;
}

// Ask IsFillOn first: it treats a missing interior as no fill, while this method uses the interior
// without testing for one. A refused outline destroys the unfinished fill on return.
std::unique_ptr<CFigureObject> CFigureInputMode::MakeFill(const uint8_t* outline) const {
  auto fill = std::make_unique<CFillFigure>();
  Bind(fill.get());
  if (!fill->SetOutlineFigure(outline)) return nullptr;
  fill->ApplyInterior(*GetDocument()->GetInterior());
  return fill;
}

int CFigureInputMode::HandOver(int page, CFigureObject* figure, int32_t style) {
  try {
    // A null figure resets created_ as well, so Repeat then no longer fires for an earlier figure.
    // When the document throws, created_ becomes 0 and ShowIdle still runs, because otherwise the
    // backup would stay blocked and the selection overlay hidden.
    created_ = figure ? GetDocument()->AddDrawnFigure(page, figure, style) : 0;
  } catch (...) {
    created_ = 0;
    ShowIdle();
    throw;
  }
  ShowIdle();
  return created_;
}

void CFigureInputMode::Bind(CFigureObject* figure) const { figure->SetDocument(GetDocument()); }

void CFigureInputMode::DestroyOverlays() {
  CModeOverlayManager* overlays = GetOverlayManager();
  for (CModeOverlay*& overlay : overlays_) {
    // The manager gets the address of the slot and has to null it there, since EndFeedback and the
    // destructor both run this loop over the same array.
    if (overlay) overlays->DestroyOverlay(&overlay);
  }
}

// The caller has to keep the result in an Overlay slot, because DestroyOverlays visits only those;
// the same holds for ShowFigure.
CModeOverlay* CFigureInputMode::MarkPoint(int page, FDMPOINT point) {
  return GetOverlayManager()->CreatePointOverlay(static_cast<int16_t>(page), point, 1,
                                                 kPressMarkerStyle);
}

CModeOverlay* CFigureInputMode::ShowFigure(int page, CFigureObject* figure, int show) {
  return GetOverlayManager()->CreateFigureOverlay(static_cast<int16_t>(page), figure, show);
}

void CFigureInputMode::Refresh(CModeOverlay* overlay) {
  GetOverlayManager()->RefreshOverlay(overlay);
}
