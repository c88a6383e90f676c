// The text attribute commands of the macros: the setters write the given
// values into the application's change styles (each written member given,
// every other member left out) and let the text-frame editor apply them as
// one of its text commands; the queries report the attributes at the caret.
#include <algorithm>
#include <array>
#include <string>

#include "bwpre/MacroCommandObjects.h"
#include "commands/MacroCommandSet.h"
#include "commands/MacroObjectRefs.h"
#include "commands/MacroTextMode.h"
#include "objectmodel/attributes/CharStyle.h"
#include "objectmodel/attributes/TextFrameStyle.h"
#include "shell/DravDoc.h"
#include "shell/services/UnitConversions.h"
#include "text/TextFrameEditor.h"

namespace {

// The editor shows this when it refuses a text command.
constexpr LONG kMsgTextCommandRefused = 0x2020B46;
constexpr LONG kInquireButtonSet = 1;
constexpr shared::DocumentErrorCode kErrNoCaretCharacter = 0x2020BC2;
constexpr shared::DocumentErrorCode kErrAttributeValue = 0x2020BE9;
constexpr int kTenthsPerPoint = 10;
// This limit and the next are compared with amounts already multiplied by kTenthsPerPoint, so 999
// admits up to 99.9 and 3000 up to 300.0.
constexpr int32_t kMaxBaseShift = 999;
constexpr int32_t kMaxLineValue = 3000;
constexpr int16_t kMaxEvenSpaceColumns = 40;
constexpr int16_t kMaxIndent = 99;
// Counted in char16_t units, so a character written as a surrogate pair takes two of them.
constexpr size_t kMaxFontNameUnits = 74;
constexpr int kAttrSuperscriptClass = 40;

// The editor's text commands.
constexpr int kCmdCharSize = 5015;
constexpr int kCmdResetFonts = 5021;
constexpr int kCmdShape = 5022;
constexpr int kCmdDecoration = 5023;
constexpr int kCmdCharColor = 5024;
constexpr int kCmdWidthConversion = 5025;
constexpr int kCmdAlignment = 5026;
constexpr int kCmdBaseShift = 5027;
constexpr int kCmdSuperscript = 5028;
constexpr int kCmdIndents = 5029;
constexpr int kCmdCharSpacing = 5030;
constexpr int kCmdLineValue = 5031;
constexpr int kCmdEvenSpace = 5032;
// The indent state that leaves the frame style's indents alone.
constexpr int32_t kIndentsUnchanged = 3;

// Quantisation of the shape values of 77 into codes 0-7, and the value
// 326 reports for each code. -1 is an invalid value.
constexpr int kInvalidCode = -1;
// kSlantOfCode has one entry for each code from 0 to this one, so a higher limit needs a longer
// table.
constexpr int kLastCode = 7;
int ScaleCode(int32_t percent) {
  if (percent < 0) return kInvalidCode;
  if (percent < 50) return 0;
  // Steps of 25 from 50 up, rounded down: 50 gives 1, 100 and 120 both give 3, 200 and above give
  // 7.
  return std::min((percent - 25) / 25, kLastCode);
}
int RotationCode(int32_t degrees) {
  if (degrees < 0) return kInvalidCode;
  // Full turns drop out first, so 360 gives 0 and 405 gives 1. Angles between two steps go down:
  // 100 gives 2, which reads back as 90.
  return std::min((degrees % 360) / 45, kLastCode);
}
// There is no invalid slant, so any angle gets a code. Positive angles go to the step nearer 0 and
// negative ones to the step further from it: 15 gives 5, read back as 10, while -15 gives 2, read
// back as -20. Likewise 5 gives 0 but -5 gives 3, read back as -10. Anything below -20 gives 1.
// Code 4 is not produced here, though kSlantOfCode has an entry for it.
int SlantCode(int32_t degrees) {
  if (degrees >= 30) return 7;
  if (degrees >= 20) return 6;
  if (degrees >= 10) return 5;
  if (degrees >= 0) return 0;
  if (degrees >= -10) return 3;
  if (degrees >= -20) return 2;
  return 1;
}
int StepCode(int32_t value, int step) {
  if (value < 0) return kInvalidCode;
  // Rounds down to a whole step: a weight of 7 with step 3 gives 2, and 21 or more gives 7.
  return std::min(value / step, kLastCode);
}
constexpr int kWeightStep = 3;
constexpr int kOutlineStep = 2;
constexpr int16_t kSlantOfCode[] = {0, -30, -20, -10, 0, 10, 20, 30};
// Gives the lower end of the step that ScaleCode rounded to: code 1 is 50, 3 is 100, 7 is 200.
// Code 0 stands for 0-49 and is treated apart, because the formula would answer 25 for it.
int16_t ScaleOfCode(int code) { return static_cast<int16_t>(code == 0 ? 0 : 25 * (code + 1)); }

// A pick-up that found no character at the caret leaves nothing to read.
void RequirePicked(int picked) {
  // The queries read the change style straight after this test, so a failed pick-up has to end the
  // command before a value that is not the caret's gets reported.
  if (!picked) ThrowDocumentError(kErrNoCaretCharacter);
}

// Used before the pick-ups whose outcome is not tested. The caret may stand behind the last
// character: with 5 characters, index 5 has none, hence >= and not >. An empty text is refused for
// the same reason.
void RequireCaretCharacter(const CTextFrameEditor* editor) {
  if (editor->CaretRecord().index >= editor->CharCount()) ThrowDocumentError(kErrNoCaretCharacter);
}

// A change style that changes nothing until members are written.
void LeaveAllOut(CCharStyle* style) {
  // Must run before WriteMember, which clears the unset mark of its own attribute; run afterwards,
  // it would cancel what was written. It also drops whatever an earlier command had written or
  // picked up.
  for (int a = 0; a < CCharStyle::kAttributeCount; ++a) {
    style->SetUnset(static_cast<CCharStyle::Attribute>(a), true);
  }
}

// An attribute counts as given only when its field is written and its unset mark is cleared, so
// the two are kept together here. The cast narrows the value to the type of the field, so range
// checks belong before the call.
template <typename Field, typename Value>
void WriteMember(CCharStyle* style, CCharStyle::Attribute attribute, Field& field, Value value) {
  field = static_cast<Field>(value);
  style->SetUnset(attribute, false);
}

}  // namespace

