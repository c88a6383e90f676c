// The swatch grids as an accessibility client in another program sees
// them: a list of cells named by what they show, whose states, places,
// neighbours and actions follow the grid.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "BxAccessible.h"
#include "ControlRoad.h"
#include "DropDownSelects.h"
#include "GridPickers.h"
#include "TestSupport.h"
#include "com/Bstr.h"
#include "win/Modules.h"
#include "zemalib/Zema.h"

namespace gridaccessible_test {
namespace {

using controltest::ControlRoadTest;

constexpr UINT kGridId = 31;

VARIANT Child(LONG id) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

LONG ChildIn(const VARIANT& v) { return v.vt == VT_I4 ? v.lVal : -1; }

class GridPickerAccessible : public ControlRoadTest {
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
  }
  void TearDown() override {
    for (IAccessible* object : objects_) object->Release();
    ControlRoadTest::TearDown();
  }
  IAccessible* Ask(CBxAliasWnd& control) {
    const LRESULT answer = SendMessageW(control.GetSafeHwnd(), WM_GETOBJECT, 0, OBJID_CLIENT);
    EXPECT_GT(answer, 0);
    if (answer <= 0) return nullptr;
    auto take = reinterpret_cast<ObjectFromLresultProc>(
        GetProcAddress(GetModuleHandleW(u"oleacc.dll"), "ObjectFromLresult"));
    EXPECT_TRUE(take);
    if (!take) return nullptr;
    IAccessible* object = nullptr;
    EXPECT_EQ(take(answer, IID_IAccessible, 0, reinterpret_cast<void**>(&object)), S_OK);
    if (object) objects_.push_back(object);
    return object;
  }
  static std::u16string Name(IAccessible* object, LONG child) {
    BSTR text = nullptr;
    EXPECT_EQ(object->get_accName(Child(child), &text), S_OK) << "child " << child;
    std::u16string out(com::BstrView(text));
    SysFreeString(text);
    return out;
  }
  static LONG State(IAccessible* object, LONG child) {
    VARIANT state;
    EXPECT_EQ(object->get_accState(Child(child), &state), S_OK);
    return ChildIn(state);
  }
  // A gradation grid of `count` cells in 4 columns and 2 lines, along
  // the rows, without a scroll bar.
  CBxAliasWnd& MakeGradations(int count) {
    CBxAliasWnd& grid = Make(u"BWGradationSelect10", kGridId, RECT{10, 10, 134, 74});
    grid.SetProperty(1, VT_I4, 2);
    grid.SetProperty(2, VT_I4, 4);
    grid.SetProperty(8, VT_BOOL, FALSE);
    grid.SetProperty(9, VT_I4, 2);
    core::CxbwGradationTable table;
    for (int i = 0; i < count; ++i) table.Add(static_cast<int16_t>(1 + i % 5), 50, 50, 0);
    SetObject(grid, 6, &table);
    dialog_.events.clear();
    return grid;
  }

