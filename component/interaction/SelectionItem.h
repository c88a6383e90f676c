// CSelectionItem: the selection of one figure: its selected point ranges
// (the first range's first index is the selected vertex), the current
// vertex, and for a composite or a fill the item of its selected child,
// whose figure index names the child or outline.
//
// This holds what the figure operations read and the vertex insertion asks
// of it; picking, handles and the selection lists come with the selection
// model. Header only, so that the figure classes can take items without
// linking the selection model.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "FigureObject.h"

class CSelectionItem {
 public:
  CSelectionItem() = default;
  explicit CSelectionItem(int16_t figureIndex) : figureIndex_(figureIndex) {}

  int16_t GetFigureIndex() const { return figureIndex_; }
  int16_t GetCurrentVertex() const { return currentVertex_; }
  void SetCurrentVertex(int16_t vertex) { currentVertex_ = vertex; }

  void AddRange(PointRange range) { ranges_.push_back(std::make_unique<PointRange>(range)); }
  // The ranges in order, as the figure operations take them.
  PointRangeList GetRanges() const {
    PointRangeList list;
    for (const auto& range : ranges_) list.push_back(range.get());
    return list;
  }
  // The selected vertex: the first range's first index; -1 without ranges.
  int16_t GetSelectedVertex() const { return ranges_.empty() ? int16_t{-1} : ranges_[0]->first; }

  // The selected child's item; null when no child is selected.
  CSelectionItem* GetSelectedChild() const { return child_.get(); }
  CSelectionItem& SelectChild(int16_t childIndex) {
    child_ = std::make_unique<CSelectionItem>(childIndex);
    return *child_;
  }

  // After a vertex was inserted at index: ranges starting at or behind it
  // move one place up, a range that runs over it grows by one. False
  // without ranges (nothing to keep in step).
  bool TakeInsertedVertex(int16_t index) {
    if (ranges_.empty()) return false;
    for (const auto& range : ranges_) {
      if (range->first >= index) {
        ++range->first;
      } else if (range->first + range->count > index) {
        ++range->count;
      }
    }
    return true;
  }

 private:
  int16_t figureIndex_ = 0;
  int16_t currentVertex_ = -1;
  std::vector<std::unique_ptr<PointRange>> ranges_;
  std::unique_ptr<CSelectionItem> child_;
};
