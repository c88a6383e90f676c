// What accessibility clients see of the hatching pattern view and edit:
// the objects their windows hand out for WM_GETOBJECT, asked as a screen
// reader asks them, and the graphics context the controls draw with.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "BxAccessible.h"
#include "ControlRoad.h"
#include "PatternEditControls.h"
#include "TestSupport.h"
#include "bwgci/GciMapping.h"
#include "com/Bstr.h"
#include "win/Input.h"
#include "win/Modules.h"

namespace {

using controltest::ControlRoadTest;

constexpr UINT kEditId = 21;
constexpr UINT kViewId = 22;

// Wraps a child id as the accessibility calls expect it. CHILDID_SELF means the control itself;
// the cells of the edit count from 1.
VARIANT Child(LONG id) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

// Copies the text and frees the BSTR, so the caller must not use or free it afterwards.
std::u16string Take(BSTR text) {
  std::u16string out(com::BstrView(text));
  SysFreeString(text);
  return out;
}

// No value means the variable was not set at all, which is restored by removing it and not by
// setting an empty text.
void SetLibraryPath(const std::optional<std::string>& path) {
  if (path)
    setenv("BW_LIBRARY_PATH", path->c_str(), 1);
  else
    unsetenv("BW_LIBRARY_PATH");
}

class HatchingPatternAccessible : public ControlRoadTest {
 protected:
  // The old path is copied into a string before it is changed, since getenv's pointer may not
  // outlive setenv. Restoring it is registered before the new path is set, and the new path is in
  // place before the base fixture starts.
  void SetUp() override {
    const char* path = std::getenv("BW_LIBRARY_PATH");
    const std::optional<std::string> kept = path ? std::optional<std::string>(path) : std::nullopt;
    guard_.AtEnd([kept] { SetLibraryPath(kept); });
    SetLibraryPath(testsupport::BinDir() + "/byname");
    guard_.Reset([] { ResetAccessibilityState(); });
    ControlRoadTest::SetUp();
  }
  // The objects are released before the base fixture is torn down, while what it set up is still
  // there.
  void TearDown() override {
    for (IAccessible* object : objects_) object->Release();
    ControlRoadTest::TearDown();
  }

