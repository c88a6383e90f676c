// The text search commands of the macros: find and replace through the
// text-frame editor, the fuzzy-search options and their copy in the core,
// and the character at the caret.
#include <string>
#include <vector>

#include "../figures/RecordBuilders.h"
#include "MacroTextTestSupport.h"
#include "RecordingScriptObject.h"
#include "objectmodel/attributes/StringSetup.h"
#include "shared/ByNameCalls.h"
#include "shell/DravControlApp.h"

namespace {

constexpr int kSelectMode = 1;

class TextSearchTest : public MacroTextTest {
 protected:
  void SetUp() override {
    MacroTextTest::SetUp();
    TheDravApp().SetHostScriptObject(&host_);
    host_.handlers[u"Drav_OldMacIF"] = [this](const bindingtest::RecordedCall& call, SprValue*) {
      // The record as the core receives it: the value under each key.
      std::vector<int32_t> values;
      const shared::ScriptValue& record = *static_cast<const shared::ScriptValue*>(
          SprValueResolve(const_cast<shared::ScriptValue*>(&call.args[1])));
      for (int32_t key = 1; key <= CStringSetup::kRuleCount; ++key) {
        const shared::ScriptArg keyArg = shared::ScriptArg::InitLong(key);
        const shared::ScriptArg* keys[] = {&keyArg};
        shared::ScriptValue value;
        values.push_back(shared::GetRecordMember(record, &value, 1, keys) ? value.ToLong() : -1);
        value.Clear();
      }
      sent_.push_back({call.args[0].ToLong(), values});
    };
  }
  void TearDown() override {
    TheDravApp().SetHostScriptObject(nullptr);
    MacroTextTest::TearDown();
  }
  std::array<int32_t, CStringSetup::kRuleCount>& Rules() { return doc_->GetStringSetup()->m_rules; }
  // Editing a frame holding text, the caret at its start.
  void EditText(const std::u16string& text) {
    EditNewFrame();
    for (size_t at = 0; at < text.size(); at += 200) {
      ASSERT_EQ(Code(433, {text.substr(at, 200)}), 0u);
    }
    Code(453, {});
  }
  static MacroArgValue Pairs(std::vector<std::pair<std::u16string, int32_t>> pairs) {
    MacroArgValue::Array rows;
    for (auto& [name, value] : pairs) {
      rows.push_back(
          MacroArgValue(MacroArgValue::Array{MacroArgValue(name), MacroArgValue(value)}));
    }
    return MacroArgValue(rows);
  }

