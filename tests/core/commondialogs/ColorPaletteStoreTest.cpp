// The colour palette store read and written through the registry: the
// upgrade of an empty or old store with the default palettes, the choice
// of the palette in use, registering and deleting palettes with their
// renumbering, the colour operations, and stores holding bad values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ColorPaletteStore.h"
#include "PaletteRegistry.h"
#include "ProcessStateGuard.h"

namespace {

using namespace palettetest;

// Names the tests compare with the stored text. An upgraded empty store names the first in Current
// and the second in Current2; the last two are the palettes an old store is given when it lacks
// them.
constexpr char16_t kDefaultName[] = u"ﾃﾞﾌｫﾙﾄﾊﾟﾚｯﾄ";
constexpr char16_t kStandardName[] = u"ｽﾀﾝﾀﾞｰﾄﾞ";
constexpr char16_t kHighColorName[] = u"ﾊｲｶﾗｰ";
constexpr char16_t kPrinterName[] = u"ALPS MD-5000";

// Each test starts from a store with no registry tree and no current palette, fills it through the
// registry helpers, calls the store's functions and reads the registry back. The current palette
// lives in memory beside the stored ones, so most tests check both.
class ColorPaletteStore : public testing::Test {
 protected:
  void SetUp() override {
    // Both steps are needed: deleting the tree alone would leave a current palette in memory that
    // no longer has a key.
    guard_.Reset([] {
      RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax");
      core::ReleaseCurrentColorPalette();
    });
  }
  void TearDown() override { guard_.Release(); }

  // Returns the number of colours in the palette now current, not the number of palettes. The
  // pointer handed out must be the one shared current palette, not a copy.
  static int Select() {
    core::CBxColorPalette* palette = nullptr;
    const int count = core::SelectCurrentColorPalette(&palette);
    EXPECT_EQ(palette, &core::CurrentColorPalette());
    return count;
  }
  // Five palettes of version 2, each of one colour more than the last.
  static void StoreFive(const std::u16string& current2) {
    // Palette n holds n colours of value n, so the count returned by Select tells which palette
    // was chosen, and a colour value tells which one was moved.
    StoreVersion2({{u"One", {0x010101}},
                   {u"Two", {0x020202, 0x020202}},
                   {u"Three", {0x030303, 0x030303, 0x030303}},
                   {u"Four", std::vector<uint32_t>(4, 0x040404)},
                   {u"Five", std::vector<uint32_t>(5, 0x050505)}},
                  current2);
  }
  static std::vector<std::u16string> Names() {
    std::vector<std::u16string> names;
    // Keys are numbered from 1 to Count; with Count zero or negative the result is empty.
    for (int n = 1; n <= Number(kStore, u"Count"); ++n)
      names.push_back(Text(PaletteKey(n), u"Name"));
    return names;
  }

