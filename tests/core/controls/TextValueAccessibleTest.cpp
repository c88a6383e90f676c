// What accessibility clients see of the text edit, the value edit and the
// value edit's spin buttons: the objects their windows hand out for
// WM_GETOBJECT, asked as a screen reader asks them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "BWEditText10.h"
#include "BWEditValue10.h"
#include "BxAccessible.h"
#include "ControlRoad.h"
#include "TestSupport.h"
#include "com/Bstr.h"
#include "win/Modules.h"

namespace {

using controltest::ControlRoadTest;

// CHILDID_SELF is 0 and addresses the object itself; children count from 1. A VT_I4 variant owns
// nothing, so callers pass the result inline and never clear it.
VARIANT Child(LONG id) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

// Takes ownership: the text is copied before the BSTR is freed, so the caller must not use or free
// the BSTR afterwards.
std::u16string Take(BSTR text) {
  std::u16string out(com::BstrView(text));
  SysFreeString(text);
  return out;
}

// An absent path removes the variable instead of setting it empty, so a variable that was not set
// before the test is not set after it either.
void SetLibraryPath(const std::optional<std::string>& path) {
  if (path) {
    setenv("BW_LIBRARY_PATH", path->c_str(), 1);
  } else {
    unsetenv("BW_LIBRARY_PATH");
  }
}

class TextValueAccessible : public ControlRoadTest {
 protected:
  void SetUp() override {
    const char* path = std::getenv("BW_LIBRARY_PATH");
    // Copied into a string at once, because the pointer from getenv need not survive the setenv
    // that follows.
    const std::optional<std::string> kept = path ? std::optional<std::string>(path) : std::nullopt;
    // Registered before the variable changes. The lambda holds its own copy, so the restore does
    // not depend on anything local to SetUp.
    guard_.AtEnd([kept] { SetLibraryPath(kept); });
    SetLibraryPath(testsupport::BinDir() + "/byname");
    guard_.Reset([] { ResetAccessibilityState(); });
    ControlRoadTest::SetUp();
  }
  void TearDown() override {
    // Gives back each reference the test collected, while the base fixture is still up. gtest also
    // runs TearDown after a failed ASSERT, so tests can return early without releasing anything.
    for (IUnknown* object : objects_) object->Release();
    ControlRoadTest::TearDown();
  }
  // Asks the way a client does: a positive answer to WM_GETOBJECT is a token for an object, 0
  // means no object and a negative one is an error code. ObjectFromLresult turns the token into a
  // pointer, and a token is good for one such call. The fixture keeps the reference, so the caller
  // must not release the result.
  IAccessible* Ask(CBxAliasWnd& control) {
    const LRESULT answer = SendMessageW(control.GetSafeHwnd(), WM_GETOBJECT, 0, OBJID_CLIENT);
    EXPECT_GT(answer, 0);
    if (answer <= 0) return nullptr;
    // GetModuleHandleW finds only a module that is already loaded and loads nothing itself, so
    // this lookup depends on oleacc.dll being in the process by the time the control has answered.
    auto take = reinterpret_cast<ObjectFromLresultProc>(
        GetProcAddress(GetModuleHandleW(u"oleacc.dll"), "ObjectFromLresult"));
    EXPECT_TRUE(take);
    if (!take) return nullptr;
    IAccessible* object = nullptr;
    EXPECT_EQ(take(answer, IID_IAccessible, 0, reinterpret_cast<void**>(&object)), S_OK);
    Keep(object);
    return object;
  }
  // Takes over a reference the caller already owns, without an AddRef. The same object may be kept
  // several times, once for each reference received; null is ignored.
  void Keep(IUnknown* object) {
    if (object) objects_.push_back(object);
  }
  // An answer naming an object: the object as IAccessible (kept), else null.
  IAccessible* ObjectIn(VARIANT& v) {
    if (v.vt != VT_DISPATCH || !v.pdispVal) return nullptr;
    IAccessible* object = nullptr;
    // QueryInterface comes before VariantClear: the clear releases the variant's own reference,
    // and the new one keeps the object usable after it.
    v.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&object));
    VariantClear(&v);
    Keep(object);
    return object;
  }
  static std::u16string Value(IAccessible* object, LONG child) {
    BSTR text = nullptr;
    EXPECT_EQ(object->get_accValue(Child(child), &text), S_OK);
    return Take(text);
  }
  // The result code is left unchecked because having no name is a valid answer. A null string
  // becomes nullopt, which keeps it apart from a name that is empty.
  static std::optional<std::u16string> Name(IAccessible* object, LONG child) {
    BSTR text = nullptr;
    object->get_accName(Child(child), &text);
    if (!text) return std::nullopt;
    return Take(text);
  }
  // A role may be a number or a string. A string gives -1 here, and the variant is cleared because
  // it would own that string.
  static LONG Role(IAccessible* object, LONG child) {
    VARIANT role;
    EXPECT_EQ(object->get_accRole(Child(child), &role), S_OK);
    const LONG answer = role.vt == VT_I4 ? role.lVal : -1;
    VariantClear(&role);
    return answer;
  }
  static LONG State(IAccessible* object, LONG child) {
    VARIANT state;
    EXPECT_EQ(object->get_accState(Child(child), &state), S_OK);
    return state.vt == VT_I4 ? state.lVal : -1;
  }
  // accLocation reports a corner and a size in screen coordinates. They become a RECT with
  // exclusive right and bottom edges, comparable with what GetWindowRect returns.
  static RECT Location(IAccessible* object, LONG child) {
    LONG left = 0, top = 0, width = 0, height = 0;
    EXPECT_EQ(object->accLocation(&left, &top, &width, &height, Child(child)), S_OK);
    return RECT{left, top, left + width, top + height};
  }
  // An answer that holds an object or is empty gives -1, which cannot be mistaken for CHILDID_SELF
  // or a child number.
  static LONG ChildIn(const VARIANT& v) { return v.vt == VT_I4 ? v.lVal : -1; }
  static POINT Screen(HWND hwnd, POINT client) {
    ClientToScreen(hwnd, &client);
    return client;
  }
  // Counts the events with dispid 1 since dialog_.events was last cleared. It does not look at the
  // control id, which is enough while a test makes a single control.
  size_t Changes() const {
    size_t count = 0;
    for (const auto& e : dialog_.events) count += e.dispid == 1 ? 1 : 0;
    return count;
  }

  // One entry per owned reference, released in TearDown.
  std::vector<IUnknown*> objects_;
};

