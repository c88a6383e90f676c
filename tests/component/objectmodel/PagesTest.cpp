// The pages collection and the page object by name: designations, the page
// operations, plane settings, assist-line groups and the enumerator.
#include <gtest/gtest.h>

#include "objectmodel/Page.h"
#include "PageCollectionsFixture.h"
#include "view/PagePlaneSettings.h"
#include "objectmodel/Pages.h"
#include "bwpre/Errors.h"
#include "bwmisc32/MiscBlock.h"
#include "figures/FigureRecord.h"
#include "figures/FrameRecord.h"
#include "shared/FigureKind.h"

namespace pagecalls {
namespace {

// Holds the Pages collection of a document with two background and five normal pages. Two
// numberings meet in these tests: macros use page numbers, while Figures, Add and Settings take
// slots. A slot is the page number plus the two background pages, so slots 1 and 2 are pages -1
// and 0, and slots 3 to 7 are pages 1 to 5.
class PagesTest : public PageCollectionsTest {
 protected:
  void SetUp() override {
    PageCollectionsTest::SetUp();
    pages = DocumentObject(u"Pages");
    ASSERT_TRUE(pages);
  }
  void ReleaseObjects() override { pages = ObjectRef(); }

  ObjectRef Item(ScriptValue index) { return CallForObject(pages.get(), u"Item", {index}); }
  // Background pages have numbers of zero and below, so the result has to stay signed.
  int16_t IndexOf(const ObjectRef& page) {
    return static_cast<int16_t>(GetLong(page.get(), u"Index"));
  }
  // Takes a slot, not a page number: Settings(3) belongs to page 1. It reaches the stored settings
  // directly, so a test can compare them with what the macro members answer.
  PagePlaneSettings& Settings(int slot) { return *doc->GetPageObject(slot); }

