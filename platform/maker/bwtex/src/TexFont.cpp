/*
 * Keeps font descriptions as flat byte records with little-endian fields, and turns them into
 * window-layer fonts, HarfBuzz fonts and character advances. Advances are measured unhinted at one
 * fixed em and cached, then scaled to the em and width in use. A context measures with its own
 * description until a scaled font is selected into it. Contexts and scaled fonts are separate heap
 * objects, each freed by its own call.
 */
#include "bwtex/TexFont.h"

#include <cairo-ft.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <map>
#include <mutex>
#include <string_view>
#include <tuple>

#include "TexContext.h"
#include "TexHarfBuzzFont.h"
#include "bwtex/TexAttributes.h"
#include "win/ByteOrder.h"
#include "win/CairoDraw.h"

namespace {

constexpr std::u16string_view kDefaultFace = u"ＭＳ 明朝";
constexpr std::u16string_view kDefaultStyle = u"標準";
constexpr int32_t kDefaultWeight = FW_NORMAL;

// Writes no terminator, so the field must already be zero; a longer name is cut to leave the last
// unit free.
void PutName(uint8_t* at, std::u16string_view name) {
  for (size_t i = 0; i < name.size() && i + 1 < kTexFontNameUnits; ++i) {
    win::PutU16LE(at + 2 * i, name[i]);
  }
}

// Stops before the field's last unit even when no zero is found, so a full field is not read past
// its end.
std::u16string NameAt(const uint8_t* at) {
  std::u16string name;
  for (int i = 0; i + 1 < kTexFontNameUnits; ++i) {
    char16_t c = win::ReadU16LE(at + 2 * i);
    if (!c) break;
    name.push_back(c);
  }
  return name;
}

// Advances measured once per face, weight, slant and character.
struct AdvanceKey {
  std::u16string face;
  int32_t weight;
  bool italic;
  WCHAR code;
  // The map needs a strict order over all four fields; a field left out would make different fonts
  // share one advance.
  bool operator<(const AdvanceKey& o) const {
    return std::tie(face, weight, italic, code) < std::tie(o.face, o.weight, o.italic, o.code);
  }
};

// HarfBuzz's advance of the character's glyph at 1024 pixels per em.
int MeasureAdvance(const uint8_t* description, WCHAR code) {
  // Stays 0 when the face cannot be opened or has no glyph for the character.
  int advance = 0;
  TexWithHarfBuzzFont(description, kTexAdvanceUnits, [&](hb_font_t* font, FT_Face) {
    hb_codepoint_t glyph = 0;
    if (hb_font_get_nominal_glyph(font, code, &glyph)) {
      // Rounds 26.6 units to the nearest whole: 32800 is 512.5 and gives 513.
      advance = static_cast<int>((hb_font_get_glyph_h_advance(font, glyph) + 32) / 64);
    }
  });
  return advance;
}

}  // namespace

bool TexWithHarfBuzzFont(const uint8_t* description, int emUnits,
                         const std::function<void(hb_font_t*, FT_Face)>& use) {
  LOGFONTW lf = TexLogFontOf(description, emUnits);
  cairo_font_face_t* face = BwFontFaceOf(&lf);
  if (!face) return false;
  cairo_matrix_t size;
  cairo_matrix_t identity;
  cairo_matrix_init_scale(&size, emUnits, emUnits);
  cairo_matrix_init_identity(&identity);
  cairo_font_options_t* options = cairo_font_options_create();
  // Without hinting, advances and outlines are not snapped to pixels, so a width measured at one
  // em can be scaled to another.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_scaled_font_t* scaled = cairo_scaled_font_create(face, &size, &identity, options);
  cairo_font_options_destroy(options);
  bool used = false;
  if (FT_Face ft = cairo_ft_scaled_font_lock_face(scaled)) {
    hb_font_t* font = hb_ft_font_create(ft, nullptr);
    // 64 units to an em unit: at an em of 1024 the scale is 65536, and half an em reads as 32768.
    hb_font_set_scale(font, emUnits * 64, emUnits * 64);
    use(font, ft);
    used = true;
    // The HarfBuzz font borrows the FreeType face, so it has to go before the face is unlocked.
    hb_font_destroy(font);
    cairo_ft_scaled_font_unlock_face(scaled);
  }
  cairo_scaled_font_destroy(scaled);
  return used;
}

