// Page pictures of a document with an active view: the animation extent,
// animated GIF files decoded again by giflib, a page's GIF picture and the
// first page's DIB.
#include <gif_lib.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "DocumentMemberCalls.h"
#include "view/EditPane.h"
#include "shell/DravControlApp.h"
#include "shell/DravCustomIF.h"
#include "shell/PagePictureServices.h"
#include "bwgci/GciDraw.h"
#include "bwpre/Errors.h"
#include "shared/DocumentAccess.h"
#include "TestSupport.h"
#include "ViewFixture.h"
#include "bwgci/GciContext.h"
#include "shared/ByteOrder.h"
#include "win/Files.h"
#include "win/Paths.h"

namespace {

// Turns a thrown CSprException into its number and gives 0 when the call returns normally, so a
// test can compare the outcome with one EXPECT_EQ. Exceptions of other types pass through and fail
// the test.
int32_t AccessPictureRaised(const std::function<void()>& call) {
  try {
    call();
  } catch (const CSprException& e) {
    return e.Number();
  }
  return 0;
}

// A COLORREF keeps red in its lowest byte, so 0x0000FF is red, while 0xFF0000, used for page 2
// further down, is blue.
constexpr COLORREF kPictureRed = 0x0000FF;

// A line record of plane 1 from (x1, y1) to (x2, y2), weight in document
// units.
std::vector<uint8_t> PictureLineRecord(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                       uint16_t weight, COLORREF colour) {
  // The vector's size and the length written at offset 4 are both 32 and must change together. The
  // coordinates are signed because a line may start left of or above the page; the bytes not
  // written stay 0.
  std::vector<uint8_t> r(32, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, 0x6001);
  shared::PutU16LE(r.data() + 4, 32);
  shared::PutU16LE(r.data() + 6, 0);
  shared::PutU16LE(r.data() + 8, weight);
  shared::PutU32LE(r.data() + 10, colour);
  shared::PutI32LE(r.data() + 16, x1);
  shared::PutI32LE(r.data() + 20, y1);
  shared::PutI32LE(r.data() + 24, x2);
  shared::PutI32LE(r.data() + 28, y2);
  return r;
}

// unique_ptr calls this only for a non-null handle, so a failed open closes nothing. The close
// error is dropped because a deleter has no way to report it.
struct PictureGifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using PictureGif = std::unique_ptr<GifFileType, PictureGifCloser>;

// Borrows the vector and remembers how far giflib has read. Both this object and the vector must
// outlive the GIF handle, whose UserData points here.
struct PictureGifBytes {
  const std::vector<uint8_t>* bytes;
  size_t at = 0;
};

// The input callback for DGifOpen. It copies no more than what is left: with 10 bytes remaining
// and 255 asked for it returns 10, and at the end 0, which giflib takes as a failed read.
int ReadPictureGifBytes(GifFileType* gif, GifByteType* out, int length) {
  auto* reader = static_cast<PictureGifBytes*>(gif->UserData);
  const size_t n =
      std::min<size_t>(static_cast<size_t>(length), reader->bytes->size() - reader->at);
  std::memcpy(out, reader->bytes->data() + reader->at, n);
  reader->at += n;
  return static_cast<int>(n);
}

class PagePicturesTest : public ActiveViewTest {
 protected:
  void SetUp() override {
    ActiveViewTest::SetUp();
    const char* path = std::getenv("BW_LIBRARY_PATH");
    // The value is copied before setenv runs, because setenv may invalidate the pointer getenv
    // returned. nullopt records that the variable was not set at all, so that TearDown can unset
    // it again instead of leaving it empty.
    keptLibraryPath_ = path ? std::optional<std::string>(path) : std::nullopt;
    setenv("BW_LIBRARY_PATH", (testsupport::BinDir() + "/byname").c_str(), 1);
    doc = doc_->get();
    // The user works in the view: it has the focus.
    SetFocus(view->m_hWnd);
    ASSERT_EQ(doc->GetActiveView(), view);
    doc->GetPageRect(&page, 0);
    // mkdtemp replaces the six X characters in place, so this has to be a writable array and
    // folder_ can only be taken from it after the call.
    char folder[] = "/tmp/bwpagepicXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    if (keptLibraryPath_) {
      setenv("BW_LIBRARY_PATH", keptLibraryPath_->c_str(), 1);
    } else {
      unsetenv("BW_LIBRARY_PATH");
    }
    ActiveViewTest::TearDown();
  }
  // Tests number the pages from 1 without the back pages, while AppendFigure counts the back pages
  // first: with one back page, page 2 is passed as 3. A failed assertion here leaves only this
  // helper, not the calling test.
  void AddLine(int pageNumber, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t weight = 0,
               COLORREF colour = 0) {
    std::vector<uint8_t> line = PictureLineRecord(x1, y1, x2, y2, weight, colour);
    ASSERT_EQ(doc->AppendFigure(pageNumber + doc->GetBackPageCount(), line.data()), 1);
  }
  // The same file has two spellings: this one goes to the document, LinuxTarget to giflib, streams
  // and other Linux calls.
  std::u16string Target(const char* name) const {
    return win::WindowsPathFromLinux(folder_ + "/" + name);
  }
  std::string LinuxTarget(const char* name) const { return folder_ + "/" + name; }

