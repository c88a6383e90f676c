/*
 * Collects the parts of windows that need drawing and hands them out through WM_PAINT.
 * Invalidation adds client areas to a window's update region and, if asked, to its children's;
 * UpdateWindow and FindWindowToPaint look for visible windows whose region is not empty, and
 * BeginPaint takes the region as the clip of a new DC. A window locked by LockWindowUpdate is
 * passed over by both searches but goes on collecting. Scrolling moves pixels on the root window's
 * surface together with the pending region, and that surface can also be written out as a PNG.
 */
#include <png.h>

#include <cstdio>
#include <memory>

#include "GdiObjects.h"
#include "WindowManager.h"

namespace win::detail {

namespace {

// The window LockWindowUpdate holds against drawing; one at a time.
HWND& LockedWindow() {
  static HWND locked = nullptr;
  return locked;
}

// Whether hwnd is the locked window or lies inside it.
bool DrawingLocked(HWND hwnd) {
  const HWND locked = LockedWindow();
  return locked && (hwnd == locked || IsChild(locked, hwnd));
}

// Paints hwnd (if its update region is not empty) and then its children.
void UpdateTree(HWND hwnd) {
  auto w = FindWindow(hwnd);
  if (!w) return;
  if (!w->update.Empty() && IsReallyVisible(hwnd) && !DrawingLocked(hwnd))
    SendMessageW(hwnd, WM_PAINT, 0, 0);
  // The WM_PAINT handler may have destroyed the window or changed its children, so it is looked up
  // again. The list is copied because painting a child can change it too.
  w = FindWindow(hwnd);
  if (!w) return;
  std::vector<HWND> children = w->children;
  for (HWND c : children) UpdateTree(c);
}

// Searches depth first, a parent before its children. A hidden or locked window ends the search of
// its whole subtree, while a window of another thread is passed over and its children still
// searched. Without a match, found is left untouched.
bool FindInTree(HWND hwnd, DWORD thread, HWND* found) {
  auto w = FindWindow(hwnd);
  if (!w || !(w->style & WS_VISIBLE)) return false;
  if (DrawingLocked(hwnd)) return false;
  if (w->thread == thread && !w->update.Empty()) {
    *found = hwnd;
    return true;
  }
  for (HWND c : w->children) {
    if (FindInTree(c, thread, found)) return true;
  }
  return false;
}

}  // namespace

// Drops the lock without invalidating anything, unlike LockWindowUpdate(nullptr). A lock held on
// another window stays.
void ReleaseDrawingLock(HWND hwnd) {
  if (LockedWindow() == hwnd) LockedWindow() = nullptr;
}

bool FindWindowToPaint(DWORD thread, HWND filter, HWND* hwnd) {
  if (filter) return FindInTree(filter, thread, hwnd);
  for (HWND top : TopLevelWindows()) {
    if (FindInTree(top, thread, hwnd)) return true;
  }
  return false;
}

// The region is in client coordinates of hwnd. Children are reached only if asked for, and those
// of a WS_CLIPCHILDREN window only with evenClipped, since such a window does not draw over them.
void InvalidateWindow(HWND hwnd, const Region& region, bool erase, bool children,
                      bool evenClipped) {
  auto w = FindWindow(hwnd);
  if (!w) return;
  Region area = region;
  area.Intersect(ClientRectOf(*w));
  if (!area.Empty()) {
    w->update.Unite(area);
    if (erase) w->erase = true;
  }
  if (!children || ((w->style & WS_CLIPCHILDREN) && !evenClipped)) return;
  for (HWND c : w->children) {
    auto child = FindWindow(c);
    // The child's rect is in the parent's client coordinates, like region, so the two compare
    // directly.
    if (!child || !(child->style & WS_VISIBLE) || !region.Overlaps(child->rect)) continue;
    Region inChild = region;
    POINT o = ClientOriginOnScreen(*child);
    POINT p = ClientOriginOnScreen(*w);
    // Moves the region from the parent's client coordinates to the child's. With the parent's
    // origin at (100, 100) on screen and the child's at (130, 120), the offset is (-30, -20), and
    // the parent's point (30, 20) becomes the child's (0, 0).
    inChild.Offset(p.x - o.x, p.y - o.y);
    InvalidateWindow(c, inChild, erase, true, evenClipped);
  }
}

}  // namespace win::detail

