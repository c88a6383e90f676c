/*
 * Answers macro calls on a document's coordinate settings and turns values between the macro's
 * numbering and units and the stored ones. The property table ties each member name and its
 * declared argument ranges to a handler. A handler first runs the prologue on the bound document,
 * then reaches the settings by reference through CoordinatesOf or asks the document to convert.
 * Setters write the settings before they call for a redraw, because the redraw calls carry no
 * values of their own. SetDocument must therefore come before any member is used, and
 * CreateCoordinateUnitObject sees to that.
 */
#include "objectmodel/attributes/CoordinateUnit.h"

#include <cmath>
#include <string>

#include "objectmodel/attributes/AttributeDocument.h"
#include "objectmodel/attributes/AttributeMembers.h"
#include "shell/services/DocumentCoordinateState.h"
#include "bwpre/Record.h"
#include "shared/DeziClass.h"
#include "shared/ScriptString.h"

namespace coordinate_unit_members {

using namespace shared;

// One internal unit is 0.025 mm, so the two factors are inverses and must change together:
// SetMantissa multiplies by the first and GetMantissa by the second.
constexpr double kUnitsPerMillimetre = 40.0;
constexpr double kMillimetresPerUnit = 0.025;
// The user-unit name holds at most this many characters; a longer one is
// ignored.
constexpr size_t kMaxUnitNameLength = 9;
// Indexes of the shown digits: integer digits of x, of y, decimals.
constexpr int kIntegerDigits = 0;
constexpr int kDecimalDigits = 2;
// The document's unit code of a member's unit code (0 internal, 1-3 the
// units): one lower, so that internal coordinates are -1.
constexpr int kUnitCodeOffset = 1;
// Compared after kUnitCodeOffset is taken off, so the member's unit codes 1 to 3 are 0 to 2 here.
constexpr int kLastUnitCode = 2;

using CoordinateUnitTables = DeziObjectClass<
    IID_ICoordinateUnit,
    DeziProperty<u"Application", Arg(kDeziObject), &GetBoundApplication<CCoordinateUnit>>,
    DeziProperty<u"Parent", Arg(kDeziObject), &GetBoundDocument<CCoordinateUnit>>,
    DeziProperty<u"DirectionX", Arg(kDeziBoolean), &CCoordinateUnit::GetDirection<true>,
                 &CCoordinateUnit::SetDirection<true>>,
    DeziProperty<u"DirectionY", Arg(kDeziBoolean), &CCoordinateUnit::GetDirection<false>,
                 &CCoordinateUnit::SetDirection<false>>,
    DeziProperty<u"mode", Arg(kDeziShort).InRange(1, 3), &CCoordinateUnit::GetMode,
                 &CCoordinateUnit::SetMode>,
    DeziProperty<u"Exponent", Arg(kDeziShort).InRange(-99, 99), &CCoordinateUnit::GetExponent,
                 &CCoordinateUnit::SetExponent>,
    DeziProperty<u"Name", Arg(kDeziString), &CCoordinateUnit::GetName, &CCoordinateUnit::SetName>,
    DeziProperty<u"Mantissa", Arg(kDeziDouble).InRealRange(0.025, 100.0),
                 &CCoordinateUnit::GetMantissa, &CCoordinateUnit::SetMantissa>,
    DeziProperty<u"OriginalPointX", Arg(kDeziDouble).InRealRange(-10000.0, 10000.0),
                 &CCoordinateUnit::GetOriginalPoint<true>,
                 &CCoordinateUnit::SetOriginalPoint<true>>,
    DeziProperty<u"OriginalPointY", Arg(kDeziDouble).InRealRange(-10000.0, 10000.0),
                 &CCoordinateUnit::GetOriginalPoint<false>,
                 &CCoordinateUnit::SetOriginalPoint<false>>,
    DeziProperty<u"ScaleIntNum", Arg(kDeziShort), &CCoordinateUnit::GetShownDigits<kIntegerDigits>>,
    DeziProperty<u"ScaleFloatNum", Arg(kDeziShort),
                 &CCoordinateUnit::GetShownDigits<kDecimalDigits>>,
    DeziMethod<u"CalcScaleFigure", kDeziRecord, &CCoordinateUnit::CalcScaleFigure,
               Arg(kDeziDouble)>,
    DeziMethod<u"ConvertUnit_PointX", kDeziDouble, &CCoordinateUnit::ConvertUnit<true, true>,
               Arg(kDeziDouble), Arg(kDeziShort), Arg(kDeziShort)>,
    DeziMethod<u"ConvertUnit_PointY", kDeziDouble, &CCoordinateUnit::ConvertUnit<false, true>,
               Arg(kDeziDouble), Arg(kDeziShort), Arg(kDeziShort)>,
    DeziMethod<u"ConvertUnit_LengthX", kDeziDouble, &CCoordinateUnit::ConvertUnit<true, false>,
               Arg(kDeziDouble), Arg(kDeziShort), Arg(kDeziShort)>,
    DeziMethod<u"ConvertUnit_LengthY", kDeziDouble, &CCoordinateUnit::ConvertUnit<false, false>,
               Arg(kDeziDouble), Arg(kDeziShort), Arg(kDeziShort)>,
    DeziMethod<u"ConvertUnit_PointX2", kDeziDouble, &CCoordinateUnit::ConvertUnitToSize<true>,
               Arg(kDeziDouble), Arg(kDeziShort), Arg(kDeziDouble)>,
    DeziMethod<u"ConvertUnit_PointY2", kDeziDouble, &CCoordinateUnit::ConvertUnitToSize<false>,
               Arg(kDeziDouble), Arg(kDeziShort), Arg(kDeziDouble)>>;

// Gives a reference into the document, not a copy, so an assignment through it is the actual
// change of the setting.
DocumentCoordinateState& CoordinatesOf(IAttributeDocument* document) {
  return AttributeDocumentOf(document).CoordinateSettings();
}

bool InUserUnit(IAttributeDocument* document) {
  return CoordinatesOf(document).unit == DocumentUserUnit::kCustom;
}

}  // namespace coordinate_unit_members

