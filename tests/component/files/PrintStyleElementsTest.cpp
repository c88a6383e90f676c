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

// A text that fills its 51 bytes without a NUL is cut to the 50
// characters a slot holds, not lost.
TEST(PrintStyleElementsTest, AnOrnamentTextFillingItsFieldIsCutToFiftyCharacters) {
  std::vector<uint8_t> b = Block();
  shared::PutU16LE(b.data() + 30, 0);  // first top text on the left
  std::fill(b.begin() + 46, b.begin() + 46 + 51, 'A');
  HeldSetup held;
  ASSERT_EQ(ReadBlock(*held.setup, b), 302u);
  EXPECT_EQ(held.setup->GetOrnamentText(0), std::u16string(50, u'A'));
}

// Runs the element function on a stream of a document file holding the
// bytes, read back from its start; the function's answer and the stream's
// bytes afterwards.
template <class Run>
std::pair<uint32_t, std::vector<uint8_t>> OnStream(const std::vector<uint8_t>& bytes, Run run) {
  const std::string path = testsupport::TempRoot() + "/older-style.bdd";
  VdaHandle file = kVdaNoHandle;
  EXPECT_EQ(VdaOpenFile(win::WindowsPathFromLinux(path).c_str(), kVdaFileCreate, &file), 0);
  DocElement stream(DocElement::Kind::kStream);
  CreateDocStream(file, u"Block", stream.Out(), kDocStreamPlain);
  uint32_t done = 0;
  if (!bytes.empty()) {
    VdaOrd80(stream.get(), bytes.data(), static_cast<uint32_t>(bytes.size()),
             kVdaTransferAtPosition, &done);
  }
  VdaOrd76(stream.get(), 0, kVdaSeekFromStart, nullptr);
  const uint32_t answer = run(stream.get());
  const uint32_t length = DocStreamLength(stream.get());
  std::vector<uint8_t> written(length);
  VdaOrd76(stream.get(), 0, kVdaSeekFromStart, nullptr);
  if (length) VdaOrd78(stream.get(), written.data(), length, kVdaTransferAtPosition, &done);
  stream.Close();
  VdaOrd61(file);
  std::filesystem::remove(path);
  return {answer, written};
}

// The older block written and read back gives the same settings: paper,
// margins, page number, decoration and the first two texts of each band.
TEST(PrintStyleElementsTest, TheOlderBlockWrittenReadsBackTheSameSettings) {
  HeldSetup written;
  CPageSetup::Values& v = written.setup->m_values;
  v.paper.paperSize = 36;  // B4
  v.paper.paperClass = 0;
  v.paper.width = 10280;
  v.paper.height = 14560;
  v.paper.orientation = 2;
  v.leftMargin = 1000;
  v.rightMargin = 1500;
  v.topMargin = 2000;
  v.bottomMargin = 2500;
  v.pageNumberPosition = 10;
  v.initialPageNumber = 7;
  v.pageNumberMargin = 500;
  v.topOrnament = 1;
  v.bottomOrnament = 1;
  v.linePatternStretch = 0;
  v.paintPattern = 2;
  written.setup->SetDecoration(u"- # -");
  written.setup->SetOrnamentText(0, u"Left");
  written.setup->SetOrnamentText(2, u"Right");
  written.setup->SetOrnamentText(4, u"Foot");
  const auto [answer, bytes] =
      OnStream({}, [&](VdaHandle s) { return WriteOlder308(*written.setup, s); });
  ASSERT_EQ(answer, 308u);
  ASSERT_EQ(bytes.size(), 308u);
  EXPECT_EQ(shared::ReadU16LE(bytes.data()), 0);
  EXPECT_EQ(shared::ReadU32LE(bytes.data() + 2), 308u);
  const uint8_t* r = bytes.data() + 6;
  EXPECT_EQ(shared::ReadU16LE(r), 5) << "B4 of table A";
  EXPECT_EQ(shared::ReadU16LE(r + 12), 99);
  EXPECT_EQ(shared::ReadU16LE(r + 14), 400);
  EXPECT_EQ(r[24], 1);
  EXPECT_EQ(r[25], 1);
  EXPECT_EQ(shared::ReadU16LE(r + 30), 0);
  EXPECT_EQ(shared::ReadU16LE(r + 32), 2);
  EXPECT_EQ(shared::ReadU16LE(r + 34), 1);
  EXPECT_EQ(shared::ReadU16LE(r + 36), 3);

  HeldSetup read;
  const std::vector<uint8_t> body(bytes.begin() + 6, bytes.end());
  ASSERT_EQ(OnStream(body, [&](VdaHandle s) { return ReadOlder302(*read.setup, s); }).first, 302u);
  const CPageSetup::Values& w = read.setup->m_values;
  EXPECT_EQ(w.paper.paperSize, 36);
  EXPECT_EQ(w.paper.orientation, 2);
  EXPECT_EQ(w.leftMargin, 1000);
  EXPECT_EQ(w.rightMargin, 1500);
  EXPECT_EQ(w.topMargin, 2000);
  EXPECT_EQ(w.bottomMargin, 2500);
  EXPECT_EQ(w.pageNumberPosition, 10);
  EXPECT_EQ(w.initialPageNumber, 7);
  EXPECT_EQ(w.pageNumberMargin, 500);
  EXPECT_EQ(w.linePatternStretch, 0);
  EXPECT_EQ(w.paintPattern, 2);
  EXPECT_EQ(read.setup->Decoration(), u"- # -");
  EXPECT_EQ(read.setup->GetOrnamentText(0), u"Left");
  EXPECT_EQ(read.setup->GetOrnamentText(2), u"Right");
  EXPECT_EQ(read.setup->GetOrnamentText(4), u"Foot");
}

