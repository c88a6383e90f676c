#include <gtest/gtest.h>

#include <array>
#include <string>

#include "bwtex/TexConvert.h"

namespace {

TEST(TexConvertTest, MultiByteTextBecomesUtf16AndIsCutToTheBuffer) {
  // "距離 12.5mm" in code page 932.
  const char measured[] = "\x8b\x97\x97\xa3 12.5mm";
  std::array<char16_t, 64> buffer{};
  EXPECT_EQ(TexConvertText(kTexConvertMultiByteToWide, measured, -1, buffer.data(), 64), 9);
  EXPECT_EQ(std::u16string(buffer.data()), u"距離 12.5mm");
  std::array<char16_t, 4> small{};
  EXPECT_EQ(TexConvertText(kTexConvertMultiByteToWide, measured, -1, small.data(), 4), 3);
  EXPECT_EQ(std::u16string(small.data()), u"距離 ");
  // A byte count ends the source before its NUL.
  EXPECT_EQ(TexConvertText(kTexConvertMultiByteToWide, measured, 2, buffer.data(), 64), 1);
  EXPECT_EQ(std::u16string(buffer.data()), u"距");
}

TEST(TexConvertTest, RefusesUnknownKindsBadBuffersAndInvalidText) {
  std::array<char16_t, 8> buffer{u'x'};
  EXPECT_EQ(TexConvertText(2, "a", -1, buffer.data(), 8), -1);
  EXPECT_EQ(TexConvertText(kTexConvertMultiByteToWide, "a", -1, nullptr, 8), -1);
  EXPECT_EQ(TexConvertText(kTexConvertMultiByteToWide, "a", -1, buffer.data(), 0), -1);
  buffer[0] = u'x';
  // A lead byte without its trail byte.
  EXPECT_EQ(TexConvertText(kTexConvertMultiByteToWide, "ab\x8b", -1, buffer.data(), 8), -1);
  EXPECT_EQ(buffer[0], 0);
}

}  // namespace

namespace {

TEST(TexConvertWideTextTest, Utf16BecomesCodePage932AndReportsTheSizeItNeeds) {
  const std::u16string text = u"あa";
  EXPECT_EQ(TexConvertWideText(text.data(), 2, nullptr, 0), 3);
  std::array<char, 8> buffer{};
  ASSERT_EQ(TexConvertWideText(text.data(), 2, buffer.data(), 8), 3);
  EXPECT_EQ(std::string(buffer.data(), 3), "\x82\xa0" "a");
  // Too small a buffer is refused.
  EXPECT_EQ(TexConvertWideText(text.data(), 2, buffer.data(), 2), -1);
  // A character outside the code page becomes "?".
  const std::u16string outside = u"\u00e9";
  ASSERT_EQ(TexConvertWideText(outside.data(), 1, buffer.data(), 8), 1);
  EXPECT_EQ(buffer[0], '?');
}

}  // namespace
