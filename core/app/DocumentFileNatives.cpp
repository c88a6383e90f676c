#include "DocumentFileNatives.h"

#include <exception>
#include <initializer_list>
#include <string>
#include <vector>

#include "../filefront/DocumentOpenPath.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "ApplicationViewMode.h"
#include "CoreErrors.h"
#include "GuardedMembers.h"
#include "MacroCalls.h"
#include "WindowCaptions.h"
#include "bwpre/Errors.h"
#include "shared/ByNameCalls.h"
#include "shared/ScriptString.h"

namespace core {

namespace {

using shared::ScriptArg;

// Argument i as a value the function owns: a reference is read through,
// and one that no longer refers to a live value raises object-required
// before anything is done.
void OwnArgument(const shared::ArgFrame* frame, uint32_t i, shared::OwnedScriptValue& owned) {
  if (i >= frame->count) return;
  const SprValue& given = frame->PeekArg(i);
  const SprValue* value = SprValueResolve(&given);
  if (SprTypeOf(given.tag) == kSprTypeByRef &&
      (!value || (SprTypeOf(value->tag) == kSprTypeObject && !SprValueIsValidRef(value)))) {
    SprRaiseError(SprErrObjectRequired);
  }
  if (value) owned.Copy(*value);
}

// A value passed on unchanged, keeping its type (text through holder);
// kinds without an argument form of their own go by reference.
ScriptArg Unchanged(shared::OwnedScriptValue& value, shared::CScriptString& holder) {
  switch (value.Type()) {
    case shared::ScriptType::Empty:
      return ScriptArg::InitMissing();
    case shared::ScriptType::Boolean:
      return ScriptArg::InitBool(value.ToBoolean());
    case shared::ScriptType::Short:
      return ScriptArg::InitShort(static_cast<int16_t>(value.ToLong()));
    case shared::ScriptType::Long:
      return ScriptArg::InitLong(value.ToLong());
    case shared::ScriptType::String:
      // The callee gets a copy of its own, not the holder's text.
      value.ToScriptString(holder);
      return ScriptArg::InitWideString(holder.Text() ? holder.Text() : u"");
    case shared::ScriptType::Object:
      return ScriptArg::InitObject(static_cast<IScriptObject*>(value.payload.object));
    default:
      return ScriptArg::InitByRef(&value);
  }
}

bool IsEmptyArgument(const shared::OwnedScriptValue& value) { return value.IsMissing(); }

// A file name is text (or an object standing for one); a record or an
// array cannot become one, so the run time's type mismatch is raised
// before anything is closed, loaded or saved.
void CheckFileNameArgument(const shared::OwnedScriptValue& value) {
  const uint32_t type = SprTypeOf(value.tag);
  if (type == kSprTypeRecord || type == kSprTypeArray) SprRaiseError(SprErrTypeMismatch);
}

// The last argument as the document object, AddRef'd; null for a value
// that is no live object.
IScriptObject* DocumentArgument(const shared::ArgFrame* frame) {
  return frame->count == 0 ? nullptr : core::ObjectArgument(frame, frame->count - 1);
}

struct Released {
  IScriptObject* object;
  ~Released() {
    if (object) object->Release();
  }
};

int32_t OpenDocumentCount() {
  CScriptObjectProxy documents(TryGetGlobalObject(u"Documents"));
  return TryReadLong(documents.Object(), u"Count").value_or(0);
}

}  // namespace

void RegisterDocumentMoniker(IScriptObject* document) {
  shared::OwnedScriptValue fullName;
  if (!shared::GetPropertyByName(document, u"FullName", &fullName)) return;
  shared::CScriptString text;
  const ScriptArg name = Unchanged(fullName, text);
  const ScriptArg* args[] = {&name};
  shared::OwnedScriptValue ignored;
  CallMethodByName(document, u"RegisterMonikerRot", &ignored, 1, args);
}

namespace {

void PutSaved(IScriptObject* document, bool saved) {
  const ScriptArg value = ScriptArg::InitBool(saved);
  const ScriptArg* args[] = {&value};
  PutPropertyByName(document, u"Saved", 1, args);
}

// Argument i as plane letters: empty stands for all planes, anything else
// is converted to text.
std::u16string PlaneLetters(const shared::OwnedScriptValue& value) {
  if (IsEmptyArgument(value)) return kAllPlanes;
  shared::CScriptString text;
  value.ToScriptString(text);
  return text.Text() ? std::u16string(text.Text()) : std::u16string();
}

// Closes the windows of document (the run time's "Document" when null),
// all of them or, with keepCurrent 1, all but its current window. Each
// close is one the user asked for (IsQuitFromUI), closing without saving
// (3). Exceptions pass to the caller.
void CloseWindowsOf(IScriptObject* document, int32_t keepCurrent) {
  CScriptObjectProxy current(document ? (document->AddRef(), document)
                                      : TryGetGlobalObject(u"Document"));
  if (!current.Object()) return;
  shared::OwnedScriptValue windowsValue;
  shared::GetPropertyByName(current.Object(), u"Windows", &windowsValue);
  CScriptCollectionProxy windows(windowsValue.GetObject());
  shared::OwnedScriptValue currentWindow;
  shared::GetPropertyByName(windows.Object(), u"Current", &currentWindow);
  IScriptObject* kept = currentWindow.Type() == shared::ScriptType::Object
                            ? static_cast<IScriptObject*>(currentWindow.payload.object)
                            : nullptr;
  CScriptObjectProxy application(TryGetRootObject());
  while (IScriptObject* window = windows.Next()) {
    const Released release{window};
    if (keepCurrent == 1 && window == kept) continue;
    const ScriptArg yes = ScriptArg::InitBool(true);
    const ScriptArg* yesArgs[] = {&yes};
    if (application.Object()) {
      shared::PutPropertyByName(application.Object(), u"IsQuitFromUI", 1, yesArgs);
    }
    const ScriptArg reason = ScriptArg::InitLong(3);
    const ScriptArg* closeArgs[] = {&reason};
    shared::OwnedScriptValue ignored;
    shared::CallMethodByName(window, u"Close", &ignored, 1, closeArgs);
  }
}

enum AfterCall : unsigned {
  kNothingAfter = 0,
  kRefreshCaptions = 1,
  kMarkSaved = 2,
  kRegisterMoniker = 4,
  // Before the call: the other windows of the current document close.
  kCloseOtherWindows = 8,
  // The call is made without asking whether any document is open.
  kNoCountCheck = 16,
  // No open document is no error.
  kSilentWithoutDocuments = 32,
  kMarkUnsaved = 64,
};

// The common frame of the save functions: errors are deferred to the
// caller, no open document reports kNoOpenDocument, the member is called
// by name on the document and the steps after it run in order. The
// member's result as a long, 0 when it did not run.
void RunDocumentMember(shared::ArgFrame* frame, shared::ScriptValue* result, const char16_t* member,
                       const std::vector<ScriptArg>& args, unsigned after) {
  int32_t answer = 0;
  {
    const ErrorDeferralScope deferred;
    IScriptObject* document = DocumentArgument(frame);
    const Released release{document};
    uint32_t error = 0;
    try {
      if ((after & kNoCountCheck) == 0 && OpenDocumentCount() == 0) {
        if ((after & kSilentWithoutDocuments) == 0) error = kNoOpenDocument;
      } else {
        if ((after & kCloseOtherWindows) && ApplicationViewMode() != kCatalogViewMode) {
          CloseWindowsOf(nullptr, 1);
        }
        std::vector<const ScriptArg*> pointers;
        for (const ScriptArg& arg : args) pointers.push_back(&arg);
        shared::OwnedScriptValue called;
        CallMethodByName(document, member, &called, static_cast<uint32_t>(pointers.size()),
                         pointers.data());
        answer = called.ToLong();
        if (after & kRefreshCaptions) RefreshWindowCaptions(document, false);
        if (after & kMarkSaved) PutSaved(document, true);
        if (after & kMarkUnsaved) PutSaved(document, false);
        if (after & kRegisterMoniker) RegisterDocumentMoniker(document);
      }
    } catch (...) {
      error = static_cast<uint32_t>(ErrorCodeFromException(std::current_exception()));
    }
    if (error != 0) ReportError(error, 1, nullptr);
  }
  result->SetLong(answer);
}

// How an argument is passed on to the member.
enum class Pass {
  kUnchanged,
  kPlanes,       // empty: all planes; else its text
  kBoolean,      // empty: false
  kBooleanTrue,  // empty: true
  kInteger,
  kIntegerOne,  // empty: 1
};

// Reads the arguments (all before the document) as the passes say and
// runs the member on the document.
void RunConverted(shared::ArgFrame* frame, shared::ScriptValue* result, const char16_t* member,
                  std::initializer_list<Pass> passes, unsigned after) {
  const size_t count = passes.size();
  std::vector<shared::OwnedScriptValue> owned(count);
  std::vector<shared::CScriptString> texts(count);
  std::vector<std::u16string> planes(count);
  for (uint32_t i = 0; i < count; ++i) OwnArgument(frame, i, owned[i]);
  // Every function with arguments takes the file name first.
  if (count > 0) CheckFileNameArgument(owned[0]);
  std::vector<ScriptArg> args;
  size_t i = 0;
  for (Pass pass : passes) {
    const bool empty = IsEmptyArgument(owned[i]);
    switch (pass) {
      case Pass::kUnchanged:
        args.push_back(Unchanged(owned[i], texts[i]));
        break;
      case Pass::kPlanes:
        planes[i] = PlaneLetters(owned[i]);
        args.push_back(ScriptArg::InitWideString(planes[i].c_str()));
        break;
      case Pass::kBoolean:
        args.push_back(ScriptArg::InitBool(owned[i].ToBoolean()));
        break;
      case Pass::kBooleanTrue:
        args.push_back(ScriptArg::InitBool(empty || owned[i].ToBoolean()));
        break;
      case Pass::kInteger:
        args.push_back(ScriptArg::InitLong(owned[i].ToLong()));
        break;
      case Pass::kIntegerOne:
        args.push_back(ScriptArg::InitLong(empty ? 1 : owned[i].ToLong()));
        break;
    }
    ++i;
  }
  RunDocumentMember(frame, result, member, args, after);
}

// (FileName, Comment, Password, Keyword, SavePlane, Type, Readonly).
constexpr std::initializer_list<Pass> kSaveAsPasses = {
    Pass::kUnchanged,  Pass::kUnchanged, Pass::kUnchanged, Pass::kUnchanged,
    Pass::kIntegerOne, Pass::kUnchanged, Pass::kBoolean};

// The window closing of XBWCLOSE and CLOSEWINDOWSOFDOC: a caught
// exception ends the walk and is reported.
void CloseWindowsReporting(IScriptObject* document, int32_t keepCurrent) {
  const ErrorDeferralScope deferred;
  try {
    CloseWindowsOf(document, keepCurrent);
  } catch (...) {
    ReportError(static_cast<uint32_t>(ErrorCodeFromException(std::current_exception())), 1,
                nullptr);
  }
}

// The loads: (FileName, Password, FilePlane, InputPlane[, Form, Forced,
// mode]), nothing at all without the run time's application object.
void RunLoad(shared::ArgFrame* frame, shared::ScriptValue* result, const char16_t* member,
             std::initializer_list<Pass> passes, unsigned after) {
  CScriptObjectProxy application(TryGetRootObject());
  if (!application.Object()) {
    result->SetLong(0);
    return;
  }
  RunConverted(frame, result, member, passes, after);
}

constexpr std::initializer_list<Pass> kLoadPasses = {
    Pass::kUnchanged, Pass::kUnchanged, Pass::kPlanes, Pass::kUnchanged,
    Pass::kBoolean,   Pass::kBoolean,   Pass::kInteger};

}  // namespace

void XbwOpen(shared::ArgFrame* frame, shared::ScriptValue* result) {
  RunLoad(frame, result, u"xbwLoad", kLoadPasses, kNoCountCheck | kMarkSaved | kRegisterMoniker);
}

void XbwLoad(shared::ArgFrame* frame, shared::ScriptValue* result) {
  RunLoad(frame, result, u"xbwLoad", kLoadPasses,
          kCloseOtherWindows | kRefreshCaptions | kMarkSaved | kRegisterMoniker);
}

void XbwLoadCopy(shared::ArgFrame* frame, shared::ScriptValue* result) {
  RunLoad(frame, result, u"xbwLoadCopy",
          {Pass::kUnchanged, Pass::kUnchanged, Pass::kPlanes, Pass::kUnchanged},
          kCloseOtherWindows | kMarkUnsaved);
}

void XbwClose(shared::ArgFrame* frame, shared::ScriptValue*) {
  IScriptObject* document = DocumentArgument(frame);
  const Released release{document};
  // A document is required: without a live one there are no windows to
  // walk, and the current document is left alone.
  if (!document) return;
  CloseWindowsReporting(document, 0);
}

void CloseWindowsOfDoc(shared::ArgFrame* frame, shared::ScriptValue*) {
  const int32_t keepCurrent = frame->count > 0 ? frame->GetLongArg(0) : 0;
  IScriptObject* document = frame->count > 1 ? core::ObjectArgument(frame, 1) : nullptr;
  const Released release{document};
  CloseWindowsReporting(document, keepCurrent);
}

void XbwAdd(shared::ArgFrame* frame, shared::ScriptValue* result) {
  IScriptObject* document = DocumentArgument(frame);
  if (document) {
    const ErrorDeferralScope deferred;
    try {
      PutSaved(document, true);
    } catch (...) {
      ReportError(static_cast<uint32_t>(ErrorCodeFromException(std::current_exception())), 1,
                  nullptr);
    }
  }
  shared::MakeObjectValueOrNothing(*result, document);
  if (document) document->Release();
}

void XbwSave(shared::ArgFrame* frame, shared::ScriptValue* result) {
  RunConverted(frame, result, u"xbwSave", {}, kMarkSaved);
}

void XbwSaveAs(shared::ArgFrame* frame, shared::ScriptValue* result) {
  RunConverted(frame, result, u"xbwSaveAs", kSaveAsPasses,
               kRefreshCaptions | kMarkSaved | kRegisterMoniker);
}

void XbwSaveCopyAs(shared::ArgFrame* frame, shared::ScriptValue* result) {
  RunConverted(frame, result, u"xbwSaveCopyAs", kSaveAsPasses, kNothingAfter);
}

void XbwLoadFormat(shared::ArgFrame* frame, shared::ScriptValue* result) {
  RunConverted(
      frame, result, u"xbwLoadFormat",
      {Pass::kUnchanged, Pass::kUnchanged, Pass::kBooleanTrue, Pass::kBoolean, Pass::kBoolean},
      kNothingAfter);
}

void XbwInsertDocumentOverlap(shared::ArgFrame* frame, shared::ScriptValue* result) {
  RunConverted(
      frame, result, u"xbwInsertDocumentOverlap",
      {Pass::kUnchanged, Pass::kUnchanged, Pass::kUnchanged, Pass::kUnchanged, Pass::kUnchanged,
       Pass::kUnchanged, Pass::kUnchanged, Pass::kPlanes, Pass::kUnchanged},
      kNothingAfter);
}

void XbwInsertDocumentPage(shared::ArgFrame* frame, shared::ScriptValue* result) {
  RunConverted(frame, result, u"xbwInsertDocumentPage",
               {Pass::kUnchanged, Pass::kUnchanged, Pass::kUnchanged, Pass::kUnchanged,
                Pass::kUnchanged, Pass::kPlanes, Pass::kUnchanged},
               kNothingAfter);
}

void XbwInsertReferFig(shared::ArgFrame* frame, shared::ScriptValue* result) {
  RunConverted(frame, result, u"xbwInsertReferFig", {Pass::kUnchanged, Pass::kUnchanged},
               kNothingAfter);
}

void XbwInsertDocumentText(shared::ArgFrame* frame, shared::ScriptValue* result) {
  RunConverted(frame, result, u"xbwInsertDocumentText", {Pass::kUnchanged, Pass::kUnchanged},
               kNothingAfter);
}

void XbwSaveBackUp(shared::ArgFrame* frame, shared::ScriptValue* result) {
  RunConverted(frame, result, u"xbwSaveBackUp", {}, kSilentWithoutDocuments);
}

void XbwSaveArea(shared::ArgFrame* frame, shared::ScriptValue* result) {
  // (FileName, Comment, Password, Keyword, Area, Type, Readonly): the save
  // as's passes, Area in SavePlane's place.
  RunConverted(frame, result, u"xbwSaveArea", kSaveAsPasses, kNothingAfter);
}

void XbwSavePage(shared::ArgFrame* frame, shared::ScriptValue* result) {
  RunConverted(
      frame, result, u"xbwSavePage",
      {Pass::kUnchanged, Pass::kUnchanged, Pass::kUnchanged, Pass::kUnchanged, Pass::kUnchanged,
       Pass::kUnchanged, Pass::kIntegerOne, Pass::kUnchanged, Pass::kBoolean},
      kNothingAfter);
}

void XbwSaveText(shared::ArgFrame* frame, shared::ScriptValue* result) {
  RunConverted(
      frame, result, u"xbwSaveText",
      {Pass::kUnchanged, Pass::kUnchanged, Pass::kUnchanged, Pass::kUnchanged, Pass::kBoolean},
      kNothingAfter);
}

void XbwSaveReferFig(shared::ArgFrame* frame, shared::ScriptValue* result) {
  RunConverted(frame, result, u"xbwSaveReferFig",
               {Pass::kUnchanged, Pass::kUnchanged, Pass::kUnchanged, Pass::kUnchanged,
                Pass::kUnchanged, Pass::kBoolean},
               kNothingAfter);
}

}  // namespace core
