// The colour edit and the colour bar: their shared colour model, their
// numbers, the user's drags fed as mouse input, their painted pixels and
// their accessible values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlRoad.h"
#include "WindowPicture.h"
#include "com/Bstr.h"
#include "win/Input.h"
#include "win/SystemInfo.h"
#include "zidu/PropExchange.h"

namespace {

using controltest::ControlRoadTest;

constexpr UINT kColourEditId = 41;
constexpr UINT kColourBarId = 42;

VARIANT SelfChild() {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = CHILDID_SELF;
  return v;
}

std::u16string AccessibleValue(CBxAccessible& object) {
  BSTR text = nullptr;
  EXPECT_EQ(object.get_accValue(SelfChild(), &text), S_OK);
  std::u16string out = text ? std::u16string(com::BstrView(text)) : std::u16string();
  SysFreeString(text);
  return out;
}

HRESULT PutAccessibleValue(CBxAccessible& object, const std::u16string& text) {
  BSTR value = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  const HRESULT result = object.put_accValue(SelfChild(), value);
  SysFreeString(value);
  return result;
}

// A colour as the written pictures hold it: 0x00RRGGBB.
uint32_t PixelOf(COLORREF c) {
  return static_cast<uint32_t>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c);
}

class ColourEditBar : public ControlRoadTest {
 protected:
  // The events of one control and number with their arguments.
  std::vector<std::vector<LONG>> Events(UINT control, DISPID id) const {
    std::vector<std::vector<LONG>> seen;
    for (const controltest::SeenEvent& e : dialog_.events) {
      if (e.controlId == control && e.dispid == id) seen.push_back(e.args);
    }
    return seen;
  }
  static POINT Screen(HWND hwnd, POINT client) {
    ClientToScreen(hwnd, &client);
    return client;
  }
  static void MoveTo(POINT screen) {
    BwFeedMouseMove(screen.x, screen.y);
    controltest::Pump();
  }
  static void Button(bool down) {
    BwFeedMouseButton(VK_LBUTTON, down);
    controltest::Pump();
  }
  static std::vector<LONG> Change(int hue, int saturation, int value) {
    return {hue, saturation, value,
            static_cast<LONG>(BWColorEdit10::HsvToRgb(hue, saturation, value))};
  }
};

// ---- the colour model ----

