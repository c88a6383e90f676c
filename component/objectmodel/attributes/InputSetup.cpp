/*
 * Publishes the figure-input settings to scripts by name and tells the input modes which setting
 * applies at the moment. A table built at compile time pairs the names with argument types, ranges
 * and handlers; most settings go straight to a field, some also notify the document, and a few
 * live in the application and are reached through the document. The Select methods look up the
 * document's input mode anew on each call and choose between the plain fields and the road ones.
 * The fields are the shared state, so a put shows in the next Select call without further steps.
 * Bind a document before using the handlers that go through it.
 */
#include "objectmodel/attributes/InputSetup.h"

#include "objectmodel/attributes/SetupMemberHandlers.h"
#include "shared/Binding.h"
#include "shared/DeziClass.h"

// Run-time creation uses the default constructor, which takes no document, so an object made this
// way starts with a null m_pDocument and has to be bound afterwards.
IMPLEMENT_DYNCREATE(CInputSetup, CCmdTarget)

namespace input_setup_binding {

using namespace shared;
using namespace setup_members;
using C = CInputSetup;

constexpr DeziParam kObject = Arg(kDeziObject);
// Carries no range, unlike the values made with Short() below; PutSpecialFigureKind stores what it
// gets without narrowing it further.
constexpr DeziParam kAnyShort = Arg(kDeziShort);
constexpr DeziParam kLong = Arg(kDeziLong);
constexpr DeziParam kBool = Arg(kDeziBoolean);
constexpr DeziParam kRatio = Arg(kDeziLong).InRange(0, 100);
// The bounds are real numbers because they apply to the length as a script gives it, not to the
// integer count of 1/40 mm kept in the field, where 5 mm is 200.
constexpr DeziParam kCornerLength = Arg(kDeziDouble).InRealRange(0.005, 4000.0);

// These helpers have to stay constexpr: their results are template arguments of the property
// table, which accepts constant expressions only.
constexpr DeziParam Short(int32_t low, int32_t high) { return Arg(kDeziShort).InRange(low, high); }
constexpr DeziParam Long(int32_t low, int32_t high) { return Arg(kDeziLong).InRange(low, high); }
constexpr DeziParam Real(double low, double high) {
  return Arg(kDeziDouble).InRealRange(low, high);
}

// Turns the member pointer into a template argument, so that each notified setting gets a plain
// handler function of its own while the work stays in one method.
template <int16_t CInputSetup::*Field>
void PutNotifiedShort(C& o, ArgFrame* frame, ScriptValue*) {
  o.PutModeNotifiedShort(Field, frame);
}

// Field must point to an int16_t member of the settings object. The put tells the document
// nothing; a setting whose change must be announced belongs in NotifiedSetting.
template <DeziName Name, auto Field, DeziParam Value>
using ShortSetting = DeziProperty<Name, Value, &GetShortField<Field>, &PutShortField<Field>>;
template <DeziName Name, auto Field, DeziParam Value>
using LongSetting = DeziProperty<Name, Value, &GetLongField<Field>, &PutLongField<Field>>;
template <DeziName Name, auto Field, DeziParam Value>
using RealSetting = DeziProperty<Name, Value, &GetRealField<Field>, &PutRealField<Field>>;
// Takes a real range although the fields used with it are int32_t, because the length handlers
// stand between the script's number and the stored length.
template <DeziName Name, auto Field, DeziParam Value>
using LengthSetting = DeziProperty<Name, Value, &GetLengthField<Field>, &PutLengthField<Field>>;
// Reads like ShortSetting, but its put goes through PutModeNotifiedShort and so needs a bound
// document to notify.
template <DeziName Name, auto Field, DeziParam Value>
using NotifiedSetting = DeziProperty<Name, Value, &GetShortField<Field>, &PutNotifiedShort<Field>>;

// The azimuth's range record is of kind 13, unlike the inclusive ranges of
// the other members.
constexpr DeziParam kAzimuth = Arg(kDeziDouble).InRealRange(0.0, 360.0, kSprRangeBelowHighest);

using InputSetupTables = DeziObjectClass<
    IID_IInputSetup, DeziProperty<u"Application", kObject, &GetBoundApplication<C>>,
    DeziProperty<u"Parent", kObject, &GetBoundDocument<C>>,
    NotifiedSetting<u"LineMode", &C::m_lineMode, Short(1, 4)>,
    NotifiedSetting<u"LineRoadMode", &C::m_lineRoadMode, Short(1, 4)>,
    NotifiedSetting<u"LineHVMode", &C::m_lineHVMode, Short(1, 2)>,
    ShortSetting<u"BoxMode", &C::m_boxMode, Short(1, 2)>,
    ShortSetting<u"CircleMode", &C::m_circleMode, Short(1, 4)>,
    ShortSetting<u"CircleShape", &C::m_circleShape, Short(1, 4)>,
    ShortSetting<u"CircleData", &C::m_circleData, Short(1, 2)>,
    ShortSetting<u"EllipseMode", &C::m_ellipseMode, Short(1, 3)>,
    ShortSetting<u"EllipseShape", &C::m_ellipseShape, Short(1, 5)>,
    ShortSetting<u"EllipseData", &C::m_ellipseData, Short(1, 2)>,
    ShortSetting<u"EllipseRotate", &C::m_ellipseRotate, Short(0, 1)>,
    ShortSetting<u"CircleRoadMode", &C::m_circleRoadMode, Short(1, 4)>,
    ShortSetting<u"HalfCircleRoadMode", &C::m_halfCircleRoadMode, Short(1, 4)>,
    ShortSetting<u"QuarterEllipseRoadMode", &C::m_quarterEllipseRoadMode, Short(1, 3)>,
    ShortSetting<u"FreeCircleRoadMode", &C::m_freeCircleRoadMode, Short(1, 4)>,
    ShortSetting<u"EllipseRoadRotate", &C::m_ellipseRoadRotate, Short(0, 1)>,
    ShortSetting<u"CircleRoadData", &C::m_circleRoadData, Short(1, 2)>,
    ShortSetting<u"TraceDrawingData", &C::m_traceDrawingData, Short(1, 2)>,
    ShortSetting<u"TraceDrawingPrecise", &C::m_traceDrawingPrecise, Short(1, 5)>,
    ShortSetting<u"TraceDrawingSmooth", &C::m_traceDrawingSmooth, Short(1, 5)>,
    ShortSetting<u"TraceDrawingLength", &C::m_traceDrawingLength, Short(1, 5)>,
    ShortSetting<u"TraceRoadData", &C::m_traceRoadData, Short(1, 2)>,
    ShortSetting<u"TraceRoadPrecise", &C::m_traceRoadPrecise, Short(1, 5)>,
    ShortSetting<u"TraceRoadSmooth", &C::m_traceRoadSmooth, Short(1, 5)>,
    ShortSetting<u"TraceRoadLength", &C::m_traceRoadLength, Short(1, 5)>,
    DeziProperty<u"SpecialFigureKind", kAnyShort, &C::GetSpecialFigureKind,
                 &C::PutSpecialFigureKind>,
    ShortSetting<u"PolygonMode", &C::m_polygonMode, Short(1, 2)>,
    ShortSetting<u"PolygonSide", &C::m_polygonSide, Short(3, 20)>,
    LengthSetting<u"HatchWidth", &C::m_hatchWidth, Real(0.02, 800.0)>,
    LengthSetting<u"RoundCornerLength", &C::m_roundCornerLength, kCornerLength>,
    ShortSetting<u"RoundRectangleData", &C::m_roundRectangleData, Short(1, 2)>,
    LengthSetting<u"ChamferLength", &C::m_chamferLength, kCornerLength>,
    LongSetting<u"TrapezoidRatio", &C::m_trapezoidRatio, kRatio>,
    LongSetting<u"CrossRatioX", &C::m_crossRatioX, kRatio>,
    LongSetting<u"CrossRatioY", &C::m_crossRatioY, kRatio>,
    LongSetting<u"SpArrowLength", &C::m_spArrowLength, kRatio>,
    LongSetting<u"SpArrowWidth", &C::m_spArrowWidth, kRatio>,
    LongSetting<u"SpArrowLength_W", &C::m_spArrowLength_W, kRatio>,
    LongSetting<u"StarPointNum", &C::m_starPointNum, Long(3, 20)>,
    LongSetting<u"StarType", &C::m_starType, Long(1, 3)>,
    LongSetting<u"StarRange", &C::m_starRange, Long(1, 100)>,
    LongSetting<u"ParaLineNum", &C::m_paraLineNum, Long(2, 50)>,
    LengthSetting<u"ParaLineWidth", &C::m_paraLineWidth, kCornerLength>,
    LengthSetting<u"RailLineWidth", &C::m_railLineWidth, Real(0.01, 400.0)>,
    LongSetting<u"RailLineInterval", &C::m_railLineInterval, Long(1, 10)>,
    RealSetting<u"PrivateRailWidth", &C::m_privateRailWidth, Real(0.0, 100.0)>,
    RealSetting<u"PrivateRailInterval", &C::m_privateRailInterval, Real(0.1, 10.0)>,
    RealSetting<u"ParallelAngle1", &C::m_parallelAngle1, Real(0.0, 180.0)>,
    RealSetting<u"ParallelAngle2", &C::m_parallelAngle2, Real(0.0, 180.0)>,
    ShortSetting<u"SpiralCount", &C::m_spiralCount, Short(2, 30)>,
    ShortSetting<u"SpiralWay", &C::m_spiralWay, Short(1, 2)>,
    LongSetting<u"PrismSide", &C::m_prismSide, Long(3, 20)>,
    RealSetting<u"AzimuthalAngle", &C::m_azimuthalAngle, kAzimuth>,
    RealSetting<u"DepressionAngle", &C::m_depressionAngle, Real(-90.0, 90.0)>,
    RealSetting<u"InclinationAngle", &C::m_inclinationAngle, Real(0.0, 180.0)>,
    RealSetting<u"CubeRightAngle", &C::m_cubeRightAngle, Real(0.0, 75.0)>,
    RealSetting<u"CubeLeftAngle", &C::m_cubeLeftAngle, Real(0.0, 75.0)>,
    ShortSetting<u"BracketType", &C::m_bracketType, Short(1, 2)>,
    LongSetting<u"BracketWidth", &C::m_bracketWidth, kRatio>,
    LongSetting<u"BracketRatio", &C::m_bracketRatio, kRatio>,
    LongSetting<u"BraceRatio", &C::m_braceRatio, kRatio>,
    LongSetting<u"BraceBreath", &C::m_braceBreath, kRatio>,
    LongSetting<u"ParenthesisRatio", &C::m_parenthesisRatio, kRatio>,
    LongSetting<u"ECallOutJetDeg", &C::m_eCallOutJetDeg, Long(0, 45)>,
    LongSetting<u"RCallOutJetWidth", &C::m_rCallOutJetWidth, kRatio>,
    LongSetting<u"RCallOutJetRatio", &C::m_rCallOutJetRatio, kRatio>,
    LongSetting<u"RRCallOutJetWidth", &C::m_rRCallOutJetWidth, kRatio>,
    LongSetting<u"RRCallOutJetRatio", &C::m_rRCallOutJetRatio, kRatio>,
    LengthSetting<u"RRCallOutChamferLength", &C::m_rRCallOutChamferLength, kCornerLength>,
    ShortSetting<u"SpFigIsText", &C::m_spFigIsText, Short(0, 1)>,
    LengthSetting<u"SpFigTextMargin", &C::m_spFigTextMargin, kCornerLength>,
    RealSetting<u"BridgeLineWidth", &C::m_bridgeLineWidth, Real(-1.0, 100.0)>,
    DeziProperty<u"TextInputReference", Arg(kDeziByte).InRange(1, 3), &C::GetTextInputReference,
                 &C::PutTextInputReference>,
    DeziProperty<u"SmartMouseSnap", kLong, &C::GetSmartMouseSnap, &C::PutSmartMouseSnap>,
    DeziProperty<u"SimpleDrag", kBool, &GetAppBool<C, SetupAppValue::kSimpleDrag>,
                 &PutAppBool<C, SetupAppValue::kSimpleDrag>>,
    DeziProperty<u"SnapAngle", Short(0, 1), &GetAppShort<C, SetupAppValue::kSnapAngle>,
                 &PutAppShort<C, SetupAppValue::kSnapAngle>>,
    DeziProperty<u"SnapAngleDegree", Long(1, 90), &GetAppLong<C, SetupAppValue::kSnapAngleDegree>,
                 &PutAppLong<C, SetupAppValue::kSnapAngleDegree>>,
    DeziProperty<u"SnapRegionCorner", kBool, &GetAppBool<C, SetupAppValue::kSnapRegionCorner>,
                 &PutAppBool<C, SetupAppValue::kSnapRegionCorner>>,
    DeziProperty<u"SnapRulerGuideToRuler", kBool,
                 &GetAppBool<C, SetupAppValue::kSnapRulerGuideToRuler>,
                 &PutAppBool<C, SetupAppValue::kSnapRulerGuideToRuler>>,
    DeziMethod<u"FuncMouseSnap", kDeziNone, &C::FuncMouseSnap, kLong>,
    DeziMethod<u"SelFigSnap", kDeziNone, &C::SelFigSnap>>;

// 81 properties and 2 methods. Adding or dropping a member stops the build here until the count is
// changed too, which guards against an entry lost by accident.
static_assert(InputSetupTables::kCount == 83);

// The road and rail modes: three families of seven modes each (line, the
// shape of input mode 16, trace, circle, half circle, quarter ellipse,
// free circle).
constexpr int kFirstRoadMode = 23;
// Inclusive: 23 + 3 * 7 - 1 = 43.
constexpr int kLastRoadMode = 43;
constexpr int kRoadFamilySize = 7;
// The order is that of the modes within a family, since RoadMemberOf casts a remainder straight to
// this type. Moving an entry would assign modes to the wrong settings. kNotRoad is 7, just past
// the remainders 0 to 6, so no road mode can produce it.
enum RoadMember {
  kRoadLine,
  // Modes 24, 31 and 38. None of the Select methods tests for it, so these modes get the plain
  // settings.
  kRoadShape,
  kRoadTrace,
  kRoadCircle,
  kRoadHalfCircle,
  kRoadQuarterEllipse,
  kRoadFreeCircle,
  kNotRoad
};
// The fixed 0-based shapes of the family members that draw circles and
// quarter ellipses.
constexpr int16_t kRoadCircleShape = 0;
// Shapes here are already 0-based, so 1 is what a CircleShape of 2 gives after SelectCircleShape
// has subtracted one.
constexpr int16_t kRoadHalfCircleShape = 1;
constexpr int16_t kRoadFreeCircleShape = 3;
// Counts in the ellipse shapes, not the circle shapes: it equals an EllipseShape of 4.
constexpr int16_t kRoadQuarterEllipseShape = 3;

// Reduces the three families to one set of members. Mode 34 gives (34 - 23) % 7 = 4,
// kRoadHalfCircle, just as modes 27 and 41 do. Without a document the mode counts as 0, which lies
// outside the range, so callers get the plain settings and need no null check of their own.
RoadMember RoadMemberOf(const ISetupDocument* document) {
  const int mode = document ? document->GetSetupInputMode() : 0;
  // Has to come before the remainder: mode 44 would otherwise give 21 % 7 = 0 and pass for a road
  // line, and mode 22 would give -1, which is no member at all.
  if (mode < kFirstRoadMode || mode > kLastRoadMode) return kNotRoad;
  return static_cast<RoadMember>((mode - kFirstRoadMode) % kRoadFamilySize);
}

}  // namespace input_setup_binding

