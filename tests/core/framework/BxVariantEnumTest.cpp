// The enumerator of accessible children: elements of its own copy of a
// one-dimensional array handed out from the lower bound, clones standing
// where their original stands.
#include <gtest/gtest.h>

#include <vector>

#include "BxVariantEnum.h"

namespace {

// An array of the VT_I4 values given, from lower bound `lower`.
SAFEARRAY* Numbers(LONG lower, const std::vector<LONG>& values) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, lower, static_cast<ULONG>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) {
    LONG index = lower + static_cast<LONG>(i);
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = values[i];
    SafeArrayPutElement(array, &index, &v);
  }
  return array;
}

IEnumVARIANT* Over(SAFEARRAY* array, ULONG count) {
  IEnumVARIANT* made = nullptr;
  EXPECT_EQ(CreateVariantEnumerator(array, count, &made), S_OK);
  if (made) made->AddRef();
  return made;
}

std::vector<LONG> Values(const VARIANT* values, ULONG n) {
  std::vector<LONG> out;
  for (ULONG i = 0; i < n; ++i) {
    EXPECT_EQ(values[i].vt, VT_I4);
    out.push_back(values[i].lVal);
  }
  return out;
}

// A count beyond the array's elements reaches no further than they do:
// skipping past them and reading there answer S_FALSE, never an error.
TEST(VariantEnumerator, ACountPastTheElementsStopsAtTheLastElement) {
  SAFEARRAY* array = Numbers(1, {7, 8, 9});
  IEnumVARIANT* children = Over(array, 5);
  SafeArrayDestroy(array);
  ASSERT_NE(children, nullptr);
  EXPECT_EQ(children->Skip(4), S_FALSE);
  VARIANT got[5];
  ULONG fetched = 99;
  EXPECT_EQ(children->Next(1, got, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
  EXPECT_EQ(children->Reset(), S_OK);
  fetched = 99;
  EXPECT_EQ(children->Next(5, got, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 3u);
  EXPECT_EQ(Values(got, 3), (std::vector<LONG>{7, 8, 9}));
  for (VARIANT& v : got) VariantClear(&v);
  fetched = 99;
  EXPECT_EQ(children->Next(5, got, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
  children->Release();
}

TEST(VariantEnumerator, ThreeElementsAskedForFiveGiveThreeThenNone) {
  SAFEARRAY* array = Numbers(1, {1, 2, 3});
  IEnumVARIANT* children = Over(array, 3);
  ASSERT_NE(children, nullptr);
  // The enumerator holds its own copy: the caller's array may go.
  SafeArrayDestroy(array);
  VARIANT got[5];
  ULONG fetched = 99;
  EXPECT_EQ(children->Next(5, got, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 3u);
  EXPECT_EQ(Values(got, 3), (std::vector<LONG>{1, 2, 3}));
  EXPECT_EQ(got[3].vt, VT_EMPTY);
  EXPECT_EQ(got[4].vt, VT_EMPTY);
  fetched = 99;
  EXPECT_EQ(children->Next(5, got, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
  EXPECT_EQ(children->Next(1, nullptr, &fetched), E_INVALIDARG);
  EXPECT_EQ(children->Reset(), S_OK);
  EXPECT_EQ(children->Next(3, got, nullptr), S_OK);
  EXPECT_EQ(Values(got, 3), (std::vector<LONG>{1, 2, 3}));
  EXPECT_EQ(children->Release(), 0u);
}

TEST(VariantEnumerator, ACloneAfterOneElementStartsAtTheSecond) {
  SAFEARRAY* array = Numbers(-2, {10, 20, 30});
  IEnumVARIANT* children = Over(array, 3);
  SafeArrayDestroy(array);
  ASSERT_NE(children, nullptr);
  VARIANT got[3];
  ASSERT_EQ(children->Next(1, got, nullptr), S_OK);
  EXPECT_EQ(got[0].lVal, 10);
  IEnumVARIANT* clone = nullptr;
  ASSERT_EQ(children->Clone(&clone), S_OK);
  ASSERT_NE(clone, nullptr);
  ULONG fetched = 0;
  EXPECT_EQ(clone->Next(3, got, &fetched), S_FALSE);
  EXPECT_EQ(Values(got, fetched), (std::vector<LONG>{20, 30}));
  // The clone moves on its own; the original has handed out one element.
  EXPECT_EQ(children->Next(2, got, &fetched), S_OK);
  EXPECT_EQ(Values(got, fetched), (std::vector<LONG>{20, 30}));
  // The clone lives on after its original goes.
  EXPECT_EQ(children->Release(), 0u);
  EXPECT_EQ(clone->Reset(), S_OK);
  EXPECT_EQ(clone->Next(1, got, nullptr), S_OK);
  EXPECT_EQ(got[0].lVal, 10);
  EXPECT_EQ(clone->Release(), 0u);
}

TEST(VariantEnumerator, SkipStopsAtTheCount) {
  SAFEARRAY* array = Numbers(0, {1, 2, 3, 4});
  // Only the first three elements are the enumerator's.
  IEnumVARIANT* children = Over(array, 3);
  SafeArrayDestroy(array);
  ASSERT_NE(children, nullptr);
  EXPECT_EQ(children->Skip(2), S_OK);
  VARIANT got[2];
  ULONG fetched = 0;
  EXPECT_EQ(children->Next(2, got, &fetched), S_FALSE);
  EXPECT_EQ(Values(got, fetched), std::vector<LONG>{3});
  children->Reset();
  EXPECT_EQ(children->Skip(5), S_FALSE);
  EXPECT_EQ(children->Next(1, got, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
  children->Release();
}

// A count past the array's elements (from lower bound 0): the elements
// there are handed out and the rest of the call stays empty.
TEST(VariantEnumerator, ACountPastTheArrayHandsOutTheElementsThereAndNoError) {
  SAFEARRAY* array = Numbers(0, {1, 2});
  IEnumVARIANT* children = Over(array, 3);
  SafeArrayDestroy(array);
  ASSERT_NE(children, nullptr);
  VARIANT got[3];
  ULONG fetched = 7;
  EXPECT_EQ(children->Next(3, got, &fetched), S_FALSE);
  EXPECT_EQ(Values(got, fetched), (std::vector<LONG>{1, 2}));
  EXPECT_EQ(got[2].vt, VT_EMPTY);
  EXPECT_EQ(children->Next(1, got, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
  children->Release();
}

TEST(VariantEnumerator, ReferencesAndInterfaces) {
  SAFEARRAY* array = Numbers(0, {1});
  IEnumVARIANT* children = nullptr;
  ASSERT_EQ(CreateVariantEnumerator(array, 1, &children), S_OK);
  SafeArrayDestroy(array);
  // Handed out with no reference: a Release at 0 does nothing.
  EXPECT_EQ(children->Release(), 0u);
  void* other = reinterpret_cast<void*>(1);
  EXPECT_EQ(children->QueryInterface(IID_IDispatch, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
  ASSERT_EQ(children->QueryInterface(IID_IEnumVARIANT, &other), S_OK);
  EXPECT_EQ(other, static_cast<void*>(children));
  EXPECT_EQ(children->AddRef(), 2u);
  EXPECT_EQ(children->Release(), 1u);
  EXPECT_EQ(children->Release(), 0u);  // gone now (ASan sees a second free)
  // No array, or one without a first dimension, makes no enumerator.
  IEnumVARIANT* none = reinterpret_cast<IEnumVARIANT*>(1);
  EXPECT_EQ(CreateVariantEnumerator(nullptr, 1, &none), E_INVALIDARG);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(CreateVariantEnumerator(nullptr, 1, nullptr), E_INVALIDARG);
}

}  // namespace
