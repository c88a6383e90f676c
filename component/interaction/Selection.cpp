/*
 * Keeps the list of selected figures of one page and answers questions about them by reading their
 * records and headers from the document's store. The page set, page and pane are the context of
 * those reads, so they have to be in place before figures are added. Beside the list stand cached
 * counts, two cached rectangles and an index of figure numbers. Adding a figure extends the caches
 * that are valid, while removing or renumbering marks them stale, and the getters rebuild what is
 * stale. Code that changes items_ directly has to keep the index and the caches in step itself.
 */
#include "interaction/Selection.h"

#include <algorithm>
#include <functional>
#include <new>

#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/FillRecord.h"
#include "geometry/PlaneMasks.h"
#include "interaction/SelectionRecordReader.h"
#include "interaction/SelectionRecords.h"
#include "shared/ByteOrder.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "view/errors/LibraryErrors.h"

using shared::FigureKind;
namespace counter = selection_counter;

CSelection::CSelection(CDravDoc* document) : document_(document) { Reset(); }

// Leaves pageSet_ and pane_ as they were. Init replaces both afterwards, and InitForPage does so
// when there is a document.
void CSelection::Reset() {
  RemoveAll();
  page_ = 0;
  code_ = kNewSelectionCode;
  rect_ = {kNoSelectionPoint, kNoSelectionPoint, kNoSelectionPoint, kNoSelectionPoint};
  point_ = {kNoSelectionPoint, kNoSelectionPoint};
  counts_.fill(0);
}

void CSelection::Init(const SelectionContext& context) {
  Reset();
  pageSet_ = context.pageSet;
  pane_ = context.pane;
  page_ = context.page;
  point_ = context.point;
  rect_ = context.rect;
  code_ = context.code;
}

void CSelection::InitForPage(int16_t page) {
  Reset();
  if (document_) {
    pageSet_ = document_->GetPageSet();
    pane_ = document_->GetActiveViewPane();
  }
  page_ = page;
  code_ = kWholePageCode;
}

// Replaces the context and leaves the items alone. The point is settled first because the
// degenerate rectangle is built from it. Code 5 has bit 0x01, so a point (100, 200) gives the
// rectangle (100, 200, 100, 200); code 4 lacks the bit and takes the context's rectangle.
void CSelection::SetContext(const SelectionContext& context) {
  pageSet_ = context.pageSet;
  pane_ = context.pane;
  page_ = context.page;
  code_ = context.code;
  point_ = context.code == kWholePageCode ? FDMPOINT{kNoSelectionPoint, kNoSelectionPoint}
                                          : context.point;
  if (context.code == kWholePageCode || (context.code & kPointPickBit)) {
    rect_ = {point_.x, point_.y, point_.x, point_.y};
  } else {
    rect_ = context.rect;
  }
}

void CSelection::SetPickPoint(FDMPOINT point) {
  point_ = point;
  rect_ = {point.x, point.y, point.x, point.y};
}

void CSelection::InvalidateCaches() {
  countsValid_ = false;
  regionValid_ = false;
  dataRegionValid_ = false;
}

// For changes that move or resize figures but leave their kinds and locks alone, so that the
// counts need no new read.
void CSelection::InvalidateRegions() {
  regionValid_ = false;
  dataRegionValid_ = false;
}

// An empty map is exact for an empty list, so the index counts as valid here, provided the current
// renumbering stamp is taken with it.
void CSelection::RemoveAll() {
  items_.clear();
  numberCounts_.clear();
  numbersValid_ = true;
  numbersRenumberings_ = CSelectionItem::Renumberings();
  InvalidateCaches();
}

void CSelection::RebuildNumberIndex() {
  // Left stale should the map fail to grow on the way.
  numbersValid_ = false;
  numberCounts_.clear();
  for (const auto& item : items_) ++numberCounts_[item->GetNumber()];
  numbersValid_ = true;
  // The stamp ties the index to this moment. A later renumbering moves the counter on, and
  // HoldsNumber then builds the index again.
  numbersRenumberings_ = CSelectionItem::Renumberings();
}

