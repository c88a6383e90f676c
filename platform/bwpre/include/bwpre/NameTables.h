// The name tables through which the run time finds the members of a bound
// object by name and calls their handlers. The deliverables build these
// tables as constant data; the run time only reads them.
//
// Layout notes: pointers are native pointers; a name entry's units follow
// its two words directly; a parameter element keeps both optional pointers
// (null when its flags say there is none); a parameter descriptor points to
// its null-terminated list of elements.
#pragma once

#include <cstdint>
#include <string>

#include "bwpre/Value.h"
#include "com/Guid.h"

// {u32 hash, u32 units with the NUL}, then the upper-case name, its NUL and
// padding to 4 bytes.
struct SprNameEntry {
  uint32_t hash;
  uint32_t count;
  const char16_t* Name() const {
    return reinterpret_cast<const char16_t*>(reinterpret_cast<const char*>(this) +
                                             sizeof(SprNameEntry));
  }
};

struct SprIndexEntry {
  const SprNameEntry* name;
  int32_t id;
};

// A handler: the owning object (part address minus its offset), the frame
// and the result.
using SprHandler = void (*)(void* owner, SprArgFrame* frame, SprValue* result);

// Range kinds: 15 takes both bounds; 14 excludes the lowest, 13 the highest.
inline constexpr uint32_t kSprRangeInclusive = 15;
inline constexpr uint32_t kSprRangeAboveLowest = 14;
inline constexpr uint32_t kSprRangeBelowHighest = 13;

struct SprRange {
  uint32_t kind;
  int32_t lowest;
  int32_t highest;
};
// The range of a double parameter.
struct SprRealRange {
  uint32_t kind;
  double lowest;
  double highest;
};

// Element word: bits 16-31 parameter index, 8-15 type code, 0-7 flags.
inline constexpr uint32_t kSprParamRequired = 0x11;
inline constexpr uint32_t kSprParamOptional = 0x21;
inline constexpr uint32_t kSprParamDefault = 0x31;
inline constexpr uint32_t kSprParamRangeBit = 0x02;
inline constexpr uint32_t kSprParamKindMask = 0xF0;

constexpr uint32_t SprElementWord(uint32_t index, uint32_t type, uint32_t flags) {
  return (index << 16) | (type << 8) | flags;
}

// defaultValue: a u32 for boolean, byte, short and long, a double for
// double, a text block for string. range: SprRange, or SprRealRange for a
// double parameter.
struct SprParamElement {
  uint32_t word;
  const void* defaultValue;
  const void* range;
  constexpr uint32_t Index() const { return word >> 16; }
  constexpr uint32_t Type() const { return (word >> 8) & 0xFF; }
  constexpr uint32_t Flags() const { return word & 0xFF; }
};

struct SprParamDescriptor {
  uint16_t required;
  uint16_t count;
  const SprParamElement* const* elements;  // ends with null
};

struct SprHandlerRecord {
  SprHandler handler;
  const uint32_t* minimum;
  const SprParamDescriptor* parameters;
  const uint8_t* signature;  // result type, one code per parameter, 0
};

inline constexpr uint32_t kSprMemberProperty = 0;
inline constexpr uint32_t kSprMemberMethod = 1;

struct SprMemberEntry {
  const SprNameEntry* name;  // null in the unused entries of a collection
  uint32_t reserved;
  const SprHandlerRecord* get;
  const SprHandlerRecord* put;
  uint32_t kind;
};

inline constexpr int32_t kSprFirstIdObject = 1;
inline constexpr int32_t kSprFirstIdCollection = -4;
inline constexpr uint32_t kSprWellKnownCount = 7;

struct SprClassDescriptor {
  const IID* iid;
  int32_t firstId;
  const SprIndexEntry* index;  // ascending by hash as signed 32-bit numbers
  uint32_t indexCount;
  const int32_t* wellKnown;
  uint32_t wellKnownCount;
  const SprMemberEntry* members;  // entry of id at position id - firstId
  uint32_t memberCount;
};

// The member-name hash of the tables: four byte lanes, character i adds its
// low byte into lane i mod 4 without carry, then the length is added. The
// deliverables hash their table names with it when they are compiled.
constexpr uint32_t SprHashName(const char16_t* name, uint32_t length) {
  uint8_t lanes[4] = {0, 0, 0, 0};
  for (uint32_t i = 0; i < length; ++i) {
    lanes[i % 4] = static_cast<uint8_t>(lanes[i % 4] + (name[i] & 0xFF));
  }
  uint32_t hash = static_cast<uint32_t>(lanes[0]) | (static_cast<uint32_t>(lanes[1]) << 8) |
                  (static_cast<uint32_t>(lanes[2]) << 16) | (static_cast<uint32_t>(lanes[3]) << 24);
  return hash + length;
}
// The member id of a name in any case (ASCII letters are folded to upper
// case); -1 when the class has none. The index is searched by hash, and the
// name found must also match in full: a different name that happens to
// share a member's hash is unknown.
int32_t SprFindMemberId(const SprClassDescriptor* descriptor, const char16_t* name);

namespace bwpre {

// A name with its ASCII letters in upper case, as the run time compares
// member names: objects that answer names of their own compare them so.
std::u16string FoldedName(const char16_t* name);

}  // namespace bwpre
