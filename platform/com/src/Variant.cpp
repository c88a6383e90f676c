/*
 * Copies, clears and converts VARIANT values, refusing type codes outside one fixed set.
 * VariantCopyInd and VariantChangeType first make a by-value view that borrows the source's text
 * and interfaces, then build a result that owns its own; VariantCopy skips the view and keeps
 * references as references. Conversion goes through Convert, which settles identical types, empty,
 * null and error values itself, and sends objects and scalars down separate paths, with a double
 * as the common form for numbers. In these calls the destination is cleared only once the new
 * value is complete, so a failure leaves it as it was.
 */
#include "com/Variant.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "com/Dispatch.h"
#include "win/Text.h"

namespace {

// The gate for the whole module: a code not listed here, such as an array or a date, ends in
// DISP_E_BADVARTYPE. A type added here also needs its case in ReadThrough and the conversions, and
// in Own and VariantClear if it holds a resource.
bool IsValueType(VARTYPE t) {
  switch (t) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_ERROR:
    case VT_BOOL:
    case VT_UNKNOWN:
      return true;
    default:
      return false;
  }
}

// Every type a VARIANT may carry here: the value types, and by reference
// every one that holds data (and VT_VARIANT).
bool IsVariantType(VARTYPE vt) {
  if (!(vt & VT_BYREF)) return IsValueType(vt);
  VARTYPE base = vt & ~VT_BYREF;
  return base == VT_VARIANT || (IsValueType(base) && base != VT_EMPTY && base != VT_NULL);
}

bool IsInterface(VARTYPE t) { return t == VT_DISPATCH || t == VT_UNKNOWN; }

// A by-value view of v that shares v's text and interfaces: by-reference
// forms are read through, VT_BYREF | VT_VARIANT to the variant it names.
HRESULT ReadThrough(const VARIANT* v, VARIANT* out) {
  if (!IsVariantType(v->vt)) return DISP_E_BADVARTYPE;
  if (!(v->vt & VT_BYREF)) {
    *out = *v;
    return S_OK;
  }
  // Checked before the switch, whose cases all dereference the pointer.
  if (!v->byref) return E_INVALIDARG;
  VariantInit(out);
  out->vt = v->vt & ~VT_BYREF;
  switch (out->vt) {
    case VT_VARIANT:
      // A variant referred to is itself a value, never a further reference.
      if (v->pvarVal->vt & VT_BYREF) return DISP_E_BADVARTYPE;
      // Recurses one level at most, because the variant named was just found to hold no reference.
      // Its own type is still checked, so a bare VT_VARIANT inside is refused.
      return ReadThrough(v->pvarVal, out);
    case VT_I2:
      out->iVal = *v->piVal;
      break;
    case VT_I4:
      out->lVal = *v->plVal;
      break;
    case VT_R4:
      out->fltVal = *v->pfltVal;
      break;
    case VT_R8:
      out->dblVal = *v->pdblVal;
      break;
    case VT_CY:
      out->cyVal = *v->pcyVal;
      break;
    case VT_BOOL:
      out->boolVal = *v->pboolVal;
      break;
    case VT_ERROR:
      out->scode = *v->pscode;
      break;
    case VT_BSTR:
      out->bstrVal = *v->pbstrVal;
      break;
    case VT_DISPATCH:
      out->pdispVal = *v->ppdispVal;
      break;
    case VT_UNKNOWN:
      out->punkVal = *v->ppunkVal;
      break;
  }
  return S_OK;
}

// Takes what a by-value view shares: a copied text, a new reference.
HRESULT Own(VARIANT* v) {
  // Call this on a bitwise copy, never on the original, since it replaces the pointer in place.
  // Null text and null interfaces stay null, and by-reference forms match neither branch, so their
  // pointer is merely shared.
  if (v->vt == VT_BSTR && v->bstrVal) {
    // Copied by byte length, so embedded NULs and an odd final byte survive.
    BSTR copy =
        SysAllocStringByteLen(reinterpret_cast<LPCSTR>(v->bstrVal), SysStringByteLen(v->bstrVal));
    if (!copy) {
      // The pointer still belongs to the source; emptying the type keeps a later VariantClear from
      // freeing it.
      v->vt = VT_EMPTY;
      return E_OUTOFMEMORY;
    }
    v->bstrVal = copy;
  } else if (IsInterface(v->vt) && v->punkVal) {
    // Serves VT_DISPATCH too: both pointers share the union's storage, and IDispatch derives from
    // IUnknown.
    v->punkVal->AddRef();
  }
  return S_OK;
}

