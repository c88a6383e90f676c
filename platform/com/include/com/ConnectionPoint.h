// Connection points: how an object fires its events and property
// notifications to the sinks its container hands it. The object answers
// IConnectionPointContainer; each of its outgoing interfaces is an
// IConnectionPoint where sinks are advised (Advise answers a cookie) and
// unadvised (by that cookie).
//
// com::ConnectionPoint is the connection point of our objects: embedded in
// the object, sharing its reference count, keeping the sinks in advise
// order. Cookies count up from 1 and are never reused by the point. Firing
// calls every sink advised when the firing starts, in advise order, each
// held by a reference for its call, so a sink may unadvise itself (or
// another) while it is called; exceptions of a sink pass through to the
// firing code.
#pragma once

#include <span>
#include <vector>

#include "com/Dispatch.h"

inline constexpr IID IID_IConnectionPointContainer =
    com::MakeGuid("B196B284-BAB4-101A-B69C-00AA00341D07");
inline constexpr IID IID_IEnumConnectionPoints =
    com::MakeGuid("B196B285-BAB4-101A-B69C-00AA00341D07");
inline constexpr IID IID_IConnectionPoint = com::MakeGuid("B196B286-BAB4-101A-B69C-00AA00341D07");
inline constexpr IID IID_IEnumConnections = com::MakeGuid("B196B287-BAB4-101A-B69C-00AA00341D07");
inline constexpr IID IID_IPropertyNotifySink =
    com::MakeGuid("9BFBBC02-EFF1-101A-84ED-00AA00341D07");

struct IConnectionPointContainer;

struct CONNECTDATA {
  IUnknown* pUnk;
  DWORD dwCookie;
};

struct IEnumConnections : IUnknown {
  // Each sink handed out carries a reference for the caller.
  virtual HRESULT Next(ULONG count, CONNECTDATA* connections, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumConnections** copy) = 0;

 protected:
  ~IEnumConnections() = default;
};

struct IConnectionPoint : IUnknown {
  virtual HRESULT GetConnectionInterface(IID* iid) = 0;
  virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) = 0;
  // CONNECT_E_CANNOTCONNECT when the sink does not answer the interface.
  virtual HRESULT Advise(IUnknown* sink, DWORD* cookie) = 0;
  // CONNECT_E_NOCONNECTION for a cookie that names no connection.
  virtual HRESULT Unadvise(DWORD cookie) = 0;
  virtual HRESULT EnumConnections(IEnumConnections** connections) = 0;

 protected:
  ~IConnectionPoint() = default;
};

struct IEnumConnectionPoints : IUnknown {
  virtual HRESULT Next(ULONG count, IConnectionPoint** points, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumConnectionPoints** copy) = 0;

 protected:
  ~IEnumConnectionPoints() = default;
};

struct IConnectionPointContainer : IUnknown {
  virtual HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) = 0;
  // CONNECT_E_NOCONNECTION when the object has no point for iid.
  virtual HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) = 0;

 protected:
  ~IConnectionPointContainer() = default;
};

// What a control tells its container about its properties: a change made,
// or a change it asks leave for (S_FALSE refuses).
struct IPropertyNotifySink : IUnknown {
  virtual HRESULT OnChanged(DISPID id) = 0;
  virtual HRESULT OnRequestEdit(DISPID id) = 0;

 protected:
  ~IPropertyNotifySink() = default;
};

namespace com {

class ConnectionPoint final : public IConnectionPoint {
 public:
  // container is the owning object; the point lives and counts references
  // with it.
  ConnectionPoint(REFIID iid, IConnectionPointContainer* container);
  ~ConnectionPoint();
  ConnectionPoint(const ConnectionPoint&) = delete;
  ConnectionPoint& operator=(const ConnectionPoint&) = delete;

  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetConnectionInterface(IID* iid) override;
  HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
  HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
  HRESULT Unadvise(DWORD cookie) override;
  HRESULT EnumConnections(IEnumConnections** connections) override;

  REFIID Iid() const { return iid_; }
  size_t ConnectionCount() const { return connections_.size(); }

  // Calls Invoke(id, DISPATCH_METHOD, params) on every sink (the sinks of a
  // dispatch event interface); by-reference arguments carry the sinks'
  // answers back. Answers the first failure of a sink (every sink is still
  // called), else S_OK.
  HRESULT FireEvent(DISPID id, DISPPARAMS* params);
  // Tells every IPropertyNotifySink sink that the property changed.
  void FireOnChanged(DISPID id);
  // Asks every IPropertyNotifySink sink; false as soon as one refuses.
  bool FireOnRequestEdit(DISPID id);

 private:
  struct Connection {
    DWORD cookie;
    IUnknown* sink;  // as the connection interface, with the point's reference
  };
  // The sinks advised now, each with a reference for the caller.
  std::vector<IUnknown*> TakeSinks() const;

  IID iid_;
  IConnectionPointContainer* container_;
  std::vector<Connection> connections_;
  DWORD nextCookie_ = 1;
};

// IConnectionPointContainer's two methods over an object's points.
HRESULT FindConnectionPointIn(std::span<ConnectionPoint* const> points, REFIID iid,
                              IConnectionPoint** point);
HRESULT EnumConnectionPointsOf(std::span<ConnectionPoint* const> points,
                               IEnumConnectionPoints** enumerator);

}  // namespace com
