// The commands that put a new figure on the target pane's page, and the one
// sequence that stores (or, in draw-only mode, only draws) each of them.
#include <algorithm>
#include <memory>

#include "objectmodel/attributes/ArrowStyle.h"
#include "figures/CompositeWorkFigure.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "figures/FigureObject.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FillFigure.h"
#include "objectmodel/attributes/HeldObject.h"
#include "objectmodel/attributes/InputSetup.h"
#include "objectmodel/attributes/Interior.h"
#include "commands/MacroCommandSet.h"
#include "commands/MacroFigureRecordFields.h"
#include "geometry/PlaneMasks.h"
#include "figures/SpecialFigureFactory.h"
#include "edit/UndoManager.h"
#include "bwfdm/FdmGeometry.h"
#include "bwoleutl/OleUtlDoc.h"
#include "bwpre/MacroCommandObjects.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "figures/CompositeRecord.h"

namespace {

using namespace macro_record;

// The undo category of an added figure.
constexpr int kNewFigureUndoCategory = 2;

// Draw-mode bits of the kind word.
constexpr uint16_t kDrawModeBits = 0x0300;
// Moves drawMode_ into the draw-mode bits: mode 2 becomes 0x0200. The mask then cuts off anything
// above 3.
constexpr int kDrawModeShift = 8;
// A pane's switch that shows a normal page behind its background page.
constexpr int16_t kBackPageOverlapOn = 1;

constexpr uint16_t kLineLength = 32;
// The arrow side of a line without heads.
constexpr int16_t kLineWithoutHeads = 1;
// A square-cornered rectangle: a closed polyline of five points.
constexpr uint16_t kRectanglePoints = 5;
// Cleared after the border is applied to a square-cornered rectangle, before the closed-outline
// bit is set.
constexpr uint16_t kRectangleClearedBits = 0x0300 | 0x0800 | 0x8000;
constexpr int16_t kCornerSquare = 0;
constexpr int16_t kCornerChamfered = 1;
constexpr int16_t kCornerRounded = 2;
// Corner lengths in document units: 0.5 mm to 100 mm.
constexpr int32_t kMinCornerLength = 20;
// Both limits are inclusive: 20 and 4000 are accepted, 19 and 4001 refused.
constexpr int32_t kMaxCornerLength = 4000;
// The special-figure kinds of the rectangles with cut and rounded corners.
constexpr int kChamferedRectangleKind = 2;
constexpr int kRoundedRectangleKind = 1;

// A copy of the document's interior to fill a new figure with; one that
// does not fill (InteriorType 0) fills with its pattern.
HeldObject<CInterior> FillingInterior(CDravDoc* document) {
  // Works on a copy, so changing the type here, or the arc fill mode in WrapInFill, leaves the
  // document's interior as it was. If the document has none, the new object's own values are used.
  HeldObject<CInterior> interior(CreateInteriorObject(document));
  if (const CInterior* current = document->GetInterior()) interior->CopyFrom(*current);
  if (interior->m_interiorType == 0) interior->m_interiorType = CInterior::kPatternInterior;
  return interior;
}

// Writes x and then y as 32-bit little-endian values, 8 bytes in all. Steps between points in a
// record must match that size.
void PutPoint(uint8_t* record, size_t at, FDMPOINT p) {
  shared::PutI32LE(record + at, p.x);
  shared::PutI32LE(record + at + 4, p.y);
}

}  // namespace

int CMacroCommandSet::ReadPointArgument(int16_t i, FDMPOINT* out) const {
  // Answers 0 when the argument isn't a readable point, leaving out unchanged, and 1 otherwise.
  // Raising an error is left to the caller.
  CoordinateInput input{};
  if (!ReadPointObject(i, &input)) return 0;
  FDMPOINT last{};
  document_->GetLastPoint(&last);
  // The base must be set before the conversion, so that relative input is measured from the last
  // point.
  document_->SetRelativeBase(last);
  *out = document_->CoordinateRecordToPoint(input);
  return 1;
}

FDMPOINT CMacroCommandSet::ReadOptionalPoint(int16_t i) const {
  // An omitted argument means the last point. One that is present but unreadable is an error and
  // doesn't fall back to it.
  FDMPOINT point{};
  if (args_->IsMissing(i)) {
    document_->GetLastPoint(&point);
  } else if (!ReadPointArgument(i, &point)) {
    Raise(kErrBadArgument);
  }
  return point;
}

