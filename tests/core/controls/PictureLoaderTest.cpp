// Loading the image list's pictures: detection, fitting, the bitmap reader's
// checks, GIF and JPEG through the converter libraries loaded by name, and
// metafiles through the window layer's GDI.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "PictureBytes.h"
#include "PictureFiles.h"
#include "PictureLoader.h"
#include "ProcessStateGuard.h"
#include "TestSupport.h"
#include "bwgif/BwGif.h"
#include "bwgif/Converter.h"
#include "win/Gdi.h"
#include "win/GlobalMemory.h"
#include "win/Modules.h"
#include "win/Paint.h"
#include "win/Paths.h"

namespace picture_loader_test {

namespace pf = picturefiles;
using bxpicture::Extent;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// The colour of one pixel of an image.
COLORREF PixelOf(HBITMAP image, int x, int y) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  HGDIOBJ kept = SelectObject(dc, image);
  const COLORREF colour = GetPixel(dc, x, y);
  SelectObject(dc, kept);
  DeleteDC(dc);
  return colour;
}

bool Near(COLORREF a, COLORREF b, int tolerance) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
         std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// Picture files in a folder of their own, the converter libraries found
// through BW_LIBRARY_PATH.
class PictureLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("BW_LIBRARY_PATH");
    const std::optional<std::string> kept = path ? std::optional<std::string>(path) : std::nullopt;
    guard_.AtEnd([kept] {
      if (kept) {
        setenv("BW_LIBRARY_PATH", kept->c_str(), 1);
      } else {
        unsetenv("BW_LIBRARY_PATH");
      }
    });
    setenv("BW_LIBRARY_PATH", (testsupport::BinDir() + "/byname").c_str(), 1);
    folder_ = testsupport::TempRoot() + "/pictures";
    std::filesystem::create_directories(folder_);
    guard_.AtEnd([this] {
      std::error_code error;
      std::filesystem::remove_all(folder_, error);
    });
  }

  // An item naming a file written with the bytes.
  std::unique_ptr<CBxImageListItem> Item(const std::string& name, const pf::Bytes& bytes) {
    EXPECT_TRUE(pf::Write(folder_ + "/" + name, bytes));
    auto item = std::make_unique<CBxImageListItem>();
    item->path = win::WindowsPathFromLinux(folder_ + "/" + name);
    return item;
  }

  std::string folder_;
  testsupport::ProcessStateGuard guard_;
};

TEST(PictureBytes, TheFirstTwentyBytesAndThenTheLowerCasedPathTellTheFormat) {
  struct Case {
    const char* what;
    std::string head;
    std::u16string path;
    int format;
  };
  const std::string padding(20, 'x');
  const Case cases[] = {
      {"bitmap", "BM" + padding, u"a.gif", bxpicture::kBitmap},
      {"gif", "GIF89a" + padding, u"a.bmp", bxpicture::kGif},
      {"jfif at 6", "abcdefJFIF" + padding, u"a", bxpicture::kJpeg},
      {"ff d8", "\xFF\xD8" + padding, u"a", bxpicture::kJpeg},
      {"wmf in capitals", padding, u"C:\\P\\A.WMF", bxpicture::kMetafile},
      {"emf inside the path", padding, u"C:\\x.emf\\b", bxpicture::kMetafile},
      {"other", padding, u"a.bin", bxpicture::kNoPicture},
      {"19 bytes", "BM" + std::string(17, 'x'), u"a.wmf", bxpicture::kNoPicture},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto* bytes = reinterpret_cast<const uint8_t*>(c.head.data());
    EXPECT_EQ(bxpicture::DetectFormat({bytes, c.head.size()}, c.path), c.format);
  }
}

