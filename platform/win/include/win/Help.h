// The system's help engine, headless: WinHelp opens no help window; every
// call is recorded (BwWinHelpCalls) so that callers can be checked.
#pragma once

#include <string>
#include <vector>

#include "win/Geometry.h"
#include "win/Handles.h"
#include "win/WinTypes.h"

inline constexpr UINT HELP_CONTEXT = 0x0001;
inline constexpr UINT HELP_QUIT = 0x0002;
inline constexpr UINT HELP_CONTEXTPOPUP = 0x0008;

// WM_HELP (F1 or a help-mode click): lParam points at a HELPINFO saying
// which window or menu item asks for help.
inline constexpr UINT WM_HELP = 0x0053;
inline constexpr int HELPINFO_WINDOW = 0x0001;
inline constexpr int HELPINFO_MENUITEM = 0x0002;
struct HELPINFO {
  UINT cbSize;
  int iContextType;
  int iCtrlId;
  HANDLE hItemHandle;
  DWORD_PTR dwContextId;
  POINT MousePos;
};

// Records the call and answers TRUE; FALSE for a null or empty help file
// with any command other than HELP_QUIT, and (the call still recorded)
// while the help engine is not available. The file is in the system code
// page; "file>window" names a window of the help file.
BOOL WinHelpA(HWND owner, LPCSTR helpFile, UINT command, ULONG_PTR data);

struct BwWinHelpCall {
  HWND owner;
  std::string helpFile;
  UINT command;
  ULONG_PTR data;
};
// The calls recorded so far, oldest first; BwClearWinHelpCalls forgets them.
std::vector<BwWinHelpCall> BwWinHelpCalls();
void BwClearWinHelpCalls();
// Whether the help engine can be started (initially it can), as on a
// system that lacks its help program; answers the previous setting.
bool BwSetWinHelpAvailable(bool available);
