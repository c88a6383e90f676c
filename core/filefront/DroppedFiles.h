// Files dropped from the shell: onto the application frame (DRAV_ONDROPFILES)
// or onto a document window (the component's "xbwDropFiles" with the drop
// point). A file of the product's opens as a document; one that is not
// becomes an object inserted at the drop point of a window.
//
// The lists are read through "Item"(1 to count); an item that is no text,
// or an empty one, is skipped: nothing is opened or inserted for it.
#pragma once

#include <cstdint>
#include <string>

#include "bwpre/ScriptObject.h"

namespace core {

// Results of OpenDroppedFile.
inline constexpr int kDropOpened = 1;  // also a cancel inside the component
inline constexpr int kDropNotOurs = 2;
inline constexpr int kDropFileMissing = -1;
inline constexpr int kDropPathMissing = -2;
inline constexpr int kDropAccessRefused = -3;
inline constexpr int kDropDriveNotReady = -4;
inline constexpr int kDropFileLocked = -5;
inline constexpr int kDropFileDamaged = -6;
inline constexpr int kDropRemoteNotFound = -7;
inline constexpr int kDropNotLoadable = -8;
inline constexpr int kDropFailed = -9;
inline constexpr int kDropPasswordCancelled = -10;

// Dropping is refused while the application works as a figure editor for
// another program (its document is an outside tool's).
inline constexpr uint32_t kFigureEditorDropMessage = 0x02020CDD;

// Checks the file through the document file helper and loads it: on the
// frame (windowDrop 0) always into a new window; on a window (windowDrop 1,
// targetWindow the window dropped on) into that window's document when it
// is the one new, empty, saved document, else into a new window. A load
// that fails closes the window made for it.
int OpenDroppedFile(const std::u16string& path, int32_t windowDrop, IScriptObject* targetWindow);

// The frame drop: every file of the collection in turn, each failure
// reported and the next file tried; a cancelled password prompt ends it.
// The windows' state is 1 (normal) while a file opens with no document
// open, and put back after each file.
void OnFrameDropFiles(IScriptObject* files);

// The window drop of count files at (x, y), in hundredths of the view's
// user unit. An in-place server inserts the first file as an object. A
// file that is no openable document is inserted as an object when no
// document was opened by the drop yet (and the drop ends), else reported.
// Another failure asks whether to go on (answer 4 stops), and is reported
// on the last file.
void OnDropFiles(IScriptObject* source, IScriptObject* files, int32_t count, int32_t x, int32_t y);

}  // namespace core
