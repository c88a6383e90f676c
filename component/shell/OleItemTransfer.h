// The format records of every data transfer of OLE items, the names of the
// sub-storages in which items are kept inside the document's storage, and
// copies of storages.
#pragma once

#include <cstdint>

#include "com/DataObject.h"
#include "com/Storage.h"

// The characters callers reserve for a sub-storage name (without its end).
inline constexpr int kSubStorageNameCapacity = 22;

// Fills the record for the clipboard format: the target, the aspect, index
// -1 and the medium the format travels on (a storage for "Embed Source" and
// "Embedded Object", a stream for "Link Source", whose targets are cleared,
// a metafile picture for format 3, a GDI object for 2 and 9, an enhanced
// metafile for 14, global memory for every other). 0 for no record, else
// the format.
CLIPFORMAT BuildFormatEtc(FORMATETC* record, CLIPFORMAT format, DVTARGETDEVICE* target,
                          DWORD aspect);
// "BWSG_" and a, b, c as four upper-case hexadecimal digits each and d as
// one; a null buffer (which must hold 23 characters) is left alone.
void BuildSubStorageName(char* buffer, uint32_t a, uint32_t b, uint32_t c, uint32_t d);
// A copy of the storage in a new compound file on global memory; null when
// the copy fails.
IStorage* CreateMemoryStorageCopy(IStorage* storage);
// Copies source into target and commits target: 1, else 0.
int CopyStorageTo(IStorage* source, IStorage* target);
// Releases the interface in the slot and clears it: the release count, 0
// for an empty slot.
template <typename Interface>
ULONG SafeRelease(Interface** slot) {
  if (!slot || !*slot) return 0;
  const ULONG count = (*slot)->Release();
  *slot = nullptr;
  return count;
}
