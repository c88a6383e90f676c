// Command 3010 "ｲﾒｰｼﾞの図形化": the picture of the selected image frame is
// turned into figures through the raster-to-vector entries of the image
// filter library "ZADARUZI.DLL", loaded by name for the command, and
// dialog 358; after OK the vectors are put on the selected figure
// ("PutFigOnSelectFig" of the document's edit setup).
#pragma once

#include <cstdint>

#include "win/WinTypes.h"

namespace core {

// TRUE when the library and its fourteen entries are bound (at once when
// they are); the first missing entry unloads it again and answers FALSE.
BOOL LoadVectorizeLibrary();
// Clears the entries and frees the library: FreeLibrary's answer, 0 when
// nothing was loaded.
BOOL UnloadVectorizeLibrary();
// The selected image figure's picture as a top-down packed DIB (malloc'd,
// 24-bit pixels after a 40-byte header), or null when there is none or
// memory runs out.
void* GetSelectedImageTopDown();
// 1 after OK, 2 otherwise.
int ImageVectorizeCommand(uint32_t command);

}  // namespace core