  CDravDoc* doc = nullptr;
  FDMRECT page{};

 private:
  std::optional<std::string> keptLibraryPath_;
  std::string folder_;
};

TEST_F(PagePicturesTest, TheAnimationExtentWidensTheFiguresByAFiftiethOfTheShorterSide) {
  // A figure region of 1000 x 400 units: 400 / 50 = 8 on every side.
  const int32_t x = page.left + 2000, y = page.top + 3000;
  AddLine(1, x, y, x + 1000, y + 400);
  // The non-zero start values would show up in the checks if a side were left unwritten.
  FDMRECT extent{1, 2, 3, 4};
  ASSERT_EQ(doc->GetAnimationExtent(&extent, 1, 1), &extent);
  EXPECT_EQ(extent.left, x - 8);
  EXPECT_EQ(extent.top, y - 8);
  EXPECT_EQ(extent.right, x + 1000 + 8);
  EXPECT_EQ(extent.bottom, y + 400 + 8);
}

TEST_F(PagePicturesTest, TheAnimationExtentTakesTheWholeRangeHeldToThePage) {
  AddLine(1, page.left + 100, page.top + 100, page.left + 600, page.top + 300);
  // The left end lies 5000 units outside the page. The expected left side is page.left - 14, so
  // the margin is added after the union is held to the page and may itself reach beyond it.
  AddLine(3, page.left - 5000, page.top + 200, page.left + 900, page.top + 800);
  FDMRECT extent{};
  doc->GetAnimationExtent(&extent, 1, 3);
  // The union is 900 x 700 once held to the page: 14 on every side.
  EXPECT_EQ(extent.left, page.left - 14);
  EXPECT_EQ(extent.top, page.top + 100 - 14);
  EXPECT_EQ(extent.right, page.left + 900 + 14);
  EXPECT_EQ(extent.bottom, page.top + 800 + 14);
  // With no figures there is nothing to widen, so the width is 0 and not twice a margin.
  doc->GetAnimationExtent(&extent, 2, 2);
  EXPECT_EQ(extent.right - extent.left, 0) << "page 2 has no figures";
}

