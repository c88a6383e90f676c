// Pasting a part from the scratch page set: 2051 at the centre of the
// visible area with the parts notice to the view, 2052 at the edit setup's
// page and point; the edit setup's transform and grouping, the questions
// when the part cannot be grouped, and the part's figures refused outside
// the work area.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ClipboardFixture.h"
#include "OleItemFixture.h"
#include "RecordBuilders.h"
#include "bwmisc32/MiscBlock.h"
#include "edit/FigureListEditor.h"
#include "edit/PartsCommands.h"
#include "figures/FigureRecord.h"
#include "figures/FrameRecord.h"
#include "figures/ReferenceRecord.h"
#include "geometry/RectGeometry.h"
#include "objectmodel/EditSetup.h"
#include "objectmodel/attributes/CharStyle.h"
#include "shell/DravEvents.h"
#include "shell/DravItemContainer.h"
#include "shell/OleItems.h"
#include "text/TextFrameEditor.h"
#include "view/EditPane.h"
#include "win/Input.h"

namespace {

using edittest::Bytes;

constexpr int kScratchPage = 1;
constexpr int kPartsPasteCategory = 52;
constexpr WPARAM kPartsPlaced = 32788;
constexpr int32_t kRefused = 0x2020BC2;
constexpr int32_t kOutsideWorkArea = 0x2020BAE;
constexpr LONG kAskPlaceUngrouped = 0x202126C;
constexpr LONG kAskPlaceFramesUngrouped = 0x202126D;
// A quarter turn in the records' 1/64 degree.
constexpr uint16_t kQuarterTurn = 5760;

class PastePartsCommandTest : public cliptest::ClipboardTest {
 protected:
  void SetUp() override {
    ClipboardTest::SetUp();
    setup = doc->GetEditSetup();
    kept = Kept{setup->m_affineRatioX,      setup->m_affineRatioY, setup->m_transAngle,
                setup->m_partsAffineCenter, setup->m_partsUngroup, setup->m_editPage,
                setup->m_editPointX,        setup->m_editPointY};
    setup->m_affineRatioX = 100;
    setup->m_affineRatioY = 100;
    setup->m_transAngle = 0;
    setup->m_partsAffineCenter = POINT{0, 0};
    setup->m_partsUngroup = 0;
    TakeViewCommands();
  }
  void TearDown() override {
    shared::PageSetRecord scratch{};
    doc->GetScratchPageSet(&scratch, 1);
    setup->m_affineRatioX = kept.ratioX;
    setup->m_affineRatioY = kept.ratioY;
    setup->m_transAngle = kept.angle;
    setup->m_partsAffineCenter = kept.centre;
    setup->m_partsUngroup = kept.ungroup;
    setup->m_editPage = kept.editPage;
    setup->m_editPointX = kept.editX;
    setup->m_editPointY = kept.editY;
    TakeViewCommands();
    ClipboardTest::TearDown();
  }
  // The records as the part on the scratch page.
  void PutPart(const std::vector<Bytes>& records) {
    shared::PageSetRecord scratch{};
    ASSERT_NE(doc->GetScratchPageSet(&scratch, 1), nullptr);
    for (Bytes record : records) {
      ASSERT_EQ(doc->AppendFigureTo(&scratch, kScratchPage, record.data()), 1);
    }
  }
  std::vector<Bytes> ScratchRecords() {
    shared::PageSetRecord scratch{};
    doc->GetScratchPageSet(&scratch, 0);
    std::vector<Bytes> records;
    const FDMPAGESET set = ToStorePageSet(scratch);
    const int count = FdmGetFigureCount(doc->GetStore(), &set, kScratchPage);
    for (int n = 0; n < count; ++n) {
      Bytes record(shared::kMaxCompositeBytes);
      EXPECT_EQ(doc->ReadFigureFrom(&scratch, kScratchPage, n, record.data(),
                                    static_cast<int>(record.size()), FDM_PART_WHOLE),
                1);
      records.push_back(record);
    }
    return records;
  }
  // 2052's page and point.
  void PasteAt(int16_t onPage, POINT point) {
    setup->m_editPage = onPage;
    setup->m_editPointX = point.x;
    setup->m_editPointY = point.y;
  }
  RECT Bounds(const Bytes& record) {
    RECT box{};
    EXPECT_EQ(doc->GetRecordBounds(record.data(), &box, 0), 1);
    return box;
  }
  std::vector<WPARAM> TakeViewCommands() {
    std::vector<WPARAM> commands;
    MSG msg{};
    while (PeekMessageW(&msg, view->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
      commands.push_back(msg.wParam);
    }
    return commands;
  }
  FDMPOINT Start(const Bytes& line) const {
    return FDMPOINT{shared::ReadI32LE(line.data() + 16), shared::ReadI32LE(line.data() + 20)};
  }
  FDMPOINT End(const Bytes& line) const {
    return FDMPOINT{shared::ReadI32LE(line.data() + 24), shared::ReadI32LE(line.data() + 28)};
  }
  int Groups() const { return Manager()->GetHistoryCount(); }

  // The edit setup's fields these tests set, given back after each.
  struct Kept {
    double ratioX, ratioY;
    uint16_t angle;
    POINT centre;
    int32_t ungroup;
    int16_t editPage;
    int32_t editX, editY;
  };

  CEditSetup* setup = nullptr;
  Kept kept{};
};

// 2051 groups the part's two lines into one composite whose centre goes to
// the centre of the visible area, selects it in one paste group, asks the
// view for the part's macros and leaves the scratch page as it was; undo
// takes the part away again.
TEST_F(PastePartsCommandTest, PartsGoGroupedToTheVisibleCentre) {
  PutPart({figtest::Line(1000, 500, 3000, 500), figtest::Line(1000, 1500, 2000, 2500)});
  const std::vector<Bytes> scratch = ScratchRecords();
  const int groups = Groups();
  ASSERT_EQ(EC(2051), 0);
  ASSERT_EQ(Count(), 1);
  const Bytes placed = RecordAt(0);
  EXPECT_EQ(figures::RecordKindOf(placed.data()), shared::FigureKind::Composite);
  EXPECT_EQ(shared::ReadU16LE(placed.data() + figures::kCompositeCountAt), 2);
  const FDMRECT visible = activePane->GetVisibleDocRect();
  const RECT box = Bounds(placed);
  EXPECT_EQ(box.right - box.left, 2000);
  EXPECT_EQ(box.bottom - box.top, 2000);
  // The centre of 1000..3000 (2000) lands on the visible centre.
  EXPECT_EQ(box.left + 1000, MiddleOf(visible.left, visible.right));
  EXPECT_EQ(box.top + 1000, MiddleOf(visible.top, visible.bottom));
  EXPECT_EQ(Selected(), std::vector<int>{0});
  EXPECT_EQ(Groups(), groups + 1);
  EXPECT_EQ(Manager()->GetMainList()->GetUndoHead()->GetCategory(), kPartsPasteCategory);
  EXPECT_EQ(TakeViewCommands(), std::vector<WPARAM>{kPartsPlaced});
  EXPECT_EQ(ScratchRecords(), scratch) << "the next copy finds the part unchanged";
  ASSERT_EQ(EC(2031), 0);
  EXPECT_EQ(Count(), 0);
}

// 2052 takes the page and the point from the edit setup, the extent's
// top-left corner on the point; PartsUngroup keeps the figures apart, and
// a part of one figure is never grouped.
TEST_F(PastePartsCommandTest, TheEditSetupGivesPagePointAndGrouping) {
  struct Case {
    int32_t ungroup;
    std::vector<Bytes> part;
    std::vector<shared::FigureKind> placed;
  };
  const Bytes a = figtest::Line(1000, 500, 3000, 500);
  const Bytes b = figtest::Line(1000, 1500, 2000, 2500);
  const Case cases[] = {
      {0, {a, b}, {shared::FigureKind::Composite}},
      {1, {a, b}, {shared::FigureKind::Line, shared::FigureKind::Line}},
      {0, {a}, {shared::FigureKind::Line}},
  };
  const int16_t other = static_cast<int16_t>(page + 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ungroup << " " << c.part.size());
    ClearPage();
    while (doc->GetFigureCount(other) > 0) doc->DeleteFigure(other, 0);
    PutPart(c.part);
    setup->m_partsUngroup = c.ungroup;
    PasteAt(other, POINT{-9000, -8000});
    ASSERT_EQ(EC(2052), 0);
    EXPECT_EQ(Count(), 0) << "nothing on the pane's page";
    const std::vector<Bytes> placed = PageRecords(other);
    ASSERT_EQ(placed.size(), c.placed.size());
    RECT extent = Bounds(placed[0]);
    for (size_t i = 0; i < placed.size(); ++i) {
      EXPECT_EQ(figures::RecordKindOf(placed[i].data()), c.placed[i]);
      const RECT box = Bounds(placed[i]);
      extent.left = std::min(extent.left, box.left);
      extent.top = std::min(extent.top, box.top);
    }
    EXPECT_EQ(extent.left, -9000);
    EXPECT_EQ(extent.top, -8000);
    EXPECT_TRUE(TakeViewCommands().empty()) << "2052 asks for no macros";
  }
}

// The part is turned by AffineAngle and then scaled by the two ratios
// about PartsAffineCenter, as the placement's hot spot is: a quarter turn
// takes (1000, 500) to (-500, 1000).
TEST_F(PastePartsCommandTest, ThePartTakesTheEditSetupsTransform) {
  struct Case {
    double ratioX;
    double ratioY;
    uint16_t angle;
    // The lines' ends relative to the point, where the extent's corner is.
    FDMPOINT firstStart, firstEnd, secondEnd;
  };
  const Case cases[] = {
      {100, 100, 0, {0, 0}, {2000, 0}, {0, 1000}},
      {200, 50, 0, {0, 0}, {4000, 0}, {0, 500}},
      {100, 100, kQuarterTurn, {1000, 0}, {1000, 2000}, {0, 0}},
  };
  const POINT at{-9000, -8000};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ratioX << " " << c.ratioY << " " << c.angle);
    ClearPage();
    PutPart({figtest::Line(1000, 500, 3000, 500), figtest::Line(1000, 500, 1000, 1500)});
    setup->m_partsUngroup = 1;
    setup->m_affineRatioX = c.ratioX;
    setup->m_affineRatioY = c.ratioY;
    setup->m_transAngle = c.angle;
    PasteAt(page, at);
    ASSERT_EQ(EC(2052), 0);
    ASSERT_EQ(Count(), 2);
    const Bytes first = RecordAt(0);
    const Bytes second = RecordAt(1);
    EXPECT_EQ(Start(first).x - at.x, c.firstStart.x);
    EXPECT_EQ(Start(first).y - at.y, c.firstStart.y);
    EXPECT_EQ(End(first).x - at.x, c.firstEnd.x);
    EXPECT_EQ(End(first).y - at.y, c.firstEnd.y);
    EXPECT_EQ(End(second).x - at.x, c.secondEnd.x);
    EXPECT_EQ(End(second).y - at.y, c.secondEnd.y);
  }
}

