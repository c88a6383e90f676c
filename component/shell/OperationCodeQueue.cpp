/*
 * Keeps prohibited codes in a block that is allocated by the first post and given up by the drain.
 */
#include "shell/OperationCodeQueue.h"

#include <algorithm>
#include <new>

bool OperationCodeQueue::Post(uint32_t code) {
  if (!block_) {
    block_.reset(new (std::nothrow) Block);
    if (!block_) return false;
  }
  Block& b = *block_;
  if (b.count >= kCapacity) return false;
  auto used = b.codes.begin() + b.count;
  if (std::find(b.codes.begin(), used, code) != used) return true;
  // The reversed range runs from slot count - 1 down to 0. With A, B, C queued and B cancelled,
  // posting D gives A, D, C, so D is drained before C.
  auto freeSlot = std::find(std::make_reverse_iterator(used), b.codes.rend(), 0u);
  if (freeSlot != b.codes.rend()) {
    *freeSlot = code;
  } else {
    b.codes[b.count++] = code;
  }
  return true;
}

bool OperationCodeQueue::Cancel(uint32_t code) {
  if (!block_ || code == 0) return false;
  auto used = std::make_reverse_iterator(block_->codes.begin() + block_->count);
  auto entry = std::find(used, block_->codes.rend(), code);
  if (entry == block_->codes.rend()) return false;
  *entry = 0;
  return true;
}

void OperationCodeQueue::Drain(const std::function<void(uint32_t)>& take) {
  // The block is moved out first, so a code that take posts starts a new queue instead of changing
  // this one.
  std::unique_ptr<Block> queued = std::move(block_);
  if (!queued) return;
  for (uint16_t i = 0; i < queued->count; ++i) {
    if (queued->codes[i] != 0) take(queued->codes[i]);
  }
}

bool OperationCodeQueue::Contains(uint32_t code) const {
  if (!block_ || code == 0) return false;
  auto used = block_->codes.begin() + block_->count;
  return std::find(block_->codes.begin(), used, code) != used;
}
