// The file dialogs' saved layout: the bytes of the state record and of the
// shared filer value, where they are kept (settings records by id, a named
// value, "Common\Filer" "Dialog"), the items a record of each version
// restores, the second record's items, the rules of what is stored after
// Cancel and for the view styles, and blocks that do not hold together.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FileDialogLayout.h"
#include "ProcessStateGuard.h"
#include "win/Registry.h"

namespace {

using core::FileDialogClosingState;
using core::FileDialogLayoutOptions;
using core::FileDialogSavedLayout;
using core::FileDialogStateRecord;
using core::FilerLayoutValue;

// The records' path as the file dialogs' callers give it.
constexpr char16_t kRecordPath[] = u"\\Dravik\\11.0\\USER\\Dialog2\\";
constexpr char16_t kMakerRoot[] = u"SOFTWARE\\Brindlewax\\";

// Bytes laid out item by item as the record's table gives them, apart
// from the code under test.
class Bytes {
 public:
  Bytes& U16(uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
    return *this;
  }
  Bytes& I32(int32_t v) {
    U16(static_cast<uint16_t>(static_cast<uint32_t>(v)));
    return U16(static_cast<uint16_t>(static_cast<uint32_t>(v) >> 16));
  }
  Bytes& Units(std::u16string_view text) {
    for (char16_t c : text) U16(c);
    return U16(0);
  }
  // The items.
  Bytes& Short(int16_t v) { return U16(1).U16(2).U16(static_cast<uint16_t>(v)); }
  Bytes& Long(int32_t v) { return U16(2).U16(4).I32(v); }
  Bytes& Flag(int32_t v) { return U16(5).U16(4).I32(v); }
  Bytes& Text(std::u16string_view text) {
    if (text.empty()) return U16(3).U16(0);
    return U16(3).U16(static_cast<uint16_t>(text.size() * 2 + 2)).Units(text);
  }
  // The size leaves out the count word.
  Bytes& List(const std::vector<std::u16string>& texts) {
    uint16_t size = 0;
    for (const auto& t : texts) size += static_cast<uint16_t>(t.size() * 2 + 2 + 2);
    U16(4).U16(size).U16(static_cast<uint16_t>(texts.size()));
    for (const auto& t : texts) U16(static_cast<uint16_t>(t.size() * 2 + 2)).Units(t);
    return *this;
  }
  Bytes& Data(const std::vector<uint8_t>& data) {
    U16(6).U16(static_cast<uint16_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return *this;
  }
  // The block: u16 length - 2, u16 version, 92 zero bytes, the items.
  std::vector<uint8_t> Block(uint16_t version) const {
    Bytes head;
    head.U16(static_cast<uint16_t>(2 + 92 + b.size())).U16(version);
    head.b.resize(96, 0);
    head.b.insert(head.b.end(), b.begin(), b.end());
    return head.b;
  }

  std::vector<uint8_t> b;
};

// Items 1-10 of the sample record, then 11-14, then 15.
Bytes SampleItems(int upTo, int16_t style = 2) {
  Bytes items;
  items.Text(u"C:\\文書\\図面")
      .Short(1)
      .Short(style)
      .Text(u"plan.bdd")
      .List({u"plan.bdd", u"x"})
      .Text(u"")
      .Long(10)
      .Long(20)
      .Long(640)
      .Long(480);
  if (upTo >= 14) items.Flag(1).Flag(0).Flag(1).List({u"見積"});
  if (upTo >= 15) items.Data({7, 8, 9});
  return items;
}

FileDialogStateRecord SampleRecord() {
  FileDialogStateRecord r;
  r.currentFolder = u"C:\\文書\\図面";
  r.folderTreeShown = 1;
  r.viewStyle = 2;
  r.lastFileName = u"plan.bdd";
  r.nameHistory = {u"plan.bdd", u"x"};
  r.windowLeft = 10;
  r.windowTop = 20;
  r.windowWidth = 640;
  r.windowHeight = 480;
  r.menuBarShown = true;
  r.statusBarShown = false;
  r.searchFieldsShown = true;
  r.searchHistory = {u"見積"};
  r.engineState = {7, 8, 9};
  return r;
}

std::u16string RecordKey(uint16_t id) {
  std::u16string key = std::u16string(kMakerRoot) + u"Dravik\\11.0\\USER\\Dialog2\\";
  for (char c : std::to_string(id)) key.push_back(static_cast<char16_t>(c));
  return key;
}

void PutBinary(HKEY root, const std::u16string& key, const char16_t* name,
               const std::vector<uint8_t>& bytes) {
  HKEY opened = nullptr;
  ASSERT_EQ(
      RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &opened, nullptr),
      ERROR_SUCCESS);
  EXPECT_EQ(
      RegSetValueExW(opened, name, 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size())),
      ERROR_SUCCESS);
  RegCloseKey(opened);
}

