#include <gtest/gtest.h>

#include "bwpre/Errors.h"
#include "shared/ScriptArgFrame.h"

namespace {

using shared::ScriptArg;
using shared::ScriptValue;

TEST(ScriptArgFrame, EachKindBecomesItsRunTimeValue) {
  struct Case {
    uint32_t kind;
    int32_t payload;
    uint32_t tag;
    int32_t read;  // the payload read back at the value's width
  };
  const Case cases[] = {
      {kSprTypeEmpty, 0, kSprEmptyTag, 0},     {kSprTypeBoolean, 7, kSprBooleanTag, 1},
      {kSprTypeBoolean, 0, kSprBooleanTag, 0}, {kSprTypeByte, 0x1FF, kSprByteTag, 0xFF},
      {kSprTypeShort, -3, kSprShortTag, -3},   {kSprTypeLong, -70000, kSprLongTag, -70000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ScriptArg arg{c.kind, 0, {}};
    arg.payload.i32 = c.payload;
    ScriptValue value;
    shared::ConvertScriptArg(arg, value);
    EXPECT_EQ(value.tag, c.tag);
    const int32_t read = c.tag == kSprShortTag  ? value.payload.i16
                         : c.tag == kSprLongTag ? value.payload.i32
                                                : value.payload.u8;
    EXPECT_EQ(read, c.read);
  }
  ScriptArg real{kSprTypeDouble, 0, {}};
  real.payload.f64 = 2.5;
  ScriptValue value;
  shared::ConvertScriptArg(real, value);
  EXPECT_EQ(value.tag, kSprDoubleTag);
  EXPECT_EQ(value.payload.f64, 2.5);
}

TEST(ScriptArgFrame, AnEmptyTextIsTheSharedBlockAndAnyOtherAnOwnedCopy) {
  const char16_t* texts[] = {nullptr, u"", u"Copies"};
  const uint32_t tags[] = {kSprBorrowedStringTag, kSprBorrowedStringTag, kSprOwnedStringTag};
  for (int i = 0; i < 3; ++i) {
    ScriptArg arg{kSprTypeString, 0, {}};
    arg.payload.ptr = const_cast<char16_t*>(texts[i]);
    shared::OwnedScriptValue value;
    shared::ConvertScriptArg(arg, value);
    EXPECT_EQ(value.tag, tags[i]);
  }
}

TEST(ScriptArgFrame, AnUnconvertedKindRaisesTypeMismatchAndTheFrameGivesTheStackBack) {
  const uint32_t depth = SprValueStack.top;
  ScriptArg good{kSprTypeLong, 0, {}};
  ScriptArg bad{kSprTypeBinary, 0, {}};
  const ScriptArg* args[] = {&good, &bad};
  try {
    shared::ScriptArgFrame frame(2, args);
    FAIL() << "no exception";
  } catch (const CSprException& e) {
    EXPECT_EQ(e.Number(), SprErrTypeMismatch);
  }
  SprClearErrorState();
  EXPECT_EQ(SprValueStack.top, depth);
}

TEST(ScriptArgFrame, InitialisersGiveTheKindsTheFrameConverts) {
  SprValue referred = SprEmptyValue;
  const ScriptArg args[] = {
      ScriptArg::InitShort(-2),         ScriptArg::InitLong(70000),
      ScriptArg::InitBool(true),        ScriptArg::InitDouble(0.5),
      ScriptArg::InitWideString(u"ab"), ScriptArg::InitObject(nullptr),
      ScriptArg::InitByRef(&referred),  shared::GetMissingArg(),
  };
  const uint32_t tags[] = {kSprShortTag,       kSprLongTag,
                           kSprBooleanTag,     kSprDoubleTag,
                           kSprOwnedStringTag, SprValueTypeTable[kSprTypeObject] | kSprTagBorrowed,
                           kSprByRefTag,       kSprEmptyTag};
  for (size_t i = 0; i < std::size(args); ++i) {
    SCOPED_TRACE(i);
    ScriptValue value;
    shared::ConvertScriptArg(args[i], value);
    EXPECT_EQ(value.tag, tags[i]);
    value.Clear();
  }
  EXPECT_EQ(shared::GetMissingArg().sub, shared::kScriptArgMissingSub);
  EXPECT_EQ(&shared::GetMissingArg(), &shared::GetMissingArg());
}

}  // namespace
