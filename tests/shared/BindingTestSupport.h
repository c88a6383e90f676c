// Helpers of the binding tests: argument frames pushed on the run time's
// value stack, value makers, and by-name calls.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bwpre/Errors.h"
#include "bwpre/ScriptObject.h"
#include "bwpre/Stack.h"
#include "shared/ScriptString.h"
#include "shared/ScriptValue.h"

namespace bindingtest {

inline shared::ScriptValue LongValue(int32_t n) {
  shared::ScriptValue v;
  v.SetLong(n);
  return v;
}

inline shared::ScriptValue DoubleValue(double d) {
  shared::ScriptValue v;
  v.SetDouble(d);
  return v;
}

inline shared::ScriptValue BooleanValue(bool b) {
  shared::ScriptValue v;
  v.SetBoolean(b);
  return v;
}

// An owned text value.
inline shared::ScriptValue TextValue(const char16_t* text) {
  shared::ScriptValue v;
  v.InitFromScriptString(shared::CScriptString(text));
  return v;
}

inline std::u16string TextOf(const SprValue& v) {
  const auto* block = static_cast<const SprTextBlock*>(v.payload.ptr);
  return std::u16string(block->units, block->count - 1);
}

// Arguments pushed on the value stack; the frame owns them until it is
// destroyed.
class PushedFrame {
 public:
  explicit PushedFrame(std::vector<shared::ScriptValue> values)
      : first_(SprStackGrow(&SprValueStack,
                            SprValueStack.top + static_cast<uint32_t>(values.size()))) {
    for (size_t i = 0; i < values.size(); ++i) {
      *SprStackAt(&SprValueStack, first_ + static_cast<uint32_t>(i)) = values[i];
    }
    frame_.first = first_;
    frame_.count = static_cast<uint16_t>(values.size());
    frame_.flags = 0;
    frame_.reserved = 0;
  }
  ~PushedFrame() { SprStackUnwind(&SprValueStack, first_); }
  PushedFrame(const PushedFrame&) = delete;
  PushedFrame& operator=(const PushedFrame&) = delete;

  shared::ArgFrame* Frame() { return &frame_; }

 private:
  uint32_t first_;
  shared::ArgFrame frame_{};
};

// Invokes a member by name; answers the run-time error number, 0 when none.
inline int32_t Invoke(IScriptObject* object, const char16_t* name, uint32_t flags,
                      std::vector<shared::ScriptValue> args, SprValue* result) {
  PushedFrame frame(std::move(args));
  try {
    object->InvokeMember(-1, name, flags, frame.Frame(), result);
  } catch (const CSprException& e) {
    SprClearErrorState();
    return e.Number();
  }
  return 0;
}

}  // namespace bindingtest
