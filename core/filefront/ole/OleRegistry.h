// What the core asks of the OLE class registry (HKEY_CLASSES_ROOT, read and
// never written): which classes a user may insert, which classes read or
// read and write a data format, a class's user type name; the picture
// formats the core accepts by name, and how a FORMATETC is filled for a
// clipboard format.
#pragma once

#include <vector>

#include "com/ComApi.h"
#include "com/DataObject.h"
#include "win/Registry.h"
#include "zidu/CmdTarget.h"

namespace core {

// Fills format for the clipboard format: lindex -1, the target device and
// aspect given, and the medium the format travels in ("Embed Source" and
// "Embedded Object" a storage and no target device, "Link Source" a stream
// and no target device, bitmaps and palettes GDI objects, CF_METAFILEPICT a
// metafile picture, CF_ENHMETAFILE an enhanced metafile, the rest global
// memory). 0 and nothing written for a null format; otherwise 1.
int FillFormatEtc(FORMATETC* format, CLIPFORMAT clipboardFormat, DVTARGETDEVICE* targetDevice,
                  DWORD aspect);

// A class enumerator over an array of its own that grows by 10 entries, as
// IEnumGUID with one reference.
class CBxClassEnumerator;
CBxClassEnumerator* NewClassEnumerator();
// Appends a class; E_OUTOFMEMORY when the array cannot grow.
HRESULT AppendClass(CBxClassEnumerator* enumerator, REFCLSID clsid);
IEnumGUID* AsEnumGUID(CBxClassEnumerator* enumerator);

// A format enumerator of the same kind; it owns the target-device blocks of
// its entries (task memory).
class CBxFormatEnumerator;
CBxFormatEnumerator* NewFormatEnumerator();
HRESULT AppendFormat(CBxFormatEnumerator* enumerator, const FORMATETC& format);
IEnumFORMATETC* AsEnumFORMATETC(CBxFormatEnumerator* enumerator);
// Whether an entry of the list has the clipboard format (the list's own
// walk is left where it was).
bool FormatListed(CBxFormatEnumerator* enumerator, CLIPFORMAT format);

class CBxOleRegistry : public CCmdTarget {
  DECLARE_DYNAMIC(CBxOleRegistry)

 public:
  // Registers "REDoroZari" and "RIDureVode32".
  CBxOleRegistry();

  // Calls OnInsertableClass for each insertable ProgID key of
  // HKEY_CLASSES_ROOT, in the registry's order.
  void ScanInsertableClasses();
  virtual void OnInsertableClass(REFCLSID clsid, LPCWSTR name);
  // The insertable rule for the open ProgID key of a class.
  BOOL IsInsertableProgId(HKEY progIdKey, REFCLSID clsid);

  // The class's user type name of the form (1 full, 2 short, 3 application)
  // in task memory.
  BOOL GetUserTypeOfClass(REFCLSID clsid, LPOLESTR* userType, DWORD form);
  // The insertable classes without a conversion whose "Conversion\Readable"
  // (or "Readwritable") "Main" names the format's registered name.
  BOOL ClassesReadingFormat(CLIPFORMAT format, IEnumGUID** classes);
  BOOL ClassesReadingWritingFormat(CLIPFORMAT format, IEnumGUID** classes);
  // Where the class's icon comes from: the file (task memory) and index.
  BOOL GetIconSource(REFCLSID clsid, LPOLESTR* file, int* index);

  // The picture formats accepted by name ("CF_ENHMETAFILE",
  // "CF_METAFILEPICT", "CF_DIB", "CF_BITMAP", "REDoroZari", "RIDureVode32",
  // in any case), filled for the content aspect.
  virtual BOOL FormatFromName(LPCWSTR name, FORMATETC* format);
  // Bitmaps, metafile pictures, DIBs and the two picture formats above.
  virtual BOOL IsSupportedFormat(const FORMATETC* format);

  CLIPFORMAT SnapShotFormat() const { return cfSnapShot_; }
  CLIPFORMAT SnapShot32Format() const { return cfSnapShot32_; }

 private:
  BOOL ClassesForFormat(CLIPFORMAT format, const char* conversionKey, IEnumGUID** classes);

  CLIPFORMAT cfSnapShot_;
  CLIPFORMAT cfSnapShot32_;
};

// The class scan behind ClassesReadingFormat: E_INVALIDARG without a name
// or enumerator, REGDB_E_KEYMISSING when HKEY_CLASSES_ROOT\CLSID cannot be
// opened, E_OUTOFMEMORY when the list cannot grow; 0 otherwise.
HRESULT ScanClassesForFormat(const char* conversionKey, const char* formatName,
                             CBxClassEnumerator* classes);

}  // namespace core
