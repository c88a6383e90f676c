// Turtle drawing: a pen at the document's last point with a heading, up or
// down, that moves, turns and jumps over the page, drawing lines while it
// is down, and a small triangular marker that shows where it is and where
// it points.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "figures/FigureObject.h"
#include "figures/FigureObjectFactory.h"
#include "commands/MacroCommandSet.h"
#include "commands/MacroFigureRecordFields.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/ModeOverlays.h"
#include "shell/services/UnitConversions.h"
#include "bwfdm/FdmGeometry.h"
#include "bwpre/MacroCommandObjects.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentUnit.h"
#include "shared/FigureKind.h"
#include "shared/Int32Range.h"

namespace {

using namespace macro_record;

// 2.14 fixed point of the store's sine and cosine.
constexpr int64_t kTurtleFixedOne = 16384;
// Added before dividing by a full turn, it makes the integer division in TurtleTurnBy round up.
constexpr int32_t kTurtleLastHeading = shared::kFullTurn - 1;
// The marker's triangle: a closed polyline of four points, the header
// longer by the user line style when its bit (bit 7 of the flags word) is
// set. The flags word keeps its low byte and bits 12 to 14.
constexpr uint16_t kTurtleTrianglePoints = 4;
constexpr uint16_t kTurtleTriangleBytes = kPointsAt + kTurtleTrianglePoints * kPointBytes;
constexpr uint16_t kTurtleUserStyleBytes = 6;
constexpr uint16_t kTurtleUserStyleBit = 0x0080;
constexpr uint16_t kTurtleKeptFlags = 0x70FF;
// The triangle is a tenth of the page's smaller side long and a fortieth
// of it wide on each side.
constexpr int32_t kTurtleLengthDivisor = 10;
constexpr int32_t kTurtleWidthDivisor = 40;
// The turn commands: by the angle, against it, or to it.
constexpr int kTurnBy = 0;
constexpr int kTurnAgainst = 1;
constexpr int kTurnTo = 2;

// The immediate-update flag forced on while the marker draws, restored
// on every way out.
class ImmediateUpdateOn {
 public:
  // The old value is read in the initialiser list, before the body overwrites it, so the
  // destructor can put it back.
  explicit ImmediateUpdateOn(CDravDoc* document)
      : settings_(document->GetApp()->MutableSettings()), kept_(settings_.autoRedraw) {
    settings_.autoRedraw = 1;
  }
  ~ImmediateUpdateOn() { settings_.autoRedraw = kept_; }
  ImmediateUpdateOn(const ImmediateUpdateOn&) = delete;
  ImmediateUpdateOn& operator=(const ImmediateUpdateOn&) = delete;

 private:
  // Must stay declared before kept_: members are initialised in declaration order, and kept_ is
  // read through this reference.
  ProgramSettings& settings_;
  int32_t kept_;
};

// Writes x and then y, four bytes further on, both little-endian. Values are cut to 32 bits
// without a check.
void PutTurtlePoint(uint8_t* record, int index, int64_t x, int64_t y) {
  shared::PutI32LE(record + kPointsAt + index * kPointBytes, static_cast<int32_t>(x));
  shared::PutI32LE(record + kPointsAt + index * kPointBytes + 4, static_cast<int32_t>(y));
}

}  // namespace

void CMacroCommandSet::TurtlePenDown() { turtlePenDown_ = 1; }

void CMacroCommandSet::TurtlePenUp() { turtlePenDown_ = 0; }

void CMacroCommandSet::TurtleForward() { TurtleMove(true); }

void CMacroCommandSet::TurtleBackward() { TurtleMove(false); }

