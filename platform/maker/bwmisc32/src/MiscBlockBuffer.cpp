#include "MiscBlockBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <utility>

#include "MiscKeptPages.h"

namespace misc {
namespace {

// From this room on, a content lives in pages of its own.
constexpr size_t kMappedBytes = size_t{1} << 20;
// The smallest room worth keeping; below it a buffer never shrinks.
constexpr size_t kLeastRoom = 64;
// Spare room: one part in kSpareParts of the content.
constexpr size_t kSpareParts = 8;

size_t PageBytes() {
  static const size_t bytes = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return bytes;
}

bool IsMapped(size_t room) { return room >= kMappedBytes; }

// The room to hold `size` bytes with spare room for growing; whole pages for a
// mapped content.
size_t RoomFor(size_t size) {
  size_t room = size + size / kSpareParts;
  if (room < kLeastRoom) room = kLeastRoom;
  if (IsMapped(room)) room = (room + PageBytes() - 1) / PageBytes() * PageBytes();
  return room;
}

// New pages are made present in one call rather than one fault at a time as
// the content grows into them. A kernel without the call leaves them to
// fault as before.
void MakePresent(uint8_t* pages, size_t bytes) { madvise(pages, bytes, MADV_POPULATE_WRITE); }

uint8_t* Allocate(size_t room) {
  if (!IsMapped(room)) return static_cast<uint8_t*>(std::malloc(room));
  if (uint8_t* kept = TakeKeptPages(room)) return kept;
  void* pages = mmap(nullptr, room, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages == MAP_FAILED) return nullptr;
  MakePresent(static_cast<uint8_t*>(pages), room);
  return static_cast<uint8_t*>(pages);
}

void Deallocate(uint8_t* data, size_t room, bool mapped) {
  if (!data) return;
  if (mapped) {
    KeepPages(data, room);
  } else {
    std::free(data);
  }
}

}  // namespace

BlockBuffer::BlockBuffer(BlockBuffer&& other) noexcept { swap(other); }

BlockBuffer& BlockBuffer::operator=(BlockBuffer&& other) noexcept {
  BlockBuffer moved(std::move(other));
  swap(moved);
  return *this;
}

BlockBuffer::~BlockBuffer() { Release(); }

void BlockBuffer::swap(BlockBuffer& other) noexcept {
  std::swap(data_, other.data_);
  std::swap(size_, other.size_);
  std::swap(capacity_, other.capacity_);
  std::swap(mapped_, other.mapped_);
}

void BlockBuffer::Release() {
  Deallocate(data_, capacity_, mapped_);
  data_ = nullptr;
  size_ = 0;
  capacity_ = 0;
  mapped_ = false;
}

void BlockBuffer::Clear() { Release(); }

bool BlockBuffer::CopyFrom(const BlockBuffer& other) {
  if (other.size_ == 0) return true;
  size_t room = IsMapped(other.size_) ? RoomFor(other.size_) : other.size_;
  uint8_t* copy = Allocate(room);
  if (!copy) return false;
  std::memcpy(copy, other.data_, other.size_);
  data_ = copy;
  size_ = other.size_;
  capacity_ = room;
  mapped_ = IsMapped(room);
  return true;
}

bool BlockBuffer::Reallocate(size_t room) {
  bool mapped = IsMapped(room);
  if (data_ && mapped && mapped_ && Remap(room)) return true;
  uint8_t* moved = nullptr;
  if (data_ && !mapped && !mapped_) {
    moved = static_cast<uint8_t*>(std::realloc(data_, room));
    if (!moved) return false;
  } else {
    // Between the heap and pages of its own, one copy of at most about
    // kMappedBytes; between pages that cannot be remapped, one of the
    // content.
    moved = Allocate(room);
    if (!moved) return false;
    if (size_ != 0) std::memcpy(moved, data_, size_);
    Deallocate(data_, capacity_, mapped_);
  }
  data_ = moved;
  capacity_ = room;
  mapped_ = mapped;
  return true;
}

bool BlockBuffer::Remap(size_t room) {
  if (room < capacity_) {
    KeepPages(data_ + room, capacity_ - room);
  } else if (!TakeKeptPagesAt(data_ + capacity_, room - capacity_)) {
    // The kernel enlarges the pages in place or moves them, never copying;
    // it refuses pages that came from several mappings (kept pages joined
    // with their neighbours).
    void* pages = mremap(data_, capacity_, room, MREMAP_MAYMOVE);
    if (pages == MAP_FAILED) return false;
    data_ = static_cast<uint8_t*>(pages);
    MakePresent(data_ + capacity_, room - capacity_);
  }
  capacity_ = room;
  return true;
}

bool BlockBuffer::Replace(size_t at, size_t removed, const uint8_t* data, size_t inserted) {
  size_t grown = size_ - removed + inserted;
  if (grown > capacity_ && !Reallocate(RoomFor(grown))) return false;
  size_t tail = size_ - at - removed;
  if (tail != 0 && inserted != removed) {
    std::memmove(data_ + at + inserted, data_ + at + removed, tail);
  }
  if (inserted != 0) {
    if (data) {
      // A holder of the block's lock may overwrite one range with bytes of
      // another range of the same content.
      std::memmove(data_ + at, data, inserted);
    } else {
      std::memset(data_ + at, 0, inserted);
    }
  }
  size_ = grown;
  if (size_ == 0) {
    Release();
  } else if (capacity_ > kLeastRoom && size_ < capacity_ / 2) {
    // Giving back room may fail; the content stays as it is then.
    Reallocate(RoomFor(size_));
  }
  return true;
}

}  // namespace misc