// Clearing comes first because PutName relies on zeros after the name. The height stays 0, which
// TexCreateFont takes as "keep the default em".
void TexInitFontDesc(uint8_t* description) {
  if (!description) return;
  std::fill(description, description + kTexFontDescriptionBytes, uint8_t{0});
  win::PutI32LE(description + kTexFontWeightAt, kDefaultWeight);
  description[kTexFontCharSetAt] = SHIFTJIS_CHARSET;
  description[kTexFontScriptsAt] = kTexFontJapaneseScripts;
  PutName(description + kTexFontFaceAt, kDefaultFace);
  PutName(description + kTexFontStyleNameAt, kDefaultStyle);
}

std::u16string TexFontFaceName(const uint8_t* description) {
  return NameAt(description + kTexFontFaceAt);
}

std::u16string TexFontStyleName(const uint8_t* description) {
  return NameAt(description + kTexFontStyleNameAt);
}

LOGFONTW TexLogFontOf(const uint8_t* description, int emPixels) {
  LOGFONTW lf{};
  // A negative height asks for the em size; a positive one would mean the cell height, which
  // includes internal leading.
  lf.lfHeight = -emPixels;
  lf.lfWeight = win::ReadI32LE(description + kTexFontWeightAt);
  lf.lfItalic = description[kTexFontItalicAt];
  lf.lfCharSet = description[kTexFontCharSetAt];
  lf.lfPitchAndFamily = description[kTexFontPitchAt];
  std::u16string face = TexFontFaceName(description);
  std::copy(face.begin(), face.end(), lf.lfFaceName);
  return lf;
}

// The lock is not held while measuring, so two threads may measure the same character; emplace
// then keeps the first result. An advance of 0 is cached like any other.
int TexGetCharWidth1024(const uint8_t* description, WCHAR code) {
  if (!description) return 0;
  AdvanceKey key{TexFontFaceName(description), win::ReadI32LE(description + kTexFontWeightAt),
                 description[kTexFontItalicAt] != 0, code};
  static std::mutex mutex;
  static std::map<AdvanceKey, int> advances;
  {
    std::lock_guard lock(mutex);
    auto it = advances.find(key);
    if (it != advances.end()) return it->second;
  }
  int advance = MeasureAdvance(description, code);
  std::lock_guard lock(mutex);
  advances.emplace(std::move(key), advance);
  return advance;
}

// A given style replaces whatever style the text names: the text is cut at its first separator, or
// kept whole without one, and the style's name is appended. An unknown style returns 0 and leaves
// the description untouched.
int TexGetFontDescription(LPCWSTR face, uint32_t style, uint8_t* description) {
  if (!face || !description) return 0;
  std::u16string text(face);
  if (style != kTexStyleAsNamed) {
    static constexpr std::pair<uint32_t, std::u16string_view> kStyles[] = {
        {kTexStyleRegular, u"標準"},
        {kTexStyleItalic, u"斜体"},
        {kTexStyleBold, u"太字"},
        {kTexStyleBoldItalic, u"太字 斜体"},
    };
    auto known = std::find_if(std::begin(kStyles), std::end(kStyles),
                              [&](const auto& s) { return s.first == style; });
    if (known == std::end(kStyles)) return 0;
    text = text.substr(0, text.find(kTexFontTextSeparator));
    text += kTexFontTextSeparator;
    text += known->second;
  }
  return TexAnalyzeText(0, reinterpret_cast<LPCWSTR>(text.c_str()), description);
}

namespace {

uint32_t ClassesOf(WCHAR code) {
  // Digits are tested first because they also lie in the Latin range 0x21 to 0x7E below.
  if (code >= u'0' && code <= u'9') return kTexClassDigit;
  const uint16_t flags = TexCharFontFlags(code, nullptr);
  if (flags & (kTexCharFullWidth | kTexCharHalfKana)) return kTexClassJapanese;
  if (code >= 0x21 && code <= 0x7E) return kTexClassLatin;
  if (flags & kTexCharLatin) return kTexClassLatinExtended;
  if (flags & kTexCharGreekCyrillic) return kTexClassGreekCyrillic;
  return 0;
}

// The classes a font writes: every font writes the Latin classes; a font of
// the Japanese character set (or with the Japanese scripts) the Japanese
// class too.
uint32_t WrittenClasses(const uint8_t* description) {
  if (!description) return 0;
  uint32_t classes =
      kTexClassLatin | kTexClassDigit | kTexClassLatinExtended | kTexClassGreekCyrillic;
  if (description[kTexFontCharSetAt] == SHIFTJIS_CHARSET ||
      (description[kTexFontScriptsAt] & kTexFontJapaneseScripts)) {
    classes |= kTexClassJapanese;
  }
  return classes;
}

}  // namespace

