/*
 * Edits single points and point sets directly in their byte records. Queries copy coordinates out
 * of the record into a member and hand out that copy, while moves, inserted vertices and property
 * changes write back into the record. A user dot pattern and attached data may lie behind the
 * points, so an insertion has to shift those blocks and correct the length, count and attached
 * offset together. Splitting and exploding leave the source record alone and hand its points on to
 * composite records.
 */
#include "figures/PointFigures.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "geometry/EllipseGeometry.h"
#include "figures/FigureRecord.h"
#include "geometry/FigureSplitter.h"
#include "interaction/items/SelectionItem.h"
#include "objectmodel/attributes/ShapeInfo.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"

using namespace figures;
using shared::FigureKind;

IMPLEMENT_DYNAMIC(CPointFigure, CFigureObject)
IMPLEMENT_DYNAMIC(CPointSetFigure, CFigureObject)

namespace {

// Raised when a point set cannot take another point.
constexpr shared::DocumentErrorCode kPointSetFullError = kPolylineFullError;
constexpr uint32_t kMaxRecordBytes = kSimpleRecordCapacity;
// Kind-word bits a point set hands to its composite (5-7 and 10-15) and to
// its points (all but the kind code).
constexpr uint16_t kExplodedCompositeFlags = 0xFCE0;
constexpr uint16_t kKindFlagBits = static_cast<uint16_t>(~shared::kFigureKindMask);
constexpr uint16_t kDotStyleBits = kStyleLineMask | kStyleUserLine;
constexpr int32_t kNoCompositeSpare = -1;
constexpr int kCompositeClearedFrom = 14;
// The split mode that keeps the point on whichever side it lies.
constexpr int16_t kSplitBothSides = 3;

uint16_t PointRecordLength(const uint8_t* r) { return shared::ReadU16LE(r + kLengthAt); }
uint16_t PointRecordAttachedAt(const uint8_t* r) {
  return shared::ReadU16LE(r + kAttachedOffsetAt);
}

// The attached data of a record of kinds 0-9: from its offset to the end.
uint16_t AttachedBytes(const uint8_t* r) {
  // Offset 0 stands for no attached data, and an offset at or past the length is treated the same
  // way. A record of length 60 with offset 24 has 36 attached bytes.
  const uint16_t at = PointRecordAttachedAt(r);
  const uint16_t length = PointRecordLength(r);
  return (at != 0 && at < length) ? static_cast<uint16_t>(length - at) : uint16_t{0};
}

// The range starts at 0 because an extracted record numbers its points afresh. Ownership of it
// goes into the list with the raw pointer.
bool AppendNewRange(PointRangeList* list, int16_t count) {
  if (!list) return false;
  auto range = std::make_unique<PointRange>(PointRange{0, count});
  list->push_back(range.release());
  return true;
}

}  // namespace

// ---- CPointFigure

CPointFigure::CPointFigure() { InitRecord(static_cast<int>(FigureKind::Point)); }

FDMPOINT CPointFigure::GetPoint() const { return ReadRecordPoint(GetRecord() + kPointXAt); }

void CPointFigure::SetPoint(FDMPOINT point) { PutRecordPoint(GetRecord() + kPointXAt, point); }

bool CPointFigure::GetHandlePoints(FDMPOINT** points, int16_t* count) {
  if (!points || !count) return false;
  handle_ = GetPoint();
  *points = &handle_;
  *count = 1;
  return true;
}

bool CPointFigure::GetEditPoints(FDMPOINT** points, int16_t* count) {
  return GetHandlePoints(points, count);
}

bool CPointFigure::MovePointRanges(FDMPOINT delta, const PointRangeList*) {
  const FDMPOINT p = GetPoint();
  SetPoint(FDMPOINT{p.x + delta.x, p.y + delta.y});
  return true;
}

// Fills in only the coordinates; everything else in out stays as the caller prepared it. The range
// asked for is not consulted, since a point has just one.
bool CPointFigure::ExtractPointRange(const PointRange&, uint8_t* out, PointRangeList* list) {
  if (!out || !AppendNewRange(list, 1)) return false;
  PutRecordPoint(out + kPointXAt, GetPoint());
  return true;
}