  std::vector<IAccessible*> objects_;
};

TEST_F(GridPickerAccessible, CellsAreListItemsNamedByWhatTheyShow) {
  CBxAliasWnd& colours = Make(u"BWColorSelect10", kGridId);
  core::CBxColorPalette palette;
  palette.SetColors({0x112233, 0x0000FF});
  SetObject(colours, 1, &palette);
  colours.SetProperty(7, VT_I4, 1);  // the none cell first
  IAccessible* object = Ask(colours);
  ASSERT_TRUE(object);
  LONG count = 0;
  EXPECT_EQ(object->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(Name(object, 1), u"なし");
  EXPECT_EQ(Name(object, 2), u"赤=51,緑=34,青=17");
  EXPECT_EQ(Name(object, 3), u"赤=255,緑=0,青=0");
  VARIANT role;
  EXPECT_EQ(object->get_accRole(Child(CHILDID_SELF), &role), S_OK);
  EXPECT_EQ(ChildIn(role), ROLE_SYSTEM_LIST);
  EXPECT_EQ(object->get_accRole(Child(3), &role), S_OK);
  EXPECT_EQ(ChildIn(role), ROLE_SYSTEM_LISTITEM);
  BSTR none = nullptr;
  EXPECT_EQ(object->get_accName(Child(4), &none), E_INVALIDARG);
  // The cells enumerated: 1 to 3.
  IEnumVARIANT* cells = nullptr;
  ASSERT_EQ(object->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&cells)), S_OK);
  VARIANT got[5];
  ULONG fetched = 0;
  EXPECT_EQ(cells->Next(5, got, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 3u);
  EXPECT_EQ(ChildIn(got[0]), 1);
  EXPECT_EQ(ChildIn(got[2]), 3);
  cells->Release();

  CBxAliasWnd& gradations = MakeGradations(3);
  IAccessible* gradationObject = Ask(gradations);
  ASSERT_TRUE(gradationObject);
  EXPECT_EQ(Name(gradationObject, 3), u"グラデーション3");

  CBxAliasWnd& patterns = Make(u"BWHatchingPatternSelect10", kGridId + 2);
  IAccessible* patternObject = Ask(patterns);
  ASSERT_TRUE(patternObject);
  EXPECT_EQ(patternObject->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 90);
  EXPECT_EQ(Name(patternObject, 5), u"ストック塗りつぶしパターン5");
  EXPECT_EQ(Name(patternObject, 90), u"ストック塗りつぶしパターン90");
}

// Ten cells in four columns, row by row.
TEST_F(GridPickerAccessible, NavigationFollowsTheRowsOfTheGrid) {
  CBxAliasWnd& grid = MakeGradations(10);
  IAccessible* object = Ask(grid);
  ASSERT_TRUE(object);
  struct Move {
    LONG direction, from, to;  // -1: none
  };
  const Move moves[] = {
      {NAVDIR_RIGHT, 10, -1},
      {NAVDIR_RIGHT, 9, 10},
      {NAVDIR_RIGHT, 4, -1},
      {NAVDIR_DOWN, 7, -1},
      {NAVDIR_DOWN, 6, 10},
      {NAVDIR_UP, 3, -1},
      {NAVDIR_UP, 7, 3},
      {NAVDIR_LEFT, 5, -1},
      {NAVDIR_LEFT, 6, 5},
      {NAVDIR_NEXT, 10, -1},
      {NAVDIR_NEXT, 4, 5},
      {NAVDIR_PREVIOUS, 1, -1},
      {NAVDIR_FIRSTCHILD, CHILDID_SELF, 1},
      {NAVDIR_LASTCHILD, CHILDID_SELF, 10},
  };
  for (const Move& m : moves) {
    VARIANT end;
    object->accNavigate(m.direction, Child(m.from), &end);
    EXPECT_EQ(ChildIn(end), m.to) << "direction " << m.direction << " from " << m.from;
  }
  // Down the columns (two rows a column): up and down stay in the column.
  grid.SetProperty(9, VT_I4, 1);
  const Move columnMoves[] = {{NAVDIR_DOWN, 1, 2},  {NAVDIR_DOWN, 2, -1}, {NAVDIR_UP, 3, -1},
                              {NAVDIR_RIGHT, 3, 5}, {NAVDIR_LEFT, 2, -1}, {NAVDIR_RIGHT, 9, -1}};
  for (const Move& m : columnMoves) {
    VARIANT end;
    object->accNavigate(m.direction, Child(m.from), &end);
    EXPECT_EQ(ChildIn(end), m.to) << "column-wise direction " << m.direction << " from " << m.from;
  }
}

TEST_F(GridPickerAccessible, SelectingStatesPlacesAndDecisionsFollowTheGrid) {
  CBxAliasWnd& grid = MakeGradations(10);
  auto& control = Control<BWGradationSelect10>(grid);
  HWND hwnd = grid.GetSafeHwnd();
  IAccessible* object = Ask(grid);
  ASSERT_TRUE(object);
  // Taking the selection makes the cell current and tells the dialog.
  EXPECT_EQ(object->accSelect(SELFLAG_EXTENDSELECTION, Child(3)), E_INVALIDARG);
  EXPECT_EQ(object->accSelect(SELFLAG_TAKEFOCUS, Child(3)), S_FALSE);  // not focused
  EXPECT_EQ(object->accSelect(SELFLAG_TAKESELECTION, Child(CHILDID_SELF)), S_FALSE);
  EXPECT_EQ(grid.GetProperty(3, VT_I4), 1);
  EXPECT_EQ(object->accSelect(SELFLAG_TAKESELECTION, Child(3)), S_OK);
  EXPECT_EQ(grid.GetProperty(3, VT_I4), 3);
  ASSERT_EQ(dialog_.events.size(), 1u);
  EXPECT_EQ(dialog_.events[0].dispid, 1);
  EXPECT_EQ(dialog_.events[0].args, (std::vector<LONG>{1, 3}));

  VARIANT selection;
  EXPECT_EQ(object->get_accSelection(&selection), S_OK);
  EXPECT_EQ(ChildIn(selection), 3);
  VARIANT focus;
  EXPECT_EQ(object->get_accFocus(&focus), S_OK);
  EXPECT_EQ(focus.vt, VT_EMPTY);
  ::SetFocus(hwnd);
  EXPECT_EQ(object->get_accFocus(&focus), S_OK);
  EXPECT_EQ(ChildIn(focus), 3);
  const LONG cell = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
  EXPECT_EQ(State(object, 3), cell | STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED);
  EXPECT_EQ(State(object, 2), cell);
  // Cells past the eight shown are invisible.
  EXPECT_EQ(State(object, 9), cell | STATE_SYSTEM_INVISIBLE);
  EXPECT_EQ(State(object, CHILDID_SELF), STATE_SYSTEM_FOCUSED | STATE_SYSTEM_FOCUSABLE);

  // A shown cell's place is its cell on the screen; a cell past the page
  // lies on the next row of the layout.
  const RECT shown = control.CellRect(5);
  POINT corner{shown.left, shown.top};
  ClientToScreen(hwnd, &corner);
  LONG left = 0, top = 0, width = 0, height = 0;
  EXPECT_EQ(object->accLocation(&left, &top, &width, &height, Child(6)), S_OK);
  EXPECT_EQ(left, corner.x);
  EXPECT_EQ(top, corner.y);
  EXPECT_EQ(width, shown.right - shown.left);
  EXPECT_EQ(height, shown.bottom - shown.top);
  EXPECT_EQ(object->accLocation(&left, &top, &width, &height, Child(10)), S_OK);
  EXPECT_EQ(left, corner.x);
  EXPECT_EQ(top, corner.y + height);
  // Hit: the cell under the point, the grid itself on its border.
  VARIANT hit;
  EXPECT_EQ(object->accHitTest(corner.x + width / 2, corner.y + height / 2, &hit), S_OK);
  EXPECT_EQ(ChildIn(hit), 6);
  RECT window{};
  GetWindowRect(hwnd, &window);
  EXPECT_EQ(object->accHitTest(window.left, window.top, &hit), S_OK);
  EXPECT_EQ(ChildIn(hit), CHILDID_SELF);
  EXPECT_EQ(object->accHitTest(window.right + 2, window.top, &hit), S_FALSE);
  EXPECT_EQ(hit.vt, VT_EMPTY);

  // The default action decides: the gradation grid names its current cell.
  BSTR action = nullptr;
  EXPECT_EQ(object->get_accDefaultAction(Child(6), &action), S_OK);
  EXPECT_EQ(std::u16string(com::BstrView(action)), u"ダブルクリック");
  SysFreeString(action);
  dialog_.events.clear();
  EXPECT_EQ(object->accDoDefaultAction(Child(6)), S_OK);
  ASSERT_EQ(dialog_.events.size(), 1u);
  EXPECT_EQ(dialog_.events[0].dispid, 2);
  EXPECT_EQ(dialog_.events[0].args, std::vector<LONG>{3});
  EXPECT_EQ(grid.GetProperty(3, VT_I4), 3);

  // Disabled: unavailable, no action, no selection.
  EnableWindow(hwnd, FALSE);
  EXPECT_EQ(State(object, 3), STATE_SYSTEM_SELECTED | STATE_SYSTEM_UNAVAILABLE);
  EXPECT_EQ(object->accDoDefaultAction(Child(6)), S_FALSE);
  EXPECT_EQ(object->accSelect(SELFLAG_TAKESELECTION, Child(4)), S_FALSE);
  EXPECT_EQ(grid.GetProperty(3, VT_I4), 3);
}

// An empty palette with the none cell on is one cell, "なし", current.
TEST_F(GridPickerAccessible, AnEmptyPaletteWithTheNoneCellIsOneCellNamedNone) {
  CBxAliasWnd& colours = Make(u"BWColorSelect10", kGridId);
  colours.SetProperty(7, VT_BOOL, TRUE);
  core::CBxColorPalette empty;
  SetObject(colours, 1, &empty);
  IAccessible* object = Ask(colours);
  ASSERT_TRUE(object);
  LONG count = 0;
  EXPECT_EQ(object->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(Name(object, 1), u"なし");
  VARIANT selection;
  EXPECT_EQ(object->get_accSelection(&selection), S_OK);
  EXPECT_EQ(ChildIn(selection), 1);
}

// The colour grid decides on the cell asked for, with its colour, or on
// the none cell with colour 0 and none TRUE.
TEST_F(GridPickerAccessible, TheColourGridDecidesOnTheCellAskedFor) {
  CBxAliasWnd& colours = Make(u"BWColorSelect10", kGridId);
  core::CBxColorPalette palette;
  palette.SetColors({0x112233, 0x0000FF});
  SetObject(colours, 1, &palette);
  colours.SetProperty(7, VT_I4, 1);
  IAccessible* object = Ask(colours);
  ASSERT_TRUE(object);
  dialog_.events.clear();
  EXPECT_EQ(object->accDoDefaultAction(Child(3)), S_OK);
  EXPECT_EQ(object->accDoDefaultAction(Child(1)), S_OK);
  ASSERT_EQ(dialog_.events.size(), 2u);
  EXPECT_EQ(dialog_.events[0].dispid, 3);
  EXPECT_EQ(dialog_.events[0].args, (std::vector<LONG>{0x0000FF, FALSE}));
  EXPECT_EQ(dialog_.events[1].args, (std::vector<LONG>{0, TRUE}));
}

// Made from a dialog template, a grid leaves its window without an input
// method; resized, it waits to repaint wholly.
TEST_F(GridPickerAccessible, TheGridsTakeNoInputMethodAndRepaintWhollyWhenResized) {
  UINT id = kGridId;
  for (const char16_t* name :
       {u"BWColorSelect10", u"BWGradationSelect10", u"BWHatchingPatternSelect10"}) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(name)));
    CBxAliasWnd& grid = Make(name, id++, RECT{10, 10, 134, 74});
    HWND hwnd = grid.GetSafeHwnd();
    EXPECT_TRUE(BwZemaIsDetached(hwnd));
    UpdateWindow(hwnd);
    controltest::Pump();
    ASSERT_TRUE(NothingPending(hwnd));
    SetWindowPos(hwnd, nullptr, 0, 0, 100, 60, SWP_NOMOVE | SWP_NOZORDER);
    RECT client{};
    GetClientRect(hwnd, &client);
    const RECT pending = Pending(hwnd);
    EXPECT_EQ(pending.left, client.left);
    EXPECT_EQ(pending.top, client.top);
    EXPECT_EQ(pending.right, client.right);
    EXPECT_EQ(pending.bottom, client.bottom);
    grid.DestroyWindow();
  }
}

