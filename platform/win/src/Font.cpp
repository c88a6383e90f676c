// Fonts through fontconfig and FreeType (cairo's FreeType backend), text
// metrics and text drawing.
#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "GdiObjects.h"
#include "MetafileRecorder.h"
#include "win/CairoDraw.h"
#include "win/Text.h"

namespace win::detail {

namespace {

// A face is measured at this large size to learn its cell-to-em ratio, so that rounding in hinted
// metrics hardly affects the result.
constexpr double kReferenceSize = 1000.0;
constexpr LONG kDefaultCellHeight = 16;
constexpr BYTE kPitchVariable = 0x01;  // TMPF_FIXED_PITCH: set means variable pitch
constexpr BYTE kPitchVector = 0x02;
constexpr BYTE kPitchTrueType = 0x04;

// Face names the system uses and the installed family that serves each.
struct FaceAlias {
  std::u16string_view name;
  const char* family;
};
// Names are compared exactly, case and character width included, hence the separate full-width and
// half-width spellings. The table is also read when fonts are enumerated, so a new row can add a
// face to that list.
constexpr FaceAlias kAliases[] = {
    {u"ＭＳ 明朝", "IPAMincho"},
    {u"MS 明朝", "IPAMincho"},
    {u"MS Mincho", "IPAMincho"},
    {u"ＭＳ Ｐ明朝", "IPAPMincho"},
    {u"MS P明朝", "IPAPMincho"},
    {u"MS PMincho", "IPAPMincho"},
    {u"ＭＳ ゴシック", "IPAGothic"},
    {u"MS ゴシック", "IPAGothic"},
    {u"MS Gothic", "IPAGothic"},
    {u"ＭＳ Ｐゴシック", "IPAPGothic"},
    {u"MS Pゴシック", "IPAPGothic"},
    {u"MS PGothic", "IPAPGothic"},
    {u"MS UI Gothic", "IPAPGothic"},
    {u"System", "sans-serif"},
    {u"MS Sans Serif", "sans-serif"},
    {u"MS Shell Dlg", "sans-serif"},
    // The maker's own standard faces.
    {u"標準ゴシック", "IPAGothic"},
    {u"標準明朝", "IPAMincho"},
};

// Stops at LF_FACESIZE even when the name has no terminator, and drops everything from the first
// comma: "Arial,Bold" gives "Arial".
std::u16string FaceNameOf(const LOGFONTW& lf) {
  std::u16string name;
  for (int i = 0; i < LF_FACESIZE && lf.lfFaceName[i]; ++i) name.push_back(lf.lfFaceName[i]);
  size_t comma = name.find(u',');
  if (comma != std::u16string::npos) name.resize(comma);
  return name;
}

// The fontconfig family asked for a face name.
// The family that lends its glyphs to faces without Japanese ones.
constexpr const char* kLinkedFamily = "IPAPGothic";

// An alias wins over the name itself; an empty name is decided by the family bits, roman giving
// the Mincho face and the rest the Gothic one. Other names go to fontconfig unchanged.
std::string FamilyFor(const LOGFONTW& lf) {
  std::u16string name = FaceNameOf(lf);
  for (const FaceAlias& a : kAliases) {
    if (a.name == name) return a.family;
  }
  if (name.empty()) {
    if ((lf.lfPitchAndFamily & 0xF0) == FF_ROMAN) return "IPAPMincho";
    return "IPAPGothic";
  }
  return win::WideToUtf8(name);
}

// The weight is kept as asked, so 400 and 500 make two cache entries although both ask fontconfig
// for the regular weight.
struct FaceKey {
  std::string family;
  int weight;
  bool italic;
  bool operator<(const FaceKey& o) const {
    return std::tie(family, weight, italic) < std::tie(o.family, o.weight, o.italic);
  }
};

// Weight 0 means no preference and is made FW_NORMAL here, so that both spellings share one cached
// face.
FaceKey KeyOf(const LOGFONTW& lf) {
  return FaceKey{FamilyFor(lf), lf.lfWeight ? static_cast<int>(lf.lfWeight) : FW_NORMAL,
                 lf.lfItalic != 0};
}

// Font faces are made once per family, weight and slant and kept for the
// life of the process. Fonts added later may serve a family differently:
// the faces made before are then retired (kept, as fonts made from them may
// still draw) and made anew when next asked for.
std::mutex faceMutex;
// The flag beside the face tells whether it covers Japanese; it is stored because the fontconfig
// match it came from is gone by the time of a cache hit.
std::map<FaceKey, std::pair<cairo_font_face_t*, bool>> faces;
std::vector<cairo_font_face_t*> retiredFaces;

// Answers from the cache, or asks fontconfig for the nearest match and caches that. The cache
// keeps ownership, so callers must not destroy the face. On null *japanese is left unset. The
// function takes faceMutex itself, so it must not be called with that lock held.
cairo_font_face_t* FaceFor(const FaceKey& key, bool* japanese) {
  std::lock_guard lock(faceMutex);
  auto it = faces.find(key);
  if (it != faces.end()) {
    *japanese = it->second.second;
    return it->second.first;
  }
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(key.family.c_str()));
  // Just two weights are asked for: 600 still gives regular, 700 and above give bold.
  FcPatternAddInteger(pattern, FC_WEIGHT,
                      key.weight >= FW_BOLD ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, key.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // FcFontMatch expects both substitutions to have been applied to the pattern; they add the
  // configured fallbacks and default values it matches on.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  // The match is the closest installed font, so an unknown family still yields a face, perhaps of
  // another family.
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return nullptr;
  // The language set belongs to match and is read before match is destroyed.
  FcLangSet* langs = nullptr;
  bool ja = FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
            FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
  FcPatternDestroy(match);
  faces[key] = {face, ja};
  *japanese = ja;
  return face;
}

// One options object is built on first use and shared by text measuring, drawing and
// BwTextFontOptions, so that measured widths agree with drawn glyphs.
cairo_font_options_t* TextOptions() {
  static cairo_font_options_t* options = [] {
    cairo_font_options_t* o = cairo_font_options_create();
    // Without antialiasing a glyph pixel is either set or clear.
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_NONE);
    // Hinted metrics bring advances to whole pixels, which suits the integer layout below.
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_ON);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_FULL);
    return o;
  }();
  return options;
}

