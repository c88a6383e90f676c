// The text attribute commands of the macros: the change styles they write,
// what the editor applies, and what the queries report at the caret.
#include <string>
#include <vector>

#include "DocumentMemberCalls.h"
#include "MacroTextTestSupport.h"
#include "objectmodel/attributes/CharStyle.h"
#include "objectmodel/attributes/TextFrameStyle.h"

namespace {

class TextAttributesTest : public MacroTextTest {
 protected:
  // Editing a frame with text, its line selected and the caret on its
  // first character.
  void EditWithSelection() {
    EditNewFullFrame();
    ASSERT_EQ(Code(433, {u"ab"}), 0u);
    Code(453, {});
    ASSERT_EQ(Code(160, {int32_t{1}}), 0u);
    ASSERT_EQ(Code(453, {}), 0u);
    ASSERT_TRUE(editor_->HasTextSelection());
  }
  CCharStyle* Style() { return doc_->GetChangeCharStyle(); }
  const MacroArgValue missing_;
};

TEST_F(TextAttributesTest, CharacterSettersNeedASelectedRangeThatIsNotBeingMarked) {
  EditNewFrame();
  ASSERT_EQ(Code(433, {u"ab"}), 0u);
  Code(453, {});
  EXPECT_EQ(Code(79, {int32_t{1}, 12.0}), 0x2020E06u) << "no range";
  ASSERT_EQ(Code(592, {int32_t{1}}), 0u);
  ASSERT_EQ(Code(593, {}), 0u);
  ASSERT_EQ(Code(160, {int32_t{1}}), 0u);
  EXPECT_EQ(Code(79, {int32_t{1}, 12.0}), 0x2020E07u) << "a range with selectionStep 2";
  ASSERT_EQ(Code(591, {}), 0u);
  EXPECT_EQ(Code(79, {int32_t{1}, 12.0}), 0u);
}

TEST_F(TextAttributesTest, ShapeValuesAreStoredAsCodesAndReportedAsTheirValues) {
  EditWithSelection();
  const MacroArgValue missing;
  const struct {
    int16_t argument;
    int32_t value;
    int16_t code;
    int16_t reported;
    int16_t CCharStyle::*member;
  } cases[] = {
      {0, 74, 1, 50, &CCharStyle::m_hScaling},    {0, 49, 0, 0, &CCharStyle::m_hScaling},
      {1, 200, 7, 200, &CCharStyle::m_vScaling},  {1, 175, 6, 175, &CCharStyle::m_vScaling},
      {2, 400, 0, 0, &CCharStyle::m_rotateAngle}, {2, 315, 7, 315, &CCharStyle::m_rotateAngle},
      {3, -25, 1, -30, &CCharStyle::m_italic},    {3, 35, 7, 30, &CCharStyle::m_italic},
      {3, -20, 2, -20, &CCharStyle::m_italic},    {3, 9, 0, 0, &CCharStyle::m_italic},
      {4, 5, 1, 3, &CCharStyle::m_bold},          {5, 14, 7, 14, &CCharStyle::m_openFace},
      {6, 1, 1, 1, &CCharStyle::m_reverse},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.argument << " " << c.value);
    std::vector<MacroArgValue> args(static_cast<size_t>(c.argument) + 1, missing);
    args[static_cast<size_t>(c.argument)] = c.value;
    ASSERT_EQ(Code(77, args), 0u);
    EXPECT_EQ(Style()->*c.member, c.code);
    const MacroTextOutcome read = Run(326, {});
    ASSERT_EQ(read.code, 0u);
    EXPECT_EQ(read.Arg(c.argument), c.reported);
  }
  for (auto bad : {std::pair<int16_t, int32_t>{0, -1}, {2, -5}, {4, -1}, {6, 2}}) {
    std::vector<MacroArgValue> args(static_cast<size_t>(bad.first) + 1, missing);
    args[static_cast<size_t>(bad.first)] = bad.second;
    EXPECT_EQ(Code(77, args), 0x2020BE9u) << bad.first;
  }
  // A refused value leaves the style as it was, the valid values before it
  // included.
  ASSERT_EQ(Code(77, {int32_t{74}}), 0u);
  EXPECT_EQ(Code(77, {int32_t{200}, int32_t{200}, missing, missing, missing, int32_t{-2}}),
            0x2020BE9u);
  EXPECT_EQ(Style()->m_hScaling, 1);
  EXPECT_FALSE(Style()->IsUnset(CCharStyle::kHScaling));
  EXPECT_TRUE(Style()->IsUnset(CCharStyle::kVScaling));
}

