/*
 * Turns an error code and an optional info record into a raised script error or a message on
 * screen. While an ErrorDeferralScope is open, reports that would show a message are recorded in
 * one shared state instead, and the scope's end raises the recorded error unless an exception is
 * already on its way out. BuildErrorRecord supplies an error's parts, which pass between the
 * functions as a record value with named members such as "Message" and "ErrorCode".
 */
#include "CoreErrors.h"

#include <string>

#include "../maclib/MessageLibrary.h"
#include "../proxies/ScriptCalls.h"
#include "ModalState.h"
#include "StatusElements.h"
#include "bwpre/Errors.h"
#include "bwpre/Record.h"
#include "shared/ByNameCalls.h"
#include "shared/ScriptString.h"
#include "zidu/Exceptions.h"

namespace core {

namespace {

// The reference check of ValueToInfoRecord: the reference bits.
constexpr uint32_t kInfoReferenceMask = 0x00300000;
// The code ValueToInfoRecord reports a class-library exception with.
constexpr uint32_t kInfoConversionFailed = 0xFFFFFFFF;

// The value keeps the first error deferred since it was last released, while lastCode follows the
// latest, so the two can describe different errors.
struct DeferralState {
  shared::OwnedScriptValue errorValue;  // released when the library unloads
  int depth = 0;
  uint32_t lastCode = 0;
};

// The state is created at its first use and shared by all scopes and reports in the program
// module.
DeferralState& Deferral() {
  static DeferralState state;
  return state;
}

// Arrays pass as records too, so the member functions below accept both.
bool IsRecordValue(const SprValue& value) {
  const uint32_t type = SprTypeOf(value.tag);
  return type == kSprTypeRecord || type == kSprTypeArray;
}

// Fills the caller's key and returns its address, so the key must live as long as the lookup or
// assignment that uses it.
shared::OwnedScriptValue* NameKey(shared::OwnedScriptValue& key, const char16_t* name) {
  key.InitFromScriptString(shared::CScriptString(name));
  return &key;
}

// A member of a record, or null (also when record is none).
const shared::ScriptValue* Member(const SprValue& record, const char16_t* name) {
  if (!IsRecordValue(record)) return nullptr;
  shared::OwnedScriptValue key;
  return static_cast<const shared::ScriptValue*>(SprArrayFind(&record, NameKey(key, name)));
}

// A member as text; a missing member reads as the empty text.
std::u16string MemberText(const SprValue& record, const char16_t* name) {
  const shared::ScriptValue* member = Member(record, name);
  if (!member || member->IsMissing()) return {};
  shared::CScriptString text;
  member->ToScriptString(text);
  return std::u16string(text.View());
}

// A member as an integer; a missing member reads as 0.
int32_t MemberLong(const SprValue& record, const char16_t* name) {
  const shared::ScriptValue* member = Member(record, name);
  return member ? member->ToLong() : 0;
}

void PutMember(SprValue& record, const char16_t* name, shared::ScriptValue& value) {
  shared::OwnedScriptValue key;
  shared::AssignRuntimeSlot(record, *NameKey(key, name), value);
}

void PutText(SprValue& record, const char16_t* name, std::u16string_view text) {
  shared::ScriptValue value;
  value.InitFromScriptString(shared::CScriptString(std::u16string(text).c_str()));
  PutMember(record, name, value);
}

void PutLong(SprValue& record, const char16_t* name, int32_t number) {
  shared::ScriptValue value;
  value.SetLong(number);
  PutMember(record, name, value);
}

// Copies a member of source (when it has one) into target.
void CopyMember(SprValue& target, const SprValue& source, const char16_t* name) {
  const shared::ScriptValue* member = Member(source, name);
  if (!member) return;
  shared::ScriptValue copy;
  copy.Copy(*member);
  PutMember(target, name, copy);
}

bool IsRecordedMessageClass(uint32_t code) {
  const uint32_t cls = MessageClass(code);
  return cls == kComponentMessageClass || cls == kCoreMessageClass || cls == kRecordedMessageClass;
}

// Raises the error whose parts a record value holds.
[[noreturn]] void RaiseFromRecord(const SprValue& record, int32_t errorCode) {
  const std::u16string category = MemberText(record, u"Category");
  const std::u16string message = MemberText(record, u"Message");
  const int32_t code = MemberLong(record, u"Code");
  const int32_t bwCode = MemberLong(record, u"BwCode");
  const std::u16string helpFile = MemberText(record, u"HelpFile");
  const auto topic = static_cast<uint32_t>(MemberLong(record, u"TopicID"));
  SprSetMessageErrorInfo(category.c_str(), message.c_str(), code, bwCode,
                         static_cast<HRESULT>(errorCode), helpFile.c_str(), topic, kCoreErrorFlags);
  SprThrowPendingError();
}

// lastCode is overwritten at each call, but RecordErrorObject leaves an existing record alone:
// after errors A and B, lastCode is B and the value still describes A.
void Defer(uint32_t code, const SprValue* info) {
  Deferral().lastCode = code;
  RecordErrorObject(code, info);
}

}  // namespace

// Does not return normally. If the code is already the last script error, that error is thrown
// again with the details it has; otherwise a new one is built, with an empty record standing in
// for missing info.
void RaiseMacroError(uint32_t code, const SprValue* info) {
  if (static_cast<uint32_t>(GetLastScriptErrorCode()) == code) SprThrowPendingError();
  shared::OwnedScriptValue placeholders;
  if (!info) {
    placeholders.InitRecord();
    info = &placeholders;
  }
  shared::OwnedScriptValue record;
  BuildErrorRecord(&record, code, info);
  RaiseFromRecord(record, static_cast<int32_t>(code));
}

// Code 0 and the silent class return 1 with nothing shown or deferred. For the rest, deferral is
// tested before any message appears. A code without a message record shows the description of the
// last script error if the codes match, and the general message if not.
int ReportError(uint32_t code, UINT flags, const SprValue* info) {
  if (code == 0 || MessageClass(code) == kSilentClass) return 1;
  ModalStateScope modal;
  const int category = GetMessageCategory(code);
  int style = category == kErrorFormCategory ? kErrorFormStyle : kMessageBoxStyle;
  if (category == kNoMessageRecord) {
    if (Deferral().depth > 0) {
      // Deferred before the code is replaced by the general one, so the record keeps the number
      // that was reported.
      Defer(code, info);
      return 1;
    }
    if (static_cast<uint32_t>(GetLastScriptErrorCode()) == code) {
      shared::OwnedScriptValue record;
      record.InitRecord();
      PutText(record, u"PLACE01", SprGetLastError()->description);
      ShowCoreMessage(kGeneralMessage, kMessageBoxStyle, kRuntimeErrorTextMessage, flags, &record);
      return 1;
    }
    code = kGeneralMessage;
    style = kMessageBoxStyle;
  }
  if (Deferral().depth > 0) {
    Defer(code, info);
    return 1;
  }
  if (code == kGeneralMessage) {
    ShowCoreMessage(kGeneralMessage, style, kGeneralMessage, flags, nullptr);
    return 1;
  }
  return ShowCoreMessage(kGeneralMessage, style, code, flags, info);
}

int ReportErrorWithPlace(uint32_t code, UINT flags, const char16_t* place) {
  shared::OwnedScriptValue info;
  info.InitRecord();
  const shared::ScriptArg key = shared::ScriptArg::InitWideString(u"PLACE01");
  const shared::ScriptArg* keys[] = {&key};
  shared::TrySetRecordMember(&info, shared::ScriptArg::InitWideString(place), 1, keys);
  return ReportError(code, flags, &info);
}

// The status bar stays locked until the message is closed. The form style ignores flags and always
// returns 1; only the message box returns an answer and takes the flags.
int ShowCoreMessage(uint32_t owner, int style, uint32_t code, UINT flags, const SprValue* info) {
  const StatusBarLockScope lock(TRUE);
  if (style == kErrorFormStyle) {
    PresentErrorMessage(code, info, owner);
    return 1;
  }
  return ShowMessageBox(code, info, flags, 1, 0, 0);
}

void RecordErrorObject(uint32_t code, const SprValue* info) {
  shared::ScriptValue& value = Deferral().errorValue;
  // The first error wins. Later ones are ignored until ReleaseDeferredErrorValue makes the value
  // something other than a record.
  if (IsRecordValue(value)) return;
  value.Clear();
  value.InitRecord();
  if (IsRecordedMessageClass(code)) {
    shared::OwnedScriptValue record;
    BuildErrorRecord(&record, code, info);
    if (IsRecordValue(record)) {
      for (const char16_t* name :
           {u"Category", u"Message", u"Code", u"BwCode", u"HelpFile", u"TopicID"}) {
        CopyMember(value, record, name);
      }
      PutLong(value, u"ErrorCode", static_cast<int32_t>(code));
      return;
    }
    // When no record could be built, a fixed program error takes its place and the reported code
    // is kept under "Code" instead of "ErrorCode".
    PutText(value, u"Category", kProgramErrorCategory);
    PutText(value, u"Message", kProgramErrorMessage);
    PutLong(value, u"ErrorCode", kProgramErrorCode);
    PutLong(value, u"BwCode", kProgramErrorBwCode);
    PutLong(value, u"Code", static_cast<int32_t>(code));
    PutText(value, u"HelpFile", u"");
    PutLong(value, u"TopicID", 0);
    return;
  }
  // For other message classes the parts come from the runtime's last error and code and info are
  // not used, so that error must still be in place at this point.
  const SprErrorRecord* error = SprGetLastError();
  PutText(value, u"Category", error->category);
  PutText(value, u"Message", error->description);
  PutLong(value, u"Code", error->code);
  PutLong(value, u"BwCode", error->number);
  PutLong(value, u"ErrorCode", static_cast<int32_t>(error->result));
  PutText(value, u"HelpFile", error->helpFile);
  PutLong(value, u"TopicID", static_cast<int32_t>(error->helpContext));
}

const shared::ScriptValue& DeferredErrorValue() { return Deferral().errorValue; }

int ErrorDeferralDepth() { return Deferral().depth; }

uint32_t LastDeferredCode() { return Deferral().lastCode; }

void ReleaseDeferredErrorValue() {
  Deferral().errorValue.Clear();
  Deferral().errorValue.SetEmpty();
}

ErrorDeferralScope::ErrorDeferralScope() : exceptionsAtBegin_(std::uncaught_exceptions()) {
  SprClearErrorState();
  DeferralState& state = Deferral();
  // Only the outermost scope starts afresh; a nested one must not wipe an error already deferred
  // by the scope around it.
  if (state.depth == 0) {
    state.lastCode = 0;
    ReleaseDeferredErrorValue();
  }
  ++state.depth;
}

// Marked noexcept(false) because destructors are noexcept by default and raising from one would
// end the process. The depth is lowered before anything can be thrown, so it stays right on each
// path.
ErrorDeferralScope::~ErrorDeferralScope() noexcept(false) {
  DeferralState& state = Deferral();
  const int depth = state.depth--;
  const uint32_t taken = state.lastCode;
  if (depth == 1) state.lastCode = 0;
  // An exception already leaving goes on; a second one would end the
  // process.
  if (std::uncaught_exceptions() > exceptionsAtBegin_) return;
  if (depth > 0 && taken != 0) {
    RaiseFromRecord(state.errorValue, MemberLong(state.errorValue, u"ErrorCode"));
  }
}

// The code is taken first and the error state cleared after it, so the caller gets the number
// while the error is no longer pending.
int32_t ErrorCodeFromException(const std::exception_ptr& caught) {
  const int32_t code = ScriptErrorCodeFromException(caught);
  SprClearErrorState();
  return code;
}

// Works only inside a catch handler, where std::current_exception has something to return.
void ReportCaughtError() {
  ReportError(static_cast<uint32_t>(ErrorCodeFromException(std::current_exception())), 1, nullptr);
}

// Returns 1 with a copy in target for a record or array, given directly or by reference. A plain
// value of another type returns 0, yet a reference to one returns 1 with target unchanged, so a
// result of 1 does not prove that target was filled.
int ValueToInfoRecord(const SprValue& value, shared::ScriptValue& target) {
  try {
    shared::OwnedScriptValue referred;
    const SprValue* source = &value;
    if (SprTypeOf(value.tag) == kSprTypeByRef) {
      shared::CopyValueCheckRef(referred, value, kInfoReferenceMask);
      source = SprValueResolve(&referred);
      // A reference to anything but a record or an array is taken as it
      // is: the target stays unchanged.
      if (!IsRecordValue(*source)) return 1;
    }
    if (!IsRecordValue(*source)) return 0;
    SprArrayCopy(&target, source);
    return 1;
  } catch (CException* e) {
    // Class-library exceptions are caught by pointer and must be released with Delete. Exceptions
    // of other types pass through to the caller.
    e->Delete();
    ReportError(kInfoConversionFailed, 1, nullptr);
    return 0;
  }
}

}  // namespace core
