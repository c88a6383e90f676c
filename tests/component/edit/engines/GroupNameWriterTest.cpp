// The group-name writer: the blocks it writes, the room it counts before
// writing, and the errors that leave the record as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "figures/CompositeRecord.h"
#include "edit/engines/GroupNameWriter.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "bwpre/Errors.h"
#include "shared/ByteOrder.h"

namespace {

class GroupNameWriterTest : public ::testing::Test {
 protected:
  void SetUp() override { store_ = FdmCreateStore(); }
  void TearDown() override {
    FdmDestroyStore(store_);
    SprClearErrorState();
  }

  // A composite of polyline children, length bytes long: full polylines of
  // 810 points (6498 bytes and a table entry), then one that fills the rest
  // (length - 52 must leave 20 + 8 n for it).
  std::vector<uint8_t> GroupOfLength(int length) {
    std::vector<uint8_t> group(shared::kMaxCompositeBytes);
    figures::InitCompositeRecord(group.data());
    group[0] = 1;
    constexpr int kFullPoints = 810;
    int rest = length - 52;
    while (rest > 0) {
      const int points = rest >= 20 + 8 * kFullPoints + 20 ? kFullPoints : (rest - 20) / 8;
      std::vector<uint8_t> polyline(18 + 8 * points, 0);
      shared::PutU16LE(polyline.data() + 2, 0x6006);
      shared::PutU16LE(polyline.data() + 4, static_cast<uint16_t>(polyline.size()));
      shared::PutU16LE(polyline.data() + 16, static_cast<uint16_t>(points));
      EXPECT_TRUE(figures::AppendCompositeChild(store_, group.data(), polyline.data()));
      rest -= static_cast<int>(polyline.size()) + 2;
    }
    EXPECT_EQ(Length(group), length);
    return group;
  }
  std::vector<uint8_t> GroupOf(int lines) {
    std::vector<uint8_t> group(shared::kMaxCompositeBytes);
    figures::InitCompositeRecord(group.data());
    group[0] = 1;
    std::vector<uint8_t> line(32, 0);
    shared::PutU16LE(line.data() + 2, 0x6001);
    shared::PutU16LE(line.data() + 4, 32);
    for (int i = 0; i < lines; ++i) {
      EXPECT_TRUE(figures::AppendCompositeChild(store_, group.data(), line.data()));
    }
    return group;
  }
  uint32_t Raised(uint8_t* record, const std::string& name, const std::string& text) {
    try {
      GroupNameWriter(store_, name, text).Write(record);
    } catch (const CSprException& e) {
      return static_cast<uint32_t>(e.Number());
    }
    return 0;
  }
  int Length(const std::vector<uint8_t>& group) { return shared::ReadU16LE(group.data() + 4); }

  HFDM store_ = nullptr;
};

TEST_F(GroupNameWriterTest, NameAndTextGoIntoBlocks1And2AndEmptyValuesRemoveThem) {
  std::vector<uint8_t> group = GroupOf(1);
  const int bare = Length(group);
  ASSERT_EQ(Raised(group.data(), "Elm", "bark"), 0u);
  // 4 + 16 for the name, 4 + 4 for the text.
  EXPECT_EQ(Length(group), bare + 20 + 8);
  EXPECT_EQ(shared::ReadU16LE(group.data() + 18), 0x03);
  ASSERT_EQ(Raised(group.data(), "", "bark"), 0u);
  EXPECT_EQ(shared::ReadU16LE(group.data() + 18), 0x02);
  ASSERT_EQ(Raised(group.data(), "", ""), 0u);
  EXPECT_EQ(shared::ReadU16LE(group.data() + 18), 0);
  EXPECT_EQ(Length(group), bare);
}

TEST_F(GroupNameWriterTest, NoRoomRaisesByWhetherATextIsGiven) {
  std::vector<uint8_t> full = GroupOfLength(28000);
  const std::vector<uint8_t> before = full;
  EXPECT_EQ(Raised(full.data(), "Elm", ""), 0x2020C2Au);
  EXPECT_EQ(Raised(full.data(), "", "bark"), 0x2020B3Du);
  EXPECT_EQ(full, before);
  // A name longer than its block and a record that is no composite.
  std::vector<uint8_t> group = GroupOf(1);
  EXPECT_EQ(Raised(group.data(), std::string(17, 'x'), ""), 0x2020BC2u);
  std::vector<uint8_t> line(32, 0);
  shared::PutU16LE(line.data() + 2, 0x6001);
  shared::PutU16LE(line.data() + 4, 32);
  EXPECT_EQ(Raised(line.data(), "Elm", ""), 0x2020BC2u);
}

// Replacing a text counts only the difference: a group filled to 28000
// bytes by its 28-byte text takes another 28-byte text, not a new name.
TEST_F(GroupNameWriterTest, AnExistingTextIsCountedOnlyByTheDifference) {
  std::vector<uint8_t> group = GroupOfLength(27968);
  const std::string text(28, 't');
  ASSERT_EQ(Raised(group.data(), "", text), 0u);
  ASSERT_EQ(Length(group), 28000);
  EXPECT_EQ(Raised(group.data(), "", std::string(28, 'u')), 0u);
  EXPECT_EQ(Length(group), 28000);
  EXPECT_EQ(Raised(group.data(), "Elm", std::string(28, 'u')), 0x2020B3Du);
  EXPECT_EQ(Length(group), 28000);
  // A shorter text makes room: the name fits beside it.
  EXPECT_EQ(Raised(group.data(), "Elm", std::string(4, 'v')), 0u);
  EXPECT_EQ(Length(group), 28000 - 24 + 20);
}

}  // namespace
