/*
 * Opens dialogs through the "Dialogs" collection and keeps their data between openings. Opening
 * does not touch the store: the caller loads a record, passes it to the dialog and saves it again
 * under a name. The store is one process-wide map, filled by saving and emptied by the release
 * call. A separate fixed table gives the names of dialogs by id.
 */
#include "MacroDialogService.h"

#include <map>
#include <memory>
#include <string>

#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "bwpre/Errors.h"

namespace core {

namespace {

struct LibraryDialogName {
  int32_t id;
  const char16_t* name;
};

constexpr LibraryDialogName kLibraryDialogNames[] = {
    {101, u"APL_COEDT"},     {103, u"APL_COLPAL"},       {105, u"APL_GREDT"},
    {601, u"APL_FILEOPEN"},  {603, u"APL_FILESELECT"},   {1101, u"APL_CSTMKEY"},
    {1102, u"APL_CSTMTBX"},  {1106, u"APL_CSTMTBXDISP"}, {1107, u"APL_CSTMMENU"},
    {1601, u"APL_USERLINE"}, {1602, u"APL_USERPATTERN"},
};

std::map<std::u16string, std::unique_ptr<shared::OwnedScriptValue>>& SavedDialogData() {
  static std::map<std::u16string, std::unique_ptr<shared::OwnedScriptValue>> saved;
  return saved;
}

}  // namespace

int32_t OpenMacroDialog(int32_t index, SprValue* record, const SprValue& options, int32_t value) {
  using shared::ScriptArg;
  CScriptObjectProxy dialogs(u"Dialogs");
  const ScriptArg args[] = {ScriptArg::InitLong(index),
                            record ? ScriptArg::InitByRef(record) : shared::GetMissingArg(),
                            ScriptArg::InitRecord(&options), ScriptArg::InitLong(value)};
  const ScriptArg* list[] = {&args[0], &args[1], &args[2], &args[3]};
  shared::OwnedScriptValue answer;
  // A call that fails is answered like a cancelled dialog, so callers need only one path for "no
  // result".
  if (TryCallMethodByName(dialogs.Object(), u"Open", &answer, 4, list) != kCallDone) {
    return kMacroDialogCancelled;
  }
  try {
    return answer.ToLong();
  } catch (const CSprException&) {
    // An answer that does not convert to a number counts as cancelled. The error state is cleared
    // because the exception ends here and must not show up in later calls.
    SprClearErrorState();
    return kMacroDialogCancelled;
  }
}

void LoadMacroDialogRecord(const shared::CScriptString& name, shared::ScriptValue& data, int32_t) {
  data.Clear();
  // Emptied before the lookup, so an unknown name cannot leave the caller's old data in place.
  data.SetEmpty();
  auto it = SavedDialogData().find(std::u16string(name.View()));
  if (it != SavedDialogData().end()) data.Copy(*it->second);
}

int32_t SaveMacroDialogRecord(const shared::CScriptString& name, const SprValue& data, int32_t) {
  auto copy = std::make_unique<shared::OwnedScriptValue>();
  copy->Copy(data);
  // The copy is complete before the map is touched, so a failing copy leaves the earlier record
  // intact. An existing name is replaced.
  SavedDialogData()[std::u16string(name.View())] = std::move(copy);
  return 1;
}

void ReleaseMacroDialogRecords() { SavedDialogData().clear(); }

void AppLibraryDialogName(int32_t id, shared::CScriptString& text) {
  for (const LibraryDialogName& row : kLibraryDialogNames) {
    if (row.id == id) {
      text.SetText(row.name);
      return;
    }
  }
}

}  // namespace core
