#include <memory>
#include <vector>

#include "storage/StorageObject.h"

namespace com::storage {

namespace {

struct ElementSummary {
  std::u16string name;
  std::shared_ptr<const Element> element;
};

// The elements of a storage as they were when the enumerator was made;
// clones share the snapshot.
class EnumStatStg final : public IEnumSTATSTG {
 public:
  explicit EnumStatStg(std::shared_ptr<const std::vector<ElementSummary>> items)
      : items_(std::move(items)) {}

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IEnumSTATSTG) {
      *object = static_cast<IEnumSTATSTG*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT Next(ULONG count, STATSTG* out, ULONG* fetched) override {
    if (fetched) *fetched = 0;
    if (!out || (count > 1 && !fetched)) return STG_E_INVALIDPOINTER;
    ULONG done = 0;
    while (done < count && next_ < items_->size()) {
      const ElementSummary& item = (*items_)[next_];
      HRESULT hr = FillStat(*item.element, item.name, 0, STATFLAG_DEFAULT, &out[done]);
      if (FAILED(hr)) return hr;
      ++done;
      ++next_;
    }
    if (fetched) *fetched = done;
    return done == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    size_t left = items_->size() - next_;
    next_ += std::min<size_t>(count, left);
    return count <= left ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    next_ = 0;
    return S_OK;
  }
  HRESULT Clone(IEnumSTATSTG** clone) override {
    if (!clone) return STG_E_INVALIDPOINTER;
    auto* copy = new EnumStatStg(items_);
    copy->next_ = next_;
    *clone = copy;
    return S_OK;
  }

 private:
  ~EnumStatStg() = default;

  ULONG refs_ = 1;
  std::shared_ptr<const std::vector<ElementSummary>> items_;
  size_t next_ = 0;
};

}  // namespace

IEnumSTATSTG* MakeElementEnumerator(const Element& storage) {
  auto items = std::make_shared<std::vector<ElementSummary>>();
  for (const auto& [name, child] : storage.children) {
    // The snapshot keeps a copy of each element's summary so later changes
    // to the storage do not show through.
    auto summary = std::make_shared<Element>();
    summary->type = child->type;
    summary->name = child->name;
    summary->clsid = child->clsid;
    summary->stateBits = child->stateBits;
    summary->ctime = child->ctime;
    summary->mtime = child->mtime;
    summary->content = child->content;
    items->push_back({name, summary});
  }
  return new EnumStatStg(items);
}

}  // namespace com::storage
