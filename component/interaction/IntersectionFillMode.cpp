/*
 * Lets the user click figures that surround an area and turns those picks into one filled figure
 * whose outline follows them. AddPick tests each click with PickFigureAt, stores the accepted ones
 * and starts the picking state at the first. Finish passes them to BuildFill, which reads the
 * figures again, turns them into points, traces the outline and wraps it in a fill record;
 * CommitFill then inserts it as one undoable step unless the document is measuring. The picks,
 * their markers, state_ and pickKind_ belong to one round of picking and are reset together by
 * EndPicking, so a fill must be built before that call.
 */
#include "interaction/IntersectionFillMode.h"

#include <algorithm>

#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "edit/UndoManager.h"
#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/FillFigure.h"
#include "figures/PolylineFigure.h"
#include "files/AutoBackup.h"
#include "geometry/EllipseGeometry.h"
#include "geometry/FillOutlineTrace.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/ModeOverlays.h"
#include "interaction/SelectionManager.h"
#include "objectmodel/EditSetup.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"

using shared::FigureKind;

namespace {

// A polyline whose ends lie this close on both axes is closed.
constexpr int32_t kClosedPolylineTolerance = 10;
// A Bezier curve is flattened with this many steps per segment.
constexpr int64_t kBezierStepsPerSegment = 16;
// The line style the traced outline takes: a solid user line style.
constexpr uint16_t kOutlineUserStyleKind = 1;
// An outline whose template is a circle or an ellipse has bit 8 of its
// style word set and bit 9 cleared.
constexpr uint16_t kEllipseTemplateSet = 0x0100;
constexpr uint16_t kEllipseTemplateClear = 0x0200;
// The fill with its outline must stay below the record buffer. A traced
// outline holds at most 700 points, a polyline record of 5624 bytes and a
// fill of 5672, so the check does not fire today; it stays as the guard of
// the buffer, should the point limit or the record's layout change.
constexpr size_t kMaxFillBytes = 6500;
// What a fill adds to its outline record, as in 5624 + 48 = 5672. BuildFill adds it to the
// outline's size before comparing with the limit.
constexpr size_t kFillHeadBytes = 48;

// These kinds must match the cases of OutlineOf: a kind let through here without a case there
// would reach the trace with no points.
bool IsBoundaryKind(FigureKind kind) {
  return kind == FigureKind::Line || kind == FigureKind::Circle || kind == FigureKind::Polyline ||
         kind == FigureKind::Bezier;
}

// The measure settings that choose what a click takes (MeasureMode 2 the
// areas; of those MeasureAreaMode 1 a figure's, 3 a region's).
constexpr int16_t kMeasureArea = 2;
constexpr int16_t kMeasureFigureArea = 1;
constexpr int16_t kMeasureRegion = 3;

// The mode in which a special figure always loses its parameters.
constexpr int16_t kDropParametersMode = 0;

// Special figures of these kinds made of one member count as that member.
bool IsUnwrappedSpecialKind(uint8_t kind) {
  // The gaps count: 0, 5, 8 to 16, 23 to 29 and everything from 44 up stay composites, so a click
  // on one of those picks the member that was hit.
  return (kind >= 1 && kind <= 4) || kind == 6 || kind == 7 || (kind >= 17 && kind <= 22) ||
         (kind >= 30 && kind <= 43);
}

// A special figure of one member is replaced by the member, its special
// parameters dropped; any other record is left as it is.
void UnwrapSingleMemberSpecial(CDravDoc* document, std::vector<uint8_t>* record) {
  const uint8_t* r = record->data();
  if (figures::RecordKindOf(r) != FigureKind::Composite ||
      !IsUnwrappedSpecialKind(r[figures::kCompositeSubtypeAt]) ||
      shared::ReadU16LE(r + figures::kCompositeCountAt) != 1) {
    return;
  }
  // The work is done on a separate figure object, so each early return below leaves the caller's
  // record as it was read.
  CCompositeFigure figure;
  figure.SetDocument(document);
  if (!figure.SetRecord(r)) return;
  // A figure without parameters has none to drop; it is unwrapped all the
  // same.
  figure.DropSpecialFigureParameters(kDropParametersMode, 1);
  uint8_t* member = figure.GetRecord();
  if (figures::RecordKindOf(member) == FigureKind::Composite) {
    figures::UnwrapSingleChild(document->GetStore(), member);
  }
  // A member of kind Fill or a later one in the enumeration is not put in place of the composite.
  if (figures::RecordKindOf(member) >= FigureKind::Fill) return;
  const uint32_t size = figures::RecordByteSize(document->GetStore(), member);
  // A size of 0 gives nothing to copy, and a larger one than the buffer would overrun it. The
  // buffer keeps its length after the copy, with old composite bytes behind the member, so its
  // size says nothing about the record's length.
  if (size == 0 || size > record->size()) return;
  std::copy_n(member, size, record->begin());
}

// curved is kept beside the trace input because the tracer sees just points; BuildFill needs it to
// decide whether the finished outline becomes a Bezier curve.
struct Outline {
  geometry::FillTraceFigure figure;
  bool curved = false;
};

// The outline points of a boundary record.
Outline OutlineOf(HFDM store, const uint8_t* record) {
  // Circles and Bezier curves become chains of short straight segments. Too many points throw
  // before a buffer is allocated, and a kind without a case comes back with no points.
  Outline out;
  geometry::FillTraceFigure& f = out.figure;
  switch (figures::RecordKindOf(record)) {
    case FigureKind::Line:
      f.outline = {figures::ReadRecordPoint(record + figures::kLineFirstAt),
                   figures::ReadRecordPoint(record + figures::kLineSecondAt)};
      break;
    case FigureKind::Circle: {
      const int count = EllipsePolygonPointCount(record);
      if (count > geometry::kMaxOutlinePoints) ThrowDocumentError(geometry::kFillPointCountError);
      // The buffer holds the point count in element 0 and the x, y pairs from element 1 on. Four
      // points use elements 0 to 8 of the 11 allocated.
      std::vector<int32_t> buffer(1 + 2 * static_cast<size_t>(count) + 2);
      const int got = FdmGetPolygonPoints(store, record, buffer.data(), count,
                                          static_cast<int>(buffer.size() * sizeof(int32_t)));
      // The smaller of the returned count and the stored count limits the loop, so a failed call
      // that returns 0 or less adds no points.
      for (int i = 0; i < std::min(got, buffer[0]); ++i) {
        f.outline.push_back(FDMPOINT{buffer[1 + 2 * i], buffer[2 + 2 * i]});
      }
      // Both angles are widened to int before the subtraction, so an arc whose end is smaller than
      // its start gives a negative number instead of wrapping round. Arcs other than a full turn
      // keep the default closure.
      if (shared::ReadU16LE(record + figures::kArcEndAt) -
              shared::ReadU16LE(record + figures::kArcStartAt) ==
          figures::kFullArc) {
        f.closure = geometry::OutlineClosure::kFullEllipse;
        // The whole ellipse ends on its first point again; the closing
        // segment stands for that point.
        if (f.outline.size() > 1 && f.outline.back().x == f.outline.front().x &&
            f.outline.back().y == f.outline.front().y) {
          // Five points whose last equals the first become four. If the duplicate stayed, the
          // closing segment would have no length.
          f.outline.pop_back();
        }
      }
      out.curved = true;
      break;
    }
    case FigureKind::Polyline: {
      const int count = shared::ReadU16LE(record + figures::kCountAt);
      // Refused before its points are read.
      if (count > geometry::kMaxOutlinePoints) ThrowDocumentError(geometry::kFillPointCountError);
      for (int i = 0; i < count; ++i) {
        f.outline.push_back(figures::ReadRecordPoint(record + figures::kListPointsAt + 8 * i));
      }
      // Ends at (100, 100) and (110, 92) differ by 10 and 8 and count as closed; with 111 for the
      // 110 the line stays open. The 64-bit difference cannot overflow, and the count test keeps
      // front and back off an empty list. The last point is kept here, unlike on a full ellipse.
      if (count > 0 &&
          std::abs(int64_t{f.outline.back().x} - f.outline.front().x) <= kClosedPolylineTolerance &&
          std::abs(int64_t{f.outline.back().y} - f.outline.front().y) <= kClosedPolylineTolerance) {
        f.closure = geometry::OutlineClosure::kClosed;
      }
      break;
    }
    case FigureKind::Bezier: {
      // The flattened count is worked out wide: a long curve must be refused,
      // not wrap around.
      const int64_t nodes = shared::ReadU16LE(record + figures::kCountAt);
      // Three nodes make two segments, so 2 * 16 + 1 = 33 points. Without the case for fewer than
      // two nodes, an empty curve would give -15 and a nonsensical buffer size.
      const int64_t count = nodes < 2 ? nodes : (nodes - 1) * kBezierStepsPerSegment + 1;
      if (count > geometry::kMaxOutlinePoints) ThrowDocumentError(geometry::kFillPointCountError);
      // This buffer has no leading count: pairs start at element 0, unlike the ellipse buffer
      // above.
      std::vector<int32_t> buffer(2 * static_cast<size_t>(count) + 2);
      const int got = FdmPointListInfo(store, record, static_cast<int>(count), buffer.data());
      for (int i = 0; i < got; ++i) f.outline.push_back(FDMPOINT{buffer[2 * i], buffer[2 * i + 1]});
      // Closure comes from the record's style flag here, not from the distance between the ends as
      // for a polyline.
      if (shared::ReadU16LE(record + figures::kStyleAt) & figures::kBezierClosed) {
        f.closure = geometry::OutlineClosure::kClosed;
      }
      out.curved = true;
      break;
    }
    default:
      break;
  }
  return out;
}

// A polyline record of the traced points with the template's line
// attributes.
std::vector<uint8_t> OutlineRecord(const uint8_t* templ, const std::vector<FDMPOINT>& points) {
  // The line style block follows the last point, so its offset grows by 8 bytes a point and has to
  // be worked out before the record is allocated.
  const size_t styleAt = figures::kListPointsAt + 8 * points.size();
  std::vector<uint8_t> record(styleAt + figures::kUserLineStyleBytes, 0);
  InitFigureRecordHeader(static_cast<int>(FigureKind::Polyline), record.data());
  // The outline sits inside the fill, and BuildFill sets the plane on the fill record itself.
  record[figures::kPlaneAt] = 0;
  shared::PutU16LE(record.data() + figures::kWeightAt,
                   shared::ReadU16LE(templ + figures::kWeightAt));
  shared::PutU32LE(record.data() + figures::kColourAt,
                   shared::ReadU32LE(templ + figures::kColourAt));
  // The style word is built from zero: of the template's attributes just weight and colour are
  // carried over, while its line pattern gives way to the user line style.
  uint16_t style = 0;
  if (figures::RecordKindOf(templ) == FigureKind::Circle) {
    style = static_cast<uint16_t>((style | kEllipseTemplateSet) & ~kEllipseTemplateClear);
  }
  style = static_cast<uint16_t>((style & ~figures::kStyleLineMask) | figures::kStyleUserLine);
  shared::PutU16LE(record.data() + figures::kStyleAt, style);
  shared::PutU16LE(record.data() + figures::kCountAt, static_cast<uint16_t>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) {
    figures::PutRecordPoint(record.data() + figures::kListPointsAt + 8 * i, points[i]);
  }
  shared::PutU16LE(record.data() + styleAt, kOutlineUserStyleKind);
  // Later steps take the record's extent from this field, so it has to cover the line style block
  // as well as the points.
  shared::PutU16LE(record.data() + figures::kLengthAt, static_cast<uint16_t>(record.size()));
  return record;
}

}  // namespace

