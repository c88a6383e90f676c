/*
 * Keeps track of document files in use and of the attributes attached to them, guarding each file
 * with locks on two bytes past its content. An open translates the path, takes the locks, loads
 * stored attributes and enters the use in one table; later calls find it by handle under the
 * table's mutex. Attribute elements are further handles that lead to a use and go when it closes.
 * Changed attributes stay in memory until the close, which writes them into a container file if
 * the use holds the write. Most entry points first consult a probe that can end the call with a
 * failure.
 */
#include "bwvda/VdaFileUse.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "VdaInternal.h"
#include "bwvda/VdaAttributes.h"
#include "bwvda/VdaKinds.h"
#include "com/Storage.h"
#include "win/Paths.h"
#include "win/Text.h"

namespace {

namespace fs = std::filesystem;

// The two lock bytes, far past any content a document file has.
constexpr off_t kOpenByte = off_t{1} << 52;
// The open byte shows that a file is in use, the write byte that one of its uses may write.
// Keeping them apart lets several uses share a file while one of them writes.
constexpr off_t kWriteByte = kOpenByte + 1;

// One open of a file. Nothing closes the descriptor on destruction, so code that drops or replaces
// a use must close it. VdaOpenFileUse fills the fields up to writes by position, so a new field
// among them shifts its initialiser. Two uses of one file each have their own attributes, and
// neither sees the other's changes.
struct OpenFileUse {
  std::string path;
  std::u16string windowsPath;
  int descriptor = -1;
  uint32_t access = 0;
  uint32_t share = 0;
  // True while this use holds the lock on kWriteByte; it can be false although access asks for
  // writing.
  bool writes = false;
  // Whether the use wrote the holder record beside its file.
  bool recorded = false;
  // Who answers the library's property questions about the file.
  VdaPropertyCallback answer = nullptr;
  void* answerContext = nullptr;
  // The key is the KeptCode, so the first word of the bytes can differ from it: a text written as
  // 0x30000001 lies under 0x10000009.
  std::map<uint32_t, std::vector<uint8_t>> attributes;  // by the first word
  // An attribute written by VdaWriteObject has no entry here, which ReadAttribute reports as type
  // word 0.
  std::map<uint32_t, uint32_t> attributeWords;          // type words, by code
  // Set by writes but not by loading, and not cleared while the use is open.
  bool attributesChanged = false;
  bool printing = false;
};

// Names its use by handle rather than by pointer, so each call looks the use up again under the
// lock.
struct AttributeElement {
  VdaHandle use = kVdaNoHandle;
  uint32_t mode = 0;
};

// The one mutex guards both maps and the contents of the uses. It is not recursive, so code that
// holds it must not call an entry point that locks the table.
struct FileUseTable {
  std::mutex mutex;
  std::map<VdaHandle, OpenFileUse> uses;
  std::map<VdaHandle, AttributeElement> elements;
};

// Allocated once and never deleted, so calls made while static objects are destroyed at exit still
// find the table and its mutex.
FileUseTable& FileUses() {
  static FileUseTable* table = new FileUseTable;
  return *table;
}

// The file keeps some texts under codes of its own that the attribute
// element knows by others: either code names the one text.
uint32_t KeptCode(uint32_t code) {
  struct Alias {
    uint32_t element;
    uint32_t kept;
  };
  // Two element codes share 0x10000009, so a text written under 0x30000001 is also what a read of
  // 0x30000003 gets.
  constexpr Alias kAliases[] = {
      {0x30000001, 0x10000009}, {0x30000003, 0x10000009}, {0x31000002, 0x1000000C},
      {0x31000011, 0x10000001}, {0x31000012, 0x10000002}, {0x31000013, 0x10000003},
  };
  for (const Alias& alias : kAliases) {
    if (alias.element == code) return alias.kept;
  }
  // A code not in the list is its own kept code. No kept code appears as an element code, so
  // applying KeptCode twice gives the same result as once.
  return code;
}

// An attribute's bytes as asked for: the code asked in the first word.
std::vector<uint8_t> AnsweredAs(uint32_t code, std::vector<uint8_t> bytes) {
  // Lowest byte first: code 0x30000003 gives 03 00 00 30. Content shorter than a word is filled
  // only as far as it reaches.
  for (size_t i = 0; i < sizeof(uint32_t) && i < bytes.size(); ++i) {
    bytes[i] = static_cast<uint8_t>(code >> (8 * i));
  }
  return bytes;
}

// Records the call and takes the failure the probe has for this entry, if there is one. Callers do
// this before they look up handles or touch files, so such a failure leaves the table and the disk
// as they were.
std::optional<VdaResult> EnterUseEntry(std::string_view entry, std::vector<int64_t> args) {
  BwVdaProbe().Record(entry, std::move(args));
  return BwVdaProbe().TakeFailure(entry);
}

// Takes a lock of the type on one byte without waiting; false when another
// open of the file holds a lock that conflicts.
bool LockByte(int descriptor, short type, off_t at) {
  // The braces also zero l_pid, which the F_OFD commands require.
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = at;
  lock.l_len = 1;
  // Classic F_SETLK locks belong to the process: two uses in one program would not conflict, and
  // closing another descriptor of the file, such as the brief one in VdaFileState, would drop
  // them. These locks belong to the open file description and last until it is closed.
  return fcntl(descriptor, F_OFD_SETLK, &lock) == 0;
}

// Whether another open of the file holds a lock on the byte that a lock of
// the type would conflict with; the descriptor's own locks do not count.
bool HeldByOthers(int descriptor, short type, off_t at) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = at;
  lock.l_len = 1;
  // A failed query counts as not held. Otherwise the kernel overwrites the struct with a
  // conflicting lock, or sets F_UNLCK when there is none. Asking with F_WRLCK finds read locks as
  // well as write locks.
  if (fcntl(descriptor, F_OFD_GETLK, &lock) != 0) return false;
  return lock.l_type != F_UNLCK;
}

