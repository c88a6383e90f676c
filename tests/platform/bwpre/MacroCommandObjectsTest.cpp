// The macro environment's side of a numbered command: the argument and
// result objects, records with named members and figure data values, and
// their classes in the class registry.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "ProcessStateGuard.h"
#include "RuntimeTestValues.h"
#include "bwpre/Errors.h"
#include "bwpre/MacroCommandObjects.h"
#include "bwpre/MacroValueObjects.h"
#include "com/AutomationErrors.h"
#include "com/ComApi.h"
#include "com/Dispatch.h"

namespace {

// Reading an argument of the wrong kind leaves the run time's error
// pending: each test starts and ends without one.
class MacroCommandArgsTest : public ::testing::Test {
 protected:
  void SetUp() override { state_.Reset(SprClearErrorState); }
  void TearDown() override { state_.Release(); }

 private:
  testsupport::ProcessStateGuard state_;
};

// Takes over the one reference that new or QueryInterface gave the test, without an AddRef of its
// own, and gives it back at the end of the scope, also when a failed ASSERT leaves the test early.
template <class T>
struct ComHeld {
  explicit ComHeld(T* p) : object(p) {}
  ~ComHeld() {
    if (object) object->Release();
  }
  T* operator->() const { return object; }
  T* object;
};

TEST_F(MacroCommandArgsTest, RangeGettersMissingArgumentsAndElements) {
  using Array = MacroArgValue::Array;
  // By index: 0 is the long 5, 1 the double 2.5, 2 a text, 3 a missing argument, and 4 an array
  // holding one row, whose elements are 7 and a missing value.
  ComHeld<MacroCommandArgs> args(new MacroCommandArgs(
      {int32_t{5}, 2.5, MacroArgValue(u"text"), MacroArgValue(),
       MacroArgValue(Array{MacroArgValue(Array{int32_t{7}, MacroArgValue()})})}));
  int16_t s = 0;
  // Both bounds belong to the range: 5 passes for 1 to 5 and is refused for 1 to 4.
  EXPECT_TRUE(args->GetShortInRange(0, &s, 1, 5));
  EXPECT_EQ(s, 5);
  EXPECT_FALSE(args->GetShortInRange(0, &s, 1, 4));
  EXPECT_FALSE(args->GetShortInRange(2, &s, -100, 100)) << "a text is no number";
  EXPECT_FALSE(args->GetShortInRange(3, &s, -100, 100)) << "missing";
  double d = 0;
  // With 2.5 as both the lower and the upper bound, only a check that includes both ends can
  // accept 2.5.
  EXPECT_TRUE(args->GetDoubleInRange(1, &d, 2.5, 2.5));
  EXPECT_EQ(args->IsMissing(3), 1);
  EXPECT_EQ(args->IsMissing(9), 1) << "beyond the arguments given";
  EXPECT_EQ(args->GetType(4), kMacroArgArray);
  // Each path holds one index per dimension. {0, 0} goes to row 0 and then to the 7, {0, 1}
  // reaches the element given without a value, and {0, 2} lies past the two elements of the row.
  // The last two both count as missing, so a caller can't tell them apart this way.
  const int32_t present[] = {0, 0};
  const int32_t absent[] = {0, 1};
  const int32_t outside[] = {0, 2};
  EXPECT_EQ(args->IsMissingAt(4, 2, present), 0);
  EXPECT_EQ(args->GetShortAt(4, 2, present), 7);
  EXPECT_EQ(args->IsMissingAt(4, 2, absent), 1);
  EXPECT_EQ(args->IsMissingAt(4, 2, outside), 1);
  const int32_t first = 0;
  EXPECT_EQ(std::u16string(args->GetStringAt(2, 1, &first)), u"text")
      << "a value that is no array is its own only element";
  // Filled with x, so that the comparison can only succeed if the copy also writes the terminator:
  // capacity 3 leaves room for "te" and the zero that ends it.
  char16_t buffer[3] = {u'x', u'x', u'x'};
  args->CopyStringLimited(2, buffer, 3);
  EXPECT_EQ(std::u16string(buffer), u"te") << "at most capacity units with the terminator";
}

// Colours are values of their own type (96), read unchanged by the colour
// getters, which also take a plain number as a colour.
TEST_F(MacroCommandArgsTest, ColoursHaveTheirOwnTypeAndAreReadUnchanged) {
  using Array = MacroArgValue::Array;
  // A colour and a plain number stand side by side, once as arguments and once as elements of an
  // array, so that the type is checked for each value and not for the array as a whole.
  ComHeld<MacroCommandArgs> args(new MacroCommandArgs(
      {MacroArgValue(MacroColor{0x8000FF}), int32_t{0x123456},
       MacroArgValue(Array{MacroArgValue(MacroColor{0xFF0000}), int32_t{7}})}));
  EXPECT_EQ(args->GetType(0), 96);
  EXPECT_EQ(args->GetColor(0), 0x8000FF);
  EXPECT_EQ(args->GetType(1), kMacroArgLong);
  EXPECT_EQ(args->GetColor(1), 0x123456);
  EXPECT_EQ(args->GetElementType(2, 0), 96);
  EXPECT_EQ(args->GetColorElement(2, 0), 0xFF0000);
  // The colour getter accepts the plain 7, but its type is still reported as a long: being
  // readable as a colour does not make a value one.
  EXPECT_EQ(args->GetElementType(2, 1), kMacroArgLong);
  EXPECT_EQ(args->GetColorElement(2, 1), 7);
}

// A value that is no number lies in no range: every range getter refuses
// it and leaves the caller's value alone.
TEST_F(MacroCommandArgsTest, RangeGettersRefuseANumberThatIsNoNumber) {
  using Array = MacroArgValue::Array;
  // Each comparison with NaN is false, so a range check that only rejects values below the minimum
  // or above the maximum would let it through. The getters have to accept by a test that NaN
  // fails, or look for it first.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  ComHeld<MacroCommandArgs> args(
      new MacroCommandArgs({nan, MacroArgValue(Array{MacroArgValue(nan)})}));
  // The 7 marks the caller's variable: a getter that stored a converted value before refusing
  // would change it.
  int16_t s = 7;
  EXPECT_FALSE(args->GetShortInRange(0, &s, -100, 100));
  EXPECT_EQ(s, 7);
  EXPECT_FALSE(args->GetShortElementInRange(1, 0, &s, -100, 100));
  EXPECT_EQ(s, 7);
  int32_t l = 7;
  // The bounds span the whole 32-bit range, so the refusal can't come from the limits but only
  // from the value being no number.
  EXPECT_FALSE(args->GetLongInRange(0, &l, INT32_MIN, INT32_MAX));
  EXPECT_EQ(l, 7);
  double d = 7;
  EXPECT_FALSE(args->GetDoubleInRange(0, &d, -1e300, 1e300));
  EXPECT_EQ(d, 7);
}

