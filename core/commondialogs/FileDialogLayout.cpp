/*
 * Turns the file dialogs' saved layout into byte blocks and back, and moves those blocks to and
 * from the settings. A block is a header with length word and version, then tagged, sized items
 * known by position alone, so writing and reading must keep the same order. Loading fills filer_
 * and state_, the latter from a named value or from up to two records, the second overriding
 * chosen items. Saving writes filer_ and the closing state. Load belongs before Save, because a
 * dialog not ended with OK stores the folder and engine state held in state_.
 */
#include "FileDialogLayout.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "../app/ProfileRecord.h"
#include "../app/RegistryKeys.h"
#include "shared/ByteOrder.h"

namespace core {

namespace {

// Each item starts with a tag word and a size word; the size does not count these four bytes.
constexpr size_t kItemHeaderSize = 4;
constexpr size_t kLengthWordSize = 2;
// The largest even number a size word can hold, 65534, so a text at the limit still consists of
// whole two-byte units.
constexpr uint16_t kMaxTextBytes = std::numeric_limits<uint16_t>::max() - 1;
// The items each version of the state record holds.
constexpr int kItemsOfVersion[] = {0, 10, 14, 15};

// The items of a block, read by position. Every read checks that the item
// lies inside the block; once one does not, the reader stays failed.
class ItemReader {
 public:
  explicit ItemReader(std::span<const uint8_t> items) : items_(items) {}
  bool Failed() const { return failed_; }

  std::optional<int16_t> Short() {
    const std::span<const uint8_t> payload = Payload(2);
    // Tested through failed_ and not through an empty span, because an item of size 0 is valid for
    // texts and bytes.
    if (failed_) return std::nullopt;
    return shared::ReadI16LE(payload.data());
  }
  std::optional<int32_t> Long() {
    const std::span<const uint8_t> payload = Payload(4);
    if (failed_) return std::nullopt;
    return shared::ReadI32LE(payload.data());
  }
  std::optional<bool> Flag() {
    const std::optional<int32_t> value = Long();
    if (!value) return std::nullopt;
    return *value != 0;
  }
  std::optional<std::u16string> Text() {
    const std::span<const uint8_t> payload = Payload(0);
    if (failed_) return std::nullopt;
    return TextOf(payload);
  }
  std::optional<std::vector<uint8_t>> Bytes() {
    const std::span<const uint8_t> payload = Payload(0);
    if (failed_) return std::nullopt;
    return std::vector<uint8_t>(payload.begin(), payload.end());
  }
  // The size field of a list leaves out its count word.
  std::optional<std::vector<std::u16string>> TextList() {
    if (failed_ || !Fits(kItemHeaderSize)) return Fail<std::vector<std::u16string>>();
    // The count word is added back to the size field, so the payload has at least two bytes and
    // the count below can be read without another check.
    const size_t size = shared::ReadU16LE(&items_[cursor_ + 2]) + size_t{2};
    if (!Fits(kItemHeaderSize + size)) return Fail<std::vector<std::u16string>>();
    const std::span<const uint8_t> payload = items_.subspan(cursor_ + kItemHeaderSize, size);
    // The cursor passes the whole list at once, so bytes left over after the counted texts do not
    // shift the next item.
    cursor_ += kItemHeaderSize + size;
    const uint16_t count = shared::ReadU16LE(payload.data());
    std::vector<std::u16string> texts;
    size_t at = 2;
    for (uint16_t i = 0; i < count; ++i) {
      // The length word and then the text are checked against the list's own payload, so a wrong
      // count or length cannot reach into the following item.
      if (at + 2 > payload.size()) return Fail<std::vector<std::u16string>>();
      const size_t bytes = shared::ReadU16LE(&payload[at]);
      at += 2;
      if (at + bytes > payload.size()) return Fail<std::vector<std::u16string>>();
      texts.push_back(TextOf(payload.subspan(at, bytes)));
      at += bytes;
    }
    return texts;
  }