TEST(PictureBytes, FitSizeKeepsTheAspectRatioAndNeverAnswersBelowOne) {
  struct Case {
    Extent box, size, fitted;
  };
  const Case cases[] = {
      {{100, 50}, {200, 200}, {50, 50}},   // the height limits
      {{100, 50}, {400, 100}, {100, 25}},  // the width limits
      {{64, 64}, {32, 16}, {64, 32}},      // grows
      {{10, 10}, {1000, 1}, {10, 1}},      // 10 x 1 / 1000 is 0: at least 1
      {{10, 10}, {1, 1000}, {1, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size.cx << "x" << c.size.cy);
    EXPECT_EQ(bxpicture::FitSize(c.box, c.size), c.fitted);
  }
}

TEST(PictureBytes, AnOs2BitmapOfFourBitsGetsSixteenQuadsWithAZeroFourthByte) {
  std::vector<COLORREF> palette(16);
  for (int i = 0; i < 16; ++i) palette[i] = RGB(i * 16, 255 - i * 8, i + 1);
  const pf::Bytes file = pf::Bitmap4(3, 2, palette, {1, 2, 3, 4, 5, 15}, true);
  std::vector<uint8_t> dib;
  ASSERT_TRUE(bxpicture::ReadBitmapFile(file, &dib));
  bxpicture::DibLayout layout;
  ASSERT_TRUE(bxpicture::ReadDibLayout(dib, &layout));
  EXPECT_EQ(layout.colours, 16u);
  EXPECT_EQ(layout.pixelsAt, 40u + 16 * 4);
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    const uint8_t* quad = dib.data() + 40 + 4 * i;
    EXPECT_EQ(quad[0], GetBValue(palette[i]));
    EXPECT_EQ(quad[1], GetGValue(palette[i]));
    EXPECT_EQ(quad[2], GetRValue(palette[i]));
    EXPECT_EQ(quad[3], 0);
  }
  // The bottom row (stored first) holds indices 4, 5, 15.
  EXPECT_EQ(dib[layout.pixelsAt], 0x45);
  EXPECT_EQ(dib[layout.pixelsAt + 1], 0xF0);
}

// The bitmap reader used to take the pixels as following the colour table
// and to trust the headers' sizes: pixels come from the file header's
// offset, and every size must agree with the file.
TEST(PictureBytes, PixelsComeFromTheOffsetAndSizesThatPassTheFileAreRefused) {
  const pf::Bytes gapped = pf::Bitmap24(
      2, 2, [](int x, int) { return x ? kBlue : kRed; }, 12);
  std::vector<uint8_t> dib;
  ASSERT_TRUE(bxpicture::ReadBitmapFile(gapped, &dib));
  ASSERT_EQ(dib.size(), 40u + 2 * 8);
  EXPECT_EQ(dib[40], 0);    // the first pixel is red: blue byte 0
  EXPECT_EQ(dib[42], 255);  // red byte
  EXPECT_EQ(dib[43], 255);  // the second is blue

  const pf::Bytes good = pf::Bitmap24(4, 4, [](int, int) { return kGreen; });
  std::vector<COLORREF> palette(16, kRed);
  const pf::Bytes good4 = pf::Bitmap4(4, 4, palette, std::vector<uint8_t>(16, 1), false);
  const pf::Bytes goodOs2 = pf::Bitmap4(4, 4, palette, std::vector<uint8_t>(16, 1), true);
  const auto with = [](pf::Bytes bytes, size_t at, uint32_t value, int width) {
    for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    return bytes;
  };
  struct Case {
    const char* what;
    pf::Bytes bytes;
  };
  const Case cases[] = {
      {"offset past the file", with(good, 10, 5000, 4)},
      {"offset inside the headers", with(good, 10, 30, 4)},
      {"header size past the file", with(good, 14, 4000, 4)},
      {"header size between core and info", with(good, 14, 20, 4)},
      {"rows past the file", with(good, 22, 400, 4)},
      {"width past the file", with(good, 18, 0x7000, 4)},
      {"negative width", with(good, 18, 0xFFFFFFFF, 4)},
      {"zero height", with(good, 22, 0, 4)},
      {"colour count beyond the bit count", with(good4, 46, 17, 4)},
      {"colour table over the pixels", with(good4, 10, 54 + 8, 4)},
      {"compressed", with(good4, 30, 2, 4)},
      {"16 bits", with(good, 28, 16, 2)},
      {"os2 rows past the file", with(goodOs2, 20, 300, 2)},
      {"os2 offset inside the triples", with(goodOs2, 10, 40, 4)},
      {"cut", pf::Bytes(good.begin(), good.end() - 1)},
      {"only the headers", pf::Bytes(good.begin(), good.begin() + 54)},
  };
  EXPECT_TRUE(bxpicture::ReadBitmapFile(good, &dib));
  EXPECT_TRUE(bxpicture::ReadBitmapFile(good4, &dib));
  EXPECT_TRUE(bxpicture::ReadBitmapFile(goodOs2, &dib));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(bxpicture::ReadBitmapFile(c.bytes, &dib));
    EXPECT_TRUE(dib.empty());
  }
}

