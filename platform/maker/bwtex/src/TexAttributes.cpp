/*
 * Translates between "face,style" texts and font description records, and classifies characters by
 * code range. TexAnalyzeText checks the style against a fixed table and the face against the font
 * enumeration before it writes anything, and TexFontText joins the stored names again. Character
 * flags come from the range tables alone, while advances and face names are read through the
 * TexFont functions. No state is kept between calls.
 */
#include "bwtex/TexAttributes.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "bwtex/TexFont.h"
#include "win/ByteOrder.h"
#include "win/Font.h"

namespace {

// One accepted style with the weight and italic byte it stands for; the first entry also serves as
// the default when a text names no style.
struct StyleName {
  std::u16string_view name;
  int32_t weight;
  uint8_t italic;
};
constexpr std::array<StyleName, 4> kStyleNames{{
    {u"標準", FW_NORMAL, 0},
    {u"太字", FW_BOLD, 0},
    {u"斜体", FW_NORMAL, 1},
    {u"太字 斜体", FW_BOLD, 1},
}};

// Both ends belong to the range.
struct CodeRange {
  char16_t first;
  char16_t last;
};

// East Asian wide (W) and full-width (F) characters of the basic plane.
constexpr std::array<CodeRange, 13> kFullWidthRanges{{
    {0x1100, 0x115F},  // Hangul initial consonants
    {0x2E80, 0x303E},  // CJK radicals, ideographic description, CJK symbols and punctuation
    {0x3041, 0x33FF},  // kana, bopomofo, Hangul compatibility, kanbun, CJK compatibility
    {0x3400, 0x4DBF},  // CJK extension A
    {0x4E00, 0x9FFF},  // CJK unified ideographs
    {0xA000, 0xA4CF},  // Yi
    {0xAC00, 0xD7A3},  // Hangul syllables
    {0xF900, 0xFAFF},  // CJK compatibility ideographs
    {0xFE10, 0xFE19},  // vertical forms
    {0xFE30, 0xFE6F},  // CJK compatibility and small forms
    {0xFF01, 0xFF60},  // full-width ASCII forms
    {0xFFE0, 0xFFE6},  // full-width signs
    {0x2329, 0x232A},  // angle brackets
}};

constexpr CodeRange kLatinPrintable{0x0021, 0x007E};
constexpr CodeRange kLatinExtended{0x00A1, 0x024F};
// Begins right after the full-width forms end at 0xFF60, so no half-width kana is also flagged
// full-width.
constexpr CodeRange kHalfWidthKana{0xFF61, 0xFF9F};
constexpr CodeRange kGreekCyrillic{0x0370, 0x04FF};

bool InRange(WCHAR code, CodeRange range) { return code >= range.first && code <= range.last; }

struct FaceSearch {
  bool found = false;
  bool japanese = false;
};

// Called once per match. Returning 1 keeps the enumeration going, since the Japanese character set
// may be reported only in a later call for the same face.
int CollectFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM param) {
  auto* search = reinterpret_cast<FaceSearch*>(param);
  search->found = true;
  if (font->lfCharSet == SHIFTJIS_CHARSET) search->japanese = true;
  return 1;
}

// Clears the whole 64-byte field first, so no remains of a longer name survive. The name may have
// at most 31 units, which leaves a terminating NUL.
void PutClearedName(uint8_t* at, std::u16string_view name) {
  std::fill(at, at + 2 * kTexFontNameUnits, uint8_t{0});
  for (size_t i = 0; i < name.size(); ++i) win::PutU16LE(at + 2 * i, name[i]);
}

}  // namespace

