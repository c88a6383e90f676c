// The open list of a drop-down list as an accessibility client in another
// program sees it: its items by name, the hot item selected and focused,
// neighbours, and a click on an item as its default action.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "BxAccessible.h"
#include "ControlRoad.h"
#include "TestSupport.h"
#include "com/Bstr.h"
#include "win/ListControls.h"
#include "win/Modules.h"

namespace {

using controltest::ControlRoadTest;

// Drives drop-down controls with window messages and checks them through the IAccessible object
// each window hands out. Ask sends WM_GETOBJECT, turns the answer into an object and keeps it in
// objects_, which TearDown empties of its references before the base class tears down. The tests
// name a child by a VT_I4 id made here: 0 is the object itself, its parts or items count from 1.
// SetUp puts the library path in place and resets the accessibility state before the base SetUp
// runs.
VARIANT Item(LONG id) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

class DropListAccessible : public ControlRoadTest {
 protected:
  void SetUp() override {
    const char* path = std::getenv("BW_LIBRARY_PATH");
    // The value is copied because setenv may invalidate the pointer getenv gave. An unset variable
    // stays apart from an empty one, so it can be unset again rather than set to nothing.
    const std::optional<std::string> kept = path ? std::optional<std::string>(path) : std::nullopt;
    // The lambda holds its own copy of kept, since the local is gone when it runs.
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
  // A positive answer to WM_GETOBJECT refers to a marshalled object; 0 means no object and a
  // negative value is an error code. The caller borrows the result and must not release it. It is
  // null on failure, so tests assert on it first.
  IAccessible* Ask(HWND window) {
    const LRESULT answer = SendMessageW(window, WM_GETOBJECT, 0, OBJID_CLIENT);
    EXPECT_GT(answer, 0);
    // GetModuleHandleW finds only a module already loaded in this process and loads nothing.
    auto take = reinterpret_cast<ObjectFromLresultProc>(
        GetProcAddress(GetModuleHandleW(u"oleacc.dll"), "ObjectFromLresult"));
    if (answer <= 0 || !take) return nullptr;
    IAccessible* object = nullptr;
    EXPECT_EQ(take(answer, IID_IAccessible, 0, reinterpret_cast<void**>(&object)), S_OK);
    if (object) objects_.push_back(object);
    return object;
  }
  // The member pointer lets one helper serve the name, value and default action getters, which
  // share a signature. The text is copied before the BSTR, owned by the caller, is freed.
  static std::u16string Text(HRESULT (IAccessible::*member)(VARIANT, BSTR*), IAccessible* object,
                             LONG child) {
    BSTR text = nullptr;
    (object->*member)(Item(child), &text);
    std::u16string out(com::BstrView(text));
    SysFreeString(text);
    return out;
  }
  // Returns -1 when the state does not come as VT_I4.
  static LONG State(IAccessible* object, LONG child) {
    VARIANT state;
    EXPECT_EQ(object->get_accState(Item(child), &state), S_OK);
    return state.vt == VT_I4 ? state.lVal : -1;
  }
  // Holds one reference for each object Ask returned.
  std::vector<IAccessible*> objects_;
};

TEST_F(DropListAccessible, TheOpenListShowsItsItemsAndTakesOneByItsDefaultAction) {
  CBxAliasWnd& list = Make(u"BWDropDownList10", 7, {10, 10, 150, 32});
  HWND hwnd = list.GetSafeHwnd();
  // The control reads these as narrow strings although they go through SendMessageW; "b" comes
  // back below as u"b".
  for (const char* text : {"a", "b", "c", "d"}) {
    SendMessageW(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  SetFocus(hwnd);
  SendMessageW(hwnd, CB_SHOWDROPDOWN, 1, 0);
  // The open list is a window of its own, and that window is asked here, not the control.
  HWND drop = Control<BWDropDownList10>(list).ListWindow().GetSafeHwnd();
  IAccessible* object = Ask(drop);
  ASSERT_NE(object, nullptr);
  LONG count = 0;
  EXPECT_EQ(object->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(Text(&IAccessible::get_accName, object, 2), u"b");
  EXPECT_EQ(Text(&IAccessible::get_accDefaultAction, object, 2), u"クリック");
  // With four items, 5 is the first id out of range.
  BSTR none = nullptr;
  EXPECT_EQ(object->get_accName(Item(5), &none), E_INVALIDARG);
  // No item was chosen before opening, and the first one is hot.
  const LONG hot = State(object, 1);
  EXPECT_TRUE(hot & STATE_SYSTEM_SELECTED);
  EXPECT_TRUE(hot & STATE_SYSTEM_FOCUSED);
  EXPECT_TRUE(hot & STATE_SYSTEM_SELECTABLE);
  EXPECT_FALSE(State(object, 2) & STATE_SYSTEM_SELECTED);
  EXPECT_TRUE(State(object, 0) & 0x1000);  // floating
  VARIANT next;
  // Navigation does not wrap: 2 leads to 3, but after the last item, 4, the answer is S_FALSE.
  EXPECT_EQ(object->accNavigate(NAVDIR_NEXT, Item(2), &next), S_OK);
  EXPECT_EQ(next.lVal, 3);
  EXPECT_EQ(object->accNavigate(NAVDIR_NEXT, Item(4), &next), S_FALSE);
  EXPECT_EQ(object->accNavigate(NAVDIR_LASTCHILD, Item(0), &next), S_OK);
  EXPECT_EQ(next.lVal, 4);
  // accLocation gives screen coordinates with a width and height, and accHitTest takes screen
  // coordinates too, so a point inside item 3 must lead back to id 3.
  LONG left = 0, top = 0, width = 0, height = 0;
  EXPECT_EQ(object->accLocation(&left, &top, &width, &height, Item(3)), S_OK);
  VARIANT hit;
  EXPECT_EQ(object->accHitTest(left + 2, top + height / 2, &hit), S_OK);
  EXPECT_EQ(hit.lVal, 3);

  // Cleared so that only the events of the default action are compared.
  dialog_.events.clear();
  EXPECT_EQ(object->accDoDefaultAction(Item(3)), S_OK);
  EXPECT_EQ(SendMessageW(hwnd, CB_GETDROPPEDSTATE, 0, 0), 0);
  // Child ids count from 1 and list indexes from 0, so child 3 is index 2.
  EXPECT_EQ(SendMessageW(hwnd, CB_GETCURSEL, 0, 0), 2);
  // Stock events have negative ids and are left out; the order matters, 6 before 5.
  std::vector<DISPID> own;
  for (const controltest::SeenEvent& e : dialog_.events) {
    if (e.dispid > 0) own.push_back(e.dispid);
  }
  EXPECT_EQ(own, (std::vector<DISPID>{6, 5}));
  // Closed, the items are there but not shown.
  EXPECT_TRUE(State(object, 3) & STATE_SYSTEM_INVISIBLE);
}

}  // namespace

namespace {

// The closed controls answer as combo boxes of a field, the drop button
// and the list; the combo's field edits and takes a value.
TEST_F(DropListAccessible, TheControlsAreComboBoxesOfAFieldAButtonAndAList) {
  CBxAliasWnd& combo = Make(u"BWCombo10", 7, {10, 10, 150, 32});
  CBxAliasWnd& list = Make(u"BWDropDownList10", 8, {10, 40, 150, 62});
  for (CBxAliasWnd* control : {&combo, &list}) {
    for (const char* text : {"one", "two"}) {
      SendMessageW(control->GetSafeHwnd(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
  }
  SendMessageW(list.GetSafeHwnd(), CB_SETCURSEL, 1, 0);
  combo.SetComboText(u"typed");
  SetFocus(combo.GetSafeHwnd());
  // Here the controls themselves are asked: child 1 is the field, 2 the button and 3 the list.
  IAccessible* comboObject = Ask(combo.GetSafeHwnd());
  IAccessible* listObject = Ask(list.GetSafeHwnd());
  ASSERT_NE(comboObject, nullptr);
  ASSERT_NE(listObject, nullptr);
  LONG count = 0;
  EXPECT_EQ(comboObject->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(Text(&IAccessible::get_accValue, comboObject, 0), u"typed");
  EXPECT_EQ(Text(&IAccessible::get_accValue, listObject, 1), u"two");
  EXPECT_EQ(Text(&IAccessible::get_accName, listObject, 2), u"開く");
  VARIANT role;
  EXPECT_EQ(comboObject->get_accRole(Item(1), &role), S_OK);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_TEXT);
  EXPECT_EQ(listObject->get_accRole(Item(1), &role), S_OK);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_STATICTEXT);
  VARIANT focus;
  EXPECT_EQ(comboObject->get_accFocus(&focus), S_OK);
  EXPECT_EQ(focus.lVal, 1);

  // The caller keeps ownership of a BSTR passed in, so it is freed after the call.
  BSTR value = SysAllocString(u"新しい");
  EXPECT_EQ(comboObject->put_accValue(Item(1), value), S_OK);
  SysFreeString(value);
  EXPECT_EQ(combo.GetComboText().str(), u"新しい");

  // The button's default action toggles the list. Its name tells what the next press does, and the
  // invisible state of child 3 follows.
  EXPECT_EQ(listObject->accDoDefaultAction(Item(2)), S_OK);
  EXPECT_EQ(SendMessageW(list.GetSafeHwnd(), CB_GETDROPPEDSTATE, 0, 0), 1);
  EXPECT_EQ(Text(&IAccessible::get_accName, listObject, 2), u"閉じる");
  EXPECT_FALSE(State(listObject, 3) & STATE_SYSTEM_INVISIBLE);
  EXPECT_EQ(listObject->accDoDefaultAction(Item(2)), S_OK);
  EXPECT_EQ(SendMessageW(list.GetSafeHwnd(), CB_GETDROPPEDSTATE, 0, 0), 0);
  EXPECT_TRUE(State(listObject, 3) & STATE_SYSTEM_INVISIBLE);
}

// From a part of an open drop-down list, down, left, previous and next go
// to the list; the combo goes there only down, and next from its button.
TEST_F(DropListAccessible, FromAPartTheOpenListIsReachedAsEachControlSays) {
  CBxAliasWnd& combo = Make(u"BWCombo10", 7, {10, 10, 150, 32});
  CBxAliasWnd& list = Make(u"BWDropDownList10", 8, {10, 40, 150, 62});
  struct Case {
    CBxAliasWnd* control;
    LONG direction;
    LONG from;
    bool toList;
  };
  const Case cases[] = {
      {&list, NAVDIR_DOWN, 1, true},     {&list, NAVDIR_LEFT, 2, true},
      {&list, NAVDIR_PREVIOUS, 2, true}, {&list, NAVDIR_NEXT, 1, true},
      {&list, NAVDIR_RIGHT, 1, false},   {&combo, NAVDIR_DOWN, 1, true},
      {&combo, NAVDIR_LEFT, 2, false},   {&combo, NAVDIR_PREVIOUS, 2, false},
      {&combo, NAVDIR_NEXT, 2, true},    {&combo, NAVDIR_NEXT, 1, false},
  };
  for (CBxAliasWnd* control : {&combo, &list}) {
    SendMessageW(control->GetSafeHwnd(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a"));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.control == &list ? "list" : "combo") << " direction "
                                    << c.direction << " from " << c.from);
    HWND hwnd = c.control->GetSafeHwnd();
    SetFocus(hwnd);
    // Each case opens the list afresh and closes it at the end, so none depends on the one before.
    SendMessageW(hwnd, CB_SHOWDROPDOWN, 1, 0);
    IAccessible* object = Ask(hwnd);
    ASSERT_NE(object, nullptr);
    VARIANT end;
    // Gives end.vt a defined value to test even when the call writes no result.
    VariantInit(&end);
    const HRESULT answer = object->accNavigate(c.direction, Item(c.from), &end);
    if (c.toList) {
      EXPECT_EQ(answer, S_OK);
      // The list comes as an object of its own, not as a child id.
      EXPECT_EQ(end.vt, VT_DISPATCH);
    } else {
      EXPECT_NE(end.vt, VT_DISPATCH);
    }
    // The returned object carries a reference that objects_ does not hold, so it is released here.
    if (end.vt == VT_DISPATCH && end.pdispVal) end.pdispVal->Release();
    SendMessageW(hwnd, CB_SHOWDROPDOWN, 0, 0);
  }
}

}  // namespace
