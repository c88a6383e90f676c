// Application-wide persisted records that live as long as the library:
// loaded on first use, written back by their setters (the flags) or at
// unload (those marked loaded).
//
// - 5001, the toggle settings: 13 32-bit words; fields 1-11 are words 1-11
//   and field 12 is word 13; word 12 lives in memory only.
// - 5055 to 5061 but 5059: one flag each; a setter stores the value, marks
//   the record loaded and saves it at once; 5058 also has a getter.
// - 5059: ten texts (the second list of parts files).
// - 5045: one flag, the internet-disk introduction shown at start-up.
#pragma once

#include <array>
#include <cstdint>

#include "DialogValueRecord.h"
#include "shared/ScriptString.h"

namespace core {

inline constexpr uint16_t kToggleSettingsRecord = 5001;
inline constexpr size_t kToggleSettingsWords = 13;
inline constexpr size_t kPartsFileTexts = 10;

using ToggleSettings = std::array<int32_t, kToggleSettingsWords>;

// The words of the toggle settings that the option and display commands
// keep and put into documents.
inline constexpr size_t kEditContinueWord = 0;
inline constexpr size_t kAutoScrollWord = 1;
inline constexpr size_t kAutoScrollRatioWord = 2;
inline constexpr size_t kDisplayScrollContentsWord = 3;
inline constexpr size_t kTextInputReferenceWord = 4;
inline constexpr size_t kSelectAfterDrawWord = 5;
inline constexpr size_t kSimpleDragWord = 6;
inline constexpr size_t kDisplayDragWord = 7;
inline constexpr size_t kSelectContinueKeyWord = 8;
inline constexpr size_t kPopupCommandWord = 9;
inline constexpr size_t kPopupTypeWord = 10;
inline constexpr size_t kUndoHistoryWord = 12;

// The toggle settings record; fields map to the words of its block.
class ToggleSettingsRecord : public DialogValueRecord {
 public:
  ToggleSettingsRecord() : DialogValueRecord(kToggleSettingsRecord) {}
  ToggleSettings words{};

 protected:
  void ExchangeField(uint16_t index, uint16_t type, int direction) override;
};

// A record of one 32-bit flag (field 1).
class FlagRecord : public DialogValueRecord {
 public:
  explicit FlagRecord(uint16_t id) : DialogValueRecord(id) {}
  int32_t flag = 0;

 protected:
  void ExchangeField(uint16_t index, uint16_t type, int direction) override;
};

// A record of ten wide texts (fields 1 to 10).
class TextListRecord : public DialogValueRecord {
 public:
  explicit TextListRecord(uint16_t id) : DialogValueRecord(id) {}
  std::array<shared::CScriptString, kPartsFileTexts> texts;

 protected:
  void ExchangeField(uint16_t index, uint16_t type, int direction) override;
};

inline constexpr uint16_t kPartsFileList2Record = 5059;

// The library's records (the unload saves those marked loaded).
ToggleSettingsRecord& ToggleSettingsGlobal();
// The one-flag records 5045, 5055, 5056, 5057, 5058, 5060 and 5061; null
// for another id.
FlagRecord* FlagRecordGlobal(uint16_t id);
TextListRecord& PartsFileList2Global();
// Lets the records go (the library's unload); the next use makes and loads
// them again.
void ReleaseLibraryRecords();

// The toggle settings (record 5001, loaded on first use).
void GetToggleSettings(ToggleSettings& words);

// Stores value in a one-flag record, marks it loaded and saves it.
void SetFlagRecord(uint16_t id, int32_t value);
// Record 5058's flag, loaded on first use.
int32_t GetFlagRecord5058();
// The persisted menu-set flag (record 5056), loaded on first use.
int32_t GetPersistedModeFlag();
// Whether the internet-disk introduction shows at start-up (record 5045,
// off until the user switches it on), loaded on first use; the setter
// saves it at once.
inline constexpr uint16_t kIntroductionAtStartRecord = 5045;
BOOL IsIntroductionShownAtStart();
void SetIntroductionShownAtStart(BOOL shown);
// Whether the parts palette is shown (record 5057), loaded on first use.
int32_t GetPartsPaletteShown();
// Stores whether the parts palette is shown (record 5057, saved at once).
void SetPartsPaletteShown(int32_t shown);

// Record 5059's ten texts in field order (loaded on first use), and the
// setter that copies them in and marks the record for the unload's save.
void GetPartsFileList2(std::array<shared::CScriptString, kPartsFileTexts>& texts);
void SetPartsFileList2(const std::array<shared::CScriptString, kPartsFileTexts>& texts);

}  // namespace core