void CMacroCommandSet::RunTextCommand(CTextFrameEditor* editor, int command) const {
  // A refusal is shown as a message and not raised as an error, so the setter that called this
  // returns without knowing of it.
  if (!editor->ApplyTextCommand(command)) {
    document_->FireInquire(kMsgTextCommandRefused, kInquireButtonSet, 1);
  }
}

// 79: mode 0-1, size 1.0-250.0 points (kept in tenths), adjust 0-1.
void CMacroCommandSet::SetCharSize() {
  // All arguments are checked before the change style is touched, so a refused call leaves the
  // style as it was.
  CTextFrameEditor* editor = RequireTextSelection();
  int16_t mode = 0;
  int16_t adjust = 0;
  if (!args_->GetShortInRange(0, &mode, 0, 1)) Raise(kErrBadArgument);
  // The size is read in mode 1 only; in mode 0 argument 1 is ignored. 10.5 points become 105, and
  // the limits below are in tenths as well.
  const int32_t tenths = mode == 1 ? RoundToInt32(args_->GetDouble(1) * kTenthsPerPoint) : 0;
  if (mode == 1 && (tenths < CTextFrameEditor::kMinCharSizeTenths ||
                    tenths > CTextFrameEditor::kMaxCharSizeTenths)) {
    Raise(kErrBadArgument);
  }
  const bool adjustGiven = !args_->IsMissing(2);
  if (adjustGiven && !args_->GetShortInRange(2, &adjust, 0, 1)) Raise(kErrBadArgument);
  CCharStyle* style = document_->GetChangeCharStyle();
  LeaveAllOut(style);
  // The switch is the member's boolean form: set, each character keeps its
  // own size; cleared, the size written applies.
  if (mode == 1) WriteMember(style, CCharStyle::kCharSize, style->m_charSize, tenths);
  // Assigned in both modes, or the choice of an earlier call would remain in the style and
  // contradict the mode given now.
  style->m_individualSize = mode == 1 ? 0 : 1;
  if (adjustGiven) WriteMember(style, CCharStyle::kCharAdjustment, style->m_charAdjustment, adjust);
  RunTextCommand(editor, kCmdCharSize);
}

