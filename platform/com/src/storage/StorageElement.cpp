/*
 * Reads stream bytes from memory or from scattered file units, and gives a stream private memory
 * once somebody wants to change it. CopyTree shares each content pointer between trees, and
 * MutableBytes relies on that pointer's use count to tell when it must copy first. Reverting marks
 * a whole subtree through flags, while timestamps come from one mutex-guarded clock that can be
 * pinned to a fixed time.
 */
#include "storage/StorageElement.h"

#include <chrono>
#include <cstring>
#include <mutex>
#include <optional>

namespace com::storage {

// For a 700-byte source, 512 bytes at offset 512 give 188 copied bytes and 324 zeros.
HRESULT MemoryByteSource::ReadAt(uint64_t offset, void* out, size_t bytes) const {
  auto* dest = static_cast<uint8_t*>(out);
  uint64_t available = offset < bytes_.size() ? bytes_.size() - offset : 0;
  size_t copied = static_cast<size_t>(std::min<uint64_t>(available, bytes));
  if (copied) std::memcpy(dest, bytes_.data() + offset, copied);
  std::memset(dest + copied, 0, bytes - copied);
  return S_OK;
}

// The count check keeps memcpy away from the null pointer an empty vector may return.
HRESULT MemoryContent::Read(uint64_t offset, void* out, size_t count) const {
  if (count) std::memcpy(out, bytes.data() + offset, count);
  return S_OK;
}

// With 512-byte units, 1000 bytes at offset 700 start in unit 1 at byte 188. The first piece is
// 324 bytes, and grows to 836 and then 1000 if units 2 and 3 follow directly.
HRESULT ChainContent::Read(uint64_t offset, void* out, size_t bytes) const {
  auto* dest = static_cast<uint8_t*>(out);
  while (bytes > 0) {
    uint64_t unit = offset / unitSize_;
    uint32_t within = static_cast<uint32_t>(offset % unitSize_);
    size_t piece = std::min<size_t>(bytes, unitSize_ - within);
    // Units that lie one after the other in the file are read in one go.
    for (uint64_t next = unit + 1; piece < bytes && next < unitOffsets_.size() &&
                                   unitOffsets_[next] == unitOffsets_[next - 1] + unitSize_;
         ++next) {
      piece = std::min<size_t>(bytes, piece + unitSize_);
    }
    HRESULT hr = source_->ReadAt(unitOffsets_[unit] + within, dest, piece);
    if (FAILED(hr)) return hr;
    dest += piece;
    offset += piece;
    bytes -= piece;
  }
  return S_OK;
}

HRESULT Element::MutableBytes(std::vector<uint8_t>** bytes) {
  auto* memory = dynamic_cast<MemoryContent*>(content.get());
  // Null content also lands here and yields a new, empty buffer. content is replaced only after
  // the read succeeds, so a failure leaves the stream unchanged.
  if (!memory || content.use_count() > 1) {
    auto copy = std::make_shared<MemoryContent>();
    uint64_t size = Size();
    try {
      copy->bytes.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
      return STG_E_INSUFFICIENTMEMORY;
    }
    if (content) {
      HRESULT hr = content->Read(0, copy->bytes.data(), static_cast<size_t>(size));
      if (FAILED(hr)) return hr;
    }
    content = copy;
    memory = copy.get();
  }
  *bytes = &memory->bytes;
  return S_OK;
}

std::shared_ptr<Element> CopyTree(const Element& element) {
  auto copy = std::make_shared<Element>();
  copy->type = element.type;
  copy->name = element.name;
  copy->clsid = element.clsid;
  copy->stateBits = element.stateBits;
  copy->ctime = element.ctime;
  copy->mtime = element.mtime;
  copy->content = element.content;
  copy->damaged = element.damaged;
  for (const auto& [name, child] : element.children) copy->children.emplace(name, CopyTree(*child));
  return copy;
}

void MarkReverted(Element& element) {
  element.reverted = true;
  for (auto& [name, child] : element.children) MarkReverted(*child);
}

namespace {

struct StorageClock {
  std::mutex mutex;
  std::optional<FILETIME> fixed;
};

StorageClock& Clock() {
  // The clock is never deleted, so it still works while other static objects are being destroyed.
  static StorageClock* clock = new StorageClock;
  return *clock;
}

}  // namespace

FILETIME CurrentFileTime() {
  {
    StorageClock& clock = Clock();
    std::lock_guard lock(clock.mutex);
    if (clock.fixed) return *clock.fixed;
  }
  // 100-nanosecond units between 1601-01-01 and 1970-01-01.
  constexpr uint64_t kUnixEpochInFileTime = 116444736000000000ull;
  auto sinceUnix = std::chrono::system_clock::now().time_since_epoch();
  uint64_t units =
      kUnixEpochInFileTime +
      static_cast<uint64_t>(
          std::chrono::duration_cast<std::chrono::nanoseconds>(sinceUnix).count() / 100);
  // FILETIME holds the count in two halves: the cast keeps the low 32 bits, the shift gives the
  // high ones.
  return FILETIME{static_cast<DWORD>(units), static_cast<DWORD>(units >> 32)};
}

}  // namespace com::storage

// The time is copied, so the caller's pointer need not outlive the call; null returns to the
// system clock.
void BwSetStorageClock(const FILETIME* fixed) {
  com::storage::StorageClock& clock = com::storage::Clock();
  std::lock_guard lock(clock.mutex);
  clock.fixed = fixed ? std::optional<FILETIME>(*fixed) : std::nullopt;
}
