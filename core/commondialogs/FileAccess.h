// File access helpers of the file dialogs, file commands and document
// loader: a pool of file information objects, opening with the fixed
// translation of the library's codes into results and messages, access
// checks, unique names, a sorted folder listing, the password test of
// protected files and the temporary files deleted at unload.
//
// Paths are Windows paths in the system code page (932).
//
// Open results: 0 success, -1 success with a read-only file, -2 to -8,
// -100 (a message was shown), -101 to -112, -255 (anything else).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "../framework/BxFileInfo.h"
#include "FolderListing.h"

namespace core::files {

// A free object of the pool (made when none is free); the caller closes it.
CBxFileInfo* GetFreeFileInfo();

// Opens path in info; use 1 for files, 2 when a path's folder is opened.
// alternatives: extensions tried in order when the file is missing (may be
// null). With showMessages a message of the failure is shown (button set
// 1) and the result is -100. Unless skipKindTest, an internet address
// (paths::kAddressPathKind) is not handed to the object and fails as the
// object's -1 does.
int OpenFileItem(CBxFileInfo* info, const std::string& path, int openMode, int shareMode, int use,
                 const std::vector<std::string>* alternatives, bool showMessages,
                 bool skipKindTest);
// Opens the path (trailing separator removed) with a pooled object; on -105
// its parent folder instead, and so on up; -102 when there is no parent.
// The object is closed again.
int OpenFileItemOrParent(const std::string& path, int openMode, int shareMode,
                         const std::vector<std::string>* alternatives, bool showMessages,
                         bool skipKindTest);
// The message id of an open result, 0 for none.
uint32_t GetOpenErrorMessage(int result);

// The object's access check translated (see the table of CheckFileAccess in
// the .cpp).
int CheckFileAccess(const CBxFileInfo* info, int mode);
// Whether the library opens the path (for writing with the flag); closed
// again.
bool CanOpenFile(const std::string& path, bool forWriting);
// The library's own status of opening the path for reading (closed
// again): not negative when opened, else the library's failure code.
int TryOpenFile(const std::string& path);

// Whether the file at path is of the product: with a bound given (-1 for
// none) its kind text begins with product + "V" and the version number
// after that lies within the bounds; with neither, the kind text holds the
// product. False when the file cannot be opened.
bool IsFileKindVersion(const std::string& product, const std::string& path, float lowest,
                       float highest);
// Whether the file's kind text is one of the kinds the data library lists
// for the kind set ("DravikV11.0Load").
bool IsFileKindListed(const std::string& kindSet, const std::string& path);

// One format the data library lists for a kind set: its name,
// the two texts of its extensions and its key; a text the library does not
// give is missing.
struct KindStyleRecord {
  std::optional<std::string> name;
  std::optional<std::string> forcedExtension;
  std::optional<std::string> extension;
  std::optional<std::string> key;
};
// Appends a record per format of the kind set, in the library's
// order; nothing for a kind set it does not know.
void GetKindStyleRecords(std::vector<KindStyleRecord>* out, const std::string& kindSet);
// The names the kind set offers a dialog's kind list ("Text (*.txt)"), in
// the library's order and the system code page; empty for a kind set it
// does not know.
std::vector<std::string> GetKindFilterNames(const std::string& kindSet);
// Whether bits 0-1 of the handle's flag word are set (the data library's
// information 0x10000017: the handle names an existing file or folder).
bool IsContainerFlagged(VdaHandle handle);

// Deletes the file through the data library: base flags 0, or 1 for the
// second form; flag 1 adds 0x20000000. True when the file was deleted.
bool DeleteFileItem(const std::string& path, int flag = 0, uint32_t baseFlags = 0);
bool CreateFolder(const std::string& path);
// Makes the folder of an internet address on the data library's remote
// side: 0, or the library's error (kVdaErrBadName for a name it refuses).
VdaResult CreateAddressFolder(const std::string& address);
// Creates the folder after its parent (made first the same way).
bool CreateFolderTree(const std::string& path);
bool CreateFolderPath(const std::string& path);
bool CopyFileItem(const std::string& source, const std::string& destination);
// Whether something (file or folder) exists at the path.
bool ItemExists(const std::string& path);
// Whether a folder exists at the path.
bool FolderExists(const std::string& path);

// The folder joined with the name when no such item exists, else the first
// of base_1, base_2, ... (with the name's extension) that does not.
void MakeUniqueFileName(std::string* out, const std::string& folder, const std::string& name);

// 0 no password or the right one, -1 a password is set and not matched, 1
// the file cannot be tested (only "bxw" files with a readable ".CTL"
// control file can).
int CheckFilePassword(const std::string& path, const char* password);

// The password state of the object's file: 0 nothing open or no
// password, 1 when the file has a password of its own, 2 when its control
// file holds one (CheckFilePassword without one answers -1), or the
// negative error when the file's own protection cannot be tested (its
// properties unreadable, or the file no longer at its path).
int CheckItemPassword(const CBxFileInfo* info);

// A file deleted (when it still exists) at unload.
void AddTempFile(const std::string& path);
// The unload: the pool's objects go, then the temporary files.
void ReleaseFileAccess();

}  // namespace core::files
