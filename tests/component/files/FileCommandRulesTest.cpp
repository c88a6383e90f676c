/*
 * Checks the rules that file commands apply around a transfer: reading page arguments into slots,
 * fitting a page range, turning inner errors into the caller's numbers, and showing sizes. A page
 * argument becomes a slot first, and the range is then fitted so that both ends are of one kind.
 * The tests are mostly tables of inputs and results, and only the insert test goes through the
 * script value stack.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bwpre/Errors.h"
#include "bwpre/Stack.h"
#include "files/FileCommandRules.h"
#include "shared/ScriptString.h"

namespace file_rules_test {

using namespace file_rules;
using shared::ScriptValue;

ScriptValue Text(const char16_t* text) {
  ScriptValue v;
  v.InitFromScriptString(shared::CScriptString(text));
  return v;
}
ScriptValue Long(int32_t n) {
  ScriptValue v;
  v.SetLong(n);
  return v;
}

// The slot, or the error number raised.
int32_t Slot(const ScriptValue& value) {
  try {
    return ParsePageArgument(value);
  } catch (const CSprException& e) {
    // Clears the error state the raise left behind, so the next case in the table starts fresh.
    SprClearErrorState();
    return e.Number();
  }
}

TEST(FileCommandRulesTest, PageArgumentsNameSlotsOrAreRefused) {
  struct Case {
    ScriptValue value;
    int32_t slot;
  };
  // A normal page n has slot n + 8, so 1 gives 9 and 99 gives 107, while a background page "Bn"
  // has slot n itself and ends at 8. The letter may be in either case, and a bare number means a
  // normal page.
  Case cases[] = {
      {Long(1), 9},
      {Long(99), 107},
      {Long(100), 0x2020BE9},
      {Long(0), 0x2020BE9},
      {Text(u"3"), 11},
      {Text(u"P3"), 11},
      {Text(u"p99"), 107},
      {Text(u"B2"), 2},
      {Text(u"B8"), 8},
      {Text(u"B9"), 0x2020BE9},
      {Text(u"R1"), 0x2020BE9},
      {Text(u"P"), 0x2020BE9},
      {Text(u"B0"), 0x2020BE9},
      {Text(u"P1x"), 0x2020BE9},
      {Text(u"100"), 0x2020BE9},
      {ScriptValue(), 0x2020BE9},
  };
  for (Case& c : cases) {
    EXPECT_EQ(Slot(c.value), c.slot) << c.slot;
    c.value.Clear();
  }
}

TEST(FileCommandRulesTest, TheStartPageMovesIntoTheEndPagesKind) {
  struct Case {
    int32_t first, last, fittedFirst, fittedLast;
  };
  const Case cases[] = {
      {2, 11, 10, 11},   // "B2" to 3: normal pages 2 to 3
      {12, 3, 4, 4},     // normal 4 to "B3": background 4, the end raised to it
      {12, 10, 12, 12},  // an end below the start
      {9, 107, 9, 107},
  };
  for (const Case& c : cases) {
    int32_t first = c.first, last = c.last;
    // Both arguments are changed in place. The start moves by 8 into the end's kind: background 2
    // becomes 2 + 8 = 10 when the end is 11. Only then is an end below the start raised to it.
    FitPageRange(first, last);
    EXPECT_EQ(first, c.fittedFirst);
    EXPECT_EQ(last, c.fittedLast);
  }
}

TEST(FileCommandRulesTest, InsertPagesOfB2ToThreeReadNormalPagesTwoToThree) {
  std::vector<ScriptValue> args = {Text(u"B2"), Long(3)};
  // Grows the stack by two values and keeps the index of the first, which the frame refers to and
  // the unwind later returns to.
  const uint32_t first = SprStackGrow(&SprValueStack, SprValueStack.top + 2);
  for (uint32_t i = 0; i < 2; ++i) *SprStackAt(&SprValueStack, first + i) = args[i];
  shared::ArgFrame frame{};
  frame.first = first;
  frame.count = 2;
  const PageRange range = ParseInsertPages(&frame, 0, 1, 2);
  SprStackUnwind(&SprValueStack, first);
  EXPECT_EQ(range.first, 10);
  EXPECT_EQ(range.last, 11);
  // The frame holds two arguments, so index 2 has no value; the input slot comes out as 9, the
  // first normal page.
  EXPECT_EQ(range.input, 9);
}

TEST(FileCommandRulesTest, FailuresAreTranslatedByCommandFamily) {
  struct Case {
    uint32_t kind;
    uint32_t flags;
    int32_t code;
    int32_t seen;
  };
  // The same inner code can surface differently by kind and flags: 0x2020F83 becomes 0x2020CE8 for
  // kind 16, but passes unchanged once flag 0x10 is set.
  const Case cases[] = {
      {0, 0, 0x2020CF2, 0x2020CDF},
      {16, 0, 0x2020CF2, 0x2020CE0},
      {0, 0, 0x2020BE9, 0x2020CE7},
      {3, 0, 0x2020BE9, 0x2020BE9},
      {16, 0, 0x2020BE9, 0x2020CE8},
      {16, 0x10, 0x2020F83, 0x2020F83},
      {16, 0, 0x2020F83, 0x2020CE8},
      {0, 0, 0x2020F83, 0x2020CDF},
      {0, 0, 0x2020CC9, 0x2020CC9},
      {17, 0, 0x2020CDA, 0x2020CDA},
      {0, 0, 0x2020CE6, 0x2020CE6},
      {16, 0, 0x2020CE6, 0x2020CE8},
      {0, 0, 0x2020D01, 0x2020CE1},
      {16, 0, 0x2020D02, 0x2020CE4},
      {0, 0, 0x2020C4D, 0x2020CE7},
      {5, 0, 0x2020C4D, 0x2020C4D},
      {16, 0, 0x2021139, 0x2021139},
      {0, 0, 0x2021139, 0x2020CE7},
      {19, 0, 0x2020B21, 0x2020B21},
      {16, 0, 0x2020B21, 0x2020CE8},
      {0, 0, static_cast<int32_t>(0x80004005), 0x2020CE7},
      {16, 0, 0x20209BD, 0x20209BD},
      {7, 0, 0x2020CC9, 0x2020BC2},
      {23, 0, 0x2020CC9, 0x2020BC2},
      {0, 0, 0x2020CD5, 0x2020CE7},
      {16, 0, 0x2020CE9, 0x2020CE9},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TranslateFileCommandError(c.kind, c.flags, c.code), c.seen)
        << std::hex << c.kind << " " << c.code;
  }
}

TEST(FileCommandRulesTest, TransferSizesShowInBytesThousandsOrMillions) {
  struct Case {
    uint64_t bytes;
    uint32_t value;
    std::u16string unit;
  };
  // Units step by 1000, not 1024, and the division drops the remainder: 999999 shows as 999K and
  // 2500000 as 2M. The last case, 4294967296, does not fit in 32 bits.
  const Case cases[] = {{999, 999, u""},    {1000, 1, u"K"},    {999999, 999, u"K"},
                        {1000000, 1, u"M"}, {2500000, 2, u"M"}, {0x100000000ull, 4294, u"M"}};
  for (const Case& c : cases) {
    const TransferSize size = ScaleTransferSize(c.bytes);
    EXPECT_EQ(size.value, c.value) << c.bytes;
    EXPECT_EQ(std::u16string(size.unit), c.unit) << c.bytes;
  }
  EXPECT_EQ(TransferProgressText(999, 2500000), u"999ﾊﾞｲﾄ転送済み/2Mﾊﾞｲﾄ");
}

}  // namespace file_rules_test
