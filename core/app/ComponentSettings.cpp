/*
 * Moves the drawing component's settings between stored records and the binary blocks exchanged
 * through the document access object. A table ties a block code to its record, size and field
 * layout, and one record class follows that layout both ways: loading turns fields into block
 * bytes, saving turns block bytes into fields. Slots for texts and arrays hold 32-bit handles kept
 * by the record object, so a block is handed over while its record still lives. Saving normally
 * gets the block from the component first. The hidden-dialog list, the stock file paths and the
 * page setup use simpler records with a single field.
 */
#include "ComponentSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "../maclib/SetupFolders.h"
#include "../proxies/DocumentAccess.h"
#include "ApplicationRecords.h"
#include "ApplicationSettings.h"
#include "CoreErrors.h"
#include "FrameServices.h"
#include "SystemMacroStore.h"
#include "bwmisc32/MiscString.h"
#include "bwpre/Value.h"
#include "shared/ByteOrder.h"
#include "win/Text.h"

namespace core {

namespace {

using shared::settings::BlockField;
using shared::settings::BlockFieldKind;
namespace blocks = shared::settings;

// What of a block its record keeps in a form of its own.
enum class Special { None, GradationItems, WholeBlock, SlideColours };

// One row of the table below. The code is what the document access object is asked with, the
// record id is what the values are stored under, and a record field's index is its position in
// fields plus 1.
struct BlockKind {
  LONG code;
  uint16_t recordId;
  size_t size;
  std::span<const BlockField> fields;
  Special special = Special::None;
};

template <typename Block>
constexpr BlockKind KindOf(uint16_t recordId, Special special = Special::None) {
  return {Block::kCode, recordId, Block::kSize, Block::kFields, special};
}

// KindOfCode takes the first row that matches, so a code may stand here only once. The user
// pattern's row is written out with an empty field list: its single field is exchanged by
// ExchangeSpecialField and FieldOf finds nothing for it.
constexpr BlockKind kBlockKinds[] = {
    KindOf<blocks::TextFrameStyleBlock>(5007),
    KindOf<blocks::CoreKeptBlock>(5036),
    KindOf<blocks::FirstPaneDefaultsBlock>(5018),
    KindOf<blocks::InputLineBlock>(5025),
    KindOf<blocks::InteriorBlock>(5026),
    KindOf<blocks::DotAppearanceBlock>(5028),
    KindOf<blocks::PatternBlock>(5027),
    KindOf<blocks::GradationBlock>(5031, Special::GradationItems),
    {blocks::UserPatternBlock::kCode,
     5030,
     blocks::UserPatternBlock::kSize,
     {},
     Special::WholeBlock},
    KindOf<blocks::ArrowStyleBlock>(5029),
    KindOf<blocks::InputSetupBlock>(5033),
    KindOf<blocks::EditSetupBlock>(5034),
    KindOf<blocks::SelectionBlock>(5035),
    KindOf<blocks::CoordinateWindowBlock>(5038),
    KindOf<blocks::PageRegistrationBlock>(5039),
    KindOf<blocks::MeasureLineBlock>(5032),
    KindOf<blocks::SlideTemplateBlock>(5040, Special::SlideColours),
    KindOf<blocks::WorkSpaceLengthsBlock>(5041),
    KindOf<blocks::SecondPaneDefaultsBlock>(5043),
    KindOf<blocks::CoordinateDefaultsBlock>(5044),
};

// A code without a row throws instead of returning a default, so constructing a
// SettingsBlockRecord for the toggle settings code fails. HandComponentSettingsBlock therefore
// treats that code before it makes a record.
const BlockKind& KindOfCode(LONG code) {
  for (const BlockKind& kind : kBlockKinds) {
    if (kind.code == code) return kind;
  }
  throw std::invalid_argument("no settings block of that code");
}

// The field of the special forms.
constexpr uint16_t kGradationItemsField = 7;
constexpr uint16_t kUserPatternField = 1;
constexpr uint16_t kSlidePositionsField = 20;
constexpr uint16_t kSlideColoursField = 21;

// A data block of four bytes stands for nothing stored.
constexpr size_t kNothingStoredBytes = 4;
// Saved in place of an empty gradation list. On loading, its length of 4 bytes is what marks it,
// not its content.
const std::vector<uint8_t> kNothingStored(kNothingStoredBytes, 0xFF);

constexpr uint16_t kPageSetupUnsetWord = 0xFFFF;

// Drops the fraction towards zero and limits the result to 32 bits before the cast, because
// casting a double outside the target's range is undefined in C++. So -2.7 gives -2, 1e12 gives
// 2147483647, and a NaN, which clamp cannot order, gives 0.
int32_t ClampToLong(double real) {
  if (std::isnan(real)) return 0;
  constexpr double kLowest = std::numeric_limits<int32_t>::min();
  constexpr double kHighest = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::clamp(std::trunc(real), kLowest, kHighest));
}

// The code-page bytes of text cut to fit width bytes with a 0 byte after
// them, never inside a two-byte character.
std::string FitText(std::u16string_view text, size_t width) {
  // Text that cannot be converted counts as empty, so the caller still gets a valid result.
  std::string bytes = win::WideToAnsi(text).value_or("");
  if (width == 0) return {};
  size_t end = 0;
  while (end < bytes.size()) {
    const size_t step = MiscIsLeadByte(static_cast<BYTE>(bytes[end])) ? 2 : 1;
    // One byte of the width is kept for the closing 0. With width 4 there is room for 3 bytes:
    // "AB" followed by a two-byte character is cut to "AB", since 2 + 2 is more than 3.
    if (end + step > width - 1) break;
    end += step;
  }
  bytes.resize(end);
  return bytes;
}

// A record of one data block.
class DataBlockRecord : public DialogValueRecord {
 public:
  explicit DataBlockRecord(uint16_t id) : DialogValueRecord(id) {}
  std::vector<uint8_t> bytes;

