/*
 * Answers the selection's questions about raw figure records: which counters a figure falls under,
 * whether it has an outline, and whether its points can be edited. The kind, read from the
 * record's bytes, picks the branch. Fills and composites are containers, whose children are copied
 * out one at a time and, in most of the tests, put through the same function again. Each level of
 * that recursion has its own child buffer, because the parent record must stay readable while its
 * children are visited. The functions keep no state between calls; results go into the return
 * value, the caller's flags or the selection item passed in.
 */
#include "interaction/SelectionRecords.h"

#include <algorithm>

#include "bwfdm/FdmGeometry.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTests.h"
#include "figures/FillRecord.h"
#include "interaction/Selection.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "shell/FrameOleItems.h"
#include "win/Gdi.h"

using shared::FigureKind;
namespace counter = selection_counter;

namespace {

// The counter of the kinds counted by kind alone; line-like kinds count
// in the line-like pair as well.
struct KindCounter {
  FigureKind kind;
  int counter;
  bool lineLike;
};
// Fills, composites and paste frames are absent because their counters depend on more than the
// kind; CounterPairsOf handles them in code.
constexpr KindCounter kKindCounters[] = {
    {FigureKind::Line, counter::kLines, true},
    {FigureKind::Circle, counter::kEllipses, true},
    {FigureKind::Polyline, counter::kPolylines, true},
    {FigureKind::FreeCurve, counter::kFreeCurves, true},
    {FigureKind::Bezier, counter::kBeziers, true},
    {FigureKind::Point, counter::kPoints, false},
    {FigureKind::PointSet, counter::kPointSets, false},
    {FigureKind::LargeTextFrame, counter::kSimpleTextFrames, false},
    {FigureKind::ImageFrame, counter::kImageFrames, false},
    {FigureKind::LargeImageFrame, counter::kLargeImageFrames, false},
    {FigureKind::Reference, counter::kReferences, false},
};

// The counter of a paste frame's item type; the playing controls count in
// their own counter too.
struct OleCounter {
  int type;
  int counter;
  bool playing;
};
constexpr OleCounter kOleCounters[] = {
    {kFrameOleOther, counter::kOtherOleFrames, false},
    {kFrameOlePicture, counter::kPictureControls, true},
    {kFrameOleItemType1Or2, counter::kItemType1Or2, false},
    {kFrameOleChart, counter::kChartControls, false},
    {kFrameOleMovie, counter::kMovieControls, true},
    {kFrameOleMarquee, counter::kMarqueeControls, true},
};

// The largest record the figure store keeps (a composite).
constexpr size_t kChildBufferBytes = CDravDoc::kCompositeRecordBytes;

// A composite gives two counters, plus at most one for its sub-kind. The special and dimension
// sub-kinds are split by a further test, and the narrower counter replaces the general one: a
// guide post does not count as a dimension.
void AddCompositeCounters(HFDM store, const uint8_t* record, CounterList* out) {
  out->push_back(counter::kGroups);
  out->push_back(counter::kComposites);
  switch (CompositeSubKind(record)) {
    case kSubKindGroup1:
      out->push_back(counter::kSubKind1);
      break;
    case kSubKindGroup2:
      out->push_back(counter::kSubKind2);
      break;
    case kSubKindUnit:
      out->push_back(counter::kSubKind3);
      break;
    case kSubKindSpecial:
      out->push_back(figures::IsSpecialFigure56(store, record) ? counter::kSpecialType56
                                                               : counter::kSpecialFigures);
      break;
    case kSubKindDimension:
      out->push_back(figures::IsGuidePostFigure(store, record) ? counter::kGuidePosts
                                                               : counter::kDimensions);
      break;
    default:
      break;
  }
}

void AddPasteFrameCounters(CDravDoc* document, const uint8_t* record, CounterList* out) {
  out->push_back(counter::kPasteFrames);
  const int type = GetFrameOleType(document, record);
  // Either the record's kind or the item type is enough, so a PasteFrame record of type 16 counts
  // here too.
  if (RecordKind(record) == KindCode(FigureKind::OleFrame) || type == kFrameOleItemType16) {
    out->push_back(counter::kKind14Frames);
  }
  // A type that is not in the table adds nothing more. A movie control held in a PasteFrame record
  // gives kPasteFrames, kMovieControls and kPlayingControls.
  for (const OleCounter& ole : kOleCounters) {
    if (ole.type != type) continue;
    out->push_back(ole.counter);
    if (ole.playing) out->push_back(counter::kPlayingControls);
  }
}

// Kinds whose figures take no edit points in a point selection.
bool TakesNoPoints(int kind) {
  // The last test is open-ended: kind codes above Reference are refused too.
  return kind == 2 || kind == 3 || kind == 7 || kind >= KindCode(FigureKind::Reference);
}

}  // namespace

