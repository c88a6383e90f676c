// The folder through which named objects reach the programs this one
// starts: events (Events.cpp) keep their rendezvous there, named file
// mappings (FileMapping.cpp) their backing files. Started programs inherit
// it through the environment (BW_EVENT_FOLDER).
#pragma once

#include <string>
#include <string_view>

namespace win::detail {

// The folder, made on first use; empty when it cannot be made.
std::string SharedObjectFolder();
// The file of a name in the folder: prefix, then the name's bytes in
// hexadecimal, so no name can leave the folder; empty without a folder.
std::string SharedObjectPath(std::string_view prefix, std::string_view name);

}  // namespace win::detail
