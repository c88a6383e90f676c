// The colour palettes: the palette in use found in the shared store, the
// two palette slots and their commands, the refresh of what shows colours
// when the palette in use changed (also for old macros), the colour palette
// and user pattern editors, and the palette window commands.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "ApplicationRecords.h"
#include "AttributeSync.h"
#include "ColorPaletteDialog.h"
#include "ColorPaletteStore.h"
#include "ColourPaletteCommands.h"
#include "CommandLayer.h"
#include "ComponentSettings.h"
#include "DialogManager.h"
#include "FactoryDialogs.h"
#include "FrameTestSupport.h"
#include "OldMacroSettingOperations.h"
#include "PaletteRoutines.h"
#include "ProcessHandles.h"
#include "ProcessStateGuard.h"
#include "RegistryKeys.h"
#include "ScriptObjectProxy.h"
#include "win/Paths.h"
#include "zidu/Dialog.h"

namespace {

using coretest::FakeScriptObject;
using coretest::LongValue;
using coretest::TextValue;
using frametest::AnswerLong;

// The full path is used for writing under HKEY_LOCAL_MACHINE. StoreText reads the same key through
// CBxCommonKey, which is given only the part from "Common" on.
constexpr char16_t kStoreKey[] = u"SOFTWARE\\Brindlewax\\Common\\ColorPalette";
// The slots belong to the user and are written under HKEY_CURRENT_USER, while the palettes and the
// name in use are in the machine's store. A slot command changes both keys.
constexpr char16_t kSlotKey[] = u"SOFTWARE\\Brindlewax\\Dravik\\11.0\\USER\\ColorPalette";

// A palette as the shared store keeps it: its name and its colours as
// 0xRRGGBB (the order of the stored bytes).
struct StoredPalette {
  std::u16string name;
  std::vector<uint32_t> rgb;
};

// Opens the key, or creates it when it is not there yet. The caller has to close the handle; a
// failure is reported by the expectation and the test goes on with whatever handle came back.
HKEY CreateKey(HKEY hive, const std::u16string& path) {
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyExW(hive, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  return key;
}

// The size is in bytes and includes the closing null: u"Red" is stored as (3 + 1) * 2 = 8 bytes.
void SetText(HKEY hive, const std::u16string& path, const char16_t* name,
             const std::u16string& text) {
  HKEY key = CreateKey(hive, path);
  RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
  RegCloseKey(key);
}

void SetNumber(HKEY hive, const std::u16string& path, const char16_t* name, LONG value) {
  HKEY key = CreateKey(hive, path);
  RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

// The result is ignored on purpose, because callers also use it to make sure that a value which
// may not exist is gone.
void DeleteValue(HKEY hive, const std::u16string& path, const char16_t* name) {
  HKEY key = CreateKey(hive, path);
  RegDeleteValueW(key, name);
  RegCloseKey(key);
}

void SetBytes(const std::u16string& path, const char16_t* name, const std::vector<uint8_t>& bytes) {
  HKEY key = CreateKey(HKEY_LOCAL_MACHINE, path);
  RegSetValueExW(key, name, 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
  RegCloseKey(key);
}

// Palettes are numbered from 1, so PaletteKey(2) ends in "\Palette2" and belongs to the second
// entry given to StorePalettes.
std::u16string PaletteKey(int n) {
  const std::string digits = std::to_string(n);
  return std::u16string(kStoreKey) + u"\\Palette" + std::u16string(digits.begin(), digits.end());
}

// Writes the number of palettes, then a name, a colour count and a colour table for each. The
// table has three bytes a colour, red first: 0x102030 becomes 10 20 30, and a palette of two
// colours has six bytes. The count is stored apart from the table, so a test can make the two
// disagree.
void StorePalettes(const std::vector<StoredPalette>& palettes) {
  SetNumber(HKEY_LOCAL_MACHINE, kStoreKey, u"Count", static_cast<LONG>(palettes.size()));
  for (size_t i = 0; i < palettes.size(); ++i) {
    const std::u16string key = PaletteKey(static_cast<int>(i + 1));
    SetText(HKEY_LOCAL_MACHINE, key, u"Name", palettes[i].name);
    SetNumber(HKEY_LOCAL_MACHINE, key, u"Count", static_cast<LONG>(palettes[i].rgb.size()));
    std::vector<uint8_t> bytes;
    for (uint32_t c : palettes[i].rgb) {
      bytes.insert(bytes.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                                 static_cast<uint8_t>(c)});
    }
    SetBytes(key, u"RGB", bytes);
  }
}

// A missing key and a missing value give different markers, so a failed comparison shows which of
// the two was absent.
std::u16string StoreText(const char16_t* name) {
  core::CBxCommonKey key;
  std::u16string text;
  if (!key.Open(u"Common\\ColorPalette")) return u"<no key>";
  if (key.ReadText(nullptr, name, text) != ERROR_SUCCESS) return u"<none>";
  return text;
}

// The slot values as the commands leave them: slot 1, slot 2, the slot in
// use, and the name in use of the store.
struct Slots {
  // The type is 0 while slot 1 is in use and 1 while slot 2 is. The name in use is kept separately
  // and may differ from the name in that slot, which is the situation the slot commands have to
  // deal with.
  std::u16string slot1;
  std::u16string slot2;
  LONG type;
  std::u16string inUse;
  bool operator==(const Slots&) const = default;
};

void PutSlots(const Slots& slots) {
  SetText(HKEY_CURRENT_USER, kSlotKey, u"Current", slots.slot1);
  SetText(HKEY_CURRENT_USER, kSlotKey, u"Current2", slots.slot2);
  SetNumber(HKEY_CURRENT_USER, kSlotKey, u"PaletteType", slots.type);
  SetText(HKEY_LOCAL_MACHINE, kStoreKey, u"Current2", slots.inUse);
}

Slots ReadSlots() {
  core::CAppRegistryKey key;
  // The markers stay wherever a value cannot be read, so a missing "PaletteType" shows as -99 and
  // not as slot 1. The name in use is read here already, because it comes from the other key and
  // is wanted even when the slot key cannot be opened.
  Slots slots{u"<none>", u"<none>", -99, StoreText(u"Current2")};
  if (key.Open(u"Dravik\\11.0\\USER\\ColorPalette", core::kKeyRead) != S_OK) return slots;
  key.ReadText(nullptr, u"Current", slots.slot1);
  key.ReadText(nullptr, u"Current2", slots.slot2);
  key.QueryValue(nullptr, u"PaletteType", &slots.type);
  return slots;
}

// gtest finds this through argument-dependent lookup and uses it in failure messages, so it has to
// stay in the same namespace as Slots.
void PrintTo(const Slots& s, std::ostream* os) {
  *os << std::string(s.slot1.begin(), s.slot1.end()) << "/"
      << std::string(s.slot2.begin(), s.slot2.end()) << "/" << s.type << "/"
      << std::string(s.inUse.begin(), s.inUse.end());
}

// Gives each test a store of three known palettes and the means to watch a refresh: the open fill
// and line palettes list the names handed to them, and the colour items write their calls into
// log. A test sets the name in use, runs a command or function and then checks who was told.
class ColourPalettes : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // The selected palette and the snapshot for old macros are kept outside the fixture, so they
    // are dropped between tests; a palette remembered from an earlier test would change what
    // counts as a new one.
    guard.Reset([] {
      core::ReleaseCurrentColorPalette();
      core::ReleaseColourPaletteSnapshot();
    });
    // The order matters: these become Palette1, Palette2 and Palette3, and Blue, as the first, is
    // the last fallback. Red has a single colour and Green none, for the cases of a short and an
    // empty table.
    StorePalettes({{u"Blue", {0x0000FF, 0x102030}}, {u"Red", {0xFF0000}}, {u"Green", {}}});
    colourTable = &Global(u"ColorTable");
  }
  void TearDown() override {
    // The responder is set for the whole process, so one left in place would answer the dialogs of
    // the next test.
    BwSetDialogResponder(nullptr);
    FrameTest::TearDown();
    guard.Release();
  }

  // Opens the window through its dialog id, as a command would, and then fetches the open palette.
  // The pointer is good only until the dialogs are destroyed.
  core::CFillPalette* OpenFill() {
    core::RunDialogById(core::kFillPaletteId, nullptr, nullptr);
    return core::OpenFillPalette();
  }
  core::CAttributePalette* OpenLine() {
    core::RunDialogById(core::kAttributePaletteId, nullptr, nullptr);
    return core::OpenLinePalette();
  }
  // One colour item of the command: "GetFocusColor" answers colour,
  // "SetFocusColor" confirms (or not); each call goes to the log.
  FakeScriptObject& ColourItem(int32_t command, int32_t colour, bool confirms) {
    // "Table" starts empty, so a table found there later was put by the refresh. With confirms
    // false the item answers 0 to "SetFocusColor", which stands for a colour the item did not
    // accept.
    FakeScriptObject& item = ToolboxElement(command);
    item.Property(u"Table", shared::ScriptValue());
    item.On(u"GetFocusColor", [this, command, colour](const auto&, SprValue* result) {
      log.push_back(std::to_string(command) + " get");
      AnswerLong(result, colour);
    });
    item.On(u"SetFocusColor",
            [this, command, confirms](const std::vector<const SprValue*>& args, SprValue* result) {
              log.push_back(std::to_string(command) + " set " +
                            std::to_string(SprToInteger(args.at(0))));
              AnswerLong(result, confirms ? 1 : 0);
            });
    return item;
  }
  // The object the item's "Table" holds.
  static bool HoldsTable(FakeScriptObject& item, IScriptObject* table) {
    // Compares the identity of the object that the proxy gives for the held value, not its
    // contents.
    const core::CScriptObjectProxy held(item.Get(u"Table").GetObject());
    return held.Object() == table;
  }
  bool HoldsColourTable(FakeScriptObject& item) { return HoldsTable(item, colourTable); }

  testsupport::ProcessStateGuard guard;
  FakeScriptObject* colourTable = nullptr;
  // Shared by all colour items of a test, so it shows the order of the calls across items and not
  // only within one.
  std::vector<std::string> log;
};

TEST_F(ColourPalettes, ThePaletteInUseIsFoundByItsNameWithTwoFallbacks) {
  struct Case {
    const char16_t* current2;  // null: none stored
    const char16_t* current;
    const char16_t* found;
    const char16_t* current2After;
    const char16_t* currentAfter;
  };
  // The order is "Current2", then "Current", then the first palette. A fallback is written back:
  // with Gone and Red, "Current2" becomes Red, and when neither name is stored both values become
  // Blue. In the first case "Current2" is found at once, so "Current" keeps Blue. The name u"red"
  // does not match Red, because case counts.
  const Case cases[] = {
      {u"Red", u"Blue", u"Red", u"Red", u"Blue"},
      {u"Gone", u"Red", u"Red", u"Red", u"Red"},
      {nullptr, u"Gone", u"Blue", u"Blue", u"Blue"},
      {u"red", nullptr, u"Blue", u"Blue", u"Blue"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::u16string(c.found).size());
    // Both values are removed first, so that a null in a case really means no value and nothing
    // written back in the round before is found.
    DeleteValue(HKEY_LOCAL_MACHINE, kStoreKey, u"Current2");
    DeleteValue(HKEY_LOCAL_MACHINE, kStoreKey, u"Current");
    if (c.current2) SetText(HKEY_LOCAL_MACHINE, kStoreKey, u"Current2", c.current2);
    if (c.current) SetText(HKEY_LOCAL_MACHINE, kStoreKey, u"Current", c.current);
    core::CBxColorPalette* palette = nullptr;
    // Answers the number of colours and hands out a palette the test does not free; the guard lets
    // go of it through ReleaseCurrentColorPalette.
    const int colours = core::SelectCurrentColorPalette(&palette);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->GetName(), c.found);
    EXPECT_EQ(colours, static_cast<int>(palette->ColorCount()));
    EXPECT_EQ(StoreText(u"Current2"), c.current2After);
    EXPECT_EQ(StoreText(u"Current"), c.currentAfter);
  }
}

