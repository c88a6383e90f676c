// Bitmaps, cursors and icons from module resources, and the cursor shape.
#include "win/Image.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include <sys/stat.h>

#include "GdiObjects.h"
#include "MetafileRecorder.h"
#include "ModuleResources.h"
#include "win/ByteOrder.h"
#include "win/Modules.h"
#include "win/Resources.h"
#include "win/SystemInfo.h"
#include "win/Paths.h"
#include "win/Text.h"
#include "win/WindowsDirectory.h"

namespace win::detail {

namespace {

constexpr int kStandardIconSize = 32;
constexpr WORD kFirstStandardId = 32512;
constexpr WORD kLastStandardId = 32651;

// The header of a packed DIB, read field by field; false when too short.
bool ReadInfoHeader(const BYTE* p, size_t size, BITMAPINFOHEADER* h) {
  if (size < sizeof(BITMAPINFOHEADER) || ReadU32LE(p) < sizeof(BITMAPINFOHEADER)) return false;
  h->biSize = ReadU32LE(p);
  h->biWidth = static_cast<LONG>(ReadU32LE(p + 4));
  h->biHeight = static_cast<LONG>(ReadU32LE(p + 8));
  h->biPlanes = ReadU16LE(p + 12);
  h->biBitCount = ReadU16LE(p + 14);
  h->biCompression = ReadU32LE(p + 16);
  h->biSizeImage = ReadU32LE(p + 20);
  h->biXPelsPerMeter = static_cast<LONG>(ReadU32LE(p + 24));
  h->biYPelsPerMeter = static_cast<LONG>(ReadU32LE(p + 28));
  h->biClrUsed = ReadU32LE(p + 32);
  h->biClrImportant = ReadU32LE(p + 36);
  return true;
}

// A packed DIB split into header, colour table and bits, checked against
// its size.
struct PackedDib {
  BITMAPINFOHEADER header{};
  std::vector<RGBQUAD> colours;
  const BYTE* bits = nullptr;
  size_t bitsSize = 0;
};

// The colour table of a DIB up to 8 bits deep holds biClrUsed colours (all
// 1 << biBitCount when 0); a deeper DIB has biClrUsed entries it does not
// use for its pixels, after the three masks of BI_BITFIELDS.
bool SplitDib(const BYTE* p, size_t size, PackedDib* dib) {
  if (!ReadInfoHeader(p, size, &dib->header)) return false;
  BITMAPINFOHEADER& h = dib->header;
  const bool indexed = h.biBitCount <= 8;
  const size_t count = indexed ? (h.biClrUsed ? h.biClrUsed : (1u << h.biBitCount)) : 0;
  if (indexed && count > 256) return false;
  const size_t maskBytes = !indexed && h.biCompression == BI_BITFIELDS ? 12 : 0;
  const size_t tableBytes = maskBytes + 4 * (indexed ? count : size_t{h.biClrUsed});
  if (h.biSize > size || tableBytes > size - h.biSize) return false;
  const size_t offset = h.biSize + tableBytes;
  if (maskBytes && !PlainBitfields(&h, p + h.biSize)) return false;
  for (size_t i = 0; i < count; ++i) {
    const BYTE* q = p + h.biSize + i * 4;
    dib->colours.push_back(RGBQUAD{q[0], q[1], q[2], 0});
  }
  dib->bits = p + offset;
  dib->bitsSize = size - offset;
  return true;
}

struct CursorObject {
  bool icon = false;
  WORD standardId = 0;
  POINT hotspot{0, 0};
  std::shared_ptr<Pixmap> colour;  // XOR image
  std::shared_ptr<Pixmap> mask;    // AND mask: white = transparent
};

HICON NewCursor(std::shared_ptr<CursorObject> c) {
  return BwHandleFromValue<HICON>(HandleTable::Instance().Add(HandleKind::kCursor, std::move(c)));
}

std::shared_ptr<CursorObject> FindCursor(HICON h) {
  return HandleTable::Instance().GetAs<CursorObject>(BwHandleValue(h), HandleKind::kCursor);
}

// Standard cursor hot spots (32 x 32 images).
POINT StandardHotspot(WORD id) {
  switch (id) {
    case 32513:  // IDC_IBEAM
    case 32515:  // IDC_CROSS
    case 32642:
    case 32643:
    case 32644:
    case 32645:
    case 32646:
    case 32648:
      return POINT{16, 16};
    default:
      return POINT{0, 0};
  }
}

HICON StandardCursor(WORD id, bool icon) {
  static std::mutex mutex;
  static std::map<std::pair<WORD, bool>, HICON> made;
  std::lock_guard lock(mutex);
  auto& h = made[{id, icon}];
  if (!h) {
    auto c = std::make_shared<CursorObject>();
    c->icon = icon;
    c->standardId = id;
    c->hotspot = icon ? POINT{kStandardIconSize / 2, kStandardIconSize / 2} : StandardHotspot(id);
    h = NewCursor(c);
  }
  return h;
}

// An icon or cursor image: hot spot (cursors), then a DIB of doubled height
// holding the XOR image and the AND mask.
std::shared_ptr<CursorObject> ParseIconImage(const BYTE* p, size_t size, bool cursor) {
  auto c = std::make_shared<CursorObject>();
  c->icon = !cursor;
  if (cursor) {
    if (size < 4) return nullptr;
    c->hotspot = POINT{ReadU16LE(p), ReadU16LE(p + 2)};
    p += 4;
    size -= 4;
  }
  PackedDib dib;
  if (!SplitDib(p, size, &dib)) return nullptr;
  BITMAPINFOHEADER h = dib.header;
  h.biHeight /= 2;
  int width = h.biWidth, height = std::abs(h.biHeight);
  if (!DibSupported(h)) return nullptr;
  size_t xorSize = DibStride(width, h.biBitCount) * height;
  size_t andSize = DibStride(width, 1) * height;
  if (dib.bitsSize < xorSize + andSize) return nullptr;
  h.biClrUsed = static_cast<DWORD>(dib.colours.size());
  HBITMAP colour = BitmapFromDib(h, dib.colours.data(), dib.bits, false);
  BITMAPINFOHEADER maskHeader = h;
  maskHeader.biBitCount = 1;
  maskHeader.biClrUsed = 2;
  const RGBQUAD monoColours[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  HBITMAP mask = BitmapFromDib(maskHeader, monoColours, dib.bits + xorSize, true);
  c->colour = FindBitmap(colour)->pixmap;
  c->mask = FindBitmap(mask)->pixmap;
  DeleteObject(colour);
  DeleteObject(mask);
  return c;
}

// The id of the image of a group directory (RT_GROUP_CURSOR / RT_GROUP_ICON
// data: reserved, type, count, then 14-byte entries) nearest the size asked;
// 0 when the directory lists none. size bounds the directory when given.
int BestImageId(const BYTE* p, size_t size, bool cursor, int cx, int cy) {
  constexpr size_t kHeader = 6, kEntry = 14;
  if (!p || size < kHeader) return 0;
  WORD count = ReadU16LE(p + 4);
  if (size < kHeader + count * kEntry) return 0;
  int wantW = cx ? cx : kStandardIconSize, wantH = cy ? cy : kStandardIconSize;
  int best = -1;
  int bestScore = 0;
  WORD bestId = 0;
  for (WORD i = 0; i < count; ++i) {
    const BYTE* e = p + kHeader + i * kEntry;
    int w = cursor ? ReadU16LE(e) : (e[0] ? e[0] : 256);
    int h = cursor ? ReadU16LE(e + 2) / 2 : (e[1] ? e[1] : 256);
    int score = std::abs(w - wantW) + std::abs(h - wantH);
    if (best < 0 || score < bestScore) {
      best = i;
      bestScore = score;
      bestId = ReadU16LE(e + 12);
    }
  }
  return best < 0 ? 0 : bestId;
}

// Loads the image of a group (RT_GROUP_CURSOR / RT_GROUP_ICON) nearest the
// size asked.
HICON LoadFromGroup(HINSTANCE module, LPCWSTR name, bool cursor, int cx, int cy) {
  HRSRC group = FindResourceW(module, name, cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON);
  if (!group) return nullptr;
  const BYTE* p = static_cast<const BYTE*>(LockResource(LoadResource(module, group)));
  const int bestId = BestImageId(p, SizeofResource(module, group), cursor, cx, cy);
  if (bestId == 0) return nullptr;
  HRSRC image = FindResourceW(module, MAKEINTRESOURCEW(static_cast<WORD>(bestId)),
                              cursor ? RT_CURSOR : RT_ICON);
  if (!image) return nullptr;
  const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(module, image)));
  auto c = ParseIconImage(data, SizeofResource(module, image), cursor);
  return c ? NewCursor(c) : nullptr;
}

bool IsStandardId(LPCWSTR name) {
  ULONG_PTR id = reinterpret_cast<ULONG_PTR>(name);
  return id >= kFirstStandardId && id <= kLastStandardId;
}

HBITMAP LoadDibBitmap(HINSTANCE module, LPCWSTR name, bool dibSection, bool monochrome) {
  HRSRC res = FindResourceW(module, name, RT_BITMAP);
  if (!res) return nullptr;
  const BYTE* p = static_cast<const BYTE*>(LockResource(LoadResource(module, res)));
  PackedDib dib;
  if (!p || !SplitDib(p, SizeofResource(module, res), &dib) || !DibSupported(dib.header))
    return nullptr;
  size_t need =
      DibStride(dib.header.biWidth, dib.header.biBitCount) * std::abs(dib.header.biHeight);
  if (dib.bitsSize < need) return nullptr;
  dib.header.biClrUsed = static_cast<DWORD>(dib.colours.size());
  if (dibSection) {
    std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) +
                           std::max<size_t>(1, dib.colours.size()) * sizeof(RGBQUAD));
    auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
    bi->bmiHeader = dib.header;
    std::copy(dib.colours.begin(), dib.colours.end(), bi->bmiColors);
    void* bits = nullptr;
    HBITMAP h = CreateDIBSection(nullptr, bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (h) std::copy_n(dib.bits, need, static_cast<BYTE*>(bits));
    return h;
  }
  HBITMAP h = BitmapFromDib(dib.header, dib.colours.data(), dib.bits, true);
  if (h && monochrome) {
    auto b = FindBitmap(h);
    if (!b->pixmap->mono) {
      b->pixmap->mono = true;
      b->bitsPixel = 1;
      for (auto& v : b->pixmap->pixels) v = ToMonoPixel(v);
    }
  }
  return h;
}

