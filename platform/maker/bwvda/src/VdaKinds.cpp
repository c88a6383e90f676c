/*
 * Describes which file formats each named kind set offers, and finds the kind of a given file. One
 * table of kinds feeds both: the kind sets hold formats that point back into it, and the list,
 * extension and description queries search a set by name and then read the kind behind a format.
 * VdaKindOfPath skips the sets and matches the path's extension against the table directly. Set,
 * format and extension names are compared without regard to ASCII case.
 */
#include "bwvda/VdaKinds.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "VdaInternal.h"
#include "bwvda/VdaFormats.h"
#include "bwvda/VdaPaths.h"
#include "com/Storage.h"

namespace {

struct Kind {
  const char16_t* name;
  const char16_t* extension;
  bool container;  // files of the kind are container files
};

// The order matters: the kind sets pick rows by index. Rows 0 to 8 are documents, 9 and 10 are DXF
// and DWF, and the rest is text, while the save set points at rows 0 to 3. A row added in the
// middle means changing the two counts below and perhaps those indexes.
constexpr Kind kKinds[] = {
    {u"DravikV9.0", u"bdd", true},
    {u"DravikV9.0Template", u"bdt", true},
    {u"DravikV9.0Compress", u"bddc", true},
    {u"DravikV9.0CompressTemplate", u"bdtc", true},
    {u"DravikV3.1", u"bbd", false},
    {u"DravikV3.1Template", u"bud", false},
    {u"DravikV3.0", u"bad", false},
    {u"DravikV3.0Template", u"btd", false},
    {u"DravikV2.0", u"bsd", false},
    {u"DXF", u"dxf", false},
    {u"DWF", u"dwf", false},
    {u"Text", u"txt", false},
};
constexpr size_t kDocumentKinds = 9;  // the first kinds of the table
constexpr size_t kDrawingKinds = 11;  // documents, DXF and DWF

// The name is what callers pass and see. It is either the kind's own name or a finished filter
// label, as in the save set.
struct Format {
  const char16_t* name;
  const Kind* kind;
  bool forcesExtension;
};

struct KindSet {
  const char16_t* name;
  std::vector<Format> formats;
};

// Formats named after the kinds [first, last) of the table.
std::vector<Format> FormatsOfKinds(size_t first, size_t last) {
  std::vector<Format> formats;
  // The pointers stay good because the table is static. Formats made here do not force their
  // extension.
  for (size_t i = first; i < last; ++i) formats.push_back({kKinds[i].name, &kKinds[i], false});
  return formats;
}

const std::vector<KindSet>& KindSets() {
  // Built on first use and only read afterwards, so pointers to its sets and formats remain valid.
  static const std::vector<KindSet> kindSets = {
      {u"DravikV11.0Load", FormatsOfKinds(0, kDrawingKinds)},
      {u"DravikV11.0ReferenceLoad", FormatsOfKinds(0, kDrawingKinds)},
      {u"DravikV11.0InsertLoad", FormatsOfKinds(0, kDocumentKinds)},
      {u"DravikV11.0TextLoad", FormatsOfKinds(kDrawingKinds, std::size(kKinds))},
      {u"DravikV11.0Save",
       {{u"Dravik 文書 (*.bdd)", &kKinds[0], true},
        {u"Dravik テンプレート (*.bdt)", &kKinds[1], true},
        {u"Dravik 圧縮文書 (*.bddc)", &kKinds[2], true},
        {u"Dravik 圧縮テンプレート (*.bdtc)", &kKinds[3], true}}},
  };
  return kindSets;
}

const KindSet* FindKindSet(const char16_t* name) {
  if (!name) return nullptr;
  for (const KindSet& s : KindSets())
    if (VdaSameName(s.name, name)) return &s;
  return nullptr;
}

const Format* FindFormat(const char16_t* kindSet, const char16_t* format) {
  const KindSet* s = FindKindSet(kindSet);
  // A null or unknown set and a null format all end as null, which the callers report as
  // kVdaErrNotFound.
  if (!s || !format) return nullptr;
  for (const Format& f : s->formats)
    if (VdaSameName(f.name, format)) return &f;
  return nullptr;
}

}  // namespace

VdaResult VdaKindList(const char16_t* kindSet, int32_t query,
                      std::vector<std::u16string>* names) {
  if (!names || (query != kVdaListFormats && query != kVdaListKinds &&
                 query != kVdaListFilterNames)) {
    return kVdaErrBadObject;
  }
  const KindSet* s = FindKindSet(kindSet);
  if (!s) return kVdaErrNotFound;
  // Cleared only once the arguments and the set have proved good, so a failed call leaves the
  // caller's list as it was.
  names->clear();
  for (const Format& f : s->formats) {
    std::u16string name = query == kVdaListKinds ? f.kind->name : f.name;
    // A name that already has a bracket is taken as a finished label. "DXF" becomes "DXF (*.dxf)",
    // while "Dravik 文書 (*.bdd)" is left alone.
    if (query == kVdaListFilterNames && name.find(u'(') == std::u16string::npos)
      name += u" (*." + std::u16string(f.kind->extension) + u")";
    // Keeps the first of equal names and the order of the set.
    if (std::find(names->begin(), names->end(), name) == names->end()) names->push_back(name);
  }
  return 0;
}

VdaResult VdaFormatExtensions(const char16_t* kindSet, const char16_t* format,
                              std::optional<std::u16string>* forced,
                              std::optional<std::u16string>* extension) {
  const Format* f = FindFormat(kindSet, format);
  if (!f) return kVdaErrNotFound;
  // Either output may be null. For the first save format forced receives "bdd"; for a load format
  // it is set to nullopt, while extension is filled in both cases.
  if (forced) {
    *forced = f->forcesExtension ? std::optional<std::u16string>(f->kind->extension) : std::nullopt;
  }
  if (extension) *extension = std::u16string(f->kind->extension);
  return 0;
}

VdaResult VdaFormatDescription(const char16_t* kindSet, const char16_t* format, int32_t query,
                               std::optional<std::u16string>* text) {
  // Only the key query is answered. It leads from a label back to the kind, so "Dravik 文書 (*.bdd)"
  // gives "DravikV9.0".
  if (!text || query != kVdaDescribeKey) return kVdaErrBadObject;
  const Format* f = FindFormat(kindSet, format);
  if (!f) return kVdaErrNotFound;
  *text = std::u16string(f->kind->name);
  return 0;
}

VdaResult VdaKindOfPath(const std::u16string& windowsPath, std::u16string* kind) {
  std::u16string extension;
  if (VdaSplitPath(windowsPath.c_str(), nullptr, nullptr, nullptr, &extension) < 0) {
    return kVdaErrNotFound;
  }
  for (const Kind& k : kKinds) {
    if (!VdaSameName(k.extension, extension)) continue;
    // For container kinds the extension is not enough: a plain text file renamed to .bdd is
    // reported as not found. Other kinds are accepted by extension alone. The search can stop here
    // because no two rows share an extension.
    if (k.container && StgIsStorageFile(reinterpret_cast<LPCOLESTR>(windowsPath.c_str())) != S_OK) {
      return kVdaErrNotFound;
    }
    *kind = k.name;
    return 0;
  }
  return kVdaErrNotFound;
}
