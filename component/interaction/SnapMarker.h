// CSnapMarker: the small mark a pane shows at the point its figure snapping
// found: a square of 10 pixels around the point, drawn by exclusive-or in
// the colour 0x808000 through the component's graphics context on the
// pane's device context, so that drawing it twice at one place takes it
// off again.
#pragma once

#include "bwfdm/FdmTypes.h"
#include "bwgci/GciContext.h"
#include "win/Geometry.h"

class CEditPane;

class CSnapMarker {
 public:
  static constexpr int32_t kMarkSize = 10;
  static constexpr COLORREF kMarkColour = 0x808000;
  static constexpr LONG kNoPoint = -1;

  // Draws through context on the pane's window (both outlive the marker).
  CSnapMarker(CEditPane* pane, HGCI context) : pane_(pane), context_(context) {}

  // Takes the mark off its old point when shown and draws it at the
  // document point.
  void Show(FDMPOINT point);
  // Takes the mark off when shown; the point becomes (-1, -1).
  void Hide();

  bool IsShown() const { return shown_; }
  // The client point of the mark, (-1, -1) when none.
  POINT GetPoint() const { return point_; }

 private:
  void Draw(POINT at);

  CEditPane* pane_;
  HGCI context_;
  bool shown_ = false;
  POINT point_{kNoPoint, kNoPoint};
};