// Reads nothing but the four bounds fields, which is why HasExtent can pass a bare bounds buffer
// instead of a full header.
FDMRECT ExtentOfHeader(const uint8_t* header) {
  return {shared::ReadI32LE(header + FDM_BOUNDS_LEFT), shared::ReadI32LE(header + FDM_BOUNDS_TOP),
          shared::ReadI32LE(header + FDM_BOUNDS_RIGHT),
          shared::ReadI32LE(header + FDM_BOUNDS_BOTTOM)};
}

// The target must already hold a real rectangle. Starting from all zeros would pull in the origin:
// uniting that with 10, 10, 20, 20 gives 0, 0, 20, 20.
void UniteRect(FDMRECT* into, const FDMRECT& other) {
  into->left = std::min(into->left, other.left);
  into->top = std::min(into->top, other.top);
  into->right = std::max(into->right, other.right);
  into->bottom = std::max(into->bottom, other.bottom);
}

bool IsLockedRecord(const uint8_t* record) {
  return (shared::ReadU16LE(record) & figures::kFlagLocked) != 0;
}

// Both width and height must differ from zero: bounds of 0, 5, 100, 5 answer false although they
// are 100 wide. Bounds the store cannot give also answer false.
bool HasExtent(HFDM store, const uint8_t* record, int flag) {
  uint8_t bounds[FDM_BOUNDS_BYTES] = {};
  if (!FdmGetFigureBounds(store, record, bounds, flag)) return false;
  const FDMRECT box = ExtentOfHeader(bounds);
  return box.left != box.right && box.top != box.bottom;
}

// The kind shares its word with other bits, so the mask has to be applied before any comparison.
int RecordKind(const uint8_t* record) {
  return shared::ReadU16LE(record + figures::kKindWordAt) & shared::kFigureKindMask;
}

// Test for a Composite first; the byte at this offset is a sub-kind in composites only.
int CompositeSubKind(const uint8_t* record) { return record[figures::kCompositeSubtypeAt]; }

// The closure is a two-bit field of the style word; 1 and 2 count as closed, 0 and 3 as open.
bool IsClosedPolyline(const uint8_t* record) {
  constexpr uint16_t kClosureMask = 3;
  const int closure =
      (shared::ReadU16LE(record + figures::kStyleAt) >> figures::kClosureShift) & kClosureMask;
  return RecordKind(record) == KindCode(FigureKind::Polyline) && (closure == 1 || closure == 2);
}

bool IsClosedBezier(const uint8_t* record) {
  return RecordKind(record) == KindCode(FigureKind::Bezier) &&
         (shared::ReadU16LE(record + figures::kStyleAt) & figures::kBezierClosed) != 0;
}

int RecordPointCount(const uint8_t* record) {
  return shared::ReadU16LE(record + figures::kCountAt);
}

// The list holds one entry for each counter the figure belongs to, so a line gives kLineLike and
// kLines. A kind that no branch knows gives an empty list.
CounterList CounterPairsOf(CDravDoc* document, const uint8_t* record) {
  CounterList out;
  const int kind = RecordKind(record);
  for (const KindCounter& entry : kKindCounters) {
    if (KindCode(entry.kind) != kind) continue;
    if (entry.lineLike) out.push_back(counter::kLineLike);
    out.push_back(entry.counter);
  }
  const HFDM store = document ? document->GetStore() : nullptr;
  if (kind == KindCode(FigureKind::Fill)) {
    out.push_back(counter::kFills);
    // A fill with one outline is just a fill; from two outlines on it counts as a group as well.
    if (ContainerChildCount(record) >= 2) out.push_back(counter::kGroups);
  } else if (kind == KindCode(FigureKind::Composite)) {
    AddCompositeCounters(store, record, &out);
  } else if (kind == KindCode(FigureKind::PasteFrame) || kind == KindCode(FigureKind::OleFrame)) {
    AddPasteFrameCounters(document, record, &out);
  }
  return out;
}

