/*
 * Checks VARIANT conversion, clearing and copying, and the BSTR functions beneath them. Small
 * builders make a VARIANT of a given type, a table of cases runs them through VariantChangeType,
 * and SameValue compares the outcome by type and then by value. Two test objects cover interfaces:
 * one counts its references, the other offers a default member to convert from. Ownership runs
 * through all of it: a VARIANT holding text or an object must be cleared once, while by-reference
 * forms and borrowed pointers must not cost their target a reference.
 */
#include <gtest/gtest.h>

#include <string>

#include "com/DispatchMap.h"
#include "com/Variant.h"

namespace variant_test {

// An object that only counts its references (it lives on the stack).
class VariantTestCounted : public IUnknown {
 public:
  // Answers IUnknown alone, which is why the conversion of this object to VT_DISPATCH must fail.
  // The result is set to null first, so a refused request leaves no stale pointer.
  HRESULT QueryInterface(REFIID iid, void** object) override {
    *object = nullptr;
    if (iid != IID_IUnknown) return E_NOINTERFACE;
    *object = this;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs; }
  // Never deletes, because the object is on the stack; a test can still read refs after the last
  // release.
  ULONG Release() override { return --refs; }
  // The initial 1 stands for the test's own reference, so a balanced test ends at 1 again.
  ULONG refs = 1;
};

// An object whose default member (DISPID_VALUE) reads 42.
class VariantTestValued : public com::DispatchObject {
 public:
  LONG Value() const { return 42; }
  // Defined after the class, because the map it returns is built from a pointer to Value.
  const com::DispatchMap& GetDispatchMap() const override;
};
constexpr com::DispatchEntry kValuedEntries[] = {
    com::DispatchObject::Property<&VariantTestValued::Value, nullptr>(u"Value", DISPID_VALUE),
};
constexpr com::DispatchMap kValuedMap{nullptr, kValuedEntries};
const com::DispatchMap& VariantTestValued::GetDispatchMap() const { return kValuedMap; }

// Sets just the type; the caller fills in the matching union member.
VARIANT Typed(VARTYPE vt) {
  VARIANT r;
  VariantInit(&r);
  r.vt = vt;
  return r;
}
VARIANT I2(SHORT v) {
  VARIANT r = Typed(VT_I2);
  r.iVal = v;
  return r;
}
VARIANT I4(LONG v) {
  VARIANT r = Typed(VT_I4);
  r.lVal = v;
  return r;
}
VARIANT R4(float v) {
  VARIANT r = Typed(VT_R4);
  r.fltVal = v;
  return r;
}
VARIANT R8(double v) {
  VARIANT r = Typed(VT_R8);
  r.dblVal = v;
  return r;
}
// Takes VARIANT_TRUE or VARIANT_FALSE. VARIANT_TRUE is -1, not 1, which shows when it converts to
// a number.
VARIANT Bool(VARIANT_BOOL v) {
  VARIANT r = Typed(VT_BOOL);
  r.boolVal = v;
  return r;
}
VARIANT Error(SCODE code) {
  VARIANT r = Typed(VT_ERROR);
  r.scode = code;
  return r;
}
// Currency is an integer count of ten-thousandths, so 13.5 is passed as 135000.
VARIANT Cy(LONGLONG scaled) {
  VARIANT r = Typed(VT_CY);
  r.cyVal.int64 = scaled;
  return r;
}
// Allocates the text, so whoever holds the result must call VariantClear on it.
VARIANT Text(const char16_t* v) {
  VARIANT r = Typed(VT_BSTR);
  r.bstrVal = SysAllocString(v);
  return r;
}

::testing::AssertionResult SameValue(const VARIANT& expected, const VARIANT& actual) {
  // The types must agree first, since they decide which union member may be read.
  if (expected.vt != actual.vt) {
    return ::testing::AssertionFailure() << "type " << actual.vt << ", expected " << expected.vt;
  }
  bool same = true;
  // Types without a case, such as VT_EMPTY and VT_NULL, carry no value and are equal once the
  // types match.
  switch (expected.vt) {
    case VT_I2:
      same = expected.iVal == actual.iVal;
      break;
    case VT_I4:
      same = expected.lVal == actual.lVal;
      break;
    case VT_R4:
      same = expected.fltVal == actual.fltVal;
      break;
    case VT_R8:
      // Exact comparison works because the expected reals, such as -2.5 and 7.5, have exact binary
      // forms.
      same = expected.dblVal == actual.dblVal;
      break;
    case VT_BOOL:
      same = expected.boolVal == actual.boolVal;
      break;
    case VT_CY:
      same = expected.cyVal.int64 == actual.cyVal.int64;
      break;
    case VT_BSTR:
      // Compares length and characters, not pointers, as the two sides are separate allocations.
      same = com::BstrView(expected.bstrVal) == com::BstrView(actual.bstrVal);
      break;
  }
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "value differs";
}

struct ConversionCase {
  const char* what;
  // May own text, as may expected. Copying the struct copies the pointer and not the text, so only
  // one copy may be cleared.
  VARIANT from;
  VARTYPE to;
  USHORT flags;
  HRESULT hr;
  VARIANT expected;  // on success
};

TEST(VariantTest, ChangeTypeConvertsAsOleDoes) {
  // Reals and currency round to the nearest integer, with halves going to the even one: 2.5 gives
  // 2, 3.5 gives 4 and the currency 25000, which is 2.5, gives 2. For currency, 1.23456 scales to
  // 12345.6 and rounds to 12346. A value of the wrong kind is a type mismatch, while one out of
  // range is an overflow: 40000 exceeds the 32767 that a short can hold.
  const ConversionCase cases[] = {
      {"text to long", Text(u"12"), VT_I4, 0, S_OK, I4(12)},
      {"padded signed real text", Text(u" -1.5e1 "), VT_R8, 0, S_OK, R8(-15)},
      {"text rounds to even", Text(u"2.5"), VT_I2, 0, S_OK, I2(2)},
      {"unconvertible text", Text(u"abc"), VT_I4, 0, DISP_E_TYPEMISMATCH, {}},
      {"trailing garbage", Text(u"12abc"), VT_I4, 0, DISP_E_TYPEMISMATCH, {}},
      {"empty text", Text(u""), VT_I4, 0, DISP_E_TYPEMISMATCH, {}},
      {"huge text", Text(u"1e999"), VT_R8, 0, DISP_E_OVERFLOW, {}},
      {"long to text", I4(-12), VT_BSTR, 0, S_OK, Text(u"-12")},
      {"true is -1", Bool(VARIANT_TRUE), VT_I4, 0, S_OK, I4(-1)},
      {"false is 0", Bool(VARIANT_FALSE), VT_I2, 0, S_OK, I2(0)},
      {"non-zero is true", I4(5), VT_BOOL, 0, S_OK, Bool(VARIANT_TRUE)},
      {"zero is false", R8(0.0), VT_BOOL, 0, S_OK, Bool(VARIANT_FALSE)},
      {"text true", Text(u"tRUe"), VT_BOOL, 0, S_OK, Bool(VARIANT_TRUE)},
      {"text false", Text(u"FALSE"), VT_BOOL, 0, S_OK, Bool(VARIANT_FALSE)},
      {"numeric text to boolean", Text(u"0"), VT_BOOL, 0, S_OK, Bool(VARIANT_FALSE)},
      {"other text to boolean", Text(u"yes"), VT_BOOL, 0, DISP_E_TYPEMISMATCH, {}},
      {"true as text", Bool(VARIANT_TRUE), VT_BSTR, 0, S_OK, Text(u"-1")},
      {"true as word", Bool(VARIANT_TRUE), VT_BSTR, VARIANT_ALPHABOOL, S_OK, Text(u"True")},
      {"false as word", Bool(VARIANT_FALSE), VT_BSTR, VARIANT_ALPHABOOL, S_OK, Text(u"False")},
      {"half rounds down to even", R8(2.5), VT_I4, 0, S_OK, I4(2)},
      {"half rounds up to even", R8(3.5), VT_I4, 0, S_OK, I4(4)},
      {"negative half", R8(-2.5), VT_I2, 0, S_OK, I2(-2)},
      {"real rounds to nearest", R4(1.6f), VT_I4, 0, S_OK, I4(2)},
      {"real to text", R8(1.5), VT_BSTR, 0, S_OK, Text(u"1.5")},
      {"large real to text", R8(1e20), VT_BSTR, 0, S_OK, Text(u"1E+20")},
      {"single to text", R4(0.1f), VT_BSTR, 0, S_OK, Text(u"0.1")},
      {"short widens", I2(-7), VT_R8, 0, S_OK, R8(-7)},
      {"long too big for short", I4(40000), VT_I2, 0, DISP_E_OVERFLOW, {}},
      {"real too big for long", R8(3e9), VT_I4, 0, DISP_E_OVERFLOW, {}},
      {"real too big for single", R8(1e40), VT_R4, 0, DISP_E_OVERFLOW, {}},
      {"empty is zero", Typed(VT_EMPTY), VT_I4, 0, S_OK, I4(0)},
      {"empty is empty text", Typed(VT_EMPTY), VT_BSTR, 0, S_OK, Text(u"")},
      {"empty is false", Typed(VT_EMPTY), VT_BOOL, 0, S_OK, Bool(VARIANT_FALSE)},
      {"anything to empty", I4(3), VT_EMPTY, 0, S_OK, Typed(VT_EMPTY)},
      {"null to number", Typed(VT_NULL), VT_I4, 0, DISP_E_TYPEMISMATCH, {}},
      {"null stays null", Typed(VT_NULL), VT_NULL, 0, S_OK, Typed(VT_NULL)},
      {"number to null", I4(1), VT_NULL, 0, DISP_E_TYPEMISMATCH, {}},
      {"missing argument to number",
       Error(DISP_E_PARAMNOTFOUND),
       VT_I4,
       0,
       DISP_E_TYPEMISMATCH,
       {}},
      {"number to object", I4(1), VT_DISPATCH, 0, DISP_E_TYPEMISMATCH, {}},
      {"points as currency", R8(13), VT_CY, 0, S_OK, Cy(130000)},
      {"currency rounds to ten-thousandths", R8(1.23456), VT_CY, 0, S_OK, Cy(12346)},
      {"currency as a real", Cy(-25000), VT_R8, 0, S_OK, R8(-2.5)},
      {"currency as text", Cy(135000), VT_BSTR, 0, S_OK, Text(u"13.5")},
      {"currency rounds to long", Cy(25000), VT_I4, 0, S_OK, I4(2)},
      {"real too big for currency", R8(1e20), VT_CY, 0, DISP_E_OVERFLOW, {}},
      {"by-reference target", I4(1), VT_BYREF | VT_I4, 0, DISP_E_BADVARTYPE, {}},
  };
  // Taken by value because clearing modifies the VARIANTs and the table is const. The copy shares
  // its text with the table entry, so the clears below free the entry's text and the entry must
  // not be used again.
  for (ConversionCase c : cases) {
    SCOPED_TRACE(c.what);
    VARIANT out;
    VariantInit(&out);
    EXPECT_EQ(VariantChangeType(&out, &c.from, c.flags, c.to), c.hr);
    if (c.hr == S_OK) {
      EXPECT_TRUE(SameValue(c.expected, out));
    } else {
      // A failed conversion must leave the separate target as it was, here empty.
      EXPECT_EQ(out.vt, VT_EMPTY);
    }
    VariantClear(&out);
    VariantClear(&c.from);
    VariantClear(&c.expected);
  }
}

TEST(VariantTest, ChangeTypeReadsThroughReferences) {
  LONG number = 7;
  VARIANT byRef = Typed(VT_BYREF | VT_I4);
  // The VARIANT holds the address of number, which must stay alive while byRef is in use; byRef is
  // never cleared, as it owns nothing.
  byRef.plVal = &number;
  VARIANT out;
  VariantInit(&out);
  ASSERT_EQ(VariantChangeType(&out, &byRef, 0, VT_BSTR), S_OK);
  EXPECT_EQ(com::BstrView(out.bstrVal), u"7");

  CY amount;
  amount.int64 = 75000;
  VARIANT cyRef = Typed(VT_BYREF | VT_CY);
  cyRef.pcyVal = &amount;
  // Frees the text "7" before out is used as a target again.
  VariantClear(&out);
  ASSERT_EQ(VariantChangeType(&out, &cyRef, 0, VT_R8), S_OK);
  // 75000 ten-thousandths are 7.5.
  EXPECT_TRUE(SameValue(R8(7.5), out));

  // Two steps in one call: the reference leads to a VARIANT holding text, and that text is then
  // converted to the short 9.
  VARIANT inner = Text(u"9");
  VARIANT byVariant = Typed(VT_BYREF | VT_VARIANT);
  byVariant.pvarVal = &inner;
  VariantClear(&out);
  ASSERT_EQ(VariantChangeType(&out, &byVariant, 0, VT_I2), S_OK);
  EXPECT_TRUE(SameValue(I2(9), out));
  // The text still belongs to inner, as byVariant merely pointed to it.
  VariantClear(&inner);
}

TEST(VariantTest, ChangeTypeInPlaceFreesTheOldText) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(u"123");
  // Source and target are the same, so the call must read the text before replacing it and free it
  // itself; afterwards v no longer holds the pointer.
  ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_I4), S_OK);
  EXPECT_TRUE(SameValue(I4(123), v));
  // A failed conversion leaves the value as it was.
  VARIANT t;
  VariantInit(&t);
  t.vt = VT_BSTR;
  t.bstrVal = SysAllocString(u"x");
  EXPECT_EQ(VariantChangeType(&t, &t, 0, VT_I4), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(com::BstrView(t.bstrVal), u"x");
  VariantClear(&t);
}

