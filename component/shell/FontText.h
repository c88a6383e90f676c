// Font texts ("face,style", as styles keep fonts) checked with the text
// library.
#pragma once

#include <string>
#include <string_view>

// Whether the text library resolves the font text (its face served, its
// style known).
bool IsKnownFontText(std::u16string_view fontText);
// The text library's default font as a font text ("face,style").
std::u16string GetDefaultFontText();
// Whether the face resolves to a font of the Japanese character set.
bool IsJapaneseFontFace(std::u16string_view face);
// The face part of a font text: up to its first comma, or all of it.
std::u16string_view FontTextFace(std::u16string_view fontText);
