// CInputSetup: the program-wide settings of the figure-input modes (the
// variant of each basic input mode, the road and rail variants, the kind
// and parameters of the special figures) and a few snapping switches. The
// application keeps one and lends it to the document that asks; the
// document's input modes and special figures read it, macros reach it by
// name (83 members).
//
// Lengths are kept as internal lengths (1/40 mm), which the modes and
// figures read; by name they show in the unit of the document that asks.
// The bridge line width has no value until one is given; it starts at
// 0 mm.
#pragma once

#include <cstdint>

#include "objectmodel/attributes/SetupDocument.h"
#include "com/Guid.h"
#include "shared/InterfacePart.h"
#include "shared/ScriptValue.h"
#include "zidu/CmdTarget.h"

inline constexpr IID IID_IInputSetup = com::MakeGuid("27158640-9C57-11D1-AFE5-0060976E8297");

class CInputSetup : public CCmdTarget {
  DECLARE_DYNCREATE(CInputSetup)

 public:
  CInputSetup();
  ~CInputSetup() override;

  // Lengths in document units (1/40 mm).
  static constexpr int32_t kFiveMillimetres = 200;
  static constexpr int32_t kThreeMillimetres = 120;

  ISetupDocument* m_pDocument = nullptr;

  // The special-figure placing mode (input mode 51) is built for one kind;
  // a switch to that mode while it runs builds it again only for another
  // kind. 1 when SpecialFigureKind is the kind the running mode was built
  // for; otherwise the new kind is recorded and the answer is 0.
  int ReuseSpecialFigureMode();
  // Records SpecialFigureKind as the kind of the mode just built.
  void MarkSpecialFigureModeApplied() { m_specialFigureKindBuilt = m_specialFigureKind; }
  // No mode counts as built (kind 0): the next switch builds afresh (the
  // active document changed while the mode ran).
  void ForgetSpecialFigureModeApplied() { m_specialFigureKindBuilt = 0; }

  // The setting that applies in the bound document's current input mode:
  // the road and rail families (modes 23-29, 30-36, 37-43) have their own
  // line, trace, circle and quarter-ellipse settings, every other mode the
  // plain ones. Shapes, precision, smoothing and length come 0-based.
  // SelectLineMode's variant 1 asks for the horizontal-vertical setting.
  int16_t SelectLineMode(int variant) const;
  int16_t SelectCircleMode() const;
  int16_t SelectCircleShape() const;
  int16_t SelectCircleData() const;
  int16_t SelectEllipseMode() const;
  int16_t SelectEllipseShape() const;
  int16_t SelectEllipseData() const;
  int16_t SelectEllipseRotate() const;
  int16_t SelectTraceData() const;
  int16_t SelectTracePrecise() const;
  int16_t SelectTraceSmooth() const;
  int16_t SelectTraceLength() const;

  // Handlers of the members that do more than store a field.
  void GetSpecialFigureKind(shared::ArgFrame* frame, shared::ScriptValue* result);
  void PutSpecialFigureKind(shared::ArgFrame* frame, shared::ScriptValue* result);
  void PutModeNotifiedShort(int16_t CInputSetup::*field, shared::ArgFrame* frame);
  void GetSmartMouseSnap(shared::ArgFrame* frame, shared::ScriptValue* result);
  void PutSmartMouseSnap(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetTextInputReference(shared::ArgFrame* frame, shared::ScriptValue* result);
  void PutTextInputReference(shared::ArgFrame* frame, shared::ScriptValue* result);
  void FuncMouseSnap(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SelFigSnap(shared::ArgFrame* frame, shared::ScriptValue* result);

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
  int16_t m_specialFigureKindBuilt = 1;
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
  // The text-input reference style of the text-frame editor (1-3,
  // TextInputReference): the application's input-setup word, copied in when
  // the object is made and whenever the word is set.
  int32_t m_inputSetupWord = 1;

 public:
  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()
};

// A new input setup bound to document, holding the caller's reference;
// std::bad_alloc (the framework's memory exception) when it cannot be made.
CInputSetup* CreateInputSetupObject(ISetupDocument* document);
