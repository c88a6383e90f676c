/*
 * Keeps the application's default file folder, in memory and in one of two stores. The file
 * options hold it when their fixFolder setting is on; otherwise it is member 1 of the file
 * dialog's macro data record. Reading goes to the store just while the kept copy is empty, and
 * setting updates both. The two Drav functions offer this to scripts.
 */
#include "DefaultFilePath.h"

#include "../app/ApplicationSettings.h"
#include "../app/MacroDialogs.h"
#include "shared/ByNameCalls.h"

namespace core {

namespace {

constexpr int32_t kFolderMember = 1;

std::u16string& KeptFolder() {
  static std::u16string folder;
  return folder;
}

struct FileOptions {
  int32_t saveAsRead = 0;
  int32_t fixFolder = 0;
  shared::CScriptString folder;
};

FileOptions ReadFileOptions() {
  FileOptions options;
  GetFileOptionSettings(options.saveAsRead, options.fixFolder, options.folder);
  return options;
}

}  // namespace

std::u16string GetAppDefaultFilePath() {
  std::u16string& kept = KeptFolder();
  // An empty folder counts as not yet read, so the stores are asked again on the next call.
  if (!kept.empty()) return kept;
  const FileOptions options = ReadFileOptions();
  if (options.fixFolder) {
    kept = options.folder.View();
    return kept;
  }
  shared::OwnedScriptValue data;
  LoadMacroDialogData(kFileCommonDialogRow, data);
  shared::OwnedScriptValue member;
  const shared::ScriptArg key = shared::ScriptArg::InitLong(kFolderMember);
  const shared::ScriptArg* keys[] = {&key};
  if (shared::TryGetRecordMember(data, &member, 1, keys) == shared::kRecordRead) {
    shared::CScriptString text;
    member.ToScriptString(text);
    kept = text.View();
  }
  return kept;
}

void SetAppDefaultFilePath(const std::u16string& folder) {
  KeptFolder() = folder;
  const FileOptions options = ReadFileOptions();
  if (options.fixFolder) {
    // The two other options are written back as they were read, so only the folder changes.
    SetFileOptionSettings(options.saveAsRead, options.fixFolder,
                          shared::CScriptString(folder.c_str()));
    return;
  }
  shared::OwnedScriptValue data;
  LoadMacroDialogData(kFileCommonDialogRow, data);
  // Data that is not a record is replaced by an empty one. An existing record is kept, so its
  // other members survive the save.
  if (SprTypeOf(SprValueResolve(&data)->tag) != kSprTypeRecord) {
    data.Clear();
    data.InitRecord();
  }
  const shared::ScriptArg value = shared::ScriptArg::InitWideString(folder.c_str());
  const shared::ScriptArg key = shared::ScriptArg::InitLong(kFolderMember);
  const shared::ScriptArg* keys[] = {&key};
  shared::TrySetRecordMember(&data, value, 1, keys);
  SaveMacroDialogData(kFileCommonDialogRow, data);
}

// The next GetAppDefaultFilePath reads the store again.
void ForgetAppDefaultFilePath() { KeptFolder().clear(); }

void DravGetAplDefaultFilePath(shared::ArgFrame*, shared::ScriptValue* result) {
  const std::u16string folder = GetAppDefaultFilePath();
  result->InitFromScriptString(shared::CScriptString(folder.c_str()));
}

void DravSetAplDefaultFilePath(shared::ArgFrame* frame, shared::ScriptValue* result) {
  shared::CScriptString folder;
  frame->GetStringArg(0, folder);
  SetAppDefaultFilePath(std::u16string(folder.View()));
  result->SetEmpty();
}

}  // namespace core
