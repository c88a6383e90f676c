// The component's settings blocks as the core persists them: loaded from
// their records (defaults when nothing is stored), cut to their targets,
// handed to the component, read back and saved at unload.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "ApplicationRecords.h"
#include "ApplicationSettings.h"
#include "ComponentSettings.h"
#include "RecordStoreSupport.h"
#include "SetupFolders.h"
#include "StartupTestSupport.h"
#include "shared/ByteOrder.h"
#include "win/PointerHandles.h"
#include "win/Text.h"

namespace {

namespace blocks = shared::settings;
using coretest::StoreBlock;
using coretest::StoredBytes;

// Fixture for the hand-over and save tests. `access`, which comes with the base, is the component
// the core normally talks to. A test that needs a component with its own behaviour points
// `core::DocumentAccessReference()` at a local object and sets it back to `&access` before that
// object goes out of scope; otherwise later hand-overs would go through a dead pointer.
class ComponentSettingsTest : public coretest::StartupTest {};

// Forgets the sets recorded so far, so that the block found afterwards can only come from this
// call. Returns a copy of the bytes, or an empty vector when the core set nothing for the code;
// callers that index into the result rely on a block having been handed over.
std::vector<uint8_t> HandedBlock(coretest::CopyingDocumentAccess& access, LONG code) {
  access.sets.clear();
  core::HandComponentSettingsBlock(code);
  const auto* set = access.Find(code);
  return set ? set->bytes : std::vector<uint8_t>{};
}

TEST_F(ComponentSettingsTest, WithNothingStoredTheBlocksHoldTheirDefaults) {
  // The page setup has no defaults to fall back on: with no record the call answers false and the
  // component is not given code 10 at all, unlike the blocks below.
  EXPECT_FALSE(core::HandPageSetupBlock());
  EXPECT_EQ(access.Find(10), nullptr);

  // With no record the block still goes out at its full size, 242 bytes of zeros.
  EXPECT_EQ(HandedBlock(access, 17), std::vector<uint8_t>(242, 0));

  const std::vector<uint8_t> gradation = HandedBlock(access, 16);
  // The size is asserted first because the reads below index into the vector.
  ASSERT_EQ(gradation.size(), blocks::GradationBlock::kSize);
  EXPECT_EQ(shared::ReadU16LE(&gradation[blocks::GradationBlock::kCount]), 0);
  EXPECT_EQ(shared::ReadI32LE(&gradation[0]), 0xFFFFFF);
  EXPECT_EQ(shared::ReadU16LE(&gradation[blocks::GradationBlock::kGradationType]), 1);

  // The array is filled with 7 to show which entries the load writes: the first two become -1,
  // while the third keeps the caller's value. A caller therefore has to initialise the array
  // itself.
  std::array<int32_t, core::kHiddenDialogIdCount> ids{};
  ids.fill(7);
  core::LoadHiddenDialogIds(ids);
  EXPECT_EQ(ids[0], -1);
  EXPECT_EQ(ids[1], -1);
  EXPECT_EQ(ids[2], 7);
}

// Each value is read at its offset in the packed block, so a default that is wrong and a field
// that has moved both fail here. The reads must match the field's width: 16-bit, 32-bit or 64-bit
// floating point, all little-endian.
TEST_F(ComponentSettingsTest, DefaultBlocksCarryTheRecordsDefaultsAtTheirOffsets) {
  namespace b = blocks;
  const std::vector<uint8_t> line = HandedBlock(access, 12);
  EXPECT_EQ(shared::ReadI32LE(&line[b::InputLineBlock::kColor]), 0);
  EXPECT_EQ(shared::ReadI32LE(&line[b::InputLineBlock::kLineStyle]), 1);
  EXPECT_DOUBLE_EQ(shared::ReadF64LE(&line[b::InputLineBlock::kWeight]), 0.2);

  const std::vector<uint8_t> arrow = HandedBlock(access, 18);
  EXPECT_DOUBLE_EQ(shared::ReadF64LE(&arrow[b::ArrowStyleBlock::kHeadLength]), 3.0);
  EXPECT_DOUBLE_EQ(shared::ReadF64LE(&arrow[b::ArrowStyleBlock::kHeadAngle2]), 90.0);
  EXPECT_EQ(shared::ReadU16LE(&arrow[b::ArrowStyleBlock::kDotSize]), 10);

  const std::vector<uint8_t> input = HandedBlock(access, 19);
  EXPECT_EQ(shared::ReadU16LE(&input[b::InputSetupBlock::kPolygonSide]), 5);
  EXPECT_DOUBLE_EQ(shared::ReadF64LE(&input[b::InputSetupBlock::kHatchWidth]), 200.0);
  EXPECT_EQ(shared::ReadI32LE(&input[b::InputSetupBlock::kPrismSide]), 6);
  EXPECT_EQ(shared::ReadI32LE(&input[b::InputSetupBlock::kSmartMouseSnap]), 57);
  EXPECT_EQ(shared::ReadI32LE(&input[b::InputSetupBlock::kBorderColor]), 0xCCCCCC);
  EXPECT_DOUBLE_EQ(shared::ReadF64LE(&input[b::InputSetupBlock::kBridgeLineWidth]), 2.0);

  const std::vector<uint8_t> selection = HandedBlock(access, 21);
  EXPECT_EQ(shared::ReadI32LE(&selection[b::SelectionBlock::kSelectRestrictionFigure]), 2047);

  const std::vector<uint8_t> window = HandedBlock(access, 23);
  EXPECT_EQ(shared::ReadI32LE(&window[b::CoordinateWindowBlock::kWidth]), 400);
  EXPECT_EQ(shared::ReadU16LE(&window[b::CoordinateWindowBlock::kFontSize]), 1);

  const std::vector<uint8_t> lengths = HandedBlock(access, 28);
  // Four 32-bit values side by side, at offsets 0, 4, 8 and 12, share the same default.
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(shared::ReadI32LE(&lengths[4 * i]), 8000);

  const std::vector<uint8_t> pane = HandedBlock(access, 29);
  EXPECT_EQ(shared::ReadI32LE(&pane[8]), 0xC0C0C0);
  EXPECT_EQ(shared::ReadI32LE(&pane[40]), 0xFF0000);
  EXPECT_EQ(shared::ReadU16LE(&pane[44]), 1);
}

TEST_F(ComponentSettingsTest, MeasureLineTextsTravelAsCodePageArraysAndHolders) {
  using m = blocks::MeasureLineBlock;
  access.sets.clear();
  // The block's holders name texts the record keeps only during the call:
  // read them while the component would.
  struct Reading : coretest::CopyingDocumentAccess {
    std::u16string kanjiFont;
    HRESULT SetByCode(LONG code, void* in) override {
      if (code == 26) {
        // The block has room for 32 bits only, so it carries a handle instead of a pointer. For
        // this block the handle leads to a `CScriptString` holder; the text is copied out at once
        // because the holder need not outlive the call.
        auto* holder = static_cast<shared::CScriptString*>(BwPointerFromHandle(
            shared::ReadU32LE(static_cast<uint8_t*>(in) + blocks::MeasureLineBlock::kKanjiFont)));
        if (holder) kanjiFont = holder->View();
      }
      // The base still has to see the call: it records the bytes that `Find(26)` returns below.
      return CopyingDocumentAccess::SetByCode(code, in);
    }
  } reading;
  core::DocumentAccessReference() = &reading;
  core::HandComponentSettingsBlock(26);
  const std::vector<uint8_t> block = reading.Find(26)->bytes;
  EXPECT_EQ(reading.kanjiFont, u"ＭＳ ゴシック,標準");
  // The expected bytes go through the same code-page conversion, since the block's short texts are
  // stored as code-page bytes and not as wide characters.
  const std::string plusMinus = win::WideToAnsi(u"±0.5").value();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&block[m::kPermissibleChar])), plusMinus);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&block[m::kUnitChar])), "mm");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&block[m::kSymbolChamferingChar])), "C");
  EXPECT_EQ(shared::ReadI32LE(&block[m::kMeasureLineHeight]), 600);
  // These flags take a single byte each, so they are read as signed bytes and not with the 16-bit
  // or 32-bit readers.
  EXPECT_EQ(static_cast<int8_t>(block[m::kValid]), 0);
  EXPECT_EQ(static_cast<int8_t>(block[m::kCharPermeate]), 1);
  core::DocumentAccessReference() = &access;
}