TEST(ColourModel, HsvToRgbGivesThePrimariesAndGreys) {
  struct Case {
    int h, s, v;
    COLORREF rgb;
  };
  const Case cases[] = {
      {0, 255, 255, 0x0000FF},
      {120, 255, 255, 0x00FF00},
      {240, 255, 255, 0xFF0000},
      {0, 0, 77, 0x4D4D4D},
      {200, 0, 200, 0xC8C8C8},
      {360, 255, 255, 0x0000FF},
      // Hue 359: f = 983 thousandths, q = (1000 - 983) x 255 rounds to 4.
      {359, 255, 255, RGB(255, 0, 4)},
      {-1, 255, 255, RGB(255, 0, 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.h << " " << c.s << " " << c.v);
    EXPECT_EQ(BWColorEdit10::HsvToRgb(c.h, c.s, c.v), c.rgb);
  }
  // Saturation and value of 256 are 0, of -1 are 255.
  EXPECT_EQ(BWColorEdit10::HsvToRgb(0, 256, 100), RGB(100, 100, 100));
  EXPECT_EQ(BWColorEdit10::HsvToRgb(0, -1, -1), RGB(255, 0, 0));
  // Hue 30 at full saturation and value: (v, t, p) with t from f = 500
  // thousandths: (1000 - 500 x 255 / 255) x 255 rounds to 128.
  EXPECT_EQ(BWColorEdit10::HsvToRgb(30, 255, 255), RGB(255, 128, 0));
}

TEST(ColourModel, RgbToHsvPacksHueSaturationAndValue) {
  const auto packed = [](int h, int s, int v) {
    return static_cast<LONG>(h * 65536 + s * 256 + v);
  };
  EXPECT_EQ(BWColorEdit10::RgbToHsv(255, 0, 0), packed(0, 255, 255));
  EXPECT_EQ(BWColorEdit10::RgbToHsv(128, 128, 128), packed(0, 0, 128));
  EXPECT_EQ(BWColorEdit10::RgbToHsv(0, 255, 0), packed(120, 255, 255));
  EXPECT_EQ(BWColorEdit10::RgbToHsv(0, 0, 255), packed(240, 255, 255));
  // Magenta: blue is the maximum, (e - g) / d - k + 4000 = 5000, hue 300.
  EXPECT_EQ(BWColorEdit10::RgbToHsv(255, 0, 255), packed(300, 255, 255));
  // Half saturation rounds half up: s1000 = 500, (500 x 255 + 500) / 1000.
  EXPECT_EQ(BWColorEdit10::RgbToHsv(200, 100, 100), packed(0, 128, 200));
}

// ---- the colour edit ----

TEST_F(ColourEditBar, Hue360IsIgnoredByTheProperty) {
  CBxAliasWnd& edit = Make(u"BWColorEdit10", kColourEditId);
  edit.SetProperty(1, VT_I2, 100);
  dialog_.events.clear();
  edit.SetProperty(1, VT_I2, 360);
  EXPECT_EQ(edit.GetProperty(1, VT_I2), 100);
  EXPECT_TRUE(Events(kColourEditId, 1).empty());
}

TEST_F(ColourEditBar, SetColorValueTakesTheColoursNumbers) {
  CBxAliasWnd& edit = Make(u"BWColorEdit10", kColourEditId);
  auto& control = Control<BWColorEdit10>(edit);
  EXPECT_FALSE(control.SetColorValue(0x1000000));
  EXPECT_TRUE(Events(kColourEditId, 1).empty());
  EXPECT_TRUE(control.SetColorValue(0x808080));
  EXPECT_EQ(edit.GetProperty(1, VT_I2), 0);
  EXPECT_EQ(edit.GetProperty(2, VT_I2), 0);
  EXPECT_EQ(edit.GetProperty(3, VT_I2), 128);
  EXPECT_EQ(Events(kColourEditId, 1), (std::vector<std::vector<LONG>>{{0, 0, 128, 0x808080}}));
}

TEST_F(ColourEditBar, TheValueTextWrittenBackSetsTheSameHueAndSaturation) {
  CBxAliasWnd& edit = Make(u"BWColorEdit10", kColourEditId);
  CBxAccessible& object = Control<BWColorEdit10>(edit).Accessible();
  for (int hue = 0; hue < 360; ++hue) {
    const int saturation = (hue * 7) % 256;
    edit.SetProperty(1, VT_I2, hue);
    edit.SetProperty(2, VT_I2, saturation);
    const std::u16string text = AccessibleValue(object);
    edit.SetProperty(1, VT_I2, (hue + 1) % 360);
    edit.SetProperty(2, VT_I2, (saturation + 1) % 256);
    ASSERT_EQ(PutAccessibleValue(object, text), S_OK) << hue;
    ASSERT_EQ(edit.GetProperty(1, VT_I2), hue);
    ASSERT_EQ(edit.GetProperty(2, VT_I2), saturation);
  }
  edit.SetProperty(1, VT_I2, 120);
  edit.SetProperty(2, VT_I2, 64);
  EXPECT_EQ(AccessibleValue(object), u"色合い=120,鮮やかさ=64");
}

TEST_F(ColourEditBar, MalformedValueTextsAreRefusedAndChangeNothing) {
  CBxAliasWnd& edit = Make(u"BWColorEdit10", kColourEditId);
  CBxAliasWnd& bar = Make(u"BWColorBar10", kColourBarId, {220, 10, 250, 110});
  edit.SetProperty(1, VT_I2, 10);
  edit.SetProperty(2, VT_I2, 20);
  bar.SetProperty(3, VT_I2, 30);
  dialog_.events.clear();
  CBxAccessible& editObject = Control<BWColorEdit10>(edit).Accessible();
  for (const std::u16string text : {u"", u"hue=5", u"色合い", u"色合い=,鮮やかさ=3", u"鮮やかさ=x",
                                    u"色合い=360", u"色合い=5,鮮やかさ=256", u"色合い=99999999"}) {
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    EXPECT_EQ(PutAccessibleValue(editObject, text), E_INVALIDARG);
  }
  CBxAccessible& barObject = Control<BWColorBar10>(bar).Accessible();
  for (const std::u16string text : {u"", u"256", u"-1", u"abc", u"12x", u"65536"}) {
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    EXPECT_EQ(PutAccessibleValue(barObject, text), E_INVALIDARG);
  }
  EXPECT_EQ(edit.GetProperty(1, VT_I2), 10);
  EXPECT_EQ(edit.GetProperty(2, VT_I2), 20);
  EXPECT_EQ(bar.GetProperty(3, VT_I2), 30);
  EXPECT_TRUE(dialog_.events.empty());
  // One name alone sets its number only.
  EXPECT_EQ(PutAccessibleValue(editObject, u"鮮やかさ=200"), S_OK);
  EXPECT_EQ(edit.GetProperty(1, VT_I2), 10);
  EXPECT_EQ(edit.GetProperty(2, VT_I2), 200);
  EXPECT_EQ(PutAccessibleValue(barObject, u"255"), S_OK);
  EXPECT_EQ(bar.GetProperty(3, VT_I2), 255);
  EXPECT_EQ(AccessibleValue(barObject), u"255");
}

TEST_F(ColourEditBar, RolesAndStatesAnswerAsText) {
  CBxAliasWnd& edit = Make(u"BWColorEdit10", kColourEditId);
  CBxAliasWnd& bar = Make(u"BWColorBar10", kColourBarId, {220, 10, 250, 110});
  struct Case {
    CBxAccessible* object;
    HWND hwnd;
    const char16_t* role;
  };
  const Case cases[] = {
      {&Control<BWColorEdit10>(edit).Accessible(), edit.GetSafeHwnd(), u"カラー編集"},
      {&Control<BWColorBar10>(bar).Accessible(), bar.GetSafeHwnd(), u"カラーバー"}};
  for (const Case& c : cases) {
    VARIANT role;
    ASSERT_EQ(c.object->get_accRole(SelfChild(), &role), S_OK);
    ASSERT_EQ(role.vt, VT_BSTR);
    EXPECT_EQ(std::u16string(com::BstrView(role.bstrVal)), c.role);
    VariantClear(&role);
    SetFocus(c.hwnd);
    VARIANT state;
    ASSERT_EQ(c.object->get_accState(SelfChild(), &state), S_OK);
    EXPECT_EQ(state.lVal, STATE_SYSTEM_FOCUSED);
    EnableWindow(c.hwnd, FALSE);
    ASSERT_EQ(c.object->get_accState(SelfChild(), &state), S_OK);
    EXPECT_EQ(state.lVal & STATE_SYSTEM_UNAVAILABLE, STATE_SYSTEM_UNAVAILABLE);
    RECT window{};
    GetWindowRect(c.hwnd, &window);
    VARIANT hit;
    ASSERT_EQ(c.object->accHitTest(window.left + 5, window.top + 5, &hit), S_OK);
    EXPECT_EQ(hit.lVal, CHILDID_SELF);
    EXPECT_EQ(c.object->accHitTest(window.right + 5, window.top, &hit), S_FALSE);
  }
}

// A drag on the plane: each point gives the hue and saturation of its
// place at the brightness of the colour; the cursor is kept on the plane
// meanwhile; the change found at the release reaches the dialog at once.
TEST_F(ColourEditBar, ADragOnThePlaneFiresEachChangeAndTheLastAtTheRelease) {
  CBxAliasWnd& edit = Make(u"BWColorEdit10", kColourEditId, {10, 10, 198, 142});
  HWND hwnd = edit.GetSafeHwnd();
  auto& control = Control<BWColorEdit10>(edit);
  ASSERT_TRUE(control.SetColorValue(RGB(200, 200, 200)));  // value 200
  UpdateWindow(hwnd);
  dialog_.events.clear();
  // The plane: 4 .. 184 across (width 180), 4 .. 128 down (height 124).
  const RECT plane = control.PlaneRect();
  ASSERT_EQ(plane.right - plane.left, 180);
  ASSERT_EQ(plane.bottom - plane.top, 124);
  MoveTo(Screen(hwnd, {4 + 90, 4}));
  Button(true);
  // Hue trunc(90 / 180 x 360) = 180; saturation 255 at the top edge.
  EXPECT_EQ(Events(kColourEditId, 1), (std::vector<std::vector<LONG>>{Change(180, 255, 200)}));
  EXPECT_TRUE(control.Dragging());
  RECT clip{};
  GetClipCursor(&clip);
  const POINT corner = Screen(hwnd, {plane.left, plane.top});
  EXPECT_EQ(clip.left, corner.x);
  EXPECT_EQ(clip.top, corner.y);
  EXPECT_EQ(clip.right - clip.left, 181);
  EXPECT_EQ(clip.bottom - clip.top, 125);
  dialog_.events.clear();
  // Saturation trunc((128 - 66 - 1) / 124 x 256) = 125; hue 359 at the
  // right edge.
  MoveTo(Screen(hwnd, {184, 66}));
  EXPECT_EQ(Events(kColourEditId, 1), (std::vector<std::vector<LONG>>{Change(359, 125, 200)}));
  dialog_.events.clear();
  // Down to the bottom left corner: hue 0, saturation 0.
  MoveTo(Screen(hwnd, {4, 128}));
  Button(false);
  EXPECT_EQ(Events(kColourEditId, 1), (std::vector<std::vector<LONG>>{Change(0, 0, 200)}));
  EXPECT_FALSE(control.Dragging());
  GetClipCursor(&clip);
  EXPECT_GT(clip.right - clip.left, 181);  // free again
  EXPECT_EQ(edit.GetProperty(1, VT_I2), 0);
  EXPECT_EQ(edit.GetProperty(2, VT_I2), 0);
  EXPECT_EQ(edit.GetProperty(3, VT_I2), 200);
}

TEST_F(ColourEditBar, AReleaseWithoutAMoveFiresTheChangeItFound) {
  CBxAliasWnd& edit = Make(u"BWColorEdit10", kColourEditId, {10, 10, 198, 142});
  HWND hwnd = edit.GetSafeHwnd();
  ASSERT_TRUE(Control<BWColorEdit10>(edit).SetColorValue(RGB(255, 255, 255)));
  MoveTo(Screen(hwnd, {50, 50}));
  Button(true);
  // Dragged to a new place and let go there, with no move reported while
  // the button was down (the move is only seen by the release).
  dialog_.events.clear();
  SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(100, 100));
  // hue trunc(96 / 180 x 360) = 192, saturation trunc(27 / 124 x 256) = 55.
  EXPECT_EQ(Events(kColourEditId, 1), (std::vector<std::vector<LONG>>{Change(192, 55, 255)}));
  EXPECT_EQ(edit.GetProperty(1, VT_I2), 192);
}