std::optional<std::vector<uint8_t>> GetBinary(HKEY root, const std::u16string& key,
                                              const char16_t* name) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(root, key.c_str(), 0, KEY_ALL_ACCESS, &opened) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  DWORD size = 0;
  DWORD type = 0;
  std::optional<std::vector<uint8_t>> bytes;
  if (RegQueryValueExW(opened, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
    bytes.emplace(size);
    RegQueryValueExW(opened, name, nullptr, &type, bytes->data(), &size);
  }
  RegCloseKey(opened);
  return bytes;
}

// A state record as the data block of a settings record keeps it: the
// block's tag 5 and length, then the record after its first word.
std::vector<uint8_t> AsRecordValue(const std::vector<uint8_t>& block) {
  Bytes value;
  value.U16(5).U16(static_cast<uint16_t>(block.size() - 2));
  value.b.insert(value.b.end(), block.begin() + 2, block.end());
  return value.b;
}

void PutRecord(uint16_t id, const std::vector<uint8_t>& block) {
  PutBinary(HKEY_CURRENT_USER, RecordKey(id), u"0", AsRecordValue(block));
}

class FileDialogLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    guard_.Reset([] {
      RegDeleteTreeW(HKEY_CURRENT_USER, u"SOFTWARE\\Brindlewax");
      RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax");
    });
  }

  static FileDialogLayoutOptions Options(uint32_t flags = 0) {
    FileDialogLayoutOptions options;
    options.flags = flags;
    options.recordId = 2003;
    options.recordPath = kRecordPath;
    return options;
  }

  testsupport::ProcessStateGuard guard_;
};

constexpr uint32_t kCenter = FileDialogLayoutOptions::kCenterOnMainWindow;
constexpr uint32_t kKeepStyle = FileDialogLayoutOptions::kKeepViewStyle;

TEST_F(FileDialogLayout, TheStateRecordIsVersionThreeWithItsItemsInTheirOrder) {
  const std::vector<uint8_t> want = SampleItems(15).Block(3);
  EXPECT_EQ(core::BuildStateRecordBlock(SampleRecord()), want);
  // The first word is the length less 2; 92 zero bytes follow the version.
  ASSERT_GE(want.size(), 96u);
  EXPECT_EQ(want[0] | (want[1] << 8), static_cast<int>(want.size() - 2));
  // An empty folder is an item of size 0 without payload.
  FileDialogStateRecord none;
  const std::vector<uint8_t> block = core::BuildStateRecordBlock(none);
  EXPECT_EQ(std::vector<uint8_t>(block.begin() + 96, block.begin() + 100),
            (std::vector<uint8_t>{3, 0, 0, 0}));
}

TEST_F(FileDialogLayout, AllFifteenItemsComeBackThroughTheSettingsRecord) {
  FileDialogSavedLayout first;
  first.Load(Options(kCenter | kKeepStyle));
  FileDialogClosingState closing;
  closing.current = SampleRecord();
  closing.current.viewStyle = 4;
  closing.endedWithOk = true;
  first.Save(Options(kCenter | kKeepStyle), closing);

  // The record's data block: tag 5, the length, the record after its
  // first word.
  FileDialogStateRecord stored = SampleRecord();
  stored.viewStyle = 4;
  const auto value = GetBinary(HKEY_CURRENT_USER, RecordKey(2003), u"0");
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(*value, AsRecordValue(SampleItems(15, 4).Block(3)));

  FileDialogSavedLayout second;
  second.Load(Options(kCenter | kKeepStyle));
  EXPECT_EQ(second.State(), stored);
}