// Replaces the pixels of the first pixel's colour by the window colour.
void MakeTransparent(HBITMAP h) {
  auto b = FindBitmap(h);
  if (!b) return;
  if (b->dibSection) SyncFromDib(*b);
  Pixmap& p = *b->pixmap;
  if (p.pixels.empty()) return;
  uint32_t key = p.pixels[0];
  uint32_t window = ToPixel(GetSysColor(COLOR_WINDOW));
  for (auto& v : p.pixels) {
    if (v == key) v = p.mono ? ToMonoPixel(window) : window;
  }
  if (b->dibSection) SyncToDib(*b);
}

HBITMAP Scaled(HBITMAP h, int cx, int cy) {
  auto b = FindBitmap(h);
  if (!b || (!cx && !cy)) return h;
  int w = cx ? cx : b->pixmap->width, hgt = cy ? cy : b->pixmap->height;
  if (w == b->pixmap->width && hgt == b->pixmap->height) return h;
  HDC src = CreateCompatibleDC(nullptr);
  HDC dst = CreateCompatibleDC(nullptr);
  HGDIOBJ oldSrc = SelectObject(src, h);
  HBITMAP out = CreateBitmap(w, hgt, 1, b->pixmap->mono ? 1 : 32, nullptr);
  HGDIOBJ oldDst = SelectObject(dst, out);
  StretchBlt(dst, 0, 0, w, hgt, src, 0, 0, b->pixmap->width, b->pixmap->height, SRCCOPY);
  SelectObject(src, oldSrc);
  SelectObject(dst, oldDst);
  DeleteDC(src);
  DeleteDC(dst);
  DeleteObject(h);
  return out;
}

