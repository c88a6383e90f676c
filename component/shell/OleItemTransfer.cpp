/*
 * Helpers for moving OLE items through data transfer and storage. They fill format records with
 * the medium that suits each clipboard format, build sub-storage names and copy storages. They
 * keep no state of their own, and failures come back as 0 or null.
 */
#include "shell/OleItemTransfer.h"

#include <cstdio>

#include "bwoleutl/OleUtlItemContainer.h"
#include "win/Clipboard.h"

namespace {

constexpr CLIPFORMAT kFormatBitmap = 2;
constexpr CLIPFORMAT kFormatMetafilePicture = 3;
constexpr CLIPFORMAT kFormatPalette = 9;
constexpr CLIPFORMAT kFormatEnhancedMetafile = 14;
constexpr LONG kAllIndexes = -1;

CLIPFORMAT Registered(const char16_t* name) {
  return static_cast<CLIPFORMAT>(RegisterClipboardFormatW(name));
}

}  // namespace

// The format decides the medium, with global memory for formats not singled out. The caller's
// target device is dropped for embedded and link sources.
CLIPFORMAT BuildFormatEtc(FORMATETC* record, CLIPFORMAT format, DVTARGETDEVICE* target,
                          DWORD aspect) {
  if (!record) return 0;
  // Registering a name that already exists returns its existing number, so repeated calls are
  // harmless.
  const CLIPFORMAT embedSource = Registered(u"Embed Source");
  const CLIPFORMAT embeddedObject = Registered(u"Embedded Object");
  const CLIPFORMAT linkSource = Registered(u"Link Source");
  record->cfFormat = format;
  record->ptd = target;
  record->dwAspect = aspect;
  record->lindex = kAllIndexes;
  if (format == embedSource || format == embeddedObject) {
    record->ptd = nullptr;
    record->tymed = TYMED_ISTORAGE;
  } else if (format == linkSource) {
    record->ptd = nullptr;
    record->tymed = TYMED_ISTREAM;
  } else if (format == kFormatMetafilePicture) {
    record->tymed = TYMED_MFPICT;
  } else if (format == kFormatBitmap || format == kFormatPalette) {
    record->tymed = TYMED_GDI;
  } else if (format == kFormatEnhancedMetafile) {
    record->tymed = TYMED_ENHMF;
  } else {
    record->tymed = TYMED_HGLOBAL;
  }
  return format;
}

// Writes the fields as fixed-width hexadecimal: 5, 12, 1 and 0 give "BWSG_0005000C00010".
void BuildSubStorageName(char* buffer, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  if (!buffer) return;
  // Each field is cut to its digits, so the name never outgrows the buffer.
  std::snprintf(buffer, kSubStorageNameCapacity + 1, "BWSG_%04X%04X%04X%01X", a & 0xFFFFu,
                b & 0xFFFFu, c & 0xFFFFu, d & 0xFu);
}

IStorage* CreateMemoryStorageCopy(IStorage* storage) {
  IStorage* copy = nullptr;
  return SUCCEEDED(OleUtlCopyToMemoryStorage(storage, &copy)) ? copy : nullptr;
}

int CopyStorageTo(IStorage* source, IStorage* target) {
  // With nothing excluded, CopyTo copies all elements; those in the target under other names stay.
  if (!source || !target || FAILED(source->CopyTo(0, nullptr, nullptr, target))) return 0;
  target->Commit(0);
  return 1;
}
