/*
 * Looks up child records inside a composite figure record held as raw bytes, and creates and
 * releases temporary page sets. Reading a child's length or kind and copying it out all go through
 * one lookup, so an index or offset that does not fit the composite ends as null, 0 or -1. Page
 * sets carry their own cleanup state: a block equal to kNoPageSetBlock is skipped on release.
 */
#include "text/TextFrameRecords.h"

#include <algorithm>
#include <cstring>

#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"
#include "shared/ByteOrder.h"

namespace {

// The page slots a page set holds beyond its pages: the special page and
// the slot past it.
constexpr int kExtraSlots = 2;
constexpr int kMinimalPages = 2;
// A child record holds at least its flags, kind word and length.
constexpr uint32_t kChildHeadBytes = figures::kLengthAt + 2;

FDMPAGESET* AsStorePageSet(shared::PageSetRecord* pageSet) {
  return reinterpret_cast<FDMPAGESET*>(pageSet);
}

}  // namespace

// The result points into the composite's own buffer, which must hold as many bytes as its length
// field states. With 3 children the offset table takes 6 bytes, and a child starting before its
// end is refused.
const uint8_t* ChildRecordPointer(const uint8_t* composite, int index) {
  const uint32_t length = shared::ReadU16LE(composite + figures::kLengthAt);
  const int count = shared::ReadU16LE(composite + figures::kCompositeCountAt);
  if (index < 0 || index >= count) return nullptr;
  const uint32_t tableEnd = figures::kCompositeTableAt + 2u * count;
  if (tableEnd > length) return nullptr;
  const uint32_t at = shared::ReadU16LE(composite + figures::kCompositeTableAt + 2 * index);
  if (at < tableEnd || at + kChildHeadBytes > length) return nullptr;
  const uint32_t childLength = shared::ReadU16LE(composite + at + figures::kLengthAt);
  // The subtraction cannot wrap, because the line before the read has shown that at lies below
  // length.
  if (childLength < kChildHeadBytes || childLength > length - at) return nullptr;
  return composite + at;
}

uint32_t ChildLength(const uint8_t* composite, int index) {
  const uint8_t* child = ChildRecordPointer(composite, index);
  return child ? shared::ReadU16LE(child + figures::kLengthAt) : 0;
}

int CopyChildRecord(HFDM store, const uint8_t* composite, int index, uint8_t* out, size_t room) {
  const uint8_t* child = ChildRecordPointer(composite, index);
  if (!child) return 0;
  const uint32_t size = figures::RecordByteSize(store, child);
  // The computed size must fit both the caller's room and the child's stated length; otherwise out
  // stays untouched.
  if (size == 0 || size > room || size > ChildLength(composite, index)) return 0;
  std::memcpy(out, child, size);
  return 1;
}

int ChildKind(const uint8_t* composite, int index) {
  const uint8_t* child = ChildRecordPointer(composite, index);
  return child ? static_cast<int>(figures::RecordKindOf(child)) : -1;
}

int CreateTemporaryPageSet(HFDM store, shared::PageSetRecord* pageSet, bool minimal, int pages,
                           int backPages) {
  // The caller's counts are ignored here: 2 pages, no back pages and 2 extra slots request 4.
  if (minimal) {
    pages = kMinimalPages;
    backPages = 0;
  }
  if (!FdmCreatePageSet(store, AsStorePageSet(pageSet), pages + backPages + kExtraSlots,
                        backPages)) {
    // After a failed creation, a release finds no block to free.
    std::fill(std::begin(pageSet->blocks), std::end(pageSet->blocks), kNoPageSetBlock);
    return -1;
  }
  return 0;
}

void ReleaseTemporaryPageSet(HFDM store, shared::PageSetRecord* pageSet, bool release) {
  // The refresh comes first because the loop below wipes the block handles.
  if (release) FdmRefreshPageInfo(store, AsStorePageSet(pageSet));
  for (uint32_t& block : pageSet->blocks) {
    if (block != kNoPageSetBlock && block != 0) MiscBlockFree(block);
    // Clearing each handle keeps a second release from freeing it again.
    block = kNoPageSetBlock;
  }
}