 private:
  // cursor_ moves only after this check succeeded for the whole item, so it never passes the end
  // of items_.
  bool Fits(size_t bytes) const { return cursor_ + bytes <= items_.size(); }
  template <typename T>
  std::optional<T> Fail() {
    failed_ = true;
    return std::nullopt;
  }
  // The payload of the next item, which must hold at least least bytes;
  // empty when the reader failed.
  std::span<const uint8_t> Payload(size_t least) {
    if (failed_ || !Fits(kItemHeaderSize)) {
      failed_ = true;
      return {};
    }
    const size_t size = shared::ReadU16LE(&items_[cursor_ + 2]);
    // A payload larger than needed is accepted: a short stored with 4 bytes yields its first two,
    // and the cursor still moves by the stored size.
    if (size < least || !Fits(kItemHeaderSize + size)) {
      failed_ = true;
      return {};
    }
    const std::span<const uint8_t> payload = items_.subspan(cursor_ + kItemHeaderSize, size);
    cursor_ += kItemHeaderSize + size;
    return payload;
  }
  // A text of size bytes: none below 2, else its units up to the first NUL.
  static std::u16string TextOf(std::span<const uint8_t> bytes) {
    std::u16string text;
    if (bytes.size() < 2) return text;
    // The condition i + 1 leaves out an odd last byte: 5 bytes give at most two units.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
      const char16_t unit = static_cast<char16_t>(shared::ReadU16LE(&bytes[i]));
      if (unit == u'\0') break;
      text.push_back(unit);
    }
    return text;
  }

  std::span<const uint8_t> items_;
  size_t cursor_ = 0;
  bool failed_ = false;
};

// Collects items in the layout ItemReader expects. The size words are cast to 16 bits without a
// check, so the caller has to compare Size() with the room of a block before using the result, as
// BuildStateRecordBlock does.
class ItemWriter {
 public:
  void Short(int16_t value) {
    Header(LayoutItemTag::kShort, 2);
    PutU16(static_cast<uint16_t>(value));
  }
  void Long(int32_t value) { Long(LayoutItemTag::kLong, value); }
  void Flag(bool value) { Long(LayoutItemTag::kFlag, value ? 1 : 0); }
  void Text(const std::u16string& text) {
    // An empty text is stored with size 0 and no NUL; inside a list it takes a size of 2 and its
    // NUL instead. TextOf reads both as empty.
    if (text.empty()) {
      Header(LayoutItemTag::kText, 0);
      return;
    }
    const std::u16string_view kept = Kept(text);
    Header(LayoutItemTag::kText, TextBytes(kept));
    PutText(kept);
  }
  void TextList(const std::vector<std::u16string>& texts) {
    size_t size = 0;
    // Each entry takes its length word, units and NUL. For "ab" and "c" that is 2 + 6 and 2 + 4,
    // so the size field says 14 while 16 bytes follow it, the count word included.
    for (const std::u16string& text : texts) size += TextBytes(Kept(text)) + size_t{2};
    Header(LayoutItemTag::kTextList, static_cast<uint16_t>(size));
    PutU16(static_cast<uint16_t>(texts.size()));
    for (const std::u16string& text : texts) {
      const std::u16string_view kept = Kept(text);
      PutU16(TextBytes(kept));
      PutText(kept);
    }
  }
  void Bytes(const std::vector<uint8_t>& bytes) {
    Header(LayoutItemTag::kBytes, static_cast<uint16_t>(bytes.size()));
    out_.insert(out_.end(), bytes.begin(), bytes.end());
  }

  // The block: the header for version, then the items.
  std::vector<uint8_t> Block(uint16_t version) const {
    std::vector<uint8_t> block(kLayoutHeaderSize, 0);
    // The length word counts everything after itself, so it is the block's size less 2.
    shared::PutU16LE(&block[0],
                     static_cast<uint16_t>(kLayoutHeaderSize - kLengthWordSize + out_.size()));
    shared::PutU16LE(&block[2], version);
    block.insert(block.end(), out_.begin(), out_.end());
    return block;
  }
  size_t Size() const { return out_.size(); }

