/*
 * Changes the process-wide input language twice and reads charset and layout back after each
 * change, while the fixture saves and restores the pair around the test.
 */
#include <gtest/gtest.h>

#include "InputLanguageFixture.h"
#include "bwtex/TexInputLanguage.h"
#include "win/Font.h"

namespace {

using TexInputLanguageTest = InputLanguageFixture;

// Each change replaces both values; the last one holds.
TEST_F(TexInputLanguageTest, TheLastChangeGivesCharsetAndLayout) {
  constexpr LPARAM kJapaneseLayout = 0x04110411;
  constexpr LPARAM kEnglishLayout = 0x04090409;
  TexInputLanguageChanged(SHIFTJIS_CHARSET, kJapaneseLayout);
  EXPECT_EQ(TexGetInputCharset(), SHIFTJIS_CHARSET);
  EXPECT_EQ(TexGetInputLayout(), kJapaneseLayout);
  // Both values differ from the first pair, so a stale one is noticed.
  TexInputLanguageChanged(ANSI_CHARSET, kEnglishLayout);
  EXPECT_EQ(TexGetInputCharset(), ANSI_CHARSET);
  EXPECT_EQ(TexGetInputLayout(), kEnglishLayout);
}

}  // namespace
