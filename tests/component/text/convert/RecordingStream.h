// A memory stream that records the size of every Read and Write call and
// can make writes fail from a given call on, and a storage that records the
// names it is handed: what the stream and storage helpers' callers see.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "com/Storage.h"

// Wraps an in-memory COM stream for tests, logging the byte count asked for in each Read and Write
// and refusing writes from a chosen call on; a second class plays a storage and logs element
// names. A test hands the object to the code under test, then looks at the logs and at Bytes. Both
// objects belong to the test and not to their reference count: Release deletes nothing, and the
// stream's count serves to show that callers balanced their references.
class RecordingStream final : public IStream {
 public:
  // TRUE ties the memory block to the inner stream, so releasing the stream in the destructor
  // frees it too.
  RecordingStream() { CreateStreamOnHGlobal(nullptr, TRUE, &inner_); }
  // Fills the inner stream directly, so the setup does not appear in writes, and rewinds so that
  // the first Read starts at byte 0.
  explicit RecordingStream(const std::string& bytes) : RecordingStream() {
    ULONG written = 0;
    inner_->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
    Rewind();
  }
  ~RecordingStream() { inner_->Release(); }

  std::vector<ULONG> reads;
  std::vector<ULONG> writes;
  // Writes from this call on (counted from 0) fail.
  std::optional<size_t> failFromWrite;

  void Rewind() {
    LARGE_INTEGER zero{};
    inner_->Seek(zero, STREAM_SEEK_SET, nullptr);
  }
  // The length comes from Stat because the memory block may be larger than the stream's contents.
  // The block still belongs to the stream and must not be freed here; the read position is left
  // alone.
  std::string Bytes() {
    HGLOBAL block = nullptr;
    GetHGlobalFromStream(inner_, &block);
    STATSTG stat{};
    inner_->Stat(&stat, STATFLAG_NONAME);
    const auto* p = static_cast<const char*>(GlobalLock(block));
    std::string bytes(p, p + stat.cbSize.QuadPart);
    GlobalUnlock(block);
    return bytes;
  }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown || iid == IID_IStream || iid == IID_ISequentialStream) {
      *object = static_cast<IStream*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs_; }
  // Counts down without deleting. After balanced use the count is back at 1, the value it starts
  // with.
  ULONG Release() override { return --refs_; }
  ULONG References() const { return refs_; }
  HRESULT Read(void* buffer, ULONG bytes, ULONG* read) override {
    reads.push_back(bytes);
    return inner_->Read(buffer, bytes, read);
  }
  // The call's index is the number of writes logged so far, taken before this one is added. With
  // failFromWrite = 1, call 0 goes through and call 1 fails; the failing call is logged too, but
  // none of its bytes reach the inner stream.
  HRESULT Write(const void* buffer, ULONG bytes, ULONG* written) override {
    const bool fail = failFromWrite && writes.size() >= *failFromWrite;
    writes.push_back(bytes);
    if (fail) return STG_E_MEDIUMFULL;
    return inner_->Write(buffer, bytes, written);
  }
  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override {
    return inner_->Seek(move, origin, position);
  }
  HRESULT SetSize(ULARGE_INTEGER size) override { return inner_->SetSize(size); }
  HRESULT CopyTo(IStream* t, ULARGE_INTEGER b, ULARGE_INTEGER* r, ULARGE_INTEGER* w) override {
    return inner_->CopyTo(t, b, r, w);
  }
  HRESULT Commit(DWORD flags) override { return inner_->Commit(flags); }
  HRESULT Revert() override { return inner_->Revert(); }
  HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
  HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
  HRESULT Stat(STATSTG* stat, DWORD flags) override { return inner_->Stat(stat, flags); }
  // The clone is one of the inner stream, so calls made on it are not logged here.
  HRESULT Clone(IStream** clone) override { return inner_->Clone(clone); }

 private:
  IStream* inner_ = nullptr;
  ULONG refs_ = 1;
};

// A storage that records the name of each call and answers S_OK with no
// element.
class NameRecordingStorage final : public IStorage {
 public:
  // One entry per call: the name, or nullopt for a null pointer.
  std::vector<std::optional<std::u16string>> names;

  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // Fixed answers: the storage keeps no count, and its lifetime stays with the test.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  // The out pointer is not written although the answer is S_OK, so a caller finds in it what it
  // put there before the call.
  HRESULT CreateStream(LPCOLESTR n, DWORD, DWORD, DWORD, IStream**) override { return Record(n); }
  HRESULT OpenStream(LPCOLESTR n, void*, DWORD, DWORD, IStream**) override { return Record(n); }
  HRESULT CreateStorage(LPCOLESTR n, DWORD, DWORD, DWORD, IStorage**) override {
    return Record(n);
  }
  HRESULT OpenStorage(LPCOLESTR n, IStorage*, DWORD, SNB, DWORD, IStorage**) override {
    return Record(n);
  }
  HRESULT CopyTo(DWORD, const IID*, SNB, IStorage*) override { return E_NOTIMPL; }
  HRESULT MoveElementTo(LPCOLESTR, IStorage*, LPCOLESTR, DWORD) override { return E_NOTIMPL; }
  HRESULT Commit(DWORD) override { return S_OK; }
  HRESULT Revert() override { return S_OK; }
  HRESULT EnumElements(DWORD, void*, DWORD, IEnumSTATSTG**) override { return E_NOTIMPL; }
  HRESULT DestroyElement(LPCOLESTR n) override { return Record(n); }
  HRESULT RenameElement(LPCOLESTR, LPCOLESTR) override { return E_NOTIMPL; }
  HRESULT SetElementTimes(LPCOLESTR, const FILETIME*, const FILETIME*, const FILETIME*) override {
    return E_NOTIMPL;
  }
  HRESULT SetClass(REFCLSID) override { return E_NOTIMPL; }
  HRESULT SetStateBits(DWORD, DWORD) override { return E_NOTIMPL; }
  HRESULT Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }

 private:
  // Copies the name, so the caller's buffer need not outlive the call. A null is kept apart as
  // nullopt, since a string cannot be built from a null pointer.
  HRESULT Record(LPCOLESTR name) {
    names.push_back(name ? std::optional<std::u16string>(name) : std::nullopt);
    return S_OK;
  }
};
