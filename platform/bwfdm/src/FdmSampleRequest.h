// The store's side of BwFdmPutSampleOnNextView.
#pragma once

#include "bwfdm/FdmTypes.h"

namespace fdm {

// Puts the sample figures on the page set when they were asked for, once.
void PutRequestedSample(HFDM store, const FDMPAGESET* pageSet);

}  // namespace fdm
