/*
 * Hands a COM client the elements of a private array copy, one stretch at a time. Both Create
 * functions go through Init, which takes the copy and fixes the range; Next and Skip then move
 * current_ between lower_ and End(), and Clone runs Create again on the copy held here. Init
 * leaves the reference count at 0, so whoever passes the object on must see to the first AddRef.
 */
#include "BxVariantEnum.h"

#include <algorithm>
#include <new>

CBxVariantEnum::~CBxVariantEnum() {
  if (array_) SafeArrayDestroy(array_);
}

HRESULT CBxVariantEnum::Init(SAFEARRAY* array, ULONG count) {
  LONG lower = 0;
  LONG upper = 0;
  HRESULT hr = SafeArrayGetLBound(array, 1, &lower);
  if (SUCCEEDED(hr)) hr = SafeArrayGetUBound(array, 1, &upper);
  if (FAILED(hr)) return hr;
  // The enumerator reaches no further than the array's elements.
  const long long elements = static_cast<long long>(upper) - lower + 1;
  // With bounds 0 to 4 and a count of 10, elements is 5 and count becomes 5. An empty array has
  // its upper bound one below the lower, which gives 0.
  if (elements < static_cast<long long>(count)) count = static_cast<ULONG>(std::max(elements, 0LL));
  SAFEARRAY* copy = nullptr;
  // The new copy is made before the old one is destroyed, so a failure leaves the enumerator as it
  // was.
  hr = SafeArrayCopy(array, &copy);
  if (FAILED(hr)) return hr;
  if (array_) SafeArrayDestroy(array_);
  array_ = copy;
  refs_ = 0;
  count_ = count;
  lower_ = lower;
  current_ = lower;
  return S_OK;
}

HRESULT CBxVariantEnum::Create(SAFEARRAY* array, ULONG count, CBxVariantEnum** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  auto* made = new (std::nothrow) CBxVariantEnum();
  if (!made) return E_OUTOFMEMORY;
  const HRESULT hr = made->Init(array, count);
  if (FAILED(hr)) {
    delete made;
    return hr;
  }
  *out = made;
  return S_OK;
}

IEnumVARIANT* CBxVariantEnum::Create(std::vector<VARIANT> values) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(values.size()));
  CBxVariantEnum* made = nullptr;
  if (array) {
    bool stored = true;
    for (size_t i = 0; i < values.size() && stored; ++i) {
      LONG index = static_cast<LONG>(i);
      stored = SUCCEEDED(SafeArrayPutElement(array, &index, &values[i]));
    }
    if (stored) Create(array, static_cast<ULONG>(values.size()), &made);
    SafeArrayDestroy(array);
  }
  // SafeArrayPutElement stores copies, so the originals are cleared here whether or not the
  // enumerator was made.
  for (VARIANT& v : values) VariantClear(&v);
  if (made) made->AddRef();
  return made;
}

HRESULT CBxVariantEnum::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_INVALIDARG;
  if (iid == IID_IUnknown || iid == IID_IEnumVARIANT) {
    *object = static_cast<IEnumVARIANT*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG CBxVariantEnum::AddRef() { return __atomic_add_fetch(&refs_, 1, __ATOMIC_SEQ_CST); }

ULONG CBxVariantEnum::Release() {
  ULONG count = __atomic_load_n(&refs_, __ATOMIC_SEQ_CST);
  // A failed exchange reloads count, so the loop retries with the current value and the count
  // never drops below 0.
  while (count > 0 && !__atomic_compare_exchange_n(&refs_, &count, count - 1, false,
                                                   __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST)) {
  }
  if (count == 0) return 0;
  if (count == 1) delete this;
  return count - 1;
}

HRESULT CBxVariantEnum::Next(ULONG wanted, VARIANT* values, ULONG* fetched) {
  if (!values) return E_INVALIDARG;
  if (fetched) *fetched = 0;
  for (ULONG i = 0; i < wanted; ++i) VariantInit(&values[i]);
  ULONG copied = 0;
  long long index = current_;
  while (copied < wanted && index < End()) {
    LONG at = static_cast<LONG>(index);
    const HRESULT hr = SafeArrayGetElement(array_, &at, &values[copied]);
    if (FAILED(hr)) {
      // The elements copied so far are released too, and current_ has not moved, so the same call
      // can be repeated.
      for (ULONG i = 0; i < wanted; ++i) VariantClear(&values[i]);
      return hr;
    }
    ++copied;
    ++index;
  }
  if (fetched) *fetched = copied;
  current_ = index;
  return copied < wanted ? S_FALSE : S_OK;
}

HRESULT CBxVariantEnum::Skip(ULONG count) {
  // Landing exactly on the end is still a success: at 3 with an end of 5, Skip(2) answers S_OK and
  // Skip(3) stops at 5 with S_FALSE.
  const long long target = current_ + count;
  if (target > End()) {
    current_ = End();
    return S_FALSE;
  }
  current_ = target;
  return S_OK;
}

HRESULT CBxVariantEnum::Reset() {
  current_ = lower_;
  return S_OK;
}

HRESULT CBxVariantEnum::Clone(IEnumVARIANT** copy) {
  if (!copy) return E_INVALIDARG;
  *copy = nullptr;
  CBxVariantEnum* made = nullptr;
  const HRESULT hr = Create(array_, count_, &made);
  if (FAILED(hr)) return hr;
  made->AddRef();
  // The position is an absolute array index; it fits the clone because SafeArrayCopy keeps the
  // bounds.
  made->current_ = current_;
  *copy = made;
  return S_OK;
}

HRESULT CreateVariantEnumerator(SAFEARRAY* array, ULONG count, IEnumVARIANT** out) {
  if (!out) return E_INVALIDARG;
  CBxVariantEnum* made = nullptr;
  const HRESULT hr = CBxVariantEnum::Create(array, count, &made);
  *out = made;
  return hr;
}
