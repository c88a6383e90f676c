/*
 * Makes the one run-time call behind each generated proxy member. The type of the address, name or
 * dispatch id, picks the overload, and the access picks the run-time function.
 */
#include "ProxyMembers.h"

#include <exception>

namespace core {

void ClearProxyFailure() {
  // Called for its handling of the exception; the error code it answers is dropped.
  shared::ScriptErrorCodeFromException(std::current_exception());
  SprClearErrorState();
}

void InvokeProxyMember(IScriptObject* object, const char16_t* name, ProxyAccess access,
                       shared::ScriptValue* result, uint32_t count,
                       const shared::ScriptArg* const* args) {
  switch (access) {
    case ProxyAccess::Get:
      // The by-name property read takes no arguments, so a get with one index (count 1) goes out
      // as a method call.
      if (count == 0) {
        shared::GetPropertyByName(object, name, result);
      } else {
        shared::CallMethodByName(object, name, result, count, args);
      }
      return;
    case ProxyAccess::Put:
      shared::PutPropertyByName(object, name, count, args);
      return;
    case ProxyAccess::Method:
      shared::CallMethodByName(object, name, result, count, args);
      return;
  }
}

void InvokeProxyMember(IScriptObject* object, LONG id, ProxyAccess access,
                       shared::ScriptValue* result, uint32_t count,
                       const shared::ScriptArg* const* args) {
  switch (access) {
    case ProxyAccess::Get:
      // By id the arguments travel with the get itself, whatever their count.
      shared::GetPropertyById(object, id, result, count, args);
      return;
    case ProxyAccess::Put:
      shared::PutPropertyById(object, id, count, args);
      return;
    case ProxyAccess::Method:
      shared::CallMethodById(object, id, result, count, args);
      return;
  }
}

}  // namespace core
