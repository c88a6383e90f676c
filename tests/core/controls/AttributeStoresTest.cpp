// The colour palette store and the gradation table as they are kept in the
// settings shared with the maker's other programs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ColorPalette.h"
#include "ColorPaletteStore.h"
#include "GradationTable.h"
#include "ProcessStateGuard.h"
#include "SharedAttributeSettings.h"
#include "bwmisc32/MiscKeys.h"
#include "win/Registry.h"

namespace {

// Checks the palette and gradation stores by going through the real registry layout: one side of a
// test uses the core classes, the other reads or writes the raw values with the fixture's helpers.
// Palettes and gradations are numbered sub-keys under a parent key that holds their count, so many
// tests build such a tree, load it and compare the whole object. The tests share one registry
// tree, one probe that plans failures and one current palette object, which is why the fixture
// resets all three. The last group follows the default gradations a load adds to a store,
// depending on its count and version.
constexpr char16_t kCommon[] = u"SOFTWARE\\Brindlewax\\COMMON\\";

// The helpers take a sub-key relative to kCommon and go straight to the registry, so a mistake in
// the tested save code cannot be hidden by the same mistake in its load code.
class AttributeStores : public testing::Test {
 protected:
  void SetUp() override {
    // The whole maker key goes, not only COMMON. The current palette needs its own reset because
    // it lives in the process and not in the registry.
    guard_.Reset([] {
      RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax");
      BwMiscKeyProbe().Reset();
      core::ResetCurrentColorPalette();
    });
  }
  void TearDown() override { guard_.Release(); }

