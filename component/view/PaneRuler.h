// CPaneRuler: one of a pane's two rulers, above its drawing area
// (horizontal, window style bit 0x1) or left of it (vertical). A ruler
// shows the document's coordinates in the document's unit with its origin
// and axis directions: tick spacing chosen from the zoom, labelled major
// ticks, the origin mark, the page's scale guides, the mouse position as a
// thin exclusive-or mark and, on the horizontal ruler, the unit name.
// The two painters are twins that differ only in the axis they use.
//
// Steps: the minor step is the first of 1, 2, 5, 10, 20, ... (inches: 1, 2,
// 4, 8, ..., or their halves below 1) not below the user length of 6
// pixels (at least 0.05); the major step the first such multiple of the
// minor step that is a whole number and not below the length of the
// unit's integer digits x 6 + 10 pixels (at least 1). A major step that
// would pass the page's larger side without becoming whole is the user
// length of 32767 document units.
//
// Rules of ours where the ruler's description leaves room: the ruler colours
// come from the application's system-colour cache (face as background,
// button text for ticks and labels, shadow for the edge, highlight) with a
// red origin mark; the label glyphs are our own 5 x 7 digits in an 8 x 8
// cell; on the vertical ruler a reversed y axis puts the labels above their
// ticks (the twin of right alignment on the horizontal ruler).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "view/PagePlaneSettings.h"
#include "view/PaneToolTip.h"
#include "zidu/Wnd.h"

class CDravControlApp;
class CDravDoc;
class CEditPane;

struct RulerColours {
  COLORREF tick;
  COLORREF edge;
  COLORREF originFill;
  COLORREF highlight;
  COLORREF text;
  COLORREF background;
};
RulerColours ReadRulerColours(const CDravControlApp& app);

class CPaneRuler : public CWnd {
 public:
  static constexpr DWORD kHorizontal = 0x0001;
  // The ruler's thickness in pixels.
  static constexpr int kThickness = 18;
  static constexpr int kNoMark = -1;
  // Unit codes.
  static constexpr int kUnitMillimetre = 0;
  static constexpr int kUnitInch = 1;
  static constexpr int kUnitUser = 2;
  static constexpr size_t kMaxUnitName = 9;
  // Label flags: bit 0 right-aligned (ends at x), bit 1 the across-axis
  // shift (8 pixels up on the horizontal ruler; on the vertical one the
  // label then runs upward from y instead of ending at y).
  static constexpr int kLabelRightAligned = 1;
  static constexpr int kLabelShifted = 2;
  // A label character's advance in pixels.
  static constexpr int kLabelAdvance = 6;

  explicit CPaneRuler(CEditPane* pane) : pane_(pane) {}
  // Creates the ruler as a child of parent; style carries kHorizontal for
  // the horizontal ruler and WS_VISIBLE when shown.
  BOOL CreateRuler(HWND parent, UINT id, DWORD style);
  bool IsHorizontal() const { return (GetStyle() & kHorizontal) != 0; }
  CEditPane* GetPane() const { return pane_; }
  CDravDoc* GetDocument() const;

  // Sets the major and minor steps for the pane's zoom and the document's
  // unit; answers the minor step.
  double ComputeSteps();
  double GetMajorStep() const { return major_; }
  double GetMinorStep() const { return minor_; }
  // The step series walk from start towards target (see the header's
  // opening); limit is the user length of the page's larger side and
  // fallback the user length of 32767 document units.
  static double NiceStep(double start, double target, bool integral, bool binary, double limit,
                         double fallback);
  // Widens [first, last] (put in order) to whole multiples of step, with
  // widenFirst and widenLast (0 or 1) more steps on each side.
  static void AlignRange(double* first, double* last, double step, int widenFirst, int widenLast);
  // The unit box's width for a unit code and ruler thickness; name is the
  // user unit's (unit 2).
  static int UnitBoxWidth(int unit, int thickness, std::u16string_view name);
  // The unit box's text: "mm", "inch", or the user unit's name ("user" when
  // it has none).
  static std::u16string UnitText(int unit, std::u16string_view name);
  // The label of a value: its integer part in decimal digits, with a minus
  // sign when negative.
  static std::string LabelText(double value);
  // Where a label of count characters starts along the axis for a tick at
  // position: after the tick, or ending before it when the axis is reversed.
  static int LabelStart(int tick, int count, bool reversed);

  // Moves the mouse-position mark to the point (ruler client coordinates)
  // or removes it (null); drawn in exclusive-or so that it never repaints
  // the ruler.
  void SetMark(const POINT* point);
  int GetMarkPosition() const { return mark_; }
  // The unit box's width on the horizontal ruler now (0 on the vertical).
  int GetUnitBoxWidth() const;
  const PaneToolTip& GetToolTip() const { return tip_; }

