/*
 * Keeps a list of resource entries for each module, parsed from .res data, and answers the Win32
 * resource calls from it. Registration parses the bytes and stores the entries under the module's
 * handle; a lookup turns the type and name into keys and scans that module's entries in stored
 * order. The HRSRC handed out is the address of an entry in the list, and the entry points into
 * the registered bytes, so handles and data pointers hold only while the registration and those
 * bytes last. One mutex guards the table during registration and lookup, but not while a returned
 * handle is read.
 */
#include "win/Resources.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ModuleResources.h"
#include "win/ByteOrder.h"
#include "win/Modules.h"
#include "win/Text.h"

// Declared opaque in the header; an HRSRC points at one of these.
struct HRSRC__ {
  bool typeIsId;
  WORD typeId;
  std::u16string typeName;
  bool nameIsId;
  WORD nameId;
  std::u16string name;
  WORD language;
  // Points into the buffer given at registration; the bytes are not copied.
  const BYTE* data;
  DWORD size;
};

namespace {

using Entry = HRSRC__;

using win::ReadU16LE;
using win::ReadU32LE;

// Changes only a to z. Stored names and lookup keys both pass through here, which makes matching
// ignore case for those letters alone.
std::u16string Upper(std::u16string s) {
  for (auto& c : s) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return s;
}

// Reads an id-or-name field of a resource header at p; false when it runs
// past end.
bool ReadIdOrName(const BYTE*& p, const BYTE* end, bool* isId, WORD* id, std::u16string* name) {
  if (end - p < 2) return false;
  // 0xFFFF marks an id held in the next unit: the bytes FF FF 06 00 give id 6 and move p on by 4.
  if (ReadU16LE(p) == 0xFFFF) {
    if (end - p < 4) return false;
    *isId = true;
    *id = ReadU16LE(p + 2);
    p += 4;
    return true;
  }
  *isId = false;
  name->clear();
  // The terminating zero is consumed too, so p ends on the field that follows. A name with no
  // terminator before end fails.
  while (true) {
    if (end - p < 2) return false;
    WORD c = ReadU16LE(p);
    p += 2;
    if (c == 0) break;
    name->push_back(static_cast<char16_t>(c));
  }
  *name = Upper(*name);
  return true;
}

// The .res form: entries of {u32 data size, u32 header size, type, name,
// padding to 4, u32 data version, u16 memory flags, u16 language, u32
// version, u32 characteristics}, then the data padded to 4.
std::vector<Entry> Parse(const BYTE* data, size_t size) {
  std::vector<Entry> entries;
  const BYTE* p = data;
  const BYTE* end = data + size;
  while (end - p >= 8) {
    DWORD dataSize = ReadU32LE(p);
    DWORD headerSize = ReadU32LE(p + 4);
    // The header size counts its own two size fields, hence the minimum of 8. A bad entry ends the
    // parse, but the entries read before it are kept.
    if (headerSize < 8 || static_cast<size_t>(end - p) < static_cast<size_t>(headerSize) + dataSize)
      break;
    const BYTE* h = p + 8;
    const BYTE* headerEnd = p + headerSize;
    Entry e{};
    if (!ReadIdOrName(h, headerEnd, &e.typeIsId, &e.typeId, &e.typeName) ||
        !ReadIdOrName(h, headerEnd, &e.nameIsId, &e.nameId, &e.name)) {
      break;
    }
    // Rounds up relative to the entry's start. An id type and a two-letter name end at offset 8 +
    // 4 + 6 = 18, so the fixed fields begin at 20.
    h = p + ((h - p + 3) & ~size_t{3});
    // The language follows the u32 data version and the u16 flags. A header too short for the
    // fixed fields leaves it at 0.
    if (headerEnd - h >= 16) e.language = ReadU16LE(h + 6);
    e.data = p + headerSize;
    e.size = dataSize;
    // The leading empty entry has type 0 and no data.
    if (!(e.typeIsId && e.typeId == 0)) entries.push_back(e);
    // With a 32-byte header and 5 bytes of data this moves on by 32 + 8 = 40. The last entry's
    // padding may be missing; end - p is then negative and the loop stops.
    p += headerSize + ((dataSize + 3) & ~DWORD{3});
  }
  return entries;
}

struct ModuleResources {
  // Identifies the registration for BwUnregisterModuleResources; null when it came through
  // RegisterResourcesOf.
  const void* anchor;
  std::vector<Entry> entries;
};

struct ResourceTable {
  std::mutex mutex;
  std::map<HMODULE, ModuleResources> modules;
};

// The table is never deleted, so code that runs during static destruction can still unregister.
ResourceTable& Resources() {
  static ResourceTable* table = new ResourceTable;
  return *table;
}

struct ResourceKey {
  bool isId;
  WORD id;
  std::u16string name;
};

// Accepts the three Win32 spellings: an integer in the pointer, "#" with decimal digits, or a
// name. For "#12" the loop goes 0, 1, 12 and gives the same key as the integer 12.
ResourceKey KeyOf(LPCWSTR v) {
  if (IS_INTRESOURCE(v)) return {true, static_cast<WORD>(reinterpret_cast<ULONG_PTR>(v)), {}};
  std::u16string s(v);
  if (!s.empty() && s[0] == u'#') {
    WORD id = 0;
    for (size_t i = 1; i < s.size(); ++i) id = static_cast<WORD>(id * 10 + (s[i] - u'0'));
    return {true, id, {}};
  }
  return {false, 0, Upper(s)};
}

// An id and a name are never equal, whatever the name's text is.
bool Matches(const ResourceKey& k, bool isId, WORD id, const std::u16string& name) {
  return k.isId == isId && (isId ? k.id == id : k.name == name);
}

HMODULE Resolve(HMODULE module) { return module ? module : GetModuleHandleW(nullptr); }

}  // namespace

