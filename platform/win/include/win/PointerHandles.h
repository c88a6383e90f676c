// 32-bit handles for memory that crosses the macro boundary.
//
// Where a 32-bit value must name memory of this process (an event argument,
// a 32-bit record field), the memory gets a handle from the process-wide
// handle table instead of its address. The handle table does not own the
// memory: the caller keeps it alive while the handle is registered and
// unregisters the handle before the memory goes. A handle that comes back is
// checked: an unknown, unregistered or foreign (window, GDI) handle answers
// null.
//
// Text blocks of the macro run time ({u32 count of UTF-16 units, the NUL
// included; the units}) get handles of their own kind. A record field that
// names a text takes only these, so the handle of other memory cannot make
// its reader run past that memory, and the block's count bounds what it
// reads.
#pragma once

#include "win/WinTypes.h"

// A new handle for address (never 0 for a registered address); 0 when the
// address is null or the table is full.
DWORD BwRegisterPointer(void* address);
// The address of a registered pointer handle; null for any other value.
void* BwPointerFromHandle(DWORD handle);
// A new handle for a text block; 0 when block is null or the table is full.
DWORD BwRegisterTextBlock(const void* block);
// The block of a registered text-block handle; null for any other value,
// a plain pointer handle among them.
const void* BwTextBlockFromHandle(DWORD handle);
// Ends a pointer or text-block handle; FALSE when it was neither.
BOOL BwUnregisterPointer(DWORD handle);

namespace win {

// The address of a text block, for a ScopedPointerHandle of that kind.
struct TextBlockAddress {
  const void* block;
};

// A pointer handle, or a text-block handle, for the scope of the object.
class ScopedPointerHandle {
 public:
  explicit ScopedPointerHandle(void* address) : handle_(BwRegisterPointer(address)) {}
  explicit ScopedPointerHandle(TextBlockAddress text) : handle_(BwRegisterTextBlock(text.block)) {}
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
