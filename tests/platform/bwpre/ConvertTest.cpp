/*
 * Checks how run-time values turn into integers, reals, truth values and text. A table of small
 * maker functions drives the integer cases, each value being built when its turn comes and
 * released by its holder. Failures are seen as thrown exceptions, which a shared helper turns into
 * error numbers with 0 for success, so one comparison covers both outcomes.
 */
#include <gtest/gtest.h>

#include "RuntimeTestValues.h"
#include "bwpre/Convert.h"
#include "bwpre/Errors.h"

namespace {

using namespace bwpretest;

int32_t ConversionErrorOf(void (*convert)(const SprValue*), const SprValue& v) {
  try {
    convert(&v);
  } catch (const CSprException& e) {
    return e.Number();
  }
  return 0;
}

struct IntegerCase {
  const char* what;
  SprValue (*make)();
  int32_t expected;
  int32_t error;
};

// Text may have blanks around it and an exponent, so "1.5e1" gives 15. Digits that form a number
// outside the 32-bit range raise an overflow, not a type mismatch.
const IntegerCase kIntegerCases[] = {
    {"empty", [] { return SprEmptyValue; }, 0, 0},
    {"true", [] { return Boolean(true); }, 1, 0},
    {"long", [] { return Long(-70000); }, -70000, 0},
    {"double rounds half away from zero", [] { return Double(-2.5); }, -3, 0},
    {"double too large", [] { return Double(3e9); }, 0, SprErrOverflow},
    {"text number", [] { return Text(u" 42 "); }, 42, 0},
    {"text with fraction", [] { return Text(u"1.5e1"); }, 15, 0},
    {"text not a number", [] { return Text(u"12a"); }, 0, SprErrTypeMismatch},
    {"text hexadecimal", [] { return Text(u"0x10"); }, 0, SprErrTypeMismatch},
    {"text too large", [] { return Text(u"99999999999"); }, 0, SprErrOverflow},
};

TEST(Convert, IntegerTableConvertsOrRaises) {
  for (const IntegerCase& c : kIntegerCases) {
    Released v(c.make());
    int32_t error = ConversionErrorOf([](const SprValue* x) { SprToInteger(x); }, v.value);
    EXPECT_EQ(error, c.error) << c.what;
    // The helper drops the converted number, so the conversion is run again for it, and only where
    // no error is expected, since it would throw here otherwise.
    if (c.error == 0) {
      EXPECT_EQ(SprToInteger(&v.value), c.expected) << c.what;
    }
  }
}

TEST(Convert, ObjectsRecordsAndBinaryDoNotConvert) {
  SprValue record = SprEmptyValue;
  record.tag = 0x00800013;  // unowned: nothing to free
  SprValue binary = SprEmptyValue;
  binary.tag = 0x0080000F;
  for (const SprValue& v : {record, binary}) {
    EXPECT_EQ(ConversionErrorOf([](const SprValue* x) { SprToInteger(x); }, v), SprErrTypeMismatch);
    EXPECT_EQ(ConversionErrorOf([](const SprValue* x) { SprToReal(x); }, v), SprErrTypeMismatch);
    EXPECT_EQ(ConversionErrorOf([](const SprValue* x) { SprToBoolean(x); }, v), SprErrTypeMismatch);
  }
}

TEST(Convert, TruthValuesFromNumbersAndText) {
  Released yes(Text(u"true"));
  Released no(Text(u"FALSE"));
  Released number(Text(u"0.0"));
  EXPECT_EQ(SprToBoolean(&yes.value), 1);
  EXPECT_EQ(SprToBoolean(&no.value), 0);
  EXPECT_EQ(SprToBoolean(&number.value), 0);
  // As an integer 0.25 would round to 0, yet it counts as true: the truth test looks at the number
  // before any rounding.
  SprValue half = Double(0.25);
  EXPECT_EQ(SprToBoolean(&half), 1);
}

TEST(Convert, TextOfValues) {
  struct Case {
    SprValue value;
    std::u16string text;
  } cases[] = {
      {SprEmptyValue, u""},  {Boolean(true), u"True"}, {Long(-12), u"-12"},
      {Double(0.1), u"0.1"}, {Double(1e20), u"1e+20"},
  };
  for (const Case& c : cases) {
    // The holder starts out borrowed with no block, and the conversion must leave it owning a new
    // one, even for the empty value. The test then has to free that block.
    SprStringHolder holder{kSprStringBorrowed, nullptr};
    SprToString(&c.value, &holder);
    EXPECT_EQ(holder.kind, kSprStringOwned);
    EXPECT_EQ(std::u16string(holder.block->units, holder.block->count - 1), c.text);
    SprStringFree(holder.block);
  }
}

TEST(Convert, ReferencesConvertTheReferredValue) {
  SprValue target = Long(7);
  SprValue ref = SprEmptyValue;
  ref.tag = kSprByRefTag;
  // The reference only points at the local target and owns nothing, so neither value needs a
  // release.
  ref.payload.ref = &target;
  EXPECT_EQ(SprToInteger(&ref), 7);
  EXPECT_DOUBLE_EQ(SprToReal(&ref), 7.0);
}

}  // namespace
