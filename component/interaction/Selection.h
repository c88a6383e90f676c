// CSelection: a set of figures of one page of one page set, and inside
// them optionally selected child figures (children of fills and composites,
// to any depth) and selected points. The selection manager keeps one in
// each of its slots; edit commands, undo records and modes build temporary
// ones of their own.
//
// Figures are addressed by figure number (their position in the page's
// figure order, 0 the backmost) and read through the document's figure
// store. The selection caches derived data (counters by kind code, the
// union of the figures' stored extents (the Region) and the union of the
// bounds computed from their records (the DataRegion)); a cache is either
// valid and exact or marked stale, and is rebuilt on demand.
//
// Rules of ours where the model leaves them open:
// - The DataRegion reads each record whole (up to the composite limit), so
//   that large composites have a data region as well.
// - The item list is a standard list; positions are its iterators, and the
//   end position stands for "no node".
// - The duplicate check of AddFigure and RemoveFigure goes through an index
//   of the items' numbers. Handing out the list or a position marks it
//   stale, and renumbering any item is noticed through
//   CSelectionItem::Renumberings(); a list or position taken before an
//   AddFigure is not used to insert, erase or replace items after it.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <span>
#include <unordered_map>
#include <vector>

#include "bwfdm/FdmTypes.h"
#include "interaction/SelectionRecordReader.h"
#include "interaction/SelectionRecords.h"
#include "interaction/items/SelectionItem.h"
#include "shared/PageSetRecord.h"

class CDravDoc;
class CEditPane;
class CFigureObject;

// The parameter record of every selection operation.
struct SelectionContext {
  shared::PageSetRecord pageSet{};
  CEditPane* pane = nullptr;
  FDMRECT rect{};  // the pick rectangle
  FDMPOINT point{};
  uint32_t code = 0;
  int16_t page = 0;
};

// The coordinate that marks an absent pick point, rectangle or origin.
inline constexpr int32_t kNoSelectionPoint = -16384;

// Selection codes the model itself knows: the code of a new selection, the
// code of page-wide selections built without a pick, and the point-pick bit.
inline constexpr uint32_t kNewSelectionCode = 4;
inline constexpr uint32_t kWholePageCode = 1024;
inline constexpr uint32_t kPointPickBit = 0x01;

// Counter indices (kind codes) of the per-kind counters. An odd index is
// the same class of figure when it is locked.
namespace selection_counter {
inline constexpr int kLineLike = 0;
inline constexpr int kLines = 2;
inline constexpr int kEllipses = 4;
inline constexpr int kPolylines = 6;
inline constexpr int kFreeCurves = 8;
inline constexpr int kBeziers = 10;
inline constexpr int kPoints = 12;
inline constexpr int kPointSets = 14;
inline constexpr int kFills = 16;
inline constexpr int kGroups = 18;  // fills of two or more outlines, and composites
inline constexpr int kComposites = 20;
inline constexpr int kSubKind1 = 22;
inline constexpr int kSubKind2 = 24;
inline constexpr int kSpecialFigures = 26;
inline constexpr int kSubKind3 = 28;
inline constexpr int kDimensions = 30;
inline constexpr int kGuidePosts = 32;
inline constexpr int kSpecialType56 = 34;
inline constexpr int kSimpleTextFrames = 36;
inline constexpr int kImageFrames = 38;
inline constexpr int kLargeImageFrames = 40;
inline constexpr int kReferences = 42;
inline constexpr int kPasteFrames = 44;
inline constexpr int kKind14Frames = 46;
inline constexpr int kOtherOleFrames = 48;
inline constexpr int kPictureControls = 50;
inline constexpr int kItemType1Or2 = 52;
inline constexpr int kChartControls = 54;
inline constexpr int kMovieControls = 56;
inline constexpr int kMarqueeControls = 58;
inline constexpr int kPlayingControls = 60;  // picture, movie or marquee, locked or not
inline constexpr int kLocked = 62;
inline constexpr int kWithLineExtent = 63;  // bounds with the line have width and height
inline constexpr int kWithExtent = 64;      // the geometry's bounds have width and height
inline constexpr int kCount = 65;
}  // namespace selection_counter

class CSelection {
 public:
  using Position = SelectionItemList::iterator;

  explicit CSelection(CDravDoc* document);
  ~CSelection() { RemoveAll(); }
  CSelection(const CSelection&) = delete;
  CSelection& operator=(const CSelection&) = delete;

  // Construction and context. Every builder leaves the caches stale.
  // Page 0, code 4, no pick rectangle or point, no items.
  void Reset();
  // Reset, then page set, pane, page, pick point, rectangle and code of the
  // context, unchanged.
  void Init(const SelectionContext& context);
  // The document's own page set, the active view's pane, the page, code
  // 1024.
  void InitForPage(int16_t page);
  // Takes page set, pane, page, code and pick point; code 1024 has no pick
  // point; code 1024 and point codes (bit 0x01) have the degenerate pick
  // rectangle at the pick point, other codes the context's rectangle.
  void SetContext(const SelectionContext& context);

