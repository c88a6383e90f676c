// Moving and copying pages through the Pages members by name, on a
// document of 30 pages and 8 background pages whose every slot holds one
// line tagged with the slot it started in: the figures, the OLE items of
// the frames, the per-page settings and the background-page names follow
// the pages, and nothing is lost when more pages are moved than the
// destination holds.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "shell/DravItemContainer.h"
#include "shell/OleItems.h"
#include "PageCollectionsFixture.h"
#include "view/PagePlaneSettings.h"

namespace pagecalls {
namespace {

constexpr int kPages = 30;
constexpr int kBackPages = 8;
constexpr int32_t kEmpty = -1;

class PageMovesTest : public PageCollectionsTest {
 protected:
  void SetUp() override {
    PageCollectionsTest::SetUp();
    UsePageCounts(kPages, kBackPages);
    pages = DocumentObject(u"Pages");
    ASSERT_TRUE(pages);
    for (int slot = 1; slot <= kBackPages + kPages; ++slot)
      Add(LineRecord(Tag(slot), 0, 0, 0), slot);
  }
  void ReleaseObjects() override { pages = ObjectRef(); }

  static int32_t Tag(int slot) { return 1000 * slot; }
  static int PageSlot(int n) { return kBackPages + n; }
  // The tag of the first figure of a slot; kEmpty for an empty slot.
  int32_t TagAt(int slot) {
    if (doc->GetFigureCount(slot) == 0) return kEmpty;
    const Bytes r = Read(0, slot);
    return shared::ReadI32LE(r.data() + 16);
  }
  ObjectRef PageObject(ScriptValue designation) {
    return CallForObject(pages.get(), u"Item", {designation});
  }
  COleUtlItem* ItemOn(int slot) {
    COleUtlItem* item = doc->GetItemContainer()->NewStaticItem();
    OleItemSetUpdateFlags(item, ItemPresent);
    SetOleItemFrameLocation(item, slot, 0);
    return item;
  }
  void PutBackPageName(int16_t n, const char16_t* name) {
    OwnedScriptValue none;
    ASSERT_EQ(Call(Document(), u"BackPageName", kSprInvokePut, {Short(n), Text(name)}, &none), 0);
  }
  std::u16string BackPageName(int16_t n) {
    OwnedScriptValue result;
    EXPECT_EQ(Call(Document(), u"BackPageName", kSprInvokeGet, {Short(n)}, &result), 0);
    shared::CScriptString text;
    result.ToScriptString(text);
    return std::u16string(text.View());
  }

