/*
 * Connects an object's events to the sinks that clients advise. Advise asks the sink for the
 * point's own interface and stores that pointer under a cookie; the Fire methods cast it back to
 * the event interface and call it. They work on a list taken beforehand with a reference per sink,
 * so a sink may unadvise itself or others while it runs. Points share the reference count of their
 * container, and the enumerators hand out snapshots that later changes do not touch.
 */
#include "com/ConnectionPoint.h"

#include <algorithm>

#include "com/SimpleUnknown.h"

namespace {

// The overloads let the one enumerator template count references for both item kinds: the sink
// inside a CONNECTDATA and a plain connection point pointer.
void AddRefItem(const CONNECTDATA& c) { c.pUnk->AddRef(); }
void ReleaseItem(const CONNECTDATA& c) { c.pUnk->Release(); }
void AddRefItem(IConnectionPoint* p) { p->AddRef(); }
void ReleaseItem(IConnectionPoint* p) { p->Release(); }

// An enumerator over a snapshot of items, each held by a reference while the
// snapshot lives and handed out with a further one.
template <class Base, class Item, const IID& kIid>
class SnapshotEnumerator final : public com::SimpleUnknown<Base, kIid> {
 public:
  explicit SnapshotEnumerator(std::vector<Item> items, size_t position = 0)
      : items_(std::move(items)), position_(position) {
    for (const Item& item : items_) AddRefItem(item);
  }

  HRESULT Next(ULONG count, Item* out, ULONG* fetched) override {
    // fetched may be null just when at most one item is asked for, since the return code then
    // tells whether it came.
    if (!out || (count > 1 && !fetched)) return E_POINTER;
    ULONG n = 0;
    // Stops at the end of the snapshot: with 3 items and position_ 2, Next(2) copies one item,
    // sets fetched to 1 and returns S_FALSE.
    for (; n < count && position_ < items_.size(); ++n, ++position_) {
      out[n] = items_[position_];
      AddRefItem(out[n]);
    }
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    size_t left = items_.size() - position_;
    // Clamped to what is left, so position_ never passes the end and the subtraction above cannot
    // wrap.
    position_ += std::min<size_t>(count, left);
    return count <= left ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    position_ = 0;
    return S_OK;
  }
  // The copy starts at the current position, and its constructor takes references of its own, so
  // either enumerator may go first.
  HRESULT Clone(Base** copy) override {
    if (!copy) return E_POINTER;
    *copy = new SnapshotEnumerator(items_, position_);
    return S_OK;
  }

 private:
  ~SnapshotEnumerator() {
    for (const Item& item : items_) ReleaseItem(item);
  }

  std::vector<Item> items_;
  size_t position_;
};

using ConnectionEnumerator =
    SnapshotEnumerator<IEnumConnections, CONNECTDATA, IID_IEnumConnections>;
using PointEnumerator =
    SnapshotEnumerator<IEnumConnectionPoints, IConnectionPoint*, IID_IEnumConnectionPoints>;

// Releases the sinks taken for one firing, also when a sink throws.
class SinkList {
 public:
  // Takes over the references already on the sinks and adds none; TakeSinks provides them.
  explicit SinkList(std::vector<IUnknown*> sinks) : sinks_(std::move(sinks)) {}
  ~SinkList() {
    for (IUnknown* sink : sinks_) sink->Release();
  }
  SinkList(const SinkList&) = delete;
  SinkList& operator=(const SinkList&) = delete;
  const std::vector<IUnknown*>& Sinks() const { return sinks_; }

 private:
  std::vector<IUnknown*> sinks_;
};

}  // namespace