// Both kinds only ask for the write byte in TakeUse; keeping other uses out depends on the share
// flags instead.
bool WantsWrite(uint32_t access) {
  return access == kVdaAccessExclusive || access == kVdaAccessShared;
}

// A file that is not there: its folder missing too (or a file where a
// folder should be) is a missing path.
VdaResult MissingFileError(int error, const std::string& path) {
  if (error == ENOTDIR) return kVdaErrPathNotFound;
  // Causes other than a missing name, such as a lacking permission or too many open descriptors,
  // are all reported as access denied.
  if (error != ENOENT) return STG_E_ACCESSDENIED;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::error_code ignored;
  // For /a/b.txt the answer is file not found when /a is a directory and path not found otherwise.
  // A bare name without a folder counts as file not found.
  return folder.empty() || std::filesystem::is_directory(folder, ignored) ? STG_E_FILENOTFOUND
                                                                          : kVdaErrPathNotFound;
}

// Opens the file and takes the use's locks; the descriptor (-1 on failure)
// and whether the use writes.
VdaResult TakeUse(const std::string& path, uint32_t access, uint32_t share, int* descriptor,
                  bool* writes) {
  *descriptor = -1;
  *writes = false;
  // Locks that keep others out need a descriptor open for writing; a file
  // this user may not write is held for reading only.
  int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  const bool writable = fd >= 0;
  // If this open fails too, its errno is the one reported below, not that of the attempt to open
  // for writing.
  if (!writable) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return MissingFileError(errno, path);
  const bool exclusive = writable && (share & kVdaShareExclusive) != 0;
  // Shared uses put read locks on the open byte, which can coexist; an exclusive use asks for a
  // write lock, which another use's lock blocks. When two shared uses both want to write, both get
  // the open byte and the first gets the write byte; the second still opens, with writes false.
  if (!LockByte(fd, exclusive ? F_WRLCK : F_RDLCK, kOpenByte)) {
    // A forced use reads what another use keeps to itself.
    if (!(share & kVdaShareForced)) {
      close(fd);
      return STG_E_SHAREVIOLATION;
    }
  } else if (writable && WantsWrite(access)) {
    *writes = LockByte(fd, F_WRLCK, kWriteByte);
  }
  *descriptor = fd;
  // A forced use that was refused the open byte also ends here. It holds neither lock, so
  // HeldByOthers does not reveal it to other uses.
  return 0;
}

// The record of the user who holds a file: ".<name>.holder" in its folder.
std::string HolderRecordOf(const std::string& path) {
  // For /docs/a.txt this gives /docs/.a.txt.holder.
  const fs::path file(path);
  return (file.parent_path() / ("." + file.filename().string() + ".holder")).string();
}

// Acts only for a use that wrote the record itself, so closing a mere reader leaves the writer's
// record in place.
void RemoveHolderRecord(OpenFileUse& use) {
  if (!use.recorded) return;
  std::error_code ignored;
  fs::remove(HolderRecordOf(use.path), ignored);
  use.recorded = false;
}

// The fixed answer of WriteStateOf; negative when the file system answers.
std::atomic<int64_t> fixedWriteState{-1};

bool IsReadOnlyPath(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  // A path that is missing or cannot be asked counts as not read-only.
  if (error || !fs::exists(status)) return false;
  // Looks at the owner's write bit alone, not at the rights of the running user: mode 0444 is
  // read-only, mode 0644 is not.
  return (status.permissions() & fs::perms::owner_write) == fs::perms::none;
}

// The read-only states of the file system and the file; 0 when it can be
// written.
uint32_t WriteStateOf(const std::string& path) {
  if (const int64_t fixed = fixedWriteState.load(); fixed >= 0) return static_cast<uint32_t>(fixed);
  // The first state that applies is returned alone, in the order disk, file, folder: a read-only
  // file in a read-only folder answers kVdaStateReadOnlyFile. If statvfs fails, the permission
  // checks still run.
  struct statvfs disk {};
  if (statvfs(path.c_str(), &disk) == 0 && (disk.f_flag & ST_RDONLY) != 0) {
    return kVdaStateProtectedDisk;
  }
  if (IsReadOnlyPath(path)) return kVdaStateReadOnlyFile;
  if (IsReadOnlyPath(fs::path(path).parent_path())) return kVdaStateReadOnlyFolder;
  return 0;
}

// A null path and one that cannot be translated both give nullopt, which the entry points answer
// with kVdaErrBadName.
std::optional<std::string> LocalPathOf(const char16_t* path) {
  if (!path) return std::nullopt;
  return win::LinuxPathFromWindows(path);
}

// Whether the path's name holds "*" or "?" and its folder exists.
bool NamesPatternInFolder(const char16_t* path) {
  if (!path) return false;
  const std::u16string_view text(path);
  const size_t separator = text.find_last_of(u"\\/");
  // A bare name has no folder to check, and a separator at index 0 would leave an empty folder
  // name.
  if (separator == std::u16string_view::npos || separator == 0) return false;
  // Only the part after the last separator is searched. In C:/docs/a*.b that separator is at index
  // 7, the star at index 9 is found, and the folder tested is C:/docs.
  if (text.find_first_of(u"*?", separator + 1) == std::u16string_view::npos) return false;
  const std::optional<std::string> folder =
      win::LinuxPathFromWindows(std::u16string(text.substr(0, separator)));
  std::error_code error;
  return folder && std::filesystem::is_directory(*folder, error);
}

// A container file keeps the attributes of its uses in a stream of its root
// storage, so that a later use of the file reads what an earlier one wrote.
// A file that is not a container keeps them only while a use is open.
// Stream layout (little-endian 32-bit words): the count, then per attribute
// its kept code, whether it has a type word (0 or 1), the type word, the
// byte count and the bytes (the code in their first word).
constexpr char16_t kAttributeStream[] = u"VdaFileAttributes";

void PutWord(std::vector<uint8_t>& out, uint32_t word) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(word >> (8 * i)));
}

