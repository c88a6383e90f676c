// Reference pictures: a picture a test draws is compared pixel for pixel
// with a PNG kept in tests/fixtures/. Run the test with BW_UPDATE_PICTURES=1
// to write the PNG from what the test draws instead (then look at it).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, rows top first
};

// 8-bit RGB PNG files.
bool ReadPng(const std::string& path, Picture* picture);
bool WritePng(const std::string& path, const Picture& picture);

// fixture: the path below tests/fixtures/. On a difference the drawn
// picture is written beside the run's temporary files for a look.
::testing::AssertionResult MatchesReferencePicture(const Picture& picture,
                                                   const std::string& fixture);

}  // namespace testsupport
