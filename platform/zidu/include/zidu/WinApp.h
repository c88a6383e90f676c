// CWinApp: a module's application object. A library's application object is
// a static object of the library; it registers with the module state given
// (the constructing module's own, by default).
#pragma once

#include "win/Window.h"
#include "zidu/CmdTarget.h"
#include "zidu/Collections.h"
#include "zidu/ModuleState.h"
#include "zidu/ZString.h"

class CException;
class CDocTemplate;
class COleMessageFilter;
class CWnd;

// The class library's own prompt strings, held by its module and found
// after the current module's resources.
inline constexpr UINT AFX_IDP_FAILED_TO_LAUNCH_HELP = 0xF107;

// A message box with the prompt string of that id, owned by the current
// application's main window (else the active window) and captioned with
// the application's name. An OK box without an icon gets the exclamation
// mark. Answers the button the user pressed; 0 when the string is found in
// no module (no box is shown).
int AfxMessageBox(UINT idPrompt, UINT type = 0 /* MB_OK */, UINT helpId = static_cast<UINT>(-1));

class CWinApp : public CCmdTarget {
  DECLARE_DYNAMIC(CWinApp)

 public:
  explicit CWinApp(LPCTSTR appName = nullptr, AFX_MODULE_STATE* state = AfxGetStaticModuleState());
  ~CWinApp() override;

  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance() { return 0; }
  // What a window of the module does with a class-library exception that
  // escaped one of its handlers while it handled msg (CWnd's default asks
  // its module's application); the result becomes the message's result. The
  // default deletes the exception and answers -1 for WM_CREATE, else 0.
  virtual LRESULT ProcessWndProcException(CException* e, const MSG* msg);

  // The application's main window (null while there is none); a main
  // frame stops being it when its window is gone.
  virtual CWnd* GetMainWnd() { return m_pMainWnd; }

  // The document templates, in the order they were added; the application
  // owns them.
  void AddDocTemplate(CDocTemplate* docTemplate);
  POSITION GetFirstDocTemplatePosition() const { return m_templates.GetHeadPosition(); }
  CDocTemplate* GetNextDocTemplate(POSITION& pos) const { return m_templates.GetNext(pos); }
  // Closes the documents of every template, in template order.
  void CloseAllDocuments(BOOL endSession);

  // Opens the application's help file (m_pszHelpFilePath) for the main
  // window: WinHelpA with command and data. When the help engine cannot be
  // started the user is told so (AFX_IDP_FAILED_TO_LAUNCH_HELP) and FALSE
  // is answered.
  virtual BOOL WinHelp(DWORD_PTR data, UINT command = 0x0001 /* HELP_CONTEXT */);

  // Whether the program was started to serve an embedded object or an
  // automation client: its command line holds the switch "/Embedding"
  // (or "-Embedding"), respectively "/Automation" (or "-Automation"), as
  // a word of its own, in any case. An application that learns how it was
  // started elsewhere answers from there.
  virtual BOOL RunEmbedded() const;
  virtual BOOL RunAutomated() const;

  CString m_strAppName;
  HINSTANCE m_hInstance = nullptr;
  // The application's help file (a Windows path); null when it has none.
  LPCWSTR m_pszHelpFilePath = nullptr;
  CWnd* m_pMainWnd = nullptr;
  // The program's arguments (without the program's name); null: none.
  LPCWSTR m_lpCmdLine = nullptr;
  // The message filter that keeps the application's busy state while it
  // serves other programs; null when the application has none. Not owned.
  COleMessageFilter* m_pMessageFilter = nullptr;

 private:
  zidu::PositionList<CDocTemplate*> m_templates;
};
