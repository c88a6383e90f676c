// What the circle and the ellipse input modes share: a working circle or
// ellipse record (kind 4) and a guide line shown while dragging, the
// radius limits, the choice of an arc's start and end, and the hand-over of
// the finished figure (as it is, as a Bezier curve under output form 2, or
// as a fill of it when the current interior's fill switch is on and no
// style is set).
//
// Every setting is read afresh through the document's current input-mode
// type; nothing is kept from construction.
#pragma once

#include <cstdint>
#include <memory>

#include "figures/EllipseFigure.h"
#include "figures/LineFigure.h"
#include "interaction/FigureInputMode.h"

class CEllipticInputMode : public CFigureInputMode {
 public:
  static constexpr int16_t kSizing = 2;
  static constexpr int16_t kSizingFirst = 5;
  static constexpr int16_t kChoosingArcStart = 10;
  static constexpr int32_t kMaxRadius = 25400;
  static constexpr int32_t kLeastRadius = 10;
  // Output form 2 hands the figure over as a Bezier curve.
  static constexpr int16_t kBezierOutput = 2;
  static constexpr LONG kGuidance40 = 40;
  static constexpr LONG kGuidance41 = 41;
  static constexpr LONG kGuidance42 = 42;

  CEllipticInputMode(CDravDoc* document, int32_t style);
  ~CEllipticInputMode() override;

  BOOL BeginMode() override;
  int OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnEscapeKey(UINT modifiers, int page, int32_t x, int32_t y) override;

  // The least radius: 10, or half the line weight in whole millimetres
  // times 40, plus 10.
  int32_t MinimumRadius() const;
  // The working record (kind 4).
  const uint8_t* GetWorkRecord() const { return ellipse_->GetRecord(); }

 protected:
  enum OverlayIndex : size_t { kPressMarker, kFigureOverlay, kGuideOverlay, kSecondMarker };

  // The settings of the document's current type.
  virtual int Construction() const = 0;
  virtual int ShapeIndex() const = 0;
  virtual int OutputForm() const = 0;

  uint8_t* Work() { return ellipse_->GetRecord(); }
  FDMPOINT Centre();
  void SetCentre(FDMPOINT centre);
  void SetRadii(int32_t rx, int32_t ry);
  int32_t RadiusX();
  int32_t RadiusY();
  void SetAngles(int start, int end);
  int StartAngle();
  int EndAngle();
  void SetRotation(int rotation);
  int Rotation();
  FDMPOINT GuideStart();
  FDMPOINT GuideEnd();
  void SetGuide(FDMPOINT start, FDMPOINT end);
  // Both radii into max(minimum, 10) .. 25400.
  void ClampRadii();
  // Equal start and end give the full turn.
  void NormaliseFullTurn();

  // The common start (steps before the state is chosen): the start point;
  // *continued when Ctrl moved it. pick: the style target pick at it.
  FDMPOINT StartCommon(UINT keys, int page, FDMPOINT point, bool pick, bool* continued);
  // The guide line ends at the point, the overlays are redrawn and the
  // coordinate window takes the record.
  void RefreshShape(UINT keys, FDMPOINT point);
  // State 10: the arc's start follows the point; the guide starts at the
  // centre when guideFromCentre.
  void TrackArcStart(UINT keys, FDMPOINT point, bool guideFromCentre);
  // State 2 of an arc: its end (phase 1 takes the saved start, or for the
  // circle the point's angle; phase 2 the end).
  void UpdateArcAngles(UINT keys, FDMPOINT point, bool circle);
  // Ends the gesture and hands the figure over (steps 2-7 of finishing).
  int FinishCommon(UINT keys, int page);

  uint16_t arcPhase_ = 0;
  uint16_t arcStart_ = 0;
  FDMPOINT press_{};
  std::unique_ptr<CEllipseFigure> ellipse_;
  std::unique_ptr<CLineFigure> guide_;

 private:
  void StoreEndPoint(UINT keys);
  std::unique_ptr<CFigureObject> BuildFigure();
};