TEST_F(ColourPalettes, APaletteReadsItsColoursAsColorrefsAndRefusesAShortTable) {
  core::CBxColorPalette palette;
  // The colour 0x0000FF lies in the store as 00 00 FF and is read as 0xFF0000, and 0x102030
  // becomes 0x302010. Only the byte order differs, so a colour with equal red and blue could not
  // show a mix-up.
  ASSERT_TRUE(core::LoadColorPalette(u"ColorPalette\\Palette1", palette));
  EXPECT_EQ(palette.GetName(), u"Blue");
  // Stored red, green, blue; held as 0x00BBGGRR.
  EXPECT_EQ(palette.Colors(), (std::vector<uint32_t>{0xFF0000, 0x302010}));

  // Palette 2 says two colours but holds the bytes of one.
  SetNumber(HKEY_LOCAL_MACHINE, PaletteKey(2), u"Count", 2);
  // Two colours need six bytes and only three are stored. The load fails without touching the
  // palette passed in, which keeps Blue and its two colours.
  EXPECT_FALSE(core::LoadColorPalette(u"ColorPalette\\Palette2", palette));
  EXPECT_EQ(palette.GetName(), u"Blue");
  EXPECT_EQ(palette.ColorCount(), 2u);
  // A palette without a name is no palette; one of no colours takes the name.
  SetText(HKEY_LOCAL_MACHINE, PaletteKey(1), u"Name", u"");
  EXPECT_FALSE(core::LoadColorPalette(u"ColorPalette\\Palette1", palette));
  // There is no ninth palette in the store, so a missing key is refused in the same way as an
  // empty name.
  EXPECT_FALSE(core::LoadColorPalette(u"ColorPalette\\Palette9", palette));
  // A count of 0 is valid: the load succeeds, and the two colours held from before are gone.
  ASSERT_TRUE(core::LoadColorPalette(u"ColorPalette\\Palette3", palette));
  EXPECT_EQ(palette.GetName(), u"Green");
  EXPECT_EQ(palette.ColorCount(), 0u);
}