TEST_F(PagePicturesTest, AnExtentOverEmptyPagesWritesNothing) {
  const std::string target = LinuxTarget("kept.gif");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // first save is tried.
  std::ofstream(target) << "kept";
  EXPECT_EQ(doc->SaveGifAnimation(Target("kept.gif").c_str(), 1, 3, 0, 0, 1, 40, 60, 10), 0);
  // Sizes a GIF screen cannot have write nothing either.
  AddLine(1, page.left + 100, page.top + 100, page.left + 900, page.top + 400);
  // GIF stores its screen sides in 16 bits, so 70000 is over the limit of 65535, and a side of 0
  // leaves no picture. The call takes the height before the width, hence size.cy first.
  for (const SIZE size : {SIZE{60, 0}, SIZE{0, 40}, SIZE{70000, 40}}) {
    EXPECT_EQ(
        doc->SaveGifAnimation(Target("kept.gif").c_str(), 1, 1, 0, 0, 0, size.cy, size.cx, 10), 0);
  }
  EXPECT_EQ(doc->SaveGifAnimation(Target("kept.gif").c_str(), 1, 200, 0, 0, 0, 40, 60, 10), 0)
      << "a page past the last";
  // Reading the file once at the end covers all the refused saves above: any one of them that
  // opened the target for writing would have lost the text.
  std::ifstream in(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
}

TEST_F(PagePicturesTest, SaveGifAnimationByNameWritesThreeLoopingFrames) {
  AddLine(1, page.left + 100, page.top + 100, page.left + 2000, page.top + 900, 40, kPictureRed);
  AddLine(2, page.left + 300, page.top + 100, page.left + 900, page.top + 1900, 40, 0xFF0000);
  AddLine(3, page.left + 100, page.top + 700, page.left + 1500, page.top + 200, 40, 0x00FF00);
  using namespace membercalls;
  SprValue result{};
  const std::u16string path = Target("pages.gif");
  // The call by name has two outcomes to check: its own return of 0 and the method's result in the
  // payload. The sizes are passed as height 48, then width 64.
  ASSERT_EQ(
      Call(doc, u"SaveGIFAnimation", kSprInvokeMethod,
           {T(path.c_str()), S(1), S(3), B(false), L(0), B(true), S(48), S(64), S(25)}, &result),
      0);
  EXPECT_EQ(result.payload.i32, 1);
  int error = 0;
  PictureGif gif(DGifOpenFileName(LinuxTarget("pages.gif").c_str(), &error));
  ASSERT_NE(gif, nullptr);
  // DGifSlurp decodes the whole file into SavedImages; before it the frame count and the extension
  // blocks are not filled.
  ASSERT_EQ(DGifSlurp(gif.get()), GIF_OK);
  EXPECT_EQ(gif->SWidth, 64);
  EXPECT_EQ(gif->SHeight, 48);
  ASSERT_EQ(gif->ImageCount, 3);
  const SavedImage& first = gif->SavedImages[0];
  ASSERT_GE(first.ExtensionBlockCount, 2);
  // The looping extension comes as two blocks. The first is the 11-byte label, which has no
  // terminator, so its length is given.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(first.ExtensionBlocks[0].Bytes), 11),
            "NETSCAPE2.0");
  // Bytes 1 and 2 of the second block are the loop count, low byte first; 300 would be stored as
  // 44 and 1, giving 44 + 256. A count of 0 means looping without end.
  EXPECT_EQ(first.ExtensionBlocks[1].Bytes[1] | first.ExtensionBlocks[1].Bytes[2] << 8, 0);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // Each frame covers the full screen of the GIF, not just the part that differs from the frame
    // before.
    EXPECT_EQ(gif->SavedImages[i].ImageDesc.Width, 64);
    EXPECT_EQ(gif->SavedImages[i].ImageDesc.Height, 48);
  }
}

TEST_F(PagePicturesTest, ATargetThatIsTheTemporaryFileIsNotCopied) {
  AddLine(1, page.left + 100, page.top + 100, page.left + 900, page.top + 400);
  WCHAR folder[MAX_PATH] = {};
  // folder is passed as a pointer, so the string is built from it only after GetTempPathW has
  // filled it. The returned length leaves out the terminator, and the path ends in a backslash, so
  // the name can follow directly.
  const std::u16string temporary =
      std::u16string(folder, GetTempPathW(MAX_PATH, folder)) + kAnimationTempFileName;
  // The animation is written to the temporary file first. Here source and target are the same
  // file, so success also requires that it is still there and decodes to one frame.
  EXPECT_EQ(doc->SaveGifAnimation(temporary.c_str(), 1, 1, 0, 0, 0, 20, 30, 10), 1);
  int error = 0;
  PictureGif gif(DGifOpenFileName(win::LinuxPathFromWindows(temporary)->c_str(), &error));
  ASSERT_NE(gif, nullptr);
  ASSERT_EQ(DGifSlurp(gif.get()), GIF_OK);
  EXPECT_EQ(gif->ImageCount, 1);
}