  // Creates the key when it is absent, and the caller must close it. Number and Bytes come through
  // here too, so merely reading from a sub-key makes it exist; check with Exists first where
  // absence matters.
  static HKEY Key(const std::u16string& sub) {
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, (kCommon + sub).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                    nullptr, &key, nullptr);
    return key;
  }
  // The LONG's four bytes are stored unchanged as a REG_DWORD, so -1 can be planted as a count or
  // a type.
  static void SetNumber(const std::u16string& sub, const char16_t* name, LONG value) {
    HKEY key = Key(sub);
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
  }
  static void SetText(const std::u16string& sub, const char16_t* name, const std::u16string& text) {
    HKEY key = Key(sub);
    // The size is in bytes and counts the terminating null: "Red" takes (3 + 1) * 2 = 8, and an
    // empty text still stores 2.
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
    RegCloseKey(key);
  }
  static void SetBytes(const std::u16string& sub, const char16_t* name,
                       const std::vector<uint8_t>& bytes) {
    HKEY key = Key(sub);
    RegSetValueExW(key, name, 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
    RegCloseKey(key);
  }
  static std::vector<uint8_t> Bytes(const std::u16string& sub, const char16_t* name) {
    HKEY key = Key(sub);
    DWORD type = 0;
    DWORD size = 0;
    // Asked without a buffer, the registry gives only the size; the second call then fills a
    // vector of exactly that size.
    RegQueryValueExW(key, name, nullptr, &type, nullptr, &size);
    std::vector<uint8_t> bytes(size);
    RegQueryValueExW(key, name, nullptr, &type, bytes.data(), &size);
    RegCloseKey(key);
    // A missing value leaves type at 0 and fails here, so an empty result from a passing call
    // means a stored value of no bytes, not an absent one.
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    return bytes;
  }
  static LONG Number(const std::u16string& sub, const char16_t* name) {
    HKEY key = Key(sub);
    // Stays as the answer when the value is missing, so an absent value cannot pass for a stored
    // 0.
    LONG value = -12345;
    DWORD size = sizeof value;
    RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return value;
  }
  static bool Exists(const std::u16string& sub) {
    HKEY key = nullptr;
    // Opens and never creates, unlike Key, so that asking does not change the answer.
    const bool found = RegOpenKeyExW(HKEY_LOCAL_MACHINE, (kCommon + sub).c_str(), 0, KEY_READ,
                                     &key) == ERROR_SUCCESS;
    if (key) RegCloseKey(key);
    return found;
  }

  testsupport::ProcessStateGuard guard_;
};

// ---- colour palettes ----

TEST_F(AttributeStores, APaletteColourIsStoredRedGreenBlueAndReadBack) {
  core::CBxColorPalette palette;
  palette.SetName(u"青系");
  palette.Add(0x112233);
  EXPECT_EQ(palette.Add(0xFF0000), 1);
  ASSERT_TRUE(palette.Save(u"ColorPalette\\Palette1"));
  // The lowest byte of a colour is red and comes first: 0x112233 is stored as 33 22 11, and
  // 0xFF0000 as 00 00 FF.
  EXPECT_EQ(Bytes(u"ColorPalette\\Palette1", u"RGB"),
            (std::vector<uint8_t>{0x33, 0x22, 0x11, 0x00, 0x00, 0xFF}));
  EXPECT_EQ(Number(u"ColorPalette\\Palette1", u"Count"), 2);
  core::CBxColorPalette loaded;
  ASSERT_TRUE(loaded.Load(u"ColorPalette\\Palette1"));
  EXPECT_EQ(loaded, palette);
  std::u16string name;
  EXPECT_EQ(loaded.GetName(name), 2);
  EXPECT_EQ(name, u"青系");
}

TEST_F(AttributeStores, AnEmptyPaletteSavesCountZeroAndAnEmptyRgbAndLoadsWithItsName) {
  core::CBxColorPalette palette;
  palette.SetName(u"Empty");
  ASSERT_TRUE(palette.Save(u"ColorPalette\\Palette2"));
  EXPECT_EQ(Number(u"ColorPalette\\Palette2", u"Count"), 0);
  EXPECT_TRUE(Bytes(u"ColorPalette\\Palette2", u"RGB").empty());
  core::CBxColorPalette loaded;
  // Gives the target a colour beforehand, so the count of 0 below shows that Load replaces the
  // colours and does not add to them.
  loaded.Add(0x123456);
  ASSERT_TRUE(loaded.Load(u"ColorPalette\\Palette2"));
  EXPECT_EQ(loaded.GetName(), u"Empty");
  EXPECT_EQ(loaded.ColorCount(), 0u);
}

// A stored palette that is not whole loads nothing and leaves the palette
// as it was: no name, an empty name, an "RGB" of another size than three
// bytes a colour, or a count whose bytes pass 32 bits.
TEST_F(AttributeStores, APaletteThatIsNotWholeDoesNotLoad) {
  struct Case {
    const char* what;
    const char16_t* name;  // null: none stored
    LONG count;
    size_t rgbBytes;
    // Only the last case leaves the count out, so the others need not mention it.
    bool countStored = true;
  };
  // A whole palette has exactly 3 * count bytes. The wrapping case needs more than 32 bits to be
  // seen: 0x55555556 * 3 is 0x100000002, whose low 32 bits are 2, just the size stored.
  const Case cases[] = {
      {"no name", nullptr, 1, 3},
      {"an empty name", u"", 1, 3},
      {"a byte short", u"P", 2, 5},
      {"a byte more", u"P", 2, 7},
      {"a colour more", u"P", 1, 6},
      {"a count that wraps to two bytes", u"P", 0x55555556, 2},
      {"a negative count", u"P", -1, 3},
      {"colours under a count of 0", u"P", 0, 3},
      {"colours without a count", u"P", 0, 6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from nothing; otherwise the last one would find the count left by the case
    // before it.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax");
    if (c.name) SetText(u"ColorPalette\\Palette1", u"Name", c.name);
    if (c.countStored) SetNumber(u"ColorPalette\\Palette1", u"Count", c.count);
    SetBytes(u"ColorPalette\\Palette1", u"RGB", std::vector<uint8_t>(c.rgbBytes, 0x40));
    core::CBxColorPalette palette;
    // A name and a colour that no case stores, so a load that changed either before failing would
    // show in the comparison.
    palette.SetName(u"Kept");
    palette.Add(0x0000FF);
    const core::CBxColorPalette before = palette;
    EXPECT_FALSE(palette.Load(u"ColorPalette\\Palette1"));
    EXPECT_EQ(palette, before);
  }
  core::CBxColorPalette palette;
  EXPECT_FALSE(palette.Load(u"ColorPalette\\Palette9"));
}

TEST_F(AttributeStores, ASaveStopsAtTheFirstFailedWriteAndKeepsWhatWasWritten) {
  core::CBxColorPalette palette;
  palette.SetName(u"Half");
  palette.Add(0x010203);
  // Fails the write of the count, which comes after the name and before the colours.
  BwMiscKeyProbe().PlanFailure("MiscRegWriteLong", -5);
  EXPECT_FALSE(palette.Save(u"ColorPalette\\Palette3"));
  core::CBxColorPalette loaded;
  // The name was written; the count and the colours were not.
  SetNumber(u"ColorPalette\\Palette3", u"Count", 0);
  // A count of 0 without any "RGB" is whole. Had the save gone on to write its three colour bytes,
  // this load would fail like the case of colours under a count of 0.
  ASSERT_TRUE(loaded.Load(u"ColorPalette\\Palette3"));
  EXPECT_EQ(loaded.GetName(), u"Half");
  BwMiscKeyProbe().PlanFailure("MiscRegOpenCommonKey", 0);
  EXPECT_FALSE(palette.Save(u"ColorPalette\\Palette3"));
}

TEST_F(AttributeStores, PaletteColoursAreSetAndRemovedByIndex) {
  core::CBxColorPalette palette;
  for (uint32_t c : {1u, 2u, 3u, 4u, 5u}) palette.Add(c);
  palette.SetAt(1, 20);
  palette.SetAt(5, 99);  // past the end: nothing
  // Index first, then how many: from 1, 20, 3, 4, 5 this takes out the 3 and the 4. The later call
  // asks for ten from index 1 and is cut to the two that are there.
  palette.RemoveAt(2, 2);
  EXPECT_EQ(palette.Colors(), (std::vector<uint32_t>{1, 20, 5}));
  palette.RemoveAt(1, 10);
  EXPECT_EQ(palette.Colors(), (std::vector<uint32_t>{1}));
  palette.SetName(static_cast<const char16_t*>(nullptr));
  EXPECT_EQ(palette.GetName(), u"");
}

// ---- the current palette ----

TEST_F(AttributeStores, TheCurrentPaletteIsOneObjectThatTheStoreLoadsThePaletteInUseInto) {
  // Held by reference through the whole test, so every later check on it also shows that the
  // object was changed in place and not exchanged.
  core::CBxColorPalette& current = core::CurrentColorPalette();
  EXPECT_EQ(current, core::CBxColorPalette());
  core::CBxColorPalette blue;
  blue.SetName(u"Blue");
  blue.Add(0xFF0000);
  blue.Add(0x112233);
  ASSERT_TRUE(blue.Save(u"ColorPalette\\Palette1"));
  core::CBxColorPalette red;
  red.SetName(u"Red");
  red.Add(0x0000FF);
  ASSERT_TRUE(red.Save(u"ColorPalette\\Palette2"));
  // The parent key says how many numbered palettes there are, and "Current2" picks the one in use
  // by its name, not its number.
  SetNumber(u"ColorPalette", u"Count", 2);
  SetText(u"ColorPalette", u"Current2", u"Red");

  core::CBxColorPalette* handed = nullptr;
  // The result follows the number of colours loaded, not the palette's number: Red lies in
  // Palette2 but has one colour and gives 1, while Blue in Palette1 gives 2 further down.
  EXPECT_EQ(core::SelectCurrentColorPalette(&handed), 1);
  EXPECT_EQ(handed, &current);
  EXPECT_EQ(current, red);

  // Setting copies into the same object; selecting again replaces it.
  core::SetCurrentColorPalette(blue);
  EXPECT_EQ(core::CurrentColorPalette(), blue);
  SetText(u"ColorPalette", u"Current2", u"Blue");
  EXPECT_EQ(core::SelectCurrentColorPalette(&handed), 2);
  EXPECT_EQ(handed, &current);
  EXPECT_EQ(current, blue);

  // A palette in use that cannot be loaded leaves the current one empty.
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax\\COMMON\\ColorPalette\\Palette1");
  EXPECT_EQ(core::SelectCurrentColorPalette(&handed), 0);
  EXPECT_EQ(current, core::CBxColorPalette());

  core::SetCurrentColorPalette(red);
  // Releasing empties the palette, but the reference taken at the start stays valid and can still
  // be compared.
  core::ReleaseCurrentColorPalette();
  EXPECT_EQ(current, core::CBxColorPalette());
}

// ---- the gradation table ----

TEST_F(AttributeStores, SavingThreeGradationsOverFiveLeavesExactlyThreeSubKeys) {
  core::CxbwGradationTable five;
  // Five entries first, so that the shorter save below has sub-keys 4 and 5 to remove.
  for (int i = 0; i < 5; ++i) five.Add(1, 10 * i, 20, 30);
  ASSERT_TRUE(five.Save(u"Gradation"));
  EXPECT_TRUE(Exists(u"Gradation\\Gradation5"));
  core::CxbwGradationTable three;
  three.Add(1, 10, 20, 30);
  three.Add(3, 40, 60, 359);
  three.Add(5, 0, 100, 0);
  ASSERT_TRUE(three.Save(u"Gradation"));
  EXPECT_EQ(Number(u"Gradation", u"Count"), 3);
  for (int n = 1; n <= 5; ++n) {
    // Appends a single digit, which works up to 9. These checks use Exists because Number would
    // create the very sub-keys that must be gone.
    EXPECT_EQ(Exists(u"Gradation\\Gradation" + std::u16string(1, char16_t(u'0' + n))), n <= 3) << n;
  }
  // Values as stored: the type one less.
  EXPECT_EQ(Number(u"Gradation\\Gradation2", u"Type"), 2);
  EXPECT_EQ(Number(u"Gradation\\Gradation2", u"Angle"), 359);
  EXPECT_EQ(Number(u"Gradation\\Gradation2", u"PointX"), 40);
  EXPECT_EQ(Number(u"Gradation\\Gradation2", u"PointY"), 60);
  core::CxbwGradationTable loaded;
  ASSERT_TRUE(loaded.Load(u"Gradation"));
  EXPECT_EQ(loaded, three);
}

TEST_F(AttributeStores, StoredTypesMapOntoTheTableAndMissingSubKeysAreTypeTwoAtZero) {
  struct Case {
    LONG stored;
    int16_t loaded;
  };
  // A stored type is one less than the loaded one, so 0 to 4 become 1 to 5. Anything outside that
  // gives 1, including 0x7FFFFFFF, where adding one first would overflow a LONG.
  const Case cases[] = {{0, 1}, {1, 2}, {4, 5}, {5, 1}, {-1, 1}, {0x7FFFFFFF, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax");
    // Promises two gradations while only the first sub-key is written, which makes the second
    // entry come from the fallback values.
    SetNumber(u"Gradation", u"Count", 2);
    SetNumber(u"Gradation\\Gradation1", u"Type", c.stored);
    SetNumber(u"Gradation\\Gradation1", u"PointX", 101);  // out of range: 50
    core::CxbwGradationTable table;
    ASSERT_TRUE(table.Load(u"Gradation"));
    ASSERT_EQ(table.GetCount(), 2);
    EXPECT_EQ(table.GetAt(0)->type, c.loaded);
    EXPECT_EQ(table.GetAt(0)->centerX, 50);
    // "PointY" was never stored: a missing coordinate reads as 0, whereas one out of range becomes
    // 50.
    EXPECT_EQ(table.GetAt(0)->centerY, 0);
    // The second gradation has no sub-key.
    const core::Gradation* missing = table.GetAt(1);
    EXPECT_EQ(missing->type, 2);
    EXPECT_EQ(missing->centerX, 0);
    EXPECT_EQ(missing->centerY, 0);
    EXPECT_EQ(missing->slantAngle, 0);
    EXPECT_EQ(table.GetAt(2), nullptr);
  }
}

TEST_F(AttributeStores, ACountOfZeroEmptiesTheTableAndAMissingKeyKeepsIt) {
  core::CxbwGradationTable table;
  table.Add(2, 50, 50, 0);
  // Must come before the count is written, since SetNumber creates the key whose absence is tested
  // here.
  EXPECT_FALSE(table.Load(u"Gradation"));
  EXPECT_EQ(table.GetCount(), 1);
  SetNumber(u"Gradation", u"Count", 0);
  EXPECT_TRUE(table.Load(u"Gradation"));
  EXPECT_EQ(table.GetCount(), 0);
}

TEST_F(AttributeStores, TypeTwoIgnoresTheAngleAndTypeOneDoesNot) {
  core::CxbwGradationTable table;
  table.Add(2, 30, 40, 90);
  table.Add(1, 30, 40, 90);
  // Found at index 0 although the angles are 90 and 0; the same difference makes the type 1 search
  // below answer -1.
  EXPECT_EQ(table.IndexOf(CxbwGradation(2, 30, 40, 0)), 0);
  EXPECT_EQ(table.IndexOf(CxbwGradation(1, 30, 40, 0)), -1);
  EXPECT_EQ(table.IndexOf(CxbwGradation(1, 30, 40, 90)), 1);
}

TEST_F(AttributeStores, AFailedCountWriteFailsTheSaveAndWritesNoGradation) {
  core::CxbwGradationTable table;
  table.Add(3, 10, 10, 10);
  BwMiscKeyProbe().PlanFailure("MiscRegWriteLong", -5);
  EXPECT_FALSE(table.Save(u"Gradation"));
  // The count is written before the sub-keys, so when it fails none of them has been made.
  EXPECT_FALSE(Exists(u"Gradation\\Gradation1"));
}

// ---- the stored gradations the pickers offer ----

struct Shape {
  // The type as the table holds it, 1 to 5, not the stored number that is one less.
  int16_t type;
  int16_t x;
  int16_t y;
  int16_t angle;
};
// The twelve defaults of an empty store, then the twelve version-2 ones.
constexpr Shape kDefaults[] = {
    {1, 0, 0, 0},    {2, 0, 0, 0},    {3, 0, 0, 0},    {4, 0, 0, 0},
    {5, 0, 0, 0},    {1, 0, 0, 90},   {2, 50, 50, 90}, {3, 0, 0, 45},
    {4, 50, 50, 90}, {5, 50, 50, 90}, {3, 50, 50, 45}, {1, 50, 50, 45},
};
// The order matters, as a load appends them in this sequence. None equals one of the defaults, so
// a fresh store receives all twelve.
constexpr Shape kVersion2[] = {
    {1, 100, 100, 100}, {2, 70, 30, 100}, {3, 50, 100, 135}, {3, 50, 0, 135},
    {3, 70, 70, 125},   {3, 50, 50, 75},  {4, 10, 90, 75},   {4, 50, 100, 75},
    {1, 35, 50, 0},     {5, 50, 100, 0},  {5, 100, 100, 0},  {4, 100, 100, 0},
};

void ExpectShapes(const core::CxbwGradationTable& table, const std::vector<Shape>& shapes) {
  // Stops this helper on a wrong count, before GetAt can return null for an index past the end.
  ASSERT_EQ(table.GetCount(), static_cast<int>(shapes.size()));
  for (size_t i = 0; i < shapes.size(); ++i) {
    const core::Gradation* g = table.GetAt(static_cast<int>(i));
    // Compares the four numbers themselves, because the table's own search ignores the angle of
    // type 2 and would miss a wrong one. As vectors, a failure prints the whole entry.
    EXPECT_EQ((std::vector<int>{g->type, g->centerX, g->centerY, g->slantAngle}),
              (std::vector<int>{shapes[i].type, shapes[i].x, shapes[i].y, shapes[i].angle}))
        << "entry " << i;
  }
}

TEST_F(AttributeStores, AFreshStoreGivesTheTwelveDefaultsAndTheTwelveVersionTwoGradations) {
  core::CxbwGradationTable table;
  core::LoadGradationTable(&table);
  std::vector<Shape> expected(std::begin(kDefaults), std::end(kDefaults));
  expected.insert(expected.end(), std::begin(kVersion2), std::end(kVersion2));
  ExpectShapes(table, expected);
  // Nothing in the test wrote these values: the load itself fills the empty store and saves the
  // result with its version.
  EXPECT_EQ(Number(u"Gradation", u"Version"), 2);
  EXPECT_EQ(Number(u"Gradation", u"Count"), 24);
  // Stored as loaded: a second load reads the same 24 and adds nothing.
  core::CxbwGradationTable again;
  core::LoadGradationTable(&again);
  EXPECT_EQ(again, table);
  // A null table must be accepted; the test asks only that the call returns.
  core::LoadGradationTable(nullptr);
}

TEST_F(AttributeStores, AVersionOneStoreGetsOnlyTheVersionTwoGradationsItHasNoEqualOf) {
  // Version 1 (no "Version"): a radial gradation equal to (2, 70, 30, 100)
  // whatever its angle, and a linear one whose angle differs from
  // (1, 35, 50, 0).
  core::CxbwGradationTable stored;
  stored.Add(2, 70, 30, 45);
  stored.Add(1, 35, 50, 10);
  // Save writes no "Version", which is what leaves this store at version 1.
  ASSERT_TRUE(stored.Save(u"Gradation"));
  core::CxbwGradationTable table;
  core::LoadGradationTable(&table);
  std::vector<Shape> expected{{2, 70, 30, 45}, {1, 35, 50, 10}};
  for (const Shape& shape : kVersion2) {
    // The angle is left out of the test on purpose, since the stored radial entry has 45 and this
    // one 100 and they still count as equal.
    if (shape.type == 2 && shape.x == 70 && shape.y == 30) continue;
    expected.push_back(shape);
  }
  ExpectShapes(table, expected);
  EXPECT_EQ(Number(u"Gradation", u"Version"), 2);
  // Two stored entries and twelve new ones, less the one that was already there: 2 + 12 - 1 = 13.
  EXPECT_EQ(Number(u"Gradation", u"Count"), 13);
}

TEST_F(AttributeStores, AStoreAtVersionTwoLoadsAsItIsAndAnEmptiedOneGetsTheDefaultsAgain) {
  core::CxbwGradationTable stored;
  stored.Add(4, 20, 30, 0);
  ASSERT_TRUE(stored.Save(u"Gradation"));
  // Set by hand after the save; without it the load would append the version-2 gradations to the
  // single stored one.
  SetNumber(u"Gradation", u"Version", 2);
  core::CxbwGradationTable table;
  core::LoadGradationTable(&table);
  ExpectShapes(table, {{4, 20, 30, 0}});
  // Every shape deleted: the next load refills the defaults, and a store
  // already at version 2 gets no version-2 gradations.
  SetNumber(u"Gradation", u"Count", 0);
  // Loads into a table that still holds the entry from before, so twelve entries afterwards also
  // show that the old content was replaced.
  core::LoadGradationTable(&table);
  ExpectShapes(table, std::vector<Shape>(std::begin(kDefaults), std::end(kDefaults)));
  // The refilled defaults are written back to the store, so its count is no longer 0.
  EXPECT_EQ(Number(u"Gradation", u"Count"), 12);
}

}  // namespace
