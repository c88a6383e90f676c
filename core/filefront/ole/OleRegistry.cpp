/*
 * Answers questions about OLE classes and clipboard formats from the registry, which it reads
 * without writing, and hands class lists out as COM enumerators. A class query turns the clipboard
 * format into its registered name, walks the subkeys of CLSID and appends the matching class IDs
 * to an array-backed enumerator, whose single reference passes to the caller. The insertable-class
 * scan works by callbacks instead: a private sink sends both the acceptance test and the accepted
 * classes back to the registry object. Filling a FORMATETC and looking up picture formats by name
 * need no registry key.
 */
#include "OleRegistry.h"

#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "../../app/InsertableClasses.h"
#include "IconSource.h"
#include "com/OleRegistry.h"
#include "com/SimpleUnknown.h"
#include "win/Clipboard.h"
#include "win/Text.h"

namespace core {

namespace {

constexpr CLIPFORMAT kBitmap = 2;
constexpr CLIPFORMAT kMetafilePicture = 3;
constexpr CLIPFORMAT kDib = 8;
constexpr CLIPFORMAT kPalette = 9;
constexpr CLIPFORMAT kEnhancedMetafile = 14;
constexpr size_t kGrowth = 10;
// The buffers of the format scan: class key names in characters, values in
// bytes; a longer value counts as none.
constexpr DWORD kClassNameChars = 100;
// An AutoConvertTo class ID in braces takes 39 bytes with its terminator, so it fits.
constexpr LONG kScanValueBytes = 100;
constexpr int kFormatNameBytes = 128;
constexpr HRESULT kKeyMissing = MakeHResult(0x80040152u);

// An enumerator over an array it owns, grown by kGrowth entries at a time.
template <class Item, class Interface, const IID& kIid>
class ArrayEnumerator : public com::SimpleUnknown<Interface, kIid> {
 public:
  // The element type decides what is freed: nothing for a GUID, the target-device block for a
  // FORMATETC.
  ~ArrayEnumerator() override { ForgetItems(); }

  HRESULT Append(const Item& item) {
    // Growth is kept apart from push_back so that a failed allocation comes back as E_OUTOFMEMORY
    // with the array unchanged; the push_back below then finds room and does not allocate.
    if (items_.size() == items_.capacity()) {
      try {
        items_.reserve(items_.capacity() + kGrowth);
      } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
      }
    }
    items_.push_back(item);
    return S_OK;
  }
  // Hands out copies from the current position on. With two entries left, a request for three
  // writes two, sets fetched to 2 and returns S_FALSE.
  HRESULT Next(ULONG count, Item* out, ULONG* fetched) override {
    if (!out && count) return E_POINTER;
    ULONG taken = 0;
    while (taken < count && next_ < items_.size()) out[taken++] = CopyOut(items_[next_++]);
    if (fetched) *fetched = taken;
    return taken == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    // The step is capped at what is left, which keeps next_ within the array's size and this
    // subtraction from wrapping. With next_ at 3 of 5 entries, Skip(4) moves it to 5 and returns
    // S_FALSE.
    const size_t left = items_.size() - next_;
    next_ += count < left ? count : left;
    return count <= left ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    next_ = 0;
    return S_OK;
  }
  // The copy has its own array but starts at this enumerator's position, so a caller that wants
  // the whole list must call Reset on it. If an entry cannot be appended, releasing the copy also
  // frees those already in it.
  HRESULT Clone(Interface** clone) override {
    if (!clone) return E_POINTER;
    auto* copy = new (std::nothrow) ArrayEnumerator;
    if (!copy) return E_OUTOFMEMORY;
    for (const Item& item : items_) {
      if (FAILED(copy->Append(CopyOut(item)))) {
        copy->Release();
        return E_OUTOFMEMORY;
      }
    }
    copy->next_ = next_;
    *clone = copy;
    return S_OK;
  }

 private:
  void ForgetItems();
  Item CopyOut(const Item& item) const;

