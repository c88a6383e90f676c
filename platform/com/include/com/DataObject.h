// Data objects: formats (FORMATETC), storage media (STGMEDIUM), IDataObject,
// IEnumFORMATETC, ReleaseStgMedium and the object descriptor.
//
// Rules this implementation keeps:
// - ReleaseStgMedium frees what the medium holds exactly once: after it the
//   medium is TYMED_NULL with no data and no release object, so a second
//   call does nothing. A medium with pUnkForRelease is released by calling
//   that object's Release only; the data belongs to that object.
// - OleDuplicateData copies global memory blocks (as movable blocks),
//   bitmaps and metafiles; CF_PALETTE has no palettes to copy here (null).
// - CreateFormatEnumerator makes an enumerator over a copy of the formats;
//   every FORMATETC handed out has no target device.
#pragma once

#include "com/Storage.h"
#include "win/Clipboard.h"
#include "win/Metafile.h"

using HMETAFILEPICT = HGLOBAL;

struct DVTARGETDEVICE;

inline constexpr DWORD DVASPECT_CONTENT = 1;
inline constexpr DWORD DVASPECT_THUMBNAIL = 2;
inline constexpr DWORD DVASPECT_ICON = 4;
inline constexpr DWORD DVASPECT_DOCPRINT = 8;

inline constexpr DWORD TYMED_NULL = 0;
inline constexpr DWORD TYMED_HGLOBAL = 1;
inline constexpr DWORD TYMED_ISTREAM = 4;
inline constexpr DWORD TYMED_ISTORAGE = 8;
inline constexpr DWORD TYMED_GDI = 16;
inline constexpr DWORD TYMED_MFPICT = 32;
inline constexpr DWORD TYMED_ENHMF = 64;

inline constexpr DWORD DATADIR_GET = 1;
inline constexpr DWORD DATADIR_SET = 2;

inline constexpr HRESULT DV_E_FORMATETC = MakeHResult(0x80040064u);
inline constexpr HRESULT DV_E_LINDEX = MakeHResult(0x80040068u);
inline constexpr HRESULT DV_E_TYMED = MakeHResult(0x80040069u);
inline constexpr HRESULT DV_E_DVASPECT = MakeHResult(0x8004006Bu);
inline constexpr HRESULT OLE_E_ADVISENOTSUPPORTED = MakeHResult(0x80040003u);
inline constexpr HRESULT DATA_S_SAMEFORMATETC = MakeHResult(0x00040130u);

struct FORMATETC {
  CLIPFORMAT cfFormat;
  DVTARGETDEVICE* ptd;
  DWORD dwAspect;
  LONG lindex;
  DWORD tymed;  // a set of TYMED_ bits in a request, one bit in an offer
};
using LPFORMATETC = FORMATETC*;

struct STGMEDIUM {
  DWORD tymed;
  union {
    HBITMAP hBitmap;
    HMETAFILEPICT hMetaFilePict;
    HENHMETAFILE hEnhMetaFile;
    HGLOBAL hGlobal;
    IStream* pstm;
    IStorage* pstg;
  };
  IUnknown* pUnkForRelease;
};
using LPSTGMEDIUM = STGMEDIUM*;

inline constexpr IID IID_IDataObject = com::MakeGuid("0000010E-0000-0000-C000-000000000046");
inline constexpr IID IID_IEnumFORMATETC = com::MakeGuid("00000103-0000-0000-C000-000000000046");
inline constexpr IID IID_IAdviseSink = com::MakeGuid("0000010F-0000-0000-C000-000000000046");

// Data-change notification is not offered by the data objects here; the
// types exist for the IDataObject signatures (IAdviseSink: com/AdviseSink.h).
struct IAdviseSink;
struct IEnumSTATDATA;

struct IEnumFORMATETC : IUnknown {
  // S_FALSE when fewer than asked were left.
  virtual HRESULT Next(ULONG count, FORMATETC* items, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumFORMATETC** clone) = 0;

 protected:
  ~IEnumFORMATETC() = default;
};
using LPENUMFORMATETC = IEnumFORMATETC*;

struct IDataObject : IUnknown {
  // The receiver owns the medium filled and frees it with ReleaseStgMedium.
  virtual HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) = 0;
  // Renders into the medium the caller provides.
  virtual HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) = 0;
  // S_OK when GetData would succeed for the format.
  virtual HRESULT QueryGetData(FORMATETC* format) = 0;
  virtual HRESULT GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) = 0;
  // With release TRUE the data object takes the medium over.
  virtual HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) = 0;
  virtual HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) = 0;
  virtual HRESULT DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) = 0;
  virtual HRESULT DUnadvise(DWORD connection) = 0;
  virtual HRESULT EnumDAdvise(IEnumSTATDATA** advises) = 0;

 protected:
  ~IDataObject() = default;
};
using LPDATAOBJECT = IDataObject*;

void ReleaseStgMedium(STGMEDIUM* medium);
// A copy of clipboard data of the format (global memory for every format but
// CF_BITMAP, CF_PALETTE and CF_ENHMETAFILE; CF_METAFILEPICT copies the
// metafile inside too); null when it cannot be copied.
HANDLE OleDuplicateData(HANDLE source, CLIPFORMAT format, UINT flags);
HRESULT CreateFormatEnumerator(UINT count, const FORMATETC* formats, IEnumFORMATETC** enumerator);

// The object descriptor ("Object Descriptor" and "Link Source Descriptor"
// formats): a global block holding this record, then the full user type name
// and the source of copy as NUL-ended UTF-16 texts at the offsets given
// (offset 0: absent).
struct POINTL {
  LONG x;
  LONG y;
};
struct SIZEL {
  LONG cx;
  LONG cy;
};
struct OBJECTDESCRIPTOR {
  ULONG cbSize;
  CLSID clsid;
  DWORD dwDrawAspect;
  SIZEL sizel;
  POINTL pointl;
  DWORD dwStatus;
  DWORD dwFullUserTypeName;
  DWORD dwSrcOfCopy;
};
static_assert(sizeof(OBJECTDESCRIPTOR) == 52);

namespace com {

// A copy of a medium for another holder: global memory, bitmaps and metafiles
// are duplicated; streams and storages are shared with a reference of their
// own (a stream is a clone that reads from the start). A medium with a
// release object shares that object too.
HRESULT CopyStgMedium(const STGMEDIUM& from, CLIPFORMAT format, STGMEDIUM* to);

// Whether an offer of a format serves a request: same clipboard format and
// aspect, an index of -1 on either side or equal ones, and a medium type in
// the request's set.
bool FormatServes(const FORMATETC& offer, const FORMATETC& request);

}  // namespace com
