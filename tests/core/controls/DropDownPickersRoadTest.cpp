// A dialog holding the three drop-down pickers and the gradation edit as a
// user drives it: fed clicks, keys and a wheel notch reach the controls
// through the message loop, the dialog hears their events and reads what
// was chosen back through the control wrappers; the dialog and the open
// grids look like their reference pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "BWGradationEdit10.h"
#include "ControlRoad.h"
#include "DropDownSelects.h"
#include "ReferencePicture.h"
#include "TestSupport.h"
#include "WindowPicture.h"
#include "bwmisc32/MiscKeys.h"
#include "win/Input.h"
#include "win/Registry.h"
#include "zidu/ModuleState.h"

namespace {

using controltest::ControlRoadTest;
using Seen = std::vector<std::pair<DISPID, std::vector<LONG>>>;

constexpr UINT kColours = 80;
constexpr UINT kGradations = 81;
constexpr UINT kPatterns = 82;
constexpr UINT kEdit = 83;
// The part of the dialog the pictures hold.
constexpr int kPictureWidth = 290;
constexpr int kPictureHeight = 126;

class DropDownPickersRoad : public ControlRoadTest {
 protected:
  void SetUp() override {
    // The gradation edit draws through the gradient renderer loaded by name.
    const char* path = std::getenv("BW_LIBRARY_PATH");
    const std::optional<std::string> kept = path ? std::optional<std::string>(path) : std::nullopt;
    guard_.AtEnd([kept] {
      if (kept)
        setenv("BW_LIBRARY_PATH", kept->c_str(), 1);
      else
        unsetenv("BW_LIBRARY_PATH");
    });
    setenv("BW_LIBRARY_PATH", (testsupport::BinDir() + "/byname").c_str(), 1);
    ControlRoadTest::SetUp();
    // A fresh store: the gradation picker starts from the default table.
    guard_.Reset([] {
      RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax");
      BwMiscKeyProbe().Reset();
    });
    colours_ = &Make(u"BWDropDownColorSelect10", kColours, RECT{10, 10, 150, 34});
    gradations_ = &Make(u"BWDropDownGradationSelect10", kGradations, RECT{10, 44, 150, 68});
    patterns_ = &Make(u"BWDropDownHatchingPatternSelect10", kPatterns, RECT{10, 78, 150, 102});
    edit_ = &Make(u"BWGradationEdit10", kEdit, RECT{170, 10, 276, 116});
    // Tab stops in the template's order, as the dialog's template gives
    // them.
    for (CBxAliasWnd* c : {colours_, gradations_, patterns_, edit_}) {
      HWND hwnd = c->GetSafeHwnd();
      SetWindowLongW(hwnd, GWL_STYLE, GetWindowLongW(hwnd, GWL_STYLE) | WS_TABSTOP);
      SetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    SetActiveWindow(dialog_.GetSafeHwnd());
    // The dialog gives the colour picker its palette: ten colours, 8 a line.
    core::CBxColorPalette palette;
    palette.SetColors({RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255), RGB(255, 255, 0),
                       RGB(0, 255, 255), RGB(255, 0, 255), RGB(128, 0, 0), RGB(0, 0, 128),
                       RGB(255, 255, 255), RGB(0, 0, 0)});
    SetObject(*colours_, 1, &palette);
    colours_->SetProperty(3, VT_I4, 8);
    patterns_->SetProperty(3, VT_I4, 6);  // columns
    patterns_->SetProperty(9, VT_I4, 4);  // a hatched pattern in the box
    gradations_->SetProperty(6, VT_I4, static_cast<LONG>(RGB(0, 0, 200)));  // start colour
    gradations_->SetProperty(7, VT_I4, static_cast<LONG>(RGB(255, 255, 255)));
    edit_->SetProperty(2, VT_I4, static_cast<LONG>(RGB(200, 0, 0)));    // start
    edit_->SetProperty(1, VT_I4, static_cast<LONG>(RGB(255, 255, 0)));  // end
    dialog_.events.clear();
  }
  // The message loop of a modeless dialog: the controls' own keys first,
  // then the dialog's navigation, then dispatch.
  void Loop() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (AfxPreTranslateMessage(&msg)) continue;
      if (IsDialogMessageW(dialog_.GetSafeHwnd(), &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  void Key(BYTE key) {
    BwFeedKey(key, true);
    BwFeedKey(key, false);
    Loop();
  }
  void AltKey(BYTE key) {
    BwFeedKey(VK_MENU, true);
    Key(key);
    BwFeedKey(VK_MENU, false);
    Loop();
  }
  // A click at a point of a window's client area.
  void ClickAt(HWND hwnd, POINT p) {
    ClientToScreen(hwnd, &p);
    BwFeedClick(p.x, p.y);
    Loop();
  }
  POINT CellCentre(const CBxDropDownSelect& picker, int index) {
    RECT cell{};
    EXPECT_TRUE(picker.Grid().GetCellRect(index, &cell));
    return POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
  }
  Seen Events(UINT id) const {
    Seen seen;
    for (const controltest::SeenEvent& e : dialog_.events) {
      if (e.controlId == id && e.dispid > 0) seen.emplace_back(e.dispid, e.args);
    }
    return seen;
  }
  testsupport::Picture Area(HWND hwnd, int width, int height, const char* name) {
    UpdateWindow(dialog_.GetSafeHwnd());
    for (CBxAliasWnd* c : {colours_, gradations_, patterns_, edit_}) UpdateWindow(c->GetSafeHwnd());
    UpdateWindow(hwnd);
    controltest::Pump();
    const testsupport::Picture written = testsupport::WrittenWindowPicture(hwnd, name);
    testsupport::Picture picture;
    picture.width = width;
    picture.height = height;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x)
        picture.pixels.push_back(testsupport::WindowPicturePixel(hwnd, written, x, y));
    }
    return picture;
  }
  testsupport::Picture Dialog(const char* name) {
    return Area(dialog_.GetSafeHwnd(), kPictureWidth, kPictureHeight, name);
  }
  testsupport::Picture Grid(const CBxDropDownSelect& picker, const char* name) {
    RECT client{};
    GetClientRect(picker.DropDownWindow(), &client);
    return Area(picker.DropDownWindow(), client.right, client.bottom, name);
  }