// Registering a module again replaces its entries, which ends the life of HRSRC handles found in
// the earlier list.
bool BwRegisterModuleResources(const void* anchor, const unsigned char* data, unsigned long size) {
  HMODULE module = BwModuleFromAddress(anchor);
  auto& table = Resources();
  std::lock_guard lock(table.mutex);
  table.modules[module] = ModuleResources{anchor, Parse(data, size)};
  return true;
}

// Searches by anchor and not by module, so a registration that has since been replaced under
// another anchor is left alone.
void BwUnregisterModuleResources(const void* anchor) {
  auto& table = Resources();
  std::lock_guard lock(table.mutex);
  for (auto it = table.modules.begin(); it != table.modules.end(); ++it) {
    if (it->second.anchor == anchor) {
      table.modules.erase(it);
      return;
    }
  }
}

namespace win::detail {

void RegisterResourcesOf(HMODULE module, const BYTE* data, size_t size) {
  auto& table = Resources();
  std::lock_guard lock(table.mutex);
  table.modules[module] = ModuleResources{nullptr, Parse(data, size)};
}

void UnregisterResourcesOf(HMODULE module) {
  auto& table = Resources();
  std::lock_guard lock(table.mutex);
  table.modules.erase(module);
}

}  // namespace win::detail

namespace {

// The first resource of the type and name, and when language is given only
// one stored in that language.
HRSRC FindEntry(HMODULE module, LPCWSTR name, LPCWSTR type, std::optional<WORD> language) {
  if (!name || !type) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  ResourceKey typeKey = KeyOf(type);
  ResourceKey nameKey = KeyOf(name);
  auto& table = Resources();
  std::lock_guard lock(table.mutex);
  auto it = table.modules.find(Resolve(module));
  if (it == table.modules.end()) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  // These record how far the search got, which selects the error: type unknown, name unknown
  // within the type, or only the language missing.
  bool typeSeen = false;
  bool nameSeen = false;
  // Taken by reference because the address of the stored entry becomes the handle; a copy would
  // dangle.
  for (auto& e : it->second.entries) {
    if (!Matches(typeKey, e.typeIsId, e.typeId, e.typeName)) continue;
    typeSeen = true;
    if (!Matches(nameKey, e.nameIsId, e.nameId, e.name)) continue;
    nameSeen = true;
    if (!language || e.language == *language) return &e;
  }
  SetLastError(nameSeen   ? ERROR_RESOURCE_LANG_NOT_FOUND
               : typeSeen ? ERROR_RESOURCE_NAME_NOT_FOUND
                          : ERROR_RESOURCE_TYPE_NOT_FOUND);
  return nullptr;
}

}  // namespace

namespace win::detail {

// Gives one handle for each distinct name: a resource stored in two languages appears once, as the
// entry stored first.
std::vector<HRSRC> ResourcesOfType(HMODULE module, LPCWSTR type) {
  std::vector<HRSRC> found;
  if (!type) return found;
  const ResourceKey typeKey = KeyOf(type);
  auto& table = Resources();
  std::lock_guard lock(table.mutex);
  auto it = table.modules.find(Resolve(module));
  if (it == table.modules.end()) return found;
  for (auto& e : it->second.entries) {
    if (!Matches(typeKey, e.typeIsId, e.typeId, e.typeName)) continue;
    // Comparing all three fields works because the parser leaves the unused id at 0 or the unused
    // name empty.
    const bool seen = std::any_of(found.begin(), found.end(), [&](HRSRC other) {
      return other->nameIsId == e.nameIsId && other->nameId == e.nameId && other->name == e.name;
    });
    if (!seen) found.push_back(&e);
  }
  return found;
}

}  // namespace win::detail

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
  return FindEntry(module, name, type, std::nullopt);
}

