/*
 * Hands progress notifications to one process-wide listener, synchronously and on the thread that
 * sends them; with no listener set, a valid notification still succeeds.
 */
#include "bwvda/VdaProgress.h"

#include <mutex>
#include <optional>

namespace {

struct Listener {
  std::mutex mutex;
  VdaProgressListener listener = nullptr;
  void* context = nullptr;
};

Listener& CurrentListener() {
  static Listener* current = new Listener;
  return *current;
}

}  // namespace

VdaResult VdaSendProgress(int32_t state, int32_t kind, const char16_t* name) {
  BwVdaProbe().Record("VdaSendProgress", {state, kind});
  if (const std::optional<int32_t> failed = BwVdaProbe().TakeFailure("VdaSendProgress")) {
    return *failed;
  }
  if (!name) return kVdaErrBadName;
  VdaProgressListener listener = nullptr;
  void* context = nullptr;
  {
    // Function and context are copied under one lock, so a VdaSetProgressListener call on another
    // thread can't pair the new function with the old context.
    std::lock_guard lock(CurrentListener().mutex);
    listener = CurrentListener().listener;
    context = CurrentListener().context;
  }
  // Heard outside the lock: a listener may send a notification itself.
  if (listener) listener(state, kind, name, context);
  return 0;
}

void VdaSetProgressListener(VdaProgressListener listener, void* context) {
  std::lock_guard lock(CurrentListener().mutex);
  CurrentListener().listener = listener;
  CurrentListener().context = context;
}
