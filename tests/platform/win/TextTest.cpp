#include <gtest/gtest.h>

#include <string>

#include "win/Text.h"

namespace {

// "Dravik９ドキュメント" in code page 932.
const std::string kSjis = "Dravik\x82\x58\x83\x68\x83\x4C\x83\x85\x83\x81\x83\x93\x83\x67";
const std::u16string kWide = u"Dravik９ドキュメント";

TEST(CodePage932, ConvertsBothWaysExactly) {
  EXPECT_EQ(win::AnsiToWide(kSjis), kWide);
  EXPECT_EQ(win::WideToAnsi(kWide), kSjis);
}

TEST(CodePage932, InvalidSequencesAreErrors) {
  const std::string invalid[] = {"\x82", "abc\x81", "\xA0\x40x", std::string("\xFF\xFF")};
  for (const auto& bytes : invalid) {
    EXPECT_FALSE(win::AnsiToWide(bytes).has_value());
    SetLastError(0);
    WCHAR out[8];
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(),
                                  static_cast<int>(bytes.size()), out, 8),
              0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
  }
}

TEST(CodePage932, LenientConversionReplacesBadBytes) {
  std::string bytes = "a\x82";
  WCHAR out[8] = {};
  int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), 2, out, 8);
  EXPECT_EQ(std::u16string(out, n), u"a\u30FB");
}

TEST(CodePage932, UnrepresentableCharactersUseTheDefaultChar) {
  EXPECT_FALSE(win::WideToAnsi(u"😀").has_value());
  char out[8] = {};
  BOOL usedDefault = FALSE;
  int n = WideCharToMultiByte(CP_ACP, 0, u"x\u00E9", 2, out, 8, nullptr, &usedDefault);
  EXPECT_EQ(std::string(out, n), "x?");
  EXPECT_TRUE(usedDefault);
}

// The lenient pair keeps everything but what the code page cannot hold:
// a character outside it is one '?' (a surrogate pair too), a byte that
// begins no character U+30FB; the rest of the text stays.
TEST(CodePage932, LenientPairKeepsTheTextAndReplacesOnlyWhatDoesNotConvert) {
  struct Case {
    std::u16string wide;
    std::string ansi;
  };
  const Case toAnsi[] = {
      {kWide + u"\u00E9" + kWide, kSjis + "?" + kSjis},
      {u"a\U0001F600b", "a?b"},
      {u"\xD800x", "?x"},
      {u"x\xDC00", "x?"},
  };
  for (const Case& c : toAnsi) {
    SCOPED_TRACE(testing::PrintToString(c.ansi));
    // The strict conversion gives nothing for these.
    EXPECT_FALSE(win::WideToAnsi(c.wide).has_value());
    EXPECT_EQ(win::WideToAnsiLenient(c.wide), c.ansi);
  }
  EXPECT_EQ(win::WideToAnsiLenient(kWide), kSjis);
  EXPECT_EQ(win::WideToAnsiLenient(u""), "");
  EXPECT_EQ(win::AnsiToWideLenient(kSjis), kWide);
  EXPECT_EQ(win::AnsiToWideLenient(kSjis + "\xFF" + "b\x82"), kWide + u"\u30FBb\u30FB");
}

TEST(CodePage932, SizeQueryAndTerminator) {
  // -1 counts the NUL; size 0 asks for the size.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, kSjis.c_str(), -1, nullptr, 0),
            static_cast<int>(kWide.size()) + 1);
  WCHAR small[3];
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, kSjis.c_str(), -1, small, 3), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST(Utf8, RoundTrip) {
  EXPECT_EQ(win::WideToUtf8(kWide), "Dravik９ドキュメント");
  EXPECT_EQ(win::Utf8ToWide("Dravik９ドキュメント"), kWide);
  // A character beyond the basic plane is a surrogate pair in UTF-16.
  EXPECT_EQ(win::Utf8ToWide("\xF0\x9F\x98\x80"), u"😀");
  EXPECT_EQ(win::WideToUtf8(u"😀"), "\xF0\x9F\x98\x80");
}