// With an identity transformation the font matrix alone sets the size, so xSize and ySize are in
// pixels. The caller owns the result and must destroy it.
cairo_scaled_font_t* MakeScaled(cairo_font_face_t* face, double xSize, double ySize) {
  cairo_matrix_t font, ctm;
  cairo_matrix_init_scale(&font, xSize, ySize);
  cairo_matrix_init_identity(&ctm);
  return cairo_scaled_font_create(face, &font, &ctm, TextOptions());
}

// A font ready to measure and draw: the scaled font and whole-pixel metrics.
class TextFont {
 public:
  // Turns the LOGFONTW height into an em size. A negative height is the em itself: -12 at scale 2
  // gives 24. A positive one is the full cell: 16 for a face whose ascent plus descent is 1200 at
  // size 1000 gives 16 * 1000 / 1200, about 13.3.
  TextFont(const LOGFONTW& lf, double mappingScale) : lf_(lf) {
    bool japanese = false;
    cairo_font_face_t* face = FaceFor(KeyOf(lf), &japanese);
    japanese_ = japanese;
    // scaled_ stays null, which ok() reports; the other members must not be used on such a font.
    if (!face) return;
    double em;
    LONG height = static_cast<LONG>(std::lround(lf.lfHeight * mappingScale));
    if (height < 0) {
      em = -height;
    } else {
      // A height that is zero, or rounds to zero, takes the default cell.
      double cell = height ? height : kDefaultCellHeight;
      cairo_scaled_font_t* reference = MakeScaled(face, kReferenceSize, kReferenceSize);
      cairo_font_extents_t e;
      cairo_scaled_font_extents(reference, &e);
      cairo_scaled_font_destroy(reference);
      // The floor of 1.0 prevents a division by zero for a face with empty extents.
      em = cell * kReferenceSize / std::max(1.0, e.ascent + e.descent);
    }
    em_ = std::max(1.0, em);
    double xSize = em_;
    // A requested width stretches the font sideways, with the advance of "x" as its natural width:
    // at em 16, a natural 8 and a wanted 12 give an xSize of 24. The em height is unchanged.
    if (lf.lfWidth > 0) {
      cairo_scaled_font_t* probe = MakeScaled(face, em_, em_);
      double natural = AdvanceOf(probe, u'x');
      cairo_scaled_font_destroy(probe);
      if (natural > 0) xSize = em_ * (lf.lfWidth * mappingScale) / natural;
    }
    scaled_ = MakeScaled(face, xSize, em_);
    // A face without Japanese glyphs borrows them from the system's
    // Japanese face, as the system links fonts for characters a face lacks.
    if (!japanese_) {
      bool linkedJapanese = false;
      cairo_font_face_t* linked =
          FaceFor(FaceKey{kLinkedFamily, KeyOf(lf).weight, lf.lfItalic != 0}, &linkedJapanese);
      // A face that is already the linked one gains nothing from borrowing from itself. The same
      // sizes are used for both, so that borrowed glyphs match in scale.
      if (linked && linked != face) linked_ = MakeScaled(linked, xSize, em_);
    }
    cairo_font_extents_t e;
    cairo_scaled_font_extents(scaled_, &e);
    // Taking off 0.01 before rounding up keeps noise from adding a pixel row: 14.005 gives 14,
    // while 14.2 still gives 15.
    ascent_ = static_cast<LONG>(std::ceil(e.ascent - 0.01));
    descent_ = static_cast<LONG>(std::ceil(e.descent - 0.01));
    maxAdvance_ = static_cast<LONG>(std::ceil(e.max_x_advance));
  }
  // The scaled fonts belong to this object, the faces to the cache. Copying is deleted because two
  // copies would destroy the same scaled fonts.
  ~TextFont() {
    if (scaled_) cairo_scaled_font_destroy(scaled_);
    if (linked_) cairo_scaled_font_destroy(linked_);
  }
  TextFont(const TextFont&) = delete;
  TextFont& operator=(const TextFont&) = delete;

  bool ok() const { return scaled_ != nullptr; }
  LONG ascent() const { return ascent_; }
  LONG descent() const { return descent_; }
  LONG height() const { return ascent_ + descent_; }
  cairo_scaled_font_t* scaled() const { return scaled_; }

