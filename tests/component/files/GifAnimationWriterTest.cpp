// The animated GIF writer: files decoded again by giflib, and the bytes of
// the graphic control extensions and colour tables it writes.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "files/GifAnimationWriter.h"
#include "win/Paths.h"

namespace {

// Output callback for giflib, which passes back the vector given to EGifOpen as UserData. It must
// return the full length, because giflib takes any other count as a failed write.
int WriteToVector(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

// A one-image GIF as the converter writes it: a global table of the given
// RGB colours (padded to a power of two with black), a 4 x 2 image whose
// pixel i shows colour i % count.
std::vector<uint8_t> SourceGif(const std::vector<uint32_t>& colours) {
  // Starts at 1 because a GIF colour table has at least two entries. Five colours give 3 bits and
  // so a table of 8 entries; GifMakeMapObject accepts only powers of two.
  int bits = 1;
  while ((1 << bits) < static_cast<int>(colours.size())) ++bits;
  ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
  for (size_t i = 0; i < colours.size(); ++i) {
    map->Colors[i] = GifColorType{static_cast<GifByteType>(colours[i] >> 16),
                                  static_cast<GifByteType>(colours[i] >> 8),
                                  static_cast<GifByteType>(colours[i])};
  }
  std::vector<uint8_t> out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteToVector, &error);
  EGifPutScreenDesc(gif, 4, 2, 8, 0, map);
  // The null colour map leaves the image without a local table, so its colours come from the
  // global one alone.
  EGifPutImageDesc(gif, 0, 0, 4, 2, false, nullptr);
  GifPixelType pixels[8];
  for (int i = 0; i < 8; ++i) pixels[i] = static_cast<GifPixelType>(i % colours.size());
  // One call passes both rows, since giflib counts pixels against the whole image, here 4 x 2 = 8.
  EGifPutLine(gif, pixels, 8);
  // Closing writes the trailer through the callback, so the vector is complete only after this
  // call.
  EGifCloseFile(gif, &error);
  // giflib made its own copy of the map for the screen descriptor, so this one is still ours to
  // free.
  GifFreeMapObject(map);
  return out;
}

// Lets a unique_ptr own a decoded file, so an assertion that leaves a test early still closes it.
// The pointer skips the deleter when it is null, as after a failed open.
struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using DecodedGif = std::unique_ptr<GifFileType, GifCloser>;

DecodedGif Decode(const std::string& path) {
  int error = 0;
  DecodedGif gif(DGifOpenFileName(path.c_str(), &error));
  // Reads every image into memory. A file that fails to decode is closed and returned as null, so
  // callers have one check for both a failed open and bad contents.
  if (gif && DGifSlurp(gif.get()) != GIF_OK) gif.reset();
  return gif;
}

// The graphic control block of a decoded frame (4 bytes), or null.
const ExtensionBlock* GraphicControl(const SavedImage& image) {
  // giflib stores the extensions that precede an image with that image, so the search covers one
  // frame's blocks and returns the first match. The result points into the decoded file and is
  // valid only while that file is open.
  for (int i = 0; i < image.ExtensionBlockCount; ++i) {
    if (image.ExtensionBlocks[i].Function == GRAPHICS_EXT_FUNC_CODE) {
      return &image.ExtensionBlocks[i];
    }
  }
  return nullptr;
}

class GifAnimationWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the generated name over the X characters, so this must be a writable array.
    // Each test gets a folder of its own.
    char folder[] = "/tmp/bwgifanimXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
    path_ = folder_ + "/anim.gif";
    // The writer takes the Windows form of the path, while giflib and the streams read the same
    // file by its Linux form.
    windowsPath_ = win::WindowsPathFromLinux(path_);
  }
  void TearDown() override {
    // The file goes first because rmdir removes only an empty folder. A test that wrote no file
    // makes this call fail harmlessly.
    std::remove(path_.c_str());
    rmdir(folder_.c_str());
  }
  std::vector<uint8_t> FileBytes() const {
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::string folder_;
  std::string path_;
  std::u16string windowsPath_;
};

