/*
 * Reads and writes stored settings for macros, with one script value carrying the data in or out.
 * RunOldMacroSettingOperation looks for the code among the transformation records first, then in
 * its switch, and last among the parts codes. The setters for stored records load what is there,
 * replace the fields they were given and save at the end, so an error raised while a member is
 * converted leaves the store as it was. The search-rule flags have two functions of their own and
 * do not pass through the switch.
 */
#include "OldMacroSettingOperations.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "../app/ApplicationSettings.h"
#include "../app/DialogValueRecord.h"
#include "../app/EditModeTable.h"
#include "../app/MacroEngineHost.h"
#include "../commondialogs/FuzzySearchRules.h"
#include "../commondialogs/SharedAttributeSettings.h"
#include "../dialogs/TraceDialog.h"
#include "CommandParamRecords.h"
#include "PaletteRoutines.h"
#include "bwpre/Errors.h"
#include "shared/ByNameCalls.h"

namespace core {

namespace {

using shared::ScriptArg;

// Has to name the codes of kTransformRecords and of the switch in RunOldMacroSettingOperation; a
// code added there but not here is not recognised by IsCommandLayerOldMacroCode.
constexpr int32_t kCommandLayerCodes[] = {47, 50, 51, 53, 58, 59, 66, 67, 69, 70,
                                          71, 72, 73, 74, 75, 76, 78, 79, 80};
constexpr int32_t kGetAutoBackup = 50;
constexpr int32_t kSetAutoBackup = 51;
constexpr int32_t kGetTraceValue = 58;
constexpr int32_t kSetTraceValue = 59;
constexpr int32_t kGetMeasureLineInput = 75;
constexpr int32_t kSetMeasureLineInput = 76;
constexpr int32_t kAddDefaultGradation = 80;
constexpr int32_t kReapplyColourPalette = 47;
constexpr int32_t kSnapshotColourPalette = 53;

// A transformation dialog's record: its codes, id, fields, and the width
// of each exchanged member (16 or 32 bits).
struct TransformRecord {
  int32_t getCode;
  int32_t setCode;
  uint16_t id;
  size_t fields;
  std::span<const int> widths;
};
// The index gives the member: entry 0 is member 1. In kRotateWidths, for example, members 1 to 7
// are 16 bits wide and member 8 is 32.
constexpr int kMoveCopyWidths[] = {16, 16, 16, 16, 16, 16, 16, 16};
constexpr int kMirrorWidths[] = {16, 16, 16};
constexpr int kRotateWidths[] = {16, 16, 16, 16, 16, 16, 16, 32};
constexpr int kShearWidths[] = {16, 16, 16, 16, 16, 16, 16, 32, 32};
constexpr int kScaleWidths[] = {16, 16, 16, 16, 16, 16, 16, 16, 32, 32};
constexpr TransformRecord kTransformRecords[] = {{66, 67, 164, 10, kShearWidths},
                                                 {69, 70, 165, 11, kScaleWidths},
                                                 {71, 72, 163, 9, kRotateWidths},
                                                 {73, 74, 162, 4, kMirrorWidths},
                                                 {78, 79, 161, 9, kMoveCopyWidths}};
// One buffer size serves the five records. It must not fall below the longest width list, now the
// 10 entries of kScaleWidths, or the loops over widths would run past the values.
constexpr size_t kLargestTransformRecord = 11;

// The measure-line commands a pending command may be.
constexpr int32_t kMeasureLineCommands[][2] = {{1717, 1728}, {2368, 2371}};

// Fills the caller's key and answers its address, ready for the array of key pointers; the key
// therefore has to outlive the member call.
const ScriptArg* KeyOf(int32_t i, ScriptArg& key) {
  key = ScriptArg::InitLong(i);
  return &key;
}

// A guarded read: a member that cannot be read is the empty value.
void ReadMemberGuarded(const shared::ScriptValue& value, int32_t i,
                       shared::OwnedScriptValue& member) {
  ScriptArg key;
  const ScriptArg* keys[] = {KeyOf(i, key)};
  shared::TryGetRecordMember(value, &member, 1, keys);
}

// An unguarded read: a missing member raises.
void ReadMemberUnguarded(const shared::ScriptValue& value, int32_t i,
                         shared::OwnedScriptValue& member) {
  ScriptArg key;
  const ScriptArg* keys[] = {KeyOf(i, key)};
  if (!shared::GetRecordMember(value, &member, 1, keys)) SprRaiseError(SprErrMemberNotFound);
}

void SetMemberGuarded(shared::ScriptValue& value, int32_t i, const ScriptArg& member) {
  ScriptArg key;
  const ScriptArg* keys[] = {KeyOf(i, key)};
  shared::TrySetRecordMember(&value, member, 1, keys);
}

// Both codes of a pair find the same record; the caller compares with getCode to tell a read from
// a write.
const TransformRecord* TransformOf(int32_t code) {
  for (const TransformRecord& record : kTransformRecords) {
    if (record.getCode == code || record.setCode == code) return &record;
  }
  return nullptr;
}

void GetTransformRecord(const TransformRecord& r, shared::ScriptValue& value) {
  NumbersRecord<kLargestTransformRecord> record(r.id);
  record.Load();
  for (size_t i = 0; i < r.widths.size(); ++i) {
    const int32_t field = record.values[i];
    // The cast keeps the low 16 bits, so a stored 40000 would reach the macro as -25536. Results
    // of the member puts are not looked at, and a failed one does not stop the rest.
    SetMemberGuarded(value, static_cast<int32_t>(i + 1),
                     r.widths[i] == 16 ? ScriptArg::InitShort(static_cast<int16_t>(field))
                                       : ScriptArg::InitLong(field));
  }
}

void SetTransformRecord(const TransformRecord& r, const shared::ScriptValue& value) {
  NumbersRecord<kLargestTransformRecord> record(r.id);
  // The fields a macro does not reach keep what is stored.
  record.Load();
  // The members are converted into a copy, which replaces the record's values after the last
  // conversion. If member 3 raises, members 1 and 2 have not touched the record and Save is not
  // reached.
  std::array<int32_t, kLargestTransformRecord> fields = record.values;
  for (size_t i = 0; i < r.widths.size(); ++i) {
    shared::OwnedScriptValue member;
    ReadMemberGuarded(value, static_cast<int32_t>(i + 1), member);
    fields[i] = r.widths[i] == 16 ? member.ToShortChecked() : member.ToLong();
  }
  record.values = fields;
  record.Save();
}

}  // namespace

bool IsCommandLayerOldMacroCode(int32_t code) {
  return IsPartsOldMacroCode(code) ||
         std::find(std::begin(kCommandLayerCodes), std::end(kCommandLayerCodes), code) !=
             std::end(kCommandLayerCodes);
}

void GetSearchRuleFlagsValue(shared::ScriptValue& value) {
  // Answers the whole stored word as one number, although the setter takes the rules as separate
  // members.
  const uint32_t flags = ReadFuzzySearchRules();
  value.Clear();
  value.SetLong(static_cast<int32_t>(flags));
}

void SetSearchRuleFlagsValue(const shared::ScriptValue& value) {
  // Members 1 to 22 are the rules in the table's order.
  FuzzySearchRules flags = 0;
  for (size_t i = 0; i < kFuzzySearchRuleTable.size(); ++i) {
    shared::OwnedScriptValue member;
    ReadMemberUnguarded(value, static_cast<int32_t>(i + 1), member);
    // Any nonzero member switches its rule on. The member number is the table position plus 1,
    // while the bit comes from the table: member 12 sets bit 16, or 0x10000.
    if (member.ToLong() != 0) flags |= 1u << kFuzzySearchRuleTable[i].bit;
  }
  WriteFuzzySearchRules(flags);
}

void RunOldMacroSettingOperation(int32_t code, shared::ScriptValue& value) {
  if (const TransformRecord* record = TransformOf(code)) {
    if (code == record->getCode) {
      GetTransformRecord(*record, value);
    } else {
      SetTransformRecord(*record, value);
    }
    return;
  }
  switch (code) {
    case kGetAutoBackup: {
      AutoBackupSettings backup{};
      GetAutoBackupSettings(backup);
      value.Clear();
      // The value is emptied and made a record before the members are set, so nothing the macro
      // passed in is left in it.
      value.InitRecord();
      for (size_t i = 0; i < backup.size(); ++i) {
        ScriptArg key;
        const ScriptArg* keys[] = {KeyOf(static_cast<int32_t>(i + 1), key)};
        shared::TrySetRecordMember(&value, ScriptArg::InitLong(backup[i]), 1, keys);
      }
      return;
    }
    case kSetAutoBackup: {
      AutoBackupSettings backup{};
      GetAutoBackupSettings(backup);
      for (size_t i = 0; i < backup.size(); ++i) {
        ScriptArg key;
        const ScriptArg* keys[] = {KeyOf(static_cast<int32_t>(i + 1), key)};
        shared::OwnedScriptValue member;
        // Starting from the stored options, a member that cannot be read or is missing leaves its
        // option as it is. A macro may therefore give member 2 alone and change just that option.
        if (shared::TryGetRecordMember(value, &member, 1, keys) == 0 && !member.IsMissing()) {
          backup[i] = member.ToLong();
        }
      }
      SetAutoBackupSettings(backup);
      return;
    }
    case kGetTraceValue: {
      CTraceValueRecord record;
      record.Load();
      value.Clear();
      value.SetShort(static_cast<int16_t>(record.Plane()));
      return;
    }
    case kSetTraceValue: {
      CTraceValueRecord record;
      // Loading first keeps the record's other fields, since Save writes the record back after one
      // field has changed.
      record.Load();
      record.Plane() = value.ToShortChecked();
      record.Save();
      return;
    }
    case kGetMeasureLineInput: {
      int32_t figureInput = 0;
      int32_t dimension = 0;
      GetLastInputModes(figureInput, dimension);
      value.Clear();
      value.SetLong(dimension);
      return;
    }
    case kSetMeasureLineInput: {
      int32_t figureInput = 0;
      int32_t dimension = 0;
      GetLastInputModes(figureInput, dimension);
      const int32_t mode = value.ToLong();
      // The figure mode read above is written back unchanged, because the two modes are stored
      // together.
      SetLastInputModes(figureInput, mode);
      int32_t& pending = GetMacroEngineHost().pendingCommand;
      for (const auto& [first, last] : kMeasureLineCommands) {
        // Both ends of a range count: a pending 1717 or 1728 is replaced by the command of the new
        // mode, a pending 1729 stays. pending is a reference, so the assignment changes the host's
        // own field.
        if (pending >= first && pending <= last) {
          pending = CommandForEditMode(mode);
          break;
        }
      }
      return;
    }
    case kAddDefaultGradation:
      AddDefaultGradationToList();
      return;
    case kReapplyColourPalette:
      ReapplyColourPalette();
      return;
    case kSnapshotColourPalette:
      SnapshotColourPalette();
      return;
    default:
      // A code that is known nowhere leaves the value untouched and raises nothing.
      if (IsPartsOldMacroCode(code)) PartsOldMacroCodes(code, value);
      return;
  }
}

}  // namespace core
