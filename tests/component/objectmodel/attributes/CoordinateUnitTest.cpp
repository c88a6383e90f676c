// The coordinate unit by name: the document's unit, digits, origin and
// axis directions, and the conversions between units.
#include <gtest/gtest.h>

#include <cmath>

#include "AttributeObjectCalls.h"
#include "objectmodel/attributes/CoordinateUnit.h"
#include "bwpre/Record.h"

namespace attributecalls {
namespace {

class CoordinateUnitTest : public AttributeObjectTest {
 protected:
  void SetUp() override {
    AttributeObjectTest::SetUp();
    unit = ObjectOf(u"CoordinateUnit");
    ASSERT_TRUE(unit);
  }
  void TearDown() override {
    // The reference is dropped before the base fixture is taken down, the reverse of the order in
    // SetUp.
    unit = ObjectRef();
    AttributeObjectTest::TearDown();
  }
  // The pair is the number of digits before the decimal point, then after it.
  std::pair<int32_t, int32_t> Digits() {
    return {GetLong(unit.get(), u"ScaleIntNum"), GetLong(unit.get(), u"ScaleFloatNum")};
  }
  // A method's double answer; NAN for the empty value.
  double Convert(const char16_t* name, const std::vector<Value>& args) {
    // The call itself must succeed even when there is no answer. Turning the empty value into NAN
    // keeps "no answer" apart from a real 0.
    OwnedScriptValue result;
    EXPECT_EQ(Invoke(unit.get(), name, kSprInvokeMethod, args, &result), 0);
    if (result.Type() == shared::ScriptType::Empty) return NAN;
    return result.ToReal();
  }