// 327: the size at the caret, answered in document units, as points.
void CMacroCommandSet::GetCharSize() {
  CTextFrameEditor* editor = RequireTextEdit(0);
  RequirePicked(editor->PickCharSize());
  // A character without a size of its own has the frame's.
  int32_t tenths = document_->GetChangeCharStyle()->m_charSize;
  // The base size is in the internal unit while the character's own is already in tenths, so only
  // the fallback is converted. 105 is then answered as 10.5.
  if (tenths <= 0) tenths = InternalToTenthPoint(editor->BaseSize());
  result_->SetDouble(tenths * 0.1);
}

void CMacroCommandSet::SetCharColor() {
  // Needs an open frame but, unlike the size and shape setters, no selected text.
  CTextFrameEditor* editor = RequireTextEdit(0);
  const int32_t colour = args_->GetColor(0);
  CCharStyle* style = document_->GetChangeCharStyle();
  LeaveAllOut(style);
  WriteMember(style, CCharStyle::kCharColor, style->m_charColor, colour);
  RunTextCommand(editor, kCmdCharColor);
}

void CMacroCommandSet::GetCharColor() {
  // The pick-up delivers the caret's colour in the same change style the setter writes to, which
  // is where the next line reads it.
  RequirePicked(RequireTextEdit(0)->PickCharColor());
  result_->SetColor(document_->GetChangeCharStyle()->m_charColor);
}

// 77: horizontal and vertical scale, rotation, slant, weight, outline,
// reverse, each optional, stored as their codes.
void CMacroCommandSet::SetCharShape() {
  CTextFrameEditor* editor = RequireTextSelection();
  // Work is done in two passes: the first turns the arguments into codes and refuses bad ones, the
  // second writes them. A bad last argument therefore leaves the style untouched.
  std::array<int, 7> codes{};
  std::array<bool, 7> given{};
  for (int16_t i = 0; i < 7; ++i) {
    given[i] = !args_->IsMissing(i);
    if (!given[i]) continue;
    const int32_t value = args_->GetLong(i);
    switch (i) {
      case 0:
      case 1:
        codes[i] = ScaleCode(value);
        break;
      case 2:
        codes[i] = RotationCode(value);
        break;
      case 3:
        codes[i] = SlantCode(value);
        break;
      case 4:
        codes[i] = StepCode(value, kWeightStep);
        break;
      case 5:
        codes[i] = StepCode(value, kOutlineStep);
        break;
      default:
        // The reverse flag is stored as it is; anything but 0 and 1 gets the invalid code and is
        // refused after the switch, just like a negative scale.
        codes[i] = value == 0 || value == 1 ? value : kInvalidCode;
        break;
    }
    if (codes[i] == kInvalidCode) Raise(kErrBadArgument);
  }
  CCharStyle* style = document_->GetChangeCharStyle();
  LeaveAllOut(style);
  // The rows stand in argument order, since one index picks both the code and its row: argument 3,
  // the slant, lands in m_italic and argument 4, the weight, in m_bold. A moved row would send
  // values to the wrong member.
  const struct {
    CCharStyle::Attribute attribute;
    int16_t CCharStyle::*member;
  } members[] = {{CCharStyle::kHScaling, &CCharStyle::m_hScaling},
                 {CCharStyle::kVScaling, &CCharStyle::m_vScaling},
                 {CCharStyle::kRotation, &CCharStyle::m_rotateAngle},
                 {CCharStyle::kItalic, &CCharStyle::m_italic},
                 {CCharStyle::kBold, &CCharStyle::m_bold},
                 {CCharStyle::kOutline, &CCharStyle::m_openFace},
                 {CCharStyle::kReverse, &CCharStyle::m_reverse}};
  for (size_t i = 0; i < codes.size(); ++i) {
    if (given[i]) WriteMember(style, members[i].attribute, style->*members[i].member, codes[i]);
  }
  RunTextCommand(editor, kCmdShape);
}

