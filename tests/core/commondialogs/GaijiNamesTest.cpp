// The converter's names without the dialog: normalised file names (typed
// text that names no file gives nothing), proposed face names, the dot
// sizes of the list items, the files a conversion writes, and the flags
// of the file selections.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DialogKeys.h"
#include "FileBaseDialog.h"
#include "GaijiDialogParts.h"
#include "GaijiNames.h"
#include "win/Text.h"

namespace gaiji_names_test {

using namespace core::gaiji;

TEST(GaijiNamesTest, TypedNamesAreMadeFullPathsWithTheirExtension) {
  dialogkeys::DriveCTestFolder folder("gaijinames");
  std::filesystem::create_directories(folder.Linux() / "sub");
  const std::string base = folder.Windows();
  auto in = [&](const std::string& name) { return win::AnsiToWideLenient(folder.Windows(name)); };
  struct Case {
    std::u16string typed;
    std::u16string_view extension;
    std::u16string expected;
  };
  const Case cases[] = {
      {in("mine"), kSourceExtension, in("mine.UFO")},
      {in("x.ufo"), kSourceExtension, in("x.ufo")},
      {in("x.UfO"), kSourceExtension, in("x.UfO")},
      {in("x.tte"), kSourceExtension, in("x.tte.UFO")},
      {in("out"), kFullWidthExtension, in("out.TTE")},
      {in("out.ttf"), kHalfWidthExtension, in("out.ttf")},
      {in("out.tte"), kHalfWidthExtension, in("out.tte.TTF")},
      // Relative to the folder given.
      {u"rel", kSourceExtension, in("rel.UFO")},
      // Nothing: an empty text, a folder, a pattern.
      {u"", kSourceExtension, u""},
      {in("sub"), kSourceExtension, u""},
      {in("*.UFO"), kSourceExtension, u""},
      {in("a?b"), kSourceExtension, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(win::WideToAnsiLenient(c.typed));
    EXPECT_EQ(NormalizeGaijiFileName(c.typed, c.extension, base), c.expected);
  }
}

TEST(GaijiNamesTest, FaceNamesGetThePrefixOnce) {
  const std::u16string prefix = u"ＢＷＧ";
  struct Case {
    std::u16string typed;
    bool halfWidth;
    std::u16string name;
    bool derived;
  };
  const Case cases[] = {
      {u"", false, u"ＢＷＧmine", true},       {u"", true, u"mine", true},
      {u"face", false, u"ＢＷＧface", false},  {u"ＢＷＧface", false, u"ＢＷＧface", false},
      {u"face", true, u"face", false},         {u"ＢＷＧface", true, u"ＢＷＧface", false},
  };
  for (const Case& c : cases) {
    const FaceNameProposal proposal =
        ProposeFaceName(c.typed, u"C:\\gaiji\\mine.UFO", c.halfWidth, prefix);
    EXPECT_EQ(proposal.name, c.name);
    EXPECT_EQ(proposal.derived, c.derived);
  }
  // A source name too short to hold an extension leaves only the prefix.
  EXPECT_EQ(ProposeFaceName(u"", u"C:\\a", false, prefix).name, prefix);
}

TEST(GaijiNamesTest, DotSizesFollowTheListItems) {
  const long expected[] = {-1, 16, 24, 32, 40, 48};
  for (int item = 0; item < kDotSizeItems; ++item) EXPECT_EQ(DotSizeOfItem(item), expected[item]);
  // No item chosen, or one past the list: the largest.
  EXPECT_EQ(DotSizeOfItem(-1), -1);
  EXPECT_EQ(DotSizeOfItem(kDotSizeItems), -1);
}

TEST(GaijiNamesTest, AFullWidthConversionWritesThreeFiles) {
  EXPECT_EQ(ConvertedFiles(u"C:\\f\\out.TTE", false),
            (std::vector<std::u16string>{u"C:\\f\\out.TTE", u"C:\\f\\out.TTF", u"C:\\f\\out.EUF"}));
  EXPECT_EQ(ConvertedFiles(u"C:\\f\\out.TTF", true),
            (std::vector<std::u16string>{u"C:\\f\\out.TTF"}));
}

// The second byte becomes (old & 0x58) | 0xA5; the other bytes stay.
TEST(GaijiNamesTest, TheSelectionFlagsKeepOnlyThreeBitsOfTheSecondByte) {
  EXPECT_EQ(PickerFlags(0x00000000u), 0x0000A500u);
  EXPECT_EQ(PickerFlags(0x1234FF56u), 0x1234FD56u);
  EXPECT_EQ(PickerFlags(0xFFFF0000u), 0xFFFFA500u);
}

}  // namespace gaiji_names_test
