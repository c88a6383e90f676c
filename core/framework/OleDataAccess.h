// The OLE data functions of the file dialogs and the OLE support: a
// moniker's display name, the clipboard format to paste, and data read
// from a data object or from the OLE clipboard.
//
// The object keeps the last display name read, the two formats its owner
// prefers to paste (0: none) and, when given one, a data object (one
// reference held).
#pragma once

#include <string>

#include "com/DataObject.h"
#include "com/Moniker.h"
#include "win/Clipboard.h"

class CBxOleDataAccess {
 public:
  CBxOleDataAccess() = default;
  ~CBxOleDataAccess();
  CBxOleDataAccess(const CBxOleDataAccess&) = delete;
  CBxOleDataAccess& operator=(const CBxOleDataAccess&) = delete;

  void SetPreferredFormats(UINT first, UINT second) {
    preferred_ = first;
    second_ = second;
  }
  // Holds data (a reference is taken; the previous one is released); null
  // lets the clipboard answer again.
  void SetDataObject(IDataObject* data);

  // Reads the moniker's display name into the kept name (the previous one
  // is dropped first). FALSE, with no name kept, for a null moniker or any
  // failure.
  BOOL GetDisplayName(IMoniker* moniker);
  // The kept name; null when none is kept.
  const char16_t* DisplayName() const { return hasName_ ? name_.c_str() : nullptr; }

  // The format to paste: the first preferred format when the clipboard
  // holds it, else the second, else CF_METAFILEPICT, CF_DIB, CF_BITMAP; 0
  // when the clipboard holds none of them or cannot be opened. Formats the
  // clipboard would only make of others (a DIB of a bitmap) do not count.
  UINT ChoosePasteFormat();

  // GetData of the held data object, else of the OLE clipboard's. FALSE
  // unless the answer is S_OK, and when either block is not writable
  // (FORMATETC 20 bytes, STGMEDIUM 12 bytes in the 32-bit layout the
  // dialogs' callers pass).
  BOOL GetClipboardData(FORMATETC* format, STGMEDIUM* medium);

 private:
  std::u16string name_;
  bool hasName_ = false;
  UINT preferred_ = 0;
  UINT second_ = 0;
  IDataObject* data_ = nullptr;
};
