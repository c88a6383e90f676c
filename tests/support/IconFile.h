// Writes small icon files (.ico) of 32 bits per pixel, for tests of code
// that counts, extracts or shows icons.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace test_support {

inline void PutLE(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Each image: a 40-byte DIB header of doubled height, one colour pixel and
// one row of the AND mask (padded to 4 bytes).
inline void WriteIconFile(const std::string& path, int count) {
  constexpr uint32_t kHeader = 6;
  constexpr uint32_t kEntry = 16;
  constexpr uint32_t kImage = 40 + 4 + 4;
  std::vector<uint8_t> out;
  PutLE(out, 0, 2);
  PutLE(out, 1, 2);
  PutLE(out, static_cast<uint32_t>(count), 2);
  for (int i = 0; i < count; ++i) {
    out.insert(out.end(), {1, 1, 0, 0});
    PutLE(out, 1, 2);
    PutLE(out, 32, 2);
    PutLE(out, kImage, 4);
    PutLE(out, kHeader + kEntry * static_cast<uint32_t>(count) + kImage * static_cast<uint32_t>(i),
          4);
  }
  for (int i = 0; i < count; ++i) {
    PutLE(out, 40, 4);
    PutLE(out, 1, 4);
    PutLE(out, 2, 4);
    PutLE(out, 1, 2);
    PutLE(out, 32, 2);
    for (int field = 0; field < 6; ++field) PutLE(out, 0, 4);
    PutLE(out, 0x00FF0000u + static_cast<uint32_t>(i), 4);
    PutLE(out, 0, 4);
  }
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
}

// An icon file of 32 x 32 icons, each a square of its colour with a
// transparent ring of 4 pixels around it.
inline void WriteColouredIconFile(const std::string& path, const std::vector<uint32_t>& colours) {
  constexpr uint32_t kSide = 32;
  constexpr uint32_t kMaskRow = 4;  // 32 bits a row
  constexpr uint32_t kImage = 40 + kSide * kSide * 4 + kSide * kMaskRow;
  const auto count = static_cast<uint32_t>(colours.size());
  std::vector<uint8_t> out;
  PutLE(out, 0, 2);
  PutLE(out, 1, 2);
  PutLE(out, count, 2);
  for (uint32_t i = 0; i < count; ++i) {
    out.insert(out.end(), {32, 32, 0, 0});
    PutLE(out, 1, 2);
    PutLE(out, 32, 2);
    PutLE(out, kImage, 4);
    PutLE(out, 6 + 16 * count + kImage * i, 4);
  }
  for (uint32_t colour : colours) {
    PutLE(out, 40, 4);
    PutLE(out, kSide, 4);
    PutLE(out, kSide * 2, 4);
    PutLE(out, 1, 2);
    PutLE(out, 32, 2);
    for (int field = 0; field < 6; ++field) PutLE(out, 0, 4);
    const auto inside = [](uint32_t x, uint32_t y) { return x >= 4 && x < 28 && y >= 4 && y < 28; };
    for (uint32_t y = 0; y < kSide; ++y) {
      for (uint32_t x = 0; x < kSide; ++x) PutLE(out, inside(x, y) ? colour : 0, 4);
    }
    // The mask, bottom row first like the colours: set bits are transparent.
    for (uint32_t y = 0; y < kSide; ++y) {
      uint32_t bits = 0;
      for (uint32_t x = 0; x < kSide; ++x) {
        if (!inside(x, y)) bits |= 0x80000000u >> x;
      }
      for (int b = 3; b >= 0; --b) out.push_back(static_cast<uint8_t>(bits >> (8 * b)));
    }
  }
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
}

}  // namespace test_support
