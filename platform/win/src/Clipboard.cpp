/*
 * Holds the clipboard as a list of format and handle pairs, guarded by one mutex. The thread that
 * opens it can empty, fill, read and enumerate it until CloseClipboard, which tells the first
 * viewer if the content changed. A format set with a null handle is rendered by the owner window
 * on request. Text and bitmap formats can also be converted from their counterpart, and the result
 * joins the list. Handles in the list belong to the clipboard and are released through FreeData.
 */
#include "win/Clipboard.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Atoms.h"
#include "HandleTable.h"
#include "win/Gdi.h"
#include "win/GlobalMemory.h"
#include "win/Metafile.h"
#include "win/Text.h"

namespace {

using win::detail::HandleKind;
using win::detail::HandleTable;

struct ClipboardState {
  // Recursive because messages to the owner are sent with it held: a window procedure on the same
  // thread may call SetClipboardData, which locks again.
  std::recursive_mutex mutex;
  bool open = false;
  DWORD openThread = 0;
  HWND opener = nullptr;
  HWND owner = nullptr;
  std::vector<std::pair<UINT, HANDLE>> formats;  // in the order set
  HWND viewer = nullptr;                         // the first clipboard viewer
  bool changed = false;                          // since the clipboard was opened
};

ClipboardState& Clip() {
  static ClipboardState state;
  return state;
}

// Call with the mutex held. Another thread's open clipboard does not count.
bool OpenByCaller() { return Clip().open && Clip().openThread == GetCurrentThreadId(); }

// Clipboard data is a GDI object, a metafile, or a global memory block
// (for CF_METAFILEPICT one that holds the metafile, freed with it).
void FreeData(UINT format, HANDLE h) {
  // A format that was offered but never rendered has nothing to free.
  if (!h) return;
  if (format == CF_ENHMETAFILE) {
    DeleteEnhMetaFile(static_cast<HENHMETAFILE>(h));
    return;
  }
  HandleKind kind;
  // GDI handles are sorted out first, as they are not memory blocks that GlobalFree could take.
  if (HandleTable::Instance().KindOf(BwHandleValue(h), &kind)) {
    DeleteObject(h);
    return;
  }
  // The metafile handle lies inside the block, so it is deleted before the block is freed, and
  // read only if the block is large enough to hold it.
  if (format == CF_METAFILEPICT && GlobalSize(h) >= sizeof(METAFILEPICT)) {
    DeleteMetaFile(static_cast<const METAFILEPICT*>(GlobalLock(h))->hMF);
    GlobalUnlock(h);
  }
  GlobalFree(h);
}

// The pointer goes stale once the list grows or is cleared, so look the format up again after
// anything that may do so.
std::pair<UINT, HANDLE>* Find(UINT format) {
  auto& f = Clip().formats;
  auto it = std::find_if(f.begin(), f.end(), [format](const auto& e) { return e.first == format; });
  return it == f.end() ? nullptr : &*it;
}

// The format that the other one can stand in for (the two text formats, and
// the device-independent and device-dependent bitmaps), or 0.
UINT StandIn(UINT format) {
  switch (format) {
    case CF_TEXT:
      return CF_UNICODETEXT;
    case CF_UNICODETEXT:
      return CF_TEXT;
    case CF_DIB:
      return CF_BITMAP;
    case CF_BITMAP:
      return CF_DIB;
    default:
      return 0;
  }
}

HGLOBAL BlockOf(const void* data, size_t size) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(h), data, size);
  GlobalUnlock(h);
  return h;
}

// Entries of a DIB's colour table.
size_t DibColorCount(const BITMAPINFOHEADER& header) {
  // A zero biClrUsed means a full table up to 8 bits per pixel: 4 bits give 16 entries, 24 bits
  // give none.
  if (header.biClrUsed) return header.biClrUsed;
  return header.biBitCount <= 8 ? size_t{1} << header.biBitCount : 0;
}

