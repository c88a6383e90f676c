// The page commands: the page dialogs they fill (answered for the user),
// the "Pages" methods they call with the chosen pages, the page shown
// afterwards, the messages that stop them, and the selection copied or
// spread over pages through the layout set-up.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "ApplicationViewMode.h"
#include "CommandLayer.h"
#include "FrameTestSupport.h"
#include "PageCommands.h"
#include "PageCopyDialog.h"
#include "PageDeleteDialog.h"
#include "PageInsertDialog.h"
#include "PageMoveDialog.h"
#include "bwpre/Errors.h"
#include "zidu/Dialog.h"

namespace {

using coretest::FakeScriptObject;
using coretest::IntegersOf;
using coretest::LongValue;
using frametest::AnswerLong;
using frametest::AnswerObject;

// Background page k of the component is k - 8.
constexpr int32_t kBackgroundPage0 = 0;

// The commands run against script objects faked here: SetUp wires document, pages, range, window,
// pane and layout together, a test sets their properties, runs a command by number and compares
// the recorded calls. Page numbers follow the component throughout: normal pages are 1 to 99,
// background pages -7 to 0. Dialogs number background pages 1 to 8 when the user answers, so a
// test converts between the two by 8.
class PageCommands : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // The texts are short stand-alone words because the tests compare them through Texts() to tell
    // which message stopped a command.
    const core::MessageRecord records[] = {
        {0x02030CAF, 4, u"Error", u"no figure", 0xCAF, 1, u"", 0},
        {0x02030DF7, 1, u"Question", u"last page full", 0xDF7, 2, u"", 0},
        {0x02031151, 4, u"Error", u"after 99", 0x1151, 3, u"", 0},
        {0x02031152, 4, u"Error", u"after 0", 0x1152, 4, u"", 0},
        {0x02031252, 4, u"Error", u"too few", 0x1252, 5, u"", 0},
        {0x02020FC1, 4, u"Error", u"no room", 0x0FC1, 6, u"", 0},
    };
    core::InstallMessageRecords(records);
    document = &OpenDocument();
    pages = &Object();
    // Handlers that do nothing let the call succeed while the fake still records its arguments. A
    // test that needs a failure replaces the handler later.
    for (const char16_t* method : {u"Insert", u"Delete", u"Move", u"Copy"}) {
      pages->On(method, [](const auto&, SprValue*) {});
    }
    document->On(u"Pages", [this](const auto&, SprValue* result) { AnswerObject(result, pages); });
    document->On(u"LastFigurePageNumber",
                 [this](const std::vector<const SprValue*>& args, SprValue* result) {
                   // Argument 0 asks for the last normal page with figures, another value for the
                   // last background page. The members are read when the call happens, so a test
                   // can change them between two commands.
                   AnswerLong(result, SprToInteger(args.at(0)) == 0 ? lastNormal : lastBackground);
                 });
    range = &Object();
    Select(0);
    document->ObjectProperty(u"Range", range);
    window = &Global(u"Window");
    panes = &Object();
    pane = &Object();
    window->On(u"Panes", [this](const auto&, SprValue* result) { AnswerObject(result, panes); });
    panes->On(u"Current", [this](const auto&, SprValue* result) { AnswerObject(result, pane); });
    Show(1, 1);
    layout = &Object();
    layout->Property(u"Mode", LongValue(1));
    layout->Property(u"ActivePage", LongValue(1));
    layout->On(u"xbwAddSelectFigToPage", [](const auto&, SprValue*) {});
    window->ObjectProperty(u"LayoutSetup", layout);
    // The template id is noted before the answer, so a cancelled dialog is recorded too. With no
    // reply set, each dialog is cancelled.
    BwSetDialogResponder([this](CDialog& dialog) -> INT_PTR {
      shownIds.push_back(static_cast<CBxDialog&>(dialog).TemplateId());
      return reply ? reply(dialog) : IDCANCEL;
    });
  }
  // The responder holds a pointer to this fixture, so it has to go before the fixture does. The
  // view mode is reset because it is set outside the fixture and one test switches it to the
  // layout display, which would otherwise leak into the next test.
  void TearDown() override {
    BwSetDialogResponder(nullptr);
    core::SetApplicationViewMode(core::kNormalViewMode, false);
    core::CommandLayerCleanup();
    FrameTest::TearDown();
  }

  // The pane shows page (component numbering) of the kind 1 or 2.
  void Show(int32_t page, int32_t kind) {
    pane->Property(u"ViewPage", LongValue(page));
    pane->Property(u"EditPageMode", LongValue(kind));
  }
  void Select(int32_t count) { range->Property(u"Count", LongValue(count)); }
  // Reads back what a command wrote to the pane; without a write it is still the page given to
  // Show.
  int32_t ViewPage() { return pane->Get(u"ViewPage").ToLong(); }
  // The arguments of each call of a member, as integers.
  static std::vector<std::vector<int32_t>> Calls(const FakeScriptObject& object,
                                                 const char16_t* member) {
    std::vector<std::vector<int32_t>> all;
    for (const coretest::FakeCall* call : object.CallsOf(member)) all.push_back(IntegersOf(*call));
    return all;
  }
  // Answers the next dialogs with OK after fill has edited their fields. The cast is to a
  // reference, so a dialog of another type throws instead of being filled wrongly. The reply stays
  // in place until it is replaced, and locals that fill captures by reference must still be alive
  // when a command runs.
  template <typename Dialog, typename Fill>
  void Reply(Fill fill) {
    reply = [fill](CDialog& dialog) -> INT_PTR {
      fill(dynamic_cast<Dialog&>(dialog));
      return IDOK;
    };
  }

  FakeScriptObject* document = nullptr;
  FakeScriptObject* pages = nullptr;
  FakeScriptObject* range = nullptr;
  FakeScriptObject* window = nullptr;
  FakeScriptObject* panes = nullptr;
  FakeScriptObject* pane = nullptr;
  FakeScriptObject* layout = nullptr;
  // -9 lies below the lowest background page, -7, and stands for "no page of this kind holds
  // figures".
  int32_t lastNormal = -9;
  int32_t lastBackground = -9;
  std::function<INT_PTR(CDialog&)> reply;
  std::vector<UINT> shownIds;
};

