// The character classes: blanks, Japanese letters, letters and digits of
// both widths.
#include <gtest/gtest.h>

#include "bwmisc32/MiscCharClass.h"

namespace {

TEST(MiscCharClass, ClassifiesEachCharacter) {
  struct Case {
    char16_t c;
    bool space, kanji, alnum;
  };
  const Case cases[] = {
      {u' ', true, false, false},       {u'\t', true, false, false},
      {u'\u3000', true, false, false},  {u'a', false, false, true},
      {u'Z', false, false, true},       {u'7', false, false, true},
      {u'\uFF41', false, false, true},  {u'\uFF10', false, false, true},
      {u'_', false, false, false},      {u'(', false, false, false},
      {u'\u3042', false, true, false},  {u'\u30FC', false, true, false},
      {u'\u56F3', false, true, false},  {u'\u3005', false, true, false},
      {u'\uFF08', false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.c));
    EXPECT_EQ(MiscIsSpace137(c.c) != 0, c.space);
    EXPECT_EQ(MiscIsKanji45(c.c) != 0, c.kanji);
    EXPECT_EQ(MiscIsAlnum61(c.c) != 0, c.alnum);
  }
}

}  // namespace

namespace {

// Case and width fold together; kana, ideographs and other symbols stay.
TEST(MiscCharClass, FoldsCaseAndWidthForComparing) {
  struct Case {
    char16_t c, folded;
  };
  const Case cases[] = {
      {u'a', u'A'},           {u'z', u'Z'},           {u'A', u'A'},
      {u'\uFF41', u'A'},      {u'\uFF21', u'A'},      {u'\uFF10', u'0'},
      {u'\uFF01', u'!'},      {u'\uFF5E', u'~'},      {u'\u3000', u' '},
      {u'\uFF5F', u'\uFF5F'}, {u'\u3042', u'\u3042'}, {u'\u30A2', u'\u30A2'},
      {u'\uFF71', u'\uFF71'}, {u'@', u'@'},           {u'[', u'['},
      {u'{', u'{'},           {u'\u00E9', u'\u00E9'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MiscCharToCode335(c.c), c.folded) << static_cast<int>(c.c);
  }
}

}  // namespace

namespace {

// Each character falls into one class; the text fields' word mask takes
// letters and digits of single width, kana and ideographs, and leaves
// symbols and full-width letters out.
TEST(MiscCharClass, EachCharacterHasOneClassAndTheWordMaskTakesLettersKanaAndIdeographs) {
  struct Case {
    char16_t c;
    DWORD cls;
    bool word;
  };
  const Case cases[] = {
      {u' ', 0x00001, true},       {u'.', 0x00002, true},       {u'7', 0x00004, true},
      {u'\u3042', 0x00008, true},  {u'Q', 0x00010, true},       {u'\u30AB', 0x00020, true},
      {u'\u30FC', 0x00020, true},  {u'q', 0x00040, true},       {u'\u6F22', 0x00080, true},
      {u'\u3005', 0x00080, true},  {u'-', 0x00100, false},      {u'_', 0x00100, false},
      {u'~', 0x00100, false},      {u'\u00E9', 0x00200, false}, {u'\u00D7', 0, false},
      {u'\uFF15', 0x00400, false}, {u'\u3000', 0x00800, false}, {u'\uFF21', 0x01000, false},
      {u'\u3002', 0x02000, false}, {u'\uFF08', 0x02000, false}, {u'\uFF41', 0x04000, false},
      {u'\uFF61', 0x08000, false}, {u'\uFF70', 0x10000, true},  {u'\uFF76', 0x20000, true},
      {u'\uFF9E', 0x40000, true},  {u'\t', 0, false},           {u'\u0085', 0, false},
      {u'\u2603', 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.c));
    EXPECT_EQ(MiscCharClassOf(c.c), c.cls);
    EXPECT_EQ(MiscCharInClass(c.c, 0x700FF) != 0, c.word);
    EXPECT_FALSE(MiscCharInClass(c.c, 0));
  }
  EXPECT_EQ(MISC_CLASS_WORD_MASK, 0x700FFu);
  // The masks other callers test group the classes: digits (4), full-width
  // digits (1024), Latin letters (0x50), full-width letters (0x5000) and
  // half-width katakana with their marks (0x60000).
  EXPECT_TRUE(MiscCharInClass(u'a', 0x50) && MiscCharInClass(u'A', 0x50));
  EXPECT_TRUE(MiscCharInClass(u'\uFF41', 0x5000) && MiscCharInClass(u'\uFF3A', 0x5000));
  EXPECT_TRUE(MiscCharInClass(u'\uFF9F', 0x60000) && MiscCharInClass(u'\uFF66', 0x60000));
  EXPECT_FALSE(MiscCharInClass(u'\uFF10', 4) || MiscCharInClass(u'0', 1024));
}

}  // namespace