// A part the group command cannot take (201 figures, or more bytes than a
// composite holds) asks 0x202126C, one holding a frame 0x202126D: 5 places
// the figures one by one, any other answer cancels the paste with nothing
// placed, no undo step and no macros asked for.
TEST_F(PastePartsCommandTest, APartThatCannotBeGroupedIsPlacedUngroupedOnlyWhenTheUserGoesOn) {
  std::vector<Bytes> manyLines;
  for (int i = 0; i < 201; ++i) manyLines.push_back(figtest::Line(10 * i, 0, 10 * i + 5, 0));
  std::vector<FDMPOINT> points;
  for (int i = 0; i < 740; ++i) points.push_back(FDMPOINT{i * 10, (i % 2) * 10});
  const std::vector<Bytes> bigPolylines(5, seltest::Polyline(points));
  const std::vector<Bytes> withFrame = {figtest::Line(0, 0, 400, 0),
                                        seltest::ImageFrame(0, 100, 400, 300)};
  struct Case {
    const char* what;
    const std::vector<Bytes>* part;
    LONG answer;
    LONG question;
    int placed;
  };
  const Case cases[] = {{"201 lines", &manyLines, 6, kAskPlaceUngrouped, 0},
                        {"201 lines", &manyLines, 5, kAskPlaceUngrouped, 201},
                        {"large polylines", &bigPolylines, 2, kAskPlaceUngrouped, 0},
                        {"large polylines", &bigPolylines, 5, kAskPlaceUngrouped, 5},
                        {"an image frame", &withFrame, 6, kAskPlaceFramesUngrouped, 0},
                        {"an image frame", &withFrame, 5, kAskPlaceFramesUngrouped, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.what << " answer " << c.answer);
    ClearPage();
    PutPart(*c.part);
    sink->answer = c.answer;
    sink->Clear();
    const int groups = Groups();
    ASSERT_EQ(EC(2051), 0);
    EXPECT_EQ(edittest::InquiryMessages(*sink), std::vector<LONG>{c.question});
    EXPECT_EQ(Count(), c.placed);
    EXPECT_EQ(Groups(), groups + (c.placed ? 1 : 0));
    const std::vector<WPARAM> posted = TakeViewCommands();
    EXPECT_EQ(posted.empty(), c.placed == 0) << "macros only of a placed part";
  }
}