TEST_F(GifAnimationWriterTest, ThreeFramesDecodeAsAnEndlessLoopOnTheGivenScreen) {
  GifAnimationWriter writer;
  // The screen is 30 x 20 although each source is only 4 x 2, so the size checked below can only
  // come from this call.
  ASSERT_EQ(writer.Open(windowsPath_.c_str(), 30, 20, 0, 0), 1);
  const std::vector<uint32_t> palettes[] = {
      {0xFFFFFF, 0xFF0000}, {0xFFFFFF, 0x00FF00, 0x0000FF}, {0x123456, 0xABCDEF}};
  for (const std::vector<uint32_t>& palette : palettes) {
    const std::vector<uint8_t> source = SourceGif(palette);
    ASSERT_EQ(writer.AddFrame(source.data(), source.size(), 10, 0, 0, 0), 1);
  }
  ASSERT_EQ(writer.Finish(), 1);

  DecodedGif gif = Decode(path_);
  ASSERT_NE(gif, nullptr);
  EXPECT_EQ(gif->SWidth, 30);
  EXPECT_EQ(gif->SHeight, 20);
  ASSERT_EQ(gif->ImageCount, 3);
  // The looping extension opens the file, before the first frame's blocks.
  ASSERT_GE(gif->SavedImages[0].ExtensionBlockCount, 2);
  // giflib hands back the application block and its data as two separate entries: the 11-byte
  // identifier first, then a 3-byte sub-block with the id 1 and the loop count, low byte first.
  const ExtensionBlock& application = gif->SavedImages[0].ExtensionBlocks[0];
  EXPECT_EQ(application.Function, APPLICATION_EXT_FUNC_CODE);
  ASSERT_EQ(application.ByteCount, 11);
  EXPECT_EQ(std::memcmp(application.Bytes, "NETSCAPE2.0", 11), 0);
  const ExtensionBlock& loop = gif->SavedImages[0].ExtensionBlocks[1];
  ASSERT_EQ(loop.ByteCount, 3);
  EXPECT_EQ(loop.Bytes[0], 1);
  EXPECT_EQ(loop.Bytes[1] | (loop.Bytes[2] << 8), 0) << "loop count 0: for ever";
  // Every frame shows its own colours: pixel 1 is palette entry 1.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const SavedImage& image = gif->SavedImages[i];
    ASSERT_NE(image.ImageDesc.ColorMap, nullptr);
    // Pixel 1 of a source has index 1, and entry 1 differs in all three palettes. Frames that
    // shared one table would therefore show a wrong colour in at least two of them.
    const GifColorType c = image.ImageDesc.ColorMap->Colors[image.RasterBits[1]];
    EXPECT_EQ(uint32_t(c.Red << 16 | c.Green << 8 | c.Blue), palettes[i][1]);
  }
  // 0x3B is the GIF trailer, which must be the last byte once Finish has succeeded.
  EXPECT_EQ(FileBytes().back(), 0x3B);
}

TEST_F(GifAnimationWriterTest, WithoutTransparencyTheControlBlockDisposesAndHasIndexZero) {
  GifAnimationWriter writer;
  // White is passed as the transparent colour but the flag before it is 0, so the white entry 1 in
  // the source must not be chosen.
  ASSERT_EQ(writer.Open(windowsPath_.c_str(), 4, 2, 0, 0xFFFFFF), 1);
  const std::vector<uint8_t> source = SourceGif({0x000000, 0xFFFFFF});
  // The two bytes of the delay differ, so a swapped byte order would show in the check below.
  ASSERT_EQ(writer.AddFrame(source.data(), source.size(), 0x1234, 0, 0, 0), 1);
  ASSERT_EQ(writer.Finish(), 1);
  DecodedGif gif = Decode(path_);
  ASSERT_NE(gif, nullptr);
  const ExtensionBlock* control = GraphicControl(gif->SavedImages[0]);
  ASSERT_NE(control, nullptr);
  ASSERT_EQ(control->ByteCount, 4);
  // 0x08 is disposal method 2, restore to background, shifted left by two bits; bit 0, the
  // transparency flag, is clear.
  EXPECT_EQ(control->Bytes[0], 0x08);
  EXPECT_EQ(control->Bytes[1] | (control->Bytes[2] << 8), 0x1234);
  EXPECT_EQ(control->Bytes[3], 0);
}

