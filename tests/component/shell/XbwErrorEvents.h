// The XbwError events a document fires, as its container hears them: a
// sink connected to the document's events for the object's lifetime.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "shell/DravDoc.h"
#include "shell/DravEvents.h"
#include "RouteEventSink.h"
#include "bwoleutl/OleUtlSinks.h"

class XbwErrorEvents {
 public:
  explicit XbwErrorEvents(CDravDoc* document) : sink_(new RouteEventSink) {
    document->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object_));
    EXPECT_EQ(S_OK, OleUtlConnectSink(object_, IID_DDravDocEvents, sink_, &cookie_));
  }
  ~XbwErrorEvents() {
    OleUtlDisconnectSink(object_, IID_DDravDocEvents, cookie_);
    object_->Release();
    sink_->Release();
  }
  XbwErrorEvents(const XbwErrorEvents&) = delete;
  XbwErrorEvents& operator=(const XbwErrorEvents&) = delete;

  // The two codes of each XbwError fired so far: the failure and the
  // component's error number.
  std::vector<std::pair<LONG, LONG>> Errors() const {
    std::vector<std::pair<LONG, LONG>> errors;
    for (const RouteEvent& event : sink_->events) {
      if (event.id == kEventXbwError) errors.emplace_back(event.args[0].lVal, event.args[1].lVal);
    }
    return errors;
  }

 private:
  RouteEventSink* sink_;
  IOleObject* object_ = nullptr;
  DWORD cookie_ = 0;
};
