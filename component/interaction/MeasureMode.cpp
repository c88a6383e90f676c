/*
 * Measures lengths and areas from mouse and keyboard input and adds nothing to the page. The
 * events look up the kind of measuring in the edit setup afresh and pass to one of three nested
 * inputs, for a line, a path or a region, whose gesture ends in a record instead of a new figure.
 * Lengths go from that record straight to CFigureMeasure; areas first become the shared fill_,
 * which is both shown as an overlay and measured. The two kinds that measure an existing figure
 * borrow the region input's picking. BeginMode must succeed first, since it creates fill_ and
 * starts all three inputs.
 */
#include "interaction/MeasureMode.h"

#include <vector>

#include "bwfdm/FdmStore.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/FillFigure.h"
#include "figures/LineFigure.h"
#include "figures/PolylineFigure.h"
#include "geometry/FigureMeasure.h"
#include "interaction/IntersectionFillMode.h"
#include "interaction/LineInputMode.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/PolylineInputMode.h"
#include "interaction/SelectionManager.h"
#include "objectmodel/EditSetup.h"
#include "objectmodel/attributes/InputSetup.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "win/Input.h"

using shared::FigureKind;

namespace {

constexpr int16_t kMeasureLength = 1;
constexpr int16_t kLengthTwoPoints = 1;
constexpr int16_t kLengthPath = 3;
constexpr int16_t kAreaPolygon = 2;
constexpr int16_t kAreaRegion = 3;
// The line input measures from the first point to the second.
constexpr int16_t kEndPointLine = CLineInputMode::kEndPoint;
// A fill's word at byte 16: bit 1 chooses how its area is computed, set for
// an even MeasureCalcMode.
constexpr int kFillFlagsAt = 16;
constexpr uint16_t kFillCalcBit = 0x0002;
// The style word bits a finished path leaves: closed, and the drawing bits
// of a figure in input.
constexpr uint16_t kClosedBit = CPolylineInputMode::kClosedBit;
constexpr uint16_t kOpenEndBit = CPolylineInputMode::kOpenEndBit;
constexpr uint16_t kDrawingStyleBits = 0x0300;
// The same value as MK_CONTROL in the key flags of Windows mouse messages.
constexpr UINT kCtrlKey = 8;
// The overlay that marks the measured figure: the handles of slot 3.
constexpr int kMarkOverlayKind = 0;
constexpr int kShowNow = 1;

bool Same(FDMPOINT a, FDMPOINT b) { return a.x == b.x && a.y == b.y; }

}  // namespace

// The line input, stopped before it adds its line.
class CMeasureMode::LineInput : public CLineInputMode {
 public:
  explicit LineInput(CDravDoc* document) : CLineInputMode(document, 0, 0) {}
  bool IsDragging() const { return state_ == kFollowing; }
  // Compares the ends exactly, so a line one unit long already counts as having a length.
  bool HasLength() { return !Same(LineStart(), LineEnd()); }
  const uint8_t* Record() { return Line(); }
  // Stops the gesture but leaves the line's record readable; MeasureLine reads it afterwards
  // through Record().
  void EndWithoutAdding() {
    EndFeedback();
    ShowIdle();
  }
};

// The polyline input, whose finished path is measured instead of added.
class CMeasureMode::PathInput : public CPolylineInputMode {
 public:
  explicit PathInput(CDravDoc* document) : CPolylineInputMode(document, 0) {}
  bool IsCollecting() const { return state_ == kCollecting; }
  int VertexCount() const { return count_; }
  // True while the running segment has no length. PressPoints takes this as a second press on the
  // last vertex, which finishes the path.
  bool OnLastVertex() { return Same(SegmentStart(), SegmentEnd()); }
  int AddVertexAt(UINT keys, int page, FDMPOINT p) { return AddVertex(keys, page, p); }
  // Ends the gesture with the point as the last vertex (unless it is one
  // already); with Ctrl a path ending on its first vertex is closed.
  const uint8_t* Finish(UINT keys, FDMPOINT p) {
    // Needs at least one vertex, because it looks at index count_ - 1; the callers finish only
    // with more than one. With count_ at 3, a new point is written to slot 3 behind the existing
    // slots 0 to 2, and only then does the count become 4, so the count never covers an unwritten
    // point.
    if (!Same(p, Vertex(count_ - 1))) {
      figures::PutRecordPoint(
          polyline_->GetRecord() + figures::kListPointsAt + figures::kRecordPointBytes * count_, p);
      SetVertexCount(++count_);
      Redraw(Overlay(kPolylineOverlay));
    }
    EndFeedback();
    uint8_t* record = polyline_->GetRecord();
    uint16_t style = shared::ReadU16LE(record + figures::kStyleAt);
    style &= ~(kClosedBit | kOpenEndBit | kDrawingStyleBits);
    // More than two vertices are required: with Ctrl, A, B, A has count 3 and is closed, while A,
    // A has count 2 and stays open. The bit was cleared just before, so without Ctrl a path ending
    // on its start stays open too.
    if ((keys & kCtrlKey) && count_ > 2 && Same(Vertex(count_ - 1), Vertex(0))) {
      style |= kClosedBit;
    }
    shared::PutU16LE(record + figures::kStyleAt, style);
    SetVertexCount(count_);
    ShowIdle();
    // This points into the polyline's own record, so the caller must use it before the next path
    // is drawn.
    return record;
  }
};

