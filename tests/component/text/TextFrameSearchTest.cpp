// Find and replace over the text frames of a document in a view: the
// search history, the pattern's escapes, the too-long text, a failed
// backward search, wildcards and their references, the frame's size limit
// and the move to a frame on a later page.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OverlayFixture.h"
#include "TextFrameMaker.h"
#include "UndoFixture.h"
#include "interaction/TextEditMode.h"
#include "objectmodel/attributes/StringSetup.h"
#include "text/SearchHistory.h"
#include "view/EditPane.h"
#include "zemalib/Zema.h"

namespace {

using textmaker::TextOf;

// Runs find and replace on the text frames of a document and checks the selection, the text and
// the reported status. Most tests add frames, open one through StartMode and then call the mode
// with arguments. The last two go through RunTextCommand, which is given no texts and works from
// the document's CStringSetup. That setup is shared state: it carries options and texts in, and
// status and replace count out, so SetUp saves its fields and TearDown puts them back.
class TextFrameSearchTest : public undotest::UndoViewTest {
 protected:
  void SetUp() override {
    UndoViewTest::SetUp();
    BwZemaReset();
    setup = doc->GetStringSetup();
    ASSERT_NE(setup, nullptr);
    kept.useQira = setup->m_useQira;
    kept.replaceCheck = setup->m_replaceCheck;
    kept.modeFlag = setup->m_searchModeFlag;
    kept.directionFlag = setup->m_searchDirectionFlag;
    kept.status = setup->m_status;
    kept.replaceCount = setup->m_replaceCount;
    // Copies the text into a string of its own, so that a test's later Set on the setup cannot
    // change what TearDown restores.
    kept.search = std::u16string(setup->m_searchText.View());
    kept.replace = std::u16string(setup->m_replaceText.View());
    // Comes after the save, so TearDown restores the value found here and not this 0.
    setup->m_replaceCheck = 0;
  }
  void TearDown() override {
    // Leaves the text mode first, so anything it still writes to the setup while ending is
    // overwritten by the saved values below.
    doc->SetInputMode(1);
    setup->m_useQira = kept.useQira;
    setup->m_replaceCheck = kept.replaceCheck;
    setup->m_searchModeFlag = kept.modeFlag;
    setup->m_searchDirectionFlag = kept.directionFlag;
    setup->m_status = kept.status;
    setup->m_replaceCount = kept.replaceCount;
    setup->m_searchText.Set(kept.search);
    setup->m_replaceText.Set(kept.replace);
    BwZemaReset();
    UndoViewTest::TearDown();
  }

  int AddFrame(const std::u16string& text, int onPage) {
    return textmaker::AddFrame(doc, onPage, {text});
  }
  // Selects the frame before entering mode 50. The checks are EXPECT because gtest's ASSERT macros
  // need a function that returns void. The returned pointer is borrowed from the document, so
  // callers must not delete it.
  CTextEditMode* StartMode(int frame) {
    SelectCurrent({frame});
    EXPECT_EQ(doc->SetInputMode(50), 1);
    auto* mode = dynamic_cast<CTextEditMode*>(doc->GetCurrentMode());
    EXPECT_NE(mode, nullptr);
    return mode;
  }

  CStringSetup* setup = nullptr;
  struct {
    int32_t useQira, replaceCheck, modeFlag, directionFlag, status, replaceCount;
    std::u16string search, replace;
  } kept{};
};

}  // namespace

TEST(SearchHistoryTest, KeepsTenTextsDropsTheOldestAndMovesARepeatedOneToTheNewestPlace) {
  SearchHistory history;
  // Adds eleven texts, "a" to "k", one more than the history holds.
  for (char16_t c = u'a'; c <= u'k'; ++c) history.Add(std::u16string(1, c));
  ASSERT_EQ(history.Count(), 10u);
  EXPECT_EQ(history.Get(0), u"k");
  EXPECT_EQ(history.Get(9), u"b");  // "a" went
  // An index past the last entry gives an empty text.
  EXPECT_EQ(history.Get(10), u"");

  // "e" stood at index 6. Moving it to 0 shifts only the newer texts down by one, so "b" stays at
  // 9 and the count stays 10.
  EXPECT_EQ(history.Add(u"e"), 1);
  EXPECT_EQ(history.Count(), 10u);
  EXPECT_EQ(history.Get(0), u"e");
  EXPECT_EQ(history.Get(1), u"k");
  EXPECT_EQ(history.Get(9), u"b");

  // Texts of no units and of more than 256 are not kept; 256 are.
  EXPECT_EQ(history.Add(u""), 1);
  // The result is 1 here too, although the text is refused, so only the entries show whether a
  // text was kept.
  EXPECT_EQ(history.Add(std::u16string(257, u'x')), 1);
  EXPECT_EQ(history.Get(0), u"e");
  history.Add(std::u16string(256, u'y'));
  EXPECT_EQ(history.Get(0), std::u16string(256, u'y'));
  // The 256 units were a new text, so the oldest one, "b", was dropped and "c" is now last.
  EXPECT_EQ(history.Get(9), u"c");
}

