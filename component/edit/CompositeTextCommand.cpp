#include "edit/CompositeTextCommand.h"

#include <algorithm>
#include <span>
#include <vector>

#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

namespace {

constexpr int kFirstTextKey = 1;
constexpr int kLastTextKey = 4;
constexpr int kTextKey = 2;
// The macro texts (keys 3 and 4) are kept at 32 bytes at least.
constexpr int64_t kMacroTextMinBytes = 32;

// The bytes a block of the key takes for a text of length bytes, as the
// attached-block writer pads it.
int64_t PaddedLength(int key, size_t length) {
  const auto n = static_cast<int64_t>(length);
  if (n == 0) return 0;
  if (key == figures::kGroupNameKey) return figures::kGroupNameBytes;
  if (key == kTextKey) return n + (n & 1);
  return std::max(n, kMacroTextMinBytes);
}

// The key of a block flag (1, 2, 4, 8 for blocks 1 to 4); 0 for any other.
int KeyOfFlag(int flag) {
  for (int key = kFirstTextKey; key <= kLastTextKey; ++key) {
    if (flag == (1 << (key - 1))) return key;
  }
  return 0;
}

}  // namespace

int CCompositeTextCommand::Run(uint8_t* record) const {
  const int key = KeyOfFlag(blockFlag_);
  if (!record || key == 0 || figures::RecordKindOf(record) != shared::FigureKind::Composite) {
    return kRefused;
  }
  const uint16_t keys = shared::ReadU16LE(record + figures::kCompositeAttachedKeysAt);
  const bool present = (keys & figures::AttachedKeyBit(key)) != 0;
  const int64_t old = present ? FdmGetFigureData(store_, record, key, nullptr, 0) : 0;
  const std::vector<uint8_t> bytes(text_.begin(), text_.end());
  const int64_t padded = PaddedLength(key, bytes.size());
  const int64_t size = shared::ReadU16LE(record + figures::kLengthAt) -
                       (present ? old + figures::kAttachedEntryHeadBytes : 0) +
                       (padded ? padded + figures::kAttachedEntryHeadBytes : 0);
  if (size > shared::kMaxCompositeBytes) return key == kTextKey ? kTooLargeText : kTooLarge;
  // Written into a copy, so that a refusal leaves the record as it was.
  std::vector<uint8_t> work(shared::kMaxCompositeBytes);
  std::copy_n(record, shared::ReadU16LE(record + figures::kLengthAt), work.begin());
  if (!figures::SetAttachedBlock(store_, work.data(), key, {}) ||
      !figures::SetAttachedBlock(store_, work.data(), key, bytes)) {
    return kRefused;
  }
  std::copy_n(work.begin(), shared::ReadU16LE(work.data() + figures::kLengthAt), record);
  return kWritten;
}