TEST_F(ColourPalettes, APaletteNameExistsOnlyAsStoredExactly) {
  EXPECT_EQ(core::ColorPaletteNameExists(u"Red"), 1);
  EXPECT_EQ(core::ColorPaletteNameExists(u"Green"), 1);
  // A comparison by the rules of a language could ignore case, or the full-width letter in the
  // next line, and take these names for Red. Only the identical characters count.
  EXPECT_EQ(core::ColorPaletteNameExists(u"red"), 0);
  EXPECT_EQ(core::ColorPaletteNameExists(u"Ｒed"), 0);
  EXPECT_EQ(core::ColorPaletteNameExists(u""), 0);
}

TEST_F(ColourPalettes, ThePaletteInUseGivenAgainChangesNothingAtAll) {
  SetText(HKEY_LOCAL_MACHINE, kStoreKey, u"Current2", u"Red");
  core::CFillPalette* fill = OpenFill();
  core::CAttributePalette* line = OpenLine();
  FakeScriptObject& item = ColourItem(2718, 0x00FF00, true);
  core::CBxColorPalette red;
  ASSERT_TRUE(core::LoadColorPalette(u"ColorPalette\\Palette2", red));
  // Red is both the palette passed in and the one in use, so there is no change to show. The item
  // is not even asked for its colour, which the empty log proves.
  core::ApplyColourPalette(red);
  EXPECT_TRUE(fill->ColourPalettes().empty());
  EXPECT_TRUE(line->ColourPalettes().empty());
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(item.puts.empty());
}