bool CSelection::HoldsNumber(int n) {
  if (!numbersValid_ || numbersRenumberings_ != CSelectionItem::Renumberings()) {
    RebuildNumberIndex();
  }
  return numberCounts_.contains(n);
}

// The flag is down while the map grows, so an allocation failure leaves the index stale instead of
// wrong. An index outdated by a renumbering may be counted into without harm, since its stamp
// still differs and HoldsNumber rebuilds it.
void CSelection::CountNumber(int number) {
  if (!numbersValid_) return;
  numbersValid_ = false;
  ++numberCounts_[number];
  numbersValid_ = true;
}

// The number has to be read before the erase destroys the item. A figure added twice without the
// duplicate check has count 2; erasing one item leaves 1, so the number is still held. The caches
// are left to the caller, which marks them stale.
SelectionItemList::iterator CSelection::EraseItem(SelectionItemList::iterator it) {
  if (numbersValid_) {
    auto count = numberCounts_.find((*it)->GetNumber());
    if (count != numberCounts_.end() && --count->second == 0) numberCounts_.erase(count);
  }
  return items_.erase(it);
}

bool CSelection::ReadRecord(int n, std::vector<uint8_t>* record) const {
  if (!document_ || n < 0) return false;
  // The buffer has the full composite size and is zeroed, so whatever the read does not fill is
  // zero and nothing of an earlier record remains.
  record->assign(CDravDoc::kCompositeRecordBytes, 0);
  return document_->ReadFigureFrom(&pageSet_, page_, n, record->data(),
                                   static_cast<int>(record->size()), FDM_PART_WHOLE) != 0;
}

bool CSelection::ReadStoredExtent(int n, FDMRECT* out) const {
  if (!document_ || n < 0) return false;
  FDMPAGESET set = ToStorePageSet(pageSet_);
  uint8_t header[FDM_FIGURE_INFO_BYTES] = {};
  // The header read names no page: it works on the page selected in the store, so the selection
  // has to come first.
  if (!FdmSelectPage(document_->GetStore(), &set, page_) ||
      !FdmReadFigureHeader(document_->GetStore(), n, header)) {
    return false;
  }
  *out = ExtentOfHeader(header);
  return true;
}

bool CSelection::RecordBounds(const uint8_t* record, FDMRECT* out) const {
  uint8_t bounds[FDM_BOUNDS_BYTES] = {};
  if (!document_ ||
      !FdmGetFigureBounds(document_->GetStore(), record, bounds, FDM_BOUNDS_WITH_LINE)) {
    return false;
  }
  *out = ExtentOfHeader(bounds);
  return true;
}

// One block receives all headers, the header of numbers[i] starting at i * FDM_FIGURE_INFO_BYTES,
// so the extents come out in the order of the numbers. out is resized after both store calls
// succeed and is untouched on failure. The callers do not pass an empty list.
bool CSelection::ReadStoredExtents(std::span<const int32_t> numbers,
                                   std::vector<FDMRECT>* out) const {
  if (!document_) return false;
  FDMPAGESET set = ToStorePageSet(pageSet_);
  std::vector<uint8_t> headers(numbers.size() * FDM_FIGURE_INFO_BYTES);
  if (!FdmSelectPage(document_->GetStore(), &set, page_) ||
      !FdmReadFigureHeaders(document_->GetStore(), static_cast<int>(numbers.size()), numbers.data(),
                            headers.data())) {
    return false;
  }
  out->resize(numbers.size());
  for (size_t i = 0; i < numbers.size(); ++i) {
    (*out)[i] = ExtentOfHeader(headers.data() + i * FDM_FIGURE_INFO_BYTES);
  }
  return true;
}

// Counts and unions can grow by one figure without a look at the others. They cannot shrink that
// way, which is why removals mark the caches stale instead.
void CSelection::TakeIntoCaches(const uint8_t* record, const FDMRECT& extent) {
  if (countsValid_) CountFigure(record, &extent);
  if (regionValid_) UniteRect(&region_, extent);
  if (dataRegionValid_) {
    FDMRECT bounds{};
    if (RecordBounds(record, &bounds)) {
      UniteRect(&dataRegion_, bounds);
    } else {
      // The new figure is in the list but its bounds are unknown, so the old union no longer
      // covers the selection.
      dataRegionValid_ = false;
    }
  }
}

