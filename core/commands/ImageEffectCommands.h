// The image effect commands: they change the picture of the selected image
// frame with a filter of the maker's image filter library "ZADARUZI.DLL",
// loaded by name for each command and freed again when it ends. The picture
// travels as a packed DIB through the document access object: code 41
// gives a copy of the selected picture, 42 puts one back in its place, 43
// gives the pane's background colour.
#pragma once

#include <cstdint>

#include "win/WinTypes.h"

namespace core {

// The codes ReportEffectError knows besides the library's own.
inline constexpr int32_t kEffectOutOfMemory = 2;
inline constexpr int32_t kEffectFailed = 3;
inline constexpr int32_t kEffectLibraryMissing = 100;
inline constexpr int32_t kEffectNoImage = 101;

// TRUE when the library and both entries are bound (at once when they are
// already); on any failure nothing stays loaded and the answer is FALSE.
BOOL LoadEffectLibrary();
void UnloadEffectLibrary();
// Leaves the input mode (method 5005), then the selected picture by code
// 41: a block the caller frees with free(), or null.
void* GetSelectedImage();
// Loads the library, filters the selected picture and puts the result back
// (code 42); 1 when the filter ran without error (also when it answered no
// picture), else 0 with the failure reported once. The library is unloaded
// in every case.
int32_t ApplyEffectToSelection(int32_t filter, int32_t progress, void* parameters);
// The same on a picture the caller holds and frees; the library must be
// loaded, and is unloaded afterwards.
int32_t ApplyEffectToImage(const void* image, int32_t filter, int32_t progress, void* parameters);
// 2 -> 0x20209BD, 3, 101 -> 0x2020BC2, 100 -> 0x2020BC1; other codes are
// not shown.
void ReportEffectError(int32_t code);

// Commands 3048-3066, 3073, 3074 and 3108: the filters, with or without a
// dialog; command 3110 shows or closes the effect palette (350).
int ImageEffectCommand(uint32_t command);

}  // namespace core