TEST_F(TextAttributesTest, CharacterSizeIsKeptInTenthsWithin1To250Points) {
  EditWithSelection();
  EXPECT_EQ(Code(79, {int32_t{1}, 0.9}), 0x2020BE9u);
  EXPECT_EQ(Code(79, {int32_t{1}, 250.1}), 0x2020BE9u);
  EXPECT_EQ(Code(79, {int32_t{1}, 250.0}), 0u);
  EXPECT_EQ(Style()->m_charSize, 2500);
  EXPECT_FALSE(Style()->IsUnset(CCharStyle::kCharSize));
  EXPECT_EQ(Code(79, {int32_t{0}}), 0u);
  EXPECT_TRUE(Style()->IsUnset(CCharStyle::kCharSize)) << "mode 0 leaves the size";
}

// Mode 1 gives every character the size stored; mode 0 switches to the
// individual sizes. A macro reads the switch as the change style's CharSize
// in its flag mode (2).
TEST_F(TextAttributesTest, CharacterSizeModeSwitchesTheIndividualSize) {
  EditWithSelection();
  shared::OwnedScriptValue held;
  ASSERT_EQ(membercalls::Call(doc_.get(), u"ChangeCharStyle", kSprInvokeGet, {}, &held), 0);
  // held keeps the object; the reference GetObject adds goes back at once.
  IScriptObject* changeStyle = held.GetObject();
  ASSERT_NE(changeStyle, nullptr);
  changeStyle->Release();
  for (int32_t mode : {0, 1, 0}) {
    SCOPED_TRACE(mode);
    std::vector<MacroArgValue> args{mode};
    if (mode == 1) args.emplace_back(12.0);
    ASSERT_EQ(Code(79, args), 0u);
    shared::OwnedScriptValue individual;
    ASSERT_EQ(membercalls::CallOn(changeStyle, u"CharSize", kSprInvokeGet, {membercalls::L(2)},
                                  &individual),
              0);
    EXPECT_EQ(individual.tag, kSprBooleanTag);
    EXPECT_EQ(individual.ToBoolean(), mode == 0);
  }
}

// The size at the caret comes in document units: 141 x 4608 / 6502 =
// 99.93 tenths, 10.0 points.
TEST_F(TextAttributesTest, SizeAtTheCaretIsReportedInPoints) {
  EditNewFrame(141);
  EXPECT_EQ(Code(327, {}), 0x2020BC2u) << "no character at the caret";
  ASSERT_EQ(Code(433, {u"a"}), 0u);
  Code(453, {});
  const MacroTextOutcome size = Run(327, {});
  ASSERT_EQ(size.code, 0u);
  EXPECT_DOUBLE_EQ(size.Number(), 10.0);
}

TEST_F(TextAttributesTest, BaseShiftAddsTheNegatedAmountClamped) {
  EditWithSelection();
  ASSERT_EQ(Code(85, {int32_t{2}, -60.0}), 0u);
  EXPECT_EQ(Style()->m_baseShift, 600);
  ASSERT_EQ(Code(85, {int32_t{1}, -50.0}), 0u);
  EXPECT_EQ(Style()->m_baseShift, 999);
  EXPECT_DOUBLE_EQ(Run(330, {}).Number(), -99.9);
  EXPECT_EQ(Code(85, {int32_t{2}, 100.0}), 0x2020BE9u);
  EXPECT_EQ(Style()->m_baseShift, 999) << "a failed command changes nothing";
  ASSERT_EQ(Code(85, {}), 0u);
  EXPECT_EQ(Style()->m_baseShift, 0);
}

