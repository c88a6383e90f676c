/*
 * Packs a file drop into one global memory block and reads it back for the window that receives
 * it. BwFeedDropFiles writes the header, the drop point and the names, then posts the block's
 * handle as the wParam of WM_DROPFILES. DragQueryFileW and DragQueryPoint parse that block afresh
 * on each call, so no state is kept between them. The receiver owns the block and ends with
 * DragFinish, after which the handle must not be queried.
 */
#include "win/DragDrop.h"

#include <algorithm>
#include <cstring>

#include "win/ByteOrder.h"

namespace {

// Five little-endian 32-bit fields, at offsets 0 to 16; BwFeedDropFiles puts the names straight
// after them.
constexpr size_t kDropHeaderBytes = 20;
constexpr size_t kDropNamesOffsetField = 0;
constexpr size_t kDropXField = 4;
constexpr size_t kDropYField = 8;
constexpr size_t kDropNonClientField = 12;
constexpr size_t kDropWideField = 16;
constexpr UINT kDropCountQuery = 0xFFFFFFFF;

// The names of a drop, read from its block; false for a block that is not a
// well-formed wide drop.
bool ReadDropNames(HDROP drop, std::vector<std::u16string>* names) {
  HGLOBAL block = reinterpret_cast<HGLOBAL>(drop);
  const SIZE_T size = GlobalSize(block);
  const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
  if (!bytes) return false;
  // The size test comes first, so a block shorter than the header never has its wide field read.
  bool ok = size >= kDropHeaderBytes && win::ReadU32LE(bytes + kDropWideField) != 0;
  const size_t offset = ok ? win::ReadU32LE(bytes + kDropNamesOffsetField) : 0;
  ok = ok && offset >= kDropHeaderBytes && offset <= size;
  std::u16string name;
  for (size_t at = offset; ok; at += 2) {
    // Running out of block before the empty name that ends the list makes the whole drop invalid.
    if (at + 2 > size) {
      ok = false;
      break;
    }
    const char16_t unit = static_cast<char16_t>(win::ReadU16LE(bytes + at));
    if (unit != 0) {
      name.push_back(unit);
      continue;
    }
    if (name.empty()) break;
    names->push_back(std::move(name));
    name.clear();
  }
  GlobalUnlock(block);
  return ok;
}

}  // namespace

void DragAcceptFiles(HWND hwnd, BOOL accept) {
  const LONG style = GetWindowLongW(hwnd, GWL_EXSTYLE);
  const LONG changed = accept ? (style | static_cast<LONG>(WS_EX_ACCEPTFILES))
                              : (style & ~static_cast<LONG>(WS_EX_ACCEPTFILES));
  SetWindowLongW(hwnd, GWL_EXSTYLE, changed);
}

UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR buffer, UINT max) {
  std::vector<std::u16string> names;
  if (!ReadDropNames(drop, &names)) return 0;
  if (index == kDropCountQuery) return static_cast<UINT>(names.size());
  if (index >= names.size()) return 0;
  const std::u16string& name = names[index];
  if (!buffer) return static_cast<UINT>(name.size());
  if (max == 0) return 0;
  // max counts the terminator: a 5-unit name with max 4 copies 3 units, puts the zero at index 3
  // and returns 3.
  const size_t units = std::min<size_t>(name.size(), max - 1);
  std::memcpy(buffer, name.data(), units * sizeof(char16_t));
  buffer[units] = 0;
  return static_cast<UINT>(units);
}

BOOL DragQueryPoint(HDROP drop, POINT* point) {
  HGLOBAL block = reinterpret_cast<HGLOBAL>(drop);
  const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
  if (!bytes) return FALSE;
  BOOL inClient = FALSE;
  if (GlobalSize(block) >= kDropHeaderBytes) {
    if (point) {
      point->x = static_cast<LONG>(win::ReadU32LE(bytes + kDropXField));
      point->y = static_cast<LONG>(win::ReadU32LE(bytes + kDropYField));
    }
    inClient = win::ReadU32LE(bytes + kDropNonClientField) == 0;
  }
  GlobalUnlock(block);
  return inClient;
}

void DragFinish(HDROP drop) { GlobalFree(reinterpret_cast<HGLOBAL>(drop)); }

BOOL BwFeedDropFiles(HWND hwnd, POINT clientPoint, const std::vector<std::u16string>& names) {
  if (!IsWindow(hwnd) || !(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES)) return FALSE;
  // Starts at 1 for the zero that ends the list: "ab" and "c" need 1 + 3 + 2 = 6 units, so 32
  // bytes with the header.
  size_t units = 1;
  for (const auto& name : names) units += name.size() + 1;
  const size_t size = kDropHeaderBytes + units * sizeof(char16_t);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  auto* bytes = static_cast<BYTE*>(GlobalLock(block));
  if (!bytes) {
    GlobalFree(block);
    return FALSE;
  }
  win::PutU32LE(bytes + kDropNamesOffsetField, kDropHeaderBytes);
  win::PutU32LE(bytes + kDropXField, static_cast<uint32_t>(clientPoint.x));
  win::PutU32LE(bytes + kDropYField, static_cast<uint32_t>(clientPoint.y));
  win::PutU32LE(bytes + kDropWideField, 1);
  size_t at = kDropHeaderBytes;
  for (const auto& name : names) {
    for (char16_t unit : name) {
      win::PutU16LE(bytes + at, unit);
      at += 2;
    }
    // Skips the name's terminator, already zero through GMEM_ZEROINIT; the non-client field is
    // left zero the same way.
    at += 2;
  }
  GlobalUnlock(block);
  return PostMessageW(hwnd, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0);
}
