// The print and page setup commands of the macros: the document's paper
// (1105, 1429), margins (1102, 1425), page numbering (1103, 1104, 1427,
// 1428), ornaments (1097, 1098, 1422, 1423), the paper of a reduced print
// (1319) and printing (1841).
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <variant>
#include <vector>

#include "DocumentState.h"
#include "MacroCommandTestSupport.h"
#include "PageSetup.h"
#include "ViewFixture.h"
#include "bwpre/MacroCommandObjects.h"
#include "ruzare/Paper.h"
#include "shared/DocumentUnit.h"

namespace {

constexpr uint32_t kPrintBadArgument = 0x2020BE9;

class MacroPrintTest : public ActiveViewTest {
 protected:
  void SetUp() override {
    ActiveViewTest::SetUp();
    ASSERT_TRUE(kMacroValueClassesRegistered);
    doc_->get()->SetActiveView(view);
    commands = MacroCommandsOf(doc_->get());
    ASSERT_NE(commands, nullptr);
    setup = doc_->get()->GetPageSetup();
  }

  uint32_t Run(int32_t number, std::vector<MacroArgValue> values,
               std::vector<MacroResultValue>* params = nullptr) {
    auto* args = new MacroCommandArgs(std::move(values));
    auto* result = new MacroCommandResult;
    const uint32_t code = MacroRaised([&] { commands->Execute(number, args, result); });
    if (params) *params = result->ParamValues();
    args->Release();
    result->Release();
    return code;
  }
  PaperRecord Paper() const {
    std::array<uint8_t, kPrnBlockBytes> block{};
    PRN_WriteBlock(&setup->m_values.paper, block.data());
    PaperRecord record;
    PRN_GetPrinterName(block.data(), &record);
    return record;
  }
  static int32_t Number(const MacroResultValue& value) {
    return std::holds_alternative<int32_t>(value.value) ? std::get<int32_t>(value.value) : -999;
  }
  static std::u16string Text(const MacroResultValue& value) {
    return std::holds_alternative<std::u16string>(value.value)
               ? std::get<std::u16string>(value.value)
               : u"<none>";
  }

