/*
 * Forwards three mode calls by name to the script object DravStatus, one long argument each,
 * through a proxy built anew per call.
 */
#include "GrayoutModes.h"

#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"

namespace core {

namespace {

int CallStatus(const char16_t* member, uint32_t mode, shared::ScriptValue* answer) {
  CScriptObjectProxy status(u"DravStatus");
  const shared::ScriptArg arg = shared::ScriptArg::InitLong(static_cast<int32_t>(mode));
  const shared::ScriptArg* args[] = {&arg};
  return TryCallMethodByName(status.Object(), member, answer, 1, args);
}

}  // namespace

bool CheckGrayoutMode(uint32_t mode) {
  shared::OwnedScriptValue answer;
  // A failed call and an answer marked missing both count as mode not set, so GetMacroRunBlockCode
  // then answers 0 and does not block.
  if (CallStatus(u"CheckGrayoutMode", mode, &answer) != kCallDone) return false;
  return !answer.IsMissing() && answer.ToBoolean();
}

void SetGrayoutMode(uint32_t mode) { CallStatus(u"SetGrayoutMode", mode, nullptr); }

void ResetGrayoutMode(uint32_t mode) { CallStatus(u"ResetGrayoutMode", mode, nullptr); }

int32_t GetMacroRunBlockCode() {
  return CheckGrayoutMode(kGrayoutMacroRunRefused) ? static_cast<int32_t>(kMacroRunRefused) : 0;
}

}  // namespace core