namespace com {

ConnectionPoint::ConnectionPoint(REFIID iid, IConnectionPointContainer* container)
    : iid_(iid), container_(container) {}

ConnectionPoint::~ConnectionPoint() {
  for (const Connection& c : connections_) c.sink->Release();
}

HRESULT ConnectionPoint::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IConnectionPoint) {
    *object = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

// The point has no count of its own: a reference to it keeps the container, and so the point,
// alive. container_ itself is stored without a reference, as one would form a cycle.
ULONG ConnectionPoint::AddRef() { return container_->AddRef(); }
ULONG ConnectionPoint::Release() { return container_->Release(); }

HRESULT ConnectionPoint::GetConnectionInterface(IID* iid) {
  if (!iid) return E_POINTER;
  *iid = iid_;
  return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
  if (!container) return E_POINTER;
  container_->AddRef();
  *container = container_;
  return S_OK;
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
  if (!sink || !cookie) return E_POINTER;
  *cookie = 0;
  IUnknown* asInterface = nullptr;
  // The reference that QueryInterface adds is the one the connection keeps, so there is no AddRef
  // here. Storing the pointer for iid_, not the one passed in, is what makes the casts in the Fire
  // methods valid.
  if (FAILED(sink->QueryInterface(iid_, reinterpret_cast<void**>(&asInterface))) || !asInterface) {
    return CONNECT_E_CANNOTCONNECT;
  }
  connections_.push_back({nextCookie_, asInterface});
  *cookie = nextCookie_++;
  return S_OK;
}

HRESULT ConnectionPoint::Unadvise(DWORD cookie) {
  auto it = std::find_if(connections_.begin(), connections_.end(),
                         [cookie](const Connection& c) { return c.cookie == cookie; });
  if (it == connections_.end()) return CONNECT_E_NOCONNECTION;
  IUnknown* sink = it->sink;
  // Removed first, so a call back into this point from the sink's Release finds the list already
  // without it.
  connections_.erase(it);
  sink->Release();
  return S_OK;
}

HRESULT ConnectionPoint::EnumConnections(IEnumConnections** connections) {
  if (!connections) return E_POINTER;
  std::vector<CONNECTDATA> items;
  // Copied without a reference; the enumerator's constructor adds one for each item.
  for (const Connection& c : connections_) items.push_back({c.sink, c.cookie});
  *connections = new ConnectionEnumerator(std::move(items));
  return S_OK;
}

std::vector<IUnknown*> ConnectionPoint::TakeSinks() const {
  std::vector<IUnknown*> sinks;
  for (const Connection& c : connections_) {
    c.sink->AddRef();
    sinks.push_back(c.sink);
  }
  return sinks;
}

// A failing sink does not stop the round: if three sinks return S_OK, E_FAIL and E_NOTIMPL, all
// three are called and the result is E_FAIL, the first failure.
HRESULT ConnectionPoint::FireEvent(DISPID id, DISPPARAMS* params) {
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  SinkList sinks(TakeSinks());
  HRESULT first = S_OK;
  for (IUnknown* sink : sinks.Sinks()) {
    // The sinks were advised as the event interface, a dispatch interface.
    auto* dispatch = static_cast<IDispatch*>(sink);
    HRESULT hr = dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD,
                                  params ? params : &none, nullptr, nullptr, nullptr);
    if (FAILED(hr) && SUCCEEDED(first)) first = hr;
  }
  return first;
}

void ConnectionPoint::FireOnChanged(DISPID id) {
  SinkList sinks(TakeSinks());
  for (IUnknown* sink : sinks.Sinks()) static_cast<IPropertyNotifySink*>(sink)->OnChanged(id);
}

bool ConnectionPoint::FireOnRequestEdit(DISPID id) {
  SinkList sinks(TakeSinks());
  for (IUnknown* sink : sinks.Sinks()) {
    // One S_FALSE refuses the edit, and the sinks after it are not asked. With no sinks, or with
    // other answers including errors, the edit is allowed.
    if (static_cast<IPropertyNotifySink*>(sink)->OnRequestEdit(id) == S_FALSE) return false;
  }
  return true;
}

HRESULT FindConnectionPointIn(std::span<ConnectionPoint* const> points, REFIID iid,
                              IConnectionPoint** point) {
  if (!point) return E_POINTER;
  *point = nullptr;
  for (ConnectionPoint* p : points) {
    if (p->Iid() == iid) {
      // Counted on the container through ConnectionPoint::AddRef, so the caller's pointer keeps
      // the whole object alive.
      p->AddRef();
      *point = p;
      return S_OK;
    }
  }
  return CONNECT_E_NOCONNECTION;
}

HRESULT EnumConnectionPointsOf(std::span<ConnectionPoint* const> points,
                               IEnumConnectionPoints** enumerator) {
  if (!enumerator) return E_POINTER;
  *enumerator = new PointEnumerator(std::vector<IConnectionPoint*>(points.begin(), points.end()));
  return S_OK;
}

}  // namespace com
