// The library's default beep: the sound of a command that has nothing to
// act on.
#pragma once

namespace core {

// Plays the system's default beep (MessageBeep(0)).
void DefaultBeep();

}  // namespace core
