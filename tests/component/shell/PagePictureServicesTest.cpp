// The picture request's sizes and the DIB to GIF conversion through the
// converter library, with the GIF decoded again by giflib.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/DravDoc.h"
#include "shell/PagePictureServices.h"
#include "TestSupport.h"
#include "shared/ByteOrder.h"

namespace {

// Checks the DIB to GIF conversion and the size, depth and background worked out for a picture
// request. PaletteDib builds an image whose pixels and colours follow a formula, ConvertDibToGif
// turns it into bytes, and giflib decodes them from memory through ReadGif, so the result can be
// compared with the formula. The converter is found through an environment variable shared by the
// whole process, so the fixture saves it and puts it back around each test. The request test needs
// no converter and uses no fixture; its document is released by reference count instead of
// deleted.
struct ReleasePictureDoc {
  void operator()(CDravDoc* doc) const { doc->InternalRelease(); }
};

// An 8-bit packed DIB, bottom-up, whose pixel (x, y) is palette index
// (x + y) % colours; used is the header's used-colour count (0: 256).
std::vector<uint8_t> PaletteDib(int32_t width, int32_t height, uint32_t used) {
  const uint32_t colours = used ? used : 256;
  // Rows are padded to 4 bytes: a width of 5 gives (40 + 31) / 32 * 4 = 8.
  const uint32_t stride = (static_cast<uint32_t>(width) * 8 + 31) / 32 * 4;
  std::vector<uint8_t> dib(40 + colours * 4 + stride * static_cast<uint32_t>(height));
  shared::PutU32LE(dib.data(), 40);
  shared::PutI32LE(dib.data() + 4, width);
  // A positive height marks the rows as bottom-up.
  shared::PutI32LE(dib.data() + 8, height);
  shared::PutU16LE(dib.data() + 12, 1);
  shared::PutU16LE(dib.data() + 14, 8);
  // Stores used itself, not colours, so that the converter has to handle the 0.
  shared::PutU32LE(dib.data() + 32, used);
  // Entries take four bytes, the last left 0. Entry 1 is blue 1, green 254, red 7, so swapped
  // channels would show.
  for (uint32_t i = 0; i < colours; ++i) {
    dib[40 + 4 * i] = static_cast<uint8_t>(i);            // blue
    dib[40 + 4 * i + 1] = static_cast<uint8_t>(255 - i);  // green
    dib[40 + 4 * i + 2] = 7;                              // red
  }
  uint8_t* bits = dib.data() + 40 + colours * 4;
  for (int32_t y = 0; y < height; ++y) {
    // The top row is stored last: with height 3, y = 0 lands in stored row 2.
    uint8_t* row = bits + stride * static_cast<uint32_t>(height - 1 - y);
    for (int32_t x = 0; x < width; ++x) row[x] = static_cast<uint8_t>((x + y) % colours);
  }
  return dib;
}

struct GifReader {
  // Not owned; the vector must outlive the decoder that reads from it.
  const std::vector<uint8_t>* bytes;
  size_t at = 0;
};

// Hands giflib at most the bytes that are left, so at never passes the size; a short count tells
// it that the data has ended.
int ReadGif(GifFileType* gif, GifByteType* out, int length) {
  auto* reader = static_cast<GifReader*>(gif->UserData);
  const size_t n =
      std::min<size_t>(static_cast<size_t>(length), reader->bytes->size() - reader->at);
  std::memcpy(out, reader->bytes->data() + reader->at, n);
  reader->at += n;
  return static_cast<int>(n);
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

class PagePictureServices : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("BW_LIBRARY_PATH");
    // Copied, because a later setenv may invalidate the pointer from getenv; the optional keeps an
    // unset variable apart from an empty one.
    kept_ = path ? std::optional<std::string>(path) : std::nullopt;
  }
  void TearDown() override {
    if (kept_) {
      setenv("BW_LIBRARY_PATH", kept_->c_str(), 1);
    } else {
      unsetenv("BW_LIBRARY_PATH");
    }
  }
  // Names the folder the converter is built into, or leaves it out.
  void OfferConverter(bool offered) {
    if (offered) {
      setenv("BW_LIBRARY_PATH", (testsupport::BinDir() + "/byname").c_str(), 1);
    } else {
      unsetenv("BW_LIBRARY_PATH");
    }
  }