TEST_F(TextAttributesTest, DecorationWithOnlyTheColourChangesOnlyTheColour) {
  EditWithSelection();
  ASSERT_EQ(Code(83, {int32_t{3}, int32_t{2}, int32_t{5}, int32_t{7}, int32_t{9}}), 0u);
  const MacroArgValue missing;
  ASSERT_EQ(Code(83, {missing, missing, missing, missing, missing, int32_t{0x123456}}), 0u);
  for (auto a : {CCharStyle::kUnderline, CCharStyle::kStrikeThrough, CCharStyle::kOverline,
                 CCharStyle::kPattern, CCharStyle::kCharBorder, CCharStyle::kCharSize}) {
    EXPECT_TRUE(Style()->IsUnset(a)) << a;
  }
  EXPECT_FALSE(Style()->IsUnset(CCharStyle::kDecoColor));
  const MacroTextOutcome read = Run(328, {});
  ASSERT_EQ(read.code, 0u);
  const double expected[] = {3, 2, 5, 7, 9, 0x123456};
  for (int16_t i = 0; i < 6; ++i) EXPECT_EQ(read.Arg(i), expected[i]) << i;
  // The largest value of each argument is taken, one more refused.
  const int32_t maxima[] = {15, 3, 15, 7, 15};
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    std::vector<MacroArgValue> args(i + 1, missing);
    args[i] = maxima[i];
    EXPECT_EQ(Code(83, args), 0u);
    args[i] = maxima[i] + 1;
    EXPECT_EQ(Code(83, args), 0x2020BE9u);
    args[i] = int32_t{-1};
    EXPECT_EQ(Code(83, args), 0x2020BE9u);
  }
}

TEST_F(TextAttributesTest, ARefusedTextCommandShowsItsMessageAndRaisesNothing) {
  EditWithSelection();
  RecordEvents();
  ASSERT_EQ(Code(79, {int32_t{1}, 12.0}), 0u);
  EXPECT_EQ(sink_->CountOf(kEventXbwInquire), 0u);
  editor_->SetStateWord(editor_->GetStateWord() | CTextFrameEditor::kStateTextCommandsLocked);
  EXPECT_EQ(Code(79, {int32_t{1}, 20.0}), 0u);
  ASSERT_EQ(sink_->CountOf(kEventXbwInquire), 1u);
  EXPECT_EQ(sink_->events.back().args[0].lVal, 0x2020B46);
  EXPECT_EQ(sink_->events.back().args[1].lVal, 1);
  EXPECT_EQ(Style()->m_charSize, 200) << "the values stay in the style";
  EXPECT_NEAR(Run(327, {}).Number(), 12.0, 0.05) << "nothing applied";
  // The colour is no command of the locked ones.
  EXPECT_EQ(Code(73, {int32_t{255}}), 0u);
  EXPECT_EQ(sink_->CountOf(kEventXbwInquire), 1u);
  EXPECT_EQ(Run(324, {}).Number(), 255);
}

TEST_F(TextAttributesTest, SpacingIndentsAndEvenSpacingRoundTrip) {
  EditWithSelection();
  ASSERT_EQ(Code(81, {int32_t{1}, int32_t{20}, int32_t{0}}), 0u);
  EXPECT_EQ(Style()->m_charSpacing, 20);
  EXPECT_EQ(Style()->m_relCharSpacing, 0);
  EXPECT_EQ(Run(1393, {}).Number(), 20);
  EXPECT_EQ(Code(81, {int32_t{1}, int32_t{201}}), 0x2020BE9u);
  // The paragraph keeps the indents as two pairs, the first line's start
  // and end (5 - 4, 6 - 2) and the other lines' (5, 6).
  ASSERT_EQ(Code(411, {int32_t{1}, int32_t{5}, int32_t{6}, int32_t{-4}, int32_t{2}}), 0u);
  const MacroTextOutcome indents = Run(362, {});
  for (int16_t i = 0; i < 4; ++i) {
    EXPECT_EQ(indents.Arg(i), (std::vector<double>{5, 6, -4, 2})[i]);
  }
  EXPECT_EQ(Code(411, {int32_t{1}, int32_t{-1}, int32_t{3}, int32_t{4}, int32_t{5}}), 0x2020BE9u);
  ASSERT_EQ(Code(285, {int32_t{1}, int32_t{12}}), 0u);
  // The caret inside the group made over the line reads its columns.
  ASSERT_EQ(Code(453, {}), 0u);
  ASSERT_EQ(Code(134, {int32_t{1}}), 0u);
  EXPECT_EQ(Run(347, {}).Number(), 12);
  ASSERT_EQ(Code(464, {int32_t{1}, 2.5}), 0u);
  EXPECT_DOUBLE_EQ(Run(368, {}).Number(), 2.5);
  EXPECT_EQ(Code(464, {int32_t{1}, 300.1}), 0x2020BE9u);
}