TEST_F(TextValueAccessible, TheTextEditIsANamelessTextWhoseValueHidesAPassword) {
  CBxAliasWnd& edit = Make(u"BWEditText10", 11, {10, 10, 110, 34});
  HWND hwnd = edit.GetSafeHwnd();
  edit.SetEditTextDirect(u"abc");
  IAccessible* object = Ask(edit);
  ASSERT_TRUE(object);
  EXPECT_EQ(Role(object, CHILDID_SELF), ROLE_SYSTEM_TEXT);
  EXPECT_EQ(Name(object, CHILDID_SELF), std::nullopt);
  EXPECT_EQ(Value(object, CHILDID_SELF), u"abc");
  edit.SetEditPasswordCharDirect(u'*');
  EXPECT_EQ(Value(object, CHILDID_SELF), u"***");
  edit.SetEditPasswordCharDirect(0);

  // Written through the multibyte code page: what it cannot hold is lost.
  BSTR written = SysAllocString(u"新しい\u00E9");
  EXPECT_EQ(object->put_accValue(Child(CHILDID_SELF), written), S_OK);
  SysFreeString(written);
  EXPECT_EQ(std::u16string(edit.GetEditTextDirect().str()), u"新しい?");

  RECT window{};
  GetWindowRect(hwnd, &window);
  const RECT place = Location(object, CHILDID_SELF);
  EXPECT_TRUE(EqualRect(&window, &place));
  VARIANT hit;
  // The right edge is exclusive: the column at window.right - 1 still belongs to the edit, while
  // window.right lies outside and gives S_FALSE with an empty variant.
  EXPECT_EQ(object->accHitTest(window.right - 1, window.top, &hit), S_OK);
  EXPECT_EQ(ChildIn(hit), CHILDID_SELF);
  EXPECT_EQ(object->accHitTest(window.right, window.top, &hit), S_FALSE);
  EXPECT_EQ(hit.vt, VT_EMPTY);

  EXPECT_EQ(State(object, CHILDID_SELF) & STATE_SYSTEM_FOCUSED, 0);
  SetFocus(hwnd);
  EXPECT_NE(State(object, CHILDID_SELF) & STATE_SYSTEM_FOCUSED, 0);
  // The window stays disabled while it is hidden next, so each check masks out its own state bit
  // instead of comparing the whole state.
  EnableWindow(hwnd, FALSE);
  EXPECT_NE(State(object, CHILDID_SELF) & STATE_SYSTEM_UNAVAILABLE, 0);
  ShowWindow(hwnd, SW_HIDE);
  EXPECT_NE(State(object, CHILDID_SELF) & STATE_SYSTEM_INVISIBLE, 0);
  // The edit has no children.
  BSTR none = nullptr;
  EXPECT_EQ(object->get_accValue(Child(1), &none), E_INVALIDARG);
}

