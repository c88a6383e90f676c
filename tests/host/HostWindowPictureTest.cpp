// The host stand-in shows a new document in a document window (the document
// control and, activated in place, its view control) and writes the window
// as a PNG that a person can look at.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "ReferencePicture.h"
#include "TestSupport.h"

namespace {

TEST(HostWindowPicture, TheHostShowsTheEmptyPageAndWritesTheWindowAsAPng) {
  const std::string path = testsupport::TempRoot() + "/host-window.png";
  std::remove(path.c_str());
  auto run = testsupport::RunProgram(
      {testsupport::BinDir() + "/dravik-host", "--png", path, "--size", "360x300"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  testsupport::Picture picture;
  ASSERT_TRUE(testsupport::ReadPng(path, &picture)) << run.output;
  auto pixelAt = [&](int x, int y) {
    return picture.pixels[static_cast<size_t>(y) * picture.width + x];
  };
  EXPECT_EQ(picture.width, 360);
  EXPECT_EQ(picture.height, 300);
  std::set<uint32_t> colours;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) colours.insert(pixelAt(x, y));
  }
  // Not blank: the white paper lies on the grey desk, framed in black.
  EXPECT_GE(colours.size(), 3u);
  EXPECT_TRUE(colours.count(0xFFFFFF));
  EXPECT_TRUE(colours.count(0x808080));
  EXPECT_TRUE(colours.count(0x000000));
  // The paper is centred: the window's centre shows it.
  EXPECT_EQ(pixelAt(picture.width / 2, picture.height / 2), 0xFFFFFFu);
}

// The sample page at the host's default window size: both rulers (switched
// on through the document's "DisplayRuler" property), the paper with its
// shadow and margin frame on the desk, the figures of the store's sample (a
// line, an ellipse, a filled rectangle, a Bezier curve and a composite) on
// the first page, the status box and both scroll bars.
TEST(HostWindowPicture, TheSamplePageMatchesItsReferencePicture) {
  const std::string path = testsupport::TempRoot() + "/host-sample.png";
  std::remove(path.c_str());
  auto run =
      testsupport::RunProgram({testsupport::BinDir() + "/dravik-host", "--png", path, "--sample"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  testsupport::Picture picture;
  ASSERT_TRUE(testsupport::ReadPng(path, &picture)) << run.output;
  EXPECT_EQ(picture.width, 640);
  EXPECT_EQ(picture.height, 480);
  EXPECT_TRUE(testsupport::MatchesReferencePicture(picture, "view/host-sample.png"));
}

// The open-and-save road: the sample page saved as plan.bdd through
// "xbwSaveAs" opens again, named on the command line, as the same picture
// pixel for pixel: the same figures, rulers and zoom, scrolled to where the
// saved window was (the reference picture of the sample page).
TEST(HostWindowPicture, ASavedSamplePageOpensAsTheSamePicture) {
  const std::string folder = testsupport::TempRoot();
  const std::string sample = folder + "/road-sample.png";
  const std::string plan = folder + "/plan.bdd";
  const std::string opened = folder + "/road-opened.png";
  for (const std::string& path : {sample, plan, opened}) std::remove(path.c_str());
  auto save = testsupport::RunProgram(
      {testsupport::BinDir() + "/dravik-host", "--png", sample, "--sample", "--save-as", plan});
  ASSERT_EQ(save.exitCode, 0) << save.output;
  auto open =
      testsupport::RunProgram({testsupport::BinDir() + "/dravik-host", "--png", opened, plan});
  ASSERT_EQ(open.exitCode, 0) << open.output;
  testsupport::Picture first;
  testsupport::Picture second;
  ASSERT_TRUE(testsupport::ReadPng(sample, &first));
  ASSERT_TRUE(testsupport::ReadPng(opened, &second));
  EXPECT_TRUE(testsupport::MatchesReferencePicture(first, "view/host-sample.png"));
  EXPECT_TRUE(testsupport::MatchesReferencePicture(second, "view/host-sample.png"));
  // A file that is not a document is refused, and the run fails.
  auto refused =
      testsupport::RunProgram({testsupport::BinDir() + "/dravik-host", "--png", opened, sample});
  EXPECT_NE(refused.exitCode, 0);
  EXPECT_NE(refused.output.find("NOT LOADED"), std::string::npos) << refused.output;
  for (const std::string& path : {sample, plan, opened}) std::remove(path.c_str());
}

TEST(HostWindowPicture, AnUnknownOptionIsRefused) {
  auto run = testsupport::RunProgram({testsupport::BinDir() + "/dravik-host", "--bogus"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find("usage"), std::string::npos);
  for (const char* size : {"0x300", "8193x300", "300x99999", "x"}) {
    auto sized = testsupport::RunProgram(
        {testsupport::BinDir() + "/dravik-host", "--png", "/dev/null", "--size", size});
    EXPECT_EQ(sized.exitCode, 2) << size;
  }
}

}  // namespace
