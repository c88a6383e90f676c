/*
 * Reads properties of run-time objects by name and turns failures into plain answers where the
 * caller only wants a state. The two host queries absorb both kinds of exception, the run time's
 * and the class library's, and then fall through to a default result.
 */
#include "shell/services/HostCalls.h"

#include "shell/services/DocumentError.h"
#include "bwpre/Errors.h"
#include "com/Dispatch.h"
#include "shared/ScriptArgFrame.h"
#include "win/Text.h"
#include "zidu/Exceptions.h"

namespace {

// The locale the automation name lookup is asked in.
constexpr DWORD kHostCallLocale = 2048;

}  // namespace

BOOL GetPropertyById(IScriptObject* object, const char* name, shared::ScriptValue* result) {
  // A name that cannot be converted becomes an empty one, which is left to the lookup to refuse.
  std::u16string wide = win::AnsiToWide(name).value_or(std::u16string());
  LPOLESTR names[] = {wide.data()};
  LONG id = kSprUnknownMember;
  const HRESULT answer = object->GetIDsOfNames(IID_NULL, names, 1, kHostCallLocale, &id);
  if (answer == E_OUTOFMEMORY) ThrowMemoryException();
  if (FAILED(answer)) return FALSE;
  shared::ScriptArgFrame frame(0, nullptr);
  object->InvokeMember(id, nullptr, kSprInvokeGetByName, frame.Frame(), result);
  return TRUE;
}

HWND GetHostMainWindow() {
  IScriptObject* root = SprGlobalObject();
  if (!root) return nullptr;
  shared::OwnedScriptValue value;
  HWND window = nullptr;
  try {
    if (GetPropertyByName(root, u"hWnd", &value)) {
      window = BwHandleFromValue<HWND>(static_cast<DWORD>(value.ToLong()));
    }
  } catch (const CSprException&) {
    SprClearErrorState();
  } catch (CException* e) {
    // Class library exceptions are thrown as pointers, so the handler has to delete the object it
    // caught.
    e->Delete();
  }
  // Placed after the handlers so that the root's reference is also given back when reading the
  // property threw one of these.
  root->Release();
  return window;
}

IScriptObject* GetGlobalObjectByName(const char16_t* name) { return SprObjectOfName(name); }

bool IsHostDisplayFullScreen(IScriptObject* host) {
  if (!host) return false;
  shared::OwnedScriptValue value;
  try {
    return GetPropertyByName(host, u"DisplayFullScreen", &value) && value.ToBoolean();
  } catch (const CSprException&) {
    SprClearErrorState();
  } catch (CException* e) {
    e->Delete();
  }
  return false;
}