  // The control's object as a client in another program gets it.
  IAccessible* Ask(CBxAliasWnd& control) {
    // A positive answer stands for the object and has to be turned into an interface pointer by
    // ObjectFromLresult. Zero or a negative value means there is none, so tests check the returned
    // pointer before using it.
    const LRESULT answer = SendMessageW(control.GetSafeHwnd(), WM_GETOBJECT, 0, OBJID_CLIENT);
    EXPECT_GT(answer, 0);
    if (answer <= 0) return nullptr;
    // GetModuleHandleW does not load anything, so oleacc.dll must already be in the process by the
    // time the window has answered.
    auto take = reinterpret_cast<ObjectFromLresultProc>(
        GetProcAddress(GetModuleHandleW(u"oleacc.dll"), "ObjectFromLresult"));
    EXPECT_TRUE(take);
    if (!take) return nullptr;
    IAccessible* object = nullptr;
    EXPECT_EQ(take(answer, IID_IAccessible, 0, reinterpret_cast<void**>(&object)), S_OK);
    // The fixture keeps the reference and releases it in TearDown; tests use the pointer without
    // releasing it.
    if (object) objects_.push_back(object);
    return object;
  }
  CBxAliasWnd& MakeEdit() {
    CBxAliasWnd& edit = Make(u"BWHatchingPatternEdit10", kEditId, {10, 10, 90, 90});
    // The edit is painted and its waiting messages are handled before a test looks at it.
    UpdateWindow(edit.GetSafeHwnd());
    controltest::Pump();
    return edit;
  }
  // The member pointer lets one helper serve the name, value and default action, which share a
  // signature.
  static std::u16string Text(IAccessible* object, HRESULT (IAccessible::*member)(VARIANT, BSTR*),
                             LONG child) {
    BSTR text = nullptr;
    EXPECT_EQ((object->*member)(Child(child), &text), S_OK) << "child " << child;
    return Take(text);
  }
  // The edit and its cells give their role as text, unlike the view, which gives a number. The
  // text is copied before VariantClear frees it.
  static std::u16string RoleText(IAccessible* object, LONG child) {
    VARIANT role;
    EXPECT_EQ(object->get_accRole(Child(child), &role), S_OK);
    EXPECT_EQ(role.vt, VT_BSTR);
    const std::u16string text =
        role.vt == VT_BSTR ? std::u16string(com::BstrView(role.bstrVal)) : std::u16string();
    VariantClear(&role);
    return text;
  }
  static LONG State(IAccessible* object, LONG child) {
    VARIANT state;
    EXPECT_EQ(object->get_accState(Child(child), &state), S_OK);
    EXPECT_EQ(state.vt, VT_I4);
    return state.lVal;
  }
  // The child an answer names: its id, CHILDID_SELF, or -1 for none.
  static LONG ChildIn(const VARIANT& v) { return v.vt == VT_I4 ? v.lVal : -1; }
  static LONG Navigate(IAccessible* object, LONG direction, LONG from) {
    VARIANT end;
    object->accNavigate(direction, Child(from), &end);
    return ChildIn(end);
  }
  static LONG HitTest(IAccessible* object, POINT screen) {
    VARIANT child;
    object->accHitTest(screen.x, screen.y, &child);
    return ChildIn(child);
  }
  // Takes the grid from the control itself, so the point follows the layout. Half a cell is added
  // to land well inside, and the result is in screen coordinates, as mouse input and hit tests
  // need it.
  static POINT CellCentre(CBxAliasWnd& edit, int x, int y) {
    auto& control = Control<BWHatchingPatternEdit10>(edit);
    RECT client{};
    GetClientRect(edit.GetSafeHwnd(), &client);
    const CBxHatchingPatternEdit::Grid grid = control.GridOf(client);
    POINT p{grid.rect.left + x * grid.cellWidth + grid.cellWidth / 2,
            grid.rect.top + y * grid.cellHeight + grid.cellHeight / 2};
    ClientToScreen(edit.GetSafeHwnd(), &p);
    return p;
  }
  // Counts just the events with dispid 1, the ones a changed cell raises, so other events do not
  // disturb the numbers.
  size_t CellEvents() const {
    size_t count = 0;
    for (const controltest::SeenEvent& e : dialog_.events) count += e.dispid == 1 ? 1 : 0;
    return count;
  }

  std::vector<IAccessible*> objects_;
};

TEST_F(HatchingPatternAccessible, TheViewIsAGraphicUnavailableWhenDisabledAndInvisibleWhenHidden) {
  CBxAliasWnd& view = Make(u"BWHatchingPatternView10", kViewId, {10, 10, 50, 50});
  IAccessible* object = Ask(view);
  ASSERT_TRUE(object);
  VARIANT role;
  ASSERT_EQ(object->get_accRole(Child(CHILDID_SELF), &role), S_OK);
  EXPECT_EQ(role.vt, VT_I4);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_GRAPHIC);
  // Just these two bits are compared, so other state bits do not matter to the test.
  const LONG hiddenOrOff = STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_INVISIBLE;
  EXPECT_EQ(State(object, CHILDID_SELF) & hiddenOrOff, 0);
  ::EnableWindow(view.GetSafeHwnd(), FALSE);
  EXPECT_EQ(State(object, CHILDID_SELF) & hiddenOrOff, STATE_SYSTEM_UNAVAILABLE);
  view.ShowWindow(SW_HIDE);
  // The view is still disabled when it is hidden, so both bits must appear together; enabling it
  // again then removes one and leaves the other.
  EXPECT_EQ(State(object, CHILDID_SELF) & hiddenOrOff, hiddenOrOff);
  ::EnableWindow(view.GetSafeHwnd(), TRUE);
  EXPECT_EQ(State(object, CHILDID_SELF) & hiddenOrOff, STATE_SYSTEM_INVISIBLE);
  // The view has no children of its own.
  VARIANT none;
  EXPECT_EQ(object->get_accRole(Child(1), &none), E_INVALIDARG);
}