TEST(VariantTest, ObjectConvertsThroughItsDefaultMember) {
  auto* object = new VariantTestValued;
  VARIANT v = Typed(VT_DISPATCH);
  // Hands the object's first reference to v without an AddRef, so clearing v is what ends the
  // object.
  v.pdispVal = object;
  VARIANT out;
  VariantInit(&out);
  ASSERT_EQ(VariantChangeType(&out, &v, 0, VT_BSTR), S_OK);
  EXPECT_EQ(com::BstrView(out.bstrVal), u"42");
  VariantClear(&out);
  // With this flag the default member is not consulted, so the object has no value to convert.
  EXPECT_EQ(VariantChangeType(&out, &v, VARIANT_NOVALUEPROP, VT_I4), DISP_E_TYPEMISMATCH);

  // Changing the interface type needs no default value; out gets a reference of its own.
  ASSERT_EQ(VariantChangeType(&out, &v, 0, VT_UNKNOWN), S_OK);
  EXPECT_EQ(out.punkVal, static_cast<IUnknown*>(object));
  EXPECT_EQ(object->AddRef(), 3u);  // v's, out's and this one
  // Takes back the AddRef that was made just to read the count.
  object->Release();
  VariantClear(&out);
  VariantClear(&v);  // the last reference: the object is deleted

  // Relies on Typed leaving the object pointer null. A null object has no value to convert, yet it
  // can still become a null VT_UNKNOWN.
  VARIANT none = Typed(VT_DISPATCH);
  EXPECT_EQ(VariantChangeType(&out, &none, 0, VT_I4), DISP_E_TYPEMISMATCH);
  ASSERT_EQ(VariantChangeType(&out, &none, 0, VT_UNKNOWN), S_OK);
  EXPECT_EQ(out.vt, VT_UNKNOWN);
  EXPECT_EQ(out.punkVal, nullptr);

  // An object without IDispatch is no VT_DISPATCH, and has no default value.
  VariantTestCounted counted;
  VARIANT plain = Typed(VT_UNKNOWN);
  // Borrowed without an AddRef, so plain must not be cleared.
  plain.punkVal = &counted;
  EXPECT_EQ(VariantChangeType(&out, &plain, 0, VT_DISPATCH), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(VariantChangeType(&out, &plain, 0, VT_BSTR), DISP_E_TYPEMISMATCH);
  // The failed attempts must give back whatever references they took.
  EXPECT_EQ(counted.refs, 1u);
}

TEST(VariantTest, ClearReleasesAnInterfaceExactlyOnce) {
  VariantTestCounted counted;
  VARIANT v = Typed(VT_UNKNOWN);
  v.punkVal = &counted;
  counted.AddRef();  // v's reference
  EXPECT_EQ(VariantClear(&v), S_OK);
  EXPECT_EQ(counted.refs, 1u);
  EXPECT_EQ(v.vt, VT_EMPTY);
  // The first clear set the type to VT_EMPTY, so a second one finds nothing to release.
  EXPECT_EQ(VariantClear(&v), S_OK);
  EXPECT_EQ(counted.refs, 1u);

  // By-reference forms own nothing.
  IUnknown* slot = &counted;
  // Holds the address of a pointer to the object, not a reference, so the count must stay at 1.
  VARIANT byRef = Typed(VT_BYREF | VT_UNKNOWN);
  byRef.ppunkVal = &slot;
  EXPECT_EQ(VariantClear(&byRef), S_OK);
  EXPECT_EQ(counted.refs, 1u);
}

TEST(VariantTest, ClearFreesTextOnceAndRefusesUnknownTypes) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(u"once");
  EXPECT_EQ(VariantClear(&v), S_OK);
  EXPECT_EQ(VariantClear(&v), S_OK);  // the sanitizer would catch a second free

  VARIANT odd = Typed(0x7F);
  EXPECT_EQ(VariantClear(&odd), DISP_E_BADVARTYPE);
  // A refused type is left as it was, not reset to VT_EMPTY.
  EXPECT_EQ(odd.vt, 0x7F);
}

