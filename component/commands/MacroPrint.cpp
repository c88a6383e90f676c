// The print and page setup commands of the macros: the paper, margins,
// page numbering and ornaments of the document's page setup, their query
// twins, and printing. Every setting command reads all of its arguments
// before it changes a field, so a refused argument changes nothing.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "shell/DravDoc.h"
#include "commands/MacroCommandSet.h"
#include "commands/MacroObjectRefs.h"
#include "objectmodel/PageSetup.h"
#include "geometry/PlaneMasks.h"
#include "files/PrintHook.h"
#include "files/PrintJob.h"
#include "bwpre/MacroCommandObjects.h"
#include "bwpre/Stack.h"
#include "ruzare/Paper.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentUnit.h"
#include "shared/ScriptString.h"

namespace {

// A missing argument reads as this value.
constexpr int32_t kPrintArgMissing = -10;
constexpr double kHundredthsPerMm = 100.0;
constexpr double kSmallestPaperMm = 50.0;
constexpr double kLargestPaperMm = 1200.0;
constexpr double kPaperUnitsPerMm = 40.0;
constexpr int32_t kPaperUnitsHalfMm = 20;
constexpr int32_t kHundredthsRoundUp = 99;
constexpr uint16_t kCustomPaperCode = 0;
constexpr int16_t kCustomPaperNumber = 999;
constexpr int kOrnamentSlotsPerLine = 3;
constexpr int kLastNormalPage = 99;
constexpr int kLastBackPage = 8;
constexpr int kPageKindNormal = 0;
constexpr int kPageKindBack = 1;
constexpr int kPageKindSpecial = 2;
constexpr int32_t kOldMacroPrintRequest = 15;
constexpr int32_t kLargestReductionBase = 120000;

// Macro paper numbers and their papers (portrait, 1/40 mm).
struct MacroPaper {
  int16_t number;
  uint16_t code;
  uint16_t paperClass;
  uint16_t width;
  uint16_t height;
};
constexpr MacroPaper kMacroPapers[] = {
    {11, 17, 0, 23760, 33600},    {12, 18, 0, 16800, 23760}, {13, 19, 0, 11880, 16800},
    {14, 20, 0, 8400, 11880},     {22, 34, 0, 20560, 28960}, {23, 35, 0, 14560, 20560},
    {24, 36, 0, 10280, 14560},    {25, 37, 0, 7280, 10280},  {110, 2571, 1, 10160, 11176},
    {115, 3851, 1, 15240, 11176}, {800, 49, 2, 4000, 5920},
};
constexpr uint16_t kPostcardCode = 49;

// Page number positions: code, vertical place, horizontal place.
struct PageNumberPlace {
  int16_t code;
  int16_t vertical;
  int16_t horizontal;
};
constexpr PageNumberPlace kPageNumberPlaces[] = {
    {7, 1, 1}, {11, 1, 2}, {8, 1, 3}, {5, 2, 1}, {10, 2, 2}, {6, 2, 3},
};
constexpr int16_t kNoPageNumbers = 0;

const PageNumberPlace* PlaceOfCode(int16_t code) {
  for (const PageNumberPlace& place : kPageNumberPlaces) {
    if (place.code == code) return &place;
  }
  return nullptr;
}

int16_t CodeOfPlace(int16_t vertical, int16_t horizontal) {
  for (const PageNumberPlace& place : kPageNumberPlaces) {
    if (place.vertical == vertical && place.horizontal == horizontal) return place.code;
  }
  return kNoPageNumbers;
}

int32_t WholeMmRoundedUp(int32_t hundredths) {
  return (hundredths + kHundredthsRoundUp) / static_cast<int32_t>(kHundredthsPerMm);
}

// The run time's value stack holds the values of a print request for the
// length of the call.
class PrintRequest {
 public:
  explicit PrintRequest(const std::vector<shared::ScriptValue>& values)
      : first_(SprStackGrow(&SprValueStack,
                            SprValueStack.top + static_cast<uint32_t>(values.size()))) {
    for (size_t i = 0; i < values.size(); ++i) {
      *SprStackAt(&SprValueStack, first_ + static_cast<uint32_t>(i)) = values[i];
    }
    frame_.first = first_;
    frame_.count = static_cast<uint16_t>(values.size());
  }
  ~PrintRequest() { SprStackUnwind(&SprValueStack, first_); }
  PrintRequest(const PrintRequest&) = delete;
  PrintRequest& operator=(const PrintRequest&) = delete;
  shared::ArgFrame* Frame() { return &frame_; }