struct CursorState {
  HCURSOR current = nullptr;
  int showCount = 0;
};

CursorState& Cursor() {
  static CursorState state;
  return state;
}

}  // namespace

}  // namespace win::detail

using namespace win::detail;

HBITMAP LoadBitmapW(HINSTANCE module, LPCWSTR name) {
  return LoadDibBitmap(module, name, false, false);
}

HBITMAP LoadBitmapA(HINSTANCE module, LPCSTR name) {
  if (!IS_INTRESOURCE(name)) return nullptr;
  return LoadBitmapW(module, reinterpret_cast<LPCWSTR>(name));
}

HCURSOR LoadCursorW(HINSTANCE module, LPCWSTR name) {
  if (!module && IsStandardId(name)) {
    return StandardCursor(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)), false);
  }
  return LoadFromGroup(module, name, true, 0, 0);
}

HCURSOR LoadCursorA(HINSTANCE module, LPCSTR name) {
  if (!IS_INTRESOURCE(name)) return nullptr;
  return LoadCursorW(module, reinterpret_cast<LPCWSTR>(name));
}

HICON LoadIconW(HINSTANCE module, LPCWSTR name) {
  if (!module && IsStandardId(name)) {
    return StandardCursor(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)), true);
  }
  return LoadFromGroup(module, name, false, 0, 0);
}