// A part that would lie wholly outside the work area is refused with
// 0x2020BAE; an empty scratch page fails the paste. Neither leaves a
// figure or an undo step.
TEST_F(PastePartsCommandTest, APartOutsideTheWorkAreaOrNoPartIsRefused) {
  FDMRECT area{};
  doc->GetWorkArea(&area);
  struct Case {
    bool withPart;
    int32_t error;
  };
  for (const Case c : {Case{true, kOutsideWorkArea}, Case{false, kRefused}}) {
    SCOPED_TRACE(c.withPart);
    shared::PageSetRecord scratch{};
    doc->GetScratchPageSet(&scratch, 1);
    if (c.withPart) PutPart({figtest::Line(1000, 500, 3000, 500)});
    PasteAt(page, POINT{area.right + 5000, area.bottom + 5000});
    const int groups = Groups();
    EXPECT_EQ(EC(2052), c.error);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(Groups(), groups);
  }
}

// A composite of one child without attached blocks lands as that child.
TEST_F(PastePartsCommandTest, AGroupOfOneFigureLandsAsTheFigure) {
  PutPart({seltest::Composite(doc->GetStore(), 0, {figtest::Line(1000, 500, 3000, 500)})});
  PasteAt(page, POINT{-9000, -8000});
  ASSERT_EQ(EC(2052), 0);
  ASSERT_EQ(Count(), 1);
  const Bytes placed = RecordAt(0);
  EXPECT_EQ(figures::RecordKindOf(placed.data()), shared::FigureKind::Line);
  EXPECT_EQ(Start(placed).x, -9000);
  EXPECT_EQ(End(placed).x, -7000);
}

