// A colour-editing dialog on its road: a colour edit, a colour bar and a
// gradation bar made from the dialog's template, driven by fed drags on the
// plane, the bar and along the gradation's stops; every change reaches the
// dialog's event sink and the dialog's wrappers read the values back. The
// dialog's look is kept as reference pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlRoad.h"
#include "WindowPicture.h"
#include "win/Input.h"

namespace {

using controltest::ControlRoadTest;

constexpr UINT kPlaneId = 61;
constexpr UINT kBrightnessId = 62;
constexpr UINT kStopsId = 63;

class ColourEditingDialog : public ControlRoadTest {
 protected:
  void SetUp() override {
    ControlRoadTest::SetUp();
    edit_ = &Make(u"BWColorEdit10", kPlaneId, RECT{10, 10, 190, 110});
    bar_ = &Make(u"BWColorBar10", kBrightnessId, RECT{200, 10, 230, 110});
    stops_ = &Make(u"BWGradationBar10", kStopsId, RECT{10, 120, 330, 180});
    // The dialog fills its controls: a colour, its brightness, and a
    // gradation from dark blue to white through one stop.
    ASSERT_TRUE(Control<BWColorEdit10>(*edit_).SetColorValue(RGB(255, 0, 0)));
    bar_->SetProperty(1, VT_I2, 0);
    bar_->SetProperty(2, VT_I2, 255);
    bar_->SetProperty(3, VT_I2, 255);
    stops_->SetProperty(1, VT_I4, static_cast<LONG>(RGB(0, 0, 128)));
    auto* table = GetObject<CBxTransitionColorTable>(*stops_, 3);
    ASSERT_TRUE(table);
    table->AddColor(RGB(255, 200, 0), 30);
    LONG done = 0;
    stops_->InvokeHelper(6, DISPATCH_METHOD, VT_I4, &done, PTS_I4, 0L);
    UpdateWindow(dialog_.GetSafeHwnd());
    controltest::Pump();
    dialog_.events.clear();
  }
  std::vector<std::vector<LONG>> Events(UINT control, DISPID id) const {
    std::vector<std::vector<LONG>> seen;
    for (const controltest::SeenEvent& e : dialog_.events) {
      if (e.controlId == control && e.dispid == id) seen.push_back(e.args);
    }
    return seen;
  }
  static void MoveTo(CBxAliasWnd& control, LONG x, LONG y) {
    POINT p{x, y};
    ClientToScreen(control.GetSafeHwnd(), &p);
    BwFeedMouseMove(p.x, p.y);
    controltest::Pump();
  }
  static void Button(bool down) {
    BwFeedMouseButton(VK_LBUTTON, down);
    controltest::Pump();
  }
  // The dialog's part that holds the three controls, as shown.
  testsupport::Picture Look(const std::string& name) {
    UpdateWindow(dialog_.GetSafeHwnd());
    controltest::Pump();
    HWND hwnd = dialog_.GetSafeHwnd();
    const testsupport::Picture written = testsupport::WrittenWindowPicture(hwnd, name);
    testsupport::Picture picture;
    picture.width = 340;
    picture.height = 190;
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        picture.pixels.push_back(testsupport::WindowPicturePixel(hwnd, written, x, y));
      }
    }
    return picture;
  }

  CBxAliasWnd* edit_ = nullptr;
  CBxAliasWnd* bar_ = nullptr;
  CBxAliasWnd* stops_ = nullptr;
};

