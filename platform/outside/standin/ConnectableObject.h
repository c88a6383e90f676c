// A stand-in object of one interface that raises events: it counts its
// references, answers IUnknown, its interface and IConnectionPointContainer,
// and holds the one connection point its events go out through.
#pragma once

#include "com/ConnectionPoint.h"
#include "com/SimpleUnknown.h"

namespace outside::standin {

template <class Interface, const IID& kIid>
class ConnectableObject : public com::PairUnknown<Interface, kIid, IConnectionPointContainer,
                                                  IID_IConnectionPointContainer> {
 public:
  // events: the interface the sinks advised at the point implement.
  explicit ConnectableObject(REFIID events) : events_(events, this) {}
  ConnectableObject(const ConnectableObject&) = delete;
  ConnectableObject& operator=(const ConnectableObject&) = delete;

  HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override {
    com::ConnectionPoint* const all[] = {&events_};
    return com::EnumConnectionPointsOf(all, points);
  }
  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override {
    com::ConnectionPoint* const all[] = {&events_};
    return com::FindConnectionPointIn(all, iid, point);
  }

 protected:
  ~ConnectableObject() override = default;

  com::ConnectionPoint events_;
};

}  // namespace outside::standin
