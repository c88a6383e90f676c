// The component library's COM entry points.
#include "shell/ComponentIds.h"
#include "shell/HelperLibraries.h"
#include "win/OrdinalTable.h"
#include "zidu/OleFactory.h"

// C linkage keeps the exported names unmangled, so they can be found by name; the visibility
// attribute exports them even when the build hides symbols by default.
#define BW_EXPORT extern "C" __attribute__((visibility("default")))

BW_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  // Makes this library's MFC module state current until the function returns. It has to come
  // before the MFC call, which would otherwise look for class factories in the state of the
  // calling module.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return AfxDllGetClassObject(clsid, iid, object);
}

BW_EXPORT HRESULT DllCanUnloadNow() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // S_OK lets COM unload the library; S_FALSE keeps it loaded while its objects are still in use.
  return AfxDllCanUnloadNow();
}

BW_EXPORT HRESULT DllRegisterServer() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // The type library goes first: if it fails, the function returns before any class entry is
  // written.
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
  // FALSE removes the entries of the class factories that TRUE writes in DllRegisterServer.
  if (!COleObjectFactory::UpdateRegistryAll(FALSE)) return SELFREG_E_CLASS;
  return S_OK;
}

// The figure-file functions of "bwdrfl.dll" under their own names: the
// caller's arguments go on unchanged and the library's answer comes back
// unchanged.
#define BW_EXPORT_FIGURE_FILE(name, count, ordinal)                                          \
  BW_EXPORT byname::FileStatus name(BW_ENTRY_PARAMS(count)) {                                \
    AFX_MANAGE_STATE(AfxGetStaticModuleState());                                             \
    using Entry = byname::EntryShape<byname::FileStatus, count>;                             \
    return reinterpret_cast<Entry>(RequireHelperEntry(helper_library::kFigureFiles, #name))( \
        BW_ENTRY_ARGS(count));                                                               \
  }
// Expands to one exported forwarding function for each entry of the list. The ordinal table below
// is built from the same list, so names and ordinals stay in step.
BW_FIGURE_FILE_ENTRIES(BW_EXPORT_FIGURE_FILE)

#define BW_FIGURE_FILE_ORDINAL(name, count, ordinal) {ordinal, reinterpret_cast<FARPROC>(&name)},
BW_ORDINAL_TABLE_EXPORT const BwOrdinalEntry BwOrdinalTable[] = {
    BW_FIGURE_FILE_ENTRIES(BW_FIGURE_FILE_ORDINAL){0, nullptr}};
