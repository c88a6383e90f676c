/*
 * Answers queries for dialup connections from a list set through BwVdaSetDialupConnections. Each
 * successful query with entries hands out a new array, which has to come back through
 * VdaFreeDialupConnections. A counter tracks the arrays still out, under the same mutex as the
 * list.
 */
#include "bwvda/VdaDialup.h"

#include <algorithm>
#include <mutex>
#include <optional>

namespace {

struct DialupState {
  std::mutex mutex;
  std::vector<BwVdaDialupEntry> connections;
  int listsOpen = 0;
};

DialupState& Dialups() {
  static DialupState* state = new DialupState;
  return *state;
}

}  // namespace

VdaResult VdaGetDialupConnections(int32_t mode, VdaDialupConnection** list, int32_t* count) {
  BwVdaProbe().Record("VdaGetDialupConnections", {mode});
  if (!list || !count) return kVdaErrBadObject;
  *list = nullptr;
  *count = 0;
  if (const std::optional<int32_t> failed = BwVdaProbe().TakeFailure("VdaGetDialupConnections")) {
    return *failed;
  }
  DialupState& state = Dialups();
  std::lock_guard lock(state.mutex);
  // With no connections the call succeeds with a null list, which is not counted and needs no
  // freeing.
  if (state.connections.empty()) return 0;
  auto* answer = new VdaDialupConnection[state.connections.size()];
  for (size_t i = 0; i < state.connections.size(); ++i) {
    const BwVdaDialupEntry& entry = state.connections[i];
    answer[i].handle = entry.handle;
    // One unit is kept for the NUL, so a longer name is cut.
    const size_t units = std::min<size_t>(entry.entryName.size(), kVdaDialupNameUnits - 1);
    std::copy_n(entry.entryName.begin(), units, answer[i].entryName);
    answer[i].entryName[units] = u'\0';
  }
  ++state.listsOpen;
  *list = answer;
  *count = static_cast<int32_t>(state.connections.size());
  return 0;
}

void VdaFreeDialupConnections(VdaDialupConnection* list) {
  // Null returns before the counter is touched, matching the empty answer.
  if (!list) return;
  DialupState& state = Dialups();
  std::lock_guard lock(state.mutex);
  delete[] list;
  --state.listsOpen;
}

void BwVdaSetDialupConnections(std::vector<BwVdaDialupEntry> connections) {
  DialupState& state = Dialups();
  std::lock_guard lock(state.mutex);
  state.connections = std::move(connections);
}

int BwVdaDialupListsOpen() {
  DialupState& state = Dialups();
  std::lock_guard lock(state.mutex);
  return state.listsOpen;
}
