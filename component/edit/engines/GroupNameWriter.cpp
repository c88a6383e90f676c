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

std::span<const uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

void GroupNameWriter::Write(uint8_t* record) const {
  if (!record || figures::RecordKindOf(record) != shared::FigureKind::Composite) {
    ThrowDocumentError(kWriteRefusedError);
  }
  const uint16_t keys = shared::ReadU16LE(record + figures::kCompositeAttachedKeysAt);
  const bool hasName = (keys & figures::AttachedKeyBit(figures::kGroupNameKey)) != 0;
  const bool hasText = (keys & figures::AttachedKeyBit(figures::kGroupInfoKey)) != 0;
  int64_t size = shared::ReadU16LE(record + figures::kLengthAt);
  if (!name_.empty() && !hasName) size += kNameBlockBytes;
  if (!text_.empty()) {
    // A text that replaces one counts by the difference, which may be
    // negative.
    const int64_t oldText =
        hasText ? FdmGetFigureData(store_, record, figures::kGroupInfoKey, nullptr, 0) : 0;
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
    if (!figures::SetAttachedBlock(store_, work.data(), key, {})) {
      ThrowDocumentError(kWriteRefusedError);
    }
  }
  if (!figures::SetAttachedBlock(store_, work.data(), figures::kGroupNameKey, BytesOf(name_)) ||
      !figures::SetAttachedBlock(store_, work.data(), figures::kGroupInfoKey, BytesOf(text_))) {
    ThrowDocumentError(kWriteRefusedError);
  }
  std::copy_n(work.begin(), shared::ReadU16LE(work.data() + figures::kLengthAt), record);
}
