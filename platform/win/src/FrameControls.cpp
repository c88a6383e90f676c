/*
 * Paints classic three-dimensional edges, push buttons, check boxes, radio buttons and scroll
 * arrows with GDI pens and brushes in the system colours. DrawFrameControl chooses the shape from
 * the type and the low five bits of the state, and the remaining state bits pick the pushed,
 * checked or greyed look. Boxes get their border from DrawEdge, which nests one-pixel rings, each
 * drawn inside the last because the working rectangle shrinks after it. Strokes made through Line
 * put the context's own pen back before the next one is drawn.
 */
#include "win/FrameControls.h"

#include <algorithm>

#include "win/SystemInfo.h"

namespace {

// LineTo leaves out its end point, so callers pass one past the last pixel. The old pen goes back
// before DeleteObject because a pen still selected is not deleted.
void Line(HDC dc, int x1, int y1, int x2, int y2, int colour) {
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(colour));
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
  SelectObject(dc, old);
  DeleteObject(pen);
}

// One ring of the edge: light on the top and left, dark on the bottom and
// right (swapped for a sunken ring).
void Ring(HDC dc, RECT& r, UINT flags, int light, int dark) {
  // Dark sides are drawn last and so own the shared corners: in a 10 x 10 ring the right side
  // repaints pixel (9, 0).
  if (flags & BF_TOP) Line(dc, r.left, r.top, r.right, r.top, light);
  if (flags & BF_LEFT) Line(dc, r.left, r.top, r.left, r.bottom, light);
  if (flags & BF_BOTTOM) Line(dc, r.left, r.bottom - 1, r.right, r.bottom - 1, dark);
  if (flags & BF_RIGHT) Line(dc, r.right - 1, r.top, r.right - 1, r.bottom, dark);
  // Only the sides drawn move in, so the caller's next ring lies directly inside this one.
  if (flags & BF_TOP) ++r.top;
  if (flags & BF_LEFT) ++r.left;
  if (flags & BF_BOTTOM) --r.bottom;
  if (flags & BF_RIGHT) --r.right;
}

// A solid triangle centred in r pointing in the DFCS_SCROLL direction.
void Arrow(HDC dc, const RECT& r, UINT direction, int dx, int dy, int colour) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  // A 16 x 16 button gives 4 rows of 1, 3, 5 and 7 pixels, since row i spans cx - i to cx + i.
  const int size = std::max(2, std::min(w, h) / 4);
  const int cx = r.left + w / 2 + dx, cy = r.top + h / 2 + dy;
  for (int i = 0; i < size; ++i) {
    // Row i of the triangle counted from its tip.
    switch (direction) {
      case DFCS_SCROLLUP:
        Line(dc, cx - i, cy - size / 2 + i, cx + i + 1, cy - size / 2 + i, colour);
        break;
      case DFCS_SCROLLDOWN:
        Line(dc, cx - i, cy + size / 2 - i, cx + i + 1, cy + size / 2 - i, colour);
        break;
      case DFCS_SCROLLLEFT:
        Line(dc, cx - size / 2 + i, cy - i, cx - size / 2 + i, cy + i + 1, colour);
        break;
      // This is DFCS_SCROLLRIGHT, as DrawScrollArrow turns away larger values.
      default:
        Line(dc, cx + size / 2 - i, cy - i, cx + size / 2 - i, cy + i + 1, colour);
        break;
    }
  }
}

BOOL DrawScrollArrow(HDC dc, RECT r, UINT state) {
  const UINT direction = state & 0x1F;
  if (direction > DFCS_SCROLLRIGHT) return FALSE;
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  if (state & DFCS_PUSHED) {
    // Ring shrinks its rectangle, so it gets a copy and the arrow stays centred in the full one.
    RECT frame = r;
    Ring(dc, frame, BF_RECT, COLOR_BTNSHADOW, COLOR_BTNSHADOW);
    Arrow(dc, r, direction, 1, 1, COLOR_BTNTEXT);
    return TRUE;
  }
  DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
  if (state & DFCS_INACTIVE) {
    // A light copy one pixel down and right, partly covered by the shadow copy, gives the etched
    // look.
    Arrow(dc, r, direction, 1, 1, COLOR_BTNHIGHLIGHT);
    Arrow(dc, r, direction, 0, 0, COLOR_BTNSHADOW);
  } else {
    Arrow(dc, r, direction, 0, 0, COLOR_BTNTEXT);
  }
  return TRUE;
}

}  // namespace

BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags) {
  if (!hdc || !rect) return FALSE;
  RECT r = *rect;
  // Outer rings come before inner ones. EDGE_RAISED with BF_RECT takes (0, 0, 20, 20) to (2, 2,
  // 18, 18), which the caller sees only with BF_ADJUST.
  if (edge & BDR_RAISEDOUTER) Ring(hdc, r, flags, COLOR_3DLIGHT, COLOR_3DDKSHADOW);
  if (edge & BDR_SUNKENOUTER) Ring(hdc, r, flags, COLOR_3DSHADOW, COLOR_3DHIGHLIGHT);
  if (edge & BDR_RAISEDINNER) Ring(hdc, r, flags, COLOR_3DHIGHLIGHT, COLOR_3DSHADOW);
  if (edge & BDR_SUNKENINNER) Ring(hdc, r, flags, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
  if (flags & BF_ADJUST) *rect = r;
  return TRUE;
}

BOOL DrawFrameControl(HDC hdc, LPRECT rect, UINT type, UINT state) {
  if (!hdc || !rect) return FALSE;
  if (type == DFC_SCROLL) return DrawScrollArrow(hdc, *rect, state);
  if (type != DFC_BUTTON) return FALSE;
  RECT r = *rect;
  const UINT kind = state & 0x1F;
  if (kind == DFCS_BUTTONPUSH) {
    FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(hdc, &r, (state & DFCS_PUSHED) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    return TRUE;
  }
  const bool grey = (state & (DFCS_INACTIVE | DFCS_PUSHED)) != 0;
  HBRUSH face = GetSysColorBrush(grey ? COLOR_BTNFACE : COLOR_WINDOW);
  if (kind == DFCS_BUTTONRADIO) {
    HBRUSH oldBrush = static_cast<HBRUSH>(SelectObject(hdc, face));
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW));
    HGDIOBJ oldPen = SelectObject(hdc, pen);
    Ellipse(hdc, r.left, r.top, r.right, r.bottom);
    if (state & DFCS_CHECKED) {
      const int w = r.right - r.left;
      const int h = r.bottom - r.top;
      SelectObject(hdc, GetStockObject(BLACK_BRUSH));
      SelectObject(hdc, GetStockObject(BLACK_PEN));
      Ellipse(hdc, r.left + w / 3, r.top + h / 3, r.right - w / 3, r.bottom - h / 3);
    }
    // The context must let go of the pen before it is deleted.
    SelectObject(hdc, oldPen);
    SelectObject(hdc, oldBrush);
    DeleteObject(pen);
    return TRUE;
  }
  if (kind != DFCS_BUTTONCHECK && kind != DFCS_BUTTON3STATE) return FALSE;
  // BF_ADJUST leaves r as the inside of the edge, so the fill and the tick keep off the border.
  DrawEdge(hdc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  FillRect(hdc, &r, face);
  if (state & DFCS_CHECKED) {
    const int mark = kind == DFCS_BUTTON3STATE ? COLOR_BTNSHADOW : COLOR_BTNTEXT;
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    // A tick: down from the left third to the bottom middle, up to the
    // top right, two pixels thick.
    for (int t = 0; t < 2; ++t) {
      // For a 9 x 9 inside at (2, 2) the strokes run (3, 5) to (6, 8) to (10, 3), then again one
      // pixel lower.
      Line(hdc, r.left + 1, r.top + h / 2 - 1 + t, r.left + w / 3 + 1, r.bottom - 3 + t, mark);
      Line(hdc, r.left + w / 3 + 1, r.bottom - 3 + t, r.right - 1, r.top + 1 + t, mark);
    }
  }
  return TRUE;
}