int TexAnalyzeText(int /*flags*/, LPCWSTR fontText, uint8_t* description) {
  if (!fontText || !description || !*fontText) return 0;
  std::u16string_view text(fontText);
  // The first comma splits the text and nothing is trimmed: "A, 太字" gives the style " 太字" with its
  // leading space, which matches no table entry.
  size_t comma = text.find(kTexFontTextSeparator);
  std::u16string_view face = text.substr(0, comma);
  std::u16string_view style =
      comma == std::u16string_view::npos ? kStyleNames[0].name : text.substr(comma + 1);
  if (style.empty()) style = kStyleNames[0].name;
  // 31 units is the longest face accepted, which also leaves the zeroed lfFaceName below its
  // terminator.
  if (face.empty() || face.size() >= static_cast<size_t>(kTexFontNameUnits)) return 0;
  auto known = std::find_if(kStyleNames.begin(), kStyleNames.end(),
                            [&](const StyleName& s) { return s.name == style; });
  if (known == kStyleNames.end()) return 0;

  LOGFONTW filter{};
  // DEFAULT_CHARSET makes the enumeration report the face in every character set it has, which
  // CollectFace needs to detect Japanese.
  filter.lfCharSet = DEFAULT_CHARSET;
  std::copy(face.begin(), face.end(), filter.lfFaceName);
  FaceSearch search;
  HDC dc = CreateCompatibleDC(nullptr);
  EnumFontFamiliesExW(dc, &filter, CollectFace, reinterpret_cast<LPARAM>(&search), 0);
  DeleteDC(dc);
  if (!search.found) return 0;

  // Nothing can fail from here on, so a refused text leaves the description untouched. The
  // defaults must go in first, as they would overwrite the fields set below.
  TexInitFontDesc(description);
  win::PutI32LE(description + kTexFontWeightAt, known->weight);
  description[kTexFontItalicAt] = known->italic;
  description[kTexFontCharSetAt] = search.japanese ? SHIFTJIS_CHARSET : ANSI_CHARSET;
  description[kTexFontScriptsAt] = search.japanese ? kTexFontJapaneseScripts : 0;
  PutClearedName(description + kTexFontFaceAt, face);
  PutClearedName(description + kTexFontStyleNameAt, known->name);
  return 1;
}

std::u16string TexFontText(const uint8_t* description) {
  return TexFontFaceName(description) + kTexFontTextSeparator + TexFontStyleName(description);
}

void GetDefaultTextAttributes(uint8_t* description) { TexInitFontDesc(description); }

int TexIsFullWidthChar(WCHAR code, const uint8_t* /*description*/) {
  return std::any_of(kFullWidthRanges.begin(), kFullWidthRanges.end(),
                     [&](CodeRange r) { return InRange(code, r); })
             ? 1
             : 0;
}

// The bits are gathered independently: "A" (0x0041) gives 0x04, full-width "Ａ" (0xFF21) gives
// 0x01, and a space (0x0020) lies in no range and gives 0.
uint16_t TexCharFontFlags(WCHAR code, const uint8_t* description) {
  uint16_t flags = 0;
  if (TexIsFullWidthChar(code, description)) flags |= kTexCharFullWidth;
  if (InRange(code, kLatinPrintable) || InRange(code, kLatinExtended)) flags |= kTexCharLatin;
  if (InRange(code, kHalfWidthKana)) flags |= kTexCharHalfKana;
  if (InRange(code, kGreekCyrillic)) flags |= kTexCharGreekCyrillic;
  return flags;
}

int TexGetCharAdvance(const uint8_t* description, WCHAR code) {
  return TexGetCharWidth1024(description, code);
}

int TexGetFontCode(const uint8_t* description, uint16_t* out) {
  *out = kTexUnknownFontCode;
  // out already holds the unknown code here, so both failure returns leave it defined.
  if (!description) return 0;
  std::u16string face = TexFontFaceName(description);
  if (face.empty()) return 0;
  // FNV-1a over the face's units, folded to 16 bits.
  uint32_t hash = 2166136261u;
  for (char16_t unit : face) {
    hash = (hash ^ unit) * 16777619u;
  }
  // The upper half is folded into the lower: a hash of 0xABCD1234 gives 0xABCD ^ 0x1234 = 0xB9F9.
  // Different faces can share a code.
  auto code = static_cast<uint16_t>((hash >> 16) ^ (hash & 0xFFFF));
  // Moves the two reserved values aside: 0 becomes 0x100 and 16 becomes 0x110. Changing this or
  // the hash changes the codes of existing fonts.
  if (code == 0 || code == kTexUnknownFontCode) code = static_cast<uint16_t>(code + 0x100);
  *out = code;
  return 1;
}
