// The printer-paper settings record that the print dialogs keep at the
// settings path "\Common\Printer\Paper": a run-time record keyed by paper
// names, each member a text of flags. Every operation answers 0, or the
// error code of a caught exception.
#pragma once

#include <cstdint>

#include "shared/ScriptString.h"
#include "shared/ScriptValue.h"

namespace core {

inline constexpr char16_t kPaperSettingsPath[] = u"\\Common\\Printer\\Paper";
// The flags a paper that is "on" holds.
inline constexpr char16_t kPaperSettingOn[] = u"1111111";

// value := the whole record (name null) or the member of the name (empty
// when there is none).
int32_t ReadPaperSettings(const char16_t* name, shared::ScriptValue& value);
// Writes the member, creating the record when there is none.
int32_t WritePaperSetting(const char16_t* name, const shared::CScriptString& text);
// Removes the member.
int32_t DeletePaperSetting(const char16_t* name);
// 1 when the member's text begins with "1", else 0.
int32_t IsPaperSettingOn(const char16_t* name);
// on: the member := "1111111"; off: the member is removed.
int32_t SetPaperSettingOn(const char16_t* name, int32_t on);

}  // namespace core