  void Metrics(TEXTMETRICW* tm) const {
    *tm = TEXTMETRICW{};
    tm->tmHeight = height();
    tm->tmAscent = ascent_;
    tm->tmDescent = descent_;
    // The part of the cell beyond the em: a height of 19 with an em of 16 gives 3. A face whose
    // cell is smaller than its em gives 0.
    tm->tmInternalLeading = std::max<LONG>(0, height() - static_cast<LONG>(std::lround(em_)));
    // The width of "x" stands in for the average character width.
    tm->tmAveCharWidth = static_cast<LONG>(std::lround(AdvanceOf(scaled_, u'x')));
    tm->tmMaxCharWidth = maxAdvance_;
    tm->tmWeight = lf_.lfWeight ? lf_.lfWeight : FW_NORMAL;
    tm->tmDigitizedAspectX = 96;
    tm->tmDigitizedAspectY = 96;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFFFC;
    tm->tmDefaultChar = 0x30FB;
    tm->tmBreakChar = 0x20;
    tm->tmItalic = lf_.lfItalic;
    tm->tmUnderlined = lf_.lfUnderline;
    tm->tmStruckOut = lf_.lfStrikeOut;
    tm->tmPitchAndFamily = static_cast<BYTE>(kPitchVariable | kPitchVector | kPitchTrueType |
                                             (lf_.lfPitchAndFamily & 0xF0));
    tm->tmCharSet = japanese_ ? SHIFTJIS_CHARSET : ANSI_CHARSET;
  }

  // Glyphs of text with whole-pixel advances (dx overrides them), and
  // the scaled font of each glyph when fonts is given.
  std::vector<cairo_glyph_t> Layout(std::u16string_view text, const INT* dx,
                                    std::vector<LONG>* advances,
                                    std::vector<cairo_scaled_font_t*>* fonts = nullptr) const {
    // glyphs, advances and fonts run in parallel, one entry for each character that yields a
    // glyph. The vectors passed in must therefore start empty.
    std::vector<cairo_glyph_t> glyphs;
    size_t i = 0;
    while (i < text.size()) {
      // A high surrogate is taken together with the unit after it, so U+20BB7, stored as D842
      // DFB7, is looked up as one character.
      size_t units = (text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size()) ? 2 : 1;
      std::string utf8 = win::WideToUtf8(text.substr(i, units));
      LONG advance = 0;
      cairo_scaled_font_t* font = scaled_;
      std::optional<cairo_glyph_t> glyph = GlyphOf(scaled_, utf8, &advance);
      // Glyph index 0 is the font's missing-character glyph. The linked face is tried then, and if
      // it has none either, the first font's placeholder stays.
      if (glyph && glyph->index == 0 && linked_) {
        LONG linkedAdvance = 0;
        std::optional<cairo_glyph_t> borrowed = GlyphOf(linked_, utf8, &linkedAdvance);
        if (borrowed && borrowed->index != 0) {
          glyph = borrowed;
          advance = linkedAdvance;
          font = linked_;
        }
      }
      if (glyph) {
        glyphs.push_back(*glyph);
        if (fonts) fonts->push_back(font);
      }
      // dx has one entry for each UTF-16 unit, so a surrogate pair takes the sum of its two
      // entries: 8 and 8 give 16.
      if (dx) {
        advance = dx[i];
        if (units == 2) advance += dx[i + 1];
      }
      // True just when this character pushed a glyph, so a character without one adds no advance
      // and the two vectors stay in step.
      if (glyphs.size() > advances->size()) advances->push_back(advance);
      i += units;
    }
    return glyphs;
  }

  // Adds the same rounded advances that ExtTextOutW uses without dx, so a measured width equals
  // the drawn one.
  LONG Width(std::u16string_view text) const {
    std::vector<LONG> advances;
    Layout(text, nullptr, &advances);
    LONG sum = 0;
    for (LONG a : advances) sum += a;
    return sum;
  }