// A packed DIB (header, colour table, bits) of the bitmap's pixels.
HGLOBAL BitmapToDib(HBITMAP bitmap) {
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO query{};
  query.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  HGLOBAL result = nullptr;
  // Without a pixel buffer this call only fills in the header, from which the block is sized. A
  // 1-bit header with biClrUsed 0 puts the bits at 40 + 2 * 4 = 48.
  if (GetDIBits(dc, bitmap, 0, 0, nullptr, &query, DIB_RGB_COLORS)) {
    size_t bitsOffset = sizeof(BITMAPINFOHEADER) + DibColorCount(query.bmiHeader) * sizeof(RGBQUAD);
    result = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bitsOffset + query.bmiHeader.biSizeImage);
    auto* info = static_cast<BITMAPINFO*>(GlobalLock(result));
    info->bmiHeader = query.bmiHeader;
    // BITMAPINFO has room for one colour only, so the remaining calls work on the block, which has
    // space for the whole table.
    GetDIBits(dc, bitmap, 0, 0, nullptr, info, DIB_RGB_COLORS);
    int height = std::abs(query.bmiHeader.biHeight);
    bool ok = GetDIBits(dc, bitmap, 0, height, reinterpret_cast<BYTE*>(info) + bitsOffset, info,
                        DIB_RGB_COLORS) == height;
    GlobalUnlock(result);
    // GlobalFree returns null on success, so a partial copy is reported as no result.
    if (!ok) result = GlobalFree(result);
  }
  DeleteDC(dc);
  return result;
}

// A bitmap of a packed DIB's pixels; null for a malformed block.
HBITMAP DibToBitmap(HGLOBAL dib) {
  size_t size = GlobalSize(dib);
  const auto* info = static_cast<const BITMAPINFO*>(GlobalLock(dib));
  if (!info) return nullptr;
  HBITMAP result = nullptr;
  const BITMAPINFOHEADER& header = info->bmiHeader;
  // The block size is tested first so that the header fields are read only when they lie inside
  // the block.
  if (size >= sizeof(BITMAPINFOHEADER) && header.biSize >= sizeof(BITMAPINFOHEADER) &&
      header.biSize <= size && header.biWidth > 0 && header.biHeight != 0) {
    size_t bitsOffset = header.biSize + DibColorCount(header) * sizeof(RGBQUAD);
    // Rows are padded to 32 bits: 5 pixels of 24 bits are 120 bits, so (120 + 31) / 32 * 4 = 16
    // bytes.
    size_t stride = ((static_cast<size_t>(header.biWidth) * header.biBitCount + 31) / 32) * 4;
    int height = std::abs(header.biHeight);
    if (bitsOffset + stride * height <= size) {
      // One-bit images stay monochrome; other depths become 32-bit bitmaps.
      result = CreateBitmap(header.biWidth, height, 1, header.biBitCount == 1 ? 1 : 32, nullptr);
      if (result &&
          SetDIBits(nullptr, result, 0, height, reinterpret_cast<const BYTE*>(info) + bitsOffset,
                    info, DIB_RGB_COLORS) != height) {
        DeleteObject(result);
        result = nullptr;
      }
    }
  }
  GlobalUnlock(dib);
  return result;
}

// Converts the stand-in into format; null when impossible.
HANDLE Convert(UINT format, HANDLE from) {
  // The bitmap cases come first because an HBITMAP cannot be locked like the text blocks below.
  // The source is left as it was, and the result is a new handle.
  if (format == CF_DIB) return BitmapToDib(static_cast<HBITMAP>(from));
  if (format == CF_BITMAP) return DibToBitmap(from);
  const void* p = GlobalLock(from);
  if (!p) return nullptr;
  size_t size = GlobalSize(from);
  HGLOBAL result = nullptr;
  if (format == CF_UNICODETEXT) {
    const char* text = static_cast<const char*>(p);
    // The search for the terminator stops at the block's end, in case the text has none. The copy
    // gains one: "ab" becomes 3 units, 6 bytes.
    auto wide = win::AnsiToWide(std::string_view(text, strnlen(text, size)));
    if (wide) result = BlockOf(wide->c_str(), (wide->size() + 1) * sizeof(char16_t));
  } else {
    const auto* text = static_cast<const char16_t*>(p);
    // Half the byte size bounds the scan, so a 7-byte block yields at most 3 units.
    size_t units = 0;
    while (units < size / 2 && text[units]) ++units;
    auto ansi = win::WideToAnsi(std::u16string_view(text, units));
    if (ansi) result = BlockOf(ansi->c_str(), ansi->size() + 1);
  }
  GlobalUnlock(from);
  return result;
}