// Takes the type before the name, the reverse of FindResourceW. The language must match exactly; 0
// is not a wildcard here.
HRSRC FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language) {
  return FindEntry(module, name, type, language);
}

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
  auto convert = [](LPCSTR v, std::u16string* store) -> LPCWSTR {
    if (IS_INTRESOURCE(v)) return reinterpret_cast<LPCWSTR>(v);
    auto w = win::AnsiToWide(v);
    *store = w ? *w : std::u16string();
    return store->c_str();
  };
  // These own the converted text that wn and wt point into, so they must live until the call
  // returns. Integer ids, and null, pass through unconverted.
  std::u16string n, t;
  LPCWSTR wn = convert(name, &n);
  LPCWSTR wt = convert(type, &t);
  return FindResourceW(module, wn, wt);
}

// The handle is simply the address of the registered bytes. Nothing is allocated, and LockResource
// returns the same pointer.
HGLOBAL LoadResource(HMODULE, HRSRC resource) {
  if (!resource) return nullptr;
  return const_cast<BYTE*>(resource->data);
}

LPVOID LockResource(HGLOBAL data) { return data; }

DWORD SizeofResource(HMODULE, HRSRC resource) { return resource ? resource->size : 0; }

namespace {

// A string table block holds strings (id & ~15) to (id | 15), each as a u16
// length and that many UTF-16 units; it is stored as block (id >> 4) + 1.
bool FindString(HINSTANCE module, UINT id, const char16_t** text, int* length) {
  // Id 1000 lies in block (1000 >> 4) + 1 = 63, at index 1000 & 15 = 8.
  HRSRC block =
      FindResourceW(module, MAKEINTRESOURCEW(static_cast<WORD>((id >> 4) + 1)), RT_STRING);
  if (!block) return false;
  const BYTE* p = block->data;
  const BYTE* end = p + block->size;
  // Strings have no index, so the earlier ones are stepped over by length; an unused slot still
  // takes its two length bytes.
  for (UINT i = 0; i < (id & 15); ++i) {
    if (end - p < 2) return false;
    p += 2 + 2 * ReadU16LE(p);
  }
  if (end - p < 2) return false;
  WORD n = ReadU16LE(p);
  // A zero length means an unused slot and counts as not found.
  if (n == 0 || end - p < 2 + 2 * n) return false;
  *text = reinterpret_cast<const char16_t*>(p + 2);
  *length = n;
  return true;
}

}  // namespace

int LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int max) {
  const char16_t* text = nullptr;
  int length = 0;
  if (!buffer || !FindString(module, id, &text, &length)) {
    if (buffer && max > 0) buffer[0] = u'\0';
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  // With max 0 the buffer receives a pointer to the resource text itself, so it must have room for
  // a pointer. That text has no terminator; the returned length bounds it.
  if (max == 0) {
    *reinterpret_cast<const char16_t**>(buffer) = text;
    return length;
  }
  // Keeps one unit for the terminator: 10 units into a buffer of 5 copies 4.
  int n = std::min(length, max - 1);
  std::memcpy(buffer, text, n * sizeof(char16_t));
  buffer[n] = u'\0';
  return n;
}

int LoadStringA(HINSTANCE module, UINT id, LPSTR buffer, int max) {
  const char16_t* text = nullptr;
  int length = 0;
  if (!buffer || max <= 0 || !FindString(module, id, &text, &length)) {
    if (buffer && max > 0) buffer[0] = '\0';
    return 0;
  }
  auto ansi = win::WideToAnsi(std::u16string_view(text, length));
  std::string s = ansi ? *ansi : std::string();
  // The limit applies to the converted bytes, not to the UTF-16 units. Unlike LoadStringW, this
  // form has no pointer result for max 0.
  int n = std::min(static_cast<int>(s.size()), max - 1);
  std::memcpy(buffer, s.data(), n);
  buffer[n] = '\0';
  return n;
}

namespace win::detail {

// The bytes from data to the end of the loaded resource that holds it; SIZE_MAX
// for an address in no resource.
size_t ResourceExtentAt(const void* data) {
  const BYTE* at = static_cast<const BYTE*>(data);
  auto& table = Resources();
  std::lock_guard lock(table.mutex);
  for (const auto& [module, resources] : table.modules) {
    for (const Entry& e : resources.entries) {
      // An address 40 bytes into a 100-byte resource gives 60.
      if (at >= e.data && at <= e.data + e.size) return e.size - static_cast<size_t>(at - e.data);
    }
  }
  return SIZE_MAX;
}

}  // namespace win::detail
