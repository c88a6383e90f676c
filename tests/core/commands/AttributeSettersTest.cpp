// The line-width commands and choice lists and the attribute setters,
// driven through a document's fake attribute sets and selection.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "ApplicationRecords.h"
#include "ApplicationSettings.h"
#include "AttributeSync.h"
#include "CommandLayer.h"
#include "DrawingDialogHooks.h"
#include "FrameTestSupport.h"
#include "LineWidthCommands.h"
#include "LineWidthDialog.h"
#include "ToolboxCommands.h"
#include "zidu/Dialog.h"

namespace {

using coretest::FakeScriptObject;
using coretest::LongValue;
using coretest::TextValue;

// Takes the first argument of each recorded EC call, in call order. The list grows over the whole
// test, so a test that wants just the calls of its next step clears document->calls first.
std::vector<int32_t> SentMethods(const FakeScriptObject& document) {
  std::vector<int32_t> sent;
  for (const coretest::FakeCall* call : document.CallsOf(u"EC")) {
    sent.push_back(call->args.at(0).ToLong());
  }
  return sent;
}

// The fixture offers two sets of each kind: the plain one, written while the range's Count is 0,
// and the "Change" one, written when something is selected. The code sent through EC differs too:
// for the border it is 10100 without a selection and 6022 with one.
class AttributeSetters : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    core::ReleaseLibraryRecords();
    document = &OpenDocument();
    document->On(u"EC", [](const auto&, SprValue* result) { frametest::AnswerLong(result, 1); });
    range = &Object();
    range->Property(u"Count", LongValue(0));
    document->ObjectProperty(u"Range", range);
    // Every set gets the same properties, whatever its kind, so one loop serves all six. No test
    // applies a weight of 0.5, so a set that still shows 0.5 was not written.
    for (const char16_t* name : {u"Border", u"ChangeBorder", u"DotAppearance",
                                 u"ChangeDotAppearance", u"ArrowStyle", u"ChangeArrowStyle"}) {
      FakeScriptObject& set = Object();
      set.Property(u"Weight", bindingtest::DoubleValue(0.5));
      set.Property(u"DotStyle", LongValue(3));
      set.Property(u"ArrowSide", LongValue(1));
      set.Property(u"LineStyle", LongValue(2));
      set.Property(u"Color", LongValue(0));
      sets[name] = &set;
      document->ObjectProperty(name, &set);
    }
    // Both border sets share this one user style, so a test can look at it without asking which
    // border was used.
    userStyle = &Object();
    userStyle->Property(u"Length", LongValue(0));
    userStyle->Property(u"Pattern", TextValue(u""));
    for (const char16_t* border : {u"Border", u"ChangeBorder"}) {
      sets[border]->ObjectProperty(u"UserLineStyle", userStyle);
    }
  }
  void TearDown() override {
    // The responder captures the fixture, so it must be gone before the fixture is.
    BwSetDialogResponder(nullptr);
    userStyle->ReleaseValues();
    for (auto& [name, set] : sets) set->ReleaseValues();
    range->ReleaseValues();
    core::ReleaseLibraryRecords();
    // Undoes PatternWithRows, which marks the store as fresh: without this a later test could go
    // on using the patterns left here.
    core::MarkFillPatternStoreStale(1);
    core::GetAttributePatternStore().hatches.Clear();
    RegDeleteTreeW(HKEY_CURRENT_USER, u"SOFTWARE\\Brindlewax");
    FrameTest::TearDown();
  }

  void Select(int32_t count) { range->Property(u"Count", LongValue(count)); }
  double Weight(const char16_t* set) { return sets.at(set)->Get(u"Weight").ToReal(); }
  // The line-width dialog answers OK with the width, or Cancel; the start
  // width and mode it was given are kept.
  void AnswerLineWidth(std::optional<double> width) {
    // The width is captured by value, since the responder runs long after this call has returned.
    // A dialog of another type is cancelled and not recorded. The entry in asked is made before
    // the answer is chosen, so cancelled line-width dialogs count as well.
    BwSetDialogResponder([this, width](CDialog& dialog) {
      auto* lineWidth = dynamic_cast<core::CLineWidthDialog*>(&dialog);
      if (!lineWidth) return static_cast<INT_PTR>(IDCANCEL);
      asked.push_back({lineWidth->StartWidth(), lineWidth->Mode()});
      if (!width) return static_cast<INT_PTR>(IDCANCEL);
      lineWidth->Enter(*width);
      return static_cast<INT_PTR>(IDOK);
    });
  }
  // A WS_CHILD window needs a parent; a plain list box that is never shown serves as one.
  HWND Combo() {
    HWND parent =
        CreateWindowExW(0, u"LISTBOX", u"", 0, 0, 0, 300, 300, nullptr, nullptr, nullptr, nullptr);
    windows.push_back(parent);
    return CreateWindowExW(0, WC_COMBOBOXW, u"", WS_CHILD, 0, 0, 120, 40, parent, nullptr, nullptr,
                           nullptr);
  }
  // Holds up to 63 characters and the closing null; a longer text would come back cut.
  static std::u16string Text(HWND window) {
    char16_t text[64] = {};
    GetWindowTextW(window, text, 64);
    return text;
  }

  // A pattern of style 5 whose user pattern's four rows hold the text, and
  // an empty fill-pattern store that is not reloaded from its file.
  std::pair<FakeScriptObject&, FakeScriptObject&> PatternWithRows(const char16_t* rows) {
    // The pair holds references to fakes that the fixture made, so binding it with auto copies no
    // object. The callers release the values of both at their end.
    FakeScriptObject& pattern = Object();
    FakeScriptObject& user = Object();
    pattern.Property(u"PatternStyle", LongValue(5));
    pattern.ObjectProperty(u"UserPattern", &user);
    for (const char16_t* row : {u"Pattern8", u"Pattern16", u"Pattern24", u"Pattern32"}) {
      user.Property(row, TextValue(rows));
    }
    core::GetAttributePatternStore().hatches.Clear();
    core::MarkFillPatternStoreStale(0);
    return {pattern, user};
  }

  FakeScriptObject* document = nullptr;
  FakeScriptObject* range = nullptr;
  FakeScriptObject* userStyle = nullptr;
  std::map<std::u16string, FakeScriptObject*> sets;
  std::vector<std::pair<double, int32_t>> asked;
  std::vector<HWND> windows;
};