 private:
  // The first glyph of a character in UTF-8 at the origin, with its
  // whole-pixel advance; nothing when the font gives none.
  static std::optional<cairo_glyph_t> GlyphOf(cairo_scaled_font_t* font, const std::string& utf8,
                                              LONG* advance) {
    cairo_glyph_t* g = nullptr;
    int n = 0;
    std::optional<cairo_glyph_t> glyph;
    if (cairo_scaled_font_text_to_glyphs(font, 0, 0, utf8.data(), static_cast<int>(utf8.size()), &g,
                                         &n, nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
        n > 0) {
      cairo_text_extents_t ext;
      cairo_scaled_font_glyph_extents(font, &g[0], 1, &ext);
      *advance = static_cast<LONG>(std::lround(ext.x_advance));
      // Only the index is kept; ExtTextOutW sets the positions once the advances are known.
      glyph = cairo_glyph_t{g[0].index, 0, 0};
    }
    // cairo allocated the array because g was passed as null, so it is freed here on success and
    // failure alike.
    if (g) cairo_glyph_free(g);
    return glyph;
  }

  // The advance is left unrounded, as the constructor divides by it to find the horizontal
  // stretch.
  static double AdvanceOf(cairo_scaled_font_t* font, char16_t c) {
    std::string utf8 = win::WideToUtf8(std::u16string(1, c));
    cairo_text_extents_t ext;
    cairo_scaled_font_text_extents(font, utf8.c_str(), &ext);
    return ext.x_advance;
  }

  LOGFONTW lf_;
  bool japanese_ = false;
  double em_ = 1;
  cairo_scaled_font_t* scaled_ = nullptr;
  // The linked Japanese face at the same size, for a face without Japanese.
  cairo_scaled_font_t* linked_ = nullptr;
  LONG ascent_ = 0;
  LONG descent_ = 0;
  LONG maxAdvance_ = 0;
};

bool IsRotated(const std::shared_ptr<FontObject>& f) { return f && f->font.lfEscapement != 0; }

// Vertical pixels for one logical unit: a viewport height of -600 over a window height of 300
// gives 2. The sign is dropped so that an upward axis does not turn the height's meaning from cell
// to em. MM_TEXT and a zero window extent give 1.
double MappingScaleY(const DcState& s) {
  if (s.mapMode == MM_TEXT || !s.windowExt.cy) return 1.0;
  return std::abs(static_cast<double>(s.viewportExt.cy) / s.windowExt.cy);
}

// Fonts made for a LOGFONTW at a mapping scale, kept for reuse: making a
// scaled font and its metrics costs more than drawing a short text.
std::mutex textFontMutex;
std::map<std::string, std::shared_ptr<TextFont>> textFonts;

// Gets the font for the context's current font and vertical scale, from the cache when possible.
// The shared pointer keeps a font alive for its user even when the cache is emptied meanwhile.
std::shared_ptr<TextFont> FontOf(const DcObject& dc) {
  auto f = FindFont(dc.state.font);
  if (!f) return nullptr;
  double scale = MappingScaleY(dc.state);
  // The key is the raw bytes of the LOGFONTW and the scale. Bytes after the name's terminator
  // count too, so equal fonts may at worst be built twice.
  std::string key(reinterpret_cast<const char*>(&f->font), sizeof f->font);
  key.append(reinterpret_cast<const char*>(&scale), sizeof scale);
  constexpr size_t kCacheLimit = 64;
  std::lock_guard lock(textFontMutex);
  auto it = textFonts.find(key);
  if (it != textFonts.end()) return it->second;
  // The constructor takes faceMutex while textFontMutex is held. Code that needs both must keep
  // that order, or two threads can block each other.
  auto font = std::make_shared<TextFont>(f->font, scale);
  // Failures are not cached, so the next call tries again.
  if (!font->ok()) return nullptr;
  // A full cache is emptied as a whole instead of tracking which entry is oldest.
  if (textFonts.size() >= kCacheLimit) textFonts.clear();
  textFonts[key] = font;
  return font;
}

// Faces go first, then the fonts built from them. In the other order another thread could build a
// font from an old face in between and leave it cached. The inner block releases faceMutex before
// the second lock is taken, since FontOf takes the two locks in the opposite order.
void ForgetFaces() {
  {
    std::lock_guard lock(faceMutex);
    for (auto& [key, face] : faces) retiredFaces.push_back(face.first);
    faces.clear();
  }
  std::lock_guard lock(textFontMutex);
  textFonts.clear();
}

// Takes device coordinates, shifts them by the target's origin into the pixmap and cuts them to
// the clip. The row fill has no bounds check of its own, so the clip is what limits it.
void FillDeviceRect(DrawTarget& target, const RECT& device, uint32_t colour) {
  Region area(device);
  area.Offset(target.origin().x, target.origin().y);
  area.Intersect(target.clip());
  if (target.Mono()) colour = ToMonoPixel(colour);
  for (const RECT& r : area.Rects())
    for (int y = r.top; y < r.bottom; ++y)
      std::fill(target.pixmap().Row(y) + r.left, target.pixmap().Row(y) + r.right, colour);
}

}  // namespace

}  // namespace win::detail

using namespace win::detail;

// Stores a copy of the description; no face is looked up until the font is first measured or drawn
// with, so an unknown face name does not fail here.
HFONT CreateFontIndirectW(const LOGFONTW* font) {
  if (!font) return nullptr;
  auto f = std::make_shared<FontObject>();
  f->font = *font;
  return BwHandleFromValue<HFONT>(HandleTable::Instance().Add(HandleKind::kFont, f));
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCWSTR face) {
  LOGFONTW lf{height,
              width,
              escapement,
              orientation,
              weight,
              static_cast<BYTE>(italic),
              static_cast<BYTE>(underline),
              static_cast<BYTE>(strikeOut),
              static_cast<BYTE>(charSet),
              static_cast<BYTE>(outPrecision),
              static_cast<BYTE>(clipPrecision),
              static_cast<BYTE>(quality),
              static_cast<BYTE>(pitchAndFamily),
              {}};
  // Copies at most LF_FACESIZE - 1 units, so the zeroed last unit remains as terminator. A null
  // face leaves the name empty, and FamilyFor then picks by family bits.
  for (int i = 0; face && face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
  return CreateFontIndirectW(&lf);
}

BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* metrics) {
  auto dc = FindDc(hdc);
  if (!dc || !metrics) return FALSE;
  auto font = FontOf(*dc);
  if (!font) return FALSE;
  font->Metrics(metrics);
  return TRUE;
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE size) {
  auto dc = FindDc(hdc);
  // A null text is accepted together with a count of 0, giving width 0 and the full line height.
  if (!dc || !size || (count > 0 && !text) || count < 0) return FALSE;
  auto font = FontOf(*dc);
  if (!font) return FALSE;
  size->cx = font->Width(std::u16string_view(text ? text : u"", count));
  size->cy = font->height();
  return TRUE;
}

// Answers with the name that was asked for, not the installed family serving it. A null buffer
// gets the size with the terminator; otherwise the result counts the copied units without it: "MS
// Gothic" with a count of 5 copies "MS G" and returns 4.
int GetTextFaceW(HDC hdc, int count, LPWSTR face) {
  auto dc = FindDc(hdc);
  auto f = dc ? FindFont(dc->state.font) : nullptr;
  if (!f) return 0;
  std::u16string name = FaceNameOf(f->font);
  if (!face) return static_cast<int>(name.size()) + 1;
  if (count <= 0) return 0;
  int n = std::min<int>(count - 1, static_cast<int>(name.size()));
  std::copy_n(name.data(), n, face);
  face[n] = 0;
  return n;
}