using namespace input_setup_binding;

BEGIN_INTERFACE_MAP(CInputSetup, CCmdTarget)
INTERFACE_PART(CInputSetup, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CInputSetup::CInputSetup() : m_xScript(this, &InputSetupTables::descriptor) {}
// The document is a plain pointer and is not released here; whoever binds it must see that it
// outlives its use by this object.
CInputSetup::~CInputSetup() = default;

// Tests and records in one step, so a caller that gets 0 has to build the mode: with kind 4 set
// and 1 built, the first call answers 0 and the second already answers 1.
int CInputSetup::ReuseSpecialFigureMode() {
  if (m_specialFigureKind == m_specialFigureKindBuilt) return 1;
  m_specialFigureKindBuilt = m_specialFigureKind;
  return 0;
}

// The road test comes first and outranks the variant: in modes 23, 30 and 37 even variant 1 gets
// the road setting.
int16_t CInputSetup::SelectLineMode(int variant) const {
  if (RoadMemberOf(m_pDocument) == kRoadLine) return m_lineRoadMode;
  return variant == 1 ? m_lineHVMode : m_lineMode;
}

// Circles are modes 26, 33 and 40, half circles 27, 34 and 41, free circles 29, 36 and 43. The
// quarter ellipse falls to the default here; its settings come from the ellipse selectors.
int16_t CInputSetup::SelectCircleMode() const {
  switch (RoadMemberOf(m_pDocument)) {
    case kRoadCircle:
      return m_circleRoadMode;
    case kRoadHalfCircle:
      return m_halfCircleRoadMode;
    case kRoadFreeCircle:
      return m_freeCircleRoadMode;
    default:
      return m_circleMode;
  }
}

// In the road modes the shape is fixed by the mode and CircleShape has no effect. Elsewhere the
// stored 1 to 4 becomes 0 to 3.
int16_t CInputSetup::SelectCircleShape() const {
  switch (RoadMemberOf(m_pDocument)) {
    case kRoadCircle:
      return kRoadCircleShape;
    case kRoadHalfCircle:
      return kRoadHalfCircleShape;
    case kRoadFreeCircle:
      return kRoadFreeCircleShape;
    default:
      return static_cast<int16_t>(m_circleShape - 1);
  }
}

// The three road circles share one setting. The value stays 1-based, unlike the shape.
int16_t CInputSetup::SelectCircleData() const {
  switch (RoadMemberOf(m_pDocument)) {
    case kRoadCircle:
    case kRoadHalfCircle:
    case kRoadFreeCircle:
      return m_circleRoadData;
    default:
      return m_circleData;
  }
}

int16_t CInputSetup::SelectEllipseMode() const {
  return RoadMemberOf(m_pDocument) == kRoadQuarterEllipse ? m_quarterEllipseRoadMode
                                                          : m_ellipseMode;
}

// The cast belongs to the subtraction, which yields an int. The road constant is already 0-based
// and must not be reduced again.
int16_t CInputSetup::SelectEllipseShape() const {
  return RoadMemberOf(m_pDocument) == kRoadQuarterEllipse
             ? kRoadQuarterEllipseShape
             : static_cast<int16_t>(m_ellipseShape - 1);
}

// The quarter ellipse has no data field of its own and uses the one of the road circles, so a put
// to CircleRoadData changes both.
int16_t CInputSetup::SelectEllipseData() const {
  return RoadMemberOf(m_pDocument) == kRoadQuarterEllipse ? m_circleRoadData : m_ellipseData;
}

int16_t CInputSetup::SelectEllipseRotate() const {
  return RoadMemberOf(m_pDocument) == kRoadQuarterEllipse ? m_ellipseRoadRotate : m_ellipseRotate;
}

// Returned as stored, 1 or 2; the three trace selectors that follow subtract one.
int16_t CInputSetup::SelectTraceData() const {
  return RoadMemberOf(m_pDocument) == kRoadTrace ? m_traceRoadData : m_traceDrawingData;
}

// The subtraction applies to whichever field was chosen: 1 to 5 becomes 0 to 4, and the initial 3
// gives 2.
int16_t CInputSetup::SelectTracePrecise() const {
  const bool road = RoadMemberOf(m_pDocument) == kRoadTrace;
  return static_cast<int16_t>((road ? m_traceRoadPrecise : m_traceDrawingPrecise) - 1);
}

int16_t CInputSetup::SelectTraceSmooth() const {
  const bool road = RoadMemberOf(m_pDocument) == kRoadTrace;
  return static_cast<int16_t>((road ? m_traceRoadSmooth : m_traceDrawingSmooth) - 1);
}

int16_t CInputSetup::SelectTraceLength() const {
  const bool road = RoadMemberOf(m_pDocument) == kRoadTrace;
  return static_cast<int16_t>((road ? m_traceRoadLength : m_traceDrawingLength) - 1);
}

// The core reads the kind back before it starts the special-figure mode, so
// the getter answers the stored kind, also without a document.
void CInputSetup::GetSpecialFigureKind(ArgFrame*, ScriptValue* result) {
  result->SetShort(m_specialFigureKind);
}

// Leaves m_specialFigureKindBuilt alone. The resulting difference is what makes the next
// ReuseSpecialFigureMode call ask for a new build.
void CInputSetup::PutSpecialFigureKind(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  m_specialFigureKind = frame->GetShortArg(0);
}

void CInputSetup::PutModeNotifiedShort(int16_t CInputSetup::*field, ArgFrame* frame) {
  DeziHandlerPrologue(m_pDocument);
  this->*field = frame->GetShortArg(0);
  // Comes after the store, so that whatever the document reads back during the notification is the
  // new value.
  m_pDocument->NotifyInputSettingsChanged();
}

// The value has no field here; it belongs to the application and is fetched through the document
// each time.
void CInputSetup::GetSmartMouseSnap(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  result->SetLong(m_pDocument->GetAppValue(SetupAppValue::kSmartMouseSnap));
}

void CInputSetup::PutSmartMouseSnap(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  m_pDocument->SetAppValue(SetupAppValue::kSmartMouseSnap, frame->GetLongArg(0));
  // The snap notification follows the write for the same reason as in PutModeNotifiedShort, but it
  // is a separate call meant for snap settings.
  m_pDocument->NotifySnapSettingsChanged();
}

void CInputSetup::GetTextInputReference(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  // The field is 32 bits wide and the result a byte, so just the low eight bits are reported.
  result->SetByte(static_cast<uint8_t>(m_inputSetupWord));
}

// The field is updated in any mode. The document is told only while it is in text-frame editing;
// at other times the new style just waits in m_inputSetupWord.
void CInputSetup::PutTextInputReference(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  m_inputSetupWord = static_cast<uint8_t>(frame->GetArg(0).ToByteChecked());
  if (m_pDocument->GetSetupInputMode() == ISetupDocument::kTextFrameEditMode) {
    m_pDocument->SetTextInputReference(m_inputSetupWord);
  }
}

// Passes the number on unchanged; its table entry sets no range either.
void CInputSetup::FuncMouseSnap(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  m_pDocument->SnapCursorPoint(frame->GetLongArg(0));
}

// Works without a document check: nothing happens without one.
void CInputSetup::SelFigSnap(ArgFrame*, ScriptValue*) {
  if (m_pDocument) m_pDocument->SnapToSelectedFigure();
}

// Binding is a separate step because the object is made through its default constructor. The
// document is stored as a bare pointer, with no reference taken here.
CInputSetup* CreateInputSetupObject(ISetupDocument* document) {
  CInputSetup* setup = shared::CreateBoundObject<CInputSetup>();
  setup->m_pDocument = document;
  return setup;
}