  struct Sent {
    int32_t code;
    std::vector<int32_t> values;
  };
  bindingtest::RecordingScriptObject host_;
  std::vector<Sent> sent_;
};

TEST_F(TextSearchTest, AnOptionValueOtherThan0Or1ChangesNoOption) {
  const auto before = Rules();
  EXPECT_EQ(Code(646, {Pairs({{u"大文字・小文字同一視", 0}, {u"全角・半角同一視", 2}})}),
            0x2020BE9u);
  EXPECT_EQ(Rules(), before);
  EXPECT_TRUE(sent_.empty());
  EXPECT_EQ(Code(646, {}), 0x2020BECu);
}

TEST_F(TextSearchTest, OptionsGoToTheCoreUnderItsKeys) {
  Rules().fill(0);
  ASSERT_EQ(Code(646, {Pairs({{u"未知の名前", 1}})}), 0u);
  EXPECT_EQ(Rules(), (std::array<int32_t, CStringSetup::kRuleCount>{})) << "nothing changes";
  ASSERT_EQ(sent_.size(), 1u) << "the record is still sent";
  EXPECT_EQ(sent_[0].code, 23);
  // One option at a time: option i arrives under its key only.
  const struct {
    int option;
    int32_t key;
  } cases[] = {{6, 1}, {16, 11}, {0, 12}, {5, 17}, {17, 18}, {21, 22}, {1, 13}, {10, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    Rules().fill(0);
    sent_.clear();
    const std::u16string name(CStringSetup::kRuleNames[static_cast<size_t>(c.option)]);
    ASSERT_EQ(Code(646, {Pairs({{name, 1}})}), 0u);
    ASSERT_EQ(sent_.size(), 1u);
    std::vector<int32_t> expected(CStringSetup::kRuleCount, 0);
    expected[static_cast<size_t>(c.key - 1)] = 1;
    EXPECT_EQ(sent_[0].values, expected);
  }
  // The names compare without regard to width: a half-width comma and
  // full-width letters name the same option.
  Rules().fill(0);
  ASSERT_EQ(Code(646, {Pairs({{u"ぢ・じ,づ・ず同一視", 1}})}), 0u);
  EXPECT_EQ(Rules()[7], 1);
  const MacroTextOutcome read = Run(386, {});
  ASSERT_EQ(read.array.size(), 44u);
  const std::vector<MacroSubscript> first{int32_t{1}, int32_t{1}};
  const std::vector<MacroSubscript> eighth{int32_t{8}, int32_t{2}};
  EXPECT_EQ(std::get<std::u16string>(read.array.at(first).value), u"大文字・小文字同一視");
  EXPECT_EQ(std::get<int32_t>(read.array.at(eighth).value), 1);
}

TEST_F(TextSearchTest, FindSwitchesToTheEditorAndBack) {
  EditText(u"one two one");
  ASSERT_TRUE(doc_->SetInputMode(kSelectMode));
  ASSERT_TRUE(editor_->IsEditing());
  EXPECT_EQ(Code(647, {u"two"}), 0u);
  EXPECT_EQ(doc_->GetInputModeType(), kSelectMode);
  EXPECT_EQ(Caret(), 7u);
  EXPECT_EQ(Run(1463, {}).Text(), u"") << "outside mode 50";
  EXPECT_EQ(Run(649, {}).Number(), 0) << "outside mode 50";
  // An out-of-range switch leaves the editor active.
  EXPECT_EQ(Code(647, {u"one", int32_t{3}}), 0x2020BE9u);
  EXPECT_EQ(doc_->GetInputModeType(), kTextMode);
  EXPECT_EQ(Run(1463, {}).Text(), u"two");
  EXPECT_EQ(Run(649, {}).Number(), 1);
  EXPECT_EQ(sent_.size(), 1u) << "the refused search sent nothing";
  // Scope 2 needs an open frame.
  ASSERT_EQ(Code(100, {}), 0u);
  EXPECT_EQ(Code(647, {u"one", int32_t{1}, int32_t{0}, int32_t{0}, int32_t{0}, int32_t{0},
                       int32_t{0}, int32_t{2}}),
            0x2020D81u);
}

TEST_F(TextSearchTest, TheEditorsAnswersBecomeErrors) {
  EditText(u"abc abc");
  EXPECT_EQ(Code(109, {int32_t{1}}), 0x2020E2Fu) << "nothing searched before";
  EXPECT_EQ(Code(647, {u"xyz"}), 0x2020E30u);
  EXPECT_EQ(Run(649, {}).Number(), 0);
  EXPECT_EQ(Code(647, {u""}), 0x2020E2Fu);
  EXPECT_EQ(Code(647, {u"abc"}), 0u);
  EXPECT_EQ(Code(109, {int32_t{1}}), 0u);
  EXPECT_EQ(Caret(), 7u);
  EXPECT_EQ(Code(109, {int32_t{1}}), 0x2020E30u);
  EXPECT_EQ(Code(109, {int32_t{3}}), 0x2020BE9u);
  // The switches go to the string setup and the search-state word.
  CStringSetup* setup = doc_->GetStringSetup();
  ASSERT_EQ(Code(647, {u"abc", int32_t{2}, int32_t{1}, int32_t{0}, int32_t{0}, int32_t{1},
                       int32_t{1}, int32_t{1}}),
            0u);
  EXPECT_EQ(setup->m_rules[CStringSetup::kMatchCase], 0);
  EXPECT_EQ(setup->m_rules[CStringSetup::kMatchByteCode], 1);
  EXPECT_EQ(setup->m_rules[CStringSetup::kMatchKana], 0);
  EXPECT_EQ(setup->m_useQira, 1);
  EXPECT_EQ(editor_->GetSearchStateWord() & 0xFE, CTextFrameEditor::kSearchMatchWidthBit);
  EXPECT_EQ(Caret(), 4u) << "backward from the end";
}

// The switches of a search go into the search-state word: bit 6 for
// direction 1, bit 5 for scope 2, bit 4 for fuzzy 0, bits 1, 2 and 3 for
// match case, width and kana at 0; bit 8 while the text was found. A
// search that finds nothing still sends the options to the core.
TEST_F(TextSearchTest, SearchSwitchesGoToTheSearchStateWord) {
  EditText(u"abc abc");
  const struct {
    std::vector<int32_t> switches;  // direction, case, width, continue, kana, fuzzy, scope
    uint16_t word;
  } cases[] = {
      {{1, 0, 0, 0, 0, 0, 2}, 0x17E}, {{1, 0, 0, 1, 0, 0, 1}, 0x15E},
      {{2, 1, 1, 0, 1, 1, 2}, 0x120}, {{1, 1, 0, 0, 1, 1, 1}, 0x144},
      {{2, 0, 1, 0, 1, 0, 2}, 0x132},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.word);
    std::vector<MacroArgValue> args{u"abc"};
    for (int32_t value : c.switches) args.push_back(value);
    Code(453, {});
    ASSERT_EQ(Code(647, args), 0u);
    EXPECT_EQ(editor_->GetSearchStateWord(), c.word);
  }
  sent_.clear();
  EXPECT_EQ(Code(647, {u"xyz"}), 0x2020E30u);
  EXPECT_EQ(sent_.size(), 1u) << "the options still go to the core";
  EXPECT_EQ(Code(647, {}), 0x2020BECu);
  EXPECT_EQ(Code(612, {}), 0x2020BECu);
  EXPECT_EQ(Code(109, {}), 0x2020BE9u) << "a missing direction is out of range";
}

TEST_F(TextSearchTest, ReplaceAndReplaceAgain) {
  EditText(u"a-b-c");
  EXPECT_EQ(Code(108, {}), 0x2020E2Fu);
  EXPECT_EQ(Code(612, {u"-", u"+"}), 0u);
  EXPECT_EQ(TextOf(), u"a+b-c");
  EXPECT_EQ(Code(108, {}), 0u);
  EXPECT_EQ(TextOf(), u"a+b+c");
  Code(453, {});
  EXPECT_EQ(Code(612, {u"+", u"=", int32_t{1}, int32_t{0}, int32_t{0}, int32_t{0}, int32_t{0},
                       int32_t{0}, int32_t{2}}),
            0u);
  EXPECT_EQ(TextOf(), u"a=b=c") << "scope 2 from the start replaces every match";
}

// Search and replacement texts longer than the editor's 256 units are
// refused whole, before anything is searched.
TEST_F(TextSearchTest, TextsOver256UnitsAreRefusedAndNothingIsSearched) {
  const std::u16string long256(256, u'x');
  EditText(long256 + u"y");
  ASSERT_EQ(Code(647, {long256}), 0u);
  const size_t caret = Caret();
  sent_.clear();
  EXPECT_EQ(Code(647, {long256 + u"x"}), 0x2020BE9u);
  EXPECT_EQ(Code(612, {u"y", long256 + u"z"}), 0x2020BE9u);
  EXPECT_EQ(editor_->GetLastSearchText(), long256);
  EXPECT_EQ(Caret(), caret);
  EXPECT_EQ(TextOf(), long256 + u"y");
  EXPECT_TRUE(sent_.empty());
}

TEST_F(TextSearchTest, CaretCharacterAndItsClass) {
  // The marks of groups are read on groups the commands made (the text
  // frame tests' class walk): a text cannot carry them.
  EditText(std::u16string(u"a\t") + char16_t{0x8140} + u" \r" + char16_t{0xFD25} +
           char16_t{0xFD81} + u"z");
  const struct {
    int16_t cls;
    const char16_t* text;  // null: no character
  } expected[] = {{21, u"a"},    {9, nullptr},    {20, u"\x8140"}, {20, u" "},
                  {10, nullptr}, {31, u"\xFD25"}, {30, u"\xFD81"}, {21, u"z"}};
  for (const auto& e : expected) {
    SCOPED_TRACE(Caret());
    EXPECT_EQ(Run(329, {}).Number(), e.cls);
    const MacroTextOutcome character = Run(323, {});
    EXPECT_EQ(character.code, 0u);
    EXPECT_EQ(character.Text(), e.text ? std::u16string(e.text) : u"<none>");
    Code(134, {int32_t{1}});
  }
  Code(451, {});
  EXPECT_EQ(Run(329, {}).Number(), 0) << "behind the text";
  EXPECT_EQ(Run(389, {}).Number(), 1);
}

TEST_F(TextSearchTest, TextFramesOfThePageAreCountedAndWalked) {
  ASSERT_TRUE(doc_->SetInputMode(kSelectMode));
  EXPECT_EQ(Run(126, {}).Number(), 0);
  EXPECT_EQ(doc_->GetInputModeType(), kTextMode) << "126 stays in mode 50";
  const int first = AddFrame();
  // A line between the frames: no text frame to count or walk to.
  figtest::Bytes line = figtest::Line(1000, 1000, 2000, 2000);
  ASSERT_NE(doc_->AppendFigureTo(doc_->EditablePageSet(), doc_->GetCurrentPage(), line.data()), 0);
  const int second = AddFrame();
  EXPECT_EQ(second, first + 2);
  EXPECT_EQ(Run(126, {}).Number(), 2);
  ASSERT_EQ(Code(550, {int32_t{first + 1}}), 0u);
  EXPECT_EQ(Code(540, {int32_t{2}}), 0u);
  EXPECT_EQ(editor_->GetOpenFrame().index, second);
  EXPECT_EQ(Code(540, {int32_t{2}}), 0u);
  EXPECT_EQ(editor_->GetOpenFrame().index, first) << "the walk wraps";
  EXPECT_EQ(Code(583, {int32_t{2}}), 0u);
  EXPECT_EQ(editor_->GetOpenFrame().index, second);
  EXPECT_EQ(Code(540, {int32_t{3}}), 0x2020BE9u);
}

// Scope 1 takes only frames that overlap the area shown in the editing
// pane (none here: the empty area at the origin), 2 any frame.
TEST_F(TextSearchTest, ScopeOneWalksOnlyToFramesInTheShownArea) {
  const int far = AddFrame();
  const int between = AddFrame();
  CTextFrameEditor maker(doc_.get());
  std::vector<uint8_t> record = maker.CreateFrameRecord({-100, -100, 100, 100}, 0);
  ASSERT_NE(doc_->AppendFigureTo(doc_->EditablePageSet(), doc_->GetCurrentPage(), record.data()),
            0);
  const int shown = between + 1;
  ASSERT_EQ(Code(550, {int32_t{far + 1}}), 0u);
  ASSERT_EQ(Code(540, {int32_t{1}}), 0u);
  EXPECT_EQ(editor_->GetOpenFrame().index, shown) << "past the frame outside";
  ASSERT_EQ(Code(583, {int32_t{1}}), 0u);
  EXPECT_EQ(editor_->GetOpenFrame().index, shown) << "no other frame is shown";
  ASSERT_EQ(Code(583, {int32_t{2}}), 0u);
  EXPECT_EQ(editor_->GetOpenFrame().index, between);
}

TEST_F(TextSearchTest, RepeatedSearchesSwitchToTheEditorAndBack) {
  EditText(u"a-b-c-d");
  ASSERT_EQ(Code(647, {u"b"}), 0u);
  ASSERT_EQ(Code(612, {u"-", u"+"}), 0u);
  ASSERT_TRUE(doc_->SetInputMode(kSelectMode));
  EXPECT_EQ(Code(108, {}), 0u);
  EXPECT_EQ(doc_->GetInputModeType(), kSelectMode);
  EXPECT_EQ(TextOf(), u"a-b+c+d");
  EXPECT_EQ(Code(109, {int32_t{2}}), 0u);
  EXPECT_EQ(doc_->GetInputModeType(), kSelectMode);
  EXPECT_EQ(Caret(), 1u) << "backward to the first dash";
}

}  // namespace
