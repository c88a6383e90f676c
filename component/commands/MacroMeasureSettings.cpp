// The measure-line setting commands: each writes one group of members of
// the setup new measure lines take (MLineSetup), or of its twin that the
// change command applies to selected measure lines (ChangeMLineSetup).
//
// Every given argument is checked before anything is written, so a
// refused command leaves the setup as it was. An MLineSetup command leaves
// omitted members alone; its twin writes the keep marker of each omitted
// member, which tells the change command to leave that member of every
// measure line as it is.
#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "shell/DravDoc.h"
#include "objectmodel/attributes/MLineSetup.h"
#include "commands/MacroCommandSet.h"
#include "commands/MacroMeasureText.h"
#include "bwpre/MacroCommandObjects.h"
#include "shared/DocumentError.h"
#include "shared/ScriptValue.h"

namespace {

// How an argument is checked and stored.
enum class MeasureSettingForm : uint8_t {
  kChoice,     // 1..n stored as n - 1 (byte)
  kArrowMode,  // 0..3: 0 stored as 3, n as n - 1 (byte)
  kByte,       // the value (byte)
  kTenths,     // a real times 10, truncated
  kForties,    // millimetres times 40, truncated
  kWhole,      // the value (32-bit)
  kColour,     // a colour (32-bit)
  kText,       // text in the system code page
};

// The texts of the setup, each with its byte limit and its keep flag.
enum class MeasureSettingText : uint8_t {
  kNone,
  kUnitChar,
  kSymbolLengthChar,
  kSymbolRadiusChar,
  kSymbolDiameterChar,
  kSymbolChamferingChar,
  kPermissibleChar,
  kPermissibleChar1,
  kPermissibleChar2,
};

// The helpers in this file's unnamed namespaces are free functions and cannot call the command
// set's Raise, so they throw its bad-argument code through here. The member functions below use
// Raise with the same code.
[[noreturn]] void RaiseMeasureSettingError() {
  ThrowDocumentError(static_cast<shared::DocumentErrorCode>(CMacroCommandSet::kErrBadArgument));
}

// One argument and the setup member it fills. A row uses exactly one destination: byteMember,
// wordMember or, with both pointers null, text. The position of a row within its table is also the
// position of its value in the vector ReadMeasureSettings returns.
struct MeasureSettingRow {
  int16_t arg;
  MeasureSettingForm form;
  // The bounds are in the argument's own unit, before any scaling. Integer rows cast them to
  // int16_t, so there they must be whole and fit 16 bits. Colour and text rows never look at them.
  double min;
  double max;
  bool integer;  // read as a whole number (else as a real)
  uint8_t CMLineSetup::*byteMember;
  int32_t CMLineSetup::*wordMember;
  MeasureSettingText text;
  // The marker in stored form: it is written as it stands, without passing through
  // StoredSettingValue. Text rows leave it at 0 and unused, since a flag of the setup marks their
  // omission.
  int32_t keep;
};

// The markers must lie outside what a row of the form can store. Choices here store at most 4 and
// the arrow mode at most 3, so 254 stays distinct from them.
constexpr int32_t kSettingKeepChoice = 254;
// The largest value a byte row here accepts is 6. A new row whose range reached 255 would make a
// real value look like the keep marker.
constexpr int32_t kSettingKeepByte = 255;
// This is -1 in the scaled unit, -1 times 10, just as the next marker is -1 times 40. The tenths
// and forties rows accept no negative numbers, so neither can come from an argument.
constexpr int32_t kSettingKeepTenths = -10;
constexpr int32_t kSettingKeepForties = -40;
constexpr int32_t kSettingKeepWord = -1;
constexpr double kTenthsFactor = 10;
constexpr double kFortiesFactor = 40;
constexpr uint8_t kArrowModeZeroStored = 3;
// The three limits count bytes of the converted text, not characters: in a double-byte code page a
// two-byte character uses up two of them.
constexpr int kUnitCharLimit = 14;
constexpr int kSymbolCharLimit = 4;
constexpr int kToleranceCharLimit = 10;

// The range starts at 1 because the stored value is one lower: with last 5, arguments 1 to 5
// become 0 to 4.
constexpr MeasureSettingRow SettingChoice(int16_t arg, int16_t last, uint8_t CMLineSetup::*member) {
  return {arg,
          MeasureSettingForm::kChoice,
          1,
          double(last),
          true,
          member,
          nullptr,
          MeasureSettingText::kNone,
          kSettingKeepChoice};
}
constexpr MeasureSettingRow SettingByte(int16_t arg, int16_t last, uint8_t CMLineSetup::*member) {
  return {arg,
          MeasureSettingForm::kByte,
          0,
          double(last),
          true,
          member,
          nullptr,
          MeasureSettingText::kNone,
          kSettingKeepByte};
}
constexpr MeasureSettingRow SettingTenths(int16_t arg, double min, double max,
                                          int32_t CMLineSetup::*member) {
  return {arg,
          MeasureSettingForm::kTenths,
          min,
          max,
          false,
          nullptr,
          member,
          MeasureSettingText::kNone,
          kSettingKeepTenths};
}
// With integer set the argument is read as whole millimetres, otherwise as a real. Both are scaled
// alike: 500 is stored as 20000 and 9.9 as 396.
constexpr MeasureSettingRow SettingForties(int16_t arg, double min, double max, bool integer,
                                           int32_t CMLineSetup::*member) {
  return {arg,
          MeasureSettingForm::kForties,
          min,
          max,
          integer,
          nullptr,
          member,
          MeasureSettingText::kNone,
          kSettingKeepForties};
}
constexpr MeasureSettingRow SettingWhole(int16_t arg, int16_t min, int16_t max,
                                         int32_t CMLineSetup::*member) {
  return {arg,    MeasureSettingForm::kWhole, double(min),     double(max), true, nullptr,
          member, MeasureSettingText::kNone,  kSettingKeepWord};
}
// The zero bounds are placeholders: ReadMeasureSettings takes the colour branch before it reaches
// a range check.
constexpr MeasureSettingRow SettingColour(int16_t arg, int32_t CMLineSetup::*member) {
  return {arg,
          MeasureSettingForm::kColour,
          0,
          0,
          true,
          nullptr,
          member,
          MeasureSettingText::kNone,
          kSettingKeepWord};
}
// Both member pointers stay null; TextSlotOf finds the destination from the text's enumerator
// instead.
constexpr MeasureSettingRow SettingText(int16_t arg, MeasureSettingText text) {
  return {arg, MeasureSettingForm::kText, 0, 0, false, nullptr, nullptr, text, 0};
}

// These numbers serve both as argument positions and as indexes into kArrowRows and the values
// read from it, so they must change together with the table's order.
constexpr int16_t kArrowAngle1Arg = 4;
constexpr int16_t kArrowAngle2Arg = 5;
constexpr int16_t kArrowTypeArg = 1;
// ArrowAngle2's ranges: of the other arrow types, and of type 1 when
// ArrowAngle1 is 180.
constexpr int16_t kArrowAngle2Min = 10;
constexpr int16_t kArrowAngle2Max = 150;
constexpr int16_t kOpenArrowAngle2Min = 1;
constexpr int16_t kOpenArrowAngle2Max = 179;
constexpr int32_t kStraightArrowAngle1 = 180;
// ArrowType 1, stored one lower.
constexpr int32_t kOpenArrowTypeStored = 0;

// ArrowAngle2 must stay the last row. SetMeasureArrowSettings reads the rows before it as a block,
// then appends this one's value separately. The range given here is not the one applied; that is
// chosen when the argument is read.
constexpr MeasureSettingRow kArrowRows[] = {
    {0, MeasureSettingForm::kArrowMode, 0, 3, true, &CMLineSetup::m_arrowMode, nullptr,
     MeasureSettingText::kNone, kSettingKeepChoice},
    SettingChoice(kArrowTypeArg, 5, &CMLineSetup::m_arrowType),
    SettingTenths(2, 0.5, 100, &CMLineSetup::m_arrowLength),
    SettingTenths(3, 0.5, 10, &CMLineSetup::m_dotSize),
    SettingWhole(kArrowAngle1Arg, 10, 180, &CMLineSetup::m_arrowAngle1),
    SettingWhole(kArrowAngle2Arg, kArrowAngle2Min, kArrowAngle2Max, &CMLineSetup::m_arrowAngle2),
};

constexpr MeasureSettingRow kLineRows[] = {
    SettingChoice(0, 5, &CMLineSetup::m_lineKind),
    SettingChoice(1, 5, &CMLineSetup::m_lineSize),
    SettingTenths(2, 0.1, 10, &CMLineSetup::m_lineSizeValue),
    SettingColour(3, &CMLineSetup::m_lineColor),
};

constexpr MeasureSettingRow kCharacterRows[] = {
    SettingTenths(0, 1, 99.5, &CMLineSetup::m_charSize),
    SettingColour(1, &CMLineSetup::m_charColor),
    SettingColour(2, &CMLineSetup::m_charDecoColor),
    SettingByte(3, 1, &CMLineSetup::m_charPermeate),
    SettingByte(4, 1, &CMLineSetup::m_charHDouble),
    SettingByte(5, 1, &CMLineSetup::m_charVDouble),
    SettingByte(6, 1, &CMLineSetup::m_charItalic),
    SettingByte(7, 1, &CMLineSetup::m_charBold),
    SettingByte(8, 1, &CMLineSetup::m_charUnderLine),
    SettingByte(9, 1, &CMLineSetup::m_charStrikeThrough),
    SettingByte(10, 1, &CMLineSetup::m_charBorder),
};

// Units differ within this table: rows 0 to 7 are millimetres stored as fortieths, while the
// character size in row 8 is stored in tenths, so 99.5 becomes 995. The line height and line space
// take whole millimetres only.
constexpr MeasureSettingRow kGeometryRows[] = {
    SettingForties(0, 0, 500, false, &CMLineSetup::m_additionalLineSpace),
    SettingForties(1, 0, 500, true, &CMLineSetup::m_measureLineHeight),
    SettingForties(2, 0, 200, true, &CMLineSetup::m_measureLineSpace),
    SettingForties(3, 0, 9.9, false, &CMLineSetup::m_charSpace),
    SettingForties(4, 0, 9.9, false, &CMLineSetup::m_extendAdditionalLine),
    SettingForties(5, 1, 9.9, false, &CMLineSetup::m_outerLine),
    SettingForties(6, 0, 9.9, false, &CMLineSetup::m_dragLine),
    SettingForties(7, 0, 9.9, false, &CMLineSetup::m_charLinesSpace),
    SettingTenths(8, 1, 99.5, &CMLineSetup::m_permissibleCharSize),
    SettingByte(9, 6, &CMLineSetup::m_valid),
    SettingChoice(10, 3, &CMLineSetup::m_charPosition),
    SettingChoice(11, 2, &CMLineSetup::m_charDirection),
};
// Command 66's switches that keep the arrows, lines and characters.
constexpr int16_t kApplyArrowsArg = 12;
constexpr int16_t kApplyLinesArg = 13;
constexpr int16_t kApplyCharactersArg = 14;

// A symbol's switch and its text are separate rows and are not checked against each other, so
// either can be given alone.
constexpr MeasureSettingRow kUnitRows[] = {
    SettingByte(0, 1, &CMLineSetup::m_unit),
    SettingText(1, MeasureSettingText::kUnitChar),
    SettingByte(2, 5, &CMLineSetup::m_angleUnit),
    SettingByte(3, 2, &CMLineSetup::m_symbolLength),
    SettingText(4, MeasureSettingText::kSymbolLengthChar),
    SettingByte(5, 2, &CMLineSetup::m_symbolRadius),
    SettingText(6, MeasureSettingText::kSymbolRadiusChar),
    SettingByte(7, 2, &CMLineSetup::m_symbolDiameter),
    SettingText(8, MeasureSettingText::kSymbolDiameterChar),
    SettingByte(9, 2, &CMLineSetup::m_symbolChamfering),
    SettingText(10, MeasureSettingText::kSymbolChamferingChar),
};

// Permissible has to remain row 0, because SetChangeMeasureTolerance looks at the first value to
// decide the keep flags of the texts.
constexpr MeasureSettingRow kToleranceRows[] = {
    SettingByte(0, 3, &CMLineSetup::m_permissible),
    SettingText(1, MeasureSettingText::kPermissibleChar),
    SettingText(2, MeasureSettingText::kPermissibleChar1),
    SettingText(3, MeasureSettingText::kPermissibleChar2),
};
constexpr CMLineSetup::UnsetText kToleranceTexts[] = {CMLineSetup::kUnsetPermissibleChar,
                                                      CMLineSetup::kUnsetPermissibleChar1,
                                                      CMLineSetup::kUnsetPermissibleChar2};

// Command 496: the kind argument 1..16 as the stored measure-line type and
// the host's measure-line input command.
struct MeasureKindRow {
  uint8_t type;
  int32_t command;
};
// Indexed by the kind less one, so the order is that of the macro argument and not of the stored
// type: kind 4 gives type 15 and command 259. Each type 0 to 15 and each command 250 to 265 occurs
// once.
constexpr MeasureKindRow kMeasureKinds[] = {
    {0, 250},  {1, 253},  {2, 256},  {15, 259}, {9, 251}, {10, 254}, {11, 257}, {6, 260},
    {12, 252}, {13, 255}, {14, 258}, {7, 261},  {3, 262}, {4, 263},  {5, 264},  {8, 265},
};
// The host's code that takes the current measure-line input command.
constexpr int32_t kMeasureInputCommandCode = 76;

// A text member of the setup as its bytes, its byte limit and its keep
// flag.
struct MeasureTextSlot {
  // Points into the setup itself, so a slot must not outlive it. The copy into it is bounded by
  // limit, not by capacity, which means capacity must be at least limit.
  uint8_t* bytes;
  size_t capacity;
  int limit;
  CMLineSetup::UnsetText unset;
};

// Meant for text rows only, and both callers test the form first. The default case shares the last
// text's slot, so a new enumerator without a case of its own would write over m_permissibleChar2.
MeasureTextSlot TextSlotOf(CMLineSetup& setup, MeasureSettingText text) {
  switch (text) {
    case MeasureSettingText::kUnitChar:
      return {setup.m_unitChar.data(), setup.m_unitChar.size(), kUnitCharLimit,
              CMLineSetup::kUnsetUnitChar};
    case MeasureSettingText::kSymbolLengthChar:
      return {setup.m_symbolLengthChar.data(), setup.m_symbolLengthChar.size(), kSymbolCharLimit,
              CMLineSetup::kUnsetSymbolLengthChar};
    case MeasureSettingText::kSymbolRadiusChar:
      return {setup.m_symbolRadiusChar.data(), setup.m_symbolRadiusChar.size(), kSymbolCharLimit,
              CMLineSetup::kUnsetSymbolRadiusChar};
    case MeasureSettingText::kSymbolDiameterChar:
      return {setup.m_symbolDiameterChar.data(), setup.m_symbolDiameterChar.size(),
              kSymbolCharLimit, CMLineSetup::kUnsetSymbolDiameterChar};
    case MeasureSettingText::kSymbolChamferingChar:
      return {setup.m_symbolChamferingChar.data(), setup.m_symbolChamferingChar.size(),
              kSymbolCharLimit, CMLineSetup::kUnsetSymbolChamferingChar};
    case MeasureSettingText::kPermissibleChar:
      return {setup.m_permissibleChar.data(), setup.m_permissibleChar.size(), kToleranceCharLimit,
              CMLineSetup::kUnsetPermissibleChar};
    case MeasureSettingText::kPermissibleChar1:
      return {setup.m_permissibleChar1.data(), setup.m_permissibleChar1.size(), kToleranceCharLimit,
              CMLineSetup::kUnsetPermissibleChar1};
    case MeasureSettingText::kPermissibleChar2:
    default:
      return {setup.m_permissibleChar2.data(), setup.m_permissibleChar2.size(), kToleranceCharLimit,
              CMLineSetup::kUnsetPermissibleChar2};
  }
}

// One argument as read: whether it was given and its value.
struct MeasureSettingValue {
  bool given = false;
  double number = 0;
  std::string text;
};

// Reads and checks every row's argument: 0x2020BE9 for a value out of
// range or a null text, 0x2020D41 for a text past its limit.
std::vector<MeasureSettingValue> ReadMeasureSettings(IMacroCommandArgs* args,
                                                     std::span<const MeasureSettingRow> rows,
                                                     CMLineSetup& setup) {
  // One entry for each row, in row order, including omitted ones. WriteMeasureSettings pairs the
  // two by index and relies on equal lengths.
  std::vector<MeasureSettingValue> values(rows.size());
  for (size_t k = 0; k < rows.size(); ++k) {
    const MeasureSettingRow& row = rows[k];
    // Omission is no error here; the entry keeps given at false and the writer decides what that
    // means.
    if (args->IsMissing(row.arg)) continue;
    MeasureSettingValue& value = values[k];
    value.given = true;
    if (row.form == MeasureSettingForm::kText) {
      // The setup is used only to look up the byte limit; nothing is written to it while arguments
      // are still being checked.
      value.text = ReadMeasureText(args->GetString(row.arg), TextSlotOf(setup, row.text).limit);
    } else if (row.form == MeasureSettingForm::kColour) {
      value.number = args->GetColor(row.arg);
    } else if (row.integer) {
      int16_t n = 0;
      if (!args->GetShortInRange(row.arg, &n, static_cast<int16_t>(row.min),
                                 static_cast<int16_t>(row.max))) {
        RaiseMeasureSettingError();
      }
      value.number = n;
    } else if (!args->GetDoubleInRange(row.arg, &value.number, row.min, row.max)) {
      RaiseMeasureSettingError();
    }
  }
  return values;
}

// Turns a checked argument into its stored form. Casts drop the fraction instead of rounding:
// 12.38 in tenths gives 123, and 1.99 mm in fortieths gives 79. An arrow mode of 0, 1, 2 or 3
// becomes 3, 0, 1 or 2. Bytes, whole numbers and colours pass unchanged.
int32_t StoredSettingValue(const MeasureSettingRow& row, double number) {
  switch (row.form) {
    case MeasureSettingForm::kChoice:
      return static_cast<int32_t>(number) - 1;
    case MeasureSettingForm::kArrowMode:
      return number == 0 ? kArrowModeZeroStored : static_cast<int32_t>(number) - 1;
    case MeasureSettingForm::kTenths:
      return static_cast<int32_t>(number * kTenthsFactor);
    case MeasureSettingForm::kForties:
      return static_cast<int32_t>(number * kFortiesFactor);
    default:
      return static_cast<int32_t>(number);
  }
}

// Writes the given values; with keepOmitted the keep marker of every
// omitted one (a text's keep flag).
void WriteMeasureSettings(CMLineSetup& setup, std::span<const MeasureSettingRow> rows,
                          const std::vector<MeasureSettingValue>& values, bool keepOmitted) {
  for (size_t k = 0; k < rows.size(); ++k) {
    const MeasureSettingRow& row = rows[k];
    const MeasureSettingValue& value = values[k];
    // Texts must be dealt with first: their rows have no member pointer, and the code further down
    // would write through a null wordMember.
    if (row.form == MeasureSettingForm::kText) {
      const MeasureTextSlot slot = TextSlotOf(setup, row.text);
      if (value.given) {
        // Clears the whole array, since the copy brings no terminating zero. Without this, "mm"
        // written over "inch" would leave "mmch".
        std::fill_n(slot.bytes, slot.capacity, uint8_t{0});
        std::memcpy(slot.bytes, value.text.data(), value.text.size());
        setup.SetTextUnset(slot.unset, false);
      } else if (keepOmitted) {
        // Only the flag changes; the bytes of an earlier text stay in the slot.
        setup.SetTextUnset(slot.unset, true);
      }
      continue;
    }
    if (!value.given && !keepOmitted) continue;
    // Choosing the marker after the conversion matters: run through the choice form, 254 would be
    // stored as 253.
    const int32_t stored = value.given ? StoredSettingValue(row, value.number) : row.keep;
    if (row.byteMember) {
      setup.*row.byteMember = static_cast<uint8_t>(stored);
    } else {
      setup.*row.wordMember = stored;
    }
  }
}

// Passes a list in which no value is given, so every row takes the omitted path and gets its
// marker. It reads no arguments and therefore cannot refuse the command.
void KeepAllMeasureSettings(CMLineSetup& setup, std::span<const MeasureSettingRow> rows) {
  WriteMeasureSettings(setup, rows, std::vector<MeasureSettingValue>(rows.size()), true);
}

}  // namespace

