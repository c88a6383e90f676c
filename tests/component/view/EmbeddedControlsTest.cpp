// The control items of paste frames shown and hidden in the focus view's
// focus pane, and the item of a selected paste frame.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "shell/DravItem.h"
#include "shell/DravItemContainer.h"
#include "view/EmbeddedControls.h"
#include "figures/FrameRecord.h"
#include "shell/OleItems.h"
#include "PaneFixture.h"
#include "shell/PasteFrameDrawing.h"
#include "figures/PasteFrameFigure.h"
#include "interaction/SelectionManager.h"
#include "objectmodel/attributes/ShapeInfo.h"
#include "edit/UndoManager.h"
#include "edit/UndoRecord.h"
#include "bwpre/Errors.h"
#include "shared/DocumentError.h"

namespace {

using panetest::PaneTest;

// An OLE control item as the pane sees one (IDravItem): the container's
// items are outside objects (the controls) behind the item class; this one
// records what it is asked to do.
class TestItem final : public IDravItem {
 public:
  TestItem(int index, int type, int page, int plane)
      : index_(index), type_(type), page_(page), plane_(plane) {}
  int GetItemIndex() const override { return index_; }
  int GetTypeCode() const override { return type_; }
  bool IsClientItem() const override { return true; }
  bool IsControlItem() const override { return true; }
  HWND GetControlWindow() const override { return window; }
  int GetPage() const override { return page_; }
  int GetFigurePlane() const override { return plane_; }
  HRESULT QueryControlInterface(REFIID) override { return interfaceResult; }
  int QueryControlMode() override { return mode; }
  int GetInPlaceState() const override { return state_; }
  void SetInPlaceState(int state) override { state_ = state; }
  bool IsActiveItem() const override { return activeItem; }
  void ActivateInPlace(CEditPane* pane) override {
    ++activations;
    shownIn = pane;
    if (onActivate) onActivate();
  }
  void Deactivate() override {
    ++deactivations;
    state_ = 0;
    shownIn = nullptr;
  }
  void Reposition() override { ++repositions; }
  bool IsShown() const { return shownIn != nullptr && state_ == kInPlaceState; }

  HWND window = reinterpret_cast<HWND>(1);
  HRESULT interfaceResult = S_OK;
  int mode = 2;
  bool activeItem = false;
  int activations = 0;
  int deactivations = 0;
  int repositions = 0;
  CEditPane* shownIn = nullptr;
  std::function<void()> onActivate;

 private:
  int index_, type_, page_, plane_;
  int state_ = 0;
};

class EmbeddedControlsTest : public PaneTest {
 protected:
  void SetUp() override {
    PaneTest::SetUp();
    container = doc->GetItemContainer();
    ASSERT_NE(container, nullptr);
  }
  void TearDown() override {
    for (IDravItem* item : std::vector<IDravItem*>(container->GetItems())) {
      container->RemoveItem(item);
    }
    PaneTest::TearDown();
  }
  TestItem& Add(int index, int type, int page, int plane = 1) {
    items.push_back(std::make_unique<TestItem>(index, type, page, plane));
    container->AddItem(items.back().get());
    return *items.back();
  }
  // A paste frame of the first page showing item index, selected.
  void SelectPasteFrame(int index) {
    std::vector<uint8_t> frame(92, 0);
    frame[0] = 1;
    shared::PutU16LE(frame.data() + 2, 0x6000 | 13);
    shared::PutU16LE(frame.data() + 4, 92);
    const RECT v = pane->GetVisibleRect();
    const int32_t rect[] = {v.left + 100, v.top + 100, v.left + 900, v.top + 700};
    for (int i = 0; i < 4; ++i)
      shared::PutI32LE(frame.data() + figures::kFrameRectAt + 4 * i, rect[i]);
    shared::PutI32LE(frame.data() + figures::kPasteFrameItemKeyAt, index);
    ASSERT_EQ(doc->AppendFigure(FirstPage(), frame.data()), 1);
    CSelectionManager* selection = doc->GetSelectionManager();
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    ASSERT_EQ(selection->AddToWorkingSelection(static_cast<int16_t>(FirstPage()),
                                               doc->GetFigureCount(FirstPage()) - 1),
              1);
    selection->CommitWorkingSelection(1, 0);
    ASSERT_EQ(selection->CountKind(CSelectionManager::kCurrentSlot, 44), 1);
  }

