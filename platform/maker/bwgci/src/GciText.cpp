#include "bwgci/GciText.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "GciState.h"
#include "win/CairoDraw.h"
#include "win/Gdi.h"
#include "win/Text.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTenthsPerRadian = 1800 / kPi;
constexpr double kWidthUnits = 1000;  // widths are thousandths of the size
constexpr WCHAR kFirstDrawnCode = 32;
constexpr double kFlatTolerance = 0.1;
// Characters whose point lies farther out are not drawn (cairo's fixed
// point takes coordinates this far).
constexpr double kFarthestPoint = 1 << 22;
// Characters larger than this are filled as outlines rather than through
// cairo's glyph images, which would be as large.
constexpr double kLargestGlyphImage = 1024;

bool IsSurrogate(WCHAR c) { return c >= 0xD800 && c <= 0xDFFF; }

bool WithinReach(const GciGlyph& g) {
  return std::abs(g.x) < kFarthestPoint && std::abs(g.y) < kFarthestPoint;
}

// Everything one output needs about its font: the face, the em square and
// where the baseline lies in it.
struct TextSetup {
  cairo_font_face_t* face = nullptr;
  double sizeX = 0;
  double sizeY = 0;
  double baseline = 0;  // below the square's centre
  double strokeWidth = 0;
  bool fill = true;
  double rotation = 0;   // radians, clockwise
  double shear = 0;      // x moves by -shear * y
  bool outline = false;  // filled as an outline path
};

TextSetup Setup(const GciTextOutput& out) {
  TextSetup s;
  s.face = BwFontFaceOf(&out.font);
  s.sizeX = out.size * out.scaleX / GCI_TEXT_SCALE_ONE;
  s.sizeY = out.size * out.scaleY / GCI_TEXT_SCALE_ONE;
  s.fill = out.kind != GCI_TEXT_OUTLINED;
  double width = (s.fill ? 0 : out.outlineWidth) + out.emboldenWidth;
  s.strokeWidth = width > 0 ? std::max(1.0, width * out.size / kWidthUnits) : 0;
  s.rotation = out.rotation / kTenthsPerRadian;
  s.shear = std::tan(out.slant / kTenthsPerRadian);
  s.outline = std::max(s.sizeX, s.sizeY) > kLargestGlyphImage;
  return s;
}

void SelectFont(cairo_t* cr, const TextSetup& s) {
  cairo_set_font_face(cr, s.face);
  cairo_matrix_t m;
  cairo_matrix_init_scale(&m, s.sizeX, s.sizeY);
  cairo_set_font_matrix(cr, &m);
  cairo_set_font_options(cr, BwTextFontOptions());
}

// The baseline's distance below the square's centre: the face's ascent and
// descent together take the square's height.
double BaselineBelowCentre(cairo_t* cr, const TextSetup& s) {
  cairo_font_extents_t e;
  cairo_font_extents(cr, &e);
  double total = e.ascent + e.descent;
  if (total <= 0) return s.sizeY / 2;
  return s.sizeY / 2 - s.sizeY * e.descent / total;
}

// The glyph of a code in the current font, with its advance; false when
// the face has none for it (or it draws nothing).
bool LookUpGlyph(cairo_t* cr, WCHAR code, cairo_glyph_t* glyph, double* advance) {
  if (code < kFirstDrawnCode || IsSurrogate(code)) return false;
  std::string utf8 = win::WideToUtf8(std::u16string(1, code));
  cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  if (cairo_scaled_font_text_to_glyphs(font, 0, 0, utf8.data(), static_cast<int>(utf8.size()),
                                       &glyphs, &count, nullptr, nullptr,
                                       nullptr) != CAIRO_STATUS_SUCCESS ||
      count < 1) {
    if (glyphs) cairo_glyph_free(glyphs);
    return false;
  }
  *glyph = glyphs[0];
  cairo_glyph_free(glyphs);
  cairo_text_extents_t ext;
  cairo_scaled_font_glyph_extents(font, glyph, 1, &ext);
  *advance = ext.x_advance;
  return true;
}

