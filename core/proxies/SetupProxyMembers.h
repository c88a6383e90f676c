// The member tables of the document's input and edit setups and of the
// view window's layout setup. Rows: X(Name, Access, Kind, ArgumentKinds...)
// as ProxyMembers.h describes; names exactly as the component knows them,
// misspellings included.
#pragma once

// The input setup ("Document.InputSetup"): the parameters of figure input,
// set by the figure-input commands before they start an input mode. The
// snapping switches "SmartMouseSnap", "SnapAngle", "SnapRegionCorner" and
// "SnapRulerGuideToRuler" can only be put.
#define BW_INPUT_SETUP_MEMBERS(X)            \
  X(TextInput, Get, kLong)                   \
  X(LineMode, GetPut, kShort)                \
  X(BoxMode, GetPut, kShort)                 \
  X(CircleMode, GetPut, kShort)              \
  X(CircleData, GetPut, kShort)              \
  X(EllipseMode, GetPut, kShort)             \
  X(EllipseData, GetPut, kShort)             \
  X(EllipseRotate, GetPut, kShort)           \
  X(TraceDrawingData, GetPut, kShort)        \
  X(TraceDrawingPrecise, GetPut, kShort)     \
  X(TraceDrawingSmooth, GetPut, kShort)      \
  X(TraceDrawingLength, GetPut, kShort)      \
  X(SmartMouseSnap, GetPut, kLong)           \
  X(PolygonSide, GetPut, kShort)             \
  X(HatchWidth, GetPut, kDouble)             \
  X(SnapAngle, GetPut, kShort)               \
  X(SnapAngleDegree, GetPut, kLong)          \
  X(RoundCornerLength, GetPut, kDouble)      \
  X(RoundRectangleData, GetPut, kShort)      \
  X(ChamferLength, GetPut, kDouble)          \
  X(TrapezoidRatio, GetPut, kLong)           \
  X(CrossRatioX, GetPut, kLong)              \
  X(CrossRatioY, GetPut, kLong)              \
  X(SpArrowLength, GetPut, kLong)            \
  X(SpArrowWidth, GetPut, kLong)             \
  X(StarPointNum, GetPut, kLong)             \
  X(StarType, GetPut, kLong)                 \
  X(StarRange, GetPut, kLong)                \
  X(ParaLineNum, GetPut, kLong)              \
  X(ParaLineWidth, GetPut, kDouble)          \
  X(RailLineWidth, GetPut, kDouble)          \
  X(RailLineInterval, GetPut, kLong)         \
  X(ParallelAngle1, GetPut, kDouble)         \
  X(ParallelAngle2, GetPut, kDouble)         \
  X(SpiralCount, GetPut, kShort)             \
  X(SpiralWay, GetPut, kShort)               \
  X(PrismSide, GetPut, kLong)                \
  X(AzimuthalAngle, GetPut, kDouble)         \
  X(DepressionAngle, GetPut, kDouble)        \
  X(InclinationAngle, GetPut, kDouble)       \
  X(CubeRightAngle, GetPut, kDouble)         \
  X(CubeLeftAngle, GetPut, kDouble)          \
  X(SimpleDrag, GetPut, kBool)               \
  X(TextInputReference, GetPut, kShort)      \
  X(FuncMouseSnap, Method, kNone, kLong)     \
  X(LineHVMode, GetPut, kShort)              \
  X(SnapRegionCorner, GetPut, kBool)         \
  X(SnapRulerGuideToRuler, GetPut, kBool)    \
  X(PrivateRailWidth, GetPut, kDouble)       \
  X(PrivateRailInterval, GetPut, kDouble)    \
  X(SelFigSnap, Method, kNone)               \
  X(BracketType, GetPut, kShort)             \
  X(BracketWidth, GetPut, kLong)             \
  X(BracketRatio, GetPut, kLong)             \
  X(BraceRatio, GetPut, kLong)               \
  X(BraceBreath, GetPut, kLong)              \
  X(ParenthesisRatio, GetPut, kLong)         \
  X(ECallOutJetDeg, GetPut, kLong)           \
  X(RCallOutJetWidth, GetPut, kLong)         \
  X(RCallOutJetRatio, GetPut, kLong)         \
  X(RRCallOutJetWidth, GetPut, kLong)        \
  X(RRCallOutJetRatio, GetPut, kLong)        \
  X(RRCallOutChamferLength, GetPut, kDouble) \
  X(SpFigTextMargin, GetPut, kDouble)        \
  X(CircleRoadMode, GetPut, kShort)          \
  X(HalfCircleRoadMode, GetPut, kShort)      \
  X(QuarterEllipseRoadMode, GetPut, kShort)  \
  X(FreeCircleRoadMode, GetPut, kShort)      \
  X(CircleRoadData, GetPut, kShort)          \
  X(EllipseRoadRotate, GetPut, kShort)       \
  X(LineRoadMode, GetPut, kShort)            \
  X(TraceRoadData, GetPut, kShort)           \
  X(TraceRoadPrecise, GetPut, kShort)        \
  X(TraceRoadSmooth, GetPut, kShort)         \
  X(TraceRoadLength, GetPut, kShort)         \
  X(SpFigIsText, GetPut, kShort)             \
  X(BridgeLineWidth, GetPut, kDouble)