// A number given as a colour is read as the 32 bits of a colour value,
// whatever its size: one past the 32-bit signed range keeps its bits, one
// that is no number is no colour.
TEST_F(MacroCommandArgsTest, ColoursGivenAsLargeNumbersKeepTheir32Bits) {
  using Array = MacroArgValue::Array;
  // Worked through: 2147483649 is 2^31 + 1, so its bits are 0x80000001. 4294967295 and -1 both
  // give 0xFFFFFFFF. 2^32 + 0x123456 loses the 2^32 and leaves 0x123456. Infinity has no such bits
  // and reads as 0. The element 4278190335 is 0xFF0000FF.
  ComHeld<MacroCommandArgs> args(
      new MacroCommandArgs({2147483649.0, 4294967295.0, -1.0, 4294967296.0 + 0x123456,
                            std::numeric_limits<double>::infinity(),
                            MacroArgValue(Array{MacroArgValue(4278190335.0)})}));
  // Compared as unsigned, because a colour with the top bit set is negative as a signed 32-bit
  // number.
  EXPECT_EQ(static_cast<uint32_t>(args->GetColor(0)), 0x80000001u);
  EXPECT_EQ(static_cast<uint32_t>(args->GetColor(1)), 0xFFFFFFFFu);
  EXPECT_EQ(static_cast<uint32_t>(args->GetColor(2)), 0xFFFFFFFFu);
  EXPECT_EQ(args->GetColor(3), 0x123456);
  EXPECT_EQ(args->GetColor(4), 0);
  EXPECT_EQ(static_cast<uint32_t>(args->GetColorElement(5, 0)), 0xFF0000FFu);
}

