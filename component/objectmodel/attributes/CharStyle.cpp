/*
 * Holds one set of character attributes and carries it between macros and the codes kept in text.
 * Property calls by name go through small templates into four shared handlers, while GetCharAttr
 * and SetCharAttr move the whole set as two records, one of 2 font-reference flags and one of 24
 * values. These paths share the same fields and the marks in m_unset, so a field can still hold an
 * old value while macros read it as empty. The mode flags for fonts, size, spacing and base shift
 * are kept apart from those marks. TextValueOf and SetFromTextValue are the second way in and out,
 * with plain integers in place of script values.
 */
#include "objectmodel/attributes/CharStyle.h"

#include <cmath>
#include <cstdlib>

#include "shell/services/FontText.h"
#include "shell/services/UnitConversions.h"
#include "objectmodel/attributes/SetupMemberHandlers.h"
#include "objectmodel/attributes/SetupRecords.h"
#include "objectmodel/attributes/TextFrameStyle.h"
#include "bwpre/Errors.h"
#include "shared/Binding.h"
#include "shared/DeziClass.h"
#include "shared/ScriptString.h"

IMPLEMENT_DYNCREATE(CCharStyle, CCmdTarget)

namespace char_style_binding {

using namespace shared;
using namespace setup_members;
using C = CCharStyle;

constexpr DeziParam kObject = Arg(kDeziObject);
constexpr DeziParam kAny = Arg(kDeziAny);
// An omitted mode means 1, the value mode, so CharSize without an argument reads or writes the
// size itself.
constexpr DeziParam kMode = DefaultArg(kDeziLong, 1);
constexpr DeziParam kRecord = Arg(kDeziRecord);

// In value mode a member with a mode argument carries the attribute; in flag mode it carries the
// matching mode flag (individual size or spacing, font refers). The two handlers that take a mode
// raise an illegal-call error for other numbers.
constexpr int32_t kValueMode = 1;
constexpr int32_t kFlagMode = 2;
// SetCharAttr's element 23 and GetCharAttr's element 23 carry the base
// shift with the sign opposite to BaseShift's.
constexpr int kValElements = 24;

// The handler signature has no room for an attribute, so the attribute is a template argument and
// each property gets an instance of its own that forwards to the shared member function.
template <C::Attribute A>
void GetPlain(C& o, ArgFrame*, ScriptValue* result) {
  o.GetAttribute(A, result);
}
template <C::Attribute A>
void PutPlain(C& o, ArgFrame* frame, ScriptValue*) {
  o.PutAttribute(A, frame);
}
template <DeziName Name, C::Attribute A>
using Plain = DeziProperty<Name, kAny, &GetPlain<A>, &PutPlain<A>>;

template <C::Attribute A>
void GetMode(C& o, ArgFrame* frame, ScriptValue* result) {
  o.GetModeMember(A, frame, result);
}
template <C::Attribute A>
void PutMode(C& o, ArgFrame* frame, ScriptValue*) {
  o.PutModeMember(A, frame);
}
template <DeziName Name, C::Attribute A>
using WithMode = DeziProperty<Name, kAny, &GetMode<A>, &PutMode<A>, kMode>;

using CharStyleTables = DeziObjectClass<
    IID_ICharStyle, DeziProperty<u"Application", kObject, &GetBoundApplication<C>>,
    DeziProperty<u"Parent", kObject, &GetBoundDocument<C>>, Plain<u"UnderLine", C::kUnderline>,
    Plain<u"UpperLine", C::kOverline>, Plain<u"StrikeThrough", C::kStrikeThrough>,
    Plain<u"CharBorder", C::kCharBorder>, Plain<u"Pattern", C::kPattern>,
    Plain<u"VScaling", C::kVScaling>, Plain<u"HScaling", C::kHScaling>,
    Plain<u"RotateAngle", C::kRotation>, Plain<u"OpenFace", C::kOutline>,
    Plain<u"Reverse", C::kReverse>, Plain<u"Bold", C::kBold>, Plain<u"Italic", C::kItalic>,
    Plain<u"CharColor", C::kCharColor>, Plain<u"DecoColor", C::kDecoColor>,
    Plain<u"RelCharSpacing", C::kRelCharSpacing>, Plain<u"CharAdjustment", C::kCharAdjustment>,
    Plain<u"BaseShift", C::kBaseShift>, WithMode<u"CharSize", C::kCharSize>,
    WithMode<u"CharSpacing", C::kCharSpacing>, WithMode<u"KanjiFont", C::kKanjiFont>,
    WithMode<u"AlphabetFont", C::kAlphabetFont>,
    DeziMethod<u"GetCharAttr", kDeziBoolean, &C::GetCharAttr, kAny, kAny>,
    DeziMethod<u"SetCharAttr", kDeziBoolean, &C::SetCharAttr, kRecord, kRecord>,
    DeziMethod<u"IsCaretOnInfoChar", kDeziByte, &C::IsCaretOnInfoChar>>;

// 2 bound properties, 17 plain ones, 4 with a mode and 3 methods make 26. A member added or
// dropped by accident stops the build here.
static_assert(CharStyleTables::kCount == 26);

// The script type in which a macro sees an attribute. kTenths is stored as whole tenths and shown
// as a double, so 15 reads as 1.5.
enum class Shown { kByte, kLong, kBool, kTenths };

// Describes where an attribute is stored. FieldOf fills one of the three member pointers, and
// shown decides which one Show and Store follow: word for kByte, colour for kLong, wide for kBool
// and kTenths.
struct AttributeField {
  Shown shown;
  int16_t C::*word = nullptr;
  int32_t C::*wide = nullptr;
  uint32_t C::*colour = nullptr;
};

// An attribute may go to Show or Store only if it has a case here. Fonts, size and spacing fall to
// the default, which leaves the member pointers null; their own handlers must deal with them.
AttributeField FieldOf(C::Attribute a) {
  switch (a) {
    case C::kUnderline:
      return {Shown::kByte, &C::m_underLine};
    case C::kOverline:
      return {Shown::kByte, &C::m_upperLine};
    case C::kStrikeThrough:
      return {Shown::kByte, &C::m_strikeThrough};
    case C::kCharBorder:
      return {Shown::kByte, &C::m_charBorder};
    case C::kPattern:
      return {Shown::kByte, &C::m_pattern};
    case C::kVScaling:
      return {Shown::kByte, &C::m_vScaling};
    case C::kHScaling:
      return {Shown::kByte, &C::m_hScaling};
    case C::kRotation:
      return {Shown::kByte, &C::m_rotateAngle};
    case C::kOutline:
      return {Shown::kByte, &C::m_openFace};
    case C::kReverse:
      return {Shown::kByte, &C::m_reverse};
    case C::kBold:
      return {Shown::kByte, &C::m_bold};
    case C::kItalic:
      return {Shown::kByte, &C::m_italic};
    case C::kCharColor:
      return {Shown::kLong, nullptr, nullptr, &C::m_charColor};
    case C::kDecoColor:
      return {Shown::kLong, nullptr, nullptr, &C::m_decoColor};
    case C::kRelCharSpacing:
      return {Shown::kBool, nullptr, &C::m_relCharSpacing};
    case C::kCharAdjustment:
      return {Shown::kBool, nullptr, &C::m_charAdjustment};
    case C::kBaseShift:
      return {Shown::kTenths, nullptr, &C::m_baseShift};
    default:
      return {Shown::kByte};
  }
}

void Show(const C& o, C::Attribute a, ScriptValue* result) {
  const AttributeField f = FieldOf(a);
  switch (f.shown) {
    case Shown::kByte:
      result->SetByte(static_cast<uint8_t>(o.*f.word));
      break;
    case Shown::kLong:
      result->SetLong(static_cast<int32_t>(o.*f.colour));
      break;
    case Shown::kBool:
      result->SetBoolean(o.*f.wide != 0);
      break;
    case Shown::kTenths:
      result->SetDouble(o.*f.wide * 0.1);
      break;
  }
}

// Stores a value of the attribute's type (not empty).
void Store(C& o, C::Attribute a, const ScriptValue& value) {
  const AttributeField f = FieldOf(a);
  switch (f.shown) {
    case Shown::kByte:
      // The cast to an unsigned byte comes before widening to the 16-bit field, so the stored word
      // is within 0 to 255 and never negative.
      o.*f.word = static_cast<uint8_t>(value.ToByteChecked());
      break;
    case Shown::kLong:
      o.*f.colour = static_cast<uint32_t>(value.ToLong());
      break;
    case Shown::kBool:
      o.*f.wide = value.ToBoolean() ? 1 : 0;
      break;
    case Shown::kTenths:
      o.*f.wide = PointsToTenths(value.ToReal());
      break;
  }
  // Storing a value also makes the attribute set. This comes after the conversion, so the mark
  // changes only once a value has been taken.
  o.SetUnset(a, false);
}

// Copies the characters out of the local holder, because the view it gives would not outlive this
// function.
std::u16string TextOf(const ScriptValue& value) {
  CScriptString holder;
  value.ToScriptString(holder);
  return std::u16string(holder.View());
}

// Folds only the letters a to z. Full-width and other letters must match exactly, as must the
// style part after the comma, since whole font texts are compared.
bool SameFontIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; };
  for (size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// The base shift of element 23: hundredths truncated, then the last digit
// rounds the tenths half up; the sign is the opposite of the value's.
int32_t BaseShiftFromElement(double points) {
  // Worked values: 1.25 gives h = 125 and q = 12, and 125 is not below 125, so the result is 13
  // tenths, stored as -13. 1.125 gives h = 112 and q = 11, and 112 is below 115, so it is stored
  // as -11.
  const int32_t h = TruncateToInt32Checked(points * 100.0);
  const int32_t q = std::abs(h) / 10;
  const int32_t tenths = std::abs(h) < q * 10 + 5 ? q : q + 1;
  return points < 0 ? tenths : -tenths;
}

}  // namespace char_style_binding

