// Font checks of the document services: whether the text library knows a
// font text ("face" or "face,style").
#pragma once

// 0 for a null or empty text; otherwise the text library's answer for the
// text's first kMaxFontTextUnits units (0 for an unknown font). A longer
// text is cut: no more than those units are read.
inline constexpr int kMaxFontTextUnits = 65;
int IsKnownFont(const char16_t* fontText);
