/*
 * Renders a test data object's offers into real media and reads such media back as text. GetData
 * first asks QueryGetData, then builds a new global block, stream or storage from the offer's
 * bytes, so each caller gets a medium of its own to release. The reading helpers reverse this, so
 * a test can compare what arrived with what was offered.
 */
#include "DataObjectTestSupport.h"

#include <cstring>

namespace comtest {

namespace {

// The block has exactly the size of the bytes, with no terminating zero added.
HGLOBAL BlockOfText(const std::string& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

// Builds the storage in memory and passes the only reference held here to the caller. The stream
// is released before the commit, so its data is complete by then.
IStorage* StorageOfText(const std::string& bytes) {
  ILockBytes* lockBytes = nullptr;
  CreateILockBytesOnHGlobal(nullptr, TRUE, &lockBytes);
  IStorage* storage = nullptr;
  StgCreateDocfileOnILockBytes(lockBytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                               &storage);
  lockBytes->Release();
  IStream* stream = nullptr;
  storage->CreateStream(TestDataObject::kContentsStream,
                        STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream);
  stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
  stream->Release();
  storage->Commit(STGC_DEFAULT);
  return storage;
}

}  // namespace

HRESULT TestDataObject::QueryInterface(REFIID iid, void** object) {
  if (iid == IID_IUnknown || iid == IID_IDataObject) {
    *object = static_cast<IDataObject*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

// Tells an unknown format from a known one asked for in the wrong medium. Aspect and index are not
// looked at.
HRESULT TestDataObject::QueryGetData(FORMATETC* format) {
  auto it = offers_.find(format->cfFormat);
  if (it == offers_.end()) return DV_E_FORMATETC;
  return (it->second.tymed & format->tymed) ? S_OK : DV_E_TYMED;
}

HRESULT TestDataObject::GetData(FORMATETC* format, STGMEDIUM* medium) {
  if (HRESULT hr = QueryGetData(format); hr != S_OK) return hr;
  // QueryGetData has found the format, so this lookup cannot add an empty offer.
  auto& offer = offers_[format->cfFormat];
  // Counted only after the request was accepted, so refused requests do not show up in Renders.
  ++offer.renders;
  *medium = STGMEDIUM{offer.tymed, {}, nullptr};
  switch (offer.tymed) {
    case TYMED_HGLOBAL:
      medium->hGlobal = BlockOfText(offer.bytes);
      break;
    case TYMED_ISTREAM:
      // TRUE hands the block to the stream, which frees it with its last reference.
      CreateStreamOnHGlobal(BlockOfText(offer.bytes), TRUE, &medium->pstm);
      break;
    case TYMED_ISTORAGE:
      medium->pstg = StorageOfText(offer.bytes);
      break;
    default:
      return DV_E_TYMED;
  }
  return S_OK;
}

HRESULT TestDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) {
  if (direction != DATADIR_GET) return E_NOTIMPL;
  std::vector<FORMATETC> list;
  // Lists the formats in the order they were offered; a format offered twice appears twice, both
  // times with the latest medium.
  for (CLIPFORMAT f : order_) list.push_back({f, nullptr, DVASPECT_CONTENT, -1, offers_[f].tymed});
  return CreateFormatEnumerator(static_cast<UINT>(list.size()), list.data(), formats);
}

std::string BlockText(HGLOBAL block) {
  const char* bytes = static_cast<const char*>(GlobalLock(block));
  // The length comes from the block, so zero bytes are kept; a block that cannot be locked gives
  // an empty text.
  std::string text(bytes ? bytes : "", bytes ? GlobalSize(block) : 0);
  GlobalUnlock(block);
  return text;
}

std::string StreamText(IStream* stream) {
  // Rewinds first, so the result does not depend on where the last user left the position;
  // afterwards it stands at the end.
  stream->Seek({}, STREAM_SEEK_SET, nullptr);
  std::string text;
  char buffer[256];
  ULONG read = 0;
  while (stream->Read(buffer, sizeof buffer, &read) == S_OK && read) text.append(buffer, read);
  return text;
}

// A storage without the contents stream gives the same empty text as one whose stream is empty.
std::string StorageText(IStorage* storage) {
  IStream* stream = nullptr;
  if (FAILED(storage->OpenStream(TestDataObject::kContentsStream, nullptr,
                                 STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream)))
    return "";
  std::string text = StreamText(stream);
  stream->Release();
  return text;
}

}  // namespace comtest
