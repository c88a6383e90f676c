// Figures replaced by a picture loaded from a PNG, JPEG or GIF file through
// the conversion library.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EditCommandFixture.h"
#include "TestSupport.h"
#include "bwmisc32/MiscBlock.h"
#include "edit/ReplaceFiguresCommand.h"
#include "figures/FigureRecord.h"
#include "figures/FrameRecord.h"
#include "win/Paths.h"
#include "win/Registry.h"

namespace {

namespace fs = std::filesystem;
using edittest::Box;
using edittest::Bytes;

// Runs the image replacement on a selected box and follows the result from the frame record on the
// page to the picture block it refers to, whose pixels are compared with known colours. Failing
// files and a library folder without libraries must raise their own error and leave the page
// alone. The library folder is a registry value shared by the whole process, and files are written
// to a scratch folder; both are removed after each test.
constexpr char16_t kLibraryFolderKey[] = u"SOFTWARE\\Brindlewax\\Common\\SETUP\\Folder";

std::u16string WindowsPath(const fs::path& path) {
  return win::WindowsPathFromLinux(path.string());
}

fs::path ImageFile(const char* name) { return fs::path(BW_IMAGE_FILES_DIR) / name; }

std::vector<uint8_t> FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A pixel of a stored 24-bit picture, counted from the top: 0xRRGGBB.
uint32_t PixelAt(const std::vector<uint8_t>& picture, int x, int y) {
  const int width = shared::ReadI16LE(picture.data() + figures::kImageHeadWidthAt);
  const int height = shared::ReadI16LE(picture.data() + figures::kImageHeadHeightAt);
  // Rows are padded to a multiple of four bytes: 3 pixels take 9 bytes and are stored in 12, while
  // 4 pixels take exactly 12.
  const size_t row = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
  // The bottom row is stored first, so y is turned round: in a picture 2 high, the top row y = 0
  // is the second one stored. Each pixel holds blue, green and red in that order.
  const uint8_t* p = picture.data() + figures::kImageHeadBytes + row * (height - 1 - y) + 3 * x;
  return uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
}

class ReplaceImageCommandTest : public edittest::EditCommandTest {
 protected:
  void TearDown() override {
    // Removes the folder a test may have set, so that later tests find the library again. In tests
    // that set none, the call fails and its result is ignored.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kLibraryFolderKey);
    edittest::EditCommandTest::TearDown();
    // The path is empty unless the test asked for a folder through Scratch().
    if (!scratch_.empty()) fs::remove_all(scratch_);
  }
  uint32_t Replace(const std::u16string& path, int fit) {
    CReplaceWithImageCommand command(doc, path, fit);
    return seltest::RaisedCode([&] { selection->ExecuteCommand(command, nullptr); });
  }
  // The picture the image frame at n holds.
  std::vector<uint8_t> PictureOf(int n) {
    const Bytes frame = RecordAt(n);
    // The frame record holds only the handle of a block, not the picture itself. The block's size
    // is asked for first so that the buffer can take all of it.
    const MISCBLOCK block = shared::ReadU32LE(frame.data() + figures::kImageBlockAt);
    std::vector<uint8_t> picture(MiscBlockSize(block));
    MiscBlockRead(block, 0, static_cast<uint32_t>(picture.size()), picture.data());
    return picture;
  }
  FDMRECT FrameOf(int n) {
    const Bytes r = RecordAt(n);
    const uint8_t* at = r.data() + figures::kFrameRectAt;
    return FDMRECT{shared::ReadI32LE(at), shared::ReadI32LE(at + 4), shared::ReadI32LE(at + 8),
                   shared::ReadI32LE(at + 12)};
  }
  // A folder of the test's own for the files it writes.
  fs::path Scratch() {
    // The folder is created at the first call and the same one returned afterwards, so a test can
    // build several paths from it.
    if (scratch_.empty()) {
      scratch_ = fs::path(testsupport::TempRoot()) / "drive_c" / "replaceimage";
      fs::create_directories(scratch_);
    }
    return scratch_;
  }

