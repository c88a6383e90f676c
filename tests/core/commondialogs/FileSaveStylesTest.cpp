// The save dialog's style rules on their own: which extension a typed name
// ends up with for the offered styles or the default extensions, how the
// filter grows by the styles, and how a multiple-choice name field splits
// into names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FileOpenDialog.h"
#include "FileSaveStyles.h"
#include "PathUtilities.h"

namespace filesavestyles_test {

using core::savestyles::FitNameToStyles;
using core::savestyles::SaveStyleRecord;

// Two styles without a forced extension and one that forces its own.
const std::vector<SaveStyleRecord> kStyles = {
    {"Web", std::nullopt, "htm", "Web"},
    {"Plain", std::nullopt, "txt", "Plain"},
    {"Drawing", "bdd", "bdd", "Drawing"},
};

struct Case {
  const char* name;
  int selected;
  bool styleChange;
  bool keptDot;
  const char* expected;
  int expectedSelected;
};

TEST(FileSaveStyles, NamesFollowTheOfferedStyles) {
  const std::vector<std::string> none;
  const Case cases[] = {
      // A style change swaps another style's extension for the new one's,
      // "html" counting as the web style's.
      {"a.htm", 1, true, false, "a.txt", 1},
      {"a.HTML", 1, true, false, "a.txt", 1},
      {"a.txt", 0, true, false, "a.htm", 0},
      {"a.bdd", 0, true, false, "a.htm", 0},
      // An extension of no style stays, unless the new style forces one.
      {"a.doc", 1, true, false, "a.doc", 1},
      {"a.doc", 2, true, false, "a.doc.bdd", 2},
      // A name without extension takes the new style's.
      {"a", 1, true, false, "a.txt", 1},
      {"a.", 0, true, true, "a.htm", 0},
      // The selected style's own extension stays.
      {"a.TXT", 1, false, false, "a.TXT", 1},
      {"a.html", 0, false, false, "a.html", 0},
      // Another style's extension selects that style; the name stays.
      {"a.txt", 0, false, false, "a.txt", 1},
      {"a.bdd", 1, false, false, "a.bdd", 2},
      // No extension: the selected style's; one of no style: the forced
      // extension, or nothing without one.
      {"a", 0, false, false, "a.htm", 0},
      {"a.doc", 0, false, false, "a.doc", 0},
      {"a.doc", 2, false, false, "a.doc.bdd", 2},
      // A kept final dot means no extension.
      {"a.", 0, false, true, "a.", 0},
  };
  for (const Case& c : cases) {
    const auto fit = FitNameToStyles(c.name, kStyles, c.selected, none, c.styleChange, c.keptDot);
    EXPECT_EQ(fit.name, c.expected) << c.name << " style " << c.selected;
    EXPECT_EQ(fit.selected, c.expectedSelected) << c.name << " style " << c.selected;
    EXPECT_EQ(fit.styleSelected, c.expectedSelected != c.selected) << c.name;
  }
}

TEST(FileSaveStyles, WithoutStylesTheDefaultExtensionsDecide) {
  const std::vector<std::string> defaults = {"htm", "html"};
  const std::vector<SaveStyleRecord> none;
  const std::pair<const char*, const char*> cases[] = {
      {"a.html", "a.html"}, {"a.HTM", "a.HTM"}, {"a", "a.htm"},
      {"a.txt", "a.txt.htm"}, {"資料", "資料.htm"},
  };
  for (const auto& [typed, expected] : cases) {
    EXPECT_EQ(FitNameToStyles(typed, none, -1, defaults, false, false).name, expected) << typed;
  }
  EXPECT_EQ(FitNameToStyles("a.", none, -1, defaults, false, true).name, "a.");
  // Nothing to follow: the name stays.
  EXPECT_EQ(FitNameToStyles("a", none, -1, {}, false, false).name, "a");
}

TEST(FileSaveStyles, StylesExtendTheFilterPattern) {
  using core::savestyles::ExtendFilterPattern;
  const std::vector<SaveStyleRecord> withGap = {
      {"Web", std::nullopt, "htm", "Web"}, {"Odd", std::nullopt, std::nullopt, "Odd"},
      {"Plain", std::nullopt, "txt", "Plain"}};
  EXPECT_EQ(ExtendFilterPattern("", withGap), "*.htm;*.txt");
  EXPECT_EQ(ExtendFilterPattern("*.gif", withGap), "*.gif;*.htm;*.txt");
  EXPECT_EQ(ExtendFilterPattern("*.gif", {}), "*.gif");
  EXPECT_EQ(ExtendFilterPattern("", {}), "");
}

TEST(FileSaveStyles, TheKindSetGivesTheStyleRecords) {
  const auto styles = core::savestyles::BuildStyleRecords("DravikV11.0Save");
  ASSERT_EQ(styles.size(), 4u);
  EXPECT_EQ(styles[0].extension, "bdd");
  EXPECT_EQ(styles[0].forcedExtension, "bdd");
  EXPECT_EQ(styles[3].key, "DravikV9.0CompressTemplate");
  EXPECT_TRUE(core::savestyles::BuildStyleRecords("").empty());
}

TEST(FileOpenNames, AMultipleChoiceFieldSplitsIntoQuotedNames) {
  using core::opennames::SplitTypedNames;
  EXPECT_EQ(SplitTypedNames("\"a\" \"b\""), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(SplitTypedNames("  plan.bdd "), (std::vector<std::string>{"plan.bdd"}));
  EXPECT_EQ(SplitTypedNames("\"会議.bdd\"\"memo.txt"),
            (std::vector<std::string>{"会議.bdd", "memo.txt"}));
  EXPECT_TRUE(SplitTypedNames("\"\" \" \"").empty());
  EXPECT_TRUE(SplitTypedNames("   ").empty());
  EXPECT_TRUE(SplitTypedNames("").empty());
}

}  // namespace filesavestyles_test

namespace filesavestyles_test {

// Texts ending in a lone lead byte are read to their end and no further
// (the sanitizer sees every byte read).
TEST(FileSaveStyles, ALoneLeadByteAtTheEndIsReadNoFurther) {
  const std::string lone = std::string("abc") + '\x82';
  EXPECT_TRUE(core::paths::SameTextIgnoringCase(lone, std::string("ABC") + '\x82'));
  EXPECT_FALSE(core::paths::SameTextIgnoringCase(lone, "abcd"));
  EXPECT_EQ(core::paths::CutToBytes(lone, 3), "abc");
  EXPECT_EQ(core::paths::CutToBytes(lone, 4), lone);
  // A two-byte character is never split: "表" is 0x95 0x5C.
  const std::string table = std::string("a") + "\x95\x5C" + "b";
  EXPECT_EQ(core::paths::CutToBytes(table, 2), "a");
  EXPECT_EQ(core::paths::CutToBytes(table, 3), "a\x95\x5C");
  const std::vector<std::string> defaults = {"htm"};
  const auto fit = FitNameToStyles(lone, {}, -1, defaults, false, false);
  EXPECT_EQ(fit.name.substr(0, lone.size()), lone);
  EXPECT_EQ(core::savestyles::FindStyleOfExtension(kStyles, std::string(1, '\x82')), -1);
}

}  // namespace filesavestyles_test