// The texts of the text-frame style defaults travel as text-block handles
// of the record's texts, which the component reads during the call.
TEST_F(ComponentSettingsTest, TextFrameStyleTextsTravelAsTextBlockHandles) {
  // Stores a text of its own under record 5007, field 18, so that the font seen by the component
  // can only come from the store and not from a default.
  coretest::StoreWideText(5007, 18, u"明朝体");
  struct Reading : coretest::CopyingDocumentAccess {
    std::u16string kanjiFont;
    uint32_t count = 0;
    HRESULT SetByCode(LONG code, void* in) override {
      if (code == blocks::TextFrameStyleBlock::kCode) {
        // Unlike the measure-line block, whose handles name `CScriptString` holders, this block's
        // handles name the text block itself. Resolving one kind with the other kind's function
        // would read the wrong structure.
        const auto* block =
            static_cast<const shared::ScriptTextBlock*>(BwTextBlockFromHandle(shared::ReadU32LE(
                static_cast<uint8_t*>(in) + blocks::TextFrameStyleBlock::kKanjiFont)));
        if (block) {
          kanjiFont = block->units;
          count = block->count;
        }
      }
      return CopyingDocumentAccess::SetByCode(code, in);
    }
  } reading;
  core::DocumentAccessReference() = &reading;
  core::HandComponentSettingsBlock(blocks::TextFrameStyleBlock::kCode);
  core::DocumentAccessReference() = &access;
  EXPECT_EQ(reading.kanjiFont, u"明朝体");
  // The count is 4 for a text of three UTF-16 units, one more than its length.
  EXPECT_EQ(reading.count, 4u);
}

