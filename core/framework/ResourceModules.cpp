/*
 * Finds the module that holds a resource and turns the resource into a string, menu, icon or
 * bitmap. A lookup walks the application's list of data-file modules from its head, loading them
 * as it goes, and falls back to the class library's modules. String loading runs that search
 * itself, while the menu, icon and bitmap loaders take a module the caller has already found. On
 * Windows 9x those loaders build data-file resources from raw bytes, so they check the stored
 * sizes before following them.
 */
#include "ResourceModules.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <new>
#include <optional>
#include <vector>

#include "BxWinApp.h"
#include "PackedImage.h"
#include "win/ByteOrder.h"
#include "win/Modules.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"
#include "win/Text.h"
#include "win/Version.h"
#include "zidu/Exceptions.h"
#include "zidu/ModuleState.h"

namespace core {

namespace {

// Changes the pointer's type and nothing else, which suits the RT_ constants passed here: they are
// integer ids, not text to convert.
LPCSTR TypeA(LPCWSTR type) { return reinterpret_cast<LPCSTR>(type); }

// File names compare as Windows compares them: the letters without regard
// to case, in the wide form so that a double-byte character's second byte
// is never taken for a letter.
std::u16string FoldedName(const char* fileName) {
  auto wide = win::AnsiToWide(fileName);
  std::u16string folded = wide ? *wide : std::u16string();
  for (char16_t& c : folded) {
    // Letters outside a to z keep their case, so two names that differ only in the case of an
    // accented letter do not match.
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return folded;
}

// GetVersion sets its top bit on the Windows 9x line and leaves it clear on NT systems.
bool IsWindows9x() { return (GetVersion() & 0x80000000u) != 0; }

// LoadLibraryEx marks a handle loaded as a data file by setting its lowest bit; an ordinarily
// loaded module's handle is its aligned base address, where that bit is clear.
bool IsDataFileModule(HMODULE module) { return (reinterpret_cast<ULONG_PTR>(module) & 1) != 0; }

// The bitmap of a raw bitmap resource; null for one whose header asks for
// more than it holds.
HBITMAP BitmapFromRawDib(const BYTE* data, DWORD size) {
  const std::optional<PackedImageLayout> layout = PackedImageLayoutOf(data, size);
  if (!layout) return nullptr;
  HDC screen = GetDC(nullptr);
  // A bitmap resource has no file header, so data starts at the BITMAPINFO itself and the pixels
  // are found through the checked offset.
  HBITMAP bitmap = CreateDIBitmap(screen, &layout->header, CBM_INIT, data + layout->bitsOffset,
                                  reinterpret_cast<const BITMAPINFO*>(data), DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

}  // namespace

ResourceModuleList::~ResourceModuleList() {
  while (head_) {
    ResourceModule* next = head_->next;
    delete head_;
    head_ = next;
  }
}

ResourceModule* ResourceModuleList::Find(const char* fileName) const {
  const std::u16string wanted = FoldedName(fileName);
  for (ResourceModule* node = head_; node; node = node->next) {
    if (FoldedName(node->fileName.c_str()) == wanted) return node;
  }
  return nullptr;
}

// Does not look for an existing node of the same name; LoadResourceModule calls Find first to keep
// names unique.
ResourceModule* ResourceModuleList::Add(const char* fileName) {
  auto* node = new (std::nothrow) ResourceModule;
  if (!node) AfxThrowMemoryException();
  node->fileName = fileName ? fileName : "";
  node->next = head_;
  head_ = node;
  return node;
}

HMODULE ClassLibraryResourceHandle(LPCSTR name, LPCSTR type) {
  const AFX_MODULE_STATE* own = AfxGetStaticModuleState();
  // The order decides which module wins when several hold the resource. The handles are read anew
  // at each call because they follow the current module state; null ones are skipped, as
  // FindResourceA would take null for the program's own file.
  for (HMODULE module :
       {AfxGetResourceHandle(), AfxGetInstanceHandle(),
        own ? own->m_hCurrentResourceHandle : nullptr, AfxGetLibraryResourceHandle()}) {
    if (module && FindResourceA(module, name, type)) return module;
  }
  return nullptr;
}

// Not built yet: waits for the host's application object to be a CBxWinApp
// that the core can reach; under the core's own module state the current
// application is the core's, so only the class library's search runs there.
HMODULE FindResourceModule(LPCSTR name, LPCSTR type) {
  if (CBxWinApp* app = BxGetApp(); app && app->m_pResourceModules) {
    for (ResourceModule* node = app->m_pResourceModules->Head(); node; node = node->next) {
      // Loaded into this node itself, so that a name listed twice cannot
      // leave a node that is loaded anew at every lookup.
      if (!node->module) {
        node->module = LoadLibraryExA(node->fileName.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
      }
      if (node->module && FindResourceA(node->module, name, type)) return node->module;
    }
  }
  return ClassLibraryResourceHandle(name, type);
}

// The arguments come type first, the reverse of the overload taking name and type, so they are
// swapped on the way through.
HMODULE FindResourceModule(WORD type, WORD id) {
  return FindResourceModule(MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(type));
}

HMODULE LoadResourceModule(LPCSTR fileName) {
  CBxWinApp* app = BxGetApp();
  if (!app || !fileName) return nullptr;
  // Loading comes before the list is touched, so that a failed load neither creates the list nor
  // adds a node.
  HMODULE module = LoadLibraryExA(fileName, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return nullptr;
  if (!app->m_pResourceModules) {
    app->m_pResourceModules = new (std::nothrow) ResourceModuleList;
    if (!app->m_pResourceModules) AfxThrowMemoryException();
  }
  // A name already listed keeps its node and thus its place in the search order; only a new name
  // goes to the head.
  ResourceModule* node = app->m_pResourceModules->Find(fileName);
  if (!node) node = app->m_pResourceModules->Add(fileName);
  node->module = module;
  return module;
}

const void* GetRawResource(HMODULE module, LPCSTR name, LPCSTR type, DWORD* size) {
  HRSRC found = FindResourceA(module, name, type);
  if (!found) return nullptr;
  // Written only once the resource is found, so callers that use the size start it at 0.
  if (size) *size = SizeofResource(module, found);
  return LockResource(LoadResource(module, found));
}

const char16_t* FindStringResource(UINT id) {
  // A block holds 16 strings and blocks count from 1: id 1000 is in block 63 (1000 / 16 = 62, plus
  // 1), behind the 8 entries skipped below.
  LPCSTR block = MAKEINTRESOURCEA(static_cast<WORD>((id >> 4) + 1));
  HMODULE module = FindResourceModule(block, TypeA(RT_STRING));
  DWORD size = 0;
  const auto* data =
      static_cast<const BYTE*>(GetRawResource(module, block, TypeA(RT_STRING), &size));
  // The module is checked as well as the data: given a null module, the call above searches the
  // program's own file, and a block found there must not count.
  if (!module || !data) return nullptr;
  size_t at = 0;
  for (UINT skip = id & 15; skip > 0; --skip) {
    if (size - at < 2) return nullptr;
    // An entry takes its length word plus two bytes for each unit, so one of 5 units moves on by
    // 12. Keeping at no greater than size is what stops size - at from wrapping.
    at += 2 + 2 * size_t{win::ReadU16LE(data + at)};
    if (at > size) return nullptr;
  }
  if (size - at < 2) return nullptr;
  const WORD length = win::ReadU16LE(data + at);
  if (length == 0 || size - at - 2 < 2 * size_t{length}) return nullptr;
  // Points into the module's resource data, so it is valid only while that module stays loaded,
  // and the caller does not free it.
  return reinterpret_cast<const char16_t*>(data + at);
}

int LoadResourceStringW(CString& out, UINT id) {
  const char16_t* entry = FindStringResource(id);
  if (!entry) return 0;
  out = CString(std::u16string_view(entry + 1, entry[0]));
  return 1;
}

int LoadResourceStringW(CBxWString& out, UINT id) {
  const char16_t* entry = FindStringResource(id);
  if (!entry) return 0;
  const WORD units = entry[0];
  // The entry is not NUL-terminated: its units go into a buffer of their
  // own length.
  std::copy_n(entry + 1, units, out.GetBuffer(units));
  out.ReleaseBuffer(units);
  return 1;
}

int LoadResourceStringA(std::string& out, UINT id) {
  const char16_t* entry = FindStringResource(id);
  if (!entry) return 0;
  const int units = entry[0];
  // The first call only measures. Since the length is passed explicitly, no terminating NUL is
  // counted or written.
  const int bytes = WideCharToMultiByte(0, 0, entry + 1, units, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(bytes), '\0');
  if (bytes > 0) {
    WideCharToMultiByte(0, 0, entry + 1, units, text.data(), bytes, nullptr, nullptr);
  }
  out = std::move(text);
  return 1;
}

HMENU LoadMenuFromModule(HMODULE module, LPCSTR name) {
  if (IsWindows9x() && IsDataFileModule(module)) {
    if (const void* raw = GetRawResource(module, name, TypeA(RT_MENU), nullptr)) {
      return LoadMenuIndirectA(raw);
    }
  }
  return LoadMenuA(module, name);
}

HICON LoadIconFromModule(HMODULE module, LPCSTR name) {
  if (IsWindows9x() && IsDataFileModule(module)) return CreateIconFromDirectory(module, name, TRUE);
  return LoadIconA(module, name);
}

HBITMAP LoadBitmapFromModule(HMODULE module, LPCSTR name) {
  if (!(IsWindows9x() && IsDataFileModule(module))) return LoadBitmapA(module, name);
  DWORD size = 0;
  const auto* data =
      static_cast<const BYTE*>(GetRawResource(module, name, TypeA(RT_BITMAP), &size));
  return data ? BitmapFromRawDib(data, size) : nullptr;
}

namespace {

// The system colour a standard grey tone stands for; false for others.
bool SysColorOfGrey(BYTE blue, BYTE green, BYTE red, COLORREF* mapped) {
  // Only a true grey can match: 80 80 80 is mapped, 80 80 81 is left as it is.
  if (blue != green || green != red) return false;
  int element = -1;
  switch (red) {
    case 0x00:
      element = COLOR_BTNTEXT;
      break;
    case 0x80:
      element = COLOR_BTNSHADOW;
      break;
    case 0xC0:
      element = COLOR_BTNFACE;
      break;
    case 0xFF:
      element = COLOR_BTNHIGHLIGHT;
      break;
    default:
      return false;
  }
  *mapped = GetSysColor(element);
  return true;
}

// Replaces a grey held as blue, green, red bytes.
void MapGrey(BYTE* bgr) {
  COLORREF mapped = 0;
  if (!SysColorOfGrey(bgr[0], bgr[1], bgr[2], &mapped)) return;
  // COLORREF keeps red in its lowest byte while the bitmap stores blue first: a colour of red 212,
  // green 208, blue 200 is written as 200, 208, 212.
  bgr[0] = GetBValue(mapped);
  bgr[1] = GetGValue(mapped);
  bgr[2] = GetRValue(mapped);
}

}  // namespace

HBITMAP LoadSysColorBitmapFromModule(HMODULE module, LPCSTR name) {
  DWORD size = 0;
  const auto* data =
      static_cast<const BYTE*>(GetRawResource(module, name, TypeA(RT_BITMAP), &size));
  if (!data) return nullptr;
  const std::optional<PackedImageLayout> layout = PackedImageLayoutOf(data, size);
  if (!layout) return nullptr;
  // The resource is read-only: the tones change in a copy.
  std::vector<BYTE> copy(data, data + size);
  const BITMAPINFOHEADER& header = layout->header;
  // Table entries are 4 bytes and the fourth is left alone. Changing the table recolours the
  // pixels of an indexed image without touching them.
  for (size_t i = 0; i < layout->colours; ++i) MapGrey(copy.data() + layout->tableOffset + 4 * i);
  if (layout->colours == 0 && header.biCompression == BI_RGB &&
      (header.biBitCount == 24 || header.biBitCount == 32)) {
    const size_t step = header.biBitCount / 8;
    // The same row size as PackedImageLayoutOf checked, which keeps the loop inside the copy. A
    // row of 5 pixels at 24 bits takes 16 bytes, 15 of them pixels.
    const size_t stride = ((static_cast<size_t>(header.biWidth) * header.biBitCount + 31) / 32) * 4;
    const size_t rows = header.biHeight < 0 ? 0 - static_cast<size_t>(header.biHeight)
                                            : static_cast<size_t>(header.biHeight);
    for (size_t y = 0; y < rows; ++y) {
      BYTE* row = copy.data() + layout->bitsOffset + y * stride;
      for (LONG x = 0; x < header.biWidth; ++x) MapGrey(row + step * static_cast<size_t>(x));
    }
  }
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateDIBitmap(screen, &header, CBM_INIT, copy.data() + layout->bitsOffset,
                                  reinterpret_cast<const BITMAPINFO*>(copy.data()), DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

HICON CreateIconFromDirectory(HMODULE module, LPCSTR name, BOOL isIcon) {
  constexpr DWORD kDirectoryHeader = 6, kDirectoryEntry = 14;
  DWORD size = 0;
  auto* group = static_cast<BYTE*>(const_cast<void*>(
      GetRawResource(module, name, TypeA(isIcon ? RT_GROUP_ICON : RT_GROUP_CURSOR), &size)));
  // The group is a 6-byte header, with the image count at offset 4, and 14 bytes for each image: 3
  // images need 48 bytes. This must be checked first, because LookupIconIdFromDirectory is not
  // told the size.
  if (!group || size < kDirectoryHeader ||
      size - kDirectoryHeader < kDirectoryEntry * win::ReadU16LE(group + 4)) {
    return nullptr;
  }
  const int id = LookupIconIdFromDirectory(group, isIcon);
  if (id == 0) return nullptr;
  DWORD imageSize = 0;
  // The group only lists its images; the chosen one is a separate resource of the same module,
  // named by the id just returned.
  auto* image = static_cast<BYTE*>(
      const_cast<void*>(GetRawResource(module, MAKEINTRESOURCEA(static_cast<WORD>(id)),
                                       TypeA(isIcon ? RT_ICON : RT_CURSOR), &imageSize)));
  if (!image) return nullptr;
  return CreateIconFromResource(image, imageSize, isIcon, kIconResourceVersion);
}

}  // namespace core
