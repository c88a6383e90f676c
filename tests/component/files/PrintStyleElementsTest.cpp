// The print style block of older product versions read into a page setup:
// the page number's place, the paper of the older table, the margins from
// document units and the ornament texts in their slots.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "bwvda/VdaData.h"
#include "bwvda/VdaStorage.h"
#include "files/DocStreams.h"
#include "files/PrintStyleElements.h"
#include "objectmodel/PageSetup.h"
#include "shared/ByteOrder.h"
#include "win/Paths.h"

namespace {

struct HeldSetup {
  CPageSetup* setup = CreatePageSetupObject(nullptr);
  ~HeldSetup() { setup->InternalRelease(); }
};

// Reads the block through a stream of a document file, as the older loaders
// hand it over.
uint32_t ReadBlock(CPageSetup& setup, const std::vector<uint8_t>& block) {
  const std::string path = testsupport::TempRoot() + "/older-style.bdd";
  VdaHandle file = kVdaNoHandle;
  EXPECT_EQ(VdaOpenFile(win::WindowsPathFromLinux(path).c_str(), kVdaFileCreate, &file), 0);
  DocElement stream(DocElement::Kind::kStream);
  CreateDocStream(file, u"Block", stream.Out(), kDocStreamPlain);
  uint32_t done = 0;
  VdaOrd80(stream.get(), block.data(), static_cast<uint32_t>(block.size()), kVdaTransferAtPosition,
           &done);
  VdaOrd76(stream.get(), 0, kVdaSeekFromStart, nullptr);
  const uint32_t read = ReadOlder302(setup, stream.get());
  stream.Close();
  VdaOrd61(file);
  std::filesystem::remove(path);
  return read;
}

std::vector<uint8_t> Block() {
  std::vector<uint8_t> b(302, 0);
  for (size_t at : {30, 32, 34, 36}) shared::PutU16LE(b.data() + at, 3);  // no ornaments
  return b;
}

TEST(PrintStyleElementsTest, ThePageNumberPlaceOfTheOlderBlockGivesItsPosition) {
  struct Case {
    int16_t none;
    uint8_t top, place;
    int16_t position;
  };
  const Case cases[] = {{0, 1, 0, 5},  {0, 1, 1, 10}, {0, 1, 2, 6}, {0, 0, 0, 7},
                        {0, 0, 1, 11}, {0, 0, 2, 8},  {1, 1, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.top * 10 + c.place);
    std::vector<uint8_t> b = Block();
    shared::PutU16LE(b.data() + 22, static_cast<uint16_t>(c.none));
    b[24] = c.top;
    b[25] = c.place;
    HeldSetup held;
    ASSERT_EQ(ReadBlock(*held.setup, b), 302u);
    EXPECT_EQ(held.setup->m_values.pageNumberPosition, c.position);
  }
}

TEST(PrintStyleElementsTest, PaperMarginsAndOrnamentsComeFromTheOlderBlock) {
  std::vector<uint8_t> b = Block();
  shared::PutU16LE(b.data(), 1);      // A3 of table A
  shared::PutU16LE(b.data() + 2, 1);  // landscape
  shared::PutU16LE(b.data() + 14, 400);
  shared::PutU16LE(b.data() + 20, 80);
  shared::PutU16LE(b.data() + 30, 1);  // first top text at the centre
  const char head[] = "Head";
  std::copy(head, head + 4, b.begin() + 46);
  shared::PutU16LE(b.data() + 34, 2);  // first bottom text at the bottom right
  const char foot[] = "Foot";
  std::copy(foot, foot + 4, b.begin() + 46 + 2 * 51);
  shared::PutU16LE(b.data() + 266, 1);
  HeldSetup held;
  const CPageSetup::Values& v = held.setup->m_values;
  ASSERT_EQ(ReadBlock(*held.setup, b), 302u);
  EXPECT_EQ(v.paper.paperSize, 19);
  EXPECT_EQ(v.paper.width, 11880);
  EXPECT_EQ(v.paper.orientation, 2);
  EXPECT_EQ(v.leftMargin, 1000);
  EXPECT_EQ(v.bottomMargin, 200);
  EXPECT_EQ(v.topOrnament, 1);
  EXPECT_EQ(held.setup->GetOrnamentText(1), u"Head");
  EXPECT_EQ(held.setup->GetOrnamentText(5), u"Foot");
  EXPECT_EQ(held.setup->GetOrnamentText(0), u"");
  EXPECT_EQ(v.linePatternStretch, 0);
  b.resize(301);
  EXPECT_EQ(ReadBlock(*held.setup, b), 0u) << "a short block";
}

}  // namespace
