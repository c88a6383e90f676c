/*
 * Opens the settings dialog that belongs to the document's current edit mode.
 * RunDrawingMethodDialog reads the mode once and looks it up in kMethodRows, then in kBodyRows,
 * whose rows also carry a type for a body shared by several modes. Most bodies follow one path:
 * copy members of the input setup into a dialog, run it, return without writing if the user
 * cancels, else write the members back and show the mode's input guidance again. The input setup
 * is the shared state: several shapes read and write the same members, so a choice made for one is
 * what the next one opens with.
 */
#include "DrawingMethodCommands.h"

#include <cmath>

#include "../app/DialogManager.h"
#include "../app/EditModeTable.h"
#include "../dialogs/ArrowAddDialog.h"
#include "../dialogs/BoxBalloonMethodDialog.h"
#include "../dialogs/BoxMethodDialog.h"
#include "../dialogs/BraceMethodDialog.h"
#include "../dialogs/BracketMethodDialog.h"
#include "../dialogs/BridgeMethodDialog.h"
#include "../dialogs/CircleMethodDialog.h"
#include "../dialogs/CrossMethodDialog.h"
#include "../dialogs/EllipseBalloonMethodDialog.h"
#include "../dialogs/EllipseMethodDialog.h"
#include "../dialogs/InclinedSolidMethodDialog.h"
#include "../dialogs/LineMethodDialog.h"
#include "../dialogs/ParallelLineMethodDialog.h"
#include "../dialogs/ParallelogramMethodDialog.h"
#include "../dialogs/PolygonMethodDialog.h"
#include "../dialogs/PrivateRailwayCircleMethodDialog.h"
#include "../dialogs/PrivateRailwayEllipseMethodDialog.h"
#include "../dialogs/PrivateRailwayLineMethodDialog.h"
#include "../dialogs/PrivateRailwayTraceMethodDialog.h"
#include "../dialogs/RailLineMethodDialog.h"
#include "../dialogs/RailwayCircleMethodDialog.h"
#include "../dialogs/RailwayEllipseMethodDialog.h"
#include "../dialogs/RailwayLineMethodDialog.h"
#include "../dialogs/RailwayTraceMethodDialog.h"
#include "../dialogs/RoundedBalloonMethodDialog.h"
#include "../dialogs/RoundedBoxMethodDialog.h"
#include "../dialogs/SolidMethodDialog.h"
#include "../dialogs/SpecialArrowMethodDialog.h"
#include "../dialogs/SpiralMethodDialog.h"
#include "../dialogs/StarMethodDialog.h"
#include "../dialogs/TextBraceMethodDialog.h"
#include "../dialogs/TextBracketMethodDialog.h"
#include "../dialogs/TextFrameStyleDialog.h"
#include "../dialogs/TraceMethodDialog.h"
#include "../dialogs/TrapezoidMethodDialog.h"
#include "../maclib/DefaultBeep.h"
#include "../proxies/AttributeProxies.h"
#include "../proxies/ScriptObjectProxy.h"
#include "../proxies/WellKnownProxies.h"
#include "DialogRunners.h"
#include "EditModeCommands.h"
#include "EditOptionCommands.h"
#include "InputGuidance.h"
#include "SelectionCommands.h"
#include "UserLengths.h"
#include "shared/CommandTableEntry.h"

