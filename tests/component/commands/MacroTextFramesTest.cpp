// The text-frame editing commands of the macros, through the document's
// command object and its text-frame editor.
#include <string>
#include <vector>

#include "DravControlApp.h"
#include "MacroTextTestSupport.h"
#include "RecordingScriptObject.h"
#include "TextFrameStyle.h"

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
  EXPECT_TRUE(editor_->EditedText().empty());
  EXPECT_EQ(Code(433, {}), 0x2020BECu);
  EXPECT_EQ(Code(433, {u"ab"}), 0u);
  EXPECT_EQ(editor_->EditedText(), u"ab") << "no line break without argument 1";
  EXPECT_EQ(Code(433, {u"c", int32_t{1}}), 0u);
  EXPECT_EQ(editor_->EditedText(), u"abc\r");
  EXPECT_EQ(Code(433, {std::u16string(200, u'z')}), 0u);
  EXPECT_EQ(editor_->EditedText().size(), 204u);
  EXPECT_EQ(Code(433, {u"c", int32_t{2}}), 0x2020BE9u);
  EXPECT_EQ(Code(432, {int32_t{0}}), 0x2020BE9u) << "a count below 1";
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
  EXPECT_EQ(Code(592, {int32_t{1}}), 0u);
  EXPECT_EQ(Code(592, {int32_t{1}}), 0x2020E07u);
  EXPECT_EQ(Code(593, {}), 0u);
  EXPECT_FALSE(editor_->IsCaretShown());
  EXPECT_EQ(Run(134, {int32_t{2}}).Number(), 2);
  EXPECT_EQ(editor_->GetSelectionEnd(), 2u) << "the range follows the caret while marked";
  EXPECT_EQ(Code(591, {}), 0u);
  EXPECT_TRUE(editor_->GetStateWord() & CTextFrameEditor::kStateSelected);
  EXPECT_EQ(editor_->SelectedText(), u"he");
  EXPECT_TRUE(editor_->IsCaretShown());
  EXPECT_EQ(Code(49, {}), 0u);
  EXPECT_FALSE(editor_->GetStateWord() & CTextFrameEditor::kStateSelected);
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
  ASSERT_EQ(Code(433, {std::u16string(200, u'a')}), 0u);
  Code(453, {});
  ASSERT_EQ(Code(160, {int32_t{1}}), 0u);
  ASSERT_EQ(editor_->SelectedText().size(), 200u);
  EXPECT_EQ(Code(194, {int32_t{2}}), 0u);
  EXPECT_EQ(editor_->EditedText().size(), 600u);
  // An edit ends the selection.
  ASSERT_EQ(Code(433, {u"b"}), 0u);
  EXPECT_TRUE(editor_->SelectedText().empty());
  for (int i = 0; i < 32; ++i) ASSERT_EQ(Code(433, {std::u16string(200, u'c')}), 0u);
  Code(453, {});
  ASSERT_EQ(Code(160, {int32_t{1}}), 0u);
  ASSERT_EQ(editor_->SelectedText().size(), 7001u);
  EXPECT_EQ(Code(194, {int32_t{1}}), 0u) << "14002 characters";
  Code(453, {});
  ASSERT_EQ(Code(160, {int32_t{1}}), 0u);
  EXPECT_EQ(Code(194, {int32_t{1}}), 0x2020B44u) << "28004 characters";
  EXPECT_EQ(editor_->EditedText().size(), 14002u);
}

}  // namespace
