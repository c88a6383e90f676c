// The process-wide table of 32-bit handles for windows, GDI objects, hooks,
// cursors, image lists, accelerator tables and memory the caller owns
// (pointer and text-block handles). Global memory blocks keep their own table
// (GlobalMemory.cpp): a fixed block's handle is its address.
//
// A handle is (generation << 20) | slot. Slots start at 1 and generations at
// 1, so no handle is 0 or fits in 16 bits (a handle is never mistaken for an
// integer resource id), and the generation keeps numbers below 2^31 so they
// stay positive as 32-bit signed values. A freed slot is reused with the next
// generation, and only after more than a thousand other frees, so a stale
// handle is refused rather than reaching a new object until its slot has been
// reused 2047 times (some two million frees later).
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <vector>

namespace win::detail {

enum class HandleKind : uint8_t {
  kWindow,
  kDc,
  kPen,
  kBrush,
  kFont,
  kBitmap,
  kRegion,
  kCursor,
  kHook,
  kImageList,
  kMetaFile,
  kEnhMetaFile,
  kPointer,
  kTextBlock,
  kAccelerator,
  kMonitor,
  kEvent,
  kProcess,
  kFileMapping,
  kMenu,
  kPalette,
};

class HandleTable {
 public:
  static HandleTable& Instance();

  uint32_t Add(HandleKind kind, std::shared_ptr<void> object);
  // The object of handle when it is live and of kind; null otherwise.
  std::shared_ptr<void> Get(uint32_t handle, HandleKind kind) const;
  // The kind of a live handle; false when the handle is not live.
  bool KindOf(uint32_t handle, HandleKind* kind) const;
  // Frees the slot; answers the object that was there (null if none).
  std::shared_ptr<void> Remove(uint32_t handle);
  // How many live handles are of one of the kinds.
  size_t CountOf(std::initializer_list<HandleKind> kinds) const;

  template <typename T>
  std::shared_ptr<T> GetAs(uint32_t handle, HandleKind kind) const {
    return std::static_pointer_cast<T>(Get(handle, kind));
  }

 private:
  struct Slot {
    uint32_t generation = 0;
    HandleKind kind = HandleKind::kWindow;
    std::shared_ptr<void> object;
  };
  bool Find(uint32_t handle, const Slot** slot) const;

  mutable std::mutex mutex_;
  std::vector<Slot> slots_;
  std::deque<uint32_t> free_;
};

}  // namespace win::detail
