/*
 * Opens, tests, creates, copies and deletes files and folders, turning the data library's codes
 * into a small set of results and message ids. OpenFileItem wraps OpenOnce, which opens the path
 * and translates the code, and which calls itself to try other extensions or the containing
 * folder. The pool of file objects, the list of temporary files and the nesting depth share one
 * state object, made on first use and ended by ReleaseFileAccess. A caller closes the pooled
 * object it was given, and the pool hands it out again once it reports itself free.
 */
#include "FileAccess.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "MessageBoxes.h"
#include "PathUtilities.h"
#include "bwmisc32/MiscFind.h"
#include "bwvda/VdaAttributes.h"
#include "bwvda/VdaFileUse.h"
#include "bwvda/VdaKinds.h"
#include "bwvda/VdaPassword.h"
#include "bwvda/VdaStorage.h"
#include "bwvda/VdaTransfer.h"
#include "win/Files.h"
#include "win/Paths.h"
#include "win/Text.h"

namespace core::files {

namespace {

std::u16string Wide(const std::string& text) { return win::AnsiToWideLenient(text); }

std::string Narrow(const std::u16string& text) { return win::WideToAnsiLenient(text); }

// Keeps a missing text missing instead of making it empty, so the records of GetKindStyleRecords
// can tell the two apart.
std::optional<std::string> Narrow(const std::optional<std::u16string>& text) {
  if (!text) return std::nullopt;
  return Narrow(*text);
}

struct FileAccessState {
  // Held through pointers, so an object handed out keeps its address when the vector grows.
  std::vector<std::unique_ptr<CBxFileInfo>> pool;
  std::vector<std::string> tempFiles;
  // 1 while OpenFileItem runs, 2 while OpenOnce tries the containing folder for code -22.
  int depth = 0;
};

// Made at first use and ended by ReleaseFileAccess, not by a static
// destructor: the module's exit releases it, and that runs after the process
// has begun destroying the static objects made after the module's first
// entry. The exit makes none when there was none.
FileAccessState* accessState = nullptr;

FileAccessState& State() {
  if (!accessState) accessState = new FileAccessState;
  return *accessState;
}

// Counts the nesting of OpenFileItem within one request.
class DepthScope {
 public:
  DepthScope() { ++State().depth; }
  ~DepthScope() { --State().depth; }
  DepthScope(const DepthScope&) = delete;
  DepthScope& operator=(const DepthScope&) = delete;
};

// Opens path in info and returns the translated result. *message gets the message id, or 0 when
// the outcome has none, and *place the text inserted into that message. It calls itself in two
// cases: for each alternative extension, with null alternatives so that this goes one level deep,
// and for the containing folder, which the depth count limits to one try.
int OpenOnce(CBxFileInfo* info, const std::string& path, int openMode, int shareMode, int use,
             const std::vector<std::string>* alternatives, bool skipKindTest, uint32_t* message,
             std::string* place);

// The translation of one open code; see the table in OpenOnce.
int OpenOnce(CBxFileInfo* info, const std::string& path, int openMode, int shareMode, int use,
             const std::vector<std::string>* alternatives, bool skipKindTest, uint32_t* message,
             std::string* place) {
  *message = 0;
  int code;
  // An address gets code -1 without an open call, and so ends as -102 below.
  if (!skipKindTest && paths::GetPathKind(path) == paths::kAddressPathKind) {
    code = -1;
  } else {
    // The object may still hold a file from an earlier try, as when the extensions are gone
    // through.
    info->Close();
    code = info->OpenFile(CBxWString(Wide(path).c_str()), openMode, shareMode);
  }
  switch (code) {
    case 0:
    case 1:
      // A folder request (use 2) turns the meaning round: a path that opens as a file is refused
      // with -105, while code -5, a failure for use 1, is the success.
      if (use == 2 && !skipKindTest) {
        info->Close();
        *message = 0x040102C4;
        return -105;
      }
      // Read-only is reported as -1 for share mode 0 alone; with another share mode the caller
      // gets 0.
      return shareMode == 0 && info->IsReadOnly() ? -1 : 0;
    case -1:
    case -20:
    case -21:
      *message = use == 1 ? 0x040102C0 : 0x040102C1;
      return -102;
    case -2:
      *message = 0x040102C2;
      return -103;
    case -3:
      *message = 0x040102C3;
      return -104;
    case -4:
      *message = 0x040102C4;
      return -105;
    case -5:
      return use == 2 ? 0 : -2;
    case -6:
      *message = 0x040102EE;
      return -106;
    case -11:
      *message = 0x0401036D;
      return -112;
    case -13: {
      if (alternatives) {
        // For "plan" with the extensions "bxw" and "txt", "plan.bxw" is tried first, then
        // "plan.txt". An opened file (0 or -1) ends the search, and so does one that was found but
        // not opened as asked (-3, -4, -5, -8). Other failures go on to the next extension, and
        // their messages are dropped, so that the message after the loop is about the missing file
        // itself.
        for (const std::string& extension : *alternatives) {
          uint32_t ignored = 0;
          std::string unused;
          info->Close();
          const int result = OpenOnce(info, path + "." + extension, openMode, shareMode, use,
                                      nullptr, skipKindTest, &ignored, &unused);
          if (result == 0 || result == -1 || result == -3 || result == -4 || result == -5 ||
              result == -8)
            return result;
        }
      }
      if (use == 1)
        *message = skipKindTest ? 0x04010371 : 0x040102C5;
      else
        *message = 0x040102C4;
      return -101;
    }
    case -15:
    case -16:
    case -17: {
      // Taken from the first code, before the reopening, so the caller still learns which of the
      // three cases it was even when reading works.
      const int result = code == -15 ? -4 : code == -16 ? -5 : -3;
      if (use == 2) {
        info->Close();
        *message = 0x040102C4;
        return -105;
      }
      // Reopened for reading alone; a file that cannot even be read is -8.
      info->Close();
      const int again = info->OpenFile(CBxWString(Wide(path).c_str()), 0, 1);
      return again == 0 || again == 1 || again == -13 ? result : -8;
    }
    case -22: {
      // The first call runs at depth 1 and tries the folder at depth 2. If the folder answers -22
      // too, this test ends the matter with -105 instead of climbing further.
      if (State().depth > 1) {
        *message = 0x040102C4;
        return -105;
      }
      std::string folder = paths::GetFolderPart(path);
      paths::RemoveTrailingSeparator(folder);
      info->Close();
      DepthScope nested;
      const int result =
          OpenOnce(info, folder, openMode, shareMode, 2, nullptr, skipKindTest, message, place);
      // An opened folder must not pass for the opened file, so its 0 becomes -6; a failure of the
      // folder is handed on with its own message.
      return result == 0 ? -6 : result;
    }
    case -23:
      return -7;
    case -24:
      *message = use == 1 ? 0x040102C6 : 0x040102C7;
      return -107;
    case -25: {
      *message = 0x040102C8;
      // The first two characters of the folder name the place: "C:\Data" gives "C:". A shorter
      // folder is taken whole.
      const std::string folder = paths::GetFolderPart(path);
      *place = folder.substr(0, std::min<size_t>(2, folder.size()));
      return -108;
    }
    case -27:
      *message = 0x0401036A;
      return -109;
    case -28:
      *message = 0x0401036B;
      return -110;
    case -29:
      // The same result as after a shown message, although *message stays 0 and none is shown
      // here.
      return -100;
    case -33:
      *message = 0x0401036C;
      return -111;
    default:
      return -255;
  }
}

}  // namespace

// Nothing marks the returned object as taken: it can be given out again until a file is opened in
// it. Open it before asking for the next one.
CBxFileInfo* GetFreeFileInfo() {
  FileAccessState& state = State();
  for (auto& info : state.pool)
    if (info->IsFree()) return info.get();
  state.pool.push_back(std::make_unique<CBxFileInfo>());
  return state.pool.back().get();
}

int OpenFileItem(CBxFileInfo* info, const std::string& path, int openMode, int shareMode, int use,
                 const std::vector<std::string>* alternatives, bool showMessages,
                 bool skipKindTest) {
  if (!info) return -255;
  // Counts this request as depth 1 before OpenOnce looks at the depth, and takes it back on every
  // way out.
  DepthScope depth;
  uint32_t message = 0;
  std::string place;
  const int result =
      OpenOnce(info, path, openMode, shareMode, use, alternatives, skipKindTest, &message, &place);
  // Once the message was shown, -100 replaces the real result, so a caller who needs the exact
  // code has to pass showMessages as false.
  if (showMessages && message) {
    // Only -108 fills place; for the other messages the box gets no inserts.
    const messages::MessageInsert inserts[] = {{"PLACE01", place.c_str()}};
    messages::ShowMessageBox(message, place.empty() ? nullptr : inserts, 1, 1, 0, nullptr);
    return -100;
  }
  return result;
}

// The result belongs to the last path tried, which may be a folder above the one passed in. Each
// round closes its object before looking at the result, so nothing is left open on return.
int OpenFileItemOrParent(const std::string& path, int openMode, int shareMode,
                         const std::vector<std::string>* alternatives, bool showMessages,
                         bool skipKindTest) {
  std::string current = path;
  paths::RemoveTrailingSeparator(current);
  for (;;) {
    CBxFileInfo* info = GetFreeFileInfo();
    const int result = OpenFileItem(info, current, openMode, shareMode, 1, alternatives,
                                    showMessages, skipKindTest);
    info->Close();
    if (result != -105) return result;
    std::string parent;
    if (!paths::GetParentFolder(current, &parent)) return -102;
    current = parent;
    paths::RemoveTrailingSeparator(current);
  }
}

// Works from the result alone, without knowing the use it was opened for, so its ids can differ
// from those of OpenOnce: -102 gives 0x040102C1 here, where OpenOnce gives 0x040102C0 for use 1.
// It also has ids for -8, -6 and -4, which OpenOnce returns without a message, and none for -101.
uint32_t GetOpenErrorMessage(int result) {
  switch (result) {
    case -112:
      return 0x0401036D;
    case -111:
      return 0x0401036C;
    case -110:
      return 0x0401036B;
    case -109:
      return 0x0401036A;
    case -108:
      return 0x040102C8;
    case -107:
      return 0x040102C7;
    case -106:
      return 0x040102EE;
    case -105:
      return 0x040102C4;
    case -104:
      return 0x040102C3;
    case -103:
      return 0x040102C2;
    case -102:
    case -6:
      return 0x040102C1;
    case -8:
      return 0x04010624;
    case -4:
      return 0x04010390;
    default:
      return 0;
  }
}

int CheckFileAccess(const CBxFileInfo* info, int mode) {
  if (!info) return -255;
  int check = info->CheckAccess(mode);
  // Any positive answer is plain success for the other modes. Mode 1 keeps the number: 1 counts as
  // success there, and a greater one ends as -255.
  if (check > 0 && mode != 1) check = 0;
  // Modes 0 and 2 share one short table. Code -17 becomes -8 here but -3 in mode 1, as in
  // OpenOnce, where -8 is the file that cannot even be read.
  if (mode == 0 || mode == 2) {
    switch (check) {
      case 0:
        return 0;
      case -17:
        return -8;
      case -6:
        return -106;
      case -5:
        return -2;
      default:
        return -255;
    }
  }
  if (mode == 1) {
    switch (check) {
      case -17:
        return -3;
      case -23:
        return -7;
      case -16:
        return -5;
      case -15:
        return -4;
      case -6:
        return -106;
      case -5:
        return -2;
      case 0:
      case 1:
        // As with an open, a read-only file is still a success, told apart by -1.
        return info->IsReadOnly() ? -1 : 0;
      default:
        return check < -17 ? -255 : -255;
    }
  }
  return -255;
}

bool CanOpenFile(const std::string& path, bool forWriting) {
  CBxFileInfo* info = GetFreeFileInfo();
  const int result = info->OpenFile(CBxWString(Wide(path).c_str()), forWriting ? 1 : 0, 2);
  info->Close();
  // OpenFile answers 0 or 1 when it opened the path and a negative code when it did not.
  return result >= 0;
}

int TryOpenFile(const std::string& path) {
  // Asked of the library itself, not through a file object: the object
  // turns statuses into its small error numbers, and the caller must tell
  // the library's answer for a folder (0x800F001E) from other failures.
  // Read access, share mode 2 and the attributes, as a file object opens
  // with share mode 2.
  constexpr uint32_t kReadShareTwo = 2 * 16 | kVdaOpenAttributes;
  VdaHandle file = kVdaNoHandle;
  const VdaResult status = VdaOpenFileByFlags(-1, kReadShareTwo, Wide(path).c_str(), &file);
  // The handle is tested rather than the status, so whatever was opened is closed again no matter
  // what the status says.
  if (file != kVdaNoHandle) VdaCloseFileUse(file);
  return status;
}

namespace {

// The attributes of what lies at the path; nullopt when nothing does.
std::optional<uint32_t> ItemAttributes(const std::string& path) {
  std::string trimmed = path;
  paths::RemoveTrailingSeparator(trimmed);
  // The find call would take these as a pattern and answer with the first match, which would make
  // "C:\Data\*" look like an existing item.
  if (trimmed.find_first_of("*?") != std::string::npos) return std::nullopt;
  MISCFINDDATA data{};
  const HMISCFIND find = MiscFindFirst(Wide(trimmed).c_str(), &data);
  if (find == MISC_FIND_NONE) return std::nullopt;
  MiscFindClose(find);
  return data.attributes;
}

}  // namespace

bool ItemExists(const std::string& path) { return ItemAttributes(path).has_value(); }

bool FolderExists(const std::string& path) {
  const std::optional<uint32_t> attributes = ItemAttributes(path);
  return attributes && (*attributes & MISC_FIND_DIRECTORY);
}

bool DeleteFileItem(const std::string& path, int flag, uint32_t baseFlags) {
  const uint32_t flags = baseFlags | (flag == 1 ? 0x20000000u : 0u);
  return VdaOrd35(Wide(path).c_str(), flags) == 0;
}

bool CreateFolder(const std::string& path) {
  // CreateDirectoryW also fails when the folder is already there, so false does not prove that the
  // folder is missing.
  return CreateDirectoryW(Wide(path).c_str(), nullptr) != 0;
}

VdaResult CreateAddressFolder(const std::string& address) {
  return VdaCreateRemoteFolder(Wide(address).c_str());
}

// Goes up until it meets an existing parent, then creates downwards. With only "C:\a" present,
// "C:\a\b\c" first finds "C:\a\b" missing, makes it, and then makes "c". Only the parents are
// tested for existence, so a folder that is itself already there gives false.
bool CreateFolderTree(const std::string& path) {
  std::string folder = path;
  paths::RemoveTrailingSeparator(folder);
  std::string parent;
  if (paths::GetParentFolder(folder, &parent) && !ItemExists(parent) && !CreateFolderTree(parent))
    return false;
  return CreateFolder(folder);
}

bool CreateFolderPath(const std::string& path) {
  const std::string normal = paths::ComposePath(path, nullptr, 1);
  return !normal.empty() && CreateFolderTree(normal);
}

bool CopyFileItem(const std::string& source, const std::string& destination) {
  // FALSE lets the copy replace an existing destination.
  return CopyFileW(Wide(source).c_str(), Wide(destination).c_str(), FALSE) != 0;
}

void MakeUniqueFileName(std::string* out, const std::string& folder, const std::string& name) {
  *out = paths::JoinPath(folder, name);
  if (!ItemExists(*out)) return;
  const std::string extension = paths::GetExtension(name);
  const std::string base = paths::GetNameWithoutExtension(name);
  // For "plan.bxw" the names tried are "plan_1.bxw", "plan_2.bxw" and so on; a name without an
  // extension gets no dot. Nothing is created here to reserve the name found.
  for (int n = 1;; ++n) {
    std::string candidate = base + "_" + std::to_string(n);
    if (!extension.empty()) candidate += "." + extension;
    *out = paths::JoinPath(folder, candidate);
    if (!ItemExists(*out)) return;
  }
}

int CheckFilePassword(const std::string& path, const char* password) {
  return VdaCheckFilePassword(Wide(path).c_str(), password);
}

int CheckItemPassword(const CBxFileInfo* info) {
  if (!info || info->IsFree()) return 0;
  // A file whose protection cannot be tested is not reported unprotected.
  if (const int isProtected = info->IsProtected(); isProtected != 0) return isProtected;
  const std::string path = Narrow(std::u16string(static_cast<LPCWSTR>(info->Path())));
  // Without a password the test only asks whether one is set: -1 means that the control file holds
  // one. A file that cannot be tested (1) counts as having none there.
  return CheckFilePassword(path, nullptr) == -1 ? 2 : 0;
}

namespace {

// The kind text of the file at path, opened for reading without messages;
// nullopt when it cannot be opened or has no kind.
std::optional<std::string> KindTextOf(const std::string& path) {
  CBxFileInfo* info = GetFreeFileInfo();
  const int opened = OpenFileItem(info, path, 0, 1, 1, nullptr, false, false);
  std::optional<std::string> kind;
  CBxWString text;
  if ((opened == 0 || opened == -1) && info->GetKindText(text) >= 0) {
    kind = Narrow(std::u16string(static_cast<LPCWSTR>(text)));
  }
  // Reached after a failed open as well, so the object goes back to the pool either way.
  info->Close();
  return kind;
}

// Compared with == below, which works because -1 has an exact float value.
constexpr float kNoBound = -1.0f;

}  // namespace

bool IsFileKindVersion(const std::string& product, const std::string& path, float lowest,
                       float highest) {
  const std::optional<std::string> kind = KindTextOf(path);
  if (!kind) return false;
  // Without bounds the product may stand anywhere in the kind text; with a bound the text has to
  // begin with it.
  if (lowest == kNoBound && highest == kNoBound) return kind->find(product) != std::string::npos;
  const std::string prefix = product + "V";
  if (kind->compare(0, prefix.size(), prefix) != 0) return false;
  // The version is the number the kind text goes on with ("9.0" of
  // "DravikV9.0Template"); none is no version.
  const std::string rest = kind->substr(prefix.size());
  size_t digits = 0;
  while (digits < rest.size() &&
         (std::isdigit(static_cast<unsigned char>(rest[digits])) || rest[digits] == '.'))
    ++digits;
  if (digits == 0) return false;
  // For "DravikV9.0Template" the rest is "9.0Template", three characters are taken and the version
  // is 9.0. A run such as "9.0.1" is read up to its second dot, again as 9.0.
  const float version = std::strtof(rest.substr(0, digits).c_str(), nullptr);
  // Both bounds are inclusive: with 9 and 11 given, versions 9.0 and 11.0 both pass.
  if (lowest != kNoBound && version < lowest) return false;
  if (highest != kNoBound && version > highest) return false;
  return true;
}

bool IsFileKindListed(const std::string& kindSet, const std::string& path) {
  const std::optional<std::string> kind = KindTextOf(path);
  if (!kind) return false;
  std::vector<std::u16string> kinds;
  if (VdaKindList(Wide(kindSet).c_str(), kVdaListKinds, &kinds) < 0) return false;
  // The whole kind text has to match, including letter case.
  return std::any_of(kinds.begin(), kinds.end(),
                     [&](const std::u16string& listed) { return Narrow(listed) == *kind; });
}

void GetKindStyleRecords(std::vector<KindStyleRecord>* out, const std::string& kindSet) {
  const std::u16string wideSet = Wide(kindSet);
  std::vector<std::u16string> formats;
  if (VdaKindList(wideSet.c_str(), kVdaListFormats, &formats) < 0) return;
  for (const std::u16string& format : formats) {
    std::optional<std::u16string> forced;
    std::optional<std::u16string> extension;
    std::optional<std::u16string> key;
    // The answers of these calls are not looked at: a text that stays unset becomes a missing
    // field of the record. The three variables are new in each round, so no text carries over from
    // the format before.
    VdaFormatExtensions(wideSet.c_str(), format.c_str(), &forced, &extension);
    VdaFormatDescription(wideSet.c_str(), format.c_str(), kVdaDescribeKey, &key);
    out->push_back({Narrow(format), Narrow(forced), Narrow(extension), Narrow(key)});
  }
}

std::vector<std::string> GetKindFilterNames(const std::string& kindSet) {
  std::vector<std::u16string> names;
  if (VdaKindList(Wide(kindSet).c_str(), kVdaListFilterNames, &names) < 0) return {};
  std::vector<std::string> out;
  for (const std::u16string& name : names) out.push_back(Narrow(name));
  return out;
}

bool IsContainerFlagged(VdaHandle handle) {
  // Bits 0 and 1 of the flag word: the handle's path names an existing file
  // or an existing folder.
  constexpr uint32_t kFlaggedBits = kVdaFlagFile | kVdaFlagFolder;
  VdaObject answer = nullptr;
  if (VdaQueryInformation(handle, kVdaInfoFlagWord, &answer) < 0 || !answer) return false;
  uint32_t size = 0;
  uint32_t word = 0;
  // The flag word is the second 32-bit value, so the object must hold at least 8 bytes. In a
  // shorter one word stays 0 and the answer is false.
  if (VdaGetObjectSize(answer, &size) >= 0 && size >= 2 * sizeof(uint32_t)) {
    std::memcpy(&word, static_cast<const uint8_t*>(answer) + sizeof(uint32_t), sizeof word);
  }
  // The word was copied out before, so the object can go now.
  VdaFreeObject(answer);
  return (word & kFlaggedBits) != 0;
}

void AddTempFile(const std::string& path) { State().tempFiles.push_back(path); }

void ReleaseFileAccess() {
  if (!accessState) return;
  // The pool goes first, because a temporary file still open in one of its objects could keep
  // Windows from deleting it.
  accessState->pool.clear();
  for (const std::string& path : accessState->tempFiles)
    if (ItemExists(path)) DeleteFileItem(path);
  delete accessState;
  // Makes a second release do nothing and lets a later call start with a new state.
  accessState = nullptr;
}

}  // namespace core::files
