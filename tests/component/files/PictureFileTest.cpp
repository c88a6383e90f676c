// Pictures of image frames as packed DIBs and bitmap files, and back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PictureFile.h"
#include "shared/ByteOrder.h"
#include "win/Paths.h"

namespace {

// A stored picture (60-byte head) of width x height whose palette entry i
// is {i, 2i, 3i} and whose rows hold the byte pattern 0x5A.
std::vector<uint8_t> StoredPicture(int16_t width, int16_t height, int16_t bits) {
  const uint32_t entries = picture_file::PaletteEntries(static_cast<uint16_t>(bits));
  const uint64_t rows = picture_file::RowBytes(width, static_cast<uint16_t>(bits)) * height;
  std::vector<uint8_t> picture(60 + entries * 4 + rows, 0x5A);
  std::fill_n(picture.begin(), 60, 0);
  shared::PutI16LE(picture.data() + 16, width);
  shared::PutI16LE(picture.data() + 18, height);
  shared::PutI16LE(picture.data() + 22, bits);
  for (uint32_t i = 0; i < entries; ++i) {
    picture[60 + 4 * i] = static_cast<uint8_t>(i);
    picture[60 + 4 * i + 1] = static_cast<uint8_t>(2 * i);
    picture[60 + 4 * i + 2] = static_cast<uint8_t>(3 * i);
    picture[60 + 4 * i + 3] = 0;
  }
  return picture;
}

class PictureFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/bwpicturefileXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::u16string Path(const char* name) const {
    return win::WindowsPathFromLinux(folder_ + "/" + name);
  }
  std::vector<uint8_t> Bytes(const char* name) const {
    std::ifstream in(folder_ + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::string folder_;
};

TEST_F(PictureFileTest, BitmapFilesCarryTheFileHeaderAndComeBackAsTheyWent) {
  struct Case {
    int16_t bits;
    uint32_t rowsAt;  // 54 + 4 x palette entries
  };
  for (const Case& c : {Case{1, 62}, Case{4, 118}, Case{8, 1078}, Case{24, 54}}) {
    SCOPED_TRACE(c.bits);
    const std::vector<uint8_t> stored = StoredPicture(5, 3, c.bits);
    std::vector<uint8_t> dib;
    ASSERT_TRUE(picture_file::StoredPictureToDib(stored, &dib));
    EXPECT_EQ(shared::ReadU32LE(dib.data()), 40u);
    EXPECT_EQ(shared::ReadI32LE(dib.data() + 4), 5);
    EXPECT_EQ(shared::ReadI32LE(dib.data() + 8), 3);
    EXPECT_EQ(shared::ReadU16LE(dib.data() + 12), 1);
    EXPECT_EQ(shared::ReadU16LE(dib.data() + 14), c.bits);
    ASSERT_TRUE(picture_file::WriteBitmapFile(Path("p.bmp").c_str(), dib));
    const std::vector<uint8_t> file = Bytes("p.bmp");
    ASSERT_EQ(file.size(), 14 + dib.size());
    EXPECT_EQ(shared::ReadU16LE(file.data()), 19778);
    EXPECT_EQ(shared::ReadU32LE(file.data() + 2), file.size());
    EXPECT_EQ(shared::ReadU32LE(file.data() + 6), 0u);
    EXPECT_EQ(shared::ReadU32LE(file.data() + 10), c.rowsAt);
    std::vector<uint8_t> back;
    ASSERT_TRUE(picture_file::ReadBitmapFile(Path("p.bmp").c_str(), &back));
    EXPECT_EQ(back, dib);
    std::vector<uint8_t> storedAgain;
    ASSERT_TRUE(picture_file::DibToStoredPicture(back, &storedAgain));
    EXPECT_EQ(storedAgain, stored);
  }
}

TEST_F(PictureFileTest, PaletteDibsBecomeTrueColour) {
  std::vector<uint8_t> stored = StoredPicture(3, 1, 4);
  // Pixels 2, 0xA, 5 in the row's nibbles.
  stored[60 + 16 * 4] = 0x2A;
  stored[60 + 16 * 4 + 1] = 0x50;
  std::vector<uint8_t> dib, wide;
  ASSERT_TRUE(picture_file::StoredPictureToDib(stored, &dib));
  ASSERT_TRUE(picture_file::DibTo24Bits(dib, &wide));
  EXPECT_EQ(shared::ReadU16LE(wide.data() + 14), 24);
  ASSERT_EQ(wide.size(), 40u + 12);
  const std::vector<uint8_t> pixels(wide.begin() + 40, wide.begin() + 49);
  EXPECT_EQ(pixels, (std::vector<uint8_t>{2, 4, 6, 10, 20, 30, 5, 10, 15}));
}

TEST_F(PictureFileTest, BrokenPicturesAndFilesAreRefused) {
  std::vector<uint8_t> dib;
  std::vector<uint8_t> shortPicture = StoredPicture(5, 3, 8);
  shortPicture.resize(shortPicture.size() - 1);
  EXPECT_FALSE(picture_file::StoredPictureToDib(shortPicture, &dib));
  EXPECT_FALSE(picture_file::StoredPictureToDib(StoredPicture(5, 3, 16), &dib));
  std::vector<uint8_t> otherForm = StoredPicture(5, 3, 8);
  otherForm[0] = 2;
  EXPECT_FALSE(picture_file::StoredPictureToDib(otherForm, &dib));
  std::ofstream(folder_ + "/x.bmp") << "BMnot a bitmap";
  EXPECT_FALSE(picture_file::ReadBitmapFile(Path("x.bmp").c_str(), &dib));
  EXPECT_FALSE(picture_file::ReadBitmapFile(Path("none.bmp").c_str(), &dib));
}

}  // namespace