CIntersectionFillMode::CIntersectionFillMode(CDravDoc* document) : CMouseMode(document) {}

// A destructor must not throw: what fails while it tidies up is dropped
// with the mode.
CIntersectionFillMode::~CIntersectionFillMode() {
  try {
    for (CModeOverlay*& marker : markers_) {
      if (marker && GetOverlayManager()) GetOverlayManager()->DestroyOverlay(&marker);
    }
    if (CEditPane* pane = GetDocument() ? GetDocument()->GetActiveViewPane() : nullptr) {
      pane->SetCursorShape(2);
    }
    // busy_ is still set if picking was cut short without EndPicking. The backup was prohibited
    // once in AddPick and has to be released once, or it would stay blocked after the mode is
    // gone.
    if (busy_) ReleaseAutoBackup();
    if (committed_) GetDocument()->FireRepeat();
  } catch (...) {
  }
}

BOOL CIntersectionFillMode::BeginMode() {
  // The selection is touched after the base class has agreed to start, so a refused start leaves
  // it as it was.
  if (!CMouseMode::BeginMode()) return 0;
  CSelectionManager* selection = GetSelectionManager();
  selection->SetFeedbackState(0);
  selection->HideSelection();
  selection->ClearSlot(CSelectionManager::kCurrentSlot);
  return 1;
}

