/*
 * Releases a held library block through MiscBlockFree and forgets its handle.
 */
#include "MovableBlock.h"

int CMovableBlock::Free() {
  if (!block_) return 0;
  const int result = MiscBlockFree(block_);
  block_ = 0;
  return result;
}
