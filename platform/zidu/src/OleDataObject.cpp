/*
 * Wraps an IDataObject that was handed in or taken from the clipboard, for asking which formats it
 * offers and fetching their data. Formats are walked with BeginEnumFormats and then GetNextFormat
 * until it returns FALSE. The wrapped pointer is released on replacement or destruction only when
 * it was attached with auto-release, while the enumerator always belongs to the wrapper.
 */
#include "zidu/OleDataObject.h"

#include <utility>

#include "com/OleClipboard.h"

namespace zidu {

// Picks the storage medium that goes with a format: CF_BITMAP gives TYMED_GDI, and a format not
// listed, such as CF_UNICODETEXT, gives TYMED_HGLOBAL.
FORMATETC DefaultFormatEtc(CLIPFORMAT format) {
  DWORD tymed = TYMED_HGLOBAL;
  switch (format) {
    case CF_BITMAP:
    case CF_PALETTE:
      tymed = TYMED_GDI;
      break;
    case CF_METAFILEPICT:
      tymed = TYMED_MFPICT;
      break;
    case CF_ENHMETAFILE:
      tymed = TYMED_ENHMF;
      break;
    default:
      break;
  }
  return {format, nullptr, DVASPECT_CONTENT, -1, tymed};
}

}  // namespace zidu

namespace {

FORMATETC RequestFor(CLIPFORMAT format, LPFORMATETC formatEtc) {
  return formatEtc ? *formatEtc : zidu::DefaultFormatEtc(format);
}

}  // namespace

COleDataObject::~COleDataObject() { Release(); }

void COleDataObject::Attach(LPDATAOBJECT dataObject, BOOL autoRelease) {
  Release();
  m_lpDataObject = dataObject;
  m_bAutoRelease = autoRelease;
}

// Hands the pointer back without releasing it; a reference the wrapper owned is now the caller's.
LPDATAOBJECT COleDataObject::Detach() {
  if (m_lpEnumerator) std::exchange(m_lpEnumerator, nullptr)->Release();
  return std::exchange(m_lpDataObject, nullptr);
}

void COleDataObject::Release() {
  LPDATAOBJECT dataObject = Detach();
  if (dataObject && m_bAutoRelease) dataObject->Release();
}

BOOL COleDataObject::AttachClipboard() {
  LPDATAOBJECT clipboard = nullptr;
  // On failure the object attached before stays attached.
  if (FAILED(OleGetClipboard(&clipboard))) return FALSE;
  Attach(clipboard, TRUE);
  return TRUE;
}

LPDATAOBJECT COleDataObject::GetIDataObject(BOOL addRef) {
  if (m_lpDataObject && addRef) m_lpDataObject->AddRef();
  return m_lpDataObject;
}

void COleDataObject::BeginEnumFormats() {
  if (m_lpEnumerator) std::exchange(m_lpEnumerator, nullptr)->Release();
  if (m_lpDataObject) m_lpDataObject->EnumFormatEtc(DATADIR_GET, &m_lpEnumerator);
}

BOOL COleDataObject::GetNextFormat(LPFORMATETC format) {
  if (!m_lpEnumerator || !format) return FALSE;
  if (m_lpEnumerator->Next(1, format, nullptr) == S_OK) return TRUE;
  // At the end or on an error the enumerator is dropped, so later calls return FALSE until
  // BeginEnumFormats starts again.
  std::exchange(m_lpEnumerator, nullptr)->Release();
  return FALSE;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT format, LPFORMATETC formatEtc) {
  if (!m_lpDataObject) return FALSE;
  FORMATETC request = RequestFor(format, formatEtc);
  return m_lpDataObject->QueryGetData(&request) == S_OK;
}

BOOL COleDataObject::GetData(CLIPFORMAT format, LPSTGMEDIUM medium, LPFORMATETC formatEtc) {
  if (!m_lpDataObject || !medium) return FALSE;
  FORMATETC request = RequestFor(format, formatEtc);
  return m_lpDataObject->GetData(&request, medium) == S_OK;
}

// The block returned is the caller's to free.
HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT format, LPFORMATETC formatEtc) {
  FORMATETC request = RequestFor(format, formatEtc);
  // Only a memory block can be returned, so even a caller's own FORMATETC is narrowed, in the
  // local copy.
  request.tymed = TYMED_HGLOBAL;
  STGMEDIUM medium{};
  if (!GetData(format, &medium, &request)) return nullptr;
  if (medium.tymed != TYMED_HGLOBAL) {
    ReleaseStgMedium(&medium);
    return nullptr;
  }
  if (!medium.pUnkForRelease) return medium.hGlobal;
  // The block belongs to the release object: the caller gets a copy.
  HGLOBAL copy = OleDuplicateData(medium.hGlobal, format, 0);
  ReleaseStgMedium(&medium);
  return copy;
}
