// The selection item of one figure: the runs of its selected points and the
// vertex the point operations work on.
//
// This holds what the figure classes rely on so far: the ranges (the first
// range's first index is the selected vertex), the current vertex index and
// the taking of a vertex that a figure inserted. Picking, handles and the
// child items of composites come with the selection model.
#pragma once

#include <cstdint>
#include <vector>

#include "FigureObject.h"

class CSelectionItem {
 public:
  CSelectionItem() = default;
  CSelectionItem(const CSelectionItem&) = delete;
  CSelectionItem& operator=(const CSelectionItem&) = delete;
  ~CSelectionItem() {
    for (const PointRange* range : ranges_) delete range;
  }

  const PointRangeList& Ranges() const { return ranges_; }
  void AddRange(PointRange range) { ranges_.push_back(new PointRange(range)); }
  // The first range's first index; -1 without ranges.
  int16_t SelectedVertex() const { return ranges_.empty() ? -1 : ranges_.front()->first; }
  int16_t CurrentVertex() const { return currentVertex_; }
  void SetCurrentVertex(int16_t index) { currentVertex_ = index; }

  // A vertex was inserted at index: ranges from index on move one place on,
  // a range running across index grows by one, and the new vertex becomes
  // the current one. False, the item unchanged, for a negative index or an
  // item without ranges.
  bool TakeInsertedVertex(int16_t index) {
    if (index < 0 || ranges_.empty()) return false;
    for (const PointRange* held : ranges_) {
      // The item allocated its ranges itself; the list shows them const.
      auto* range = const_cast<PointRange*>(held);
      if (range->first >= index) {
        ++range->first;
      } else if (range->first + range->count > index) {
        ++range->count;
      }
    }
    currentVertex_ = index;
    return true;
  }

 private:
  PointRangeList ranges_;
  int16_t currentVertex_ = 0;
};