// Moves the user space to the glyph's origin: centred across the square by
// its advance, on the baseline, slanted and turned about the cell centre.
// Answers the glyph, or false when the face has none for the code.
bool PlaceGlyph(cairo_t* cr, const TextSetup& s, const GciGlyph& g, cairo_glyph_t* glyph) {
  double advance = 0;
  if (!WithinReach(g) || !LookUpGlyph(cr, g.code, glyph, &advance)) return false;
  cairo_translate(cr, g.x, g.y);
  cairo_rotate(cr, s.rotation);
  cairo_matrix_t slant;
  cairo_matrix_init(&slant, 1, 0, -s.shear, 1, 0, 0);
  cairo_transform(cr, &slant);
  glyph->x = -advance / 2;
  glyph->y = s.baseline;
  return true;
}

// Draws the placed glyph: painted or stroked as the setup says.
void PaintGlyph(cairo_t* cr, const TextSetup& s, const cairo_glyph_t& glyph) {
  if (s.fill && s.strokeWidth == 0 && !s.outline) {
    cairo_show_glyphs(cr, &glyph, 1);
    return;
  }
  cairo_new_path(cr);
  cairo_glyph_path(cr, &glyph, 1);
  if (s.fill) cairo_fill_preserve(cr);
  cairo_set_line_width(cr, s.strokeWidth);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// The box (logical coordinates) the drawn glyphs of the output may touch;
// none when every glyph lies out of reach.
struct Reach {
  double left, top, right, bottom;
};
std::optional<Reach> ReachOf(const TextSetup& s, const GciGlyph* glyphs, int count) {
  std::optional<Reach> reach;
  for (int i = 0; i < count; ++i) {
    const GciGlyph& g = glyphs[i];
    if (!WithinReach(g)) continue;
    if (!reach) reach = Reach{g.x, g.y, g.x, g.y};
    reach->left = std::min(reach->left, g.x);
    reach->top = std::min(reach->top, g.y);
    reach->right = std::max(reach->right, g.x);
    reach->bottom = std::max(reach->bottom, g.y);
  }
  if (!reach) return std::nullopt;
  double r = (std::max(s.sizeX, s.sizeY) * (1 + std::abs(s.shear))) + s.strokeWidth + 2;
  return Reach{reach->left - r, reach->top - r, reach->right + r, reach->bottom + r};
}

void SetColour(cairo_t* cr, COLORREF c) {
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

// Straight on the device context's pixels, by copy.
void DrawDirect(cairo_t* cr, const TextSetup& s, const GciTextOutput& out, const GciGlyph* glyphs,
                int count) {
  cairo_save(cr);
  SelectFont(cr, s);
  SetColour(cr, out.colour);
  TextSetup placed = s;
  placed.baseline = BaselineBelowCentre(cr, s);
  if (s.rotation == 0 && s.shear == 0 && s.fill && s.strokeWidth == 0 && !s.outline) {
    // Upright painted characters go to cairo together.
    std::vector<cairo_glyph_t> upright;
    for (int i = 0; i < count; ++i) {
      cairo_glyph_t glyph;
      double advance = 0;
      if (!WithinReach(glyphs[i]) || !LookUpGlyph(cr, glyphs[i].code, &glyph, &advance)) continue;
      glyph.x = glyphs[i].x - advance / 2;
      glyph.y = glyphs[i].y + placed.baseline;
      upright.push_back(glyph);
    }
    cairo_show_glyphs(cr, upright.data(), static_cast<int>(upright.size()));
  } else {
    for (int i = 0; i < count; ++i) {
      cairo_save(cr);
      cairo_glyph_t glyph;
      if (PlaceGlyph(cr, placed, glyphs[i], &glyph)) PaintGlyph(cr, placed, glyph);
      cairo_restore(cr);
    }
  }
  cairo_restore(cr);
  // Ending gives back only what the glyphs may have touched.
  cairo_new_path(cr);
  if (std::optional<Reach> reach = ReachOf(s, glyphs, count)) {
    cairo_rectangle(cr, reach->left, reach->top, reach->right - reach->left,
                    reach->bottom - reach->top);
  }
  cairo_clip(cr);
}

// Through GDI with the raster operation: the glyphs' outlines, flattened,
// filled by winding (and stroked with a geometric pen when they have a
// stroke).
void DrawThroughGdi(HDC dc, int rop, const TextSetup& s, const GciTextOutput& out,
                    const GciGlyph* glyphs, int count) {
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(scratch);
  cairo_set_tolerance(cr, kFlatTolerance);
  SelectFont(cr, s);
  TextSetup placed = s;
  placed.baseline = BaselineBelowCentre(cr, s);
  for (int i = 0; i < count; ++i) {
    cairo_save(cr);
    cairo_glyph_t glyph;
    if (PlaceGlyph(cr, placed, glyphs[i], &glyph)) cairo_glyph_path(cr, &glyph, 1);
    cairo_restore(cr);
  }
  std::vector<POINT> points;
  std::vector<INT> counts;
  cairo_path_t* path = cairo_copy_path_flat(cr);
  for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
    const cairo_path_data_t* d = &path->data[i];
    if (d->header.type == CAIRO_PATH_MOVE_TO) counts.push_back(0);
    if (d->header.type != CAIRO_PATH_MOVE_TO && d->header.type != CAIRO_PATH_LINE_TO) continue;
    if (counts.empty()) counts.push_back(0);
    points.push_back(POINT{static_cast<LONG>(std::lround(d[1].point.x)),
                           static_cast<LONG>(std::lround(d[1].point.y))});
    ++counts.back();
  }
  cairo_path_destroy(path);
  cairo_destroy(cr);
  cairo_surface_destroy(scratch);
  // Polygons of fewer than two points draw nothing.
  std::vector<POINT> kept;
  std::vector<INT> keptCounts;
  size_t at = 0;
  for (INT n : counts) {
    if (n >= 2) {
      kept.insert(kept.end(), points.begin() + at, points.begin() + at + n);
      keptCounts.push_back(n);
    }
    at += n;
  }
  if (keptCounts.empty()) return;
  int saved = SaveDC(dc);
  SetROP2(dc, rop == GCI_ROP_XOR ? R2_XORPEN : R2_COPYPEN);
  SetPolyFillMode(dc, WINDING);
  HBRUSH brush = s.fill ? CreateSolidBrush(out.colour) : nullptr;
  HPEN pen = nullptr;
  if (s.strokeWidth > 0) {
    LOGBRUSH solid{BS_SOLID, out.colour, 0};
    pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_JOIN_ROUND,
                       static_cast<DWORD>(std::lround(s.strokeWidth)), &solid, 0, nullptr);
  }
  SelectObject(dc, brush ? static_cast<HGDIOBJ>(brush) : GetStockObject(NULL_BRUSH));
  SelectObject(dc, pen ? static_cast<HGDIOBJ>(pen) : GetStockObject(NULL_PEN));
  PolyPolygon(dc, kept.data(), keptCounts.data(), static_cast<int>(keptCounts.size()));
  RestoreDC(dc, saved);
  if (brush) DeleteObject(brush);
  if (pen) DeleteObject(pen);
}

}  // namespace

