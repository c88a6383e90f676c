// The host stand-in shows a new document in a document window (the document
// control and, activated in place, its view control) and writes the window
// as a PNG that a person can look at.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace {

struct HostPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;

  uint32_t PixelAt(int x, int y) const {
    const size_t at = (static_cast<size_t>(y) * width + x) * 3;
    return static_cast<uint32_t>(rgb[at] << 16 | rgb[at + 1] << 8 | rgb[at + 2]);
  }
};

// Reads an 8-bit RGB PNG with libpng; false when it is not one.
bool ReadHostPicture(const std::string& path, HostPicture* picture) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  picture->width = static_cast<int>(png_get_image_width(png, info));
  picture->height = static_cast<int>(png_get_image_height(png, info));
  const bool rgb8 =
      png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB && png_get_bit_depth(png, info) == 8;
  picture->rgb.assign(static_cast<size_t>(picture->width) * picture->height * 3, 0);
  for (int y = 0; rgb8 && y < picture->height; ++y) {
    png_read_row(png, picture->rgb.data() + static_cast<size_t>(y) * picture->width * 3, nullptr);
  }
  if (rgb8) png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return rgb8;
}

TEST(HostWindowPicture, TheHostShowsTheEmptyPageAndWritesTheWindowAsAPng) {
  const std::string path = testsupport::TempRoot() + "/host-window.png";
  std::remove(path.c_str());
  auto run = testsupport::RunProgram(
      {testsupport::BinDir() + "/dravik-host", "--png", path, "--size", "360x300"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  HostPicture picture;
  ASSERT_TRUE(ReadHostPicture(path, &picture)) << run.output;
  EXPECT_EQ(picture.width, 360);
  EXPECT_EQ(picture.height, 300);
  std::set<uint32_t> colours;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) colours.insert(picture.PixelAt(x, y));
  }
  // Not blank: the white paper lies on the grey desk, framed in black.
  EXPECT_GE(colours.size(), 3u);
  EXPECT_TRUE(colours.count(0xFFFFFF));
  EXPECT_TRUE(colours.count(0x808080));
  EXPECT_TRUE(colours.count(0x000000));
  // The paper is centred: the window's centre shows it.
  EXPECT_EQ(picture.PixelAt(picture.width / 2, picture.height / 2), 0xFFFFFFu);
}

TEST(HostWindowPicture, AnUnknownOptionIsRefused) {
  auto run = testsupport::RunProgram({testsupport::BinDir() + "/dravik-host", "--bogus"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find("usage"), std::string::npos);
  for (const char* size : {"0x300", "8193x300", "300x99999", "x"}) {
    auto sized = testsupport::RunProgram(
        {testsupport::BinDir() + "/dravik-host", "--png", "/dev/null", "--size", size});
    EXPECT_EQ(sized.exitCode, 2) << size;
  }
}

}  // namespace
