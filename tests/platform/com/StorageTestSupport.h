// Helpers for the structured storage tests: building and reading elements by
// path, deterministic stream contents, running outside readers.
#pragma once

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "com/ComApi.h"
#include "com/Storage.h"
#include "win/Paths.h"

extern char** environ;

namespace storagetest {

using Bytes = std::vector<uint8_t>;

// The same bytes for the same size and seed.
inline Bytes MakeContent(size_t size, uint32_t seed) {
  std::minstd_rand random(seed + 1);
  Bytes bytes(size);
  for (auto& b : bytes) b = static_cast<uint8_t>(random() >> 7);
  return bytes;
}

inline std::u16string WindowsPath(const std::string& linuxPath) {
  return win::WindowsPathFromLinux(linuxPath);
}

// Splits "a/b/c" into its parts.
inline std::vector<std::u16string> PathParts(std::u16string_view path) {
  std::vector<std::u16string> parts;
  size_t start = 0;
  for (;;) {
    size_t slash = path.find(u'/', start);
    parts.emplace_back(path.substr(start, slash - start));
    if (slash == std::u16string_view::npos) return parts;
    start = slash + 1;
  }
}

// Releases the interface when the holder goes.
template <class T>
struct Ref {
  T* p = nullptr;
  Ref() = default;
  explicit Ref(T* q) : p(q) {}
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  ~Ref() { Reset(); }
  void Reset() {
    if (p) p->Release();
    p = nullptr;
  }
  T** Out() {
    Reset();
    return &p;
  }
  T* operator->() const { return p; }
  T* get() const { return p; }
};

constexpr DWORD kElementMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

// Opens or creates the storages along path (all but its last part) below
// root; returns the innermost (root itself for a one-part path, with a
// reference of its own).
inline IStorage* StorageFor(IStorage* root, const std::vector<std::u16string>& parts) {
  IStorage* current = root;
  current->AddRef();
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    IStorage* next = nullptr;
    if (FAILED(current->OpenStorage(parts[i].c_str(), nullptr, kElementMode, nullptr, 0, &next))) {
      EXPECT_EQ(S_OK, current->CreateStorage(parts[i].c_str(), kElementMode, 0, 0, &next));
    }
    current->Release();
    current = next;
    if (!current) return nullptr;
  }
  return current;
}

inline void WriteStream(IStorage* root, std::u16string_view path, const Bytes& bytes) {
  auto parts = PathParts(path);
  Ref<IStorage> storage(StorageFor(root, parts));
  ASSERT_NE(nullptr, storage.get());
  Ref<IStream> stream;
  ASSERT_EQ(S_OK, storage->CreateStream(parts.back().c_str(), kElementMode | STGM_CREATE, 0, 0,
                                        stream.Out()));
  ULONG written = 0;
  ASSERT_EQ(S_OK, stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written));
  ASSERT_EQ(bytes.size(), written);
}

// The whole stream at path, or the error of the first call that failed.
inline HRESULT ReadStream(IStorage* root, std::u16string_view path, Bytes* bytes) {
  auto parts = PathParts(path);
  IStorage* current = root;
  current->AddRef();
  HRESULT hr = S_OK;
  for (size_t i = 0; i + 1 < parts.size() && SUCCEEDED(hr); ++i) {
    IStorage* next = nullptr;
    hr = current->OpenStorage(parts[i].c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr,
                              0, &next);
    current->Release();
    current = next;
  }
  if (FAILED(hr)) return hr;
  Ref<IStorage> storage(current);
  Ref<IStream> stream;
  hr = storage->OpenStream(parts.back().c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0,
                           stream.Out());
  if (FAILED(hr)) return hr;
  STATSTG stat{};
  hr = stream->Stat(&stat, STATFLAG_NONAME);
  if (FAILED(hr)) return hr;
  bytes->assign(static_cast<size_t>(stat.cbSize.QuadPart), 0);
  ULONG read = 0;
  hr = stream->Read(bytes->data(), static_cast<ULONG>(bytes->size()), &read);
  if (SUCCEEDED(hr) && read != bytes->size()) return E_FAIL;
  return hr;
}

struct ToolResult {
  int exitCode = -1;
  std::string output;
};

// Runs a program with an argument vector (never through a shell) and gives
// what it wrote to its standard output.
inline ToolResult RunTool(const std::vector<std::string>& args) {
  ToolResult result;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (spawned == 0) {
    char buffer[65536];
    ssize_t n = 0;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, n);
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  close(pipeFds[0]);
  return result;
}

inline bool ProgramExists(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

}  // namespace storagetest
