/*
 * Checks GUID parsing and printing against each other and against known field values, through both
 * the com helpers and the Windows-style functions.
 */
#include <gtest/gtest.h>

#include "com/ComApi.h"
#include "com/Guid.h"

namespace {

// Being constexpr, this also proves that the text can be parsed at compile time.
constexpr GUID kDoc = com::MakeGuid("{205228B3-F42D-11D3-BBF9-00E0290F0CA4}");

TEST(Guid, ParsesFieldsInOrder) {
  EXPECT_EQ(kDoc.Data1, 0x205228B3u);
  EXPECT_EQ(kDoc.Data2, 0xF42D);
  EXPECT_EQ(kDoc.Data3, 0x11D3);
  // The last two groups are stored byte by byte in the order written.
  const BYTE tail[8] = {0xBB, 0xF9, 0x00, 0xE0, 0x29, 0x0F, 0x0C, 0xA4};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(kDoc.Data4[i], tail[i]);
}

TEST(Guid, TextRoundTrip) {
  EXPECT_EQ(com::GuidToString(kDoc), u"{205228B3-F42D-11D3-BBF9-00E0290F0CA4}");
  // 38 characters and the terminating zero. One less leaves no room, and the function returns 0.
  OLECHAR text[39];
  EXPECT_EQ(StringFromGUID2(kDoc, text, 39), 39);
  CLSID back{};
  EXPECT_EQ(CLSIDFromString(text, &back), S_OK);
  EXPECT_EQ(back, kDoc);
  EXPECT_EQ(StringFromGUID2(kDoc, text, 38), 0);
  // Lower-case digits are read too.
  EXPECT_EQ(IIDFromString(u"{205228b3-f42d-11d3-bbf9-00e0290f0ca4}", &back), S_OK);
  EXPECT_EQ(back, kDoc);
}

TEST(Guid, MalformedTextIsRefused) {
  // Empty, without the closing brace, without braces and hyphens, with a non-hex digit, and with a
  // wrong separator.
  const char* bad[] = {"", "{205228B3-F42D-11D3-BBF9-00E0290F0CA4", "205228B3F42D11D3BBF900E0290F0CA4",
                       "{205228B3-F42D-11D3-BBF9-00E0290F0CAZ}", "{205228B3+F42D-11D3-BBF9-00E0290F0CA4}"};
  for (const char* text : bad) {
    GUID g{};
    EXPECT_FALSE(com::ParseGuid(text, &g)) << text;
  }
  CLSID c{};
  EXPECT_EQ(CLSIDFromString(u"{nonsense}", &c), CO_E_CLASSSTRING);
}

}  // namespace