CSelectionItem* CSelection::InsertItem(int n, int position) {
  // The item holds a 16-bit number. The index below therefore counts the number the item carries,
  // not the argument.
  auto item = std::make_unique<CSelectionItem>(static_cast<int16_t>(n));
  auto at = position == kItemAtHead ? items_.begin() : items_.end();
  CSelectionItem* added = items_.insert(at, std::move(item))->get();
  CountNumber(added->GetNumber());
  return added;
}

// Both reads come before the insertion, so a figure without extent or record leaves the list, the
// index and the caches as they were. With a check other than 1 the same number can be added again.
CSelectionItem* CSelection::AddFigure(int n, int position, int check) {
  if (n < 0 || (check == 1 && HoldsNumber(n))) return nullptr;
  FDMRECT extent{};
  if (!ReadStoredExtent(n, &extent)) return nullptr;
  const uint8_t* record = addReader_.Read(n);
  if (!record) return nullptr;
  CSelectionItem* added = InsertItem(n, position);
  TakeIntoCaches(record, extent);
  return added;
}

bool CSelection::AddFiguresAtHead(std::span<const int16_t> numbers,
                                  std::span<const uint8_t* const> records) {
  // Below this many figures the calls of one AddFigure each cost no more.
  constexpr size_t kFiguresForOneRead = 32;
  const std::vector<int32_t> wanted(numbers.begin(), numbers.end());
  std::vector<FDMRECT> extents;
  if (wanted.size() < kFiguresForOneRead ||
      std::any_of(wanted.begin(), wanted.end(), [](int32_t n) { return n < 0; }) ||
      !ReadStoredExtents(wanted, &extents)) {
    // Figure by figure, which stops where a figure has no extent, as the
    // one read would not say where.
    for (size_t i = numbers.size(); i-- > 0;) {
      if (!AddFigure(numbers[i], kItemAtHead, 1)) return false;
    }
    return true;
  }
  // An empty selection filled with ascending numbers (an undo record's
  // state) holds no number twice: nothing needs looking up, and the counts
  // and the Region are made from the records and extents read here, so
  // that the commit that follows reads nothing again.
  const bool fresh =
      items_.empty() && std::adjacent_find(wanted.begin(), wanted.end(),
                                           std::greater_equal<int32_t>()) == wanted.end();
  if (fresh) {
    // With the index marked stale, CountNumber does nothing during the pass. The next HoldsNumber
    // builds the index once for all items.
    numbersValid_ = false;
    // Zero counts are exact for the empty list, so marking them valid lets TakeIntoCaches count
    // each figure as it is inserted. Both regions are marked stale so that nothing is united with
    // an old rectangle.
    counts_.fill(0);
    countsValid_ = true;
    countsCoverItems_ = true;
    regionValid_ = false;
    dataRegionValid_ = false;
  }
  CSelectionRecordReader reader(*this, CSelectionRecordReader::Reach::kPass,
                                GetCount() + static_cast<int>(numbers.size()));
  // Each figure goes to the head, so the walk runs backwards to give the order asked for: 3, 5, 9
  // is inserted as 9, then 5, then 3. A failure on the way leaves the figures inserted so far
  // selected.
  for (size_t i = numbers.size(); i-- > 0;) {
    if (!fresh && HoldsNumber(numbers[i])) return false;
    // The caller's records are used when there is one for each number; with any other count every
    // record is read here.
    const uint8_t* record = records.size() == numbers.size() ? records[i] : reader.Read(numbers[i]);
    if (!record) return false;
    InsertItem(numbers[i], kItemAtHead);
    TakeIntoCaches(record, extents[i]);
  }
  if (fresh) {
    region_ = extents.front();
    for (const FDMRECT& extent : extents) UniteRect(&region_, extent);
    regionValid_ = true;
  }
  return true;
}

CSelectionItem* CSelection::AddItemCopy(const CSelectionItem& source, int position) {
  CSelectionItem* added = AddFigure(source.GetNumber(), position, 1);
  if (added) added->TakeContentOf(source);
  return added;
}