  CDravDoc* GetDocument() const { return document_; }
  CEditPane* GetPane() const { return pane_; }
  void SetPane(CEditPane* pane) { pane_ = pane; }
  const shared::PageSetRecord& GetPageSet() const { return pageSet_; }
  int16_t GetPage() const { return page_; }
  void SetPage(int16_t page) { page_ = page; }
  uint32_t GetCode() const { return code_; }
  void SetCode(uint32_t code) { code_ = code; }
  const FDMRECT& GetPickRect() const { return rect_; }
  FDMPOINT GetPickPoint() const { return point_; }
  // The pick point, and the degenerate pick rectangle at it.
  void SetPickPoint(FDMPOINT point);

  // Items.
  int GetCount() const { return static_cast<int>(items_.size()); }
  bool IsEmpty() const { return items_.empty(); }
  // The list and its positions let the caller change the items, so handing
  // them out leaves the index of numbers stale.
  Position Head() {
    numbersValid_ = false;
    return items_.begin();
  }
  // The last item, End() when empty.
  Position Tail() {
    numbersValid_ = false;
    return items_.empty() ? items_.end() : std::prev(items_.end());
  }
  Position End() {
    numbersValid_ = false;
    return items_.end();
  }
  SelectionItemList& Items() {
    numbersValid_ = false;
    return items_;
  }
  const SelectionItemList& Items() const { return items_; }
  // Deletes every item and marks the caches stale.
  void RemoveAll();

  // Figures.
  // Adds figure n at the head (position 1) or the tail; null when n is
  // negative, already selected under check 1, without a stored extent or
  // unreadable. Valid caches take the new figure in.
  CSelectionItem* AddFigure(int n, int position, int check);
  // Adds the figures so that they stand at the head in the order given, as
  // AddFigure (head, check 1) of each from the last to the first does, and
  // stops where that would stop; false then. Many figures are read with
  // one store call for their extents and one pass over their records.
  // records, when given, holds the whole record of each figure as the
  // caller read it (one per number), which the caches then take instead of
  // reading them again.
  bool AddFiguresAtHead(std::span<const int16_t> numbers,
                        std::span<const uint8_t* const> records = {});
  // Adds a deep copy of the item (its figure, child items and points) at the
  // head or the tail; null as AddFigure with the duplicate check answers.
  CSelectionItem* AddItemCopy(const CSelectionItem& source, int position);
  // Removes figure n when selected, else adds it (duplicate check); 1 on
  // success, 0 when the add fails.
  int ToggleFigure(int n, int position);
  // 1 when an item was removed.
  int RemoveFigure(int n);
  // A figure was inserted into the page at n: items numbered n or above
  // move up by one, then figure n is added.
  CSelectionItem* InsertFigureAt(int n, int position);
  void RenumberItem(Position node, int number);
  // Adds delta to the numbers from node to the tail, or to the head when
  // direction is nonzero.
  void ShiftFigureNumbers(Position node, int direction, int delta);
  CSelectionItem* FindItem(int n) const;
  // k counts from 0; null past the end.
  CSelectionItem* GetItemAt(int k) const;
  // k counts from 1; -1 when there is no k-th item.
  int GetNthFigureNumber(int k) const;
  // The number at node (-1 at End()), moving node to the next or previous
  // item (End() past either end).
  int NextFigureNumber(Position& node);
  int PrevFigureNumber(Position& node);
  int CountBelow(int n, int inclusive) const;
  int CountAbove(int n, int inclusive) const;

  // Derived data.
  // The counter of a kind code (0 for a code outside 0 to 64), rebuilt
  // first when stale.
  int CountKind(int code);
  int ContainsKind(int code) { return CountKind(code) > 0 ? 1 : 0; }
  // 1 with the cached or computed rectangle; 0 when it cannot be computed
  // (an empty selection has none) or out is null.
  int GetRegion(FDMRECT* out);
  int GetDataRegion(FDMRECT* out);
  // Left and top of the DataRegion, (-16384, -16384) without one.
  FDMPOINT GetDataRegionOrigin();
  // Marks the Region and the DataRegion stale; the counters stay.
  void InvalidateRegions();
  // Marks the counters and both regions stale.
  void InvalidateCaches();
  // The three outline flags (cleared first): a line, ellipse, polyline,
  // Bezier curve, fill or composite of sub-kind 3; an ellipse, polyline,
  // Bezier curve or fill; a point or point set. Composites other than
  // sub-kinds 3 and 10 are searched through their children. 0 when a
  // record cannot be read.
  int ScanOutlineKinds(int* outline, int* closable, int* points);

  // Whole-selection operations.
  // Deep copy of other's items and context and caches; 0 (this left empty)
  // on failure.
  int CopyFrom(const CSelection& other);
  // Both sorted: items of other with a smaller number are inserted as
  // copies, equal numbers take other's content, the rest is appended. 0 for
  // an item with a negative number.
  int MergeFrom(const CSelection& other);
  // A stable ascending sort of the items and, recursively, of every child
  // list. 1.
  int SortByFigureNumber();
  // Removes every item whose figure is locked; 2 when a record header
  // cannot be read, else 0.
  int DropFlaggedFigures();
  // Removes every item whose figure's plane the pane does not let be
  // selected; 1 when something was removed. Raises the store's error when a
  // header cannot be read; 0 without document or pane.
  int DropUnselectablePlanes();
  int ContainsFirstItemOf(const CSelection& other) const;
  int HasPointSelection() const;

