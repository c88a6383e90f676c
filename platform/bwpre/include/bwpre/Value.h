// Values of the macro run time: the 24-byte tagged value, the argument frame,
// text blocks, string holders and byte blocks, with their release and copy.
//
// Choices of this run time (where the system leaves them to it):
// - Text and byte blocks come from the C heap; a block is freed only by its
//   owner, through SprStringFree or SprBytesFree.
// - A binary value's payload is {u32 length, u32 0, pointer to the bytes}:
//   the pointer sits on the next 8-byte boundary.
// - Making a value owned copies its storage deeply: text, bytes and records
//   are duplicated, objects and interfaces get one more reference.
#pragma once

#include <cstddef>
#include <cstdint>

#include "com/Unknown.h"

struct IScriptObject;

// Type codes: the low five bits of a tag.
inline constexpr uint32_t kSprTypeEmpty = 1;
inline constexpr uint32_t kSprTypeBoolean = 2;
inline constexpr uint32_t kSprTypeByte = 3;
inline constexpr uint32_t kSprTypeShort = 4;
inline constexpr uint32_t kSprTypeLong = 5;
inline constexpr uint32_t kSprTypeSingle = 6;
inline constexpr uint32_t kSprTypeDouble = 7;
// Eight bytes held in the payload as they are.
inline constexpr uint32_t kSprTypeQuad = 8;
inline constexpr uint32_t kSprTypeCall = 9;
// A date: {u8 day of month, u8 month 1-12, u16 year} in the payload.
inline constexpr uint32_t kSprTypeDate = 10;
// A 32-bit word, and two further kinds of eight bytes, held as they are.
inline constexpr uint32_t kSprTypeWord = 11;
inline constexpr uint32_t kSprTypeQuad12 = 12;
inline constexpr uint32_t kSprTypeQuad13 = 13;
inline constexpr uint32_t kSprTypeString = 14;
inline constexpr uint32_t kSprTypeBinary = 15;
inline constexpr uint32_t kSprTypeObject = 16;
inline constexpr uint32_t kSprTypePointObject = 17;
inline constexpr uint32_t kSprTypeArray = 18;
inline constexpr uint32_t kSprTypeRecord = 19;
inline constexpr uint32_t kSprTypeByRef = 22;
inline constexpr uint32_t kSprTypeInterface = 23;
inline constexpr uint32_t kSprTypeAny = 25;
inline constexpr uint32_t kSprTypeCount = 32;

// Tag bits.
inline constexpr uint32_t kSprTagTypeMask = 0x0000001F;
inline constexpr uint32_t kSprTagInterface = 0x00020000;
inline constexpr uint32_t kSprTagObject = 0x00080000;
inline constexpr uint32_t kSprTagReference = 0x00200000;
inline constexpr uint32_t kSprTagPlain = 0x00400000;
inline constexpr uint32_t kSprTagStorage = 0x00800000;
inline constexpr uint32_t kSprTagBorrowed = 0x40000000;
inline constexpr uint32_t kSprTagOwns = 0x80000000;
// Kept by a shallow copy: everything but ownership and bits 24-27.
inline constexpr uint32_t kSprTagCopyMask = 0x70FFFFFF;
// (tag & kSprTagUnownedStorageMask) == kSprTagStorage: storage that the
// value neither owns nor borrows from a static.
inline constexpr uint32_t kSprTagUnownedStorageMask = 0xC0800000;
// Tag byte 2 masks: any interface payload, object payload.
inline constexpr uint32_t kSprTagAnyInterfaceBits = 0x000E0000;
inline constexpr uint32_t kSprTagObjectBits = 0x000C0000;

inline constexpr uint32_t kSprEmptyTag = 0x00400001;
inline constexpr uint32_t kSprBooleanTag = 0x00400002;
inline constexpr uint32_t kSprByteTag = 0x00400003;
inline constexpr uint32_t kSprShortTag = 0x00400004;
inline constexpr uint32_t kSprLongTag = 0x00400005;
inline constexpr uint32_t kSprSingleTag = 0x00400006;
inline constexpr uint32_t kSprDoubleTag = 0x00400007;
inline constexpr uint32_t kSprOwnedCallTag = 0x80C00009;
inline constexpr uint32_t kSprBorrowedStringTag = 0x4080000E;
inline constexpr uint32_t kSprOwnedStringTag = 0x8080000E;
inline constexpr uint32_t kSprBorrowedBinaryTag = 0x4080000F;
inline constexpr uint32_t kSprOwnedBinaryTag = 0x8080000F;
inline constexpr uint32_t kSprOwnedObjectTag = 0x80880010;
inline constexpr uint32_t kSprObjectTag = 0x00880010;
inline constexpr uint32_t kSprOwnedRecordTag = 0x80800013;
inline constexpr uint32_t kSprByRefTag = 0x40A00016;
inline constexpr uint32_t kSprOwnedInterfaceTag = 0x80820017;

