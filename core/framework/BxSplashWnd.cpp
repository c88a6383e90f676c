/*
 * Shows a picture in a popup window at start-up and closes it after a short time. One shared
 * settings record holds the switch, the picture's module and id, and the window object; it has to
 * be filled before ShowStartupSplash. Creating the window loads the picture, attaches the display
 * to it and takes the window size from its header. The window object deletes itself once its
 * window is gone and clears the shared pointer, so that pointer must be read again after calls
 * that can destroy the window.
 */
#include "BxSplashWnd.h"

#include <algorithm>
#include <cstring>

#include "PackedImage.h"
#include "win/Image.h"
#include "win/Paint.h"
#include "win/Resources.h"
#include "win/Timer.h"
#include "zidu/Frame.h"

namespace {

constexpr UINT_PTR kCloseTimer = 1;
// In milliseconds: three quarters of a second.
constexpr UINT kCloseAfter = 750;

struct SplashSettings {
  BOOL enabled = FALSE;
  CBxSplashWnd* window = nullptr;
  HINSTANCE module = nullptr;
  UINT id = 0;
};

SplashSettings& Settings() {
  static SplashSettings settings;
  return settings;
}

// The colour table of a bitmap resource of 8 bits or fewer per pixel as a
// palette; null for deeper pictures and for a resource whose header asks
// for more than it holds.
HPALETTE PaletteOfResource(HINSTANCE module, WORD id) {
  // The colour table is read from the resource itself, because the bitmap handle from LoadBitmapW
  // is device-dependent and carries none.
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), RT_BITMAP);
  HGLOBAL data = found ? LoadResource(module, found) : nullptr;
  const void* bytes = data ? LockResource(data) : nullptr;
  return PaletteOfPackedImage(bytes, found ? SizeofResource(module, found) : 0);
}

}  // namespace

BOOL SplashPicture::Load(UINT_PTR source, UINT, UINT) {
  // Unloading first means a failed load leaves the picture empty, with state -1, and not showing
  // the previous one.
  Unload();
  if (!source) return FALSE;
  HBITMAP bitmap = LoadBitmapW(Settings().module, MAKEINTRESOURCEW(static_cast<WORD>(source)));
  if (!bitmap) return FALSE;
  BITMAP info{};
  // The bitmap is not in a member yet, so Unload would miss it and a failure has to delete it
  // here.
  if (!GetObjectW(bitmap, sizeof info, &info)) {
    DeleteObject(bitmap);
    return FALSE;
  }
  m_hBitmap = bitmap;
  m_hPalette = PaletteOfResource(Settings().module, static_cast<WORD>(source));
  m_header = BITMAPINFOHEADER{};
  m_header.biSize = sizeof m_header;
  m_header.biWidth = info.bmWidth;
  m_header.biHeight = info.bmHeight;
  m_header.biPlanes = 1;
  m_header.biBitCount = info.bmBitsPixel;
  m_nState = 0;
  return TRUE;
}

BOOL SplashPicture::GetInfo(BYTE* block, UINT size) {
  if (!block || m_nState == -1) return FALSE;
  // A block of 100 bytes gets the 40-byte header and 60 zeros; one of 20 bytes gets just the first
  // 20 of the header.
  std::memset(block, 0, size);
  std::memcpy(block, &m_header, std::min<UINT>(size, sizeof m_header));
  return TRUE;
}

// Handles are nulled and the state set to -1, so a repeated call does nothing more.
void SplashPicture::Unload() {
  if (m_hBitmap) DeleteObject(m_hBitmap);
  m_hBitmap = nullptr;
  if (m_hPalette) DeleteObject(m_hPalette);
  m_hPalette = nullptr;
  m_nState = -1;
}

BOOL SplashDisplay::Attach(SplashPicture* picture) {
  if (!picture || picture->m_nState == -1) return FALSE;
  // Both pointers are borrowed, the second pointing into the picture, so the picture must outlive
  // its use by the display.
  m_pPicture = picture;
  m_pHeader = &picture->m_header;
  return TRUE;
}

void SplashDisplay::Draw(HDC dc) {
  if (!m_pPicture || !m_pPicture->m_hBitmap) return;
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, m_pPicture->m_hBitmap);
  BitBlt(dc, 0, 0, m_pHeader->biWidth, m_pHeader->biHeight, source, 0, 0, SRCCOPY);
  // The bitmap is taken out of the DC again, because GDI cannot delete one that is still selected
  // when Unload comes.
  SelectObject(source, old);
  DeleteDC(source);
}

