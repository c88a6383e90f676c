// CInputSetup: the program-wide settings of the figure-input modes (the
// variant of each basic input mode, the road and rail variants, the kind
// and parameters of the special figures). The application keeps one and
// lends it to the document that asks.
//
// This holds the settings the core's settings records exchange (its values
// start at 0 until the object's members and defaults come with the object
// model). Lengths the records carry as doubles are kept as whole document
// units.
#pragma once

#include <cstdint>

#include "zidu/CmdTarget.h"

class CDravDoc;

class CInputSetup : public CCmdTarget {
  DECLARE_DYNCREATE(CInputSetup)

 public:
  CInputSetup();
  ~CInputSetup() override;

  CDravDoc* m_pDocument = nullptr;

  int16_t m_lineMode = 0;
  int16_t m_boxMode = 0;
  int16_t m_circleMode = 0;
  int16_t m_circleShape = 0;
  int16_t m_circleData = 0;
  int16_t m_ellipseMode = 0;
  int16_t m_ellipseShape = 0;
  int16_t m_ellipseData = 0;
  int16_t m_ellipseRotate = 0;
  int16_t m_traceDrawingData = 0;
  int16_t m_traceDrawingPrecise = 0;
  int16_t m_traceDrawingSmooth = 0;
  int16_t m_traceDrawingLength = 0;
  int16_t m_specialFigureKind = 0;
  int16_t m_polygonMode = 0;
  int16_t m_polygonSide = 0;
  int32_t m_hatchWidth = 0;
  int32_t m_roundCornerLength = 0;
  int32_t m_chamferLength = 0;
  int32_t m_trapezoidRatio = 0;
  int32_t m_crossRatioX = 0;
  int32_t m_crossRatioY = 0;
  int32_t m_spArrowLength = 0;
  int32_t m_spArrowWidth = 0;
  int32_t m_spArrowLength_W = 0;
  int32_t m_starPointNum = 0;
  int32_t m_starType = 0;
  int32_t m_starRange = 0;
  int32_t m_paraLineNum = 0;
  int32_t m_paraLineWidth = 0;
  int32_t m_railLineWidth = 0;
  int32_t m_railLineInterval = 0;
  double m_privateRailWidth = 0;
  double m_privateRailInterval = 0;
  double m_parallelAngle1 = 0;
  double m_parallelAngle2 = 0;
  int16_t m_spiralCount = 0;
  int16_t m_spiralWay = 0;
  int32_t m_prismSide = 0;
  double m_azimuthalAngle = 0;
  double m_depressionAngle = 0;
  double m_inclinationAngle = 0;
  double m_cubeRightAngle = 0;
  double m_cubeLeftAngle = 0;
  int16_t m_lineHVMode = 0;
  int16_t m_bracketType = 0;
  int32_t m_bracketWidth = 0;
  int32_t m_bracketRatio = 0;
  int32_t m_braceRatio = 0;
  int32_t m_braceBreath = 0;
  int32_t m_parenthesisRatio = 0;
  int32_t m_eCallOutJetDeg = 0;
  int32_t m_rCallOutJetWidth = 0;
  int32_t m_rCallOutJetRatio = 0;
  int32_t m_rRCallOutJetWidth = 0;
  int32_t m_rRCallOutJetRatio = 0;
  int32_t m_rRCallOutChamferLength = 0;
  int32_t m_spFigTextMargin = 0;
  int16_t m_lineRoadMode = 0;
  int16_t m_circleRoadMode = 0;
  int16_t m_halfCircleRoadMode = 0;
  int16_t m_quarterEllipseRoadMode = 0;
  int16_t m_freeCircleRoadMode = 0;
  int16_t m_ellipseRoadRotate = 0;
  int16_t m_circleRoadData = 0;
  int16_t m_traceRoadData = 0;
  int16_t m_traceRoadPrecise = 0;
  int16_t m_traceRoadSmooth = 0;
  int16_t m_traceRoadLength = 0;
  int16_t m_spFigIsText = 0;
  double m_bridgeLineWidth = 0;
  // The application's input-setup word, copied in when the object is made
  // and whenever the word is set.
  int32_t m_inputSetupWord = 0;
};

// A new input setup bound to document, holding the caller's reference;
// std::bad_alloc (the framework's memory exception) when it cannot be made.
CInputSetup* CreateInputSetupObject(CDravDoc* document);
