// The region selection of a slot: the scan of a page's figures by
// selection code, the tests by figure kind, and the filters.
#include <algorithm>
#include <vector>

#include "figures/CompositeFigure.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTests.h"
#include "interaction/MouseMode.h"
#include "geometry/PlaneMasks.h"
#include "interaction/SelectionManager.h"
#include "interaction/SelectionRecords.h"
#include "interaction/SelectionSlot.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "shared/FigureKind.h"

using shared::FigureKind;
namespace code = selection_code;

namespace {

// The restriction bits of the figure kinds (SelectRestrictionFigure).
struct KindRestriction {
  FigureKind kind;
  int32_t bit;
};
// Single bits, so the setting can combine them: 36 is 4 + 32 and shuts out polylines and fills.
constexpr int32_t kRestrictPoints = 1;
constexpr int32_t kRestrictLines = 2;
constexpr int32_t kRestrictPolylines = 4;
constexpr int32_t kRestrictEllipses = 8;
constexpr int32_t kRestrictBeziers = 16;
constexpr int32_t kRestrictFills = 32;
constexpr int32_t kRestrictTextFrames = 64;
constexpr int32_t kRestrictImageFrames = 128;
constexpr int32_t kRestrictComposites = 256;
constexpr int32_t kRestrictReferences = 512;
constexpr int32_t kRestrictPasteFrames = 1024;
// Fills are absent on purpose of the lookup: they get 0 from KindRestrictionBit, pass the kind
// test on the header, and are judged later in IsFigureExcluded, where the record with its outlines
// is at hand.
constexpr KindRestriction kKindRestrictions[] = {
    {FigureKind::Point, kRestrictPoints},
    {FigureKind::PointSet, kRestrictPoints},
    {FigureKind::Line, kRestrictLines},
    {FigureKind::Polyline, kRestrictPolylines},
    {FigureKind::Circle, kRestrictEllipses},
    {FigureKind::Bezier, kRestrictBeziers},
    {FigureKind::TextFrame, kRestrictTextFrames},
    {FigureKind::LargeTextFrame, kRestrictTextFrames},
    {FigureKind::ImageFrame, kRestrictImageFrames},
    {FigureKind::LargeImageFrame, kRestrictImageFrames},
    {FigureKind::Composite, kRestrictComposites},
    {FigureKind::Reference, kRestrictReferences},
    {FigureKind::PasteFrame, kRestrictPasteFrames},
    {FigureKind::OleFrame, kRestrictPasteFrames},
};

int32_t KindRestrictionBit(int kind) {
  for (const KindRestriction& entry : kKindRestrictions) {
    if (KindCode(entry.kind) == kind) return entry.bit;
  }
  // A kind without an entry has no bit and can therefore not be restricted.
  return 0;
}

// A fill of two or more outlines has the fill bit; a one-outline fill the
// bit of its outline when that is an ellipse, polyline or Bezier curve.
int32_t FillRestrictionBit(const uint8_t* fill) {
  if (ContainerChildCount(fill) >= 2) return kRestrictFills;
  std::vector<uint8_t> outline;
  // An outline that cannot be copied gives no bit, so the fill is not restricted.
  if (!CopyContainerChild(nullptr, fill, 0, &outline)) return 0;
  const int kind = RecordKind(outline.data());
  const bool outlineKind = kind == KindCode(FigureKind::Circle) ||
                           kind == KindCode(FigureKind::Polyline) ||
                           kind == KindCode(FigureKind::Bezier);
  return outlineKind ? KindRestrictionBit(kind) : 0;
}

// The picks that test fills outline by outline.
constexpr uint32_t kOutlineByOutlineCodes[] = {
    code::kSpecialTargetPick,  260, 769, code::kNeverPointMode, code::kFillOutlines,
    code::kFillOutlinesOrWhole};

bool TestsFillOutlines(uint32_t c) {
  // Point mode is tested as a bit and may come with others, while the listed codes must match as a
  // whole.
  return (c & code::kPointMode) ||
         std::find(std::begin(kOutlineByOutlineCodes), std::end(kOutlineByOutlineCodes), c) !=
             std::end(kOutlineByOutlineCodes);
}

// The special-figure type a point pick of the road and railway codes needs.
struct StyledPick {
  uint32_t code;
  int figureType;
};
constexpr StyledPick kStyledPicks[] = {
    {code::kRoadPoints, 57}, {code::kRailwayPoints, 27}, {code::kPrivateRailwayPoints, 58}};

// The dimension flag that keeps its texts from being picked.
constexpr uint8_t kDimensionTextsFixed = 0x02;

// The corners may come in either order and the edges belong to the rectangle: left 10 and right 4
// accept x from 4 to 10.
bool PointInRect(FDMPOINT p, const FDMRECT& r) {
  return p.x >= std::min(r.left, r.right) && p.x <= std::max(r.left, r.right) &&
         p.y >= std::min(r.top, r.bottom) && p.y <= std::max(r.top, r.bottom);
}

// The edit points of a figure: none for a figure without class or one whose
// kind takes no points; false when a figure that has points cannot give
// them.
bool EditPointsOf(const PickedFigure& figure, FDMPOINT** points, int16_t* count) {
  *points = nullptr;
  *count = 0;
  const int kind = RecordKind(figure.record);
  // Relies on the numeric order of the kinds: those up to Bezier take points, those with a higher
  // code do not.
  const bool takesPoints = kind <= KindCode(FigureKind::Bezier);
  // This is success with a count of 0, which lets the caller go on to a test of the whole figure;
  // false would end the pick.
  if (!figure.object || !takesPoints) return true;
  return figure.object->GetEditPoints(points, count);
}

// A special figure of a kind whose first child is picked on its own. Special
// figures of kinds without a class of their own are read as plain
// composites.
bool IsSpecialWithOwnFirstChild(CDravDoc* document, const PickedFigure& figure) {
  auto* composite = dynamic_cast<CCompositeFigure*>(figure.object);
  // Declared at function level because composite may point to it until the return.
  std::unique_ptr<CCompositeFigure> plain;
  if (!composite) {
    plain = std::make_unique<CCompositeFigure>();
    plain->SetDocument(document);
    if (!plain->SetRecord(figure.record)) return false;
    composite = plain.get();
  }
  return composite->IsSpecialFigure() && composite->IsSpecialKindInSetA();
}

// A figure object for a record (null for kinds without a class).
std::unique_ptr<CFigureObject> ObjectOf(CDravDoc* document, const uint8_t* record) {
  return CreateFigureObjectFromRecord(document, record);
}

}  // namespace

