/*
 * Rebuilds a composite so that children which are composites give way to their own children, one
 * level deep. Without such a child the source record goes to the target as it is. Otherwise the
 * wanted records are first copied into separate buffers, then spliced one after another into an
 * emptied head, after which the bounds are refreshed and the attached blocks added. The target is
 * written by SetRecord as the last step, so an error raised earlier leaves it as it was.
 */
#include "edit/engines/FlattenCompositeChildren.h"

#include <cstring>
#include <vector>

#include "figures/CompositeRecord.h"
#include "figures/FigureObject.h"
#include "figures/FigureRecord.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/FigureKind.h"

using namespace figures;
using shared::PutU16LE;
using shared::ReadU16LE;

namespace {

// Unless its plane is kept, a flattened child goes on plane 255 and loses
// these display flags of the first word.
constexpr uint16_t kDroppedChildFlags = 0x1000 | 0x0200 | 0x0100;
constexpr uint16_t kFlattenedPlaneByte = 0x00FF;
constexpr uint16_t kFlattenedChildPlane = 0x00FF;
constexpr uint16_t kFlattenedAttachedKeys =
    AttachedKeyBit(kGroupNameKey) | AttachedKeyBit(kGroupInfoKey) |
    AttachedKeyBit(kFigureMacroKey) | AttachedKeyBit(kEditMacroKey) |
    AttachedKeyBit(kParametersKey) | AttachedKeyBit(kReservedKey);

bool IsCompositeKind(const uint8_t* record) {
  return RecordKindOf(record) == shared::FigureKind::Composite;
}

// Copies a child record out of its composite; raises for a child whose
// size the store cannot tell.
std::vector<uint8_t> CopyOut(HFDM store, const uint8_t* child) {
  const uint32_t size = RecordByteSize(store, child);
  if (size == 0) ThrowDocumentError(kErrNotConnected);
  return std::vector<uint8_t>(child, child + size);
}

}  // namespace

int FlattenCompositeChildren(CFigureObject* source, CFigureObject* target, int keepPlanes) {
  if (!source || !target || !source->Document()) ThrowDocumentError(kErrNotConnected);
  const HFDM store = source->Document()->FigureStore();
  const uint8_t* record = source->GetRecord();
  const bool composite = IsCompositeKind(record);
  const int count = composite ? ReadU16LE(record + kCompositeCountAt) : 0;
  bool nested = false;
  // A source of another kind has a count of 0, so nothing is found here and the answer is 0 once
  // the record is handed over.
  for (int i = 0; i < count && !nested; ++i) nested = IsCompositeKind(CompositeChildAt(record, i));
  if (!nested) {
    if (!target->SetRecord(record)) ThrowDocumentError(kErrNotConnected);
    return count;
  }

  std::vector<std::vector<uint8_t>> children;
  for (int i = 0; i < count; ++i) {
    const uint8_t* child = CompositeChildAt(record, i);
    if (!IsCompositeKind(child)) {
      children.push_back(CopyOut(store, child));
      continue;
    }
    const int inner = ReadU16LE(child + kCompositeCountAt);
    for (int j = 0; j < inner; ++j) {
      const uint8_t* grandchild = CompositeChildAt(child, j);
      // Generated parts are left out among grandchildren alone; a direct child is copied above
      // without this test. The inner composite's own attached blocks are not carried over.
      if (ReadU16LE(grandchild) & kFlagGeneratedPart) continue;
      children.push_back(CopyOut(store, grandchild));
    }
  }
  if (children.size() > shared::kMaxCompositeChildren) {
    ThrowDocumentError(kTooManyFlattenedChildrenError);
  }

  std::vector<uint8_t> built(shared::kMaxCompositeBytes, 0);
  std::memcpy(built.data(), record, kNewCompositeBytes);
  // The copied head still describes the source's children and blocks. Length, count and attached
  // fields must say empty before the first splice, which builds on them.
  PutU16LE(built.data() + kLengthAt, kNewCompositeBytes);
  PutU16LE(built.data() + kCompositeCountAt, 0);
  PutU16LE(built.data() + kCompositeAttachedOffsetAt, 0);
  PutU16LE(built.data() + kCompositeAttachedSizeAt, 0);
  PutU16LE(built.data() + kCompositeAttachedKeysAt, 0);
  for (size_t i = 0; i < children.size(); ++i) {
    std::vector<uint8_t>& child = children[i];
    if (!keepPlanes) {
      const uint16_t first = ReadU16LE(child.data());
      // A first word of 0x5203 loses 0x1000 and 0x0200, then its low byte becomes 255, giving
      // 0x40FF.
      PutU16LE(child.data(),
               static_cast<uint16_t>((first & ~kDroppedChildFlags & ~kFlattenedPlaneByte) |
                                     kFlattenedChildPlane));
    }
    // Two more bytes go with each child and an odd size is padded, so a child of 37 bytes adds 40.
    // The test comes before the splice because the buffer holds no more than kMaxCompositeBytes.
    const uint32_t grown =
        ReadU16LE(built.data() + kLengthAt) + 2u + child.size() + (child.size() & 1);
    if (grown > shared::kMaxCompositeBytes) ThrowDocumentError(kCompositeTooLargeError);
    if (!SpliceCompositeChild(store, built.data(), static_cast<int>(i), child.data(),
                              std::nullopt)) {
      ThrowDocumentError(kErrNotConnected);
    }
  }
  if (!RefreshCompositeBounds(store, built.data())) ThrowDocumentError(kErrNotConnected);
  CopyAttachedBlocks(store, built.data(), record, kFlattenedAttachedKeys);
  if (!target->SetRecord(built.data())) ThrowDocumentError(kErrNotConnected);
  return static_cast<int>(children.size());
}
