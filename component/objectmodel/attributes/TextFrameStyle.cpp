/*
 * Keeps the text-frame settings that macros read and change, and moves them between three places:
 * property values, a record of numbered elements, and the raw records of selected frames. The
 * settings live in m_values, and m_unset says for each element whether it was left out or differs
 * between frames. GetTextFrameAttr and SetTextFrameAttr carry the elements in one fixed order,
 * which both must share. The font and size properties also pass a new value on to the selected
 * frames, the text being edited or the document's current style. RefreshFromFrames fills the style
 * from frame records, the first usable one setting the values and later ones only marking
 * differences.
 */
#include "objectmodel/attributes/TextFrameStyle.h"

#include <cstdlib>

#include "objectmodel/attributes/CharStyle.h"
#include "figures/FigureRecord.h"
#include "shell/services/FontText.h"
#include "figures/FrameRecord.h"
#include "objectmodel/attributes/SetupMemberHandlers.h"
#include "objectmodel/attributes/SetupRecords.h"
#include "shell/services/UnitConversions.h"
#include "bwpre/Errors.h"
#include "shared/Binding.h"
#include "shared/ByteOrder.h"
#include "shared/DeziClass.h"
#include "shared/ScriptString.h"

IMPLEMENT_DYNCREATE(CTextFrameStyle, CCmdTarget)

namespace text_frame_style_binding {

using namespace shared;
using namespace setup_members;
using C = CTextFrameStyle;

constexpr DeziParam kObject = Arg(kDeziObject);
constexpr DeziParam kAny = Arg(kDeziAny);
constexpr DeziParam kText = Arg(kDeziString);
constexpr DeziParam kRecord = Arg(kDeziRecord);

using TextFrameStyleTables = DeziObjectClass<
    IID_ITextFrameStyle, DeziProperty<u"Application", kObject, &GetBoundApplication<C>>,
    DeziProperty<u"Parent", kObject, &GetBoundDocument<C>>,
    DeziProperty<u"TextEvenSpaceColumn", Arg(kDeziByte).InRange(1, 40),
                 &GetByteField<&C::m_textEvenSpaceColumn>,
                 &PutByteField<&C::m_textEvenSpaceColumn>>,
    DeziProperty<u"TextEvenSpaceString", kText, &C::GetTextEvenSpaceString,
                 &C::PutTextEvenSpaceString>,
    DeziProperty<u"LineSpace", Arg(kDeziDouble).InRealRange(-300.0, 300.0), &C::GetLineSpace,
                 &C::PutLineSpace>,
    DeziProperty<u"AbsIndentPosition", kRecord, &C::GetAbsIndentPosition, &C::PutAbsIndentPosition>,
    DeziProperty<u"SuperScriptString", kRecord, &C::GetSuperScriptString, &C::PutSuperScriptString>,
    DeziMethod<u"GetTextFrameAttr", kDeziBoolean, &C::GetTextFrameAttr, kAny>,
    DeziMethod<u"SetTextFrameAttr", kDeziBoolean, &C::SetTextFrameAttr, kRecord>,
    DeziProperty<u"FontFaceName", kText, &C::GetFontFaceName, &C::PutFontFaceName>,
    DeziProperty<u"CharSize", Arg(kDeziDouble).InRealRange(1.0, 250.0), &C::GetCharSize,
                 &C::PutCharSize>,
    DeziProperty<u"TextFrameKumi", Arg(kDeziLong).InRange(0, 6), &C::GetTextFrameKumi,
                 &C::PutTextFrameKumi>,
    DeziProperty<u"TextInput", Arg(kDeziLong).InRange(1, 2), &GetLongField<&C::m_textInput>,
                 &PutLongField<&C::m_textInput>>,
    DeziProperty<u"xbwLnSpcIndntCheckStatus", kRecord, &C::GetCheckStatus, &C::PutCheckStatus>,
    DeziProperty<u"TextRange", kText, &C::GetTextRange, &DeziEmptyForwarder>>;

// Catches a property or method added to or dropped from the table by mistake.
static_assert(TextFrameStyleTables::kCount == 15);

// The vertical compositions, whose line and character extents swap.
constexpr uint8_t kVerticalKumi = 1;
constexpr uint8_t kVerticalKumiSecond = 6;

// Returns a string of its own because the view into holder ends with this function.
std::u16string TextOf(const ScriptValue& value) {
  CScriptString holder;
  value.ToScriptString(holder);
  return std::u16string(holder.View());
}

// Folds only the ASCII letters a to z; any other character, full-width letters included, must
// match exactly. GetTextFrameAttr uses it to tell whether the two fonts are the same.
bool SameIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; };
  for (size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

}  // namespace text_frame_style_binding

