// The figures of one selection slot: one page and the selected figure
// indexes on it, ascending. The selection items of the figures (their
// selected point ranges) come with the selection model.
#pragma once

#include <cstdint>
#include <vector>

class CSelection {
 public:
  uint16_t GetCount() const { return static_cast<uint16_t>(figures.size()); }
  void RemoveAll() { figures.clear(); }

  int page = 0;
  std::vector<int> figures;
};
