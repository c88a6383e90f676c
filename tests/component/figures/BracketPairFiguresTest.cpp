// The bracket pairs (parenthesis, brace and square-bracket pairs) drawn
// without text: their layouts from the input setup, the kinds they are
// stored under and reloaded as, their blocks, handle limits and drags, and
// the switch between the outline and the filled form.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <tuple>
#include <vector>

#include "figures/BracePairFigure.h"
#include "figures/BracketPairFigure.h"
#include "figures/FillFigure.h"
#include "figures/ParenthesisPairFigure.h"
#include "SpecialFigureDocument.h"
#include "bwpre/Errors.h"

using figtest::DragSpecialFigure;
using figtest::DrawSpecialFigure;
using figtest::ParameterBlockOf;
using shared::FigureKind;
using shared::ReadI32LE;
using shared::ReadU16LE;

namespace {

// A polyline's shape bits: 0 open, 1 closed.
constexpr uint16_t kClosureBits = 3u << figures::kClosureShift;
constexpr uint16_t kClosed = 1u << figures::kClosureShift;

struct PairArc {
  FDMPOINT centre;
  int16_t rx, ry;
};

PairArc ArcOf(const uint8_t* r) {
  return {figures::ReadRecordPoint(r + 16), shared::ReadI16LE(r + 24), shared::ReadI16LE(r + 26)};
}

FDMPOINT LineStart(const uint8_t* r) { return figures::ReadRecordPoint(r + figures::kLineFirstAt); }
FDMPOINT LineEnd(const uint8_t* r) { return figures::ReadRecordPoint(r + figures::kLineSecondAt); }

uint32_t RaisedCode(const std::function<void()>& action) {
  try {
    action();
  } catch (const CSprException& e) {
    SprClearErrorState();
    return static_cast<uint32_t>(e.Number());
  }
  return 0;
}

// A document whose join engine can be switched off, as when the pieces
// of a rebuilt pair cannot be joined.
class PairDocument : public figtest::SpecialFigureDocument {
 public:
  int JoinCompositeChildren(CCompositeFigure* composite) override {
    return joinWorks ? SpecialFigureDocument::JoinCompositeChildren(composite) : 0;
  }
  bool joinWorks = true;
};

class BracketPairFiguresTest : public ::testing::Test {
 protected:
  HFDM Store() { return document_.FigureStore(); }
  std::vector<uint8_t> Block(const CSpecialFigure& figure) {
    return ParameterBlockOf(Store(), const_cast<CSpecialFigure&>(figure).GetRecord());
  }
  // A handle of a stored figure dragged as the handle-edit mode does it:
  // through the factory on a copy of the stored record; the copy after.
  std::vector<uint8_t> Dragged(const CSpecialFigure& figure, int handle, FDMPOINT to) {
    std::vector<uint8_t> record =
        figtest::StoredCopy(const_cast<CSpecialFigure&>(figure).GetRecord());
    EXPECT_EQ(
        CSpecialFigureFactory(&document_).MoveSpecialFigureHandle(record.data(), to, handle, 0), 1);
    return record;
  }
  std::unique_ptr<CSpecialFigure> Reloaded(const std::vector<uint8_t>& record) {
    return CSpecialFigureFactory(&document_).CreateFromRecord(record.data());
  }
  std::vector<uint8_t> BlockOf(const std::vector<uint8_t>& record) {
    return ParameterBlockOf(Store(), record.data());
  }