// Works out the end point from the heading, moves the document's last point there and, with the
// pen down, stores a line between the two. The distance may not be negative; direction comes from
// the flag alone.
void CMacroCommandSet::TurtleMove(bool forward) {
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  const double distance = args_->GetDouble(0);
  // Written as a negated test so that a NaN is refused along with negative distances.
  if (!(distance >= 0)) Raise(kErrBadArgument);
  const double internal = document_->LengthFromUser(distance);
  // The cosine carries a factor of 16384, divided out here: with a cosine of 8192 and a length of
  // 1000, dx is 500.
  const int32_t dx =
      RoundToInt32(FdmCos(turtleHeading_) * internal / static_cast<double>(kTurtleFixedOne));
  const int32_t dy =
      RoundToInt32(FdmSin(turtleHeading_) * internal / static_cast<double>(kTurtleFixedOne));
  FDMPOINT from{};
  document_->GetLastPoint(&from);
  // The sign is applied after rounding, so equal steps forward and backward cancel exactly. Its
  // 64-bit type also keeps the sums below from overflowing before the range check.
  const int64_t sign = forward ? 1 : -1;
  const int64_t x = from.x + sign * dx;
  const int64_t y = from.y + sign * dy;
  if (!shared::FitsInt32(x) || !shared::FitsInt32(y)) Raise(kErrOutsideWorkArea);
  const FDMPOINT to{static_cast<int32_t>(x), static_cast<int32_t>(y)};
  // Raises for a point outside the work area, so no line is built for such a move.
  MoveTurtleTo(to);
  if (turtlePenDown_ == 1) {
    CEditPane* pane = RequireTargetPane();
    std::unique_ptr<CFigureObject> line = BuildLine(from, to, pane);
    if (const int32_t code = StoreNewFigure(line.get(), pane)) Raise(code);
  }
  // Comes after the move because the marker is placed from the document's last point.
  if (turtleShown_ == 1) RefreshTurtle();
}

void CMacroCommandSet::TurtleTurn() { TurtleTurnBy(kTurnBy); }

void CMacroCommandSet::TurtleTurnBack() { TurtleTurnBy(kTurnAgainst); }

void CMacroCommandSet::TurtleSetHeading() { TurtleTurnBy(kTurnTo); }

// Shared by the three turn commands; an angle of more than one full turn either way is refused.
void CMacroCommandSet::TurtleTurnBy(int kind) {
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  const int32_t angle = UserAngleToInternal(args_->GetDouble(0), document_->GetAngleUnit());
  // Widened first, because the absolute value of the smallest 32-bit integer does not fit in 32
  // bits.
  if (std::abs(static_cast<int64_t>(angle)) > shared::kFullTurn) Raise(kErrBadArgument);
  int32_t turned = angle;
  if (kind == kTurnBy) turned = turtleHeading_ + angle;
  if (kind == kTurnAgainst) turned = turtleHeading_ - angle;
  // Adds just enough whole turns to reach zero or more: -1 gains one turn and becomes the last
  // heading, and minus a full turn becomes 0.
  if (turned < 0)
    turned += ((-turned + kTurtleLastHeading) / shared::kFullTurn) * shared::kFullTurn;
  // An absolute heading is stored mirrored, as a full turn less the angle, so a quarter turn is
  // kept as three quarters. The outer normalising folds back the full turn that an angle of 0
  // produces.
  turtleHeading_ = kind == kTurnTo
                       ? FdmNormalizeAngle(shared::kFullTurn - FdmNormalizeAngle(turned))
                       : FdmNormalizeAngle(turned);
  if (turtleShown_ == 1) RefreshTurtle();
}

// Jumps without drawing, even with the pen down, and leaves the heading alone.
void CMacroCommandSet::TurtleMoveTo() {
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  FDMPOINT point{};
  if (!ReadPointArgument(0, &point)) Raise(kErrBadArgument);
  MoveTurtleTo(point);
  if (turtleShown_ == 1) RefreshTurtle();
}

// The turtle keeps no position of its own: the document's last point is its position, and it is
// changed only after the work area test.
void CMacroCommandSet::MoveTurtleTo(FDMPOINT point) {
  if (!document_->IsPointInWorkArea(point)) Raise(kErrOutsideWorkArea);
  document_->SetLastPoint(point);
}

