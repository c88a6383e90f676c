// The print and page setup commands of the macros: the document's paper
// (1105, 1429), margins (1102, 1425), page numbering (1103, 1104, 1427,
// 1428), ornaments (1097, 1098, 1422, 1423), the paper of a reduced print
// (1319) and printing (1841).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "shell/DocumentState.h"
#include "MacroCommandTestSupport.h"
#include "MacroPaneFixture.h"
#include "objectmodel/PageSetup.h"
#include "ViewFixture.h"
#include "bwpre/MacroCommandObjects.h"
#include "ruzare/Paper.h"
#include "shared/ByNameCalls.h"
#include "shared/DocumentUnit.h"

namespace {

constexpr uint32_t kPrintBadArgument = 0x2020BE9;
// This program links the commands without the print job: a request whose
// arguments were taken reaches the job's entry, which refuses it.
constexpr uint32_t kReachedThePrintJob = 0x2020AEC;

// A coordinate object as a macro makes one, in the user's unit; the caller
// owns it.
IScriptObject* PointObject(double x, double y, bool relative = false) {
  IScriptObject* object = NewScriptRecordObject();
  const shared::ScriptArg isRelative = shared::ScriptArg::InitBool(relative);
  const shared::ScriptArg xs = shared::ScriptArg::InitDouble(x);
  const shared::ScriptArg ys = shared::ScriptArg::InitDouble(y);
  const shared::ScriptArg* members[][1] = {{&isRelative}, {&xs}, {&ys}};
  shared::PutPropertyByName(object, u"IsRelative", 1, members[0]);
  shared::PutPropertyByName(object, u"X", 1, members[1]);
  shared::PutPropertyByName(object, u"Y", 1, members[2]);
  return object;
}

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

  // The right edge of the work area in 1/100 mm from the page corner.
  double WorkAreaRightInHundredths() const {
    FDMRECT work{};
    doc_->get()->GetWorkArea(&work);
    return (work.right - shared::kPageCorner) * 2.5;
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
  EXPECT_EQ(Run(1841, {int32_t{2}, u"P1", u"P5"}), kReachedThePrintJob);
  EXPECT_EQ(Run(1841, {int32_t{1}, MacroArgValue{}, u"B2"}), kReachedThePrintJob);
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
  EXPECT_EQ(Run(1844, {int32_t{1}}), kReachedThePrintJob);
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
  EXPECT_EQ(Run(1850, {int32_t{1}, u"P1", other, inside}), kReachedThePrintJob);
  EXPECT_EQ(Run(1850, {MacroArgValue{}, MacroArgValue{}, inside, other, other}), kReachedThePrintJob);
  for (IScriptObject* object : {inside, other, outside}) object->Release();
}

// Every paper number of the macro language reaches the page setup with its
// code, class and size, and reads back as the same number in whole
// millimetres; the postcard's class reads as the first.
TEST_F(MacroPrintTest, EveryMacroPaperNumberReadsBackWithItsSizeInMillimetres) {
  const struct {
    int16_t number;
    uint16_t code;
    uint16_t paperClass;
    uint16_t width;
    uint16_t height;
    int32_t reportedClass;
  } papers[] = {
      {11, 17, 0, 23760, 33600, 1},    {12, 18, 0, 16800, 23760, 1},
      {13, 19, 0, 11880, 16800, 1},    {14, 20, 0, 8400, 11880, 1},
      {22, 34, 0, 20560, 28960, 1},    {23, 35, 0, 14560, 20560, 1},
      {24, 36, 0, 10280, 14560, 1},    {25, 37, 0, 7280, 10280, 1},
      {110, 2571, 1, 10160, 11176, 2}, {115, 3851, 1, 15240, 11176, 2},
      {800, 49, 2, 4000, 5920, 1},
  };
  for (const auto& p : papers) {
    SCOPED_TRACE(p.number);
    ASSERT_EQ(Run(1105, {p.number, int16_t{1}}), 0u);
    const PaperRecord paper = Paper();
    EXPECT_EQ(paper.code, p.code);
    EXPECT_EQ(paper.paperClass, p.paperClass);
    EXPECT_EQ(paper.orientation, 0);
    EXPECT_EQ(paper.width, p.width);
    EXPECT_EQ(paper.height, p.height);
    std::vector<MacroResultValue> params;
    ASSERT_EQ(Run(1429, {}, &params), 0u);
    ASSERT_EQ(params.size(), 5u);
    EXPECT_EQ(Number(params[0]), p.number);
    EXPECT_EQ(Number(params[1]), 1);
    EXPECT_EQ(Number(params[2]), (p.width + 20) / 40);
    EXPECT_EQ(Number(params[3]), (p.height + 20) / 40);
    EXPECT_EQ(Number(params[4]), p.reportedClass);
  }
}

// A custom paper takes a new size also while it lies landscape, when the
// printer library marks its code with the landscape bit.
TEST_F(MacroPrintTest, ALandscapeCustomPaperTakesANewSize) {
  ASSERT_EQ(Run(1105, {int32_t{999}, int32_t{2}, 200.0, 300.0}), 0u);
  ASSERT_EQ(Paper().code, kPrnLandscapeCodeBit);
  EXPECT_EQ(Paper().width, 12000);
  EXPECT_EQ(Paper().height, 8000);
  ASSERT_EQ(Run(1105, {MacroArgValue{}, MacroArgValue{}, 250.0, 350.0}), 0u);
  EXPECT_EQ(Paper().width, 14000);
  EXPECT_EQ(Paper().height, 10000);
  std::vector<MacroResultValue> params;
  ASSERT_EQ(Run(1429, {}, &params), 0u);
  EXPECT_EQ(Number(params[0]), 999);
  EXPECT_EQ(Number(params[2]), 350);
  EXPECT_EQ(Number(params[3]), 250);
}

// Lengths are checked as reals before they become integers: one that is no
// number or lies past 32 bits is refused and changes nothing.
TEST_F(MacroPrintTest, LengthsThatAreNoNumberOrPast32BitsAreRefused) {
  const double nan = std::nan("");
  const struct {
    const char* what;
    int32_t number;
    std::vector<MacroArgValue> args;
  } cases[] = {
      {"margin past 32 bits", 1102, {1e12}},
      {"margin no number", 1102, {nan}},
      {"ornament margin no number", 1098, {nan}},
      {"page number margin past 32 bits",
       1104,
       {int32_t{1}, MacroArgValue{}, MacroArgValue{}, MacroArgValue{}, 1e30}},
      {"custom paper width no number", 1105, {int32_t{999}, int32_t{1}, nan, 200.0}},
      {"custom paper height no number", 1105, {int32_t{999}, int32_t{1}, 200.0, nan}},
  };
  const CPageSetup::Values& v = setup->m_values;
  const std::array<int32_t, 4> before = {v.topMargin, v.topOrnamentMargin, v.pageNumberMargin,
                                         v.pageNumberPosition};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Run(c.number, c.args), kPrintBadArgument);
  }
  const std::array<int32_t, 4> after = {v.topMargin, v.topOrnamentMargin, v.pageNumberMargin,
                                        v.pageNumberPosition};
  EXPECT_EQ(after, before);
  EXPECT_EQ(Paper().code, 20) << "A4 stays";
}

