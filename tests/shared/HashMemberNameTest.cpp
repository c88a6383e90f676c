#include <gtest/gtest.h>

#include <string>

#include "shared/DocumentErrorCode.h"
#include "shared/NameTable.h"

namespace {

using shared::HashMemberName;

struct HashCase {
  const char16_t* name;
  uint32_t hash;
};

TEST(HashMemberName, KnownMemberNames) {
  const HashCase cases[] = {
      {u"WINDOWMODE", 0x939BE5F4}, {u"PANES", 0x454E41A8}, {u"JOINTH", 0x4E4997A4},
      {u"JOINTV", 0x4E49A5A4},     {u"", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HashMemberName(c.name), c.hash) << std::u16string(c.name).size();
  }
}

TEST(HashMemberName, IsComputedAtCompileTime) {
  static_assert(HashMemberName(u"PANES") == 0x454E41A8);
}

TEST(HashMemberName, OnlyTheLowByteOfEachUnitCounts) {
  // U+3041 and U+0041 share the low byte 0x41.
  EXPECT_EQ(HashMemberName(u"\u3041BC"), HashMemberName(u"ABC"));
}

TEST(HashMemberName, LanesWrapWithoutCarryIntoTheNextLane) {
  // 300 characters: lane 0 gets 75 times 0xFF; no other lane is touched
  // except through the final count addition.
  std::u16string name;
  for (int i = 0; i < 300; ++i) name.push_back(i % 4 == 0 ? u'\u00FF' : u'\u0100');
  uint8_t lane0 = static_cast<uint8_t>(75 * 0xFF);  // wraps within its byte
  EXPECT_EQ(HashMemberName(name), static_cast<uint32_t>(lane0) + 300u);
}

TEST(HashMemberName, CountIsAddedAcrossTheWholeWord) {
  // One 0xFF byte in lane 0 plus the count 1 carries into lane 1.
  EXPECT_EQ(HashMemberName(u"\u00FF"), 0x100u);
}

TEST(DocumentErrorCode, HelpContextIsCodePlus0x30000) {
  EXPECT_EQ(shared::DocumentErrorHelpContext(0x20209B9), 0x20509B9u);
  EXPECT_EQ(shared::MakeDocumentError(0x9B9), 0x20209B9u);
  EXPECT_TRUE(shared::IsDocumentError(0x20209B9));
  EXPECT_FALSE(shared::IsDocumentError(0x2040001));
}

}  // namespace