TEST_F(ColourPalettes, AnotherPaletteGoesToBothPalettesAndEveryColourItemInOrder) {
  SetText(HKEY_LOCAL_MACHINE, kStoreKey, u"Current2", u"Red");
  core::CFillPalette* fill = OpenFill();
  core::CAttributePalette* line = OpenLine();
  FakeScriptObject& lineColour = ColourItem(2718, 0x00FF00, true);
  FakeScriptObject& dotColour = ColourItem(2723, 0x123456, false);
  core::CBxColorPalette blue;
  ASSERT_TRUE(core::LoadColorPalette(u"ColorPalette\\Palette1", blue));
  // The argument is compared with the palette in use and is not itself what gets shown: given Blue
  // while the store says Red, both open palettes receive Red.
  core::ApplyColourPalette(blue);
  EXPECT_EQ(fill->ColourPalettes(), std::vector<std::u16string>{u"Red"});
  EXPECT_EQ(line->ColourPalettes(), std::vector<std::u16string>{u"Red"});
  // 2718 confirms its colour; 2723 does not and is given -1.
  EXPECT_EQ(log, (std::vector<std::string>{"2718 get", "2718 set 65280", "2723 get",
                                           "2723 set 1193046", "2723 set -1"}));
  EXPECT_TRUE(HoldsColourTable(lineColour));
  EXPECT_TRUE(HoldsColourTable(dotColour));
  // The table goes in after the colour is read and before it is set.
  std::vector<std::u16string> members;
  // The fake records member names in capitals, whatever case the caller used.
  for (const coretest::FakeCall& call : dotColour.calls) members.push_back(call.member);
  EXPECT_EQ(members, (std::vector<std::u16string>{u"GETFOCUSCOLOR", u"TABLE", u"SETFOCUSCOLOR",
                                                  u"SETFOCUSCOLOR"}));
}

