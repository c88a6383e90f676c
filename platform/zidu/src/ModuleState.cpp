/*
 * Keeps a per-thread pointer to the module state in force and answers the instance, resource,
 * application and object-count calls from it, falling back to one program-wide state while the
 * pointer is null. AFX_MAINTAIN_STATE2 switches the pointer for a scope and puts the old one back,
 * so scopes nest.
 */
#include "zidu/ModuleState.h"

#include "win/Modules.h"
#include "zidu/WinApp.h"

namespace {

// The program's own state: current whenever no module entry is running.
AFX_MODULE_STATE& ProgramState() {
  // Never deleted, so code that runs during static destruction can still reach it.
  static AFX_MODULE_STATE* state = new AFX_MODULE_STATE;
  return *state;
}

thread_local AFX_MODULE_STATE* current = nullptr;

}  // namespace

AFX_MODULE_STATE* AfxGetModuleState() { return current ? current : &ProgramState(); }

AFX_MODULE_STATE* AfxGetAppModuleState() { return &ProgramState(); }

AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* state) {
  // The raw pointer goes back, null included, so restoring it brings the fallback back too.
  AFX_MODULE_STATE* previous = current;
  current = state;
  return previous;
}

AFX_MAINTAIN_STATE2::AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* state)
    : previous_(AfxSetModuleState(state)) {
  if (state && !state->m_bInitialized && state->m_pfnInitModule) {
    // Set before the call, so an entry nested inside the initializer does not run it again.
    state->m_bInitialized = true;
    state->m_pfnInitModule(state);
  }
}

AFX_MAINTAIN_STATE2::~AFX_MAINTAIN_STATE2() { AfxSetModuleState(previous_); }

HINSTANCE AfxGetInstanceHandle() { return AfxGetModuleState()->m_hCurrentInstanceHandle; }
HINSTANCE AfxGetResourceHandle() { return AfxGetModuleState()->m_hCurrentResourceHandle; }
HINSTANCE AfxGetLibraryResourceHandle() {
  return BwModuleFromAddress(reinterpret_cast<const void*>(&AfxGetLibraryResourceHandle));
}
void AfxSetResourceHandle(HINSTANCE module) {
  AfxGetModuleState()->m_hCurrentResourceHandle = module;
}
CWinApp* AfxGetApp() { return AfxGetModuleState()->m_pCurrentWinApp; }

void AfxOleLockApp() { ++AfxGetModuleState()->m_nObjectCount; }
void AfxOleUnlockApp() { --AfxGetModuleState()->m_nObjectCount; }
BOOL AfxOleCanExitApp() { return AfxGetModuleState()->m_nObjectCount == 0 ? TRUE : FALSE; }
