// The paste frames of OLE items: following the server's extent, fitting a
// picture control's frame to its picture, and placing a new item's frame.
#include <gtest/gtest.h>

#include "view/EditPane.h"
#include "OleItemFixture.h"
#include "shell/OleItemFrames.h"
#include "edit/UndoManager.h"
#include "shell/services/UnitConversions.h"
#include "ViewFixture.h"
#include "outside/PictureControl.h"

namespace {

using namespace ole_item_test;

// The picture control's object as its server gives it: a picture of a
// given size.
class StandInPicture : public com::SimpleUnknown<IBwPictureControl, IID_IBwPictureControl> {
 public:
  StandInPicture(LONG width, LONG height) : width_(width), height_(height) {}
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
  HRESULT GetImageWidth(LONG* width) override {
    *width = width_;
    return S_OK;
  }
  HRESULT GetImageHeight(LONG* height) override {
    *height = height_;
    return S_OK;
  }
  HRESULT PrepareCopy(LONG) override { return S_OK; }

 private:
  LONG width_;
  LONG height_;
};

// Appends a frame for the item on the first page and ties the item to it.
int AddFrame(CDravDoc& doc, COleUtlItem* item, RECT rect) {
  const int page = doc.GetFirstPageIndex();
  paste_frame::Record frame = FrameRecord(item->GetItemNumber(), rect);
  EXPECT_EQ(doc.AppendFigure(page, frame.data()), 1);
  const int index = doc.GetFigureCount(page) - 1;
  SetOleItemFrameLocation(item, page, index);
  return index;
}

RECT StoredFrame(CDravDoc& doc, int index) {
  paste_frame::Record record{};
  EXPECT_EQ(doc.ReadFigure(doc.GetFirstPageIndex(), index, record.data(), paste_frame::kRecordSize,
                           paste_frame::kReadParts),
            1);
  return ReadFrameRect(record.data());
}

TEST(OleItemFrames, PictureControlFrameTakesThePicturesAspectAroundItsCentre) {
  DocPtr doc = NewDocument();
  COleUtlItem* item = doc->GetItemContainer()->NewControlItem();
  SetOleItemProgIDText(item, u"BW.PictureCtrl.1");
  OleItemSetUpdateFlags(item, ItemPresent);
  auto* picture = new StandInPicture(2000, 1000);
  static_cast<COleUtlClientItem*>(item)->SetObject(picture);
  picture->Release();
  const int index = AddFrame(*doc, item, {0, 0, 100, 100});

  ASSERT_EQ(FitFrameToPictureAspect(item), 1);
  RECT frame = StoredFrame(*doc, index);
  EXPECT_EQ(frame.left, 0);
  EXPECT_EQ(frame.right, 100);
  EXPECT_EQ(frame.top, 25);
  EXPECT_EQ(frame.bottom, 75);

  // A tall picture narrows the frame instead, centred.
  auto* tall = new StandInPicture(1000, 2000);
  static_cast<COleUtlClientItem*>(item)->SetObject(tall);
  tall->Release();
  ASSERT_EQ(FitFrameToPictureAspect(item), 1);
  frame = StoredFrame(*doc, index);
  // The 100 x 50 frame narrows to 25, centred: (0 + 100 - 25) / 2.
  EXPECT_EQ(frame.left, 37);
  EXPECT_EQ(frame.right, 62);
  EXPECT_EQ(frame.top, 25);

  COleUtlItem* chart = doc->GetItemContainer()->NewControlItem();
  SetOleItemProgIDText(chart, u"BW.Chart.1");
  EXPECT_EQ(FitFrameToPictureAspect(chart), 0);
}

// The picture's size comes from the control: an absurd aspect on a frame
// without height gives the tallest frame there is, not an overflow.
TEST(OleItemFrames, AnAbsurdPictureAspectSaturatesTheFramesHeight) {
  DocPtr doc = NewDocument();
  COleUtlItem* item = doc->GetItemContainer()->NewControlItem();
  SetOleItemProgIDText(item, u"BW.PictureCtrl.1");
  OleItemSetUpdateFlags(item, ItemPresent);
  auto* picture = new StandInPicture(1, INT32_MAX);
  static_cast<COleUtlClientItem*>(item)->SetObject(picture);
  picture->Release();
  const int index = AddFrame(*doc, item, {0, 0, 100, 0});

  ASSERT_EQ(FitFrameToPictureAspect(item), 1);
  const RECT frame = StoredFrame(*doc, index);
  EXPECT_EQ(frame.left, 0);
  EXPECT_EQ(frame.right, 100);
  EXPECT_EQ(int64_t{frame.bottom} - frame.top, INT32_MAX);
}

TEST(OleItemFrames, FrameFollowsAChangedServerExtentAndIgnoresAnUnchangedOne) {
  DocPtr doc = NewDocument();
  COleUtlItem* item = doc->GetItemContainer()->NewEmbedItem();
  OleItemSetUpdateFlags(item, ItemPresent);
  const int index = AddFrame(*doc, item, {100, 200, 100 + 1200, 200 + 1200});
  CUndoManager& undo = *doc->GetUndoManager();
  const int history = undo.GetHistoryCount();

  item->SetServerExtent(3000, 3000);
  FitFrameToServerExtent(item, 0);
  EXPECT_EQ(undo.GetHistoryCount(), history);
  EXPECT_EQ(StoredFrame(*doc, index).right, 1300);
  EXPECT_EQ(item->Position().right, 3000);

  // Twice as wide: the frame (3000 HIMETRIC wide) doubles its width.
  item->SetServerExtent(6000, 3000);
  FitFrameToServerExtent(item, 0);
  const RECT frame = StoredFrame(*doc, index);
  EXPECT_EQ(frame.left, 100);
  EXPECT_EQ(frame.right, 100 + HimetricToDoc(6000));
  EXPECT_EQ(frame.bottom, 200 + 1200);
  EXPECT_EQ(item->Position().right, 6000);
  int32_t width = 0;
  int32_t height = 0;
  GetOleItemExtent(item, &width, &height);
  EXPECT_EQ(width, 6000);
  EXPECT_EQ(height, 3000);
}

// A server's extent comes from outside: one no frame can hold leaves the
// frame and the item's extent as they were instead of overflowing.
TEST(OleItemFrames, AnExtentNoFrameCanHoldLeavesTheFrameAlone) {
  DocPtr doc = NewDocument();
  COleUtlItem* item = doc->GetItemContainer()->NewEmbedItem();
  SetOleItemProgIDText(item, u"WordPad.Document.1");
  OleItemSetUpdateFlags(item, ItemPresent);
  const int index = AddFrame(*doc, item, {100, 200, 100 + 1200, 200 + 1200});
  item->SetServerExtent(3000, 3000);
  FitFrameToServerExtent(item, 0);
  const RECT before = StoredFrame(*doc, index);

  for (const SIZE extent : {SIZE{INT32_MAX, 3000}, SIZE{3000, INT32_MAX}, SIZE{-3000, 3000}}) {
    item->SetServerExtent(extent.cx, extent.cy);
    FitFrameToServerExtent(item, 0);
    const RECT frame = StoredFrame(*doc, index);
    EXPECT_EQ(frame.right, before.right);
    EXPECT_EQ(frame.bottom, before.bottom);
    int32_t width = 0;
    int32_t height = 0;
    GetOleItemExtent(item, &width, &height);
    EXPECT_EQ(width, 3000);
    EXPECT_EQ(height, 3000);
  }
}

TEST(OleItemFrames, ServerExtentBecomesTheItemsExtentOrTheDefault) {
  DocPtr doc = NewDocument();
  COleUtlItem* item = doc->GetItemContainer()->NewEmbedItem();
  item->Position() = RECT{10, 20, 30, 40};
  item->SetServerExtent(0, 500);
  ApplyServerExtentToItem(item);
  EXPECT_EQ(item->Position().right, 10 + 3000);
  EXPECT_EQ(item->Position().bottom, 20 + 3000);
  item->SetServerExtent(400, 500);
  ApplyServerExtentToItem(item);
  EXPECT_EQ(item->Position().right, 410);
  EXPECT_EQ(item->Position().bottom, 520);
}

class OleItemPlacement : public ActiveViewTest {};

TEST_F(OleItemPlacement, NewItemsFrameIsCentredOnThePaneAndIsThePagesLastFigure) {
  CDravDoc& doc = *doc_->get();
  SetFocus(view->GetSafeHwnd());
  ASSERT_EQ(doc.GetActiveView(), view);
  // A new item without flags: the frame's undo group must not collect it.
  COleUtlItem* item = doc.GetItemContainer()->NewEmbedItem();
  const int page = doc.GetFirstPageIndex();
  ASSERT_EQ(doc.AppendFigure(page, FrameRecord(999).data()), 1);

  ASSERT_EQ(PlaceOleItemOnPage(item, page, nullptr), 0u);

  const int index = doc.GetFigureCount(page) - 1;
  ASSERT_EQ(index, 1);
  paste_frame::Record record{};
  ASSERT_EQ(
      doc.ReadFigure(page, index, record.data(), paste_frame::kRecordSize, paste_frame::kReadParts),
      1);
  EXPECT_EQ(shared::ReadU32LE(record.data() + 4), 92u);
  EXPECT_EQ(shared::ReadU16LE(record.data() + 8), 92u);
  // Built with the low five bits 27; the document keeps the pending-link
  // bit (2) out of the store.
  EXPECT_EQ(shared::ReadU16LE(record.data() + 50) & 0x1F, 27 & ~2);
  EXPECT_EQ(shared::ReadU32LE(record.data() + 52), 3u);
  EXPECT_EQ(shared::ReadU32LE(record.data() + 76), 1u);
  EXPECT_EQ(shared::ReadI32LE(record.data() + 84), item->GetItemNumber());
  EXPECT_EQ(shared::ReadU32LE(record.data() + 56), GetOleItemDataBlock(item));

  RECT client{};
  GetClientRect(focusPane->GetSafeHwnd(), &client);
  POINT centre{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
  focusPane->ClientToDocPoint(&centre);
  const RECT frame = ReadFrameRect(record.data());
  EXPECT_NEAR((frame.left + frame.right) / 2, centre.x, 1);
  EXPECT_NEAR((frame.top + frame.bottom) / 2, centre.y, 1);
  EXPECT_GT(frame.right - frame.left, 0);
  int32_t tiedPage = 0;
  int32_t tiedIndex = 0;
  GetOleItemFrameLocation(item, &tiedPage, &tiedIndex);
  EXPECT_EQ(tiedPage, page);
  EXPECT_EQ(tiedIndex, index);
  EXPECT_EQ(GetOleItemFrameInfo(item)->placed, 1);
  EXPECT_EQ(OleItemHasFlags(item, ItemPresent), 1);
}

}  // namespace
