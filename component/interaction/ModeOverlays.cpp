/*
 * Draws the feedback pictures of the mouse modes by exclusive-or, keeping what is on screen apart
 * from what should be there next. The point and state setters only change the current picture. A
 * redraw then runs hide, show, commit: Draw with drawn 0 repeats the old picture to erase it, Draw
 * with drawn 1 paints the current one, and Commit copies current to drawn. Skipping Commit after a
 * change makes the next hide paint a picture that is not on screen, leaving both visible.
 */
#include "interaction/ModeOverlays.h"

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "figures/FigureObject.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "interaction/OverlayDrawing.h"
#include "view/PaneFigureView.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

namespace {

// Point markers reach 12 pixels; a cross 7/10 of that along each axis.
constexpr int kMarkerReachPixels = 12;
constexpr int kCrossNumerator = 7;
constexpr int kCrossDenominator = 10;
// The selection method under which the rubber band is solid; its line
// style bits then and otherwise.
constexpr int16_t kSolidBandSelectMethod = 2;
constexpr uint16_t kSolidStyleBits = 0;
constexpr uint16_t kDashedStyleBits = 1;
constexpr uint32_t kRed = 255;
constexpr int kRectanglePoints = 5;
// Cells of bitmap 390.
constexpr int kDarkColumn = 15;
constexpr int kRingX = 0;
constexpr int kRingY = 6;
constexpr int kRingSize = 5;
constexpr int kSquareX = 0;
constexpr int kSquareY = 0;
constexpr int kSquareSize = 6;
constexpr int kDiamondX = 6;
constexpr int kDiamondY = 0;
constexpr int kDiamondSize = 9;
constexpr int kSquareSizeValue = 1;
// The pens of the Bezier handle lines.
constexpr COLORREF kHandleLineLight = 0x00FFFF;
constexpr COLORREF kHandleLineDark = 0xFFFF00;
// A trace polyline: closure bits 3 in the style word.
constexpr uint16_t kTraceClosure = 3;

// Added to a cell's x in the bitmap: the diamond at x 6 is read from 6 on light panes and from 15
// + 6 = 21 on dark ones.
int DarkColumnOf(CEditPane* pane) { return pane->GetBackgroundIndex() ? kDarkColumn : 0; }

// Draws a work record through the pane's view in feedback mode.
void DrawFeedbackRecord(CEditPane* pane, const uint8_t* record, COLORREF colour) {
  PaneFigureView view(pane);
  view.BeginFeedback(colour);
  view.Draw(record);
}

// Subtracts, turning a centre into a cell's top left corner. For the 5 x 5 ring dx is 5 / 2 = 2,
// so a point at x 100 gives 98 and the cell covers 98 to 102.
POINT Offset(POINT p, int dx, int dy) { return POINT{p.x - dx, p.y - dy}; }

}  // namespace

CFigureOverlay::CFigureOverlay(CDravDoc* document, int16_t page, CFigureObject* live)
    : CModeOverlay(document, page), live_(nullptr) {
  SetShape(live);
}

// The live record is marked in place before it is copied, so the copy starts from the marked
// record. The live figure is not owned and must outlive its use here or be detached with null.
// When the copy fails, live_ stays set, but drawn 0 draws nothing and Commit does nothing.
bool CFigureOverlay::SetShape(CFigureObject* live) {
  live_ = live;
  work_.reset();
  if (!live_) return true;
  overlay::MarkWorkRecord(live_->GetRecord());
  work_ = CreateFigureObjectFromRecord(GetDocument(), live_->GetRecord());
  return work_ != nullptr;
}

// Defined here because the header only forward-declares CFigureObject, and unique_ptr needs the
// complete type to delete it.
CFigureOverlay::~CFigureOverlay() = default;

void CFigureOverlay::Draw(CEditPane* pane) {
  CFigureObject* figure = IsDrawn() ? live_ : work_.get();
  if (figure) DrawFeedbackRecord(pane, figure->GetRecord(), ColourFor(pane));
}

// Any hide has to come before this: without the work copy, a draw with drawn 0 finds nothing to
// take off.
void CFigureOverlay::OnDestroy() { work_.reset(); }

// Live and copy are separate objects, so edits to the live figure leave the copy as it was last
// drawn until this brings it up to date.
void CFigureOverlay::Commit() {
  if (work_ && live_) work_->SetRecord(live_->GetRecord());
}

CPointMarkerOverlay::CPointMarkerOverlay(CDravDoc* document, int16_t page, FDMPOINT point,
                                         int style)
    : CModeOverlay(document, page), point_(point), drawnPoint_(point), style_(style) {}

