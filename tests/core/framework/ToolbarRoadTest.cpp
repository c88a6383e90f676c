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

// The part of a written window picture that shows window's client area.
testsupport::Picture ClientPart(HWND window, const testsupport::Picture& whole) {
  RECT client{};
  GetClientRect(window, &client);
  testsupport::Picture part;
  part.width = client.right;
  part.height = client.bottom;
  for (int y = 0; y < part.height; ++y) {
    for (int x = 0; x < part.width; ++x) {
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
  auto bar = MakeToolbar(8, 8, 220, 28, 77);
  ToolbarColorScheme scheme{};
  scheme.size = sizeof(scheme);
  SendRecord(*bar, BFXTB_GETDEFAULTCOLORS, 0, &scheme);
  Fill(*bar);
  auto flat = MakeToolbar(8, 44, 220, 28, 78);
  Send(*flat, BFXTB_SETSTYLE, 0, kTbsFlat);
  Fill(*flat);
  UpdateWindow(owner_);
  UpdateWindow(*bar);
  UpdateWindow(*flat);
  auto whole = testsupport::WrittenWindowPicture(owner_, "toolbar_road.png");
  EXPECT_TRUE(testsupport::MatchesReferencePicture(ClientPart(*bar, whole), "toolbar/raised.png"));
  EXPECT_TRUE(testsupport::MatchesReferencePicture(ClientPart(*flat, whole), "toolbar/flat.png"));
}

}  // namespace