 private:
  // A text longer than a size field can tell is cut to what it can.
  static std::u16string_view Kept(const std::u16string& text) {
    // Keeps at most 32766 units; with the NUL they take 65534 bytes, exactly kMaxTextBytes.
    return std::u16string_view(text).substr(0, (kMaxTextBytes - 2) / 2);
  }
  static uint16_t TextBytes(std::u16string_view text) {
    return static_cast<uint16_t>(text.size() * 2 + 2);
  }
  void Long(LayoutItemTag tag, int32_t value) {
    Header(tag, 4);
    // Converted to unsigned before splitting, so negative values keep their bits: -2 is written as
    // the words 0xFFFE and 0xFFFF, low word first.
    PutU16(static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFF));
    PutU16(static_cast<uint16_t>(static_cast<uint32_t>(value) >> 16));
  }
  void Header(LayoutItemTag tag, uint16_t size) {
    PutU16(static_cast<uint16_t>(tag));
    PutU16(size);
  }
  // Writes the low byte first by arithmetic, so the stored form does not depend on the machine's
  // byte order.
  void PutU16(uint16_t value) {
    out_.push_back(static_cast<uint8_t>(value & 0xFF));
    out_.push_back(static_cast<uint8_t>(value >> 8));
  }
  void PutText(std::u16string_view text) {
    for (char16_t unit : text) PutU16(unit);
    PutU16(0);
  }

  std::vector<uint8_t> out_;
};

// The items of a block after its header, and its version; nothing for a
// block shorter than its header or whose first word passes its end.
std::optional<std::pair<uint16_t, std::span<const uint8_t>>> OpenBlock(
    std::span<const uint8_t> block) {
  if (block.size() < kLengthWordSize) return std::nullopt;
  const uint16_t lengthWord = shared::ReadU16LE(block.data());
  if (lengthWord < kLayoutLeastLengthWord) return std::nullopt;
  // A block may be longer than its length word tells; the surplus is ignored. The items answered
  // are a view into the caller's buffer, which must outlive them.
  const size_t length = lengthWord + kLengthWordSize;
  if (length > block.size()) return std::nullopt;
  const uint16_t version = shared::ReadU16LE(&block[2]);
  return std::pair{version, block.subspan(kLayoutHeaderSize, length - kLayoutHeaderSize)};
}

// This order is the stored format and has to match ReadStateRecordBlock item for item. The
// histories and the engine state come separately because BuildStateRecordBlock shortens its own
// copies of them while the record stays untouched.
void WriteStateItems(ItemWriter& out, const FileDialogStateRecord& record,
                     const std::vector<std::u16string>& nameHistory,
                     const std::vector<std::u16string>& searchHistory,
                     const std::vector<uint8_t>& engineState) {
  out.Text(record.currentFolder);
  out.Short(record.folderTreeShown);
  out.Short(record.viewStyle);
  out.Text(record.lastFileName);
  out.TextList(nameHistory);
  out.Text(record.fileKindText);
  out.Long(record.windowLeft);
  out.Long(record.windowTop);
  out.Long(record.windowWidth);
  out.Long(record.windowHeight);
  out.Flag(record.menuBarShown);
  out.Flag(record.statusBarShown);
  out.Flag(record.searchFieldsShown);
  out.TextList(searchHistory);
  out.Bytes(engineState);
}

// The room of the items of a block whose first word is a u16.
constexpr size_t kMaxItemBytes =
    std::numeric_limits<uint16_t>::max() - (kLayoutHeaderSize - kLengthWordSize);

// A data block of a settings record: the state record without its first
// word, which is the block's own length word.
class StateProfileRecord : public CBxProfileRecord {
 public:
  StateProfileRecord(uint16_t id, const std::u16string& path) : CBxProfileRecord(id) {
    SetBasePath(path.c_str());
  }
  std::vector<uint8_t> bytes;

 protected:
  // Called for loading and saving alike; direction decides whether bytes is filled or written.
  // Fields of other types are passed over.
  void ExchangeField(uint16_t index, uint16_t type, int direction) override {
    if (type == kFieldBlock) ExchangeBlock(index, &bytes, type, direction);
  }
};