 protected:
  void ExchangeField(uint16_t index, uint16_t type, int direction) override {
    // The record has a single field; other indexes are passed over without an exchange.
    if (index == 1) ExchangeBlock(index, &bytes, type, direction);
  }
};

// A record of one wide text.
class PathRecord : public DialogValueRecord {
 public:
  explicit PathRecord(uint16_t id) : DialogValueRecord(id) {}
  shared::CScriptString path;

 protected:
  void ExchangeField(uint16_t index, uint16_t type, int direction) override {
    if (index == 1) ExchangeWideText(index, &path, type, direction);
  }
};

// The application-wide records the unload saves when they are flagged
// loaded, in their order.
constexpr uint16_t kGlobalSaveOrder[] = {5000, 5059, 5001, 5002, 5003, 5004, 5005,
                                         5006, 5020, 5024, 5042, 5055, 5061};

}  // namespace

// The base class is constructed first, so an unknown code throws out of KindOfCode before the
// members exist. The block starts as zeros in the full size of its kind.
SettingsBlockRecord::SettingsBlockRecord(LONG code)
    : DialogValueRecord(KindOfCode(code).recordId),
      code_(code),
      fields_(KindOfCode(code).fields),
      block_(KindOfCode(code).size, 0) {}

SettingsBlockRecord::~SettingsBlockRecord() = default;

// Field indexes count from 1, hence index - 1. Null means that the record field has no place in
// the block, and ExchangeField then leaves it alone.
const BlockField* SettingsBlockRecord::FieldOf(uint16_t index) const {
  if (index == 0 || index > fields_.size()) return nullptr;
  const BlockField& field = fields_[index - 1];
  return field.kind == BlockFieldKind::NotInBlock ? nullptr : &field;
}

// Reads a slot according to its kind in the block, whatever type the record stores it as. Kinds
// without a case of their own are read as 32-bit integers.
int32_t SettingsBlockRecord::ReadInteger(const BlockField& field, bool asShort) const {
  const uint8_t* at = block_.data() + field.offset;
  switch (field.kind) {
    case BlockFieldKind::SignedByte:
      return static_cast<int8_t>(*at);
    case BlockFieldKind::UnsignedByte:
      return *at;
    case BlockFieldKind::Word:
      // The same word has two readings: the bytes FF FF give -1 for a short field and 65535 for a
      // long one.
      return asShort ? shared::ReadI16LE(at) : shared::ReadU16LE(at);
    case BlockFieldKind::Real:
      return ClampToLong(shared::ReadF64LE(at));
    default:
      return shared::ReadI32LE(at);
  }
}

