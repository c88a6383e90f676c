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