// The intersection fill's picking and tracing, measured instead of
// inserted.
class CMeasureMode::RegionInput : public CIntersectionFillMode {
 public:
  explicit RegionInput(CDravDoc* document) : CIntersectionFillMode(document) {}
  bool IsWaiting() const { return state_ == kPicking; }
  bool HasPicks() const { return !picks_.empty(); }
  // Tests for picks first, because back() on an empty vector is undefined.
  bool OnLastPick(FDMPOINT p) const { return HasPicks() && Same(picks_.back().point, p); }
  bool Pick(int page, int32_t x, int32_t y, int16_t* figure) {
    return PickFigureAt(page, x, y, figure, false);
  }
  // The fill of the region around the picks; the picking ends also when
  // the tracing fails.
  std::vector<uint8_t> Trace(int page) {
    std::vector<uint8_t> fill;
    try {
      // BuildFill also reports a place for inserting the fill; it is dropped here, as the fill is
      // only measured.
      int16_t insertAt = 0;
      fill = BuildFill(page, &insertAt);
    } catch (...) {
      EndPicking();
      throw;
    }
    EndPicking();
    return fill;
  }
};

// All three inputs live as long as the mode. The kind is read again at every event, so any of them
// can be needed without notice.
CMeasureMode::CMeasureMode(CDravDoc* document)
    : CMouseMode(document),
      line_(std::make_unique<LineInput>(document)),
      path_(std::make_unique<PathInput>(document)),
      region_(std::make_unique<RegionInput>(document)) {}

// A destructor must not throw: what fails while the marks go is dropped
// with the mode.
CMeasureMode::~CMeasureMode() {
  try {
    ClearResultOverlays();
  } catch (...) {
  }
}

// Stops at the first part that cannot begin and returns 0; the selection overlay, the special slot
// and the last measured values are then left untouched.
BOOL CMeasureMode::BeginMode() {
  if (!CMouseMode::BeginMode()) return 0;
  fill_ = std::make_unique<CFillFigure>();
  fill_->SetDocument(GetDocument());
  if (!line_->BeginMode() || !path_->BeginMode() || !region_->BeginMode()) return 0;
  GetSelectionManager()->HideSelectionOverlay();
  GetSelectionManager()->ClearSlot(CSelectionManager::kSpecialTargetSlot);
  // Resets the application's values, so results of an earlier measuring do not show as results of
  // this one.
  GetDocument()->GetApp()->GetMeasureValues() = MeasureValues{};
  return 1;
}

// Unlisted codes fall back to measuring a picked figure. A measure mode of 1 with length mode 2
// gives kFigureLength; any measure mode other than 1 means area, so with area mode 3 it gives
// kRegion.
CMeasureMode::Kind CMeasureMode::CurrentKind() const {
  const CEditSetup* setup = GetDocument()->GetEditSetup();
  if (setup->m_measureMode == kMeasureLength) {
    if (setup->m_measureLengthMode == kLengthTwoPoints) return Kind::kTwoPoints;
    return setup->m_measureLengthMode == kLengthPath ? Kind::kPath : Kind::kFigureLength;
  }
  if (setup->m_measureAreaMode == kAreaPolygon) return Kind::kPolygon;
  return setup->m_measureAreaMode == kAreaRegion ? Kind::kRegion : Kind::kFigureArea;
}

