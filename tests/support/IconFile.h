// Writes a small icon file (.ico) holding a number of 1 x 1 icons of 32
// bits per pixel, for tests of code that counts or extracts icons.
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

}  // namespace test_support