  testsupport::ProcessStateGuard guard_;
};

std::vector<uint32_t> Slice(const std::vector<uint32_t>& all, size_t from, size_t count) {
  // A palette that is too short gives an empty slice, so the comparison fails instead of reading
  // past the end.
  if (from + count > all.size()) return {};
  return std::vector<uint32_t>(all.begin() + static_cast<std::ptrdiff_t>(from),
                               all.begin() + static_cast<std::ptrdiff_t>(from + count));
}

// The same sixteen colours in three orders, written as red, green, blue. Order A opens palette 1,
// B opens palettes 2 to 4, and C opens 5 and 6 and forms the second half of 7.
const std::vector<uint32_t> kOrderA = {0xFFFFFF, 0x000000, 0xC0C0C0, 0x808080, 0xFF0000, 0x800000,
                                       0xFFFF00, 0x808000, 0x00FF00, 0x008000, 0x00FFFF, 0x008080,
                                       0x0000FF, 0x000080, 0xFF00FF, 0x800080};
const std::vector<uint32_t> kOrderB = {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000,
                                       0xFF00FF, 0xFFFF00, 0xC0C0C0, 0x000080, 0x008000, 0x008080,
                                       0x800000, 0x800080, 0x808000, 0x808080};
const std::vector<uint32_t> kOrderC = {0xFFFFFF, 0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF,
                                       0x0000FF, 0xFF00FF, 0xC0C0C0, 0x808080, 0x800000, 0x808000,
                                       0x008000, 0x008080, 0x000080, 0x800080};

TEST_F(ColorPaletteStore, AnEmptyStoreGetsSevenPalettesAndTheStandardOneIsCurrent) {
  // 144 is the colour count of the standard palette, the fifth of the seven, so the first palette
  // is not the one made current.
  EXPECT_EQ(Select(), 144);
  EXPECT_EQ(Number(kStore, u"Count"), 7);
  EXPECT_EQ(Number(kStore, u"Version"), 2);
  EXPECT_EQ(Text(kStore, u"Current"), kDefaultName);
  EXPECT_EQ(Text(kStore, u"Current2"), kStandardName);
  EXPECT_EQ(core::CurrentColorPalette().GetName(), kStandardName);
  struct Want {
    const char16_t* name;
    LONG count;
  };
  const Want want[] = {{kDefaultName, 256}, {u"ｸﾞﾚｰｽｹｰﾙ", 80},    {u"ﾊﾟｽﾃﾙ", 80},
                       {u"ｸﾚﾖﾝ", 80},       {kStandardName, 144}, {kHighColorName, 256},
                       {kPrinterName, 32}};
  for (int n = 1; n <= 7; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(Text(PaletteKey(n), u"Name"), want[n - 1].name);
    EXPECT_EQ(Number(PaletteKey(n), u"Count"), want[n - 1].count);
    const Value rgb = Read(PaletteKey(n), u"RGB");
    EXPECT_EQ(rgb.type, static_cast<DWORD>(REG_BINARY));
    // Three bytes for each colour: the standard palette of 144 colours takes 432 bytes.
    EXPECT_EQ(rgb.bytes.size(), static_cast<size_t>(want[n - 1].count) * 3);
  }
  // The current palette holds the colours as COLORREFs: blue in the high byte.
  const std::vector<uint32_t>& colours = core::CurrentColorPalette().Colors();
  // Stops the test here if the size is wrong, because the lines below index into the vector.
  ASSERT_EQ(colours.size(), 144u);
  EXPECT_EQ(colours[2], 0x0000FFu);  // red 0xFF0000
  EXPECT_EQ(colours[6], 0xFF0000u);  // blue 0x0000FF
  // The first colour after the sixteen of order C. Being grey, it reads the same in either byte
  // order.
  EXPECT_EQ(colours[16], 0xDDDDDDu);
}

TEST_F(ColorPaletteStore, TheDefaultPalettesOpenAsTheirTablesSay) {
  Select();
  const std::vector<uint32_t> p1 = StoredColours(1);
  EXPECT_EQ(Slice(p1, 0, 16), kOrderA);
  std::vector<uint32_t> greys;
  // Sixteen greys, from 0xF0 down to 0x0F in steps of 15. The multiplication repeats the level in
  // all three bytes, so 0xF0 gives 0xF0F0F0. After 0x0F the unsigned level becomes 0 and the loop
  // ends without wrapping.
  for (uint32_t g = 0xF0; g >= 0x0F; g -= 0x0F) greys.push_back(g * 0x010101);
  EXPECT_EQ(Slice(p1, 16, 16), greys);
  EXPECT_EQ(Slice(p1, 32, 16),
            (std::vector<uint32_t>{0xFFCCCC, 0xFF9999, 0xFF99CC, 0xFF66CC, 0xFF6699, 0xFF4C7F,
                                   0xFF3366, 0xCC3333, 0xFF3333, 0xFF0033, 0xCC0000, 0x990000,
                                   0x660000, 0x330000, 0xCC6699, 0xCC3366}));

  const std::vector<uint32_t> p2 = StoredColours(2);
  EXPECT_EQ(Slice(p2, 0, 16), kOrderB);
  // Greys of level 1, 4k up to 0x50, 4k + 1 from 0x55 to 0xA5, 4k + 2 from 0xAA.
  const std::pair<size_t, uint32_t> levels[] = {{0, 0x01},  {1, 0x04},  {20, 0x50}, {21, 0x55},
                                                {41, 0xA5}, {42, 0xAA}, {63, 0xFE}};
  // For k = 21 the level is 4 * 21 + 1 = 85 = 0x55, and for k = 42 it is 4 * 42 + 2 = 170 = 0xAA.
  // Adding 16 skips the colours of order B, so k = 63 is the last of the 80.
  for (const auto& [k, level] : levels) EXPECT_EQ(p2.at(16 + k), level * 0x010101) << k;

  const std::vector<uint32_t> p3 = StoredColours(3);
  EXPECT_EQ(Slice(p3, 0, 16), kOrderB);
  EXPECT_EQ(Slice(p3, 16, 16),
            (std::vector<uint32_t>{0xFF7F7F, 0xFFAD7F, 0xFFDD7F, 0xEFFF7F, 0xBFFF7F, 0x8EFF7F,
                                   0x7FFF9E, 0x7FFFCC, 0x7FFFFF, 0x7FCEFF, 0x7F9EFF, 0x8C7FFF,
                                   0xBF7FFF, 0xED7FFF, 0xFF7FDD, 0xFF7FAF}));
  // Indexes 64 and 79 are the two ends of the last sixteen colours of an 80 colour palette.
  EXPECT_EQ(p3.at(64), 0xD8A5A5u);
  EXPECT_EQ(p3.at(79), 0xD8A5B7u);

  const std::vector<uint32_t> p4 = StoredColours(4);
  EXPECT_EQ(Slice(p4, 0, 16), kOrderB);
  EXPECT_EQ(Slice(p4, 16, 16),
            (std::vector<uint32_t>{0xCC0000, 0xCC4900, 0xCC9900, 0xB2CC00, 0x66CC00, 0x19CC00,
                                   0x00CC33, 0x00CC7C, 0x00CCCC, 0x007FCC, 0x0033CC, 0x1600CC,
                                   0x6600CC, 0xAF00CC, 0xCC0099, 0xCC004C}));
  EXPECT_EQ(p4.at(64), 0x8E3D3Du);
  EXPECT_EQ(p4.at(79), 0x8E3D5Bu);

  const std::vector<uint32_t> p5 = StoredColours(5);
  EXPECT_EQ(Slice(p5, 0, 16), kOrderC);
  EXPECT_EQ(Slice(p5, 16, 8), (std::vector<uint32_t>{0xDDDDDD, 0xCCCCCC, 0xBBBBBB, 0xAAAAAA,
                                                     0x888888, 0x777777, 0x444444, 0x222222}));
  EXPECT_EQ(Slice(p5, 24, 8), (std::vector<uint32_t>{0xFFCCCC, 0xFF9999, 0xFF6666, 0xFF0000,
                                                     0xCC0000, 0x990000, 0x660000, 0x330000}));
  // After the first sixteen, this palette is checked in groups of eight; 136 starts the last group
  // of its 144 colours.
  EXPECT_EQ(Slice(p5, 136, 8), (std::vector<uint32_t>{0xFFCCFF, 0xFF99FF, 0xFF66CC, 0xFF00CC,
                                                      0xCC0099, 0x990066, 0x660033, 0x330033}));

  const std::vector<uint32_t> p6 = StoredColours(6);
  EXPECT_EQ(Slice(p6, 0, 16), kOrderC);
  EXPECT_EQ(Slice(p6, 16, 16),
            (std::vector<uint32_t>{0xF2F2F2, 0xE6E6E6, 0xDDDDDD, 0xCCCCCC, 0xBBBBBB, 0xAAAAAA,
                                   0x9B9B9B, 0x888888, 0x777777, 0x696969, 0x5D5D5D, 0x505050,
                                   0x444444, 0x323232, 0x222222, 0x0F0F0F}));
  EXPECT_EQ(p6.at(32), 0xFFEBEBu);
  EXPECT_EQ(p6.at(47), 0xFFEBF2u);
  // Skips order C and the sixteen greys, 32 colours, then five groups of sixteen, so this group
  // starts at 112.
  EXPECT_EQ(Slice(p6, 32 + 5 * 16, 16),
            (std::vector<uint32_t>{0xFF0000, 0xFF9900, 0xFFCC00, 0xFFFF00, 0x99FF00, 0x00FF00,
                                   0x00FF66, 0x00FFCC, 0x00FFFF, 0x0066FF, 0x0000FF, 0x5500FF,
                                   0xCC00FF, 0xFF00FF, 0xFF00CC, 0xFF0055}));
  EXPECT_EQ(p6.at(240), 0x330000u);
  EXPECT_EQ(p6.at(255), 0x330011u);

  std::vector<uint32_t> printer = {0xE1A000, 0xBDC1C5, 0xA32473, 0x00B0C9, 0xE6E6E6};
  // Five colours of its own and 11 whites make sixteen; order C brings the total to the 32
  // expected for this palette.
  printer.insert(printer.end(), 11, 0xFFFFFF);
  printer.insert(printer.end(), kOrderC.begin(), kOrderC.end());
  EXPECT_EQ(StoredColours(7), printer);
}

// A store without "Version" keeps its palettes; only the newer palettes it
// lacks are appended.
TEST_F(ColorPaletteStore, AnOldStoreKeepsItsPalettesAndGainsTheMissingNewerOnes) {
  struct Case {
    std::vector<std::u16string> stored;
    std::vector<std::u16string> after;
  };
  // Newer palettes are looked for by name and appended in a fixed order: a store that already
  // holds the printer palette first gains only the other one, at the end, and a store holding both
  // gains nothing.
  const Case cases[] = {
      {{u"Mine"}, {u"Mine", kHighColorName, kPrinterName}},
      {{kPrinterName, u"Mine"}, {kPrinterName, u"Mine", kHighColorName}},
      {{kHighColorName, kPrinterName}, {kHighColorName, kPrinterName}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after.size());
    // Without this the Version written by the case before would make the next store look upgraded
    // already.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax");
    int n = 0;
    for (const std::u16string& name : c.stored) StorePalette(++n, name, {0x123456});
    SetNumber(kStore, u"Count", n);
    Select();
    EXPECT_EQ(Names(), c.after);
    EXPECT_EQ(Number(kStore, u"Version"), 2);
    // Even a palette bearing a default name keeps its single stored colour: the name alone counts
    // as present, and its colours are not replaced.
    for (int kept = 1; kept <= n; ++kept)
      EXPECT_EQ(StoredColours(kept), std::vector<uint32_t>{0x123456});
    // Starts after the stored palettes, so for the case that gains nothing the body does not run.
    for (int added = n + 1; added <= static_cast<int>(c.after.size()); ++added) {
      EXPECT_EQ(Number(PaletteKey(added), u"Count"),
                c.after[static_cast<size_t>(added - 1)] == kPrinterName ? 32 : 256);
    }
  }
}

TEST_F(ColorPaletteStore, AnEmptyStoreOfVersion2StaysEmptyAndNamesNoPalette) {
  // The version, not the count, decides about the upgrade: a store emptied on purpose at version 2
  // does not get the default palettes again.
  SetNumber(kStore, u"Version", 2);
  SetNumber(kStore, u"Count", 0);
  EXPECT_EQ(Select(), 0);
  EXPECT_EQ(Number(kStore, u"Count"), 0);
  EXPECT_FALSE(Exists(PaletteKey(1)));
  EXPECT_EQ(Text(kStore, u"Current"), u"");
  EXPECT_EQ(Text(kStore, u"Current2"), u"");
  EXPECT_EQ(core::CurrentColorPalette(), core::CBxColorPalette());
}

TEST_F(ColorPaletteStore, ThePaletteInUseFallsBackToCurrentThenToTheFirst) {
  struct Case {
    const char16_t* current2;  // null: none stored
    const char16_t* current;
    int colours;
    const char16_t* current2After;
    const char16_t* currentAfter;
  };
  // The name in Current2 is tried first, then Current, then palette 1, and the names stored
  // afterwards follow the choice. In the first case Current names an existing palette and stays.
  // In the last one, three does not match Three because case counts, so palette 1 is taken.
  const Case cases[] = {
      {u"Three", u"Two", 3, u"Three", u"Two"}, {u"Gone", u"Two", 2, u"Two", u"Two"},
      {nullptr, u"Four", 4, u"Four", u"Four"}, {u"Gone", u"Gone too", 1, u"One", u"One"},
      {u"three", nullptr, 1, u"One", u"One"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colours);
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax");
    StoreFive(u"");
    HKEY key = Create(kStore);
    // StoreFive wrote an empty Current2. It is removed so that a null in the table means a missing
    // value, not an empty one.
    RegDeleteValueW(key, u"Current2");
    RegCloseKey(key);
    if (c.current2) SetText(kStore, u"Current2", c.current2);
    if (c.current) SetText(kStore, u"Current", c.current);
    EXPECT_EQ(Select(), c.colours);
    EXPECT_EQ(Text(kStore, u"Current2"), c.current2After);
    EXPECT_EQ(Text(kStore, u"Current"), c.currentAfter);
  }
}

TEST_F(ColorPaletteStore, DeletingTheSecondOfFiveMovesTheLaterOnesDown) {
  StoreFive(u"Two");
  SetText(kStore, u"Current", u"One");
  Select();
  core::DeleteColorPalette(u"Two");
  EXPECT_EQ(Number(kStore, u"Count"), 4);
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"One", u"Three", u"Four", u"Five"}));
  // Palettes 3 to 5 move to numbers 2 to 4, so the key that was last must disappear; number 4 now
  // holds the five colours of Five.
  EXPECT_FALSE(Exists(PaletteKey(5)));
  EXPECT_EQ(StoredColours(4), std::vector<uint32_t>(5, 0x050505));
  // The palette now numbered 2 is current; "Current" named another and stays.
  EXPECT_EQ(core::CurrentColorPalette().GetName(), u"Three");
  EXPECT_EQ(Text(kStore, u"Current2"), u"Three");
  EXPECT_EQ(Text(kStore, u"Current"), u"One");
  // Its colours go where it now lives.
  core::AddCurrentPaletteColor(0x0000FF);
  EXPECT_EQ(StoredColours(2), (std::vector<uint32_t>{0x030303, 0x030303, 0x030303, 0xFF0000}));
}