using namespace text_frame_style_binding;

BEGIN_INTERFACE_MAP(CTextFrameStyle, CCmdTarget)
INTERFACE_PART(CTextFrameStyle, IID_IScriptObject, Script)
END_INTERFACE_MAP()

namespace text_frame_checks {

// A setting inside [low, high], else the field's fallback.
template <typename T>
T TextFrameSettingInRange(T value, int32_t low, int32_t high, T fallback) {
  // Does not clamp to the nearer limit: 17 columns with the range 1 to 16 give the fallback 1, not
  // 16.
  return value >= low && value <= high ? value : fallback;
}

// The ranges of the checked settings and the values outside them give.
constexpr int32_t kMaxKumi = 6;
constexpr int32_t kMaxRotation = 359;
// The element holds one bit per fit mode (see FitValueOfMode), so 7 = 1 + 2 + 4 selects all three.
constexpr uint8_t kElement3WhenZero = 7;
constexpr int32_t kMaxColumns = 16;
constexpr uint8_t kFallbackColumns = 1;
// In tenths of a point: the limit is 99.9 points and the fallback below is 25.0.
constexpr int32_t kMaxColumnSpacing = 999;
constexpr int16_t kFallbackColumnSpacing = 250;
constexpr int32_t kMaxElement6 = 7;
constexpr int32_t kMinElement7 = 10;
constexpr int32_t kMaxElement7 = 150;
constexpr int16_t kFallbackElement7 = 100;
constexpr int32_t kMinCharSpacing = -50;
constexpr int32_t kMaxCharSpacing = 200;
constexpr int16_t kFallbackCharSpacing = 10;
// Tenths of a point again: 3000 is the 300.0 limit that the LineSpace property also has, and the
// fallback of 80 is 8.0 points.
constexpr int32_t kLineSpacingLimit = 3000;
constexpr int32_t kFallbackLineSpacing = 80;
// Sizes are in tenths too, so 10 to 2500 matches the 1.0 to 250.0 range of CharSize, and the
// fallback of 105 is 10.5 points.
constexpr int32_t kMinCharSize = 10;
constexpr int32_t kMaxCharSize = 2500;
constexpr int32_t kFallbackCharSize = 105;

}  // namespace text_frame_checks

// The initial values pass through the same checks as any other settings, so the fonts are filled
// in as well.
CTextFrameStyle::CTextFrameStyle() : m_xScript(this, &TextFrameStyleTables::descriptor) {
  TakeDefaults(Values{});
}
CTextFrameStyle::~CTextFrameStyle() = default;

// Takes all settings over first and then replaces the checked ones. Fields not named below, such
// as element9 or element21, therefore arrive unchanged.
void CTextFrameStyle::TakeDefaults(const Values& settings) {
  using namespace text_frame_checks;
  Values& v = m_values;
  v = settings;
  v.kumi = TextFrameSettingInRange<uint8_t>(settings.kumi, 0, kMaxKumi, 0);
  v.element1 = settings.element1 != 0 ? 1 : 0;
  v.rotation = TextFrameSettingInRange<int16_t>(settings.rotation, 0, kMaxRotation, 0);
  if (settings.element3 == 0) v.element3 = kElement3WhenZero;
  v.columnCount =
      TextFrameSettingInRange<uint8_t>(settings.columnCount, 1, kMaxColumns, kFallbackColumns);
  v.columnSpacing = TextFrameSettingInRange<int16_t>(settings.columnSpacing, 0, kMaxColumnSpacing,
                                                     kFallbackColumnSpacing);
  // The range begins at 1 but the fallback is 0, so 0 remains 0 and a value above 7 also becomes
  // 0.
  v.element6 = TextFrameSettingInRange<uint8_t>(settings.element6, 1, kMaxElement6, 0);
  v.element7 = TextFrameSettingInRange<int16_t>(settings.element7, kMinElement7, kMaxElement7,
                                                kFallbackElement7);
  v.charSpacing = TextFrameSettingInRange<int16_t>(settings.charSpacing, kMinCharSpacing,
                                                   kMaxCharSpacing, kFallbackCharSpacing);
  v.lineSpacing = TextFrameSettingInRange<int32_t>(settings.lineSpacing, -kLineSpacingLimit,
                                                   kLineSpacingLimit, kFallbackLineSpacing);
  v.charSize = TextFrameSettingInRange<int32_t>(settings.charSize, kMinCharSize, kMaxCharSize,
                                                kFallbackCharSize);
  // The Kanji font has to be settled first, because the alphabet font may be copied from it. The
  // copy is the actual name, so a later change of the Kanji font does not carry over.
  if (v.kanjiFont.empty()) v.kanjiFont = kDefaultKanjiFont;
  if (v.alphabetFont == kSameAsKanjiFont) {
    v.alphabetFont = v.kanjiFont;
  } else if (v.alphabetFont.empty()) {
    v.alphabetFont = kDefaultAlphabetFont;
  }
}

