// The view window's panes: the pane collection of the window, its current
// pane and that pane's grid setup. Each constructor binds at once through a
// temporary proxy of the parent (the window, the pane collection, the
// pane), which ends before the constructor returns; the rules are those of
// ComponentBinding.h with autoRelease kept for an unusable child. Without a
// document window every one of them is left empty, without an error.
#pragma once

#include "ComponentBinding.h"
#include "ScriptObjectProxy.h"

namespace core {

// The window's "Panes" collection (the window's method "Panes" sent its
// optional argument omitted). "Current" is the current pane; "Item" takes
// the caller's index as it is (the event dispatcher sends the 32-bit 1).
#define BW_PANES_MEMBERS(X)      \
  X(Item, Method, kObject, kAny) \
  X(Current, Method, kObject)
class CPanesProxy : public CScriptObjectProxy {
 public:
  CPanesProxy() { AttachPanes(); }
  BW_PANES_MEMBERS(BW_PROXY_MEMBER)

 private:
  void AttachPanes();
};

// One pane of the view window: what it displays and snaps to, its zoom and
// back colour, the page and planes it shows (planes as texts of plane
// letters; "ViewPage" as any value), its scrolling, splitting and
// registered views, and its grid setup.
#define BW_PANE_MEMBERS(X)                                         \
  X(DisplayAssistLine, GetPut, kBool)                              \
  X(DisplayGrid, GetPut, kBool)                                    \
  X(DisplayMargin, GetPut, kBool)                                  \
  X(DisplayScaleGuide, GetPut, kBool)                              \
  X(UseBackColor, GetPut, kShort)                                  \
  X(Zoom, GetPut, kDouble)                                         \
  X(ZoomSpecial, GetPut, kLong)                                    \
  X(DisplayView, GetPut, kBool)                                    \
  X(DisplayScale, GetPut, kBool)                                   \
  X(BackColor, GetPut, kLong)                                      \
  X(ViewPage, GetPutValue)                                         \
  X(InputPlane, GetPut, kText)                                     \
  X(ViewPlane, GetPut, kText)                                      \
  X(SelectPlane, GetPut, kText)                                    \
  X(ViewBackPages, GetPut, kText)                                  \
  X(DisplayDeskTop, GetPut, kBool)                                 \
  X(DraftMode, GetPut, kShort)                                     \
  X(EditPageMode, Get, kShort)                                     \
  X(BorderScaleGuide, Get, kObject)                                \
  X(SnapAssistLine, GetPut, kBool)                                 \
  X(SnapScale, GetPut, kBool)                                      \
  X(SnapScaleGuide, GetPut, kBool)                                 \
  X(BackPageOverlap, GetPut, kBool)                                \
  X(BackPageOverlapPage, GetPut, kShort)                           \
  X(Split, Method, kNone, kShort, kShort)                          \
  X(KeyScroll, Method, kNone, kShort)                              \
  X(MoveScreen, Method, kNone, kShort, kShort, kBool)              \
  X(ViewJump, Method, kNone, kAny, kBool, kBool, kBool, kBool)     \
  X(PreZoom, Method, kNone)                                        \
  X(DisplayLeft, Get, kLong)                                       \
  X(DisplayTop, Get, kLong)                                        \
  X(DisplayRight, Get, kLong)                                      \
  X(DisplayBottom, Get, kLong)                                     \
  X(RenewDisplayRegion, Method, kNone, kLong, kLong, kLong, kLong) \
  X(GridSetup, Get, kObject)
class CPaneProxy : public CScriptObjectProxy {
 public:
  CPaneProxy() { AttachCurrentPane(); }
  BW_PANE_MEMBERS(BW_PROXY_MEMBER)

 private:
  void AttachCurrentPane();
};

// The current pane's grid: colours, pattern, origin, intervals and snap
// divisions.
#define BW_GRID_SETUP_MEMBERS(X)     \
  X(Color, GetPut, kLong)            \
  X(Pattern, GetPut, kShort)         \
  X(SnapMode, GetPut, kBool)         \
  X(OriginalPointX, GetPut, kDouble) \
  X(OriginalPointY, GetPut, kDouble) \
  X(IntervalX, GetPut, kDouble)      \
  X(IntervalY, GetPut, kDouble)      \
  X(SnapDivideX, GetPut, kShort)     \
  X(SnapDivideY, GetPut, kShort)     \
  X(DivideColor, GetPut, kLong)
class CGridSetupProxy : public CScriptObjectProxy {
 public:
  CGridSetupProxy() { AttachGridSetup(); }
  BW_GRID_SETUP_MEMBERS(BW_PROXY_MEMBER)

 private:
  void AttachGridSetup();
};

}  // namespace core
