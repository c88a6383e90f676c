/*
 * Makes and reads identifier lists for two special folders and for printers. A printer's list is a
 * run of items, each a USHORT byte count that includes itself and then a UTF-16 name, closed by a
 * zero count. BwCreatePrinterIdList writes this form and BwGetParsingName reads it back through
 * ItemNames.
 */
#include "shell32/SpecialFolders.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "win/Paths.h"
#include "win/Text.h"

namespace {

constexpr char16_t kPrintersMarker[] = u"::Printers";
constexpr size_t kCountBytes = sizeof(USHORT);

bool FolderExists(const std::u16string& path) {
  const std::optional<std::string> linux = win::LinuxPathFromWindows(path);
  struct stat info {};
  return linux && ::stat(linux->c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void AppendItem(std::vector<BYTE>* bytes, const std::u16string& name) {
  // "abc" gives 2 + 3 * 2 = 8. The count has 16 bits, so callers must keep names short enough for
  // it.
  const USHORT count = static_cast<USHORT>(kCountBytes + name.size() * sizeof(char16_t));
  const size_t at = bytes->size();
  bytes->resize(at + count);
  std::memcpy(bytes->data() + at, &count, kCountBytes);
  std::memcpy(bytes->data() + at + kCountBytes, name.data(), name.size() * sizeof(char16_t));
}

// The names of a list's items; false for a malformed list.
bool ItemNames(LPCITEMIDLIST list, std::vector<std::u16string>* names) {
  const BYTE* at = reinterpret_cast<const BYTE*>(list);
  for (;;) {
    USHORT count;
    std::memcpy(&count, at, kCountBytes);
    if (count == 0) return true;
    // A count of 1 would make the name's length negative, and an odd one such as 7 would end in
    // half a character.
    if (count < kCountBytes || (count - kCountBytes) % sizeof(char16_t) != 0) return false;
    std::u16string name((count - kCountBytes) / sizeof(char16_t), u'\0');
    std::memcpy(name.data(), at + kCountBytes, count - kCountBytes);
    names->push_back(std::move(name));
    at += count;
  }
}

}  // namespace

HRESULT SHGetSpecialFolderLocation(HWND, int folder, LPITEMIDLIST* list) {
  if (!list) return E_FAIL;
  *list = nullptr;
  const char* kept = folder == CSIDL_SENDTO             ? kSendToFolder
                     : folder == CSIDL_DESKTOPDIRECTORY ? kDesktopFolder
                                                        : nullptr;
  if (!kept) return E_FAIL;
  const std::u16string path = win::AnsiToWideLenient(kept);
  // The disk is asked on each call, so a folder made later is found, and a plain file of that name
  // does not count.
  if (!FolderExists(path)) return E_FAIL;
  *list = ILCreateFromPathW(path.c_str());
  return *list ? S_OK : E_FAIL;
}

LPITEMIDLIST BwCreatePrinterIdList(const std::u16string& printer) {
  // The limit keeps AppendItem's count within 16 bits: 0x7FF0 characters take 0xFFE0 + 2 = 0xFFE2
  // bytes.
  if (printer.empty() || printer.size() > 0x7FF0) return nullptr;
  std::vector<BYTE> bytes;
  AppendItem(&bytes, kPrintersMarker);
  AppendItem(&bytes, printer);
  // The added zero count ends the list; without it ItemNames would read on past the last item.
  bytes.resize(bytes.size() + kCountBytes, 0);
  void* list = std::malloc(bytes.size());
  if (!list) return nullptr;
  std::memcpy(list, bytes.data(), bytes.size());
  return static_cast<LPITEMIDLIST>(list);
}

BOOL BwGetParsingName(LPCITEMIDLIST list, std::u16string* name) {
  if (!name) return FALSE;
  name->clear();
  if (!list) return FALSE;
  WCHAR path[MAX_PATH] = {};
  // The path is tried first; only a list without one is checked for the printer form of exactly
  // two items.
  if (SHGetPathFromIDListW(list, path)) {
    *name = path;
    return TRUE;
  }
  std::vector<std::u16string> names;
  if (!ItemNames(list, &names) || names.size() != 2 || names[0] != kPrintersMarker ||
      names[1].empty()) {
    return FALSE;
  }
  *name = names[1];
  return TRUE;
}