TEST_F(ColorPaletteStore, DeletingTheLastMakesTheNewLastCurrentAndRenewsCurrent) {
  StoreFive(u"Five");
  SetText(kStore, u"Current", u"Five");
  Select();
  // Number 5 no longer exists after this, so the current number falls back to 4. Current named the
  // deleted palette too and must be renewed with it.
  core::DeleteColorPalette(u"Five");
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"One", u"Two", u"Three", u"Four"}));
  EXPECT_FALSE(Exists(PaletteKey(5)));
  EXPECT_EQ(core::CurrentColorPalette().GetName(), u"Four");
  EXPECT_EQ(core::CurrentColorPalette().ColorCount(), 4u);
  EXPECT_EQ(Text(kStore, u"Current2"), u"Four");
  EXPECT_EQ(Text(kStore, u"Current"), u"Four");
}

TEST_F(ColorPaletteStore, DeletingANameNoPaletteBearsOrWithoutACurrentPaletteChangesNothing) {
  StoreFive(u"Two");
  const Snapshot before = TakeSnapshot();
  core::DeleteColorPalette(u"Two");  // no palette is current yet
  EXPECT_EQ(TakeSnapshot(), before);
  Select();
  core::DeleteColorPalette(u"two");
  // Names are compared with case, so two matches nothing. The snapshot dates from before Select,
  // so this also shows that selecting a palette Current2 names properly writes nothing.
  EXPECT_EQ(TakeSnapshot(), before);
  EXPECT_EQ(core::CurrentColorPalette().GetName(), u"Two");
}

