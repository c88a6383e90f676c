// The install folders of the maker's programs: values of the common key
// "COMMON\Setup\Folder" (for example "Bwlib32", the maker's library folder).
#pragma once

#include "shared/ScriptString.h"

namespace core {

// out := the folder stored under valueName; when there is none, the root
// object's "Path" (out is left as it is when that cannot be read either).
void GetCommonSetupFolder(const char16_t* valueName, shared::CScriptString& out);

// The common profile folder, in which the stock files lie: the folder
// "CommonProfileDravik11" (a file name is appended to it directly).
inline constexpr char16_t kCommonProfileFolderValue[] = u"CommonProfileDravik11";
void GetCommonProfileFolder(shared::CScriptString& out);

}  // namespace core