 private:
  uint32_t first_;
  shared::ArgFrame frame_{};
};

shared::ScriptValue ShortValue(int16_t v) {
  shared::ScriptValue value;
  value.SetShort(v);
  return value;
}
shared::ScriptValue LongValue(int32_t v) {
  shared::ScriptValue value;
  value.SetLong(v);
  return value;
}
shared::ScriptValue BooleanValue(bool v) {
  shared::ScriptValue value;
  value.SetBoolean(v);
  return value;
}

}  // namespace

bool CMacroCommandSet::ReadShortArg(int16_t i, int16_t* out, int16_t low, int16_t high) const {
  if (args_->IsMissing(i)) {
    *out = kPrintArgMissing;
    return true;
  }
  return args_->GetShortInRange(i, out, low, high) != 0;
}

bool CMacroCommandSet::ReadHundredthsArg(int16_t i, int32_t* out) const {
  if (args_->IsMissing(i)) {
    *out = kPrintArgMissing;
    return true;
  }
  // Checked as a real first: a length that is no number or lies past 32
  // bits never becomes an integer.
  const double hundredths = std::trunc(args_->GetDouble(i) * kHundredthsPerMm);
  if (!(hundredths >= 0 && hundredths <= std::numeric_limits<int32_t>::max())) return false;
  *out = static_cast<int32_t>(hundredths);
  return true;
}

bool CMacroCommandSet::ReadPageReference(int16_t i, int* number, int* kind) const {
  if (args_->IsMissing(i)) {
    *number = *kind = kPrintArgMissing;
    return true;
  }
  const char16_t* text = args_->GetString(i);
  if (!text || !ParseDesignatorText(text, number, kind)) return false;
  if (*kind == kPageKindNormal) return *number >= 1 && *number <= kLastNormalPage;
  if (*kind == kPageKindBack) return *number >= 1 && *number <= kLastBackPage;
  return false;
}

bool CMacroCommandSet::ReadPaperLength(int16_t i, uint16_t* out) const {
  if (args_->IsMissing(i)) return true;
  const double mm = args_->GetDouble(i);
  if (!(mm >= kSmallestPaperMm && mm <= kLargestPaperMm)) return false;
  *out = static_cast<uint16_t>(mm * kPaperUnitsPerMm);
  return true;
}

bool CMacroCommandSet::ReadPaperArgs(PaperRecord* record) const {
  const bool landscape = record->orientation == 1;
  if (landscape) std::swap(record->width, record->height);
  if (!args_->IsMissing(0)) {
    const int16_t number = args_->GetShort(0);
    if (number == kCustomPaperNumber) {
      record->code = kCustomPaperCode;
    } else {
      const auto* paper =
          std::find_if(std::begin(kMacroPapers), std::end(kMacroPapers),
                       [number](const MacroPaper& p) { return p.number == number; });
      if (paper == std::end(kMacroPapers)) return false;
      record->code = paper->code;
      record->paperClass = paper->paperClass;
      record->width = paper->width;
      record->height = paper->height;
    }
  }
  int16_t orientation = 0;
  if (!ReadShortArg(1, &orientation, 1, 2)) return false;
  if (orientation != kPrintArgMissing) record->orientation = static_cast<uint16_t>(orientation - 1);
  // The printer library marks landscape paper in the code's bit 7; the
  // paper is custom whichever way it lies.
  if ((record->code & ~kPrnLandscapeCodeBit) == kCustomPaperCode) {
    if (!ReadPaperLength(2, &record->width) || !ReadPaperLength(3, &record->height)) return false;
    int16_t paperClass = 0;
    if (!ReadShortArg(4, &paperClass, 1, 2)) return false;
    if (paperClass != kPrintArgMissing) record->paperClass = static_cast<uint16_t>(paperClass - 1);
  }
  if (record->orientation == 1) std::swap(record->width, record->height);
  return true;
}

PaperRecord CMacroCommandSet::CurrentPaperRecord() const {
  std::array<uint8_t, kPrnBlockBytes> block{};
  PRN_WriteBlock(&document_->GetPageSetup()->m_values.paper, block.data());
  PaperRecord record;
  if (const int code = PRN_GetPrinterName(block.data(), &record)) Raise(code);
  return record;
}

