/*
 * Draws a rectangle or square as a closed polyline, from a press to a release or by Enter or Space
 * at both ends. StartGesture builds the record with all points on the start and shows it as an
 * overlay, UpdateBox rewrites those points in place as the pointer moves, and FinishFigure
 * completes the same record and hands it over, inside a fill when filling is on. One figure object
 * serves as both preview and result, so its record has to stay well formed throughout the drag.
 */
#include "interaction/BoxInputMode.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "figures/FigureRecord.h"
#include "interaction/SelectionManager.h"
#include "objectmodel/attributes/Border.h"
#include "objectmodel/attributes/InputSetup.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"

namespace {

constexpr int kBoxKind = static_cast<int>(shared::FigureKind::Polyline);
constexpr uint16_t kBoxWorkKindBit = 0x0200;
// High byte of the style word: bits 10-11 = 01, a closed polyline.
constexpr uint16_t kBoxClosedStyle = 0x0400;
// In the Windows key flags this bit says the key was already down, which marks auto-repeat.
constexpr UINT kBoxRepeatedKeyFlag = 0x4000;

// The shorter of two differences lengthened to the longer, keeping its
// sign (0 counts as positive).
int32_t Lengthened(int32_t shorter, int32_t longer) {
  // Lengthened(-3, 10) gives -10 and Lengthened(0, -10) gives 10.
  const int32_t length = std::abs(longer);
  return shorter < 0 ? -length : length;
}

}  // namespace

CBoxInputMode::CBoxInputMode(CDravDoc* document, int32_t variant)
    : CFigureInputMode(document, 0), variant_(variant) {}

CBoxInputMode::~CBoxInputMode() = default;

BOOL CBoxInputMode::BeginMode() {
  box_ = std::make_unique<CPolylineFigure>();
  // Bind is given the bare pointer while box_ keeps the ownership, so the figure must exist before
  // the base begins.
  Bind(box_.get());
  return CFigureInputMode::BeginMode();
}

int CBoxInputMode::OnMouseMove(UINT keys, int, int32_t x, int32_t y) {
  if (state_ != kDragging) return 0;
  UpdateBox(keys, FDMPOINT{x, y});
  return 1;
}

int CBoxInputMode::OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  return StartGesture(keys, page, FDMPOINT{x, y});
}

int CBoxInputMode::OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) {
  return state_ == kDragging ? FinishFigure(keys, page, FDMPOINT{x, y}) : 0;
}

int CBoxInputMode::OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  // Has to be asked before the cancel, which ends the gesture that makes the mode busy.
  if (!IsIdle()) GetDocument()->EventState().swallowShortcutMenu = 1;
  return OnEscapeKey(keys, page, x, y);
}

int CBoxInputMode::OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) {
  const FDMPOINT p{x, y};
  return IsIdle() ? StartGesture(modifiers, page, p) : FinishFigure(modifiers, page, p);
}

// Esc and Backspace tell the host also when idle.
int CBoxInputMode::OnEscapeKey(UINT, int, int32_t, int32_t) {
  if (IsIdle()) {
    NotifyHostUnlessInternal(kCancelNotice);
    return 0;
  }
  CancelGesture();
  return 1;
}

int CBoxInputMode::OnBackspaceKey(UINT modifiers, int page, int32_t x, int32_t y) {
  return OnEscapeKey(modifiers, page, x, y);
}

int CBoxInputMode::OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) {
  if (IsIdle()) return StartGesture(modifiers, page, FDMPOINT{x, y});
  // Finishing uses the box as last drawn, so the cursor's point is applied before the size is
  // tested.
  UpdateBox(modifiers, FDMPOINT{x, y});
  if (IsTooSmall()) return 0;
  OnMouseMove(modifiers, page, x, y);
  return OnLButtonUp(modifiers, page, x, y);
}

int CBoxInputMode::OnKeyDown(UINT key, UINT, UINT flags, int page, int32_t x, int32_t y) {
  if (flags & kBoxRepeatedKeyFlag) return 0;
  if (key != VK_SHIFT && key != VK_CONTROL) return 0;
  // The key stands in for the mouse flags, so pressing Shift squares the box at once, without a
  // mouse movement.
  if (keys_ == 0) keys_ = key == VK_SHIFT ? kShiftKey : kCtrlKey;
  return OnMouseMove(keys_, page, x, y);
}

