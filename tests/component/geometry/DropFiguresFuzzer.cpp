// libFuzzer entry: every input is a drop of native figures from another
// program, read by the drop's readers into a scratch page set. The first
// byte chooses the medium: even, a native transfer block (the rest of the
// input as the block); odd, a storage whose figure stream holds the rest.
// A drop is taken whole or refused whole: a refusal that leaves figures in
// the scratch set, a taken drop with a record the store would refuse, or a
// raise (malformed data must never raise) stops the run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "bwvda/VdaFigures.h"
#include "com/Storage.h"
#include "figures/FigureRecordTool.h"
#include "shared/DocumentError.h"
#include "win/GlobalMemory.h"

// The readers raise only for a broken library or a failed allocation, never
// for the data: a raise here is a finding.
void ThrowDocumentError(shared::DocumentErrorCode code) {
  std::fprintf(stderr, "broken: the drop's reading raised 0x%X\n", static_cast<unsigned>(code));
  __builtin_trap();
}

namespace {

constexpr int kScratchSlots = 3;

void Broken(const char* what) {
  std::fprintf(stderr, "broken: %s\n", what);
  __builtin_trap();
}

HGLOBAL BlockOf(const uint8_t* data, size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) return nullptr;
  if (size > 0) {
    auto* p = static_cast<uint8_t*>(GlobalLock(block));
    std::copy(data, data + size, p);
    GlobalUnlock(block);
  }
  return block;
}

IStorage* StorageOf(const uint8_t* data, size_t size) {
  ILockBytes* bytes = nullptr;
  IStorage* storage = nullptr;
  if (FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes))) return nullptr;
  const DWORD mode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
  HRESULT made = StgCreateDocfileOnILockBytes(bytes, mode, 0, &storage);
  bytes->Release();
  if (FAILED(made)) return nullptr;
  IStream* stream = nullptr;
  if (SUCCEEDED(storage->CreateStream(kVdaStorageFigureStream, mode, 0, 0, &stream))) {
    ULONG written = 0;
    stream->Write(data, static_cast<ULONG>(size), &written);
    stream->Release();
  }
  return storage;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static HFDM store = FdmCreateStore();
  static FDMPAGESET scratch = [] {
    FDMPAGESET made{};
    FdmCreatePageSet(store, &made, kScratchSlots, 0);
    return made;
  }();
  if (size == 0) return 0;
  FigureRecordTool tool(store);
  int taken = 0;
  if (data[0] % 2 == 0) {
    HGLOBAL block = BlockOf(data + 1, size - 1);
    if (!block) return 0;
    taken = tool.ReadGlobalFigures(block, scratch);
    GlobalFree(block);
  } else {
    IStorage* storage = StorageOf(data + 1, size - 1);
    if (!storage) return 0;
    taken = tool.ReadStorageFigures(storage, scratch);
    storage->Release();
  }
  if (!taken && !FdmIsPageEmpty(store, &scratch)) Broken("a refused drop left figures behind");
  // What was taken reads back whole and passes the store's own check.
  std::vector<uint8_t> record(28000);
  for (int slot = 0; slot <= kScratchSlots; ++slot) {
    const int count = FdmGetFigureCount(store, &scratch, slot);
    if (count <= 0) continue;
    FdmSelectPage(store, &scratch, slot);
    for (int n = 0; n < count; ++n) {
      int kind = 0;
      int length = 0;
      if (!FdmGetFigureInfo(store, &scratch, slot, n, &kind, &length) || length <= 0 ||
          length > static_cast<int>(record.size()) ||
          FdmReadFigure(store, n, record.data(), length, 15) != length ||
          FdmGetRecordSize(store, record.data(), 1) != length) {
        Broken("a taken figure does not read back whole");
      }
    }
    FdmClearPage(store, &scratch, slot);
  }
  return 0;
}
