#include "FrontEndEvents.h"

#include "../app/CoreErrors.h"
#include "../app/GuardedMembers.h"
#include "shared/ByNameCalls.h"

namespace core {

namespace {

constexpr UINT kSaveQuestionButtons = 1;

}  // namespace

void OnMousePointFirst(double, double) {}
void HandleDroppedFiles(IScriptObject*, IScriptObject*, int32_t, int32_t, int32_t) {}

int32_t ConfirmSaveOnClose(IScriptObject* document, int32_t reason) {
  if (reason == kCloseWithoutAsking) return 0;
  if (TryReadBoolean(document, u"Saved").value_or(true)) return 0;
  shared::CScriptString name;
  TryReadText(document, u"Name", name);
  shared::OwnedScriptValue info;
  info.InitRecord();
  const shared::ScriptArg value = shared::ScriptArg::InitString(name);
  const shared::ScriptArg key = shared::ScriptArg::InitWideString(u"PLACE01");
  const shared::ScriptArg* keys[] = {&key};
  shared::TrySetRecordMember(&info, value, 1, keys);
  return ReportError(kSaveBeforeCloseQuestion, kSaveQuestionButtons, &info) ==
                 kCloseWithoutSavingAnswer
             ? 0
             : 1;
}

}  // namespace core