// 1105: the printer library must accept the paper before anything changes.
void CMacroCommandSet::SetDocumentPaper() {
  PaperRecord record = CurrentPaperRecord();
  if (!ReadPaperArgs(&record)) Raise(kErrBadArgument);
  std::array<uint8_t, kPrnPaperAreaBytes> area{};
  if (const int code = PRN_GetPaperArea(&record, area.data())) Raise(code);
  CPageSetup* setup = document_->GetPageSetup();
  PRN_ReadBlock(area.data(), &setup->m_values.paper);
  setup->Apply();
}

// 1429: the paper of 1105's numbers, its size in whole millimetres as it
// lies.
void CMacroCommandSet::GetDocumentPaper() {
  ParametersRef parameters(args_->GetParameters(kSetDocumentPaperCommand));
  auto descriptor = [&](int16_t i) { return parameters ? parameters->ParameterAt(i) : nullptr; };
  const PaperRecord record = CurrentPaperRecord();
  const auto code = static_cast<uint16_t>(record.code & ~kPrnLandscapeCodeBit);
  int16_t number = kCustomPaperNumber;
  uint16_t paperClass = record.paperClass;
  for (const MacroPaper& paper : kMacroPapers) {
    if (paper.code == code) number = paper.number;
  }
  if (code == kPostcardCode) paperClass = 0;
  result_->SetParamShort(number, descriptor(0));
  result_->SetParamShort(static_cast<int16_t>(record.orientation + 1), descriptor(1));
  result_->SetParamLong((record.width + kPaperUnitsHalfMm) / static_cast<int32_t>(kPaperUnitsPerMm),
                        descriptor(2));
  result_->SetParamLong(
      (record.height + kPaperUnitsHalfMm) / static_cast<int32_t>(kPaperUnitsPerMm), descriptor(3));
  result_->SetParamShort(static_cast<int16_t>(paperClass + 1), descriptor(4));
}

void CMacroCommandSet::SetPrintMargins() {
  std::array<int32_t, 4> margins{};
  for (int16_t i = 0; i < 4; ++i) {
    if (!ReadHundredthsArg(i, &margins[static_cast<size_t>(i)])) Raise(kErrBadArgument);
  }
  CPageSetup* setup = document_->GetPageSetup();
  CPageSetup::Values& v = setup->m_values;
  int32_t* fields[] = {&v.topMargin, &v.bottomMargin, &v.leftMargin, &v.rightMargin};
  for (size_t i = 0; i < margins.size(); ++i) {
    if (margins[i] != kPrintArgMissing) *fields[i] = margins[i];
  }
  setup->Apply();
}

void CMacroCommandSet::GetPrintMargins() {
  ParametersRef parameters(args_->GetParameters(kSetMarginsCommand));
  const CPageSetup::Values& v = document_->GetPageSetup()->m_values;
  const int32_t margins[] = {v.topMargin, v.bottomMargin, v.leftMargin, v.rightMargin};
  for (int16_t i = 0; i < 4; ++i) {
    result_->SetParamLong(WholeMmRoundedUp(margins[i]),
                          parameters ? parameters->ParameterAt(i) : nullptr);
  }
}

// 1103: the fields take effect with the next apply.
void CMacroCommandSet::SetPageNumbering() {
  constexpr int16_t kSmallestInitial = -9;
  constexpr int16_t kLargestInitial = 10000;
  int16_t initial = 0;
  int16_t stretch = 0;
  int16_t solid = 0;
  if (!ReadShortArg(5, &initial, kSmallestInitial, kLargestInitial) ||
      !ReadShortArg(6, &stretch, 0, 1) || !ReadShortArg(7, &solid, 0, 1)) {
    Raise(kErrBadArgument);
  }
  CPageSetup::Values& v = document_->GetPageSetup()->m_values;
  if (initial != kPrintArgMissing) v.initialPageNumber = initial;
  if (stretch != kPrintArgMissing) v.linePatternStretch = stretch;
  if (solid != kPrintArgMissing) v.paintPattern = solid == 0 ? 2 : 1;
}

