// Names for files a command writes before it knows it will keep them.
#pragma once

#include <string>

// A path beside base (base followed by ".~", the process and a number) that
// no file has yet.
std::string TemporaryPathBeside(const std::string& base);
