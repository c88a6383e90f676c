// The parts library file of the parts control stand-in: what is written
// reads back the same, and anything less than a whole file is refused.
#include <gtest/gtest.h>

#include "outside/PartsFile.h"

namespace {

using outside::PartMacroEntry;
using outside::PartRecord;
using outside::PartsFile;

PartsFile SampleFile() {
  PartsFile file;
  file.formatIndex = 3;
  file.title = "\x83\x5e\x83\x43\x83\x67\x83\x8b";  // "タイトル" in code page 932
  PartRecord first;
  first.name = "Arrow";
  first.macros = {{outside::kFigureMacroKind, "M1", "Sub Main\r\nEnd Sub"},
                  {outside::kEditMacroKind, "E1", "Beep"}};
  first.pasteFlags = outside::kPastePresent | outside::kPasteOldFormat;
  first.pasteText = "Run \"M1\"";
  first.figures = {{1, 2, 3, 4, 5}, {6}};
  PartRecord second;
  second.name = "Box";
  file.parts = {first, second};
  return file;
}

TEST(PartsFile, WhatIsWrittenReadsBackTheSame) {
  const std::vector<uint8_t> bytes = outside::WritePartsFile(SampleFile()).value();
  const PartsFile read = outside::ReadPartsFile(bytes).value();
  EXPECT_EQ(read.formatIndex, 3);
  EXPECT_EQ(read.title, SampleFile().title);
  ASSERT_EQ(read.parts.size(), 2u);
  EXPECT_EQ(read.parts[0].name, "Arrow");
  ASSERT_EQ(read.parts[0].macros.size(), 2u);
  EXPECT_EQ(read.parts[0].macros[1].kind, outside::kEditMacroKind);
  EXPECT_EQ(read.parts[0].macros[1].name, "E1");
  EXPECT_EQ(read.parts[0].macros[0].text, "Sub Main\r\nEnd Sub");
  EXPECT_EQ(read.parts[0].pasteFlags, outside::kPastePresent | outside::kPasteOldFormat);
  EXPECT_EQ(read.parts[0].pasteText, "Run \"M1\"");
  EXPECT_EQ(read.parts[0].figures, SampleFile().parts[0].figures);
  EXPECT_EQ(read.parts[1].name, "Box");
  EXPECT_TRUE(read.parts[1].macros.empty());
  EXPECT_TRUE(read.parts[1].figures.empty());
}

TEST(PartsFile, TheHeaderHasItsFixedLayout) {
  PartsFile file;
  file.version = outside::kPartsFileFirstVersion;
  file.formatIndex = 2;
  file.title = "T";
  const std::vector<uint8_t> bytes = outside::WritePartsFile(file).value();
  const std::vector<uint8_t> expected = {'B', 'W', 'P', 'T', 1, 0, 2, 0, 1, 0, 'T', 0, 0};
  EXPECT_EQ(bytes, expected);
}

// Version 2 puts each part's figures after its paste macro; a version 1
// file keeps the first layout, so it reads and writes back unchanged, and
// cannot carry figures.
TEST(PartsFile, FiguresFollowThePasteMacroFromVersionTwo) {
  PartsFile file;
  file.title = "T";
  PartRecord part;
  part.figures = {{0xAA, 0xBB}};
  file.parts = {part};
  const std::vector<uint8_t> expected = {
      'B', 'W', 'P', 'T', 2, 0, 0,    0,   1, 0, 'T', 1, 0,  // head, one part
      0,   0,   0,   0,                                      // no name, no entries
      0,   0,   0,   0,   0, 0,                              // no paste macro
      1,   0,   2,   0,   0, 0, 0xAA, 0xBB};                 // one figure of 2 bytes
  EXPECT_EQ(outside::WritePartsFile(file).value(), expected);

  const std::vector<uint8_t> first = {'B', 'W', 'P', 'T', 1, 0, 0, 0, 1, 0, 'T', 1,
                                      0,   0,   0,   0,   0, 0, 0, 0, 0, 0, 0};
  const PartsFile old = outside::ReadPartsFile(first).value();
  EXPECT_EQ(old.version, outside::kPartsFileFirstVersion);
  ASSERT_EQ(old.parts.size(), 1u);
  EXPECT_EQ(outside::WritePartsFile(old).value(), first);
  file.version = outside::kPartsFileFirstVersion;
  EXPECT_FALSE(outside::WritePartsFile(file).has_value());
}

TEST(PartsFile, FigureLengthsAreChecked) {
  // In the file above the figure count lies at 23, the one figure's
  // length at 25.
  PartsFile file;
  file.title = "T";
  PartRecord part;
  part.figures = {{0xAA, 0xBB}};
  file.parts = {part};
  const std::vector<uint8_t> good = outside::WritePartsFile(file).value();
  ASSERT_TRUE(outside::ReadPartsFile(good).has_value());
  struct Case {
    const char* what;
    size_t at;
    uint8_t value;
  };
  const Case cases[] = {
      {"an empty figure", 25, 0},
      {"a figure past the end", 25, 3},
      {"a figure over the largest record", 27, 0x70},  // 0x700002 bytes
      {"more figures than there are", 23, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = good;
    bytes[c.at] = c.value;
    EXPECT_FALSE(outside::ReadPartsFile(bytes).has_value());
  }
  // The largest record is written and read; one byte more is neither.
  part.figures = {std::vector<uint8_t>(outside::kFigureRecordLimit, 7)};
  file.parts = {part};
  const std::vector<uint8_t> largest = outside::WritePartsFile(file).value();
  EXPECT_TRUE(outside::ReadPartsFile(largest).has_value());
  part.figures.front().push_back(7);
  file.parts = {part};
  EXPECT_FALSE(outside::WritePartsFile(file).has_value());
  std::vector<uint8_t> longer = largest;
  longer[25] += 1;
  longer.push_back(7);
  EXPECT_FALSE(outside::ReadPartsFile(longer).has_value());
  part.figures = {{}};
  file.parts = {part};
  EXPECT_FALSE(outside::WritePartsFile(file).has_value()) << "an empty figure";
}

TEST(PartsFile, EveryTruncatedFileIsRefused) {
  const std::vector<uint8_t> bytes = outside::WritePartsFile(SampleFile()).value();
  for (size_t size = 0; size < bytes.size(); ++size) {
    SCOPED_TRACE(size);
    EXPECT_FALSE(outside::ReadPartsFile(std::span(bytes.data(), size)).has_value());
  }
}

TEST(PartsFile, DamagedFilesAreRefused) {
  const std::vector<uint8_t> good = outside::WritePartsFile(SampleFile()).value();
  struct Case {
    const char* what;
    size_t at;
    uint8_t value;
  };
  // Offsets in the sample: the magic at 0, the version at 4, the first
  // part's first entry kind at 8 + 2 + 8 + 2 + 2 + 5 + 2 = 29.
  const Case cases[] = {
      {"magic", 0, 'X'},
      {"version", 4, 3},
      {"entry kind", 29, 3},
      {"title length over its limit", 8, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = good;
    bytes[c.at] = c.value;
    EXPECT_FALSE(outside::ReadPartsFile(bytes).has_value());
  }
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  EXPECT_FALSE(outside::ReadPartsFile(longer).has_value()) << "bytes after the last part";
}

TEST(PartsFile, NamesOverTheirLimitAreNotWritten) {
  PartsFile file = SampleFile();
  file.parts[0].name.assign(outside::kPartNameLimit, 'n');
  EXPECT_TRUE(outside::WritePartsFile(file).has_value());
  file.parts[0].name += 'n';
  EXPECT_FALSE(outside::WritePartsFile(file).has_value());
  file = SampleFile();
  file.title.assign(outside::kPartsTitleLimit + 1, 't');
  EXPECT_FALSE(outside::WritePartsFile(file).has_value());
}

}  // namespace
