// Cairo contexts on the pixels of device contexts.
#include "win/CairoDraw.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

#include "GdiObjects.h"

namespace win::detail {

namespace {

// CAIRO_FORMAT_RGB24 leaves the top byte of a pixel undefined, so BwEndCairoDraw clears it with
// this mask: 0xFF123456 becomes 0x00123456.
constexpr uint32_t kPixelMask = 0x00FFFFFF;

// What a context keeps alive while it draws: the DC and its drawing target
// (which holds the window surface or the bitmap).
struct CairoSession {
  // Declared before target so that it is released after it, since the target is built from *dc.
  std::shared_ptr<DcObject> dc;
  std::unique_ptr<DrawTarget> target;
  // Null marks a session on a vector surface, which BwEndCairoDraw finishes without touching
  // pixels.
  cairo_surface_t* surface = nullptr;
};

std::mutex& SessionsMutex() {
  static std::mutex mutex;
  return mutex;
}

// Maps each context to its session so that BwEndCairoDraw can find it; hold SessionsMutex while
// using it. The map is never deleted, so no destructor runs on it at exit.
std::map<cairo_t*, std::unique_ptr<CairoSession>>& Sessions() {
  static auto* sessions = new std::map<cairo_t*, std::unique_ptr<CairoSession>>;
  return *sessions;
}

// Pixmap coordinates of the DC's logical space: the map mode's scale about
// the window origin, the viewport origin and the target's origin.
void ApplyMapping(cairo_t* cr, const DcState& s, POINT origin) {
  // Cairo applies the last call first: a point loses the window origin, is scaled, then moved.
  // With windowOrg 10, extents 200 over 100, viewportOrg 5 and origin 0, x = 30 gives (30 - 10) *
  // 2 + 5 = 45.
  cairo_translate(cr, s.viewportOrg.x + origin.x, s.viewportOrg.y + origin.y);
  // A zero window extent would divide by zero, so such a mapping goes unscaled.
  if (s.mapMode != MM_TEXT && s.windowExt.cx && s.windowExt.cy) {
    cairo_scale(cr, double(s.viewportExt.cx) / s.windowExt.cx,
                double(s.viewportExt.cy) / s.windowExt.cy);
  }
  cairo_translate(cr, -s.windowOrg.x, -s.windowOrg.y);
}

}  // namespace

}  // namespace win::detail

using namespace win::detail;

cairo_t* BwBeginCairoDraw(HDC hdc) {
  auto session = std::make_unique<CairoSession>();
  session->dc = FindDc(hdc);
  if (!session->dc) return nullptr;
  session->target = std::make_unique<DrawTarget>(*session->dc);
  if (!session->target->Valid() || session->target->Mono()) return nullptr;
  if (cairo_surface_t* vector = session->dc->vectorSurface) {
    cairo_t* cr = cairo_create(vector);
    // Scaling first lets the clip rectangles and the mapping below both be given in pixmap
    // coordinates.
    cairo_scale(cr, session->dc->vectorScale, session->dc->vectorScale);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    for (const RECT& r : session->target->clip().Rects()) {
      cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    cairo_clip(cr);
    ApplyMapping(cr, session->dc->state, session->target->origin());
    std::lock_guard lock(SessionsMutex());
    Sessions().emplace(cr, std::move(session));
    return cr;
  }
  Pixmap& pixmap = session->target->pixmap();
  // The surface draws straight into the pixmap's memory without copying it, so the session must
  // keep the target until the surface is destroyed.
  session->surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(pixmap.pixels.data()), CAIRO_FORMAT_RGB24, pixmap.width,
      pixmap.height, pixmap.width * static_cast<int>(sizeof(uint32_t)));
  cairo_t* cr = cairo_create(session->surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  for (const RECT& r : session->target->clip().Rects()) {
    cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
  }
  cairo_clip(cr);  // without rectangles: nothing is drawn
  // Mapping follows clipping because the clip rectangles are in pixmap, not logical, coordinates.
  ApplyMapping(cr, session->dc->state, session->target->origin());
  std::lock_guard lock(SessionsMutex());
  Sessions().emplace(cr, std::move(session));
  return cr;
}

void BwEndCairoDraw(cairo_t* cr) {
  std::unique_ptr<CairoSession> session;
  {
    // Only the removal needs the lock. An unknown or already ended context is left alone.
    std::lock_guard lock(SessionsMutex());
    auto it = Sessions().find(cr);
    if (it == Sessions().end()) return;
    session = std::move(it->second);
    Sessions().erase(it);
  }
  if (!session->surface) {  // a vector page keeps what was drawn as it is
    cairo_destroy(cr);
    return;
  }
  // Without the reset, the extents would come back in logical units instead of pixels.
  cairo_identity_matrix(cr);
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
  cairo_destroy(cr);
  cairo_surface_flush(session->surface);
  cairo_surface_destroy(session->surface);
  Pixmap& pixmap = session->target->pixmap();
  // Rounding outwards keeps partly covered pixels: 2.4 to 7.2 becomes columns 2 up to, but not
  // including, 8.
  int left = std::max(0, static_cast<int>(std::floor(x1)));
  int top = std::max(0, static_cast<int>(std::floor(y1)));
  int right = std::min(pixmap.width, static_cast<int>(std::ceil(x2)));
  int bottom = std::min(pixmap.height, static_cast<int>(std::ceil(y2)));
  for (int y = top; y < bottom; ++y) {
    uint32_t* row = pixmap.Row(y);
    for (int x = left; x < right; ++x) row[x] &= kPixelMask;
  }
}

BOOL BwSetVectorTarget(HDC hdc, cairo_surface_t* surface, double unitScale) {
  const std::shared_ptr<DcObject> dc = FindDc(hdc);
  if (!dc) return FALSE;
  // No reference is taken, so the surface must outlive its use here. Null returns the DC to pixel
  // drawing.
  dc->vectorSurface = surface;
  dc->vectorScale = unitScale;
  return TRUE;
}