  CBxAliasWnd* colours_ = nullptr;
  CBxAliasWnd* gradations_ = nullptr;
  CBxAliasWnd* patterns_ = nullptr;
  CBxAliasWnd* edit_ = nullptr;
};

// With the focus on the colour picker (the dialog's first control), a
// click on its box opens the grid (event 1); two Right steps make each
// cell current at once (event 2 with the old and new colour); Enter closes
// with the chosen cell (event 4). The dialog reads the colour back through
// method 11.
TEST_F(DropDownPickersRoad, AColourIsChosenWithAClickTheArrowsAndEnter) {
  auto& picker = Control<BWDropDownColorSelect10>(*colours_);
  SetFocus(colours_->GetSafeHwnd());
  ClickAt(colours_->GetSafeHwnd(), POINT{20, 12});
  ASSERT_TRUE(picker.DroppedDown());
  EXPECT_EQ(GetFocus(), colours_->GetSafeHwnd());
  Key(VK_RIGHT);
  Key(VK_RIGHT);
  EXPECT_EQ(picker.HotCell(), 2);
  EXPECT_TRUE(testsupport::MatchesReferencePicture(Grid(picker, "road_colour_grid.png"),
                                                   "controls/road_colour_grid.png"));
  Key(VK_RETURN);
  EXPECT_FALSE(picker.DroppedDown());
  EXPECT_EQ(Events(kColours), (Seen{{1, {}},
                                    {2, {RGB(255, 0, 0), RGB(0, 160, 0)}},
                                    {2, {RGB(0, 160, 0), RGB(0, 0, 255)}},
                                    {4, {RGB(0, 0, 255), FALSE, TRUE}}}));
  LONG colour = -2;
  colours_->InvokeHelper(11, DISPATCH_METHOD, VT_I4, &colour, PTS_NONE);
  EXPECT_EQ(colour, static_cast<LONG>(RGB(0, 0, 255)));
}

// Tab moves the focus to the gradation picker, Alt+Down opens it, Down
// moves a line of three, Enter chooses: property 5 reads item 4.
TEST_F(DropDownPickersRoad, AGradationIsChosenWithTabAltDownAndEnter) {
  auto& picker = Control<BWDropDownGradationSelect10>(*gradations_);
  ASSERT_EQ(picker.GetItemCount(), 24);
  SetFocus(colours_->GetSafeHwnd());
  Key(VK_TAB);
  ASSERT_EQ(GetFocus(), gradations_->GetSafeHwnd());
  AltKey(VK_DOWN);
  ASSERT_TRUE(picker.DroppedDown());
  Key(VK_DOWN);
  EXPECT_EQ(picker.HotCell(), 3);
  EXPECT_TRUE(testsupport::MatchesReferencePicture(Grid(picker, "road_gradation_grid.png"),
                                                   "controls/road_gradation_grid.png"));
  Key(VK_RETURN);
  EXPECT_FALSE(picker.DroppedDown());
  EXPECT_EQ(gradations_->GetProperty(5, VT_I4), 4);
  EXPECT_EQ(Events(kGradations), (Seen{{1, {}}, {3, {1, 4}}, {2, {4, TRUE}}}));
}

// With the focus on the hatching picker a click opens its grid; a wheel
// notch scrolls it down (three lines of six), and a click on a cell there
// chooses that pattern: the dialog reads its number through property 9.
TEST_F(DropDownPickersRoad, APatternIsChosenAfterAWheelNotch) {
  auto& picker = Control<BWDropDownHatchingPatternSelect10>(*patterns_);
  SetFocus(patterns_->GetSafeHwnd());
  ClickAt(patterns_->GetSafeHwnd(), POINT{20, 12});
  ASSERT_TRUE(picker.DroppedDown());
  BwFeedMouseWheel(-WHEEL_DELTA);
  Loop();
  EXPECT_EQ(picker.TopCell(), 18);
  const POINT cell = CellCentre(picker, 20);
  POINT screen = cell;
  ClientToScreen(picker.DropDownWindow(), &screen);
  BwFeedMouseMove(screen.x, screen.y);
  Loop();
  EXPECT_EQ(picker.HotCell(), 20);
  EXPECT_TRUE(testsupport::MatchesReferencePicture(Grid(picker, "road_hatching_grid.png"),
                                                   "controls/road_hatching_grid.png"));
  ClickAt(picker.DropDownWindow(), cell);
  EXPECT_FALSE(picker.DroppedDown());
  EXPECT_EQ(GetActiveWindow(), dialog_.GetSafeHwnd());
  EXPECT_EQ(patterns_->GetProperty(9, VT_I4), 21);
  EXPECT_EQ(Events(kPatterns).back(), (std::pair<DISPID, std::vector<LONG>>{2, {21, TRUE}}));
}

// A drag away from the centre of the gradation edit turns it: released
// straight above the centre the angle is 90, told with event 3.
TEST_F(DropDownPickersRoad, ADragTurnsTheGradationEdit) {
  HWND hwnd = edit_->GetSafeHwnd();
  POINT from{90, 90};
  POINT to{52, 12};
  ClientToScreen(hwnd, &from);
  ClientToScreen(hwnd, &to);
  BwFeedMouseMove(from.x, from.y);
  BwFeedMouseButton(VK_LBUTTON, true);
  Loop();
  BwFeedMouseMove(to.x, to.y);
  BwFeedMouseButton(VK_LBUTTON, false);
  Loop();
  EXPECT_EQ(edit_->GetProperty(6, VT_I2), 90);
  EXPECT_EQ(Events(kEdit), (Seen{{3, {90}}}));
}

// The dialog as it looks closed, with the focus on the colour picker, and
// with every control disabled.
TEST_F(DropDownPickersRoad, TheDialogLooksLikeItsReferencePictures) {
  SetFocus(nullptr);
  EXPECT_TRUE(testsupport::MatchesReferencePicture(Dialog("road_pickers_normal.png"),
                                                   "controls/road_pickers_normal.png"));
  SetFocus(colours_->GetSafeHwnd());
  EXPECT_TRUE(testsupport::MatchesReferencePicture(Dialog("road_pickers_focused.png"),
                                                   "controls/road_pickers_focused.png"));
  SetFocus(nullptr);
  for (CBxAliasWnd* c : {colours_, gradations_, patterns_, edit_})
    EnableWindow(c->GetSafeHwnd(), FALSE);
  EXPECT_TRUE(testsupport::MatchesReferencePicture(Dialog("road_pickers_disabled.png"),
                                                   "controls/road_pickers_disabled.png"));
}

}  // namespace
