// CInputSetup: the program-wide settings of the figure-input modes (the
// variant of each basic input mode, the road and rail variants, the kind
// and parameters of the special figures). The application keeps one and
// lends it to the document that asks.
//
// This holds the settings the core's settings records exchange, with their
// defaults; the object's members come with the object model. Lengths the
// records carry as doubles are kept as whole document units. The bridge
// line width has no value until one is given; it starts at 0 mm.
#pragma once

#include <cstdint>

#include "com/Guid.h"
#include "shared/InterfacePart.h"
#include "zidu/CmdTarget.h"

class CDravDoc;

inline constexpr IID IID_IInputSetup = com::MakeGuid("27158640-9C57-11D1-AFE5-0060976E8297");

class CInputSetup : public CCmdTarget {
  DECLARE_DYNCREATE(CInputSetup)

 public:
  CInputSetup();
  ~CInputSetup() override;

  // Lengths in document units (1/40 mm).
  static constexpr int32_t kFiveMillimetres = 200;
  static constexpr int32_t kThreeMillimetres = 120;

  CDravDoc* m_pDocument = nullptr;

  // The special-figure placing mode (input mode 51) is built for one kind;
  // a switch to that mode while it runs builds it again only for another
  // kind. 1 when SpecialFigureKind is the kind the running mode was built
  // for; otherwise the new kind is recorded and the answer is 0.
  int IsSpecialFigureModeCurrent();
  // Records SpecialFigureKind as the kind of the mode just built.
  void MarkSpecialFigureModeBuilt() { m_specialFigureKindBuilt = m_specialFigureKind; }
  // No mode counts as built (kind 0): the next switch builds afresh.
  void ForgetSpecialFigureModeBuilt() { m_specialFigureKindBuilt = 0; }

  int16_t m_lineMode = 1;
  int16_t m_boxMode = 1;
  int16_t m_circleMode = 1;
  int16_t m_circleShape = 1;
  int16_t m_circleData = 1;
  int16_t m_ellipseMode = 1;
  int16_t m_ellipseShape = 1;
  int16_t m_ellipseData = 1;
  int16_t m_ellipseRotate = 0;
  int16_t m_traceDrawingData = 2;
  int16_t m_traceDrawingPrecise = 3;
  int16_t m_traceDrawingSmooth = 3;
  int16_t m_traceDrawingLength = 3;
  int16_t m_specialFigureKind = 1;
  int16_t m_specialFigureKindBuilt = 0;
  int16_t m_polygonMode = 1;
  int16_t m_polygonSide = 5;
  int32_t m_hatchWidth = kFiveMillimetres;
  // How a finished rounded rectangle is kept: 1 a special figure with its
  // outline joined, 2 a plain group of its lines and arcs, other values
  // its lines and arcs without parameters.
  int16_t m_roundRectangleData = 1;
  int32_t m_roundCornerLength = kFiveMillimetres;
  int32_t m_chamferLength = kFiveMillimetres;
  int32_t m_trapezoidRatio = 50;
  int32_t m_crossRatioX = 50;
  int32_t m_crossRatioY = 50;
  int32_t m_spArrowLength = 50;
  int32_t m_spArrowWidth = 50;
  int32_t m_spArrowLength_W = 50;
  int32_t m_starPointNum = 5;
  int32_t m_starType = 1;
  int32_t m_starRange = 50;
  int32_t m_paraLineNum = 5;
  int32_t m_paraLineWidth = kFiveMillimetres;
  int32_t m_railLineWidth = kThreeMillimetres;
  int32_t m_railLineInterval = 3;
  double m_privateRailWidth = 0.2;
  double m_privateRailInterval = 1.0;
  double m_parallelAngle1 = 0.0;
  double m_parallelAngle2 = 45.0;
  int16_t m_spiralCount = 3;
  int16_t m_spiralWay = 1;
  int32_t m_prismSide = 6;
  double m_azimuthalAngle = 45.0;
  double m_depressionAngle = 30.0;
  double m_inclinationAngle = 30.0;
  double m_cubeRightAngle = 45.0;
  double m_cubeLeftAngle = 30.0;
  int16_t m_lineHVMode = 1;
  int16_t m_bracketType = 1;
  int32_t m_bracketWidth = 20;
  int32_t m_bracketRatio = 10;
  int32_t m_braceRatio = 20;
  int32_t m_braceBreath = 50;
  int32_t m_parenthesisRatio = 20;
  int32_t m_eCallOutJetDeg = 5;
  int32_t m_rCallOutJetWidth = 20;
  int32_t m_rCallOutJetRatio = 30;
  int32_t m_rRCallOutJetWidth = 20;
  int32_t m_rRCallOutJetRatio = 30;
  int32_t m_rRCallOutChamferLength = kFiveMillimetres;
  int32_t m_spFigTextMargin = kFiveMillimetres;
  int16_t m_lineRoadMode = 1;
  int16_t m_circleRoadMode = 1;
  int16_t m_halfCircleRoadMode = 2;
  int16_t m_quarterEllipseRoadMode = 1;
  int16_t m_freeCircleRoadMode = 3;
  int16_t m_ellipseRoadRotate = 0;
  int16_t m_circleRoadData = 1;
  int16_t m_traceRoadData = 2;
  int16_t m_traceRoadPrecise = 3;
  int16_t m_traceRoadSmooth = 3;
  int16_t m_traceRoadLength = 3;
  int16_t m_spFigIsText = 0;
  double m_bridgeLineWidth = 0.0;
  // The application's input-setup word, copied in when the object is made
  // and whenever the word is set.
  int32_t m_inputSetupWord = 0;

 public:
  // The object by name. Least form: its members come with the object's
  // own by-name work; until then it answers none.
  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()
};

// A new input setup bound to document, holding the caller's reference;
// std::bad_alloc (the framework's memory exception) when it cannot be made.
CInputSetup* CreateInputSetupObject(CDravDoc* document);