// Only the pick rectangle is put in order; the extent is used as it stands. Touching edges count:
// a pick from 0 to 10 overlaps an extent that begins at 10.
int CSelectionSlot::ExtentOverlaps(const FDMRECT& pick, const FDMRECT& extent) {
  const FDMRECT p{std::min(pick.left, pick.right), std::min(pick.top, pick.bottom),
                  std::max(pick.left, pick.right), std::max(pick.top, pick.bottom)};
  return extent.left <= p.right && extent.right >= p.left && extent.top <= p.bottom &&
                 extent.bottom >= p.top
             ? 1
             : 0;
}

// The setting is the main switch. A code without the idle bit follows it alone; a code with that
// bit is restricted only in input modes 1 to 3, and only while the mouse mode is idle or in its
// other dragging state.
bool CSelectionSlot::RestrictionApplies(uint32_t c) const {
  if (!document_ || !document_->GetApp()->Settings().selectRestriction) return false;
  if (!(c & code::kIdleRestriction)) return true;
  const int mode = document_->GetInputModeType();
  CMouseMode* current = document_->GetCurrentMode();
  const int state = current ? current->GetState() : 0;
  return mode >= 1 && mode <= 3 &&
         (state == CMouseMode::kStateIdle || state == CMouseMode::kStateDraggingOther);
}

