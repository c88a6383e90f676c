/*
 * Reads one boolean of the current document once a document is known to be open, for C++ callers
 * and scripts alike; an unreadable property counts as FALSE.
 */
#include "InplaceServer.h"

#include "../commands/DocumentCommands.h"
#include "../proxies/ScriptObjectProxy.h"
#include "GuardedMembers.h"

namespace core {

BOOL IsInplaceServer() {
  if (OpenDocumentCount() < 1) return FALSE;
  const CDocumentProxy document;
  return TryReadBoolean(document.Object(), u"xbwInplaceServer").value_or(false) ? TRUE : FALSE;
}

void DravIsInplaceServer(shared::ArgFrame*, shared::ScriptValue* result) {
  result->SetBoolean(IsInplaceServer() != FALSE);
}

}  // namespace core