// The key path and the value name of a named state value.
std::pair<std::u16string, std::u16string> SplitNamedValue(const std::u16string& path) {
  // Splits at the last backslash: "A\B\C" gives the key "A\B" and the value "C". Without a
  // backslash the key path is empty and the whole text is the value name.
  const size_t at = path.rfind(u'\\');
  if (at == std::u16string::npos) return {std::u16string(), path};
  return {path.substr(0, at), path.substr(at + 1)};
}

// Puts back the word a record's data block lacks, so that OpenBlock can read it like a named
// value: 40 bytes become a 42-byte block starting with the word 40. The word is capped at 65535,
// and OpenBlock then ignores the bytes beyond it.
std::vector<uint8_t> WithLengthWord(const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> block(kLengthWordSize);
  shared::PutU16LE(block.data(), static_cast<uint16_t>(std::min<size_t>(
                                     bytes.size(), std::numeric_limits<uint16_t>::max())));
  block.insert(block.end(), bytes.begin(), bytes.end());
  return block;
}

}  // namespace

std::vector<uint8_t> BuildStateRecordBlock(const FileDialogStateRecord& record) {
  std::vector<std::u16string> nameHistory = record.nameHistory;
  std::vector<std::u16string> searchHistory = record.searchHistory;
  std::vector<uint8_t> engineState = record.engineState;
  // A record that would not fit its length word loses the engine's block
  // first (the engine starts afresh), then its oldest history entries.
  for (;;) {
    // Everything is written anew in each round, and each round that does not fit removes
    // something, so the loop ends.
    ItemWriter out;
    WriteStateItems(out, record, nameHistory, searchHistory, engineState);
    if (out.Size() <= kMaxItemBytes) return out.Block(kStateRecordVersion);
    if (!engineState.empty()) {
      engineState.clear();
    } else if (nameHistory.size() >= searchHistory.size() && !nameHistory.empty()) {
      // The longer history loses its last entry, and the names lose theirs on a tie. With 3 names
      // and 5 searches, two searches go first, then one name, then a search again.
      nameHistory.pop_back();
    } else if (!searchHistory.empty()) {
      searchHistory.pop_back();
    } else {
      // Only the texts are left; each is cut to what its size field tells.
      FileDialogStateRecord shortened = record;
      for (std::u16string* text :
           {&shortened.currentFolder, &shortened.lastFileName, &shortened.fileKindText}) {
        // An eighth of the room counted in units is a quarter of it in bytes. The three texts thus
        // take at most three quarters, and the rest holds the headers and the small items, so the
        // result needs no further size check.
        text->resize(std::min<size_t>(text->size(), kMaxItemBytes / 8));
      }
      ItemWriter cut;
      WriteStateItems(cut, shortened, {}, {}, {});
      return cut.Block(kStateRecordVersion);
    }
  }
}

bool ReadStateRecordBlock(std::span<const uint8_t> block, uint32_t itemMask,
                          FileDialogStateRecord& record, uint32_t* itemsTaken) {
  const auto opened = OpenBlock(block);
  if (!opened) return false;
  const auto [version, items] = *opened;
  // Checked before the version is used to look up its item count; version 0 and versions newer
  // than this code writes are refused.
  if (version < 1 || version > kStateRecordVersion) return false;
  const int itemCount = kItemsOfVersion[version];
  ItemReader in(items);
  // Items go into a copy, so a block that fails halfway leaves the caller's record as it was.
  // Items an older version lacks keep the values the caller put there.
  FileDialogStateRecord read = record;
  uint32_t taken = 0;
  // The value is read before the mask is looked at, so a masked item still moves the reader on.
  // Skipping the read instead would shift all later items.
  auto take = [&](uint32_t bit, auto& member, auto&& value) {
    if (!value || !(itemMask & bit)) return;
    member = std::move(*value);
    taken |= bit;
  };
  take(kStateItemFolder, read.currentFolder, in.Text());
  take(kStateItemFolderTree, read.folderTreeShown, in.Short());
  take(kStateItemViewStyle, read.viewStyle, in.Short());
  take(kStateItemFileName, read.lastFileName, in.Text());
  take(kStateItemNameHistory, read.nameHistory, in.TextList());
  take(kStateItemFileKind, read.fileKindText, in.Text());
  // The four window values share one bit and are therefore taken or left together.
  take(kStateItemWindow, read.windowLeft, in.Long());
  take(kStateItemWindow, read.windowTop, in.Long());
  take(kStateItemWindow, read.windowWidth, in.Long());
  take(kStateItemWindow, read.windowHeight, in.Long());
  // Version 1 ends after the ten items above, version 2 adds these four and version 3 the engine
  // state.
  if (itemCount >= 14) {
    take(kStateItemMenuBar, read.menuBarShown, in.Flag());
    take(kStateItemStatusBar, read.statusBarShown, in.Flag());
    take(kStateItemSearchFields, read.searchFieldsShown, in.Flag());
    take(kStateItemSearchHistory, read.searchHistory, in.TextList());
  }
  if (itemCount >= 15) take(kStateItemEngineState, read.engineState, in.Bytes());
  if (in.Failed()) return false;
  record = std::move(read);
  // Added to the bits already set, so reading two records in turn collects the items of both.
  if (itemsTaken) *itemsTaken |= taken;
  return true;
}

