// The line input mode (types 10, 11 and the straight road, railway and
// private railway 23, 30, 37): one straight line per gesture. Its sub-mode
// is read afresh at every event from the input setup (LineRoadMode for the
// styled types, LineHVMode for type 11, LineMode otherwise):
// 1 from the first point to the second; 2 about the first point as the
// midpoint; 3 through the first point, the second fixing the direction and
// the third the extent; 4 the common tangent of two picked circles.
//
// Type 11 snaps every direction to multiples of 45 degrees. A line drawn
// without style and with arrowheads in the current arrow settings is added
// as the composite of the line and its heads.
#pragma once

#include <cstdint>
#include <memory>

#include "figures/EllipseFigure.h"
#include "figures/LineFigure.h"
#include "interaction/FigureInputMode.h"

class CLineInputMode : public CFigureInputMode {
 public:
  // Gesture states.
  static constexpr int16_t kFollowing = 2;
  static constexpr int16_t kChoosingDirection = 5;
  static constexpr int16_t kFirstCirclePicked = 11;
  static constexpr int16_t kTangentChosen = 12;
  // Sub-modes.
  static constexpr int kEndPoint = 1;
  static constexpr int kCentre = 2;
  static constexpr int kThroughPoint = 3;
  static constexpr int kTangent = 4;
  // Guidance of the tangent sub-mode while idle and after the first pick,
  // and the operation guidance while a line follows the cursor (type 11:
  // none) and once its direction is fixed.
  static constexpr LONG kTangentIdleGuidance = 11;
  static constexpr LONG kTangentPickGuidance = 12;
  static constexpr LONG kLineOperationGuidance = 41;
  static constexpr LONG kFixedOperationGuidance = 43;
  // Cursors of the tangent sub-mode: over a circle, over nothing, drawing.
  static constexpr int kCircleCursor = 31;
  static constexpr int kNoCircleCursor = 4;
  static constexpr int kDrawingCursor = 2;
  // The distance of the second point of a tangent at touching-inside
  // circles from the touching point.
  static constexpr int32_t kInsideTangentReach = 400;

  // Circle-pair configurations (ClassifyCirclePair).
  static constexpr int16_t kIdentical = -1;
  static constexpr int16_t kInside = 0;
  static constexpr int16_t kTouchingInside = 1;
  static constexpr int16_t kIntersecting = 2;
  static constexpr int16_t kTouchingOutside = 3;
  static constexpr int16_t kApart = 4;

  // horizontalVertical 1 for type 11; style 0, 57, 27 or 58.
  CLineInputMode(CDravDoc* document, int32_t horizontalVertical, int32_t style);
  ~CLineInputMode() override;

  BOOL BeginMode() override;
  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnEscapeKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnBackspaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  // Shift (not repeated) centres a line whose direction is fixed
  // (sub-modes 3 and 4) at once; other keys do nothing.
  int OnKeyDown(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) override;
  int OnKeyUp(UINT, UINT, UINT, int, int32_t, int32_t) override { return 1; }

  // How circle records a and b (kind 4, centre at 16 and 20, radii at 24)
  // lie to each other: kIdentical, kInside, kTouchingInside,
  // kIntersecting, kTouchingOutside or kApart.
  static int16_t ClassifyCirclePair(const uint8_t* a, const uint8_t* b);
  // The common tangent of circle 1 and circle 2 whose touching points lie
  // nearest to the picks q1 and q2: the classification, and for 1 or more
  // the tangent's two points (touching flag set for touching circles).
  // Both circles have a radius above 0 (the mode refuses others).
  static int16_t ComputeCommonTangent(HFDM store, const uint8_t* circle1, const uint8_t* circle2,
                                      FDMPOINT q1, FDMPOINT q2, FDMPOINT* t1, FDMPOINT* t2,
                                      bool* touching);
  // The point of the line a·x + b·y + c = 0 nearest the cursor along an
  // axis (through first when the line is parallel to an axis).
  static FDMPOINT ProjectOntoLine(const int32_t line[3], FDMPOINT first, FDMPOINT cursor);

 protected:
  void ShowIdleGuidance() override;

  // The gesture's steps, open to the measure mode, which measures the line
  // instead of adding it.
  enum OverlayIndex : size_t { kStartMarker, kLineOverlay, kEndMarker };

  int SubMode() const;
  uint8_t* Line() { return line_->GetRecord(); }
  FDMPOINT LineStart();
  FDMPOINT LineEnd();
  void SetLine(FDMPOINT start, FDMPOINT end);
  void StoreLineEquation();
  void RefreshLine(UINT keys);

  int BeginLine(UINT keys, int page, FDMPOINT point);
  void TrackLine(UINT keys, FDMPOINT point);
  int FinishLine(UINT keys, int page, FDMPOINT point);
  int BuildArrowFigure(int page);
  int BeginThroughPoint(UINT keys, int page, FDMPOINT point);
  void TrackThroughPoint(UINT keys, FDMPOINT point);
  int FixThroughPointLine(UINT keys, int page, FDMPOINT point);
  void TrackFixedLine(UINT keys, FDMPOINT point);
  int PickTangentCircle(UINT keys, int page, FDMPOINT point);
  void TrackTangent(int page, FDMPOINT point);
  int FixTangentLine(int page);
  // The circle figure under the point: its number (-1 for none) and, when
  // it is a circle, its record in circle (false otherwise).
  int PickCircleAt(int page, FDMPOINT point);
  bool ReadCircle(int page, int number, CEllipseFigure* circle);
  // Right button and Backspace while a gesture runs.
  int StepBack(UINT keys, int page, FDMPOINT point);
  // The common start of a gesture at the point; the start point.
  FDMPOINT StartGesture(UINT keys, int page, FDMPOINT point, bool* continued);

  int32_t horizontalVertical_;
  int16_t touching_ = 0;
  FDMPOINT point1_{};
  FDMPOINT point2_{};
  int32_t equation_[3] = {};
  std::unique_ptr<CLineFigure> line_;
  std::unique_ptr<CEllipseFigure> circle1_;
  std::unique_ptr<CEllipseFigure> circle2_;
  int16_t circle1Number_ = -1;
};