  PairDocument document_;
};

// 1000 wide and 2000 high with the defaults: r = 2000 x 500 / 10000 = 100,
// e = 1000 x 1000 / 20000 = 50, o = 2000 x 5000 / 10000 = 1000.
TEST_F(BracketPairFiguresTest, ABracePairWithTheDefaultsHasItsTipsHalfWayAndHooksAt2e) {
  auto figure = DragSpecialFigure(document_, CBracePairFigure::kKind, {0, 0}, {1000, 2000});
  ASSERT_EQ(figure->ChildCount(), 12);
  auto* brace = dynamic_cast<CBracePairFigure*>(figure.get());
  ASSERT_NE(brace, nullptr);
  EXPECT_EQ(brace->ArcHandleValue(), 500);
  EXPECT_EQ(brace->BreathHandleValue(), 5000);
  EXPECT_EQ(brace->DepthHandleValue(), 1000);
  // The opening brace: stems at X0 + e from r to o - r and o + r to H - r.
  EXPECT_EQ(LineStart(figure->GetChild(0)), (FDMPOINT{50, 100}));
  EXPECT_EQ(LineEnd(figure->GetChild(0)), (FDMPOINT{50, 900}));
  EXPECT_EQ(LineStart(figure->GetChild(1)), (FDMPOINT{50, 1100}));
  EXPECT_EQ(LineEnd(figure->GetChild(1)), (FDMPOINT{50, 1900}));
  // The hooks' arcs are centred at X0 + 2e, the tip's arcs meet at
  // (X0, Y0 + 1000); every arc is e wide and r high.
  const PairArc hook = ArcOf(figure->GetChild(2));
  EXPECT_EQ(hook.centre, (FDMPOINT{100, 100}));
  EXPECT_EQ(hook.rx, 50);
  EXPECT_EQ(hook.ry, 100);
  EXPECT_EQ(ArcOf(figure->GetChild(3)).centre, (FDMPOINT{0, 900}));
  EXPECT_EQ(ArcOf(figure->GetChild(4)).centre, (FDMPOINT{0, 1100}));
  EXPECT_EQ(ArcOf(figure->GetChild(5)).centre, (FDMPOINT{100, 1900}));
  // The closing brace mirrors it: its tip on the right edge.
  EXPECT_EQ(LineStart(figure->GetChild(6)), (FDMPOINT{950, 1900}));
  EXPECT_EQ(ArcOf(figure->GetChild(8)).centre, (FDMPOINT{900, 1900}));
  EXPECT_EQ(ArcOf(figure->GetChild(9)).centre, (FDMPOINT{1000, 1100}));
  EXPECT_EQ(ArcOf(figure->GetChild(10)).centre, (FDMPOINT{1000, 900}));
}

// BraceBreath 90 in a frame 100 high: r = 20 (the least), o = 90, so the
// braces need 2 r + o = 130 and stick out below.
TEST_F(BracketPairFiguresTest, ABracePairInAFrameTooLowIsLaidOut2rPlusOHigh) {
  document_.inputSetup.m_braceBreath = 90;
  auto figure = DragSpecialFigure(document_, CBracePairFigure::kKind, {0, 0}, {1000, 100});
  auto* brace = dynamic_cast<CBracePairFigure*>(figure.get());
  ASSERT_NE(brace, nullptr);
  EXPECT_EQ(LineEnd(figure->GetChild(1)), (FDMPOINT{50, 110}));
  EXPECT_EQ(ArcOf(figure->GetChild(5)).centre, (FDMPOINT{100, 110}));
  EXPECT_EQ(ArcOf(figure->GetChild(3)).centre, (FDMPOINT{0, 70}));
  EXPECT_EQ(brace->ArcHandleValue(), 20 * 10000 / 130);
  EXPECT_EQ(brace->BreathHandleValue(), 90 * 10000 / 130);
}

TEST_F(BracketPairFiguresTest, ABracePairStoresA64ByteBlockWithThreeHandles) {
  auto figure = DrawSpecialFigure(document_, CBracePairFigure::kKind, {0, 0}, {1000, 2000});
  ASSERT_TRUE(figure);
  EXPECT_EQ(figure->ChildCount(), 2);
  const std::vector<uint8_t> block = Block(*figure);
  ASSERT_EQ(block.size(), 64u);
  EXPECT_EQ(ReadU16LE(block.data()), 52);
  EXPECT_EQ(ReadI32LE(block.data() + 4), 0);
  EXPECT_EQ(ReadI32LE(block.data() + 28), 3);
  // The reach (depth, 0), the arc (depth / 2, arc), the tip (0, breath).
  const int32_t expected[] = {1000, 0, 500, 500, 0, 5000};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ReadI32LE(block.data() + 32 + 4 * i), expected[i]) << i;
}