TEST(VariantTest, CopyDuplicatesTextAndAddsReferences) {
  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  // The explicit length is needed because SysAllocString would stop at the embedded nul and keep
  // just "a".
  text.bstrVal = SysAllocStringLen(u"a\0b", 3);
  VARIANT copy;
  VariantInit(&copy);
  ASSERT_EQ(VariantCopy(&copy, &text), S_OK);
  // Each side needs its own allocation, because both are cleared separately; a shared pointer
  // would be freed twice.
  EXPECT_NE(copy.bstrVal, text.bstrVal);
  EXPECT_EQ(com::BstrView(copy.bstrVal), std::u16string_view(u"a\0b", 3));

  VariantTestCounted counted;
  VARIANT object = Typed(VT_UNKNOWN);
  // Borrowed, so object is not cleared; the second reference counted below belongs to copy.
  object.punkVal = &counted;
  // Copying over a value clears it first: the copied text is freed here.
  ASSERT_EQ(VariantCopy(&copy, &object), S_OK);
  EXPECT_EQ(counted.refs, 2u);
  VariantClear(&copy);
  EXPECT_EQ(counted.refs, 1u);
  VariantClear(&text);
}

TEST(VariantTest, CopyIndTakesTheValueReferredTo) {
  BSTR text = SysAllocString(u"kept");
  VARIANT byRef = Typed(VT_BYREF | VT_BSTR);
  byRef.pbstrVal = &text;
  VARIANT copy;
  VariantInit(&copy);
  ASSERT_EQ(VariantCopyInd(&copy, &byRef), S_OK);
  EXPECT_EQ(copy.vt, VT_BSTR);
  // The result is an independent copy, so copy and text are each freed on their own; byRef owns
  // nothing.
  EXPECT_NE(copy.bstrVal, text);
  EXPECT_EQ(com::BstrView(copy.bstrVal), u"kept");
  VariantClear(&copy);
  SysFreeString(text);
}