void CMacroCommandSet::GetPageNumbering() {
  ParametersRef parameters(args_->GetParameters(kSetPageNumberingCommand));
  auto descriptor = [&](int16_t i) { return parameters ? parameters->ParameterAt(i) : nullptr; };
  const CPageSetup::Values& v = document_->GetPageSetup()->m_values;
  for (int16_t i = 0; i < 3; ++i) result_->SetParamShort(1, descriptor(i));
  result_->SetParamText(u"P1", descriptor(3));
  result_->SetParamText(u"P99", descriptor(4));
  result_->SetParamShort(v.initialPageNumber, descriptor(5));
  result_->SetParamShort(v.linePatternStretch != 0 ? 1 : 0, descriptor(6));
  result_->SetParamShort(v.paintPattern == 1 ? 1 : 0, descriptor(7));
  result_->SetParamShort(1, descriptor(8));
}

void CMacroCommandSet::SetPageNumberPosition() {
  int16_t on = 0;
  int16_t vertical = 0;
  int16_t horizontal = 0;
  int32_t margin = 0;
  if (!ReadShortArg(0, &on, 0, 1) || !ReadShortArg(2, &vertical, 1, 2) ||
      !ReadShortArg(3, &horizontal, 1, 3) || !ReadHundredthsArg(4, &margin)) {
    Raise(kErrBadArgument);
  }
  CPageSetup* setup = document_->GetPageSetup();
  CPageSetup::Values& v = setup->m_values;
  int16_t code = v.pageNumberPosition;
  if (on == 0) {
    code = kNoPageNumbers;
  } else if (on == 1 || code != kNoPageNumbers) {
    const PageNumberPlace* place = PlaceOfCode(code);
    const PageNumberPlace standard{11, 1, 2};
    if (!place) place = &standard;
    code = CodeOfPlace(vertical != kPrintArgMissing ? vertical : place->vertical,
                       horizontal != kPrintArgMissing ? horizontal : place->horizontal);
  }
  v.pageNumberPosition = code;
  if (!args_->IsMissing(1)) {
    std::array<char16_t, CPageSetup::kDecorationUnits> text{};
    args_->CopyStringLimited(1, text.data(), static_cast<int16_t>(text.size()));
    setup->SetDecoration(text.data());
  }
  if (margin != kPrintArgMissing) v.pageNumberMargin = margin;
  setup->Apply();
}

void CMacroCommandSet::GetPageNumberPosition() {
  ParametersRef parameters(args_->GetParameters(kSetPageNumberPositionCommand));
  auto descriptor = [&](int16_t i) { return parameters ? parameters->ParameterAt(i) : nullptr; };
  CPageSetup* setup = document_->GetPageSetup();
  const PageNumberPlace* place = PlaceOfCode(setup->m_values.pageNumberPosition);
  result_->SetParamShort(place ? 1 : 0, descriptor(0));
  result_->SetParamText(std::u16string(setup->Decoration()).c_str(), descriptor(1));
  result_->SetParamShort(place ? place->vertical : 1, descriptor(2));
  result_->SetParamShort(place ? place->horizontal : 2, descriptor(3));
  result_->SetParamLong(WholeMmRoundedUp(setup->m_values.pageNumberMargin), descriptor(4));
}

// 1097 and 1098: a second or third text at a position taken already is
// left out.
void CMacroCommandSet::SetOrnament(bool top) {
  int32_t margin = 0;
  std::array<int16_t, 3> positions{};
  if (!ReadHundredthsArg(0, &margin)) Raise(kErrBadArgument);
  for (int16_t k = 0; k < 3; ++k) {
    if (!ReadShortArg(static_cast<int16_t>(2 + 2 * k), &positions[static_cast<size_t>(k)], 0, 3)) {
      Raise(kErrBadArgument);
    }
  }
  CPageSetup* setup = document_->GetPageSetup();
  CPageSetup::Values& v = setup->m_values;
  if (margin != kPrintArgMissing) (top ? v.topOrnamentMargin : v.bottomOrnamentMargin) = margin;
  int32_t& flag = top ? v.topOrnament : v.bottomOrnament;
  const size_t firstSlot = top ? 0 : kOrnamentSlotsPerLine;
  if (std::ranges::all_of(positions, [](int16_t p) { return p == 0; })) {
    flag = 0;
  } else if (std::ranges::any_of(positions, [](int16_t p) { return p > 0; })) {
    flag = 1;
    for (size_t k = 0; k < positions.size(); ++k) {
      const int16_t p = positions[k];
      const int16_t textArg = static_cast<int16_t>(1 + 2 * k);
      if (p <= 0 || args_->IsMissing(textArg)) continue;
      if (std::find(positions.begin(), positions.begin() + static_cast<long>(k), p) !=
          positions.begin() + static_cast<long>(k)) {
        continue;
      }
      const char16_t* text = args_->GetString(textArg);
      setup->SetOrnamentText(firstSlot + static_cast<size_t>(p - 1), text ? text : u"");
    }
  }
  setup->Apply();
}

