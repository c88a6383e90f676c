/*
 * Implements shared memory mappings on mmap. Unnamed mappings live in a memfd; named ones are
 * files in the shared folder, with the creator's pid in the file name so that leftovers of ended
 * programs can be told apart. A name is looked up first among this process's own mappings and then
 * in the folder. Mapped views are recorded by start address, which is what unmapping and
 * VirtualQuery work from. One mutex guards both the names and the views.
 */
#include "win/FileMapping.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "HandleTable.h"
#include "SharedObjects.h"
#include "win/Events.h"

namespace {

using win::detail::HandleKind;
using win::detail::HandleTable;

// Backing files are "m<hex name>.<creator pid>".
constexpr char kMappingPrefix[] = "m";

// Owns the descriptor. A mapping opened from another process leaves ownFile empty, so letting go
// of it closes the descriptor but keeps the creator's file.
struct MappingObject {
  int fd = -1;
  size_t size = 0;
  std::string name;
  // The backing file this process made, removed with the last handle.
  std::string ownFile;

  ~MappingObject() {
    if (fd >= 0) ::close(fd);
    if (!ownFile.empty()) ::unlink(ownFile.c_str());
  }
};

struct MappingState {
  std::mutex mutex;
  // The named mappings of this process, while a handle to them is open.
  std::map<std::string, std::weak_ptr<MappingObject>> byName;
  // Mapped views: start address and length.
  std::map<const uint8_t*, size_t> views;
};

MappingState& Mappings() {
  static MappingState state;
  return state;
}

HANDLE HandleOfMapping(std::shared_ptr<MappingObject> mapping) {
  return BwHandleFromValue<HANDLE>(HandleTable::Instance().Add(HandleKind::kFileMapping, mapping));
}

// The caller must hold the state's mutex, since an expired entry is erased during the search.
std::shared_ptr<MappingObject> FindOwnNamed(MappingState& state, const std::string& name) {
  auto it = state.byName.find(name);
  if (it == state.byName.end()) return nullptr;
  std::shared_ptr<MappingObject> mapping = it->second.lock();
  if (!mapping) state.byName.erase(it);
  return mapping;
}

// Signal 0 sends nothing and only checks that the pid exists. EPERM also means it exists, but
// belongs to someone this process may not signal.
bool ProcessAlive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Another process's mapping of that name: the backing file of a creator
// that still runs. Files of creators that have ended are removed on the
// way, as their mappings went with them.
std::shared_ptr<MappingObject> OpenForeign(const std::string& name) {
  const std::string stem = win::detail::SharedObjectPath(kMappingPrefix, name);
  if (stem.empty()) return nullptr;
  const std::string folder = stem.substr(0, stem.rfind('/'));
  // The dot ends the hex name, so a search for "m41." does not match "m4162.1234", whose name
  // merely starts the same way.
  const std::string fileStem = stem.substr(folder.size() + 1) + ".";
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return nullptr;
  std::shared_ptr<MappingObject> found;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string file = entry->d_name;
    if (file.compare(0, fileStem.size(), fileStem) != 0) continue;
    const std::string path = folder + "/" + file;
    // The digits after the stem are the creator's pid: "m4162.1234" gives 1234. Text that is no
    // number gives 0 and is treated like a dead creator.
    const pid_t creator = static_cast<pid_t>(std::atol(file.c_str() + fileStem.size()));
    if (creator <= 0 || !ProcessAlive(creator)) {
      ::unlink(path.c_str());
      continue;
    }
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    struct stat info {};
    if (fd < 0) continue;
    // A creator makes the file first and sizes it afterwards, so an empty file is a mapping that
    // is not ready and is passed over.
    if (::fstat(fd, &info) != 0 || info.st_size <= 0) {
      ::close(fd);
      continue;
    }
    found = std::make_shared<MappingObject>();
    found->fd = fd;
    found->size = static_cast<size_t>(info.st_size);
    found->name = name;
    break;
  }
  ::closedir(dir);
  return found;
}

}  // namespace

