// Path parts, typed-name normalising, shortening for display and dates.
#include <gtest/gtest.h>

#include "MessageTestSupport.h"
#include "PathUtilities.h"
#include "ProcessStateGuard.h"
#include "bwvda/VdaContainer.h"
#include "bwvda/VdaData.h"
#include "win/Drives.h"
#include "win/Paths.h"

namespace {

using testsupport::Ansi;
namespace paths = core::paths;

// Checks the path functions of core::paths against fixed answers, many of them for code page 932
// names whose second byte can equal the backslash. The tests don't depend on each other. Tables of
// cases run in loops, with the failing case named in the trace. Display widths are measured at run
// time instead of written as numbers, so the shortening cases don't hang on one font. Tests that
// set drive types or plan a failure register the undoing with a ProcessStateGuard.
TEST(PathUtilities, PartsOfAPath) {
  // The name has two dots on purpose: only the last one parts off the extension, so "会議.2024"
  // stays whole as the name.
  const std::string path = Ansi("C:\\資料\\会議.2024.bdd");
  EXPECT_EQ(paths::GetFolderPart(path), Ansi("C:\\資料\\"));
  EXPECT_EQ(paths::GetNamePart(path), Ansi("会議.2024.bdd"));
  EXPECT_EQ(paths::GetExtension(path), "bdd");
  EXPECT_EQ(paths::GetNameWithoutExtension(path), Ansi("会議.2024"));
  EXPECT_EQ(paths::GetPathWithoutExtension(path), Ansi("C:\\資料\\会議.2024"));
  EXPECT_EQ(paths::GetNameWithoutExtension("C:\\x\\noext"), "noext");
  // Starts non-empty so that the check proves "a|b", which cannot be split, clears the output
  // instead of leaving it as it was.
  std::string drive = "old";
  paths::SplitPath("a|b", &drive, nullptr, nullptr, nullptr);
  EXPECT_TRUE(drive.empty());
}

// Each part carries the separators that follow it, so the parts joined in order give the path
// back. Leading separators stay with the server name, and a doubled separator stays with the part
// before it.
TEST(PathUtilities, ComponentsKeepTheirSeparatorsAndTwoByteCharactersWhole) {
  // "表" is 0x95 0x5C in code page 932: its second byte is no separator.
  const std::string hyo = Ansi("表");
  // The cases below prove nothing unless the character really ends in the backslash byte, so a
  // different conversion stops the test here.
  ASSERT_EQ(hyo, "\x95\x5c");
  struct Case {
    std::string path;
    std::vector<std::string> parts;
  };
  const Case cases[] = {
      {"C:\\a\\b\\c.txt", {"C:\\", "a\\", "b\\", "c.txt"}},
      {"\\\\srv\\share\\x", {"\\\\srv\\", "share\\", "x"}},
      {"a\\\\b", {"a\\\\", "b"}},
      {"C:\\" + hyo + "\\d", {"C:\\", hyo + "\\", "d"}},
      {hyo + hyo, {hyo + hyo}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(paths::SplitPathComponents(c.path), c.parts);
  }
  // The last byte is 0x5C but belongs to the character; removing it would leave half a character.
  std::string trailing = "C:\\" + hyo;
  paths::RemoveTrailingSeparator(trailing);
  EXPECT_EQ(trailing, "C:\\" + hyo);
  // The whole run of separators goes, not just one.
  std::string two = "C:\\a\\\\";
  paths::RemoveTrailingSeparator(two);
  EXPECT_EQ(two, "C:\\a");
}

TEST(PathUtilities, CompositionAndParents) {
  EXPECT_EQ(paths::JoinPath("C:\\docs", "x.bdd"), "C:\\docs\\x.bdd");
  EXPECT_EQ(paths::ResolveNameInFolder("..\\y.bdd", "C:\\docs\\sub"), "C:\\docs\\y.bdd");
  EXPECT_EQ(paths::ComposePath("C:\\a\\..\\b", nullptr, 4), "C:\\b");
  std::string parent;
  EXPECT_TRUE(paths::GetParentFolder("C:\\a\\b\\", &parent));
  EXPECT_EQ(parent, "C:\\a\\");
  // The parent is the same with and without a separator at the end.
  EXPECT_TRUE(paths::GetParentFolder("C:\\a\\b", &parent));
  EXPECT_EQ(parent, "C:\\a\\");
  // A folder directly under the root answers false, although "C:\" stands above it.
  EXPECT_FALSE(paths::GetParentFolder("C:\\a", &parent));
  EXPECT_FALSE(paths::GetParentFolder("C:\\..", &parent));
  EXPECT_EQ(paths::CombinePath("n.txt", "C:\\f"), "C:\\f\\n.txt");
  EXPECT_EQ(paths::CombinePath("n.txt", ""), "n.txt");
  // An empty name gives an empty result whatever the folder is, even one that is no valid path
  // such as "a|b".
  EXPECT_EQ(paths::CombinePath("", "C:\\f"), "");
  EXPECT_EQ(paths::CombinePath("", "a|b"), "");
  EXPECT_TRUE(paths::IsFullPath("C:\\a"));
  EXPECT_FALSE(paths::IsFullPath("a"));
}

// TrimNameEnd answers 1 when the trimmed name still ends in a dot, which only happens without
// noDot. "a. . " then loses its spaces and all but one dot, giving "a."; with noDot it becomes "a"
// and the answer is 0.
TEST(PathUtilities, TypedNameEnds) {
  struct Case {
    std::string name;
    bool noDot;
    std::string trimmed;
    int answer;
  };
  const Case cases[] = {
      {"a. . ", false, "a.", 1},
      {"a. . ", true, "a", 0},
      {"a   ", false, "a", 0},
      {Ansi("ソ") + ".", false, Ansi("ソ") + ".", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string name = c.name;
    EXPECT_EQ(paths::TrimNameEnd(name, c.noDot), c.answer);
    EXPECT_EQ(name, c.trimmed);
  }
  struct DotCase {
    std::string text;
    std::string after;
    int answer;
  };
  // "." and ".." name folders, so they keep their dots; the answer is 1 only where a dot was
  // removed.
  const DotCase dots[] = {{"ab.", "ab", 1}, {".", ".", 0}, {"..", "..", 0}, {"a", "a", 0}};
  for (const DotCase& c : dots) {
    std::string text = c.text;
    EXPECT_EQ(paths::RemoveTrailingDot(text), c.answer) << c.text;
    EXPECT_EQ(text, c.after);
  }
  std::string text = "a-b-c";
  // The replacement comes before the text sought. The answer tells that something was replaced,
  // not how often: two hyphens are doubled here and it is still 1. Inserted text is not searched
  // again, or "-" within "--" would never end.
  EXPECT_EQ(paths::ReplaceAll(text, "--", "-"), 1);
  EXPECT_EQ(text, "a--b--c");
  // The second byte of "表" is no "\" to replace.
  text = Ansi("表\\");
  EXPECT_EQ(paths::ReplaceChar(text, '/', '\\'), 1);
  EXPECT_EQ(text, Ansi("表/"));
  EXPECT_EQ(paths::ReplaceChar(text, '/', '?'), 0);
}

TEST(PathUtilities, KindsAndDrives) {
  testsupport::ProcessStateGuard guard;
  // Registered before the first drive type is set, so the made-up drives E and F don't reach later
  // tests.
  guard.AtEnd([] {
    BwSetDriveType('E', std::nullopt);
    BwSetDriveType('F', std::nullopt);
  });
  BwSetDriveType('E', DRIVE_REMOVABLE);
  BwSetDriveType('F', DRIVE_CDROM);
  EXPECT_EQ(paths::GetPathKind("http://x/"), 6);
  EXPECT_EQ(paths::GetPathKind("CON"), 3);
  EXPECT_EQ(paths::GetPathKind("a?b"), 7);
  EXPECT_TRUE(paths::IsPathLikeKind("C:\\a", false));
  EXPECT_FALSE(paths::IsPathLikeKind("a?b", false));
  EXPECT_FALSE(paths::IsPathLikeKind("ab?", true));
  // A CD-ROM drive counts as removable too, and the drive letter may be in either case.
  EXPECT_TRUE(paths::IsRemovableDrive("E:\\x"));
  EXPECT_TRUE(paths::IsRemovableDrive("f:\\x"));
  EXPECT_FALSE(paths::IsRemovableDrive("C:\\x"));
  // Each item starts with its size as a 16-bit little-endian number that counts itself, and a size
  // of zero ends the list: 4 + 3 + 2 bytes for the end mark make 9.
  const uint8_t list[] = {4, 0, 9, 9, 3, 0, 7, 0, 0};
  EXPECT_EQ(paths::GetIdListSize(list), 9u);
}

TEST(PathUtilities, ShorteningForDisplay) {
  const std::string path = "C:\\first folder\\second folder\\third folder\\name.bdd";
  const int last = paths::MeasureDisplayText("C:\\...\\name.bdd");
  const int two = paths::MeasureDisplayText("C:\\...\\third folder\\name.bdd");
  // The widths tried below only tell the two shortened forms apart if this holds.
  ASSERT_LT(last, two);
  std::string out;
  // Wide enough for the last two components, not for three.
  paths::ShortenForDisplay(&out, path, 2, two + 1, false);
  EXPECT_EQ(out, "C:\\...\\third folder\\name.bdd");
  // A width equal to that of the text is still enough here, unlike in the end shortening further
  // down.
  paths::ShortenForDisplay(&out, path, 2, last, false);
  EXPECT_EQ(out, "C:\\...\\name.bdd");
  // Not even the last component: the end of the text that fits.
  paths::ShortenForDisplay(&out, path, 2, paths::MeasureDisplayText("C:\\...e.bdd"), false);
  // How much of the name's end remains depends on the font, so only the fixed start and the width
  // are checked.
  EXPECT_EQ(out.substr(0, 6), "C:\\...");
  EXPECT_LE(paths::MeasureDisplayText(out), paths::MeasureDisplayText("C:\\...e.bdd"));
  // Wide enough: unchanged; quoted.
  paths::ShortenForDisplay(&out, path, 2, 10000, false);
  EXPECT_EQ(out, path);
  // At the width used for mode 2 above the same components remain, so the quotes cost none of
  // them.
  paths::ShortenForDisplay(&out, path, 3, two + 1, false);
  EXPECT_EQ(out, "'C:\\...\\third folder\\name.bdd'");
  // End shortening stays narrower than the width and keeps characters whole.
  const std::string japanese = Ansi("日本語の長い説明文がここに続きます");
  const int width = paths::MeasureDisplayText(Ansi("日本語の長"));
  paths::ShortenForDisplay(&out, japanese, 1, width, false);
  // Keeps the unsigned size() - 3 below from wrapping round.
  ASSERT_GE(out.size(), 3u);
  EXPECT_EQ(out.substr(out.size() - 3), "...");
  EXPECT_LT(paths::MeasureDisplayText(out), width);
  EXPECT_EQ(japanese.compare(0, out.size() - 3, out, 0, out.size() - 3), 0);
  // Every character of this text takes two bytes, so an odd count would mean one was cut in half.
  EXPECT_EQ((out.size() - 3) % 2, 0u);
  // Every "&" doubled with the flag; other modes leave the text.
  paths::ShortenForDisplay(&out, "A&B & C", 9, 1, true);
  EXPECT_EQ(out, "A&&B && C");
  paths::ShortenForDisplay(&out, "", 1, 10, true);
  EXPECT_EQ(out, "");
}

// The system path of a file is where the system keeps it: drive C's
// folder for "C:", the root for "Z:"; a drive the system does not have
// gives none.
TEST(PathUtilities, SystemPathsAreWhereTheSystemKeepsTheFile) {
  testsupport::ProcessStateGuard guard;
  guard.Reset([] { BwVdaProbe().Reset(); });
  // Taken before the first lookup, so the comparison at the end covers the successful lookups and
  // the failed one alike.
  const int open = BwVdaOpenHandleCount();
  EXPECT_EQ(paths::GetSystemPath(Ansi("C:\\資料\\会議.bdd")),
            Ansi((win::DriveCFolder() + "/資料/会議.bdd").c_str()));
  EXPECT_EQ(paths::GetSystemPath("Z:\\tmp\\x.txt"), "/tmp/x.txt");
  EXPECT_EQ(paths::GetSystemPath("Q:\\x.txt"), "");
  // The same path was found just above, so an empty answer now can only come from the planned
  // failure.
  BwVdaProbe().PlanFailure("VdaOpenByName", static_cast<int32_t>(0x800F0007));
  EXPECT_EQ(paths::GetSystemPath("Z:\\tmp\\x.txt"), "") << "the file cannot be opened";
  EXPECT_EQ(BwVdaOpenHandleCount(), open) << "every handle and object freed";
}

// Day steps follow the calendar across months and years, while month steps only carry into the
// year: 2024-11 plus 1 year and 3 months is month 14 of 2025, so 2026-02. Month steps don't fit
// the day to the new month, so the result can be a day that month lacks, as 2024-02-31 shows.
TEST(PathUtilities, DateArithmetic) {
  struct Case {
    paths::Date from;
    int years, months, days;
    paths::Date to;
  };
  const Case cases[] = {
      {{2000, 2, 28}, 0, 0, 1, {2000, 2, 29}},  {{1900, 2, 28}, 0, 0, 1, {1900, 3, 1}},
      {{2024, 12, 31}, 0, 0, 1, {2025, 1, 1}},  {{2024, 3, 1}, 0, 0, -1, {2024, 2, 29}},
      {{2024, 1, 31}, 0, 1, 0, {2024, 2, 31}},  // the day is kept
      {{2024, 11, 15}, 1, 3, 0, {2026, 2, 15}}, {{2024, 2, 15}, 0, -3, 0, {2023, 11, 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.year << "-" << c.from.month << "-" << c.from.day);
    const paths::Date d = paths::AddToDate(c.from, c.years, c.months, c.days);
    EXPECT_EQ(d.year, c.to.year);
    EXPECT_EQ(d.month, c.to.month);
    EXPECT_EQ(d.day, c.to.day);
  }
  // 2000 divides by 400 and is a leap year; 2100 divides by 100 only and is not.
  EXPECT_EQ(paths::DaysInMonth(2000, 2), 29);
  EXPECT_EQ(paths::DaysInMonth(2100, 2), 28);
  EXPECT_EQ(paths::DaysInMonth(2023, 9), 30);
}

}  // namespace
