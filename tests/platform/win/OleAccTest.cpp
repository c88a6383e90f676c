// The accessibility library "OLEACC.DLL", loaded by name from the folder the
// test names: the standard objects of windows, objects handed out through
// WM_GETOBJECT, and the type information of IAccessible.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "ProcessStateGuard.h"
#include "TestSupport.h"
#include "com/Accessible.h"
#include "com/TypeLib.h"
#include "win/Dialog.h"
#include "win/Input.h"
#include "win/Modules.h"
#include "win/WinEvents.h"
#include "win/Window.h"

namespace {

// Wraps a child id in the VT_I4 form the IAccessible methods expect. CHILDID_SELF asks about the
// object itself. An integer variant owns nothing, so it needs no VariantClear.
VARIANT Child(LONG id) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

// Copies the text and frees the BSTR, so the caller must not use it afterwards. The tests also
// pass null for a missing name or shortcut and expect an empty string back.
std::u16string Take(BSTR text) {
  std::u16string out(com::BstrView(text));
  SysFreeString(text);
  return out;
}

// Loads the library by name, fetches its four entry points and opens a dialog window to hold the
// test's controls. The entry points are valid only while library_ stays loaded, so objects
// obtained through them should be released within the test.
class OleAcc : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("BW_LIBRARY_PATH");
    // An optional keeps an unset variable apart from an empty one, so the right state comes back
    // afterwards. The text is copied because the setenv below may invalidate the pointer.
    const std::optional<std::string> kept = path ? std::optional<std::string>(path) : std::nullopt;
    guard_.AtEnd([kept] {
      if (kept)
        setenv("BW_LIBRARY_PATH", kept->c_str(), 1);
      else
        unsetenv("BW_LIBRARY_PATH");
    });
    // Must come before the LoadLibraryW call, which finds the library through this folder.
    setenv("BW_LIBRARY_PATH", (testsupport::BinDir() + "/byname").c_str(), 1);
    guard_.Reset(BwResetWindows);
    library_ = LoadLibraryW(u"OLEACC.DLL");
    ASSERT_NE(library_, nullptr);
    guard_.AtEnd([this] { FreeLibrary(library_); });
    create_ = reinterpret_cast<CreateStdAccessibleObjectProc>(
        GetProcAddress(library_, "CreateStdAccessibleObject"));
    fromWindow_ = reinterpret_cast<AccessibleObjectFromWindowProc>(
        GetProcAddress(library_, "AccessibleObjectFromWindow"));
    lresult_ =
        reinterpret_cast<LresultFromObjectProc>(GetProcAddress(library_, "LresultFromObject"));
    fromLresult_ =
        reinterpret_cast<ObjectFromLresultProc>(GetProcAddress(library_, "ObjectFromLresult"));
    ASSERT_TRUE(create_ && fromWindow_ && lresult_ && fromLresult_);
    parent_ = CreateWindowExW(0, u"#32770", u"Dialog", WS_POPUP | WS_VISIBLE, 10, 20, 300, 200,
                              nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
  }

  // Creates a visible 60 by 20 child of the dialog. Positions are relative to the dialog's client
  // area, and the result may be null if the class is unknown.
  HWND Control(LPCWSTR cls, LPCWSTR text, DWORD style, int x = 5, int y = 5) {
    return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, 60, 20, parent_,
                           nullptr, nullptr, nullptr);
  }

  // Asks for the standard client object of a window. The caller owns the reference and must
  // release it; after a failure the expectation is recorded and null may come back.
  IAccessible* Standard(HWND window) {
    IAccessible* object = nullptr;
    EXPECT_EQ(create_(window, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&object)),
              S_OK);
    return object;
  }

  testsupport::ProcessStateGuard guard_;
  HMODULE library_ = nullptr;
  CreateStdAccessibleObjectProc create_ = nullptr;
  AccessibleObjectFromWindowProc fromWindow_ = nullptr;
  LresultFromObjectProc lresult_ = nullptr;
  ObjectFromLresultProc fromLresult_ = nullptr;
  HWND parent_ = nullptr;
};