// The edit setup ("Document.EditSetup"): the parameters of figure editing.
// The transformation methods ("SetMove" ... "SetMirror") store the switches
// and modes of the next transformation, followed by the caller's own
// arguments passed as built (four, for "SetRotate" three); the group macros
// can only be read.
#define BW_EDIT_SETUP_MEMBERS(X)                                                                   \
  X(SpaceMode, GetPut, kShort)                                                                     \
  X(SpaceDirection, GetPut, kShort)                                                                \
  X(SpaceRegion, GetPut, kShort)                                                                   \
  X(AdjustMode, GetPut, kShort)                                                                    \
  X(AdjustRegion, GetPut, kShort)                                                                  \
  X(AdjustHMode, GetPut, kShort)                                                                   \
  X(AdjustHPos, GetPut, kShort)                                                                    \
  X(AdjustVMode, GetPut, kShort)                                                                   \
  X(AdjustVPos, GetPut, kShort)                                                                    \
  X(JoinMode, GetPut, kShort)                                                                      \
  X(JoinArea, GetPut, kShort)                                                                      \
  X(JoinPrecise, GetPut, kShort)                                                                   \
  X(JoinSmooth, GetPut, kShort)                                                                    \
  X(JoinLength, GetPut, kShort)                                                                    \
  X(PathCopyCount, GetPut, kShort)                                                                 \
  X(PathCopySide, GetPut, kBool)                                                                   \
  X(PathCopyPickup, GetPut, kBool)                                                                 \
  X(DivideMode, GetPut, kShort)                                                                    \
  X(DivideCount, GetPut, kShort)                                                                   \
  X(DivideSideMark, GetPut, kBool)                                                                 \
  X(DivideMarkKind, GetPut, kShort)                                                                \
  X(DivideMarkSize, GetPut, kShort)                                                                \
  X(DivideMarkColor, GetPut, kLong)                                                                \
  X(TracePlane, Put, kShort)                                                                       \
  X(SelectMode, GetPut, kShort)                                                                    \
  X(SelectOneObject, GetPut, kBool)                                                                \
  X(SelectAperture, GetPut, kShort)                                                                \
  X(SelectPriority, GetPut, kShort)                                                                \
  X(SelectRestriction, GetPut, kBool)                                                              \
  X(SelectRestrictionFigure, GetPut, kLong)                                                        \
  X(SelectMovePlane, GetPut, kShort)                                                               \
  X(AffineAngle, Put, kDouble)                                                                     \
  X(AffineRatioX, Put, kDouble)                                                                    \
  X(AffineRatioY, Put, kDouble)                                                                    \
  X(ChamferWay, GetPut, kShort)                                                                    \
  X(ChamferSize, GetPut, kDouble)                                                                  \
  X(PasteFormat, Put, kLong)                                                                       \
  X(PasteLink, Put, kBool)                                                                         \
  X(PasteDisplayAsIcon, Put, kBool)                                                                \
  X(PasteIconFileName, Put, kText)                                                                 \
  X(PasteIconIndex, Put, kLong)                                                                    \
  X(PasteIconLabel, Put, kText)                                                                    \
  X(PointMode, Put, kShort)                                                                        \
  X(PointCommand, Put, kShort)                                                                     \
  X(MeasureMode, Put, kShort)                                                                      \
  X(MeasureLengthMode, Put, kShort)                                                                \
  X(MeasureAreaMode, Put, kShort)                                                                  \
  X(MeasureCalcMode, Put, kShort)                                                                  \
  X(GroupName, GetPut, kText)                                                                      \
  X(GroupText, GetPut, kText)                                                                      \
  X(GroupFigMacro, Get, kText)                                                                     \
  X(GroupEditMacro, Get, kText)                                                                    \
  X(PartsUngroup, Put, kBool)                                                                      \
  X(PartsAffineCenterX, GetPut, kShort)                                                            \
  X(PartsAffineCenterY, GetPut, kShort)                                                            \
  X(PartsMouseCenterX, GetPut, kShort)                                                             \
  X(PartsMouseCenterY, GetPut, kShort)                                                             \
  X(RefFigCount, Get, kShort)                                                                      \
  X(RefFigNo, Put, kShort)                                                                         \
  X(RefFigRegistMode, Put, kShort)                                                                 \
  X(RefFigName, GetPut, kText)                                                                     \
  X(SetRefFigList, Method, kBool, kLong, kShort)                                                   \
  X(GetRefOriginName, Method, kText, kShort)                                                       \
  X(ZoomMode, Put, kShort)                                                                         \
  X(ChangeCap, Put, kShort)                                                                        \
  X(ChangeJoin, Put, kShort)                                                                       \
  X(FilletMode, GetPut, kShort)                                                                    \
  X(FilletLen1, GetPut, kDouble)                                                                   \
  X(FilletLen2, GetPut, kDouble)                                                                   \
  X(FilletLen3, GetPut, kDouble)                                                                   \
  X(TearRemain, GetPut, kBool)                                                                     \
  X(SetMove, Method, kNone, kBool, kShort, kShort, kBool, kBool, kAny, kAny, kAny, kAny)           \
  X(SetExpand, Method, kNone, kShort, kBool, kShort, kShort, kBool, kBool, kAny, kAny, kAny, kAny) \
  X(SetRotate, Method, kNone, kBool, kShort, kShort, kBool, kBool, kAny, kAny, kAny)               \
  X(SetSkew, Method, kNone, kShort, kBool, kShort, kShort, kBool, kBool, kAny, kAny, kAny, kAny)   \
  X(SetMirror, Method, kNone, kShort, kBool, kBool, kAny, kAny, kAny, kAny)                        \
  X(TearContinue, GetPut, kBool)                                                                   \
  X(GetSelectImageFig, Method, kLong, kBool)                                                       \
  X(PutFigOnSelectFig, Method, kNone, kLong)                                                       \
  X(AllPointsChamfer, Method, kNone, kLong)

// The layout setup of the view window: the layout mode, the number of
// pages across and the active page.
#define BW_LAYOUT_SETUP_MEMBERS(X) \
  X(Mode, Get, kShort)             \
  X(XItem, GetPut, kShort)         \
  X(ActivePage, GetPut, kShort)
