// The text-frame editor on frames of a document in a view: opening and
// writing back through the text input mode and as a worker, the editor's
// single undo step, the in-text selection and held-key deletion, typing
// and attribute editing, and the input method through the input-method
// library's test facilities.
#include <gtest/gtest.h>

#include "TextFrameEditingFixture.h"

namespace {

using textcaret::kMoveBack;
using textcaret::kMoveForward;

using textmaker::Face;
using textmaker::FrameRecipe;
using textmaker::kSizeTenths;

// Characters whose cells are several pixels wide in the pane.
constexpr int kLargeTenths = 480;
// These pairs name opposite states: with a frame open kFrameOpen is prohibited and kNoFrameOpen is
// not, and closing the frame swaps them. The two text-selection ids work the same way, so a test
// that looks at both halves sees that neither was left behind.
constexpr uint32_t kFrameOpen = 0x202001B;
constexpr uint32_t kNoFrameOpen = 0x202001A;
constexpr uint32_t kNoTextSelection = 0x2020015;
constexpr uint32_t kTextSelection = 0x2020016;
constexpr uint32_t kSimpleLoaded = 0x202003D;
// Lifted once the editor's step has been undone, since there is then something to do again, and
// prohibited once more after the redo.
constexpr uint32_t kRedoStep = 0x2020070;
constexpr uint16_t kBeingEdited = 0x4000;
constexpr UINT kStartComposition = 0x010D;
constexpr UINT kEndComposition = 0x010E;
// The host's notices that one of its dialogs opens and closes.
constexpr LONG kBeginHostDialog = 32;
constexpr LONG kEndHostDialog = 33;

class TextFrameEditingTest : public TextFrameEditingFixture {
 protected:
  // The client pixel at the middle of character index's cell.
  COLORREF CellPixel(CTextFrameEditor* editor, int index) {
    // Overwrite mode makes the caret record span the whole character cell, which is why the mode
    // changes here. Mode and caret are put back before the pixel is read, so that the probing
    // leaves the editor as it was. The old caret record is copied, because SetCaret rewrites it.
    const int mode = editor->GetInputMode();
    const auto kept = editor->CaretRecord();
    editor->SetInputMode(textcaret::kInputOverwrite);
    editor->SetCaret(1, index);
    const auto& c = editor->CaretRecord();
    // c refers to the live record, so its cell has to be copied before SetCaret puts the old
    // position back.
    FDMRECT cell{c.left, c.top, c.right, c.bottom};
    editor->SetInputMode(mode);
    editor->SetCaret(kept.line, kept.index);
    editor->LayoutToDocRect(&cell);
    const int32_t x = (cell.left + cell.right) / 2;
    const int32_t y = (cell.top + cell.bottom) / 2;
    HDC dc = GetDC(activePane->m_hWnd);
    const COLORREF colour = GetPixel(dc, activePane->DocToClientX(x), activePane->DocToClientY(y));
    ReleaseDC(activePane->m_hWnd, dc);
    return colour;
  }
  // Pixels of cells from..to, white where not inverted.
  std::vector<bool> Inverted(CTextFrameEditor* editor, int from, int to) {
    std::vector<bool> out;
    // A cell counts as inverted when its middle pixel differs from the one stored by
    // KeepCellPixels, which therefore has to run first, without a selection, and for at least as
    // many cells as are asked about.
    for (int i = from; i <= to; ++i) out.push_back(CellPixel(editor, i) != white_[i]);
    return out;
  }
  void KeepCellPixels(CTextFrameEditor* editor, int count) {
    white_.assign(static_cast<size_t>(count + 2), 0);
    for (int i = 1; i <= count; ++i) white_[i] = CellPixel(editor, i);
  }
  // The open frame "abcdef" drawn by the editor (the cells kept as they
  // are without a selection) and 'b' to 'd' selected with Shift moves.
  static inline const std::vector<bool> kSecondToFourth{false, true, true, true, false, false};
  void SelectSecondToFourth(CTextFrameEditor* editor) {
    // The editor draws the frame before the pixels are kept, so the comparison is between two of
    // its own pictures and not with the document's drawing. Three moves from position 2 select 2,
    // 3 and 4 and leave the caret at 5.
    editor->RedrawLinesInAllPanes(1, 0, editor->LineCount(), CTextFrameEditor::kMarksAfresh);
    KeepCellPixels(editor, 6);
    editor->SetCaret(1, 2);
    for (int i = 0; i < 3; ++i) editor->MoveCaretExtend(kMoveForward);
    ASSERT_EQ(Inverted(editor, 1, 6), kSecondToFourth);
  }
  // Where the input method last put the composition window of the pane.
  ZemaCompositionForm CompositionWindow() {
    HWND window = activePane->m_hWnd;
    HZEMACTX context = ZemaGetContext(window);
    ZemaCompositionForm form;
    EXPECT_TRUE(ZemaGetCompositionWindow(context, &form));
    ZemaReleaseContext(window, context);
    return form;
  }
  // The client corner of the caret cell the composition window hangs at:
  // its top, at the right edge in vertical frames and the left in others.
  POINT CaretCorner(CTextFrameEditor* editor, bool vertical) {
    const auto& c = editor->CaretRecord();
    FDMRECT cell{c.left, c.top, c.right, c.bottom};
    editor->LayoutToDocRect(&cell);
    const LONG x1 = activePane->DocToClientX(cell.left);
    const LONG x2 = activePane->DocToClientX(cell.right);
    const LONG y1 = activePane->DocToClientY(cell.top);
    const LONG y2 = activePane->DocToClientY(cell.bottom);
    return POINT{vertical ? std::max(x1, x2) : std::min(x1, x2), std::min(y1, y2)};
  }

  std::vector<COLORREF> white_;
};

}  // namespace

// ---- Lifecycle ----

TEST_F(TextFrameEditingTest, TheModeOpensTheSoleSelectedFrameAndWritesItBackRotated) {
  // The frame is stored with a rotation of 30 at +38. While it is open the stored value is 0, and
  // the end of the edit writes 30 back, so the record is read in both states.
  const int frame = AddFrame({u"abc", 30});
  CTextEditMode* mode = StartMode(frame);
  ASSERT_TRUE(mode->IsOpen());
  EXPECT_EQ(mode->OpenFrameIndex(), frame);
  EXPECT_EQ(mode->CaretRecord().line, 1);
  EXPECT_EQ(mode->CaretRecord().index, 1);
  std::vector<uint8_t> stored = Stored(frame);
  EXPECT_TRUE(shared::ReadU16LE(stored.data() + 36) & kBeingEdited);
  EXPECT_EQ(shared::ReadI16LE(stored.data() + 38), 0);
  EXPECT_TRUE(Prohibited(kFrameOpen));
  EXPECT_FALSE(Prohibited(kNoFrameOpen));
  // An open edit adds one to the busy count that holds off the automatic backup; the end of the
  // edit has to take that one away again.
  EXPECT_EQ(GetAutoBackupBusyCount(), busyBefore_ + 1);
  // A refresh of the document's command states keeps them while the frame
  // is open.
  doc->UpdateCommandStates();
  EXPECT_TRUE(Prohibited(kFrameOpen));
  EXPECT_FALSE(Prohibited(kNoFrameOpen));

  ASSERT_EQ(doc->SetInputMode(1), 1);
  stored = Stored(frame);
  EXPECT_FALSE(shared::ReadU16LE(stored.data() + 36) & kBeingEdited);
  EXPECT_EQ(shared::ReadI16LE(stored.data() + 38), 30);
  EXPECT_EQ(GetAutoBackupBusyCount(), busyBefore_);
  EXPECT_TRUE(Prohibited(kNoFrameOpen));
  EXPECT_TRUE(Prohibited(kNoTextSelection));
  EXPECT_FALSE(Prohibited(kFrameOpen));
  EXPECT_FALSE(Prohibited(kTextSelection));
  EXPECT_FALSE(Prohibited(kSimpleLoaded));
}

TEST_F(TextFrameEditingTest, LeavingTheEditingPaneEndsTheEditAsTheUser) {
  const int frame = AddFrame({u"abc"});
  const int groups = Groups();
  CTextEditMode* mode = StartMode(frame);
  // Typing at 4 gives "abcd". The caret goes back to 4, in front of 'd', and the held BackSpace
  // marks 'c'. Losing the pane has to carry out that deletion before the text is written, hence
  // "abd", with typing and deletion in one undo group.
  mode->SetCaret(1, 4);
  mode->TypeChar(u'd');
  mode->SetCaret(1, 4);
  mode->BackSpaceDown();  // held while the pane goes
  mode->OnPaneDeactivated(activePane);
  EXPECT_FALSE(mode->IsOpen());
  EXPECT_EQ(Groups(), groups + 1);
  EXPECT_EQ(Current(), std::vector<int>{frame});
  CTextFrameEditor reader(doc);
  // Opened and ended with code 3, a silent one, so reading the stored text adds no undo group and
  // leaves the selection alone.
  ASSERT_TRUE(reader.OpenFrameAt(page, frame, 3));
  EXPECT_EQ(TextOf(&reader), u"abd");
  reader.EndEditing(3);
}

TEST_F(TextFrameEditingTest, TwoSelectedFramesOpenNothing) {
  const int first = AddFrame({u"a"});
  const int second = AddFrame({u"b"});
  SelectCurrent({first, second});
  ASSERT_EQ(doc->SetInputMode(50), 1);
  auto* mode = dynamic_cast<CTextEditMode*>(doc->GetCurrentMode());
  ASSERT_NE(mode, nullptr);
  EXPECT_FALSE(mode->IsOpen());
  EXPECT_EQ(GetAutoBackupBusyCount(), busyBefore_);
}

TEST_F(TextFrameEditingTest, AnEndWithoutChangeAddsNoRecordAndLeavesTheModifiedFlag) {
  const int frame = AddFrame({u"abc"});
  // A first edit writes the frame with its line records.
  OpenWorker(frame)->EndEditing(1);
  const std::vector<uint8_t> before = Stored(frame);
  doc->ClearModifiedFlag();
  const int groups = Groups();
  // Opened and ended with the user's code, so the missing undo group comes from the text being
  // unchanged and not from a silent end.
  CTextFrameEditor* editor = OpenWorker(frame);
  editor->EndEditing(1);
  EXPECT_EQ(Groups(), groups);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(Stored(frame), before);
}

