// The typed-data library's progress notifications: a program tells the
// library how the work on a file goes (a state, a kind and the file's
// name), and the library passes it on to whoever shows that progress, such
// as a transfer window following the file. State -1 ends the progress of
// the file.
//
// Rules of this stand-in: the one listener installed in the process (none
// at first) hears each notification at once, on the caller's thread; the
// name is handed on as given (an empty name too). A null name is refused
// (kVdaErrBadName) and nobody hears it. The probe (BwVdaProbe) logs each
// call with its state and kind and can make it fail ("VdaSendProgress"),
// in which case nobody hears it either.
#pragma once

#include <cstdint>

#include "bwvda/VdaContainer.h"

inline constexpr int32_t kVdaProgressEnded = -1;

using VdaProgressListener = void (*)(int32_t state, int32_t kind, const char16_t* name,
                                     void* context);

VdaResult VdaSendProgress(int32_t state, int32_t kind, const char16_t* name);

// Installs the listener (null removes it); context comes back with each
// notification.
void VdaSetProgressListener(VdaProgressListener listener, void* context);