// Counterpart of ReadInteger. Narrow slots keep only the low bits of the value: 300 stored in a
// byte slot becomes 44. There is no range check here.
void SettingsBlockRecord::StoreInteger(const BlockField& field, int32_t value) {
  uint8_t* at = block_.data() + field.offset;
  switch (field.kind) {
    case BlockFieldKind::SignedByte:
    case BlockFieldKind::UnsignedByte:
      *at = static_cast<uint8_t>(value);
      return;
    case BlockFieldKind::Word:
      shared::PutU16LE(at, static_cast<uint16_t>(value));
      return;
    case BlockFieldKind::Real:
      shared::PutF64LE(at, value);
      return;
    default:
      shared::PutI32LE(at, value);
      return;
  }
}

// Slots that are not reals go through ReadInteger with asShort false, so a word is taken as
// unsigned, 0 to 65535.
double SettingsBlockRecord::ReadReal(const BlockField& field) const {
  if (field.kind == BlockFieldKind::Real) return shared::ReadF64LE(block_.data() + field.offset);
  return ReadInteger(field, false);
}

// A real going into an integer slot loses its fraction and is limited to 32 bits first;
// StoreInteger then narrows it to the slot. For example, 2.9 becomes 2.
void SettingsBlockRecord::StoreReal(const BlockField& field, double value) {
  if (field.kind == BlockFieldKind::Real) {
    shared::PutF64LE(block_.data() + field.offset, value);
  } else {
    StoreInteger(field, ClampToLong(value));
  }
}

// The slot has room for 32 bits only, so it gets a handle and not the address. The handle object
// is kept in handles_ and must outlive each use of the block; clearing handles_ makes the slot's
// value stale.
void SettingsBlockRecord::PutHandle(size_t offset, void* address) {
  handles_.push_back(std::make_unique<win::ScopedPointerHandle>(address));
  shared::PutU32LE(block_.data() + offset, handles_.back()->Get());
}

// Same ownership as PutHandle, but the address is wrapped as a text block. ExchangeWideField reads
// such a slot back with BwTextBlockFromHandle, not BwPointerFromHandle, so the two kinds must not
// be mixed.
void SettingsBlockRecord::PutTextBlockHandle(size_t offset, const shared::ScriptTextBlock* block) {
  handles_.push_back(std::make_unique<win::ScopedPointerHandle>(win::TextBlockAddress{block}));
  shared::PutU32LE(block_.data() + offset, handles_.back()->Get());
}

// Works in both directions through a local value: when saving, it is filled from the block before
// the exchange; when loading, it starts at 0 and is stored into the block afterwards. The special
// forms are tried first because their fields have no plain slot.
void SettingsBlockRecord::ExchangeField(uint16_t index, uint16_t type, int direction) {
  if (ExchangeSpecialField(index, type, direction)) return;
  const BlockField* field = FieldOf(index);
  if (!field) return;
  const bool loading = direction == kExchangeLoad;
  switch (type) {
    case kFieldShort: {
      auto value = static_cast<int16_t>(loading ? 0 : ReadInteger(*field, true));
      ExchangeShort(index, &value, type, direction);
      if (loading) StoreInteger(*field, value);
      return;
    }
    case kFieldLong: {
      int32_t value = loading ? 0 : ReadInteger(*field, false);
      ExchangeLong(index, &value, type, direction);
      if (loading) StoreInteger(*field, value);
      return;
    }
    case kFieldScaled: {
      double value = loading ? 0 : ReadReal(*field);
      ExchangeScaled(index, &value, type, direction);
      if (loading) StoreReal(*field, value);
      return;
    }
    case kFieldWideText:
      ExchangeWideField(index, *field, type, direction);
      return;
    case kFieldText:
      ExchangeFixedText(index, *field, type, direction);
      return;
    default:
      return;
  }
}

void SettingsBlockRecord::ExchangeWideField(uint16_t index, const BlockField& field, uint16_t type,
                                            int direction) {
  // The text must stay at a fixed address, because a holder slot names the string object itself. A
  // std::map does not move its elements when others are added, so earlier handles keep pointing at
  // the right text.
  shared::CScriptString& text = texts_[index];
  if (direction == kExchangeLoad) {
    ExchangeWideText(index, &text, type, direction);
    if (field.kind == BlockFieldKind::Holder) {
      PutHandle(field.offset, &text);
      // A holder slot takes 8 bytes: the handle, then a second 32-bit word that is set to 0.
      shared::PutU32LE(block_.data() + field.offset + 4, 0);
    } else if (field.kind == BlockFieldKind::TextHandle) {
      // Taken after the exchange, because the handle names the text's block as it is at this
      // moment.
      PutTextBlockHandle(field.offset, text.Block());
    }
    return;
  }
  // When saving, the text is fetched from wherever the slot's handle leads, which may be a string
  // that is not this object's. A holder handle that resolves to null leaves the kept text
  // unchanged.
  const DWORD handle = shared::ReadU32LE(block_.data() + field.offset);
  if (field.kind == BlockFieldKind::Holder) {
    if (auto* holder = static_cast<shared::CScriptString*>(BwPointerFromHandle(handle))) {
      text.Assign(*holder);
    }
  } else if (field.kind == BlockFieldKind::TextHandle) {
    text.AssignBlock(static_cast<const shared::ScriptTextBlock*>(BwTextBlockFromHandle(handle)));
  }
  ExchangeWideText(index, &text, type, direction);
}