// Text lengths are 16-bit: one past 16 bits reads as the largest 16-bit
// value, never as a wrapped small or negative one.
TEST_F(MacroCommandArgsTest, TextLengthsPast16BitsStayLarge) {
  using Array = MacroArgValue::Array;
  // Cut down to 16 bits, 65538 would read as 2 and 40000 as -25536. The two lengths therefore
  // cover both ways a wrapped length could slip past a caller's size check.
  const std::u16string huge(65538, u'x');
  const std::u16string large(40000, u'x');
  ComHeld<MacroCommandArgs> args(new MacroCommandArgs(
      {MacroArgValue(huge), MacroArgValue(large), MacroArgValue(Array{MacroArgValue(huge)})}));
  EXPECT_EQ(args->GetStringLength(0), INT16_MAX);
  EXPECT_EQ(args->GetStringLength(1), INT16_MAX);
  EXPECT_EQ(args->GetStringElementLength(2, 0), INT16_MAX);
}

// Array counts are 16-bit as well: an array past 16 bits counts as the
// largest 16-bit value, so a caller's "too many elements" check refuses it
// instead of taking a wrapped small or negative count.
TEST_F(MacroCommandArgsTest, ArrayCountsPast16BitsStayLarge) {
  using Array = MacroArgValue::Array;
  // 32767 is the largest count that is still exact. Of those past it, 32768 would wrap to -32768
  // and 65537 to 1, and both must answer 32767 instead.
  const struct {
    size_t elements;
    int16_t count;
  } cases[] = {{0, 0}, {3, 3}, {32767, INT16_MAX}, {32768, INT16_MAX}, {65537, INT16_MAX}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.elements);
    ComHeld<MacroCommandArgs> args(
        new MacroCommandArgs({MacroArgValue(Array(c.elements, MacroArgValue(int32_t{1})))}));
    EXPECT_EQ(args->GetCount(0), c.count);
  }
}

// All three kinds of output are written first, so that the test can tell what Reset clears, the
// return value and the array elements, from what it leaves, the by-reference arguments.
TEST(MacroCommandResult, ResetEmptiesTheReturnValueAndTheArray) {
  ComHeld<MacroCommandResult> result(new MacroCommandResult);
  result->SetLong(4);
  const MacroSubscript at[] = {int32_t{1}};
  result->SetArrayString(u"a", 1, at);
  result->SetArgShort(3, 0, nullptr);
  result->Reset();
  // The monostate alternative stands for a return value that was not set, which differs from a
  // long of 0.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(result->ReturnValue().value));
  EXPECT_TRUE(result->ArrayElements().empty());
  EXPECT_EQ(result->ArgValues().size(), 1u) << "by-reference arguments stay written";
  EXPECT_EQ(result->ResetCount(), 1);
}

// Descriptors are compared by address, so their identity matters as well as their contents. The
// argument object is created before the result and so destroyed after it, which keeps it alive
// while the result's descriptor pointers are compared with its own.
TEST(MacroCommandParameters, DescriptorsAreFixedPerCommandAndIndexAndReachTheResult) {
  ComHeld<MacroCommandArgs> args(new MacroCommandArgs({}));
  IMacroCommandParameters* first = args->GetParameters(486);
  IMacroCommandParameters* again = args->GetParameters(486);
  IMacroCommandParameters* other = args->GetParameters(488);
  // Each GetParameters call counts as one open list, even the second one for command 486, so each
  // needs its own Release before the count is back at 0.
  EXPECT_EQ(args->OpenParameterObjects(), 3);
  const void* d1 = first->ParameterAt(1);
  ASSERT_NE(d1, nullptr);
  EXPECT_EQ(again->ParameterAt(1), d1) << "one descriptor per command and index";
  EXPECT_NE(first->ParameterAt(2), d1);
  EXPECT_NE(other->ParameterAt(1), d1) << "another command's list";
  EXPECT_EQ(first->ParameterAt(-1), nullptr);
  EXPECT_EQ(args->Descriptor(486, 1), d1);
  EXPECT_EQ(args->Descriptor(486, 1)->command, 486);
  EXPECT_EQ(args->Descriptor(486, 1)->index, 1);

  ComHeld<MacroCommandResult> result(new MacroCommandResult);
  // The by-reference argument is written with its index and its descriptor, while the parameter
  // below gets only a descriptor and is still found at 0, the index its descriptor was asked for.
  result->SetArgDouble(2.5, 1, d1);
  result->SetParamLong(7, first->ParameterAt(0));
  for (IMacroCommandParameters* parameters : {first, again, other}) parameters->Release();
  EXPECT_EQ(args->OpenParameterObjects(), 0);
  EXPECT_EQ(result->ArgValues().at(1).descriptor, args->Descriptor(486, 1))
      << "the descriptor outlives the list it came from";
  EXPECT_EQ(result->ParamValues().at(0).descriptor, args->Descriptor(486, 0));
  EXPECT_EQ(std::get<int32_t>(result->ParamValues().at(0).value), 7);
}

