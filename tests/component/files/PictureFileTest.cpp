// Pictures of image frames as packed DIBs and bitmap files, and back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "FileSizeLimit.h"
#include "files/PictureFile.h"
#include "shared/ByteOrder.h"
#include "win/Paths.h"

namespace {

// A stored picture (60-byte head) of width x height whose palette entry i
// is {i, 2i, 3i} and whose rows hold the byte pattern 0x5A.
std::vector<uint8_t> StoredPicture(int16_t width, int16_t height, int16_t bits) {
  const uint32_t entries = picture_file::PaletteEntries(static_cast<uint16_t>(bits));
  const uint64_t rows = picture_file::RowBytes(width, static_cast<uint16_t>(bits)) * height;
  // Everything is filled with 0x5A and the head is then cleared, so the padding at the row ends
  // carries the pattern too and a round trip that loses it shows up.
  std::vector<uint8_t> picture(60 + entries * 4 + rows, 0x5A);
  std::fill_n(picture.begin(), 60, 0);
  shared::PutI16LE(picture.data() + 16, width);
  shared::PutI16LE(picture.data() + 18, height);
  shared::PutI16LE(picture.data() + 22, bits);
  for (uint32_t i = 0; i < entries; ++i) {
    picture[60 + 4 * i] = static_cast<uint8_t>(i);
    // The doubled and tripled values wrap at 256: entry 200 gets 400 - 256 = 144 here and 600 -
    // 512 = 88 in the next byte.
    picture[60 + 4 * i + 1] = static_cast<uint8_t>(2 * i);
    picture[60 + 4 * i + 2] = static_cast<uint8_t>(3 * i);
    picture[60 + 4 * i + 3] = 0;
  }
  return picture;
}

class PictureFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the unique name over the X's, so this has to be a writable array. Each test
    // gets a folder of its own.
    char folder[] = "/tmp/bwpicturefileXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::u16string Path(const char* name) const {
    return win::WindowsPathFromLinux(folder_ + "/" + name);
  }
  // Reads the raw file without going through picture_file, so the header checks don't depend on
  // the reader under test.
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
  // The rows follow the 14-byte file header, the 40-byte info header and the palette: 8 bits give
  // 54 + 4 * 256 = 1078, while 24 bits have no palette and stay at 54.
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
    // 19778 is 0x4D42, which in little-endian order puts the letters BM at the start of the file.
    EXPECT_EQ(shared::ReadU16LE(file.data()), 19778);
    EXPECT_EQ(shared::ReadU32LE(file.data() + 2), file.size());
    EXPECT_EQ(shared::ReadU32LE(file.data() + 6), 0u);
    EXPECT_EQ(shared::ReadU32LE(file.data() + 10), c.rowsAt);
    std::vector<uint8_t> back;
    ASSERT_TRUE(picture_file::ReadBitmapFile(Path("p.bmp").c_str(), &back));
    EXPECT_EQ(back, dib);
    std::vector<uint8_t> storedAgain;
    ASSERT_TRUE(picture_file::DibToStoredPicture(back, &storedAgain));
    // The whole vector is compared, so the palette, the row padding and the zero bytes of the head
    // have to survive the trip as well.
    EXPECT_EQ(storedAgain, stored);
  }
}