// A successful removal answers 1 as well, so the result does not tell whether the figure is now
// selected.
int CSelection::ToggleFigure(int n, int position) {
  if (RemoveFigure(n)) return 1;
  return AddFigure(n, position, 1) ? 1 : 0;
}

// The index turns away a number that is not selected without a walk of the list. Of several items
// with the same number, the one nearest the head goes.
int CSelection::RemoveFigure(int n) {
  if (!HoldsNumber(n)) return 0;
  for (auto it = items_.begin(); it != items_.end(); ++it) {
    if ((*it)->GetNumber() != n) continue;
    EraseItem(it);
    InvalidateCaches();
    return 1;
  }
  return 0;
}

// The shift has to come before the add, or the duplicate check would refuse n when it is already
// selected. With items 2, 5, 7 and n = 5 the items become 2, 6, 8, and then 5 is added. The caches
// are stale by then, so AddFigure takes nothing into them. If the add fails, the shift stays.
CSelectionItem* CSelection::InsertFigureAt(int n, int position) {
  for (const auto& item : items_) {
    if (item->GetNumber() >= n) item->SetNumber(static_cast<int16_t>(item->GetNumber() + 1));
  }
  InvalidateCaches();
  return AddFigure(n, position, 1);
}

void CSelection::RenumberItem(Position node, int number) {
  if (node == items_.end()) return;
  (*node)->SetNumber(static_cast<int16_t>(number));
  InvalidateCaches();
}

// The item at node is shifted too. With items 2, 5, 7, node at 5, direction 0 and delta -1, the
// result is 2, 4, 6; with direction 1 it is 1, 4, 7.
void CSelection::ShiftFigureNumbers(Position node, int direction, int delta) {
  if (node == items_.end()) return;
  for (;;) {
    (*node)->SetNumber(static_cast<int16_t>((*node)->GetNumber() + delta));
    if (direction != 0) {
      // Tested before the step, because the first position of a list must not be decremented.
      if (node == items_.begin()) break;
      --node;
    } else if (++node == items_.end()) {
      break;
    }
  }
  InvalidateCaches();
}

CSelectionItem* CSelection::FindItem(int n) const {
  for (const auto& item : items_) {
    if (item->GetNumber() == n) return item.get();
  }
  return nullptr;
}

CSelectionItem* CSelection::GetItemAt(int k) const {
  if (k < 0 || k >= GetCount()) return nullptr;
  return std::next(items_.begin(), k)->get();
}

// k = 0 becomes index -1, which GetItemAt answers with null, so it gives -1 like a k past the end.
int CSelection::GetNthFigureNumber(int k) const {
  const CSelectionItem* item = GetItemAt(k - 1);
  return item ? item->GetNumber() : -1;
}

int CSelection::NextFigureNumber(Position& node) {
  if (node == items_.end()) return -1;
  const int number = (*node)->GetNumber();
  ++node;
  return number;
}

int CSelection::PrevFigureNumber(Position& node) {
  if (node == items_.end()) return -1;
  const int number = (*node)->GetNumber();
  // The end position serves as the stop mark in both directions, so a backward loop ends on the
  // same test as a forward one.
  node = node == items_.begin() ? items_.end() : std::prev(node);
  return number;
}

// With items 2, 5, 7 and n = 5 the answer is 1, or 2 when inclusive is 1. Any other value of
// inclusive leaves n itself out.
int CSelection::CountBelow(int n, int inclusive) const {
  return static_cast<int>(std::count_if(items_.begin(), items_.end(), [&](const auto& item) {
    return item->GetNumber() < n || (inclusive == 1 && item->GetNumber() == n);
  }));
}

int CSelection::CountAbove(int n, int inclusive) const {
  return static_cast<int>(std::count_if(items_.begin(), items_.end(), [&](const auto& item) {
    return item->GetNumber() > n || (inclusive == 1 && item->GetNumber() == n);
  }));
}

int CSelection::CountKind(int code) {
  if (code < 0 || code >= counter::kCount) return 0;
  if (!countsValid_) RebuildCounts();
  return counts_[static_cast<size_t>(code)];
}