TEST_F(TextFrameEditingTest, AChangeIsOneCategory50GroupWhoseUndoGivesTheFrameBack) {
  const int frame = AddFrame({u"abc", 30});
  const std::vector<std::vector<uint8_t>> before = PageRecords(page);
  doc->ClearModifiedFlag();
  const int groups = Groups();
  CTextEditMode* mode = StartMode(frame);
  mode->SetCaret(1, 4);
  mode->TypeChar(u'X');
  ASSERT_EQ(doc->SetInputMode(1), 1);
  EXPECT_EQ(Groups(), groups + 1);
  ASSERT_NE(Manager()->GetActiveList()->GetUndoHead(), nullptr);
  EXPECT_EQ(Manager()->GetActiveList()->GetUndoHead()->GetCategory(), 50);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_NE(PageRecords(page), before);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

TEST_F(TextFrameEditingTest, AnEmptyGrowingFrameIsRemovedUnlessTheEndCodeIs4Or5) {
  struct Case {
    int fitMode;
    int endCode;
    bool kept;
  };
  // Fit modes 1 and 2 are the growing ones. Their empty frame goes with codes 1 and 7 and stays
  // with 4 and 5, while fit mode 0 keeps its empty frame even at the user's end. A removed frame
  // brings the figure count back to what it was before AddFrame.
  for (const Case& c : {Case{1, 1, false}, Case{2, 1, false}, Case{1, 7, false}, Case{1, 4, true},
                        Case{2, 5, true}, Case{0, 1, true}}) {
    SCOPED_TRACE(testing::Message() << "fit " << c.fitMode << " end " << c.endCode);
    const int count = doc->GetFigureCount(page);
    const int frame = AddFrame({u"", 0, c.fitMode});
    CTextFrameEditor* editor = OpenWorker(frame);
    editor->EndEditing(c.endCode);
    EXPECT_EQ(doc->GetFigureCount(page), c.kept ? count + 1 : count);
    worker_.reset();
  }
}

TEST_F(TextFrameEditingTest, SilentEndCodesLeaveTheCurrentSelection) {
  const int other = AddFrame({u"z"});
  const int frame = AddFrame({u"abc"});
  for (int code : {3, 6}) {
    SCOPED_TRACE(code);
    SelectCurrent({other});
    worker_ = std::make_unique<CTextFrameEditor>(doc);
    worker_->SetOpenedByCommand(true);
    ASSERT_TRUE(worker_->OpenFrameAt(page, frame, 3));
    EXPECT_EQ(Current(), std::vector<int>{other});
    worker_->EndEditing(code);
    EXPECT_EQ(Current(), std::vector<int>{other});
  }
  // The user's end makes the frame the current selection.
  SelectCurrent({other});
  OpenWorker(frame)->EndEditing(1);
  EXPECT_EQ(Current(), std::vector<int>{frame});
}

TEST_F(TextFrameEditingTest, AFrameThatCannotBeOpenedLetsTheAutomaticBackupRun) {
  const int frame = AddFrame({u"abc"});
  worker_ = std::make_unique<CTextFrameEditor>(doc);
  // The lock makes the opening fail. The failure has to raise one inquiry and leave nothing half
  // open: no frame, no extra backup count and no editing bit in the stored record. The block is
  // unlocked right after, so that the editor is not destroyed with it locked.
  ASSERT_NE(MiscBlockLock(worker_->WorkBlock()), nullptr);
  EXPECT_FALSE(worker_->OpenFrameAt(page, frame, 1));
  MiscBlockUnlock(worker_->WorkBlock());
  EXPECT_EQ(InquiriesOf(0x2020BB2), 1u);
  EXPECT_FALSE(worker_->IsOpen());
  EXPECT_EQ(GetAutoBackupBusyCount(), busyBefore_);
  // The stored frame is untouched.
  EXPECT_FALSE(shared::ReadU16LE(Stored(frame).data() + 36) & kBeingEdited);
}

TEST_F(TextFrameEditingTest, TheUsersEndRedrawsTheFrameAndSilentEndsDoNot) {
  const int frame = AddFrame({u"abc"});
  HWND window = activePane->m_hWnd;
  for (int code : {3, 6}) {
    SCOPED_TRACE(code);
    worker_ = std::make_unique<CTextFrameEditor>(doc);
    worker_->SetOpenedByCommand(true);
    ASSERT_TRUE(worker_->OpenFrameAt(page, frame, 3));
    // Empties the update region, so that whatever GetUpdateRect finds afterwards was added by
    // EndEditing and not by the opening.
    ValidateRect(window, nullptr);
    worker_->EndEditing(code);
    RECT update{};
    EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));
  }
  CTextFrameEditor* editor = OpenWorker(frame);
  ValidateRect(window, nullptr);
  editor->EndEditing(1);
  RECT update{};
  ASSERT_TRUE(GetUpdateRect(window, &update, FALSE));
  // The middle of the frame, which AddFrame places from -16000, -16000 to -8000, -10000.
  const POINT centre{activePane->DocToClientX(-12000), activePane->DocToClientY(-13000)};
  EXPECT_TRUE(PtInRect(&update, centre));
}

TEST_F(TextFrameEditingTest, TheRedrawAreaOfAFrame) {
  CTextFrameEditor editor(doc);
  const FDMRECT rect{0, 0, 1000, 400};
  // Without a pane: 200 units round an unrotated frame.
  const FDMRECT plain = editor.FrameDisplayRectangle(rect, 0);
  EXPECT_EQ(plain.left, -200);
  EXPECT_EQ(plain.bottom, 600);
  // A quarter turn about the centre (500, 200), widened by 40.
  const FDMRECT turned = editor.FrameDisplayRectangle(rect, 90);
  // The half sizes 500 and 200 change places in the turn. Around the centre x runs from 500 - 200
  // to 500 + 200 and y from 200 - 500 to 200 + 500, before the 40 units are added outwards.
  EXPECT_EQ(turned.left, 300 - 40);
  EXPECT_EQ(turned.top, -300 - 40);
  EXPECT_EQ(turned.right, 700 + 40);
  EXPECT_EQ(turned.bottom, 700 + 40);
}

TEST_F(TextFrameEditingTest, AQuietEndWritesNoRecordAndLeavesTheSelection) {
  const int other = AddFrame({u"z"});
  const int frame = AddFrame({u"abc"});
  SelectCurrent({other});
  const int groups = Groups();
  worker_ = std::make_unique<CTextFrameEditor>(doc);
  // A quiet end overrides what code 1 does elsewhere: no undo group and no selection of the frame.
  // The text is still stored, which the second editor checks.
  worker_->SetEndQuietly(true);
  ASSERT_TRUE(worker_->OpenFrameAt(page, frame, 1));
  worker_->SetCaret(1, 4);
  worker_->TypeChar(u'd');
  worker_->EndEditing(1);
  EXPECT_EQ(Groups(), groups);
  EXPECT_EQ(Current(), std::vector<int>{other});
  CTextFrameEditor reader(doc);
  ASSERT_TRUE(reader.OpenFrameAt(page, frame, 3));
  EXPECT_EQ(TextOf(&reader), u"abcd");
  reader.EndEditing(3);
}

TEST_F(TextFrameEditingTest, DestroyingTheEditorWithAFrameOpenEndsItAsTheUser) {
  const int frame = AddFrame({u"abc"});
  const int groups = Groups();
  CTextFrameEditor* editor = OpenWorker(frame);
  editor->SetCaret(1, 4);
  editor->TypeChar(u'!');
  // The destructor ends an open edit with the effect of code 1, so the typed character is stored
  // and gets its undo group.
  worker_.reset();
  EXPECT_EQ(Groups(), groups + 1);
  CTextFrameEditor reader(doc);
  ASSERT_TRUE(reader.OpenFrameAt(page, frame, 3));
  EXPECT_EQ(TextOf(&reader), u"abc!");
  reader.EndEditing(3);
}

// ---- The undo step ----

TEST_F(TextFrameEditingTest, TypingUndoUndoGivesBackTheTypedTextWithTheCaretAfterIt) {
  const int frame = AddFrame({u"abc"});
  CTextEditMode* mode = StartMode(frame);
  mode->SetCaret(1, 2);
  // Consecutive characters join one typing run, so one undo removes both. The caret goes from 2 to
  // 4 with them, back to 2 on the undo, and to 4 again when the second call of UndoEditStep
  // exchanges the texts once more.
  mode->TypeChar(u'X');
  mode->TypeChar(u'Y');
  ASSERT_EQ(TextOf(mode), u"aXYbc");
  EXPECT_EQ(mode->CaretRecord().index, 4);
  mode->UndoEditStep();
  EXPECT_EQ(TextOf(mode), u"abc");
  EXPECT_EQ(mode->CaretRecord().index, 2);
  EXPECT_FALSE(Prohibited(kRedoStep));
  // The store follows the step: its character count is that of the text.
  EXPECT_EQ(shared::ReadI16LE(Stored(frame).data() + 34), 4);
  mode->UndoEditStep();
  EXPECT_EQ(TextOf(mode), u"aXYbc");
  EXPECT_EQ(mode->CaretRecord().index, 4);
  EXPECT_TRUE(Prohibited(kRedoStep));
}

TEST_F(TextFrameEditingTest, TheUndoMethodsExchangeTheEditorsStepWhileAFrameIsOpen) {
  const int frame = AddFrame({u"abc"});
  CTextEditMode* mode = StartMode(frame);
  const int groups = Groups();
  mode->SetCaret(1, 4);
  mode->TypeChar(u'd');
  // Calls the document's EC method by number, as a script would. 2031 undoes and 2032 redoes; with
  // a frame open both reach the editor's own step, so the text changes while the count of the
  // document's undo groups does not.
  const auto ec = [&](int16_t number) {
    shared::OwnedScriptValue ignored;
    return membercalls::Call(doc, u"EC", kSprInvokeMethod, {membercalls::S(number)}, &ignored);
  };
  EXPECT_EQ(ec(2031), 0);
  ASSERT_TRUE(mode->IsOpen());
  EXPECT_EQ(TextOf(mode), u"abc");
  EXPECT_EQ(ec(2032), 0);
  EXPECT_EQ(TextOf(mode), u"abcd");
  EXPECT_EQ(Groups(), groups);
}

