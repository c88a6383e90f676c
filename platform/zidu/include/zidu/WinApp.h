// CWinApp: a module's application object. A library's application object is
// a static object of the library; it registers with the module state given
// (the constructing module's own, by default).
#pragma once

#include "zidu/CmdTarget.h"
#include "zidu/ModuleState.h"
#include "zidu/ZString.h"

class CWinApp : public CCmdTarget {
 public:
  explicit CWinApp(LPCTSTR appName = nullptr, AFX_MODULE_STATE* state = AfxGetStaticModuleState());
  ~CWinApp() override;

  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance() { return 0; }

  CString m_strAppName;
  HINSTANCE m_hInstance = nullptr;
};
