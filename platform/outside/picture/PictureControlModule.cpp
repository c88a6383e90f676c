// The picture control's module: its class object and its registration, as
// the product's installation leaves them in the registry.
#include <string>

#include "com/ComApi.h"
#include "outside/PictureControlClass.h"
#include "win/Modules.h"
#include "win/Registry.h"

#define BW_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr const char16_t* kTypeName = u"BW Picture Control";
constexpr DWORD kMostModulePath = 1024;

std::u16string ModulePath() {
  static const int anchor = 0;
  char16_t path[kMostModulePath] = {};
  GetModuleFileNameW(BwModuleFromAddress(&anchor), path, kMostModulePath);
  return path;
}

bool SetDefault(const std::u16string& key, const std::u16string& value) {
  return RegSetValueW(HKEY_CLASSES_ROOT, key.c_str(), REG_SZ, value.c_str(), 0) == ERROR_SUCCESS;
}

std::u16string ClassKey() { return u"CLSID\\" + com::GuidToString(outside::CLSID_PictureControl); }

}  // namespace

BW_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (clsid != outside::CLSID_PictureControl) return CLASS_E_CLASSNOTAVAILABLE;
  IClassFactory* factory = outside::NewPictureControlFactory();
  const HRESULT hr = factory->QueryInterface(iid, object);
  factory->Release();
  return hr;
}

// The controls are dialog parts that live no longer than their dialog; the
// module stays loaded while the process runs.
BW_EXPORT HRESULT DllCanUnloadNow() { return S_FALSE; }

BW_EXPORT HRESULT DllRegisterServer() {
  const std::u16string key = ClassKey();
  if (!SetDefault(key, kTypeName) || !SetDefault(key + u"\\InprocServer32", ModulePath())) {
    return SELFREG_E_CLASS;
  }
  return S_OK;
}

BW_EXPORT HRESULT DllUnregisterServer() {
  RegDeleteTreeW(HKEY_CLASSES_ROOT, ClassKey().c_str());
  return S_OK;
}
