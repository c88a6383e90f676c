// The gradation edit as a dialog and a user drive it: the description it
// hands the renderer, the drags that move the centre and turn the angle,
// what it draws, and what accessibility clients read and set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "BWGradationEdit10.h"
#include "BxAccessible.h"
#include "ControlRoad.h"
#include "TestSupport.h"
#include "WindowPicture.h"
#include "com/Bstr.h"
#include "win/Input.h"
#include "win/Modules.h"

namespace {

using controltest::ControlRoadTest;
using Seen = std::vector<std::pair<DISPID, std::vector<LONG>>>;

// A 106 x 106 control: its preview is 100 x 100 from (3, 3), so a client
// x of 2 + n is the centre value n.
constexpr RECT kPlace{10, 10, 116, 116};

class GradationEditTest : public ControlRoadTest {
 protected:
  void SetUp() override {
    const char* path = std::getenv("BW_LIBRARY_PATH");
    const std::optional<std::string> kept = path ? std::optional<std::string>(path) : std::nullopt;
    guard_.AtEnd([kept] {
      if (kept)
        setenv("BW_LIBRARY_PATH", kept->c_str(), 1);
      else
        unsetenv("BW_LIBRARY_PATH");
    });
    setenv("BW_LIBRARY_PATH", (testsupport::BinDir() + "/byname").c_str(), 1);
    guard_.Reset([] { ResetAccessibilityState(); });
    ControlRoadTest::SetUp();
    edit_ = &Make(u"BWGradationEdit10", 70, kPlace);
    hwnd_ = edit_->GetSafeHwnd();
    control_ = &Control<BWGradationEdit10>(*edit_);
  }
  void TearDown() override {
    for (IAccessible* object : objects_) object->Release();
    ControlRoadTest::TearDown();
  }
  Seen Events() const {
    Seen seen;
    for (const controltest::SeenEvent& e : dialog_.events) {
      if (e.dispid > 0) seen.emplace_back(e.dispid, e.args);
    }
    return seen;
  }
  void Drag(POINT from, POINT to) {
    SendMessageW(hwnd_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    SendMessageW(hwnd_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    SendMessageW(hwnd_, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
  }
  IAccessible* Ask() {
    const LRESULT answer = SendMessageW(hwnd_, WM_GETOBJECT, 0, OBJID_CLIENT);
    EXPECT_GT(answer, 0);
    auto take = reinterpret_cast<ObjectFromLresultProc>(
        GetProcAddress(GetModuleHandleW(u"oleacc.dll"), "ObjectFromLresult"));
    if (answer <= 0 || !take) return nullptr;
    IAccessible* object = nullptr;
    EXPECT_EQ(take(answer, IID_IAccessible, 0, reinterpret_cast<void**>(&object)), S_OK);
    if (object) objects_.push_back(object);
    return object;
  }
  static VARIANT Child(LONG id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
  }
  static std::u16string Text(IAccessible* object, LONG child, bool value) {
    BSTR text = nullptr;
    if (value) {
      object->get_accValue(Child(child), &text);
    } else {
      object->get_accName(Child(child), &text);
    }
    std::u16string out = text ? std::u16string(com::BstrView(text)) : u"";
    SysFreeString(text);
    return out;
  }
  static HRESULT SetValue(IAccessible* object, LONG child, const char16_t* text) {
    BSTR value = SysAllocString(text);
    const HRESULT answer = object->put_accValue(Child(child), value);
    SysFreeString(value);
    return answer;
  }

  CBxAliasWnd* edit_ = nullptr;
  HWND hwnd_ = nullptr;
  BWGradationEdit10* control_ = nullptr;
  std::vector<IAccessible*> objects_;
};

// The description: kind - 1 at 0, the angle at 2, x at 4, y at 8, the stop
// count at 12, then 8 bytes a stop from 20: the transition colours, then
// (0, start) and (100, end).
TEST_F(GradationEditTest, TheDescriptionHoldsTheShapeAndTheStops) {
  edit_->SetProperty(5, VT_I2, 3);
  edit_->SetProperty(6, VT_I2, 300);
  edit_->SetProperty(3, VT_I2, 20);
  edit_->SetProperty(4, VT_I2, 70);
  edit_->SetProperty(2, VT_I4, 0x112233);  // start
  edit_->SetProperty(1, VT_I4, 0x445566);  // end
  control_->Table().AddColor(0xCCDDEE, 40);
  const std::vector<uint8_t> d = control_->Description();
  ASSERT_EQ(d.size(), 20u + 3 * 8);
  const auto at16 = [&](size_t i) { return d[i] | d[i + 1] << 8; };
  const auto at32 = [&](size_t i) {
    return static_cast<uint32_t>(d[i] | d[i + 1] << 8 | d[i + 2] << 16 | d[i + 3] << 24);
  };
  EXPECT_EQ(at16(0), 2);
  EXPECT_EQ(at16(2), 300);
  EXPECT_EQ(at32(4), 20u);
  EXPECT_EQ(at32(8), 70u);
  EXPECT_EQ(at16(12), 3);
  const std::pair<int, uint32_t> stops[] = {{40, 0xCCDDEE}, {0, 0x112233}, {100, 0x445566}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(at16(20 + 8 * i), stops[i].first) << i;
    EXPECT_EQ(at32(24 + 8 * i), stops[i].second) << i;
  }
}

// Turning: a release straight above the centre gives 90, below 270, on it
// 0; nearly level below the centre the turn truncates to 0 and is 0, not
// 360 (which no setter takes). Each turn fires event 3 with the angle.
TEST_F(GradationEditTest, AReleaseTurnsTheAngleAroundTheCentre) {
  struct Case {
    LONG centreX;
    POINT release;
    LONG angle;
  };
  const Case cases[] = {
      {50, {52, 10}, 90},    // dx 0, dy -42
      {50, {52, 95}, 270},   // dx 0, dy 43
      {50, {52, 52}, 0},     // on the centre
      {0, {102, 53}, 0},     // dx 100, dy 1: 0.57 degrees below
      {50, {12, 52}, 180},   // dx -40, dy 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    edit_->SetProperty(3, VT_I2, c.centreX);
    edit_->SetProperty(6, VT_I2, 10);
    dialog_.events.clear();
    Drag(POINT{90, 90}, c.release);  // away from the centre: turning
    EXPECT_EQ(control_->Drag(), BWGradationEdit10::kNoDrag);
    EXPECT_EQ(edit_->GetProperty(6, VT_I2), c.angle);
    EXPECT_EQ(Events(), (Seen{{3, {c.angle}}}));
  }
}

// A press within 8 pixels of the centre of a linear gradation moves the
// centre; the cursor is kept inside the preview while dragging and freed
// after. Other kinds move the centre from anywhere.
TEST_F(GradationEditTest, APressAtTheCentreMovesIt) {
  SendMessageW(hwnd_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(55, 51));
  ASSERT_EQ(control_->Drag(), BWGradationEdit10::kMoving);
  EXPECT_EQ(GetCapture(), hwnd_);
  RECT confined{};
  GetClipCursor(&confined);
  POINT corner{3, 3};
  ClientToScreen(hwnd_, &corner);
  EXPECT_EQ(confined.left, corner.x);
  EXPECT_EQ(confined.top, corner.y);
  EXPECT_EQ(confined.right - confined.left, 100);
  dialog_.events.clear();
  SendMessageW(hwnd_, WM_LBUTTONUP, 0, MAKELPARAM(22, 82));
  EXPECT_EQ(GetCapture(), nullptr);
  GetClipCursor(&confined);
  EXPECT_GT(confined.right - confined.left, 100);
  EXPECT_EQ(edit_->GetProperty(3, VT_I2), 20);
  EXPECT_EQ(edit_->GetProperty(4, VT_I2), 80);
  EXPECT_EQ(Events(), (Seen{{1, {20}}, {2, {80}}}));
  // A radial gradation: a press far from the centre moves it too.
  edit_->SetProperty(5, VT_I2, 2);
  dialog_.events.clear();
  Drag(POINT{95, 10}, POINT{92, 12});
  EXPECT_EQ(Events(), (Seen{{1, {90}}, {2, {10}}}));
}

// A press outside the 3-pixel inset starts nothing.
TEST_F(GradationEditTest, APressOnTheFrameStartsNoDrag) {
  for (POINT p : {POINT{1, 1}, POINT{2, 50}, POINT{50, 103}, POINT{103, 103}}) {
    SendMessageW(hwnd_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(control_->Drag(), BWGradationEdit10::kNoDrag) << p.x << "," << p.y;
    EXPECT_EQ(GetCapture(), nullptr);
    SendMessageW(hwnd_, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
  }
  EXPECT_TRUE(Events().empty());
}

// The preview in the table's colours inside a sunken frame, and the
// centre mark inverting what lies under it.
TEST_F(GradationEditTest, ThePreviewSitsInASunkenFrame) {
  edit_->SetProperty(2, VT_I4, 0x0000FF);  // start: red
  edit_->SetProperty(1, VT_I4, 0xFF0000);  // end: blue
  UpdateWindow(hwnd_);
  controltest::Pump();
  const testsupport::Picture picture =
      testsupport::WrittenWindowPicture(hwnd_, "gradation_edit.png");
  const auto at = [&](int x, int y) { return testsupport::WindowPicturePixel(hwnd_, picture, x, y); };
  EXPECT_EQ(at(0, 50), 0xC0C0C0u);   // outer ring, left
  EXPECT_EQ(at(105, 50), 0xFFFFFFu);  // outer ring, right
  EXPECT_EQ(at(1, 50), 0x000000u);    // the black ring
  EXPECT_EQ(at(2, 2), 0xC0C0C0u);     // third ring, top-left
  EXPECT_EQ(at(103, 103), 0xFFFFFFu);  // third ring, bottom-right
  // Linear at angle 0: red on the left, blue on the right.
  EXPECT_GT(at(5, 20) >> 16, 0xE0u);
  EXPECT_GT(at(100, 20) & 0xFF, 0xE0u);
  // The mark left of the centre (53, 53) inverts the gradation there.
  const uint32_t beside = at(53 - 5, 52);
  EXPECT_EQ(at(53 - 5, 53), ~beside & 0xFFFFFFu);
  EXPECT_EQ(at(53 - 1, 53) , at(53 - 1, 52));  // nothing within 2 pixels
}

// What accessibility clients read and set: the three children's names and
// values, and the centre and the angle set as text.
TEST_F(GradationEditTest, AccessibleChildrenReadAndSetTheShape) {
  IAccessible* object = Ask();
  ASSERT_TRUE(object);
  EXPECT_EQ(Text(object, 1, false), u"中心位置");
  EXPECT_EQ(Text(object, 2, false), u"形状");
  EXPECT_EQ(Text(object, 3, false), u"角度");
  EXPECT_EQ(Text(object, 1, true), u"x=50,y=50");
  EXPECT_EQ(Text(object, 2, true), u"線状");
  EXPECT_EQ(Text(object, 3, true), u"0");
  VARIANT role;
  ASSERT_EQ(object->get_accRole(Child(0), &role), S_OK);
  ASSERT_EQ(role.vt, VT_BSTR);
  EXPECT_EQ(std::u16string(com::BstrView(role.bstrVal)), u"グラデーション編集");
  VariantClear(&role);
  VARIANT next;
  EXPECT_EQ(object->accNavigate(NAVDIR_NEXT, Child(2), &next), S_OK);
  EXPECT_EQ(next.lVal, 3);
  EXPECT_EQ(object->accNavigate(NAVDIR_NEXT, Child(3), &next), S_FALSE);

  dialog_.events.clear();
  EXPECT_EQ(SetValue(object, 1, u"X=30, Y=40"), S_OK);
  EXPECT_EQ(Text(object, 1, true), u"x=30,y=40");
  EXPECT_EQ(SetValue(object, 1, u"y=41"), S_OK);  // x absent: kept
  EXPECT_EQ(SetValue(object, 1, u"x=101"), E_INVALIDARG);
  EXPECT_EQ(SetValue(object, 3, u"45"), S_OK);
  EXPECT_EQ(SetValue(object, 3, u"360"), E_INVALIDARG);
  EXPECT_EQ(SetValue(object, 3, u"0045"), E_INVALIDARG);
  EXPECT_EQ(SetValue(object, 3, u"4a"), E_INVALIDARG);
  EXPECT_EQ(Events(), (Seen{{1, {30}}, {2, {40}}, {2, {41}}, {3, {45}}}));
  EXPECT_NE(SetValue(object, 2, u"2"), S_OK);
  edit_->SetProperty(5, VT_I2, 2);  // radial: no angle to set
  EXPECT_EQ(Text(object, 2, true), u"放射状");
  EXPECT_NE(SetValue(object, 3, u"90"), S_OK);
  EXPECT_EQ(edit_->GetProperty(6, VT_I2), 45);
}

}  // namespace
