// The store's side of BwFdmPutSampleOnNextView.
#pragma once

#include "bwfdm/FdmTypes.h"

namespace fdm {

// Puts the sample figures on the page set when they were asked for, once.
// Puts the figures a caller asked for instead, when it asked, once.
void PutRequestedSample(HFDM store, const FDMPAGESET* pageSet);
// The store goes: the page the figures were put on is forgotten.
void ForgetSamplePage(HFDM store);

}  // namespace fdm