  CDravItemContainer* container = nullptr;
  std::vector<std::unique_ptr<TestItem>> items;
};

TEST_F(EmbeddedControlsTest, ControlsOfThePanesPageShowAndASelectedPasteFrameHidesThemAll) {
  TestItem& video = Add(1, '8', FirstPage());
  TestItem& marquee = Add(2, ':', FirstPage());
  TestItem& elsewhere = Add(3, '8', FirstPage() + 1);
  TestItem& other = Add(4, '6', FirstPage());  // a chart: never shown here
  UpdateEmbeddedControls(view, 1);
  EXPECT_TRUE(video.IsShown());
  EXPECT_EQ(video.shownIn, pane);
  EXPECT_TRUE(marquee.IsShown());
  EXPECT_FALSE(elsewhere.IsShown());
  EXPECT_EQ(other.activations + other.deactivations, 0);
  UpdateEmbeddedControls(view, 0);  // the view deactivated: verb -3
  EXPECT_FALSE(video.IsShown());

  UpdateEmbeddedControls(view, 1);
  ASSERT_TRUE(video.IsShown());
  SelectPasteFrame(1);
  UpdateEmbeddedControls(view, 1);
  EXPECT_FALSE(video.IsShown());
  EXPECT_FALSE(marquee.IsShown());
  EXPECT_EQ(GetSelectedFrameItem(doc, view, pane), &video);
  EXPECT_EQ(GetSelectedClientItem(doc, view, pane), &video);
}

// Committing a selection updates the controls: selecting the video's paste
// frame deactivates the shown video at once.
TEST_F(EmbeddedControlsTest, CommittingASelectedPasteFrameDeactivatesAShownControl) {
  TestItem& video = Add(1, '8', FirstPage());
  UpdateEmbeddedControls(view, 1);
  ASSERT_TRUE(video.IsShown());
  SelectPasteFrame(1);
  EXPECT_FALSE(video.IsShown());
  EXPECT_EQ(video.deactivations, 1);
}

// The item edited in place follows its frame whenever the pane is resized,
// scrolled or shows a point; other items are left to the controls' rule.
TEST_F(EmbeddedControlsTest, TheItemActiveInPlaceFollowsThePane) {
  TestItem& edited = Add(1, '6', FirstPage());
  TestItem& control = Add(2, '8', FirstPage());
  edited.activeItem = true;
  panetest::ZoomIn(pane);
  struct Step {
    const char* what;
    std::function<void()> run;
  };
  const Step steps[] = {
      {"resize", [&] { SizePane(pane, 260, 170); }},
      {"key", [&] { pane->KeyScroll(19, 0); }},
      {"show",
       [&] {
         const RECT v = pane->GetVisibleRect();
         pane->ShowPoint(pane->GetCurrentPage(), v.left, v.top, 0, pane->GetZoom());
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const int before = edited.repositions;
    step.run();
    EXPECT_GT(edited.repositions, before);
  }
  EXPECT_EQ(control.repositions, 0);
  edited.activeItem = false;
  const int settled = edited.repositions;
  pane->KeyScroll(16, 0);
  EXPECT_EQ(edited.repositions, settled);
}

// Turning the page ends the in-place editing of an item, also when Page Up
// finds no page before the first; Page Down past the last page does
// nothing at all.
TEST_F(EmbeddedControlsTest, TurningAPageEndsTheInPlaceEditingUnlessPastTheLastPage) {
  TestItem& edited = Add(1, '6', FirstPage());
  edited.activeItem = true;
  ASSERT_EQ(pane->SetCurrentPage(FirstPage()), 1);
  pane->KeyScroll(4, 0);
  EXPECT_EQ(pane->GetCurrentPage(), FirstPage());
  EXPECT_EQ(edited.deactivations, 1);
  ASSERT_EQ(pane->SetCurrentPage(doc->GetLastPageIndex()), 1);
  pane->KeyScroll(5, 0);
  EXPECT_EQ(pane->GetCurrentPage(), doc->GetLastPageIndex());
  EXPECT_EQ(edited.deactivations, 1);
  ASSERT_EQ(pane->SetCurrentPage(FirstPage()), 1);
  pane->KeyScroll(5, 0);
  EXPECT_EQ(pane->GetCurrentPage(), FirstPage() + 1);
  EXPECT_EQ(edited.deactivations, 2);
}

// A control shown in place may close another item of the document: the
// walk passes over items the container no longer holds.
TEST_F(EmbeddedControlsTest, AnItemRemovedWhileAnotherIsShownIsPassedOver) {
  TestItem& video = Add(1, '8', FirstPage());
  Add(2, ':', FirstPage());
  TestItem* marquee = items.back().get();
  video.onActivate = [&] {
    container->RemoveItem(marquee);
    items.pop_back();
  };
  UpdateEmbeddedControls(view, 1);
  EXPECT_TRUE(video.IsShown());
  EXPECT_EQ(container->GetItems(), std::vector<IDravItem*>{&video});
}

TEST_F(EmbeddedControlsTest, ASecondCallLeavesControlsShownInPlaceUntouched) {
  TestItem& video = Add(1, '8', FirstPage());
  UpdateEmbeddedControls(view, 1);
  UpdateEmbeddedControls(view, 1);
  EXPECT_EQ(video.activations, 1);
  EXPECT_EQ(video.deactivations, 0);
  EXPECT_TRUE(video.IsShown());
}

// A video on background page 2 shows behind a normal page only while bit
// 1 of the pane's background pages is set and its plane is shown.
TEST_F(EmbeddedControlsTest, ABackgroundPageControlShowsBehindANormalPageWithItsPlane) {
  TestItem& video = Add(1, '8', 2, 3);
  struct Case {
    uint16_t backPages;
    uint16_t viewPlanes;
    bool shown;
  };
  const Case cases[] = {{0x0002, 0x3FFF, true},
                        {0x00FD, 0x3FFF, false},
                        {0x0002, 0x3FFB, false},  // plane C hidden
                        {0x0003, 0x0004, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.backPages << " " << c.viewPlanes);
    pane->ApplyPagePlaneSettings(pane->GetInputPlaneMask(), c.viewPlanes, 0x3FFF, c.backPages);
    UpdateEmbeddedControls(view, 1);
    EXPECT_EQ(video.IsShown(), c.shown);
  }
  // Not from a background page's own pane set: the page itself is shown.
  ASSERT_EQ(pane->SetCurrentPage(2), 1);
  pane->SetViewPlanes(0x3FFF);
  UpdateEmbeddedControls(view, 1);
  EXPECT_TRUE(video.IsShown());
}

TEST_F(EmbeddedControlsTest, PicturesShowOnlyWhenTheirControlAnswersAndIsInMode2) {
  TestItem& picture = Add(1, '2', FirstPage());
  picture.interfaceResult = E_NOINTERFACE;
  UpdateEmbeddedControls(view, 1);
  EXPECT_EQ(picture.activations + picture.deactivations, 0);
  picture.interfaceResult = S_OK;
  picture.mode = 1;
  UpdateEmbeddedControls(view, 1);
  EXPECT_EQ(picture.activations + picture.deactivations, 0);
  picture.mode = 2;
  UpdateEmbeddedControls(view, 1);
  EXPECT_TRUE(picture.IsShown());
}

TEST_F(EmbeddedControlsTest, NothingChangesOutsideTheFocusViewOrWhileAnItemIsEdited) {
  TestItem& video = Add(1, '8', FirstPage());
  TestItem& edited = Add(2, '0', FirstPage());
  TestItem& windowless = Add(3, '8', FirstPage());
  windowless.window = nullptr;
  TheDravApp().SetActiveView(nullptr);
  UpdateEmbeddedControls(view, 1);
  EXPECT_FALSE(video.IsShown());
  TheDravApp().SetActiveView(view);
  edited.activeItem = true;
  UpdateEmbeddedControls(view, 1);
  EXPECT_FALSE(video.IsShown());
  edited.activeItem = false;
  UpdateEmbeddedControls(view, 1);
  EXPECT_TRUE(video.IsShown());
  EXPECT_EQ(windowless.activations + windowless.deactivations, 0);
}

// Changing the pane's page updates the controls: the old page's hide.
TEST_F(EmbeddedControlsTest, ShowingAnotherPageHidesTheOldPagesControls) {
  view->SetEmbeddedControlsWord(1);
  TestItem& here = Add(1, '8', FirstPage());
  TestItem& there = Add(2, ':', FirstPage() + 1);
  UpdateEmbeddedControls(view, 1);
  ASSERT_TRUE(here.IsShown());
  ASSERT_EQ(pane->ShowPoint(FirstPage() + 1, pane->GetVisibleRect().left,
                            pane->GetVisibleRect().top, 0, pane->GetZoom()),
            1);
  EXPECT_FALSE(here.IsShown());
  EXPECT_TRUE(there.IsShown());
}

// The store asks the document's callback for a frame's presentation: no
// item gives one yet, so that request fails; queries and the notice that a
// frame was drawn succeed; without a document or record nothing answers.
TEST_F(EmbeddedControlsTest, TheDrawingCallbackAnswersTheStoresRequests) {
  const std::array<uint8_t, 96> record{};
  struct Case {
    const uint8_t* record;
    void* document;
    int request;
    int answer;
  };
  const Case cases[] = {
      {record.data(), doc, 1, 3}, {record.data(), doc, 2, 1}, {record.data(), doc, 3, 1},
      {record.data(), doc, 4, 0}, {nullptr, doc, 2, 0},       {record.data(), nullptr, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    EXPECT_EQ(PasteFrameDrawCallback(c.record, 1, 0, c.document, c.request), c.answer);
  }
}

}  // namespace

namespace {

// A view object of the first page whose region is rect, recalled by a jump.
std::array<uint8_t, 96> RegionObject(const char16_t* name, int page, const RECT& rect) {
  std::array<uint8_t, 96> r{};
  const int32_t sides[] = {rect.left, rect.top, rect.right, rect.bottom};
  for (int i = 0; i < 4; ++i) shared::PutI32LE(r.data() + 16 + 4 * i, sides[i]);
  shared::PutI16LE(r.data() + 32, 1000);
  shared::PutI16LE(r.data() + 34, static_cast<int16_t>(page));
  shared::PutI16LE(r.data() + 44, 1);
  shared::PutI16LE(r.data() + 46, 1);
  for (int i = 0; name[i]; ++i) shared::PutU16LE(r.data() + 52 + 2 * i, name[i]);
  return r;
}

TEST_F(EmbeddedControlsTest, AJumpHidesTheControlsAndShowsThemAgainAlsoWhenItRaises) {
  TestItem& video = Add(1, '8', FirstPage());
  view->SetEmbeddedControlsWord(1);
  UpdateEmbeddedControls(view, 1);
  ASSERT_TRUE(video.IsShown());
  ASSERT_EQ(doc->AddViewObject(
                RegionObject(u"out", FirstPage(), {200000, 200000, 201000, 201000}).data()),
            1);
  ASSERT_EQ(
      doc->AddViewObject(RegionObject(u"in", FirstPage(), {-12000, -12000, -11000, -11600}).data()),
      1);
  int32_t raised = 0;
  try {
    pane->ViewJump(u"out", -1, 0, 0, 1);
  } catch (const CSprException& e) {
    SprClearErrorState();
    raised = e.Number();
  }
  EXPECT_EQ(raised, 0x2020FC0);
  EXPECT_EQ(video.deactivations, 1);
  EXPECT_TRUE(video.IsShown());
  EXPECT_EQ(view->GetEmbeddedControlsWord(), 1);

  EXPECT_EQ(pane->ViewJump(u"in", -1, 0, 0, 1), 1);
  EXPECT_EQ(video.deactivations, 2);
  EXPECT_TRUE(video.IsShown());
}

// A record whose replay notes in a log of the test's whether a control is
// shown while it runs (a failed replay deletes the record), and answers,
// or throws, as the test says.
class ControlWatchingRecord final : public CUndoRecord {
 public:
  ControlWatchingRecord(const TestItem& watched, std::vector<bool>* shownDuringReplay)
      : watched_(watched), shownDuringReplay_(shownDuringReplay) {}
  int GetCategory() override { return 49; }
  int Undo(CDravDoc*, short*, FDMRECT*, short*, FDMRECT*) override { return Replay(); }
  int Redo(CDravDoc*, short*, FDMRECT*, short*, FDMRECT*) override { return Replay(); }

  int answer = 1;
  bool throws = false;

 private:
  int Replay() {
    shownDuringReplay_->push_back(watched_.IsShown());
    if (throws) ThrowDocumentError(0x2020BC2);
    return answer;
  }
  const TestItem& watched_;
  std::vector<bool>* shownDuringReplay_;
};

// An undo or redo hides the view's controls around the replay and shows
// them again afterwards as the view has them: after a replay that worked,
// one that answered a failure and one that raised.
TEST_F(EmbeddedControlsTest, UndoAndRedoHideTheControlsDuringTheReplayAndShowThemAfter) {
  TestItem& video = Add(1, '8', FirstPage());
  view->SetEmbeddedControlsWord(1);
  CUndoManager* undo = doc->GetUndoManager();
  struct Case {
    const char* name;
    bool redo;
    int answer;
    bool throws;
  };
  const Case cases[] = {
      {"undo", false, 1, false},
      {"redo", true, 1, false},
      {"undo refused", false, 0, false},
      {"undo raising", false, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    undo->ClearAll();
    std::vector<bool> shownDuringReplay;
    auto owned = std::make_unique<ControlWatchingRecord>(video, &shownDuringReplay);
    ControlWatchingRecord* record = owned.get();
    ASSERT_EQ(undo->AddRecord(std::move(owned)), record);
    undo->EndGroup();
    if (c.redo) {
      undo->Undo(0);
      ASSERT_EQ(undo->CanRedo(), 1);
    }
    UpdateEmbeddedControls(view, 1);
    ASSERT_TRUE(video.IsShown());
    record->answer = c.answer;
    record->throws = c.throws;
    shownDuringReplay.clear();
    const int deactivations = video.deactivations;
    int32_t raised = 0;
    try {
      if (c.redo) {
        undo->Redo();
      } else {
        undo->Undo(0);
      }
    } catch (const CSprException& e) {
      SprClearErrorState();
      raised = e.Number();
    }
    EXPECT_EQ(raised, c.throws ? 0x2020BC2 : 0);
    EXPECT_EQ(shownDuringReplay, std::vector<bool>{false});
    EXPECT_GT(video.deactivations, deactivations);
    EXPECT_TRUE(video.IsShown());
  }
  undo->ClearAll();
}

// The document answers the OLE item of the selected paste frame: a movie
// control makes the frame sub-kind 5 "ﾋﾞﾃﾞｵ枠"; its file name is "なし"
// while the control gives no "FileName".
TEST_F(EmbeddedControlsTest, TheDocumentAnswersTheSelectedFramesItem) {
  COleUtlItem* movie = container->NewControlItem();
  movie->SetItemNumber(6);
  SetOleItemProgIDText(movie, u"BW.MovieCtrl.1");
  EXPECT_EQ(doc->GetSelectedFrameItem(), nullptr);
  SelectPasteFrame(6);
  IFrameItem* item = doc->GetSelectedFrameItem();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetFrameKind(), '8');

  CPasteFrameFigure frame;
  frame.SetDocument(doc);
  CShapeInfo info;
  ASSERT_EQ(frame.FillInfo(&info, CFigureObject::kInfoAll), 1);
  EXPECT_EQ(info.m_embedType, 5);
  EXPECT_EQ(info.m_embedTypeName, u"ﾋﾞﾃﾞｵ枠");
  EXPECT_EQ(info.m_embedFileName, u"なし");
  // A frame naming no item of the container has none.
  SelectPasteFrame(9);
  EXPECT_EQ(doc->GetSelectedFrameItem(), nullptr);
}

}  // namespace