void CIntersectionFillMode::ShowGuidance() {
  GetDocument()->FireGuidance(kIdleGuidance);
  GetDocument()->FireOperationGuidance(kNoGuidance);
}

bool CIntersectionFillMode::Measures() const {
  return GetDocument()->GetInputModeType() == kMeasureModeType;
}

// True outside measuring, and in measuring for settings 2 and 3 together. Settings 2 and 1 give
// false, and PickFigureAt then judges whole figures instead of boundaries.
bool CIntersectionFillMode::TracesRegion() const {
  if (!Measures()) return true;
  const CEditSetup* setup = GetDocument()->GetEditSetup();
  return setup->m_measureMode == kMeasureArea && setup->m_measureAreaMode == kMeasureRegion;
}

// With recording false this is a pure test, as mouse movement needs. With it true, the first
// accepted boundary fixes whether the round collects plain figures or members of one composite.
// *figure is written just when the result is true.
bool CIntersectionFillMode::PickFigureAt(int page, int32_t x, int32_t y, int16_t* figure,
                                         bool recording) {
  CDravDoc* document = GetDocument();
  const CSelectionItem* item = PickFirstAt(page, x, y, kPickCode);
  if (!item) return false;
  std::vector<uint8_t> record(CDravDoc::kCompositeRecordBytes);
  if (document->ReadFigure(page, item->GetNumber(), record.data(), static_cast<int>(record.size()),
                           FDM_PART_WHOLE) <= 0) {
    return false;
  }
  if (!TracesRegion()) {
    // Measuring lengths takes any figure; measuring the area of a figure
    // takes those with an inside.
    const CEditSetup* setup = document->GetEditSetup();
    const FigureKind kind = figures::RecordKindOf(record.data());
    // Area setting 3 has been dealt with by TracesRegion, so under measure mode 2 any area setting
    // other than 1 takes nothing. The record is judged as read: a special figure of one member
    // still counts as a composite here.
    const bool taken = setup->m_measureMode != kMeasureArea ||
                       (setup->m_measureAreaMode == kMeasureFigureArea &&
                        (kind == FigureKind::Circle || kind == FigureKind::Polyline ||
                         kind == FigureKind::FreeCurve || kind == FigureKind::Bezier ||
                         kind == FigureKind::Fill || kind == FigureKind::Composite));
    if (taken) *figure = item->GetNumber();
    return taken;
  }
  // Unwrapping comes before the kind test, so a special figure of one line is picked as a plain
  // line under its own page number. ReadPicked repeats the step to get the same record.
  UnwrapSingleMemberSpecial(document, &record);
  const FigureKind kind = figures::RecordKindOf(record.data());
  if (kind != FigureKind::Composite) {
    // Plain figures and members are not mixed, because a pick stores one number: a page figure's,
    // or a member's within composite_. Number 3 could otherwise mean two different things.
    if (pickKind_ == PickKind::kMembers || !IsBoundaryKind(kind)) return false;
    if (recording) pickKind_ = PickKind::kPlain;
    *figure = item->GetNumber();
    return true;
  }
  // A composite stands for the member hit, when that member can bound a
  // region.
  if (pickKind_ == PickKind::kPlain) return false;
  // Further members must come from the composite of the first pick, since one composite number is
  // kept for the whole round.
  if (pickKind_ == PickKind::kMembers && item->GetNumber() != composite_) return false;
  const CSelectionItem* member = item->FirstChild();
  if (!member) return false;
  std::vector<uint8_t> child(CDravDoc::kCompositeRecordBytes);
  if (!figures::ExtractCompositeChild(document->GetStore(), record.data(), member->GetNumber(),
                                      child.data()) ||
      !IsBoundaryKind(figures::RecordKindOf(child.data()))) {
    return false;
  }
  if (recording) {
    pickKind_ = PickKind::kMembers;
    composite_ = item->GetNumber();
  }
  *figure = member->GetNumber();
  return true;
}

