// The typed-data library's folder history and floppy drive: the folders the
// maker's file dialogs went to, kept for the user and reached through a
// history handle, and the root of the machine's floppy drive.
//
// Rules of this stand-in: the process keeps one history (every handle
// reaches it), newest first, at most kVdaFolderHistoryLimit folders (a
// folder already there moves to the top); a handle is a positive number
// that stays good until VdaCloseFolderHistory, an unknown or closed one
// answers kVdaErrBadHandle. The machine has no floppy drive
// (kVdaErrNotFound) until a test names one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bwvda/VdaContainer.h"

using VdaFolderHistory = int32_t;
inline constexpr int kVdaFolderHistoryLimit = 32;

// Opens a handle onto the history; *history is 0 on failure.
VdaResult VdaOpenFolderHistory(VdaFolderHistory* history);
VdaResult VdaCloseFolderHistory(VdaFolderHistory history);
// Puts a folder (a Windows path, not empty: kVdaErrBadName) at the top.
VdaResult VdaAddFolderHistory(VdaFolderHistory history, const char16_t* folder);
// The folders, newest first.
VdaResult VdaReadFolderHistory(VdaFolderHistory history, std::vector<std::u16string>* folders);
// Forgets every folder of the history.
VdaResult VdaClearFolderHistory(VdaFolderHistory history);
// The root of the floppy drive ("A:\"); kVdaErrNotFound without one.
VdaResult VdaGetFloppyDrive(std::u16string* root);

// Test facilities: the floppy drive's root (empty: none), and forgetting
// the history, its handles and the floppy drive.
void BwVdaSetFloppyDrive(std::u16string root);
void BwVdaResetFolderHistory();
// Handles open now.
int BwVdaFolderHistoryHandles();
