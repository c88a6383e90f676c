#include "win/Modules.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ModuleResources.h"
#include "win/OrdinalTable.h"
#include "win/Paths.h"
#include "win/Text.h"

namespace {

struct LoadedModule {
  void* dl = nullptr;
  int refs = 0;
};

struct ModuleTable {
  std::mutex mutex;
  std::map<ULONG_PTR, LoadedModule> loaded;  // by base address
  std::set<std::string> withdrawnEntries;    // of the window library
  // Modules loaded as data files: their resource blocks, by handle.
  std::map<ULONG_PTR, std::unique_ptr<BYTE[]>> dataFiles;
};

ModuleTable& Table() {
  static ModuleTable* table = new ModuleTable;
  return *table;
}

struct PhdrQuery {
  ULONG_PTR base = 0;
  std::string wantedName;    // find by file name when set
  ULONG_PTR wantedBase = 0;  // else by base
  std::string foundName;
  bool found = false;
};

ULONG_PTR BaseOf(dl_phdr_info* info) {
  ULONG_PTR low = ~ULONG_PTR{0};
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    if (info->dlpi_phdr[i].p_type == PT_LOAD && info->dlpi_phdr[i].p_vaddr < low) {
      low = info->dlpi_phdr[i].p_vaddr;
    }
  }
  return info->dlpi_addr + (low == ~ULONG_PTR{0} ? 0 : low);
}

int PhdrCallback(dl_phdr_info* info, size_t, void* data) {
  auto* q = static_cast<PhdrQuery*>(data);
  ULONG_PTR base = BaseOf(info);
  std::string name = info->dlpi_name ? info->dlpi_name : "";
  bool match = q->wantedName.empty() ? base == q->wantedBase : name == q->wantedName;
  if (!match) return 0;
  q->base = base;
  q->foundName = name;
  q->found = true;
  return 1;
}

// The program's file, read once: every procedure lookup compares against
// it, and the link under /proc costs a system call each time.
const std::string& ProgramPath() {
  static const std::string path = [] {
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return std::string();
    buf[n] = '\0';
    return std::string(buf);
  }();
  return path;
}

// The Linux file of a loaded module, or "" when the base is not a module.
std::string FileOfBase(ULONG_PTR base) {
  PhdrQuery q;
  q.wantedBase = base;
  dl_iterate_phdr(PhdrCallback, &q);
  if (!q.found) return {};
  return q.foundName.empty() ? ProgramPath() : q.foundName;
}

ULONG_PTR BaseOfHandle(void* dl) {
  link_map* map = nullptr;
  if (dlinfo(dl, RTLD_DI_LINKMAP, &map) != 0 || !map) return 0;
  PhdrQuery q;
  q.wantedName = map->l_name;
  if (q.wantedName.empty()) {
    q.wantedBase = map->l_addr;
  }
  dl_iterate_phdr(PhdrCallback, &q);
  return q.found ? q.base : 0;
}

bool FileExists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

