/*
 * Implements IStream over a global memory block, with the API functions that create such a stream
 * and get its handle back. Each stream object has its own position, while the block is shared
 * between a stream and its clones, so data or a size set through one is seen by the others. Read,
 * Write and CopyTo work at the position and move it on; Seek changes it without touching the
 * block.
 */
#include <memory>

#include "com/ComApi.h"
#include "com/SimpleUnknown.h"
#include "storage/HGlobalBlock.h"

namespace com::storage {

namespace {

// Answers GetHGlobalFromStream: the stream object behind an IStream.
constexpr IID kIidHGlobalStream = com::MakeGuid("3B0E8F41-52C6-4D0B-8E0A-7A4C1D2E9B61");

class HGlobalStream final : public SimpleUnknown<IStream, IID_ISequentialStream, IID_IStream> {
 public:
  explicit HGlobalStream(std::shared_ptr<HGlobalBlock> block) : block_(std::move(block)) {}

  HGLOBAL Handle() const { return block_->Handle(); }

  // Also answers kIidHGlobalStream, with no reference, for GetHGlobalFromStream.
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object && iid == kIidHGlobalStream) {
      *object = this;
      return S_OK;
    }
    return SimpleUnknown::QueryInterface(iid, object);
  }

  HRESULT Read(void* buffer, ULONG bytes, ULONG* read) override {
    if (read) *read = 0;
    if (!buffer && bytes) return STG_E_INVALIDPOINTER;
    ULONG got = block_->ReadAt(position_, buffer, bytes);
    position_ += got;
    if (read) *read = got;
    return S_OK;
  }
  HRESULT Write(const void* buffer, ULONG bytes, ULONG* written) override {
    if (written) *written = 0;
    if (!buffer && bytes) return STG_E_INVALIDPOINTER;
    if (HRESULT hr = block_->WriteAt(position_, buffer, bytes); FAILED(hr)) return hr;
    position_ += bytes;
    if (written) *written = bytes;
    return S_OK;
  }
  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override {
    // An unknown origin gives -1 and is refused together with overflow and targets before the
    // start. From position 100, a move of -30 gives 70, while -130 fails and leaves the position
    // at 100. Seeking past the end is allowed: reads there return 0 bytes, and a write grows the
    // block.
    int64_t from = origin == STREAM_SEEK_SET   ? 0
                   : origin == STREAM_SEEK_CUR ? static_cast<int64_t>(position_)
                   : origin == STREAM_SEEK_END ? static_cast<int64_t>(block_->Size())
                                               : -1;
    int64_t target = 0;
    if (from < 0 || __builtin_add_overflow(from, move.QuadPart, &target) || target < 0) {
      return STG_E_INVALIDFUNCTION;
    }
    position_ = static_cast<uint64_t>(target);
    if (newPosition) newPosition->QuadPart = position_;
    return S_OK;
  }
  HRESULT SetSize(ULARGE_INTEGER size) override { return block_->SetSize(size.QuadPart); }
  HRESULT CopyTo(IStream* target, ULARGE_INTEGER bytes, ULARGE_INTEGER* read,
                 ULARGE_INTEGER* written) override {
    if (read) read->QuadPart = 0;
    if (written) written->QuadPart = 0;
    if (!target) return STG_E_INVALIDPOINTER;
    uint8_t chunk[4096];
    uint64_t left = bytes.QuadPart;
    while (left > 0) {
      // Copies at most one chunk per round, so 10,000 available bytes go as 4096, 4096 and 1808.
      // The chunk is a private copy and the block is no longer locked when target writes, so
      // target may be a clone that resizes the same block.
      ULONG got = block_->ReadAt(position_, chunk,
                                 static_cast<ULONG>(std::min<uint64_t>(left, sizeof chunk)));
      if (got == 0) break;
      // The position and *read move on before target is written, so after a failed write they
      // include the chunk that did not arrive.
      position_ += got;
      left -= got;
      if (read) read->QuadPart += got;
      ULONG put = 0;
      if (HRESULT hr = target->Write(chunk, got, &put); FAILED(hr)) return hr;
      if (written) written->QuadPart += put;
    }
    return S_OK;
  }
  // Writes go straight into the block, so there is nothing to commit and nothing to take back.
  HRESULT Commit(DWORD) override { return S_OK; }
  HRESULT Revert() override { return S_OK; }
  HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT Stat(STATSTG* stat, DWORD) override {
    if (!stat) return STG_E_INVALIDPOINTER;
    *stat = STATSTG{};
    stat->type = STGTY_STREAM;
    stat->cbSize.QuadPart = block_->Size();
    stat->grfMode = STGM_READWRITE;
    return S_OK;
  }
  HRESULT Clone(IStream** clone) override {
    if (!clone) return STG_E_INVALIDPOINTER;
    // The clone starts at this stream's position, and from then on the two move separately.
    auto* copy = new HGlobalStream(block_);
    copy->position_ = position_;
    *clone = copy;
    return S_OK;
  }

 private:
  ~HGlobalStream() = default;

  std::shared_ptr<HGlobalBlock> block_;
  uint64_t position_ = 0;
};

}  // namespace

}  // namespace com::storage

HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, IStream** stream) {
  if (!stream) return E_INVALIDARG;
  *stream = nullptr;
  if (HRESULT hr = com::storage::UsableBlock(&block); FAILED(hr)) return hr;
  // The block's owner is the shared pointer, so with deleteOnRelease set the memory is freed when
  // the last of the stream and its clones goes.
  auto shared = std::make_shared<com::storage::HGlobalBlock>(block, deleteOnRelease);
  *stream = new com::storage::HGlobalStream(shared);
  return S_OK;
}

HRESULT GetHGlobalFromStream(IStream* stream, HGLOBAL* block) {
  if (!stream || !block) return E_INVALIDARG;
  void* object = nullptr;
  if (FAILED(stream->QueryInterface(com::storage::kIidHGlobalStream, &object))) return E_INVALIDARG;
  *block = static_cast<com::storage::HGlobalStream*>(object)->Handle();
  return S_OK;
}
