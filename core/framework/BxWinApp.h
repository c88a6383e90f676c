// The framework's application class: the host program's application object
// is one. The core reaches the host's application through it: its list of
// resource modules (searched before the core's own resources), the settings
// object, the default file path and the automation application object.
#pragma once

#include "zidu/WinApp.h"

class ABxApplication;
class ABxDocuments;
class CCmdTarget;

namespace core {
class ResourceModuleList;
}

class CBxWinApp : public CWinApp {
  DECLARE_DYNAMIC(CBxWinApp)

 public:
  explicit CBxWinApp(LPCTSTR appName = nullptr,
                     AFX_MODULE_STATE* state = AfxGetStaticModuleState());
  // Frees the resource module list and its nodes (never the modules).
  ~CBxWinApp() override;

  // The host's answers to the main frame's registered messages and window
  // events; the core relies only on the results stated here.
  // "WM_QUERYMULTIEXEC": the message's result.
  virtual LRESULT OnQueryMultiExec() { return 0; }
  // "WM_MULTIEXEC" of the MDI main frame: the message's result.
  virtual LRESULT OnMultiExec(WPARAM, LPARAM) { return 0; }
  // WM_CLOSE of the main frame: zero keeps the frame open.
  virtual BOOL CanCloseMainFrame() { return TRUE; }
  // After the main frame is destroyed, and at the end of the session.
  virtual BOOL SaveApplicationState() { return TRUE; }
  // "WM_CSTMRESDLL": the message's result.
  virtual LRESULT OnCustomResourceModule(WPARAM, LPARAM) { return 0; }
  // The application's automation objects, or null.
  virtual ABxApplication* GetApplicationObject() { return m_pApplicationObject; }
  virtual ABxDocuments* GetDocumentsObject() { return nullptr; }

  // The resource modules searched first for every resource; null until the
  // first is added.
  core::ResourceModuleList* m_pResourceModules = nullptr;
  // The object whose settings key keeps the window state and whose product
  // name gives the application's name.
  CCmdTarget* m_pSettings = nullptr;
  // Empty until first asked for.
  CString m_strDefaultFilePath;
  // The automation application object serving this application; that object
  // clears it when it is destroyed.
  ABxApplication* m_pApplicationObject = nullptr;
};

// The current module's application object when it is a CBxWinApp, else null.
CBxWinApp* BxGetApp();