// Creates the marker and its shape on first use, then recomputes the triangle from the current
// point, heading and page size on every call. Failures come back as a code, 0 meaning success, for
// the caller to raise.
int32_t CMacroCommandSet::PrepareTurtle() {
  CEditPane* pane = GetTargetPane();
  if (!pane) return kErrNoTarget;
  const int16_t page = pane->GetCurrentPage();
  // An existing marker is moved to the page the target pane shows now.
  if (turtleMarker_) {
    turtleMarker_->SetPage(page);
  } else {
    turtleMarker_ = std::make_unique<CFigureOverlay>(document_, page, nullptr);
  }
  if (!turtleShape_) {
    turtleShape_ =
        CreateFigureObject(document_, static_cast<int>(shared::FigureKind::Polyline), 0, 0);
    // Space is reserved for the longer header too, since the user style bit can be read only after
    // InitRecord has filled the record.
    if (!turtleShape_ ||
        !turtleShape_->ReserveRecord(kTurtleTriangleBytes + kTurtleUserStyleBytes, 1)) {
      // A half-made shape must not stay behind, or the next call would take it as ready and skip
      // this set-up.
      turtleShape_.reset();
      return kErrOutOfMemory;
    }
    turtleShape_->InitRecord(static_cast<int>(shared::FigureKind::Polyline));
    uint8_t* record = turtleShape_->GetRecord();
    const uint16_t flags = shared::ReadU16LE(record + kFlagsWordAt);
    const bool userStyle = (flags & kTurtleUserStyleBit) != 0;
    shared::PutU16LE(
        record + kLengthAt,
        static_cast<uint16_t>(kTurtleTriangleBytes + (userStyle ? kTurtleUserStyleBytes : 0)));
    shared::PutU16LE(record + kFlagsWordAt,
                     static_cast<uint16_t>((flags & kTurtleKeptFlags) | kClosedOutlineBit));
    shared::PutU16LE(record + kPointCountAt, kTurtleTrianglePoints);
  }
  FDMPOINT p{};
  document_->GetLastPoint(&p);
  const int32_t size = std::min(document_->GetPageWidth(), document_->GetPageHeight());
  // For a smaller page side of 1000 the length is 100 and the half width 25.
  const int64_t l = size / kTurtleLengthDivisor;
  const int64_t w = size / kTurtleWidthDivisor;
  const int64_t c = FdmCos(turtleHeading_);
  const int64_t s = FdmSin(turtleHeading_);
  uint8_t* record = turtleShape_->GetRecord();
  // The tip lies on the turtle's point and the base behind it. With those sizes, heading 0 and the
  // turtle at (0, 0), the base corners are (-100, -25) and (-100, 25).
  PutTurtlePoint(record, 0, p.x, p.y);
  PutTurtlePoint(record, 1, p.x + (w * s - l * c) / kTurtleFixedOne,
                 p.y - (w * c + l * s) / kTurtleFixedOne);
  PutTurtlePoint(record, 2, p.x - (w * s + l * c) / kTurtleFixedOne,
                 p.y + (w * c - l * s) / kTurtleFixedOne);
  // Repeats the tip to close the outline.
  PutTurtlePoint(record, 3, p.x, p.y);
  return 0;
}

// Does not attach the shape to the marker; ShowTurtle does that, and the callers here refresh only
// while the shown flag is set.
void CMacroCommandSet::RefreshTurtle() {
  if (const int32_t code = PrepareTurtle()) Raise(code);
  ImmediateUpdateOn immediate(document_);
  document_->GetOverlayManager()->RefreshOverlay(turtleMarker_.get());
}

void CMacroCommandSet::ShowTurtle() {
  if (const int32_t code = PrepareTurtle()) Raise(code);
  turtleShown_ = 1;
  if (!turtleMarker_->SetShape(turtleShape_.get())) Raise(kErrNoTarget);
  ImmediateUpdateOn immediate(document_);
  document_->GetOverlayManager()->ShowOrDefer(turtleMarker_.get());
}

// Clears the flag even when no marker was ever made. The marker and shape objects are kept for the
// next ShowTurtle.
void CMacroCommandSet::HideTurtle() {
  turtleShown_ = 0;
  if (!turtleMarker_) return;
  ImmediateUpdateOn immediate(document_);
  document_->GetOverlayManager()->Hide(turtleMarker_.get());
  // The shape is detached only after the overlay has been hidden.
  turtleMarker_->SetShape(nullptr);
}

void CMacroCommandSet::HideTurtleIfShown() {
  if (turtleShown_ == 1) HideTurtle();
}

void CMacroCommandSet::ReleaseTurtle() {
  // The marker goes first because SetShape handed it a raw pointer to the shape.
  turtleMarker_.reset();
  turtleShape_.reset();
}