TEST_F(ColourPalettes, ANameInUseOfTheSnapshotRefreshesNothingForOldMacros) {
  core::CFillPalette* fill = OpenFill();
  SetText(HKEY_LOCAL_MACHINE, kStoreKey, u"Current2", u"Red");
  shared::OwnedScriptValue unused;
  // Operation 53 takes the snapshot of the palette in use, and 47 compares the store with it. The
  // name is still Red in between, so this first comparison refreshes nothing.
  core::RunOldMacroSettingOperation(53, unused);
  core::RunOldMacroSettingOperation(47, unused);
  EXPECT_TRUE(fill->ColourPalettes().empty());
  // Another program of the maker chose another palette since.
  SetText(HKEY_LOCAL_MACHINE, kStoreKey, u"Current2", u"Green");
  // No new snapshot was taken, so the comparison is still against Red. The store now says Green,
  // and the fill palette is given that name.
  core::RunOldMacroSettingOperation(47, unused);
  EXPECT_EQ(fill->ColourPalettes(), std::vector<std::u16string>{u"Green"});
}

TEST_F(ColourPalettes, TheSlotCommandsSwitchAndRememberThePaletteInUse) {
  struct Case {
    uint32_t command;
    Slots before;
    Slots after;
    const char16_t* handed;  // what the open fill palette is given; null: nothing
  };
  // Each set of values reads slot 1, slot 2, type, name in use. The fourth case traced: 3248 with
  // slot 2 in use saves Green into slot 2, sets the type to 0 and makes slot 1's Blue the palette
  // in use. Command 3188 switches to whichever slot is not in use.
  const Case cases[] = {
      // Slot 1 in use: 3248 writes nothing.
      {3248, {u"Blue", u"Red", 0, u"Green"}, {u"Blue", u"Red", 0, u"Green"}, nullptr},
      // 3250 records the palette in use as slot 1's, then uses slot 2.
      {3250, {u"Blue", u"Red", 0, u"Green"}, {u"Green", u"Red", 1, u"Red"}, u"Red"},
      {3250, {u"Blue", u"Red", 1, u"Green"}, {u"Blue", u"Red", 1, u"Green"}, nullptr},
      {3248, {u"Blue", u"Red", 1, u"Green"}, {u"Blue", u"Green", 0, u"Blue"}, u"Blue"},
      {3188, {u"Blue", u"Red", 1, u"Red"}, {u"Blue", u"Red", 0, u"Blue"}, u"Blue"},
      {3188, {u"Blue", u"Red", 0, u"Blue"}, {u"Blue", u"Red", 1, u"Red"}, u"Red"},
      // Slot 1's palette was deleted: it first takes the name in use.
      {3188, {u"Gone", u"Red", 0, u"Green"}, {u"Green", u"Red", 1, u"Red"}, u"Red"},
      {3188, {u"Blue", u"Gone", 1, u"Green"}, {u"Blue", u"Green", 0, u"Blue"}, u"Blue"},
      // The same palette in both slots: the switch changes nothing shown.
      {3188, {u"Red", u"Red", 0, u"Red"}, {u"Red", u"Red", 1, u"Red"}, nullptr},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(i);
    // A new fill palette for each case, because ColourPalettes() would otherwise still list the
    // names handed over in the cases before.
    core::DestroyAllDialogs();
    core::CFillPalette* fill = OpenFill();
    PutSlots(c.before);
    // Success is reported also where the chosen slot is already in use and nothing is written, so
    // the slots and the handed names have to tell the cases apart.
    EXPECT_EQ(core::RunCommand(c.command), shared::kCommandDone);
    EXPECT_EQ(ReadSlots(), c.after);
    if (c.handed) {
      EXPECT_EQ(fill->ColourPalettes(), std::vector<std::u16string>{c.handed});
    } else {
      EXPECT_TRUE(fill->ColourPalettes().empty());
    }
  }
}

