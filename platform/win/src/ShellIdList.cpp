/*
 * Converts between drive paths and item lists, each list being one malloc block. An item is a
 * 16-bit byte count that includes itself, then a UTF-16 name without terminator; a zero count ends
 * the list. The walks know no block size, so they rely on that final zero. Lists made by
 * ILCreateFromPathW or ILClone belong to the caller, who releases them with ILFree.
 */
#include "win/ShellIdList.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t kCountBytes = sizeof(USHORT);
// The most units one item holds (its count is 16 bits).
constexpr size_t kMostUnits = (0xFFFF - kCountBytes) / sizeof(char16_t);

// Copied bytewise because an item may start at an odd address.
USHORT ItemCount(const BYTE* at) {
  USHORT count;
  std::memcpy(&count, at, kCountBytes);
  return count;
}

// The names of the list's items; false for an item whose bytes are no
// whole UTF-16 units.
bool ItemNames(LPCITEMIDLIST list, std::vector<std::u16string>* names) {
  const BYTE* at = reinterpret_cast<const BYTE*>(list);
  for (USHORT count = ItemCount(at); count != 0; count = ItemCount(at)) {
    // A count of 1 must be refused before the subtraction, which would wrap around.
    if (count < kCountBytes || (count - kCountBytes) % sizeof(char16_t) != 0) return false;
    std::u16string name((count - kCountBytes) / sizeof(char16_t), u'\0');
    std::memcpy(name.data(), at + kCountBytes, count - kCountBytes);
    names->push_back(std::move(name));
    at += count;
  }
  return true;
}

bool IsDrive(const std::u16string& name) {
  return name.size() == 2 && name[1] == u':' &&
         ((name[0] >= u'A' && name[0] <= u'Z') || (name[0] >= u'a' && name[0] <= u'z'));
}

}  // namespace

// Includes the closing zero count: items "C:" and "a" take 6 + 4 + 2 = 12 bytes.
UINT ILGetSize(LPCITEMIDLIST list) {
  if (!list) return 0;
  const BYTE* at = reinterpret_cast<const BYTE*>(list);
  UINT size = 0;
  for (USHORT count = ItemCount(at); count != 0; count = ItemCount(at + size)) size += count;
  return size + kCountBytes;
}

LPITEMIDLIST ILClone(LPCITEMIDLIST list) {
  if (!list) return nullptr;
  const UINT size = ILGetSize(list);
  void* copy = std::malloc(size);
  if (!copy) return nullptr;
  std::memcpy(copy, list, size);
  return static_cast<LPITEMIDLIST>(copy);
}

void ILFree(LPITEMIDLIST list) { std::free(list); }

// Makes one item per path component. A trailing separator adds none, so "C:\" gives the drive
// alone. Null for a path that does not start with a drive.
LPITEMIDLIST ILCreateFromPathW(LPCWSTR path) {
  if (!path) return nullptr;
  std::vector<std::u16string> names;
  std::u16string name;
  for (const char16_t* c = path; *c; ++c) {
    if (*c == u'\\' || *c == u'/') {
      names.push_back(name);
      name.clear();
    } else {
      name.push_back(*c);
    }
  }
  if (!name.empty()) names.push_back(name);
  if (names.empty() || !IsDrive(names[0])) return nullptr;
  std::vector<BYTE> bytes;
  for (const std::u16string& n : names) {
    // A doubled separator leaves an empty name, and more than 32766 units would overflow the
    // 16-bit count.
    if (n.empty() || n.size() > kMostUnits) return nullptr;
    const USHORT count = static_cast<USHORT>(kCountBytes + n.size() * sizeof(char16_t));
    const size_t at = bytes.size();
    bytes.resize(at + count);
    std::memcpy(bytes.data() + at, &count, kCountBytes);
    std::memcpy(bytes.data() + at + kCountBytes, n.data(), n.size() * sizeof(char16_t));
  }
  bytes.resize(bytes.size() + kCountBytes, 0);
  void* list = std::malloc(bytes.size());
  if (!list) return nullptr;
  std::memcpy(list, bytes.data(), bytes.size());
  return static_cast<LPITEMIDLIST>(list);
}

BOOL SHGetPathFromIDListW(LPCITEMIDLIST list, LPWSTR path) {
  if (!path) return FALSE;
  // Emptied first, so a failure leaves an empty string. The buffer needs room for MAX_PATH units.
  path[0] = u'\0';
  std::vector<std::u16string> names;
  if (!list || !ItemNames(list, &names) || names.empty() || !IsDrive(names[0])) return FALSE;
  // The drive brings its own backslash, so only items from index 2 on need one before them.
  std::u16string joined = names[0] + u"\\";
  for (size_t i = 1; i < names.size(); ++i) {
    if (names[i].empty()) return FALSE;
    joined += (i > 1 ? u"\\" : u"") + names[i];
  }
  if (joined.size() > MAX_PATH - 1) return FALSE;
  std::memcpy(path, joined.c_str(), (joined.size() + 1) * sizeof(char16_t));
  return TRUE;
}
