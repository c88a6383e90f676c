// Page objects: their plane setters reaching the panes that show the page,
// their `Page` stream records and older plane records, and their
// assist-line group masks.
#include <array>
#include <new>
#include <vector>

#include "view/PagePlaneSettings.h"
#include "PaneFixture.h"
#include "files/RecordBuffer.h"
#include "VdaElementFixture.h"
#include "bwpre/Errors.h"
#include "bwvda/VdaData.h"
#include "shared/ByteOrder.h"

namespace {

using panetest::PaneTest;
using Element = panetest::VdaElement;

// Checks page objects in three roles: as settings that push plane changes to the document's panes,
// as records written to and read from a stream, and as masks of the assist lines a page shows. A
// setter stores its value first of all in the object; it reaches a pane only if the object belongs
// to the document, the per-page switch is on and an edit pane shows that page. Records go through
// an in-memory element, so their exact bytes and returned sizes can be compared. RaisedCode turns
// a raised CSprException into its number, with 0 for no exception.
int32_t RaisedCode(const std::function<void()>& f) {
  try {
    f();
  } catch (const CSprException& e) {
    // Clears the error state so that it does not carry over into later tests; the number is still
    // read from the exception object.
    SprClearErrorState();
    return e.Number();
  }
  return 0;
}

// An assist line that relies on its form (the marker set), named name.
std::array<uint8_t, 112> FormedAssistLine(char16_t name) {
  std::array<uint8_t, 112> bytes{};
  shared::PutU16LE(bytes.data(), name);
  // The marker is a 16-bit 1 at offset 92. Apart from it and the name at offset 0, the 112 bytes
  // stay zero.
  shared::PutU16LE(bytes.data() + 92, 1);
  return bytes;
}

class PagePlaneSettingsTest : public PaneTest {
 protected:
  void TearDown() override {
    // The setting belongs to the application, not to the test's document, so it is put back to 0
    // here.
    TheDravApp().MutableSettings().pageRegistration = 0;
    PaneTest::TearDown();
  }
  // Turns the per-page plane switch on or off as a new document would.
  void UsePerPagePlanes(bool on) {
    TheDravApp().MutableSettings().pageRegistration = on ? 1 : 0;
    // The document takes up the switch when its new-document state is set up, so the setting has
    // to be changed before this call.
    doc->InitNewDocumentState(true);
    ASSERT_EQ(doc->HasPerPagePlaneSettings(), on);
  }
  void AddAssistLines(int count) {
    for (int i = 0; i < count; ++i) {
      // The lines are named a, b, c and so on, in slot order. A failed ASSERT leaves only this
      // helper, not the test that called it.
      ASSERT_EQ(doc->AddAssistLine(FormedAssistLine(static_cast<char16_t>(u'a' + i)).data(), 0), 1);
    }
  }
};

TEST_F(PagePlaneSettingsTest, ANewObjectHasTheDefaultPlanesAndNoAssistLines) {
  const PagePlaneSettings settings;
  EXPECT_EQ(settings.document, nullptr);
  // A mask with bit 0 alone: input goes to the first plane, while 0x3FFF below selects all 14
  // planes and 255 stands for eight background pages.
  EXPECT_EQ(settings.inputPlanes, 1);
  EXPECT_EQ(settings.viewPlanes, 0xFFFF);
  EXPECT_EQ(settings.selectPlanes, 0x3FFF);
  EXPECT_EQ(settings.backPages, 255);
  EXPECT_EQ(settings.percentX, 100);
  EXPECT_EQ(settings.percentY, 100);
  EXPECT_EQ(settings.interval, 10);
  EXPECT_EQ(settings.assistLineMask, 0u);
  EXPECT_FALSE(settings.IsAssistLineShown(0));
  EXPECT_TRUE(settings.scaleGuides.empty());
  EXPECT_EQ(settings.GetName(), nullptr);
}

TEST_F(PagePlaneSettingsTest, SettersReachThePanesShowingThePageOnlyWithThePerPageSwitch) {
  struct Case {
    const char* name;
    bool perPage;
    int16_t kind;
    bool followed;
  };
  const Case cases[] = {
      {"per-page switch on", true, CEditPane::kKindEdit, true},
      {"pane of kind 3", true, 3, false},
      {"per-page switch off", false, CEditPane::kKindEdit, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UsePerPagePlanes(c.perPage);
    // Not the first page, so the pane has to be turned to it before the setters run.
    const int page = FirstPage() + 1;
    ASSERT_EQ(pane->SetCurrentPage(page), 1);
    pane->SetType(c.kind);
    // The pane's masks are saved before the setters run; in the two cases where the pane must not
    // follow, they are the expected values.
    const uint16_t input = pane->GetInputPlaneMask();
    const uint16_t view = pane->GetViewPlaneMask();
    const uint16_t select = pane->GetSelectPlanes();
    const uint16_t back = pane->GetViewBackPages();
    PagePlaneSettings* settings = doc->GetPageObject(page);
    ASSERT_NE(settings, nullptr);
    settings->SetInputPlane(0x0004);
    settings->SetViewPlanes(0x0007);
    settings->SetSelectPlanes(0x0006);
    settings->SetBackPages(0x0003);
    // The object keeps the new values in every case; only the pane's part depends on the switch
    // and the kind.
    EXPECT_EQ(settings->inputPlanes, 0x0004);
    EXPECT_EQ(settings->viewPlanes, 0x0007);
    EXPECT_EQ(settings->selectPlanes, 0x0006);
    EXPECT_EQ(settings->backPages, 0x0003);
    EXPECT_EQ(pane->GetInputPlaneMask(), c.followed ? 0x0004 : input);
    // Bits 14 and 15 of the view mask are not plane bits here, so both sides are cut to the lower
    // 14.
    EXPECT_EQ(pane->GetViewPlaneMask() & 0x3FFF, c.followed ? 0x0007 : view & 0x3FFF);
    EXPECT_EQ(pane->GetSelectPlanes(), c.followed ? 0x0006 : select);
    EXPECT_EQ(pane->GetViewBackPages(), c.followed ? 0x0003 : back);
    // The same pane serves the next case, so its kind is put back.
    pane->SetType(CEditPane::kKindEdit);
  }
}

TEST_F(PagePlaneSettingsTest, PanesOnOtherPagesAndObjectsOutsideTheDocumentAreLeftAlone) {
  UsePerPagePlanes(true);
  ASSERT_EQ(pane->SetCurrentPage(FirstPage()), 1);
  const uint16_t input = pane->GetInputPlaneMask();
  doc->GetPageObject(FirstPage() + 1)->SetInputPlane(0x0010);
  EXPECT_EQ(pane->GetInputPlaneMask(), input);
  PagePlaneSettings detached;
  // Naming the document is not enough: the object is in none of its page slots, so the lookup
  // gives -1 and the setter below changes only the object.
  detached.document = doc;
  EXPECT_EQ(doc->GetPageObjectSlot(&detached), -1);
  detached.SetInputPlane(0x0010);
  EXPECT_EQ(detached.inputPlanes, 0x0010);
  EXPECT_EQ(pane->GetInputPlaneMask(), input);
  // The special page's object is found in its own slot just as an ordinary page's is.
  EXPECT_EQ(doc->GetPageObjectSlot(doc->GetPageObject(doc->GetSpecialPageIndex())),
            doc->GetSpecialPageIndex());
  EXPECT_EQ(doc->GetPageObjectSlot(doc->GetPageObject(3)), 3);
}

TEST_F(PagePlaneSettingsTest, ASetterGivenTheStoredValueDoesNotReachTheDocument) {
  UsePerPagePlanes(true);
  const int page = FirstPage();
  ASSERT_EQ(pane->SetCurrentPage(page), 1);
  PagePlaneSettings* settings = doc->GetPageObject(page);
  // The pane's own choice differs from the page's; setting the page's
  // stored value again must not overwrite it.
  pane->SetInputPlaneMask(0x0020);
  pane->SetSelectPlanes(0x0020);
  settings->SetInputPlane(settings->inputPlanes);
  settings->SetSelectPlanes(settings->selectPlanes);
  EXPECT_EQ(pane->GetInputPlaneMask(), 0x0020);
  EXPECT_EQ(pane->GetSelectPlanes(), 0x0020);
  // The counter-check: a value that differs from the stored one does reach the pane, so the pane
  // was able to follow all along.
  settings->SetInputPlane(0x0040);
  EXPECT_EQ(pane->GetInputPlaneMask(), 0x0040);
}

TEST_F(PagePlaneSettingsTest, TheCurrentRecordIsTwentyBigEndianBytesAndEachGuideAddsEight) {
  Element element;
  PagePlaneSettings settings;
  settings.assistLineMask = 5;
  // 4 bytes of flag word, four 2-byte masks, 4 of group mask and 4 of guide count make 20. The
  // name is not part of this record.
  EXPECT_EQ(settings.WriteRecord(element.Writer()), 20u);
  const std::vector<uint8_t> expected = {0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0xFF,
                                         0xFF, 0x3F, 0xFF, 0x00, 0xFF, 0x00, 0x00,
                                         0x00, 0x05, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(element.Bytes(), expected);

  Element withGuides;
  settings.flagWord = -2;
  // A guide takes 2 bytes of orientation, 2 zero bytes and a 4-byte signed position, so two guides
  // bring the record to 20 + 2 * 8 = 36. The position -16384 is written as FF FF C0 00.
  settings.scaleGuides.push_back({nullptr, nullptr, ScaleGuide::kHorizontal, -16384});
  settings.scaleGuides.push_back({nullptr, nullptr, ScaleGuide::kVertical, 0x01020304});
  EXPECT_EQ(settings.WriteRecord(withGuides.Writer()), 36u);
  const std::vector<uint8_t> bytes = withGuides.Bytes();
  ASSERT_EQ(bytes.size(), 36u);
  EXPECT_EQ(shared::ReadU32BE(bytes.data()), 0xFFFFFFFEu);  // the flag word sign-extended
  // The guide count sits at offset 16, right after the group mask, and the guides start at 20.
  EXPECT_EQ(shared::ReadU32BE(bytes.data() + 16), 2u);
  const std::vector<uint8_t> guides(bytes.begin() + 20, bytes.end());
  EXPECT_EQ(guides, (std::vector<uint8_t>{0x00, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0xC0, 0x00, 0x00,
                                          0x02, 0x00, 0x00, 0x01, 0x02, 0x03, 0x04}));

  PagePlaneSettings read;
  // Version 3 selects the current layout, and the returned size includes the guides.
  EXPECT_EQ(read.ReadRecord(withGuides.Reader(), 3), 36u);
  EXPECT_EQ(read.flagWord, -2);
  EXPECT_EQ(read.assistLineMask, 5u);
  ASSERT_EQ(read.scaleGuides.size(), 2u);
  EXPECT_EQ(read.scaleGuides[0].orientation, ScaleGuide::kHorizontal);
  EXPECT_EQ(read.scaleGuides[0].position, -16384);
  EXPECT_EQ(read.scaleGuides[1].orientation, ScaleGuide::kVertical);
  EXPECT_EQ(read.scaleGuides[1].position, 0x01020304);
}

// An older page record: flag word, four masks, an 18-unit name and, from
// version 2, the group mask, then the guide count.
std::vector<uint8_t> OlderRecord(int version, uint16_t backPages, const std::u16string& name,
                                 int32_t guides) {
  std::vector<uint8_t> bytes;
  // The high byte goes first, and u32 sends its high half first, so the whole record is
  // big-endian.
  auto u16 = [&](uint16_t v) {
    bytes.push_back(static_cast<uint8_t>(v >> 8));
    bytes.push_back(static_cast<uint8_t>(v));
  };
  auto u32 = [&](uint32_t v) {
    u16(static_cast<uint16_t>(v >> 16));
    u16(static_cast<uint16_t>(v));
  };
  u32(7);
  u16(0x0002);
  u16(0x00FF);
  u16(0x000F);
  u16(backPages);
  // The name always fills 18 units, 36 bytes: a shorter one is padded with zeros and a longer one
  // is cut.
  for (size_t i = 0; i < 18; ++i) u16(i < name.size() ? name[i] : 0);
  if (version == 2) u32(0x9);
  u32(static_cast<uint32_t>(guides));
  return bytes;
}

TEST_F(PagePlaneSettingsTest, OlderRecordsAreReadByTheirVersionsLayout) {
  struct Case {
    int version;
    uint32_t size;
    uint32_t mask;
  };
  // Without guides the size is 4 + 8 + 36 + 4 = 52 bytes; version 2 adds the 4-byte group mask for
  // 56. Versions 0 and 1 carry no mask, so it stays 0.
  for (const Case& c : {Case{0, 52, 0}, Case{1, 52, 0}, Case{2, 56, 9}}) {
    SCOPED_TRACE(c.version);
    Element element;
    element.Put(OlderRecord(c.version, 0, u"表紙", 1));
    // One vertical guide at 0x00000100 = 256, which accounts for the 8 bytes added to the expected
    // size.
    element.Put({0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00});
    PagePlaneSettings settings;
    EXPECT_EQ(settings.ReadRecord(element.Reader(), c.version), c.size + 8);
    EXPECT_EQ(settings.flagWord, 7);
    EXPECT_EQ(settings.inputPlanes, 0x0002);
    EXPECT_EQ(settings.viewPlanes, 0x00FF);
    EXPECT_EQ(settings.selectPlanes, 0x000F);
    EXPECT_EQ(settings.backPages, 255);  // 0 reads as every background page
    EXPECT_EQ(settings.assistLineMask, c.mask);
    ASSERT_NE(settings.GetName(), nullptr);
    EXPECT_EQ(*settings.GetName(), u"表紙");
    ASSERT_EQ(settings.scaleGuides.size(), 1u);
    EXPECT_EQ(settings.scaleGuides[0].position, 256);
  }
}

// A record that is cut short, or whose guides are cut short or counted
// below zero, reads as 0 and leaves every setting of the page as it was.
TEST_F(PagePlaneSettingsTest, ACutShortOrBadRecordReadsAsZeroAndChangesNothing) {
  const std::vector<uint8_t> guide = {0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10};
  std::vector<uint8_t> cutRecord = OlderRecord(2, 3, u"表紙", 0);
  // The name runs from byte 12 to byte 48, so a cut at 40 falls inside it, after the flag word and
  // masks could already be read.
  cutRecord.resize(40);
  // The count says two guides but only one follows, so the failure comes after a whole record and
  // a whole guide.
  std::vector<uint8_t> missingGuide = OlderRecord(2, 3, u"表紙", 2);
  missingGuide.insert(missingGuide.end(), guide.begin(), guide.end());
  std::vector<uint8_t> negativeCount = OlderRecord(2, 3, u"表紙", -1);
  struct Case {
    const char* what;
    const std::vector<uint8_t>& bytes;
  };
  for (const Case& c : {Case{"record cut short", cutRecord}, Case{"guide missing", missingGuide},
                        Case{"guides below zero", negativeCount}}) {
    SCOPED_TRACE(c.what);
    Element element;
    element.Put(c.bytes);
    PagePlaneSettings settings;
    // Each preset differs from the value in the record (flag word 1 against 7, background pages 4
    // against 3, guide position 99 against 16), so even a partly applied record would show.
    settings.flagWord = 1;
    settings.inputPlanes = 0x0010;
    settings.viewPlanes = 0x0030;
    settings.selectPlanes = 0x0070;
    settings.backPages = 4;
    settings.assistLineMask = 6;
    settings.SetName(u"old");
    settings.scaleGuides.push_back({nullptr, nullptr, ScaleGuide::kVertical, 99});
    EXPECT_EQ(settings.ReadRecord(element.Reader(), 2), 0u);
    EXPECT_EQ(settings.flagWord, 1);
    EXPECT_EQ(settings.inputPlanes, 0x0010);
    EXPECT_EQ(settings.viewPlanes, 0x0030);
    EXPECT_EQ(settings.selectPlanes, 0x0070);
    EXPECT_EQ(settings.backPages, 4);
    EXPECT_EQ(settings.assistLineMask, 6u);
    ASSERT_NE(settings.GetName(), nullptr);
    EXPECT_EQ(*settings.GetName(), u"old");
    ASSERT_EQ(settings.scaleGuides.size(), 1u);
    EXPECT_EQ(settings.scaleGuides[0].position, 99);
  }
}

// An empty name in an older record keeps the name the page had.
TEST_F(PagePlaneSettingsTest, AnEmptyNameInAnOlderRecordKeepsTheOldOne) {
  Element element;
  element.Put(OlderRecord(1, 3, u"", 0));
  PagePlaneSettings settings;
  settings.SetName(u"old");
  EXPECT_EQ(settings.ReadRecord(element.Reader(), 1), 52u);
  // The rest of the record is applied; only the empty name is passed over.
  EXPECT_EQ(settings.backPages, 3);
  ASSERT_NE(settings.GetName(), nullptr);
  EXPECT_EQ(*settings.GetName(), u"old");
}

TEST_F(PagePlaneSettingsTest, TheOlderPlaneRecordIsLittleEndianWithViewBits14And15Set) {
  Element element;
  PagePlaneSettings settings;
  // Written as 0x0003 with bits 14 and 15 added, 0xC003, which is 03 C0 with the low byte first.
  settings.viewPlanes = 0x0003;
  settings.backPages = 0;
  EXPECT_EQ(settings.WriteOldPlanes(element.Writer()), 8u);
  EXPECT_EQ(element.Bytes(),
            (std::vector<uint8_t>{0x01, 0x00, 0x03, 0xC0, 0xFF, 0x3F, 0x00, 0x00}));
  PagePlaneSettings read;
  EXPECT_EQ(read.ReadOldPlanes(element.Reader()), 8u);
  // The two added bits stay on after reading, so a round trip does not give back the original
  // 0x0003. Background pages written as 0 likewise come back as 255.
  EXPECT_EQ(read.viewPlanes, 0xC003);
  EXPECT_EQ(read.backPages, 255);
  EXPECT_EQ(read.ReadOldPlanes(element.Reader()), 0u);  // nothing left
}

TEST_F(PagePlaneSettingsTest, AShortWriteRaisesMediumFull) {
  Element element;
  // Ten bytes are fewer than the 20 of a record without guides, so the write cannot complete.
  BwVdaSetTransferLimit(10);
  const PagePlaneSettings settings;
  EXPECT_EQ(RaisedCode([&] { settings.WriteRecord(element.Writer()); }), 0x2020CCD);
}

TEST_F(PagePlaneSettingsTest, GroupMaskOperationsKeepToTheDocumentsAssistLines) {
  AddAssistLines(3);
  PagePlaneSettings* settings = doc->GetPageObject(FirstPage());
  // Each added line is shown on the page from the start, so three lines give the bits 0 to 2.
  ASSERT_EQ(settings->assistLineMask, 0x7u);
  // The result tells whether the mask changed, and the comparison is made after bits beyond the
  // document's lines are cut off: 0xFF becomes 7, which is already stored.
  EXPECT_EQ(settings->SetAssistLineGroupMask(0xFF), 0);  // 7 after the cut: unchanged
  EXPECT_EQ(settings->SetAssistLineGroupMask(0x2), 1);
  EXPECT_EQ(settings->assistLineMask, 0x2u);
  EXPECT_EQ(settings->SetAssistLineGroupMask(0xFF), 1);
  EXPECT_EQ(settings->assistLineMask, 0x7u);

  // Slots count from 0, so 3 is the first one past three lines.
  EXPECT_EQ(settings->AddAssistLineGroup(3, 1), 0);  // only three lines
  EXPECT_EQ(settings->AddAssistLineGroup(-1, 1), 0);
  EXPECT_EQ(settings->AddAssistLineGroup(1, 1), 0);  // shown already
  EXPECT_EQ(settings->RemoveAssistLineGroup(1), 1);
  EXPECT_FALSE(settings->IsAssistLineInGroup(1));
  EXPECT_EQ(settings->RemoveAssistLineGroup(1), 0);
  EXPECT_EQ(settings->AddAssistLineGroup(1, 0), 1);
  EXPECT_TRUE(settings->IsAssistLineInGroup(1));
  EXPECT_FALSE(settings->IsAssistLineInGroup(3));

  PagePlaneSettings detached;
  // An object without a document has no assist lines to refer to, so even slot 0 is refused.
  EXPECT_EQ(detached.AddAssistLineGroup(0, 1), 0);
  EXPECT_EQ(detached.RemoveAssistLineSlot(0), 0);
}

TEST_F(PagePlaneSettingsTest, RemovingAnAssistLineSlotMovesTheHigherBitsDown) {
  AddAssistLines(4);
  PagePlaneSettings* settings = doc->GetPageObject(FirstPage());
  // The four added lines had set 0b1111, so this is a change and gives 1.
  ASSERT_EQ(settings->SetAssistLineGroupMask(0b1101), 1);
  EXPECT_EQ(settings->RemoveAssistLineSlot(1), 1);
  // Bit 0 lies below the removed slot and stays; bits 2 and 3 move to 1 and 2, so 0b1101 becomes
  // 0b111. Without the move the mask would point at the wrong lines once the document's list
  // closes up.
  EXPECT_EQ(settings->assistLineMask, 0b111u);
  EXPECT_EQ(settings->RemoveAssistLineSlot(5), 0);  // past the count
  EXPECT_EQ(settings->RemoveAssistLineSlot(-1), 0);
}

}  // namespace