void CSelection::RebuildCounts() {
  counts_.fill(0);
  countsCoverItems_ = true;
  // The extents the store keeps are the bounds of the geometry, read for
  // all items in one call; figure by figure when that call fails.
  std::vector<int32_t> numbers;
  numbers.reserve(items_.size());
  for (const auto& item : items_) numbers.push_back(item->GetNumber());
  std::vector<FDMRECT> extents;
  // A negative number rules out the common read. CountFigure then gets no extent and measures each
  // figure from its record.
  const bool stored =
      std::all_of(numbers.begin(), numbers.end(), [](int32_t n) { return n >= 0; }) &&
      !numbers.empty() && ReadStoredExtents(numbers, &extents);
  CSelectionRecordReader reader(*this);
  size_t i = 0;
  for (const auto& item : items_) {
    if (const uint8_t* record = reader.Read(item->GetNumber())) {
      CountFigure(record, stored ? &extents[i] : nullptr);
    } else {
      // The counts still become valid, but a zero in them no longer proves that no such figure is
      // selected. DropFlaggedFigures checks this flag before it relies on the locked count.
      countsCoverItems_ = false;
    }
    // Steps for unreadable figures too, so that extents[i] stays the extent of the current item.
    ++i;
  }
  countsValid_ = true;
}

namespace {

// A horizontal line from (0, 10) to (50, 10) has width 50 but height 0, so it has no extent in
// this sense.
bool HasWidthAndHeight(const FDMRECT& box) {
  return box.left != box.right && box.top != box.bottom;
}

}  // namespace

void CSelection::CountFigure(const uint8_t* record, const FDMRECT* storedExtent) {
  const bool locked = IsLockedRecord(record);
  if (locked) ++counts_[counter::kLocked];
  const HFDM store = document_ ? document_->GetStore() : nullptr;
  // The extent the store keeps for a figure is the bounds of its geometry
  // (flag 0), so a figure read with its extent is not measured again. The
  // bounds with the line widen the geometry's on every side, so a figure
  // whose geometry has an extent has one with its line too: the store is
  // asked for the wider bounds only when the geometry has none.
  const bool extent = storedExtent ? HasWidthAndHeight(*storedExtent) : HasExtent(store, record, 0);
  // The second measurement runs just for flat or empty geometry, such as a straight horizontal or
  // vertical line, where the line width may still give the figure an extent.
  if (extent || HasExtent(store, record, FDM_BOUNDS_WITH_LINE)) {
    ++counts_[counter::kWithLineExtent];
  }
  if (extent) ++counts_[counter::kWithExtent];
  for (int index : CounterPairsOf(document_, record)) {
    // This counter has no locked twin. Adding 1 for a locked control would count it at 61 and miss
    // it at 60.
    if (index == counter::kPlayingControls) {
      ++counts_[counter::kPlayingControls];
    } else {
      // The pairs give the even index of a class, and a locked figure goes one further: locked
      // lines count at 3 instead of 2.
      ++counts_[static_cast<size_t>(index + (locked ? 1 : 0))];
    }
  }
}

namespace {

// The union of the rectangle rectOf gives for each item's figure number,
// from the head; false for an empty list or as soon as one cannot be had.
template <typename RectOf>
bool UniteItemRects(const SelectionItemList& items, RectOf rectOf, FDMRECT* out) {
  FDMRECT united{};
  bool any = false;
  for (const auto& item : items) {
    FDMRECT rect{};
    if (!rectOf(item->GetNumber(), &rect)) return false;
    // The first rectangle is taken as it is, so that the zeros united starts with do not enter the
    // union.
    any ? UniteRect(&united, rect) : void(united = rect);
    any = true;
  }
  if (any) *out = united;
  return any;
}

}  // namespace