// The high 16 bits hold the character's classes, the low 16 those that at least one of the two
// fonts writes. A Japanese character with only a Latin font therefore has its class above and 0
// below.
uint32_t TexGetCharProperty(WCHAR code, const uint8_t* description, const uint8_t* japanese) {
  const uint32_t classes = ClassesOf(code);
  const uint32_t written = WrittenClasses(description) | WrittenClasses(japanese);
  return (classes << 16) | (classes & written);
}

HTEXCONTEXT TexCreateFont(const uint8_t* description) {
  if (!description) return nullptr;
  auto* context = new TexContext;
  std::copy(description, description + kTexFontDescriptionBytes, context->description.begin());
  // The height's magnitude, in 64 bits so that INT_MIN has one too.
  const int64_t height = win::ReadI32LE(description + kTexFontHeightAt);
  if (height != 0) {
    // The sign is dropped: -20 and 20 both give an em of 20, and INT_MIN, whose magnitude is one
    // past INT_MAX, gives INT_MAX.
    context->em = static_cast<int>(std::min<int64_t>(height < 0 ? -height : height, INT_MAX));
  }
  return context;
}

// Frees the context alone; a selected font and an attached device context stay with the caller.
void TexDeleteFont(HTEXCONTEXT context) { delete context; }

void TexTextFrameInit(TexLayoutRecord* layout, TexMetricsRecord* metrics) {
  if (layout) *layout = TexLayoutRecord{0, 0};
  if (metrics) *metrics = TexMetricsRecord{0, 100, 100};
}

// The context is only checked for null: the new font copies the description and has no effect
// until TexSelectFont.
HTEXFONT TexCreateScaledFont(HTEXCONTEXT context, uint32_t, const uint8_t* description,
                             const TexMetricsRecord* metrics) {
  // A width of no per cent would measure every character as nothing or
  // backwards.
  if (!context || !description || !metrics || metrics->size <= 0 || metrics->widthPercent <= 0) {
    return nullptr;
  }
  auto* font = new TexScaledFont;
  std::copy(description, description + kTexFontDescriptionBytes, font->description.begin());
  font->em = metrics->size;
  font->widthPercent = metrics->widthPercent;
  return font;
}

// The context keeps the pointer, not a copy, so a font must be deselected before TexReleaseFont.
// The previous font is returned so that the caller can put it back.
HTEXFONT TexSelectFont(HTEXCONTEXT context, HTEXFONT font) {
  if (!context) return nullptr;
  HTEXFONT previous = context->selected;
  context->selected = font;
  return previous;
}

void TexReleaseFont(HTEXFONT font) { delete font; }

int TexGetSelectedCharAdvance(HTEXCONTEXT context, WCHAR code) {
  if (!context) return 0;
  const uint8_t* description = context->description.data();
  int64_t em = context->em;
  int64_t percent = 100;
  if (const HTEXFONT font = context->selected) {
    description = font->description.data();
    em = font->em;
    percent = font->widthPercent;
  }
  // width x em fits 64 bits (both are 32-bit); the percentage may not, and
  // an advance past INT_MAX is given as INT_MAX.
  const int64_t widthEm = std::max<int64_t>(TexGetCharWidth1024(description, code), 0) * em;
  constexpr int64_t kDivisor = int64_t{kTexAdvanceUnits} * 100;
  // Tests by division, since the product itself could overflow. A product this large would still
  // be about 9e13 after the division below, so INT_MAX is the right answer.
  if (percent > 0 && widthEm > (INT64_MAX - kDivisor) / percent) return INT_MAX;
  // Half the divisor rounds to nearest: width 512 at em 21 and 100 per cent is 1075200, plus 51200
  // is 1126400, and over 102400 gives 11.
  const int64_t advance = (widthEm * percent + kDivisor / 2) / kDivisor;
  return static_cast<int>(std::clamp<int64_t>(advance, 0, INT_MAX));
}
