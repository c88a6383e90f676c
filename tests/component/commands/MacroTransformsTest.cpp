// The transform commands over a selected diagonal line: their arguments,
// the remembered options of the copy, the dialog values the host keeps for
// scale, rotate and mirror, line caps and the protection mark.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "edit/DragTransformCommand.h"
#include "shell/DravControlApp.h"
#include "figures/FigureRecord.h"
#include "MacroPaneFixture.h"
#include "RecordingScriptObject.h"
#include "edit/TransformUndo.h"
#include "edit/UndoList.h"
#include "edit/UndoManager.h"
#include "shell/services/UnitConversions.h"
#include "bwpre/Record.h"

namespace {

// The line under test runs 160 units right and 160 down, so a scale of 50 percent gives a whole 80
// and a quarter turn just swaps or negates the offsets.
constexpr int32_t kSide = 160;

// Every test starts with one unselected diagonal line on the page and a scripted host in place of
// the real one. The host's handler stands for the store of dialog values: tests fill `dialog` with
// what a read should return, then check `codes` and `written` for what the command asked and sent
// back.
class MacroTransformsTest : public MacroPaneTest {
 protected:
  void SetUp() override {
    MacroPaneTest::SetUp();
    start = middle;
    line = std::vector<uint8_t>(32, 0);
    // Byte 0 is the plane, the word at 2 carries the figure type in its low five bits (1 is a
    // line), the word at 4 is the record length, and the two end points follow from offset 16 as
    // 32-bit x and y.
    line[0] = 1;
    shared::PutU16LE(line.data() + 2, 0x6001);
    shared::PutU16LE(line.data() + 4, 32);
    shared::PutI32LE(line.data() + 16, start.x);
    shared::PutI32LE(line.data() + 20, start.y);
    shared::PutI32LE(line.data() + 24, start.x + kSide);
    shared::PutI32LE(line.data() + 28, start.y + kSide);
    Append(line);
    // The second argument may be a reference, so it is resolved first. The const is cast away
    // because a read is answered by filling in the caller's own record.
    host.handlers[u"Drav_OldMacIF"] = [this](const bindingtest::RecordedCall& call, SprValue*) {
      const int32_t code = call.args[0].ToLong();
      auto* values = const_cast<SprValue*>(SprValueResolve(&call.args[1]));
      codes.push_back(code);
      // Odd codes (69, 71, 73) read the values for scale, rotate and mirror; the even code after
      // each one writes them back.
      if (code % 2 == 1) {
        // Indexes missing from `dialog` are left as the command sent them, so an empty map answers
        // a read without changing anything.
        for (const auto& [index, value] : dialog) {
          shared::ScriptValue member;
          member.SetLong(value);
          shared::AssignRuntimeSlot(*values, index, member);
        }
        return;
      }
      // Clearing first keeps just the last write. Keys the command did not send stay out of the
      // map, so comparing whole maps also catches an extra key among 1 to 6. Nothing is copied
      // into `dialog`: a later read still gets what the test put there.
      written.clear();
      for (int index = 1; index <= 6; ++index) {
        shared::ScriptValue key;
        key.SetLong(index);
        if (const SprValue* member = SprArrayFind(values, &key)) {
          written[index] = SprToInteger(member);
        }
      }
    };
    // The application holds a plain pointer to a member of this fixture, so TearDown has to reset
    // it before the fixture is destroyed.
    TheDravApp().SetHostScriptObject(&host);
  }
  void TearDown() override {
    TheDravApp().SetHostScriptObject(nullptr);
    MacroPaneTest::TearDown();
  }

  // The command numbers figures from 1, whereas Figure() counts from 0: number 1 here is
  // Figure(0).
  void SelectLine() { ASSERT_EQ(Run(587, {MacroArgValue(), Numbers({1})}), 0u); }
  FDMPOINT End(const std::vector<uint8_t>& record) const {
    return {shared::ReadI32LE(record.data() + 24), shared::ReadI32LE(record.data() + 28)};
  }
  // Internal angles are 64ths of a degree, so 90 becomes 5760 before it is converted to the
  // document's unit. Tests can then speak in degrees whatever that unit is.
  double Degrees(double degrees) const {
    return InternalToUserAngle(static_cast<int32_t>(degrees * 64), Doc()->GetAngleUnit());
  }
  // Comparing this count before and after a run shows whether the run recorded an undo step.
  int History() const { return Doc()->GetUndoManager()->GetHistoryCount(); }