int CSelectionSlot::IsKindExcluded(int kind, uint32_t c) const {
  // Decided before the restrictions are looked at, so a pick for text frames takes a large text
  // frame even when the setting shuts text frames out.
  if (c & code::kTextFramesOnly) return kind != KindCode(FigureKind::LargeTextFrame) ? 1 : 0;
  if (!RestrictionApplies(c)) return 0;
  return (KindRestrictionBit(kind) & document_->GetApp()->Settings().restrictedFigureKind) ? 1 : 0;
}

// The tests that need the whole record, run after the cheaper ones on the header. Without a pane
// the planes are not tested at all.
int CSelectionSlot::IsFigureExcluded(const uint8_t* record, const SelectionContext& context) const {
  const uint32_t c = context.code;
  if (context.pane) {
    const int plane = record[figures::kPlaneAt];
    // When no plane can be selected nothing can be picked, not even a figure on the child plane,
    // which the next test lets through.
    if (context.pane->GetSelectPlanes() == 0) return 1;
    if (plane != CEditPane::kChildPlane && !context.pane->IsPlaneSelectable(plane)) return 1;
  }
  if ((c & code::kNoLocked) && IsLockedRecord(record)) return 1;
  if (RecordKind(record) == KindCode(FigureKind::Fill) && !(c & code::kTextFramesOnly) &&
      RestrictionApplies(c) &&
      (FillRestrictionBit(record) & document_->GetApp()->Settings().restrictedFigureKind)) {
    return 1;
  }
  for (const StyledPick& styled : kStyledPicks) {
    // The code has to match exactly, so for other picks the loop ends without excluding anything.
    if (c != styled.code) continue;
    const bool composite = RecordKind(record) == KindCode(FigureKind::Composite);
    if (!composite ||
        figures::GetCompositeFigureType(document_->GetStore(), record) != styled.figureType) {
      return 1;
    }
  }
  return 0;
}

// Zero means a miss; any other value is kept by the callers as the item's hit value. With both
// region bits set, touching wins over enclosing. A point pick uses the middle of the rectangle's
// width as tolerance: left 96 and right 104 give 4.
int32_t CSelectionSlot::HitTest(const uint8_t* record, const SelectionContext& context) const {
  if (!document_) return 0;
  const HFDM store = document_->GetStore();
  const uint32_t c = context.code;
  if (c & (code::kTouching | code::kEnclosing)) {
    const int form = (c & code::kTouching) ? FDM_HIT_MEETS : FDM_HIT_INSIDE;
    return FdmHitRect(store, record, &context.rect, form) ? 1 : 0;
  }
  if (!(c & code::kPoint)) return 0;
  int part = 0;
  // Half the square's width, in 64 bits: the corners may lie far apart.
  const auto tolerance = static_cast<int>((int64_t{context.rect.right} - context.rect.left) / 2);
  switch (FdmHitPoint(store, record, context.point.x, context.point.y, tolerance, &part)) {
    case FDM_HIT_SEGMENT:
      return part;
    case FDM_HIT_VERTEX:
      // Shifted by one so that a hit on vertex 0 gives 1 and is not taken for a miss.
      return part + 1;
    case FDM_HIT_BODY:
      return 1;
    default:
      return 0;
  }
}

// For open polylines and Bezier curves these are the first and last record points, 0 and 4 when
// there are 5. A closed one has no ends. A circle's ends are found by their fixed edit point
// indices.
int CSelectionSlot::IsEndPoint(const uint8_t* record, int index) {
  constexpr int kArcStartHandle = 4;
  constexpr int kArcEndHandle = 5;
  switch (static_cast<FigureKind>(RecordKind(record))) {
    case FigureKind::Line:
      return index == 0 || index == 1 ? 1 : 0;
    case FigureKind::Circle:
      return index == kArcStartHandle || index == kArcEndHandle ? 1 : 0;
    case FigureKind::Polyline:
    case FigureKind::Bezier:
      if (IsClosedPolyline(record) || IsClosedBezier(record)) return 0;
      return index == 0 || index == RecordPointCount(record) - 1 ? 1 : 0;
    default:
      return 0;
  }
}