void SettingsBlockRecord::ExchangeFixedText(uint16_t index, const BlockField& field, uint16_t type,
                                            int direction) {
  uint8_t* array = block_.data() + field.offset;
  CString text;
  if (direction == kExchangeLoad) {
    ExchangeText(index, &text, type, direction);
    // FitText returns at most width - 1 bytes and the array is zeroed before the copy, so the text
    // is always closed by a 0 byte and no remains of a longer one stay behind.
    const std::string bytes = FitText(text.str(), field.width);
    std::fill(array, array + field.width, 0);
    std::memcpy(array, bytes.data(), bytes.size());
    return;
  }
  const auto* begin = reinterpret_cast<const char*>(array);
  // The search stops at the array's end, so a text that fills its whole width without a 0 byte is
  // read in full and not beyond.
  const std::string bytes(begin, std::find(begin, begin + field.width, '\0'));
  text = CString(win::AnsiToWide(bytes).value_or(u"").c_str());
  ExchangeText(index, &text, type, direction);
}

// Returns true when the field has been dealt with here, which keeps ExchangeField from treating it
// again as a plain slot.
bool SettingsBlockRecord::ExchangeSpecialField(uint16_t index, uint16_t type, int direction) {
  const Special special = KindOfCode(code_).special;
  const bool loading = direction == kExchangeLoad;
  uint8_t* block = block_.data();
  if (special == Special::GradationItems && index == kGradationItemsField) {
    using G = blocks::GradationBlock;
    std::vector<uint8_t> items;
    if (!loading) {
      // The count word comes from the block, so it is limited to the room of the item array before
      // bytes are copied from it.
      const size_t count = std::min<size_t>(shared::ReadU16LE(block + G::kCount), G::kMaxItems);
      items = count < 1 ? kNothingStored
                        : std::vector<uint8_t>(block + G::kHeadBytes,
                                               block + G::kHeadBytes + count * G::kItemBytes);
    }
    ExchangeBlock(index, &items, type, direction);
    if (loading) {
      // The count is worked out from the stored length, and an incomplete last item is dropped:
      // with items of 8 bytes, 20 bytes give 2 items. The 4-byte marker gives 0. The result also
      // replaces the block's count word, so count and items agree.
      const size_t count = items.size() == kNothingStoredBytes
                               ? 0
                               : std::min(items.size() / G::kItemBytes, G::kMaxItems);
      std::memcpy(block + G::kHeadBytes, items.data(), count * G::kItemBytes);
      shared::PutU16LE(block + G::kCount, static_cast<uint16_t>(count));
    }
    return true;
  }
  if (special == Special::WholeBlock && index == kUserPatternField) {
    std::vector<uint8_t> bytes;
    if (!loading) bytes = block_;
    ExchangeBlock(index, &bytes, type, direction);
    if (loading) {
      // Zeroing first means that the 4-byte marker leaves an empty pattern and that a shorter
      // stored value leaves zeros after its end.
      std::fill(block_.begin(), block_.end(), 0);
      if (bytes.size() != kNothingStoredBytes) {
        std::copy_n(bytes.begin(), std::min(bytes.size(), block_.size()), block_.begin());
      }
    }
    return true;
  }
  if (special == Special::SlideColours &&
      (index == kSlidePositionsField || index == kSlideColoursField)) {
    using S = blocks::SlideTemplateBlock;
    std::vector<int32_t>& list = index == kSlidePositionsField ? positions_ : colours_;
    if (loading) {
      list.clear();
    } else {
      // A list holds at most a 16-bit count of entries.
      const int32_t count = std::clamp(shared::ReadI32LE(block + S::kColorCount), 0,
                                       static_cast<int32_t>(UINT16_MAX));
      // The block names its two arrays by handle, and both are read with the one count of the
      // block. A handle that resolves to null gives an empty list whatever the count says.
      const auto* items = static_cast<const uint8_t*>(BwPointerFromHandle(
          shared::ReadU32LE(block + (index == kSlidePositionsField ? S::kPositions : S::kColors))));
      list.clear();
      for (int32_t i = 0; items && i < count; ++i) list.push_back(shared::ReadI32LE(items + 4 * i));
    }
    ExchangeLongList(index, &list, type, direction);
    return true;
  }
  return false;
}