TEST_F(ColourEditingDialog, DragsReachTheDialogAndTheWrappersReadThemBack) {
  // The plane (4 .. 176 across, 4 .. 96 down): a drag from hue 60 to hue
  // 240, ending half way up, at the red's brightness 255.
  MoveTo(*edit_, 4 + 43, 50);
  Button(true);
  MoveTo(*edit_, 4 + 129, 50);
  Button(false);
  const std::vector<std::vector<LONG>> edits = Events(kPlaneId, 1);
  ASSERT_EQ(edits.size(), 2u);
  // hue trunc(43 / 172 x 360) = 90 and trunc(129 / 172 x 360) = 270;
  // saturation trunc((96 - 50 - 1) / 92 x 256) = 125.
  EXPECT_EQ(edits[0], (std::vector<LONG>{
                          90, 125, 255, static_cast<LONG>(BWColorEdit10::HsvToRgb(90, 125, 255))}));
  EXPECT_EQ(edits[1],
            (std::vector<LONG>{270, 125, 255,
                               static_cast<LONG>(BWColorEdit10::HsvToRgb(270, 125, 255))}));
  EXPECT_EQ(edit_->GetProperty(1, VT_I2), 270);
  EXPECT_EQ(edit_->GetProperty(2, VT_I2), 125);
  EXPECT_EQ(edit_->GetProperty(3, VT_I2), 255);

  // The dialog hands hue and saturation to the bar; the user darkens the
  // colour on the bar's track (12 .. 88): y 50 gives
  // trunc((88 - 50 - 1) x 256 / 76) = 124.
  bar_->SetProperty(1, VT_I2, 270);
  bar_->SetProperty(2, VT_I2, 125);
  dialog_.events.clear();
  MoveTo(*bar_, 25, 12);
  Button(true);
  MoveTo(*bar_, 25, 50);
  Button(false);
  const std::vector<std::vector<LONG>> bars = Events(kBrightnessId, 1);
  ASSERT_EQ(bars.size(), 1u);  // the press at the top keeps 255
  const COLORREF dark = BWColorEdit10::HsvToRgb(270, 125, 124);
  EXPECT_EQ(bars[0], (std::vector<LONG>{270, 125, 124, static_cast<LONG>(dark)}));
  EXPECT_EQ(bar_->GetProperty(3, VT_I2), 124);

  // The stop at 30 (x = 8 + trunc(304 x 30 / 100) = 99) is dragged to 70
  // (x 220) and takes the mixed colour through the dialog.
  dialog_.events.clear();
  MoveTo(*stops_, 99, 10);
  Button(true);
  MoveTo(*stops_, 220, 10);
  Button(false);
  LONG done = 0;
  stops_->InvokeHelper(5, DISPATCH_METHOD, VT_I4, &done, PTS_I4, static_cast<LONG>(dark));
  EXPECT_EQ(done, TRUE);
  const std::vector<std::vector<LONG>> selections = Events(kStopsId, 2);
  ASSERT_EQ(selections.size(), 1u);
  EXPECT_EQ(selections[0], std::vector<LONG>{1});
  // A change for the move and one for the colour.
  EXPECT_EQ(Events(kStopsId, 1).size(), 2u);
  short marker = -1;
  stops_->InvokeHelper(4, DISPATCH_METHOD, VT_I2, &marker, PTS_NONE);
  EXPECT_EQ(marker, 1);
  LONG colour = -1;
  stops_->InvokeHelper(8, DISPATCH_METHOD, VT_I4, &colour, PTS_NONE);
  EXPECT_EQ(colour, static_cast<LONG>(dark));
  auto* table = GetObject<CBxTransitionColorTable>(*stops_, 3);
  ASSERT_TRUE(table);
  ASSERT_EQ(table->Count(), 1);
  EXPECT_EQ(table->GetAt(1)->Position(), 70);  // trunc(0.5 + 100 x 212 / 304)

  // The three controls look as the reference pictures keep them: as they
  // are, with the focus on the plane, and disabled (none of the three
  // draws the focus or the disabled state differently).
  SetFocus(dialog_.GetSafeHwnd());
  EXPECT_TRUE(testsupport::MatchesReferencePicture(Look("colour_dialog_normal.png"),
                                                   "controls/colour_editing_normal.png"));
  SetFocus(edit_->GetSafeHwnd());
  EXPECT_TRUE(testsupport::MatchesReferencePicture(Look("colour_dialog_focused.png"),
                                                   "controls/colour_editing_focused.png"));
  for (CBxAliasWnd* control : {edit_, bar_, stops_}) EnableWindow(control->GetSafeHwnd(), FALSE);
  InvalidateRect(dialog_.GetSafeHwnd(), nullptr, TRUE);
  EXPECT_TRUE(testsupport::MatchesReferencePicture(Look("colour_dialog_disabled.png"),
                                                   "controls/colour_editing_disabled.png"));
}

}  // namespace