void CMacroCommandSet::SetBottomOrnament() { SetOrnament(false); }
void CMacroCommandSet::SetTopOrnament() { SetOrnament(true); }

// 1422 and 1423: the slots with text first, then the empty ones, each with
// its position (0 while the ornament is off).
void CMacroCommandSet::GetOrnament(bool top) {
  ParametersRef parameters(
      args_->GetParameters(top ? kSetTopOrnamentCommand : kSetBottomOrnamentCommand));
  auto descriptor = [&](int16_t i) { return parameters ? parameters->ParameterAt(i) : nullptr; };
  const CPageSetup* setup = document_->GetPageSetup();
  const CPageSetup::Values& v = setup->m_values;
  result_->SetParamLong(WholeMmRoundedUp(top ? v.topOrnamentMargin : v.bottomOrnamentMargin),
                        descriptor(0));
  const bool on = (top ? v.topOrnament : v.bottomOrnament) != 0;
  const size_t firstSlot = top ? 0 : kOrnamentSlotsPerLine;
  int16_t next = 1;
  for (const bool withText : {true, false}) {
    for (size_t k = 0; k < kOrnamentSlotsPerLine; ++k) {
      const std::u16string text = setup->GetOrnamentText(firstSlot + k);
      if (text.empty() == withText) continue;
      const auto position = static_cast<int16_t>(on ? k + 1 : 0);
      if (withText) {
        result_->SetParamString(text, descriptor(next++));
      } else {
        result_->SetParamText(u"", descriptor(next++));
      }
      result_->SetParamShort(position, descriptor(next++));
    }
  }
}

void CMacroCommandSet::GetBottomOrnament() { GetOrnament(false); }
void CMacroCommandSet::GetTopOrnament() { GetOrnament(true); }

// The nine values of a print request of kinds 1 and 2.
std::vector<shared::ScriptValue> CMacroCommandSet::BuildPrintRangeValues(
    bool pageNumbersSet) const {
  constexpr int16_t kLargestCopies = 999;
  constexpr int16_t kSmallestStart = -9;
  constexpr int16_t kLargestStart = 10000;
  int16_t copies = 0;
  int fromNumber = 0;
  int fromKind = 0;
  int toNumber = 0;
  int toKind = 0;
  int16_t start = 0;
  int16_t flag = 0;
  if (!ReadShortArg(0, &copies, 1, kLargestCopies) ||
      !ReadPageReference(1, &fromNumber, &fromKind) || !ReadPageReference(2, &toNumber, &toKind) ||
      !ReadShortArg(3, &start, kSmallestStart, kLargestStart) || !ReadShortArg(5, &flag, 0, 1)) {
    Raise(kErrBadArgument);
  }
  const bool fromGiven = fromKind != kPrintArgMissing;
  const bool toGiven = toKind != kPrintArgMissing;
  if (fromGiven && toGiven && fromKind != toKind) Raise(kErrBadArgument);
  if (fromGiven && toGiven && fromNumber > toNumber) Raise(kErrBadArgument);
  if (flag == 1 && !pageNumbersSet) Raise(kErrBadArgument);
  const int kind = fromGiven ? fromKind : toKind;
  std::vector<shared::ScriptValue> values(9);
  if (kind != kPrintArgMissing) values[0] = ShortValue(static_cast<int16_t>(kind + 1));
  if (fromGiven) values[1] = LongValue(fromNumber);
  if (toGiven) values[2] = LongValue(toNumber);
  if (copies != kPrintArgMissing) values[3] = LongValue(copies);
  values[4] = BooleanValue(flag == kPrintArgMissing ? pageNumbersSet : flag != 0);
  if (start != kPrintArgMissing) values[5] = LongValue(start);
  values[6] = BooleanValue(false);
  values[7] = ShortValue(1);
  values[8] = BooleanValue(false);
  return values;
}

void CMacroCommandSet::RunPrintRequest(const std::vector<shared::ScriptValue>& values,
                                       int kind) const {
  PrintRequest request(values);
  shared::OwnedScriptValue answer;
  RunPrint(*document_, request.Frame(), &answer, kind);
}