TEST_F(ComponentSettingsTest, StoredValuesLongerThanTheirTargetsAreCut) {
  using m = blocks::MeasureLineBlock;
  // Twenty-five ids, 100 to 124, are stored, more than the target takes. The first twenty, 100 to
  // 119, must arrive in order.
  std::vector<uint8_t> ids(25 * 4);
  for (int32_t i = 0; i < 25; ++i) shared::PutI32LE(&ids[4 * i], 100 + i);
  StoreBlock(core::kHiddenDialogsRecord, 1, ids);
  std::array<int32_t, core::kHiddenDialogIdCount> loaded{};
  core::LoadHiddenDialogIds(loaded);
  for (int32_t i = 0; i < 20; ++i) EXPECT_EQ(loaded[i], 100 + i);

  // 300 bytes are stored for a block of 242. The first 242 values are all different, so a copy
  // that is shifted as well as one that is too short would show.
  std::vector<uint8_t> pattern(300);
  for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<uint8_t>(i);
  StoreBlock(5030, 1, pattern);
  EXPECT_EQ(HandedBlock(access, 17), std::vector<uint8_t>(pattern.begin(), pattern.begin() + 242));

  // 120 items of 8 bytes are stored, 960 bytes in all. The block takes 101 of them, so the count
  // reads 101 and 101 * 8 = 808 bytes follow from offset 20, where the items begin.
  std::vector<uint8_t> items(120 * 8);
  for (size_t i = 0; i < items.size(); ++i) items[i] = static_cast<uint8_t>(i * 3);
  StoreBlock(5031, 7, items);
  const std::vector<uint8_t> gradation = HandedBlock(access, 16);
  EXPECT_EQ(shared::ReadU16LE(&gradation[blocks::GradationBlock::kCount]), 101);
  EXPECT_TRUE(std::equal(items.begin(), items.begin() + 808, gradation.begin() + 20));

  coretest::StoreText(5032, 52, u"±0.1234567890123");        // 12 bytes of array
  coretest::StoreText(5032, 55, u"ミリメートルの単位です");  // two-byte characters
  const std::vector<uint8_t> block = HandedBlock(access, 26);
  const std::string cut(reinterpret_cast<const char*>(&block[m::kPermissibleChar]));
  // The sign takes two bytes in the code page and "0.1234567" takes nine: 11 bytes of text, with
  // the closing zero in the twelfth. The cut counts bytes, not characters, and keeps room for that
  // zero.
  EXPECT_EQ(cut, win::WideToAnsi(u"±0.1234567").value());
  EXPECT_EQ(block[m::kPermissibleChar + 11], 0);
  const std::string unit(reinterpret_cast<const char*>(&block[m::kUnitChar]));
  // Seven characters of two bytes each remain, 14 bytes. Converting them back to wide text shows
  // that the cut leaves no half of a two-byte character at the end.
  EXPECT_EQ(win::AnsiToWide(unit).value(), u"ミリメートルの");
}