// A drop-down select's grid, dropped down, is a list of its items: ten
// colours in four columns.
// The dropped-down grids name their cells as the swatch grids do; the
// colour select's extra item by its text.
TEST_F(GridPickerAccessible, DroppedDownCellsAreNamedByWhatTheyShow) {
  CBxAliasWnd& colours = Make(u"BWDropDownColorSelect10", kGridId, RECT{10, 10, 130, 34});
  core::CBxColorPalette palette;
  palette.SetColors({0x112233});
  SetObject(colours, 1, &palette);
  colours.SetProperty(7, VT_I4, 1);
  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(u"自動");
  colours.SetProperty(8, VT_VARIANT, &text);
  VariantClear(&text);
  CBxAliasWnd& patterns =
      Make(u"BWDropDownHatchingPatternSelect10", kGridId + 1, RECT{10, 40, 130, 64});
  CBxAliasWnd& gradations =
      Make(u"BWDropDownGradationSelect10", kGridId + 2, RECT{10, 70, 130, 94});
  core::CxbwGradationTable table;
  table.Add(1, 50, 50, 0);
  table.Add(2, 50, 50, 0);
  SetObject(gradations, 8, &table);
  struct Case {
    CBxAliasWnd* picker;
    LONG child;
    std::u16string name;
  };
  const Case cases[] = {{&colours, 1, u"自動"},
                        {&colours, 2, u"赤=51,緑=34,青=17"},
                        {&patterns, 7, u"ストック塗りつぶしパターン7"},
                        {&gradations, 2, u"グラデーション2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.child);
    auto& control = Control<CBxDropDownSelect>(*c.picker);
    ASSERT_TRUE(control.DropDown());
    const LRESULT answer = SendMessageW(control.DropDownWindow(), WM_GETOBJECT, 0, OBJID_CLIENT);
    ASSERT_GT(answer, 0);
    auto take = reinterpret_cast<ObjectFromLresultProc>(
        GetProcAddress(GetModuleHandleW(u"oleacc.dll"), "ObjectFromLresult"));
    ASSERT_TRUE(take);
    IAccessible* object = nullptr;
    ASSERT_EQ(take(answer, IID_IAccessible, 0, reinterpret_cast<void**>(&object)), S_OK);
    objects_.push_back(object);
    EXPECT_EQ(Name(object, c.child), c.name);
    control.CloseUp(control.IndexAtOpen(), false);
  }
}

TEST_F(GridPickerAccessible, ADroppedDownGridIsAListOfThePickersItems) {
  CBxAliasWnd& select = Make(u"BWDropDownColorSelect10", kGridId, RECT{10, 10, 130, 34});
  core::CBxColorPalette palette;
  std::vector<COLORREF> ten;
  for (int i = 0; i < 10; ++i) ten.push_back(static_cast<COLORREF>(0x10 * (i + 1)));
  palette.SetColors(ten);
  SetObject(select, 1, &palette);
  select.SetProperty(3, VT_I4, 4);  // columns
  select.SetProperty(6, VT_I4, 0);  // no current item
  auto& control = Control<BWDropDownColorSelect10>(select);
  ::SetFocus(select.GetSafeHwnd());
  ASSERT_TRUE(control.DropDown());
  HWND grid = control.DropDownWindow();
  const LRESULT answer = SendMessageW(grid, WM_GETOBJECT, 0, OBJID_CLIENT);
  ASSERT_GT(answer, 0);
  auto take = reinterpret_cast<ObjectFromLresultProc>(
      GetProcAddress(GetModuleHandleW(u"oleacc.dll"), "ObjectFromLresult"));
  ASSERT_TRUE(take);
  IAccessible* object = nullptr;
  ASSERT_EQ(take(answer, IID_IAccessible, 0, reinterpret_cast<void**>(&object)), S_OK);
  objects_.push_back(object);

  LONG count = 0;
  EXPECT_EQ(object->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 10);
  IEnumVARIANT* cells = nullptr;
  ASSERT_EQ(object->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&cells)), S_OK);
  VARIANT got[12];
  ULONG fetched = 0;
  EXPECT_EQ(cells->Next(12, got, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 10u);
  EXPECT_EQ(ChildIn(got[9]), 10);
  cells->Release();
  VARIANT role;
  EXPECT_EQ(object->get_accRole(Child(4), &role), S_OK);
  EXPECT_EQ(ChildIn(role), ROLE_SYSTEM_LISTITEM);
  // Colour 0x40 (red 64) is the fourth.
  EXPECT_EQ(Name(object, 4), u"赤=64,緑=0,青=0");
  // The picker has the focus but no current item: the grid itself.
  VARIANT focus;
  EXPECT_EQ(object->get_accFocus(&focus), S_OK);
  EXPECT_EQ(ChildIn(focus), 0);
  struct Move {
    LONG direction, from, to;  // -1: none
  };
  const Move moves[] = {{NAVDIR_RIGHT, 10, -1}, {NAVDIR_RIGHT, 9, 10},
                        {NAVDIR_DOWN, 7, -1},   {NAVDIR_DOWN, 6, 10},
                        {NAVDIR_LEFT, 5, -1},   {NAVDIR_UP, 2, -1},
                        {NAVDIR_UP, 6, 2},      {NAVDIR_LASTCHILD, CHILDID_SELF, 10}};
  for (const Move& m : moves) {
    VARIANT end;
    object->accNavigate(m.direction, Child(m.from), &end);
    EXPECT_EQ(ChildIn(end), m.to) << "direction " << m.direction << " from " << m.from;
  }
  EXPECT_EQ(object->accSelect(SELFLAG_EXTENDSELECTION, Child(2)), E_INVALIDARG);
  // A cell's place is its cell in the grid window.
  RECT cell{};
  control.Grid().GetCellRect(5, &cell);
  POINT corner{cell.left, cell.top};
  ClientToScreen(grid, &corner);
  LONG left = 0, top = 0, width = 0, height = 0;
  EXPECT_EQ(object->accLocation(&left, &top, &width, &height, Child(6)), S_OK);
  EXPECT_EQ(left, corner.x);
  EXPECT_EQ(top, corner.y);
  VARIANT hit;
  EXPECT_EQ(object->accHitTest(corner.x + 2, corner.y + 2, &hit), S_OK);
  EXPECT_EQ(ChildIn(hit), 6);
  // Taking the selection makes the item current; its state says so.
  EXPECT_EQ(object->accSelect(SELFLAG_TAKESELECTION, Child(3)), S_OK);
  EXPECT_EQ(select.GetProperty(6, VT_I4), 3);
  EXPECT_EQ(State(object, 3) & (STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED),
            STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED);
  // The default action clicks the cell: the item is taken, the grid closes.
  BSTR action = nullptr;
  EXPECT_EQ(object->get_accDefaultAction(Child(7), &action), S_OK);
  EXPECT_EQ(std::u16string(com::BstrView(action)), u"クリック");
  SysFreeString(action);
  EXPECT_EQ(object->accDoDefaultAction(Child(7)), S_OK);
  EXPECT_FALSE(control.DroppedDown());
  EXPECT_EQ(select.GetProperty(6, VT_I4), 7);
  EXPECT_EQ(State(object, 7) & STATE_SYSTEM_INVISIBLE, STATE_SYSTEM_INVISIBLE);
}

