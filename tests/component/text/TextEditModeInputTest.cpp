// The text input mode's mouse, keys and text-mode commands on frames of a
// document in a view: presses, drags and clicks given to the mode in
// document units as the pane forwards them, keys as the view forwards them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OverlayFixture.h"
#include "TextFrameMaker.h"
#include "UndoFixture.h"
#include "edit/UndoList.h"
#include "figures/FrameRecord.h"
#include "interaction/TextEditMode.h"
#include "interaction/TextEditorBridge.h"
#include "objectmodel/attributes/TextFrameStyle.h"
#include "shared/ByteOrder.h"
#include "shell/DravEvents.h"
#include "shell/services/UnitConversions.h"
#include "text/TextStorageTypes.h"
#include "view/EditPane.h"
#include "win/Input.h"
#include "win/SystemInfo.h"
#include "win/Timer.h"
#include "zemalib/Zema.h"

namespace {

using textmaker::FrameRecipe;
using textmaker::TextOf;

constexpr UINT kShift = CTextEditMode::kShiftKeyBit;
// The code the pending-operation test looks up through Prohibited: expected to be set while the
// operation waits and gone after Escape.
constexpr uint32_t kPendingCode = 0x202005E;

// The tests call the mode's handlers directly and then look at three things: the mode's own state,
// the page's records, and the events collected in sink. Coordinates are in document units, and
// character and caret indices count from 1, so a caret at n + 1 stands after the last of n
// characters.
class TextEditModeInputTest : public undotest::UndoViewTest {
 protected:
  void SetUp() override {
    UndoViewTest::SetUp();
    BwZemaReset();
  }
  void TearDown() override {
    // The mode is left before the base class tears the view and document down, so an edit still
    // open ends while both exist. The menu flag is cleared because the right-press test finishes
    // with it set to 1.
    doc->SetInputMode(1);
    doc->EventState().swallowShortcutMenu = 0;
    BwZemaReset();
    UndoViewTest::TearDown();
  }

  // Returns the new frame's figure index on the page. Recipes are filled by position: the third
  // value is the fit mode, the fourth the direction (1 horizontal, 0 vertical), the fifth the
  // character size in tenths of a point, and the last two place the frame.
  int AddFrame(const FrameRecipe& recipe) { return textmaker::AddFrame(doc, page, recipe); }
  // The mode started with the frame selected (none: nothing selected).
  CTextEditMode* StartMode(int frame = -1) {
    // The selection has to be settled before the mode starts, because starting it with a frame
    // selected opens that frame. Tests that need selected frames with none open start the mode
    // first and select afterwards.
    if (frame >= 0) {
      SelectCurrent({frame});
    } else {
      selection->ClearSlot(CSelectionManager::kCurrentSlot);
    }
    // 50 is the input mode number under which the document supplies a CTextEditMode, which the
    // cast checks. After SetInputMode(1) the tests call StartMode again for a new pointer instead
    // of reusing the old one.
    EXPECT_EQ(doc->SetInputMode(50), 1);
    auto* mode = dynamic_cast<CTextEditMode*>(doc->GetCurrentMode());
    EXPECT_NE(mode, nullptr);
    return mode;
  }
  // The document point at the middle of character index's cell.
  static FDMPOINT CellCentre(CTextEditMode* mode, int index) {
    const int input = mode->GetInputMode();
    // A copy, not a reference: the SetCaret below changes the record, and the old line and index
    // are needed to put the caret back.
    const auto kept = mode->CaretRecord();
    mode->SetInputMode(textcaret::kInputOverwrite);
    mode->SetCaret(1, index);
    const auto& c = mode->CaretRecord();
    // The four edges are copied out before the input mode and caret are restored, as c may refer
    // to the live record. The rectangle is still in layout coordinates here and becomes document
    // units in LayoutToDocRect; document edges of 100 and 300 then give a centre of 200.
    FDMRECT cell{c.left, c.top, c.right, c.bottom};
    mode->SetInputMode(input);
    mode->SetCaret(kept.line, kept.index);
    mode->LayoutToDocRect(&cell);
    return FDMPOINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
  }
  void Click(CTextEditMode* mode, FDMPOINT p, UINT keys = 0) {
    mode->OnLButtonDown(keys, page, p.x, p.y);
    mode->OnLButtonUp(keys, page, p.x, p.y);
  }
  size_t Count(DISPID id) const { return sink->CountOf(id); }
  // Searches from the newest event backwards. The result is null when no such event was sent, and
  // most callers dereference it unchecked, so they ask for events the preceding step must have
  // raised. It points into the sink's own list.
  const RouteEvent* Last(DISPID id) const {
    for (auto it = sink->events.rbegin(); it != sink->events.rend(); ++it) {
      if (it->id == id) return &*it;
    }
    return nullptr;
  }
  // Reads through an editor of its own instead of the mode's, so the text of a frame the mode has
  // closed or never opened can be checked. The editor is ended again at once and leaves no edit
  // session behind.
  std::u16string StoredText(int frame) {
    CTextFrameEditor reader(doc);
    EXPECT_TRUE(reader.OpenFrameAt(page, frame, 3));
    std::u16string text = TextOf(&reader);
    reader.EndEditing(3);
    return text;
  }
};

// A point of the page far from every frame.
constexpr FDMPOINT kEmptySpace{-2000, -2000};

}  // namespace

