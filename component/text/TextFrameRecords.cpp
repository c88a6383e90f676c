#include "TextFrameRecords.h"

#include <algorithm>
#include <cstring>

#include "CompositeRecord.h"
#include "FigureRecord.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"
#include "shared/ByteOrder.h"

namespace {

// The page slots a page set holds beyond its pages: the special page and
// the slot past it.
constexpr int kExtraSlots = 2;
constexpr int kMinimalPages = 2;

FDMPAGESET* AsStorePageSet(shared::PageSetRecord* pageSet) {
  return reinterpret_cast<FDMPAGESET*>(pageSet);
}

}  // namespace

int CopyChildRecord(HFDM store, const uint8_t* composite, int index, uint8_t* out, size_t room) {
  if (index < 0 || index >= shared::ReadU16LE(composite + figures::kCompositeCountAt)) return 0;
  const uint8_t* child = CompositeChildAt(composite, index);
  const uint32_t size = figures::RecordByteSize(store, child);
  if (size == 0 || size > room) return 0;
  std::memcpy(out, child, size);
  return 1;
}

int ChildKind(const uint8_t* composite, int index) {
  return static_cast<int>(figures::RecordKindOf(CompositeChildAt(composite, index)));
}

int CreateTemporaryPageSet(HFDM store, shared::PageSetRecord* pageSet, bool minimal, int pages,
                           int backPages) {
  if (minimal) {
    pages = kMinimalPages;
    backPages = 0;
  }
  if (!FdmCreatePageSet(store, AsStorePageSet(pageSet), pages + backPages + kExtraSlots,
                        backPages)) {
    std::fill(std::begin(pageSet->blocks), std::end(pageSet->blocks), kNoPageSetBlock);
    return -1;
  }
  return 0;
}

void ReleaseTemporaryPageSet(HFDM store, shared::PageSetRecord* pageSet, bool release) {
  if (release) FdmRefreshPageInfo(store, AsStorePageSet(pageSet));
  for (uint32_t& block : pageSet->blocks) {
    if (block != kNoPageSetBlock && block != 0) MiscBlockFree(block);
    block = kNoPageSetBlock;
  }
}
