/*
 * Counts open uses of the library and owns the process-wide probe where entry points log their
 * calls and pick up the failures set for them.
 */
#include "bwvda/VdaLibrary.h"

#include "bwvda/VdaContainer.h"

namespace {
int openUses = 0;
}

win::StandInProbe& BwVdaProbe() {
  static win::StandInProbe* probe = new win::StandInProbe;
  return *probe;
}

int VdaInitialize() {
  BwVdaProbe().Record("VdaInitialize");
  if (auto failed = BwVdaProbe().TakeFailure("VdaInitialize")) return *failed;
  ++openUses;
  return 1;
}

void VdaTerminate() {
  BwVdaProbe().Record("VdaTerminate");
  if (openUses > 0) --openUses;
}

int VdaUseCount() { return openUses; }
