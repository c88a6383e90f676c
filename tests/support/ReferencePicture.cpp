/*
 * Reads and writes PNG files through libpng and checks a drawn picture against a stored one.
 * MatchesReferencePicture finds the stored file below BW_FIXTURES_DIR. When an update is requested
 * it overwrites that file and succeeds without comparing; otherwise it compares the sizes first
 * and then the pixels, and on a mismatch leaves the drawn picture under TempRoot. Both PNG
 * functions answer false when libpng raises an error.
 */
#include "ReferencePicture.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "TestSupport.h"

namespace testsupport {

namespace {

constexpr int kChannels = 3;

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Only the exact value 1 asks for an update; unset, empty or any other text means compare.
bool UpdateRequested() {
  const char* value = std::getenv("BW_UPDATE_PICTURES");
  return value && std::strcmp(value, "1") == 0;
}

}  // namespace

bool ReadPng(const std::string& path, Picture* picture) {
  File f(std::fopen(path.c_str(), "rb"));
  if (!f) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // Locals changed after setjmp would be lost by its jump: the row lives on
  // the heap behind a pointer set before.
  auto row = std::make_unique<std::vector<uint8_t>>();
  // setjmp gives 0 on the first pass; a libpng error in a later call jumps back here with another
  // value. The file and the row were made before this point, so the return still frees them.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, f.get());
  png_read_info(png, info);
  // Other formats (palette, grey, alpha, 16 bits) are refused, not converted, because the loop
  // below counts on three bytes a pixel.
  bool rgb =
      png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB && png_get_bit_depth(png, info) == 8;
  if (!rgb) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  // From here the caller's picture is changed in place: an error in a later row returns false with
  // the size set and the unread rows still 0.
  picture->width = static_cast<int>(png_get_image_width(png, info));
  picture->height = static_cast<int>(png_get_image_height(png, info));
  picture->pixels.assign(static_cast<size_t>(picture->width) * picture->height, 0);
  row->resize(static_cast<size_t>(picture->width) * kChannels);
  for (int y = 0; y < picture->height; ++y) {
    png_read_row(png, row->data(), nullptr);
    for (int x = 0; x < picture->width; ++x) {
      const uint8_t* p = row->data() + x * kChannels;
      picture->pixels[static_cast<size_t>(y) * picture->width + x] =
          (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

bool WritePng(const std::string& path, const Picture& picture) {
  File f(std::fopen(path.c_str(), "wb"));
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // Sized before setjmp and never resized after it, so a jump back finds the vector intact and its
  // memory is freed on return.
  std::vector<uint8_t> row(static_cast<size_t>(picture.width) * kChannels);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, f.get());
  png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      uint32_t p = picture.pixels[static_cast<size_t>(y) * picture.width + x];
      // The reverse of ReadPng's packing: 0x123456 becomes the bytes 12, 34, 56, and the top byte
      // is dropped.
      row[x * kChannels] = static_cast<uint8_t>(p >> 16);
      row[x * kChannels + 1] = static_cast<uint8_t>(p >> 8);
      row[x * kChannels + 2] = static_cast<uint8_t>(p);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

::testing::AssertionResult MatchesReferencePicture(const Picture& picture,
                                                   const std::string& fixture) {
  std::filesystem::path path = std::filesystem::path(BW_FIXTURES_DIR) / fixture;
  if (UpdateRequested()) {
    // The fixture may name a folder that does not exist yet, and fopen would not create it.
    std::filesystem::create_directories(path.parent_path());
    if (!WritePng(path.string(), picture)) {
      return ::testing::AssertionFailure() << "cannot write " << path;
    }
    return ::testing::AssertionSuccess() << "wrote " << path;
  }
  Picture reference;
  std::string drawn = TempRoot() + "/" + path.filename().string();
  if (!ReadPng(path.string(), &reference)) {
    WritePng(drawn, picture);
    return ::testing::AssertionFailure() << "no reference picture " << path << " (drawn: " << drawn
                                         << "; BW_UPDATE_PICTURES=1 writes it)";
  }
  // The sizes must agree before the pixel loop, which uses one index for both pictures.
  if (reference.width != picture.width || reference.height != picture.height) {
    WritePng(drawn, picture);
    return ::testing::AssertionFailure()
           << "size " << picture.width << " x " << picture.height << " against " << reference.width
           << " x " << reference.height << " of " << path;
  }
  size_t differ = 0, first = 0;
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    if (picture.pixels[i] == reference.pixels[i]) continue;
    // The old value of differ is tested, so first is set only at the first difference. The message
    // turns it into a place: index 805 in a picture 800 wide is (5, 1).
    if (differ++ == 0) first = i;
  }
  if (differ == 0) return ::testing::AssertionSuccess();
  WritePng(drawn, picture);
  return ::testing::AssertionFailure()
         << differ << " pixels differ from " << path << ", the first at (" << first % picture.width
         << ", " << first / picture.width << "); drawn: " << drawn;
}

}  // namespace testsupport
