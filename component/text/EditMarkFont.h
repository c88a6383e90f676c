// The edit-mark font: a font of the component's own resources whose letter
// 'A' is the mark the open text frame shows its paragraph ends with.
#pragma once

#include "win/Font.h"

namespace editmark {

inline constexpr char16_t kFontFace[] = u"BrinEditMark";
inline constexpr BYTE kFontCharSet = 224;
inline constexpr char16_t kMarkCode = u'A';

// Makes the font available to the process on its first call (the later
// calls answer what the first did): false when the component's resources
// do not hold it or it cannot be added.
bool RegisterFont();

// The LOGFONTW naming the font.
LOGFONTW FontDescription();

}  // namespace editmark
