/*
 * Keeps a list of VARIANT copies behind IDispatch. The Apr functions append to it, and a container
 * reads it by turning a name into an id with GetIDsOfNames and passing that id to Invoke. Texts
 * are wrapped as BSTR values and take the same path as other values.
 */
#include "bwaprun/StringCollection.h"

#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "com/Bstr.h"
#include "com/SimpleUnknown.h"
#include "com/Variant.h"

namespace {

constexpr DISPID kCountId = 1;
constexpr std::u16string_view kCountName = u"Count";
constexpr std::u16string_view kItemName = u"Item";

class StringCollection final : public com::SimpleUnknown<IDispatch, IID_IDispatch> {
 public:
  ~StringCollection() override {
    for (VARIANT& value : values_) VariantClear(&value);
  }
  // False when the value cannot be copied or the list cannot grow; the
  // copy is let go then, so nothing it holds stays referenced.
  bool Add(const VARIANT& value) {
    VARIANT copy;
    VariantInit(&copy);
    if (FAILED(VariantCopyInd(&copy, &value))) return false;
    try {
      // The vector takes the VARIANT bit for bit, so what it holds now belongs to the list and
      // copy must not be cleared on success.
      values_.push_back(copy);
    } catch (const std::bad_alloc&) {
      VariantClear(&copy);
      return false;
    }
    return true;
  }

  HRESULT GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (!names || !ids || count == 0) return E_POINTER;
    // Only the first name is looked up, and case matters: "count" is unknown.
    const std::u16string_view name(names[0]);
    if (name == kCountName) {
      ids[0] = kCountId;
    } else if (name == kItemName) {
      ids[0] = DISPID_VALUE;
    } else {
      ids[0] = DISPID_UNKNOWN;
      return DISP_E_UNKNOWNNAME;
    }
    return S_OK;
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO*, UINT*) override {
    if (!(flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD)) || !result) {
      return DISP_E_MEMBERNOTFOUND;
    }
    VariantInit(result);
    if (id == kCountId) {
      result->vt = VT_I4;
      result->lVal = static_cast<LONG>(values_.size());
      return S_OK;
    }
    if (id != DISPID_VALUE) return DISP_E_MEMBERNOTFOUND;
    if (!params || params->cArgs != 1) return DISP_E_BADPARAMCOUNT;
    VARIANT index;
    VariantInit(&index);
    // The position may come in any type that converts to a long, such as the text "2".
    if (FAILED(VariantChangeType(&index, &params->rgvarg[0], 0, VT_I4))) return DISP_E_TYPEMISMATCH;
    // With three values, 1 to 3 pass and 3 reads values_[2]. Testing for less than 1 first keeps
    // negative numbers out of the unsigned cast.
    if (index.lVal < 1 || static_cast<size_t>(index.lVal) > values_.size()) return DISP_E_BADINDEX;
    return VariantCopy(result, &values_[static_cast<size_t>(index.lVal - 1)]);
  }

 private:
  std::vector<VARIANT> values_;
};

}  // namespace

IDispatch* AprCreateStringCollection() { return new (std::nothrow) StringCollection; }

BOOL AprStringCollectionAdd(IDispatch* collection, LPCWSTR text) {
  if (!text) return FALSE;
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocString(text);
  if (!value.bstrVal) return FALSE;
  const BOOL added = AprCollectionAddValue(collection, &value);
  // The list made its own copy, so this string is freed whether or not the value was added.
  VariantClear(&value);
  return added;
}

BOOL AprCollectionAddValue(IDispatch* collection, const VARIANT* value) {
  // The cast gives null for a null pointer as well as for another kind of object.
  auto* values = dynamic_cast<StringCollection*>(collection);
  return values && value && values->Add(*value) ? TRUE : FALSE;
}