bool CPointFigure::InsertVertex(FDMPOINT, CSelectionItem* item) {
  std::array<uint8_t, kMaxRecordBytes> grown{};
  // The set is built in a scratch buffer and copied over only after the item has agreed, so a
  // refusal leaves the point as it was.
  PointToPointSet(GetRecord(), grown.data());
  if (!item || !item->TakeInsertedVertex(1)) return false;
  std::memcpy(GetRecord(), grown.data(), PointRecordLength(grown.data()));
  return true;
}

bool CPointFigure::GetNearestEndPoint(FDMPOINT* out, FDMPOINT) {
  if (!out) return false;
  *out = GetPoint();
  return true;
}

bool CPointFigure::SplitInto(CCompositeFigure* inside, CCompositeFigure* outside,
                             const FDMRECT* area, int16_t mode) {
  if (!area) return false;
  const FDMPOINT p = GetPoint();
  const bool within =
      area->left <= p.x && p.x <= area->right && area->top <= p.y && p.y <= area->bottom;
  CCompositeFigure* target = nullptr;
  // Keeping the outside drops a point within the area, and a mode other than the two named here
  // drops a point outside it. Dropping counts as success; false is left for a missing target or a
  // child that cannot be appended.
  if (mode == kSplitKeepOutside) {
    if (within) return true;
    target = outside;
  } else if (mode == kSplitBothSides) {
    target = within ? inside : outside;
  } else {
    if (!within) return true;
    target = inside;
  }
  if (!target) return false;
  return AppendCompositeChild(Store(), target->GetRecord(), GetRecord());
}

int CPointFigure::FillInfo(CShapeInfo* info, int16_t part) {
  if (!CFigureObject::FillInfo(info, part)) return 0;
  if (part == kInfoAll || part == kInfoGeometry) {
    const FDMPOINT p = GetPoint();
    info->m_pointX = Document()->ToUserXReal(p.x);
    info->m_pointY = Document()->ToUserYReal(p.y);
  }
  return 1;
}

bool CPointFigure::ApplyInfo(const CShapeInfo& snapshot) {
  if (!CFigureObject::ApplyInfo(snapshot)) return false;
  const CShapeInfo& current = *Document()->GetShapeInfo();
  SetPoint(
      FDMPOINT{Document()->FromUserX(current.m_pointX), Document()->FromUserY(current.m_pointY)});
  return true;
}

// ---- CPointSetFigure

CPointSetFigure::CPointSetFigure() { InitRecord(static_cast<int>(FigureKind::PointSet)); }

int CPointSetFigure::GetPointCount() const {
  // A count beyond what the record's storage holds is read as far as it
  // holds points.
  constexpr int kStorablePoints = (kMaxRecordBytes - kListPointsAt) / kRecordPointBytes;
  return std::min<int>(shared::ReadU16LE(GetRecord() + kCountAt), kStorablePoints);
}

FDMPOINT CPointSetFigure::GetPointAt(int index) const {
  return ReadRecordPoint(GetRecord() + kListPointsAt + kRecordPointBytes * index);
}

bool CPointSetFigure::GetHandlePoints(FDMPOINT** points, int16_t* count) {
  if (!points || !count) return false;
  const int n = GetPointCount();
  // Resizing may move the buffer, which is why a pointer from an earlier query is no longer
  // usable. An empty set still answers true, with a count of 0.
  handles_.resize(n);
  for (int i = 0; i < n; ++i) handles_[i] = GetPointAt(i);
  *points = handles_.data();
  *count = static_cast<int16_t>(n);
  return true;
}

bool CPointSetFigure::GetEditPoints(FDMPOINT** points, int16_t* count) {
  return GetHandlePoints(points, count);
}

void CPointSetFigure::MovePoint(FDMPOINT delta, int16_t index) {
  if (index < 0 || index >= GetPointCount()) return;
  const FDMPOINT p = GetPointAt(index);
  PutRecordPoint(GetRecord() + kListPointsAt + kRecordPointBytes * index,
                 FDMPOINT{p.x + delta.x, p.y + delta.y});
}

