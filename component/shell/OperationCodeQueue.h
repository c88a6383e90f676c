// The operation codes a document prohibits while it has no view window,
// kept until the view window exists and then handed over in queue order.
//
// The queue holds a count and room for 128 codes. A code already present
// is not added again; a cancelled code leaves a zero in its slot and the
// count unchanged. A new code takes the last zero slot below the count
// (searching from the end), else it is appended; once the count has reached
// 128 new codes are dropped, even when cancelled slots hold zeros.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class OperationCodeQueue {
 public:
  static constexpr uint16_t kCapacity = 128;

  // False when the code was dropped (queue full or no memory for it).
  bool Post(uint32_t code);
  // Clears the last entry equal to code; false when none is queued.
  bool Cancel(uint32_t code);
  // Passes every non-zero code in queue order, then frees the queue.
  void Drain(const std::function<void(uint32_t)>& take);

  bool IsAllocated() const { return block_ != nullptr; }
  uint16_t GetCount() const { return block_ ? block_->count : 0; }
  bool Contains(uint32_t code) const;

 private:
  struct Block {
    uint16_t count = 0;
    std::array<uint32_t, kCapacity> codes{};
  };
  std::unique_ptr<Block> block_;
};
