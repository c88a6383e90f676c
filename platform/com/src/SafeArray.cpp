/*
 * Implements one-dimensional automation arrays of VARIANTs. Other element types and dimension
 * counts are refused at creation, which is why the rest of the code reads only rgsabound[0] and
 * treats pvData as VARIANTs. An array owns its elements: values go in and out through VariantCopy
 * and are cleared when the array is destroyed. The lock count only holds off destruction; it does
 * not serialise access between threads.
 */
#include "com/SafeArray.h"

#include <limits>
#include <new>

namespace {

VARIANT* Elements(SAFEARRAY* array) { return static_cast<VARIANT*>(array->pvData); }

// The element at *indices, or null outside the bounds.
VARIANT* ElementAt(SAFEARRAY* array, const LONG* indices) {
  const SAFEARRAYBOUND& bound = array->rgsabound[0];
  // Computed in 64 bits because the difference of two LONGs may not fit in a LONG. With lower
  // bound 1 and 3 elements, index 3 gives offset 2 and index 4 is rejected.
  const long long offset = static_cast<long long>(*indices) - bound.lLbound;
  if (offset < 0 || offset >= static_cast<long long>(bound.cElements)) return nullptr;
  return Elements(array) + offset;
}

}  // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, SAFEARRAYBOUND* bounds) {
  if (vt != VT_VARIANT || dims != 1 || !bounds) return nullptr;
  // Every index of the array must be a LONG.
  if (bounds->cElements > 0 && static_cast<long long>(bounds->lLbound) + bounds->cElements - 1 >
                                   std::numeric_limits<LONG>::max()) {
    return nullptr;
  }
  auto* array = new (std::nothrow) SAFEARRAY{};
  if (!array) return nullptr;
  VARIANT* data = nullptr;
  if (bounds->cElements > 0) {
    data = new (std::nothrow) VARIANT[bounds->cElements];
    if (!data) {
      delete array;
      return nullptr;
    }
    // VariantCopy and VariantClear look at what their target holds before they overwrite it, so
    // the elements must be VT_EMPTY before first use.
    for (ULONG i = 0; i < bounds->cElements; ++i) VariantInit(&data[i]);
  }
  array->cDims = 1;
  array->fFeatures = FADF_VARIANT;
  array->cbElements = sizeof(VARIANT);
  array->pvData = data;
  array->rgsabound[0] = *bounds;
  return array;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG count) {
  SAFEARRAYBOUND bound{count, lowerBound};
  return SafeArrayCreate(vt, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY* array) {
  if (!array) return S_OK;
  if (array->cLocks > 0) return DISP_E_ARRAYISLOCKED;
  for (ULONG i = 0; i < array->rgsabound[0].cElements; ++i) VariantClear(&Elements(array)[i]);
  delete[] Elements(array);
  delete array;
  return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* array) { return array ? array->cDims : 0; }

HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dim, LONG* bound) {
  if (!array || !bound) return E_INVALIDARG;
  if (dim < 1 || dim > array->cDims) return DISP_E_BADINDEX;
  *bound = array->rgsabound[0].lLbound;
  return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dim, LONG* bound) {
  if (!array || !bound) return E_INVALIDARG;
  if (dim < 1 || dim > array->cDims) return DISP_E_BADINDEX;
  // Lower bound 1 with 3 elements gives 3; an empty array gives one less than its lower bound.
  const SAFEARRAYBOUND& b = array->rgsabound[0];
  *bound = static_cast<LONG>(static_cast<long long>(b.lLbound) + b.cElements - 1);
  return S_OK;
}

HRESULT SafeArrayGetElement(SAFEARRAY* array, LONG* indices, void* element) {
  if (!array || !indices || !element) return E_INVALIDARG;
  VARIANT* source = ElementAt(array, indices);
  if (!source) return DISP_E_BADINDEX;
  auto* target = static_cast<VARIANT*>(element);
  // The target's old content is overwritten without being cleared, so the caller must not pass a
  // VARIANT that still owns something.
  VariantInit(target);
  const HRESULT hr = VariantCopy(target, source);
  if (FAILED(hr)) VariantInit(target);
  return hr;
}

HRESULT SafeArrayPutElement(SAFEARRAY* array, LONG* indices, void* element) {
  if (!array || !indices || !element) return E_INVALIDARG;
  VARIANT* target = ElementAt(array, indices);
  if (!target) return DISP_E_BADINDEX;
  VARIANT copy;
  VariantInit(&copy);
  // Copying first leaves the old element intact if the copy fails, and it also works when element
  // points at the slot being replaced. The plain assignment below hands the contents of copy to
  // the array, so copy itself is not cleared.
  const HRESULT hr = VariantCopy(&copy, static_cast<const VARIANT*>(element));
  if (FAILED(hr)) return hr;
  VariantClear(target);
  *target = copy;
  return S_OK;
}

HRESULT SafeArrayCopy(SAFEARRAY* array, SAFEARRAY** copy) {
  if (!copy) return E_INVALIDARG;
  *copy = nullptr;
  if (!array) return E_INVALIDARG;
  // The new array starts unlocked, whatever the lock count of the source.
  SAFEARRAY* made = SafeArrayCreate(VT_VARIANT, array->cDims, array->rgsabound);
  if (!made) return E_OUTOFMEMORY;
  for (ULONG i = 0; i < array->rgsabound[0].cElements; ++i) {
    const HRESULT hr = VariantCopy(&Elements(made)[i], &Elements(array)[i]);
    if (FAILED(hr)) {
      // Elements not yet reached are still VT_EMPTY, so a partly filled copy can be destroyed like
      // a full one.
      SafeArrayDestroy(made);
      return hr;
    }
  }
  *copy = made;
  return S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY* array) {
  if (!array) return E_INVALIDARG;
  ++array->cLocks;
  return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* array) {
  if (!array) return E_INVALIDARG;
  // An unlock without a matching lock is refused, since the count would otherwise wrap and block
  // SafeArrayDestroy.
  if (array->cLocks == 0) return E_UNEXPECTED;
  --array->cLocks;
  return S_OK;
}
