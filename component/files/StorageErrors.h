// The document files' mapping of storage and stream results to the
// component's errors, used wherever the file code, the macro storage, the
// older macro data and the OLE items' streams read and write storages.
#pragma once

#include "com/HResult.h"
#include "shared/DocumentErrorCode.h"

// 0 for 0 (S_OK); the table's code for the storage failures it names; and
// 0x2020CF2 for anything else, S_FALSE and other successes included (a
// caller that maps a result has found it short of what it needed).
shared::DocumentErrorCode MapStorageError(HRESULT status);
// Raises MapStorageError(status) as the component's error unless status is
// 0 (S_OK).
void RaiseStorageError(HRESULT status);
