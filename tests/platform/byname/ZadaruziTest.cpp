// The stand-in of the maker's image filter library "ZADARUZI.DLL", loaded by
// name from the folder the tests name: its plain filters, the answers it
// can be asked for, and its raster-to-vector entries with the outline
// nodes they make.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "ProcessStateGuard.h"
#include "TestSupport.h"
#include "win/Gdi.h"
#include "win/GlobalMemory.h"
#include "win/Modules.h"
#include "win/PointerHandles.h"
#include "zadaruzi/Zadaruzi.h"

namespace {

// A packed picture: header, colours (for up to 8 bits), then the bits.
std::vector<uint8_t> Picture(LONG width, LONG height, WORD bits, std::vector<uint8_t> colours,
                             std::vector<uint8_t> pixels) {
  // A positive height means that the rows are stored bottom-up. The caller supplies rows already
  // padded to a multiple of 4 bytes.
  BITMAPINFOHEADER header{};
  header.biSize = 40;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = bits;
  // A colour takes 4 bytes, so 8 bytes make 2 colours; the 24-bit pictures pass none and get 0.
  header.biClrUsed = static_cast<DWORD>(colours.size() / 4);
  // The header fills the first 40 bytes, so the colours, or without them the pixels, start at
  // offset 40. The tests below index the block by this.
  std::vector<uint8_t> block(40);
  std::memcpy(block.data(), &header, sizeof header);
  block.insert(block.end(), colours.begin(), colours.end());
  block.insert(block.end(), pixels.begin(), pixels.end());
  return block;
}

class Zadaruzi : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("BW_LIBRARY_PATH");
    // Copied into a string, because the pointer from getenv may no longer be good once setenv has
    // changed the variable.
    const std::optional<std::string> kept = path ? std::optional<std::string>(path) : std::nullopt;
    // A variable that was not set before is removed again, not left behind as an empty one.
    guard.AtEnd([kept] {
      if (kept) {
        setenv("BW_LIBRARY_PATH", kept->c_str(), 1);
      } else {
        unsetenv("BW_LIBRARY_PATH");
      }
    });
    // Has to come before LoadLibraryW, which finds the library through this folder.
    setenv("BW_LIBRARY_PATH", (testsupport::BinDir() + "/byname").c_str(), 1);
    module = LoadLibraryW(u"ZADARUZI.DLL");
    ASSERT_NE(module, nullptr);
    guard.AtEnd([this] { FreeLibrary(module); });
    execute = Entry<zadaruzi::ExecuteFilterEntry>(zadaruzi::kExecuteFilterName);
    ASSERT_NE(execute, nullptr);
  }

  template <typename E>
  E Entry(const char* name) {
    // Gives null for a name the library does not export; the cast does not check that E fits the
    // entry.
    return reinterpret_cast<E>(GetProcAddress(module, name));
  }
  // The filter's answer as bytes (empty for none) and its error.
  std::vector<uint8_t> Run(int32_t filter, const std::vector<uint8_t>& image, int32_t* error) {
    void* out = execute(filter, image.data(), nullptr, error);
    if (!out) return {};
    // The plain filters answer a picture of the input's size, so that many bytes are read. The
    // block belongs to the caller and is freed here once copied.
    std::vector<uint8_t> bytes(static_cast<uint8_t*>(out),
                               static_cast<uint8_t*>(out) + image.size());
    std::free(out);
    return bytes;
  }

  testsupport::ProcessStateGuard guard;
  HMODULE module = nullptr;
  zadaruzi::ExecuteFilterEntry execute = nullptr;
};

