#include "HandleTable.h"

namespace win::detail {

namespace {
constexpr uint32_t kSlotBits = 20;
constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;
constexpr uint32_t kMaxGeneration = (1u << (31 - kSlotBits)) - 1;
}  // namespace

HandleTable& HandleTable::Instance() {
  static HandleTable table;
  return table;
}

uint32_t HandleTable::Add(HandleKind kind, std::shared_ptr<void> object) {
  std::lock_guard lock(mutex_);
  if (slots_.empty()) slots_.resize(1);  // slot 0 is never used
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    if (slots_.size() > kSlotMask) return 0;
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  ++slot.generation;
  slot.kind = kind;
  slot.object = std::move(object);
  return (slot.generation << kSlotBits) | index;
}

bool HandleTable::Find(uint32_t handle, const Slot** slot) const {
  uint32_t index = handle & kSlotMask;
  if (index == 0 || index >= slots_.size()) return false;
  const Slot& s = slots_[index];
  if (!s.object || s.generation != (handle >> kSlotBits)) return false;
  *slot = &s;
  return true;
}

std::shared_ptr<void> HandleTable::Get(uint32_t handle, HandleKind kind) const {
  std::lock_guard lock(mutex_);
  const Slot* slot;
  if (!Find(handle, &slot) || slot->kind != kind) return nullptr;
  return slot->object;
}

bool HandleTable::KindOf(uint32_t handle, HandleKind* kind) const {
  std::lock_guard lock(mutex_);
  const Slot* slot;
  if (!Find(handle, &slot)) return false;
  *kind = slot->kind;
  return true;
}

std::shared_ptr<void> HandleTable::Remove(uint32_t handle) {
  std::shared_ptr<void> object;
  std::lock_guard lock(mutex_);
  const Slot* found;
  if (!Find(handle, &found)) return nullptr;
  uint32_t index = handle & kSlotMask;
  object = std::move(slots_[index].object);
  slots_[index].object.reset();
  // A slot whose generations are used up is retired: reusing it would bring
  // back the number of a handle freed long ago.
  if (slots_[index].generation < kMaxGeneration) free_.push_back(index);
  return object;
}

}  // namespace win::detail