int16_t CMacroCommandSet::ReadFillArgument(int16_t i) const {
  // When omitted, the document decides: 1 if its interior has a type other than 0, and 0 if it
  // doesn't fill or there is no interior.
  if (args_->IsMissing(i)) {
    const CInterior* interior = document_->GetInterior();
    return interior && interior->m_interiorType != 0 ? 1 : 0;
  }
  int16_t fill = 0;
  if (!args_->GetShortInRange(i, &fill, 0, 1)) Raise(kErrBadArgument);
  return fill;
}

CEditPane* CMacroCommandSet::RequireTargetPane() const {
  // For commands that can't go on without a pane: callers may use the result without a null test.
  CEditPane* pane = GetTargetPane();
  if (!pane) Raise(kErrNoTarget);
  return pane;
}

std::unique_ptr<CFigureObject> CMacroCommandSet::NewFigureOfKind(int kind, uint16_t length) const {
  std::unique_ptr<CFigureObject> figure = CreateFigureObject(document_, kind, 0, 0);
  // The record must be reserved before it is written. It is then zeroed before InitRecord, so the
  // values InitRecord sets survive and fields nobody fills are 0. The length goes in last. Callers
  // still have to add points, attributes and plane.
  if (!figure || !figure->ReserveRecord(length, 1)) Raise(kErrOutOfMemory);
  std::fill_n(figure->GetRecord(), length, uint8_t{0});
  figure->InitRecord(kind);
  shared::PutU16LE(figure->GetRecord() + kLengthAt, length);
  return figure;
}

void CMacroCommandSet::SetInputPlane(CFigureObject* figure, CEditPane* pane) const {
  // Byte 0 holds a plane number, not a mask, so the pane's input plane mask is converted first.
  figure->GetRecord()[0] = static_cast<uint8_t>(PlaneNumberFromMask(pane->GetInputPlaneMask()));
}

bool CMacroCommandSet::TouchesWorkArea(const uint8_t* bounds) const {
  const FDMRECT box{
      shared::ReadI32LE(bounds + FDM_BOUNDS_LEFT), shared::ReadI32LE(bounds + FDM_BOUNDS_TOP),
      shared::ReadI32LE(bounds + FDM_BOUNDS_RIGHT), shared::ReadI32LE(bounds + FDM_BOUNDS_BOTTOM)};
  FDMRECT area{};
  document_->GetWorkArea(&area);
  // The comparisons are strict, so a shared edge counts as touching: with an area ending at 4000,
  // a box starting at 4000 passes and one starting at 4001 doesn't. A figure lying partly outside
  // is accepted.
  return !(box.right < area.left || box.left > area.right || box.bottom < area.top ||
           box.top > area.bottom);
}

int32_t CMacroCommandSet::StoreNewFigure(CFigureObject* figure, CEditPane* pane) {
  // Answers 0 on success or an error code for the caller to raise. The record must be complete, as
  // its bounds are taken straight away.
  uint8_t* record = figure->GetRecord();
  const int page = pane->GetCurrentPage();
  const bool autoRedraw = AutoRedrawOn();
  uint8_t bounds[FDM_BOUNDS_BYTES] = {};
  // Draw-only mode puts the draw mode into the record itself, draws if automatic redraw is on, and
  // answers 0. It opens no undo group, appends nothing to the page and skips the work area test.
  if (drawOnly_ == 1) {
    const uint16_t kindWord = shared::ReadU16LE(record + kKindWordAt);
    shared::PutU16LE(record + kKindWordAt,
                     static_cast<uint16_t>((kindWord & ~kDrawModeBits) |
                                           ((drawMode_ << kDrawModeShift) & kDrawModeBits)));
    FdmGetFigureBounds(document_->GetStore(), record, bounds, 0);
    if (autoRedraw) DrawNewFigureInPanes(record, page, bounds);
    return 0;
  }
  // Both refusals come before BeginGroup, so a rejected figure leaves no undo group behind.
  if (!FdmGetFigureBounds(document_->GetStore(), record, bounds, 0)) return FigureStoreErrorCode();
  if (!TouchesWorkArea(bounds)) return kErrOutsideWorkArea;

  // From here each way out must close the group: EndGroup after a successful append, AbortGroup on
  // an error code or an exception.
  undoManager_->BeginGroup(kNewFigureUndoCategory, nullptr);
  int32_t code = 0;
  try {
    if (!document_->AppendFigure(page, record)) {
      code = FigureStoreErrorCode();
    } else {
      // The bounds are taken again after the append, so the redraw covers the figure as its record
      // stands then.
      FdmGetFigureBounds(document_->GetStore(), record, bounds, 0);
      if (autoRedraw) DrawNewFigureInPanes(record, page, bounds);
    }
  } catch (...) {
    // Drawing is inside the try block as well, so an exception while painting also aborts the
    // group before it is passed on.
    undoManager_->AbortGroup();
    throw;
  }
  if (code == 0) {
    undoManager_->EndGroup();
  } else {
    undoManager_->AbortGroup();
  }
  return code;
}