void CMacroCommandSet::GetCharShape() {
  RequirePicked(RequireTextEdit(0)->PickCharShape());
  // The answers go back through the arguments, using the parameter list of 77 because the query
  // has the same seven values in the same order as the setter.
  const ParametersRef parameters(args_->GetParameters(77));
  if (!parameters) Raise(kErrNoTarget);
  const CCharStyle* style = document_->GetChangeCharStyle();
  const int16_t shape[] = {style->m_hScaling, style->m_vScaling, style->m_rotateAngle,
                           style->m_italic,   style->m_bold,     style->m_openFace,
                           style->m_reverse};
  // The clamp keeps the index of kSlantOfCode within its eight entries even if the style holds a
  // number outside 0-7.
  const auto code = [&shape](int i) { return std::clamp<int>(shape[i], 0, kLastCode); };
  // Each code is answered as one value of its step, so a query need not return what was set: a
  // weight of 8 comes back as 6, an outline of 5 as 4. The reverse flag is no code and skips the
  // clamp.
  const int16_t values[] = {ScaleOfCode(code(0)),
                            ScaleOfCode(code(1)),
                            static_cast<int16_t>(code(2) * 45),
                            kSlantOfCode[code(3)],
                            static_cast<int16_t>(code(4) * kWeightStep),
                            static_cast<int16_t>(code(5) * kOutlineStep),
                            shape[6]};
  for (int16_t i = 0; i < 7; ++i) result_->SetArgShort(values[i], i, parameters->ParameterAt(i));
}

// 83: underline, strike-through, upper line, pattern, border (each
// optional, in range) and the decoration colour.
void CMacroCommandSet::SetCharDecoration() {
  CTextFrameEditor* editor = RequireTextSelection();
  // The inclusive upper limit of each argument, in argument order; the lower limit is 0 for all
  // five.
  const int16_t maxima[] = {15, 3, 15, 7, 15};
  std::array<int16_t, 5> values{};
  for (int16_t i = 0; i < 5; ++i) {
    if (!args_->IsMissing(i) && !args_->GetShortInRange(i, &values[i], 0, maxima[i])) {
      Raise(kErrBadArgument);
    }
  }
  CCharStyle* style = document_->GetChangeCharStyle();
  LeaveAllOut(style);
  const struct {
    CCharStyle::Attribute attribute;
    int16_t CCharStyle::*member;
  } members[] = {{CCharStyle::kUnderline, &CCharStyle::m_underLine},
                 {CCharStyle::kStrikeThrough, &CCharStyle::m_strikeThrough},
                 {CCharStyle::kOverline, &CCharStyle::m_upperLine},
                 {CCharStyle::kPattern, &CCharStyle::m_pattern},
                 {CCharStyle::kCharBorder, &CCharStyle::m_charBorder}};
  for (int16_t i = 0; i < 5; ++i) {
    // An omitted argument has 0 in values, just like one given as 0, so IsMissing is asked again.
    // Without that test, leaving out the underline would remove it.
    if (!args_->IsMissing(i)) {
      WriteMember(style, members[i].attribute, style->*members[i].member, values[i]);
    }
  }
  // The colour has its own reader and no range to check, so it stays outside the table.
  if (!args_->IsMissing(5)) {
    WriteMember(style, CCharStyle::kDecoColor, style->m_decoColor, args_->GetColor(5));
  }
  RunTextCommand(editor, kCmdDecoration);
}

void CMacroCommandSet::GetCharDecoration() {
  RequirePicked(RequireTextEdit(0)->PickCharDecoration());
  const ParametersRef parameters(args_->GetParameters(83));
  if (!parameters) Raise(kErrNoTarget);
  const CCharStyle* style = document_->GetChangeCharStyle();
  const int16_t decoration[] = {style->m_underLine, style->m_strikeThrough, style->m_upperLine,
                                style->m_pattern, style->m_charBorder};
  // These five were stored as given, so they need no decoding on the way back.
  for (int16_t i = 0; i < 5; ++i) {
    result_->SetArgShort(decoration[i], i, parameters->ParameterAt(i));
  }
  result_->SetArgColor(style->m_decoColor, 5, parameters->ParameterAt(5));
}

void CMacroCommandSet::ResetTextFonts() { RunTextCommand(RequireTextSelection(), kCmdResetFonts); }

// 75: 1 or 2, stored as value - 1.
void CMacroCommandSet::SetWidthConversion() {
  CTextFrameEditor* editor = RequireTextSelection();
  int16_t value = 0;
  if (!args_->GetShortInRange(0, &value, 1, 2)) Raise(kErrBadArgument);
  // The value travels in the editor under the command's number and not in the change style, and
  // has to be there before the command runs.
  editor->SetTextCommandValue(kCmdWidthConversion, value - 1);
  RunTextCommand(editor, kCmdWidthConversion);
}