TEST_F(TextValueAccessible, TheValueEditAnswersForItsTextAndLeadsToItsSpinButtons) {
  CBxAliasWnd& edit = Make(u"BWEditValue10", 12, {10, 10, 110, 32});
  HWND hwnd = edit.GetSafeHwnd();
  UpdateWindow(hwnd);
  // With property 25 at 2 the stored integer counts hundredths, so 1234 is shown as 12.34.
  edit.SetProperty(25, VT_I2, 2);
  edit.SetProperty(0, VT_I4, 1234);
  IAccessible* object = Ask(edit);
  ASSERT_TRUE(object);
  LONG count = 0;
  EXPECT_EQ(object->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 2);
  VARIANT role;
  // Read directly, not through Role(), because the value edit describes itself with a string and
  // Role() would reduce that to -1.
  ASSERT_EQ(object->get_accRole(Child(CHILDID_SELF), &role), S_OK);
  ASSERT_EQ(role.vt, VT_BSTR);
  EXPECT_EQ(std::u16string(com::BstrView(role.bstrVal)), u"数値入力");
  VariantClear(&role);
  EXPECT_EQ(Role(object, 1), ROLE_SYSTEM_TEXT);
  EXPECT_EQ(Value(object, CHILDID_SELF), u"12.34");
  EXPECT_EQ(Value(object, 1), u"12.34");
  EXPECT_EQ(Name(object, 1), std::nullopt);

  // The text area: 3 pixels in, up to the spin buttons.
  RECT window{};
  GetWindowRect(hwnd, &window);
  const RECT spin = Control<BWEditValue10>(edit).SpinRect();
  const RECT text = Location(object, 1);
  EXPECT_EQ(text.left, window.left + 3);
  EXPECT_EQ(text.top, window.top + 3);
  // The width is the window's less the spin buttons' and 5 more: 3 on the left and 2 before the
  // buttons. A window 100 wide with buttons 16 wide leaves 79; a height of 22 leaves 16.
  EXPECT_EQ(text.right - text.left, (window.right - window.left) + spin.left - spin.right - 5);
  EXPECT_EQ(text.bottom - text.top, (window.bottom - window.top) - 6);

  // Navigation and hit tests lead to the spin part's own object.
  VARIANT end;
  EXPECT_EQ(object->accNavigate(NAVDIR_FIRSTCHILD, Child(CHILDID_SELF), &end), S_OK);
  EXPECT_EQ(ChildIn(end), 1);
  ASSERT_EQ(object->accNavigate(NAVDIR_LASTCHILD, Child(CHILDID_SELF), &end), S_OK);
  IAccessible* spinObject = ObjectIn(end);
  ASSERT_TRUE(spinObject);
  // The text is child 1 by number, but the part after it comes back as an object. The same pointer
  // is expected each time, so clients do not meet a new object per question.
  ASSERT_EQ(object->accNavigate(NAVDIR_NEXT, Child(1), &end), S_OK);
  IAccessible* again = ObjectIn(end);
  EXPECT_EQ(again, spinObject);
  VARIANT hit;
  const POINT inText{text.left + 2, text.top + 2};
  EXPECT_EQ(object->accHitTest(inText.x, inText.y, &hit), S_OK);
  EXPECT_EQ(ChildIn(hit), 1);
  // SpinRect is in client coordinates while accHitTest takes screen coordinates, hence the
  // conversion.
  const POINT onSpin = Screen(hwnd, POINT{(spin.left + spin.right) / 2, spin.top + 2});
  ASSERT_EQ(object->accHitTest(onSpin.x, onSpin.y, &hit), S_OK);
  EXPECT_EQ(ObjectIn(hit), spinObject);
  // The window's corner lies in the 3 pixel margin, in neither child, so the value edit answers
  // with itself.
  EXPECT_EQ(object->accHitTest(window.left, window.top, &hit), S_OK);
  EXPECT_EQ(ChildIn(hit), CHILDID_SELF);
  EXPECT_EQ(object->accHitTest(window.left - 1, window.top, &hit), S_FALSE);

  // The focus is the text.
  EXPECT_EQ(object->get_accFocus(&end), S_FALSE);
  SetFocus(hwnd);
  EXPECT_EQ(object->get_accFocus(&end), S_OK);
  EXPECT_EQ(ChildIn(end), 1);
  EXPECT_NE(State(object, 1) & STATE_SYSTEM_FOCUSED, 0);

  // Without the spin buttons the text is the only child.
  edit.SetProperty(3, VT_BOOL, FALSE);
  // The object obtained earlier is asked again: it must answer from the control's present state,
  // not from what it was when handed out.
  EXPECT_EQ(object->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(object->accNavigate(NAVDIR_LASTCHILD, Child(CHILDID_SELF), &end), S_OK);
  EXPECT_EQ(ChildIn(end), 1);
  EXPECT_EQ(object->accNavigate(NAVDIR_NEXT, Child(1), &end), S_FALSE);
}

// A value written by a client is typed: its digits, signs and point, the
// rest skipped; 0 or a text that is no number clears the field.
TEST_F(TextValueAccessible, AWrittenValueIsTypedIntoTheField) {
  CBxAliasWnd& edit = Make(u"BWEditValue10", 12, {10, 10, 110, 32});
  edit.SetProperty(25, VT_I2, 2);
  edit.SetProperty(2, VT_I4, -1000);
  IAccessible* object = Ask(edit);
  ASSERT_TRUE(object);
  struct Case {
    std::u16string written;
    std::u16string shown;
    LONG value;
    size_t changes;
  };
  // The order of the rows matters. Writing 0 counts as a change because the row before left 700,
  // whereas abc finds the field already at 0 and so raises no event. Values are in hundredths:
  // 12.5 is stored as 1250 yet shown without a padding zero.
  const std::vector<Case> cases = {
      {u"12.5", u"12.5", 1250, 1}, {u"-3", u"-3", -300, 1}, {u" 7x", u"7", 700, 1},
      {u"0", u"0", 0, 1},          {u"abc", u"0", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.written.begin(), c.written.end()));
    // Cleared for each row, so the count covers this one write.
    dialog_.events.clear();
    BSTR written = SysAllocString(c.written.c_str());
    EXPECT_EQ(object->put_accValue(Child(1), written), S_OK);
    SysFreeString(written);
    EXPECT_EQ(Value(object, 1), c.shown);
    EXPECT_EQ(edit.GetProperty(0, VT_I4), c.value);
    EXPECT_EQ(Changes(), c.changes);
  }
}

