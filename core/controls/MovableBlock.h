// The holder of one movable memory block of the maker's library.
#pragma once

#include "bwmisc32/MiscBlock.h"

class CMovableBlock {
 public:
  CMovableBlock() = default;
  explicit CMovableBlock(MISCBLOCK block) : block_(block) {}
  ~CMovableBlock() { Free(); }
  CMovableBlock(const CMovableBlock&) = delete;
  CMovableBlock& operator=(const CMovableBlock&) = delete;

  MISCBLOCK Handle() const { return block_; }
  // Frees the held block and answers the library's result; the handle is
  // 0 afterwards in any case, so a second call does nothing (0).
  int Free();

 private:
  MISCBLOCK block_ = 0;
};
