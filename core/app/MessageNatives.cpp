/*
 * Lets macros show messages, beep and raise errors by code. The box functions read the code and
 * flags, turn an optional third argument into an information record, and hand all three to the
 * message layer, whose answer becomes the result. Raising an error instead leaves through the run
 * time and sets no result.
 */
#include "MessageNatives.h"

#include "../maclib/MessageLibrary.h"
#include "CoreErrors.h"
#include "win/Input.h"

namespace core {

namespace {

constexpr uint32_t kCodeArg = 0;
constexpr uint32_t kFlagsArg = 1;
constexpr uint32_t kInformationArg = 2;
constexpr UINT kWarningWithoutRecordFlags = 1;

// The count is tested first, so no argument beyond the frame's end is looked at.
bool Passed(const shared::ArgFrame* frame, uint32_t i) {
  return i < frame->count && !frame->PeekArg(i).IsMissing();
}

// The information record of the third argument, when one is passed.
class InformationArgument {
 public:
  // Without a third argument the record stays unfilled and Record answers null, which is how the
  // message calls learn that there is no information. The pointer is into this object, which must
  // therefore outlive the call that uses it.
  explicit InformationArgument(const shared::ArgFrame* frame) {
    if (!Passed(frame, kInformationArg)) return;
    ValueToInfoRecord(frame->GetArg(kInformationArg), record_);
    given_ = true;
  }
  const SprValue* Record() const { return given_ ? &record_ : nullptr; }

 private:
  shared::OwnedScriptValue record_;
  bool given_ = false;
};

}  // namespace

void DravDisplayMsgBox(shared::ArgFrame* frame, shared::ScriptValue* result) {
  const auto code = static_cast<uint32_t>(frame->GetLongArg(kCodeArg));
  const auto flags = static_cast<UINT>(frame->GetLongArg(kFlagsArg));
  const InformationArgument information(frame);
  result->SetLong(ReportError(code, flags, information.Record()));
}

void DravWarningMsgBox(shared::ArgFrame* frame, shared::ScriptValue* result) {
  const auto code = static_cast<uint32_t>(frame->GetLongArg(kCodeArg));
  const auto flags = static_cast<UINT>(frame->GetLongArg(kFlagsArg));
  const InformationArgument information(frame);
  if (GetMessageCategory(code) == kNoMessageRecord) {
    ShowCoreMessage(kGeneralMessage, kMessageBoxStyle, kWarningWithoutRecordMessage,
                    kWarningWithoutRecordFlags, nullptr);
    // The answer is 1 whatever the box returned; the caller's flags and information are not used
    // on this path.
    result->SetLong(1);
    return;
  }
  result->SetLong(
      ShowCoreMessage(kGeneralMessage, kWarningBoxStyle, code, flags, information.Record()));
}

void DravMsgBeep(shared::ArgFrame*, shared::ScriptValue*) { MessageBeep(0); }

void DravThrowException(shared::ArgFrame* frame, shared::ScriptValue*) {
  const auto code = static_cast<uint32_t>(frame->GetLongArg(kCodeArg));
  // A third argument, though otherwise unused, makes the information be dropped: (code,
  // information, x) raises the code alone, as (code) does.
  const bool exactlyTwo = Passed(frame, 1) && !Passed(frame, 2);
  if (!exactlyTwo) RaiseMacroError(code, nullptr);
  shared::OwnedScriptValue information;
  information.Copy(frame->GetArg(1));
  RaiseMacroError(code, &information);
}

}  // namespace core