// The width is rounded before the range is checked. 2.449 becomes 2.4; 100.04 becomes 100.0 and is
// still accepted, while 100.06 becomes 100.1 and is refused. 0.04 becomes 0.0, which is below the
// smallest accepted width, and "abc" holds no number. A refusal returns -1 and neither writes the
// weight nor sends a code.
TEST_F(AttributeSetters, TypedWidthsAreRoundedToOneDecimalAndKeptWithinTheRange) {
  struct Case {
    const char16_t* typed;
    int32_t answer;
    double applied;  // -1: nothing applied
  };
  const Case cases[] = {{u"0.04", -1, -1},     {u"0.1", 0, 0.1},    {u"2.449", 0, 2.4},
                        {u"100.04", 0, 100.0}, {u"100.06", -1, -1}, {u"abc", -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed)));
    // The weight and the recorded calls start afresh for each case; otherwise a refused width
    // could show the weight or the code of the case before it.
    sets.at(u"Border")->Property(u"Weight", bindingtest::DoubleValue(0.5));
    document->calls.clear();
    shared::CScriptString text;
    text.SetText(c.typed);
    EXPECT_EQ(core::SetLineWeightFromValue(text), c.answer);
    if (c.applied < 0) {
      EXPECT_DOUBLE_EQ(Weight(u"Border"), 0.5);
      EXPECT_TRUE(SentMethods(*document).empty());
    } else {
      EXPECT_DOUBLE_EQ(Weight(u"Border"), c.applied);
      // An accepted width is also remembered as the free width, which command 3794 applies later.
      EXPECT_DOUBLE_EQ(core::GetFreeLineWidth(), c.applied);
      EXPECT_EQ(SentMethods(*document), std::vector<int32_t>{10100});
    }
  }
}

