/*
 * Carries enumerations across automation in both directions. On the serving side, the EnumVARIANT
 * interface part turns the items a CSprEnumBase object yields into VARIANTs. On the using side,
 * SprEnumerate asks a collection for its enumerator and wraps it in a SprEnumerator, SprEnumFetch
 * takes one item at a time into an SprValue, and SprEnumRelease deletes the wrapper, which gives
 * up the enumerator's reference.
 */
#include "bwpre/SprEnumBase.h"

#include <new>

#include "bwpre/Errors.h"

IMPLEMENT_DYNAMIC(CSprEnumBase, CCmdTarget)

BEGIN_INTERFACE_MAP(CSprEnumBase, CCmdTarget)
INTERFACE_PART(CSprEnumBase, IID_IEnumVARIANT, EnumVARIANT)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_PART_UNKNOWN(CSprEnumBase, EnumVARIANT)

CSprEnumBase::CSprEnumBase() = default;
CSprEnumBase::~CSprEnumBase() = default;

namespace {

// Hands an item over to a VARIANT; the item is left empty.
void ItemToVariant(SprValue* item, VARIANT* out) {
  VariantInit(out);
  switch (SprTypeOf(item->tag)) {
    case kSprTypeObject:
    case kSprTypeInterface:
      // The VARIANT must hold a reference of its own. An owning item passes its reference on, so
      // only a borrowed pointer needs AddRef; the item is then emptied without a release, which
      // would take that reference away again.
      if (!(item->tag & kSprTagOwns) && item->payload.unknown) item->payload.unknown->AddRef();
      out->vt = SprTypeOf(item->tag) == kSprTypeObject ? VT_DISPATCH : VT_UNKNOWN;
      out->punkVal = item->payload.unknown;
      *item = SprEmptyValue;
      return;
    case kSprTypeBoolean:
      out->vt = VT_BOOL;
      out->boolVal = item->payload.u8 ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    case kSprTypeByte:
      // Automation here has no byte type: a byte travels as a short.
      out->vt = VT_I2;
      out->iVal = item->payload.u8;
      break;
    case kSprTypeShort:
      out->vt = VT_I2;
      out->iVal = item->payload.i16;
      break;
    case kSprTypeLong:
      out->vt = VT_I4;
      out->lVal = item->payload.i32;
      break;
    case kSprTypeDouble:
      out->vt = VT_R8;
      out->dblVal = item->payload.f64;
      break;
    default:
      break;
  }
  SprValueRelease(item);
}

}  // namespace

// An item that cannot be made ends the fetch with an error code; the items
// fetched before it stay fetched.
HRESULT CSprEnumBase::XEnumVARIANT::Next(ULONG count, VARIANT* items, ULONG* fetched) {
  METHOD_PROLOGUE(CSprEnumBase, EnumVARIANT)
  ULONG done = 0;
  HRESULT hr = S_OK;
  // Nothing thrown while an item is made may cross the COM boundary, so exceptions become HRESULTs
  // here.
  try {
    for (; done < count; ++done) {
      SprValue item = SprEmptyValue;
      if (!pThis->NextItem(&item)) break;
      ItemToVariant(&item, &items[done]);
    }
  } catch (const std::bad_alloc&) {
    hr = E_OUTOFMEMORY;
  } catch (...) {
    hr = E_FAIL;
  }
  if (fetched) *fetched = done;
  if (FAILED(hr)) return hr;
  // With count 3 and two items left, *fetched is 2 and the answer is S_FALSE, which tells the
  // caller that the end was reached.
  return done == count ? S_OK : S_FALSE;
}

HRESULT CSprEnumBase::XEnumVARIANT::Skip(ULONG count) {
  METHOD_PROLOGUE(CSprEnumBase, EnumVARIANT)
  return pThis->SkipItems(count) ? S_OK : S_FALSE;
}

HRESULT CSprEnumBase::XEnumVARIANT::Reset() {
  METHOD_PROLOGUE(CSprEnumBase, EnumVARIANT)
  pThis->ResetItems();
  return S_OK;
}

