// The three drop-down pickers on their select: the colour picker's special
// item and its own colours, the hatching picker's views, and the objects a
// dialog hands them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ControlRoad.h"
#include "DropDownSelects.h"
#include "WindowPicture.h"
#include "win/Input.h"

namespace {

using controltest::ControlRoadTest;
using Seen = std::vector<std::pair<DISPID, std::vector<LONG>>>;

class DropDownPickersTest : public ControlRoadTest {
 protected:
  Seen Events() const {
    Seen seen;
    for (const controltest::SeenEvent& e : dialog_.events) {
      if (e.dispid > 0) seen.emplace_back(e.dispid, e.args);
    }
    return seen;
  }
  static void Key(HWND hwnd, BYTE key) {
    SendMessageW(hwnd, WM_KEYDOWN, key, 0);
    controltest::Pump();
  }
  static LONG SetColour(CBxAliasWnd& select, LONG colour) {
    LONG found = -1;
    select.InvokeHelper(10, DISPATCH_METHOD, VT_BOOL, &found, PTS_I4, colour);
    return found;
  }
  // The box's middle pixel as 0xRRGGBB.
  static uint32_t BoxPixel(HWND hwnd, int x, int y) {
    UpdateWindow(hwnd);
    controltest::Pump();
    const testsupport::Picture picture = testsupport::WrittenWindowPicture(hwnd, "picker_box.png");
    return testsupport::WindowPicturePixel(hwnd, picture, x, y);
  }
};

// With the special item on and an empty palette the grid holds one cell;
// choosing it fires event 3, and closing event 4 (-1, TRUE, TRUE).
TEST_F(DropDownPickersTest, TheSpecialItemAloneIsOneCell) {
  CBxAliasWnd& select = Make(u"BWDropDownColorSelect10", 90, RECT{10, 10, 150, 34});
  auto& picker = Control<BWDropDownColorSelect10>(select);
  core::CBxColorPalette empty;
  SetObject(select, 1, &empty);
  select.SetProperty(7, VT_BOOL, TRUE);
  EXPECT_EQ(picker.GetItemCount(), 1);
  dialog_.events.clear();
  Key(select.GetSafeHwnd(), VK_F4);
  ASSERT_TRUE(picker.DroppedDown());
  RECT cell{};
  ASSERT_TRUE(picker.Grid().GetCellRect(0, &cell));
  SendMessageW(picker.DropDownWindow(), WM_LBUTTONDOWN, MK_LBUTTON,
               MAKELPARAM(cell.left + 3, cell.top + 3));
  SendMessageW(picker.DropDownWindow(), WM_LBUTTONUP, 0, MAKELPARAM(cell.left + 3, cell.top + 3));
  EXPECT_FALSE(picker.DroppedDown());
  EXPECT_EQ(Events(), (Seen{{1, {}}, {3, {}}, {4, {-1, TRUE, TRUE}}}));
}

// A colour no item holds shows in the box with no hot cell and the answer
// FALSE; a value above 0xFFFFFF is no colour and the box shows "?".
TEST_F(DropDownPickersTest, SetColourKeepsAColourNoItemHolds) {
  CBxAliasWnd& select = Make(u"BWDropDownColorSelect10", 91, RECT{10, 10, 150, 34});
  auto& picker = Control<BWDropDownColorSelect10>(select);
  HWND hwnd = select.GetSafeHwnd();
  core::CBxColorPalette palette;
  palette.SetColors({0x0000FF, 0x00FF00, 0xFF0000});
  SetObject(select, 1, &palette);
  EXPECT_EQ(SetColour(select, 0x00FF00), TRUE);
  EXPECT_EQ(picker.GetCurSel(), 1);
  dialog_.events.clear();
  EXPECT_EQ(SetColour(select, 0x00FFFF), FALSE);
  EXPECT_EQ(picker.GetCurSel(), -1);
  EXPECT_EQ(picker.HotCell(), -1);
  EXPECT_EQ(Events(), (Seen{{2, {0x00FF00, 0x00FFFF}}}));
  EXPECT_EQ(BoxPixel(hwnd, 20, 12), 0xFFFF00u);  // 0x00FFFF is red and green
  EXPECT_EQ(SetColour(select, 0x00FFFF), TRUE);  // the current colour already
  EXPECT_EQ(SetColour(select, 0x1000000), FALSE);
  LONG colour = 0;
  select.InvokeHelper(11, DISPATCH_METHOD, VT_I4, &colour, PTS_NONE);
  EXPECT_EQ(colour, -1);
  // "?" on the window colour inside a frame in the text colour, 3 pixels in.
  const auto rgb = [](COLORREF c) {
    return static_cast<uint32_t>((c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF));
  };
  EXPECT_EQ(BoxPixel(hwnd, 3, 12), rgb(GetSysColor(COLOR_WINDOWTEXT)));
  EXPECT_EQ(BoxPixel(hwnd, 8, 12), rgb(GetSysColor(COLOR_WINDOW)));
}

// Turning the special item on while palette colour 3 is current keeps
// colour 3 current: its item becomes 4. Off again, it is item 3.
TEST_F(DropDownPickersTest, TheSpecialItemKeepsTheCurrentColour) {
  CBxAliasWnd& select = Make(u"BWDropDownColorSelect10", 92, RECT{10, 10, 150, 34});
  auto& picker = Control<BWDropDownColorSelect10>(select);
  core::CBxColorPalette palette;
  palette.SetColors({0x10, 0x20, 0x30, 0x40});
  SetObject(select, 1, &palette);
  select.SetProperty(6, VT_I4, 3);
  ASSERT_EQ(picker.CurrentColor(), 0x30);
  select.SetProperty(7, VT_BOOL, TRUE);
  EXPECT_EQ(select.GetProperty(6, VT_I4), 4);
  EXPECT_EQ(picker.CurrentColor(), 0x30);
  select.SetProperty(7, VT_BOOL, FALSE);
  EXPECT_EQ(select.GetProperty(6, VT_I4), 3);
  EXPECT_EQ(picker.CurrentColor(), 0x30);
}

// Hatching views: in view 2 item 90 is pattern 91, the first user pattern;
// view 5 is ignored; view 1 with an empty table has no items and never
// opens.
TEST_F(DropDownPickersTest, HatchingViewsNumberThePatterns) {
  CBxAliasWnd& select = Make(u"BWDropDownHatchingPatternSelect10", 93, RECT{10, 10, 150, 34});
  auto& picker = Control<BWDropDownHatchingPatternSelect10>(select);
  core::HatchPatternStore store;
  store.NewEntry();
  SetObject(select, 1, &store);
  select.SetProperty(7, VT_I4, 2);
  EXPECT_EQ(select.GetProperty(8, VT_I4), 91);
  select.SetProperty(9, VT_I4, 91);
  EXPECT_EQ(picker.GetCurSel(), 90);
  EXPECT_EQ(picker.GridItemName(90), u"ユーザー塗りつぶしパターン1");
  EXPECT_EQ(picker.GridItemName(89), u"ストック塗りつぶしパターン90");
  select.SetProperty(7, VT_I4, 5);
  EXPECT_EQ(select.GetProperty(7, VT_I4), 2);
  select.SetProperty(7, VT_I4, 1);
  core::HatchPatternStore empty;
  SetObject(select, 1, &empty);
  EXPECT_EQ(select.GetProperty(8, VT_I4), 0);
  EXPECT_EQ(select.GetProperty(9, VT_I4), 0);
  dialog_.events.clear();
  Key(select.GetSafeHwnd(), VK_F4);
  EXPECT_FALSE(picker.DroppedDown());
  EXPECT_TRUE(Events().empty());
}

// An object property takes only a live object of its class: another
// class, a freed object or a plain block is ignored and nothing is read
// through it; so is any object while the grid is open.
TEST_F(DropDownPickersTest, ObjectPropertiesTakeOnlyLiveObjectsOfTheirClass) {
  CBxAliasWnd& colours = Make(u"BWDropDownColorSelect10", 94, RECT{10, 10, 150, 34});
  CBxAliasWnd& gradations = Make(u"BWDropDownGradationSelect10", 95, RECT{10, 40, 150, 64});
  auto& colourPicker = Control<BWDropDownColorSelect10>(colours);
  auto& gradationPicker = Control<BWDropDownGradationSelect10>(gradations);
  core::CBxColorPalette palette;
  palette.SetColors({0x10, 0x20});
  SetObject(colours, 1, &palette);
  ASSERT_EQ(colourPicker.GetItemCount(), 2);
  const int gradationCount = gradationPicker.GetItemCount();

  core::CxbwGradationTable table;  // not a palette
  SetObject(colours, 1, &table);
  auto freed = std::make_unique<core::CBxColorPalette>();
  core::CBxColorPalette* gone = freed.get();
  freed.reset();
  SetObject(colours, 1, gone);
  std::vector<uint8_t> block(4096, 0xFF);  // readable and writable, no palette
  SetObject(colours, 1, block.data());
  EXPECT_EQ(colourPicker.GetItemCount(), 2);
  SetObject(gradations, 8, &palette);      // not a gradation table
  SetObject(gradations, 9, block.data());  // not a colour table
  EXPECT_EQ(gradationPicker.GetItemCount(), gradationCount);
  EXPECT_EQ(gradations.GetProperty(7, VT_I4), 0xFFFFFF);  // the end colour as made

  // While open the palette is kept.
  ASSERT_TRUE(colourPicker.DropDown());
  core::CBxColorPalette three;
  three.SetColors({1, 2, 3});
  SetObject(colours, 1, &three);
  EXPECT_EQ(colourPicker.GetItemCount(), 2);
  colourPicker.CloseUp(colourPicker.IndexAtOpen(), false);
  SetObject(colours, 1, &three);
  EXPECT_EQ(colourPicker.GetItemCount(), 3);
}

// The user patterns arrive as object property 1: a live table is copied
// and the first item becomes current, telling the change when a user
// pattern was current; another class, a freed table, a plain block or any
// table while the grid is open is ignored.
TEST_F(DropDownPickersTest, UserPatternsArriveAsTheirObjectProperty) {
  CBxAliasWnd& select = Make(u"BWDropDownHatchingPatternSelect10", 96, RECT{10, 10, 150, 34});
  auto& picker = Control<BWDropDownHatchingPatternSelect10>(select);
  const auto tableOf = [](int count) {
    auto table = std::make_unique<core::HatchPatternStore>();
    for (int i = 0; i < count; ++i) table->NewEntry();
    return table;
  };
  const auto two = tableOf(2);
  select.SetProperty(7, VT_I4, 2);
  SetObject(select, 1, two.get());
  EXPECT_EQ(select.GetProperty(8, VT_I4), 92);
  EXPECT_NE(GetObject<core::HatchPatternStore>(select, 1), two.get());  // a copy
  select.SetProperty(9, VT_I4, 92);
  ASSERT_EQ(picker.GetCurSel(), 91);

  dialog_.events.clear();
  const auto three = tableOf(3);
  SetObject(select, 1, three.get());
  EXPECT_EQ(select.GetProperty(8, VT_I4), 93);
  EXPECT_EQ(select.GetProperty(9, VT_I4), 1);
  EXPECT_EQ(Events(), (Seen{{3, {92, 1}}}));

  // A stock pattern current: the table changes without an event.
  dialog_.events.clear();
  SetObject(select, 1, two.get());
  EXPECT_EQ(select.GetProperty(8, VT_I4), 92);
  EXPECT_TRUE(Events().empty());

  core::CBxColorPalette palette;  // not a pattern table
  SetObject(select, 1, &palette);
  auto freed = tableOf(5);
  core::HatchPatternStore* gone = freed.get();
  freed.reset();
  SetObject(select, 1, gone);
  std::vector<uint8_t> block(8192, 0xFF);
  SetObject(select, 1, block.data());
  EXPECT_EQ(select.GetProperty(8, VT_I4), 92);

  ASSERT_TRUE(picker.DropDown());
  SetObject(select, 1, three.get());
  EXPECT_EQ(select.GetProperty(8, VT_I4), 92);
  picker.CloseUp(picker.IndexAtOpen(), false);

  // View 1 with an empty table: no item is current.
  select.SetProperty(7, VT_I4, 1);
  const auto none = tableOf(0);
  SetObject(select, 1, none.get());
  EXPECT_EQ(select.GetProperty(8, VT_I4), 0);
  EXPECT_EQ(select.GetProperty(9, VT_I4), 0);
  EXPECT_EQ(picker.GetCurSel(), -1);
}

// A colour no item holds is current when the grid opens; an arrow makes a
// palette colour current, and a refresh closes the grid back to no item:
// the colour at opening comes back and event 2 tells it.
TEST_F(DropDownPickersTest, ClosingBackToNoItemRestoresTheColourAtOpening) {
  CBxAliasWnd& select = Make(u"BWDropDownColorSelect10", 97, RECT{10, 10, 150, 34});
  auto& picker = Control<BWDropDownColorSelect10>(select);
  HWND hwnd = select.GetSafeHwnd();
  core::CBxColorPalette palette;
  palette.SetColors({0x10, 0x20, 0x30});
  SetObject(select, 1, &palette);
  ASSERT_EQ(SetColour(select, 0x777777), FALSE);
  SetFocus(hwnd);
  dialog_.events.clear();
  Key(hwnd, VK_F4);
  ASSERT_TRUE(picker.DroppedDown());
  Key(hwnd, VK_RIGHT);
  EXPECT_EQ(picker.GetCurSel(), 0);
  select.InvokeHelper(DISPID_REFRESH, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_NONE);
  EXPECT_FALSE(picker.DroppedDown());
  EXPECT_EQ(picker.GetCurSel(), -1);
  EXPECT_EQ(picker.HotCell(), -1);
  LONG colour = 0;
  select.InvokeHelper(11, DISPATCH_METHOD, VT_I4, &colour, PTS_NONE);
  EXPECT_EQ(colour, 0x777777);
  EXPECT_EQ(Events(),
            (Seen{{1, {}}, {2, {0x777777, 0x10}}, {2, {0x10, 0x777777}}, {4, {-1, FALSE, FALSE}}}));
}

}  // namespace