int CSelectionSlot::IsOutlineKind(int kind) {
  return kind == KindCode(FigureKind::Line) || kind == KindCode(FigureKind::Circle) ||
                 kind == KindCode(FigureKind::Polyline) || kind == KindCode(FigureKind::Bezier)
             ? 1
             : 0;
}

// In point mode the edit points inside the rectangle are switched on or off in the item. When none
// was switched, none is held from before and the code is not limited to end points, the figure is
// tested as a whole instead, so a click on a line between its points still finds it.
int CSelectionSlot::TestFigure(CSelectionItem* item, const PickedFigure& figure,
                               const SelectionContext& context) {
  const uint32_t c = context.code;
  if (c & code::kPointMode) {
    FDMPOINT* points = nullptr;
    int16_t count = 0;
    if (!EditPointsOf(figure, &points, &count)) return kPickFailed;
    bool toggled = false;
    for (int16_t i = 0; i < count; ++i) {
      if (!PointInRect(points[i], context.rect)) continue;
      if ((c & code::kEndPointsOnly) && !IsEndPoint(figure.record, i)) continue;
      item->TogglePoint(i);
      toggled = true;
      // Without the single bit, each point in the rectangle is switched, not just the first one
      // found.
      if (!(c & code::kSingle)) continue;
      // The first point of a closed figure coincides with its last.
      if (i == 0 && (IsClosedPolyline(figure.record) || IsClosedBezier(figure.record))) {
        // Both are switched together to keep them in step: in a closed figure of 5 points, a pick
        // at point 0 also switches point 4.
        item->TogglePoint(static_cast<int16_t>(count - 1));
      }
      break;
    }
    // Points that were held before and not touched now give the partial result, which keeps the
    // item without counting as a hit.
    if (item->HasRanges()) return toggled ? kPickAdded : kPickPartly;
    // Here the last held point has just been switched off, or no end point was found. The miss
    // makes ApplyCodeToFigure drop an item that was already in the list.
    if (toggled || (c & code::kEndPointsOnly)) return kPickMissed;
  }
  const int32_t hit = HitTest(figure.record, context);
  if (!hit) return kPickMissed;
  item->SetHitValue(hit);
  return kPickAdded;
}

int CSelectionSlot::TestEllipse(CSelectionItem* item, const PickedFigure& figure,
                                const SelectionContext& context) {
  FDMPOINT* points = nullptr;
  int16_t count = 0;
  if ((context.code & code::kPointMode) && !EditPointsOf(figure, &points, &count)) {
    return kPickFailed;
  }
  return TestFigure(item, figure, context);
}

// Has two routes. Most codes test the fill as a whole and then enter its outlines as child items;
// the outline codes test the children one by one and leave only those that were hit.
int CSelectionSlot::TestFill(CSelectionItem* item, const PickedFigure& figure,
                             const SelectionContext& context) {
  const uint32_t c = context.code;
  if (!TestsFillOutlines(c)) {
    const int32_t hit = HitTest(figure.record, context);
    if (!hit) return kPickMissed;
    item->SetHitValue(hit);
    // A hit counts only if the child items could be built.
    return selection_->ExpandChildItems(item, figure.record) ? kPickAdded : kPickMissed;
  }
  const int result = TestChildren(item, figure, context);
  // Just two of the outline codes go on to the fill as a whole when no outline was hit. In that
  // case the item gets a hit value but no children are expanded.
  if (result != kPickMissed || (c != code::kFillOutlinesOrWhole && c != code::kSpecialTargetPick)) {
    return result;
  }
  const int32_t hit = HitTest(figure.record, context);
  if (!hit) return kPickMissed;
  item->SetHitValue(hit);
  return kPickAdded;
}