TEST_F(MacroPrintTest, WithoutPageNumbersThePlaceReadsAsTopCentreAndTheDecorationIsCut) {
  std::vector<MacroResultValue> params;
  ASSERT_EQ(Run(1428, {}, &params), 0u);
  ASSERT_EQ(params.size(), 5u);
  EXPECT_EQ(Number(params[0]), 0);
  EXPECT_EQ(Number(params[2]), 1);
  EXPECT_EQ(Number(params[3]), 2);
  // The decoration field holds 16 characters and its terminator.
  ASSERT_EQ(Run(1104, {MacroArgValue{}, std::u16string(u"0123456789abcdefXYZ")}), 0u);
  EXPECT_EQ(setup->Decoration(), u"0123456789abcdef");
  EXPECT_EQ(setup->m_values.pageNumberPosition, 0) << "a decoration alone places nothing";
}

// A relative region corner is an offset from the last input point, which
// counts in 1/100 mm like the offset: 0.5 mm right of a point 1 mm inside
// the work area's right edge lies inside it, 1.5 mm does not.
TEST_F(MacroPrintTest, ARelativeRegionCornerCountsFromTheLastPointInHundredths) {
  CDravDoc* doc = doc_->get();
  FDMRECT work{};
  doc->GetWorkArea(&work);
  doc->SetLastPoint({work.right - 40, (work.top + work.bottom) / 2});
  IScriptObject* corner = PointObject(10.0, 10.0);
  IScriptObject* nearby = PointObject(0.5, 0.0, true);
  IScriptObject* past = PointObject(1.5, 0.0, true);
  EXPECT_EQ(Run(1850, {int32_t{1}, u"P1", corner, nearby}), kReachedThePrintJob);
  EXPECT_EQ(Run(1850, {int32_t{1}, u"P1", corner, past}), 0x2020C04u);
  for (IScriptObject* object : {corner, nearby, past}) object->Release();
}

