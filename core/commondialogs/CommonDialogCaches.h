// What the common dialogs keep for the whole process and let go when the
// core is unloaded: their caches, their cached texts and objects, their
// cached lists, and the library they load on demand. Each release leaves
// its cache empty, so a later use builds it again.
#pragma once

#include "win/Modules.h"

namespace core {

// The common dialogs' control font. (The font list cache lives with the
// framework, which discards it beside this call.)
// Not built yet: the three other caches wait for the dialogs that fill them.
void DiscardCommonDialogCaches();
// The current colour palette object.
void ReleaseCommonDialogTexts();
// The pool of file-information objects, with the temporary files noted
// for deletion at unload; the measurement slots and presets and the font
// pickers' preset lists and font lists.
void ReleaseCommonDialogLists();

// Loads the library the common dialogs use on demand (kept until
// UnloadCommonDialogLibrary; a second request gives the one loaded).
HMODULE LoadCommonDialogLibrary(LPCSTR fileName);
// Frees that library once; nothing when none is loaded.
void UnloadCommonDialogLibrary();

}  // namespace core