using namespace win::detail;

// Without a window, every top-level window is invalidated whole and rect is ignored.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (!hwnd) {
    for (HWND top : TopLevelWindows()) InvalidateRect(top, nullptr, erase);
    return TRUE;
  }
  auto w = FindWindow(hwnd);
  if (!w) return FALSE;
  InvalidateWindow(hwnd, Region(rect ? *rect : ClientRectOf(*w)), erase, true);
  return TRUE;
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
  auto w = FindWindow(hwnd);
  if (!w) return FALSE;
  if (!region) return InvalidateRect(hwnd, nullptr, erase);
  auto r = FindRegion(region);
  if (!r) return FALSE;
  InvalidateWindow(hwnd, r->region, erase, true);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  auto w = FindWindow(hwnd);
  if (!w) return FALSE;
  if (rect) {
    w->update.Subtract(*rect);
  } else {
    w->update.Clear();
  }
  // With nothing left to paint, a pending erase is dropped too, or it would carry over to a later,
  // unrelated update.
  if (w->update.Empty()) w->erase = false;
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
  auto w = FindWindow(hwnd);
  if (!w) return FALSE;
  if (rect) *rect = w->update.Box();
  return !w->update.Empty();
}

BOOL LockWindowUpdate(HWND hwnd) {
  HWND& locked = LockedWindow();
  if (!hwnd) {
    const HWND was = locked;
    locked = nullptr;
    // What changed while locked is drawn now, the children with it.
    if (auto w = FindWindow(was)) InvalidateWindow(was, Region(ClientRectOf(*w)), true, true, true);
    return TRUE;
  }
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // A second lock fails while the first window exists, even for the same window. A lock left by a
  // destroyed window is replaced.
  if (locked && IsWindow(locked)) return FALSE;
  locked = hwnd;
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return FALSE;
  UpdateTree(hwnd);
  return TRUE;
}

// A region takes precedence over rect, and with neither the whole client area counts. The flags
// act in a fixed order: invalidate, validate, then paint, so RDW_UPDATENOW already sees the result
// of the other two.
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags) {
  auto w = FindWindow(hwnd);
  if (!w) return FALSE;
  Region area(rect ? *rect : ClientRectOf(*w));
  if (region) {
    auto r = FindRegion(region);
    if (!r) return FALSE;
    area = r->region;
  }
  if (flags & RDW_INVALIDATE)
    InvalidateWindow(hwnd, area, flags & RDW_ERASE, flags & RDW_ALLCHILDREN,
                     flags & RDW_ALLCHILDREN);
  if (flags & RDW_VALIDATE) w->update.Subtract(area);
  if (flags & RDW_UPDATENOW) UpdateWindow(hwnd);
  return TRUE;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
  auto w = FindWindow(hwnd);
  if (!w || !paint) return nullptr;
  if (w->frameDirty) {
    // The window draws its own non-client area, DefWindowProc the frame,
    // caption and scroll bars of its styles.
    w->frameDirty = false;
    // The dirty mark is cleared before this send, so a BeginPaint inside the handler does not send
    // WM_NCPAINT again.
    if (IsReallyVisible(hwnd)) SendMessageW(hwnd, WM_NCPAINT, 1, 0);
    w = FindWindow(hwnd);
    if (!w) return nullptr;
  }
  Region update = w->update;
  bool erase = w->erase;
  // The region and the erase mark are taken before WM_ERASEBKGND goes out, so whatever its handler
  // invalidates stays pending for the next paint.
  w->update.Clear();
  w->erase = false;
  HDC hdc = NewWindowDc(hwnd, false);
  FindDc(hdc)->paintClip = update;
  *paint = PAINTSTRUCT{};
  paint->hdc = hdc;
  paint->rcPaint = update.Box();
  paint->fErase = TRUE;
  if (erase)
    paint->fErase =
        SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
  return hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
  if (!paint) return FALSE;
  // BeginPaint makes a new DC for each call, so the DC ends here with the paint.
  DeleteDC(paint->hdc);
  return TRUE;
}

