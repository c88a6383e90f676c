// The byte-order accessors of the records, under the shared records' names.
#pragma once

#include "win/ByteOrder.h"

namespace shared {

using win::PutF64LE;
using win::PutI16LE;
using win::PutI32LE;
using win::PutU16BE;
using win::PutU16LE;
using win::PutU32BE;
using win::PutU32LE;
using win::ReadF64LE;
using win::ReadI16LE;
using win::ReadI32LE;
using win::ReadU16BE;
using win::ReadU16LE;
using win::ReadU32BE;
using win::ReadU32LE;

}  // namespace shared