// The slide defaults hand over as many colours as both lists hold, none
// when the positions are empty; the count never passes the arrays.
void SettingsBlockRecord::FinishSlideColours() {
  using S = blocks::SlideTemplateBlock;
  // If the record holds 5 positions and 3 colours, n is 3: the count is lowered to at most 3 and
  // both arrays get 12 bytes.
  const size_t n = positions_.empty() ? 0 : std::min(positions_.size(), colours_.size());
  uint8_t* block = block_.data();
  const int32_t count = shared::ReadI32LE(block + S::kColorCount);
  shared::PutI32LE(block + S::kColorCount, std::clamp<int32_t>(count, 0, static_cast<int32_t>(n)));
  positionBytes_.assign(4 * n, 0);
  colourBytes_.assign(4 * n, 0);
  for (size_t i = 0; i < n; ++i) {
    shared::PutI32LE(&positionBytes_[4 * i], positions_[i]);
    shared::PutI32LE(&colourBytes_[4 * i], colours_[i]);
  }
  // The handles are made only after both arrays have their final size, since a later assign could
  // move the bytes. An empty array is named by a null address.
  PutHandle(S::kPositions, positionBytes_.empty() ? nullptr : positionBytes_.data());
  PutHandle(S::kColors, colourBytes_.empty() ? nullptr : colourBytes_.data());
}

// Old handles are dropped before the fields are loaded, as loading adds new ones. The slide
// colours are finished last, because they need the count and both lists, which arrive as separate
// fields.
void SettingsBlockRecord::LoadBlock() {
  std::fill(block_.begin(), block_.end(), 0);
  handles_.clear();
  Load();
  if (KindOfCode(code_).special == Special::SlideColours) FinishSlideColours();
}

void SettingsBlockRecord::SaveBlock() { Save(); }

void SettingsBlockRecord::PrepareForGet() {
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i].kind != BlockFieldKind::Holder) continue;
    // The key is the field index, i + 1, the same one ExchangeWideField uses, so a text the
    // component writes through the handle lands in the entry that SaveBlock exchanges.
    shared::CScriptString& text = texts_[static_cast<uint16_t>(i + 1)];
    PutHandle(fields_[i].offset, &text);
    shared::PutU32LE(block_.data() + fields_[i].offset + 4, 0);
  }
  if (code_ == blocks::GradationBlock::kCode) {
    shared::PutU16LE(block_.data() + blocks::GradationBlock::kCount,
                     static_cast<uint16_t>(blocks::GradationBlock::kMaxItems));
  }
}

// The toggle settings are copied word by word into a local block as 32-bit values. For the other
// codes the record, and with it the handles in the block, lives until the set call has returned.
void HandComponentSettingsBlock(LONG code) {
  if (code == kToggleSettingsCode) {
    ToggleSettings words;
    GetToggleSettings(words);
    std::array<uint8_t, blocks::MiscEditBlock::kSize> block{};
    for (size_t i = 0; i < blocks::MiscEditBlock::kWords; ++i) {
      shared::PutI32LE(&block[4 * i], words[i]);
    }
    DocumentAccessSetByCode(code, block.data());
    return;
  }
  SettingsBlockRecord record(code);
  record.LoadBlock();
  DocumentAccessSetByCode(code, record.Block());
}

// Two codes make the component answer the address of its own copy, which is copied into the
// record's block; for the others the component fills that block itself. If there is no answer or
// the get fails, the function returns before SaveBlock, and the stored values survive.
void SaveComponentSettingsBlock(LONG code) {
  SettingsBlockRecord record(code);
  if (code == blocks::TextFrameStyleBlock::kCode || code == blocks::CoreKeptBlock::kCode) {
    const uint8_t* copy = nullptr;
    DocumentAccessGetByCode(code, &copy);
    if (!copy) return;
    std::memcpy(record.Block(), copy, record.BlockSize());
  } else {
    // Without the component's answer the block holds no settings of its
    // own: saving it would replace the stored record with zeros.
    if (!DocumentAccessReference()) return;
    record.PrepareForGet();
    if (FAILED(DocumentAccessGetByCode(code, record.Block()))) return;
  }
  record.SaveBlock();
}

