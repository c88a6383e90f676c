// The deliverable libraries as the host's tests start them: an entry called
// as a loader calls it, and both libraries registered with COM started, the
// user's stored settings empty at the start and at the end, as on a first
// start of the program.
#pragma once

#include <gtest/gtest.h>

#include "ProcessStateGuard.h"
#include "com/ComApi.h"
#include "win/Modules.h"
#include "win/Registry.h"

namespace hosttest {

// Loads the library, calls the entry taking nothing and lets the library go.
inline HRESULT CallModuleEntry(const char16_t* module, const char* entry) {
  HMODULE lib = LoadLibraryW(module);
  if (!lib) return E_FAIL;
  auto fn = reinterpret_cast<HRESULT (*)()>(GetProcAddress(lib, entry));
  const HRESULT hr = fn ? fn() : E_FAIL;
  FreeLibrary(lib);
  return hr;
}

// Registers both deliverables and starts COM on the thread; `state` stops
// COM and empties the user's settings again when it is released.
inline ::testing::AssertionResult StartDeliverables(testsupport::ProcessStateGuard& state) {
  for (const char16_t* module : {u"BWDRAV11.dll", u"D11COM.dll"}) {
    if (CallModuleEntry(module, "DllRegisterServer") != S_OK) {
      return ::testing::AssertionFailure() << "a deliverable does not register";
    }
  }
  if (!SUCCEEDED(CoInitialize(nullptr))) {
    return ::testing::AssertionFailure() << "COM does not start";
  }
  state.AtEnd([] {
    CoFreeUnusedLibraries();
    CoUninitialize();
  });
  state.Reset([] { RegDeleteTreeW(HKEY_CURRENT_USER, u"SOFTWARE\\Brindlewax"); });
  return ::testing::AssertionSuccess();
}

}  // namespace hosttest
