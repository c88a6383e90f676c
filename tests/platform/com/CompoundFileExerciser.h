// Drives the compound file reader over arbitrary bytes: opens them, walks
// every element, reads every stream and writes a copy. Shared by the fuzz
// target and the corpus replay test.
#pragma once

#include <cstring>
#include <vector>

#include "com/ComApi.h"
#include "com/Storage.h"

namespace storagetest {

// Reads at most this much from streams of one input, so that a file that
// claims huge streams stays quick.
inline constexpr uint64_t kExerciseReadBudget = 16 * 1024 * 1024;

inline HRESULT ExerciseStorage(IStorage* storage, uint64_t* budget) {
  IEnumSTATSTG* elements = nullptr;
  HRESULT hr = storage->EnumElements(0, nullptr, 0, &elements);
  if (FAILED(hr)) return hr;
  STATSTG stat{};
  HRESULT worst = S_OK;
  while (elements->Next(1, &stat, nullptr) == S_OK) {
    if (stat.type == STGTY_STREAM) {
      IStream* stream = nullptr;
      hr =
          storage->OpenStream(stat.pwcsName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream);
      if (SUCCEEDED(hr)) {
        std::vector<uint8_t> chunk(65536);
        ULONG read = 0;
        while (*budget > 0 && SUCCEEDED(stream->Read(chunk.data(), chunk.size(), &read)) && read) {
          *budget -= std::min<uint64_t>(*budget, read);
        }
        stream->Release();
      }
    } else {
      IStorage* sub = nullptr;
      hr = storage->OpenStorage(stat.pwcsName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr,
                                0, &sub);
      if (SUCCEEDED(hr)) {
        hr = ExerciseStorage(sub, budget);
        sub->Release();
      }
    }
    if (FAILED(hr)) worst = hr;
    CoTaskMemFree(stat.pwcsName);
  }
  elements->Release();
  return worst;
}

// The open call's result; S_OK only when everything read without error.
inline HRESULT ExerciseCompoundFile(const uint8_t* data, size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) return E_OUTOFMEMORY;
  if (size) std::memcpy(GlobalLock(block), data, size);
  GlobalUnlock(block);
  ILockBytes* bytes = nullptr;
  if (FAILED(CreateILockBytesOnHGlobal(block, TRUE, &bytes))) return E_OUTOFMEMORY;
  IStorage* storage = nullptr;
  HRESULT hr = StgOpenStorageOnILockBytes(bytes, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr,
                                          0, &storage);
  if (SUCCEEDED(hr)) {
    uint64_t budget = kExerciseReadBudget;
    hr = ExerciseStorage(storage, &budget);
    // Copying writes a new file from whatever could be read.
    ILockBytes* copyBytes = nullptr;
    IStorage* copy = nullptr;
    if (SUCCEEDED(CreateILockBytesOnHGlobal(nullptr, TRUE, &copyBytes)) &&
        SUCCEEDED(StgCreateDocfileOnILockBytes(
            copyBytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &copy))) {
      if (SUCCEEDED(storage->CopyTo(0, nullptr, nullptr, copy))) copy->Commit(STGC_DEFAULT);
      copy->Release();
    }
    if (copyBytes) copyBytes->Release();
    storage->Release();
  }
  bytes->Release();
  return hr;
}

}  // namespace storagetest