// Writes the whole map, including loaded attributes that nobody changed, because SaveAttributes
// replaces the stream as a whole. One attribute of 6 bytes makes 4 + 16 + 6 = 26 bytes.
std::vector<uint8_t> EncodeAttributes(const OpenFileUse& use) {
  std::vector<uint8_t> out;
  PutWord(out, static_cast<uint32_t>(use.attributes.size()));
  for (const auto& [code, bytes] : use.attributes) {
    const auto word = use.attributeWords.find(code);
    PutWord(out, code);
    // The flag keeps a type word of 0 apart from no type word at all.
    PutWord(out, word != use.attributeWords.end() ? 1 : 0);
    PutWord(out, word != use.attributeWords.end() ? word->second : 0);
    PutWord(out, static_cast<uint32_t>(bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}

// False (and nothing taken) when the stream's words or sizes pass its end.
bool DecodeAttributes(const std::vector<uint8_t>& in, OpenFileUse* use) {
  size_t at = 0;
  auto word = [&](uint32_t* out) {
    // The position does not pass the end of the input, so this subtraction cannot wrap around.
    if (in.size() - at < 4) return false;
    *out = static_cast<uint32_t>(in[at]) | static_cast<uint32_t>(in[at + 1]) << 8 |
           static_cast<uint32_t>(in[at + 2]) << 16 | static_cast<uint32_t>(in[at + 3]) << 24;
    at += 4;
    return true;
  };
  // Decoding fills local maps that move into the use only after the last attribute, so a stream
  // that breaks off halfway leaves the use unchanged.
  std::map<uint32_t, std::vector<uint8_t>> attributes;
  std::map<uint32_t, uint32_t> words;
  uint32_t count = 0;
  if (!word(&count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t code = 0, hasWord = 0, type = 0, size = 0;
    if (!word(&code) || !word(&hasWord) || !word(&type) || !word(&size)) return false;
    // The size comes from the stream, so it is held against the bytes left before anything is
    // copied.
    if (in.size() - at < size) return false;
    attributes[code].assign(in.begin() + static_cast<ptrdiff_t>(at),
                            in.begin() + static_cast<ptrdiff_t>(at + size));
    at += size;
    // When the flag is 0 the stored type word is skipped, and a look-up later finds no entry.
    if (hasWord) words[code] = type;
  }
  use->attributes = std::move(attributes);
  use->attributeWords = std::move(words);
  return true;
}

// A time of the file system as the library keeps a time: local time in the
// order of a Windows SYSTEMTIME, 16-bit fields.
void PutTime(std::vector<uint8_t>& out, time_t when, long nanoseconds) {
  struct tm local {};
  localtime_r(&when, &local);
  // The tm struct counts years from 1900 and months from 0: March 2024 is held as 124 and 2 and
  // becomes 2024 and 3. 123456789 nanoseconds become 123 milliseconds. The eight fields take 16
  // bytes.
  const int fields[] = {local.tm_year + 1900, local.tm_mon + 1, local.tm_wday, local.tm_mday,
                        local.tm_hour,        local.tm_min,     local.tm_sec,
                        static_cast<int>(nanoseconds / 1000000)};
  for (int field : fields) {
    out.push_back(static_cast<uint8_t>(field));
    out.push_back(static_cast<uint8_t>(field >> 8));
  }
}

// The file's times attribute as the library answers it when no program
// wrote one (see VdaAttributes.h); nullopt when the file cannot be asked.
std::optional<std::vector<uint8_t>> FileTimesOf(const std::string& path) {
  struct statx times {};
  if (statx(AT_FDCWD, path.c_str(), 0, STATX_MTIME | STATX_BTIME, &times) != 0) return std::nullopt;
  // Not every file system keeps a creation time. The mask tells whether the kernel filled it in;
  // if not, the modification time stands in for it.
  const statx_timestamp created = (times.stx_mask & STATX_BTIME) ? times.stx_btime : times.stx_mtime;
  std::vector<uint8_t> out;
  PutWord(out, kVdaFileTimesCode);
  PutWord(out, kVdaCreationTimeBit | kVdaUpdateTimeBit);
  // With the code and the bits these three words make 20 bytes, so the first time starts at offset
  // 20 and the whole attribute is 20 + 2 * 16 = 52 bytes long.
  for (int i = 0; i < 3; ++i) PutWord(out, 0);
  PutTime(out, created.tv_sec, created.tv_nsec);
  PutTime(out, times.stx_mtime.tv_sec, times.stx_mtime.tv_nsec);
  return out;
}

bool IsContainerFile(const std::u16string& path) {
  return StgIsStorageFile(reinterpret_cast<LPCOLESTR>(path.c_str())) == S_OK;
}

// The attributes the container file keeps; none when it keeps none or can
// not be read now.
void LoadAttributes(OpenFileUse* use) {
  // No failure in this function reaches the caller: a file that is no container, or that cannot be
  // opened as one, is still a valid use and starts without attributes.
  if (!IsContainerFile(use->windowsPath)) return;
  IStorage* storage = nullptr;
  if (FAILED(StgOpenStorage(reinterpret_cast<LPCOLESTR>(use->windowsPath.c_str()), nullptr,
                            STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &storage)))
    return;
  IStream* stream = nullptr;
  if (SUCCEEDED(storage->OpenStream(reinterpret_cast<LPCOLESTR>(kAttributeStream), nullptr,
                                    STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream))) {
    std::vector<uint8_t> bytes;
    uint8_t block[4096];
    ULONG read = 0;
    // Reading at the end of a stream can succeed with 0 bytes, so the loop must test the count as
    // well as the result.
    while (SUCCEEDED(stream->Read(block, sizeof block, &read)) && read > 0)
      bytes.insert(bytes.end(), block, block + read);
    // The result is not needed: if the stream does not decode, the use stays without attributes.
    DecodeAttributes(bytes, use);
    stream->Release();
  }
  storage->Release();
}

// Writes the use's attributes into its container file; false when the file
// is no container or could not be written (the attributes then go with the
// use, as before).
bool SaveAttributes(const OpenFileUse& use) {
  if (!IsContainerFile(use.windowsPath)) return false;
  IStorage* storage = nullptr;
  if (FAILED(StgOpenStorage(reinterpret_cast<LPCOLESTR>(use.windowsPath.c_str()), nullptr,
                            STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0, &storage)))
    return false;
  IStream* stream = nullptr;
  bool saved = false;
  // STGM_CREATE replaces the stream of an earlier save, so no old bytes remain behind a shorter
  // new content.
  if (SUCCEEDED(storage->CreateStream(reinterpret_cast<LPCOLESTR>(kAttributeStream),
                                      STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                      &stream))) {
    const std::vector<uint8_t> bytes = EncodeAttributes(use);
    ULONG written = 0;
    // Write can succeed and yet take fewer bytes than given, so the count is compared too.
    saved = SUCCEEDED(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written)) &&
            written == bytes.size();
    stream->Release();
  }
  // Commit is reached only when the stream was written whole.
  saved = saved && SUCCEEDED(storage->Commit(0));
  storage->Release();
  return saved;
}

}  // namespace

// The handle is cleared first, so a failed open leaves kVdaNoHandle in it. A name pattern is
// tested before the translation and gets its own error. The file work is done before the table's
// mutex is taken, so a slow disk does not hold up other calls, and the use enters the table only
// when it is complete.
VdaResult VdaOpenFileUse(const char16_t* path, uint32_t access, uint32_t share, VdaHandle* use) {
  if (use) *use = kVdaNoHandle;
  if (auto failed = EnterUseEntry("VdaOpenFileUse", {access, share})) return *failed;
  if (!use) return kVdaErrBadHandle;
  if (NamesPatternInFolder(path)) return kVdaErrNamePattern;
  const std::optional<std::string> local = LocalPathOf(path);
  if (!local) return kVdaErrBadName;
  // LocalPathOf has already turned a null path away, which matters because a string cannot be
  // built from a null pointer.
  OpenFileUse made{*local, path, -1, access, share, false};
  if (const VdaResult result = TakeUse(made.path, access, share, &made.descriptor, &made.writes)) {
    return result;
  }
  LoadAttributes(&made);
  FileUseTable& table = FileUses();
  std::lock_guard lock(table.mutex);
  *use = VdaNewHandle();
  table.uses.emplace(*use, std::move(made));
  return 0;
}

VdaResult VdaCloseFileUse(VdaHandle use) {
  if (auto failed = EnterUseEntry("VdaCloseFileUse", {use})) return *failed;
  FileUseTable& table = FileUses();
  std::lock_guard lock(table.mutex);
  auto it = table.uses.find(use);
  if (it == table.uses.end()) return kVdaErrBadHandle;
  // Attributes written through a use that holds the write go into the file,
  // unless another use (here or in another program) still has it open: the
  // container is saved by renaming a new file over the old one, which would
  // leave that use's locks on a file nobody sees.
  if (it->second.attributesChanged && it->second.writes &&
      !HeldByOthers(it->second.descriptor, F_WRLCK, kOpenByte))
    SaveAttributes(it->second);
  // Done before the close, because closing gives up the write byte, after which a record of this
  // name could belong to the next writer.
  RemoveHolderRecord(it->second);
  // Closing the descriptor also releases the locks this use holds.
  close(it->second.descriptor);
  table.uses.erase(it);
  // Elements opened on this use go with it, and their handles then answer kVdaErrBadHandle.
  std::erase_if(table.elements, [use](const auto& element) { return element.second.use == use; });
  return 0;
}

VdaResult VdaFileState(const char16_t* path, uint32_t* state) {
  if (state) *state = 0;
  if (auto failed = EnterUseEntry("VdaFileState", {})) return *failed;
  if (!state) return kVdaErrBadHandle;
  const std::optional<std::string> local = LocalPathOf(path);
  if (!local) return kVdaErrBadName;
  const int fd = open(local->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return MissingFileError(errno, *local);
  // The fresh descriptor has no part in the locks of this program's own uses, so they count as
  // others here. VdaFileUseState asks through the use's own descriptor and leaves that use out.
  const bool inUse = HeldByOthers(fd, F_WRLCK, kOpenByte);
  close(fd);
  // A read-only state outranks being in use: a read-only file that is also open elsewhere does not
  // answer kVdaStateInUse.
  const uint32_t written = WriteStateOf(*local);
  *state = written ? written : inUse ? kVdaStateInUse : 0;
  return 0;
}

VdaResult VdaFileUseState(VdaHandle use, uint32_t* state) {
  if (state) *state = 0;
  if (auto failed = EnterUseEntry("VdaFileUseState", {use})) return *failed;
  if (!state) return kVdaErrBadHandle;
  FileUseTable& table = FileUses();
  std::lock_guard lock(table.mutex);
  auto it = table.uses.find(use);
  if (it == table.uses.end()) return kVdaErrBadHandle;
  const OpenFileUse& held = it->second;
  const uint32_t written = WriteStateOf(held.path);
  // The second condition covers a use that asked to write and did not get it. It keeps answering
  // in use even when no other use holds a lock any more, since writes changes only through a
  // renewal.
  const bool others = HeldByOthers(held.descriptor, F_WRLCK, kOpenByte) ||
                      (WantsWrite(held.access) && !held.writes);
  *state = written ? written : others ? kVdaStateInUse : 0;
  return 0;
}

// Reports what the open or the last renewal obtained; it does not try again for a write byte that
// has become free since.
VdaResult VdaFileUseWrites(VdaHandle use, int32_t* writes) {
  if (writes) *writes = 0;
  if (auto failed = EnterUseEntry("VdaFileUseWrites", {use})) return *failed;
  if (!writes) return kVdaErrBadHandle;
  FileUseTable& table = FileUses();
  std::lock_guard lock(table.mutex);
  auto it = table.uses.find(use);
  if (it == table.uses.end()) return kVdaErrBadHandle;
  *writes = it->second.writes ? 1 : 0;
  return 0;
}

VdaResult VdaFileUsedHere(const char16_t* path, VdaHandle except, int32_t* here) {
  if (here) *here = 0;
  if (auto failed = EnterUseEntry("VdaFileUsedHere", {except})) return *failed;
  if (!here) return kVdaErrBadHandle;
  const std::optional<std::string> local = LocalPathOf(path);
  if (!local) return kVdaErrBadName;
  struct stat named {};
  if (stat(local->c_str(), &named) != 0) return MissingFileError(errno, *local);
  FileUseTable& table = FileUses();
  std::lock_guard lock(table.mutex);
  for (const auto& [handle, use] : table.uses) {
    struct stat held {};
    if (handle == except || fstat(use.descriptor, &held) != 0) continue;
    // Device and inode identify the file whatever name opened it, so a symbolic or hard link
    // matches too. The use is asked through its descriptor: once another file has been renamed
    // over the path, the old use no longer matches.
    if (held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
      *here = 1;
      break;
    }
  }
  return 0;
}

// Gives back the path as it was passed to VdaOpenFileUse, not the translated Linux path.
VdaResult VdaFileUsePath(VdaHandle use, std::u16string* path) {
  if (auto failed = EnterUseEntry("VdaFileUsePath", {use})) return *failed;
  if (!path) return kVdaErrBadObject;
  FileUseTable& table = FileUses();
  std::lock_guard lock(table.mutex);
  auto it = table.uses.find(use);
  if (it == table.uses.end()) return kVdaErrBadHandle;
  *path = it->second.windowsPath;
  return 0;
}

VdaResult VdaRenewFileUse(VdaHandle use) {
  if (auto failed = EnterUseEntry("VdaRenewFileUse", {use})) return *failed;
  FileUseTable& table = FileUses();
  std::lock_guard lock(table.mutex);
  auto it = table.uses.find(use);
  if (it == table.uses.end()) return kVdaErrBadHandle;
  OpenFileUse& held = it->second;
  int descriptor = -1;
  bool writes = false;
  // A use without the write asks only for reading, so a renewal cannot gain the write.
  const uint32_t access = held.writes ? held.access : kVdaAccessRead;
  // Opens by path, so it reaches the file that has the name now, for example after a save renamed
  // a new file into place.
  if (const VdaResult result = TakeUse(held.path, access, held.share, &descriptor, &writes)) {
    return result;
  }
  // The old descriptor is closed only once the new one is taken, so a failed renewal leaves the
  // use with its old file and locks.
  close(held.descriptor);
  held.descriptor = descriptor;
  held.writes = writes;
  // A use that lost the write no longer holds the file for its user.
  if (!writes) RemoveHolderRecord(held);
  return 0;
}

VdaResult VdaRecordFileHolder(VdaHandle use, const char16_t* user) {
  if (auto failed = EnterUseEntry("VdaRecordFileHolder", {use})) return *failed;
  if (!user) return kVdaErrBadObject;
  FileUseTable& table = FileUses();
  std::lock_guard lock(table.mutex);
  auto it = table.uses.find(use);
  if (it == table.uses.end()) return kVdaErrBadHandle;
  OpenFileUse& held = it->second;
  // Only the use that holds the write byte may name a holder, because VdaFileHolder believes the
  // record only while that byte is locked.
  if (!held.writes) return kVdaErrBadObject;
  // Written whole under another name first, so a reader never sees half a
  // name.
  const std::string record = HolderRecordOf(held.path);
  // The process id keeps the temporary files of two programs apart; within one program the table's
  // mutex, held throughout, does so. User 42 of the process ids would write .a.txt.holder.~42 for
  // a.txt.
  const std::string written = record + ".~" + std::to_string(getpid());
  {
    std::ofstream out(written, std::ios::binary | std::ios::trunc);
    out << win::WideToUtf8(user);
    // A file that could not be opened shows here as well, because the stream is then already in a
    // failed state.
    if (!out.flush()) {
      std::error_code ignored;
      fs::remove(written, ignored);
      return STG_E_ACCESSDENIED;
    }
  }
  std::error_code error;
  // The inner scope has closed the stream by now, and the rename replaces an older record in one
  // step.
  fs::rename(written, record, error);
  if (error) {
    fs::remove(written, error);
    return STG_E_ACCESSDENIED;
  }
  held.recorded = true;
  return 0;
}

VdaResult VdaFileHolder(const char16_t* path, std::u16string* user) {
  if (user) user->clear();
  if (auto failed = EnterUseEntry("VdaFileHolder", {})) return *failed;
  if (!user) return kVdaErrBadObject;
  const std::optional<std::string> local = LocalPathOf(path);
  if (!local) return kVdaErrBadName;
  const int fd = open(local->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return MissingFileError(errno, *local);
  // The lock decides, not the record: when a program dies the kernel drops its locks, so a record
  // it left behind names nobody.
  const bool held = HeldByOthers(fd, F_WRLCK, kWriteByte);
  close(fd);
  if (!held) return kVdaErrNotFound;
  // If the record is missing, the stream yields no characters, and the empty name gives the same
  // answer as no holder.
  std::ifstream in(HolderRecordOf(*local), std::ios::binary);
  const std::string name{std::istreambuf_iterator<char>(in), {}};
  if (name.empty()) return kVdaErrNotFound;
  *user = win::Utf8ToWide(name);
  return 0;
}

VdaResult VdaSetFilePropertyCallback(VdaHandle use, VdaPropertyCallback callback, void* context) {
  if (auto failed = EnterUseEntry("VdaSetFilePropertyCallback", {use})) return *failed;
  FileUseTable& table = FileUses();
  std::lock_guard lock(table.mutex);
  auto it = table.uses.find(use);
  if (it == table.uses.end()) return kVdaErrBadHandle;
  it->second.answer = callback;
  // Passing a null callback removes the earlier one and also forgets its context.
  it->second.answerContext = callback ? context : nullptr;
  return 0;
}

VdaResult VdaAskFileProperty(VdaHandle use, uint32_t property, int32_t size, void* out) {
  if (auto failed = EnterUseEntry("VdaAskFileProperty", {use, property, size})) return *failed;
  VdaPropertyCallback answer = nullptr;
  void* context = nullptr;
  {
    FileUseTable& table = FileUses();
    std::lock_guard lock(table.mutex);
    auto it = table.uses.find(use);
    if (it == table.uses.end()) return kVdaErrBadHandle;
    // Both are copied under one lock, so the callback is paired with the context set along with
    // it.
    answer = it->second.answer;
    context = it->second.answerContext;
  }
  // Asked outside the table's lock: the holder may use the library itself.
  if (!answer) return kVdaErrNotFound;
  return answer(context, property, size, out);
}

namespace {

// Marks the use's file as being printed (or no longer); the use must not
// be in that state already.
VdaResult SetPrinting(VdaHandle use, bool printing) {
  FileUseTable& table = FileUses();
  std::lock_guard lock(table.mutex);
  auto it = table.uses.find(use);
  if (it == table.uses.end()) return kVdaErrBadHandle;
  // A second begin without an end, and an end without a begin, therefore both fail with
  // kVdaErrBadObject.
  if (it->second.printing == printing) return kVdaErrBadObject;
  it->second.printing = printing;
  return 0;
}

}  // namespace

VdaResult VdaBeginFilePrint(VdaHandle use) {
  if (auto failed = EnterUseEntry("VdaBeginFilePrint", {use})) return *failed;
  return SetPrinting(use, true);
}

// The printed value goes only to the probe's record; the printing mark is lifted whatever it is.
VdaResult VdaEndFilePrint(VdaHandle use, int32_t printed) {
  if (auto failed = EnterUseEntry("VdaEndFilePrint", {use, printed})) return *failed;
  return SetPrinting(use, false);
}

VdaResult VdaWriteObject(VdaHandle use, VdaObject object, uint32_t flags) {
  if (auto failed = EnterUseEntry("VdaWriteObject", {use, flags})) return *failed;
  const std::optional<std::vector<uint8_t>> bytes = VdaObjectContent(object, kVdaTagAttribute);
  // The first word is the attribute's code, so content shorter than four bytes cannot be filed.
  if (!bytes || bytes->size() < sizeof(uint32_t)) return kVdaErrBadObject;
  const uint32_t id = static_cast<uint32_t>((*bytes)[0]) | static_cast<uint32_t>((*bytes)[1]) << 8 |
                      static_cast<uint32_t>((*bytes)[2]) << 16 |
                      static_cast<uint32_t>((*bytes)[3]) << 24;
  FileUseTable& table = FileUses();
  std::lock_guard lock(table.mutex);
  auto it = table.uses.find(use);
  if (it == table.uses.end()) return kVdaErrBadHandle;
  auto& attributes = it->second.attributes;
  const uint32_t kept = KeptCode(id);
  // The test uses the kept code, so aliases collide too: after a write of 0x30000001, one of
  // 0x30000003 is refused unless kVdaWriteReplace is given.
  if (attributes.count(kept) && !(flags & kVdaWriteReplace)) return kVdaErrBadName;
  attributes[kept] = *bytes;
  // An object brings no type word, and one left by an earlier WriteAttribute would belong to the
  // bytes just replaced.
  it->second.attributeWords.erase(kept);
  // A write with kVdaWriteKnown does not cause a save by itself, but its bytes are saved along
  // when another write has set the mark.
  if (!(flags & kVdaWriteKnown)) it->second.attributesChanged = true;
  return 0;
}

VdaResult VdaReadAttribute(VdaHandle use, uint32_t attribute, VdaObject* object) {
  if (auto failed = EnterUseEntry("VdaReadAttribute", {use, attribute})) return *failed;
  if (!object) return kVdaErrBadObject;
  std::vector<uint8_t> bytes;
  {
    FileUseTable& table = FileUses();
    std::lock_guard lock(table.mutex);
    auto it = table.uses.find(use);
    if (it == table.uses.end()) return kVdaErrBadHandle;
    // A stored attribute comes first. Only the times attribute has a fallback, taken from the file
    // system when none was written.
    auto found = it->second.attributes.find(KeptCode(attribute));
    if (found != it->second.attributes.end()) {
      bytes = AnsweredAs(attribute, found->second);
    } else if (KeptCode(attribute) != kVdaFileTimesCode) {
      return kVdaErrNotFound;
    } else if (auto times = FileTimesOf(it->second.path)) {
      bytes = std::move(*times);
    } else {
      return kVdaErrNotFound;
    }
  }
  *object = VdaNewObjectWith(1, kVdaTagAttribute, bytes);
  return 0;
}

// Fixes the answer of WriteStateOf for all files, or lifts it with nullopt. The 64-bit store has
// room for each 32-bit state beside the -1 that means none.
void BwVdaSetWriteState(std::optional<uint32_t> state) {
  fixedWriteState.store(state ? static_cast<int64_t>(*state) : -1);
}

int VdaFileUseCount() {
  FileUseTable& table = FileUses();
  std::lock_guard lock(table.mutex);
  return static_cast<int>(table.uses.size());
}

namespace {

// Does not check bounds: the caller must make sure that at + 3 lies within the bytes.
uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
         static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// The code and type word of a live request object; nullopt for anything
// else.
struct Request {
  uint32_t code;
  uint32_t word;
};
std::optional<Request> RequestOf(VdaObject request) {
  const std::optional<std::vector<uint8_t>> bytes = VdaObjectContent(request, kVdaTagAttribute);
  // The length has to be tested here, since WordAt reads without checking.
  if (!bytes || bytes->size() < kVdaRequestBytes) return std::nullopt;
  return Request{WordAt(*bytes, 0), WordAt(*bytes, 4)};
}

// The use of a file handle or of an element's file, under the table's lock.
OpenFileUse* UseOf(FileUseTable& table, VdaHandle use) {
  // The pointer may be used only while the caller holds the mutex, because a close in another
  // thread erases the entry.
  auto it = table.uses.find(use);
  return it == table.uses.end() ? nullptr : &it->second;
}
const AttributeElement* ElementOf(FileUseTable& table, VdaHandle element) {
  auto it = table.elements.find(element);
  return it == table.elements.end() ? nullptr : &it->second;
}

// Replaces an existing attribute without asking, unlike VdaWriteObject. Whether the use holds the
// write is not tested either: without it the change can be read through this use, but
// VdaCloseFileUse does not save it.
VdaResult WriteAttribute(OpenFileUse& use, VdaObject request, const void* data, uint32_t size) {
  const std::optional<Request> asked = RequestOf(request);
  // Null data is accepted with size 0 and stores the code alone. With 3 bytes of data the stored
  // content is 4 + 3 = 7 bytes.
  if (!asked || (!data && size > 0)) return kVdaErrBadObject;
  std::vector<uint8_t> bytes(sizeof(uint32_t) + size);
  for (size_t i = 0; i < sizeof(uint32_t); ++i)
    bytes[i] = static_cast<uint8_t>(asked->code >> (8 * i));
  if (size) std::memcpy(bytes.data() + sizeof(uint32_t), data, size);
  use.attributes[KeptCode(asked->code)] = std::move(bytes);
  use.attributeWords[KeptCode(asked->code)] = asked->word;
  use.attributesChanged = true;
  return 0;
}

// The attribute as a new object; its type word into the request when one is
// given.
VdaResult ReadAttribute(OpenFileUse& use, uint32_t code, VdaObject request, VdaObject* out) {
  if (!out) return kVdaErrBadObject;
  *out = nullptr;
  auto found = use.attributes.find(KeptCode(code));
  if (found == use.attributes.end()) {
    if (KeptCode(code) != kVdaFileTimesCode) return kVdaErrNotFound;
    const std::optional<std::vector<uint8_t>> times = FileTimesOf(use.path);
    if (!times) return kVdaErrNotFound;
    *out = VdaNewObjectWith(1, kVdaTagAttribute, *times);
    return 0;
  }
  // The type word is written straight into bytes 4 to 7 of the request, where RequestOf reads it,
  // so a caller must have checked the request with RequestOf or pass null. An attribute without a
  // type word gives 0. Times computed from the file system return earlier and leave the request as
  // it is.
  if (request) {
    const auto word = use.attributeWords.find(KeptCode(code));
    const uint32_t value = word == use.attributeWords.end() ? 0 : word->second;
    auto* bytes = static_cast<uint8_t*>(request);
    for (size_t i = 0; i < sizeof(uint32_t); ++i)
      bytes[4 + i] = static_cast<uint8_t>(value >> (8 * i));
  }
  *out = VdaNewObjectWith(1, kVdaTagAttribute, AnsweredAs(code, found->second));
  return 0;
}

uint32_t StateWordOf(const OpenFileUse& held) {
  const uint32_t written = WriteStateOf(held.path);
  const bool others = HeldByOthers(held.descriptor, F_WRLCK, kOpenByte) ||
                      (WantsWrite(held.access) && !held.writes);
  const uint32_t word = written ? written : others ? kVdaStateInUse : 0;
  // The reads-only bit is added to the state rather than replacing it, so a use of a writable file
  // that lost the write to another reports both in use and reads only.
  return word | (held.writes ? 0 : kVdaStateReadsOnly);
}

}  // namespace

VdaResult VdaOpenFileByFlags(int32_t reserved, uint32_t flags, const char16_t* path,
                             VdaHandle* file) {
  if (file) *file = kVdaNoHandle;
  if (auto failed = EnterUseEntry("VdaOpenFileByFlags", {reserved, flags})) return *failed;
  const uint32_t access = flags & kVdaOpenWrite ? kVdaAccessShared : kVdaAccessRead;
  // Continues through the public entry, so the probe records both calls and can end either one. A
  // null file is also refused there.
  return VdaOpenFileUse(path, access, flags & kVdaShareMask, file);
}

VdaResult VdaWriteFileAttribute(VdaHandle file, uint32_t flags, VdaObject request, const void* data,
                                uint32_t size) {
  if (auto failed = EnterUseEntry("VdaWriteFileAttribute", {file, flags, size})) return *failed;
  FileUseTable& table = FileUses();
  std::lock_guard lock(table.mutex);
  OpenFileUse* use = UseOf(table, file);
  if (!use) return kVdaErrBadHandle;
  return WriteAttribute(*use, request, data, size);
}

VdaResult VdaOpenAttributeElement(uint32_t mode, VdaHandle file, int32_t, VdaObject,
                                  VdaHandle* element, int32_t) {
  if (element) *element = kVdaNoHandle;
  if (auto failed = EnterUseEntry("VdaOpenAttributeElement", {mode, file})) return *failed;
  if (!element) return kVdaErrBadHandle;
  FileUseTable& table = FileUses();
  std::lock_guard lock(table.mutex);
  if (!UseOf(table, file)) return kVdaErrBadHandle;
  *element = VdaNewHandle();
  // The mode is stored as given and not compared with what the use may do;
  // VdaWriteElementAttribute tests it on each write.
  table.elements.emplace(*element, AttributeElement{file, mode});
  return 0;
}

VdaResult VdaCloseAttributeElement(VdaHandle element) {
  if (auto failed = EnterUseEntry("VdaCloseAttributeElement", {element})) return *failed;
  FileUseTable& table = FileUses();
  std::lock_guard lock(table.mutex);
  // Nothing is saved here: attributes written through an element belong to its use and outlive the
  // element.
  return table.elements.erase(element) ? 0 : kVdaErrBadHandle;
}

VdaResult VdaReadElementAttribute(VdaHandle element, uint32_t flags, VdaObject request,
                                  VdaObject* out, int32_t) {
  if (out) *out = nullptr;
  if (auto failed = EnterUseEntry("VdaReadElementAttribute", {element, flags})) return *failed;
  const std::optional<Request> asked = RequestOf(request);
  if (!asked) return kVdaErrBadObject;
  FileUseTable& table = FileUses();
  std::lock_guard lock(table.mutex);
  const AttributeElement* opened = ElementOf(table, element);
  OpenFileUse* use = opened ? UseOf(table, opened->use) : nullptr;
  if (!use) return kVdaErrBadHandle;
  // Passes the request on, so the stored type word comes back in it beside the new object.
  return ReadAttribute(*use, asked->code, request, out);
}

VdaResult VdaWriteElementAttribute(VdaHandle element, uint32_t flags, VdaObject request,
                                   const void* data, uint32_t size) {
  if (auto failed = EnterUseEntry("VdaWriteElementAttribute", {element, flags, size})) {
    return *failed;
  }
  FileUseTable& table = FileUses();
  std::lock_guard lock(table.mutex);
  const AttributeElement* opened = ElementOf(table, element);
  OpenFileUse* use = opened ? UseOf(table, opened->use) : nullptr;
  if (!use) return kVdaErrBadHandle;
  // The element is not null here, because a use can only have been found through it. A bad handle
  // is thus reported before a missing write mode.
  if (!(opened->mode & kVdaAttributeWrite)) return kVdaAccessDenied;
  return WriteAttribute(*use, request, data, size);
}

VdaResult VdaGetFileStateWord(VdaHandle file, uint32_t* state) {
  if (state) *state = 0;
  if (auto failed = EnterUseEntry("VdaGetFileStateWord", {file})) return *failed;
  if (!state) return kVdaErrBadHandle;
  FileUseTable& table = FileUses();
  std::lock_guard lock(table.mutex);
  const OpenFileUse* use = UseOf(table, file);
  if (!use) return kVdaErrBadHandle;
  *state = StateWordOf(*use);
  return 0;
}

VdaResult VdaGetElementStateWord(VdaHandle element, uint32_t* state) {
  if (state) *state = 0;
  if (auto failed = EnterUseEntry("VdaGetElementStateWord", {element})) return *failed;
  if (!state) return kVdaErrBadHandle;
  FileUseTable& table = FileUses();
  std::lock_guard lock(table.mutex);
  const AttributeElement* opened = ElementOf(table, element);
  const OpenFileUse* use = opened ? UseOf(table, opened->use) : nullptr;
  if (!use) return kVdaErrBadHandle;
  *state = StateWordOf(*use);
  return 0;
}

VdaResult VdaReadFileAttribute(VdaHandle file, uint32_t flags, uint32_t code, VdaObject* out,
                               int32_t) {
  if (out) *out = nullptr;
  if (auto failed = EnterUseEntry("VdaReadFileAttribute", {file, flags, code})) return *failed;
  FileUseTable& table = FileUses();
  std::lock_guard lock(table.mutex);
  OpenFileUse* use = UseOf(table, file);
  if (!use) return kVdaErrBadHandle;
  // There is no request to fill, so the caller gets the attribute without its type word.
  return ReadAttribute(*use, code, nullptr, out);
}

// The size includes the leading code word: an attribute written with 3 bytes of data answers 7.
VdaResult VdaGetAttributeSize(VdaObject attribute, uint32_t* bytes) {
  if (bytes) *bytes = 0;
  const std::optional<std::vector<uint8_t>> content = VdaObjectContent(attribute, kVdaTagAttribute);
  if (!content || !bytes) return kVdaErrBadObject;
  *bytes = static_cast<uint32_t>(content->size());
  return 0;
}

int VdaAttributeElementCount() {
  FileUseTable& table = FileUses();
  std::lock_guard lock(table.mutex);
  return static_cast<int>(table.elements.size());
}

VdaResult VdaFileAttributesChanged(VdaHandle file) {
  if (auto failed = EnterUseEntry("VdaFileAttributesChanged", {file})) return *failed;
  FileUseTable& table = FileUses();
  std::lock_guard lock(table.mutex);
  const OpenFileUse* use = UseOf(table, file);
  if (!use) return kVdaErrBadHandle;
  // The answer travels in the result itself: 1 for changed, 0 for unchanged. After a marked write
  // it stays 1 until the use is closed.
  return use->attributesChanged ? 1 : 0;
}

VdaResult VdaElementAttributesChanged(VdaHandle element) {
  if (auto failed = EnterUseEntry("VdaElementAttributesChanged", {element})) return *failed;
  FileUseTable& table = FileUses();
  std::lock_guard lock(table.mutex);
  const AttributeElement* opened = ElementOf(table, element);
  const OpenFileUse* use = opened ? UseOf(table, opened->use) : nullptr;
  if (!use) return kVdaErrBadHandle;
  return use->attributesChanged ? 1 : 0;
}

VdaResult VdaElementIsOfFile(VdaHandle element, VdaHandle file) {
  if (auto failed = EnterUseEntry("VdaElementIsOfFile", {element, file})) return *failed;
  FileUseTable& table = FileUses();
  std::lock_guard lock(table.mutex);
  const AttributeElement* opened = ElementOf(table, element);
  const OpenFileUse* own = opened ? UseOf(table, opened->use) : nullptr;
  const OpenFileUse* other = UseOf(table, file);
  if (!own || !other) return kVdaErrBadHandle;
  // One use reached by both handles needs no question to the file system.
  if (own == other) return 0;
  // Two uses of one file: the same file on disk, whatever name opened it.
  struct stat ownFile {};
  struct stat otherFile {};
  if (fstat(own->descriptor, &ownFile) != 0 || fstat(other->descriptor, &otherFile) != 0) {
    return STG_E_ACCESSDENIED;
  }
  // Here 0 means the same file and 1 a different one; neither is an error.
  return ownFile.st_dev == otherFile.st_dev && ownFile.st_ino == otherFile.st_ino ? 0 : 1;
}

VdaResult VdaFileKind(VdaHandle use, std::u16string* kind) {
  if (auto failed = EnterUseEntry("VdaFileKind", {use})) return *failed;
  if (!kind) return kVdaErrBadObject;
  std::u16string path;
  {
    FileUseTable& table = FileUses();
    std::lock_guard lock(table.mutex);
    OpenFileUse* found = UseOf(table, use);
    if (!found) return kVdaErrBadHandle;
    path = found->windowsPath;
  }
  // Called after the lock is released, so the table is not blocked while the kind is found from
  // the copied path.
  return VdaKindOfPath(path, kind);
}
