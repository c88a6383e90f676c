#include "BxWinApp.h"

#include "ResourceModules.h"

IMPLEMENT_DYNAMIC(CBxWinApp, CWinApp)

CBxWinApp::CBxWinApp(LPCTSTR appName, AFX_MODULE_STATE* state) : CWinApp(appName, state) {}

CBxWinApp::~CBxWinApp() { delete m_pResourceModules; }

CBxWinApp* BxGetApp() {
  CWinApp* app = AfxGetApp();
  return app && app->IsKindOf(RUNTIME_CLASS(CBxWinApp)) ? static_cast<CBxWinApp*>(app) : nullptr;
}