// 1841: the job's answer is dropped.
void CMacroCommandSet::PrintPages() {
  const bool pageNumbers = document_->GetPageSetup()->m_values.pageNumberPosition != 0;
  RunPrintRequest(BuildPrintRangeValues(pageNumbers), kPrintOutKind);
}

void CMacroCommandSet::OldMacroPrintRequest() {
  shared::ScriptValue none;
  CallOldMacroInterface(kOldMacroPrintRequest, &none);
}

// 1319: the paper text and the reduction stay for 1844; a failure frees
// them before it is raised.
void CMacroCommandSet::ChoosePrintPaper() {
  if (!paperBuffer_) {
    paperBuffer_.reset(new (std::nothrow) uint8_t[kPaperBufferBytes]);
    if (!paperBuffer_) Raise(kErrOutOfMemory);
  }
  try {
    PaperRecord record = CurrentPaperRecord();
    const int32_t oldWidth = record.width;
    const int32_t oldHeight = record.height;
    if (!ReadPaperArgs(&record)) Raise(kErrBadArgument);
    const int32_t longest = std::max(record.width, record.height);
    const auto largest = static_cast<int16_t>(
        kLargestReductionBase / std::max(1, longest / static_cast<int32_t>(kPaperUnitsPerMm)));
    int16_t percent = 0;
    int16_t fit = 0;
    if (!ReadShortArg(5, &percent, 5, largest) || !ReadShortArg(6, &fit, 0, 1)) {
      Raise(kErrBadArgument);
    }
    if (percent == kPrintArgMissing) percent = 100;
    if (fit == kPrintArgMissing) fit = 1;
    const bool tooLarge =
        oldWidth * percent / 100 > record.width || oldHeight * percent / 100 > record.height;
    const int16_t reduction = fit != 0 && tooLarge ? 0 : percent;
    std::array<uint8_t, kPrnPaperAreaBytes> area{};
    if (const int code = PRN_GetPaperArea(&record, area.data())) Raise(code);
    std::array<char16_t, kPrnDescriptionUnits> text{};
    if (const int code = PRN_GetPrinterDescription(area.data(), text.data())) Raise(code);
    std::fill_n(paperBuffer_.get(), kPaperBufferBytes, 0);
    for (size_t i = 0; i < text.size(); ++i) {
      shared::PutU16LE(paperBuffer_.get() + 2 * i, text[i]);
    }
    shared::PutU16LE(paperBuffer_.get() + kPaperBufferReductionAt,
                     static_cast<uint16_t>(reduction));
  } catch (...) {
    paperBuffer_.reset();
    throw;
  }
}

// 1844: 1841's request with the chosen paper's text and reduction.
void CMacroCommandSet::PrintOnChosenPaper() {
  const bool pageNumbers = document_->GetPageSetup()->m_values.pageNumberPosition != 0;
  std::vector<shared::ScriptValue> values = BuildPrintRangeValues(pageNumbers);
  values.resize(11);
  const uint16_t reduction =
      paperBuffer_ ? shared::ReadU16LE(paperBuffer_.get() + kPaperBufferReductionAt) : 0;
  shared::OwnedScriptValue paperText;
  if (paperBuffer_ && reduction != 0) {
    std::u16string text;
    for (size_t i = 0; i < kPrnDescriptionUnits; ++i) {
      const char16_t unit = shared::ReadU16LE(paperBuffer_.get() + 2 * i);
      if (unit == 0) break;
      text.push_back(unit);
    }
    paperText.InitFromScriptString(shared::CScriptString(text.c_str()));
    values[9].ShallowCopy(paperText);
    values[10] = LongValue(reduction);
  }
  RunPrintRequest(values, kExpandPrintKind);
}

int CMacroCommandSet::PaperReduction() const {
  return paperBuffer_ ? shared::ReadU16LE(paperBuffer_.get() + kPaperBufferReductionAt) : -1;
}

