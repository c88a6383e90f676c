// Small makers of run-time values for the run time's tests.
#pragma once

#include <string>
#include <vector>

#include "bwpre/Stack.h"
#include "bwpre/Value.h"

namespace bwpretest {

inline SprValue Long(int32_t n) {
  SprValue v = SprEmptyValue;
  v.tag = kSprLongTag;
  v.payload.i32 = n;
  return v;
}

inline SprValue Double(double d) {
  SprValue v = SprEmptyValue;
  v.tag = kSprDoubleTag;
  v.payload.f64 = d;
  return v;
}

inline SprValue Boolean(bool b) {
  SprValue v = SprEmptyValue;
  v.tag = kSprBooleanTag;
  v.payload.u8 = b ? 1 : 0;
  return v;
}

// An owned text value (0x8080000E).
inline SprValue Text(std::u16string_view text) {
  SprTextBlock* block = SprStringAlloc(static_cast<uint32_t>(text.size() + 1));
  for (size_t i = 0; i < text.size(); ++i) block->units[i] = text[i];
  SprValue v = SprEmptyValue;
  v.tag = kSprOwnedStringTag;
  v.payload.ptr = block;
  return v;
}

inline std::u16string TextOf(const SprValue& v) {
  const auto* block = static_cast<const SprTextBlock*>(v.payload.ptr);
  return std::u16string(block->units, block->count - 1);
}

// Releases a value at the end of a scope.
struct Released {
  SprValue value;
  explicit Released(SprValue v) : value(v) {}
  ~Released() { SprValueRelease(&value); }
  Released(const Released&) = delete;
  Released& operator=(const Released&) = delete;
};

// Arguments on the run time's stack for the length of a call.
class Frame {
 public:
  explicit Frame(std::vector<SprValue> values) {
    frame_.first = SprStackGrow(&SprValueStack, SprValueStack.top + values.size());
    frame_.count = static_cast<uint16_t>(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
      *SprStackAt(&SprValueStack, frame_.first + static_cast<uint32_t>(i)) = values[i];
    }
  }
  ~Frame() { SprStackUnwind(&SprValueStack, frame_.first); }
  SprArgFrame* get() { return &frame_; }

 private:
  SprArgFrame frame_{};
};

}  // namespace bwpretest