// A record made without names gives any name asked for here an id and repeats that id for the same
// name. One made with X and Y refuses Z, both through GetMemberId and, with the automation error,
// through GetIDsOfNames.
TEST(MacroValueObjects, OpenRecordsKnowEveryNameShapedOnesOnlyTheirOwn) {
  ComHeld<IScriptObject> open(NewScriptRecordObject());
  ComHeld<IScriptObject> shaped(NewScriptRecordObject({u"X", u"Y"}));
  EXPECT_NE(open->GetMemberId(u"Anything"), kSprUnknownMember);
  EXPECT_EQ(open->GetMemberId(u"Anything"), open->GetMemberId(u"Anything"));
  EXPECT_NE(shaped->GetMemberId(u"Y"), kSprUnknownMember);
  EXPECT_EQ(shaped->GetMemberId(u"Z"), kSprUnknownMember);
  LPOLESTR names[] = {const_cast<LPOLESTR>(u"Z")};
  LONG id = 0;
  EXPECT_EQ(shaped->GetIDsOfNames(IID_NULL, names, 1, 0, &id), DISP_E_UNKNOWNNAME);
}

// A record object is an automation object too: a member a macro put is
// read through IDispatch, and a member put through IDispatch is what the
// macro reads.
TEST(MacroValueObjects, ARecordObjectsMembersAreReadAndWrittenThroughAutomation) {
  ComHeld<IScriptObject> record(NewScriptRecordObject({u"X", u"Y"}));
  // A successful QueryInterface adds a reference, which the second holder below gives back before
  // the record's own holder lets go.
  void* found = nullptr;
  ASSERT_EQ(record->QueryInterface(IID_IDispatch, &found), S_OK);
  ComHeld<IDispatch> dispatch(static_cast<IDispatch*>(found));
  {
    // The frame lives in a block of its own, so the argument is off the run time's stack again
    // before the automation calls start.
    bwpretest::Frame frame({bwpretest::Long(12)});
    record->InvokeMember(record->GetMemberId(u"X"), nullptr, kSprInvokePut, frame.get(), nullptr);
  }
  LPOLESTR names[] = {const_cast<LPOLESTR>(u"X")};
  DISPID x = 0;
  ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &x), S_OK);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  VARIANT read;
  VariantInit(&read);
  ASSERT_EQ(dispatch->Invoke(x, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &read, nullptr, nullptr),
            S_OK);
  EXPECT_EQ(read.vt, VT_I4);
  EXPECT_EQ(read.lVal, 12);

  VARIANT half;
  VariantInit(&half);
  half.vt = VT_R8;
  half.dblVal = 0.5;
  // Automation requires the new value of a property put to be a named argument with the id
  // DISPID_PROPERTYPUT, hence one argument and one named argument in the DISPPARAMS.
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS one{&half, &put, 1, 1};
  // The id comes from the script interface and is then passed to IDispatch::Invoke, so both
  // interfaces must number the members alike.
  const LONG y = record->GetMemberId(u"Y");
  ASSERT_EQ(dispatch->Invoke(y, IID_NULL, 0, DISPATCH_PROPERTYPUT, &one, nullptr, nullptr, nullptr),
            S_OK);
  SprValue value = SprEmptyValue;
  record->InvokeMember(y, nullptr, kSprInvokeGet, nullptr, &value);
  EXPECT_EQ(value.tag, kSprDoubleTag);
  EXPECT_EQ(value.payload.f64, 0.5);
  // The id after Y's belongs to no member. Invoke must report that instead of creating a member or
  // answering an empty value.
  EXPECT_EQ(
      dispatch->Invoke(y + 1, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &read, nullptr, nullptr),
      DISP_E_MEMBERNOTFOUND);
}