// A master of the document's list named name, made from one line from
// (x, 0); its whole record. Unless kept it leaves the list again, so that
// only a part's own pages hold it.
Bytes MakeMaster(CDravDoc* doc, const std::string& name, int32_t x, bool kept) {
  shared::PageSetRecord scratch{};
  doc->GetScratchPageSet(&scratch, 1);
  Bytes line = figtest::Line(x, 0, x + 400, 200);
  EXPECT_EQ(doc->AppendFigureTo(&scratch, kScratchPage, line.data()), 1);
  CFigureListEditor list(doc);
  EXPECT_EQ(list.RegisterMaster(scratch, name.c_str(), static_cast<int>(name.size()), -1,
                                CFigureListEditor::kInsertMode),
            1);
  const int number = list.GetCount() - 1;
  Bytes master(shared::kMaxCompositeBytes);
  EXPECT_GT(doc->ReadFigure(CFigureListEditor::kListPage, number, master.data(),
                            static_cast<int>(master.size()), FDM_PART_WHOLE),
            0);
  if (!kept) EXPECT_EQ(doc->DeleteFigure(CFigureListEditor::kListPage, number), 1);
  doc->GetScratchPageSet(&scratch, 1);
  return master;
}

Bytes ReferenceTo(int master, int32_t left) {
  Bytes r(figures::kReferenceBytes);
  InitFigureRecordHeader(12, r.data());
  figures::InitReferenceRecord(r.data());
  shared::PutU16LE(r.data() + figures::kReferenceSourceAt, static_cast<uint16_t>(master));
  const int32_t bounds[] = {left, 0, left + 400, 200};
  for (int i = 0; i < 4; ++i) {
    shared::PutI32LE(r.data() + figures::kReferenceBoundsAt + 4 * i, bounds[i]);
  }
  return r;
}