// Flags are only set, never cleared, so one structure can gather the answer over several records;
// the caller must start it at zero.
void ScanRecordOutlineKinds(HFDM store, const uint8_t* record, OutlineKindFlags* flags) {
  switch (static_cast<FigureKind>(RecordKind(record))) {
    case FigureKind::Line:
      flags->outline = 1;
      return;
    case FigureKind::Circle:
    case FigureKind::Polyline:
    case FigureKind::Bezier:
    case FigureKind::Fill:
      flags->outline = 1;
      flags->closable = 1;
      return;
    case FigureKind::Point:
    case FigureKind::PointSet:
      flags->points = 1;
      return;
    case FigureKind::Composite:
      break;
    default:
      return;
  }
  const int subKind = CompositeSubKind(record);
  // A unit counts as an outline by itself and a dimension adds nothing; neither has its children
  // looked at.
  if (subKind == kSubKindUnit) flags->outline = 1;
  if (subKind == kSubKindUnit || subKind == kSubKindDimension) return;
  std::vector<uint8_t> child;
  // Stops as soon as no flag is left to set; a child that cannot be copied is skipped.
  for (int i = 0; i < ContainerChildCount(record) && !flags->AllSet(); ++i) {
    if (CopyContainerChild(store, record, i, &child)) {
      ScanRecordOutlineKinds(store, child.data(), flags);
    }
  }
}

bool IsContainerRecord(const uint8_t* record) {
  const int kind = RecordKind(record);
  return kind == KindCode(FigureKind::Fill) || kind == KindCode(FigureKind::Composite);
}

// Kinds that are not containers give 0, so loops over the children simply do not run for them.
int ContainerChildCount(const uint8_t* record) {
  if (RecordKind(record) == KindCode(FigureKind::Fill)) {
    return shared::ReadU16LE(record + figures::kFillOutlineCountAt);
  }
  if (RecordKind(record) == KindCode(FigureKind::Composite)) {
    return shared::ReadU16LE(record + figures::kCompositeCountAt);
  }
  return 0;
}

// The output is cleared to the full composite size before the record is read, so it must not be
// the vector that record points into. An index outside the child count answers false and leaves
// the output untouched.
bool CopyContainerChild(HFDM store, const uint8_t* record, int i, std::vector<uint8_t>* out) {
  if (i < 0 || i >= ContainerChildCount(record)) return false;
  out->assign(kChildBufferBytes, 0);
  if (RecordKind(record) == KindCode(FigureKind::Fill)) {
    return figures::CopyFillOutline(record, i, out->data()) != 0;
  }
  return figures::ExtractCompositeChild(store, record, i, out->data(), false) != 0;
}

// Builds an item tree that mirrors the record, with each child item numbered by its position in
// the container. It stops at the first failure and keeps the items added so far, so a false answer
// means a partly built tree.
bool ExpandRecordItem(CDravDoc* document, CSelectionItem* item, const uint8_t* record,
                      int selectPoints) {
  if (!item || !record) return false;
  if (IsContainerRecord(record)) {
    const HFDM store = document ? document->GetStore() : nullptr;
    std::vector<uint8_t> child;
    for (int i = 0; i < ContainerChildCount(record); ++i) {
      CSelectionItem* childItem = item->GetOrAddChild(static_cast<int16_t>(i), kItemAtTail);
      if (!childItem || !CopyContainerChild(store, record, i, &child) ||
          !ExpandRecordItem(document, childItem, child.data(), selectPoints)) {
        return false;
      }
    }
    return true;
  }
  // A figure without edit points is a success with nothing to select, and so is one for which no
  // figure object can be made; only a failing GetEditPoints answers false.
  if (selectPoints != 1 || TakesNoPoints(RecordKind(record))) return true;
  std::unique_ptr<CFigureObject> figure = CreateFigureObjectFromRecord(document, record);
  if (!figure) return true;
  FDMPOINT* points = nullptr;
  int16_t count = 0;
  if (!figure->GetEditPoints(&points, &count)) return false;
  item->SelectAllPoints(count);
  return true;
}

// Says whether a figure's point count is still below the limit of its kind. A count equal to the
// limit is already at it, and for a point set that means not editable rather than kPointsAtLimit.
int RecordPointLimit(const uint8_t* record) {
  switch (static_cast<FigureKind>(RecordKind(record))) {
    case FigureKind::Point:
    case FigureKind::Line:
      return kPointsBelowLimit;
    case FigureKind::Polyline:
      return RecordPointCount(record) < kPolylinePointLimit ? kPointsBelowLimit : kPointsAtLimit;
    case FigureKind::PointSet:
      return RecordPointCount(record) < kPointSetPointLimit ? kPointsBelowLimit
                                                            : kPointsNotEditable;
    case FigureKind::Bezier:
      return RecordPointCount(record) < kBezierPointLimit ? kPointsBelowLimit : kPointsAtLimit;
    default:
      return kPointsNotEditable;
  }
}