TEST_F(PictureLoading, ANewItemIsEnabledAndNotLoaded) {
  CBxImageListItem item;
  EXPECT_EQ(item.flags, 0x3FC01u);
  EXPECT_EQ(item.Format(), bxpicture::kUnloaded);
  EXPECT_EQ(item.image, nullptr);
}

TEST_F(PictureLoading, ABitmapLoadsFittedWithItsPixelsFromTheOffset) {
  auto item = Item("pic.bmp", pf::Bitmap24(
                                  20, 10, [](int x, int) { return x < 10 ? kRed : kBlue; }, 8));
  ASSERT_EQ(item->LoadPicture(40, 40, kWhite, true), kBxPictureLoaded);
  EXPECT_EQ(item->Format(), bxpicture::kBitmap);
  EXPECT_TRUE(item->Opaque());
  int width = 0, height = 0;
  item->PictureSize(&width, &height);
  EXPECT_EQ(width, 40);
  EXPECT_EQ(height, 20);
  EXPECT_EQ(PixelOf(item->image, 2, 10), kRed);
  EXPECT_EQ(PixelOf(item->image, 37, 10), kBlue);
  // The stored path is the full one, the name's position in bits 2-9.
  EXPECT_EQ(item->path.substr(static_cast<size_t>(item->FileNameAt())), u"pic.bmp");
  // The same fitted size keeps the image; another loads again.
  HBITMAP first = item->image;
  EXPECT_EQ(item->GetPicture(40, 30, kWhite, true), first);
  HBITMAP second = item->GetPicture(20, 20, kWhite, true);
  ASSERT_NE(second, nullptr);
  item->PictureSize(&width, &height);
  EXPECT_EQ(width, 20);
  EXPECT_EQ(height, 10);
}

TEST_F(PictureLoading, AnOs2BitmapOfFourBitsShowsItsPalette) {
  std::vector<COLORREF> palette(16, 0);
  palette[3] = kGreen;
  palette[9] = kRed;
  std::vector<uint8_t> indices(64, 3);
  for (int i = 0; i < 8; ++i) indices[i] = 9;  // the top row
  auto item = Item("os2.bmp", pf::Bitmap4(8, 8, palette, indices, true));
  ASSERT_EQ(item->LoadPicture(8, 8, kWhite, true), kBxPictureLoaded);
  EXPECT_EQ(PixelOf(item->image, 4, 0), kRed);
  EXPECT_EQ(PixelOf(item->image, 4, 5), kGreen);
}

TEST_F(PictureLoading, AnswersForFilesThatGiveNoPicture) {
  // A file that is not a picture is not tried again.
  auto text = Item("notes.txt", pf::Bytes(100, 'a'));
  EXPECT_EQ(text->LoadPicture(32, 32, kWhite, true), kBxPictureNotAPicture);
  EXPECT_EQ(text->Format(), bxpicture::kNoPicture);
  EXPECT_EQ(text->GetPicture(32, 32, kWhite, true), nullptr);
  EXPECT_EQ(text->Format(), bxpicture::kNoPicture);
  // A missing file.
  CBxImageListItem missing;
  missing.path = win::WindowsPathFromLinux(folder_ + "/none.bmp");
  EXPECT_EQ(missing.LoadPicture(32, 32, kWhite, true), kBxPictureNoImage);
  EXPECT_EQ(missing.Format(), bxpicture::kNoPicture);
  // A side below 4: detected, not read, left to be loaded later.
  auto small = Item("small.bmp", pf::Bitmap24(4, 4, [](int, int) { return kRed; }));
  EXPECT_EQ(small->LoadPicture(3, 40, kWhite, true), kBxPictureTooSmall);
  EXPECT_EQ(small->Format(), bxpicture::kUnloaded);
  EXPECT_EQ(small->GetPicture(0, 40, kWhite, true), nullptr);
  // A damaged bitmap: no image, and a later request tries again.
  pf::Bytes damaged = pf::Bitmap24(4, 4, [](int, int) { return kRed; });
  damaged[10] = 0xFF;
  auto broken = Item("broken.bmp", damaged);
  EXPECT_EQ(broken->LoadPicture(32, 32, kWhite, true), kBxPictureNoImage);
  EXPECT_EQ(broken->GetPicture(32, 32, kWhite, true), nullptr);
  EXPECT_EQ(broken->Format(), bxpicture::kUnloaded);
}

