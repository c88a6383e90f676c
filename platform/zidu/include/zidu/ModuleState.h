// Module state: what the class library keeps per module (the program and each
// library built on it): its instance handle, its application object, its
// class factories and its count of live objects and locks.
//
// Each module has its own state, reached with AfxGetStaticModuleState()
// (hidden in each module: the zidu_module library linked into it defines
// it). Every entry point of a module switches to the module's state for its
// duration with AFX_MANAGE_STATE; the first switch initialises the module
// (its application object's InitInstance runs), and the module's ExitInstance
// runs when the module unloads.
#pragma once

#include "win/WinTypes.h"

class CWinApp;
class COleObjectFactory;
class COccManager;
struct AFX_CLASSINIT;

struct AFX_MODULE_STATE {
  HINSTANCE m_hCurrentInstanceHandle = nullptr;
  HINSTANCE m_hCurrentResourceHandle = nullptr;
  CWinApp* m_pCurrentWinApp = nullptr;
  COleObjectFactory* m_pFactoryFirst = nullptr;  // the module's factory list
  AFX_CLASSINIT* m_pClassInitFirst = nullptr;    // the module's class list
  LONG m_nObjectCount = 0;                       // live objects and locks
  COccManager* m_pOccManager = nullptr;          // AfxEnableControlContainer
  bool m_bInitialized = false;
  bool m_bInitFailed = false;
  // Set by the module's own code: initialises it once.
  void (*m_pfnInitModule)(AFX_MODULE_STATE*) = nullptr;
};

// The module state of the module that calls it (each module has its own).
__attribute__((visibility("hidden"))) AFX_MODULE_STATE* AfxGetStaticModuleState();

// The current module state of this thread: the one the innermost
// AFX_MANAGE_STATE switched to, else the program's.
AFX_MODULE_STATE* AfxGetModuleState();
// The program's (the application's) own module state: current on a thread
// while no module entry runs.
AFX_MODULE_STATE* AfxGetAppModuleState();
AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* state);

class AFX_MAINTAIN_STATE2 {
 public:
  explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* state);
  ~AFX_MAINTAIN_STATE2();
  AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
  AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;

 private:
  AFX_MODULE_STATE* previous_;
};

#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE2 _ctlState(p)

HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
// The class library's own module, which holds the resources it brings
// (the drag-remove cursor 31120): looked at last by the resource search of
// the modules built on it.
HINSTANCE AfxGetLibraryResourceHandle();
// Makes module the current module's resource module (where its resources
// are looked for first).
void AfxSetResourceHandle(HINSTANCE module);
CWinApp* AfxGetApp();

// Objects and locks that keep the current module loaded.
void AfxOleLockApp();
void AfxOleUnlockApp();
BOOL AfxOleCanExitApp();