// Runs the same code on one child, with the parent's child list as the target and the child's
// index as its number. As ApplyCodeToFigure may come back to the container tests, nested
// containers are followed down; planes and restrictions are not tested again for children.
int CSelectionSlot::TestOneChild(CSelectionItem* item, const uint8_t* record, int index,
                                 const SelectionContext& context) {
  std::vector<uint8_t> child;
  if (!CopyContainerChild(document_->GetStore(), record, index, &child)) return kPickFailed;
  std::unique_ptr<CFigureObject> object = ObjectOf(document_, child.data());
  return ApplyCodeToFigure(item->Children(), PickedFigure{child.data(), object.get()}, index,
                           context);
}

// Goes from the last child to the first and sums up their results: one added or kept child makes
// the container added, and a partial one only lifts a miss. Results of partial, missed, added
// therefore give added. If the children were only missed or removed, the container is missed as
// well.
int CSelectionSlot::TestChildren(CSelectionItem* item, const PickedFigure& figure,
                                 const SelectionContext& context) {
  int result = kPickMissed;
  for (int i = ContainerChildCount(figure.record) - 1; i >= 0; --i) {
    const int child = TestOneChild(item, figure.record, i, context);
    if (child == kPickFailed) return kPickFailed;
    if (child == kPickAdded || child == kPickKept) {
      // A single pick ends here, so the children with lower indices are neither tested nor
      // changed.
      if (context.code & code::kSingle) return kPickAdded;
      result = kPickAdded;
    } else if (child == kPickPartly && result != kPickAdded) {
      result = kPickPartly;
    }
  }
  return result;
}

// Looks through a wrapper at what it is built on: a fill with one outline, a unit, or certain
// special figures. The child is tested with the same code, so a unit whose first child is a fill
// of one outline is followed down to that outline. Lines, circles, polylines and Bezier curves are
// tested themselves.
int CSelectionSlot::TestFirstChild(CSelectionItem* item, const PickedFigure& figure,
                                   const SelectionContext& context) {
  const int kind = RecordKind(figure.record);
  bool testsChild = false;
  if (kind == KindCode(FigureKind::Fill)) {
    testsChild = ContainerChildCount(figure.record) == 1;
  } else if (kind == KindCode(FigureKind::Composite)) {
    const int subKind = CompositeSubKind(figure.record);
    testsChild = subKind != kSubKindDimension &&
                 (subKind == kSubKindUnit || IsSpecialWithOwnFirstChild(document_, figure));
  } else if (IsOutlineKind(kind)) {
    return TestFigure(item, figure, context);
  }
  if (!testsChild) return kPickMissed;
  const int child = TestOneChild(item, figure.record, 0, context);
  // Kept and removed describe the child's place in the child list. They are turned into added and
  // missed so that the caller can decide about the parent in the same terms.
  if (child == kPickKept) return kPickAdded;
  return child == kPickRemoved ? kPickMissed : child;
}

// Picks one child of a unit. The child is hit-tested as a whole, without going into its own
// children, and the one with the highest index wins where several lie under the pick.
int CSelectionSlot::TestGroupChildren(CSelectionItem* item, const PickedFigure& figure,
                                      const SelectionContext& context) {
  if (RecordKind(figure.record) != KindCode(FigureKind::Composite) ||
      CompositeSubKind(figure.record) != kSubKindUnit) {
    return kPickMissed;
  }
  std::vector<uint8_t> child;
  // Child 0 (the unit's base figure) is never picked on its own.
  for (int i = ContainerChildCount(figure.record) - 1; i >= 1; --i) {
    if (!CopyContainerChild(document_->GetStore(), figure.record, i, &child)) return kPickFailed;
    const int32_t hit = HitTest(child.data(), context);
    if (!hit) continue;
    item->AddChild(static_cast<int16_t>(i), hit, kItemAtHead);
    return kPickAdded;
  }
  return kPickMissed;
}

