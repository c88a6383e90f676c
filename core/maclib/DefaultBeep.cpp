/*
 * Gives the library one place for its default beep.
 */
#include "DefaultBeep.h"

#include "win/Input.h"

namespace core {

void DefaultBeep() { MessageBeep(MB_OK); }

}  // namespace core
