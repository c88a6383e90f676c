#include "zidu/WinApp.h"

#include "zidu/Document.h"
#include "zidu/Exceptions.h"

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

CWinApp::CWinApp(LPCTSTR appName, AFX_MODULE_STATE* state) : m_strAppName(appName) {
  m_pModuleState = state;
  state->m_pCurrentWinApp = this;
  m_hInstance = state->m_hCurrentInstanceHandle;
}

CWinApp::~CWinApp() {
  while (!m_templates.IsEmpty()) delete m_templates.RemoveHead();
  if (m_pModuleState->m_pCurrentWinApp == this) m_pModuleState->m_pCurrentWinApp = nullptr;
}

LRESULT CWinApp::ProcessWndProcException(CException* e, const MSG* msg) {
  e->Delete();
  return msg->message == WM_CREATE ? -1 : 0;
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate) {
  if (docTemplate) m_templates.AddTail(docTemplate);
}

void CWinApp::CloseAllDocuments(BOOL endSession) {
  for (POSITION pos = GetFirstDocTemplatePosition(); pos;) {
    GetNextDocTemplate(pos)->CloseAllDocuments(endSession);
  }
}
