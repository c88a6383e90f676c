/*
 * Serves edit points, handles and ends from the count and anchor list of the figure's own record,
 * so there is no second copy of the geometry to keep in step. Joining and closing go through
 * virtual hooks of the derived kind, which build their result in a separate buffer; the own record
 * is overwritten after success. For exploding, StartExplodedComposite must come before
 * AppendExplodedPart, because it resets the target.
 */
#include "figures/AnchorListFigure.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "figures/CompositeFigure.h"
#include "figures/FigureDocument.h"
#include "figures/FigureRecord.h"
#include "shared/ByteOrder.h"

namespace {

constexpr uint16_t kKindFlagsToComposite = 0xFCE0;  // bits 5-7 and 10-15
constexpr int kForcedPart = 1;
constexpr int kShownPart = 0;
constexpr int kRefreshBounds = 1;

}  // namespace

int CAnchorListFigure::AnchorCount() const {
  return shared::ReadU16LE(GetRecord() + figures::kCountAt);
}

FDMPOINT CAnchorListFigure::AnchorAt(int index) const {
  return figures::ReadRecordPoint(GetRecord() + figures::kListPointsAt +
                                  figures::kRecordPointBytes * index);
}

bool CAnchorListFigure::GetEditPoints(FDMPOINT** points, int16_t* count) {
  if (!points || !count) return false;
  const int n = AnchorCount();
  editPoints_.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) editPoints_[static_cast<size_t>(i)] = AnchorAt(i);
  *points = editPoints_.data();
  *count = static_cast<int16_t>(n);
  return true;
}

bool CAnchorListFigure::GetHandlePoints(FDMPOINT** points, int16_t* count) {
  if (!points || !count) return false;
  const int n = AnchorCount();
  // An empty list goes this way too, since AnchorAt(n - 1) below would read before the list. 21
  // anchors still give a handle each, 22 give the two ends.
  if (n == 0 || (n <= kMaxAllHandlePoints && !HandlesAtEndsOnly())) {
    return GetEditPoints(points, count);
  }
  endCache_[0] = AnchorAt(0);
  endCache_[1] = AnchorAt(n - 1);
  *points = endCache_;
  *count = 2;
  return true;
}

int CAnchorListFigure::GetEndPoints(FDMPOINT* first, FDMPOINT* last) {
  const int n = AnchorCount();
  if (n == 0 || !first) return 0;
  *first = AnchorAt(0);
  if (IsClosed()) return 1;
  // The answer stays 2 when last is null, so a caller may ask for the first anchor alone.
  if (last) *last = AnchorAt(n - 1);
  return 2;
}

std::unique_ptr<uint8_t[]> CAnchorListFigure::Join(const uint8_t* other) {
  auto record = std::make_unique<uint8_t[]>(kSimpleRecordCapacity);
  if (!JoinInto(other, record.get())) return nullptr;
  return record;
}

bool CAnchorListFigure::CloseIfEndsMeet(int32_t tolerance) {
  // The hook may fail after it has begun to change its output, so it works on a copy and the
  // figure keeps its record.
  uint8_t copy[kSimpleRecordCapacity];
  if (!CloseIfEndsMeetInto(tolerance, copy)) return false;
  std::memcpy(GetRecord(), copy, RecordCopyBytes(copy));
  return true;
}

HFDM CAnchorListFigure::StoreOrNull() const {
  return Document() ? Document()->FigureStore() : nullptr;
}

size_t CAnchorListFigure::RecordCopyBytes(const uint8_t* record) {
  return std::max<size_t>(shared::ReadU16LE(record + figures::kLengthAt),
                          figures::UserLineStyleOffset(record));
}

bool CAnchorListFigure::AppendExplodedPart(CCompositeFigure* target, const uint8_t* part) {
  return target->AddChild(part, kForcedPart, kShownPart, kRefreshBounds);
}

double CAnchorListFigure::SegmentDirection(FDMPOINT from, FDMPOINT to) {
  const double dx = double(to.x) - from.x, dy = double(to.y) - from.y;
  const double length = std::hypot(dx, dy);
  if (length == 0) return -1;
  // acos covers 0 to pi; a segment with negative dy is mirrored into the other half. From (0, 0)
  // to (0, -5) acos gives pi / 2 and the answer is 3 pi / 2.
  const double angle = std::acos(dx / length);
  return dy < 0 ? 2 * std::numbers::pi - angle : angle;
}

void CAnchorListFigure::StartExplodedComposite(const uint8_t* record, CCompositeFigure* target) {
  target->ResetRecord();
  uint8_t* composite = target->GetRecord();
  shared::PutU16LE(composite, shared::ReadU16LE(record));
  const uint16_t kindWord = shared::ReadU16LE(record + figures::kKindWordAt);
  shared::PutU16LE(composite + figures::kKindWordAt,
                   static_cast<uint16_t>((kindWord & kKindFlagsToComposite) |
                                         static_cast<uint16_t>(shared::FigureKind::Composite)));
}
