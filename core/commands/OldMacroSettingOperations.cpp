#include "OldMacroSettingOperations.h"

#include <algorithm>
#include <iterator>

#include "../app/ApplicationSettings.h"
#include "shared/ByNameCalls.h"

namespace core {

namespace {

using shared::ScriptArg;

constexpr int32_t kCommandLayerCodes[] = {1,  2,  16, 17, 18, 24, 25, 26, 27, 28, 34,
                                          60, 65, 47, 50, 51, 53, 58, 59, 66, 67, 69,
                                          70, 71, 72, 73, 74, 75, 76, 78, 79, 80};
constexpr int32_t kGetAutoBackup = 50;
constexpr int32_t kSetAutoBackup = 51;
constexpr int32_t kGetMeasureLineInput = 75;
constexpr int32_t kSetMeasureLineInput = 76;

const ScriptArg* KeyOf(int32_t i, ScriptArg& key) {
  key = ScriptArg::InitLong(i);
  return &key;
}

}  // namespace

bool IsCommandLayerOldMacroCode(int32_t code) {
  return std::find(std::begin(kCommandLayerCodes), std::end(kCommandLayerCodes), code) !=
         std::end(kCommandLayerCodes);
}

void RunOldMacroSettingOperation(int32_t code, shared::ScriptValue& value) {
  switch (code) {
    case kGetAutoBackup: {
      AutoBackupSettings backup{};
      GetAutoBackupSettings(backup);
      value.Clear();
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
        if (shared::TryGetRecordMember(value, &member, 1, keys) == 0 && !member.IsMissing()) {
          backup[i] = member.ToLong();
        }
      }
      SetAutoBackupSettings(backup);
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
      SetLastInputModes(figureInput, value.ToLong());
      return;
    }
    default:
      return;
  }
}

}  // namespace core
