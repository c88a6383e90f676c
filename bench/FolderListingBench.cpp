// A folder of 20,000 files listed by the file access helpers' ListFolder,
// sorted by name, against reading the folder's names with readdir and
// sorting them with std::sort. Medians of 5 runs; target: at most 3 times
// the peer.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "FolderListing.h"
#include "win/Paths.h"
#include "win/Text.h"

namespace {

constexpr int kFiles = 20000;
constexpr int kRuns = 5;
constexpr double kLimit = 3.0;

}  // namespace

int main() {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("bench-folder-" + std::to_string(getpid()));
  fs::create_directories(dir);
  // Names in no order, as users make them.
  for (int i = 0; i < kFiles; ++i) {
    const int n = (i * 7919) % kFiles;
    std::ofstream(dir / ("File" + std::to_string(n) + ".bdd"));
  }
  const std::string windowsDir = *win::WideToAnsi(win::WindowsPathFromLinux(dir.string()));

  std::vector<double> listed, peer;
  size_t listedCount = 0, peerCount = 0;
  for (int run = 0; run < kRuns; ++run) {
    listed.push_back(bench::Milliseconds([&] {
      std::vector<std::string> out;
      core::files::ListFolder(&out, windowsDir + "\\", "*.*", core::files::kListFiles,
                              core::files::kSortName, 1, false);
      listedCount = out.size();
    }));
    peer.push_back(bench::Milliseconds([&] {
      std::vector<std::string> names;
      DIR* d = opendir(dir.c_str());
      while (dirent* e = readdir(d)) {
        if (e->d_name[0] != '.') names.emplace_back(e->d_name);
      }
      closedir(d);
      std::sort(names.begin(), names.end());
      peerCount = names.size();
    }));
  }
  fs::remove_all(dir);
  if (listedCount != static_cast<size_t>(kFiles) || peerCount != static_cast<size_t>(kFiles)) {
    std::printf("listed %zu, read %zu of %d files\n", listedCount, peerCount, kFiles);
    return 1;
  }
  const double ours = bench::Median(listed), theirs = bench::Median(peer);
  std::printf("ListFolder of %d files sorted by name: %.1f ms; readdir and std::sort: %.1f ms\n",
              kFiles, ours, theirs);
  bench::PrintRatio(ours, theirs, kLimit);
  return 0;
}
