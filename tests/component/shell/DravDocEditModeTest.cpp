// The edit-mode numbers a document reports and the modes its input-mode
// switch builds, as the application's setup objects and the core's settings
// records set them.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include "AppFixture.h"
#include "objectmodel/attributes/Border.h"
#include "shell/DravCustomIF.h"
#include "shell/DravDoc.h"
#include "objectmodel/EditSetup.h"
#include "objectmodel/attributes/InputSetup.h"
#include "objectmodel/attributes/MLineSetup.h"
#include "interaction/CentreDecisionModes.h"
#include "interaction/MouseModeFactory.h"
#include "interaction/ReferenceTransformMode.h"
#include "interaction/SpecialFigureModes.h"
#include "shared/ByteOrder.h"

namespace {

struct ReleaseEditModeTarget {
  void operator()(CCmdTarget* target) const { target->InternalRelease(); }
};

// Offsets in the core's input-setup record (code 19) and measure-line
// record (code 26).
constexpr size_t kInputSetupRecordBytes = 336;
constexpr size_t kCircleShapeAt = 6;
constexpr size_t kSpecialFigureKindAt = 26;
constexpr size_t kMeasureLineRecordBytes = 308;
constexpr size_t kMeasureLineTypeAt = 92;

class DravDocEditModeTest : public AppTest {
 protected:
  void TearDown() override {
    app.SetActiveDocument(nullptr);
    doc_.reset();
    AppTest::TearDown();
  }

  CDravDoc* NewDocument() {
    doc_.reset(new CDravDoc);
    doc_->InitializeData();
    return doc_.get();
  }

  // The class and arguments the installed mode was built with.
  static const MouseModeSpec& InstalledSpec(CDravDoc* doc) {
    auto* mode = dynamic_cast<CStandInMouseMode*>(doc->GetCurrentMode());
    EXPECT_NE(mode, nullptr);
    static const MouseModeSpec none;
    return mode ? mode->GetSpec() : none;
  }