// Picks one text of a dimension figure, starting from the last child. Guide posts and dimensions
// flagged as having fixed texts are ruled out before any child is read.
int CSelectionSlot::TestDimensionTexts(CSelectionItem* item, const PickedFigure& figure,
                                       const SelectionContext& context) {
  const uint8_t* record = figure.record;
  const HFDM store = document_->GetStore();
  if (RecordKind(record) != KindCode(FigureKind::Composite) ||
      CompositeSubKind(record) != kSubKindDimension || figures::IsGuidePostFigure(store, record) ||
      (record[figures::kDisplayFlagsAt] & kDimensionTextsFixed)) {
    return kPickMissed;
  }
  std::vector<uint8_t> child;
  for (int i = ContainerChildCount(record) - 1; i >= 0; --i) {
    if (!CopyContainerChild(store, record, i, &child)) return kPickFailed;
    // Other parts of the dimension, such as lines, are passed over even when they lie under the
    // pick.
    if (RecordKind(child.data()) != KindCode(FigureKind::LargeTextFrame)) continue;
    const int32_t hit = HitTest(child.data(), context);
    if (!hit) continue;
    item->AddChild(static_cast<int16_t>(i), hit, kItemAtHead);
    return kPickAdded;
  }
  return kPickMissed;
}

// The common step for page figures and children: it chooses the test, then brings the list in line
// with the result. A new item is built outside the list, so a miss or failure leaves no trace; an
// item already there is changed in place. Outside point mode a second hit on a figure therefore
// takes it out again.
int CSelectionSlot::ApplyCodeToFigure(SelectionItemList& items, const PickedFigure& figure,
                                      int number, const SelectionContext& context) {
  auto existing = std::find_if(items.begin(), items.end(),
                               [number](const auto& item) { return item->GetNumber() == number; });
  std::unique_ptr<CSelectionItem> fresh;
  CSelectionItem* item = nullptr;
  if (existing != items.end()) {
    item = existing->get();
  } else {
    fresh = std::make_unique<CSelectionItem>(static_cast<int16_t>(number));
    item = fresh.get();
  }
  const uint32_t c = context.code;
  const int kind = RecordKind(figure.record);
  int result = kPickMissed;
  // The codes compared as a whole come before the kinds, so a region pick treats a fill or
  // composite as one figure and does not go into its children.
  if (c == code::kTouching || c == code::kEnclosing) {
    result = TestFigure(item, figure, context);
  } else if (c == code::kFirstChild) {
    result = TestFirstChild(item, figure, context);
  } else if (c == code::kGroupChildren) {
    result = TestGroupChildren(item, figure, context);
  } else if (c == code::kDimensionTexts) {
    result = TestDimensionTexts(item, figure, context);
  } else if (kind == KindCode(FigureKind::Circle)) {
    result = TestEllipse(item, figure, context);
  } else if (kind == KindCode(FigureKind::Fill)) {
    result = TestFill(item, figure, context);
  } else if (kind == KindCode(FigureKind::Composite)) {
    result = TestChildren(item, figure, context);
  } else {
    result = TestFigure(item, figure, context);
  }
  if (fresh) {
    // A new item with only a partial result is dropped as well.
    if (result == kPickAdded) items.push_back(std::move(fresh));
    return result;
  }
  if (result == kPickAdded && !(c & code::kPointMode)) {
    items.erase(existing);
    return kPickRemoved;
  }
  // In point mode a hit on an existing item has changed its points, so the item stays.
  if (result == kPickAdded) return kPickKept;
  // Reached when the last selected point was switched off, and also when an existing item is
  // simply not hit by this pick.
  if (result == kPickMissed) {
    items.erase(existing);
    return kPickRemoved;
  }
  return result;
}

