// The start and the end of a module's use of the typed-data library. Calls
// pair: each VdaInitialize is matched by one VdaTerminate; the library
// counts the open uses.
#pragma once

// Answers 1; a failure planned for it (BwVdaProbe) is answered instead, and
// no use is counted then.
int VdaInitialize();
// Ends one use; without an open use it does nothing.
void VdaTerminate();
// The uses open now.
int VdaUseCount();
