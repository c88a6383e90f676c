// Special figures against the real document: the input setup and the
// input border of the application, its SimpleDrag switch, the join engine
// behind the document, and stored special figures loaded as their class.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "objectmodel/attributes/Border.h"
#include "figures/CompositeRecord.h"
#include "shell/DravDoc.h"
#include "figures/FigureRecord.h"
#include "objectmodel/attributes/InputSetup.h"
#include "objectmodel/attributes/MLineSetup.h"
#include "figures/MeasureLineFigure.h"
#include "figures/SpecialFigureFactory.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "shared/ByteOrder.h"

namespace {

// Gives the document back through InternalRelease instead of delete, because its lifetime is
// reference counted: resetting the pointer drops the test's own reference, and the object goes
// when none is left.
struct ReleaseSpecialDoc {
  void operator()(CDravDoc* doc) const { doc->InternalRelease(); }
};
using SpecialDocPtr = std::unique_ptr<CDravDoc, ReleaseSpecialDoc>;

class DravDocSpecialFigures : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    doc.reset(new CDravDoc);
    doc->InitializeData();
  }
  // Puts back the settings the tests change on the application, since releasing the document would
  // not undo them. The document goes before AppTest::TearDown, while the application it works with
  // is still set up.
  void TearDown() override {
    app.SetSimpleDrag(0);
    app.SetSnapAngle(0);
    app.SetSnapAngleDegree(kInitialSettings.snapAngleDegree);
    doc.reset();
    AppTest::TearDown();
  }
  // Returns a figure with its start point set but not finished; a test that needs the final shape
  // calls FinishShape itself. The check is an EXPECT because an ASSERT can only stand in a
  // function returning void. The figure works with doc, so it must be destroyed before TearDown
  // releases the document.
  std::unique_ptr<CSpecialFigure> Begin(int kind, FDMPOINT start) {
    auto figure = CSpecialFigureFactory(doc.get()).CreateSpecialFigure(kind);
    figure->ResetRecord();
    EXPECT_EQ(figure->BeginShape(start), 1);
    return figure;
  }

  SpecialDocPtr doc;
};

TEST_F(DravDocSpecialFigures, TheDocumentJoinsARoundedRectanglesPieces) {
  CInputSetup* setup = doc->GetInputSetup();
  ASSERT_NE(setup, nullptr);
  setup->m_roundCornerLength = 100;
  auto figure = Begin(1, {0, 0});
  ASSERT_EQ(figure->ChildCount(), 8);
  // Before this call the figure holds eight separate pieces. Finishing hands them to the
  // document's join engine, which leaves one Bezier outline as the single child.
  ASSERT_EQ(figure->FinishShape({0, 0}, {1000, 600}), 1);
  ASSERT_EQ(figure->ChildCount(), 1);
  const uint8_t* outline = figure->GetChild(0);
  EXPECT_EQ(figures::RecordKindOf(outline), shared::FigureKind::Bezier);
  EXPECT_EQ(shared::ReadU16LE(outline + figures::kCountAt), 9);
  EXPECT_EQ(shared::ReadI32LE(outline + 18), 100);
  // The input setup is the application's object, lent to the document, so the changed corner
  // length would outlast this document unless it is put back by hand.
  setup->m_roundCornerLength = CInputSetup::kFiveMillimetres;
}

TEST_F(DravDocSpecialFigures, NewChildrenTakeTheCurrentInputsBorderUnlessSimpleDragIsOn) {
  CBorder* border = doc->GetBorder(0);
  const uint32_t colour = border->m_color;
  border->m_color = 0x00FF00;
  EXPECT_FALSE(doc->IsSimpleDragOn());
  // The child takes its colour when the shape is begun, so no FinishShape is needed here. The
  // temporary figure lives until the end of the full expression, which keeps the child's bytes
  // valid while the colour is read.
  EXPECT_EQ(shared::ReadU32LE(Begin(2, {0, 0})->GetChild(0) + figures::kColourAt), 0x00FF00u);
  // The border still holds 0x00FF00 from here on, so the colour 0 read below shows that SimpleDrag
  // bypasses the border.
  app.SetSimpleDrag(1);
  EXPECT_TRUE(doc->IsSimpleDragOn());
  EXPECT_EQ(shared::ReadU32LE(Begin(2, {0, 0})->GetChild(0) + figures::kColourAt), 0u);
  border->m_color = colour;
}

