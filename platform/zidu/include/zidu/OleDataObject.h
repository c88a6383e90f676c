// COleDataObject: the receiving side of data transfer. It wraps a data
// object (attached, or the clipboard's) and answers which formats it offers
// and their data.
//
// A call that takes a clipboard format and an optional FORMATETC uses the
// FORMATETC when one is given; without one it asks for the format's own
// medium (a GDI object for CF_BITMAP and CF_PALETTE, a metafile picture for
// CF_METAFILEPICT, an enhanced metafile for CF_ENHMETAFILE, global memory for
// every other format), DVASPECT_CONTENT, index -1, no target device.
#pragma once

#include "com/DataObject.h"

class COleDataObject {
 public:
  COleDataObject() = default;
  ~COleDataObject();
  COleDataObject(const COleDataObject&) = delete;
  COleDataObject& operator=(const COleDataObject&) = delete;

  // With autoRelease the reference passed is released when the wrapper lets
  // go of the data object; without it the caller keeps the reference.
  void Attach(LPDATAOBJECT dataObject, BOOL autoRelease = TRUE);
  // Gives the data object back without releasing it.
  LPDATAOBJECT Detach();
  void Release();
  // Attaches the OLE clipboard's data object; FALSE when it cannot be had.
  BOOL AttachClipboard();
  LPDATAOBJECT GetIDataObject(BOOL addRef);

  // Format walk: FALSE from GetNextFormat at the end or without a data
  // object.
  void BeginEnumFormats();
  BOOL GetNextFormat(LPFORMATETC format);

  BOOL IsDataAvailable(CLIPFORMAT format, LPFORMATETC formatEtc = nullptr);
  // The medium is the caller's (ReleaseStgMedium).
  BOOL GetData(CLIPFORMAT format, LPSTGMEDIUM medium, LPFORMATETC formatEtc = nullptr);
  // A global block the caller owns (GlobalFree); null when not available.
  HGLOBAL GetGlobalData(CLIPFORMAT format, LPFORMATETC formatEtc = nullptr);

 private:
  LPDATAOBJECT m_lpDataObject = nullptr;
  LPENUMFORMATETC m_lpEnumerator = nullptr;
  BOOL m_bAutoRelease = TRUE;
};

namespace zidu {

// The request a format stands for when no FORMATETC is given (see above).
FORMATETC DefaultFormatEtc(CLIPFORMAT format);

}  // namespace zidu