int32_t TenthsRoundedFromHundredths(double value) {
  const int32_t hundredths = TruncateToInt32Checked(value * 100.0);
  int32_t tenths = hundredths / 10;
  if (std::abs(hundredths) % 10 >= 5) tenths += hundredths < 0 ? -1 : 1;
  return tenths;
}

// The column spacing is kept in tenths of a point; it is converted to
// internal units like the other lengths before it is added.
void CTextFrameStyle::FrameExtent(int32_t a, int32_t b, int32_t* width, int32_t* height) const {
  const Values& v = m_values;
  // c is the character size and s the spacing as a fraction of 1024. Their product f is the gap
  // after a character, and p the step from one character to the next.
  const int32_t c = TenthPointToInternal(v.charSize);
  const int32_t s = PercentToFixed1024(v.charSpacing);
  // Adding 512 before the shift rounds to the nearest unit. Negative products are rounded by their
  // magnitude, so 1536 gives 2 and -1536 gives -2.
  const int32_t f = c * s >= 0 ? (c * s + 512) >> 10 : -((512 - c * s) >> 10);
  const int32_t p = c + f;
  // a and b are counts in tenths. Whole and fractional parts are multiplied separately: a = 105
  // with p = 200 gives 100 + 2000. The gap after a column's last character is taken off once, then
  // the columns and the spacings between them are added.
  const int32_t columns = v.columnCount;
  *width = (p * (a % 10) / 10 + p * (a / 10) - f) * columns +
           TenthPointToInternal(v.columnSpacing) * (columns - 1);
  // The step from line to line. Unlike the width, the height keeps the spacing after the last
  // line.
  const int32_t q = c + TenthPointToInternal(v.lineSpacing);
  *height = q * (b % 10) / 10 + q * (b / 10);
  // The sums above assume horizontal lines; in the vertical compositions 1 and 6 a line runs down
  // the frame, so the two results change places.
  if (v.kumi == kVerticalKumi || v.kumi == kVerticalKumiSecond) std::swap(*width, *height);
}

void CTextFrameStyle::GetTextEvenSpaceString(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  // While a frame is being edited the text is fetched anew. It is cleared first, so that a
  // transfer that delivers nothing reads as empty and not as the previous text. The second
  // argument of TransferGroupText is false for fetching and true for sending.
  if (m_pDocument->GetSetupInputMode() == ISetupDocument::kTextFrameEditMode) {
    m_textEvenSpaceString.clear();
    m_pDocument->TransferGroupText(false, false);
  }
  if (m_textEvenSpaceString.empty()) {
    result->SetEmpty();
    return;
  }
  result->InitFromScriptString(CScriptString(m_textEvenSpaceString.c_str()));
}

void CTextFrameStyle::PutTextEvenSpaceString(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  CScriptString holder;
  frame->GetStringArg(0, holder);
  // Must be stored before the transfer, which is passed no text.
  m_textEvenSpaceString = std::u16string(holder.View());
  m_pDocument->TransferGroupText(false, true);
}

void CTextFrameStyle::GetLineSpace(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  result->SetDouble(m_lineSpace * 0.1);
}

void CTextFrameStyle::PutLineSpace(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  // Rounded to tenths, so 1.26 reads back as 1.3. This is a separate field from
  // m_values.lineSpacing, which the frame attributes use.
  m_lineSpace = TenthsRoundedFromHundredths(frame->GetRealArg(0));
}

// The indents and superscript texts need no document; elements past the
// four (three) the style keeps are ignored.
void CTextFrameStyle::GetAbsIndentPosition(ArgFrame*, ScriptValue* result) {
  SprClearErrorState();
  setup_records::RecordBuilder record(result);
  for (int16_t indent : m_absIndentPosition) record.AppendShort(indent);
}

void CTextFrameStyle::PutAbsIndentPosition(ArgFrame* frame, ScriptValue*) {
  SprClearErrorState();
  setup_records::RecordReader record(frame, 0);
  // A shorter record changes only its leading elements and leaves the remaining indents alone.
  for (size_t i = 0; i < m_absIndentPosition.size() && i < record.Count(); ++i) {
    m_absIndentPosition[i] = record.At(i).ToShortChecked();
  }
}