// The data of a format that is on the clipboard, asking the owner to render
// it first when it was set without data.
HANDLE Rendered(UINT format) {
  // The format must already be in the list, since the entry is used unchecked.
  auto* entry = Find(format);
  if (!entry->second && Clip().owner) {
    SendMessageW(Clip().owner, WM_RENDERFORMAT, format, 0);
    // The owner answers by calling SetClipboardData, which can change the list, so the old pointer
    // is not reused.
    entry = Find(format);
  }
  return entry ? entry->second : nullptr;
}

}  // namespace

UINT RegisterClipboardFormatW(LPCWSTR name) {
  return name ? win::detail::RegisterAtomName(name) : 0;
}

UINT RegisterClipboardFormatA(LPCSTR name) {
  if (!name) return 0;
  auto wide = win::AnsiToWide(name);
  return wide ? win::detail::RegisterAtomName(*wide) : 0;
}

int GetClipboardFormatNameW(UINT format, LPWSTR buffer, int max) {
  std::u16string name;
  if (!buffer || max <= 0 || !win::detail::RegisteredAtomName(format, &name)) return 0;
  // The buffer size includes the terminator: with max 5, a longer name is cut to 4 units.
  int n = std::min<int>(max - 1, static_cast<int>(name.size()));
  std::copy_n(name.data(), n, buffer);
  buffer[n] = 0;
  return n;
}

int GetClipboardFormatNameA(UINT format, LPSTR buffer, int max) {
  std::u16string name;
  if (!buffer || max <= 0 || !win::detail::RegisteredAtomName(format, &name)) return 0;
  const int n = WideCharToMultiByte(CP_ACP, 0, name.data(), static_cast<int>(name.size()), buffer,
                                    max - 1, nullptr, nullptr);
  buffer[n] = 0;
  return n;
}

BOOL OpenClipboard(HWND owner) {
  std::lock_guard lock(Clip().mutex);
  // The same thread may open again, which just replaces the opener. Opens are not counted, so one
  // CloseClipboard ends them all.
  if (Clip().open && Clip().openThread != GetCurrentThreadId()) return FALSE;
  Clip().open = true;
  Clip().openThread = GetCurrentThreadId();
  Clip().opener = owner;
  return TRUE;
}

// The first viewer, or null when there is none or it no longer exists.
HWND FirstViewer() {
  std::lock_guard lock(Clip().mutex);
  // Forgets a destroyed viewer, so that messages are not sent to a dead window.
  if (Clip().viewer && !IsWindow(Clip().viewer)) Clip().viewer = nullptr;
  return Clip().viewer;
}

BOOL CloseClipboard() {
  bool changed = false;
  {
    std::lock_guard lock(Clip().mutex);
    if (!OpenByCaller()) return FALSE;
    Clip().open = false;
    Clip().opener = nullptr;
    // Resetting the flag keeps the next session from reporting this change again. The mutex is
    // released before the message goes out.
    changed = std::exchange(Clip().changed, false);
  }
  // The viewers hear of the change once the clipboard is closed, so that
  // they can open it to look.
  if (HWND viewer = changed ? FirstViewer() : nullptr) SendMessageW(viewer, WM_DRAWCLIPBOARD, 0, 0);
  return TRUE;
}

HWND SetClipboardViewer(HWND viewer) {
  if (!viewer || !IsWindow(viewer)) return nullptr;
  HWND next = FirstViewer();
  {
    std::lock_guard lock(Clip().mutex);
    Clip().viewer = viewer;
  }
  SendMessageW(viewer, WM_DRAWCLIPBOARD, 0, 0);
  // The new viewer must remember the returned window and pass messages on, as only the head of the
  // chain is stored here. Registering the head again returns null, so it does not link to itself.
  return next == viewer ? nullptr : next;
}