// Does without the fixture, whose SetUp already sets the library path and loads the library. Here
// the same name has to fail first, with the variable unset, and succeed once the folder is named.
TEST(OleAccLibrary, IsFoundOnlyWhereTheLibraryPathNamesIt) {
  testsupport::ProcessStateGuard guard;
  const char* path = std::getenv("BW_LIBRARY_PATH");
  const std::optional<std::string> kept = path ? std::optional<std::string>(path) : std::nullopt;
  guard.AtEnd([kept] {
    if (kept)
      setenv("BW_LIBRARY_PATH", kept->c_str(), 1);
    else
      unsetenv("BW_LIBRARY_PATH");
  });
  unsetenv("BW_LIBRARY_PATH");
  EXPECT_EQ(LoadLibraryW(u"oleacc.dll"), nullptr);
  setenv("BW_LIBRARY_PATH", (testsupport::BinDir() + "/byname").c_str(), 1);
  HMODULE library = LoadLibraryW(u"oleacc.dll");
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(GetModuleHandleW(u"OLEACC.DLL"), library);
  FreeLibrary(library);
}

TEST_F(OleAcc, TheStandardObjectOfAControlAnswersByItsClassAndStyle) {
  struct Case {
    LPCWSTR cls;
    LPCWSTR text;
    DWORD style;
    LONG role;
    const char16_t* name;  // null: no name of its own (S_FALSE)
    const char16_t* shortcut;
  };
  const Case cases[] = {
      {u"Button", u"&Open", BS_PUSHBUTTON, ROLE_SYSTEM_PUSHBUTTON, u"Open", u"Alt+O"},
      {u"Button", u"O&K", BS_DEFPUSHBUTTON, ROLE_SYSTEM_PUSHBUTTON, u"OK", u"Alt+K"},
      {u"Button", u"&Check", BS_AUTOCHECKBOX, ROLE_SYSTEM_CHECKBUTTON, u"Check", u"Alt+C"},
      {u"Button", u"&Red", BS_AUTORADIOBUTTON, ROLE_SYSTEM_RADIOBUTTON, u"Red", u"Alt+R"},
      {u"Button", u"Group", BS_GROUPBOX, ROLE_SYSTEM_GROUPING, u"Group", nullptr},
      {u"Static", u"&Name", SS_LEFT, ROLE_SYSTEM_STATICTEXT, u"Name", u"Alt+N"},
      {u"Static", u"A&B", SS_LEFT | SS_NOPREFIX, ROLE_SYSTEM_STATICTEXT, u"AB", nullptr},
      {u"Edit", u"typed", 0, ROLE_SYSTEM_TEXT, nullptr, nullptr},
      {u"ListBox", u"", 0, ROLE_SYSTEM_LIST, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    // Narrows the text unit by unit for the failure message, which works because these texts are
    // plain ASCII.
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    HWND window = Control(c.cls, c.text, c.style);
    ASSERT_NE(window, nullptr);
    IAccessible* object = Standard(window);
    ASSERT_NE(object, nullptr);
    VARIANT role;
    ASSERT_EQ(object->get_accRole(Child(CHILDID_SELF), &role), S_OK);
    EXPECT_EQ(role.vt, VT_I4);
    EXPECT_EQ(role.lVal, c.role);
    BSTR name = nullptr;
    // An ampersand is left out of the name and the letter after it gives the shortcut: "O&K"
    // becomes "OK" with Alt+K. Where there is no name, as for the edit, the call answers S_FALSE
    // and the BSTR stays null.
    EXPECT_EQ(object->get_accName(Child(CHILDID_SELF), &name), c.name ? S_OK : S_FALSE);
    EXPECT_EQ(Take(name), c.name ? c.name : u"");
    BSTR shortcut = nullptr;
    EXPECT_EQ(object->get_accKeyboardShortcut(Child(CHILDID_SELF), &shortcut),
              c.shortcut ? S_OK : S_FALSE);
    EXPECT_EQ(Take(shortcut), c.shortcut ? c.shortcut : u"");
    object->Release();
    DestroyWindow(window);
  }
}

TEST_F(OleAcc, TheStateFollowsTheWindow) {
  HWND check = Control(u"Button", u"&Check", BS_AUTOCHECKBOX);
  HWND edit = Control(u"Edit", u"", 0, 5, 40);
  IAccessible* object = Standard(check);
  ASSERT_NE(object, nullptr);
  // Asks the same object anew each time, so a state remembered from its creation would be noticed.
  const auto state = [&] {
    VARIANT v;
    EXPECT_EQ(object->get_accState(Child(CHILDID_SELF), &v), S_OK);
    return v.lVal;
  };
  // Focus goes to the other control first; otherwise the check box might already report itself as
  // focused.
  SetFocus(edit);
  EXPECT_EQ(state(), STATE_SYSTEM_FOCUSABLE);
  SendMessageW(check, BM_SETCHECK, BST_CHECKED, 0);
  SetFocus(check);
  EXPECT_EQ(state(), STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED | STATE_SYSTEM_CHECKED);
  EnableWindow(check, FALSE);
  // Only the one bit is compared, as disabling a window can change others too, such as the focus.
  EXPECT_EQ(state() & STATE_SYSTEM_UNAVAILABLE, STATE_SYSTEM_UNAVAILABLE);
  object->Release();
}

TEST_F(OleAcc, AnEditsValueIsItsTextAndItsLocationItsClientAreaOnTheScreen) {
  HWND edit = Control(u"Edit", u"typed", 0, 7, 9);
  IAccessible* object = Standard(edit);
  ASSERT_NE(object, nullptr);
  BSTR value = nullptr;
  EXPECT_EQ(object->get_accValue(Child(CHILDID_SELF), &value), S_OK);
  EXPECT_EQ(Take(value), u"typed");
  LONG left = 0, top = 0, width = 0, height = 0;
  ASSERT_EQ(object->accLocation(&left, &top, &width, &height, Child(CHILDID_SELF)), S_OK);
  POINT origin{0, 0};
  ClientToScreen(edit, &origin);
  RECT client{};
  GetClientRect(edit, &client);
  // The location is in screen coordinates, so the client origin is converted first. A client
  // rectangle starts at 0,0, which makes its right and bottom the width and height.
  EXPECT_EQ(left, origin.x);
  EXPECT_EQ(top, origin.y);
  EXPECT_EQ(width, client.right);
  EXPECT_EQ(height, client.bottom);
  // The edit has no child elements, so an id other than CHILDID_SELF is an invalid argument.
  EXPECT_EQ(object->accLocation(&left, &top, &width, &height, Child(1)), E_INVALIDARG);
  object->Release();
}

TEST_F(OleAcc, AWindowThatIsGoneOrAnotherObjectIdGetsNoStandardObject) {
  HWND edit = Control(u"Edit", u"", 0);
  // Starts non-null, so the check below proves that a failing call clears the result.
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(create_(edit, -1, IID_IAccessible, &object), E_INVALIDARG);
  EXPECT_EQ(object, nullptr);
  DestroyWindow(edit);
  // The handle is still the old value, but its window is gone, so the object can't be made.
  EXPECT_EQ(create_(edit, OBJID_CLIENT, IID_IAccessible, &object), E_INVALIDARG);
}

// A window whose procedure hands out its own object.
IAccessible* handedObject = nullptr;
// Globals, because a plain window procedure can't reach the fixture's members. Both must be set
// before a window of this class is asked for its object.
LresultFromObjectProc handOut = nullptr;

LRESULT OwnObjectProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // OBJID_CLIENT is negative. Cutting lParam to 32 bits makes the comparison hold whether the
  // value was widened with its sign or with zeros.
  if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT)
    return handOut(IID_IAccessible, wParam, handedObject);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST_F(OleAcc, AWindowsOwnObjectComesThroughWmGetObjectOnceForEachAnswer) {
  HWND label = Control(u"Static", u"&Name", SS_LEFT);
  // The test holds this reference until the guard's action releases it, so the object outlives
  // each answer made from it.
  handedObject = Standard(label);
  handOut = lresult_;
  guard_.AtEnd([] {
    handedObject->Release();
    handedObject = nullptr;
  });
  WNDCLASSW wc{};
  wc.lpfnWndProc = OwnObjectProc;
  wc.lpszClassName = u"BwOwnAccessible";
  RegisterClassW(&wc);
  HWND own = Control(u"BwOwnAccessible", u"", 0);
  ASSERT_NE(own, nullptr);
  const LRESULT answer = SendMessageW(own, WM_GETOBJECT, 0, OBJID_CLIENT);
  // A positive result stands for an object to be collected; zero would mean the window has none,
  // and a negative value an error.
  ASSERT_GT(answer, 0);
  IAccessible* taken = nullptr;
  EXPECT_EQ(fromLresult_(answer, IID_IAccessible, 0, reinterpret_cast<void**>(&taken)), S_OK);
  EXPECT_EQ(taken, handedObject);
  taken->Release();
  // An answer can be collected once. A second try with the same value is refused, and the
  // reference from the first was already released above.
  EXPECT_EQ(fromLresult_(answer, IID_IAccessible, 0, reinterpret_cast<void**>(&taken)),
            E_INVALIDARG);
  // AccessibleObjectFromWindow takes the window's own object, else the
  // standard one.
  IAccessible* found = nullptr;
  // This call sends WM_GETOBJECT itself, so OwnObjectProc makes a fresh answer and the one used up
  // above doesn't matter.
  ASSERT_EQ(fromWindow_(own, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&found)),
            S_OK);
  EXPECT_EQ(found, handedObject);
  found->Release();
  HWND edit = Control(u"Edit", u"x", 0);
  ASSERT_EQ(fromWindow_(edit, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&found)),
            S_OK);
  VARIANT role;
  ASSERT_EQ(found->get_accRole(Child(CHILDID_SELF), &role), S_OK);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_TEXT);
  found->Release();
}