  std::vector<Item> items_;
  size_t next_ = 0;
};

template <>
void ArrayEnumerator<GUID, IEnumGUID, IID_IEnumGUID>::ForgetItems() {}
template <>
GUID ArrayEnumerator<GUID, IEnumGUID, IID_IEnumGUID>::CopyOut(const GUID& item) const {
  return item;
}
template <>
void ArrayEnumerator<FORMATETC, IEnumFORMATETC, IID_IEnumFORMATETC>::ForgetItems() {
  // Runs from the destructor. An appended entry hands its ptd over to the enumerator, so the block
  // must be task memory or null.
  for (FORMATETC& item : items_) CoTaskMemFree(item.ptd);
}
// The entries the core adds have no target device; one that has is handed
// out without it rather than as a block two owners would free.
template <>
FORMATETC ArrayEnumerator<FORMATETC, IEnumFORMATETC, IID_IEnumFORMATETC>::CopyOut(
    const FORMATETC& item) const {
  FORMATETC out = item;
  out.ptd = nullptr;
  return out;
}

using ClassArray = ArrayEnumerator<GUID, IEnumGUID, IID_IEnumGUID>;
using FormatArray = ArrayEnumerator<FORMATETC, IEnumFORMATETC, IID_IEnumFORMATETC>;

template <class Char>
Char Fold(Char c) {
  // Independent of the locale: 'q' becomes 'Q', while an accented letter stays as it is and has to
  // match exactly.
  return (c >= 'a' && c <= 'z') ? static_cast<Char>(c - 'a' + 'A') : c;
}
// Equal without regard to the case of ASCII letters.
template <class Char>
bool EqualFolded(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Fold(a[i]) != Fold(b[i])) return false;
  }
  return true;
}

// For marker keys such as Insertable, presence is the whole test; a key that exists but cannot be
// opened for reading counts as absent.
bool HasSubkey(HKEY key, const char* path) {
  HKEY sub = nullptr;
  if (RegOpenKeyExA(key, path, 0, KEY_READ, &sub) != ERROR_SUCCESS) return false;
  RegCloseKey(sub);
  return true;
}

// The default value of key\path into a buffer of kScanValueBytes; false when
// it is missing or does not fit.
bool ReadScanValue(HKEY key, const char* path, char (&value)[kScanValueBytes]) {
  LONG size = kScanValueBytes;
  std::memset(value, 0, sizeof value);
  if (RegQueryValueA(key, path, value, &size) != ERROR_SUCCESS) return false;
  // Ends the text even when the stored value fills the buffer without a terminator.
  value[kScanValueBytes - 1] = 0;
  return true;
}

// Whether one of the comma-separated names of list equals name (in any
// case); the names are compared as they stand, blanks included.
bool ListNamesFormat(const char* list, const char* name) {
  // For the list "Alpha,Beta" and the name "BETA", the comma ends "Alpha", which does not match,
  // and start moves to the B; the terminator then ends "Beta", which matches. The last name
  // therefore needs no comma after it.
  const char* start = list;
  for (const char* at = list;; at = CharNextA(at)) {
    if (*at == ',' || *at == 0) {
      const std::string_view text(start, static_cast<size_t>(at - start));
      if (EqualFolded(text, std::string_view(name))) return true;
      if (*at == 0) return false;
      start = at + 1;
    }
  }
}

// Carries the callbacks of EnumInsertableClasses to the registry object, which is held by
// reference and must outlive the scan.
class ScanSink : public InsertableClassSink {
 public:
  explicit ScanSink(CBxOleRegistry& registry) : registry_(registry) {}
  bool Accepts(HKEY, HKEY key, REFCLSID clsid) override {
    return registry_.IsInsertableProgId(key, clsid) != FALSE;
  }
  void Add(REFCLSID clsid, std::u16string_view name) override {
    // A view need not end in a zero, so it is copied before c_str is passed on; the pointer is
    // good for the length of that call.
    const std::u16string text(name);
    registry_.OnInsertableClass(clsid, text.c_str());
  }

 private:
  CBxOleRegistry& registry_;
};

}  // namespace

// Completes the types that the header merely declares. Callers elsewhere see an incomplete type,
// so they need AsEnumGUID and AsEnumFORMATETC to reach the interface.
class CBxClassEnumerator : public ClassArray {};
class CBxFormatEnumerator : public FormatArray {};

CBxClassEnumerator* NewClassEnumerator() { return new (std::nothrow) CBxClassEnumerator; }
HRESULT AppendClass(CBxClassEnumerator* enumerator, REFCLSID clsid) {
  return enumerator->Append(clsid);
}
IEnumGUID* AsEnumGUID(CBxClassEnumerator* enumerator) { return enumerator; }
CBxFormatEnumerator* NewFormatEnumerator() { return new (std::nothrow) CBxFormatEnumerator; }
HRESULT AppendFormat(CBxFormatEnumerator* enumerator, const FORMATETC& format) {
  return enumerator->Append(format);
}
IEnumFORMATETC* AsEnumFORMATETC(CBxFormatEnumerator* enumerator) { return enumerator; }