TEST_F(ComponentSettingsTest, TheFirstStartWritesTheLineStockPath) {
  shared::CScriptString folder;
  core::GetCommonProfileFolder(folder);
  shared::CScriptString path;
  core::LoadStockFilePath(core::kLineStockPathRecord, path);
  // The file name is appended to the folder as it was returned, with no separator put between
  // them.
  const std::u16string expected = std::u16string(folder.View()) + u"Dr11_stk.ulp";
  EXPECT_EQ(path.View(), expected);
  // The load does more than read: when no path is stored it also writes the one it made into field
  // 1 of the record.
  EXPECT_EQ(coretest::StoredWideText(core::kLineStockPathRecord, 1), expected);

  shared::CScriptString second;
  core::LoadStockFilePath(core::kSecondStockPathRecord, second);
  // The record passed in also chooses the default file name, which ends in .uhp for the second
  // path and .ulp for the first.
  EXPECT_EQ(second.View(), std::u16string(folder.View()) + u"Dr11_stk.uhp");
}

// A component that answers every get with its own values.
class AnsweringAccess final : public coretest::CopyingDocumentAccess {
 public:
  // Writes only the fields the unload test checks and reports success for every code, so the other
  // blocks are saved as the core prepared them. It does not call the base and therefore notes the
  // code in `gets` itself.
  HRESULT GetByCode(LONG code, void* out) override {
    gets.push_back(code);
    if (code == 12) {
      shared::PutI32LE(static_cast<uint8_t*>(out) + blocks::InputLineBlock::kColor, 0x00ABCDEF);
    }
    if (code == 16) {
      auto* block = static_cast<uint8_t*>(out);
      // The count field works in both directions: on entry it holds how many items the caller has
      // room for, on return how many were written. The entry value is kept in `capacity` before it
      // is overwritten.
      capacity = shared::ReadU16LE(block + blocks::GradationBlock::kCount);
      shared::PutU16LE(block + blocks::GradationBlock::kCount, 1);
      // The one item starts at offset 20 and consists of two 32-bit values, 50 and 0xFF.
      shared::PutI32LE(block + 20, 50);
      shared::PutI32LE(block + 24, 0x0000FF);
    }
    if (code == 26) {
      // Texts come back through holders that the caller puts into the block before the get; the
      // component fills the holder and leaves the handle as it is.
      auto* holder = static_cast<shared::CScriptString*>(BwPointerFromHandle(
          shared::ReadU32LE(static_cast<uint8_t*>(out) + blocks::MeasureLineBlock::kAlphabetFont)));
      if (holder) holder->SetText(u"Arial");
    }
    // For code 8 the caller passes the address of a pointer, not a buffer. It receives the address
    // of the component's own block, which must stay valid while the core reads it.
    if (code == 8) *static_cast<const uint8_t**>(out) = textFrameStyle.data();
    return 0;
  }
  std::array<uint8_t, blocks::TextFrameStyleBlock::kSize> textFrameStyle{};
  uint16_t capacity = 0;
};

