// The core's errors and messages: every failure and every user message is
// a 32-bit code whose high 16 bits name its class (up to 0xFFFF the run
// time's own error numbers, 0x0202 the drawing component's messages,
// 0x0203 the core's messages, 0x0204 the core's run-time errors, 0x0301
// silent, 0x0306 recorded like 0x0202 and 0x0203).
//
// A code is shown to the user (ReportError) or, while errors are deferred
// (ErrorDeferralScope), recorded in the macro-visible error value and
// raised as a run-time error when the outermost deferral ends. Texts,
// categories and help of the codes come from the message library.
#pragma once

#include <cstdint>
#include <exception>

#include "bwpre/Value.h"
#include "shared/ScriptValue.h"
#include "win/WinTypes.h"

namespace core {

inline constexpr uint32_t kGeneralMessage = 0x02020BC2;
inline constexpr uint32_t kRuntimeErrorTextMessage = 0x02030A6D;
inline constexpr uint32_t kWarningWithoutRecordMessage = 0x020309BB;

inline constexpr uint32_t kComponentMessageClass = 0x0202;
inline constexpr uint32_t kCoreMessageClass = 0x0203;
inline constexpr uint32_t kCoreRuntimeErrorClass = 0x0204;
inline constexpr uint32_t kSilentClass = 0x0301;
inline constexpr uint32_t kRecordedMessageClass = 0x0306;

// The "ProgramError" record of a message code without message record.
inline constexpr char16_t kProgramErrorCategory[] = u"ProgramError";
inline constexpr char16_t kProgramErrorMessage[] = u"内部エラーが発生しました";
inline constexpr int32_t kProgramErrorCode = static_cast<int32_t>(0x8007000A);
inline constexpr int32_t kProgramErrorBwCode = 1;

// The flags the core raises its errors with.
inline constexpr uint32_t kCoreErrorFlags = 0x70000;

// Styles of ShowCoreMessage: 0 message box, 1 error form, 2 warning box
// (shown like a message box).
inline constexpr int kMessageBoxStyle = 0;
inline constexpr int kErrorFormStyle = 1;
inline constexpr int kWarningBoxStyle = 2;

constexpr uint32_t MessageClass(uint32_t code) { return code >> 16; }

// Raises a run-time error for code (info fills the placeholders of its
// text); a code that is the run time's current error is rethrown as it is.
[[noreturn]] void RaiseMacroError(uint32_t code, const SprValue* info);

// Shows code, or records it while errors are deferred. Answers the user's
// answer of a shown message box, 1 in every other case. 0 and codes of the
// silent class do nothing.
int ReportError(uint32_t code, UINT flags, const SprValue* info);
// ReportError with the message's placeholder "PLACE01" filled with place.
int ReportErrorWithPlace(uint32_t code, UINT flags, const char16_t* place);

// Presents one message (style 1 the error form, other styles a message box)
// with the modal-dialog status elements hidden around it; answers the
// user's answer of a message box, 1 for the error form.
int ShowCoreMessage(uint32_t owner, int style, uint32_t code, UINT flags, const SprValue* info);

// Fills the error value with the record of code, once per deferral.
void RecordErrorObject(uint32_t code, const SprValue* info);

// The macro-visible error value of the deferrals (the first error recorded
// since the outermost deferral began).
const shared::ScriptValue& DeferredErrorValue();
// The depth of the open deferrals and the last deferred code.
int ErrorDeferralDepth();
uint32_t LastDeferredCode();
// Clears the error value at unload.
void ReleaseDeferredErrorValue();

// A stretch during which reported errors are deferred. Its end raises the
// first deferred error as a run-time error of the caller, unless the end
// is reached while an exception is already leaving: then the depth is
// lowered (and the last code reset at the outermost level) and the passing
// exception goes on.
class ErrorDeferralScope {
 public:
  ErrorDeferralScope();
  ~ErrorDeferralScope() noexcept(false);
  ErrorDeferralScope(const ErrorDeferralScope&) = delete;
  ErrorDeferralScope& operator=(const ErrorDeferralScope&) = delete;

 private:
  int exceptionsAtBegin_;
};

// The code of a caught exception (the run time's current error for its
// own exception, else the run time's mapping, 1 when it has none); a
// class-library exception is deleted; the run time's error state is
// cleared.
int32_t ErrorCodeFromException(const std::exception_ptr& caught);
// Reports the exception being handled once (its code as
// ErrorCodeFromException gives it, button style 1); for a catch block.
void ReportCaughtError();

// Makes target a new owned record copied from a record, an array or a
// reference to either, and answers 1; any other value leaves target as it
// is and answers 0.
int ValueToInfoRecord(const SprValue& value, shared::ScriptValue& target);

}  // namespace core
