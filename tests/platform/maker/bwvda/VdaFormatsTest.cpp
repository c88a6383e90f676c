/*
 * Looks up format records by name and checks each against a table of canonical name, extension and
 * plain-text flag, then tests the name comparison by itself. A null canonical name in the table
 * marks a lookup that must find nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "bwvda/VdaFormats.h"

namespace vda_formats_test {

TEST(VdaFormatsTest, FormatsAreFoundByNameInAnyCaseWithTheirExtensions) {
  struct Case {
    const char16_t* name;
    const char16_t* canonical;  // null: not known
    const char16_t* extension;
    bool plainText;
  };
  // A name must match whole: "DravikV9" is only the start of a known name and finds nothing.
  const Case cases[] = {
      {u"DravikV9.0", u"DravikV9.0", u"bdd", false},
      {u"dravikv9.0template", u"DravikV9.0Template", u"bdt", false},
      {u"TEXT", u"Text", u"txt", true},
      {u"UnicodeText", u"UnicodeText", u"txt", true},
      {u"Auto", u"Auto", u"", false},
      {u"png", u"PNG", u"png", false},
      {u"Jpeg", u"JPEG", u"jpg", false},
      {u"EMF", u"EMF", u"emf", false},
      {u"DravikV9", nullptr, nullptr, false},
      {u"", nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    const VdaFormatRecord* record = VdaFindFormat(c.name);
    if (!c.canonical) {
      EXPECT_EQ(record, nullptr);
      continue;
    }
    // Ends the test on null, because the lines below read through the record.
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(std::u16string(record->name), c.canonical);
    EXPECT_EQ(std::u16string(record->extension), c.extension);
    EXPECT_EQ((record->flags & kVdaFormatPlainText) != 0, c.plainText);
    // No format names a backup extension: the commands fall back to "BAK".
    EXPECT_EQ(std::u16string(record->backupExtension), u"");
  }
}

TEST(VdaFormatsTest, NamesCompareWithoutRegardToAsciiCaseOnly) {
  EXPECT_TRUE(VdaSameName(u"bdd", u"BDD"));
  EXPECT_FALSE(VdaSameName(u"bdd", u"bd"));
  // The first letter is the full-width form, a different character from the ASCII "a", so it is
  // not folded onto it.
  EXPECT_FALSE(VdaSameName(u"ａ", u"a"));
}

}  // namespace vda_formats_test
