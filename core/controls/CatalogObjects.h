// Reading the catalog's typed objects safely: a list's entries only as far
// as its bytes hold them, a record only when the object is live, carries
// its tag and is large enough, a text only when it lies in its object's
// bytes and ends there.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bwvda/VdaCatalog.h"
#include "win/Text.h"

// The entries a list's bytes hold (its count, cut to its size); 0 for
// anything but a list.
inline uint32_t CatalogListCount(VdaObject list) {
  uint32_t tag = 0;
  uint32_t size = 0;
  if (!list || VdaGetObjectTag(list, &tag) < 0 || tag != kVdaTagList ||
      VdaGetObjectSize(list, &size) < 0 || size < kVdaListHeaderBytes) {
    return 0;
  }
  uint32_t count = 0;
  std::memcpy(&count, list, sizeof count);
  const uint32_t room = (size - kVdaListHeaderBytes) / sizeof(VdaObject);
  return count < room ? count : room;
}

// The list's slots (no reference added); call only below its count.
inline VdaObject* CatalogListSlots(VdaObject list) {
  return reinterpret_cast<VdaObject*>(static_cast<uint8_t*>(list) + kVdaListHeaderBytes);
}

inline std::vector<VdaObject> CatalogListEntries(VdaObject list) {
  const uint32_t count = CatalogListCount(list);
  if (!count) return {};
  const VdaObject* slots = CatalogListSlots(list);
  return std::vector<VdaObject>(slots, slots + count);
}

// The record an object holds when it is live, carries tag and holds a
// whole Record; null otherwise.
template <typename Record>
const Record* CatalogRecordOf(VdaObject object, uint32_t tag) {
  uint32_t found = 0;
  uint32_t size = 0;
  if (!object || VdaGetObjectTagAndSize(object, &found, &size) < 0 || found != tag ||
      size < sizeof(Record)) {
    return nullptr;
  }
  return static_cast<const Record*>(object);
}

// A text of a record that points into its object's bytes and ends there;
// empty for a null text or one that does not.
inline std::u16string CatalogRecordText(VdaObject object, const char16_t* text) {
  uint32_t size = 0;
  if (!object || !text || VdaGetObjectSize(object, &size) < 0) return {};
  const auto* begin = static_cast<const uint8_t*>(object);
  const auto* at = reinterpret_cast<const uint8_t*>(text);
  if (at < begin || at >= begin + size) return {};
  const size_t units = static_cast<size_t>(begin + size - at) / sizeof(char16_t);
  std::u16string found;
  for (size_t i = 0; i < units; ++i) {
    char16_t unit;
    std::memcpy(&unit, at + i * sizeof unit, sizeof unit);
    if (unit == 0) return found;
    found.push_back(unit);
  }
  return {};
}

// The text of a "STR" object up to its NUL; empty for anything else.
inline std::u16string CatalogObjectText(VdaObject object) {
  uint32_t tag = 0;
  uint32_t units = 0;
  if (!object || VdaGetObjectTag(object, &tag) < 0 || tag != kVdaTagText ||
      VdaGetObjectSize(object, &units) < 0) {
    return {};
  }
  std::u16string text(static_cast<const char16_t*>(object), units);
  text.resize(std::min(text.find(u'\0'), text.size()));
  return text;
}

// Closes every handle that is not kVdaNoHandle.
inline void CatalogCloseHandles(const std::vector<VdaHandle>& handles) {
  for (VdaHandle handle : handles) {
    if (handle != kVdaNoHandle) VdaCloseFile(handle);
  }
}

// Gives back one object reference on the way out of a scope (unless
// taken).
struct CatalogHeld {
  VdaObject object;
  ~CatalogHeld() { VdaFreeObject(object); }
  VdaObject Take() {
    VdaObject taken = object;
    object = nullptr;
    return taken;
  }
};

// A list object of text objects, one per text (the caller frees it); null
// when the library refuses the list.
inline VdaObject CatalogTextList(const std::vector<std::u16string>& texts) {
  std::vector<VdaObject> objects;
  for (const std::u16string& text : texts) {
    VdaObject object = nullptr;
    if (VdaObjectFromText(text.c_str(), 1, 0, &object) >= 0 && object) objects.push_back(object);
  }
  VdaObject list = nullptr;
  if (VdaCreateList(objects.data(), static_cast<uint32_t>(objects.size()), &list) < 0) list = nullptr;
  // The list holds its own references.
  for (VdaObject object : objects) VdaFreeObject(object);
  return list;
}

// A UTF-16 text from 8-bit text of the OEM code page (empty for null).
inline std::u16string CatalogOemText(const char* text) {
  if (!text) return {};
  const int units = MultiByteToWideChar(CP_OEMCP, 0, text, -1, nullptr, 0);
  if (units <= 0) return {};
  std::u16string wide(static_cast<size_t>(units), u'\0');
  MultiByteToWideChar(CP_OEMCP, 0, text, -1, wide.data(), units);
  wide.resize(static_cast<size_t>(units) - 1);
  return wide;
}