std::vector<uint8_t> BuildFilerLayoutBlock(const FilerLayoutValue& value) {
  // The order here is the format ReadFilerLayoutBlock expects; a change needs both functions and a
  // new version, since that reader accepts exactly one.
  ItemWriter out;
  out.Text(value.columnText);
  out.Short(value.columnNumber);
  out.Long(value.splitterPosition);
  out.Long(value.viewerLeft);
  out.Long(value.viewerTop);
  out.Long(value.viewerWidth);
  out.Long(value.viewerHeight);
  for (int32_t width : value.columnWidths) out.Long(width);
  return out.Block(kFilerLayoutVersion);
}

bool ReadFilerLayoutBlock(std::span<const uint8_t> block, FilerLayoutValue& value) {
  const auto opened = OpenBlock(block);
  if (!opened || opened->first != kFilerLayoutVersion) return false;
  ItemReader in(opened->second);
  // Starts from default values and not from the caller's, because a block counts only as a whole:
  // one missing item and value stays unchanged.
  FilerLayoutValue read;
  auto take = [](auto& member, auto&& got) {
    if (got) member = std::move(*got);
  };
  take(read.columnText, in.Text());
  take(read.columnNumber, in.Short());
  take(read.splitterPosition, in.Long());
  take(read.viewerLeft, in.Long());
  take(read.viewerTop, in.Long());
  take(read.viewerWidth, in.Long());
  take(read.viewerHeight, in.Long());
  // Reads as many widths as a default value has room for, so changing their number changes the
  // format.
  for (int32_t& width : read.columnWidths) take(width, in.Long());
  if (in.Failed()) return false;
  value = std::move(read);
  return true;
}

void FileDialogSavedLayout::Load(const FileDialogLayoutOptions& options) {
  if (loaded_ || (options.flags & FileDialogLayoutOptions::kNoSavedLayout)) return;
  // Set before reading, so a missing or unreadable layout is not tried again. With kNoSavedLayout
  // it stays unset, and a later call without that flag still loads.
  loaded_ = true;
  LoadFiler();
  LoadState(options);
}

void FileDialogSavedLayout::LoadFiler() {
  CBxProfileKey key;
  if (!key.Open(kFilerLayoutKey, kKeyWrite)) return;
  if (const auto bytes = key.ReadBinary(kFilerLayoutValueName)) {
    // The result can be ignored, because a refused block leaves filer_ unchanged.
    ReadFilerLayoutBlock(*bytes, filer_);
  }
}