BOOL SplashDisplay::RealizePalette(HDC dc) {
  ++m_nRealizeCalls;
  if (!m_pPicture || !m_pPicture->m_hPalette || !dc) return FALSE;
  HPALETTE old = SelectPalette(dc, m_pPicture->m_hPalette, FALSE);
  const UINT changed = ::RealizePalette(dc);
  // The previous palette returns as a background palette, so putting it back does not claim the
  // system colours.
  if (old) SelectPalette(dc, old, TRUE);
  return changed != 0 && changed != GDI_ERROR ? TRUE : FALSE;
}

BEGIN_MESSAGE_MAP(CBxSplashWnd, CWnd)
ON_WM_CREATE()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_QUERYNEWPALETTE()
ON_WM_PALETTECHANGED()
END_MESSAGE_MAP()

BOOL CBxSplashWnd::Create(CWnd* frame) {
  // The picture comes before the window because it supplies the size; without it no window is
  // made.
  if (!m_picture.Load(Settings().id, 16, 0) || !m_display.Attach(&m_picture)) return FALSE;
  m_picture.GetInfo(m_info.data(), static_cast<UINT>(m_info.size()));
  LPCTSTR cls = AfxRegisterWndClass(CS_SAVEBITS, LoadCursorW(nullptr, IDC_ARROW));
  return CreateEx(0, cls, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, m_display.m_pHeader->biWidth,
                  m_display.m_pHeader->biHeight, frame ? frame->GetSafeHwnd() : nullptr, 0);
}

void CBxSplashWnd::Close() {
  // The parent is read while the window still exists. Hiding first and updating the parent at once
  // repaints the area the splash covered. DestroyWindow ends in PostNcDestroy, which deletes this
  // object, so no member may be used after it.
  HWND parent = GetParentHwnd();
  ShowWindow(SW_HIDE);
  if (parent) ::UpdateWindow(parent);
  DestroyWindow();
}

int CBxSplashWnd::OnCreate(CREATESTRUCTW* cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  CenterWindow();
  SetTimer(kCloseTimer, kCloseAfter);
  return 0;
}

void CBxSplashWnd::OnTimer(UINT_PTR) { Close(); }

void CBxSplashWnd::OnDestroy() {
  if (m_picture.m_nState != -1) m_picture.Unload();
  CWnd::OnDestroy();
}

void CBxSplashWnd::OnPaint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(m_hWnd, &paint);
  m_display.Draw(dc);
  EndPaint(m_hWnd, &paint);
}

BOOL CBxSplashWnd::OnQueryNewPalette() {
  HDC dc = GetDC(m_hWnd);
  BOOL changed = m_display.RealizePalette(dc);
  // Only a changed colour mapping needs a repaint.
  if (changed) Invalidate(TRUE);
  ReleaseDC(m_hWnd, dc);
  return changed ? TRUE : FALSE;
}

void CBxSplashWnd::OnPaletteChanged(CWnd*, HWND changedBy) {
  // The window's own realization also sends this message; answering it would set off a loop.
  if (changedBy != m_hWnd) OnQueryNewPalette();
}

void CBxSplashWnd::PostNcDestroy() {
  // The shared pointer is cleared only if it still names this object, as another window may have
  // been set since.
  if (Settings().window == this) Settings().window = nullptr;
  delete this;
}

void EnableStartupSplash(BOOL enabled) { Settings().enabled = enabled; }
BOOL IsStartupSplashEnabled() { return Settings().enabled; }
void SetStartupSplashWnd(CBxSplashWnd* splash) { Settings().window = splash; }
CBxSplashWnd* GetStartupSplashWnd() { return Settings().window; }

void SetStartupSplashPicture(HINSTANCE module, UINT id) {
  Settings().module = module;
  Settings().id = id;
}

void ResetStartupSplash() {
  CBxSplashWnd* left = Settings().window;
  Settings() = SplashSettings{};
  // A window that exists deletes its object when it is destroyed; only an object without one has
  // to be deleted here.
  if (left && !left->m_hWnd) delete left;
}

void ShowStartupSplash(CWnd* frame) {
  // A reference and not a copy, so the check after a failed Create sees whether PostNcDestroy has
  // already cleared the pointer.
  SplashSettings& settings = Settings();
  if (!settings.enabled || !settings.window) return;
  if (settings.window->Create(frame)) {
    settings.window->UpdateWindow();
  } else {
    // A window that was made and failed in its creation is gone already.
    if (settings.window && !settings.window->m_hWnd) delete settings.window;
    settings.window = nullptr;
  }
}