TEST_F(HatchingPatternAccessible, EveryCellIsAChildNamedWithItsColourAndRole) {
  CBxAliasWnd& edit = MakeEdit();
  IAccessible* object = Ask(edit);
  ASSERT_TRUE(object);
  LONG count = 0;
  ASSERT_EQ(object->get_accChildCount(&count), S_OK);
  // One child for each cell of the 8 x 8 grid. Child 64, the last one, is used below to test the
  // upper end of the ids.
  EXPECT_EQ(count, 64);
  EXPECT_EQ(RoleText(object, CHILDID_SELF), u"塗りつぶしパターン編集");
  EXPECT_EQ(RoleText(object, 1), u"塗りつぶしパターン情報");
  EXPECT_EQ(Text(object, &IAccessible::get_accName, 64), u"点");
  EXPECT_EQ(Text(object, &IAccessible::get_accValue, 64), u"背景色");
  // The action names the colour the cell would turn to: a background cell offers to become
  // foreground, and the other way round once it is painted.
  EXPECT_EQ(Text(object, &IAccessible::get_accDefaultAction, 64), u"前景色にする");
  // Cell (7, 7) painted by the user: child 8 x 7 + 7 + 1.
  auto& control = Control<BWHatchingPatternEdit10>(edit);
  const POINT last = CellCentre(edit, 7, 7);
  // The click goes in as real mouse input at screen coordinates. It reaches the control only when
  // the messages are pumped, so the bitmap must not be checked earlier.
  BwFeedMouseMove(last.x, last.y);
  BwFeedMouseButton(VK_LBUTTON, true);
  BwFeedMouseButton(VK_LBUTTON, false);
  controltest::Pump();
  ASSERT_TRUE(control.Bitmap().GetPixel(7, 7));
  EXPECT_EQ(Text(object, &IAccessible::get_accValue, 64), u"前景色");
  EXPECT_EQ(Text(object, &IAccessible::get_accDefaultAction, 64), u"背景色にする");
  BSTR name = nullptr;
  // 65 is the first id past the last cell and -1 lies below CHILDID_SELF; both are refused.
  EXPECT_EQ(object->get_accName(Child(65), &name), E_INVALIDARG);
  EXPECT_EQ(object->get_accName(Child(0 - 1), &name), E_INVALIDARG);
  // Size 16: 256 cells.
  edit.SetProperty(1, VT_I4, 16);
  ASSERT_EQ(object->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 256);
  EXPECT_EQ(Text(object, &IAccessible::get_accName, 256), u"点");
}

TEST_F(HatchingPatternAccessible, WritingACellsValueOrDoingItsActionChangesItAsTheUserDoes) {
  CBxAliasWnd& edit = MakeEdit();
  auto& control = Control<BWHatchingPatternEdit10>(edit);
  IAccessible* object = Ask(edit);
  ASSERT_TRUE(object);
  // Cell (2, 3) is child 27: three full rows of 8, two cells before it, and 1 because ids start at
  // 1.
  const LONG cell23 = 8 * 3 + 2 + 1;
  BwClearWinEventLog();
  BSTR foreground = SysAllocString(u"前景色");
  BSTR background = SysAllocString(u"背景色");
  // The beginning of the foreground text. It must be refused, since a value has to match as a
  // whole.
  BSTR other = SysAllocString(u"前景");
  EXPECT_EQ(object->put_accValue(Child(cell23), foreground), S_OK);
  EXPECT_TRUE(control.Bitmap().GetPixel(2, 3));
  ASSERT_EQ(CellEvents(), 1u);
  // The event counts column and row from 1, so cell (2, 3) is reported as 3, 4.
  EXPECT_EQ(dialog_.events.back().args, (std::vector<LONG>{3, 4}));
  EXPECT_EQ(CountWinEvents(edit.GetSafeHwnd(), EVENT_OBJECT_VALUECHANGE), 1u);
  // The same value again changes nothing; another text is refused.
  EXPECT_EQ(object->put_accValue(Child(cell23), foreground), S_OK);
  EXPECT_EQ(object->put_accValue(Child(cell23), other), E_INVALIDARG);
  EXPECT_EQ(object->put_accValue(Child(cell23), nullptr), E_INVALIDARG);
  EXPECT_EQ(object->put_accValue(Child(65), background), E_INVALIDARG);
  EXPECT_TRUE(control.Bitmap().GetPixel(2, 3));
  EXPECT_EQ(CellEvents(), 1u);
  // The default action turns the cell to the other colour and back.
  EXPECT_EQ(object->accDoDefaultAction(Child(cell23)), S_OK);
  EXPECT_FALSE(control.Bitmap().GetPixel(2, 3));
  EXPECT_EQ(object->accDoDefaultAction(Child(cell23)), S_OK);
  EXPECT_TRUE(control.Bitmap().GetPixel(2, 3));
  EXPECT_EQ(object->put_accValue(Child(cell23), background), S_OK);
  EXPECT_FALSE(control.Bitmap().GetPixel(2, 3));
  // The first write, two default actions and the last write make four changes. The repeated and
  // refused writes add none, and the notification count for accessibility clients agrees.
  EXPECT_EQ(CellEvents(), 4u);
  EXPECT_EQ(CountWinEvents(edit.GetSafeHwnd(), EVENT_OBJECT_VALUECHANGE), 4u);
  // The texts passed to put_accValue still belong to the caller, which has to free them.
  SysFreeString(foreground);
  SysFreeString(background);
  SysFreeString(other);
}