// Marks every cache stale first, so the Region is the one valid cache after success. An empty
// selection fails, as there is no first extent to start from.
bool CSelection::ComputeRegion() {
  InvalidateCaches();
  std::vector<int32_t> numbers;
  numbers.reserve(items_.size());
  for (const auto& item : items_) numbers.push_back(item->GetNumber());
  std::vector<FDMRECT> extents;
  if (numbers.empty() || !ReadStoredExtents(numbers, &extents)) return false;
  region_ = extents.front();
  for (const FDMRECT& extent : extents) UniteRect(&region_, extent);
  regionValid_ = true;
  // The counts are read again when next asked for (CountKind), not here:
  // a run that only redraws its figures never asks.
  return true;
}

// Needs the whole record of every figure, unlike ComputeRegion, which gets by with the headers.
// One unreadable figure fails it, and dataRegion_ then stays stale.
bool CSelection::ComputeDataRegion() {
  InvalidateCaches();
  CSelectionRecordReader reader(*this);
  auto boundsOf = [this, &reader](int n, FDMRECT* out) {
    const uint8_t* record = reader.Read(n);
    return record && RecordBounds(record, out);
  };
  if (!UniteItemRects(items_, boundsOf, &dataRegion_)) return false;
  dataRegionValid_ = true;
  return true;
}

int CSelection::GetRegion(FDMRECT* out) {
  if (!out) return 0;
  if (!regionValid_ && !ComputeRegion()) return 0;
  *out = region_;
  return 1;
}

int CSelection::GetDataRegion(FDMRECT* out) {
  if (!out) return 0;
  if (!dataRegionValid_ && !ComputeDataRegion()) return 0;
  *out = dataRegion_;
  return 1;
}

FDMPOINT CSelection::GetDataRegionOrigin() {
  FDMRECT region{};
  if (!GetDataRegion(&region)) return {kNoSelectionPoint, kNoSelectionPoint};
  return {region.left, region.top};
}

// The outputs are written after the walk, so an unreadable record returns 0 and leaves them
// untouched. The walk ends early once all three flags are set, and an empty selection answers 1
// with the flags cleared.
int CSelection::ScanOutlineKinds(int* outline, int* closable, int* points) {
  OutlineKindFlags flags;
  CSelectionRecordReader reader(*this);
  for (const auto& item : items_) {
    const uint8_t* record = reader.Read(item->GetNumber());
    if (!record) return 0;
    ScanRecordOutlineKinds(document_->GetStore(), record, &flags);
    if (flags.AllSet()) break;
  }
  if (outline) *outline = flags.outline;
  if (closable) *closable = flags.closable;
  if (points) *points = flags.points;
  return 1;
}

// Copying onto itself has to return before RemoveAll, which would delete the source. document_ is
// not copied: the target keeps its own.
int CSelection::CopyFrom(const CSelection& other) {
  if (&other == this) return 1;
  RemoveAll();
  try {
    for (const auto& item : other.items_) {
      auto copy = std::make_unique<CSelectionItem>();
      copy->CopyFrom(*item);
      items_.push_back(std::move(copy));
    }
    // The items were put in without CountNumber, so the index has to be built again.
    numbersValid_ = false;
  } catch (const std::bad_alloc&) {
    // Drops the partial copy. The context has not been touched yet and stays that of this
    // selection.
    RemoveAll();
    return 0;
  }
  pageSet_ = other.pageSet_;
  pane_ = other.pane_;
  page_ = other.page_;
  code_ = other.code_;
  rect_ = other.rect_;
  point_ = other.point_;
  // The caches can be copied with their flags because the items and the context they were made
  // from are now the same.
  counts_ = other.counts_;
  countsValid_ = other.countsValid_;
  countsCoverItems_ = other.countsCoverItems_;
  region_ = other.region_;
  regionValid_ = other.regionValid_;
  dataRegion_ = other.dataRegion_;
  dataRegionValid_ = other.dataRegionValid_;
  return 1;
}

// Walks both lists once, which works because both ascend. Merging 3, 5, 8 into 2, 5 inserts 3
// before 5, gives 5 the other's content and appends 8. A negative number stops the merge, and what
// was merged before it stays.
int CSelection::MergeFrom(const CSelection& other) {
  if (&other == this) return 1;
  auto at = items_.begin();
  for (const auto& theirs : other.items_) {
    if (theirs->GetNumber() < 0) return 0;
    while (at != items_.end() && (*at)->GetNumber() < theirs->GetNumber()) ++at;
    if (at != items_.end() && (*at)->GetNumber() == theirs->GetNumber()) {
      (*at)->TakeContentOf(*theirs);
      ++at;
      continue;
    }
    auto copy = std::make_unique<CSelectionItem>();
    copy->CopyFrom(*theirs);
    // Inserting leaves at on the same larger item, the right place to compare the next number
    // with.
    items_.insert(at, std::move(copy));
    numbersValid_ = false;
    InvalidateCaches();
  }
  return 1;
}

