// Little-endian field access for the store's records and blocks.
#pragma once

#include "win/ByteOrder.h"

namespace fdm {

using win::PutI16LE;
using win::PutI32LE;
using win::PutU16LE;
using win::PutU32LE;
using win::ReadI16LE;
using win::ReadI32LE;
using win::ReadU16LE;
using win::ReadU32LE;

}  // namespace fdm
