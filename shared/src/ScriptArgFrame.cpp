#include "shared/ScriptArgFrame.h"

#include <cstring>
#include <ctime>

#include "bwpre/Errors.h"
#include "bwpre/Record.h"
#include "shared/ScriptString.h"

namespace shared {

namespace {

// struct tm counts years from 1900.
constexpr int kTmYearBase = 1900;

// What a kind that passes data by pointer points to. The caller's null
// would be read through: the call is refused with the illegal-call error
// before anything is passed.
const void* DataOf(const ScriptArg& arg) {
  if (!arg.payload.ptr) SprRaiseError(SprErrIllegalCall);
  return arg.payload.ptr;
}

// An 8-byte payload copied from where the argument points.
void SetQuad(ScriptValue& value, uint32_t tag, const void* bytes) {
  value.tag = tag;
  value.payload = {};
  std::memcpy(value.payload.bytes, bytes, sizeof(uint64_t));
}

// {u8 day of month, u8 month 1-12, u16 year}.
void SetDate(ScriptValue& value, const ScriptArg& arg) {
  uint32_t word = 0;
  if (arg.sub == kScriptArgDateWord) {
    std::memcpy(&word, DataOf(arg), sizeof word);
  } else if (arg.sub == kScriptArgDateFromTime) {
    const time_t when = static_cast<time_t>(*static_cast<const int64_t*>(DataOf(arg)));
    std::tm local{};
    localtime_r(&when, &local);
    word = static_cast<uint32_t>(local.tm_mday) | static_cast<uint32_t>(local.tm_mon + 1) << 8 |
           static_cast<uint32_t>(local.tm_year + kTmYearBase) << 16;
  } else {
    return;
  }
  value.tag = SprValueTypeTable[kSprTypeDate];
  value.payload = {};
  value.payload.i32 = static_cast<int32_t>(word);
}

// A borrowed block lends its bytes; an owned one is copied by the run time.
// A block of some length needs its bytes.
void SetBytes(ScriptValue& value, const SprBytesHolder& holder) {
  if (holder.length != 0 && !holder.bytes) SprRaiseError(SprErrIllegalCall);
  if (holder.kind == kSprBytesOwned) {
    value.SetEmpty();
    SprValueFromBytes(&value, holder.bytes, holder.length);
    return;
  }
  value.tag = kSprBorrowedBinaryTag;
  value.payload = {};
  value.payload.binary.length = holder.length;
  value.payload.binary.data = holder.bytes;
}

}  // namespace

const ScriptArg& GetMissingArg() {
  static const ScriptArg missing = ScriptArg::InitMissing();
  return missing;
}

ScriptArg ScriptArg::InitString(const CScriptString& text) { return InitWideString(text.Text()); }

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
    case kSprTypeQuad:
    case kSprTypeQuad12:
    case kSprTypeQuad13:
      SetQuad(value, SprValueTypeTable[arg.kind], DataOf(arg));
      return;
    case kSprTypeCall:
      // The run time's loader completes the value: it takes its own copy.
      value.tag = SprValueTypeTable[kSprTypeCall];
      value.payload = {};
      value.payload.ptr = const_cast<void*>(DataOf(arg));
      SprMakeOwnedTable[kSprTypeCall](&value);
      return;
    case kSprTypeDate:
      SetDate(value, arg);
      return;
    case kSprTypeWord:
      value.tag = SprValueTypeTable[kSprTypeWord];
      value.payload = {};
      std::memcpy(value.payload.bytes, DataOf(arg), sizeof(uint32_t));
      return;
    case kSprTypeString: {
      const CScriptString text(static_cast<const char16_t*>(arg.payload.ptr));
      value.InitFromScriptString(text);
      return;
    }
    case kSprTypeBinary:
      SetBytes(value, *static_cast<const SprBytesHolder*>(DataOf(arg)));
      return;
    case kSprTypeObject:
      MakeObjectValueOrNothing(value, static_cast<IScriptObject*>(arg.payload.ptr));
      return;
    case kSprTypeRecord:
      value.SetEmpty();
      SprArrayCopy(&value, static_cast<const SprValue*>(DataOf(arg)));
      return;
    case kSprTypeByRef:
      value.tag = kSprByRefTag;
      value.payload = {};
      value.payload.ref = static_cast<SprValue*>(arg.payload.ptr);
      return;
    case kSprTypeInterface: {
      auto* object = static_cast<IUnknown*>(arg.payload.ptr);
      value.SetEmpty();
      if (!object) return;
      object->AddRef();
      value.tag = kSprOwnedInterfaceTag;
      value.payload.unknown = object;
      return;
    }
    default:
      // Point objects, arrays and the kinds the run time keeps for itself
      // are not passed from outside: the value stays as it is.
      return;
  }
}

ScriptArgFrame::ScriptArgFrame(uint32_t count, const ScriptArg* const* args)
    : savedTop_(SprValueStack.top) {
  frame_.first = SprStackGrow(&SprValueStack, savedTop_ + count);
  frame_.count = static_cast<uint16_t>(count);
  frame_.flags = static_cast<uint16_t>(count);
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