TEST_F(ColourPalettes, ANameOf256BytesOrAMissingSlotValueLeavesBothSlots) {
  // The limit is 256 bytes including the closing null: 255 characters just fit, and 256 do not.
  // The third name has only 128 characters but takes 2 * 128 = 256 bytes, so counting characters
  // would wrongly let it through.
  const std::u16string longest(255, u'x');
  const std::u16string tooLong(256, u'x');
  // Two bytes a character as multibyte text.
  const std::u16string tooLongWide(128, u'色');
  struct Case {
    Slots before;
    bool switches;
  };
  // In the last case the long name is in slot 1 although the command switches to slot 2, so both
  // slots must be readable before anything is written. In the first case the name fits but belongs
  // to no stored palette, and the type still changes.
  const Case cases[] = {{{u"Blue", longest, 0, u"Blue"}, true},
                        {{u"Blue", tooLong, 0, u"Blue"}, false},
                        {{u"Blue", tooLongWide, 0, u"Blue"}, false},
                        {{tooLong, u"Red", 0, u"Blue"}, false}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    PutSlots(cases[i].before);
    // The answer is 1 whether or not the switch took place, so only the stored values show what
    // happened.
    EXPECT_EQ(core::SelectPaletteSlot2(), 1);
    EXPECT_EQ(ReadSlots().type, cases[i].switches ? 1 : 0);
    if (!cases[i].switches) EXPECT_EQ(ReadSlots(), cases[i].before);
  }
  // No slot type stored: the command stops before it writes.
  PutSlots({u"Blue", u"Red", 0, u"Blue"});
  DeleteValue(HKEY_CURRENT_USER, kSlotKey, u"PaletteType");
  EXPECT_EQ(core::TogglePaletteSlot(), 1);
  EXPECT_EQ(StoreText(u"Current2"), u"Blue");
  // The marker -99 shows that the missing value was not created on the way out.
  EXPECT_EQ(ReadSlots().type, -99);
}

TEST_F(ColourPalettes, ThePaletteWindowCommandsOpenAndCloseTheirWindows) {
  struct Case {
    uint32_t command;
    uint32_t window;
  };
  // Each window has two commands that do the same. The first run opens it and the second closes
  // it, so every case leaves the window closed for the next one.
  for (const Case& c : {Case{3391, 227}, Case{2588, 227}, Case{3392, 224}, Case{2589, 224}}) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(core::RunCommand(c.command), shared::kCommandDone);
    EXPECT_NE(core::FindDialogWindow(c.window), nullptr);
    EXPECT_EQ(core::RunCommand(c.command), shared::kCommandDone);
    EXPECT_EQ(core::FindDialogWindow(c.window), nullptr);
  }
}