using namespace char_style_binding;

BEGIN_INTERFACE_MAP(CCharStyle, CCmdTarget)
INTERFACE_PART(CCharStyle, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CCharStyle::CCharStyle() : m_xScript(this, &CharStyleTables::descriptor) {}
// m_pDocument is a plain pointer and is not released here; the object does not own its document.
CCharStyle::~CCharStyle() = default;

// A value whose integer part leaves the 32-bit range (or is no number)
// raises the run time's overflow error instead of being cut.
int32_t TruncateToInt32Checked(double value) {
  // The test is negated so that a NaN, for which both comparisons are false, also raises the
  // error. The limits lie one past the 32-bit range because the cast drops the fraction:
  // 2147483647.9 still fits, 2147483648.0 does not.
  if (!(value > -2147483649.0 && value < 2147483648.0)) SprRaiseError(SprErrOverflow);
  return static_cast<int32_t>(value);
}

// The small addend keeps a product that lands just below a whole number, through binary rounding,
// from losing a tenth. Otherwise the value is cut, not rounded: 10.55 points become 105 tenths.
int32_t PointsToTenths(double points) { return TruncateToInt32Checked(points * 10.0 + 0.00000005); }

// With font "A,x", the text ",y" gives "A,y" and the text "B,z" gives "B,z". An empty text counts
// as a full replacement and leaves the font empty.
void CCharStyle::ApplyFontText(std::u16string* font, std::u16string_view text) {
  if (text.empty() || text.front() != u',') {
    *font = text;
    return;
  }
  // The cut is made before the comma, since text brings a comma of its own.
  const size_t comma = font->find(u',');
  if (comma == std::u16string::npos) {
    GetDefaultTextAttributes(font);
    return;
  }
  *font = font->substr(0, comma) + std::u16string(text);
}

// Reading has a side effect: a font the text library does not know is marked unset here and stays
// so until it is set again, though its text is kept. The returned pointer refers to the member
// itself, so it follows later changes to that font.
const std::u16string* CCharStyle::KnownFont(Attribute a) {
  const std::u16string& font = a == kKanjiFont ? m_kanjiFont : m_alphabetFont;
  if (!IsUnset(a) && !IsKnownFontText(font)) SetUnset(a, true);
  return IsUnset(a) ? nullptr : &font;
}

void CCharStyle::GetAttribute(Attribute a, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  if (IsUnset(a)) {
    result->SetEmpty();
    return;
  }
  Show(*this, a, result);
}

// Common put handler of the plain properties. A missing value marks the attribute unset and leaves
// the stored field as it was.
void CCharStyle::PutAttribute(Attribute a, ArgFrame* frame) {
  DeziHandlerPrologue(m_pDocument);
  ScriptValue value;
  frame->CopyArg(0, value);
  // Clears the copied argument on leaving the scope, so the early return for a missing value needs
  // no cleanup of its own.
  struct Releaser {
    ScriptValue& v;
    ~Releaser() { v.Clear(); }
  } releaser{value};
  // A plain put of BaseShift drops the given flag even when it stores a shift other than 0.
  // GetCharAttr then reports element 22 as False with the shift still in element 23; only
  // SetCharAttr and SetFromTextValue raise the flag.
  if (a == kBaseShift) m_baseShiftGiven = 0;
  if (value.IsMissing()) {
    SetUnset(a, true);
    return;
  }
  // The adjustment switch takes a byte, not a truth value.
  if (a == kCharAdjustment && value.Type() != ScriptType::Byte) SprRaiseError(SprErrIllegalCall);
  Store(*this, a, value);
}

// Flag mode answers from the mode flag alone, whatever the unset mark says. Value mode answers
// empty for an unset attribute, or else a font text, the size in points or the spacing in percent.
void CCharStyle::GetModeMember(Attribute a, ArgFrame* frame, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  const ScriptValue& modeArg = frame->PeekArg(0);
  const int32_t mode = modeArg.IsMissing() ? kValueMode : frame->GetLongArg(0);
  if (mode == kFlagMode) {
    int32_t flag = 0;
    switch (a) {
      case kCharSize:
        flag = m_individualSize;
        break;
      case kCharSpacing:
        flag = m_individualSpacing;
        break;
      case kKanjiFont:
        flag = m_kanjiFontRefers;
        break;
      default:
        flag = m_alphabetFontRefers;
        break;
    }
    result->SetBoolean(flag != 0);
    return;
  }
  if (mode != kValueMode) SprRaiseError(SprErrIllegalCall);
  if (a == kKanjiFont || a == kAlphabetFont) {
    const std::u16string* font = KnownFont(a);
    if (!font) {
      result->SetEmpty();
      return;
    }
    result->InitFromScriptString(CScriptString(font->c_str()));
    return;
  }
  if (IsUnset(a)) {
    result->SetEmpty();
  } else if (a == kCharSize) {
    result->SetDouble(m_charSize * 0.1);
  } else {
    result->SetShort(m_charSpacing);
  }
}

// Flag mode changes only the flag, leaving value and unset mark alone. Value mode clears the flag
// first, even for a missing value, so CharSize = 10.5 stores 105 tenths with m_individualSize at
// 0.
void CCharStyle::PutModeMember(Attribute a, ArgFrame* frame) {
  DeziHandlerPrologue(m_pDocument);
  int32_t mode = kValueMode;
  uint32_t valueAt = 0;
  // The value is the last argument: with two arguments the mode comes first and the value second,
  // with one the mode was left out.
  if (frame->count == 2) {
    mode = frame->GetLongArg(0);
    valueAt = 1;
  } else if (frame->count != 1) {
    SprRaiseError(SprErrIllegalCall);
  }
  int32_t* flag = a == kCharSize      ? &m_individualSize
                  : a == kCharSpacing ? &m_individualSpacing
                  : a == kKanjiFont   ? &m_kanjiFontRefers
                                      : &m_alphabetFontRefers;
  // Only the number 1 sets the flag; any other number clears it.
  if (mode == kFlagMode) {
    *flag = frame->GetLongArg(valueAt) == 1 ? 1 : 0;
    return;
  }
  if (mode != kValueMode) SprRaiseError(SprErrIllegalCall);
  ScriptValue value;
  frame->CopyArg(valueAt, value);
  struct Releaser {
    ScriptValue& v;
    ~Releaser() { v.Clear(); }
  } releaser{value};
  *flag = 0;
  if (value.IsMissing()) {
    SetUnset(a, true);
    return;
  }
  switch (a) {
    case kCharSize:
      m_charSize = PointsToTenths(value.ToReal());
      break;
    case kCharSpacing:
      m_charSpacing = value.ToShortChecked();
      break;
    default:
      // Fonts take strings only; a number is refused rather than turned into a font text.
      if (value.Type() != ScriptType::String) SprRaiseError(SprErrIllegalCall);
      ApplyFontText(a == kKanjiFont ? &m_kanjiFont : &m_alphabetFont, TextOf(value));
      break;
  }
  SetUnset(a, false);
}

// Builds both records in full before writing either argument. The order of the Append calls fixes
// the element numbers, and SetCharAttr reads by the same numbers, so the two must change together.
void CCharStyle::GetCharAttr(ArgFrame* frame, ScriptValue* result) {
  SprClearErrorState();
  ScriptValue refs;
  {
    setup_records::RecordBuilder r(&refs);
    r.AppendBoolean(m_kanjiFontRefers != 0);
    r.AppendBoolean(m_alphabetFontRefers != 0);
  }
  ScriptValue values;
  {
    setup_records::RecordBuilder v(&values);
    // Both fonts are looked up before anything is appended, because the alphabet element depends
    // on the Kanji font. An equal alphabet font is reported as kSameAsKanjiFont, which
    // TakeFontElement turns back into a copy.
    const std::u16string* kanji = KnownFont(kKanjiFont);
    const std::u16string* alphabet = KnownFont(kAlphabetFont);
    kanji ? v.AppendText(*kanji) : v.AppendEmpty();
    if (!alphabet) {
      v.AppendEmpty();
    } else if (kanji && SameFontIgnoringCase(*alphabet, *kanji)) {
      v.AppendText(kSameAsKanjiFont);
    } else {
      v.AppendText(*alphabet);
    }
    // Element 2 has three states: True for an individual size, empty for an unset one, False
    // otherwise. The flag is tested first and so wins over the unset mark. Element 3 carries the
    // stored size in all three cases.
    if (m_individualSize) {
      v.AppendBoolean(true);
    } else if (IsUnset(kCharSize)) {
      v.AppendEmpty();
    } else {
      v.AppendBoolean(false);
    }
    v.AppendDouble(m_charSize * 0.1);
    auto attribute = [&](Attribute a) {
      if (IsUnset(a)) {
        v.AppendEmpty();
        return;
      }
      ScriptValue shown;
      Show(*this, a, &shown);
      v.Append(shown);
    };
    // Elements 4 to 8, in the order in which SetCharAttr takes them.
    for (Attribute a : {kVScaling, kHScaling, kCharAdjustment, kCharColor, kRotation}) attribute(a);
    // Element 9 is a truth value, while the Reverse property shows the same field as a byte, so it
    // does not go through Show.
    if (IsUnset(kReverse)) {
      v.AppendEmpty();
    } else {
      v.AppendBoolean(m_reverse != 0);
    }
    // Elements 10 to 18; the plain array in SetCharAttr must keep the same order.
    for (Attribute a : {kOutline, kItalic, kBold, kUnderline, kStrikeThrough, kOverline,
                        kCharBorder, kPattern, kDecoColor}) {
      attribute(a);
    }
    // Element 19 is False only for spacing 0 that is also relative. Spacing 0 with relative
    // spacing off gives True, as does 5 percent in either case. It is worked out from the values,
    // not from m_individualSpacing.
    if (IsUnset(kCharSpacing) || IsUnset(kRelCharSpacing)) {
      v.AppendEmpty();
    } else {
      v.AppendBoolean(!(m_charSpacing == 0 && m_relCharSpacing));
    }
    v.AppendShort(m_charSpacing);
    attribute(kRelCharSpacing);
    if (m_baseShiftGiven) {
      v.AppendBoolean(true);
    } else if (IsUnset(kBaseShift)) {
      v.AppendEmpty();
    } else {
      v.AppendBoolean(false);
    }
    // The sign is turned round: a stored shift of -13 tenths is reported as 1.3.
    v.AppendDouble(-(m_baseShift * 0.1));
  }
  setup_records::StoreIntoArgument(frame, 0, refs);
  setup_records::StoreIntoArgument(frame, 1, values);
  result->SetBoolean(true);
}

// When refer is true the value element is ignored. An empty value marks the font unset but keeps
// its text.
void CCharStyle::TakeFontElement(Attribute a, bool refer, const ScriptValue& value) {
  std::u16string* font = a == kKanjiFont ? &m_kanjiFont : &m_alphabetFont;
  int32_t* refers = a == kKanjiFont ? &m_kanjiFontRefers : &m_alphabetFontRefers;
  *refers = refer ? 1 : 0;
  if (refer) {
    std::u16string fromEditor;
    // Only the Kanji font can be fetched from the editor. An alphabet font that refers, or a Kanji
    // font with no document or no answer from it, keeps its old text and becomes unset.
    const bool have =
        a == kKanjiFont && m_pDocument && m_pDocument->GetEditorKanjiFont(&fromEditor);
    if (have) *font = fromEditor;
    SetUnset(a, !have);
    return;
  }
  if (value.IsMissing()) {
    SetUnset(a, true);
    return;
  }
  const std::u16string text = TextOf(value);
  if (a == kAlphabetFont && text == kSameAsKanjiFont) {
    *font = m_kanjiFont;
  } else {
    ApplyFontText(font, text);
  }
  SetUnset(a, false);
}

// Takes the two records that GetCharAttr produces. For size, spacing and base shift a switch
// element decides whether the number after it is read at all.
void CCharStyle::SetCharAttr(ArgFrame* frame, ScriptValue* result) {
  SprClearErrorState();
  setup_records::RecordReader refs(frame, 0);
  setup_records::RecordReader values(frame, 1);
  auto at = [&](int i) -> const ScriptValue& { return values.At(static_cast<size_t>(i)); };
  // The Kanji font must be taken first: an alphabet element equal to kSameAsKanjiFont copies
  // m_kanjiFont as it stands at that moment. An empty reference flag counts as False.
  TakeFontElement(kKanjiFont, !refs.IsEmptyAt(0) && refs.At(0).ToBoolean(), at(0));
  TakeFontElement(kAlphabetFont, !refs.IsEmptyAt(1) && refs.At(1).ToBoolean(), at(1));

  if (at(2).IsMissing()) {
    SetUnset(kCharSize, true);
    m_individualSize = 0;
  } else if (at(2).ToBoolean()) {
    m_individualSize = 1;
    m_charSize = PointsToTenths(at(3).ToReal());
    SetUnset(kCharSize, false);
  } else {
    m_individualSize = 0;
    // With element 2 False the size comes from the text frame and element 3 is ignored. The
    // refresh command has to run before the frame style is read, so that the size belongs to the
    // text at the caret. Without a document or frame style the old size stays, and it still
    // becomes set.
    if (m_pDocument) {
      m_pDocument->RunTextCommand(kRefreshFromCaretCommand);
      if (CTextFrameStyle* frameStyle = m_pDocument->GetChangeTextFrameStyle()) {
        m_charSize = frameStyle->m_values.charSize;
      }
    }
    SetUnset(kCharSize, false);
  }
  // Moves one plain element: empty marks the attribute unset, anything else is converted and
  // marked set by Store.
  auto take = [&](Attribute a, int i) {
    if (at(i).IsMissing()) {
      SetUnset(a, true);
      return;
    }
    Store(*this, a, at(i));
  };
  take(kVScaling, 4);
  take(kHScaling, 5);
  take(kCharAdjustment, 6);
  take(kCharColor, 7);
  take(kRotation, 8);
  if (at(9).IsMissing()) {
    SetUnset(kReverse, true);
  } else {
    m_reverse = at(9).ToBoolean() ? 1 : 0;
    SetUnset(kReverse, false);
  }
  const Attribute plain[] = {kOutline,  kItalic,     kBold,    kUnderline, kStrikeThrough,
                             kOverline, kCharBorder, kPattern, kDecoColor};
  // Index i in the array stands for element 10 + i, so kBold at index 2 is element 12.
  for (int i = 0; i < 9; ++i) take(plain[i], 10 + i);
  // Element 20 is read only when element 19 is True. False resets the spacing to 0 and counts as
  // set, whereas empty leaves the old number behind an unset mark.
  if (at(19).IsMissing()) {
    SetUnset(kCharSpacing, true);
    m_individualSpacing = 0;
  } else if (at(19).ToBoolean()) {
    m_individualSpacing = 1;
    m_charSpacing = at(20).ToShortChecked();
    SetUnset(kCharSpacing, false);
  } else {
    m_individualSpacing = 0;
    m_charSpacing = 0;
    SetUnset(kCharSpacing, false);
  }
  take(kRelCharSpacing, 21);
  // Works like the spacing switch: element 23 is read only when element 22 is True, and False
  // stores a shift of 0 that counts as set.
  if (at(22).IsMissing()) {
    SetUnset(kBaseShift, true);
    m_baseShiftGiven = 0;
  } else if (at(22).ToBoolean()) {
    m_baseShiftGiven = 1;
    m_baseShift = BaseShiftFromElement(at(23).ToReal());
    SetUnset(kBaseShift, false);
  } else {
    m_baseShiftGiven = 0;
    m_baseShift = 0;
    SetUnset(kBaseShift, false);
  }
  static_assert(kValElements == 24);
  result->SetBoolean(true);
}

// Answers 0 when no document is bound.
void CCharStyle::IsCaretOnInfoChar(ArgFrame*, ScriptValue* result) {
  SprClearErrorState();
  result->SetByte(m_pDocument ? m_pDocument->IsCaretOnInfoChar() : 0);
}

namespace {

// Codes above a member's range read as 0.
constexpr int32_t kMaxCode = 7;
constexpr int32_t kMaxLineKind = 15;
constexpr int32_t kMaxStrikeKind = 3;
// The base shift is a 12-bit two's complement number in the text's value; kShiftSign is its top
// bit.
constexpr int32_t kShiftBits = 0x0FFF;
constexpr int32_t kShiftSign = 0x0800;

// A code out of range becomes 0 and is not cut to the limit: with a limit of 7, both 8 and -1 give
// 0.
int32_t WithinCode(int32_t code, int32_t most) { return code > most || code < 0 ? 0 : code; }

}  // namespace

// Ignores the unset marks, so a caller that cares must test IsUnset itself. Attributes without a
// case, the two fonts, give 0.
int32_t CCharStyle::TextValueOf(Attribute a) const {
  switch (a) {
    case kUnderline:
      return m_underLine;
    case kOverline:
      return m_upperLine;
    case kStrikeThrough:
      return m_strikeThrough;
    case kCharBorder:
      return m_charBorder;
    case kPattern:
      return m_pattern;
    case kItalic:
      // Steps 1, 2, 3 and 5 give 1, 3, 5 and 9.
      return m_italic == 0 || m_italic == 4 ? 0 : m_italic * 2 - 1;
    case kHScaling:
      // Steps 1, 2 and 4 give 1, 6 and 16. Step 3 gives 0 like step 0, so it comes back from
      // SetFromTextValue as 0.
      return m_hScaling == 0 || m_hScaling == 3 ? 0 : m_hScaling * 5 - 4;
    case kVScaling:
      return m_vScaling == 0 || m_vScaling == 3 ? 0 : m_vScaling * 5 - 4;
    case kRotation:
      return m_rotateAngle * 9;
    case kReverse:
      return m_reverse & 1;
    case kOutline:
      return m_openFace;
    case kBold:
      return m_bold;
    case kCharSize:
      return TenthPointToInternal(m_charSize);
    case kCharSpacing:
      return PercentToFixed1024(m_charSpacing);
    case kBaseShift:
      // The mask keeps the low 12 bits of a negative shift: -5 internal units become 0xFFB.
      return TenthPointToInternal(m_baseShift) & kShiftBits;
    case kCharAdjustment:
      return m_charAdjustment == 1 ? 0 : 1;
    case kRelCharSpacing:
      return m_relCharSpacing == 0 ? 1 : 0;
    case kCharColor:
      return static_cast<int32_t>(m_charColor);
    case kDecoColor:
      return static_cast<int32_t>(m_decoColor);
    default:
      return 0;
  }
}

// SetFromTextValue uses this list to decide whether to clear the unset mark, so a member added
// there needs a decision here as well.
bool CCharStyle::IsConvertedMember(Attribute a) {
  switch (a) {
    case kUnderline:
    case kOverline:
    case kItalic:
    case kStrikeThrough:
    case kRotation:
    case kReverse:
    case kHScaling:
    case kVScaling:
    case kCharSize:
    case kCharSpacing:
    case kBaseShift:
    case kRelCharSpacing:
      return true;
    default:
      return false;
  }
}

void CCharStyle::SetFromTextValue(Attribute a, int32_t v) {
  auto code = [](int32_t c) { return static_cast<int16_t>(c); };
  switch (a) {
    case kUnderline:
      m_underLine = code(WithinCode(v, kMaxLineKind));
      break;
    case kOverline:
      m_upperLine = code(WithinCode(v, kMaxLineKind));
      break;
    case kStrikeThrough:
      m_strikeThrough = code(WithinCode(v, kMaxStrikeKind));
      break;
    case kItalic:
      // Undoes 2v - 1: 3 gives (3 - 1) / 2 + 1 = 2. Zero needs its own test because -1 / 2 is cut
      // to 0, which would turn it into step 1.
      m_italic = code(WithinCode(v == 0 ? 0 : (v - 1) / 2 + 1, kMaxCode));
      break;
    case kHScaling:
      // Undoes 5v - 4: 16 gives 20 / 5 = 4, and 0 gives 4 / 5, which is cut to 0.
      m_hScaling = code(WithinCode((v + 4) / 5, kMaxCode));
      break;
    case kVScaling:
      m_vScaling = code(WithinCode((v + 4) / 5, kMaxCode));
      break;
    case kRotation:
      m_rotateAngle = code(WithinCode(v / 9, kMaxCode));
      break;
    case kReverse:
      m_reverse = v != 0 ? 1 : 0;
      break;
    case kCharSize: {
      m_charSize = InternalToTenthPoint(v);
      // The size counts as individual when it differs from the text frame's, compared in tenths
      // after conversion: 105 against a frame size of 100 sets the flag. With no frame style to
      // compare, it also counts as individual.
      const CTextFrameStyle* frames = m_pDocument ? m_pDocument->GetChangeTextFrameStyle() : nullptr;
      m_individualSize = !frames || frames->m_values.charSize != m_charSize ? 1 : 0;
      break;
    }
    case kCharSpacing:
      // Narrowing to 16 bits first restores the sign of a negative spacing that arrives as an
      // unsigned field. The individual flag is set even for spacing 0.
      m_charSpacing = static_cast<int16_t>(Fixed1024ToPercent(static_cast<int16_t>(v)));
      m_individualSpacing = 1;
      break;
    case kBaseShift: {
      int32_t shift = v & kShiftBits;
      // Extends the sign from 12 bits: 0xFFB is 4091 with the top bit set, and 4091 - 4096 = -5.
      // The given flag is decided on this raw shift, before conversion to tenths.
      if (shift & kShiftSign) shift -= kShiftBits + 1;
      m_baseShiftGiven = shift != 0 ? 1 : 0;
      m_baseShift = InternalToTenthPoint(shift);
      break;
    }
    case kRelCharSpacing:
      m_relCharSpacing = v == 0 ? 1 : 0;
      break;
    case kCharAdjustment:
      m_charAdjustment = v == 0 ? 1 : 0;
      break;
    // From here on the codes are stored without a range check, and their unset marks stay as they
    // were.
    case kCharBorder:
      m_charBorder = code(v);
      break;
    case kPattern:
      m_pattern = code(v);
      break;
    case kOutline:
      m_openFace = code(v);
      break;
    case kBold:
      m_bold = code(v);
      break;
    case kCharColor:
      m_charColor = static_cast<uint32_t>(v);
      break;
    case kDecoColor:
      m_decoColor = static_cast<uint32_t>(v);
      break;
    default:
      // Fonts have no integer form, so the call leaves the object untouched.
      return;
  }
  if (IsConvertedMember(a)) SetUnset(a, false);
}

// The document is bound after construction and kept without taking a reference, so it has to
// outlive its use through this object.
CCharStyle* CreateCharStyleObject(ISetupDocument* document) {
  CCharStyle* object = shared::CreateBoundObject<CCharStyle>();
  object->m_pDocument = document;
  return object;
}