// ---- Mouse ----

TEST_F(TextEditModeInputTest,
       AThirdPressSoonAndNearSelectsTheLineALaterOrFartherOnePlacesTheCaret) {
  struct Case {
    const char* name;
    DWORD delay;    // after the double click
    int32_t shift;  // of the third press along x, in half double-click widths
    bool line;
  };
  const DWORD time = GetDoubleClickTime();
  const Case cases[] = {{"soon and near", 0, 0, true},
                        {"at the time limit", time, 0, true},
                        {"later", time + 1, 0, false},
                        {"farther", 0, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int frame = AddFrame({u"ab cd\ref gh"});
    // The two presses that matter fall on the 'b' of "ab". Counting from 1, the word covers 1 to
    // 2, the space is 3, "cd" is 4 to 5 and the paragraph end is 6.
    CTextEditMode* mode = StartMode(frame);
    ASSERT_TRUE(mode->IsOpen());
    const FDMPOINT at = CellCentre(mode, 2);
    // Moves the clock on so that this case's double click does not follow closely on the presses
    // of the case before.
    BwAdvanceClock(2000);
    mode->OnLButtonDblClk(0, page, at.x, at.y);
    ASSERT_TRUE(mode->HasTextSelection());
    EXPECT_EQ(mode->TextSelection().start, 1);  // the word "ab"
    // The limit itself still counts as soon: a delay equal to the double-click time selects the
    // line, and one millisecond more places the caret.
    BwAdvanceClock(c.delay);
    // Multiplied before halving, so an odd shift is not cut short: with a double-click width of 4,
    // a shift of 3 gives 6, one and a half widths and so outside the near range.
    const int32_t dx = c.shift * GetSystemMetrics(SM_CXDOUBLECLK) / 2;
    mode->OnLButtonDown(0, page, at.x + dx, at.y);
    mode->OnLButtonUp(0, page, at.x + dx, at.y);
    if (c.line) {
      ASSERT_TRUE(mode->HasTextSelection());
      EXPECT_EQ(mode->TextSelection().start, 1);
      EXPECT_EQ(mode->TextSelection().end, 6);  // "ab cd" and its paragraph end
      EXPECT_EQ(Last(kEventXbwRangeUnitChanged)->args.at(0).lVal, CTextFrameEditor::kUnitLine);
    } else {
      EXPECT_FALSE(mode->HasTextSelection());
    }
    // Ends this case's edit. The frame itself stays on the page, and the next case works on a
    // newly added one through the index AddFrame returns.
    doc->SetInputMode(1);
  }
}

TEST_F(TextEditModeInputTest, AClickOnEmptySpaceEndsTheEditAndDragsOutANewFrameThatOpens) {
  const int frame = AddFrame({u"abc"});
  CTextEditMode* mode = StartMode(frame);
  mode->SetCaret(1, 4);
  mode->TypeChar(u'd');
  const int figures = doc->GetFigureCount(page);
  // One press does two jobs: it commits the open frame and then begins dragging out a new one.
  // That is why the stored text can be checked while the drag is still in progress.
  mode->OnLButtonDown(0, page, kEmptySpace.x, kEmptySpace.y);
  EXPECT_FALSE(mode->IsOpen());
  EXPECT_EQ(mode->GetLastEndCode(), CTextFrameEditor::kEndCommit);
  EXPECT_EQ(StoredText(frame), u"abcd");
  EXPECT_EQ(mode->GetDragState(), CTextEditMode::kDragNewFrame);
  EXPECT_EQ(mode->GetPhase(), CTextEditMode::kPhaseTracking);
  mode->OnMouseMove(0, page, kEmptySpace.x + 3000, kEmptySpace.y + 1500);
  mode->OnLButtonUp(0, page, kEmptySpace.x + 3000, kEmptySpace.y + 1500);
  ASSERT_EQ(doc->GetFigureCount(page), figures + 1);
  EXPECT_TRUE(mode->IsOpen());
  // Figure indices count from 0 and a new figure goes to the end, so its index equals the count
  // taken before the press.
  EXPECT_EQ(mode->OpenFrameIndex(), figures);
  const FDMRECT r = mode->OpenFrameRect();
  EXPECT_EQ(r.left, kEmptySpace.x);
  EXPECT_EQ(r.top, kEmptySpace.y);
  EXPECT_EQ(r.right, kEmptySpace.x + 3000);
  EXPECT_EQ(r.bottom, kEmptySpace.y + 1500);
  EXPECT_EQ(mode->GetDragState(), CTextEditMode::kDragNone);
}

TEST_F(TextEditModeInputTest,
       ADraggedOutFrameTakesTheStyleOfNewFramesAndEntersThePageAsAnUndoStep) {
  // The style of new frames: 20-point characters 3 points apart in two
  // columns 5 points apart, a transparent frame.
  CTextFrameStyle* style = doc->GetTextFrameStyle();
  style->m_values.charSize = 200;
  style->m_values.lineSpacing = 30;
  style->m_values.columnCount = 2;
  style->m_values.columnSpacing = 50;
  style->m_values.element22 = 1;
  CTextEditMode* mode = StartMode();
  const int figures = doc->GetFigureCount(page);
  const int groups = Manager()->GetActiveList()->GetGroupCount();
  mode->OnLButtonDown(0, page, kEmptySpace.x, kEmptySpace.y);
  // No move is sent between press and release, so the frame's far corner comes from the release
  // point alone.
  mode->OnLButtonUp(0, page, kEmptySpace.x + 6000, kEmptySpace.y + 3000);
  ASSERT_EQ(doc->GetFigureCount(page), figures + 1);
  ASSERT_TRUE(mode->IsOpen());
  EXPECT_EQ(mode->OpenFrameIndex(), figures);
  EXPECT_EQ(Manager()->GetActiveList()->GetGroupCount(), groups + 1);
  const std::vector<uint8_t> r = PageRecords(page).back();
  // The size is masked out of its 16-bit word before comparing, so bits outside the mask do not
  // disturb the check. Record fields hold internal units, hence the conversion of the expected
  // tenths of a point.
  EXPECT_EQ(shared::ReadU16LE(r.data() + figures::kTextFrameCharSizeAt) & textstore::kAttrSizeMask,
            TenthPointToInternal(200));
  EXPECT_EQ(shared::ReadI16LE(r.data() + figures::kTextFrameLineSpacingAt),
            TenthPointToInternal(30));
  EXPECT_EQ(shared::ReadU16LE(r.data() + figures::kTextFrameColumnCountAt), 2);
  EXPECT_EQ(shared::ReadI16LE(r.data() + figures::kTextFrameColumnGapAt), TenthPointToInternal(50));
  EXPECT_EQ(shared::ReadU16LE(r.data() + figures::kTextFrameTransparencyAt),
            figures::kTextFrameTransparent);
  EXPECT_EQ(mode->CaretRecord().line, 1);
  EXPECT_EQ(mode->CaretRecord().index, 1);
  // Undoing the frame's entry and the text typed into it leaves the page
  // as it was.
  mode->TypeChar(u'a');
  // Leaving the mode ends the edit, so the typed text is settled in the undo list before the steps
  // are counted. The number of steps is measured, not assumed, and the loop undoes exactly that
  // many.
  doc->SetInputMode(1);
  ASSERT_EQ(doc->GetFigureCount(page), figures + 1);
  const int steps = Manager()->GetActiveList()->GetGroupCount() - groups;
  EXPECT_GE(steps, 1);
  for (int i = 0; i < steps; ++i) Manager()->Undo(0);
  EXPECT_EQ(doc->GetFigureCount(page), figures);
}

TEST_F(TextEditModeInputTest, AClickIntoAnotherFrameCommitsTheOpenOneAndOpensTheOtherAtThePoint) {
  const int first = AddFrame({u"abc"});
  const int second = AddFrame({u"wxyz", 0, 0, 1, textmaker::kSizeTenths, true, -4000, -16000});
  CTextEditMode* mode = StartMode(first);
  mode->SetCaret(1, 1);
  mode->TypeChar(u'Q');
  // The cell of 'y' in the second frame, measured with that frame open.
  CTextFrameEditor measurer(doc);
  // A second editor measures the cell because the mode still has the first frame open. It closes
  // the frame before the click, so the mode is the one to open it. 'y' is character 3 of "wxyz".
  ASSERT_TRUE(measurer.OpenFrameAt(page, second, 3));
  measurer.SetInputMode(textcaret::kInputOverwrite);
  measurer.SetCaret(1, 3);
  FDMRECT cell{measurer.CaretRecord().left, measurer.CaretRecord().top,
               measurer.CaretRecord().right, measurer.CaretRecord().bottom};
  measurer.LayoutToDocRect(&cell);
  measurer.EndEditing(3);
  const FDMPOINT y{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};

  Click(mode, y);
  EXPECT_EQ(StoredText(first), u"Qabc");
  ASSERT_TRUE(mode->IsOpen());
  EXPECT_EQ(mode->OpenFrameIndex(), second);
  // The caret stands before or after the character hit.
  EXPECT_GE(mode->CaretRecord().index, 3);
  EXPECT_LE(mode->CaretRecord().index, 4);
}

TEST_F(TextEditModeInputTest, APressOnSelectedTextClearsItWhenReleasedAndStartsATextDragWhenMoved) {
  const int frame = AddFrame({u"abcdef"});
  CTextEditMode* mode = StartMode(frame);
  mode->SetCaret(1, 2);
  // Three steps from caret 2 select "bcd", so the centre of character 3 lies inside the selection.
  for (int i = 0; i < 3; ++i) mode->MoveCaretExtend(textcaret::kMoveForward);
  ASSERT_TRUE(mode->HasTextSelection());
  const FDMPOINT c = CellCentre(mode, 3);

  mode->OnLButtonDown(0, page, c.x, c.y);
  EXPECT_EQ(mode->GetDragState(), CTextEditMode::kDragOnSelection);
  // The press leaves the selection standing because it may turn out to be the start of a text
  // drag; a release without a move is what decides for a plain click.
  EXPECT_TRUE(mode->HasTextSelection());
  mode->OnLButtonUp(0, page, c.x, c.y);
  EXPECT_FALSE(mode->HasTextSelection());
  EXPECT_GE(mode->CaretRecord().index, 3);
  EXPECT_LE(mode->CaretRecord().index, 4);

  // The first half cleared the selection, so it is built again. The text has not changed, so the
  // point c still lies within it.
  mode->SetCaret(1, 2);
  for (int i = 0; i < 3; ++i) mode->MoveCaretExtend(textcaret::kMoveForward);
  mode->OnLButtonDown(0, page, c.x, c.y);
  mode->OnMouseMove(0, page, c.x + 500, c.y);
  EXPECT_EQ(mode->GetDragState(), CTextEditMode::kDragSelectedText);
  mode->OnLButtonUp(0, page, c.x + 500, c.y);
  EXPECT_TRUE(mode->HasTextSelection());
  EXPECT_EQ(mode->GetDragState(), CTextEditMode::kDragNone);
}

TEST_F(TextEditModeInputTest, ARightPressDuringASelectionDragRestoresTheAnchor) {
  const int frame = AddFrame({u"abcdef"});
  CTextEditMode* mode = StartMode(frame);
  const FDMPOINT from = CellCentre(mode, 2);
  const FDMPOINT to = CellCentre(mode, 5);
  mode->OnLButtonDown(0, page, from.x, from.y);
  // The anchor is read back after the press and not assumed, since a press in the middle of a cell
  // may put the caret on either side of the character.
  const int anchor = mode->CaretRecord().index;
  mode->OnMouseMove(0, page, to.x, to.y);
  ASSERT_EQ(mode->GetDragState(), CTextEditMode::kDragSelection);
  ASSERT_TRUE(mode->HasTextSelection());
  // The pane's window holds the mouse capture for the length of the drag, and the right press must
  // release it along with the selection.
  EXPECT_EQ(GetCapture(), activePane->m_hWnd);
  EXPECT_EQ(Last(kEventGuidance)->args.at(0).lVal, 9);
  EXPECT_EQ(Last(kEventXbwRangeStatusChanged)->args.at(0).lVal, 1);

  EXPECT_EQ(mode->OnRButtonDown(0, page, to.x, to.y), 1);
  EXPECT_FALSE(mode->HasTextSelection());
  EXPECT_EQ(mode->CaretRecord().index, anchor);
  EXPECT_EQ(mode->GetPhase(), CTextEditMode::kPhaseIdle);
  EXPECT_EQ(GetCapture(), nullptr);
  // The context menu that follows the press is suppressed.
  EXPECT_EQ(doc->EventState().swallowShortcutMenu, 1);
}

TEST_F(TextEditModeInputTest, TheContextMenuFollowsWhatIsSelected) {
  const int frame = AddFrame({u"abc"});
  CTextEditMode* mode = StartMode();
  ASSERT_FALSE(mode->IsOpen());
  mode->OnContextMenu(page, 10, 20);
  // The first argument names the menu and depends on the state: 0x13E with no frame open, 0x13D
  // with a frame open and nothing selected in it, 0x13F with text selected. The next two pass the
  // position on unchanged.
  EXPECT_EQ(Last(kEventShortcutMenuRequired)->args.at(0).lVal, 0x13E);
  EXPECT_EQ(Last(kEventShortcutMenuRequired)->args.at(1).lVal, 10);
  EXPECT_EQ(Last(kEventShortcutMenuRequired)->args.at(2).lVal, 20);
  EXPECT_EQ(Last(kEventShortcutMenuRequired)->args.at(3).lVal, 1);
  Click(mode, CellCentre(mode, 1));
  ASSERT_FALSE(mode->IsOpen());  // no frame open: the click above was outside
  doc->SetInputMode(1);
  mode = StartMode(frame);
  mode->OnContextMenu(page, 0, 0);
  EXPECT_EQ(Last(kEventShortcutMenuRequired)->args.at(0).lVal, 0x13D);
  mode->SetCaret(1, 1);
  mode->MoveCaretExtend(textcaret::kMoveForward);
  mode->OnContextMenu(page, 0, 0);
  EXPECT_EQ(Last(kEventShortcutMenuRequired)->args.at(0).lVal, 0x13F);
  const size_t menus = Count(kEventShortcutMenuRequired);
  // With the flag set beforehand the request is swallowed, so the number of menu events must stay
  // the same.
  doc->EventState().swallowShortcutMenu = 1;
  mode->OnContextMenu(page, 0, 0);
  EXPECT_EQ(Count(kEventShortcutMenuRequired), menus);
}

TEST_F(TextEditModeInputTest, TheCursorFollowsTheZoneShiftAndTheDirectionOfAnotherFrame) {
  const int open = AddFrame({u"abc"});
  AddFrame({u"x", 0, 0, 1, textmaker::kSizeTenths, true, -4000, -16000});  // horizontal
  AddFrame({u"y", 0, 0, 0, textmaker::kSizeTenths, true, -4000, -9000});   // vertical
  CTextEditMode* mode = StartMode(open);
  struct Case {
    const char* name;
    FDMPOINT at;
    UINT keys;
    int cursor;
  };
  // Shift inside the open frame gives the same cursor, 70, as empty space. Over a closed frame the
  // shape depends on that frame's direction: the point (-3000, -15000) lies in the horizontal
  // frame placed at (-4000, -16000).
  const Case cases[] = {
      {"inside", {-12000, -14000}, 0, 71},
      {"inside with Shift", {-12000, -14000}, kShift, 70},
      {"over a horizontal frame", {-3000, -15000}, 0, 73},
      {"over a vertical frame", {-3000, -8000}, 0, 74},
      {"over nothing", kEmptySpace, 0, 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A value no case expects, so that a shape left over from the case before cannot pass for a
    // new one.
    activePane->SetCursorShape(-1);
    mode->OnMouseMove(c.keys, page, c.at.x, c.at.y);
    EXPECT_EQ(activePane->GetCursorShape(), c.cursor);
  }
  doc->SetInputMode(1);
  // Repeats the inside case with a vertical frame open: the expected cursor is then 72 where the
  // horizontal one gave 71.
  const int vertical = AddFrame({u"v", 0, 0, 0, textmaker::kSizeTenths, true, -16000, -8000});
  mode = StartMode(vertical);
  mode->OnMouseMove(0, page, -12000, -6000);
  EXPECT_EQ(activePane->GetCursorShape(), 72);
}

// ---- Keys ----

TEST_F(TextEditModeInputTest, ASpaceWhileDraggingActsAsTheReleaseNotAsACharacter) {
  CTextEditMode* mode = StartMode();
  const int figures = doc->GetFigureCount(page);
  mode->OnLButtonDown(0, page, kEmptySpace.x, kEmptySpace.y);
  mode->OnMouseMove(0, page, kEmptySpace.x + 2000, kEmptySpace.y + 1000);
  // The key is given the same point as the last move and ends the drag there, as a button release
  // would. The new frame must therefore open empty, without the space in its text.
  EXPECT_EQ(mode->OnKeyDown(VK_SPACE, 1, 0, page, kEmptySpace.x + 2000, kEmptySpace.y + 1000), 1);
  ASSERT_EQ(doc->GetFigureCount(page), figures + 1);
  ASSERT_TRUE(mode->IsOpen());
  EXPECT_EQ(mode->GetPhase(), CTextEditMode::kPhaseIdle);
  EXPECT_EQ(TextOf(mode), u"");
  // With no drag a space is typed.
  mode->OnKeyDown(VK_SPACE, 1, 0, page, 0, 0);
  EXPECT_EQ(TextOf(mode), u" ");
}

TEST_F(TextEditModeInputTest, APendingOperationIsCancelledByEscapeKeptByArrowsAndIgnoresOtherKeys) {
  const int frame = AddFrame({u"abc"});
  CTextEditMode* mode = StartMode(frame);
  // Both commands leave the mode waiting for a further step. The loop depends on Escape bringing
  // the mode fully back, since the next round starts from the same frame and text.
  for (int command : {5615, 5626}) {
    SCOPED_TRACE(command);
    mode->SetCaret(1, 1);
    const size_t locks = Count(kEventXbwCurrentWindowLock);
    EXPECT_EQ(doc->RunTextCommand(command), 1);
    EXPECT_TRUE(mode->IsOperationPending());
    EXPECT_TRUE(Prohibited(kPendingCode));
    ASSERT_EQ(Count(kEventXbwCurrentWindowLock), locks + 1);
    EXPECT_EQ(Last(kEventXbwCurrentWindowLock)->args.at(0).boolVal, VARIANT_TRUE);
    EXPECT_EQ(Last(kEventGuidance)->args.at(0).lVal, 72);

    EXPECT_EQ(mode->OnKeyDown(VK_RIGHT, 1, 0, page, 0, 0), 1);
    EXPECT_EQ(mode->CaretRecord().index, 2);
    EXPECT_TRUE(mode->IsOperationPending());
    // A return of 0 means the key was not taken, against 1 for the arrow and Escape. Both the
    // key-down and the character message are tried, as either could otherwise lead to typing.
    EXPECT_EQ(mode->OnKeyDown('A', 1, 0, page, 0, 0), 0);
    EXPECT_EQ(mode->OnChar('a', 1, 0, page), 0);
    EXPECT_EQ(TextOf(mode), u"abc");
    EXPECT_TRUE(mode->IsOperationPending());

    EXPECT_EQ(mode->OnKeyDown(VK_ESCAPE, 1, 0, page, 0, 0), 1);
    EXPECT_FALSE(mode->IsOperationPending());
    EXPECT_FALSE(Prohibited(kPendingCode));
    EXPECT_EQ(Last(kEventXbwCurrentWindowLock)->args.at(0).boolVal, VARIANT_FALSE);
    EXPECT_EQ(Last(kEventXbwRenewEditMode)->args.at(0).iVal, doc->GetEditModeOf(50));
  }
}

TEST_F(TextEditModeInputTest, DeleteWithNoFrameOpenDeletesTheSelectedFigures) {
  const int frame = AddFrame({u"abc"});
  AddFrame({u"keep", 0, 0, 1, textmaker::kSizeTenths, true, -4000, -16000});
  CTextEditMode* mode = StartMode();
  // Selected after the mode has started, because selecting first would open the frame and Delete
  // would then act on its text.
  SelectCurrent({frame});
  ASSERT_FALSE(mode->IsOpen());
  EXPECT_EQ(mode->OnKeyDown(VK_DELETE, 1, 0, page, 0, 0), 1);
  ASSERT_EQ(doc->GetFigureCount(page), 1);
  // The second frame moves from index 1 to 0 once the first is gone, so reading index 0 shows that
  // the right figure was deleted.
  EXPECT_EQ(StoredText(0), u"keep");
}

TEST_F(TextEditModeInputTest, Command5007DeletesTheOpenFrameOnceAlsoWhenTheEndRemovedIt) {
  struct Case {
    const char* name;
    std::u16string text;
    int fitMode;
  };
  // Ending the edit of an empty frame with fit mode 1 already removes it from the page. The
  // command must notice this, or it would delete whichever figure has moved into that index.
  const Case cases[] = {{"an empty frame that follows its text", u"", 1},
                        {"a fixed frame with text", u"abc", 0},
                        {"a fixed empty frame", u"", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int frame = AddFrame({c.text, 0, c.fitMode});
    // Added directly behind the frame as a witness. In the second case, for example, the frame is
    // figure 1 and this one 2; after a single deletion this one is 1, while a second deletion at
    // the same index would take it.
    AddFrame({u"keep", 0, 0, 1, textmaker::kSizeTenths, true, -4000, -16000});
    const int figures = doc->GetFigureCount(page);
    CTextEditMode* mode = StartMode(frame);
    ASSERT_TRUE(mode->IsOpen());
    EXPECT_EQ(doc->RunTextCommand(5007), 1);
    EXPECT_FALSE(mode->IsOpen());
    ASSERT_EQ(doc->GetFigureCount(page), figures - 1);
    EXPECT_EQ(StoredText(frame), u"keep");
    doc->SetInputMode(1);
  }
}

TEST_F(TextEditModeInputTest, Command5612OverThreeSelectedFramesAnnouncesTheInputStyleOnce) {
  const int a = AddFrame({u"a"});
  const int b = AddFrame({u"b", 0, 0, 1, textmaker::kSizeTenths, true, -4000, -16000});
  const int c = AddFrame({u"c", 0, 0, 1, textmaker::kSizeTenths, true, -4000, -9000});
  CTextEditMode* mode = StartMode();
  SelectCurrent({a, b, c});
  const size_t before = Count(kEventXbwInputStyleChanged);
  doc->RunTextCommand(5612);
  EXPECT_FALSE(mode->IsOpen());
  // One announcement for the whole run, not one for each of the three frames. The single frame
  // styled afterwards adds one more, which makes two.
  EXPECT_EQ(Count(kEventXbwInputStyleChanged), before + 1);
  SelectCurrent({a});
  doc->RunTextCommand(5612);
  EXPECT_EQ(Count(kEventXbwInputStyleChanged), before + 2);
}

// 5612 on frames selected while none is open puts the change text-frame
// style onto each of them as one undo step: one undo gives both back byte
// for byte, redo styles them again, and the selection stays.
TEST_F(TextEditModeInputTest, Command5612OverSelectedFramesIsOneUndoStep) {
  const int a = AddFrame({u"one"});
  const int b = AddFrame({u"two", 0, 0, 1, textmaker::kSizeTenths, true, -4000, -16000});
  CTextFrameStyle* style = doc->GetChangeTextFrameStyle();
  // Elements marked unset are passed over when the style is applied. Marking them all and then
  // clearing the mark of the character size makes the size the one element the command changes.
  for (int32_t& unset : style->m_unset) unset = 1;
  style->m_values.charSize = 180;
  style->m_unset[CTextFrameStyle::kCharSizeElement] = 0;
  StartMode();
  SelectCurrent({a, b});
  const auto before = PageRecords(page);
  const int groups = Manager()->GetHistoryCount();
  EXPECT_EQ(doc->RunTextCommand(5612), 1);
  // Reads the records anew at each call, so it shows the page as it now is. The pointer from
  // data() is used within the same full expression, while the returned records are still alive.
  auto sizeOf = [this](int frame) {
    return InternalToTenthPoint(
        shared::ReadU16LE(PageRecords(page)[frame].data() + figures::kTextFrameCharSizeAt) &
        textstore::kAttrSizeMask);
  };
  EXPECT_EQ(sizeOf(a), 180);
  EXPECT_EQ(sizeOf(b), 180);
  EXPECT_EQ(StoredText(a), u"one");
  EXPECT_EQ(Manager()->GetHistoryCount(), groups + 1);
  EXPECT_EQ(selection->GetSelectionCount(CSelectionManager::kCurrentSlot), 2);
  const auto styled = PageRecords(page);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
  Manager()->Redo();
  EXPECT_EQ(PageRecords(page), styled);
}

// 5611 reads a selected frame into the change text-frame style and keeps
// the frame and its text.
TEST_F(TextEditModeInputTest, Command5611ReadsTheSelectedFrameIntoTheChangeStyle) {
  const int a = AddFrame({u"one", 0, 0, 1, 180});
  CTextFrameStyle* style = doc->GetChangeTextFrameStyle();
  // Set to a value other than the frame's 180, so that finding 180 afterwards shows it was read
  // from the frame.
  style->m_values.charSize = 100;
  StartMode();
  SelectCurrent({a});
  const int figures = doc->GetFigureCount(page);
  EXPECT_EQ(doc->RunTextCommand(5611), 1);
  EXPECT_EQ(style->m_values.charSize, 180);
  EXPECT_FALSE(style->IsUnset(CTextFrameStyle::kCharSizeElement));
  EXPECT_EQ(doc->GetFigureCount(page), figures);
  EXPECT_EQ(StoredText(a), u"one");
}

TEST_F(TextEditModeInputTest, MarkedCommandsOnASimpleFrameRaiseTheSimpleFrameError) {
  // Built by the editor itself and not by a textmaker recipe, because this test needs a frame in
  // simple form, which the assertion on IsSimpleForm confirms. Draw puts it last on the page,
  // hence the index count - 1.
  CTextFrameEditor maker(doc);
  maker.ApplyTextSetup();
  std::vector<uint8_t> record = maker.CreateFrameRecord(FDMRECT{-16000, -16000, -8000, -10000}, 0);
  ASSERT_FALSE(record.empty());
  Draw(record);
  const int frame = doc->GetFigureCount(page) - 1;
  CTextEditMode* mode = StartMode(frame);
  ASSERT_TRUE(mode->IsOpen());
  ASSERT_TRUE(mode->IsSimpleForm());
  for (int command : {5076, 5083, 5084, 5087, 5651, 5652, 5701, 5702}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(seltest::RaisedCode([&] { doc->RunTextCommand(command); }), 0x2020B46u);
  }
  // An unmarked command passes.
  EXPECT_EQ(seltest::RaisedCode([&] { doc->RunTextCommand(5107); }), 0u);
}

TEST_F(TextEditModeInputTest, Command5751WithoutATextSelectionAsksTheHost) {
  const int frame = AddFrame({u"abc"});
  StartMode(frame);
  doc->RunTextCommand(5751);
  const RouteEvent* asked = Last(kEventXbwInquire);
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(asked->args.at(0).lVal, 0x2020E06);
}

TEST_F(TextEditModeInputTest, ARunOverSelectedFramesOutsideTheModeAnnouncesTheInputStyleOnce) {
  const int a = AddFrame({u"a"});
  const int b = AddFrame({u"b", 0, 0, 1, textmaker::kSizeTenths, true, -4000, -16000});
  const int c = AddFrame({u"c", 0, 0, 1, textmaker::kSizeTenths, true, -4000, -9000});
  ASSERT_EQ(doc->GetInputModeType(), 1);
  struct Case {
    int command;
    size_t changedGroup;  // the argument of the event that is set
  };
  for (const Case& k : {Case{5612, 1}, Case{5251, 0}}) {
    SCOPED_TRACE(k.command);
    // Selected again for each command, so the second run does not depend on what the first left
    // selected.
    SelectCurrent({a, b, c});
    const size_t before = Count(kEventXbwInputStyleChanged);
    EXPECT_EQ(doc->ExecuteEditCommandNumber(k.command), 1);
    ASSERT_EQ(Count(kEventXbwInputStyleChanged), before + 1);
    const RouteEvent* announced = Last(kEventXbwInputStyleChanged);
    // Checks each argument, so that exactly one flag is set: argument 1 for command 5612 and
    // argument 0 for 5251.
    for (size_t i = 0; i < announced->args.size(); ++i) {
      EXPECT_EQ(announced->args[i].boolVal != VARIANT_FALSE, i == k.changedGroup) << i;
    }
  }
  // A command that changes no style announces nothing.
  const size_t before = Count(kEventXbwInputStyleChanged);
  doc->ExecuteEditCommandNumber(5401);
  EXPECT_EQ(Count(kEventXbwInputStyleChanged), before);
}
