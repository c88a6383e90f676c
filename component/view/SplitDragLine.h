// CSplitDragLine: the transparent child window laid over the view while
// the user drags a split box or a splitter bar. It shows the prospective
// split as a band of the frame width inverted on the view (exclusive-or,
// so that drawing the band again erases it).
#pragma once

#include <memory>

#include "zidu/Wnd.h"

class CDravDoc;
class CDravView;

// The percentage a split box's drag gives for a release at position along
// a pane of start s and length d: 0 within 19 pixels of the start, 100
// within two scroll bars (scrollBar) of the end, else the share of d; then
// below 10 becomes 0 and above 90 becomes 100. -1 for d <= 0.
int SplitBoxPercent(int position, int start, int length, int scrollBar);
// The same for a splitter bar's drag over its splitter's rectangle: 0 up
// to 18 pixels from the start, 100 within 18 pixels of the end.
int SplitBarPercent(int position, int start, int length);

class CSplitDragLine : public CWnd {
 public:
  // The update code the document posts for the duration of a drag.
  static constexpr uint32_t kDragUpdateCode = 0x202009C;

  static constexpr int kVerticalLine = 0;    // follows x
  static constexpr int kHorizontalLine = 1;  // follows y
  static constexpr char16_t kWindowName[] = u"DravSplitDrag";
  // Component cursor resources: of the split boxes and bars whose split
  // line moves in x or in y, and of the drag line of each orientation.
  static constexpr WORD kSplitCursorX = 317;
  static constexpr WORD kSplitCursorY = 318;
  static constexpr WORD kDragCursorVertical = 235;
  static constexpr WORD kDragCursorHorizontal = 236;
  // Sets the cursor of a split box or bar whose line has this orientation.
  static void UseSplitCursor(int orientation);

  CSplitDragLine(CDravDoc* document, CDravView* view, const RECT& area, int orientation);
  // Starts a drag for owner: the line over area, the mouse captured by
  // owner and the drag's update code posted; null (nothing started) when
  // the line's window cannot be made.
  static std::unique_ptr<CSplitDragLine> StartDrag(CDravView* view, HWND owner, const RECT& area,
                                                   int orientation);
  // Ends a drag: the band erased, the line destroyed, the capture released
  // and the update code withdrawn.
  static void EndDrag(std::unique_ptr<CSplitDragLine>* line, POINT point);
  // Creates the window over the area (view client coordinates) as a
  // transparent child of the view; FALSE when it cannot be made.
  BOOL CreateLine();
  // Moves the band to the point (view client coordinates); a point beyond
  // the area along the orientation only erases the band.
  void Follow(POINT point);
  // Removes the band when one is drawn.
  void Erase(POINT point);
  bool IsBandDrawn() const { return drawn_; }
  RECT GetArea() const { return area_; }
  int GetOrientation() const { return orientation_; }

 protected:
  void OnPaint();
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  DECLARE_MESSAGE_MAP()

 private:
  // The band for a point, in view client coordinates.
  RECT BandAt(POINT point) const;
  void DrawBand(POINT point);

  CDravDoc* document_;
  CDravView* view_;
  RECT area_;
  int orientation_;
  int thickness_;
  POINT last_{};
  bool drawn_ = false;
};
