// Constants and byte accessors of the compound file format.
#pragma once

#include <cstdint>

#include "com/Guid.h"
#include "win/ByteOrder.h"

namespace com::storage {

inline constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
inline constexpr uint32_t kHeaderSize = 512;
inline constexpr uint16_t kMinorVersion = 0x003E;
inline constexpr uint16_t kByteOrderMark = 0xFFFE;
inline constexpr uint16_t kVersion3 = 3;
inline constexpr uint16_t kVersion4 = 4;
inline constexpr uint16_t kSectorShiftVersion3 = 9;   // 512-byte sectors
inline constexpr uint16_t kSectorShiftVersion4 = 12;  // 4096-byte sectors
inline constexpr uint16_t kMiniSectorShift = 6;       // 64-byte mini sectors
inline constexpr uint32_t kMiniSectorSize = 1u << kMiniSectorShift;
inline constexpr uint32_t kMiniStreamCutoff = 4096;
inline constexpr uint32_t kHeaderDifatEntries = 109;
inline constexpr uint32_t kDirectoryEntrySize = 128;
inline constexpr uint32_t kMaxNameBytes = 64;  // 31 units and the terminating NUL

// Sector numbers with a meaning of their own.
inline constexpr uint32_t kMaxRegularSector = 0xFFFFFFFA;
inline constexpr uint32_t kDifatSector = 0xFFFFFFFC;
inline constexpr uint32_t kFatSector = 0xFFFFFFFD;
inline constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
inline constexpr uint32_t kFreeSector = 0xFFFFFFFF;
inline constexpr uint32_t kNoStream = 0xFFFFFFFF;

// Directory entry object types and colours.
inline constexpr uint8_t kTypeUnused = 0;
inline constexpr uint8_t kTypeStorage = 1;
inline constexpr uint8_t kTypeStream = 2;
inline constexpr uint8_t kTypeRoot = 5;
inline constexpr uint8_t kColorRed = 0;
inline constexpr uint8_t kColorBlack = 1;

// Header field offsets.
namespace header {
inline constexpr uint32_t kMinorVersion = 0x18;
inline constexpr uint32_t kMajorVersion = 0x1A;
inline constexpr uint32_t kByteOrder = 0x1C;
inline constexpr uint32_t kSectorShift = 0x1E;
inline constexpr uint32_t kMiniSectorShift = 0x20;
inline constexpr uint32_t kDirectorySectorCount = 0x28;
inline constexpr uint32_t kFatSectorCount = 0x2C;
inline constexpr uint32_t kFirstDirectorySector = 0x30;
inline constexpr uint32_t kMiniStreamCutoff = 0x38;
inline constexpr uint32_t kFirstMiniFatSector = 0x3C;
inline constexpr uint32_t kMiniFatSectorCount = 0x40;
inline constexpr uint32_t kFirstDifatSector = 0x44;
inline constexpr uint32_t kDifatSectorCount = 0x48;
inline constexpr uint32_t kDifat = 0x4C;
}  // namespace header

// Directory entry field offsets.
namespace entry {
inline constexpr uint32_t kName = 0x00;
inline constexpr uint32_t kNameLength = 0x40;
inline constexpr uint32_t kType = 0x42;
inline constexpr uint32_t kColor = 0x43;
inline constexpr uint32_t kLeft = 0x44;
inline constexpr uint32_t kRight = 0x48;
inline constexpr uint32_t kChild = 0x4C;
inline constexpr uint32_t kClsid = 0x50;
inline constexpr uint32_t kStateBits = 0x60;
inline constexpr uint32_t kCreationTime = 0x64;
inline constexpr uint32_t kModifiedTime = 0x6C;
inline constexpr uint32_t kStartSector = 0x74;
inline constexpr uint32_t kSize = 0x78;
}  // namespace entry

// How many units of unitSize bytes hold bytes (without overflow for sizes
// near the top of the range).
inline uint64_t UnitsFor(uint64_t bytes, uint64_t unitSize) {
  return bytes / unitSize + (bytes % unitSize != 0);
}

using win::PutU16LE;
using win::PutU32LE;
using win::ReadU16LE;
using win::ReadU32LE;

inline uint64_t ReadU64LE(const uint8_t* p) {
  return ReadU32LE(p) | (static_cast<uint64_t>(ReadU32LE(p + 4)) << 32);
}
inline void PutU64LE(uint8_t* p, uint64_t v) {
  PutU32LE(p, static_cast<uint32_t>(v));
  PutU32LE(p + 4, static_cast<uint32_t>(v >> 32));
}

// A class identifier as the format stores it: Data1, Data2, Data3 little
// endian, then Data4's eight bytes.
inline GUID ReadGuid(const uint8_t* p) {
  GUID g{};
  g.Data1 = ReadU32LE(p);
  g.Data2 = ReadU16LE(p + 4);
  g.Data3 = ReadU16LE(p + 6);
  for (int i = 0; i < 8; ++i) g.Data4[i] = p[8 + i];
  return g;
}
inline void PutGuid(uint8_t* p, const GUID& g) {
  PutU32LE(p, g.Data1);
  PutU16LE(p + 4, g.Data2);
  PutU16LE(p + 6, g.Data3);
  for (int i = 0; i < 8; ++i) p[8 + i] = g.Data4[i];
}

}  // namespace com::storage
