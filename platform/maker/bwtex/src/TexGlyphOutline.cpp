#include "bwtex/TexGlyphOutline.h"

#include "TexHarfBuzzFont.h"

namespace {

// Collects HarfBuzz's drawing into closed cubic contours. The font's scale
// is in 26.6 units (64 to an em unit), divided out here.
struct OutlineSink {
  std::vector<TexContour>* contours;
  TexContour current;
  size_t points = 0;
  bool overflow = false;

  static TexOutlinePoint At(float x, float y) { return {x / 64.0, y / 64.0}; }

  void Move(TexOutlinePoint to) {
    Close();
    current.push_back(to);
  }
  void Cubic(TexOutlinePoint c1, TexOutlinePoint c2, TexOutlinePoint to) {
    if (current.empty()) current.push_back(c1);
    current.push_back(c1);
    current.push_back(c2);
    current.push_back(to);
  }
  void Line(TexOutlinePoint to) {
    if (current.empty()) {
      current.push_back(to);
      return;
    }
    const TexOutlinePoint from = current.back();
    Cubic({from.x + (to.x - from.x) / 3, from.y + (to.y - from.y) / 3},
          {from.x + 2 * (to.x - from.x) / 3, from.y + 2 * (to.y - from.y) / 3}, to);
  }
  // A quadratic curve with control point q raised to the cubic that draws
  // the same curve: its control points two thirds of the way from each end
  // towards q.
  void Quadratic(TexOutlinePoint q, TexOutlinePoint to) {
    const TexOutlinePoint from = current.empty() ? q : current.back();
    Cubic({from.x + 2 * (q.x - from.x) / 3, from.y + 2 * (q.y - from.y) / 3},
          {to.x + 2 * (q.x - to.x) / 3, to.y + 2 * (q.y - to.y) / 3}, to);
  }
  // Ends the contour: a contour that does not come back to its start is
  // closed by a straight segment; a lone point makes no contour.
  void Close() {
    if (current.size() > 1) {
      const TexOutlinePoint first = current.front();
      const TexOutlinePoint last = current.back();
      if (first.x != last.x || first.y != last.y) Line(first);
      points += current.size();
      if (points > static_cast<size_t>(kTexMaxOutlinePoints)) overflow = true;
      contours->push_back(std::move(current));
    }
    current.clear();
  }
};

OutlineSink* SinkOf(void* data) { return static_cast<OutlineSink*>(data); }

void MoveTo(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*) {
  SinkOf(data)->Move(OutlineSink::At(x, y));
}
void LineTo(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*) {
  SinkOf(data)->Line(OutlineSink::At(x, y));
}
void QuadraticTo(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float cx, float cy, float x,
                 float y, void*) {
  SinkOf(data)->Quadratic(OutlineSink::At(cx, cy), OutlineSink::At(x, y));
}
void CubicTo(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float c1x, float c1y, float c2x,
             float c2y, float x, float y, void*) {
  SinkOf(data)->Cubic(OutlineSink::At(c1x, c1y), OutlineSink::At(c2x, c2y),
                      OutlineSink::At(x, y));
}
void ClosePath(hb_draw_funcs_t*, void* data, hb_draw_state_t*, void*) { SinkOf(data)->Close(); }

hb_draw_funcs_t* DrawFuncs() {
  static hb_draw_funcs_t* funcs = [] {
    hb_draw_funcs_t* f = hb_draw_funcs_create();
    hb_draw_funcs_set_move_to_func(f, MoveTo, nullptr, nullptr);
    hb_draw_funcs_set_line_to_func(f, LineTo, nullptr, nullptr);
    hb_draw_funcs_set_quadratic_to_func(f, QuadraticTo, nullptr, nullptr);
    hb_draw_funcs_set_cubic_to_func(f, CubicTo, nullptr, nullptr);
    hb_draw_funcs_set_close_path_func(f, ClosePath, nullptr, nullptr);
    hb_draw_funcs_make_immutable(f);
    return f;
  }();
  return funcs;
}

void DrawGlyph(hb_font_t* font, hb_codepoint_t glyph, OutlineSink* sink) {
#if HB_VERSION_ATLEAST(7, 0, 0)
  hb_font_draw_glyph(font, glyph, DrawFuncs(), sink);
#else
  // HarfBuzz before 7 names the same drawing hb_font_get_glyph_shape.
  hb_font_get_glyph_shape(font, glyph, DrawFuncs(), sink);
#endif
}

}  // namespace

int TexGetGlyphOutline(const uint8_t* description, WCHAR code, int emUnits,
                       std::vector<TexContour>* out, TexGlyphMetrics* metrics) {
  if (!out) return 0;
  out->clear();
  if (!description || emUnits <= 0) return 0;
  int result = 0;
  TexWithHarfBuzzFont(description, emUnits, [&](hb_font_t* font, FT_Face ft) {
    hb_codepoint_t glyph = 0;
    if (!hb_font_get_nominal_glyph(font, code, &glyph)) return;
    OutlineSink sink{out, {}};
    DrawGlyph(font, glyph, &sink);
    sink.Close();
    if (sink.overflow) {
      out->clear();
      return;
    }
    result = 1;
    if (metrics) {
      metrics->advance = hb_font_get_glyph_h_advance(font, glyph) / 64.0;
      // The face's own ascent and descent, as the graphics layer places
      // its baseline by them.
      const double perUnit = static_cast<double>(emUnits) / ft->units_per_EM;
      metrics->ascent = ft->ascender * perUnit;
      metrics->descent = -ft->descender * perUnit;
    }
  });
  return result;
}
