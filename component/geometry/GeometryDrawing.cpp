/*
 * Draws a temporary square outline and makes off-screen bitmaps through the graphics library,
 * turning a failed bitmap into a raised error.
 */
#include "geometry/GeometryDrawing.h"

#include "view/errors/LibraryErrors.h"

namespace {

constexpr COLORREF kBitmapBackground = 0xFFFFFF;
constexpr WORD kBitmapBits = 24;

}  // namespace

int DrawSquareMarker(HGCI context, GeoPoint point, int32_t size, COLORREF colour) {
  const COLORREF lineColour = GciGetLineColor(context);
  const GciPenDescription description{GCI_PEN_SOLID, colour};
  HGCIOBJ pen = nullptr;
  // Nothing in the context has changed yet, so this early return needs no restoring.
  if (!GciCreatePen(context, &description, &pen)) return 0;
  HGCIOBJ replaced = GciSelectObject(context, pen);
  const int32_t half = size / 2;
  GciRectangle(context, point.x - half, point.y - half, point.x + half, point.y + half);
  GciSetLineColor(context, lineColour);
  // The earlier object goes back in before the pen is released, so the context is not left holding
  // a released pen.
  GciSelectObject(context, replaced);
  GciReleaseObject(pen);
  return 1;
}

HGCI CreateBitmapContext(int32_t left, int32_t top, int32_t right, int32_t bottom,
                         GciBitmapDescription* bitmap) {
  *bitmap =
      GciBitmapDescription{right - left, bottom - top, kBitmapBits, kBitmapBackground, nullptr, 0};
  HGCI context = GciCreateBitmap(nullptr, bitmap);
  if (context) return context;
  int32_t code = GCI_ERROR_NONE;
  const bool queried = GciQueryContext(nullptr, &code) != FALSE;
  RaiseGraphicsError(queried, code);
}
