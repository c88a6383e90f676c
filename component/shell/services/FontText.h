// Font texts ("face,style", as styles keep fonts) checked with the text
// library.
#pragma once

#include <string>
#include <string_view>

// 0 for a null or empty text; otherwise the text library's answer for the
// text's first kMaxFontTextUnits units (0 for an unknown font). A longer
// text is cut: no more than those units are read.
inline constexpr int kMaxFontTextUnits = 65;
int IsKnownFont(const char16_t* fontText);
// Whether the text library resolves the font text (its face served, its
// style known); read as IsKnownFont reads it.
bool IsKnownFontText(std::u16string_view fontText);
// TRUE when the text library knows the font and its record names one of the
// Japanese scripts; read as IsKnownFont reads it. Decides whether a chosen
// face goes to the Japanese or the Latin font slot.
int IsJapaneseFont(const char16_t* fontText);
// The text library's default font as a font text ("face,style").
std::u16string GetDefaultFontText();
// The text library's default face name, copied into faceName (nothing for
// a null pointer).
void GetDefaultTextAttributes(std::u16string* faceName);
// The face part of a font text: up to its first comma, or all of it.
std::u16string_view FontTextFace(std::u16string_view fontText);
