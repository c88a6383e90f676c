// COleControlModule: the application object of a library of controls. It
// is a CWinApp whose module is a library: it lives in that library's own
// module state, and the library stays loaded while its objects live
// (AfxDllCanUnloadNow).
#pragma once

#include "zidu/WinApp.h"

class COleControlModule : public CWinApp {
 public:
  explicit COleControlModule(LPCTSTR appName = nullptr,
                             AFX_MODULE_STATE* state = AfxGetStaticModuleState())
      : CWinApp(appName, state) {}
};
