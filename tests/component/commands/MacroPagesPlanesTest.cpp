// The page and plane commands of the macros on a document of 99 pages and
// 8 background pages with its view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/DravView.h"
#include "objectmodel/EditSetup.h"
#include "view/LayoutDisplay.h"
#include "MacroPaneFixture.h"
#include "view/PagePlaneSettings.h"
#include "geometry/PlaneMasks.h"
#include "bwfdm/FdmStore.h"

namespace {

using MacroPagesTest = MacroPaneCommandTest;

// Command 118 takes the first source page, the number of pages, the destination, the mode (1
// overwrites, 2 inserts) and optionally a repeat count.
TEST_F(MacroPagesTest, CopyingOntoItselfOrIntoItsOwnRunIsRefused) {
  Tag(PageSlot(1), 1);
  Tag(PageSlot(2), 2);
  EXPECT_EQ(Run(118, {u"P1", int16_t{1}, u"P1", int16_t{1}}), kPaneCmdBadArgument) << "overwrite";
  // The source run is P1 to P3, so inserting at P2 would split the very pages being copied.
  EXPECT_EQ(Run(118, {u"P1", int16_t{3}, u"P2", int16_t{2}}), kPaneCmdBadArgument) << "insert";
  EXPECT_EQ(Run(118, {u"P1", int16_t{1}, u"P1", int16_t{3}}), kPaneCmdBadArgument) << "mode 3";
  // Three pages from P98 would need P100, though the destination P97 to P99 would fit.
  EXPECT_EQ(Run(118, {u"P98", int16_t{3}, u"P97", int16_t{1}}), kPaneCmdBadArgument)
      << "past the end";
  // Two copies of one page starting at B8 would need a ninth background page.
  EXPECT_EQ(Run(118, {u"B1", int16_t{1}, u"B8", int16_t{1}, int16_t{2}}), kPaneCmdBadArgument)
      << "past the last background page";
  // The refusals must come before anything is written, so both pages keep their own figure and P3
  // stays empty.
  EXPECT_EQ(TagsOf(PageSlot(1)), std::vector<int32_t>{1});
  EXPECT_EQ(TagsOf(PageSlot(2)), std::vector<int32_t>{2});
  EXPECT_TRUE(TagsOf(PageSlot(3)).empty());
}

// The repetition count is 1 at first, then the count of the last copy
// that gave one.
TEST_F(MacroPagesTest, CopyWithoutARepeatCountRepeatsTheLastOneGiven) {
  // The three copies below build on each other: the first runs before a count was given, the
  // second gives 3 and the third relies on it.
  Tag(PageSlot(1), 1);
  ASSERT_EQ(Run(118, {u"P1", int16_t{1}, u"P10", int16_t{1}}), 0u);
  EXPECT_EQ(TagsOf(PageSlot(10)), std::vector<int32_t>{1});
  EXPECT_TRUE(TagsOf(PageSlot(11)).empty()) << "one copy at first";

  // Three repeats of a single page fill P20, P21 and P22, one copy after the other.
  ASSERT_EQ(Run(118, {u"P1", int16_t{1}, u"P20", int16_t{1}, int16_t{3}}), 0u);
  for (int n = 20; n <= 22; ++n) EXPECT_EQ(TagsOf(PageSlot(n)), std::vector<int32_t>{1}) << n;
  EXPECT_TRUE(TagsOf(PageSlot(23)).empty());
  EXPECT_EQ(pane->GetCurrentPage(), PageSlot(22)) << "the last copy is shown";

  // No count is given here, so the 3 of the copy before applies and P30 to P32 are filled.
  ASSERT_EQ(Run(118, {u"P1", int16_t{1}, u"P30", int16_t{1}}), 0u);
  for (int n = 30; n <= 32; ++n) EXPECT_EQ(TagsOf(PageSlot(n)), std::vector<int32_t>{1}) << n;
  EXPECT_TRUE(TagsOf(PageSlot(33)).empty());
  // A hundred copies from P40 would have to reach P139, far beyond the 99 pages.
  EXPECT_EQ(Run(118, {u"P1", int16_t{1}, u"P40", int16_t{1}, int16_t{100}}), kPaneCmdBadArgument);
}

TEST_F(MacroPagesTest, InsertingThatPushesFiguresOutAsksFirst) {
  // Inserting one page at P5 moves the later pages back by one, so the figure on P99 is what would
  // be lost.
  Tag(PageSlot(1), 1);
  Tag(PageSlot(99), 99);
  // Answer 2 declines: the command ends with an error code and P99 keeps its figure. Answer 5,
  // given further down, lets the same command go ahead.
  AnswerQuestions(2);
  EXPECT_EQ(Run(118, {u"P1", int16_t{1}, u"P5", int16_t{2}}), 0x2020CE9u);
  ASSERT_EQ(sink->questions, std::vector<LONG>{0x2021129});
  EXPECT_EQ(TagsOf(PageSlot(99)), std::vector<int32_t>{99});
  AnswerQuestions(5);
  EXPECT_EQ(Run(118, {u"P1", int16_t{1}, u"P5", int16_t{2}}), 0u);
  EXPECT_EQ(TagsOf(PageSlot(5)), std::vector<int32_t>{1});
  EXPECT_TRUE(TagsOf(PageSlot(99)).empty()) << "the last page was pushed out";
}

TEST_F(MacroPagesTest, MovingIntoItsRunOrRightBehindItIsRefused) {
  for (int n = 1; n <= 3; ++n) Tag(PageSlot(n), n);
  // P1 to P3 lie within the moved run and P4 directly behind it, where a move would leave the
  // order as it is. These cases give the no-target code, not the bad-argument code that copying
  // gives.
  const struct {
    const char16_t* destination;
    uint32_t code;
  } cases[] = {{u"P1", kPaneCmdNoTarget},
               {u"P2", kPaneCmdNoTarget},
               {u"P3", kPaneCmdNoTarget},
               {u"P4", kPaneCmdNoTarget}};
  for (const auto& c : cases) {
    EXPECT_EQ(Run(527, {u"P1", int16_t{3}, c.destination}), c.code);
  }
  EXPECT_EQ(Run(527, {u"P1", int16_t{3}}), kPaneCmdMissing);
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(TagsOf(PageSlot(n)), std::vector<int32_t>{n});

  // P1 is taken out first, so the old P2 and P3 close up to places 1 and 2, and the moved page
  // lands in place 3, just before P4.
  ASSERT_EQ(Run(527, {u"P1", int16_t{1}, u"P4"}), 0u);
  EXPECT_EQ(TagsOf(PageSlot(1)), std::vector<int32_t>{2});
  EXPECT_EQ(TagsOf(PageSlot(3)), std::vector<int32_t>{1}) << "moved before the old P4";
  EXPECT_EQ(pane->GetCurrentPage(), PageSlot(3)) << "the moved page is shown";
}

// A run moved into the other kind pushes as many pages out of the end of
// that kind; when one of them holds figures the document asks first, even
// for a single page.
TEST_F(MacroPagesTest, MovingIntoTheOtherKindAsksBeforePushingFiguresOut) {
  // The filled slot is the last one of the kind that receives the page: P99 for the pages, slot 8
  // for the background pages.
  const struct {
    const char* name;
    int filledSlot;
    std::vector<MacroArgValue> args;
    int movedTo;
  } cases[] = {{"into the pages", PageSlot(99), {u"B1", int16_t{1}, u"P5"}, PageSlot(5)},
               {"into the background pages", 8, {u"P1", int16_t{1}, u"B5"}, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Background pages use their own number as slot, so slot 1 is B1. The source is always of the
    // kind opposite to the destination.
    const int source = c.filledSlot == 8 ? PageSlot(1) : 1;
    Tag(source, 1);
    Tag(c.filledSlot, 2);
    AnswerQuestions(2);
    // The list gathers the questions of earlier runs, so it is emptied to show the one asked in
    // this round.
    sink->questions.clear();
    EXPECT_EQ(Run(527, c.args), 0x2020CE9u);
    EXPECT_EQ(sink->questions, std::vector<LONG>{0x2021128});
    EXPECT_EQ(TagsOf(c.filledSlot), std::vector<int32_t>{2}) << "declined: nothing moved";
    EXPECT_EQ(TagsOf(source), std::vector<int32_t>{1});
    AnswerQuestions(5);
    ASSERT_EQ(Run(527, c.args), 0u);
    EXPECT_EQ(TagsOf(c.movedTo), std::vector<int32_t>{1});
  }
  // Two pages starting at B8 would need a B9. The command refuses this as having no target.
  EXPECT_EQ(Run(527, {u"P1", int16_t{2}, u"B8"}), kPaneCmdNoTarget) << "past the background pages";
}

TEST_F(MacroPagesTest, ClearPagesDeclinedKeepsEveryFigure) {
  // The last argument of Tag is the plane: P1 gets figure 1 on plane A and figure 2 on plane B.
  Tag(PageSlot(1), 1, 1);
  Tag(PageSlot(1), 2, 2);
  Tag(PageSlot(2), 3, 1);
  AnswerQuestions(7);
  // Declining here still returns 0, unlike the copy and move commands, so success does not prove
  // that pages were cleared. The figures have to be checked.
  EXPECT_EQ(Run(158, {u"P1", int16_t{2}}), 0u);
  EXPECT_EQ(sink->questions, std::vector<LONG>{0x2020F22}) << "the document's own question";
  EXPECT_EQ(TagsOf(PageSlot(1)), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(TagsOf(PageSlot(2)), std::vector<int32_t>{3});

  AnswerQuestions(5);
  // The letter limits clearing to plane A. Figures 1 and 3 go, and figure 2 on plane B remains.
  ASSERT_EQ(Run(158, {u"P1", int16_t{2}, u"A"}), 0u);
  EXPECT_EQ(TagsOf(PageSlot(1)), std::vector<int32_t>{2}) << "plane B stays";
  EXPECT_TRUE(TagsOf(PageSlot(2)).empty());

  // In order: no pages, more pages than exist, a run from P99 past the end, a plane letter that is
  // not accepted here, and a closing-up argument of 2.
  const struct {
    std::vector<MacroArgValue> args;
  } refused[] = {{{u"P1", int16_t{0}}},
                 {{u"P1", int16_t{100}}},
                 {{u"P99", int16_t{2}}},
                 {{u"P1", int16_t{1}, u"S"}},
                 {{u"P1", int16_t{1}, u"A", int16_t{2}}}};
  for (const auto& c : refused) EXPECT_EQ(Run(158, c.args), kPaneCmdBadArgument);
}

// With argument 3 = 1 a page left empty goes and the pages behind it
// close up.
TEST_F(MacroPagesTest, ClearPagesClosesUpThePagesLeftEmpty) {
  Tag(PageSlot(1), 1, 1);
  Tag(PageSlot(2), 2, 1);
  Tag(PageSlot(2), 3, 2);
  Tag(PageSlot(3), 4, 1);
  AnswerQuestions(5);
  // Clearing plane A on P1 and P2 empties P1 and leaves figure 3 on P2. P1 is removed, so P2
  // becomes P1 and P3 becomes P2. Figure 4 lies on plane A too but survives, because P3 is outside
  // the run.
  ASSERT_EQ(Run(158, {u"P1", int16_t{2}, u"A", int16_t{1}}), 0u);
  EXPECT_EQ(TagsOf(PageSlot(1)), std::vector<int32_t>{3}) << "the emptied first page went";
  EXPECT_EQ(TagsOf(PageSlot(2)), std::vector<int32_t>{4});
  EXPECT_TRUE(TagsOf(PageSlot(3)).empty());
}

TEST_F(MacroPagesTest, ChangingPlanesSwapsEachFigureOnce) {
  Tag(PageSlot(1), 1, 1);
  Tag(PageSlot(1), 2, 2);
  Tag(PageSlot(1), 3, 3);
  // Each figure must be mapped from the plane it had at the start. Changing A to B and then B to A
  // in two passes would send figure 1 back to A and give planes 1, 1, 3 instead of 2, 1, 3.
  ASSERT_EQ(Run(531, {u"P1", u"AB", u"BA"}), 0u);
  EXPECT_EQ(PlanesOf(PageSlot(1)), (std::vector<int>{2, 1, 3}));
  // A source letter may not repeat, both lists must be equally long, and S is not accepted as a
  // plane to change.
  const struct {
    const char16_t* from;
    const char16_t* to;
  } refused[] = {{u"AA", u"BC"}, {u"A", u"BC"}, {u"AB", u"B"}, {u"AS", u"BC"}};
  for (const auto& c : refused) {
    SCOPED_TRACE(std::string(c.from, c.from + std::char_traits<char16_t>::length(c.from)));
    EXPECT_EQ(Run(531, {u"P1", c.from, c.to}), kPaneCmdBadArgument);
  }
  EXPECT_EQ(Run(531, {u"P1", u"A"}), kPaneCmdMissing);
  EXPECT_EQ(PlanesOf(PageSlot(1)), (std::vector<int>{2, 1, 3}));
}

TEST_F(MacroPagesTest, TheSpecialPageReadsAsR) {
  ASSERT_EQ(Run(377), 0u);
  EXPECT_EQ(ReturnedString(), u"P1");
  ASSERT_EQ(Run(557, {u"B2"}), 0u);
  ASSERT_EQ(Run(377), 0u);
  EXPECT_EQ(ReturnedString(), u"B2");
  // The flag is set before the pane goes to the special page and cleared at the end so that the
  // view leaves that state.
  view->SetReferenceEditFlag(1);
  ASSERT_EQ(pane->SetCurrentPage(Doc()->GetSpecialPageIndex()), 1);
  ASSERT_EQ(Run(377), 0u);
  EXPECT_EQ(ReturnedString(), u"R");
  view->SetReferenceEditFlag(0);
}

// While the view shows its page layout, the current page is the layout's:
// a background page switches the layout to the background pages and a
// page back to the pages.
TEST_F(MacroPagesTest, InThePageLayoutTheCurrentPageIsTheLayouts) {
  view->SetLayoutSubMode(CLayoutDisplay::kNormalPages);
  const int shown = pane->GetCurrentPage();
  // The layout numbers pages by their own number and background pages from -7 to 0: P5 is 5, and
  // B2 is 2 - 8 = -6.
  const struct {
    const char16_t* page;
    int16_t layout;
    int activePage;
  } cases[] = {{u"P5", CLayoutDisplay::kNormalPages, 5},
               {u"B2", CLayoutDisplay::kBackPages, 2 - 8},
               {u"P7", CLayoutDisplay::kNormalPages, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.page, c.page + 2));
    ASSERT_EQ(Run(557, {c.page}), 0u);
    EXPECT_EQ(view->GetLayoutSubMode(), c.layout);
    EXPECT_EQ(view->GetLayoutActivePage(), c.activePage);
    ASSERT_EQ(Run(377), 0u);
    EXPECT_EQ(ReturnedString(), c.page);
  }
  // Command 557 moved the layout's active page three times, but the pane's own page must not
  // follow.
  EXPECT_EQ(pane->GetCurrentPage(), shown) << "the edit pane stays where it was";
  view->SetLayoutSubMode(0);
}

// A document without a view has no pane for the page and plane commands.
TEST_F(MacroPagesTest, WithoutAPaneThePageCommandsRaiseNoTarget) {
  ViewTestDocument unviewed(*container);
  CMacroCommandSet* alone = MacroCommandsOf(unviewed.get());
  ASSERT_NE(alone, nullptr);
  // Without this check the refusals below could have another cause than the absent pane.
  ASSERT_EQ(alone->GetTargetPane(), nullptr);
  // Commands that need arguments get usable ones, so the code returned comes from the absent pane
  // and not from argument checks.
  const struct {
    int32_t number;
    std::vector<MacroArgValue> args;
  } cases[] = {{118, {u"P1", int16_t{1}, u"P2", int16_t{1}}},
               {527, {u"P1", int16_t{1}, u"P5"}},
               {158, {u"P1", int16_t{1}}},
               {531, {u"P1", u"A", u"B"}},
               {30, {int32_t{1}}},
               {174, {}},
               {338, {}},
               {417, {u"A"}},
               {177, {}},
               {663, {}},
               {363, {}},
               {377, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(RunOn(alone, c.number, c.args), kPaneCmdNoTarget);
  }
}

// A name fills the 17 units of its slot; the rest is cut.
TEST_F(MacroPagesTest, APlaneNameOfTwentyCharactersReadsBackAsItsFirstSeventeen) {
  const std::u16string name = u"ABCDEFGHIJKLMNOPQRST";
  // The long name is accepted rather than refused; the loss of its last three characters shows
  // only when it is read back.
  ASSERT_EQ(Run(575, {u"C", name}), 0u);
  ASSERT_EQ(Run(380, {u"C"}), 0u);
  const auto& params = Result().ParamValues();
  ASSERT_EQ(params.size(), 2u);
  EXPECT_EQ(std::get<std::u16string>(params[0].value), u"C");
  EXPECT_EQ(std::get<std::u16string>(params[1].value), name.substr(0, 17));

  // Names set by number with command 29 are cut in the same way and read back with 319. Numbers 0
  // and 9 lie outside the accepted range.
  ASSERT_EQ(Run(29, {int16_t{2}, name}), 0u);
  ASSERT_EQ(Run(319, {int16_t{2}}), 0u);
  ASSERT_EQ(Result().ParamValues().size(), 2u);
  EXPECT_EQ(std::get<int32_t>(Result().ParamValues()[0].value), 2);
  EXPECT_EQ(std::get<std::u16string>(Result().ParamValues()[1].value), name.substr(0, 17));
  EXPECT_EQ(Run(29, {int16_t{9}, name}), kPaneCmdBadArgument);
  EXPECT_EQ(Run(29), kPaneCmdMissing);
  EXPECT_EQ(Run(319, {int16_t{0}}), kPaneCmdBadArgument);
}

TEST_F(MacroPagesTest, APlaneNameNeedsExactlyOneLetterOfAToN) {
  // S and V are letters other plane commands accept, but they have no name to set, and two letters
  // at once are refused as well.
  for (const char16_t* letter : {u"S", u"V", u"AB", u""}) {
    EXPECT_EQ(Run(575, {letter, u"x"}), kPaneCmdBadArgument);
  }
  EXPECT_EQ(Run(575, {u"A"}), kPaneCmdMissing);
}

TEST_F(MacroPagesTest, BackgroundPagesShownComeFromTheirDigits) {
  // Characters that are not digits are passed over. Digit n sets bit n - 1, so 1 and 2 give 0x1 +
  // 0x2 = 0x3.
  ASSERT_EQ(Run(174, {u"1x2"}), 0u);
  EXPECT_EQ(pane->GetViewBackPages(), 0x3);
  ASSERT_EQ(Run(338), 0u);
  EXPECT_EQ(ReturnedString(), u"12");
  ASSERT_EQ(Run(174, {u""}), 0u);
  EXPECT_EQ(pane->GetViewBackPages(), 0xFF) << "all eight";

  // A pane stepping through figures shows no planes of its own.
  pane->SetType(CEditPane::kKindFigureStepping);
  // The codes differ by command, so callers cannot test for a single one in this state.
  const struct {
    int32_t number;
    uint32_t code;
  } stepping[] = {{174, 0x2020C06}, {338, 0x20209B9}, {363, 0x2020C06}, {339, 0x2020C06},
                  {390, 0x2020C06}, {377, 0x2020C06}, {30, 0x2020BC2}};
  // Command 30 gets an argument because without one it would report the missing argument, and the
  // code for the pane's state would not be seen.
  for (const auto& c : stepping) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(Run(c.number, c.number == 30 ? std::vector<MacroArgValue>{int32_t{1}}
                                           : std::vector<MacroArgValue>{}),
              c.code);
  }
  pane->SetType(CEditPane::kKindEdit);
  // The commands refused while stepping must not have changed the mask the edit pane had before.
  EXPECT_EQ(pane->GetViewBackPages(), 0xFF);

  // The document takes a page set of 5 pages and 2 background pages.
  FDMPAGESET other{};
  ASSERT_TRUE(FdmCreatePageSet(Doc()->GetStore(), &other, 5 + 2 + 2, 1));
  std::array<int32_t, 4> handles{};
  for (int i = 0; i < 4; ++i) handles[i] = static_cast<int32_t>(other.blocks[i]);
  // From here on the document has two background pages, so digit 3 names none of them, and the
  // mask for all of them shrinks from 0xFF to 0x3.
  Doc()->ChangePageSet(handles, 5, 2);
  ASSERT_EQ(Back(), 2);
  EXPECT_EQ(Run(174, {u"3"}), kPaneCmdBadArgument);
  ASSERT_EQ(Run(174, {u""}), 0u);
  EXPECT_EQ(pane->GetViewBackPages(), 0x3);
}

TEST_F(MacroPagesTest, ViewAndSelectPlanes) {
  // The input plane is set first because the select planes must include it: with A as input AB is
  // accepted, while BC is refused further down.
  ASSERT_EQ(Run(417, {u"A"}), 0u);
  ASSERT_EQ(Run(663, {u"AB"}), 0u);
  // Without an argument the command shows every plane, the background pages and the view objects.
  ASSERT_EQ(Run(177), 0u);
  ASSERT_EQ(Run(339), 0u);
  std::u16string all;
  // The mask has 16 bits: 14 for the planes A to N and two for S and V.
  FormatPlaneLetters(0xFFFF, &all);
  EXPECT_EQ(ReturnedString(), all) << "every plane with S and V";
  ASSERT_EQ(Run(390), 0u);
  EXPECT_EQ(ReturnedString(), u"AB") << "the select planes kept";
  EXPECT_EQ(pane->GetDisplayView(), 1);

  // V switches the view objects for this pane and for panes to come; S the
  // background pages.
  ASSERT_EQ(Run(177, {u"AB"}), 0u);
  EXPECT_EQ(pane->GetDisplayView(), 0);
  EXPECT_EQ(TheDravApp().Settings().lastPaneDisplayView, 0);
  ASSERT_EQ(Run(339), 0u);
  EXPECT_EQ(ReturnedString(), u"AB");
  ASSERT_EQ(Run(177, {u"ASV"}), 0u);
  EXPECT_EQ(pane->GetDisplayView(), 1);
  EXPECT_EQ(TheDravApp().Settings().lastPaneDisplayView, 1);
  ASSERT_EQ(Run(339), 0u);
  EXPECT_EQ(ReturnedString(), u"ASV");
  // Hiding plane B also took it out of the select planes, which were AB before. A plane that is
  // not shown cannot stay selectable.
  ASSERT_EQ(Run(390), 0u);
  EXPECT_EQ(ReturnedString(), u"A") << "select planes shown only";
  ASSERT_EQ(Run(663, {u"AB"}), 0u);

  EXPECT_EQ(Run(663, {u"AS"}), kPaneCmdBadArgument);
  EXPECT_EQ(Run(663, {u"BC"}), kPaneCmdBadArgument) << "no input plane among them";
  // Showing C alone would hide the input plane A, so it is refused, while AC keeps A visible and
  // is accepted.
  EXPECT_EQ(Run(177, {u"C"}), kPaneCmdBadArgument);
  ASSERT_EQ(Run(177, {u"AC"}), 0u);
  ASSERT_EQ(Run(390), 0u);
  EXPECT_EQ(ReturnedString(), u"A") << "select planes shown only";
  // Without an argument all 14 planes become selectable, 0x3FFF. The hidden ones are shown as
  // well, since a selectable plane must be visible.
  ASSERT_EQ(Run(663), 0u);
  EXPECT_EQ(pane->GetSelectPlanes(), 0x3FFF);
  EXPECT_EQ(pane->GetViewPlaneMask() & 0x3FFF, 0x3FFF);
  EXPECT_EQ(Run(417, {u"S"}), kPaneCmdBadArgument);
  // The refused S left the input plane as it was.
  ASSERT_EQ(Run(363), 0u);
  EXPECT_EQ(ReturnedString(), u"A");

  // The letters before one the parser refuses still count.
  ASSERT_EQ(Run(417, {u"BC?D"}), 0u);
  ASSERT_EQ(Run(363), 0u);
  EXPECT_EQ(ReturnedString(), u"BC");
  ASSERT_EQ(Run(390), 0u);
  EXPECT_EQ(ReturnedString().substr(0, 3), u"ABC") << "the input planes become selectable";
  EXPECT_EQ(Run(417), kPaneCmdMissing);
}

// While the document keeps plane settings per page, the planes and
// background pages set go with the page the pane shows.
TEST_F(MacroPagesTest, PerPagePlaneSettingsStayWithTheirPage) {
  // Per-page settings are switched on before any planes are set, so the later commands write to
  // the shown page's own record. They are switched off at the end.
  ASSERT_EQ(Run(576, {int16_t{1}}), 0u);
  ASSERT_TRUE(Doc()->HasPerPagePlaneSettings());
  ASSERT_EQ(Run(557, {u"P2"}), 0u);
  // Digits 1 and 3 set bits 0 and 2, which gives 0x1 + 0x4 = 0x5 in the record of P2.
  ASSERT_EQ(Run(174, {u"13"}), 0u);
  ASSERT_EQ(Run(663, {u"A"}), 0u);
  const PagePlaneSettings* second = Doc()->GetPageObject(PageSlot(2));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->backPages, 0x5);
  EXPECT_EQ(second->selectPlanes, 0x1);
  // P3 was not shown while the settings changed, so its record still has all background pages.
  EXPECT_EQ(Doc()->GetPageObject(PageSlot(3))->backPages, PagePlaneSettings::kAllBackPages);

  // Going to P3 and back to P2 shows that the pane takes over the settings of the page it changes
  // to, rather than keeping its last ones.
  ASSERT_EQ(Run(557, {u"P3"}), 0u);
  ASSERT_EQ(Run(338), 0u);
  EXPECT_EQ(ReturnedString(), u"12345678");
  ASSERT_EQ(Run(557, {u"P2"}), 0u);
  ASSERT_EQ(Run(338), 0u);
  EXPECT_EQ(ReturnedString(), u"13");
  ASSERT_EQ(Run(390), 0u);
  EXPECT_EQ(ReturnedString(), u"A");
  ASSERT_EQ(Run(576, {int16_t{0}}), 0u);
}

TEST_F(MacroPagesTest, APageBehindIsShownByItsNumber) {
  // The first argument switches the page behind on or off; the second is a page number counted
  // from 1, stored as a page slot.
  ASSERT_EQ(Run(30, {int32_t{1}, int32_t{3}}), 0u);
  EXPECT_EQ(pane->GetBackPageOverlap(), 1);
  EXPECT_EQ(pane->GetBackPageOverlapPage(), PageSlot(3));
  ASSERT_EQ(Run(30, {int32_t{0}}), 0u);
  EXPECT_EQ(pane->GetBackPageOverlap(), 0);
  EXPECT_EQ(pane->GetBackPageOverlapPage(), PageSlot(3)) << "kept without a number";
  // The switch accepts 0 or 1, and the page number must lie within the document's 1 to 99.
  const struct {
    std::vector<MacroArgValue> args;
    uint32_t code;
  } refused[] = {{{}, kPaneCmdMissing},
                 {{int32_t{2}}, kPaneCmdBadArgument},
                 {{int32_t{1}, int32_t{0}}, kPaneCmdBadArgument},
                 {{int32_t{1}, int32_t{100}}, kPaneCmdBadArgument}};
  for (const auto& c : refused) EXPECT_EQ(Run(30, c.args), c.code);
  // The refused calls asked for the page to be switched on, so it must still be off with the
  // earlier page number kept.
  EXPECT_EQ(pane->GetBackPageOverlap(), 0);
  EXPECT_EQ(pane->GetBackPageOverlapPage(), PageSlot(3));
}

TEST_F(MacroPagesTest, PerPagePlaneSettingsToggleAndReachTheHost) {
  // The starting value is read rather than assumed, because without an argument the command flips
  // it: 0 becomes 1, anything else becomes 0.
  const int32_t before = Doc()->GetPageRegist();
  ASSERT_EQ(Run(576), 0u);
  EXPECT_EQ(Doc()->GetPageRegist(), before ? 0 : 1);
  EXPECT_EQ(Doc()->HasPerPagePlaneSettings(), before == 0);
  // The change is passed on to the host exactly once, under code 6.
  ASSERT_EQ(hostSettings.size(), 1u);
  EXPECT_EQ(hostSettings[0].code, 6);
  ASSERT_EQ(Run(381), 0u);
  EXPECT_EQ(std::get<int32_t>(Result().ArgValues().at(0).value), before ? 0 : 1);
  EXPECT_EQ(Run(576, {int16_t{2}}), kPaneCmdBadArgument);
  // A refused value must not reach the host, so the count is still 1.
  EXPECT_EQ(hostSettings.size(), 1u);
}

// The edit region belongs to the program's one edit setup, which every
// document and test shares: the test starts without one and gives back
// what it found, whichever tests ran before and run after.
class NoEditRegionWhileAlive {
 public:
  // Page and region are saved in the initialiser list, before the body overwrites the region. The
  // setup must outlive this object, which keeps a plain pointer to it.
  explicit NoEditRegionWhileAlive(CEditSetup* setup)
      : setup_(setup), page_(setup->m_editPage), region_(setup->m_editRegion) {
    // A region with all four edges unplaced counts as none, which is why command 383 reports an
    // error for it below.
    constexpr int32_t kNone = CEditSetup::kUnplaced;
    setup_->SetEditArea(page_, RECT{kNone, kNone, kNone, kNone});
  }
  // Restoring in the destructor also covers a failed ASSERT, which leaves the test early.
  ~NoEditRegionWhileAlive() { setup_->SetEditArea(page_, region_); }
  // A copy would put the saved region back a second time, possibly over a newer one, so copying is
  // ruled out.
  NoEditRegionWhileAlive(const NoEditRegionWhileAlive&) = delete;
  NoEditRegionWhileAlive& operator=(const NoEditRegionWhileAlive&) = delete;

