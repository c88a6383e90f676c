// Values of the macro run time as both deliverables hold them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace shared {

// The low 5 bits of a value's tag word.
enum class ScriptType : uint32_t {
  Empty = 1,
  Boolean = 2,
  Byte = 3,
  Short = 4,
  Long = 5,
  Single = 6,
  Double = 7,
  String = 14,
  Object = 16,
  Record = 19,
  ByRef = 22,
  Interface = 23,
  Any = 25,  // in parameter signatures only
};

inline constexpr uint32_t kScriptTypeMask = 0x1F;
// The high bits of the tag word.
inline constexpr uint32_t kScriptPlain = 0x00400000;      // a plain value
inline constexpr uint32_t kScriptHeapBlock = 0x00800000;  // payload in a run-time heap block
inline constexpr uint32_t kScriptBorrowed = 0x40000000;   // a borrowed block
inline constexpr uint32_t kScriptOwns = 0x80000000;       // owns its storage: release first

inline constexpr uint32_t kScriptEmptyTag = kScriptPlain | static_cast<uint32_t>(ScriptType::Empty);
inline constexpr uint32_t kScriptBooleanTag = kScriptPlain | static_cast<uint32_t>(ScriptType::Boolean);

constexpr ScriptType TypeOfTag(uint32_t tag) { return static_cast<ScriptType>(tag & kScriptTypeMask); }

// 24 bytes: the tag word, 4 reserved bytes, the payload from byte 8.
struct ScriptValue {
  uint32_t tag;
  uint32_t reserved;
  union Payload {
    int16_t i16;
    int32_t i32;
    uint8_t u8;
    float f32;
    double f64;
    void* ptr;
    unsigned char bytes[16];
  } payload;
};
static_assert(sizeof(ScriptValue) == 24);
static_assert(offsetof(ScriptValue, payload) == 8);

// The arguments of a call on the run time's value stack: argument i is the
// stack value at first + i, or the shared empty value when i >= count.
struct ArgFrame {
  uint32_t first;
  uint16_t count;
  uint16_t flags;
  uint32_t reserved;
};
static_assert(sizeof(ArgFrame) == 12);

// An argument of an outgoing by-name call: kinds as ScriptType; kind 1 with
// sub 1 is a missing argument.
struct ScriptArg {
  uint32_t kind;
  uint32_t sub;
  union {
    int32_t i32;
    double f64;
    void* ptr;
    unsigned char bytes[8];
  } payload;
};
static_assert(sizeof(ScriptArg) == 16);

inline constexpr uint32_t kScriptArgMissingSub = 1;

}  // namespace shared
