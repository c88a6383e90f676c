// This module's own class-library state. Linked into every module built on
// the class library (each deliverable, the host, each test program), hidden,
// so that each module answers its own.
#include <cstdlib>

#include "win/Modules.h"
#include "zidu/ModuleState.h"
#include "zidu/WinApp.h"

namespace {

AFX_MODULE_STATE* moduleState = nullptr;

void ExitModule() {
  AFX_MANAGE_STATE(moduleState);
  if (CWinApp* app = moduleState->m_pCurrentWinApp) app->ExitInstance();
}

// Runs at the module's first entry, after all of its static objects exist.
// The exit handler is registered here, inside the module, so that it runs when
// the module unloads and before its static objects are destroyed.
void InitModule(AFX_MODULE_STATE* state) {
  CWinApp* app = state->m_pCurrentWinApp;
  if (!app) return;
  if (!app->InitInstance()) state->m_bInitFailed = true;
  std::atexit(ExitModule);
}

}  // namespace

AFX_MODULE_STATE* AfxGetStaticModuleState() {
  static AFX_MODULE_STATE state = [] {
    AFX_MODULE_STATE s;
    s.m_hCurrentInstanceHandle = BwModuleFromAddress(reinterpret_cast<const void*>(&ExitModule));
    s.m_hCurrentResourceHandle = s.m_hCurrentInstanceHandle;
    s.m_pfnInitModule = InitModule;
    return s;
  }();
  moduleState = &state;
  return &state;
}
