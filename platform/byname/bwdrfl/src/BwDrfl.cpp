// The stand-in of the figure-file library "bwdrfl.dll": the loaders and
// savers of the figure-file forms (FDM, FD3A, FD3 with palette, FD2).
//
// FDM is the figure data of the native document: DRFL_SaveFDM(storage,
// store, page set, 3, out word) writes every slot of the page set into the
// storage and DRFL_LoadFDM(storage, store, target page set, 3, out word, 1)
// appends them to the same slots of the target, both in the typed-data
// library's storage form (bwvda/VdaFigures.h), whose reader checks every
// length before it touches the target. They answer 0, or -1 when an
// argument is missing or the form is refused; the out word is cleared. A
// storage without figure data (a document saved without figures) loads
// none and answers 0.
//
// The older forms lie outside the system; their entries check what every
// caller must pass (a data handle and a figure-store handle, the first two
// words) and answer the 16-bit status of the real entries: -1 when either
// is missing, else 0 with nothing read or written. A saver clears the words
// its out pointers name.
#include <cstdint>

#include "bwvda/VdaFigures.h"
#include "byname/HelperEntries.h"
#include "com/Storage.h"

#define BW_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

byname::FileStatus Status(byname::Word data, byname::Word store) {
  return data && store ? 0 : byname::kFileStatusFailed;
}

// A document saved without figures has no figure data: it loads none.
bool HoldsFigureData(IStorage* storage) {
  IStream* stream = nullptr;
  if (FAILED(storage->OpenStream(kVdaStorageFigureStream, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE,
                                 0, &stream))) {
    return false;
  }
  stream->Release();
  return true;
}

void ClearOut(byname::Word out) {
  if (out) *reinterpret_cast<int32_t*>(out) = 0;
}

}  // namespace

BW_EXPORT byname::FileStatus DRFL_LoadFDM(BW_ENTRY_PARAMS(6)) {
  ClearOut(a4);
  if (!a0 || !a1 || !a2) return byname::kFileStatusFailed;
  if (!HoldsFigureData(reinterpret_cast<IStorage*>(a0))) return 0;
  return VdaReadFiguresFromStorage(reinterpret_cast<IStorage*>(a0), kVdaStorageFigureForm,
                                   reinterpret_cast<HFDM>(a1),
                                   reinterpret_cast<const FDMPAGESET*>(a2), kVdaWholeFigureParts)
             ? 0
             : byname::kFileStatusFailed;
}
BW_EXPORT byname::FileStatus DRFL_LoadFD3A(BW_ENTRY_PARAMS(7)) { return Status(a0, a1); }
BW_EXPORT byname::FileStatus DRFL_LoadFD3_Pal(BW_ENTRY_PARAMS(8)) { return Status(a0, a1); }
BW_EXPORT byname::FileStatus DRFL_LoadFD2(BW_ENTRY_PARAMS(7)) { return Status(a0, a1); }

BW_EXPORT byname::FileStatus DRFL_SaveFDM(BW_ENTRY_PARAMS(5)) {
  ClearOut(a4);
  if (!a0 || !a1 || !a2) return byname::kFileStatusFailed;
  return VdaWriteFiguresToStorage(reinterpret_cast<IStorage*>(a0), kVdaStorageFigureForm,
                                  reinterpret_cast<HFDM>(a1),
                                  reinterpret_cast<const FDMPAGESET*>(a2), kVdaWholeFigureParts)
             ? 0
             : byname::kFileStatusFailed;
}

BW_EXPORT byname::FileStatus DRFL_SaveFD3A_ErrFig(BW_ENTRY_PARAMS(7)) {
  ClearOut(a5);
  ClearOut(a6);
  return Status(a0, a1);
}