// The callers dereference the result at once, which relies on Raise not returning. They fetch the
// setup before reading arguments, so a document without one reports that ahead of any bad
// argument.
CMLineSetup* CMacroCommandSet::RequireMeasureSetup(bool change) const {
  CMLineSetup* setup = change ? document_->GetChangeMLineSetup() : document_->GetMLineSetup();
  if (!setup) Raise(kErrNoTarget);
  return setup;
}

namespace {

// The arrows: ArrowAngle2's range follows ArrowType and ArrowAngle1 (the
// setup's own where omitted), and the head must open less than twice its
// back angle.
void SetMeasureArrowSettings(IMacroCommandArgs* args, CMLineSetup& setup, bool change) {
  // Takes rows 0 to 4 and leaves out ArrowAngle2, whose range is known only once the type and
  // first angle have been read.
  const std::span<const MeasureSettingRow> leading(kArrowRows, kArrowAngle2Arg);
  std::vector<MeasureSettingValue> values = ReadMeasureSettings(args, leading, setup);
  const MeasureSettingValue& type = values[kArrowTypeArg];
  const MeasureSettingValue& angle1 = values[kArrowAngle1Arg];
  // The comparison is made in stored form: a given type 1 is converted to 0 first, while the
  // setup's own member is already stored that way.
  const bool openArrow = (type.given ? StoredSettingValue(kArrowRows[kArrowTypeArg], type.number)
                                     : setup.m_arrowType) == kOpenArrowTypeStored;
  const double firstAngle = angle1.given ? angle1.number : setup.m_arrowAngle1;
  MeasureSettingValue angle2;
  // For type 1 with a first angle other than 180, a given ArrowAngle2 is neither read nor checked.
  // It then counts as omitted: the setup for new lines keeps its value and the change setup gets
  // the marker.
  if (!args->IsMissing(kArrowAngle2Arg) && (!openArrow || firstAngle == kStraightArrowAngle1)) {
    int16_t n = 0;
    const int16_t min = openArrow ? kOpenArrowAngle2Min : kArrowAngle2Min;
    const int16_t max = openArrow ? kOpenArrowAngle2Max : kArrowAngle2Max;
    if (!args->GetShortInRange(kArrowAngle2Arg, &n, min, max)) {
      RaiseMeasureSettingError();
    }
    angle2.given = true;
    angle2.number = n;
  }
  // Giving one angle is enough to trigger the check, with the other taken from the setup. Type 1
  // is exempt, which is what lets it have a first angle of 180 with a second as small as 1.
  if ((angle1.given || angle2.given) && !openArrow) {
    const double secondAngle = angle2.given ? angle2.number : setup.m_arrowAngle2;
    // Equality is refused too: a first angle of 60 fails with a second of 30 and passes with 31.
    if (!(firstAngle < 2 * secondAngle)) RaiseMeasureSettingError();
  }
  // Appended even when not given, so that the list again has one entry for each of the six rows;
  // the writer would otherwise read past its end.
  values.push_back(angle2);
  WriteMeasureSettings(setup, kArrowRows, values, change);
}

void SetMeasureGroup(IMacroCommandArgs* args, CMLineSetup& setup,
                     std::span<const MeasureSettingRow> rows, bool change) {
  // The read is an argument of the write, so it finishes before the write begins, and an error
  // thrown while reading leaves the setup untouched.
  WriteMeasureSettings(setup, rows, ReadMeasureSettings(args, rows, setup), change);
}

}  // namespace

