/*
 * Moves the parts of figures that lie inside a rectangle by a displacement and leaves the parts
 * outside where they are. Execute takes the figures one by one: LoadFigure reads a working record,
 * TransformRecord picks the method for its kind, and WriteResult stores a changed result in place
 * or as a new figure. Fills and composites send their outlines and children back through
 * TransformRecord, so one failing part fails the whole figure. The numbers of the handled figures
 * gather in results_, which each run clears first.
 */
#include "edit/ClipTransformer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "edit/ClipDocument.h"
#include "figures/CompositeCut.h"
#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureDocument.h"
#include "figures/FigureRecord.h"
#include "figures/FillFigure.h"
#include "edit/engines/FlattenCompositeChildren.h"
#include "figures/LineFigure.h"
#include "interaction/Selection.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

using namespace figures;
using shared::FigureKind;
using shared::PutI32LE;
using shared::PutU16LE;
using shared::ReadI32LE;
using shared::ReadU16LE;

namespace {

constexpr uint16_t kCompositeKindWord = 0x600B;
constexpr int32_t kWrappedSpare = -1;
// The table of a composite with one child is a single two-byte entry, so the child starts right
// behind it.
constexpr uint16_t kWrappedChildAt = kCompositeTableAt + 2;
constexpr uint8_t kChildPlane = 255;
constexpr uint16_t kLineKindBitsKept = 0xFFE0;
constexpr uint16_t kLineEndTypeBits = 0x0F00;
constexpr int kPointBytes = kRecordPointBytes;

FDMPOINT Moved(FDMPOINT p, FDMPOINT d) { return {p.x + d.x, p.y + d.y}; }

bool IsFrameKind(FigureKind kind) {
  return kind == FigureKind::TextFrame || kind == FigureKind::LargeImageFrame ||
         kind == FigureKind::LargeTextFrame;
}

// The largest result a kind may have: a simple record's up to the fills,
// else the record buffer's.
size_t ResultLimit(const std::vector<uint8_t>& result) {
  // The comparison relies on the numeric order of FigureKind: values up to Fill get the smaller
  // limit.
  return static_cast<int>(RecordKindOf(result.data())) <= static_cast<int>(FigureKind::Fill)
             ? shared::kMaxSimpleFigureBytes
             : ClipTransformer::kRecordBufferBytes;
}

int ChildCount(const uint8_t* composite) { return ReadU16LE(composite + kCompositeCountAt); }

}  // namespace

// Points on an edge count as outside: with left 0 and right 100, x = 100 stays and x = 99 can
// move.
bool ClipTransformer::StrictlyInside(FDMPOINT p, const FDMRECT& area) {
  return area.left < p.x && p.x < area.right && area.top < p.y && p.y < area.bottom;
}

ClipTransformer::ClipTransformer(IClipDocument* document)
    : document_(document),
      splitter_(document && document->FigureDocument() ? document->FigureDocument()->FigureStore()
                                                       : nullptr) {}

HFDM ClipTransformer::Store() const {
  return document_ && document_->FigureDocument() ? document_->FigureDocument()->FigureStore()
                                                  : nullptr;
}

// The length is worked out from the record itself. When it comes out as 0 the copy fails and out
// keeps its old content.
bool ClipTransformer::CopyRecord(const uint8_t* record, std::vector<uint8_t>* out) const {
  const uint32_t size = RecordByteSize(Store(), record);
  if (size == 0) return false;
  out->assign(record, record + size);
  return true;
}

bool ClipTransformer::Meets(const uint8_t* record, const FDMRECT& area, int form) const {
  return FdmHitRect(Store(), record, &area, form) != 0;
}

