// The file viewer's module: its class object and its registration, as the
// viewer's installation leaves them in the registry.
#include "CollectionViewerWindow.h"
#include "com/ComApi.h"
#include "outside/FileViewer.h"
#include "standin/ServerRegistration.h"
#include "win/Window.h"

#define BW_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr const char16_t* kTypeName = u"BW File Viewer";
const outside::standin::ServedClass kServed[] = {
    {outside::kFileViewerClsid, outside::kFileViewerProgId}};
// A static of this module's own, which tells the module's path.
constexpr int kModuleAnchor = 0;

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
  return outside::standin::HandOutClassObject(outside::NewFileViewerFactory(), iid, object);
}

// Its window class stays registered while the process runs, so the module
// does too.
BW_EXPORT HRESULT DllCanUnloadNow() { return S_FALSE; }

BW_EXPORT HRESULT DllRegisterServer() {
  return outside::standin::RegisterModuleClasses(&kModuleAnchor, kTypeName, kServed);
}

BW_EXPORT HRESULT DllUnregisterServer() {
  return outside::standin::UnregisterModuleClasses(kServed);
}