bool FormatListed(CBxFormatEnumerator* enumerator, CLIPFORMAT format) {
  IEnumFORMATETC* walk = nullptr;
  if (!enumerator || FAILED(enumerator->Clone(&walk))) return false;
  // The clone starts where the list's own walk stands, so without Reset the entries already passed
  // would be missed. Its copies carry no target device, so entry needs no freeing.
  walk->Reset();
  bool listed = false;
  FORMATETC entry{};
  while (!listed && walk->Next(1, &entry, nullptr) == S_OK) listed = entry.cfFormat == format;
  walk->Release();
  return listed;
}

int FillFormatEtc(FORMATETC* format, CLIPFORMAT clipboardFormat, DVTARGETDEVICE* targetDevice,
                  DWORD aspect) {
  if (!format) return 0;
  format->lindex = -1;
  format->ptd = targetDevice;
  format->cfFormat = clipboardFormat;
  format->dwAspect = aspect;
  // Registering a name that is already registered returns its existing number, so these calls
  // serve as lookups.
  const auto embedSource = static_cast<CLIPFORMAT>(RegisterClipboardFormatA("Embed Source"));
  const auto embeddedObject = static_cast<CLIPFORMAT>(RegisterClipboardFormatA("Embedded Object"));
  const auto linkSource = static_cast<CLIPFORMAT>(RegisterClipboardFormatA("Link Source"));
  if (clipboardFormat == embedSource || clipboardFormat == embeddedObject) {
    format->tymed = TYMED_ISTORAGE;
    format->ptd = nullptr;
  } else if (clipboardFormat == linkSource) {
    format->tymed = TYMED_ISTREAM;
    format->ptd = nullptr;
  } else if (clipboardFormat == kBitmap || clipboardFormat == kPalette) {
    format->tymed = TYMED_GDI;
  } else if (clipboardFormat == kMetafilePicture) {
    format->tymed = TYMED_MFPICT;
  } else if (clipboardFormat == kEnhancedMetafile) {
    format->tymed = TYMED_ENHMF;
  } else {
    format->tymed = TYMED_HGLOBAL;
  }
  return 1;
}