// Two versions come back. stored is the figure exactly as read, which WriteResult needs to put it
// back; record is the one to transform, and for a special figure with parameters it is the
// composite left after those parameters are dropped.
bool ClipTransformer::LoadFigure(int page, int index, std::vector<uint8_t>* stored,
                                 std::vector<uint8_t>* record) const {
  stored->assign(kRecordBufferBytes, 0);
  if (!document_->ReadFigure(page, index, stored->data(), static_cast<int>(stored->size()),
                             FDM_PART_WHOLE)) {
    return false;
  }
  *record = *stored;
  if (!IsSpecialFigureWithParameters(record->data())) return true;
  const auto plain = std::make_unique<CCompositeFigure>();
  plain->SetDocument(document_->FigureDocument());
  if (!plain->SetRecord(record->data()) || !plain->DropSpecialFigureParameters(0, 0)) {
    return false;
  }
  return CopyRecord(plain->GetRecord(), record);
}

bool ClipTransformer::WriteResult(int page, int index, bool makeCopies,
                                  std::vector<uint8_t>* result, std::vector<uint8_t>* stored,
                                  uint16_t* nextNew) {
  if (makeCopies) {
    if (!document_->AppendFigure(page, result->data())) return false;
    if (results_.size() < kMaxResults) results_.push_back((*nextNew)++);
  } else {
    // Deleting and inserting at the same index keeps the figure's number, so the numbers still
    // waiting in Execute's list stay valid.
    if (!document_->DeleteFigure(page, index)) return false;
    if (!document_->InsertFigure(page, index, result->data())) {
      // The figure goes back as it was stored rather than being lost.
      document_->InsertFigure(page, index, stored->data());
      return false;
    }
    if (results_.size() < kMaxResults) results_.push_back(static_cast<uint16_t>(index));
  }
  document_->SetModified();
  return true;
}

std::vector<int> ClipTransformer::SelectedFigures(const CSelection& selection) {
  std::vector<int> figures;
  for (const auto& item : selection.Items()) figures.push_back(item->GetNumber());
  return figures;
}

int ClipTransformer::Execute(const CSelection* selection, bool makeCopies, const FDMRECT& area,
                             int32_t dx, int32_t dy) {
  // The old results are cleared here too, so that a caller does not read the numbers of an earlier
  // run after this failure.
  if (!selection) {
    results_.clear();
    return 0;
  }
  return Execute(selection->GetPage(), SelectedFigures(*selection), makeCopies, area, dx, dy);
}

