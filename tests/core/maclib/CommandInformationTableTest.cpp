// The command information table: commands found by number through the
// ascending list, their help context ids, and resources that do not hold a
// whole table refused without losing the one loaded.
#include <gtest/gtest.h>

#include <vector>

#include "CommandInformationTable.h"
#include "CommandTableResource.h"

namespace {

using coretest::CommandTableResource;

class CommandInformationTable : public testing::Test {
 protected:
  // The loaded table belongs to the process, not to the fixture, so it is dropped before a test as
  // well as after it; a leftover table would make the test without a table fail.
  void SetUp() override { core::UnloadCommandTable(); }
  void TearDown() override { core::UnloadCommandTable(); }
};

TEST_F(CommandInformationTable, WithoutATableNoCommandIsFound) {
  EXPECT_FALSE(core::IsCommandTableLoaded());
  EXPECT_EQ(core::FindCommandIndex(169), -1);
  EXPECT_EQ(core::GetCommandHelpContextId(169), -1);
}

TEST_F(CommandInformationTable, EachCommandIsFoundByItsNumberWithItsHelpContext) {
  // The numbers rise, as the loader demands. The context 0xFFFFFFFF becomes -1 in the cast below,
  // the same answer as for a missing command, so for 3328 only the index 3 shows that it was
  // found.
  const std::vector<coretest::CommandTableRow> rows = {
      {7, 70007}, {169, 0}, {1760, 41760}, {3328, 0xFFFFFFFF}, {65535, 12}};
  ASSERT_TRUE(core::LoadCommandTable(CommandTableResource(rows)));
  EXPECT_TRUE(core::IsCommandTableLoaded());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].number);
    EXPECT_EQ(core::FindCommandIndex(rows[i].number), static_cast<int32_t>(i));
    EXPECT_EQ(core::GetCommandHelpContextId(rows[i].number),
              static_cast<int32_t>(rows[i].helpContext));
  }
  // These are neighbours of held numbers and values outside 16 bits. -1 has the same low 16 bits
  // as 65535, so a look-up that cut its argument to 16 bits would wrongly answer index 4.
  for (int32_t missing : {0, 6, 8, 1759, 1761, 65534, 65536, -1}) {
    SCOPED_TRACE(missing);
    EXPECT_EQ(core::FindCommandIndex(missing), -1);
    EXPECT_EQ(core::GetCommandHelpContextId(missing), -1);
  }
}

TEST_F(CommandInformationTable, AnEmptyTableHoldsNoCommand) {
  ASSERT_TRUE(core::LoadCommandTable(CommandTableResource({})));
  EXPECT_TRUE(core::IsCommandTableLoaded());
  EXPECT_EQ(core::FindCommandIndex(0), -1);
}

TEST_F(CommandInformationTable, AResourceWithoutAWholeTableIsRefusedAndTheLoadedOneStays) {
  ASSERT_TRUE(core::LoadCommandTable(CommandTableResource({{1760, 41760}})));
  // The refused resources do not hold 1760, so the answer 41760 in the loop below can come only
  // from the table loaded first.
  const std::vector<uint8_t> good = CommandTableResource({{169, 1}, {170, 2}, {171, 3}});
  struct Case {
    const char* what;
    std::vector<uint8_t> resource;
  };
  std::vector<Case> cases;
  // One byte short of the 74-byte head and the 312 bytes of descriptors after it.
  cases.push_back({"shorter than the head and descriptors",
                   std::vector<uint8_t>(good.begin(), good.begin() + 74 + 311)});
  cases.push_back(
      {"cut inside the help contexts", std::vector<uint8_t>(good.begin(), good.end() - 1)});
  {
    std::vector<uint8_t> bad = good;
    win::PutU16LE(bad.data(), static_cast<uint16_t>(bad.size() + 1));
    cases.push_back({"a head size past the resource", bad});
  }
  {
    std::vector<uint8_t> bad = good;
    win::PutU16LE(bad.data() + 74, 311);
    cases.push_back({"a descriptor area smaller than the descriptors", bad});
  }
  {
    std::vector<uint8_t> bad = good;
    // An offset this near the 32-bit limit wraps when a base is added: 0xFFFFFFF0 + 16 is 0, which
    // would pass a plain bounds check.
    win::PutU32LE(bad.data() + 74 + 120, 0xFFFFFFF0);
    cases.push_back({"a number list far past the block", bad});
  }
  {
    std::vector<uint8_t> bad = good;
    // The command count follows the descriptors, at 74 + 312; the sections were built for 3
    // commands.
    win::PutU16LE(bad.data() + 74 + 312, 4);
    cases.push_back({"a count of more commands than the sections hold", bad});
  }
  cases.push_back({"numbers not rising", CommandTableResource({{170, 1}, {169, 2}})});
  cases.push_back({"a number twice", CommandTableResource({{169, 1}, {169, 2}})});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(core::LoadCommandTable(c.resource));
    EXPECT_EQ(core::GetCommandHelpContextId(1760), 41760);
  }
}

}  // namespace