void CTextFrameStyle::GetSuperScriptString(ArgFrame*, ScriptValue* result) {
  SprClearErrorState();
  // With a document in frame editing the texts are fetched anew, as for TextEvenSpaceString;
  // otherwise the stored ones are answered.
  if (m_pDocument && m_pDocument->GetSetupInputMode() == ISetupDocument::kTextFrameEditMode) {
    for (std::u16string& text : m_superScriptString) text.clear();
    m_pDocument->TransferGroupText(true, false);
  }
  setup_records::RecordBuilder record(result);
  for (const std::u16string& text : m_superScriptString) record.AppendText(text, true);
}

void CTextFrameStyle::PutSuperScriptString(ArgFrame* frame, ScriptValue*) {
  SprClearErrorState();
  setup_records::RecordReader record(frame, 0);
  // Texts past the end of a shorter record keep their old values and are still part of the
  // transfer below.
  for (size_t i = 0; i < m_superScriptString.size() && i < record.Count(); ++i) {
    m_superScriptString[i] = record.TextAt(i);
  }
  if (m_pDocument) m_pDocument->TransferGroupText(true, true);
}

// Builds the element record from the style and stores it into the caller's argument. Elements
// marked in m_unset are written empty, so a macro can tell a mixed or omitted setting from a real
// value.
void CTextFrameStyle::GetTextFrameAttr(ArgFrame* frame, ScriptValue* result) {
  using namespace text_frame_checks;
  SprClearErrorState();
  // When this object is the document's own style its marks are dropped, so its elements are
  // reported with values. Other style objects keep their marks.
  if (m_pDocument && m_pDocument->GetTextFrameStyle() == this) m_unset.fill(0);
  Values& v = m_values;
  // Corrects the style itself, not just the answer. Some replacements differ from those in
  // TakeDefaults: a bad column spacing becomes 0 instead of 250, element7 becomes 10 instead of
  // 100, and the character spacing 0 instead of 10. Line spacing and character size are not
  // checked here.
  if (v.kumi > kMaxKumi) v.kumi = 0;
  if (v.element1 < 0 || v.element1 > 1) v.element1 = 0;
  if (v.rotation < 0 || v.rotation > kMaxRotation) v.rotation = 0;
  if (v.columnCount == 0 || v.columnCount > kMaxColumns) v.columnCount = kFallbackColumns;
  if (v.columnSpacing < 0 || v.columnSpacing > kMaxColumnSpacing) v.columnSpacing = 0;
  if (v.element6 > kMaxElement6) v.element6 = kMaxElement6;
  if (v.element7 < kMinElement7 || v.element7 > kMaxElement7) v.element7 = kMinElement7;
  if (v.charSpacing < kMinCharSpacing || v.charSpacing > kMaxCharSpacing) v.charSpacing = 0;

  // The inner block ends the builder's life before the finished record is stored into the
  // argument.
  ScriptValue values;
  {
    setup_records::RecordBuilder r(&values);
    size_t element = 0;
    // Counts an element whether it is written or left empty. The order of the calls below is
    // therefore the numbering, and it has to agree with the cases in SetTextFrameAttr.
    auto add = [&](auto append) {
      if (IsUnset(element)) {
        r.AppendEmpty();
      } else {
        append();
      }
      ++element;
    };
    add([&] { r.AppendByte(v.kumi); });
    add([&] { r.AppendByte(static_cast<uint8_t>(v.element1)); });
    add([&] { r.AppendShort(v.rotation); });
    add([&] { r.AppendByte(v.element3); });
    add([&] { r.AppendByte(v.columnCount); });
    // Kept in tenths and handed out in points: 250 reads as 25.0.
    add([&] { r.AppendDouble(v.columnSpacing * 0.1); });
    add([&] { r.AppendByte(v.element6); });
    add([&] { r.AppendShort(v.element7); });
    add([&] { r.AppendShort(v.charSpacing); });
    add([&] { r.AppendByte(v.element9); });
    add([&] { r.AppendDouble(v.lineSpacing * 0.1); });
    add([&] { r.AppendByte(v.element11); });
    add([&] { r.AppendByte(v.element12); });
    add([&] { r.AppendByte(v.element13); });
    add([&] { r.AppendBoolean(v.element14 != 0); });
    add([&] { r.AppendBoolean(v.element15 != 0); });
    add([&] { r.AppendBoolean(v.element16 != 0); });
    // element is 17 at this point, the Kanji font. A font that is not known is marked unset and
    // read as empty, and the mark stays after the call.
    const bool kanjiKnown = IsKnownFontText(v.kanjiFont);
    if (!kanjiKnown) m_unset[element] = 1;
    add([&] { r.AppendText(v.kanjiFont); });
    add([&] {
      // Equal fonts are answered with the marker text, which SetTextFrameAttr turns back into the
      // Kanji font's name.
      if (SameIgnoringCase(v.alphabetFont, v.kanjiFont)) {
        r.AppendText(kSameAsKanjiFont);
      } else {
        r.AppendText(v.alphabetFont);
      }
    });
    add([&] { r.AppendDouble(v.charSize * 0.1); });
    add([&] { r.AppendByte(v.element20); });
    add([&] { r.AppendText(v.element21); });
    add([&] { r.AppendByte(v.element22); });
  }
  setup_records::StoreIntoArgument(frame, 0, values);
  result->SetBoolean(true);
}

