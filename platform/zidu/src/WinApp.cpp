/*
 * Provides the application object's services: message boxes from string resources, ownership of
 * document templates, starting help, and command line switches. Construction enters the object in
 * its module state and destruction takes it out. AfxMessageBox gets its owner window and caption
 * from that application when there is one, and WinHelp uses it to report a failed start.
 */
#include "zidu/WinApp.h"

#include <string>

#include "win/Help.h"
#include "win/MessageBox.h"
#include "win/Resources.h"
#include "win/Text.h"
#include "zidu/Document.h"
#include "zidu/Exceptions.h"
#include "zidu/OleMessageFilter.h"
#include "zidu/Wnd.h"

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)
IMPLEMENT_DYNAMIC(COleMessageFilter, CCmdTarget)

namespace {

// Only a to z are folded, so the comparison does not depend on the locale: 'e' (101) becomes 'E'
// (69).
char16_t Folded(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

// Whether the command line holds "/switch" or "-switch" as a word of its
// own, in any case.
bool HasSwitch(LPCWSTR commandLine, std::u16string_view name) {
  if (!commandLine) return false;
  const std::u16string_view line(commandLine);
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == u' ' || line[at] == u'\t')) ++at;
    size_t end = at;
    while (end < line.size() && line[end] != u' ' && line[end] != u'\t') ++end;
    const std::u16string_view word = line.substr(at, end - at);
    // The length must match as well, so "/Embedding" (10 characters for a name of 9) is found but
    // "/EmbeddingX" is not. It also keeps word[0] from being read in an empty word after trailing
    // blanks.
    if (word.size() == name.size() + 1 && (word[0] == u'/' || word[0] == u'-')) {
      bool same = true;
      for (size_t i = 0; i < name.size() && same; ++i)
        same = Folded(word[i + 1]) == Folded(name[i]);
      if (same) return true;
    }
    at = end;
  }
  return false;
}

}  // namespace

int AfxMessageBox(UINT idPrompt, UINT type, UINT /*helpId*/) {
  // The current module's strings first, then the class library's own.
  const WCHAR* text = nullptr;
  // With a buffer size of 0, LoadStringW hands back a pointer to the resource text itself. That
  // text need not end in a zero, so the returned length is used to copy it.
  int length = LoadStringW(AfxGetResourceHandle(), idPrompt, reinterpret_cast<LPWSTR>(&text), 0);
  if (length <= 0)
    length =
        LoadStringW(AfxGetLibraryResourceHandle(), idPrompt, reinterpret_cast<LPWSTR>(&text), 0);
  // Neither module has the string: no box is shown, and 0 is none of the button results.
  if (length <= 0) return 0;
  const std::u16string prompt(text, static_cast<size_t>(length));
  CWinApp* app = AfxGetApp();
  CWnd* main = app ? app->GetMainWnd() : nullptr;
  HWND owner = main ? main->GetSafeHwnd() : ::GetActiveWindow();
  // A plain OK box without an icon gets the exclamation mark; if any icon bit (0xF0) is set, the
  // caller's choice stands.
  if ((type & MB_TYPEMASK) == MB_OK && (type & 0xF0) == 0) type |= MB_ICONEXCLAMATION;
  const std::u16string caption =
      app ? std::u16string(static_cast<LPCWSTR>(app->m_strAppName)) : u"";
  return MessageBoxW(owner, prompt.c_str(), caption.c_str(), type);
}

CWinApp::CWinApp(LPCTSTR appName, AFX_MODULE_STATE* state) : m_strAppName(appName) {
  m_pModuleState = state;
  state->m_pCurrentWinApp = this;
  m_hInstance = state->m_hCurrentInstanceHandle;
}

// Templates passed to AddDocTemplate belong to the application, so they must come from new and not
// be deleted elsewhere. The module state is cleared only if it still names this object, which
// spares an application that replaced it.
CWinApp::~CWinApp() {
  while (!m_templates.IsEmpty()) delete m_templates.RemoveHead();
  if (m_pModuleState->m_pCurrentWinApp == this) m_pModuleState->m_pCurrentWinApp = nullptr;
}

LRESULT CWinApp::ProcessWndProcException(CException* e, const MSG* msg) {
  e->Delete();
  // -1 from WM_CREATE makes the window's creation fail; for other messages 0 is the neutral
  // answer.
  return msg->message == WM_CREATE ? -1 : 0;
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate) {
  if (docTemplate) m_templates.AddTail(docTemplate);
}

void CWinApp::CloseAllDocuments(BOOL endSession) {
  for (POSITION pos = GetFirstDocTemplatePosition(); pos;) {
    // GetNextDocTemplate moves pos on before the template closes its documents.
    GetNextDocTemplate(pos)->CloseAllDocuments(endSession);
  }
}

BOOL CWinApp::WinHelp(DWORD_PTR data, UINT command) {
  // The help file is named in the system code page.
  std::string file;
  if (m_pszHelpFilePath && *m_pszHelpFilePath) {
    // The first call only measures. Given -1 as input length it counts the terminator too, so
    // "a.hlp" needs 6 bytes, and the last resize cuts the string back to 5.
    const int size =
        WideCharToMultiByte(CP_ACP, 0, m_pszHelpFilePath, -1, nullptr, 0, nullptr, nullptr);
    if (size > 0) {
      file.resize(static_cast<size_t>(size));
      WideCharToMultiByte(CP_ACP, 0, m_pszHelpFilePath, -1, file.data(), size, nullptr, nullptr);
      file.resize(static_cast<size_t>(size - 1));
    }
  }
  CWnd* main = GetMainWnd();
  if (::WinHelpA(main ? main->GetSafeHwnd() : nullptr, file.c_str(), command, data)) return TRUE;
  AfxMessageBox(AFX_IDP_FAILED_TO_LAUNCH_HELP);
  return FALSE;
}

// COM adds this switch when it starts a local server for a client, so the application can tell
// such a start from one by the user.
BOOL CWinApp::RunEmbedded() const { return HasSwitch(m_lpCmdLine, u"Embedding"); }

BOOL CWinApp::RunAutomated() const { return HasSwitch(m_lpCmdLine, u"Automation"); }
