// The registry at start-up. The host program is started with a small
// registry file (the one a first start leaves) and with the same file holding
// one more value of 10 MB: the start with the large file should take at most
// twice as long as the start with the small one. The reading and the writing
// of the large file are measured on their own too.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "win/Registry.h"

extern char** environ;

namespace {

constexpr size_t kLargeValueBytes = 10 * 1024 * 1024;
constexpr char16_t kLargeKey[] = u"Software\\Dravik Bench";
constexpr char kRegistryVariable[] = "BW_REGISTRY_FILE";

std::filesystem::path BinDir() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

// Starts the host with the registry file and waits for it; false when it
// failed.
bool RunHost(const std::string& registry) {
  std::vector<std::string> environment{std::string(kRegistryVariable) + "=" + registry};
  for (char** e = environ; *e; ++e) {
    if (!std::string(*e).starts_with(std::string(kRegistryVariable) + "="))
      environment.push_back(*e);
  }
  std::vector<char*> envp;
  for (auto& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string host = (BinDir() / "dravik-host").string();
  char* argv[] = {host.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, host.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Files {
  std::filesystem::path folder;
  std::string small;
  std::string large;
  ~Files() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

// Made once: the small file by a first start of the host, the large one
// from it with the registry's own calls.
const Files& PreparedFiles() {
  static const Files files = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "bwbench-XXXXXX").string();
    Files f;
    f.folder = mkdtemp(pattern.data());
    f.small = (f.folder / "small.reg").string();
    f.large = (f.folder / "large.reg").string();
    RunHost(f.small);
    std::filesystem::copy_file(f.small, f.large);
    setenv(kRegistryVariable, f.large.c_str(), 1);
    BwRegistryReset();
    HKEY key = nullptr;
    RegCreateKeyW(HKEY_CURRENT_USER, kLargeKey, &key);
    std::vector<BYTE> value(kLargeValueBytes);
    for (size_t i = 0; i < value.size(); ++i) value[i] = static_cast<BYTE>(i * 131);
    RegSetValueExW(key, u"Large", 0, REG_BINARY, value.data(), static_cast<DWORD>(value.size()));
    RegCloseKey(key);
    BwRegistryFlush();
    return f;
  }();
  return files;
}

// Each start begins from the prepared file (a start may rewrite it).
void HostStart(benchmark::State& state, bool large) {
  const Files& f = PreparedFiles();
  const std::string work = (f.folder / "work.reg").string();
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::copy_file(large ? f.large : f.small, work,
                               std::filesystem::copy_options::overwrite_existing);
    state.ResumeTiming();
    if (!RunHost(work)) state.SkipWithError("the host failed");
  }
  state.counters["file bytes"] = double(std::filesystem::file_size(large ? f.large : f.small));
}
BENCHMARK_CAPTURE(HostStart, small_file, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(HostStart, file_with_a_10MB_value, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void ReadLargeFile(benchmark::State& state) {
  setenv(kRegistryVariable, PreparedFiles().large.c_str(), 1);
  for (auto _ : state) {
    BwRegistryReset();
    if (BwRegistryLoadError()) state.SkipWithError("the file was not read");
  }
}
BENCHMARK(ReadLargeFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void WriteLargeFile(benchmark::State& state) {
  const Files& f = PreparedFiles();
  const std::string work = (f.folder / "write.reg").string();
  std::filesystem::copy_file(f.large, work, std::filesystem::copy_options::overwrite_existing);
  setenv(kRegistryVariable, work.c_str(), 1);
  BwRegistryReset();
  HKEY key = nullptr;
  RegCreateKeyW(HKEY_CURRENT_USER, kLargeKey, &key);
  DWORD counter = 0;
  for (auto _ : state) {
    ++counter;
    RegSetValueExW(key, u"Counter", 0, REG_DWORD, reinterpret_cast<BYTE*>(&counter), 4);
    BwRegistryFlush();
  }
  RegCloseKey(key);
}
BENCHMARK(WriteLargeFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