std::string Folder(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// The candidate files for a module name, narrowest first.
std::vector<std::string> Candidates(std::u16string_view name) {
  std::u16string n(name);
  auto sep = n.find_last_of(u"\\/");
  std::u16string folder = sep == std::u16string::npos ? u"" : n.substr(0, sep);
  std::string file = win::LibraryFileName(sep == std::u16string::npos ? n : n.substr(sep + 1));
  std::vector<std::string> out;
  if (!folder.empty()) {
    auto linuxFolder = win::LinuxPathFromWindows(folder);
    if (linuxFolder) {
      // The folder exists; the file may differ in case.
      auto full = win::LinuxPathFromWindows(folder + u"\\" + win::Utf8ToWide(file));
      out.push_back(full ? *full : *linuxFolder + "/" + file);
    }
    return out;
  }
  // In each folder the file is matched without regard to case.
  auto inFolder = [&](const std::string& dir) {
    auto path =
        win::LinuxPathFromWindows(win::WindowsPathFromLinux(dir) + u"\\" + win::Utf8ToWide(file));
    return path ? *path : dir + "/" + file;
  };
  // Only the program's folder and the configured folders are searched: never
  // the current directory, nor the dynamic loader's own search (whose path
  // may name it), so a library planted beside a document is never run. A
  // relative configured folder would also resolve against the current
  // directory and is skipped.
  out.push_back(inFolder(Folder(ProgramPath())));
  if (const char* paths = std::getenv("BW_LIBRARY_PATH")) {
    std::stringstream ss(paths);
    std::string dir;
    while (std::getline(ss, dir, ':')) {
      if (!dir.empty() && dir.front() == '/') out.push_back(inFolder(dir));
    }
  }
  return out;
}

HMODULE AsModule(ULONG_PTR base) { return reinterpret_cast<HMODULE>(base); }

// This library stands in for the system's window library: the module that
// holds this anchor.
const char kWindowLibraryAnchor = 0;
// Found once: the address lookup walks the loader's symbol tables, and
// callers ask for this module at every raised event.
HMODULE WindowLibrary() {
  static const HMODULE module = BwModuleFromAddress(&kWindowLibraryAnchor);
  return module;
}

// "USER32" with or without ".DLL", in any case.
bool IsWindowLibraryName(std::u16string_view name) {
  constexpr std::u16string_view kBase = u"USER32";
  constexpr std::u16string_view kExtension = u".DLL";
  const auto upper = [](char16_t c) {
    return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
  };
  const auto sameAs = [&](std::u16string_view text, std::u16string_view wanted) {
    return text.size() == wanted.size() &&
           std::equal(text.begin(), text.end(), wanted.begin(),
                      [&](char16_t a, char16_t b) { return upper(a) == b; });
  };
  if (name.size() < kBase.size() || !sameAs(name.substr(0, kBase.size()), kBase)) return false;
  const std::u16string_view rest = name.substr(kBase.size());
  return rest.empty() || sameAs(rest, kExtension);
}

bool IsWithdrawnEntry(HMODULE module, LPCSTR name) {
  if (module != WindowLibrary()) return false;
  auto& table = Table();
  std::lock_guard lock(table.mutex);
  return table.withdrawnEntries.count(name) != 0;
}

bool IsOrdinal(LPCSTR name) { return reinterpret_cast<ULONG_PTR>(name) < 0x10000; }

// The module's own ordinal table: dlsym also searches the libraries a module
// depends on, whose tables are theirs.
const void* OwnSymbol(void* dl, ULONG_PTR base) {
  void* sym = ::dlsym(dl, kBwOrdinalTableName);
  Dl_info info{};
  if (!sym || !::dladdr(sym, &info)) return nullptr;
  return reinterpret_cast<ULONG_PTR>(info.dli_fbase) == base ? sym : nullptr;
}

// The entry of an ordinal in the module's ordinal table; null when the module
// has no table or the table no such row.
void* OrdinalEntry(void* dl, ULONG_PTR base, WORD ordinal) {
  const auto* row = static_cast<const BwOrdinalEntry*>(OwnSymbol(dl, base));
  for (; row && row->ordinal != 0; ++row) {
    if (row->ordinal == ordinal) return reinterpret_cast<void*>(row->entry);
  }
  return nullptr;
}

constexpr char kResourceSection[] = ".bwres";

// The bytes of the resource section of a 64-bit ELF file; false when the
// file is no such module (a module without the section has no resources).
bool ReadResourceSection(const std::string& path, std::vector<BYTE>* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<BYTE> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (file.size() < sizeof(Elf64_Ehdr)) return false;
  Elf64_Ehdr header;
  std::memcpy(&header, file.data(), sizeof header);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
      header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shstrndx >= header.e_shnum ||
      header.e_shoff > file.size() ||
      header.e_shnum > (file.size() - header.e_shoff) / sizeof(Elf64_Shdr)) {
    return false;
  }
  auto section = [&](size_t index) {
    Elf64_Shdr s;
    std::memcpy(&s, file.data() + header.e_shoff + index * sizeof(Elf64_Shdr), sizeof s);
    return s;
  };
  const Elf64_Shdr names = section(header.e_shstrndx);
  if (names.sh_offset > file.size() || names.sh_size > file.size() - names.sh_offset) return false;
  const std::string_view nameTable(reinterpret_cast<const char*>(file.data() + names.sh_offset),
                                   names.sh_size);
  out->clear();
  for (size_t i = 0; i < header.e_shnum; ++i) {
    const Elf64_Shdr s = section(i);
    if (s.sh_name >= nameTable.size()) continue;
    std::string_view name = nameTable.substr(s.sh_name);
    name = name.substr(0, name.find('\0'));
    if (name != kResourceSection || s.sh_type == SHT_NOBITS) continue;
    if (s.sh_offset > file.size() || s.sh_size > file.size() - s.sh_offset) return false;
    out->assign(file.begin() + s.sh_offset, file.begin() + s.sh_offset + s.sh_size);
    break;
  }
  return true;
}