// Changes only the elements the macro supplied; a missing one keeps its value and is marked unset.
// Elements are stored one by one, so an error raised in a conversion leaves the earlier ones
// changed. Most ranges are not checked here but when GetTextFrameAttr reads the style.
void CTextFrameStyle::SetTextFrameAttr(ArgFrame* frame, ScriptValue* result) {
  SprClearErrorState();
  setup_records::RecordReader record(frame, 0);
  Values& v = m_values;
  for (size_t element = 0; element + 1 < kElementCount; ++element) {
    const ScriptValue& x = record.At(element);
    m_unset[element] = x.IsMissing() ? 1 : 0;
    if (x.IsMissing()) continue;
    switch (element) {
      case 0:
        v.kumi = static_cast<uint8_t>(x.ToByteChecked());
        break;
      case 1:
        v.element1 = x.ToBoolean() ? 1 : 0;
        break;
      case 2:
        v.rotation = x.ToShortChecked();
        break;
      case 3:
        v.element3 = static_cast<uint8_t>(x.ToByteChecked());
        break;
      case 4:
        v.columnCount = static_cast<uint8_t>(x.ToByteChecked());
        break;
      case 5: {
        const double points = x.ToReal();
        // The small amount moves the product away from zero before it is cut, so 24.99999999
        // counts as 25. It does not round: 2.59 points still give 25.
        const int32_t tenths =
            TruncateToInt32Checked(points * 10.0 + (points < 0 ? -0.00000005 : 0.00000005));
        // Tested before the narrowing cast, which would otherwise wrap the value: 3276.8 points
        // are 32768 tenths, one more than fits.
        if (tenths < INT16_MIN || tenths > INT16_MAX) SprRaiseError(SprErrOverflow);
        v.columnSpacing = static_cast<int16_t>(tenths);
        break;
      }
      case 6:
        v.element6 = static_cast<uint8_t>(x.ToByteChecked());
        break;
      case 7:
        v.element7 = x.ToShortChecked();
        break;
      case 8:
        v.charSpacing = x.ToShortChecked();
        break;
      case 9:
        v.element9 = static_cast<uint8_t>(x.ToByteChecked());
        break;
      case 10:
        // Rounds halves away from zero, while the column spacing above is cut.
        v.lineSpacing = TenthsRoundedFromHundredths(x.ToReal());
        break;
      case 11:
        v.element11 = static_cast<uint8_t>(x.ToByteChecked());
        break;
      case 12:
        v.element12 = static_cast<uint8_t>(x.ToByteChecked());
        break;
      case 13:
        v.element13 = static_cast<uint8_t>(x.ToByteChecked());
        break;
      case 14:
        v.element14 = x.ToBoolean() ? 1 : 0;
        break;
      case 15:
        v.element15 = x.ToBoolean() ? 1 : 0;
        break;
      case 16:
        v.element16 = x.ToBoolean() ? 1 : 0;
        break;
      case 17:
        // Elements run in ascending order, so a new Kanji font is in place before element 18 may
        // ask for the same one. A record that gives only the Kanji font leaves the alphabet font
        // as it was.
        CCharStyle::ApplyFontText(&v.kanjiFont, TextOf(x));
        break;
      case 18: {
        const std::u16string text = TextOf(x);
        // The marker is replaced by the present Kanji font and is not stored as a name.
        if (text == kSameAsKanjiFont) {
          v.alphabetFont = v.kanjiFont;
        } else {
          CCharStyle::ApplyFontText(&v.alphabetFont, text);
        }
        break;
      }
      case 19:
        v.charSize = PointsToTenths(x.ToReal());
        break;
      case 20:
        v.element20 = static_cast<uint8_t>(x.ToByteChecked());
        break;
      case 21:
        v.element21 = TextOf(x);
        break;
      case 22:
        v.element22 = static_cast<uint8_t>(x.ToByteChecked());
        break;
      default:
        break;
    }
  }
  // The last element lies outside the loop and affects only its mark: both a missing value and
  // false count as unset.
  const ScriptValue& last = record.At(kElementCount - 1);
  m_unset[kElementCount - 1] = last.IsMissing() || !last.ToBoolean() ? 1 : 0;
  result->SetBoolean(true);
}

