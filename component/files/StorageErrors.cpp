/*
 * Translates a storage HRESULT into a document error code by an exact search of a small table,
 * with one fallback code; RaiseStorageError throws the result.
 */
#include "files/StorageErrors.h"

#include "com/Storage.h"
#include "shared/DocumentError.h"

namespace {

struct StorageErrorRow {
  HRESULT status;
  shared::DocumentErrorCode code;
};

// Several statuses may share a code: both out-of-memory results give 0x20209BD.
constexpr StorageErrorRow kStorageErrors[] = {
    {STG_E_FILENOTFOUND, 0x2020CC9},   {STG_E_INSUFFICIENTMEMORY, 0x20209BD},
    {E_OUTOFMEMORY, 0x20209BD},        {STG_E_INVALIDFUNCTION, 0x2020CF1},
    {STG_E_INVALIDPOINTER, 0x2020CF1}, {STG_E_INVALIDPARAMETER, 0x2020CF1},
    {STG_E_INVALIDFLAG, 0x2020CF1},    {CO_E_ALREADYINITIALIZED, 0x2020CF1},
    {E_INVALIDARG, 0x2020CF1},         {STG_E_INVALIDNAME, 0x2020CC5},
    {STG_E_MEDIUMFULL, 0x2020CCD},     {STG_E_CANTSAVE, 0x2020CCD},
};

constexpr shared::DocumentErrorCode kOtherStorageError = 0x2020CF2;

}  // namespace

shared::DocumentErrorCode MapStorageError(HRESULT status) {
  if (status == S_OK) return 0;
  for (const StorageErrorRow& row : kStorageErrors) {
    if (row.status == status) return row.code;
  }
  return kOtherStorageError;
}

void RaiseStorageError(HRESULT status) {
  // Compares with S_OK instead of using FAILED, so S_FALSE also raises, with 0x2020CF2.
  if (status != S_OK) ThrowDocumentError(MapStorageError(status));
}