TEST_F(TextFrameEditingTest, UndoRightAfterOpeningChangesNothing) {
  const int frame = AddFrame({u"abc"});
  CTextEditMode* mode = StartMode(frame);
  const std::vector<uint8_t> stored = Stored(frame);
  // No edit has been made since the opening, so the step state is 0 and the undo has nothing to
  // exchange; the text and the stored record both have to stay.
  mode->UndoEditStep();
  EXPECT_EQ(TextOf(mode), u"abc");
  EXPECT_EQ(mode->EditStepState(), 0);
  EXPECT_EQ(Stored(frame), stored);
}

TEST_F(TextFrameEditingTest, AFrameWithAnEmptyFontTableIsUndoneByTheOtherBlocks) {
  const int frame = AddFrame({u"abc", 0, 0, 1, kSizeTenths, false});
  CTextEditMode* mode = StartMode(frame);
  ASSERT_EQ(MiscBlockSize(mode->FontTableBlock()), 0u);
  mode->SetCaret(1, 4);
  mode->TypeChar(u'd');
  ASSERT_EQ(TextOf(mode), u"abcd");
  mode->UndoEditStep();
  EXPECT_EQ(TextOf(mode), u"abc");
}

TEST_F(TextFrameEditingTest, AFailedSnapshotWriteLeavesNoStep) {
  const int frame = AddFrame({u"abcd"});
  CTextEditMode* mode = StartMode(frame);
  mode->SetCaret(1, 5);
  mode->TypeChar(u'e');  // makes the snapshot block
  ASSERT_NE(mode->SnapshotBlock(), 0u);
  // The lock makes the next write into the snapshot block fail. A character had to be typed first,
  // because the lock needs a block that exists.
  ASSERT_NE(MiscBlockLock(mode->SnapshotBlock()), nullptr);
  mode->DeleteBefore(1);  // a new step, whose snapshot cannot be written
  MiscBlockUnlock(mode->SnapshotBlock());
  // State 0 means that there is no step to undo. The older snapshot must not serve as one either,
  // since it no longer belongs to the latest edit. The text is read after the failed step, so the
  // last check does not depend on whether the deletion went through.
  EXPECT_EQ(mode->EditStepState(), 0);
  const std::u16string text = TextOf(mode);
  mode->UndoEditStep();
  EXPECT_EQ(TextOf(mode), text);
}

// ---- Caret hosting, pane events and painting ----

TEST_F(TextFrameEditingTest, TheFocusTakesTheCaretAwayAndGivesItBackAsItWas) {
  const int frame = AddFrame({u"abcdef", 0, 0, 1, kLargeTenths});
  CTextEditMode* mode = StartMode(frame);
  HWND pane = activePane->m_hWnd;
  auto imeOpen = [&] {
    HZEMACTX context = ZemaGetContext(pane);
    const bool open = ZemaGetOpenStatus(context);
    ZemaReleaseContext(pane, context);
    return open;
  };
  // The first round starts with a shown caret and the second with a hidden one; after the focus
  // comes back the caret has to be in the same state, with a shown count of 1 or 0.
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown);
    mode->SetCaret(1, 4);
    if (!shown) mode->HideCaret();
    ASSERT_EQ(BwGetCaretWindow(), pane);
    POINT before{};
    ASSERT_TRUE(GetCaretPos(&before));
    ASSERT_TRUE(imeOpen());
    // A composition under way when the focus goes is completed, and its
    // window goes back to the pane's origin.
    const int ended = BwZemaStateOf(pane).endedCompositions;
    // Starts a composition so that the loss of focus has one to end. The counter is compared with
    // its value just before, since it adds up over both rounds.
    mode->OnInputMethodMessage(kStartComposition, 0, 0);
    SetFocus(nullptr);
    EXPECT_EQ(BwZemaStateOf(pane).endedCompositions, ended + 1);
    EXPECT_EQ(CompositionWindow().x, 0);
    EXPECT_EQ(CompositionWindow().y, 0);
    EXPECT_EQ(BwGetCaretWindow(), nullptr);
    EXPECT_FALSE(imeOpen());
    EXPECT_FALSE(mode->IsInputMethodOpen());
    EXPECT_TRUE(mode->IsOpen());  // the edit goes on
    SetFocus(view->m_hWnd);
    EXPECT_EQ(BwGetCaretWindow(), pane);
    EXPECT_EQ(BwIsCaretShown(), shown);
    EXPECT_EQ(mode->CaretShownCount(), shown ? 1 : 0);
    POINT after{};
    ASSERT_TRUE(GetCaretPos(&after));
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(mode->CaretRecord().index, 4);
    EXPECT_TRUE(imeOpen());
    mode->ShowCaret();
  }
  // The end of the mode takes the caret away.
  ASSERT_EQ(doc->SetInputMode(1), 1);
  EXPECT_EQ(BwGetCaretWindow(), nullptr);
}

TEST_F(TextFrameEditingTest, AnotherEditingPaneEndsTheEditAndTakesTheCaret) {
  const int frame = AddFrame({u"abc"});
  CEditPane* first = activePane;
  CEditPane* second = view->SplitPane(first)->GetSecondPane();
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(view->SetFocusPane(first), 1);
  const int groups = Groups();
  CTextEditMode* mode = StartMode(frame);
  ASSERT_TRUE(mode->IsOpen());
  ASSERT_EQ(BwGetCaretWindow(), first->m_hWnd);
  mode->SetCaret(1, 4);
  mode->TypeChar(u'd');
  // Moving the focus to the other pane ends the edit with the user's effect: one more undo group,
  // the backup count back, and the caret now in the second pane's window. The mode lives on
  // without a frame, which is why going back adds no second group.
  ASSERT_EQ(view->SetFocusPane(second), 0);
  EXPECT_FALSE(mode->IsOpen());
  EXPECT_EQ(Groups(), groups + 1);
  EXPECT_EQ(GetAutoBackupBusyCount(), busyBefore_);
  EXPECT_EQ(BwGetCaretWindow(), second->m_hWnd);
  EXPECT_EQ(mode->GetCaretWindow(), second->m_hWnd);
  // Back to the first pane: the caret follows; nothing is open to end.
  ASSERT_EQ(view->SetFocusPane(first), 0);
  EXPECT_EQ(BwGetCaretWindow(), first->m_hWnd);
  EXPECT_EQ(Groups(), groups + 1);
  CTextFrameEditor reader(doc);
  ASSERT_TRUE(reader.OpenFrameAt(page, frame, 3));
  EXPECT_EQ(TextOf(&reader), u"abcd");
  reader.EndEditing(3);
}

TEST_F(TextFrameEditingTest, AnotherPageInThePaneEndsTheEditSilently) {
  ASSERT_GT(doc->GetLastPageIndex(), page);
  const int frame = AddFrame({u"abc"});
  const int groups = Groups();
  CTextEditMode* mode = StartMode(frame);
  mode->SetCaret(1, 4);
  mode->TypeChar(u'd');
  // The same page again keeps the edit.
  EXPECT_EQ(mode->OnPageChanged(activePane), 0);
  // Setting the page that is already shown is not a page change and keeps the frame open. The next
  // call really changes it and ends the edit with code 3: the text is stored, but there is no undo
  // group.
  ASSERT_EQ(activePane->SetCurrentPage(page, 0), 1);
  EXPECT_TRUE(mode->IsOpen());
  ASSERT_EQ(activePane->SetCurrentPage(page + 1, 0), 1);
  EXPECT_FALSE(mode->IsOpen());
  EXPECT_EQ(mode->GetLastEndCode(), 3);
  EXPECT_EQ(Groups(), groups);  // a silent end of the user's edit adds no step
  EXPECT_TRUE(Current().empty());
  EXPECT_EQ(GetAutoBackupBusyCount(), busyBefore_);
  EXPECT_TRUE(Prohibited(kNoFrameOpen));
  EXPECT_FALSE(Prohibited(kFrameOpen));
  CTextFrameEditor reader(doc);
  ASSERT_TRUE(reader.OpenFrameAt(page, frame, 3));
  EXPECT_EQ(TextOf(&reader), u"abcd");
  reader.EndEditing(3);
  activePane->SetCurrentPage(page, 0);
}

TEST_F(TextFrameEditingTest, APaintOfThePaneDrawsTheOpenFrameAgain) {
  const int frame = AddFrame({u"abcdef", 0, 0, 1, kLargeTenths});
  auto repaint = [&](const RECT* area) {
    // UpdateWindow sends the paint message at once, so the picture taken next already shows the
    // repaint.
    InvalidateRect(activePane->m_hWnd, area, TRUE);
    UpdateWindow(activePane->m_hWnd);
  };
  repaint(nullptr);
  const overlaytest::PanePicture closed = overlaytest::TakePicture(activePane);
  CTextEditMode* mode = StartMode(frame);
  ASSERT_TRUE(mode->IsOpen());
  // Opening draws the frame's marks over it.
  EXPECT_GT(overlaytest::TakePicture(activePane).CountDifferences(closed), 0);
  // A typed character exists only in the editor until the edit ends.
  mode->SetCaret(1, 7);
  mode->TypeChar(u'X');
  const overlaytest::PanePicture opened = overlaytest::TakePicture(activePane);
  // A whole repaint, and one of the frame's left half with its rulers,
  // show the open frame as it was: text, marks and nothing inverted twice.
  const FDMRECT frameRect{-16000, -16000, -8000, -10000};  // AddFrame's
  // The area ends at the frame's middle, x = -12000, and reaches 40 pixels beyond its left, top
  // and bottom edges for the rulers. A partial repaint has to match the untouched right half, so
  // marks lost or drawn twice at the border would show.
  const RECT half{activePane->DocToClientX(frameRect.left) - 40,
                  activePane->DocToClientY(frameRect.top) - 40,
                  activePane->DocToClientX((frameRect.left + frameRect.right) / 2),
                  activePane->DocToClientY(frameRect.bottom) + 40};
  for (const RECT* area : {static_cast<const RECT*>(nullptr), &half}) {
    SCOPED_TRACE(area ? "half" : "whole");
    repaint(area);
    EXPECT_EQ(overlaytest::TakePicture(activePane).CountDifferences(opened), 0);
  }
  EXPECT_TRUE(BwIsCaretShown());
}

