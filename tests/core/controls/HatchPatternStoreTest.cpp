// The hatching pattern table: the four sizes, their byte counts and the
// set, copy-out and clear of each bitmap; texts, blocks, stock styles,
// painting and the pattern file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "FailingAllocations.h"
#include "HatchPatternStore.h"
#include "bwgci/GciDraw.h"
#include "bwgci/GciFill.h"
#include "win/Paths.h"

namespace {

using core::HatchPatternSize;

// The byte count follows from one bit per pixel: 8 x 8 / 8 = 8, 16 x 16 / 8 = 32, 24 x 24 / 8 = 72
// and 32 x 32 / 8 = 128.
struct SizeCase {
  HatchPatternSize size;
  size_t bytes;  // side x side bits, row by row
};
constexpr SizeCase kSizes[] = {
    {HatchPatternSize::A, 8},
    {HatchPatternSize::B, 32},
    {HatchPatternSize::C, 72},
    {HatchPatternSize::D, 128},
};

// Each size runs through its whole life on a fresh entry: unset, refused input, set, copied out,
// cleared.
TEST(HatchPatternEntry, EachSizeTakesItsBytesAndGivesThemBack) {
  for (const SizeCase& c : kSizes) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(core::HatchPatternBytes(c.size), c.bytes);
    core::HatchPatternEntry entry;
    EXPECT_FALSE(entry.IsSet(c.size));
    // Three bytes more than the size needs, numbered from 1. The largest case has 131 bytes, so no
    // value repeats and a shifted or misplaced byte shows up.
    std::vector<uint8_t> bytes(c.bytes + 3);
    std::iota(bytes.begin(), bytes.end(), uint8_t{1});
    // One byte short must be refused outright. The entry stays unset instead of holding a partly
    // filled bitmap.
    EXPECT_FALSE(entry.SetFromBytes(c.size, std::span(bytes).first(c.bytes - 1)));
    EXPECT_FALSE(entry.IsSet(c.size));
    // A longer input is accepted, and the comparison with the copied bytes below shows that just
    // its first c.bytes count.
    ASSERT_TRUE(entry.SetFromBytes(c.size, bytes));
    EXPECT_TRUE(entry.IsSet(c.size));

    std::vector<uint8_t> out(c.bytes, 0);
    // The target must hold the whole bitmap. One byte less is refused, and the full-sized call
    // then succeeds on the same entry.
    EXPECT_FALSE(entry.CopyOut(c.size, std::span(out).first(c.bytes - 1)));
    ASSERT_TRUE(entry.CopyOut(c.size, out));
    EXPECT_EQ(out, std::vector<uint8_t>(bytes.begin(), bytes.begin() + c.bytes));

    entry.Clear(c.size);
    EXPECT_FALSE(entry.IsSet(c.size));
    // The buffer is large enough here, so the refusal comes from the bitmap being cleared and not
    // from the length.
    EXPECT_FALSE(entry.CopyOut(c.size, out));
  }
}

// Setting one size must not mark another as set, since each size of an entry carries its own
// presence.
TEST(HatchPatternEntry, PatternsOfOneEntryAreIndependent) {
  core::HatchPatternEntry entry;
  const std::vector<uint8_t> b(32, 0xAA);
  ASSERT_TRUE(entry.SetFromBytes(HatchPatternSize::B, b));
  EXPECT_FALSE(entry.IsSet(HatchPatternSize::A));
  EXPECT_TRUE(entry.IsSet(HatchPatternSize::B));
  EXPECT_FALSE(entry.IsSet(HatchPatternSize::C));
  EXPECT_FALSE(entry.IsSet(HatchPatternSize::D));
}

TEST(HatchPatternStore, NewEntriesGoAtTheEndAndClearEmptiesTheStore) {
  core::HatchPatternStore store;
  store.NewEntry();
  // The entry is filled through the returned reference. Finding the bytes at index 1 and none at
  // index 0 proves both the position at the end and that the reference names the stored entry, not
  // a copy.
  core::HatchPatternEntry& second = store.NewEntry();
  ASSERT_TRUE(second.SetFromBytes(HatchPatternSize::A, std::vector<uint8_t>(8, 1)));
  ASSERT_EQ(store.Count(), 2u);
  EXPECT_FALSE(store.Entry(0).IsSet(HatchPatternSize::A));
  EXPECT_TRUE(store.Entry(1).IsSet(HatchPatternSize::A));
  store.Clear();
  EXPECT_EQ(store.Count(), 0u);
}

}  // namespace

