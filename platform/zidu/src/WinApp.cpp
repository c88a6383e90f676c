#include "zidu/WinApp.h"

#include <string>

#include "win/Help.h"
#include "win/Text.h"
#include "zidu/Document.h"
#include "zidu/Exceptions.h"
#include "zidu/Wnd.h"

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

BOOL CWinApp::WinHelp(DWORD_PTR data, UINT command) {
  // The help file is named in the system code page.
  std::string file;
  if (m_pszHelpFilePath && *m_pszHelpFilePath) {
    const int size =
        WideCharToMultiByte(CP_ACP, 0, m_pszHelpFilePath, -1, nullptr, 0, nullptr, nullptr);
    if (size > 0) {
      file.resize(static_cast<size_t>(size));
      WideCharToMultiByte(CP_ACP, 0, m_pszHelpFilePath, -1, file.data(), size, nullptr, nullptr);
      file.resize(static_cast<size_t>(size - 1));
    }
  }
  CWnd* main = GetMainWnd();
  // Not built yet: a help call that fails tells the user nothing (the
  // library's failed-help message box).
  return ::WinHelpA(main ? main->GetSafeHwnd() : nullptr, file.c_str(), command, data);
}