// Saved properties are read under version 0x10001 (the gradation bar's
// 0x10000): the stock Enabled of another version is not taken.
TEST_F(ColourEditBar, SavedPropertiesLoadUnderTheirVersion) {
  struct Case {
    LPCWSTR cls;
    DWORD saved;
    bool taken;
  };
  const Case cases[] = {{u"BWColorEdit10", 0x10001, true},
                        {u"BWColorBar10", 0x10001, true},
                        {u"BWColorBar10", 0x10000, false},
                        {u"BWGradationBar10", 0x10000, true},
                        {u"BWGradationBar10", 0x10001, false}};
  UINT id = 70;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.saved);
    CBxAliasWnd& control = Make(c.cls, id++);
    CArchive out;
    CArchivePropExchange store(out);
    DWORD version = c.saved;
    store.ExchangeVersion(version, c.saved, TRUE);
    LONG extentX = 100, extentY = 100;
    ULONG props = kStockEnabled;
    BOOL enabled = FALSE;
    PX_Long(&store, u"_ExtentX", extentX);
    PX_Long(&store, u"_ExtentY", extentY);
    PX_ULong(&store, u"_StockProps", props);
    PX_Bool(&store, u"Enabled", enabled);
    CArchive in(out.Stored());
    IBxCtrl* part = FindNativeControl(control.GetSafeHwnd());
    ASSERT_TRUE(part);
    part->LoadProperties(in);
    EXPECT_EQ(IsWindowEnabled(control.GetSafeHwnd()) == FALSE, c.taken);
  }
}

