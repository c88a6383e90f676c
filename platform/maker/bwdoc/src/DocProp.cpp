#include <mutex>
#include <set>

#include "DocPropInternal.h"

struct DocPropObject {
  VdaHandle element = kVdaNoHandle;
  int mode = 0;
  bool closed = false;
};

namespace {

struct DocPropState {
  std::mutex mutex;
  std::set<DocPropObject*> live;
};

DocPropState& State() {
  static DocPropState* state = new DocPropState;
  return *state;
}

std::optional<int> Enter(std::string_view entry, std::vector<int64_t> args) {
  BwDocProbe().Record(entry, std::move(args));
  return BwDocProbe().TakeFailure(entry);
}

}  // namespace

HDOCPROP DocPropCreate() {
  DocPropState& s = State();
  std::lock_guard lock(s.mutex);
  auto* properties = new DocPropObject;
  s.live.insert(properties);
  return properties;
}

int DocPropAttach(HDOCPROP properties, VdaHandle element) {
  if (auto failed = Enter("DocPropAttach", {element})) return *failed;
  DocPropState& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.live.count(properties)) return kDocPropErrBadObject;
  properties->element = element;
  properties->closed = false;
  return 0;
}

int DocPropSetMode(HDOCPROP properties, int mode) {
  if (auto failed = Enter("DocPropSetMode", {mode})) return *failed;
  DocPropState& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.live.count(properties)) return kDocPropErrBadObject;
  properties->mode = mode;
  return 0;
}

int DocPropClose(HDOCPROP properties) {
  if (auto failed = Enter("DocPropClose", {})) return *failed;
  DocPropState& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.live.count(properties)) return kDocPropErrBadObject;
  properties->element = kVdaNoHandle;
  properties->mode = 0;
  properties->closed = true;
  return 0;
}

int DocPropFree(HDOCPROP properties) {
  if (auto failed = Enter("DocPropFree", {})) return *failed;
  DocPropState& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.live.erase(properties)) return kDocPropErrBadObject;
  delete properties;
  return 0;
}

win::StandInProbe& BwDocProbe() {
  static win::StandInProbe* probe = new win::StandInProbe;
  return *probe;
}

BwDocPropState BwDocPropStateOf(HDOCPROP properties) {
  DocPropState& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.live.count(properties)) return BwDocPropState{};
  return BwDocPropState{true, properties->element, properties->mode, properties->closed};
}

int BwDocLiveCount() {
  DocPropState& s = State();
  std::lock_guard lock(s.mutex);
  return static_cast<int>(s.live.size());
}