TEST_F(PictureLoading, AJpegLoadsThroughItsConverterWhichIsReleasedAfterwards) {
  const pf::Bytes jpeg = pf::Jpeg(32, 16, [](int x, int) { return x < 16 ? kRed : kBlue; });
  auto item = Item("photo.jpg", jpeg);
  ASSERT_EQ(item->LoadPicture(64, 64, kWhite, true), kBxPictureLoaded);
  EXPECT_EQ(item->Format(), bxpicture::kJpeg);
  EXPECT_TRUE(item->Opaque());
  int width = 0, height = 0;
  item->PictureSize(&width, &height);
  EXPECT_EQ(width, 64);
  EXPECT_EQ(height, 32);
  EXPECT_TRUE(Near(PixelOf(item->image, 8, 16), kRed, 40));
  EXPECT_TRUE(Near(PixelOf(item->image, 56, 16), kBlue, 40));
  EXPECT_EQ(GetModuleHandleW(bwgif::kJpegLibraryName), nullptr);
  // Cut: no picture.
  auto cut = Item("cut.jpg", pf::Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() / 2));
  EXPECT_EQ(cut->LoadPicture(64, 64, kWhite, true), kBxPictureNoImage);
  // Cut inside the image data, past the tables: libjpeg only warns and
  // fills the rest, which is still no whole picture.
  const pf::Bytes large = pf::Jpeg(
      256, 256, [](int x, int y) { return static_cast<COLORREF>(RGB(x, y, (x * y) & 0xFF)); });
  auto cutScan =
      Item("cutscan.jpg", pf::Bytes(large.begin(), large.begin() + large.size() * 9 / 10));
  EXPECT_EQ(cutScan->LoadPicture(64, 64, kWhite, true), kBxPictureNoImage);
  // Stray bytes between the first segment and the next marker only warn:
  // the picture is whole and loads.
  ASSERT_EQ(jpeg[2], 0xFF);
  const size_t next = 4 + (size_t{jpeg[4]} << 8 | jpeg[5]);
  pf::Bytes stray(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(next));
  stray.insert(stray.end(), {0x00, 0x11, 0x22});
  stray.insert(stray.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(next), jpeg.end());
  auto extra = Item("stray.jpg", stray);
  ASSERT_EQ(extra->LoadPicture(64, 64, kWhite, true), kBxPictureLoaded);
  EXPECT_TRUE(Near(PixelOf(extra->image, 8, 16), kRed, 40));
}

// Four-channel JPEGs of Adobe's programs (inverted inks, stored as CMYK or
// as YCCK) load in their colours: red, green, blue and grey quarters.
TEST_F(PictureLoading, CmykAndYcckJpegsLoadInTheirColours) {
  const auto quarters = [](int x, int y) -> COLORREF {
    if (y < 16) return x < 16 ? kRed : kGreen;
    return x < 16 ? kBlue : RGB(128, 128, 128);
  };
  for (bool ycck : {false, true}) {
    SCOPED_TRACE(ycck ? "YCCK" : "CMYK");
    auto item = Item(ycck ? "ycck.jpg" : "cmyk.jpg", pf::CmykJpeg(32, 32, quarters, ycck));
    ASSERT_EQ(item->LoadPicture(32, 32, kWhite, true), kBxPictureLoaded);
    EXPECT_TRUE(item->Opaque());
    EXPECT_TRUE(Near(PixelOf(item->image, 6, 6), kRed, 24));
    EXPECT_TRUE(Near(PixelOf(item->image, 26, 6), kGreen, 24));
    EXPECT_TRUE(Near(PixelOf(item->image, 6, 26), kBlue, 24));
    EXPECT_TRUE(Near(PixelOf(item->image, 26, 26), RGB(128, 128, 128), 24));
  }
}

// A file the system cannot read (reading this process's memory file from
// its start fails) is a file error, not an exception out of the load.
TEST_F(PictureLoading, AFileThatCannotBeReadIsAFileError) {
  auto item = std::make_unique<CBxImageListItem>();
  item->path = win::WindowsPathFromLinux("/proc/self/mem");
  EXPECT_EQ(item->LoadPicture(64, 64, kWhite, true), kBxPictureFileError);
}

