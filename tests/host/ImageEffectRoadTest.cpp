// The image effect road through both deliverables: a host document whose
// page holds one picture (a black square on white, pasted through the
// document access object's code 46), selected; command 3048 reached by the
// macro request DRAV_STDFUNCTION filters it with the stand-in filter
// library's inverting filter 0 (loaded by name from bin/byname), so that
// the window, written as a PNG and read back with libpng, shows a white
// square on black. One undo (command 15) gives the figure's record and the
// window's picture back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "Deliverables.h"
#include "HostCore.h"
#include "HostRoad.h"
#include "ProcessStateGuard.h"
#include "ReferencePicture.h"
#include "TestSupport.h"
#include "bwfdm/FdmSample.h"
#include "com/ComApi.h"
#include "shared/DocumentAccess.h"
#include "win/Gdi.h"
#include "win/Window.h"

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;

// A 24-bit packed picture of 64 x 64 pixels, white with a black square of
// 32 x 32 in its middle.
std::vector<uint8_t> SquarePicture() {
  constexpr LONG kSide = 64;
  constexpr size_t kStride = kSide * 3;
  BITMAPINFOHEADER header{};
  header.biSize = 40;
  header.biWidth = kSide;
  header.biHeight = kSide;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biSizeImage = kStride * kSide;
  std::vector<uint8_t> block(40 + header.biSizeImage, 0xFF);
  std::memcpy(block.data(), &header, sizeof header);
  for (size_t y = 16; y < 48; ++y) std::memset(&block[40 + y * kStride + 16 * 3], 0, 32 * 3);
  return block;
}

IDocumentAccess* MakeDocumentAccess() {
  CLSID clsid{};
  if (CLSIDFromProgID(u"BW.DravikCustomInterface.3", &clsid) != S_OK) return nullptr;
  IDocumentAccess* access = nullptr;
  CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDocumentAccess,
                   reinterpret_cast<void**>(&access));
  return access;
}

POINT Centre(const std::vector<POINT>& pixels) {
  long x = 0, y = 0;
  for (POINT p : pixels) {
    x += p.x;
    y += p.y;
  }
  const long n = static_cast<long>(pixels.size());
  return n ? POINT{x / n, y / n} : POINT{-1, -1};
}

// An image frame's record without the handle of the memory block that
// holds its picture (bytes 26-29): the undo puts the picture back in a
// block of its own, whose content the window shows.
std::vector<std::vector<uint8_t>> WithoutPictureBlock(std::vector<std::vector<uint8_t>> figures) {
  constexpr size_t kImageBlockAt = 26;
  for (std::vector<uint8_t>& record : figures) {
    if (record.size() >= kImageBlockAt + 4) {
      std::fill(record.begin() + kImageBlockAt, record.begin() + kImageBlockAt + 4, 0);
    }
  }
  return figures;
}

uint32_t PixelAt(const testsupport::Picture& picture, POINT at) {
  return picture.pixels[static_cast<size_t>(at.y) * picture.width + at.x] & 0xFFFFFF;
}

class ImageEffectRoad : public hosttest::RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    const char* path = std::getenv("BW_LIBRARY_PATH");
    kept_ = path ? std::optional<std::string>(path) : std::nullopt;
    setenv("BW_LIBRARY_PATH", (testsupport::BinDir() + "/byname").c_str(), 1);
  }
  void TearDown() override {
    if (kept_) {
      setenv("BW_LIBRARY_PATH", kept_->c_str(), 1);
    } else {
      unsetenv("BW_LIBRARY_PATH");
    }
    RoadTest::TearDown();
  }

 private:
  std::optional<std::string> kept_;
};

TEST_F(ImageEffectRoad, CommandThreeThousandFortyEightInvertsTheSelectedPictureInOneUndoStep) {
  BwFdmPutFiguresOnNextView({});
  host::HostCore core(u"/NOLOGO");
  const hosttest::RoadDocument road = hosttest::StartRoadDocument(core);
  ASSERT_NE(road.drawing, nullptr);
  const HWND window = road.window;
  IScriptObject* drawing = road.drawing;
  SetFocus(GetWindow(window, GW_CHILD));
  hosttest::PumpMessages();

  IDocumentAccess* access = MakeDocumentAccess();
  ASSERT_NE(access, nullptr);
  std::vector<uint8_t> picture = SquarePicture();
  EXPECT_EQ(access->ExecuteByCode(46, picture.data(), nullptr), 1);
  access->Release();
  hosttest::PumpMessages();
  ASSERT_EQ(hosttest::SelectAllFigures(drawing), 1);

  const testsupport::Picture before =
      hosttest::RedrawnWindowPicture(window, "effect-road-before.png");
  const std::vector<POINT> black = hosttest::PixelsOf(before, kBlack);
  ASSERT_GT(black.size(), 100u);
  const POINT middle = Centre(black);
  const std::vector<std::vector<uint8_t>> original = hosttest::PageFigures();
  ASSERT_EQ(original.size(), 1u);

  EXPECT_EQ(hosttest::StandardFunction(3048), 1);
  const std::vector<std::vector<uint8_t>> filtered = hosttest::PageFigures();
  ASSERT_EQ(filtered.size(), 1u);
  EXPECT_NE(filtered, original);
  const testsupport::Picture inverted =
      hosttest::RedrawnWindowPicture(window, "effect-road-inverted.png");
  // The square is white now, on the black the white around it became.
  EXPECT_EQ(PixelAt(inverted, middle), kWhite);
  const std::vector<POINT> white = hosttest::PixelsOf(inverted, kWhite);
  EXPECT_GE(white.size() + 10, black.size());
  EXPECT_GT(hosttest::PixelsOf(inverted, kBlack).size(), black.size());

  EXPECT_EQ(hosttest::StandardFunction(15), 1);
  EXPECT_EQ(WithoutPictureBlock(hosttest::PageFigures()), WithoutPictureBlock(original));
  hosttest::ExpectWindowShows(window, before, "effect-road-undone.png");

  hosttest::EndRoadDocument(core, drawing);
}

}  // namespace