  bindingtest::RecordingScriptObject host;
  // What the host answers for the read codes, and what it was given last
  // with a write code.
  std::map<int, int32_t> dialog;
  std::map<int, int32_t> written;
  // Codes pile up in call order across runs, so a test clears them before the run it wants to look
  // at.
  std::vector<int32_t> codes;
  std::vector<uint8_t> line;
  FDMPOINT start{};
};

// Kind 3 takes its y scale from the third argument. With the fixed point at the line's start, 50
// percent brings the end from 160 down to 80 below it, and the omitted x scale counts as 100.
TEST_F(MacroTransformsTest, ScalingOnlyYKeepsXAtAHundredPercent) {
  SelectLine();
  const MacroArgValue none;
  ASSERT_EQ(Run(290, {int32_t{3}, none, int32_t{50}, At(start)}), 0u);
  const std::vector<uint8_t> scaled = Figure(0);
  EXPECT_EQ(End(scaled).x, start.x + kSide) << "x unchanged";
  EXPECT_EQ(End(scaled).y, start.y + kSide / 2);
  EXPECT_EQ(shared::ReadI32LE(scaled.data() + 16), start.x);
  EXPECT_EQ(Run(290, {int32_t{3}, none, none}), 0x2020BECu) << "y is needed for kind 3";
  EXPECT_EQ(Run(290, {int32_t{4}, int32_t{50}, none}), 0x2020BECu);
  // A scale of 10001 gives the code of a missing argument, 0x2020BEC, while an unknown kind gives
  // 0x2020BE9.
  EXPECT_EQ(Run(290, {int32_t{1}, int32_t{10001}}), 0x2020BECu) << "out of range counts as missing";
  EXPECT_EQ(Run(290, {int32_t{5}, int32_t{50}}), 0x2020BE9u);
}

// The sixth argument is the count and the seventh keeps the source. One copy with the source kept
// is refused, and so are three copies without it; three copies with it run. Neither refusal may
// leave an undo step.
TEST_F(MacroTransformsTest, ARepeatedScaleNeedsMoreThanOneCopyOfAKeptSource) {
  SelectLine();
  const MacroArgValue none;
  const int history = History();
  EXPECT_EQ(
      Run(290, {int32_t{1}, int32_t{50}, none, At(start), int32_t{1}, int32_t{1}, int32_t{1}}),
      0x2020BE9u);
  EXPECT_EQ(
      Run(290, {int32_t{1}, int32_t{50}, none, At(start), int32_t{1}, int32_t{3}, int32_t{0}}),
      0x2020BE9u);
  EXPECT_EQ(History(), history);
  EXPECT_EQ(
      Run(290, {int32_t{1}, int32_t{50}, none, At(start), int32_t{1}, int32_t{3}, int32_t{1}}), 0u);
  EXPECT_GT(FiguresOnPage(), 1) << "the source is kept";
}

TEST_F(MacroTransformsTest, DialogValuesFillOmittedOptionsAndAreWrittenBackOnlyAfterARun) {
  SelectLine();
  const MacroArgValue none;
  // Repetition on with mode 2 (kept as 1), count 3, keep source.
  dialog = {{3, 1}, {4, 1}, {5, 1}, {6, 3}};
  // The fixed point lies far outside, so the run fails after the read. The missing code 70 shows
  // that a failed run leaves the host's values alone.
  EXPECT_EQ(Run(290, {int32_t{1}, int32_t{50}, none, At({0x7FFFFFF, 0})}), 0x2020C04u);
  EXPECT_EQ(codes, (std::vector<int32_t>{69})) << "read, never written";
  codes.clear();
  // The omitted fifth argument comes from the dialog, while the given count of 4 overrides the
  // dialog's 3. The write-back therefore differs from what was read under key 6 alone.
  ASSERT_EQ(Run(290, {int32_t{1}, int32_t{50}, none, At(start), none, int32_t{4}}), 0u);
  EXPECT_EQ(codes, (std::vector<int32_t>{69, 70}));
  EXPECT_EQ(written, (std::map<int, int32_t>{{3, 1}, {4, 1}, {5, 1}, {6, 4}}));

  codes.clear();
  dialog = {{1, 1}, {2, 0}};
  EXPECT_EQ(Run(518, {int32_t{3}, At(start)}), 0x2020BE9u) << "kind 3 needs a second point";
  EXPECT_EQ(codes, (std::vector<int32_t>{73}));
  codes.clear();
  // With the kind omitted, the dialog's values select kind 2. The 7 is no point and would be a bad
  // second point for kind 3, so success proves that it was not looked at.
  ASSERT_EQ(Run(518, {none, At(start), int32_t{7}}), 0u) << "kind 2: no second point read";
  EXPECT_EQ(codes, (std::vector<int32_t>{73, 74}));
  EXPECT_EQ(written, (std::map<int, int32_t>{{1, 1}, {2, 0}}));
  // The scale's last copy (repeated four times: 1 + 4 x (0.5 - 1) = -1,
  // turned over) was among the selection the mirror turned over again.
  EXPECT_EQ(End(Figure(FiguresOnPage() - 1)).y, start.y + kSide)
      << "mirrored about the horizontal axis";
}

TEST_F(MacroTransformsTest, RotationIsLimitedToAFullTurn) {
  SelectLine();
  EXPECT_EQ(Run(616, {Degrees(400)}), 0x2020BE9u);
  EXPECT_EQ(Run(616, {}), 0x2020BECu);
  codes.clear();
  // Since y grows down the page, a counter-clockwise quarter turn takes an offset (x, y) to (y,
  // -x): (160, 160) becomes (160, -160). The tolerance of 1 allows for rounding.
  ASSERT_EQ(Run(616, {Degrees(90), At(start)}), 0u);
  EXPECT_EQ(codes, (std::vector<int32_t>{71, 72}));
  const FDMPOINT end = End(Figure(0));
  EXPECT_NEAR(end.x, start.x + kSide, 1) << "a counter-clockwise quarter turn on the page";
  EXPECT_NEAR(end.y, start.y - kSide, 1);
}

TEST_F(MacroTransformsTest, ACopyWithoutModeAndCountReusesThoseOfTheLastCopy) {
  SelectLine();
  const MacroArgValue none;
  const FDMPOINT to{start.x + 400, start.y};
  // The fifth and sixth arguments, mode 2 and count 5, are the ones the next run leaves out and
  // has to take over.
  ASSERT_EQ(Run(116, {none, At(to), int32_t{1}, int32_t{0}, int32_t{2}, int32_t{5}}), 0u);
  ASSERT_EQ(Run(116, {none, At(to), int32_t{1}, int32_t{0}}), 0u);
  // The mode and count are read from the undo entry, which keeps the parameters of the run; the
  // cast yields null if the head is another kind of edit.
  auto* head =
      dynamic_cast<CDragTransformUndo*>(Doc()->GetUndoManager()->GetActiveList()->GetUndoHead());
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->GetParams().multipleMode, 2);
  EXPECT_EQ(head->GetParams().copyCount, 5);
  EXPECT_EQ(head->GetParams().copy, 1);
  // Refused in turn: a mode of 3, a third argument of 5, and the letter "S", which names no plane.
  EXPECT_EQ(Run(116, {none, At(to), int32_t{1}, int32_t{0}, int32_t{3}}), 0x2020BE9u);
  EXPECT_EQ(Run(116, {none, At(to), int32_t{5}, int32_t{0}}), 0x2020BE9u);
  EXPECT_EQ(Run(116, {none, At(to), int32_t{4}, int32_t{0}, none, none, MacroArgValue(u"S")}),
            0x2020BE9u);
}

