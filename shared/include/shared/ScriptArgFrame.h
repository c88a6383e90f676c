// Outgoing arguments of a by-name call: each argument descriptor becomes a
// run-time value in a frame reserved on the run time's value stack, and the
// frame gives the stack back when it ends (also when the call raises).
//
// Kinds converted here: 1 (empty), 2 (boolean: payload != 0), 3 (byte),
// 4 (short), 5 (long), 6 (single), 7 (double), 14 (NUL-terminated UTF-16
// text: an owned copy, or the shared empty block for a null or empty text),
// 16 (object: a new reference, a null object gives Nothing), 19 (pointer to
// a record value: an owned deep copy) and 22 (pointer to a value the callee
// fills, passed by reference). Any other kind raises the run time's type
// mismatch, so that an argument is never passed on silently changed.
#pragma once

#include <cstdint>

#include "shared/ScriptValue.h"

namespace shared {

// value := the run-time value of arg; the previous content is not released.
void ConvertScriptArg(const ScriptArg& arg, ScriptValue& value);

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