TEST_F(TextFrameSearchTest, AnEscapedParagraphEndFindsTheLetterTheEndAndTheNextLetter) {
  const int frame = AddFrame(u"xa\rby", page);
  CTextEditMode* mode = StartMode(frame);
  // The literal holds four units: a, a backslash, n and b. The history keeps them as typed, not
  // the paragraph end they stand for.
  EXPECT_EQ(mode->SearchWithArguments(u"a\\nb", 1, false, 2), 0);
  EXPECT_FALSE(mode->LastSearchFailed());
  EXPECT_EQ(setup->m_status, 0);
  ASSERT_TRUE(mode->HasTextSelection());
  // Positions count from 1 and the end is inclusive: x is 1, a is 2, the paragraph end is 3 and b
  // is 4.
  EXPECT_EQ(mode->TextSelection().start, 2);
  EXPECT_EQ(mode->TextSelection().end, 4);
  EXPECT_EQ(mode->GetSearchHistory().Get(0), u"a\\nb");
}

TEST_F(TextFrameSearchTest, ATextOfMoreThan256UnitsIsRefusedWith226) {
  const int frame = AddFrame(u"abc", page);
  CTextEditMode* mode = StartMode(frame);
  EXPECT_EQ(mode->SearchWithArguments(std::u16string(257, u'a'), 1, false, 2),
            CTextFrameEditor::kSearchTextTooLong);
  // The limit holds for the replacement as well as for the text searched for, and the refusal
  // leaves the frame's text as it was.
  EXPECT_EQ(mode->ReplaceWithArguments(u"a", std::u16string(257, u'b'), 1, 2),
            CTextFrameEditor::kSearchTextTooLong);
  EXPECT_EQ(TextOf(mode), u"abc");
  // A result of 0 means only that the search was accepted. That nothing was found shows in
  // LastSearchFailed.
  EXPECT_EQ(mode->SearchWithArguments(std::u16string(256, u'a'), 1, false, 2), 0);
  EXPECT_TRUE(mode->LastSearchFailed());
}

TEST_F(TextFrameSearchTest, ABackwardSearchFromTheFirstFramesStartFailsWithStatus1) {
  const int frame = AddFrame(u"abc", page);
  CTextEditMode* mode = StartMode(frame);
  mode->SetCaret(1, 1);
  // Cleared beforehand, so the 1 checked below must come from this search.
  setup->m_status = 0;
  EXPECT_EQ(mode->SearchWithArguments(u"b", 2, false, 1), 0);
  EXPECT_TRUE(mode->LastSearchFailed());
  EXPECT_EQ(setup->m_status, 1);
  EXPECT_FALSE(mode->HasTextSelection());
  // From the end the same search finds it.
  mode->SetCaret(1, 4);
  // Position 4 lies after "c", so going backward the search meets "b" at 2.
  EXPECT_EQ(mode->SearchWithArguments(u"b", 2, false, 1), 0);
  EXPECT_EQ(setup->m_status, 0);
  EXPECT_EQ(mode->TextSelection().start, 2);
}

TEST_F(TextFrameSearchTest, AWildcardAndItsReferenceTurnAxIntoYa) {
  setup->m_useQira = 1;
  const int frame = AddFrame(u"ax bx", page);
  CTextEditMode* mode = StartMode(frame);
  // The question mark matches "a" in "ax" and "b" in "bx", and the escaped one puts the matched
  // letter back after "y". That gives "ya" and "yb", two replacements.
  EXPECT_EQ(mode->ReplaceWithArguments(u"?x", u"y\\?", 1, 2), 0);
  EXPECT_EQ(TextOf(mode), u"ya yb");
  EXPECT_EQ(setup->m_replaceCount, 2);
  EXPECT_EQ(setup->m_status, 0);
  // Plainly the question mark is a question mark.
  setup->m_useQira = 0;
  // As a wildcard, "?a" would match "ya". Taken literally it matches nothing, so the text stays
  // and the status is 1, while the call still returns 0.
  EXPECT_EQ(mode->ReplaceWithArguments(u"?a", u"z", 1, 2), 0);
  EXPECT_EQ(TextOf(mode), u"ya yb");
  EXPECT_EQ(setup->m_status, 1);
}

