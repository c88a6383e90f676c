// The file viewer's module: its class object and its registration, as the
// viewer's installation leaves them in the registry.
#include <string>

#include "CollectionViewerWindow.h"
#include "com/ComApi.h"
#include "outside/FileViewer.h"
#include "win/Modules.h"
#include "win/Registry.h"
#include "win/Window.h"

#define BW_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr const char16_t* kTypeName = u"BW File Viewer";
constexpr DWORD kMostModulePath = 1024;

std::u16string ModulePath() {
  static const int anchor = 0;
  char16_t path[kMostModulePath] = {};
  GetModuleFileNameW(BwModuleFromAddress(&anchor), path, kMostModulePath);
  return path;
}

std::u16string ClassKey() { return u"CLSID\\" + com::GuidToString(outside::kFileViewerClsid); }

}  // namespace

// Callers make a viewer before they show its collection viewer window, so
// the window class is made known, when it is not yet, with the class object;
// it stays while the module does.
BW_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (clsid != outside::kFileViewerClsid) return CLASS_E_CLASSNOTAVAILABLE;
  WNDCLASSEXW known{};
  known.cbSize = sizeof known;
  if (!GetClassInfoExW(nullptr, reinterpret_cast<LPCWSTR>(outside::kCollectionViewerClass), &known))
    outside::RegisterCollectionViewerClass();
  IClassFactory* factory = outside::NewFileViewerFactory();
  const HRESULT hr = factory->QueryInterface(iid, object);
  factory->Release();
  return hr;
}

// Its window class stays registered while the process runs, so the module
// does too.
BW_EXPORT HRESULT DllCanUnloadNow() { return S_FALSE; }

BW_EXPORT HRESULT DllRegisterServer() {
  const std::u16string key = ClassKey();
  if (RegSetValueW(HKEY_CLASSES_ROOT, key.c_str(), REG_SZ, kTypeName, 0) != ERROR_SUCCESS ||
      RegSetValueW(HKEY_CLASSES_ROOT, (key + u"\\InprocServer32").c_str(), REG_SZ,
                   ModulePath().c_str(), 0) != ERROR_SUCCESS ||
      !outside::RegisterFileViewerNames()) {
    return SELFREG_E_CLASS;
  }
  return S_OK;
}

BW_EXPORT HRESULT DllUnregisterServer() {
  outside::UnregisterFileViewerNames();
  return S_OK;
}