TEST_F(ColourEditBar, LosingTheFocusEndsADragAndFreesTheCursor) {
  CBxAliasWnd& edit = Make(u"BWColorEdit10", kColourEditId, {10, 10, 198, 142});
  HWND hwnd = edit.GetSafeHwnd();
  SetFocus(hwnd);
  MoveTo(Screen(hwnd, {50, 50}));
  Button(true);
  ASSERT_TRUE(Control<BWColorEdit10>(edit).Dragging());
  SetFocus(dialog_.GetSafeHwnd());
  EXPECT_FALSE(Control<BWColorEdit10>(edit).Dragging());
  RECT clip{};
  GetClipCursor(&clip);
  EXPECT_GT(clip.right - clip.left, 181);
  Button(false);
}

// ---- the colour bar ----

TEST_F(ColourEditBar, ThePointerStandsAtTheValuesY) {
  CBxAliasWnd& bar = Make(u"BWColorBar10", kColourBarId, {10, 10, 50, 110});
  HWND hwnd = bar.GetSafeHwnd();
  const uint32_t shadow = PixelOf(GetSysColor(COLOR_BTNSHADOW));
  const uint32_t face = PixelOf(GetSysColor(COLOR_BTNFACE));
  for (auto [value, y] : {std::pair{255, 13}, {0, 88}, {128, 50}}) {
    SCOPED_TRACE(value);
    bar.SetProperty(3, VT_I2, value);
    UpdateWindow(hwnd);
    controltest::Pump();
    const testsupport::Picture picture = testsupport::WrittenWindowPicture(hwnd, "colour_bar.png");
    // The triangle (38, y - 4), (38, y + 4), (32, y) is filled inside;
    // 6 pixels above and below lies the button face of the column.
    EXPECT_EQ(testsupport::WindowPicturePixel(hwnd, picture, 36, y), shadow);
    EXPECT_EQ(testsupport::WindowPicturePixel(hwnd, picture, 36, y - 6), face);
    EXPECT_EQ(testsupport::WindowPicturePixel(hwnd, picture, 36, y + 6), face);
  }
}