TEST_F(HatchingPatternAccessible, TheCursorCellIsTheFocusAndTakingTheFocusMovesTheCursor) {
  CBxAliasWnd& edit = MakeEdit();
  auto& control = Control<BWHatchingPatternEdit10>(edit);
  IAccessible* object = Ask(edit);
  ASSERT_TRUE(object);
  VARIANT focus;
  // Without the focus: no focused child, cells not focusable, no select.
  ::SetFocus(nullptr);
  // The comma makes the call first and then hands on the variant it filled.
  EXPECT_EQ(ChildIn((object->get_accFocus(&focus), focus)), -1);
  EXPECT_EQ(State(object, 1) & (STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED), 0);
  // Taking the focus for a cell needs the window to have it. Without it the answer is S_FALSE,
  // which is no error, and the cursor stays put.
  EXPECT_EQ(object->accSelect(SELFLAG_TAKEFOCUS, Child(10)), S_FALSE);
  EXPECT_EQ(control.Cursor().x, 0);

  ::SetFocus(edit.GetSafeHwnd());
  controltest::Pump();
  // The cursor starts at cell (0, 0), which is child 1.
  EXPECT_EQ(ChildIn((object->get_accFocus(&focus), focus)), 1);
  EXPECT_EQ(State(object, 1), STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED);
  EXPECT_EQ(State(object, 2), STATE_SYSTEM_FOCUSABLE);
  EXPECT_TRUE(State(object, CHILDID_SELF) & STATE_SYSTEM_FOCUSED);
  // Selecting is refused, even when combined with taking the focus; just the plain focus flag is
  // accepted.
  EXPECT_EQ(object->accSelect(SELFLAG_TAKESELECTION, Child(10)), E_INVALIDARG);
  EXPECT_EQ(object->accSelect(SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION, Child(10)), E_INVALIDARG);
  BwClearWinEventLog();
  // Child 10 is one row of 8, one cell and 1, so the cursor moves to (1, 1). One focus
  // notification goes out and the focused child follows.
  EXPECT_EQ(object->accSelect(SELFLAG_TAKEFOCUS, Child(10)), S_OK);
  EXPECT_EQ(control.Cursor().x, 1);
  EXPECT_EQ(control.Cursor().y, 1);
  EXPECT_EQ(CountWinEvents(edit.GetSafeHwnd(), EVENT_OBJECT_FOCUS), 1u);
  EXPECT_EQ(ChildIn((object->get_accFocus(&focus), focus)), 10);

  ::EnableWindow(edit.GetSafeHwnd(), FALSE);
  // A disabled edit's cell is unavailable and nothing else: the focusable and focused bits must be
  // gone although this cell holds the cursor.
  EXPECT_EQ(State(object, 10) & ~STATE_SYSTEM_INVISIBLE, STATE_SYSTEM_UNAVAILABLE);
  EXPECT_EQ(object->accSelect(SELFLAG_TAKEFOCUS, Child(1)), S_FALSE);
  EXPECT_EQ(control.Cursor().x, 1);
}