// 72: 0-3 (omitted 0); 0 is stored as 3, the others as value - 1.
void CMacroCommandSet::SetTextAlignment() {
  CTextFrameEditor* editor = RequireTextSelection();
  int16_t value = 0;
  // The value stays 0 when the argument is omitted, so an omission and an explicit 0 both store 3,
  // while 1, 2 and 3 store 0, 1 and 2.
  if (!args_->IsMissing(0) && !args_->GetShortInRange(0, &value, 0, 3)) Raise(kErrBadArgument);
  editor->SetTextCommandValue(kCmdAlignment, value == 0 ? 3 : value - 1);
  RunTextCommand(editor, kCmdAlignment);
}

// 695: 0-7, the superscript entry type value + 1.
void CMacroCommandSet::SetSuperscriptKind() {
  CTextFrameEditor* editor = RequireTextEdit(0);
  int16_t value = 0;
  if (!args_->GetShortInRange(0, &value, 0, 7)) Raise(kErrBadArgument);
  editor->SetTextCommandValue(kCmdSuperscript, value + 1);
  RunTextCommand(editor, kCmdSuperscript);
}

// 85: mode 0 clears the base shift, 1 adds the negated amount (clamped),
// 2 sets it; amounts in tenths within -999..999.
void CMacroCommandSet::SetBaseShift() {
  CTextFrameEditor* editor = RequireTextEdit(0);
  int16_t mode = 0;
  if (!args_->IsMissing(0) && !args_->GetShortInRange(0, &mode, 0, 2)) Raise(kErrBadArgument);
  // An omitted amount counts as 0, so mode 2 without one writes a shift of 0, the same as mode 0.
  const int32_t tenths =
      args_->IsMissing(1) ? 0 : RoundToInt32(args_->GetDouble(1) * kTenthsPerPoint);
  // Mode 0 makes no use of the amount, so its range does not matter there.
  if (mode != 0 && (tenths < -kMaxBaseShift || tenths > kMaxBaseShift)) Raise(kErrBadArgument);
  CCharStyle* style = document_->GetChangeCharStyle();
  int32_t shift = 0;
  // The stored sign is the opposite of the macro's. With -20 held in the style, mode 1 and an
  // amount of 1.5 give -20 - 15 = -35, which GetBaseShift answers as 3.5. The clamp is needed
  // because legal amounts can add up beyond the limit: -990 - 15 ends at -999.
  if (mode == 1) shift = std::clamp(style->m_baseShift - tenths, -kMaxBaseShift, kMaxBaseShift);
  if (mode == 2) shift = -tenths;
  LeaveAllOut(style);
  WriteMember(style, CCharStyle::kBaseShift, style->m_baseShift, shift);
  RunTextCommand(editor, kCmdBaseShift);
}

void CMacroCommandSet::GetBaseShift() {
  RequirePicked(RequireTextEdit(0)->PickBaseShift());
  // The factor undoes both the tenths and the sign: a stored -25 is answered as 2.5.
  result_->SetDouble(document_->GetChangeCharStyle()->m_baseShift * -0.1);
}

// 81: mode 1 sets the spacing (a percentage, as 1024ths and back) and the
// relative flag; mode 0 spacing 0, relative.
void CMacroCommandSet::SetCharSpacing() {
  CTextFrameEditor* editor = RequireTextEdit(0);
  int16_t mode = 0;
  int16_t value = 0;
  int16_t relative = 1;
  // All three arguments are checked in either mode, although mode 0 then ignores the last two; a
  // spacing of 300 is refused even there.
  if ((!args_->IsMissing(0) && !args_->GetShortInRange(0, &mode, 0, 1)) ||
      (!args_->IsMissing(1) && !args_->GetShortInRange(1, &value, -200, 200)) ||
      (!args_->IsMissing(2) && !args_->GetShortInRange(2, &relative, 0, 1))) {
    Raise(kErrBadArgument);
  }
  CCharStyle* style = document_->GetChangeCharStyle();
  LeaveAllOut(style);
  const int32_t spacing = mode == 1 ? Fixed1024ToPercent(PercentToFixed1024(value)) : 0;
  // Both attributes are written in both modes, so mode 0 actively sets a spacing of 0 instead of
  // leaving the old one in place.
  WriteMember(style, CCharStyle::kCharSpacing, style->m_charSpacing, spacing);
  WriteMember(style, CCharStyle::kRelCharSpacing, style->m_relCharSpacing,
              mode == 1 ? relative : 1);
  RunTextCommand(editor, kCmdCharSpacing);
}