  ObjectRef pages;
};

TEST_F(PagesTest, TheClassesHaveTheirIdentifiersAndMembers) {
  const SprClassDescriptor& d = pages.Descriptor();
  EXPECT_TRUE(IsEqualGUID(*d.iid, com::MakeGuid("205228BB-F42D-11D3-BBF9-00E0290F0CA4")));
  EXPECT_EQ(d.indexCount, 12u);
  EXPECT_EQ(d.memberCount, 15u);
  EXPECT_EQ(pages.get()->GetMemberId(u"Current"), 6);
  // The descriptor's role table has to lead to the same member id as the lookup by name above.
  EXPECT_EQ(d.wellKnown[shared::kDeziRoleCurrent], 6);
  const ObjectRef page = Item(Short(1));
  ASSERT_TRUE(page);
  EXPECT_TRUE(
      IsEqualGUID(*page.Descriptor().iid, com::MakeGuid("205228C1-F42D-11D3-BBF9-00E0290F0CA4")));
  EXPECT_EQ(page.Descriptor().indexCount, 22u);
}

TEST_F(PagesTest, TheDocumentsPagesWithAnArgumentAnswersWhatItemDoes) {
  ObjectRef viaDocument = CallForObject(Document(), u"Pages", {Short(1)}, kSprInvokeGet);
  ASSERT_TRUE(viaDocument);
  EXPECT_EQ(IndexOf(viaDocument), IndexOf(Item(Short(1))));
  EXPECT_EQ(IndexOf(viaDocument), 1);
}

TEST_F(PagesTest, DesignationsNameNormalAndBackgroundPages) {
  struct Case {
    const char* what;
    ScriptValue value;
    bool valid;
    int16_t index;
  };
  // Background designations count from one, and their page number is that count less the two
  // background pages: B1 gives 1 - 2 = -1 and B2 gives 0. P and B designations are checked against
  // the page counts, but a bare number is not, so "12" yields a page object although there are
  // five pages. A real number is turned down even when it is whole.
  const Case cases[] = {
      {"P5", Text(u"P5"), true, 5},
      {"P6", Text(u"P6"), false, 0},
      {"B1", Text(u"B1"), true, -1},
      {"B2", Text(u"B2"), true, 0},
      {"B3", Text(u"B3"), false, 0},
      {"12", Text(u"12"), true, 12},
      {"3.0", Real(3.0), false, 0},
      {"short 4", Short(4), true, 4},
      {"empty", Text(u""), false, 0},
      {"p lower case", Text(u"p1"), false, 0},
      // Read as "P123": page 123 of five does not exist.
      {"P12345", Text(u"P12345"), false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OwnedScriptValue result;
    // A designation that names no page is not an error: the call succeeds and leaves an Empty
    // result.
    ASSERT_EQ(Method(pages.get(), u"Item", {c.value}, &result), 0);
    if (!c.valid) {
      EXPECT_EQ(result.Type(), shared::ScriptType::Empty);
      continue;
    }
    const ObjectRef page = ObjectOf(result);
    ASSERT_TRUE(page);
    EXPECT_EQ(IndexOf(page), c.index);
  }
  OwnedScriptValue result;
  // 40000 does not fit a 16-bit page number, and this does raise an error, unlike the unknown
  // designations above.
  EXPECT_EQ(Method(pages.get(), u"Item", {Long(40000)}, &result), SprErrOverflow);
}

TEST_F(PagesTest, OnlyTheFirstFourCharactersOfADesignationCount) {
  // With 200 normal pages, page 123 exists, so the shortened reading "P123" can be told from a
  // refusal.
  UsePageCounts(200, 2);
  EXPECT_EQ(IndexOf(Item(Text(u"P12345"))), 123);
}

TEST_F(PagesTest, CountsAndTheCurrentPage) {
  EXPECT_EQ(GetLong(pages.get(), u"Count"), 5);
  EXPECT_EQ(GetLong(pages.get(), u"BackCount"), 2);
  EXPECT_EQ(GetLong(pages.get(), u"TotalCount"), 7);
  const ObjectRef current = CallForObject(pages.get(), u"Current", {}, kSprInvokeGet);
  ASSERT_TRUE(current);
  // The pane counts in slots, so the two background pages are taken off to get the page number.
  EXPECT_EQ(IndexOf(current), pane->GetCurrentPage() - 2);
}

TEST_F(PagesTest, EnumeratingVisitsTheNormalPagesOnly) {
  SprEnumerator* walk = SprEnumerate(pages.get());
  std::vector<int16_t> seen;
  OwnedScriptValue item;
  // A fetch answers 0 as long as it delivers a page; another value ends the walk.
  while (SprEnumFetch(walk, &item) == 0) {
    ObjectRef page(item.GetObject());
    seen.push_back(IndexOf(page));
  }
  SprEnumRelease(walk);
  EXPECT_EQ(seen, (std::vector<int16_t>{1, 2, 3, 4, 5}));
}

TEST_F(PagesTest, AMoveAcrossBothKindsOfPagesIsRefused) {
  Add(LineRecord(0, 0, 100, 0), 1);
  Add(LineRecord(0, 0, 100, 0), 2);
  Add(LineRecord(0, 0, 100, 0), 2);
  // The arguments are the page to move before, then the first and last page of the range. The
  // range from 3 to -1 joins a normal page with a background page, so the move is refused and the
  // figures stay in their slots.
  EXPECT_FALSE(CallForBool(pages.get(), u"Move", {Short(1), Short(3), Short(-1)}));
  EXPECT_EQ(Figures(1), 1);
  EXPECT_EQ(Figures(2), 2);
  EXPECT_EQ(Figures(3), 0);
  // Background pages 1 and 2 (numbers -1 and 0) move before page 1.
  EXPECT_TRUE(CallForBool(pages.get(), u"Move", {Short(1), Short(-1), Short(0)}));
  // The one figure of page -1 and the two of page 0 are now found in slots 3 and 4.
  EXPECT_EQ(Figures(3), 1);
  EXPECT_EQ(Figures(4), 2);
}

TEST_F(PagesTest, InsertEmptiesTheSelectionEvenWhenRefused) {
  Add(LineRecord(0, 0, 100, 0), page);
  Select({0}, page);
  ASSERT_EQ(selection->GetSelectionCount(CSelectionManager::kCurrentSlot), 1);
  // There is no page 9, so the insertion fails, yet the selection made above is dropped.
  EXPECT_FALSE(CallForBool(pages.get(), u"Insert", {Text(u"P9"), Long(1)}));
  EXPECT_EQ(selection->GetSelectionCount(CSelectionManager::kCurrentSlot), 0);
}

TEST_F(PagesTest, InsertDeleteAndCopyMoveFiguresBetweenPages) {
  Add(LineRecord(0, 0, 100, 0), 3);
  // The new page goes in before page 1, which pushes the line from slot 3 to slot 4, now page 2.
  EXPECT_TRUE(CallForBool(pages.get(), u"Insert", {Text(u"P1"), Long(1)}));
  EXPECT_EQ(Figures(3), 0);
  EXPECT_EQ(Figures(4), 1);
  // Page 2 is copied to stand before page 5. Page 5 is slot 7, so the second line is expected
  // there.
  EXPECT_TRUE(
      CallForBool(pages.get(), u"Copy", {Short(5), Short(2), Short(2), Bool(true), Long(1)}));
  EXPECT_EQ(Figures(7), 1);
  // Removing the empty page 1 moves the pages behind it down by one, which brings the line from
  // slot 4 back to slot 3.
  EXPECT_TRUE(CallForBool(pages.get(), u"Delete", {Short(1), Long(1), Bool(true)}));
  EXPECT_EQ(Figures(3), 1);
}

TEST_F(PagesTest, APageCopiesMovesAndDeletesItself) {
  Add(LineRecord(0, 0, 100, 0), 3);
  // Sums the figures in slots 3 to 7, so the checks can follow the number of lines without
  // depending on the slot each one has reached.
  const auto total = [&] {
    int n = 0;
    for (int slot = 3; slot <= 7; ++slot) n += Figures(slot);
    return n;
  };
  const ObjectRef first = Item(Short(1));
  OwnedScriptValue none;
  // The copy goes in before page 3; the pages behind move up.
  ASSERT_EQ(Method(first.get(), u"CopyTo", {Text(u"P3")}, &none), 0);
  EXPECT_EQ(Figures(5), 1);
  EXPECT_EQ(total(), 2);
  ASSERT_EQ(Method(first.get(), u"Move", {Short(5)}, &none), 0);
  EXPECT_EQ(Figures(3), 0);
  EXPECT_EQ(total(), 2);
  // The search starts at slot 4 because slot 3 was just found empty. It finds a page that still
  // holds a line, whichever slot the move left it in.
  int withFigure = 4;
  while (withFigure <= 7 && Figures(withFigure) == 0) ++withFigure;
  ASSERT_LE(withFigure, 7);
  // Slots become page numbers by taking off the two background pages, so slot 4 is deleted as page
  // 2.
  ASSERT_EQ(Method(Item(Short(static_cast<int16_t>(withFigure - 2))).get(), u"Delete", {}, &none),
            0);
  EXPECT_EQ(total(), 1);
}

TEST_F(PagesTest, PlaneSettingsOfAPage) {
  const ObjectRef first = Item(Short(1));
  PagePlaneSettings& settings = Settings(3);
  Put(first.get(), u"InputPlane", Text(u"C"));
  // Plane letters map to bits from A upwards: A is 1, B is 2, C is 4 and D is 8.
  EXPECT_EQ(settings.inputPlanes, 4);
  // A string of two letters is ignored, an empty one stores 0.
  Put(first.get(), u"InputPlane", Text(u"AB"));
  EXPECT_EQ(settings.inputPlanes, 4);
  Put(first.get(), u"InputPlane", Text(u""));
  EXPECT_EQ(settings.inputPlanes, 0);
  EXPECT_EQ(GetText(first.get(), u"InputPlane"), u"");

  Put(first.get(), u"ViewPlane", Text(u"ABS"));
  // S sets bit 0x4000, the assist-line display, next to A and B (0x0003). Reading ViewPlane gives
  // the plane letters without the S, and DisplayAssistLine reports that bit.
  EXPECT_EQ(settings.viewPlanes, 0x4003);
  EXPECT_EQ(GetText(first.get(), u"ViewPlane"), u"AB");
  EXPECT_TRUE(GetLong(first.get(), u"DisplayAssistLine"));
  Put(first.get(), u"SelectPlane", Text(u"BD"));
  Put(first.get(), u"DisplayAssistLine", Bool(false));
  // Switching the assist lines off clears 0x4000 and must leave planes A and B as they were.
  EXPECT_EQ(settings.viewPlanes, 0x0003);
  EXPECT_EQ(settings.selectPlanes, 0x000A);
  Put(first.get(), u"DisplayView", Bool(true));
  // DisplayView has a bit of its own, 0x8000, in the same word as the viewed planes.
  EXPECT_EQ(settings.viewPlanes, 0x8003);

  Put(first.get(), u"ViewBackPages", Text(u"2"));
  EXPECT_EQ(settings.backPages, 2);
  EXPECT_EQ(GetText(first.get(), u"ViewBackPages"), u"2");
}

TEST_F(PagesTest, NumberOfFiguresCountsByPlane) {
  Bytes second = LineRecord(0, 0, 100, 0);
  // Byte 0 of a record is its plane mask, so these copies lie on plane B while the unchanged line
  // lies on plane A.
  second[0] = 2;
  Add(LineRecord(0, 0, 100, 0), page);
  Add(second, page);
  Add(second, page);
  const ObjectRef first = Item(Short(1));
  struct Case {
    const char* what;
    std::vector<ScriptValue> plane;
    int32_t count;
  };
  // One figure is on plane A and two are on B, so "B" counts 2 and "AB" counts 3. Leaving the
  // argument out, "Z" and plane 0 each count figures on both planes.
  const Case cases[] = {{"no argument", {}, 3},     {"Z", {Text(u"Z")}, 3},
                        {"B", {Text(u"B")}, 2},     {"AB", {Text(u"AB")}, 3},
                        {"plane 1", {Short(1)}, 1}, {"plane 0", {Short(0)}, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OwnedScriptValue result;
    ASSERT_EQ(Call(first.get(), u"NumberOfFigures", kSprInvokeGet, c.plane, &result), 0);
    EXPECT_EQ(result.ToLong(), c.count);
  }
}

// A plane number names one bit of a plane mask (1 to 16): any other number
// is refused as an invalid argument, whatever its width.
TEST_F(PagesTest, NumberOfFiguresRefusesPlaneNumbersOutsideTheMask) {
  Add(LineRecord(0, 0, 100, 0), page);
  const ObjectRef first = Item(Short(1));
  // 17 is the first number past the mask. INT32_MIN is included because taking 1 from it to get a
  // bit position would overflow, so the range has to be checked before that.
  for (const ScriptValue& plane :
       {Short(-1), Short(17), Long(32), Long(33), Long(INT32_MIN), Long(INT32_MAX)}) {
    SCOPED_TRACE(plane.ToLong());
    OwnedScriptValue result;
    EXPECT_EQ(Call(first.get(), u"NumberOfFigures", kSprInvokeGet, {plane}, &result),
              kInvalidArgument);
  }
  // Planes 14 and 16 are accepted but empty, which separates a valid plane without figures from a
  // refused number.
  const struct {
    int32_t plane;
    int32_t count;
  } taken[] = {{1, 1}, {14, 0}, {16, 0}};
  for (const auto& c : taken) {
    SCOPED_TRACE(c.plane);
    OwnedScriptValue result;
    ASSERT_EQ(Call(first.get(), u"NumberOfFigures", kSprInvokeGet, {Long(c.plane)}, &result), 0);
    EXPECT_EQ(result.ToLong(), c.count);
  }
}

TEST_F(PagesTest, AssistLineGroupsKeepOnlyTheDocumentsLines) {
  const ObjectRef assistLines = DocumentObject(u"AssistLines");
  for (const char16_t* name : {u"one", u"two", u"three"}) {
    ASSERT_TRUE(CallForBool(assistLines.get(), u"Add", {Text(name)}));
  }
  const ObjectRef first = Item(Short(1));
  Put(first.get(), u"DrawAssistLineGroup", Long(-1));
  // Writing -1 asks for all bits, but three groups exist, so the bits kept are 1 + 2 + 4 = 7.
  EXPECT_EQ(GetLong(first.get(), u"DrawAssistLineGroup"), 7);
  Put(first.get(), u"DrawAssistLineGroup", Long(0));
  OwnedScriptValue none;
  // Number 0 names no group: the call succeeds and the mask stays 0.
  ASSERT_EQ(Method(first.get(), u"DrawAssistLineGroupNumber", {Bool(true), Short(0)}, &none), 0);
  EXPECT_EQ(Settings(3).assistLineMask, 0u);
  ASSERT_EQ(Method(first.get(), u"DrawAssistLineGroupNumber", {Bool(true), Short(2)}, &none), 0);
  // Group numbers count from one, so group 2 is bit value 2.
  EXPECT_EQ(Settings(3).assistLineMask, 2u);
  ASSERT_EQ(Method(first.get(), u"DrawAssistLineGroupNumber", {Bool(false), Short(2)}, &none), 0);
  EXPECT_EQ(Settings(3).assistLineMask, 0u);
}

TEST_F(PagesTest, AnimatedPictureValuesAreStoredAsGiven) {
  const ObjectRef last = Item(Short(5));
  const char16_t* names[] = {u"AGifWidth", u"AGifHeight", u"AGifXPOS", u"AGifYPOS", u"AGifDelay"};
  // The values run from -10 to -50. Negative numbers show that these members neither clamp nor
  // reject what they are given.
  for (int i = 0; i < 5; ++i) Put(last.get(), names[i], Long(-10 * (i + 1)));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(GetLong(last.get(), names[i]), -10 * (i + 1));
  EXPECT_EQ(Settings(7).animationDelay, -50);
  // A page number without page object reads as empty.
  const ObjectRef beyond = Item(Short(40));
  OwnedScriptValue result;
  ASSERT_EQ(Get(beyond.get(), u"AGifWidth", &result), 0);
  EXPECT_EQ(result.Type(), shared::ScriptType::Empty);
  ASSERT_EQ(Get(beyond.get(), u"DisplayView", &result), 0);
  EXPECT_FALSE(result.ToBoolean());
}

TEST_F(PagesTest, ClearAndCopyContentsWorkOnTheStore) {
  Add(LineRecord(0, 0, 100, 0), 3);
  Add(LineRecord(0, 0, 200, 0), 3);
  Add(LineRecord(0, 0, 300, 0), 4);
  const ObjectRef first = Item(Short(1));
  OwnedScriptValue none;
  ASSERT_EQ(Method(first.get(), u"CopyContents", {Text(u"P2")}, &none), 0);
  // The copy adds to the target: the line already on page 2 and the two from page 1 make three.
  EXPECT_EQ(Figures(4), 3);
  ASSERT_EQ(Method(first.get(), u"ClearContents", {}, &none), 0);
  EXPECT_EQ(Figures(3), 0);
  EXPECT_EQ(Figures(4), 3);
}

// An image frame whose image lies in a block of its own, with its image.
Bytes ImageFrameRecord(MISCBLOCK* block, const Bytes& image) {
  *block = MiscBlockCreate(static_cast<uint32_t>(image.size()), 1);
  // The image goes into the separate block, and the record holds nothing but the block's handle.
  // The caller gets the same handle through the block argument to compare with later.
  MiscBlockOverwrite(*block, 0, static_cast<uint32_t>(image.size()), image.data());
  Bytes frame(figures::kImageHeadBytes, 0);
  frame[0] = 1;
  shared::PutU16LE(
      frame.data() + figures::kKindWordAt,
      static_cast<uint16_t>(0x6000 | static_cast<int>(shared::FigureKind::ImageFrame)));
  shared::PutU16LE(frame.data() + figures::kLengthAt, figures::kImageHeadBytes);
  const int32_t rect[] = {0, 0, 400, 300};
  for (int i = 0; i < 4; ++i) {
    shared::PutI32LE(frame.data() + figures::kFrameRectAt + 4 * i, rect[i]);
  }
  shared::PutU32LE(frame.data() + figures::kImageBlockAt, *block);
  return frame;
}

// The page's image frame copied onto another page, which is then deleted:
// the copy had an image block of its own, so that the deletion's commit
// leaves the first page's image as it was.
TEST_F(PagesTest, DeletingThePageCopiedOntoLeavesTheSourcesImage) {
  // The image gets a changing byte pattern, so a cleared or overwritten block shows up when its
  // content is compared.
  Bytes image(figures::kImageHeadBytes + 24);
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i + 3);
  MISCBLOCK block = 0;
  const int frame = Add(ImageFrameRecord(&block, image), 3);
  // Reads the image frame at the same index on a given slot and returns its block handle with the
  // block's bytes, so identity and content can be checked apart.
  auto imageOn = [&](int slot) {
    Bytes head(FDM_HEAD_BYTES);
    EXPECT_EQ(doc->ReadFigure(slot, frame, head.data(), FDM_HEAD_BYTES, FDM_PART_HEAD), 1);
    const MISCBLOCK shown = shared::ReadU32LE(head.data() + figures::kImageBlockAt);
    Bytes content(MiscBlockSize(shown));
    MiscBlockRead(shown, 0, static_cast<uint32_t>(content.size()), content.data());
    return std::make_pair(shown, content);
  };
  OwnedScriptValue none;
  ASSERT_EQ(Method(Item(Short(1)).get(), u"CopyContents", {Text(u"P2")}, &none), 0);
  ASSERT_EQ(Figures(4), frame + 1);
  // A different handle with equal bytes proves a real copy; a shared handle would pass the content
  // check alone.
  EXPECT_NE(imageOn(4).first, block);
  EXPECT_EQ(imageOn(4).second, image);
  ASSERT_EQ(Method(Item(Short(2)).get(), u"Delete", {}, &none), 0);
  EXPECT_EQ(imageOn(3).first, block);
  EXPECT_EQ(imageOn(3).second, image);
}

// Page 6 of five would be the special page's slot: a page object for it
// reaches nothing there.
TEST_F(PagesTest, ANumberPastTheLastPageReachesNoSlot) {
  const int special = doc->GetSpecialPageIndex();
  ASSERT_EQ(special, 8);
  // The special page gets a figure of its own, so a wrong clear or copy would change its count
  // from 1.
  Add(LineRecord(0, 0, 100, 0), special);
  Add(LineRecord(0, 0, 100, 0), 3);
  const ObjectRef sixth = Item(Short(6));
  ASSERT_TRUE(sixth);
  OwnedScriptValue none;
  ASSERT_EQ(Method(sixth.get(), u"ClearContents", {}, &none), 0);
  ASSERT_EQ(Method(Item(Short(1)).get(), u"CopyContents", {Short(6)}, &none), 0);
  EXPECT_EQ(Figures(special), 1);
  const int16_t before = doc->GetPageObject(special)->inputPlanes;
  Put(sixth.get(), u"InputPlane", Text(u"D"));
  EXPECT_EQ(doc->GetPageObject(special)->inputPlanes, before);
  // The count is 0 although slot 8 holds a figure, so reading does not reach the special page
  // either.
  EXPECT_EQ(GetLong(sixth.get(), u"NumberOfFigures"), 0);
}

TEST_F(PagesTest, APageAndAnEnumeratorRaiseNotConnectedOnceTheDocumentIsGone) {
  const ObjectRef first = Item(Short(1));
  SprEnumerator* walk = SprEnumerate(pages.get());
  // The document is destroyed while the page, the collection and the enumerator are still held, so
  // the calls below run on objects that have outlived it.
  doc_.reset();
  doc = nullptr;
  OwnedScriptValue result;
  EXPECT_EQ(Get(first.get(), u"Index", &result), kNotConnected);
  EXPECT_EQ(Get(pages.get(), u"Count", &result), kNotConnected);
  EXPECT_EQ(SprEnumFetch(walk, &result), -1);
  // The enumerator still has to be released after its fetch has failed.
  SprEnumRelease(walk);
  // The failed calls above leave an error state behind, which is cleared so that it does not reach
  // a later test.
  SprClearErrorState();
}

}  // namespace
}  // namespace pagecalls