TEST_F(TextFrameEditingTest, EditsDrawTheirLinesAtOnceAsARepaintWouldShowThem) {
  const int frame = AddFrame({u"abcdef", 0, 0, 1, kLargeTenths});
  auto repaint = [&] {
    InvalidateRect(activePane->m_hWnd, nullptr, TRUE);
    UpdateWindow(activePane->m_hWnd);
  };
  repaint();
  CTextEditMode* mode = StartMode(frame);
  std::array<uint8_t, textstore::kAttributeBytes> none{};
  struct Step {
    const char* name;
    std::function<void()> edit;
  };
  // The steps run in order on one frame, and each starts from what the one before left: "abcdef",
  // 'X' and the word make 15 characters, and the deletion takes the last three. UndoEditStep
  // exchanges two states, so the same call undoes and then redoes.
  const Step steps[] = {
      {"type at the end", [&] { mode->SetCaret(1, 7), mode->TypeChar(u'X'); }},
      {"type a word",
       [&] {
         for (char16_t c : std::u16string(u"ghijklmn")) mode->TypeChar(c);
       }},
      {"delete before the caret", [&] { mode->DeleteBefore(3); }},
      {"undo the deletion", [&] { mode->UndoEditStep(); }},
      {"redo it", [&] { mode->UndoEditStep(); }},
      {"larger characters in line 1",
       [&] { mode->ApplyAttributes(2, 4, 4, none.data(), none.data()); }},
      // A new line: the line ruler gets its tick.
      {"a paragraph end in line 1", [&] { mode->SetCaret(1, 3), mode->InsertParagraphEnds(1); }},
      {"a highlighted range made larger",
       [&] {
         mode->SetCaret(1, 2);
         for (int i = 0; i < 3; ++i) mode->MoveCaretExtend(kMoveForward);
         mode->ApplyAttributes(2, 5, 4, none.data(), none.data());
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const overlaytest::PanePicture before = overlaytest::TakePicture(activePane);
    step.edit();
    const overlaytest::PanePicture drawn = overlaytest::TakePicture(activePane);
    EXPECT_GT(drawn.CountDifferences(before), 0);
    repaint();
    EXPECT_EQ(overlaytest::TakePicture(activePane).CountDifferences(drawn), 0);
  }
  // With screen updating off an edit draws nothing.
  mode->ClearTextSelection();
  // The setting belongs to the application and not to this document, so it is put back to 1 right
  // after the edit. The selection is cleared beforehand, because removing its highlight also
  // draws.
  int32_t& updating = TheDravApp().MutableSettings().updating;
  const overlaytest::PanePicture kept = overlaytest::TakePicture(activePane);
  updating = 0;
  mode->TypeChar(u'Y');
  updating = 1;
  EXPECT_EQ(overlaytest::TakePicture(activePane).CountDifferences(kept), 0);
}

// ---- Selection and held keys ----

TEST_F(TextFrameEditingTest, ShiftMovesHighlightAndInvertOnlyTheChangedCell) {
  const int frame = AddFrame({u"abcdef", 0, 0, 1, kLargeTenths});
  CTextEditMode* mode = StartMode(frame);
  KeepCellPixels(mode, 6);
  mode->SetCaret(1, 2);
  for (int i = 0; i < 3; ++i) mode->MoveCaretExtend(kMoveForward);
  ASSERT_TRUE(mode->HasTextSelection());
  EXPECT_EQ(mode->TextSelection().start, 2);
  EXPECT_EQ(mode->TextSelection().end, 4);
  EXPECT_EQ(Inverted(mode, 1, 6), (std::vector<bool>{false, true, true, true, false, false}));
  EXPECT_TRUE(Prohibited(kTextSelection));
  mode->MoveCaretExtend(kMoveBack);
  EXPECT_EQ(mode->TextSelection().end, 3);
  EXPECT_EQ(Inverted(mode, 1, 6), (std::vector<bool>{false, true, true, false, false, false}));
  mode->ClearTextSelection();
  EXPECT_EQ(Inverted(mode, 1, 6), std::vector<bool>(6, false));
  EXPECT_TRUE(Prohibited(kNoTextSelection));
}

TEST_F(TextFrameEditingTest, ATransparentFramesRedrawnTailKeepsItsHighlight) {
  const int frame = AddFrame({u"abcdef", 0, 0, 1, kLargeTenths});
  CTextEditMode* mode = StartMode(frame);
  mode->WorkRecord()[25] |= 0x80;  // transparent
  // A failed ASSERT in a helper leaves just the helper; this wrapper stops the test as well when
  // the starting highlight is wrong.
  ASSERT_NO_FATAL_FAILURE(SelectSecondToFourth(mode));
  // The line drawn again from 'c' and from 'e': the erased tail's cells
  // are inverted again where they are selected, the others left alone.
  for (const int start : {3, 5}) {
    SCOPED_TRACE(start);
    // From 3 the redrawn tail holds the selected 'c' and 'd' with 'e' and 'f'; from 5 it holds
    // unselected characters alone. Inverting the whole selection after either redraw would turn
    // the selected cells in front of the start back to plain ones.
    mode->RedrawLinesInAllPanes(1, start, 1, 0);
    EXPECT_EQ(Inverted(mode, 1, 6), kSecondToFourth);
  }
}

TEST_F(TextFrameEditingTest, ShiftMovesAnchorAtTheOldCaretAndAPlainMoveCollapses) {
  const int frame = AddFrame({u"abcdef", 0, 0, 1, kLargeTenths});
  CTextEditMode* mode = StartMode(frame);
  mode->RedrawLinesInAllPanes(1, 0, mode->LineCount(), CTextFrameEditor::kMarksAfresh);
  KeepCellPixels(mode, 6);
  mode->SetCaret(1, 2);
  for (int i = 0; i < 3; ++i) mode->MoveCaretExtend(kMoveForward);
  EXPECT_EQ(mode->CaretRecord().index, 5);
  EXPECT_EQ(mode->CaretShownCount(), 1);
  // Back over the anchor: the selection turns to the character before it.
  for (int i = 0; i < 4; ++i) mode->MoveCaretExtend(kMoveBack);
  // Four moves back from 5 end at 1, one in front of the anchor at 2. The selection is then the
  // character between them, position 1 alone, and no longer includes 'b'.
  ASSERT_TRUE(mode->HasTextSelection());
  EXPECT_EQ(mode->CaretRecord().index, 1);
  EXPECT_EQ(mode->TextSelection().start, 1);
  EXPECT_EQ(mode->TextSelection().end, 1);
  EXPECT_EQ(Inverted(mode, 1, 6), (std::vector<bool>{true, false, false, false, false, false}));
  mode->MoveCaretCollapse(kMoveForward);
  EXPECT_EQ(mode->CaretRecord().index, 2);
  EXPECT_FALSE(mode->HasTextSelection());
  EXPECT_EQ(Inverted(mode, 1, 6), std::vector<bool>(6, false));
  EXPECT_TRUE(Prohibited(kNoTextSelection));
  EXPECT_EQ(mode->CaretShownCount(), 1);
  // Without a selection a plain move only moves.
  mode->MoveCaretCollapse(textcaret::kMoveTextEnd);
  EXPECT_EQ(mode->CaretRecord().index, 7);
  EXPECT_EQ(mode->CaretShownCount(), 1);
}

TEST_F(TextFrameEditingTest, AMovementKeyEndsTheTypingRun) {
  const struct {
    const char* name;
    void (CTextFrameEditor::*move)(int);
  } cases[] = {{"plain", &CTextFrameEditor::MoveCaretCollapse},
               {"Shift", &CTextFrameEditor::MoveCaretExtend}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int frame = AddFrame({u"abc"});
    CTextEditMode* mode = StartMode(frame);
    mode->SetCaret(1, 4);
    mode->TypeChar(u'x');
    // At the end of the text the move goes nowhere, and selects nothing.
    (mode->*c.move)(kMoveForward);
    EXPECT_FALSE(mode->HasTextSelection());
    // The text is "abcx" with the caret at its end, so the move before this had no place to go. It
    // still has to close the typing run: 'y' starts a step of its own, and one undo takes 'y' and
    // leaves 'x'.
    mode->TypeChar(u'y');
    mode->UndoEditStep();
    EXPECT_EQ(TextOf(mode), u"abcx");
    ASSERT_EQ(doc->SetInputMode(1), 1);
  }
}

TEST_F(TextFrameEditingTest, ARedrawOfTheLinesDrawsTheSelectionHighlightAgain) {
  const int frame = AddFrame({u"abcdef", 0, 0, 1, kLargeTenths});
  CTextEditMode* mode = StartMode(frame);
  ASSERT_NO_FATAL_FAILURE(SelectSecondToFourth(mode));
  const std::vector<bool>& selected = kSecondToFourth;
  // The redraw fills the frame with the background and draws its lines:
  // the selected cells are inverted again, in that pane only once.
  mode->RedrawLinesInAllPanes(1, 0, mode->LineCount(), CTextFrameEditor::kMarksAfresh);
  // Inverting twice would give back the plain pixels, so a cell highlighted once by the redraw and
  // once more for the selection would show up here as not selected.
  EXPECT_EQ(Inverted(mode, 1, 6), selected);
  mode->RedrawFrameInPane(activePane, nullptr);  // no device context: nothing drawn
  EXPECT_EQ(Inverted(mode, 1, 6), selected);
  // The highlight changes and goes as if no redraw had come between.
  mode->MoveCaretExtend(kMoveBack);
  EXPECT_EQ(Inverted(mode, 1, 6), (std::vector<bool>{false, true, true, false, false, false}));
  mode->ClearTextSelection();
  EXPECT_EQ(Inverted(mode, 1, 6), std::vector<bool>(6, false));
}

TEST_F(TextFrameEditingTest, ARedrawWithoutASelectionInvertsNothing) {
  const int frame = AddFrame({u"abcdef", 0, 0, 1, kLargeTenths});
  CTextEditMode* mode = StartMode(frame);
  mode->RedrawLinesInAllPanes(1, 0, mode->LineCount(), CTextFrameEditor::kMarksAfresh);
  KeepCellPixels(mode, 6);
  mode->SetCaret(1, 2);
  mode->MoveCaretExtend(kMoveForward);
  mode->ClearTextSelection();
  mode->RedrawLinesInAllPanes(1, 0, mode->LineCount(), CTextFrameEditor::kMarksAfresh);
  EXPECT_EQ(Inverted(mode, 1, 6), std::vector<bool>(6, false));
}

TEST_F(TextFrameEditingTest, HeldBackSpaceHighlightsFiveAndItsReleaseDeletesThemInOneStep) {
  const int frame = AddFrame({u"abcdefgh", 0, 0, 1, kLargeTenths});
  CTextEditMode* mode = StartMode(frame);
  KeepCellPixels(mode, 8);
  mode->SetCaret(1, 7);
  // Each further key-down marks one more character to the left: from the caret at 7 these are 6
  // down to 2, "bcdef". The text stays whole until the key is released.
  for (int i = 0; i < 5; ++i) mode->BackSpaceDown();
  EXPECT_EQ(Inverted(mode, 1, 8),
            (std::vector<bool>{false, true, true, true, true, true, false, false}));
  EXPECT_EQ(TextOf(mode), u"abcdefgh");
  mode->BackSpaceUp();
  EXPECT_EQ(TextOf(mode), u"agh");
  EXPECT_EQ(mode->CaretRecord().index, 2);
  EXPECT_EQ(Inverted(mode, 1, 3), std::vector<bool>(3, false));
  mode->UndoEditStep();
  EXPECT_EQ(TextOf(mode), u"abcdefgh");
}

TEST_F(TextFrameEditingTest, HeldDeleteHighlightsForwardAndItsReleaseDeletesThem) {
  const int frame = AddFrame({u"abcdefgh", 0, 0, 1, kLargeTenths});
  CTextEditMode* mode = StartMode(frame);
  KeepCellPixels(mode, 8);
  mode->SetCaret(1, 3);
  for (int i = 0; i < 3; ++i) mode->DeleteDown();
  EXPECT_EQ(Inverted(mode, 1, 8),
            (std::vector<bool>{false, false, true, true, true, false, false, false}));
  mode->DeleteUp();
  EXPECT_EQ(TextOf(mode), u"abfgh");
  EXPECT_EQ(mode->CaretRecord().index, 3);
  // A key typed while Delete is held performs the deletion first.
  mode->DeleteDown();
  // The held Delete has marked 'f'. It goes before the character is inserted, so "abfgh" becomes
  // "abgh" and then "abXgh"; in the other order the mark would fall on the new character.
  mode->TypeChar(u'X');
  EXPECT_EQ(TextOf(mode), u"abXgh");
}

TEST_F(TextFrameEditingTest, OverwriteBackSpaceLeavesASpaceOfTheCharactersWidthAndStyle) {
  const int frame = AddFrame({u"aあb"});
  CTextEditMode* mode = StartMode(frame);
  // InsertKey with behaviour 1 switches from inserting to overwriting, where a deletion keeps the
  // later characters in place: it puts a space instead of closing the gap.
  mode->InsertKey(1);
  ASSERT_EQ(mode->GetInputMode(), textcaret::kInputOverwrite);
  std::vector<uint8_t> style(textstore::kAttributeBytes);
  mode->ReadRange(2, 1, nullptr, style.data(), nullptr);
  mode->SetCaret(1, 3);
  // The kana is full-width and leaves U+3000, the full-width space, with its attribute record
  // unchanged; the half-width 'a' further down leaves an ordinary space.
  mode->DeleteBefore(1);
  EXPECT_EQ(TextOf(mode), u"a\u3000b");
  std::vector<uint8_t> after(textstore::kAttributeBytes);
  mode->ReadRange(2, 1, nullptr, after.data(), nullptr);
  EXPECT_EQ(after, style);
  mode->SetCaret(1, 2);
  mode->DeleteBefore(1);
  EXPECT_EQ(TextOf(mode), u" \u3000b");
}

TEST_F(TextFrameEditingTest, ADeletionEndingInsideAGroupRemovesTheWholeGroup) {
  const int frame = AddFrame({u"abcdef"});
  CTextEditMode* mode = StartMode(frame);
  // The end is exclusive. The header takes 8 units, positions 2 to 9, the members 10 to 12 and the
  // trailer 3 units, 13 to 15, so 'e' moves from 5 to 16.
  mode->SetEvenSpacing(2, 5, 8);  // "bcd"
  const std::u16string grouped = TextOf(mode);
  ASSERT_EQ(grouped.size(), 6u + 8 + 3);
  int start = 1;
  int end = 2 + 8 + 1;  // into the group's second member
  // The end 11 falls between 'b' and 'c'. A deletion cut there would take the header and leave the
  // trailer without it, so the range is widened to 16, just past the trailer.
  mode->NormaliseDeleteRange(&start, &end);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(end, 2 + 8 + 3 + 3);
  mode->SetCaret(1, 1);
  mode->DeleteAfter(2);
  EXPECT_EQ(TextOf(mode), u"ef");
}

TEST_F(TextFrameEditingTest, TheSpacingStepStopsAtPlusAndMinus2048) {
  const int frame = AddFrame({u"ab"});
  CTextEditMode* mode = StartMode(frame);
  mode->SetCaret(1, 1);
  const auto spacing = [&] {
    std::vector<uint8_t> a(textstore::kAttributeBytes);
    mode->ReadRange(1, 1, nullptr, a.data(), nullptr);
    return shared::ReadI16LE(a.data() + textstore::kAttrSpacingAt);
  };
  mode->StepCharacterSpacing(CTextFrameEditor::kWidenSpacingCommand);
  EXPECT_EQ(spacing(), 102);
  // A step is 102. With the first one, 31 steps would make 3162, so the limit is reached on the
  // way: 20 steps give 2040 and the 21st is cut to 2048.
  for (int i = 0; i < 30; ++i) mode->StepCharacterSpacing(CTextFrameEditor::kWidenSpacingCommand);
  EXPECT_EQ(spacing(), 2048);
  for (int i = 0; i < 60; ++i) mode->StepCharacterSpacing(CTextFrameEditor::kNarrowSpacingCommand);
  EXPECT_EQ(spacing(), -2048);
  // The step leaves the other character alone.
  std::vector<uint8_t> b(textstore::kAttributeBytes);
  mode->ReadRange(2, 1, nullptr, b.data(), nullptr);
  EXPECT_EQ(shared::ReadI16LE(b.data() + textstore::kAttrSpacingAt), 0);
}

// ---- Typing and attributes ----

TEST_F(TextFrameEditingTest, UnitsBelow32AndDeleteAreDropped) {
  const int frame = AddFrame({u"ab"});
  CTextEditMode* mode = StartMode(frame);
  mode->SetCaret(1, 3);
  // A tab and a paragraph end are refused here because they have calls of their own, TabKey and
  // EnterKey or InsertParagraphEnds. A space, 32, is the lowest unit that gets through.
  for (char16_t unit : {u'\t', u'\r', char16_t{31}, char16_t{127}, char16_t{0}}) {
    mode->TypeChar(unit);
  }
  EXPECT_EQ(TextOf(mode), u"ab");
  mode->TypeChar(u' ');
  mode->TypeChar(u'c');
  EXPECT_EQ(TextOf(mode), u"ab c");
}

TEST_F(TextFrameEditingTest, SizeStepsStopAt250And1Point) {
  struct Case {
    int tenths;
    int mode;
    int expected;
  };
  // Modes 4 and 5 step the size up and down by 2 points, counted here in tenths: 2400 becomes 2420
  // and 60 becomes 40. 2495 would pass the upper limit and stops at 2500. At the low end 25 and
  // also 45 go to 10, so a step from 45 does not stop at 25.
  for (const Case& c : {Case{2495, 4, 2500}, Case{2400, 4, 2420}, Case{25, 5, 10}, Case{60, 5, 40},
                        Case{45, 5, 10}}) {
    SCOPED_TRACE(c.tenths);
    const int frame = AddFrame({u"ab", 0, 0, 1, c.tenths});
    CTextFrameEditor* editor = OpenWorker(frame);
    std::array<uint8_t, textstore::kAttributeBytes> none{};
    editor->ApplyAttributes(1, 2, c.mode, none.data(), none.data());
    std::vector<uint8_t> a(textstore::kAttributeBytes);
    editor->ReadRange(1, 1, nullptr, a.data(), nullptr);
    // The size shares its 16-bit word with other bits, which the mask removes before the
    // comparison.
    EXPECT_EQ(shared::ReadU16LE(a.data() + textstore::kAttrSizeAt) & textstore::kAttrSizeMask,
              Size(c.expected));
    editor->ReadRange(2, 1, nullptr, a.data(), nullptr);
    EXPECT_EQ(shared::ReadU16LE(a.data() + textstore::kAttrSizeAt) & textstore::kAttrSizeMask,
              Size(c.tenths));
    worker_.reset();
  }
}

TEST_F(TextFrameEditingTest, BaseShiftAddsWithinPlusAndMinus2000) {
  const int frame = AddFrame({u"ab"});
  CTextFrameEditor* editor = OpenWorker(frame);
  std::array<uint8_t, textstore::kAttributeBytes> mask{};
  const auto shift = [&] {
    std::vector<uint8_t> a(textstore::kAttributeBytes);
    editor->ReadRange(1, 1, nullptr, a.data(), nullptr);
    // The shift is a signed number in the low 12 bits of its word. For -2000 these read 0x830, or
    // 2096; bit 0x800 is set, so 4096 is taken off.
    int h = shared::ReadU16LE(a.data() + textstore::kAttrShiftAt) & 0x0FFF;
    return h & 0x0800 ? h - 0x1000 : h;
  };
  // Mode 3 sets the first value, and mode 2 adds to what is there: 1800 + 500 is cut to 2000, 2000
  // - 1500 gives 500, and 500 - 3000 is cut to -2000. Each sum starts from the cut value: from
  // 2300 the second would have given 800.
  shared::PutI16LE(mask.data(), 1800);
  editor->ApplyAttributes(1, 2, 3, mask.data(), mask.data());
  EXPECT_EQ(shift(), 1800);
  shared::PutI16LE(mask.data(), 500);
  editor->ApplyAttributes(1, 2, 2, mask.data(), mask.data());
  EXPECT_EQ(shift(), 2000);
  shared::PutI16LE(mask.data(), -1500);
  editor->ApplyAttributes(1, 2, 2, mask.data(), mask.data());
  EXPECT_EQ(shift(), 500);
  shared::PutI16LE(mask.data(), -3000);
  editor->ApplyAttributes(1, 2, 2, mask.data(), mask.data());
  EXPECT_EQ(shift(), -2000);
}

TEST_F(TextFrameEditingTest, AParagraphEndInAColouredRangeKeepsColour0) {
  const int frame = AddFrame({u"ab\rcd"});
  CTextFrameEditor* editor = OpenWorker(frame);
  std::array<uint8_t, textstore::kAttributeBytes> mask;
  // In the mask a byte of 0xFF keeps the old attribute byte and a byte of 0 takes it from the
  // value, so just the four colour bytes are replaced.
  mask.fill(0xFF);
  std::fill(mask.begin() + textstore::kAttrColourAt, mask.begin() + textstore::kAttrColourAt + 4,
            uint8_t{0});
  std::array<uint8_t, textstore::kAttributeBytes> value{};
  shared::PutU32LE(value.data() + textstore::kAttrColourAt, 0x0000FF);
  editor->ApplyAttributes(1, 6, 1, mask.data(), value.data());
  for (int p = 1; p <= 5; ++p) {
    std::vector<uint8_t> a(textstore::kAttributeBytes);
    editor->ReadRange(p, 1, nullptr, a.data(), nullptr);
    EXPECT_EQ(shared::ReadU32LE(a.data() + textstore::kAttrColourAt), p == 3 ? 0u : 0xFFu) << p;
  }
}

TEST_F(TextFrameEditingTest, TheFramesDefaultAlignmentRemovesTheEntryAndItsEmptiedGroup) {
  const int frame = AddFrame({u"ab\rcd"});
  CTextFrameEditor* editor = OpenWorker(frame);
  editor->SetAlignment(4, 5, 2);
  const std::u16string aligned = TextOf(editor);
  // The group is six units: 30, its length 6, 0x0302, the alignment value 2, then 6 and 30 again.
  // The text behind it is a literal of its own because a hex escape runs on over hex digits:
  // written in one, "\x1E" and "cd" would be read as a single number.
  EXPECT_EQ(aligned, std::u16string(u"ab\r") + u"\x1E\x06\x0302\x02\x06\x1E" + u"cd");
  editor->SetAlignment(4, 5, 0);  // the frame's default
  EXPECT_EQ(TextOf(editor), u"ab\rcd");
  editor->SetAlignment(1, editor->CharCount(), 1);
  EXPECT_EQ(TextOf(editor), std::u16string(u"\x1E\x06\x0302\x01\x06\x1E") + u"ab\r" +
                                u"\x1E\x06\x0302\x01\x06\x1E" + u"cd");
  editor->SetAlignment(1, editor->CharCount(), 3);
  EXPECT_EQ(TextOf(editor), u"ab\rcd");
}

TEST_F(TextFrameEditingTest, InsertWithBehaviour2TogglesOverwriteAndMode1) {
  const int frame = AddFrame({u"ab"});
  CTextFrameEditor* editor = OpenWorker(frame);
  struct Case {
    int behaviour;
    int other;
  };
  // The first press leads to overwriting, the second to the mode that goes with the behaviour, the
  // third back to overwriting. The insert mode returned to depends on the behaviour and not on the
  // mode left before, which is kInputInsertBefore in each case.
  for (const Case& c :
       {Case{1, textcaret::kInputInsertBefore}, Case{2, textcaret::kInputInsertAtCaret},
        Case{3, textcaret::kInputInsertPlain}}) {
    editor->SetInputMode(textcaret::kInputInsertBefore);
    editor->InsertKey(c.behaviour);
    EXPECT_EQ(editor->GetInputMode(), textcaret::kInputOverwrite) << c.behaviour;
    editor->InsertKey(c.behaviour);
    EXPECT_EQ(editor->GetInputMode(), c.other) << c.behaviour;
    editor->InsertKey(c.behaviour);
    EXPECT_EQ(editor->GetInputMode(), textcaret::kInputOverwrite) << c.behaviour;
  }
}

TEST_F(TextFrameEditingTest, APendingAttributeStylesTypingUntilTheCaretMoves) {
  const int frame = AddFrame({u"ab"});
  CTextEditMode* mode = StartMode(frame);
  ASSERT_EQ(mode->GetInputMode(), textcaret::kInputInsertBefore);
  std::array<uint8_t, textstore::kAttributeBytes> red{};
  shared::PutU16LE(red.data() + textstore::kAttrSizeAt, static_cast<uint16_t>(Size(kSizeTenths)));
  shared::PutU32LE(red.data() + textstore::kAttrColourAt, 0x0000FF);
  mode->SetCaret(1, 3);
  // The frame's alphabet font (1) is single-byte for 'a': it becomes the
  // pending alphabet pair, the Japanese pair stays the frame's (0).
  mode->SetPendingAttribute(red.data(), 1, u'a');
  EXPECT_EQ(mode->GetInputMode(), textcaret::kInputPendingStyle);
  mode->TypeChar(u'x');
  mode->TypeChar(u'\u3042');
  EXPECT_EQ(TextOf(mode), u"abx\u3042");
  std::vector<uint8_t> a(2 * textstore::kAttributeBytes);
  std::vector<uint8_t> f(2 * textstore::kFontRecordBytes);
  mode->ReadRange(3, 2, nullptr, a.data(), f.data());
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(
        shared::ReadU32LE(a.data() + i * textstore::kAttributeBytes + textstore::kAttrColourAt),
        0x0000FFu);
  }
  EXPECT_EQ(shared::ReadI16LE(f.data()), 1);
  EXPECT_EQ(shared::ReadI16LE(f.data() + textstore::kFontRecordBytes), 0);
  // A movement key gives the mode back.
  mode->MoveCaretCollapse(kMoveBack);
  EXPECT_EQ(mode->GetInputMode(), textcaret::kInputInsertBefore);
}

TEST_F(TextFrameEditingTest, EnterGoesOnInTheStyleAtTheCaretAndTabTypesATab) {
  const int frame = AddFrame({u"ab"});
  CTextEditMode* mode = StartMode(frame);
  std::array<uint8_t, textstore::kAttributeBytes> mask{};
  std::fill(mask.begin(), mask.end(), uint8_t{0xFF});
  std::fill(mask.begin() + textstore::kAttrColourAt, mask.begin() + textstore::kAttrColourAt + 4,
            uint8_t{0});
  std::array<uint8_t, textstore::kAttributeBytes> value{};
  shared::PutU32LE(value.data() + textstore::kAttrColourAt, 0x00FF00);
  mode->ApplyAttributes(2, 3, 0, mask.data(), value.data());  // 'b' green
  mode->SetCaret(1, 3);
  // With the caret behind 'b', Enter inserts the paragraph end and makes the green style of 'b'
  // pending for what is typed next. The character read below is 'c' at position 5, after "ab", the
  // paragraph end and the tab.
  mode->EnterKey();
  EXPECT_EQ(mode->GetInputMode(), textcaret::kInputPendingStyle);
  mode->TabKey();
  mode->TypeChar(u'c');
  EXPECT_EQ(TextOf(mode), u"ab\r\tc");
  std::vector<uint8_t> a(textstore::kAttributeBytes);
  mode->ReadRange(5, 1, nullptr, a.data(), nullptr);
  EXPECT_EQ(shared::ReadU32LE(a.data() + textstore::kAttrColourAt), 0x00FF00u);
  // In overwrite mode Enter takes no style, and neither key types inside
  // the text.
  mode->MoveCaretCollapse(kMoveBack);
  // The caret is moved first, because a movement key ends the pending style and sets the mode
  // back; the overwrite mode set here then stands.
  mode->SetInputMode(textcaret::kInputOverwrite);
  mode->SetCaret(1, 2);
  mode->EnterKey();
  mode->TabKey();
  EXPECT_EQ(mode->GetInputMode(), textcaret::kInputOverwrite);
  EXPECT_EQ(TextOf(mode), u"ab\r\tc");
}

TEST_F(TextFrameEditingTest, RemovingGroupsOfAKindTakesTheirHeadersAndTrailersInOneStep) {
  const int frame = AddFrame({u"abcdefgh"});
  CTextFrameEditor* editor = OpenWorker(frame);
  // "bc" gets a header of 8 units and a trailer of 3, 11 more in all, so the units behind it move
  // on: 'f' goes from 6 to 17, which is where the next group starts.
  editor->SetEvenSpacing(2, 4, 4);  // "bc"
  const std::u16string grouped = TextOf(editor);
  ASSERT_EQ(grouped.size(), 8u + 8u + 3u);
  editor->SetAnnotation(17, 19, 6);  // "fg", behind the first group
  const std::u16string both = TextOf(editor);
  ASSERT_EQ(both.size(), grouped.size() + 16u + 3u);
  // Another kind removes nothing; a range that holds no header neither.
  EXPECT_EQ(editor->RemoveGroups(1, editor->CharCount(), 40), 0);
  // The range starts inside the first header and goes on over its members into the trailer. A
  // group is removed when its header is found whole, so nothing goes here.
  EXPECT_EQ(editor->RemoveGroups(5, 14, CTextFrameEditor::kAnyGroup), 0);
  EXPECT_EQ(TextOf(editor), both);
  // The even-spacing group goes, the superscript group stays.
  EXPECT_EQ(editor->RemoveGroups(1, editor->CharCount(), 38), 11);
  // "a", its header (8 units), "bc", its trailer (3 units), ...
  std::u16string expected = both;
  // The trailer is erased first: it starts at index 11 and, taken out before the header at 1,
  // leaves the header's index valid. The other way round it would have moved to 3.
  expected.erase(11, 3).erase(1, 8);
  EXPECT_EQ(TextOf(editor), expected);
  EXPECT_EQ(TextOf(editor).substr(0, 5), u"abcde");
  editor->UndoEditStep();
  EXPECT_EQ(TextOf(editor), both);
  // This second exchange is the redo, so the even-spacing group is gone again before the last
  // removal. The 19 units removed then are the other group's header of 16 and trailer of 3.
  editor->UndoEditStep();
  EXPECT_EQ(editor->RemoveGroups(1, editor->CharCount(), CTextFrameEditor::kAnyGroup), 19);
  EXPECT_EQ(TextOf(editor), u"abcdefgh");
  editor->UndoEditStep();
  EXPECT_EQ(TextOf(editor), expected);
}

TEST_F(TextFrameEditingTest, AnEvenSpacingRangeOf41UnitsIsRefusedPastTheFirst40) {
  const int frame = AddFrame({std::u16string(45, u'x')});
  CTextFrameEditor* editor = OpenWorker(frame);
  // The range holds 41 units, from 1 to the exclusive end 42. The group is cut to the first 40
  // with one inquiry, so its trailer comes at index 8 + 40 and the 41st unit stays outside.
  editor->SetEvenSpacing(1, 42, 60);
  EXPECT_EQ(InquiriesOf(0x2020B42), 1u);
  const std::u16string text = TextOf(editor);
  ASSERT_EQ(text.size(), 45u + 8 + 3);
  EXPECT_EQ(text[0], 28);
  EXPECT_EQ(text[5] & 0xFF, 40);
  EXPECT_EQ(text.substr(8 + 40, 3), (std::u16string{29, 40, 29}));
  // Forty units fit without a question.
  const int second = AddFrame({std::u16string(45, u'y')});
  worker_.reset();
  CTextFrameEditor* next = OpenWorker(second);
  next->SetEvenSpacing(1, 41, 60);
  EXPECT_EQ(InquiriesOf(0x2020B42), 1u);
}

TEST_F(TextFrameEditingTest, ASuperscriptGroupHeaderHoldsItsPartAndLayoutValues) {
  const int frame = AddFrame({u"abcd"});
  CTextFrameEditor* editor = OpenWorker(frame);
  // The natural width of "bc" before the group encloses it.
  editor->SetInputMode(textcaret::kInputOverwrite);
  // In overwrite mode the caret record spans a character's cell. Its right edge is inclusive, so
  // each width is right - left + 1. The sum is taken before the group is made, because the
  // header's natural width is compared with it.
  int32_t width = 0;
  for (int p : {2, 3}) {
    editor->SetCaret(1, p);
    width += editor->CaretRecord().right - editor->CaretRecord().left + 1;
  }
  editor->SetInputMode(textcaret::kInputInsertBefore);
  editor->SetAnnotation(2, 4, 6);
  const std::u16string text = TextOf(editor);
  ASSERT_EQ(text.size(), 4u + 16 + 3);
  const std::u16string header = text.substr(1, 16);
  // The header opens and closes with 28 and holds its length, 16, next to either end, so it can be
  // read from both directions. Unit 2 is the kind: 39 here, 38 for even spacing.
  EXPECT_EQ(header[0], 28);
  EXPECT_EQ(header[1], 16);
  EXPECT_EQ(header[2], 39);
  EXPECT_EQ(header[3], width);
  EXPECT_EQ(header[4], Size(kSizeTenths));
  EXPECT_EQ(header[7], 0);       // the part's offset
  EXPECT_EQ(header[8], 0x0602);  // entry type 6, two units
  EXPECT_EQ(header[10], 0);
  EXPECT_EQ(header[12], 0);
  EXPECT_EQ(header[13], 2);
  EXPECT_EQ(header[14], 16);
  EXPECT_EQ(header[15], 28);
  EXPECT_EQ(text.substr(17), (std::u16string{u'b', u'c', 29, 2, 29, u'd'}));
  // Past 40 units the group is refused beyond the first 40.
  const int second = AddFrame({std::u16string(45, u'x')});
  worker_.reset();
  OpenWorker(second)->SetAnnotation(1, 42, 6);
  EXPECT_EQ(InquiriesOf(0x2020B42), 1u);
  // This group starts at the beginning of the text, so index 13 is the header's unit count: 40,
  // not the 41 asked for.
  EXPECT_EQ(TextOf(worker_.get())[13], 40);
}

// ---- Input method ----

TEST_F(TextFrameEditingTest, EveryInputMethodCallLiesInsideAContextAndTheMethodFollowsTheFrame) {
  const int frame = AddFrame({u"abc"});
  CTextEditMode* mode = StartMode(frame);
  HWND window = activePane->m_hWnd;
  ASSERT_TRUE(mode->IsInputMethodOpen());
  HZEMACTX context = ZemaGetContext(window);
  EXPECT_TRUE(ZemaGetOpenStatus(context));
  ZemaReleaseContext(window, context);
  const BwZemaWindowState state = BwZemaStateOf(window);
  EXPECT_TRUE(state.active);
  EXPECT_EQ(state.configured, window);
  EXPECT_EQ(state.flags, 0x700);
  mode->PlaceCompositionWindow();
  mode->EndComposition();
  EXPECT_EQ(BwZemaStateOf(window).endedCompositions, 1);
  ASSERT_EQ(doc->SetInputMode(1), 1);
  context = ZemaGetContext(window);
  EXPECT_FALSE(ZemaGetOpenStatus(context));
  ZemaReleaseContext(window, context);
  EXPECT_FALSE(BwZemaStateOf(window).active);
  EXPECT_EQ(BwZemaOutstandingContexts(), 0);
  EXPECT_EQ(BwZemaCallsOutsideContext(), 0);
}

TEST_F(TextFrameEditingTest, TheCompositionWindowFollowsTheCaret) {
  // Direction 1 runs lines across the page, direction 0 down it.
  for (const int direction : {1, 0}) {
    SCOPED_TRACE(direction);
    const bool vertical = direction == 0;
    const int frame = AddFrame({u"abcdef", 0, 0, direction, kLargeTenths});
    CTextEditMode* mode = StartMode(frame);
    ASSERT_TRUE(mode->IsInputMethodOpen());
    mode->SetCaret(1, 2);
    const ZemaCompositionForm at2 = CompositionWindow();
    EXPECT_EQ(at2.style, kZemaFormAtPoint);
    const POINT corner2 = CaretCorner(mode, vertical);
    EXPECT_EQ(at2.x, corner2.x);
    EXPECT_EQ(at2.y, corner2.y);
    mode->SetCaret(1, 3);
    // A movement key moves the caret while it is hidden.
    mode->MoveCaretCollapse(kMoveForward);
    const ZemaCompositionForm at4 = CompositionWindow();
    const POINT corner4 = CaretCorner(mode, vertical);
    EXPECT_EQ(mode->CaretRecord().index, 4);
    EXPECT_EQ(at4.x, corner4.x);
    EXPECT_EQ(at4.y, corner4.y);
    // Two characters on along the line: across in one, down in the other.
    if (vertical) {
      EXPECT_EQ(at4.x, at2.x);
      EXPECT_GT(at4.y, at2.y);
    } else {
      EXPECT_GT(at4.x, at2.x);
      EXPECT_EQ(at4.y, at2.y);
    }
    ASSERT_EQ(doc->SetInputMode(1), 1);
  }
}

TEST_F(TextFrameEditingTest, AHostDialogTakesTheCaretAndTheInputMethodAwayUntilItCloses) {
  const int frame = AddFrame({u"abc"});
  CTextEditMode* mode = StartMode(frame);
  ASSERT_EQ(TheDravApp().GetActiveDocument(), doc);
  HWND pane = activePane->m_hWnd;
  // CCmdTarget objects are reference counted and start with one reference, so the holder gives
  // that up instead of deleting the object.
  struct Release {
    void operator()(CCmdTarget* target) const { target->InternalRelease(); }
  };
  std::unique_ptr<CDravCustomIF, Release> access{new CDravCustomIF};
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown);
    if (!shown) mode->HideCaret();
    ASSERT_TRUE(mode->IsInputMethodOpen());
    ASSERT_EQ(access->SetByCode(kBeginHostDialog, nullptr), S_OK);
    EXPECT_FALSE(mode->IsInputMethodOpen());
    EXPECT_TRUE(mode->IsInputMethodSuspended());
    EXPECT_FALSE(BwIsCaretShown());
    // Nothing opens the input method while the dialog is open.
    EXPECT_EQ(mode->OpenInputMethod(), 0);
    EXPECT_FALSE(mode->IsInputMethodOpen());
    HZEMACTX context = ZemaGetContext(pane);
    EXPECT_FALSE(ZemaGetOpenStatus(context));
    ZemaReleaseContext(pane, context);
    ASSERT_EQ(access->SetByCode(kEndHostDialog, nullptr), S_OK);
    EXPECT_TRUE(mode->IsInputMethodOpen());
    EXPECT_FALSE(mode->IsInputMethodSuspended());
    context = ZemaGetContext(pane);
    EXPECT_TRUE(ZemaGetOpenStatus(context));
    ZemaReleaseContext(pane, context);
    EXPECT_EQ(BwIsCaretShown(), shown);
    EXPECT_EQ(mode->CaretShownCount(), shown ? 1 : 0);
  }
}