TEST_F(AttributeSetters, TheAnyWidthTextAsksTheDialogInModeZeroAndAppliesWhatIsEntered) {
  AnswerLineWidth(3.3);
  shared::CScriptString text;
  text.SetText(core::kAnyLineWidthText);
  // The result is -1 although 3.3 is applied below, so on this path -1 does not mean that nothing
  // changed.
  EXPECT_EQ(core::SetLineWeightFromValue(text), -1);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], (std::pair<double, int32_t>{-1.0, 0}));
  EXPECT_DOUBLE_EQ(Weight(u"Border"), 3.3);
  EXPECT_DOUBLE_EQ(core::GetFreeLineWidth(), 3.3);
}

// Presets count from 1: entry 1 is the width 0.0 and entry 6 is 1.5. Entry 9 has no width of its
// own and asks the dialog. Cancelling leaves the 1.5 of the step before. With two figures selected
// only ChangeBorder is written, so Border keeps its 0.5 to the end.
TEST_F(AttributeSetters, ThePresetListAppliesItsWidthsAndEntryNineOnlyWhatIsConfirmed) {
  Select(2);
  core::SetLineWeightPreset(1);
  EXPECT_DOUBLE_EQ(Weight(u"ChangeBorder"), 0.0);
  core::SetLineWeightPreset(6);
  EXPECT_DOUBLE_EQ(Weight(u"ChangeBorder"), 1.5);
  EXPECT_EQ(SentMethods(*document), (std::vector<int32_t>{6022, 6022}));
  AnswerLineWidth(std::nullopt);
  core::SetLineWeightPreset(9);
  EXPECT_DOUBLE_EQ(Weight(u"ChangeBorder"), 1.5);
  AnswerLineWidth(7.5);
  core::SetLineWeightPreset(9);
  EXPECT_DOUBLE_EQ(Weight(u"ChangeBorder"), 7.5);
  EXPECT_DOUBLE_EQ(Weight(u"Border"), 0.5);
}

// The number at the start of the text is the width, whatever follows it: "0.2mm：細線" gives 0.2.
// "1Dot" is the exception in the line list, where it means 0.0; read for the road list the same
// text gives 1.0.
TEST_F(AttributeSetters, ReadingAChoiceTakesTheLeadingNumberOfTheText) {
  HWND combo = Combo();
  core::FillLineWidthChoiceList(combo);
  ASSERT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 9);
  struct Case {
    const char16_t* text;
    int32_t listFlag;
    double width;
    std::u16string shown;
  };
  const Case cases[] = {
      {u"1Dot：極細線", core::kReadLineWidths, 0.0, u"1Dot：極細線"},
      {u"1Dot：極細線", core::kReadRoadWidths, 1.0, u""},
      {u"0.2mm：細線", core::kReadLineWidths, 0.2, u"0.2mm：細線"},
      {u"0.04", core::kReadLineWidths, 0.8, u"0.8mm：極太線"},
      {u"100.04", core::kReadLineWidths, 100.0, u"100.0mm"},
      {u"100.05", core::kReadLineWidths, 0.8, u"0.8mm：極太線"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    // The width goes in and out. A refused text such as "0.04" leaves the 0.8 as it was, and the
    // combo is set back to the entry of 0.8.
    double width = 0.8;
    SetWindowTextW(combo, c.text);
    core::ReadLineWidthChoice(combo, &width, c.listFlag);
    EXPECT_DOUBLE_EQ(width, c.width);
    // The road list's texts are its dialogs' own: here the combo holds the
    // line-width texts, so a road entry shows whatever text that index has.
    if (c.listFlag == core::kReadLineWidths) EXPECT_EQ(Text(combo), c.shown);
  }
}

// The list flag decides the dialog's mode: 0 for line widths, 1 for road widths. In both modes a
// cancelled dialog leaves the 0.4 alone, and a confirmed one stores the width and writes it into
// the combo.
TEST_F(AttributeSetters, TheAnyWidthChoiceRunsTheDialogOrKeepsTheWidthWhenCancelled) {
  HWND combo = Combo();
  core::FillLineWidthChoiceList(combo);
  for (const auto& [listFlag, mode] :
       {std::pair{core::kReadLineWidths, 0}, std::pair{core::kReadRoadWidths, 1}}) {
    asked.clear();
    AnswerLineWidth(std::nullopt);
    double width = 0.4;
    SetWindowTextW(combo, core::kAnyLineWidthText);
    core::ReadLineWidthChoice(combo, &width, listFlag);
    EXPECT_DOUBLE_EQ(width, 0.4);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].second, mode);
    AnswerLineWidth(12.3);
    // The text is set again because a read may replace it: after the OK below the combo shows
    // "12.3mm" and no longer the text that calls the dialog.
    SetWindowTextW(combo, core::kAnyLineWidthText);
    core::ReadLineWidthChoice(combo, &width, listFlag);
    EXPECT_DOUBLE_EQ(width, 12.3);
    EXPECT_EQ(Text(combo), u"12.3mm");
  }
}

