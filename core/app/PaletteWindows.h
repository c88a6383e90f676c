// The palettes a command's interactive input leaves usable or not: the
// fill (227), line (224), effects (350), parts (172), reference-figure
// (209) palettes, each as a whole window, and the parts palette (369)
// through the "Enabled" of its parts control.
//
// Not built yet: waits for the fill and line palettes' controls, so those
// palettes' windows are enabled or disabled as a whole.
#pragma once

#include <cstdint>

namespace core {

// Enables (disable 0) or disables each open palette. Disabling skips the
// next command refresh and answers 1; enabling shows the command's name in
// the status bar's command history and answers AddCommandHistory's result.
int SetPaletteWindowsEnabled(uint32_t command, int disable);

}  // namespace core
