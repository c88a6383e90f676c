/*
 * Answers macro calls about documents: arguments come in through an argument frame, the answer
 * goes into the result value, and a refusal leaves as a raised script error. Looking up a document
 * walks the "Documents" collection and compares full names without regard to case. Running a
 * document macro passes its checks in a fixed order, grayout mode first and the macro's existence
 * second, before input mode is ended and the macro library gets the name.
 */
#include "DocumentNatives.h"

#include <exception>

#include "../commands/DocumentCommands.h"
#include "../commands/GrayoutModes.h"
#include "../filefront/FileFrontEnd.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "CoreErrors.h"
#include "GuardedMembers.h"
#include "MacroCalls.h"
#include "MacroEngineHost.h"
#include "bwmisc32/MiscString.h"
#include "bwpre/Errors.h"
#include "com/AutomationErrors.h"

namespace core {

namespace {

using shared::ScriptArg;

constexpr int32_t kCloseWithoutSaving = 3;
constexpr int32_t kAskingMode = 1;
constexpr int32_t kFirstOption = 1;
constexpr int32_t kLastOption = 3;
constexpr int32_t kEndInputModeCommand = 5005;

// Whether the macro collection has a macro of that name: a call that
// raises the run time's member-not-found error tells it has not; any other
// error is cleared and ignored.
bool MacroExists(IScriptObject* macros, const shared::CScriptString& name) {
  const ScriptArg argument = ScriptArg::InitString(name);
  const ScriptArg* args[] = {&argument};
  try {
    shared::OwnedScriptValue ignored;
    // The default member is called just to see whether it raises an error; the value it returns is
    // thrown away.
    CallMethodById(macros, kSprDefaultMember, &ignored, 1, args);
  } catch (const CSprException& e) {
    const bool missing = e.Number() == SprErrMemberNotFound;
    SprClearErrorState();
    return !missing;
  } catch (...) {
    // An exception of another type also counts as "present", so the caller goes on to run the
    // macro instead of reporting it missing.
    ErrorCodeFromException(std::current_exception());
  }
  return true;
}

// The framework's OLE error for an index the collection does not have, as
// the run time passes it to the macro (its number "subscript out of
// range", its result code DISP_E_BADINDEX).
[[noreturn]] void RaiseBadIndex() {
  constexpr int32_t kSubscriptOutOfRange = 9;
  SprSetErrorInfo(0, u"", DISP_E_BADINDEX, 0, kSubscriptOutOfRange, nullptr, 0, 0);
  SprThrowPendingError();
}

}  // namespace

IScriptObject* FindDocumentByFullName(const shared::CScriptString& name) {
  CScriptObjectProxy documents(TryGetGlobalObject(u"Documents"));
  IScriptObject* found = nullptr;
  ForEachItem(documents.Object(), [&](IScriptObject* document) {
    shared::CScriptString fullName;
    // A document whose full name cannot be read is passed over like one that does not match.
    if (!TryReadText(document, u"FullName", fullName) ||
        MiscStrCmpW(fullName.Text(), name.Text(), MISC_CMP_FOLD_CASE_WIDTH) != 0) {
      return true;
    }
    // The found pointer outlives this visit, so it needs a reference of its own; the caller
    // releases it.
    document->AddRef();
    found = document;
    return false;
  });
  return found;
}

void DravGetDocumentsItem(shared::ArgFrame* frame, shared::ScriptValue* result) {
  // The count is tested first, so the first argument is not looked at in an empty frame.
  if (frame->count == 0 || frame->PeekArg(0).IsMissing()) {
    IScriptObject* documents = TryGetGlobalObject(u"Documents");
    if (!documents) {
      shared::MakeObjectValueOrNothing(*result, nullptr);
      return;
    }
    shared::MakeObjectValue(*result, documents, 1);
    documents->Release();
    if (!SprValueIsValidRef(result)) {
      result->Clear();
      result->SetEmpty();
    }
    return;
  }
  shared::OwnedScriptValue item;
  shared::CopyValueCheckRefOwned(item, *SprValueResolve(&frame->PeekArg(0)), kSprTagObject);
  // A number is not taken as an index: Item(1) gives Empty, not the first document.
  if (SprTypeOf(item.tag) != kSprTypeString) {
    result->SetEmpty();
    return;
  }
  shared::CScriptString name;
  item.ToScriptString(name);
  // An empty text skips the walk and ends in the same bad-index error as an unknown name.
  IScriptObject* document = name.Length() == 0 ? nullptr : FindDocumentByFullName(name);
  if (!document) RaiseBadIndex();
  shared::MakeObjectValue(*result, document, 1);
  document->Release();
}

void DravGetSaveOptionOnClose(shared::ArgFrame* frame, shared::ScriptValue* result) {
  const int32_t mode = frame->GetLongArg(0);
  const int32_t option = frame->GetLongArg(1);
  // Mode 0 is settled before the option is checked, so (0, 99) still gives 3.
  if (mode == 0) {
    result->SetLong(kCloseWithoutSaving);
    return;
  }
  // For example (1, 2) passes and gives 2, while (1, 4) and (2, 1) raise the error.
  if (mode > kAskingMode || option < kFirstOption || option > kLastOption) {
    RaiseMacroError(kBadSaveOption, nullptr);
  }
  result->SetLong(option);
}

void DravDocumentRun(shared::ArgFrame* frame, shared::ScriptValue*) {
  shared::CScriptString name;
  frame->GetStringArg(0, name);
  if (CheckGrayoutMode(kDocumentRunGrayoutMode)) RaiseMacroError(kDocumentRunRefused, nullptr);
  CScriptObjectProxy document(TryGetGlobalObject(u"Document"));
  CScriptObjectProxy macros(TryReadObject(document.Object(), u"DocumentMacros"));
  bool exists = false;
  {
    // The temporary project lasts for the lookup alone; it is gone before an error is raised or
    // the macro runs. When it cannot be made, the call ends without an error and without running
    // anything.
    const TemporaryCurrentProject current;
    if (!current.Made()) return;
    exists = MacroExists(macros.Object(), name);
  }
  if (!exists) RaiseMacroError(kDocumentMacroMissing, nullptr);
  EnsureMacroExecLibrary();
  // Input mode ends after the checks, so a refused or missing macro leaves it as it was.
  ExecuteDocumentCommand(document.Object(), kEndInputModeCommand);
  RunLibraryFunctionUnguarded(u"MACLIB_RunDocumentMacro", {ScriptArg::InitString(name)});
}

void DravCbOleIsOwnFile(shared::ArgFrame* frame, shared::ScriptValue* result) {
  shared::CScriptString path;
  if (frame->count > 0 && !frame->PeekArg(0).IsMissing()) {
    shared::OwnedScriptValue argument;
    shared::CopyValueCheckRefOwned(argument, *SprValueResolve(&frame->PeekArg(0)), kSprTagObject);
    // The path stays empty for a missing argument, but a present argument that is no text is
    // answered here without asking about a file.
    if (SprTypeOf(argument.tag) != kSprTypeString) {
      result->SetBoolean(false);
      return;
    }
    argument.ToScriptString(path);
  }
  result->SetBoolean(IsOwnDocumentFile(path.Text()) != FALSE);
}

}  // namespace core
