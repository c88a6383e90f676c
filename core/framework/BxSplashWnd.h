// The start-up splash: a borderless picture window centred over the main
// frame while it is created, closed 750 ms later (the frame under it is
// painted again) and then gone. The start-up enables it, makes its window
// object and names its picture (a bitmap resource) before the main frame is
// created; the main frames show it from their WM_CREATE.
#pragma once

#include <array>

#include "win/Gdi.h"
#include "win/Palette.h"
#include "zidu/Wnd.h"

// The picture of the splash, loaded from a bitmap resource. m_nState is -1
// while no picture is loaded. A picture of 8 bits or fewer per pixel brings
// its colour table as a palette (m_hPalette; null for deeper pictures).
class SplashPicture {
 public:
  virtual ~SplashPicture() { Unload(); }
  // Loads the picture source (a bitmap resource reference); non-zero on
  // success. The flags are the loader's (16: a device-dependent bitmap).
  virtual BOOL Load(UINT_PTR source, UINT flags, UINT reserved);
  // Fills the picture information block: its bitmap header (40 bytes),
  // then zeros.
  virtual BOOL GetInfo(BYTE* block, UINT size);
  virtual void Unload();

  LONG m_nState = -1;
  HBITMAP m_hBitmap = nullptr;
  HPALETTE m_hPalette = nullptr;
  BITMAPINFOHEADER m_header{};
};

// Shows a loaded picture; m_pHeader points at its bitmap header.
class SplashDisplay {
 public:
  virtual ~SplashDisplay() = default;
  // Non-zero when the picture is loaded.
  virtual BOOL Attach(SplashPicture* picture);
  virtual void Draw(HDC dc);
  // Non-zero when realising the picture's palette into dc (in the
  // foreground) changed the system palette; 0 for a picture without a
  // palette and on a true-colour display.
  virtual BOOL RealizePalette(HDC dc);

  const BITMAPINFOHEADER* m_pHeader = nullptr;
  SplashPicture* m_pPicture = nullptr;
  // Times RealizePalette was asked.
  int m_nRealizeCalls = 0;
};

class CBxSplashWnd : public CWnd {
 public:
  CBxSplashWnd() = default;

  // Loads the picture and makes the popup window over frame (its parent;
  // none without a frame), of the picture's size; FALSE when the picture
  // cannot be loaded or shown or the window cannot be made.
  BOOL Create(CWnd* frame);
  // Hides the window, paints its parent again and destroys the window.
  void Close();

  SplashPicture m_picture;
  SplashDisplay m_display;
  std::array<BYTE, 56> m_info{};

 protected:
  int OnCreate(CREATESTRUCTW* cs);
  void OnTimer(UINT_PTR id);
  void OnDestroy();
  void OnPaint();
  BOOL OnQueryNewPalette();
  void OnPaletteChanged(CWnd* focus, HWND changedBy);
  // The object goes with its window, and stops being the splash object.
  void PostNcDestroy() override;
  DECLARE_MESSAGE_MAP()
};

// The process-wide splash settings (off, no object and no picture until
// the start-up sets them). The object is owned: it deletes itself when its
// window is gone or cannot be made.
void EnableStartupSplash(BOOL enabled);
BOOL IsStartupSplashEnabled();
void SetStartupSplashWnd(CBxSplashWnd* splash);
CBxSplashWnd* GetStartupSplashWnd();
// The picture: a bitmap resource of module (MAKEINTRESOURCE id).
void SetStartupSplashPicture(HINSTANCE module, UINT id);
// Puts the three back to what a new process has (deleting an object left).
void ResetStartupSplash();

// Nothing unless the splash is enabled and has its object; else makes the
// splash window over frame and paints it at once. A window that cannot be
// made deletes the object.
void ShowStartupSplash(CWnd* frame);