// The closed picker is a combo box of three children: the box with the
// current item as its value, the drop button named for what it does and
// the list; its last child is the button while closed, the grid's own
// object while open.
TEST_F(GridPickerAccessible, AClosedPickerIsAComboOfBoxButtonAndList) {
  CBxAliasWnd& select = Make(u"BWDropDownGradationSelect10", kGridId, RECT{10, 10, 130, 34});
  core::CxbwGradationTable table;
  table.Add(1, 50, 50, 0);
  table.Add(2, 50, 50, 0);
  SetObject(select, 8, &table);
  select.SetProperty(5, VT_I4, 2);
  auto& control = Control<BWDropDownGradationSelect10>(select);
  IAccessible* object = Ask(select);
  ASSERT_TRUE(object);
  LONG count = 0;
  EXPECT_EQ(object->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 3);
  const LONG roles[] = {ROLE_SYSTEM_COMBOBOX, ROLE_SYSTEM_STATICTEXT, ROLE_SYSTEM_PUSHBUTTON,
                        ROLE_SYSTEM_LIST};
  for (LONG child = 0; child <= 3; ++child) {
    VARIANT role;
    EXPECT_EQ(object->get_accRole(Child(child), &role), S_OK);
    EXPECT_EQ(ChildIn(role), roles[child]) << child;
  }
  BSTR value = nullptr;
  EXPECT_EQ(object->get_accValue(Child(1), &value), S_OK);
  EXPECT_EQ(std::u16string(com::BstrView(value)), u"グラデーション2");
  SysFreeString(value);
  VARIANT last;
  EXPECT_EQ(object->accNavigate(NAVDIR_LASTCHILD, Child(CHILDID_SELF), &last), S_OK);
  EXPECT_EQ(ChildIn(last), 2);
  EXPECT_EQ(Name(object, 2), u"開く");
  EXPECT_EQ(State(object, 3) & STATE_SYSTEM_INVISIBLE, STATE_SYSTEM_INVISIBLE);
  // The button's default action opens the grid.
  EXPECT_EQ(object->accDoDefaultAction(Child(2)), S_OK);
  ASSERT_TRUE(control.DroppedDown());
  EXPECT_EQ(Name(object, 2), u"閉じる");
  EXPECT_EQ(State(object, 3) & STATE_SYSTEM_INVISIBLE, 0);
  VARIANT grid;
  EXPECT_EQ(object->accNavigate(NAVDIR_LASTCHILD, Child(CHILDID_SELF), &grid), S_OK);
  ASSERT_EQ(grid.vt, VT_DISPATCH);
  // And from the grid's object up again to the picker's.
  IAccessible* list = nullptr;
  ASSERT_EQ(grid.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&list)), S_OK);
  VARIANT up;
  EXPECT_EQ(list->accNavigate(NAVDIR_UP, Child(CHILDID_SELF), &up), S_OK);
  EXPECT_EQ(up.vt, VT_DISPATCH);
  VariantClear(&up);
  list->Release();
  VariantClear(&grid);
  // A point on the button is child 2, on the box child 1.
  const RECT button = control.ButtonRect();
  POINT onButton{button.left + 2, 3};
  ClientToScreen(select.GetSafeHwnd(), &onButton);
  VARIANT hit;
  EXPECT_EQ(object->accHitTest(onButton.x, onButton.y, &hit), S_OK);
  EXPECT_EQ(ChildIn(hit), 2);
  EXPECT_EQ(object->accHitTest(onButton.x - 30, onButton.y, &hit), S_OK);
  EXPECT_EQ(ChildIn(hit), 1);
  EXPECT_EQ(object->accDoDefaultAction(Child(2)), S_OK);
  EXPECT_FALSE(control.DroppedDown());
}

