// The fonts of a text frame as the store reads them to draw it: both stored
// forms, the text in the record or in the page set's text block.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "FrameRecords.h"
#include "bwfdm/FdmError.h"
#include "bwfdm/FdmStore.h"
#include "bwfdm/FdmTextFrame.h"
#include "bwmisc32/MiscBlock.h"
#include "bwtex/TexFont.h"

namespace {

using namespace fdmframetest;

// Holds a store and a page set of one page. No frame is stored in it: the tests hand record bytes
// straight to FdmGetTextFrameFont, and the set is there for frames whose text lies in its text
// block.
class FdmTextFrameTest : public testing::Test {
 protected:
  void SetUp() override {
    store_ = FdmCreateStore();
    ASSERT_EQ(FdmCreatePageSet(store_, &set_, 1, 0), 1);
  }
  void TearDown() override {
    for (uint32_t block : set_.blocks) MiscBlockFree(block);
    FdmDestroyStore(store_);
  }
  // The face of the frame's font of the class; "-" when the store finds none.
  std::u16string Face(const Rec& frame, int fontClass, int size = -1) {
    std::array<uint8_t, kTexFontDescriptionBytes> description{};
    // A size below zero stands for the record's whole length; a test passes a smaller one to have
    // the same bytes read as a cut-off record.
    if (size < 0) size = static_cast<int>(frame.bytes.size());
    if (!FdmGetTextFrameFont(store_, &set_, frame.bytes.data(), size, fontClass,
                             description.data())) {
      return u"-";
    }
    return TexFontFaceName(description.data());
  }

  HFDM store_ = nullptr;
  FDMPAGESET set_{};
};

// Font ids that are not the entries' places: the table is found by id.
TextFrameSetup FontSetup() {
  TextFrameSetup setup;
  setup.rect = {0, 0, 1000, 600};
  setup.japanese = Font{9, u"Japanese"};
  setup.latin = Font{4, u"Latin"};
  return setup;
}

// Five units with one attribute and one font id each, every id being 9, the Japanese font of
// FontSetup. The table is left to the caller, so that a test can leave out the entry for 9.
FullText Text(std::vector<Font> table) {
  FullText t;
  t.units = u"\rAB\r\r";
  t.attributes = std::vector<Attributes>(t.units.size());
  t.fonts = std::vector<int16_t>(t.units.size(), 9);
  t.table = std::move(table);
  t.lines = {{0}, {1, 0, 0, 1000, 100, 100, 100}, {4}};
  return t;
}

TEST_F(FdmTextFrameTest, DefaultFontsOfEitherFormAndPlace) {
  const TextFrameSetup setup = FontSetup();
  // Id 9 stands at place 2 and id 4 at place 0, with 7 between them, so a lookup taking an id for
  // a place would miss.
  const FullText text = Text({Font{4, u"Latin"}, Font{7, u"Other"}, Font{9, u"Japanese"}});
  const Rec simple = SimpleTextFrame(setup, u"AB", Attributes{});
  const Rec full = FullTextFrame(setup, text, true);
  const Rec inBlock = FullTextFrame(setup, text, false, AppendTextArea(set_, text));
  for (const Rec* frame : {&simple, &full, &inBlock}) {
    // 42 and 46 name the Japanese and the Latin font (-2 and -3).
    EXPECT_EQ(Face(*frame, FDM_FONT_JAPANESE), u"Japanese");
    EXPECT_EQ(Face(*frame, FDM_FONT_SECOND), u"Japanese");
    EXPECT_EQ(Face(*frame, FDM_FONT_LATIN), u"Latin");
    EXPECT_EQ(Face(*frame, FDM_FONT_FOURTH), u"Latin");
  }
}

TEST_F(FdmTextFrameTest, FramesWhoseFontCannotBeFoundGiveNone) {
  const TextFrameSetup setup = FontSetup();
  // Without an entry for 9 only the Japanese lookup fails; the Latin one, by id 4, still succeeds
  // on the same record.
  const FullText noJapanese = Text({Font{4, u"Latin"}});
  const Rec full = FullTextFrame(setup, noJapanese, true);
  EXPECT_EQ(Face(full, FDM_FONT_JAPANESE), u"-");
  EXPECT_EQ(Face(full, FDM_FONT_LATIN), u"Latin");

  const Rec simple = SimpleTextFrame(setup, u"AB", Attributes{});
  const int whole = static_cast<int>(simple.bytes.size());
  EXPECT_EQ(Face(simple, FDM_FONT_JAPANESE, whole - 1), u"-") << "text past the bytes given";
  // One byte short of the 72-byte head.
  EXPECT_EQ(Face(simple, FDM_FONT_JAPANESE, 71), u"-");
  // This test puts nothing into the text block, so an area at 1048576 lies past its end.
  Rec beyond = FullTextFrame(setup, noJapanese, false, 1 << 20);
  EXPECT_EQ(Face(beyond, FDM_FONT_LATIN), u"-") << "area past the text block";
  // Long enough for a frame's head, so it is the kind, 1, that leaves it without a font.
  Rec line(72, 1);
  EXPECT_EQ(Face(line, FDM_FONT_JAPANESE), u"-");
  // A font not found is an answer, not an error. This check has to come before the calls below,
  // which do set one.
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_NONE);

  std::array<uint8_t, kTexFontDescriptionBytes> description{};
  EXPECT_EQ(FdmGetTextFrameFont(store_, &set_, simple.bytes.data(), whole, 4, description.data()),
            0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_BAD_ARGUMENT);
  EXPECT_EQ(FdmGetTextFrameFont(store_, nullptr, simple.bytes.data(), whole, 0, description.data()),
            0);
}

}  // namespace