void CPointMarkerOverlay::Draw(CEditPane* pane) {
  const FDMPOINT p = IsDrawn() ? point_ : drawnPoint_;
  // Worked out per pane at each draw, so the marker reaches the same 12 pixels whatever the pane's
  // scale.
  const int32_t h = overlay::PixelsToDocLength(pane, kMarkerReachPixels);
  std::vector<uint8_t> strokes[2];
  if (style_ == kPlusStyle) {
    strokes[0] = overlay::MakeWorkLine({p.x - h, p.y}, {p.x + h, p.y});
    strokes[1] = overlay::MakeWorkLine({p.x, p.y - h}, {p.x, p.y + h});
  } else {
    // Multiplies before dividing, as 7 / 10 alone is 0 in integers: h = 25 gives 175 / 10 = 17.
    const int32_t d = kCrossNumerator * h / kCrossDenominator;
    strokes[0] = overlay::MakeWorkLine({p.x - d, p.y - d}, {p.x + d, p.y + d});
    strokes[1] = overlay::MakeWorkLine({p.x + d, p.y - d}, {p.x - d, p.y + d});
  }
  PaneFigureView view(pane);
  view.BeginFeedback(ColourFor(pane));
  for (const auto& stroke : strokes) view.Draw(stroke.data());
}

CRubberBandOverlay::CRubberBandOverlay(CDravDoc* document, int16_t page, FDMPOINT first,
                                       FDMPOINT second, int colourMode)
    : CModeOverlay(document, page),
      colourMode_(colourMode),
      first_(first),
      second_(second),
      drawnPage_(page) {
  if (colourMode_ == kRedColourMode) SetColours(kRed, kRed);
  Rebuild();
  // Gives a draw with drawn 0 a valid record even before the first Commit.
  drawn_ = current_;
}

// The line style is fixed when the record is built, not when it is drawn, so a changed selection
// method shows only after the next SetPoint. The drawn record keeps its old style and can still be
// erased with it.
void CRubberBandOverlay::Rebuild() {
  const bool solid =
      GetDocument() && GetDocument()->GetApp()->GetSelectMethod() == kSolidBandSelectMethod;
  current_ = overlay::MakeRectanglePolyline(first_, second_,
                                            solid ? kSolidStyleBits : kDashedStyleBits, 0);
}

void CRubberBandOverlay::Draw(CEditPane* pane) {
  if (colourMode_ == kRedColourMode) {
    CDravView* view = GetDocument()->GetActiveView();
    if (!view || !view->GetSecondFeedbackSwitch()) return;
  }
  DrawFeedbackRecord(pane, IsDrawn() ? current_.data() : drawn_.data(), ColourFor(pane));
  // Only putting the band on updates the coordinate display; erasing would otherwise report the
  // old rectangle.
  if (IsDrawn()) GetDocument()->GetApp()->ShowCoordinateValue(current_.data(), kRectanglePoints, 0);
}

int CRubberBandOverlay::IsDegenerate() {
  // Both axes must match: corners (10, 10) and (10, 50) make a flat band that is not degenerate.
  return first_.x == second_.x && first_.y == second_.y ? 1 : 0;
}

void CRubberBandOverlay::SetPoint(FDMPOINT point) {
  second_ = point;
  Rebuild();
}

// The page is remembered with the record because PageOfPicture answers it for drawn 0: after a
// page change the old band is erased on the page it was drawn on.
void CRubberBandOverlay::Commit() {
  drawn_ = current_;
  drawnPage_ = GetPage();
}

// Both visibility values start at 0, so nothing is drawn until SetVisibility is called.
CBezierHandleOverlay::CBezierHandleOverlay(CDravDoc* document, int16_t page, FDMPOINT anchor)
    : CModeOverlay(document, page) {
  current_.anchor = anchor;
  drawn_ = current_;
}

void CBezierHandleOverlay::SetPoints(FDMPOINT first, FDMPOINT second) {
  current_.handles = {first, second};
}

void CBezierHandleOverlay::SetAnchor(const uint8_t*, FDMPOINT point) { current_.anchor = point; }

void CBezierHandleOverlay::SetVisibility(int first, int second) {
  current_.visible = {first, second};
}

void CBezierHandleOverlay::SetLocked(int locked) { current_.locked = locked; }

