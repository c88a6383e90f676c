// The typed-data library's uses of document files: a document that is
// bound to a file keeps a use of it open between commands, and the use
// tells other users, in this process or another, what they may do with the
// file while it lasts; the state word of a file (or of a use) says whether
// it can be edited.
//
// A use is opened with an access code (1 read only, 4 read and write with
// nobody else, 5 read and write beside readers) and a share code (0 reading
// alone, 0x10 exclusive, 0x20 others may read but not write; 0x100 forced).
// On Linux a use is an open descriptor of the file holding advisory locks
// (open-file-description locks, which separate opens of one process respect
// as they do opens of two processes) on two bytes past any real content:
// - the "open" byte: every use holds it shared; an exclusive use (share
//   0x10) holds it alone, so no other use opens the file while it lasts and
//   it opens only a file nobody else has open (else STG_E_SHAREVIOLATION);
// - the "write" byte: a use with access 4 or 5 holds it alone; a use with
//   access 5 that finds it held opens for reading only (its state word says
//   the file is in use), so at most one use writes a file.
// A forced use (share 0x100) opens for reading also a file another use
// holds exclusively, instead of failing. A file the user may not write is
// held for reading only (shared, without the write). The locks are
// advisory: programs that do not take them are not kept out.
//
// State words (bits 0x0F00): 0 the file can be edited, 0x200 another use has
// it open, 0x300 its folder is read-only, 0x400 the file is read-only,
// 0x600 its disk (file system) is mounted read-only. A missing file is
// STG_E_FILENOTFOUND, a file whose folder is missing kVdaErrPathNotFound.
//
// A commit replaces the file by a new one renamed over it: the use of the
// old file is moved to the new one by VdaRenewFileUse (the locks are taken
// again there; a use that cannot have the write again keeps reading).
//
// Who holds a file: the use that holds the write may record its user's
// name in a small file beside it (".<name>.holder"), removed when the use
// ends. The record is believed only while some use holds the write, so a
// record left by a program that died names nobody; a reading use, a
// program that records no name and a folder the record cannot be written
// to leave the holder unknown.
//
// Handles are the library's (VdaContainer.h); the probe (BwVdaProbe) can
// make each entry fail by its name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "bwvda/VdaContainer.h"

inline constexpr uint32_t kVdaAccessRead = 1;
inline constexpr uint32_t kVdaAccessExclusive = 4;
inline constexpr uint32_t kVdaAccessShared = 5;

inline constexpr uint32_t kVdaShareReading = 0;
inline constexpr uint32_t kVdaShareExclusive = 0x10;
inline constexpr uint32_t kVdaShareDenyWrite = 0x20;
inline constexpr uint32_t kVdaShareForced = 0x100;

inline constexpr uint32_t kVdaStateMask = 0x0F00;
inline constexpr uint32_t kVdaStateInUse = 0x200;
inline constexpr uint32_t kVdaStateReadOnlyFolder = 0x300;
inline constexpr uint32_t kVdaStateReadOnlyFile = 0x400;
inline constexpr uint32_t kVdaStateProtectedDisk = 0x600;

// A path whose name holds "*" or "?" below an existing folder names a
// pattern, not a file: VdaOpenFileUse answers this (the caller may go to
// the folder and filter by the name).
inline constexpr VdaResult kVdaErrNamePattern = kVdaErrorBase + 0x2D;

// Opens a use of the file at a Windows path; *use is kVdaNoHandle on failure.
VdaResult VdaOpenFileUse(const char16_t* path, uint32_t access, uint32_t share, VdaHandle* use);
// Ends the use: its locks go with it.
VdaResult VdaCloseFileUse(VdaHandle use);
// The state word of the file at a Windows path as a new user sees it.
VdaResult VdaFileState(const char16_t* path, uint32_t* state);
// The state word of the use's file as its holder sees it: other uses count,
// its own does not.
VdaResult VdaFileUseState(VdaHandle use, uint32_t* state);
// 1 when the use holds the write, 0 when it reads only.
VdaResult VdaFileUseWrites(VdaHandle use, int32_t* writes);
// 1 when a use of this process other than except (kVdaNoHandle for none)
// holds the file at a Windows path, 0 when none does: the file's other
// users are then other programs, whose user the locks do not tell.
VdaResult VdaFileUsedHere(const char16_t* path, VdaHandle except, int32_t* here);
// The Windows path the use was opened with.
VdaResult VdaFileUsePath(VdaHandle use, std::u16string* path);
// Moves the use to the file now at its path (after a commit replaced it).
VdaResult VdaRenewFileUse(VdaHandle use);
// Records the user's name as the holder of the use's file; kVdaErrBadObject
// for a use that does not hold the write, STG_E_ACCESSDENIED when the
// record cannot be written.
VdaResult VdaRecordFileHolder(VdaHandle use, const char16_t* user);
// The name of the user who holds the write of the file at a Windows path;
// kVdaErrNotFound when nobody holds it or the holder left no record.
VdaResult VdaFileHolder(const char16_t* path, std::u16string* user);
// The holder of a use answers the library's questions about its file's
// properties (how many pages it fills, ...) through a callback installed on
// the use: the callback gets the context given with it, the property, the
// size the answer may take (1 to 4 bytes) and where to write it, and
// answers 0 or an error result of the library's kind.
using VdaPropertyCallback = int32_t (*)(void* context, uint32_t property, int32_t size, void* out);
// Installs the callback (null removes it); it goes with the use.
VdaResult VdaSetFilePropertyCallback(VdaHandle use, VdaPropertyCallback callback, void* context);
// The library asks the holder of the use for a property: the callback's
// answer, kVdaErrNotFound when none is installed.
VdaResult VdaAskFileProperty(VdaHandle use, uint32_t property, int32_t size, void* out);
// Attributes of the use's file: VdaWriteObject keeps a typed object's bytes
// as the attribute its first 32-bit word names (flags 0x10000: replace one
// of that name); VdaReadAttribute gives a new typed object (kind 1, tag
// "VII") of the bytes, which the caller frees, or kVdaErrNotFound. In this
// form attributes live as long as the use, not in the file. Flags
// 0x20000: the value is one the file already holds where its holder keeps
// it (a document's heading in its own properties), told to the library
// without counting as a change of the use's attributes.
inline constexpr uint32_t kVdaWriteReplace = 0x10000;
inline constexpr uint32_t kVdaWriteKnown = 0x20000;
VdaResult VdaWriteObject(VdaHandle use, VdaObject object, uint32_t flags);
VdaResult VdaReadAttribute(VdaHandle use, uint32_t attribute, VdaObject* object);
// A print of the use's file: begun before its first sheet and ended with
// whether it printed (1) or failed or was cancelled (0). A print that is
// already running cannot begin again, nor one that is not end
// (kVdaErrBadObject).
VdaResult VdaBeginFilePrint(VdaHandle use);
VdaResult VdaEndFilePrint(VdaHandle use, int32_t printed);
// Uses open now (for tests that check nothing is left open).
int VdaFileUseCount();
// Test facility: a fixed answer for the read-only part of every state word
// (0x600 stands for a disk mounted read-only, which a test cannot mount),
// or the file system's answer again (nullopt).
void BwVdaSetWriteState(std::optional<uint32_t> state);