namespace {
bool recordingTextCalls = false;
std::vector<BwGciTextCall> textCalls;
}  // namespace

void BwGciRecordTextCalls(bool on) {
  recordingTextCalls = on;
  textCalls.clear();
}

const std::vector<BwGciTextCall>& BwGciTextCalls() { return textCalls; }

namespace {

// Whether an output's arguments are sound and the context can draw them;
// the context's last error says why not.
bool CanOutput(HGCI context, const GciTextOutput* output, bool haveItems, int count) {
  if (!gci::IsLive(context)) return false;
  if (!output || count < 0 || (count > 0 && !haveItems) || output->size < 0 ||
      output->scaleX <= 0 || output->scaleY <= 0 ||
      (output->kind != GCI_TEXT_FILLED && output->kind != GCI_TEXT_OUTLINED)) {
    context->lastError = GCI_ERROR_BAD_ARGUMENT;
    return false;
  }
  if (!context->dc) {
    context->lastError = GCI_ERROR_NO_TARGET;
    return false;
  }
  return true;
}

}  // namespace

BOOL GciGetGlyphAdvances(HGCI context, const GciTextOutput* output, const WCHAR* codes, int count,
                         double* advances) {
  if (!CanOutput(context, output, codes && advances, count)) return FALSE;
  TextSetup setup = Setup(*output);
  if (!setup.face) {
    context->lastError = GCI_ERROR_BAD_ARGUMENT;
    return FALSE;
  }
  std::fill_n(advances, count, 0.0);
  if (count == 0 || setup.sizeX <= 0 || setup.sizeY <= 0 ||
      std::max(setup.sizeX, setup.sizeY) > kFarthestPoint) {
    return TRUE;
  }
  // Measured on the context the characters would be drawn on, whose device
  // the metrics are hinted to; a DC drawn through GDI measures as the
  // characters' outlines are made, on a scratch surface.
  cairo_t* cr = context->rop == GCI_ROP_COPY ? BwBeginCairoDraw(context->dc) : nullptr;
  cairo_surface_t* scratch = nullptr;
  if (!cr) {
    scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cr = cairo_create(scratch);
  }
  cairo_save(cr);
  SelectFont(cr, setup);
  for (int i = 0; i < count; ++i) {
    cairo_glyph_t glyph;
    if (!LookUpGlyph(cr, codes[i], &glyph, &advances[i])) advances[i] = 0;
  }
  cairo_restore(cr);
  if (scratch) {
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
  } else {
    // Nothing was drawn: no pixels go back.
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, 0, 0);
    cairo_clip(cr);
    BwEndCairoDraw(cr);
  }
  return TRUE;
}

