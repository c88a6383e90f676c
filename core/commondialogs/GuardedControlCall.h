// The guard around a call of an outside control that the common dialogs
// host: a control that fails the call (an exception of the dispatch
// driver) or a dialog without the control leaves the caller's values as
// they were, so that the caller's defaults stand for the failure.
#pragma once

#include "zidu/Exceptions.h"

namespace core {

// Runs call when bound; false when nothing is bound or the control failed
// the call.
template <typename Call>
bool RunGuardedControlCall(bool bound, Call call) {
  if (!bound) return false;
  try {
    call();
    return true;
  } catch (CException* e) {
    e->Delete();
    return false;
  }
}

}  // namespace core
