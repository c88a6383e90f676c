/*
 * Serves reads, writes, seeks and size changes on one element of a storage, at a position that
 * belongs to the stream object. A clone shares the open mark but moves on its own. Calls that use
 * the element first check whether it or the parent storage was reverted, and each change that
 * succeeds is reported through the parent's Changed. BwWriteStreamBytes puts a whole buffer into a
 * stream; when the stream is one of these objects and still empty, the buffer is moved in instead
 * of written.
 */
#include <cstring>
#include <vector>

#include "com/Guid.h"
#include "com/StreamBytes.h"
#include "storage/StorageObject.h"

namespace com::storage {

namespace {
constexpr size_t kStreamCopyChunk = 64 * 1024;
// Asks an IStream whether it is our stream object; the answer is the object
// itself, without a reference.
constexpr IID kIidStreamObject = com::MakeGuid("3F8A61C4-2D5B-4E97-A0C3-7B1E9D2F5A68");
}  // namespace

// The private id is answered without AddRef, so whoever asks for it must not Release the result.
// All other ids take the normal counted path of the base class.
HRESULT StreamObject::QueryInterface(REFIID iid, void** object) {
  if (object && iid == kIidStreamObject) {
    *object = this;
    return S_OK;
  }
  return SimpleUnknown::QueryInterface(iid, object);
}

StreamObject* StreamObject::From(IStream* stream) {
  void* object = nullptr;
  if (!stream || FAILED(stream->QueryInterface(kIidStreamObject, &object))) return nullptr;
  // The cast undoes exactly the conversion made in QueryInterface, which stored a StreamObject
  // pointer. The result is borrowed and lives only as long as the caller's hold on the stream.
  return static_cast<StreamObject*>(object);
}

HRESULT StreamObject::WriteTaking(std::vector<uint8_t>* bytes) {
  if (!bytes) return STG_E_INVALIDPOINTER;
  if (HRESULT hr = CheckWritable(); FAILED(hr)) return hr;
  // Taking the buffer over replaces the whole content, which is right only for an empty stream at
  // position 0. Everything else goes through Write, also an empty buffer, which changes nothing
  // there.
  if (element_.Size() != 0 || position_ != 0 || bytes->empty()) {
    if (bytes->size() > ULONG(-1)) return STG_E_MEDIUMFULL;
    ULONG written = 0;
    if (HRESULT hr = Write(bytes->data(), static_cast<ULONG>(bytes->size()), &written);
        FAILED(hr)) {
      return hr;
    }
    bytes->clear();
    return S_OK;
  }
  if (bytes->size() > kMaxStreamSize) return STG_E_MEDIUMFULL;
  // The size has to be read before the move takes the bytes away; the position ends behind them,
  // as after a Write.
  position_ = bytes->size();
  element_.content = std::make_shared<MemoryContent>(std::move(*bytes));
  // A moved-from vector has no promised content, so it is cleared to leave the caller an empty one
  // on both paths.
  bytes->clear();
  parent_->Changed();
  return S_OK;
}

IStream* StreamObject::Make(StorageObject* parent, std::shared_ptr<Element> element, DWORD mode) {
  return new StreamObject(parent, std::make_shared<OpenMark>(std::move(element)), mode);
}

StreamObject::StreamObject(StorageObject* parent, std::shared_ptr<OpenMark> mark, DWORD mode)
    : parent_(parent), mark_(std::move(mark)), element_(*mark_->element), mode_(mode) {
  parent_->AddRef();
}

StreamObject::~StreamObject() {
  // The mark is dropped by hand because members are destroyed only after this body, when Release
  // may already have ended the parent.
  mark_.reset();
  parent_->Release();
}

bool StreamObject::IsReverted() const { return element_.reverted || parent_->IsReverted(); }

HRESULT StreamObject::CheckWritable() const {
  if (IsReverted()) return STG_E_REVERTED;
  if ((mode_ & kStgmAccessMask) == STGM_READ) return STG_E_ACCESSDENIED;
  return S_OK;
}

HRESULT StreamObject::Read(void* buffer, ULONG bytes, ULONG* read) {
  if (read) *read = 0;
  if (!buffer && bytes) return STG_E_INVALIDPOINTER;
  if (IsReverted()) return STG_E_REVERTED;
  uint64_t size = element_.Size();
  // Seek may leave the position behind the end. Such a read succeeds with 0 bytes, and the test
  // keeps the subtraction below from wrapping.
  if (position_ >= size) return S_OK;
  // With 10 bytes in the stream and the position at 8, a request for 5 gives 2.
  auto count = static_cast<ULONG>(std::min<uint64_t>(bytes, size - position_));
  if (HRESULT hr = element_.content->Read(position_, buffer, count); FAILED(hr)) return hr;
  position_ += count;
  if (read) *read = count;
  return S_OK;
}

// Shared by Write and SetSize. Growth is filled with zero bytes; the position stays, and telling
// the parent is left to the caller.
HRESULT StreamObject::Resize(uint64_t size) {
  if (size > kMaxStreamSize) return STG_E_MEDIUMFULL;
  std::vector<uint8_t>* bytes = nullptr;
  if (HRESULT hr = element_.MutableBytes(&bytes); FAILED(hr)) return hr;
  try {
    bytes->resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    return STG_E_MEDIUMFULL;
  }
  return S_OK;
}

HRESULT StreamObject::Write(const void* buffer, ULONG bytes, ULONG* written) {
  if (written) *written = 0;
  if (!buffer && bytes) return STG_E_INVALIDPOINTER;
  if (HRESULT hr = CheckWritable(); FAILED(hr)) return hr;
  if (bytes == 0) return S_OK;
  // The sum cannot wrap: Seek keeps the position within a signed 64-bit value, and the count has
  // 32 bits.
  uint64_t end = position_ + bytes;
  if (end > kMaxStreamSize) return STG_E_MEDIUMFULL;
  std::vector<uint8_t>* data = nullptr;
  if (HRESULT hr = element_.MutableBytes(&data); FAILED(hr)) return hr;
  const auto* from = static_cast<const uint8_t*>(buffer);
  if (position_ == data->size()) {
    // Bytes written at the end are appended as they are, without clearing
    // the room for them first: a figure stream of several megabytes is
    // written in one call.
    try {
      data->insert(data->end(), from, from + bytes);
    } catch (const std::bad_alloc&) {
      return STG_E_MEDIUMFULL;
    }
  } else {
    // A write behind the end first fills the gap: 10 bytes at position 100 of a 40-byte stream
    // resize it to 110, with zeros from 40 to 99.
    if (end > data->size()) {
      if (HRESULT hr = Resize(end); FAILED(hr)) return hr;
    }
    std::memcpy(data->data() + position_, from, bytes);
  }
  position_ = end;
  if (written) *written = bytes;
  parent_->Changed();
  return S_OK;
}

HRESULT StreamObject::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) {
  if (IsReverted()) return STG_E_REVERTED;
  int64_t from = 0;
  switch (origin) {
    case STREAM_SEEK_SET:
      break;
    case STREAM_SEEK_CUR:
      from = static_cast<int64_t>(position_);
      break;
    case STREAM_SEEK_END:
      from = static_cast<int64_t>(element_.Size());
      break;
    default:
      return STG_E_INVALIDFUNCTION;
  }
  int64_t target = 0;
  // Targets before the start or beyond 64 bits are refused with the position unchanged; a target
  // behind the end is allowed.
  if (__builtin_add_overflow(from, move.QuadPart, &target) || target < 0) {
    return STG_E_INVALIDFUNCTION;
  }
  position_ = static_cast<uint64_t>(target);
  if (newPosition) newPosition->QuadPart = position_;
  return S_OK;
}

