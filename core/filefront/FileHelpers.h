// File and path helpers of the file front end: path texts with and without
// a trailing backslash, extension tests for the product's document files
// (BDD, BDT, BDDC, BDTC, BUD, BBD), folder scans, existence tests, the
// file-information texts of the template viewer and the message numbers of
// storage errors.
//
// Multibyte texts are in the system code page (932); Unicode texts are
// UTF-16.
//
// Not built yet: existence goes through the file search, not the document
// file helper's "ExistFile"; the child element opened with a descriptor and
// the storage of open and insert requests wait for their callers.
#pragma once

#include <string>
#include <vector>

#include "../framework/StorageFile.h"
#include "shared/ScriptValue.h"

namespace core::filefront {

bool IsPathRooted(const std::string& text);  // ends with "\"
void AppendBackslash(std::string& text);
void AppendBackslash(std::u16string& text);
void StripBackslash(std::string& text);  // one trailing "\"
// The text before the first "\" (after a trailing "\" is removed), then
// "\": "C:\" for a path on drive C.
void DriveRootOf(const std::string& path, std::string* out);
void RemoveExtension(std::string& text);  // cut at the last "."
void UpperCaseInPlace(std::u16string& text);
void ToMultibyte(const std::u16string& text, std::string* out);
void ToUnicode(const std::string& text, std::u16string* out);

bool IsTemplateExtension(const std::string& path);
bool IsDocumentExtension(const std::string& path);
void SetTemplateExtension(std::string& text);

// Whether the folder holds a folder other than "." and "..".
bool FolderHasSubfolder(const std::string& folder);
// Appends the names of the folder's sub-folders; false when the folder
// cannot be searched.
bool ListSubfolders(const std::string& folder, std::vector<std::string>* list);
// Whether the folder holds a "*.BDT", "*.BDD", "*.BDDC" or "*.BDTC" file.
bool FolderHasDocuments(const std::string& folder);
bool PathExists(const std::string& path);
bool PathExistsIn(const std::string& folder, const std::string& name);

// The information texts of a file (any output may be null): its stored
// name (a document extension removed), title, last updater (the author when
// none) and update date ("2024/3/5 9:7:0"). 0 or the open's error.
int ReadFileInformation(const std::string& path, std::string* name, std::string* title,
                        std::string* updater, std::string* date);
// The same from a file opened already.
int ReadFileInformationFrom(CStorageFile& file, std::string* name, std::string* title,
                            std::string* updater, std::string* date);
// Opens the file with the open mode and closes it again: the open's result.
int ProbeFileAccess(const std::string& path, int mode, int flags);
// Storage wrappers over the data library. OpenFileContainer opens the
// file at path with the container open (mode) through a text object of
// the path, freed again: 0 or the storage error. StorageBegin answers
// whether the library starts; each is paired with StorageEnd.
// CloseStorageFile closes the file, then its streams, and deletes it.
int OpenFileContainer(const std::string& path, uint32_t mode, VdaHandle* out);
bool StorageBegin();
void StorageEnd();
void CloseStorageFile(CStorageFile* file);
// Whether the document saves only references (its ReferenceSave or
// ForceEditing is not 0); a failed read counts as false.
bool IsReferenceOnlySave(IScriptObject* document);

// The message number of a negative storage error; -23 and -3 add the type
// of the path's drive (removable 1, fixed 2, remote 3, CD-ROM 4, RAM 5).
int StorageErrorMessage(int error, const std::string& path);

}  // namespace core::filefront
