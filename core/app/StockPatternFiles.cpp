#include "StockPatternFiles.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "../controls/HatchPatternStore.h"
#include "shared/ByteOrder.h"
#include "win/FileReplacement.h"
#include "win/Paths.h"

namespace core {

namespace {

constexpr HatchPatternSize kHatchFileOrder[] = {HatchPatternSize::A, HatchPatternSize::B,
                                                HatchPatternSize::C, HatchPatternSize::D};
constexpr uint32_t kHatchFileCountOffset = 12;

bool HasName(const char16_t* fileName) { return fileName && fileName[0] != 0; }

std::string StockFilePath(const char16_t* fileName) {
  return win::LinuxPathFromWindows(fileName).value_or(std::string());
}

// The whole file as the store saves it.
std::vector<uint8_t> HatchFileBytes(const HatchPatternStore& store) {
  const uint32_t count = static_cast<uint32_t>(store.Count());
  std::vector<uint8_t> bytes(kHatchFileIndexStart + kHatchFileIndexRowBytes * count, 0);
  for (uint32_t e = 0; e < count; ++e) {
    const HatchPatternEntry& entry = store.Entry(e);
    for (size_t p = 0; p < std::size(kHatchFileOrder); ++p) {
      const HatchPatternSize size = kHatchFileOrder[p];
      if (!entry.IsSet(size)) continue;
      const size_t offset = bytes.size();
      bytes.resize(offset + HatchPatternBytes(size));
      entry.CopyOut(size, std::span(bytes).subspan(offset));
      shared::PutU32LE(bytes.data() + kHatchFileIndexStart + kHatchFileIndexRowBytes * e + 4 * p,
                       static_cast<uint32_t>(offset));
    }
  }
  std::memcpy(bytes.data(), kHatchFileMagic, sizeof kHatchFileMagic);
  shared::PutU32LE(bytes.data() + 4, kHatchFileVersion);
  shared::PutU32LE(bytes.data() + 8, static_cast<uint32_t>(bytes.size()));
  shared::PutU32LE(bytes.data() + kHatchFileCountOffset, count);
  return bytes;
}

// The entries of a file's bytes; false when the index or a pattern lies
// outside the stated size.
bool ReadHatchEntries(std::span<const uint8_t> file, HatchPatternStore& out) {
  if (file.size() < kHatchFileIndexStart) return false;
  const uint64_t count = shared::ReadU32LE(file.data() + kHatchFileCountOffset);
  if (count > (file.size() - kHatchFileIndexStart) / kHatchFileIndexRowBytes) return false;
  for (uint64_t e = 0; e < count; ++e) {
    HatchPatternEntry& entry = out.NewEntry();
    const uint8_t* row = file.data() + kHatchFileIndexStart + kHatchFileIndexRowBytes * e;
    for (size_t p = 0; p < std::size(kHatchFileOrder); ++p) {
      const HatchPatternSize size = kHatchFileOrder[p];
      const uint32_t offset = shared::ReadU32LE(row + 4 * p);
      if (offset == 0) {
        entry.Clear(size);
        continue;
      }
      if (offset > file.size() || file.size() - offset < HatchPatternBytes(size)) return false;
      entry.SetFromBytes(size, file.subspan(offset));
    }
  }
  return true;
}

}  // namespace

bool SaveHatchPatternFile(const char16_t* fileName) {
  if (!HasName(fileName)) return false;
  const std::vector<uint8_t> bytes = HatchFileBytes(GetAttributePatternStore().hatches);
  // Written whole or not at all: a failed save leaves the old file.
  return win::ReplaceFileContents(StockFilePath(fileName), bytes) == 0;
}

bool LoadHatchPatternFile(const char16_t* fileName) {
  if (!HasName(fileName)) return false;
  std::ifstream file(StockFilePath(fileName), std::ios::binary);
  if (!file) return false;
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                   std::istreambuf_iterator<char>()};
  if (bytes.size() < kHatchFileHeaderBytes ||
      !std::equal(std::begin(kHatchFileMagic), std::end(kHatchFileMagic), bytes.begin()) ||
      shared::ReadU32LE(bytes.data() + 4) != kHatchFileVersion) {
    return false;
  }
  const uint32_t total = shared::ReadU32LE(bytes.data() + 8);
  if (bytes.size() < total) return false;
  // Read into a store of its own first, so that a damaged file leaves the
  // user's patterns as they were.
  HatchPatternStore loaded;
  if (!ReadHatchEntries(std::span(bytes).first(total), loaded)) return false;
  GetAttributePatternStore().hatches = std::move(loaded);
  return true;
}

bool LoadLinePatternFile(const char16_t* fileName) {
  if (!HasName(fileName)) return false;
  return GetAttributePatternStore().linePatterns.Load(fileName);
}

int FindLinePattern(int length, uint32_t word) {
  if (length < 1 || length > LinePatternList::kMaxLength) return -1;
  return GetAttributePatternStore().linePatterns.Find({static_cast<uint16_t>(length), word});
}

bool AddLinePattern(int length, uint32_t word) {
  if (length < 1 || length > LinePatternList::kMaxLength) return false;
  return GetAttributePatternStore().linePatterns.Add({static_cast<uint16_t>(length), word});
}

}  // namespace core
