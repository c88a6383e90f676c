/*
 * Forwards to the registry value functions in the user scope, first dropping leading backslashes;
 * a failed read becomes the defaulted result, a failed write becomes false.
 */
#include "SettingsByPath.h"

#include "CoreErrors.h"
#include "SettingsValues.h"

namespace core {

namespace {

const char16_t* Relative(const char16_t* path) {
  while (path && *path == u'\\') ++path;
  return path;
}

}  // namespace

int ReadSettingsRecord(const char16_t* path, shared::ScriptValue& record) {
  try {
    if (ReadSettingsValue(Relative(path), kUserScope, record) == ERROR_SUCCESS &&
        record.Type() == shared::ScriptType::Record) {
      return kSettingsRecordRead;
    }
  } catch (...) {
    ErrorCodeFromException(std::current_exception());
  }
  // Also reached when the stored value was read but is no record, so that value is discarded too.
  record.Clear();
  record.SetEmpty();
  return kSettingsRecordDefaulted;
}

bool WriteSettingsRecord(const char16_t* path, const shared::ScriptValue& record) {
  return WriteSettingsValue(Relative(path), kUserScope, record) == ERROR_SUCCESS;
}

}  // namespace core
