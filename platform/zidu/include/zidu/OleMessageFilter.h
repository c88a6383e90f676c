// COleMessageFilter: the application's busy state towards the programs it
// serves. While the state is busy (begun more often than ended) calls from
// outside are to be answered "busy"; a modal dialog, for one, is a busy
// time. Begin and end nest.
#pragma once

#include "zidu/CmdTarget.h"

class COleMessageFilter : public CCmdTarget {
  DECLARE_DYNAMIC(COleMessageFilter)

 public:
  virtual void BeginBusyState() { ++busyCount_; }
  // An end without a begin changes nothing.
  virtual void EndBusyState() {
    if (busyCount_ > 0) --busyCount_;
  }
  bool IsBusy() const { return busyCount_ > 0; }
  int BusyCount() const { return busyCount_; }

 private:
  int busyCount_ = 0;
};
