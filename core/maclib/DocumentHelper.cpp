#include "DocumentHelper.h"

#include "../app/MacroCalls.h"
#include "../app/ObjectCreation.h"
#include "../commondialogs/DocumentPasswordDialog.h"
#include "../commondialogs/FileAccess.h"
#include "win/Text.h"

namespace core {

namespace {

constexpr char16_t kDocumentHelperProgId[] = u"BW.Document.1";
constexpr int32_t kHelperNotAsked = -8;
// The password prompt's answer when it was cancelled or could not ask.
constexpr int32_t kPromptCancelled = 1;
// The share code of an open that lets other readers keep the file open.
constexpr int kShareWithReaders = 0;
// The open mode that only reads.
constexpr int kReadOnly = 0;

IScriptObject*& KeptHelper() {
  static IScriptObject* helper = nullptr;
  return helper;
}

}  // namespace

IScriptObject* GetDocumentHelper() {
  IScriptObject*& kept = KeptHelper();
  if (!kept) kept = CreateObjectByProgID(shared::CScriptString(kDocumentHelperProgId));
  if (kept) kept->AddRef();
  return kept;
}

void ReleaseDocumentHelper() {
  IScriptObject*& kept = KeptHelper();
  if (kept) kept->Release();
  kept = nullptr;
}

int32_t CheckDocumentPath(IScriptObject* helper, const char16_t* path, int32_t openFlags,
                          int32_t /*reserved1*/, int32_t /*reserved2*/,
                          shared::ScriptValue* /*resultValue*/, int32_t flags, int32_t /*remote*/) {
  if (!helper || !path) return kHelperNotAsked;
  shared::OwnedScriptValue opened;
  if (TryCallWith(helper, u"OpenFile",
                  {shared::ScriptArg::InitWideString(path), shared::ScriptArg::InitLong(openFlags),
                   shared::ScriptArg::InitLong(flags)},
                  &opened) != kCallDone) {
    return kHelperNotAsked;
  }
  return opened.ToLong();
}

int32_t AskDocumentPassword(IScriptObject* document, std::u16string* password,
                            int32_t /*reserved*/) {
  if (password) password->clear();
  if (!document) return kPromptCancelled;
  shared::OwnedScriptValue fullName;
  if (shared::TryGetPropertyByName(document, u"FullName", &fullName) != kCallDone)
    return kPromptCancelled;
  shared::CScriptString path;
  fullName.ToScriptString(path);
  // A document never saved has no file, so no password to ask for.
  if (path.Length() == 0) return 0;
  // The dialog tests each entry against the file itself, so the file is
  // opened once more beside the helper's own use of it: for reading only
  // (a read-only document is tested like any other), sharing it, since the
  // helper keeps it open, and by its whole wide name.
  CBxFileInfo* file = files::GetFreeFileInfo();
  if (!file) return kPromptCancelled;
  if (file->OpenFile(CBxWString(std::u16string(path.View()).c_str()), kReadOnly,
                     kShareWithReaders) < 0) {
    file->Close();
    return kPromptCancelled;
  }
  std::string typed;
  const files::PasswordAnswer answer = files::AskDocumentPassword(file, nullptr, &typed);
  file->Close();
  if (answer == files::PasswordAnswer::kCancelled) return kPromptCancelled;
  if (password) *password = win::AnsiToWideLenient(typed);
  return 0;
}

bool IsExistingFile(const char16_t* path) {
  if (!path) return false;
  IScriptObject* helper = GetDocumentHelper();
  if (!helper) return false;
  shared::OwnedScriptValue exists;
  const bool asked = TryCallWith(helper, u"ExistFile", {shared::ScriptArg::InitWideString(path)},
                                 &exists) == kCallDone;
  helper->Release();
  return asked && exists.ToBoolean();
}

}  // namespace core
