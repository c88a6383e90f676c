/*
 * Puts text blocks into a composite record, or takes them out, by editing a scratch copy and
 * copying it back once the edits have succeeded. WriteTextBlock handles one block of key 1 to 4
 * and reports by result code; Write handles name and text together, raises document errors
 * instead, and runs WriteTextBlock on a copy of its own. Both work out the resulting size
 * beforehand, because the scratch buffers hold no more than kMaxCompositeBytes.
 */
#include "edit/engines/GroupNameWriter.h"

#include <algorithm>
#include <span>
#include <vector>

#include "figures/CompositeRecord.h"
#include "shell/services/DocumentError.h"
#include "figures/FigureRecord.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

namespace {

constexpr int64_t kBlockHeadBytes = 4;
constexpr int64_t kNameBlockBytes = kBlockHeadBytes + figures::kGroupNameBytes;

int64_t Even(size_t length) { return static_cast<int64_t>(length + (length & 1)); }

constexpr int kFirstTextKey = 1;
constexpr int kLastTextKey = 4;

// The bytes a block of the key takes for a text of length bytes, as the
// attached-block writer pads it.
int64_t PaddedLength(int key, size_t length) {
  // Zero stands for no block at all, which lets the caller leave out the entry head too. Otherwise
  // a name takes 16 bytes, a group text of 15 takes 16, and a macro of 10 takes 32 while one of 50
  // stays at 50.
  const auto n = static_cast<int64_t>(length);
  if (n == 0) return 0;
  if (key == figures::kGroupNameKey) return figures::kGroupNameBytes;
  if (key == figures::kGroupInfoKey) return Even(length);
  return std::max<int64_t>(n, figures::kMinMacroTextBytes);
}

std::span<const uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

GroupNameWriter::BlockResult GroupNameWriter::WriteTextBlock(HFDM store, uint8_t* record, int key,
                                                             std::span<const uint8_t> text) {
  if (!record || key < kFirstTextKey || key > kLastTextKey ||
      figures::RecordKindOf(record) != shared::FigureKind::Composite) {
    return BlockResult::kRefused;
  }
  const uint16_t keys = shared::ReadU16LE(record + figures::kCompositeAttachedKeysAt);
  const bool present = (keys & figures::AttachedKeyBit(key)) != 0;
  const int64_t old = present ? FdmGetFigureData(store, record, key, nullptr, 0) : 0;
  const int64_t padded = PaddedLength(key, text.size());
  // When one block replaces another the entry heads cancel out: a 1000-byte record whose 10-byte
  // group text becomes 15 bytes long gives 1000 - 10 + 16 = 1006.
  const int64_t size = shared::ReadU16LE(record + figures::kLengthAt) -
                       (present ? old + figures::kAttachedEntryHeadBytes : 0) +
                       (padded ? padded + figures::kAttachedEntryHeadBytes : 0);
  if (size > shared::kMaxCompositeBytes) {
    return key == figures::kGroupInfoKey ? BlockResult::kTooLargeText : BlockResult::kTooLarge;
  }
  // Written into a copy, so that a refusal leaves the record as it was.
  std::vector<uint8_t> work(shared::kMaxCompositeBytes);
  std::copy_n(record, shared::ReadU16LE(record + figures::kLengthAt), work.begin());
  // The old block goes first, so that old and new never sit in the record together; for an empty
  // text both calls are removals.
  if (!figures::SetAttachedBlock(store, work.data(), key, {}) ||
      !figures::SetAttachedBlock(store, work.data(), key, text)) {
    return BlockResult::kRefused;
  }
  // The new length may exceed the old one, so the caller's buffer must have room for it, up to
  // kMaxCompositeBytes.
  std::copy_n(work.begin(), shared::ReadU16LE(work.data() + figures::kLengthAt), record);
  return BlockResult::kWritten;
}

void GroupNameWriter::Write(uint8_t* record) const {
  if (!record || figures::RecordKindOf(record) != shared::FigureKind::Composite) {
    ThrowDocumentError(kWriteRefusedError);
  }
  const uint16_t keys = shared::ReadU16LE(record + figures::kCompositeAttachedKeysAt);
  const bool hasName = (keys & figures::AttachedKeyBit(figures::kGroupNameKey)) != 0;
  const bool hasText = (keys & figures::AttachedKeyBit(figures::kGroupInfoKey)) != 0;
  int64_t size = shared::ReadU16LE(record + figures::kLengthAt);
  // A name that replaces one adds nothing, since the block takes 16 bytes either way. The space
  // that an empty name or text frees is not deducted.
  if (!name_.empty() && !hasName) size += kNameBlockBytes;
  if (!text_.empty()) {
    // A text that replaces one counts by the difference, which may be
    // negative.
    const int64_t oldText =
        hasText ? FdmGetFigureData(store_, record, figures::kGroupInfoKey, nullptr, 0) : 0;
    // A text of 7 bytes counts as 8: with the 4-byte head that is 12 more for a new block, or 12
    // less where it replaces 20 bytes.
    size += Even(text_.size()) + (hasText ? -oldText : kBlockHeadBytes);
  }
  if (size > shared::kMaxCompositeBytes) {
    ThrowDocumentError(text_.empty() ? kNoRoomError : kNoRoomForTextError);
  }
  // Written into a copy, so that a refusal leaves the record as it was.
  // Both old blocks go first: the record never passes the size checked
  // above on the way.
  std::vector<uint8_t> work(shared::kMaxCompositeBytes);
  std::copy_n(record, shared::ReadU16LE(record + figures::kLengthAt), work.begin());
  for (int key : {figures::kGroupNameKey, figures::kGroupInfoKey}) {
    if (WriteTextBlock(store_, work.data(), key, {}) != BlockResult::kWritten) {
      ThrowDocumentError(kWriteRefusedError);
    }
  }
  if (WriteTextBlock(store_, work.data(), figures::kGroupNameKey, BytesOf(name_)) !=
          BlockResult::kWritten ||
      WriteTextBlock(store_, work.data(), figures::kGroupInfoKey, BytesOf(text_)) !=
          BlockResult::kWritten) {
    ThrowDocumentError(kWriteRefusedError);
  }
  std::copy_n(work.begin(), shared::ReadU16LE(work.data() + figures::kLengthAt), record);
}