TEST(VariantTest, BstrKeepsItsLengthAndNuls) {
  BSTR s = SysAllocString(u"漢字");
  EXPECT_EQ(SysStringLen(s), 2u);
  // Two UTF-16 units of two bytes each; the terminator checked next lies beyond the counted
  // length.
  EXPECT_EQ(SysStringByteLen(s), 4u);
  EXPECT_EQ(s[2], u'\0');
  SysFreeString(s);

  BSTR nul = SysAllocStringLen(u"a\0c", 3);
  EXPECT_EQ(SysStringLen(nul), 3u);
  EXPECT_EQ(nul[2], u'c');
  SysFreeString(nul);

  // Without a source the requested four characters are allocated and read as nuls.
  BSTR zeroed = SysAllocStringLen(nullptr, 4);
  EXPECT_EQ(com::BstrView(zeroed), std::u16string_view(u"\0\0\0\0", 4));
  SysFreeString(zeroed);

  BSTR odd = SysAllocStringByteLen("abc", 3);
  EXPECT_EQ(SysStringByteLen(odd), 3u);
  // Three bytes hold one whole two-byte character, 3 / 2 = 1, and the odd byte shows only in the
  // byte length.
  EXPECT_EQ(SysStringLen(odd), 1u);
  SysFreeString(odd);

  // Null is a valid empty BSTR: it has length 0 and freeing it does nothing.
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  SysFreeString(nullptr);

  BSTR target = SysAllocString(u"old");
  // Frees the old text and stores the new pointer in target, so one free at the end is enough.
  ASSERT_TRUE(SysReAllocString(&target, u"new text"));
  EXPECT_EQ(com::BstrView(target), u"new text");
  SysFreeString(target);
}

}  // namespace variant_test
