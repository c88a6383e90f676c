// Label and setting texts of the measure-line commands: a macro's UTF-16
// text converted to the system code page and measured in bytes.
#pragma once

#include <string>

// The text's bytes; a null text raises 0x2020BE9 and one longer than
// limit bytes 0x2020D41.
std::string ReadMeasureText(const char16_t* text, int limit);
