// The stand-in of the maker's scanner helper "BwTwain.exe". It talks to no
// scanner: it "scans" small pictures and hands them over as the real
// helper does, through the shared-memory blocks "DuriRoZaziVu0",
// "DuriRoZaziVu1", ... and the event "ScanEvReadyData1" of the program
// that started it. Block 0 holds a 16-bit little-endian image count, two
// bytes 0 and the first image; each further block one image.
//
// Each picture is a 1x1 24-bit bitmap file whose blue byte is its number
// (from 0), so a reader can tell the images apart.
//
// What it does is steered by the environment, so tests pick a behaviour:
// BW_TWAIN_ACTION "scan" (the default) writes the blocks, signals and
// waits to be ended, for BW_TWAIN_LINGER_MS (default 30000) at most; "end"
// ends at once without signalling. BW_TWAIN_IMAGES is the number of images
// (default 1), BW_TWAIN_COUNT the count written in block 0 (default the
// number of images), BW_TWAIN_BLOCK0_BYTES, when set, the size of block 0
// (its bytes cut there). BW_TWAIN_ARGS_FILE, when set, receives the
// command line it got: its arguments joined by single spaces.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "win/Events.h"
#include "win/FileMapping.h"

namespace {

constexpr char kReadyEventName[] = "ScanEvReadyData1";
constexpr char kBlockNamePattern[] = "DuriRoZaziVu%d";
constexpr size_t kBlockHeadBytes = 4;
constexpr int kDefaultLingerMs = 30000;

int EnvironmentNumber(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::atoi(text) : fallback;
}

void PutLE(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A bitmap file of one pixel: file header, info header, one padded row.
std::vector<uint8_t> Picture(int number) {
  constexpr size_t kFileHeader = 14;
  constexpr size_t kInfoHeader = 40;
  constexpr size_t kRow = 4;
  std::vector<uint8_t> bytes(kFileHeader + kInfoHeader + kRow, 0);
  bytes[0] = 'B';
  bytes[1] = 'M';
  PutLE(bytes, 2, static_cast<uint32_t>(bytes.size()), 4);
  PutLE(bytes, 10, kFileHeader + kInfoHeader, 4);
  PutLE(bytes, 14, kInfoHeader, 4);
  PutLE(bytes, 18, 1, 4);   // width
  PutLE(bytes, 22, 1, 4);   // height
  PutLE(bytes, 26, 1, 2);   // planes
  PutLE(bytes, 28, 24, 2);  // bits per pixel
  PutLE(bytes, 34, kRow, 4);
  bytes[kFileHeader + kInfoHeader] = static_cast<uint8_t>(number);
  return bytes;
}

HANDLE WriteBlock(int index, const std::vector<uint8_t>& bytes) {
  char name[32];
  std::snprintf(name, sizeof name, kBlockNamePattern, index);
  HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                      static_cast<DWORD>(bytes.size()), name);
  if (!mapping) return nullptr;
  if (void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0)) {
    std::memcpy(view, bytes.data(), bytes.size());
    UnmapViewOfFile(view);
  }
  return mapping;
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* record = std::getenv("BW_TWAIN_ARGS_FILE")) {
    std::ofstream out(record, std::ios::trunc);
    for (int i = 1; i < argc; ++i) out << (i > 1 ? " " : "") << argv[i];
  }
  const std::string action =
      std::getenv("BW_TWAIN_ACTION") ? std::getenv("BW_TWAIN_ACTION") : "scan";
  if (action == "end") return 0;
  const int images = EnvironmentNumber("BW_TWAIN_IMAGES", 1);
  const int count = EnvironmentNumber("BW_TWAIN_COUNT", images);
  std::vector<HANDLE> blocks;
  for (int i = 0; i < images; ++i) {
    std::vector<uint8_t> bytes = Picture(i);
    if (i == 0) {
      std::vector<uint8_t> head(kBlockHeadBytes, 0);
      PutLE(head, 0, static_cast<uint32_t>(count), 2);
      bytes.insert(bytes.begin(), head.begin(), head.end());
      const int block0 = EnvironmentNumber("BW_TWAIN_BLOCK0_BYTES", -1);
      if (block0 > 0 && static_cast<size_t>(block0) < bytes.size()) bytes.resize(block0);
    }
    blocks.push_back(WriteBlock(i, bytes));
  }
  HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, kReadyEventName);
  if (!ready) return 1;
  SetEvent(ready);
  CloseHandle(ready);
  std::this_thread::sleep_for(
      std::chrono::milliseconds(EnvironmentNumber("BW_TWAIN_LINGER_MS", kDefaultLingerMs)));
  for (HANDLE block : blocks) {
    if (block) CloseHandle(block);
  }
  return 0;
}
