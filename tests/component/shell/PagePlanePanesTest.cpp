// A page's plane settings changed through its page object reach the panes
// that show the page while the document keeps settings per page.
#include <gtest/gtest.h>

#include "shell/DravControlApp.h"
#include "view/EditPane.h"
#include "view/PagePlaneSettings.h"
#include "ViewFixture.h"

namespace {

// The planes A to N; the pane's shown mask adds its background-pages bit.
constexpr uint16_t kPagePanesPlanes = 0x3FFF;

class PagePlanePanes : public ActiveViewTest {
 protected:
  void SetUp() override {
    ActiveViewTest::SetUp();
    ProgramSettings& settings = doc()->GetApp()->MutableSettings();
    savedRegistration_ = settings.pageRegistration;
    settings.pageRegistration = 1;
    ASSERT_TRUE(doc()->InitNewDocumentState(true));
    ASSERT_TRUE(doc()->HasPerPagePlaneSettings());
  }
  void TearDown() override {
    doc()->GetApp()->MutableSettings().pageRegistration = savedRegistration_;
    ActiveViewTest::TearDown();
  }
  CDravDoc* doc() const { return doc_->get(); }

  int32_t savedRegistration_ = 0;
};

TEST_F(PagePlanePanes, ThePanesShowingThePageTakeItsNewPlanes) {
  const int shown = focusPane->GetCurrentPage();
  ASSERT_GT(shown, 0);
  PagePlaneSettings* page = doc()->GetPageObject(shown);
  ASSERT_NE(page, nullptr);
  page->SetInputPlane(0x0004);
  page->SetViewPlanes(0x0007);
  page->SetSelectPlanes(0x0003);
  page->SetBackPages(0x0005);
  EXPECT_EQ(focusPane->GetInputPlaneMask(), 0x0004);
  EXPECT_EQ(focusPane->GetViewPlaneMask() & kPagePanesPlanes, 0x0007);
  EXPECT_EQ(focusPane->GetSelectPlanes(), 0x0003);
  EXPECT_EQ(focusPane->GetViewBackPages(), 0x0005);

  // A page the pane does not show leaves the pane alone.
  PagePlaneSettings* other = doc()->GetPageObject(shown + 1);
  ASSERT_NE(other, nullptr);
  other->SetInputPlane(0x0008);
  other->SetViewPlanes(0x0001);
  EXPECT_EQ(focusPane->GetInputPlaneMask(), 0x0004);
  EXPECT_EQ(focusPane->GetViewPlaneMask() & kPagePanesPlanes, 0x0007);
}

}  // namespace