TEST_F(ColourPalettes, TheColourPaletteDialogIsFollowedByTheRefresh) {
  SetText(HKEY_LOCAL_MACHINE, kStoreKey, u"Current2", u"Blue");
  core::CFillPalette* fill = OpenFill();
  int runs = 0;
  // Counts only the colour palette dialog and cancels whatever is shown. The refresh after the
  // dialog still runs, but the name in use has not changed, so the fill palette is given nothing.
  BwSetDialogResponder([&runs](CDialog& dialog) {
    if (dynamic_cast<core::CColorPaletteDialog*>(&dialog)) ++runs;
    return static_cast<INT_PTR>(IDCANCEL);
  });
  EXPECT_EQ(core::RunCommand(150), shared::kCommandDone);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(fill->ColourPalettes().empty());
  // The user chooses another palette in the dialog, which stores it at once.
  BwSetDialogResponder([](CDialog&) {
    SetText(HKEY_LOCAL_MACHINE, kStoreKey, u"Current2", u"Red");
    return static_cast<INT_PTR>(IDOK);
  });
  // Calls the function directly this time. The name in use goes from Blue to Red while the dialog
  // is open, and that difference between before and after is what sets off the refresh.
  EXPECT_EQ(core::EditColourPalette(), 1);
  EXPECT_EQ(fill->ColourPalettes(), std::vector<std::u16string>{u"Red"});
}

// The user pattern editors: macro dialogs of the application library,
// reached through the run time's "Dialogs".
class PatternEditors : public ColourPalettes {
 protected:
  void SetUp() override {
    ColourPalettes::SetUp();
    // The pattern and line-style stores are kept for the whole process, so they are emptied and
    // marked stale; patterns left by one test would otherwise add to the count another one
    // expects.
    guard.Reset([] {
      core::ReleaseUserLineStyleStore();
      core::MarkFillPatternStoreStale(1);
      core::MarkLinePatternStoreStale(1);
      core::GetAttributePatternStore().hatches.Clear();
      core::GetAttributePatternStore().linePatterns = core::LinePatternList();
    });
    // The process id and the test name keep the files of tests running at the same time apart.
    dir_ = std::filesystem::temp_directory_path() /
           ("editors-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    guard.AtEnd([this] { std::filesystem::remove_all(dir_); });
    // Points the two stored file paths into the temporary directory, so the editors read and write
    // there. The paths are converted first, because the code under test works with Windows paths.
    for (auto [record, file] : {std::pair{core::kSecondStockPathRecord, "user.uhp"},
                                std::pair{core::kLineStockPathRecord, "user.ulp"}}) {
      shared::CScriptString path;
      path.SetText(win::WindowsPathFromLinux((dir_ / file).string()).c_str());
      core::SaveStockFilePath(record, path);
    }
    dialogs = &Global(u"Dialogs");
    // Takes the place of the macro dialogs and keeps what each call was given. It edits nothing
    // and answers 0, so a file or pattern found afterwards comes from the code around the dialog.
    dialogs->On(u"Open", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      opened.push_back(SprToInteger(args.at(0)));
      // The second argument arrives by reference, so the value has to be followed before its
      // members can be read. Its member 3 holds the dialog's arguments: the file as member 1 and
      // the start as member 2.
      const SprValue& data = *args.at(1)->payload.ref;
      const SprValue* arguments = coretest::MemberOf(data, 3);
      const SprValue* file = arguments ? coretest::MemberOf(*arguments, 1) : nullptr;
      const SprValue* start = arguments ? coretest::MemberOf(*arguments, 2) : nullptr;
      files.push_back(file ? frametest::TextOf(*file) : u"<none>");
      starts.push_back(start ? SprToInteger(start) : -1);
      modal.push_back(SprToBoolean(coretest::MemberOf(*args.at(2), u"Modal")) != 0);
      values.push_back(SprToInteger(args.at(3)));
      AnswerLong(result, 0);
    });
    document = &OpenDocument();
    FakeScriptObject& range = Object();
    range.Property(u"Count", LongValue(0));
    document->ObjectProperty(u"Range", &range);
  }

