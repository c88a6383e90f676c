/*
 * Gives out DWORD handles for addresses, kept in the shared HandleTable under one kind for
 * pointers and one for text blocks. The table never frees the memory, so its lifetime stays with
 * whoever registered it.
 */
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

DWORD BwRegisterTextBlock(const void* block) {
  if (!block) return 0;
  // The const is cast away only for storage; BwTextBlockFromHandle gives it back.
  return HandleTable::Instance().Add(HandleKind::kTextBlock,
                                     std::shared_ptr<void>(const_cast<void*>(block), [](void*) {}));
}

const void* BwTextBlockFromHandle(DWORD handle) {
  return HandleTable::Instance().Get(handle, HandleKind::kTextBlock).get();
}

BOOL BwUnregisterPointer(DWORD handle) {
  HandleKind kind;
  // The kind is checked first, so a handle of some other object in the table is not removed here.
  if (!HandleTable::Instance().KindOf(handle, &kind) ||
      (kind != HandleKind::kPointer && kind != HandleKind::kTextBlock)) {
    return FALSE;
  }
  return HandleTable::Instance().Remove(handle) ? TRUE : FALSE;
}
