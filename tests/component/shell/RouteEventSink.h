// The container's side of a document control's events, for tests: each
// event with copies of its arguments, in the order fired.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include <string>

#include "shell/ComponentIds.h"
#include "shell/DravEvents.h"
#include "com/Bstr.h"
#include "com/SimpleUnknown.h"
#include "com/Variant.h"

struct RouteEvent {
  DISPID id;
  std::vector<VARIANT> args;  // declaration order
};

// The container's side of the document's events: each event with copies of
// its arguments.
class RouteEventSink final
    : public com::SimpleUnknown<IDispatch, IID_IDispatch, IID_DDravDocEvents> {
 public:
  ~RouteEventSink() override { Clear(); }
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                 UINT*) override {
    RouteEvent event{id, {}};
    for (UINT i = params->cArgs; i-- > 0;) {
      VARIANT copy;
      VariantInit(&copy);
      VariantCopyInd(&copy, &params->rgvarg[i]);
      event.args.push_back(copy);
    }
    events.push_back(std::move(event));
    if (answer && params->cArgs > 0 && params->rgvarg[0].vt == (VT_BYREF | VT_I4)) {
      *params->rgvarg[0].plVal = *answer;
    }
    if (onEvent) onEvent(id);
    return S_OK;
  }
  size_t CountOf(DISPID id) const {
    size_t count = 0;
    for (const auto& event : events) count += event.id == id ? 1 : 0;
    return count;
  }
  std::vector<DISPID> Ids() const {
    std::vector<DISPID> ids;
    for (const auto& event : events) ids.push_back(event.id);
    return ids;
  }
  void Clear() {
    for (RouteEvent& event : events) {
      for (VARIANT& v : event.args) VariantClear(&v);
    }
    events.clear();
  }

  std::vector<RouteEvent> events;
  // The answer the container gives to an event whose last argument is an
  // answer word (an inquiry); none leaves the preset answer.
  std::optional<LONG> answer;
  // What the container does on an event, after it is recorded.
  std::function<void(DISPID)> onEvent;
};

// A text of xbwInquireEx's texts object (index from 1); empty when it has
// none there.
inline std::u16string InquireText(const VARIANT& texts, int index) {
  if (texts.vt != VT_DISPATCH || !texts.pdispVal) return u"";
  DISPID id = DISPID_UNKNOWN;
  const std::u16string key = InquireTextKey(index);
  LPOLESTR name = const_cast<LPOLESTR>(key.c_str());
  if (FAILED(texts.pdispVal->GetIDsOfNames(IID_NULL, &name, 1, 0, &id))) return u"";
  VARIANT value;
  VariantInit(&value);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  texts.pdispVal->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &value, nullptr, nullptr);
  std::u16string text = value.vt == VT_BSTR ? std::u16string(com::BstrView(value.bstrVal)) : u"";
  VariantClear(&value);
  return text;
}
