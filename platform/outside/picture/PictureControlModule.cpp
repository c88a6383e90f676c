// The picture control's module: its class object and its registration, as
// the product's installation leaves them in the registry.
#include <string>

#include "com/ComApi.h"
#include "outside/PictureControlClass.h"
#include "standin/ServerRegistration.h"
#include "win/Registry.h"

#define BW_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr const char16_t* kTypeName = u"BW Picture Control";
// A static of this module's own, which tells the module's path.
constexpr int kModuleAnchor = 0;

}  // namespace

BW_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (clsid != outside::CLSID_PictureControl) return CLASS_E_CLASSNOTAVAILABLE;
  return outside::standin::HandOutClassObject(outside::NewPictureControlFactory(), iid, object);
}

// The controls are dialog parts that live no longer than their dialog; the
// module stays loaded while the process runs.
BW_EXPORT HRESULT DllCanUnloadNow() { return S_FALSE; }

BW_EXPORT HRESULT DllRegisterServer() {
  return outside::standin::RegisterInprocServer(outside::CLSID_PictureControl, kTypeName,
                                                outside::standin::ModulePathOf(&kModuleAnchor))
             ? S_OK
             : SELFREG_E_CLASS;
}

BW_EXPORT HRESULT DllUnregisterServer() {
  RegDeleteTreeW(HKEY_CLASSES_ROOT,
                 (u"CLSID\\" + com::GuidToString(outside::CLSID_PictureControl)).c_str());
  return S_OK;
}