// A point argument as page coordinates in 1/100 mm from the page origin.
// A relative point is an offset from the last input point, which is kept
// in document units (1/40 mm) from the page corner at -16384: it is turned
// into 1/100 mm before the offset is added. An inch is 25.4 mm, as
// everywhere else in the document's units. A coordinate that is no number
// is refused; one whose position lies past 32 bits ends at the nearest
// end, outside every work area.
FDMPOINT CMacroCommandSet::PointArgToHundredths(const CoordinateInput& point) const {
  constexpr double kHundredthsPerInch = 2540.0;
  constexpr double kHundredthsPerDocumentUnit = 2.5;
  const DocumentCoordinateState& c = document_->CoordinateSettings();
  double scale = kHundredthsPerMm;
  if (c.unit == DocumentUserUnit::kInch) scale = kHundredthsPerInch;
  if (c.unit == DocumentUserUnit::kCustom) scale = c.customScale * kHundredthsPerDocumentUnit;
  const bool relative = (point.flags & CoordinateInput::kRelative) != 0;
  // Counted in doubles: a last point near the end of 32 bits, measured
  // from the page corner, passes them.
  auto inHundredths = [](double documentUnits) {
    return std::trunc(documentUnits * kHundredthsPerDocumentUnit);
  };
  auto axis = [&](double value, bool reversed, int32_t origin, int32_t extent, int32_t last) {
    if (!std::isfinite(value)) Raise(kErrBadArgument);
    double hundredths = std::trunc(value * scale);
    if (reversed) hundredths = -hundredths;
    if (relative) {
      hundredths += inHundredths(static_cast<double>(last) - shared::kPageCorner);
    } else {
      hundredths += reversed ? inHundredths(extent) - inHundredths(origin) : inHundredths(origin);
    }
    return static_cast<int32_t>(
        std::clamp(hundredths, static_cast<double>(std::numeric_limits<int32_t>::min()),
                   static_cast<double>(std::numeric_limits<int32_t>::max())));
  };
  FDMPOINT last{};
  document_->GetLastPoint(&last);
  return {axis(point.x, c.xReversed, c.originX, document_->GetPageWidth(), last.x),
          axis(point.y, c.yReversed, c.originY, document_->GetPageHeight(), last.y)};
}

// 1850: corners A and B and position C in 1/100 mm, each inside the work
// area.
void CMacroCommandSet::PrintRegion() {
  constexpr int32_t kErrOutsidePrintArea = 0x2020C04;
  constexpr int32_t kErrSpecialPagePrint = 0x2020C06;
  constexpr int16_t kLargestCopies = 999;
  if (args_->IsMissing(2) || args_->IsMissing(3)) Raise(kErrMissingArgument);
  int16_t copies = 0;
  int number = 0;
  int kind = 0;
  if (!ReadShortArg(0, &copies, 1, kLargestCopies) || !ReadPageReference(1, &number, &kind)) {
    Raise(kErrBadArgument);
  }
  if (kind == kPrintArgMissing) {
    // The page the active view shows; the first page without one.
    const PageNumber page = PageNumberFromSlot(document_->GetCurrentPageNumber());
    number = page.number;
    kind = page.kind;
  }
  if (kind == kPageKindSpecial) Raise(kErrSpecialPagePrint);
  FDMRECT work{};
  document_->GetWorkArea(&work);
  auto toHundredths = [](int32_t v) { return (v * 10 + 163840) / 4; };
  const FDMRECT area{toHundredths(work.left), toHundredths(work.top), toHundredths(work.right),
                     toHundredths(work.bottom)};
  auto readInside = [&](int16_t i) {
    CoordinateInput input{};
    if (!ReadPointObject(i, &input)) Raise(kErrBadArgument);
    const FDMPOINT p = PointArgToHundredths(input);
    if (p.x < area.left || p.x > area.right || p.y < area.top || p.y > area.bottom) {
      Raise(kErrOutsidePrintArea);
    }
    return p;
  };
  FDMPOINT a = readInside(2);
  FDMPOINT b = readInside(3);
  // Without a position the region goes to the user origin: the point
  // (0, 0) as a macro would give it, not relative.
  const FDMPOINT c = args_->IsMissing(4) ? PointArgToHundredths(CoordinateInput{}) : readInside(4);
  if (a.x > b.x) std::swap(a.x, b.x);
  if (a.y > b.y) std::swap(a.y, b.y);
  if (c.x + b.x - a.x < 0 || c.y + b.y - a.y < 0) Raise(kErrBadArgument);
  std::vector<shared::ScriptValue> values = {ShortValue(static_cast<int16_t>(kind + 1)),
                                             LongValue(number),
                                             LongValue(a.y),
                                             LongValue(b.y),
                                             LongValue(a.x),
                                             LongValue(b.x),
                                             LongValue(c.x),
                                             LongValue(c.y),
                                             LongValue(copies == kPrintArgMissing ? 1 : copies),
                                             BooleanValue(false)};
  RunPrintRequest(values, kPartPrintKind);
}