void CMacroCommandSet::SetMeasureArrows() {
  SetMeasureArrowSettings(args_, *RequireMeasureSetup(false), false);
}

void CMacroCommandSet::SetChangeMeasureArrows() {
  // The two true arguments belong together: the first picks the change setup and the second asks
  // for keep markers. Markers in the setup for new lines would be taken as actual values there.
  SetMeasureArrowSettings(args_, *RequireMeasureSetup(true), true);
}

void CMacroCommandSet::SetMeasureLines() {
  SetMeasureGroup(args_, *RequireMeasureSetup(false), kLineRows, false);
}

void CMacroCommandSet::SetChangeMeasureLines() {
  SetMeasureGroup(args_, *RequireMeasureSetup(true), kLineRows, true);
}

void CMacroCommandSet::SetMeasureCharacters() {
  SetMeasureGroup(args_, *RequireMeasureSetup(false), kCharacterRows, false);
}

void CMacroCommandSet::SetChangeMeasureCharacters() {
  SetMeasureGroup(args_, *RequireMeasureSetup(true), kCharacterRows, true);
}

void CMacroCommandSet::SetMeasureGeometry() {
  // Arguments 12 to 14 are not looked at here; only the change command below has those switches.
  SetMeasureGroup(args_, *RequireMeasureSetup(false), kGeometryRows, false);
}

