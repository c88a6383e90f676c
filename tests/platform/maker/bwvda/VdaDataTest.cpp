// The typed-data library's version, data objects, elements and element
// bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "bwvda/VdaData.h"

namespace {

// Checks the typed-data library on a fresh data object per test, which owns the elements made from
// it; bytes go in and out of an element by offset. A test may leave elements open, since
// destroying the data object closes them, and teardown then expects no open handle. The version
// and transfer limit are set without naming a data object, so teardown restores both for the next
// test.
class VdaDataTest : public testing::Test {
 protected:
  void SetUp() override { data = VdaCreateData(); }
  void TearDown() override {
    VdaDestroyData(data);
    BwVdaSetTransferLimit(-1);
    BwVdaSetVersion(kVdaVersion);
    EXPECT_EQ(BwVdaOpenHandleCount(), 0);
  }

  HVDADATA data = nullptr;
};

TEST_F(VdaDataTest, TheLibraryReportsVersionOne) {
  EXPECT_EQ(VdaGetVersion(), 1);
  BwVdaSetVersion(2);
  EXPECT_EQ(VdaGetVersion(), 2);
}

TEST_F(VdaDataTest, AnElementTagIsExactlyThreeCharacters) {
  const char* refused[] = {nullptr, "", "VF", "VFKX"};
  for (const char* tag : refused) EXPECT_EQ(VdaCreateElement(data, tag), nullptr);
  HVDAELEM element = VdaCreateElement(data, "VFK");
  ASSERT_NE(element, nullptr);
  // Zeroed with one place spare, so the three characters read back as a terminated string.
  char tag[kVdaTagLength + 1] = {};
  ASSERT_EQ(VdaGetElementTag(element, tag), 1);
  EXPECT_STREQ(tag, "VFK");
  EXPECT_EQ(VdaGetElementSize(element), 0);
  EXPECT_EQ(VdaCloseElement(element), 1);
  EXPECT_EQ(VdaCloseElement(element), 0) << "a closed handle is dead";
  EXPECT_EQ(VdaGetElementSize(element), -1);
}

TEST_F(VdaDataTest, DestroyingTheDataObjectClosesItsElements) {
  HVDAELEM first = VdaCreateElement(data, "VFK");
  HVDAELEM second = VdaCreateElement(data, "ABC");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // The data object counts as a handle too: 1 + 2 elements = 3.
  EXPECT_EQ(BwVdaOpenHandleCount(), 3);
  ASSERT_EQ(VdaDestroyData(data), 1);
  EXPECT_EQ(BwVdaOpenHandleCount(), 0);
  EXPECT_EQ(VdaGetElementSize(first), -1);
  EXPECT_EQ(VdaCreateElement(data, "VFK"), nullptr);
  EXPECT_EQ(VdaDestroyData(data), 0);
  // Keeps TearDown from passing the destroyed handle again.
  data = nullptr;
}

TEST_F(VdaDataTest, BytesAreWrittenWithinOrAtTheEndAndReadUpToTheEnd) {
  HVDAELEM element = VdaCreateElement(data, "VFK");
  const uint8_t first[] = {1, 2, 3, 4};
  const uint8_t second[] = {9, 8};
  EXPECT_EQ(VdaWriteElementBytes(element, 0, first, 4), 4);
  EXPECT_EQ(VdaWriteElementBytes(element, 3, second, 2), 2);  // overwrites 4, grows by 1
  // The size is 5 here, so offset 5 would append but 6 would leave byte 5 unwritten.
  EXPECT_EQ(VdaWriteElementBytes(element, 6, second, 2), 0) << "no holes";
  EXPECT_EQ(VdaWriteElementBytes(element, -1, second, 2), 0);
  ASSERT_EQ(VdaGetElementSize(element), 5);
  uint8_t out[8] = {};
  // Eight bytes are asked for, but only 5 - 1 = 4 remain.
  EXPECT_EQ(VdaReadElementBytes(element, 1, out, 8), 4);
  const uint8_t expected[] = {2, 3, 9, 8};
  EXPECT_EQ(std::memcmp(out, expected, 4), 0);
  EXPECT_EQ(VdaReadElementBytes(element, 5, out, 8), 0);
  EXPECT_EQ(VdaReadElementBytes(element, 6, out, 8), 0);
}

TEST_F(VdaDataTest, TheTransferLimitShortensEachWriteAndRead) {
  HVDAELEM element = VdaCreateElement(data, "VFK");
  const std::vector<uint8_t> bytes(10, 7);
  BwVdaSetTransferLimit(3);
  EXPECT_EQ(VdaWriteElementBytes(element, 0, bytes.data(), 10), 3);
  BwVdaSetTransferLimit(-1);
  // Goes on where the cut write stopped; 3 + 7 fills all 10 bytes, so the limit of 4, not the
  // size, shortens the read below.
  EXPECT_EQ(VdaWriteElementBytes(element, 3, bytes.data(), 7), 7);
  BwVdaSetTransferLimit(4);
  std::vector<uint8_t> out(10);
  EXPECT_EQ(VdaReadElementBytes(element, 0, out.data(), 10), 4);
}

}  // namespace