HDC GetDC(HWND hwnd) {
  if (hwnd && hwnd == GetDesktopWindow()) return NewScreenDc();
  if (hwnd && !IsWindow(hwnd)) return nullptr;
  return NewWindowDc(hwnd, false);
}

HDC GetWindowDC(HWND hwnd) {
  if (hwnd && hwnd == GetDesktopWindow()) return NewScreenDc();
  if (hwnd && !IsWindow(hwnd)) return nullptr;
  return NewWindowDc(hwnd, true);
}

HDC GetDCEx(HWND hwnd, HRGN, DWORD flags) {
  return (flags & DCX_WINDOW) ? GetWindowDC(hwnd) : GetDC(hwnd);
}

int ReleaseDC(HWND, HDC hdc) {
  auto dc = FindDc(hdc);
  // Memory DCs are refused, as they are not obtained from GetDC; DeleteDC ends them.
  if (!dc || dc->kind == DcObject::Kind::kMemory) return 0;
  return DeleteDC(hdc);
}

HWND WindowFromDC(HDC hdc) {
  auto dc = FindDc(hdc);
  return dc ? dc->hwnd : nullptr;
}

// Returns the kind of the uncovered region, or ERROR for an unknown window.
int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip,
                   HRGN updateRegion, LPRECT updateRect, UINT flags) {
  auto w = FindWindow(hwnd);
  if (!w) return ERROR;
  RECT client = ClientRectOf(*w);
  RECT area = scroll ? *scroll : client;
  IntersectRect(&area, &area, &client);
  RECT limit = clip ? *clip : client;
  IntersectRect(&limit, &limit, &client);
  Region visible = VisibleClientRegion(*w);
  // Pixels move from area to area + (dx, dy), inside limit.
  Region moved(area);
  moved.Offset(dx, dy);
  moved.Intersect(limit);
  // The target is shifted back to its source to be cut to what is visible, as other pixels are not
  // this window's. With a client width of 100, dx = 10 and no clip, columns 0-99 would land on
  // 10-109; the limit leaves 10-99, the source is 0-89, and columns 0-9 end up uncovered.
  Region source = moved;
  source.Offset(-dx, -dy);
  source.Intersect(visible);
  moved = source;
  moved.Offset(dx, dy);
  auto root = FindWindow(RootOf(hwnd));
  if (root && root->surface && IsReallyVisible(hwnd)) {
    Pixmap& pix = *root->surface;
    POINT o = ClientOriginInSurface(*w);
    // Source and target may overlap, so the pixels are read from a copy that the loop does not
    // overwrite.
    Pixmap copy = pix;
    for (const RECT& r : moved.Rects()) {
      for (int y = r.top; y < r.bottom; ++y) {
        int py = y + o.y, sy = y - dy + o.y;
        if (py < 0 || py >= pix.height || sy < 0 || sy >= pix.height) continue;
        for (int x = r.left; x < r.right; ++x) {
          int px = x + o.x, sx = x - dx + o.x;
          if (px < 0 || px >= pix.width || sx < 0 || sx >= pix.width) continue;
          pix.Row(py)[px] = copy.Row(sy)[sx];
        }
      }
    }
  }
  // The part of the scrolled area inside limit that got no pixels.
  Region uncovered(area);
  uncovered.Intersect(limit);
  uncovered.Subtract(moved);
  // The pending update moves along.
  Region pending = w->update;
  Region inArea = pending;
  inArea.Intersect(area);
  // Only the pending part inside the scrolled area moves, and what leaves the limit is dropped;
  // the part outside the area stays in place.
  pending.Subtract(area);
  inArea.Offset(dx, dy);
  inArea.Intersect(limit);
  pending.Unite(inArea);
  w->update = pending;
  // Children move before the invalidation below, which tests their new positions. With a scroll
  // rectangle, only those overlapping it move.
  if (flags & SW_SCROLLCHILDREN) {
    for (HWND c : w->children) {
      auto child = FindWindow(c);
      if (child && (!scroll || Region(area).Overlaps(child->rect)))
        OffsetRect(&child->rect, dx, dy);
    }
  }
  if (flags & SW_INVALIDATE) InvalidateWindow(hwnd, uncovered, flags & SW_ERASE, true);
  if (updateRegion) {
    if (auto r = FindRegion(updateRegion)) r->region = uncovered;
  }
  if (updateRect) *updateRect = uncovered.Box();
  return uncovered.Kind();
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip) {
  // Children move along only when the whole client area scrolls.
  UINT flags = SW_INVALIDATE | SW_ERASE | (scroll ? 0 : SW_SCROLLCHILDREN);
  return ScrollWindowEx(hwnd, dx, dy, scroll, clip, nullptr, nullptr, flags) != ERROR;
}