// The breath handle stays 2 r = 200 from the top and the bottom of the
// 2000-high frame: its value at most 9000 and at least 1000.
TEST_F(BracketPairFiguresTest, TheBreathHandleStops2rFromTheTopAndBottom) {
  auto figure = DrawSpecialFigure(document_, CBracePairFigure::kKind, {0, 0}, {1000, 2000});
  ASSERT_TRUE(figure);
  const struct {
    int32_t y;
    int32_t breath;
  } cases[] = {{-500, 1000}, {50, 1000}, {1500, 7500}, {1950, 9000}, {3000, 9000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    const std::vector<uint8_t> moved = Dragged(*figure, CBracePairFigure::kBreathHandle, {0, c.y});
    const std::vector<uint8_t> block = BlockOf(moved);
    ASSERT_EQ(block.size(), 64u);
    EXPECT_EQ(ReadI32LE(block.data() + 52), c.breath);
  }
}

// A stored arc share read from a file as the largest i32, on a pair more
// than 2^31 high: the breath handle's limit is worked out without
// overflowing, and the breath stays a share of the laid-out height.
TEST_F(BracketPairFiguresTest, AFarOutArcShareFromAFileLimitsTheBreathHandleSafely) {
  constexpr int32_t kHalfHeight = 1100000000;
  auto figure =
      DrawSpecialFigure(document_, CBracePairFigure::kKind, {0, -kHalfHeight}, {1000, kHalfHeight});
  ASSERT_TRUE(figure);
  std::vector<uint8_t> block = Block(*figure);
  ASSERT_EQ(block.size(), 64u);
  // Handle 1 = (depth / 2, arc): the arc share at offset 44.
  shared::PutI32LE(block.data() + 44, std::numeric_limits<int32_t>::max());
  std::vector<uint8_t> record = figtest::StoredCopy(figure->GetRecord());
  ASSERT_TRUE(FdmSetFigureData(Store(), record.data(), figures::kParametersKey, block.data(),
                               static_cast<int>(block.size())));
  ASSERT_EQ(CSpecialFigureFactory(&document_)
                .MoveSpecialFigureHandle(record.data(), {0, 0}, CBracePairFigure::kBreathHandle, 0),
            1);
  const std::vector<uint8_t> moved = BlockOf(record);
  ASSERT_EQ(moved.size(), 64u);
  EXPECT_EQ(ReadU16LE(moved.data()), 52);
  const int32_t breath = ReadI32LE(moved.data() + 52);
  EXPECT_GT(breath, 0);
  EXPECT_LE(breath, 10000);
}

// The handles of the stored pairs with a handle mark of 20 (offset 10):
// the brace's reach handle above its hook, its arc and breath handles
// left of the brace; the first handle of the parentheses and square
// brackets left of the stroke, the second above the arm.
TEST_F(BracketPairFiguresTest, StoredPairsShowTheirHandlesBesideTheBrackets) {
  const struct {
    int kind;
    FDMPOINT corner;
    std::vector<FDMPOINT> handles;
  } cases[] = {{46, {1000, 2000}, {{100, -10}, {40, 100}, {-10, 1000}}},
               {44, {2000, 1000}, {{-10, 100}, {200, -10}}},
               {48, {1000, 2000}, {{-10, 100}, {100, -10}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    auto figure = DrawSpecialFigure(document_, c.kind, {0, 0}, c.corner);
    ASSERT_TRUE(figure);
    CSpecialFigureFactory factory(&document_);
    FDMPOINT* handles = nullptr;
    int16_t count = 0;
    ASSERT_EQ(factory.GetSpecialFigureHandles(figure->GetRecord(), &handles, &count, 10), 1);
    EXPECT_EQ(std::vector<FDMPOINT>(handles, handles + count), c.handles);
  }
}

// 2000 wide and 1000 high with the defaults: r = 1000 x 1000 / 10000 =
// 100 and d = 2000 x 1000 / 10000 = 200.
TEST_F(BracketPairFiguresTest, AParenthesisPairWithTheDefaults) {
  auto figure = DragSpecialFigure(document_, CParenthesisPairFigure::kKind, {0, 0}, {2000, 1000});
  auto* pair = dynamic_cast<CParenthesisPairFigure*>(figure.get());
  ASSERT_NE(pair, nullptr);
  ASSERT_EQ(figure->ChildCount(), 6);
  EXPECT_EQ(pair->ArcHandleValue(), 1000);
  EXPECT_EQ(pair->DepthHandleValue(), 1000);
  EXPECT_EQ(LineStart(figure->GetChild(0)), (FDMPOINT{0, 100}));
  EXPECT_EQ(LineEnd(figure->GetChild(0)), (FDMPOINT{0, 900}));
  const PairArc upperLeft = ArcOf(figure->GetChild(1));
  EXPECT_EQ(upperLeft.centre, (FDMPOINT{200, 100}));
  EXPECT_EQ(upperLeft.rx, 200);
  EXPECT_EQ(upperLeft.ry, 100);
  EXPECT_EQ(LineStart(figure->GetChild(3)), (FDMPOINT{2000, 900}));
  EXPECT_EQ(ArcOf(figure->GetChild(5)).centre, (FDMPOINT{1800, 100}));
}

TEST_F(BracketPairFiguresTest, AParenthesisPair30WideIsLaidOutWithTheLeastDepth) {
  auto figure = DragSpecialFigure(document_, CParenthesisPairFigure::kKind, {0, 0}, {30, 1000});
  ASSERT_EQ(figure->ChildCount(), 6);
  EXPECT_EQ(ArcOf(figure->GetChild(1)).rx, 20);
  // W raised to 2 d = 40: the right stem stands at 40.
  EXPECT_EQ(LineStart(figure->GetChild(3)).x, 40);
  EXPECT_EQ(dynamic_cast<CParenthesisPairFigure*>(figure.get())->DepthHandleValue(), 5000);
}

// BracketType 2 turns the pair: in a frame 1000 wide and 2000 high the
// brackets lie above and below, laid out as the unturned pair in a frame
// 2000 wide and 1000 high, so the radii are exchanged.
TEST_F(BracketPairFiguresTest, BracketType2GivesKind45WithTheRadiiExchanged) {
  document_.inputSetup.m_bracketType = 2;
  auto figure = DragSpecialFigure(document_, CParenthesisPairFigure::kKind, {0, 0}, {1000, 2000});
  auto* pair = dynamic_cast<CParenthesisPairFigure*>(figure.get());
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->GetKind(), 45);
  const PairArc arc = ArcOf(figure->GetChild(1));
  EXPECT_EQ(arc.rx, 100);
  EXPECT_EQ(arc.ry, 200);
  // The stems run across the frame.
  EXPECT_EQ(LineStart(figure->GetChild(0)).y, LineEnd(figure->GetChild(0)).y);
  EXPECT_EQ(std::abs(LineStart(figure->GetChild(0)).x - LineEnd(figure->GetChild(0)).x), 800);
}

// Past the middle of the 2000 x 1000 box the arc handle stops at y 500
// (a = 5000) and the depth handle at x 1000 (b = 5000).
TEST_F(BracketPairFiguresTest, NeitherParenthesisHandlePassesTheMiddleOfTheBox) {
  auto figure = DrawSpecialFigure(document_, CParenthesisPairFigure::kKind, {0, 0}, {2000, 1000});
  ASSERT_TRUE(figure);
  const struct {
    int handle;
    FDMPOINT to;
    int at;
    int32_t value;
  } cases[] = {{0, {0, 900}, 36, 5000},
               {0, {0, 300}, 36, 3000},
               {1, {1900, 0}, 40, 5000},
               {1, {400, 0}, 40, 2000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.handle);
    const std::vector<uint8_t> moved = Dragged(*figure, c.handle, c.to);
    const std::vector<uint8_t> block = BlockOf(moved);
    ASSERT_EQ(block.size(), 56u);
    EXPECT_EQ(ReadI32LE(block.data() + c.at), c.value);
    EXPECT_EQ(ReadU16LE(block.data()), 50);
  }
}

std::vector<FDMPOINT> PointsOf(const uint8_t* polyline) {
  return figtest::PolylinePointsOf(polyline);
}

TEST_F(BracketPairFiguresTest, SquareBracketPairLayouts) {
  const struct {
    const char* name;
    int32_t ratio;
    int16_t type;
    std::vector<FDMPOINT> first;
    std::vector<FDMPOINT> second;
  } cases[] = {
      // The defaults: arms slanting over 5 % of the height (100) and
      // reaching 10 % of the width (100).
      {"defaults",
       10,
       1,
       {{100, 0}, {0, 100}, {0, 1900}, {100, 2000}},
       {{900, 2000}, {1000, 1900}, {1000, 100}, {900, 0}}},
      {"square corners",
       0,
       1,
       {{100, 0}, {0, 0}, {0, 2000}, {100, 2000}},
       {{900, 2000}, {1000, 2000}, {1000, 0}, {900, 0}}},
      // Kind 49: a quarter turn round, the arms reaching 10 % of the
      // height (200) and slanting over 5 % of the width (50).
      {"turned",
       10,
       2,
       {{1000, 200}, {950, 0}, {50, 0}, {0, 200}},
       {{0, 1800}, {50, 2000}, {950, 2000}, {1000, 1800}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    document_.inputSetup.m_bracketRatio = c.ratio;
    document_.inputSetup.m_bracketType = c.type;
    auto figure = DragSpecialFigure(document_, CBracketPairFigure::kKind, {0, 0}, {1000, 2000});
    ASSERT_EQ(figure->ChildCount(), 2);
    EXPECT_EQ(PointsOf(figure->GetChild(0)), c.first);
    EXPECT_EQ(PointsOf(figure->GetChild(1)), c.second);
    // Each bracket is an open polyline: a closed one would be drawn and
    // picked with a stroke across its tips.
    for (int16_t i = 0; i < 2; ++i) {
      EXPECT_EQ(ReadU16LE(figure->GetChild(i) + figures::kStyleAt) & kClosureBits, 0) << i;
    }
    EXPECT_EQ(dynamic_cast<CBracketPairFigure*>(figure.get())->GetKind(), c.type == 2 ? 49 : 48);
  }
}

// With the text flag on, a frame under 160 either way has no room for a
// text rectangle and the figure is dropped; a document that makes no text
// frame record raises 0x2021280 when the pair is stored.
TEST_F(BracketPairFiguresTest, APairWithTextNeedsRoomAndATextRecord) {
  document_.inputSetup.m_spFigIsText = 1;
  for (int kind : {44, 46, 48}) {
    SCOPED_TRACE(kind);
    for (FDMPOINT corner : {FDMPOINT{1000, 150}, FDMPOINT{150, 1000}}) {
      auto figure = CSpecialFigureFactory(&document_).CreateSpecialFigure(kind);
      figure->ResetRecord();
      ASSERT_EQ(figure->BeginShape({0, 0}), 1);
      figure->FitToRect({0, 0}, corner);
      EXPECT_EQ(figure->FinishShape({0, 0}, corner), 0);
    }
    auto figure = CSpecialFigureFactory(&document_).CreateSpecialFigure(kind);
    figure->ResetRecord();
    ASSERT_EQ(figure->BeginShape({0, 0}), 1);
    ASSERT_EQ(figure->FinishShape({0, 0}, {2000, 2000}), 1);
    EXPECT_EQ(RaisedCode([&] { figure->StoreParameters(); }), 0x2021280u);
  }
}

// Kinds 44-49 drawn without text are stored as 50-55, come back as the
// classes without text, and keep their kind and gain no text frame when
// a handle is dragged.
TEST_F(BracketPairFiguresTest, PairsWithoutTextAreStoredAndReloadedAsTheirTwins) {
  for (int kind = 44; kind <= 49; ++kind) {
    SCOPED_TRACE(kind);
    document_.inputSetup.m_bracketType = kind % 2 != 0 ? 2 : 1;
    auto figure = DrawSpecialFigure(document_, kind, {0, 0}, {2000, 3000});
    ASSERT_TRUE(figure);
    const std::vector<uint8_t> block = Block(*figure);
    ASSERT_GE(block.size(), 2u);
    EXPECT_EQ(ReadU16LE(block.data()), kind + 6);
    EXPECT_EQ(figure->ChildCount(), 2);
    std::unique_ptr<CSpecialFigure> reloaded = Reloaded(figtest::CopyOf(figure->GetRecord()));
    ASSERT_TRUE(reloaded);
    const bool plainClass = dynamic_cast<CPlainParenthesisPairFigure*>(reloaded.get()) ||
                            dynamic_cast<CPlainBracePairFigure*>(reloaded.get()) ||
                            dynamic_cast<CPlainBracketPairFigure*>(reloaded.get());
    EXPECT_TRUE(plainClass);
    const std::vector<uint8_t> moved = Dragged(*figure, 1, {700, 700});
    EXPECT_EQ(ReadU16LE(BlockOf(moved).data()), kind + 6);
    EXPECT_EQ(ReadU16LE(moved.data() + figures::kCompositeCountAt), 2);
    EXPECT_NE(figtest::CopyOf(moved.data()), figtest::CopyOf(figure->GetRecord()));
  }
}

// Begun directly, the brace pair without text takes BraceBreath 50 as 50
// (not 5000) in 1/10000 of the frame: o = 2000 x 50 / 10000 = 10, raised
// to 2 r = 200, a breath value of 1000.
TEST_F(BracketPairFiguresTest, BracePairsWithoutTextTakeBraceBreathUnscaled) {
  for (int kind : {52, 53}) {
    SCOPED_TRACE(kind);
    document_.inputSetup.m_bracketType = kind == 53 ? 2 : 1;
    FDMPOINT corner = kind == 53 ? FDMPOINT{2000, 1000} : FDMPOINT{1000, 2000};
    auto figure = DragSpecialFigure(document_, kind, {0, 0}, corner);
    auto* brace = dynamic_cast<CBracePairFigure*>(figure.get());
    ASSERT_NE(brace, nullptr);
    EXPECT_EQ(brace->GetKind(), kind);
    EXPECT_EQ(brace->BreathHandleValue(), 1000);
  }
}

const uint8_t* FillOutline(const uint8_t* fill, int i) { return FillOutlineAt(fill, i); }

// Filled while drawn, a pair is one fill of three outlines: the two
// brackets and the closing quadrilateral through their ends; the curved
// pairs mark it with fill flag bit 1. Taking the fill off gives back the
// two brackets as they were, without the quadrilateral.
TEST_F(BracketPairFiguresTest, FillingAPairMakesOneFillOfThreeOutlinesAndUnfillingUndoesIt) {
  const struct {
    int kind;
    FigureKind bracket;
    bool marked;
  } cases[] = {{44, FigureKind::Bezier, true},
               {46, FigureKind::Bezier, true},
               {48, FigureKind::Polyline, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    document_.currentInterior.m_interiorType = 0;
    auto outline = DrawSpecialFigure(document_, c.kind, {0, 0}, {2000, 3000});
    document_.currentInterior.m_interiorType = 1;
    auto filled = DrawSpecialFigure(document_, c.kind, {0, 0}, {2000, 3000});
    ASSERT_TRUE(outline && filled);
    ASSERT_EQ(filled->ChildCount(), 1);
    const uint8_t* fill = filled->GetChild(0);
    ASSERT_EQ(figures::RecordKindOf(fill), FigureKind::Fill);
    ASSERT_EQ(ReadU16LE(fill + figures::kFillOutlineCountAt), 3);
    EXPECT_EQ((ReadU16LE(fill + figures::kFillFlagsAt) & figures::kFillStyle2) != 0, c.marked);
    EXPECT_EQ(figures::RecordKindOf(FillOutline(fill, 0)), c.bracket);
    // The quadrilateral: a closed five-point polyline with the user line
    // style {1, 0}, from the first bracket's first end round to it again.
    const uint8_t* quad = FillOutline(fill, 2);
    ASSERT_EQ(figures::RecordKindOf(quad), FigureKind::Polyline);
    EXPECT_EQ(ReadU16LE(quad + figures::kLengthAt), 64);
    EXPECT_NE(ReadU16LE(quad + figures::kStyleAt) & figures::kStyleUserLine, 0);
    EXPECT_EQ(ReadU16LE(quad + figures::kStyleAt) & kClosureBits, kClosed);
    const std::vector<FDMPOINT> corners = PointsOf(quad);
    ASSERT_EQ(corners.size(), 5u);
    EXPECT_EQ(corners.front(), corners.back());
    // Its corners are the brackets' ends: in the 2000 x 3000 frame the
    // parentheses' hooks reach d = 200, the braces' hooks 2 e = 200 and the
    // square brackets' arms w = 200 in from each side.
    std::vector<FDMPOINT> ends(corners.begin(), corners.end() - 1);
    std::sort(ends.begin(), ends.end(),
              [](FDMPOINT p, FDMPOINT q) { return std::tie(p.x, p.y) < std::tie(q.x, q.y); });
    EXPECT_EQ(ends, (std::vector<FDMPOINT>{{200, 0}, {200, 3000}, {1800, 0}, {1800, 3000}}));
    const uint8_t* style = quad + 64 - 6;
    EXPECT_EQ(ReadU16LE(style), 1);
    EXPECT_EQ(ReadI32LE(style + 2), 0);

    CInterior none;
    none.m_interiorType = 0;
    EXPECT_EQ(filled->ChangeInterior(none), 1);
    ASSERT_EQ(filled->ChildCount(), 2);
    for (int16_t i = 0; i < 2; ++i) {
      EXPECT_EQ(figtest::CopyOf(filled->GetChild(i)), figtest::CopyOf(outline->GetChild(i))) << i;
    }
    CInterior some;
    some.m_interiorType = 1;
    EXPECT_EQ(filled->ChangeInterior(some), 1);
    EXPECT_EQ(figures::RecordKindOf(filled->GetChild(0)), FigureKind::Fill);
  }
}

// Pieces that were never joined are more than two outlines: not filled.
TEST_F(BracketPairFiguresTest, APairOfMoreThanTwoOutlinesIsNotFilled) {
  for (int kind : {44, 46, 50, 52}) {
    SCOPED_TRACE(kind);
    auto figure = DragSpecialFigure(document_, kind, {0, 0}, {2000, 3000});
    const std::vector<uint8_t> before = figtest::CopyOf(figure->GetRecord());
    CInterior interior;
    interior.m_interiorType = 1;
    EXPECT_EQ(figure->ApplyFillAttributes(interior), 0);
    EXPECT_EQ(figtest::CopyOf(figure->GetRecord()), before);
  }
}

// A handle drag whose rebuilt pieces cannot be joined changes nothing: a
// filled pair keeps its fill.
TEST_F(BracketPairFiguresTest, AFailedRebuildLeavesAFilledPairFilled) {
  document_.currentInterior.m_interiorType = 1;
  for (int kind : {44, 46}) {
    SCOPED_TRACE(kind);
    document_.joinWorks = true;
    auto figure = DrawSpecialFigure(document_, kind, {0, 0}, {2000, 3000});
    ASSERT_TRUE(figure);
    ASSERT_EQ(figures::RecordKindOf(figure->GetChild(0)), FigureKind::Fill);
    document_.joinWorks = false;
    const std::vector<uint8_t> moved = Dragged(*figure, 0, {300, 300});
    ASSERT_EQ(ReadU16LE(moved.data() + figures::kCompositeCountAt), 1);
    const uint8_t* child = CompositeChildAt(moved.data(), 0);
    ASSERT_EQ(figures::RecordKindOf(child), FigureKind::Fill);
    EXPECT_EQ(ReadU16LE(child + figures::kFillOutlineCountAt), 3);
  }
}

// A new line style on a filled pair reaches both brackets; it stays one
// fill of three outlines.
TEST_F(BracketPairFiguresTest, ALineStyleChangeKeepsAPairFilled) {
  document_.currentInterior.m_interiorType = 1;
  for (int kind : {46, 48}) {
    SCOPED_TRACE(kind);
    auto figure = DrawSpecialFigure(document_, kind, {0, 0}, {2000, 3000});
    ASSERT_TRUE(figure);
    CBorder border;
    border.m_color = 0x0000FF;
    border.m_weight = 0.5;
    border.m_lineStyle = 3;
    EXPECT_EQ(figure->ChangeBorder(border, 0), 1);
    ASSERT_EQ(figure->ChildCount(), 1);
    const uint8_t* fill = figure->GetChild(0);
    ASSERT_EQ(ReadU16LE(fill + figures::kFillOutlineCountAt), 3);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(ReadU16LE(FillOutline(fill, i) + figures::kWeightAt), 20);
      EXPECT_EQ(ReadU16LE(FillOutline(fill, i) + figures::kStyleAt) & figures::kStyleLineMask, 2);
    }
    CBorder shown;
    int present = 0;
    ASSERT_TRUE(figure->GetBorder(&shown, &present));
    EXPECT_EQ(present, 1);
    EXPECT_EQ(shown.m_lineStyle, 3);
    EXPECT_EQ(shown.m_color, 0x0000FFu);
  }
}

}  // namespace