// Whether the number means a page figure or a member of composite_ depends on pickKind_, so this
// must run before EndPicking resets it. Failures throw here, where PickFigureAt just refuses the
// click.
std::vector<uint8_t> CIntersectionFillMode::ReadPicked(int page, int16_t figure) {
  CDravDoc* document = GetDocument();
  const bool member = pickKind_ == PickKind::kMembers;
  std::vector<uint8_t> record(CDravDoc::kCompositeRecordBytes);
  if (document->ReadFigure(page, member ? composite_ : figure, record.data(),
                           static_cast<int>(record.size()), FDM_PART_WHOLE) <= 0) {
    document->RaiseLastStoreError();
  }
  if (!member) {
    UnwrapSingleMemberSpecial(document, &record);
    return record;
  }
  std::vector<uint8_t> child(CDravDoc::kCompositeRecordBytes);
  if (!figures::ExtractCompositeChild(document->GetStore(), record.data(), figure, child.data())) {
    ThrowDocumentError(geometry::kFillTraceError);
  }
  return child;
}

int CIntersectionFillMode::OnMouseMove(UINT, int page, int32_t x, int32_t y) {
  CEditPane* pane = GetDocument()->GetActiveViewPane();
  if (!pane) return 0;
  int16_t figure = 0;
  const bool taken = PickFigureAt(page, x, y, &figure, false);
  if (TracesRegion()) {
    pane->SetCursorShape(taken ? kPickCursor : kNoPickCursor);
  } else {
    pane->SetCursorShape(taken ? kMeasurePickCursor : kMeasureNoPickCursor);
  }
  return 1;
}

