// The parts codes of the old-macro settings interface, as a macro calls
// them through DRAV_OLDMACIF, and the records behind them.
#include <gtest/gtest.h>

#include "CommandParamRecords.h"
#include "FrameTestSupport.h"
#include "shared/ByNameCalls.h"

namespace {

using coretest::LongValue;
using frametest::FrameTest;
using shared::ScriptArg;

// Each test sends a numeric code and a variable through Settings and reads the outcome from what
// the call leaves in that variable. Codes come in pairs, one that stores and one that answers, so
// a test stores with the first and checks with the second. Where no answering code is used here,
// the test loads the core::CommandParamRecord itself and reads its numbered fields. Record and
// Members turn vectors into script records and back.
class CommandParamRecordsTest : public FrameTest {
 protected:
  // DRAV_OLDMACIF(code, value) on a variable; answers the variable after.
  shared::ScriptValue Settings(int32_t code, shared::ScriptValue variable) {
    EXPECT_EQ(Run(u"DRAV_OLDMACIF", {ScriptArg::InitLong(code), ScriptArg::InitByRef(&variable)}),
              0);
    // The list keeps each answer until TearDown clears it, so callers only read the returned copy
    // and must not clear it.
    held.push_back(variable);
    return variable;
  }
  shared::ScriptValue Record(std::vector<int32_t> members) {
    shared::ScriptValue record;
    record.InitRecord();
    for (size_t i = 0; i < members.size(); ++i) {
      // Members are keyed from 1: members[0] goes under key 1, which is also where Members starts
      // reading.
      const ScriptArg key = ScriptArg::InitLong(static_cast<int32_t>(i + 1));
      const ScriptArg* keys[] = {&key};
      shared::TrySetRecordMember(&record, ScriptArg::InitLong(members[i]), 1, keys);
    }
    return record;  // the call that takes it keeps what it leaves
  }
  static std::vector<int32_t> Members(const shared::ScriptValue& record, int32_t count) {
    std::vector<int32_t> members;
    for (int32_t i = 1; i <= count; ++i) {
      const ScriptArg key = ScriptArg::InitLong(i);
      const ScriptArg* keys[] = {&key};
      shared::OwnedScriptValue member;
      shared::TryGetRecordMember(record, &member, 1, keys);
      members.push_back(member.ToLong());
    }
    return members;
  }
  std::vector<int32_t> Placement() { return Members(Settings(34, shared::ScriptValue()), 4); }
  std::vector<int32_t> PaletteView() { return Members(Settings(27, shared::ScriptValue()), 2); }
  void TearDown() override {
    // Clears the answers before the base fixture is taken down.
    for (shared::ScriptValue& value : held) value.Clear();
    FrameTest::TearDown();
  }
  std::vector<shared::ScriptValue> held;
};

TEST_F(CommandParamRecordsTest, RecordsWithoutAKeyAnswerTheirDefaults) {
  EXPECT_EQ(Placement(), (std::vector<int32_t>{100, 100, 0, 0}));
  EXPECT_EQ(PaletteView(), (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(Settings(25, shared::ScriptValue()).ToLong(), 2);
  EXPECT_EQ(Settings(18, shared::ScriptValue()).ToLong(), 0);
  core::CommandParamRecord refFigures(core::kRefFigurePlacementRecord);
  refFigures.Load();
  EXPECT_EQ(refFigures.Number(1), 100);
  core::CommandParamRecord dialog(core::kPartsDialogRecord);
  dialog.Load();
  EXPECT_EQ(dialog.Number(3), 1);
  EXPECT_EQ(dialog.Text(5), CString(u""));
}

TEST_F(CommandParamRecordsTest, ThePlacementTakesOnlyValuesInRange) {
  Settings(24, Record({300, 400, 9000, 1}));
  ASSERT_EQ(Placement(), (std::vector<int32_t>{300, 400, 9000, 1}));
  // 0 is no scale and 2 no switch: fields 2 and 4 stay; the angle is
  // taken within one turn.
  Settings(24, Record({250, 0, 37000, 2}));
  EXPECT_EQ(Placement(), (std::vector<int32_t>{250, 400, 1000, 1}));
  // 10001 is just past the top of the scale range, so field 1 stays 250, while 10000 is still
  // taken. The angle keeps its sign: -37000 less one turn of -36000 leaves -1000.
  Settings(24, Record({10001, 10000, -37000, 0}));
  EXPECT_EQ(Placement(), (std::vector<int32_t>{250, 10000, -1000, 0}));
}

TEST_F(CommandParamRecordsTest, TheRegistrationKindIsOneOrTwo) {
  Settings(26, LongValue(1));
  EXPECT_EQ(Settings(25, shared::ScriptValue()).ToLong(), 1);
  // 3 is refused and the stored 1 stays; the default 2 does not come back.
  Settings(26, LongValue(3));
  EXPECT_EQ(Settings(25, shared::ScriptValue()).ToLong(), 1);
}

TEST_F(CommandParamRecordsTest, ThePaletteViewTakesAKindAndAStyleInRange) {
  Settings(28, Record({2, 3}));
  EXPECT_EQ(PaletteView(), (std::vector<int32_t>{2, 3}));
  // One bad member refuses the whole pair: {1, 4} leaves the kind at 2 although 1 is valid. 65537
  // would become 1 if cut to 16 bits, so the range must be checked on the full value.
  for (const auto& wrong : {std::vector<int32_t>{1, 4}, std::vector<int32_t>{3, 1},
                            std::vector<int32_t>{1, -1}, std::vector<int32_t>{65537, 1}}) {
    Settings(28, Record(wrong));
    EXPECT_EQ(PaletteView(), (std::vector<int32_t>{2, 3}));
  }
}

TEST_F(CommandParamRecordsTest, TheReferenceFigurePlacementTakesOneScaleForBoth) {
  // The one scale lands in fields 1 and 2. The angle loses two whole turns: 72050 - 2 * 36000 =
  // 50.
  Settings(60, Record({3000, 72050}));
  core::CommandParamRecord record(core::kRefFigurePlacementRecord);
  record.Load();
  EXPECT_EQ(record.Number(1), 3000);
  EXPECT_EQ(record.Number(2), 3000);
  EXPECT_EQ(record.Number(3), 50);
  // 3001 is over the limit, so the scale stays 3000, yet the angle beside it is still stored.
  Settings(60, Record({3001, 100}));
  record.Load();
  EXPECT_EQ(record.Number(1), 3000);
  EXPECT_EQ(record.Number(3), 100);
}

TEST_F(CommandParamRecordsTest, TheDialogValueTheCurrentFileAndTheMeasureMethod) {
  Settings(65, LongValue(7));
  EXPECT_EQ(Settings(18, shared::ScriptValue()).ToLong(), 7);
  // Code 17 answers in the variable that carried the path: 1 for this path, 0 for the empty text
  // below.
  EXPECT_EQ(Settings(17, coretest::TextValue(u"C:\\P\\a.ptm")).ToLong(), 1);
  EXPECT_EQ(coretest::TextOf(Settings(16, shared::ScriptValue())), u"C:\\P\\a.ptm");
  EXPECT_EQ(Settings(17, coretest::TextValue(u"")).ToLong(), 0);
  Settings(33, LongValue(4));
  core::CommandParamRecord measure(core::kMeasurePaletteRecord);
  measure.Load();
  EXPECT_EQ(measure.Number(1), 4);
}

}  // namespace
