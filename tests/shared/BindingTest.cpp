/*
 * Exercises the binding layer that lets a script call members of C++ objects by name through an
 * interface part inside each object. A request names a member, the kind of access and its
 * arguments; it is checked and converted against the member's description, the handler runs, and
 * the outcome comes back as a tagged value. The tests follow this path through properties,
 * methods, collections, enumerators, global names and registered libraries. Object lifetimes run
 * through them all: an object result holds a reference, and the fixture's live counts must be back
 * at zero after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BindingTestSupport.h"
#include "TestBoundClasses.h"
#include "bwpre/Record.h"
#include "shared/Binding.h"

namespace {

using namespace bindingtest;
using shared::ScriptValue;

// Each test starts with one shape that is connected to a document and has a reference count of 1.
class Binding : public ::testing::Test {
 protected:
  void SetUp() override {
    shape = shared::CreateBoundObject<CTestShape>();
    // Without a document the shape counts as unconnected, and its members raise an error instead
    // of running.
    shape->m_pDocument = &document;
  }
  // Owned values declared in a test body are gone by now, so this is the last reference to the
  // shape. A reference forgotten in a test shows up as a live count above zero. The error state is
  // cleared so that it does not reach the next test.
  void TearDown() override {
    shape->ExternalRelease();
    SprClearErrorState();
    EXPECT_EQ(CTestShape::liveCount, 0);
    EXPECT_EQ(CTestShapes::liveCount, 0);
    EXPECT_EQ(CTestShapeEnum::liveCount, 0);
  }
  // Adds no reference; the pointer is good only as long as the fixture's shape.
  IScriptObject* Part() { return &shape->m_xScript; }

  TestDocument document;
  CTestShape* shape = nullptr;
};

TEST_F(Binding, ASetterCalledWithOnlyTheValueSucceeds) {
  shared::OwnedScriptValue result;
  EXPECT_EQ(Invoke(Part(), u"width", kSprInvokePut, {LongValue(25)}, &result), 0);
  EXPECT_EQ(shape->m_width, 25);
  EXPECT_EQ(Invoke(Part(), u"Width", kSprInvokeGet, {}, &result), 0);
  // The value went in as a long but comes back as a 16-bit number: this tag goes with the i16
  // member of the payload.
  EXPECT_EQ(result.tag, 0x400004u);
  EXPECT_EQ(result.payload.i16, 25);
  // An indexed setter: the index, then the value.
  EXPECT_EQ(Invoke(Part(), u"Cell", kSprInvokePut, {LongValue(2), LongValue(-7)}, &result), 0);
  EXPECT_EQ(shape->m_cells[2], -7);
}

// One request that must fail. The arguments come from a function, so they are built when the test
// runs and not while static data is initialised.
struct RefusedCase {
  const char* what;
  const char16_t* member;
  uint32_t flags;
  std::vector<ScriptValue> (*args)();
  int32_t error;
};

const RefusedCase kRefused[] = {
    {"required argument missing", u"Scale", kSprInvokeMethod,
     [] { return std::vector<ScriptValue>{}; }, SprErrArgumentNotOptional},
    {"unconvertible argument", u"Scale", kSprInvokeMethod,
     [] { return std::vector{TextValue(u"abc")}; }, SprErrTypeMismatch},
    {"above the range", u"Scale", kSprInvokeMethod, [] { return std::vector{LongValue(11)}; },
     SprErrIllegalCall},
    {"below the range", u"Scale", kSprInvokeMethod, [] { return std::vector{LongValue(0)}; },
     SprErrIllegalCall},
    {"too many arguments", u"Scale", kSprInvokeMethod,
     [] {
       // One more than the longest accepted call, which has three arguments.
       return std::vector{LongValue(1), LongValue(1), LongValue(1), LongValue(1)};
     },
     SprErrWrongArgumentCount},
    {"put without a value", u"Width", kSprInvokePut, [] { return std::vector<ScriptValue>{}; },
     SprErrArgumentNotOptional},
    {"put of text that is no number", u"Width", kSprInvokePut,
     [] { return std::vector{TextValue(u"wide")}; }, SprErrTypeMismatch},
    {"put above an inclusive range", u"Width", kSprInvokePut,
     [] { return std::vector{LongValue(1001)}; }, SprErrIllegalCall},
    {"put below an inclusive range", u"Width", kSprInvokePut,
     [] { return std::vector{LongValue(-1)}; }, SprErrIllegalCall},
    {"kind 13 excludes its highest bound", u"Angle", kSprInvokePut,
     [] { return std::vector{DoubleValue(360.0)}; }, SprErrIllegalCall},
    {"kind 13 keeps its lowest bound", u"Angle", kSprInvokePut,
     [] { return std::vector{DoubleValue(-0.5)}; }, SprErrIllegalCall},
    {"kind 14 excludes its lowest bound", u"Icon", kSprInvokePut,
     [] { return std::vector{LongValue(-1)}; }, SprErrIllegalCall},
    {"indexed put without its index", u"Cell", kSprInvokePut,
     [] { return std::vector{LongValue(1)}; }, SprErrArgumentNotOptional},
    {"index out of range", u"Cell", kSprInvokePut,
     [] {
       // The index comes first and the value second, so it is the 4 that is refused, not the 1.
       return std::vector{LongValue(4), LongValue(1)};
     },
     SprErrIllegalCall},
    {"put of a read-only property", u"NumberShort", kSprInvokePut,
     [] { return std::vector{LongValue(1)}; }, SprErrReadOnlyProperty},
    {"put of a method", u"Scale", kSprInvokePut, [] { return std::vector{LongValue(1)}; },
     SprErrMemberNotFound},
    {"unknown member", u"Nope", kSprInvokeMethod, [] { return std::vector<ScriptValue>{}; },
     SprErrMemberNotFound},
};

// The rows are refused from the member's description alone: afterwards no handler has been counted
// and the width still has its starting value of 10.
TEST_F(Binding, BadRequestsAreRefusedBeforeTheHandlerRuns) {
  for (const RefusedCase& c : kRefused) {
    shared::OwnedScriptValue result;
    EXPECT_EQ(Invoke(Part(), c.member, c.flags, c.args(), &result), c.error) << c.what;
  }
  EXPECT_EQ(shape->handlerCalls, 0);
  EXPECT_EQ(shape->m_width, 10);
}

// The accepted side of the limits in the table above: 0 and 1000 pass where -1 and 1001 are
// refused, and 359.99 passes where 360.0 does not.
TEST_F(Binding, BoundsOfEachRangeKind) {
  struct Accepted {
    const char16_t* member;
    ScriptValue value;
  } accepted[] = {{u"Width", LongValue(0)},      {u"Width", LongValue(1000)},
                  {u"Angle", DoubleValue(0.0)},  {u"Angle", DoubleValue(359.99)},
                  {u"Icon", LongValue(0)},       {u"Icon", LongValue(2147483647)},
                  {u"Width", TextValue(u" 12 ")}};
  for (const Accepted& a : accepted) {
    shared::OwnedScriptValue result;
    EXPECT_EQ(Invoke(Part(), a.member, kSprInvokePut, {a.value}, &result), 0);
  }
  // The last row puts the text " 12 ", which is converted with its blanks ignored and replaces the
  // 1000 stored before it.
  EXPECT_EQ(shape->m_width, 12);
  EXPECT_EQ(shape->m_icon, 2147483647);
}

// No range check stops these values. The conversion to 16 bits happens while the handler runs, so
// all three calls are counted, and the two that fail leave the stored 32767 alone.
TEST_F(Binding, AShortOutside16BitsRaisesTheOverflowErrorInTheHandler) {
  shared::OwnedScriptValue result;
  EXPECT_EQ(Invoke(Part(), u"Depth", kSprInvokePut, {LongValue(32767)}, &result), 0);
  EXPECT_EQ(shape->m_depth, 32767);
  EXPECT_EQ(Invoke(Part(), u"Depth", kSprInvokePut, {LongValue(32768)}, &result), SprErrOverflow);
  EXPECT_EQ(Invoke(Part(), u"Depth", kSprInvokePut, {LongValue(-32769)}, &result), SprErrOverflow);
  EXPECT_EQ(shape->handlerCalls, 3);  // the handler ran and raised
  EXPECT_EQ(shape->m_depth, 32767);
}

// The expected value is the width 10 times the first argument times the second, plus the third.
// The second defaults to 3 and the third to 0, so the cases give 60, 80, 85 and 65. In the last
// case an empty value in the middle counts as a missing argument.
TEST_F(Binding, MissingOptionalArgumentsGetTheirDefaults) {
  struct Case {
    std::vector<ScriptValue> args;
    int32_t expected;
  } cases[] = {
      {{LongValue(2)}, 10 * 2 * 3},
      {{LongValue(2), LongValue(4)}, 10 * 2 * 4},
      {{LongValue(2), LongValue(4), LongValue(5)}, 10 * 2 * 4 + 5},
      {{LongValue(2), ScriptValue(), LongValue(5)}, 10 * 2 * 3 + 5},
  };
  for (Case& c : cases) {
    shared::OwnedScriptValue result;
    ASSERT_EQ(Invoke(Part(), u"SCALE", kSprInvokeMethod, c.args, &result), 0);
    EXPECT_EQ(result.tag, 0x400005u);
    EXPECT_EQ(result.payload.i32, c.expected);
  }
}

TEST_F(Binding, ATextDefaultArrivesAsASharedBlock) {
  // Member ids start at 1, so the id less one is the index into the member table.
  const SprParamElement* element = ShapeDescriptor()
                                       .members[SprFindMemberId(&ShapeDescriptor(), u"Label") - 1]
                                       .get->parameters->elements[0];
  EXPECT_EQ(element->word, 0x00000E31u);
  const auto* block = static_cast<const SprTextBlock*>(element->defaultValue);
  // Five units for the four letters of "none": the count includes the terminating null.
  EXPECT_EQ(block->count, 5u);
  EXPECT_EQ(std::u16string(block->units), u"none");

  shared::OwnedScriptValue result;
  ASSERT_EQ(Invoke(Part(), u"Label", kSprInvokeMethod, {}, &result), 0);
  EXPECT_EQ(TextOf(result), u"none");
  ASSERT_EQ(Invoke(Part(), u"Label", kSprInvokeMethod, {TextValue(u"given")}, &result), 0);
  EXPECT_EQ(TextOf(result), u"given");
}

TEST_F(Binding, ResultsCarryTheirTags) {
  shape->m_name.SetText(u"abc");
  struct Case {
    const char16_t* member;
    uint32_t tag;
  } cases[] = {
      {u"Visible", 0x400002}, {u"NumberShort", 0x400004},  {u"Icon", 0x400005},
      {u"Angle", 0x400007},   {u"NothingAtAll", 0x400001}, {u"SharedText", 0x4080000E},
      {u"Name", 0x8080000E},  {u"Info", 0x80800013},       {u"Self", 0x80880010},
      {u"Owner", 0x40880010},
  };
  for (const Case& c : cases) {
    // A new result for each member, so a tag cannot be left over from the member before.
    shared::OwnedScriptValue result;
    ASSERT_EQ(Invoke(Part(), c.member, kSprInvokeGetByName, {}, &result), 0);
    EXPECT_EQ(result.tag, c.tag) << std::string(c.member, c.member + 4).size();
  }
  shared::OwnedScriptValue name;
  Invoke(Part(), u"Name", kSprInvokeGet, {}, &name);
  EXPECT_EQ(TextOf(name), u"abc");
  EXPECT_NE(name.payload.ptr, shape->m_name.Block());  // the result owns a copy
}

TEST_F(Binding, RecordResultsAreReadByKeys) {
  shape->m_name.SetText(u"disk");
  shared::OwnedScriptValue info;
  ASSERT_EQ(Invoke(Part(), u"Info", kSprInvokeGet, {}, &info), 0);
  shared::OwnedScriptValue width;
  SprValue one = LongValue(1);
  // Unlike Invoke, where 0 means success, SprInvokeMethod answers 1 when the key was found. The
  // number 1 selects the width; the name below selects its entry in any case.
  ASSERT_EQ(SprInvokeMethod(&info, 1, &one, &width), 1);
  EXPECT_EQ(width.tag, 0x400004u);
  EXPECT_EQ(width.payload.i16, 10);
  shared::OwnedScriptValue key = {};
  key.InitFromScriptString(shared::CScriptString(u"NAME"));
  shared::OwnedScriptValue name;
  ASSERT_EQ(SprInvokeMethod(&info, 1, &key, &name), 1);
  EXPECT_EQ(TextOf(name), u"disk");
}

TEST_F(Binding, AnObjectResultHoldsExactlyOneReference) {
  EXPECT_EQ(shape->m_dwRef, 1);
  {
    // The inner block ends the life of this value, and its destructor gives the reference back:
    // the count goes from 1 to 2 and back to 1.
    shared::OwnedScriptValue self;
    ASSERT_EQ(Invoke(Part(), u"Self", kSprInvokeGet, {}, &self), 0);
    EXPECT_EQ(self.payload.object, Part());
    EXPECT_EQ(shape->m_dwRef, 2);
  }
  EXPECT_EQ(shape->m_dwRef, 1);

  // A fresh object: the result holds its only reference.
  shared::OwnedScriptValue fresh;
  ASSERT_EQ(Invoke(Part(), u"NewShape", kSprInvokeGet, {}, &fresh), 0);
  EXPECT_EQ(CTestShape::liveCount, 2);
  // The way back from a script object to its C++ object: from the interface to its part, then to
  // the part's owner. The casts hold because the member is known to return a CTestShape.
  auto* other = static_cast<CTestShape*>(
      static_cast<shared::DeziInterfacePart*>(fresh.payload.object)->Owner());
  EXPECT_NE(other, shape);
  EXPECT_EQ(other->m_dwRef, 1);
  EXPECT_EQ(other->m_pDocument, &document);
  // Two requests give two independent objects.
  shared::OwnedScriptValue another;
  ASSERT_EQ(Invoke(Part(), u"NewShape", kSprInvokeGet, {}, &another), 0);
  EXPECT_NE(another.payload.object, fresh.payload.object);
  // Three shapes are alive at this point: the fixture's and the two new ones. Clearing one result
  // leaves 2, clearing the other leaves 1.
  fresh.Clear();
  EXPECT_EQ(CTestShape::liveCount, 2);
  another.Clear();
  EXPECT_EQ(CTestShape::liveCount, 1);
}

TEST_F(Binding, ALentObjectActsOnTheDocumentThatAskedLast) {
  document.number = 1;
  TestDocument second{2};
  CTestShape* other = shared::CreateBoundObject<CTestShape>();
  other->m_pDocument = &second;

  shared::OwnedScriptValue fromFirst;
  ASSERT_EQ(Invoke(Part(), u"Lent", kSprInvokeGet, {}, &fromFirst), 0);
  shared::OwnedScriptValue number;
  ASSERT_EQ(Invoke(fromFirst.payload.object, u"DocumentNumber", kSprInvokeGet, {}, &number), 0);
  EXPECT_EQ(number.payload.i32, 1);

  shared::OwnedScriptValue fromSecond;
  ASSERT_EQ(Invoke(&other->m_xScript, u"Lent", kSprInvokeGet, {}, &fromSecond), 0);
  // Both requests return the same object, so the second changes what the first holder sees: its
  // document number goes from 1 to 2.
  EXPECT_EQ(fromSecond.payload.object, fromFirst.payload.object);
  ASSERT_EQ(Invoke(fromFirst.payload.object, u"DocumentNumber", kSprInvokeGet, {}, &number), 0);
  EXPECT_EQ(number.payload.i32, 2);

  fromFirst.Clear();
  fromSecond.Clear();
  other->ExternalRelease();
  // With both results cleared, the remaining reference is the one behind the static pointer. The
  // test has to release it and reset the pointer, or the next test would find an object that is
  // gone.
  EXPECT_EQ(CTestShape::lent->m_dwRef, 1);
  CTestShape::lent->ExternalRelease();
  CTestShape::lent = nullptr;
}

TEST_F(Binding, ACollectionGetterGivesTheCollectionOrItsItem) {
  shared::OwnedScriptValue first;
  shared::OwnedScriptValue second;
  ASSERT_EQ(Invoke(Part(), u"Shapes", kSprInvokeGet, {}, &first), 0);
  ASSERT_EQ(Invoke(Part(), u"Shapes", kSprInvokeGet, {}, &second), 0);
  EXPECT_EQ(first.payload.object, second.payload.object);  // cached
  EXPECT_EQ(first.payload.object->GetMemberId(u"Count"), 1);

  shared::OwnedScriptValue viaGetter;
  ASSERT_EQ(Invoke(Part(), u"Shapes", kSprInvokeGet, {LongValue(2)}, &viaGetter), 0);
  shared::OwnedScriptValue viaItem;
  ASSERT_EQ(Invoke(first.payload.object, u"Item", kSprInvokeMethod, {LongValue(2)}, &viaItem), 0);
  // An index given to the getter and a call of Item must lead to the same element, here number 2.
  for (SprValue* element : {&viaGetter, &viaItem}) {
    shared::OwnedScriptValue number;
    ASSERT_EQ(Invoke(element->payload.object, u"NumberShort", kSprInvokeGet, {}, &number), 0);
    EXPECT_EQ(number.payload.i16, 2);
  }
  shared::OwnedScriptValue none;
  // An index beyond the last element is no error: the call succeeds and the result is empty.
  ASSERT_EQ(Invoke(first.payload.object, u"Item", kSprInvokeMethod, {LongValue(9)}, &none), 0);
  EXPECT_EQ(none.tag, 0x400001u);
  // A collection has answers of its own for these roles, where a plain shape answers -1 for each
  // role from 0 to 8.
  EXPECT_EQ(first.payload.object->GetWellKnownMember(2), 0);
  EXPECT_EQ(first.payload.object->GetWellKnownMember(4), -4);
}

TEST_F(Binding, AnEnumeratorTakenFromACollectionAndReleasedFreesItself) {
  shared::OwnedScriptValue shapes;
  ASSERT_EQ(Invoke(Part(), u"Shapes", kSprInvokeGet, {}, &shapes), 0);
  shared::OwnedScriptValue enumerator;
  ASSERT_EQ(Invoke(shapes.payload.object, u"_NewEnum", kSprInvokeGet, {}, &enumerator), 0);
  EXPECT_EQ(enumerator.tag, 0x80820017u);
  EXPECT_EQ(CTestShapeEnum::liveCount, 1);

  void* raw = nullptr;
  // Adds a reference of its own, which items->Release() gives back further down.
  ASSERT_EQ(enumerator.payload.unknown->QueryInterface(IID_IEnumVARIANT, &raw), S_OK);
  auto* items = static_cast<IEnumVARIANT*>(raw);
  VARIANT fetched[4];
  ULONG count = 0;
  // Asks for four items where there are three. By the COM rule Next then returns S_FALSE and
  // reports in count how many entries it filled.
  EXPECT_EQ(items->Next(4, fetched, &count), S_FALSE);
  ASSERT_EQ(count, 3u);
  for (ULONG i = 0; i < count; ++i) {
    EXPECT_EQ(fetched[i].vt, VT_DISPATCH);
    // Each fetched variant holds a reference to its shape. Left uncleared, these shapes would
    // still be counted as alive at the end of the test.
    VariantClear(&fetched[i]);
  }
  EXPECT_EQ(items->Reset(), S_OK);
  // After the reset, skipping three items lands exactly at the end and still succeeds; one more
  // step has nothing left to skip.
  EXPECT_EQ(items->Skip(3), S_OK);
  EXPECT_EQ(items->Skip(1), S_FALSE);
  items->Release();
  // The last reference to the enumerator. The count must drop to 0 here, while the collection
  // itself is still held.
  enumerator.Clear();
  EXPECT_EQ(CTestShapeEnum::liveCount, 0);
  EXPECT_EQ(CTestShape::liveCount, 1);
}

TEST_F(Binding, TheRunTimeWalksACollectionAndStartsAgainWhenReset) {
  shared::OwnedScriptValue shapes;
  ASSERT_EQ(Invoke(Part(), u"Shapes", kSprInvokeGet, {}, &shapes), 0);
  SprEnumerator* walk = SprEnumerate(shapes.payload.object);
  std::vector<int16_t> numbers;
  shared::OwnedScriptValue item;
  // SprEnumFetch returns 0 for as long as it delivers an item. The same value is filled again on
  // every turn, so the previous shape is not kept.
  while (SprEnumFetch(walk, &item) == 0) {
    ASSERT_EQ(item.tag, 0x80880010u);
    shared::OwnedScriptValue number;
    ASSERT_EQ(Invoke(item.payload.object, u"NumberShort", kSprInvokeGet, {}, &number), 0);
    numbers.push_back(number.payload.i16);
  }
  EXPECT_EQ(numbers, (std::vector<int16_t>{1, 2, 3}));
  // A reset walk starts again with the first shape.
  SprEnumReset(walk);
  ASSERT_EQ(SprEnumFetch(walk, &item), 0);
  shared::OwnedScriptValue first;
  ASSERT_EQ(Invoke(item.payload.object, u"NumberShort", kSprInvokeGet, {}, &first), 0);
  EXPECT_EQ(first.payload.i16, 1);
  // The walk is a plain pointer, so it has to be released by hand.
  SprEnumRelease(walk);
}

TEST_F(Binding, AMemberOfAnUnconnectedObjectRaisesNotConnected) {
  shape->m_pDocument = nullptr;
  shared::OwnedScriptValue result;
  SprArgFrame none{0, 0, 0, 0};
  try {
    // Called on the interface directly, so that the exception arrives here and is not turned into
    // a returned error number.
    Part()->InvokeMember(-1, u"Width", kSprInvokeGet, &none, &result);
    FAIL() << "the handler returned";
  } catch (const CSprException& e) {
    EXPECT_EQ(e.Number(), 0x20209B9);
  }
  // The record outlasts the caught exception and keeps the details until the error state is
  // cleared.
  const SprErrorRecord* record = SprGetLastError();
  EXPECT_EQ(record->number, 0x20209B9);
  EXPECT_EQ(record->helpFile, u"DRAV_ERR.HLP");
  EXPECT_EQ(record->helpContext, 0x20509B9u);
  EXPECT_EQ(record->flags, 0x60000u);
  EXPECT_EQ(record->result, E_UNEXPECTED);
  EXPECT_EQ(shape->handlerCalls, 0);
  SprClearErrorState();
  EXPECT_FALSE(SprGetLastError()->pending);
  EXPECT_EQ(SprGetLastError()->number, 0);
}

TEST_F(Binding, TheInterfacePartForwardsToItsOwner) {
  shared::DeziInterfacePart& part = shape->m_xScript;
  // The distance in bytes from the start of the shape to its embedded part. Taking it away from
  // the part's address gives the owner.
  EXPECT_EQ(part.offset, reinterpret_cast<char*>(&part) - reinterpret_cast<char*>(shape));
  EXPECT_EQ(part.flags, 2);
  EXPECT_EQ(part.GetOwnerObject(), static_cast<void*>(shape));
  EXPECT_EQ(part.ReturnSelf(), &part);
  for (UINT role = 0; role < 9; ++role) EXPECT_EQ(part.GetWellKnownMember(role), -1);
  EXPECT_FALSE(part.HasWellKnownMember5());
  EXPECT_EQ(part.DefaultSlot14(1, 2, 3, 4), 0);
  EXPECT_TRUE(part.DefaultSlot17());
  EXPECT_EQ(part.GetMemberId(u"WIDTH"), SprFindMemberId(&ShapeDescriptor(), u"Width"));
  // The whole name has to match: "Widths" is not found although it begins with a known name.
  EXPECT_EQ(part.GetMemberId(u"Widths"), -1);

  void* found = nullptr;
  // A successful query adds a reference, so the count is 2 until the Release below. ToObjectValue
  // then adds one in the same way, and clearing the value takes it back.
  ASSERT_EQ(part.QueryInterface(IID_IScriptObject, &found), S_OK);
  EXPECT_EQ(found, static_cast<IScriptObject*>(&part));
  EXPECT_EQ(shape->m_dwRef, 2);
  part.Release();

  shared::OwnedScriptValue value;
  part.ToObjectValue(&value);
  EXPECT_EQ(value.tag, 0x80880010u);
  EXPECT_EQ(shape->m_dwRef, 2);
  value.Clear();
  EXPECT_EQ(shape->m_dwRef, 1);

  LPOLESTR names[] = {const_cast<LPOLESTR>(u"width"), const_cast<LPOLESTR>(u"nope")};
  // Both start at 0, so the found id and the -1 for the unknown name are both seen to be written.
  LONG ids[2] = {0, 0};
  part.GetIDsOfNames(IID_IScriptObject, names, 2, 0, ids);
  EXPECT_EQ(ids[0], SprFindMemberId(&ShapeDescriptor(), u"Width"));
  EXPECT_EQ(ids[1], -1);

  shared::OwnedScriptValue width;
  PushedFrame frame({});
  // The member id is -1, so the member is found by its name.
  part.InvokeForward(-1, u"Width", kSprInvokeGet, frame.Frame(), &width, 0);
  EXPECT_EQ(width.payload.i16, 10);
}

TEST_F(Binding, GlobalObjectsAreFoundByNameInAnyCase) {
  SprRegisterGlobalObject(u"Shape", Part());
  EXPECT_EQ(shape->m_dwRef, 2);
  // The lookup hands out a reference of its own, which the caller must release.
  IScriptObject* found = SprObjectOfName(u"SHAPE");
  EXPECT_EQ(found, Part());
  found->Release();
  // Revoking ignores case as well and drops the reference that the registration took.
  SprRevokeGlobalObject(u"shape");
  EXPECT_EQ(shape->m_dwRef, 1);
  EXPECT_EQ(SprObjectOfName(u"Shape"), nullptr);

  // Other names are asked of the root object.
  SprSetGlobalObject(Part());
  IScriptObject* self = SprObjectOfName(u"Self");
  EXPECT_EQ(self, Part());
  self->Release();
  EXPECT_EQ(SprObjectOfName(u"Width"), nullptr);  // not an object
  // The root object also holds a reference; setting it to null brings the count back to 1 before
  // the fixture releases the shape.
  SprSetGlobalObject(nullptr);
  EXPECT_EQ(shape->m_dwRef, 1);
}

// A call takes two steps: SprFrameEnter looks the name up and stores the found function in the
// slot, then SprFrameCall runs it with a frame of arguments and a place for the result.
TEST_F(Binding, NamedFunctionsRunThroughTheRegisteredLibraries) {
  auto* library = new CTestLibrary;
  SprRegisterLibrary(&library->m_xScript);
  ScriptValue slot;
  shared::CScriptString name(u"test_add");
  SprFrameEnter(&slot, name.Block());
  EXPECT_EQ(slot.tag, 0x80C00009u);
  {
    // The text "3" is converted to a number before the handler adds it, so the result is 5.
    PushedFrame frame({LongValue(2), TextValue(u"3")});
    shared::OwnedScriptValue result;
    SprCallRequest request{&result, frame.Frame()};
    SprFrameCall(&slot, &request);
    EXPECT_EQ(result.tag, 0x400005u);
    EXPECT_EQ(result.payload.i32, 5);
  }
  // The slot is a plain value that does not clean up after itself, so it is cleared before it is
  // used for the next name.
  slot.Clear();

  shared::CScriptString describe(u"TEST_DESCRIBE");
  SprFrameEnter(&slot, describe.Block());
  {
    PushedFrame frame({LongValue(42)});
    shared::OwnedScriptValue result;
    SprCallRequest request{&result, frame.Frame()};
    SprFrameCall(&slot, &request);
    EXPECT_EQ(result.tag, 0x8080000Eu);
    EXPECT_EQ(TextOf(result), u"42!");
  }
  slot.Clear();

  shared::CScriptString unknown(u"TEST_NONE");
  // An unknown name already fails at the lookup, before there is anything to call.
  EXPECT_THROW(SprFrameEnter(&slot, unknown.Block()), CSprException);
  EXPECT_EQ(SprGetLastError()->number, SprErrFunctionNotDefined);
  // Revoked before the test gives up its own reference, so that the run time no longer lists a
  // library that is going away.
  SprRevokeLibrary(&library->m_xScript);
  library->ExternalRelease();
}

TEST_F(Binding, ForwardersPassWhatTheirImplementationTakes) {
  // The test library's records of its calls are the program's: they start
  // afresh here.
  CTestLibrary::callsWithoutArguments = 0;
  // -1 is a value the calls do not leave behind, so the 2 and the 0 checked below must come from
  // the calls.
  CTestLibrary::lastFrameCount = -1;
  CTestLibrary::lastConstant = -1;
  auto* library = new CTestLibrary;
  IScriptObject* part = &library->m_xScript;
  shared::OwnedScriptValue result;
  // Filled beforehand, so that the empty tag afterwards proves the result was reset and not just
  // left alone.
  result.SetLong(99);
  EXPECT_EQ(Invoke(part, u"Test_Nothing", kSprInvokeMethod, {}, &result), 0);
  EXPECT_EQ(result.tag, 0x400001u);  // as the run time initialised it
  EXPECT_EQ(Invoke(part, u"Test_Nothing_Too", kSprInvokeMethod, {}, &result), 0);
  EXPECT_EQ(CTestLibrary::callsWithoutArguments, 2);
  EXPECT_EQ(Invoke(part, u"Test_Frame", kSprInvokeMethod, {LongValue(1)}, &result), 0);
  EXPECT_EQ(CTestLibrary::lastFrameCount, 2);  // the handler's frame covers every parameter
  EXPECT_EQ(Invoke(part, u"Test_Constant", kSprInvokeMethod, {}, &result), 0);
  EXPECT_EQ(CTestLibrary::lastConstant, 0);
  result.SetLong(5);
  EXPECT_EQ(Invoke(part, u"Test_Empty", kSprInvokeMethod, {}, &result), 0);
  EXPECT_EQ(result.tag, 0x400001u);
  // A member without parameters refuses an argument; it does not ignore it.
  EXPECT_EQ(Invoke(part, u"Test_Empty", kSprInvokeMethod, {LongValue(1)}, &result),
            SprErrWrongArgumentCount);
  library->ExternalRelease();
}

TEST_F(Binding, CallingACollectionRunsItsDefaultMember) {
  shared::OwnedScriptValue shapes;
  ASSERT_EQ(Invoke(Part(), u"Shapes", kSprInvokeGet, {}, &shapes), 0);
  PushedFrame frame({LongValue(3)});
  shared::OwnedScriptValue element;
  // No member is named here: the collection's default member takes the argument 3 and returns the
  // third shape.
  SprCallObject(shapes.payload.object, frame.Frame(), 0, kSprInvokeMethod, &element);
  shared::OwnedScriptValue number;
  ASSERT_EQ(Invoke(element.payload.object, u"NumberShort", kSprInvokeGet, {}, &number), 0);
  EXPECT_EQ(number.payload.i16, 3);
}

}  // namespace
