// The record-level rules of the selection model: stored extents, locks,
// the per-kind counters, the outline-kind scan, the children of fills and
// composites, child expansion and point limits.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "bwfdm/FdmTypes.h"
#include "interaction/items/SelectionItem.h"
#include "shared/FigureKind.h"

class CDravDoc;

// The number of a figure kind, as records hold it.
constexpr int KindCode(shared::FigureKind kind) { return static_cast<int>(kind); }

// The kind byte and the plane word of the store's 24-byte figure header.
inline constexpr int kHeaderKindAt = 4;
inline constexpr int kHeaderPlaneAt = 22;
// DropFlaggedFigures: an item whose record header cannot be read.
inline constexpr int kDropReadFailed = 2;

// Point limit answers (CheckPointLimit).
inline constexpr int kPointsNotEditable = 0;
inline constexpr int kPointsBelowLimit = 1;
inline constexpr int kPointsAtLimit = 2;
inline constexpr int kPolylinePointLimit = 700;
inline constexpr int kPointSetPointLimit = 700;
inline constexpr int kBezierPointLimit = 250;

// The composite sub-kinds the selection tells apart.
inline constexpr int kSubKindGroup1 = 1;
inline constexpr int kSubKindGroup2 = 2;
inline constexpr int kSubKindUnit = 3;
inline constexpr int kSubKindDimension = 10;
inline constexpr int kSubKindSpecial = 20;

// Left, top, right, bottom of a store header or bounds block (i32 at 6,
// 14, 10, 18).
FDMRECT ExtentOfHeader(const uint8_t* header);
// Widens into by other (smaller left and top, larger right and bottom).
void UniteRect(FDMRECT* into, const FDMRECT& other);
// Bit 0x200 of the record's first word.
bool IsLockedRecord(const uint8_t* record);
// The store's bounds of the record in the flag have width and height.
bool HasExtent(HFDM store, const uint8_t* record, int flag);
int RecordKind(const uint8_t* record);
int CompositeSubKind(const uint8_t* record);
// The polyline closure of the style word is 1 or 2, the Bezier curve
// carries its closed flag.
bool IsClosedPolyline(const uint8_t* record);
bool IsClosedBezier(const uint8_t* record);
// The point count of a point set, polyline or Bezier record.
int RecordPointCount(const uint8_t* record);

// The counters one record adds to: a few indices held in place, so that a
// pass counting many figures makes no allocation per figure.
class CounterList {
 public:
  static constexpr size_t kCapacity = 8;
  void push_back(int index) {
    if (size_ < kCapacity) indices_[size_++] = index;
  }
  const int* begin() const { return indices_.data(); }
  const int* end() const { return indices_.data() + size_; }
  size_t size() const { return size_; }

 private:
  std::array<int, kCapacity> indices_{};
  size_t size_ = 0;
};

// The counters a record adds to, as the even (unlocked) index of each pair;
// the index of the playing controls stands for itself.
CounterList CounterPairsOf(CDravDoc* document, const uint8_t* record);

struct OutlineKindFlags {
  int outline = 0;
  int closable = 0;
  int points = 0;
  bool AllSet() const { return outline && closable && points; }
};
// Sets the flags a record (and, for composites other than sub-kinds 3 and
// 10, its children) gives.
void ScanRecordOutlineKinds(HFDM store, const uint8_t* record, OutlineKindFlags* flags);

// Fills (kind 10) and composites (kind 11).
bool IsContainerRecord(const uint8_t* record);
// The outlines of a fill or the children of a composite; 0 for others.
int ContainerChildCount(const uint8_t* record);
// A copy of child i of a fill (with the fill's plane) or of a composite (as
// it stands in the composite); false outside the children.
bool CopyContainerChild(HFDM store, const uint8_t* record, int i, std::vector<uint8_t>* out);

// Gives item child items for every child of the fill or composite record,
// recursively (child items that exist are kept), and with selectPoints 1
// all edit points of every primitive figure reached. Kinds that take no
// points (2, 3, 7, 12 to 31) and kinds without a figure class get none.
// False when a child record cannot be copied or a figure's edit points
// cannot be had.
bool ExpandRecordItem(CDravDoc* document, CSelectionItem* item, const uint8_t* record,
                      int selectPoints);

int RecordPointLimit(const uint8_t* record);
// The limit answer of a figure, fills and composites other than dimension
// figures through their children: 1 when one is below its limit, else 2
// when one is at it, else 0.
int DeepPointLimit(HFDM store, const uint8_t* record);
int CombinePointLimits(int a, int b);
// Whether a figure's item may stay for point editing: unlocked, and for a
// primitive figure below its limit; inside fills and composites the child
// items that may not stay are removed.
bool KeepPointEditableRecord(HFDM store, CSelectionItem* item, const uint8_t* record);

// The guide-figure test of the commands that build along a figure (blend,
// clipping, line band, road and rail) and of the grayout: an unlocked line,
// ellipse, polyline, Bezier curve or one-outline fill, a composite of the
// road and railway special types (27, 57, 58), or another composite one of
// whose children qualifies. The commands take such a composite only with
// fewer than two children (kSingleChild); the grayout with any number.
enum class GuideComposites { kAnyChildren, kSingleChild };
bool HasEditableOutline(HFDM store, const uint8_t* record,
                        GuideComposites composites = GuideComposites::kAnyChildren);

enum class BezierRangeTest { kAnyRange, kRunOfTwo };
// A selected Bezier curve (the record itself or a selected child of it)
// has a point range, or a range of two or more points.
bool HasBezierRange(HFDM store, const CSelectionItem* item, const uint8_t* record,
                    BezierRangeTest test);