HICON LoadIconA(HINSTANCE module, LPCSTR name) {
  if (IS_INTRESOURCE(name)) return LoadIconW(module, reinterpret_cast<LPCWSTR>(name));
  auto wide = win::AnsiToWide(name);
  return wide ? LoadIconW(module, wide->c_str()) : nullptr;
}

HANDLE LoadImageW(HINSTANCE module, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
  switch (type) {
    case IMAGE_BITMAP: {
      HBITMAP h = LoadDibBitmap(module, name, (flags & LR_CREATEDIBSECTION) != 0,
                                (flags & LR_MONOCHROME) != 0);
      if (!h) return nullptr;
      if (flags & LR_LOADTRANSPARENT) MakeTransparent(h);
      return (flags & LR_CREATEDIBSECTION) ? h : Scaled(h, cx, cy);
    }
    case IMAGE_CURSOR:
    case IMAGE_ICON: {
      bool cursor = type == IMAGE_CURSOR;
      if (!module && IsStandardId(name)) {
        return StandardCursor(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)), !cursor);
      }
      return LoadFromGroup(module, name, cursor, cx, cy);
    }
    default:
      return nullptr;
  }
}

int LookupIconIdFromDirectory(PBYTE directory, BOOL icon) {
  return LookupIconIdFromDirectoryEx(directory, icon, 0, 0, LR_DEFAULTCOLOR);
}

int LookupIconIdFromDirectoryEx(PBYTE directory, BOOL icon, int cx, int cy, UINT) {
  if (!directory || win::ReadU16LE(directory + 2) != (icon ? 1 : 2)) return 0;
  // The directory is trusted to hold the entries its count gives.
  const size_t size = 6 + size_t{win::ReadU16LE(directory + 4)} * 14;
  return BestImageId(directory, size, !icon, cx, cy);
}

HICON CreateIconFromResource(PBYTE bits, DWORD size, BOOL icon, DWORD version) {
  return CreateIconFromResourceEx(bits, size, icon, version, 0, 0, LR_DEFAULTCOLOR);
}

HICON CreateIconFromResourceEx(PBYTE bits, DWORD size, BOOL icon, DWORD version, int, int, UINT) {
  if (!bits || version != kIconResourceVersion) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto c = ParseIconImage(bits, size, !icon);
  if (!c) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  return NewCursor(c);
}

