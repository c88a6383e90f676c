// The drawing-method dialogs ("描画方法"; 396 and 397 "描画"): the settings
// of the figure the user is drawing now, one dialog per family of input
// modes. Each class holds the input-setup values its dialog shows and
// edits, in and out; the bodies that serve several modes also get their
// type and the edit mode, and the dialogs that serve roads and railways as
// well as plain figures get a road flag. Lengths arrive clamped in the
// document's coordinate unit; whole-number angles arrive truncated.
//
// Not built yet: waits for the dialogs' templates and their controls.
// Until then the values are edited through the class library's dialog
// responder.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

class CDrawingMethodDialog : public CBxDialog {
 public:
  explicit CDrawingMethodDialog(UINT templateId) : CBxDialog(templateId) {}
};

// A dialog that serves several modes: the body's type number and the edit
// mode.
class CTypedMethodDialog : public CDrawingMethodDialog {
 public:
  CTypedMethodDialog(UINT templateId, int16_t type, int16_t editMode)
      : CDrawingMethodDialog(templateId), m_type(type), m_editMode(editMode) {}

  int16_t m_type;
  int16_t m_editMode;
};

// 245: straight lines ("LineMode", "LineHVMode" or "LineRoadMode").
class CLineMethodDialog : public CDrawingMethodDialog {
 public:
  CLineMethodDialog(int16_t editMode, bool road)
      : CDrawingMethodDialog(245), m_editMode(editMode), m_road(road) {}
  int16_t m_editMode;
  bool m_road;
  int16_t m_lineMode = 0;
};

// 255: boxes.
class CBoxMethodDialog : public CDrawingMethodDialog {
 public:
  explicit CBoxMethodDialog(int16_t editMode) : CDrawingMethodDialog(255), m_editMode(editMode) {}
  int16_t m_editMode;
  int16_t m_boxMode = 0;
};

// 249: rounded (variant 0) or chamfered (1) boxes; the length flag says
// the user changed the length.
class CRoundedBoxMethodDialog : public CDrawingMethodDialog {
 public:
  static constexpr int16_t kRounded = 0;
  static constexpr int16_t kChamfered = 1;
  explicit CRoundedBoxMethodDialog(int16_t variant)
      : CDrawingMethodDialog(249), m_variant(variant) {}
  int16_t m_variant;
  int16_t m_boxMode = 0;
  double m_length = 0;
  int16_t m_roundRectangleData = 0;
  bool m_lengthFlag = false;
};

// 154: traced curves (drawing or road trace members).
class CTraceMethodDialog : public CDrawingMethodDialog {
 public:
  explicit CTraceMethodDialog(bool road) : CDrawingMethodDialog(154), m_road(road) {}
  bool m_road;
  int16_t m_data = 0;
  int16_t m_precise = 0;
  int16_t m_smooth = 0;
  int16_t m_length = 0;
};

// 246: circles (for roads the mode member of the edit mode and
// "CircleRoadData").
class CCircleMethodDialog : public CDrawingMethodDialog {
 public:
  explicit CCircleMethodDialog(bool road) : CDrawingMethodDialog(246), m_road(road) {}
  bool m_road;
  int16_t m_circleMode = 0;
  int16_t m_circleData = 0;
};

// 247: ellipses (for roads the quarter ellipse's members).
class CEllipseMethodDialog : public CDrawingMethodDialog {
 public:
  explicit CEllipseMethodDialog(bool road) : CDrawingMethodDialog(247), m_road(road) {}
  bool m_road;
  int16_t m_ellipseMode = 0;
  int16_t m_ellipseData = 0;
  int16_t m_ellipseRotate = 0;
};

// 363: box balloons.
class CBoxBalloonMethodDialog : public CDrawingMethodDialog {
 public:
  CBoxBalloonMethodDialog() : CDrawingMethodDialog(363) {}
  int16_t m_boxMode = 0;
  int32_t m_jetWidth = 0;
  int32_t m_jetRatio = 0;
  int16_t m_isText = 0;
  double m_textMargin = 0;
};

// 365: rounded box balloons.
class CRoundedBalloonMethodDialog : public CDrawingMethodDialog {
 public:
  CRoundedBalloonMethodDialog() : CDrawingMethodDialog(365) {}
  int16_t m_boxMode = 0;
  int32_t m_jetWidth = 0;
  int32_t m_jetRatio = 0;
  int16_t m_isText = 0;
  double m_chamferLength = 0;
  double m_textMargin = 0;
};

