// The measure-line setup's members by name: each member converts between
// the macro's value and the stored field (lengths in 1/40 mm, sizes in
// tenths, whole degrees, 0-based choices, measure-line type codes, texts in
// code page 932 with their unset flags).
#include "objectmodel/attributes/MLineSetupMembers.h"

#include <algorithm>
#include <array>
#include <string>

#include "objectmodel/attributes/AttributeDocument.h"
#include "objectmodel/attributes/AttributeMembers.h"
#include "objectmodel/attributes/MLineSetup.h"
#include "geometry/MacroText.h"
#include "bwpre/Errors.h"
#include "shared/DeziClass.h"
#include "shared/ScriptString.h"

namespace mlinesetup_members {

using namespace shared;

// One stored unit is 0.025 mm: the default measure-line height of 600 reads as 15.0, and a put of
// 6.0 stores 240.
constexpr double kUnitsPerMillimetre = 40.0;
// Character, arrow, dot and line sizes share this factor; a stored 100 reads as 10.0.
constexpr double kTenthsPerUnit = 10.0;

// The measure-line type codes of the member numbers 1-17; code 16 is the
// guide post.
constexpr std::array<uint8_t, 17> kMeasureLineTypeCodes = {0,  1,  2, 15, 9, 10, 11, 6, 12,
                                                           13, 14, 7, 3,  4, 5,  8,  16};

// The second arrow angle's bounds: with a straight first angle, and else.
constexpr int32_t kStraightArrowAngle = 180;
// Both ends of each pair are themselves accepted by CheckSecondArrowAngle, which compares with >=
// and <=.
constexpr double kStraightLowest = 1.0;
constexpr double kStraightHighest = 179.0;
constexpr double kOtherLowest = 10.0;
constexpr double kOtherHighest = 150.0;

// The byte limits of the text members.
constexpr size_t kPermissibleTextLimit = 10;
// Each text limit is two bytes below the size of its buffer (10 of 12, 14 of 16, 4 of 6, 24 of
// 26), so a text cut at its limit is still followed by NULs. Change a limit and its array in the
// header together.
constexpr size_t kUnitTextLimit = 14;
// Four bytes hold two double-byte characters or four single-byte ones.
constexpr size_t kSymbolTextLimit = 4;
constexpr size_t kAutoValueTextLimit = 24;

using MLine = CMLineSetup;

// A length or size stored as a whole number of units: the member value
// times PerUnit, truncated toward zero.
template <auto Field, double PerUnit>
void GetScaled(MLine& s, ArgFrame*, ScriptValue* result) {
  // The prologue comes before the field is touched; an object without a document ends here with an
  // error instead of giving a value.
  DeziHandlerPrologue(s.m_pDocument);
  // The not-set values need no branch: -40 units times 1/40 and -10 tenths times 1/10 both give
  // -1.0.
  result->SetDouble(s.*Field * (1.0 / PerUnit));
}

template <auto Field, double PerUnit>
void PutScaled(MLine& s, ArgFrame* frame, ScriptValue*) {
  // Field and PerUnit must be the same pair as in the getter, or a value would not read back as it
  // was put; the Millimetres and Tenths aliases see to that.
  DeziHandlerPrologue(s.m_pDocument);
  // A put of 0.99 mm gives 39.6, is stored as 39 and reads back as 0.975. A put of -1 gives -40,
  // the same value ResetToUnset stores.
  s.*Field = static_cast<int32_t>(frame->GetRealArg(0) * PerUnit);
}

// Whole degrees, and the one-byte Valid, as doubles.
template <auto Field>
void GetWhole(MLine& s, ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(s.m_pDocument);
  using T = typename AttributeFieldOwner<decltype(Field)>::value;
  // The one-byte field is unsigned, so it goes through int8_t: the not-set 255 reads as -1 and not
  // as 255. Wider fields are signed already.
  if constexpr (sizeof(T) == 1) {
    result->SetDouble(static_cast<int8_t>(s.*Field));
  } else {
    result->SetDouble(s.*Field);
  }
}

template <auto Field>
void PutWhole(MLine& s, ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(s.m_pDocument);
  using T = typename AttributeFieldOwner<decltype(Field)>::value;
  // The step through int32_t matters for Valid: converting a negative double straight to an
  // unsigned byte is undefined, while -1.0 to -1 to 255 is well defined. Fractions are dropped, so
  // 45.9 degrees is stored as 45.
  s.*Field = static_cast<T>(static_cast<int32_t>(frame->GetRealArg(0)));
}

// A signed byte field as a short, 0-based (Shift 1) or as it is (Shift 0).
template <auto Field, int Shift>
void GetByte(MLine& s, ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(s.m_pDocument);
  // The sign is restored before the shift is added. With Shift 1 a stored 0 reads as 1 and 254
  // reads as -2 + 1 = -1; with Shift 0 it is 255 that reads as -1.
  result->SetShort(static_cast<int16_t>(static_cast<int8_t>(s.*Field) + Shift));
}

template <auto Field, int Shift>
void PutByte(MLine& s, ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(s.m_pDocument);
  // The inverse of GetByte: with Shift 1 a put of 3 stores 2, and -1 becomes -2, kept as 254. Not
  // set therefore has a different byte in choices and in switches, and code that reads the fields
  // directly must know which kind it has.
  s.*Field = static_cast<uint8_t>(frame->GetShortArg(0) - Shift);
}

// The text of a fixed buffer up to its NUL.
template <size_t N>
std::string_view StoredText(const std::array<uint8_t, N>& buffer) {
  const auto* bytes = reinterpret_cast<const char*>(buffer.data());
  // If no NUL is found, the search stops at the end of the array and the view covers the whole
  // buffer, so nothing beyond it is read. The view points into the setup's field and is valid only
  // while that field is unchanged.
  return std::string_view(bytes, std::find(buffer.begin(), buffer.end(), 0) - buffer.begin());
}

// The stored bytes are first widened into a script string, because the result is filled from that
// form; the holder is a local used for this one conversion.
void ReturnMultiByteText(std::string_view text, ScriptValue* result) {
  CScriptString holder;
  CStringToMacroString(text, holder);
  result->InitFromScriptString(holder);
}

// Copies at most limit bytes of a string's code page 932 form and a NUL;
// a longer text is cut, also inside a double-byte character.
template <size_t N>
void StoreMultiByteText(const CScriptString& text, size_t limit, std::array<uint8_t, N>& buffer) {
  std::string bytes;
  MacroStringToCString(text, bytes);
  // The smallest of three bounds wins: a 20-byte unit text is cut to 14 by its limit, a 2-byte one
  // is copied whole. N - 1 keeps room for the NUL even if a limit were set too high for its
  // buffer.
  const size_t n = std::min({bytes.size(), limit, N - 1});
  // Clearing first supplies the NUL and removes the rest of a longer old text: without it, "mm"
  // put over "inch" would leave "mmch".
  std::fill(buffer.begin(), buffer.end(), 0);
  std::copy_n(bytes.begin(), n, buffer.begin());
}

template <auto Field>
void GetText(MLine& s, ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(s.m_pDocument);
  // The unset flag is not consulted here, unlike in GetFont: a marked text member still returns
  // the bytes it kept.
  ReturnMultiByteText(StoredText(s.*Field), result);
}

// The value of a put on a text member of type any: the empty value marks
// the member not set, keeping its text (null then); a string is the new
// text; anything else is an illegal call.
const ScriptValue* TextPutValue(MLine& s, ArgFrame* frame, MLine::UnsetText unset) {
  const ScriptValue& value = frame->GetArg(0);
  if (value.IsMissing()) {
    // The mark is set here, once for texts and fonts, so a caller that gets null has nothing left
    // to do but return.
    s.SetTextUnset(unset, true);
    return nullptr;
  }
  if (value.Type() != ScriptType::String) SprRaiseError(SprErrIllegalCall);
  // This points at the frame's argument and is not the caller's to free; PutText and PutFont use
  // it up within the same call.
  return &value;
}

// Field, Limit and Unset belong together: Limit must suit the field's buffer, and Unset must be
// the flag of this very text, or the put would clear another member's mark.
template <auto Field, size_t Limit, MLine::UnsetText Unset>
void PutText(MLine& s, ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(s.m_pDocument);
  const ScriptValue* value = TextPutValue(s, frame, Unset);
  if (!value) return;
  CScriptString text;
  value->ToScriptString(text);
  StoreMultiByteText(text, Limit, s.*Field);
  // The mark is cleared last, after the new text is in the buffer, so a conversion that fails by
  // an exception leaves the member marked.
  s.SetTextUnset(Unset, false);
}

template <auto Field, MLine::UnsetText Unset>
void GetFont(MLine& s, ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(s.m_pDocument);
  // The flag decides before the field is looked at, since a marked font still holds its former
  // name, such as the default font.
  if (s.IsTextUnset(Unset)) {
    result->SetEmpty();
    return;
  }
  result->InitFromScriptString(s.*Field);
}

template <auto Field, MLine::UnsetText Unset>
void PutFont(MLine& s, ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(s.m_pDocument);
  const ScriptValue* value = TextPutValue(s, frame, Unset);
  if (!value) return;
  // Fonts stay in script string form, so the value goes straight into the field, with neither a
  // code page conversion nor a byte limit.
  value->ToScriptString(s.*Field);
  s.SetTextUnset(Unset, false);
}

// These two texts have no entry in UnsetText. They are declared as strings rather than as any, so
// the argument is read directly without TextPutValue.
template <auto Field>
void PutAutoValueText(MLine& s, ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(s.m_pDocument);
  CScriptString text;
  frame->GetStringArg(0, text);
  StoreMultiByteText(text, kAutoValueTextLimit, s.*Field);
}

void GetReturnChgMValue(MLine& s, ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(s.m_pDocument);
  // The field is a 32-bit integer; any nonzero value reads as true.
  result->SetBoolean(s.m_returnChgMValue != 0);
}

void PutReturnChgMValue(MLine& s, ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(s.m_pDocument);
  // Stored as exactly 1 or 0, whatever form the boolean argument had.
  s.m_returnChgMValue = frame->GetBooleanArg(0) ? 1 : 0;
}

// A second arrow angle is checked against its first angle unless it is
// not set (negative).
void CheckSecondArrowAngle(MLine& s, double angle, int32_t firstAngle) {
  // The -1 for not set has to leave here, because it lies below both lower bounds and would be
  // refused.
  if (angle < 0) return;
  // With a first angle of 180 a second angle of 5 is accepted, since 1 to 179 applies; with the
  // default 30 it is refused, since 10 to 150 applies. A first angle that is itself not set (-1)
  // also falls under the 10 to 150 rule.
  const bool valid = firstAngle == kStraightArrowAngle
                         ? angle >= kStraightLowest && angle <= kStraightHighest
                         : angle >= kOtherLowest && angle <= kOtherHighest;
  if (!valid) AttributeDocumentOf(s.m_pDocument).ThrowInvalidPropertyValue();
}

// The ranges from here on are in the macro's units, before any scaling or shift. Their lower bound
// of -1 lets the not-set value through to the handlers.
constexpr DeziParam kLength500 = Arg(kDeziDouble).InRealRange(-1.0, 500.0);
constexpr DeziParam kLength200 = Arg(kDeziDouble).InRealRange(-1.0, 200.0);
// At most 9.9 mm, which PutScaled stores as 396 units.
constexpr DeziParam kShortLength = Arg(kDeziDouble).InRealRange(-1.0, 9.9);
constexpr DeziParam kCharSize = Arg(kDeziDouble).InRealRange(-1.0, 99.5);
constexpr DeziParam kArrowLength = Arg(kDeziDouble).InRealRange(-1.0, 100.0);
constexpr DeziParam kSmallSize = Arg(kDeziDouble).InRealRange(-1.0, 10.0);
constexpr DeziParam kAngle1 = Arg(kDeziDouble).InRealRange(-1.0, 180.0);
// This range is the widest one for a second angle; the narrower bounds depend on the first angle
// and are checked in CheckSecondArrowAngle.
constexpr DeziParam kAngle2 = Arg(kDeziDouble).InRealRange(-1.0, 179.0);
constexpr DeziParam kValid = Arg(kDeziDouble).InRealRange(-1.0, 6.0);
constexpr DeziParam kChoice3 = Arg(kDeziShort).InRange(-1, 3);
// Used for two storage forms: CharDirection is a Choice and keeps 1 to 2 as 0 to 1, while the
// symbol kinds are Bytes and keep 0 to 2 unchanged.
constexpr DeziParam kChoice2 = Arg(kDeziShort).InRange(-1, 2);
constexpr DeziParam kChoice4 = Arg(kDeziShort).InRange(-1, 4);
// Here too the form differs by member: arrow types and line kinds are stored one lower, AngleUnit
// as it is.
constexpr DeziParam kChoice5 = Arg(kDeziShort).InRange(-1, 5);
constexpr DeziParam kSwitch = Arg(kDeziShort).InRange(-1, 1);
// Without -1: AutoValue2 and ValueAutoChange cannot be put to not set by a macro, though
// ResetToUnset does so for ValueAutoChange.
constexpr DeziParam kPlainSwitch = Arg(kDeziShort).InRange(0, 1);
constexpr DeziParam kMeasureLineType = Arg(kDeziShort).InRange(-1, 17);
// Colours are 24-bit values; -1 lies outside them and so can stand for not set.
constexpr DeziParam kColor = Arg(kDeziLong).InRange(-1, 0xFFFFFF);
// Texts and fonts are declared as any so that the empty value reaches TextPutValue, which does the
// type check itself.
constexpr DeziParam kAny = Arg(kDeziAny);
constexpr DeziParam kText = Arg(kDeziString);
constexpr DeziParam kObject = Arg(kDeziObject);

template <DeziName Name, DeziParam P, auto Field>
using Millimetres = DeziProperty<Name, P, &GetScaled<Field, kUnitsPerMillimetre>,
                                 &PutScaled<Field, kUnitsPerMillimetre>>;
template <DeziName Name, DeziParam P, auto Field>
using Tenths =
    DeziProperty<Name, P, &GetScaled<Field, kTenthsPerUnit>, &PutScaled<Field, kTenthsPerUnit>>;
// Getter and putter take the same shift of 1; a member moved between Choice and Byte would change
// the meaning of its stored values and defaults.
template <DeziName Name, DeziParam P, auto Field>
using Choice = DeziProperty<Name, P, &GetByte<Field, 1>, &PutByte<Field, 1>>;
template <DeziName Name, DeziParam P, auto Field>
using Byte = DeziProperty<Name, P, &GetByte<Field, 0>, &PutByte<Field, 0>>;
template <DeziName Name, auto Field>
using Colour = DeziProperty<Name, kColor, &GetAttributeField<Field>, &PutAttributeField<Field>>;
// Only the putter is given the limit and the flag, as GetText needs neither.
template <DeziName Name, auto Field, size_t Limit, MLine::UnsetText Unset>
using Text = DeziProperty<Name, kAny, &GetText<Field>, &PutText<Field, Limit, Unset>>;
template <DeziName Name, auto Field, MLine::UnsetText Unset>
using Font = DeziProperty<Name, kAny, &GetFont<Field, Unset>, &PutFont<Field, Unset>>;

using MLineSetupTables = DeziObjectClass<
    IID_IMLineSetup, DeziProperty<u"Application", kObject, &GetBoundApplication<MLine>>,
    DeziProperty<u"Parent", kObject, &GetBoundDocument<MLine>>,
    // Lengths.
    Millimetres<u"AdditionalLineSpace", kLength500, &MLine::m_additionalLineSpace>,
    Millimetres<u"MeasureLineHeight", kLength500, &MLine::m_measureLineHeight>,
    Millimetres<u"MeasureLineSpace", kLength200, &MLine::m_measureLineSpace>,
    Millimetres<u"CharSpace", kShortLength, &MLine::m_charSpace>,
    Millimetres<u"ExtendAdditionalLine", kShortLength, &MLine::m_extendAdditionalLine>,
    Millimetres<u"OuterLine", kShortLength, &MLine::m_outerLine>,
    Millimetres<u"DragLine", kShortLength, &MLine::m_dragLine>,
    Millimetres<u"CharLinesSpace", kShortLength, &MLine::m_charLinesSpace>,
    // Sizes.
    Tenths<u"PermissibleCharSize", kCharSize, &MLine::m_permissibleCharSize>,
    Tenths<u"CharSize", kCharSize, &MLine::m_charSize>,
    Tenths<u"CharSizeSP", kCharSize, &MLine::m_charSizeSP>,
    Tenths<u"ArrowLength", kArrowLength, &MLine::m_arrowLength>,
    Tenths<u"ArrowLengthSP", kArrowLength, &MLine::m_arrowLengthSP>,
    Tenths<u"DotSize", kSmallSize, &MLine::m_dotSize>,
    Tenths<u"DotSizeSP", kSmallSize, &MLine::m_dotSizeSP>,
    Tenths<u"LineSizeValue", kSmallSize, &MLine::m_lineSizeValue>,
    Tenths<u"LineSizeValueSP", kSmallSize, &MLine::m_lineSizeValueSP>,
    // Angles and Valid.
    DeziProperty<u"ArrowAngle1", kAngle1, &GetWhole<&MLine::m_arrowAngle1>,
                 &PutWhole<&MLine::m_arrowAngle1>>,
    DeziProperty<u"ArrowAngle1SP", kAngle1, &GetWhole<&MLine::m_arrowAngle1SP>,
                 &PutWhole<&MLine::m_arrowAngle1SP>>,
    DeziProperty<u"ArrowAngle2", kAngle2, &GetWhole<&MLine::m_arrowAngle2>, &MLine::SetArrowAngle2>,
    DeziProperty<u"ArrowAngle2SP", kAngle2, &GetWhole<&MLine::m_arrowAngle2SP>,
                 &MLine::SetArrowAngle2SP>,
    DeziProperty<u"Valid", kValid, &GetWhole<&MLine::m_valid>, &PutWhole<&MLine::m_valid>>,
    // Choices, stored 0-based.
    Choice<u"CharPosition", kChoice3, &MLine::m_charPosition>,
    Choice<u"CharDirection", kChoice2, &MLine::m_charDirection>,
    Choice<u"ArrowMode", kChoice4, &MLine::m_arrowMode>,
    Choice<u"ArrowModeSP", kChoice4, &MLine::m_arrowModeSP>,
    Choice<u"ArrowType", kChoice5, &MLine::m_arrowType>,
    Choice<u"ArrowTypeSP", kChoice5, &MLine::m_arrowTypeSP>,
    Choice<u"LineKind", kChoice5, &MLine::m_lineKind>,
    Choice<u"LineKindSP", kChoice5, &MLine::m_lineKindSP>,
    Choice<u"LineSize", kChoice5, &MLine::m_lineSize>,
    Choice<u"LineSizeSP", kChoice5, &MLine::m_lineSizeSP>,
    Choice<u"Style", kChoice3, &MLine::m_style>,
    Choice<u"Permissible", kChoice4, &MLine::m_permissible>,
    DeziProperty<u"MeasureLineType", kMeasureLineType, &MLine::GetMeasureLineType,
                 &MLine::SetMeasureLineType>,
    // Switches and kinds, stored as they are.
    Byte<u"AutoValue", kSwitch, &MLine::m_autoValue>,
    Byte<u"AdditionalLinePresence", kSwitch, &MLine::m_additionalLinePresence>,
    Byte<u"DragLinePresence", kSwitch, &MLine::m_dragLinePresence>,
    Byte<u"AutoValue2", kPlainSwitch, &MLine::m_autoValue2>,
    Byte<u"ValueAutoChange", kPlainSwitch, &MLine::m_valueAutoChange>,
    Byte<u"CharPermeate", kSwitch, &MLine::m_charPermeate>,
    Byte<u"CharHDouble", kSwitch, &MLine::m_charHDouble>,
    Byte<u"CharVDouble", kSwitch, &MLine::m_charVDouble>,
    Byte<u"CharItalic", kSwitch, &MLine::m_charItalic>,
    Byte<u"CharBold", kSwitch, &MLine::m_charBold>,
    Byte<u"CharUnderLine", kSwitch, &MLine::m_charUnderLine>,
    Byte<u"CharStrikeThrough", kSwitch, &MLine::m_charStrikeThrough>,
    Byte<u"CharBorder", kSwitch, &MLine::m_charBorder>,
    Byte<u"CharPermeateSP", kSwitch, &MLine::m_charPermeateSP>,
    Byte<u"CharHDoubleSP", kSwitch, &MLine::m_charHDoubleSP>,
    Byte<u"CharVDoubleSP", kSwitch, &MLine::m_charVDoubleSP>,
    Byte<u"CharItalicSP", kSwitch, &MLine::m_charItalicSP>,
    Byte<u"CharBoldSP", kSwitch, &MLine::m_charBoldSP>,
    Byte<u"CharUnderLineSP", kSwitch, &MLine::m_charUnderLineSP>,
    Byte<u"CharStrikeThroughSP", kSwitch, &MLine::m_charStrikeThroughSP>,
    Byte<u"CharBorderSP", kSwitch, &MLine::m_charBorderSP>, Byte<u"Unit", kSwitch, &MLine::m_unit>,
    Byte<u"AngleUnit", kChoice5, &MLine::m_angleUnit>,
    Byte<u"SymbolLength", kChoice2, &MLine::m_symbolLength>,
    Byte<u"SymbolDiameter", kChoice2, &MLine::m_symbolDiameter>,
    Byte<u"SymbolRadius", kChoice2, &MLine::m_symbolRadius>,
    Byte<u"SymbolChamfering", kChoice2, &MLine::m_symbolChamfering>,
    // Colours.
    Colour<u"LineColor", &MLine::m_lineColor>, Colour<u"LineColorSP", &MLine::m_lineColorSP>,
    Colour<u"CharColor", &MLine::m_charColor>, Colour<u"CharColorSP", &MLine::m_charColorSP>,
    Colour<u"CharDecoColor", &MLine::m_charDecoColor>,
    Colour<u"CharDecoColorSP", &MLine::m_charDecoColorSP>,
    // Texts.
    Text<u"PermissibleChar", &MLine::m_permissibleChar, kPermissibleTextLimit,
         MLine::kUnsetPermissibleChar>,
    Text<u"PermissibleChar1", &MLine::m_permissibleChar1, kPermissibleTextLimit,
         MLine::kUnsetPermissibleChar1>,
    Text<u"PermissibleChar2", &MLine::m_permissibleChar2, kPermissibleTextLimit,
         MLine::kUnsetPermissibleChar2>,
    Text<u"UnitChar", &MLine::m_unitChar, kUnitTextLimit, MLine::kUnsetUnitChar>,
    Text<u"SymbolLengthChar", &MLine::m_symbolLengthChar, kSymbolTextLimit,
         MLine::kUnsetSymbolLengthChar>,
    Text<u"SymbolDiameterChar", &MLine::m_symbolDiameterChar, kSymbolTextLimit,
         MLine::kUnsetSymbolDiameterChar>,
    Text<u"SymbolRadiusChar", &MLine::m_symbolRadiusChar, kSymbolTextLimit,
         MLine::kUnsetSymbolRadiusChar>,
    Text<u"SymbolChamferingChar", &MLine::m_symbolChamferingChar, kSymbolTextLimit,
         MLine::kUnsetSymbolChamferingChar>,
    Font<u"KanjiFont", &MLine::m_kanjiFont, MLine::kUnsetKanjiFont>,
    Font<u"KanjiFontSP", &MLine::m_kanjiFontSP, MLine::kUnsetKanjiFontSP>,
    Font<u"KanaFont", &MLine::m_kanaFont, MLine::kUnsetKanaFont>,
    Font<u"AlphabetFont", &MLine::m_alphabetFont, MLine::kUnsetAlphabetFont>,
    Font<u"AlphabetFontSP", &MLine::m_alphabetFontSP, MLine::kUnsetAlphabetFontSP>,
    Font<u"NumericFont", &MLine::m_numericFont, MLine::kUnsetNumericFont>,
    DeziProperty<u"AutoValueChar", kText, &GetText<&MLine::m_autoValueChar>,
                 &PutAutoValueText<&MLine::m_autoValueChar>>,
    DeziProperty<u"AutoValueChar2", kText, &GetText<&MLine::m_autoValueChar2>,
                 &PutAutoValueText<&MLine::m_autoValueChar2>>,
    DeziProperty<u"ReturnChgMValue", Arg(kDeziBoolean), &GetReturnChgMValue, &PutReturnChgMValue>,
    DeziMethod<u"GetSignPostChar", kDeziAny, &MLine::GetSignPostChar>>;

}  // namespace mlinesetup_members