// Asks the editor first, then the document's current style if that is another object and no frame
// is being edited, and otherwise uses its own font. What it finds is stored, so reading this
// property can change the style's Kanji font.
void CTextFrameStyle::GetFontFaceName(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  std::u16string fromEditor;
  if (m_pDocument->GetEditorKanjiFont(&fromEditor)) {
    m_values.kanjiFont = fromEditor;
  } else if (CTextFrameStyle* current = m_pDocument->GetTextFrameStyle();
             current && current != this &&
             m_pDocument->GetSetupInputMode() != ISetupDocument::kTextFrameEditMode) {
    m_values.kanjiFont = current->m_values.kanjiFont;
  }
  // Only the face part of the stored font text is answered, copied into a string to have it
  // terminated.
  const std::u16string face(FontTextFace(m_values.kanjiFont));
  result->InitFromScriptString(CScriptString(face.c_str()));
}

// A Japanese face becomes the Kanji font, any other the alphabet font;
// where it goes depends on what the document is doing.
void CTextFrameStyle::PutFontFaceName(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  // Without a text editor the put is ignored and not even the style changes.
  if (!m_pDocument->HasTextEditor()) return;
  CScriptString holder;
  frame->GetStringArg(0, holder);
  const std::u16string face(holder.View());
  const bool japanese = IsJapaneseFont(face.c_str()) != FALSE;
  // A reference to the field itself, so the call below updates this style before the font is
  // passed on.
  std::u16string& font = japanese ? m_values.kanjiFont : m_values.alphabetFont;
  CCharStyle::ApplyFontText(&font, face);
  const bool inEditMode = m_pDocument->GetSetupInputMode() == ISetupDocument::kTextFrameEditMode;
  CTextFrameStyle* current = m_pDocument->GetTextFrameStyle();
  // Selected frames come first outside frame editing, then the text being edited, then the
  // document's current style. Just one of them receives the font. The commands are passed no font,
  // so it has to be stored before they run.
  if (!inEditMode && m_pDocument->CountSelectedTextFrames() > 0) {
    m_pDocument->RunTextCommand(japanese ? kApplyFrameKanjiFontCommand
                                         : kApplyFrameAlphabetFontCommand);
  } else if (m_pDocument->IsTextEditing()) {
    // There may be no character style to fill; the command runs in either case.
    if (CCharStyle* chars = m_pDocument->GetChangeCharStyle()) {
      (japanese ? chars->m_kanjiFont : chars->m_alphabetFont) = font;
    }
    m_pDocument->RunTextCommand(japanese ? kApplyKanjiFontCommand : kApplyAlphabetFontCommand);
  } else if (current && current != this) {
    (japanese ? current->m_values.kanjiFont : current->m_values.alphabetFont) = font;
  }
}

// Readable without a document: then the style's own size.
void CTextFrameStyle::GetCharSize(ArgFrame*, ScriptValue* result) {
  SprClearErrorState();
  // Starts from the style's own size, which stays the answer when none of the sources below
  // applies. Unlike GetFontFaceName, the reading is not stored.
  int32_t tenths = m_values.charSize;
  if (m_pDocument) {
    CTextFrameStyle* current = m_pDocument->GetTextFrameStyle();
    int32_t edited = 0;
    std::vector<uint8_t> record;
    if (m_pDocument->GetEditorCharSize(&edited)) {
      // Only a single selected frame has one definite size, so with several the current style
      // answers instead.
      tenths = edited;
    } else if (m_pDocument->GetSetupInputMode() != ISetupDocument::kTextFrameEditMode &&
               m_pDocument->CountSelectedTextFrames() == 1 &&
               m_pDocument->ReadSelectedTextFrame(&record)) {
      // The record holds the size as an unsigned 16-bit number in internal units, which is
      // converted to the tenths used here.
      tenths =
          InternalToTenthPoint(shared::ReadU16LE(record.data() + figures::kTextFrameCharSizeAt));
    } else if (current) {
      tenths = current->m_values.charSize;
    }
  }
  result->SetDouble(tenths * 0.1);
}

void CTextFrameStyle::PutCharSize(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  if (!m_pDocument->HasTextEditor()) return;
  // Stored in this style first, whichever target is then chosen.
  m_values.charSize = PointsToTenths(frame->GetRealArg(0));
  CTextFrameStyle* current = m_pDocument->GetTextFrameStyle();
  // Edited text is tried before selected frames here, the reverse of the order in PutFontFaceName.
  if (m_pDocument->IsTextEditing()) {
    if (CCharStyle* chars = m_pDocument->GetChangeCharStyle())
      chars->m_charSize = m_values.charSize;
    m_pDocument->RunTextCommand(kApplyEditedSizeCommand);
  } else if (m_pDocument->GetSetupInputMode() != ISetupDocument::kTextFrameEditMode &&
             m_pDocument->CountSelectedTextFrames() > 0) {
    m_pDocument->RunTextCommand(kApplyFrameSizeCommand);
  } else if (current) {
    current->m_values.charSize = m_values.charSize;
  }
}