  // Mouse handling (PaneRulerMouse.cpp). The hit tests take a point in
  // the ruler's client coordinates: the origin of the ruler's axis, the
  // first guide of the current page that the ruler measures, within the
  // edit set-up's aperture; the unit cell of the horizontal ruler.
  bool HitsOrigin(POINT point) const;
  int HitGuide(POINT point) const;
  bool HitsUnitCell(POINT point) const;
  bool IsDragging() const { return originDrag_ || guideDrag_; }
  // Ends a guide drag (a new guide is dropped) or an origin drag.
  void CancelDrag();
  // Moves the tracking marks to the point, or erases them for null.
  void Track(const POINT* point);
  // Sets the origin of the ruler's axis from the point.
  void DropOrigin(POINT point);
  // Takes over a guide dragged out of the other ruler into the pane.
  void TakeNewGuide(uint16_t orientation);
  // The tracking line's last position in the pane (kNoMark when none) and
  // whether the last tracked point lay in the pane and on its visible part.
  int GetTrackPosition() const { return trackPosition_; }
  bool IsTrackInPane() const { return inPane_; }
  bool IsTrackInPage() const { return inPage_; }
  // Shows the document coordinates of a ruler-client point in the
  // coordinate window when the point lies in the pane's client area.
  void ShowCoordinates(POINT point) const;
  // Hover state of the last mouse move without a drag.
  // The component cursor resource the ruler last chose (0: the no-drop
  // cursor; -1: none yet).
  int GetCursorResource() const { return cursorResource_; }
  bool IsOverOrigin() const { return hoverOrigin_; }
  bool IsOverUnitCell() const { return hoverUnit_; }
  int GetHoveredGuide() const { return hoverGuide_; }
  // Repaints the band of a guide position in every pane that shows the
  // page.
  void RefreshGuide(int32_t position);
  // The guide being dragged and whether it is new.
  const ScaleGuide* GetDraggedGuide() const { return guideDrag_ ? &dragged_ : nullptr; }
  bool IsNewGuide() const { return newGuide_; }

 protected:
  int OnCreate(CREATESTRUCTW* cs);
  void OnPaint();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  DECLARE_MESSAGE_MAP()

 private:
  int Thickness() const;
  int UnitCode() const;
  std::u16string_view UnitName() const;
  void PaintRuler(HDC dc, const RECT& rect);
  void DrawTick(HDC dc, int thickness, double value, bool label);
  void DrawTickLine(HDC dc, int position, int from, int to);
  void DrawOriginMark(HDC dc, int position, int thickness);
  void DrawLabel(HDC dc, int along, int across, int flags, double value);
  void DrawUnitBox(HDC dc, const RECT& rect);
  void DrawScaleGuides(HDC dc, const RECT& rect);
  void DrawMarkLine(HDC dc, int position);
  // Client position of a user value along the ruler's axis.
  int ClientOfUser(double value) const;
  double UserOfClient(int position) const;

  CEditPane* pane_;
  PaneToolTip tip_;
  int32_t mark_ = kNoMark;
  double major_ = 0;
  double minor_ = 0;
  RulerColours colours_{};
  HDC paintDC_ = nullptr;

  // Mouse state.
  bool IsOwnPane() const;
  // The ruler's axis position of a point, and the document coordinate of
  // an axis position.
  int Along(POINT point) const { return IsHorizontal() ? point.x : point.y; }
  int32_t DocOf(int position) const;
  void SwitchUnit();
  // The document coordinate of an axis position, snapped to the ruler's
  // scale when the input set-up asks for it and the snap succeeds.
  int32_t SnappedDocOf(int position);
  void DrawTracking(int position);
  void UpdateHover(POINT point);
  // Sets one of the component's cursors (resource id) or a system one.
  void UseCursor(WORD resource);

  void DropGuide(POINT point);
  void EndGuideDrag();
  int CurrentPage() const;
  bool originDrag_ = false;
  bool guideDrag_ = false;
  bool newGuide_ = false;
  // The guide dragged: a copy of an existing one (index in its page's
  // list) or a new one.
  ScaleGuide dragged_{};
  int draggedIndex_ = -1;
  int32_t draggedFrom_ = 0;
  int trackPosition_ = kNoMark;
  bool inPane_ = true;
  bool inPage_ = true;
  bool busy_ = false;
  bool hoverOrigin_ = false;
  bool hoverUnit_ = false;
  int hoverGuide_ = -1;
  int cursorResource_ = -1;
};