using namespace mlinesetup_members;

// The constructor keeps the address of this result, so it must refer to the static table and not
// to a temporary.
const DeziClassDescriptor& MLineSetupDescriptor() { return MLineSetupTables::descriptor; }

int16_t CMLineSetup::MeasureLineTypeMember(uint8_t code) {
  // The position in the table is the member number less one: code 15 is found at index 3 and gives
  // member 4.
  const auto* found = std::find(kMeasureLineTypeCodes.begin(), kMeasureLineTypeCodes.end(), code);
  // A code that is not in the table gives -1, which a macro reads as not set.
  if (found == kMeasureLineTypeCodes.end()) return -1;
  return static_cast<int16_t>(found - kMeasureLineTypeCodes.begin() + 1);
}

int CMLineSetup::MeasureLineTypeCode(int16_t member) {
  // Numbers outside 1 to 17 are turned away before the index is formed; 0 would otherwise address
  // the element before the table.
  if (member < 1 || member > static_cast<int16_t>(kMeasureLineTypeCodes.size())) return -1;
  // Member 4 takes index 3 and gives code 15, the reverse of MeasureLineTypeMember; member 17
  // gives code 16.
  return kMeasureLineTypeCodes[member - 1];
}

void CMLineSetup::GetMeasureLineType(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  result->SetShort(MeasureLineTypeMember(m_measureLineType));
}

