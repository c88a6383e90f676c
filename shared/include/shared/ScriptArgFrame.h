// Outgoing arguments of a by-name call: each argument descriptor becomes a
// run-time value in a frame reserved on the run time's value stack, and the
// frame gives the stack back when it ends (also when the call raises).
//
// Kinds and the values they give (tags in hexadecimal):
//   1 empty 0x400001 (sub 1: an omitted argument); 2 boolean 0x400002
//   (payload != 0); 3 byte; 4 short; 5 long; 6 single; 7 double;
//   8, 12, 13: the 8 bytes the payload points to, copied;
//   9: the run time's call record the payload points to, copied by the
//   run time; 10: a date {u8 day, u8 month, u16 year} from the u32 the
//   payload points to (sub 1) or from the local date of the time value it
//   points to (sub 2), any other sub writes nothing; 11: the u32 the payload
//   points to;
//   14: NUL-terminated UTF-16 text, an owned copy 0x8080000E, or the shared
//   empty block 0x4080000E for a null or empty text;
//   15: a byte-block holder {state 1 borrowed / 2 owned, size, data}: size
//   in the payload's first word, a borrowed holder lends its data pointer
//   (0x4080000F; the pointer sits on the payload's next 8-byte boundary), an
//   owned one gives the run time's copy (0x8080000F);
//   16: object with a new reference 0x80880010, null gives Nothing;
//   19: a fresh owned record 0x80800013 copied from the record pointed to;
//   22: a reference 0x40A00016 to the value pointed to, the rest of the
//   payload zero;
//   23: interface with a new reference 0x80820017, null gives the empty value.
// Kinds 17, 18, 20, 21 and every other number leave the value as it is: in
// a new frame, the empty value. A kind that passes data by pointer (8 to 13,
// 15 and 19) given no pointer, or a byte block of some length given no
// bytes, raises the run time's illegal-call error rather than being read.
#pragma once

#include <cstdint>

#include "shared/ScriptValue.h"

namespace shared {

// value := the run-time value of arg; the previous content is not released.
void ConvertScriptArg(const ScriptArg& arg, ScriptValue& value);

// The descriptors of a date and time (kind 12) and of an interval (kind
// 13): the eight bytes the value is made of, copied when the frame is
// built; they must outlive the descriptor.
inline ScriptArg DateTimeArg(const void* eightBytes) {
  return ScriptArg{kSprTypeQuad12, 0, {.ptr = const_cast<void*>(eightBytes)}};
}
inline ScriptArg IntervalArg(const void* eightBytes) {
  return ScriptArg{kSprTypeQuad13, 0, {.ptr = const_cast<void*>(eightBytes)}};
}

class ScriptArgFrame {
 public:
  // Reserves count slots on the value stack and converts args[0..count).
  ScriptArgFrame(uint32_t count, const ScriptArg* const* args);
  ~ScriptArgFrame();
  ScriptArgFrame(const ScriptArgFrame&) = delete;
  ScriptArgFrame& operator=(const ScriptArgFrame&) = delete;

  ArgFrame* Frame() { return &frame_; }

 private:
  uint32_t savedTop_;
  ArgFrame frame_{};
};

}  // namespace shared