void CTextFrameStyle::GetTextFrameKumi(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  result->SetLong(m_values.kumi);
}

void CTextFrameStyle::PutTextFrameKumi(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  // The cast loses nothing, since the table limits the argument to 0 to 6.
  m_values.kumi = static_cast<uint8_t>(frame->GetLongArg(0));
}

void CTextFrameStyle::GetCheckStatus(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  setup_records::RecordBuilder record(result);
  for (int16_t state : m_checkStates) {
    // -1 stands for an undecided state and reads as empty; PutCheckStatus turns an empty element
    // back into -1.
    if (state == -1) {
      record.AppendEmpty();
    } else {
      record.AppendShort(state);
    }
  }
}

void CTextFrameStyle::PutCheckStatus(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  setup_records::RecordReader record(frame, 0);
  for (size_t i = 0; i < m_checkStates.size() && i < record.Count(); ++i) {
    // Emptiness is tested before the conversion, so an empty element is kept apart from the number
    // 0. States past the end of a shorter record stay unchanged.
    m_checkStates[i] = record.IsEmptyAt(i) ? int16_t{-1} : record.At(i).ToShortChecked();
  }
}

void CTextFrameStyle::GetTextRange(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  // Cleared before asking, so a failed request cannot leave the previous text behind. The text is
  // requested only during frame editing, and an empty one is answered as an empty value.
  m_textRange.clear();
  if (m_pDocument->GetSetupInputMode() != ISetupDocument::kTextFrameEditMode ||
      !m_pDocument->GetEditedText(&m_textRange) || m_textRange.empty()) {
    result->SetEmpty();
    return;
  }
  result->InitFromScriptString(CScriptString(m_textRange.c_str()));
}

namespace text_frame_style_binding {

constexpr int kTextFrameKind = 22;
// The kind takes the low five bits of its word, so the other bits must be masked off before the
// comparison with 22.
constexpr uint16_t kKindMask = 0x1F;
constexpr int kFitModes = 3;
// A simple frame's rules and its fit.
constexpr uint8_t kSimpleRuleLength = 100;

// The settings of a text-frame record as the style keeps them: rotation as
// 360 - angle (0 for 0), sizes and spacings in tenths and percent.
CTextFrameStyle::Values ValuesOfRecord(const uint8_t* r, const CTextFrameStyle::Values& base,
                                       int* fitValue) {
  using namespace figures;
  // Starting from the given values keeps what the record is not asked for, such as the fonts, as
  // it was.
  CTextFrameStyle::Values v = base;
  // A simple frame stores its character size and spacing at other places, and its size shares a
  // word with other bits, hence the mask below.
  const bool simple = IsSimpleTextFrame(r);
  const uint16_t composition = shared::ReadU16LE(r + kTextFrameNameFlagsAt);
  v.kumi = static_cast<uint8_t>(
      CTextFrameStyle::KumiFromRecord(composition & kTextFrameWritingModeMask));
  const int16_t angle = shared::ReadI16LE(r + kTextFrameRotationAt);
  // Zero is handled apart because 360 - 0 would pass the largest rotation, 359. An angle of 90
  // becomes 270.
  v.rotation = static_cast<int16_t>(angle == 0 ? 0 : 360 - angle % 360);
  const int32_t size = simple ? shared::ReadU16LE(r + kSimpleTextFrameCharSizeAt) &
                                    kSimpleTextFrameCharSizeMask
                              : shared::ReadU16LE(r + kTextFrameCharSizeAt);
  v.charSize = InternalToTenthPoint(size);
  v.charSpacing = static_cast<int16_t>(Fixed1024ToPercent(
      shared::ReadI16LE(r + (simple ? kSimpleTextFrameCharSpacingAt : kTextFrameCharSpacingAt))));
  v.lineSpacing = InternalToTenthPoint(shared::ReadI16LE(r + kTextFrameLineSpacingAt));
  // The alignment is a two-bit field, of which only the value 2 sets this element.
  v.element12 = ((composition >> kTextFrameAlignmentShift) & 3) == 2 ? 1 : 0;
  v.element22 = shared::ReadU16LE(r + kTextFrameTransparencyAt) == kTextFrameTransparent ? 1 : 0;
  // Columns, rule and fit are not read for a simple frame. Fixed values stand in for them, so it
  // can still be compared with other frames when merging.
  if (simple) {
    v.columnCount = 1;
    v.columnSpacing = 0;
    v.element6 = 0;
    v.element7 = kSimpleRuleLength;
    *fitValue = CTextFrameStyle::FitValueOfMode(0);
    return v;
  }
  v.columnCount = static_cast<uint8_t>(shared::ReadU16LE(r + kTextFrameColumnCountAt));
  v.columnSpacing =
      static_cast<int16_t>(InternalToTenthPoint(shared::ReadI16LE(r + kTextFrameColumnGapAt)));
  v.element6 = static_cast<uint8_t>(r[kTextFrameRuleKindAt] & kTextFrameRuleKindMask);
  v.element7 = r[kTextFrameRuleLengthAt];
  *fitValue = CTextFrameStyle::FitValueOfMode(shared::ReadU16LE(r + kTextFrameFitAt) &
                                              kTextFrameFitMask);
  return v;
}

}  // namespace text_frame_style_binding

