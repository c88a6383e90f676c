// The picture control's module: its class object and its registration, as
// the product's installation leaves them in the registry.
#include "com/ComApi.h"
#include "outside/PictureControlClass.h"
#include "standin/ServerRegistration.h"

#define BW_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr const char16_t* kTypeName = u"BW Picture Control";
const outside::standin::ServedClass kServed[] = {{outside::CLSID_PictureControl, {}}};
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
  return outside::standin::RegisterModuleClasses(&kModuleAnchor, kTypeName, kServed);
}

BW_EXPORT HRESULT DllUnregisterServer() {
  return outside::standin::UnregisterModuleClasses(kServed);
}
