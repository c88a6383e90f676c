// The array block of older macro data: a stream read into a movable block,
// the failures that leave it empty, element counts and element reads cut
// at the array's end and at the data area's end.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "shell/ArrayBlock.h"
#include "win/ByteOrder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// One 10-byte descriptor: the element size at byte 0, the offset at 2 and the length at 6. Offset
// and length count bytes, not elements, and the offset starts at the data area, not at the block.
struct ArraySpec {
  uint16_t elementSize;
  uint32_t offset;
  uint32_t length;
};

// A block: the count, the descriptors, then the data area.
Bytes ArrayBlockBytes(const std::vector<ArraySpec>& arrays, const Bytes& data) {
  // Two bytes of count and ten per descriptor, so three arrays put the data area at byte 32. No
  // field is checked against the data, which lets tests store offsets and lengths that do not fit.
  Bytes bytes(2 + 10 * arrays.size());
  win::PutU16LE(bytes.data(), static_cast<uint16_t>(arrays.size()));
  for (size_t i = 0; i < arrays.size(); ++i) {
    uint8_t* d = bytes.data() + 2 + 10 * i;
    win::PutU16LE(d, arrays[i].elementSize);
    win::PutU32LE(d + 2, arrays[i].offset);
    win::PutU32LE(d + 6, arrays[i].length);
  }
  bytes.insert(bytes.end(), data.begin(), data.end());
  return bytes;
}

// The TRUE hands the memory to the stream, so the caller's Release of the stream frees both.
IStream* ArrayBlockStreamOf(const Bytes& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  // A movable allocation of zero bytes has no memory to lock, so the copy is skipped for empty
  // input.
  if (!bytes.empty()) std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  IStream* stream = nullptr;
  EXPECT_EQ(CreateStreamOnHGlobal(block, TRUE, &stream), S_OK);
  return stream;
}

class ArrayBlockTest : public testing::Test {
 protected:
  void SetUp() override {
    memory = MiscBlockCreate(0, 1);
    // The 0 attaches without reading a count; the memory is still empty here.
    ASSERT_EQ(block.Attach(memory, 0), 1);
  }
  void TearDown() override { MiscBlockFree(memory); }

  // Reads the bytes as a stream of the given size; the result and error.
  uint32_t Read(const Bytes& bytes, uint32_t size, shared::DocumentErrorCode* error) {
    IStream* stream = ArrayBlockStreamOf(bytes);
    const uint32_t result = block.ReadFromStream(stream, size, error);
    stream->Release();
    return result;
  }

  MISCBLOCK memory = 0;
  CArrayBlock block;
};

TEST_F(ArrayBlockTest, TwoBytesHoldingZeroAreABlockWithoutArrays) {
  // Starts nonzero, so the check for 0 proves that a successful read writes the error code.
  shared::DocumentErrorCode error = 1;
  EXPECT_EQ(Read({0, 0}, 2, &error), 2u);
  EXPECT_EQ(error, 0u);
  EXPECT_EQ(block.GetArrayCount(), 0);
  EXPECT_EQ(MiscBlockSize(memory), 2u);
  EXPECT_EQ(block.GetElementCount(0), 0u);
}