namespace {

// Sorting a list relinks its nodes, so pointers to items stay good. Neither the index nor the
// caches depend on the order, so none of them is marked stale.
void SortItemList(SelectionItemList& list) {
  list.sort([](const auto& a, const auto& b) { return a->GetNumber() < b->GetNumber(); });
  for (const auto& item : list) {
    if (item->GetChildCount() > 0) SortItemList(item->Children());
  }
}

}  // namespace

int CSelection::SortByFigureNumber() {
  SortItemList(items_);
  return 1;
}

// Reads just the head of each record, which is enough for the lock test. A failed read ends the
// walk at once, with the locked figures found before it already removed.
int CSelection::DropFlaggedFigures() {
  // Counts that read every item and found no locked figure answer without
  // reading the heads again (a command's check has just counted them).
  if (countsValid_ && countsCoverItems_ && counts_[counter::kLocked] == 0) return 0;
  uint8_t head[FDM_HEAD_BYTES] = {};
  for (auto it = items_.begin(); it != items_.end();) {
    if (!document_ || !document_->ReadFigureFrom(&pageSet_, page_, (*it)->GetNumber(), head,
                                                 sizeof head, FDM_PART_HEAD)) {
      return kDropReadFailed;
    }
    if (IsLockedRecord(head)) {
      it = EraseItem(it);
      InvalidateCaches();
    } else {
      ++it;
    }
  }
  return 0;
}

int CSelection::DropUnselectablePlanes() {
  if (!document_ || !pane_) return 0;
  const HFDM store = document_->GetStore();
  FDMPAGESET set = ToStorePageSet(pageSet_);
  int dropped = 0;
  // Nothing in the walk selects another page: the page is selected once,
  // before the first header is read.
  if (!items_.empty() && !FdmSelectPage(store, &set, page_)) RaiseFigureStoreError(store);
  // The headers of all items in one store call; when that call fails, each
  // is read on its own, so that the error raised is the failing figure's.
  std::vector<int32_t> numbers;
  numbers.reserve(items_.size());
  for (const auto& item : items_) numbers.push_back(item->GetNumber());
  std::vector<uint8_t> headers(numbers.size() * FDM_FIGURE_INFO_BYTES);
  // True when headers holds a header for every item; otherwise the loop below fills own one figure
  // at a time.
  const bool together =
      !numbers.empty() &&
      FdmReadFigureHeaders(store, static_cast<int>(numbers.size()), numbers.data(), headers.data());
  size_t i = 0;
  // i counts the items as they were when the headers were read, so it steps for removed items too.
  // With items 4, 6, 9, removing 6 still leads to the third header for 9.
  for (auto it = items_.begin(); it != items_.end(); ++i) {
    uint8_t own[FDM_FIGURE_INFO_BYTES] = {};
    const uint8_t* header = together ? headers.data() + i * FDM_FIGURE_INFO_BYTES : own;
    if (!together && !FdmReadFigureHeader(store, (*it)->GetNumber(), own)) {
      RaiseFigureStoreError(store);
    }
    if (pane_->IsPlaneSelectable(shared::ReadU16LE(header + kHeaderPlaneAt))) {
      ++it;
      continue;
    }
    it = EraseItem(it);
    InvalidateCaches();
    dropped = 1;
  }
  return dropped;
}

int CSelection::ContainsFirstItemOf(const CSelection& other) const {
  if (other.items_.empty()) return 0;
  const CSelectionItem& first = *other.items_.front();
  for (const auto& item : items_) {
    if (item->Contains(first)) return 1;
  }
  return 0;
}