TEST_F(ColorPaletteStore, AnAddedColourIsStoredAtOnceAndCountedByTheNextSelect) {
  StoreFive(u"Three");
  const int before = Select();
  const size_t bytes = Read(PaletteKey(3), u"RGB").bytes.size();
  // A COLORREF of red 0x33, green 0x22 and blue 0x11.
  core::AddCurrentPaletteColor(0x112233);
  EXPECT_EQ(Select(), before + 1);
  const Value rgb = Read(PaletteKey(3), u"RGB");
  ASSERT_EQ(rgb.bytes.size(), bytes + 3);
  // The low byte of the COLORREF comes first in the registry: 0x112233 is stored as 0x33, 0x22,
  // 0x11, the last three of now 12 bytes.
  EXPECT_EQ(std::vector<uint8_t>(rgb.bytes.end() - 3, rgb.bytes.end()),
            (std::vector<uint8_t>{0x33, 0x22, 0x11}));
  EXPECT_EQ(Number(PaletteKey(3), u"Count"), before + 1);
}

TEST_F(ColorPaletteStore, ColoursAreChangedAndRemovedOnlyByNumbersOfThePalette) {
  StoreFive(u"Three");
  core::SetCurrentPaletteColor(1, 0xFFFFFF);  // nothing is current yet
  core::AddCurrentPaletteColor(0xFFFFFF);
  EXPECT_EQ(StoredColours(3), std::vector<uint32_t>(3, 0x030303));
  Select();
  const Snapshot before = TakeSnapshot();
  // Colour numbers run from 1 to 3 here, so 0, 4 and -1 lie just outside the range or below it,
  // and each must leave the store as it was.
  for (int outside : {0, 4, -1}) {
    core::SetCurrentPaletteColor(outside, 0xFFFFFF);
    core::RemoveCurrentPaletteColor(outside);
  }
  EXPECT_EQ(TakeSnapshot(), before);
  core::SetCurrentPaletteColor(3, 0x0000FF);
  EXPECT_EQ(StoredColours(3), (std::vector<uint32_t>{0x030303, 0x030303, 0xFF0000}));
  // Removing number 1 moves the later colours down: the red put at number 3 is now number 2, and
  // Count follows.
  core::RemoveCurrentPaletteColor(1);
  EXPECT_EQ(StoredColours(3), (std::vector<uint32_t>{0x030303, 0xFF0000}));
  EXPECT_EQ(Number(PaletteKey(3), u"Count"), 2);
  core::ReleaseCurrentColorPalette();
  // Without a current palette there is nothing to remove from, so the stored colours stay even
  // though number 1 exists in the registry.
  core::RemoveCurrentPaletteColor(1);
  EXPECT_EQ(StoredColours(3), (std::vector<uint32_t>{0x030303, 0xFF0000}));
}

