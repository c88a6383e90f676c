/*
 * Moves a frame's text between its figure record and the text block of its page set, block 2. The
 * place field in a frame's head decides the direction: an offset names an area in the block, while
 * reserved values mark text that is elsewhere or an area still to be made. KeepTextInRecord does
 * the reading, and HoldTextInRecord and HoldingText wrap it with different answers to failure.
 * InsertFigureKeepingText goes the other way, sending a frame too long for a record through
 * InsertWithTextArea, which takes back its steps when one fails.
 */
#include "text/TextFrameArea.h"

#include <algorithm>
#include <array>

#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "view/errors/LibraryErrors.h"

namespace textarea {
namespace {

constexpr size_t kHeadBytes = 72;
constexpr int kLengthAt = 4;
constexpr int kPlaceAt = 26;
constexpr int kKindWordAt = 2;
// The kind is the low five bits of the word at 2, so 0x6016 gives 0x16, which is 22, a text frame.
constexpr uint16_t kKindMask = 0x001F;
constexpr int kOwnTextKind = 22;
// This and kNewArea lie at the top of the 32-bit range and are not offsets; NamesArea must rule
// them out before a place is used to read the block.
constexpr uint32_t kInRecord = 0xFFFFFFFF;
constexpr uint32_t kNewArea = 0xFFFFFFFE;
constexpr int kTextBlock = 2;

constexpr int kCompositeKind = 11;
constexpr int kMostMembers = 4096;

int KindOf(const uint8_t* record) { return shared::ReadU16LE(record + kKindWordAt) & kKindMask; }

bool IsOwnTextFrame(const uint8_t* record, size_t size) {
  return size >= kHeadBytes && KindOf(record) == kOwnTextKind;
}

bool NamesArea(const uint8_t* frame) {
  const uint32_t place = shared::ReadU32LE(frame + kPlaceAt);
  return place != kInRecord && place != kNewArea && place != FDM_TEXT_HELD;
}

// Where the place fields of a composite's member frames that name areas
// of the text block lie in it, in member order.
std::vector<size_t> NamingMembers(const uint8_t* record, size_t size) {
  std::vector<size_t> members;
  if (size < kHeadBytes || KindOf(record) != kCompositeKind) return members;
  std::vector<uint32_t> fields(kMostMembers);
  const int count = FdmTextAreaFields(record, static_cast<uint32_t>(size), fields.data(),
                                      static_cast<int>(fields.size()));
  // The count answered is not trusted beyond the buffer: the loop ends at 4096 entries whatever it
  // says.
  for (int i = 0; i < count && i < kMostMembers; ++i) {
    if (NamesArea(record + fields[static_cast<size_t>(i)] - kPlaceAt)) {
      // What is kept is the start of the member's head, not of its place field: a field at 126
      // gives 100. Callers add the field offsets to it again.
      members.push_back(fields[static_cast<size_t>(i)] - kPlaceAt);
    }
  }
  return members;
}

// Reads the area a frame names, whole.
bool ReadArea(MISCBLOCK block, const uint8_t* frame, std::vector<uint8_t>* area) {
  const uint32_t at = shared::ReadU32LE(frame + kPlaceAt);
  const uint32_t length = shared::ReadU32LE(frame + kLengthAt);
  const uint32_t blockBytes = block ? MiscBlockSize(block) : 0;
  // The length is checked against the block first, so the subtraction cannot wrap. In a block of
  // 1000 bytes an area of 200 may start at 800 at the latest. Without a block the size is 0 and
  // each length fails.
  if (length < kHeadBytes || length > blockBytes || at > blockBytes - length) return false;
  area->resize(length);
  return MiscBlockRead(block, at, length, area->data()) == length;
}

}  // namespace

bool LiesInTextBlock(const uint8_t* record, size_t size) {
  if (IsOwnTextFrame(record, size)) return NamesArea(record);
  return !NamingMembers(record, size).empty();
}

bool KeepTextInRecord(const FDMPAGESET* pageSet, std::vector<uint8_t>* record) {
  if (!LiesInTextBlock(record->data(), record->size())) return true;
  const MISCBLOCK block = pageSet ? pageSet->blocks[kTextBlock] : 0;
  if (!IsOwnTextFrame(record->data(), record->size())) {
    // A composite: its members' areas follow its record (the store gives
    // them areas again when the copy is stored).
    const size_t size = shared::ReadU16LE(record->data() + kLengthAt);
    if (size > record->size()) return false;
    // The work is done on a copy cut to the composite's own length, so the caller's record is
    // unchanged if a later area cannot be read.
    std::vector<uint8_t> held(record->begin(), record->begin() + static_cast<ptrdiff_t>(size));
    std::vector<uint8_t> area;
    // The members are listed once, before their places are overwritten. They are offsets rather
    // than pointers because the insert below may move the buffer; appending at the end leaves them
    // valid.
    for (size_t at : NamingMembers(held.data(), held.size())) {
      // The area must be read before the next step, which replaces the place it is found by.
      if (!ReadArea(block, held.data() + at, &area)) return false;
      shared::PutU32LE(held.data() + at + kPlaceAt, FDM_TEXT_HELD);
      held.insert(held.end(), area.begin(), area.end());
    }
    *record = std::move(held);
    return true;
  }
  const uint32_t at = shared::ReadU32LE(record->data() + kPlaceAt);
  const uint32_t length = shared::ReadU32LE(record->data() + kLengthAt);
  const uint32_t blockBytes = block ? MiscBlockSize(block) : 0;
  if (length < kHeadBytes || length > blockBytes || at > blockBytes - length) return false;
  std::vector<uint8_t> whole(length);
  // The head comes from the record and only the text from the block. With a length of 1072, 72
  // bytes are copied here and 1000 are read from 72 bytes behind the place.
  std::copy_n(record->begin(), kHeadBytes, whole.begin());
  const uint32_t data = length - static_cast<uint32_t>(kHeadBytes);
  if (data && MiscBlockRead(block, at + kHeadBytes, data, whole.data() + kHeadBytes) != data) {
    return false;
  }
  shared::PutU32LE(whole.data() + kPlaceAt, kInRecord);
  *record = std::move(whole);
  return true;
}

void HoldTextInRecord(const FDMPAGESET* pageSet, std::vector<uint8_t>* record) {
  if (!KeepTextInRecord(pageSet, record)) RaiseMemoryBlockError();
}

// No size is passed, so it is taken from the record: 72 bytes for a text frame, the 16-bit length
// at 4 for a composite. The answer is either the caller's own pointer or one into room, which
// holds only until room is changed or destroyed.
uint8_t* HoldingText(const FDMPAGESET* from, uint8_t* record, std::vector<uint8_t>* room) {
  if (IsOwnTextFrame(record, kHeadBytes)) {
    if (!NamesArea(record)) return record;
    room->assign(record, record + kHeadBytes);
  } else {
    if (KindOf(record) != kCompositeKind) return record;
    const size_t size = shared::ReadU16LE(record + kLengthAt);
    if (!LiesInTextBlock(record, size)) return record;
    room->assign(record, record + static_cast<ptrdiff_t>(size));
  }
  return KeepTextInRecord(from, room) ? room->data() : nullptr;
}

int InsertWithTextArea(HFDM store, const FDMPAGESET* pageSet, int page, int index, uint8_t* head,
                       const uint8_t* data, size_t size) {
  const MISCBLOCK block = pageSet ? pageSet->blocks[kTextBlock] : 0;
  // The text and its 72-byte head must fit in one block together.
  if (!block || size > kMiscMaxBlockBytes - kHeadBytes) return 0;
  // The caller's head is changed from here on, also when the insert fails later. It asks for an
  // area of 72 bytes, just the head, and the text is added afterwards.
  shared::PutU32LE(head + kPlaceAt, kNewArea);
  shared::PutU32LE(head + kLengthAt, static_cast<uint32_t>(kHeadBytes));
  if (!FdmSelectEditPage(store, pageSet, page) || !FdmInsertFigure(store, index, head)) return 0;
  // The store appended the area at the block's end and named it in the
  // stored head; the text goes behind its 72 bytes, moving no other area.
  std::array<uint8_t, kHeadBytes> stored{};
  const auto bytes = static_cast<uint32_t>(size);
  uint32_t at = 0;
  uint32_t inserted = 0;
  bool written =
      FdmReadPageFigure(store, pageSet, page, index, stored.data(), static_cast<int>(stored.size()),
                        FDM_PART_WHOLE, nullptr) == static_cast<int>(kHeadBytes);
  if (written) {
    at = shared::ReadU32LE(stored.data() + kPlaceAt);
    // The new area must be the last 72 bytes of the block, for instance place 5000 in a block of
    // 5072. Otherwise inserting text behind it would shift areas whose places are stored in other
    // frames.
    written = at <= MiscBlockSize(block) && MiscBlockSize(block) - at == kHeadBytes;
  }
  if (written && bytes) {
    inserted = MiscBlockInsert(block, at + kHeadBytes, bytes, data);
    written = inserted == bytes;
  }
  // The stored head gets the full length only once the text is in, so until then the figure
  // accounts for 72 bytes.
  if (written) {
    shared::PutU32LE(head + kPlaceAt, at);
    shared::PutU32LE(head + kLengthAt, static_cast<uint32_t>(kHeadBytes) + bytes);
    written = FdmReplaceFigure(store, index, head);
  }
  if (!written) {
    // The text written so far goes first, the figure's 72 bytes with it.
    if (inserted) MiscBlockDelete(block, at + kHeadBytes, inserted);
    FdmDeleteFigure(store, index);
    return 0;
  }
  return 1;
}

// The text must still be in the record; a frame that already names an area is not given another.
bool NeedsTextArea(const uint8_t* record) {
  return IsOwnTextFrame(record, kHeadBytes) && shared::ReadU32LE(record + kPlaceAt) == kInRecord &&
         shared::ReadU32LE(record + kLengthAt) > shared::kMaxCompositeBytes;
}

int InsertFigureKeepingText(HFDM store, const FDMPAGESET* pageSet, int page, int index,
                            const uint8_t* record) {
  if (!NeedsTextArea(record)) return FdmInsertFigure(store, index, record);
  // The record is const, but InsertWithTextArea writes place and length into the head it is given,
  // so it works on a copy.
  std::array<uint8_t, kHeadBytes> head{};
  std::copy_n(record, kHeadBytes, head.begin());
  const uint32_t length = shared::ReadU32LE(record + kLengthAt);
  return InsertWithTextArea(store, pageSet, page, index, head.data(), record + kHeadBytes,
                            length - kHeadBytes);
}

}  // namespace textarea
