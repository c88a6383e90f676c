// The text-frame editing commands of the macros, through the document's
// command object and its text-frame editor.
#include <iterator>
#include <string>
#include <vector>

#include "MacroTextTestSupport.h"
#include "RecordingScriptObject.h"
#include "objectmodel/attributes/TextFrameStyle.h"
#include "shared/DocumentUnit.h"
#include "shell/DravControlApp.h"
#include "shell/services/UnitConversions.h"

namespace {

using TextFramesTest = MacroTextTest;

TEST_F(TextFramesTest, EditingCommandsOutsideTextEditingRaise2020D81) {
  ASSERT_NE(doc_->GetInputModeType(), kTextMode);
  const struct {
    int32_t number;
    std::vector<MacroArgValue> args;
  } cases[] = {{433, {u"x"}},
               {432, {int32_t{1}}},
               {31, {int32_t{1}}},
               {136, {int32_t{1}}},
               {690, {}},
               {384, {}},
               {706, {}},
               {592, {int32_t{1}}},
               {100, {}},
               {701, {u"a"}},
               {702, {int32_t{1}, 1.0}},
               {434, {int32_t{1}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(Code(c.number, c.args), 0x2020D81u);
  }
  // In mode 50 without an open frame as well.
  ASSERT_TRUE(doc_->SetInputMode(kTextMode));
  EXPECT_EQ(Code(433, {u"x"}), 0x2020D81u);
  // 299 and 301 check nothing.
  EXPECT_EQ(Code(299, {}), 0u);
  EXPECT_EQ(Code(301, {}), 0u);
}

TEST_F(TextFramesTest, InsertTextTakesAtMost200UnitsAndBreaksOnlyWhenAsked) {
  EditNewFrame();
  EXPECT_EQ(Code(433, {std::u16string(201, u'a')}), 0x2020BE9u);
  EXPECT_TRUE(TextOf().empty());
  EXPECT_EQ(Code(433, {}), 0x2020BECu);
  EXPECT_EQ(Code(433, {u"ab"}), 0u);
  EXPECT_EQ(TextOf(), u"ab") << "no line break without argument 1";
  EXPECT_EQ(Code(433, {u"c", int32_t{1}}), 0u);
  EXPECT_EQ(TextOf(), u"abc\r");
  EXPECT_EQ(Code(433, {std::u16string(200, u'z')}), 0u);
  EXPECT_EQ(TextOf().size(), 204u);
  EXPECT_EQ(Code(433, {u"c", int32_t{2}}), 0x2020BE9u);
  EXPECT_EQ(Code(432, {int32_t{0}}), 0x2020BE9u) << "a count below 1";
}

// Tabs, deletions before and from the caret, line breaks and clearing,
// step by step on one text; counts beyond 100 insert nothing.
TEST_F(TextFramesTest, TabsDeletionsLineBreaksAndClearingWorkAtTheCaret) {
  EditNewFrame();
  ASSERT_EQ(Code(433, {u"abcdef"}), 0u);
  Code(453, {});
  ASSERT_EQ(Run(134, {int32_t{3}}).Number(), 3);
  const struct {
    int32_t number;
    int32_t count;
    const char16_t* text;
  } steps[] = {
      {699, 2, u"abc\t\tdef"}, {699, 101, u"abc\t\tdef"}, {31, 3, u"abdef"}, {154, 2, u"abf"},
      {432, 2, u"ab\r\rf"},    {432, 101, u"ab\r\rf"},    {151, 0, u""},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(testing::Message() << step.number << " " << step.count);
    ASSERT_EQ(Code(step.number, step.number == 151 ? std::vector<MacroArgValue>{}
                                                   : std::vector<MacroArgValue>{step.count}),
              0u);
    EXPECT_EQ(TextOf(), step.text);
  }
  EXPECT_EQ(Caret(), 0u);
  for (int32_t number : {699, 31, 154}) EXPECT_EQ(Code(number, {int32_t{0}}), 0x2020BE9u);
}

// 325: 1 for a space and a half-width character, 2 for a full-width one,
// and 2 where the editor answers 0 (a tab, a return).
TEST_F(TextFramesTest, CaretCharacterKindReadsTheEditorsZeroAsTwo) {
  EditNewFrame();
  ASSERT_EQ(Code(433, {u"a あ\t", int32_t{1}}), 0u);
  Code(453, {});
  for (int16_t kind : {1, 1, 2, 2, 2}) {
    SCOPED_TRACE(Caret());
    EXPECT_EQ(Run(325, {}).Number(), kind);
    Code(134, {int32_t{1}});
  }
}

TEST_F(TextFramesTest, SelectFromStartMarkActsOnlyWithAMarkAndNoSelection) {
  EditNewFrame();
  ASSERT_EQ(Code(433, {u"hello"}), 0u);
  EXPECT_EQ(Code(614, {}), 0u);
  EXPECT_FALSE(editor_->HasTextSelection()) << "no mark";
  Code(453, {});
  ASSERT_EQ(Code(592, {int32_t{1}}), 0u);
  ASSERT_EQ(Code(593, {}), 0u);
  Code(134, {int32_t{3}});
  ASSERT_TRUE(editor_->HasTextSelection()) << "the range follows the caret";
  ASSERT_EQ(Code(49, {}), 0u);
  ASSERT_FALSE(editor_->HasTextSelection());
  EXPECT_EQ(Code(614, {}), 0u);
  EXPECT_TRUE(editor_->HasTextSelection());
  EXPECT_EQ(editor_->SelectedText(), u"hel");
  ASSERT_EQ(Code(591, {}), 0u);
  // 160 selects nothing with the caret behind the text or beyond 100 lines.
  Code(49, {});
  Code(451, {});
  ASSERT_EQ(Code(160, {int32_t{1}}), 0u);
  EXPECT_FALSE(editor_->HasTextSelection());
  Code(453, {});
  ASSERT_EQ(Code(160, {int32_t{101}}), 0u);
  EXPECT_FALSE(editor_->HasTextSelection());
}

// 490 makes a frame of width and height given in points (0 to 200), on
// the page only, and opens it under its name.
TEST_F(TextFramesTest, NewFrameAtAPointOnThePage) {
  IScriptObject* inside =
      commands_->NewPointObject({shared::kPageCorner + 400, shared::kPageCorner + 400});
  IScriptObject* outside =
      commands_->NewPointObject({shared::kPageCorner + 40000, shared::kPageCorner});
  const MacroArgValue missing;
  EXPECT_EQ(Code(490, {inside, int32_t{201}}), 0x2020BE9u);
  EXPECT_EQ(Code(490, {inside, int32_t{20}, int32_t{-1}}), 0x2020BE9u);
  EXPECT_EQ(Code(490, {inside, missing, missing, std::u16string(32, u'n')}), 0x2020BE9u);
  EXPECT_EQ(Code(490, {inside, missing, missing, missing, int32_t{2}}), 0x2020BE9u);
  EXPECT_EQ(Code(490, {outside, int32_t{20}, int32_t{10}}), 0x2020C04u);
  EXPECT_EQ(doc_->GetInputModeType(), kTextMode) << "490 stays in mode 50";
  EXPECT_EQ(Run(126, {}).Number(), 0);
  ASSERT_EQ(Code(490, {inside, int32_t{20}, int32_t{10}, u"box"}), 0u);
  EXPECT_EQ(Run(126, {}).Number(), 1);
  ASSERT_TRUE(editor_->IsOpen());
  EXPECT_EQ(Run(391, {}).Text(), u"box");
  const FDMRECT rect = editor_->OpenFrameRect();
  EXPECT_EQ(rect.left, shared::kPageCorner + 400);
  EXPECT_EQ(rect.right - rect.left, TenthPointToInternal(200));
  EXPECT_EQ(rect.bottom - rect.top, TenthPointToInternal(100));
  inside->Release();
  outside->Release();
}

TEST_F(TextFramesTest, OpeningByNumberOrNameChecksItsArgument) {
  const int index = AddFrame();
  const struct {
    int32_t number;
    std::vector<MacroArgValue> args;
    uint32_t code;
  } cases[] = {
      {550, {}, 0x2020BECu},
      {550, {int32_t{0}}, 0x2020BE9u},
      {550, {int32_t{index + 2}}, 0x2020BC2u},
      {551, {}, 0x2020BECu},
      {551, {std::u16string(32, u'n')}, 0x2020BE9u},
      {551, {u"nameless"}, 0x2020BC2u},
      {444, {}, 0x2020BECu},
      {550, {int32_t{index + 1}}, 0u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.number << " " << c.args.size());
    EXPECT_EQ(Code(c.number, c.args), c.code);
  }
  EXPECT_EQ(editor_->GetOpenFrame().index, index);
  ASSERT_EQ(Code(701, {u"memo"}), 0u);
  ASSERT_EQ(Code(701, {}), 0u);
  EXPECT_EQ(Run(391, {}).Text(), u"") << "a missing name clears it";
  EXPECT_EQ(Run(444, {u"memo"}).Number(), 0);
}

TEST_F(TextFramesTest, CaretPlaceLineAndColumn) {
  EditNewFrame();
  EXPECT_EQ(Run(384, {}).Number(), 1) << "an empty frame";
  EXPECT_EQ(Run(331, {}).Number(), 1);
  ASSERT_EQ(Code(433, {u"abc", int32_t{1}}), 0u);
  ASSERT_EQ(Code(433, {u"defg"}), 0u);
  // 454 goes to line 1 column 9, which stops at the line's end, and writes
  // the place reached back.
  MacroTextOutcome moved = Run(454, {int32_t{1}, int32_t{9}});
  EXPECT_EQ(moved.code, 0u);
  EXPECT_EQ(moved.Arg(0), 1);
  EXPECT_EQ(moved.Arg(1), 4);
  EXPECT_EQ(Run(384, {}).Number(), 1);
  EXPECT_EQ(Run(331, {}).Number(), 4);
  EXPECT_EQ(Code(454, {int32_t{0}, int32_t{1}}), 0x2020BE9u);
  // Direction 3 of a horizontal frame is code 8 (forward): three steps
  // reach line 2, column 3; 130 (code 7) walks back and answers the steps.
  EXPECT_EQ(Run(134, {int32_t{3}}).Number(), 3);
  EXPECT_EQ(Run(384, {}).Number(), 2);
  EXPECT_EQ(Run(331, {}).Number(), 3);
  EXPECT_EQ(Run(130, {int32_t{50}}).Number(), 6) << "stops at the text start";
  EXPECT_EQ(Run(1387, {}).Number(), 1);
  Code(690, {});  // code 5: line start
  Code(451, {});  // code 2: text end
  EXPECT_EQ(Run(331, {}).Number(), 5);
  EXPECT_EQ(Code(1387, {}), 0x2020BC2u) << "no character behind the text";
}

// The caret commands through the dispatcher: 136, 131, 133 and 134 move
// in the logical directions 0-3 (in a horizontal frame up, down, back and
// forward; in a vertical one back, forward, back, forward), 130 and 132
// by codes 7 and 8, 690, 206, 453 and 451 one step to the line's start or
// end or the text's.
TEST_F(TextFramesTest, CaretCommandsMoveByDirectionAndCode) {
  EditNewFrame();
  ASSERT_EQ(Code(433, {u"abc", int32_t{1}}), 0u);
  ASSERT_EQ(Code(433, {u"def"}), 0u);
  const struct {
    int32_t number;
    std::vector<MacroArgValue> args;
    size_t caret;
  } steps[] = {
      {130, {int32_t{2}}, 5}, {136, {int32_t{1}}, 1}, {131, {int32_t{1}}, 5},
      {133, {int32_t{1}}, 4}, {134, {int32_t{1}}, 5}, {132, {int32_t{1}}, 6},
      {690, {}, 4},           {206, {}, 7},           {453, {}, 0},
      {451, {}, 7},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.number);
    ASSERT_EQ(Code(step.number, step.args), 0u);
    EXPECT_EQ(Caret(), step.caret);
  }
  ASSERT_EQ(Code(434, {int32_t{2}}), 0u);
  Code(453, {});
  ASSERT_EQ(Run(131, {int32_t{2}}).Number(), 2) << "forward in a vertical frame";
  EXPECT_EQ(Caret(), 2u);
  ASSERT_EQ(Run(136, {int32_t{1}}).Number(), 1);
  EXPECT_EQ(Caret(), 1u);
}

TEST_F(TextFramesTest, MovementCodesFollowTheWritingDirection) {
  const int expected[][4] = {{7, 8, 10, 9}, {9, 10, 7, 8}, {7, 8, 7, 8}, {8, 7, 8, 7},
                             {7, 8, 7, 8},  {8, 7, 8, 7},  {7, 8, 7, 8}};
  for (int row = 0; row < 7; ++row) {
    for (int direction = 0; direction < 4; ++direction) {
      EXPECT_EQ(CTextFrameEditor::MovementCodeOf(row, direction), expected[row][direction])
          << row << " " << direction;
    }
  }
}

TEST_F(TextFramesTest, RangeStepsRunInOrder) {
  EditNewFrame();
  ASSERT_EQ(Code(433, {u"hello"}), 0u);
  Code(453, {});  // code 1: text start
  EXPECT_EQ(Code(593, {}), 0x2020E07u) << "593 before 592";
  EXPECT_EQ(Code(591, {}), 0x2020E07u);
  EXPECT_EQ(Code(592, {int32_t{4}}), 0x2020BE9u);
  EXPECT_EQ(Code(592, {int32_t{3}}), 0u);
  EXPECT_EQ(editor_->GetSelectionUnit(), 2) << "the unit of kind 3";
  EXPECT_EQ(Code(593, {}), 0u);
  EXPECT_EQ(Code(591, {}), 0u);
  Code(49, {});
  EXPECT_EQ(Code(592, {int32_t{1}}), 0u);
  EXPECT_EQ(editor_->GetSelectionUnit(), 0);
  EXPECT_EQ(Code(592, {int32_t{1}}), 0x2020E07u);
  EXPECT_EQ(Code(593, {}), 0u);
  EXPECT_EQ(Run(134, {int32_t{2}}).Number(), 2);
  EXPECT_EQ(static_cast<size_t>(editor_->TextSelection().end), 2u)
      << "the range follows the caret while marked";
  EXPECT_EQ(Code(591, {}), 0u);
  EXPECT_TRUE(editor_->HasTextSelection());
  EXPECT_EQ(editor_->SelectedText(), u"he");
  EXPECT_EQ(Code(49, {}), 0u);
  EXPECT_FALSE(editor_->HasTextSelection());
}

TEST_F(TextFramesTest, ParagraphSpacingKind2TakesMinus50AndRefusesMinus60) {
  EditNewFrame();
  EXPECT_EQ(Code(702, {int32_t{2}, -60.0}), 0x2020BC2u);
  EXPECT_EQ(Code(702, {int32_t{2}, -50.0}), 0u);
  EXPECT_EQ(editor_->GetParagraphSpacing(2), -500);
  EXPECT_EQ(Code(702, {int32_t{1}}), 0x2020BECu) << "the amount is required";
  EXPECT_EQ(Code(702, {int32_t{6}, 1.0}), 0x2020BE9u);
  EXPECT_EQ(Code(702, {int32_t{1}, 20.0}), 0u);
  EXPECT_EQ(Code(702, {int32_t{1}, 20.1}), 0x2020BC2u);
}

TEST_F(TextFramesTest, FrameStyleValue20IsCheckedForTheOpenFrameOnly) {
  const MacroArgValue missing;
  std::vector<MacroArgValue> args(21, missing);
  args[0] = int32_t{1};
  args[20] = int32_t{5};
  EXPECT_EQ(Code(704, args), 0u) << "target 1 takes value 20 = 5";
  EditNewFrame();
  args[0] = int32_t{2};
  EXPECT_EQ(Code(704, args), 0x2020BC2u);
  args[20] = int32_t{3};
  EXPECT_EQ(Code(704, args), 0u);
  std::vector<MacroArgValue> size(3, missing);
  size[0] = int32_t{1};
  size[2] = 0.9;
  EXPECT_EQ(Code(704, size), 0x2020BC2u) << "size 9 tenths";
}

// 704 checks each given value: the rows give the smallest and largest
// value taken and the values just outside; a taken value reads back
// through 392.
TEST_F(TextFramesTest, FrameStyleValuesAreCheckedAgainstTheirRanges) {
  const struct {
    int16_t index;
    double below, least, most, above;
  } ranges[] = {
      {1, 0, 1, 7, 8},
      {2, 0.9, 1.0, 250.0, 250.1},
      {3, -51, -50, 200, 201},
      {5, 0, 1, 2, 3},
      {6, 0, 1, 2, 3},
      {7, 0, 1, 3, 4},
      {8, -1, 0, 1, 2},
      {9, -1, 0, 1, 2},
      {10, -1, 0, 1, 2},
      {11, 0, 1, 4, 5},
      {15, 2, 3, 4, 5},
      {16, 0, 1, 16, 17},
      {17, -0.1, 0.0, 99.9, 100.0},
      {18, -1, 0, 7, 8},
      {19, 9, 10, 150, 151},
      {21, 0, 1, 2, 3},
      {22, -1, 0, 359, 360},
  };
  const MacroArgValue missing;
  for (const auto& r : ranges) {
    for (const auto& [value, taken] : {std::pair{r.below, false}, std::pair{r.least, true},
                                       std::pair{r.most, true}, std::pair{r.above, false}}) {
      SCOPED_TRACE(testing::Message() << r.index << " = " << value);
      std::vector<MacroArgValue> args(static_cast<size_t>(r.index) + 1, missing);
      args[0] = int32_t{1};
      const bool tenths = r.index == 2 || r.index == 17;
      args[static_cast<size_t>(r.index)] =
          tenths ? MacroArgValue(value) : MacroArgValue(static_cast<int32_t>(value));
      ASSERT_EQ(Code(704, args), taken ? 0u : 0x2020BC2u);
      if (!taken) continue;
      const MacroTextOutcome read = Run(392, {int32_t{1}});
      EXPECT_NEAR(read.Arg(r.index), value, 1e-9);
    }
  }
  // Value 4 lies within -(size / 2) to 3000 tenths, with the size given.
  std::vector<MacroArgValue> spacing(5, missing);
  spacing[0] = int32_t{1};
  spacing[2] = 10.0;
  for (const auto& [value, code] : {std::pair{-5.0, 0u}, std::pair{-5.1, 0x2020BC2u},
                                    std::pair{300.0, 0u}, std::pair{300.1, 0x2020BC2u}}) {
    SCOPED_TRACE(value);
    spacing[4] = value;
    EXPECT_EQ(Code(704, spacing), code);
  }
  // Fonts 12 (Japanese) and 14 (not Japanese): a face of the right
  // character set by name or number (3 for 14 unchecked); a name has at
  // most 37 units.
  const struct {
    int16_t index;
    MacroArgValue font;
    uint32_t code;
  } fonts[] = {
      {12, int32_t{2}, 0x2020BC2u},
      {12, int32_t{3}, 0u},
      {14, int32_t{2}, 0x2020BC2u},
      {14, int32_t{3}, 0u},
      {12, u"ＭＳ 明朝", 0u},
      {14, u"ＭＳ 明朝", 0x2020BC2u},
      {12, u"no such face", 0x2020BC2u},
      {12, std::u16string(38, u'f'), 0x2020BE9u},
      // By number: 4 the frame's Latin font, 5 the face named above, 99
      // no font at all.
      {12, int32_t{4}, 0x2020BC2u},
      {14, int32_t{4}, 0u},
      {12, int32_t{5}, 0u},
      {14, int32_t{5}, 0x2020BC2u},
      {12, int32_t{99}, 0x2020BC2u},
  };
  for (const auto& f : fonts) {
    SCOPED_TRACE(testing::Message() << f.index << " " << f.font.value.index());
    std::vector<MacroArgValue> args(static_cast<size_t>(f.index) + 1, missing);
    args[0] = int32_t{1};
    args[static_cast<size_t>(f.index)] = f.font;
    EXPECT_EQ(Code(704, args), f.code);
  }
  EXPECT_EQ(Code(704, {int32_t{3}}), 0x2020BE9u) << "target 1 or 2";
}

// 702: kinds 1 and 3 with unit 1 take 0 < tenths <= 200, kind 2 -500 to
// 2000, kind 4 -(half the style's character size) to 3000; kind 5 resets.
TEST_F(TextFramesTest, ParagraphSpacingRangesByKind) {
  EditNewFrame();
  doc_->GetChangeTextFrameStyle()->m_values.charSize = 100;
  const MacroArgValue missing;
  const struct {
    int32_t kind;
    double amount;
    int32_t unit;
    uint32_t code;
  } cases[] = {
      {1, 0.0, 1, 0x2020BC2u},  {1, 0.1, 1, 0u},           {1, 20.1, 1, 0x2020BC2u},
      {1, 50.0, 2, 0u},         {3, 20.0, 1, 0u},          {3, 20.1, 1, 0x2020BC2u},
      {2, 200.0, 1, 0u},        {2, 200.1, 1, 0x2020BC2u}, {4, -5.0, 1, 0u},
      {4, -5.1, 1, 0x2020BC2u}, {4, 300.0, 1, 0u},         {4, 300.1, 1, 0x2020BC2u},
      {1, 1.0, 3, 0x2020BE9u},  {0, 1.0, 1, 0x2020BE9u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.amount << " " << c.unit);
    EXPECT_EQ(Code(702, {c.kind, c.amount, c.unit}), c.code);
  }
  EXPECT_EQ(editor_->GetParagraphSpacing(4), 3000);
  ASSERT_EQ(Code(702, {int32_t{5}}), 0u) << "kind 5 takes no amount";
  for (int kind = 1; kind <= 4; ++kind) EXPECT_EQ(editor_->GetParagraphSpacing(kind), 0) << kind;
}

TEST_F(TextFramesTest, FrameStyleReadsBackTenthsAsRealsAndTheRestAsShorts) {
  const MacroArgValue missing;
  std::vector<MacroArgValue> args(18, missing);
  args[0] = int32_t{1};
  args[1] = int32_t{6};
  args[2] = 12.5;
  args[4] = 3.2;
  args[17] = 99.9;
  ASSERT_EQ(Code(704, args), 0u);
  const MacroTextOutcome read = Run(392, {int32_t{1}});
  ASSERT_EQ(read.code, 0u);
  ASSERT_EQ(read.argValues.size(), 23u);
  EXPECT_EQ(read.Arg(0), 1);
  EXPECT_EQ(read.Arg(1), 6);
  for (auto [i, value] : {std::pair<int16_t, double>{2, 12.5}, {4, 3.2}, {17, 99.9}}) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(std::holds_alternative<double>(read.argValues.at(i).value));
    EXPECT_NEAR(read.Arg(i), value, 1e-9);
  }
  EXPECT_TRUE(std::holds_alternative<int32_t>(read.argValues.at(19).value));
  EXPECT_EQ(read.Arg(19), 100);
  EXPECT_EQ(Code(392, {int32_t{2}}), 0x2020D81u) << "the open frame needs text editing";
}

TEST_F(TextFramesTest, NameQueriesSwitchTheModeBackAlsoWhenRefused) {
  const int index = AddFrame();
  const int before = doc_->GetInputModeType();
  ASSERT_NE(before, kTextMode);
  MacroTextOutcome none = Run(444, {u"memo"});
  EXPECT_EQ(none.code, 0u);
  EXPECT_EQ(none.Number(), 0);
  EXPECT_EQ(doc_->GetInputModeType(), before);
  EXPECT_EQ(Code(121, {int32_t{index + 5}}), 0x2020BC2u) << "no such frame";
  EXPECT_EQ(doc_->GetInputModeType(), before);
  EXPECT_EQ(Code(121, {}), 0x2020BECu);

  // A named frame is found by name; 121 opens and closes it and reopens
  // the frame open before.
  ASSERT_EQ(Code(550, {int32_t{index + 1}}), 0u);
  ASSERT_EQ(Code(701, {u"memo"}), 0u);
  EXPECT_EQ(Run(391, {}).Text(), u"memo");
  EXPECT_EQ(Code(701, {std::u16string(32, u'n')}), 0x2020BE9u);
  EXPECT_EQ(Run(444, {u"memo"}).Number(), 1);
  const int other = AddFrame();
  EXPECT_EQ(Code(121, {int32_t{other + 1}}), 0u);
  EXPECT_EQ(editor_->GetOpenFrame().index, index);
  EXPECT_EQ(Code(100, {}), 0u);
  EXPECT_FALSE(editor_->IsEditing());
  EXPECT_EQ(Code(551, {u"memo"}), 0u);
  EXPECT_EQ(editor_->GetOpenFrame().index, index);
  // 121 by name when no number is given.
  EXPECT_EQ(Code(121, {MacroArgValue(), u"memo"}), 0u);
  EXPECT_EQ(editor_->GetOpenFrame().index, index) << "reopened after";
  EXPECT_EQ(Code(121, {MacroArgValue(), u"nameless"}), 0x2020BC2u);
}

TEST_F(TextFramesTest, WritingDirectionGoesToTheStyleAndTheCore) {
  bindingtest::RecordingScriptObject host;
  TheDravApp().SetHostScriptObject(&host);
  std::vector<int32_t> told;
  host.handlers[u"Drav_OldMacIF"] = [&](const bindingtest::RecordedCall& call, SprValue*) {
    told.push_back(call.args[0].ToLong());
    told.push_back(SprValueResolve(&call.args[1])->payload.i32);
  };
  EditNewFrame();
  const struct {
    int32_t direction;
    int reported;
    int textInput;
    int32_t coreCode;  // 0: not told
  } cases[] = {{2, 2, 2, 0}, {1, 1, 1, 2}, {3, 3, 1, 1}, {4, 4, 1, 3}, {5, 1, 1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.direction);
    told.clear();
    ASSERT_EQ(Code(434, {c.direction}), 0u);
    EXPECT_EQ(Run(364, {}).Number(), c.reported);
    EXPECT_EQ(doc_->GetChangeTextFrameStyle()->m_textInput, c.textInput);
    if (c.coreCode == 0) {
      EXPECT_TRUE(told.empty());
    } else {
      EXPECT_EQ(told, (std::vector<int32_t>{68, c.coreCode}));
    }
  }
  EXPECT_EQ(Code(434, {int32_t{6}}), 0x2020BE9u);
  TheDravApp().SetHostScriptObject(nullptr);
}

TEST_F(TextFramesTest, RepeatedRangeMayNotPass20001Characters) {
  EditNewFrame();
  // The whole text selected as a range from its start to its end.
  auto selectAll = [&] {
    Code(453, {});
    ASSERT_EQ(Code(592, {int32_t{1}}), 0u);
    ASSERT_EQ(Code(593, {}), 0u);
    ASSERT_EQ(Code(451, {}), 0u);
    ASSERT_EQ(Code(591, {}), 0u);
  };
  ASSERT_EQ(Code(433, {std::u16string(200, u'a')}), 0u);
  selectAll();
  ASSERT_EQ(editor_->SelectedText().size(), 200u);
  EXPECT_EQ(Code(194, {int32_t{2}}), 0u);
  EXPECT_EQ(TextOf().size(), 600u);
  // An edit ends the selection.
  ASSERT_EQ(Code(433, {u"b"}), 0u);
  EXPECT_TRUE(editor_->SelectedText().empty());
  for (int i = 0; i < 32; ++i) ASSERT_EQ(Code(433, {std::u16string(200, u'c')}), 0u);
  selectAll();
  ASSERT_EQ(editor_->SelectedText().size(), 7001u);
  EXPECT_EQ(Code(194, {int32_t{1}}), 0u) << "14002 characters";
  selectAll();
  EXPECT_EQ(Code(194, {int32_t{1}}), 0x2020B44u) << "28004 characters";
  EXPECT_EQ(TextOf().size(), 14002u);
}

}  // namespace

