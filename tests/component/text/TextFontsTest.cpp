// The fonts of an open frame: the font table, style variants, the font of
// each character class, font changes over a range and the width
// conversion.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TextDocumentFixture.h"
#include "TextEngineFixture.h"
#include "bwpre/Errors.h"

namespace {

using textengine::Face;
using textengine::kJapaneseId;
using textengine::kLatinId;

class TextFontsTest : public TextEngineTest {
 protected:
  // Walks the font table block entry by entry and takes the id from the first two bytes of each,
  // so the result shows the stored order and not just which ids exist.
  std::vector<int> TableIds() {
    std::vector<int> ids;
    const uint32_t bytes = MiscBlockSize(editor->FontTableBlock());
    for (uint32_t at = 0; at < bytes; at += textstore::kFontEntryBytes) {
      uint8_t id[2];
      MiscBlockRead(editor->FontTableBlock(), at, 2, id);
      ids.push_back(shared::ReadU16LE(id));
    }
    return ids;
  }
  std::u16string TextOf(int id) {
    uint8_t d[kTexFontDescriptionBytes];
    EXPECT_EQ(editor->FontDescriptionOf(id, d), 1);
    return TexFontText(d);
  }
};

// SetUp has given out 0 and 1. After the fonts 2 and 3 are added and 2 is removed, the next font
// takes the lowest free id, 2, instead of 4, and its entry goes in where the ids stay ascending.
TEST_F(TextFontsTest, AFontAddedToIds013Gets2StoredBetween1And3) {
  int id = -1;
  ASSERT_EQ(editor->AddFont(Face(u"IPAGothic,標準").data(), &id), 1);
  ASSERT_EQ(id, 2);
  ASSERT_EQ(editor->AddFont(Face(u"DejaVu Sans,標準").data(), &id), 1);
  ASSERT_EQ(id, 3);
  // One flag for each id: the zero at index 2 drops that font.
  const uint8_t used[] = {1, 1, 0, 1};
  editor->RemoveUnusedFonts(used, 4);
  ASSERT_EQ(TableIds(), (std::vector<int>{0, 1, 3}));
  EXPECT_EQ(editor->FontCount(), 3);
  ASSERT_EQ(editor->AddFont(Face(u"IPAPMincho,太字").data(), &id), 1);
  EXPECT_EQ(id, 2);
  EXPECT_EQ(TableIds(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(editor->FontCount(), 4);
  EXPECT_EQ(TextOf(2), u"IPAPMincho,太字");
  EXPECT_EQ(TextOf(3), u"DejaVu Sans,標準");
  // Found again rather than added twice.
  ASSERT_EQ(editor->FindOrAddFont(Face(u"IPAPMincho,太字").data(), &id), 1);
  EXPECT_EQ(id, 2);
  EXPECT_EQ(editor->FontCount(), 4);
}

TEST_F(TextFontsTest, AnIdNotInTheTableGivesTheDefaultTextAttributes) {
  uint8_t d[kTexFontDescriptionBytes];
  uint8_t defaults[kTexFontDescriptionBytes];
  GetDefaultTextAttributes(defaults);
  // A failed lookup returns 0 but still fills the buffer, so a caller that ignores the result has
  // the defaults to work with.
  EXPECT_EQ(editor->FontDescriptionOf(7, d), 0);
  EXPECT_EQ(std::vector<uint8_t>(d, d + sizeof d), std::vector<uint8_t>(defaults, defaults + 168));
  // -2 and -3 are the frame's Japanese and Latin fonts.
  EXPECT_EQ(TextOf(-2), u"ＭＳ 明朝,標準");
  EXPECT_EQ(TextOf(-3), u"DejaVu Serif,標準");
}

TEST_F(TextFontsTest, StyleVariantsAskForTheFaceWithTheStyleKept) {
  int bold = -1;
  int boldItalic = -1;
  int italic = -1;
  ASSERT_EQ(editor->AddFont(Face(u"IPAGothic,太字").data(), &bold), 1);
  ASSERT_EQ(editor->AddFont(Face(u"IPAGothic,太字 斜体").data(), &boldItalic), 1);
  ASSERT_EQ(editor->AddFont(Face(u"IPAGothic,斜体").data(), &italic), 1);
  // The numbers in the names are style bits: 0x40000 bold, 0x20000 italic, 0x10000 regular. Bold
  // with italic is 0x60000, and a bold font that loses its one style becomes 0x10000 and not 0.
  struct Case {
    const char* name;
    int (CTextFrameEditor::*variant)(int);
    int from;
    const char16_t* expected;
  } cases[] = {
      {"italic on bold (0x60000)", &CTextFrameEditor::WithItalic, bold, u"IPAGothic,太字 斜体"},
      {"italic off bold italic (0x40000)", &CTextFrameEditor::WithoutItalic, boldItalic,
       u"IPAGothic,太字"},
      {"italic on regular (0x20000)", &CTextFrameEditor::WithItalic, kJapaneseId,
       u"ＭＳ 明朝,斜体"},
      {"bold on italic (0x60000)", &CTextFrameEditor::WithBold, italic, u"IPAGothic,太字 斜体"},
      {"bold off bold italic (0x20000)", &CTextFrameEditor::WithoutBold, boldItalic,
       u"IPAGothic,斜体"},
      {"bold off bold (0x10000)", &CTextFrameEditor::WithoutBold, bold, u"IPAGothic,標準"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TextOf((editor.get()->*c.variant)(c.from)), c.expected);
  }
}

TEST_F(TextFontsTest, EachCharacterClassTakesItsDefaultFont) {
  uint8_t* r = editor->WorkRecord();
  int digits = -1;
  ASSERT_EQ(editor->AddFont(Face(u"DejaVu Sans Mono,標準").data(), &digits), 1);
  shared::PutI16LE(r + 46, static_cast<int16_t>(digits));
  // The order is that of the record's font slots at +40, +42, +44 and +46, so the digit font comes
  // last, where the line above stored it. TypedCharFont gets the fonts from this array and
  // DefaultFontForClass from the record; both have to choose alike.
  const std::array<int, 4> fonts = {kJapaneseId, kJapaneseId, kLatinId, digits};
  struct Case {
    char16_t code;
    int expected;
  } cases[] = {{u'A', kLatinId},     {u'7', digits},      {u'あ', kJapaneseId},
               {u'漢', kJapaneseId}, {u' ', kJapaneseId}, {u'\t', kJapaneseId},
               {u'\r', kJapaneseId}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    EXPECT_EQ(editor->TypedCharFont(c.code, kJapaneseId, fonts), c.expected);
    EXPECT_EQ(editor->DefaultFontForClass(c.code), c.expected);
  }
}

TEST_F(TextFontsTest, SpacesTabsAndParagraphEndsKeepTheJapaneseFontUnderEveryChange) {
  int other = -1;
  auto gothic = Face(u"IPAGothic,標準");
  for (int mode : {1, 2, 3, 8}) {
    SCOPED_TRACE(mode);
    SetText(u"a b\tc\rd");
    // Start every position in another font.
    ASSERT_EQ(editor->AddFont(Face(u"DejaVu Sans,標準").data(), &other), 1);
    const int n = editor->CharCount();
    // The two extra records are for position 0 and for the one behind the closing paragraph end;
    // they start in the other font too.
    std::vector<uint8_t> fonts(static_cast<size_t>(n + 2) * 4, 0);
    for (int i = 0; i < n + 2; ++i)
      shared::PutI16LE(fonts.data() + 4 * i, static_cast<int16_t>(other));
    std::vector<uint8_t> attrs(static_cast<size_t>(n + 2) * 20);
    // The attributes are read first because OverwriteRecords takes both kinds of record: with
    // these written back as they were, just the fonts change.
    editor->ReadRange(0, n + 2, nullptr, attrs.data(), nullptr);
    editor->OverwriteRecords(0, n + 2, attrs.data(), fonts.data());
    editor->ChangeFontsOfRange({1, 1, 1, n}, mode, gothic.data());
    const std::u16string units = Units();
    for (int p = 1; p <= n; ++p) {
      if (units[p] == u' ' || units[p] == u'\t' || units[p] == u'\r') {
        EXPECT_EQ(FontOf(p), kJapaneseId) << "position " << p;
      }
    }
  }
}

// A half-width katakana with its voiced mark and the one full-width unit.
TEST_F(TextFontsTest, AVoicedHalfWidthPairBecomesOneUnitAndBackTwoWithEqualRecords) {
  // U+FF76 is half-width ka and U+FF9E the voiced mark; together they are U+30AC, full-width ga.
  // The count with the closing paragraph end goes from 3 to 2 and back to 3, so the second call's
  // range covers one position where the first covered two.
  SetText(u"\uFF76\uFF9E");
  editor->ConvertWidthOfRange({1, 1, 1, 2}, true);
  EXPECT_EQ(Units(), u"\r\u30AC\r\r");
  EXPECT_EQ(editor->CharCount(), 2);
  const std::vector<uint8_t> full = AttributeOf(1);
  editor->ConvertWidthOfRange({1, 1, 1, 1}, false);
  EXPECT_EQ(Units(), u"\r\uFF76\uFF9E\r\r");
  EXPECT_EQ(editor->CharCount(), 3);
  EXPECT_EQ(AttributeOf(1), full);
  EXPECT_EQ(AttributeOf(2), full);
  EXPECT_EQ(FontOf(1), FontOf(2));
}

// Near the 20001-unit limit a conversion either completes or changes
// nothing: the pieces are converted into new units in front of the old
// ones, which go only after, so the limit is the net growth's.
TEST_F(TextFontsTest, AWidthConversionNearTheLimitCompletesOrChangesNothing) {
  // The count includes the closing paragraph end. In the case that grows to the limit, three head
  // units and 19995 fillers make 19998, with the end 19999; each U+30AC splits in two, which gives
  // 20001. Started one higher, the same growth would reach 20002 and is refused.
  struct Case {
    const char* name;
    std::u16string head;  // in front of a filler up to count units
    char16_t filler;
    int count;
    bool toFull;
    int growth;
    uint32_t error;
  } cases[] = {
      // A short first piece, then pieces of 75 that would each pass the
      // limit while the old units are still there.
      {"to half, no growth at 19927", u"\uFF21\r", u'\uFF21', 19927, false, 0, 0},
      {"to half, no growth at 20001", u"\uFF21\r", u'\uFF21', 20001, false, 0, 0},
      {"to full, no growth at 20001", u"A\r", u'A', 20001, true, 0, 0},
      {"to full, shrinking at 20001", u"\uFF76\uFF9E\r", u'A', 20001, true, -1, 0},
      // Two voiced kana become four units.
      {"to half, growth to 20001", u"\u30AC\u30AC\r", u'\uFF21', 19999, false, 2, 0},
      {"to half, growth past 20001", u"\u30AC\u30AC\r", u'\uFF21', 20000, false, 2, 0x2020B44},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::u16string text = c.head;
    text.append(static_cast<size_t>(c.count - 1) - c.head.size(), c.filler);
    SetText(text);
    ASSERT_EQ(editor->CharCount(), c.count);
    const std::u16string before = Units();
    uint32_t error = 0;
    try {
      editor->ConvertWidthOfRange({1, 1, 1, c.count}, c.toFull);
    } catch (const CSprException& e) {
      // Clears what the exception left behind, so that it cannot reach the next case.
      SprClearErrorState();
      error = static_cast<uint32_t>(e.Number());
    }
    EXPECT_EQ(error, c.error);
    const std::u16string after = Units();
    if (c.error) {
      EXPECT_EQ(editor->CharCount(), c.count);
      // Compared as a truth value, so that a failure does not print two texts of 20000 units.
      EXPECT_TRUE(after == before) << "the text changed";
      continue;
    }
    EXPECT_EQ(editor->CharCount(), c.count + c.growth);
    // Every unit of the filler converted, the last one too.
    const char16_t converted = c.toFull ? u'\uFF21' : u'A';
    // after[0] is the paragraph end in front of the text, so the last character is at CharCount()
    // - 1 and the closing end at CharCount().
    EXPECT_EQ(after[static_cast<size_t>(editor->CharCount() - 1)], converted);
    EXPECT_EQ(std::count(after.begin(), after.end(), c.filler), 0);
  }
}

TEST_F(TextFontsTest, ACharacterWithoutAHalfWidthFormTakesHalfScaling) {
  SetText(u"あＡ");
  editor->ConvertWidthOfRange({1, 1, 1, 2}, false);
  EXPECT_EQ(Units(), u"\rあA\r\r");
  // The low five bits tell the horizontal scaling: 1 marks half scaling for the kana, which has no
  // half-width form, while the letter is replaced by its ASCII unit and keeps 0.
  EXPECT_EQ(AttributeOf(1)[textstore::kAttrHScaleAt] & 0x1F, 1);
  EXPECT_EQ(AttributeOf(2)[textstore::kAttrHScaleAt] & 0x1F, 0);
}

// Font changes through the document's change character style.
class TextFontChangeTest : public TextDocumentTest {};

TEST_F(TextFontChangeTest, TheAlphabetFontNamedJapaneseFontPutsLatinLettersInTheJapaneseFont) {
  // This fixture has a document but no prepared editor, so the record's font slots, size and
  // rectangle are filled in by hand, at the offsets TextEngineTest uses. The right and bottom
  // edges are the values at +16 and +20.
  CTextFrameEditor editor(doc.get());
  uint8_t* r = editor.WorkRecord();
  int id = -1;
  ASSERT_EQ(editor.AddFont(Face(u"ＭＳ 明朝,標準").data(), &id), 1);
  ASSERT_EQ(editor.AddFont(Face(u"DejaVu Serif,標準").data(), &id), 1);
  shared::PutI16LE(r + 40, 0);
  shared::PutI16LE(r + 42, -2);
  shared::PutI16LE(r + 44, 1);
  shared::PutI16LE(r + 46, -3);
  shared::PutU16LE(r + 52, 100);
  shared::PutI32LE(r + 16, 5000);
  shared::PutI32LE(r + 20, 5000);
  auto a = textengine::Attributes(100);
  uint8_t font[4] = {};
  editor.SetCurrentAttributes(a.data(), font);
  editor.ResetText();
  const std::u16string text = u"Ab漢";
  std::vector<uint8_t> attrs;
  std::vector<uint8_t> fonts;
  for (char16_t c : text) {
    attrs.insert(attrs.end(), a.begin(), a.end());
    uint8_t f[4] = {};
    shared::PutI16LE(f, static_cast<int16_t>(editor.DefaultFontForClass(c)));
    fonts.insert(fonts.end(), f, f + 4);
  }
  ASSERT_EQ(editor.InsertRange(1, 3, text.data(), attrs.data(), fonts.data()), 3);
  auto fontAt = [&](int p) {
    uint8_t f[4];
    editor.ReadRange(p, 1, nullptr, nullptr, f);
    return shared::ReadI16LE(f);
  };
  ASSERT_EQ(fontAt(1), 1);
  CCharStyle* style = doc->GetChangeCharStyle();
  ASSERT_NE(style, nullptr);
  style->m_unset.fill(0);
  // The text means "Japanese font" and is taken as a reference to the frame's Japanese font, not
  // as a face of that name. Mode 7 gets no description; the font comes from this style.
  style->m_alphabetFont = u"和文フォント";
  editor.ChangeFontsOfRange({1, 1, 1, 3}, 7);
  EXPECT_EQ(fontAt(1), 0);
  EXPECT_EQ(fontAt(2), 0);
  EXPECT_EQ(fontAt(3), 0);
  // A named alphabet font takes the Latin letters only.
  style->m_alphabetFont = u"DejaVu Sans,標準";
  editor.ChangeFontsOfRange({1, 1, 1, 3}, 7);
  int sans = -1;
  // The test has not added this face itself: finding it shows that the font change put it into the
  // table.
  ASSERT_EQ(editor.FindFont(Face(u"DejaVu Sans,標準").data(), &sans), 1);
  EXPECT_EQ(fontAt(1), sans);
  EXPECT_EQ(fontAt(2), sans);
  EXPECT_EQ(fontAt(3), 0);
}

}  // namespace