TEST_F(FileDialogLayout, AVersionOneRecordRestoresItemsOneToTenOnly) {
  PutRecord(2003, SampleItems(10).Block(1));
  FileDialogLayoutOptions options = Options();
  options.defaultPanes = core::kDefaultPaneStatusBar;
  FileDialogSavedLayout layout;
  layout.Load(options);
  FileDialogStateRecord want = SampleRecord();
  // Menu bar, status bar (shown by defaultPanes), search fields, the
  // search history and the engine's block keep their defaults.
  want.menuBarShown = false;
  want.statusBarShown = true;
  want.searchFieldsShown = false;
  want.searchHistory.clear();
  want.engineState.clear();
  EXPECT_EQ(layout.State(), want);
}

// The layout tells which items a stored record supplied, so that the
// window can tell a stored state from a default: none without a record or
// with a block shorter than its header; items 1-10 (bits 0x07F) from a
// version-1 record, 1-14 (0x7FF) from version 2, all (0xFFF) from version
// 3; a second record adds the items of its mask.
TEST_F(FileDialogLayout, TheLayoutTellsWhichItemsARecordSupplied) {
  struct Case {
    const char* name;
    uint16_t recordId;
    std::vector<uint8_t> first;  // empty: nothing stored
    std::vector<uint8_t> second;
    uint32_t itemsRead;
  };
  const std::vector<uint8_t> shortBlock(40, 0);
  const Case cases[] = {
      {"no record id", 0xFFFF, {}, {}, 0},
      {"nothing stored", 2003, {}, {}, 0},
      {"a block shorter than its header", 2003, shortBlock, {}, 0},
      {"version 1", 2003, SampleItems(10).Block(1), {}, 0x07F},
      {"version 2", 2003, SampleItems(14).Block(2), {}, 0x7FF},
      {"version 3", 2003, SampleItems(15).Block(3), {}, 0xFFF},
      {"the second record alone", 2003, {}, SampleItems(15).Block(3), 0xB86},
      // Items 1-10 and the second record's; item 14 from neither.
      {"a version-1 first and a second record", 2003, SampleItems(10).Block(1),
       SampleItems(15).Block(3), 0xBFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RegDeleteTreeW(HKEY_CURRENT_USER, u"SOFTWARE\\Brindlewax");
    if (!c.first.empty()) PutRecord(2003, c.first);
    if (!c.second.empty()) PutRecord(2004, c.second);
    FileDialogLayoutOptions options = Options();
    options.recordId = c.recordId;
    options.recordId2 = 2004;
    options.record2Items = 2950;
    options.defaultPanes = core::kDefaultPaneFolderTree;
    FileDialogSavedLayout layout;
    layout.Load(options);
    EXPECT_EQ(layout.ItemsRead(), c.itemsRead);
  }
}

TEST_F(FileDialogLayout, AVersionOneRecordIgnoresItemsItDoesNotHold) {
  // Items 11-15 after a version-1 record's ten are not read.
  PutRecord(2003, SampleItems(15).Block(1));
  FileDialogSavedLayout layout;
  layout.Load(Options());
  EXPECT_FALSE(layout.State().menuBarShown);
  EXPECT_TRUE(layout.State().engineState.empty());
  EXPECT_EQ(layout.State().currentFolder, u"C:\\文書\\図面");
  // A version-2 record holds items 1-14.
  PutRecord(2003, SampleItems(15).Block(2));
  FileDialogSavedLayout two;
  two.Load(Options());
  FileDialogStateRecord want = SampleRecord();
  want.engineState.clear();
  EXPECT_EQ(two.State(), want);
}

TEST_F(FileDialogLayout, TheSecondRecordGivesTheItemsOfItsMask) {
  PutRecord(2003, SampleItems(15).Block(3));
  Bytes second;
  second.Text(u"D:\\other")
      .Short(0)
      .Short(1)
      .Text(u"other.bdd")
      .List({u"other"})
      .Text(u"kind")
      .Long(1)
      .Long(2)
      .Long(3)
      .Long(4)
      .Flag(0)
      .Flag(1)
      .Flag(0)
      .List({u"s"})
      .Data({1});
  PutRecord(2004, second.Block(3));
  FileDialogLayoutOptions options = Options();
  options.recordId2 = 2004;
  options.record2Items = 2950;
  ASSERT_EQ(options.record2Items, 0xB86u);
  FileDialogSavedLayout layout;
  layout.Load(options);
  FileDialogStateRecord want = SampleRecord();
  // Folder tree, view style, menu bar, status bar, search fields and the
  // engine's block from the second record.
  want.folderTreeShown = 0;
  want.viewStyle = 1;
  want.menuBarShown = false;
  want.statusBarShown = true;
  want.searchFieldsShown = false;
  want.engineState = {1};
  EXPECT_EQ(layout.State(), want);

  // Both records get the same items when the dialog closes.
  FileDialogClosingState closing;
  closing.current = SampleRecord();
  closing.lastListStyle = 2;
  closing.endedWithOk = true;
  layout.Save(options, closing);
  EXPECT_EQ(GetBinary(HKEY_CURRENT_USER, RecordKey(2003), u"0"),
            GetBinary(HKEY_CURRENT_USER, RecordKey(2004), u"0"));
}

TEST_F(FileDialogLayout, AfterCancelTheFolderAndEngineStateReadAtTheStartAreStored) {
  PutRecord(2003, SampleItems(15).Block(3));
  FileDialogSavedLayout layout;
  layout.Load(Options(kCenter));
  FileDialogClosingState closing;
  closing.current = SampleRecord();
  closing.current.currentFolder = u"E:\\browsed";
  closing.current.engineState = {42};
  closing.current.lastFileName = u"typed.bdd";
  closing.lastListStyle = 2;
  closing.endedWithOk = false;
  layout.Save(Options(kCenter), closing);
  FileDialogSavedLayout again;
  again.Load(Options(kCenter));
  EXPECT_EQ(again.State().currentFolder, u"C:\\文書\\図面");
  EXPECT_EQ(again.State().engineState, (std::vector<uint8_t>{7, 8, 9}));
  EXPECT_EQ(again.State().lastFileName, u"typed.bdd");

  // After OK the dialog's own.
  closing.endedWithOk = true;
  again.Save(Options(kCenter), closing);
  FileDialogSavedLayout third;
  third.Load(Options(kCenter));
  EXPECT_EQ(third.State().currentFolder, u"E:\\browsed");
  EXPECT_EQ(third.State().engineState, (std::vector<uint8_t>{42}));
}

TEST_F(FileDialogLayout, StylesThreeAndFourAreStoredAsTheLastListStyle) {
  struct Case {
    int16_t inUse;
    int16_t lastList;
    bool keep;
    int16_t stored;
  };
  const Case cases[] = {{3, 1, false, 1}, {3, 2, false, 2}, {4, 2, false, 2}, {4, 1, false, 1},
                        {2, 2, false, 2}, {3, 2, true, 3},  {4, 1, true, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.inUse << " " << c.lastList << " " << c.keep);
    FileDialogSavedLayout layout;
    const FileDialogLayoutOptions options = Options(c.keep ? kKeepStyle : 0);
    layout.Load(options);
    FileDialogClosingState closing;
    closing.current.viewStyle = c.inUse;
    closing.lastListStyle = c.lastList;
    closing.endedWithOk = true;
    layout.Save(options, closing);
    FileDialogSavedLayout again;
    again.Load(options);
    EXPECT_EQ(again.State().viewStyle, c.stored);
  }
}

TEST_F(FileDialogLayout, ADialogThatCannotBeResizedStoresNoWindow) {
  FileDialogSavedLayout layout;
  layout.Load(Options());
  FileDialogClosingState closing;
  closing.current = SampleRecord();
  closing.endedWithOk = true;
  const FileDialogStateRecord stored = layout.StateToStore(Options(), closing);
  EXPECT_EQ(stored.windowLeft, -1);
  EXPECT_EQ(stored.windowTop, -1);
  EXPECT_EQ(stored.windowWidth, -1);
  EXPECT_EQ(stored.windowHeight, -1);
  EXPECT_EQ(layout.StateToStore(Options(kCenter), closing).windowWidth, 640);
}

TEST_F(FileDialogLayout, TheFilerValueIsVersionOneWithThirteenLongs) {
  const std::u16string key = std::u16string(kMakerRoot) + u"Common\\Filer";
  // Nothing known yet: -1 for the splitter and the widths, 0 for the viewer.
  FileDialogSavedLayout layout;
  layout.Load(Options());
  FileDialogClosingState closing;
  closing.endedWithOk = true;
  layout.Save(Options(), closing);
  Bytes unknown;
  unknown.Text(u"").Short(0).Long(-1).Long(0).Long(0).Long(0).Long(0);
  for (int i = 0; i < 8; ++i) unknown.Long(-1);
  EXPECT_EQ(GetBinary(HKEY_CURRENT_USER, key, u"Dialog"), unknown.Block(1));

  Bytes known;
  known.Text(u"名前").Short(5).Long(180).Long(1).Long(2).Long(300).Long(200);
  for (int i = 0; i < 8; ++i) known.Long(60 + i);
  PutBinary(HKEY_CURRENT_USER, key, u"Dialog", known.Block(1));
  FileDialogSavedLayout reader;
  reader.Load(Options());
  FilerLayoutValue want;
  want.columnText = u"名前";
  want.columnNumber = 5;
  want.splitterPosition = 180;
  want.viewerLeft = 1;
  want.viewerTop = 2;
  want.viewerWidth = 300;
  want.viewerHeight = 200;
  for (int i = 0; i < 8; ++i) want.columnWidths[i] = 60 + i;
  EXPECT_EQ(reader.Filer(), want);
  // A value of another version is ignored.
  PutBinary(HKEY_CURRENT_USER, key, u"Dialog", known.Block(2));
  FileDialogSavedLayout other;
  other.Load(Options());
  EXPECT_EQ(other.Filer(), FilerLayoutValue{});
}

TEST_F(FileDialogLayout, NoSavedLayoutNeitherReadsNorWrites) {
  PutRecord(2003, SampleItems(15).Block(3));
  const FileDialogLayoutOptions options =
      Options(FileDialogLayoutOptions::kNoSavedLayout | kCenter);
  FileDialogSavedLayout layout;
  layout.Load(options);
  EXPECT_EQ(layout.State(), FileDialogStateRecord{});
  FileDialogClosingState closing;
  closing.current.currentFolder = u"E:\\new";
  closing.endedWithOk = true;
  layout.Save(options, closing);
  EXPECT_EQ(GetBinary(HKEY_CURRENT_USER, RecordKey(2003), u"0"),
            AsRecordValue(SampleItems(15).Block(3)));
  EXPECT_FALSE(
      GetBinary(HKEY_CURRENT_USER, std::u16string(kMakerRoot) + u"Common\\Filer", u"Dialog")
          .has_value());
}

TEST_F(FileDialogLayout, TheNamedValueHoldsTheWholeBlock) {
  FileDialogLayoutOptions options;
  options.flags = FileDialogLayoutOptions::kStateInNamedValue | kCenter;
  options.recordPath = u"Common\\GaijiConv\\FileSelect1";
  FileDialogSavedLayout layout;
  layout.Load(options);
  FileDialogClosingState closing;
  closing.current = SampleRecord();
  closing.lastListStyle = 2;
  closing.endedWithOk = true;
  layout.Save(options, closing);
  EXPECT_EQ(GetBinary(HKEY_CURRENT_USER, std::u16string(kMakerRoot) + u"Common\\GaijiConv",
                      u"FileSelect1"),
            SampleItems(15).Block(3));
  FileDialogSavedLayout again;
  again.Load(options);
  EXPECT_EQ(again.State(), SampleRecord());
}

TEST_F(FileDialogLayout, ReadingHappensOncePerObjectAndStartsFromTheDefaultPanes) {
  FileDialogLayoutOptions options = Options();
  options.defaultPanes = core::kDefaultPaneMenuBar | core::kDefaultPaneFolderTree;
  FileDialogSavedLayout layout;
  layout.Load(options);
  EXPECT_TRUE(layout.State().menuBarShown);
  EXPECT_EQ(layout.State().folderTreeShown, 1);
  EXPECT_FALSE(layout.State().statusBarShown);
  PutRecord(2003, SampleItems(15).Block(3));
  layout.Load(options);
  EXPECT_TRUE(layout.State().currentFolder.empty());
}

// A block with one 16-bit word replaced, and a named bad block.
std::vector<uint8_t> WithWord(std::vector<uint8_t> block, size_t at, uint16_t word) {
  block[at] = static_cast<uint8_t>(word);
  block[at + 1] = static_cast<uint8_t>(word >> 8);
  return block;
}
struct BadBlock {
  const char* what;
  std::vector<uint8_t> block;
};

// Blocks that do not hold together: each leaves every value at its default.
// They are handed over in vectors of their exact size, so that a read past
// the end shows under the address checker.
TEST_F(FileDialogLayout, BlocksThatPassTheirEndLeaveTheDefaults) {
  const std::vector<uint8_t> good = SampleItems(15).Block(3);
  auto with = [&](size_t at, uint16_t word) { return WithWord(good, at, word); };
  // Offsets in the sample: item 1 at 96 (its size at 98), item 5 (the name
  // history) after items 1-4.
  const size_t item5 = 96 + (4 + 18) + 6 + 6 + (4 + 18);
  std::vector<uint8_t> cut = good;
  cut.pop_back();
  std::vector<BadBlock> cases = {
      {"first word below 94", with(0, 93)},
      {"first word past the block", with(0, static_cast<uint16_t>(good.size() - 1))},
      {"unknown version 4", with(2, 4)},
      {"version 0", with(2, 0)},
      {"text size past the block", with(98, 0xFFF0)},
      {"list size past the block", with(item5 + 2, 0xFFF0)},
      {"list count past its item", with(item5 + 4, 200)},
      {"list text size past its item", with(item5 + 6, 0x4000)},
      {"block cut short of its last item", cut},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 96)},
      {"one byte", std::vector<uint8_t>{0x5E}},
      {"empty", {}},
  };
  // The first word of the cut and header-only blocks still tells the
  // whole length, which passes their end.
  for (const BadBlock& c : cases) {
    SCOPED_TRACE(c.what);
    FileDialogStateRecord record;
    EXPECT_FALSE(core::ReadStateRecordBlock(c.block, core::kAllStateItems, record));
    EXPECT_EQ(record, FileDialogStateRecord{});
    FilerLayoutValue filer;
    EXPECT_FALSE(core::ReadFilerLayoutBlock(c.block, filer));
    EXPECT_EQ(filer, FilerLayoutValue{});
  }
  // Through the stored value alike.
  FileDialogLayoutOptions options;
  options.flags = FileDialogLayoutOptions::kStateInNamedValue;
  options.recordPath = u"Common\\GaijiConv\\FileSelect1";
  for (const BadBlock& c : cases) {
    SCOPED_TRACE(c.what);
    PutBinary(HKEY_CURRENT_USER, std::u16string(kMakerRoot) + u"Common\\GaijiConv", u"FileSelect1",
              c.block);
    FileDialogSavedLayout layout;
    layout.Load(options);
    EXPECT_EQ(layout.State(), FileDialogStateRecord{});
  }
  // The intact block reads.
  FileDialogStateRecord record;
  EXPECT_TRUE(core::ReadStateRecordBlock(good, core::kAllStateItems, record));
  EXPECT_EQ(record, SampleRecord());
}

