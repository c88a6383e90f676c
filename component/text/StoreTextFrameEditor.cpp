#include "text/StoreTextFrameEditor.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "bwpre/Errors.h"
#include "shared/ByteOrder.h"
#include "view/errors/LibraryErrors.h"

namespace {

constexpr int kFlagsAt = 36;
constexpr int kKeptAt = 38;
constexpr int kLineCountAt = 32;
constexpr int kCharCountAt = 34;
constexpr uint16_t kBeingEdited = 0x4000;
constexpr uint16_t kNameBit = 0x8000;
// The message that block memory ran short, asked with the button set of a
// notice.
constexpr int32_t kErrBlockMemoryShort = 0x2020BB2;
constexpr int32_t kInquireButtonsOk = 1;

}  // namespace

CStoreTextFrameEditor::CStoreTextFrameEditor(ITextFrameDocument* document, HFDM store,
                                             const shared::PageSetRecord* pageSet)
    : CTextFrameEditor(document), store_(store), pageSet_(pageSet) {}

CStoreTextFrameEditor::~CStoreTextFrameEditor() {
  if (!IsOpen()) return;
  // A frame still open is written back; a destructor cannot pass the
  // store's error on, which stays recorded as the pending error.
  try {
    CloseFrame();
  } catch (const CSprException&) {
  }
}

int CStoreTextFrameEditor::ReadFrameRecordAt(int index, int page) {
  recordPage_ = page;
  return ReadFrameRecord(index);
}

bool CStoreTextFrameEditor::OpenFrame(int index) {
  if (IsOpen()) return true;
  writeFailed_ = false;
  // A text that cannot be read is not opened: writing it back at close
  // would replace the stored text with an empty one.
  if (LoadFrameText() != 0) return false;
  MiscBlockClear(workBlock_);
  std::vector<uint8_t> reserve(kWorkBlockBytes, 0);
  if (BlockFailed() ||
      MiscBlockInsert(workBlock_, 0, kWorkBlockBytes, reserve.data()) != kWorkBlockBytes) {
    MiscBlockClear(workBlock_);
    EmptyTextBlocks();
    if (Document()) Document()->FireInquire(kErrBlockMemoryShort, kInquireButtonsOk, 0);
    return false;
  }
  uint8_t* record = WorkRecord();
  keptField38_ = shared::ReadI16LE(record + kKeptAt);
  shared::PutI16LE(record + kKeptAt, 0);
  shared::PutU16LE(record + kFlagsAt,
                   static_cast<uint16_t>(shared::ReadU16LE(record + kFlagsAt) | kBeingEdited));
  ReplaceFrameRecord(index);
  openIndex_ = index;
  InitLayoutValues();
  return true;
}

bool CStoreTextFrameEditor::CloseFrame() {
  if (!IsOpen()) return true;
  writeFailed_ = false;
  MiscBlockClear(workBlock_);
  const int index = openIndex_;
  uint8_t* record = WorkRecord();
  shared::PutU16LE(record + kFlagsAt,
                   static_cast<uint16_t>(shared::ReadU16LE(record + kFlagsAt) & ~kBeingEdited));
  shared::PutI16LE(record + kKeptAt, keptField38_);
  // The new frame goes in first; the old one is removed only once the new
  // one is stored, so a failed write keeps the frame and its text.
  const bool written = StoreFrameText(index) == 0;
  if (written) {
    DeleteFrameRecord(index + 1);
  } else {
    ReplaceFrameRecord(index);
  }
  simpleForm_ = simpleRecord_ = false;
  openIndex_ = -1;
  SetFrameNameText(u"");
  shared::PutU16LE(record + kFlagsAt,
                   static_cast<uint16_t>(shared::ReadU16LE(record + kFlagsAt) & ~kNameBit));
  EmptyTextBlocks();
  shared::PutI16LE(record + kCharCountAt, 1);
  shared::PutI16LE(record + kLineCountAt, 1);
  return written;
}

int CStoreTextFrameEditor::SetAttributeWord(int position, int at, uint32_t value) {
  uint8_t attributes[textstore::kAttributeBytes];
  uint8_t font[textstore::kFontRecordBytes];
  if (position < 0 || MiscBlockRead(AttributeBlock(), position, 1, attributes) != 1 ||
      MiscBlockRead(FontRecordBlock(), position, 1, font) != 1) {
    RaiseMemoryBlockError();
  }
  shared::PutU32LE(attributes + at, value);
  OverwriteRecords(position, 1, attributes, font);
  return 1;
}

int CStoreTextFrameEditor::SetColoursOfRange(int first, int last, uint32_t value) {
  constexpr int kBatch = 1000;
  std::vector<uint8_t> attributes;
  std::vector<uint8_t> fonts;
  for (int at = std::max(first, 0); at <= last; at += kBatch) {
    const int n = std::min(kBatch, last - at + 1);
    attributes.resize(static_cast<size_t>(n) * textstore::kAttributeBytes);
    fonts.resize(static_cast<size_t>(n) * textstore::kFontRecordBytes);
    if (MiscBlockRead(AttributeBlock(), at, n, attributes.data()) != n ||
        MiscBlockRead(FontRecordBlock(), at, n, fonts.data()) != n) {
      RaiseMemoryBlockError();
    }
    for (int i = 0; i < n; ++i) {
      uint8_t* a = attributes.data() + static_cast<size_t>(i) * textstore::kAttributeBytes;
      shared::PutU32LE(a + textstore::kAttrColourAt, value);
      shared::PutU32LE(a + textstore::kAttrDecoColourAt, value);
    }
    OverwriteRecords(at, n, attributes.data(), fonts.data());
  }
  return 1;
}

int CStoreTextFrameEditor::SetAttributeWord12(int position, uint32_t value) {
  return SetAttributeWord(position, textstore::kAttrColourAt, value);
}

int CStoreTextFrameEditor::SetAttributeWord16(int position, uint32_t value) {
  return SetAttributeWord(position, textstore::kAttrDecoColourAt, value);
}