// 454 past the last line goes to the last line (and to its end past its
// last column); a missing argument raises 0x2020BEC and one below 1
// 0x2020BE9, and neither moves the caret.
TEST_F(TextFramesTest, CaretPlacePastTheLastLineAndItsHostileArguments) {
  EditNewFrame();
  ASSERT_EQ(Code(433, {u"abc", int32_t{1}}), 0u);
  ASSERT_EQ(Code(433, {u"defg"}), 0u);
  MacroTextOutcome moved = Run(454, {int32_t{7}, int32_t{2}});
  ASSERT_EQ(moved.code, 0u);
  EXPECT_EQ(moved.Arg(0), 2);
  EXPECT_EQ(moved.Arg(1), 2);
  moved = Run(454, {int32_t{9}, int32_t{30}});
  ASSERT_EQ(moved.code, 0u);
  EXPECT_EQ(moved.Arg(0), 2);
  EXPECT_EQ(moved.Arg(1), 5);
  ASSERT_EQ(Code(454, {int32_t{1}, int32_t{2}}), 0u);
  const MacroArgValue missing;
  struct Case {
    std::vector<MacroArgValue> args;
    uint32_t code;
  };
  const Case cases[] = {{{missing, int32_t{1}}, 0x2020BECu},
                        {{int32_t{2}, missing}, 0x2020BECu},
                        {{int32_t{0}, int32_t{1}}, 0x2020BE9u},
                        {{int32_t{2}, int32_t{-1}}, 0x2020BE9u}};
  for (const Case& c : cases) {
    EXPECT_EQ(Code(454, c.args), c.code);
    EXPECT_EQ(Run(384, {}).Number(), 1);
    EXPECT_EQ(Run(331, {}).Number(), 2);
  }
}

