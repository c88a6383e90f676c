// The style lists, selects and the font combo on one dialog, each made
// once by its class id and once by its window class, chosen from with fed
// clicks, arrows, drop-downs and Enter; the dialog's sink hears them, the
// control wrappers read the choices back, and the pictures (normal,
// focused, disabled, an open list) match their references pixel for
// pixel (BW_UPDATE_PICTURES=1 writes them anew).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlRoad.h"
#include "ReferencePicture.h"
#include "WindowPicture.h"
#include "win/Input.h"
#include "win/ListControls.h"

namespace {

using controltest::ControlRoadTest;

struct PickerClass {
  LPCWSTR windowClass;
  LPCWSTR classId;
  RECT rect;
};
// Where each stands on the dialog.
const PickerClass kPickers[] = {
    {u"BWArrowStyleList10", u"{388FF919-B467-11CF-9DD7-00A0240CEBEF}", {10, 10, 90, 90}},
    {u"BWDecorationPatternList10", u"{BD2E0703-0852-11CF-9715-0020AFD806F4}", {100, 10, 200, 90}},
    {u"BWLineStyleList10", u"{7F03EF2D-6E1D-11D1-A6EA-0000F878E5C6}", {210, 10, 300, 100}},
    {u"BWFontInformationList10", u"{245E2113-03D5-11CF-96D6-0020AFD806F4}", {310, 10, 395, 90}},
    {u"BWDecorationPatternSelect10",
     u"{BD2E06A3-0852-11CF-9715-0020AFD806F4}",
     {10, 110, 130, 300}},
    {u"BWLineStyleSelect10", u"{CF991517-871D-11D1-A715-0000F878E5C6}", {140, 110, 260, 300}},
    {u"BWFontInformationSelect10", u"{245E2133-03D5-11CF-96D6-0020AFD806F4}", {270, 110, 395, 300}},
    {u"BWFontInformationCombo10", u"{245E2123-03D5-11CF-96D6-0020AFD806F4}", {10, 150, 150, 300}},
};
enum Picker {
  kArrow,
  kDecoration,
  kLineStyle,
  kFont,
  kDecorationSelect,
  kLineSelect,
  kFontSelect,
  kFontCombo,
  kPickerCount
};

class StylePickersRoad : public ControlRoadTest {
 protected:
  void SetUp() override {
    ControlRoadTest::SetUp();
    UINT id = 100;
    for (const PickerClass& p : kPickers) {
      pickers_.push_back(&Make(p.windowClass, id++, p.rect));
    }
    // The same controls by class id, below the part of the dialog pictured.
    for (const PickerClass& p : kPickers) {
      RECT below{p.rect.left, 240, p.rect.right, 290};
      byId_.push_back(&Make(p.classId, id++, below));
    }
    patterns_.Add({kDecorationRuledLine, 7, CString()});
    patterns_.Add({kDecorationMarginLine, 3, CString()});
    patterns_.Add({kDecorationShading, 4, CString()});
    patterns_.Add({kDecorationNamed, 0, CString(u"Wave")});
    SetObject(*pickers_[kDecoration], 1, &patterns_);
    SetObject(*pickers_[kDecorationSelect], 1, &patterns_);
    Control<BWFontInformationList10>(*pickers_[kFont])
        .AddFonts({{u"Serif", kFontTypeTrueType}, {u"Printer", kFontTypeDevice}, {u"Plain", 0}});
    for (Picker p : {kFontSelect, kFontCombo}) {
      HWND hwnd = Hwnd(p);
      const std::pair<LPCWSTR, LONG> fonts[] = {{u"Serif", 4}, {u"Printer", 2}, {u"Plain", 0}};
      for (const auto& [name, type] : fonts) {
        const auto at = SendMessageW(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        SendMessageW(hwnd, CB_SETITEMDATA, static_cast<WPARAM>(at), type);
      }
    }
    pickers_[kDecorationSelect]->SetProperty(2, VT_I4, 1);
    pickers_[kFontSelect]->SetProperty(1, VT_I4, 1);
    dialog_.events.clear();
  }
  HWND Hwnd(Picker p) const { return pickers_[p]->GetSafeHwnd(); }
  static void ClickAt(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    BwFeedMouseMove(p.x, p.y);
    controltest::Pump();
    BwFeedMouseButton(VK_LBUTTON, true);
    controltest::Pump();
    BwFeedMouseButton(VK_LBUTTON, false);
    controltest::Pump();
  }
  static void Key(BYTE key) {
    BwFeedKey(key, true);
    controltest::Pump();
    BwFeedKey(key, false);
    controltest::Pump();
  }
  void ClickLine(Picker p, int line) {
    const auto h = static_cast<int>(SendMessageW(Hwnd(p), LB_GETITEMHEIGHT, 0, 0));
    ClickAt(Hwnd(p), 20, line * h + h / 2);
  }
  // The control's own events: control id, number and arguments.
  std::vector<std::vector<LONG>> Own(Picker p) const {
    std::vector<std::vector<LONG>> seen;
    const auto id = static_cast<UINT>(GetDlgCtrlID(Hwnd(p)));
    for (const controltest::SeenEvent& e : dialog_.events) {
      if (e.controlId != id || e.dispid <= 0) continue;
      std::vector<LONG> one{e.dispid};
      one.insert(one.end(), e.args.begin(), e.args.end());
      seen.push_back(one);
    }
    return seen;
  }
  // The dialog's picture (its upper part, without the controls made by
  // class id).
  void ExpectPicture(const std::string& name) {
    UpdateWindow(dialog_.GetSafeHwnd());
    controltest::Pump();
    HWND hwnd = dialog_.GetSafeHwnd();
    const testsupport::Picture written = testsupport::WrittenWindowPicture(hwnd, name + ".png");
    testsupport::Picture picture;
    picture.width = 400;
    picture.height = 200;
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        picture.pixels.push_back(testsupport::WindowPicturePixel(hwnd, written, x, y));
      }
    }
    EXPECT_TRUE(testsupport::MatchesReferencePicture(picture, "controls/" + name + ".png"));
  }