HRESULT CSprEnumBase::XEnumVARIANT::Clone(IEnumVARIANT** copy) {
  METHOD_PROLOGUE(CSprEnumBase, EnumVARIANT)
  if (!copy) return E_POINTER;
  CSprEnumBase* clone = pThis->CloneItems();
  *copy = clone ? clone->GetEnumInterface() : nullptr;
  return clone ? S_OK : E_OUTOFMEMORY;
}

// Owns one reference to the enumerator and drops it in the destructor. Copying is deleted because
// a second copy would release the same reference again.
class SprEnumerator {
 public:
  explicit SprEnumerator(IEnumVARIANT* e) : enumerator_(e) {}
  ~SprEnumerator() { enumerator_->Release(); }
  SprEnumerator(const SprEnumerator&) = delete;
  SprEnumerator& operator=(const SprEnumerator&) = delete;
  IEnumVARIANT* Get() { return enumerator_; }

 private:
  IEnumVARIANT* enumerator_;
};

namespace {

void VariantToValue(VARIANT* v, SprValue* out) {
  switch (v->vt) {
    case VT_DISPATCH:
    case VT_UNKNOWN: {
      void* object = nullptr;
      // QueryInterface returns a counted reference, which out takes over. The other branch has to
      // call AddRef itself, because VariantClear below releases the VARIANT's own reference.
      if (v->punkVal && SUCCEEDED(v->punkVal->QueryInterface(IID_IScriptObject, &object))) {
        out->tag = kSprOwnedObjectTag;
        out->payload.object = static_cast<IScriptObject*>(object);
      } else if (v->punkVal) {
        v->punkVal->AddRef();
        out->tag = kSprOwnedInterfaceTag;
        out->payload.unknown = v->punkVal;
      }
      break;
    }
    case VT_BOOL:
      out->tag = kSprBooleanTag;
      out->payload.u8 = v->boolVal ? 1 : 0;
      break;
    case VT_I2:
      out->tag = kSprShortTag;
      out->payload.i16 = v->iVal;
      break;
    case VT_I4:
      out->tag = kSprLongTag;
      out->payload.i32 = v->lVal;
      break;
    case VT_R8:
      out->tag = kSprDoubleTag;
      out->payload.f64 = v->dblVal;
      break;
    default:
      break;
  }
  VariantClear(v);
}

}  // namespace

SprEnumerator* SprEnumerate(IScriptObject* collection) {
  if (!collection) SprRaiseError(SprErrObjectRequired);
  SprValue value = SprEmptyValue;
  collection->InvokeMember(kSprNewEnumMember, nullptr, kSprInvokeGet, nullptr, &value);
  void* enumerator = nullptr;
  HRESULT hr = E_NOINTERFACE;
  if (SprTypeOf(value.tag) == kSprTypeInterface && value.payload.unknown) {
    hr = value.payload.unknown->QueryInterface(IID_IEnumVARIANT, &enumerator);
  }
  // Released before the error is raised, since SprRaiseError does not return. The enumerator stays
  // alive through the reference QueryInterface gave.
  SprValueRelease(&value);
  if (FAILED(hr)) SprRaiseError(SprErrTypeMismatch);
  return new SprEnumerator(static_cast<IEnumVARIANT*>(enumerator));
}

// Returns 0 with the next item in value, or -1 when no item came, in which case value keeps what
// it held.
int SprEnumFetch(SprEnumerator* enumerator, SprValue* value) {
  VARIANT item;
  VariantInit(&item);
  ULONG fetched = 0;
  enumerator->Get()->Next(1, &item, &fetched);
  if (fetched == 0) return -1;
  SprValueRelease(value);
  VariantToValue(&item, value);
  return 0;
}

void SprEnumReset(SprEnumerator* enumerator) { enumerator->Get()->Reset(); }

void SprEnumRelease(SprEnumerator* enumerator) { delete enumerator; }
