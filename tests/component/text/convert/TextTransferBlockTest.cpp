// The transfer block's image: its header, the run items formed in groups
// of 200, the placeholder fonts made explicit, and the reader's refusal of
// images whose fields pass the bytes it is given.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "shared/ByteOrder.h"
#include "text/convert/TextTransferBlock.h"

using texttransfer::BuildTransferBlock;
using texttransfer::ReadTransferBlock;
using texttransfer::TransferContent;
using texttransfer::TransferSource;

namespace {

// n positions of 'a' with equal attributes (byte 6 = 100) and font records
// of id font, and one font entry.
struct Source {
  // Only the id, the first two bytes of each 4-byte font record, is set; the other two stay zero.
  // All positions start out equal, so a test that wants a run to break alters the vectors itself.
  explicit Source(uint32_t n, int16_t font = 0)
      : units(n, u'a'), attributes(n * texttransfer::kAttributeBytes, 0), fonts(n * texttransfer::kFontRecordBytes, 0),
        table(texttransfer::kFontEntryBytes, 0x11) {
    for (uint32_t i = 0; i < n; ++i) {
      attributes[i * texttransfer::kAttributeBytes + 6] = 100;
      shared::PutI16LE(fonts.data() + i * texttransfer::kFontRecordBytes, font);
    }
  }
  // The result only points into this object's vectors, so the Source must outlive its use. The
  // defaults 4 and 7 are the ids that would replace placeholder fonts.
  TransferSource Get(int16_t japanese = 4, int16_t latin = 7) const {
    TransferSource s;
    s.units = units.data();
    s.attributes = attributes.data();
    s.fontRecords = fonts.data();
    s.count = static_cast<uint32_t>(units.size());
    s.fontTable = table.data();
    s.fontEntries = 1;
    s.selectionUnit = 2;
    s.japaneseFont = japanese;
    s.latinFont = latin;
    return s;
  }
  std::u16string units;
  std::vector<uint8_t> attributes;
  std::vector<uint8_t> fonts;
  std::vector<uint8_t> table;
};

std::vector<uint8_t> Build(const TransferSource& source) {
  std::vector<uint8_t> block;
  EXPECT_TRUE(BuildTransferBlock(source, &block));
  return block;
}

// The run lengths of the items of size bytes from at to end.
std::vector<int> RunLengths(const std::vector<uint8_t>& block, size_t at, size_t end, int size) {
  // An item is a 16-bit run length followed by size bytes of record, so the walk steps by 2 +
  // size: 22 for attributes, 6 for fonts.
  std::vector<int> runs;
  for (; at < end; at += 2 + size) runs.push_back(shared::ReadU16LE(block.data() + at));
  return runs;
}

}  // namespace

TEST(TextTransferBlockTest, TheHeaderNamesTheSizeCountsAndOffsets) {
  const Source source(3);
  const std::vector<uint8_t> block = Build(source.Get());
  // 20 header + 6 units + one attribute item + one font item + one entry.
  const uint32_t fontItemsAt = 20 + 6 + 22;
  // A font item is 2 bytes of run length and a 4-byte record, which puts the table at 48 + 6 = 54
  // and the end of the block at 54 + 170 = 224.
  const uint32_t tableAt = fontItemsAt + 6;
  ASSERT_EQ(block.size(), tableAt + 170);
  EXPECT_EQ(shared::ReadU32LE(block.data()), block.size());
  EXPECT_EQ(shared::ReadU16LE(block.data() + 4), 3);
  EXPECT_EQ(shared::ReadU16LE(block.data() + 6), 1);
  EXPECT_EQ(shared::ReadU32LE(block.data() + 8), fontItemsAt);
  EXPECT_EQ(shared::ReadU32LE(block.data() + 12), tableAt);
  EXPECT_EQ(shared::ReadU16LE(block.data() + 16), 2);
  EXPECT_EQ(shared::ReadU16LE(block.data() + 18), 0);
  EXPECT_EQ(shared::ReadU16LE(block.data() + 20), u'a');
  EXPECT_EQ(block[tableAt], 0x11);
}

TEST(TextTransferBlockTest, RunsAreFormedInGroupsOfTwoHundred) {
  const Source equal(450);
  const std::vector<uint8_t> block = Build(equal.Get());
  const size_t attributesAt = 20 + 2 * 450;
  const size_t fontItemsAt = shared::ReadU32LE(block.data() + 8);
  const size_t tableAt = shared::ReadU32LE(block.data() + 12);
  // Equal neighbours are joined only inside a group, so 450 positions give 200 + 200 + 50 and not
  // one run. The attribute items take 3 * 22 = 66 bytes from 920, so the font items start at 986
  // and the table at 986 + 18 = 1004.
  EXPECT_EQ(RunLengths(block, attributesAt, fontItemsAt, 20), (std::vector<int>{200, 200, 50}));
  EXPECT_EQ(RunLengths(block, fontItemsAt, tableAt, 4), (std::vector<int>{200, 200, 50}));

  // Every position differing from the next: one item a position.
  Source differing(5);
  // Byte 0 of each 20-byte attribute record gets its own value, 0 to 4, so no neighbours can be
  // joined.
  for (uint32_t i = 0; i < 5; ++i) differing.attributes[i * 20] = static_cast<uint8_t>(i);
  const std::vector<uint8_t> each = Build(differing.Get());
  EXPECT_EQ(RunLengths(each, 20 + 10, shared::ReadU32LE(each.data() + 8), 20),
            (std::vector<int>{1, 1, 1, 1, 1}));
}