TEST_F(ColorPaletteStore, RegisteringCopiesTheCurrentPaletteUnderANewLastNumber) {
  StoreFive(u"Two");
  Select();
  // The copy becomes current as number 6, while Two keeps its number, name and colours. Changes
  // made after this therefore go to the copy.
  core::RegisterColorPalette(u"Copy");
  EXPECT_EQ(Number(kStore, u"Count"), 6);
  EXPECT_EQ(Text(PaletteKey(6), u"Name"), u"Copy");
  EXPECT_EQ(StoredColours(6), std::vector<uint32_t>(2, 0x020202));
  EXPECT_EQ(Text(PaletteKey(2), u"Name"), u"Two");
  EXPECT_EQ(Text(kStore, u"Current2"), u"Copy");
  // The copy is now the one the colours go to.
  core::AddCurrentPaletteColor(0);
  EXPECT_EQ(StoredColours(6).size(), 3u);
  EXPECT_EQ(StoredColours(2).size(), 2u);
}

// Palettes whose colours do not hold together load as nothing, and a store
// only read is left exactly as it was.
TEST_F(ColorPaletteStore, BadPalettesLoadAsNothingAndNothingIsWrittenBack) {
  struct Case {
    const char* what;
    LONG count;
    std::vector<uint8_t> rgb;
  };
  // Count and RGB must agree at three bytes a colour. Two colours need 6 bytes and get 5;
  // 0x7FFFFFFF times three does not fit in 32 bits, so a check that multiplies in that width could
  // be misled.
  const Case cases[] = {
      {"RGB one byte short", 2, {1, 2, 3, 4, 5}},
      {"RGB empty", 1, {}},
      {"negative count", -1, {1, 2, 3}},
      {"huge count", 0x7FFFFFFF, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax");
    // Bad is the palette in use, so Select has to open it. Its count and bytes are overwritten
    // below to make them disagree.
    StoreVersion2({{u"Good", {0x010203}}, {u"Bad", {}}}, u"Bad");
    SetNumber(PaletteKey(2), u"Count", c.count);
    SetBytes(PaletteKey(2), u"RGB", c.rgb);
    const Snapshot before = TakeSnapshot();
    // Makes sure the snapshot sees all three keys; an empty one would make the comparison at the
    // end pass for nothing.
    ASSERT_EQ(before.size(), 3u);  // the store and its two palettes
    // The name is found, so there is no fallback to Good: the current palette is simply empty.
    EXPECT_EQ(Select(), 0);
    EXPECT_EQ(core::CurrentColorPalette(), core::CBxColorPalette());
    EXPECT_EQ(TakeSnapshot(), before);
  }
}

TEST_F(ColorPaletteStore, AStoreCountBelowZeroCountsNoPalettes) {
  StoreVersion2({{u"One", {0x010203}}}, u"One");
  SetNumber(kStore, u"Count", -3);
  EXPECT_EQ(core::GetColorPaletteCount(), 0);
  // "Current2" names no palette the store counts: the first one is taken.
  EXPECT_EQ(Select(), 1);
  EXPECT_EQ(Number(kStore, u"Count"), -3);
}

// Names are read as 64 bytes of the code page at most: a longer one is no
// name, so it names no palette.
TEST_F(ColorPaletteStore, NamesOf65BytesAndMoreNameNoPalette) {
  // This character takes two bytes in the code page, so 32 of them just fit into 64 bytes and 33
  // do not. The letter a takes one byte, which puts the limit at exactly one byte too many.
  const std::u16string fits(32, u'赤');   // 64 bytes
  const std::u16string over(33, u'赤');   // 66 bytes
  const std::u16string over65(65, u'a');  // 65 bytes
  struct Case {
    std::u16string name;
    int colours;
    std::u16string current2After;
  };
  const Case cases[] = {{fits, 2, fits}, {over, 1, u"One"}, {over65, 1, u"One"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.size());
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax");
    // Palette 2 has two colours and palette 1 has one, so the count shows whether the long name
    // was accepted or Select fell back to One through Current.
    StoreVersion2({{u"One", {1}}, {c.name, {2, 2}}}, c.name);
    SetText(kStore, u"Current", u"One");
    EXPECT_EQ(Select(), c.colours);
    EXPECT_EQ(Text(kStore, u"Current2"), c.current2After);
    EXPECT_EQ(core::ColorPaletteName(2), c.colours == 2 ? c.name : u"");
  }
}

TEST_F(ColorPaletteStore, ReleasingForgetsTheCurrentPalette) {
  StoreFive(u"Two");
  Select();
  core::ReleaseCurrentColorPalette();
  EXPECT_EQ(core::CurrentColorPalette(), core::CBxColorPalette());
  const Snapshot before = TakeSnapshot();
  // Registering copies the current palette, so after a release there is nothing to copy and no new
  // key or count may appear.
  core::RegisterColorPalette(u"Copy");
  EXPECT_EQ(TakeSnapshot(), before);
}

}  // namespace
