/*
 * Answers two yes-or-no questions for the application's start, about the kind of start and about
 * the class of a file; whatever cannot be read counts as no.
 */
#include "FileFrontEnd.h"

#include "../app/GuardedMembers.h"
#include "../app/ObjectAccessors.h"
#include "../app/StartContext.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "com/ComApi.h"
#include "com/OleContainer.h"

namespace core {

namespace {

bool GuardedBoolean(IScriptObject* object, const char16_t* name) {
  shared::OwnedScriptValue value;
  return TryGetPropertyByName(object, name, &value) == kCallDone && value.ToBoolean();
}

}  // namespace

bool IsSpecialStart() {
  if (IsTransparencyEditing()) return true;
  CDocumentProxy document;
  if (GuardedBoolean(document.Object(), u"xbwBAM")) return true;
  CScriptObjectProxy root(TryGetRootObject());
  return GuardedBoolean(root.Object(), u"RunEmbedded");
}

BOOL IsOwnDocumentFile(const char16_t* path) {
  if (!path || !*path) return FALSE;
  CLSID own{};
  // Without a registered class there is nothing to compare with, so the answer is FALSE before the
  // file is touched.
  if (FAILED(CLSIDFromProgID(kOwnDocumentProgID, &own))) return FALSE;
  CLSID found{};
  return SUCCEEDED(GetClassFile(path, &found)) && found == own;
}

}  // namespace core
