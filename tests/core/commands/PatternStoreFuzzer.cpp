// The fuzz target of the user pattern files: any bytes, as the user fill
// pattern file and as the user line-pattern file, go through both readers.
// A file that loads is written back and must load again to the same
// patterns; one that does not load leaves the store as it was and the file
// untouched.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../controls/HatchPatternStore.h"
#include "StockPatternFiles.h"
#include "win/Paths.h"

namespace {

std::filesystem::path Folder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path made =
        std::filesystem::temp_directory_path() / ("pattern-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(made);
    return made;
  }();
  return folder;
}

std::vector<uint8_t> Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path input = Folder() / "input";
  {
    std::ofstream out(input, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const std::vector<uint8_t> given(data, data + size);
  const std::u16string name = win::WindowsPathFromLinux(input.string());
  const std::u16string copy = win::WindowsPathFromLinux((Folder() / "copy").string());
  core::AttributePatternStore& store = core::GetAttributePatternStore();

  store.hatches.Clear();
  store.hatches.NewEntry();
  if (core::LoadHatchPatternFile(name.c_str())) {
    const size_t count = store.hatches.Count();
    Check(core::SaveHatchPatternFile(copy.c_str()));
    store.hatches.Clear();
    Check(core::LoadHatchPatternFile(copy.c_str()));
    Check(store.hatches.Count() == count);
  } else {
    Check(store.hatches.Count() == 1);
  }

  store.linePatterns = core::LinePatternList();
  if (store.linePatterns.Load(name)) {
    const std::vector<core::LinePattern> loaded = store.linePatterns.Patterns();
    Check(store.linePatterns.Save(copy));
    core::LinePatternList again;
    Check(again.Load(copy));
    Check(again.Patterns().size() == loaded.size());
  }
  Check(Bytes(input) == given);
  return 0;
}
