// VARIANT, the tagged value of OLE automation, with the types the system's
// automation calls pass: empty, null, 16- and 32-bit integers, single and
// double reals, booleans, texts (BSTR), interfaces, error codes (a missing
// optional argument is VT_ERROR with DISP_E_PARAMNOTFOUND), currency
// (VT_CY: a 64-bit count of ten-thousandths) and the by-reference forms of
// these, VT_BYREF | VT_VARIANT included.
//
// Ownership: a VARIANT of type VT_BSTR owns its text, VT_DISPATCH and
// VT_UNKNOWN own one reference (or hold null); by-reference forms own nothing.
// VariantClear releases what is owned and leaves VT_EMPTY, so clearing twice
// frees once.
#pragma once

#include "com/AutomationErrors.h"
#include "com/Bstr.h"
#include "com/Unknown.h"

struct IDispatch;

using VARTYPE = USHORT;
using VARIANT_BOOL = SHORT;
using SCODE = LONG;
using LCID = DWORD;

// A currency value: the amount times 10000 as a 64-bit integer (13.5 is
// 135000).
union CY {
  struct {
    ULONG Lo;
    LONG Hi;
  };
  LONGLONG int64;
};
inline constexpr LONGLONG kCurrencyScale = 10000;

inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

enum VARENUM : VARTYPE {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_R8 = 5,
  VT_CY = 6,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_VARIANT = 12,
  VT_UNKNOWN = 13,
  // A counted block of bytes (property exchange only, never in a VARIANT).
  VT_BLOB = 65,
  VT_BYREF = 0x4000,
  VT_TYPEMASK = 0x0FFF,
};

struct VARIANT {
  VARTYPE vt;
  WORD wReserved1;
  WORD wReserved2;
  WORD wReserved3;
  union {
    SHORT iVal;
    LONG lVal;
    float fltVal;
    double dblVal;
    CY cyVal;
    VARIANT_BOOL boolVal;
    SCODE scode;
    BSTR bstrVal;
    IUnknown* punkVal;
    IDispatch* pdispVal;
    SHORT* piVal;
    LONG* plVal;
    float* pfltVal;
    double* pdblVal;
    CY* pcyVal;
    VARIANT_BOOL* pboolVal;
    SCODE* pscode;
    BSTR* pbstrVal;
    IUnknown** ppunkVal;
    IDispatch** ppdispVal;
    VARIANT* pvarVal;
    void* byref;
  };
};
using VARIANTARG = VARIANT;
using LPVARIANT = VARIANT*;

constexpr VARTYPE V_VT(const VARIANT* v) { return v->vt; }

// Flags of VariantChangeType.
inline constexpr USHORT VARIANT_NOVALUEPROP = 0x1;
inline constexpr USHORT VARIANT_ALPHABOOL = 0x2;

void VariantInit(VARIANTARG* v);
// DISP_E_BADVARTYPE for a type outside the list above (v is left as it is).
HRESULT VariantClear(VARIANTARG* v);
// Clears dest, then copies src: texts are duplicated and interfaces gain a
// reference; by-reference forms copy the reference.
HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* src);
// As VariantCopy, but a by-reference source is copied as the value it refers
// to.
HRESULT VariantCopyInd(VARIANT* dest, const VARIANTARG* src);

// Converts src (a by-reference source is read through) into type vt and puts
// the result into dest (which may be src; dest is cleared only on success).
// The rules are OLE's:
// - Anything converts to VT_EMPTY; VT_NULL converts only to VT_NULL and
//   VT_EMPTY; VT_ERROR only to itself.
// - VT_EMPTY is 0, False or the empty text.
// - Booleans are VARIANT_TRUE (-1) and VARIANT_FALSE (0): a number is True
//   when it is not zero; True is -1 as a number, "-1" as text ("True" and
//   "False" with VARIANT_ALPHABOOL).
// - Currency is its amount as a number; a number becomes currency rounded
//   to the nearest ten-thousandth (DISP_E_OVERFLOW outside 64 bits).
// - Reals become integers rounded to the nearest, halves to the even
//   neighbour (2.5 -> 2, 3.5 -> 4); a value outside the target's range is
//   DISP_E_OVERFLOW.
// - Text converts to a number when it is, after blanks are trimmed, an
//   optional sign, decimal digits with an optional '.' fraction and an
//   optional exponent ("12", " -1.5e3 "); to a boolean when it is such a
//   number or "True"/"False" in any case. Any other text is
//   DISP_E_TYPEMISMATCH.
// - Numbers become text as decimal integers, or reals with 15 (VT_R8) or 7
//   (VT_R4) significant digits in the shortest form ("1.5", "1E+20").
// - An object converts to VT_DISPATCH or VT_UNKNOWN through QueryInterface
//   (DISP_E_TYPEMISMATCH when it lacks the interface); to any other type
//   through its default member (DISPID_VALUE, read as a property), unless
//   flags hold VARIANT_NOVALUEPROP; a null object is DISP_E_TYPEMISMATCH.
// - A target type with VT_BYREF, or outside the list, is DISP_E_BADVARTYPE.
HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* src, USHORT flags, VARTYPE vt);
