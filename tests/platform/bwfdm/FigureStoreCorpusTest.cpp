// The seed corpus of the store's fuzz target: one valid record of every kind,
// written by the record builders (BW_REWRITE_FIXTURES=1 rewrites the files),
// and replayed through every record entry of the store.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FigureStoreExerciser.h"
#include "SeedRecords.h"
#include "bwmisc32/MiscBlock.h"

namespace {

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  // Binary mode keeps the bytes as stored. A file that cannot be opened yields an empty vector, so
  // a missing seed shows up as a failed comparison.
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool Rewriting() {
  const char* rewrite = std::getenv("BW_REWRITE_FIXTURES");
  return rewrite && *rewrite == '1';
}

const std::filesystem::path kCorpus = BW_FDM_CORPUS_DIR;

TEST(FigureStoreCorpusTest, SeedFilesAreTheBuildersRecords) {
  for (auto& seed : fdmtest::SeedRecords()) {
    SCOPED_TRACE(seed.name);
    std::filesystem::path file = kCorpus / (seed.name + ".rec");
    if (Rewriting()) {
      // The stream is a temporary that ends with this statement, which flushes and closes the file
      // before it is read back below.
      std::ofstream(file, std::ios::binary)
          .write(reinterpret_cast<const char*>(seed.record.data()),
                 std::streamsize(seed.record.bytes.size()));
    }
    EXPECT_EQ(ReadFile(file), seed.record.bytes);
  }
}

TEST(FigureStoreCorpusTest, CorpusReplaysThroughEveryRecordEntry) {
  HFDM store = FdmCreateStore();
  FDMPAGESET set{};
  ASSERT_EQ(FdmCreatePageSet(store, &set, 1, 0), 1);
  // The exerciser works on its own copy of the page set and clears page 1 before it stores a
  // record, so records do not pile up from file to file.
  fdmtest::FigureStoreExerciser exerciser(store, set, 1);
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
    std::vector<uint8_t> bytes = ReadFile(entry.path());
    const char* broken = exerciser.Exercise(bytes.data(), bytes.size());
    EXPECT_EQ(broken, nullptr) << entry.path() << ": " << broken;
    ++files;
  }
  // Extra files are allowed, but an empty or short directory must not pass unnoticed.
  EXPECT_GE(files, fdmtest::SeedRecords().size());
  FdmRefreshPageInfo(store, &set);
  // The test frees the set's blocks itself, while the store still exists.
  for (uint32_t block : set.blocks) MiscBlockFree(block);
  FdmDestroyStore(store);
}

}  // namespace
