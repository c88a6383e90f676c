// 32-bit handles for memory that crosses the macro boundary.
//
// Where a 32-bit value must name memory of this process (an event argument,
// a 32-bit record field), the memory gets a handle from the process-wide
// handle table instead of its address. The handle table does not own the
// memory: the caller keeps it alive while the handle is registered and
// unregisters the handle before the memory goes. A handle that comes back is
// checked: an unknown, unregistered or foreign (window, GDI) handle answers
// null.
#pragma once

#include "win/WinTypes.h"

// A new handle for address (never 0 for a registered address); 0 when the
// address is null or the table is full.
DWORD BwRegisterPointer(void* address);
// The address of a registered pointer handle; null for any other value.
void* BwPointerFromHandle(DWORD handle);
// Ends the handle; FALSE when it was not a registered pointer handle.
BOOL BwUnregisterPointer(DWORD handle);

namespace win {

// A pointer handle for the scope of the object.
class ScopedPointerHandle {
 public:
  explicit ScopedPointerHandle(void* address) : handle_(BwRegisterPointer(address)) {}
  ~ScopedPointerHandle() {
    if (handle_) BwUnregisterPointer(handle_);
  }
  ScopedPointerHandle(const ScopedPointerHandle&) = delete;
  ScopedPointerHandle& operator=(const ScopedPointerHandle&) = delete;
  DWORD Get() const { return handle_; }

 private:
  DWORD handle_;
};

}  // namespace win