// Pages.Delete takes the first page, a page count and the close-up flag. Pages 5 to 3 are put in
// order and give 3, count 3. Background pages 1 to 2 give 1 - 8 = -7, count 2, and background page
// 8 gives 0, count 1.
TEST_F(PageCommands, DeletingOrdersTheChosenPagesAndConvertsBackgroundPages) {
  struct Case {
    int32_t kind, first, last, closeUp;
    std::vector<int32_t> deleted;
  };
  const Case cases[] = {
      {1, 5, 3, 1, {3, 3, 1}},
      {1, 3, 5, 0, {3, 3, 0}},
      {2, 1, 2, 1, {-7, 2, 1}},
      {2, 8, 8, 0, {0, 1, 0}},
  };
  Show(4, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << ":" << c.first << "-" << c.last);
    pages->calls.clear();
    int32_t offeredPage = 0, offeredKind = 0, offeredMode = 0;
    // The offered values are saved before they are overwritten, since the dialog object carries
    // both the proposal and the answer.
    Reply<core::CPageDeleteDialog>([&](core::CPageDeleteDialog& d) {
      offeredPage = d.m_firstPage;
      offeredKind = d.m_pageKind;
      offeredMode = d.m_mode;
      d.m_pageKind = c.kind;
      d.m_firstPage = c.first;
      d.m_lastPage = c.last;
      d.m_closeUp = c.closeUp;
    });
    EXPECT_EQ(core::RunCommand(28), shared::kCommandDone);
    // Show ran once before the loop, so page 4 being offered again in later rounds also shows that
    // the earlier deletions left the displayed page alone.
    EXPECT_EQ(offeredPage, 4);
    EXPECT_EQ(offeredKind, 1);
    EXPECT_EQ(offeredMode, core::kPageDeleteMode);
    EXPECT_EQ(Calls(*pages, u"Delete"), std::vector<std::vector<int32_t>>{c.deleted});
  }
  // A cancelled dialog deletes nothing and answers the cancel.
  pages->calls.clear();
  reply = nullptr;
  EXPECT_EQ(core::RunCommand(28), shared::kCommandCancelled);
  EXPECT_TRUE(pages->calls.empty());
  EXPECT_EQ(shownIds.back(), core::kPageDeleteDialogId);
}