TEST_F(OleAcc, AnObjectWithoutTheInterfaceIsNotHandedOut) {
  IUnknown* plain = nullptr;
  IAccessible* object = Standard(parent_);
  object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&plain));
  // The object is real but doesn't offer ITypeInfo, so the error comes from the interface query
  // and not from a bad pointer.
  EXPECT_EQ(lresult_(IID_ITypeInfo, 0, plain), E_NOINTERFACE);
  plain->Release();
  object->Release();
}

TEST_F(OleAcc, HitTestAnswersTheChildWindowUnderThePointOrTheWindowItself) {
  HWND button = Control(u"Button", u"&Open", BS_PUSHBUTTON, 50, 50);
  IAccessible* object = Standard(parent_);
  RECT r{};
  GetWindowRect(button, &r);
  VARIANT hit;
  // Hit testing takes screen coordinates, which GetWindowRect supplies. Two pixels in from the
  // corner is inside the button.
  ASSERT_EQ(object->accHitTest(r.left + 2, r.top + 2, &hit), S_OK);
  ASSERT_EQ(hit.vt, VT_DISPATCH);
  BSTR name = nullptr;
  static_cast<IAccessible*>(hit.pdispVal)->get_accName(Child(CHILDID_SELF), &name);
  EXPECT_EQ(Take(name), u"Open");
  // A VT_DISPATCH result carries a reference to the child's object, and VariantClear releases it.
  VariantClear(&hit);
  // The button ends at 110,70 in the dialog's client area, so five pixels further is still inside
  // the 300 by 200 dialog but over no child.
  ASSERT_EQ(object->accHitTest(r.right + 5, r.bottom + 5, &hit), S_OK);
  EXPECT_EQ(hit.vt, VT_I4);
  EXPECT_EQ(hit.lVal, CHILDID_SELF);
  EXPECT_EQ(object->accHitTest(-5000, -5000, &hit), S_FALSE);
  EXPECT_EQ(hit.vt, VT_EMPTY);
  object->Release();
}

