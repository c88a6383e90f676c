#include "HandleTable.h"

namespace win::detail {

namespace {
constexpr uint32_t kSlotBits = 20;
constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;
constexpr uint32_t kMaxGeneration = (1u << (31 - kSlotBits)) - 1;
// Freed slots wait in line, and one is reused only while more than this many
// wait, so a slot's generation advances at most once in that many frees.
constexpr size_t kReuseQueue = 1024;
// Calls such as ExtractIcon and ShellExecute answer small numbers up to 32
// in place of a handle, and their callers tell the two apart by a handle's
// low word: no slot whose number has such a low word is handed out.
constexpr uint32_t kLowWordMask = 0xFFFF;
constexpr uint32_t kHighestErrorAnswer = 32;
}  // namespace

HandleTable& HandleTable::Instance() {
  // Never destroyed: objects with static lifetime (the component's
  // application object among them) release their handles while the program
  // exits, after a function-local table would already be gone.
  static HandleTable& table = *new HandleTable;
  return table;
}

uint32_t HandleTable::Add(HandleKind kind, std::shared_ptr<void> object) {
  std::lock_guard lock(mutex_);
  uint32_t index;
  if (free_.size() > kReuseQueue || (!free_.empty() && slots_.size() > kSlotMask)) {
    index = free_.front();
    free_.pop_front();
  } else {
    while ((slots_.size() & kLowWordMask) <= kHighestErrorAnswer) slots_.emplace_back();
    if (slots_.size() > kSlotMask) return 0;
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  slot.generation = slot.generation >= kMaxGeneration ? 1 : slot.generation + 1;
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
  free_.push_back(index);
  return object;
}

size_t HandleTable::CountOf(std::initializer_list<HandleKind> kinds) const {
  std::lock_guard lock(mutex_);
  size_t count = 0;
  for (const Slot& slot : slots_) {
    if (!slot.object) continue;
    for (HandleKind kind : kinds) {
      if (slot.kind == kind) {
        ++count;
        break;
      }
    }
  }
  return count;
}

}  // namespace win::detail
