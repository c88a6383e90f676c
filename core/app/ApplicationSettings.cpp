/*
 * Keeps application-wide settings in record objects that are read from the store once, on the
 * first get, and then served from memory. A setter that replaces a whole record marks it loaded
 * without reading it first, while an exchange of one text loads the record before touching it. The
 * records declared here share one lazily filled pointer, so getters, setters and the lookup by id
 * reach the same objects until the set is released. Chart settings take another path: a temporary
 * script record is built for each read or write and passed on by registry path, with nothing kept
 * in between.
 */
#include "ApplicationSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "../framework/AliasWnd.h"
#include "../maclib/SetupFolders.h"
#include "../proxies/ScriptCalls.h"
#include "DialogManager.h"
#include "SettingsByPath.h"
#include "bwpre/Errors.h"
#include "bwpre/Record.h"

namespace core {

namespace {

constexpr uint16_t kPartsFileListRecord = 5000;
constexpr uint16_t kAutoBackupRecord = 5002;
constexpr uint16_t kStockFilesRecord = 5003;
constexpr uint16_t kFileOptionsRecord = 5004;
constexpr uint16_t kRecord5006 = 5006;
constexpr uint16_t kFreeLineWidthRecord = 5020;
constexpr uint16_t kLastInputModesRecord = 5024;
constexpr uint16_t kPatternSettingsRecord = 5042;
constexpr uint16_t kStartDialogRecord = 5055;
constexpr uint16_t kModeToolboxRecord = 5060;
constexpr uint16_t kPageDisplayStackedRecord = 5061;

class StockFilesRecord : public DialogValueRecord {
 public:
  StockFilesRecord() : DialogValueRecord(kStockFilesRecord) {}
  std::array<shared::CScriptString, 2> paths;

 protected:
  // Field indexes start at 1, so field 2 lands in paths[1]. The test for 1 is needed because index
  // 0 would turn into a subscript far outside the array; other indexes are passed over without an
  // exchange.
  void ExchangeField(uint16_t index, uint16_t type, int direction) override {
    if (index >= 1 && index <= paths.size()) {
      ExchangeWideText(index, &paths[index - 1], type, direction);
    }
  }
};

class FileOptionsRecord : public DialogValueRecord {
 public:
  FileOptionsRecord() : DialogValueRecord(kFileOptionsRecord) {}
  int32_t first = 0;
  int32_t second = 0;
  shared::CScriptString text;

 protected:
  // The index picks both the member and its exchange type: long for 1 and 2, wide text for 3. The
  // direction is handed through, so this one mapping serves loading and saving, and a field's
  // number can't change without losing touch with stored data.
  void ExchangeField(uint16_t index, uint16_t type, int direction) override {
    if (index == 1) ExchangeLong(index, &first, type, direction);
    if (index == 2) ExchangeLong(index, &second, type, direction);
    if (index == 3) ExchangeWideText(index, &text, type, direction);
  }
};

class DecimalRecord : public DialogValueRecord {
 public:
  explicit DecimalRecord(uint16_t id) : DialogValueRecord(id) {}
  double value = 0;

