// One selected figure of a selection: its figure number and the runs of its
// selected points, kept ascending.
//
// This is the least the figure objects' vertex operations ask of an item:
// the runs, the vertex being edited and the taking of an inserted vertex.
// The hit value, the child items of fills and composites and point toggling
// come with the selection model.
#pragma once

#include <cstdint>

#include "shared/PointRange.h"

class CSelectionItem {
 public:
  explicit CSelectionItem(int16_t number = 0) : number_(number) {}

  int16_t GetNumber() const { return number_; }
  const PointRangeList& GetRanges() const { return ranges_; }
  // Appends a run behind the others (the caller keeps them ascending).
  void AddRange(PointRange range);
  // The first run, null without one.
  const PointRange* FirstRange() const;
  // The vertex being edited: the first index of the first run, -1 when no
  // point is selected.
  int16_t GetCurrentVertex() const;
  // A vertex was inserted at index: the new vertex becomes the item's one
  // selected point, so the drag that inserted it goes on moving it. False,
  // the runs unchanged, for an index outside 0..32767.
  bool TakeInsertedVertex(int index);

 private:
  int16_t number_;
  PointRangeList ranges_;
};