TEST_F(TextValueAccessible, TheSpinButtonsArePushButtonsThatStepTheValue) {
  CBxAliasWnd& edit = Make(u"BWEditValue10", 12, {10, 10, 110, 32});
  HWND hwnd = edit.GetSafeHwnd();
  UpdateWindow(hwnd);
  edit.SetProperty(0, VT_I4, 5);
  // The dialog hears of spin changes only when a press ends.
  edit.SetProperty(19, VT_BOOL, TRUE);
  IAccessible* object = Ask(edit);
  ASSERT_TRUE(object);
  VARIANT end;
  ASSERT_EQ(object->accNavigate(NAVDIR_LASTCHILD, Child(CHILDID_SELF), &end), S_OK);
  IAccessible* spin = ObjectIn(end);
  ASSERT_TRUE(spin);

  LONG count = 0;
  EXPECT_EQ(spin->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(Role(spin, CHILDID_SELF), 52);
  EXPECT_EQ(Role(spin, 1), ROLE_SYSTEM_PUSHBUTTON);
  EXPECT_EQ(Role(spin, 2), ROLE_SYSTEM_PUSHBUTTON);
  EXPECT_EQ(Name(spin, CHILDID_SELF), std::nullopt);
  EXPECT_EQ(Name(spin, 1), u"上");
  EXPECT_EQ(Name(spin, 2), u"下");
  BSTR action = nullptr;
  ASSERT_EQ(spin->get_accDefaultAction(Child(1), &action), S_OK);
  EXPECT_EQ(Take(action), u"押す");

  // Its parent is the value edit's object.
  IDispatch* parent = nullptr;
  // Both the parent and the interface queried from it arrive with a reference of their own, so
  // both are kept. Comparing IAccessible with IAccessible shows that the path down to the spin
  // part and back ends at the same object.
  ASSERT_EQ(spin->get_accParent(&parent), S_OK);
  Keep(parent);
  IAccessible* parentObject = nullptr;
  ASSERT_EQ(parent->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&parentObject)), S_OK);
  Keep(parentObject);
  EXPECT_EQ(parentObject, object);

  // The upper button increments; the buttons lie where they are drawn.
  const CBxSpinButton& part = Control<BWEditValue10>(edit).Spin();
  RECT upper{};
  part.GetFirstRect(&upper);
  const RECT up = Location(spin, 1);
  const POINT upperCorner = Screen(hwnd, POINT{upper.left, upper.top});
  EXPECT_EQ(up.left, upperCorner.x);
  EXPECT_EQ(up.top, upperCorner.y);
  VARIANT hit;
  EXPECT_EQ(spin->accHitTest(up.left + 1, up.top + 1, &hit), S_OK);
  EXPECT_EQ(ChildIn(hit), 1);
  const RECT down = Location(spin, 2);
  EXPECT_EQ(spin->accHitTest(down.left + 1, down.bottom - 1, &hit), S_OK);
  EXPECT_EQ(ChildIn(hit), 2);
  // 30 pixels left of the lower button is outside the spin part, although still within the value
  // edit; the part answers only for its own area.
  EXPECT_EQ(spin->accHitTest(down.left - 30, down.bottom - 1, &hit), S_FALSE);
  // Vertical: down from the upper button, up from the lower one.
  EXPECT_EQ(spin->accNavigate(NAVDIR_DOWN, Child(1), &end), S_OK);
  EXPECT_EQ(ChildIn(end), 2);
  EXPECT_EQ(spin->accNavigate(NAVDIR_UP, Child(2), &end), S_OK);
  EXPECT_EQ(ChildIn(end), 1);
  EXPECT_EQ(spin->accNavigate(NAVDIR_LEFT, Child(1), &end), S_FALSE);

  // Pressing steps the value, and the dialog hears of it once per press.
  dialog_.events.clear();
  EXPECT_EQ(spin->accDoDefaultAction(Child(1)), S_OK);
  EXPECT_EQ(edit.GetProperty(0, VT_I4), 6);
  EXPECT_EQ(Changes(), 1u);
  // The events are not cleared between presses: one press up and two down make three, and the
  // value goes from 5 to 6 and then to 4.
  EXPECT_EQ(spin->accDoDefaultAction(Child(2)), S_OK);
  EXPECT_EQ(spin->accDoDefaultAction(Child(2)), S_OK);
  EXPECT_EQ(edit.GetProperty(0, VT_I4), 4);
  EXPECT_EQ(Changes(), 3u);

  // Disabled: unavailable, no action.
  EnableWindow(hwnd, FALSE);
  EXPECT_NE(State(spin, 1) & STATE_SYSTEM_UNAVAILABLE, 0);
  EXPECT_EQ(spin->get_accDefaultAction(Child(1), &action), S_FALSE);
  // A refused action reports S_FALSE, not an error, and the value stays at 4.
  EXPECT_EQ(spin->accDoDefaultAction(Child(1)), S_FALSE);
  EXPECT_EQ(edit.GetProperty(0, VT_I4), 4);

  // The window gone, clients holding the object get no more answers.
  edit.DestroyWindow();
  // The fixture's reference keeps the object alive beyond its window, so it must notice that the
  // control is gone and report itself disconnected.
  EXPECT_EQ(spin->get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
}

}  // namespace