// -1 and 0 pass the run time's range but name no type: they are refused.
void CMLineSetup::SetMeasureLineType(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  const int code = MeasureLineTypeCode(frame->GetShortArg(0));
  // The check stands before the store because -1 cast to a byte would become 255, the value of
  // kNoBuiltType.
  if (code < 0) AttributeDocumentOf(m_pDocument).ThrowInvalidPropertyValue();
  // m_builtMeasureLineType is left alone on purpose of the comparison: IsMeasureLineTypeUnchanged
  // notices the new type by the difference between the two.
  m_measureLineType = static_cast<uint8_t>(code);
}

void CMLineSetup::SetArrowAngle2(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  const double angle = frame->GetRealArg(0);
  // The order of puts matters, as the check uses the first angle stored at this moment: a macro
  // that wants 180 and 5 has to put ArrowAngle1 first.
  CheckSecondArrowAngle(*this, angle, m_arrowAngle1);
  // The check has seen the untruncated value, so 150.5 is refused with a first angle of 30
  // although it would be stored as 150.
  m_arrowAngle2 = static_cast<int32_t>(angle);
}

void CMLineSetup::SetArrowAngle2SP(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  const double angle = frame->GetRealArg(0);
  // The guide post's second angle is checked against its own first angle, not against that of the
  // measure line.
  CheckSecondArrowAngle(*this, angle, m_arrowAngle1SP);
  m_arrowAngle2SP = static_cast<int32_t>(angle);
}

void CMLineSetup::GetSignPostChar(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  // The setup holds no such text itself; the document fills the result.
  AttributeDocumentOf(m_pDocument).GetSignPostChar(result);
}