int CIntersectionFillMode::AddPick(int page, int32_t x, int32_t y) {
  CDravDoc* document = GetDocument();
  CSelectionManager* selection = GetSelectionManager();
  const FDMPOINT point{x, y};
  // Clicking the last point again closes the round: after (10, 10) and (50, 20), another click at
  // (50, 20) finishes. This comes before the limit on picks, so a full list can still be finished
  // this way. With one pick, the repeated click counts as a second pick.
  if (state_ == kPicking && picks_.size() >= 2 && picks_.back().point.x == x &&
      picks_.back().point.y == y) {
    Finish(page);
    return 1;
  }
  int16_t figure = 0;
  if (state_ == kIdle) pickKind_ = PickKind::kNothing;
  if (!PickFigureAt(page, x, y, &figure, true)) return 1;
  if (state_ == kPicking && picks_.size() >= static_cast<size_t>(kMaxPicks)) return 1;
  // picks_ and markers_ grow and shrink together, so the last marker belongs to the last pick;
  // RemoveLastPick relies on this.
  picks_.push_back(Pick{figure, point});
  markers_.push_back(GetOverlayManager()->CreatePointOverlay(static_cast<int16_t>(page), point, 1,
                                                             CPointMarkerOverlay::kCrossStyle));
  // The switch to picking waits for an accepted click, so one that hits nothing usable leaves the
  // selection display, accelerators and backup alone.
  if (state_ == kIdle) {
    selection->HideSelectionOverlay();
    state_ = kPicking;
    document->SetMouseCapture(0);
    document->LoadViewAccelerators(kTrackingAccelerators);
    document->FireGuidance(kPickingGuidance);
    if (!busy_) {
      busy_ = true;
      ProhibitAutoBackup();
    }
  }
  return 1;
}

int CIntersectionFillMode::RemoveLastPick() {
  if (state_ == kIdle) return 0;
  // Three picks shrink to two, then one; the next call ends the round instead of leaving a picking
  // state with no picks. pickKind_ holds until then, even if the remaining picks are few.
  if (picks_.size() >= 2) {
    picks_.pop_back();
    if (markers_.back()) GetOverlayManager()->DestroyOverlay(&markers_.back());
    markers_.pop_back();
  } else {
    EndPicking();
  }
  return 1;
}

// Undoes what the first pick set up. It returns at once when idle, so Finish, Cancel and End can
// call it without checking and the backup is not released twice.
void CIntersectionFillMode::EndPicking() {
  if (state_ == kIdle) return;
  CDravDoc* document = GetDocument();
  state_ = kIdle;
  pickKind_ = PickKind::kNothing;
  picks_.clear();
  for (CModeOverlay*& marker : markers_) {
    if (marker) GetOverlayManager()->DestroyOverlay(&marker);
  }
  markers_.clear();
  if (document->GetMouseCapture()) document->ReleaseMouseCapture();
  document->LoadViewAccelerators(kIdleAccelerators);
  GetSelectionManager()->ShowSelectionOverlay();
  document->FireGuidance(kIdleGuidance);
  if (busy_) {
    busy_ = false;
    ReleaseAutoBackup();
  }
}