HMODULE LoadDataFile(LPCWSTR fileName) {
  for (const std::string& candidate : Candidates(fileName)) {
    if (!FileExists(candidate)) continue;
    std::vector<BYTE> resources;
    if (!ReadResourceSection(candidate, &resources)) {
      SetLastError(ERROR_BAD_FORMAT);
      return nullptr;
    }
    // The block is kept 16-byte aligned so the handle, one past its
    // address, has its lowest bit set as a data file's handle has.
    std::unique_ptr<BYTE[]> block(new BYTE[std::max<size_t>(resources.size(), 1)]);
    std::copy(resources.begin(), resources.end(), block.get());
    auto handle = reinterpret_cast<HMODULE>(reinterpret_cast<ULONG_PTR>(block.get()) | 1);
    win::detail::RegisterResourcesOf(handle, block.get(), resources.size());
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    table.dataFiles[reinterpret_cast<ULONG_PTR>(handle)] = std::move(block);
    return handle;
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

}  // namespace

HMODULE LoadLibraryExW(LPCWSTR fileName, HANDLE file, DWORD flags) {
  if (!fileName || !*fileName || file) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return (flags & LOAD_LIBRARY_AS_DATAFILE) ? LoadDataFile(fileName) : LoadLibraryW(fileName);
}

HMODULE LoadLibraryExA(LPCSTR fileName, HANDLE file, DWORD flags) {
  if (!fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto wide = win::AnsiToWide(fileName);
  if (!wide) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return LoadLibraryExW(wide->c_str(), file, flags);
}

HMODULE LoadLibraryW(LPCWSTR fileName) {
  if (!fileName || !*fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  for (const std::string& candidate : Candidates(fileName)) {
    if (!FileExists(candidate)) continue;
    void* dl = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!dl) {
      SetLastError(ERROR_BAD_FORMAT);
      return nullptr;
    }
    ULONG_PTR base = BaseOfHandle(dl);
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    auto& entry = table.loaded[base];
    if (entry.dl)
      ::dlclose(dl);  // already held: keep one loader reference
    else
      entry.dl = dl;
    ++entry.refs;
    return AsModule(base);
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

HMODULE LoadLibraryA(LPCSTR fileName) {
  if (!fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto wide = win::AnsiToWide(fileName);
  if (!wide) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return LoadLibraryW(wide->c_str());
}

BOOL FreeLibrary(HMODULE module) {
  auto& table = Table();
  void* toClose = nullptr;
  {
    std::lock_guard lock(table.mutex);
    auto data = table.dataFiles.find(reinterpret_cast<ULONG_PTR>(module));
    if (data != table.dataFiles.end()) {
      win::detail::UnregisterResourcesOf(module);
      table.dataFiles.erase(data);
      return TRUE;
    }
    auto it = table.loaded.find(reinterpret_cast<ULONG_PTR>(module));
    if (it == table.loaded.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    if (--it->second.refs == 0) {
      toClose = it->second.dl;
      table.loaded.erase(it);
    }
  }
  // Outside the lock: unloading runs the module's static destructors.
  if (toClose) ::dlclose(toClose);
  return TRUE;
}

// This library's own loader handle, taken once and kept: the library holds
// the code asking, so it stays loaded anyway, and its entries are looked up
// at every raised event.
void* WindowLibraryHandle() {
  static void* const dl = [] {
    const std::string file = FileOfBase(reinterpret_cast<ULONG_PTR>(WindowLibrary()));
    return file.empty() ? nullptr : ::dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
  }();
  return dl;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  auto base = reinterpret_cast<ULONG_PTR>(module);
  if (!name || (!IsOrdinal(name) && IsWithdrawnEntry(module, name))) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  const bool windowLibrary = module && module == WindowLibrary();
  void* dl = nullptr;
  if (windowLibrary) {
    dl = WindowLibraryHandle();
  } else {
    std::string file = FileOfBase(base);
    if (file.empty()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
    bool program = file == ProgramPath();
    dl = ::dlopen(program ? nullptr : file.c_str(), RTLD_NOW | RTLD_NOLOAD);
  }
  if (!dl) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  void* sym = IsOrdinal(name)
                  ? OrdinalEntry(dl, base, static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)))
                  : ::dlsym(dl, name);
  if (!windowLibrary) ::dlclose(dl);
  if (!sym) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(sym);
}

HMODULE GetModuleHandleW(LPCWSTR moduleName) {
  if (!moduleName) {
    PhdrQuery q;
    q.wantedName = "";
    // The program is the first object the loader lists.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
          static_cast<PhdrQuery*>(data)->base = BaseOf(info);
          return 1;
        },
        &q);
    return AsModule(q.base);
  }
  if (IsWindowLibraryName(moduleName)) return WindowLibrary();
  for (const std::string& candidate : Candidates(moduleName)) {
    void* dl = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!dl) continue;
    ULONG_PTR base = BaseOfHandle(dl);
    ::dlclose(dl);
    return AsModule(base);
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

HMODULE GetModuleHandleA(LPCSTR moduleName) {
  if (!moduleName) return GetModuleHandleW(nullptr);
  auto wide = win::AnsiToWide(moduleName);
  return wide ? GetModuleHandleW(wide->c_str()) : nullptr;
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) {
  ULONG_PTR base = module ? reinterpret_cast<ULONG_PTR>(module)
                          : reinterpret_cast<ULONG_PTR>(GetModuleHandleW(nullptr));
  std::string file = FileOfBase(base);
  if (file.empty() || !fileName || size == 0) {
    SetLastError(file.empty() ? ERROR_MOD_NOT_FOUND : ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  auto slash = file.rfind('/');
  std::u16string folder = win::WindowsPathFromLinux(file.substr(0, slash));
  std::u16string path = folder + u"\\" + win::ModuleFileName(file.substr(slash + 1));
  if (path.size() + 1 > size) {
    std::copy(path.begin(), path.begin() + (size - 1), fileName);
    fileName[size - 1] = u'\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::copy(path.begin(), path.end(), fileName);
  fileName[path.size()] = u'\0';
  return static_cast<DWORD>(path.size());
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
  WCHAR wide[4096];
  DWORD n = GetModuleFileNameW(module, wide, 4096);
  if (n == 0) return 0;
  auto ansi = win::WideToAnsi(std::u16string_view(wide, n));
  if (!ansi || !fileName || size == 0) return 0;
  if (ansi->size() + 1 > size) {
    std::memcpy(fileName, ansi->data(), size - 1);
    fileName[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(fileName, ansi->c_str(), ansi->size() + 1);
  return static_cast<DWORD>(ansi->size());
}

void BwWithdrawWindowLibraryEntry(LPCSTR name) {
  if (!name) return;
  auto& table = Table();
  std::lock_guard lock(table.mutex);
  table.withdrawnEntries.insert(name);
}

void BwRestoreWindowLibraryEntries() {
  auto& table = Table();
  std::lock_guard lock(table.mutex);
  table.withdrawnEntries.clear();
}

HMODULE BwModuleFromAddress(const void* address) {
  Dl_info info;
  if (!::dladdr(address, &info)) return nullptr;
  return AsModule(reinterpret_cast<ULONG_PTR>(info.dli_fbase));
}
