// Hatch pattern entries: the four sizes, their byte counts and the set,
// copy-out and clear of each pattern.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "HatchPatternStore.h"

namespace {

using core::HatchPatternSize;

struct SizeCase {
  HatchPatternSize size;
  size_t bytes;  // side x side bits, row by row
};
constexpr SizeCase kSizes[] = {
    {HatchPatternSize::A, 8},
    {HatchPatternSize::B, 32},
    {HatchPatternSize::C, 72},
    {HatchPatternSize::D, 128},
};

TEST(HatchPatternEntry, EachSizeTakesItsBytesAndGivesThemBack) {
  for (const SizeCase& c : kSizes) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(core::HatchPatternBytes(c.size), c.bytes);
    core::HatchPatternEntry entry;
    EXPECT_FALSE(entry.IsSet(c.size));
    std::vector<uint8_t> bytes(c.bytes + 3);
    std::iota(bytes.begin(), bytes.end(), uint8_t{1});
    EXPECT_FALSE(entry.SetFromBytes(c.size, std::span(bytes).first(c.bytes - 1)));
    EXPECT_FALSE(entry.IsSet(c.size));
    ASSERT_TRUE(entry.SetFromBytes(c.size, bytes));
    EXPECT_TRUE(entry.IsSet(c.size));

    std::vector<uint8_t> out(c.bytes, 0);
    EXPECT_FALSE(entry.CopyOut(c.size, std::span(out).first(c.bytes - 1)));
    ASSERT_TRUE(entry.CopyOut(c.size, out));
    EXPECT_EQ(out, std::vector<uint8_t>(bytes.begin(), bytes.begin() + c.bytes));

    entry.Clear(c.size);
    EXPECT_FALSE(entry.IsSet(c.size));
    EXPECT_FALSE(entry.CopyOut(c.size, out));
  }
}

TEST(HatchPatternEntry, PatternsOfOneEntryAreIndependent) {
  core::HatchPatternEntry entry;
  const std::vector<uint8_t> b(32, 0xAA);
  ASSERT_TRUE(entry.SetFromBytes(HatchPatternSize::B, b));
  EXPECT_FALSE(entry.IsSet(HatchPatternSize::A));
  EXPECT_TRUE(entry.IsSet(HatchPatternSize::B));
  EXPECT_FALSE(entry.IsSet(HatchPatternSize::C));
  EXPECT_FALSE(entry.IsSet(HatchPatternSize::D));
}

TEST(HatchPatternStore, NewEntriesGoAtTheEndAndClearEmptiesTheStore) {
  core::HatchPatternStore store;
  store.NewEntry();
  core::HatchPatternEntry& second = store.NewEntry();
  ASSERT_TRUE(second.SetFromBytes(HatchPatternSize::A, std::vector<uint8_t>(8, 1)));
  ASSERT_EQ(store.Count(), 2u);
  EXPECT_FALSE(store.Entry(0).IsSet(HatchPatternSize::A));
  EXPECT_TRUE(store.Entry(1).IsSet(HatchPatternSize::A));
  store.Clear();
  EXPECT_EQ(store.Count(), 0u);
}

}  // namespace
