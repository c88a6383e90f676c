/*
 * Prompts for a document's password, reports the outcome to the requester, then passes any
 * password on to the document.
 */
#include "DocumentPassword.h"

#include <string>

#include "../app/GuardedMembers.h"
#include "../app/MacroCalls.h"
#include "../maclib/DocumentHelper.h"

namespace core {

void OnInquirePassword(IScriptObject* source, IScriptObject* document) {
  std::u16string password;
  // Only the return code decides: an empty password returned with 0 still counts as given.
  const bool given = AskDocumentPassword(document, &password, 0) == 0;
  TryPutLong(source, u"xbwCheckPasswordResult", given ? 1 : 0);
  if (given) TryCallWith(document, u"ChangePassword", {shared::ScriptArg::InitWideString(password.c_str())});
}

}  // namespace core