class PastePartsReferenceTest : public PastePartsCommandTest {
 protected:
  void TearDown() override {
    while (list().GetCount() > 0) doc->DeleteFigure(CFigureListEditor::kListPage, 0);
    shared::PageSetRecord scratch{};
    doc->GetScratchPageSet(&scratch, 0);
    const FDMPAGESET set = ToStorePageSet(scratch);
    FdmClearPage(doc->GetStore(), &set, CFigureListEditor::kListPage);
    PastePartsCommandTest::TearDown();
  }
  CFigureListEditor list() const { return CFigureListEditor(doc); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int i = 0; i < list().GetCount(); ++i) names.push_back(list().GetName(i));
    return names;
  }
  // The part's masters on the scratch page set's list page.
  void PutMasters(const std::vector<Bytes>& masters) {
    shared::PageSetRecord scratch{};
    doc->GetScratchPageSet(&scratch, 0);
    for (Bytes master : masters) {
      ASSERT_EQ(doc->AppendFigureTo(&scratch, CFigureListEditor::kListPage, master.data()), 1);
    }
  }
  std::vector<std::string> ShownNames() {
    std::vector<std::string> shown;
    for (const Bytes& r : PageRecords(page)) {
      EXPECT_EQ(figures::RecordKindOf(r.data()), shared::FigureKind::Reference);
      shown.push_back(list().GetName(shared::ReadU16LE(r.data() + figures::kReferenceSourceAt)));
    }
    return shown;
  }
  int PaletteRedisplays() const {
    int n = 0;
    for (const RouteEvent& event : sink->events) n += event.id == kEventRedisplayRefFigPalette;
    return n;
  }
};

