#include "DocumentHelper.h"

#include "../app/MacroCalls.h"
#include "../app/ObjectCreation.h"

namespace core {

namespace {

constexpr char16_t kDocumentHelperProgId[] = u"BW.Document.1";
constexpr int32_t kHelperNotAsked = -8;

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
  if (!document) return 1;
  shared::OwnedScriptValue has;
  if (shared::TryGetPropertyByName(document, u"HasPassword", &has) != kCallDone) return 1;
  return has.ToBoolean() ? 1 : 0;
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
