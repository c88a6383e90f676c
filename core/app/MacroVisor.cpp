/*
 * Keeps one outside macro visor object for the process and carries data between it and the core.
 * OpenMacroVisor makes the object once, then sets its name, option and callbacks before each run.
 * Expressions come back through VisorExpression into the macro library, and their answers leave as
 * narrow text. Messages come from the visor or from the script native and meet in
 * PassToMessageTarget. Both file-level pointers hold a reference until ReleaseMacroVisor drops
 * them.
 */
#include "MacroVisor.h"

#include <exception>
#include <string>

#include "../proxies/ScriptObjectProxy.h"
#include "CoreErrors.h"
#include "GuardedMembers.h"
#include "MacroCalls.h"
#include "com/Bstr.h"
#include "com/ComApi.h"
#include "win/Text.h"

namespace core {

namespace {

outside::IMacroVisor* visor = nullptr;
IDispatch* visorMessageTarget = nullptr;

std::string Narrow(std::u16string_view text) { return win::WideToAnsi(text).value_or(""); }

std::u16string Widen(const char* text) { return win::AnsiToWide(text ? text : "").value_or(u""); }

// Without a target the text is dropped. The argument variant owns the new BSTR and params only
// points at it, so the string is freed after Invoke, not before.
void PassToMessageTarget(std::u16string_view text) {
  if (!visorMessageTarget) return;
  VARIANT argument;
  VariantInit(&argument);
  argument.vt = VT_BSTR;
  argument.bstrVal = com::AllocBstr(text);
  DISPPARAMS params{&argument, nullptr, 1, 0};
  VARIANT result;
  VariantInit(&result);
  visorMessageTarget->Invoke(kVisorMessageDispId, IID_NULL, 0, DISPATCH_METHOD, &params, &result,
                             nullptr, nullptr);
  VariantClear(&result);
  VariantClear(&argument);
}

void VisorMessage(const char* text) { OnVisorMessage(text); }

LONG VisorExpression(const char* expression, LONG mode, const char* member,
                     outside::VisorTextList* list) {
  return EvaluateExpression(expression, mode, member, list);
}

}  // namespace

LONG OpenMacroVisor(LONG mode) {
  if (!visor) {
    CLSID clsid{};
    HRESULT hr = CLSIDFromProgID(kMacroVisorProgId, &clsid);
    if (SUCCEEDED(hr)) {
      hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, outside::kMacroVisorIid,
                            reinterpret_cast<void**>(&visor));
    }
    // The pointer goes back to null, so the next call tries the creation again.
    if (FAILED(hr) || !visor) {
      visor = nullptr;
      return 0;
    }
  }
  visor->SetApplicationName(kVisorApplicationName);
  visor->SetOption(0);
  visor->SetExpressionCallback(&VisorExpression);
  // Set on each open, so a run in another mode takes away the callback left by an earlier mode 1
  // run.
  visor->SetSecondCallback(mode == kVisorMessagesToDialog ? &VisorMessage : nullptr);
  return visor->Run();
}

void CloseMacroVisor() {
  if (visor && visor->IsOpen()) visor->Close();
}

LONG EvaluateExpression(const char* expression, LONG mode, const char* member,
                        outside::VisorTextList* list) {
  try {
    shared::OwnedScriptValue answer;
    const std::u16string text = Widen(expression);
    RunLibraryFunctionUnguarded(u"EvaluateExpression",
                                {shared::ScriptArg::InitWideString(text.c_str())}, &answer);
    CScriptCollectionProxy object(answer.GetObject());
    if (mode != kVisorListMembers) return TryReadLong(object.Object(), u"Count").value_or(0);
    const std::u16string name = Widen(member);
    LONG count = 0;
    // An element whose member cannot be read still adds an entry and counts: three elements give
    // three entries and the answer 3.
    while (IScriptObject* next = object.Next()) {
      CScriptObjectProxy element(next);
      shared::CScriptString value;
      TryReadText(element.Object(), name.c_str(), value);
      if (list) list->push_back(Narrow(value.View()));
      ++count;
    }
    return count;
  } catch (...) {
    // The visor calls this through a plain function pointer, so exceptions end here and become 0.
    ErrorCodeFromException(std::current_exception());
    return 0;
  }
}

void OnVisorMessage(const char* text) { PassToMessageTarget(Widen(text)); }

void SetVisorMessageTarget(IDispatch* control) {
  // AddRef comes before Release, so passing the control already held cannot drop its last
  // reference.
  if (control) control->AddRef();
  if (visorMessageTarget) visorMessageTarget->Release();
  visorMessageTarget = control;
}

void ReleaseMacroVisor() {
  if (visor) visor->Release();
  visor = nullptr;
  SetVisorMessageTarget(nullptr);
}

void DravCbMacVsCallback(shared::ArgFrame* frame, shared::ScriptValue*) {
  shared::CScriptString text;
  frame->GetStringArg(0, text);
  PassToMessageTarget(text.View());
}

}  // namespace core