// 364: ellipse balloons.
class CEllipseBalloonMethodDialog : public CDrawingMethodDialog {
 public:
  CEllipseBalloonMethodDialog() : CDrawingMethodDialog(364) {}
  int16_t m_boxMode = 0;
  int32_t m_jetDegree = 0;
  int16_t m_isText = 0;
  double m_textMargin = 0;
};

// 250: parallelograms; the angles as whole numbers.
class CParallelogramMethodDialog : public CDrawingMethodDialog {
 public:
  CParallelogramMethodDialog() : CDrawingMethodDialog(250) {}
  int16_t m_boxMode = 0;
  int32_t m_angle1 = 0;
  int32_t m_angle2 = 0;
};

// 251: trapezoids.
class CTrapezoidMethodDialog : public CDrawingMethodDialog {
 public:
  CTrapezoidMethodDialog() : CDrawingMethodDialog(251) {}
  int16_t m_boxMode = 0;
  int32_t m_ratio = 0;
};

// 248: regular polygons.
class CPolygonMethodDialog : public CDrawingMethodDialog {
 public:
  CPolygonMethodDialog() : CDrawingMethodDialog(248) {}
  int16_t m_boxMode = 0;
  int16_t m_sides = 0;
};

// 252: crosses.
class CCrossMethodDialog : public CDrawingMethodDialog {
 public:
  CCrossMethodDialog() : CDrawingMethodDialog(252) {}
  int16_t m_boxMode = 0;
  int32_t m_ratioX = 0;
  int32_t m_ratioY = 0;
};

// 254: stars; the box mode and the star type count from 0 here, one less
// than the input setup's.
class CStarMethodDialog : public CDrawingMethodDialog {
 public:
  CStarMethodDialog() : CDrawingMethodDialog(254) {}
  int16_t m_boxMode = 0;
  int32_t m_starType = 0;
  int32_t m_pointCount = 0;
  int32_t m_range = 0;
};

// Template 253, run under the id 278: spirals.
class CSpiralMethodDialog : public CDrawingMethodDialog {
 public:
  static constexpr UINT kRunId = 278;
  CSpiralMethodDialog() : CDrawingMethodDialog(253) {}
  int16_t m_boxMode = 0;
  int16_t m_way = 0;
  int16_t m_count = 0;
};

// 401: bridges.
class CBridgeMethodDialog : public CDrawingMethodDialog {
 public:
  CBridgeMethodDialog() : CDrawingMethodDialog(401) {}
  int16_t m_boxMode = 0;
  double m_lineWidth = 0;
};

// 278: parallel lines; the width flag says the user changed the width.
class CParallelLineMethodDialog : public CDrawingMethodDialog {
 public:
  CParallelLineMethodDialog() : CDrawingMethodDialog(278) {}
  int16_t m_boxMode = 0;
  int32_t m_lineCount = 0;
  double m_lineWidth = 0;
  bool m_widthFlag = false;
};

// 279: rail lines; the width flag says the user changed the width.
class CRailLineMethodDialog : public CDrawingMethodDialog {
 public:
  CRailLineMethodDialog() : CDrawingMethodDialog(279) {}
  int16_t m_boxMode = 0;
  double m_lineWidth = 0;
  int32_t m_interval = 0;
  bool m_widthFlag = false;
};

// The railway's sleeper interval ("RailLineInterval") beside a road
// dialog's values, and the private railway's interval and width.
struct RailwayValues {
  int32_t m_railInterval = 0;
};
struct PrivateRailwayValues {
  double m_privateInterval = 0;
  double m_privateWidth = 0;
};

// 390 and 391: railway and private railway lines.
class CRailwayLineMethodDialog : public CDrawingMethodDialog, public RailwayValues {
 public:
  CRailwayLineMethodDialog() : CDrawingMethodDialog(390) {}
  int16_t m_lineMode = 0;
};
class CPrivateRailwayLineMethodDialog : public CDrawingMethodDialog, public PrivateRailwayValues {
 public:
  CPrivateRailwayLineMethodDialog() : CDrawingMethodDialog(391) {}
  int16_t m_lineMode = 0;
};

// 396 and 397: railway and private railway traces.
class CRailwayTraceMethodDialog : public CDrawingMethodDialog, public RailwayValues {
 public:
  CRailwayTraceMethodDialog() : CDrawingMethodDialog(396) {}
  int16_t m_data = 0;
  int16_t m_precise = 0;
  int16_t m_smooth = 0;
  int16_t m_length = 0;
};
class CPrivateRailwayTraceMethodDialog : public CDrawingMethodDialog, public PrivateRailwayValues {
 public:
  CPrivateRailwayTraceMethodDialog() : CDrawingMethodDialog(397) {}
  int16_t m_data = 0;
  int16_t m_precise = 0;
  int16_t m_smooth = 0;
  int16_t m_length = 0;
};

