#include "SettingsRecords.h"

#include <algorithm>
#include <array>

#include "ArrowStyle.h"
#include "Border.h"
#include "DotAppearance.h"
#include "DravControlApp.h"
#include "EditSetup.h"
#include "Gradation.h"
#include "InputSetup.h"
#include "Interior.h"
#include "MLineSetup.h"
#include "SlideSetupTemplateRecord.h"

namespace {

using Exchange = SettingsRecordExchange;

constexpr size_t kGradationCountAt = 16;

// The commands whose shared borders the records carry.
constexpr int kInputBorderCommand = 100;
constexpr int kBorder400Command = 400;
constexpr int kBorder410Command = 410;
constexpr int kBorder420Command = 420;
constexpr int kBorder227Command = 227;

// The border's 6-byte user line style: the 16-bit count of pattern bits in
// use, then the 4-byte pattern.
void ExchangeUserLineStyle(Exchange& x, size_t lengthOffset, size_t patternOffset,
                           CBorder& border) {
  uint16_t length = shared::ReadU16LE(border.m_userLineStyle);
  x.Word(lengthOffset, length);
  if (x.IsSet()) shared::PutU16LE(border.m_userLineStyle, length);
  x.Bytes(patternOffset, border.m_userLineStyle + 2, 4);
}

void ExchangeInputLine(CDravControlApp& app, Exchange& x) {
  CBorder& border = *app.GetBorderFor(kInputBorderCommand);
  x.Long(0, border.m_color);
  if (x.IsSet()) app.GetBorderFor(kBorder227Command)->m_color = border.m_color;
  int32_t lineStyle = border.m_lineStyle;
  x.Long(4, lineStyle);
  border.m_lineStyle = static_cast<int16_t>(lineStyle);
  x.Real(8, border.m_weight);
  ExchangeUserLineStyle(x, 16, 18, border);
}

void ExchangeDotAppearance(CDravControlApp& app, Exchange& x) {
  CDotAppearance& dots = *app.GetDotAppearance();
  x.Long(0, dots.m_color);
  x.Word(4, dots.m_dotStyle);
  x.Word(6, dots.m_weight);
}

void ExchangeInterior(CDravControlApp& app, Exchange& x) {
  CInterior& interior = *app.GetInterior();
  x.Word(0, interior.m_interiorType);
  x.Word(2, interior.m_fillStyle);
  x.Word(4, interior.m_displayFrame);
  x.Word(6, interior.m_arcFillMode);
}

void ExchangePattern(CDravControlApp& app, Exchange& x) {
  CPattern& pattern = app.GetInterior()->Pattern();
  x.Long(0, pattern.m_color);
  x.Long(4, pattern.m_backgroundColor);
  x.Word(8, pattern.m_patternStyle);
  x.Word(10, pattern.m_transparent);
}

void ExchangeGradation(CDravControlApp& app, Exchange& x) {
  ExchangeGradationRecord(x, app.GetInterior()->Gradation());
}

void ExchangeUserPattern(CDravControlApp& app, Exchange& x) {
  CUserPattern& user = app.GetInterior()->Pattern().UserPattern();
  x.Bytes(0, user.m_pattern8, sizeof user.m_pattern8);
  x.Bytes(8, user.m_pattern16, sizeof user.m_pattern16);
  x.Bytes(40, user.m_pattern24, sizeof user.m_pattern24);
  x.Bytes(112, user.m_pattern32, sizeof user.m_pattern32);
  x.Word(240, user.m_flags);
}

void ExchangeArrowStyle(CArrowStyle& arrow, Exchange& x) {
  x.Word(0, arrow.m_arrowSide);
  x.Word(2, arrow.m_headStyle);
  x.Real(4, arrow.m_headLength);
  x.Real(12, arrow.m_headAngle1);
  x.Real(20, arrow.m_headAngle2);
  x.Word(28, arrow.m_dotSize);
  x.Word(30, arrow.m_headSide);
  x.Word(32, arrow.m_arrowInsWay);
}

void ExchangeArrow(CDravControlApp& app, Exchange& x) {
  ExchangeArrowStyle(*app.GetArrowStyle(), x);
}
void ExchangeChangeArrow(CDravControlApp& app, Exchange& x) {
  ExchangeArrowStyle(*app.GetChangeArrowStyle(), x);
}

void ExchangeInputSetupFields(CInputSetup& s, Exchange& x) {
  x.Word(0, s.m_lineMode);
  x.Word(2, s.m_boxMode);
  x.Word(4, s.m_circleMode);
  x.Word(6, s.m_circleShape);
  x.Word(8, s.m_circleData);
  x.Word(10, s.m_ellipseMode);
  x.Word(12, s.m_ellipseShape);
  x.Word(14, s.m_ellipseData);
  x.Word(16, s.m_ellipseRotate);
  x.Word(18, s.m_traceDrawingData);
  x.Word(20, s.m_traceDrawingPrecise);
  x.Word(22, s.m_traceDrawingSmooth);
  x.Word(24, s.m_traceDrawingLength);
  x.Word(26, s.m_specialFigureKind);
  x.Word(28, s.m_polygonMode);
  x.Word(30, s.m_polygonSide);
  x.TruncatedReal(32, s.m_hatchWidth);
  x.TruncatedReal(40, s.m_roundCornerLength);
  x.TruncatedReal(48, s.m_chamferLength);
  x.Long(56, s.m_trapezoidRatio);
  x.Long(60, s.m_crossRatioX);
  x.Long(64, s.m_crossRatioY);
  x.Long(68, s.m_spArrowLength);
  x.Long(72, s.m_spArrowWidth);
  x.Long(76, s.m_spArrowLength_W);
  x.Long(80, s.m_starPointNum);
  x.Long(84, s.m_starType);
  x.Long(88, s.m_starRange);
  x.Long(92, s.m_paraLineNum);
  x.TruncatedReal(96, s.m_paraLineWidth);
  x.TruncatedReal(104, s.m_railLineWidth);
  x.Long(112, s.m_railLineInterval);
  x.Real(116, s.m_privateRailWidth);
  x.Real(124, s.m_privateRailInterval);
  x.Real(132, s.m_parallelAngle1);
  x.Real(140, s.m_parallelAngle2);
  x.Word(148, s.m_spiralCount);
  x.Word(150, s.m_spiralWay);
  x.Long(152, s.m_prismSide);
  x.Real(156, s.m_azimuthalAngle);
  x.Real(164, s.m_depressionAngle);
  x.Real(172, s.m_inclinationAngle);
  x.Real(180, s.m_cubeRightAngle);
  x.Real(188, s.m_cubeLeftAngle);
  x.Word(212, s.m_lineHVMode);
  x.Word(214, s.m_bracketType);
  x.Long(216, s.m_bracketWidth);
  x.Long(220, s.m_bracketRatio);
  x.Long(224, s.m_braceRatio);
  x.Long(228, s.m_braceBreath);
  x.Long(232, s.m_parenthesisRatio);
  x.Long(236, s.m_eCallOutJetDeg);
  x.Long(240, s.m_rCallOutJetWidth);
  x.Long(244, s.m_rCallOutJetRatio);
  x.Long(248, s.m_rRCallOutJetWidth);
  x.Long(252, s.m_rRCallOutJetRatio);
  x.TruncatedReal(256, s.m_rRCallOutChamferLength);
  x.TruncatedReal(264, s.m_spFigTextMargin);
  x.Word(272, s.m_lineRoadMode);
  x.Word(274, s.m_circleRoadMode);
  x.Word(276, s.m_halfCircleRoadMode);
  x.Word(278, s.m_quarterEllipseRoadMode);
  x.Word(280, s.m_freeCircleRoadMode);
  x.Word(282, s.m_ellipseRoadRotate);
  x.Word(284, s.m_circleRoadData);
  x.Word(286, s.m_traceRoadData);
  x.Word(288, s.m_traceRoadPrecise);
  x.Word(290, s.m_traceRoadSmooth);
  x.Word(292, s.m_traceRoadLength);
  x.Word(324, s.m_spFigIsText);
  x.Real(328, s.m_bridgeLineWidth);
}

// The input setup's record also carries program-wide words and the shared
// borders of the input commands 400, 410 and 420; the weight of the first
// is given to all three and to the border of command 227.
void ExchangeInputSetup(CDravControlApp& app, Exchange& x) {
  ExchangeInputSetupFields(*app.GetInputSetup(), x);
  ProgramSettings& settings = app.MutableSettings();
  x.Word(196, settings.editCommandWord);
  x.Long(200, settings.editCommandLongWord);
  x.Long(204, settings.smartMouseSnapWord);
  x.Word(208, settings.snapRegionCorners);
  x.Word(210, settings.snapRulerGuidesToRuler);

  CBorder& border400 = *app.GetBorderFor(kBorder400Command);
  x.Real(296, border400.m_weight);
  if (x.IsSet()) {
    for (int command : {kBorder410Command, kBorder420Command, kBorder227Command}) {
      app.GetBorderFor(command)->m_weight = border400.m_weight;
    }
  }
  x.Long(304, border400.m_color);
  x.Word(308, border400.m_lineStyle);
  ExchangeUserLineStyle(x, 310, 312, border400);
  x.Long(316, app.GetBorderFor(kBorder410Command)->m_color);
  x.Long(320, app.GetBorderFor(kBorder420Command)->m_color);
}

void ExchangeEditSetup(CDravControlApp& app, Exchange& x) {
  CEditSetup& s = *app.GetEditSetup();
  x.Word(0, s.m_transparent);
  x.Word(2, s.m_spaceMode);
  x.Word(4, s.m_spaceDirection);
  x.Word(6, s.m_spaceRegion);
  x.Word(8, s.m_adjustMode);
  x.Word(10, s.m_adjustRegion);
  x.Word(12, s.m_adjustHMode);
  x.Word(14, s.m_adjustHPos);
  x.Word(16, s.m_adjustVMode);
  x.Word(18, s.m_adjustVPos);
  x.Word(20, s.m_joinMode);
  x.Word(22, s.m_joinArea);
  x.Word(24, s.m_joinPrecise);
  x.Word(26, s.m_joinSmooth);
  x.Word(28, s.m_joinLength);
  x.Word(30, s.m_pathCopyCount);
  x.Long(32, s.m_pathCopySide);
  x.Long(36, s.m_pathCopyPickup);
  x.Word(40, s.m_divideMode);
  x.Word(42, s.m_divideCount);
  x.Long(44, s.m_divideSideMark);
  x.Word(48, s.m_divideMarkKind);
  x.Word(50, s.m_divideMarkSize);
  x.Long(52, s.m_divideMarkColor);
  x.Word(56, s.m_chamferWay);
  x.TruncatedReal(60, s.m_chamferSize);
  x.Word(68, s.m_measureMode);
  x.Word(70, s.m_measureLengthMode);
  x.Word(72, s.m_measureAreaMode);
  x.Word(74, s.m_measureCalcMode);
  x.Word(76, s.m_changeCap);
  x.Word(78, s.m_changeJoin);
  x.Word(80, s.m_filletMode);
  x.TruncatedReal(84, s.m_filletLen1);
  x.TruncatedReal(92, s.m_filletLen2);
  x.TruncatedReal(100, s.m_filletLen3);
  x.Long(108, s.m_tearContinue);
}

void ExchangeSelection(CDravControlApp& app, Exchange& x) {
  ProgramSettings& settings = app.MutableSettings();
  x.Word(0, settings.selectMethod);
  x.Word(2, settings.selectAperture);
  x.Long(4, settings.selectOneObject);
  x.Long(8, settings.selectRestriction);
  x.Long(12, settings.restrictedFigureKind);
  x.Word(16, settings.selectPriority);
  x.Word(18, settings.selectAcrossPlanes);
}

// 32-bit sums and differences that wrap around instead of overflowing.
int32_t WrappingAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t WrappingSubtract(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// The record carries the window as left, top, width and height; the
// component keeps left, top, right and bottom.
void ExchangeCoordinateWindow(CDravControlApp& app, Exchange& x) {
  ProgramSettings& settings = app.MutableSettings();
  RECT& rect = settings.coordinateWindowRect;
  int32_t width = WrappingSubtract(rect.right, rect.left);
  int32_t height = WrappingSubtract(rect.bottom, rect.top);
  x.Long(0, rect.left);
  x.Long(4, rect.top);
  x.Long(8, width);
  x.Long(12, height);
  rect.right = WrappingAdd(rect.left, width);
  rect.bottom = WrappingAdd(rect.top, height);
  x.Word(16, settings.coordinateWindowFontSize);
  x.Long(20, settings.simpleCoordinateDisplay);
  x.Long(24, settings.coordinateWindowTitleShown);
}

void ExchangePageRegistration(CDravControlApp& app, Exchange& x) {
  ProgramSettings& settings = app.MutableSettings();
  x.Long(0, settings.lastPaneDisplayAssistLine);
  x.Long(4, settings.lastPaneDisplayView);
  x.Long(8, settings.pageRegistration);
}

constexpr int32_t kRatioFast = 20;
constexpr int32_t kRatioNormal = 10;
constexpr int32_t kRatioSlow = 5;
constexpr int32_t kCodedFast = 1;
constexpr int32_t kCodedNormal = 2;
constexpr int32_t kCodedSlow = 3;

// Miscellaneous edit settings. The continue-selection key travels as "is
// Shift"; the popup switch and type are set-only.
void ExchangeMiscEdit(CDravControlApp& app, Exchange& x) {
  ProgramSettings& settings = app.MutableSettings();
  x.Long(0, settings.editContinue);
  x.Long(4, settings.autoScroll);
  int32_t ratio = AutoScrollRatioToRecord(settings.autoScrollRatio);
  x.Long(8, ratio);
  settings.autoScrollRatio = static_cast<int16_t>(AutoScrollRatioFromRecord(ratio));
  x.Long(12, settings.scrollContents);
  x.Long(16, settings.inputSetupWord);
  if (x.IsSet()) {
    if (CInputSetup* input = app.FindInputSetup())
      input->m_inputSetupWord = settings.inputSetupWord;
  }
  x.Long(20, settings.selectAfterDraw);
  x.Long(24, settings.pendingCommandWord);
  x.Long(28, settings.showDraggedFigures);
  int32_t shiftContinues = settings.continueSelectionKey == kShiftKeyFlag;
  x.Long(32, shiftContinues);
  settings.continueSelectionKey = shiftContinues ? kShiftKeyFlag : kCtrlKeyFlag;
  settings.otherModifierKey = shiftContinues ? kCtrlKeyFlag : kShiftKeyFlag;
  if (x.IsSet()) {
    const int32_t popupSwitch = shared::ReadI32LE(x.Record() + 36);
    const int32_t popupType = shared::ReadI32LE(x.Record() + 40);
    settings.popupCommand = popupSwitch != 0 ? 1 : 0;
    if (popupSwitch != 0) settings.popupType = popupType == 1 ? 0 : 1;
  }
  x.Long(44, settings.repeatModeWord);
}

void ExchangeMLineSetup(CDravControlApp& app, Exchange& x) {
  CMLineSetup& s = *app.GetMLineSetup();
  x.Long(0, s.m_additionalLineSpace);
  x.Long(4, s.m_measureLineHeight);
  x.Long(8, s.m_measureLineSpace);
  x.Long(12, s.m_charSpace);
  x.Long(16, s.m_extendAdditionalLine);
  x.Long(20, s.m_outerLine);
  x.Long(24, s.m_dragLine);
  x.Long(28, s.m_charLinesSpace);
  x.Long(32, s.m_permissibleCharSize);
  x.Byte(36, s.m_charPosition);
  x.Byte(37, s.m_charDirection);
  x.Byte(38, s.m_valid);
  x.Byte(39, s.m_arrowMode);
  x.Byte(40, s.m_arrowType);
  x.Long(44, s.m_arrowLength);
  x.Long(48, s.m_dotSize);
  x.Long(52, s.m_arrowAngle1);
  x.Long(56, s.m_arrowAngle2);
  x.Byte(60, s.m_lineKind);
  x.Byte(61, s.m_lineSize);
  x.Long(64, s.m_lineSizeValue);
  x.Long(68, s.m_lineColor);
  x.Long(72, s.m_charSize);
  x.Byte(76, s.m_charPermeate);
  x.Byte(77, s.m_charHDouble);
  x.Byte(78, s.m_charVDouble);
  x.Byte(79, s.m_charItalic);
  x.Byte(80, s.m_charBold);
  x.Byte(81, s.m_charUnderLine);
  x.Byte(82, s.m_charStrikeThrough);
  x.Byte(83, s.m_charBorder);
  x.Long(84, s.m_charColor);
  x.Long(88, s.m_charDecoColor);
  x.Byte(92, s.m_measureLineType);
  x.Byte(93, s.m_style);
  x.Byte(94, s.m_autoValue);
  x.Bytes(95, s.m_autoValueChar);
  x.Byte(121, s.m_additionalLinePresence);
  x.Byte(122, s.m_dragLinePresence);
  x.Byte(123, s.m_permissible);
  x.Bytes(124, s.m_permissibleChar);
  x.Bytes(136, s.m_permissibleChar1);
  x.Bytes(148, s.m_permissibleChar2);
  x.Byte(160, s.m_unit);
  x.Bytes(161, s.m_unitChar);
  x.Byte(177, s.m_angleUnit);
  x.Byte(178, s.m_symbolLength);
  x.Bytes(179, s.m_symbolLengthChar);
  x.Byte(185, s.m_symbolDiameter);
  x.Bytes(186, s.m_symbolDiameterChar);
  x.Byte(192, s.m_symbolRadius);
  x.Bytes(193, s.m_symbolRadiusChar);
  x.Byte(199, s.m_symbolChamfering);
  x.Bytes(200, s.m_symbolChamferingChar);
  x.StringHolder(208, s.m_kanjiFont);
  x.StringHolder(216, s.m_kanaFont);
  x.StringHolder(224, s.m_alphabetFont);
  x.StringHolder(232, s.m_numericFont);
  x.Byte(240, s.m_valueAutoChange);
  x.Byte(241, s.m_arrowModeSP);
  x.Byte(242, s.m_arrowTypeSP);
  x.Long(244, s.m_arrowLengthSP);
  x.Long(248, s.m_dotSizeSP);
  x.Long(252, s.m_arrowAngle1SP);
  x.Long(256, s.m_arrowAngle2SP);
  x.Byte(260, s.m_lineKindSP);
  x.Byte(261, s.m_lineSizeSP);
  x.Long(264, s.m_lineSizeValueSP);
  x.Long(268, s.m_lineColorSP);
  x.Long(272, s.m_charSizeSP);
  x.Byte(276, s.m_charPermeateSP);
  x.Byte(277, s.m_charHDoubleSP);
  x.Byte(278, s.m_charVDoubleSP);
  x.Byte(279, s.m_charItalicSP);
  x.Byte(280, s.m_charBoldSP);
  x.Byte(281, s.m_charUnderLineSP);
  x.Byte(282, s.m_charStrikeThroughSP);
  x.Byte(283, s.m_charBorderSP);
  x.Long(284, s.m_charColorSP);
  x.Long(288, s.m_charDecoColorSP);
  x.StringHolder(292, s.m_kanjiFontSP);
  x.StringHolder(300, s.m_alphabetFontSP);
  if (x.IsSet()) s.m_builtMeasureLineType = CMLineSetup::kNoBuiltType;
}

void ExchangeWorkSpaceLengths(CDravControlApp& app, Exchange& x) {
  std::array<int32_t, 4>& lengths = app.MutableSettings().newDocumentWorkSpaceLengths;
  for (size_t i = 0; i < lengths.size(); ++i) x.Long(4 * i, lengths[i]);
}

void ExchangeFirstPaneDefaults(CDravControlApp& app, Exchange& x) {
  std::array<int32_t, 12> defaults = app.Settings().paneDefaults;
  for (size_t i = 0; i < defaults.size(); ++i) x.Long(4 * i, defaults[i]);
  app.SetPaneDefaults(defaults);
}

void ExchangeSecondPaneDefaults(CDravControlApp& app, Exchange& x) {
  x.Bytes(0, app.MutableSettings().paneDefaultsSecond);
}

void ExchangeCoordinateDefaults(CDravControlApp& app, Exchange& x) {
  CoordinateDefaults defaults = app.GetCoordinateDefaults();
  x.Word(0, defaults.xDirection);
  x.Word(2, defaults.yDirection);
  x.Word(4, defaults.unit);
  x.Word(6, defaults.unitSubMode);
  x.StringHolder(8, defaults.customUnitName);
  x.Long(16, defaults.customScale);
  x.Long(20, defaults.originX);
  x.Long(24, defaults.originY);
  if (x.IsSet()) app.SetCoordinateDefaults(defaults);
}

struct SettingsRecordKind {
  int code;
  bool setOnly;
  void (*exchange)(CDravControlApp&, Exchange&);  // null: no object serves it yet
};

constexpr std::array<SettingsRecordKind, 20> kSettingsRecords = {{
    {11, true, ExchangeFirstPaneDefaults},
    {12, false, ExchangeInputLine},
    {13, false, ExchangeInterior},
    {14, false, ExchangeDotAppearance},
    {15, false, ExchangePattern},
    {16, false, ExchangeGradation},
    {17, false, ExchangeUserPattern},
    {18, false, ExchangeArrow},
    {19, false, ExchangeInputSetup},
    {20, false, ExchangeEditSetup},
    {21, false, ExchangeSelection},
    {22, false, ExchangeChangeArrow},
    {23, false, ExchangeCoordinateWindow},
    {24, false, ExchangePageRegistration},
    {25, false, ExchangeMiscEdit},
    {26, false, ExchangeMLineSetup},
    {27, true, ExchangeSlideSetupTemplate},
    {28, false, ExchangeWorkSpaceLengths},
    {29, false, ExchangeSecondPaneDefaults},
    {30, false, ExchangeCoordinateDefaults},
}};

}  // namespace

int32_t AutoScrollRatioFromRecord(int32_t coded) {
  if (coded == kCodedFast) return kRatioFast;
  if (coded == kCodedSlow) return kRatioSlow;
  return kRatioNormal;
}

int32_t AutoScrollRatioToRecord(int32_t stored) {
  if (stored == kRatioFast) return kCodedFast;
  if (stored == kRatioSlow) return kCodedSlow;
  return kCodedNormal;
}

namespace {

const SettingsRecordKind* FindSettingsRecord(int code,
                                             SettingsRecordExchange::Direction direction) {
  const auto kind = std::find_if(kSettingsRecords.begin(), kSettingsRecords.end(),
                                 [code](const SettingsRecordKind& k) { return k.code == code; });
  if (kind == kSettingsRecords.end()) return nullptr;
  if (kind->setOnly && direction == SettingsRecordExchange::Direction::kGet) return nullptr;
  return &*kind;
}

}  // namespace

bool IsSettingsRecordCode(int code, SettingsRecordExchange::Direction direction) {
  return FindSettingsRecord(code, direction) != nullptr;
}

SettingsRecordResult ExchangeSettingsRecord(CDravControlApp& app, int code, uint8_t* record,
                                            SettingsRecordExchange::Direction direction) {
  const SettingsRecordKind* kind = FindSettingsRecord(code, direction);
  if (!kind) return SettingsRecordResult::kNotARecord;
  if (!kind->exchange) return SettingsRecordResult::kNoObject;
  Exchange x(record, direction);
  kind->exchange(app, x);
  return SettingsRecordResult::kDone;
}

void ExchangeGradationRecord(SettingsRecordExchange& x, CGradation& gradation) {
  x.Long(0, gradation.m_borderColor);
  x.Long(4, gradation.m_centerColor);
  x.Word(8, gradation.m_centerX);
  x.Word(10, gradation.m_centerY);
  x.Word(12, gradation.m_gradationType);
  x.Word(14, gradation.m_slantAngle);
  uint8_t* record = x.Record();
  const size_t count = shared::ReadU16LE(record + kGradationCountAt);
  if (x.IsSet()) {
    CTransitionColors& colors = gradation.TransitionColors();
    colors.ClearList();
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* pair = record + kGradationRecordHeadBytes + kGradationPairBytes * i;
      const auto position = static_cast<int16_t>(shared::ReadI32LE(pair));
      if (colors.Add(position, shared::ReadU32LE(pair + 4)) < 0) break;
    }
    return;
  }
  const TransitionColorList& list = gradation.m_colorList;
  const size_t written = std::min(count, list.size());
  for (size_t i = 0; i < written; ++i) {
    uint8_t* pair = record + kGradationRecordHeadBytes + kGradationPairBytes * i;
    shared::PutI32LE(pair, list[i].position);
    shared::PutU32LE(pair + 4, list[i].color);
  }
  shared::PutU16LE(record + kGradationCountAt, static_cast<uint16_t>(written));
}