namespace {

// The glyphs moved as the context's text options place them: a run
// centred across its first point, points on the baseline made cell
// centres. Measured on the cairo context the glyphs are drawn with (a
// scratch one for drawing through GDI), whose metrics place them.
std::vector<GciGlyph> ArrangeRun(cairo_t* target, int32_t option, const TextSetup& s,
                                 const GciGlyph* glyphs, int count) {
  std::vector<GciGlyph> placed(glyphs, glyphs + count);
  if (count == 0 || !(option & (GCI_TEXT_CENTRE_RUN | GCI_TEXT_ON_BASELINE))) return placed;
  cairo_surface_t* scratch = target ? nullptr : cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = target ? target : cairo_create(scratch);
  cairo_save(cr);
  SelectFont(cr, s);
  if (option & GCI_TEXT_ON_BASELINE) {
    const double baseline = BaselineBelowCentre(cr, s);
    for (GciGlyph& g : placed) g.y -= baseline;
  }
  if (option & GCI_TEXT_CENTRE_RUN) {
    cairo_glyph_t glyph;
    double first = 0;
    double last = 0;
    if (!LookUpGlyph(cr, placed.front().code, &glyph, &first)) first = 0;
    if (!LookUpGlyph(cr, placed.back().code, &glyph, &last)) last = 0;
    const double left = placed.front().x - first / 2;
    const double right = placed.back().x + last / 2;
    const double shift = placed.front().x - (left + right) / 2;
    for (GciGlyph& g : placed) g.x += shift;
  }
  cairo_restore(cr);
  if (scratch) {
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
  }
  return placed;
}

// Fills each character's cell, its em square turned and slanted as the
// character is, in the colour with the raster operation.
void FillCells(HDC dc, int rop, const TextSetup& s, COLORREF colour, const GciGlyph* glyphs,
               int count) {
  const double c = std::cos(s.rotation);
  const double n = std::sin(s.rotation);
  int saved = SaveDC(dc);
  SetROP2(dc, rop == GCI_ROP_XOR ? R2_XORPEN : R2_COPYPEN);
  HBRUSH brush = CreateSolidBrush(colour);
  SelectObject(dc, brush);
  SelectObject(dc, GetStockObject(NULL_PEN));
  for (int i = 0; i < count; ++i) {
    const GciGlyph& g = glyphs[i];
    if (g.code < kFirstDrawnCode || IsSurrogate(g.code) || !WithinReach(g)) continue;
    const double half[4][2] = {{-s.sizeX / 2, -s.sizeY / 2},
                               {s.sizeX / 2, -s.sizeY / 2},
                               {s.sizeX / 2, s.sizeY / 2},
                               {-s.sizeX / 2, s.sizeY / 2}};
    POINT corners[4];
    for (int k = 0; k < 4; ++k) {
      const double x = half[k][0] - s.shear * half[k][1];
      const double y = half[k][1];
      corners[k] = POINT{static_cast<LONG>(std::lround(g.x + x * c - y * n)),
                         static_cast<LONG>(std::lround(g.y + x * n + y * c))};
    }
    Polygon(dc, corners, 4);
  }
  RestoreDC(dc, saved);
  DeleteObject(brush);
}

}  // namespace