TEST_F(PictureLoading, WithoutTheJpegConverterTheLoadAnswers2AndNoLibraryStaysLoaded) {
  unsetenv("BW_LIBRARY_PATH");
  auto item = Item("photo.jpg", pf::Jpeg(8, 8, [](int, int) { return kRed; }));
  const SIZE_T blocks = BwCountGlobalBlocks();
  EXPECT_EQ(item->LoadPicture(16, 16, kWhite, true), kBxPictureNoImage);
  EXPECT_EQ(item->image, nullptr);
  EXPECT_EQ(item->Format(), bxpicture::kJpeg);  // kept: a later request may try again
  EXPECT_EQ(GetModuleHandleW(bwgif::kJpegLibraryName), nullptr);
  EXPECT_EQ(BwCountGlobalBlocks(), blocks);
}

TEST_F(PictureLoading, ATransparentGifIsComposedOverTheBackgroundAndIsNotOpaque) {
  // A 4 x 4 picture: the left half index 1 (red), the right half index 2,
  // the transparent one.
  std::vector<uint8_t> indices(16);
  for (int i = 0; i < 16; ++i) indices[i] = (i % 4) < 2 ? 1 : 2;
  const std::vector<COLORREF> palette{0, kRed, kBlue};
  auto item = Item("clear.gif", pf::Gif(4, 4, palette, indices, 2));
  const SIZE_T blocks = BwCountGlobalBlocks();
  ASSERT_EQ(item->LoadPicture(8, 8, kGreen, true), kBxPictureLoaded);
  EXPECT_EQ(BwCountGlobalBlocks(), blocks);  // every converter block freed
  EXPECT_EQ(item->Format(), bxpicture::kGif);
  EXPECT_FALSE(item->Opaque());
  EXPECT_EQ(PixelOf(item->image, 1, 4), kRed);
  EXPECT_EQ(PixelOf(item->image, 6, 4), kGreen);
  // Without a transparent colour the picture is opaque.
  auto plain = Item("plain.gif", pf::Gif(4, 4, palette, indices, -1));
  ASSERT_EQ(plain->LoadPicture(8, 8, kGreen, true), kBxPictureLoaded);
  EXPECT_TRUE(plain->Opaque());
  EXPECT_EQ(PixelOf(plain->image, 6, 4), kBlue);
  EXPECT_EQ(GetModuleHandleW(bwgif::kLibraryName), nullptr);
  // A reset keeps only the enabled bit and marks the picture not loaded.
  item->ResetPicture();
  EXPECT_EQ(item->image, nullptr);
  EXPECT_EQ(item->flags, 0x3FC01u);
  // Cut: no picture.
  const pf::Bytes gif = pf::Gif(4, 4, palette, indices, 2);
  auto cut = Item("cut.gif", pf::Bytes(gif.begin(), gif.end() - 6));
  EXPECT_EQ(cut->LoadPicture(8, 8, kGreen, true), kBxPictureNoImage);
}

TEST_F(PictureLoading, ABlockAConverterReportsForSeveralFramesIsFreedOnce) {
  const SIZE_T before = BwCountGlobalBlocks();
  HGLOBAL shared = GlobalAlloc(GMEM_MOVEABLE, 16);
  HGLOBAL mask = GlobalAlloc(GMEM_MOVEABLE, 16);
  bwgif::ConverterRecord record;
  record.frames[0] = record.frames[1] = record.frames[5] = shared;
  record.masks[0] = shared;
  record.masks[1] = record.masks[2] = mask;
  BxFreeConverterBlocks(&record, 0);
  EXPECT_EQ(BwCountGlobalBlocks(), before);
  for (int i = 0; i < bwgif::kMaxFrames; ++i) {
    EXPECT_EQ(record.frames[i], nullptr);
    EXPECT_EQ(record.masks[i], nullptr);
  }
}

