// Draws figure records of a view into a canvas: dots, lines with their
// styles and arrowheads, fills, composites, reference figures and frames
// (the rules are in bwfdm/FdmView.h).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "FdmCanvas.h"
#include "FdmLinePaths.h"
#include "FdmViewMapping.h"
#include "bwgci/GciContext.h"

namespace fdm {

// A frame's device rectangle: whole pixels, right and bottom exclusive, not
// held to 32 bits (a frame may reach beyond them at a high zoom).
struct FrameRect {
  double left, top, right, bottom;
};

class FigureDrawer {
 public:
  // callback: the store's drawing callback (with its context), asked for
  // the presentations of paste frames.
  FigureDrawer(const View& view, const ViewMapping& mapping, Canvas& canvas,
               const DrawCallback& callback);
  ~FigureDrawer();
  FigureDrawer(const FigureDrawer&) = delete;
  FigureDrawer& operator=(const FigureDrawer&) = delete;

  // A record given to the view: drawn unless its plane is hidden. page and
  // index: where it is stored (-1 for a record given on its own), as the
  // callback is told.
  void DrawGiven(const uint8_t* record, int page = -1, int index = -1);
  // Asks the callback for the presentation of a paste frame whose block is
  // still empty; true when the frame has one to draw. Other records: false.
  static bool FetchPresentationOf(const uint8_t* record, int page, int index,
                                  const DrawCallback& callback);
  // Whether drawing a readable record may call the callback: a paste frame,
  // a reference figure (its source may hold one) or a composite holding
  // either, as deep as drawing goes.
  static bool MayCallBack(const uint8_t* record, int depth = 0);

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
  void DrawImageFrame(const uint8_t* r, const Affine& place);
  void DrawPasteFrame(const uint8_t* r, const Affine& place);
  void DrawText(const uint8_t* r, const Affine& place);
  // The device rectangle of a frame rectangle placed (its placed corners'
  // bounds, at least a pixel either way).
  FrameRect FrameBox(const uint8_t* rect, const Affine& place) const;
  void PaintFramePicture(const std::optional<Picture>& picture, const FrameRect& box,
                         bool transparent);

  // The colour drawn for a record's colour: the feedback colour, or a grey
  // in a monochrome view.
  COLORREF Ink(uint32_t colour) const;
  // A line's width in pixels for its weight.
  int LineWidth(int weight) const;
  // The pen of a line record; none when its style draws nothing.
  std::optional<Pen> LinePen(const uint8_t* r) const;

  const View& view_;
  Canvas& canvas_;
  const DrawCallback& callback_;
  int page_ = -1;  // where the record being drawn is stored
  int index_ = -1;
  HGCI text_ = nullptr;  // the character output's context, made on first use
  // Reference sources being drawn, outermost first, and how many more a
  // record given to the view may draw.
  std::vector<int> sourcesDrawn_;
  int sourcesLeft_ = 0;
  Affine toDevice_;
  double unit_;         // device pixels per document unit
  double zoom_;         // zoom / resolution of pattern tiles
  double deviceScale_;  // the output's dots per inch / 96
  // The path and pixels of the line being drawn, whose room one line leaves
  // to the next.
  DevicePath linePath_;
  std::vector<POINT> linePixels_;
};

}  // namespace fdm