// Lays the text out, finds its left edge and baseline in device pixels, fills the backgrounds,
// then draws glyphs and lines into a mask through which the text colour is applied. Backgrounds
// must come before the mask, or they would cover the text.
BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const INT* dx) {
  auto dc = FindDc(hdc);
  if (!dc || (count && !text)) return FALSE;
  // A recording context stores the call and paints nothing here.
  if (dc->recorder) {
    dc->recorder->TextOut(x, y, options, rect, std::u16string_view(text ? text : u"", count));
    return TRUE;
  }
  auto font = FontOf(*dc);
  if (!font) return FALSE;
  DcState& s = dc->state;
  std::u16string_view str(text ? text : u"", count);
  std::vector<LONG> advances;
  std::vector<cairo_scaled_font_t*> glyphFonts;
  std::vector<cairo_glyph_t> glyphs = font->Layout(str, dx, &advances, &glyphFonts);
  LONG width = 0;
  for (LONG a : advances) width += a;
  // With TA_UPDATECP the text starts at the context's current position and the x and y passed in
  // are ignored.
  if (s.textAlign & TA_UPDATECP) {
    x = s.position.x;
    y = s.position.y;
  }
  POINT origin = ToDevice(s, POINT{x, y});
  // TA_CENTER contains the bit of TA_RIGHT, so the masked value is compared as a whole. For an
  // origin of 100 and a width of 40, left becomes 80 when centred, 60 when right-aligned and 100
  // otherwise.
  UINT horizontal = s.textAlign & TA_CENTER;
  LONG left = horizontal == TA_CENTER  ? origin.x - width / 2
              : horizontal == TA_RIGHT ? origin.x - width
                                       : origin.x;
  // TA_BASELINE likewise contains TA_BOTTOM. With y 50, ascent 14 and descent 3 the baseline is 50
  // for baseline, 47 for bottom and 64 for top alignment.
  UINT vertical = s.textAlign & TA_BASELINE;
  LONG baseline = vertical == TA_BASELINE ? origin.y
                  : vertical == TA_BOTTOM ? origin.y - font->descent()
                                          : origin.y + font->ascent();
  // The position moves before the target is checked, so that it advances even when nothing can be
  // painted. Right-aligned text moves it left, and centred text leaves it alone.
  if (s.textAlign & TA_UPDATECP) {
    LONG step = horizontal == TA_RIGHT ? -width : horizontal == TA_CENTER ? 0 : width;
    s.position.x += step;
  }
  DrawTarget target(*dc);
  if (!target.Valid()) return TRUE;
  RECT deviceRect{};
  if (rect) deviceRect = ToDeviceRect(s, *rect);
  if (rect && (options & ETO_OPAQUE)) FillDeviceRect(target, deviceRect, ToPixel(s.bkColor));
  // The opaque background mode fills just the text's own cell, and is skipped when ETO_OPAQUE is
  // given. The width test avoids an empty cell.
  if (s.bkMode == OPAQUE && !(options & ETO_OPAQUE) && width > 0) {
    RECT cell{left, baseline - font->ascent(), left + width, baseline + font->descent()};
    if (rect && (options & ETO_CLIPPED)) IntersectRect(&cell, &cell, &deviceRect);
    FillDeviceRect(target, cell, ToPixel(s.bkColor));
  }
  if (glyphs.empty()) return TRUE;
  RECT box = target.clip().Box();
  // The mask covers the text's cell with room for overhangs (and the whole
  // turn for rotated text).
  LONG reach = font->height() + (IsRotated(FindFont(s.font)) ? width : 0);
  // With left 100, width 40 and height 17, upright text spans 83 to 157. Rotated text reaches 57
  // instead of 17, because it may point in any direction from its start.
  RECT around{left - reach, baseline - font->ascent() - reach, left + width + reach,
              baseline + font->descent() + reach};
  OffsetRect(&around, target.origin().x, target.origin().y);
  IntersectRect(&box, &box, &around);
  // ETO_CLIPPED narrows the mask itself, so glyphs and underlines outside the rectangle have no
  // pixels to land on.
  if (rect && (options & ETO_CLIPPED)) {
    RECT limit = deviceRect;
    OffsetRect(&limit, target.origin().x, target.origin().y);
    IntersectRect(&box, &box, &limit);
  }
  Mask mask = Mask::Over(box);
  // Text wholly outside the clip counts as drawn.
  if (mask.Empty()) return TRUE;
  auto f = FindFont(s.font);
  // lfEscapement: tenths of a degree, counterclockwise on screen.
  double escapement = f ? f->font.lfEscapement / 10.0 * M_PI / 180.0 : 0;
  // Advances become pen positions from 0: advances of 8, 8 and 16 put the glyphs at 0, 8 and 16.
  // This relies on Layout returning one advance for each glyph.
  LONG pen = 0;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    glyphs[i].x = pen;
    glyphs[i].y = 0;
    pen += advances[i];
  }
  auto lf = f ? f->font : LOGFONTW{};
  // A sixteenth of the line height, at least one pixel: a height of 17 gives 1 and a height of 32
  // gives 2.
  double lineWidth = std::max(1.0, std::round(font->height() / 16.0));
  RasteriseMask(mask, [&](cairo_t* cr) {
    // The origin is moved to the start of the baseline before turning, so glyphs, underline and
    // strikeout rotate together about that point.
    cairo_translate(cr, left + target.origin().x, baseline + target.origin().y);
    // cairo's positive angles turn clockwise on a downward y axis, hence the minus sign.
    if (escapement != 0) cairo_rotate(cr, -escapement);
    // Runs of glyphs of one font (the face's own, or the linked one).
    for (size_t first = 0; first < glyphs.size();) {
      // One call can show glyphs of a single scaled font, because indices mean nothing in another
      // font. Two Latin letters followed by a borrowed kanji make a run of 2 and a run of 1.
      size_t end = first + 1;
      while (end < glyphs.size() && glyphFonts[end] == glyphFonts[first]) ++end;
      cairo_set_scaled_font(cr, glyphFonts[first]);
      cairo_show_glyphs(cr, glyphs.data() + first, static_cast<int>(end - first));
      first = end;
    }
    if (lf.lfUnderline) {
      cairo_rectangle(cr, 0, std::max<LONG>(1, font->descent() / 2), width, lineWidth);
      cairo_fill(cr);
    }
    if (lf.lfStrikeOut) {
      // A negative y lies above the baseline, here by about a third of the ascent.
      cairo_rectangle(cr, 0, -std::round(font->ascent() / 3.0), width, lineWidth);
      cairo_fill(cr);
    }
  });
  uint32_t colour = ToPixel(s.textColor);
  if (target.Mono()) colour = ToMonoPixel(colour);
  ApplyMask(target, mask, R2_COPYPEN,
            [colour](int, int) { return std::optional<uint32_t>(colour); });
  return TRUE;
}

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count) {
  // Refused before the cast, which would turn -1 into a huge count.
  if (count < 0) return FALSE;
  return ExtTextOutW(hdc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

namespace {

// Removes mnemonic marks: "&x" draws "x", "&&" draws "&".
// `mnemonic` gets the place in the result of the first character marked by
// a single "&" (npos when there is none).
std::u16string StripPrefix(std::u16string_view s, size_t* mnemonic) {
  // For example "R&&D &x" gives "R&D x" with the mnemonic at 4, its place in the result and not in
  // the source. A single "&" at the very end is dropped.
  std::u16string out;
  *mnemonic = std::u16string::npos;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == u'&' && i + 1 < s.size()) {
      ++i;
      // The first marked character is kept; later marks are still removed but not remembered.
      if (s[i] != u'&' && *mnemonic == std::u16string::npos) *mnemonic = out.size();
    } else if (s[i] == u'&') {
      continue;
    }
    out.push_back(s[i]);
  }
  return out;
}

// Builds lines one unit at a time, measuring the current line with the next unit added. The result
// has at least one line, an empty one for empty text, so callers can count on a height.
std::vector<std::u16string> BreakLines(std::u16string_view text, UINT format, LONG width,
                                       const std::function<LONG(std::u16string_view)>& measure) {
  std::vector<std::u16string> lines;
  std::u16string current;
  auto flush = [&] {
    lines.push_back(current);
    current.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (!(format & DT_SINGLELINE) && (c == u'\n' || c == u'\r')) {
      // A carriage return followed by a line feed makes one break, not two.
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      flush();
      continue;
    }
    // The test for an empty line guarantees progress: a character wider than the whole width still
    // gets a line of its own. A space may hang over the edge, so that it does not start the next
    // line.
    if ((format & DT_WORDBREAK) && !current.empty() && measure(current + c) > width && c != u' ') {
      size_t space = current.rfind(u' ');
      // Below U+3000 the line breaks at its last space: with room for 8 equal letters, "hello
      // world" overflows at "r", "hello" is flushed and "wo" starts the next line, the space being
      // lost. From U+3000 on, as for Japanese text, and in a line without spaces, the break comes
      // right before the character.
      if (space != std::u16string::npos && c < 0x3000) {
        std::u16string rest = current.substr(space + 1);
        current.resize(space);
        flush();
        current = rest;
      } else {
        flush();
      }
    }
    current.push_back(c);
  }
  lines.push_back(current);
  return lines;
}

}  // namespace

