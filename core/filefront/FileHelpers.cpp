/*
 * Gives the file front end its path and folder tests, the information texts of a file, thin
 * wrappers over the data library and the numbers of storage error messages. Paths come in as
 * multibyte text and are converted to UTF-16 just before a file or search call. Folder questions
 * go through Search, which owns the search handle and lets a callback decide when to stop.
 * Functions that scan multibyte text for a backslash step over two-byte characters, because the
 * second byte of one can have the same value as a backslash.
 */
#include "FileHelpers.h"

#include <algorithm>
#include <cstring>

#include "../commondialogs/FileAccess.h"
#include "../commondialogs/PathUtilities.h"
#include "../maclib/DocumentHelper.h"
#include "bwmisc32/MiscFind.h"
#include "bwvda/VdaAttributes.h"
#include "bwvda/VdaLibrary.h"
#include "shared/ByNameCalls.h"
#include "win/ByteOrder.h"
#include "win/Drives.h"
#include "win/Text.h"

namespace core::filefront {

namespace {

constexpr const char* kDocumentExtensions[] = {"BDT", "BDD", "BUD", "BBD", "BDTC", "BDDC"};

// Compares the lengths first, so BDT does not match BDTC.
bool EqualNoCase(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool IsLastByteSingle(const std::string& text) {
  // The last byte is a character of its own, not the second of a pair.
  size_t i = 0, last = 0;
  while (i < text.size()) {
    last = i;
    // A lead byte takes the next byte with it. For the bytes 95 5C the walk starts one character
    // at 0 and ends, so last is 0 and not 1: the 5C is no backslash. A lead byte at the very end
    // has no partner and counts as single.
    i += IsDBCSLeadByte(static_cast<BYTE>(text[i])) && i + 1 < text.size() ? 2 : 1;
  }
  return !text.empty() && last == text.size() - 1;
}

// Calls back for every entry of the folder matching the pattern; false when
// the search finds nothing or cannot run.
template <typename Visit>
bool Search(const std::string& folder, const char* pattern, Visit visit) {
  std::string search = folder;
  AppendBackslash(search);
  search += pattern;
  std::u16string wide;
  ToUnicode(search, &wide);
  MISCFINDDATA data{};
  const HMISCFIND find = MiscFindFirst(wide.c_str(), &data);
  if (find == MISC_FIND_NONE) return false;
  do {
    // A callback that returns false ends the scan early; the handle is still closed and the search
    // still counts as run.
    if (!visit(data)) break;
  } while (MiscFindNext(find, &data));
  MiscFindClose(find);
  return true;
}

bool IsDotEntry(const MISCFINDDATA& data) {
  return std::u16string_view(data.name) == u"." || std::u16string_view(data.name) == u"..";
}

std::string Text(CBxWString& text) {
  std::string out;
  ToMultibyte(std::u16string(static_cast<LPCWSTR>(text)), &out);
  return out;
}

}  // namespace

bool IsPathRooted(const std::string& text) {
  // The byte value alone is not enough; the second half of a two-byte character must not be taken
  // for a separator, or StripBackslash would cut that character in two.
  return !text.empty() && text.back() == '\\' && IsLastByteSingle(text);
}

void AppendBackslash(std::string& text) {
  if (!IsPathRooted(text)) text.push_back('\\');
}

void AppendBackslash(std::u16string& text) {
  // UTF-16 has no lead bytes, so here the last unit can be compared directly.
  if (text.empty() || text.back() != u'\\') text.push_back(u'\\');
}

void StripBackslash(std::string& text) {
  if (IsPathRooted(text)) text.pop_back();
}

void DriveRootOf(const std::string& path, std::string* out) {
  std::string text = path;
  // Removed first so that "C:\" and "C:" give the same result; the backslash is added again at the
  // end. "C:\docs\a.bdd" stops at index 2 and gives "C:\".
  StripBackslash(text);
  size_t end = text.size();
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '\\') {
      end = i;
      break;
    }
    i += IsDBCSLeadByte(static_cast<BYTE>(text[i])) && i + 1 < text.size() ? 2 : 1;
  }
  *out = text.substr(0, end) + "\\";
}

void RemoveExtension(std::string& text) {
  const size_t dot = text.find_last_of('.');
  if (dot != std::string::npos) text.resize(dot);
}

void UpperCaseInPlace(std::u16string& text) {
  // Only a to z change, by the fixed distance of 32; accented and full-width letters stay as they
  // are.
  for (char16_t& c : text)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
}

void ToMultibyte(const std::u16string& text, std::string* out) { *out = win::WideToAnsiLenient(text); }

void ToUnicode(const std::string& text, std::u16string* out) { *out = win::AnsiToWideLenient(text); }

bool IsTemplateExtension(const std::string& path) {
  return EqualNoCase(paths::GetExtension(path), "bdt");
}