// The more permissive answer wins: below the limit beats at the limit, which beats not editable.
int CombinePointLimits(int a, int b) {
  if (a == kPointsBelowLimit || b == kPointsBelowLimit) return kPointsBelowLimit;
  if (a == kPointsAtLimit || b == kPointsAtLimit) return kPointsAtLimit;
  return kPointsNotEditable;
}

int DeepPointLimit(HFDM store, const uint8_t* record) {
  const bool dimension = RecordKind(record) == KindCode(FigureKind::Composite) &&
                         CompositeSubKind(record) == kSubKindDimension;
  // A dimension is not looked into; as a composite it gets kPointsNotEditable from
  // RecordPointLimit.
  if (!IsContainerRecord(record) || dimension) return RecordPointLimit(record);
  // Starts from the weakest answer, so an empty container is not editable. The loop ends at
  // kPointsBelowLimit because no later child can change that.
  int answer = kPointsNotEditable;
  std::vector<uint8_t> child;
  for (int i = 0; i < ContainerChildCount(record) && answer != kPointsBelowLimit; ++i) {
    if (CopyContainerChild(store, record, i, &child)) {
      answer = CombinePointLimits(answer, DeepPointLimit(store, child.data()));
    }
  }
  return answer;
}

// Prunes the item's tree to the unlocked figures whose point count is below the limit. A container
// that is not locked answers true even when all its child items were removed, so the caller may be
// left with an item without children.
bool KeepPointEditableRecord(HFDM store, CSelectionItem* item, const uint8_t* record) {
  if (IsLockedRecord(record)) return false;
  if (!IsContainerRecord(record)) return RecordPointLimit(record) == kPointsBelowLimit;
  std::vector<uint8_t> child;
  SelectionItemList& children = item->Children();
  for (auto it = children.begin(); it != children.end();) {
    // The child is looked up by the item's own number, not by its place in the list, so erasing
    // neighbours does not shift the match. A child that cannot be copied is erased as well.
    if (CopyContainerChild(store, record, (*it)->GetNumber(), &child) &&
        KeepPointEditableRecord(store, it->get(), child.data())) {
      ++it;
    } else {
      it = children.erase(it);
    }
  }
  return true;
}

// Follows the child items rather than all children of the record, so only selected parts count.
bool HasBezierRange(HFDM store, const CSelectionItem* item, const uint8_t* record,
                    BezierRangeTest test) {
  if (RecordKind(record) == KindCode(FigureKind::Bezier)) {
    for (const PointRange* range : item->GetRanges()) {
      // A range of a single point satisfies kAnyRange only; the other test needs at least two
      // points in one range.
      if (test == BezierRangeTest::kAnyRange || range->count >= 2) return true;
    }
    return false;
  }
  if (!IsContainerRecord(record)) return false;
  std::vector<uint8_t> child;
  for (const auto& childItem : item->Children()) {
    if (CopyContainerChild(store, record, childItem->GetNumber(), &child) &&
        HasBezierRange(store, childItem.get(), child.data(), test)) {
      return true;
    }
  }
  return false;
}

// One suitable child is enough for a composite. The lock is tested at each level, so a locked
// composite fails outright, while a locked child is merely passed over.
bool HasEditableOutline(HFDM store, const uint8_t* record, GuideComposites composites) {
  constexpr int kStyledTypes[] = {27, 57, 58};
  if (IsLockedRecord(record)) return false;
  switch (static_cast<FigureKind>(RecordKind(record))) {
    case FigureKind::Line:
    case FigureKind::Circle:
    case FigureKind::Polyline:
    case FigureKind::Bezier:
      return true;
    case FigureKind::Fill:
      // A fill qualifies only with exactly one outline.
      return ContainerChildCount(record) == 1;
    case FigureKind::Composite:
      break;
    default:
      return false;
  }
  const int type = figures::GetCompositeFigureType(store, record);
  // These types are accepted before the child count is looked at, so one with three children
  // passes even under kSingleChild.
  if (std::find(std::begin(kStyledTypes), std::end(kStyledTypes), type) != std::end(kStyledTypes)) {
    return true;
  }
  const int count = ContainerChildCount(record);
  // The same setting goes down the recursion, so under kSingleChild a nested composite with two or
  // more children is refused too, unless its type was accepted above.
  if (composites == GuideComposites::kSingleChild && count >= 2) return false;
  std::vector<uint8_t> child;
  for (int i = count - 1; i >= 0; --i) {
    if (CopyContainerChild(store, record, i, &child) &&
        HasEditableOutline(store, child.data(), composites)) {
      return true;
    }
  }
  return false;
}
