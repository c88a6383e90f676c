// Stand-in for the host program: registers both deliverables, creates each of
// their COM classes by ProgID as the host does, and reports what it found.
#include <cstdio>
#include <string>

#include "com/ComApi.h"
#include "win/Modules.h"
#include "win/Registry.h"
#include "win/Text.h"

namespace {

using RegisterFn = HRESULT (*)();

bool RegisterLibrary(const char16_t* module) {
  HMODULE lib = LoadLibraryW(module);
  std::string name = win::WideToUtf8(module);
  if (!lib) {
    std::printf("%s: cannot load (error %u)\n", name.c_str(), GetLastError());
    return false;
  }
  auto reg = reinterpret_cast<RegisterFn>(GetProcAddress(lib, "DllRegisterServer"));
  HRESULT hr = reg ? reg() : E_FAIL;
  std::printf("%s: DllRegisterServer 0x%08X\n", name.c_str(), static_cast<unsigned>(hr));
  FreeLibrary(lib);
  return SUCCEEDED(hr);
}

constexpr const char16_t* kProgIds[] = {
    u"BW.Dravik.Ctrl.3",        u"BW.Dravik.View.3",          u"BW.DravikCustomInterface.3",
    u"BW.DravCommand.3",        u"BW.DravLibraryInterface.4", u"BW.DravLibrary.4",
};

}  // namespace

int main() {
  std::printf("registry: %s\n", BwRegistryFilePath().c_str());
  bool ok = RegisterLibrary(u"BWDRAV11.dll") && RegisterLibrary(u"D11COM.dll");
  CoInitialize(nullptr);
  for (const char16_t* progId : kProgIds) {
    CLSID clsid{};
    HRESULT hr = CLSIDFromProgID(progId, &clsid);
    IUnknown* object = nullptr;
    if (SUCCEEDED(hr)) hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                             reinterpret_cast<void**>(&object));
    std::printf("%-28s %s %s (0x%08X)\n", win::WideToUtf8(progId).c_str(),
                win::WideToUtf8(com::GuidToString(clsid)).c_str(),
                object ? "created" : "NOT CREATED", static_cast<unsigned>(hr));
    if (object) object->Release();
    else ok = false;
  }
  CoUninitialize();
  std::printf(ok ? "all classes created\n" : "some classes failed\n");
  return ok ? 0 : 1;
}