// Only an entry equal to the transparent colour is made transparent: a
// palette without one keeps every colour visible (packed 0x08, index 0).
TEST_F(GifAnimationWriterTest, TheTransparentIndexIsTheLowestEntryOfTheTransparentColour) {
  constexpr uint32_t kKey = 0x00FF00;  // RGB of the transparent colour
  // A COLORREF keeps red in its low byte, while the palette values keep it in the high one. Pure
  // green is the same number in both orders; another key would need red and blue exchanged here.
  constexpr COLORREF kKeyRef = 0x00FF00;
  struct Case {
    const char* name;
    std::vector<uint32_t> palette;
    int index;
    uint8_t packed;
    uint8_t written;
  };
  // An index of 255 means no entry was found, and then 0 is written with the flag clear. In the
  // first case entries 5 and 9 both match, so 5 is taken and the packed byte is 0x08 plus the
  // flag, 0x09. A match at entry 0 alone counts as none.
  const Case cases[] = {
      {"lowest match wins", {0, 0x111111, 0, 0, 0, kKey, 0x222222, 0, 0, kKey}, 5, 0x09, 5},
      {"only black and filler", {0x999999, 0, 0xCDCDCD, 0, 0xCDCDCD}, 255, 0x08, 0},
      {"other colours stay visible", {0, 0x101010, 0x202020, 0xCDCDCD}, 255, 0x08, 0},
      {"entry 0 never chosen", {kKey, 0, 0, 0}, 255, 0x08, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GifAnimationWriter writer;
    ASSERT_EQ(writer.Open(windowsPath_.c_str(), 4, 2, 1, kKeyRef), 1);
    const std::vector<uint8_t> source = SourceGif(c.palette);
    ASSERT_EQ(writer.AddFrame(source.data(), source.size(), 5, 0, 0, 0), 1);
    EXPECT_EQ(writer.GetTransparentIndex(), c.index);
    ASSERT_EQ(writer.Finish(), 1);
    DecodedGif gif = Decode(path_);
    ASSERT_NE(gif, nullptr);
    const ExtensionBlock* control = GraphicControl(gif->SavedImages[0]);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Bytes[0], c.packed);
    EXPECT_EQ(control->Bytes[3], c.written);
  }
}

TEST_F(GifAnimationWriterTest, AFrameWithoutLocalTableCarriesACopyOfItsGlobalTable) {
  GifAnimationWriter writer;
  ASSERT_EQ(writer.Open(windowsPath_.c_str(), 4, 2, 0, 0), 1);
  // Five colours make a source table of eight entries. The copy keeps that size, and only the
  // first five entries are compared with the palette.
  const std::vector<uint32_t> palette = {0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x808080};
  const std::vector<uint8_t> source = SourceGif(palette);
  ASSERT_EQ(writer.AddFrame(source.data(), source.size(), 1, 1, 7, 9), 1);
  ASSERT_EQ(writer.Finish(), 1);
  DecodedGif gif = Decode(path_);
  ASSERT_NE(gif, nullptr);
  const GifImageDesc& desc = gif->SavedImages[0].ImageDesc;
  EXPECT_EQ(desc.Left, 7);
  EXPECT_EQ(desc.Top, 9);
  ASSERT_NE(desc.ColorMap, nullptr);
  ASSERT_EQ(desc.ColorMap->ColorCount, 8) << "the global table's size bits";
  for (size_t i = 0; i < palette.size(); ++i) {
    const GifColorType c = desc.ColorMap->Colors[i];
    EXPECT_EQ(uint32_t(c.Red << 16 | c.Green << 8 | c.Blue), palette[i]);
  }
}

TEST_F(GifAnimationWriterTest, ShortOrImagelessSourcesAreRefused) {
  GifAnimationWriter writer;
  ASSERT_EQ(writer.Open(windowsPath_.c_str(), 4, 2, 0, 0), 1);
  const std::vector<uint8_t> source = SourceGif({0xFFFFFF, 0});
  EXPECT_EQ(writer.AddFrame(nullptr, 0, 1, 0, 0, 0), 0);
  // The cuts fall at different parts of the source: inside the signature, right after the 13 bytes
  // of header and screen descriptor, inside the image descriptor that begins at byte 19, and
  // before the closing zero block and trailer. The buffer itself is whole, so the writer must go
  // by the size it is given.
  for (size_t cut : {size_t{5}, size_t{13}, size_t{25}, source.size() - 2}) {
    SCOPED_TRACE(cut);
    EXPECT_EQ(writer.AddFrame(source.data(), cut, 1, 0, 0, 0), 0);
  }
  // A refused source leaves the writer usable: the whole one is still accepted afterwards.
  EXPECT_EQ(writer.AddFrame(source.data(), source.size(), 1, 0, 0, 0), 1);
}

TEST_F(GifAnimationWriterTest, AFolderThatDoesNotExistCannotBeOpened) {
  GifAnimationWriter writer;
  const std::u16string missing = win::WindowsPathFromLinux(folder_ + "/none/anim.gif");
  EXPECT_EQ(writer.Open(missing.c_str(), 4, 2, 0, 0), 0);
  const std::vector<uint8_t> source = SourceGif({0xFFFFFF, 0});
  // After a failed Open the later calls report failure as well, even for a good source.
  EXPECT_EQ(writer.AddFrame(source.data(), source.size(), 1, 0, 0, 0), 0);
  EXPECT_EQ(writer.Finish(), 0);
}

}  // namespace