TEST_F(PagePicturesTest, APageWithARedLineGivesRedOnTheLineAndWhiteElsewhere) {
  // A picture of 100 x 40 pixels for 1000 x 400 units: 10 units a pixel.
  const FDMRECT area{page.left, page.top, page.left + 1000, page.top + 400};
  // At 10 units a pixel the line runs along row 20 from column 10 to 90 and is 40 / 10 = 4 pixels
  // thick. The probes below keep 5 pixels away from its ends and its middle row, so rounding at
  // the edges does not matter.
  AddLine(1, page.left + 100, page.top + 200, page.left + 900, page.top + 200, 40, kPictureRed);
  std::vector<uint8_t> bytes;
  ASSERT_EQ(doc->RenderPageToGif(picture_flags::kGivenSize, SIZE{100, 40}, &bytes, 1, &area, 0), 1);
  // Declared before gif, so that the handle is closed before the reader it points to goes away.
  PictureGifBytes reader{&bytes};
  int error = 0;
  PictureGif gif(DGifOpen(&reader, ReadPictureGifBytes, &error));
  ASSERT_NE(gif, nullptr);
  ASSERT_EQ(DGifSlurp(gif.get()), GIF_OK);
  ASSERT_EQ(gif->SWidth, 100);
  ASSERT_EQ(gif->SHeight, 40);
  const ColorMapObject* map = gif->SColorMap;
  auto colour = [&](int x, int y) {
    // RasterBits holds palette indexes row by row, 100 to a row: pixel (50, 20) is index 2050. The
    // colour itself comes from the screen's colour map.
    const GifColorType c = map->Colors[gif->SavedImages[0].RasterBits[y * 100 + x]];
    return RGB(c.Red, c.Green, c.Blue);
  };
  for (int x = 15; x <= 85; x += 5) {
    SCOPED_TRACE(x);
    EXPECT_EQ(colour(x, 20), kPictureRed);
  }
  for (int y : {0, 5, 15, 25, 35, 39}) {
    for (int x = 0; x < 100; x += 3) {
      ASSERT_EQ(colour(x, y), 0xFFFFFFu) << x << ", " << y;
    }
  }
  for (int x : {0, 5, 95, 99}) EXPECT_EQ(colour(x, 20), 0xFFFFFFu) << x;
}

TEST_F(PagePicturesTest, TheFirstPageIsPackedWithAFortyByteHeader) {
  // Taken before rendering, so that the comparison at the end shows a bitmap left alive by the
  // call.
  const size_t contexts = BwGciLiveContextCount();
  std::vector<uint8_t> dib;
  uint32_t bytes = 0;
  ASSERT_EQ(doc->RenderFirstPageToDib(picture_flags::kGivenSize, SIZE{33, 21}, &dib, &bytes), 1);
  ASSERT_EQ(bytes, dib.size());
  // Rows are padded to 4 bytes: 33 * 24 = 792 bits, (792 + 31) / 32 = 25 words, so 100 bytes for
  // 99 bytes of pixels. The whole block is 40 + 100 * 21 = 2140 bytes.
  const uint32_t stride = (33 * 24 + 31) / 32 * 4;
  ASSERT_EQ(dib.size(), 40 + stride * 21);
  EXPECT_EQ(shared::ReadU32LE(dib.data()), 40u);
  EXPECT_EQ(shared::ReadI32LE(dib.data() + 4), 33);
  EXPECT_EQ(shared::ReadI32LE(dib.data() + 8), 21);
  EXPECT_EQ(shared::ReadU16LE(dib.data() + 12), 1);
  EXPECT_EQ(shared::ReadU16LE(dib.data() + 14), 24);
  // The rest of the BITMAPINFOHEADER stays zero. Compression 0 is BI_RGB, for which an image size
  // of 0 is allowed.
  for (int i = 16; i < 40; ++i) EXPECT_EQ(dib[i], 0) << i;
  // An empty page is white; every bitmap made for it is gone.
  for (uint32_t row = 0; row < 21; ++row) {
    // Only the 99 colour bytes of a row are compared; the padding byte is left out.
    for (uint32_t at = 0; at < 33 * 3; ++at) ASSERT_EQ(dib[40 + row * stride + at], 0xFF);
  }
  EXPECT_EQ(BwGciLiveContextCount(), contexts);
}

