/*
 * Moves the component's settings to and from flat binary records, one layout per record code.
 * ExchangeSettingsRecord finds the code in kSettingsRecords, wraps the record and the direction in
 * an Exchange and calls the function listed there, which pairs record offsets with members of the
 * app's attribute objects or program settings. The same statements run for set and get, so
 * whatever stands outside an IsSet test must leave valid settings as they are on a get. Where
 * record and component hold a value differently, a local is filled from the component, exchanged
 * and then stored back. Some sets also carry a value on to further objects that have to follow it.
 */
#include "shell/SettingsRecords.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <type_traits>

#include "objectmodel/attributes/ArrowStyle.h"
#include "objectmodel/attributes/Border.h"
#include "objectmodel/attributes/DotAppearance.h"
#include "shell/DravControlApp.h"
#include "objectmodel/EditSetup.h"
#include "objectmodel/attributes/Gradation.h"
#include "objectmodel/attributes/InputSetup.h"
#include "objectmodel/attributes/Interior.h"
#include "objectmodel/attributes/MLineSetup.h"
#include "shell/SlideSetupTemplateRecord.h"
#include "shared/SettingsBlocks.h"

namespace {

using Exchange = SettingsRecordExchange;
using namespace shared::settings;

// The commands whose shared borders the records carry.
constexpr int kInputBorderCommand = 100;
constexpr int kBorder400Command = 400;
constexpr int kBorder410Command = 410;
constexpr int kBorder420Command = 420;
// This border has no field of its own in the records here: a set gives it the colour of border 100
// and the weight of border 400, and a get does not look at it.
constexpr int kBorder227Command = 227;

// The border's 6-byte user line style: the 16-bit count of pattern bits in
// use, then the 4-byte pattern.
void ExchangeUserLineStyle(Exchange& x, size_t lengthOffset, size_t patternOffset,
                           CBorder& border) {
  // The count lies inside a byte array, so it goes through a local. Reading it first gives a get
  // its value to write; on a set the exchange replaces it.
  uint16_t length = shared::ReadU16LE(border.m_userLineStyle);
  x.Word(lengthOffset, length);
  // Stored back in the same little-endian form in which it was read, and only on set, so a get
  // leaves the border's bytes alone.
  if (x.IsSet()) shared::PutU16LE(border.m_userLineStyle, length);
  // The pattern follows the 2-byte count, hence the + 2. The bytes are copied in order without
  // swapping.
  x.Bytes(patternOffset, border.m_userLineStyle + 2, 4);
}

void ExchangeInputLine(CDravControlApp& app, Exchange& x) {
  CBorder& border = *app.GetBorderSet(kInputBorderCommand);
  x.Long(InputLineBlock::kColor, border.m_color);
  // After the exchange above, border.m_color holds the new colour, so this line has to follow it.
  // A get must not pass here, or reading the settings would recolour border 227.
  if (x.IsSet()) app.GetBorderSet(kBorder227Command)->m_color = border.m_color;
  // This record gives the line style 32 bits while the border keeps a 16-bit value, so it travels
  // through a wider local. On set only the low 16 bits survive: 0x00010002 is stored as 2. The
  // input setup record carries the same member of border 400 as a plain word.
  int32_t lineStyle = border.m_lineStyle;
  x.Long(InputLineBlock::kLineStyle, lineStyle);
  border.m_lineStyle = static_cast<int16_t>(lineStyle);
  x.Real(InputLineBlock::kWeight, border.m_weight);
  ExchangeUserLineStyle(x, InputLineBlock::kUserStyleLength, InputLineBlock::kUserStylePattern,
                        border);
}

// The fields are exchanged straight with the app's object, so a set takes effect field by field
// and nothing here announces the change.
void ExchangeDotAppearance(CDravControlApp& app, Exchange& x) {
  CDotAppearance& dots = *app.GetDotAppearance();
  x.Long(DotAppearanceBlock::kColor, dots.m_color);
  x.Word(DotAppearanceBlock::kDotStyle, dots.m_dotStyle);
  x.Word(DotAppearanceBlock::kWeight, dots.m_weight);
}

// Covers the interior's own words only. Its pattern, gradation and user pattern have records of
// their own, so setting one of the four leaves the other three parts as they were.
void ExchangeInterior(CDravControlApp& app, Exchange& x) {
  CInterior& interior = *app.GetInterior();
  x.Word(InteriorBlock::kInteriorType, interior.m_interiorType);
  x.Word(InteriorBlock::kFillStyle, interior.m_fillStyle);
  x.Word(InteriorBlock::kDisplayFrame, interior.m_displayFrame);
  x.Word(InteriorBlock::kArcFillMode, interior.m_arcFillMode);
}

void ExchangePattern(CDravControlApp& app, Exchange& x) {
  CPattern& pattern = app.GetInterior()->Pattern();
  x.Long(PatternBlock::kColor, pattern.m_color);
  x.Long(PatternBlock::kBackgroundColor, pattern.m_backgroundColor);
  x.Word(PatternBlock::kPatternStyle, pattern.m_patternStyle);
  x.Word(PatternBlock::kTransparent, pattern.m_transparent);
}

void ExchangeGradation(CDravControlApp& app, Exchange& x) {
  // The layout has a function of its own outside the unnamed namespace, so that other code holding
  // a gradation in a record can use it too.
  ExchangeGradationRecord(x, app.GetInterior()->Gradation());
}

void ExchangeUserPattern(CDravControlApp& app, Exchange& x) {
  CUserPattern& user = app.GetInterior()->Pattern().UserPattern();
  // sizeof gives the full byte count only while these members are arrays. Turned into pointers,
  // they would still compile but move just the size of a pointer.
  x.Bytes(UserPatternBlock::kPattern8, user.m_pattern8, sizeof user.m_pattern8);
  x.Bytes(UserPatternBlock::kPattern16, user.m_pattern16, sizeof user.m_pattern16);
  x.Bytes(UserPatternBlock::kPattern24, user.m_pattern24, sizeof user.m_pattern24);
  x.Bytes(UserPatternBlock::kPattern32, user.m_pattern32, sizeof user.m_pattern32);
  x.Word(UserPatternBlock::kSizeWord, user.m_flags);
}

// Two record codes share this layout, one for the app's arrow style and one for its change-arrow
// style. A field added here therefore appears in both records.
void ExchangeArrowStyle(CArrowStyle& arrow, Exchange& x) {
  x.Word(ArrowStyleBlock::kArrowSide, arrow.m_arrowSide);
  x.Word(ArrowStyleBlock::kHeadStyle, arrow.m_headStyle);
  x.Real(ArrowStyleBlock::kHeadLength, arrow.m_headLength);
  x.Real(ArrowStyleBlock::kHeadAngle1, arrow.m_headAngle1);
  x.Real(ArrowStyleBlock::kHeadAngle2, arrow.m_headAngle2);
  x.Word(ArrowStyleBlock::kDotSize, arrow.m_dotSize);
  x.Word(ArrowStyleBlock::kHeadSide, arrow.m_headSide);
  x.Word(ArrowStyleBlock::kArrowInsWay, arrow.m_arrowInsWay);
}

void ExchangeArrow(CDravControlApp& app, Exchange& x) {
  ExchangeArrowStyle(*app.GetArrowStyle(), x);
}
void ExchangeChangeArrow(CDravControlApp& app, Exchange& x) {
  ExchangeArrowStyle(*app.GetChangeArrowStyle(), x);
}

// The method chosen for each field fixes its width in the record: Word 2 bytes, Long 4, Real and
// TruncatedReal 8. Changing a member's type in the component is harmless as long as the method
// stays, but changing the method alters the record layout for every caller.
void ExchangeInputSetupFields(CInputSetup& s, Exchange& x) {
  x.Word(InputSetupBlock::kLineMode, s.m_lineMode);
  x.Word(InputSetupBlock::kBoxMode, s.m_boxMode);
  x.Word(InputSetupBlock::kCircleMode, s.m_circleMode);
  x.Word(InputSetupBlock::kCircleShape, s.m_circleShape);
  x.Word(InputSetupBlock::kCircleData, s.m_circleData);
  x.Word(InputSetupBlock::kEllipseMode, s.m_ellipseMode);
  x.Word(InputSetupBlock::kEllipseShape, s.m_ellipseShape);
  x.Word(InputSetupBlock::kEllipseData, s.m_ellipseData);
  x.Word(InputSetupBlock::kEllipseRotate, s.m_ellipseRotate);
  x.Word(InputSetupBlock::kTraceDrawingData, s.m_traceDrawingData);
  x.Word(InputSetupBlock::kTraceDrawingPrecise, s.m_traceDrawingPrecise);
  x.Word(InputSetupBlock::kTraceDrawingSmooth, s.m_traceDrawingSmooth);
  x.Word(InputSetupBlock::kTraceDrawingLength, s.m_traceDrawingLength);
  x.Word(InputSetupBlock::kSpecialFigureKind, s.m_specialFigureKind);
  x.Word(InputSetupBlock::kPolygonMode, s.m_polygonMode);
  x.Word(InputSetupBlock::kPolygonSide, s.m_polygonSide);
  // The record holds a double and the component a whole number, so a fraction is lost on set: 12.7
  // is stored as 12 and -3.9 as -3, and a later get returns 12.0 and -3.0.
  x.TruncatedReal(InputSetupBlock::kHatchWidth, s.m_hatchWidth);
  x.TruncatedReal(InputSetupBlock::kRoundCornerLength, s.m_roundCornerLength);
  x.TruncatedReal(InputSetupBlock::kChamferLength, s.m_chamferLength);
  x.Long(InputSetupBlock::kTrapezoidRatio, s.m_trapezoidRatio);
  x.Long(InputSetupBlock::kCrossRatioX, s.m_crossRatioX);
  x.Long(InputSetupBlock::kCrossRatioY, s.m_crossRatioY);
  x.Long(InputSetupBlock::kSpArrowLength, s.m_spArrowLength);
  x.Long(InputSetupBlock::kSpArrowWidth, s.m_spArrowWidth);
  x.Long(InputSetupBlock::kSpArrowLengthW, s.m_spArrowLength_W);
  x.Long(InputSetupBlock::kStarPointNum, s.m_starPointNum);
  x.Long(InputSetupBlock::kStarType, s.m_starType);
  x.Long(InputSetupBlock::kStarRange, s.m_starRange);
  x.Long(InputSetupBlock::kParaLineNum, s.m_paraLineNum);
  x.TruncatedReal(InputSetupBlock::kParaLineWidth, s.m_paraLineWidth);
  x.TruncatedReal(InputSetupBlock::kRailLineWidth, s.m_railLineWidth);
  x.Long(InputSetupBlock::kRailLineInterval, s.m_railLineInterval);
  // Unlike the rail line width above, these are kept as doubles, so fractions survive a set
  // followed by a get.
  x.Real(InputSetupBlock::kPrivateRailWidth, s.m_privateRailWidth);
  x.Real(InputSetupBlock::kPrivateRailInterval, s.m_privateRailInterval);
  x.Real(InputSetupBlock::kParallelAngle1, s.m_parallelAngle1);
  x.Real(InputSetupBlock::kParallelAngle2, s.m_parallelAngle2);
  x.Word(InputSetupBlock::kSpiralCount, s.m_spiralCount);
  x.Word(InputSetupBlock::kSpiralWay, s.m_spiralWay);
  x.Long(InputSetupBlock::kPrismSide, s.m_prismSide);
  x.Real(InputSetupBlock::kAzimuthalAngle, s.m_azimuthalAngle);
  x.Real(InputSetupBlock::kDepressionAngle, s.m_depressionAngle);
  x.Real(InputSetupBlock::kInclinationAngle, s.m_inclinationAngle);
  x.Real(InputSetupBlock::kCubeRightAngle, s.m_cubeRightAngle);
  x.Real(InputSetupBlock::kCubeLeftAngle, s.m_cubeLeftAngle);
  x.Word(InputSetupBlock::kLineHVMode, s.m_lineHVMode);
  x.Word(InputSetupBlock::kBracketType, s.m_bracketType);
  x.Long(InputSetupBlock::kBracketWidth, s.m_bracketWidth);
  x.Long(InputSetupBlock::kBracketRatio, s.m_bracketRatio);
  x.Long(InputSetupBlock::kBraceRatio, s.m_braceRatio);
  x.Long(InputSetupBlock::kBraceBreath, s.m_braceBreath);
  x.Long(InputSetupBlock::kParenthesisRatio, s.m_parenthesisRatio);
  x.Long(InputSetupBlock::kECallOutJetDeg, s.m_eCallOutJetDeg);
  x.Long(InputSetupBlock::kRCallOutJetWidth, s.m_rCallOutJetWidth);
  x.Long(InputSetupBlock::kRCallOutJetRatio, s.m_rCallOutJetRatio);
  x.Long(InputSetupBlock::kRRCallOutJetWidth, s.m_rRCallOutJetWidth);
  x.Long(InputSetupBlock::kRRCallOutJetRatio, s.m_rRCallOutJetRatio);
  x.TruncatedReal(InputSetupBlock::kRRCallOutChamferLength, s.m_rRCallOutChamferLength);
  x.TruncatedReal(InputSetupBlock::kSpFigTextMargin, s.m_spFigTextMargin);
  x.Word(InputSetupBlock::kLineRoadMode, s.m_lineRoadMode);
  x.Word(InputSetupBlock::kCircleRoadMode, s.m_circleRoadMode);
  x.Word(InputSetupBlock::kHalfCircleRoadMode, s.m_halfCircleRoadMode);
  x.Word(InputSetupBlock::kQuarterEllipseRoadMode, s.m_quarterEllipseRoadMode);
  x.Word(InputSetupBlock::kFreeCircleRoadMode, s.m_freeCircleRoadMode);
  x.Word(InputSetupBlock::kEllipseRoadRotate, s.m_ellipseRoadRotate);
  x.Word(InputSetupBlock::kCircleRoadData, s.m_circleRoadData);
  x.Word(InputSetupBlock::kTraceRoadData, s.m_traceRoadData);
  x.Word(InputSetupBlock::kTraceRoadPrecise, s.m_traceRoadPrecise);
  x.Word(InputSetupBlock::kTraceRoadSmooth, s.m_traceRoadSmooth);
  x.Word(InputSetupBlock::kTraceRoadLength, s.m_traceRoadLength);
  x.Word(InputSetupBlock::kSpFigIsText, s.m_spFigIsText);
  x.Real(InputSetupBlock::kBridgeLineWidth, s.m_bridgeLineWidth);
}

// The input setup's record also carries program-wide words and the shared
// borders of the input commands 400, 410 and 420; the weight of the first
// is given to all three and to the border of command 227.
void ExchangeInputSetup(CDravControlApp& app, Exchange& x) {
  ExchangeInputSetupFields(*app.GetInputSetup(), x);
  // From here on the fields belong to the program settings and the shared borders, not to the
  // input setup object, though they lie in the same record.
  ProgramSettings& settings = app.MutableSettings();
  x.Word(InputSetupBlock::kEditCommandWord, settings.editCommandWord);
  x.Long(InputSetupBlock::kEditCommandLongWord, settings.editCommandLongWord);
  x.Long(InputSetupBlock::kSmartMouseSnap, settings.smartMouseSnapWord);
  x.Word(InputSetupBlock::kSnapRegionCorner, settings.snapRegionCorners);
  x.Word(InputSetupBlock::kSnapRulerGuideToRuler, settings.snapRulerGuidesToRuler);

  CBorder& border400 = *app.GetBorderSet(kBorder400Command);
  x.Real(InputSetupBlock::kBorderWeight, border400.m_weight);
  // The record has one weight field for four borders. It is copied after the exchange, when border
  // 400 holds the new value, and only on set, because a get would otherwise overwrite the weights
  // the other three borders have at that time.
  if (x.IsSet()) {
    for (int command : {kBorder410Command, kBorder420Command, kBorder227Command}) {
      app.GetBorderSet(command)->m_weight = border400.m_weight;
    }
  }
  x.Long(InputSetupBlock::kBorderColor, border400.m_color);
  x.Word(InputSetupBlock::kBorderLineStyle, border400.m_lineStyle);
  ExchangeUserLineStyle(x, InputSetupBlock::kBorderUserStyleLength,
                        InputSetupBlock::kBorderUserStylePattern, border400);
  // Borders 410 and 420 have only a colour of their own in this record. Their line style and user
  // pattern are not carried, so a set leaves those unchanged.
  x.Long(InputSetupBlock::kBorder410Color, app.GetBorderSet(kBorder410Command)->m_color);
  x.Long(InputSetupBlock::kBorder420Color, app.GetBorderSet(kBorder420Command)->m_color);
}

void ExchangeEditSetup(CDravControlApp& app, Exchange& x) {
  CEditSetup& s = *app.GetEditSetup();
  // Word reads its 16 bits as unsigned and then converts to the member's type: 0xFFFF becomes -1
  // in a signed 16-bit member but 65535 in a wider one. Widening a member can thus change what
  // negative record values mean.
  x.Word(EditSetupBlock::kTransparent, s.m_transparent);
  x.Word(EditSetupBlock::kSpaceMode, s.m_spaceMode);
  x.Word(EditSetupBlock::kSpaceDirection, s.m_spaceDirection);
  x.Word(EditSetupBlock::kSpaceRegion, s.m_spaceRegion);
  x.Word(EditSetupBlock::kAdjustMode, s.m_adjustMode);
  x.Word(EditSetupBlock::kAdjustRegion, s.m_adjustRegion);
  x.Word(EditSetupBlock::kAdjustHMode, s.m_adjustHMode);
  x.Word(EditSetupBlock::kAdjustHPos, s.m_adjustHPos);
  x.Word(EditSetupBlock::kAdjustVMode, s.m_adjustVMode);
  x.Word(EditSetupBlock::kAdjustVPos, s.m_adjustVPos);
  x.Word(EditSetupBlock::kJoinMode, s.m_joinMode);
  x.Word(EditSetupBlock::kJoinArea, s.m_joinArea);
  x.Word(EditSetupBlock::kJoinPrecise, s.m_joinPrecise);
  x.Word(EditSetupBlock::kJoinSmooth, s.m_joinSmooth);
  x.Word(EditSetupBlock::kJoinLength, s.m_joinLength);
  x.Word(EditSetupBlock::kPathCopyCount, s.m_pathCopyCount);
  x.Long(EditSetupBlock::kPathCopySide, s.m_pathCopySide);
  x.Long(EditSetupBlock::kPathCopyPickup, s.m_pathCopyPickup);
  x.Word(EditSetupBlock::kDivideMode, s.m_divideMode);
  x.Word(EditSetupBlock::kDivideCount, s.m_divideCount);
  x.Long(EditSetupBlock::kDivideSideMark, s.m_divideSideMark);
  x.Word(EditSetupBlock::kDivideMarkKind, s.m_divideMarkKind);
  x.Word(EditSetupBlock::kDivideMarkSize, s.m_divideMarkSize);
  x.Long(EditSetupBlock::kDivideMarkColor, s.m_divideMarkColor);
  x.Word(EditSetupBlock::kChamferWay, s.m_chamferWay);
  // Kept as a whole number like the fillet lengths below, so the record's double loses its
  // fraction on set.
  x.TruncatedReal(EditSetupBlock::kChamferSize, s.m_chamferSize);
  x.Word(EditSetupBlock::kMeasureMode, s.m_measureMode);
  x.Word(EditSetupBlock::kMeasureLengthMode, s.m_measureLengthMode);
  x.Word(EditSetupBlock::kMeasureAreaMode, s.m_measureAreaMode);
  x.Word(EditSetupBlock::kMeasureCalcMode, s.m_measureCalcMode);
  x.Word(EditSetupBlock::kChangeCap, s.m_changeCap);
  x.Word(EditSetupBlock::kChangeJoin, s.m_changeJoin);
  x.Word(EditSetupBlock::kFilletMode, s.m_filletMode);
  x.TruncatedReal(EditSetupBlock::kFilletLen1, s.m_filletLen1);
  x.TruncatedReal(EditSetupBlock::kFilletLen2, s.m_filletLen2);
  x.TruncatedReal(EditSetupBlock::kFilletLen3, s.m_filletLen3);
  x.Long(EditSetupBlock::kTearContinue, s.m_tearContinue);
}

void ExchangeSelection(CDravControlApp& app, Exchange& x) {
  // These words have no object of their own. They go straight into the program settings, and no
  // current selection is touched from here.
  ProgramSettings& settings = app.MutableSettings();
  x.Word(SelectionBlock::kSelectMethod, settings.selectMethod);
  x.Word(SelectionBlock::kSelectAperture, settings.selectAperture);
  x.Long(SelectionBlock::kSelectOneObject, settings.selectOneObject);
  x.Long(SelectionBlock::kSelectRestriction, settings.selectRestriction);
  x.Long(SelectionBlock::kSelectRestrictionFigure, settings.restrictedFigureKind);
  x.Word(SelectionBlock::kSelectPriority, settings.selectPriority);
  x.Word(SelectionBlock::kSelectMovePlane, settings.selectAcrossPlanes);
}

// 32-bit sums and differences that wrap around instead of overflowing.
int32_t WrappingAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
// Together with WrappingAdd this returns to the starting value for every pair of inputs. With left
// -2147483648 and right 2147483647 the width comes out as -1, and adding it to left gives
// 2147483647 again.
int32_t WrappingSubtract(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// The record carries the window as left, top, width and height; the
// component keeps left, top, right and bottom.
void ExchangeCoordinateWindow(CDravControlApp& app, Exchange& x) {
  ProgramSettings& settings = app.MutableSettings();
  RECT& rect = settings.coordinateWindowRect;
  // Taken from the current rectangle for the benefit of a get; on a set the record's width and
  // height replace both values. A rectangle from 100 to 400 is written as left 100, width 300.
  int32_t width = WrappingSubtract(rect.right, rect.left);
  int32_t height = WrappingSubtract(rect.bottom, rect.top);
  x.Long(CoordinateWindowBlock::kLeft, rect.left);
  x.Long(CoordinateWindowBlock::kTop, rect.top);
  x.Long(CoordinateWindowBlock::kWidth, width);
  x.Long(CoordinateWindowBlock::kHeight, height);
  // Right and bottom must be formed after left and top have been exchanged, since they build on
  // the new corner: a set with left 50 and width 200 gives right 250. On a get the sums give back
  // the values already there. A negative width is not rejected and puts right before left.
  rect.right = WrappingAdd(rect.left, width);
  rect.bottom = WrappingAdd(rect.top, height);
  x.Word(CoordinateWindowBlock::kFontSize, settings.coordinateWindowFontSize);
  x.Long(CoordinateWindowBlock::kSimpleCoordinate, settings.simpleCoordinateDisplay);
  x.Long(CoordinateWindowBlock::kTitleShown, settings.coordinateWindowTitleShown);
}

void ExchangePageRegistration(CDravControlApp& app, Exchange& x) {
  // Only the stored settings change here; no open pane is updated by this function.
  ProgramSettings& settings = app.MutableSettings();
  x.Long(PageRegistrationBlock::kDisplayAssistLine, settings.lastPaneDisplayAssistLine);
  x.Long(PageRegistrationBlock::kDisplayView, settings.lastPaneDisplayView);
  x.Long(PageRegistrationBlock::kPageRegist, settings.pageRegistration);
}

// Miscellaneous edit settings. The continue-selection key travels as "is
// Shift"; the popup switch and type are set-only.
void ExchangeMiscEdit(CDravControlApp& app, Exchange& x) {
  ProgramSettings& settings = app.MutableSettings();
  x.Long(MiscEditBlock::kEditContinue, settings.editContinue);
  x.Long(MiscEditBlock::kAutoScroll, settings.autoScroll);
  // The settings keep the scroll step itself, the record a code for it, so the value is translated
  // on the way out and back again.
  int32_t ratio = AutoScrollRatioToRecord(settings.autoScrollRatio);
  x.Long(MiscEditBlock::kAutoScrollRatio, ratio);
  // Runs in both directions. On set an unknown code ends as the default step; on get a step found
  // in the table passes through its code, and one that is not found is replaced by the default as
  // well.
  settings.autoScrollRatio = static_cast<int16_t>(AutoScrollRatioFromRecord(ratio));
  x.Long(MiscEditBlock::kScrollContents, settings.scrollContents);
  x.Long(MiscEditBlock::kInputSetupWord, settings.inputSetupWord);
  if (x.IsSet()) {
    // The input setup keeps a second copy of this word. The pointer may be null, in which case
    // there is no copy to bring in line and the program settings alone hold the value.
    if (CInputSetup* input = app.FindInputSetup())
      input->m_inputSetupWord = settings.inputSetupWord;
  }
  x.Long(MiscEditBlock::kSelectAfterDraw, settings.selectAfterDraw);
  x.Long(MiscEditBlock::kPendingCommandWord, settings.pendingCommandWord);
  x.Long(MiscEditBlock::kDisplayDrag, settings.showDraggedFigures);
  // The comparison gives 1 or 0, which is what a get writes. On a set any non-zero record value
  // counts as Shift.
  int32_t shiftContinues = settings.continueSelectionKey == kShiftKeyFlag;
  x.Long(MiscEditBlock::kShiftContinues, shiftContinues);
  settings.continueSelectionKey = shiftContinues ? kShiftKeyFlag : kCtrlKeyFlag;
  // Both keys are derived from the one flag, so the two are opposites after every exchange: if
  // Shift continues the selection, Ctrl is the other key, and the reverse.
  settings.otherModifierKey = shiftContinues ? kCtrlKeyFlag : kShiftKeyFlag;
  // These two fields are read by hand because they are translated in one direction only. On get
  // their bytes in the record stay as the caller left them.
  if (x.IsSet()) {
    const int32_t popupSwitch = shared::ReadI32LE(x.Record() + MiscEditBlock::kPopupSwitch);
    const int32_t popupType = shared::ReadI32LE(x.Record() + MiscEditBlock::kPopupType);
    settings.popupCommand = popupSwitch != 0 ? 1 : 0;
    // Record type 1 is stored as 0 and every other type as 1. The type is taken over only when the
    // switch is on: switch 5 with type 1 stores command 1 and type 0, while switch 0 stores
    // command 0 and keeps the earlier type.
    if (popupSwitch != 0) settings.popupType = popupType == 1 ? 0 : 1;
  }
  x.Long(MiscEditBlock::kRepeatMode, settings.repeatModeWord);
}

// The setup's not-set marks as one word, bit n for markable text n.
void ExchangeUnsetMarks(Exchange& x, CMLineSetup& setup) {
  // The word is gathered from the setup first so that a get has it ready to write. If only texts 0
  // and 2 are unset, it is 1 + 4 = 5. The word has 16 bits, so there is no room for a text
  // numbered 16 or above.
  uint16_t marks = 0;
  for (int text = 0; text < CMLineSetup::kUnsetTextCount; ++text) {
    if (setup.IsTextUnset(static_cast<CMLineSetup::UnsetText>(text))) marks |= 1u << text;
  }
  x.Word(MeasureLineBlock::kUnsetMarks, marks);
  if (!x.IsSet()) return;
  // A set decides every markable text, clearing the mark where the bit is 0 as well as setting it
  // where the bit is 1. Bits above the last text are ignored. The shift binds tighter than the &,
  // so one bit is tested at a time.
  for (int text = 0; text < CMLineSetup::kUnsetTextCount; ++text) {
    setup.SetTextUnset(static_cast<CMLineSetup::UnsetText>(text), (marks >> text & 1) != 0);
  }
}

void ExchangeMLineSetup(CDravControlApp& app, Exchange& x) {
  // Members without a suffix and those ending in SP form two groups with separate record fields;
  // setting one does not copy into the other.
  CMLineSetup& s = *app.GetMLineSetup();
  x.Long(MeasureLineBlock::kAdditionalLineSpace, s.m_additionalLineSpace);
  x.Long(MeasureLineBlock::kMeasureLineHeight, s.m_measureLineHeight);
  x.Long(MeasureLineBlock::kMeasureLineSpace, s.m_measureLineSpace);
  x.Long(MeasureLineBlock::kCharSpace, s.m_charSpace);
  x.Long(MeasureLineBlock::kExtendAdditionalLine, s.m_extendAdditionalLine);
  x.Long(MeasureLineBlock::kOuterLine, s.m_outerLine);
  x.Long(MeasureLineBlock::kDragLine, s.m_dragLine);
  x.Long(MeasureLineBlock::kCharLinesSpace, s.m_charLinesSpace);
  x.Long(MeasureLineBlock::kPermissibleCharSize, s.m_permissibleCharSize);
  x.Byte(MeasureLineBlock::kCharPosition, s.m_charPosition);
  x.Byte(MeasureLineBlock::kCharDirection, s.m_charDirection);
  x.Byte(MeasureLineBlock::kValid, s.m_valid);
  x.Byte(MeasureLineBlock::kArrowMode, s.m_arrowMode);
  x.Byte(MeasureLineBlock::kArrowType, s.m_arrowType);
  x.Long(MeasureLineBlock::kArrowLength, s.m_arrowLength);
  x.Long(MeasureLineBlock::kDotSize, s.m_dotSize);
  x.Long(MeasureLineBlock::kArrowAngle1, s.m_arrowAngle1);
  x.Long(MeasureLineBlock::kArrowAngle2, s.m_arrowAngle2);
  x.Byte(MeasureLineBlock::kLineKind, s.m_lineKind);
  x.Byte(MeasureLineBlock::kLineSize, s.m_lineSize);
  ExchangeUnsetMarks(x, s);
  x.Long(MeasureLineBlock::kLineSizeValue, s.m_lineSizeValue);
  x.Long(MeasureLineBlock::kLineColor, s.m_lineColor);
  x.Long(MeasureLineBlock::kCharSize, s.m_charSize);
  x.Byte(MeasureLineBlock::kCharPermeate, s.m_charPermeate);
  x.Byte(MeasureLineBlock::kCharHDouble, s.m_charHDouble);
  x.Byte(MeasureLineBlock::kCharVDouble, s.m_charVDouble);
  x.Byte(MeasureLineBlock::kCharItalic, s.m_charItalic);
  x.Byte(MeasureLineBlock::kCharBold, s.m_charBold);
  x.Byte(MeasureLineBlock::kCharUnderLine, s.m_charUnderLine);
  x.Byte(MeasureLineBlock::kCharStrikeThrough, s.m_charStrikeThrough);
  x.Byte(MeasureLineBlock::kCharBorder, s.m_charBorder);
  x.Long(MeasureLineBlock::kCharColor, s.m_charColor);
  x.Long(MeasureLineBlock::kCharDecoColor, s.m_charDecoColor);
  x.Byte(MeasureLineBlock::kMeasureLineType, s.m_measureLineType);
  x.Byte(MeasureLineBlock::kStyle, s.m_style);
  x.Byte(MeasureLineBlock::kAutoValue, s.m_autoValue);
  // The number of bytes comes from the member's std::array type. Making such an array longer would
  // let it run into the record field that follows.
  x.Bytes(MeasureLineBlock::kAutoValueChar, s.m_autoValueChar);
  x.Byte(MeasureLineBlock::kAdditionalLinePresence, s.m_additionalLinePresence);
  x.Byte(MeasureLineBlock::kDragLinePresence, s.m_dragLinePresence);
  x.Byte(MeasureLineBlock::kPermissible, s.m_permissible);
  x.Bytes(MeasureLineBlock::kPermissibleChar, s.m_permissibleChar);
  x.Bytes(MeasureLineBlock::kPermissibleChar1, s.m_permissibleChar1);
  x.Bytes(MeasureLineBlock::kPermissibleChar2, s.m_permissibleChar2);
  x.Byte(MeasureLineBlock::kUnit, s.m_unit);
  x.Bytes(MeasureLineBlock::kUnitChar, s.m_unitChar);
  x.Byte(MeasureLineBlock::kAngleUnit, s.m_angleUnit);
  x.Byte(MeasureLineBlock::kSymbolLength, s.m_symbolLength);
  x.Bytes(MeasureLineBlock::kSymbolLengthChar, s.m_symbolLengthChar);
  x.Byte(MeasureLineBlock::kSymbolDiameter, s.m_symbolDiameter);
  x.Bytes(MeasureLineBlock::kSymbolDiameterChar, s.m_symbolDiameterChar);
  x.Byte(MeasureLineBlock::kSymbolRadius, s.m_symbolRadius);
  x.Bytes(MeasureLineBlock::kSymbolRadiusChar, s.m_symbolRadiusChar);
  x.Byte(MeasureLineBlock::kSymbolChamfering, s.m_symbolChamfering);
  x.Bytes(MeasureLineBlock::kSymbolChamferingChar, s.m_symbolChamferingChar);
  // Font names are not stored in the record itself. The caller puts the handles of its own string
  // holders there before the call, for a get as well, and a get fills those holders while the
  // record's bytes stay the same. A slot without a holder keeps the component's font on set.
  x.StringHolder(MeasureLineBlock::kKanjiFont, s.m_kanjiFont);
  x.StringHolder(MeasureLineBlock::kKanaFont, s.m_kanaFont);
  x.StringHolder(MeasureLineBlock::kAlphabetFont, s.m_alphabetFont);
  x.StringHolder(MeasureLineBlock::kNumericFont, s.m_numericFont);
  x.Byte(MeasureLineBlock::kValueAutoChange, s.m_valueAutoChange);
  x.Byte(MeasureLineBlock::kArrowModeSP, s.m_arrowModeSP);
  x.Byte(MeasureLineBlock::kArrowTypeSP, s.m_arrowTypeSP);
  x.Long(MeasureLineBlock::kArrowLengthSP, s.m_arrowLengthSP);
  x.Long(MeasureLineBlock::kDotSizeSP, s.m_dotSizeSP);
  x.Long(MeasureLineBlock::kArrowAngle1SP, s.m_arrowAngle1SP);
  x.Long(MeasureLineBlock::kArrowAngle2SP, s.m_arrowAngle2SP);
  x.Byte(MeasureLineBlock::kLineKindSP, s.m_lineKindSP);
  x.Byte(MeasureLineBlock::kLineSizeSP, s.m_lineSizeSP);
  x.Long(MeasureLineBlock::kLineSizeValueSP, s.m_lineSizeValueSP);
  x.Long(MeasureLineBlock::kLineColorSP, s.m_lineColorSP);
  x.Long(MeasureLineBlock::kCharSizeSP, s.m_charSizeSP);
  x.Byte(MeasureLineBlock::kCharPermeateSP, s.m_charPermeateSP);
  x.Byte(MeasureLineBlock::kCharHDoubleSP, s.m_charHDoubleSP);
  x.Byte(MeasureLineBlock::kCharVDoubleSP, s.m_charVDoubleSP);
  x.Byte(MeasureLineBlock::kCharItalicSP, s.m_charItalicSP);
  x.Byte(MeasureLineBlock::kCharBoldSP, s.m_charBoldSP);
  x.Byte(MeasureLineBlock::kCharUnderLineSP, s.m_charUnderLineSP);
  x.Byte(MeasureLineBlock::kCharStrikeThroughSP, s.m_charStrikeThroughSP);
  x.Byte(MeasureLineBlock::kCharBorderSP, s.m_charBorderSP);
  x.Long(MeasureLineBlock::kCharColorSP, s.m_charColorSP);
  x.Long(MeasureLineBlock::kCharDecoColorSP, s.m_charDecoColorSP);
  x.StringHolder(MeasureLineBlock::kKanjiFontSP, s.m_kanjiFontSP);
  x.StringHolder(MeasureLineBlock::kAlphabetFontSP, s.m_alphabetFontSP);
  // The set above changed the values directly, so the measure line type noted as built is dropped.
  // A get changes nothing and keeps the note.
  if (x.IsSet()) s.m_builtMeasureLineType = CMLineSetup::kNoBuiltType;
}

void ExchangeWorkSpaceLengths(CDravControlApp& app, Exchange& x) {
  std::array<int32_t, 4>& lengths = app.MutableSettings().newDocumentWorkSpaceLengths;
  // The loop indexes kFields with the array's size, so the two lengths have to agree. A mismatch
  // stops the build instead of reading past the field table.
  static_assert(std::tuple_size_v<std::remove_reference_t<decltype(lengths)>> ==
                WorkSpaceLengthsBlock::kWords);
  for (size_t i = 0; i < lengths.size(); ++i)
    x.Long(WorkSpaceLengthsBlock::kFields[i].offset, lengths[i]);
}

void ExchangeFirstPaneDefaults(CDravControlApp& app, Exchange& x) {
  // Works on a copy so that the new values reach the app in one call with the whole set, not one
  // by one through the settings.
  std::array<int32_t, 12> defaults = app.Settings().paneDefaults;
  static_assert(std::tuple_size_v<decltype(defaults)> == FirstPaneDefaultsBlock::kWords);
  for (size_t i = 0; i < defaults.size(); ++i)
    x.Long(FirstPaneDefaultsBlock::kFields[i].offset, defaults[i]);
  // Called without an IsSet test because the table marks this record as set-only and a get is
  // turned away before it arrives here.
  app.SetPaneDefaults(defaults);
}

void ExchangeSecondPaneDefaults(CDravControlApp& app, Exchange& x) {
  auto& defaults = app.MutableSettings().paneDefaultsSecond;
  static_assert(std::tuple_size_v<std::remove_reference_t<decltype(defaults)>> ==
                SecondPaneDefaultsBlock::kSize);
  // The block is copied as raw bytes from the start of the record, with no field given a meaning
  // or a byte order here.
  x.Bytes(0, defaults);
}

void ExchangeCoordinateDefaults(CDravControlApp& app, Exchange& x) {
  // Starting from the current defaults matters for the unit name: if the record's handle names
  // nothing, StringHolder skips the slot and the old name goes back in with the other values.
  CoordinateDefaults defaults = app.GetCoordinateDefaults();
  x.Word(CoordinateDefaultsBlock::kXDirection, defaults.xDirection);
  x.Word(CoordinateDefaultsBlock::kYDirection, defaults.yDirection);
  x.Word(CoordinateDefaultsBlock::kUnit, defaults.unit);
  x.Word(CoordinateDefaultsBlock::kUnitSubMode, defaults.unitSubMode);
  x.StringHolder(CoordinateDefaultsBlock::kUnitName, defaults.customUnitName);
  x.Long(CoordinateDefaultsBlock::kCustomScale, defaults.customScale);
  x.Long(CoordinateDefaultsBlock::kOriginX, defaults.originX);
  x.Long(CoordinateDefaultsBlock::kOriginY, defaults.originY);
  // The copy is handed over once all fields are in, so the app receives a complete set of
  // defaults. On a get the copy is simply dropped.
  if (x.IsSet()) app.SetCoordinateDefaults(defaults);
}

// One entry of the record table: the code callers pass and the function that knows the layout.
// Adding a record means writing such a function and listing it in the table.
struct SettingsRecordKind {
  int code;
  // A get of such a record is answered as if the code did not exist.
  bool setOnly;
  // Null: not built yet, waits for the object that keeps that record.
  void (*exchange)(CDravControlApp&, Exchange&);
};

// Codes must be unique, since the search stops at the first match. The array size has to be kept
// equal to the number of entries: too small does not compile, while too large leaves zeroed
// entries that would make code 0 look like a known record without an exchange function.
constexpr std::array<SettingsRecordKind, 20> kSettingsRecords = {{
    {FirstPaneDefaultsBlock::kCode, true, ExchangeFirstPaneDefaults},
    {InputLineBlock::kCode, false, ExchangeInputLine},
    {InteriorBlock::kCode, false, ExchangeInterior},
    {DotAppearanceBlock::kCode, false, ExchangeDotAppearance},
    {PatternBlock::kCode, false, ExchangePattern},
    {GradationBlock::kCode, false, ExchangeGradation},
    {UserPatternBlock::kCode, false, ExchangeUserPattern},
    {ArrowStyleBlock::kCode, false, ExchangeArrow},
    {InputSetupBlock::kCode, false, ExchangeInputSetup},
    {EditSetupBlock::kCode, false, ExchangeEditSetup},
    {SelectionBlock::kCode, false, ExchangeSelection},
    {ArrowStyleBlock::kChangeCode, false, ExchangeChangeArrow},
    {CoordinateWindowBlock::kCode, false, ExchangeCoordinateWindow},
    {PageRegistrationBlock::kCode, false, ExchangePageRegistration},
    {MiscEditBlock::kCode, false, ExchangeMiscEdit},
    {MeasureLineBlock::kCode, false, ExchangeMLineSetup},
    {SlideTemplateBlock::kCode, true, ExchangeSlideSetupTemplate},
    {WorkSpaceLengthsBlock::kCode, false, ExchangeWorkSpaceLengths},
    {SecondPaneDefaultsBlock::kCode, false, ExchangeSecondPaneDefaults},
    {CoordinateDefaultsBlock::kCode, false, ExchangeCoordinateDefaults},
}};

}  // namespace

// Searches the step table by code. Any code not listed gives the default step, so the caller gets
// a usable step for every record value.
int32_t AutoScrollRatioFromRecord(int32_t coded) {
  for (const AutoScrollStep& s : kAutoScrollSteps) {
    if (s.code == coded) return s.step;
  }
  return kDefaultAutoScrollStep.step;
}

// The reverse search, by step. Each direction has its own fallback, and both take it from the same
// default entry.
int32_t AutoScrollRatioToRecord(int32_t stored) {
  for (const AutoScrollStep& s : kAutoScrollSteps) {
    if (s.step == stored) return s.code;
  }
  return kDefaultAutoScrollStep.code;
}

namespace {

// Null stands both for an unknown code and for a get of a set-only record, so callers cannot tell
// the two apart. The pointer leads into the constant table and stays valid while the module is
// loaded.
const SettingsRecordKind* FindSettingsRecord(int code,
                                             SettingsRecordExchange::Direction direction) {
  const auto kind = std::find_if(kSettingsRecords.begin(), kSettingsRecords.end(),
                                 [code](const SettingsRecordKind& k) { return k.code == code; });
  if (kind == kSettingsRecords.end()) return nullptr;
  if (kind->setOnly && direction == SettingsRecordExchange::Direction::kGet) return nullptr;
  return &*kind;
}

}  // namespace

// Lets a caller test a code without having a record at hand. True means the code is listed for
// that direction; an entry with a null function also counts, and for it ExchangeSettingsRecord
// answers kNoObject.
bool IsSettingsRecordCode(int code, SettingsRecordExchange::Direction direction) {
  return FindSettingsRecord(code, direction) != nullptr;
}

// No size is passed and none is checked: the record must be valid and as long as the layout of its
// code requires. A get also reads from it, namely string handles and the gradation's count, so the
// caller has to fill those in before asking.
SettingsRecordResult ExchangeSettingsRecord(CDravControlApp& app, int code, uint8_t* record,
                                            SettingsRecordExchange::Direction direction) {
  const SettingsRecordKind* kind = FindSettingsRecord(code, direction);
  if (!kind) return SettingsRecordResult::kNotARecord;
  // Tested before the record is wrapped, so neither the record nor the settings are touched in
  // this case.
  if (!kind->exchange) return SettingsRecordResult::kNoObject;
  Exchange x(record, direction);
  kind->exchange(app, x);
  // Tells that the exchange function ran. Values that were skipped or cut short on the way are not
  // reported.
  return SettingsRecordResult::kDone;
}

void ExchangeGradationRecord(SettingsRecordExchange& x, CGradation& gradation) {
  x.Long(GradationBlock::kBorderColor, gradation.m_borderColor);
  x.Long(GradationBlock::kCenterColor, gradation.m_centerColor);
  x.Word(GradationBlock::kCenterX, gradation.m_centerX);
  x.Word(GradationBlock::kCenterY, gradation.m_centerY);
  x.Word(GradationBlock::kGradationType, gradation.m_gradationType);
  x.Word(GradationBlock::kSlantAngle, gradation.m_slantAngle);
  // The colour list varies in length, so it is handled by hand on the raw record. Its count word
  // is read in both directions: on set it is the number of pairs supplied, on get the number the
  // caller has room for.
  uint8_t* record = x.Record();
  // The block has room for kMaxItems colours, whatever its count word says.
  const size_t count = std::min<size_t>(shared::ReadU16LE(record + GradationBlock::kCount),
                                        GradationBlock::kMaxItems);
  if (x.IsSet()) {
    CTransitionColors& colors = gradation.TransitionColors();
    // A set replaces the whole list. Without clearing, the new colours would be added to the old
    // ones; a count of 0 leaves the list empty.
    colors.ClearList();
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* pair = record + kGradationRecordHeadBytes + kGradationPairBytes * i;
      // Each pair is a 32-bit position followed by a 32-bit colour at byte 4. The component keeps
      // positions in 16 bits, so only the low half is used: 65537 becomes 1.
      const auto position = static_cast<int16_t>(shared::ReadI32LE(pair));
      // A negative answer means the list did not take the colour. The rest of the pairs are then
      // dropped, while those added before stay.
      if (colors.Add(position, shared::ReadU32LE(pair + 4)) < 0) break;
    }
    return;
  }
  const TransitionColorList& list = gradation.m_colorList;
  // The smaller of the caller's room and the list's length. With room for 4 and a list of 7, the
  // first 4 colours are written; with a list of 3, all 3. A count word of 0 gets no colours at
  // all.
  const size_t written = std::min(count, list.size());
  for (size_t i = 0; i < written; ++i) {
    uint8_t* pair = record + kGradationRecordHeadBytes + kGradationPairBytes * i;
    shared::PutI32LE(pair, list[i].position);
    shared::PutU32LE(pair + 4, list[i].color);
  }
  // Tells the caller how many pairs are valid; pairs beyond that keep their old bytes. The cast
  // loses nothing, because the number cannot exceed the 16-bit count read above.
  shared::PutU16LE(record + GradationBlock::kCount, static_cast<uint16_t>(written));
}
