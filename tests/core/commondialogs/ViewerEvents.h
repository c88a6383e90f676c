// Events of the viewer control as its site routes them to the window that
// holds it (CN_EVENT through OnCmdMsg), for the download and viewer window
// tests.
#pragma once

#include <gtest/gtest.h>

#include "../../core/framework/FileDialogControls.h"
#include "zidu/CmdTarget.h"

namespace filedialogtest {

// The loading event (code, an ignored value, value) of the control id.
inline void FireLoading(CCmdTarget& target, UINT id, LONG code, LONG value) {
  VARIANT args[3];  // last first
  for (VARIANT& arg : args) {
    VariantInit(&arg);
    arg.vt = VT_I4;
  }
  args[2].lVal = code;
  args[1].lVal = 555;
  args[0].lVal = value;
  DISPPARAMS params{args, nullptr, 3, 0};
  AFX_EVENT event;
  event.m_dispid = CxbwViewerCtrl::kLoadingEvent;
  event.m_pDispParams = &params;
  EXPECT_TRUE(target.OnCmdMsg(id, CN_EVENT, &event, nullptr));
}

}  // namespace filedialogtest
