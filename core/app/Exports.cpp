// The core library's COM entry points.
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

// Registration always succeeds, as the core has always answered it.
BW_EXPORT HRESULT DllRegisterServer() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  COleObjectFactory::UpdateRegistryAll(TRUE);
  return S_OK;
}