 protected:
  void ExchangeField(uint16_t index, uint16_t type, int direction) override {
    if (index == 1) ExchangeScaled(index, &value, type, direction);
  }
};

// The records of this library, made on first use and let go at its unload.
struct ApplicationSettingsRecords {
  TextListRecord partsFiles{kPartsFileListRecord};
  NumbersRecord<kAutoBackupValues> autoBackup{kAutoBackupRecord};
  StockFilesRecord stockFiles;
  FileOptionsRecord fileOptions;
  NumbersRecord<2> record5006{kRecord5006};
  DecimalRecord freeLineWidth{kFreeLineWidthRecord};
  NumbersRecord<2> lastInputModes{kLastInputModesRecord};
  NumbersRecord<3> patternSettings{kPatternSettingsRecord};
};

// Hands out the pointer itself, not the records, so that the release can empty it. The test runs
// on each call rather than once, because the static pointer stays empty after a release; a
// returned pointer is therefore filled at that moment. The first use of one record makes all
// eight, but loads none of them.
std::unique_ptr<ApplicationSettingsRecords>& SettingsRecordSet() {
  static std::unique_ptr<ApplicationSettingsRecords> records;
  if (!records) records = std::make_unique<ApplicationSettingsRecords>();
  return records;
}

TextListRecord& PartsFileListGlobal() { return SettingsRecordSet()->partsFiles; }
NumbersRecord<kAutoBackupValues>& AutoBackupGlobal() { return SettingsRecordSet()->autoBackup; }
StockFilesRecord& StockFilesGlobal() { return SettingsRecordSet()->stockFiles; }
FileOptionsRecord& FileOptionsGlobal() { return SettingsRecordSet()->fileOptions; }
NumbersRecord<2>& Record5006Global() { return SettingsRecordSet()->record5006; }
DecimalRecord& FreeLineWidthGlobal() { return SettingsRecordSet()->freeLineWidth; }
NumbersRecord<2>& LastInputModesGlobal() { return SettingsRecordSet()->lastInputModes; }
NumbersRecord<3>& PatternSettingsGlobal() { return SettingsRecordSet()->patternSettings; }

// Reads the store only while the loaded flag is down, then raises it without looking at any result
// of Load, so later gets are answered from memory. Setters raise the same flag themselves; without
// that, the next get would load the stored values over the new ones.
template <typename Record>
Record& Loaded(Record& record) {
  if (!record.IsLoaded()) {
    record.Load();
    record.SetLoaded();
  }
  return record;
}

// Record 5000, or 5059 while the parts palette is open in its second state.
TextListRecord& CurrentPartsFileList() {
  // The palette is asked anew on each call and the choice isn't kept, so two calls can reach
  // different records if the palette changes its state in between.
  return PartsPaletteUsesSecondList() ? PartsFileList2Global() : PartsFileListGlobal();
}

// The pointer is dereferenced unchecked, so the id must be one that FlagRecordGlobal has a record
// for; the callers below pass 5055, 5060 and 5061.
int32_t LoadedFlag(uint16_t id) { return Loaded(*FlagRecordGlobal(id)).flag; }

// Touches only an empty path. The folder is first written into the path itself and then joined
// with the file name without adding a separator, so the folder text has to end with one.
void DefaultStockPath(shared::CScriptString& path, const char16_t* fileName) {
  if (path.Length() != 0) return;
  GetCommonProfileFolder(path);
  std::u16string full(path.View());
  full += fileName;
  path.SetText(full.c_str());
}

// The record a chart read starts from: the stored one, or the run time's
// defaults for the path.
void ReadChartRecord(const char16_t* path, shared::ScriptValue& record) {
  if (ReadSettingsRecord(path, record) == kSettingsRecordRead) return;
  // Drops whatever the unsuccessful read left behind and starts an empty record, which the
  // defaults function then receives by reference to fill.
  record.Clear();
  record.InitRecord();
  const shared::ScriptArg args[] = {shared::ScriptArg::InitWideString(path),
                                    shared::ScriptArg::InitByRef(&record)};
  const shared::ScriptArg* list[] = {&args[0], &args[1]};
  try {
    RunNamedFunctionUnguarded(u"Drav_QuerySystemRegDataArray", nullptr, 2, list);
  } catch (...) {
    // A failure to get the defaults stops here: the error code is not used and the run time's
    // error state is cleared, so the caller goes on with the record as it stands. Members that are
    // missing from it are handled by IntegerMember and TextMember.
    ScriptErrorCodeFromException(std::current_exception());
    SprClearErrorState();
  }
}

const SprValue* Member(const shared::ScriptValue& record, const char16_t* name) {
  shared::OwnedScriptValue key;
  key.InitFromScriptString(shared::CScriptString(name));
  return SprArrayFind(&record, &key);
}

// A missing member reads as 0, so callers can't tell it from a stored 0.
int32_t IntegerMember(const shared::ScriptValue& record, const char16_t* name) {
  const SprValue* member = Member(record, name);
  return member ? SprToInteger(member) : 0;
}

// Unlike IntegerMember, this leaves the output alone when the member is missing. A settings object
// that is read into twice can therefore keep its earlier text.
void TextMember(const shared::ScriptValue& record, const char16_t* name,
                shared::CScriptString& text) {
  const SprValue* member = Member(record, name);
  if (member) static_cast<const shared::ScriptValue*>(member)->ToScriptString(text);
}

void PutMember(shared::ScriptValue& record, const char16_t* name, shared::ScriptValue& value) {
  shared::OwnedScriptValue key;
  key.InitFromScriptString(shared::CScriptString(name));
  shared::AssignRuntimeSlot(record, key, value);
}

void PutIntegerMember(shared::ScriptValue& record, const char16_t* name, int32_t number) {
  shared::OwnedScriptValue value;
  value.SetLong(number);
  PutMember(record, name, value);
}

void PutTextMember(shared::ScriptValue& record, const char16_t* name,
                   const shared::CScriptString& text) {
  shared::OwnedScriptValue value;
  value.InitFromScriptString(text);
  PutMember(record, name, value);
}

// Property ids of the numeric edit control.
constexpr DISPID kNumberValue = 5;
constexpr DISPID kNumberUpper = 1;
constexpr DISPID kNumberLower = 2;
constexpr DISPID kNumberMode = 24;
constexpr DISPID kNumberDigits = 25;
// The flags combine: 5, for example, sets the digits and the upper bound, leaves the mode alone
// and has the lower bound read from the control.
constexpr uint32_t kSetDigits = 1;
constexpr uint32_t kSetMode = 2;
constexpr uint32_t kSetUpper = 4;
constexpr uint32_t kSetLower = 8;

// round(value x 10^digits), held to the 32-bit range.
int32_t Scaled(double value, int16_t digits) {
  // Adding 0.5 before the floor rounds halves upwards for negative numbers too: with one digit,
  // 2.25 becomes floor(23.0) = 23 and -2.25 becomes floor(-22.0) = -22.
  const double scaled = std::floor(value * std::pow(10.0, digits) + 0.5);
  // Must come before the clamp, which would let a NaN through, and converting that to an integer
  // is undefined.
  if (std::isnan(scaled)) return 0;
  // A double holds both limits exactly, so the clamped number always fits the cast: 3000000000
  // with no digits becomes 2147483647.
  constexpr double kLowest = std::numeric_limits<int32_t>::min();
  constexpr double kHighest = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::clamp(scaled, kLowest, kHighest));
}

}  // namespace

