// Font face pickers: a face control (a combo) listing font faces and a list
// box listing the styles of the chosen face, one pair for Japanese text
// (kind 0) and one for Latin text (kind 2). The dialog's preset entries
// ("変更しない", "標準", "和文ﾌｫﾝﾄ", ...) come before the real faces and
// styles.
//
// Preset lists 0 and 1 hold the Japanese face and style presets, lists 2
// and 3 the Latin ones (4 and 5 exist and are left to callers). The faces
// come from the framework's font list cache, one list a kind, under the
// enumeration key 0xEA1F (kind 0) or 0x041F (kind 2), with 0x1000 added
// when the caller asks, and the caller's filter (0: every face).
#pragma once

#include <string>
#include <vector>

#include "win/Handles.h"

namespace core {

inline constexpr int kJapaneseFontKind = 0;
inline constexpr int kLatinFontKind = 2;
inline constexpr int kFontPresetListCount = 6;

// Replaces preset list `list` (0-5; others are ignored) by copies of the
// strings.
void SetPresetList(const std::vector<std::u16string>& strings, int list);
void SetJapaneseFacePresets(const std::vector<std::u16string>& strings);
void SetJapaneseStylePresets(const std::vector<std::u16string>& strings);
void SetLatinFacePresets(const std::vector<std::u16string>& strings);
void SetLatinStylePresets(const std::vector<std::u16string>& strings);

// Fills the pair for kind 0 or 2 and keeps it consistent:
// - the face control is refilled (its presets, then every face) when asked
//   or when the kind's font list is made now;
// - a face the refilled control lacks gives way to its first entry;
// - a preset face or a face without styles shows itself alone in the
//   disabled style list;
// - otherwise the style list holds the style presets and the face's styles
//   (those flagged hidden only with allStyles), and a style the list lacks
//   gives way to its first entry.
// face and style are read and written back. Without a font list both
// controls are disabled. The style list's focus moves to the face control
// for the while.
void FillFontPicker(int kind, HWND faceControl, HWND styleList, std::u16string& face,
                    std::u16string& style, bool refill, bool allStyles, bool creation, int filter);
void FillJapaneseFontPicker(HWND faceControl, HWND styleList, std::u16string& face,
                            std::u16string& style, bool refill, bool allStyles, bool creation,
                            int filter);
void FillLatinFontPicker(HWND faceControl, HWND styleList, std::u16string& face,
                         std::u16string& style, bool refill, bool allStyles, bool creation,
                         int filter);

// Whether the kind's font list has a face of exactly that name.
bool IsFontInList(int kind, const std::u16string& face, bool creation, int filter);
bool IsJapaneseFontInList(const std::u16string& face, bool creation, int filter);
bool IsLatinFontInList(const std::u16string& face, bool creation, int filter);

// Forgets the kinds' font lists; the next use enumerates again.
void ResetFontLists();
// The library's unload: the preset lists go and the font lists are
// forgotten.
void ReleaseFontPickerLists();

}  // namespace core
