#include "bwvda/VdaLibrary.h"

namespace {
int openUses = 0;
}

int VdaInitialize() {
  ++openUses;
  return 1;
}

void VdaTerminate() {
  if (openUses > 0) --openUses;
}

int VdaUseCount() { return openUses; }