// Strips mnemonic marks, breaks the text into lines, and either reports the needed rectangle or
// draws line by line through ExtTextOutW. The result is the height of the lines together, and 0 on
// failure.
int DrawTextW(HDC hdc, LPCWSTR text, int count, LPRECT rect, UINT format) {
  auto dc = FindDc(hdc);
  if (!dc || !text || !rect) return 0;
  auto font = FontOf(*dc);
  if (!font) return 0;
  // A negative count means the text ends at its terminator.
  std::u16string_view raw =
      count < 0 ? std::u16string_view(text) : std::u16string_view(text, count);
  size_t mnemonic = std::u16string::npos;
  // Marks are removed before breaking and measuring, because they take up no width on screen.
  std::u16string shown = (format & DT_NOPREFIX) ? std::u16string(raw) : StripPrefix(raw, &mnemonic);
  LONG width = rect->right - rect->left;
  auto measure = [&](std::u16string_view s) { return font->Width(s); };
  std::vector<std::u16string> lines = BreakLines(shown, format, width, measure);
  LONG lineHeight = font->height();
  LONG total = lineHeight * static_cast<LONG>(lines.size());
  // Only the right and bottom edges change and nothing is drawn. Two lines of 17 pixels whose
  // widest is 40 set right to left + 40 and bottom to top + 34.
  if (format & DT_CALCRECT) {
    LONG widest = 0;
    for (const auto& l : lines) widest = std::max(widest, measure(l));
    rect->right = rect->left + widest;
    rect->bottom = rect->top + total;
    return total;
  }
  LONG top = rect->top;
  // Vertical placement applies to single-line text alone; other text starts at the top of the
  // rectangle.
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    else if (format & DT_BOTTOM)
      top = rect->bottom - lineHeight;
  }
  // ExtTextOutW reads the alignment from the context. It is set to top left for the loop so that x
  // and top mean the line's corner and the current position is neither used nor moved, then it is
  // put back.
  UINT savedAlign = dc->state.textAlign;
  dc->state.textAlign = TA_LEFT | TA_TOP;
  size_t lineStart = 0;
  for (const auto& line : lines) {
    LONG w = measure(line);
    LONG x = rect->left;
    if (format & DT_CENTER)
      x = rect->left + (width - w) / 2;
    else if (format & DT_RIGHT)
      x = rect->right - w;
    ExtTextOutW(hdc, x, top, (format & DT_NOCLIP) ? 0 : ETO_CLIPPED, rect, line.data(),
                static_cast<UINT>(line.size()), nullptr);
    if (mnemonic != std::u16string::npos && mnemonic >= lineStart &&
        mnemonic < lineStart + line.size()) {
      // The mnemonic character is underlined in the text colour.
      const size_t at = mnemonic - lineStart;
      // The mark starts after the width of the characters before it and is as wide as the marked
      // character.
      const LONG left = x + measure(std::u16string_view(line).substr(0, at));
      const LONG right = left + measure(std::u16string_view(line).substr(at, 1));
      const LONG y = top + font->ascent() + std::max<LONG>(1, font->descent() / 2);
      const LONG thickness = std::max<LONG>(1, std::lround(font->height() / 16.0));
      RECT underline{left, y, right, y + thickness};
      if (!(format & DT_NOCLIP)) IntersectRect(&underline, &underline, rect);
      // The brush is made for this one mark and deleted right after, so repeated drawing does not
      // pile up handles.
      HBRUSH brush = CreateSolidBrush(dc->state.textColor);
      FillRect(hdc, &underline, brush);
      DeleteObject(brush);
    }
    lineStart += line.size();
    top += lineHeight;
  }
  dc->state.textAlign = savedAlign;
  return total;
}