namespace {

// An icon file: a directory (reserved 0, type 1, count) of 16-byte entries
// whose last two words give each image's size and offset in the file.
constexpr size_t kIconDirHeader = 6;
constexpr size_t kIconDirEntry = 16;
constexpr WORD kIconFileType = 1;

// Icon sources larger than this are refused: no icon file comes near it,
// and a device or a huge file named as one must not be read whole.
constexpr off_t kMaxIconSource = off_t{16} << 20;

using FileBytes = std::shared_ptr<const std::vector<BYTE>>;

// The bytes of a regular file of at most kMaxIconSource bytes; null for
// anything else. The last file read is kept while its identity, size and
// change time stay, since a list extracting a file's icons one by one asks
// for the same file once per icon.
FileBytes ReadWholeFile(LPCSTR fileName) {
  struct stat info {};
  if (::stat(fileName, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0 ||
      info.st_size > kMaxIconSource) {
    return nullptr;
  }
  struct Kept {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec changed{};
    FileBytes bytes;
  };
  static std::mutex mutex;
  static Kept kept;
  {
    std::lock_guard lock(mutex);
    if (kept.bytes && kept.device == info.st_dev && kept.inode == info.st_ino &&
        kept.size == info.st_size && kept.changed.tv_sec == info.st_mtim.tv_sec &&
        kept.changed.tv_nsec == info.st_mtim.tv_nsec) {
      return kept.bytes;
    }
  }
  std::FILE* file = std::fopen(fileName, "rb");
  if (!file) return nullptr;
  auto bytes = std::make_shared<std::vector<BYTE>>(static_cast<size_t>(info.st_size));
  const size_t read = std::fread(bytes->data(), 1, bytes->size(), file);
  std::fclose(file);
  bytes->resize(read);
  std::lock_guard lock(mutex);
  kept = Kept{info.st_dev, info.st_ino, info.st_size, info.st_mtim, bytes};
  return bytes;
}

// The bytes of an icon source named by a Linux path, a Windows path, or a
// bare file name, which is looked for in the Windows folder's SYSTEM
// folder and then in the Windows folder, where the system's own files lie.
FileBytes ReadIconSource(LPCSTR fileName) {
  FileBytes file = ReadWholeFile(fileName);
  if (file && !file->empty()) return file;
  const std::u16string name = win::AnsiToWideLenient(fileName);
  std::vector<std::u16string> candidates;
  if (name.find_first_of(u"\\/:") == std::u16string::npos) {
    const std::u16string windows(std::begin(kWindowsDirectory), std::end(kWindowsDirectory) - 1);
    candidates = {windows + u"\\SYSTEM\\" + name, windows + u"\\" + name};
  } else {
    candidates = {name};
  }
  for (const std::u16string& candidate : candidates) {
    if (auto path = win::LinuxPathFromWindows(candidate)) {
      file = ReadWholeFile(path->c_str());
      if (file && !file->empty()) break;
    }
  }
  return file;
}

}  // namespace

namespace {

// Whether a name may be read as a module: a file that is there must be a
// regular one (a device or a pipe never ends); a name not found as a path
// is left to the module loader's folders.
bool MayBeModuleFile(LPCSTR fileName, const std::u16string& name) {
  struct stat info {};
  if (::stat(fileName, &info) == 0) return S_ISREG(info.st_mode);
  const std::optional<std::string> path = win::LinuxPathFromWindows(name);
  if (path && ::stat(path->c_str(), &info) == 0) return S_ISREG(info.st_mode);
  return true;
}

// The icons of a module: its icon groups in resource order, each shown by
// its best image; index 0xFFFFFFFF asks for their number.
HICON ExtractModuleIcon(LPCSTR fileName, UINT index) {
  const std::optional<std::u16string> name = win::AnsiToWide(fileName);
  if (!name || !MayBeModuleFile(fileName, *name)) return nullptr;
  HMODULE module = LoadLibraryExW(name->c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return nullptr;
  const std::vector<HRSRC> groups = win::detail::ResourcesOfType(module, RT_GROUP_ICON);
  HICON icon = nullptr;
  if (index == 0xFFFFFFFFu) {
    icon = reinterpret_cast<HICON>(static_cast<ULONG_PTR>(groups.size()));
  } else if (index < groups.size()) {
    auto* directory = static_cast<PBYTE>(LockResource(LoadResource(module, groups[index])));
    const int id = directory ? LookupIconIdFromDirectory(directory, TRUE) : 0;
    HRSRC image = id ? FindResourceW(module, MAKEINTRESOURCEW(id), RT_ICON) : nullptr;
    if (image) {
      icon = CreateIconFromResource(static_cast<PBYTE>(LockResource(LoadResource(module, image))),
                                    SizeofResource(module, image), TRUE, 0x00030000);
    }
  }
  FreeLibrary(module);
  return icon;
}

}  // namespace

HICON ExtractIconA(HINSTANCE, LPCSTR fileName, UINT index) {
  if (!fileName) return nullptr;
  const FileBytes source = ReadIconSource(fileName);
  if (!source || source->size() < kIconDirHeader || win::ReadU16LE(source->data()) != 0 ||
      win::ReadU16LE(source->data() + 2) != kIconFileType) {
    // Not an icon file: a module's icon resources.
    return ExtractModuleIcon(fileName, index);
  }
  const std::vector<BYTE>& file = *source;
  const WORD count = win::ReadU16LE(file.data() + 4);
  if (file.size() < kIconDirHeader + count * kIconDirEntry) return nullptr;
  if (index == 0xFFFFFFFFu) {
    return count ? reinterpret_cast<HICON>(static_cast<ULONG_PTR>(count)) : nullptr;
  }
  if (index >= count) return nullptr;
  const BYTE* entry = file.data() + kIconDirHeader + index * kIconDirEntry;
  const size_t size = win::ReadU32LE(entry + 8);
  const size_t offset = win::ReadU32LE(entry + 12);
  if (offset > file.size() || size > file.size() - offset) return nullptr;
  auto c = ParseIconImage(file.data() + offset, size, false);
  return c ? NewCursor(c) : nullptr;
}

BOOL DestroyCursor(HCURSOR cursor) {
  auto c = FindCursor(cursor);
  if (!c) return FALSE;
  if (c->standardId) return TRUE;
  if (Cursor().current == cursor) Cursor().current = nullptr;
  HandleTable::Instance().Remove(BwHandleValue(cursor));
  return TRUE;
}

BOOL DestroyIcon(HICON icon) { return DestroyCursor(icon); }

BOOL GetIconInfo(HICON icon, ICONINFO* info) {
  auto c = FindCursor(icon);
  if (!c || !info) return FALSE;
  *info = ICONINFO{c->icon ? TRUE : FALSE, static_cast<DWORD>(c->hotspot.x),
                   static_cast<DWORD>(c->hotspot.y), nullptr, nullptr};
  auto copy = [](const std::shared_ptr<Pixmap>& p, bool mono) {
    auto b = std::make_shared<BitmapObject>();
    b->pixmap = p ? std::make_shared<Pixmap>(*p)
                  : std::make_shared<Pixmap>(kStandardIconSize, kStandardIconSize, mono);
    if (!p && mono) std::fill(b->pixmap->pixels.begin(), b->pixmap->pixels.end(), 0xFFFFFF);
    b->bitsPixel = mono ? 1 : 32;
    return NewBitmap(b);
  };
  info->hbmMask = copy(c->mask, true);
  info->hbmColor = copy(c->colour, false);
  return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
  auto c = FindCursor(icon);
  auto dc = FindDc(hdc);
  if (!c || !dc) return FALSE;
  if (!c->colour || !c->mask) return TRUE;
  if (dc->recorder) {
    dc->recorder->StretchPixels(x, y, *c->mask, SRCAND);
    dc->recorder->StretchPixels(x, y, *c->colour, SRCINVERT);
    return TRUE;
  }
  // The mask is ANDed in, then the image is XORed in: transparent pixels
  // keep the destination, opaque ones take the image.
  for (auto [pixmap, rop] : {std::pair{c->mask, SRCAND}, std::pair{c->colour, SRCINVERT}}) {
    auto b = std::make_shared<BitmapObject>();
    b->pixmap = std::make_shared<Pixmap>(*pixmap);
    b->pixmap->mono = false;
    HBITMAP h = NewBitmap(b);
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(mem, h);
    BitBlt(hdc, x, y, pixmap->width, pixmap->height, mem, 0, 0, rop);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(h);
  }
  return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old = Cursor().current;
  Cursor().current = cursor;
  return old;
}

HCURSOR GetCursor() { return Cursor().current; }

int ShowCursor(BOOL show) { return show ? ++Cursor().showCount : --Cursor().showCount; }

int BwCursorShowCount() { return Cursor().showCount; }
