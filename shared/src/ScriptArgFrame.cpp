#include "shared/ScriptArgFrame.h"

#include <cstring>

#include "bwpre/Errors.h"
#include "bwpre/Record.h"
#include "shared/ScriptString.h"

namespace shared {

const ScriptArg& GetMissingArg() {
  static const ScriptArg missing{kSprTypeEmpty, kScriptArgMissingSub, {}};
  return missing;
}

void ConvertScriptArg(const ScriptArg& arg, ScriptValue& value) {
  switch (arg.kind) {
    case kSprTypeEmpty:
      value.SetEmpty();
      return;
    case kSprTypeBoolean:
      value.SetBoolean(arg.payload.i32 != 0);
      return;
    case kSprTypeByte:
      value.tag = kSprByteTag;
      value.payload = {};
      value.payload.u8 = arg.payload.bytes[0];
      return;
    case kSprTypeShort:
      value.SetShort(static_cast<int16_t>(arg.payload.i32));
      return;
    case kSprTypeLong:
      value.SetLong(arg.payload.i32);
      return;
    case kSprTypeSingle: {
      float single;
      std::memcpy(&single, arg.payload.bytes, sizeof single);
      value.tag = kSprSingleTag;
      value.payload = {};
      value.payload.f32 = single;
      return;
    }
    case kSprTypeDouble:
      value.SetDouble(arg.payload.f64);
      return;
    case kSprTypeString: {
      const CScriptString text(static_cast<const char16_t*>(arg.payload.ptr));
      value.InitFromScriptString(text);
      return;
    }
    case kSprTypeObject:
      MakeObjectValueOrNothing(value, static_cast<IScriptObject*>(arg.payload.ptr));
      return;
    case kSprTypeRecord:
      value.SetEmpty();
      SprArrayCopy(&value, static_cast<const SprValue*>(arg.payload.ptr));
      return;
    case kSprTypeByRef:
      value.tag = kSprByRefTag;
      value.payload = {};
      value.payload.ref = static_cast<SprValue*>(arg.payload.ptr);
      return;
    default:
      SprRaiseError(SprErrTypeMismatch);
  }
}

ScriptArgFrame::ScriptArgFrame(uint32_t count, const ScriptArg* const* args)
    : savedTop_(SprValueStack.top) {
  frame_.first = SprStackGrow(&SprValueStack, savedTop_ + count);
  frame_.count = static_cast<uint16_t>(count);
  try {
    for (uint32_t i = 0; i < count; ++i) {
      ConvertScriptArg(*args[i],
                       static_cast<ScriptValue&>(*SprStackAt(&SprValueStack, frame_.first + i)));
    }
  } catch (...) {
    SprStackUnwind(&SprValueStack, savedTop_);
    throw;
  }
}

ScriptArgFrame::~ScriptArgFrame() {
  if (SprValueStack.top > savedTop_) SprStackUnwind(&SprValueStack, savedTop_);
}

}  // namespace shared