TEST_F(MacroTransformsTest, AMoveGoesToThePointAndLettersChooseThePlane) {
  SelectLine();
  const MacroArgValue none;
  // The target point is where the top left corner of the selection's region goes. Measuring from
  // that corner makes the shift exactly 400, however the region relates to the line's own
  // coordinates.
  const FDMRECT region = Selection()->GetSelectionDataRegion(CSelectionManager::kCurrentSlot);
  ASSERT_EQ(Run(524, {none, At({region.left + 400, region.top}), int32_t{4}, int32_t{0},
                      MacroArgValue(u"C")}),
            0u);
  ASSERT_EQ(FiguresOnPage(), 1);
  const std::vector<uint8_t> moved = Figure(0);
  EXPECT_EQ(shared::ReadI32LE(moved.data() + 16), start.x + 400);
  EXPECT_EQ(moved[0], 3) << "plane C";
}

// A move or copy to another page makes one result per figure, whatever the
// copy's repetition: the move deletes the source, the copy keeps it.
TEST_F(MacroTransformsTest, AMoveOrCopyToAnotherPageMakesOneResult) {
  // InsertPages has to report one page; the assertion ends the test on a failure, which would
  // otherwise loop forever.
  while (Doc()->GetPageCount() < 2) {
    ASSERT_EQ(Doc()->InsertPages(CDravDoc::kPageGroup, Doc()->GetPageCount() + 1, 1), 1);
  }
  const int own = pane->GetCurrentPage();
  // Page "P2": the second of the normal pages.
  const int other = Doc()->GetFirstPageIndex() + 1;
  // On a single page the counts of source and result would mix and prove nothing.
  ASSERT_NE(own, other);
  const MacroArgValue none;
  const MacroArgValue page(u"P2");
  SelectLine();
  const std::vector<uint8_t> line = Figure(0);
  const FDMRECT region = Selection()->GetSelectionDataRegion(CSelectionManager::kCurrentSlot);
  const FDMPOINT to{region.left + 400, region.top};
  ASSERT_EQ(Run(116, {page, At(to), int32_t{1}, int32_t{0}, int32_t{2}, int32_t{5}}), 0u);
  EXPECT_EQ(FiguresOnPage(), 1) << "the copy keeps its source";
  EXPECT_EQ(Doc()->GetFigureCount(other), 1) << "one copy only";
  SelectLine();
  ASSERT_EQ(Run(524, {page, At(to), int32_t{1}, int32_t{0}}), 0u);
  EXPECT_EQ(FiguresOnPage(), 0) << "the move deletes its source";
  // The earlier copy is figure 0 there and the moved line figure 1, which is the one read below.
  ASSERT_EQ(Doc()->GetFigureCount(other), 2);
  std::vector<uint8_t> moved(32);
  ASSERT_EQ(Doc()->ReadFigure(other, 1, moved.data(), 32, FDM_PART_WHOLE), 1);
  EXPECT_EQ(shared::ReadI32LE(moved.data() + 16), shared::ReadI32LE(line.data() + 16) + 400);
}