// The dialog opens at the displayed page 6, but the user's position 4 decides both the insertion
// and the page shown afterwards. The last background page with figures is converted for the
// dialog: -3 + 8 = 5.
TEST_F(PageCommands, InsertingShowsTheFirstInsertedPageAndOffersTheLastFigurePages) {
  Show(6, 1);
  lastNormal = 12;
  lastBackground = -3;
  // This dialog is not shown; it just holds copies of the offered fields, because the real one
  // belongs to the command.
  core::CPageInsertDialog offered;
  Reply<core::CPageInsertDialog>([&](core::CPageInsertDialog& d) {
    offered.m_pageKind = d.m_pageKind;
    offered.m_position = d.m_position;
    offered.m_lastNormalUsed = d.m_lastNormalUsed;
    offered.m_lastBackgroundUsed = d.m_lastBackgroundUsed;
    d.m_count = 3;
    d.m_position = 4;
  });
  EXPECT_EQ(core::RunCommand(78), shared::kCommandDone);
  EXPECT_EQ(offered.m_position, 6);
  EXPECT_EQ(offered.m_lastNormalUsed, 12);
  EXPECT_EQ(offered.m_lastBackgroundUsed, 5);
  EXPECT_EQ(Calls(*pages, u"Insert"), (std::vector<std::vector<int32_t>>{{4, 3}}));
  EXPECT_EQ(ViewPage(), 4);
  // No figure page of a kind is offered as 0.
  lastNormal = -9;
  lastBackground = -9;
  // The same reply runs again and refreshes the saved values. Without the special case, -9 would
  // reach the dialog as -9 for normal pages and -1 for background pages.
  EXPECT_EQ(core::RunCommand(78), shared::kCommandDone);
  EXPECT_EQ(offered.m_lastNormalUsed, 0);
  EXPECT_EQ(offered.m_lastBackgroundUsed, 0);
}

// The target is the page in front of which the range lands. Moving 2 to 3 before 6 takes two pages
// away ahead of it, so page 3 ends at 6 + 3 - 3 - 1 = 5. Between kinds the offset is kept whole:
// -6 is the second page of -7 to -6 and ends at 10 + 1 = 11, and normal page 5 ends at -5 + 1 =
// -4.
TEST_F(PageCommands, MovingFollowsTheDisplayedPageToItsNewPlace) {
  struct Case {
    int32_t shown, shownKind;
    int32_t sourceKind, first, last, targetKind, target;
    std::vector<int32_t> moved;
    int32_t shownAfter;
  };
  const Case cases[] = {
      // Behind the moved range: destination + t - last - 1.
      {3, 1, 1, 2, 3, 1, 6, {6, 2, 3}, 5},
      // In front of it: t + destination - first.
      {3, 1, 1, 2, 3, 1, 1, {1, 2, 3}, 2},
      // The displayed page was not moved.
      {7, 1, 1, 2, 3, 1, 6, {6, 2, 3}, 7},
      // Background pages 1..2 (-7..-6) shown at -6, onto normal page 10.
      {-6, 2, 2, 1, 2, 1, 10, {10, -7, -6}, 11},
      // Normal pages 4..5 onto background page 3 (-5) while 5 is shown.
      {5, 1, 1, 4, 5, 2, 3, {-5, 4, 5}, -4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << "-" << c.last << " to " << c.target);
    pages->calls.clear();
    Show(c.shown, c.shownKind);
    Reply<core::CPageMoveDialog>([&](core::CPageMoveDialog& d) {
      // The proposal arrives in component numbering, for example -6 for a background page, while
      // the answer set below uses 1 to 8.
      EXPECT_EQ(d.m_firstPage, c.shown);
      EXPECT_EQ(d.m_sourceKind, c.shownKind);
      d.m_sourceKind = c.sourceKind;
      d.m_firstPage = c.first;
      d.m_lastPage = c.last;
      d.m_targetKind = c.targetKind;
      d.m_targetPage = c.target;
    });
    EXPECT_EQ(core::RunCommand(1709), shared::kCommandDone);
    EXPECT_EQ(shownIds.back(), core::kPageMoveDialogId);
    EXPECT_EQ(Calls(*pages, u"Move"), std::vector<std::vector<int32_t>>{c.moved});
    EXPECT_EQ(ViewPage(), c.shownAfter);
  }
}

