// The engines' module: class objects and registration of both classes.
#include <atomic>

#include "MacroEngineObjects.h"
#include "com/ComApi.h"
#include "com/SimpleUnknown.h"
#include "outside/MacroEngine.h"
#include "standin/ServerRegistration.h"

#define BW_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Lock calls less unlock calls, held beside the count of live engines. Atomic, so that calls from
// several threads do not lose a step.
std::atomic<LONG> serverLocks{0};

// One factory type serves both classes: it carries the CLSID the caller asked for and hands it to
// NewMacroEngine.
class MacroEngineFactory final : public com::SimpleUnknown<IClassFactory, IID_IClassFactory> {
 public:
  explicit MacroEngineFactory(const CLSID& clsid) : clsid_(clsid) {}
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    return outside::standin::CreateObject(outer, iid, object,
                                          [&] { return outside::NewMacroEngine(clsid_); });
  }
  HRESULT LockServer(BOOL lock) override {
    serverLocks += lock ? 1 : -1;
    return S_OK;
  }

 private:
  CLSID clsid_;
};

// One table feeds the class lookup, the registration and its removal, so a row added here reaches
// all three.
const outside::standin::ServedClass kClasses[] = {
    {outside::kMacroEngine1Clsid, outside::kMacroEngine1ProgId},
    {outside::kMacroEngine2Clsid, outside::kMacroEngine2ProgId}};
constexpr const char16_t* kTypeName = u"BW Macros";

// A static of this module's own, which tells the module's path.
constexpr int kModuleAnchor = 0;

}  // namespace

BW_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  for (const outside::standin::ServedClass& c : kClasses) {
    if (c.clsid == clsid) {
      return outside::standin::HandOutClassObject(new MacroEngineFactory(clsid), iid, object);
    }
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

BW_EXPORT HRESULT DllCanUnloadNow() {
  // Both counts must be zero. With no engine alive and one lock held the answer is S_FALSE, which
  // tells COM to keep the module loaded.
  return outside::LiveMacroEngines() == 0 && serverLocks == 0 ? S_OK : S_FALSE;
}

BW_EXPORT HRESULT DllRegisterServer() {
  return outside::standin::RegisterModuleClasses(&kModuleAnchor, kTypeName, kClasses);
}

BW_EXPORT HRESULT DllUnregisterServer() {
  return outside::standin::UnregisterModuleClasses(kClasses);
}