void FileDialogSavedLayout::LoadState(const FileDialogLayoutOptions& options) {
  // The defaults go in first, since a missing record, a refused block or a version 1 block leaves
  // these three members as they are here.
  state_.menuBarShown = (options.defaultPanes & kDefaultPaneMenuBar) != 0;
  state_.folderTreeShown = (options.defaultPanes & kDefaultPaneFolderTree) ? 1 : 0;
  state_.statusBarShown = (options.defaultPanes & kDefaultPaneStatusBar) != 0;
  // With this flag recordPath names a single value, and the two record numbers are not consulted.
  if (options.flags & FileDialogLayoutOptions::kStateInNamedValue) {
    const auto [path, name] = SplitNamedValue(options.recordPath);
    CBxProfileKey key;
    if (!key.Open(path.c_str(), kKeyWriteCreate)) return;
    if (const auto bytes = key.ReadBinary(name.c_str())) {
      ReadStateRecordBlock(*bytes, kAllStateItems, state_, &itemsRead_);
    }
    return;
  }
  if (options.recordId != kNoStateRecord) {
    StateProfileRecord record(options.recordId, options.recordPath);
    record.Exchange(kExchangeLoad);
    ReadStateRecordBlock(WithLengthWord(record.bytes), kAllStateItems, state_, &itemsRead_);
  }
  if (options.recordId2 != kNoStateRecord) {
    StateProfileRecord record(options.recordId2, options.recordPath);
    record.Exchange(kExchangeLoad);
    // Read after the first record, so its items win where record2Items allows them; the other
    // items keep what the first record or the defaults gave.
    ReadStateRecordBlock(WithLengthWord(record.bytes), options.record2Items, state_, &itemsRead_);
  }
}

FileDialogStateRecord FileDialogSavedLayout::StateToStore(
    const FileDialogLayoutOptions& options, const FileDialogClosingState& closing) const {
  FileDialogStateRecord stored = closing.current;
  // Without OK only the folder and the engine state go back to the loaded values; histories, panes
  // and the file name are still stored as they were at closing.
  if (!closing.endedWithOk) {
    stored.currentFolder = state_.currentFolder;
    stored.engineState = state_.engineState;
  }
  if (!(options.flags & FileDialogLayoutOptions::kKeepViewStyle)) {
    // Only the list styles 1 and 2 are stored, so a dialog closed in style 4 whose last list style
    // was 2 is stored with 2.
    stored.viewStyle = closing.lastListStyle == 2 ? 2 : 1;
  }
  // The window's place is stored only with this flag; otherwise all four values become -1,
  // replacing any stored before.
  if (!(options.flags & FileDialogLayoutOptions::kCenterOnMainWindow)) {
    stored.windowLeft = stored.windowTop = stored.windowWidth = stored.windowHeight = -1;
  }
  return stored;
}

void FileDialogSavedLayout::Save(const FileDialogLayoutOptions& options,
                                 const FileDialogClosingState& closing) {
  // The same flag that keeps Load from reading keeps Save from writing, so stored settings are not
  // overwritten with values that were never loaded.
  if (options.flags & FileDialogLayoutOptions::kNoSavedLayout) return;
  SaveFiler();
  SaveState(options, BuildStateRecordBlock(StateToStore(options, closing)));
}

void FileDialogSavedLayout::SaveFiler() const {
  CBxProfileKey key;
  if (!key.Open(kFilerLayoutKey, kKeyWrite)) return;
  key.WriteBinary(kFilerLayoutValueName, BuildFilerLayoutBlock(filer_));
}

void FileDialogSavedLayout::SaveState(const FileDialogLayoutOptions& options,
                                      const std::vector<uint8_t>& block) const {
  if (options.flags & FileDialogLayoutOptions::kStateInNamedValue) {
    // Split as in LoadState, so the block returns to the value it is read from, here with its
    // length word.
    const auto [path, name] = SplitNamedValue(options.recordPath);
    CBxProfileKey key;
    if (key.Open(path.c_str(), kKeyWriteCreate)) key.WriteBinary(name.c_str(), block);
    return;
  }
  // Each record gets its own copy of the items, without the length word
  // that its data block carries itself.
  const std::vector<uint8_t> items(block.begin() + kLengthWordSize, block.end());
  // Both records receive all items; record2Items limits only what is taken from the second one
  // when loading.
  for (uint16_t id : {options.recordId, options.recordId2}) {
    if (id == kNoStateRecord) continue;
    StateProfileRecord record(id, options.recordPath);
    record.bytes = items;
    record.Exchange(kExchangeSave);
  }
}

}  // namespace core