void CMacroCommandSet::DrawNewFigureInPanes(const uint8_t* record, int page,
                                            const uint8_t* bounds) {
  // With updating off, records aren't drawn directly into panes. A stored figure can still cause
  // repainting through invalidate, while a draw-only one stops at the next line.
  const bool updating = document_->GetApp()->Settings().updating != 0;
  if (drawOnly_ == 1 && !updating) return;
  const FDMRECT box{
      shared::ReadI32LE(bounds + FDM_BOUNDS_LEFT), shared::ReadI32LE(bounds + FDM_BOUNDS_TOP),
      shared::ReadI32LE(bounds + FDM_BOUNDS_RIGHT), shared::ReadI32LE(bounds + FDM_BOUNDS_BOTTOM)};
  // A pane through whose page the figure's page shows (a normal page over
  // the background pages, or a background page over the normal page it
  // overlaps) is repainted over the figure's rectangle instead.
  auto invalidate = [&] {
    if (!AutoRedrawOn()) return;
    document_->InvalidateAllPanes(box);
    UpdateAllPaneWindowsIfAuto();
  };
  // Visits the panes of all the document's views, since several may show the page. Both position
  // variables are moved on by the calls that fetch the next item, so skipping an entry with
  // continue doesn't stall the loop.
  for (POSITION v = OleUtlGetFirstViewPosition(document_); v;) {
    auto* view = dynamic_cast<CDravView*>(OleUtlGetNextView(document_, v));
    if (!view) continue;
    for (POSITION p = view->GetFirstPanePosition(); p;) {
      CEditPane* pane = view->GetNextPane(p);
      if (!pane) continue;
      const int shown = pane->GetCurrentPage();
      const int shownKind = pane->GetPageClass(shown);
      const int pageKind = pane->GetPageClass(page);
      // This test comes first so that a pane showing the figure's own page gets the one record
      // drawn directly, without a repaint.
      if (shown == page) {
        if (updating) pane->DrawRecordsNow(&record, 1, 0);
      } else if (shownKind == CEditPane::kPageClassNormal &&
                 pageKind == CEditPane::kPageClassBackground) {
        invalidate();
      } else if (shownKind == CEditPane::kPageClassBackground) {
        // A background pane is repainted if its overlap is on and the overlapped page is the
        // figure's. Otherwise a figure on another background page is drawn directly, provided
        // updating is on.
        if (pane->GetBackPageOverlap() == kBackPageOverlapOn &&
            pane->GetBackPageOverlapPage() == page) {
          invalidate();
        } else if (pageKind == CEditPane::kPageClassBackground && updating) {
          pane->DrawRecordsNow(&record, 1, 0);
        }
      }
    }
  }
}

std::unique_ptr<CFigureObject> CMacroCommandSet::BuildLine(FDMPOINT start, FDMPOINT end,
                                                           CEditPane* pane) const {
  std::unique_ptr<CFigureObject> figure =
      NewFigureOfKind(static_cast<int>(shared::FigureKind::Line), kLineLength);
  PutPoint(figure->GetRecord(), kFirstPointAt, start);
  PutPoint(figure->GetRecord(), kSecondPointAt, end);
  // The border is applied after NewFigureOfKind has initialised the record, so its line attributes
  // replace the initial ones.
  figure->ApplyBorder(document_->GetBorder(1));
  SetInputPlane(figure.get(), pane);
  return figure;
}

std::unique_ptr<CFigureObject> CMacroCommandSet::WithArrowHeads(
    std::unique_ptr<CFigureObject> line) const {
  const CArrowStyle* style = document_->GetArrowStyle();
  // Without an arrow style, or with the side that means no heads, the plain line is handed back,
  // so callers can pass each line through here.
  if (!style || style->m_arrowSide == kLineWithoutHeads) return line;
  auto arrow = std::make_unique<CCompositeWorkFigure>();
  arrow->SetDocument(document_);
  arrow->ResetRecord();
  // Style and end type must be set before the heads are added, because AddHeadsToLine is given
  // only the line's record.
  arrow->SetArrowStyle(*style);
  arrow->SetEndType(style->m_arrowSide);
  if (!arrow->AddChild(line->GetRecord(), 1, 0, 1) || !arrow->AddHeadsToLine(line->GetRecord())) {
    Raise(kErrNoTarget);
  }
  // BuildLine has already put the input plane in the line, so copying byte 0 places the composite
  // on the same plane without needing the pane.
  arrow->GetRecord()[0] = line->GetRecord()[0];
  return arrow;
}