bool CPointSetFigure::ExtractPointRange(const PointRange& range, uint8_t* out,
                                        PointRangeList* list) {
  // From a set of six points, first 2 and count 3 copies points 2, 3 and 4 into places 0 to 2 and
  // reports a range of first 0, count 3. Count 5 would end at 7 and is refused.
  if (!out || range.first < 0 || range.count < 0 || range.first + range.count > GetPointCount()) {
    return false;
  }
  if (!AppendNewRange(list, range.count)) return false;
  // memmove allows out to be the figure's own record, where source and destination may overlap.
  std::memmove(out + kListPointsAt, GetRecord() + kListPointsAt + kRecordPointBytes * range.first,
               static_cast<size_t>(kRecordPointBytes) * range.count);
  shared::PutU16LE(out + kCountAt, static_cast<uint16_t>(range.count));
  return true;
}

bool CPointSetFigure::InsertVertex(FDMPOINT, CSelectionItem* item) {
  uint8_t* r = GetRecord();
  const int n = shared::ReadU16LE(r + kCountAt);
  const uint16_t length = PointRecordLength(r);
  // Room is tested before the item is asked, so a full set raises its error with both item and
  // record unchanged. The grown record has to stay below the capacity; reaching it exactly is
  // already too much.
  if (n >= kMaxPoints || uint32_t{length} + kRecordPointBytes >= kMaxRecordBytes) {
    ThrowDocumentError(kPointSetFullError);
  }
  if (!item) return false;
  const int k = item->GetCurrentVertex();
  if (k <= 0 || k > n || !item->TakeInsertedVertex(k)) return false;
  const int from = kListPointsAt + kRecordPointBytes * k;
  if (from > length) return false;
  // Everything from vertex k to the end moves up one place, the blocks behind the points included,
  // and only then is the free place filled from its predecessor. With four points and k = 2 the
  // order becomes 0, 1, 1, 2, 3; with k = 4 the last point is doubled.
  std::memmove(r + from + kRecordPointBytes, r + from, length - from);
  std::memmove(r + from, r + from - kRecordPointBytes, kRecordPointBytes);
  shared::PutU16LE(r + kLengthAt, static_cast<uint16_t>(length + kRecordPointBytes));
  shared::PutU16LE(r + kCountAt, static_cast<uint16_t>(n + 1));
  const uint16_t attachedAt = PointRecordAttachedAt(r);
  // An offset of 0 means no attached data and must stay 0; a real offset follows its block, which
  // has just moved up by one point.
  if (attachedAt != 0) {
    shared::PutU16LE(r + kAttachedOffsetAt, static_cast<uint16_t>(attachedAt + kRecordPointBytes));
  }
  return true;
}

bool CPointSetFigure::GetNearestEndPoint(FDMPOINT* out, FDMPOINT near) {
  FDMPOINT* points = nullptr;
  int16_t count = 0;
  if (!out || !GetHandlePoints(&points, &count) || count == 0) return false;
  NearestPoint(near, points, count, out);
  return true;
}

int CPointSetFigure::FillInfo(CShapeInfo* info, int16_t part) {
  if (!CFigureObject::FillInfo(info, part)) return 0;
  if (part == kInfoAll || part == kInfoGeometry) {
    // The information has a fixed number of vertex places, so a longer set is cut, and the count
    // written is that of the vertices filled in.
    const int n = std::min(GetPointCount(), CShapeInfo::kMaxVertices);
    info->m_vertexCount = n;
    for (int i = 0; i < n; ++i) {
      const FDMPOINT p = GetPointAt(i);
      info->m_vertices[i].x = Document()->ToUserXReal(p.x);
      info->m_vertices[i].y = Document()->ToUserYReal(p.y);
    }
  }
  return 1;
}

bool CPointSetFigure::ApplyInfo(const CShapeInfo& snapshot) {
  if (!CFigureObject::ApplyInfo(snapshot)) return false;
  const CShapeInfo& current = *Document()->GetShapeInfo();
  if (HasGeometryChanged(snapshot, current)) return ApplyGeometry(snapshot, current);
  const int n = std::min({snapshot.m_vertexCount, GetPointCount(), CShapeInfo::kMaxVertices});
  for (int i = 0; i < n; ++i) {
    FDMPOINT p = GetPointAt(i);
    // Only a changed coordinate is converted back. The others keep their stored integers, so
    // rounding through the user unit cannot shift vertices that were not edited.
    if (current.m_vertices[i].x != snapshot.m_vertices[i].x) {
      p.x = Document()->FromUserX(current.m_vertices[i].x);
    }
    if (current.m_vertices[i].y != snapshot.m_vertices[i].y) {
      p.y = Document()->FromUserY(current.m_vertices[i].y);
    }
    PutRecordPoint(GetRecord() + kListPointsAt + kRecordPointBytes * i, p);
  }
  return true;
}