// Each inserted copy in front of the view pushes it on by the size of the range: 7 + 2 pages * 2
// times = 11. The result is capped at the last page of the kind: 90 + 5 * 3 = 105 becomes 99, and
// -5 + 2 * 4 = 3 becomes 0. Method 1 is sent as insert flag 1, method 2 as 0.
TEST_F(PageCommands, InsertedCopiesInFrontPushTheDisplayedPageOnUpToTheLastPage) {
  struct Case {
    int32_t shown, shownKind;
    int32_t kind, first, last, target, method, times;
    std::vector<int32_t> copied;
    int32_t shownAfter;
  };
  const Case cases[] = {
      {7, 1, 1, 4, 5, 2, 1, 2, {2, 4, 5, 1, 2}, 11},
      {90, 1, 1, 4, 8, 2, 1, 3, {2, 4, 8, 1, 3}, 99},
      // After the displayed page, or overwriting: the view stays.
      {7, 1, 1, 4, 5, 9, 1, 2, {9, 4, 5, 1, 2}, 7},
      {7, 1, 1, 4, 5, 2, 2, 2, {2, 4, 5, 0, 2}, 7},
      // Background page 3 (-5) shown; copies of 1..2 inserted before 2.
      {-5, 2, 2, 1, 2, 2, 1, 4, {-6, -7, -6, 1, 4}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.shown << ": " << c.first << "-" << c.last);
    pages->calls.clear();
    Show(c.shown, c.shownKind);
    Reply<core::CPageCopyDialog>([&](core::CPageCopyDialog& d) {
      d.m_sourceKind = c.kind;
      d.m_targetKind = c.kind;
      d.m_firstPage = c.first;
      d.m_lastPage = c.last;
      d.m_targetPage = c.target;
      d.m_method = c.method;
      d.m_times = c.times;
    });
    EXPECT_EQ(core::RunCommand(1710), shared::kCommandDone);
    EXPECT_EQ(shownIds.back(), core::kPageCopyDialogId);
    EXPECT_EQ(Calls(*pages, u"Copy"), std::vector<std::vector<int32_t>>{c.copied});
    EXPECT_EQ(ViewPage(), c.shownAfter);
  }
}

