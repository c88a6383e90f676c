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
