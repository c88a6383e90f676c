// The area save's pictures: the sample page's figures selected and saved
// by name as PNG, JPEG, GIF and bitmap files, decoded again by libpng,
// libjpeg and giflib and compared with the figure store's own drawing of
// the area; the question before a large raster picture; and the temporary
// names in the memo folder.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "ByNameLibraries.h"
#include "DocumentMemberCalls.h"
#include "ProcessStateGuard.h"
#include "RouteEventSink.h"
#include "TestSupport.h"
#include "ViewFixture.h"
#include "bwfdm/FdmSample.h"
#include "bwfdm/FdmStore.h"
#include "bwfdm/FdmView.h"
#include "bwgci/GciDraw.h"
#include "bwoleutl/OleUtlSinks.h"
#include "files/PictureExport.h"
#include "geometry/PlaneMasks.h"
#include "interaction/SelectionManager.h"
#include "shared/ByteOrder.h"
#include "shell/DravEvents.h"
#include "win/Paths.h"
#include "win/Registry.h"

namespace picture_export_test {

namespace fs = std::filesystem;
using membercalls::L;
using membercalls::T;
using membercalls::Value;

// Pixels row by row from the top, red, green, blue.
struct Pixels {
  int width = 0;
  int height = 0;
  // Rows follow each other without padding, so this holds width * height * 3 bytes and two
  // pictures of equal size can be compared with one vector comparison.
  std::vector<uint8_t> rgb;
};

// A file that can't be opened gives an empty vector, the same as an empty file, so callers check
// the size before they read at fixed offsets.
std::vector<uint8_t> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The format has to be set between the two libpng calls: PNG_IMAGE_SIZE depends on it, and the
// second call converts to it, so palette and grey files also come out as three bytes a pixel.
std::optional<Pixels> DecodePng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  Pixels out{static_cast<int>(image.width), static_cast<int>(image.height),
             std::vector<uint8_t>(PNG_IMAGE_SIZE(image))};
  if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) return std::nullopt;
  return out;
}

std::optional<Pixels> DecodeJpeg(const std::string& path) {
  const std::vector<uint8_t> file = Bytes(path);
  // Returns before libjpeg sees an empty buffer, because its standard error handler ends the
  // process on a fatal error instead of returning.
  if (file.empty()) return std::nullopt;
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr errors{};
  // The error manager goes in before the decompressor is created, since creating it can already
  // report through it.
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&cinfo, TRUE);
  // Reading the header sets a default output colour space, so the choice of RGB has to come after
  // it and before decompression starts.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  Pixels out{static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height), {}};
  out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    // jpeg_read_scanlines advances output_scanline itself, which both moves this pointer to the
    // next row and ends the loop.
    JSAMPROW row = out.rgb.data() + static_cast<size_t>(cinfo.output_scanline) * out.width * 3;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return out;
}

// Accepts a file with exactly one image and takes that image's own size, not the logical screen's.
// The raster holds one palette index a pixel, looked up in the image's colour map if it has one
// and in the shared map otherwise. Once opened, the file is closed whether or not it could be
// read.
std::optional<Pixels> DecodeGif(const std::string& path) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif) return std::nullopt;
  std::optional<Pixels> out;
  if (DGifSlurp(gif) == GIF_OK && gif->ImageCount == 1) {
    const SavedImage& image = gif->SavedImages[0];
    const ColorMapObject* map =
        image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    out = Pixels{image.ImageDesc.Width, image.ImageDesc.Height, {}};
    for (int i = 0; i < out->width * out->height; ++i) {
      const GifColorType c = map->Colors[image.RasterBits[i]];
      out->rgb.insert(out->rgb.end(), {c.Red, c.Green, c.Blue});
    }
  }
  DGifCloseFile(gif, &error);
  return out;
}

