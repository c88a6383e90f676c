// SAFEARRAY, the array of OLE automation, in the one form the system's
// callers hand around: one dimension of VARIANTs with a lower bound of
// their choosing (accessible objects pass their children's ids this way).
//
// The array owns its elements: destroying it clears every VARIANT, copying
// it copies them (texts duplicated, interfaces with a reference added).
// Other element types and more dimensions are refused at creation.
#pragma once

#include "com/Variant.h"

inline constexpr HRESULT DISP_E_ARRAYISLOCKED = MakeHResult(0x8002000Du);

struct SAFEARRAYBOUND {
  ULONG cElements;
  LONG lLbound;
};

// The array of VARIANTs marks itself so.
inline constexpr USHORT FADF_VARIANT = 0x0800;

struct SAFEARRAY {
  USHORT cDims;
  USHORT fFeatures;
  ULONG cbElements;
  ULONG cLocks;
  void* pvData;
  SAFEARRAYBOUND rgsabound[1];
};

// A new array with its elements VT_EMPTY; null for another element type
// than VT_VARIANT, another number of dimensions than 1, or a bound whose
// last index would pass the largest LONG.
SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, SAFEARRAYBOUND* bounds);
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG count);
// Clears the elements and frees the array; S_OK for null,
// DISP_E_ARRAYISLOCKED while it is locked (nothing is freed then).
HRESULT SafeArrayDestroy(SAFEARRAY* array);
// 0 for null.
UINT SafeArrayGetDim(SAFEARRAY* array);
// The bounds of dimension dim (1-based): E_INVALIDARG for a null argument,
// DISP_E_BADINDEX for a dimension the array does not have. The upper bound
// of an empty array is its lower bound - 1.
HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dim, LONG* bound);
HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dim, LONG* bound);
// A copy of the element at *indices into *element (a VARIANT the call
// treats as uninitialised): E_INVALIDARG for a null argument,
// DISP_E_BADINDEX outside the bounds; a failing copy leaves it VT_EMPTY.
HRESULT SafeArrayGetElement(SAFEARRAY* array, LONG* indices, void* element);
// Replaces the element at *indices with a copy of *element (a VARIANT).
HRESULT SafeArrayPutElement(SAFEARRAY* array, LONG* indices, void* element);
// A new array with the same bounds and copies of the elements; *copy is
// null on failure (E_INVALIDARG for a null argument, E_OUTOFMEMORY).
HRESULT SafeArrayCopy(SAFEARRAY* array, SAFEARRAY** copy);
// Locks keep an array from being destroyed while its data is in use.
HRESULT SafeArrayLock(SAFEARRAY* array);
// E_UNEXPECTED when the array is not locked.
HRESULT SafeArrayUnlock(SAFEARRAY* array);