std::unique_ptr<CFigureObject> CMacroCommandSet::WrapInFill(std::unique_ptr<CFigureObject> outline,
                                                            CEditPane* pane,
                                                            int16_t arcFillMode) const {
  std::unique_ptr<CFigureObject> made =
      CreateFigureObject(document_, static_cast<int>(shared::FigureKind::Fill), 0, 0);
  auto* fill = dynamic_cast<CFillFigure*>(made.get());
  if (!fill) Raise(kErrOutOfMemory);
  // The outline has to be finished by now, with points, border and flags, because its record is
  // handed over here.
  if (!fill->SetOutlineFigure(outline->GetRecord())) Raise(kErrNoTarget);
  HeldObject<CInterior> interior = FillingInterior(document_);
  // A mode of 0 keeps the arc fill mode of the document's interior. Any other value overrides it
  // in the copy.
  if (arcFillMode != 0) interior->m_arcFillMode = arcFillMode;
  if (!fill->ApplyInterior(*interior)) Raise(kErrNoTarget);
  // The plane set on the outline isn't relied on for the fill, which gets its own plane byte here.
  SetInputPlane(made.get(), pane);
  return made;
}

std::unique_ptr<CFigureObject> CMacroCommandSet::MakeSpecialFigure(int kind, int16_t fill,
                                                                   CEditPane* pane,
                                                                   const SpecialFigureBuild& build,
                                                                   int32_t refused) const {
  // The build callback supplies the geometry, and this method adds what special figures share. The
  // steps are ordered: geometry first, then line and fill attributes, then the stored parameters
  // and the refresh, so that those see the finished figure.
  std::unique_ptr<CSpecialFigure> figure =
      CSpecialFigureFactory(document_).CreateSpecialFigure(kind);
  if (!figure) Raise(kErrOutOfMemory);
  figure->ResetRecord();
  // The caller chooses the error code for a refused shape, so each command can report it in its
  // own way.
  if (!build(*figure)) Raise(refused);
  uint8_t* record = figure->GetRecord();
  shared::PutU16LE(record + figures::kKindWordAt,
                   shared::ReadU16LE(record + figures::kKindWordAt) & ~figures::kContainerKindBits);
  figure->ApplyLineAttributes(*document_->GetBorder(1));
  // Fill attributes are applied only on request. With 0 the figure keeps what ResetRecord and the
  // build gave it.
  if (fill == 1) {
    if (!figure->ApplyFillAttributes(*FillingInterior(document_))) Raise(kErrNoTarget);
  }
  // A figure that became a plain record of its own has no subtype byte.
  if (figures::RecordKindOf(record) == shared::FigureKind::Composite) {
    record[figures::kCompositeSubtypeAt] = figures::kSpecialFigure;
  }
  figure->StoreParameters();
  FdmRefreshFigure(document_->GetStore(), record, 0);
  SetInputPlane(figure.get(), pane);
  return figure;
}

std::unique_ptr<CFigureObject> CMacroCommandSet::BuildCorneredRectangle(
    FDMPOINT first, FDMPOINT second, int16_t corner, int32_t cornerLength, int16_t fill,
    CEditPane* pane) const {
  // Expects a chamfered or rounded corner: anything that isn't chamfered is built as rounded.
  // CreateRectangle handles square corners itself.
  const int kind = corner == kCornerChamfered ? kChamferedRectangleKind : kRoundedRectangleKind;
  // A rectangle the figure refuses is a failed operation.
  return MakeSpecialFigure(
      kind, fill, pane,
      [&](CSpecialFigure& figure) {
        return figure.BuildFromValues(first, second, 0, {}, {cornerLength, 0, 0, 0});
      },
      kErrNoTarget);
}