bool CPointSetFigure::SplitInto(CCompositeFigure* inside, CCompositeFigure* outside,
                                const FDMRECT* area, int16_t mode) {
  if (!area) return false;
  FigureSplitter splitter(Store());
  return splitter.SplitPointSet(GetRecord(), *area, mode) &&
         splitter.CommitLists(inside ? inside->GetRecord() : nullptr,
                              outside ? outside->GetRecord() : nullptr);
}

bool CPointSetFigure::ExplodeToComposite(CCompositeFigure* target) {
  if (!target) return false;
  const uint8_t* r = GetRecord();
  uint8_t* composite = target->GetRecord();
  InitCompositeRecord(composite);
  std::memcpy(composite, r, 2);
  // The mask 0xFCE0 lets bits 5 to 7 and 10 to 15 through: a kind word of 0x0525 passes 0x0420 to
  // the composite, while bit 8 and the set's own kind code are left out.
  const uint16_t kindWord = shared::ReadU16LE(r + kKindWordAt);
  shared::PutU16LE(composite + kKindWordAt,
                   static_cast<uint16_t>((kindWord & kExplodedCompositeFlags) |
                                         static_cast<uint16_t>(FigureKind::Composite)));
  composite[kCompositeSubtypeAt] = kPlainGroup;
  shared::PutI32LE(composite + kCompositeSpareAt, kNoCompositeSpare);
  std::fill(composite + kCompositeClearedFrom, composite + kNewCompositeBytes, uint8_t{0});

  const uint16_t attached = AttachedBytes(r);
  const int n = GetPointCount();
  // The set's user pattern block lies behind its points, within its length.
  const bool userPattern = (shared::ReadU16LE(r + kStyleAt) & kStyleUserLine) != 0 &&
                           UserLineStyleOffset(r) + kUserLineStyleBytes <= PointRecordLength(r);
  for (int i = 0; i < n; ++i) {
    CPointFigure point;
    point.SetDocument(Document());
    uint8_t* p = point.GetRecord();
    std::memcpy(p, r, 2);
    shared::PutU16LE(p + kKindWordAt,
                     static_cast<uint16_t>((kindWord & kKindFlagBits) |
                                           static_cast<uint16_t>(FigureKind::Point)));
    shared::PutU16LE(p + kStyleAt, shared::ReadU16LE(r + kStyleAt) & kDotStyleBits);
    std::memcpy(p + kWeightAt, r + kWeightAt, 2);
    std::memcpy(p + kColourAt, r + kColourAt, 4);
    point.SetPoint(GetPointAt(i));
    if (userPattern) {
      std::memcpy(p + CPointFigure::kRecordBytes, r + UserLineStyleOffset(r), kUserLineStyleBytes);
    }
    // The size is measured once style and pattern are in place, since a user pattern makes the
    // record longer than the bare 24 bytes. Attached data goes right behind it: with a size of 24
    // and 10 attached bytes the offset becomes 24 and the length 34.
    const int size = FdmGetRecordSize(Store(), p, 0);
    const uint16_t own = size > 0 ? static_cast<uint16_t>(size) : CPointFigure::kRecordBytes;
    shared::PutU16LE(p + kLengthAt, own);
    if (attached != 0) {
      std::memcpy(p + own, r + PointRecordAttachedAt(r), attached);
      shared::PutU16LE(p + kAttachedOffsetAt, own);
      shared::PutU16LE(p + kLengthAt, static_cast<uint16_t>(own + attached));
    }
    // A refusal ends the loop at once; children appended before it are not taken back.
    if (!AppendCompositeChild(Store(), composite, p, ChildPlacement{.forced = true})) {
      return false;
    }
  }
  return true;
}