// The first argument of the access object's page-picture codes.
std::array<uint8_t, kPictureRequestRecordBytes> PictureRequestRecord(uint32_t flags, SIZE size,
                                                                     const FDMRECT& area) {
  // The fields are packed little-endian without gaps and take the first 28 bytes, so the record
  // must be at least that long; anything behind them stays 0.
  std::array<uint8_t, kPictureRequestRecordBytes> r{};
  shared::PutU32LE(r.data(), flags);
  shared::PutI32LE(r.data() + 4, size.cx);
  shared::PutI32LE(r.data() + 8, size.cy);
  shared::PutI32LE(r.data() + 12, area.left);
  shared::PutI32LE(r.data() + 16, area.top);
  shared::PutI32LE(r.data() + 20, area.right);
  shared::PutI32LE(r.data() + 24, area.bottom);
  return r;
}

struct ReleasePictureAccess {
  // The object is reference counted and goes through its own release instead of delete.
  void operator()(CDravCustomIF* access) const { access->InternalRelease(); }
};

// The blue, green and red bytes of a 24-bit DIB's pixel (x, y), rows top
// down as the picture shows them.
COLORREF DibPixel(const uint8_t* dib, int x, int y) {
  const int32_t width = shared::ReadI32LE(dib + 4), height = shared::ReadI32LE(dib + 8);
  const uint32_t stride = (uint32_t(width) * 24 + 31) / 32 * 4;
  // A DIB with positive height stores its bottom row first. In a 100 x 40 picture with a stride of
  // 300, pixel (50, 2) is in stored row 37, at 40 + 11100 + 150 = 11290. The bytes there are blue,
  // green, red, so p[2] is red.
  const uint8_t* p = dib + 40 + stride * uint32_t(height - 1 - y) + uint32_t(x) * 3;
  return RGB(p[2], p[1], p[0]);
}

class PagePicturesByCodeTest : public PagePicturesTest {
 protected:
  void SetUp() override {
    PagePicturesTest::SetUp();
    // Page 2 is current and has a red line across 1000 x 400 units: 100 x
    // 40 pixels at 10 units a pixel. Page 1 stays empty.
    AddLine(2, page.left + 100, page.top + 200, page.left + 900, page.top + 200, 40, kPictureRed);
    // The pane, like AppendFigure, counts the back pages first.
    ASSERT_TRUE(doc->GetPicturePane()->SetCurrentPage(doc->GetBackPageCount() + 2));
  }
  void TearDown() override {
    // Codes 37 and 38 hand out a malloc block that the caller frees. For code 39 the pointer is a
    // bitmap handle, which must not reach free; that test releases it itself.
    if (out.data && code != 39) std::free(out.data);
    access.reset();
    PagePicturesTest::TearDown();
  }
  // Remembers the code for TearDown and returns either the call's result or the number of the
  // raised error, so 1 means a picture was handed out.
  int32_t Execute(LONG c) {
    code = c;
    const FDMRECT area{page.left, page.top, page.left + 1000, page.top + 400};
    request = PictureRequestRecord(picture_flags::kGivenSize, SIZE{100, 40}, area);
    try {
      return access->ExecuteByCode(c, request.data(), &out);
    } catch (const CSprException& e) {
      return e.Number();
    }
  }

  std::array<uint8_t, kPictureRequestRecordBytes> request{};
  std::unique_ptr<CDravCustomIF, ReleasePictureAccess> access{new CDravCustomIF};
  PictureOut out{nullptr, 0};
  LONG code = 0;
};

TEST_F(PagePicturesByCodeTest, Code38HandsOutTheCurrentPageAsAPackedDib) {
  ASSERT_EQ(Execute(38), 1);
  ASSERT_NE(out.data, nullptr);
  const auto* dib = static_cast<const uint8_t*>(out.data);
  // 100 pixels give 2400 bits or exactly 75 words, so a row has 300 bytes and no padding, and the
  // DIB 12040 bytes.
  const uint32_t stride = (100 * 24 + 31) / 32 * 4;
  ASSERT_EQ(out.size, 40 + stride * 40);
  EXPECT_EQ(shared::ReadI32LE(dib + 4), 100);
  EXPECT_EQ(shared::ReadI32LE(dib + 8), 40);
  EXPECT_EQ(shared::ReadU16LE(dib + 14), 24);
  for (int x = 15; x <= 85; x += 10) EXPECT_EQ(DibPixel(dib, x, 20), kPictureRed) << x;
  for (int x : {0, 5, 95, 99}) EXPECT_EQ(DibPixel(dib, x, 20), 0xFFFFFFu) << x;
  EXPECT_EQ(DibPixel(dib, 50, 2), 0xFFFFFFu);
}

