/*
 * Drives the Automation dispatch helper through the calls a script host makes: names become ids
 * through GetIDsOfNames, and ids with VARIANT arguments go through Invoke to a C++ member. A
 * constexpr table ties each id to member functions, and the object's GetDispatchMap hands that
 * table to the helper. The fixture owns one fresh object per test, and an argument builder
 * reverses, owns and clears the VARIANTs passed in. Tests check converted values, error codes and
 * reference counts. The later ones use a chained map, a map called through a base pointer, and the
 * numeric values of the constants.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/ConnectionPoint.h"
#include "com/DispatchMap.h"
#include "com/EnumVariant.h"

namespace dispatch_test {

// Ids must differ across both maps below, because the derived map continues in its base's. 20 lies
// clear of 1 to 8 and of DISPID_VALUE, which is 0 and serves Item.
constexpr DISPID kCountId = 1;
constexpr DISPID kNameId = 2;
constexpr DISPID kSubtractId = 3;
constexpr DISPID kDescribeId = 4;
constexpr DISPID kPartnerId = 5;
constexpr DISPID kFailId = 6;
constexpr DISPID kConfirmId = 7;
constexpr DISPID kJoinId = 8;
constexpr DISPID kExtraId = 20;

// A test object built with the dispatch helper.
class DispatchTestThing : public com::DispatchObject {
 public:
  LONG Count() const { return count; }
  void SetCount(LONG n) { count = n; }
  std::u16string Name() const { return name; }
  void SetName(LPCOLESTR text) { name = text; }
  // The parameter types differ so that range checks do too: 70000 fits the LONG but overflows the
  // short. Subtraction also exposes swapped arguments, since 10 - 3 is 7 and 3 - 10 is -7.
  LONG Subtract(short a, LONG b) { return a - b; }
  // A VARIANT parameter receives an omitted argument as VT_ERROR with DISP_E_PARAMNOTFOUND, so the
  // member itself can tell omission from a value.
  std::u16string Describe(const VARIANT& optional) {
    return optional.vt == VT_ERROR && optional.scode == DISP_E_PARAMNOTFOUND ? u"missing"
                                                                             : u"given";
  }
  // Returns the partner with a reference that the receiver must release, or null without one.
  IDispatch* Partner() const {
    if (partner) partner->AddRef();
    return partner;
  }
  // Takes the new reference before dropping the old one. In the other order, setting the same
  // object again could destroy it when this was its last reference. Null clears the partner.
  void SetPartner(IDispatch* other) {
    if (other) other->AddRef();
    if (partner) partner->Release();
    partner = other;
  }
  // The throw must not leave Invoke: the dispatcher turns it into DISP_E_EXCEPTION and copies the
  // three fields to the caller's EXCEPINFO.
  void Fail() { throw com::DispatchException{DISP_E_BADINDEX, u"no such page", u"Thing"}; }
  // Both pointers are read and written, so values have to be converted on the way in and again on
  // the way back.
  void Confirm(bool* answer, double* value) {
    *answer = !*answer;
    *value *= 2;
  }
  // One parameter is a view and the other an owned string, so both string parameter types are
  // converted from a BSTR.
  std::u16string Join(std::u16string_view a, std::u16string b) { return std::u16string(a) + b; }
  // An indexed property: the value is its index times the count.
  LONG Item(short index) const { return index * count; }
  // Reverses Item by integer division: index 2 with value 10 sets count to 5. The index must not
  // be 0.
  void SetItem(short index, LONG value) { count = value / index; }

  // Defined after the entry table, because the table needs the complete class to take its member
  // pointers.
  const com::DispatchMap& GetDispatchMap() const override;

  // The fields are public so that tests can set up and check state without going through Invoke.
  LONG count = 0;
  std::u16string name;
  // A counted reference owned by this object, or null.
  IDispatch* partner = nullptr;

 protected:
  // Protected, so outside code ends an object with Release and not with delete. Clearing the
  // partner gives back the reference it held.
  ~DispatchTestThing() override { SetPartner(nullptr); }
};

using Thing = DispatchTestThing;
using Obj = com::DispatchObject;
// A property names its getter and setter, a method just its function; the parameter and result
// types come from the signatures. Item sits under DISPID_VALUE, the id of an object's default
// member.
constexpr com::DispatchEntry kThingEntries[] = {
    Obj::Property<&Thing::Count, &Thing::SetCount>(u"Count", kCountId),
    Obj::Property<&Thing::Name, &Thing::SetName>(u"Name", kNameId),
    Obj::Method<&Thing::Subtract>(u"Subtract", kSubtractId),
    Obj::Method<&Thing::Describe>(u"Describe", kDescribeId),
    Obj::Property<&Thing::Partner, &Thing::SetPartner>(u"Partner", kPartnerId),
    Obj::Method<&Thing::Fail>(u"Fail", kFailId),
    Obj::Method<&Thing::Confirm>(u"Confirm", kConfirmId),
    Obj::Method<&Thing::Join>(u"Join", kJoinId),
    Obj::Property<&Thing::Item, &Thing::SetItem>(u"Item", DISPID_VALUE),
};
// The null link means that there is no base map, so a lookup that fails here ends.
constexpr com::DispatchMap kThingMap{nullptr, kThingEntries};
const com::DispatchMap& DispatchTestThing::GetDispatchMap() const { return kThingMap; }

// A derived class whose map continues in its base's.
class DispatchTestDerived : public DispatchTestThing {
 public:
  LONG Extra() const { return 99; }
  // This override makes the inherited GetIDsOfNames and Invoke start in the derived map.
  const com::DispatchMap& GetDispatchMap() const override;
};
// A null setter makes Extra a property that can be read but has no put.
constexpr com::DispatchEntry kDerivedEntries[] = {
    Obj::Property<&DispatchTestDerived::Extra, nullptr>(u"Extra", kExtraId),
};
// Links to the base's map: "count" is not among the derived entries, so the search goes on to
// kThingMap and finds id 1.
constexpr com::DispatchMap kDerivedMap{&kThingMap, kDerivedEntries};
const com::DispatchMap& DispatchTestDerived::GetDispatchMap() const { return kDerivedMap; }

// A number owns no memory, so this VARIANT needs no clearing.
VARIANT Long(LONG v) {
  VARIANT r;
  VariantInit(&r);
  r.vt = VT_I4;
  r.lVal = v;
  return r;
}
// Allocates a BSTR that the VARIANT owns. Whoever holds the VARIANT must clear it once; in these
// tests that is Args.
VARIANT Text(const char16_t* v) {
  VARIANT r;
  VariantInit(&r);
  r.vt = VT_BSTR;
  r.bstrVal = SysAllocString(v);
  return r;
}
// The Automation form of an argument left out by position, as opposed to one missing from the end
// of the list.
VARIANT Missing() {
  VARIANT r;
  VariantInit(&r);
  r.vt = VT_ERROR;
  r.scode = DISP_E_PARAMNOTFOUND;
  return r;
}

// Arguments in declaration order, passed the way DISPPARAMS wants them.
class Args {
 public:
  // Takes over the strings and object references inside the VARIANTs, so the caller must not clear
  // its own copies. Subtract's (10, 3) is stored as {3, 10}, which puts the last argument at index
  // 0.
  Args(std::initializer_list<VARIANT> inOrder) : args_(inOrder.begin(), inOrder.end()) {
    std::reverse(args_.begin(), args_.end());
  }
  // Frees the BSTRs and releases the objects. For a VT_BYREF argument the variable it points to
  // stays untouched.
  ~Args() {
    for (VARIANT& v : args_) VariantClear(&v);
  }
  // The result points into args_, so the Args must live until the call returns. A temporary as in
  // Args{}.Call() lasts to the end of the full expression, which covers the Invoke it is passed
  // to.
  DISPPARAMS Call() { return {args_.data(), nullptr, static_cast<UINT>(args_.size()), 0}; }
  // The last argument is the value of a put.
  DISPPARAMS Put() { return {args_.data(), &putId_, static_cast<UINT>(args_.size()), 1}; }

 private:
  std::vector<VARIANT> args_;
  // A member because DISPPARAMS keeps its address. Named arguments come first in rgvarg, so this
  // single id describes index 0, where the reversal has put the last argument: the new value.
  DISPID putId_ = DISPID_PROPERTYPUT;
};

class DispatchTest : public ::testing::Test {
 protected:
  // Drops the creation reference. Partners are freed here too, as the object's destructor releases
  // its own.
  ~DispatchTest() override { thing->Release(); }

  // Takes params by value so that a temporary can be passed, then hands its address on. Note the
  // order: argErr comes before info here and after it in IDispatch::Invoke.
  HRESULT Invoke(DISPID id, WORD flags, DISPPARAMS params, VARIANT* result = nullptr,
                 UINT* argErr = nullptr, EXCEPINFO* info = nullptr) {
    return thing->Invoke(id, IID_NULL, 0, flags, &params, result, info, argErr);
  }

  // Created with a reference count of 1, which belongs to the fixture.
  DispatchTestThing* thing = new DispatchTestThing;
};

TEST_F(DispatchTest, NamesAreFoundWithoutRegardToCase) {
  const struct {
    const char16_t* name;
    DISPID id;
  } cases[] = {{u"Count", kCountId},
               {u"COUNT", kCountId},
               {u"cOuNt", kCountId},
               {u"subtract", kSubtractId},
               {u"item", DISPID_VALUE}};
  for (const auto& c : cases) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(c.name)};
    // No member has this id, so a call that returned S_OK without writing the id would fail the
    // comparison.
    DISPID id = 12345;
    EXPECT_EQ(thing->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    EXPECT_EQ(id, c.id);
  }
}

TEST_F(DispatchTest, UnknownNamesAreRefused) {
  // "Counts" merely begins with a known name, which must not count as a match. The second name is
  // ignored while the count passed is 1.
  LPOLESTR names[] = {const_cast<LPOLESTR>(u"Counts"), const_cast<LPOLESTR>(u"a")};
  // Starts at a valid id, kPartnerId, so the checks for DISPID_UNKNOWN prove that a failed lookup
  // overwrites the slot.
  DISPID ids[2] = {5, 5};
  EXPECT_EQ(thing->GetIDsOfNames(IID_NULL, names, 1, 0, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], DISPID_UNKNOWN);
  // Parameter names are not known: the member is found, the parameter not.
  names[0] = const_cast<LPOLESTR>(u"Subtract");
  EXPECT_EQ(thing->GetIDsOfNames(IID_NULL, names, 2, 0, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], kSubtractId);
  EXPECT_EQ(ids[1], DISPID_UNKNOWN);
  // The interface parameter is reserved and must be IID_NULL, even when the name itself is known.
  EXPECT_EQ(thing->GetIDsOfNames(IID_IDispatch, names, 1, 0, ids), DISP_E_UNKNOWNINTERFACE);
}

TEST_F(DispatchTest, GetsPutsAndCallsById) {
  Args value{Long(7)};
  ASSERT_EQ(Invoke(kCountId, DISPATCH_PROPERTYPUT, value.Put()), S_OK);
  EXPECT_EQ(thing->count, 7);

  // Left uninitialised on purpose of the contract: Invoke must set the result without clearing
  // what was there before.
  VARIANT result;
  ASSERT_EQ(Invoke(kCountId, DISPATCH_PROPERTYGET, Args{}.Call(), &result), S_OK);
  EXPECT_EQ(result.vt, VT_I4);
  EXPECT_EQ(result.lVal, 7);

  // Arguments arrive in declaration order, converted to the parameters' types.
  Args operands{Text(u"10"), Long(3)};
  // The text "10" becomes the short 10, and 10 - 3 gives 7. Reversed arguments would give -7.
  ASSERT_EQ(Invoke(kSubtractId, DISPATCH_METHOD, operands.Call(), &result), S_OK);
  EXPECT_EQ(result.vt, VT_I4);
  EXPECT_EQ(result.lVal, 7);

  Args texts{Text(u"ab"), Text(u"cd")};
  // Both flags together are what script hosts send when they cannot tell a call from a property
  // read; a method must accept them.
  ASSERT_EQ(Invoke(kJoinId, DISPATCH_METHOD | DISPATCH_PROPERTYGET, texts.Call(), &result), S_OK);
  EXPECT_EQ(com::BstrView(result.bstrVal), u"abcd");
  // The returned BSTR belongs to the caller, and the next Invoke into this variable would not free
  // it.
  VariantClear(&result);

  Args name{Long(42)};
  // The setter takes text, so the number 42 is converted to the string "42" first.
  ASSERT_EQ(Invoke(kNameId, DISPATCH_PROPERTYPUT, name.Put()), S_OK);
  EXPECT_EQ(thing->name, u"42");
}

TEST_F(DispatchTest, IndexedPropertyTakesItsIndexBeforeTheValue) {
  thing->count = 3;
  VARIANT result;
  Args index{Long(4)};
  ASSERT_EQ(Invoke(DISPID_VALUE, DISPATCH_PROPERTYGET, index.Call(), &result), S_OK);
  // Index 4 times count 3.
  EXPECT_EQ(result.lVal, 12);
  // Stored as {10, 2}: the named put value 10 comes first and the positional index 2 after it, so
  // count becomes 10 / 2 = 5.
  Args put{Long(2), Long(10)};
  ASSERT_EQ(Invoke(DISPID_VALUE, DISPATCH_PROPERTYPUT, put.Put()), S_OK);
  EXPECT_EQ(thing->count, 5);
}

TEST_F(DispatchTest, ObjectPropertyTakesPutRefAndHandsOutAReference) {
  auto* other = new DispatchTestThing;
  VARIANT object;
  VariantInit(&object);
  object.vt = VT_DISPATCH;
  // No AddRef: the VARIANT now carries the reference that creation gave.
  object.pdispVal = other;
  Args put{object};  // the arguments take over the creation reference
  ASSERT_EQ(Invoke(kPartnerId, DISPATCH_PROPERTYPUTREF, put.Put()), S_OK);
  EXPECT_EQ(thing->partner, other);

  VARIANT result;
  ASSERT_EQ(Invoke(kPartnerId, DISPATCH_PROPERTYGET, Args{}.Call(), &result), S_OK);
  EXPECT_EQ(result.pdispVal, other);
  EXPECT_EQ(other->AddRef(), 4u);  // args, thing, result, this
  other->Release();
  // Gives back the getter's reference. That of the arguments goes at the end of the test and the
  // partner's with the fixture, which then frees the object.
  VariantClear(&result);

  // A value property has no reference put.
  Args count{Long(1)};
  EXPECT_EQ(Invoke(kCountId, DISPATCH_PROPERTYPUTREF, count.Put()), DISP_E_MEMBERNOTFOUND);
}

TEST_F(DispatchTest, MissingArgumentsAreReported) {
  Args one{Long(1)};
  // The 1 fills the first parameter, and nothing is left for the second.
  EXPECT_EQ(Invoke(kSubtractId, DISPATCH_METHOD, one.Call()), DISP_E_PARAMNOTFOUND);
  Args skipped{Long(1), Missing()};
  // An argument marked as missing fails like one not passed at all, although the count of two is
  // right.
  EXPECT_EQ(Invoke(kSubtractId, DISPATCH_METHOD, skipped.Call()), DISP_E_PARAMNOTFOUND);

  // A put without its named value.
  Args positional{Long(1)};
  // The value is there, but without DISPID_PROPERTYPUT naming it a put does not accept it.
  EXPECT_EQ(Invoke(kCountId, DISPATCH_PROPERTYPUT, positional.Call()), DISP_E_PARAMNOTFOUND);

  // A VARIANT parameter is optional.
  VARIANT result;
  ASSERT_EQ(Invoke(kDescribeId, DISPATCH_METHOD, Args{}.Call(), &result), S_OK);
  EXPECT_EQ(com::BstrView(result.bstrVal), u"missing");
  VariantClear(&result);
  // Zero is still a given argument: the member tests the VARIANT's type, not its value.
  Args given{Long(0)};
  ASSERT_EQ(Invoke(kDescribeId, DISPATCH_METHOD, given.Call(), &result), S_OK);
  EXPECT_EQ(com::BstrView(result.bstrVal), u"given");
  VariantClear(&result);
}

TEST_F(DispatchTest, WrongTypesAndCountsAreRefused) {
  // Starts at an index no call here can report, so a value left unset would show.
  UINT argErr = 99;
  Args wrong{Long(1), Text(u"abc")};
  EXPECT_EQ(Invoke(kSubtractId, DISPATCH_METHOD, wrong.Call(), nullptr, &argErr),
            DISP_E_TYPEMISMATCH);
  EXPECT_EQ(argErr, 0u);  // the last argument is rgvarg[0]
  // 70000 exceeds a short's maximum of 32767. As the first of two arguments it lies at rgvarg[1],
  // hence the reported index 1.
  Args tooBig{Long(70000), Long(1)};
  EXPECT_EQ(Invoke(kSubtractId, DISPATCH_METHOD, tooBig.Call(), nullptr, &argErr), DISP_E_OVERFLOW);
  EXPECT_EQ(argErr, 1u);
  Args three{Long(1), Long(2), Long(3)};
  EXPECT_EQ(Invoke(kSubtractId, DISPATCH_METHOD, three.Call()), DISP_E_BADPARAMCOUNT);
}

TEST_F(DispatchTest, CallsAMemberDoesNotAnswerAreRefused) {
  const struct {
    DISPID id;
    WORD flags;
  } cases[] = {
      {77, DISPATCH_METHOD},                       // unknown identifier
      {kFailId, DISPATCH_PROPERTYGET},             // a method without a result
      {kSubtractId, DISPATCH_PROPERTYPUT},         // a method cannot be put
      {DISPID_VALUE + 100, DISPATCH_PROPERTYGET},  // unknown identifier
  };
  for (const auto& c : cases) {
    Args value{Long(1)};
    // A put gets its named value, so the refusal comes from the member and not from a missing
    // argument.
    DISPPARAMS params = c.flags & DISPATCH_PROPERTYPUT ? value.Put() : Args{}.Call();
    EXPECT_EQ(Invoke(c.id, c.flags, params), DISP_E_MEMBERNOTFOUND) << c.id;
  }
  // Named arguments of a call.
  Args value{Long(1)};
  // A read carrying a put's named value is refused for the name, before the surplus argument
  // matters.
  EXPECT_EQ(Invoke(kCountId, DISPATCH_PROPERTYGET, value.Put()), DISP_E_NONAMEDARGS);
  // The parameters are null here, so the interface check must come before they are read.
  EXPECT_EQ(thing->Invoke(kCountId, IID_IDispatch, 0, DISPATCH_PROPERTYGET, nullptr, nullptr,
                          nullptr, nullptr),
            DISP_E_UNKNOWNINTERFACE);
}

TEST_F(DispatchTest, MemberExceptionFillsExcepInfo) {
  EXCEPINFO info{};
  EXPECT_EQ(Invoke(kFailId, DISPATCH_METHOD, Args{}.Call(), nullptr, nullptr, &info),
            DISP_E_EXCEPTION);
  // The outer HRESULT just says that an exception occurred; the member's own code arrives in
  // scode.
  EXPECT_EQ(info.scode, DISP_E_BADINDEX);
  EXPECT_EQ(com::BstrView(info.bstrDescription), u"no such page");
  EXPECT_EQ(com::BstrView(info.bstrSource), u"Thing");
  // Both strings were allocated for the caller, who frees them.
  SysFreeString(info.bstrDescription);
  SysFreeString(info.bstrSource);
  // The caller may pass no EXCEPINFO, and the exception must still become an HRESULT.
  EXPECT_EQ(Invoke(kFailId, DISPATCH_METHOD, Args{}.Call()), DISP_E_EXCEPTION);
}

TEST_F(DispatchTest, ByReferenceArgumentsCarryTheAnswerBack) {
  // The member takes a bool*, while Automation stores a 16-bit VARIANT_BOOL whose true is -1, so
  // the pointer cannot be passed straight through.
  VARIANT_BOOL answer = VARIANT_FALSE;
  VARIANT inner;
  VariantInit(&inner);
  inner.vt = VT_R8;
  inner.dblVal = 1.25;
  VARIANT answerArg;
  VariantInit(&answerArg);
  answerArg.vt = VT_BYREF | VT_BOOL;
  answerArg.pboolVal = &answer;
  VARIANT valueArg;
  VariantInit(&valueArg);
  // One more level of indirection: the double is found inside another VARIANT and has to be
  // written back there.
  valueArg.vt = VT_BYREF | VT_VARIANT;
  valueArg.pvarVal = &inner;
  Args args{answerArg, valueArg};
  // The member turns false into true and 1.25 into 2.5, and both must appear in the caller's
  // variables.
  ASSERT_EQ(Invoke(kConfirmId, DISPATCH_METHOD, args.Call()), S_OK);
  EXPECT_EQ(answer, VARIANT_TRUE);
  EXPECT_EQ(inner.dblVal, 2.5);

  // A by-value argument does not bind to a by-reference parameter.
  Args byValue{Long(1), Long(2)};
  EXPECT_EQ(Invoke(kConfirmId, DISPATCH_METHOD, byValue.Call()), DISP_E_TYPEMISMATCH);
}

TEST_F(DispatchTest, ResultIsReleasedWhenTheCallerWantsNone) {
  auto* other = new DispatchTestThing;
  thing->SetPartner(other);
  // Leaves the partner's reference as the sole one, so the count is 1 before the call.
  other->Release();
  // The getter raises the count to 2, and with no result to store it in, the dispatcher has to
  // release it again. A leaked reference would make the next AddRef return 3.
  ASSERT_EQ(Invoke(kPartnerId, DISPATCH_PROPERTYGET, Args{}.Call()), S_OK);
  EXPECT_EQ(other->AddRef(), 2u);  // thing's and this one: the result's was released
  other->Release();
  // The discarded result is now a BSTR. The check covers the return code; the string has to be
  // freed inside Invoke.
  ASSERT_EQ(Invoke(kJoinId, DISPATCH_METHOD, Args{Text(u"a"), Text(u"b")}.Call()), S_OK);
}

TEST(DispatchMapTest, DerivedMapContinuesInItsBase) {
  auto* derived = new DispatchTestDerived;
  LPOLESTR names[] = {const_cast<LPOLESTR>(u"EXTRA")};
  DISPID id = 0;
  ASSERT_EQ(derived->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  EXPECT_EQ(id, kExtraId);
  names[0] = const_cast<LPOLESTR>(u"count");
  ASSERT_EQ(derived->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  EXPECT_EQ(id, kCountId);

  derived->count = 4;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  VARIANT result;
  // The id is resolved in the base's map, yet the member runs on the derived object.
  ASSERT_EQ(derived->Invoke(kCountId, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr,
                            nullptr),
            S_OK);
  EXPECT_EQ(result.lVal, 4);
  ASSERT_EQ(derived->Invoke(kExtraId, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr,
                            nullptr),
            S_OK);
  EXPECT_EQ(result.lVal, 99);
  // Set to 5 so that the 0 read back, meaning no type information, is known to have been written.
  UINT count = 5;
  EXPECT_EQ(derived->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 0u);
  derived->Release();
}

// A framework-like hierarchy: the map's root is not the object's first base,
// so the object pointer must be adjusted on the way to the member.
struct DispatchTestRoot {
  virtual ~DispatchTestRoot() = default;
  LONG rootField = 1;
};
// Comes first in the derived struct, so the root part starts at a different address than the whole
// object.
struct DispatchTestOtherBase {
  virtual ~DispatchTestOtherBase() = default;
  LONG otherField = 2;
};
struct DispatchTestFramed : DispatchTestOtherBase, DispatchTestRoot {
  LONG Value() const { return value; }
  // The three fields hold 1, 2 and 31, so reading through an unadjusted pointer could not pass for
  // the right answer.
  LONG value = 31;
};
// The first template argument names the type the caller's pointer has; the entry casts from it to
// the member's class.
constexpr com::DispatchEntry kFramedEntries[] = {
    com::DispProperty<DispatchTestRoot, &DispatchTestFramed::Value, nullptr>(u"Value", 1),
};
constexpr com::DispatchMap kFramedMap{nullptr, kFramedEntries};

TEST(DispatchMapTest, MembersAreReachedFromTheRootPointer) {
  DispatchTestFramed object;
  // This conversion moves the pointer past the first base, and the entry must undo that before
  // calling Value.
  DispatchTestRoot* root = &object;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  VARIANT result;
  // The free function takes map and object separately, so a class can be dispatched to without
  // deriving from DispatchObject.
  ASSERT_EQ(com::DispatchInvoke(kFramedMap, root, 1, IID_NULL, DISPATCH_PROPERTYGET, &none, &result,
                                nullptr, nullptr),
            S_OK);
  EXPECT_EQ(result.lVal, 31);
}

// These values are part of the binary interface with other components, so a changed constant must
// fail here.
TEST(AutomationIds, AreTheStandardIdentifiers) {
  const struct {
    const IID& iid;
    const char16_t* text;
  } cases[] = {
      {IID_IDispatch, u"{00020400-0000-0000-C000-000000000046}"},
      {IID_IEnumVARIANT, u"{00020404-0000-0000-C000-000000000046}"},
      {IID_IPropertyNotifySink, u"{9BFBBC02-EFF1-101A-84ED-00AA00341D07}"},
  };
  for (const auto& c : cases) EXPECT_EQ(com::GuidToString(c.iid), c.text);
  EXPECT_EQ(VT_BYREF | VT_BOOL, 0x400B);
  EXPECT_EQ(VT_UNKNOWN, 13);
  EXPECT_EQ(DISPID_AMBIENT_USERMODE, -709);
  EXPECT_EQ(DISPID_AMBIENT_SHOWGRABHANDLES, -711);
  EXPECT_EQ(DISPID_AMBIENT_SHOWHATCHING, -712);
  EXPECT_EQ(DISPID_AMBIENT_BACKCOLOR, -701);
  EXPECT_EQ(DISPID_AMBIENT_FORECOLOR, -704);
  EXPECT_EQ(DISPID_AMBIENT_UIDEAD, -710);
  // HRESULT is signed and failures have the top bit set, so the cast lets them compare with the
  // unsigned hex form.
  EXPECT_EQ(static_cast<uint32_t>(DISP_E_MEMBERNOTFOUND), 0x80020003u);
  EXPECT_EQ(static_cast<uint32_t>(DISP_E_BADINDEX), 0x8002000Bu);
}

}  // namespace dispatch_test
