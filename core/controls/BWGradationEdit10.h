// The gradation edit: a preview of a whole gradation (its kind, centre,
// angle and colour stops) in which the user drags the centre point or
// turns the angle. The dialog copies the colours into its table and sets
// the shape through properties; the user's changes come back as events 1
// (centre x), 2 (centre y) and 3 (angle).
#pragma once

#include <memory>
#include <vector>

#include "ControlNumbers.h"
#include "Gradation.h"
#include "TransitionColorTable.h"

class CBxGradationEditAccessible;

class BWGradationEdit10 : public CBxNumberedCtrl<BWGradationEdit10> {
 public:
  // The preview lies this far inside the client area.
  static constexpr int kInset = 3;
  enum DragMode { kNoDrag = 0, kTurning = 1, kMoving = 2 };

  BWGradationEdit10();
  ~BWGradationEdit10() override;
  static std::span<const Entry> Numbers();
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  CBxAccessible& Accessible() override;

  CBxTransitionColorTable& Table() { return table_; }
  const CxbwGradation& Shape() const { return gradation_; }
  int Drag() const { return drag_; }
  // The client area less kInset on every side.
  RECT PreviewRect() const;
  // What the renderer is handed: the shape and the table's stops.
  std::vector<uint8_t> Description() const;
  // The angle from the centre toward a point, both in the 0 .. 100 space
  // with y growing downward: counter-clockwise from the right, 0 .. 359.
  static int AngleToward(int dx, int dy);

  // The changes the user makes (by the mouse or the accessible object):
  // each refuses a value out of range or unchanged and answers whether it
  // took it; a change fires its event and repaints.
  bool UserSetCentreX(int x);
  bool UserSetCentreY(int y);
  bool UserSetAngle(int angle);

 private:
  HRESULT GetEndColor(VARIANT* value);
  HRESULT PutEndColor(const VARIANT& value);
  HRESULT GetStartColor(VARIANT* value);
  HRESULT PutStartColor(const VARIANT& value);
  HRESULT GetCentreX(VARIANT* value);
  HRESULT PutCentreX(const VARIANT& value);
  HRESULT GetCentreY(VARIANT* value);
  HRESULT PutCentreY(const VARIANT& value);
  HRESULT GetKind(VARIANT* value);
  HRESULT PutKind(const VARIANT& value);
  HRESULT GetAngle(VARIANT* value);
  HRESULT PutAngle(const VARIANT& value);
  HRESULT GetTable(VARIANT* value);
  // Applies a shape setter unless dragging or unchanged; repaints a change.
  bool ChangeShape(bool (CxbwGradation::*set)(int32_t), int32_t now, int32_t value);
  void Repaint();

  void Paint();
  void OnButtonDown(POINT point);
  void OnMouseMove(POINT point);
  void OnButtonUp(POINT point);
  void EndDrag();
  // The centre in pixels: for the mark, and for the angle line.
  POINT MarkCentre() const;
  POINT LineCentre() const;
  // Inverting strokes, so that drawing them twice takes them away.
  void DrawCentreMark(HDC dc) const;
  void DrawTrackingLine(HDC dc, POINT point) const;
  void DrawTrackingOnWindow(POINT point);

  CBxTransitionColorTable table_;
  CxbwGradation gradation_;
  int drag_ = kNoDrag;
  POINT last_{};
  std::unique_ptr<CBxGradationEditAccessible> accessible_;
};