  // Sub-selections.
  void ClearSubSelections();
  void ClearPointSelections();
  // Gives every item (from the tail) child items for all children of its
  // fill or composite, recursively, and with select points 1 all edit
  // points of every primitive figure reached. An item that already has
  // children is left alone unless points are selected. When a figure
  // cannot be read or loaded, every sub-selection is cleared.
  void ExpandItems(int selectPoints);
  // Child items for all children of the fill or composite record, to any
  // depth (items that exist keep theirs); false when a child record cannot
  // be read.
  bool ExpandChildItems(CSelectionItem* item, const uint8_t* record);
  // The same, and with select points 1 every edit point of each primitive
  // figure reached (the record itself when it is one).
  bool ExpandItemForFigure(CSelectionItem* item, const uint8_t* record, int selectPoints);
  // Path: figure number, child index, grandchild index, point index. The
  // child steps end at the first -1; what is missing on the way is added,
  // and a point index of 0 or more is toggled in the last item reached. 0
  // when the figure cannot be added.
  int TogglePointByPath(const int16_t path[4]);
  // 1 as soon as a selected figure (fills and composites other than
  // dimension figures through their children) is below its point limit,
  // else 2 when one is at its limit, else 0.
  int CanTakeMorePoints();
  // Removes locked figures and figures whose point limit answer is not 1
  // (through fills and composites on child items); the remaining count.
  int KeepPointEditableFigures();
  int HasSelectedBezierPoints();
  int HasSelectedBezierRun();

  // The point limit of a record: kinds 0 and 1: 1; polylines 1 below 700
  // points, else 2; point sets 1 below 700, else 0; Bezier curves 1 below
  // 250, else 2; other kinds 0.
  static int CheckPointLimit(const uint8_t* record);

  // The record of figure n of the selection's page (whole, up to the
  // composite limit); false when it cannot be read.
  bool ReadRecord(int n, std::vector<uint8_t>* record) const;
  // The extent the figure store keeps for figure n.
  bool ReadStoredExtent(int n, FDMRECT* out) const;

 private:
  void RebuildCounts();
  int HasSelectedBezierRange(BezierRangeTest test);
  // Adds one record to the counts; storedExtent, when given, is the extent
  // the store keeps for the figure (the bounds of its geometry).
  void CountFigure(const uint8_t* record, const FDMRECT* storedExtent = nullptr);
  bool ComputeRegion();
  bool ComputeDataRegion();
  // The bounds the store computes for a record (flag 1).
  bool RecordBounds(const uint8_t* record, FDMRECT* out) const;
  // Takes an added figure's record and stored extent into the valid caches.
  void TakeIntoCaches(const uint8_t* record, const FDMRECT& extent);
  // The item of figure n put at the head or the tail, its number counted.
  CSelectionItem* InsertItem(int n, int position);
  // The stored extents of the figures in one store call; false when one
  // has none.
  bool ReadStoredExtents(std::span<const int32_t> numbers, std::vector<FDMRECT>* out) const;
  // Whether an item carries number n, as FindItem answers, through the
  // index of numbers (built again first when stale).
  bool HoldsNumber(int n);
  void RebuildNumberIndex();
  // Takes a new item's number into a valid index.
  void CountNumber(int number);
  // Erases the item at it, keeping the index of numbers in step.
  SelectionItemList::iterator EraseItem(SelectionItemList::iterator it);

  CDravDoc* document_;
  CEditPane* pane_ = nullptr;
  shared::PageSetRecord pageSet_{};
  int16_t page_ = 0;
  uint32_t code_ = kNewSelectionCode;
  FDMRECT rect_{};
  std::array<int16_t, selection_counter::kCount> counts_{};
  bool countsValid_ = false;
  // Every item's record was read into the counts (a rebuild skips a
  // record it cannot read).
  bool countsCoverItems_ = false;
  FDMRECT region_{};
  bool regionValid_ = false;
  FDMRECT dataRegion_{};
  bool dataRegionValid_ = false;
  FDMPOINT point_{};
  SelectionItemList items_;
  // How many items carry each number: the duplicate check of AddFigure
  // without a walk of the list. Exact while numbersValid_ is set and no item
  // was renumbered since (CSelectionItem::Renumberings() still
  // numbersRenumberings_); the members that change items_ keep it in step or
  // clear numbersValid_.
  std::unordered_map<int, int> numberCounts_;
  bool numbersValid_ = true;
  uint64_t numbersRenumberings_ = CSelectionItem::Renumberings();
  // Reads the records of the figures AddFigure takes in.
  CSelectionRecordReader addReader_{*this, CSelectionRecordReader::Reach::kEachFigure};
};