// A point made far outside the work area still becomes the last input
// point; a relative region corner counted from it lies outside the work
// area and is refused, whatever the size of the sum.
TEST_F(MacroPrintTest, ARelativeRegionCornerFromAFarLastPointIsOutside) {
  CDravDoc* doc = doc_->get();
  constexpr int32_t kFar = 2147480000;
  IScriptObject* far = PointObject(doc->ToUserXReal(kFar), doc->ToUserYReal(kFar));
  Run(184, {far});
  FDMPOINT last{};
  doc->GetLastPoint(&last);
  ASSERT_EQ(last.x, kFar);
  ASSERT_EQ(last.y, kFar);
  IScriptObject* corner = PointObject(10.0, 10.0);
  IScriptObject* here = PointObject(0.0, 0.0, true);
  EXPECT_EQ(Run(1850, {int32_t{1}, u"P1", corner, here}), 0x2020C04u);
  for (IScriptObject* object : {far, corner, here}) object->Release();
}

// An inch is 25.4 mm: a corner a tenth of a millimetre inside the work
// area's right edge, given in inches, is inside it.
TEST_F(MacroPrintTest, RegionCornersInInchesCount25Point4MillimetresAnInch) {
  ASSERT_EQ(Run(113, {int16_t{2}, 0.0, 0.0, int16_t{1}, int16_t{1}}), 0u);
  const double right = WorkAreaRightInHundredths();
  IScriptObject* corner = PointObject(0.5, 0.5);
  IScriptObject* inside = PointObject((right - 10) / 2540, 1.0);
  IScriptObject* outside = PointObject((right + 10) / 2540, 1.0);
  IScriptObject* noNumber = PointObject(std::nan(""), 1.0);
  IScriptObject* distant = PointObject(1e300, 1.0);
  EXPECT_EQ(Run(1850, {int32_t{1}, u"P1", corner, inside}), kReachedThePrintJob);
  EXPECT_EQ(Run(1850, {int32_t{1}, u"P1", corner, outside}), 0x2020C04u);
  EXPECT_EQ(Run(1850, {int32_t{1}, u"P1", corner, noNumber}), kPrintBadArgument);
  EXPECT_EQ(Run(1850, {int32_t{1}, u"P1", corner, distant}), 0x2020C04u);
  for (IScriptObject* object : {corner, inside, outside, noNumber, distant}) object->Release();
}

// Without a position the region goes to the user origin, the point (0, 0)
// of the macro's coordinates: 500 mm left of the page it cannot be printed.
TEST_F(MacroPrintTest, ARegionWithoutPositionGoesToTheUserOrigin) {
  ASSERT_EQ(Run(113, {int16_t{1}, -500.0, 0.0, int16_t{1}, int16_t{1}}), 0u);
  IScriptObject* a = PointObject(510.0, 10.0);
  IScriptObject* b = PointObject(520.0, 20.0);
  IScriptObject* pageCorner = PointObject(500.0, 0.0);
  EXPECT_EQ(Run(1850, {int32_t{1}, u"P1", a, b}), kPrintBadArgument);
  EXPECT_EQ(Run(1850, {int32_t{1}, u"P1", a, b, pageCorner}), kReachedThePrintJob);
  for (IScriptObject* object : {a, b, pageCorner}) object->Release();
}

// Without a page a region is printed from the page the active view shows;
// the special page cannot be, and a document without a view prints its
// first page.
TEST_F(MacroPrintTest, ARegionWithoutPageIsOnThePageShown) {
  IScriptObject* a = PointObject(10.0, 10.0);
  IScriptObject* b = PointObject(20.0, 20.0);
  CEditPane* pane = commands->GetTargetPane();
  ASSERT_NE(pane, nullptr);
  ASSERT_EQ(pane->SetCurrentPage(doc_->get()->GetSpecialPageIndex()), 1);
  EXPECT_EQ(Run(1850, {MacroArgValue{}, MacroArgValue{}, a, b}), 0x2020C06u);
  ASSERT_EQ(pane->SetCurrentPage(doc_->get()->GetFirstPageIndex()), 1);
  EXPECT_EQ(Run(1850, {MacroArgValue{}, MacroArgValue{}, a, b}), kReachedThePrintJob);

  MacroTestDocument unseen = NewMacroTestDocument();
  CMacroCommandSet* unseenCommands = MacroCommandsOf(unseen.get());
  ASSERT_NE(unseenCommands, nullptr);
  auto* args = new MacroCommandArgs({MacroArgValue{}, MacroArgValue{}, a, b});
  auto* result = new MacroCommandResult;
  EXPECT_EQ(MacroRaised([&] { unseenCommands->Execute(1850, args, result); }),
            kReachedThePrintJob);
  args->Release();
  result->Release();
  for (IScriptObject* object : {a, b}) object->Release();
}