TEST_F(ComponentSettingsTest, UnloadSavesFlaggedRecordsAndReadsBackTheBlocksInOrder) {
  AnsweringAccess component;
  shared::CScriptString kanji(u"明朝");
  // The handle refers to the text block inside `kanji`, so both the string and the handle must
  // live, and the string stay unchanged, until the save has read the text.
  win::ScopedPointerHandle kanjiHandle(win::TextBlockAddress{kanji.Block()});
  shared::PutU32LE(&component.textFrameStyle[blocks::TextFrameStyleBlock::kKanjiFont],
                   kanjiHandle.Get());
  shared::PutI32LE(&component.textFrameStyle[blocks::TextFrameStyleBlock::kCharSize], 120);
  core::DocumentAccessReference() = &component;
  core::SetLastInputModes(205, 251);
  core::AutoBackupSettings backup{};
  core::GetAutoBackupSettings(backup);
  core::SetPatternSettings(7, 8, 9);
  core::SaveComponentSettings();
  core::DocumentAccessReference() = &access;

  // The codes are asked in a fixed order that is not numeric: 17 and 16 come before 14, and 9
  // before 8. The page setup, code 10, is absent because `SavePageSetupBlock` saves it separately.
  EXPECT_EQ(component.gets,
            (std::vector<LONG>{12, 13, 15, 17, 16, 14, 18, 19, 20, 21, 23, 24, 26, 9, 8}));
  // The unload only reads from the component and hands nothing back to it.
  EXPECT_TRUE(component.sets.empty());
  EXPECT_EQ(component.capacity, blocks::GradationBlock::kMaxItems);
  EXPECT_EQ(coretest::StoredLong(5024, 1), 205);
  EXPECT_EQ(coretest::StoredLong(5024, 2), 251);
  EXPECT_EQ(coretest::StoredLong(5002, 4), 3);
  EXPECT_EQ(coretest::StoredLong(5042, 1), 7);
  // Records 5006 and 5055 stay absent: the save does not write them out with defaults.
  EXPECT_EQ(coretest::StoredLong(5006, 1), std::nullopt);
  EXPECT_EQ(coretest::StoredLong(5055, 1), std::nullopt);
  EXPECT_EQ(coretest::StoredLong(5025, 1), 0x00ABCDEF);
  const auto items = StoredBytes(5031, 7);
  ASSERT_TRUE(items);
  // The stored bytes begin with two 16-bit words, the second being the length of what follows. One
  // item was returned, so the length is 8 and only those 8 bytes are kept, not the whole capacity.
  EXPECT_EQ(*items, (std::vector<uint8_t>{5, 0, 8, 0, 50, 0, 0, 0, 0xFF, 0, 0, 0}));
  EXPECT_EQ(coretest::StoredWideText(5032, 48), u"Arial");
  EXPECT_EQ(coretest::StoredWideText(5007, 18), u"明朝");
  EXPECT_EQ(coretest::StoredLong(5007, 20), 120);

  // What was saved is what the next start hands over.
  const std::vector<uint8_t> line = HandedBlock(access, 12);
  EXPECT_EQ(shared::ReadI32LE(&line[blocks::InputLineBlock::kColor]), 0x00ABCDEF);
}

TEST_F(ComponentSettingsTest, SlideDefaultsHandTheirColourArraysAndSaveThem) {
  using s = blocks::SlideTemplateBlock;
  // The defaults are checked first, so that the count of 3 found at the end can be told from the
  // original 2.
  const std::vector<uint8_t> block = HandedBlock(access, 27);
  EXPECT_EQ(shared::ReadI32LE(&block[s::kColorCount]), 2);
  EXPECT_EQ(shared::ReadI32LE(&block[s::kFrameCount]), 30);

  std::array<uint8_t, s::kSize> given{};
  shared::PutI32LE(&given[s::kColorCount], 3);
  std::array<uint8_t, 12> positions{};
  std::array<uint8_t, 12> colours{};
  // Three entries: positions 0, 10, 20 and colours 0x100, 0x200, 0x300, each a 32-bit value.
  for (int32_t i = 0; i < 3; ++i) {
    shared::PutI32LE(&positions[4 * i], 10 * i);
    shared::PutI32LE(&colours[4 * i], 0x100 * (i + 1));
  }
  // The block names its two arrays by handle. The arrays and the handles must outlive the call
  // that saves and hands over the block.
  win::ScopedPointerHandle p(positions.data());
  win::ScopedPointerHandle c(colours.data());
  shared::PutU32LE(&given[s::kPositions], p.Get());
  shared::PutU32LE(&given[s::kColors], c.Get());
  access.sets.clear();
  core::SaveAndHandOverBlock(27, given.data());
  // One call does both jobs, and the component is set exactly once.
  ASSERT_EQ(access.Codes(), std::vector<LONG>{27});
  // The second 16-bit word counts elements here, not bytes: 3 for the 32-bit values 0, 10 and 20
  // that follow it.
  EXPECT_EQ(*StoredBytes(5040, 20),
            (std::vector<uint8_t>{8, 0, 3, 0, 0, 0, 0, 0, 10, 0, 0, 0, 20, 0, 0, 0}));
  EXPECT_EQ(HandedBlock(access, 27)[s::kColorCount], 3);
}