 private:
  fs::path scratch_;
};

TEST_F(ReplaceImageCommandTest, EachFileKindReplacesTheTargetByItsPixels) {
  struct Case {
    const char* file;
    int width, height;
    std::vector<std::pair<FDMPOINT, uint32_t>> pixels;
    int tolerance;  // JPEG is lossy
  } cases[] = {
      {"four_by_two.png", 4, 2, {{{0, 0}, 0xFF0000}, {{2, 0}, 0x0000FF}, {{3, 1}, 0xFF00FF}}, 0},
      {"three_by_one.gif", 3, 1, {{{0, 0}, 0x0000FF}, {{1, 0}, 0xFF0000}, {{2, 0}, 0x00FF00}}, 0},
      {"red_blue.jpg", 16, 8, {{{2, 2}, 0xFF0000}, {{13, 5}, 0x0000FF}}, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ClearPage();
    // This line takes number 0, so the target is number 1, and a picture put at the wrong number
    // would be noticed.
    Append(figtest::Line(0, 0, 100, 100));
    const int n = Append(seltest::OnPlane(Box(1000, 1000, 3000, 2000), 4));
    SelectCurrent({n});
    ASSERT_EQ(Replace(WindowsPath(ImageFile(c.file)), 0), 0u);
    ASSERT_EQ(Count(), 2);
    const Bytes frame = RecordAt(n);
    ASSERT_EQ(figures::RecordKindOf(frame.data()), shared::FigureKind::ImageFrame);
    EXPECT_EQ(frame[figures::kPlaneAt], 4);
    // With fit 0 the frame takes the target's rectangle whatever the picture's shape. The GIF
    // shows it: at 3 by 1 pixels it still fills the box of 2000 by 1000, while the other two files
    // are two to one like the box.
    const FDMRECT rect = FrameOf(n);
    EXPECT_EQ(rect.left, 1000);
    EXPECT_EQ(rect.top, 1000);
    EXPECT_EQ(rect.right, 3000);
    EXPECT_EQ(rect.bottom, 2000);
    const std::vector<uint8_t> picture = PictureOf(n);
    // Stops the test before the head fields are read from a block too short to hold them.
    ASSERT_GE(picture.size(), 60u);
    EXPECT_EQ(shared::ReadI16LE(picture.data() + figures::kImageHeadWidthAt), c.width);
    EXPECT_EQ(shared::ReadI16LE(picture.data() + figures::kImageHeadHeightAt), c.height);
    EXPECT_EQ(shared::ReadI16LE(picture.data() + figures::kImageHeadBitsAt), 24);
    for (const auto& [at, rgb] : c.pixels) {
      const uint32_t got = PixelAt(picture, at.x, at.y);
      // The channels are compared one by one, so the tolerance applies to each; a difference
      // between whole colour values would weigh red far more than blue.
      for (int shift : {0, 8, 16}) {
        EXPECT_NEAR(int(got >> shift & 0xFF), int(rgb >> shift & 0xFF), c.tolerance)
            << at.x << "," << at.y;
      }
    }
    Manager()->Undo(0);
    // A box is stored as a polyline, so this kind shows that the target is back in place of the
    // image frame.
    EXPECT_EQ(figures::RecordKindOf(RecordAt(n).data()), shared::FigureKind::Polyline);
  }
}

// The PNG is 4 by 2 pixels: fitted into a square it takes the whole width
// and half the height, centred.
TEST_F(ReplaceImageCommandTest, AFittedPictureKeepsItsAspectCentredInTheTarget) {
  const int n = Append(Box(0, 0, 1000, 1000));
  SelectCurrent({n});
  // Fit 1 keeps the aspect: at the full width of 1000 the height is 1000 * 2 / 4 = 500, and the
  // 500 left over are split into 250 above and 250 below.
  ASSERT_EQ(Replace(WindowsPath(ImageFile("four_by_two.png")), 1), 0u);
  const FDMRECT rect = FrameOf(n);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.right, 1000);
  EXPECT_EQ(rect.top, 250);
  EXPECT_EQ(rect.bottom, 750);
}

TEST_F(ReplaceImageCommandTest, AFileThatIsNoPictureChangesNothing) {
  const std::vector<uint8_t> png = FileBytes(ImageFile("four_by_two.png"));
  const fs::path truncated = Scratch() / "truncated.png";
  // The first half of the file still begins with the PNG signature, so it is recognised as a
  // picture and fails only while loading. The stream is a temporary and closes at the end of the
  // statement, which puts the bytes on disk before the command reads them.
  std::ofstream(truncated, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()),
             static_cast<std::streamsize>(png.size() / 2));
  const fs::path text = Scratch() / "notes.png";
  std::ofstream(text) << "not a picture at all\n";
  // A missing file and a broken picture raise the same error. Plain text raises another one
  // although its name ends in .png, so the ending alone does not make a file a picture.
  const std::pair<fs::path, uint32_t> cases[] = {
      {Scratch() / "missing.png", 0x2020CE7},
      {truncated, 0x2020CE7},
      {text, 0x2020CE6},
  };
  const int n = Append(Box(0, 0, 1000, 1000));
  const std::vector<Bytes> before = PageRecords(page);
  for (const auto& [file, error] : cases) {
    SCOPED_TRACE(file.string());
    SelectCurrent({n});
    EXPECT_EQ(Replace(WindowsPath(file), 0), error);
    EXPECT_EQ(PageRecords(page), before);
    // A failed load must not leave an undo entry that would do nothing.
    EXPECT_EQ(Manager()->CanUndo(), 0);
  }
}