// A width with an entry selects it, as 2.5 does with index 7. One without an entry clears the
// selection and is written as text, so 3.0 gives "3.0mm"; -1 clears the text too. The road list
// has an entry for 3.0, at index 4, and the combo then shows the line-width text that stands
// there.
TEST_F(AttributeSetters, ShowingAWidthSelectsItsEntryOrWritesItAsText) {
  HWND combo = Combo();
  core::FillLineWidthChoiceList(combo);
  struct Case {
    double width;
    int32_t listFlag;
    LRESULT selected;
    std::u16string text;
  };
  const Case cases[] = {
      {0.3, core::kShowLineWidths, CB_ERR, u"0.3mm"}, {-1, core::kShowLineWidths, CB_ERR, u""},
      {0, core::kShowLineWidths, 0, u"1Dot：極細線"}, {2.5, core::kShowLineWidths, 7, u"2.5mm"},
      {3.0, core::kShowLineWidths, CB_ERR, u"3.0mm"}, {3.0, core::kShowRoadWidths, 4, u"1.0mm"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    // No case expects index 3, so a routine that left the selection alone would fail every one of
    // them.
    SendMessageW(combo, CB_SETCURSEL, 3, 0);
    core::ShowLineWidthChoice(combo, &c.width, c.listFlag);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), c.selected);
    EXPECT_EQ(Text(combo), c.text);
  }
}

// The two directions count differently. GapChoiceFromValue answers from 1, with 0 for no match,
// while GapValueFromChoice takes an index from 0: the gap 0.5 is choice 1 but index 0. The nearest
// entry is not taken, so 0.76 gives 0 and not the choice of 0.75.
TEST_F(AttributeSetters, GapsMapExactlyToTheirEntries) {
  HWND combo = Combo();
  core::FillGapChoiceList(combo);
  char16_t text[32] = {};
  SendMessageW(combo, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(std::u16string(text), u"３：普通");
  const double gaps[] = {0.5, 0.75, 1.0, 1.25, 1.5};
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(core::GapChoiceFromValue(gaps[i]), i + 1);
    EXPECT_DOUBLE_EQ(core::GapValueFromChoice(i), gaps[i]);
  }
  EXPECT_EQ(core::GapChoiceFromValue(0.76), 0);
  EXPECT_DOUBLE_EQ(core::LineWidthFromChoice(4), 0.8);
}

// The command fixes the width, 2.0 for 3730 and 5.0 for 3749; the selection at the time of the
// call decides which set gets it. The second command must therefore leave the 2.0 in Border.
TEST_F(AttributeSetters, WidthCommandsGoToTheNewFiguresOrTheSelection) {
  EXPECT_EQ(core::RunCommand(3730), 1);
  EXPECT_DOUBLE_EQ(Weight(u"Border"), 2.0);
  EXPECT_EQ(SentMethods(*document), std::vector<int32_t>{10100});
  document->calls.clear();
  Select(2);
  EXPECT_EQ(core::RunCommand(3749), 1);
  EXPECT_DOUBLE_EQ(Weight(u"ChangeBorder"), 5.0);
  EXPECT_DOUBLE_EQ(Weight(u"Border"), 2.0);
  EXPECT_EQ(SentMethods(*document), std::vector<int32_t>{6022});
}

// The value starts at 0, so the true found at the end was set by the command itself.
TEST_F(AttributeSetters, CommandThreeSevenNineFourChecksItselfAndAppliesTheLastAnyWidth) {
  core::SetFreeLineWidth(6.6);
  FakeScriptObject& element = ToolboxElement(3794);
  element.Property(u"Value", LongValue(0));
  EXPECT_EQ(core::RunCommand(3794), 1);
  EXPECT_DOUBLE_EQ(Weight(u"Border"), 6.6);
  EXPECT_TRUE(element.Get(u"Value").ToBoolean());
}