  std::unique_ptr<CDravCustomIF, ReleaseEditModeTarget> access_{new CDravCustomIF};
  std::unique_ptr<CDravDoc, ReleaseEditModeTarget> doc_;
};

TEST_F(DravDocEditModeTest, NumbersComeFromTheSetupObjectsAsTheyStand) {
  CDravDoc* doc = NewDocument();
  struct Case {
    int type;
    std::function<void(int)> set;
    int value;
    uint16_t number;
  };
  auto circle = [&](int v) { doc->GetInputSetup()->m_circleShape = static_cast<int16_t>(v); };
  auto ellipse = [&](int v) { doc->GetInputSetup()->m_ellipseShape = static_cast<int16_t>(v); };
  auto kind = [&](int v) { doc->GetInputSetup()->m_specialFigureKind = static_cast<int16_t>(v); };
  auto measure = [&](int v) { doc->GetMLineSetup()->m_measureLineType = static_cast<uint8_t>(v); };
  auto zoom = [&](int v) { doc->GetEditSetup()->m_zoomMode = static_cast<int16_t>(v); };
  const Case cases[] = {
      {14, circle, 1, 160},  {14, circle, 3, 162},   {14, circle, 4, 163},   {14, circle, 5, 100},
      {15, ellipse, 1, 190}, {15, ellipse, 5, 194},  {15, ellipse, 0, 100},  {51, kind, 1, 141},
      {51, kind, 56, 227},   {51, kind, 8, 100},     {51, kind, 28, 100},    {62, measure, 0, 250},
      {62, measure, 3, 262}, {62, measure, 16, 266}, {62, measure, 17, 100}, {77, zoom, 1, 110},
      {77, zoom, 3, 112},    {77, zoom, 0, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " with " << c.value);
    c.set(c.value);
    EXPECT_EQ(doc->GetEditModeOf(c.type), c.number);
  }
}

TEST_F(DravDocEditModeTest, ASetupNotMadeYetGives100) {
  CDravDoc* doc = NewDocument();
  // The new document's select mode made the edit and input setups; the
  // measure-line setup is made on first request only.
  ASSERT_EQ(app.FindMLineSetup(), nullptr);
  EXPECT_EQ(doc->GetEditModeOf(62), 100);
  doc->GetMLineSetup();
  EXPECT_EQ(doc->GetEditModeOf(62), 250);
}

TEST_F(DravDocEditModeTest, CircleShapeThroughTheSetupObjectGivesEditMode162) {
  CDravDoc* doc = NewDocument();
  doc->GetInputSetup()->m_circleShape = 3;
  EXPECT_EQ(doc->GetEditModeOf(14), 162);
  ASSERT_EQ(doc->SetInputMode(14), 1);
  EXPECT_EQ(doc->GetEditMode(), 162);
  EXPECT_EQ(doc->GetLastReportedEditMode(), 162);
}

TEST_F(DravDocEditModeTest, CircleShapeThroughSettingsRecord19GivesEditMode162) {
  CDravDoc* doc = NewDocument();
  std::array<uint8_t, kInputSetupRecordBytes> record{};
  ASSERT_EQ(access_->GetByCode(19, record.data()), S_OK);
  shared::PutU16LE(&record[kCircleShapeAt], 3);
  ASSERT_EQ(access_->SetByCode(19, record.data()), S_OK);
  EXPECT_EQ(doc->GetEditModeOf(14), 162);
  ASSERT_EQ(doc->SetInputMode(14), 1);
  EXPECT_EQ(doc->GetEditMode(), 162);
}

TEST_F(DravDocEditModeTest, TheSpecialFigureKindChoosesTheModesKindAndTheBorder) {
  CDravDoc* doc = NewDocument();
  std::array<uint8_t, kInputSetupRecordBytes> record{};
  ASSERT_EQ(access_->GetByCode(19, record.data()), S_OK);
  shared::PutU16LE(&record[kSpecialFigureKindAt], 56);
  ASSERT_EQ(access_->SetByCode(19, record.data()), S_OK);
  ASSERT_EQ(doc->SetInputMode(51), 1);
  EXPECT_NE(dynamic_cast<CSpecialFigureDragMode*>(doc->GetCurrentMode()), nullptr);
  EXPECT_EQ(doc->GetEditMode(), 227);
  // Edit mode 227 has a border of its own; the default commands' is another.
  EXPECT_EQ(doc->GetBorder(0), app.GetBorderSet(227));
  EXPECT_NE(doc->GetBorder(0), doc->GetBorder(1));

  doc->GetInputSetup()->m_specialFigureKind = 1;  // edit mode 141
  ASSERT_EQ(doc->SetInputMode(51), 1);
  EXPECT_NE(dynamic_cast<CSpecialFigureDragMode*>(doc->GetCurrentMode()), nullptr);
  EXPECT_EQ(doc->GetBorder(0), doc->GetBorder(1));
}

// The zoom mode takes its tool from the edit setup (the zoom mode's tests)
// and needs a pane to zoom: without a view it does not start.
TEST_F(DravDocEditModeTest, TheZoomModeDoesNotStartWithoutAPane) {
  CDravDoc* doc = NewDocument();
  doc->GetEditSetup()->m_zoomMode = 2;
  const int before = doc->GetInputModeType();
  EXPECT_ANY_THROW(doc->SetInputMode(77));
  EXPECT_EQ(doc->GetInputModeType(), before);
}

// Type 88's mode starts its two points from the edit setup's centre points
// (offsets from the selection region's corner, -16384 without a
// selection), and the affine modes take the affine centre's coordinates.
TEST_F(DravDocEditModeTest, CentreModesReadTheEditSetupsCentrePoints) {
  CDravDoc* doc = NewDocument();
  CEditSetup* setup = doc->GetEditSetup();
  setup->m_partsMouseCenter = {30, 40};
  setup->m_partsAffineCenter = {120, -340};
  ASSERT_EQ(doc->SetInputMode(88), 1);
  const auto* centres = dynamic_cast<CDecideCenterPartsMode*>(doc->GetCurrentMode());
  ASSERT_NE(centres, nullptr);
  EXPECT_EQ(centres->GetFirstPoint().x, -16384 + 30);
  EXPECT_EQ(centres->GetFirstPoint().y, -16384 + 40);
  EXPECT_EQ(centres->GetSecondPoint().x, -16384 + 120);
  EXPECT_EQ(centres->GetSecondPoint().y, -16384 - 340);
  ASSERT_EQ(doc->SetInputMode(5), 1);
  const auto* transform = dynamic_cast<CReferenceTransformMode*>(doc->GetCurrentMode());
  ASSERT_NE(transform, nullptr);
  EXPECT_EQ(transform->GetCentre().x, 120);
  EXPECT_EQ(transform->GetCentre().y, -340);
}

TEST_F(DravDocEditModeTest, TheSpecialFigureModeIsRebuiltOnlyForAnotherKind) {
  CDravDoc* doc = NewDocument();
  doc->GetInputSetup()->m_specialFigureKind = 17;
  ASSERT_EQ(doc->SetInputMode(51), 1);
  const auto* drag = dynamic_cast<CSpecialFigureDragMode*>(doc->GetCurrentMode());
  ASSERT_NE(drag, nullptr);
  EXPECT_FALSE(drag->IsConstrained());
  const CMouseMode* first = doc->GetCurrentMode();
  ASSERT_EQ(doc->SetInputMode(51), 1);
  EXPECT_EQ(doc->GetCurrentMode(), first);
  EXPECT_EQ(doc->GetPreviousInputModeType(), 1);
  doc->GetInputSetup()->m_specialFigureKind = 30;
  ASSERT_EQ(doc->SetInputMode(51), 1);
  EXPECT_NE(doc->GetCurrentMode(), first);
  EXPECT_EQ(doc->GetPreviousInputModeType(), 51);
  drag = dynamic_cast<CSpecialFigureDragMode*>(doc->GetCurrentMode());
  ASSERT_NE(drag, nullptr);
  EXPECT_TRUE(drag->IsConstrained());
}

// Activating a document that places special figures builds that mode again
// even for the same kind.
TEST_F(DravDocEditModeTest, ActivationBuildsTheSpecialFigureModeAfresh) {
  CDravDoc* doc = NewDocument();
  doc->GetInputSetup()->m_specialFigureKind = 3;
  ASSERT_EQ(doc->SetInputMode(51), 1);
  const CMouseMode* before = doc->GetCurrentMode();
  EXPECT_EQ(app.SetActiveDocument(doc), 1);
  EXPECT_NE(doc->GetCurrentMode(), before);
  EXPECT_EQ(doc->GetInputModeType(), 51);
  EXPECT_EQ(doc->GetPreviousInputModeType(), 51);
}

TEST_F(DravDocEditModeTest, TheMeasureLineModeIsRebuiltForAnotherType) {
  CDravDoc* doc = NewDocument();
  ASSERT_EQ(doc->SetInputMode(62), 1);
  const CMouseMode* built = doc->GetCurrentMode();
  // Building the mode records no type: only the same-type check does, so
  // the first switch to the running mode builds it once more.
  ASSERT_EQ(doc->SetInputMode(62), 1);
  EXPECT_NE(doc->GetCurrentMode(), built);
  EXPECT_EQ(doc->GetPreviousInputModeType(), 62);  // a switch took place
  const CMouseMode* settled = doc->GetCurrentMode();
  ASSERT_EQ(doc->SetInputMode(62), 1);
  EXPECT_EQ(doc->GetCurrentMode(), settled);
  doc->GetMLineSetup()->m_measureLineType = 5;
  ASSERT_EQ(doc->SetInputMode(62), 1);
  EXPECT_NE(doc->GetCurrentMode(), settled);
  EXPECT_EQ(doc->GetEditMode(), 264);
}

TEST_F(DravDocEditModeTest, SettingsRecord26MakesTheNextMeasureLineSwitchBuildAFreshMode) {
  CDravDoc* doc = NewDocument();
  ASSERT_EQ(doc->SetInputMode(62), 1);
  ASSERT_EQ(doc->SetInputMode(62), 1);
  const CMouseMode* settled = doc->GetCurrentMode();
  ASSERT_EQ(doc->SetInputMode(62), 1);
  ASSERT_EQ(doc->GetCurrentMode(), settled);

  // The same type again: the record alone forces the new mode.
  std::array<uint8_t, kMeasureLineRecordBytes> record{};
  ASSERT_EQ(access_->GetByCode(26, record.data()), S_OK);
  ASSERT_EQ(access_->SetByCode(26, record.data()), S_OK);
  EXPECT_EQ(app.FindMLineSetup()->m_builtMeasureLineType, CMLineSetup::kNoBuiltType);
  ASSERT_EQ(doc->SetInputMode(62), 1);
  EXPECT_NE(doc->GetCurrentMode(), settled);
  EXPECT_EQ(doc->GetPreviousInputModeType(), 62);

  record[kMeasureLineTypeAt] = 13;
  ASSERT_EQ(access_->SetByCode(26, record.data()), S_OK);
  EXPECT_EQ(doc->GetEditMode(), 255);
}

}  // namespace
