/*
 * Checks the string helpers: comparison with folding flags, copies, conversion to and from code
 * page 932, width conversion and the search for a file extension.
 */
#include <gtest/gtest.h>

#include <string>

#include "bwmisc32/MiscString.h"

namespace {

TEST(MiscStringTest, CompareFoldsCaseAndWidthOnlyWhenAsked) {
  EXPECT_EQ(MiscStrCmpW(u"Nologo", u"NOLOGO", MISC_CMP_FOLD_CASE_WIDTH), 0);
  // The first two letters are the full-width N and o, so width and case must fold together.
  EXPECT_EQ(MiscStrCmpW(u"\uFF2E\uFF4FLOGO", u"nologo", MISC_CMP_FOLD_CASE_WIDTH), 0);
  EXPECT_NE(MiscStrCmpW(u"Nologo", u"NOLOGO", 0), 0);
  EXPECT_LT(MiscStrCmpW(u"AB", u"ABC", 0), 0);
  EXPECT_GT(MiscStrCmpW(u"b", u"a", 0), 0);
  EXPECT_EQ(MiscStrCmpW(u"\u3042", u"\u30A2", MISC_CMP_FOLD_KANA), 0);
  EXPECT_EQ(MiscStrCmpW2(u"same", u"same"), 0);
  // The first 13 units, "DRAVIK.Docume", are equal; the differing numbers lie beyond the count.
  EXPECT_EQ(MiscStrNCmpW(u"DRAVIK.Document.9", u"DRAVIK.Document.11", 13), 0);
}

TEST(MiscStringTest, CopiesStopWhereTheyShould) {
  char16_t wide[8] = {u'x', u'x', u'x', u'x', u'x', u'x', u'x', u'x'};
  MiscStrNCpyW(wide, u"abcdef", 3);
  EXPECT_EQ(std::u16string(wide, 4), u"abcx");  // no terminator past the count
  MiscStrCpyW(wide, u"hi");
  EXPECT_EQ(MiscStrLenW(wide), 2);
  char narrow[8];
  MiscStrCpyA(narrow, "abc");
  EXPECT_STREQ(narrow, "abc");
  EXPECT_EQ(MiscStrICmpA("Drawing", "DRAWING"), 0);
}

TEST(MiscStringTest, ConvertsCodePage932BothWays) {
  const char sjis[] = "\x93\x5F";  // the character for "point"
  char16_t wide[4] = {};
  // A length of -1 converts up to and including the NUL, which the result counts: one character
  // gives 2 units here and 3 bytes on the way back.
  EXPECT_EQ(MiscMultiByteToWide(sjis, -1, wide, 4), 2);
  EXPECT_EQ(wide[0], u'\u70B9');
  char back[4] = {};
  EXPECT_EQ(MiscWideToMultiByte(wide, -1, back, 4), 3);
  EXPECT_STREQ(back, sjis);
  // The literal is split because b is a hex digit and would otherwise be read as part of the \x5F
  // escape.
  EXPECT_EQ(MiscMBCharCount("a\x93\x5F"
                            "b"),
            3);
}

TEST(MiscStringTest, WidthConversionsAreInverse) {
  EXPECT_EQ(MiscConvertChar40(u'7'), u'\uFF17');
  EXPECT_EQ(MiscConvertChar40(u' '), u'\u3000');
  EXPECT_EQ(MiscConvertChar40(u'\u3042'), u'\u3042');
  char16_t text[] = u"\uFF41\uFF23\u3000v";
  // Converts in place and answers the number of units; the v, already half-width, stays. The mode
  // 3 below is refused with -1.
  EXPECT_EQ(MiscConvertChars(text, -1, MISC_CONVERT_TO_HALF_WIDTH), 4);
  EXPECT_EQ(std::u16string(text), u"aC v");
  EXPECT_EQ(MiscConvertChars(text, -1, 3), -1);
}

}  // namespace

// The result points into the name itself. Without an extension it points at the closing NUL and so
// reads as empty; null comes back only for an empty or null name. A dot in a folder's name does
// not count.
TEST(MiscStringTest, ExtensionOfTheLastComponent) {
  const struct {
    const char16_t* name;
    const char16_t* extension;  // null: no extension position
    bool preceededByDot;
  } cases[] = {{u"a.txt", u"txt", true},
               {u"a", u"", false},
               {u"a.", u"", true},
               {u"dir.x\\file", u"", false},
               {u"c:\\d.e\\f.BDTC", u"BDTC", true},
               {u"x/y.z", u"z", true},
               {u"", nullptr, false},
               {nullptr, nullptr, false}};
  for (const auto& c : cases) {
    LPCWSTR found = MiscGetExtensionW(reinterpret_cast<LPCWSTR>(c.name));
    if (!c.extension) {
      EXPECT_EQ(found, nullptr);
      continue;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(found)), c.extension);
    // The first comparison keeps found[-1] from reading before the name. The dot tells "a." from
    // "a", which both give an empty extension.
    EXPECT_EQ(found > reinterpret_cast<LPCWSTR>(c.name) && found[-1] == u'.', c.preceededByDot);
  }
}

// The strings differ in kana script and in the width of the comma. 7 folds both, while 1 alone
// leaves a difference.
TEST(MiscStringTest, Flags7FoldCaseWidthAndKana) {
  EXPECT_EQ(MiscStrCmpW(u"ぢ・じ,づ・ず", u"ヂ・ジ\uFF0Cヅ・ズ", 7), 0);
  EXPECT_NE(MiscStrCmpW(u"ぢ・じ,づ・ず", u"ヂ・ジ\uFF0Cヅ・ズ", 1), 0);
}