HRESULT ScanClassesForFormat(const char* conversionKey, const char* formatName,
                             CBxClassEnumerator* classes) {
  if (!formatName || !classes) return E_INVALIDARG;
  HKEY root = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, nullptr, 0, KEY_READ, &root) != ERROR_SUCCESS) {
    return kKeyMissing;
  }
  HKEY clsidKey = nullptr;
  if (RegOpenKeyExA(root, "CLSID", 0, KEY_READ, &clsidKey) != ERROR_SUCCESS) {
    RegCloseKey(root);
    return kKeyMissing;
  }
  // With "Readable" this gives Conversion\Readable\Main, relative to a class key. conversionKey
  // must not be null.
  const std::string mainPath = std::string("Conversion\\") + conversionKey + "\\Main";
  HRESULT result = S_OK;
  // The loop ends when the enumeration call fails, which leaves the result at S_OK, or when Append
  // fails, which makes that failure the result.
  for (DWORD index = 0; result == S_OK; ++index) {
    char name[kClassNameChars] = {};
    DWORD nameSize = kClassNameChars;
    if (RegEnumKeyExA(clsidKey, index, name, &nameSize, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    HKEY classKey = nullptr;
    if (RegOpenKeyExA(clsidKey, name, 0, KEY_READ, &classKey) != ERROR_SUCCESS) continue;
    char value[kScanValueBytes];
    // The answer is kept in a flag because value is filled again with the list of format names in
    // the next test.
    const bool converts = ReadScanValue(classKey, "AutoConvertTo", value) && value[0] != 0;
    if (!converts && HasSubkey(classKey, "Insertable") && !HasSubkey(classKey, "NotInsertable") &&
        ReadScanValue(classKey, mainPath.c_str(), value) && ListNamesFormat(value, formatName)) {
      CLSID clsid{};
      const std::u16string wide = win::AnsiToWide(name).value_or(u"");
      // A subkey whose name gives no class ID is passed over without ending the scan.
      if (SUCCEEDED(CLSIDFromString(wide.c_str(), &clsid))) result = classes->Append(clsid);
    }
    RegCloseKey(classKey);
  }
  RegCloseKey(clsidKey);
  RegCloseKey(root);
  return result;
}

IMPLEMENT_DYNAMIC(CBxOleRegistry, CCmdTarget)

CBxOleRegistry::CBxOleRegistry()
    : cfSnapShot_(static_cast<CLIPFORMAT>(RegisterClipboardFormatA("REDoroZari"))),
      cfSnapShot32_(static_cast<CLIPFORMAT>(RegisterClipboardFormatA("RIDureVode32"))) {}

void CBxOleRegistry::ScanInsertableClasses() {
  ScanSink sink(*this);
  EnumInsertableClasses(sink);
}

// Does nothing here; a derived class overrides it to receive the classes that
// ScanInsertableClasses finds.
void CBxOleRegistry::OnInsertableClass(REFCLSID, LPCWSTR) {}

BOOL CBxOleRegistry::IsInsertableProgId(HKEY progIdKey, REFCLSID clsid) {
  return IsInsertableClassKey(progIdKey, clsid) ? TRUE : FALSE;
}

BOOL CBxOleRegistry::GetUserTypeOfClass(REFCLSID clsid, LPOLESTR* userType, DWORD form) {
  if (!userType) return FALSE;
  return SUCCEEDED(OleRegGetUserType(clsid, form, userType)) ? TRUE : FALSE;
}

BOOL CBxOleRegistry::ClassesForFormat(CLIPFORMAT format, const char* conversionKey,
                                      IEnumGUID** classes) {
  if (!classes) return FALSE;
  char name[kFormatNameBytes] = {};
  // Predefined formats such as CF_BITMAP have no registered name and end here with FALSE.
  if (GetClipboardFormatNameA(format, name, kFormatNameBytes) <= 0) return FALSE;
  CBxClassEnumerator* enumerator = NewClassEnumerator();
  if (!enumerator) return FALSE;
  // A scan that matches no class still succeeds and yields an empty enumerator. On failure
  // *classes is not written, so the caller must set it to null beforehand if it tests the pointer
  // later.
  if (FAILED(ScanClassesForFormat(conversionKey, name, enumerator))) {
    enumerator->Release();
    return FALSE;
  }
  *classes = enumerator;
  return TRUE;
}

BOOL CBxOleRegistry::ClassesReadingFormat(CLIPFORMAT format, IEnumGUID** classes) {
  return ClassesForFormat(format, "Readable", classes);
}

BOOL CBxOleRegistry::ClassesReadingWritingFormat(CLIPFORMAT format, IEnumGUID** classes) {
  return ClassesForFormat(format, "Readwritable", classes);
}

BOOL CBxOleRegistry::GetIconSource(REFCLSID clsid, LPOLESTR* file, int* index) {
  // The qualifier picks the namespace function; without it the method would call itself.
  return core::GetIconSource(clsid, file, index);
}

BOOL CBxOleRegistry::FormatFromName(LPCWSTR name, FORMATETC* format) {
  if (!name || !format) return FALSE;
  struct Named {
    const char16_t* name;
    CLIPFORMAT format;
  };
  const Named names[] = {{u"CF_ENHMETAFILE", kEnhancedMetafile},
                         {u"CF_METAFILEPICT", kMetafilePicture},
                         {u"CF_DIB", kDib},
                         {u"CF_BITMAP", kBitmap},
                         {u"REDoroZari", cfSnapShot_},
                         {u"RIDureVode32", cfSnapShot32_}};
  for (const Named& named : names) {
    // For u"cf_dib" the third entry matches, giving format 8 in global memory with lindex -1. An
    // unknown name leaves *format unwritten.
    if (!EqualFolded(std::u16string_view(name), std::u16string_view(named.name))) continue;
    *format = FORMATETC{};
    FillFormatEtc(format, named.format, nullptr, DVASPECT_CONTENT);
    return TRUE;
  }
  return FALSE;
}

BOOL CBxOleRegistry::IsSupportedFormat(const FORMATETC* format) {
  if (!format) return FALSE;
  // Medium and aspect play no part. CF_ENHMETAFILE is refused here, although FormatFromName fills
  // a FORMATETC for it.
  const CLIPFORMAT f = format->cfFormat;
  return (f == kBitmap || f == kMetafilePicture || f == kDib || f == cfSnapShot_ ||
          f == cfSnapShot32_)
             ? TRUE
             : FALSE;
}

}  // namespace core
