// What the host's road tests do as a user would and what they look at: the
// messages handled, a window drawn afresh and its picture read back, and
// the figures of a document counted through its automation.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "WindowPicture.h"
#include "shared/ByNameCalls.h"
#include "win/Paint.h"

namespace hosttest {

inline void PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// The window with its children drawn afresh, written as a PNG and read back.
inline testsupport::Picture RedrawnWindowPicture(HWND window, const std::string& name) {
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PumpMessages();
  return testsupport::WrittenWindowPicture(window, name);
}

// Selects every figure of the document's current page through its range
// and answers how many there are.
inline int32_t SelectAllFigures(IScriptObject* drawing) {
  shared::OwnedScriptValue range;
  EXPECT_TRUE(shared::CallMethodByName(drawing, u"Range", &range, 0, nullptr));
  IScriptObject* rangeObject = range.GetObject();
  if (!rangeObject) return -1;
  shared::OwnedScriptValue count;
  EXPECT_TRUE(shared::CallMethodByName(rangeObject, u"SelectAll", &count, 0, nullptr));
  rangeObject->Release();
  return count.ToLong();
}

}  // namespace hosttest
