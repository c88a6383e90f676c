// Frame windows of the class library: the main window of an application
// (CFrameWnd for one document at a time, CMDIFrameWnd for several) and the
// dock bar that holds control bars along a frame's edge.
//
// - A frame lives on the heap: it deletes itself after its window is gone
//   (PostNcDestroy), and stops being its application's main window then.
// - WM_CLOSE (OnClose): a main frame closes every document of its
//   application's templates, then the frame destroys its window.
// - Context-help mode (m_bHelpMode) is entered by ID_CONTEXT_HELP. Not
//   built yet: the help cursor and leaving the mode by a click (a derived
//   frame or the code that ends it clears the flag).
// - The active document is the one the frame's views show last; the
//   document templates set it when they open a document to be shown.
//
// Not built yet: MDI child frames and the MDI client window (an MDI frame
// shows its documents' windows as plain children), menus of frames, control
// bars docking and floating.
#pragma once

#include "zidu/Wnd.h"

class CDocument;

// The frame commands of the help menu.
inline constexpr UINT ID_HELP_FINDER = 0xE143;
inline constexpr UINT ID_HELP_INDEX = 0xE142;
inline constexpr UINT ID_CONTEXT_HELP = 0xE145;
inline constexpr UINT ID_HELP = 0xE146;
inline constexpr UINT ID_DEFAULT_HELP = 0xE147;

class CFrameWnd : public CWnd {
  DECLARE_DYNAMIC(CFrameWnd)

 public:
  CFrameWnd() = default;

  // Makes the frame's window: an overlapped window of the library's class
  // with the title, at rect (screen coordinates).
  BOOL CreateFrame(LPCTSTR title, DWORD style, const RECT& rect);

  virtual CDocument* GetActiveDocument() { return m_pActiveDoc; }
  void SetActiveDocument(CDocument* doc) { m_pActiveDoc = doc; }

  // The frame's context-help mode.
  BOOL m_bHelpMode = FALSE;

  // Every frame of the process that shows doc stops showing it.
  static void ForgetDocument(CDocument* doc);

 protected:
  ~CFrameWnd() override;
  void PostNcDestroy() override;

  void OnClose();
  void OnDestroy();
  void OnSysCommand(UINT command, LPARAM lParam) { Default(); }
  void OnEndSession(BOOL ending) { Default(); }
  void OnWinIniChange(LPCTSTR section) { Default(); }
  void OnDevModeChange(LPTSTR device) { Default(); }
  // The help commands: ID_CONTEXT_HELP enters help mode; ID_HELP,
  // ID_HELP_FINDER and ID_DEFAULT_HELP are not built yet and do nothing
  // (the help viewer is not there).
  void OnHelp() {}
  void OnContextHelp() { m_bHelpMode = TRUE; }
  void OnHelpFinder() {}
  LRESULT OnFrameCommand(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 private:
  CDocument* m_pActiveDoc = nullptr;
};

class CMDIFrameWnd : public CFrameWnd {
  DECLARE_DYNAMIC(CMDIFrameWnd)

 public:
  CMDIFrameWnd() = default;
};

// A bar along a frame's edge that holds control bars.
class CDockBar : public CWnd {
  DECLARE_DYNAMIC(CDockBar)

 public:
  CDockBar() = default;
};

#define ON_WM_CLOSE() ZIDU_MSG_ENTRY(WM_CLOSE, self->OnClose(); return 0)
#define ON_WM_SYSCOMMAND() \
  ZIDU_MSG_ENTRY(WM_SYSCOMMAND, self->OnSysCommand(static_cast<UINT>(wParam), lParam); return 0)
#define ON_WM_ENDSESSION() \
  ZIDU_MSG_ENTRY(WM_ENDSESSION, self->OnEndSession(static_cast<BOOL>(wParam)); return 0)
#define ON_WM_WININICHANGE() \
  ZIDU_MSG_ENTRY(WM_WININICHANGE, self->OnWinIniChange(reinterpret_cast<LPCTSTR>(lParam)); return 0)
#define ON_WM_DEVMODECHANGE()                                                               \
  ZIDU_MSG_ENTRY(WM_DEVMODECHANGE, self->OnDevModeChange(reinterpret_cast<LPTSTR>(lParam)); \
                 return 0)
#define ON_WM_FONTCHANGE() ZIDU_MSG_ENTRY(WM_FONTCHANGE, self->OnFontChange(); return 0)
#define ON_WM_GETMINMAXINFO()                                                                    \
  ZIDU_MSG_ENTRY(WM_GETMINMAXINFO, self->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)); \
                 return 0)
#define ON_WM_NCPAINT() ZIDU_MSG_ENTRY(WM_NCPAINT, self->OnNcPaint(); return 0)
#define ON_WM_QUERYNEWPALETTE() ZIDU_MSG_ENTRY(WM_QUERYNEWPALETTE, return self->OnQueryNewPalette())
#define ON_WM_PALETTECHANGED()                                                                     \
  ZIDU_MSG_ENTRY(WM_PALETTECHANGED,                                                                \
                 self->OnPaletteChanged(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(wParam)), \
                                        reinterpret_cast<HWND>(wParam));                           \
                 return 0)