 private:
  CEditSetup* setup_;
  int16_t page_;
  RECT region_;
};

TEST_F(MacroPagesTest, TheEditRegionIsKeptAndReadBack) {
  ASSERT_NE(Doc()->GetEditSetup(), nullptr);
  // The object needs a name: an unnamed temporary would end with this statement and restore the
  // old region at once.
  const NoEditRegionWhileAlive noRegion(Doc()->GetEditSetup());
  EXPECT_EQ(Run(383), 0x2020C14u) << "none set";
  // The lambda is called on the spot with user coordinates (10, 20) and converts them to document
  // units for the point object.
  auto* point = [&](double x, double y) {
    return commands->NewPointObject(POINT{Doc()->FromUserX(x), Doc()->FromUserY(y)});
  }(10, 20);
  auto* second = commands->NewPointObject(POINT{Doc()->FromUserX(30), Doc()->FromUserY(40)});
  // The same point for both corners would span no area, so it is refused.
  EXPECT_EQ(Run(605, {u"P2", point, point}), kPaneCmdBadArgument) << "equal corners";
  ASSERT_EQ(Run(605, {u"P2", point, second}), 0u);
  ASSERT_EQ(Run(383), 0u);
  const auto& params = Result().ParamValues();
  ASSERT_EQ(params.size(), 3u);
  EXPECT_EQ(std::get<std::u16string>(params[0].value), u"P2");
  const FDMPOINT first = PointOf(params[1]);
  const FDMPOINT last = PointOf(params[2]);
  // A difference of one unit is allowed for rounding in the conversion between document and user
  // coordinates.
  EXPECT_NEAR(first.x, Doc()->FromUserX(10), 1);
  EXPECT_NEAR(first.y, Doc()->FromUserY(20), 1);
  EXPECT_NEAR(last.x, Doc()->FromUserX(30), 1);
  EXPECT_NEAR(last.y, Doc()->FromUserY(40), 1);

  FDMRECT area{};
  Doc()->GetWorkArea(&area);
  // This corner lies 100 units beyond the right edge of the work area, which has its own code,
  // apart from the one for bad arguments.
  auto* outside = commands->NewPointObject(POINT{area.right + 100, area.bottom});
  EXPECT_EQ(Run(605, {u"P3", point, outside}), 0x2020C04u);
  EXPECT_EQ(Run(605, {u"P3", point}), kPaneCmdMissing);
  // Both refused calls named P3, so reading back P2 shows that neither replaced the stored region.
  ASSERT_EQ(Run(383), 0u);
  EXPECT_EQ(std::get<std::u16string>(Result().ParamValues()[0].value), u"P2") << "kept";
  // The test created these point objects and gives up its references once no command needs them
  // any more.
  outside->Release();
  point->Release();
  second->Release();
}

}  // namespace