// The setters that store an editor value: the value stored for the
// command and the text command applied; values out of range change
// nothing.
TEST_F(TextAttributesTest, EditorValuesOfWidthAlignmentAndSuperscript) {
  EditWithSelection();
  const MacroArgValue missing;
  const struct {
    int32_t number;
    MacroArgValue value;
    int command;
    int32_t stored;  // -1: the command stores no value
  } cases[] = {
      {47, missing, 5021, -1},    {75, int32_t{1}, 5025, 0},  {75, int32_t{2}, 5025, 1},
      {72, missing, 5026, 3},     {72, int32_t{0}, 5026, 3},  {72, int32_t{3}, 5026, 2},
      {695, int32_t{0}, 5028, 1}, {695, int32_t{1}, 5028, 2}, {695, int32_t{7}, 5028, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.number << " " << c.value.value.index());
    ASSERT_EQ(Code(c.number, {c.value}), 0u);
    EXPECT_EQ(editor_->GetLastCommand(), c.command);
    if (c.stored >= 0) EXPECT_EQ(editor_->GetTextCommandValue(c.command), c.stored);
  }
  const struct {
    int32_t number;
    int32_t value;
  } refused[] = {{75, 0}, {75, 3}, {72, 4}, {72, -1}, {695, 8}, {695, -1}};
  for (const auto& r : refused) {
    SCOPED_TRACE(testing::Message() << r.number << " " << r.value);
    EXPECT_EQ(Code(r.number, {r.value}), 0x2020BE9u);
    EXPECT_EQ(editor_->GetLastCommand(), 5028) << "nothing applied";
  }
}

// Queries at the caret behind the text raise 0x2020BC2; 347 also runs
// while no frame is open in mode 50, where the others need an open frame.
TEST_F(TextAttributesTest, QueriesWithoutACharacterAtTheCaret) {
  EditNewFrame();
  for (int32_t number : {327, 324, 326, 328, 330, 1393, 347, 362, 368, 355}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(Code(number, {}), 0x2020BC2u);
  }
  const MacroTextOutcome superscript = Run(443, {});
  EXPECT_EQ(superscript.code, 0u);
  EXPECT_EQ(superscript.Number(), 0) << "false behind the text";
  ASSERT_EQ(Code(100, {}), 0u);
  EXPECT_EQ(Code(1393, {}), 0x2020D81u);
  EXPECT_EQ(Code(347, {}), 0x2020BC2u) << "past the precondition";
}