TEST(Utf8, CharacterLengthAcceptsOnlyWellFormedCharacters) {
  struct Case {
    std::string text;
    size_t length;
  };
  const Case cases[] = {
      {"a", 1},
      {"\xC3\xA9", 2},          // é
      {"\xE5\x9B\xB3x", 3},     // 図, then more
      {"\xF4\x8F\xBF\xBF", 4},  // U+10FFFF
      {"", 0},
      {"\xC0\x80", 0},          // overlong NUL
      {"\xE0\x80\xAF", 0},      // overlong '/'
      {"\xED\xA0\x80", 0},      // a surrogate
      {"\xF4\x90\x80\x80", 0},  // beyond U+10FFFF
      {"\xE5\x9B", 0},          // cut short
      {"\x9B", 0},              // a lone continuation byte
      {"\xC3\x28", 0},          // a lead byte without its continuation
  };
  for (const auto& c : cases) {
    EXPECT_EQ(win::Utf8CharLength(c.text), c.length) << testing::PrintToString(c.text);
  }
  EXPECT_TRUE(win::IsValidUtf8("Dravik９ドキュメント"));
  EXPECT_FALSE(win::IsValidUtf8("ok\xFF"));
}

TEST(Utf8, BadInputIsReplacedOrRefused) {
  // Each byte that begins no character stands for one lost character.
  EXPECT_EQ(win::Utf8ToWide("a\xE5\x9B"), u"a\u30FB\u30FB");
  const char16_t lone[] = {u'a', char16_t(0xD800), u'b', 0};
  EXPECT_EQ(win::WideToUtf8(lone),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_FALSE(win::IsWellFormedWide(lone));
  EXPECT_TRUE(win::IsWellFormedWide(u"😀x"));
  WCHAR out[8];
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "\xC0\x80", 2, out, 8), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
  char bytes[8] = {};
  BOOL usedDefault = FALSE;
  int n = WideCharToMultiByte(CP_UTF8, 0, lone, 3, bytes, 8, nullptr, &usedDefault);
  EXPECT_EQ(std::string(bytes, n), "a?b");
  EXPECT_TRUE(usedDefault);
}

}  // namespace

TEST(CodePage932, CharNextStepsOverBothBytesOfADoubleByteCharacter) {
  const std::string text = *win::WideToAnsi(u"a表,b");
  LPCSTR p = text.c_str();
  LPCSTR steps[] = {p + 1, p + 3, p + 4, p + 5, p + 5};
  for (LPCSTR expected : steps) {
    p = CharNextA(p);
    EXPECT_EQ(p, expected);
  }
  // A lead byte just before the terminator never steps past it.
  const char cut[] = {static_cast<char>(0x95), 0};
  EXPECT_EQ(CharNextA(cut), cut + 1);
}

namespace {

TEST(CodePage932, LeadBytesByCodePage) {
  struct Case {
    UINT codePage;
    BYTE byte;
    BOOL lead;
  };
  const Case cases[] = {
      {932, 0x81, TRUE},  {932, 0x9F, TRUE},    {932, 0xE0, TRUE},   {932, 0xFC, TRUE},
      {932, 0x80, FALSE}, {932, 0xA0, FALSE},   {932, 0xDF, FALSE},  {932, 0xFD, FALSE},
      {932, 'A', FALSE},  {CP_ACP, 0x82, TRUE}, {1252, 0x82, FALSE}, {CP_UTF8, 0xE3, FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.codePage << " " << int{c.byte});
    EXPECT_EQ(IsDBCSLeadByteEx(c.codePage, c.byte), c.lead);
  }
  EXPECT_EQ(_getmbcp(), 932);
}

}  // namespace

namespace {

// The OEM code page converts as the ANSI one does.
TEST(CodePage932, TheOemCodePageIsTheAnsiOne) {
  const char text[] = "\x83\x74\x83\x48\x83\x8b\x83\x5f";  // "フォルダ"
  char16_t wide[8] = {};
  ASSERT_EQ(MultiByteToWideChar(CP_OEMCP, 0, text, -1, wide, 8), 5);
  EXPECT_EQ(std::u16string(wide), u"フォルダ");
  char back[16] = {};
  ASSERT_EQ(WideCharToMultiByte(CP_OEMCP, 0, wide, -1, back, 16, nullptr, nullptr), 9);
  EXPECT_STREQ(back, text);
}

}  // namespace