// An exception still ends the round before it travels on, so markers, mouse capture and the backup
// lock do not outlive a failed trace.
void CIntersectionFillMode::Finish(int page) {
  try {
    int16_t insertAt = 0;
    std::vector<uint8_t> fill = BuildFill(page, &insertAt);
    if (!Measures()) CommitFill(page, insertAt, fill);
  } catch (...) {
    EndPicking();
    throw;
  }
  EndPicking();
}

std::vector<uint8_t> CIntersectionFillMode::BuildFill(int page, int16_t* insertAt) {
  CDravDoc* document = GetDocument();
  // Picks past the tracer's figure limit are left out, even if they repeat a figure already taken.
  const size_t used = std::min<size_t>(picks_.size(), geometry::kMaxFillTraceFigures);
  // One entry per figure, in the order of its first pick.
  std::vector<int16_t> numbers;
  std::vector<geometry::FillTraceFigure> figures;
  bool curved = false;
  for (size_t p = 0; p < used; ++p) {
    const auto found = std::find(numbers.begin(), numbers.end(), picks_[p].figure);
    // Picks on figures 7, 3 and 7 give numbers {7, 3}: figure 7 is read once and holds two clicks,
    // figure 3 one. Both lists share their index, and clicks over the limit for a figure are
    // dropped.
    if (found != numbers.end()) {
      auto& clicks = figures[static_cast<size_t>(found - numbers.begin())].clicks;
      if (clicks.size() < geometry::kMaxClicksPerFigure) clicks.push_back(picks_[p].point);
      continue;
    }
    const std::vector<uint8_t> record = ReadPicked(page, picks_[p].figure);
    Outline outline = OutlineOf(document->GetStore(), record.data());
    curved = curved || outline.curved;
    outline.figure.clicks.push_back(picks_[p].point);
    numbers.push_back(picks_[p].figure);
    figures.push_back(std::move(outline.figure));
  }
  const std::vector<FDMPOINT> traced = geometry::TraceFillOutline(figures);
  // Finish runs with at least one pick, so the list is not empty. For picks on 7 and 3 the result
  // is 3, which gives the insert position for plain figures and the figure that lends weight and
  // colour.
  const int16_t lowest = *std::min_element(numbers.begin(), numbers.end());
  // Members' fills go right below their composite.
  *insertAt = pickKind_ == PickKind::kMembers ? composite_ : lowest;

  // In a round of members this is the lowest member, although the insert position is the
  // composite's number.
  const std::vector<uint8_t> templ = ReadPicked(page, lowest);
  std::vector<uint8_t> outline = OutlineRecord(templ.data(), traced);
  if (outline.size() + kFillHeadBytes >= kMaxFillBytes)
    ThrowDocumentError(geometry::kFillTraceError);
  // One circle or Bezier curve among the picks is enough to turn the whole traced outline into a
  // Bezier curve, straight parts included.
  if (curved) {
    CPolylineFigure polyline;
    polyline.SetDocument(document);
    std::vector<uint8_t> bezier(CDravDoc::kFigureRecordBytes);
    int error = 0;
    if (!polyline.SetRecord(outline.data()) || !polyline.ToBezierInto(bezier.data(), &error)) {
      ThrowDocumentError(geometry::kFillTraceError);
    }
    // The conversion wrote into a buffer of the largest figure size, so it is cut to the length
    // the record states.
    bezier.resize(shared::ReadU16LE(bezier.data() + figures::kLengthAt));
    outline = std::move(bezier);
  }
  CFillFigure fill;
  fill.SetDocument(document);
  if (!fill.SetOutline(outline.data())) ThrowDocumentError(geometry::kFillTraceError);
  CEditPane* pane = document->GetActiveViewPane();
  fill.GetRecord()[figures::kPlaneAt] =
      static_cast<uint8_t>(pane ? pane->GetInputPlaneNumber() : 1);
  if (const CInterior* interior = document->GetInterior(); interior && !Measures()) {
    fill.ApplyInterior(*interior);
  }
  // The bytes are copied out because the record belongs to the local fill object and ends with it.
  const uint8_t* record = fill.GetRecord();
  return std::vector<uint8_t>(record, record + shared::ReadU16LE(record + figures::kLengthAt));
}

