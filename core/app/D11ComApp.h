// The application core's one application object.
//
// Its initialisation registers the core's window class of bitmap labels
// for the module; its exit removes it again. A class-library exception
// that escapes a window procedure of the module is reported as the general
// message (0x02020BC2, flags 1) and answered with 1 for WM_COMMAND and 0
// for other messages; WM_CREATE and WM_PAINT keep the framework's own
// handling.
#pragma once

#include "zidu/OleMessageFilter.h"
#include "zidu/WinApp.h"

class CD11ComApp : public CWinApp {
 public:
  CD11ComApp();
  BOOL InitInstance() override;
  int ExitInstance() override;
  LRESULT ProcessWndProcException(CException* e, const MSG* msg) override;
  // The host, not a command line of this library, tells how the program
  // was started: these answer from the root object's flags, so a modal
  // dialog's busy state follows the same answer as the start-up.
  BOOL RunEmbedded() const override;
  BOOL RunAutomated() const override;

  // The display mode (1 editing view, 2 layout, 3 catalog), kept by
  // SetApplicationViewMode; 3 is tested by DRAV_STATIF.
  LONG m_nAppMode = 1;
  // Set during the application's initialisation.
  CString m_strHelpFilePath;

 private:
  // The busy state that the application's modal runs keep while it serves
  // another program.
  COleMessageFilter messageFilter_;
};

CD11ComApp& TheCoreApp();
