/*
 * Turns a class name into a CLSID and then converts an embedded object to that class or has it
 * activated as that class. Both functions work only on CDravEmbedItem objects and answer 1 without
 * further work when the class already matches.
 */
#include "shell/OleItemConversion.h"

#include <string_view>

#include "shell/DravOleItems.h"
#include "bwoleutl/OleUtlItemCalls.h"
#include "com/ComApi.h"

namespace {

// The standard static picture classes a conversion may name, each by the
// leading characters of its name alone.
struct StaticClassName {
  std::u16string_view name;
  CLSID clsid;
};
constexpr StaticClassName kStaticClasses[] = {
    {u"StaticDib", com::MakeGuid("00000316-0000-0000-C000-000000000046")},
    {u"StaticMetafile", com::MakeGuid("00000315-0000-0000-C000-000000000046")},
    {u"StaticEnhancedMetafile", com::MakeGuid("00000319-0000-0000-C000-000000000046")},
};

bool NamesStaticClass(const char16_t* name, CLSID* clsid) {
  const std::u16string_view text(name);
  for (const StaticClassName& known : kStaticClasses) {
    // Only the beginning has to match: "StaticDib2" is taken as StaticDib because its first 9
    // characters agree, while the shorter "StaticDi" is not.
    if (text.substr(0, known.name.size()) == known.name) {
      *clsid = known.clsid;
      return true;
    }
  }
  return false;
}

CDravEmbedItem* EmbedItemOf(COleUtlItem* item) { return dynamic_cast<CDravEmbedItem*>(item); }

}  // namespace

int ConvertOleItem(COleUtlItem* item, const char16_t* name) {
  CDravEmbedItem* embed = EmbedItemOf(item);
  if (!embed || !name) return 0;
  CLSID clsid{};
  // The registered ProgIDs are asked first, so a static name counts only when that lookup fails.
  if (FAILED(CLSIDFromProgID(name, &clsid)) && !NamesStaticClass(name, &clsid)) return 0;
  if (OleUtlGetItemClsid(embed) == clsid) return 1;
  return SUCCEEDED(OleUtlConvertTo(embed, clsid)) ? 1 : 0;
}

int ActivateOleItemAs(COleUtlItem* item, const char16_t* progId) {
  CDravEmbedItem* embed = EmbedItemOf(item);
  CLSID target{};
  if (!embed || !progId || FAILED(CLSIDFromProgID(progId, &target))) return 0;
  const CLSID current = OleUtlGetItemClsid(embed);
  if (current == CLSID{}) return 0;
  if (current == target) return 1;
  // OleUtlTreatAs is evaluated as an argument, so it has run before the activation starts.
  return SUCCEEDED(OleUtlActivateAs(embed, OleUtlTreatAs(1, current, target))) ? 1 : 0;
}
