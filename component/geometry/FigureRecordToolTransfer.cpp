// Native transfer blocks: a page set's figures through the typed-data
// library's figure element, into a global block and back, and from a
// storage.
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "figures/FigureRecordTool.h"
#include "figures/CompositeRecord.h"
#include "bwfdm/FdmStore.h"
#include "bwvda/VdaFigures.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/FigureKind.h"

namespace {

constexpr int kTransferLibraryVersion = 1;
constexpr const char* kTransferElementTag = "VFK";
constexpr size_t kTransferCountBytes = 4;

constexpr shared::DocumentErrorCode kTransferBadLibrary = 0x2020CF1;
constexpr shared::DocumentErrorCode kTransferShortElementRead = 0x2020CDF;
constexpr shared::DocumentErrorCode kTransferShortBlock = 0x2020CF8;
constexpr shared::DocumentErrorCode kTransferBlockNotLocked = 0x20209BD;
constexpr shared::DocumentErrorCode kTransferShortElementWrite = 0x2020CE0;

struct TransferDataCloser {
  void operator()(VdaData* data) const { VdaDestroyData(data); }
};
struct TransferElementCloser {
  void operator()(VdaElement* element) const { VdaCloseElement(element); }
};
using TransferData = std::unique_ptr<VdaData, TransferDataCloser>;
using TransferElement = std::unique_ptr<VdaElement, TransferElementCloser>;

// A data object with one 'VFK' element; either may be null when the
// library cannot make it. The element is closed before its data object.
struct TransferElementScope {
  TransferData data{VdaCreateData()};
  TransferElement element{data ? VdaCreateElement(data.get(), kTransferElementTag) : nullptr};
};

// Holds a global block's lock for the scope.
class TransferBlockLock {
 public:
  explicit TransferBlockLock(HGLOBAL block)
      : block_(block), bytes_(static_cast<uint8_t*>(GlobalLock(block))) {}
  ~TransferBlockLock() {
    if (bytes_) GlobalUnlock(block_);
  }
  TransferBlockLock(const TransferBlockLock&) = delete;
  TransferBlockLock& operator=(const TransferBlockLock&) = delete;
  uint8_t* Bytes() const { return bytes_; }

 private:
  HGLOBAL block_;
  uint8_t* bytes_;
};

// Frees a global block unless it was handed on.
class TransferBlockOwner {
 public:
  explicit TransferBlockOwner(HGLOBAL block) : block_(block) {}
  ~TransferBlockOwner() {
    if (block_) GlobalFree(block_);
  }
  TransferBlockOwner(const TransferBlockOwner&) = delete;
  TransferBlockOwner& operator=(const TransferBlockOwner&) = delete;
  HGLOBAL Get() const { return block_; }
  HGLOBAL Release() { return std::exchange(block_, nullptr); }

 private:
  HGLOBAL block_;
};

// A composite and every composite inside it hold at most 200 children. The
// store has checked the record whole, so its table and children lie inside
// it.
bool WithinChildLimit(const uint8_t* record) {
  if (shared::KindOfWord(shared::ReadU16LE(record + 2)) != shared::FigureKind::Composite) {
    return true;
  }
  const uint16_t count = shared::ReadU16LE(record + figures::kCompositeCountAt);
  if (count > shared::kMaxCompositeChildren) return false;
  for (int i = 0; i < count; ++i) {
    const uint16_t offset = shared::ReadU16LE(record + figures::kCompositeTableAt + 2 * i);
    if (!WithinChildLimit(record + offset)) return false;
  }
  return true;
}

// Every figure of every slot of the page set within the child limit;
// otherwise every slot is emptied.
int KeepOnlyWithinLimits(HFDM store, const FDMPAGESET& pageSet) {
  int slots = 0;
  if (!FdmGetPageCount(store, &pageSet, &slots, nullptr)) return 0;
  std::vector<uint8_t> record(shared::kMaxCompositeBytes);
  bool within = true;
  for (int slot = 0; within && slot <= slots; ++slot) {
    const int count = FdmGetFigureCount(store, &pageSet, slot);
    if (count <= 0) continue;
    within = FdmSelectPage(store, &pageSet, slot) != 0;
    for (int n = 0; within && n < count; ++n) {
      int kind = 0;
      int size = 0;
      within = FdmGetFigureInfo(store, &pageSet, slot, n, &kind, &size) && size > 0 &&
               static_cast<size_t>(size) <= record.size() &&
               FdmReadFigure(store, n, record.data(), size, kVdaWholeFigureParts) == size &&
               WithinChildLimit(record.data());
    }
  }
  if (within) return 1;
  for (int slot = 0; slot <= slots; ++slot) FdmClearPage(store, &pageSet, slot);
  return 0;
}

}  // namespace