// Through the load: a GIF converter that hands one block for its first
// three frames (and one mask for their masks) has each block freed once,
// and the picture is its first frame composed over the background.
TEST_F(PictureLoading, AGifWhoseConverterReportsOneBlockForSeveralFramesFreesItOnce) {
  setenv("BW_LIBRARY_PATH", (testsupport::BinDir() + "/sharedframegif").c_str(), 1);
  std::vector<uint8_t> indices(16, 1);
  auto item = Item("frames.gif", pf::Gif(4, 4, {0, kRed}, indices, -1));
  const SIZE_T blocks = BwCountGlobalBlocks();
  ASSERT_EQ(item->LoadPicture(8, 8, kGreen, true), kBxPictureLoaded);
  EXPECT_EQ(BwCountGlobalBlocks(), blocks);
  EXPECT_EQ(item->Format(), bxpicture::kGif);
  EXPECT_FALSE(item->Opaque());
  EXPECT_EQ(PixelOf(item->image, 1, 4), kRed);
  EXPECT_EQ(PixelOf(item->image, 6, 4), kGreen);
  EXPECT_EQ(GetModuleHandleW(bwgif::kLibraryName), nullptr);
}

// A JPEG converter without its destruct entry converts nothing: the load
// answers 2, keeps the format for a later try and leaves no library
// loaded.
TEST_F(PictureLoading, AJpegConverterMissingAnEntryAnswers2AndStaysNotLoaded) {
  setenv("BW_LIBRARY_PATH", (testsupport::BinDir() + "/partialjpeg").c_str(), 1);
  auto item = Item("photo.jpg", pf::Jpeg(8, 8, [](int, int) { return kRed; }));
  const SIZE_T blocks = BwCountGlobalBlocks();
  EXPECT_EQ(item->LoadPicture(16, 16, kWhite, true), kBxPictureNoImage);
  EXPECT_EQ(item->image, nullptr);
  EXPECT_EQ(item->Format(), bxpicture::kJpeg);
  EXPECT_EQ(GetModuleHandleW(bwgif::kJpegLibraryName), nullptr);
  EXPECT_EQ(BwCountGlobalBlocks(), blocks);
}

// A JPEG converter that also hands masks and a second frame: the picture
// is its first frame, and every block it handed is freed.
TEST_F(PictureLoading, AJpegConverterHandingMasksAndFramesHasEveryBlockFreed) {
  setenv("BW_LIBRARY_PATH", (testsupport::BinDir() + "/maskedjpeg").c_str(), 1);
  auto item = Item("photo.jpg", pf::Jpeg(8, 8, [](int, int) { return kRed; }));
  const SIZE_T blocks = BwCountGlobalBlocks();
  ASSERT_EQ(item->LoadPicture(8, 8, kWhite, true), kBxPictureLoaded);
  EXPECT_EQ(BwCountGlobalBlocks(), blocks);
  EXPECT_EQ(PixelOf(item->image, 1, 1), kRed);
  EXPECT_EQ(PixelOf(item->image, 6, 6), kRed);
}

// Detection through the load: a file of 19 bytes is no picture whatever
// its name and first bytes; "JFIF" at offset 6 makes a JPEG whatever the
// name, so a whole one loads and damaged bytes after it give no image.
TEST_F(PictureLoading, NineteenBytesAreNoPictureAndJfifAtSixIsAJpegWhateverTheName) {
  pf::Bytes nineteen{'B', 'M'};
  nineteen.resize(19, 'x');
  auto small = Item("short.wmf", nineteen);
  EXPECT_EQ(small->LoadPicture(32, 32, kWhite, true), kBxPictureNotAPicture);
  EXPECT_EQ(small->Format(), bxpicture::kNoPicture);

  const pf::Bytes jpeg = pf::Jpeg(16, 16, [](int, int) { return kBlue; });
  ASSERT_EQ(std::string(jpeg.begin() + 6, jpeg.begin() + 10), "JFIF");
  auto named = Item("photo.txt", jpeg);
  ASSERT_EQ(named->LoadPicture(16, 16, kWhite, true), kBxPictureLoaded);
  EXPECT_EQ(named->Format(), bxpicture::kJpeg);
  EXPECT_TRUE(Near(PixelOf(named->image, 8, 8), kBlue, 40));

  pf::Bytes header(6, 0);
  header.insert(header.end(), {'J', 'F', 'I', 'F'});
  header.resize(40, 0);
  auto fake = Item("fake.bmp", header);
  EXPECT_EQ(fake->LoadPicture(16, 16, kWhite, true), kBxPictureNoImage);
  EXPECT_EQ(fake->Format(), bxpicture::kJpeg);
}