TEST_F(ArrayBlockTest, ShortContentFailsAndLeavesTheBlockEmpty) {
  // This block is 2 + 10 + 8 = 20 bytes. The cases below offer 1 byte where the count needs 2,
  // then 12 where two descriptors need 22, then ask for 25 bytes of these 20.
  const Bytes good = ArrayBlockBytes({{4, 0, 8}}, Bytes(8, 7));
  struct Case {
    const char* what;
    Bytes bytes;
    uint32_t size;
    uint32_t code;
  };
  const Case cases[] = {
      {"a size below the count", good, 1, 0x2020CF2},
      {"more descriptors than the size holds", ArrayBlockBytes({{4, 0, 8}, {1, 8, 0}}, {}), 12,
       0x2020CF2},
      {"a stream shorter than its size", good, static_cast<uint32_t>(good.size()) + 5, 0x2020CF2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Loads a good block before each case; otherwise the emptiness checked below could be left
    // over from the previous failure.
    ASSERT_EQ(Read(good, static_cast<uint32_t>(good.size()), nullptr), good.size());
    shared::DocumentErrorCode error = 0;
    EXPECT_EQ(Read(c.bytes, c.size, &error), 0u);
    EXPECT_EQ(error, c.code);
    EXPECT_EQ(MiscBlockSize(memory), 0u) << "emptied";
    EXPECT_EQ(block.GetArrayCount(), 0);
    EXPECT_EQ(block.GetElementCount(0), 0u);
  }
}

TEST_F(ArrayBlockTest, CountsAndReadsAreCutAtTheArraysEnd) {
  Bytes data(40);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i);
  // Arrays 0 and 2 fill data bytes 8 to 31 and 32 to 39. Their counts are 24 / 4 = 6 and 8 / 1 =
  // 8.
  const Bytes bytes = ArrayBlockBytes({{4, 8, 24}, {0, 0, 8}, {1, 32, 8}}, data);
  ASSERT_EQ(Read(bytes, static_cast<uint32_t>(bytes.size()), nullptr), bytes.size());
  EXPECT_EQ(block.GetElementCount(0), 6u);
  EXPECT_EQ(block.GetElementCount(1), 0u) << "element size 0 holds nothing";
  EXPECT_EQ(block.GetElementCount(2), 8u);
  EXPECT_EQ(block.GetElementCount(3), 0u) << "no such array";

  uint8_t out[64] = {};
  // Ten elements from two before the end of array 0: eight bytes, two elements.
  EXPECT_EQ(block.ReadElements(0, 4, 10, out), 2u);
  // Element 4 starts at data byte 8 + 4 * 4 = 24, and the array ends before byte 32.
  EXPECT_EQ(Bytes(out, out + 8), Bytes(data.begin() + 8 + 16, data.begin() + 8 + 24));
  EXPECT_EQ(out[8], 0) << "nothing past the array";
  EXPECT_EQ(block.ReadElements(0, 6, 1, out), 0u) << "from the end on";
  EXPECT_EQ(block.ReadElements(0, 0, 0, out), 0u);
  EXPECT_EQ(block.ReadElements(1, 0, 1, out), 0u);
  EXPECT_EQ(block.ReadElements(2, 1, 3, out), 3u);
  EXPECT_EQ(Bytes(out, out + 3), (Bytes{33, 34, 35}));
}

TEST_F(ArrayBlockTest, StoredOffsetsAndLengthsNeverReachPastTheDataArea) {
  Bytes data(16, 0xAB);
  // Array 0 claims 64 bytes of a 16-byte data area; array 1 starts beyond
  // it; array 2 has an offset that overflows 32 bits when added.
  const Bytes bytes =
      ArrayBlockBytes({{4, 8, 64}, {4, 100, 8}, {4, 0xFFFFFFF0u, 0xFFFFFFFFu}}, data);
  // Reading accepts descriptors that do not fit the data; the limits apply when elements are read.
  ASSERT_EQ(Read(bytes, static_cast<uint32_t>(bytes.size()), nullptr), bytes.size());
  std::vector<uint8_t> out(256, 0);
  EXPECT_EQ(block.ReadElements(0, 0, 16, out.data()), 2u) << "only the 8 bytes that exist";
  EXPECT_EQ(out[8], 0);
  EXPECT_EQ(block.ReadElements(1, 0, 2, out.data()), 0u);
  // Added in 32 bits, 0xFFFFFFF0 plus only 16 is already 0, which would look like a valid place in
  // the data.
  EXPECT_EQ(block.ReadElements(2, 0, 2, out.data()), 0u);
}

TEST_F(ArrayBlockTest, AttachingReadsTheCountOrStartsEmpty) {
  const Bytes bytes = ArrayBlockBytes({{1, 0, 3}}, {1, 2, 3});
  ASSERT_EQ(Read(bytes, static_cast<uint32_t>(bytes.size()), nullptr), bytes.size());
  CArrayBlock other;
  EXPECT_EQ(other.Attach(0, 1), 0);
  EXPECT_EQ(other.GetElementCount(0), 0u) << "detached";
  ASSERT_EQ(other.Attach(memory, 1), 1);
  EXPECT_EQ(other.GetArrayCount(), 1);
  EXPECT_EQ(other.GetElementCount(0), 3u);
  // The same memory attached with 0 gives no arrays, although attaching it with 1 has just found
  // one.
  ASSERT_EQ(other.Attach(memory, 0), 1);
  EXPECT_EQ(other.GetArrayCount(), 0);
  MISCBLOCK empty = MiscBlockCreate(0, 1);
  EXPECT_EQ(other.Attach(empty, 1), 0) << "no count to read";
  MiscBlockFree(empty);
}

}  // namespace