// Pointers and references obtained earlier, including those from FindApplicationRecord, must not
// be used after this. No save is called here, so changed values have to be saved beforehand.
void ReleaseApplicationRecords() {
  SettingsRecordSet().reset();
  ReleaseLibraryRecords();
}

// Returns the record as it stands, without the Loaded step, so a caller that wants stored values
// has to check the loaded flag first. The record stays owned by the library. Ids without a case of
// their own go to FlagRecordGlobal, whose null becomes the answer for an unknown id.
DialogValueRecord* FindApplicationRecord(uint16_t id) {
  switch (id) {
    case kPartsFileListRecord:
      return &PartsFileListGlobal();
    case kPartsFileList2Record:
      return &PartsFileList2Global();
    case kToggleSettingsRecord:
      return &ToggleSettingsGlobal();
    case kAutoBackupRecord:
      return &AutoBackupGlobal();
    case kStockFilesRecord:
      return &StockFilesGlobal();
    case kFileOptionsRecord:
      return &FileOptionsGlobal();
    case kRecord5006:
      return &Record5006Global();
    case kFreeLineWidthRecord:
      return &FreeLineWidthGlobal();
    case kLastInputModesRecord:
      return &LastInputModesGlobal();
    case kPatternSettingsRecord:
      return &PatternSettingsGlobal();
    default:
      return FlagRecordGlobal(id);
  }
}

