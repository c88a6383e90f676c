// The check the object model makes of a file before it inserts an object
// from it: the path must be a usable name and the file must open for
// reading; failures become the component's error codes.
//
// Not built yet: waits for the data-container library's path check and
// full-path resolution. Until then the path is checked here: a name that is
// empty or longer than a path may be is invalid, and the file must open
// for reading.
#pragma once

#include <cstdint>

#include "com/HResult.h"

// 0 when the file can be used, else a DocumentErrorCode.
uint32_t CheckObjectFilePath(const char16_t* fileName);
// The DocumentErrorCode of a failed path check or open.
uint32_t ObjectFileErrorCode(HRESULT result);