// 66: arguments 12 to 14 (0 when omitted) at 0 keep the arrows, the lines
// and the characters of the changed measure lines as well.
void CMacroCommandSet::SetChangeMeasureGeometry() {
  CMLineSetup& setup = *RequireMeasureSetup(true);
  const std::vector<MeasureSettingValue> values = ReadMeasureSettings(args_, kGeometryRows, setup);
  // Starting at zero makes an omitted switch the same as a given 0. The switches are checked
  // before the first write, so a bad one also leaves the geometry as it was.
  int16_t apply[3] = {};
  const int16_t applyArgs[3] = {kApplyArrowsArg, kApplyLinesArg, kApplyCharactersArg};
  for (int k = 0; k < 3; ++k) {
    if (!args_->IsMissing(applyArgs[k]) && !args_->GetShortInRange(applyArgs[k], &apply[k], 0, 1)) {
      Raise(kErrBadArgument);
    }
  }
  WriteMeasureSettings(setup, kGeometryRows, values, true);
  // A 0 replaces whatever an earlier change command put in the arrow members with markers. A 1
  // leaves them alone, so settings made beforehand still apply along with this geometry.
  if (apply[0] == 0) KeepAllMeasureSettings(setup, kArrowRows);
  if (apply[1] == 0) KeepAllMeasureSettings(setup, kLineRows);
  if (apply[2] == 0) KeepAllMeasureSettings(setup, kCharacterRows);
}

