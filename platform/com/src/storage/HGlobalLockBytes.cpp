/*
 * Implements ILockBytes over a global memory block, together with the two API functions that
 * create such an object and get its handle back. Reads, writes and resizing are passed to an
 * HGlobalBlock, which the object owns alone. The handle is found again through a private interface
 * id, which objects of other kinds are expected to refuse.
 */
#include <memory>

#include "com/ComApi.h"
#include "com/SimpleUnknown.h"
#include "storage/HGlobalBlock.h"

namespace com::storage {

namespace {

// Answers GetHGlobalFromILockBytes: the object behind an ILockBytes.
constexpr IID kIidHGlobalLockBytes = com::MakeGuid("8E2B6C1A-0F4D-4B7E-9C35-2D6A1F0E4B72");

class HGlobalLockBytes final : public SimpleUnknown<ILockBytes, IID_ILockBytes> {
 public:
  HGlobalLockBytes(HGLOBAL block, bool freeOnRelease) : block_(block, freeOnRelease) {}

  HGLOBAL Handle() const { return block_.Handle(); }

  // Also answers kIidHGlobalLockBytes, with no reference, for GetHGlobalFromILockBytes.
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object && iid == kIidHGlobalLockBytes) {
      *object = this;
      return S_OK;
    }
    return SimpleUnknown::QueryInterface(iid, object);
  }

  HRESULT ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG bytes, ULONG* read) override {
    if (read) *read = 0;
    // A null buffer is accepted when no bytes are asked for.
    if (!buffer && bytes) return STG_E_INVALIDPOINTER;
    ULONG got = block_.ReadAt(offset.QuadPart, buffer, bytes);
    // Reading at or past the end is not an error; the caller learns of it only from the count.
    if (read) *read = got;
    return S_OK;
  }
  HRESULT WriteAt(ULARGE_INTEGER offset, const void* buffer, ULONG bytes, ULONG* written) override {
    if (written) *written = 0;
    if (!buffer && bytes) return STG_E_INVALIDPOINTER;
    if (HRESULT hr = block_.WriteAt(offset.QuadPart, buffer, bytes); FAILED(hr)) return hr;
    if (written) *written = bytes;
    return S_OK;
  }
  HRESULT Flush() override { return S_OK; }
  HRESULT SetSize(ULARGE_INTEGER size) override { return block_.SetSize(size.QuadPart); }
  HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT Stat(STATSTG* stat, DWORD) override {
    if (!stat) return STG_E_INVALIDPOINTER;
    *stat = STATSTG{};
    stat->type = STGTY_LOCKBYTES;
    stat->cbSize.QuadPart = block_.Size();
    return S_OK;
  }

 private:
  ~HGlobalLockBytes() = default;

  HGlobalBlock block_;
};

}  // namespace

}  // namespace com::storage

HRESULT CreateILockBytesOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, ILockBytes** bytes) {
  if (!bytes) return E_INVALIDARG;
  *bytes = nullptr;
  // UsableBlock fills in the local copy of the handle, so a caller that passed null gets the new
  // block's handle through GetHGlobalFromILockBytes.
  if (HRESULT hr = com::storage::UsableBlock(&block); FAILED(hr)) return hr;
  *bytes = new com::storage::HGlobalLockBytes(block, deleteOnRelease);
  return S_OK;
}

// Returns the handle as it is now. No ownership passes to the caller, and since growing the block
// may change its handle, a value fetched before a write can be out of date.
HRESULT GetHGlobalFromILockBytes(ILockBytes* bytes, HGLOBAL* block) {
  if (!bytes || !block) return E_INVALIDARG;
  void* object = nullptr;
  if (FAILED(bytes->QueryInterface(com::storage::kIidHGlobalLockBytes, &object))) {
    return E_INVALIDARG;
  }
  *block = static_cast<com::storage::HGlobalLockBytes*>(object)->Handle();
  return S_OK;
}