TEST_F(TextFrameEditingTest, TheKeyTheInputMethodProcessesIsDroppedWhileItComposes) {
  const int frame = AddFrame({u"ab"});
  CTextEditMode* mode = StartMode(frame);
  mode->SetCaret(1, 3);
  mode->OnInputMethodMessage(kStartComposition, 0, 0);
  // 229 is the key code Windows reports for a key the input method handles. As a character it is
  // U+00E5, so the same number must be dropped during a composition and typed outside one.
  mode->TypeChar(229);
  EXPECT_EQ(TextOf(mode), u"ab");
  mode->OnInputMethodMessage(kEndComposition, 0, 0);
  mode->TypeChar(229);  // a character of its own outside a composition
  EXPECT_EQ(TextOf(mode), u"ab\u00E5");
}

TEST_F(TextFrameEditingTest, VerticalDirectionsComposeInTheVerticalFormOfTheFace) {
  for (int direction = 0; direction < 7; ++direction) {
    SCOPED_TRACE(direction);
    const int frame = AddFrame({u"abc", 0, 0, direction});
    CTextEditMode* mode = StartMode(frame);
    ASSERT_TRUE(mode->IsOpen());
    HWND window = activePane->m_hWnd;
    HZEMACTX context = ZemaGetContext(window);
    LOGFONTW font{};
    ASSERT_TRUE(ZemaGetCompositionFont(context, &font));
    ZemaReleaseContext(window, context);
    const bool vertical = direction == 0 || direction >= 4;
    const std::u16string face(reinterpret_cast<const char16_t*>(font.lfFaceName));
    EXPECT_EQ(face, vertical ? u"@ＭＳ 明朝" : u"ＭＳ 明朝");
    // In Windows the @ in front of a face name selects its form for vertical writing, and the
    // escapement counts tenths of a degree, so 2700 turns the line by 270 degrees, down the page.
    EXPECT_EQ(font.lfEscapement, vertical ? 2700 : 0);
    EXPECT_GT(font.lfHeight, 0);
    ASSERT_EQ(doc->SetInputMode(1), 1);
  }
}