// Folds only A to Z, and only in text, so word must be given in lower case.
bool EqualsNoCase(std::u16string_view text, std::u16string_view word) {
  if (text.size() != word.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t a = text[i];
    if (a >= u'A' && a <= u'Z') a = static_cast<char16_t>(a - u'A' + u'a');
    if (a != word[i]) return false;
  }
  return true;
}

std::u16string_view TrimBlanks(std::u16string_view text) {
  auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// The number a text spells: sign, digits, optional fraction and exponent.
HRESULT ParseNumber(BSTR text, double* out) {
  std::u16string_view s = TrimBlanks(com::BstrView(text));
  std::string ascii;
  size_t i = 0;
  // Both helpers advance i and append what they accept to ascii, so strtod sees only characters
  // this grammar has admitted; "inf", "nan" and hexadecimal forms never reach it.
  auto digits = [&] {
    size_t start = i;
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') ascii.push_back(static_cast<char>(s[i++]));
    return i - start;
  };
  auto sign = [&] {
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ascii.push_back(static_cast<char>(s[i++]));
  };
  sign();
  size_t count = digits();
  if (i < s.size() && s[i] == u'.') {
    ascii.push_back('.');
    ++i;
    count += digits();
  }
  // Digits on either side of the point will do: ".5" and "5." pass, while ".", a lone sign and
  // blank text fail.
  if (count == 0) return DISP_E_TYPEMISMATCH;
  if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
    ascii.push_back('e');
    ++i;
    sign();
    if (digits() == 0) return DISP_E_TYPEMISMATCH;
  }
  // Anything left over rejects the whole text, so "12abc" is a mismatch and not 12. " -1.5e3 "
  // gives -1500.
  if (i != s.size()) return DISP_E_TYPEMISMATCH;
  double value = std::strtod(ascii.c_str(), nullptr);
  // A well-formed text can still exceed a double: "1e999" becomes infinity and is reported as
  // overflow.
  if (!std::isfinite(value)) return DISP_E_OVERFLOW;
  *out = value;
  return S_OK;
}

// The number a value stands for (booleans are -1 and 0).
HRESULT NumberOf(const VARIANT& v, double* out) {
  switch (v.vt) {
    case VT_EMPTY:
      *out = 0;
      return S_OK;
    case VT_I2:
      *out = v.iVal;
      return S_OK;
    case VT_I4:
      *out = v.lVal;
      return S_OK;
    case VT_R4:
      *out = v.fltVal;
      return S_OK;
    case VT_R8:
      *out = v.dblVal;
      return S_OK;
    case VT_CY:
      *out = static_cast<double>(v.cyVal.int64) / kCurrencyScale;
      return S_OK;
    case VT_BOOL:
      *out = v.boolVal ? -1 : 0;
      return S_OK;
    case VT_BSTR:
      return ParseNumber(v.bstrVal, out);
    // Null, error and interface values have no number.
    default:
      return DISP_E_TYPEMISMATCH;
  }
}

// The currency of an amount: rounded to ten-thousandths, halves to the
// even neighbour.
HRESULT CurrencyOf(double amount, CY* out) {
  // For example, 0.03125 scales to 312.5 and is stored as 312, while 0.09375 scales to 937.5 and
  // is stored as 938.
  const double scaled = std::nearbyint(amount * kCurrencyScale);
  // 2^63 as a double: the first value outside a 64-bit integer.
  constexpr double kLimit = 9223372036854775808.0;
  // Written as a negated range test so that NaN, which fails both comparisons, is refused before
  // the cast.
  if (!(scaled >= -kLimit && scaled < kLimit)) return DISP_E_OVERFLOW;
  out->int64 = static_cast<LONGLONG>(scaled);
  return S_OK;
}

// Rounds to an integer of [low, high], halves to the even neighbour (the
// default floating-point rounding mode).
HRESULT ToInteger(double value, double low, double high, LONG* out) {
  double rounded = std::nearbyint(value);
  // The range is tested after rounding: for a 16-bit target 32767.5 becomes 32768 and overflows,
  // while -32768.5 becomes -32768 and fits. NaN is refused here too.
  if (!(rounded >= low && rounded <= high)) return DISP_E_OVERFLOW;
  *out = static_cast<LONG>(rounded);
  return S_OK;
}

// The words are tried first, then the text is read as a number, so "0.0" is false, "2" is true and
// "yes" is a mismatch. On failure out is not written.
HRESULT BooleanOf(const VARIANT& v, bool* out) {
  if (v.vt == VT_BSTR) {
    std::u16string_view text = TrimBlanks(com::BstrView(v.bstrVal));
    if (EqualsNoCase(text, u"true")) return *out = true, S_OK;
    if (EqualsNoCase(text, u"false")) return *out = false, S_OK;
  }
  double number = 0;
  HRESULT hr = NumberOf(v, &number);
  if (SUCCEEDED(hr)) *out = number != 0;
  return hr;
}

