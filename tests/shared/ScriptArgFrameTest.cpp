#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <functional>

#include "RecordingScriptObject.h"
#include "bwpre/Errors.h"
#include "bwpre/Record.h"
#include "shared/ScriptArgFrame.h"
#include "shared/ScriptString.h"

namespace {

using shared::ScriptArg;
using shared::ScriptValue;

// The block's count includes the terminating NUL, so u"abc" has count 4 and three units are taken.
// The value must hold a text block, whose count is at least 1.
std::u16string TextOf(const SprValue& value) {
  const auto* block = static_cast<const SprTextBlock*>(value.payload.ptr);
  return std::u16string(block->units, block->count - 1);
}

// Sets kind and sub directly, for pairs the tests spell out as numbers. The descriptor only
// borrows the pointer, so what it points to must outlive the conversion.
ScriptArg Arg(uint32_t kind, uint32_t sub, const void* pointer) {
  ScriptArg arg{kind, sub, {}};
  arg.payload.ptr = const_cast<void*>(pointer);
  return arg;
}

// Every kind of argument and the value it becomes.
TEST(ScriptArgFrame, EachKindBecomesItsRunTimeValue) {
  bindingtest::RecordingScriptObject object;
  const uint8_t quad[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // The top bit is set, so the signed payload reads back negative; the check casts to uint32_t
  // before it compares.
  const uint32_t word = 0xCAFE0102;
  const uint32_t dateWord = 0x07E90C1F;
  const int64_t when = 1700000000;
  std::tm local{};
  const time_t whenT = when;
  // The day can differ with the machine's time zone, so the expected date is computed here instead
  // of being written out.
  localtime_r(&whenT, &local);
  uint8_t bytes[5] = {9, 8, 7, 6, 5};
  // The two holders differ only in kind: the borrowed one must pass this very pointer on, the
  // owned one must have its bytes copied.
  const SprBytesHolder borrowed{kSprBytesNone, sizeof bytes, bytes};
  const SprBytesHolder owned{kSprBytesOwned, sizeof bytes, bytes};
  ScriptValue record;
  record.InitRecord();
  ScriptValue member;
  member.SetLong(3);
  // One member is enough to tell a real copy of the record from a new, empty one.
  shared::AssignRuntimeSlot(record, 1, member);
  SprValue referred = SprEmptyValue;
  // A call record of the run time, of a function of a registered library.
  bindingtest::RecordingScriptObject library;
  SprRegisterLibrary(&library);
  ScriptValue callSlot;
  SprFrameEnter(&callSlot, shared::CScriptString(u"Run").Block());
  // Taken after the registration and the call record exist, so the check measures only the one
  // reference the converted value adds.
  const LONG libraryRefs = library.refs;
  struct Case {
    const char* what;
    ScriptArg arg;
    uint32_t tag;
    std::function<void(const ScriptValue&)> check;
  };
  // In the counted and copied rows the tag has 0x80000000: u"abc" gives 0x8080000E. Empty text,
  // which shares a block, and borrowed bytes have 0x40000000 in its place. The byte row passes
  // 0x1FF to show that only the low eight bits, 0xFF, are kept. Rows without a check function
  // compare the tag alone.
  const Case cases[] = {
      {"missing", shared::GetMissingArg(), 0x400001, nullptr},
      {"boolean", ScriptArg::InitBool(true), 0x400002,
       [](const ScriptValue& v) { EXPECT_EQ(v.payload.u8, 1); }},
      {"byte", ScriptArg{3, 0, {.i32 = 0x1FF}}, 0x400003,
       [](const ScriptValue& v) { EXPECT_EQ(v.payload.u8, 0xFF); }},
      {"short", ScriptArg::InitShort(-3), 0x400004,
       [](const ScriptValue& v) { EXPECT_EQ(v.payload.i16, -3); }},
      {"long", ScriptArg::InitLong(-70000), 0x400005,
       [](const ScriptValue& v) { EXPECT_EQ(v.payload.i32, -70000); }},
      {"double", ScriptArg::InitDouble(2.5), 0x400007,
       [](const ScriptValue& v) { EXPECT_EQ(v.payload.f64, 2.5); }},
      {"quad", ScriptArg::InitQuad(quad), 0x400008,
       [&](const ScriptValue& v) { EXPECT_EQ(std::memcmp(v.payload.bytes, quad, 8), 0); }},
      {"date and time", shared::DateTimeArg(quad), 12,
       [&](const ScriptValue& v) { EXPECT_EQ(std::memcmp(v.payload.bytes, quad, 8), 0); }},
      {"interval", shared::IntervalArg(quad), 13,
       [&](const ScriptValue& v) { EXPECT_EQ(std::memcmp(v.payload.bytes, quad, 8), 0); }},
      {"word", Arg(11, 0, &word), 11,
       [&](const ScriptValue& v) { EXPECT_EQ(static_cast<uint32_t>(v.payload.i32), word); }},
      {"date word", Arg(10, 1, &dateWord), 10,
       [&](const ScriptValue& v) { EXPECT_EQ(static_cast<uint32_t>(v.payload.i32), dateWord); }},
      {"date of a time", Arg(10, 2, &when), 10,
       [&](const ScriptValue& v) {
         // Byte 0 is the day, byte 1 the month from 1, bytes 2 and 3 the year. In UTC this time is
         // 14 November 2023, so tm_mon 10 must become 11 and tm_year 123 must become 2023.
         EXPECT_EQ(v.payload.bytes[0], local.tm_mday);
         EXPECT_EQ(v.payload.bytes[1], local.tm_mon + 1);
         uint16_t year = 0;
         std::memcpy(&year, &v.payload.bytes[2], 2);
         EXPECT_EQ(year, local.tm_year + 1900);
       }},
      {"call", Arg(9, 0, callSlot.payload.ptr), 0x80C00009,
       [&](const ScriptValue& v) {
         EXPECT_NE(v.payload.ptr, callSlot.payload.ptr);
         EXPECT_EQ(library.refs, libraryRefs + 1);
       }},
      {"text", ScriptArg::InitWideString(u"abc"), 0x8080000E,
       [](const ScriptValue& v) { EXPECT_EQ(TextOf(v), u"abc"); }},
      {"empty text", ScriptArg::InitWideString(u""), 0x4080000E,
       [](const ScriptValue& v) { EXPECT_EQ(v.payload.ptr, shared::EmptyTextBlock()); }},
      {"null text", ScriptArg::InitWideString(nullptr), 0x4080000E,
       [](const ScriptValue& v) { EXPECT_EQ(v.payload.ptr, shared::EmptyTextBlock()); }},
      {"borrowed bytes", ScriptArg::InitBytes(&borrowed), 0x4080000F,
       [&](const ScriptValue& v) {
         EXPECT_EQ(v.payload.binary.length, sizeof bytes);
         EXPECT_EQ(v.payload.binary.data, bytes);
       }},
      {"owned bytes", ScriptArg::InitBytes(&owned), 0x8080000F,
       [&](const ScriptValue& v) {
         EXPECT_EQ(v.payload.binary.length, sizeof bytes);
         EXPECT_NE(v.payload.binary.data, bytes);
         EXPECT_EQ(std::memcmp(v.payload.binary.data, bytes, sizeof bytes), 0);
       }},
      {"object", ScriptArg::InitObject(&object), 0x80880010,
       [&](const ScriptValue& v) {
         EXPECT_EQ(v.payload.object, &object);
         EXPECT_EQ(object.refs, 2);
       }},
      {"null object", ScriptArg::InitObject(nullptr), SprValueTypeTable[16] | 0x40000000,
       [](const ScriptValue& v) { EXPECT_EQ(v.payload.object, SprNothingObject); }},
      {"record", ScriptArg::InitRecord(&record), 0x80800013,
       [&](const ScriptValue& v) {
         EXPECT_NE(v.payload.ptr, record.payload.ptr);
         EXPECT_EQ(SprArrayCount(&v.payload), 1u);
       }},
      {"reference", ScriptArg::InitByRef(&referred), 0x40A00016,
       [&](const ScriptValue& v) {
         EXPECT_EQ(v.payload.ref, &referred);
         // The bytes behind the pointer must be zero. With a 16-byte payload and 8-byte pointers
         // the loop looks at the last eight.
         const unsigned char* rest = v.payload.bytes + sizeof(void*);
         for (size_t i = 0; i + sizeof(void*) < sizeof v.payload; ++i) EXPECT_EQ(rest[i], 0);
       }},
      {"interface", ScriptArg::InitInterface(&object), 0x80820017,
       [&](const ScriptValue& v) {
         EXPECT_EQ(v.payload.unknown, &object);
         EXPECT_EQ(object.refs, 2);
       }},
      {"null interface", ScriptArg::InitInterface(nullptr), 0x400001, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptValue value;
    // A known long beforehand, so that a conversion that writes nothing fails the tag check.
    value.SetLong(77);
    shared::ConvertScriptArg(c.arg, value);
    EXPECT_EQ(value.tag, c.tag);
    if (c.check) c.check(value);
    value.Clear();
    // Clear must drop the reference the conversion took. The object and interface rows both expect
    // a count of 2, which holds only if each row starts again from 1.
    EXPECT_EQ(object.refs, 1);
  }
  record.Clear();
  // Cleared before the library is revoked, so that the last check sees a count with neither the
  // call record nor the registration in it.
  callSlot.Clear();
  SprRevokeLibrary(&library);
  EXPECT_EQ(library.refs, 1);
}

// For these kinds ConvertScriptArg touches neither tag nor payload and raises nothing, so a caller
// reads back whatever the value held before and must have set it up first.
TEST(ScriptArgFrame, PointObjectsArraysAndTheRunTimesOwnKindsLeaveTheValueAsItIs) {
  for (uint32_t kind : {17u, 18u, 20u, 21u, 24u, 31u}) {
    SCOPED_TRACE(kind);
    int32_t payload = 5;
    ScriptValue value;
    value.SetLong(77);
    shared::ConvertScriptArg(Arg(kind, 0, &payload), value);
    EXPECT_EQ(value.tag, kSprLongTag);
    EXPECT_EQ(value.payload.i32, 77);
  }
  // A date argument of any other sub writes nothing either.
  const uint32_t dateWord = 1;
  ScriptValue value;
  value.SetLong(77);
  shared::ConvertScriptArg(Arg(10, 3, &dateWord), value);
  EXPECT_EQ(value.payload.i32, 77);
}

// A kind that passes what its payload points to cannot be given no
// pointer: the frame raises the illegal-call error instead of reading
// through it, and gives its slots back.
TEST(ScriptArgFrame, APointerKindWithoutItsDataRaisesTheIllegalCallError) {
  // Length decides whether null data is an error: four bytes without data raise for either kind of
  // holder, while a length of 0 passes.
  const SprBytesHolder noBytes{kSprBytesOwned, 4, nullptr};
  const SprBytesHolder noBorrowedBytes{kSprBytesNone, 4, nullptr};
  const SprBytesHolder emptyBlock{kSprBytesOwned, 0, nullptr};
  struct Case {
    const char* what;
    ScriptArg arg;
    bool raises;
  };
  const Case cases[] = {
      {"quad", ScriptArg::InitQuad(nullptr), true},
      {"call", Arg(9, 0, nullptr), true},
      {"date word", Arg(10, 1, nullptr), true},
      {"date of a time", Arg(10, 2, nullptr), true},
      {"word", Arg(11, 0, nullptr), true},
      {"date and time", shared::DateTimeArg(nullptr), true},
      {"interval", shared::IntervalArg(nullptr), true},
      {"byte block", ScriptArg::InitBytes(nullptr), true},
      {"owned bytes without data", ScriptArg::InitBytes(&noBytes), true},
      {"borrowed bytes without data", ScriptArg::InitBytes(&noBorrowedBytes), true},
      {"record", ScriptArg::InitRecord(nullptr), true},
      // An empty block needs no data; null text, object and interface have
      // values of their own.
      {"empty block", ScriptArg::InitBytes(&emptyBlock), false},
      {"text", ScriptArg::InitWideString(nullptr), false},
      {"object", ScriptArg::InitObject(nullptr), false},
      {"interface", ScriptArg::InitInterface(nullptr), false},
  };
  // Shares the frame with the argument under test, so a raise has more to give back than the
  // failing slot.
  const ScriptArg text = ScriptArg::InitWideString(u"released");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint32_t depth = SprValueStack.top;
    const ScriptArg* args[] = {&text, &c.arg};
    try {
      // When a constructor throws, the object's own destructor does not run, so the slots must
      // already be given back on the way out of the constructor. The depth check below covers that
      // path and the normal one.
      shared::ScriptArgFrame frame(2, args);
      EXPECT_FALSE(c.raises) << "passed without its data";
    } catch (const CSprException& e) {
      EXPECT_TRUE(c.raises);
      EXPECT_EQ(e.Number(), SprErrIllegalCall);
    }
    SprClearErrorState();
    EXPECT_EQ(SprValueStack.top, depth);
  }
}

// Comparing addresses requires GetMissingArg to return a reference to one lasting object, not a
// new descriptor for each call.
TEST(ScriptArgFrame, TheMissingArgumentIsOneKindOneSubOneDescriptor) {
  const ScriptArg& missing = shared::GetMissingArg();
  EXPECT_EQ(missing.kind, 1u);
  EXPECT_EQ(missing.sub, 1u);
  EXPECT_EQ(missing.payload.ptr, nullptr);
  EXPECT_EQ(&missing, &shared::GetMissingArg());
  EXPECT_EQ(ScriptArg::InitRecord(nullptr).sub, 2u);
}

TEST(ScriptArgFrame, AFrameTakesItsSlotsAndGivesThemBackAlsoWhenAConversionRaises) {
  const uint32_t depth = SprValueStack.top;
  const ScriptArg good = ScriptArg::InitLong(4);
  const ScriptArg text = ScriptArg::InitWideString(u"kept");
  {
    const ScriptArg* args[] = {&good, &text};
    shared::ScriptArgFrame frame(2, args);
    // The frame begins at the old top of the stack, and its two arguments raise the top by two.
    EXPECT_EQ(frame.Frame()->first, depth);
    EXPECT_EQ(frame.Frame()->count, 2);
    EXPECT_EQ(frame.Frame()->flags, 2);
    EXPECT_EQ(SprValueStack.top, depth + 2);
  }
  EXPECT_EQ(SprValueStack.top, depth);
  // A reference to nothing cannot be passed as a record.
  SprValue notRecord = SprEmptyValue;
  // The pointer itself is good; it is the long's tag that makes the conversion raise, so this
  // covers a different check from the null record above.
  notRecord.tag = kSprLongTag;
  const ScriptArg bad = ScriptArg::InitRecord(&notRecord);
  const ScriptArg* args[] = {&good, &bad};
  EXPECT_THROW(shared::ScriptArgFrame(2, args), CSprException);
  SprClearErrorState();
  EXPECT_EQ(SprValueStack.top, depth);
}

}  // namespace