BOOL ChangeClipboardChain(HWND remove, HWND next) {
  HWND first = FirstViewer();
  if (!remove || !first) return FALSE;
  if (first == remove) {
    std::lock_guard lock(Clip().mutex);
    Clip().viewer = next;
    return TRUE;
  }
  // The links behind the head are held by the viewers themselves, so the head is asked to repair
  // or forward the removal.
  SendMessageW(first, WM_CHANGECBCHAIN, reinterpret_cast<WPARAM>(remove),
               reinterpret_cast<LPARAM>(next));
  return TRUE;
}

HWND GetClipboardViewer() { return FirstViewer(); }

BOOL EmptyClipboard() {
  std::lock_guard lock(Clip().mutex);
  if (!OpenByCaller()) return FALSE;
  // The former owner is told before its data is freed, unless it is the window doing the emptying.
  if (Clip().owner && Clip().owner != Clip().opener)
    SendMessageW(Clip().owner, WM_DESTROYCLIPBOARD, 0, 0);
  for (auto& [format, data] : Clip().formats) FreeData(format, data);
  Clip().formats.clear();
  // Ownership passes here, not in OpenClipboard, so a program that only reads does not take over.
  // Later WM_RENDERFORMAT requests go to this window.
  Clip().owner = Clip().opener;
  Clip().changed = true;
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  std::lock_guard lock(Clip().mutex);
  if (!OpenByCaller() || format == 0) return nullptr;
  if (auto* existing = Find(format)) {
    // Rendering a format offered without data changes nothing a viewer sees.
    if (existing->second) Clip().changed = true;
    // Setting the same handle again must not free it, or the entry would refer to released data.
    if (existing->second != data) FreeData(format, existing->second);
    existing->second = data;
  } else {
    Clip().formats.emplace_back(format, data);
    Clip().changed = true;
  }
  // For null data the format number serves as a non-null result, so that success differs from
  // failure: format 13 returns handle value 13.
  return data ? data : reinterpret_cast<HANDLE>(static_cast<uintptr_t>(format));
}

HANDLE GetClipboardData(UINT format) {
  std::lock_guard lock(Clip().mutex);
  if (!OpenByCaller()) return nullptr;
  if (Find(format)) return Rendered(format);
  UINT other = StandIn(format);
  HANDLE source = other && Find(other) ? Rendered(other) : nullptr;
  if (!source) return nullptr;
  HANDLE converted = Convert(format, source);
  // Keeping the result makes the next request return the same handle, and EmptyClipboard frees it.
  // The change flag stays untouched, since the content is the same.
  if (converted) Clip().formats.emplace_back(format, converted);
  return converted;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  std::lock_guard lock(Clip().mutex);
  // Offered but unrendered formats count too, and the clipboard need not be open. A conversion can
  // still fail later.
  UINT other = StandIn(format);
  return Find(format) || (other && Find(other));
}

UINT EnumClipboardFormats(UINT previous) {
  std::lock_guard lock(Clip().mutex);
  if (!OpenByCaller()) return 0;
  std::vector<UINT> order;
  for (auto& [format, data] : Clip().formats) order.push_back(format);
  // Convertible formats follow the listed ones. With just CF_UNICODETEXT set, the calls return
  // CF_UNICODETEXT, then CF_TEXT, then 0.
  for (UINT f : {CF_TEXT, CF_UNICODETEXT, CF_DIB, CF_BITMAP}) {
    if (Find(StandIn(f)) && std::find(order.begin(), order.end(), f) == order.end())
      order.push_back(f);
  }
  if (previous == 0) return order.empty() ? 0 : order.front();
  auto it = std::find(order.begin(), order.end(), previous);
  // Both the last format and an unknown one end the enumeration with 0.
  return (it == order.end() || it + 1 == order.end()) ? 0 : *(it + 1);
}

int CountClipboardFormats() {
  std::lock_guard lock(Clip().mutex);
  // Convertible formats count only once GetClipboardData has stored them, so EnumClipboardFormats
  // may list more.
  return static_cast<int>(Clip().formats.size());
}

HWND GetClipboardOwner() {
  std::lock_guard lock(Clip().mutex);
  return Clip().owner;
}