// 329 answers the class of the character at the caret: 40 a superscript
// group's, 41 an even-spacing group's, 9 a tab, 10 a paragraph end, 20 a
// space of either width, 31 and 30 the two ranges of internal marks, 21
// any other character; behind the text there is nothing to act on. The
// groups are made by 285 and 695 on the selected character.
TEST_F(TextFramesTest, CaretCharacterClassByTheCharacter) {
  EditNewFullFrame();
  ASSERT_EQ(Code(433, {u"a \t\x3000\xFD21\xFD81\x65E5"
                       u"EXZ",
                       int32_t{1}}),
            0u);
  auto selectColumn = [&](int column) {
    ASSERT_EQ(Code(454, {int32_t{1}, int32_t{column}}), 0u);
    ASSERT_EQ(Code(592, {int32_t{1}}), 0u);
    ASSERT_EQ(Code(593, {}), 0u);
    ASSERT_EQ(Code(134, {int32_t{1}}), 0u);
    ASSERT_EQ(Code(591, {}), 0u);
  };
  selectColumn(8);
  ASSERT_EQ(editor_->SelectedText(), u"E");
  ASSERT_EQ(Code(285, {int32_t{1}, int32_t{2}}), 0u);
  selectColumn(10);
  ASSERT_EQ(editor_->SelectedText(), u"Z");
  ASSERT_EQ(Code(695, {int32_t{1}}), 0u);
  // Walk the text from its start with 134 (forward in a horizontal frame):
  // a superscript group is one step, the caret stands on it only when it
  // comes back to it.
  ASSERT_EQ(Code(453, {}), 0u);
  const int forward[] = {21, 20, 9, 20, 31, 30, 21, 41, 21, 10};
  for (size_t i = 0; i < std::size(forward); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Run(329, {}).Number(), forward[i]);
    ASSERT_EQ(Run(134, {int32_t{1}}).Number(), 1);
  }
  EXPECT_EQ(Run(329, {}).Number(), 0) << "behind the text";
  std::vector<int> back;
  while (Run(130, {int32_t{1}}).Number() == 1 && back.size() < 4) {
    back.push_back(static_cast<int>(Run(329, {}).Number()));
  }
  EXPECT_EQ(back, (std::vector<int>{10, 21, 41, 21})) << "the superscript group is one step";
  // A line that starts with a superscript group has the caret on it.
  selectColumn(1);
  ASSERT_EQ(editor_->SelectedText(), u"a");
  ASSERT_EQ(Code(695, {int32_t{1}}), 0u);
  ASSERT_EQ(Code(453, {}), 0u);
  EXPECT_EQ(Run(329, {}).Number(), 40);
  EXPECT_EQ(Run(323, {}).code, 0u);
  EXPECT_EQ(Run(323, {}).Text(), u"<none>") << "no character for a group's mark";
}

