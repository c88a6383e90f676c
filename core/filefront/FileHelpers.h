// File and path helpers of the file front end: path texts with and without
// a trailing backslash, extension tests for the product's document files
// (BDD, BDT, BDDC, BDTC, BUD, BBD), folder scans, existence tests, the
// file-information texts of the template viewer and the message numbers of
// storage errors.
//
// Multibyte texts are in the system code page (932); Unicode texts are
// UTF-16.
#pragma once

#include <memory>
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
// Whether a file or folder is at the path, as the document file helper's
// "ExistFile" answers (trailing "\" removed first); false when the helper
// cannot be made or asked.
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
// Opens a file information object on the file with the open mode (0
// reading, any other value reading and writing) and the share mode flags,
// and closes it again: the open's result (0, or 1 for a file opened for
// writing that can be edited; a negative storage error such as -13 for a
// missing file).
int ProbeFileAccess(const std::string& path, int mode, int flags);
// Storage wrappers over the data library. OpenFileContainer opens the
// file at path with the container open (mode) through a text object of
// the path, freed again: 0 or the storage error. StorageBegin answers
// whether the library starts; each is paired with StorageEnd.
// CloseStorageFile closes the file, then its streams, and deletes it.
int OpenFileContainer(const std::string& path, uint32_t mode, VdaHandle* out);
// Opens the child element of parent named by the element descriptor of the
// fields 32, 0, 1, 0 (tag "VFK") with the mode: 0 or the storage error;
// *out is 0 on failure.
int OpenChildWithDescriptor(VdaHandle parent, uint32_t mode, VdaHandle* out);
bool StorageBegin();
void StorageEnd();
void CloseStorageFile(CStorageFile* file);
// Whether the document saves only references (its ReferenceSave or
// ForceEditing is not 0); a failed read counts as false.
bool IsReferenceOnlySave(IScriptObject* document);

// The storage of a request to open a document (kind 1) or to insert one
// into the current document (kind 2): one record with the fields of both.
// Every field starts zero or empty; an insert request's plane selection is
// a run-time value of its own, empty (all planes) until a caller puts a
// record there, and released with the request. An open request has none.
// The inserts of InsertCommands.h take insert requests.
class DocumentRequest {
 public:
  static constexpr int kOpen = 1;
  static constexpr int kInsert = 2;
  explicit DocumentRequest(int kind);
  DocumentRequest(const DocumentRequest&) = delete;
  DocumentRequest& operator=(const DocumentRequest&) = delete;

  int Kind() const { return kind_; }
  // Null for an open request.
  shared::ScriptValue* PlaneSelection() { return planeSelection_.get(); }
  const shared::ScriptValue* PlaneSelection() const { return planeSelection_.get(); }

  // Both kinds.
  std::u16string path;
  std::u16string password;
  IScriptObject* source = nullptr;  // not owned
  // An open request's.
  int32_t remote = 0;
  int32_t form = 0;
  int32_t forced = 0;
  int32_t mode = 0;
  int32_t copy = 0;
  int32_t noAutoMacros = 0;
  int32_t keepWindow = 0;
  // A new window whatever the current document is (a file dropped on the
  // frame); keepWindow wins over it.
  int32_t newWindow = 0;
  int32_t editorLaunch = 0;
  int32_t recordHistory = 0;
  // An insert request's.
  int32_t insertKind = 0;  // 1 overlay, 2 pages
  int32_t sourcePageKind = 0;  // 1 normal, else background; both ends
  int32_t sourceStartPage = 0;
  int32_t sourceEndPage = 0;
  int32_t inputPageKind = 0;
  int32_t inputPage = 0;
  int32_t useInputPlane = 0;
  int32_t inputPlane = 0;
  int32_t usePoint = 0;
  double x = 0;
  double y = 0;

 private:
  int kind_;
  std::unique_ptr<shared::OwnedScriptValue> planeSelection_;
};

// The message number of a negative storage error; -23 and -3 add the type
// of the path's drive (removable 1, fixed 2, remote 3, CD-ROM 4, RAM 5).
int StorageErrorMessage(int error, const std::string& path);

}  // namespace core::filefront