TEST_F(ColourEditBar, ThirtyTwoBandsRunFrom255DownTo7) {
  CBxAliasWnd& bar = Make(u"BWColorBar10", kColourBarId, {10, 10, 50, 150});
  HWND hwnd = bar.GetSafeHwnd();
  bar.SetProperty(1, VT_I2, 200);
  bar.SetProperty(2, VT_I2, 180);
  UpdateWindow(hwnd);
  controltest::Pump();
  const testsupport::Picture picture = testsupport::WrittenWindowPicture(hwnd, "colour_bands.png");
  // Bar 8 .. 132, bands b = (124 - 8) / 32 = 3.625 high from y 12: band k
  // starts at 12 + trunc(3.625 k) and is filled in its colour from there.
  for (int k : {0, 1, 15, 31}) {
    SCOPED_TRACE(k);
    const int y = 12 + static_cast<int>(3.625 * k) + 1;
    EXPECT_EQ(testsupport::WindowPicturePixel(hwnd, picture, 10, y),
              PixelOf(BWColorEdit10::HsvToRgb(200, 180, 255 - 8 * k)));
  }
}

TEST_F(ColourEditBar, APressOnTheTracksTopSets255AndADragFollows) {
  CBxAliasWnd& bar = Make(u"BWColorBar10", kColourBarId, {10, 10, 50, 110});
  HWND hwnd = bar.GetSafeHwnd();
  bar.SetProperty(1, VT_I2, 60);
  bar.SetProperty(2, VT_I2, 255);
  dialog_.events.clear();
  MoveTo(Screen(hwnd, {35, 12}));
  Button(true);
  EXPECT_EQ(Events(kColourBarId, 1), (std::vector<std::vector<LONG>>{Change(60, 255, 255)}));
  RECT clip{};
  GetClipCursor(&clip);
  EXPECT_EQ(clip.bottom - clip.top, 76);
  EXPECT_EQ(clip.right - clip.left, 10);
  dialog_.events.clear();
  // y 50: trunc((88 - 50 - 1) x 256 / 76) = 124.
  MoveTo(Screen(hwnd, {35, 50}));
  EXPECT_EQ(Events(kColourBarId, 1), (std::vector<std::vector<LONG>>{Change(60, 255, 124)}));
  Button(false);
  EXPECT_EQ(bar.GetProperty(3, VT_I2), 124);
  GetClipCursor(&clip);
  EXPECT_GT(clip.bottom - clip.top, 76);
  // A press above the track does nothing.
  dialog_.events.clear();
  MoveTo(Screen(hwnd, {35, 5}));
  Button(true);
  Button(false);
  EXPECT_TRUE(Events(kColourBarId, 1).empty());
}

}  // namespace