// A text holding the units that open and close the storage's groups is
// refused whole: inserted, it would break the frame's text apart.
TEST_F(TextFramesTest, InsertedTextWithGroupControlUnitsIsRefusedWhole) {
  EditNewFrame();
  ASSERT_EQ(Code(433, {u"ab"}), 0u);
  for (const char16_t* hostile : {u"x\x1c\x27y", u"\x1d", u"z\x1e"}) {
    EXPECT_EQ(Code(433, {std::u16string(hostile)}), 0x2020BE9u);
    EXPECT_EQ(TextOf(), u"ab");
  }
  EXPECT_EQ(Code(433, {u"\t"}), 0u) << "a tab is text";
  EXPECT_EQ(Code(433, {u"\n"}), 0u) << "so is a line feed";
  EXPECT_EQ(TextOf(), u"ab\t\n");
}

// 126 counts the text frames of the current page and nothing else on it.
TEST_F(TextFramesTest, CountingTextFramesCountsOnlyTextFrames) {
  EXPECT_EQ(Run(126, {}).Number(), 0);
  AddFrame();
  uint8_t line[32] = {1, 0, 0x01, 0x60, 32};
  ASSERT_NE(doc_->AppendFigureTo(doc_->EditablePageSet(), doc_->GetCurrentPage(), line), 0);
  AddFrame();
  EXPECT_EQ(Run(126, {}).Number(), 2);
}