  CMacroCommandSet* commands = nullptr;
  CPageSetup* setup = nullptr;
};

TEST_F(MacroPrintTest, PaperByNumberAndOrientationReachesThePageAndIsReportedInMillimetres) {
  ASSERT_EQ(Run(1105, {int32_t{14}, int32_t{2}}), 0u);
  PaperRecord paper = Paper();
  EXPECT_EQ(paper.width, 11880);
  EXPECT_EQ(paper.height, 8400);
  EXPECT_EQ(doc_->get()->GetPageWidth(), 11880);
  std::vector<MacroResultValue> params;
  ASSERT_EQ(Run(1429, {}, &params), 0u);
  ASSERT_EQ(params.size(), 5u);
  EXPECT_EQ(Number(params[0]), 14);
  EXPECT_EQ(Number(params[1]), 2);
  EXPECT_EQ(Number(params[2]), 297);
  EXPECT_EQ(Number(params[3]), 210);
  EXPECT_EQ(Number(params[4]), 1);

  // 999 alone keeps size and class and makes the paper custom.
  ASSERT_EQ(Run(1105, {int32_t{999}}), 0u);
  paper = Paper();
  EXPECT_EQ(paper.code & ~kPrnLandscapeCodeBit, 0);
  EXPECT_EQ(paper.width, 11880);
  EXPECT_EQ(paper.height, 8400);
  EXPECT_EQ(paper.paperClass, 0);
  ASSERT_EQ(Run(1429, {}, &params), 0u);
  EXPECT_EQ(Number(params[0]), 999);

  // Refused numbers and lengths change nothing.
  EXPECT_EQ(Run(1105, {int32_t{15}}), kPrintBadArgument);
  EXPECT_EQ(Run(1105, {int32_t{999}, int32_t{1}, 49.0}), kPrintBadArgument);
  EXPECT_EQ(Paper().width, 11880);
}

TEST_F(MacroPrintTest, OrnamentPositionsPlaceTextsOnceAndZeroSwitchesTheOrnamentOff) {
  ASSERT_EQ(Run(1098, {15.0, u"First", int32_t{2}, u"Second", int32_t{2}, u"Third", int32_t{0}}),
            0u);
  EXPECT_EQ(setup->m_values.topOrnament, 1);
  EXPECT_EQ(setup->m_values.topOrnamentMargin, 1500);
  EXPECT_EQ(setup->GetOrnamentText(1), u"First");
  EXPECT_EQ(setup->GetOrnamentText(0), u"");
  EXPECT_EQ(setup->GetOrnamentText(2), u"");

  ASSERT_EQ(Run(1098, {MacroArgValue{}, MacroArgValue{}, int32_t{0}, MacroArgValue{}, int32_t{0},
                       MacroArgValue{}, int32_t{0}}),
            0u);
  EXPECT_EQ(setup->m_values.topOrnament, 0);
  EXPECT_EQ(setup->GetOrnamentText(1), u"First");

  std::vector<MacroResultValue> params;
  ASSERT_EQ(Run(1423, {}, &params), 0u);
  ASSERT_EQ(params.size(), 7u);
  EXPECT_EQ(Number(params[0]), 15);
  EXPECT_EQ(Text(params[1]), u"First");
  EXPECT_EQ(Number(params[2]), 0);

  ASSERT_EQ(Run(1097, {10.01, u"Foot", int32_t{3}}), 0u);
  EXPECT_EQ(setup->GetOrnamentText(5), u"Foot");
  ASSERT_EQ(Run(1422, {}, &params), 0u);
  EXPECT_EQ(Number(params[0]), 11);
  EXPECT_EQ(Text(params[1]), u"Foot");
  EXPECT_EQ(Number(params[2]), 3);
  EXPECT_EQ(Text(params[3]), u"");
  EXPECT_EQ(Number(params[4]), 1);
  EXPECT_EQ(Run(1097, {-1.0}), kPrintBadArgument);
}

TEST_F(MacroPrintTest, PageNumberPlacesCombineTheirVerticalAndHorizontalParts) {
  ASSERT_EQ(setup->m_values.pageNumberPosition, 0);
  ASSERT_EQ(Run(1104, {MacroArgValue{}, MacroArgValue{}, MacroArgValue{}, int32_t{3}}), 0u);
  EXPECT_EQ(setup->m_values.pageNumberPosition, 0);
  ASSERT_EQ(Run(1104, {int32_t{1}, u"- # -", MacroArgValue{}, int32_t{3}, 12.0}), 0u);
  EXPECT_EQ(setup->m_values.pageNumberPosition, 8);
  EXPECT_EQ(setup->Decoration(), u"- # -");
  EXPECT_EQ(setup->m_values.pageNumberMargin, 1200);
  ASSERT_EQ(Run(1104, {MacroArgValue{}, MacroArgValue{}, int32_t{2}}), 0u);
  EXPECT_EQ(setup->m_values.pageNumberPosition, 6);
  std::vector<MacroResultValue> params;
  ASSERT_EQ(Run(1428, {}, &params), 0u);
  ASSERT_EQ(params.size(), 5u);
  EXPECT_EQ(Number(params[0]), 1);
  EXPECT_EQ(Number(params[2]), 2);
  EXPECT_EQ(Number(params[3]), 3);
  EXPECT_EQ(Number(params[4]), 12);
  ASSERT_EQ(Run(1104, {int32_t{0}}), 0u);
  EXPECT_EQ(setup->m_values.pageNumberPosition, 0);
  EXPECT_EQ(Run(1104, {int32_t{2}}), kPrintBadArgument);
}

TEST_F(MacroPrintTest, MarginsAndNumberingAreReadBeforeAnythingChanges) {
  EXPECT_EQ(Run(1102, {25.0, -1.0, 12.0}), kPrintBadArgument);
  EXPECT_EQ(setup->m_values.topMargin, 2000);
  ASSERT_EQ(Run(1102, {25.001, MacroArgValue{}, 12.0}), 0u);
  EXPECT_EQ(setup->m_values.topMargin, 2500);
  EXPECT_EQ(setup->m_values.bottomMargin, 2000);
  EXPECT_EQ(setup->m_values.leftMargin, 1200);
  std::vector<MacroResultValue> params;
  ASSERT_EQ(Run(1425, {}, &params), 0u);
  ASSERT_EQ(params.size(), 4u);
  EXPECT_EQ(Number(params[0]), 25);

  ASSERT_EQ(Run(1103, {MacroArgValue{}, MacroArgValue{}, MacroArgValue{}, MacroArgValue{},
                       MacroArgValue{}, int32_t{-9}, int32_t{0}, int32_t{0}}),
            0u);
  EXPECT_EQ(setup->m_values.initialPageNumber, -9);
  EXPECT_EQ(setup->m_values.linePatternStretch, 0);
  EXPECT_EQ(setup->m_values.paintPattern, 2);
  EXPECT_EQ(Run(1103, {MacroArgValue{}, MacroArgValue{}, MacroArgValue{}, MacroArgValue{},
                       MacroArgValue{}, int32_t{10001}}),
            kPrintBadArgument);
  ASSERT_EQ(Run(1427, {}, &params), 0u);
  ASSERT_EQ(params.size(), 9u);
  EXPECT_EQ(Text(params[3]), u"P1");
  EXPECT_EQ(Text(params[4]), u"P99");
  EXPECT_EQ(Number(params[5]), -9);
  EXPECT_EQ(Number(params[7]), 0);
}

TEST_F(MacroPrintTest, APrintRangeMustStayWithinOneKindOfPage) {
  EXPECT_EQ(Run(1841, {int32_t{1}, u"B2", u"P5"}), kPrintBadArgument);
  EXPECT_EQ(Run(1841, {int32_t{1}, u"P6", u"P5"}), kPrintBadArgument);
  EXPECT_EQ(Run(1841, {int32_t{1}, u"B9"}), kPrintBadArgument);
  // Printing page numbers asks for page numbers in the page setup.
  EXPECT_EQ(Run(1841, {int32_t{1}, u"P1", u"P5", MacroArgValue{}, MacroArgValue{}, int32_t{1}}),
            kPrintBadArgument);
  EXPECT_EQ(Run(1841, {int32_t{2}, u"P1", u"P5"}), 0u);
  EXPECT_EQ(Run(1841, {int32_t{1}, MacroArgValue{}, u"B2"}), 0u);
}

TEST_F(MacroPrintTest, AReductionThatDoesNotFitIsStoredAsNoneOnlyWhenFittingIsAsked) {
  // From A4 to A5-sized custom paper (half of A4) at 100 %: too large.
  const std::vector<MacroArgValue> smaller = {int32_t{999}, int32_t{1}, 148.0, 210.0};
  std::vector<MacroArgValue> fit = smaller;
  fit.push_back(MacroArgValue{});
  fit.push_back(int32_t{100});
  fit.push_back(int32_t{1});
  ASSERT_EQ(Run(1319, fit), 0u);
  EXPECT_EQ(commands->PaperReduction(), 0);
  fit[6] = int32_t{0};
  ASSERT_EQ(Run(1319, fit), 0u);
  EXPECT_EQ(commands->PaperReduction(), 100);
  // A refused reduction frees the chosen paper.
  fit[5] = int32_t{4};
  EXPECT_EQ(Run(1319, fit), kPrintBadArgument);
  EXPECT_EQ(commands->PaperReduction(), -1);
  // The document's own paper stays.
  EXPECT_EQ(Paper().width, 8400);
  EXPECT_EQ(Run(1844, {int32_t{1}}), 0u);
}

TEST_F(MacroPrintTest, ARelativePointIsMeasuredFromTheLastPointInHundredths) {
  CDravDoc* doc = doc_->get();
  doc->CoordinateSettings() = DocumentCoordinateState{};
  // The last point 10 mm right of and 20 mm below the page corner.
  doc->SetLastPoint({shared::kPageCorner + 400, shared::kPageCorner + 800});
  const uint32_t read = CoordinateRecord::kValid;
  struct Case {
    uint32_t flags;
    double x;
    double y;
    int32_t hx;
    int32_t hy;
  };
  const Case cases[] = {
      {read | CoordinateRecord::kRelative, 5.0, -2.5, 1500, 1750},
      {read | CoordinateRecord::kRelative, 0.0, 0.0, 1000, 2000},
      {read, 5.0, 2.5, 500, 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hx);
    const FDMPOINT p = commands->PointArgToHundredths({c.flags, c.x, c.y, 0});
    EXPECT_EQ(p.x, c.hx);
    EXPECT_EQ(p.y, c.hy);
  }
  // A backward axis counts from the page's far edge.
  doc->CoordinateSettings().yReversed = true;
  const FDMPOINT p = commands->PointArgToHundredths({read, 0.0, 10.0, 0});
  EXPECT_EQ(p.y, doc->GetPageHeight() * 100 / 40 - 1000);
}

TEST_F(MacroPrintTest, ARegionNeedsBothCornersInsideTheWorkArea) {
  IScriptObject* inside =
      commands->NewPointObject({shared::kPageCorner + 400, shared::kPageCorner + 400});
  IScriptObject* other =
      commands->NewPointObject({shared::kPageCorner + 2000, shared::kPageCorner + 2000});
  IScriptObject* outside =
      commands->NewPointObject({shared::kPageCorner + 40000, shared::kPageCorner});
  EXPECT_EQ(Run(1850, {int32_t{1}, u"P1", inside}), 0x2020BECu);
  EXPECT_EQ(Run(1850, {int32_t{1}, u"R1", inside, other}), kPrintBadArgument);
  EXPECT_EQ(Run(1850, {int32_t{1}, u"P1", inside, outside}), 0x2020C04u);
  EXPECT_EQ(Run(1850, {int32_t{1}, u"P1", other, inside}), 0u);
  EXPECT_EQ(Run(1850, {MacroArgValue{}, MacroArgValue{}, inside, other, other}), 0u);
  for (IScriptObject* object : {inside, other, outside}) object->Release();
}

}  // namespace