// A bitmap file of an 8-bit 3 x 2 picture as other programs write it: an
// info header of headerBytes, a colour table of `used` entries (0: all
// 256), `gap` bytes before the rows; the rows hold 1, 2, 3 and 4, 5, 6.
std::vector<uint8_t> ForeignBitmapFile(uint32_t headerBytes, uint32_t used, uint32_t gap) {
  const uint32_t entries = used ? used : 256;
  // For a 124-byte header, a full table and a gap of 20 this is 14 + 124 + 1024 + 20 = 1182. The
  // two rows take four bytes each, three pixels and one of padding.
  const uint32_t rowsAt = 14 + headerBytes + entries * 4 + gap;
  std::vector<uint8_t> file(rowsAt + 2 * 4, 0);
  shared::PutU16LE(file.data(), 19778);
  shared::PutU32LE(file.data() + 2, static_cast<uint32_t>(file.size()));
  shared::PutU32LE(file.data() + 10, rowsAt);
  shared::PutU32LE(file.data() + 14, headerBytes);
  shared::PutI32LE(file.data() + 18, 3);
  shared::PutI32LE(file.data() + 22, 2);
  shared::PutU16LE(file.data() + 26, 1);
  shared::PutU16LE(file.data() + 28, 8);
  shared::PutU32LE(file.data() + 46, used);
  // The colour-space fields of the longer headers are not zero.
  std::fill(file.begin() + 14 + 40, file.begin() + 14 + headerBytes, 0xEE);
  for (uint32_t i = 0; i < entries; ++i) file[14 + headerBytes + 4 * i] = static_cast<uint8_t>(i);
  // The gap isn't zero, so a reader that took the rows from right behind the colour table instead
  // of from the stored offset would return 0xCC bytes.
  std::fill_n(file.begin() + 14 + headerBytes + entries * 4, gap, 0xCC);
  const uint8_t rows[] = {1, 2, 3, 0, 4, 5, 6, 0};
  std::copy(std::begin(rows), std::end(rows), file.begin() + rowsAt);
  return file;
}