using namespace coordinate_unit_members;

// The part named Script is the member m_xScript, which the constructor ties to the member table
// above; a script call on this object is answered from that table.
IMPLEMENT_DYNCREATE(CCoordinateUnit, CCmdTarget)
BEGIN_INTERFACE_MAP(CCoordinateUnit, CCmdTarget)
INTERFACE_PART(CCoordinateUnit, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CCoordinateUnit::CCoordinateUnit() : m_xScript(this, &CoordinateUnitTables::descriptor) {}
CCoordinateUnit::~CCoordinateUnit() = default;

// Does nothing while another unit is in use, since a changed mantissa, exponent or name is then
// not on show. The new value is stored all the same and appears once the mode is switched to the
// user unit.
void CCoordinateUnit::RefreshUserUnit(bool title) {
  if (!InUserUnit(m_pDocument)) return;
  IAttributeDocument& document = AttributeDocumentOf(m_pDocument);
  document.RedrawAllPanes();
  if (title) document.RefreshCoordinateWindowTitle();
}

template <bool X>
void CCoordinateUnit::GetDirection(ArgFrame*, ScriptValue* result) {
  // The setting stores the opposite of what the macro sees: an axis that is not reversed reads as
  // TRUE.
  DeziHandlerPrologue(m_pDocument);
  const DocumentCoordinateState& c = CoordinatesOf(m_pDocument);
  result->SetBoolean(!(X ? c.xReversed : c.yReversed));
}

// Only TRUE (1) runs the axis as the page's; any other value reverses it.
template <bool X>
void CCoordinateUnit::SetDirection(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  const bool reversed = frame->GetArg(0).ToLong() != 1;
  DocumentCoordinateState& c = CoordinatesOf(m_pDocument);
  (X ? c.xReversed : c.yReversed) = reversed;
  // Redraws whatever unit is in use, as the direction of an axis is not part of the user unit;
  // RefreshUserUnit would skip the redraw in the other units.
  AttributeDocumentOf(m_pDocument).RedrawAllPanes();
}

void CCoordinateUnit::GetMode(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  // Macro modes start at 1 and the stored enumeration at 0, so a stored 2 is answered as 3.
  result->SetShort(static_cast<int16_t>(static_cast<int>(CoordinatesOf(m_pDocument).unit) + 1));
}

void CCoordinateUnit::SetMode(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  // The cast checks nothing itself and leans on the range 1 to 3 declared in the table, which
  // gives 0 to 2. The unit is stored first because UpdateUnitDigits and the calls after it take no
  // argument and can learn of the new unit only from the settings.
  CoordinatesOf(m_pDocument).unit = static_cast<DocumentUserUnit>(frame->GetShortArg(0) - 1);
  IAttributeDocument& document = AttributeDocumentOf(m_pDocument);
  document.UpdateUnitDigits();
  // Called directly and not through RefreshUserUnit, which would return early when the macro
  // leaves the user unit and so leave the old unit on show.
  document.RedrawAllPanes();
  document.RefreshCoordinateWindowTitle();
}

void CCoordinateUnit::GetExponent(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  result->SetShort(static_cast<int16_t>(CoordinatesOf(m_pDocument).unitSubMode));
}

void CCoordinateUnit::SetExponent(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  // A negative exponent is stored as its 16-bit pattern: -3 becomes 65533, and the cast to int16_t
  // in GetExponent brings back -3. Both casts have to stay a pair.
  CoordinatesOf(m_pDocument).unitSubMode = static_cast<uint16_t>(frame->GetShortArg(0));
  RefreshUserUnit(true);
}

void CCoordinateUnit::GetName(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  result->InitFromScriptString(CScriptString(CoordinatesOf(m_pDocument).unitName.c_str()));
}

void CCoordinateUnit::SetName(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  CScriptString text;
  frame->GetStringArg(0, text);
  // A name of exactly 9 characters is still taken, and so is an empty one. With 10 or more the old
  // name stays and the macro gets no error.
  if (text.Length() > kMaxUnitNameLength) return;
  CoordinatesOf(m_pDocument).unitName = std::u16string(text.View());
  RefreshUserUnit(true);
}

void CCoordinateUnit::GetMantissa(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  result->SetDouble(CoordinatesOf(m_pDocument).customScale * kMillimetresPerUnit);
}

void CCoordinateUnit::SetMantissa(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  // Kept as a whole number of internal units with the fraction cut off, so a macro may read back
  // less than it wrote: 0.333 gives 13.32, is stored as 13 and reads as 0.325. The declared range
  // 0.025 to 100 maps to 1 to 4000, so the scale does not become 0.
  CoordinatesOf(m_pDocument).customScale = std::trunc(frame->GetRealArg(0) * kUnitsPerMillimetre);
  // The digits depend on the unit's size, so they are brought up to date before RefreshUserUnit
  // redraws the panes. The title is left alone, unlike after a new name or exponent.
  if (InUserUnit(m_pDocument)) AttributeDocumentOf(m_pDocument).UpdateUnitDigits();
  RefreshUserUnit(false);
}

template <bool X>
void CCoordinateUnit::GetOriginalPoint(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  const IAttributeDocument& document = AttributeDocumentOf(m_pDocument);
  const DocumentCoordinateState& c = CoordinatesOf(m_pDocument);
  const int32_t scale = X ? document.GetUnitScaleX(-1) : document.GetUnitScaleY(-1);
  // The cast to double comes before the division, which keeps the fraction: an origin of 100 at a
  // scale of 40 reads as 2.5, not 2. The scale's sign is dropped, so the result has the sign of
  // the stored origin.
  result->SetDouble(static_cast<double>(X ? c.originX : c.originY) / std::abs(scale));
}

template <bool X>
void CCoordinateUnit::SetOriginalPoint(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  const IAttributeDocument& document = AttributeDocumentOf(m_pDocument);
  const double value = frame->GetRealArg(0);
  // The origin is stored in whole internal units, so a part smaller than one unit is lost and
  // GetOriginalPoint can answer a slightly different number.
  const int32_t origin = X ? document.LengthToInternalX(value) : document.LengthToInternalY(value);
  DocumentCoordinateState& c = CoordinatesOf(m_pDocument);
  (X ? c.originX : c.originY) = origin;
  RefreshUserUnit(false);
}

template <int Index>
void CCoordinateUnit::GetShownDigits(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  // The table uses this for indexes 0 and 2, so ScaleIntNum answers the integer digits of x; those
  // of y are not offered to macros.
  result->SetShort(static_cast<int16_t>(CoordinatesOf(m_pDocument).digits[Index]));
}

// Outside 0.025..100 there are no digits to answer: the empty value.
void CCoordinateUnit::CalcScaleFigure(ArgFrame* frame, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  int digits = 0;
  int places = 0;
  if (!AttributeDocumentOf(m_pDocument).CalcScaleDigits(frame->GetRealArg(0), &digits, &places)) {
    result->SetEmpty();
    return;
  }
  // The answer is a record of two shorts, the integer digits and then the decimal places. Slots
  // are counted from the array's own lower bound, so the loop does not assume that it is 0 or 1.
  result->InitRecord();
  const int32_t base = SprArrayLowerBound();
  int index = 0;
  for (int value : {digits, places}) {
    ScriptValue element;
    element.SetShort(static_cast<int16_t>(value));
    *SprArraySlotAt(result, base + index++) = element;
  }
}

template <bool X, bool Point>
void CCoordinateUnit::ConvertUnit(ArgFrame* frame, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  const double value = frame->GetRealArg(0);
  // Code 0 becomes -1, the internal coordinates, and 1 to 3 become 0 to 2. Other codes are passed
  // on as they are, and the document's conversion decides what comes of them.
  const int source = frame->GetShortArg(1) - kUnitCodeOffset;
  const int target = frame->GetShortArg(2) - kUnitCodeOffset;
  const IAttributeDocument& document = AttributeDocumentOf(m_pDocument);
  if constexpr (Point) {
    result->SetDouble(X ? document.ConvertUnit_PointX(value, source, target)
                        : document.ConvertUnit_PointY(value, source, target));
  } else {
    result->SetDouble(X ? document.ConvertUnit_LengthX(value, source, target)
                        : document.ConvertUnit_LengthY(value, source, target));
  }
}

// Into a unit of the given millimetres: the reversal and the origin play no
// part. A source outside 1-3, and a size that is not above 0 (nothing to
// divide by), answer the empty value.
template <bool X>
void CCoordinateUnit::ConvertUnitToSize(ArgFrame* frame, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  const double value = frame->GetRealArg(0);
  const int source = frame->GetShortArg(1) - kUnitCodeOffset;
  // Not cut to whole units as SetMantissa does: a size of 0.333 mm counts as 13.32 units here, so
  // results can differ slightly from those of a user unit with the same mantissa.
  const double size = frame->GetRealArg(2) * kUnitsPerMillimetre;
  // Written as a negated comparison so that a NaN size is turned away too; size <= 0 would let it
  // through.
  if (source < 0 || source > kLastUnitCode || !(size > 0)) {
    result->SetEmpty();
    return;
  }
  const IAttributeDocument& document = AttributeDocumentOf(m_pDocument);
  const int32_t scale = X ? document.GetUnitScaleX(source) : document.GetUnitScaleY(source);
  // The value goes to internal units by the source scale and from there to the target size. With a
  // scale of 40 and a size of 2 mm, which is 80 units, a value of 3 gives 3 * 40 / 80 = 1.5.
  result->SetDouble(value * std::abs(scale) / size);
}

CCoordinateUnit* CreateCoordinateUnitObject(IAttributeDocument* document) {
  CCoordinateUnit* object = CreateBoundObject<CCoordinateUnit>();
  object->SetDocument(document);
  return object;
}
