/*
 * Keeps one set of persisted records, made on first use, and maps their numbered fields to memory.
 * Getters go through LoadedOnFirstUse, which reads the stored data once; setters overwrite the
 * copy in memory and mark it loaded, so no later getter loads old data over it. A flag is saved
 * within its setter, while SetPartsFileList2 only marks its record and leaves the saving to the
 * unload.
 */
#include "ApplicationRecords.h"

#include <memory>

namespace core {

namespace {

// Fields 1 to 11 are words 1 to 11; field 12 is word 13 (word 12 is kept in
// memory only).
constexpr uint16_t kLastDirectField = 11;
constexpr uint16_t kLastToggleField = 12;
constexpr size_t kLastToggleWord = 12;

// The order must match the flags array in LibraryRecords: FlagRecordGlobal finds the id here and
// uses the same index there, so 5057 at index 3 selects flags[3].
constexpr uint16_t kFlagRecordIds[] = {5045, 5055, 5056, 5057, 5058, 5060, 5061};
constexpr uint16_t kFlagRecord5058 = 5058;
constexpr uint16_t kMenuSetFlagRecord = 5056;
constexpr uint16_t kPartsPaletteShownRecord = 5057;

template <typename Record>
Record& LoadedOnFirstUse(Record& record) {
  if (!record.IsLoaded()) {
    record.Load();
    record.SetLoaded();
  }
  return record;
}

// The library's records, made on first use and let go at its unload.
struct LibraryRecords {
  ToggleSettingsRecord toggles;
  FlagRecord flags[std::size(kFlagRecordIds)] = {
      FlagRecord(5045), FlagRecord(5055), FlagRecord(5056), FlagRecord(5057),
      FlagRecord(5058), FlagRecord(5060), FlagRecord(5061)};
  TextListRecord partsFiles2{kPartsFileList2Record};
};

std::unique_ptr<LibraryRecords>& LibraryRecordSet() {
  static std::unique_ptr<LibraryRecords> records;
  if (!records) records = std::make_unique<LibraryRecords>();
  return records;
}

}  // namespace

// Fields count from 1 and words from 0: field 11 goes to words[10], while field 12 skips words[11]
// and goes to words[12]. Other indexes are ignored.
void ToggleSettingsRecord::ExchangeField(uint16_t index, uint16_t type, int direction) {
  if (index >= 1 && index <= kLastDirectField) {
    ExchangeLong(index, &words[index - 1], type, direction);
  } else if (index == kLastToggleField) {
    ExchangeLong(index, &words[kLastToggleWord], type, direction);
  }
}

void FlagRecord::ExchangeField(uint16_t index, uint16_t type, int direction) {
  if (index == 1) ExchangeLong(index, &flag, type, direction);
}

void TextListRecord::ExchangeField(uint16_t index, uint16_t type, int direction) {
  if (index >= 1 && index <= kPartsFileTexts) {
    ExchangeWideText(index, &texts[index - 1], type, direction);
  }
}

ToggleSettingsRecord& ToggleSettingsGlobal() { return LibraryRecordSet()->toggles; }

FlagRecord* FlagRecordGlobal(uint16_t id) {
  for (size_t i = 0; i < std::size(kFlagRecordIds); ++i) {
    if (kFlagRecordIds[i] == id) return &LibraryRecordSet()->flags[i];
  }
  return nullptr;
}

TextListRecord& PartsFileList2Global() { return LibraryRecordSet()->partsFiles2; }

// References and pointers handed out by the functions above dangle after this call. It calls no
// Save itself, so records to be kept must be saved before it.
void ReleaseLibraryRecords() { LibraryRecordSet().reset(); }

void GetToggleSettings(ToggleSettings& words) {
  words = LoadedOnFirstUse(ToggleSettingsGlobal()).words;
}

void SetFlagRecord(uint16_t id, int32_t value) {
  FlagRecord* record = FlagRecordGlobal(id);
  // An id outside the table is ignored without an error.
  if (!record) return;
  record->flag = value;
  record->SetLoaded();
  record->Save();
}

// The pointer needs no null test because 5058 is in kFlagRecordIds; the other one-flag getters
// rely on the same.
int32_t GetFlagRecord5058() { return LoadedOnFirstUse(*FlagRecordGlobal(kFlagRecord5058)).flag; }

int32_t GetPartsPaletteShown() {
  return LoadedOnFirstUse(*FlagRecordGlobal(kPartsPaletteShownRecord)).flag;
}

void SetPartsPaletteShown(int32_t shown) { SetFlagRecord(kPartsPaletteShownRecord, shown); }

BOOL IsIntroductionShownAtStart() {
  return LoadedOnFirstUse(*FlagRecordGlobal(kIntroductionAtStartRecord)).flag != 0;
}

void SetIntroductionShownAtStart(BOOL shown) {
  // Any nonzero value is stored as 1.
  SetFlagRecord(kIntroductionAtStartRecord, shown ? 1 : 0);
}

int32_t GetPersistedModeFlag() {
  return LoadedOnFirstUse(*FlagRecordGlobal(kMenuSetFlagRecord)).flag;
}

void GetPartsFileList2(std::array<shared::CScriptString, kPartsFileTexts>& texts) {
  const TextListRecord& record = LoadedOnFirstUse(PartsFileList2Global());
  for (size_t i = 0; i < kPartsFileTexts; ++i) texts[i].Assign(record.texts[i]);
}

void SetPartsFileList2(const std::array<shared::CScriptString, kPartsFileTexts>& texts) {
  TextListRecord& record = PartsFileList2Global();
  record.SetLoaded();
  for (size_t i = 0; i < kPartsFileTexts; ++i) record.texts[i].Assign(texts[i]);
}

}  // namespace core
