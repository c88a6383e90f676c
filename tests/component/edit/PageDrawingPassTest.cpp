// The drawing pass that ends an edit command's run: the page drawn through a
// view of the figure store into a scratch context, the document's drawing
// callback installed for it, and the store's output left as it was.
#include <gtest/gtest.h>

#include "edit/PageDrawingPass.h"
#include "shell/PasteFrameDrawing.h"
#include "SelectionFixture.h"
#include "bwfdm/FdmView.h"
#include "win/Gdi.h"

namespace {

constexpr int kScratch = 50;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// A white memory context of 50 x 50 pixels, as the run's finish step makes.
class Scratch {
 public:
  Scratch() {
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    bitmap_ = CreateCompatibleBitmap(screen, kScratch, kScratch);
    ReleaseDC(nullptr, screen);
    old_ = SelectObject(dc_, bitmap_);
    RECT all{0, 0, kScratch, kScratch};
    HBRUSH white = CreateSolidBrush(kWhite);
    FillRect(dc_, &all, white);
    DeleteObject(white);
  }
  ~Scratch() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  int Count(COLORREF c) const {
    int n = 0;
    for (int y = 0; y < kScratch; ++y)
      for (int x = 0; x < kScratch; ++x) n += GetPixel(dc_, x, y) == c;
    return n;
  }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

using PageDrawingPassTest = seltest::SelectionViewTest;

// At 1:1 from the document's origin an inch of 1016 units takes 96 pixels:
// a line from (0, 100) to (400, 100) lies on row 9, 38 pixels long.
TEST_F(PageDrawingPassTest, ThePassDrawsThePageThroughAStoreViewAtOneToOne) {
  Append(figtest::Line(0, 100, 400, 100));
  Scratch scratch;
  ASSERT_EQ(RunPageDrawingPass(doc, doc->GetPageSet(), page, scratch.dc()), 1);
  EXPECT_EQ(scratch.Count(kBlack), 38);
  EXPECT_EQ(GetPixel(scratch.dc(), 0, 9), kBlack);
  EXPECT_EQ(GetPixel(scratch.dc(), 37, 9), kBlack);
}

TEST_F(PageDrawingPassTest, TheStoresOutputIsBoundAgainAfterThePass) {
  Scratch pane, scratch;
  HFDM store = doc->GetStore();
  ASSERT_EQ(FdmSetDC(store, pane.dc()), 1);
  ASSERT_EQ(RunPageDrawingPass(doc, doc->GetPageSet(), page, scratch.dc()), 1);
  HANDLE bound = nullptr;
  ASSERT_EQ(FdmSetDC(store, nullptr, &bound), 1);
  EXPECT_EQ(bound, pane.dc());
  // Nothing bound before: nothing bound after.
  ASSERT_EQ(RunPageDrawingPass(doc, doc->GetPageSet(), page, scratch.dc()), 1);
  EXPECT_EQ(FdmReleaseDC(store), 0);
}

TEST_F(PageDrawingPassTest, APageOrContextTheStoreRefusesFailsThePass) {
  Scratch scratch;
  EXPECT_EQ(RunPageDrawingPass(doc, doc->GetPageSet(), 30000, scratch.dc()), 0);
  EXPECT_EQ(RunPageDrawingPass(doc, doc->GetPageSet(), page, nullptr), 0);
  EXPECT_EQ(RunPageDrawingPass(nullptr, doc->GetPageSet(), page, scratch.dc()), 0);
}

// The callback's answers for a frame without an item: the presentation
// cannot be had (3), a query and a release are done (1), other requests
// unknown (0); without a document every request answers 0.
TEST_F(PageDrawingPassTest, TheDrawingCallbackAnswersEachRequest) {
  seltest::Bytes frame(92, 0);
  frame[2] = 13;
  struct Case {
    int request;
    int withDocument;
  };
  const Case cases[] = {{1, 3}, {2, 1}, {3, 1}, {4, 0}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    EXPECT_EQ(PasteFrameDrawCallback(frame.data(), page, 0, doc, c.request), c.withDocument);
    EXPECT_EQ(PasteFrameDrawCallback(frame.data(), page, 0, nullptr, c.request), 0);
  }
}

}  // namespace