// A component whose page-setup block answers as a binary value.
class PageSetupAccess final : public coretest::CopyingDocumentAccess {
 public:
  HRESULT GetByCode(LONG code, void* out) override {
    gets.push_back(code);
    // For code 10 the output is an `SprValue` that wraps the bytes, not a plain buffer as for code
    // 12. `page` must keep at least 1936 bytes, because that length is passed regardless of its
    // size.
    if (code == 10) SprValueFromBytes(static_cast<SprValue*>(out), page.data(), 1936);
    return 0;
  }
  std::vector<uint8_t> page = std::vector<uint8_t>(1936, 0x5A);
};

TEST_F(ComponentSettingsTest, ThePageSetupBlockIsSavedAndHandedOverAtTheNextStart) {
  PageSetupAccess component;
  // The first and last bytes differ from the filling, so a block that is shifted or cut short does
  // not compare equal.
  component.page[0] = 1;
  component.page[1935] = 2;
  core::DocumentAccessReference() = &component;
  core::SavePageSetupBlock();
  core::DocumentAccessReference() = &access;
  EXPECT_EQ(component.gets, std::vector<LONG>{10});
  const auto stored = StoredBytes(core::kPageSetupRecord, 1);
  ASSERT_TRUE(stored);
  // The store keeps 4 bytes ahead of the block, and the 16-bit word at offset 2 gives its length,
  // 1936.
  ASSERT_EQ(stored->size(), 4u + 1936u);
  EXPECT_EQ(shared::ReadU16LE(&(*stored)[2]), 1936);
  EXPECT_TRUE(core::HandPageSetupBlock());
  ASSERT_NE(access.Find(10), nullptr);
  // The component gets back the 1936 bytes alone, without the 4 that precede them in the store.
  EXPECT_EQ(access.Find(10)->bytes, component.page);
}

// A component whose gets fail for every code.
class RefusingAccess final : public coretest::CopyingDocumentAccess {
 public:
  HRESULT GetByCode(LONG code, void* out) override {
    // The base is called for its record of the code, which the check after the loop needs; the
    // failure is returned whatever the base answers.
    CopyingDocumentAccess::GetByCode(code, out);
    return E_FAIL;
  }
};

// An unload that cannot read a block back keeps what is stored: a start
// that never made the component (or a component that refuses) must not
// turn the user's settings into zeros.
TEST_F(ComponentSettingsTest, UnloadWithoutTheComponentsBlocksKeepsTheStoredRecords) {
  struct Case {
    const char* name;
    IDocumentAccess* component;
  };
  RefusingAccess refusing;
  const Case cases[] = {{"no component", nullptr}, {"refusing component", &refusing}};
  for (const Case& c : cases) {
    // None of the stored values is zero, so a save that wrote out an empty block would change
    // them.
    coretest::StoreLong(5025, 1, 0x00123456);
    coretest::StoreBlock(5031, 7, {50, 0, 0, 0, 0xFF, 0, 0, 0});
    coretest::StoreLong(5033, 37, 9);
    const auto items = StoredBytes(5031, 7);
    ASSERT_TRUE(items);
    // The reference is null in the first turn, so the save must cope with having no component to
    // ask.
    core::DocumentAccessReference() = c.component;
    core::SaveComponentSettings();
    core::DocumentAccessReference() = &access;
    EXPECT_EQ(coretest::StoredLong(5025, 1), 0x00123456) << c.name;
    EXPECT_EQ(StoredBytes(5031, 7), items) << c.name;
    EXPECT_EQ(coretest::StoredLong(5033, 37), 9) << c.name;
  }
  // A refusal does not end the sequence: after code 12 fails, the remaining codes are still asked,
  // each once. The component takes part in one turn only, so the list appears once.
  EXPECT_EQ(refusing.gets,
            (std::vector<LONG>{12, 13, 15, 17, 16, 14, 18, 19, 20, 21, 23, 24, 26, 9, 8}));
}

}  // namespace
