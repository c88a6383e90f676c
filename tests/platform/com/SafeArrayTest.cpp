// One-dimensional arrays of VARIANTs: bounds, element copies in and out,
// copies of the whole array and what destroying one frees.
#include <gtest/gtest.h>

#include <string>

#include "com/SafeArray.h"

namespace {

// An object that only counts its references (it lives on the stack).
class Counted : public IUnknown {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    *object = nullptr;
    if (iid != IID_IUnknown) return E_NOINTERFACE;
    *object = this;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  ULONG refs = 1;
};

VARIANT Long(LONG value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

TEST(SafeArrays, OnlyOneDimensionOfVariantsIsMade) {
  SAFEARRAYBOUND two[2] = {{3, 0}, {3, 0}};
  EXPECT_EQ(SafeArrayCreate(VT_VARIANT, 2, two), nullptr);
  EXPECT_EQ(SafeArrayCreate(VT_I4, 1, two), nullptr);
  EXPECT_EQ(SafeArrayCreate(VT_VARIANT, 1, nullptr), nullptr);
  // The last index would not be a LONG.
  EXPECT_EQ(SafeArrayCreateVector(VT_VARIANT, 0x7FFFFFFF, 2), nullptr);
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0x7FFFFFFF, 1);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

TEST(SafeArrays, BoundsAndElementsFollowTheLowerBound) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 5, 3);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(SafeArrayGetDim(array), 1u);
  EXPECT_EQ(SafeArrayGetDim(nullptr), 0u);
  LONG lower = 0, upper = 0;
  EXPECT_EQ(SafeArrayGetLBound(array, 1, &lower), S_OK);
  EXPECT_EQ(SafeArrayGetUBound(array, 1, &upper), S_OK);
  EXPECT_EQ(lower, 5);
  EXPECT_EQ(upper, 7);
  EXPECT_EQ(SafeArrayGetLBound(array, 2, &lower), DISP_E_BADINDEX);
  EXPECT_EQ(SafeArrayGetLBound(array, 0, &lower), DISP_E_BADINDEX);
  EXPECT_EQ(SafeArrayGetLBound(array, 1, nullptr), E_INVALIDARG);
  EXPECT_EQ(SafeArrayGetUBound(nullptr, 1, &upper), E_INVALIDARG);
  // Elements start empty; each index keeps its own value.
  for (LONG i = 5; i <= 7; ++i) {
    VARIANT v = Long(i * 10);
    EXPECT_EQ(SafeArrayPutElement(array, &i, &v), S_OK);
  }
  for (LONG i = 5; i <= 7; ++i) {
    VARIANT v = Long(-1);
    ASSERT_EQ(SafeArrayGetElement(array, &i, &v), S_OK);
    EXPECT_EQ(v.vt, VT_I4);
    EXPECT_EQ(v.lVal, i * 10);
  }
  // Indices outside the bounds touch nothing.
  for (LONG outside : {4, 8, -5, 0x7FFFFFFF, static_cast<LONG>(0x80000000)}) {
    SCOPED_TRACE(outside);
    VARIANT v = Long(99);
    EXPECT_EQ(SafeArrayGetElement(array, &outside, &v), DISP_E_BADINDEX);
    EXPECT_EQ(v.lVal, 99);
    EXPECT_EQ(SafeArrayPutElement(array, &outside, &v), DISP_E_BADINDEX);
  }
  // An empty array's upper bound lies below its lower bound.
  SAFEARRAY* empty = SafeArrayCreateVector(VT_VARIANT, 1, 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(SafeArrayGetUBound(empty, 1, &upper), S_OK);
  EXPECT_EQ(upper, 0);
  LONG one = 1;
  VARIANT v = Long(0);
  EXPECT_EQ(SafeArrayGetElement(empty, &one, &v), DISP_E_BADINDEX);
  EXPECT_EQ(SafeArrayDestroy(empty), S_OK);
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);
  EXPECT_EQ(SafeArrayDestroy(nullptr), S_OK);
}

// Texts are duplicated and interfaces referenced by every copy; destroying
// an array lets go of exactly what it held.
TEST(SafeArrays, ElementsAreOwnedCopies) {
  Counted object;
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, 2);
  ASSERT_NE(array, nullptr);
  LONG first = 0, second = 1;
  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(u"子要素");
  ASSERT_EQ(SafeArrayPutElement(array, &first, &text), S_OK);
  VariantClear(&text);  // the array holds its own copy
  VARIANT unknown;
  VariantInit(&unknown);
  unknown.vt = VT_UNKNOWN;
  unknown.punkVal = &object;
  ASSERT_EQ(SafeArrayPutElement(array, &second, &unknown), S_OK);
  EXPECT_EQ(object.refs, 2u);

  SAFEARRAY* copy = nullptr;
  ASSERT_EQ(SafeArrayCopy(array, &copy), S_OK);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->pvData, array->pvData);
  EXPECT_EQ(object.refs, 3u);
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);
  EXPECT_EQ(object.refs, 2u);
  VARIANT out;
  ASSERT_EQ(SafeArrayGetElement(copy, &first, &out), S_OK);
  ASSERT_EQ(out.vt, VT_BSTR);
  EXPECT_EQ(std::u16string(com::BstrView(out.bstrVal)), u"子要素");
  VariantClear(&out);
  // Replacing an element lets go of the old value.
  VARIANT number = Long(4);
  ASSERT_EQ(SafeArrayPutElement(copy, &second, &number), S_OK);
  EXPECT_EQ(object.refs, 1u);
  EXPECT_EQ(SafeArrayDestroy(copy), S_OK);

  EXPECT_EQ(SafeArrayCopy(nullptr, &copy), E_INVALIDARG);
  EXPECT_EQ(copy, nullptr);
  EXPECT_EQ(SafeArrayCopy(array = SafeArrayCreateVector(VT_VARIANT, 0, 0), nullptr), E_INVALIDARG);
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

// A value the array cannot copy leaves the element as it was.
TEST(SafeArrays, AValueOfAnUnknownTypeIsNotStored) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, 1);
  ASSERT_NE(array, nullptr);
  LONG index = 0;
  VARIANT kept = Long(8);
  ASSERT_EQ(SafeArrayPutElement(array, &index, &kept), S_OK);
  VARIANT odd = Long(0);
  odd.vt = 0x77;
  EXPECT_TRUE(FAILED(SafeArrayPutElement(array, &index, &odd)));
  VARIANT out;
  ASSERT_EQ(SafeArrayGetElement(array, &index, &out), S_OK);
  EXPECT_EQ(out.vt, VT_I4);
  EXPECT_EQ(out.lVal, 8);
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

TEST(SafeArrays, ALockedArrayIsNotDestroyed) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, 1);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(SafeArrayUnlock(array), E_UNEXPECTED);
  EXPECT_EQ(SafeArrayLock(array), S_OK);
  EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED);
  EXPECT_EQ(array->cDims, 1);  // still there
  EXPECT_EQ(SafeArrayUnlock(array), S_OK);
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

}  // namespace
