// The gradation bar under the user's mouse and its accessible object: stops
// added, picked, dragged, merged and removed, the markers where the layout
// puts them, and the numbers that read it all back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlRoad.h"
#include "WindowPicture.h"
#include "com/Bstr.h"
#include "win/Input.h"
#include "win/SystemInfo.h"

namespace {

using controltest::ControlRoadTest;

constexpr UINT kGradationBarId = 51;

VARIANT MarkerChild(LONG id) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

uint32_t ShadowPixel() {
  const COLORREF c = GetSysColor(COLOR_BTNSHADOW);
  return static_cast<uint32_t>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c);
}

class GradationBarInput : public ControlRoadTest {
 protected:
  void SetUp() override {
    ControlRoadTest::SetUp();
    // Client 200 x 60: positions run over x 8 .. 192 (w = 184).
    bar_ = &Make(u"BWGradationBar10", kGradationBarId, RECT{10, 10, 210, 70});
    hwnd_ = bar_->GetSafeHwnd();
    UpdateWindow(hwnd_);
    controltest::Pump();
  }
  BWGradationBar10& Bar() { return Control<BWGradationBar10>(*bar_); }
  CBxTransitionColorTable& Table() { return Bar().Table(); }
  // Adds stops and selects a marker, then forgets what that told.
  void Setup(const std::vector<std::pair<LONG, COLORREF>>& stops, LONG select) {
    for (const auto& [position, colour] : stops) Table().AddColor(colour, position);
    LONG done = 0;
    bar_->InvokeHelper(6, DISPATCH_METHOD, VT_I4, &done, PTS_I4, select);
    UpdateWindow(hwnd_);
    controltest::Pump();
    dialog_.events.clear();
    BwClearWinEventLog();
  }
  short Selected() {
    short marker = -1;
    bar_->InvokeHelper(4, DISPATCH_METHOD, VT_I2, &marker, PTS_NONE);
    return marker;
  }
  std::vector<DISPID> Ids() const {
    std::vector<DISPID> ids;
    for (const controltest::SeenEvent& e : dialog_.events) ids.push_back(e.dispid);
    return ids;
  }
  static LONG XOf(LONG position) { return 8 + 184 * position / 100; }
  void MoveTo(LONG x, LONG y = 10) {
    POINT p{x, y};
    ClientToScreen(hwnd_, &p);
    BwFeedMouseMove(p.x, p.y);
    controltest::Pump();
  }
  static void Button(BYTE button, bool down) {
    BwFeedMouseButton(button, down);
    controltest::Pump();
  }
  void Click(LONG x, BYTE button = VK_LBUTTON) {
    MoveTo(x);
    Button(button, true);
    Button(button, false);
  }
  HRESULT PutValue(VARIANT child, const std::u16string& text, bool name = false) {
    BSTR value = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    CBxAccessible& object = Bar().Accessible();
    const HRESULT result =
        name ? object.put_accName(child, value) : object.put_accValue(child, value);
    SysFreeString(value);
    return result;
  }
  std::u16string Text(HRESULT (CBxAccessible::*member)(VARIANT, BSTR*), LONG child) {
    BSTR text = nullptr;
    EXPECT_EQ((Bar().Accessible().*member)(MarkerChild(child), &text), S_OK);
    std::u16string out = text ? std::u16string(com::BstrView(text)) : std::u16string();
    SysFreeString(text);
    return out;
  }

  CBxAliasWnd* bar_ = nullptr;
  HWND hwnd_ = nullptr;
};

