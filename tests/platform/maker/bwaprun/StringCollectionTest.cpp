/*
 * Checks an IDispatch collection that is filled through C functions and read back the way an
 * automation client reads it. The helpers build the argument records for Invoke, so the tests deal
 * only in positions, texts and VARIANTs. A typical test adds items, changes or releases the
 * source, reads the items back, and then uses the counts returned by Release to prove who still
 * holds a reference. Those closing counts depend on each value read out being cleared first.
 */
#include <gtest/gtest.h>

#include <string>

#include "FailingAllocations.h"
#include "bwaprun/StringCollection.h"
#include "com/Bstr.h"
#include "com/SimpleUnknown.h"
#include "com/Variant.h"

namespace {

// Turns a failed lookup into DISPID_UNKNOWN whatever the call left in id, so a test can compare
// the result directly. The cast is there because GetIDsOfNames takes an array of non-const name
// pointers.
DISPID IdOf(IDispatch* object, const char16_t* name) {
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR names = const_cast<LPOLESTR>(name);
  return SUCCEEDED(object->GetIDsOfNames(IID_NULL, &names, 1, 0, &id)) ? id : DISPID_UNKNOWN;
}

// Reads Item(index) as the container does; the failure result, else S_OK with the text.
HRESULT Item(IDispatch* object, LONG index, std::u16string* text) {
  VARIANT arg;
  VariantInit(&arg);
  arg.vt = VT_I4;
  arg.lVal = index;
  DISPPARAMS params{&arg, nullptr, 1, 0};
  VARIANT value;
  VariantInit(&value);
  // The member is looked up by name here, while ItemValue goes through DISPID_VALUE, so between
  // them the tests cover both ways to reach an item.
  const HRESULT hr = object->Invoke(IdOf(object, u"Item"), IID_NULL, 0, DISPATCH_PROPERTYGET,
                                    &params, &value, nullptr, nullptr);
  // The text is copied out before VariantClear frees the BSTR. On a failure, or for an item that
  // is not a text, the caller's string keeps its old content.
  if (SUCCEEDED(hr) && value.vt == VT_BSTR) *text = com::BstrView(value.bstrVal);
  VariantClear(&value);
  return hr;
}

// Reads Item(index) as a value (the caller clears it).
HRESULT ItemValue(IDispatch* object, LONG index, VARIANT* value) {
  VARIANT arg;
  VariantInit(&arg);
  arg.vt = VT_I4;
  arg.lVal = index;
  DISPPARAMS params{&arg, nullptr, 1, 0};
  // Initialised before the call, so the caller may clear the value even when Invoke fails. It must
  // hold nothing on entry, because whatever it held would be lost without being freed.
  VariantInit(value);
  return object->Invoke(DISPID_VALUE, IID_NULL, 0, DISPATCH_PROPERTYGET, &params, value, nullptr,
                        nullptr);
}

// Invoke's result is not looked at: if the call fails without filling the value, it stays VT_EMPTY
// and the answer is -1, which no test can mistake for an empty collection's 0.
LONG Count(IDispatch* object) {
  VARIANT value;
  VariantInit(&value);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  object->Invoke(IdOf(object, u"Count"), IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &value, nullptr,
                 nullptr);
  return value.vt == VT_I4 ? value.lVal : -1;
}

TEST(StringCollectionTest, HoldsCopiesOfTheTextsInOrderFromPositionOne) {
  IDispatch* collection = AprCreateStringCollection();
  ASSERT_NE(collection, nullptr);
  EXPECT_EQ(Count(collection), 0);
  std::u16string name = u"Z:\\home\\ann\\plan.bdd";
  EXPECT_TRUE(AprStringCollectionAdd(collection, name.c_str()));
  // Overwriting the source after the add shows that the collection holds its own copy and not the
  // caller's pointer.
  name.assign(u"overwritten");
  EXPECT_TRUE(AprStringCollectionAdd(collection, u"写真.jpg"));
  EXPECT_EQ(Count(collection), 2);
  std::u16string text;
  EXPECT_EQ(Item(collection, 1, &text), S_OK);
  EXPECT_EQ(text, u"Z:\\home\\ann\\plan.bdd");
  EXPECT_EQ(Item(collection, 2, &text), S_OK);
  EXPECT_EQ(text, u"写真.jpg");
  // With two items the valid positions are 1 and 2, so 0 and 3 are the nearest ones outside at
  // either end.
  EXPECT_EQ(Item(collection, 0, &text), DISP_E_BADINDEX);
  EXPECT_EQ(Item(collection, 3, &text), DISP_E_BADINDEX);
  EXPECT_EQ(IdOf(collection, u"Item"), DISPID_VALUE);
  EXPECT_EQ(IdOf(collection, u"Add"), DISPID_UNKNOWN);
  EXPECT_EQ(collection->Release(), 0u);
}

// An IDispatch that is not a collection and answers each of its four methods with E_NOTIMPL. It
// serves as the wrong kind of target for an add, and as a counted object whose last Release shows
// whether the collection kept a reference.
class OtherObject final : public com::SimpleUnknown<IDispatch, IID_IDispatch> {
 public:
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
};

TEST(StringCollectionTest, AddRefusesNullTextsAndOtherObjects) {
  IDispatch* collection = AprCreateStringCollection();
  EXPECT_FALSE(AprStringCollectionAdd(collection, nullptr));
  EXPECT_FALSE(AprStringCollectionAdd(nullptr, u"a"));
  auto* other = new OtherObject;
  EXPECT_FALSE(AprStringCollectionAdd(other, u"a"));
  other->Release();
  EXPECT_EQ(Count(collection), 0);
  collection->Release();
}

// Values of any kind are kept as copies; a by-reference value as the value
// it refers to at the time it was added, and an object with a reference of
// the collection's own.
TEST(StringCollectionTest, HoldsCopiesOfValuesOfAnyKindAndByReferenceOnesAsTheirValues) {
  IDispatch* collection = AprCreateStringCollection();
  ASSERT_NE(collection, nullptr);
  VARIANT number;
  VariantInit(&number);
  number.vt = VT_I2;
  number.iVal = -1;
  VARIANT_BOOL flag = VARIANT_TRUE;
  VARIANT byRef;
  VariantInit(&byRef);
  byRef.vt = VT_BOOL | VT_BYREF;
  byRef.pboolVal = &flag;
  auto* other = new OtherObject;
  VARIANT object;
  VariantInit(&object);
  object.vt = VT_DISPATCH;
  object.pdispVal = other;
  EXPECT_TRUE(AprCollectionAddValue(collection, &number));
  EXPECT_TRUE(AprCollectionAddValue(collection, &byRef));
  EXPECT_TRUE(AprCollectionAddValue(collection, &object));
  EXPECT_TRUE(AprStringCollectionAdd(collection, u"Click"));
  EXPECT_FALSE(AprCollectionAddValue(collection, nullptr));
  // Changed after the add and before the read: item 2 must still read VARIANT_TRUE, which it would
  // not if the collection had kept the pointer to flag.
  flag = VARIANT_FALSE;
  EXPECT_EQ(Count(collection), 4);

  // One VARIANT is reused without clearing for the first two reads, since a VT_I2 and a VT_BOOL
  // own nothing. The third read hands out an object reference and does need the clear.
  VARIANT value;
  ASSERT_EQ(ItemValue(collection, 1, &value), S_OK);
  EXPECT_EQ(value.vt, VT_I2);
  EXPECT_EQ(value.iVal, -1);
  ASSERT_EQ(ItemValue(collection, 2, &value), S_OK);
  EXPECT_EQ(value.vt, VT_BOOL);
  EXPECT_EQ(value.boolVal, VARIANT_TRUE);
  ASSERT_EQ(ItemValue(collection, 3, &value), S_OK);
  EXPECT_EQ(value.vt, VT_DISPATCH);
  EXPECT_EQ(value.pdispVal, other);
  // Gives back the reference that came with item 3. Without this, the final Release on the object
  // would not return 0.
  VariantClear(&value);
  std::u16string text;
  EXPECT_EQ(Item(collection, 4, &text), S_OK);
  EXPECT_EQ(text, u"Click");
  // The collection's reference on the object goes with it.
  EXPECT_EQ(collection->Release(), 0u);
  EXPECT_EQ(other->Release(), 0u);
}

// When the list cannot grow for want of memory, adding answers FALSE instead
// of throwing through the C call, and lets go of the copy it made: no text
// is lost and the object added keeps no reference from the collection.
TEST(StringCollectionTest, AddFailsWithoutMemoryAndKeepsNoCopy) {
  IDispatch* collection = AprCreateStringCollection();
  ASSERT_NE(collection, nullptr);
  auto* other = new OtherObject;
  VARIANT object;
  VariantInit(&object);
  object.vt = VT_DISPATCH;
  object.pdispVal = other;
  {
    // The block limits the failing allocations to the two adds. The count and the repeated add
    // after it run with memory available again and show that the collection is still usable.
    FailingAllocations noMemory(1);
    EXPECT_FALSE(AprStringCollectionAdd(collection, u"plan.bdd"));
    EXPECT_FALSE(AprCollectionAddValue(collection, &object));
  }
  EXPECT_EQ(Count(collection), 0);
  EXPECT_TRUE(AprStringCollectionAdd(collection, u"plan.bdd"));
  EXPECT_EQ(Count(collection), 1);
  EXPECT_EQ(collection->Release(), 0u);
  // Returns 0 only if the failed add released the reference its copy had taken on the object.
  EXPECT_EQ(other->Release(), 0u);
}

}  // namespace