TEST_F(OleAcc, TheTypeInformationOfIAccessibleComesWithTheLibrary) {
  ITypeLib* lib = nullptr;
  // The type library is looked up by the DLL's name, so this too depends on the folder set in
  // SetUp.
  ASSERT_EQ(LoadTypeLib(u"OLEACC.DLL", &lib), S_OK);
  TLIBATTR* attr = nullptr;
  ASSERT_EQ(lib->GetLibAttr(&attr), S_OK);
  EXPECT_EQ(attr->guid, LIBID_Accessibility);
  EXPECT_EQ(attr->wMajorVerNum, 1);
  EXPECT_EQ(attr->wMinorVerNum, 0);
  // The attributes go back to the library that handed them out, while it is still held.
  lib->ReleaseTLibAttr(attr);
  ITypeInfo* info = nullptr;
  ASSERT_EQ(lib->GetTypeInfoOfGuid(IID_IAccessible, &info), S_OK);
  struct Case {
    const char16_t* name;
    MEMBERID id;
  };
  const Case cases[] = {{u"accParent", -5000},
                        {u"accName", -5003},
                        {u"accKeyboardShortcut", -5010},
                        {u"accHitTest", -5017},
                        {u"accDoDefaultAction", -5018}};
  for (const Case& c : cases) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(c.name)};
    // Zero matches none of the expected ids, which are negative, so a call that leaves it unset
    // fails the comparison.
    MEMBERID id = 0;
    EXPECT_EQ(info->GetIDsOfNames(names, 1, &id), S_OK);
    EXPECT_EQ(id, c.id);
  }
  info->Release();
  lib->Release();
}

}  // namespace
