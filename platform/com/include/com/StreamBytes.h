// Handing a whole content to a stream without copying it.
#pragma once

#include <cstdint>
#include <vector>

#include "com/Storage.h"

// Writes bytes at a stream's position as IStream::Write does; a new, empty
// stream of this library takes the vector's memory instead of a copy of it
// (a figure stream of several megabytes). The vector is left empty either
// way on success.
HRESULT BwWriteStreamBytes(IStream* stream, std::vector<uint8_t>* bytes);