// The caller's block must have at least the size of its kind. The record works on a copy and is
// gone before the hand-over, so the component gets the caller's bytes with the caller's own
// handles.
void SaveAndHandOverBlock(LONG code, uint8_t* block) {
  {
    SettingsBlockRecord record(code);
    std::memcpy(record.Block(), block, record.BlockSize());
    record.SaveBlock();
  }
  DocumentAccessSetByCode(code, block);
}

void SaveComponentSettings() {
  for (uint16_t id : kGlobalSaveOrder) {
    DialogValueRecord* record = FindApplicationRecord(id);
    // Records that are not found or not flagged loaded are skipped, so their stored values are
    // left as they are.
    if (record && record->IsLoaded()) record->Save();
  }
  for (LONG code : kUnloadReadBackCodes) SaveComponentSettingsBlock(code);
  SaveMacroAssignments();
}

void LoadHiddenDialogIds(std::array<int32_t, kHiddenDialogIdCount>& ids) {
  DataBlockRecord record(kHiddenDialogsRecord);
  record.Load();
  // Twelve bytes give 3 integers and put the end mark in ids[3]; later entries keep what the
  // caller had in them. A full list of 20 has no end mark, so readers must also stop at the
  // array's end.
  const size_t count = std::min(record.bytes.size() / 4, kHiddenDialogIdCount);
  for (size_t i = 0; i < count; ++i) ids[i] = shared::ReadI32LE(&record.bytes[4 * i]);
  if (count < kHiddenDialogIdCount) ids[count] = kHiddenDialogListEnd;
}

void SaveHiddenDialogBlock(const std::vector<uint8_t>& bytes) {
  DataBlockRecord record(kHiddenDialogsRecord);
  record.bytes = bytes;
  record.Save();
}

// Folder and file name are joined without adding a separator. An id other than the second stock
// path record gets the line stock file's name. The default is stored at once, so the next load
// finds a path.
void LoadStockFilePath(uint16_t recordId, shared::CScriptString& path) {
  PathRecord record(recordId);
  record.Load();
  if (record.path.Length() == 0) {
    GetCommonProfileFolder(record.path);
    std::u16string full(record.path.View());
    full += recordId == kSecondStockPathRecord ? kSecondStockFileName : kLineStockFileName;
    record.path.SetText(full.c_str());
    record.Save();
  }
  path.Assign(record.path);
}

void SaveStockFilePath(uint16_t recordId, const shared::CScriptString& path) {
  PathRecord record(recordId);
  record.path.Assign(path);
  record.Save();
}

bool HandPageSetupBlock() {
  DataBlockRecord record(kPageSetupRecord);
  record.Load();
  const std::vector<uint8_t>& bytes = record.bytes;
  if (bytes.size() == kNothingStoredBytes) return false;
  // The length is tested before the first word is read, because the stored bytes may be shorter
  // than a word.
  if (bytes.size() >= 2 && shared::ReadU16LE(bytes.data()) == kPageSetupUnsetWord) return false;
  const size_t size = std::min(bytes.size(), blocks::PageSetupBlock::kSize);
  shared::OwnedScriptValue value;
  SprValueFromBytes(&value, bytes.data(), static_cast<uint32_t>(size));
  DocumentAccessSetByCode(kPageSetupCode, &value);
  return true;
}

void SavePageSetupBlock() {
  shared::OwnedScriptValue value;
  DocumentAccessGetByCode(kPageSetupCode, &value);
  // An answer that is not binary, or has no data, returns here and leaves the stored page setup
  // untouched.
  if (value.Type() != shared::ScriptType::Binary || !value.payload.binary.data) return;
  DataBlockRecord record(kPageSetupRecord);
  const auto* data = static_cast<const uint8_t*>(value.payload.binary.data);
  record.bytes.assign(data, data + value.payload.binary.length);
  try {
    record.Save();
  } catch (...) {
    // A failed save does not reach the caller. ErrorCodeFromException is called for its side
    // effect of clearing the error state; its code is dropped.
    ErrorCodeFromException(std::current_exception());
  }
}

}  // namespace core
