// Embedded objects of the stand-in server activated in place in a pane,
// moved there by their server and deactivated; and a control item taking
// the same calls from its server through its site.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "shell/DravOleItems.h"
#include "shell/OleItemActivation.h"
#include "OleItemFixture.h"
#include "shell/OleItemFrames.h"
#include "ProcessStateGuard.h"
#include "interaction/SelectionManager.h"
#include "edit/UndoManager.h"
#include "shell/services/UnitConversions.h"
#include "ViewFixture.h"
#include "bwoleutl/ContainerInterfaces.h"
#include "bwoleutl/OleUtlItemCalls.h"
#include "bwoleutl/OleUtlItemContainer.h"
#include "com/ComApi.h"
#include "outside/EmbedServer.h"
#include "win/Input.h"

namespace {

using namespace ole_item_test;

class OleItemInPlace : public ActiveViewTest {
 protected:
  void SetUp() override {
    ActiveViewTest::SetUp();
    SetFocus(view->GetSafeHwnd());
    ASSERT_EQ(RegisterStandInEmbedServer(&cookie_), S_OK);
    state_.AtEnd([this] { CoRevokeClassObject(cookie_); });
    // Objects still in place are closed, as the user would before the
    // document goes: the busy section they hold ends with them.
    state_.AtEnd([this] {
      for (COleUtlItem* item : doc().GetItemContainer()->GetItemList()) {
        if (IsOleItemInPlaceActive(item)) CloseOleItemServer(item);
      }
    });
  }
  void TearDown() override {
    state_.Release();
    ActiveViewTest::TearDown();
  }
  CDravDoc& doc() { return *doc_->get(); }