// 461: a line from argument 0 (the last point when omitted) to argument 1.
void CMacroCommandSet::CreateLine() {
  if (args_->IsMissing(1)) Raise(kErrMissingArgument);
  // Both points are read before the last point moves, so a relative end point is measured from the
  // previous last point, not from the start argument.
  const FDMPOINT start = ReadOptionalPoint(0);
  FDMPOINT end{};
  if (!ReadPointArgument(1, &end)) Raise(kErrBadArgument);
  CEditPane* pane = RequireTargetPane();
  std::unique_ptr<CFigureObject> figure = WithArrowHeads(BuildLine(start, end, pane));
  // Set once the arguments and the pane have been accepted, so a refused argument leaves the last
  // point alone. It moves before the store and keeps the new value even if StoreNewFigure answers
  // an error code.
  document_->SetLastPoint(end);
  if (const int32_t code = StoreNewFigure(figure.get(), pane)) Raise(code);
}

// 38: a rectangle between argument 0 (the last point when omitted) and
// argument 1; argument 2 fill, 3 corner kind, 4 corner length in user units.
void CMacroCommandSet::CreateRectangle() {
  if (args_->IsMissing(1)) Raise(kErrMissingArgument);
  const FDMPOINT first = ReadOptionalPoint(0);
  FDMPOINT second{};
  if (!ReadPointArgument(1, &second)) Raise(kErrBadArgument);
  // If omitted, this follows the document's interior, so the same call can give a filled or an
  // open rectangle.
  const int16_t fill = ReadFillArgument(2);
  int16_t corner = kCornerSquare;
  if (!args_->IsMissing(3) && !args_->GetShortInRange(3, &corner, kCornerSquare, kCornerRounded)) {
    Raise(kErrBadArgument);
  }
  int32_t cornerLength = 0;
  if (args_->IsMissing(4)) {
    // An omitted length comes from the input setup: the chamfer length for cut corners, the round
    // corner length otherwise. These values aren't converted, while a given length goes from user
    // units to internal ones.
    const CInputSetup* setup = document_->GetInputSetup();
    cornerLength = corner == kCornerChamfered ? setup->m_chamferLength : setup->m_roundCornerLength;
  } else {
    cornerLength = document_->LengthToInternalX(args_->GetDouble(4));
  }
  if (cornerLength < kMinCornerLength || cornerLength > kMaxCornerLength) Raise(kErrBadArgument);
  CEditPane* pane = RequireTargetPane();
  // Rectangles with cut or rounded corners are special figures that bring their own fill, so they
  // are stored here and skip the polyline and WrapInFill below.
  if (corner != kCornerSquare) {
    std::unique_ptr<CFigureObject> special =
        BuildCorneredRectangle(first, second, corner, cornerLength, fill, pane);
    document_->SetLastPoint(second);
    if (const int32_t code = StoreNewFigure(special.get(), pane)) Raise(code);
    return;
  }

  // Room for the fixed part of the record plus five points: four corners and the first one
  // repeated.
  const uint16_t length = static_cast<uint16_t>(kPointsAt + kRectanglePoints * kPointBytes);
  std::unique_ptr<CFigureObject> figure =
      NewFigureOfKind(static_cast<int>(shared::FigureKind::Polyline), length);
  uint8_t* record = figure->GetRecord();
  // Sorting the coordinates gives the same ring whichever diagonal was passed. For (100, 50) and
  // (20, 200) it runs (20, 50), (100, 50), (100, 200), (20, 200) and back to (20, 50).
  const int32_t left = std::min(first.x, second.x);
  const int32_t right = std::max(first.x, second.x);
  const int32_t top = std::min(first.y, second.y);
  const int32_t bottom = std::max(first.y, second.y);
  const FDMPOINT corners[kRectanglePoints] = {
      {left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
  shared::PutU16LE(record + kPointCountAt, kRectanglePoints);
  for (int k = 0; k < kRectanglePoints; ++k)
    PutPoint(record, kPointsAt + k * kPointBytes, corners[k]);
  figure->ApplyBorder(document_->GetBorder(1));
  // The flags are read after ApplyBorder, so whatever it set outside the cleared bits is kept.
  const uint16_t flags = shared::ReadU16LE(record + kFlagsWordAt);
  shared::PutU16LE(record + kFlagsWordAt,
                   static_cast<uint16_t>((flags & ~kRectangleClearedBits) | kClosedOutlineBit));
  SetInputPlane(figure.get(), pane);
  // The outline is complete at this point, which WrapInFill needs. The fill then replaces it as
  // the figure to store.
  if (fill == 1) figure = WrapInFill(std::move(figure), pane);
  // The last point is the second point as given, not a sorted corner, so a following relative
  // point continues from where the caller ended.
  document_->SetLastPoint(second);
  if (const int32_t code = StoreNewFigure(figure.get(), pane)) Raise(code);
}
