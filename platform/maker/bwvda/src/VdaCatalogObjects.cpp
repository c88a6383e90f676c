// The catalog's records as typed objects whose texts live in their own
// bytes.
#include <cstring>
#include <string_view>
#include <vector>

#include "bwvda/VdaCatalog.h"

namespace {

// Packs a catalog record and its texts into one object, so the texts last as long as the object
// does. Each public creator supplies a tag and a function naming the record's text slots, and
// MakeRecord does the rest in two passes: it adds up the bytes to size the object, then copies the
// texts behind the record. Both passes measure with this helper, which counts the terminator: "ab"
// takes 6 bytes, an empty text 2 and a null none.
size_t TextBytes(const char16_t* text) {
  return text ? (std::u16string_view(text).size() + 1) * sizeof(char16_t) : 0;
}

// Makes an object of tag holding a copy of the fields, each text one of
// the copy's text slots (slotsOf) names copied behind it and the slot
// pointed at that copy.
template <typename Record, typename SlotsOf>
VdaResult MakeRecord(uint32_t tag, const Record* fields, SlotsOf slotsOf, VdaObject* out) {
  if (!fields || !out) return kVdaErrBadObject;
  // Slots are redirected in this local copy, so the caller's record keeps its own pointers.
  Record record = *fields;
  // These are addresses of members inside record, so it must stay in place until the final copy.
  const std::vector<const char16_t**> slots = slotsOf(record);
  size_t size = sizeof(Record);
  for (const char16_t** slot : slots) size += TextBytes(*slot);
  VdaObject object = nullptr;
  // A negative result is passed on with *out untouched.
  if (const VdaResult made = VdaCreateObject(1, tag, static_cast<uint32_t>(size), &object);
      made < 0) {
    return made;
  }
  auto* bytes = static_cast<uint8_t*>(object);
  size_t at = sizeof(Record);
  for (const char16_t** slot : slots) {
    // A null slot stays null in the object, unlike an empty text, which gets its own terminator.
    if (!*slot) continue;
    const size_t length = TextBytes(*slot);
    std::memcpy(bytes + at, *slot, length);
    *slot = reinterpret_cast<const char16_t*>(bytes + at);
    at += length;
  }
  // Must follow the loop: copied earlier, the object would still hold the caller's text pointers.
  std::memcpy(bytes, &record, sizeof record);
  *out = object;
  return 0;
}

}  // namespace

VdaResult VdaCreateCatalogItem(const VdaCatalogItem* fields, VdaObject* item) {
  return MakeRecord(kVdaTagCatalogItem, fields, [](VdaCatalogItem& record) {
    std::vector<const char16_t**> slots;
    // Binding by reference matters: a by-value loop variable would yield its own address instead
    // of the array element's.
    for (const char16_t*& text : record.columns) slots.push_back(&text);
    return slots;
  }, item);
}

VdaResult VdaCreateCatalogNode(const VdaCatalogNode* fields, VdaObject* node) {
  return MakeRecord(kVdaTagCatalogNode, fields, [](VdaCatalogNode& record) {
    return std::vector<const char16_t**>{&record.text};
  }, node);
}

VdaResult VdaCreateCatalogColumn(const VdaCatalogColumn* fields, VdaObject* column) {
  return MakeRecord(kVdaTagCatalogColumn, fields, [](VdaCatalogColumn& record) {
    return std::vector<const char16_t**>{&record.heading};
  }, column);
}

VdaResult VdaCreateCatalogLocation(const VdaCatalogLocation* fields, VdaObject* location) {
  return MakeRecord(kVdaTagCatalogLocation, fields, [](VdaCatalogLocation& record) {
    return std::vector<const char16_t**>{&record.text};
  }, location);
}

VdaResult VdaCreateCatalogStatus(const VdaCatalogStatus* fields, VdaObject* status) {
  return MakeRecord(kVdaTagCatalogStatus, fields, [](VdaCatalogStatus& record) {
    // With a null text the object is just the record, with no bytes behind it.
    return std::vector<const char16_t**>{&record.text};
  }, status);
}

VdaResult VdaCreateCatalogFailure(const VdaCatalogFailure* fields, VdaObject* failure) {
  return MakeRecord(kVdaTagCatalogFailure, fields, [](VdaCatalogFailure& record) {
    return std::vector<const char16_t**>{&record.path};
  }, failure);
}

VdaResult VdaCreateCatalogClipFolder(const VdaCatalogClipFolder* fields, VdaObject* clipFolder) {
  return MakeRecord(kVdaTagCatalogClipFolder, fields, [](VdaCatalogClipFolder& record) {
    // The order here sets the layout: with the name "ab", the path starts 6 bytes after the
    // record's end.
    return std::vector<const char16_t**>{&record.name, &record.path};
  }, clipFolder);
}