constexpr uint32_t SprTypeOf(uint32_t tag) { return tag & kSprTagTypeMask; }

// One value: the tag word, 4 reserved bytes, the payload from byte 8.
struct SprValue {
  uint32_t tag;
  uint32_t reserved;
  union Payload {
    int16_t i16;
    int32_t i32;
    uint8_t u8;
    float f32;
    double f64;
    void* ptr;
    IScriptObject* object;
    IUnknown* unknown;
    SprValue* ref;
    struct {
      uint32_t length;
      uint32_t zero;
      void* data;
    } binary;
    unsigned char bytes[16];
  } payload;
};
static_assert(sizeof(SprValue) == 24);
static_assert(offsetof(SprValue, payload) == 8);

// The arguments of one call on the value stack: argument i is the stack
// value at first + i when i < count.
struct SprArgFrame {
  uint32_t first;
  uint16_t count;
  uint16_t flags;
  uint32_t reserved;
};
static_assert(sizeof(SprArgFrame) == 12);

// A text block: count UTF-16 units (the NUL included) follow the count.
struct SprTextBlock {
  uint32_t count;
  char16_t units[1];
};

// A string holder: kind 1 borrows its block, kind 2 owns it.
inline constexpr uint32_t kSprStringBorrowed = 1;
inline constexpr uint32_t kSprStringOwned = 2;
struct SprStringHolder {
  uint32_t kind;
  SprTextBlock* block;
};

// A byte-block holder: kind 1 owns nothing, kind 2 owns the bytes.
inline constexpr uint32_t kSprBytesNone = 1;
inline constexpr uint32_t kSprBytesOwned = 2;
struct SprBytesHolder {
  uint32_t kind;
  uint32_t length;
  void* bytes;
};

// The run time's read-only empty value (tag 0x00400001).
extern const SprValue SprEmptyValue;

// The tag word the run time writes for each type (unowned); 0 where none.
extern const uint32_t SprValueTypeTable[kSprTypeCount];

// Frees what the value owns (tag bit 31), then stores the empty value.
void SprValueRelease(SprValue* value);
// Releases dst, then gives it an owned copy of src; a reference is resolved
// first, so dst receives the referred value.
void SprValueCopy(SprValue* dst, const SprValue* src);
// Moves value into slot (whose old content was released); value is empty after.
void SprValueMoveInto(SprValue* slot, SprValue* value);
// The value a reference finally refers to (the value itself when it is none).
const SprValue* SprValueResolve(const SprValue* value);

// Per-type routines that turn a value holding unowned storage into an owned
// private copy, in place.
using SprMakeOwnedRoutine = void (*)(SprValue* value);
extern const SprMakeOwnedRoutine SprMakeOwnedTable[kSprTypeCount];

// 0 when an object or interface value (after references) holds no usable
// object: null, Nothing or an object that reports it is not live; 1 otherwise.
int SprValueIsValidRef(const SprValue* value);
// The AddRef'd interface of an object or interface value; raises the
// object-required error for empty and Nothing, a type mismatch for others.
IUnknown* SprValueToUnknown(const SprValue* value);
// The AddRef'd run-time object of a value: an object value's object, or an
// interface value's object interface; raises as SprValueToUnknown.
IScriptObject* SprValueToDispatch(const SprValue* value);

// Text blocks.
SprTextBlock* SprStringAlloc(uint32_t count);
SprTextBlock* SprStringRealloc(SprTextBlock* block, uint32_t count);
void SprStringFree(SprTextBlock* block);
// Appends to a holder's text; a borrowed block is first copied into an owned one.
void SprStringAppend(SprStringHolder* holder, const char16_t* text);
void SprStringAppendChars(SprStringHolder* holder, const char16_t* text, uint32_t n);
void SprStringAppendString(SprStringHolder* holder, const SprTextBlock* block);

// Byte blocks.
void* SprBytesAlloc(uint32_t length);
void SprBytesFree(uint32_t length, void* bytes);
// Fills holder with an owned copy of a binary value's bytes (empty gives no
// bytes); raises a type mismatch for other values.
void SprValueToBytes(const SprValue* value, SprBytesHolder* holder);
// Releases value, then stores an owned binary value holding a copy of data.
void SprValueFromBytes(SprValue* value, const void* data, uint32_t size);
