// The application core's one application object.
//
// Its initialisation registers the core's window class of bitmap labels
// for the module; its exit removes it again. A class-library exception
// that escapes a window procedure of the module is reported as the general
// message (0x02020BC2, flags 1) and answered with 1 for WM_COMMAND and 0
// for other messages; WM_CREATE and WM_PAINT keep the framework's own
// handling.
#pragma once

#include "zidu/WinApp.h"

class CD11ComApp : public CWinApp {
 public:
  CD11ComApp();
  BOOL InitInstance() override;
  int ExitInstance() override;
  LRESULT ProcessWndProcException(CException* e, const MSG* msg) override;

  // The display mode (1 editing view, 2 layout, 3 catalog), kept by
  // SetApplicationViewMode; 3 is tested by DRAV_STATIF.
  LONG m_nAppMode = 1;
  // Set during the application's initialisation.
  CString m_strHelpFilePath;
};

CD11ComApp& TheCoreApp();