BOOL ScrollDC(HDC hdc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN updateRegion,
              LPRECT updateRect) {
  if (!FindDc(hdc)) return FALSE;
  RECT area{};
  if (scroll) {
    area = *scroll;
  } else {
    GetClipBox(hdc, &area);
  }
  const RECT limit = clip ? *clip : area;
  const int saved = SaveDC(hdc);
  // The clip narrows just this copy; RestoreDC puts the caller's clip back. Without a clip
  // rectangle the scrolled area itself is the limit, so nothing is drawn outside it.
  IntersectClipRect(hdc, limit.left, limit.top, limit.right, limit.bottom);
  BitBlt(hdc, area.left + dx, area.top + dy, area.right - area.left, area.bottom - area.top, hdc,
         area.left, area.top, SRCCOPY);
  RestoreDC(hdc, saved);
  // Uncovered: the scrolled area inside the clip less where the pixels went.
  Region uncovered(area);
  uncovered.Intersect(limit);
  RECT moved = area;
  OffsetRect(&moved, dx, dy);
  uncovered.Subtract(Region(moved));
  if (updateRegion) {
    if (auto r = FindRegion(updateRegion)) r->region = uncovered;
  }
  if (updateRect) *updateRect = uncovered.Box();
  return TRUE;
}

// Writes the surface of the whole top-level window, whichever child is given. The file is closed
// on every return by closer.
bool BwWriteWindowPng(HWND hwnd, const char* path) {
  auto root = FindWindow(RootOf(hwnd));
  if (!root || !root->surface || !path) return false;
  const Pixmap& pix = *root->surface;
  FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  std::unique_ptr<FILE, int (*)(FILE*)> closer(file, std::fclose);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<png_byte> row(static_cast<size_t>(pix.width) * 3);
  // An error in libpng jumps back here. The row buffer is made before this point, so the jump
  // skips no destructor.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, pix.width, pix.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < pix.height; ++y) {
    const uint32_t* src = pix.Row(y);
    for (int x = 0; x < pix.width; ++x) {
      // A pixel is 0x00RRGGBB: 0x00336699 gives the bytes 33, 66, 99.
      row[x * 3] = static_cast<png_byte>((src[x] >> 16) & 0xFF);
      row[x * 3 + 1] = static_cast<png_byte>((src[x] >> 8) & 0xFF);
      row[x * 3 + 2] = static_cast<png_byte>(src[x] & 0xFF);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Flushing here reports a failed write of buffered data, which the closer would swallow.
  return std::fflush(file) == 0;
}
