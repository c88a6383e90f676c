// Starting the maker's other programs: programs found in one of the
// maker's install folders (a value of the common key "COMMON\Setup\Folder")
// or as the local server of a registered ProgID, started through the run
// time's "System"; and the internet service's top page opened in the web
// browser. Every failure is reported with the command's own code.
#pragma once

#include <cstdint>

#include "shared/ScriptString.h"

namespace core {

// The address command 2709 opens when the common key "Common\HomePageURL"
// holds no usable "BrinNetTopMenu" value (a text that is not empty, of 1 to
// 255 bytes with its NUL).
inline constexpr char kDefaultServiceTopPage[] = "https://brinnet.brindlewax.example/index.htm";
inline constexpr uint32_t kNoWebProgramCode = 0x0203119F;

// Calls the run time's "System" with the command line; a failure (the
// program cannot be started) is reported with code.
void RunSystemCommand(const shared::CScriptString& commandLine, uint32_t code);

// Commands 2693, 2704, 2705, 2707 to 2710, 2988 to 2995 and 3337: 1, except
// 2994 and 2995, which answer 2 when their program is not found.
int LaunchCommand(uint32_t command);

}  // namespace core
