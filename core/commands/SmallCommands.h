// The remaining small commands: saving the document as an animated GIF
// (3328), the scroll and page-unit palettes (3128, 3351), popup command
// menus (2159, 2408, 2161), the menu-set switch (3089), the mode-dependent
// component method (3088), the external-character converter (2692), the
// macro dialog 77, redrawing (1768), two forwarded component methods (2428,
// 1908) and two commands that do nothing (2668, 2669). The command line
// (1794) and scanning (3388, 3389) have handlers of their own.
#pragma once

#include <cstdint>

namespace core {

inline constexpr uint32_t kScrollPaletteDialog = 354;
inline constexpr uint32_t kPageUnitPaletteDialog = 360;
inline constexpr uint32_t kGaijiConverterDialog = 31002;
inline constexpr uint32_t kMacroDialogCommand = 77;
// The gray-out modes that choose command 3088's component method.
inline constexpr uint32_t kFirstMethodGrayoutMode = 0x02020020;
inline constexpr uint32_t kSecondMethodGrayoutMode = 0x02020069;

// 3328: dialog 359, then the file dialog 31036 (cancelling it shows 359
// again), then the document's SaveGIFAnimation; the document is marked
// unsaved afterwards, also when the component reported an error. 2 when
// 359 is cancelled.
int SaveGifAnimationCommand(uint32_t command);
int SmallCommand(uint32_t command);

// Whether the data-container library takes the name (in the system code
// page) as a complete one that stands without a folder of the caller's: an
// address (kind 6) or a complete path (kind 5 with a non-zero detail).
// FALSE when the library cannot analyse it or the name cannot be written
// in UTF-16.
bool ProbeDataFileKind(const char* path);

}  // namespace core