// The sub-keys of a key below the maker's root, in the order the registry
// lists them.
std::vector<std::u16string> SubKeys(const std::u16string& key) {
  std::vector<std::u16string> names;
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
    return names;
  for (DWORD i = 0;; ++i) {
    WCHAR name[256] = {};
    DWORD size = 256;
    if (RegEnumKeyExW(opened, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    names.emplace_back(name);
  }
  RegCloseKey(opened);
  return names;
}

// Record id 0xFFFF is no record: nothing of that id is read or written,
// while a second record still is.
TEST_F(FileDialogLayout, RecordIdFFFFIsNoRecord) {
  const std::u16string records = std::u16string(kMakerRoot) + u"Dravik\\11.0\\USER\\Dialog2";
  const std::vector<uint8_t> kept = AsRecordValue(SampleItems(15).Block(3));
  PutRecord(0xFFFF, SampleItems(15).Block(3));
  FileDialogLayoutOptions options = Options(kCenter | kKeepStyle);
  options.recordId = 0xFFFF;
  FileDialogSavedLayout layout;
  layout.Load(options);
  EXPECT_EQ(layout.State(), FileDialogStateRecord{});
  FileDialogClosingState closing;
  closing.current = SampleRecord();
  closing.current.currentFolder = u"E:\\new";
  closing.endedWithOk = true;
  layout.Save(options, closing);
  EXPECT_EQ(GetBinary(HKEY_CURRENT_USER, RecordKey(0xFFFF), u"0"), kept);
  EXPECT_EQ(SubKeys(records), std::vector<std::u16string>{u"65535"});

  // With a second record only that one is read (its mask) and written.
  Bytes second = SampleItems(15);
  PutRecord(2004, second.Block(3));
  options.recordId2 = 2004;
  options.record2Items = 2950;
  FileDialogSavedLayout both;
  both.Load(options);
  FileDialogStateRecord want;
  want.folderTreeShown = 1;
  want.viewStyle = 2;
  want.menuBarShown = true;
  want.searchFieldsShown = true;
  want.engineState = {7, 8, 9};
  EXPECT_EQ(both.State(), want);
  both.Save(options, closing);
  EXPECT_EQ(GetBinary(HKEY_CURRENT_USER, RecordKey(0xFFFF), u"0"), kept);
  FileDialogStateRecord stored = SampleRecord();
  stored.currentFolder = u"E:\\new";
  EXPECT_EQ(GetBinary(HKEY_CURRENT_USER, RecordKey(2004), u"0"),
            AsRecordValue(core::BuildStateRecordBlock(stored)));
}

// The filer key and the named value's key are opened for writing and made
// when missing (modes 1 and 33): a first dialog on an empty registry
// reads its defaults and leaves both values behind.
TEST_F(FileDialogLayout, MissingKeysAreMadeWhenTheLayoutIsWritten) {
  FileDialogLayoutOptions options;
  options.flags = FileDialogLayoutOptions::kStateInNamedValue | kCenter | kKeepStyle;
  options.recordPath = u"Common\\Fresh\\Deeper\\FileSelect1";
  FileDialogSavedLayout layout;
  layout.Load(options);
  EXPECT_EQ(layout.State(), FileDialogStateRecord{});
  EXPECT_EQ(layout.Filer(), FilerLayoutValue{});
  layout.Filer().splitterPosition = 150;
  FileDialogClosingState closing;
  closing.current = SampleRecord();
  closing.endedWithOk = true;
  layout.Save(options, closing);
  EXPECT_EQ(GetBinary(HKEY_CURRENT_USER, std::u16string(kMakerRoot) + u"Common\\Fresh\\Deeper",
                      u"FileSelect1"),
            SampleItems(15).Block(3));
  FileDialogSavedLayout again;
  again.Load(options);
  EXPECT_EQ(again.State(), SampleRecord());
  EXPECT_EQ(again.Filer().splitterPosition, 150);
}

// Keys the registry refuses (a control character in a name): the dialog
// runs on its defaults and nothing is written there; the shared filer
// value is still kept.
TEST_F(FileDialogLayout, ARecordOrKeyThatCannotBeOpenedLeavesTheDefaults) {
  FileDialogClosingState closing;
  closing.current = SampleRecord();
  closing.endedWithOk = true;
  struct Case {
    const char* what;
    uint32_t flags;
    std::u16string path;
  };
  const Case cases[] = {
      {"named value", FileDialogLayoutOptions::kStateInNamedValue, u"Common\\Bad\x01Key\\Select"},
      {"record", 0, u"\\Dravik\\11.0\\US\x01ER\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RegDeleteTreeW(HKEY_CURRENT_USER, u"SOFTWARE\\Brindlewax");
    FileDialogLayoutOptions options = Options(c.flags | kCenter);
    options.recordPath = c.path;
    options.defaultPanes = core::kDefaultPaneStatusBar;
    FileDialogSavedLayout layout;
    layout.Load(options);
    FileDialogStateRecord defaults;
    defaults.statusBarShown = true;
    EXPECT_EQ(layout.State(), defaults);
    layout.Save(options, closing);
    EXPECT_TRUE(
        GetBinary(HKEY_CURRENT_USER, std::u16string(kMakerRoot) + u"Common\\Filer", u"Dialog")
            .has_value());
    std::vector<std::u16string> made = SubKeys(std::u16string(kMakerRoot));
    EXPECT_EQ(made, std::vector<std::u16string>{u"Common"});
    EXPECT_EQ(SubKeys(std::u16string(kMakerRoot) + u"Common"),
              std::vector<std::u16string>{u"Filer"});
  }
}

// A filer value of version 1 laid out item by item.
std::vector<uint8_t> SampleFilerBlock() {
  Bytes known;
  known.Text(u"名前").Short(5).Long(180).Long(1).Long(2).Long(300).Long(200);
  for (int i = 0; i < 8; ++i) known.Long(60 + i);
  return known.Block(1);
}

// Filer values that do not hold together, read from the stored "Dialog"
// value: each leaves the defaults. Built from an intact version-1 value,
// so that only the fault named stops the reading.
TEST_F(FileDialogLayout, BadFilerValuesLeaveTheDefaults) {
  const std::vector<uint8_t> good = SampleFilerBlock();
  auto with = [&](size_t at, uint16_t word) { return WithWord(good, at, word); };
  std::vector<uint8_t> cut = good;
  cut.pop_back();
  // The length word tells one long item fewer than the value holds.
  const std::vector<uint8_t> shortLength = with(0, static_cast<uint16_t>(good.size() - 2 - 8));
  const size_t columnNumber = 96 + 4 + 6;
  const std::vector<BadBlock> cases = {
      {"first word below 94", with(0, 93)},
      {"first word past the value", with(0, static_cast<uint16_t>(good.size() - 1))},
      {"version 3", with(2, 3)},
      {"version 0", with(2, 0)},
      {"text size past the value", with(98, 0xFFF0)},
      {"number size past the value", with(columnNumber + 2, 0xFFF0)},
      {"number size below its number", with(columnNumber + 2, 1)},
      {"cut short of its last item", cut},
      {"length word short of the last item", shortLength},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 96)},
      {"one byte", std::vector<uint8_t>{0x5E}},
      {"empty", {}},
  };
  const std::u16string key = std::u16string(kMakerRoot) + u"Common\\Filer";
  FileDialogLayoutOptions options = Options();
  options.recordId = 0xFFFF;
  for (const BadBlock& c : cases) {
    SCOPED_TRACE(c.what);
    PutBinary(HKEY_CURRENT_USER, key, u"Dialog", c.block);
    FileDialogSavedLayout layout;
    layout.Load(options);
    EXPECT_EQ(layout.Filer(), FilerLayoutValue{});
  }
  PutBinary(HKEY_CURRENT_USER, key, u"Dialog", good);
  FileDialogSavedLayout layout;
  layout.Load(options);
  EXPECT_EQ(layout.Filer().columnText, u"名前");
  EXPECT_EQ(layout.Filer().columnWidths[7], 67);
}

TEST_F(FileDialogLayout, AStringItemBelowTwoBytesIsNoString) {
  Bytes items;
  items.U16(3).U16(1).b.push_back(0x41);  // size 1: one byte, no string
  items.Short(1).Short(3).Text(u"n").List({}).Text(u"k").Long(1).Long(2).Long(3).Long(4);
  FileDialogStateRecord record;
  record.currentFolder = u"kept?";
  ASSERT_TRUE(core::ReadStateRecordBlock(items.Block(1), core::kAllStateItems, record));
  EXPECT_EQ(record.currentFolder, u"");
  EXPECT_EQ(record.viewStyle, 3);
  EXPECT_EQ(record.lastFileName, u"n");
  EXPECT_EQ(record.fileKindText, u"k");
}

}  // namespace