// Mode 0 of 81 sets spacing 0, relative; mode 0 of 285, 411 and 464 sets
// the editor's switch (3 for the indents) and leaves the stored values.
TEST_F(TextAttributesTest, ModeZeroSwitchesTheStoredValuesOff) {
  EditWithSelection();
  ASSERT_EQ(Code(81, {int32_t{1}, int32_t{-50}, int32_t{0}}), 0u);
  ASSERT_EQ(Code(81, {}), 0u);
  EXPECT_EQ(Style()->m_charSpacing, 0);
  EXPECT_EQ(Style()->m_relCharSpacing, 1);
  CTextFrameStyle* frameStyle = doc_->GetChangeTextFrameStyle();
  ASSERT_EQ(Code(285, {int32_t{1}, int32_t{40}}), 0u);
  EXPECT_EQ(editor_->GetTextCommandSwitch(5032), 0);
  EXPECT_EQ(Code(285, {int32_t{1}, int32_t{41}}), 0x2020BE9u);
  ASSERT_EQ(Code(285, {int32_t{0}, int32_t{5}}), 0u);
  EXPECT_EQ(editor_->GetTextCommandSwitch(5032), 1);
  EXPECT_EQ(frameStyle->m_textEvenSpaceColumn, 40);
  ASSERT_EQ(Code(411, {int32_t{0}}), 0u);
  EXPECT_EQ(editor_->GetTextCommandSwitch(5029), 3);
  ASSERT_EQ(Code(464, {int32_t{1}, -300.0}), 0u);
  EXPECT_EQ(editor_->GetTextCommandValue(5031), -3000);
  ASSERT_EQ(Code(464, {int32_t{0}, 5.0}), 0u);
  EXPECT_EQ(editor_->GetTextCommandSwitch(5031), 1);
  EXPECT_EQ(editor_->GetTextCommandValue(5031), -3000);
  ASSERT_EQ(Code(79, {int32_t{0}, missing_, int32_t{0}}), 0u);
  EXPECT_TRUE(Style()->IsUnset(CCharStyle::kCharSize));
  EXPECT_FALSE(Style()->IsUnset(CCharStyle::kCharAdjustment));
  EXPECT_EQ(Style()->m_charAdjustment, 0);
}

TEST_F(TextAttributesTest, FontsBySlotAndTheSuperscriptMark) {
  EditWithSelection();
  const MacroArgValue missing;
  EXPECT_EQ(Code(310, {int32_t{4}}), 0x2020BE9u) << "4 is refused";
  EXPECT_EQ(Code(310, {std::u16string(75, u'f')}), 0x2020BE9u);
  ASSERT_EQ(Code(310, {missing, missing, int32_t{6}}), 0u);
  // The caret stands on "a", a character of the Latin slot 2.
  const MacroTextOutcome fonts = Run(355, {});
  ASSERT_EQ(fonts.code, 0u);
  const double expected[] = {1, 1, 6, 1};
  for (int16_t i = 0; i < 4; ++i) EXPECT_EQ(fonts.Arg(i), expected[i]) << i;
  EXPECT_EQ(Run(443, {}).Number(), 0);
  // A superscript group made over the selection, the caret on it.
  ASSERT_EQ(Code(695, {int32_t{1}}), 0u);
  ASSERT_EQ(Code(453, {}), 0u);
  EXPECT_EQ(Run(443, {}).Number(), 1);
  // A face by name joins the editor's font list, which 356 reports.
  ASSERT_EQ(Code(160, {int32_t{1}}), 0u);
  ASSERT_EQ(Code(310, {u"ＭＳ 明朝"}), 0u);
  ASSERT_TRUE(doc_->SetInputMode(1));
  const MacroTextOutcome list = Run(356, {});
  EXPECT_EQ(list.code, 0u);
  ASSERT_EQ(list.paramValues.size(), 1u);
  EXPECT_EQ(std::get<int32_t>(list.paramValues[0].value), 5);
  EXPECT_EQ(doc_->GetInputModeType(), 1) << "back to the mode before";
}

}  // namespace

namespace {

// The setters change the characters of the selection only: each character
// keeps its own attributes, which the queries read where the caret stands.
TEST_F(TextAttributesTest, SettersChangeOnlyTheSelectedCharacters) {
  EditNewFullFrame();
  ASSERT_EQ(Code(433, {u"abc"}), 0u);
  // "b" selected as a range with the caret.
  ASSERT_EQ(Code(454, {int32_t{1}, int32_t{2}}), 0u);
  ASSERT_EQ(Code(592, {int32_t{1}}), 0u);
  ASSERT_EQ(Code(593, {}), 0u);
  ASSERT_EQ(Code(134, {int32_t{1}}), 0u);
  ASSERT_EQ(Code(591, {}), 0u);
  ASSERT_EQ(editor_->SelectedText(), u"b");
  const double base = Run(327, {}).Number();
  ASSERT_NE(base, 24.0);
  ASSERT_EQ(Code(79, {int32_t{1}, 24.0}), 0u);
  ASSERT_EQ(Code(73, {int32_t{0x0000FF}}), 0u);
  ASSERT_EQ(Code(85, {int32_t{2}, 3.0}), 0u);
  const struct {
    int column;
    double size;
    double colour;
    double shift;
  } expected[] = {{1, base, 0, 0}, {2, 24.0, 0x0000FF, 3.0}, {3, base, 0, 0}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.column);
    ASSERT_EQ(Code(454, {int32_t{1}, int32_t{e.column}}), 0u);
    EXPECT_NEAR(Run(327, {}).Number(), e.size, 0.05);
    EXPECT_EQ(Run(324, {}).Number(), e.colour);
    EXPECT_NEAR(Run(330, {}).Number(), e.shift, 1e-9);
  }
}

