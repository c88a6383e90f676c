// The framework's main frames and dock bar. The host's main frame is a
// CBxMDIFrame or a CBxSDIFrame; both add the same handlers to the class
// library's frames:
// - WM_CREATE names the frame as the window message boxes centre over
//   (WM_DESTROY takes it back), shows the start-up splash over the frame
//   and, on systems without native wheel messages (Windows 9x before 5.0,
//   NT 3 and older), registers "MSWHEEL_ROLLMSG" (the SDI frame also sets
//   the application's SDI mark);
// - WM_CLOSE closes only when the application's CanCloseMainFrame agrees;
// - WM_DESTROY keeps the window state under "USER\System\State" of the
//   application settings object's key ("ShowCmd", "Left", "Top", "Width",
//   "Height"; a minimised frame is kept as shown normally), then the
//   application saves its own state;
// - system font and settings changes drop the font list cache;
// - while context help is on, the window commands of the system menu only
//   end help mode;
// - the registered "WM_QUERYMULTIEXEC", "WM_MULTIEXEC" (MDI only) and
//   "WM_CSTMRESDLL" go to the application.
#pragma once

#include "win/SystemInfo.h"
#include "zidu/Frame.h"

// Framework flag of a frame: the maximised place comes from GetMaximizedRect.
inline constexpr DWORD kBxFrameMaximizedRect = 0x1;
// The value names of the window state and their key below the settings key.
inline constexpr char16_t kBxWindowStatePath[] = u"USER\\System\\State";

// What both main frames keep beyond their base, in this order.
struct BxFrameState {
  DWORD m_dwFlags = 0;
  // "MSWHEEL_ROLLMSG" where it was registered, else 0.
  UINT m_nWheelMessage = 0;
  // When set, kept as the window position instead of the normal placement.
  RECT* m_pWindowPosRect = nullptr;
  void* m_pReserved = nullptr;
};

class CBxMDIFrame : public CMDIFrameWnd, public BxFrameState {
  DECLARE_DYNAMIC(CBxMDIFrame)

 public:
  CBxMDIFrame() = default;
  // The rectangle a maximised main window takes (screen coordinates); the
  // host's frame defines it. The default is the work area.
  virtual void GetMaximizedRect(RECT* rect);

 protected:
  int OnCreate(CREATESTRUCTW* cs);
  void OnClose();
  void OnDestroy();
  void OnGetMinMaxInfo(MINMAXINFO* info);
  void OnEndSession(BOOL ending);
  void OnSysCommand(UINT command, LPARAM lParam);
  void OnWinIniChange(LPCTSTR section);
  void OnDevModeChange(LPTSTR device);
  void OnFontChange();
  LRESULT OnQueryMultiExec(WPARAM wParam, LPARAM lParam);
  LRESULT OnMultiExec(WPARAM wParam, LPARAM lParam);
  LRESULT OnCustomResourceModule(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

class CBxSDIFrame : public CFrameWnd, public BxFrameState {
  DECLARE_DYNAMIC(CBxSDIFrame)

 public:
  CBxSDIFrame() = default;
  virtual void GetMaximizedRect(RECT* rect);

 protected:
  int OnCreate(CREATESTRUCTW* cs);
  void OnClose();
  void OnDestroy();
  void OnGetMinMaxInfo(MINMAXINFO* info);
  void OnEndSession(BOOL ending);
  void OnSysCommand(UINT command, LPARAM lParam);
  void OnWinIniChange(LPCTSTR section);
  void OnDevModeChange(LPTSTR device);
  void OnFontChange();
  LRESULT OnQueryMultiExec(WPARAM wParam, LPARAM lParam);
  // The SDI frame answers 0.
  LRESULT OnMultiExec(WPARAM wParam, LPARAM lParam) { return 0; }
  LRESULT OnCustomResourceModule(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

// A dock bar painted in colours of its own; each colour -1 stands for the
// system's (the background then erases by default).
class CBxDockBar : public CDockBar {
  DECLARE_DYNAMIC(CBxDockBar)

 public:
  CBxDockBar() = default;

  COLORREF m_clrBackground = static_cast<COLORREF>(-1);
  COLORREF m_clrShadow = static_cast<COLORREF>(-1);
  COLORREF m_clrHighlight = static_cast<COLORREF>(-1);
  COLORREF m_clrFrame = static_cast<COLORREF>(-1);

  // Draws the bar's border inside rect (window coordinates): a frame line
  // around, the highlight on the top and left inside it, the shadow on the
  // bottom and right; rect is left as the part inside the border.
  virtual void DrawBorders(HDC dc, RECT& rect, COLORREF shadow, COLORREF highlight, COLORREF frame);

 protected:
  BOOL OnEraseBkgnd(CDC* dc);
  void OnNcPaint();
  DECLARE_MESSAGE_MAP()
};

// The registered id of "MSWHEEL_ROLLMSG".
UINT BxWheelRollMessage();