namespace {

TEST_F(FileDialogLayout, BytesBehindTheLengthWordAreNotRead) {
  std::vector<uint8_t> block = SampleItems(15).Block(3);
  block.insert(block.end(), {0xFF, 0xFF, 0xFF, 0xFF});
  FileDialogStateRecord record;
  EXPECT_TRUE(core::ReadStateRecordBlock(block, core::kAllStateItems, record));
  EXPECT_EQ(record, SampleRecord());
}

TEST_F(FileDialogLayout, ARecordTooLongForItsLengthWordDropsTheEngineStateFirst) {
  FileDialogStateRecord record = SampleRecord();
  record.engineState.assign(70000, 0x5A);
  const std::vector<uint8_t> block = core::BuildStateRecordBlock(record);
  ASSERT_LE(block.size(), 0xFFFFu + 2);
  FileDialogStateRecord read;
  ASSERT_TRUE(core::ReadStateRecordBlock(block, core::kAllStateItems, read));
  FileDialogStateRecord want = SampleRecord();
  want.engineState.clear();
  EXPECT_EQ(read, want);
  // Then the oldest entries of the longer history.
  record.engineState.clear();
  record.nameHistory.assign(4, std::u16string(15000, u'n'));
  record.nameHistory.front() = u"newest";
  ASSERT_TRUE(
      core::ReadStateRecordBlock(core::BuildStateRecordBlock(record), core::kAllStateItems, read));
  // 90,000 bytes of history: the oldest entry goes.
  ASSERT_EQ(read.nameHistory.size(), 3u);
  EXPECT_EQ(read.nameHistory[0], u"newest");
  EXPECT_EQ(read.nameHistory[2].size(), 15000u);
  EXPECT_EQ(read.searchHistory, SampleRecord().searchHistory);
}

}  // namespace