// A leader drawn in the document follows the application's angle snapping:
// off, the leader runs where the pointer is; on, its direction is a whole
// multiple of SnapAngleDegree; a chamfer's leader stands at right angles
// to its edge only while snapping is off.
TEST_F(DravDocSpecialFigures, MeasureLineLeadersFollowTheApplicationsAngleSnapping) {
  constexpr int kStepDegrees = 45;
  constexpr int kStoreUnitsPerDegree = 64;
  app.SetSnapAngleDegree(kStepDegrees);
  struct Case {
    uint8_t kind;
    int16_t snap;
    int direction;  // expected first angle; -1: the pointer's own direction
  };
  const FDMPOINT anchor{1000, 0};
  // From the anchor the pointer lies 3000 across and 1300 up or down the y axis, about 23.4
  // degrees. That is just past half of the 45 degree step, so snapping to the nearest multiple
  // gives 45 degrees, stored as 45 * 64 = 2880, where rounding down would give 0.
  const FDMPOINT pointer{4000, 1300};
  for (const Case& c : {Case{figures::kMeasureLeader, 0, -1},
                        Case{figures::kMeasureLeader, 1, kStepDegrees * kStoreUnitsPerDegree},
                        Case{figures::kMeasureChamfer, 0, 5760},
                        Case{figures::kMeasureChamfer, 1, kStepDegrees * kStoreUnitsPerDegree}}) {
    SCOPED_TRACE(testing::Message() << int(c.kind) << " snap " << c.snap);
    app.SetSnapAngle(c.snap);
    EXPECT_EQ(doc->IsAngleSnapOn(), c.snap == 1);
    CMLineSetup setup;
    setup.m_measureLineType = c.kind;
    CMeasureLineFigure figure;
    figure.SetDocument(doc.get());
    figure.ApplySetup(setup, true);
    figure.SetPoint(0, {0, 0});
    figure.SetPoint(1, {2000, 0});
    figure.ComputeValue(anchor);
    figure.SetInputPoint(1, 0, pointer.x, pointer.y);
    const int expected = c.direction >= 0 ? c.direction : FdmVectorAngle(&anchor, &pointer);
    EXPECT_EQ(figure.Data().firstAngle, expected);
  }
}

TEST_F(DravDocSpecialFigures, AStoredSpecialFigureLoadsAsItsClass) {
  auto figure = Begin(2, {0, 0});
  ASSERT_EQ(figure->FinishShape({0, 0}, {1000, 600}), 1);
  uint8_t* record = figure->GetRecord();
  // The subtype marks the record as a special figure, which is what lets the load below choose a
  // class for it. It is set before the record is appended to the page.
  record[figures::kCompositeSubtypeAt] = figures::kSpecialFigure;
  ASSERT_EQ(figure->StoreParameters(), 1);
  const int page = doc->GetFirstPageIndex();
  ASSERT_EQ(doc->AppendFigure(page, record), 1);
  std::unique_ptr<CFigureObject> loaded =
      doc->LoadFigureObject(&doc->GetPageSet(), page, 0, FDM_PART_WHOLE);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(std::string(loaded->GetRuntimeClass()->m_lpszClassName), "CChamferRectangleFigure");
  FDMPOINT* handles = nullptr;
  int16_t count = 0;
  ASSERT_EQ(static_cast<CSpecialFigure*>(loaded.get())->GetShapeHandles(&handles, &count, 0), 1);
  // The handles are asked of the loaded object, not of the figure drawn above, so the 200 has to
  // come from what was stored.
  EXPECT_EQ(handles[0].x, 200);
}

TEST_F(DravDocSpecialFigures, TheFactoryMakesObjectsOnlyOfStoredSpecialFigures) {
  auto figure = Begin(4, {0, 0});
  ASSERT_EQ(figure->FinishShape({0, 0}, {1000, 400}), 1);
  uint8_t* record = figure->GetRecord();
  record[figures::kCompositeSubtypeAt] = figures::kSpecialFigure;
  ASSERT_EQ(figure->StoreParameters(), 1);
  const int page = doc->GetFirstPageIndex();
  ASSERT_EQ(doc->AppendFigure(page, record), 1);
  // The same record is appended a second time as a plain group, so the two entries differ in their
  // subtype. Entry 0 must keep the subtype it was stored with although the figure's record changes
  // afterwards.
  figure->GetRecord()[figures::kCompositeSubtypeAt] = figures::kPlainGroup;
  ASSERT_EQ(doc->AppendFigure(page, figure->GetRecord()), 1);

  CSpecialFigureFactory factory(doc.get());
  std::unique_ptr<CSpecialFigure> stored = factory.CreateFromStore(&doc->GetPageSet(), page, 0);
  ASSERT_TRUE(stored);
  EXPECT_EQ(std::string(stored->GetRuntimeClass()->m_lpszClassName), "CTrapezoidFigure");
  EXPECT_EQ(stored->ChildCount(), 1);
  EXPECT_FALSE(factory.CreateFromStore(&doc->GetPageSet(), page, 1));
  // Two figures were appended, so index 2 lies past the end of the page. This, the plain group at
  // index 1 and a missing page set each give an empty pointer rather than an object.
  EXPECT_FALSE(factory.CreateFromStore(&doc->GetPageSet(), page, 2));
  EXPECT_FALSE(factory.CreateFromStore(nullptr, page, 0));
}

}  // namespace