HANDLE CreateFileMappingA(HANDLE file, SECURITY_ATTRIBUTES*, DWORD, DWORD sizeHigh, DWORD sizeLow,
                          LPCSTR name) {
  // The two halves form one 64-bit size: high 1 and low 0 make 4 GiB.
  const uint64_t size = static_cast<uint64_t>(sizeHigh) << 32 | sizeLow;
  // Only memory not backed by a caller's file is supported, and it needs a size.
  if (file != INVALID_HANDLE_VALUE || size == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  MappingState& state = Mappings();
  std::lock_guard<std::mutex> lock(state.mutex);
  const std::string wanted = name ? name : "";
  if (!wanted.empty()) {
    std::shared_ptr<MappingObject> open = FindOwnNamed(state, wanted);
    if (!open) open = OpenForeign(wanted);
    if (open) {
      // Also records a mapping found in another process, so the next lookup here finds it without
      // reading the folder. The requested size is ignored in favour of the existing one.
      state.byName[wanted] = open;
      SetLastError(ERROR_ALREADY_EXISTS);
      return HandleOfMapping(open);
    }
  }
  auto mapping = std::make_shared<MappingObject>();
  mapping->size = static_cast<size_t>(size);
  mapping->name = wanted;
  if (wanted.empty()) {
    mapping->fd = ::memfd_create("bwmapping", MFD_CLOEXEC);
  } else {
    const std::string stem = win::detail::SharedObjectPath(kMappingPrefix, wanted);
    if (!stem.empty()) {
      mapping->ownFile = stem + "." + std::to_string(::getpid());
      mapping->fd = ::open(mapping->ownFile.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      // With O_EXCL a failed open may mean that the file already exists. Clearing the path keeps
      // the destructor from unlinking a file this object did not make.
      if (mapping->fd < 0) mapping->ownFile.clear();
    }
  }
  // ftruncate gives the new file its length, and its bytes read as zero. On failure the local
  // pointer is the only owner, so returning closes the descriptor and removes the file.
  if (mapping->fd < 0 || ::ftruncate(mapping->fd, static_cast<off_t>(size)) != 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Entered only once the mapping is complete, so a failed one never gets into the list.
  if (!wanted.empty()) state.byName[wanted] = mapping;
  SetLastError(ERROR_SUCCESS);
  return HandleOfMapping(mapping);
}

HANDLE OpenFileMappingA(DWORD, BOOL, LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  MappingState& state = Mappings();
  std::lock_guard<std::mutex> lock(state.mutex);
  std::shared_ptr<MappingObject> mapping = FindOwnNamed(state, name);
  if (!mapping) mapping = OpenForeign(name);
  if (!mapping) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  return HandleOfMapping(mapping);
}

LPVOID MapViewOfFile(HANDLE handle, DWORD access, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes) {
  std::shared_ptr<MappingObject> mapping =
      HandleTable::Instance().GetAs<MappingObject>(BwHandleValue(handle), HandleKind::kFileMapping);
  if (!mapping) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  const uint64_t offset = static_cast<uint64_t>(offsetHigh) << 32 | offsetLow;
  const auto page = static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
  // mmap needs an offset on a page boundary. The offset is checked against the size first, so the
  // subtraction cannot wrap, and comparing with the rest avoids an overflowing offset + bytes.
  if (offset % page != 0 || offset >= mapping->size || bytes > mapping->size - offset) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Zero bytes means up to the end: with size 10000 and offset 4096 the view is 5904 bytes long.
  const size_t length = bytes == 0 ? static_cast<size_t>(mapping->size - offset) : bytes;
  const int protection = (access & FILE_MAP_WRITE) ? PROT_READ | PROT_WRITE : PROT_READ;
  // The mapping made by mmap does not depend on the descriptor staying open, so a view outlives
  // the closing of its handle.
  void* view =
      ::mmap(nullptr, length, protection, MAP_SHARED, mapping->fd, static_cast<off_t>(offset));
  if (view == MAP_FAILED) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  MappingState& state = Mappings();
  std::lock_guard<std::mutex> lock(state.mutex);
  // UnmapViewOfFile receives only an address, so the length munmap needs is kept here.
  state.views[static_cast<const uint8_t*>(view)] = length;
  return view;
}

BOOL UnmapViewOfFile(LPCVOID address) {
  MappingState& state = Mappings();
  std::lock_guard<std::mutex> lock(state.mutex);
  // Only the exact start of a view is accepted; an address inside one is refused.
  auto it = state.views.find(static_cast<const uint8_t*>(address));
  if (it == state.views.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ::munmap(const_cast<uint8_t*>(it->first), it->second);
  state.views.erase(it);
  return TRUE;
}

// Knows only views made by MapViewOfFile; for other addresses it returns 0.
SIZE_T VirtualQuery(LPCVOID address, MEMORY_BASIC_INFORMATION* info, SIZE_T size) {
  if (!info || size < sizeof(MEMORY_BASIC_INFORMATION)) return 0;
  const auto* at = static_cast<const uint8_t*>(address);
  MappingState& state = Mappings();
  std::lock_guard<std::mutex> lock(state.mutex);
  // Finds the first view that starts after the address; the one before it is the only view that
  // can contain it. If there is none before it, the address lies below all views.
  auto it = state.views.upper_bound(at);
  if (it == state.views.begin()) return 0;
  --it;
  if (at >= it->first + it->second) return 0;
  *info = MEMORY_BASIC_INFORMATION{};
  info->BaseAddress = const_cast<uint8_t*>(at);
  info->AllocationBase = const_cast<uint8_t*>(it->first);
  // Counts from the queried address to the end of the view: for a view at 0x1000 of length 0x2000,
  // address 0x1800 gives 0x1800.
  info->RegionSize = static_cast<SIZE_T>(it->first + it->second - at);
  info->State = MEM_COMMIT;
  info->Type = MEM_MAPPED;
  return sizeof(MEMORY_BASIC_INFORMATION);
}