void CMacroCommandSet::SetMeasureUnits() {
  SetMeasureGroup(args_, *RequireMeasureSetup(false), kUnitRows, false);
}

void CMacroCommandSet::SetChangeMeasureUnits() {
  SetMeasureGroup(args_, *RequireMeasureSetup(true), kUnitRows, true);
}

void CMacroCommandSet::SetMeasureTolerance() {
  SetMeasureGroup(args_, *RequireMeasureSetup(false), kToleranceRows, false);
}

// 69: the keep flags of the three tolerance texts follow Permissible: set
// when it is omitted, cleared when it is given; given texts are written
// either way.
void CMacroCommandSet::SetChangeMeasureTolerance() {
  CMLineSetup& setup = *RequireMeasureSetup(true);
  const std::vector<MeasureSettingValue> values = ReadMeasureSettings(args_, kToleranceRows, setup);
  WriteMeasureSettings(setup, kToleranceRows, values, true);
  // This has to follow the write, which sets each flag by its own text. With Permissible given and
  // the second text omitted, the write sets that text's keep flag and this loop clears it, so the
  // bytes already in the slot count.
  for (CMLineSetup::UnsetText text : kToleranceTexts) setup.SetTextUnset(text, !values[0].given);
}

// 496: argument 0 the kind 1..16, 1 Style 1..3, 2 AutoValue 1..2, 3
// additional lines 0..1 (stored inverted), 4 the drag line 0..1.
void CMacroCommandSet::SetMeasureLineKind() {
  CMLineSetup& setup = *RequireMeasureSetup(false);
  struct Bounds {
    int16_t min, max;
  };
  constexpr Bounds kBounds[] = {{1, 16}, {1, 3}, {1, 2}, {0, 1}, {0, 1}};
  int16_t value[5] = {};
  bool given[5] = {};
  // All five arguments are checked before the first member is written, so a bad last one does not
  // leave a new kind behind.
  for (int16_t k = 0; k < 5; ++k) {
    if (args_->IsMissing(k)) continue;
    if (!args_->GetShortInRange(k, &value[k], kBounds[k].min, kBounds[k].max)) {
      Raise(kErrBadArgument);
    }
    given[k] = true;
  }
  if (given[0]) {
    // The range check guarantees 1 to 16, which keeps the index within the table's 16 rows.
    const MeasureKindRow& kind = kMeasureKinds[value[0] - 1];
    setup.m_measureLineType = kind.type;
    shared::ScriptValue code;
    // The host receives the command number, not the stored type: for kind 5 the setup gets 9 and
    // the host 251. Without a kind argument the host is not called at all.
    code.SetLong(kind.command);
    CallOldMacroInterface(kMeasureInputCommandCode, &code);
  }
  if (given[1]) setup.m_style = static_cast<uint8_t>(value[1] - 1);
  if (given[2]) setup.m_autoValue = static_cast<uint8_t>(value[2] - 1);
  // The argument says the opposite of the member: 0 stores 1 and 1 stores 0. The drag line
  // argument on the next line is stored as given.
  if (given[3]) setup.m_additionalLinePresence = value[3] == 0 ? 1 : 0;
  if (given[4]) setup.m_dragLinePresence = static_cast<uint8_t>(value[4]);
}

// 25: argument 0, required, 0 or 1.
void CMacroCommandSet::SetValueAutoChange() {
  CMLineSetup& setup = *RequireMeasureSetup(false);
  // Unlike the settings above, which may all be omitted, this command has nothing to do without
  // its argument and raises a separate error for it.
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  int16_t value = 0;
  if (!args_->GetShortInRange(0, &value, 0, 1)) Raise(kErrBadArgument);
  setup.m_valueAutoChange = value != 0 ? 1 : 0;
}