TEST(TextTransferBlockTest, PlaceholderFontsBecomeTheFramesDefaults) {
  struct Case {
    int16_t japanese, latin;  // record +40 and +44
    int16_t placeholder;
    int16_t expected;
  };
  // The third row takes two steps: the Latin placeholder yields +44, which itself holds the
  // Japanese placeholder and so yields +40. An id that is no placeholder, such as 9, passes
  // through unchanged.
  const Case cases[] = {{40, 44, texttransfer::kFrameJapaneseFont, 40},
                        {40, 44, texttransfer::kFrameLatinFont, 44},
                        {40, texttransfer::kFrameJapaneseFont, texttransfer::kFrameLatinFont, 40},
                        {40, texttransfer::kFrameJapaneseFont, texttransfer::kFrameJapaneseFont, 40},
                        {40, 44, 9, 9}};
  for (const Case& c : cases) {
    const Source source(1, c.placeholder);
    const std::vector<uint8_t> block = Build(source.Get(c.japanese, c.latin));
    const size_t fontItemsAt = shared::ReadU32LE(block.data() + 8);
    // The font id follows the item's 2-byte run length.
    EXPECT_EQ(shared::ReadI16LE(block.data() + fontItemsAt + 2), c.expected)
        << c.placeholder << " with +44 " << c.latin;
  }
}

TEST(TextTransferBlockTest, ABlockIsReadBackPositionByPosition) {
  Source source(450);
  source.units[449] = u'z';
  // The last position now differs from the one before it, so the third group splits into runs of
  // 49 and 1 and the reader has to expand runs of unequal length up to the exact count.
  source.attributes[449 * 20] = 5;
  const std::vector<uint8_t> block = Build(source.Get());
  TransferContent content;
  ASSERT_TRUE(ReadTransferBlock(block.data(), block.size(), &content));
  EXPECT_EQ(std::u16string(content.units.begin(), content.units.end()), source.units);
  EXPECT_EQ(content.attributes, source.attributes);
  EXPECT_EQ(content.fontRecords.size(), 450u * 4);
  EXPECT_EQ(shared::ReadI16LE(content.fontRecords.data()), 0);
  EXPECT_EQ(content.fontTable, source.table);
  EXPECT_EQ(content.selectionUnit, 2);
}

// Four bytes are enough although the header takes 20, because a zero size is accepted without the
// other fields. The unit put in beforehand shows that the reader empties what the caller passes.
TEST(TextTransferBlockTest, ASizeFieldOfZeroIsAnEmptyText) {
  const uint8_t zero[4] = {};
  TransferContent content;
  content.units.push_back(u'x');
  EXPECT_TRUE(ReadTransferBlock(zero, sizeof zero, &content));
  EXPECT_TRUE(content.units.empty());
  EXPECT_TRUE(content.fontTable.empty());
}

// Each field that passes the bytes given refuses the whole block, and
// nothing past them is read (the sanitizers watch the copies).
TEST(TextTransferBlockTest, FieldsPassingTheObjectAreRefused) {
  const Source source(3);
  const std::vector<uint8_t> good = Build(source.Get());
  const size_t fontItemsAt = shared::ReadU32LE(good.data() + 8);
  struct Case {
    const char* what;
    size_t at;
    int width;
    uint32_t value;
    size_t keep;  // bytes handed to the reader (0: all)
  };
  // Each row breaks one rule of the 224-byte block of three units. A count of 3000 would need 20 +
  // 6000 bytes, two font entries would end at 54 + 340, and a table moved to 124 would end at 294.
  // Offset 26 is the run length of the only attribute item, right behind the 6 bytes of units; it
  // must be at least 1 and not pass the count of 3.
  const Case cases[] = {
      {"size past the object", 0, 4, static_cast<uint32_t>(good.size() + 1), 0},
      {"size below the header", 0, 4, 19, 0},
      {"object shorter than its size", 0, 0, 0, 30},
      {"count past the size", 4, 2, 3000, 0},
      {"font entries past the size", 6, 2, 2, 0},
      {"font items past the size", 8, 4, static_cast<uint32_t>(good.size() + 8), 0},
      {"font table past the size", 12, 4, static_cast<uint32_t>(good.size() - 100), 0},
      {"attribute run past the count", 26, 2, 4, 0},
      {"empty attribute run", 26, 2, 0, 0},
      {"font run past the count", fontItemsAt, 2, 9, 0},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = good;
    // A width of 0 changes no field; that row only cuts the object to 30 bytes while its size
    // field still says 224.
    if (c.width == 4) shared::PutU32LE(bad.data() + c.at, c.value);
    if (c.width == 2) shared::PutU16LE(bad.data() + c.at, static_cast<uint16_t>(c.value));
    if (c.keep) bad.resize(c.keep);
    // Shrinking with resize keeps the vector's old allocation, where a read past the 30 bytes
    // would still land in owned memory; the copy gets an allocation of its own.
    std::vector<uint8_t> exact(bad);  // exactly the bytes, for the sanitizers
    TransferContent content;
    EXPECT_FALSE(ReadTransferBlock(exact.data(), exact.size(), &content)) << c.what;
    EXPECT_TRUE(content.units.empty()) << c.what;
  }
  // The unaltered block is accepted, so each refusal above comes from what its row changed.
  TransferContent content;
  EXPECT_TRUE(ReadTransferBlock(good.data(), good.size(), &content));
}
