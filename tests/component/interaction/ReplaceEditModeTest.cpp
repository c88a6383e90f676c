// The replace mode: a click hands the figure under it to the application by
// kind; what cannot be replaced raises its error.
#include <gtest/gtest.h>

#include "ModeFixture.h"
#include "TextFrameMaker.h"
#include "interaction/ReplaceEditMode.h"
#include "shared/ByteOrder.h"
#include "win/PointerHandles.h"

namespace {

using modetest::ModeTest;
using seltest::RaisedCode;

class ReplaceEditModeTest : public ModeTest {};

TEST_F(ReplaceEditModeTest, AnEmptySpotBeepsAndFiresNothing) {
  Append(figtest::Line(-1000, 0, 1000, 500));
  CMouseMode* mode = Switch(99);
  const unsigned beeps = BwMessageBeepCount();
  Click(mode, 0, -5000);
  EXPECT_EQ(BwMessageBeepCount(), beeps + 1);
  EXPECT_TRUE(sink->events.empty());
  EXPECT_EQ(Cursor(), 0);
}

TEST_F(ReplaceEditModeTest, FiguresThatCannotBeReplacedRaiseTheirErrors) {
  struct Case {
    const char* name;
    figtest::Bytes record;
    uint32_t code;
  };
  const Case cases[] = {
      {"point", figtest::Point(0, 0), 0x2021262},
      {"flat line", figtest::Line(-1000, 0, 1000, 0), 0x202121A},
      {"locked figure", seltest::Locked(figtest::Line(-1000, -500, 1000, 500)), 0x2021213},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    while (doc->GetFigureCount(page) > 0) doc->DeleteFigure(page, 0);
    Append(c.record);
    CMouseMode* mode = Switch(99);
    EXPECT_EQ(RaisedCode([&] { mode->OnLButtonDown(modetest::kLeft, page, 0, 0); }), c.code);
    EXPECT_EQ(sink->CountOf(kEventXbwReplaceFigure), 0u);
  }
}

TEST_F(ReplaceEditModeTest, EachKindFiresItsEventAndTheCursorTellsTheKind) {
  struct Case {
    const char* name;
    figtest::Bytes record;
    DISPID event;
    int cursor;
  };
  const Case cases[] = {
      {"slanted line", figtest::Line(-1000, -500, 1000, 500), kEventXbwReplaceFigure, 5},
      {"text frame", seltest::TextFrame(-1000, -1000, 1000, 1000), kEventXbwReplaceText, 122},
      {"image frame", seltest::ImageFrame(-1000, -1000, 1000, 1000), kEventXbwReplaceImage, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    while (doc->GetFigureCount(page) > 0) doc->DeleteFigure(page, 0);
    Append(c.record);
    CMouseMode* mode = Switch(99);
    mode->OnMouseMove(0, page, 0, 0);
    EXPECT_EQ(Cursor(), c.cursor);
    mode->OnLButtonDown(modetest::kLeft, page, 0, 0);
    EXPECT_EQ(sink->CountOf(c.event), 1u);
    EXPECT_EQ(Current(), std::vector<int>{0});
  }
}

TEST_F(ReplaceEditModeTest, ActivateFigureWithoutASelectionRaisesEmptySelection) {
  CReplaceEditMode mode(doc);
  EXPECT_EQ(RaisedCode([&] { mode.ActivateFigure(0, 0); }), 0x2020B21u);
}

TEST_F(ReplaceEditModeTest, TheModePostsItsUpdateCodeAndWithdrawsItAtTheEnd) {
  CMouseMode* mode = Switch(99);
  mode->OnContextMenu(page, 3, 4);
  EXPECT_EQ(Args(kEventShortcutMenuRequired), std::vector<LONG>{349});
  EXPECT_TRUE(view->IsCommandProhibited(CReplaceEditMode::kReplaceModeUpdateCode));
  doc->SetInputMode(1);
  EXPECT_FALSE(view->IsCommandProhibited(CReplaceEditMode::kReplaceModeUpdateCode));
}

// The store keeps a linked frame (kind 14) from 46 bytes on; the replace
// action reads only what such a record holds.
TEST_F(ReplaceEditModeTest, AShortLinkedFrameIsReadOnlyAsFarAsItReaches) {
  constexpr size_t kShortLinkBytes = 46;
  constexpr int kLinkRectAt = 30;
  // The buffer reaches as far as a paste frame's; the record ends at 46.
  constexpr size_t kPasteFrameBytes = 88;
  figtest::Bytes link(kPasteFrameBytes, 0);
  link[0] = 1;
  shared::PutU16LE(link.data() + 2, 14);
  shared::PutU16LE(link.data() + 4, kShortLinkBytes);
  const int32_t corners[] = {-1000, -1000, 1000, 1000};
  for (int i = 0; i < 4; ++i) shared::PutI32LE(link.data() + kLinkRectAt + 4 * i, corners[i]);
  Append(link);
  CMouseMode* mode = Switch(99);
  EXPECT_EQ(RaisedCode([&] { mode->OnLButtonDown(modetest::kLeft, page, 0, 0); }), 0x20209B9u);
}

// A click on a full text frame hands on the seven words: its whole text,
// the fonts of its first Japanese and first other character, the size and
// colour of its first run, the alignment bits of its composition word and
// whether its second font follows the Japanese one (-2).
TEST_F(ReplaceEditModeTest, AFullTextFrameHandsOnItsTextAndFirstCharacters) {
  textmaker::FrameRecipe recipe{u"Ab漢字\rx"};
  recipe.direction = 1 | (2 << 10);
  recipe.colour = 0x0000FF;
  textmaker::AddFrame(doc, page, recipe);
  std::vector<uint32_t> words;
  std::u16string text, japanese, other;
  sink->onEvent = [&](DISPID id) {
    if (id != kEventXbwReplaceText) return;
    const auto handle = static_cast<DWORD>(sink->events.back().args[0].lVal);
    const auto* block = static_cast<const uint32_t*>(BwPointerFromHandle(handle));
    ASSERT_NE(block, nullptr);
    words.assign(block, block + kReplaceTextWords);
    auto read = [](uint32_t h) {
      const auto* t = static_cast<const char16_t*>(BwPointerFromHandle(h));
      return t ? std::u16string(t) : std::u16string(u"<bad>");
    };
    text = read(block[kReplaceTextText]);
    japanese = read(block[kReplaceTextJapaneseFont]);
    other = read(block[kReplaceTextOtherFont]);
  };
  CMouseMode* mode = Switch(99);
  Click(mode, textmaker::kFrameLeft + 1000, textmaker::kFrameTop + 1000);
  sink->onEvent = nullptr;
  ASSERT_EQ(words.size(), 7u);
  EXPECT_EQ(text, u"Ab漢字\r\nx");
  EXPECT_EQ(japanese, u"ＭＳ 明朝");
  EXPECT_EQ(other, u"DejaVu Serif");
  EXPECT_EQ(words[kReplaceTextSize], static_cast<uint32_t>(textmaker::kSizeTenths));
  EXPECT_EQ(words[kReplaceTextColour], 0x0000FFu);
  EXPECT_EQ(words[kReplaceTextAttributeBits], 2u);
  EXPECT_EQ(words[kReplaceTextStyle], 1u);
}

// What a click in the replace mode handed on for a text frame.
struct ReplaceWords {
  bool fired = false;
  std::vector<uint32_t> words;
  std::u16string text;
  std::u16string japanese;
};

class ReplaceTextWordsTest : public ModeTest {
 protected:
  ReplaceWords ClickFrame(const textmaker::FrameRecipe& recipe) {
    textmaker::AddFrame(doc, page, recipe);
    ReplaceWords got;
    sink->onEvent = [&](DISPID id) {
      if (id != kEventXbwReplaceText) return;
      const auto handle = static_cast<DWORD>(sink->events.back().args[0].lVal);
      const auto* block = static_cast<const uint32_t*>(BwPointerFromHandle(handle));
      ASSERT_NE(block, nullptr);
      got.fired = true;
      got.words.assign(block, block + kReplaceTextWords);
      const auto* t = static_cast<const char16_t*>(BwPointerFromHandle(block[kReplaceTextText]));
      if (t) got.text = t;
      const auto* j =
          static_cast<const char16_t*>(BwPointerFromHandle(block[kReplaceTextJapaneseFont]));
      if (j) got.japanese = j;
    };
    CMouseMode* mode = Switch(99);
    Click(mode, textmaker::kFrameLeft + 1000, textmaker::kFrameTop + 1000);
    sink->onEvent = nullptr;
    return got;
  }
};

// A superscript group [28, 16, 39, ..., N, 16, 28] with its enclosed units
// and trailer [29, N, 29].
std::u16string SuperscriptGroup(const std::u16string& enclosed) {
  std::u16string group(16, u'\0');
  group[0] = 28;
  group[1] = 16;
  group[2] = 39;
  group[13] = static_cast<char16_t>(enclosed.size());
  group[14] = 16;
  group[15] = 28;
  group += enclosed;
  group += {29, static_cast<char16_t>(enclosed.size()), 29};
  return group;
}

// A stored frame whose group header claims a length of 0 (or one that
// runs past its trailer) is handed on without hanging the click; the run
// before the damage still gives the colour.
TEST_F(ReplaceTextWordsTest, ADamagedGroupHeaderDoesNotHangTheClick) {
  const std::u16string cases[] = {
      std::u16string(u"a\x1C\0b", 4), std::u16string(u"a\x1C\x01b", 4),
      std::u16string(u"a\x1C\x06\x27\0\x06\x1Cb", 8),  // header without trailer
  };
  for (const std::u16string& text : cases) {
    SCOPED_TRACE(static_cast<int>(text[2]));
    textmaker::FrameRecipe recipe{text};
    recipe.colour = 0x123456;
    const ReplaceWords got = ClickFrame(recipe);
    ASSERT_TRUE(got.fired);
    EXPECT_EQ(got.words[kReplaceTextColour], 0x123456u);
  }
}

// A superscript annotation's enclosed units are not the text's first run:
// the colour and size come from the first character behind the group. A
// group's kind and member count are the low bytes of their units: stored
// units with bits above them frame the same members.
TEST_F(ReplaceTextWordsTest, AGroupsEnclosedUnitsAreNotTheFirstRun) {
  for (const char16_t highBits : {0x0000, 0x0100}) {
    SCOPED_TRACE(static_cast<int>(highBits));
    std::u16string group = SuperscriptGroup(u"AB");
    group[2] |= highBits;
    group[13] |= highBits;
    textmaker::FrameRecipe recipe{group + u"漢字"};
    recipe.colours.assign(group.size(), 0xFF0000);
    recipe.colours.push_back(0x00FF00);
    recipe.colours.push_back(0x00FF00);
    const ReplaceWords got = ClickFrame(recipe);
    ASSERT_TRUE(got.fired);
    EXPECT_EQ(got.words[kReplaceTextColour], 0x00FF00u);
    EXPECT_EQ(got.text, u"AB漢字");
  }
}

// The size of an empty full-form frame is the record's 13-bit size field;
// the bits above it are not part of the size.
TEST_F(ReplaceTextWordsTest, AnEmptyFramesSizeIsTheThirteenBitField) {
  textmaker::FrameRecipe recipe{u""};
  recipe.sizeWord = static_cast<uint16_t>(textmaker::Size(textmaker::kSizeTenths) | 0xE000);
  const ReplaceWords got = ClickFrame(recipe);
  ASSERT_TRUE(got.fired);
  EXPECT_EQ(got.words[kReplaceTextSize], static_cast<uint32_t>(textmaker::kSizeTenths));
}

// The Japanese font is the font of the first character the engine puts in
// the Japanese class: a mark of no class (※) in the Latin font before it
// does not name it.
TEST_F(ReplaceTextWordsTest, TheJapaneseFontIsTheFirstJapaneseClassCharactersFont) {
  textmaker::FrameRecipe recipe{u"※漢A"};
  recipe.fontIds = {1};
  const ReplaceWords got = ClickFrame(recipe);
  ASSERT_TRUE(got.fired);
  EXPECT_EQ(got.japanese, u"ＭＳ 明朝");
}

}  // namespace
