#include "win/Events.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "HandleTable.h"
#include "win/Handles.h"

namespace {

using win::detail::HandleKind;
using win::detail::HandleTable;

struct EventObject {
  bool manualReset = false;
  bool signalled = false;
  std::string name;
};

struct NamedEvents {
  std::mutex mutex;
  // The events that have a name, while a handle to them is open.
  std::map<std::string, std::weak_ptr<EventObject>> byName;
};

NamedEvents& Named() {
  static NamedEvents named;
  return named;
}

HANDLE HandleOf(std::shared_ptr<EventObject> event) {
  return BwHandleFromValue<HANDLE>(HandleTable::Instance().Add(HandleKind::kEvent, event));
}

std::shared_ptr<EventObject> EventOf(HANDLE handle) {
  return HandleTable::Instance().GetAs<EventObject>(BwHandleValue(handle), HandleKind::kEvent);
}

std::shared_ptr<EventObject> FindNamed(NamedEvents& named, const std::string& name) {
  auto it = named.byName.find(name);
  if (it == named.byName.end()) return nullptr;
  std::shared_ptr<EventObject> event = it->second.lock();
  if (!event) named.byName.erase(it);
  return event;
}

}  // namespace

HANDLE CreateEventA(void*, BOOL manualReset, BOOL initialState, LPCSTR name) {
  NamedEvents& named = Named();
  std::lock_guard<std::mutex> lock(named.mutex);
  if (name && *name) {
    if (std::shared_ptr<EventObject> open = FindNamed(named, name)) {
      SetLastError(ERROR_ALREADY_EXISTS);
      return HandleOf(open);
    }
  }
  auto event = std::make_shared<EventObject>();
  event->manualReset = manualReset != FALSE;
  event->signalled = initialState != FALSE;
  if (name && *name) {
    event->name = name;
    named.byName[event->name] = event;
  }
  SetLastError(ERROR_SUCCESS);
  return HandleOf(event);
}

HANDLE OpenEventA(DWORD, BOOL, LPCSTR name) {
  NamedEvents& named = Named();
  std::lock_guard<std::mutex> lock(named.mutex);
  std::shared_ptr<EventObject> event = name ? FindNamed(named, name) : nullptr;
  if (!event) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  return HandleOf(event);
}

BOOL SetEvent(HANDLE handle) {
  std::shared_ptr<EventObject> event = EventOf(handle);
  if (!event) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  event->signalled = true;
  return TRUE;
}

BOOL ResetEvent(HANDLE handle) {
  std::shared_ptr<EventObject> event = EventOf(handle);
  if (!event) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  event->signalled = false;
  return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
  if (!EventOf(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::shared_ptr<void> removed = HandleTable::Instance().Remove(BwHandleValue(handle));
  // The last handle's event leaves the name list under the list's lock.
  NamedEvents& named = Named();
  std::lock_guard<std::mutex> lock(named.mutex);
  removed.reset();
  for (auto it = named.byName.begin(); it != named.byName.end();) {
    it = it->second.expired() ? named.byName.erase(it) : std::next(it);
  }
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD) {
  std::shared_ptr<EventObject> event = EventOf(handle);
  if (!event) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  if (!event->signalled) return WAIT_TIMEOUT;
  if (!event->manualReset) event->signalled = false;
  return WAIT_OBJECT_0;
}