// Null for the two figure kinds, which have no gesture of their own. Callers must test for it and
// give their own default answer.
CMouseMode* CMeasureMode::Selected() const {
  switch (CurrentKind()) {
    case Kind::kTwoPoints:
      return line_.get();
    case Kind::kPath:
    case Kind::kPolygon:
      return path_.get();
    case Kind::kRegion:
      return region_.get();
    default:
      return nullptr;
  }
}

void CMeasureMode::ShowGuidance() {
  CDravDoc* document = GetDocument();
  switch (CurrentKind()) {
    case Kind::kRegion:
      // Both guidance texts are fired in every case, so the operation text of the point kinds does
      // not linger after a change of kind.
      document->FireGuidance(kRegionGuidance);
      document->FireOperationGuidance(kNoGuidance);
      break;
    case Kind::kFigureLength:
    case Kind::kFigureArea:
      document->FireGuidance(kFigureGuidance);
      document->FireOperationGuidance(kNoGuidance);
      break;
    default:
      document->FireGuidance(kPointsGuidance);
      document->FireOperationGuidance(kPointsOperationGuidance);
      break;
  }
}

// The line input follows the cursor from its first point: its LineMode is
// held at 1 while it answers.
template <typename Call>
int WithEndPointLine(CDravDoc* document, Call call) {
  CInputSetup* setup = document->GetInputSetup();
  // This is the document's own input setting, so it must be put back on the normal return and when
  // the call throws; otherwise later line drawing would use the borrowed value.
  const int16_t kept = setup->m_lineMode;
  setup->m_lineMode = kEndPointLine;
  try {
    const int result = call();
    setup->m_lineMode = kept;
    return result;
  } catch (...) {
    setup->m_lineMode = kept;
    throw;
  }
}

void CMeasureMode::ClearResultOverlays() {
  CModeOverlayManager* overlays = GetOverlayManager();
  if (!overlays) return;
  if (fillOverlay_) overlays->DestroyOverlay(&fillOverlay_);
  if (figureOverlay_) overlays->DestroyOverlay(&figureOverlay_);
  // Cleared after the figure overlay is gone, because that overlay is created on this slot.
  GetSelectionManager()->ClearSlot(CSelectionManager::kSpecialTargetSlot);
}

int CMeasureMode::OnMouseMove(UINT keys, int page, int32_t x, int32_t y) {
  switch (CurrentKind()) {
    case Kind::kTwoPoints:
      return WithEndPointLine(GetDocument(),
                              [&] { return line_->OnMouseMove(keys, page, x, y); });
    case Kind::kPath:
    case Kind::kPolygon:
      return path_->OnMouseMove(keys, page, x, y);
    default:
      // The figure kinds come here as well, although Selected() gives null for them: they pick
      // through region_, so it also follows their cursor.
      return region_->OnMouseMove(keys, page, x, y);
  }
}

int CMeasureMode::OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  switch (CurrentKind()) {
    case Kind::kTwoPoints:
      ClearResultOverlays();
      // A press while the line is already running does nothing; the release that follows it
      // measures the line.
      if (!line_->IsIdle()) return 0;
      return WithEndPointLine(GetDocument(),
                              [&] { return line_->OnLButtonDown(keys, page, x, y); });
    case Kind::kPath:
    case Kind::kPolygon:
      return PressPoints(keys, page, x, y, false);
    case Kind::kFigureLength:
      ClearResultOverlays();
      MeasureFigureLength(page, x, y);
      return 1;
    case Kind::kRegion:
      return PressRegion(keys, page, x, y, false);
    case Kind::kFigureArea:
      ClearResultOverlays();
      MeasureFigureArea(page, x, y);
      return 1;
  }
  return 0;
}

// Shared by the left button and the Space key. While a path is being collected, a press adds no
// vertex here: it either finishes the path or returns 0, and the button's release goes to path_
// separately.
int CMeasureMode::PressPoints(UINT keys, int page, int32_t x, int32_t y, bool space) {
  if (path_->IsCollecting()) {
    // One vertex alone has no length or area, so pressing again on the first point does not
    // finish.
    if (path_->OnLastVertex() && path_->VertexCount() > 1) {
      FinishPath(keys, page, x, y);
      return 1;
    }
    return 0;
  }
  ClearResultOverlays();
  return space ? path_->OnSpaceKey(keys, page, x, y) : path_->OnLButtonDown(keys, page, x, y);
}

