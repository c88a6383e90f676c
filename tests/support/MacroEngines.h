// The outside macro engines installed for a test (their module registered,
// COM started), and calls of their members by name.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bwpre/ScriptObject.h"
#include "com/Bstr.h"
#include "com/ComApi.h"
#include "com/Dispatch.h"
#include "outside/MacroEngine.h"
#include "win/Modules.h"

namespace testsupport {

class InstalledMacroEngines {
 public:
  InstalledMacroEngines() {
    CoInitialize(nullptr);
    module_ = LoadLibraryW(outside::kMacroEngineModule);
    using EntryFn = HRESULT (*)();
    auto reg =
        module_ ? reinterpret_cast<EntryFn>(GetProcAddress(module_, "DllRegisterServer")) : nullptr;
    EXPECT_TRUE(reg && reg() == S_OK) << "the macro engines' module registers";
  }
  ~InstalledMacroEngines() {
    CoUninitialize();
    if (module_) FreeLibrary(module_);
  }
  InstalledMacroEngines(const InstalledMacroEngines&) = delete;
  InstalledMacroEngines& operator=(const InstalledMacroEngines&) = delete;

 private:
  HMODULE module_ = nullptr;
};

// A member of an engine or of one of its macros, by name; args first to
// last. Puts pass their value as the last argument.
inline HRESULT CallMember(IUnknown* object, const char16_t* name, WORD flags,
                          std::vector<VARIANT> args, VARIANT* result) {
  // The object's interface and the arguments are let go also when the
  // member raises.
  struct CallHold {
    std::vector<VARIANT>& args;
    IUnknown* held = nullptr;
    ~CallHold() {
      if (held) held->Release();
      for (VARIANT& v : args) VariantClear(&v);
    }
  } hold{args};
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  if (flags & DISPATCH_PROPERTYPUT) {
    params.rgdispidNamedArgs = &put;
    params.cNamedArgs = 1;
  }
  if (result) VariantInit(result);
  HRESULT hr = E_NOINTERFACE;
  LONG id = 0;
  IScriptObject* script = nullptr;
  IDispatch* dispatch = nullptr;
  if (SUCCEEDED(object->QueryInterface(IID_IScriptObject, reinterpret_cast<void**>(&script)))) {
    hold.held = script;
    hr = script->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    if (SUCCEEDED(hr)) {
      hr = script->Invoke(id, IID_NULL, 0, flags, &params, result, nullptr, nullptr);
    }
  } else if (SUCCEEDED(
                 object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) {
    hold.held = dispatch;
    hr = dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    if (SUCCEEDED(hr)) {
      hr = dispatch->Invoke(id, IID_NULL, 0, flags, &params, result, nullptr, nullptr);
    }
  }
  return hr;
}

inline VARIANT VariantOfText(const char16_t* text) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(text);
  return v;
}

inline VARIANT VariantOfLong(LONG n) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = n;
  return v;
}

// Adds a macro with its script to the engine.
inline void AddMacro(IUnknown* engine, const char16_t* name, const char16_t* script) {
  VARIANT macro;
  ASSERT_EQ(CallMember(engine, u"Add", DISPATCH_METHOD, {VariantOfText(name)}, &macro), S_OK);
  ASSERT_EQ(macro.vt, VT_DISPATCH);
  EXPECT_EQ(
      CallMember(macro.pdispVal, u"Script", DISPATCH_PROPERTYPUT, {VariantOfText(script)}, nullptr),
      S_OK);
  VariantClear(&macro);
}

inline LONG MacroCount(IUnknown* engine) {
  VARIANT count;
  EXPECT_EQ(CallMember(engine, u"Count", DISPATCH_PROPERTYGET, {}, &count), S_OK);
  return count.vt == VT_I4 ? count.lVal : -1;
}

// The script of the macro numbered (from 1) or named so; "<none>" without.
inline std::u16string MacroScript(IUnknown* engine, VARIANT which) {
  VARIANT macro, script;
  if (FAILED(CallMember(engine, u"Item", DISPATCH_METHOD, {which}, &macro))) return u"<none>";
  CallMember(macro.pdispVal, u"Script", DISPATCH_PROPERTYGET, {}, &script);
  std::u16string text(com::BstrView(script.bstrVal));
  VariantClear(&script);
  VariantClear(&macro);
  return text;
}

}  // namespace testsupport