TEST_F(HatchingPatternAccessible, CellsAreLocatedNavigatedAndHitOnTheScreen) {
  CBxAliasWnd& edit = MakeEdit();
  auto& control = Control<BWHatchingPatternEdit10>(edit);
  IAccessible* object = Ask(edit);
  ASSERT_TRUE(object);
  RECT client{};
  GetClientRect(edit.GetSafeHwnd(), &client);
  const CBxHatchingPatternEdit::Grid grid = control.GridOf(client);
  // With an empty grid there would be no cell to locate or hit.
  ASSERT_FALSE(grid.Empty());
  // Cell (2, 3): child 27.
  LONG left = 0, top = 0, width = 0, height = 0;
  ASSERT_EQ(object->accLocation(&left, &top, &width, &height, Child(27)), S_OK);
  // A cell's rectangle starts one pixel in from its grid corner, both across and down, while its
  // width and height are those of a full cell.
  POINT corner{grid.rect.left + 2 * grid.cellWidth + 1, grid.rect.top + 3 * grid.cellHeight + 1};
  ClientToScreen(edit.GetSafeHwnd(), &corner);
  EXPECT_EQ(left, corner.x);
  EXPECT_EQ(top, corner.y);
  EXPECT_EQ(width, grid.cellWidth);
  EXPECT_EQ(height, grid.cellHeight);

  struct Move {
    LONG direction;
    LONG from;
    LONG to;  // -1: none
  };
  // Child 27 lies in column 2 of row 3, whose ids run from 25 to 32. Up and down change the id by
  // 8. Left and right stop at the ends of the row, whereas next goes on from 32 to 33 and stops
  // only after 64. First and last child are answered for the control itself, not for a cell.
  const Move moves[] = {
      {NAVDIR_RIGHT, 27, 28},
      {NAVDIR_LEFT, 27, 26},
      {NAVDIR_UP, 27, 19},
      {NAVDIR_DOWN, 27, 35},
      {NAVDIR_NEXT, 27, 28},
      {NAVDIR_PREVIOUS, 27, 26},
      {NAVDIR_LEFT, 25, -1},
      {NAVDIR_RIGHT, 32, -1},
      {NAVDIR_UP, 3, -1},
      {NAVDIR_DOWN, 60, -1},
      {NAVDIR_NEXT, 32, 33},
      {NAVDIR_NEXT, 64, -1},
      {NAVDIR_PREVIOUS, 1, -1},
      {NAVDIR_FIRSTCHILD, CHILDID_SELF, 1},
      {NAVDIR_LASTCHILD, CHILDID_SELF, 64},
      {NAVDIR_FIRSTCHILD, 5, -1},
  };
  for (const Move& m : moves) {
    EXPECT_EQ(Navigate(object, m.direction, m.from), m.to)
        << "direction " << m.direction << " from " << m.from;
  }
  VARIANT end;
  EXPECT_EQ(object->accNavigate(NAVDIR_NEXT, Child(65), &end), E_INVALIDARG);

  EXPECT_EQ(HitTest(object, CellCentre(edit, 2, 3)), 27);
  EXPECT_EQ(HitTest(object, CellCentre(edit, 7, 7)), 64);
  // Inside the client area but beside the cells, a hit gives the control itself; beyond the client
  // area it gives nothing, -1.
  POINT margin{0, 0};  // the client corner lies outside the grid
  ASSERT_LT(margin.x, grid.rect.left);
  ClientToScreen(edit.GetSafeHwnd(), &margin);
  EXPECT_EQ(HitTest(object, margin), CHILDID_SELF);
  POINT outside{client.right + 3, client.bottom + 3};
  ClientToScreen(edit.GetSafeHwnd(), &outside);
  EXPECT_EQ(HitTest(object, outside), -1);
}

TEST_F(HatchingPatternAccessible, TheControlsDrawWithAPixelContextAndTheirFontRecord) {
  Make(u"BWHatchingPatternView10", kViewId, {10, 10, 50, 50});
  MakeEdit();
  // Both controls are made first, so each shared context is asked for while a window of its kind
  // exists.
  for (HGCI context :
       {CBxHatchingPatternView::SharedContext(), CBxHatchingPatternEdit::SharedContext()}) {
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(GciGetMapMode(context), GCI_MAP_PIXELS);
    GciFontRecord font{};
    ASSERT_TRUE(GciGetFont(context, &font));
    const int32_t expected[kGciFontRecordWords] = {1, 1, 1, 1, 1, 0, 0, 0};
    // Comparing word by word with the index in the message shows which part of the font record
    // differs.
    for (int i = 0; i < kGciFontRecordWords; ++i) EXPECT_EQ(font.words[i], expected[i]) << i;
  }
}

}  // namespace