int CMeasureMode::PressRegion(UINT keys, int page, int32_t x, int32_t y, bool space) {
  // Pressing the last picked point again ends the picking. After a pick at (100, 200), a press at
  // (100, 200) traces the region, while one at (101, 200) goes on to the region input.
  if (region_->IsWaiting() && region_->OnLastPick(FDMPOINT{x, y})) {
    MeasureRegionArea(page);
    return 1;
  }
  // Old marks go only when a new picking starts, not at each further pick.
  if (!region_->IsWaiting()) ClearResultOverlays();
  return space ? region_->OnSpaceKey(keys, page, x, y) : region_->OnLButtonDown(keys, page, x, y);
}

int CMeasureMode::OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) {
  switch (CurrentKind()) {
    case Kind::kTwoPoints:
      // Supports both dragging and two clicks. If the button is released on the first point, the
      // line has no length, MeasureLine returns 0 and the line keeps following; the release of a
      // later click at another point then measures it.
      return MeasureLine();
    case Kind::kPath:
    case Kind::kPolygon:
      return path_->OnLButtonUp(keys, page, x, y);
    default:
      return 0;
  }
}

int CMeasureMode::OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  switch (CurrentKind()) {
    case Kind::kTwoPoints:
      return line_->OnRButtonDown(keys, page, x, y);
    case Kind::kPath:
    case Kind::kPolygon:
      return path_->OnRButtonDown(keys, page, x, y);
    case Kind::kRegion:
      return region_->OnRButtonDown(keys, page, x, y);
    default:
      return 0;
  }
}

int CMeasureMode::OnLButtonDblClk(UINT keys, int page, int32_t x, int32_t y) {
  switch (CurrentKind()) {
    case Kind::kTwoPoints:
      // Answered without action, as the line is measured on the button's release.
      return 1;
    case Kind::kPath:
    case Kind::kPolygon:
      // Unlike a press, this does not ask for the last vertex: Finish adds the clicked point if it
      // is a new one.
      if (!path_->IsCollecting() || path_->VertexCount() <= 1) return 0;
      FinishPath(keys, page, x, y);
      return 1;
    case Kind::kRegion:
      if (!region_->HasPicks()) return 0;
      MeasureRegionArea(page);
      return 1;
    default:
      return 0;
  }
}

int CMeasureMode::OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) {
  switch (CurrentKind()) {
    case Kind::kTwoPoints:
      return MeasureLine();
    case Kind::kPath:
    case Kind::kPolygon:
      if (!path_->IsCollecting()) return path_->OnEnterKey(modifiers, page, x, y);
      // Enter adds a vertex while collecting and does not finish the path; a press on the last
      // vertex or a double click does that.
      return path_->AddVertexAt(modifiers, page, FDMPOINT{x, y});
    case Kind::kFigureLength:
      MeasureFigureLength(page, x, y);
      return 1;
    case Kind::kRegion:
      return region_->OnEnterKey(modifiers, page, x, y);
    case Kind::kFigureArea:
      MeasureFigureArea(page, x, y);
      return 1;
  }
  return 0;
}

int CMeasureMode::OnEscapeKey(UINT modifiers, int page, int32_t x, int32_t y) {
  CMouseMode* input = Selected();
  return input ? input->OnEscapeKey(modifiers, page, x, y) : 0;
}

int CMeasureMode::Cancel() {
  CMouseMode* input = Selected();
  return input ? input->Cancel() : 0;
}

void CMeasureMode::OnFocusLost() {
  if (CMouseMode* input = Selected()) input->OnFocusLost();
}

int CMeasureMode::OnBackspaceKey(UINT modifiers, int page, int32_t x, int32_t y) {
  CMouseMode* input = Selected();
  return input ? input->OnBackspaceKey(modifiers, page, x, y) : 0;
}

int CMeasureMode::OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) {
  switch (CurrentKind()) {
    case Kind::kTwoPoints:
      if (line_->IsDragging()) return line_->OnSpaceKey(modifiers, page, x, y);
      // Outside a drag, Space acts as a button press, so it also clears old marks and runs under
      // the held LineMode.
      return OnLButtonDown(modifiers, page, x, y);
    case Kind::kPath:
    case Kind::kPolygon:
      return PressPoints(modifiers, page, x, y, true);
    case Kind::kRegion:
      return PressRegion(modifiers, page, x, y, true);
    default:
      return 0;
  }
}