// Takes the composition message the library posted and hands it to the
// editor.
void DeliverComposition(HWND window, CTextFrameEditor* editor) {
  // The same message number as lower and upper bound takes no other posted message out of the
  // queue. The test hands it to the editor itself, since no message loop runs here to dispatch it.
  MSG message{};
  ASSERT_TRUE(
      PeekMessageW(&message, window, kZemaCompositionMessage, kZemaCompositionMessage, PM_REMOVE));
  editor->OnInputMethodMessage(message.message, message.wParam, message.lParam);
}

TEST_F(TextFrameEditingTest, AResultOverASelectionTakesTheAttributesOfItsFirstCharacter) {
  const int frame = AddFrame({u"abcd"});
  CTextEditMode* mode = StartMode(frame);
  std::array<uint8_t, textstore::kAttributeBytes> mask;
  mask.fill(0xFF);
  std::fill(mask.begin() + 12, mask.begin() + 16, uint8_t{0});
  std::array<uint8_t, textstore::kAttributeBytes> red{};
  shared::PutU32LE(red.data() + 12, 0x0000FF);
  mode->ApplyAttributes(2, 3, 1, mask.data(), red.data());  // 'b'
  mode->SetCaret(1, 2);
  // Two moves from 2 select 'b' and 'c'. Just 'b' has been made red, so the red of all three new
  // characters shows that the first selected one gave its attributes.
  mode->MoveCaretExtend(kMoveForward);
  mode->MoveCaretExtend(kMoveForward);
  ASSERT_TRUE(mode->HasTextSelection());
  BwZemaQueueResult(activePane->m_hWnd, u"XYZ", 3);
  DeliverComposition(activePane->m_hWnd, mode);
  EXPECT_EQ(TextOf(mode), u"aXYZd");
  EXPECT_FALSE(mode->HasTextSelection());
  for (int p = 2; p <= 4; ++p) {
    std::vector<uint8_t> a(textstore::kAttributeBytes);
    mode->ReadRange(p, 1, nullptr, a.data(), nullptr);
    EXPECT_EQ(shared::ReadU32LE(a.data() + 12), 0xFFu) << p;
  }
  // The result is one undo step.
  mode->UndoEditStep();
  EXPECT_EQ(TextOf(mode), u"abcd");
}