void CMacroCommandSet::GetCharSpacing() {
  RequirePicked(RequireTextEdit(0)->PickCharSpacing());
  result_->SetShort(static_cast<int16_t>(document_->GetChangeCharStyle()->m_charSpacing));
}

// 464: mode 1 stores the value (tenths, -3000..3000) in the editor; mode 0
// switches it off.
void CMacroCommandSet::SetEditorLineSpacing() {
  CTextFrameEditor* editor = RequireTextSelection();
  int16_t mode = 0;
  if (!args_->GetShortInRange(0, &mode, 0, 1)) Raise(kErrBadArgument);
  CTextFrameStyle* frames = document_->GetChangeTextFrameStyle();
  if (mode == 1) {
    const int32_t tenths = RoundToInt32(args_->GetDouble(1) * kTenthsPerPoint);
    if (tenths < -kMaxLineValue || tenths > kMaxLineValue) Raise(kErrBadArgument);
    // The amount is kept twice: here for the command, where GetEditorLineSpacing also looks for
    // it, and in the change text-frame style. 1.5 is stored as 15 in both.
    editor->SetTextCommandValue(kCmdLineValue, tenths);
    frames->m_lineSpace = tenths;
  }
  // The line-spacing state: 1 the value is applied, 0 the entries go.
  frames->m_checkStates[0] = mode == 1 ? 1 : 0;
  // The editor's switch runs the other way round from m_checkStates: 0 applies the value and 1
  // takes it away. Mode 1 thus gives state 1 and switch 0.
  editor->SetTextCommandSwitch(kCmdLineValue, mode == 1 ? 0 : 1);
  RunTextCommand(editor, kCmdLineValue);
}

void CMacroCommandSet::GetEditorLineSpacing() {
  CTextFrameEditor* editor = RequireTextEdit(0);
  RequireCaretCharacter(editor);
  // The spacing is afterwards read from the editor's command value and not from a change style,
  // unlike the character attributes.
  editor->PickLineSpacing();
  result_->SetDouble(editor->GetTextCommandValue(kCmdLineValue) * 0.1);
}

// 285: mode 1 stores the column count 1-40; mode 0 switches it off.
void CMacroCommandSet::SetEvenSpaceColumns() {
  CTextFrameEditor* editor = RequireTextSelection();
  int16_t mode = 0;
  int16_t columns = 0;
  // The column count is looked at in mode 1 only. Its limit of 40 also keeps the cast to uint8_t
  // below from losing anything.
  if (!args_->GetShortInRange(0, &mode, 0, 1) ||
      (mode == 1 && !args_->GetShortInRange(1, &columns, 1, kMaxEvenSpaceColumns))) {
    Raise(kErrBadArgument);
  }
  if (mode == 1) {
    document_->GetChangeTextFrameStyle()->m_textEvenSpaceColumn = static_cast<uint8_t>(columns);
  }
  // The switch has the same sense as for the line spacing. In mode 0 the count held in the frame
  // style stays as it was.
  editor->SetTextCommandSwitch(kCmdEvenSpace, mode == 1 ? 0 : 1);
  RunTextCommand(editor, kCmdEvenSpace);
}

void CMacroCommandSet::GetEvenSpaceColumns() {
  // The 1 admits an editor without an open frame; the next line still demands a character at the
  // caret.
  CTextFrameEditor* editor = RequireTextEdit(1);
  RequireCaretCharacter(editor);
  editor->ReportEvenSpacing();
  result_->SetShort(document_->GetChangeTextFrameStyle()->m_textEvenSpaceColumn);
}

