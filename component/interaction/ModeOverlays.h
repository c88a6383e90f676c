// The overlays the mouse modes draw with: the figure a mode is drawing,
// point and anchor markers, the rubber band, the handles of a Bezier
// anchor and a growing trace. Each keeps its current picture and the one
// it drew last; Commit makes the current one the drawn one.
//
// Figure-store overlays (the figure, the point marker, the rubber band, the
// trace) draw work records (plane 255, kind-word bit 9) through the pane's
// figure-store view in the store's feedback mode; bitmap overlays (the
// Bezier handles, the anchor marker) copy cells of bitmap 390 (column 15 on
// dark panes): the 5 x 5 ring at (0, 6), the 6 x 6 filled square at (0, 0)
// and the 9 x 9 filled diamond at (6, 0), each centred on its point.
//
// Rule of ours: the Bezier handle overlay remembers with its drawn handle
// points the anchor, visibility and locked state it drew them with, so that
// a change of those between two draws still takes off what was drawn.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "interaction/ModeOverlayManager.h"

// The live figure of a mode: drawn as the live record (drawn 1) or as the
// work copy of it last committed (drawn 0).
class CFigureOverlay : public CModeOverlay {
 public:
  // The live record becomes a work record; the work copy is null when it
  // cannot be made.
  CFigureOverlay(CDravDoc* document, int16_t page, CFigureObject* live);
  ~CFigureOverlay() override;
  // Takes another live figure (null detaches it and drops the work copy):
  // its record becomes a work record and a work copy of it is made; false
  // when the copy cannot be made.
  bool SetShape(CFigureObject* live);
  void Draw(CEditPane* pane) override;
  // Deletes the work copy.
  void OnDestroy() override;
  CFigureObject* GetFigure() override { return work_.get(); }
  void Commit() override;

 private:
  CFigureObject* live_;
  std::unique_ptr<CFigureObject> work_;
};

// A marker of two strokes of half-length h, the document length of 12
// pixels: style 1 a plus, style 0 a diagonal cross reaching d = 7h/10 along
// each axis.
class CPointMarkerOverlay : public CModeOverlay {
 public:
  static constexpr int kCrossStyle = 0;
  static constexpr int kPlusStyle = 1;

  CPointMarkerOverlay(CDravDoc* document, int16_t page, FDMPOINT point, int style);
  void Draw(CEditPane* pane) override;
  void SetPoint(FDMPOINT point) override { point_ = point; }
  void Commit() override { drawnPoint_ = point_; }

 private:
  FDMPOINT point_;
  FDMPOINT drawnPoint_;
  int style_;
};

// A closed rectangle between two corners, dashed (line style bits 1)
// unless the program-wide selection method is 2 (solid). Colour mode 1
// draws in red, only while the active view's second feedback switch is on,
// and is bound to the selection (HideAll (0) and ShowAll (0) leave it).
class CRubberBandOverlay : public CModeOverlay {
 public:
  static constexpr int kRedColourMode = 1;

  CRubberBandOverlay(CDravDoc* document, int16_t page, FDMPOINT first, FDMPOINT second,
                     int colourMode);
  void Draw(CEditPane* pane) override;
  int IsDegenerate() override;
  int IsBoundToSelection() override { return colourMode_; }
  void AssignPage(int16_t page) override {}
  // Moves the second corner.
  void SetPoint(FDMPOINT point) override;
  void Commit() override;

 protected:
  int16_t PageOfPicture() const override { return IsDrawn() ? GetPage() : drawnPage_; }

 private:
  void Rebuild();

  int colourMode_;
  FDMPOINT first_;
  FDMPOINT second_;
  std::vector<uint8_t> current_;
  std::vector<uint8_t> drawn_;
  int16_t drawnPage_;
};

// The two handles of a Bezier anchor: per visible handle (handle 0 not
// while locked) the ring cell on the handle point and a one-pixel line
// from the anchor to it (0x00FFFF on light panes, 0xFFFF00 on dark ones).
class CBezierHandleOverlay : public CModeOverlay {
 public:
  CBezierHandleOverlay(CDravDoc* document, int16_t page, FDMPOINT anchor);
  void Draw(CEditPane* pane) override;
  void SetPoints(FDMPOINT first, FDMPOINT second) override;
  // The anchor is the point given; the curve's record is not needed for it.
  void SetAnchor(const uint8_t* record, FDMPOINT point) override;
  void SetVisibility(int first, int second) override;
  void SetLocked(int locked) override;
  void Commit() override { drawn_ = current_; }

 private:
  struct Picture {
    FDMPOINT anchor{};
    std::array<FDMPOINT, 2> handles{};
    std::array<int, 2> visible{};
    int locked = 0;
  };
  Picture current_;
  Picture drawn_;
};

// A marker at a point: size value 1 the 6 x 6 filled square, any other
// value the 9 x 9 filled diamond.
class CAnchorMarkerOverlay : public CModeOverlay {
 public:
  CAnchorMarkerOverlay(CDravDoc* document, int16_t page, FDMPOINT point, int sizeValue);
  void Draw(CEditPane* pane) override;
  // 1 becomes 0, any other value 1; answers the new value.
  int ToggleState() override;
  void Commit() override { drawnSize_ = size_; }

 private:
  FDMPOINT point_;
  int size_;
  int drawnSize_;
};

// A path of up to 700 points as an open trace polyline, drawn in red.
class CTraceOverlay : public CModeOverlay {
 public:
  static constexpr int kMaxPoints = 700;

  CTraceOverlay(CDravDoc* document, int16_t page, FDMPOINT first);
  void Draw(CEditPane* pane) override;
  // Appends while fewer than 700 points are held.
  void AddPoint(FDMPOINT point) override;
  // Removes the last point; the first stays.
  void RemoveLastPoint() override;
  void Commit() override { drawn_ = points_; }
  int GetPointCount() const { return static_cast<int>(points_.size()); }

 private:
  std::vector<FDMPOINT> points_;
  std::vector<FDMPOINT> drawn_;
};
