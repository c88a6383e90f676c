#include <map>
#include <mutex>
#include <set>

#include "DocPropInternal.h"

struct DocPropItems {
  std::map<int, std::u16string> texts;
  std::map<int, DocPropDate> dates;
  std::map<int, int64_t> numbers;
  std::map<int, DocPropDuration> durations;
  std::u16string password;
};

struct DocPropObject {
  VdaHandle element = kVdaNoHandle;
  int mode = 0;
  bool closed = false;
  std::u16string file;
  DocPropItems items;
};

namespace {

struct DocPropState {
  std::mutex mutex;
  std::set<DocPropObject*> live;
  // The properties of the files written so far, by file name.
  std::map<std::u16string, DocPropItems> files;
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

namespace {

// Runs read on a live object's items under the library's lock.
template <typename Read>
int WithItems(HDOCPROP properties, Read read) {
  DocPropState& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.live.count(properties)) return kDocPropErrBadObject;
  return read(properties->items);
}

template <typename Map, typename Value>
int GetItem(HDOCPROP properties, Map DocPropItems::*map, int item, Value* out) {
  return WithItems(properties, [&](DocPropItems& items) {
    const auto found = (items.*map).find(item);
    if (found == (items.*map).end()) return kDocPropNotPresent;
    *out = found->second;
    return 0;
  });
}

template <typename Map, typename Value>
int SetItem(HDOCPROP properties, Map DocPropItems::*map, int item, const Value& value) {
  return WithItems(properties, [&](DocPropItems& items) {
    (items.*map)[item] = value;
    return 0;
  });
}

}  // namespace

int DocPropOpen(HDOCPROP properties, const char16_t* file, int mode, int flag) {
  if (auto failed = Enter("DocPropOpen", {mode, flag})) return *failed;
  DocPropState& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.live.count(properties) || !file) return kDocPropErrBadObject;
  properties->file = file;
  properties->items = s.files[properties->file];
  properties->mode = mode;
  properties->closed = false;
  return 0;
}

int DocPropPrepareWrite(HDOCPROP properties) {
  if (auto failed = Enter("DocPropPrepareWrite", {})) return *failed;
  return WithItems(properties, [](DocPropItems&) { return 0; });
}

int DocPropCommit(HDOCPROP properties) {
  if (auto failed = Enter("DocPropCommit", {})) return *failed;
  DocPropState& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.live.count(properties)) return kDocPropErrBadObject;
  if (!properties->file.empty()) s.files[properties->file] = properties->items;
  return 0;
}

int DocPropIsSameDocument(HDOCPROP a, HDOCPROP b) { return a == b ? 1 : 0; }

int DocPropCheckPassword(HDOCPROP properties, const char16_t* password) {
  if (auto failed = Enter("DocPropCheckPassword", {})) return *failed;
  return WithItems(properties, [&](DocPropItems& items) {
    return items.password.empty() || (password && items.password == password) ? 1 : 0;
  });
}

int DocPropIsProtected(HDOCPROP properties) {
  return WithItems(properties, [](DocPropItems& items) { return items.password.empty() ? 0 : 1; });
}

int DocPropSetPassword(HDOCPROP properties, const char16_t* password) {
  return WithItems(properties, [&](DocPropItems& items) {
    items.password = password ? password : u"";
    return 0;
  });
}

int DocPropGetText(HDOCPROP properties, int item, std::u16string* text) {
  if (auto failed = Enter("DocPropGetText", {item})) return *failed;
  return GetItem(properties, &DocPropItems::texts, item, text);
}
int DocPropSetText(HDOCPROP properties, int item, const char16_t* text) {
  if (auto failed = Enter("DocPropSetText", {item})) return *failed;
  return SetItem(properties, &DocPropItems::texts, item, std::u16string(text ? text : u""));
}
int DocPropGetDate(HDOCPROP properties, int item, DocPropDate* date) {
  if (auto failed = Enter("DocPropGetDate", {item})) return *failed;
  return GetItem(properties, &DocPropItems::dates, item, date);
}
int DocPropSetDate(HDOCPROP properties, int item, const DocPropDate& date) {
  return SetItem(properties, &DocPropItems::dates, item, date);
}
int DocPropGetNumber(HDOCPROP properties, int item, int64_t* number) {
  if (auto failed = Enter("DocPropGetNumber", {item})) return *failed;
  return GetItem(properties, &DocPropItems::numbers, item, number);
}
int DocPropSetNumber(HDOCPROP properties, int item, int64_t number) {
  return SetItem(properties, &DocPropItems::numbers, item, number);
}
int DocPropGetDuration(HDOCPROP properties, int item, DocPropDuration* duration) {
  if (auto failed = Enter("DocPropGetDuration", {item})) return *failed;
  return GetItem(properties, &DocPropItems::durations, item, duration);
}
int DocPropSetDuration(HDOCPROP properties, int item, const DocPropDuration& duration) {
  return SetItem(properties, &DocPropItems::durations, item, duration);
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