// A 24-bit bitmap file read by its own header.
std::optional<Pixels> DecodeBmp(const std::string& path) {
  const std::vector<uint8_t> file = Bytes(path);
  // 54 bytes are the 14-byte file header and the 40-byte info header, so the fixed offsets read
  // below all lie inside the buffer.
  if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') return std::nullopt;
  const uint32_t offset = shared::ReadU32LE(file.data() + 10);
  Pixels out{shared::ReadI32LE(file.data() + 18), shared::ReadI32LE(file.data() + 22), {}};
  if (shared::ReadU16LE(file.data() + 28) != 24) return std::nullopt;
  // Rows are padded to a multiple of four bytes: a width of 5 gives 15 + 3 = 18, rounded down to
  // 16.
  const size_t stride = (static_cast<size_t>(out.width) * 3 + 3) & ~size_t{3};
  if (offset + stride * out.height > file.size()) return std::nullopt;
  for (int y = 0; y < out.height; ++y) {
    // The file stores the bottom row first. With a height of 3, y = 0 reads stored row 2 and y = 2
    // reads stored row 0. Each pixel is stored blue, green, red, hence the reversed indexes below.
    const uint8_t* row = file.data() + offset + stride * (out.height - 1 - y);
    for (int x = 0; x < out.width; ++x) {
      out.rgb.insert(out.rgb.end(), {row[3 * x + 2], row[3 * x + 1], row[3 * x]});
    }
  }
  return out;
}

class PictureExportTest : public ActiveViewTest {
 protected:
  void SetUp() override {
    // The sample is arranged for the next view, so this has to come before the base SetUp.
    // WithSample can be overridden here because SetUp runs after the fixture is fully constructed.
    if (WithSample()) BwFdmPutSampleOnNextView();
    ActiveViewTest::SetUp();
    doc()->SetActiveView(view);
    guard_.Reset(BwRegistryReset);
    folder_ = testsupport::TempRoot() + "/picture-export";
    // The folder has a fixed name, so whatever an earlier run left is cleared first; a leftover
    // ImgN file would change the temporary names the tests expect.
    fs::remove_all(folder_);
    fs::create_directories(folder_ + "/Memo");
    FindByNameLibraries(guard_);
  }
  void TearDown() override {
    fs::remove_all(folder_);
    guard_.Release();
    ActiveViewTest::TearDown();
  }
  // The store's sample figures on the first page.
  virtual bool WithSample() const { return true; }
  CDravDoc* doc() const { return doc_->get(); }
  std::string PathOf(const std::string& name) const { return folder_ + "/" + name; }

