// A toolbar as a user meets it: buttons with bitmaps and texts from
// resources, laid out and painted, clicked, held for a flyout and dragged
// to a second toolbar.
#include <cstring>

#include "ToolbarTestSupport.h"
#include "WindowPicture.h"

namespace {

using toolbartest::Center;
using toolbartest::kCommand;
using toolbartest::ToolbarTest;
using toolbartest::Val;

// The part of a written window picture that shows the whole of window,
// its frame with its client area.
testsupport::Picture WindowPart(HWND window, const testsupport::Picture& whole) {
  RECT client{};
  GetClientRect(window, &client);
  RECT frame{};
  GetWindowRect(window, &frame);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  const int left = frame.left - origin.x, top = frame.top - origin.y;
  testsupport::Picture part;
  part.width = frame.right - frame.left;
  part.height = frame.bottom - frame.top;
  for (int y = top; y < top + part.height; ++y) {
    for (int x = left; x < left + part.width; ++x) {
      part.pixels.push_back(testsupport::WindowPicturePixel(window, whole, x, y));
    }
  }
  return part;
}

class ToolbarRoad : public ToolbarTest {
 protected:
  // Five buttons: an image, a checked image with its corner mark, a split
  // button with its text, a disabled image in a new group and a text
  // button; laid out on one line.
  void Fill(CBxToolBarCtrl& bar) {
    const WORD arrow[] = {101}, square[] = {102}, cross[] = {103};
    bar.InsertButton(201, 0, kTbbImage, kTbstEnabled, 0, 0, 0, -1);
    bar.SetButtonBitmapIds(0, 1, arrow);
    bar.InsertButton(202, 0, kTbbImage | kTbbCheck, kTbstEnabled | kTbstChecked, 0, 1, 0, -1);
    bar.SetButtonBitmapIds(1, 1, square);
    bar.InsertButton(203, 0, kTbbText | kTbbDropDown, kTbstEnabled, 0, 0, 0, -1);
    Send(bar, BFXTB_SETBUTTONTEXT, 2, 301);
    int32_t wider[2] = {58, -1};
    SendRecord(bar, BFXTB_SETITEMSIZE, 2, wider);
    bar.InsertButton(204, kTblGroupStart, kTbbImage, 0, 0, 0, 0, -1);
    bar.SetButtonBitmapIds(3, 1, cross);
    bar.InsertButton(205, 0, kTbbText, kTbstEnabled, 0, 0, 0, -1);
    Send(bar, BFXTB_SETBUTTONTEXT, 4, 302);
    int32_t wide[2] = {44, -1};
    SendRecord(bar, BFXTB_SETITEMSIZE, 4, wide);
    LayOut(bar);
  }
};

TEST_F(ToolbarRoad, ThePaintedToolbarMatchesItsReferencePicture) {
  // A raised frame around the first, etched lines above and below the
  // flat one; both with margins inside.
  auto bar = MakeToolbar(8, 8, 226, 34, 77);
  ToolbarColorScheme scheme{};
  scheme.size = sizeof(scheme);
  SendRecord(*bar, BFXTB_GETDEFAULTCOLORS, 0, &scheme);
  const RECT around{2, 2, 2, 2}, sides{4, 2, 4, 2};
  SendRecord(*bar, BFXTB_SETMARGINS, 0, &around);
  Send(*bar, BFXTB_SETBORDER, 0, MAKELPARAM(2, 0xF));
  Fill(*bar);
  auto flat = MakeToolbar(8, 50, 228, 34, 78);
  Send(*flat, BFXTB_SETSTYLE, 0, kTbsFlat);
  SendRecord(*flat, BFXTB_SETMARGINS, 0, &sides);
  Send(*flat, BFXTB_SETBORDER, 0, MAKELPARAM(3, 0x2 | 0x8));
  Fill(*flat);
  UpdateWindow(owner_);
  UpdateWindow(*bar);
  UpdateWindow(*flat);
  auto whole = testsupport::WrittenWindowPicture(owner_, "toolbar_road.png");
  EXPECT_TRUE(testsupport::MatchesReferencePicture(WindowPart(*bar, whole), "toolbar/raised.png"));
  EXPECT_TRUE(testsupport::MatchesReferencePicture(WindowPart(*flat, whole), "toolbar/flat.png"));
}

TEST_F(ToolbarRoad, AUserClicksHoldsForAFlyoutAndDragsAButtonAway) {
  auto bar = MakeToolbar(8, 8, 260, 28, 77);
  Fill(*bar);
  auto other = MakeToolbar(8, 100, 260, 28, 78);
  for (CBxToolBarCtrl* b : {bar.get(), other.get()}) {
    Send(*b, BFXTB_SETSTYLE, 0, kTbsDragOut | kTbsAcceptDrops);
    Send(*b, BFXTB_SETDRAGGROUP, 0, 3);
  }
  AddButton(*other, 900);
  LayOut(*other);
  // Dragging starts with Alt held, so plain presses stay presses.
  Send(*bar, BFXTB_SETALTDRAG, 0, 1);

  // A click on the image button, one on the check button, one on the arrow.
  Click(*bar, Center(ItemRect(*bar, 0)));
  Click(*bar, Center(ItemRect(*bar, 1)));
  const RECT split = ItemRect(*bar, 2);
  Click(*bar, POINT{split.right - 4, 12});
  std::vector<UINT> want = {BFXTBN_LBUTTONDOWN, kCommand + 201,     BFXTBN_LBUTTONDOWN,
                            kCommand + 202,     BFXTBN_LBUTTONDOWN, BFXTBN_DROPDOWN};
  EXPECT_EQ(owner_.Codes(), want);
  ToolbarButtonInfo info{};
  SendRecord(*bar, BFXTB_GETBUTTONINFO, 1, &info);
  EXPECT_EQ(Val(info.state), kTbstEnabled);  // it was checked

  // The text button opens the owner's flyout after a 200 ms hold.
  owner_.heard.clear();
  Send(*bar, BFXTB_SETBUTTONBEHAVIOUR, 4, 0x04);
  HWND flyout = nullptr;
  owner_.answers[BFXTBN_OPENFLYOUT] = [&](void*) {
    flyout = bar->CreateFlyout(901);
    Send(flyout, BFXTB_SETRESOURCEMODULE, 0, reinterpret_cast<LPARAM>(module_));
    ToolbarButtonInfo choice{};
    choice.item.kind = 2;
    choice.item.command = 777;
    choice.style = kTbbText;
    choice.state = kTbstEnabled;
    SendRecord(flyout, BFXTB_INSERTBUTTON, static_cast<WPARAM>(-1), &choice);
    Send(flyout, BFXTB_SETBUTTONTEXT, 0, 304);
    LayOut(flyout);
    return reinterpret_cast<LRESULT>(flyout);
  };
  Press(*bar, Center(ItemRect(*bar, 4)));
  BwAdvanceClock(200);
  ASSERT_NE(flyout, nullptr);
  EXPECT_TRUE(IsWindowVisible(flyout));
  Release(flyout, Center(ItemRect(flyout, 0)));
  Pump();
  want = {BFXTBN_LBUTTONDOWN, BFXTBN_OPENFLYOUT, BFXTBN_FLYOUTSIDE, BFXTBN_FLYOUTSELECTED,
          BFXTBN_FLYOUTCLOSED};
  EXPECT_EQ(owner_.Codes(), want);
  char text[16]{};
  SendRecord(*bar, BFXTB_GETBUTTONTEXT, 4, text);
  // The flyout button's text, "次へ" in the system code page (932).
  EXPECT_STREQ(text, "\x8E\x9F\x82\xD6");
  Click(*bar, Center(ItemRect(*bar, 4)));
  EXPECT_EQ(owner_.Of(kCommand + 777).size(), 1u);
  DestroyWindow(flyout);

  // With Alt held the image button is dragged onto the other toolbar.
  owner_.heard.clear();
  BwFeedKey(VK_MENU, true);
  MoveTo(*bar, Center(ItemRect(*bar, 0)));
  BwFeedMouseButton(VK_LBUTTON, true);
  MoveTo(*other, POINT{40, 12});
  BwFeedMouseButton(VK_LBUTTON, false);
  Pump();
  BwFeedKey(VK_MENU, false);
  Pump();
  want = {BFXTBN_BEGINDRAG, BFXTBN_DRAGSTARTED, BFXTBN_GETDRAGDATA, BFXTBN_QUERYINSERT,
          BFXTBN_INSERTED,  BFXTBN_QUERYREMOVE, BFXTBN_REMOVING,    BFXTBN_ENDDRAG};
  EXPECT_EQ(owner_.Codes(), want);
  EXPECT_EQ(Send(*bar, BFXTB_GETITEMCOUNT), 4);
  EXPECT_EQ(other->FindCommand(201, 0, nullptr), 1);
}

}  // namespace