TEST_F(PictureFileTest, LongerInfoHeadersAndGapsBeforeTheRowsAreRead) {
  struct Case {
    uint32_t headerBytes;
    uint32_t used;
    uint32_t gap;
  };
  for (const Case& c :
       {Case{40, 0, 0}, Case{108, 0, 0}, Case{124, 0, 0}, Case{124, 0, 20}, Case{40, 7, 6}}) {
    SCOPED_TRACE(testing::Message() << c.headerBytes << " " << c.used << " " << c.gap);
    const std::vector<uint8_t> file = ForeignBitmapFile(c.headerBytes, c.used, c.gap);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before it is read back.
    std::ofstream(folder_ + "/f.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    std::vector<uint8_t> dib;
    ASSERT_TRUE(picture_file::ReadBitmapFile(Path("f.bmp").c_str(), &dib));
    // A plain 40-byte header, the full table of 256 entries, the rows.
    ASSERT_EQ(dib.size(), 40u + 256 * 4 + 8);
    EXPECT_EQ(shared::ReadU32LE(dib.data()), 40u);
    EXPECT_EQ(shared::ReadI32LE(dib.data() + 4), 3);
    EXPECT_EQ(shared::ReadI32LE(dib.data() + 8), 2);
    // The colour count is reset to 0, meaning the full table, because a short table is extended to
    // 256 entries.
    EXPECT_EQ(shared::ReadU32LE(dib.data() + 32), 0u);
    const uint32_t entries = c.used ? c.used : 256;
    // With 7 colours used, entry 6 is the last one from the file and holds 6, and entry 255 is
    // filled with zero. With a full table both lines look at entry 255.
    EXPECT_EQ(dib[40 + 4 * (entries - 1)], entries - 1);
    EXPECT_EQ(dib[40 + 4 * 255], c.used ? 0 : 255);
    const std::vector<uint8_t> rows(dib.end() - 8, dib.end());
    EXPECT_EQ(rows, (std::vector<uint8_t>{1, 2, 3, 0, 4, 5, 6, 0}));
    std::vector<uint8_t> stored;
    EXPECT_TRUE(picture_file::DibToStoredPicture(dib, &stored));
  }
}

TEST_F(PictureFileTest, OffsetsAndSizesPastTheFileAreRefused) {
  // The unspoilt file has its rows at 14 + 108 + 1024 = 1146 and is 1154 bytes long; each case
  // changes one thing in it.
  const std::vector<uint8_t> good = ForeignBitmapFile(108, 0, 0);
  const uint32_t rowsAt = shared::ReadU32LE(good.data() + 10);
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> spoil;
  };
  // The cut to 114 bytes ends inside the 108-byte header, which would reach 122. The header size
  // 64 does fit in the file, so it has to be refused for the value itself, and 257 is one more
  // than 8 bits can index.
  const Case cases[] = {
      {"rows offset past the end", [&](auto& f) { shared::PutU32LE(f.data() + 10, 0xFFFFFFF0u); }},
      {"rows offset inside the palette",
       [&](auto& f) { shared::PutU32LE(f.data() + 10, rowsAt - 4); }},
      {"rows cut short", [](auto& f) { f.resize(f.size() - 1); }},
      {"header longer than the file", [](auto& f) { f.resize(14 + 100); }},
      {"unknown header size", [](auto& f) { shared::PutU32LE(f.data() + 14, 64); }},
      {"more colours than the depth", [](auto& f) { shared::PutU32LE(f.data() + 46, 257); }},
      {"compressed rows", [](auto& f) { shared::PutU32LE(f.data() + 30, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh copy, so the changes don't add up.
    std::vector<uint8_t> file = good;
    c.spoil(file);
    std::ofstream(folder_ + "/bad.bmp", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    // The single 9 is a marker that shows both a cleared and a partly filled result after a
    // refusal.
    std::vector<uint8_t> dib{9};
    EXPECT_FALSE(picture_file::ReadBitmapFile(Path("bad.bmp").c_str(), &dib));
    EXPECT_EQ(dib, std::vector<uint8_t>{9}) << "the caller's DIB is left as it was";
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
  // Three pixels take 9 bytes, padded to 12, and the palette is gone. The comparison below stops
  // at byte 49 to leave out the padding.
  ASSERT_EQ(wide.size(), 40u + 12);
  const std::vector<uint8_t> pixels(wide.begin() + 40, wide.begin() + 49);
  // Each pixel is its palette entry {i, 2i, 3i}, so index 0xA becomes 10, 20, 30.
  EXPECT_EQ(pixels, (std::vector<uint8_t>{2, 4, 6, 10, 20, 30, 5, 10, 15}));
}

TEST_F(PictureFileTest, BrokenPicturesAndFilesAreRefused) {
  std::vector<uint8_t> dib;
  std::vector<uint8_t> shortPicture = StoredPicture(5, 3, 8);
  shortPicture.resize(shortPicture.size() - 1);
  EXPECT_FALSE(picture_file::StoredPictureToDib(shortPicture, &dib));
  EXPECT_FALSE(picture_file::StoredPictureToDib(StoredPicture(5, 3, 16), &dib));
  std::vector<uint8_t> otherForm = StoredPicture(5, 3, 8);
  // StoredPicture leaves this byte zero; the value 2 alone is enough for the picture to be
  // refused.
  otherForm[0] = 2;
  EXPECT_FALSE(picture_file::StoredPictureToDib(otherForm, &dib));
  // The text starts with the right two letters but is just 14 bytes long, the size of the file
  // header, so no info header follows.
  std::ofstream(folder_ + "/x.bmp") << "BMnot a bitmap";
  EXPECT_FALSE(picture_file::ReadBitmapFile(Path("x.bmp").c_str(), &dib));
  EXPECT_FALSE(picture_file::ReadBitmapFile(Path("none.bmp").c_str(), &dib));
}

// A picture written over an older one replaces it whole or not at all: a
// write the disk has no room for fails and leaves the old picture as it was.
TEST_F(PictureFileTest, AFailedWriteLeavesTheOldPictureWhole) {
  // The small picture's file takes 14 + 40 + 48 = 102 bytes and fits; the large one has 60000
  // bytes of rows and runs into the limit partway through.
  constexpr rlim_t kRoomBytes = 4096;
  std::vector<uint8_t> small;
  ASSERT_TRUE(picture_file::StoredPictureToDib(StoredPicture(5, 3, 24), &small));
  ASSERT_TRUE(picture_file::WriteBitmapFile(Path("p.bmp").c_str(), small));
  const std::vector<uint8_t> before = Bytes("p.bmp");
  std::vector<uint8_t> large;
  ASSERT_TRUE(picture_file::StoredPictureToDib(StoredPicture(200, 100, 24), &large));
  ASSERT_GT(large.size(), kRoomBytes);
  {
    // The limit lives in its own block, so it ends before the checks below.
    testsupport::FileSizeLimit limit(kRoomBytes);
    EXPECT_FALSE(picture_file::WriteBitmapFile(Path("p.bmp").c_str(), large));
  }
  EXPECT_EQ(Bytes("p.bmp"), before);
  // A count of one means that p.bmp is the folder's only entry.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_),
                          std::filesystem::directory_iterator()),
            1)
      << "the unfinished picture was left beside the old one";
}

}  // namespace
