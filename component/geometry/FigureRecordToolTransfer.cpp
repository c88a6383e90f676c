// Native transfer blocks: a page set's figures through the typed-data
// library's figure element, into a global block and back, and from a
// storage.
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>

#include "figures/FigureRecordTool.h"
#include "bwvda/VdaFigures.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"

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