  std::vector<CBxAliasWnd*> pickers_;
  std::vector<CBxAliasWnd*> byId_;
  CBxDecorationPatternArray patterns_;
};

// A class id makes the same control as the window class.
TEST_F(StylePickersRoad, AClassIdMakesTheControlItsWindowClassMakes) {
  for (int p = 0; p < kPickerCount; ++p) {
    SCOPED_TRACE(p);
    IBxCtrl* named = FindNativeControl(pickers_[p]->GetSafeHwnd());
    IBxCtrl* numbered = FindNativeControl(byId_[p]->GetSafeHwnd());
    ASSERT_TRUE(named && numbered);
    EXPECT_EQ(typeid(*named->Control()), typeid(*numbered->Control()));
  }
}

TEST_F(StylePickersRoad, ChoicesReachTheDialogAndTheWrappersReadThemBack) {
  ClickLine(kArrow, 2);
  ClickLine(kDecoration, 1);
  ClickLine(kLineStyle, 2);
  ClickLine(kFont, 1);
  // The decoration select: opened by a click, one down, Enter.
  ClickAt(Hwnd(kDecorationSelect), 10, 5);
  Key(VK_DOWN);
  Key(VK_RETURN);
  // The line-style select by the keyboard.
  SetFocus(Hwnd(kLineSelect));
  Key(VK_F4);
  Key(VK_DOWN);
  Key(VK_DOWN);
  Key(VK_DOWN);
  Key(VK_RETURN);
  // The font select: a click on the second line of its open list.
  ClickAt(Hwnd(kFontSelect), 10, 5);
  HWND open = nullptr;
  {
    RECT r{};
    GetWindowRect(Hwnd(kFontSelect), &r);
    open = WindowFromPoint(POINT{r.left + 5, r.bottom + 3});
  }
  ASSERT_NE(open, nullptr);
  const auto h = static_cast<int>(SendMessageW(Hwnd(kFontSelect), CB_GETITEMHEIGHT, 0, 0));
  ClickAt(open, 10, h + h / 2);
  // The font combo.
  SetFocus(Hwnd(kFontCombo));
  Key(VK_F4);
  Key(VK_DOWN);
  Key(VK_RETURN);
  SetFocus(dialog_.GetSafeHwnd());

  EXPECT_EQ(Own(kArrow), (std::vector<std::vector<LONG>>{{1, 3}}));
  EXPECT_EQ(Own(kDecoration), (std::vector<std::vector<LONG>>{{1, 2}}));
  EXPECT_EQ(Own(kLineStyle), (std::vector<std::vector<LONG>>{{2, 1, 3}}));
  EXPECT_EQ(Own(kFont), (std::vector<std::vector<LONG>>{{1, 2, 0}}));
  EXPECT_EQ(Own(kDecorationSelect), (std::vector<std::vector<LONG>>{{5}, {1, 2}, {4, 2, 1}}));
  EXPECT_EQ(Own(kLineSelect),
            (std::vector<std::vector<LONG>>{{1}, {4, 1, 2}, {4, 2, 3}, {4, 3, 4}, {5, 4, 1}}));
  EXPECT_EQ(Own(kFontSelect), (std::vector<std::vector<LONG>>{{2}, {1, 2, 0}, {4, 2, 0, 1}}));
  EXPECT_EQ(Own(kFontCombo), (std::vector<std::vector<LONG>>{{2}, {5, 1, 0}, {6, 1, 0, 1}}));

  EXPECT_EQ(pickers_[kArrow]->GetListIndexLB(), 3);
  EXPECT_EQ(pickers_[kDecoration]->GetListIndexLB(), 2);
  EXPECT_EQ(pickers_[kLineStyle]->GetListIndexLB(), 3);
  EXPECT_EQ(pickers_[kFont]->GetListIndexLB(), 2);
  EXPECT_EQ(pickers_[kDecorationSelect]->GetComboIndexDirect(), 2);
  EXPECT_EQ(pickers_[kFontSelect]->GetComboIndexDirect(), 2);
  // The line styles as (style value, second value): the second stock style
  // in the list, the third in the select.
  BxEntryValues values{};
  pickers_[kLineStyle]->GetListItemData(values, pickers_[kLineStyle]->GetListIndexLB());
  EXPECT_EQ(values.first, 2);
  EXPECT_EQ(values.second, 128);
  pickers_[kLineSelect]->GetComboItemData(values, pickers_[kLineSelect]->GetComboIndexDirect());
  EXPECT_EQ(values.first, 4);
  EXPECT_EQ(values.second, 192);
  // The font combo's choice went to the top of its recent section.
  char16_t text[16] = {};
  SendMessageW(Hwnd(kFontCombo), CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(std::u16string(text), u"Serif");
}

// The copies made by class id under the keyboard alone: the lists move
// with the arrows, the selects open with F4 and take the moved-to item
// with Enter; their events reach the dialog under their own ids and the
// wrappers read the choices back.
TEST_F(StylePickersRoad, TheCopiesMadeByClassIdTakeTheKeyboard) {
  const auto keys = [](HWND hwnd, std::initializer_list<BYTE> pressed) {
    SetFocus(hwnd);
    controltest::Pump();
    for (BYTE key : pressed) Key(key);
  };
  SetObject(*byId_[kDecoration], 1, &patterns_);
  SetObject(*byId_[kDecorationSelect], 1, &patterns_);
  const std::vector<BxFontInformation> fonts = {{u"Serif", kFontTypeTrueType},
                                                {u"Printer", kFontTypeDevice}};
  EXPECT_TRUE(byId_[kFont]->AddFontList(fonts));
  for (Picker p : {kFontSelect, kFontCombo}) {
    for (const BxFontInformation& font : fonts) {
      HWND hwnd = byId_[p]->GetSafeHwnd();
      const auto at =
          SendMessageW(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(font.name.c_str()));
      SendMessageW(hwnd, CB_SETITEMDATA, static_cast<WPARAM>(at), font.type);
    }
  }
  dialog_.events.clear();
  keys(byId_[kArrow]->GetSafeHwnd(), {VK_DOWN, VK_DOWN});
  keys(byId_[kDecoration]->GetSafeHwnd(), {VK_DOWN, VK_DOWN});
  keys(byId_[kLineStyle]->GetSafeHwnd(), {VK_DOWN, VK_DOWN});
  keys(byId_[kFont]->GetSafeHwnd(), {VK_DOWN, VK_DOWN});
  keys(byId_[kDecorationSelect]->GetSafeHwnd(), {VK_F4, VK_DOWN, VK_RETURN});
  keys(byId_[kLineSelect]->GetSafeHwnd(), {VK_F4, VK_DOWN, VK_DOWN, VK_RETURN});
  keys(byId_[kFontSelect]->GetSafeHwnd(), {VK_F4, VK_DOWN, VK_DOWN, VK_RETURN});
  keys(byId_[kFontCombo]->GetSafeHwnd(), {VK_F4, VK_DOWN, VK_RETURN});
  SetFocus(dialog_.GetSafeHwnd());
  controltest::Pump();

  const auto own = [this](Picker p) {
    std::vector<std::vector<LONG>> seen;
    const auto id = static_cast<UINT>(GetDlgCtrlID(byId_[p]->GetSafeHwnd()));
    for (const controltest::SeenEvent& e : dialog_.events) {
      if (e.controlId != id || e.dispid <= 0) continue;
      std::vector<LONG> one{e.dispid};
      one.insert(one.end(), e.args.begin(), e.args.end());
      seen.push_back(one);
    }
    return seen;
  };
  using Events = std::vector<std::vector<LONG>>;
  EXPECT_EQ(own(kArrow), (Events{{1, 1}, {1, 2}}));
  // The decoration list remembers its first item from the start.
  EXPECT_EQ(own(kDecoration), (Events{{1, 2}}));
  EXPECT_EQ(own(kLineStyle), (Events{{2, 1, 2}, {2, 2, 3}}));
  EXPECT_EQ(own(kFont), (Events{{1, 1, 0}, {1, 2, 0}}));
  EXPECT_EQ(own(kDecorationSelect), (Events{{5}, {1, 1}, {4, 1, 1}}));
  EXPECT_EQ(own(kLineSelect), (Events{{1}, {4, 1, 2}, {4, 2, 3}, {5, 3, 1}}));
  EXPECT_EQ(own(kFontSelect), (Events{{2}, {1, 1, 0}, {1, 2, 0}, {4, 2, 0, 1}}));
  EXPECT_EQ(own(kFontCombo), (Events{{2}, {5, 1, 0}, {6, 1, 0, 1}}));
  EXPECT_EQ(byId_[kArrow]->GetListIndexLB(), 2);
  EXPECT_EQ(byId_[kDecoration]->GetListIndexLB(), 2);
  EXPECT_EQ(byId_[kFont]->GetListIndexLB(), 2);
  EXPECT_EQ(byId_[kFont]->GetSelectedFontName().str(), u"Printer");
  EXPECT_EQ(byId_[kDecorationSelect]->GetComboIndexDirect(), 1);
  EXPECT_EQ(byId_[kFontSelect]->GetComboIndexDirect(), 2);
  BxEntryValues values{};
  byId_[kLineStyle]->GetListItemData(values, byId_[kLineStyle]->GetListIndexLB());
  EXPECT_EQ(values, (BxEntryValues{2, 128}));
  byId_[kLineSelect]->GetComboItemData(values, byId_[kLineSelect]->GetComboIndexDirect());
  EXPECT_EQ(values, (BxEntryValues{2, 128}));
  char16_t text[16] = {};
  SendMessageW(byId_[kFontCombo]->GetSafeHwnd(), CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(std::u16string(text), u"Serif");
}

// The wrapper fills the font information list, adds a name without a type,
// selects by the beginning of a name and reads the selected name back; on
// another control it does nothing.
TEST_F(StylePickersRoad, TheWrapperFillsTheFontListAndReadsItsChoice) {
  CBxAliasWnd& fonts = *byId_[kFont];
  HWND hwnd = fonts.GetSafeHwnd();
  EXPECT_TRUE(fonts.AddFontList({{u"Gothic", kFontTypeTrueType},
                                 {u"Mincho", kFontTypeDevice},
                                 {u"goth", kFontTypeTrueType}}));
  EXPECT_TRUE(fonts.AddFontName(u"Plain"));
  ASSERT_EQ(SendMessageW(hwnd, LB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageW(hwnd, LB_GETITEMDATA, 1, 0), kFontTypeDevice);
  EXPECT_EQ(SendMessageW(hwnd, LB_GETITEMDATA, 2, 0), 0);
  EXPECT_TRUE(fonts.GetSelectedFontName().str().empty());
  fonts.SelectFontName(u"min");
  EXPECT_EQ(fonts.GetSelectedFontName().str(), u"Mincho");
  EXPECT_EQ(fonts.GetListIndexLB(), 2);
  CBxAliasWnd& arrows = *byId_[kArrow];
  EXPECT_FALSE(arrows.AddFontList({{u"Gothic", kFontTypeTrueType}}));
  EXPECT_FALSE(arrows.AddFontName(u"Plain"));
  arrows.SelectFontName(u"x");
  EXPECT_TRUE(arrows.GetSelectedFontName().str().empty());
}

// Names typed into the font combo's field are its edit text (property 2);
// the list follows the first font the text begins with.
TEST_F(StylePickersRoad, ANameTypedIntoTheFontComboIsItsEditText) {
  HWND combo = Hwnd(kFontCombo);
  SetFocus(combo);
  controltest::Pump();
  for (char16_t c : std::u16string(u"pr")) SendMessageW(combo, WM_CHAR, c, 0);
  CString text;
  pickers_[kFontCombo]->GetProperty(2, VT_BSTR, &text);
  EXPECT_EQ(text.str(), u"pr");
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);  // "Printer"
  SendMessageW(combo, WM_CHAR, u'\b', 0);
  SendMessageW(combo, WM_CHAR, u'l', 0);
  pickers_[kFontCombo]->GetProperty(2, VT_BSTR, &text);
  EXPECT_EQ(text.str(), u"pl");
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);  // "Plain"
}

TEST_F(StylePickersRoad, ThePickersLookLikeTheirReferencePictures) {
  ClickLine(kArrow, 2);
  ClickLine(kDecoration, 1);
  ClickLine(kLineStyle, 2);
  ClickLine(kFont, 0);
  pickers_[kDecorationSelect]->SetProperty(2, VT_I4, 3);
  pickers_[kLineSelect]->SetProperty(2, VT_I4, 4);
  SetFocus(dialog_.GetSafeHwnd());
  ExpectPicture("style_pickers_normal");
  SetFocus(Hwnd(kDecoration));
  ExpectPicture("style_pickers_focused");
  SetFocus(dialog_.GetSafeHwnd());
  for (CBxAliasWnd* p : pickers_) EnableWindow(p->GetSafeHwnd(), FALSE);
  ExpectPicture("style_pickers_disabled");
  for (CBxAliasWnd* p : pickers_) EnableWindow(p->GetSafeHwnd(), TRUE);
  // The decoration select's open list, a picture of its own.
  SendMessageW(Hwnd(kDecorationSelect), CB_SHOWDROPDOWN, TRUE, 0);
  RECT r{};
  GetWindowRect(Hwnd(kDecorationSelect), &r);
  HWND open = WindowFromPoint(POINT{r.left + 5, r.bottom + 3});
  ASSERT_NE(open, nullptr);
  UpdateWindow(open);
  const testsupport::Picture written =
      testsupport::WrittenWindowPicture(open, "style_pickers_dropped.png");
  EXPECT_TRUE(testsupport::MatchesReferencePicture(written, "controls/style_pickers_dropped.png"));
}

}  // namespace