TEST_F(TextFrameEditingTest, AnOverwritingResultLongerThanTheRestOverwritesAndAppends) {
  const int frame = AddFrame({u"abc"});
  CTextEditMode* mode = StartMode(frame);
  mode->InsertKey(1);
  // From here two characters can be written over: 'W' and 'X' take the places of 'b' and 'c', and
  // 'Y' and 'Z' are appended. The caret ends at 6, behind them.
  mode->SetCaret(1, 2);
  BwZemaQueueResult(activePane->m_hWnd, u"WXYZ", 4);
  DeliverComposition(activePane->m_hWnd, mode);
  EXPECT_EQ(TextOf(mode), u"aWXYZ");
  EXPECT_EQ(mode->CaretRecord().index, 6);
  // A paragraph end is not written over: the rest goes in before it.
  ASSERT_EQ(doc->SetInputMode(1), 1);
  const int second = AddFrame({u"ab\rcd"});
  mode = StartMode(second);
  mode->InsertKey(1);
  mode->SetCaret(1, 2);
  BwZemaQueueResult(activePane->m_hWnd, u"XYZ", 3);
  DeliverComposition(activePane->m_hWnd, mode);
  EXPECT_EQ(TextOf(mode), u"aXYZ\rcd");
}

TEST_F(TextFrameEditingTest, AResultClaimingMoreUnitsThanItsRecordHoldsCommitsWhatItHolds) {
  struct Case {
    size_t units;
    uint32_t claimed;
    size_t committed;
  };
  // The committed length is the smaller of what is claimed and what the record holds: 60000 is cut
  // to kZemaResultMaxUnits, and a claim of 5 out of 30 takes the first 5.
  for (const Case& c : {Case{150, 150, 150}, Case{kZemaResultMaxUnits, 60000, kZemaResultMaxUnits},
                        Case{30, 5, 5}}) {
    SCOPED_TRACE(c.claimed);
    const int frame = AddFrame({u""});
    CTextEditMode* mode = StartMode(frame);
    std::u16string units;
    for (size_t i = 0; i < c.units; ++i) units.push_back(static_cast<char16_t>(u'a' + i % 26));
    BwZemaQueueResult(activePane->m_hWnd, units, c.claimed);
    DeliverComposition(activePane->m_hWnd, mode);
    EXPECT_EQ(TextOf(mode), units.substr(0, c.committed));
    ASSERT_EQ(doc->SetInputMode(1), 1);
  }
}