// Command 253 inserts at the displayed page, 254 behind it, so 254 has no place to go on 99 or 0
// while 253 still works on 99. The question depends on the displayed kind alone: with -3 shown, a
// last background page of -1 asks nothing although normal page 99 is full. In these cases answer 5
// goes on, while IDOK and IDCANCEL stop the insertion.
TEST_F(PageCommands, OnePageInsertionsStopAtTheLastPageAndAskWhenItHoldsFigures) {
  struct Case {
    uint32_t command;
    int32_t shown, kind, lastNormal, lastBackground, userAnswer;
    std::vector<std::u16string> texts;
    int result;
    std::vector<std::vector<int32_t>> inserted;
  };
  const Case cases[] = {
      {253, 5, 1, 10, -9, IDOK, {}, 1, {{5, 1}}},
      {254, 5, 1, 10, -9, IDOK, {}, 1, {{6, 1}}},
      {254, 99, 1, 10, -9, IDOK, {u"after 99"}, 2, {}},
      {254, kBackgroundPage0, 2, 10, -9, IDOK, {u"after 0"}, 2, {}},
      {253, 99, 1, 10, -9, IDOK, {}, 1, {{99, 1}}},
      {253, 40, 1, 99, -9, 5, {u"last page full"}, 1, {{40, 1}}},
      {253, 40, 1, 99, -9, IDOK, {u"last page full"}, 2, {}},
      {254, -3, 2, 99, 0, IDCANCEL, {u"last page full"}, 2, {}},
      {254, -3, 2, 99, -1, IDOK, {}, 1, {{-2, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.command << " on " << c.shown);
    pages->calls.clear();
    // Messages pile up in the fixture, so they are cleared for each case; otherwise Texts() would
    // still hold the previous case's message.
    boxes.clear();
    Show(c.shown, c.kind);
    lastNormal = c.lastNormal;
    lastBackground = c.lastBackground;
    answer = c.userAnswer;
    EXPECT_EQ(core::RunCommand(c.command), c.result);
    EXPECT_EQ(Texts(), c.texts);
    EXPECT_EQ(Calls(*pages, u"Insert"), c.inserted);
    // The view stays on the same number even when the new page goes in at that very place.
    EXPECT_EQ(ViewPage(), c.shown);
  }
}

TEST_F(PageCommands, TheCurrentPageIsDeletedOrEmptiedAndCopiedOverItsNeighbours) {
  Show(4, 1);
  EXPECT_EQ(core::RunCommand(2188), shared::kCommandDone);
  EXPECT_EQ(core::RunCommand(3542), shared::kCommandDone);
  // Both commands use the same method on one page; the last argument, 1 or 0, is what separates
  // deleting with close-up from emptying in place.
  EXPECT_EQ(Calls(*pages, u"Delete"), (std::vector<std::vector<int32_t>>{{4, 1, 1}, {4, 1, 0}}));
  pages->calls.clear();
  EXPECT_EQ(core::RunCommand(3610), shared::kCommandDone);
  EXPECT_EQ(ViewPage(), 3);
  EXPECT_EQ(core::RunCommand(3611), shared::kCommandDone);
  EXPECT_EQ(ViewPage(), 4);
  // The two copies build on each other: 3610 copies 4 over 3 and shows 3, then 3611 copies 3 over
  // 4 and shows 4. Insert flag 0 means the neighbour is overwritten and no page is added.
  EXPECT_EQ(Calls(*pages, u"Copy"),
            (std::vector<std::vector<int32_t>>{{3, 4, 4, 0, 1}, {4, 3, 3, 0, 1}}));
  // Nothing before the first page or after the last page of a kind.
  for (const auto& [command, page, kind] : {std::tuple{3610u, 1, 1}, std::tuple{3610u, -7, 2},
                                            std::tuple{3611u, 99, 1}, std::tuple{3611u, 0, 2}}) {
    SCOPED_TRACE(testing::Message() << command << " on " << page);
    pages->calls.clear();
    Show(page, kind);
    // At the end of a kind the command still answers as done, without a copy and without moving
    // the view. Pages 1 and 0 are adjacent numbers but different kinds, so neither step crosses
    // between them.
    EXPECT_EQ(core::RunCommand(command), shared::kCommandDone);
    EXPECT_TRUE(pages->calls.empty());
    EXPECT_EQ(ViewPage(), page);
  }
}

TEST_F(PageCommands, InTheLayoutDisplayTheActivePageIsEmptiedAndShown) {
  core::SetApplicationViewMode(core::kLayoutViewMode, false);
  Show(4, 1);
  layout->Property(u"ActivePage", LongValue(7));
  EXPECT_EQ(core::RunCommand(3542), shared::kCommandDone);
  // Page 7 comes from the layout's ActivePage; the pane still says 4.
  EXPECT_EQ(Calls(*pages, u"Delete"), (std::vector<std::vector<int32_t>>{{7, 1, 0}}));
  // The copy shows the page through the active page only.
  layout->puts.clear();
  EXPECT_EQ(core::RunCommand(3611), shared::kCommandDone);
  // The copy lands on 5, the page after the pane's page 4, not the one after the active page 7.
  EXPECT_EQ(layout->Get(u"ActivePage").ToLong(), 5);
  EXPECT_EQ(layout->puts, std::vector<std::u16string>{u"ACTIVEPAGE"});
  EXPECT_EQ(ViewPage(), 4);
  // Without a layout set-up nothing is emptied.
  window->ObjectProperty(u"LayoutSetup", nullptr);
  pages->calls.clear();
  // Still answered as done, and there is no fallback to the pane's page 4.
  EXPECT_EQ(core::RunCommand(3542), shared::kCommandDone);
  EXPECT_TRUE(pages->calls.empty());
}

// The layout counts pages in slots, which are component pages plus 8: normal pages 3 to 7 become
// 11 to 15, and background pages 6 to 7 keep their own numbers. The proposal is the following
// page, or the one before it when the last page of the kind is shown: 99 proposes 98, and 0
// proposes -1, which the dialog shows as 7.
TEST_F(PageCommands, CopyingTheSelectionProposesTheNextPageAndSendsPageSlots) {
  struct Case {
    int32_t shown, kind;
    int32_t proposed, proposedShown;
    int32_t chosenKind, first, last;
    std::vector<int32_t> sent;
  };
  const Case cases[] = {
      {5, 1, 6, 6, 1, 7, 3, {11, 15, 0}},
      {99, 1, 98, 98, 1, 98, 98, {106, 106, 0}},
      {kBackgroundPage0, 2, -1, 7, 2, 7, 6, {6, 7, 0}},
      {-7, 2, -6, 2, 1, 1, 1, {9, 9, 0}},
  };
  Select(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "shown " << c.shown);
    layout->calls.clear();
    Show(c.shown, c.kind);
    Reply<core::CPageDeleteDialog>([&](core::CPageDeleteDialog& d) {
      EXPECT_EQ(d.m_mode, core::kCopyToPagesMode);
      EXPECT_EQ(d.m_pageKind, c.kind);
      EXPECT_EQ(d.m_firstPage, c.proposed);
      EXPECT_EQ(d.ShownFirstPage(), c.proposedShown);
      d.m_pageKind = c.chosenKind;
      d.m_firstPage = c.first;
      d.m_lastPage = c.last;
    });
    EXPECT_EQ(core::RunCommand(3429), shared::kCommandDone);
    EXPECT_EQ(Calls(*layout, u"xbwAddSelectFigToPage"), std::vector<std::vector<int32_t>>{c.sent});
  }
  // Without selected figures: the message, no dialog.
  Select(0);
  const size_t dialogs = shownIds.size();
  EXPECT_EQ(core::RunCommand(3429), shared::kCommandDone);
  // The boxes were not cleared in this test, so a single message also proves that the copies above
  // put up none.
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"no figure"});
  EXPECT_EQ(shownIds.size(), dialogs);
}