HRESULT StreamObject::SetSize(ULARGE_INTEGER size) {
  if (HRESULT hr = CheckWritable(); FAILED(hr)) return hr;
  // An unchanged size does not count as a change for the parent. The position is not moved here,
  // even when the stream shrinks below it.
  if (size.QuadPart == element_.Size()) return S_OK;
  if (HRESULT hr = Resize(size.QuadPart); FAILED(hr)) return hr;
  parent_->Changed();
  return S_OK;
}

HRESULT StreamObject::CopyTo(IStream* target, ULARGE_INTEGER bytes, ULARGE_INTEGER* read,
                             ULARGE_INTEGER* written) {
  if (read) read->QuadPart = 0;
  if (written) written->QuadPart = 0;
  if (!target) return STG_E_INVALIDPOINTER;
  if (IsReverted()) return STG_E_REVERTED;
  std::vector<uint8_t> chunk(kStreamCopyChunk);
  uint64_t left = bytes.QuadPart;
  while (left > 0) {
    ULONG got = 0;
    // 150000 bytes go over in pieces of 65536, 65536 and 18928.
    auto want = static_cast<ULONG>(std::min<uint64_t>(left, chunk.size()));
    if (HRESULT hr = Read(chunk.data(), want, &got); FAILED(hr)) return hr;
    // The source ended before the requested count; that is a success, and the caller sees the
    // shortfall in read.
    if (got == 0) break;
    if (read) read->QuadPart += got;
    ULONG put = 0;
    if (HRESULT hr = target->Write(chunk.data(), got, &put); FAILED(hr)) return hr;
    if (written) written->QuadPart += put;
    left -= got;
  }
  return S_OK;
}

// Writes go straight into the element's content, so there is nothing left to commit here and
// nothing for Revert to undo.
HRESULT StreamObject::Commit(DWORD) { return IsReverted() ? STG_E_REVERTED : S_OK; }

HRESULT StreamObject::Revert() { return IsReverted() ? STG_E_REVERTED : S_OK; }

HRESULT StreamObject::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) {
  return STG_E_INVALIDFUNCTION;
}

HRESULT StreamObject::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) {
  return STG_E_INVALIDFUNCTION;
}

HRESULT StreamObject::Stat(STATSTG* stat, DWORD flags) {
  if (!stat) return STG_E_INVALIDPOINTER;
  if (IsReverted()) return STG_E_REVERTED;
  return FillStat(element_, element_.name, mode_, flags, stat);
}

HRESULT StreamObject::Clone(IStream** clone) {
  if (!clone) return STG_E_INVALIDPOINTER;
  *clone = nullptr;
  if (IsReverted()) return STG_E_REVERTED;
  // The constructor takes the clone's own reference on the parent.
  auto* copy = new StreamObject(parent_, mark_, mode_);
  copy->position_ = position_;
  *clone = copy;
  return S_OK;
}

}  // namespace com::storage

HRESULT BwWriteStreamBytes(IStream* stream, std::vector<uint8_t>* bytes) {
  if (!stream || !bytes) return STG_E_INVALIDPOINTER;
  if (com::storage::StreamObject* own = com::storage::StreamObject::From(stream)) {
    return own->WriteTaking(bytes);
  }
  if (bytes->size() > ULONG(-1)) return STG_E_MEDIUMFULL;
  ULONG written = 0;
  const auto size = static_cast<ULONG>(bytes->size());
  if (HRESULT hr = stream->Write(bytes->data(), size, &written); FAILED(hr)) return hr;
  // A foreign stream may report success for a short write; the caller's vector is then kept.
  if (written != size) return STG_E_WRITEFAULT;
  bytes->clear();
  return S_OK;
}