namespace {

// The language flags are joined over the styles of a family: one style with Japanese is enough to
// mark it.
struct FamilyInfo {
  std::string family;
  bool japanese = false;
  bool english = false;
};

// Collects the installed fonts by family name, so that regular, bold and other styles end up in
// one entry. The map also puts the families in byte order of their names.
std::vector<FamilyInfo> InstalledFamilies() {
  std::vector<FamilyInfo> families;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_LANG, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, objects);
  std::map<std::string, FamilyInfo> byName;
  for (int i = 0; set && i < set->nfont; ++i) {
    FcChar8* family = nullptr;
    // A font may carry its family name in several languages; the first one is taken.
    if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch) continue;
    FamilyInfo& info = byName[reinterpret_cast<const char*>(family)];
    info.family = reinterpret_cast<const char*>(family);
    FcLangSet* langs = nullptr;
    if (FcPatternGetLangSet(set->fonts[i], FC_LANG, 0, &langs) == FcResultMatch) {
      info.japanese |=
          FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
      info.english |=
          FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("en")) == FcLangEqual;
    }
  }
  // The family strings belong to the set and were copied above, so it can be released now.
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  for (auto& [name, info] : byName) families.push_back(info);
  return families;
}

}  // namespace

// Lists installed families and their aliases by character set, filters them, and calls proc with a
// description and metrics for what remains. A family that covers both English and Japanese is
// offered twice, once for each character set.
int EnumFontFamiliesExW(HDC hdc, const LOGFONTW* filter, FONTENUMPROCW proc, LPARAM param, DWORD) {
  if (!FindDc(hdc) || !filter || !proc) return 0;
  std::vector<FamilyInfo> installed = InstalledFamilies();
  struct Entry {
    std::u16string face;
    BYTE charSet;
  };
  std::vector<Entry> entries;
  for (const FamilyInfo& f : installed) {
    std::u16string face = win::Utf8ToWide(f.family);
    if (f.english) entries.push_back({face, ANSI_CHARSET});
    if (f.japanese) entries.push_back({face, SHIFTJIS_CHARSET});
  }
  // An alias is offered when the family serving it is installed and covers Japanese, so a caller
  // does not see a name that fontconfig would have to replace.
  for (const FaceAlias& a : kAliases) {
    for (const FamilyInfo& f : installed) {
      if (f.family == a.family && f.japanese)
        entries.push_back({std::u16string(a.name), SHIFTJIS_CHARSET});
    }
  }
  std::u16string wanted = FaceNameOf(*filter);
  // Returned when no entry passes the filter; otherwise the result is the last answer of proc.
  int last = 1;
  for (const Entry& e : entries) {
    if (filter->lfCharSet != DEFAULT_CHARSET && e.charSet != filter->lfCharSet) continue;
    if (!wanted.empty() && e.face != wanted) continue;
    // Longer names would overrun lfFaceName or leave no room for the terminator, so they are left
    // out.
    if (e.face.size() >= LF_FACESIZE) continue;
    // Zeroing the structure supplies the terminators for the strings copied into it.
    ENUMLOGFONTEXW elf{};
    elf.elfLogFont.lfHeight = -16;
    elf.elfLogFont.lfWeight = FW_NORMAL;
    elf.elfLogFont.lfCharSet = e.charSet;
    elf.elfLogFont.lfPitchAndFamily = VARIABLE_PITCH;
    std::copy(e.face.begin(), e.face.end(), elf.elfLogFont.lfFaceName);
    std::copy(e.face.begin(), e.face.end(), elf.elfFullName);
    const std::u16string_view style = u"Regular";
    std::copy(style.begin(), style.end(), elf.elfStyle);
    const std::u16string_view script = e.charSet == SHIFTJIS_CHARSET ? u"日本語" : u"欧文";
    std::copy(script.begin(), script.end(), elf.elfScript);
    NEWTEXTMETRICEXW ntm{};
    // Built directly rather than through FontOf, so a long enumeration does not push fonts in use
    // out of the cache.
    TextFont font(elf.elfLogFont, 1.0);
    if (font.ok()) font.Metrics(&ntm.ntmTm);
    // Metrics derives the character set from the face, which would be wrong for the ANSI entry of
    // a Japanese family.
    ntm.ntmTm.tmCharSet = e.charSet;
    last = proc(&elf.elfLogFont, &ntm.ntmTm, TRUETYPE_FONTTYPE, param);
    // A zero from proc ends the enumeration and becomes the result.
    if (!last) break;
  }
  return last;
}