  // A new object of the stand-in server on its frame.
  COleUtlItem* PlacedItem() {
    CDravItemContainer& items = *doc().GetItemContainer();
    EXPECT_EQ(OleUtlCreateNewItem(&items, CLSID_StandInEmbed), S_OK);
    COleUtlItem* item = items.GetMostRecentItem();
    SetOleItemFreshMark(item, 0);
    ApplyServerExtentToItem(item);
    EXPECT_EQ(PlaceOleItemOnPage(item, doc().GetFirstPageIndex(), nullptr), 0u);
    doc().GetUndoManager()->SealAppendGroup();
    return item;
  }
  // The edit copy the activation of a placed item puts in place.
  COleUtlItem* ActivatedCopy() {
    item_ = PlacedItem();
    EXPECT_EQ(ActivateOleItem(item_, OLEIVERB_PRIMARY, 0), S_OK);
    COleUtlItem* copy = GetOleItemEditCopy(item_, 0);
    EXPECT_NE(copy, nullptr);
    DrainCommands();
    return copy;
  }
  static IStandInEmbed* ServerOf(COleUtlItem* item) {
    IStandInEmbed* server = nullptr;
    static_cast<COleUtlClientItem*>(item)->GetObject()->QueryInterface(
        IID_IStandInEmbed, reinterpret_cast<void**>(&server));
    return server;
  }
  RECT FrameRect(COleUtlItem* item) {
    RECT frame{};
    EXPECT_EQ(GetOleItemFrameRect(item, &frame), 1);
    return frame;
  }
  RECT ToClient(const RECT& r) {
    return RECT{focusPane->DocToClientX(r.left), focusPane->DocToClientY(r.top),
                focusPane->DocToClientX(r.right), focusPane->DocToClientY(r.bottom)};
  }
  RECT ToDoc(const RECT& r) {
    return RECT{focusPane->ClientToDocX(r.left), focusPane->ClientToDocY(r.top),
                focusPane->ClientToDocX(r.right), focusPane->ClientToDocY(r.bottom)};
  }
  void DrainCommands() {
    MSG stale{};
    while (PeekMessageW(&stale, view->GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
    }
  }

  DWORD cookie_ = 0;
  testsupport::ProcessStateGuard state_;
  COleUtlItem* item_ = nullptr;
};

static bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The primary verb puts the edit copy in place in the pane: the object's
// window covers the frame, the copy is marked in place active, and the
// view's container hears that a frame is UI active (the automatic backup
// held off meanwhile).
TEST_F(OleItemInPlace, ActivationPutsTheObjectOnItsFrameAndAnnouncesIt) {
  COleUtlItem* copy = ActivatedCopy();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetState(), kOleUtlStateUIActive);
  EXPECT_EQ(OleItemHasFlags(copy, ItemInPlaceActive), 1);
  EXPECT_TRUE(view->IsFrameUIActive());
  EXPECT_TRUE(HasOleItemBusyHolder());
  const RECT client = ToClient(FrameRect(copy));
  EXPECT_TRUE(copy->Position() == client);
  HWND window = OleUtlGetInPlaceWindow(copy);
  ASSERT_TRUE(IsWindow(window));
  EXPECT_EQ(GetParent(window), focusPane->GetSafeHwnd());
  RECT shown{};
  GetWindowRect(window, &shown);
  EXPECT_EQ(shown.right - shown.left, client.right - client.left);
  EXPECT_EQ(shown.bottom - shown.top, client.bottom - client.top);
  // The position the server asks the site for is the frame's, whatever the
  // library's position rectangle says.
  copy->Position() = RECT{0, 0, 1, 1};
  IOleInPlaceSite* site = nullptr;
  ASSERT_EQ(static_cast<COleUtlClientItem*>(copy)->GetClientSite()->QueryInterface(
                IID_IOleInPlaceSite, reinterpret_cast<void**>(&site)),
            S_OK);
  RECT position{};
  RECT clip{};
  ASSERT_EQ(site->GetWindowContext(&position, &clip), S_OK);
  EXPECT_TRUE(position == client);
  site->Release();
}

// An embedded item activates in place only in a view that allows it, in a
// document not itself in place elsewhere, and not as an icon; otherwise the
// verb opens the object in its server's window.
TEST_F(OleItemInPlace, ItemsThatMayNotActivateInPlaceAreOpened) {
  struct Case {
    const char* what;
    int32_t activationWord;
    LONG inplaceServer;
    int aspect;
    int expected;
  };
  const Case cases[] = {{"allowed", 1, 0, kOleUtlAspectContent, 1},
                        {"view refuses", 0, 0, kOleUtlAspectContent, 0},
                        {"document in place", 1, 1, kOleUtlAspectContent, 0},
                        {"icon", 1, 0, kOleUtlAspectIcon, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    COleUtlItem* item = PlacedItem();
    view->SetActivationWord(c.activationWord);
    container->SetCustomAmbient(kBwAmbientInplaceServer, ViewTestLong(c.inplaceServer));
    item->SetDrawAspect(c.aspect);
    EXPECT_EQ(static_cast<COleUtlClientItem*>(item)->CanActivate(), c.expected);
    if (c.aspect == kOleUtlAspectIcon) continue;  // icons are not edited through a copy
    ASSERT_EQ(ActivateOleItem(item, OLEIVERB_PRIMARY, 1), S_OK);
    EXPECT_EQ(item->GetState(), c.expected ? kOleUtlStateUIActive : kOleUtlStateOpen);
    CloseOleItemServer(item);
  }
}

// The server sizes its window: the frame takes the new rectangle in
// document units in both its rectangles, and the extent follows the
// frame's change of size, rounded half up.
TEST_F(OleItemInPlace, TheServerMovingItsWindowMovesTheFrameAndScalesTheExtent) {
  COleUtlItem* copy = ActivatedCopy();
  ASSERT_NE(copy, nullptr);
  const RECT old = FrameRect(copy);
  int32_t width = 0;
  int32_t height = 0;
  GetOleItemExtent(copy, &width, &height);
  const RECT client = ToClient(old);
  const RECT moved{client.left + 7, client.top + 5,
                   client.left + 7 + 2 * (client.right - client.left) + 3,
                   client.top + 5 + (client.bottom - client.top) / 2};
  IStandInEmbed* server = ServerOf(copy);
  ASSERT_EQ(server->MoveFromServer(&moved), S_OK);
  server->Release();

  const RECT expected = ToDoc(moved);
  int32_t page = 0;
  int32_t index = 0;
  GetOleItemFrameLocation(copy, &page, &index);
  paste_frame::Record record{};
  ASSERT_EQ(doc().ReadFigure(page, index, record.data(), paste_frame::kRecordSize,
                             paste_frame::kReadParts),
            1);
  for (int at : {paste_frame::kRectAt, paste_frame::kBoundsAt}) {
    EXPECT_EQ(shared::ReadI32LE(record.data() + at), expected.left);
    EXPECT_EQ(shared::ReadI32LE(record.data() + at + 4), expected.top);
    EXPECT_EQ(shared::ReadI32LE(record.data() + at + 8), expected.right);
    EXPECT_EQ(shared::ReadI32LE(record.data() + at + 12), expected.bottom);
  }
  int32_t newWidth = 0;
  int32_t newHeight = 0;
  GetOleItemExtent(copy, &newWidth, &newHeight);
  EXPECT_EQ(newWidth,
            static_cast<int32_t>(static_cast<double>(width) * (expected.right - expected.left) /
                                     (old.right - old.left) +
                                 0.5));
  EXPECT_EQ(newHeight,
            static_cast<int32_t>(static_cast<double>(height) * (expected.bottom - expected.top) /
                                     (old.bottom - old.top) +
                                 0.5));
  EXPECT_NE(newWidth, width);
  RECT shown{};
  GetWindowRect(OleUtlGetInPlaceWindow(copy), &shown);
  EXPECT_EQ(shown.right - shown.left, moved.right - moved.left);
}

// A server may size its window far past what document units hold: the
// frame takes the rectangle held to document units, and the extent scales
// by its whole width and height without the lengths overflowing.
TEST_F(OleItemInPlace, AServerWindowBeyondDocumentUnitsScalesTheExtentByItsWholeSize) {
  COleUtlItem* copy = ActivatedCopy();
  ASSERT_NE(copy, nullptr);
  const RECT old = FrameRect(copy);
  int32_t width = 0;
  int32_t height = 0;
  GetOleItemExtent(copy, &width, &height);
  constexpr int32_t kFar = 1 << 29;
  const RECT moved{-kFar, -kFar, kFar, kFar};
  const RECT expected = ToDoc(moved);
  ASSERT_GT(int64_t{expected.right} - expected.left, int64_t{INT32_MAX});
  IStandInEmbed* server = ServerOf(copy);
  ASSERT_EQ(server->MoveFromServer(&moved), S_OK);
  server->Release();

  EXPECT_TRUE(FrameRect(copy) == expected);
  auto scaled = [](int32_t side, int64_t newLength, int64_t oldLength) {
    return static_cast<int32_t>(
        std::min(static_cast<double>(side) * static_cast<double>(newLength) / oldLength + 0.5,
                 double{INT32_MAX}));
  };
  int32_t newWidth = 0;
  int32_t newHeight = 0;
  GetOleItemExtent(copy, &newWidth, &newHeight);
  EXPECT_EQ(newWidth, scaled(width, int64_t{expected.right} - expected.left, old.right - old.left));
  EXPECT_EQ(newHeight,
            scaled(height, int64_t{expected.bottom} - expected.top, old.bottom - old.top));
  EXPECT_GT(newWidth, width);
}

// A position wholly outside the pane's work rectangle, on any side, is
// refused with a beep: the frame and the extent stay as they were.
TEST_F(OleItemInPlace, AMoveWhollyOutsideTheWorkAreaBeepsAndKeepsTheFrame) {
  COleUtlItem* copy = ActivatedCopy();
  ASSERT_NE(copy, nullptr);
  FDMRECT work{};
  ASSERT_EQ(focusPane->GetWorkRect(&work), 1);
  const RECT frame = FrameRect(copy);
  const int32_t w = frame.right - frame.left;
  const int32_t h = frame.bottom - frame.top;
  const RECT outside[] = {{work.left - w - 100, frame.top, work.left - 100, frame.bottom},
                          {frame.left, work.top - h - 100, frame.right, work.top - 100},
                          {work.right + 100, frame.top, work.right + w + 100, frame.bottom},
                          {frame.left, work.bottom + 100, frame.right, work.bottom + h + 100}};
  int32_t width = 0;
  int32_t height = 0;
  GetOleItemExtent(copy, &width, &height);
  IStandInEmbed* server = ServerOf(copy);
  for (const RECT& doc : outside) {
    SCOPED_TRACE(testing::Message() << doc.left << "," << doc.top);
    const unsigned beeps = BwMessageBeepCount();
    const RECT client = ToClient(doc);
    EXPECT_EQ(server->MoveFromServer(&client), S_OK);
    EXPECT_EQ(BwMessageBeepCount(), beeps + 1);
    EXPECT_TRUE(FrameRect(copy) == frame);
    int32_t nowWidth = 0;
    int32_t nowHeight = 0;
    GetOleItemExtent(copy, &nowWidth, &nowHeight);
    EXPECT_EQ(nowWidth, width);
    EXPECT_EQ(nowHeight, height);
  }
  server->Release();
}

// Ending the UI activation ends the edit: an edit the server saved takes
// the frame, one without changes is withdrawn; either way the container
// hears that no frame is UI active and the busy section ends.
TEST_F(OleItemInPlace, UIDeactivationCommitsTheEditAndEndsTheUIActiveFrame) {
  for (bool changed : {true, false}) {
    SCOPED_TRACE(changed);
    COleUtlItem* copy = ActivatedCopy();
    ASSERT_NE(copy, nullptr);
    if (changed) {
      IStandInEmbed* server = ServerOf(copy);
      const uint8_t edited[] = {'i', 'n'};
      server->SetNative(edited, sizeof edited);
      server->Release();
    }
    DeactivateOleItemUI(copy);
    EXPECT_EQ(copy->GetState(), kOleUtlStateInPlaceActive);
    EXPECT_EQ(OleItemHasFlags(copy, ItemInPlaceActive), 0);
    EXPECT_FALSE(view->IsFrameUIActive());
    EXPECT_FALSE(HasOleItemBusyHolder());
    EXPECT_EQ(FrameItemNumber(doc(), item_),
              changed ? copy->GetItemNumber() : item_->GetItemNumber());
    CloseOleItemServer(copy);
  }
}

// An item destroyed while its object is UI active (the document going,
// an undo sweep) takes the object out of the pane first: the object keeps
// no pointer to the destroyed site, and the busy section ends.
TEST_F(OleItemInPlace, AnItemDestroyedWhileUIActiveTakesItsObjectOutOfThePane) {
  COleUtlItem* copy = ActivatedCopy();
  ASSERT_NE(copy, nullptr);
  ASSERT_TRUE(HasOleItemBusyHolder());
  // The server's own reference keeps the object beyond its item.
  IStandInEmbed* server = ServerOf(copy);
  ASSERT_NE(server, nullptr);
  HWND window = OleUtlGetInPlaceWindow(copy);
  ASSERT_TRUE(IsWindow(window));
  OleUtlDeleteItem(copy, 1);
  EXPECT_FALSE(HasOleItemBusyHolder());
  EXPECT_FALSE(view->IsFrameUIActive());
  EXPECT_FALSE(IsWindow(window));
  // Closed from the server's side, the object calls no site any more.
  EXPECT_EQ(server->CloseFromServer(), S_OK);
  server->Release();
}

// When the object leaves the pane the view is asked to renew its edit
// mode: command 32790 in input mode 99, else 32781.
TEST_F(OleItemInPlace, LeavingThePanePostsTheViewsFollowUpCommand) {
  struct Case {
    int inputMode;
    WPARAM command;
  };
  for (const Case& c : {Case{1, 32781}, Case{99, 32790}}) {
    SCOPED_TRACE(c.inputMode);
    COleUtlItem* copy = ActivatedCopy();
    ASSERT_NE(copy, nullptr);
    doc().SetInputMode(c.inputMode);
    ASSERT_EQ(doc().GetInputModeType(), c.inputMode);
    DrainCommands();
    CloseOleItemServer(copy);
    EXPECT_EQ(copy->GetState(), kOleUtlStateLoaded);
    MSG posted{};
    ASSERT_TRUE(PeekMessageW(&posted, view->GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(posted.wParam, c.command);
    doc().SetInputMode(1);
  }
}

// A control activated in place takes its server's calls as an embedded
// item does: placed on its frame and announced UI active; a move of its
// window moves the frame but keeps the extent; its UI deactivation (not a
// chart's) only drops the server's save mark.
TEST_F(OleItemInPlace, AControlTakesItsServersCallsLikeAnEmbeddedItemButKeepsItsExtent) {
  COleUtlItem* item = doc().GetItemContainer()->NewControlItem();
  SetOleItemProgIDText(item, u"BW.PictureCtrl.1");
  IUnknown* object = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_StandInEmbed, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&object)),
            S_OK);
  static_cast<COleUtlClientItem*>(item)->SetObject(object);
  object->Release();
  ApplyServerExtentToItem(item);
  ASSERT_EQ(PlaceOleItemOnPage(item, doc().GetFirstPageIndex(), nullptr), 0u);
  // Not yet in place: a position change is refused and the frame stays.
  const RECT placed = FrameRect(item);
  IOleInPlaceSite* site = nullptr;
  ASSERT_EQ(static_cast<COleUtlClientItem*>(item)->GetClientSite()->QueryInterface(
                IID_IOleInPlaceSite, reinterpret_cast<void**>(&site)),
            S_OK);
  const RECT elsewhere{5, 5, 60, 60};
  EXPECT_EQ(site->OnPosRectChange(&elsewhere), E_FAIL);
  EXPECT_TRUE(FrameRect(item) == placed);
  site->Release();

  ASSERT_EQ(OleUtlDoVerb(item, OLEIVERB_PRIMARY, focusPane->GetSafeHwnd()), S_OK);
  EXPECT_EQ(item->GetState(), kOleUtlStateUIActive);
  EXPECT_TRUE(item->Position() == ToClient(FrameRect(item)));
  EXPECT_EQ(OleItemHasFlags(item, ItemInPlaceActive), 1);
  EXPECT_TRUE(view->IsFrameUIActive());

  int32_t width = 0;
  int32_t height = 0;
  GetOleItemExtent(item, &width, &height);
  const RECT client = ToClient(FrameRect(item));
  const RECT moved{client.left, client.top, client.right + 40, client.bottom + 20};
  IStandInEmbed* server = ServerOf(item);
  ASSERT_EQ(server->MoveFromServer(&moved), S_OK);
  server->Release();
  EXPECT_TRUE(FrameRect(item) == ToDoc(moved));
  int32_t nowWidth = 0;
  int32_t nowHeight = 0;
  GetOleItemExtent(item, &nowWidth, &nowHeight);
  EXPECT_EQ(nowWidth, width);
  EXPECT_EQ(nowHeight, height);

  OleItemSetUpdateFlags(item, ItemServerSaved);
  DeactivateOleItemUI(item);
  EXPECT_EQ(OleItemHasFlags(item, ItemInPlaceActive), 0);
  EXPECT_EQ(OleItemHasFlags(item, ItemServerSaved), 0);
  EXPECT_FALSE(view->IsFrameUIActive());
  EXPECT_EQ(item->GetState(), kOleUtlStateInPlaceActive);
  CloseOleItemServer(item);
}

// A chart's UI deactivation ends its edit and hands the chart the size of
// its position rectangle (taken as document lengths, in HIMETRIC); the
// item's extent becomes what the chart then reports.
TEST_F(OleItemInPlace, AChartsUIDeactivationHandsItsPositionSizeToTheChart) {
  COleUtlItem* item = doc().GetItemContainer()->NewControlItem();
  SetOleItemProgIDText(item, u"BW.Chart.1");
  IUnknown* object = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_StandInEmbed, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&object)),
            S_OK);
  static_cast<COleUtlClientItem*>(item)->SetObject(object);
  object->Release();
  ASSERT_EQ(GetOleItemFrameKind(item), kFrameOleChart);
  ApplyServerExtentToItem(item);
  ASSERT_EQ(PlaceOleItemOnPage(item, doc().GetFirstPageIndex(), nullptr), 0u);
  ASSERT_EQ(OleUtlDoVerb(item, OLEIVERB_PRIMARY, focusPane->GetSafeHwnd()), S_OK);
  ASSERT_EQ(item->GetState(), kOleUtlStateUIActive);
  const RECT position = item->Position();
  ASSERT_GT(position.right - position.left, 0);

  DeactivateOleItemUI(item);
  EXPECT_EQ(OleItemHasFlags(item, ItemInPlaceActive), 0);
  EXPECT_FALSE(view->IsFrameUIActive());
  int32_t width = 0;
  int32_t height = 0;
  GetOleItemExtent(item, &width, &height);
  EXPECT_EQ(width, DocToHimetric(position.right - position.left));
  EXPECT_EQ(height, DocToHimetric(position.bottom - position.top));
  // The chart's update closed it while it was still UI active: the busy
  // section ended with it.
  EXPECT_FALSE(HasOleItemBusyHolder());
}

}  // namespace
