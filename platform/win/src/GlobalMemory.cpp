#include "win/GlobalMemory.h"

#include <vector>

#include "HandleTable.h"

namespace {

using win::detail::HandleKind;
using win::detail::HandleTable;

struct GlobalBlock {
  std::vector<BYTE> bytes;
  int locks = 0;
};

std::shared_ptr<GlobalBlock> FindBlock(HGLOBAL h) {
  return HandleTable::Instance().GetAs<GlobalBlock>(BwHandleValue(h), HandleKind::kGlobal);
}

}  // namespace

HGLOBAL GlobalAlloc(UINT, size_t bytes) {
  auto block = std::make_shared<GlobalBlock>();
  block->bytes.assign(bytes, 0);
  return BwHandleFromValue<HGLOBAL>(HandleTable::Instance().Add(HandleKind::kGlobal, block));
}

HGLOBAL GlobalReAlloc(HGLOBAL h, size_t bytes, UINT) {
  auto block = FindBlock(h);
  if (!block || block->locks > 0) return nullptr;
  block->bytes.resize(bytes, 0);
  return h;
}

LPVOID GlobalLock(HGLOBAL h) {
  auto block = FindBlock(h);
  if (!block) return nullptr;
  ++block->locks;
  // A zero-size block still answers a valid pointer.
  if (block->bytes.empty()) block->bytes.reserve(1);
  return block->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL h) {
  auto block = FindBlock(h);
  if (!block || block->locks == 0) return FALSE;
  return --block->locks > 0 ? TRUE : FALSE;
}

size_t GlobalSize(HGLOBAL h) {
  auto block = FindBlock(h);
  return block ? block->bytes.size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL h) {
  return HandleTable::Instance().Remove(BwHandleValue(h)) ? nullptr : h;
}