TEST_F(Zadaruzi, FilterZeroInvertsColoursAndOneTurnsThemGrey) {
  // Two colours of a 1-bit picture; a 24-bit picture of two pixels.
  const std::vector<uint8_t> paletted =
      Picture(2, 1, 1, {0, 0, 0, 0, 255, 128, 0, 0}, {0x40, 0, 0, 0});
  // Two pixels take 6 bytes; the last two zeros pad the row to 8.
  const std::vector<uint8_t> rgb = Picture(2, 1, 24, {}, {0, 0, 0, 10, 20, 30, 0, 0});
  int32_t error = -1;
  std::vector<uint8_t> inverted = Run(0, paletted, &error);
  EXPECT_EQ(error, 0);
  ASSERT_EQ(inverted.size(), paletted.size());
  // Each colour byte becomes 255 minus itself, so 128 turns into 127, while the fourth byte of a
  // colour stays 0.
  EXPECT_EQ(std::vector<uint8_t>(inverted.begin() + 40, inverted.begin() + 48),
            (std::vector<uint8_t>{255, 255, 255, 0, 0, 127, 255, 0}));
  // The pixels start at 40 + 2 * 4 = 48. They are indexes into the colours, so inverting the
  // colours must leave them alone.
  EXPECT_EQ(inverted[48], 0x40);
  inverted = Run(0, rgb, &error);
  // Without a colour table the pixels themselves are inverted: 10, 20, 30 become 245, 235, 225.
  EXPECT_EQ(std::vector<uint8_t>(inverted.begin() + 40, inverted.begin() + 46),
            (std::vector<uint8_t>{255, 255, 255, 245, 235, 225}));
  const std::vector<uint8_t> grey = Run(1, rgb, &error);
  // Offsets 43 to 45 are the second pixel, the one whose three parts differed; in grey they are
  // equal.
  EXPECT_EQ(grey[43], grey[44]);
  EXPECT_EQ(grey[44], grey[45]);
  // This filter number hands the picture back unchanged.
  EXPECT_EQ(Run(12, rgb, &error), rgb);
}

TEST_F(Zadaruzi, AnUnreadablePictureFailsWithErrorThree) {
  std::vector<uint8_t> bad = Picture(2, 1, 24, {}, {0, 0, 0, 0, 0, 0, 0, 0});
  // Changes the header's stated size from 40 to 12, so it no longer describes the header that
  // follows.
  bad[0] = 12;
  int32_t error = 0;
  EXPECT_TRUE(Run(0, bad, &error).empty());
  EXPECT_EQ(error, 3);
}

TEST_F(Zadaruzi, ItAnswersTheErrorsAndShapesItIsAskedFor) {
  const auto answerWith = Entry<zadaruzi::AnswerWithEntry>(zadaruzi::kAnswerWithName);
  const std::vector<uint8_t> rgb = Picture(2, 1, 24, {}, {0, 0, 0, 0, 0, 0, 0, 0});
  int32_t error = 0;
  // With an error number set, the filter answers no picture and passes on that number, although
  // the input is sound.
  answerWith(7, zadaruzi::kFilteredPicture);
  EXPECT_TRUE(Run(0, rgb, &error).empty());
  EXPECT_EQ(error, 7);
  answerWith(0, zadaruzi::kZeroHeight);
  // Called directly and not through Run, which would read as many bytes as the input has; only the
  // header of this answer is needed.
  void* out = execute(0, rgb.data(), nullptr, &error);
  ASSERT_NE(out, nullptr);
  BITMAPINFOHEADER header{};
  std::memcpy(&header, out, sizeof header);
  std::free(out);
  EXPECT_EQ(header.biSize, 40u);
  EXPECT_EQ(header.biHeight, 0);
  const auto calls = Entry<zadaruzi::CallsEntry>(zadaruzi::kCallsName);
  // Both filter calls above are counted, the failed one too, but not the calls to answerWith.
  EXPECT_EQ(calls(nullptr, 0), 2);
}

