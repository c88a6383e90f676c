// Drawing with cairo straight on the pixels of a device context, for the
// drawing libraries that do the work of many GDI calls at once (the figure
// store, the graphics library's character output) and need their speed.
//
// BwBeginCairoDraw gives a cairo context on the DC's pixels: its user space
// is the DC's logical space (the map mode, window and viewport applied), its
// clip is every limit of the DC together (bitmap or window bounds, paint
// region, clip region), anti-aliasing is off. Whatever cairo draws lands as
// it would with R2_COPYPEN; the caller keeps to that rule (a DC whose drawing
// must combine with the pixels by another raster operation is drawn through
// GDI instead). No context is given (null) for a DC without pixels and for a
// monochrome bitmap, whose pixels are not cairo's.
//
// BwEndCairoDraw ends the drawing and frees the context: the pixels within
// the context's clip at that moment are made GDI's again (cairo marks the
// unused top byte of the pixels it writes; a DIB section gets its bits back).
// Narrowing the clip to what was drawn before ending keeps that step small.
#pragma once

#include "win/Font.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_font_face cairo_font_face_t;
typedef struct _cairo_font_options cairo_font_options_t;
typedef struct _cairo_surface cairo_surface_t;

cairo_t* BwBeginCairoDraw(HDC dc);
void BwEndCairoDraw(cairo_t* cr);

// A printer page's DC: while a vector surface is set (the printer library's
// page of a PDF file), BwBeginCairoDraw gives a context on that surface
// instead of the DC's pixels, with the same user space and clip, one device
// unit being unitScale of the surface's units; what cairo draws there is
// kept as shapes and text. Drawing that goes through GDI (reversible
// drawing) still lands on the DC's pixels only. Null ends it; the caller
// keeps owning the surface. FALSE for an unknown DC.
BOOL BwSetVectorTarget(HDC dc, cairo_surface_t* surface, double unitScale);

// The font face GDI draws a LOGFONTW with (its face name, weight and
// italic; the Japanese face names served by the IPA fonts), and the options
// GDI draws text with (no anti-aliasing, full hinting). Both live as long as
// the process; null when no face can be found.
cairo_font_face_t* BwFontFaceOf(const LOGFONTW* font);
const cairo_font_options_t* BwTextFontOptions();