// ---- the hatching pattern table: texts, blocks, stock styles, files ----

namespace {

using core::HatchPatternRowsText;
using core::HatchPatternSize;

using core::CxbwHatchingPattern;
using core::CxbwHatchingPatternTable;
using core::CxbwPatternBitmap;

// Eight rows of two hexadecimal digits with seven commas, 23 characters in all. FF sets all eight
// pixels of a row and 00 sets none, so even rows are set and odd rows clear.
constexpr char16_t kStripes8[] = u"FF,00,FF,00,FF,00,FF,00";

// The rows of a bitmap as set or clear pixels, "#" for set.
std::vector<std::string> Pixels(const CxbwPatternBitmap& bitmap) {
  // The outer loop runs over y, so the result is indexed by row first: Pixels(b)[y][x] is pixel
  // (x, y).
  std::vector<std::string> rows;
  for (int y = 0; y < bitmap.Size(); ++y) {
    std::string row;
    for (int x = 0; x < bitmap.Size(); ++x) row += bitmap.GetPixel(x, y) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

// The same eight-row text goes into the smallest and the largest slot. The slot's size wins over
// the text's size, so the bitmap is enlarged on the way in.
TEST(HatchingPattern, TheStripeTextGivesStripesAndFourPixelStripesInTheLargestSlot) {
  CxbwHatchingPattern pattern;
  ASSERT_TRUE(pattern.SetText(8, kStripes8));
  ASSERT_TRUE(pattern.SetText(32, kStripes8));
  const CxbwPatternBitmap& small = pattern.Bitmap(HatchPatternSize::A);
  const CxbwPatternBitmap& large = pattern.Bitmap(HatchPatternSize::D);
  // The slot keeps 32 pixels a side although the text describes 8, so each text pixel becomes a 4
  // x 4 square.
  ASSERT_EQ(large.Size(), 32);
  for (int y = 0; y < 8; ++y) {
    EXPECT_EQ(Pixels(small)[y], std::string(8, y % 2 == 0 ? '#' : '.')) << y;
  }
  for (int y = 0; y < 32; ++y) {
    // Rows 0 to 3 come from text row 0 and are set, rows 4 to 7 from text row 1 and are clear. Row
    // 9, for example, gives 9 / 4 = 2, which is even, so it is set.
    EXPECT_EQ(Pixels(large)[y], std::string(32, (y / 4) % 2 == 0 ? '#' : '.')) << y;
  }
  // Pixel (x, y) is bit x + N y, most significant first.
  EXPECT_EQ(pattern.Bitmap(HatchPatternSize::B).GetPixel(0, 0), false);
  // Reading the 8 x 8 slot back gives the very text it was set from, with capital digits and
  // commas.
  EXPECT_EQ(HatchPatternRowsText(pattern, HatchPatternSize::A), kStripes8);
}

// A text of N rows has N / 4 digits in each row and N - 1 commas: 23 characters for 8, 79 for 16,
// 167 for 24 and 287 for 32. Both the length and the place of every comma must fit.
TEST(HatchingPattern, OnlyTheFourLengthsOfHexadecimalRowsAreTexts) {
  struct Case {
    std::u16string text;
    int size;
  };
  const std::u16string row16 = u"0F0F";
  std::u16string text16;
  // The comma goes before each row but the first, so the text neither starts nor ends with one: 16
  // x 4 digits and 15 commas make 79 characters.
  for (int i = 0; i < 16; ++i) text16 += (i ? u"," : u"") + row16;
  std::u16string text24;
  for (int i = 0; i < 24; ++i) text24 += (i ? u"," : u"") + std::u16string(u"ABCDEF");
  std::u16string text32;
  for (int i = 0; i < 32; ++i) text32 += (i ? u"," : u"") + std::u16string(u"01234567");
  const Case cases[] = {
      {kStripes8, 8},
      {u"ff,00,aB,00,FF,00,FF,00", 8},  // either case
      {text16, 16},
      {text24, 24},
      {text32, 32},
      {u"FF,00,FF,00,FF,00,FF,0", 0},    // 22 characters
      {u"FF,00,FF,00,FF,00,FF,000", 0},  // 24
      {u"FF,00,FF,00,FF,00,FF;00", 0},   // another separator
      {u"FF,00,FF,00,FF,00,FG,00", 0},   // no digit
      {u"FF,00,FF,00,FF,00,F,F00", 0},   // separator out of place
      {u"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    // The parser answers 0 for an empty text as well as for a malformed one; SetText below is what
    // tells the two apart.
    EXPECT_EQ(CxbwPatternBitmap::ParseTextSize(c.text), c.size);
    CxbwHatchingPattern pattern;
    // The slot is filled first so that a refusal can be seen to change nothing.
    ASSERT_TRUE(pattern.SetText(16, text16.c_str()));
    // Valid texts of all four sizes are taken by the 16 x 16 slot. An empty text is also accepted
    // although its parsed size is 0, because it means an empty bitmap; malformed ones are refused.
    EXPECT_EQ(pattern.SetText(16, c.text.c_str()), c.size != 0 || c.text.empty());
    if (c.size == 0 && !c.text.empty()) {
      // A refused text leaves the bitmap as it was.
      EXPECT_EQ(HatchPatternRowsText(pattern, HatchPatternSize::B), text16);
    }
  }
  CxbwHatchingPattern pattern;
  // The text is valid, but 12 names none of the four slots, so the call must fail on the size
  // alone.
  EXPECT_FALSE(pattern.SetText(12, kStripes8));
}

TEST(HatchingPattern, GetTextAnswersTheLengthAndRefusesAShortBuffer) {
  CxbwHatchingPattern pattern;
  char16_t buffer[40] = {};
  // An empty bitmap answers 0, not -1.
  EXPECT_EQ(pattern.GetText(8, buffer, 40), 0);
  EXPECT_EQ(pattern.GetText(8, nullptr, 0), 0);
  ASSERT_TRUE(pattern.SetText(8, kStripes8));
  // A null buffer of length 0 asks for the needed length. The answer counts the NUL: 23 characters
  // and 1 make 24.
  EXPECT_EQ(pattern.GetText(8, nullptr, 0), 24);
  // 23 places would hold the characters but not the NUL, so nothing less than 24 is enough.
  EXPECT_EQ(pattern.GetText(8, buffer, 23), -1);
  EXPECT_EQ(pattern.GetText(8, buffer, 24), 24);
  EXPECT_EQ(std::u16string(buffer), kStripes8);
  // The lengths of the four sizes with their NUL.
  const int lengths[][2] = {{8, 24}, {16, 80}, {24, 168}, {32, 288}};
  for (const auto& l : lengths) {
    CxbwHatchingPattern inverted;
    // The side is turned into the slot's number: 8 / 8 - 1 = 0 up to 32 / 8 - 1 = 3. The cast
    // relies on the four sizes being numbered in that order. Inverting an empty bitmap fills it,
    // which gives each size a text without writing one out.
    inverted.Bitmap(static_cast<HatchPatternSize>(l[0] / 8 - 1)).Invert();
    EXPECT_EQ(inverted.GetText(l[0], nullptr, 0), l[1]);
  }
  // An empty text empties the bitmap.
  ASSERT_TRUE(pattern.SetText(8, u""));
  EXPECT_FALSE(pattern.IsSet(HatchPatternSize::A));
}

// The block is 241 bytes: one flag byte, then 8, 32, 72 and 128 bytes of bitmaps, starting at 1,
// 9, 41 and 113. Each size has a flag bit, from 0x01 for the smallest to 0x08 for the largest.
TEST(HatchingPattern, TheBlockHoldsTheFlagsAndTheFourBitmapsAtTheirOffsets) {
  CxbwHatchingPattern pattern;
  std::vector<uint8_t> b(32), d(128);
  std::iota(b.begin(), b.end(), uint8_t{1});
  // Starting at 100 gives 100 to 227, which does not wrap and shares no value with the 1 to 32 of
  // the other bitmap, so swapped areas would be noticed.
  std::iota(d.begin(), d.end(), uint8_t{100});
  ASSERT_TRUE(pattern.SetFromBytes(HatchPatternSize::B, b));
  ASSERT_TRUE(pattern.SetFromBytes(HatchPatternSize::D, d));
  uint8_t block[241];
  // The filler shows that GetBlock writes the areas of absent bitmaps too: they must come out as
  // zeros, not as 0xEE.
  std::fill(std::begin(block), std::end(block), 0xEE);
  pattern.GetBlock(block);
  EXPECT_EQ(block[0], 0x0A);  // 16 x 16 and 32 x 32 present
  EXPECT_EQ(std::vector<uint8_t>(block + 9, block + 41), b);
  EXPECT_EQ(std::vector<uint8_t>(block + 113, block + 241), d);
  EXPECT_EQ(std::vector<uint8_t>(block + 1, block + 9), std::vector<uint8_t>(8, 0));

  // A clear flag empties its size, whatever its bytes hold.
  block[0] = 0x08;
  CxbwHatchingPattern from(block);
  EXPECT_FALSE(from.IsSet(HatchPatternSize::B));
  EXPECT_TRUE(from.IsSet(HatchPatternSize::D));
  block[0] = 0x0A;
  // With the flag restored the same bytes give the whole pattern back, so reading and writing a
  // block mirror each other.
  EXPECT_EQ(CxbwHatchingPattern(block), pattern);
  block[0] = 0x01;
  // 0x81 is 1000 0001 in binary, so the first and last pixels of row 0 are set. Pixel (7, 0) is
  // the lowest bit.
  block[1] = 0x81;
  EXPECT_EQ(CxbwHatchingPattern(block).Bitmap(HatchPatternSize::A).GetPixel(7, 0), true);
}

TEST(HatchingPattern, TheTwentyFourPixelBitmapHasFlagTwoAndTheBytesFrom41To112) {
  CxbwHatchingPattern pattern;
  std::vector<uint8_t> c(72);
  std::iota(c.begin(), c.end(), uint8_t{7});
  ASSERT_TRUE(pattern.SetFromBytes(HatchPatternSize::C, c));
  uint8_t block[241];
  std::fill(std::begin(block), std::end(block), 0xEE);
  pattern.GetBlock(block);
  EXPECT_EQ(block[0], 0x04);
  EXPECT_EQ(std::vector<uint8_t>(block + 41, block + 113), c);
  // Bytes 1 to 40 cover both smaller bitmaps, 8 and 32 bytes, which are absent here and so must be
  // zero.
  EXPECT_EQ(std::vector<uint8_t>(block + 1, block + 41), std::vector<uint8_t>(40, 0));
  EXPECT_EQ(std::vector<uint8_t>(block + 113, block + 241), std::vector<uint8_t>(128, 0));

  // Read back from a block: the flag decides, the bytes give the pixels.
  EXPECT_EQ(CxbwHatchingPattern(block), pattern);
  block[0] = 0x00;
  EXPECT_FALSE(CxbwHatchingPattern(block).IsSet(HatchPatternSize::C));
  block[0] = 0x04;
  std::fill(block + 41, block + 113, 0x00);
  // A row of 24 pixels takes 3 bytes, so row 5 starts at 41 + 15 = 56. 0x20 is 0010 0000 in
  // binary, which sets x = 2 and leaves x = 3 clear.
  block[41 + 3 * 5] = 0x20;  // row 5, byte 0, third pixel
  const CxbwHatchingPattern one(block);
  EXPECT_TRUE(one.Bitmap(HatchPatternSize::C).GetPixel(2, 5));
  EXPECT_FALSE(one.Bitmap(HatchPatternSize::C).GetPixel(3, 5));
  EXPECT_FALSE(one.IsSet(HatchPatternSize::A));
}

TEST(HatchingPattern, StockStylesAreTheLibrarysHatchesAndOnlyOneToNinety) {
  for (int style : {1, 2, 5, 37, 90}) {
    SCOPED_TRACE(style);
    // The bitmap starts at 32 so that the size of 8 afterwards shows the style bringing its own
    // size with it.
    CxbwPatternBitmap bitmap(32);
    ASSERT_TRUE(bitmap.FromHatchStyle(style));
    ASSERT_EQ(bitmap.Size(), 8);
    uint8_t rows[8];
    ASSERT_TRUE(GciStockHatchRows(style, rows));
    uint8_t bits[8] = {};
    ASSERT_EQ(bitmap.GetBits(bits, 8), 8);
    EXPECT_EQ(std::vector<uint8_t>(bits, bits + 8), std::vector<uint8_t>(rows, rows + 8));
  }
  // Values just below and just above the range, and a negative one, are refused, and the bitmap
  // keeps its size of 16.
  for (int style : {0, 91, -5}) {
    CxbwPatternBitmap bitmap(16);
    EXPECT_FALSE(bitmap.FromHatchStyle(style));
    EXPECT_TRUE(bitmap.IsEmpty());
    EXPECT_EQ(bitmap.Size(), 16);
  }
}

TEST(HatchingPattern, AStockStyleTheGraphicsLibraryCannotDrawLeavesTheBitmapAsItWas) {
  // The probe is shared between tests, so it is reset both before and after. A planned failure
  // left behind could otherwise reach another test.
  BwGciProbe().Reset();
  // An empty bitmap stays empty, a filled one keeps its size and bits.
  CxbwPatternBitmap empty(16);
  CxbwPatternBitmap filled(24);
  filled.SetPixel(5, 7, true);
  const CxbwPatternBitmap filledBefore = filled;
  for (CxbwPatternBitmap* bitmap : {&empty, &filled}) {
    const CxbwPatternBitmap before = *bitmap;
    // The failure is planned again for each bitmap, directly before the call that has to meet it.
    BwGciProbe().PlanFailure("GciCreateBitmap", GCI_ERROR_NO_MEMORY);
    EXPECT_FALSE(bitmap->FromHatchStyle(5));
    EXPECT_EQ(*bitmap, before);
  }
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(empty.Size(), 16);
  EXPECT_EQ(filled, filledBefore);
  BwGciProbe().Reset();
}

TEST(HatchingPattern, ShrinkingKeepsEverySetPixelAndInvertingAnEmptyBitmapFillsIt) {
  CxbwPatternBitmap bitmap(16);
  // Halving the size maps pixel (3, 5) to (3 / 2, 5 / 2) = (1, 2). It is the lower right of its 2
  // x 2 square, so a scaler that sampled the upper left pixel would lose it.
  bitmap.SetPixel(3, 5, true);  // one lone pixel
  bitmap.Rescale(8);
  ASSERT_EQ(bitmap.Size(), 8);
  EXPECT_TRUE(bitmap.GetPixel(1, 2));
  int set = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) set += bitmap.GetPixel(x, y);
  // Exactly one pixel is set afterwards, so shrinking does not spread the pixel into its
  // neighbours either.
  EXPECT_EQ(set, 1);
  // Another size is ignored; an empty bitmap only takes the size.
  bitmap.Rescale(12);
  EXPECT_EQ(bitmap.Size(), 8);
  CxbwPatternBitmap empty(8);
  empty.Rescale(24);
  EXPECT_EQ(empty.Size(), 24);
  EXPECT_TRUE(empty.IsEmpty());
  empty.Invert();
  EXPECT_EQ(Pixels(empty), std::vector<std::string>(24, std::string(24, '#')));
}

// Equality compares all four sizes, counting an absent bitmap as equal to another absent one. A
// lookup by texts therefore needs an empty text for each size the pattern lacks.
TEST(HatchingPattern, PatternsWithTheSameEmptySizesAreEqualAndFoundByText) {
  CxbwHatchingPatternTable table;
  table.Add(kStripes8, u"", u"", u"");
  table.Add(u"", u"", u"", u"");
  CxbwHatchingPattern same;
  ASSERT_TRUE(same.SetText(8, kStripes8));
  EXPECT_EQ(table.IndexOf(same), 0);
  EXPECT_EQ(table.IndexOf(u"", u"", u"", u""), 1);
  // The inverted stripes differ in every pixel and are not found, so the lookup compares the bits
  // and not just which sizes are present.
  EXPECT_EQ(table.IndexOf(u"00,FF,00,FF,00,FF,00,FF", u"", u"", u""), -1);
  EXPECT_EQ(table.GetAt(2), nullptr);
  EXPECT_EQ(table.GetAt(-1), nullptr);
  // Removing the first entry moves the empty pattern to index 0 and leaves the striped one nowhere
  // to be found.
  table.RemoveAt(0);
  ASSERT_EQ(table.GetCount(), 1);
  EXPECT_EQ(table.IndexOf(same), -1);
  CxbwHatchingPatternTable copy;
  copy.Add(kStripes8, u"", u"", u"");
  // Copy replaces what the target held, so one entry remains and not two. Append then adds the
  // source's entry to it.
  copy.Copy(table);
  EXPECT_EQ(copy.GetCount(), 1);
  copy.Append(table);
  EXPECT_EQ(copy.GetCount(), 2);
}

TEST(HatchingPattern, PaintTilesTheBitmapFromTheRectanglesCorner) {
  GciBitmapDescription image{20, 20, 32, 0x00FF00, nullptr, 0};
  HGCI context = GciCreateBitmap(nullptr, &image);
  ASSERT_NE(context, nullptr);
  CxbwPatternBitmap bitmap(8);
  ASSERT_TRUE(bitmap.FromText(kStripes8, 8));
  // The right and bottom edges belong to the painted area, so columns 2 to 17 and rows 3 to 18
  // make 16 x 16 pixels, two tiles each way.
  bitmap.Paint(context, RECT{2, 3, 17, 18}, 0x0000FF, 0xFF0000);
  for (LONG y = 0; y < 20; ++y) {
    for (LONG x = 0; x < 20; ++x) {
      const bool inside = x >= 2 && x <= 17 && y >= 3 && y <= 18;
      // Row 3 is pattern row 0 and so has the foreground colour. If the tiles started at the
      // context's own corner, row 3 would be an odd row and show the background.
      const COLORREF expected = !inside ? 0x00FF00 : (y - 3) % 2 == 0 ? 0x0000FF : 0xFF0000;
      ASSERT_EQ(GciGetPixel(context, x, y), expected) << x << "," << y;
    }
  }
  // An empty bitmap paints as all background.
  CxbwPatternBitmap(8).Paint(context, RECT{0, 0, 1, 1}, 0x0000FF, 0xFF0000);
  EXPECT_EQ(GciGetPixel(context, 0, 0), 0xFF0000u);
  GciFreeBitmap(context);
}

// Gives each test a directory of its own and builds pattern files byte by byte, so that damaged
// ones can be written as easily as good ones.
class PatternFile : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // files.
    dir_ = std::filesystem::temp_directory_path() /
           ("hatching-table-" + std::to_string(::getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    // The table takes a Windows path, while Write opens the same file by its Linux path. Both must
    // name user.uhp.
    name_ = win::WindowsPathFromLinux((dir_ / "user.uhp").string());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void Write(const std::vector<uint8_t>& bytes) {
    std::ofstream out(dir_ / "user.uhp", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  // Writes the lowest byte first: 0x00010001 becomes 01 00 01 00.
  static void Put(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }
  // A file of one pattern with its 8 x 8 bitmap at offset 32 and its
  // 32 x 32 one at 40.
  static std::vector<uint8_t> Valid() {
    // Header fields at 0, 4, 8 and 12 are the mark, version, total size and count. Four offsets
    // follow from 16, where 0 means no bitmap. That makes 32 bytes, and 8 + 128 bytes of bitmaps
    // bring the total to 168.
    std::vector<uint8_t> bytes = {'B', 'W', 'U', 'P'};
    Put(bytes, 0x00010001);
    Put(bytes, 168);
    Put(bytes, 1);
    for (uint32_t offset : {32u, 0u, 0u, 40u}) Put(bytes, offset);
    for (int i = 0; i < 8 + 128; ++i) bytes.push_back(static_cast<uint8_t>(i));
    return bytes;
  }
  std::filesystem::path dir_;
  std::u16string name_;
};

TEST_F(PatternFile, ASavedTableLoadsBackEqualAndACountOfZeroEmptiesIt) {
  CxbwHatchingPatternTable table;
  table.Add(kStripes8, u"", u"", u"");
  core::CxbwHatchingPattern& second = table.NewEntry();
  second.Bitmap(HatchPatternSize::C).Invert();
  ASSERT_TRUE(table.SaveFile(name_.c_str()));
  CxbwHatchingPatternTable loaded;
  ASSERT_TRUE(loaded.LoadFile(name_.c_str()));
  ASSERT_EQ(loaded.GetCount(), 2);
  EXPECT_EQ(*loaded.GetAt(0), *table.GetAt(0));
  EXPECT_EQ(*loaded.GetAt(1), *table.GetAt(1));

  // A header alone, 16 bytes with a count of 0, is a complete file. It overwrites the saved one
  // and is loaded into a table that still holds two patterns.
  std::vector<uint8_t> empty = {'B', 'W', 'U', 'P'};
  Put(empty, 0x00010001);
  Put(empty, 16);
  Put(empty, 0);
  Write(empty);
  EXPECT_TRUE(loaded.LoadFile(name_.c_str()));
  EXPECT_EQ(loaded.GetCount(), 0);
  EXPECT_FALSE(loaded.LoadFile(nullptr));
  EXPECT_FALSE(loaded.SaveFile(u""));
}

// A count, an offset or a total size that passes the file's data, or an
// unknown version, loads nothing and leaves the table as it was.
TEST_F(PatternFile, CountsOffsetsAndSizesPastTheDataAreRefused) {
  // One four-byte field of the valid file is replaced at byte `at`, so each case differs from a
  // loadable file in a single value.
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
  };
  // The bitmap cases miss by one byte: 161 + 8 and 41 + 128 are both 169, past the total of 168.
  // The wrapping ones would pass a check in 32 bits: 0x10000000 index rows of 16 bytes come to 0,
  // and 0xFFFFFFF0 + 128 comes to 112.
  const Case cases[] = {
      {"version 0x00010002", 4, 0x00010002},
      {"total size past the file", 8, 169},
      {"total size of nearly 4 GiB", 8, 0xFFFFFFF0},
      {"total size within the header", 8, 12},
      {"count past the index", 12, 2},
      {"count that wraps", 12, 0x10000000},
      {"8 x 8 bitmap past the total size", 16, 161},
      {"offset past the total size", 16, 0x7FFFFFFF},
      {"32 x 32 bitmap one byte past", 28, 41},
      {"offset that wraps with its bitmap", 28, 0xFFFFFFF0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = Valid();
    for (int i = 0; i < 4; ++i) bytes[c.at + i] = static_cast<uint8_t>(c.value >> (8 * i));
    Write(bytes);
    CxbwHatchingPatternTable table;
    table.Add(kStripes8, u"", u"", u"");
    EXPECT_FALSE(table.LoadFile(name_.c_str()));
    ASSERT_EQ(table.GetCount(), 1);
    EXPECT_EQ(HatchPatternRowsText(*table.GetAt(0), HatchPatternSize::A), kStripes8);
  }
  // The unchanged file loads, which shows that the refusals above come from the altered fields.
  // Its 8 x 8 bytes count up from 0, hence the rows 00 to 07.
  Write(Valid());
  CxbwHatchingPatternTable table;
  ASSERT_TRUE(table.LoadFile(name_.c_str()));
  ASSERT_EQ(table.GetCount(), 1);
  EXPECT_EQ(HatchPatternRowsText(*table.GetAt(0), HatchPatternSize::A), u"00,01,02,03,04,05,06,07");
  EXPECT_TRUE(table.GetAt(0)->IsSet(HatchPatternSize::D));
  EXPECT_FALSE(table.GetAt(0)->IsSet(HatchPatternSize::B));
}

// Memory running out while the file is read answers false and leaves the
// table as it was.
TEST_F(PatternFile, RunningOutOfMemoryWhileReadingAnswersFalse) {
  std::vector<uint8_t> bytes = {'B', 'W', 'U', 'P'};
  Put(bytes, 0x00010001);
  Put(bytes, 65536);
  Put(bytes, 0);
  // The padding makes the file as long as its header says, so the size check cannot be what
  // refuses it.
  bytes.resize(65536);
  Write(bytes);
  CxbwHatchingPatternTable table;
  table.Add(kStripes8, u"", u"", u"");
  {
    // The failing allocations last just for this block, so the checks after it can allocate again.
    FailingAllocations failing(16384);
    EXPECT_FALSE(table.LoadFile(name_.c_str()));
  }
  ASSERT_EQ(table.GetCount(), 1);
  EXPECT_EQ(HatchPatternRowsText(*table.GetAt(0), HatchPatternSize::A), kStripes8);
  // With memory enough the same file loads: a count of 0 empties the table.
  EXPECT_TRUE(table.LoadFile(name_.c_str()));
  EXPECT_EQ(table.GetCount(), 0);
}

}  // namespace
