// Adding assist lines to a document with a view: the change-marks word, the
// pages that show each new line (as the view's states report it) and the
// redraw that the redraw flag asks for.
#include <memory>

#include "ViewFixture.h"
#include "shared/ByteOrder.h"

namespace {

// An assist line that relies on its form (offset 92 set), named name.
struct FormedAssistLine {
  uint8_t bytes[112] = {};
  explicit FormedAssistLine(const char16_t* name) {
    for (int i = 0; name[i]; ++i) shared::PutU16LE(bytes + 2 * i, name[i]);
    shared::PutU16LE(bytes + 92, 1);
  }
};

class DocumentAssistLinesTest : public ActiveViewTest {
 protected:
  CDravDoc* doc() const { return doc_->get(); }
  static bool HasUpdate(const CEditPane* pane) {
    RECT r{};
    return GetUpdateRect(pane->m_hWnd, &r, FALSE) != FALSE;
  }
  // View state 2049 + line: whether the focus pane's page shows the line.
  LONG Shown(int line) {
    VARIANT answer;
    VariantInit(&answer);
    EXPECT_EQ(view->QueryViewState(2049 + line, 0, &answer), 0);
    return answer.lVal;
  }
};

TEST_F(DocumentAssistLinesTest, NewLinesAreMarkedAndShownOnEveryPage) {
  ValidateRect(focusPane->m_hWnd, nullptr);
  EXPECT_EQ(doc()->GetChangeMarks(), 0);
  EXPECT_EQ(Shown(0), 0);  // no line yet
  for (const char16_t* name : {u"a", u"b", u"c"}) {
    ASSERT_EQ(doc()->AddAssistLine(FormedAssistLine(name).bytes, 0), 1);
  }
  EXPECT_EQ(doc()->GetChangeMarks(), 0x8008);
  EXPECT_EQ(doc()->GetPagePlaneSettings()[0].assistLineMask, 0x7u);
  EXPECT_EQ(doc()->GetPagePlaneSettings().back().assistLineMask, 0x7u);
  EXPECT_EQ(doc()->GetExtraPlaneSettings().assistLineMask, 0x7u);
  for (int line = 0; line < 3; ++line) EXPECT_EQ(Shown(line), 1) << line;
  EXPECT_EQ(Shown(3), 0);
  // Without the redraw flag nothing is redrawn or marked changed.
  EXPECT_FALSE(HasUpdate(focusPane));
  EXPECT_FALSE(doc()->IsEditMarkLatched());
}

TEST_F(DocumentAssistLinesTest, TheRedrawFlagRedrawsEveryPaneAndMarksTheDocument) {
  CPaneSplitter* splitter = view->SplitPane(focusPane);
  ASSERT_NE(splitter, nullptr);
  CEditPane* second = splitter->GetSecondPane();
  ValidateRect(focusPane->m_hWnd, nullptr);
  ValidateRect(second->m_hWnd, nullptr);
  ASSERT_EQ(doc()->AddAssistLine(FormedAssistLine(u"a").bytes, 1), 1);
  EXPECT_TRUE(HasUpdate(focusPane));
  EXPECT_TRUE(HasUpdate(second));
  EXPECT_TRUE(doc()->IsEditMarkLatched());
  EXPECT_EQ(Shown(0), 1);
}

}  // namespace