TEST_F(TextFrameEditingTest, ReconversionRecordsHaveTheirSizes) {
  const int frame = AddFrame({u"abcdef"});
  CTextEditMode* mode = StartMode(frame);
  // Without a record the call gives the size to allocate, 288 bytes, which is the size of the
  // buffer used below.
  EXPECT_EQ(mode->BuildReconversionText(4, nullptr, true), 288);
  mode->SetCaret(1, 3);
  std::vector<uint8_t> record(288, 0xEE);
  // The header takes 32 bytes. Six two-byte units are 12 and the closing zero 2, which makes 46;
  // the narrow form below needs 32 + 6 + 1 = 39.
  ASSERT_EQ(mode->BuildReconversionText(4, record.data(), true), 2 * 6 + 34);
  EXPECT_EQ(shared::ReadU32LE(record.data()), 2u * 6 + 34);
  EXPECT_EQ(shared::ReadU32LE(record.data() + 8), 6u);
  EXPECT_EQ(shared::ReadU32LE(record.data() + 12), 32u);
  EXPECT_EQ(shared::ReadU32LE(record.data() + 20), 2u);  // the caret after "ab"
  std::u16string text(6, u'\0');
  for (int i = 0; i < 6; ++i) text[i] = shared::ReadU16LE(record.data() + 32 + 2 * i);
  EXPECT_EQ(text, u"abcdef");
  EXPECT_EQ(shared::ReadU16LE(record.data() + 32 + 12), 0);
  std::fill(record.begin(), record.end(), 0xEE);
  ASSERT_EQ(mode->BuildReconversionText(4, record.data(), false), 6 + 33);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data() + 32)), "abcdef");
  // Nothing behind the caret: nothing to hand over.
  mode->SetCaret(1, 7);
  // Position 7 is the closing paragraph end, behind all six characters. The call then returns -1
  // and asks the host once.
  EXPECT_EQ(mode->BuildReconversionText(4, record.data(), true), -1);
  EXPECT_EQ(InquiriesOf(0x202123F), 1u);
}

TEST_F(TextFrameEditingTest, AConfirmedReconversionSelectsItsCompositionRange) {
  const int frame = AddFrame({u"abcdef"});
  CTextEditMode* mode = StartMode(frame);
  mode->SetCaret(1, 3);
  mode->ReconvertAtCaret();
  // The input method took the record built at the caret: "ab" before it.
  const BwZemaWindowState state = BwZemaStateOf(activePane->m_hWnd);
  ASSERT_EQ(state.reconversion.size(), 2u * 6 + 34);
  EXPECT_EQ(shared::ReadU32LE(state.reconversion.data() + 20), 2u);
  std::vector<uint8_t> record(state.reconversion.begin(), state.reconversion.end());
  record.resize(288);
  // The input method answers with a composition of "cd".
  shared::PutU32LE(record.data() + 16, 2);
  shared::PutU32LE(record.data() + 20, 2);
  mode->ClearTextSelection();
  // Code 5 takes the input method's answer. The length 2 at +16 and the offset 2 at +20, both in
  // units, become positions 3 to 4, because the offset counts from 0 and positions from 1.
  ASSERT_EQ(mode->BuildReconversionText(5, record.data(), true), 1);
  ASSERT_TRUE(mode->HasTextSelection());
  EXPECT_EQ(mode->TextSelection().start, 3);
  EXPECT_EQ(mode->TextSelection().end, 4);
  // Offsets past the record's text stay within it.
  mode->ClearTextSelection();
  shared::PutU32LE(record.data() + 16, 0x7FFFFFFF);
  shared::PutU32LE(record.data() + 20, 0x7FFFFFF0);
  // Both numbers lie far beyond the six units of the text, and their sum exceeds a signed 32-bit
  // integer, so each has to be cut before they are added. The caret must end within the text.
  ASSERT_EQ(mode->BuildReconversionText(5, record.data(), false), 1);
  EXPECT_LE(mode->CaretRecord().index, mode->CharCount());
}
