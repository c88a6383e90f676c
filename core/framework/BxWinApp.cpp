/*
 * Gives the core its way to the host's application and keeps what is worked out on demand: two
 * automation objects, the default file path and the short product name. Each is made at its first
 * request and reused afterwards. The first three belong to the application object, while the name
 * is shared by the whole process.
 */
#include "BxWinApp.h"

#include <new>
#include <optional>

#include "BxAutomation.h"
#include "ResourceModules.h"
#include "win/Modules.h"

IMPLEMENT_DYNAMIC(CBxWinApp, CWinApp)

namespace {

// The short product name, read on first request and kept for the process.
std::optional<std::u16string>& ShortProductName() {
  static std::optional<std::u16string> name;
  return name;
}

}  // namespace

CBxWinApp::CBxWinApp(LPCTSTR appName, AFX_MODULE_STATE* state) : CWinApp(appName, state) {}

CBxWinApp::~CBxWinApp() {
  delete m_pResourceModules;
  if (ABxApplication* application = m_pApplicationObject) {
    // The member is cleared before the release, so code run by the release no longer finds the
    // object here; m_pApp is cleared because a client may still hold the object afterwards.
    m_pApplicationObject = nullptr;
    application->m_pApp = nullptr;
    application->ExternalRelease();
  }
  if (ABxDocuments* documents = m_pDocumentsObject) {
    m_pDocumentsObject = nullptr;
    documents->ExternalRelease();
  }
}

ABxApplication* CBxWinApp::GetApplicationObject() {
  if (!m_pApplicationObject) {
    m_pApplicationObject = new (std::nothrow) ABxApplication;
    if (m_pApplicationObject) m_pApplicationObject->m_pApp = this;
  }
  return m_pApplicationObject;
}

ABxDocuments* CBxWinApp::GetDocumentsObject() {
  if (!m_pDocumentsObject) m_pDocumentsObject = new (std::nothrow) ABxDocuments;
  return m_pDocumentsObject;
}

int CBxWinApp::GetShortProductName(LPWSTR dest, int size) {
  std::optional<std::u16string>& name = ShortProductName();
  if (!name) {
    // Without a settings object nothing is stored, so a later call tries again. A name without a
    // blank is kept whole, since substr then runs to the end.
    if (!m_pSettings) return 0;
    std::u16string product = m_pSettings->GetProductName();
    name = product.substr(0, product.find(u' '));
  }
  // A name of six characters needs a size of at least 7, for the NUL.
  if (!dest || size <= 0 || static_cast<int>(name->size()) >= size) return 0;
  std::copy(name->begin(), name->end(), dest);
  dest[name->size()] = 0;
  return static_cast<int>(name->size());
}

CString CBxWinApp::GetModuleFileName() {
  WCHAR path[MAX_PATH + 1] = {};
  DWORD length = ::GetModuleFileNameW(m_hInstance, path, MAX_PATH);
  return CString(std::u16string_view(path, length));
}

CString CBxWinApp::GetModuleFolder() {
  const std::u16string path = GetModuleFileName().str();
  const size_t slash = path.rfind(u'\\');
  // A path without a backslash gives an empty folder.
  return CString(std::u16string_view(path).substr(0, slash == std::u16string::npos ? 0 : slash));
}

CString CBxWinApp::GetDefaultFilePath() {
  if (m_strDefaultFilePath.IsEmpty()) m_strDefaultFilePath = GetModuleFolder();
  return m_strDefaultFilePath;
}

void CBxWinApp::SetDefaultFilePath(LPCWSTR path) { m_strDefaultFilePath = CString(path); }

void CBxWinApp::ChangeFlag8(BOOL clear) {
  if (clear) {
    m_dwFrameworkFlags &= ~kBxAppFlagSdiFrame;
  } else {
    m_dwFrameworkFlags |= kBxAppFlagSdiFrame;
  }
}

void BxFreeShortProductName() { ShortProductName().reset(); }

CBxWinApp* BxGetApp() {
  CWinApp* app = AfxGetApp();
  return app && app->IsKindOf(RUNTIME_CLASS(CBxWinApp)) ? static_cast<CBxWinApp*>(app) : nullptr;
}
