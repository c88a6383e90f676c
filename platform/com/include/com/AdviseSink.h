// Notifications an embedded or linked object sends its containers: data or
// view changed, renamed, saved, closed (IAdviseSink), and the holder an
// object keeps its containers' sinks in (OleAdviseHolder).
#pragma once

#include <cstdint>
#include <vector>

#include "com/DataObject.h"

struct IMoniker;

inline constexpr HRESULT OLE_E_NOCONNECTION = MakeHResult(0x80040004u);

struct IAdviseSink : IUnknown {
  virtual void OnDataChange(FORMATETC* format, STGMEDIUM* medium) = 0;
  virtual void OnViewChange(DWORD aspect, LONG index) = 0;
  virtual void OnRename(IMoniker* moniker) = 0;
  virtual void OnSave() = 0;
  virtual void OnClose() = 0;

 protected:
  ~IAdviseSink() = default;
};

namespace com {

// The sinks advised on one object, each under its cookie (from 1). The
// holder keeps a reference on every sink until it is unadvised or the
// holder goes. A notification reaches the sinks advised when it starts
// and still advised when their turn comes, so a sink may unadvise itself
// or another one from inside a notification.
class OleAdviseHolder {
 public:
  OleAdviseHolder() = default;
  ~OleAdviseHolder();
  OleAdviseHolder(const OleAdviseHolder&) = delete;
  OleAdviseHolder& operator=(const OleAdviseHolder&) = delete;

  HRESULT Advise(IAdviseSink* sink, DWORD* cookie);
  // OLE_E_NOCONNECTION for a cookie that names no sink.
  HRESULT Unadvise(DWORD cookie);
  size_t GetCount() const { return sinks_.size(); }

  void SendOnDataChange();
  void SendOnViewChange(DWORD aspect);
  void SendOnRename(IMoniker* moniker);
  void SendOnSave();
  void SendOnClose();

 private:
  struct Entry {
    DWORD cookie;
    IAdviseSink* sink;
  };
  template <typename Call>
  void Send(Call call);

  std::vector<Entry> sinks_;
  DWORD lastCookie_ = 0;
};

}  // namespace com