// A figure that cannot be loaded or transformed is skipped and the run goes on, while a failed
// write ends it with 0; figures written before that stay changed.
int ClipTransformer::Execute(int page, const std::vector<int>& figures, bool makeCopies,
                             const FDMRECT& area, int32_t dx, int32_t dy) {
  results_.clear();
  if (!document_ || figures.empty()) return 0;
  // Appended figures are numbered from the present count: on a page of 5 figures the first copy is
  // 5 and the next 6.
  uint16_t nextNew = makeCopies ? document_->GetFigureCount(page) : 0;
  // The figure as stored and the record transformed are read into buffers
  // taken once for the whole execution.
  std::vector<uint8_t> stored;
  std::vector<uint8_t> record;
  std::vector<uint8_t> result;
  try {
    stored.assign(kRecordBufferBytes, 0);
    record.reserve(kRecordBufferBytes);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  for (int index : figures) {
    bool transformed = false;
    try {
      transformed = LoadFigure(page, index, &stored, &record) &&
                    TransformRecord(record.data(), &result, area, dx, dy);
    } catch (const std::bad_alloc&) {
      // Memory ran short in this figure's working buffers: it stays as it
      // was and the next figure is handled.
    }
    if (!transformed) continue;
    // Measured after the transformation, which may change the record in
    // place (a free curve taken as a polyline).
    const uint32_t size = RecordByteSize(Store(), record.data());
    // A result equal to the working record is not written, so the store keeps the figure as it
    // was, including special parameters or a free curve form that only the working record has
    // lost. With copies, no copy is made and the old number is listed; CClipTransformCommand
    // filters such numbers out.
    if (result.size() == size && std::equal(result.begin(), result.end(), record.begin())) {
      if (results_.size() < kMaxResults) results_.push_back(static_cast<uint16_t>(index));
      continue;
    }
    if (!WriteResult(page, index, makeCopies, &result, &stored, &nextNew)) return 0;
  }
  return 1;
}

// The record may be changed in place, so callers pass a working copy and not the stored figure.
// Success also requires the result to fit the size limit of its own kind, which may differ from
// the kind that came in.
bool ClipTransformer::TransformRecord(uint8_t* record, std::vector<uint8_t>* out,
                                      const FDMRECT& area, int32_t dx, int32_t dy) {
  if (!record || !out) return false;
  const FDMPOINT d{dx, dy};
  const FigureKind kind = RecordKindOf(record);
  bool done = false;
  switch (kind) {
    case FigureKind::Point:
    case FigureKind::PointSet:
      done = TransformPoints(record, out, area, d);
      break;
    case FigureKind::Line:
      done = TransformLine(record, out, area, d);
      break;
    case FigureKind::Circle:
      done = TransformEllipse(record, out, area, d);
      break;
    case FigureKind::Polyline:
      done = TransformPolyline(record, out, area, d);
      break;
    case FigureKind::FreeCurve:
      // The test comes before the conversion, so a curve that does not meet the rectangle keeps
      // its kind.
      if (!Meets(record, area, FDM_HIT_MEETS)) return CopyRecord(record, out);
      if (!FreeCurveToPolyline(record)) return false;
      done = TransformPolyline(record, out, area, d);
      break;
    case FigureKind::Bezier:
      done = TransformBezier(record, out, area, d);
      break;
    case FigureKind::Fill:
      done = TransformFill(record, out, area, d);
      break;
    case FigureKind::Composite:
      done = TransformComposite(record, out, area, d);
      break;
    default:
      if (!IsFrameKind(kind)) return false;
      if (!CopyRecord(record, out)) return false;
      // A frame is not cut: it moves as a whole when the inside test holds and is otherwise copied
      // unchanged, which also counts as success.
      done = !Meets(record, area, FDM_HIT_INSIDE) || FdmMoveFigure(Store(), out->data(), dx, dy);
      break;
  }
  return done && out->size() <= ResultLimit(*out);
}

bool ClipTransformer::TransformPoints(const uint8_t* record, std::vector<uint8_t>* out,
                                      const FDMRECT& area, FDMPOINT d) const {
  if (!CopyRecord(record, out)) return false;
  if (!Meets(record, area, FDM_HIT_MEETS)) return true;
  const bool single = RecordKindOf(record) == FigureKind::Point;
  const int count = single ? 1 : ReadU16LE(record + kCountAt);
  // A single point and a point list keep their coordinates at different offsets; from there on
  // both are handled as a list, the single point with a count of 1.
  uint8_t* points = out->data() + (single ? kPointXAt : kListPointsAt);
  for (int i = 0; i < count; ++i) {
    uint8_t* at = points + kPointBytes * i;
    const FDMPOINT p = ReadRecordPoint(at);
    // With a rectangle from 0 to 100 both ways and a displacement of (50, 0), (40, 20) becomes
    // (90, 20) while (100, 20) stays.
    if (StrictlyInside(p, area)) PutRecordPoint(at, Moved(p, d));
  }
  return true;
}

// A line that meets the rectangle goes on as a polyline, so the polyline code does the cutting.
// Otherwise the record is copied and stays a line.
bool ClipTransformer::TransformLine(const uint8_t* record, std::vector<uint8_t>* out,
                                    const FDMRECT& area, FDMPOINT d) {
  if (!Meets(record, area, FDM_HIT_OUTLINE)) return CopyRecord(record, out);
  CLineFigure line;
  line.SetDocument(document_->FigureDocument());
  std::vector<uint8_t> polyline(kRecordBufferBytes, 0);
  if (!line.SetRecord(record) || !line.ToPolylineInto(polyline.data(), nullptr)) return false;
  return TransformPolyline(polyline.data(), out, area, d);
}

bool ClipTransformer::WrapInComposite(std::vector<uint8_t>* record) const {
  const uint32_t size = record->empty() ? 0 : RecordByteSize(Store(), record->data());
  // The child's room is rounded up to an even length: 35 bytes take 36, and the spare byte stays
  // zero.
  const uint32_t room = size + (size & 1);
  if (size == 0 || kWrappedChildAt + room > shared::kMaxCompositeBytes) return false;
  std::vector<uint8_t> wrapped(kWrappedChildAt + room, 0);
  uint8_t* child = wrapped.data() + kWrappedChildAt;
  std::memcpy(child, record->data(), size);
  const uint16_t childKind = ReadU16LE(child + kKindWordAt);
  // The composite takes over the child's plane and the child gets the child mark instead. The
  // container bits of the kind word move outward in the same way, so they must be read into
  // childKind before the child's word is cleared.
  wrapped[kPlaneAt] = child[kPlaneAt];
  child[kPlaneAt] = kChildPlane;
  PutU16LE(child + kKindWordAt, static_cast<uint16_t>(childKind & ~kContainerKindBits));
  PutU16LE(wrapped.data() + kKindWordAt,
           static_cast<uint16_t>(kCompositeKindWord | (childKind & kContainerKindBits)));
  PutU16LE(wrapped.data() + kLengthAt, static_cast<uint16_t>(wrapped.size()));
  PutU16LE(wrapped.data() + kCompositeCountAt, 1);
  PutI32LE(wrapped.data() + kCompositeSpareAt, kWrappedSpare);
  PutU16LE(wrapped.data() + kCompositeTableAt, kWrappedChildAt);
  // The bounds are worked out from the child, so this comes after the count, table and child are
  // in place. The caller's record is replaced only once this has succeeded.
  if (!RefreshCompositeBounds(Store(), wrapped.data())) return false;
  *record = std::move(wrapped);
  return true;
}

// An ellipse outside the rectangle is copied, and one wholly inside is moved as it is. Only one
// that crosses the border is cut, and its result is a composite of the moved inside pieces, the
// unmoved outside pieces and the connectors.
bool ClipTransformer::TransformEllipse(const uint8_t* record, std::vector<uint8_t>* out,
                                       const FDMRECT& area, FDMPOINT d) {
  if (!Meets(record, area, FDM_HIT_MEETS)) return CopyRecord(record, out);
  if (Meets(record, area, FDM_HIT_INSIDE)) {
    return CopyRecord(record, out) && FdmMoveFigure(Store(), out->data(), d.x, d.y);
  }
  FigureSplitter::ArcCrossings crossings;
  if (!splitter_.ComputeArcPieces(record, &crossings, area)) return false;
  // Without a crossing on it the arc lies outside, its box not inside.
  if (crossings.count <= 2) return CopyRecord(record, out);
  std::vector<uint8_t> wrapped;
  // CutComposite works on composites, so the single ellipse is first wrapped as the only child of
  // one.
  if (!CopyRecord(record, &wrapped) || !WrapInComposite(&wrapped)) return false;
  IFigureDocument* figures = document_->FigureDocument();
  const auto source = std::make_unique<CCompositeFigure>();
  const auto inside = std::make_unique<CCompositeFigure>();
  const auto outside = std::make_unique<CCompositeFigure>();
  for (CCompositeFigure* composite : {source.get(), inside.get(), outside.get()}) {
    composite->SetDocument(figures);
  }
  if (!source->SetRecord(wrapped.data())) return false;
  const int16_t cut = CutComposite(figures, source.get(), inside.get(), outside.get(), area,
                                   FigureSplitter::kBothSides);
  if (cut == kCompositeCutFailed) return false;
  // Crossings that leave no arc inside (a rectangle without width or
  // height) move nothing and need no connector.
  if (cut == kCompositeWhollyOutside) return CopyRecord(record, out);
  // The move has to come before the outside pieces are appended to the same composite, or they
  // would move as well.
  if (!FdmMoveFigure(Store(), inside->GetRecord(), d.x, d.y)) return false;
  const HFDM store = Store();
  const ChildPlacement forced{.forced = true};
  for (int i = 0; i < ChildCount(outside->GetRecord()); ++i) {
    if (!AppendCompositeChild(store, inside->GetRecord(), CompositeChildAt(outside->GetRecord(), i),
                              forced)) {
      return false;
    }
  }
  // One connector per crossing, a line with the ellipse's attributes.
  for (int i = 1; i + 1 < crossings.count; ++i) {
    // The loop leaves out the first and last entries of crossings: with a count of 4, points 1 and
    // 2 get a line. For a crossing at (100, 40) and a displacement of (50, 0) it runs from (100,
    // 40) to (150, 40).
    std::vector<uint8_t> line(kLineSecondAt + kPointBytes);
    std::memcpy(line.data(), record, kAttributeHeadBytes);
    const uint16_t kindWord = ReadU16LE(record + kKindWordAt);
    // The mask keeps the upper eleven bits of the ellipse's kind word, and the low five are
    // replaced by the line kind.
    PutU16LE(line.data() + kKindWordAt,
             static_cast<uint16_t>((kindWord & kLineKindBitsKept) |
                                   static_cast<uint16_t>(FigureKind::Line)));
    const uint16_t style = ReadU16LE(record + kStyleAt);
    PutU16LE(line.data() + kStyleAt,
             static_cast<uint16_t>((style & ~kLineEndTypeBits) | kConnectorLineEnds));
    PutRecordPoint(line.data() + kLineFirstAt, crossings.points[i]);
    PutRecordPoint(line.data() + kLineSecondAt, Moved(crossings.points[i], d));
    // The ellipse's trailing blocks are added before the line becomes a child, because the child
    // is taken from the finished record.
    if (!FigureSplitter::AppendTrailingBlocks(store, record, &line) ||
        !AppendCompositeChild(store, inside->GetRecord(), line.data(), forced)) {
      return false;
    }
  }
  return CopyRecord(inside->GetRecord(), out);
}

// Each outline is transformed as a figure of its own, and the fill is then rebuilt from the
// results. One outline may turn into several, so the new count can differ from the old.
bool ClipTransformer::TransformFill(const uint8_t* record, std::vector<uint8_t>* out,
                                    const FDMRECT& area, FDMPOINT d) {
  if (!Meets(record, area, FDM_HIT_MEETS)) return CopyRecord(record, out);
  const int count = ReadU16LE(record + kFillOutlineCountAt);
  std::vector<std::vector<uint8_t>> outlines;
  std::vector<uint8_t> normalized;
  std::vector<uint8_t> moved;
  for (int i = 0; i < count; ++i) {
    const uint8_t* outline = record + ReadU16LE(record + kFillTableAt + 2 * i);
    if (!NormalizeOutline(outline, &normalized) ||
        !TransformRecord(normalized.data(), &moved, area, d.x, d.y)) {
      return false;
    }
    // A result that is still a single figure serves as an outline directly. A composite is opened
    // one level deep, and only its circles, polylines, free curves and Beziers are taken; a child
    // of another kind, such as a connector line, does not become an outline.
    if (RecordKindOf(moved.data()) != FigureKind::Composite) {
      outlines.push_back(moved);
      continue;
    }
    for (int c = 0; c < ChildCount(moved.data()); ++c) {
      const uint8_t* child = CompositeChildAt(moved.data(), c);
      const FigureKind kind = RecordKindOf(child);
      if (kind != FigureKind::Circle && kind != FigureKind::Polyline &&
          kind != FigureKind::FreeCurve && kind != FigureKind::Bezier) {
        continue;
      }
      std::vector<uint8_t> copy;
      if (!CopyRecord(child, &copy)) return false;
      outlines.push_back(std::move(copy));
    }
  }
  if (outlines.empty()) return false;
  // The fill keeps its pattern or gradation blocks behind new outlines.
  const auto fill = std::make_unique<CFillFigure>();
  fill->SetDocument(document_->FigureDocument());
  // SetOutline puts in the first new outline and AddOutline the others, so the order of the
  // outlines is kept.
  if (!fill->SetRecord(record) || !fill->SetOutline(outlines.front().data())) return false;
  for (size_t i = 1; i < outlines.size(); ++i) {
    if (!fill->AddOutline(outlines[i].data())) return false;
  }
  return CopyRecord(fill->GetRecord(), out);
}

bool ClipTransformer::TransformComposite(uint8_t* record, std::vector<uint8_t>* out,
                                         const FDMRECT& area, FDMPOINT d) {
  if (!Meets(record, area, FDM_HIT_MEETS)) return CopyRecord(record, out);
  // The measure line's class rebuilds a measure line from its moved points;
  // without it the measure line cannot follow.
  if (IsFrozenMeasureLine(record)) return false;
  IFigureDocument* figures = document_->FigureDocument();
  const HFDM store = Store();
  const auto source = std::make_unique<CCompositeFigure>();
  const auto built = std::make_unique<CCompositeFigure>();
  const auto flat = std::make_unique<CCompositeFigure>();
  for (CCompositeFigure* composite : {source.get(), built.get(), flat.get()}) {
    composite->SetDocument(figures);
  }
  if (!source->SetRecord(record)) return false;
  // The blocks must be saved while source still holds the original record, since the same object
  // later receives the flattened one and gets them back.
  source->SaveAttachedBlocks();
  std::vector<uint8_t> child;
  std::vector<uint8_t> moved;
  // Children are transformed in their order and appended to built. A child may come back as a
  // composite itself, which is why built is flattened afterwards.
  for (int i = 0; i < ChildCount(record); ++i) {
    if (!CopyRecord(CompositeChildAt(record, i), &child) ||
        !TransformRecord(child.data(), &moved, area, d.x, d.y) ||
        !AppendCompositeChild(store, built->GetRecord(), moved.data(),
                              ChildPlacement{.forced = true})) {
      return false;
    }
  }
  FlattenCompositeChildren(built.get(), flat.get(), 0);
  // The flattened record takes over the first 16-bit word of the original.
  PutU16LE(flat->GetRecord(), ReadU16LE(record));
  // The saved blocks go into the flattened record.
  if (!source->SetRecord(flat->GetRecord()) || !source->RestoreAttachedBlocks()) return false;
  return CopyRecord(source->GetRecord(), out);
}

// This is more than a test: a measure line whose layout byte is 0 gets that byte set to
// kMeasureLineTakenOver in the record passed in, and the answer is false. Another value there
// gives true, which makes TransformComposite fail. Records that are not measure lines, have a
// spare value of 0 or more, or lack the parameter block give false and stay unchanged.
bool ClipTransformer::IsFrozenMeasureLine(uint8_t* record) {
  if (!record || RecordKindOf(record) != FigureKind::Composite ||
      record[kCompositeSubtypeAt] != kMeasureLine || ReadI32LE(record + kCompositeSpareAt) >= 0) {
    return false;
  }
  uint8_t* entry = FindAttachedBlock(record, kParametersKey);
  // An entry no longer than its head has no layout byte to read, so the length is checked before
  // the byte is touched.
  if (!entry || ReadU16LE(entry) != kParametersKey ||
      ReadU16LE(entry + 2) <= kAttachedEntryHeadBytes) {
    return false;
  }
  uint8_t& layout = entry[kAttachedEntryHeadBytes];
  if (layout != 0) return true;
  layout = kMeasureLineTakenOver;
  return false;
}