int CBoxInputMode::StartGesture(UINT keys, int page, FDMPOINT point) {
  if (!IsIdle()) return 0;
  GetSelectionManager()->HideSelectionOverlay();
  bool continued = false;
  const FDMPOINT start = StartPoint(keys, point, &continued);
  SetLastInputPoint(start);
  press_ = start;
  box_->InitRecord(kBoxKind);
  uint8_t* record = box_->GetRecord();
  shared::PutU16LE(record + figures::kCountAt, kPointCount);
  for (int i = 0; i < kPointCount; ++i) {
    figures::PutRecordPoint(record + figures::kListPointsAt + figures::kRecordPointBytes * i,
                            start);
  }
  shared::PutU16LE(record + figures::kLengthAt,
                   figures::kListPointsAt + figures::kRecordPointBytes * kPointCount);
  shared::PutU16LE(record + figures::kKindWordAt,
                   shared::ReadU16LE(record + figures::kKindWordAt) | kBoxWorkKindBit);
  // Keeps the low byte and replaces the high one: 0x1234 becomes 0x0434.
  shared::PutU16LE(record + figures::kStyleAt,
                   (shared::ReadU16LE(record + figures::kStyleAt) & 0x00FF) | kBoxClosedStyle);
  // With simple drag on, the preview goes without the input border; FinishFigure applies it in
  // either case.
  if (!IsSimpleDragOn()) ApplyInputBorder(box_.get());
  DestroyOverlays();
  Overlay(kPressMarker) = MarkPoint(page, start);
  Overlay(kBoxOverlay) = ShowFigure(page, box_.get(), 0);
  state_ = kDragging;
  StartFeedback(variant_ == kSquareVariant ? kNoGuidance : kRectangleOperationGuidance);
  // The start came from StartPoint rather than the press, so the box is stretched to the pointer
  // right away. OnMouseMove needs state_ to be kDragging already.
  if (continued) OnMouseMove(keys, page, point.x, point.y);
  return 1;
}

void CBoxInputMode::UpdateBox(UINT keys, FDMPOINT p) {
  // The shorter side grows to the longer and keeps its direction: from a press at (100, 100), the
  // point (130, 80) becomes (130, 70).
  if ((keys & kShiftKey) || variant_ == kSquareVariant) {
    int32_t dx = p.x - press_.x;
    int32_t dy = p.y - press_.y;
    if (std::abs(dx) < std::abs(dy)) {
      dx = Lengthened(dx, dy);
    } else if (std::abs(dy) < std::abs(dx)) {
      dy = Lengthened(dy, dx);
    }
    p = FDMPOINT{press_.x + dx, press_.y + dy};
  }
  const bool corner = GetDocument()->GetInputSetup()->m_boxMode == kCornerBoxMode;
  // Outside corner mode the press is the centre, and the opposite corner is the pointer mirrored
  // through it: press (100, 100) and pointer (130, 120) give (70, 80).
  const FDMPOINT a = corner ? press_ : FDMPOINT{2 * press_.x - p.x, 2 * press_.y - p.y};
  // For a = (0, 0) and p = (10, 5) the swap gives the order (0, 0), (10, 0), (10, 5), (0, 5); for
  // p = (10, -5) the unswapped order already turns that way.
  FDMPOINT pt1{a.x, p.y};
  FDMPOINT pt3{p.x, a.y};
  // The outline always turns the same way.
  if ((p.x > a.x && p.y > a.y) || (p.x < a.x && p.y < a.y)) std::swap(pt1, pt3);
  const FDMPOINT points[kPointCount] = {a, pt1, p, pt3, a};
  uint8_t* record = box_->GetRecord();
  for (int i = 0; i < kPointCount; ++i) {
    figures::PutRecordPoint(record + figures::kListPointsAt + figures::kRecordPointBytes * i,
                            points[i]);
  }
  Refresh(Overlay(kBoxOverlay));
  ShowCoordinates(record, 0, keys);
}

bool CBoxInputMode::IsTooSmall() {
  const uint8_t* record = box_->GetRecord();
  // Points 0 and 2 are diagonal corners in either box mode. One short side is enough to fail, so a
  // long flat box is refused as well.
  const FDMPOINT a = figures::ReadRecordPoint(record + figures::kListPointsAt);
  const FDMPOINT c =
      figures::ReadRecordPoint(record + figures::kListPointsAt + 2 * figures::kRecordPointBytes);
  const int32_t least = MinimumDrawnSize();
  return std::abs(c.x - a.x) < least || std::abs(c.y - a.y) < least;
}

int CBoxInputMode::FinishFigure(UINT keys, int page, FDMPOINT point) {
  if (state_ != kDragging) return StartGesture(keys, page, point);
  // The gesture stays open here, so after a press released too early the pointer can move on and a
  // later release finishes the box.
  if (IsTooSmall()) return 0;
  EndFeedback();
  uint8_t* record = box_->GetRecord();
  ApplyInputBorder(box_.get());
  ClearDrawingFlags(record);
  const bool pattern = shared::ReadU16LE(record + figures::kStyleAt) & figures::kStyleUserLine;
  // The length is set again after the border is applied, since a user line style adds its bytes
  // behind the points.
  shared::PutU16LE(
      record + figures::kLengthAt,
      static_cast<uint16_t>(figures::kListPointsAt + figures::kRecordPointBytes * kPointCount +
                            (pattern ? figures::kUserLineStyleBytes : 0)));
  GetDocument()->SetLastPoint(point);
  if (IsFillOn()) {
    // The fill is built from the finished record and handed over in place of the polyline; it
    // lives until HandOver has returned.
    std::unique_ptr<CFigureObject> fill = MakeFill(record);
    return HandOver(page, fill.get(), 0);
  }
  return HandOver(page, box_.get(), 0);
}
