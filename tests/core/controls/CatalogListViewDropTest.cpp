// Drag and drop on the catalog browser's file list: the effect a drag over
// it shows with and without Ctrl, the drop highlight following the
// pointer, drops with and without text, the drag the list starts and its
// drop target's registration.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CatalogDragDrop.h"
#include "CatalogListViewSupport.h"
#include "win/Clipboard.h"
#include "win/GlobalMemory.h"
#include "win/Input.h"
#include "zidu/OleDataSource.h"
#include "zidu/OleDropSource.h"
#include "zidu/OleDropTarget.h"

namespace cataloglistviewdrop_test {
namespace {

using catalogtest::CatalogListFixture;

// A drop source that writes down every effect it was asked to show.
class RecordingDropSource : public COleDropSource {
 public:
  std::vector<DROPEFFECT> shown;
  HRESULT GiveFeedback(DROPEFFECT effect) override {
    shown.push_back(effect);
    return COleDropSource::GiveFeedback(effect);
  }
};

// A drop target that takes text and writes down what it got.
class TextTarget : public COleDropTarget {
 public:
  std::string text;
  DROPEFFECT allowed = DROPEFFECT_NONE;
  DROPEFFECT OnDragEnter(HWND, COleDataObject*, DWORD, POINT) override { return DROPEFFECT_COPY; }
  DROPEFFECT OnDragOver(HWND, COleDataObject*, DWORD, POINT) override { return DROPEFFECT_COPY; }
  DROPEFFECT OnDropEx(HWND, COleDataObject* data, DROPEFFECT, DROPEFFECT effects,
                      POINT) override {
    allowed = effects;
    if (HGLOBAL block = data->GetGlobalData(CF_TEXT)) {
      text = static_cast<const char*>(GlobalLock(block));
      GlobalUnlock(block);
      GlobalFree(block);
    }
    return DROPEFFECT_COPY;
  }
};

HGLOBAL TextBlock(const char* text) {
  const size_t size = std::strlen(text) + 1;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  std::memcpy(GlobalLock(block), text, size);
  GlobalUnlock(block);
  return block;
}

class CatalogListViewDropTest : public CatalogListFixture {
 protected:
  // The screen point of a row's label.
  POINT ScreenOf(int row) const {
    const RECT r = Row(row, LVIR_LABEL);
    POINT p{r.left + 6, (r.top + r.bottom) / 2};
    ClientToScreen(List(), &p);
    return p;
  }
  int DropLit() const {
    return static_cast<int>(
        SendMessageW(List(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_DROPHILITED));
  }
  // Starts a drag with the left button on a window of its own far from
  // the list, then feeds the moves over `rows` (Ctrl held when asked) and
  // the release; answers the drag's outcome.
  DROPEFFECT DragOver(COleDataSource* source, RecordingDropSource* dropSource,
                      const std::vector<int>& rows, bool control) {
    HWND start = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 500, 400, 40, 40,
                                 nullptr, nullptr, nullptr, nullptr);
    BwFeedMouseMove(510, 410);
    BwFeedMouseButton(VK_LBUTTON, true);
    controltest::Pump();
    if (control) BwFeedKey(VK_CONTROL, true);
    for (int row : rows) {
      const POINT p = ScreenOf(row);
      BwFeedMouseMove(p.x, p.y);
    }
    BwFeedMouseButton(VK_LBUTTON, false);
    const DROPEFFECT effect =
        source->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, nullptr, dropSource);
    if (control) BwFeedKey(VK_CONTROL, false);
    controltest::Pump();
    DestroyWindow(start);
    return effect;
  }
};

// Over the list a drag shows the copy effect with Ctrl held, the move
// effect without; the row under the pointer is drop-highlighted, one at a
// time. A text drop does nothing yet: it answers no effect, so that a
// moving source keeps its data, and the highlight goes.
TEST_F(CatalogListViewDropTest, CtrlChoosesCopyAndATextDropIsRefused) {
  ASSERT_NO_FATAL_FAILURE(StartAlone({u"a.txt", u"b.txt", u"c.txt"}, LVS_REPORT, 1));
  ASSERT_NE(list_->DropTarget(), nullptr);
  for (bool control : {true, false}) {
    SCOPED_TRACE(control);
    COleDataSource source;
    source.CacheGlobalData(CF_TEXT, TextBlock("dropped"));
    RecordingDropSource dropSource;
    EXPECT_EQ(DragOver(&source, &dropSource, {0, 2}, control), DROPEFFECT_NONE);
    const DROPEFFECT wanted = control ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    ASSERT_FALSE(dropSource.shown.empty());
    EXPECT_EQ(dropSource.shown.back(), wanted);
    EXPECT_NE(std::find(dropSource.shown.begin(), dropSource.shown.end(), wanted),
              dropSource.shown.end());
    EXPECT_EQ(DropLit(), -1);
  }
}

// The drop highlight follows the pointer; a drop without text answers
// nothing and takes the highlight away (no drag-leave follows a drop);
// leaving the list removes it too.
TEST_F(CatalogListViewDropTest, TheHighlightFollowsThePointerAndDropsWithoutTextAreIgnored) {
  ASSERT_NO_FATAL_FAILURE(StartAlone({u"a.txt", u"b.txt", u"c.txt"}, LVS_REPORT, 1));
  COleDataObject empty;
  CatalogDropRecord record{&empty, 0, 0};
  const auto at = [&](int row) {
    const RECT r = Row(row, LVIR_LABEL);
    record.x = r.left + 4;
    record.y = (r.top + r.bottom) / 2;
    return reinterpret_cast<LPARAM>(&record);
  };
  EXPECT_EQ(SendMessageW(List(), CATM_DRAGENTER, MK_CONTROL, at(0)), DROPEFFECT_COPY);
  EXPECT_EQ(SendMessageW(List(), CATM_DRAGOVER, 0, at(1)), DROPEFFECT_MOVE);
  EXPECT_EQ(DropLit(), 1);
  EXPECT_EQ(SendMessageW(List(), CATM_DRAGOVER, MK_CONTROL, at(2)), DROPEFFECT_COPY);
  EXPECT_EQ(DropLit(), 2);
  EXPECT_EQ(SendMessageW(List(), LVM_GETNEXTITEM, 2, LVNI_DROPHILITED), -1);
  // No data object, and one without text: nothing done, the highlight gone.
  record.data = nullptr;
  EXPECT_EQ(SendMessageW(List(), CATM_DROP, 0, at(2)), DROPEFFECT_NONE);
  EXPECT_EQ(DropLit(), -1);
  EXPECT_EQ(SendMessageW(List(), CATM_DRAGOVER, 0, at(1)), DROPEFFECT_MOVE);
  EXPECT_EQ(DropLit(), 1);
  record.data = &empty;
  EXPECT_EQ(SendMessageW(List(), CATM_DROP, 0, at(1)), DROPEFFECT_NONE);
  EXPECT_EQ(DropLit(), -1);
  EXPECT_EQ(SendMessageW(List(), CATM_DRAGOVER, 0, at(2)), DROPEFFECT_MOVE);
  SendMessageW(List(), CATM_DRAGLEAVE, 0, 0);
  EXPECT_EQ(DropLit(), -1);
}

// A real drag of data without text over the rows ends in a drop that
// leaves no row drop-highlighted.
TEST_F(CatalogListViewDropTest, ADropWithoutTextLeavesNoRowHighlighted) {
  ASSERT_NO_FATAL_FAILURE(StartAlone({u"a.txt", u"b.txt", u"c.txt"}, LVS_REPORT, 1));
  COleDataSource source;
  source.CacheGlobalData(CF_DIB, TextBlock("not text"));
  RecordingDropSource dropSource;
  EXPECT_EQ(DragOver(&source, &dropSource, {0, 1}, false), DROPEFFECT_NONE);
  ASSERT_FALSE(dropSource.shown.empty());
  EXPECT_EQ(dropSource.shown.back(), DROPEFFECT_MOVE);
  EXPECT_EQ(DropLit(), -1);
  EXPECT_EQ(State(1, LVIS_DROPHILITED), 0u);
}

// A drag out of a row offers "DragDrop Test!" as text for copy or move.
TEST_F(CatalogListViewDropTest, ARowDraggedOutOffersTheTestText) {
  ASSERT_NO_FATAL_FAILURE(StartAlone({u"a.txt", u"b.txt"}, LVS_REPORT, 1));
  HWND other = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 500, 300, 60, 60, nullptr,
                               nullptr, nullptr, nullptr);
  TextTarget target;
  ASSERT_TRUE(target.Register(other));
  const POINT from = ScreenOf(1);
  BwFeedMouseMove(from.x, from.y);
  BwFeedMouseButton(VK_LBUTTON, true);
  controltest::Pump();
  const int reach = GetSystemMetrics(SM_CXDRAG);
  BwFeedMouseMove(from.x + 3 * reach, from.y);
  BwFeedMouseMove(520, 320);
  BwFeedMouseButton(VK_LBUTTON, false);
  controltest::Pump();
  EXPECT_EQ(target.text, "DragDrop Test!");
  EXPECT_EQ(target.allowed, DROPEFFECT_COPY | DROPEFFECT_MOVE);
  target.Revoke();
  DestroyWindow(other);
}

// The drag option makes and drops the target; a window that has a target
// already refuses the registration and the option goes off.
TEST_F(CatalogListViewDropTest, TheDragOptionRegistersTheTarget) {
  ASSERT_NO_FATAL_FAILURE(StartAlone({u"a.txt"}));
  EXPECT_EQ(list_->DropTarget(), nullptr);
  list_->SetDragOption(1);
  ASSERT_NE(list_->DropTarget(), nullptr);
  EXPECT_EQ(list_->DragOption(), 1u);
  list_->SetDragOption(0);
  EXPECT_EQ(list_->DropTarget(), nullptr);
  TextTarget taken;
  ASSERT_TRUE(taken.Register(List()));
  list_->SetDragOption(1);
  EXPECT_EQ(list_->DropTarget(), nullptr);
  EXPECT_EQ(list_->DragOption(), 0u);
  taken.Revoke();
}

}  // namespace
}  // namespace cataloglistviewdrop_test
