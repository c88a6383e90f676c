/*
 * Holds the settings that macros prepare for edit operations and publishes them by name through
 * one member table. Simple properties go through field templates, while members with side effects
 * or conversions have handlers of their own. The preset setters (move, expand, rotate, skew,
 * mirror) share fields, so a later preset overwrites what an earlier one left, and omitted
 * optional arguments keep the old values. Lengths and coordinates given by macros are converted
 * through the bound document, which therefore has to be set before such members are used.
 */
#include "objectmodel/EditSetup.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "geometry/MacroText.h"
#include "objectmodel/attributes/SetupMemberHandlers.h"
#include "objectmodel/attributes/SetupRecords.h"
#include "objectmodel/TracedOutlines.h"
#include "bwpre/Errors.h"
#include "shared/Binding.h"
#include "shared/DeziClass.h"
#include "shared/DocumentError.h"
#include "shared/DocumentUnit.h"
#include "shared/ScriptString.h"
#include "win/GlobalMemory.h"
#include "win/PointerHandles.h"

IMPLEMENT_DYNCREATE(CEditSetup, CCmdTarget)

namespace edit_setup_binding {

using namespace shared;
using namespace setup_members;
using C = CEditSetup;

// Argument descriptions shared by the member table. The preset setters and PutTracePlane store
// what they receive without testing it, so the limits of those arguments have to be stated here or
// in the table entry.
constexpr DeziParam kObject = Arg(kDeziObject);
constexpr DeziParam kAnyShort = Arg(kDeziShort);
constexpr DeziParam kLong = Arg(kDeziLong);
constexpr DeziParam kBool = Arg(kDeziBoolean);
constexpr DeziParam kDouble = Arg(kDeziDouble);
constexpr DeziParam kText = Arg(kDeziString);
constexpr DeziParam kRecord = Arg(kDeziRecord);
// An argument the macro may leave out. Handlers read it through TakeOptional, which tells a
// missing value from a given 0.
constexpr DeziParam kCoordinate = OptionalArg(kDeziDouble);
constexpr DeziParam kContinue = Arg(kDeziShort).InRange(0, 2);
constexpr DeziParam kCount = Arg(kDeziShort).InRange(1, 999);
constexpr DeziParam kSkewRatio = OptionalArg(kDeziDouble).InRealRange(-10000.0, 10000.0);
// The rotation angle takes any number of turns (450 is 90): it has no
// range record.
constexpr DeziParam kAngle = OptionalArg(kDeziDouble);

// These helpers are constexpr because their results are used as template arguments of the table
// entries; both bounds are written low first.
constexpr DeziParam Short(int32_t low, int32_t high) { return Arg(kDeziShort).InRange(low, high); }
constexpr DeziParam Real(double low, double high) {
  return Arg(kDeziDouble).InRealRange(low, high);
}

// The error of an argument the member cannot take.
constexpr DocumentErrorCode kErrInvalidArgument = 0x2020BE9;
// The error of a command that could not be carried out.
constexpr DocumentErrorCode kErrCommandFailed = 0x2020BC2;

// The selection methods as the application keeps them, by macro value.
constexpr int16_t kSelectMethodPlain = 2;
constexpr int16_t kSelectMethodSecond = 4;
constexpr int16_t kSelectMethodThird = 9;

// Measure guidance (input mode 65): guidance and operation guidance.
struct Guidance {
  // The two numbers go to FireSetupGuidance in this order, see PutMeasureSetting.
  int32_t guidance;
  int32_t operation;
};
constexpr Guidance kGuidePickTwo = {8, 20};
constexpr Guidance kGuidePickOne = {10, 0};
constexpr Guidance kGuideArea = {16, 0};

// The field is a template argument, so each property gets a handler of its own with the signature
// the table expects, while the work stays in one method of the object. The text templates below
// follow the same pattern.
template <int16_t CEditSetup::*Field>
void PutMeasure(C& o, ArgFrame* frame, ScriptValue*) {
  o.PutMeasureSetting(Field, frame);
}

// PartsAffineCenter and PartsMouseCenter: the low 16 bits of 32-bit
// coordinates.
template <POINT CEditSetup::*Point, LONG POINT::*Axis>
void GetPointWord(C& o, ArgFrame*, ScriptValue* result) {
  // The presets store full 32-bit coordinates in these points, so a large one reads back cut:
  // 70000 is 0x11170, and its low word gives 4464.
  DeziHandlerPrologue(o.m_pDocument);
  result->SetShort(static_cast<int16_t>((o.*Point).*Axis));
}
// A put replaces the whole coordinate, not just its low word. Writing back a value that was read
// cut therefore changes the point.
template <POINT CEditSetup::*Point, LONG POINT::*Axis>
void PutPointWord(C& o, ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(o.m_pDocument);
  (o.*Point).*Axis = frame->GetShortArg(0);
}
template <DeziName Name, POINT CEditSetup::*Point, LONG POINT::*Axis>
using PointWord =
    DeziProperty<Name, kAnyShort, &GetPointWord<Point, Axis>, &PutPointWord<Point, Axis>>;

template <std::u16string CEditSetup::*Text>
void GetTextMember(C& o, ArgFrame*, ScriptValue* result) {
  o.GetText(Text, result);
}
template <std::u16string CEditSetup::*Text>
void PutTextMember(C& o, ArgFrame* frame, ScriptValue*) {
  o.PutText(Text, frame);
}
template <std::string CEditSetup::*Text>
void GetByteTextMember(C& o, ArgFrame*, ScriptValue* result) {
  o.GetByteText(Text, result);
}
template <std::string CEditSetup::*Text>
void PutByteTextMember(C& o, ArgFrame* frame, ScriptValue*) {
  o.PutByteText(Text, frame);
}
// Takes two member pointers, the text and the flag that records that a macro put it, so that both
// group macros share PutGroupMacro.
template <std::string CEditSetup::*Text, int32_t CEditSetup::*Pending>
void PutGroupMacroMember(C& o, ArgFrame* frame, ScriptValue*) {
  o.PutGroupMacro(Text, Pending, frame);
}
// The group macros read the selected figures; until the figure store's
// macro texts are reached here they read the text last put.
template <std::string CEditSetup::*Text>
void IsExistGroupMacro(C& o, ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(o.m_pDocument);
  result->SetBoolean(!(o.*Text).empty());
}

// Get and put are built from the same Field, so a property cannot read one member and write
// another. Value carries the argument type and, where there is one, its range.
template <DeziName Name, auto Field, DeziParam Value>
using ShortSetting = DeziProperty<Name, Value, &GetShortField<Field>, &PutShortField<Field>>;
template <DeziName Name, auto Field>
using LongSetting = DeziProperty<Name, kLong, &GetLongField<Field>, &PutLongField<Field>>;
template <DeziName Name, auto Field>
using BoolSetting = DeziProperty<Name, kBool, &GetBoolField<Field>, &PutBoolField<Field>>;
template <DeziName Name, auto Field, DeziParam Value>
using LengthSetting = DeziProperty<Name, Value, &GetLengthField<Field>, &PutLengthField<Field>>;
// Reading is plain, but writing goes through PutMeasure because these three settings decide the
// guidance. MeasureCalcMode plays no part in that choice and uses ShortSetting.
template <DeziName Name, auto Field, DeziParam Value>
using MeasureSetting = DeziProperty<Name, Value, &GetShortField<Field>, &PutMeasure<Field>>;

void AllPointsChamfer(C& o, ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(o.m_pDocument);
  if (!o.m_pDocument->RunAllPointsChamfer(frame->GetShortArg(0))) {
    ThrowDocumentError(kErrCommandFailed);
  }
}

// Hands out the selection's picture and keeps its width, height and plane in the m_traced fields.
// PutFigOnSelectFig passes them on later, so this call has to come first for outlines to be placed
// by the right measures.
void GetSelectImageFig(C& o, ArgFrame*, ScriptValue* result) {
  SprClearErrorState();
  // The answer is set before the document is tested, so an object without a document answers 0 and
  // raises nothing.
  result->SetLong(0);
  if (!o.m_pDocument) return;
  result->SetLong(static_cast<int32_t>(
      o.m_pDocument->TakeSelectionPicture(&o.m_tracedWidth, &o.m_tracedHeight, &o.m_tracedPlane)));
}

// Second half of the tracing exchange: reads outlines through the given handle and places them
// with the measures kept by GetSelectImageFig. Another GetSelectImageFig call in between replaces
// those measures.
void PutFigOnSelectFig(C& o, ArgFrame* frame, ScriptValue*) {
  SprClearErrorState();
  if (!o.m_pDocument) return;
  TracedOutlines outlines;
  // The outlines are read completely into a local before the document is touched, so a handle that
  // cannot be read raises the argument error and places nothing.
  if (!ReadTracedOutlines(static_cast<DWORD>(frame->GetLongArg(0)), &outlines)) {
    ThrowDocumentError(kErrInvalidArgument);
  }
  o.m_pDocument->PlaceTracedOutlines(outlines, o.m_tracedWidth, o.m_tracedHeight, o.m_tracedPlane);
}

using EditSetupTables = DeziObjectClass<
    IID_IEditSetup, DeziProperty<u"Application", kObject, &GetBoundApplication<C>>,
    DeziProperty<u"Parent", kObject, &GetBoundDocument<C>>,
    ShortSetting<u"Transparent", &C::m_transparent, Short(1, 2)>,
    ShortSetting<u"SpaceMode", &C::m_spaceMode, Short(1, 2)>,
    ShortSetting<u"SpaceDirection", &C::m_spaceDirection, Short(1, 2)>,
    ShortSetting<u"SpaceRegion", &C::m_spaceRegion, Short(1, 2)>,
    ShortSetting<u"AdjustMode", &C::m_adjustMode, Short(1, 4)>,
    ShortSetting<u"AdjustRegion", &C::m_adjustRegion, Short(1, 3)>,
    ShortSetting<u"AdjustHMode", &C::m_adjustHMode, Short(0, 2)>,
    ShortSetting<u"AdjustHPos", &C::m_adjustHPos, Short(1, 4)>,
    ShortSetting<u"AdjustVMode", &C::m_adjustVMode, Short(0, 2)>,
    ShortSetting<u"AdjustVPos", &C::m_adjustVPos, Short(1, 4)>,
    ShortSetting<u"JoinMode", &C::m_joinMode, Short(1, 3)>,
    ShortSetting<u"JoinArea", &C::m_joinArea, Short(1, 5)>,
    ShortSetting<u"JoinPrecise", &C::m_joinPrecise, Short(1, 5)>,
    ShortSetting<u"JoinSmooth", &C::m_joinSmooth, Short(1, 5)>,
    ShortSetting<u"JoinLength", &C::m_joinLength, Short(1, 5)>,
    DeziProperty<u"TracePlane", Short(1, 3), &GetShortField<&C::m_tracePlane>, &C::PutTracePlane>,
    ShortSetting<u"PathCopyCount", &C::m_pathCopyCount, Short(1, 100)>,
    BoolSetting<u"PathCopySide", &C::m_pathCopySide>,
    BoolSetting<u"PathCopyPickup", &C::m_pathCopyPickup>,
    ShortSetting<u"DivideMode", &C::m_divideMode, Short(1, 2)>,
    ShortSetting<u"DivideCount", &C::m_divideCount, Short(2, 100)>,
    BoolSetting<u"DivideSideMark", &C::m_divideSideMark>,
    ShortSetting<u"DivideMarkKind", &C::m_divideMarkKind, Short(1, 9)>,
    ShortSetting<u"DivideMarkSize", &C::m_divideMarkSize, Short(1, 4)>,
    DeziProperty<u"DivideMarkColor", Arg(kDeziLong).InRange(0, 16777215),
                 &GetLongField<&C::m_divideMarkColor>, &PutLongField<&C::m_divideMarkColor>>,
    DeziProperty<u"AffineAngle", kDouble, &C::GetAffineAngle, &C::PutAffineAngle>,
    DeziProperty<u"AffineRatioX", Real(-10000.0, 10000.0), &GetRealField<&C::m_affineRatioX>,
                 &PutRealField<&C::m_affineRatioX>>,
    DeziProperty<u"AffineRatioY", Real(-10000.0, 10000.0), &GetRealField<&C::m_affineRatioY>,
                 &PutRealField<&C::m_affineRatioY>>,
    PointWord<u"PartsAffineCenterX", &C::m_partsAffineCenter, &POINT::x>,
    PointWord<u"PartsAffineCenterY", &C::m_partsAffineCenter, &POINT::y>,
    PointWord<u"PartsMouseCenterX", &C::m_partsMouseCenter, &POINT::x>,
    PointWord<u"PartsMouseCenterY", &C::m_partsMouseCenter, &POINT::y>,
    ShortSetting<u"ChamferWay", &C::m_chamferWay, Short(1, 3)>,
    LengthSetting<u"ChamferSize", &C::m_chamferSize, Real(0.0, 10000.0)>,
    LongSetting<u"PasteFormat", &C::m_pasteFormat>, BoolSetting<u"PasteLink", &C::m_pasteLink>,
    BoolSetting<u"PasteDisplayAsIcon", &C::m_pasteDisplayAsIcon>,
    DeziProperty<u"PasteIconFileName", kText, &GetTextMember<&C::m_pasteIconFileName>,
                 &PutTextMember<&C::m_pasteIconFileName>>,
    DeziProperty<u"PasteIconLabel", kText, &GetTextMember<&C::m_pasteIconLabel>,
                 &PutTextMember<&C::m_pasteIconLabel>>,
    LongSetting<u"PasteIconIndex", &C::m_pasteIconIndex>,
    ShortSetting<u"PointMode", &C::m_pointMode, Short(1, 3)>,
    ShortSetting<u"PointCommand", &C::m_pointCommand, Short(1, 3)>,
    MeasureSetting<u"MeasureMode", &C::m_measureMode, Short(1, 2)>,
    MeasureSetting<u"MeasureLengthMode", &C::m_measureLengthMode, Short(1, 3)>,
    MeasureSetting<u"MeasureAreaMode", &C::m_measureAreaMode, Short(1, 3)>,
    ShortSetting<u"MeasureCalcMode", &C::m_measureCalcMode, Short(1, 2)>,
    DeziProperty<u"GroupName", kText, &GetByteTextMember<&C::m_groupName>,
                 &PutByteTextMember<&C::m_groupName>>,
    DeziProperty<u"GroupText", kText, &GetByteTextMember<&C::m_groupText>,
                 &PutByteTextMember<&C::m_groupText>>,
    DeziProperty<u"GroupFigMacro", kText, &GetByteTextMember<&C::m_groupFigMacro>,
                 &PutGroupMacroMember<&C::m_groupFigMacro, &C::m_groupFigMacroPending>>,
    DeziProperty<u"GroupEditMacro", kText, &GetByteTextMember<&C::m_groupEditMacro>,
                 &PutGroupMacroMember<&C::m_groupEditMacro, &C::m_groupEditMacroPending>>,
    DeziMethod<u"IsExistGroupFigMacro", kDeziBoolean, &IsExistGroupMacro<&C::m_groupFigMacro>>,
    DeziMethod<u"IsExistGroupEditMacro", kDeziBoolean, &IsExistGroupMacro<&C::m_groupEditMacro>>,
    DeziProperty<u"LineSpace", Real(-300.0, 300.0), &C::GetLineSpace, &C::PutLineSpace>,
    DeziProperty<u"TextEvenSpaceColumn", Arg(kDeziByte).InRange(1, 40),
                 &GetByteField<&C::m_textEvenSpaceColumn>,
                 &PutByteField<&C::m_textEvenSpaceColumn>>,
    DeziProperty<u"AbsIndentPosition", kRecord, &C::GetAbsIndentPosition, &C::PutAbsIndentPosition>,
    DeziProperty<u"TextEvenSpaceString", kText, &GetTextMember<&C::m_textEvenSpaceString>,
                 &PutTextMember<&C::m_textEvenSpaceString>>,
    DeziProperty<u"SuperScriptString", kRecord, &C::GetSuperScriptString, &C::PutSuperScriptString>,
    BoolSetting<u"PartsUngroup", &C::m_partsUngroup>,
    ShortSetting<u"RefFigNo", &C::m_refFigNo, Short(0, 999)>,
    ShortSetting<u"RefFigRegistMode", &C::m_refFigRegistMode, Short(1, 2)>,
    DeziProperty<u"RefFigCount", kAnyShort, &C::GetRefFigCount>,
    DeziProperty<u"RefFigName", kText, &C::GetRefFigNameMember, &C::PutRefFigNameMember>,
    DeziMethod<u"SetRefFigList", kDeziBoolean, &C::SetRefFigList, kLong, kAnyShort>,
    DeziMethod<u"GetRefOriginName", kDeziString, &C::GetRefOriginName, kAnyShort>,
    ShortSetting<u"ZoomMode", &C::m_zoomMode, kAnyShort>,
    ShortSetting<u"ChangeCap", &C::m_changeCap, Short(-1, 2)>,
    ShortSetting<u"ChangeJoin", &C::m_changeJoin, Short(-1, 2)>,
    ShortSetting<u"EditPage", &C::m_editPage, kAnyShort>,
    DeziMethod<u"SetEditRegion", kDeziBoolean, &C::SetEditRegion, kLong, kLong, kLong, kLong>,
    DeziProperty<u"EditPointX", kLong, &GetLongField<&C::m_editPointX>,
                 &PutLongField<&C::m_editPointX>>,
    DeziProperty<u"EditPointY", kLong, &GetLongField<&C::m_editPointY>,
                 &PutLongField<&C::m_editPointY>>,
    ShortSetting<u"FilletMode", &C::m_filletMode, Short(1, 3)>,
    LengthSetting<u"FilletLen1", &C::m_filletLen1, Real(0.0, 100.0)>,
    LengthSetting<u"FilletLen2", &C::m_filletLen2, Real(0.0, 100.0)>,
    LengthSetting<u"FilletLen3", &C::m_filletLen3, Real(0.0, 100.0)>,
    BoolSetting<u"TearRemain", &C::m_tearRemain>, BoolSetting<u"TearContinue", &C::m_tearContinue>,
    BoolSetting<u"FilterRemain", &C::m_filterRemain>,
    BoolSetting<u"RedrawReferPalette", &C::m_redrawReferPalette>,
    DeziProperty<u"MacroMode", kLong, &C::GetMacroMode, &PutLongField<&C::m_macroMode>>,
    DeziMethod<u"SetMove", kDeziNone, &C::SetMove, kBool, kContinue, kCount, kBool, kBool,
               kCoordinate, kCoordinate, kCoordinate, kCoordinate>,
    DeziMethod<u"SetExpand", kDeziNone, &C::SetExpand, Short(1, 4), kBool, kContinue, kCount, kBool,
               kBool, kCoordinate, kCoordinate, kCoordinate, kCoordinate>,
    DeziMethod<u"SetRotate", kDeziNone, &C::SetRotate, kBool, kContinue, kCount, kBool, kBool,
               kCoordinate, kCoordinate, kAngle>,
    DeziMethod<u"SetSkew", kDeziNone, &C::SetSkew, Short(1, 3), kBool, kContinue, kCount, kBool,
               kBool, kCoordinate, kCoordinate, kSkewRatio, kSkewRatio>,
    DeziMethod<u"SetMirror", kDeziNone, &C::SetMirror, Short(1, 3), kBool, kBool, kCoordinate,
               kCoordinate, kCoordinate, kCoordinate>,
    DeziMethod<u"AllPointsChamfer", kDeziNone, &AllPointsChamfer, kLong>,
    DeziMethod<u"GetSelectImageFig", kDeziLong, &GetSelectImageFig, kBool>,
    DeziMethod<u"PutFigOnSelectFig", kDeziNone, &PutFigOnSelectFig, kLong>,
    DeziProperty<u"SelectMode", kAnyShort, &C::GetSelectMode, &C::PutSelectMode>,
    DeziProperty<u"SelectOneObject", kBool, &GetAppBool<C, SetupAppValue::kSelectOneObject>,
                 &PutAppBool<C, SetupAppValue::kSelectOneObject>>,
    DeziProperty<u"SelectAperture", Short(1, 5), &GetAppShort<C, SetupAppValue::kSelectAperture>,
                 &PutAppShort<C, SetupAppValue::kSelectAperture>>,
    DeziProperty<u"SelectPriority", Short(1, 2), &GetAppShort<C, SetupAppValue::kSelectPriority>,
                 &PutAppShort<C, SetupAppValue::kSelectPriority>>,
    DeziProperty<u"SelectRestriction", kBool, &GetAppBool<C, SetupAppValue::kSelectRestriction>,
                 &PutAppBool<C, SetupAppValue::kSelectRestriction>>,
    DeziProperty<u"SelectRestrictionFigure", kLong,
                 &GetAppLong<C, SetupAppValue::kSelectRestrictionFigure>,
                 &PutAppLong<C, SetupAppValue::kSelectRestrictionFigure>>,
    DeziProperty<u"SelectMovePlane", Short(1, 2), &GetAppShort<C, SetupAppValue::kSelectMovePlane>,
                 &PutAppShort<C, SetupAppValue::kSelectMovePlane>>>;

// Guards the table against a lost or doubled entry. A property counts once even when it has both
// get and put, so adding or removing a member means changing this number as well.
static_assert(EditSetupTables::kCount == 97);

// An optional double argument: missing leaves the field as it was.
bool TakeOptional(ArgFrame* frame, uint32_t i, double* value) {
  // The test comes before the read because a missing argument has no number to fetch. The return
  // value lets callers skip a conversion: without it their local 0 would be converted and stored
  // as if the macro had given it.
  if (frame->PeekArg(i).IsMissing()) return false;
  *value = frame->GetRealArg(i);
  return true;
}

}  // namespace edit_setup_binding