  // Uses the same conversion as SetUp, so the text can be compared directly with the path the
  // dialog received.
  std::u16string FilePath(const char* name) const {
    return win::WindowsPathFromLinux((dir_ / name).string());
  }

  FakeScriptObject* dialogs = nullptr;
  FakeScriptObject* document = nullptr;
  std::vector<int32_t> opened;
  std::vector<std::u16string> files;
  std::vector<int32_t> starts;
  std::vector<bool> modal;
  std::vector<int32_t> values;
  std::filesystem::path dir_;
};

TEST_F(PatternEditors, TheFillPatternEditorGivesTheStoreBackWithTheCurrentUserPattern) {
  FakeScriptObject& interior = Object();
  FakeScriptObject& pattern = Object();
  FakeScriptObject& user = Object();
  document->ObjectProperty(u"Interior", &interior);
  interior.ObjectProperty(u"Pattern", &pattern);
  pattern.ObjectProperty(u"UserPattern", &user);
  pattern.Property(u"PatternStyle", LongValue(0));
  // Only the size with 8 rows is filled in below; the other three are empty, so just one pattern
  // can reach the store.
  for (const char16_t* row : {u"Pattern16", u"Pattern24", u"Pattern32"}) {
    user.Property(row, TextValue(u""));
  }
  user.Property(u"Pattern8", TextValue(u"FF,81,81,81,81,81,81,FF"));
  core::CFillPalette* fill = OpenFill();

  EXPECT_EQ(core::RunCommand(1796), shared::kCommandDone);
  EXPECT_EQ(opened, std::vector<int32_t>{82});
  EXPECT_EQ(files, std::vector<std::u16string>{FilePath("user.uhp")});
  EXPECT_EQ(starts, std::vector<int32_t>{1});
  EXPECT_EQ(modal, std::vector<bool>{true});
  EXPECT_EQ(values, std::vector<int32_t>{1});
  // The user pattern in use joined the (empty) store, which was written.
  EXPECT_EQ(fill->PatternCount(), 1u);
  // The fake dialog writes no file, so its existence shows that the command itself saved the
  // store.
  EXPECT_TRUE(std::filesystem::exists(dir_ / "user.uhp"));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(PatternEditors, TheLineStyleEditorRebindsTheStyleItemsAndHandsTheStoreOn) {
  FakeScriptObject& border = Object();
  document->ObjectProperty(u"Border", &border);
  // The style in use before the editor opens. The style item has to be set back to it after its
  // table was replaced.
  border.Property(u"LineStyle", LongValue(3));
  FakeScriptObject& styles = ToolboxElement(1757);
  styles.Property(u"Table", shared::ScriptValue());
  styles.Property(u"FocusIndex", shared::ScriptValue());
  // Accepts the redraw request and does nothing, so the command can run through without a real
  // control.
  styles.On(u"Redisp", [](const auto&, SprValue*) {});
  core::CAttributePalette* line = OpenLine();

  EXPECT_EQ(core::RunCommand(1795), shared::kCommandDone);
  EXPECT_EQ(opened, std::vector<int32_t>{81});
  EXPECT_EQ(files, std::vector<std::u16string>{FilePath("user.ulp")});
  EXPECT_EQ(starts, std::vector<int32_t>{1});
  // The item took the user line-style library and shows style 3 again.
  const core::CScriptObjectProxy library(core::GetUserLineStyleStore());
  ASSERT_NE(library.Object(), nullptr);
  EXPECT_TRUE(HoldsTable(styles, library.Object()));
  // The item's index is one above the line style: style 3 is shown as index 4.
  EXPECT_EQ(styles.Get(u"FocusIndex").ToLong(), 4);
  // The open line palette is handed the store exactly once, so a second, needless hand-over would
  // be noticed too.
  EXPECT_EQ(line->LineStyleHandOvers(), 1);
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
