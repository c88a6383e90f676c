/*
 * Builds the entries of a menu from the stored recent-file records, and erases the records that a
 * flags record marks. Both walk the list that RecentFileRecords() yields and read record members
 * through TryGetRecordMember with a single Long key. A member that cannot be read skips its entry
 * and the walk goes on.
 */
#include "RecentFileMenu.h"

#include "../proxies/ScriptCalls.h"
#include "AppLibraryState.h"

namespace core {

namespace {

// The path is the first member of a recent-file record.
constexpr int32_t kRecentFilePathKey = 1;

}  // namespace

bool RecentFilePath(const shared::ScriptValue& record, shared::CScriptString& path) {
  shared::OwnedScriptValue member;
  const shared::ScriptArg key = shared::ScriptArg::InitLong(kRecentFilePathKey);
  const shared::ScriptArg* keys[] = {&key};
  // path is written only after the member was read, so a false answer leaves the caller's text
  // unchanged.
  if (TryGetRecordMember(record, &member, 1, keys) != shared::kRecordRead) return false;
  member.ToScriptString(path);
  return true;
}

void RemoveRecentFiles(const shared::ScriptValue& flags) {
  const size_t count = RecentFileRecords().size();
  // From the last entry back, so that the indexes still to test stay put.
  for (size_t i = count; i-- > 0;) {
    shared::OwnedScriptValue flag;
    // Members count from 1, list indexes from 0: with three entries i runs 2, 1, 0 and tests
    // members 3, 2, 1.
    const shared::ScriptArg key = shared::ScriptArg::InitLong(static_cast<int32_t>(i + 1));
    const shared::ScriptArg* keys[] = {&key};
    if (TryGetRecordMember(flags, &flag, 1, keys) != shared::kRecordRead) continue;
    if (flag.ToLong() == 1) EraseRecentFileRecord(i);
  }
}

void FillRecentFileMenu(const shared::CScriptString&, IScriptObject* menu, int32_t openStatus,
                        int32_t) {
  for (const auto& record : RecentFileRecords()) {
    shared::CScriptString text;
    if (!RecentFilePath(*record, text)) continue;
    const shared::ScriptArg args[] = {shared::ScriptArg::InitString(text),
                                      shared::ScriptArg::InitBool(openStatus != 0)};
    const shared::ScriptArg* list[] = {&args[0], &args[1]};
    TryCallMethodByName(menu, u"Add", nullptr, 2, list);
  }
}

}  // namespace core