// The precision hides binary noise: at 15 digits 0.1 + 0.2 prints as 0.3. Large or tiny values
// take an exponent, as in 1E+20.
std::u16string RealText(double value, int digits) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.*G", digits, value);
  return win::Utf8ToWide(buf);
}

HRESULT TextOf(const VARIANT& v, USHORT flags, BSTR* out) {
  std::u16string text;
  switch (v.vt) {
    case VT_EMPTY:
      break;
    case VT_I2:
      text = win::Utf8ToWide(std::to_string(v.iVal));
      break;
    case VT_I4:
      text = win::Utf8ToWide(std::to_string(v.lVal));
      break;
    case VT_R4:
      text = RealText(v.fltVal, 7);
      break;
    case VT_R8:
      text = RealText(v.dblVal, 15);
      break;
    case VT_CY:
      text = RealText(static_cast<double>(v.cyVal.int64) / kCurrencyScale, 15);
      break;
    case VT_BOOL:
      if (flags & VARIANT_ALPHABOOL) {
        text = v.boolVal ? u"True" : u"False";
      } else {
        text = v.boolVal ? u"-1" : u"0";
      }
      break;
    // Text itself is not handled here, because Convert has already copied a value whose type
    // matches the target.
    default:
      return DISP_E_TYPEMISMATCH;
  }
  *out = com::AllocBstr(text);
  return *out ? S_OK : E_OUTOFMEMORY;
}

// The object as the interface of vt, with a reference; null stays null.
HRESULT InterfaceOf(const VARIANT& v, VARTYPE vt, VARIANT* out) {
  if (!IsInterface(v.vt)) return DISP_E_TYPEMISMATCH;
  out->vt = vt;
  out->punkVal = nullptr;
  if (!v.punkVal) return S_OK;
  const IID& iid = vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown;
  void* object = nullptr;
  if (FAILED(v.punkVal->QueryInterface(iid, &object))) {
    // Set back to empty so that a failed result claims no interface.
    out->vt = VT_EMPTY;
    return DISP_E_TYPEMISMATCH;
  }
  if (vt == VT_DISPATCH) {
    out->pdispVal = static_cast<IDispatch*>(object);
  } else {
    out->punkVal = static_cast<IUnknown*>(object);
  }
  return S_OK;
}

HRESULT Convert(const VARIANT& v, USHORT flags, VARTYPE vt, VARIANT* out);

// An object stands for its default member's value.
HRESULT ValueOfObject(const VARIANT& v, USHORT flags, VARTYPE vt, VARIANT* out) {
  if (flags & VARIANT_NOVALUEPROP) return DISP_E_TYPEMISMATCH;
  VARIANT dispatch;
  VariantInit(&dispatch);
  // A null object passes InterfaceOf successfully, so it needs its own test before Invoke.
  if (FAILED(InterfaceOf(v, VT_DISPATCH, &dispatch)) || !dispatch.pdispVal) {
    return DISP_E_TYPEMISMATCH;
  }
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  VARIANT value;
  VariantInit(&value);
  HRESULT hr = dispatch.pdispVal->Invoke(DISPID_VALUE, IID_NULL, LOCALE_USER_DEFAULT,
                                         DISPATCH_PROPERTYGET, &none, &value, nullptr, nullptr);
  VariantClear(&dispatch);
  if (FAILED(hr)) return DISP_E_TYPEMISMATCH;
  // A default member that answers another object is not followed further.
  hr = Convert(value, flags | VARIANT_NOVALUEPROP, vt, out);
  VariantClear(&value);
  return hr;
}

HRESULT IntegerOf(const VARIANT& v, double low, double high, LONG* out) {
  double number = 0;
  HRESULT hr = NumberOf(v, &number);
  return FAILED(hr) ? hr : ToInteger(number, low, high, out);
}

