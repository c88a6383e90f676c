// The code of a typed character: UTF-16 units pass, code page 932 byte
// pairs of the Japanese input method are converted while that input
// language is on, and what the library cannot hold answers 0.
#include <gtest/gtest.h>

#include "bwtex/TexCharCode.h"
#include "InputLanguageFixture.h"
#include "bwtex/TexInputLanguage.h"
#include "win/Font.h"

namespace {

using TexCharCodeTest = InputLanguageFixture;

TEST_F(TexCharCodeTest, CodesUnderEachInputLanguage) {
  struct Case {
    BYTE charset;
    UINT code;
    WCHAR expected;
  };
  const Case cases[] = {
      {SHIFTJIS_CHARSET, 'A', u'A'},
      {SHIFTJIS_CHARSET, 0x82A0, u'あ'},
      {SHIFTJIS_CHARSET, 0x8ABF, u'漢'},
      {SHIFTJIS_CHARSET, 0x8140, u'\u3000'},  // the ideographic space
      {SHIFTJIS_CHARSET, 0x8740, u'①'},       // the code page's own row 13
      {SHIFTJIS_CHARSET, 0x8540, 0},          // a pair the code page leaves out
      {SHIFTJIS_CHARSET, 0x3042, u'あ'},      // no lead byte: a UTF-16 unit
      {SHIFTJIS_CHARSET, 0x81FF, 0x81FF},     // no trail byte: a UTF-16 unit
      {SHIFTJIS_CHARSET, 0x1F600, 0},         // past 16 bits
      {ANSI_CHARSET, 0x82A0, 0x82A0},
      {ANSI_CHARSET, 0x9AD8, u'高'},
      {ANSI_CHARSET, 0xE9, u'é'},
      {ANSI_CHARSET, 0x10000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "charset " << int{c.charset} << " code " << std::hex << c.code);
    TexInputLanguageChanged(c.charset, 0);
    EXPECT_EQ(TexCharCode(c.code), c.expected);
  }
}

}  // namespace