// 392 and 393: railway and private railway circles, half circles and arcs.
class CRailwayCircleMethodDialog : public CDrawingMethodDialog, public RailwayValues {
 public:
  CRailwayCircleMethodDialog() : CDrawingMethodDialog(392) {}
  int16_t m_circleMode = 0;
  int16_t m_circleData = 0;
};
class CPrivateRailwayCircleMethodDialog : public CDrawingMethodDialog, public PrivateRailwayValues {
 public:
  CPrivateRailwayCircleMethodDialog() : CDrawingMethodDialog(393) {}
  int16_t m_circleMode = 0;
  int16_t m_circleData = 0;
};

// 394 and 395: railway and private railway quarter ellipses.
class CRailwayEllipseMethodDialog : public CDrawingMethodDialog, public RailwayValues {
 public:
  CRailwayEllipseMethodDialog() : CDrawingMethodDialog(394) {}
  int16_t m_ellipseMode = 0;
  int16_t m_circleData = 0;
  int16_t m_ellipseRotate = 0;
};
class CPrivateRailwayEllipseMethodDialog : public CDrawingMethodDialog,
                                           public PrivateRailwayValues {
 public:
  CPrivateRailwayEllipseMethodDialog() : CDrawingMethodDialog(395) {}
  int16_t m_ellipseMode = 0;
  int16_t m_circleData = 0;
  int16_t m_ellipseRotate = 0;
};

// 273: special arrows.
class CSpecialArrowMethodDialog : public CTypedMethodDialog {
 public:
  CSpecialArrowMethodDialog(int16_t type, int16_t editMode)
      : CTypedMethodDialog(273, type, editMode) {}
  int16_t m_boxMode = 0;
  int32_t m_length = 0;
  int32_t m_width = 0;
};

// 276: solids; the cube (type 2) has its two angles, the others their
// side count (not the type 1) and two angles; angles as whole numbers, the
// box mode from 0.
class CSolidMethodDialog : public CTypedMethodDialog {
 public:
  CSolidMethodDialog(int16_t type, int16_t editMode) : CTypedMethodDialog(276, type, editMode) {}
  int16_t m_boxMode = 0;
  int32_t m_cubeRightAngle = 0;
  int32_t m_cubeLeftAngle = 0;
  int32_t m_prismSide = 0;
  int32_t m_azimuthalAngle = 0;
  int32_t m_depressionAngle = 0;
};

// 277: inclined solids: one whole-number angle, the box mode from 0.
class CInclinedSolidMethodDialog : public CTypedMethodDialog {
 public:
  CInclinedSolidMethodDialog(int16_t type, int16_t editMode)
      : CTypedMethodDialog(277, type, editMode) {}
  int16_t m_boxMode = 0;
  int32_t m_angle = 0;
};

// 361: brackets and parentheses.
class CBracketMethodDialog : public CTypedMethodDialog {
 public:
  CBracketMethodDialog(int16_t type, int16_t editMode) : CTypedMethodDialog(361, type, editMode) {}
  int16_t m_boxMode = 0;
  int16_t m_bracketType = 0;
  int32_t m_ratio = 0;
};

// 362: braces.
class CBraceMethodDialog : public CTypedMethodDialog {
 public:
  CBraceMethodDialog(int16_t type, int16_t editMode) : CTypedMethodDialog(362, type, editMode) {}
  int16_t m_boxMode = 0;
  int16_t m_bracketType = 0;
  int32_t m_braceRatio = 0;
  int32_t m_braceBreath = 0;
};

// 370: brackets around text.
class CTextBracketMethodDialog : public CTypedMethodDialog {
 public:
  CTextBracketMethodDialog(int16_t type, int16_t editMode)
      : CTypedMethodDialog(370, type, editMode) {}
  double m_textMargin = 0;
  int16_t m_boxMode = 0;
  int16_t m_bracketType = 0;
  int16_t m_isText = 0;
  int32_t m_ratio = 0;
  int32_t m_bracketWidth = 0;
};

// 382: braces around text.
class CTextBraceMethodDialog : public CTypedMethodDialog {
 public:
  CTextBraceMethodDialog(int16_t type, int16_t editMode)
      : CTypedMethodDialog(382, type, editMode) {}
  double m_textMargin = 0;
  int16_t m_boxMode = 0;
  int16_t m_bracketType = 0;
  int16_t m_isText = 0;
  int32_t m_braceRatio = 0;
  int32_t m_braceBreath = 0;
  int32_t m_bracketWidth = 0;
};

}  // namespace core
