// Name-table records of the by-name binding, kept in each deliverable's
// read-only name tables. The layouts are the run time's (it reads them);
// the deliverables build them with DeziClass.h.
#pragma once

#include <cstdint>
#include <string_view>

#include "bwpre/NameTables.h"
#include "bwpre/ScriptObject.h"

namespace shared {

// The member-name hash: four byte lanes of the 32-bit result; character i
// adds the low byte of its UTF-16 unit into lane i mod 4 (lane 0 the least
// significant byte), without carry into the next lane; then the character
// count is added to the whole 32-bit value. The empty name hashes to 0.
// It is the run time's own hash (SprHashName), so the tables and the run
// time's lookups cannot drift apart.
constexpr uint32_t HashMemberName(std::u16string_view name) {
  return SprHashName(name.data(), static_cast<uint32_t>(name.size()));
}

// The head of a name entry: {u32 hash, u32 count of UTF-16 units including
// the NUL}, followed by the upper-case name with its NUL, padded to 4 bytes.
using DeziNameEntryHead = SprNameEntry;
using DeziNameEntry = SprNameEntry;
using DeziIndexEntry = SprIndexEntry;
using DeziMemberEntry = SprMemberEntry;
using DeziHandlerRecord = SprHandlerRecord;
using DeziParamDescriptor = SprParamDescriptor;
using DeziParamElement = SprParamElement;
using DeziRange = SprRange;
using DeziRealRange = SprRealRange;
using DeziClassDescriptor = SprClassDescriptor;

// Bytes a name entry of a name of length units occupies.
constexpr uint32_t DeziNameEntrySize(uint32_t length) {
  uint32_t bytes = sizeof(DeziNameEntryHead) + (length + 1) * 2;
  return (bytes + 3) & ~uint32_t{3};
}

// Signature type codes.
inline constexpr uint8_t kDeziNone = 0;
inline constexpr uint8_t kDeziBoolean = 2;
inline constexpr uint8_t kDeziByte = 3;
inline constexpr uint8_t kDeziShort = 4;
inline constexpr uint8_t kDeziLong = 5;
inline constexpr uint8_t kDeziSingle = 6;
inline constexpr uint8_t kDeziDouble = 7;
inline constexpr uint8_t kDeziString = 14;
inline constexpr uint8_t kDeziBinary = 15;
inline constexpr uint8_t kDeziObject = 16;
inline constexpr uint8_t kDeziPoint = 17;
inline constexpr uint8_t kDeziRecord = 19;
inline constexpr uint8_t kDeziInterface = 23;
inline constexpr uint8_t kDeziAny = 25;

// Roles of the well-known member table.
inline constexpr uint32_t kDeziRoleCurrent = 1;
inline constexpr uint32_t kDeziRoleDefault = 2;
inline constexpr uint32_t kDeziRoleNewEnum = 4;
inline constexpr uint32_t kDeziRoleCount = kSprWellKnownCount;

// Member ids of a collection.
inline constexpr int32_t kDeziNewEnumId = kSprNewEnumMember;
inline constexpr int32_t kDeziItemId = kSprDefaultMember;
// Empty entries of a collection's member table between _NewEnum and Item.
inline constexpr uint32_t kDeziCollectionGap = 3;

}  // namespace shared
