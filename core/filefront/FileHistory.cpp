/*
 * Serves three operations on records shared with the macro runtime: dropping a path from the
 * recent files, opening the file that an entry record describes, and searching a two-dimensional
 * list for a save type. Members are reached by keys that count from 1. An unreadable member stops
 * an open when it is the path, while in the search it costs just its own row. Nothing is kept here
 * between calls.
 */
#include "FileHistory.h"

#include "../maclib/AppLibraryState.h"
#include "../maclib/RecentFileMenu.h"
#include "DocumentOpenPath.h"
#include "bwpre/Record.h"
#include "shared/ByNameCalls.h"

namespace core {

namespace {

using shared::ScriptArg;

constexpr int32_t kSaveTypeColumn = 4;

// Member key of a record, converted as the caller asks; false when the
// member cannot be read.
bool ReadMember(const shared::ScriptValue& record, int32_t key, shared::OwnedScriptValue* out) {
  const ScriptArg arg = ScriptArg::InitLong(key);
  const ScriptArg* keys[] = {&arg};
  return shared::TryGetRecordMember(record, out, 1, keys) == shared::kRecordRead;
}

}  // namespace

void RemoveFromFileHistory(const std::u16string& path) {
  shared::OwnedScriptValue flags;
  flags.InitRecord();
  // The index moves on for matches and non-matches alike, so flag n belongs to the nth recent
  // file. With three entries of which the second matches, flags becomes {0, 1, 0}. An entry whose
  // path cannot be read gets 0, as a non-match does.
  int32_t index = 1;
  for (const auto& record : RecentFileRecords()) {
    shared::CScriptString entry;
    const bool same = RecentFilePath(*record, entry) && entry.View() == path;
    shared::OwnedScriptValue flag;
    flag.SetLong(same ? 1 : 0);
    shared::AssignRuntimeSlot(flags, index++, flag);
  }
  RemoveRecentFiles(flags);
}

void DravCbExecuteFileHistory(shared::ArgFrame* frame, shared::ScriptValue* result) {
  shared::OwnedScriptValue entry;
  frame->CopyArg(0, entry);
  if (SprTypeOf(SprValueResolve(&entry)->tag) != kSprTypeRecord) {
    result->SetLong(0);
    return;
  }
  shared::OwnedScriptValue form, forced, mode, path;
  // The results for members 2 to 4 are not tested, so an entry lacking them still goes on to the
  // open; the path below is the one member it cannot do without.
  ReadMember(entry, 2, &form);
  ReadMember(entry, 3, &forced);
  ReadMember(entry, 4, &mode);
  if (!ReadMember(entry, 1, &path)) {
    result->SetLong(0);
    return;
  }
  shared::CScriptString text;
  path.ToScriptString(text);
  const uint32_t opened =
      OpenDocumentByPath(std::u16string(text.View()), form.ToBoolean() ? 1 : 0,
                         forced.ToBoolean() ? 1 : 0, mode.ToLong(), 0, 0, 0, 0, 1);
  result->SetLong(static_cast<int32_t>(opened));
}

void DravFileCanUseSaveType(shared::ArgFrame* frame, shared::ScriptValue* result) {
  shared::CScriptString type;
  frame->GetStringArg(0, type);
  shared::OwnedScriptValue list;
  frame->CopyArg(1, list);
  const SprValue* resolved = SprValueResolve(&list);
  if (list.IsMissing() || SprTypeOf(resolved->tag) != kSprTypeRecord) {
    result->SetBoolean(false);
    return;
  }
  const auto count = static_cast<int32_t>(SprArrayCount(&resolved->payload));
  for (int32_t row = 1; row <= count; ++row) {
    const ScriptArg keys[] = {ScriptArg::InitLong(row), ScriptArg::InitLong(kSaveTypeColumn)};
    const ScriptArg* path[] = {&keys[0], &keys[1]};
    shared::OwnedScriptValue element;
    if (shared::TryGetRecordMember(list, &element, 2, path) != shared::kRecordRead) continue;
    shared::CScriptString text;
    element.ToScriptString(text);
    if (text.View() == type.View()) {
      result->SetBoolean(true);
      return;
    }
  }
  result->SetBoolean(false);
}

}  // namespace core
