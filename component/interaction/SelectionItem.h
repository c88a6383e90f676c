// One selected figure (or one selected child inside a selected fill or
// composite) with the points selected in it.
//
// The figure classes read and update these items in their point operations,
// so this class stays free of figure code: it lives in a library of its own
// that the figure library links. What the figure operations rely on is here;
// the selection model around it (selections, slots, counters, regions) is the
// selection manager's.
#pragma once

#include <cstdint>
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

class CSelectionItem : public CObject {
  DECLARE_DYNAMIC(CSelectionItem)

 public:
  explicit CSelectionItem(int16_t number = 0) : number_(number) {}

  // The figure number of a top-level item, the position in the parent's
  // child table of a child item.
  int16_t GetNumber() const { return number_; }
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
  void ClearRanges() { ranges_.clear(); }
  // After a vertex was inserted at index, every selected index from index on
  // moves up by one (a range running across index grows by one). False,
  // changing nothing, when no point is selected or an index would leave the
  // 16-bit range.
  bool TakeInsertedVertex(int index);

  // Child items of a fill or composite, in the order they were added; a
  // negative child index is refused with null.
  CSelectionItem* AddChild(int16_t childIndex, int32_t hitValue);
  CSelectionItem* FindChild(int16_t childIndex) const;
  CSelectionItem* FirstChild() const;
  size_t GetChildCount() const { return children_.size(); }
  // Takes copies of source's ranges, hit value and child items in place of
  // its own, keeping its own number: the item then addresses what source
  // addressed. source may be one of this item's own children.
  void TakeContentOf(const CSelectionItem& source);

 private:
  int16_t number_;
  int32_t hitValue_ = 0;
  std::vector<std::unique_ptr<PointRange>> ranges_;
  std::vector<std::unique_ptr<CSelectionItem>> children_;
};