  ObjectRef pages;
};

// Twenty pages moved before background page 2 meet a group with room for
// seven: pages 1 to 7 go there (pushing background pages 2 to 8 out, as a
// move into a full group does), pages 8 to 30 close up to pages 1 to 23,
// and no page of the twenty is deleted.
TEST_F(PageMovesTest, MovingMorePagesThanTheDestinationHoldsMovesWhatFitsAndLosesNone) {
  COleUtlItem* onPage3 = ItemOn(PageSlot(3));
  COleUtlItem* onPage15 = ItemOn(PageSlot(15));
  COleUtlItem* onPage25 = ItemOn(PageSlot(25));
  COleUtlItem* onBack5 = ItemOn(5);
  Put(PageObject(Short(3)).get(), u"InputPlane", Text(u"C"));
  Put(PageObject(Short(15)).get(), u"InputPlane", Text(u"D"));
  PutBackPageName(1, u"one");
  PutBackPageName(2, u"two");

  ASSERT_TRUE(CallForBool(pages.get(), u"Move", {Text(u"B2"), Short(1), Short(20)}));

  EXPECT_EQ(TagAt(1), Tag(1));
  for (int k = 2; k <= kBackPages; ++k) EXPECT_EQ(TagAt(k), Tag(PageSlot(k - 1))) << "B" << k;
  for (int n = 1; n <= 23; ++n) EXPECT_EQ(TagAt(PageSlot(n)), Tag(PageSlot(n + 7))) << n;
  for (int n = 24; n <= kPages; ++n) EXPECT_EQ(TagAt(PageSlot(n)), kEmpty) << n;

  CDravItemContainer* items = doc->GetItemContainer();
  ASSERT_TRUE(items->Contains(onPage3));
  EXPECT_EQ(GetOleItemFramePage(onPage3), 4);
  ASSERT_TRUE(items->Contains(onPage15));
  EXPECT_EQ(GetOleItemFramePage(onPage15), PageSlot(8));
  ASSERT_TRUE(items->Contains(onPage25));
  EXPECT_EQ(GetOleItemFramePage(onPage25), PageSlot(18));
  EXPECT_FALSE(items->Contains(onBack5)) << "background page 5 was pushed out";

  EXPECT_EQ(GetText(PageObject(Text(u"B4")).get(), u"InputPlane"), u"C");
  EXPECT_EQ(GetText(PageObject(Short(8)).get(), u"InputPlane"), u"D");
  EXPECT_EQ(BackPageName(1), u"one");
  EXPECT_EQ(BackPageName(2), u"");
}

// The other way round: eight background pages moved before page 27 of 30
// meet room for four; background pages 1 to 4 become pages 27 to 30, 5 to
// 8 close up with their names, and the last four background pages are
// empty.
TEST_F(PageMovesTest, MovingMoreBackgroundPagesThanThePagesHoldMovesWhatFits) {
  for (int16_t k = 1; k <= kBackPages; ++k) {
    PutBackPageName(k, std::u16string(1, static_cast<char16_t>(u'a' + k - 1)).c_str());
  }
  COleUtlItem* onBack6 = ItemOn(6);

  ASSERT_TRUE(CallForBool(pages.get(), u"Move", {Short(27), Text(u"B1"), Text(u"B8")}));

  for (int n = 1; n <= 26; ++n) EXPECT_EQ(TagAt(PageSlot(n)), Tag(PageSlot(n))) << n;
  for (int n = 27; n <= kPages; ++n) EXPECT_EQ(TagAt(PageSlot(n)), Tag(n - 26)) << n;
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(TagAt(k), Tag(k + 4)) << "B" << k;
  for (int k = 5; k <= kBackPages; ++k) EXPECT_EQ(TagAt(k), kEmpty) << "B" << k;
  EXPECT_EQ(GetOleItemFramePage(onBack6), 2);
  EXPECT_EQ(BackPageName(1), u"e");
  EXPECT_EQ(BackPageName(4), u"h");
  EXPECT_EQ(BackPageName(5), u"");
}

// Within a group and across the groups, the settings, the names of the
// background pages and the OLE items go where their pages go.
struct MoveCase {
  const char* what;
  const char16_t *destination, *first, *last;
  int movedFrom;               // the slot of a moved page
  int movedTo;                 // where it ends
  int shiftedFrom, shiftedTo;  // a page the move shifts
};

class PageMoveFollowersTest : public PageMovesTest,
                              public ::testing::WithParamInterface<MoveCase> {};

TEST_P(PageMoveFollowersTest, SettingsNamesAndItemsFollowTheMovedPages) {
  const MoveCase& c = GetParam();
  COleUtlItem* moved = ItemOn(c.movedFrom);
  COleUtlItem* shifted = ItemOn(c.shiftedFrom);
  Put(PageObject(Text(c.first)).get(), u"InputPlane", Text(u"C"));
  doc->GetPageObject(c.shiftedFrom)->SetInputPlane(8);
  for (int16_t k = 1; k <= kBackPages; ++k) {
    PutBackPageName(k, std::u16string(1, static_cast<char16_t>(u'a' + k - 1)).c_str());
  }
  const std::u16string movedName = c.movedFrom <= kBackPages ? BackPageName(c.movedFrom) : u"";
  const std::u16string shiftedName =
      c.shiftedFrom <= kBackPages ? BackPageName(c.shiftedFrom) : u"";

  ASSERT_TRUE(
      CallForBool(pages.get(), u"Move", {Text(c.destination), Text(c.first), Text(c.last)}));

  EXPECT_EQ(TagAt(c.movedTo), Tag(c.movedFrom));
  EXPECT_EQ(TagAt(c.shiftedTo), Tag(c.shiftedFrom));
  EXPECT_EQ(GetOleItemFramePage(moved), c.movedTo);
  EXPECT_EQ(GetOleItemFramePage(shifted), c.shiftedTo);
  EXPECT_EQ(doc->GetPageObject(c.movedTo)->inputPlanes, 4);
  EXPECT_EQ(doc->GetPageObject(c.shiftedTo)->inputPlanes, 8);
  if (c.movedTo <= kBackPages) EXPECT_EQ(BackPageName(c.movedTo), movedName);
  if (c.shiftedTo <= kBackPages) EXPECT_EQ(BackPageName(c.shiftedTo), shiftedName);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, PageMoveFollowersTest,
    ::testing::Values(MoveCase{"pages 3-4 before page 8", u"P8", u"P3", u"P4", kBackPages + 3,
                               kBackPages + 6, kBackPages + 5, kBackPages + 3},
                      MoveCase{"B2-B3 before B7", u"B7", u"B2", u"B3", 2, 5, 4, 2},
                      MoveCase{"B6 before B2", u"B2", u"B6", u"B6", 6, 2, 3, 4},
                      MoveCase{"B2 before page 5", u"P5", u"B2", u"B2", 2, kBackPages + 5, 4, 3},
                      MoveCase{"page 5 before B2", u"B2", u"P5", u"P5", kBackPages + 5, 2, 2, 3}),
    [](const ::testing::TestParamInfo<MoveCase>& info) {
      std::string name;
      for (const char* p = info.param.what; *p; ++p) {
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      }
      return name;
    });

// An inserted copy is a new page that takes its source's planes, shown
// background pages, assist lines and ruler guides, and nothing else of its
// settings (its animation values start afresh); the pages it pushes down
// keep their own settings and items.
TEST_F(PageMovesTest, AnInsertedCopyTakesTheSourcesPlaneSettingsOnly) {
  const ObjectRef assistLines = DocumentObject(u"AssistLines");
  for (const char16_t* name : {u"one", u"two", u"three"}) {
    ASSERT_TRUE(CallForBool(assistLines.get(), u"Add", {Text(name)}));
  }
  const ObjectRef source = PageObject(Short(4));
  Put(source.get(), u"InputPlane", Text(u"C"));
  Put(source.get(), u"ViewPlane", Text(u"AB"));
  Put(source.get(), u"SelectPlane", Text(u"BD"));
  Put(source.get(), u"ViewBackPages", Text(u"2"));
  Put(source.get(), u"DrawAssistLineGroup", Long(5));
  Put(source.get(), u"AGifDelay", Long(-50));
  Put(source.get(), u"AGifWidth", Long(300));
  ScaleGuide guide;
  guide.orientation = ScaleGuide::kVertical;
  guide.position = 1234;
  doc->GetPageObject(PageSlot(4))->scaleGuides.push_back(guide);
  COleUtlItem* pushed = ItemOn(PageSlot(12));
  Put(PageObject(Short(12)).get(), u"AGifDelay", Long(70));

  ASSERT_TRUE(
      CallForBool(pages.get(), u"Copy", {Short(10), Short(4), Short(4), Bool(true), Long(1)}));

  EXPECT_EQ(TagAt(PageSlot(10)), Tag(PageSlot(4)));
  const ObjectRef copy = PageObject(Short(10));
  EXPECT_EQ(GetText(copy.get(), u"InputPlane"), u"C");
  EXPECT_EQ(GetText(copy.get(), u"ViewPlane"), u"AB");
  EXPECT_EQ(GetText(copy.get(), u"SelectPlane"), u"BD");
  EXPECT_EQ(GetText(copy.get(), u"ViewBackPages"), u"2");
  EXPECT_EQ(GetLong(copy.get(), u"DrawAssistLineGroup"), 5);
  const ScaleGuide* copied = doc->GetScaleGuide(PageSlot(10), 0);
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->orientation, ScaleGuide::kVertical);
  EXPECT_EQ(copied->position, 1234);
  EXPECT_EQ(copied->page, doc->GetPageObject(PageSlot(10)));
  EXPECT_EQ(GetLong(copy.get(), u"AGifDelay"), 0);
  EXPECT_EQ(GetLong(copy.get(), u"AGifWidth"), 0);
  // The source keeps everything.
  EXPECT_EQ(GetLong(source.get(), u"AGifDelay"), -50);
  // Page 12 was pushed down to 13 with its item and settings.
  EXPECT_EQ(TagAt(PageSlot(13)), Tag(PageSlot(12)));
  EXPECT_EQ(GetOleItemFramePage(pushed), PageSlot(13));
  EXPECT_EQ(GetLong(PageObject(Short(13)).get(), u"AGifDelay"), 70);
}

// Copies into the background pages: names come with copied background
// pages, copied normal pages open empty names.
TEST_F(PageMovesTest, CopiedBackgroundPagesTakeTheirNames) {
  for (int16_t k = 1; k <= kBackPages; ++k) {
    PutBackPageName(k, std::u16string(1, static_cast<char16_t>(u'a' + k - 1)).c_str());
  }
  ASSERT_TRUE(CallForBool(pages.get(), u"Copy",
                          {Text(u"B2"), Text(u"B6"), Text(u"B6"), Bool(true), Long(1)}));
  EXPECT_EQ(TagAt(2), Tag(6));
  EXPECT_EQ(BackPageName(2), u"f");
  EXPECT_EQ(BackPageName(3), u"b");
  ASSERT_TRUE(
      CallForBool(pages.get(), u"Copy", {Text(u"B1"), Short(7), Short(7), Bool(true), Long(1)}));
  EXPECT_EQ(TagAt(1), Tag(PageSlot(7)));
  EXPECT_EQ(BackPageName(1), u"");
  EXPECT_EQ(BackPageName(2), u"a");
  EXPECT_EQ(BackPageName(3), u"f");
}

}  // namespace
}  // namespace pagecalls