// A later text at a position already taken is left out, an empty text
// clears its slot, and the query gives the slots with text first.
TEST_F(MacroPrintTest, OrnamentTextsTakeFreePositionsOnly) {
  ASSERT_EQ(
      Run(1097, {MacroArgValue{}, u"Left", int32_t{1}, u"Right", int32_t{3}, u"Again", int32_t{1}}),
      0u);
  EXPECT_EQ(setup->m_values.bottomOrnament, 1);
  EXPECT_EQ(setup->GetOrnamentText(3), u"Left");
  EXPECT_EQ(setup->GetOrnamentText(4), u"");
  EXPECT_EQ(setup->GetOrnamentText(5), u"Right");
  ASSERT_EQ(Run(1097, {MacroArgValue{}, u"", int32_t{1}}), 0u);
  EXPECT_EQ(setup->GetOrnamentText(3), u"");
  std::vector<MacroResultValue> params;
  ASSERT_EQ(Run(1422, {}, &params), 0u);
  ASSERT_EQ(params.size(), 7u);
  EXPECT_EQ(Text(params[1]), u"Right");
  EXPECT_EQ(Number(params[2]), 3);
  EXPECT_EQ(Text(params[3]), u"");
  EXPECT_EQ(Number(params[4]), 1);
  EXPECT_EQ(Text(params[5]), u"");
  EXPECT_EQ(Number(params[6]), 2);
  EXPECT_EQ(Run(1097, {MacroArgValue{}, u"x", int32_t{4}}), kPrintBadArgument);
}

// The numbering command reads only arguments 5 to 7; printing checks the
// copies, the first page number and the page-number switch, not argument 4.
TEST_F(MacroPrintTest, NumberingAndPrintingReadOnlyTheirOwnArguments) {
  ASSERT_EQ(Run(1103, {int32_t{-5000}, u"any", 1e9, int32_t{7}, int32_t{7}, int32_t{12},
                       MacroArgValue{}, int32_t{1}, int32_t{99}}),
            0u);
  EXPECT_EQ(setup->m_values.initialPageNumber, 12);
  EXPECT_EQ(setup->m_values.paintPattern, 1);
  const struct {
    const char* what;
    std::vector<MacroArgValue> args;
    uint32_t code;
  } prints[] = {
      {"1000 copies", {int32_t{1000}}, kPrintBadArgument},
      {"no copies", {int32_t{0}}, kPrintBadArgument},
      {"first number -10",
       {int32_t{1}, MacroArgValue{}, MacroArgValue{}, int32_t{-10}},
       kPrintBadArgument},
      {"switch 2",
       {int32_t{1}, MacroArgValue{}, MacroArgValue{}, MacroArgValue{}, MacroArgValue{}, int32_t{2}},
       kPrintBadArgument},
      {"argument 4 unread",
       {int32_t{999}, u"P99", u"P99", int32_t{10000}, u"anything", int32_t{0}},
       kReachedThePrintJob},
  };
  for (const auto& c : prints) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Run(1841, c.args), c.code);
    EXPECT_EQ(Run(1844, c.args), c.code);
  }
}

// The largest reduction is 120000 over the new paper's longer side in
// whole millimetres: 404 % for A4 (297 mm), 285 % for A3 (420 mm).
TEST_F(MacroPrintTest, TheReductionIsBoundedByTheNewPapersLongerSide) {
  const MacroArgValue none;
  const struct {
    int16_t paper, percent;
    int expected;
  } cases[] = {{14, 404, 404}, {14, 405, -1}, {13, 285, 285}, {13, 286, -1}, {13, 5, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.paper << " at " << c.percent);
    const uint32_t code = Run(1319, {c.paper, none, none, none, none, c.percent, int16_t{0}});
    EXPECT_EQ(code, c.expected < 0 ? kPrintBadArgument : 0u);
    EXPECT_EQ(commands->PaperReduction(), c.expected);
  }
}

// 1871 hands request 15 to the host's old-macro interface.
using MacroPrintHostTest = MacroPaneCommandTest;

TEST_F(MacroPrintHostTest, OldMacroRequest15GoesToTheHost) {
  ASSERT_EQ(Run(1871), 0u);
  ASSERT_EQ(hostSettings.size(), 1u);
  EXPECT_EQ(hostSettings[0].code, 15);
}

}  // namespace