// The part's references show masters of the part's own list: the
// document's master of the same name serves when it is the same figure,
// one the document lacks joins its list once (the palette redisplays), and
// each placed reference shows what it showed in the part.
TEST_F(PastePartsReferenceTest, ReferencesOfAPartShowTheirMastersInTheDocument) {
  const Bytes kept = MakeMaster(doc, "Kept", 0, true);
  const Bytes star = MakeMaster(doc, "Star", 1000, false);
  ASSERT_EQ(Names(), std::vector<std::string>{"Kept"});
  Manager()->ClearAll();
  PutMasters({star, kept});
  PutPart({ReferenceTo(0, 0), ReferenceTo(1, 1000), ReferenceTo(0, 2000)});
  setup->m_partsUngroup = 1;
  PasteAt(page, POINT{-9000, -8000});
  const int redisplays = PaletteRedisplays();
  ASSERT_EQ(EC(2052), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Kept", "Star"}));
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Star", "Kept", "Star"}));
  EXPECT_EQ(PaletteRedisplays(), redisplays + 1);
  // A second placement finds the master in the list.
  ASSERT_EQ(EC(2052), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Kept", "Star"}));
  EXPECT_EQ(Count(), 6);
  // Undo takes both placements away, and the master the first one added.
  ASSERT_EQ(EC(2031), 0);
  ASSERT_EQ(EC(2031), 0);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(Names(), std::vector<std::string>{"Kept"});
}

// A master of the document that bears the name of the part's master but
// shows another figure would change what the reference shows: 0x2020D7F,
// nothing placed and the list as it was.
TEST_F(PastePartsReferenceTest, AMasterNameTheDocumentUsesForAnotherFigureIsRefused) {
  const Bytes star = MakeMaster(doc, "Star", 1000, false);
  MakeMaster(doc, "Star", 5000, true);
  Manager()->ClearAll();
  PutMasters({star});
  PutPart({ReferenceTo(0, 0), figtest::Line(0, 500, 400, 500)});
  setup->m_partsUngroup = 1;
  PasteAt(page, POINT{-9000, -8000});
  EXPECT_EQ(EC(2052), 0x2020D7F);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(Names(), std::vector<std::string>{"Star"});
  EXPECT_EQ(Groups(), 0);
}

// A paste frame of the part is placed with an item of its own, a copy of
// the part's, which knows its page and number: the part on the scratch page
// keeps its item for the next placement.
TEST_F(PastePartsCommandTest, APlacedPasteFrameGetsACopyOfThePartsItem) {
  COleUtlItem* item = doc->GetItemContainer()->NewStaticItem();
  SetOleItemExtent(item, 2000, 1000);
  OleItemSetUpdateFlags(item, ItemPresent);
  const paste_frame::Record frame =
      ole_item_test::FrameRecord(item->GetItemNumber(), {100, 100, 300, 200});
  PutPart({Bytes(frame.begin(), frame.end())});
  const std::vector<Bytes> scratch = ScratchRecords();
  PasteAt(page, POINT{-9000, -8000});
  std::vector<COleUtlItem*> seen{item};
  for (int n : {0, 1}) {
    SCOPED_TRACE(n);
    ASSERT_EQ(EC(2052), 0);
    ASSERT_EQ(Count(), n + 1);
    const Bytes placed = RecordAt(n);
    EXPECT_EQ(figures::RecordKindOf(placed.data()), shared::FigureKind::PasteFrame);
    COleUtlItem* own = FindFrameRecordItem(doc, placed.data());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(std::find(seen.begin(), seen.end(), own), seen.end()) << "an item of its own";
    seen.push_back(own);
    int32_t at = -1, index = -1;
    GetOleItemFrameLocation(own, &at, &index);
    EXPECT_EQ(at, page);
    EXPECT_EQ(index, n);
    EXPECT_EQ(ScratchRecords(), scratch) << "the part keeps its item";
  }
}

// An image frame of a part is placed with an image block of its own that
// holds the part's picture: deleting a placed frame frees its block once
// the step is in, and the part on the scratch page, the frame undo puts
// back and a frame placed later all keep their pictures.
TEST_F(PastePartsCommandTest, APlacedImageFrameGetsACopyOfThePartsImageBlock) {
  const Bytes picture{1, 2, 3, 4, 5, 6, 7, 8};
  const MISCBLOCK block = MiscBlockCreate(static_cast<uint32_t>(picture.size()), 1);
  ASSERT_NE(block, 0u);
  ASSERT_EQ(MiscBlockOverwrite(block, 0, static_cast<uint32_t>(picture.size()), picture.data()),
            picture.size());
  Bytes frame = seltest::ImageFrame(100, 100, 300, 200);
  shared::PutU32LE(frame.data() + figures::kImageBlockAt, block);
  PutPart({frame});
  auto blockOf = [](const Bytes& r) {
    return shared::ReadU32LE(r.data() + figures::kImageBlockAt);
  };
  auto contentOf = [](MISCBLOCK b) {
    Bytes content(MiscBlockSize(b));
    MiscBlockRead(b, 0, static_cast<uint32_t>(content.size()), content.data());
    return content;
  };
  PasteAt(page, POINT{-9000, -8000});
  ASSERT_EQ(EC(2052), 0);
  ASSERT_EQ(Count(), 1);
  EXPECT_NE(blockOf(RecordAt(0)), block) << "the placed frame has a block of its own";
  Select({0});
  ASSERT_EQ(EC(2011), 0);
  ASSERT_EQ(Count(), 0);
  ASSERT_EQ(EC(2031), 0);
  ASSERT_EQ(Count(), 1);
  ASSERT_EQ(EC(2052), 0);
  ASSERT_EQ(Count(), 2);
  Manager()->ClearAll();
  const std::vector<Bytes> scratch = ScratchRecords();
  ASSERT_EQ(scratch.size(), 1u);
  EXPECT_EQ(blockOf(scratch[0]), block);
  EXPECT_EQ(contentOf(block), picture) << "the part keeps its picture";
  const MISCBLOCK restored = blockOf(RecordAt(0));
  const MISCBLOCK second = blockOf(RecordAt(1));
  EXPECT_NE(second, block);
  EXPECT_NE(second, restored);
  EXPECT_EQ(contentOf(restored), picture);
  EXPECT_EQ(contentOf(second), picture);
  ClearPage();
  Manager()->ClearAll();
  MiscBlockFree(block);
}

// A text frame of a part doubled in text scaling mode 0 is laid out again
// with characters of twice the size, as the scale command lays out a frame
// of the page; at 100 % it keeps its characters.
TEST_F(PastePartsCommandTest, TheTextFramesOfAScaledPartAreLaidOutAgain) {
  ASSERT_EQ(doc->GetApp()->Settings().scaleOptionWord, 0);
  doc->GetCharStyle()->m_charSize = 100;
  CTextFrameEditor editor(doc);
  editor.ApplyTextSetup();
  const Bytes frame = editor.CreateFrameRecord({400, 400, 800, 600}, 0);
  const int32_t size = CTextFrameEditor::RecordCharSize(frame.data());
  ASSERT_GT(size, 0);
  for (const double ratio : {100.0, 200.0}) {
    SCOPED_TRACE(ratio);
    ClearPage();
    PutPart({frame});
    setup->m_affineRatioX = ratio;
    setup->m_affineRatioY = ratio;
    PasteAt(page, POINT{-9000, -8000});
    ASSERT_EQ(EC(2052), 0);
    ASSERT_EQ(Count(), 1);
    const Bytes placed = RecordAt(0);
    EXPECT_EQ(CTextFrameEditor::RecordCharSize(placed.data()),
              static_cast<int32_t>(size * ratio / 100));
    const uint8_t* rect = placed.data() + figures::kTextFrameRectAt;
    EXPECT_EQ(shared::ReadI32LE(rect + 8) - shared::ReadI32LE(rect),
              static_cast<int32_t>(400 * ratio / 100));
  }
}

}  // namespace