void CBezierHandleOverlay::Draw(CEditPane* pane) {
  // Anchor, handles, visibility and lock come from one snapshot, so erasing repeats exactly the
  // rings and lines that were painted.
  const Picture& picture = IsDrawn() ? current_ : drawn_;
  overlay::BitmapDrawing drawing(pane, overlay::kSelectionHandleBitmap);
  if (!drawing.IsReady()) return;
  const overlay::PixelTransform transform(pane);
  const COLORREF pen = pane->GetBackgroundIndex() ? kHandleLineDark : kHandleLineLight;
  const POINT anchor = transform.ToClient(picture.anchor);
  for (size_t h = 0; h < picture.handles.size(); ++h) {
    // Only the exact value 1 counts as visible or locked. The lock suppresses handle 0 alone;
    // handle 1 still follows its own visibility.
    if (picture.visible[h] != 1 || (h == 0 && picture.locked == 1)) continue;
    const POINT at = transform.ToClient(picture.handles[h]);
    drawing.CopyCell(DarkColumnOf(pane) + kRingX, kRingY, kRingSize, kRingSize,
                     Offset(at, kRingSize / 2, kRingSize / 2));
    drawing.DrawLine(anchor, at, pen);
  }
}

// Only the size has a drawn twin: the point is fixed at construction, so both pictures lie in the
// same place.
CAnchorMarkerOverlay::CAnchorMarkerOverlay(CDravDoc* document, int16_t page, FDMPOINT point,
                                           int sizeValue)
    : CModeOverlay(document, page), point_(point), size_(sizeValue), drawnSize_(sizeValue) {}

void CAnchorMarkerOverlay::Draw(CEditPane* pane) {
  overlay::BitmapDrawing drawing(pane, overlay::kSelectionHandleBitmap);
  if (!drawing.IsReady()) return;
  const POINT at = overlay::PixelTransform(pane).ToClient(point_);
  const bool square = (IsDrawn() ? size_ : drawnSize_) == kSquareSizeValue;
  const int column = DarkColumnOf(pane);
  if (square) {
    drawing.CopyCell(column + kSquareX, kSquareY, kSquareSize, kSquareSize,
                     Offset(at, kSquareSize / 2, kSquareSize / 2));
  } else {
    drawing.CopyCell(column + kDiamondX, kDiamondY, kDiamondSize, kDiamondSize,
                     Offset(at, kDiamondSize / 2, kDiamondSize / 2));
  }
}

// Does not draw. Until Commit, drawnSize_ still names the old shape, so a hide after the toggle
// erases the square before a show paints the diamond, or the reverse.
int CAnchorMarkerOverlay::ToggleState() {
  size_ = size_ == kSquareSizeValue ? 0 : kSquareSizeValue;
  return size_;
}

CTraceOverlay::CTraceOverlay(CDravDoc* document, int16_t page, FDMPOINT first)
    : CModeOverlay(document, page), points_{first}, drawn_{first} {
  SetColours(kRed, kRed);
}

void CTraceOverlay::AddPoint(FDMPOINT point) {
  // Points past the limit are dropped silently; a caller can tell only from GetPointCount.
  if (static_cast<int>(points_.size()) < kMaxPoints) points_.push_back(point);
}

void CTraceOverlay::RemoveLastPoint() {
  // Keeping the first point means neither list is ever empty when Draw builds its record.
  if (points_.size() > 1) points_.pop_back();
}

void CTraceOverlay::Draw(CEditPane* pane) {
  const std::vector<FDMPOINT>& points = IsDrawn() ? points_ : drawn_;
  // The record stores its length in 16 bits, so kMaxPoints may only be raised while the header
  // plus all points stays within 65535 bytes.
  const auto length =
      static_cast<uint16_t>(figures::kListPointsAt + figures::kRecordPointBytes * points.size());
  std::vector<uint8_t> record(length, 0);
  shared::PutU16LE(record.data() + figures::kKindWordAt,
                   static_cast<uint16_t>(shared::FigureKind::Polyline));
  // Has to follow the kind word: the work mark includes bit 9 of that word, and writing the kind
  // afterwards would clear it.
  overlay::MarkWorkRecord(record.data());
  shared::PutU16LE(record.data() + figures::kLengthAt, length);
  shared::PutU16LE(record.data() + figures::kStyleAt,
                   static_cast<uint16_t>(kTraceClosure << figures::kClosureShift));
  shared::PutU32LE(record.data() + figures::kColourAt, kRed);
  shared::PutU16LE(record.data() + figures::kCountAt, static_cast<uint16_t>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) {
    figures::PutRecordPoint(record.data() + figures::kListPointsAt + figures::kRecordPointBytes * i,
                            points[i]);
  }
  DrawFeedbackRecord(pane, record.data(), ColourFor(pane));
}
