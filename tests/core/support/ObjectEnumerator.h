// An enumerator of a collection for the core's tests: it hands out the
// given objects, one per fetch, starts again when reset, counts the
// fetches and resets asked of it, and can
// answer itself as a collection's enumerator member.
#pragma once

#include <vector>

#include "RecordingScriptObject.h"
#include "bwpre/ScriptObject.h"
#include "com/EnumVariant.h"

namespace coretest {

class ObjectEnumerator final : public IEnumVARIANT {
 public:
  explicit ObjectEnumerator(std::vector<IScriptObject*> items) : items_(std::move(items)) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown || iid == IID_IEnumVARIANT) {
      *object = this;
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  HRESULT Next(ULONG count, VARIANT* values, ULONG* fetched) override {
    ++fetches;
    ULONG n = 0;
    for (; n < count && next_ < items_.size(); ++n, ++next_) {
      // A null item is handed out as an object reference to nothing.
      if (items_[next_]) items_[next_]->AddRef();
      values[n].vt = VT_UNKNOWN;
      values[n].punkVal = items_[next_];
    }
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG) override { return E_NOTIMPL; }
  HRESULT Reset() override {
    ++resets;
    next_ = 0;
    return S_OK;
  }
  HRESULT Clone(IEnumVARIANT**) override { return E_NOTIMPL; }

  // Makes collection answer this enumerator for its enumerator member (by
  // id, as the run time asks) and for "_NewEnum" by name; counts the asks.
  void ServeFrom(bindingtest::RecordingScriptObject& collection) {
    auto answer = [this](const bindingtest::RecordedCall&, SprValue* result) {
      ++asked;
      AddRef();
      result->tag = kSprOwnedInterfaceTag;
      result->payload.unknown = this;
    };
    collection.idHandlers[kSprNewEnumMember] = answer;
    collection.handlers[u"_NewEnum"] = answer;
  }

  ULONG refs = 1;
  int fetches = 0;
  int asked = 0;
  int resets = 0;

 private:
  std::vector<IScriptObject*> items_;
  size_t next_ = 0;
};

}  // namespace coretest