 private:
  std::optional<std::string> kept_;
};

TEST_F(PagePictureServices, WithoutTheConverterNothingIsMade) {
  OfferConverter(false);
  std::vector<uint8_t> dib = PaletteDib(5, 3, 0);
  // Starts filled, to show that a failed conversion empties the output.
  std::vector<uint8_t> gif = {1, 2, 3};
  EXPECT_EQ(ConvertDibToGif(dib.data(), static_cast<uint32_t>(dib.size()), &gif), 0u);
  EXPECT_TRUE(gif.empty());
}

TEST_F(PagePictureServices, TheGifDecodesToTheDibsSizeAndColours) {
  OfferConverter(true);
  struct Case {
    uint32_t used;
  };
  for (const Case& c : {Case{0}, Case{2}}) {
    SCOPED_TRACE(c.used);
    std::vector<uint8_t> dib = PaletteDib(5, 3, c.used);
    std::vector<uint8_t> gif;
    const uint32_t bytes = ConvertDibToGif(dib.data(), static_cast<uint32_t>(dib.size()), &gif);
    ASSERT_GT(bytes, 0u);
    ASSERT_EQ(gif.size(), bytes);
    // Declared before the decoder, so it is destroyed after it.
    GifReader reader{&gif};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> decoded(DGifOpen(&reader, ReadGif, &error));
    ASSERT_NE(decoded, nullptr);
    ASSERT_EQ(DGifSlurp(decoded.get()), GIF_OK);
    EXPECT_EQ(decoded->SWidth, 5);
    EXPECT_EQ(decoded->SHeight, 3);
    // Pixel (2, 1) of the top row order shows colour (2 + 1) % colours.
    const uint32_t colours = c.used ? c.used : 256;
    // Row 1, column 2 of a raster 5 wide is byte 7; the expected index is 3 with 256 colours and 1
    // with 2.
    const int index = decoded->SavedImages[0].RasterBits[1 * 5 + 2];
    EXPECT_EQ(index, static_cast<int>(3 % colours));
    const GifColorType colour = decoded->SColorMap->Colors[index];
    EXPECT_EQ(colour.Blue, index);
    EXPECT_EQ(colour.Green, 255 - index);
    EXPECT_EQ(colour.Red, 7);
  }
}

TEST(PagePictureRequest, SizesFollowTheFlagsAndThePagesAspect) {
  std::unique_ptr<CDravDoc, ReleasePictureDoc> doc(new CDravDoc);
  doc->InitializeData();
  const double pageWidth = doc->GetPageWidth() / 40.0;
  const double pageHeight = doc->GetPageHeight() / 40.0;
  // Rounds halves up: 2.5 becomes 3.
  auto rounded = [](double v) { return static_cast<int32_t>(std::floor(v + 0.5)); };
  using namespace picture_flags;
  struct Case {
    uint32_t flags;
    SIZE size;
    int32_t width, height;
  };
  // The 1 beside a kept side must be ignored and that side worked out from the page's aspect: a
  // page of 200 by 300 would give 400 by 600 for the kept width and 200 by 300 for the kept
  // height. As percentages, 50 and 25 would give 100 by 75.
  const Case cases[] = {
      {kGivenSize | kKeepWidth, {400, 1}, 400, rounded(pageHeight / pageWidth * 400)},
      {kGivenSize | kKeepHeight, {1, 300}, rounded(pageWidth / pageHeight * 300), 300},
      {kGivenSize, {123, 45}, 123, 45},
      {kPercentOfPage, {50, 25}, rounded(pageWidth * 0.5), rounded(pageHeight * 0.25)},
      {0, {0, 0}, rounded(pageWidth), rounded(pageHeight)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    PictureRequest request;
    // Without a background colour the request falls back to white, checked below.
    ASSERT_EQ(MakePictureRequest(*doc, c.size, c.flags, 40, &request, nullptr), 1);
    EXPECT_EQ(request.width, c.width);
    EXPECT_EQ(request.height, c.height);
    EXPECT_EQ(request.bitsPerPixel, 24);
    EXPECT_EQ(request.background, 0xFFFFFFu);
  }
  const COLORREF page = 0x123456;
  PictureRequest request;
  ASSERT_EQ(MakePictureRequest(*doc, {}, 0, 40, &request, &page), 1);
  EXPECT_EQ(request.background, page);
}

}  // namespace