// The line is on the page but not selected, and the arguments are otherwise usable, so the shared
// code 0x2020E94 comes from the empty selection.
TEST_F(MacroTransformsTest, TransformsNeedASelection) {
  const MacroArgValue none;
  const struct {
    int32_t number;
    std::vector<MacroArgValue> args;
  } cases[] = {{116, {none, none, int32_t{1}, int32_t{0}}},
               {524, {none, none, int32_t{1}, int32_t{0}}},
               {290, {int32_t{1}, int32_t{50}}},
               {616, {Degrees(10)}},
               {518, {int32_t{1}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(Run(c.number, c.args), 0x2020E94u);
  }
}

TEST_F(MacroTransformsTest, CapsAndJoinsWithNeitherGivenChangeNothing) {
  SelectLine();
  const int history = History();
  ASSERT_EQ(Run(60, {}), 0u);
  EXPECT_EQ(Figure(0), line);
  EXPECT_EQ(History(), history) << "no edit ran";
  // Points count from 1, and the second argument ends at 3: point 0 and value 4 are both refused.
  EXPECT_EQ(Run(60, {int32_t{0}, int32_t{1}}), 0x2020BE9u);
  EXPECT_EQ(Run(60, {MacroArgValue(), int32_t{4}}), 0x2020BE9u);
  ASSERT_EQ(Run(60, {MacroArgValue(), int32_t{3}}), 0u);
  // The style word holds a two-bit field for each end, storing the argument less one: 3 is kept as
  // 2, and 1 as 0.
  const uint16_t style = shared::ReadU16LE(Figure(0).data() + figures::kStyleAt);
  EXPECT_EQ((style >> figures::kFirstTypeShift) & 3, 2);
  EXPECT_EQ((style >> figures::kLastTypeShift) & 3, 2);
  EXPECT_EQ(History(), history + 1);
  // A point number changes only the cap at that end of the line.
  ASSERT_EQ(Run(60, {int32_t{2}, int32_t{1}}), 0u);
  const uint16_t narrowed = shared::ReadU16LE(Figure(0).data() + figures::kStyleAt);
  EXPECT_EQ((narrowed >> figures::kFirstTypeShift) & 3, 2);
  EXPECT_EQ((narrowed >> figures::kLastTypeShift) & 3, 0);
  const std::vector<uint8_t> before = Figure(0);
  // A line has no point 3: the point cannot be selected and the run fails.
  EXPECT_EQ(Run(60, {int32_t{3}, int32_t{2}}), 0x2020BC2u);
  EXPECT_EQ(Figure(0), before);

  // A point record is the line's without the second coordinate pair: 24 bytes, with type bits 0.
  std::vector<uint8_t> point(24, 0);
  point[0] = 1;
  shared::PutU16LE(point.data() + 2, 0x6000);
  shared::PutU16LE(point.data() + 4, 24);
  shared::PutI32LE(point.data() + 16, start.x);
  shared::PutI32LE(point.data() + 20, start.y);
  Append(point);
  ASSERT_EQ(Run(587, {MacroArgValue(), Numbers({2})}), 0u);
  EXPECT_EQ(Run(60, {MacroArgValue(), int32_t{1}}), 0x2020CEFu) << "a lone point takes no caps";
  EXPECT_EQ(Figure(1), point);
}

TEST_F(MacroTransformsTest, TheProtectionMarkIsClearedOnlyWhereSet) {
  SelectLine();
  EXPECT_EQ(Run(714, {}), 0x2020B21u) << "nothing protected";
  std::vector<uint8_t> locked = line;
  // The mark shares its word with the plane in byte 0, so it is or-ed in to keep the plane.
  shared::PutU16LE(locked.data(), shared::ReadU16LE(locked.data()) | figures::kFlagLocked);
  ASSERT_EQ(Doc()->ReplaceFigure(page, 0, locked.data()), 1);
  ASSERT_EQ(Run(714, {}), 0u);
  EXPECT_EQ(shared::ReadU16LE(Figure(0).data()) & figures::kFlagLocked, 0);
}

}  // namespace