void FigureRecordTool::CheckTransferLibrary() {
  if (VdaGetVersion() != kTransferLibraryVersion) ThrowDocumentError(kTransferBadLibrary);
}

int FigureRecordTool::WriteFiguresToGlobal(const FDMPAGESET& pageSet, HGLOBAL* out) const {
  if (!out) return 0;
  *out = nullptr;
  CheckTransferLibrary();
  TransferElementScope scope;
  if (!scope.element || !VdaWriteFigures(scope.element.get(), kVdaElementFigureForm, store_,
                                         &pageSet, kVdaWholeFigureParts)) {
    return 0;
  }
  const int32_t size = VdaGetElementSize(scope.element.get());
  if (size < 0) return 0;
  TransferBlockOwner block(
      GlobalAlloc(GMEM_MOVEABLE, kTransferCountBytes + static_cast<size_t>(size)));
  if (!block.Get()) return 0;
  {
    TransferBlockLock lock(block.Get());
    if (!lock.Bytes()) return 0;
    shared::PutU32LE(lock.Bytes(), static_cast<uint32_t>(size));
    if (VdaReadElementBytes(scope.element.get(), 0, lock.Bytes() + kTransferCountBytes, size) <
        size) {
      ThrowDocumentError(kTransferShortElementRead);
    }
  }
  *out = block.Release();
  return 1;
}

int FigureRecordTool::ReadFiguresFromGlobal(HGLOBAL block, const FDMPAGESET& pageSet) const {
  CheckTransferLibrary();
  TransferBlockLock lock(block);
  if (!lock.Bytes()) ThrowDocumentError(kTransferBlockNotLocked);
  const SIZE_T blockBytes = GlobalSize(block);
  if (blockBytes < kTransferCountBytes) ThrowDocumentError(kTransferShortBlock);
  const uint32_t size = shared::ReadU32LE(lock.Bytes());
  if (blockBytes - kTransferCountBytes < size ||
      size > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) {
    ThrowDocumentError(kTransferShortBlock);
  }
  TransferElementScope scope;
  if (!scope.element) return 0;
  const auto wanted = static_cast<int32_t>(size);
  if (VdaWriteElementBytes(scope.element.get(), 0, lock.Bytes() + kTransferCountBytes, wanted) <
      wanted) {
    ThrowDocumentError(kTransferShortElementWrite);
  }
  return VdaReadFigures(scope.element.get(), kVdaElementFigureForm, store_, &pageSet,
                        kVdaWholeFigureParts);
}

int FigureRecordTool::ReadFiguresFromStorage(IStorage* storage, const FDMPAGESET& pageSet) const {
  CheckTransferLibrary();
  return VdaReadFiguresFromStorage(storage, kVdaStorageFigureForm, store_, &pageSet,
                                   kVdaWholeFigureParts);
}

int FigureRecordTool::ReadStorageFigures(IStorage* storage, const FDMPAGESET& pageSet) const {
  if (!storage || !ReadFiguresFromStorage(storage, pageSet)) return 0;
  return KeepOnlyWithinLimits(store_, pageSet);
}

int FigureRecordTool::ReadGlobalFigures(HGLOBAL block, const FDMPAGESET& pageSet) const {
  // What would make the block's reading raise is refused quietly here.
  {
    TransferBlockLock lock(block);
    if (!lock.Bytes()) return 0;
    const SIZE_T blockBytes = GlobalSize(block);
    if (blockBytes < kTransferCountBytes) return 0;
    const uint32_t size = shared::ReadU32LE(lock.Bytes());
    if (blockBytes - kTransferCountBytes < size ||
        size > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) {
      return 0;
    }
  }
  if (!ReadFiguresFromGlobal(block, pageSet)) return 0;
  return KeepOnlyWithinLimits(store_, pageSet);
}