TEST_F(GradationBarInput, AClickAtTheVeryLeftEdgeSelectsTheStartMarkerAndAddsNothing) {
  Setup({{50, 0x00FF00}}, 1);
  Click(0);
  EXPECT_EQ(Table().Count(), 1);
  EXPECT_EQ(Selected(), 0);
  EXPECT_EQ(bar_->GetProperty(1, VT_I4), 0);  // the start colour is as it was
  ASSERT_FALSE(dialog_.events.empty());
  EXPECT_EQ(dialog_.events.back().dispid, 2);
  EXPECT_EQ(dialog_.events.back().args, std::vector<LONG>{0});
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(GradationBarInput, With99TransitionColoursAClickBetweenMarkersDoesNothing) {
  std::vector<std::pair<LONG, COLORREF>> stops(99, {10, 0x123456});
  Setup(stops, 0);
  Click(XOf(60));
  EXPECT_EQ(Table().Count(), 99);
  EXPECT_EQ(Selected(), 0);
  EXPECT_TRUE(dialog_.events.empty());
  EXPECT_FALSE(Bar().Dragging());
  // The accessible value refuses the hundredth as well.
  EXPECT_EQ(PutValue(MarkerChild(CHILDID_SELF), u"60"), S_OK);
  EXPECT_EQ(Table().Count(), 99);
}

TEST_F(GradationBarInput, AClickWithinOnePositionPicksTheStop) {
  Setup({{40, 0x0000FF}, {70, 0x00FF00}}, 0);
  Click(XOf(41));
  EXPECT_EQ(Table().Count(), 2);
  EXPECT_EQ(Selected(), 1);
  EXPECT_EQ(Table().GetAt(1)->Position(), 41);  // moved to the click
  // The move (event 1), then the selection (event 2 with marker 1).
  EXPECT_EQ(Ids(), (std::vector<DISPID>{1, 2}));
  EXPECT_EQ(dialog_.events.back().args, std::vector<LONG>{1});
  // A click away from both adds a stop with the current colour, selected.
  dialog_.events.clear();
  Click(XOf(55));
  ASSERT_EQ(Table().Count(), 3);
  EXPECT_EQ(Table().GetAt(3)->Position(), 55);
  EXPECT_EQ(Table().GetAt(3)->Color(), 0x0000FFu);
  EXPECT_EQ(Selected(), 3);
  EXPECT_EQ(Ids(), (std::vector<DISPID>{2, 1}));
}

TEST_F(GradationBarInput, AStopDraggedToTheFarRightMergesOnlyWhenItMoved) {
  Setup({{50, 0x0000FF}}, 0);
  MoveTo(XOf(50));
  Button(VK_LBUTTON, true);
  EXPECT_EQ(GetCapture(), hwnd_);
  MoveTo(150);
  EXPECT_EQ(Table().GetAt(1)->Position(), 77);  // trunc(0.5 + 100 x 142 / 184)
  MoveTo(199);
  EXPECT_EQ(Table().GetAt(1)->Position(), 100);
  Button(VK_LBUTTON, false);
  EXPECT_EQ(Table().Count(), 0);
  EXPECT_EQ(bar_->GetProperty(2, VT_I4), 0x0000FF);
  EXPECT_EQ(Selected(), 1);  // the end marker
  EXPECT_EQ(GetCapture(), nullptr);
  // A stop at 99 picked at the far right stands at 100 without having
  // moved: it goes, and the end colour stays.
  Setup({{99, 0x00FF00}}, 0);
  Click(199);
  EXPECT_EQ(Table().Count(), 0);
  EXPECT_EQ(bar_->GetProperty(2, VT_I4), 0x0000FF);
  EXPECT_EQ(Selected(), 1);
}

// Cancel mode ends a drag where it is: the stop stays at its place and the
// release that follows changes nothing.
TEST_F(GradationBarInput, CancelModeEndsADragLeavingTheStopWhereItIs) {
  Setup({{50, 0x0000FF}}, 1);
  MoveTo(XOf(50));
  Button(VK_LBUTTON, true);
  MoveTo(199);
  ASSERT_EQ(Table().GetAt(1)->Position(), 100);
  SendMessageW(hwnd_, WM_CANCELMODE, 0, 0);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(Bar().Dragging());
  dialog_.events.clear();
  Button(VK_LBUTTON, false);
  ASSERT_EQ(Table().Count(), 1);
  EXPECT_EQ(Table().GetAt(1)->Position(), 100);
  EXPECT_EQ(bar_->GetProperty(2, VT_I4), 0xFFFFFF);
  EXPECT_TRUE(dialog_.events.empty());
}

TEST_F(GradationBarInput, ARightClickRemovesTheStopUnderIt) {
  Setup({{30, 0x0000FF}, {60, 0x00FF00}}, 2);
  Click(XOf(31), VK_RBUTTON);
  ASSERT_EQ(Table().Count(), 1);
  EXPECT_EQ(Table().GetAt(1)->Position(), 60);
  Click(XOf(45), VK_RBUTTON);
  EXPECT_EQ(Table().Count(), 1);
}

TEST_F(GradationBarInput, ASmallClientGrowsTo30By40) {
  CBxAliasWnd& small = Make(u"BWGradationBar10", kGradationBarId + 1, RECT{10, 80, 30, 100});
  UpdateWindow(small.GetSafeHwnd());
  controltest::Pump();
  RECT client{};
  GetClientRect(small.GetSafeHwnd(), &client);
  EXPECT_EQ(client.right, 30);
  EXPECT_EQ(client.bottom, 40);
  RECT window{};
  GetWindowRect(small.GetSafeHwnd(), &window);
  POINT corner{window.left, window.top};
  ScreenToClient(dialog_.GetSafeHwnd(), &corner);
  EXPECT_EQ(corner.x, 10);  // not moved
  EXPECT_EQ(corner.y, 80);
}

TEST_F(GradationBarInput, TheStartColourFiresEvent1AndRepaintsOnlyThePreview) {
  Setup({}, 0);
  Painted(hwnd_);
  bar_->SetProperty(1, VT_I4, 0x00FFFF);
  EXPECT_EQ(Ids(), std::vector<DISPID>{1});
  const RECT pending = Pending(hwnd_);
  EXPECT_EQ(pending.top, 23);
  EXPECT_EQ(pending.bottom, 60);
  EXPECT_EQ(pending.left, 0);
  EXPECT_EQ(pending.right, 200);
  // The same colour again changes nothing.
  Painted(hwnd_);
  dialog_.events.clear();
  bar_->SetProperty(1, VT_I4, 0x00FFFF);
  EXPECT_TRUE(dialog_.events.empty());
  EXPECT_TRUE(NothingPending(hwnd_));
}

// Each marker's triangle is filled with the button shadow while selected;
// its middle column is x = 8 + trunc(184 x position / 100).
TEST_F(GradationBarInput, MarkersStandWhereTheirPositionsPutThem) {
  Setup({{13, 0x0000FF}, {33, 0x00FF00}, {77, 0xFF0000}}, 0);
  const uint32_t shadow = ShadowPixel();
  const std::pair<LONG, LONG> markers[] = {{0, 0}, {1, 13}, {2, 33}, {3, 77}, {4, 100}};
  for (auto [marker, position] : markers) {
    SCOPED_TRACE(marker);
    LONG done = 0;
    bar_->InvokeHelper(6, DISPATCH_METHOD, VT_I4, &done, PTS_I4, marker);
    UpdateWindow(hwnd_);
    controltest::Pump();
    const testsupport::Picture picture = testsupport::WrittenWindowPicture(hwnd_, "bar.png");
    LONG first = -1, last = -1;
    for (LONG x = 0; x < 200; ++x) {
      if (testsupport::WindowPicturePixel(hwnd_, picture, x, 16) == shadow) {
        if (first < 0) first = x;
        last = x;
      }
    }
    ASSERT_GE(first, 0);
    EXPECT_EQ((first + last) / 2, XOf(position));
    EXPECT_LE(last - first, 6);
  }
  // Without the selection shown no marker is filled.
  bar_->SetProperty(9, VT_BOOL, FALSE);
  EXPECT_EQ(Pending(hwnd_).bottom, 23);
  UpdateWindow(hwnd_);
  const testsupport::Picture plain = testsupport::WrittenWindowPicture(hwnd_, "bar_plain.png");
  EXPECT_NE(testsupport::WindowPicturePixel(hwnd_, plain, XOf(100), 16), shadow);
}

TEST_F(GradationBarInput, TheAccessibleObjectNamesValuesAndMovesTheMarkers) {
  Setup({{25, RGB(255, 0, 0)}, {60, RGB(0, 128, 255)}}, 1);
  CBxAccessible& object = Bar().Accessible();
  LONG count = 0;
  ASSERT_EQ(object.get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(Text(&CBxAccessible::get_accName, 1), u"0");
  EXPECT_EQ(Text(&CBxAccessible::get_accName, 3), u"60");
  EXPECT_EQ(Text(&CBxAccessible::get_accName, 4), u"100");
  EXPECT_EQ(Text(&CBxAccessible::get_accValue, 3), u"赤=0,緑=128,青=255");
  EXPECT_EQ(Text(&CBxAccessible::get_accValue, CHILDID_SELF), u"赤=255,緑=0,青=0");
  VARIANT role;
  ASSERT_EQ(object.get_accRole(MarkerChild(CHILDID_SELF), &role), S_OK);
  EXPECT_EQ(std::u16string(com::BstrView(role.bstrVal)), u"グラデーションバー");
  VariantClear(&role);
  ASSERT_EQ(object.get_accRole(MarkerChild(2), &role), S_OK);
  EXPECT_EQ(std::u16string(com::BstrView(role.bstrVal)), u"グラデーション情報");
  VariantClear(&role);
  VARIANT state;
  ASSERT_EQ(object.get_accState(MarkerChild(2), &state), S_OK);
  EXPECT_EQ(state.lVal, STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_SELECTED);
  // Right of the start marker is the stop at 25, left of it nothing else.
  VARIANT end;
  ASSERT_EQ(object.accNavigate(NAVDIR_RIGHT, MarkerChild(2), &end), S_OK);
  EXPECT_EQ(end.lVal, 3);
  ASSERT_EQ(object.accNavigate(NAVDIR_LEFT, MarkerChild(2), &end), S_OK);
  EXPECT_EQ(end.lVal, 1);
  ASSERT_EQ(object.accNavigate(NAVDIR_RIGHT, MarkerChild(3), &end), S_OK);
  EXPECT_EQ(end.lVal, 4);
  // Child 3 (position 60) lies at x 118 - 4, 8 wide, 23 high.
  LONG left = 0, top = 0, width = 0, height = 0;
  ASSERT_EQ(object.accLocation(&left, &top, &width, &height, MarkerChild(3)), S_OK);
  POINT corner{XOf(60) - 4, 0};
  ClientToScreen(hwnd_, &corner);
  EXPECT_EQ(left, corner.x);
  EXPECT_EQ(top, corner.y);
  EXPECT_EQ(width, 8);
  EXPECT_EQ(height, 23);
  VARIANT hit;
  ASSERT_EQ(object.accHitTest(corner.x + 4, corner.y + 20, &hit), S_OK);
  EXPECT_EQ(hit.lVal, 3);
  ASSERT_EQ(object.accHitTest(corner.x + 4, corner.y + 40, &hit), S_OK);
  EXPECT_EQ(hit.lVal, CHILDID_SELF);
  // Selecting needs the take-selection flag.
  EXPECT_EQ(object.accSelect(SELFLAG_TAKEFOCUS, MarkerChild(4)), E_INVALIDARG);
  EXPECT_EQ(object.accSelect(SELFLAG_TAKESELECTION, MarkerChild(4)), S_OK);
  EXPECT_EQ(Selected(), 3);
  // Writing positions: malformed texts change nothing.
  dialog_.events.clear();
  for (const std::u16string text : {u"1000", u"", u"abc", u"150", u"5x"}) {
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    EXPECT_EQ(PutValue(MarkerChild(CHILDID_SELF), text), E_INVALIDARG);
    EXPECT_EQ(PutValue(MarkerChild(2), text, true), E_INVALIDARG);
  }
  EXPECT_TRUE(dialog_.events.empty());
  EXPECT_EQ(Table().Count(), 2);
  // A free position adds a stop there, selected; a held one selects it.
  EXPECT_EQ(PutValue(MarkerChild(CHILDID_SELF), u"40"), S_OK);
  ASSERT_EQ(Table().Count(), 3);
  EXPECT_EQ(Table().GetAt(3)->Position(), 40);
  EXPECT_EQ(Selected(), 3);
  EXPECT_EQ(PutValue(MarkerChild(CHILDID_SELF), u"25"), S_OK);
  EXPECT_EQ(Selected(), 1);
  // Naming a stop moves it; naming it 0 merges it into the start colour.
  EXPECT_EQ(PutValue(MarkerChild(4), u"45", true), S_OK);
  EXPECT_EQ(Table().GetAt(3)->Position(), 45);
  EXPECT_EQ(PutValue(MarkerChild(2), u"0", true), S_OK);
  EXPECT_EQ(Table().Count(), 2);
  EXPECT_EQ(bar_->GetProperty(1, VT_I4), static_cast<LONG>(RGB(255, 0, 0)));
  EXPECT_EQ(Selected(), 0);
}

}  // namespace