// In view 2 the first user pattern follows the 90 stock patterns: the
// box's value and the grid's cell 91 name it by its number among the user
// patterns.
TEST_F(GridPickerAccessible, TheFirstUserPatternIsNamedAfterTheStockOnes) {
  CBxAliasWnd& select = Make(u"BWDropDownHatchingPatternSelect10", kGridId, RECT{10, 10, 130, 34});
  core::HatchPatternStore store;
  store.NewEntry();
  SetObject(select, 1, &store);
  select.SetProperty(7, VT_I4, 2);
  select.SetProperty(9, VT_I4, 91);
  IAccessible* object = Ask(select);
  ASSERT_TRUE(object);
  for (LONG child : {LONG{CHILDID_SELF}, LONG{1}}) {
    BSTR value = nullptr;
    EXPECT_EQ(object->get_accValue(Child(child), &value), S_OK);
    EXPECT_EQ(std::u16string(com::BstrView(value)), u"ユーザー塗りつぶしパターン1") << child;
    SysFreeString(value);
  }
  auto& control = Control<BWDropDownHatchingPatternSelect10>(select);
  ASSERT_TRUE(control.DropDown());
  const LRESULT answer = SendMessageW(control.DropDownWindow(), WM_GETOBJECT, 0, OBJID_CLIENT);
  ASSERT_GT(answer, 0);
  auto take = reinterpret_cast<ObjectFromLresultProc>(
      GetProcAddress(GetModuleHandleW(u"oleacc.dll"), "ObjectFromLresult"));
  ASSERT_TRUE(take);
  IAccessible* grid = nullptr;
  ASSERT_EQ(take(answer, IID_IAccessible, 0, reinterpret_cast<void**>(&grid)), S_OK);
  objects_.push_back(grid);
  EXPECT_EQ(Name(grid, 91), u"ユーザー塗りつぶしパターン1");
  EXPECT_EQ(Name(grid, 90), u"ストック塗りつぶしパターン90");
  control.CloseUp(control.IndexAtOpen(), false);
}

}  // namespace
}  // namespace gridaccessible_test