namespace core {

namespace {

using MethodSetup = CInputSetupProxy;

// These two modes also have rows in kMethodRows that open the same dialogs; the two places must
// agree, or the settings commands and the drawing method would answer differently in one mode.
constexpr int16_t kRoundEditMode = 291;
constexpr int16_t kChamferEditMode = 292;
// The arrow addition works on the selection's arrow style.
constexpr int32_t kSelectionArrows = 0;
// The dimension-line and guidepost settings as the drawing method opens
// them.
constexpr int32_t kDrawingMethodSetupMode = 4;
// The trace data whose precision, smoothness and length the dialog sets.
constexpr int16_t kTraceByPrecision = 2;

// The lengths the drawing-method dialogs hold, in millimetres; the rail
// width has its own.
constexpr double kShortestLength = 0.5;
// The upper end of the range that Clamped uses for corner, chamfer, margin and parallel-line
// lengths alike; changing it moves the limit for all of them.
constexpr double kLongestLength = 100;
constexpr double kNarrowestRail = 1;
constexpr double kWidestRail = 10;

// Any answer but IDOK counts as cancelled. The run id is a separate argument because a dialog may
// be run under an id other than its template's, as SpiralMethod does; the short form below uses
// the template id for both.
bool Ok(CBxDialog& dialog, UINT runId) { return RunDialogById(runId, &dialog, nullptr) == IDOK; }
bool Ok(CBxDialog& dialog) { return Ok(dialog, dialog.TemplateId()); }

// The guidance functions are keyed by command number, not edit mode, so a body that passes its
// mode on to them converts it here first.
uint32_t CommandOf(int16_t mode) { return static_cast<uint32_t>(CommandForEditMode(mode)); }

// An angle the dialogs show as a whole number.
int32_t Whole(double angle) { return static_cast<int32_t>(angle); }

// Brings a stored length into the permitted range before a dialog shows it. The limits are read
// anew on each call. Whether the clamped value reaches the component depends on the caller: some
// write it on each OK, others only when the dialog's flag is set.
double Clamped(double length) {
  return ClampUserLength(length, ReadUserLengthLimits(kShortestLength, kLongestLength));
}

// The circle mode member of a road or railway circle, half circle or arc
// mode (403, 404, 406 and their railway and private railway kin), and its
// guidance.
enum class RoadCircle { Circle, HalfCircle, Arc };

// The three families are numbered alike, so the last digit decides: 404, 414 and 424 are half
// circles, 406, 416 and 426 arcs, and 403, 413 and 423 fall to the default. The ellipse modes
// ending in 5 have bodies of their own and must not come here, since they would be taken for
// circles.
RoadCircle RoadCircleOf(int16_t mode) {
  switch (mode % 10) {
    case 4:
      return RoadCircle::HalfCircle;
    case 6:
      return RoadCircle::Arc;
    default:
      return RoadCircle::Circle;
  }
}

// Each kind keeps its mode in a member of its own, so choosing a way to draw an arc does not alter
// the one for circles. The three families share these members, so a choice made for a road arc
// also opens in the railway arc's dialog.
int16_t GetRoadCircleMode(const MethodSetup& s, RoadCircle kind) {
  switch (kind) {
    case RoadCircle::HalfCircle:
      return s.GetHalfCircleRoadMode();
    case RoadCircle::Arc:
      return s.GetFreeCircleRoadMode();
    case RoadCircle::Circle:
      break;
  }
  return s.GetCircleRoadMode();
}

// Must pair the kinds with the same members as GetRoadCircleMode; otherwise OK would store the
// value under another kind than the one it was read from.
void SetRoadCircleMode(const MethodSetup& s, RoadCircle kind, int16_t value) {
  switch (kind) {
    case RoadCircle::HalfCircle:
      s.SetHalfCircleRoadMode(value);
      return;
    case RoadCircle::Arc:
      s.SetFreeCircleRoadMode(value);
      return;
    case RoadCircle::Circle:
      s.SetCircleRoadMode(value);
      return;
  }
}

// Unlike the line and trace bodies, which pass a fixed command number, the guidance here gets the
// command of the mode itself, so the road and railway forms are told apart by it.
void ShowRoadCircleGuidance(RoadCircle kind, int16_t mode) {
  switch (kind) {
    case RoadCircle::HalfCircle:
      ShowHalfCircleRoadGuidance(CommandOf(mode));
      return;
    case RoadCircle::Arc:
      ShowArcRoadGuidance(CommandOf(mode));
      return;
    case RoadCircle::Circle:
      ShowCircleRoadGuidance(CommandOf(mode));
      return;
  }
}

// The guidance commands of the road and railway lines and curves.
constexpr uint32_t kRoadLineCommand = 3536;
// Each line or curve body passes its family's fixed number to the shared guidance function, which
// is how ShowLineRoadGuidance and ShowCurveRoadGuidance learn whether a road, a railway or a
// private railway is being drawn.
constexpr uint32_t kRoadCurveCommand = 3537;
constexpr uint32_t kPrivateRailLineCommand = 3538;
constexpr uint32_t kRailCurveCommand = 3539;
constexpr uint32_t kPrivateRailCurveCommand = 3540;
constexpr uint32_t kRailLineCommand = 3648;

// Works on the text frame style and not on the input setup, so both arguments stay unused. The
// attributes travel as one script value: the getter fills it by reference, the dialog is built on
// it, and the same variable is passed by reference to the setter after OK.
void TextFrameMethod(const MethodSetup&, int16_t) {
  const CTextFrameStyleProxy style;
  shared::OwnedScriptValue attributes;
  style.GetTextFrameAttr(shared::ScriptArg::InitByRef(&attributes));
  CTextFrameStyleDialog dialog(attributes);
  dialog.m_forInput = true;
  if (!Ok(dialog)) return;
  style.SetTextFrameAttr(shared::ScriptArg::InitByRef(&attributes));
  ShowTextFrameInputGuidance();
}

// The dialog class is shared with LineHVMethod and RoadLineMethod; the false in its constructor
// marks the plain line, the road passes true.
void LineMethod(const MethodSetup& s, int16_t mode) {
  CLineMethodDialog dialog(mode, false);
  dialog.m_lineMode = s.GetLineMode();
  if (!Ok(dialog)) return;
  s.SetLineMode(dialog.m_lineMode);
  ShowLineGuidance();
}

// Differs from LineMethod in the member it edits: "LineHVMode" is kept apart from "LineMode", so
// the two line modes remember their settings separately.
void LineHVMethod(const MethodSetup& s, int16_t mode) {
  CLineMethodDialog dialog(mode, false);
  dialog.m_lineMode = s.GetLineHVMode();
  if (!Ok(dialog)) return;
  s.SetLineHVMode(dialog.m_lineMode);
  ShowLineHVGuidance();
}

// "BoxMode" is not the box's alone: the balloons, polygons, stars, solids, arrows and brackets
// below read and write the same member, so a change made here shows in their dialogs too.
void BoxMethod(const MethodSetup& s, int16_t mode) {
  CBoxMethodDialog dialog(mode);
  dialog.m_boxMode = s.GetBoxMode();
  if (!Ok(dialog)) return;
  s.SetBoxMode(dialog.m_boxMode);
  ShowBoxGuidance(CommandOf(mode));
}

// The rounded or chamfered box's dialog; its caller shows the guidance
// whatever the user answered.
void RunRoundedBoxMethodDialog(const MethodSetup& s, int16_t variant) {
  // One dialog serves both variants, and this flag picks the members. It must steer the reading
  // and the writing alike, so that a corner radius never lands in the chamfer length.
  const bool rounded = variant == CRoundedBoxMethodDialog::kRounded;
  CRoundedBoxMethodDialog dialog(variant);
  dialog.m_boxMode = s.GetBoxMode();
  if (rounded) {
    dialog.m_length = Clamped(s.GetRoundCornerLength());
    dialog.m_roundRectangleData = s.GetRoundRectangleData();
  } else {
    dialog.m_length = Clamped(s.GetChamferLength());
  }
  if (!Ok(dialog)) return;
  s.SetBoxMode(dialog.m_boxMode);
  if (rounded) {
    // The length is written only with the dialog's flag set. A stored length that Clamped had to
    // alter for display therefore stays as it was when the flag is clear.
    if (dialog.m_lengthFlag) s.SetRoundCornerLength(dialog.m_length);
    s.SetRoundRectangleData(dialog.m_roundRectangleData);
  } else if (dialog.m_lengthFlag) {
    s.SetChamferLength(dialog.m_length);
  }
}

void RoundedBoxMethod(const MethodSetup& s, int16_t mode) {
  RunRoundedBoxMethodDialog(s, CRoundedBoxMethodDialog::kRounded);
  // The rounded box has guidance of its own, while the chamfered box uses the plain box's with its
  // own command number.
  ShowRoundRectGuidance(CommandOf(mode));
}

void ChamferedBoxMethod(const MethodSetup& s, int16_t mode) {
  RunRoundedBoxMethodDialog(s, CRoundedBoxMethodDialog::kChamfered);
  ShowBoxGuidance(CommandOf(mode));
}

// The data kind goes back on each OK; the three detail values follow only for kTraceByPrecision.
// With any other kind, edits to them are dropped and the component keeps its former ones.
// RoadTraceMethod does the same with the road members.
void TraceMethod(const MethodSetup& s, int16_t) {
  CTraceMethodDialog dialog(false);
  dialog.m_data = s.GetTraceDrawingData();
  dialog.m_precise = s.GetTraceDrawingPrecise();
  dialog.m_smooth = s.GetTraceDrawingSmooth();
  dialog.m_length = s.GetTraceDrawingLength();
  if (!Ok(dialog)) return;
  s.SetTraceDrawingData(dialog.m_data);
  if (dialog.m_data == kTraceByPrecision) {
    s.SetTraceDrawingPrecise(dialog.m_precise);
    s.SetTraceDrawingSmooth(dialog.m_smooth);
    s.SetTraceDrawingLength(dialog.m_length);
  }
  ShowTraceGuidance();
}

// Plain circles keep their mode and data in "CircleMode" and "CircleData", apart from the road
// circles' members, though both use this dialog class; the false selects the plain form.
void CircleMethod(const MethodSetup& s, int16_t mode) {
  CCircleMethodDialog dialog(false);
  dialog.m_circleMode = s.GetCircleMode();
  dialog.m_circleData = s.GetCircleData();
  if (!Ok(dialog)) return;
  s.SetCircleMode(dialog.m_circleMode);
  s.SetCircleData(dialog.m_circleData);
  ShowCircleGuidance(CommandOf(mode));
}

// Adds a rotation to what CircleMethod handles. Its data is kept in "EllipseData", whereas the
// road ellipse shares the circle's data member.
void EllipseMethod(const MethodSetup& s, int16_t mode) {
  CEllipseMethodDialog dialog(false);
  dialog.m_ellipseMode = s.GetEllipseMode();
  dialog.m_ellipseData = s.GetEllipseData();
  dialog.m_ellipseRotate = s.GetEllipseRotate();
  if (!Ok(dialog)) return;
  s.SetEllipseMode(dialog.m_ellipseMode);
  s.SetEllipseData(dialog.m_ellipseData);
  s.SetEllipseRotate(dialog.m_ellipseRotate);
  ShowEllipseGuidance(CommandOf(mode));
}

// The jet is held as a width and a ratio in members of this balloon's own, but the text flag and
// text margin are common to all three balloons and to the text brackets and braces.
void BoxBalloonMethod(const MethodSetup& s, int16_t mode) {
  CBoxBalloonMethodDialog dialog;
  dialog.m_boxMode = s.GetBoxMode();
  dialog.m_jetWidth = s.GetRCallOutJetWidth();
  dialog.m_jetRatio = s.GetRCallOutJetRatio();
  dialog.m_isText = s.GetSpFigIsText();
  dialog.m_textMargin = Clamped(s.GetSpFigTextMargin());
  if (!Ok(dialog)) return;
  s.SetBoxMode(dialog.m_boxMode);
  s.SetRCallOutJetWidth(dialog.m_jetWidth);
  s.SetRCallOutJetRatio(dialog.m_jetRatio);
  // Written without a flag, so OK stores the clamped margin even when the user did not touch it: a
  // margin outside the limits is replaced by the nearest limit.
  s.SetSpFigTextMargin(dialog.m_textMargin);
  s.SetSpFigIsText(dialog.m_isText);
  ShowBalloonGuidance(CommandOf(mode));
}

// Follows BoxBalloonMethod with a second set of jet members and a chamfer length. Both lengths are
// clamped before the dialog and written back on each OK.
void RoundedBalloonMethod(const MethodSetup& s, int16_t mode) {
  CRoundedBalloonMethodDialog dialog;
  dialog.m_boxMode = s.GetBoxMode();
  dialog.m_jetWidth = s.GetRRCallOutJetWidth();
  dialog.m_jetRatio = s.GetRRCallOutJetRatio();
  dialog.m_isText = s.GetSpFigIsText();
  dialog.m_chamferLength = Clamped(s.GetRRCallOutChamferLength());
  dialog.m_textMargin = Clamped(s.GetSpFigTextMargin());
  if (!Ok(dialog)) return;
  s.SetBoxMode(dialog.m_boxMode);
  s.SetRRCallOutJetWidth(dialog.m_jetWidth);
  s.SetRRCallOutJetRatio(dialog.m_jetRatio);
  s.SetRRCallOutChamferLength(dialog.m_chamferLength);
  s.SetSpFigTextMargin(dialog.m_textMargin);
  s.SetSpFigIsText(dialog.m_isText);
  ShowBalloonGuidance(CommandOf(mode));
}

// Describes the jet by one angle, where the other two balloons use a width and a ratio; the
// remaining members are the shared ones.
void EllipseBalloonMethod(const MethodSetup& s, int16_t mode) {
  CEllipseBalloonMethodDialog dialog;
  dialog.m_boxMode = s.GetBoxMode();
  dialog.m_jetDegree = s.GetECallOutJetDeg();
  dialog.m_isText = s.GetSpFigIsText();
  dialog.m_textMargin = Clamped(s.GetSpFigTextMargin());
  if (!Ok(dialog)) return;
  s.SetBoxMode(dialog.m_boxMode);
  s.SetECallOutJetDeg(dialog.m_jetDegree);
  s.SetSpFigTextMargin(dialog.m_textMargin);
  s.SetSpFigIsText(dialog.m_isText);
  ShowBalloonGuidance(CommandOf(mode));
}

// The dialog holds whole numbers, and Whole cuts the fraction off instead of rounding: a stored
// angle of 59.7 opens as 59, and OK stores 59 even without an edit.
void ParallelogramMethod(const MethodSetup& s, int16_t mode) {
  CParallelogramMethodDialog dialog;
  dialog.m_boxMode = s.GetBoxMode();
  dialog.m_angle1 = Whole(s.GetParallelAngle1());
  dialog.m_angle2 = Whole(s.GetParallelAngle2());
  if (!Ok(dialog)) return;
  s.SetBoxMode(dialog.m_boxMode);
  s.SetParallelAngle1(dialog.m_angle1);
  s.SetParallelAngle2(dialog.m_angle2);
  ShowBoxGuidance(CommandOf(mode));
}

// The ratio is passed through unclamped in both directions, so its range is left to the dialog and
// the component.
void TrapezoidMethod(const MethodSetup& s, int16_t mode) {
  CTrapezoidMethodDialog dialog;
  dialog.m_boxMode = s.GetBoxMode();
  dialog.m_ratio = s.GetTrapezoidRatio();
  if (!Ok(dialog)) return;
  s.SetBoxMode(dialog.m_boxMode);
  s.SetTrapezoidRatio(dialog.m_ratio);
  ShowBoxGuidance(CommandOf(mode));
}

// The guidance takes no command number, as a single mode leads here; the side count is
// "PolygonSide", not the "PrismSide" that the solids read.
void PolygonMethod(const MethodSetup& s, int16_t) {
  CPolygonMethodDialog dialog;
  dialog.m_boxMode = s.GetBoxMode();
  dialog.m_sides = s.GetPolygonSide();
  if (!Ok(dialog)) return;
  s.SetBoxMode(dialog.m_boxMode);
  s.SetPolygonSide(dialog.m_sides);
  ShowPolygonGuidance();
}

// The two ratios are independent members, both written on each OK; the guidance is the plain
// box's.
void CrossMethod(const MethodSetup& s, int16_t mode) {
  CCrossMethodDialog dialog;
  dialog.m_boxMode = s.GetBoxMode();
  dialog.m_ratioX = s.GetCrossRatioX();
  dialog.m_ratioY = s.GetCrossRatioY();
  if (!Ok(dialog)) return;
  s.SetBoxMode(dialog.m_boxMode);
  s.SetCrossRatioX(dialog.m_ratioX);
  s.SetCrossRatioY(dialog.m_ratioY);
  ShowBoxGuidance(CommandOf(mode));
}

// The star dialog counts its box mode and star type from 0; what it
// answers is written as it comes.
void StarMethod(const MethodSetup& s, int16_t) {
  CStarMethodDialog dialog;
  dialog.m_boxMode = static_cast<int16_t>(s.GetBoxMode() - 1);
  dialog.m_starType = s.GetStarType() - 1;
  dialog.m_pointCount = s.GetStarPointNum();
  dialog.m_range = s.GetStarRange();
  if (!Ok(dialog)) return;
  s.SetBoxMode(dialog.m_boxMode);
  s.SetStarType(dialog.m_starType);
  s.SetStarPointNum(dialog.m_pointCount);
  s.SetStarRange(dialog.m_range);
  ShowStarGuidance();
}

void SpiralMethod(const MethodSetup& s, int16_t) {
  CSpiralMethodDialog dialog;
  dialog.m_boxMode = s.GetBoxMode();
  dialog.m_way = s.GetSpiralWay();
  dialog.m_count = s.GetSpiralCount();
  // Runs under the dialog's own run id instead of its template id; the one-argument Ok would look
  // it up under the wrong number.
  if (!Ok(dialog, CSpiralMethodDialog::kRunId)) return;
  s.SetBoxMode(dialog.m_boxMode);
  s.SetSpiralWay(dialog.m_way);
  s.SetSpiralCount(dialog.m_count);
  ShowSpiralGuidance();
}

// The bridge has no guidance to show again.
void BridgeMethod(const MethodSetup& s, int16_t) {
  CBridgeMethodDialog dialog;
  dialog.m_boxMode = s.GetBoxMode();
  dialog.m_lineWidth = s.GetBridgeLineWidth();
  if (!Ok(dialog)) return;
  s.SetBoxMode(dialog.m_boxMode);
  s.SetBridgeLineWidth(dialog.m_lineWidth);
}

void ParallelLineMethod(const MethodSetup& s, int16_t mode) {
  CParallelLineMethodDialog dialog;
  dialog.m_boxMode = s.GetBoxMode();
  dialog.m_lineCount = s.GetParaLineNum();
  dialog.m_lineWidth = Clamped(s.GetParaLineWidth());
  if (!Ok(dialog)) return;
  s.SetBoxMode(dialog.m_boxMode);
  s.SetParaLineNum(dialog.m_lineCount);
  // The width follows the flag rule of the rounded box: without the flag the clamped display value
  // is discarded. The line count has no such guard and is always written after OK.
  if (dialog.m_widthFlag) s.SetParaLineWidth(dialog.m_lineWidth);
  ShowBoxGuidance(CommandOf(mode));
}

// Clamps its width to the rail range, 1 to 10, and not to the 0.5 to 100 of Clamped. The interval
// is the same "RailLineInterval" that the railway lines, curves, circles and ellipses edit, so a
// change here reaches them as well.
void RailLineMethod(const MethodSetup& s, int16_t mode) {
  CRailLineMethodDialog dialog;
  dialog.m_boxMode = s.GetBoxMode();
  dialog.m_lineWidth =
      ClampUserLength(s.GetRailLineWidth(), ReadUserLengthLimits(kNarrowestRail, kWidestRail));
  dialog.m_interval = s.GetRailLineInterval();
  if (!Ok(dialog)) return;
  s.SetBoxMode(dialog.m_boxMode);
  if (dialog.m_widthFlag) s.SetRailLineWidth(dialog.m_lineWidth);
  s.SetRailLineInterval(dialog.m_interval);
  ShowBoxGuidance(CommandOf(mode));
}

// "LineRoadMode" is shared by the road, railway and private railway lines; what is chosen in one
// of the three dialogs is what the others open with.
void RoadLineMethod(const MethodSetup& s, int16_t mode) {
  CLineMethodDialog dialog(mode, true);
  dialog.m_lineMode = s.GetLineRoadMode();
  if (!Ok(dialog)) return;
  s.SetLineRoadMode(dialog.m_lineMode);
  ShowLineRoadGuidance(kRoadLineCommand);
}

// The road trace members, read into and written from a dialog of any of
// the three trace dialogs; the precision, smoothness and length only with
// the trace data 2.
template <typename Dialog>
void ReadRoadTrace(const MethodSetup& s, Dialog& dialog) {
  dialog.m_data = s.GetTraceRoadData();
  dialog.m_precise = s.GetTraceRoadPrecise();
  dialog.m_smooth = s.GetTraceRoadSmooth();
  dialog.m_length = s.GetTraceRoadLength();
}
// Leaves out the data kind on purpose of the split: each caller writes "TraceRoadData" itself,
// before calling this. Any dialog type fits that has the members m_data, m_precise, m_smooth and
// m_length.
template <typename Dialog>
void WriteRoadTraceDetails(const MethodSetup& s, const Dialog& dialog) {
  if (dialog.m_data != kTraceByPrecision) return;
  s.SetTraceRoadPrecise(dialog.m_precise);
  s.SetTraceRoadSmooth(dialog.m_smooth);
  s.SetTraceRoadLength(dialog.m_length);
}

// Uses the plain trace's dialog class with true for the road form. The values come from the road
// trace members, so the plain trace keeps its own settings.
void RoadTraceMethod(const MethodSetup& s, int16_t) {
  CTraceMethodDialog dialog(true);
  ReadRoadTrace(s, dialog);
  if (!Ok(dialog)) return;
  s.SetTraceRoadData(dialog.m_data);
  WriteRoadTraceDetails(s, dialog);
  ShowCurveRoadGuidance(kRoadCurveCommand);
}

// The circle data is one member for all kinds and families, while the mode goes to the kind's own
// member. The kind is worked out once from the mode, so reading, writing and guidance cannot
// disagree.
void RoadCircleMethod(const MethodSetup& s, int16_t mode) {
  const RoadCircle kind = RoadCircleOf(mode);
  CCircleMethodDialog dialog(true);
  dialog.m_circleMode = GetRoadCircleMode(s, kind);
  dialog.m_circleData = s.GetCircleRoadData();
  if (!Ok(dialog)) return;
  s.SetCircleRoadData(dialog.m_circleData);
  SetRoadCircleMode(s, kind, dialog.m_circleMode);
  ShowRoadCircleGuidance(kind, mode);
}

// There is no ellipse data member for roads: the dialog's ellipse data is read from and written to
// "CircleRoadData", so it changes what the road circles open with, and the other way round.
void RoadEllipseMethod(const MethodSetup& s, int16_t mode) {
  CEllipseMethodDialog dialog(true);
  dialog.m_ellipseMode = s.GetQuarterEllipseRoadMode();
  dialog.m_ellipseData = s.GetCircleRoadData();
  dialog.m_ellipseRotate = s.GetEllipseRoadRotate();
  if (!Ok(dialog)) return;
  s.SetQuarterEllipseRoadMode(dialog.m_ellipseMode);
  s.SetCircleRoadData(dialog.m_ellipseData);
  s.SetEllipseRoadRotate(dialog.m_ellipseRotate);
  ShowQuarterEllipseRoadGuidance(CommandOf(mode));
}

// Adds the rail interval to the road line's setting and writes both after OK. The mode is not
// needed, because the guidance gets the railway's fixed command number.
void RailwayLineMethod(const MethodSetup& s, int16_t) {
  CRailwayLineMethodDialog dialog;
  dialog.m_lineMode = s.GetLineRoadMode();
  dialog.m_railInterval = s.GetRailLineInterval();
  if (!Ok(dialog)) return;
  s.SetLineRoadMode(dialog.m_lineMode);
  s.SetRailLineInterval(dialog.m_railInterval);
  ShowLineRoadGuidance(kRailLineCommand);
}

// Reads through ReadRoadTrace, so it opens with the values last set for the road trace. The kind
// and the interval are written on each OK, the details only for trace data 2.
void RailwayTraceMethod(const MethodSetup& s, int16_t) {
  CRailwayTraceMethodDialog dialog;
  ReadRoadTrace(s, dialog);
  dialog.m_railInterval = s.GetRailLineInterval();
  if (!Ok(dialog)) return;
  s.SetTraceRoadData(dialog.m_data);
  s.SetRailLineInterval(dialog.m_railInterval);
  WriteRoadTraceDetails(s, dialog);
  ShowCurveRoadGuidance(kRailCurveCommand);
}

// Works as RoadCircleMethod does, with the interval added: mode 416 ends in 6, so the arc's mode
// member is used, the same one that road mode 406 edits.
void RailwayCircleMethod(const MethodSetup& s, int16_t mode) {
  const RoadCircle kind = RoadCircleOf(mode);
  CRailwayCircleMethodDialog dialog;
  dialog.m_circleMode = GetRoadCircleMode(s, kind);
  dialog.m_circleData = s.GetCircleRoadData();
  dialog.m_railInterval = s.GetRailLineInterval();
  if (!Ok(dialog)) return;
  s.SetCircleRoadData(dialog.m_circleData);
  s.SetRailLineInterval(dialog.m_railInterval);
  SetRoadCircleMode(s, kind, dialog.m_circleMode);
  ShowRoadCircleGuidance(kind, mode);
}

// This dialog names its data m_circleData, where the road ellipse's dialog says m_ellipseData;
// both stand for the one member "CircleRoadData".
void RailwayEllipseMethod(const MethodSetup& s, int16_t mode) {
  CRailwayEllipseMethodDialog dialog;
  dialog.m_ellipseMode = s.GetQuarterEllipseRoadMode();
  dialog.m_circleData = s.GetCircleRoadData();
  dialog.m_ellipseRotate = s.GetEllipseRoadRotate();
  dialog.m_railInterval = s.GetRailLineInterval();
  if (!Ok(dialog)) return;
  s.SetQuarterEllipseRoadMode(dialog.m_ellipseMode);
  s.SetCircleRoadData(dialog.m_circleData);
  s.SetEllipseRoadRotate(dialog.m_ellipseRotate);
  s.SetRailLineInterval(dialog.m_railInterval);
  ShowQuarterEllipseRoadGuidance(CommandOf(mode));
}

// Takes the values type that the private railway dialogs have in common, so that one pair of
// functions serves all four and each body can pass its dialog as it is.
void ReadPrivateRailway(const MethodSetup& s, PrivateRailwayValues& values) {
  values.m_privateInterval = s.GetPrivateRailInterval();
  values.m_privateWidth = s.GetPrivateRailWidth();
}
// Neither value is clamped or guarded by a flag; callers must reach this only after OK, since both
// members are overwritten at once.
void WritePrivateRailway(const MethodSetup& s, const PrivateRailwayValues& values) {
  s.SetPrivateRailInterval(values.m_privateInterval);
  s.SetPrivateRailWidth(values.m_privateWidth);
}

// A private railway has an interval and a width in members of its own, so changing them leaves the
// "RailLineInterval" of the ordinary railway alone. The line mode, by contrast, is the shared road
// member.
void PrivateRailwayLineMethod(const MethodSetup& s, int16_t) {
  CPrivateRailwayLineMethodDialog dialog;
  dialog.m_lineMode = s.GetLineRoadMode();
  ReadPrivateRailway(s, dialog);
  if (!Ok(dialog)) return;
  s.SetLineRoadMode(dialog.m_lineMode);
  WritePrivateRailway(s, dialog);
  ShowLineRoadGuidance(kPrivateRailLineCommand);
}

// Fills the dialog from two sources, the road trace members and the private railway ones. The
// details are written last and, as in the other trace bodies, only for trace data 2.
void PrivateRailwayTraceMethod(const MethodSetup& s, int16_t) {
  CPrivateRailwayTraceMethodDialog dialog;
  ReadRoadTrace(s, dialog);
  ReadPrivateRailway(s, dialog);
  if (!Ok(dialog)) return;
  s.SetTraceRoadData(dialog.m_data);
  WritePrivateRailway(s, dialog);
  WriteRoadTraceDetails(s, dialog);
  ShowCurveRoadGuidance(kPrivateRailCurveCommand);
}

// The kind comes from the last digit again, as 423, 424 and 426 follow the numbering of 403, 404
// and 406.
void PrivateRailwayCircleMethod(const MethodSetup& s, int16_t mode) {
  const RoadCircle kind = RoadCircleOf(mode);
  CPrivateRailwayCircleMethodDialog dialog;
  dialog.m_circleMode = GetRoadCircleMode(s, kind);
  dialog.m_circleData = s.GetCircleRoadData();
  ReadPrivateRailway(s, dialog);
  if (!Ok(dialog)) return;
  s.SetCircleRoadData(dialog.m_circleData);
  WritePrivateRailway(s, dialog);
  SetRoadCircleMode(s, kind, dialog.m_circleMode);
  ShowRoadCircleGuidance(kind, mode);
}

// Shares mode, data and rotation with the road and railway ellipses; only the interval and width
// are the private railway's own.
void PrivateRailwayEllipseMethod(const MethodSetup& s, int16_t mode) {
  CPrivateRailwayEllipseMethodDialog dialog;
  dialog.m_ellipseMode = s.GetQuarterEllipseRoadMode();
  dialog.m_circleData = s.GetCircleRoadData();
  dialog.m_ellipseRotate = s.GetEllipseRoadRotate();
  ReadPrivateRailway(s, dialog);
  if (!Ok(dialog)) return;
  s.SetQuarterEllipseRoadMode(dialog.m_ellipseMode);
  s.SetCircleRoadData(dialog.m_circleData);
  s.SetEllipseRoadRotate(dialog.m_ellipseRotate);
  WritePrivateRailway(s, dialog);
  ShowQuarterEllipseRoadGuidance(CommandOf(mode));
}

// The shared bodies: each gets the type its modes give it.

void RunSpecialArrowMethodDialog(const MethodSetup& s, int16_t type, int16_t mode) {
  // The type tells the dialog which of the six arrows it is for, but the component holds one
  // length and one width for all of them, so the arrows take over each other's sizes.
  CSpecialArrowMethodDialog dialog(type, mode);
  dialog.m_boxMode = s.GetBoxMode();
  dialog.m_length = s.GetSpArrowLength();
  dialog.m_width = s.GetSpArrowWidth();
  if (!Ok(dialog)) return;
  s.SetBoxMode(dialog.m_boxMode);
  s.SetSpArrowLength(dialog.m_length);
  s.SetSpArrowWidth(dialog.m_width);
  ShowBoxGuidance(CommandOf(mode));
}

// The solids' types: 2 has two angles of its own, 1 no side count; the
// inclined solid of type 3 has its inclination, the others a depression.
constexpr int16_t kCubeType = 2;
constexpr int16_t kSolidWithoutSides = 1;
constexpr int16_t kInclinedType = 3;

// The solids' dialog counts the box mode from 0; what it answers is
// written as it comes.
void RunSolidMethodDialog(const MethodSetup& s, int16_t type, int16_t mode) {
  CSolidMethodDialog dialog(type, mode);
  // The cube's two angles and the azimuth and depression of the other solids are separate members,
  // and only the set belonging to the type is loaded.
  if (type == kCubeType) {
    dialog.m_cubeRightAngle = Whole(s.GetCubeRightAngle());
    dialog.m_cubeLeftAngle = Whole(s.GetCubeLeftAngle());
  } else {
    if (type != kSolidWithoutSides) dialog.m_prismSide = s.GetPrismSide();
    dialog.m_azimuthalAngle = Whole(s.GetAzimuthalAngle());
    dialog.m_depressionAngle = Whole(s.GetDepressionAngle());
  }
  dialog.m_boxMode = static_cast<int16_t>(s.GetBoxMode() - 1);
  if (!Ok(dialog)) return;
  // Must branch as the reading did: the dialog's fields for the other set were never loaded, and
  // writing them would overwrite good angles with values that did not come from the component.
  if (type == kCubeType) {
    s.SetCubeRightAngle(dialog.m_cubeRightAngle);
    s.SetCubeLeftAngle(dialog.m_cubeLeftAngle);
  } else {
    s.SetAzimuthalAngle(dialog.m_azimuthalAngle);
    s.SetDepressionAngle(dialog.m_depressionAngle);
  }
  s.SetBoxMode(dialog.m_boxMode);
  ShowBoxGuidance(CommandOf(mode));
}

void RunInclinedSolidMethodDialog(const MethodSetup& s, int16_t type, int16_t mode) {
  CInclinedSolidMethodDialog dialog(type, mode);
  // Of the types that come here, 3 edits the inclination, while 6 and 7 edit the depression angle,
  // the very member RunSolidMethodDialog uses, so their changes carry over to those solids.
  const bool inclination = type == kInclinedType;
  // One dialog field stands for either angle. Whole drops its fraction, so 30.8 is shown, and
  // after OK stored, as 30.
  dialog.m_angle = Whole(inclination ? s.GetInclinationAngle() : s.GetDepressionAngle());
  dialog.m_boxMode = static_cast<int16_t>(s.GetBoxMode() - 1);
  if (!Ok(dialog)) return;
  s.SetBoxMode(dialog.m_boxMode);
  if (inclination) {
    s.SetInclinationAngle(dialog.m_angle);
  } else {
    s.SetDepressionAngle(dialog.m_angle);
  }
  ShowBoxGuidance(CommandOf(mode));
}

// The brackets of modes 195 and 196 keep their ratio in "BracketRatio",
// the parentheses of 203 and 204 in "ParenthesisRatio".
constexpr int16_t kLastBracketMode = 196;
constexpr int16_t kFirstParenthesisMode = 203;
constexpr int16_t kLastParenthesisMode = 204;

void RunBracketMethodDialog(const MethodSetup& s, int16_t type, int16_t mode) {
  // Only an upper bound, so any mode up to 196 counts as a bracket; the rows of kBodyRows keep
  // smaller modes away.
  const bool bracket = mode <= kLastBracketMode;
  const bool parenthesis = mode >= kFirstParenthesisMode && mode <= kLastParenthesisMode;
  // Leaves before a dialog is built, since a mode between or beyond the two groups has no ratio
  // member to read.
  if (!bracket && !parenthesis) return;
  CBracketMethodDialog dialog(type, mode);
  dialog.m_boxMode = s.GetBoxMode();
  dialog.m_bracketType = s.GetBracketType();
  dialog.m_ratio = bracket ? s.GetBracketRatio() : s.GetParenthesisRatio();
  if (!Ok(dialog)) return;
  s.SetBoxMode(dialog.m_boxMode);
  s.SetBracketType(dialog.m_bracketType);
  // The ratio goes back to the member it came from; brackets and parentheses share the box mode
  // and bracket type but keep their ratios apart.
  if (bracket) {
    s.SetBracketRatio(dialog.m_ratio);
  } else {
    s.SetParenthesisRatio(dialog.m_ratio);
  }
  ShowBracketGuidance(CommandOf(mode));
}

// Braces need no choice by mode: both use the same ratio and breadth members. The bracket type is
// shared with RunBracketMethodDialog, and so is the guidance.
void RunBraceMethodDialog(const MethodSetup& s, int16_t type, int16_t mode) {
  CBraceMethodDialog dialog(type, mode);
  dialog.m_boxMode = s.GetBoxMode();
  dialog.m_bracketType = s.GetBracketType();
  dialog.m_braceRatio = s.GetBraceRatio();
  dialog.m_braceBreath = s.GetBraceBreath();
  if (!Ok(dialog)) return;
  s.SetBoxMode(dialog.m_boxMode);
  s.SetBracketType(dialog.m_bracketType);
  s.SetBraceRatio(dialog.m_braceRatio);
  s.SetBraceBreath(dialog.m_braceBreath);
  ShowBracketGuidance(CommandOf(mode));
}

// The text bracket of mode 242 keeps its ratio in "BracketRatio", the
// others in "ParenthesisRatio".
constexpr int16_t kTextBracketMode = 242;

// Sorts by equality with one mode: 242 is the bracket, and 246, the other row that leads here, the
// parenthesis. Mode 244 between them belongs to RunTextBraceMethodDialog. The ratios are the ones
// the plain brackets use, so both forms change together.
void RunTextBracketMethodDialog(const MethodSetup& s, int16_t type, int16_t mode) {
  const bool bracket = mode == kTextBracketMode;
  CTextBracketMethodDialog dialog(type, mode);
  dialog.m_textMargin = Clamped(s.GetSpFigTextMargin());
  dialog.m_boxMode = s.GetBoxMode();
  dialog.m_bracketType = s.GetBracketType();
  dialog.m_isText = s.GetSpFigIsText();
  dialog.m_ratio = bracket ? s.GetBracketRatio() : s.GetParenthesisRatio();
  dialog.m_bracketWidth = s.GetBracketWidth();
  if (!Ok(dialog)) return;
  s.SetBoxMode(dialog.m_boxMode);
  s.SetBracketType(dialog.m_bracketType);
  s.SetBracketWidth(dialog.m_bracketWidth);
  // As with the balloons, the clamped margin is stored on each OK. It is also the balloons'
  // margin, so their dialogs open with it next time.
  s.SetSpFigTextMargin(dialog.m_textMargin);
  s.SetSpFigIsText(dialog.m_isText);
  if (bracket) {
    s.SetBracketRatio(dialog.m_ratio);
  } else {
    s.SetParenthesisRatio(dialog.m_ratio);
  }
  ShowBracketGuidance(CommandOf(mode));
}

// Joins the brace's ratio and breadth with the text members and the bracket width of
// RunTextBracketMethodDialog. All of these are shared with other bodies; this one has no member to
// itself.
void RunTextBraceMethodDialog(const MethodSetup& s, int16_t type, int16_t mode) {
  CTextBraceMethodDialog dialog(type, mode);
  dialog.m_textMargin = Clamped(s.GetSpFigTextMargin());
  dialog.m_boxMode = s.GetBoxMode();
  dialog.m_bracketType = s.GetBracketType();
  dialog.m_isText = s.GetSpFigIsText();
  dialog.m_braceRatio = s.GetBraceRatio();
  dialog.m_braceBreath = s.GetBraceBreath();
  dialog.m_bracketWidth = s.GetBracketWidth();
  if (!Ok(dialog)) return;
  s.SetBoxMode(dialog.m_boxMode);
  s.SetBracketType(dialog.m_bracketType);
  s.SetBracketWidth(dialog.m_bracketWidth);
  s.SetSpFigTextMargin(dialog.m_textMargin);
  s.SetBraceRatio(dialog.m_braceRatio);
  s.SetBraceBreath(dialog.m_braceBreath);
  s.SetSpFigIsText(dialog.m_isText);
  ShowBracketGuidance(CommandOf(mode));
}

// This and the following small functions give runners the signature that kMethodRows needs and
// leave unused arguments unnamed. The beep is the answer for modes that are known but have no
// settings, whereas a mode without a row stays silent.
void Beep(const MethodSetup&, int16_t) { DefaultBeep(); }
void SelectionSettings(const MethodSetup&, int16_t mode) { RunSelectionSettingsDialog(mode); }
void DimensionLineSettings(const MethodSetup&, int16_t) {
  RunDimensionLineDialog(kDrawingMethodSetupMode, 0);
}
void GuidepostSettings(const MethodSetup&, int16_t) {
  RunGuidepostDialog(kDrawingMethodSetupMode, 0);
}
void RoundSettings(const MethodSetup&, int16_t) { RunRoundOptionsDialog(); }
void ChamferSettings(const MethodSetup&, int16_t) { RunChamferOptionsDialog(); }
void ArrowAddSettings(const MethodSetup&, int16_t) { RunArrowAddSettings(kSelectionArrows); }
void SpaceSettings(const MethodSetup&, int16_t) { RunSpaceOptionsDialog(); }
void JoinSettings(const MethodSetup&, int16_t) { RunJoinOptionsDialog(); }

// A run of edit modes and what the drawing method does in them.
struct MethodRow {
  // Both ends belong to the run; a single mode has the same number twice.
  int16_t first;
  int16_t last;
  void (*run)(const MethodSetup& setup, int16_t mode);
};

// The first matching row wins, but the runs do not overlap, nor do they meet the modes of
// kBodyRows, so the order is free. A new run must keep this. The circle runs of roads and railways
// leave out the mode ending in 5, which has an ellipse row: 403 to 404 and 406 are circles, 405 is
// not.
constexpr MethodRow kMethodRows[] = {
    {100, 102, &SelectionSettings},
    {350, 350, &SelectionSettings},
    {1010, 1010, &SelectionSettings},
    {110, 112, &Beep},
    {131, 131, &Beep},
    {151, 152, &Beep},
    {270, 271, &Beep},
    {293, 293, &Beep},
    {300, 300, &Beep},
    {310, 314, &Beep},
    {321, 321, &Beep},
    {330, 331, &Beep},
    {1001, 1001, &Beep},
    {1003, 1003, &Beep},
    {250, 265, &DimensionLineSettings},
    {266, 266, &GuidepostSettings},
    {291, 291, &RoundSettings},
    {292, 292, &ChamferSettings},
    {320, 320, &ArrowAddSettings},
    {1002, 1002, &SpaceSettings},
    {1005, 1005, &JoinSettings},
    {120, 120, &TextFrameMethod},
    {130, 130, &LineMethod},
    {132, 132, &LineHVMethod},
    {140, 140, &BoxMethod},
    {143, 143, &BoxMethod},
    {221, 221, &BoxMethod},
    {141, 141, &RoundedBoxMethod},
    {144, 144, &RoundedBoxMethod},
    {142, 142, &ChamferedBoxMethod},
    {145, 145, &ChamferedBoxMethod},
    {150, 150, &TraceMethod},
    {160, 163, &CircleMethod},
    {190, 194, &EllipseMethod},
    {207, 207, &BoxBalloonMethod},
    {208, 208, &RoundedBalloonMethod},
    {209, 209, &EllipseBalloonMethod},
    {220, 220, &ParallelogramMethod},
    {222, 222, &TrapezoidMethod},
    {223, 223, &PolygonMethod},
    {224, 224, &CrossMethod},
    {225, 225, &StarMethod},
    {226, 226, &SpiralMethod},
    {227, 227, &BridgeMethod},
    {240, 240, &ParallelLineMethod},
    {241, 241, &RailLineMethod},
    {400, 400, &RoadLineMethod},
    {402, 402, &RoadTraceMethod},
    {403, 404, &RoadCircleMethod},
    {406, 406, &RoadCircleMethod},
    {405, 405, &RoadEllipseMethod},
    {410, 410, &RailwayLineMethod},
    {412, 412, &RailwayTraceMethod},
    {413, 414, &RailwayCircleMethod},
    {416, 416, &RailwayCircleMethod},
    {415, 415, &RailwayEllipseMethod},
    {420, 420, &PrivateRailwayLineMethod},
    {422, 422, &PrivateRailwayTraceMethod},
    {423, 424, &PrivateRailwayCircleMethod},
    {426, 426, &PrivateRailwayCircleMethod},
    {425, 425, &PrivateRailwayEllipseMethod},
};

// An edit mode served by a shared body, with the type it gives it.
struct BodyRow {
  // A single mode, not a run, because neighbouring modes need different types.
  int16_t mode;
  int16_t type;
  void (*run)(const MethodSetup& setup, int16_t type, int16_t mode);
};

// The type counts anew for each dialog, so 1 means something else for a bracket than for an arrow.
// The two solid bodies share one count, mode less 209: 212 gives 3 and 216 gives 7. The arrows
// follow no such rule, as 230 has type 3 and 234 type 1, so types must be looked up and not
// computed.
constexpr BodyRow kBodyRows[] = {
    {195, 1, &RunBracketMethodDialog},       {196, 2, &RunBracketMethodDialog},
    {203, 3, &RunBracketMethodDialog},       {204, 4, &RunBracketMethodDialog},
    {199, 1, &RunBraceMethodDialog},         {200, 2, &RunBraceMethodDialog},
    {210, 1, &RunSolidMethodDialog},         {211, 2, &RunSolidMethodDialog},
    {213, 4, &RunSolidMethodDialog},         {214, 5, &RunSolidMethodDialog},
    {212, 3, &RunInclinedSolidMethodDialog}, {215, 6, &RunInclinedSolidMethodDialog},
    {216, 7, &RunInclinedSolidMethodDialog}, {230, 3, &RunSpecialArrowMethodDialog},
    {231, 5, &RunSpecialArrowMethodDialog},  {232, 4, &RunSpecialArrowMethodDialog},
    {233, 6, &RunSpecialArrowMethodDialog},  {234, 1, &RunSpecialArrowMethodDialog},
    {235, 2, &RunSpecialArrowMethodDialog},  {242, 1, &RunTextBracketMethodDialog},
    {246, 3, &RunTextBracketMethodDialog},   {244, 1, &RunTextBraceMethodDialog},
};

// Reads the mode afresh through a temporary proxy; without a usable document the error passes to
// the calling command.
int16_t CurrentEditMode() { return CDocumentProxy().GetEditMode(); }

}  // namespace

void RunDrawingMethodDialog() {
  const CDocumentProxy document;
  const MethodSetup setup;
  // Read once, before any dialog opens, and handed down, so the dialog, the members written and
  // the guidance all refer to the same mode even if the document's mode changes meanwhile.
  const int16_t mode = document.GetEditMode();
  for (const MethodRow& row : kMethodRows) {
    if (mode >= row.first && mode <= row.last) {
      row.run(setup, mode);
      return;
    }
  }
  // Reached only when no run matched. These rows pass the type as well, in the order setup, type,
  // mode; type and mode are both 16-bit numbers, so the compiler would not notice if they were
  // swapped.
  for (const BodyRow& row : kBodyRows) {
    if (row.mode == mode) {
      row.run(setup, row.type, mode);
      return;
    }
  }
  // Any other mode has no drawing method.
}

// The command number is not used, because the edit mode alone decides. The answer is done even if
// the user cancelled or the mode has no drawing method.
int DrawingMethodCommand(uint32_t) {
  RunDrawingMethodDialog();
  return shared::kCommandDone;
}

// Opens in any edit mode, unlike the round and chamfer settings below, which first test for their
// own mode.
int ArrowAddSettingsCommand(uint32_t) {
  RunArrowAddSettings(kSelectionArrows);
  return shared::kCommandDone;
}

// Only meaningful while rounding is the current edit mode; elsewhere the user hears a beep and no
// dialog opens. Both ways answer done, so the caller cannot tell them apart.
int RoundSettingsCommand(uint32_t) {
  if (CurrentEditMode() == kRoundEditMode) {
    RunRoundOptionsDialog();
  } else {
    DefaultBeep();
  }
  return shared::kCommandDone;
}

// The chamfer's counterpart, tied to mode 292: in round mode 291 it beeps, just as the round
// settings do in 292.
int ChamferSettingsCommand(uint32_t) {
  if (CurrentEditMode() == kChamferEditMode) {
    RunChamferOptionsDialog();
  } else {
    DefaultBeep();
  }
  return shared::kCommandDone;
}

}  // namespace core