bool IsDocumentExtension(const std::string& path) {
  const std::string extension = paths::GetExtension(path);
  return std::any_of(std::begin(kDocumentExtensions), std::end(kDocumentExtensions),
                     [&](const char* e) { return EqualNoCase(extension, e); });
}

void SetTemplateExtension(std::string& text) {
  // An old extension is replaced and a missing one added: "plan.bdd" and "plan" both become
  // "plan.bdt".
  RemoveExtension(text);
  text += ".bdt";
}

bool FolderHasSubfolder(const std::string& folder) {
  bool found = false;
  Search(folder, "*.*", [&](const MISCFINDDATA& data) {
    // Overwritten for each entry, so the scan has to stop at the first hit; a plain file after it
    // would set the answer back to false.
    found = (data.attributes & MISC_FIND_DIRECTORY) && !IsDotEntry(data);
    return !found;
  });
  return found;
}

bool ListSubfolders(const std::string& folder, std::vector<std::string>* list) {
  // A folder without entries is still searchable: "." is always there.
  return Search(folder, "*.*", [&](const MISCFINDDATA& data) {
    if ((data.attributes & MISC_FIND_DIRECTORY) && !IsDotEntry(data)) {
      std::string name;
      ToMultibyte(data.name, &name);
      // Names are added behind what the list already holds; a caller that wants only this folder
      // passes an empty list.
      list->push_back(name);
    }
    return true;
  });
}

bool FolderHasDocuments(const std::string& folder) {
  // One search for each pattern, ending at the first that finds a file. BUD and BBD files do not
  // count here, although IsDocumentExtension accepts them.
  for (const char* pattern : {"*.BDT", "*.BDD", "*.BDDC", "*.BDTC"}) {
    bool found = false;
    Search(folder, pattern, [&](const MISCFINDDATA& data) {
      // A folder whose name matches the pattern is passed over and the search goes on.
      found = !(data.attributes & MISC_FIND_DIRECTORY);
      return !found;
    });
    if (found) return true;
  }
  return false;
}

bool PathExists(const std::string& path) {
  std::string text = path;
  while (IsPathRooted(text)) text.pop_back();
  std::u16string wide;
  ToUnicode(text, &wide);
  return IsExistingFile(wide.c_str());
}

bool PathExistsIn(const std::string& folder, const std::string& name) {
  std::string path = folder;
  AppendBackslash(path);
  return PathExists(path + name);
}

// Each text is cleared before it is read, so one that the file lacks comes back empty and not with
// the caller's old content. The file stays open; closing it is up to the caller.
int ReadFileInformationFrom(CStorageFile& file, std::string* name, std::string* title,
                            std::string* updater, std::string* date) {
  CBxWString text;
  if (name) {
    name->clear();
    if (file.GetText31000013(text) >= 0) {
      *name = Text(text);
      // Only the product's own extensions are cut: "plan.bdd" becomes "plan", while "plan.v2"
      // keeps its ending.
      if (IsDocumentExtension(*name)) RemoveExtension(*name);
    }
  }
  if (title) {
    title->clear();
    if (file.GetText31000002(text) >= 0) *title = Text(text);
  }
  if (updater) {
    updater->clear();
    if (file.GetText31000008(text) >= 0) *updater = Text(text);
    // The second text is asked for when the first is missing and also when it is there but empty.
    if (updater->empty() && file.GetText31000004(text) >= 0) *updater = Text(text);
  }
  if (date) {
    // The update time of the file's times attribute, as the file
    // information object reads it.
    date->clear();
    VdaRecord record{};
    // The date is written only when the record says that it holds a time; otherwise the text stays
    // empty.
    if (file.GetRecord10000008(&record, CStorageFile::kSecondTime) >= 0 &&
        win::ReadU16LE(record.data() + kVdaRecordHoldsTime) == 1) {
      // The fields are 16-bit little-endian numbers, written without leading zeros.
      auto field = [&](size_t at) { return std::to_string(win::ReadU16LE(record.data() + at)); };
      *date = field(kVdaRecordYear) + "/" + field(kVdaRecordMonth) + "/" + field(kVdaRecordDay) +
              " " + field(kVdaRecordHour) + ":" + field(kVdaRecordMinute) + ":" +
              field(kVdaRecordSecond);
    }
  }
  return 0;
}

int ReadFileInformation(const std::string& path, std::string* name, std::string* title,
                        std::string* updater, std::string* date) {
  CStorageFile file;
  std::u16string wide;
  ToUnicode(path, &wide);
  const int opened = file.Open(CBxWString(wide.c_str()), 2, 1);
  // When the open fails, the outputs are not touched, not even cleared.
  if (opened < 0) return opened;
  ReadFileInformationFrom(file, name, title, updater, date);
  file.Close();
  return 0;
}

int ProbeFileAccess(const std::string& path, int mode, int flags) {
  // A file information object: mode is its open mode (0 reading, else
  // reading and writing), flags its share mode.
  CBxFileInfo file;
  std::u16string wide;
  ToUnicode(path, &wide);
  const int result = file.OpenFile(CBxWString(wide.c_str()), mode, flags);
  // Only a successful open is closed again, and the open's own result is returned, not that of the
  // close.
  if (result >= 0) file.Close();
  return result;
}