TEST_F(PagePicturesByCodeTest, Code37HandsOutTheCurrentPageAsGifBytes) {
  ASSERT_EQ(Execute(37), 1);
  ASSERT_NE(out.data, nullptr);
  const auto* bytes = static_cast<const uint8_t*>(out.data);
  const std::vector<uint8_t> copy(bytes, bytes + out.size);
  PictureGifBytes reader{&copy};
  int error = 0;
  PictureGif gif(DGifOpen(&reader, ReadPictureGifBytes, &error));
  ASSERT_NE(gif, nullptr);
  ASSERT_EQ(DGifSlurp(gif.get()), GIF_OK);
  EXPECT_EQ(gif->SWidth, 100);
  EXPECT_EQ(gif->SHeight, 40);
  const GifColorType c = gif->SColorMap->Colors[gif->SavedImages[0].RasterBits[20 * 100 + 50]];
  EXPECT_EQ(RGB(c.Red, c.Green, c.Blue), kPictureRed);
}

TEST_F(PagePicturesByCodeTest, Code39HandsOutThePicturesOwnBitmap) {
  const size_t contexts = BwGciLiveContextCount();
  ASSERT_EQ(Execute(39), 1);
  ASSERT_NE(out.data, nullptr);
  // For this code the size is 4 and not the picture's byte count, and the data pointer is the
  // bitmap handle itself.
  EXPECT_EQ(out.size, 4u);
  auto* bitmap = static_cast<HGCI>(out.data);
  EXPECT_EQ(BwGciLiveContextCount(), contexts + 1) << "the caller owns the bitmap";
  const uint32_t stride = (100 * 24 + 31) / 32 * 4;
  std::vector<uint8_t> dib(40 + stride * 40);
  // DibPixel reads only the width and height from the header, so nothing else is filled in before
  // the pixels are fetched behind it.
  shared::PutI32LE(dib.data() + 4, 100);
  shared::PutI32LE(dib.data() + 8, 40);
  ASSERT_TRUE(GciGetDibBits(bitmap, 24, dib.data() + 40, stride * 40));
  EXPECT_EQ(DibPixel(dib.data(), 50, 20), kPictureRed);
  EXPECT_EQ(DibPixel(dib.data(), 50, 2), 0xFFFFFFu);
  EXPECT_TRUE(GciFreeBitmap(bitmap));
  EXPECT_EQ(BwGciLiveContextCount(), contexts);
}

TEST_F(PagePicturesByCodeTest, PictureCodesRaiseWithoutArgumentsOrDocument) {
  for (LONG c : {37, 38, 39}) {
    SCOPED_TRACE(c);
    // Called directly, because Execute passes both pointers in every call.
    EXPECT_EQ(AccessPictureRaised([&] { access->ExecuteByCode(c, nullptr, &out); }), 0x20209B9);
    EXPECT_EQ(AccessPictureRaised([&] { access->ExecuteByCode(c, request.data(), nullptr); }),
              0x20209B9);
  }
  // Complete arguments are not enough: without an active document the same number is raised, and
  // out keeps its null pointer, so TearDown has nothing to free.
  TheDravApp().SetActiveDocument(nullptr);
  for (LONG c : {37, 38, 39}) EXPECT_EQ(Execute(c), 0x20209B9) << c;
  EXPECT_EQ(out.data, nullptr);
}

TEST(PagePicturesWithoutView, NoActiveViewGivesNoPictureAndAnEmptyExtent) {
  std::unique_ptr<CDravDoc, membercalls::MemberReleaseDoc> doc(new CDravDoc);
  doc->InitializeData();
  PagePicture picture;
  SIZE size{10, 10};
  EXPECT_EQ(doc->RenderPagePicture(picture_flags::kGivenSize, &size, &picture, 1, nullptr, 0), 0);
  EXPECT_EQ(picture.GetBitmap(), nullptr);
  FDMRECT extent{1, 2, 3, 4};
  doc->GetAnimationExtent(&extent, 1, 3);
  // The four sides OR to 0 only if each one is 0, so the start values 1 to 4 must all have been
  // cleared.
  EXPECT_EQ(extent.left | extent.top | extent.right | extent.bottom, 0);
}

}  // namespace