BOOL GciDrawTextEx(HGCI context, const GciTextOutput* output, const GciGlyph* glyphs, int count) {
  if (!CanOutput(context, output, glyphs != nullptr, count)) return FALSE;
  if (recordingTextCalls) {
    textCalls.push_back({*output, std::vector<GciGlyph>(glyphs, glyphs + count)});
  }
  TextSetup setup = Setup(*output);
  if (!setup.face) {
    context->lastError = GCI_ERROR_BAD_ARGUMENT;
    return FALSE;
  }
  // Characters of no size, or too large to take any place, draw nothing.
  if (count == 0 || setup.sizeX <= 0 || setup.sizeY <= 0 ||
      std::max(setup.sizeX, setup.sizeY) > kFarthestPoint) {
    return TRUE;
  }
  const GciTextRecord& text = context->text;
  GciTextOutput drawn = *output;
  if (text.option & GCI_TEXT_RECORD_COLOUR) drawn.colour = text.colour;
  HDC dc = context->dc;
  // Text keeps inside the clip box only where the clip settings say so.
  const int saved = context->clipped && context->clipsText ? SaveDC(dc) : 0;
  if (saved) {
    const RECT& r = context->clip;
    IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
  }
  // Opaque cells go under the characters through GDI, before cairo draws.
  if (!text.transparent) {
    cairo_t* measure = context->rop == GCI_ROP_COPY ? BwBeginCairoDraw(dc) : nullptr;
    const std::vector<GciGlyph> cells = ArrangeRun(measure, text.option, setup, glyphs, count);
    if (measure) {
      cairo_new_path(measure);
      cairo_rectangle(measure, 0, 0, 0, 0);
      cairo_clip(measure);
      BwEndCairoDraw(measure);
    }
    FillCells(dc, context->rop, setup, text.background, cells.data(), count);
  }
  cairo_t* cr = context->rop == GCI_ROP_COPY ? BwBeginCairoDraw(dc) : nullptr;
  const std::vector<GciGlyph> placed = ArrangeRun(cr, text.option, setup, glyphs, count);
  if (cr) {
    DrawDirect(cr, setup, drawn, placed.data(), count);
    BwEndCairoDraw(cr);
  } else {
    DrawThroughGdi(dc, context->rop, setup, drawn, placed.data(), count);
  }
  if (saved) RestoreDC(dc, saved);
  return TRUE;
}
