// One selected figure (or one selected child inside a selected fill or
// composite) with the points selected in it.
//
// The figure classes read and update these items in their point operations,
// so this class stays free of figure code: it lives in a library of its own
// that the figure library links. What the figure operations rely on is here;
// the selection model around it (selections, slots, counters, regions) is the
// selection manager's.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "zidu/Object.h"

// A run of selected points of a figure.
struct PointRange {
  int16_t first = 0;
  int16_t count = 0;
};
// A selection's ranges in order; a null entry is a node without data.
using PointRangeList = std::vector<const PointRange*>;

class CSelectionItem;
// An ordered list of owned items: a selection's figures, or an item's
// selected children.
using SelectionItemList = std::list<std::unique_ptr<CSelectionItem>>;

// Where a new item or child goes in its list: position 1 is the head, any
// other value the tail.
inline constexpr int kItemAtHead = 1;
inline constexpr int kItemAtTail = 0;

class CSelectionItem : public CObject {
  DECLARE_DYNAMIC(CSelectionItem)

 public:
  explicit CSelectionItem(int16_t number = 0) : number_(number) {}

  // The figure number of a top-level item, the position in the parent's
  // child table of a child item.
  int16_t GetNumber() const { return number_; }
  void SetNumber(int16_t number) {
    number_ = number;
    renumberings_.fetch_add(1, std::memory_order_relaxed);
  }
  // How many times any item's number was changed after it was made. An index
  // of the numbers kept beside a list of items compares it with the count
  // it was last exact at: the items can be renumbered by whoever holds them.
  static uint64_t Renumberings() { return renumberings_.load(std::memory_order_relaxed); }
  int32_t GetHitValue() const { return hitValue_; }
  void SetHitValue(int32_t value) { hitValue_ = value; }

  // The selected ranges, ascending, never overlapping or touching.
  PointRangeList GetRanges() const;
  bool HasRanges() const { return !ranges_.empty(); }
  // The selected vertex: the first index of the first range; -1 when no
  // point is selected.
  int GetCurrentVertex() const;
  // Selects the point when it was not selected and deselects it when it was,
  // merging touching ranges and splitting a range at a deselected point; a
  // negative index changes nothing.
  void TogglePoint(int16_t index);
  // Replaces the ranges by one range over points 0 to count - 1 (none for
  // a count below 1).
  void SelectAllPoints(int16_t count);
  void ClearRanges() { ranges_.clear(); }
  // Drops the selected indices from count on (a range running across count
  // is cut short there).
  void KeepPointsBelow(int16_t count);
  // The ranges of this item and of every child item below it.
  void ClearRangesDeep();
  bool HasPointsDeep() const;
  // After a vertex was inserted at index, every selected index from index on
  // moves up by one (a range running across index grows by one). False,
  // changing nothing, when no point is selected or an index would leave the
  // 16-bit range.
  bool TakeInsertedVertex(int index);

  // Child items of a fill or composite. A negative child index is refused
  // with null; a child index already present answers its item unchanged.
  CSelectionItem* AddChild(int16_t childIndex, int32_t hitValue, int position = kItemAtTail);
  CSelectionItem* GetOrAddChild(int16_t childIndex, int position) {
    return AddChild(childIndex, 0, position);
  }
  // 1 when the child item was removed.
  int RemoveChild(int16_t childIndex);
  CSelectionItem* FindChild(int16_t childIndex) const;
  CSelectionItem* FirstChild() const;
  size_t GetChildCount() const { return children_.size(); }
  SelectionItemList& Children() { return children_; }
  const SelectionItemList& Children() const { return children_; }
  void ClearChildren() { children_.clear(); }
  // Takes copies of source's ranges, hit value and child items in place of
  // its own, keeping its own number: the item then addresses what source
  // addressed. source may be one of this item's own children.
  void TakeContentOf(const CSelectionItem& source);
  // A deep copy of source, its number included.
  void CopyFrom(const CSelectionItem& source);
  // Whether other lies within this item: the same number, its first point
  // (when it has ranges) inside one of this item's ranges, and its first
  // child (when it has children) within the matching child of this item.
  bool Contains(const CSelectionItem& other) const;

 private:
  inline static std::atomic<uint64_t> renumberings_{0};

  int16_t number_;
  int32_t hitValue_ = 0;
  std::vector<std::unique_ptr<PointRange>> ranges_;
  SelectionItemList children_;
};
