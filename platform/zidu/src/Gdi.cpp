/*
 * Wraps GDI objects, device contexts and image lists in classes that track their handles, and
 * draws drag rectangles. A CGdiObject deletes the handle it holds when another is attached, while
 * a CDC deletes its context only if it created it, which owned_ records. The paint and client
 * contexts attach a borrowed handle and return it to the system in their destructors. Drag frames
 * are drawn by inversion, so drawing one again removes it.
 */
#include "zidu/Gdi.h"

#include "zidu/Wnd.h"

BOOL CGdiObject::Attach(HGDIOBJ object) {
  if (!object) return FALSE;
  DeleteObject();
  m_hObject = object;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ object = m_hObject;
  m_hObject = nullptr;
  return object;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  // Detaching first leaves the member null whatever the system call returns, so the handle is not
  // deleted twice.
  return ::DeleteObject(Detach());
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  return Attach(::CreateCompatibleBitmap(dc->m_hDC, width, height));
}

CDC::~CDC() {
  if (owned_ && m_hDC) ::DeleteDC(m_hDC);
}

BOOL CDC::Attach(HDC hdc) {
  if (!hdc) return FALSE;
  m_hDC = hdc;
  // An attached context stays the caller's to release; the destructor will leave it alone.
  owned_ = false;
  return TRUE;
}

HDC CDC::Detach() {
  HDC hdc = m_hDC;
  m_hDC = nullptr;
  owned_ = false;
  return hdc;
}

BOOL CDC::CreateCompatibleDC(CDC* dc) {
  HDC hdc = ::CreateCompatibleDC(dc ? dc->m_hDC : nullptr);
  if (!hdc) return FALSE;
  m_hDC = hdc;
  owned_ = true;
  return TRUE;
}

CPoint CDC::SetViewportOrg(int x, int y) {
  POINT old{};
  ::SetViewportOrgEx(m_hDC, x, y, &old);
  return old;
}

CPoint CDC::SetWindowOrg(int x, int y) {
  POINT old{};
  ::SetWindowOrgEx(m_hDC, x, y, &old);
  return old;
}

CPoint CDC::MoveTo(int x, int y) {
  POINT old{};
  ::MoveToEx(m_hDC, x, y, &old);
  return old;
}

void CDC::FillSolidRect(LPCRECT r, COLORREF color) {
  COLORREF previous = ::SetBkColor(m_hDC, color);
  HBRUSH brush = ::CreateSolidBrush(color);
  ::FillRect(m_hDC, r, brush);
  ::DeleteObject(brush);
  ::SetBkColor(m_hDC, previous);
}

CPaintDC::CPaintDC(CWnd* wnd) : hwnd_(wnd->GetSafeHwnd()) { Attach(::BeginPaint(hwnd_, &m_ps)); }

CPaintDC::~CPaintDC() {
  ::EndPaint(hwnd_, &m_ps);
  Detach();
}

CClientDC::CClientDC(CWnd* wnd) : hwnd_(wnd ? wnd->GetSafeHwnd() : nullptr) {
  Attach(::GetDC(hwnd_));
}

CClientDC::~CClientDC() { ::ReleaseDC(hwnd_, Detach()); }

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
  DeleteImageList();
  m_hImageList = ImageList_Create(cx, cy, flags, initial, grow);
  return m_hImageList ? TRUE : FALSE;
}

BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  BOOL ok = ImageList_Destroy(m_hImageList);
  m_hImageList = nullptr;
  return ok;
}

namespace {

// The frame of r, size.cx wide left and right and size.cy top and bottom;
// null when r is empty.
HRGN FrameRegion(const RECT& r, SIZE size) {
  if (IsRectEmpty(&r)) return nullptr;
  HRGN frame = ::CreateRectRgnIndirect(&r);
  RECT inner = r;
  ::InflateRect(&inner, -size.cx, -size.cy);
  // When the border is too thick to leave a hole, the whole rectangle is the frame.
  if (!IsRectEmpty(&inner)) {
    HRGN hole = ::CreateRectRgnIndirect(&inner);
    ::CombineRgn(frame, frame, hole, RGN_DIFF);
    ::DeleteObject(hole);
  }
  return frame;
}

// PATINVERT combines brush and pixels by XOR, so a second pass with the same region and brush
// restores the picture. Saving and restoring the context brings back the caller's clipping and
// brush.
void InvertRegion(HDC dc, HRGN region, HBRUSH brush) {
  const int saved = ::SaveDC(dc);
  ::SelectClipRgn(dc, region);
  RECT box{};
  ::GetClipBox(dc, &box);
  ::SelectObject(dc, brush);
  ::PatBlt(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, PATINVERT);
  ::RestoreDC(dc, saved);
}

}  // namespace

// Removes the last frame and draws the new one in a single call. A null lastRect starts a drag, a
// null rect ends it.
void CDC::DrawDragRect(LPCRECT rect, SIZE size, LPCRECT lastRect, SIZE lastSize, CBrush* brush,
                       CBrush* lastBrush) {
  if (!brush) brush = GetHalftoneBrush();
  if (!lastBrush) lastBrush = brush;
  HRGN frame = rect ? FrameRegion(*rect, size) : nullptr;
  HRGN lastFrame = lastRect ? FrameRegion(*lastRect, lastSize) : nullptr;
  if (frame && lastFrame && HBRUSH(*brush) == HBRUSH(*lastBrush)) {
    // One inversion of the two frames' difference: what both cover is
    // left alone instead of flickering off and on.
    ::CombineRgn(frame, frame, lastFrame, RGN_XOR);
    InvertRegion(m_hDC, frame, *brush);
  } else {
    // With different brushes the old frame must be inverted with the brush that drew it, so the
    // two cannot be merged.
    if (lastFrame) InvertRegion(m_hDC, lastFrame, *lastBrush);
    if (frame) InvertRegion(m_hDC, frame, *brush);
  }
  if (frame) ::DeleteObject(frame);
  if (lastFrame) ::DeleteObject(lastFrame);
}

CBrush* CDC::GetHalftoneBrush() {
  // Kept for the process, as the system's own halftone brush is.
  static CBrush* const halftone = [] {
    const WORD rows[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
    HBITMAP pattern = ::CreateBitmap(8, 8, 1, 1, rows);
    auto* brush = new CBrush;
    // The brush does not depend on the bitmap once made, so the bitmap can be deleted straight
    // away.
    brush->Attach(::CreatePatternBrush(pattern));
    ::DeleteObject(pattern);
    return brush;
  }();
  return halftone;
}