TEST(MacroValueObjects, FigureDataTakesOnlyWholeRecordsOfAllowedSize) {
  ComHeld<IScriptObject> object(NewFigureDataObject());
  void* found = nullptr;
  ASSERT_EQ(object->QueryInterface(IID_IFigureDataRecord, &found), S_OK);
  ComHeld<IFigureDataRecord> data(static_cast<IFigureDataRecord*>(found));
  std::vector<uint8_t> bytes(28001);
  // Each case gives the length passed in, the length the record states about itself, and the
  // answer. Lengths from 16 to 28000 are accepted, and only if both agree. In the rows for 15 and
  // 28001 they do agree, so the size alone is the reason for the refusal. In the last two rows 100
  // is a fine size, but the stated length is too large or too small.
  const struct {
    uint32_t length;
    uint16_t own;
    HRESULT answer;
  } cases[] = {{15, 15, E_INVALIDARG},     {16, 16, S_OK},
               {28000, 28000, S_OK},       {28001, 28001 & 0xFFFF, E_INVALIDARG},
               {100, 65535, E_INVALIDARG}, {100, 50, E_INVALIDARG}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    // A record carries its own length in bytes 4 and 5, low byte first: 28000 is 0x6D60, stored as
    // 0x60 and 0x6D.
    bytes[4] = static_cast<uint8_t>(c.own);
    bytes[5] = static_cast<uint8_t>(c.own >> 8);
    EXPECT_EQ(data->CopyRecordIn(bytes.data(), c.length), c.answer);
  }
  EXPECT_EQ(data->GetRecordLength(), 28000u) << "a refused record leaves the last one";
  std::vector<uint8_t> out(100);
  // The object still holds 28000 bytes, so a buffer of 100 gets nothing rather than the first part
  // of the record.
  EXPECT_EQ(data->CopyRecordOut(out.data(), 100), 0u) << "no room: nothing copied";
  EXPECT_EQ(object->GetMemberId(u"_xbwGetDataFormat"), kSprUnknownMember)
      << "no address leaves the object";
}

TEST(MacroValueObjects, BothClassesAreMadeThroughTheClassRegistry) {
  ASSERT_EQ(RegisterMacroValueClasses(), S_OK);
  for (const CLSID& clsid : {CLSID_ScriptRecord, CLSID_FigureData}) {
    void* made = nullptr;
    // The object is asked for as IID_IScriptObject, which is what makes the cast from void* below
    // valid.
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IScriptObject, &made),
              S_OK);
    static_cast<IScriptObject*>(made)->Release();
  }
  // Creation is tried once more after the revoke, to show that the class can no longer be made
  // once its registration has been withdrawn.
  RevokeMacroValueClasses();
  void* made = nullptr;
  EXPECT_NE(
      CoCreateInstance(CLSID_FigureData, nullptr, CLSCTX_INPROC_SERVER, IID_IScriptObject, &made),
      S_OK);
}

}  // namespace

namespace {

// The argument object takes a reference of its own when a user object is set, so the creator's can
// go at once. Each successful getter call hands out a further reference that the caller must
// release, and setting null clears the number.
TEST_F(MacroCommandArgsTest, UserObjectsAreHandedOutByKindAndNumberWithTheirOwnReference) {
  using Kind = MacroCommandArgs::UserObjectKind;
  ComHeld<MacroCommandArgs> args(new MacroCommandArgs({}));
  IScriptObject* pattern = NewScriptRecordObject();
  args->SetUserObject(Kind::kPattern, 2, pattern);
  pattern->Release();
  EXPECT_EQ(args->GetUserPattern(1), nullptr);
  EXPECT_EQ(args->GetUserLineStyle(2), nullptr) << "numbered per kind";
  IScriptObject* got = args->GetUserPattern(2);
  ASSERT_EQ(got, pattern) << "still held by the argument object";
  got->Release();
  args->SetUserObject(Kind::kPattern, 2, nullptr);
  EXPECT_EQ(args->GetUserPattern(2), nullptr);
}

// The two numbers are kept apart, 3 for line styles and 7 for patterns. The result remembers the
// address it was last asked about and not a copy of the bytes, so the item has to outlive the
// reads of the Last getters.
TEST(MacroCommandResult, UserNumbersAnswerAsSetAndKeepTheRecordHandedOver) {
  ComHeld<MacroCommandResult> result(new MacroCommandResult);
  const uint8_t item[6] = {4, 0, 0xF0, 0, 0, 0};
  EXPECT_EQ(result->UserLineStyleNumber(item), 0) << "nothing numbered yet";
  result->SetUserNumbers(3, 7);
  EXPECT_EQ(result->UserLineStyleNumber(item), 3);
  EXPECT_EQ(result->LastUserLineStyle(), item);
  EXPECT_EQ(result->UserPatternNumber(&item[2]), 7);
  EXPECT_EQ(result->LastUserPattern(), &item[2]);
}

}  // namespace