int OpenFileContainer(const std::string& path, uint32_t mode, VdaHandle* out) {
  *out = kVdaNoHandle;
  std::u16string wide;
  ToUnicode(path, &wide);
  VdaObject text = nullptr;
  if (const VdaResult status = VdaObjectFromText(wide.c_str(), 1, 0, &text); status < 0)
    return MapStorageError(status);
  const int32_t length = static_cast<int32_t>(wide.size());
  const VdaResult status = VdaOpenByName(mode, text, out, &length);
  // The text object is needed only for the open call and is freed before the status is looked at,
  // so success and failure both release it.
  VdaFreeObject(text);
  if (status < 0) {
    *out = kVdaNoHandle;
    return MapStorageError(status);
  }
  return 0;
}

int OpenChildWithDescriptor(VdaHandle parent, uint32_t mode, VdaHandle* out) {
  constexpr uint32_t kFields[] = {32, 0, 1, 0};
  *out = 0;
  VdaObject descriptor = nullptr;
  if (const VdaResult status =
          VdaCreateObject(1, kVdaTagChildDescriptor, kVdaChildDescriptorBytes, &descriptor);
      status < 0)
    return MapStorageError(status);
  // Copies the four 32-bit fields, 16 bytes, to the start of the descriptor, so
  // kVdaChildDescriptorBytes must not be smaller than that.
  std::memcpy(descriptor, kFields, sizeof kFields);
  // The handle goes into a local variable first, so a failed open cannot leave a value in *out.
  VdaHandle opened = kVdaNoHandle;
  const VdaResult status = VdaOpenElement(mode, parent, nullptr, descriptor, 0, &opened, nullptr);
  VdaFreeObject(descriptor);
  if (status < 0) return MapStorageError(status);
  *out = opened;
  return 0;
}

// Only the answer 1 counts as started.
bool StorageBegin() { return VdaInitialize() == 1; }

void StorageEnd() { VdaTerminate(); }

// Takes over the file: it must come from new, and the pointer is dead afterwards. A null pointer
// is accepted and does nothing.
void CloseStorageFile(CStorageFile* file) {
  if (!file) return;
  file->Close();
  file->CloseStream();
  delete file;
}

bool IsReferenceOnlySave(IScriptObject* document) {
  // Either property is enough. ForceEditing is read only when ReferenceSave is 0 or cannot be
  // read.
  for (const char16_t* name : {u"ReferenceSave", u"ForceEditing"}) {
    shared::OwnedScriptValue value;
    if (shared::TryGetPropertyByName(document, name, &value) == shared::kCallDone &&
        value.ToLong() != 0)
      return true;
  }
  return false;
}

DocumentRequest::DocumentRequest(int kind) : kind_(kind) {
  // Made only for an insert request, so PlaneSelection() tells the two kinds apart by null as
  // well.
  if (kind == kInsert) planeSelection_ = std::make_unique<shared::OwnedScriptValue>();
}

int StorageErrorMessage(int error, const std::string& path) {
  struct Entry {
    int error;
    int message;
  };
  static constexpr Entry kTable[] = {
      {-255, 41}, {-37, 40}, {-36, 38}, {-35, 39}, {-34, 37}, {-33, 35}, {-32, 34}, {-31, 6},
      {-30, 36},  {-29, 33}, {-28, 32}, {-27, 31}, {-25, 18}, {-24, 4},  {-23, 25}, {-22, 10},
      {-21, 9},   {-20, 8},  {-19, 24}, {-17, 21}, {-16, 22}, {-15, 23}, {-13, 17}, {-11, 1},
      {-8, 20},   {-6, 19},  {-5, 5},   {-4, 3},   {-3, 11},  {-2, 2},   {-1, 7},
  };
  int message = 0;
  // Each error stands in the table once; one that is not listed leaves the message at 0.
  for (const Entry& e : kTable)
    if (e.error == error) message = e.message;
  // These two errors have a run of messages, one for each drive type, after their base number. For
  // -23 the base is 25, so a remote drive gives 28; for -3 the base is 11, and a CD-ROM gives 15.
  // A drive of another type keeps the base, and the numbers 26 to 30 and 12 to 16 must stay free
  // of other errors.
  if (error == -23 || error == -3) {
    std::string root;
    DriveRootOf(path, &root);
    switch (GetDriveTypeA(root.c_str())) {
      case DRIVE_REMOVABLE:
        message += 1;
        break;
      case DRIVE_FIXED:
        message += 2;
        break;
      case DRIVE_REMOTE:
        message += 3;
        break;
      case DRIVE_CDROM:
        message += 4;
        break;
      case DRIVE_RAMDISK:
        message += 5;
        break;
      default:
        break;
    }
  }
  return message;
}

}  // namespace core::filefront
