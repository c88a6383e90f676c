#include <gtest/gtest.h>

#include "bwtex/TexInputLanguage.h"
#include "win/Font.h"

namespace {

// The input language is process-wide: each test puts back what it found.
class TexInputLanguageTest : public testing::Test {
 protected:
  void SetUp() override {
    charset_ = TexGetInputCharset();
    layout_ = TexGetInputLayout();
  }
  void TearDown() override { TexInputLanguageChanged(charset_, layout_); }

 private:
  BYTE charset_ = DEFAULT_CHARSET;
  LPARAM layout_ = 0;
};

// Each change replaces both values; the last one holds.
TEST_F(TexInputLanguageTest, TheLastChangeGivesCharsetAndLayout) {
  constexpr LPARAM kJapaneseLayout = 0x04110411;
  constexpr LPARAM kEnglishLayout = 0x04090409;
  TexInputLanguageChanged(SHIFTJIS_CHARSET, kJapaneseLayout);
  EXPECT_EQ(TexGetInputCharset(), SHIFTJIS_CHARSET);
  EXPECT_EQ(TexGetInputLayout(), kJapaneseLayout);
  TexInputLanguageChanged(ANSI_CHARSET, kEnglishLayout);
  EXPECT_EQ(TexGetInputCharset(), ANSI_CHARSET);
  EXPECT_EQ(TexGetInputLayout(), kEnglishLayout);
}

}  // namespace
