// The component library's COM entry points.
#include "ComponentIds.h"
#include "zidu/OleFactory.h"

#define BW_EXPORT extern "C" __attribute__((visibility("default")))

BW_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return AfxDllGetClassObject(clsid, iid, object);
}

BW_EXPORT HRESULT DllCanUnloadNow() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return AfxDllCanUnloadNow();
}

BW_EXPORT HRESULT DllRegisterServer() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (!AfxOleRegisterTypeLib(AfxGetInstanceHandle(), kDravTypeLibId, kDravTypeLibMajor,
                             kDravTypeLibMinor, u"BWDRAV11")) {
    return SELFREG_E_TYPELIB;
  }
  if (!COleObjectFactory::UpdateRegistryAll(TRUE)) return SELFREG_E_CLASS;
  return S_OK;
}

BW_EXPORT HRESULT DllUnregisterServer() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (!AfxOleUnregisterTypeLib(kDravTypeLibId, kDravTypeLibMajor, kDravTypeLibMinor)) {
    return SELFREG_E_TYPELIB;
  }
  if (!COleObjectFactory::UpdateRegistryAll(FALSE)) return SELFREG_E_CLASS;
  return S_OK;
}