// The dialog starts from the remembered 4.4, in mode 1. The command answers 1 after Cancel as
// well, so its result does not tell whether a width was applied. Both dialogs are in asked, the
// cancelled one first.
TEST_F(AttributeSetters, TheWidthDialogCommandStartsFromTheLastAnyWidthAndAppliesOnlyAfterOk) {
  core::SetFreeLineWidth(4.4);
  AnswerLineWidth(std::nullopt);
  EXPECT_EQ(core::RunCommand(3750), 1);
  EXPECT_DOUBLE_EQ(Weight(u"Border"), 0.5);
  AnswerLineWidth(9.9);
  EXPECT_EQ(core::RunCommand(3768), 1);
  EXPECT_DOUBLE_EQ(Weight(u"Border"), 9.9);
  EXPECT_DOUBLE_EQ(core::GetFreeLineWidth(), 9.9);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], (std::pair<double, int32_t>{4.4, 1}));
}

// The first character becomes the highest bit of the first byte, so "1" and 31 zeros give 0x80.
// The ninth character starts the second byte: "000000011" gives 0x01, 0x80. The count limits what
// is read, so 32 ones with a count of 8 fill one byte, and a count of 40 over a text of two
// characters does no harm to the four bytes.
TEST_F(AttributeSetters, PatternRowsTurnIntoBitsAndBack) {
  struct Case {
    std::u16string text;
    int32_t count;
    std::array<uint8_t, 4> bytes;
  };
  const Case cases[] = {
      {u"1" + std::u16string(31, u'0'), 32, {0x80, 0, 0, 0}},
      {u"11", 40, {0xC0, 0, 0, 0}},
      {u"00000001"
       u"1",
       32,
       {0x01, 0x80, 0, 0}},
      {std::u16string(32, u'1'), 8, {0xFF, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    const uint32_t bits = core::PatternTextToBits(c.text.c_str(), c.count);
    std::array<uint8_t, 4> bytes{};
    // Compared as bytes in memory, which is the order the pattern rows have, and not as the value
    // of the integer.
    std::memcpy(bytes.data(), &bits, 4);
    EXPECT_EQ(bytes, c.bytes);
  }
  std::u16string text = u"x";
  // The digits are added behind the text already there, and as many as the count says, trailing
  // zeros included: "x" grows to 33 characters.
  core::AppendPatternBits(text, core::PatternTextToBits(u"1", 32), 32);
  EXPECT_EQ(text, u"x1" + std::u16string(31, u'0'));
}

// With an empty store, style 91 finds no user pattern: the style goes from 5 to 0 and the rows are
// not touched. Style 12 is written as it is, and all four rows are emptied. The order of the calls
// matters, since the second one wipes the "FF" that the first must leave.
TEST_F(AttributeSetters, APatternStyleEmptiesTheUserRowsAndAMissingUserPatternSetsStyleZero) {
  auto [pattern, user] = PatternWithRows(u"FF");
  core::ApplyPatternStyle(&pattern, 91);
  EXPECT_EQ(pattern.Get(u"PatternStyle").ToLong(), 0);
  EXPECT_TRUE(user.puts.empty());
  EXPECT_EQ(coretest::TextOf(user.Get(u"Pattern8")), u"FF");
  core::ApplyPatternStyle(&pattern, 12);
  EXPECT_EQ(pattern.Get(u"PatternStyle").ToLong(), 12);
  EXPECT_EQ(user.puts,
            (std::vector<std::u16string>{u"PATTERN8", u"PATTERN16", u"PATTERN24", u"PATTERN32"}));
  EXPECT_EQ(coretest::TextOf(user.Get(u"Pattern32")), u"");
  user.ReleaseValues();
  pattern.ReleaseValues();
}

// Style 91 stands for the first stored pattern, so 92 picks the second; the first entry is there
// only to take its place. The eight row bytes become two-digit hex numbers with commas between
// them in Pattern8. The "old" text of Pattern16 is cleared, so no row of another size stays
// behind.
TEST_F(AttributeSetters, AStoredUserPatternIsWrittenAsItsRows) {
  auto [pattern, user] = PatternWithRows(u"old");
  core::GetAttributePatternStore().hatches.NewEntry();
  const uint8_t rows[] = {0xFF, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xFF};
  core::GetAttributePatternStore().hatches.NewEntry().SetFromBytes(core::HatchPatternSize::A, rows);
  core::ApplyPatternStyle(&pattern, 92);
  EXPECT_EQ(pattern.Get(u"PatternStyle").ToLong(), 0);
  EXPECT_EQ(coretest::TextOf(user.Get(u"Pattern8")), u"FF,81,81,81,81,81,81,FF");
  EXPECT_EQ(coretest::TextOf(user.Get(u"Pattern16")), u"");
  user.ReleaseValues();
  pattern.ReleaseValues();
}

// Dot style 1 sets the size element to 0 but leaves the set's own weight at 4. Arrow side 5 is no
// value for a set: it starts a mode, writes to neither arrow set and sends no code. Side 3 is an
// ordinary value and goes to the selection.
TEST_F(AttributeSetters, DotStyleOneZeroesTheSizeItemsAndArrowSideFiveStartsTheAddArrowMode) {
  FakeScriptObject& style = ToolboxElement(2010);
  FakeScriptObject& size = ToolboxElement(2011);
  size.Property(u"Value", LongValue(4));
  sets.at(u"DotAppearance")->Property(u"Weight", LongValue(4));
  core::SetDotStyle(1);
  EXPECT_EQ(sets.at(u"DotAppearance")->Get(u"DotStyle").ToLong(), 1);
  EXPECT_EQ(style.Get(u"Value").ToLong(), 1);
  EXPECT_EQ(size.Get(u"Value").ToLong(), 0);
  EXPECT_EQ(sets.at(u"DotAppearance")->Get(u"Weight").ToLong(), 4);
  EXPECT_EQ(SentMethods(*document), std::vector<int32_t>{10100});

  document->calls.clear();
  // The counter is compared with its value before the call, because earlier tests may already have
  // raised it.
  const int32_t starts = core::AddArrowModeStarts();
  core::SetArrowSide(5);
  EXPECT_EQ(core::AddArrowModeStarts(), starts + 1);
  EXPECT_TRUE(sets.at(u"ArrowStyle")->puts.empty());
  EXPECT_TRUE(sets.at(u"ChangeArrowStyle")->puts.empty());
  EXPECT_TRUE(SentMethods(*document).empty());
  Select(1);
  core::SetArrowSide(3);
  EXPECT_EQ(sets.at(u"ChangeArrowStyle")->Get(u"ArrowSide").ToLong(), 3);
  EXPECT_EQ(SentMethods(*document), std::vector<int32_t>{6086});
}

// Entry 1 is stored as a user pattern of 32 zeros with length 1. Entry 4 becomes the plain style
// 3, one less than its number. Entry 8 is a user pattern: the list is asked for its text, "1100",
// and the length 4 comes from that text. Both user patterns have line style 0.
TEST_F(AttributeSetters, TheLineStyleListSetsPlainStylesAndUserPatterns) {
  FakeScriptObject& list = Object();
  list.On(u"GetPattern", [](const auto&, SprValue* result) {
    shared::CScriptString text;
    text.SetText(u"1100");
    static_cast<shared::ScriptValue*>(result)->InitFromScriptString(text);
  });
  core::SetLineStyleFromList(1, &list);
  EXPECT_EQ(sets.at(u"Border")->Get(u"LineStyle").ToLong(), 0);
  EXPECT_EQ(userStyle->Get(u"Length").ToLong(), 1);
  EXPECT_EQ(coretest::TextOf(userStyle->Get(u"Pattern")), std::u16string(32, u'0'));
  core::SetLineStyleFromList(4, &list);
  EXPECT_EQ(sets.at(u"Border")->Get(u"LineStyle").ToLong(), 3);
  core::SetLineStyleFromList(8, &list);
  EXPECT_EQ(sets.at(u"Border")->Get(u"LineStyle").ToLong(), 0);
  EXPECT_EQ(coretest::TextOf(userStyle->Get(u"Pattern")), u"1100");
  EXPECT_EQ(userStyle->Get(u"Length").ToLong(), 4);
  list.ReleaseValues();
}

}  // namespace