  // The memo folder named by the maker's registry value.
  void NameMemoFolder() {
    // The registry value names folder_ itself, not its Memo subfolder, which is where the tests
    // then look for the temporary pictures.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax\\Common\\SETUP\\Folder", 0,
                              nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::u16string value = win::WindowsPathFromLinux(folder_);
    // The size is in bytes and includes the terminating zero: a path of 10 characters is stored as
    // 22 bytes.
    ASSERT_EQ(
        RegSetValueExW(key, u"Bwlib32User", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(char16_t))),
        ERROR_SUCCESS);
    RegCloseKey(key);
  }

  // Calls the document's member by name, as a script would. The result is 0 on success and
  // otherwise a component error such as 0x2020CE9. The format is passed apart from the file name,
  // and the tests select figures before they call this.
  int32_t SaveArea(const std::string& name, const char16_t* format) {
    const std::u16string path = win::WindowsPathFromLinux(PathOf(name));
    shared::OwnedScriptValue result;
    return membercalls::Call(doc(), u"SaveArea", kSprInvokeMethod,
                             {T(path.c_str()), Value{}, Value{}, Value{}, L(0), T(format)},
                             &result);
  }

  // The size the picture export gives an area: its lengths in pixels at
  // 1:1, plus 1.
  SIZE PixelSizeOf(const FDMRECT& area) {
    HFDM store = doc()->FigureStore();
    const FDMPAGESET set = ToStorePageSet(doc()->GetPageSet());
    const int view = FdmOpenView(store, &set);
    EXPECT_TRUE(FdmSetViewTransform(store, view, 9, 0, 0, 1024, 1024));
    const SIZE size{FdmDocToDeviceLengthX(store, view, area.right - area.left) + 1,
                    FdmDocToDeviceLengthY(store, view, area.bottom - area.top) + 1};
    FdmCloseView(store, view);
    return size;
  }

  // The figure store's drawing of the area of the page at 1:1 on white.
  Pixels StoreDrawingOf(const FDMRECT& area) {
    HFDM store = doc()->FigureStore();
    const FDMPAGESET set = ToStorePageSet(doc()->GetPageSet());
    const SIZE size = PixelSizeOf(area);
    const int view = FdmOpenView(store, &set);
    EXPECT_NE(view, 0);
    Pixels out{size.cx, size.cy, {}};
    GciBitmapDescription description{out.width, out.height, 24, 0xFFFFFF, nullptr, 0};
    // The description goes in with null bits and a zero stride; both are read from it after
    // drawing, so it has to outlive the copy loop.
    HGCI bitmap = GciCreateBitmap(nullptr, &description);
    HANDLE previous = nullptr;
    EXPECT_TRUE(FdmSetDC(store, reinterpret_cast<HANDLE>(bitmap), &previous));
    // The area's corner is converted to device units and then made the view's origin, so that the
    // area's top left falls on the bitmap's first pixel.
    POINT origin{area.left, area.top};
    EXPECT_TRUE(FdmDocToDevicePoint(store, view, &origin));
    EXPECT_TRUE(FdmSetViewTransform(store, view, 9, origin.x, origin.y, 1024, 1024));
    EXPECT_TRUE(FdmSetViewColor(store, view, 0x3FFF));
    EXPECT_TRUE(FdmSetViewClip(store, view, 0, 0, out.width + 1, out.height + 1));
    EXPECT_TRUE(FdmDrawView(store, view));
    FdmReleaseDC(store);
    // The store gets its former device context back before the bitmap is freed, so it isn't left
    // pointing at a freed one.
    if (previous) FdmSetDC(store, previous);
    FdmCloseView(store, view);
    for (int y = 0; y < out.height; ++y) {
      const auto* row = static_cast<const uint8_t*>(description.bits) +
                        static_cast<int64_t>(description.stride) * y;
      for (int x = 0; x < out.width; ++x) {
        out.rgb.insert(out.rgb.end(), {row[3 * x + 2], row[3 * x + 1], row[3 * x]});
      }
    }
    // The bits belong to the bitmap, so it is freed after the last row has been copied.
    GciFreeBitmap(bitmap);
    return out;
  }

  // Besides returning the region, this leaves the figures selected, and the later SaveArea calls
  // depend on that.
  FDMRECT SelectEverything() {
    CSelectionManager* manager = doc()->GetSelectionManager();
    EXPECT_GT(manager->SelectAll(), 0);
    return manager->GetSelectionDataRegion(CSelectionManager::kCurrentSlot);
  }

  std::string folder_;
  testsupport::ProcessStateGuard guard_;
};