// A paper the older table lacks, and a landscape inch paper, are written as
// custom papers with their sides (at most 33640) and family; no page
// number gives the three fields 1, 0, 1.
TEST(PrintStyleElementsTest, PapersOutsideTheOlderTableAreWrittenAsCustom) {
  struct Case {
    int16_t code, family, orientation;
    int32_t width, height;
    uint16_t type, height16, width16, family16;
  };
  const Case cases[] = {
      {9, 0, 1, 8500, 40000, 11, 33640, 8500, 0},
      {2571, 1, 2, 10160, 11176, 11, 11176, 10160, 1},
      {2571, 1, 1, 10160, 11176, 8, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code * 10 + c.orientation);
    HeldSetup held;
    CPageSetup::Values& v = held.setup->m_values;
    v.paper.paperSize = c.code;
    v.paper.paperClass = c.family;
    v.paper.orientation = c.orientation;
    v.paper.width = c.width;
    v.paper.height = c.height;
    v.pageNumberPosition = 0;
    const auto [answer, bytes] =
        OnStream({}, [&](VdaHandle s) { return WriteOlder308(*held.setup, s); });
    ASSERT_EQ(answer, 308u);
    const uint8_t* r = bytes.data() + 6;
    EXPECT_EQ(shared::ReadU16LE(r), c.type);
    EXPECT_EQ(shared::ReadU16LE(r + 4), c.height16);
    EXPECT_EQ(shared::ReadU16LE(r + 6), c.width16);
    EXPECT_EQ(shared::ReadU16LE(r + 262), c.family16);
    EXPECT_EQ(shared::ReadU16LE(r + 22), 1);
    EXPECT_EQ(r[24], 0);
    EXPECT_EQ(r[25], 1);
  }
}

// The 226-byte block is read whole and applied only with the print
// settings flag: paper by table B, the page number's place code.
TEST(PrintStyleElementsTest, TheShortOlderBlockAppliesOnlyWithThePrintSettingsFlag) {
  struct Case {
    int16_t place;
    int16_t position;
  };
  const Case cases[] = {{0, 11}, {1, 7}, {2, 8}, {3, 10}, {4, 5}, {5, 6}, {6, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    std::vector<uint8_t> b(226, 0);
    shared::PutU16LE(b.data(), 1);  // B5 of table B
    shared::PutU16LE(b.data() + 14, 400);
    shared::PutU16LE(b.data() + 24, static_cast<uint16_t>(c.place));
    for (size_t at : {30, 32, 34, 36}) shared::PutU16LE(b.data() + at, 3);
    shared::PutU16LE(b.data() + 34, 0);
    const char foot[] = "Foot";
    std::copy(foot, foot + 4, b.begin() + 46 + 2 * 41);
    HeldSetup held;
    const CPageSetup::Values& v = held.setup->m_values;
    const int32_t leftBefore = v.leftMargin;
    ASSERT_EQ(OnStream(b, [&](VdaHandle s) { return ReadOlder226(*held.setup, s, 0); }).first,
              226u);
    EXPECT_EQ(v.leftMargin, leftBefore) << "not applied without the flag";
    ASSERT_EQ(OnStream(b, [&](VdaHandle s) { return ReadOlder226(*held.setup, s, 0x20); }).first,
              226u);
    EXPECT_EQ(v.paper.paperSize, 37);
    EXPECT_EQ(v.leftMargin, 1000);
    EXPECT_EQ(v.pageNumberPosition, c.position);
    EXPECT_EQ(held.setup->GetOrnamentText(3), u"Foot");
    b.resize(225);
    EXPECT_EQ(OnStream(b, [&](VdaHandle s) { return ReadOlder226(*held.setup, s, 0x20); }).first,
              0u);
  }
}

}  // namespace