// Turns modes 0, 1 and 2 into the bits 1, 2 and 4, so the fits of several frames can be combined
// in one number. A mode outside that range counts as mode 0.
int CTextFrameStyle::FitValueOfMode(int mode) {
  return mode >= 0 && mode < kFitModes ? 1 << mode : 1;
}

// The lowest set bit wins, so a combined value of 6 gives mode 1. A value without any of the three
// bits gives mode 0.
int CTextFrameStyle::FitModeOfValue(int value) {
  for (int mode = 0; mode < kFitModes; ++mode) {
    if (value & (1 << mode)) return mode;
  }
  return 0;
}

// With merge false the record replaces the settings and clears most marks. With merge true the
// settings stay and only differences are marked: a frame of size 120 after one of 105 leaves 105
// and marks the size as mixed.
void CTextFrameStyle::ReadRecordIntoStyle(const uint8_t* record, bool merge) {
  int fit = 0;
  const Values v = ValuesOfRecord(record, m_values, &fit);
  Values& s = m_values;
  // Each item the record gives: taken, or with merge marked mixed when it
  // differs.
  auto item = [&](size_t element, auto Values::*field) {
    if (!merge) {
      s.*field = v.*field;
      m_unset[element] = 0;
    } else if (s.*field != v.*field) {
      m_unset[element] = 1;
    }
  };
  item(kKumiElement, &Values::kumi);
  item(kRotationElement, &Values::rotation);
  item(kColumnCountElement, &Values::columnCount);
  item(kColumnSpacingElement, &Values::columnSpacing);
  item(kRuleKindElement, &Values::element6);
  item(kRuleLengthElement, &Values::element7);
  item(kCharSpacingElement, &Values::charSpacing);
  item(kLineSpacingElement, &Values::lineSpacing);
  item(kCharSizeElement, &Values::charSize);
  // Elements 12 and 22 keep their unset flags when read.
  if (!merge) {
    s.element12 = v.element12;
    s.element22 = v.element22;
  } else {
    if (s.element12 != v.element12) m_unset[kAlignmentElement] = 1;
    if (s.element22 != v.element22) m_unset[kTransparentElement] = 1;
  }
  // Fits are collected, not marked as mixed: a frame with mode 0 and one with mode 2 give 1 | 4 =
  // 5.
  s.element3 = static_cast<uint8_t>(merge ? (s.element3 | fit) : fit);
  if (!merge) m_unset[kFitElement] = 0;
}

// Clears the marks and then reads the frames in order. If no record is usable, the settings remain
// as they were, without marks.
void CTextFrameStyle::RefreshFromFrames(const std::vector<std::vector<uint8_t>>& records) {
  m_unset.fill(0);
  bool first = true;
  for (const std::vector<uint8_t>& record : records) {
    // The length is tested first, because the kind word and the fields read later lie in the
    // record's head. Short records and other figure kinds are skipped.
    if (record.size() < static_cast<size_t>(figures::kTextFrameHeadBytes) ||
        (shared::ReadU16LE(record.data() + figures::kKindWordAt) & kKindMask) != kTextFrameKind) {
      continue;
    }
    // first changes only after a usable record, so skipped ones at the start do not make the first
    // real frame merge into old settings.
    ReadRecordIntoStyle(record.data(), !first);
    first = false;
  }
}

CTextFrameStyle* CreateTextFrameStyleObject(ISetupDocument* document) {
  CTextFrameStyle* object = shared::CreateBoundObject<CTextFrameStyle>();
  // Kept as a plain pointer without a reference; some properties also work while it is null.
  object->m_pDocument = document;
  return object;
}