TEST_F(PictureExportTest, TheSamplePagesAreaDecodesAsTheStoreDrawsIt) {
  NameMemoFolder();
  const FDMRECT area = SelectEverything();
  const Pixels expected = StoreDrawingOf(area);
  // The lower bounds keep the comparison from passing on an empty or tiny picture.
  ASSERT_GT(expected.width, 100);
  ASSERT_GT(expected.height, 100);
  struct Case {
    const char* name;
    const char16_t* format;
    std::optional<Pixels> (*decode)(const std::string&);
    int mostMeanError;  // per channel; 0: lossless
  };
  // A GIF image has at most 256 colours, so asking for an exact match there relies on the sample
  // staying within that number. JPEG is lossy and gets a tolerance instead.
  const Case cases[] = {
      {"area.png", u"PNG", DecodePng, 0},
      {"area.bmp", u"BMP", DecodeBmp, 0},
      {"area.gif", u"GIF", DecodeGif, 0},
      {"area.jpg", u"JPEG", DecodeJpeg, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(SaveArea(c.name, c.format), 0);
    const std::optional<Pixels> decoded = c.decode(PathOf(c.name));
    ASSERT_TRUE(decoded.has_value());
    // Equal sizes are asserted first, so the loop below can index both pixel vectors with one
    // counter.
    ASSERT_EQ(decoded->width, expected.width);
    ASSERT_EQ(decoded->height, expected.height);
    if (c.mostMeanError == 0) {
      EXPECT_TRUE(decoded->rgb == expected.rgb);
      continue;
    }
    uint64_t error = 0;
    for (size_t i = 0; i < expected.rgb.size(); ++i) {
      error += static_cast<uint64_t>(std::abs(decoded->rgb[i] - expected.rgb[i]));
    }
    // The division rounds down, so a mean just under 4 still passes: with 90000 channel bytes, a
    // summed error of 359999 gives 3.
    EXPECT_LE(error / expected.rgb.size(), static_cast<uint64_t>(c.mostMeanError));
  }
  // The temporary pictures are gone again.
  EXPECT_TRUE(fs::is_empty(folder_ + "/Memo"));
}

// A page of one horizontal line 5000 pixels long at 1:1.
class WidePictureTest : public PictureExportTest {
 protected:
  bool WithSample() const override { return false; }
};

TEST_F(WidePictureTest, ALargeRasterPictureIsAskedForAndAVectorOneIsNot) {
  NameMemoFolder();
  // The figure record is built by hand: offset 4 holds its own length of 32, and the two end
  // points start at offset 16 with the same y, which makes the line horizontal.
  std::vector<uint8_t> line(32, 0);
  line[0] = 1;
  shared::PutU16LE(line.data() + 2, 0x6001);
  shared::PutU16LE(line.data() + 4, 32);
  shared::PutI32LE(line.data() + 16, -16000);
  shared::PutI32LE(line.data() + 20, -16000);
  // 1016 document units make 96 pixels. Multiplying before dividing keeps the precision: 5080000 /
  // 96 gives 52916 units, so the line ends at x = 36916, whereas 1016 / 96 taken first would give
  // 10 and a line some 280 pixels short.
  shared::PutI32LE(line.data() + 24, -16000 + 5000 * 1016 / 96);
  shared::PutI32LE(line.data() + 28, -16000);
  ASSERT_EQ(doc()->AppendFigure(9, line.data()), 1);
  const SIZE pixels = PixelSizeOf(SelectEverything());
  ASSERT_EQ(pixels.cx, 5001);
  ASSERT_LT(pixels.cy, 3100);

  IOleObject* object = nullptr;
  doc()->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object));
  ASSERT_NE(object, nullptr);
  auto* sink = new RouteEventSink;
  DWORD cookie = 0;
  // The test keeps its own reference to the sink, so it can read the recorded events until the
  // sink is disconnected and released at the end.
  ASSERT_EQ(OleUtlConnectSink(object, IID_DDravDocEvents, sink, &cookie), S_OK);

  EXPECT_EQ(SaveArea("wide.emf", u"EMF"), 0);
  EXPECT_EQ(sink->CountOf(kEventXbwInquire), 0u);
  const std::vector<uint8_t> emf = Bytes(PathOf("wide.emf"));
  // 88 bytes is the basic metafile header. Its bounds are inclusive, so a picture 5001 pixels wide
  // has 5000 as its right edge at offset 16.
  ASSERT_GE(emf.size(), 88u);
  EXPECT_EQ(shared::ReadU32LE(emf.data() + 40), 0x464D4520u) << "the metafile's signature";
  EXPECT_EQ(shared::ReadI32LE(emf.data() + 16), pixels.cx - 1) << "its last pixel column";

  // Each of these answers refuses the save: it returns the error and leaves no file behind. Of the
  // answers tried, 5 is the one that goes ahead.
  for (LONG answer : {1, 2, 6, 7}) {
    SCOPED_TRACE(answer);
    sink->answer = answer;
    // The sink keeps its events from one round to the next, so the count is taken before each save
    // to prove that exactly one question was asked.
    const size_t asked = sink->CountOf(kEventXbwInquire);
    EXPECT_EQ(SaveArea("wide.png", u"PNG"), 0x2020CE9);
    ASSERT_EQ(sink->CountOf(kEventXbwInquire), asked + 1);
    EXPECT_EQ(sink->events.back().args.at(0).lVal, picture_export::kLargePictureQuestion);
    EXPECT_FALSE(fs::exists(PathOf("wide.png")));
  }
  sink->answer = 5;
  EXPECT_EQ(SaveArea("wide.png", u"PNG"), 0);
  const std::optional<Pixels> decoded = DecodePng(PathOf("wide.png"));
  ASSERT_TRUE(decoded.has_value());
  // The full width of 5001 shows that an accepted picture is written without being scaled down.
  EXPECT_EQ(decoded->width, pixels.cx);
  OleUtlDisconnectSink(object, IID_DDravDocEvents, cookie);
  sink->Release();
  object->Release();
}

