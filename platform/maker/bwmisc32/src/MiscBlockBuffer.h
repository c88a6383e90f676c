// The bytes of one movable block, with room to grow.
//
// A block may hold a page set of a hundred thousand figures, so growing it
// must neither copy it nor keep much spare room: the room grows by an eighth
// of the content, and from kMappedBytes on the content lives in pages of its
// own that grow into kept pages behind them (MiscKeptPages.h) or that the
// kernel enlarges in place or moves by remapping, never by copying, so no
// second copy of a large block exists while it grows. Pages a content no
// longer needs are kept for the next.
#pragma once

#include <cstddef>
#include <cstdint>

namespace misc {

class BlockBuffer {
 public:
  BlockBuffer() = default;
  BlockBuffer(const BlockBuffer&) = delete;
  BlockBuffer& operator=(const BlockBuffer&) = delete;
  BlockBuffer(BlockBuffer&& other) noexcept;
  BlockBuffer& operator=(BlockBuffer&& other) noexcept;
  ~BlockBuffer();

  uint8_t* data() { return data_; }
  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // Bytes held for the content, spare room included.
  size_t capacity() const { return capacity_; }

  // Replaces removed bytes at `at` by inserted bytes of data (zeros when data
  // is null), moving the bytes behind once. data must not point into this
  // buffer. False, with nothing changed, when memory runs out.
  bool Replace(size_t at, size_t removed, const uint8_t* data, size_t inserted);
  // Makes an empty buffer a copy of other's content, in exactly the room it
  // needs. False, with the buffer still empty, when memory runs out.
  bool CopyFrom(const BlockBuffer& other);
  void Clear();
  void swap(BlockBuffer& other) noexcept;

 private:
  // Gives the buffer room for exactly `room` bytes, keeping the content.
  bool Reallocate(size_t room);
  // The same between pages of its own without copying: through kept pages,
  // or by the kernel; false when neither can.
  bool Remap(size_t room);
  void Release();

  uint8_t* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
  bool mapped_ = false;
};

}  // namespace misc
