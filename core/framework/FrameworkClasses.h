// The framework's classes known to the class library by name: loading the
// core enters the run-time class record of each into the core's class
// list, so that the class library's run-time class queries and creation by
// name find them while the core's module state is current.
#pragma once

#include "zidu/CmdTarget.h"
#include "zidu/Wnd.h"

// Control wrappers of outside controls the framework makes by class: plain
// windows of the class library with their own run-time class.
class CxbwGijRGCtrlWrap : public CWnd {
  DECLARE_DYNCREATE(CxbwGijRGCtrlWrap)
};
class CxbwGijCVCtrlWrap : public CWnd {
  DECLARE_DYNCREATE(CxbwGijCVCtrlWrap)
};
class CxbwThesaurusSearchCtrl : public CWnd {
  DECLARE_DYNCREATE(CxbwThesaurusSearchCtrl)
};

// The host's tray icon. The core never makes one; it only tests objects
// against its run-time class.
class CBxTrayIcon : public CCmdTarget {
  DECLARE_DYNAMIC(CBxTrayIcon)
};