void CIntersectionFillMode::CommitFill(int page, int16_t insertAt, std::vector<uint8_t>& fill) {
  CDravDoc* document = GetDocument();
  CSelectionManager* selection = GetSelectionManager();
  CUndoManager* undo = GetUndoManager();
  // The working slot is emptied first so that what is committed below holds just the new fill.
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  undo->BeginGroup(kUndoCategory, nullptr);
  try {
    if (!document->InsertFigure(page, insertAt, fill.data())) document->RaiseLastStoreError();
  } catch (...) {
    undo->AbortGroup();
    throw;
  }
  // If the new fill cannot be selected, the group is aborted and the method returns without an
  // error; committed_ is not set by this attempt.
  if (!selection->AddToWorkingSelection(static_cast<int16_t>(page), insertAt)) {
    undo->AbortGroup();
    return;
  }
  undo->EndGroup();
  selection->CommitWorkingSelection(1, 1);
  // Remembered until the mode ends, when End or the destructor signals the repeat.
  committed_ = true;
  // The bounds include the line width, so the repainted area covers the outline's full stroke. If
  // they cannot be had, the pane windows are still updated.
  uint8_t bounds[FDM_BOUNDS_BYTES] = {};
  if (FdmGetFigureBounds(document->GetStore(), fill.data(), bounds, FDM_BOUNDS_WITH_LINE)) {
    document->InvalidateAllPanes(FDMRECT{shared::ReadI32LE(bounds + FDM_BOUNDS_LEFT),
                                         shared::ReadI32LE(bounds + FDM_BOUNDS_TOP),
                                         shared::ReadI32LE(bounds + FDM_BOUNDS_RIGHT),
                                         shared::ReadI32LE(bounds + FDM_BOUNDS_BOTTOM)});
  }
  document->UpdateAllPaneWindows();
}

int CIntersectionFillMode::OnLButtonDown(UINT, int page, int32_t x, int32_t y) {
  return AddPick(page, x, y);
}

int CIntersectionFillMode::OnSpaceKey(UINT, int page, int32_t x, int32_t y) {
  return AddPick(page, x, y);
}

int CIntersectionFillMode::OnRButtonDown(UINT, int, int32_t, int32_t) {
  // This has to come before RemoveLastPick: taking away a single pick makes the mode idle, and
  // OnContextMenu would then no longer hold the menu back.
  if (state_ == kPicking) GetDocument()->EventState().swallowShortcutMenu = 1;
  return RemoveLastPick();
}

int CIntersectionFillMode::OnBackspaceKey(UINT, int, int32_t, int32_t) { return RemoveLastPick(); }

int CIntersectionFillMode::OnLButtonDblClk(UINT, int page, int32_t, int32_t) {
  // The first press of a double click has already arrived as a normal click and may have added a
  // pick, so the second press just finishes. Two picks are required here, unlike with Enter.
  if (state_ != kPicking || picks_.size() < 2) return 0;
  Finish(page);
  return 1;
}

int CIntersectionFillMode::OnEnterKey(UINT, int page, int32_t x, int32_t y) {
  // The point under the pointer is added first. If it repeats the last pick, AddPick has already
  // finished and the mode is idle, so the state test prevents a second Finish. One accepted pick
  // is enough here.
  AddPick(page, x, y);
  if (state_ == kPicking) Finish(page);
  return 1;
}

int CIntersectionFillMode::OnEscapeKey(UINT, int, int32_t, int32_t) {
  if (state_ == kIdle) return 0;
  EndPicking();
  return 1;
}

int CIntersectionFillMode::Cancel() {
  EndPicking();
  return 1;
}

void CIntersectionFillMode::End() {
  // Ending the round shows the idle guidance, so the guidance is cleared after it, not before.
  EndPicking();
  GetDocument()->FireGuidance(kNoGuidance);
  GetDocument()->FireOperationGuidance(kNoGuidance);
  if (committed_) {
    // Cleared before the repeat is signalled, so the destructor does not signal it again.
    committed_ = false;
    GetDocument()->FireRepeat();
  }
}

int CIntersectionFillMode::OnContextMenu(int, int screenX, int screenY) {
  if (state_ != kIdle) return 0;
  GetDocument()->FireShortcutMenuRequired(kContextMenuKind, screenX, screenY, 1);
  return 1;
}
