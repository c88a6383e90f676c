// The outlines the core traced from a picture of the selection, as it hands
// them to PutFigOnSelectFig: a record of three 32-bit words {first outline
// node, grouping switch, keep switch}; a node holds the next node at byte 0,
// its point count (32-bit) at byte 20 and that many (x, y) pairs of 32-bit
// integers from byte 24, in the picture's pixels.
//
// A 32-bit word cannot carry an address in this build, so the record and
// every node are memory blocks named by the platform's pointer handles
// (win/PointerHandles.h), each naming a global memory block; nothing beyond
// a block is read.
#pragma once

#include <cstdint>
#include <vector>

#include "win/Geometry.h"
#include "win/WinTypes.h"

struct TracedOutlines {
  // At most this many nodes are read, and this many points of a node.
  static constexpr size_t kMaxNodes = 30000;
  static constexpr size_t kMaxPoints = 700;

  std::vector<std::vector<POINT>> nodes;
  int32_t grouping = 0;
  int32_t keep = 0;
};

// False when the record or a node is not a live block of the needed size
// (the caller refuses the argument).
bool ReadTracedOutlines(DWORD record, TracedOutlines* out);