TEST_F(PictureExportTest, TheTemporaryNameTakesTheFirstNumberNoFileHas) {
  NameMemoFolder();
  // What the files contain doesn't matter; their existence alone makes numbers 0 and 1 taken,
  // which leaves 2.
  std::ofstream(folder_ + "/Memo/Img0.png") << "taken";
  std::ofstream(folder_ + "/Memo/Img1.png") << "taken";
  std::u16string name;
  ASSERT_EQ(picture_export::MakeTemporaryPictureName(&name, u"png"), 1);
  EXPECT_EQ(name, win::WindowsPathFromLinux(folder_ + "/Memo") + u"\\Img2.png");
  // Without the memo folder the names go to the temporary folder.
  fs::remove_all(folder_ + "/Memo");
  ASSERT_EQ(picture_export::MakeTemporaryPictureName(&name, u"gif"), 1);
  // The last nine characters are the separator and Img0.gif, so this expects the temporary folder
  // to have no Img0.gif yet.
  EXPECT_EQ(name.substr(name.size() - 9), u"\\Img0.gif");
  EXPECT_EQ(name.find(win::WindowsPathFromLinux(folder_)), std::u16string::npos);
}

TEST(PictureExportErrors, EveryConversionCodeHasItsComponentError) {
  struct Case {
    int32_t code;
    uint32_t exported;
    uint32_t other;
  };
  // The second argument of MapExportError picks the column: 1 for exported, 0 for other. The
  // columns differ for 5, 6, 8 and -1. Code 0 isn't treated as success here; it gives 0x2020CE9,
  // the same error as a refused large picture.
  const Case cases[] = {
      {0, 0x2020CE9, 0x2020CE9},  {1, 0x2020CE7, 0x2020CE7},  {2, 0x2020CE8, 0x2020CE8},
      {3, 0x2020CCD, 0x2020CCD},  {4, 0x20209BD, 0x20209BD},  {5, 0x2020CD8, 0x2020CE6},
      {6, 0x2020CD8, 0x2020CE6},  {7, 0x2020CCF, 0x2020CCF},  {17, 0x2020CCF, 0x2020CCF},
      {15, 0x2020C67, 0x2020C67}, {16, 0x20210F1, 0x20210F1}, {8, 0x2020CE8, 0x2020CE7},
      {-1, 0x2020CE8, 0x2020CE7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(picture_export::MapExportError(c.code, 1), c.exported);
    EXPECT_EQ(picture_export::MapExportError(c.code, 0), c.other);
  }
}

}  // namespace picture_export_test
