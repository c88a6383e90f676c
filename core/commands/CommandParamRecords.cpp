/*
 * Answers numeric codes that read or change persisted settings, passing arguments and results
 * through one script value in place. PartsOldMacroCodes picks the case. For a stored setting, a
 * helper builds a CommandParamRecord on the stack, loads it, reads or changes numbers by field
 * index, and saves it when something was set. No record object outlives its call, so the stored
 * record is the state that calls share. A few codes act on the open palette window or the parts
 * file list instead.
 */
#include "CommandParamRecords.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>

#include "../app/ApplicationSettings.h"
#include "../app/DialogManager.h"
#include "../dialogs/FactoryDialogs.h"
#include "PartsFileHelpers.h"
#include "PartsPaletteCommands.h"
#include "shared/ByNameCalls.h"

namespace core {

namespace {

using shared::ScriptArg;

// Must list the same codes as PartsCode and the switch in PartsOldMacroCodes. A code missing here
// is denied by IsPartsOldMacroCode even though the switch would handle it.
constexpr int32_t kPartsOldMacroCodes[] = {1, 2, 16, 17, 18, 24, 25, 26, 27, 28, 33, 34, 60, 65};
enum PartsCode : int32_t {
  kReloadRefFigurePalette = 1,
  kRedrawPartsPalette = 2,
  kGetRecentPartsFile = 16,
  kSetCurrentPartsFile = 17,
  kGetPartsDialogValue = 18,
  kSetPartsPlacement = 24,
  kGetRegistrationKind = 25,
  kSetRegistrationKind = 26,
  kGetPartsPaletteView = 27,
  kSetPartsPaletteView = 28,
  kSetMeasureMethod = 33,
  kGetPartsPlacement = 34,
  kSetRefFigurePlacement = 60,
  kSetPartsDialogValue = 65,
};

constexpr int32_t kLargestPartsScale = 10000;
constexpr int32_t kLargestRefFigureScale = 3000;
// An angle of 37000 is stored as 37000 % 36000 = 1000. The remainder keeps the sign, so -4500
// stays -4500.
constexpr int32_t kFullTurn = 36000;  // 1/100 degree
constexpr int32_t kLargestViewStyle = 3;

// The record's fields the codes reach.
constexpr uint16_t kDisplayKindField = 1;
constexpr uint16_t kViewStyleField = 6;
constexpr uint16_t kSwitchField = 4;
constexpr uint16_t kRegistrationKindField = 1;

// Text returns a reference, so an index out of range needs an object that outlives the call; the
// function-local static provides it.
const CString& EmptyText() {
  static const CString empty;
  return empty;
}

// Field indexes count from 1 while the arrays count from 0, so index 0 must be refused before
// index - 1 is formed.
bool InFields(uint16_t index) { return index >= 1 && index <= CommandParamRecord::kMostFields; }

// Member i of the record value; nullopt when it cannot be read or is
// missing.
std::optional<int32_t> Element(const shared::ScriptValue& value, int32_t i) {
  const ScriptArg key = ScriptArg::InitLong(i);
  const ScriptArg* keys[] = {&key};
  shared::OwnedScriptValue member;
  if (shared::TryGetRecordMember(value, &member, 1, keys) != 0 || member.IsMissing()) {
    return std::nullopt;
  }
  return member.ToLong();
}

void SetElement(shared::ScriptValue& value, int32_t i, const ScriptArg& member) {
  const ScriptArg key = ScriptArg::InitLong(i);
  const ScriptArg* keys[] = {&key};
  shared::TrySetRecordMember(&value, member, 1, keys);
}

int32_t LoadedNumber(uint16_t id, uint16_t index) {
  CommandParamRecord record(id);
  record.Load();
  return record.Number(index);
}

// The load comes first because a new record object holds zeros and empty texts; saving without it
// would put those in place of the record's other fields.
void SaveNumber(uint16_t id, uint16_t index, int32_t number) {
  CommandParamRecord record(id);
  record.Load();
  record.SetNumber(index, number);
  record.Save();
}

CPartsWindow* OpenPartsPalette() {
  return dynamic_cast<CPartsWindow*>(FindDialogWindow(kPartsPaletteWindowId));
}

// Members 1 and 2 are scales, 3 the angle, 4 the switch. Each is judged alone: a missing or
// out-of-range one leaves its stored field as it was, while the others are still saved.
void SetPlacement(const shared::ScriptValue& value) {
  CommandParamRecord record(kPartsPlacementRecord);
  record.Load();
  for (int32_t i = 1; i <= 2; ++i) {
    const std::optional<int32_t> scale = Element(value, i);
    if (scale && *scale >= 1 && *scale <= kLargestPartsScale) {
      record.SetNumber(static_cast<uint16_t>(i), *scale);
    }
  }
  if (const std::optional<int32_t> angle = Element(value, 3))
    record.SetNumber(3, *angle % kFullTurn);
  if (const std::optional<int32_t> on = Element(value, 4); on && (*on == 0 || *on == 1)) {
    record.SetNumber(kSwitchField, *on);
  }
  record.Save();
}

// One scale fills both fields 1 and 2, so the angle is member 2 of the value but field 3 of the
// record.
void SetRefFigurePlacement(const shared::ScriptValue& value) {
  CommandParamRecord record(kRefFigurePlacementRecord);
  record.Load();
  if (const std::optional<int32_t> scale = Element(value, 1);
      scale && *scale >= 1 && *scale <= kLargestRefFigureScale) {
    record.SetNumber(1, *scale);
    record.SetNumber(2, *scale);
  }
  if (const std::optional<int32_t> angle = Element(value, 2))
    record.SetNumber(3, *angle % kFullTurn);
  record.Save();
}

void GetPlacement(shared::ScriptValue& value) {
  CommandParamRecord record(kPartsPlacementRecord);
  record.Load();
  value.Clear();
  value.InitRecord();
  for (int32_t i = 1; i <= 3; ++i) {
    SetElement(value, i, ScriptArg::InitLong(record.Number(static_cast<uint16_t>(i))));
  }
  SetElement(value, 4, ScriptArg::InitShort(static_cast<int16_t>(record.Number(kSwitchField))));
}

// The kind shown by an open palette wins over the stored one; the style is read from the stored
// record in both cases.
void GetPaletteView(shared::ScriptValue& value) {
  int16_t kind = static_cast<int16_t>(LoadedNumber(kPartsPaletteRecord, kDisplayKindField));
  if (CPartsWindow* palette = OpenPartsPalette(); palette && palette->PartsControl()) {
    kind = palette->PartsControl()->GetShort3();
  }
  const int32_t style = LoadedNumber(kPartsPlacementRecord, kViewStyleField);
  value.Clear();
  value.InitRecord();
  SetElement(value, 1, ScriptArg::InitShort(kind));
  SetElement(value, 2, ScriptArg::InitLong(style));
}

}  // namespace

int32_t CommandParamRecord::Number(uint16_t index) const {
  return InFields(index) ? numbers_[index - 1] : 0;
}

void CommandParamRecord::SetNumber(uint16_t index, int32_t value) {
  if (InFields(index)) numbers_[index - 1] = value;
}

const CString& CommandParamRecord::Text(uint16_t index) const {
  return InFields(index) ? texts_[index - 1] : EmptyText();
}

void CommandParamRecord::SetText(uint16_t index, const CString& text) {
  if (InFields(index)) texts_[index - 1] = text;
}

// The short case goes through a 16-bit local that is filled before the exchange and copied back
// after it, so it works whichever way the data moves. A number beyond 16 bits is cut on the way:
// 70000 becomes 4464.
void CommandParamRecord::ExchangeField(uint16_t index, uint16_t type, int direction) {
  if (!InFields(index)) return;
  if (type == kFieldText) {
    ExchangeText(index, &texts_[index - 1], type, direction);
  } else if (type == kFieldShort) {
    auto narrow = static_cast<int16_t>(numbers_[index - 1]);
    ExchangeShort(index, &narrow, type, direction);
    numbers_[index - 1] = narrow;
  } else if (type == kFieldLong) {
    ExchangeLong(index, &numbers_[index - 1], type, direction);
  }
}

bool IsPartsOldMacroCode(int32_t code) {
  return std::find(std::begin(kPartsOldMacroCodes), std::end(kPartsOldMacroCodes), code) !=
         std::end(kPartsOldMacroCodes);
}

// Both arguments are checked before anything is stored, so a bad style also keeps a good kind from
// being saved. The open palette is brought into line only after both records are written.
void SetPartsPaletteView(int16_t kind, int32_t style) {
  if (style < 0 || style > kLargestViewStyle || (kind != 1 && kind != 2)) return;
  SaveNumber(kPartsPlacementRecord, kViewStyleField, style);
  SaveNumber(kPartsPaletteRecord, kDisplayKindField, kind);
  if (CPartsWindow* palette = OpenPartsPalette()) {
    palette->SetDisplayKind(kind);
    SetPartsViewStyle(style, palette->PartsControl());
  }
}

void SetMeasureMethod(int32_t value) { SaveNumber(kMeasurePaletteRecord, 1, value); }

void PartsOldMacroCodes(int32_t code, shared::ScriptValue& value) {
  switch (code) {
    case kReloadRefFigurePalette:
      ReloadRefFigurePalette();
      return;
    case kRedrawPartsPalette:
      if (CPartsWindow* palette = OpenPartsPalette(); palette && palette->PartsControl()) {
        palette->PartsControl()->Method29(0);
      }
      return;
    case kGetRecentPartsFile: {
      PartsFileTexts history;
      GetPartsFileList(history);
      value.Clear();
      value.InitFromScriptString(history[0]);
      return;
    }
    case kSetCurrentPartsFile: {
      shared::CScriptString text;
      // The argument must be taken out before Clear, because the result goes back into the same
      // value. An empty text skips the call and yields 0.
      value.ToScriptString(text);
      const int32_t done = text.Length() != 0 ? SetCurrentPartsFile(text.Text()) : 0;
      value.Clear();
      value.SetLong(done);
      return;
    }
    case kGetPartsDialogValue:
      value.Clear();
      value.SetLong(LoadedNumber(kPartsDialogRecord, 1));
      return;
    case kSetPartsPlacement:
      SetPlacement(value);
      return;
    case kGetRegistrationKind:
      value.Clear();
      value.SetShort(
          static_cast<int16_t>(LoadedNumber(kPartsRegistrationRecord, kRegistrationKindField)));
      return;
    case kSetRegistrationKind: {
      const int16_t kind = value.ToShortChecked();
      if (kind == 1 || kind == 2)
        SaveNumber(kPartsRegistrationRecord, kRegistrationKindField, kind);
      return;
    }
    case kGetPartsPaletteView:
      GetPaletteView(value);
      return;
    case kSetPartsPaletteView: {
      const std::optional<int32_t> kind = Element(value, 1);
      const std::optional<int32_t> style = Element(value, 2);
      // The range check must come before the cast: 65537 would narrow to 1 and pass as a valid
      // kind.
      if (kind && style && *kind >= INT16_MIN && *kind <= INT16_MAX) {
        SetPartsPaletteView(static_cast<int16_t>(*kind), *style);
      }
      return;
    }
    case kSetMeasureMethod:
      SetMeasureMethod(value.ToLong());
      return;
    case kGetPartsPlacement:
      GetPlacement(value);
      return;
    case kSetRefFigurePlacement:
      SetRefFigurePlacement(value);
      return;
    case kSetPartsDialogValue:
      SaveNumber(kPartsDialogRecord, 1, value.ToLong());
      return;
    default:
      return;
  }
}

}  // namespace core