// Hostile arguments: out of range raises 0x2020BE9, missing 0x2020BEC,
// nothing to act on 0x2020BC2; none of them changes the text or the
// attributes at the caret.
TEST_F(TextAttributesTest, RefusedArgumentsChangeNothing) {
  EditNewFullFrame();
  ASSERT_EQ(Code(433, {u"ab"}), 0u);
  ASSERT_EQ(Code(453, {}), 0u);
  const MacroArgValue missing;
  const struct {
    int32_t number;
    std::vector<MacroArgValue> args;
    uint32_t code;
  } cases[] = {
      {433, {std::u16string(201, u'x')}, 0x2020BE9u},
      {433, {u"x", int32_t{2}}, 0x2020BE9u},
      {433, {}, 0x2020BECu},
      {454, {int32_t{0}, int32_t{1}}, 0x2020BE9u},
      {454, {missing, int32_t{1}}, 0x2020BECu},
      {85, {int32_t{2}, 100.0}, 0x2020BE9u},
      {81, {int32_t{1}, int32_t{201}}, 0x2020BE9u},
      {695, {int32_t{8}}, 0x2020BE9u},
      {550, {}, 0x2020BECu},
      {550, {int32_t{9}}, 0x2020BC2u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(Code(c.number, c.args), c.code);
    ASSERT_TRUE(editor_->IsOpen());
    EXPECT_EQ(TextOf(), u"ab");
    EXPECT_EQ(Caret(), 0u);
    EXPECT_NEAR(Run(330, {}).Number(), 0, 1e-9);
  }
  // Behind the text the queries have nothing to act on.
  ASSERT_EQ(Code(451, {}), 0u);
  for (int32_t number : {327, 324, 330, 1393}) EXPECT_EQ(Code(number, {}), 0x2020BC2u) << number;
}

// 310 checks its fonts first: a Japanese font must have the Shift-JIS
// character set (128), a Latin font must not, and the value 4 is refused.
TEST_F(TextAttributesTest, FontsOfTheWrongCharacterSetAreRefused) {
  EditWithSelection();
  const MacroArgValue missing;
  const struct {
    std::vector<MacroArgValue> args;
    uint32_t code;
  } cases[] = {
      {{u"DejaVu Sans"}, 0x2020BE9u},                  // Latin face as the Japanese font
      {{missing, missing, u"ＭＳ 明朝"}, 0x2020BE9u},  // Japanese face as the Latin font
      {{int32_t{4}}, 0x2020BE9u},                      // the value 4
      {{missing, missing, int32_t{4}}, 0x2020BE9u},
      {{u"no such face"}, 0x2020BE9u},
      {{u"ＭＳ 明朝", missing, u"DejaVu Sans"}, 0u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.args.size());
    EXPECT_EQ(Code(310, c.args), c.code);
  }
}

// A macro's insertion is an edit step of the open frame: the editor's
// undo of the step gives the text before it back, a second undo the text
// after it.
TEST_F(TextAttributesTest, InsertedTextIsOneEditStep) {
  EditNewFullFrame();
  ASSERT_EQ(Code(433, {u"ab"}), 0u);
  ASSERT_EQ(Code(433, {u"cd", int32_t{1}}), 0u);
  ASSERT_EQ(TextOf(), u"abcd\r");
  editor_->UndoEditStep();
  EXPECT_EQ(TextOf(), u"ab");
  editor_->UndoEditStep();
  EXPECT_EQ(TextOf(), u"abcd\r");
}

}  // namespace
