// CGridSetup: the grid of one edit pane as macros see it (14 members by
// name): colours, line pattern, snapping, origin, intervals and snap
// divisions. It keeps no values of its own; each member reads or changes
// the pane's grid at the moment of the call, and every change redraws the
// pane. Lengths are in the document's user unit: reading divides by the
// axis's absolute unit scale, writing multiplies, the origin rounded half
// away from zero and the interval truncated toward zero.
//
// The grid setup holds the edit window that made it (its Parent) and runs
// that window's connected check before every member: once the pane has
// left its view, or the view its document, each member raises 0x20209B9.
#pragma once

#include "objectmodel/EditWindows.h"
#include "objectmodel/attributes/HeldObject.h"
#include "com/Guid.h"
#include "shared/InterfacePart.h"
#include "zidu/CmdTarget.h"

class CEditPane;

inline constexpr IID IID_IGridSetup = com::MakeGuid("6D252750-4A5C-11CF-86D9-0020AF9AAFFE");

class CGridSetup : public CCmdTarget {
  DECLARE_DYNCREATE(CGridSetup)

 public:
  CGridSetup();
  ~CGridSetup() override;

  // Binds the grid setup to window (holding a reference on it).
  void Bind(CEditWindow* window);
  CEditWindow& Window() const { return *window_; }
  // The window's connected check; the pane.
  CEditPane& ConnectedPane() const;

  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()

 private:
  HeldObject<CEditWindow> window_;
};