// A number, boolean or text of type vt from a value of another such type.
HRESULT ConvertScalar(const VARIANT& v, USHORT flags, VARTYPE vt, VARIANT* out) {
  HRESULT hr = S_OK;
  LONG integer = 0;
  double number = 0;
  bool truth = false;
  switch (vt) {
    case VT_I2:
      hr = IntegerOf(v, -32768.0, 32767.0, &integer);
      out->iVal = static_cast<SHORT>(integer);
      break;
    case VT_I4:
      hr = IntegerOf(v, -2147483648.0, 2147483647.0, &integer);
      out->lVal = integer;
      break;
    case VT_R4:
      hr = NumberOf(v, &number);
      // The limit is tested on the double, before narrowing: 1e39 is finite as a double but
      // overflows here.
      if (SUCCEEDED(hr) && std::fabs(number) > FLT_MAX) hr = DISP_E_OVERFLOW;
      out->fltVal = static_cast<float>(number);
      break;
    case VT_R8:
      hr = NumberOf(v, &number);
      out->dblVal = number;
      break;
    case VT_CY:
      hr = NumberOf(v, &number);
      if (SUCCEEDED(hr)) hr = CurrencyOf(number, &out->cyVal);
      break;
    case VT_BOOL:
      hr = BooleanOf(v, &truth);
      out->boolVal = truth ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    case VT_BSTR:
      hr = TextOf(v, flags, &out->bstrVal);
      break;
    default:
      return DISP_E_BADVARTYPE;
  }
  // The type is set last; after a failure out keeps the VT_EMPTY that Convert gave it, whatever
  // was written to the union.
  if (SUCCEEDED(hr)) out->vt = vt;
  return hr;
}

// Converts a by-value view into a new value of type vt that owns its text
// and interfaces.
HRESULT Convert(const VARIANT& v, USHORT flags, VARTYPE vt, VARIANT* out) {
  VariantInit(out);
  // The order of these tests matters. Any value converts to empty, even null or an object, and an
  // identical type is copied before the next test, so null to null succeeds while null to a number
  // does not.
  if (vt == VT_EMPTY) return S_OK;
  if (vt == v.vt) {
    *out = v;
    return Own(out);
  }
  if (v.vt == VT_NULL || v.vt == VT_ERROR || vt == VT_NULL || vt == VT_ERROR) {
    return DISP_E_TYPEMISMATCH;
  }
  if (IsInterface(vt)) return InterfaceOf(v, vt, out);
  if (IsInterface(v.vt)) return ValueOfObject(v, flags, vt, out);
  return ConvertScalar(v, flags, vt, out);
}

}  // namespace

// Overwrites without releasing, so it suits fresh storage or a value whose contents have been
// given up; use VariantClear on one that still owns something.
void VariantInit(VARIANTARG* v) {
  v->vt = VT_EMPTY;
  v->wReserved1 = v->wReserved2 = v->wReserved3 = 0;
  v->dblVal = 0;
}

// A by-reference variant is only reset; what it points to belongs to someone else and is left
// alone.
HRESULT VariantClear(VARIANTARG* v) {
  if (!v) return E_INVALIDARG;
  if (!IsVariantType(v->vt)) return DISP_E_BADVARTYPE;
  if (v->vt == VT_BSTR) {
    SysFreeString(v->bstrVal);
  } else if (IsInterface(v->vt) && v->punkVal) {
    v->punkVal->Release();
  }
  VariantInit(v);
  return S_OK;
}

HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* src) {
  if (!dest || !src) return E_INVALIDARG;
  if (!IsVariantType(src->vt)) return DISP_E_BADVARTYPE;
  if (dest == src) return S_OK;
  VARIANT copy = *src;
  // The copy takes its own text or reference before dest is cleared, since clearing dest could
  // release the last hold on what src shares with it.
  HRESULT hr = Own(&copy);
  if (FAILED(hr)) return hr;
  hr = VariantClear(dest);
  if (FAILED(hr)) {
    // dest held an unknown type and stays as it was, so the finished copy must be released here.
    VariantClear(&copy);
    return hr;
  }
  *dest = copy;
  return S_OK;
}

HRESULT VariantCopyInd(VARIANT* dest, const VARIANTARG* src) {
  if (!dest || !src) return E_INVALIDARG;
  VARIANT copy;
  HRESULT hr = ReadThrough(src, &copy);
  // Own works on the view, so dest never ends up holding a reference, even when src is one.
  if (FAILED(hr) || FAILED(hr = Own(&copy))) return hr;
  hr = VariantClear(dest);
  if (FAILED(hr)) {
    VariantClear(&copy);
    return hr;
  }
  *dest = copy;
  return S_OK;
}

HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* src, USHORT flags, VARTYPE vt) {
  if (!dest || !src) return E_INVALIDARG;
  if ((vt & VT_BYREF) || !IsValueType(vt)) return DISP_E_BADVARTYPE;
  VARIANT view;
  HRESULT hr = ReadThrough(src, &view);
  if (FAILED(hr)) return hr;
  VARIANT result;
  // Built apart from dest, so dest and src may be the same variant: the view still borrows from
  // src until this returns.
  hr = Convert(view, flags, vt, &result);
  if (FAILED(hr)) return hr;
  hr = VariantClear(dest);
  if (FAILED(hr)) {
    VariantClear(&result);
    return hr;
  }
  *dest = result;
  return S_OK;
}
