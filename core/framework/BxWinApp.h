// The framework's application class: the host program's application object
// is one. The core reaches the host's application through it: its list of
// resource modules (searched before the core's own resources), the settings
// object, the default file path and the automation application object.
#pragma once

#include <string>

#include "zidu/WinApp.h"

class ABxApplication;
class ABxDocuments;
class CCmdTarget;
class CBxAppSettings;

namespace core {
class ResourceModuleList;
}

class CBxWinApp : public CWinApp {
  DECLARE_DYNAMIC(CBxWinApp)

 public:
  explicit CBxWinApp(LPCTSTR appName = nullptr,
                     AFX_MODULE_STATE* state = AfxGetStaticModuleState());
  // Frees the resource module list and its nodes (never the modules) and
  // lets its automation objects go.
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
  // The application's automation objects, made on first request and kept
  // until the application goes (a client may keep them longer: they then
  // answer empty values); null when they cannot be made.
  virtual ABxApplication* GetApplicationObject();
  virtual ABxDocuments* GetDocumentsObject();

  // The product name of the settings object up to its first blank, copied
  // into dest (NUL included) when it is shorter than size; answers the
  // length copied, 0 when nothing was. The name is read once and kept for
  // the life of the process (BxFreeShortProductName lets it go).
  int GetShortProductName(LPWSTR dest, int size);
  // The default file path; when it is empty it is first set to the folder
  // of the application's module file.
  CString GetDefaultFilePath();
  void SetDefaultFilePath(LPCWSTR path);
  // The module file's name cut at its last backslash (no backslash kept).
  CString GetModuleFolder();
  // The full file name of the application's module.
  CString GetModuleFileName();
  // TRUE clears bit 3 of the framework flags, FALSE sets it.
  void ChangeFlag8(BOOL clear);

  // The framework flags: bit 3 marks an application whose main frame is an
  // SDI frame (set when the frame is created).
  DWORD m_dwFrameworkFlags = 0;

  // The resource modules searched first for every resource; null until the
  // first is added.
  core::ResourceModuleList* m_pResourceModules = nullptr;
  // The object whose settings key keeps the window state and whose product
  // name gives the application's name.
  CBxAppSettings* m_pSettings = nullptr;
  // Empty until first asked for.
  CString m_strDefaultFilePath;
  // The automation application object serving this application; that object
  // clears it when it is destroyed.
  ABxApplication* m_pApplicationObject = nullptr;
  ABxDocuments* m_pDocumentsObject = nullptr;
};

// The application settings object: the settings key below which the main
// frame keeps its window state, and the product name ("Dravik 11").
class CBxAppSettings : public CCmdTarget {
 public:
  // The key path of the product's settings below the user's settings root
  // ("Dravik\\11.0").
  virtual std::u16string GetSettingsKeyPath() = 0;
  virtual std::u16string GetProductName() = 0;
};

inline constexpr DWORD kBxAppFlagSdiFrame = 0x8;

// Lets the short product name kept by GetShortProductName go (the core's
// unload does it); the next request reads it again.
void BxFreeShortProductName();

// The current module's application object when it is a CBxWinApp, else null.
CBxWinApp* BxGetApp();
