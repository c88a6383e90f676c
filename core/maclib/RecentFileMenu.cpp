#include "RecentFileMenu.h"

#include "../proxies/ScriptCalls.h"
#include "AppLibraryState.h"

namespace core {

namespace {

// The path is the first member of a recent-file record.
constexpr int32_t kRecentFilePathKey = 1;

}  // namespace

void FillRecentFileMenu(const shared::CScriptString&, IScriptObject* menu, int32_t openStatus,
                        int32_t) {
  for (const auto& record : RecentFileRecords()) {
    shared::OwnedScriptValue path;
    const shared::ScriptArg key = shared::ScriptArg::InitLong(kRecentFilePathKey);
    const shared::ScriptArg* keys[] = {&key};
    if (TryGetRecordMember(*record, &path, 1, keys) != shared::kRecordRead) continue;
    shared::CScriptString text;
    path.ToScriptString(text);
    const shared::ScriptArg args[] = {shared::ScriptArg::InitString(text),
                                      shared::ScriptArg::InitBool(openStatus != 0)};
    const shared::ScriptArg* list[] = {&args[0], &args[1]};
    TryCallMethodByName(menu, u"Add", nullptr, 2, list);
  }
}

}  // namespace core
