#include <gtest/gtest.h>

#include <string>

#include "win/Text.h"

namespace {

// "Dravik９ドキュメント" in code page 932.
const std::string kSjis =
    "Dravik\x82\x58\x83\x68\x83\x4C\x83\x85\x83\x81\x83\x93\x83\x67";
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
}

}  // namespace