// Sorts out figures at rising cost: first the extent and kind from the header, then the full
// record. The record buffer is filled only once the header tests are passed, so its content is
// meaningful only for a figure that takes part. The read goes through selection_, which must exist
// by then.
CSelectionSlot::FigureFilter CSelectionSlot::FilterFigure(int n, const SelectionContext& context,
                                                          std::vector<uint8_t>* record) const {
  const HFDM store = document_->GetStore();
  FDMPAGESET set = ToStorePageSet(context.pageSet);
  uint8_t header[FDM_FIGURE_INFO_BYTES] = {};
  // The page is selected first because the header is asked for by figure number alone.
  if (!FdmSelectPage(store, &set, context.page) || !FdmReadFigureHeader(store, n, header)) {
    return FigureFilter::kUnreadable;
  }
  if (!ExtentOverlaps(context.rect, ExtentOfHeader(header)) ||
      IsKindExcluded(header[kHeaderKindAt], context.code)) {
    return FigureFilter::kSkipped;
  }
  if (!selection_->ReadRecord(n, record)) return FigureFilter::kUnreadable;
  return IsFigureExcluded(record->data(), context) ? FigureFilter::kSkipped
                                                   : FigureFilter::kTakesPart;
}

// Runs the code over the figures of a page and leaves the result in this slot. The answer is 1
// when a figure was added or kept; a pick that only removes figures changes the selection and
// still answers 0. A failure in the middle clears the slot, so no half-finished selection remains.
int CSelectionSlot::SelectInRegion(const SelectionContext& context) {
  if (!document_) {
    Clear();
    return 0;
  }
  CSelection* selection = PrepareSelection(context, 1);
  try {
    const HFDM store = document_->GetStore();
    FDMPAGESET set = ToStorePageSet(context.pageSet);
    const int count = FdmGetFigureCount(store, &set, context.page);
    // A negative count is a failure. An empty page is not: the loop does not run and the answer is
    // 0.
    if (count < 0) {
      Clear();
      return 0;
    }
    const uint32_t c = context.code;
    const bool pointOrSingle = (c & (code::kPoint | code::kSingle)) != 0;
    int start = 0;
    int step = 1;
    int steps = count;
    const int focus = context.pane ? context.pane->GetFocusFigure() : CEditPane::kNoFocusFigure;
    const bool focusApplies =
        pointOrSingle && !(c & code::kIgnoreFocus) && focus >= 0 && focus < count;
    if (focusApplies) {
      // A valid focus figure is the only one tested; the priority setting and the keep-if-hit step
      // then have no effect.
      start = focus;
      steps = 1;
    } else if (pointOrSingle && document_->GetApp()->Settings().selectPriority == 1) {
      // Walks backwards, so that of 5 figures number 4 is tried first and wins a single pick.
      // Picks with neither the point nor the single bit go upwards whatever the setting.
      start = count - 1;
      step = -1;
    }
    if (!focusApplies && (c & code::kKeepIfHit) && KeepSelectionIfHit(context)) return 1;
    int answer = 0;
    std::vector<uint8_t> record;
    // The loop is ended by steps and not by n, which lets one loop serve both directions and the
    // single focus figure.
    for (int n = start; steps-- > 0; n += step) {
      const FigureFilter filter = FilterFigure(n, context, &record);
      if (filter == FigureFilter::kSkipped) continue;
      if (filter == FigureFilter::kUnreadable) {
        Clear();
        return 0;
      }
      std::unique_ptr<CFigureObject> object = ObjectOf(document_, record.data());
      const int result = ApplyCodeToFigure(selection->Items(),
                                           PickedFigure{record.data(), object.get()}, n, context);
      if (result == kPickFailed) {
        Clear();
        return 0;
      }
      // Done when the set of items has changed; a kept item only had its points switched.
      if (result == kPickAdded || result == kPickRemoved) selection->InvalidateCaches();
      if (result == kPickAdded || result == kPickKept) answer = 1;
      // Removing a figure also ends a single pick, otherwise the same click would go on to select
      // the one beneath it. Misses and partial results let the search continue.
      if (result != kPickMissed && result != kPickPartly && (c & code::kSingle)) break;
    }
    return answer;
  } catch (...) {
    Clear();
    throw;
  }
}