TEST_F(Zadaruzi, TheVectorEntriesTraceTheDarkPixelsIntoOutlineNodes) {
  // 3 x 2 pixels, bottom-up: the dark pixel is in the bottom row.
  const std::vector<uint8_t> image =
      Picture(3, 2, 24, {}, {255, 255, 255, 0,   0,   0,   255, 255, 255, 0, 0, 0,  // bottom
                             255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0});
  std::vector<uint8_t> topDown(image.size());
  ASSERT_EQ(
      Entry<zadaruzi::ReverseScanLineEntry>("IFLT_ReverseScanLine")(image.data(), topDown.data()),
      0);
  // A row of 3 pixels takes 9 bytes, padded to 12, so the rows start at 40 and 52. After the
  // reversal the first row equals the second one of the original.
  EXPECT_EQ(std::vector<uint8_t>(topDown.begin() + 40, topDown.begin() + 52),
            std::vector<uint8_t>(image.begin() + 52, image.end()));
  void* segments = nullptr;
  // The steps build on each other: the segments made here from the top-down picture are what
  // IFLT_Vectorize reads.
  ASSERT_EQ(Entry<zadaruzi::LineSegmentationEntry>("IFLT_LineSegmentation")(nullptr, topDown.data(),
                                                                            &segments),
            0);
  uint32_t vectors = 0;
  ASSERT_EQ(Entry<zadaruzi::VectorizeEntry>("IFLT_Vectorize")(nullptr, segments, 1.0, &vectors), 0);
  // The result comes back as a 32-bit number, which has to be turned into the memory handle it
  // stands for before it can be locked.
  auto block = static_cast<HGLOBAL>(BwPointerFromHandle(vectors));
  ASSERT_NE(block, nullptr);
  const auto* node = static_cast<const uint8_t*>(GlobalLock(block));
  // Starts at 1 so that the check for 0 below cannot pass unless the field was really read.
  uint32_t next = 1, count = 0;
  int32_t first[2] = {};
  // In the node, the link to the next one is at offset 0, the number of points at 20, and the
  // points follow from 24 as pairs of 4-byte numbers.
  std::memcpy(&next, node, 4);
  std::memcpy(&count, node + 20, 4);
  std::memcpy(first, node + 24, 8);
  GlobalUnlock(block);
  EXPECT_EQ(next, 0u);
  EXPECT_EQ(count, 5u);
  // The dark pixel at (1, 1) from the top.
  EXPECT_EQ(first[0], 1);
  EXPECT_EQ(first[1], 1);
  const auto live = Entry<zadaruzi::LiveResultsEntry>(zadaruzi::kLiveResultsName);
  // The segments and the vector block are separate results, and each needs its own free call.
  EXPECT_EQ(live(), 2);
  Entry<zadaruzi::FreeVectorEntry>("IFLT_FreeVector")(nullptr, vectors);
  Entry<zadaruzi::FreeLineSegmentEntry>("IFLT_FreeLineSegment")(nullptr, segments);
  // Once freed, the number leads to no block any more.
  EXPECT_EQ(BwPointerFromHandle(vectors), nullptr);
  EXPECT_EQ(live(), 0);
}

TEST_F(Zadaruzi, TheLackingCopyHasEveryVectorEntryButTheBorderColour) {
  // Points the loader at the other folder; the guard set up in SetUp puts the original value back
  // after the test.
  setenv("BW_LIBRARY_PATH", (testsupport::BinDir() + "/byname-lacking").c_str(), 1);
  HMODULE lacking = LoadLibraryW(u"ZADARUZI.DLL");
  ASSERT_NE(lacking, nullptr);
  // The same file name from another folder has to load as a second module, or the checks below
  // would compare the library with itself.
  EXPECT_NE(lacking, module);
  for (const char* name : zadaruzi::kVectorizeEntryNames) {
    SCOPED_TRACE(name);
    const bool border = std::string(name) == "IFLT_SetOutBorderColor";
    // The lookup must fail for the border colour entry and for no other name in the list.
    EXPECT_EQ(GetProcAddress(lacking, name) == nullptr, border);
    EXPECT_NE(GetProcAddress(module, name), nullptr);
  }
  // Frees the second copy only; the first is left to the guard.
  FreeLibrary(lacking);
}

}  // namespace