using namespace edit_setup_binding;

// IID_IScriptObject is answered by m_xScript, which the constructor ties to the descriptor of
// EditSetupTables; that is how the names in the table reach this object.
BEGIN_INTERFACE_MAP(CEditSetup, CCmdTarget)
INTERFACE_PART(CEditSetup, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CEditSetup::CEditSetup() : m_xScript(this, &EditSetupTables::descriptor) {}
CEditSetup::~CEditSetup() = default;

// Takes count bytes, so the source needs no terminator. The limit counts bytes, not characters.
// Returns 1 when the name was taken; a longer one returns 0 and leaves the old name as it was.
int CEditSetup::SetRefFigName(size_t count, const char* bytes) {
  if (count > kRefFigNameBytes) return 0;
  m_refFigName.assign(bytes, count);
  return 1;
}

// Returns the number of bytes copied, or -1 for a null destination. No terminator is written, so
// the caller must use the returned length and provide room for the longest name SetRefFigName
// accepts.
int CEditSetup::GetRefFigName(char* destination) const {
  if (!destination) return -1;
  std::memcpy(destination, m_refFigName.data(), m_refFigName.size());
  return static_cast<int>(m_refFigName.size());
}

// Sets page and region together. The macro member SetEditRegion changes the region alone, and
// EditPage the page alone.
void CEditSetup::SetEditArea(int16_t page, const RECT& region) {
  m_editPage = page;
  m_editRegion = region;
}

void CEditSetup::PutTracePlane(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  m_tracePlane = frame->GetShortArg(0);
  // The plane is stored first so that whoever handles the notice finds the new value. In other
  // input modes the setting just waits in the field.
  if (m_pDocument->GetSetupInputMode() == ISetupDocument::kTracePlaneMode) {
    m_pDocument->NotifyTracePlaneChanged();
  }
}

// In the measure mode the guidance follows what is measured: lengths
// between two points (MeasureLengthMode 1 or 3) or areas of a region
// (MeasureAreaMode 2) ask for two picks, areas of a figure (3) for one.
void CEditSetup::PutMeasureSetting(int16_t CEditSetup::*field, ArgFrame* frame) {
  // The field is stored before the guidance is chosen, because the choice reads all three measure
  // settings, whichever of them was put.
  DeziHandlerPrologue(m_pDocument);
  this->*field = frame->GetShortArg(0);
  // Outside the measure mode there is no guidance to update, and the stored value is the whole
  // effect.
  if (m_pDocument->GetSetupInputMode() != ISetupDocument::kMeasureMode) return;
  // The starting value serves the combinations not named below. MeasureMode 1 with
  // MeasureLengthMode 2 fires 10 and 0, with MeasureLengthMode 3 it fires 8 and 20. In the area
  // branch, MeasureAreaMode 1 fires 10 and 0, and 3 fires 16 and 0.
  Guidance g = kGuidePickOne;
  if (m_measureMode == 1) {
    if (m_measureLengthMode == 1 || m_measureLengthMode == 3) g = kGuidePickTwo;
  } else if (m_measureAreaMode == 2) {
    g = kGuidePickTwo;
  } else if (m_measureAreaMode == 3) {
    g = kGuideArea;
  }
  m_pDocument->FireSetupGuidance(g.guidance, g.operation);
}

// Reads the setting as a truth value: whatever non-zero number was put, the answer is true.
void CEditSetup::GetMacroMode(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  result->SetBoolean(m_macroMode != 0);
}

// The angle is kept as the records keep it, counted the other way round:
// 23040 - angle x 64. Reading undoes that, so a put of 90 reads 90.
void CEditSetup::GetAffineAngle(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  const int32_t stored = m_transAngle;
  // No turn has two stored forms: 0, and the full turn 23040 that a put of 360 leaves. Without
  // this test a stored 0 would read as 360, since 23040 x 100 / 64 is 36000 hundredths.
  if (stored == 0 || stored == shared::kFullTurn) {
    result->SetDouble(0.0);
    return;
  }
  // Multiplying before the shift keeps two decimals in whole numbers. A stored 17280 gives 5760 x
  // 100 / 64 = 9000, read as 90. A stored 28800 gives -9000, read as -90, so negative angles keep
  // their sign.
  const int32_t hundredths = ((shared::kFullTurn - stored) * 100) >> 6;
  result->SetDouble(hundredths * 0.01);
}

void CEditSetup::PutAffineAngle(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  double angle = frame->GetRealArg(0);
  // Zero is stored as 0 instead of going through the formula, which would give 23040.
  if (angle == 0.0) {
    m_transAngle = 0;
    return;
  }
  // An angle that is no number has no place in the record.
  if (!std::isfinite(angle)) ThrowDocumentError(kErrInvalidArgument);
  // Whole turns come off at once: stepping down by 360 never ends for a
  // large value, and below -360 the record's 16 bits would wrap.
  if (angle >= kDegreesPerTurn || angle <= -kDegreesPerTurn) {
    // The remainder keeps the sign of the angle: 450 becomes 90 and -450 becomes -90. An angle of
    // 360 becomes 0 here and is stored as 23040, which GetAffineAngle also reads as 0.
    angle = std::fmod(angle, kDegreesPerTurn);
  }
  // After the reduction the value lies above 0 and below 46080, so it fits 16 bits. The fraction
  // is cut, which leaves steps of 1/64 degree: 10.3 gives 22380.8, is stored as 22380 and reads
  // back as 10.31.
  m_transAngle =
      static_cast<uint16_t>(static_cast<int32_t>(shared::kFullTurn - angle * kDegreeSteps));
}

void CEditSetup::GetLineSpace(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  result->SetDouble(m_lineSpace * 0.1);
}

void CEditSetup::PutLineSpace(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  // Kept in tenths, with the rest cut toward zero: 12.39 is stored as 123 and reads back as 12.3,
  // and -12.39 as -12.3. The table's range of -300 to 300 keeps the stored number within 3000
  // either way.
  m_lineSpace = static_cast<int32_t>(frame->GetRealArg(0) * 10.0);
}

void CEditSetup::GetText(std::u16string CEditSetup::*text, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  result->InitFromScriptString(CScriptString((this->*text).c_str()));
}

void CEditSetup::PutText(std::u16string CEditSetup::*text, ArgFrame* frame) {
  DeziHandlerPrologue(m_pDocument);
  CScriptString holder;
  frame->GetStringArg(0, holder);
  // The text is copied into a string of the object's own, because holder ends with this call.
  this->*text = std::u16string(holder.View());
}

// Byte texts are stored in the byte form of CStringToMacroString and MacroStringToCString and
// converted on the way in and out, unlike the 16-bit texts of GetText, which are kept as they
// come.
void CEditSetup::GetByteText(std::string CEditSetup::*text, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  CScriptString holder;
  CStringToMacroString(this->*text, holder);
  result->InitFromScriptString(holder);
}

void CEditSetup::PutByteText(std::string CEditSetup::*text, ArgFrame* frame) {
  DeziHandlerPrologue(m_pDocument);
  CScriptString holder;
  frame->GetStringArg(0, holder);
  MacroStringToCString(holder, this->*text);
}

void CEditSetup::PutGroupMacro(std::string CEditSetup::*text, int32_t CEditSetup::*pending,
                               ArgFrame* frame) {
  // The text goes in first, so if reading the argument raises an error the flag is not set for a
  // macro that never arrived.
  PutByteText(text, frame);
  // An empty text sets the flag too, so emptying a macro also counts as a put, although the
  // matching IsExist member then answers false.
  this->*pending = 1;
}

// The indent positions and superscript texts need no document; elements
// past the four (three) the object keeps are ignored.
void CEditSetup::GetAbsIndentPosition(ArgFrame*, ScriptValue* result) {
  setup_records::RecordBuilder record(result);
  for (uint8_t position : m_absIndentPosition) record.AppendByte(position);
}

void CEditSetup::PutAbsIndentPosition(ArgFrame* frame, ScriptValue*) {
  setup_records::RecordReader record(frame, 0);
  // A shorter record changes only the leading positions and the others keep their values.
  // Positions are stored one at a time, so if a conversion raises an error, those before it have
  // already changed.
  for (size_t i = 0; i < m_absIndentPosition.size() && i < record.Count(); ++i) {
    m_absIndentPosition[i] = static_cast<uint8_t>(record.At(i).ToByteChecked());
  }
}

void CEditSetup::GetSuperScriptString(ArgFrame*, ScriptValue* result) {
  setup_records::RecordBuilder record(result);
  for (const std::u16string& text : m_superScriptString) record.AppendText(text);
}

void CEditSetup::PutSuperScriptString(ArgFrame* frame, ScriptValue*) {
  setup_records::RecordReader record(frame, 0);
  // As with the indent positions, a shorter record leaves the remaining texts alone. To clear one,
  // the macro has to pass an empty text in its place.
  for (size_t i = 0; i < m_superScriptString.size() && i < record.Count(); ++i) {
    m_superScriptString[i] = record.TextAt(i);
  }
}

void CEditSetup::GetRefFigCount(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  // The document's count is narrowed to the 16 bits of this property.
  result->SetShort(static_cast<int16_t>(m_pDocument->GetReferenceMasterCount()));
}

void CEditSetup::GetRefFigNameMember(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  CScriptString holder;
  CStringToMacroString(m_refFigName, holder);
  result->InitFromScriptString(holder);
}

// A name longer than 17 bytes keeps the old one.
void CEditSetup::PutRefFigNameMember(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  CScriptString holder;
  frame->GetStringArg(0, holder);
  std::string bytes;
  MacroStringToCString(holder, bytes);
  // The length tested is that of the converted bytes, so a name with characters of two bytes
  // reaches the limit with fewer characters. The result is not passed on: the macro gets no error
  // and can read the property back to see whether the name was taken.
  SetRefFigName(bytes.size(), bytes.data());
}

// The list comes as a memory block handed over through the platform's
// pointer handles (a 32-bit value cannot carry an address here): the
// block must hold the count's 16-bit numbers.
void CEditSetup::SetRefFigList(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  const auto handle = static_cast<DWORD>(frame->GetLongArg(0));
  const int16_t count = frame->GetShortArg(1);
  auto block = static_cast<HGLOBAL>(BwPointerFromHandle(handle));
  // A handle that yields no block counts as size 0, so the test below rejects it together with an
  // empty block.
  const size_t bytes = block ? GlobalSize(block) : 0;
  // The sign is tested before count is turned into an unsigned size. A count of 3 needs at least 6
  // bytes; a larger block is accepted and its rest ignored. A count of 0 passes when the block is
  // not empty, and leaves the list empty.
  if (count < 0 || bytes == 0 || static_cast<size_t>(count) * 2 > bytes) {
    ThrowDocumentError(kErrInvalidArgument);
  }
  const auto* numbers = static_cast<const uint8_t*>(GlobalLock(block));
  if (!numbers) ThrowDocumentError(kErrInvalidArgument);
  // The old list is dropped only after the arguments are checked and the block is locked, so a
  // rejected call leaves it unchanged.
  m_refFigList.clear();
  for (int16_t i = 0; i < count; ++i) {
    // The number is put together from its two bytes, low byte first, so the block needs no
    // particular alignment: the bytes 5 and 0 give 5.
    const auto number = static_cast<int16_t>(numbers[2 * i] | (numbers[2 * i + 1] << 8));
    // Macros count reference figures from 1 and the list keeps them from 0, so 5 is stored as 4.
    // GetRefOriginName makes the same step.
    m_refFigList.push_back(static_cast<int16_t>(number - 1));
  }
  GlobalUnlock(block);
}

void CEditSetup::GetRefOriginName(ArgFrame* frame, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  const int16_t number = frame->GetShortArg(0);
  std::string name;
  // A number outside the list gives an empty text, not an error. With three masters, 3 asks for
  // the name at index 2, while 0 and 4 give the empty text.
  if (number >= 1 && number <= m_pDocument->GetReferenceMasterCount()) {
    name = m_pDocument->GetReferenceMasterName(number - 1);
  }
  CScriptString holder;
  CStringToMacroString(name, holder);
  result->InitFromScriptString(holder);
}

namespace edit_setup_binding {
// The preset's common arguments from first: remain, continue, count, centre
// by mouse, transform by value, then the optional centre.
void TakeCommonPreset(C& o, ArgFrame* frame, uint32_t first) {
  // Reads seven arguments in a row starting at first: five required ones, then the centre. SetMove
  // and SetRotate start at 0, SetExpand and SetSkew at 1 because the way comes before. A change to
  // this order has to be made in the parameter lists of all four.
  o.m_transRemain = frame->GetBooleanArg(first) ? 1 : 0;
  o.m_transContinue = frame->GetShortArg(first + 1);
  o.m_transCount = frame->GetShortArg(first + 2);
  o.m_centerByMouse = frame->GetBooleanArg(first + 3) ? 1 : 0;
  o.m_transByValue = frame->GetBooleanArg(first + 4) ? 1 : 0;
  double x = 0;
  double y = 0;
  // The two axes are independent: when only one is given, the other keeps the centre an earlier
  // preset or a PartsAffineCenter property set.
  if (TakeOptional(frame, first + 5, &x)) o.m_partsAffineCenter.x = o.m_pDocument->FromUserX(x);
  if (TakeOptional(frame, first + 6, &y)) o.m_partsAffineCenter.y = o.m_pDocument->FromUserY(y);
}

// Stores the target in the document's internal coordinates. A missing axis keeps the value of an
// earlier SetMove or SetMirror, since both write m_move.
void TakeMovePoint(C& o, ArgFrame* frame, uint32_t first) {
  double x = 0;
  double y = 0;
  if (TakeOptional(frame, first, &x)) o.m_move.x = o.m_pDocument->FromUserX(x);
  if (TakeOptional(frame, first + 1, &y)) o.m_move.y = o.m_pDocument->FromUserY(y);
}
}  // namespace edit_setup_binding

void CEditSetup::SetMove(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  TakeCommonPreset(*this, frame, 0);
  // The common part uses arguments 0 to 6, so the move point starts at 7.
  TakeMovePoint(*this, frame, 7);
}

// Width and Height are lengths that become ratios of the selection's data
// region (100 % when the region has no extent that way).
void CEditSetup::SetExpand(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  m_transWay = frame->GetShortArg(0);
  TakeCommonPreset(*this, frame, 1);
  FDMRECT region{};
  // The region is fetched once, before the ratios, because both are measured against it. With no
  // region the call still succeeds and a given length becomes 100 percent.
  const bool haveRegion = m_pDocument->GetSelectionDataRegion(&region);
  auto ratio = [&](double length, int32_t extent) {
    if (!haveRegion || extent == 0) return 100.0;
    // The length is brought to internal units first, so that it and the extent are in the same
    // measure: 500 units over an extent of 250 give 200 percent.
    return m_pDocument->LengthToInternalX(length) * 100.0 / extent;
  };
  double width = 0;
  double height = 0;
  // A side left out keeps its former ratio, which may come from SetSkew or the AffineRatio
  // properties, as they write the same fields. A macro that wants only one side changed should set
  // the other itself.
  if (TakeOptional(frame, 8, &width)) m_affineRatioX = ratio(width, region.right - region.left);
  if (TakeOptional(frame, 9, &height)) m_affineRatioY = ratio(height, region.bottom - region.top);
}

// The angle is rounded to whole degrees and kept as the records keep it.
void CEditSetup::SetRotate(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  TakeCommonPreset(*this, frame, 0);
  double angle = 0;
  // Without an angle the earlier one stays, but the common arguments have already been taken over.
  if (!TakeOptional(frame, 7, &angle)) return;
  // Whole turns are taken off first, so that no angle overflows.
  const auto degrees = static_cast<int32_t>(std::lround(std::fmod(angle, 360.0))) % 360;
  // This tests the angle as it was given, before whole turns come off. So 0.4 is stored as 0,
  // while 360 and 359.6 both end at 0 degrees and are stored as 23040. An angle of 450 becomes 90
  // and is stored as 17280.
  const bool noTurn = std::fabs(angle) < 0.5;  // rounds to 0
  m_transAngle = noTurn ? 0 : static_cast<uint16_t>(shared::kFullTurn - degrees * kDegreeSteps);
}

void CEditSetup::SetSkew(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  m_transWay = frame->GetShortArg(0);
  TakeCommonPreset(*this, frame, 1);
  // The fields are passed directly, because no conversion is needed and TakeOptional leaves them
  // untouched when an argument is missing; its result can therefore be ignored.
  TakeOptional(frame, 8, &m_affineRatioX);
  TakeOptional(frame, 9, &m_affineRatioY);
}

void CEditSetup::SetMirror(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  m_transWay = frame->GetShortArg(0);
  // Mirroring takes no continue, count or by-value argument, so it cannot use TakeCommonPreset,
  // and those three fields keep what an earlier preset stored.
  m_transRemain = frame->GetBooleanArg(1) ? 1 : 0;
  m_centerByMouse = frame->GetBooleanArg(2) ? 1 : 0;
  double x = 0;
  double y = 0;
  if (TakeOptional(frame, 3, &x)) m_partsAffineCenter.x = m_pDocument->FromUserX(x);
  if (TakeOptional(frame, 4, &y)) m_partsAffineCenter.y = m_pDocument->FromUserY(y);
  TakeMovePoint(*this, frame, 5);
}

void CEditSetup::SetEditRegion(ArgFrame* frame, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  // The four numbers go in as left, top, right and bottom, just as given: unlike the preset
  // coordinates they are not converted from user units, and their order is not checked. The page
  // set by EditPage or SetEditArea stays.
  m_editRegion =
      RECT{frame->GetLongArg(0), frame->GetLongArg(1), frame->GetLongArg(2), frame->GetLongArg(3)};
  result->SetBoolean(true);
}

void CEditSetup::GetSelectMode(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  const int32_t method = m_pDocument->GetAppValue(SetupAppValue::kSelectMethod);
  // The method lives in the application's values, so it can hold a number this property has no
  // name for; anything but 4 or 9 reads as 1.
  int16_t value = 1;
  if (method == kSelectMethodSecond) value = 2;
  if (method == kSelectMethodThird) value = 3;
  result->SetShort(value);
}

void CEditSetup::PutSelectMode(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  const int16_t value = frame->GetShortArg(0);
  // Macro values 1, 2 and 3 become 2, 4 and 9. The table sets no range for SelectMode, so any
  // other value also ends as the plain method instead of reaching the application.
  int16_t method = kSelectMethodPlain;
  if (value == 2) method = kSelectMethodSecond;
  if (value == 3) method = kSelectMethodThird;
  m_pDocument->SetAppValue(SetupAppValue::kSelectMethod, method);
}

// Binds after construction, because CreateBoundObject is called without arguments. The document is
// taken as ISetupDocument, so the settings depend on that interface alone.
CEditSetup* CreateEditSetupObject(ISetupDocument* document) {
  CEditSetup* object = shared::CreateBoundObject<CEditSetup>();
  object->m_pDocument = document;
  return object;
}
