// Draws figure records of a view into a canvas: dots, lines with their
// styles and arrowheads, fills, composites and reference figures (the rules
// are in bwfdm/FdmView.h).
#pragma once

#include <cstdint>
#include <optional>

#include "FdmCanvas.h"
#include "FdmLinePaths.h"
#include "FdmViewMapping.h"

namespace fdm {

class FigureDrawer {
 public:
  FigureDrawer(const View& view, const ViewMapping& mapping, Canvas& canvas);

  // A record given to the view: drawn unless its plane is hidden.
  void DrawGiven(const uint8_t* record);

 private:
  void Draw(const uint8_t* r, const Affine& place, int depth);
  void DrawDots(const uint8_t* r, const Affine& place);
  void DrawDot(POINT centre, int style, int diameter, COLORREF colour);
  // A line record, or an outline of a fill drawn with its own attributes.
  void DrawLine(const uint8_t* r, const Affine& place, bool asOutline);
  void DrawArrowhead(const DevicePath& path, bool atStart, int type, const Pen& pen, int weight);
  void DrawFill(const uint8_t* r, const Affine& place);
  void PaintFillInside(const uint8_t* r, const Area& area, const Affine& place);
  void DrawParts(const uint8_t* r, const Affine& place, int depth);
  void DrawReference(const uint8_t* r, const Affine& place, int depth);

  // The colour drawn for a record's colour: the feedback colour, or a grey
  // in a monochrome view.
  COLORREF Ink(uint32_t colour) const;
  // A line's width in pixels for its weight.
  int LineWidth(int weight) const;
  // The pen of a line record; none when its style draws nothing.
  std::optional<Pen> LinePen(const uint8_t* r) const;

  const View& view_;
  Canvas& canvas_;
  Affine toDevice_;
  double unit_;  // device pixels per document unit
  double zoom_;  // zoom / resolution
};

}  // namespace fdm