// Tests whether the pick falls on a figure of the current selection, and if so puts that whole
// selection into this slot, so a click on one of several selected figures does not reduce them to
// one.
int CSelectionSlot::KeepSelectionIfHit(const SelectionContext& context) {
  CSelection* held = manager_ ? manager_->GetSelection(CSelectionManager::kCurrentSlot) : nullptr;
  if (!held || !selection_) return 0;
  // The walk empties this slot before each figure, and this slot may hold
  // the current selection itself: it walks a copy.
  CSelection current(document_);
  if (!current.CopyFrom(*held)) return 0;
  std::vector<uint8_t> record;
  for (const auto& kept : current.Items()) {
    const int n = kept->GetNumber();
    // With the slot empty a hit comes back as added. If the figure were still in the list,
    // ApplyCodeToFigure would take the hit as a second one and remove it.
    selection_->RemoveAll();
    // An unreadable figure is treated like a skipped one here and does not end the search.
    if (FilterFigure(n, context, &record) != FigureFilter::kTakesPart) continue;
    std::unique_ptr<CFigureObject> object = ObjectOf(document_, record.data());
    const int result = ApplyCodeToFigure(selection_->Items(),
                                         PickedFigure{record.data(), object.get()}, n, context);
    if (result == kPickFailed) {
      Clear();
      return 0;
    }
    if ((result == kPickAdded || result == kPickKept) &&
        CSelectionManager::IsFirstFigureOf(current, *selection_, 1, manager_->GetFeedbackState())) {
      selection_->CopyFrom(current);
      return 1;
    }
  }
  // None of the selected figures was hit, so what the last trial left behind is removed before the
  // caller starts its own walk.
  Clear();
  return 0;
}

// Steps through figures lying on top of each other, from the highest number down. With hits on 7,
// 5 and 2 and 5 as the current figure, the answer is 2. With 2 as the current one, or none, it
// goes back to 7.
int CSelectionSlot::SelectNextUnderPoint(const SelectionContext& context, CSelection* current) {
  if (!document_) return 0;
  CSelection* selection = PrepareSelection(context, 1);
  const int first = current && !current->IsEmpty() ? current->Items().front()->GetNumber() : -1;
  const HFDM store = document_->GetStore();
  FDMPAGESET set = ToStorePageSet(context.pageSet);
  const int count = FdmGetFigureCount(store, &set, context.page);
  int frontmost = -1;
  int previous = -1;
  bool answered = false;
  std::vector<uint8_t> record;
  for (int n = count - 1; n >= 0 && !answered; --n) {
    // Emptied on each turn so that the slot holds at most the figure just hit; when the loop stops
    // on an answer, that figure is already in place.
    selection->RemoveAll();
    if (FilterFigure(n, context, &record) != FigureFilter::kTakesPart ||
        !HitTest(record.data(), context)) {
      continue;
    }
    selection->ToggleFigure(n, kItemAtHead);
    if (frontmost < 0) frontmost = n;
    // Compared before previous is updated: the current figure must be the hit directly before this
    // one.
    answered = previous >= 0 && previous == first;
    previous = n;
  }
  if (!answered) {
    // The current figure was the last hit, or was not hit at all, so the selection starts over at
    // the frontmost hit. That may be the same figure again when it lies there alone.
    selection->RemoveAll();
    if (frontmost < 0) return 0;
    selection->ToggleFigure(frontmost, kItemAtHead);
  }
  selection->ExpandItems(0);
  return 1;
}