TEST_F(ReplaceImageCommandTest, AMissingLibraryRaises) {
  const fs::path empty = Scratch() / "nolibraries";
  fs::create_directories(empty);
  // The folder exists but is empty, and the picture asked for below is a good one, so the error
  // can only come from the library not being found.
  ASSERT_TRUE(
      win::RegWriteString(HKEY_LOCAL_MACHINE, kLibraryFolderKey, u"Bwlib32", WindowsPath(empty)));
  const int n = Append(Box(0, 0, 1000, 1000));
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({n});
  EXPECT_EQ(Replace(WindowsPath(ImageFile("four_by_two.png")), 0), 0x2020BC1u);
  EXPECT_EQ(PageRecords(page), before);
}

// The user is told to wait while the file loads, and told it is over also
// when the load fails.
TEST_F(ReplaceImageCommandTest, TheWaitGuidanceEndsAlsoWhenTheFileFails) {
  const int n = Append(Box(0, 0, 1000, 1000));
  const std::pair<fs::path, uint32_t> cases[] = {
      {ImageFile("four_by_two.png"), 0},
      {Scratch() / "missing.png", 0x2020CE7},
  };
  // The first pass succeeds and is not undone, so in the second pass the selected figure is
  // already the picture placed by the first.
  for (const auto& [file, error] : cases) {
    SCOPED_TRACE(file.string());
    // Without this the guidance events of the first pass would be counted again in the second.
    sink->Clear();
    SelectCurrent({n});
    EXPECT_EQ(Replace(WindowsPath(file), 0), error);
    std::vector<LONG> guidance;
    for (const RouteEvent& event : sink->events) {
      if (event.id == kEventWaitGuidance) guidance.push_back(event.args.at(0).lVal);
    }
    // Exactly one start, 1, and one end, 0, in this order, for the good file as for the missing
    // one. A load that returned early on its error would leave only the 1.
    EXPECT_EQ(guidance, (std::vector<LONG>{1, 0}));
  }
}

}  // namespace
