// The stand-in of the figure-file library "bwdrfl.dll": the loaders and
// savers of the older figure-file forms (FDM, FD3A, FD3 with palette, FD2).
// The forms themselves lie outside the system; the stand-in checks what
// every caller must pass (a data handle and a figure-store handle, the first
// two words) and answers the 16-bit status of the real entries: -1 when
// either is missing, else 0 with nothing read or written. A saver clears the
// words its out pointers name.
#include <cstdint>

#include "byname/HelperEntries.h"

#define BW_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

byname::FileStatus Status(byname::Word data, byname::Word store) {
  return data && store ? 0 : byname::kFileStatusFailed;
}

void ClearOut(byname::Word out) {
  if (out) *reinterpret_cast<int32_t*>(out) = 0;
}

}  // namespace

BW_EXPORT byname::FileStatus DRFL_LoadFDM(BW_ENTRY_PARAMS(6)) { return Status(a0, a1); }
BW_EXPORT byname::FileStatus DRFL_LoadFD3A(BW_ENTRY_PARAMS(7)) { return Status(a0, a1); }
BW_EXPORT byname::FileStatus DRFL_LoadFD3_Pal(BW_ENTRY_PARAMS(8)) { return Status(a0, a1); }
BW_EXPORT byname::FileStatus DRFL_LoadFD2(BW_ENTRY_PARAMS(7)) { return Status(a0, a1); }

BW_EXPORT byname::FileStatus DRFL_SaveFDM(BW_ENTRY_PARAMS(5)) {
  ClearOut(a4);
  return Status(a0, a1);
}

BW_EXPORT byname::FileStatus DRFL_SaveFD3A_ErrFig(BW_ENTRY_PARAMS(7)) {
  ClearOut(a5);
  ClearOut(a6);
  return Status(a0, a1);
}
