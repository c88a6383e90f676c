#include "win/PointerHandles.h"

#include "HandleTable.h"

using win::detail::HandleKind;
using win::detail::HandleTable;

DWORD BwRegisterPointer(void* address) {
  if (!address) return 0;
  // The table holds the address without owning it: a no-op deleter.
  return HandleTable::Instance().Add(HandleKind::kPointer,
                                     std::shared_ptr<void>(address, [](void*) {}));
}

void* BwPointerFromHandle(DWORD handle) {
  return HandleTable::Instance().Get(handle, HandleKind::kPointer).get();
}

BOOL BwUnregisterPointer(DWORD handle) {
  HandleKind kind;
  if (!HandleTable::Instance().KindOf(handle, &kind) || kind != HandleKind::kPointer) return FALSE;
  return HandleTable::Instance().Remove(handle) ? TRUE : FALSE;
}