void GetPartsFileList(PartsFileTexts& texts) {
  if (PartsPaletteUsesSecondList()) return GetPartsFileList2(texts);
  const TextListRecord& record = Loaded(PartsFileListGlobal());
  for (size_t i = 0; i < kPartsFileTexts; ++i) texts[i].Assign(record.texts[i]);
}

// Doesn't load first, because every text is replaced and nothing stored would survive.
void SetPartsFileList(const PartsFileTexts& texts) {
  if (PartsPaletteUsesSecondList()) return SetPartsFileList2(texts);
  TextListRecord& record = PartsFileListGlobal();
  record.SetLoaded();
  for (size_t i = 0; i < kPartsFileTexts; ++i) record.texts[i].Assign(texts[i]);
}

// Loads the record for writing as well: only one text changes, and the others must hold their
// stored values before the whole record is saved again. An index out of range leaves both sides
// untouched, and any direction other than kExchangeLoad counts as a write.
void ExchangePartsFileText(int index, shared::CScriptString& text, int direction) {
  if (index < 1 || index > static_cast<int>(kPartsFileTexts)) return;
  TextListRecord& record = Loaded(CurrentPartsFileList());
  if (direction == kExchangeLoad) {
    text.Assign(record.texts[index - 1]);
  } else {
    record.texts[index - 1].Assign(text);
  }
}

void SetToggleSettings(const ToggleSettings& words) {
  ToggleSettingsRecord& record = ToggleSettingsGlobal();
  record.SetLoaded();
  record.words = words;
}

void GetAutoBackupSettings(AutoBackupSettings& values) {
  values = Loaded(AutoBackupGlobal()).values;
}

void SetAutoBackupSettings(const AutoBackupSettings& values) {
  AutoBackupGlobal().SetLoaded();
  AutoBackupGlobal().values = values;
}

// The default paths are filled into the caller's copies, so the record keeps its empty path and
// the profile folder is looked up again on the next call.
void GetStockFilePaths(shared::CScriptString& palette, shared::CScriptString& parts) {
  const StockFilesRecord& record = Loaded(StockFilesGlobal());
  palette.Assign(record.paths[0]);
  parts.Assign(record.paths[1]);
  DefaultStockPath(palette, kStockPaletteFileName);
  DefaultStockPath(parts, kStockPartsFileName);
}

void SetStockFilePaths(const shared::CScriptString& palette, const shared::CScriptString& parts) {
  StockFilesRecord& record = StockFilesGlobal();
  record.SetLoaded();
  record.paths[0].Assign(palette);
  record.paths[1].Assign(parts);
}

// Hands over the path as recorded: an empty one stays empty here, where GetStockFilePaths would
// put in the default. The load also keeps the other path intact when just one is written.
void ExchangeStockFilePath(int index, shared::CScriptString& path, int direction) {
  if (index < 1 || index > 2) return;
  StockFilesRecord& record = Loaded(StockFilesGlobal());
  if (direction == kExchangeLoad) {
    path.Assign(record.paths[index - 1]);
  } else {
    record.paths[index - 1].Assign(path);
  }
}

void GetFileOptionSettings(int32_t& first, int32_t& second, shared::CScriptString& text) {
  const FileOptionsRecord& record = Loaded(FileOptionsGlobal());
  first = record.first;
  second = record.second;
  text.Assign(record.text);
}