TEST_F(PictureLoading, APlainMetafileNamedInCapitalsLoadsTheSameBytesElsewhereAreNoPicture) {
  const pf::Bytes plain = pf::WindowsMetafile(pf::FilledRectangle(100, 50, kRed, 0, 0, 50, 50));
  auto item = Item("A.WMF", plain);
  ASSERT_EQ(item->LoadPicture(40, 40, kWhite, true), kBxPictureLoaded);
  EXPECT_EQ(item->Format(), bxpicture::kMetafile);
  int width = 0, height = 0;
  item->PictureSize(&width, &height);
  EXPECT_EQ(width, 40);  // fitted to the window's 100 x 50
  EXPECT_EQ(height, 20);
  EXPECT_EQ(PixelOf(item->image, 5, 10), kRed);
  EXPECT_EQ(PixelOf(item->image, 35, 10), kWhite);
  auto other = Item("a.bin", plain);
  EXPECT_EQ(other->LoadPicture(40, 40, kWhite, true), kBxPictureNotAPicture);
}

TEST_F(PictureLoading, APlaceableMetafileIsFittedToItsBoxAndDamagedOnesGiveNoPicture) {
  const pf::Records records = pf::FilledRectangle(200, 200, kBlue, 0, 100, 200, 200);
  auto item = Item("place.wmf", pf::PlaceableMetafile(records, 200, 200));
  ASSERT_EQ(item->LoadPicture(30, 60, kWhite, true), kBxPictureLoaded);
  int width = 0, height = 0;
  item->PictureSize(&width, &height);
  EXPECT_EQ(width, 30);
  EXPECT_EQ(height, 30);
  EXPECT_EQ(PixelOf(item->image, 15, 5), kWhite);
  EXPECT_EQ(PixelOf(item->image, 15, 25), kBlue);

  pf::Bytes passing = pf::PlaceableMetafile(records, 200, 200);
  passing[22 + 18] = 0xF0;  // the first record's size passes the file
  pf::Bytes cut = pf::PlaceableMetafile(records, 200, 200);
  cut.resize(cut.size() - 4);
  pf::Bytes header = pf::PlaceableMetafile(records, 200, 200);
  header.resize(40);
  for (const auto& [name, bytes] : {std::pair{"passing.wmf", passing}, std::pair{"cut.wmf", cut},
                                    std::pair{"header.wmf", header}}) {
    SCOPED_TRACE(name);
    auto damaged = Item(name, bytes);
    EXPECT_EQ(damaged->LoadPicture(30, 30, kWhite, true), kBxPictureNoImage);
  }
}

// An enhanced metafile of 100 x 100 units: a red brush and a rectangle over
// (0, 0, 50, 100), then extra record bytes before the end record.
pf::Bytes EnhancedMetafile(const std::vector<uint32_t>& extra) {
  std::vector<uint32_t> words = {39,   24, 1, 0 /*BS_SOLID*/,
                                 kRed, 0,      // CREATEBRUSHINDIRECT
                                 37,   12, 1,  // SELECTOBJECT
                                 43,   24, 0, 0,
                                 50,   100};  // RECTANGLE
  words.insert(words.end(), extra.begin(), extra.end());
  for (uint32_t w : {14u, 20u, 0u, 16u, 20u}) words.push_back(w);  // EOF
  std::vector<uint32_t> header = {1,
                                  88,
                                  0,
                                  0,
                                  100,
                                  100,
                                  0,
                                  0,
                                  100,
                                  100,
                                  0x464D4520,
                                  0x10000,
                                  static_cast<uint32_t>(88 + 4 * words.size()),
                                  5,
                                  2};
  header.resize(22, 0);
  header.insert(header.end(), words.begin(), words.end());
  pf::Bytes bytes;
  for (uint32_t w : header) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(w >> (8 * i)));
  }
  return bytes;
}

// A metafile whose play stops at a record that does not fit gives no
// picture, even though its records' sizes lead to its end record.
TEST_F(PictureLoading, AnEnhancedMetafileWhosePlayStopsEarlyIsNoPicture) {
  auto good = Item("good.emf", EnhancedMetafile({}));
  ASSERT_EQ(good->LoadPicture(40, 40, kWhite, true), kBxPictureLoaded);
  EXPECT_EQ(PixelOf(good->image, 5, 20), kRed);
  EXPECT_EQ(PixelOf(good->image, 35, 20), kWhite);
  // A polygon claiming 1,000 points in a record with room for one.
  auto stops = Item("stops.emf", EnhancedMetafile({86, 32, 0, 0, 0, 0, 1000, 0}));
  EXPECT_EQ(stops->LoadPicture(40, 40, kWhite, true), kBxPictureNoImage);
  EXPECT_EQ(stops->image, nullptr);
}