int CMeasureMode::OnKeyDown(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) {
  switch (CurrentKind()) {
    case Kind::kPath:
    case Kind::kPolygon:
      return path_->OnKeyDown(key, repeat, flags, page, x, y);
    case Kind::kRegion:
      // Keys are answered here without being passed to region_.
      return 1;
    default:
      return 0;
  }
}

int CMeasureMode::OnKeyUp(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) {
  switch (CurrentKind()) {
    case Kind::kPath:
    case Kind::kPolygon:
      return path_->OnKeyUp(key, repeat, flags, page, x, y);
    case Kind::kRegion:
      return 1;
    default:
      return 0;
  }
}

int CMeasureMode::AllowsPageChange() {
  CMouseMode* input = Selected();
  // With no input selected there is no gesture to interrupt, so the page may change.
  return input ? input->AllowsPageChange() : 1;
}

int CMeasureMode::GetState() {
  CMouseMode* input = Selected();
  return input ? input->GetState() : kStateIdle;
}

int CMeasureMode::ReservedQuery() {
  CMouseMode* input = Selected();
  return input ? input->ReservedQuery() : 1;
}

int CMeasureMode::ReportsRawPoint() {
  CMouseMode* input = Selected();
  return input ? input->ReportsRawPoint() : 1;
}

bool CMeasureMode::GetSnapReference(POINT* reference) {
  switch (CurrentKind()) {
    case Kind::kTwoPoints:
      return line_->GetSnapReference(reference);
    case Kind::kPath:
    case Kind::kPolygon:
      return path_->GetSnapReference(reference);
    // Only the kinds that draw from point to point have a reference; the region kind has an input
    // but still answers false.
    default:
      return false;
  }
}

void CMeasureMode::End() {
  // All three are ended, not just the selected one, because the kind may have changed since a
  // gesture began.
  line_->End();
  path_->End();
  region_->End();
  if (measured_) {
    // Cleared before the event is fired, so an End called from the host's handler does not fire it
    // twice.
    measured_ = false;
    GetDocument()->FireRepeat();
  }
}

int CMeasureMode::MeasureLine() {
  // Reached from the button's release and from Enter. Without a running line or with equal ends it
  // returns 0 and leaves the gesture as it is.
  if (!line_->IsDragging() || !line_->HasLength()) return 0;
  WithEndPointLine(GetDocument(), [&] {
    line_->EndWithoutAdding();
    return 1;
  });
  CFigureMeasure(GetDocument()).MeasureLength(line_->Record());
  measured_ = true;
  return 1;
}

// Returns false only when nothing is picked. The record receives the whole figure, and the special
// slot is set for MarkPicked even if the figure's kind turns out not to be measurable.
bool CMeasureMode::ReadPickedFigure(int page, int32_t x, int32_t y,
                                    std::vector<uint8_t>* record) {
  int16_t figure = 0;
  if (!region_->Pick(page, x, y, &figure)) return false;
  CDravDoc* document = GetDocument();
  CSelectionManager* selection = GetSelectionManager();
  selection->CopySlot(CSelectionManager::kSpecialTargetSlot, CSelectionManager::kWorkingSlot);
  // The buffer has the size of a composite record, because the kind of the figure is not known
  // before it is read.
  record->assign(CDravDoc::kCompositeRecordBytes, 0);
  if (document->ReadFigure(page, figure, record->data(), CDravDoc::kCompositeRecordBytes,
                           FDM_PART_WHOLE) <= 0) {
    document->RaiseLastStoreError();
  }
  // A composite of one plain member is measured as that member.
  uint8_t* r = record->data();
  // A composite holding one line is measured as that line. One with two members stays a composite,
  // and so does one whose only member is of kind Fill or above; both measuring methods answer a
  // composite with a beep.
  if (figures::RecordKindOf(r) == FigureKind::Composite &&
      shared::ReadI16LE(r + figures::kCompositeCountAt) == 1) {
    // Extracted into a separate buffer, so the composite's record stays whole if the extraction
    // fails or the member is not accepted.
    std::vector<uint8_t> member(CDravDoc::kCompositeRecordBytes);
    if (figures::ExtractCompositeChild(document->GetStore(), r, 0, member.data()) &&
        figures::RecordKindOf(member.data()) < FigureKind::Fill) {
      *record = std::move(member);
    }
  }
  return true;
}

