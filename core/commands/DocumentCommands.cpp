/*
 * Runs component methods by number through the document's "EC". ExecuteDocumentCommand turns
 * failures into 0, so a 0 may be an answer or a failure, while ExecuteCommandNumber lets errors
 * through and ExecuteCommandNumberReporting wraps it for callers that must tell the two apart.
 */
#include "DocumentCommands.h"

#include <exception>

#include "../app/CoreErrors.h"
#include "../app/GuardedMembers.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "bwpre/Errors.h"

namespace core {

int16_t ExecuteDocumentCommand(IScriptObject* document, int32_t method) {
  const shared::ScriptArg arg = shared::ScriptArg::InitLong(method);
  const shared::ScriptArg* args[] = {&arg, &shared::GetMissingArg(), &shared::GetMissingArg()};
  shared::OwnedScriptValue answer;
  if (TryCallMethodByName(document, u"EC", &answer, 3, args) != kCallDone) return 0;
  try {
    return static_cast<int16_t>(answer.ToLong());
  } catch (const CSprException&) {
    // Clears the recorded error, since this failure ends here as a plain 0.
    SprClearErrorState();
    return 0;
  }
}

int16_t ExecuteCommandNumber(int32_t method) {
  if (OpenDocumentCount() == 0) return 0;
  const CDocumentProxy document;
  return document.ExecuteCommand(static_cast<int16_t>(method), shared::GetMissingArg(),
                                 shared::GetMissingArg());
}

int ExecuteCommandNumberReporting(int32_t method) {
  try {
    ExecuteCommandNumber(method);
    // Also reached when no document is open: the method's own answer, 0 included, is dropped.
    return 1;
  } catch (...) {
    ReportError(ErrorCodeFromException(std::current_exception()), 1, nullptr);
    return 0;
  }
}

int32_t OpenDocumentCount() {
  CScriptObjectProxy documents(u"Documents");
  return TryReadLong(documents.Object(), u"Count").value_or(0);
}

}  // namespace core
