/*
 * Copies the names and details of a storage's direct children into a vector and hands them out in
 * batches through IEnumSTATSTG. The vector is not changed once an enumerator has it; each
 * enumerator adds only its own position.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include "com/ComApi.h"
#include "com/SimpleUnknown.h"
#include "storage/StorageObject.h"

namespace com::storage {

namespace {

struct ElementSummary {
  std::u16string name;
  STATSTG stat;  // without its name
};

// The elements of a storage as they were when the enumerator was made;
// clones share the snapshot.
class EnumStatStg final : public com::SimpleUnknown<IEnumSTATSTG, IID_IEnumSTATSTG> {
 public:
  explicit EnumStatStg(std::shared_ptr<const std::vector<ElementSummary>> items)
      : items_(std::move(items)) {}

  HRESULT Next(ULONG count, STATSTG* out, ULONG* fetched) override {
    if (fetched) *fetched = 0;
    // A request for more than one element needs fetched, since S_FALSE alone would not tell how
    // many were filled in.
    if (!out || (count > 1 && !fetched)) return STG_E_INVALIDPOINTER;
    ULONG done = 0;
    while (done < count && next_ < items_->size()) {
      const ElementSummary& item = (*items_)[next_];
      out[done] = item.stat;
      // Each returned element gets a fresh copy of its name, which the caller frees with
      // CoTaskMemFree.
      out[done].pwcsName =
          static_cast<LPOLESTR>(CoTaskMemAlloc((item.name.size() + 1) * sizeof(OLECHAR)));
      if (!out[done].pwcsName) return STG_E_INSUFFICIENTMEMORY;
      std::copy(item.name.begin(), item.name.end(), out[done].pwcsName);
      out[done].pwcsName[item.name.size()] = u'\0';
      ++done;
      ++next_;
    }
    if (fetched) *fetched = done;
    return done == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    size_t left = items_->size() - next_;
    // With 2 elements left, a skip of 5 moves to the end and returns S_FALSE.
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

  std::shared_ptr<const std::vector<ElementSummary>> items_;
  size_t next_ = 0;
};

}  // namespace

IEnumSTATSTG* MakeElementEnumerator(const Element& storage) {
  auto items = std::make_shared<std::vector<ElementSummary>>();
  for (const auto& [name, child] : storage.children) {
    ElementSummary summary{name, {}};
    // STATFLAG_NONAME leaves the name out of the shared record; Next adds one per returned
    // element.
    FillStat(*child, name, 0, STATFLAG_NONAME, &summary.stat);
    items->push_back(summary);
  }
  return new EnumStatStg(items);
}

}  // namespace com::storage
