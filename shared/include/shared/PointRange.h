// A run of selected vertex indexes of one figure, shared by the figure
// objects (which move, extract and insert the points) and the selection
// (which keeps the runs of each selected figure).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct PointRange {
  int16_t first = 0;
  int16_t count = 0;
};

// Runs in order, each owned by its list; a null entry is a node without data.
using PointRangeList = std::vector<std::unique_ptr<PointRange>>;
