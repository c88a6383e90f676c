#include "zidu/WinApp.h"

#include "win/Image.h"
#include "zidu/Exceptions.h"

CWinApp::CWinApp(LPCTSTR appName, AFX_MODULE_STATE* state) : m_strAppName(appName) {
  m_pModuleState = state;
  state->m_pCurrentWinApp = this;
  m_hInstance = state->m_hCurrentInstanceHandle;
}

CWinApp::~CWinApp() {
  if (m_pModuleState->m_pCurrentWinApp == this) m_pModuleState->m_pCurrentWinApp = nullptr;
}

LRESULT CWinApp::ProcessWndProcException(CException* e, const MSG* msg) {
  e->Delete();
  return msg->message == WM_CREATE ? -1 : 0;
}

void CWinApp::DoWaitCursor(int code) {
  if (code > 0) {
    if (waitCursorCount_++ == 0) cursorBeforeWait_ = GetCursor();
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  } else if (code < 0 && waitCursorCount_ > 0 && --waitCursorCount_ == 0) {
    SetCursor(cursorBeforeWait_);
  }
}

CWaitCursor::CWaitCursor(CWinApp* app) : app_(app) {
  if (app_) app_->DoWaitCursor(1);
}

CWaitCursor::~CWaitCursor() {
  if (app_) app_->DoWaitCursor(-1);
}