void SetFileOptionSettings(int32_t first, int32_t second, const shared::CScriptString& text) {
  FileOptionsRecord& record = FileOptionsGlobal();
  record.SetLoaded();
  record.first = first;
  record.second = second;
  record.text.Assign(text);
}

void GetRecord5006(int32_t& first, int32_t& second) {
  const auto& record = Loaded(Record5006Global());
  first = record.values[0];
  second = record.values[1];
}

void SetRecord5006(int32_t first, int32_t second) {
  Record5006Global().SetLoaded();
  Record5006Global().values = {first, second};
}

double GetFreeLineWidth() { return Loaded(FreeLineWidthGlobal()).value; }

void SetFreeLineWidth(double millimetres) {
  DecimalRecord& record = FreeLineWidthGlobal();
  record.value = millimetres;
  record.SetLoaded();
  // Comes after the assignment because it stores the value now in the record; the raised flag
  // keeps the next get from reading the store again.
  record.Save();
}

void GetLastInputModes(int32_t& figureInput, int32_t& dimension) {
  auto& record = Loaded(LastInputModesGlobal());
  // The two numbers are tested separately: a stored pair of 0 and 251 comes back as 210 and 251.
  // The record is taken as non-const because the defaults are written into it.
  if (record.values[0] == 0) record.values[0] = kDefaultLastFigureInputMode;
  if (record.values[1] == 0) record.values[1] = kDefaultLastDimensionMode;
  figureInput = record.values[0];
  dimension = record.values[1];
}

// A 0 passed in is kept as 0 and only becomes the default mode at the next GetLastInputModes.
void SetLastInputModes(int32_t figureInput, int32_t dimension) {
  LastInputModesGlobal().SetLoaded();
  LastInputModesGlobal().values = {figureInput, dimension};
}

void GetPatternSettings(int32_t& first, int32_t& second, int32_t& third) {
  const auto& record = Loaded(PatternSettingsGlobal());
  first = record.values[0];
  second = record.values[1];
  third = record.values[2];
}

void SetPatternSettings(int16_t first, int32_t second, int32_t third) {
  PatternSettingsGlobal().SetLoaded();
  PatternSettingsGlobal().values = {first, second, third};
}

int32_t GetStartDialogFlag() { return LoadedFlag(kStartDialogRecord); }
void SetStartDialogFlag(int32_t shown) { SetFlagRecord(kStartDialogRecord, shown); }
int32_t GetModeToolboxAutoDisplay() { return LoadedFlag(kModeToolboxRecord); }
int32_t GetPageDisplayStacked() { return LoadedFlag(kPageDisplayStackedRecord); }
void SetPageDisplayStacked(int32_t stacked) { SetFlagRecord(kPageDisplayStackedRecord, stacked); }
// The value is stored as it comes, so non-zero means shown. GetModeToolboxAutoDisplay reads the
// same record and sees the change.
void SetToolWindowsHiddenSetting(int32_t shown) { SetFlagRecord(kModeToolboxRecord, shown); }

void ReadChartAttributeSettings(ChartAttributeSettings& settings) {
  shared::OwnedScriptValue record;
  ReadChartRecord(kChartAttributePath, record);
  settings.displayBlanksAs = IntegerMember(record, u"DisplayBlanksAs");
  settings.defaultColor = IntegerMember(record, u"DefaultColor");
  TextMember(record, u"KanjiFont", settings.kanjiFont);
  TextMember(record, u"AlphabetFont", settings.alphabetFont);
  settings.fontReference = IntegerMember(record, u"FontReference");
}

// Starts from an empty record, so only these five members are handed to the write. Their names
// must match those in ReadChartAttributeSettings, or a value would read back as missing.
void WriteChartAttributeSettings(const ChartAttributeSettings& settings) {
  shared::OwnedScriptValue record;
  record.InitRecord();
  PutIntegerMember(record, u"DisplayBlanksAs", settings.displayBlanksAs);
  PutIntegerMember(record, u"DefaultColor", settings.defaultColor);
  PutTextMember(record, u"KanjiFont", settings.kanjiFont);
  PutTextMember(record, u"AlphabetFont", settings.alphabetFont);
  PutIntegerMember(record, u"FontReference", settings.fontReference);
  WriteSettingsRecord(kChartAttributePath, record);
}