int CSelection::HasPointSelection() const {
  for (const auto& item : items_) {
    if (item->HasPointsDeep()) return 1;
  }
  return 0;
}

// The figures themselves stay selected. The counts and regions describe whole figures, so they
// remain valid.
void CSelection::ClearSubSelections() {
  for (const auto& item : items_) {
    item->ClearRanges();
    item->ClearChildren();
  }
}

// Unlike ClearSubSelections this keeps the child items and drops just the points, at every depth.
void CSelection::ClearPointSelections() {
  for (const auto& item : items_) item->ClearRangesDeep();
}

bool CSelection::ExpandChildItems(CSelectionItem* item, const uint8_t* record) {
  return ExpandRecordItem(document_, item, record, 0);
}

bool CSelection::ExpandItemForFigure(CSelectionItem* item, const uint8_t* record,
                                     int selectPoints) {
  return ExpandRecordItem(document_, item, record, selectPoints);
}

void CSelection::ExpandItems(int selectPoints) {
  CSelectionRecordReader reader(*this);
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    CSelectionItem* item = it->get();
    if (item->GetChildCount() > 0 && selectPoints == 0) continue;
    const uint8_t* record = reader.Read(item->GetNumber());
    if (!record || !ExpandItemForFigure(item, record, selectPoints)) {
      // Clears the items already expanded as well, so that a failure does not leave the selection
      // expanded in part.
      ClearSubSelections();
      return;
    }
  }
}

// Path 12, 3, -1, 5 finds or adds figure 12, then its child 3, stops at -1 and toggles point 5 of
// that child. Path 12, -1, -1, 5 toggles point 5 of the figure itself. With a negative point index
// the items on the way are still added.
int CSelection::TogglePointByPath(const int16_t path[4]) {
  CSelectionItem* item = FindItem(path[0]);
  if (!item) item = AddFigure(path[0], kItemAtTail, 1);
  if (!item) return 0;
  for (int step = 1; step < 3 && path[step] >= 0; ++step) {
    item = item->GetOrAddChild(path[step], kItemAtTail);
    if (!item) return 0;
  }
  if (path[3] >= 0) item->TogglePoint(path[3]);
  return 1;
}

int CSelection::CheckPointLimit(const uint8_t* record) { return RecordPointLimit(record); }

// Starts from the answer for no editable points, which is also what an empty selection gets.
// Unreadable figures are passed over, and the walk stops at the first answer below the limit, as
// nothing can better it.
int CSelection::CanTakeMorePoints() {
  int answer = kPointsNotEditable;
  CSelectionRecordReader reader(*this);
  for (const auto& item : items_) {
    if (answer == kPointsBelowLimit) break;
    if (const uint8_t* record = reader.Read(item->GetNumber())) {
      answer = CombinePointLimits(answer, DeepPointLimit(document_->GetStore(), record));
    }
  }
  return answer;
}

// A figure whose record cannot be read is removed like one that cannot be edited.
// KeepPointEditableRecord gets the item along with the record because it works on the child items
// too.
int CSelection::KeepPointEditableFigures() {
  CSelectionRecordReader reader(*this);
  for (auto it = items_.begin(); it != items_.end();) {
    const uint8_t* record = reader.Read((*it)->GetNumber());
    if (record && KeepPointEditableRecord(document_->GetStore(), it->get(), record)) {
      ++it;
    } else {
      it = EraseItem(it);
      InvalidateCaches();
    }
  }
  return GetCount();
}

// Looks at the selected points of each item against its record and stops at the first match.
// Unreadable figures count as having none.
int CSelection::HasSelectedBezierRange(BezierRangeTest test) {
  CSelectionRecordReader reader(*this);
  for (const auto& item : items_) {
    const uint8_t* record = reader.Read(item->GetNumber());
    if (record && HasBezierRange(document_->GetStore(), item.get(), record, test)) {
      return 1;
    }
  }
  return 0;
}

int CSelection::HasSelectedBezierPoints() {
  return HasSelectedBezierRange(BezierRangeTest::kAnyRange);
}

int CSelection::HasSelectedBezierRun() {
  return HasSelectedBezierRange(BezierRangeTest::kRunOfTwo);
}
