/*
 * Looks up a file format record by name in a fixed table, ignoring the case of ASCII letters. The
 * name comparison is also open to other files, which use it for their own tables.
 */
#include "bwvda/VdaFormats.h"

#include <iterator>

namespace {

// Names are the key and differ from each other; extensions repeat (txt, dxf), so an extension
// alone does not pick out one record.
constexpr VdaFormatRecord kFormats[] = {
    {0, u"Auto", u"", u""},
    {0, u"DravikV9.0", u"bdd", u""},
    {0, u"DravikV9.0Template", u"bdt", u""},
    {0, u"DravikV9.0Compress", u"bdz", u""},
    {0, u"DravikV9.0CompressTemplate", u"bdy", u""},
    {0, u"DravikV3.1", u"bd3", u""},
    {0, u"DravikV3.1Template", u"bt3", u""},
    {0, u"DravikV3.0", u"bd2", u""},
    {0, u"DravikV3.0Template", u"bt2", u""},
    {0, u"DravikV2.0", u"bd1", u""},
    {kVdaFormatPlainText, u"Text", u"txt", u""},
    {kVdaFormatPlainText, u"UnicodeText", u"txt", u""},
    {0, u"RTFV1.0", u"rtf", u""},
    {0, u"Html", u"htm", u""},
    {0, u"DXF", u"dxf", u""},
    {0, u"DXFV14.0", u"dxf", u""},
    {0, u"PNG", u"png", u""},
    {0, u"JPEG", u"jpg", u""},
    {0, u"GIF", u"gif", u""},
    {0, u"BMP", u"bmp", u""},
    {0, u"WMF", u"wmf", u""},
    {0, u"EMF", u"emf", u""},
    {0, u"EPS", u"eps", u""},
};

// Only A to Z change, by adding 32 ('A' 65 becomes 'a' 97); other characters, full-width letters
// included, must match exactly.
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

}  // namespace

bool VdaSameName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// The result points into the constant table: it stays valid for the whole run and must not be
// freed. An unknown name gives null.
const VdaFormatRecord* VdaFindFormat(std::u16string_view name) {
  for (const VdaFormatRecord& record : kFormats) {
    if (VdaSameName(record.name, name)) return &record;
  }
  return nullptr;
}