// Each figure needs a page of its own, starting at the displayed one. Three figures fit from 97
// (97, 98, 99) but not from 98, and from -2 (-2, -1, 0) but not from -1. The call sends the
// starting slot, 97 + 8 = 105, then -1 and 1 where the plain copy sends a last slot and 0.
TEST_F(PageCommands, SpreadingNeedsTwoFiguresAndRoomOnTheRemainingPages) {
  struct Case {
    int32_t shown, layoutMode, selected;
    std::vector<std::u16string> texts;
    std::vector<std::vector<int32_t>> sent;
  };
  const Case cases[] = {
      {5, 1, 1, {u"too few"}, {}},  {98, 1, 3, {u"no room"}, {}}, {97, 1, 3, {}, {{105, -1, 1}}},
      {-2, 2, 3, {}, {{6, -1, 1}}}, {-1, 2, 3, {u"no room"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.selected << " figures on " << c.shown);
    layout->calls.clear();
    boxes.clear();
    Show(c.shown, c.layoutMode);
    // The layout's Mode is set along with the pane's kind so that both agree on normal or
    // background pages.
    layout->Property(u"Mode", LongValue(c.layoutMode));
    Select(c.selected);
    EXPECT_EQ(core::RunCommand(3508), shared::kCommandDone);
    EXPECT_EQ(Texts(), c.texts);
    EXPECT_EQ(Calls(*layout, u"xbwAddSelectFigToPage"), c.sent);
  }
}

// The neighbour is sent as a range of one slot: from page 5, command 3509 sends 4 + 8 = 12 and
// 3510 sends 6 + 8 = 14. At the first or last page of a kind nothing is sent, even though 1 and 0
// are adjacent numbers.
TEST_F(PageCommands, TheSelectionGoesToTheNeighbouringPageSlots) {
  struct Case {
    uint32_t command;
    int32_t shown;
    std::vector<std::vector<int32_t>> sent;
  };
  const Case cases[] = {
      {3509, 5, {{12, 12, 0}}}, {3509, 1, {}},  {3509, -7, {}}, {3509, 0, {{7, 7, 0}}},
      {3510, 5, {{14, 14, 0}}}, {3510, 99, {}}, {3510, 0, {}},  {3510, -7, {{2, 2, 0}}},
  };
  Select(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.command << " on " << c.shown);
    layout->calls.clear();
    // Component numbers below 1 are background pages, so the kind follows from the page.
    Show(c.shown, c.shown < 1 ? 2 : 1);
    EXPECT_EQ(core::RunCommand(c.command), shared::kCommandDone);
    EXPECT_EQ(Calls(*layout, u"xbwAddSelectFigToPage"), c.sent);
  }
  Select(0);
  layout->calls.clear();
  EXPECT_EQ(core::RunCommand(3510), shared::kCommandDone);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"no figure"});
  EXPECT_TRUE(layout->calls.empty());
  // Without a layout set-up the selection commands do nothing.
  window->ObjectProperty(u"LayoutSetup", nullptr);
  Select(3);
  boxes.clear();
  for (uint32_t command : {3429u, 3508u, 3509u, 3510u}) {
    EXPECT_EQ(core::RunCommand(command), shared::kCommandDone);
  }
  EXPECT_TRUE(boxes.empty());
  // The list is not cleared anywhere in this test, so no dialog appeared at all, not even for
  // 3429, which normally opens one.
  EXPECT_TRUE(shownIds.empty());
}

}  // namespace

