/*
 * Holds the library's application object and ties the core's set-up and clean-up to its start and
 * exit. InitInstance registers the bitmap-label window class and the callback slots, and
 * ExitInstance undoes this before the framework's own exit runs. Exceptions from window procedures
 * pass through ProcessWndProcException, which turns most of them into an error report.
 */
#include "D11ComApp.h"

#include "../commondialogs/FileAccess.h"
#include "../commondialogs/MessageBoxes.h"
#include "../filefront/BitmapLabel.h"
#include "../framework/CoreShutdown.h"
#include "../framework/DialogTemplate.h"
#include "../maclib/DocumentHelper.h"
#include "ApplicationStartup.h"
#include "CoreErrors.h"
#include "CallbackSlots.h"
#include "FileFindInformation.h"
#include "win/Image.h"
#include "zidu/Exceptions.h"
#include "zidu/OleControlContainer.h"

namespace {

CD11ComApp theCoreApp;

// CS_DBLCLKS lets the window receive double-click messages; CS_GLOBALCLASS makes the class usable
// from other modules of the process.
constexpr UINT kBitmapLabelClassStyle = CS_DBLCLKS | CS_GLOBALCLASS;
constexpr UINT kReportedFlags = 1;

}  // namespace

CD11ComApp& TheCoreApp() { return theCoreApp; }

CD11ComApp::CD11ComApp() : CWinApp(nullptr) { m_pMessageFilter = &messageFilter_; }

BOOL CD11ComApp::RunEmbedded() const { return core::RunsEmbedded() ? TRUE : FALSE; }

BOOL CD11ComApp::RunAutomated() const { return core::RunsForAutomation() ? TRUE : FALSE; }

BOOL CD11ComApp::InitInstance() {
  CWinApp::InitInstance();
  // The dialogs host outside controls through the module's manager.
  AfxEnableControlContainer();
  // Help on right click, on F1 and the caption's help button are off for
  // every dialog.
  SetFrameworkHelpFlags(0);
  // The zeroed structure leaves the background brush null, so the system erases nothing and the
  // window procedure has to paint the whole label.
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = kBitmapLabelClassStyle;
  wc.lpfnWndProc = &core::BitmapLabelWndProc;
  wc.hInstance = m_hInstance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = core::kBitmapLabelClassName;
  RegisterClassExW(&wc);
  core::InitCallbackSlots();
  // Marked last, once the window class and the callback slots have been set up.
  core::MarkCoreLibraryInitialized();
  return TRUE;
}

int CD11ComApp::ExitInstance() {
  // The class's procedure lies in this module: it must not outlive it.
  UnregisterClassW(core::kBitmapLabelClassName, m_hInstance);
  core::ReleaseFileFindInformation();
  core::ResetCallbacks();
  core::files::ReleaseFileAccess();
  core::ReleaseDocumentHelper();
  core::ShutdownCoreLibrary();
  return CWinApp::ExitInstance();
}

LRESULT CD11ComApp::ProcessWndProcException(CException* e, const MSG* msg) {
  if (msg->message == WM_CREATE || msg->message == WM_PAINT) {
    return CWinApp::ProcessWndProcException(e, msg);
  }
  e->Delete();
  core::ReportError(core::kGeneralMessage, kReportedFlags, nullptr);
  return msg->message == WM_COMMAND ? 1 : 0;
}