TEST_F(TextFrameSearchTest, AReplacementPassing20001UnitsRaisesTheFullFrameError) {
  const int frame = AddFrame(std::u16string(19999, u'a') + u"b", page);
  CTextEditMode* mode = StartMode(frame);
  // The text has 20000 units and the count is one higher, so the frame is exactly at its limit.
  // Replacing "b" by "cd" would make 20002.
  ASSERT_EQ(mode->CharCount(), 20001);
  EXPECT_EQ(seltest::RaisedCode([&] { mode->ReplaceWithArguments(u"b", u"cd", 1, 2); }),
            0x2020B44u);
  // The last letter is still "b", so the replacement was refused before it changed the end of the
  // text.
  EXPECT_EQ(TextOf(mode).back(), u'b');
  // A replacement of the same length passes.
  EXPECT_EQ(mode->ReplaceWithArguments(u"b", u"c", 1, 2), 0);
  EXPECT_EQ(TextOf(mode).back(), u'c');
}

TEST_F(TextFrameSearchTest, TheRunMovesToAFrameOnALaterPageAndShowsThatPage) {
  // Appends pages until one exists after the test's page, since the second frame needs it.
  while (doc->GetLastPageIndex() < page + 1) {
    ASSERT_EQ(doc->InsertPages(CDravDoc::kPageGroup, doc->GetPageCount() + 1, 1), 1);
  }
  const int first = AddFrame(u"abc", page);
  const int second = AddFrame(u"xyz", page + 1);
  CTextEditMode* mode = StartMode(first);
  mode->SetCaret(1, 1);
  EXPECT_EQ(mode->SearchWithArguments(u"y", 1, false, 1), 0);
  EXPECT_FALSE(mode->LastSearchFailed());
  ASSERT_TRUE(mode->IsOpen());
  EXPECT_EQ(mode->OpenFrameIndex(), second);
  // A frame's index counts within its page, so the index alone does not prove the move; the pane's
  // page is checked as well.
  EXPECT_EQ(activePane->GetCurrentPage(), page + 1);
  EXPECT_EQ(mode->TextSelection().start, 2);
  EXPECT_EQ(mode->TextSelection().end, 2);
}

// The replace command run by an editor the document was given, with its
// frame open: the count it reports is the count of changes in the frame.
TEST_F(TextFrameSearchTest, AReplaceByTheDocumentsEditorChangesTheOpenFrame) {
  const int frame = AddFrame(u"one two two", page);
  auto owned = std::make_unique<CTextFrameEditor>(doc);
  // The plain pointer is taken before the move below empties the owning one, and is used to reach
  // the editor from then on.
  CTextFrameEditor* editor = owned.get();
  ASSERT_TRUE(editor->OpenFrameAt(page, frame, 1));
  doc->SetTextEditor(std::move(owned));
  editor->SetCaret(1, 1);
  setup->m_searchText.Set(u"two");
  setup->m_replaceText.Set(u"2");
  setup->m_searchModeFlag = 0;
  setup->m_searchDirectionFlag = 0;
  EXPECT_EQ(doc->RunTextCommand(CStringSetup::kReplaceCommand), 1);
  EXPECT_EQ(setup->m_replaceCount, 2);
  EXPECT_EQ(TextOf(editor), u"one 2 2");
  EXPECT_EQ(editor->EditedText(), u"one 2 2");
  // Editing ends before the document's editor is replaced by null; the plain pointer must not be
  // used after that.
  editor->EndEditing(CTextFrameEditor::kEndCommit);
  doc->SetTextEditor(nullptr);
}

TEST_F(TextFrameSearchTest, TheSearchCommandsRunFromTheSetup) {
  const int frame = AddFrame(u"one two two", page);
  CTextEditMode* mode = StartMode(frame);
  mode->SetCaret(1, 1);
  setup->m_searchText.Set(u"two");
  setup->m_searchModeFlag = 0;
  setup->m_searchDirectionFlag = 0;
  EXPECT_EQ(doc->RunTextCommand(CStringSetup::kSearchCommand), 1);
  EXPECT_EQ(mode->TextSelection().start, 5);
  // Searching again goes on past the match at 5 to the one at 9. A third run finds no more and
  // sets status 1, though the command itself still returns 1.
  EXPECT_EQ(doc->RunTextCommand(CStringSetup::kSearchAgainCommand), 1);
  EXPECT_EQ(mode->TextSelection().start, 9);
  EXPECT_EQ(doc->RunTextCommand(CStringSetup::kSearchAgainCommand), 1);
  EXPECT_EQ(setup->m_status, 1);
  setup->m_replaceText.Set(u"2");
  // With the caret before both matches, the replace command changes both and counts 2.
  mode->SetCaret(1, 1);
  EXPECT_EQ(doc->RunTextCommand(CStringSetup::kReplaceCommand), 1);
  EXPECT_EQ(TextOf(mode), u"one 2 2");
  EXPECT_EQ(setup->m_replaceCount, 2);
}
