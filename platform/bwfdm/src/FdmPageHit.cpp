// Hit tests over a page, answered from the bounds the store's index keeps:
// a figure's record is read and its outline tested only when its bounds
// meet the point (widened by the tolerance) or the rectangle.
#include <cstdint>

#include "FdmBounds.h"
#include "FdmPageSet.h"
#include "FdmStoreState.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"

namespace fdm {
namespace {

bool MeetsRect(const FDMRECT& b, const FDMRECT& rc) {
  return b.left <= rc.right && b.right >= rc.left && b.top <= rc.bottom && b.bottom >= rc.top;
}

bool HoldsRect(const FDMRECT& rc, const FDMRECT& b) {
  return b.left >= rc.left && b.right <= rc.right && b.top >= rc.top && b.bottom <= rc.bottom;
}

// The point lies within tolerance of the bounds (in 64 bits: the bounds may
// lie near the ends of the coordinate range).
bool NearBounds(const FDMRECT& b, int x, int y, int tolerance) {
  int64_t t = tolerance;
  return x >= b.left - t && x <= b.right + t && y >= b.top - t && y <= b.bottom + t;
}

// Figures whose outline is tested whatever their bounds: those with none in
// the index, and those whose bounds are the empty rectangle though a point
// may still hit them (the anchor of a curve of one anchor).
bool BoundsSayNothing(const FDMRECT& b) { return !HasBounds(b) || IsEmptyBounds(b); }

// Calls hit(record) for each figure of the read page that `candidate` lets
// through, with the entry block locked once for the whole page, and collects
// the figures it answers true for.
template <typename Candidate, typename Hit>
int HitPage(HFDM store, int32_t* numbers, int capacity, Candidate candidate, Hit hit) {
  if (capacity < 0 || (capacity > 0 && !numbers)) Fail(FDM_ERROR_BAD_ARGUMENT);
  const FdmStore::Selection& read = store->read;
  if (!read.valid) Fail(FDM_ERROR_NO_FIGURE);
  PageReader reader(&read.pageSet);
  const IndexedSlot& slot = reader.Slot(read.page);
  int hits = 0;
  for (size_t i = 0; i < slot.figures.size(); ++i) {
    const FDMRECT& bounds = reader.Bounds(read.page, static_cast<int>(i));
    // A record the store cannot read, or whose own fields disagree with its
    // entry, is hit by nothing.
    if (!HasBounds(bounds) && bounds.top == FDM_ERROR_BAD_RECORD) continue;
    if (!candidate(bounds)) continue;
    uint32_t length = 0;
    const uint8_t* record = reader.Record(read.page, static_cast<int>(i), &length);
    if (!WholeInEntry(record, length) || !hit(record)) continue;
    if (hits < capacity) numbers[hits] = static_cast<int32_t>(i);
    ++hits;
  }
  return hits;
}

}  // namespace
}  // namespace fdm

int FdmHitPagePoint(HFDM store, int x, int y, int tolerance, int32_t* numbers, int capacity) {
  return fdm::Guarded(store, -1, [&] {
    return fdm::HitPage(
        store, numbers, capacity,
        [&](const FDMRECT& b) {
          return fdm::BoundsSayNothing(b) || fdm::NearBounds(b, x, y, tolerance);
        },
        [&](const uint8_t* r) {
          return FdmHitPoint(store, r, x, y, tolerance, nullptr) != FDM_HIT_NONE;
        });
  });
}

// The touching and enclosing forms are answered by the bounds alone; the
// outline form tests the outlines of the figures whose bounds meet the
// rectangle.
int FdmHitPageRect(HFDM store, const FDMRECT* rect, int form, int32_t* numbers, int capacity) {
  return fdm::Guarded(store, -1, [&] {
    if (!rect || (form != FDM_HIT_INSIDE && form != FDM_HIT_MEETS && form != FDM_HIT_OUTLINE)) {
      fdm::Fail(FDM_ERROR_BAD_ARGUMENT);
    }
    const FDMRECT rc = *rect;
    if (form == FDM_HIT_OUTLINE) {
      return fdm::HitPage(
          store, numbers, capacity,
          [&](const FDMRECT& b) { return fdm::BoundsSayNothing(b) || fdm::MeetsRect(b, rc); },
          [&](const uint8_t* r) { return FdmHitRect(store, r, &rc, FDM_HIT_OUTLINE) != 0; });
    }
    return fdm::HitPage(
        store, numbers, capacity,
        [&](const FDMRECT& b) {
          return fdm::HasBounds(b) &&
                 (form == FDM_HIT_INSIDE ? fdm::HoldsRect(rc, b) : fdm::MeetsRect(b, rc));
        },
        [](const uint8_t*) { return true; });
  });
}