namespace {

TEST_F(PageCommands, AFailingPageCallIsReportedAndTheSelectionCopyDropsItsFailure) {
  pages->On(u"Delete", [](const auto&, SprValue*) { SprRaiseError(SprErrTypeMismatch); });
  Show(4, 1);
  // The step command reports the failure once and answers as done.
  EXPECT_EQ(core::RunCommand(2188), shared::kCommandDone);
  EXPECT_EQ(boxes.size(), 1u);
  // The dialog command reports it and answers the dialog's result.
  boxes.clear();
  // Just the last page is changed; the first page stays at the offered 4, so the failing call is
  // made for pages 4 to 6.
  Reply<core::CPageDeleteDialog>([](core::CPageDeleteDialog& d) { d.m_lastPage = 6; });
  EXPECT_EQ(core::RunCommand(28), shared::kCommandDone);
  EXPECT_EQ(boxes.size(), 1u);
  // The selection commands drop the component's failure without a message.
  boxes.clear();
  layout->On(u"xbwAddSelectFigToPage",
             [](const auto&, SprValue*) { SprRaiseError(SprErrTypeMismatch); });
  // Two figures are the least that spreading accepts, and from page 4 there is room for both, so
  // 3508 gets as far as the failing call.
  Select(2);
  EXPECT_EQ(core::RunCommand(3510), shared::kCommandDone);
  EXPECT_EQ(core::RunCommand(3508), shared::kCommandDone);
  EXPECT_TRUE(boxes.empty());
  // Two recorded calls show that both commands really reached the layout; an empty message list
  // alone would also fit commands that stopped early.
  EXPECT_EQ(layout->CallsOf(u"xbwAddSelectFigToPage").size(), 2u);
}

}  // namespace