// 411: mode 1 stores the four indents (0..99 twice, -99..99 twice).
void CMacroCommandSet::SetIndentPositions() {
  CTextFrameEditor* editor = RequireTextEdit(0);
  int16_t mode = 0;
  if (!args_->GetShortInRange(0, &mode, 0, 1)) Raise(kErrBadArgument);
  std::array<int16_t, 4> indents{};
  if (mode == 1) {
    for (int16_t i = 0; i < 4; ++i) {
      // Argument 0 is the mode, so the indents come from arguments 1 to 4; the first two may not
      // be negative.
      const int16_t min = i < 2 ? 0 : -kMaxIndent;
      if (!args_->GetShortInRange(i + 1, &indents[i], min, kMaxIndent)) Raise(kErrBadArgument);
    }
    // Stored in one go once all four have passed, so a bad fourth indent leaves the earlier
    // positions unchanged.
    document_->GetChangeTextFrameStyle()->m_absIndentPosition = indents;
  }
  editor->SetTextCommandSwitch(kCmdIndents, mode == 1 ? 0 : kIndentsUnchanged);
  RunTextCommand(editor, kCmdIndents);
}

void CMacroCommandSet::GetIndentPositions() {
  CTextFrameEditor* editor = RequireTextEdit(0);
  RequireCaretCharacter(editor);
  editor->PickIndents();
  const ParametersRef parameters(args_->GetParameters(411));
  if (!parameters) Raise(kErrNoTarget);
  const auto& indents = document_->GetChangeTextFrameStyle()->m_absIndentPosition;
  for (int16_t i = 0; i < 4; ++i) {
    // The parameter list is that of 411, which begins with the mode. The answers have no mode, so
    // answer 0 goes with parameter 1.
    result_->SetArgShort(static_cast<int16_t>(indents[i]), i, parameters->ParameterAt(i + 1));
  }
}

void CMacroCommandSet::IsCaretOnSuperscript() {
  int characterClass = 0;
  RequireTextEdit(0)->ClassifyCaretCharacter(&characterClass);
  // Any class other than 40 answers 0; a caret elsewhere is not an error.
  result_->SetBool(characterClass == kAttrSuperscriptClass ? 1 : 0);
}

// 310: four fonts, each a font number or a face name (at most 74 units).
void CMacroCommandSet::SetTextFonts() {
  CTextFrameEditor* editor = RequireTextSelection();
  std::array<CTextFrameEditor::FontChoice, 4> fonts;
  for (int16_t i = 0; i < 4; ++i) {
    // An omitted font keeps its given flag false, which is how the editor can tell it from font
    // number 0.
    if (args_->IsMissing(i)) continue;
    fonts[i].given = true;
    if (args_->GetType(i) == kMacroArgString) {
      const char16_t* name = args_->GetString(i);
      // A string cannot be built from a null pointer, so a null name becomes an empty one and goes
      // on to CheckFonts.
      fonts[i].name = name ? name : u"";
      if (fonts[i].name.size() > kMaxFontNameUnits) Raise(kErrBadArgument);
    } else {
      fonts[i].number = args_->GetShort(i);
    }
  }
  // The four fonts are checked together before they are applied, so one that is not accepted keeps
  // the others from changing too.
  if (!editor->CheckFonts(fonts)) ThrowDocumentError(kErrAttributeValue);
  if (!editor->ApplyFonts(fonts)) Raise(kErrNoTarget);
}

void CMacroCommandSet::GetCaretFont() {
  CTextFrameEditor* editor = RequireTextEdit(0);
  const ParametersRef parameters(args_->GetParameters(310));
  if (!parameters) Raise(kErrNoTarget);
  int16_t font = 0;
  int slot = 0;
  // The editor names one font and the slot it belongs to; the other three are answered as 1. Font
  // 5 in slot 2 is answered as 1, 1, 5, 1.
  const bool answered = editor->GetFonts(&font, &slot);
  for (int16_t i = 0; answered && i < 4; ++i) {
    result_->SetArgShort(i == slot ? font : int16_t{1}, i, parameters->ParameterAt(i));
  }
  if (!answered) Raise(kErrNoTarget);
}

void CMacroCommandSet::ListTextFonts() {
  // This query does not go through RequireTextEdit, so it does not demand that a frame is being
  // edited. The mode is put back only after the editor's last use.
  MacroTextModeSwitch mode(document_, MacroTextModeSwitch::kBack);
  CTextFrameEditor* editor = document_->GetTextEditor();
  if (!editor) Raise(kErrNoTarget);
  for (int16_t font : editor->GetFontList()) result_->SetParamShort(font, nullptr);
  mode.Restore();
}