  ObjectRef unit;
};

TEST_F(CoordinateUnitTest, TheModeSetsTheShownDigits) {
  struct Case {
    int16_t mode;
    double mantissa;
    std::pair<int32_t, int32_t> digits;
  };
  // A mantissa of 0 means that none is put. In mode 3 the digits follow the mantissa: a large unit
  // of 100.0 needs fewer whole digits and more decimals, {2, 3}, while 0.025 needs no decimals,
  // {4, 0}.
  const Case cases[] = {
      {2, 0, {3, 2}}, {1, 0, {4, 1}}, {3, 1.0, {4, 1}}, {3, 100.0, {2, 3}}, {3, 0.025, {4, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.mantissa);
    // The mode goes in before the mantissa, and the cases run one after another on the same
    // document.
    Put(unit.get(), u"mode", S(c.mode));
    if (c.mantissa > 0) Put(unit.get(), u"Mantissa", D(c.mantissa));
    EXPECT_EQ(GetLong(unit.get(), u"mode"), c.mode);
    EXPECT_EQ(Digits(), c.digits);
  }
}

TEST_F(CoordinateUnitTest, CalcScaleFigureAnswersTheDigitsWithoutChangingTheDocument) {
  Put(unit.get(), u"mode", S(1));
  OwnedScriptValue result;
  ASSERT_EQ(Invoke(unit.get(), u"CalcScaleFigure", kSprInvokeMethod, {D(0.025)}, &result), 0);
  ASSERT_EQ(result.Type(), shared::ScriptType::Record);
  // The record's keys start at the script's lower array bound, so they are built from it instead
  // of assuming 0 or 1.
  const int32_t base = SprArrayLowerBound();
  shared::ScriptValue key;
  key.SetLong(base);
  const SprValue* first = SprArrayFind(&result, &key);
  key.SetLong(base + 1);
  const SprValue* second = SprArrayFind(&result, &key);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(static_cast<const shared::ScriptValue*>(first)->ToLong(), 4);
  EXPECT_EQ(static_cast<const shared::ScriptValue*>(second)->ToLong(), 0);
  // The document is still in mode 1 with its {4, 1}; the {4, 0} worked out for 0.025 was only
  // answered.
  EXPECT_EQ(Digits(), (std::pair<int32_t, int32_t>{4, 1}));

  // Outside 0.025..100 there are no digits: the empty value.
  for (double outside : {0.02, 100.5}) {
    OwnedScriptValue none;
    ASSERT_EQ(Invoke(unit.get(), u"CalcScaleFigure", kSprInvokeMethod, {D(outside)}, &none), 0);
    EXPECT_EQ(none.Type(), shared::ScriptType::Empty);
  }
}

TEST_F(CoordinateUnitTest, MantissaNameAndExponentOfTheUserUnit) {
  Put(unit.get(), u"Mantissa", D(0.03));
  // The scale counts steps of 0.025 mm: 0.03 / 0.025 = 1.2 is kept as 1, which reads back as
  // 0.025.
  EXPECT_DOUBLE_EQ(doc->Coordinates().customScale, 1.0);
  EXPECT_DOUBLE_EQ(GetReal(unit.get(), u"Mantissa"), 0.025);
  Put(unit.get(), u"Name", T(u"ABCDE"));
  EXPECT_EQ(GetText(unit.get(), u"Name"), u"ABCDE");
  // Ten characters are too many for the name, and the put leaves the old one whole instead of
  // cutting the new one short.
  Put(unit.get(), u"Name", T(u"0123456789"));
  EXPECT_EQ(GetText(unit.get(), u"Name"), u"ABCDE");
  Put(unit.get(), u"Exponent", S(-3));
  EXPECT_EQ(GetLong(unit.get(), u"Exponent"), -3);
}

TEST_F(CoordinateUnitTest, PointsConvertBetweenUnitsAndIntoAUnitOfGivenSize) {
  // Internal units link the two: 40 to a millimetre (unit 1) and 1016 to an inch (unit 2). So 10
  // mm are 400 internal units, or about 0.394 inch.
  EXPECT_DOUBLE_EQ(Convert(u"ConvertUnit_PointX", {D(10), S(1), S(2)}), 10.0 * 40 / 1016);
  // Here the third argument is the size of the target unit in millimetres, not a unit number: 25.4
  // mm make one unit of 25.4 mm.
  EXPECT_DOUBLE_EQ(Convert(u"ConvertUnit_PointX2", {D(25.4), S(1), D(25.4)}), 1.0);
  EXPECT_DOUBLE_EQ(Convert(u"ConvertUnit_PointY2", {D(1), S(2), D(25.4)}), 1.0);
  // The sized conversions take neither unit 0, the internal coordinates that ConvertUnit_PointX
  // accepts, nor the unknown unit 4. Both give the empty value and no error.
  EXPECT_TRUE(std::isnan(Convert(u"ConvertUnit_PointX2", {D(25.4), S(0), D(25.4)})));
  EXPECT_TRUE(std::isnan(Convert(u"ConvertUnit_PointX2", {D(25.4), S(4), D(25.4)})));
  EXPECT_TRUE(std::isnan(Convert(u"ConvertUnit_PointY2", {D(25.4), S(1), D(-1)})));
  // A unit of 0 mm has nothing to divide by.
  EXPECT_TRUE(std::isnan(Convert(u"ConvertUnit_PointX2", {D(25.4), S(1), D(0)})));

  // From internal coordinates the origin applies: the page origin is 0 mm.
  EXPECT_DOUBLE_EQ(Convert(u"ConvertUnit_PointX", {D(CDravDoc::kPageOrigin + 400), S(0), S(1)}),
                   10.0);
  // An internal coordinate is cut to a whole one toward zero, not rounded:
  // -15983.6 is -15983, 401 units from the page origin.
  EXPECT_DOUBLE_EQ(Convert(u"ConvertUnit_PointY", {D(CDravDoc::kPageOrigin + 400.4), S(0), S(1)}),
                   401.0 / 40);
  // One that does not fit 32 bits raises the range error.
  OwnedScriptValue result;
  // 3e9 is above 2147483647, the largest signed 32-bit value. This raises an error, whereas a bad
  // unit or size gives the empty value.
  EXPECT_EQ(
      Invoke(unit.get(), u"ConvertUnit_PointX", kSprInvokeMethod, {D(3e9), S(0), S(1)}, &result),
      0x2020BAE);
}

TEST_F(CoordinateUnitTest, LengthsIgnoreTheAxisDirectionAndTheOriginStaysPositive) {
  Put(unit.get(), u"OriginalPointX", D(12.5));
  // 12.5 mm at 40 internal units each are 500.
  EXPECT_EQ(doc->Coordinates().originX, 500);
  // False for the direction means a reversed axis. The origin still reads as 12.5 afterwards,
  // without a minus sign.
  Put(unit.get(), u"DirectionX", B(false));
  EXPECT_TRUE(doc->Coordinates().xReversed);
  EXPECT_EQ(GetLong(unit.get(), u"DirectionX"), 0);
  EXPECT_EQ(GetLong(unit.get(), u"DirectionY"), 1);
  EXPECT_DOUBLE_EQ(GetReal(unit.get(), u"OriginalPointX"), 12.5);
  // X is reversed at this point and Y is not, yet both must give 3 * 1016 / 40 = 76.2 mm. A
  // direction applied to lengths would show as a changed sign in X.
  const double x = Convert(u"ConvertUnit_LengthX", {D(3), S(2), S(1)});
  EXPECT_DOUBLE_EQ(x, 3 * 1016.0 / 40);
  EXPECT_DOUBLE_EQ(Convert(u"ConvertUnit_LengthY", {D(3), S(2), S(1)}), x);
  Put(unit.get(), u"DirectionX", B(true));
  EXPECT_FALSE(doc->Coordinates().xReversed);
}

}  // namespace
}  // namespace attributecalls