// The face is borrowed from the cache and must not be destroyed. Just the face itself is given,
// without the linked Japanese one that TextFont adds.
cairo_font_face_t* BwFontFaceOf(const LOGFONTW* font) {
  if (!font) return nullptr;
  bool japanese = false;
  return FaceFor(KeyOf(*font), &japanese);
}

const cairo_font_options_t* BwTextFontOptions() { return TextOptions(); }

namespace {

// The fonts added from memory: each file's bytes in an anonymous file of
// the process, which fontconfig reads by its path under /proc.
struct MemoryFonts {
  MemoryFonts() = default;
  MemoryFonts(const MemoryFonts&) = delete;
  MemoryFonts& operator=(const MemoryFonts&) = delete;
  // Closing the descriptor makes the path invalid, so the object has to live as long as fontconfig
  // may read the font.
  ~MemoryFonts() {
    if (fd >= 0) close(fd);
  }
  int fd = -1;
  std::string path;
};
std::mutex memoryFontMutex;
// The address of each entry is the handle given to callers. Holding pointers keeps those addresses
// fixed while the vector grows or shrinks.
std::vector<std::unique_ptr<MemoryFonts>> memoryFonts;

int ApplicationFontCount() {
  FcFontSet* set = FcConfigGetFonts(FcConfigGetCurrent(), FcSetApplication);
  return set ? set->nfont : 0;
}

}  // namespace

// Copies the bytes into an anonymous file and adds its /proc path to fontconfig, so the caller may
// free its data afterwards. Early failures close the file through the unique pointer and leave
// *count at 0.
HANDLE AddFontMemResourceEx(LPVOID data, DWORD size, LPVOID, DWORD* count) {
  if (count) *count = 0;
  if (!data || size == 0 || !count) return nullptr;
  auto fonts = std::make_unique<MemoryFonts>();
  fonts->fd = memfd_create("bw-memory-font", MFD_CLOEXEC);
  if (fonts->fd < 0) return nullptr;
  const auto* bytes = static_cast<const unsigned char*>(data);
  // write may take fewer bytes than offered, so the loop goes on from where it stopped.
  for (DWORD written = 0; written < size;) {
    const ssize_t n = write(fonts->fd, bytes + written, size - written);
    if (n <= 0) return nullptr;
    written += static_cast<DWORD>(n);
  }
  fonts->path = "/proc/self/fd/" + std::to_string(fonts->fd);
  std::lock_guard lock(memoryFontMutex);
  // The counts before and after are taken under the lock, so that the difference belongs to this
  // file and not to one added by another thread through this function.
  const int before = ApplicationFontCount();
  const auto* path = reinterpret_cast<const FcChar8*>(fonts->path.c_str());
  // A file that fontconfig accepts but finds no font in is treated as a failure too.
  if (!FcConfigAppFontAddFile(FcConfigGetCurrent(), path) || ApplicationFontCount() <= before) {
    return nullptr;
  }
  *count = static_cast<DWORD>(ApplicationFontCount() - before);
  // Faces matched earlier may have been substitutes for a family that has just arrived, so they
  // are looked up again.
  win::detail::ForgetFaces();
  memoryFonts.push_back(std::move(fonts));
  return memoryFonts.back().get();
}

BOOL RemoveFontMemResourceEx(HANDLE handle) {
  std::lock_guard lock(memoryFontMutex);
  // The handle is compared as an address and not followed, so an unknown or already removed one
  // simply gives FALSE.
  auto it = std::find_if(memoryFonts.begin(), memoryFonts.end(),
                         [&](const auto& f) { return f.get() == handle; });
  if (it == memoryFonts.end()) return FALSE;
  // fontconfig takes back all fonts of the process at once: the others are
  // added again.
  FcConfigAppFontClear(FcConfigGetCurrent());
  // The entry goes after fontconfig has dropped its fonts, as erasing it closes the file behind
  // the path. The remaining files are still open and can be read again.
  memoryFonts.erase(it);
  for (const auto& f : memoryFonts) {
    FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(f->path.c_str()));
  }
  win::detail::ForgetFaces();
  return TRUE;
}
