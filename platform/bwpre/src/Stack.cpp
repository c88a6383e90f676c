/*
 * Keeps a stack of SprValue slots in chunks of 256 that are added on demand. SprStackGrow sets the
 * top and empties the new slots, SprStackAt hands out slots below the top, and SprStackUnwind
 * releases the slots from an index upward. Growing adds chunks without moving the old ones, so a
 * slot's address stays valid.
 */
#include "bwpre/Stack.h"

#include <memory>
#include <vector>

#include "bwpre/Errors.h"

namespace {
constexpr uint32_t kStackChunkValues = 256;
}

struct SprStackChunks {
  std::vector<std::unique_ptr<SprValue[]>> chunks;
};

namespace {

struct StackOwner {
  SprStackChunks chunks;
  ~StackOwner() {
    // The values must be released while their chunks still exist; the member is destroyed after
    // this body.
    SprStackUnwind(&SprValueStack, 0);
    SprValueStack.chunks = nullptr;
  }
};

StackOwner& Owner() {
  static StackOwner owner;
  return owner;
}

SprValue* Slot(SprStack* stack, uint32_t index) {
  // Index 600 lies in chunk 2 at place 88.
  return &stack->chunks->chunks[index / kStackChunkValues][index % kStackChunkValues];
}

}  // namespace

SprStack SprValueStack{0, 0, nullptr};
SprArgPositionRecord SprArgPosition{0, 0};

// Returns the old top, which is the index of the first new slot.
uint32_t SprStackGrow(SprStack* stack, uint32_t newTop) {
  if (!stack->chunks) stack->chunks = &Owner().chunks;
  while (stack->capacity < newTop) {
    stack->chunks->chunks.push_back(std::make_unique<SprValue[]>(kStackChunkValues));
    stack->capacity += kStackChunkValues;
  }
  uint32_t oldTop = stack->top;
  for (uint32_t i = oldTop; i < newTop; ++i) *Slot(stack, i) = SprEmptyValue;
  if (newTop < oldTop) SprStackUnwind(stack, newTop);
  stack->top = newTop;
  return oldTop;
}

SprValue* SprStackAt(SprStack* stack, uint32_t index) {
  if (index >= stack->top) SprRaiseError(SprErrIllegalCall);
  return Slot(stack, index);
}

void SprStackUnwind(SprStack* stack, uint32_t index) {
  for (uint32_t i = index; i < stack->top; ++i) SprValueRelease(Slot(stack, i));
  if (index < stack->top) stack->top = index;
}