void ReadChartGallerySettings(ChartGallerySettings& settings) {
  shared::OwnedScriptValue record;
  ReadChartRecord(kChartGalleryPath, record);
  TextMember(record, u"FullPath", settings.fullPath);
  TextMember(record, u"ChartFormat", settings.chartFormat);
  settings.gallery = IntegerMember(record, u"Gallery");
  settings.format = IntegerMember(record, u"Format");
}

void WriteChartGallerySettings(const ChartGallerySettings& settings) {
  shared::OwnedScriptValue record;
  record.InitRecord();
  PutTextMember(record, u"FullPath", settings.fullPath);
  PutTextMember(record, u"ChartFormat", settings.chartFormat);
  PutIntegerMember(record, u"Gallery", settings.gallery);
  PutIntegerMember(record, u"Format", settings.format);
  WriteSettingsRecord(kChartGalleryPath, record);
}

// Takes the whole part and the rounded tenths separately. For 12.36 the whole is 12 and the tenths
// are floor(124.1) - 120 = 4, giving "12.4mm"; for 0.98 they are 0 and floor(10.3) = 10, which the
// carry below turns into "1.0mm".
void FormatMillimetres(double millimetres, shared::CScriptString& text) {
  double whole = std::floor(millimetres);
  double tenths = std::floor((millimetres + 0.05) * 10) - 10 * whole;
  // A fraction of 0.95 or more rounds up to the next whole millimetre.
  if (tenths >= 10) {
    whole += 1;
    tenths -= 10;
  }
  const std::string digits = std::to_string(static_cast<long long>(whole)) + "." +
                             std::to_string(static_cast<int>(tenths)) + "mm";
  // The text is plain ASCII, so widening it character by character gives valid UTF-16.
  text.SetText(std::u16string(digits.begin(), digits.end()).c_str());
}

int SetScaledNumberValue(CBxAliasWnd& control, double value, uint32_t flags, int16_t digits,
                         int16_t mode, double upper, double lower) {
  // The digits have to be settled first, since both bounds and the value are scaled with them.
  // Without the flag, the control's own digits replace the argument.
  if (flags & kSetDigits) {
    control.SetProperty(kNumberDigits, VT_I2, digits);
  } else {
    digits = static_cast<int16_t>(control.GetProperty(kNumberDigits, VT_I2));
  }
  if (flags & kSetMode) control.SetProperty(kNumberMode, VT_I2, mode);
  int32_t upperBound = 0;
  if (flags & kSetUpper) {
    upperBound = Scaled(upper, digits);
    control.SetProperty(kNumberUpper, VT_I4, upperBound);
  } else {
    upperBound = control.GetProperty(kNumberUpper, VT_I4);
  }
  int32_t lowerBound = 0;
  if (flags & kSetLower) {
    lowerBound = Scaled(lower, digits);
    control.SetProperty(kNumberLower, VT_I4, lowerBound);
  } else {
    lowerBound = control.GetProperty(kNumberLower, VT_I4);
  }
  const int32_t scaled = Scaled(value, digits);
  // Compares scaled numbers. With two digits and an upper bound of 10, a value of 12.34 gives 1234
  // against 1000, so the control gets 1000 and the answer is 1; 10.004 rounds to 1000 and counts
  // as within bounds.
  if (scaled > upperBound) {
    control.SetProperty(kNumberValue, VT_I4, upperBound);
    return 1;
  }
  control.SetProperty(kNumberValue, VT_I4, std::max(scaled, lowerBound));
  return scaled < lowerBound ? -1 : 0;
}

}  // namespace core