// The converter directly: a few bytes that claim twenty frames of a huge
// logical screen get no more frames than the decode's budget holds, and
// frames of a small screen are all made.
TEST_F(PictureLoading, TheGifConverterMakesNoMoreFramesThanItsPixelBudget) {
  struct Case {
    const char* what;
    uint16_t width, height;
    int fewest, most;  // frames made
  };
  const Case cases[] = {
      {"huge screen", 0xFFFF, 256, 1, 10},
      {"small screen", 64, 64, 20, 20},
  };
  HMODULE library = LoadLibraryW(bwgif::kLibraryName);
  ASSERT_NE(library, nullptr);
  auto construct = reinterpret_cast<bwgif::ConstructGifEntry>(
      GetProcAddress(library, bwgif::kConstructGifEntry));
  auto convert = reinterpret_cast<bwgif::ConvertTransparentGifEntry>(
      GetProcAddress(library, bwgif::kConvertTransparentGifEntry));
  ASSERT_TRUE(construct && convert);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pf::Bytes gif = {'G', 'I', 'F', '8', '9', 'a'};
    for (uint16_t v : {c.width, c.height}) {
      gif.push_back(static_cast<uint8_t>(v));
      gif.push_back(static_cast<uint8_t>(v >> 8));
    }
    // A global table of two colours, then twenty frames of one pixel.
    for (uint8_t b : {0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF}) gif.push_back(b);
    for (int i = 0; i < 20; ++i) {
      for (uint8_t b : {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0}) gif.push_back(b);
    }
    gif.push_back(0x3B);
    bwgif::ConverterRecord record;
    record.depth = 8;
    record.converter = construct(0);
    record.self = &record;
    bwgif::InputRecord input;
    input.size = static_cast<uint32_t>(gif.size());
    input.data = gif.data();
    uint8_t area[8] = {};
    convert(&record, &input, 1, area);
    EXPECT_EQ(input.result, bwgif::kConvertedResult);
    int made = 0;
    while (made < bwgif::kMaxFrames && record.frames[made]) ++made;
    EXPECT_GE(made, c.fewest);
    EXPECT_LE(made, c.most);
    BxFreeConverterBlocks(&record, 0);
  }
  FreeLibrary(library);
}

// Within a session the converter stays loaded from the first picture that
// needs it to the end of the outermost session; then nothing stays loaded.
TEST_F(PictureLoading, AConverterSessionHoldsTheConvertersUntilItsEnd) {
  auto first = Item("one.jpg", pf::Jpeg(16, 16, [](int, int) { return kRed; }));
  auto second = Item("two.jpg", pf::Jpeg(16, 16, [](int, int) { return kBlue; }));
  {
    BxConverterSession outer;
    EXPECT_EQ(GetModuleHandleW(bwgif::kJpegLibraryName), nullptr);  // not before it is needed
    {
      BxConverterSession inner;
      ASSERT_EQ(first->LoadPicture(16, 16, kWhite, true), kBxPictureLoaded);
    }
    EXPECT_NE(GetModuleHandleW(bwgif::kJpegLibraryName), nullptr);
    ASSERT_EQ(second->LoadPicture(16, 16, kWhite, true), kBxPictureLoaded);
    EXPECT_TRUE(Near(PixelOf(second->image, 8, 8), kBlue, 40));
  }
  EXPECT_EQ(GetModuleHandleW(bwgif::kJpegLibraryName), nullptr);
  // A session without the converter: every load answers 2, and nothing is
  // loaded afterwards either.
  unsetenv("BW_LIBRARY_PATH");
  {
    BxConverterSession session;
    EXPECT_EQ(first->LoadPicture(16, 16, kWhite, true), kBxPictureNoImage);
    EXPECT_EQ(second->LoadPicture(16, 16, kWhite, true), kBxPictureNoImage);
  }
  EXPECT_EQ(GetModuleHandleW(bwgif::kJpegLibraryName), nullptr);
}

}  // namespace picture_loader_test
