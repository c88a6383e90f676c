/*
 * Lists the fonts of a device context, either as one entry per face or as one entry per character
 * set of a named face. The enumeration callback merges the reports for a name into one record,
 * from which the entries are built. A count of 0 asks for the number of entries, so a caller can
 * size its array first.
 */
#include "bwtex/TexFontList.h"

#include <algorithm>
#include <string>
#include <vector>

#include "win/Font.h"
#include "win/Gdi.h"

namespace tex_font_list {

struct Face {
  std::u16string name;
  bool latin = false;
  bool japanese = false;
};

// Faces are reported once per character set, so a known name only gains a flag. Returning 1 keeps
// the enumeration going.
int CollectFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM param) {
  auto* faces = reinterpret_cast<std::vector<Face>*>(param);
  const std::u16string name(font->lfFaceName);
  auto it =
      std::find_if(faces->begin(), faces->end(), [&](const Face& f) { return f.name == name; });
  if (it == faces->end()) it = faces->insert(faces->end(), Face{name});
  if (font->lfCharSet == SHIFTJIS_CHARSET) it->japanese = true;
  if (font->lfCharSet == ANSI_CHARSET) it->latin = true;
  return 1;
}

// The faces the device context writes with, in the graphics layer's order;
// false when dc is no device context.
bool Faces(HDC dc, const std::u16string& only, std::vector<Face>* faces) {
  // A device context is made, and later deleted, only when the caller gave none.
  HDC screen = dc ? nullptr : CreateCompatibleDC(nullptr);
  LOGFONTW filter{};
  filter.lfCharSet = DEFAULT_CHARSET;
  std::copy_n(only.begin(), std::min<size_t>(only.size(), LF_FACESIZE - 1), filter.lfFaceName);
  const int result = EnumFontFamiliesExW(dc ? dc : screen, &filter, CollectFace,
                                         reinterpret_cast<LPARAM>(faces), 0);
  if (screen) DeleteDC(screen);
  return result != 0;
}

TexFontEntry EntryOf(uint32_t cls, uint32_t value, const std::u16string& name) {
  TexFontEntry e{};
  e.flags = cls << kTexFontClassShift;
  e.value = value;
  // At most 31 units are copied, so the zeroed entry keeps its terminator.
  std::copy_n(name.begin(), std::min<size_t>(name.size(), 31), e.name);
  return e;
}

std::vector<TexFontEntry> FaceEntries(const std::vector<Face>& faces) {
  std::vector<TexFontEntry> entries;
  for (const Face& f : faces) {
    // Left out rather than cut, because a cut name would not match in a later details request.
    if (f.name.size() >= 32) continue;
    const uint32_t value =
        (f.latin ? kTexFaceWritesLatin : 0) | (f.japanese ? kTexFaceWritesJapanese : 0);
    // A face with both sets is listed once, as Japanese, with both bits in its value.
    entries.push_back(
        EntryOf(f.japanese ? kTexFontClassJapanese : kTexFontClassLatin, value, f.name));
  }
  return entries;
}

std::vector<TexFontEntry> DetailEntries(const Face& f) {
  std::vector<TexFontEntry> entries;
  if (f.latin) entries.push_back(EntryOf(kTexFontClassLatin, ANSI_CHARSET, u"欧文"));
  if (f.japanese) entries.push_back(EntryOf(kTexFontClassJapanese, SHIFTJIS_CHARSET, u"日本語"));
  return entries;
}

}  // namespace tex_font_list

using namespace tex_font_list;

win::StandInProbe& BwTexProbe() {
  // Never deleted, so it stays usable while other statics are destroyed at exit.
  static win::StandInProbe* probe = new win::StandInProbe;
  return *probe;
}

int TexEnumFonts(uint32_t, uint32_t, uint32_t, HDC dc, const TexFontEntry* face, uint32_t flags,
                 uint32_t, uint32_t, int count, TexFontEntry* out) {
  BwTexProbe().Record("TexEnumFonts", {flags, count});
  // A planned failure is answered before the arguments are checked.
  if (auto planned = BwTexProbe().TakeFailure("TexEnumFonts")) return *planned;
  const bool details = (flags & kTexEnumDetails) != 0;
  if ((!details && !(flags & kTexEnumFaces)) || (details && !face) || count < 0 ||
      (count > 0 && !out)) {
    return -1;
  }
  std::vector<TexFontEntry> entries;
  if (details) {
    std::u16string name;
    for (int i = 0; i < 31 && face->name[i]; ++i) name.push_back(face->name[i]);
    std::vector<Face> faces;
    if (!Faces(dc, name, &faces)) return -1;
    for (const Face& f : faces) {
      // Only an exact name counts; an unknown face leaves no entries and gives 0.
      if (f.name == name) entries = DetailEntries(f);
    }
  } else {
    std::vector<Face> faces;
    if (!Faces(dc, u"", &faces)) return -1;
    entries = FaceEntries(faces);
  }
  if (count == 0) return static_cast<int>(entries.size());
  const int written = std::min(count, static_cast<int>(entries.size()));
  std::copy_n(entries.begin(), written, out);
  return written;
}
