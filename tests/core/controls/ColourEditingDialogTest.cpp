// A colour-editing dialog on its road: a colour edit, a colour bar, a
// colour select and a gradation bar made from the dialog's template, driven
// by fed drags on the plane and the bar, a click, arrow keys and Enter in
// the colour grid and a stop dragged along the gradation; every change
// reaches the dialog's event sink and the dialog's wrappers read the values
// back. The dialog's look is kept as reference pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ColorPalette.h"
#include "ControlRoad.h"
#include "GridPickers.h"
#include "WindowPicture.h"
#include "win/Input.h"

namespace {

using controltest::ControlRoadTest;

constexpr UINT kPlaneId = 61;
constexpr UINT kBrightnessId = 62;
constexpr UINT kStopsId = 63;
constexpr UINT kSwatchesId = 64;

// The grid's sixteen colours, four to a column.
const std::vector<COLORREF> kSwatches = {
    RGB(0, 0, 0),   RGB(128, 128, 128), RGB(192, 192, 192), RGB(255, 255, 255),
    RGB(128, 0, 0), RGB(255, 0, 0),     RGB(255, 128, 0),   RGB(255, 255, 0),
    RGB(0, 128, 0), RGB(0, 255, 0),     RGB(0, 255, 255),   RGB(0, 128, 128),
    RGB(0, 0, 128), RGB(0, 0, 255),     RGB(128, 0, 255),   RGB(255, 0, 255)};

class ColourEditingDialog : public ControlRoadTest {
 protected:
  void SetUp() override {
    ControlRoadTest::SetUp();
    edit_ = &Make(u"BWColorEdit10", kPlaneId, RECT{10, 10, 190, 110});
    bar_ = &Make(u"BWColorBar10", kBrightnessId, RECT{200, 10, 230, 110});
    stops_ = &Make(u"BWGradationBar10", kStopsId, RECT{10, 120, 330, 180});
    swatches_ = &Make(u"BWColorSelect10", kSwatchesId, RECT{240, 10, 330, 110});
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
    swatches_->SetProperty(2, VT_I4, 4);
    swatches_->SetProperty(3, VT_I4, 4);
    core::CBxColorPalette palette;
    palette.SetColors(kSwatches);
    SetObject(*swatches_, 1, &palette);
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
  // A key pressed and let go, its messages passed through the dialog's
  // pre-translation as the message loop passes them.
  static void Key(BYTE key) {
    BwFeedKey(key, true);
    BwFeedKey(key, false);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (AfxPreTranslateMessage(&msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  // The dialog's part that holds the four controls, as shown.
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
  CBxAliasWnd* swatches_ = nullptr;
};

TEST_F(ColourEditingDialog, DragsClicksAndKeysReachTheDialogAndTheWrappersReadThemBack) {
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

  // The colour grid (columns of four): a click on the sixth cell, down to
  // the seventh, right to the eleventh, and Enter decides on it.
  dialog_.events.clear();
  const RECT sixth = Control<BWColorSelect10>(*swatches_).CellRect(5);
  MoveTo(*swatches_, sixth.left + 3, sixth.top + 3);
  Button(true);
  Button(false);
  EXPECT_EQ(GetFocus(), swatches_->GetSafeHwnd());
  Key(VK_DOWN);
  Key(VK_RIGHT);
  Key(VK_RETURN);
  const auto swatch = [](int i) { return static_cast<LONG>(kSwatches[i]); };
  EXPECT_EQ(Events(kSwatchesId, 1),
            (std::vector<std::vector<LONG>>{
                {swatch(0), swatch(5)}, {swatch(5), swatch(6)}, {swatch(6), swatch(10)}}));
  EXPECT_EQ(Events(kSwatchesId, 3), (std::vector<std::vector<LONG>>{{swatch(10), FALSE}}));
  EXPECT_TRUE(Events(kSwatchesId, 2).empty());
  EXPECT_EQ(swatches_->GetProperty(4, VT_I4), 11);
  colour = -1;
  swatches_->InvokeHelper(9, DISPATCH_METHOD, VT_I4, &colour, PTS_NONE);
  EXPECT_EQ(colour, swatch(10));

  // The four controls look as the reference pictures keep them: as they
  // are, with the focus on the colour grid (its frame turns black), and
  // disabled (the grid is hatched over; the other three draw the focus and
  // the disabled state no differently).
  SetFocus(dialog_.GetSafeHwnd());
  EXPECT_TRUE(testsupport::MatchesReferencePicture(Look("colour_dialog_normal.png"),
                                                   "controls/colour_editing_normal.png"));
  SetFocus(swatches_->GetSafeHwnd());
  EXPECT_TRUE(testsupport::MatchesReferencePicture(Look("colour_dialog_focused.png"),
                                                   "controls/colour_editing_focused.png"));
  for (CBxAliasWnd* control : {edit_, bar_, stops_, swatches_}) {
    EnableWindow(control->GetSafeHwnd(), FALSE);
  }
  InvalidateRect(dialog_.GetSafeHwnd(), nullptr, TRUE);
  EXPECT_TRUE(testsupport::MatchesReferencePicture(Look("colour_dialog_disabled.png"),
                                                   "controls/colour_editing_disabled.png"));
}

}  // namespace
