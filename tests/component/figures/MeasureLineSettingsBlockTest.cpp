/*
 * Tests the settings block that a measure line keeps inside its own record: storing it, loading
 * it, merging it with the blocks of an earlier record, and refusing damaged bytes. A record here
 * is a 52-byte header, the child figures, and then a chain of blocks, each led by a 16-bit type
 * and a 16-bit length; type 5 holds the settings. One figure builds and stores, the record is
 * often copied and altered, and a second figure loads it. Build comes before StoreSettings, which
 * puts the chain behind the children, and LoadSettings comes before ReadDefinitionPoints.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "MeasureLineTestSupport.h"
#include "bwfdm/FdmGeometry.h"

namespace mlblock {

using mltest::MeasureDocument;
using shared::ReadU16LE;
using shared::ReadU32LE;

// Byte offsets of three 16-bit words in the record header. The chain start is itself an offset
// from the first byte of the record, and the size covers all blocks together.
constexpr int kChainStartAt = 14;
constexpr int kChainSizeAt = 16;
constexpr int kChainKeysAt = 18;
// Size of a type 5 block before its variable part, for marker 253. With marker 254 the fixed part
// is 8 bytes shorter, so everything after it lies 8 bytes earlier.
constexpr int kFixedBytes = 74;
constexpr int kOlderFixedBytes = 66;

// One block of the chain; bytes is a copy that includes the four bytes of type and length.
struct Block {
  uint16_t type;
  std::vector<uint8_t> bytes;
};

// Walks the chain by adding each block's length, which counts its own header, to the position. The
// blocks are copied out, so the result stays valid when the record is rebuilt.
std::vector<Block> Chain(const uint8_t* record) {
  std::vector<Block> out;
  const int start = ReadU16LE(record + kChainStartAt), size = ReadU16LE(record + kChainSizeAt);
  for (int at = start; at < start + size;) {
    const int length = ReadU16LE(record + at + 2);
    // A length below the header size ends the walk; a length of 0 would otherwise keep it at the
    // same place for ever.
    if (length < 4) break;
    out.push_back({ReadU16LE(record + at), {record + at, record + at + length}});
    at += length;
  }
  return out;
}

// Returns a copy of the first type 5 block, or an empty vector when the chain has none.
std::vector<uint8_t> SettingsOf(const uint8_t* record) {
  for (const Block& b : Chain(record)) {
    if (b.type == 5) return b.bytes;
  }
  return {};
}

// Puts block in place of the record's whole chain.
void ReplaceChain(uint8_t* record, const std::vector<uint8_t>& block) {
  const int start = ReadU16LE(record + kChainStartAt);
  // The chain is the last part of the record, so both its size and the record length must follow
  // the new block. The caller provides the room behind start; nothing here grows the buffer, and
  // the key word is left as it was.
  std::copy(block.begin(), block.end(), record + start);
  shared::PutU16LE(record + kChainSizeAt, static_cast<uint16_t>(block.size()));
  shared::PutU16LE(record + figures::kLengthAt, static_cast<uint16_t>(start + block.size()));
}

class MeasureLineSettingsBlockTest : public ::testing::Test {
 protected:
  MeasureLineSettingsBlockTest() {
    figure.SetDocument(&document);
    other.SetDocument(&document);
  }
  // A horizontal measure line from (0, 0) to (length, 0), label above.
  void Horizontal(CMeasureLineFigure& f, int32_t length) {
    // The setup goes in first, then the points, the value and the label position, so that Build
    // has all it lays out. A failed ASSERT leaves only this helper, and the calling test runs on.
    f.ApplySetup(document.setup, true);
    f.SetPoint(0, {0, 0});
    f.SetPoint(1, {length, 0});
    f.ComputeValue({length, 0});
    f.SetInputPoint(1, 0, length / 2, -2000);
    f.SetInputPoint(2, 0, length / 2, -2000);
    ASSERT_EQ(f.Build(), 1);
    f.StoreSettings();
  }
  std::vector<uint8_t> Record(CMeasureLineFigure& f) {
    // Copies as many bytes as the record's own length word gives, so a test can alter them without
    // touching the figure.
    const uint8_t* r = f.GetRecord();
    return {r, r + ReadU16LE(r + figures::kLengthAt)};
  }
  MeasureDocument document;
  CMeasureLineFigure figure;
  CMeasureLineFigure other;
};

TEST_F(MeasureLineSettingsBlockTest, GuidePostBlockAndTag) {
  document.setup.m_measureLineType = figures::kMeasureGuidePost;
  figure.ApplySetup(document.setup, true);
  figure.SetPoint(0, {0, 0});
  figure.SetPoint(1, {4000, 0});
  figure.ComputeValue({1000, 50});
  figure.SetInputPoint(1, 0, 3000, -3000);
  ASSERT_EQ(figure.Build(), 1);
  figure.StoreSettings();
  const uint8_t* record = figure.GetRecord();
  EXPECT_EQ(record[figures::kCompositeSubtypeAt], figures::kMeasureLine);
  const std::vector<uint8_t> block = SettingsOf(record);
  ASSERT_GE(block.size(), static_cast<size_t>(kFixedBytes));
  EXPECT_EQ(block[4], 253);
  EXPECT_EQ(ReadU32LE(block.data() + 50), 0x032020E7u);
  EXPECT_EQ(ReadU32LE(block.data() + 54) & 0x3FF, 0u);
  // Eight 16-bit lengths, stored one after another in bytes 14 to 29 of the block.
  const uint16_t lengths[] = {40, 0, 240, 20, 80, 240, 120, 0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(ReadU16LE(block.data() + 14 + 2 * i), lengths[i]) << i;

  char tag[32] = {};
  // The tag is attached to the figure as data and its 13 bytes are compared by count, so the check
  // does not depend on an ending zero.
  EXPECT_EQ(FdmGetFigureData(document.FigureStore(), record, 2, tag, sizeof tag), 13);
  EXPECT_EQ(std::string(tag, 13), "##GuidePost##");

  // The block alone does not bring the guide post kind back: it loads as a leader, with the style
  // 2 and autoValue 1 that the guide post had fixed.
  other.LoadSettings(record);
  EXPECT_EQ(other.Data().kind, figures::kMeasureLeader);
  EXPECT_EQ(other.Data().style, 2);
  EXPECT_EQ(other.Data().autoValue, 1);
}

TEST_F(MeasureLineSettingsBlockTest, OlderBlockReadsFromByte66WithColoursOfTheChildren) {
  document.setup.m_lineColor = 0x123456;
  document.setup.m_charColor = 0x654321;
  document.setup.m_arrowLength = 7;
  Horizontal(figure, 4000);
  std::vector<uint8_t> record = Record(figure);
  std::vector<uint8_t> block = SettingsOf(record.data());
  // The older form: marker 254, no character colours in the fixed part or
  // at the end, the arrow length in whole millimetres.
  std::vector<uint8_t> older(block.begin(), block.begin() + kOlderFixedBytes);
  older[4] = 254;
  // A colour planted in the fixed part that must not turn up after loading: the two colours
  // checked below are those the children were built with.
  shared::PutU32LE(older.data() + 62, 0xABCDEF);
  // Joins the variable part straight onto the 66 bytes and leaves out the 12 bytes that close the
  // newer form. The length is then made even and written back, as the block's own length word must
  // agree with its size.
  older.insert(older.end(), block.begin() + kFixedBytes, block.end() - 12);
  if (older.size() % 2) older.push_back(0);
  shared::PutU16LE(older.data() + 2, static_cast<uint16_t>(older.size()));
  ReplaceChain(record.data(), older);

  other.LoadSettings(record.data());
  // The same stored 7 now means 7 whole millimetres, which is 70 in the tenths the figure works
  // with.
  EXPECT_EQ(other.Data().arrowLength, 70);
  EXPECT_EQ(other.Data().lineColor, 0x123456u);
  EXPECT_EQ(other.Data().charColor, 0x654321u);
  EXPECT_EQ(other.Data().pointCount, 2);
  EXPECT_EQ(other.Data().x[1], 4000);
  EXPECT_STREQ(other.Data().labelText[0].data(), "100");
}

TEST_F(MeasureLineSettingsBlockTest, VariablePartIsPaddedToEven) {
  // Lengths whose labels ("10" and "100") make the variable part even and
  // odd; the rest of it comes from the setup's texts.
  for (int32_t length : {400, 4000}) {
    CMeasureLineFigure f;
    f.SetDocument(&document);
    Horizontal(f, length);
    const figures::MeasureLineData& d = f.Data();
    // Two points of four bytes each, two bytes more, four for a label position, then the label
    // with its ending zero. Symbols, unit and tolerances follow as zero-ended texts, and 12 bytes
    // close the part.
    size_t variable = 2 * 4 + 2 + 4 + std::strlen(d.labelText[0].data()) + 1;
    for (const auto& s : d.symbols) variable += std::strlen(s.text.data()) + 1;
    variable += std::strlen(d.unitChar.data()) + 1 + std::strlen(d.tolerance1.data()) + 1 +
                std::strlen(d.tolerance2.data()) + 1 + 12;
    const std::vector<uint8_t> block = SettingsOf(f.GetRecord());
    const size_t expected = kFixedBytes + variable + (variable % 2);
    EXPECT_EQ(block.size(), expected) << length;
    // The padding byte is counted in the stored length, so the next block in a chain starts at an
    // even distance.
    EXPECT_EQ(ReadU16LE(block.data() + 2), expected);
    if (variable % 2) {
      EXPECT_EQ(block.back(), 0);
    }
  }
}

// Merging writes the earlier record's blocks below type 5 in their stored
// order, then the new block 5, then the earlier blocks above type 5 in
// their order; the earlier block 5 goes. The chain's bytes are what a
// document file keeps, so an earlier order must never be sorted.
TEST_F(MeasureLineSettingsBlockTest, MergeKeepsTheEarlierBlocksInTheirStoredOrder) {
  struct Case {
    const char* what;
    std::vector<uint16_t> before;  // the earlier chain's block types
    std::vector<uint16_t> after;   // the merged chain's
  };
  // In the row 7, 5, 1 the 1 moves ahead of the new block 5 and the 7 behind it. Blocks on the
  // same side of 5 keep their order, so 3 stays before 2, and a chain without a block 5 gets one
  // in between.
  const Case cases[] = {
      {"2, 5, 6", {2, 5, 6}, {2, 5, 6}}, {"3, 2, 5, 6", {3, 2, 5, 6}, {3, 2, 5, 6}},
      {"7, 5, 1", {7, 5, 1}, {1, 5, 7}}, {"two of type 2", {2, 5, 2}, {2, 2, 5}},
      {"no block 5", {6, 3}, {3, 5, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each earlier block is 8 bytes: type, length and four bytes that tell
    // it from the others.
    std::vector<uint8_t> before(200, 0);
    figures::InitCompositeRecord(before.data());
    std::vector<uint8_t> chain;
    std::vector<std::vector<uint8_t>> kept;
    for (size_t i = 0; i < c.before.size(); ++i) {
      const std::vector<uint8_t> block = {static_cast<uint8_t>(c.before[i]), 0,   8,   0,
                                          static_cast<uint8_t>('a' + i),     'x', 'y', 'z'};
      chain.insert(chain.end(), block.begin(), block.end());
      if (c.before[i] != 5) kept.push_back(block);
    }
    // With the chain at 52, right behind the header, the earlier record has no children.
    std::copy(chain.begin(), chain.end(), before.begin() + 52);
    shared::PutU16LE(before.data() + kChainStartAt, 52);
    shared::PutU16LE(before.data() + kChainSizeAt, static_cast<uint16_t>(chain.size()));
    shared::PutU16LE(before.data() + kChainKeysAt, 0x0022);
    shared::PutU16LE(before.data() + figures::kLengthAt, static_cast<uint16_t>(52 + chain.size()));

    CMeasureLineFigure f;
    f.SetDocument(&document);
    Horizontal(f, 4000);
    // Taken before the merge, which rewrites the chain, to compare with the block 5 that comes out
    // of it.
    const std::vector<uint8_t> stored = SettingsOf(f.GetRecord());
    ASSERT_EQ(f.MergeAttachedBlocks(before.data()), 1);
    const std::vector<Block> merged = Chain(f.GetRecord());
    std::vector<uint16_t> types;
    for (const Block& b : merged) types.push_back(b.type);
    EXPECT_EQ(types, c.after);
    // The earlier blocks come back byte for byte, in the order of the
    // expected chain, and the new block 5 is the one just stored.
    std::vector<std::vector<uint8_t>> expected;
    for (uint16_t type : c.after) {
      if (type == 5) {
        expected.push_back(stored);
        continue;
      }
      for (auto it = kept.begin(); it != kept.end(); ++it) {
        // Takes the first block of this type still left and removes it, so two blocks of type 2
        // are expected in stored order, the one marked a before the one marked c. Testing one byte
        // is enough because the types used here are below 256.
        if ((*it)[0] == type) {
          expected.push_back(*it);
          kept.erase(it);
          break;
        }
      }
    }
    std::vector<std::vector<uint8_t>> bytes;
    for (const Block& b : merged) bytes.push_back(b.bytes);
    EXPECT_EQ(bytes, expected);
    // The earlier word 0x0022 gains the bit 0x0010 for block 5 and keeps its other bits. The
    // result is the same in each case, whatever types the chain holds.
    EXPECT_EQ(ReadU16LE(f.GetRecord() + kChainKeysAt), 0x0032);
    EXPECT_EQ(ReadU16LE(f.GetRecord() + kChainSizeAt), 8 * (c.after.size() - 1) + stored.size());
    EXPECT_EQ(ReadU16LE(f.GetRecord() + figures::kLengthAt),
              ReadU16LE(f.GetRecord() + kChainStartAt) + 8 * (c.after.size() - 1) + stored.size());
  }
}

TEST_F(MeasureLineSettingsBlockTest, StoreLoadBuildGivesTheSameChildren) {
  document.setup.m_measureLineType = figures::kMeasureSerialHorizontal;
  figure.ApplySetup(document.setup, true);
  figure.SetPoint(0, {0, 0});
  figure.SetPoint(1, {4000, 0});
  figure.ComputeValue({4000, 0});
  figure.SetInputPoint(1, 0, 2000, -3000);
  figure.SetInputPoint(2, 0, 2000, -3000);
  figure.SetPoint(2, {6000, 400});
  figure.SetPointCount(3);
  figure.AddSegmentPoint(true);
  ASSERT_EQ(figure.Build(), 1);
  figure.StoreSettings();
  const uint8_t* record = figure.GetRecord();
  const int childrenEnd = ReadU16LE(record + kChainStartAt);

  other.LoadSettings(record);
  ASSERT_TRUE(other.ReadDefinitionPoints(record));
  ASSERT_EQ(other.Build(), 1);
  const uint8_t* rebuilt = other.GetRecord();
  // The second figure has built but not stored, so its record ends where the first one's chain
  // begins. Only the bytes from 52 on, the children, are compared.
  ASSERT_EQ(ReadU16LE(rebuilt + figures::kLengthAt), childrenEnd);
  EXPECT_TRUE(std::equal(record + 52, record + childrenEnd, rebuilt + 52));
}

// Definition points are taken all or none: a record whose third point
// child is not a point leaves the points read before it untouched.
TEST_F(MeasureLineSettingsBlockTest, DamagedPointChildrenReadNothing) {
  Horizontal(figure, 4000);
  std::vector<uint8_t> record = Record(figure);
  other.LoadSettings(record.data());
  ASSERT_EQ(other.Data().pointCount, 2);
  const std::vector<mltest::Child> children = mltest::ChildrenOf(record.data());
  ASSERT_EQ(children[0].kind, shared::FigureKind::Point);
  ASSERT_EQ(children[2].kind, shared::FigureKind::Point);  // the label position
  // Child.bytes is a const pointer, so the distance from the start of the record is used to get a
  // writable one to the same place.
  uint8_t* first = record.data() + (children[0].bytes - record.data());
  uint8_t* label = record.data() + (children[2].bytes - record.data());
  // A valid change to a point that is read before the damaged one. If points were taken one by
  // one, x[0] would become 1234; it has to stay 0.
  shared::PutI32LE(first + figures::kPointXAt, 1234);
  // Replaces only the kind bits of the word and keeps the others, so the child differs from a
  // point in its kind alone.
  shared::PutU16LE(
      label + figures::kKindWordAt,
      static_cast<uint16_t>((ReadU16LE(label + figures::kKindWordAt) & ~shared::kFigureKindMask) |
                            static_cast<uint16_t>(shared::FigureKind::Line)));
  EXPECT_FALSE(other.ReadDefinitionPoints(record.data()));
  EXPECT_EQ(other.Data().x[0], 0);
  other.RestoreFromRecord(record.data());
  EXPECT_EQ(other.Data().x[0], 0);
}

TEST_F(MeasureLineSettingsBlockTest, DiameterStoresTwoPointsAndThreeAngles) {
  document.setup.m_measureLineType = figures::kMeasureDiameter;
  figure.ApplySetup(document.setup, true);
  figure.SetPoint(0, {1000, 1000});
  figure.SetPoint(1, {400, 400});
  figure.ComputeValue({0, 0});
  figure.SetInputPoint(1, 0, 2000, 1000);
  ASSERT_EQ(figure.Build(), 1);
  figure.StoreSettings();
  const std::vector<uint8_t> block = SettingsOf(figure.GetRecord());
  // The count is 1 although two pairs are stored, the centre and the radii. They fill bytes 74 to
  // 81 and the angles 82 to 87, which puts the label position at 88.
  EXPECT_EQ(block[5], 1);  // point count
  // Centre and radii, three angles, then the one label position.
  EXPECT_EQ(shared::ReadI16LE(block.data() + 74), 1000);
  EXPECT_EQ(shared::ReadI16LE(block.data() + 78), 400);
  EXPECT_EQ(shared::ReadI16LE(block.data() + 88), 2000);
  EXPECT_EQ(shared::ReadI16LE(block.data() + 90), 1000);
}

// A damaged block loads nothing: the settings stay as they were.
TEST_F(MeasureLineSettingsBlockTest, DamagedBlocksLoadNothing) {
  Horizontal(figure, 4000);
  const std::vector<uint8_t> good = Record(figure);
  const std::vector<uint8_t> block = SettingsOf(good.data());
  // Start of the label text for a line with two points: 74 + 8 + 2 + 4 is 88.
  constexpr int kLabelAt = kFixedBytes + 8 + 2 + 4;
  struct Case {
    const char* what;
    std::vector<uint8_t> block;
  };
  std::vector<Case> cases;
  // Applies one change to a fresh copy of the good block, so each case has a single kind of
  // damage. Changes that alter the size also correct the length word, so that the load cannot fail
  // merely because the two disagree.
  auto with = [&](const char* what, auto change) {
    std::vector<uint8_t> b = block;
    change(b);
    cases.push_back({what, b});
  };
  with("point count past 10", [](std::vector<uint8_t>& b) { b[5] = 11; });
  with("unknown marker", [](std::vector<uint8_t>& b) { b[4] = 252; });
  with("length cut into the variable part", [](std::vector<uint8_t>& b) {
    // Leaves two bytes of the label 100, without its third digit or its ending zero.
    b.resize(kLabelAt + 2);
    shared::PutU16LE(b.data() + 2, static_cast<uint16_t>(b.size()));
  });
  with("label longer than its field", [](std::vector<uint8_t>& b) {
    const size_t n = std::strlen(reinterpret_cast<const char*>(b.data() + kLabelAt));
    b.erase(b.begin() + kLabelAt, b.begin() + kLabelAt + n);
    b.insert(b.begin() + kLabelAt, 40, '7');
    if (b.size() % 2) b.push_back(0);
    shared::PutU16LE(b.data() + 2, static_cast<uint16_t>(b.size()));
  });
  with("unit text longer than its field", [](std::vector<uint8_t>& b) {
    // Steps back over the 12 closing bytes, two tolerance texts of 5 bytes with their zeros, and
    // mm with its zero. Twenty more letters make a unit text of 22.
    const size_t at = b.size() - 12 - 5 - 5 - 3;  // "mm" before the tolerances
    b.insert(b.begin() + static_cast<long>(at), 20, 'u');
    if (b.size() % 2) b.push_back(0);
    shared::PutU16LE(b.data() + 2, static_cast<uint16_t>(b.size()));
  });
  with("texts without an end",
       [](std::vector<uint8_t>& b) { std::fill(b.begin() + kLabelAt, b.end(), 'x'); });
  for (const Case& c : cases) {
    // The 64 spare bytes take the blocks that grew, by up to 37 bytes for the label, since
    // ReplaceChain writes in place.
    std::vector<uint8_t> record(good.size() + 64, 0);
    std::copy(good.begin(), good.end(), record.begin());
    ReplaceChain(record.data(), c.block);
    // Kind and outer line are set to values the good block does not hold, so even a partly loaded
    // block would show.
    document.setup.m_measureLineType = figures::kMeasureVertical;
    document.setup.m_outerLine = 777;
    other.ApplySetup(document.setup, true);
    other.LoadSettings(record.data());
    EXPECT_EQ(other.Data().kind, figures::kMeasureVertical) << c.what;
    EXPECT_EQ(other.Data().outerLine, 777) << c.what;
    EXPECT_EQ(other.Data().pointCount, 0) << c.what;
  }
  document.setup.m_outerLine = 240;
}

// A label frame whose length runs past the record is not read past it.
TEST_F(MeasureLineSettingsBlockTest, LabelFrameLengthIsHeldToTheRecord) {
  Horizontal(figure, 4000);
  std::vector<uint8_t> record = Record(figure);
  for (const mltest::Child& c : mltest::ChildrenOf(record.data())) {
    if (c.kind != shared::FigureKind::LargeTextFrame) continue;
    const size_t at = static_cast<size_t>(c.bytes - record.data());
    // Makes the frame claim 400 bytes more than the record has left from its start.
    shared::PutU32LE(record.data() + at + figures::kLengthAt,
                     static_cast<uint32_t>(record.size() - at + 400));
    break;
  }
  // Asks for the storage to be cut to the size, so that a read past the end leaves the allocation
  // and a memory checker can see it.
  record.shrink_to_fit();
  other.LoadSettings(record.data());
  EXPECT_EQ(other.Data().pointCount, 2);
  EXPECT_EQ(other.Data().x[1], 4000);
}

}  // namespace mlblock