void CMeasureMode::MarkPicked(int page) {
  // Enter measures without clearing the marks first, so an overlay may still be there. It is bound
  // to the special slot, which ReadPickedFigure has just refilled, so a second one is not created.
  if (figureOverlay_) return;
  figureOverlay_ = GetOverlayManager()->CreateOverlay(
      kMarkOverlayKind, static_cast<int16_t>(page), kShowNow, CSelectionManager::kSpecialTargetSlot);
}

void CMeasureMode::MeasureFigureLength(int page, int32_t x, int32_t y) {
  std::vector<uint8_t> record;
  if (!ReadPickedFigure(page, x, y, &record)) return;
  switch (figures::RecordKindOf(record.data())) {
    case FigureKind::Line:
    case FigureKind::Circle:
    case FigureKind::Polyline:
    case FigureKind::FreeCurve:
    case FigureKind::Bezier:
      MarkPicked(page);
      CFigureMeasure(GetDocument()).MeasureLength(record.data());
      measured_ = true;
      break;
    default:
      // Kinds without a length, fills among them, only beep; no mark is set and measured_ keeps
      // its value.
      MessageBeep(0);
      break;
  }
}

void CMeasureMode::MeasureFigureArea(int page, int32_t x, int32_t y) {
  std::vector<uint8_t> record;
  if (!ReadPickedFigure(page, x, y, &record)) return;
  switch (figures::RecordKindOf(record.data())) {
    case FigureKind::Circle:
    case FigureKind::Polyline:
    case FigureKind::FreeCurve:
    case FigureKind::Bezier:
    case FigureKind::Fill:
      // Closed and open outlines and existing fills all become fill_, so one calculation serves
      // them. The fill's overlay marks the figure, which is why MarkPicked is not called.
      SetAreaFill(page, record.data());
      measured_ = true;
      CFigureMeasure(GetDocument()).MeasureArea(fill_->GetRecord());
      break;
    default:
      MessageBeep(0);
      break;
  }
}

// Rebuilds fill_ for each area: a fill record is taken as it is, any other record becomes the
// outline of a fresh fill. The calculation bit must be set before MeasureArea reads the record, so
// every area passes through here first.
void CMeasureMode::SetAreaFill(int page, const uint8_t* record) {
  if (figures::RecordKindOf(record) == FigureKind::Fill) {
    fill_->SetRecord(record);
  } else {
    fill_->InitRecord(static_cast<int>(FigureKind::Fill));
    fill_->SetOutlineFigure(record);
  }
  uint8_t* fill = fill_->GetRecord();
  uint16_t flags = shared::ReadU16LE(fill + kFillFlagsAt);
  // Only this one bit changes. Flags of 0x0005 become 0x0007 with a calculation mode of 0 or 2,
  // and 0x0007 becomes 0x0005 with mode 1.
  if (GetDocument()->GetEditSetup()->m_measureCalcMode % 2 == 0) {
    flags |= kFillCalcBit;
  } else {
    flags &= ~kFillCalcBit;
  }
  shared::PutU16LE(fill + kFillFlagsAt, flags);
  CModeOverlayManager* overlays = GetOverlayManager();
  // Enter can measure a second figure with the first fill still shown, so the old overlay is
  // removed before its pointer is overwritten.
  if (fillOverlay_) overlays->DestroyOverlay(&fillOverlay_);
  fillOverlay_ = overlays->CreateFigureOverlay(static_cast<int16_t>(page), fill_.get(), kShowNow);
}

void CMeasureMode::FinishPath(UINT keys, int page, int32_t x, int32_t y) {
  const Kind kind = CurrentKind();
  const uint8_t* record = path_->Finish(keys, FDMPOINT{x, y});
  measured_ = true;
  if (kind == Kind::kPath) {
    CFigureMeasure(GetDocument()).MeasureLength(record);
    return;
  }
  // A polygon does not need Ctrl: a path left open is also handed over as the fill's outline.
  SetAreaFill(page, record);
  CFigureMeasure(GetDocument()).MeasureArea(fill_->GetRecord());
}

void CMeasureMode::MeasureRegionArea(int page) {
  // If the tracing throws, nothing below runs, so the previous fill_ and its overlay stay as they
  // were.
  const std::vector<uint8_t> fill = region_->Trace(page);
  SetAreaFill(page, fill.data());
  measured_ = true;
  CFigureMeasure(GetDocument()).MeasureArea(fill_->GetRecord());
}
