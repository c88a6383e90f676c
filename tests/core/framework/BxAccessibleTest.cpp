// What accessibility clients see of a framework dialog: the object its
// window hands out for WM_GETOBJECT, asked as a screen reader asks it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BxAccessible.h"
#include "BxAccessibleItems.h"
#include "BxDialog.h"
#include "BxTabbedDialog.h"
#include "ProcessStateGuard.h"
#include "SettingsRoots.h"
#include "TestSupport.h"
#include "win/Dialog.h"
#include "win/Input.h"
#include "win/Modules.h"
#include "win/Registry.h"
#include "win/WinEvents.h"
#include "win/Window.h"
#include "zidu/ModuleState.h"
#include "zidu/WinApp.h"

namespace {

// The road dialog: a label "&Name" (100), an edit (101), the radio buttons
// "&Red" (102, starting a group) and "&Blue" (103), the check box "&Check"
// (104, starting a group), a built-in list box (105), OK (1) and Cancel (2).
constexpr UINT kAccessibleRoad = 4001;

// Builds a child argument by value. A VT_I4 variant owns nothing, so callers can pass the result
// straight into a call and need no VariantClear.
VARIANT Child(LONG id) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

// CHILDID_SELF is 0, so this variant means "the object itself, none of its children". The same 0
// comes back from accHitTest and get_accFocus when the dialog itself is the answer.
const VARIANT kSelf = Child(CHILDID_SELF);

// Takes ownership of the BSTR: the text is copied out before it is freed, so a BSTR must not be
// used again after it was passed here. Several callers pass a text that stayed null and count on
// an empty string coming back.
std::u16string Take(BSTR text) {
  std::u16string out(com::BstrView(text));
  SysFreeString(text);
  return out;
}

// Drops the HRESULT, so a refused call and an item without a name both read as an empty string
// here. Tests that care about the difference between S_OK, S_FALSE and an error call get_accName
// directly.
std::u16string NameOf(IAccessible* object, const VARIANT& child = kSelf) {
  BSTR name = nullptr;
  object->get_accName(child, &name);
  return Take(name);
}

// The object a VT_DISPATCH answer carries, taking over its reference.
IAccessible* ObjectOf(VARIANT& v) {
  // The type is checked without a fatal assertion, since gtest's ASSERT macros can't be used in a
  // function that returns a value. Callers test the result for null instead.
  EXPECT_EQ(v.vt, VT_DISPATCH);
  if (v.vt != VT_DISPATCH) return nullptr;
  IAccessible* object = nullptr;
  // QueryInterface adds a reference for the caller and VariantClear gives back the variant's own,
  // so exactly one reference is left to release. The variant is VT_EMPTY afterwards and can take
  // the next answer.
  v.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&object));
  VariantClear(&v);
  return object;
}

// An absent path removes the variable instead of setting it to an empty text, so a variable that
// did not exist before a test does not exist after it either.
void SetLibraryPath(const std::optional<std::string>& path) {
  if (path)
    setenv("BW_LIBRARY_PATH", path->c_str(), 1);
  else
    unsetenv("BW_LIBRARY_PATH");
}

// Base of the fixtures here. It points the resource handle and the library path at the test's own
// material and registers the way back for each, because both are process-wide and would otherwise
// leak into later tests.
class AccessibleDialogs : public testing::Test {
 protected:
  void SetUp() override {
    // The old handle is read before it is replaced and captured by value. Read any later, the
    // restoration would put the test program's own handle back.
    const HINSTANCE kept = AfxGetResourceHandle();
    guard_.AtEnd([kept] { AfxSetResourceHandle(kept); });
    AfxSetResourceHandle(GetModuleHandleW(nullptr));
    const char* path = std::getenv("BW_LIBRARY_PATH");
    // getenv's pointer may go stale once setenv changes the variable, so the text is copied before
    // OfferLibrary runs. The optional also keeps "not set" apart from "set but empty".
    const std::optional<std::string> keptPath =
        path ? std::optional<std::string>(path) : std::nullopt;
    guard_.AtEnd([keptPath] { SetLibraryPath(keptPath); });
    OfferLibrary(true);
    // Windows, fed keys, logged events, withdrawn entries and the accessibility state all live
    // outside the fixture object, so a new fixture alone would not clear what an earlier test left
    // in them.
    guard_.Reset([] {
      BwResetWindows();
      BwResetInput();
      BwClearWinEventLog();
      BwRestoreWindowLibraryEntries();
      ResetAccessibilityState();
      BwSetDialogResponder(nullptr);
    });
  }

  // Works only through the environment variable, so it affects lookups made after the call. Tests
  // that want the library missing have to call it before the dialog or object first looks for it.
  static void OfferLibrary(bool offered) {
    SetLibraryPath(offered ? std::optional<std::string>(testsupport::BinDir() + "/byname")
                           : std::nullopt);
  }

  // The dialog's object as a client in another program gets it.
  static IAccessible* AskObject(HWND window) {
    // WM_GETOBJECT answers a positive value that stands for the object, 0 for no object, or a
    // negative failure code. Only the positive one may go on to ObjectFromLresult, so the other
    // two become null here.
    const LRESULT answer = SendMessageW(window, WM_GETOBJECT, 0, OBJID_CLIENT);
    if (answer <= 0) return nullptr;
    // GetModuleHandleW finds a library that is already loaded but does not load it. The entry is
    // therefore looked up after the answer has come, when the answering side has had its occasion
    // to load it.
    auto take = reinterpret_cast<ObjectFromLresultProc>(
        GetProcAddress(GetModuleHandleW(u"oleacc.dll"), "ObjectFromLresult"));
    if (!take) return nullptr;
    IAccessible* object = nullptr;
    // An answer may be turned into an object only once. The reference that comes out belongs to
    // the caller of AskObject, and each test releases it.
    EXPECT_EQ(take(answer, IID_IAccessible, 0, reinterpret_cast<void**>(&object)), S_OK);
    return object;
  }

  // The road dialog, shown, with its object; its buttons and label keep
  // their windows unless `windowless`.
  IAccessible* OpenRoad(CBxDialog& dialog, bool windowless = false) {
    // The option has to be set before the creation, because that is when the items either get
    // windows or are made windowless. Setting it on an open dialog would come too late for them.
    if (!windowless) dialog.SetOptionFlags(kDialogNoWindowless, 0);
    // A failed creation is reported but does not stop the helper. The callers' ASSERT_NE on the
    // returned object is what ends the test.
    EXPECT_TRUE(dialog.CreateModelessDialog());
    dialog.ShowWindow(SW_SHOW);
    return AskObject(dialog.GetSafeHwnd());
  }

  // Shared with derived fixtures and single tests, which add restorations of their own for what
  // they change beyond SetUp.
  testsupport::ProcessStateGuard guard_;
};

// The road with windowed items and with windowless buttons and label: the
// dialog's object answers alike.
class AccessibleRoads : public AccessibleDialogs, public testing::WithParamInterface<bool> {
 protected:
  // True runs the road as the dialog builds it by default, false sets kDialogNoWindowless first.
  // The tests hand this straight to OpenRoad.
  bool Windowless() const { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(WindowedAndWindowless, AccessibleRoads, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Windowless" : "Windowed";
                         });

// The edit has no text to be named by, so both its name and its shortcut come from the label just
// before it: "&Name" gives the name "Name" with the mark removed, and the marked letter gives
// "Alt+N".
TEST_P(AccessibleRoads, AnEditAfterTheLabelIsNamedByTheLabelWithItsShortcut) {
  CBxDialog dialog(kAccessibleRoad);
  IAccessible* object = OpenRoad(dialog, Windowless());
  ASSERT_NE(object, nullptr);
  // Makes sure the parameter really took effect. Without this check both runs could test the same
  // kind of label and still pass.
  ASSERT_EQ(dialog.FindItem(100)->IsWindowless(), Windowless());
  BSTR shortcut = nullptr;
  EXPECT_EQ(object->get_accKeyboardShortcut(Child(101), &shortcut), S_OK);
  EXPECT_EQ(Take(shortcut), u"Alt+N");
  EXPECT_EQ(NameOf(object, Child(101)), u"Name");
  // The same through the edit's own object, which names the dialog's
  // object as its parent.
  IDispatch* child = nullptr;
  ASSERT_EQ(object->get_accChild(Child(101), &child), S_OK);
  // The cast relies on the child's IDispatch being the IDispatch part of its IAccessible, which
  // derives from it. It adds no reference, so the one Release on `edit` further down settles the
  // one from get_accChild.
  auto* edit = static_cast<IAccessible*>(child);
  EXPECT_EQ(NameOf(edit), u"Name");
  IDispatch* parent = nullptr;
  ASSERT_EQ(edit->get_accParent(&parent), S_OK);
  // Compares pointers, not just names: the client must get the very object it started from, so
  // that walking down and up again ends at the same place.
  EXPECT_EQ(parent, static_cast<IDispatch*>(object));
  parent->Release();
  VARIANT role;
  ASSERT_EQ(edit->get_accRole(kSelf, &role), S_OK);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_TEXT);
  edit->Release();
  // Items with a name of their own keep it; the list box after the check
  // box has none, and the check box is no label.
  EXPECT_EQ(NameOf(object, Child(102)), u"Red");
  EXPECT_EQ(NameOf(object, Child(104)), u"Check");
  BSTR listName = nullptr;
  // Called directly instead of through NameOf, because only the return code tells "has no name"
  // (S_FALSE) from a name that is empty. The text must also stay null, so there is nothing to
  // free.
  EXPECT_EQ(object->get_accName(Child(105), &listName), S_FALSE);
  EXPECT_EQ(listName, nullptr);
  object->Release();
  dialog.DestroyWindow();
}

TEST_P(AccessibleRoads, HitTestOverTheGapBetweenTwoItemsAnswersTheDialog) {
  CBxDialog dialog(kAccessibleRoad);
  IAccessible* object = OpenRoad(dialog, Windowless());
  ASSERT_NE(object, nullptr);
  HWND hwnd = dialog.GetSafeHwnd();
  // Between the label's right edge (x 37) and the edit's left edge (x 40),
  // in dialog units, at the label's height.
  RECT gap{37, 7, 40, 15};
  // Turns dialog units into pixels in place. With a base width of 8 pixels, for example, 37 and 40
  // become 74 and 80, and the middle taken next is 77, clear of both items.
  MapDialogRect(hwnd, &gap);
  POINT point{(gap.left + gap.right) / 2, (gap.top + gap.bottom) / 2};
  // accHitTest takes screen coordinates, while the mapped rectangle is relative to the client
  // area.
  ClientToScreen(hwnd, &point);
  VARIANT hit;
  ASSERT_EQ(object->accHitTest(point.x, point.y, &hit), S_OK);
  EXPECT_EQ(hit.vt, VT_I4);
  EXPECT_EQ(hit.lVal, 0);
  // Over the edit: the edit's object.
  RECT edit{};
  GetWindowRect(GetDlgItem(hwnd, 101), &edit);
  // Three pixels in from the corner is enough to be inside the edit. GetWindowRect already answers
  // in screen coordinates, so no conversion is needed here.
  ASSERT_EQ(object->accHitTest(edit.left + 3, edit.top + 3, &hit), S_OK);
  IAccessible* editObject = ObjectOf(hit);
  ASSERT_NE(editObject, nullptr);
  EXPECT_EQ(NameOf(editObject), u"Name");
  editObject->Release();
  // Outside the client area: nothing.
  RECT window{};
  GetWindowRect(hwnd, &window);
  EXPECT_EQ(object->accHitTest(window.right + 10, window.bottom + 10, &hit), S_FALSE);
  EXPECT_EQ(hit.vt, VT_EMPTY);
  object->Release();
  dialog.DestroyWindow();
}

// The ids come in the order of the template, not sorted: 100 to 105, then 1 and 2. The eight
// children are read in batches of five, which gives 5, 3 and 0 elements.
TEST_P(AccessibleRoads, TheChildrenEnumerateAsControlIds) {
  CBxDialog dialog(kAccessibleRoad);
  IAccessible* object = OpenRoad(dialog, Windowless());
  ASSERT_NE(object, nullptr);
  LONG count = 0;
  ASSERT_EQ(object->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 8);
  IEnumVARIANT* children = nullptr;
  ASSERT_EQ(object->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&children)), S_OK);
  const LONG ids[] = {100, 101, 102, 103, 104, 105, 1, 2};
  VARIANT got[5];
  ULONG fetched = 0;
  EXPECT_EQ(children->Next(5, got, &fetched), S_OK);
  ASSERT_EQ(fetched, 5u);
  for (ULONG i = 0; i < fetched; ++i) {
    EXPECT_EQ(got[i].vt, VT_I4);
    EXPECT_EQ(got[i].lVal, ids[i]);
  }
  // Next answers S_FALSE as soon as it delivers fewer than asked, even though three elements did
  // arrive, so a client has to go by `fetched`. The third of them is the eighth child, Cancel with
  // id 2.
  EXPECT_EQ(children->Next(5, got, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 3u);
  EXPECT_EQ(got[2].lVal, 2);
  EXPECT_EQ(children->Next(5, got, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
  // A clone taken after one element goes on from the second.
  children->Reset();
  // Reset goes back to the first child and Skip(1) passes 100, so the clone's first element is
  // 101. The original is released before the clone is read, which shows that the clone stands on
  // its own.
  children->Skip(1);
  IEnumVARIANT* clone = nullptr;
  ASSERT_EQ(children->Clone(&clone), S_OK);
  children->Release();
  ASSERT_EQ(clone->Next(1, got, &fetched), S_OK);
  EXPECT_EQ(got[0].lVal, 101);
  clone->Release();
  object->Release();
  dialog.DestroyWindow();
}

TEST_F(AccessibleDialogs, WindowlessItemsAnswerThroughTheDialogsObject) {
  CBxDialog dialog(kAccessibleRoad);
  IAccessible* object = OpenRoad(dialog, true);
  ASSERT_NE(object, nullptr);
  ASSERT_TRUE(dialog.FindItem(104)->IsWindowless());
  // The default actions' texts are the core's own strings.
  HMODULE core = LoadLibraryW(u"bwtestcoreresources.dll");
  ASSERT_NE(core, nullptr);
  guard_.AtEnd([core] { FreeLibrary(core); });
  // Switched only after OpenRoad, which ran while the handle still pointed at the test program.
  // The action texts asked for from here on are looked up with the core's handle in place.
  AfxSetResourceHandle(core);
  // The text starts out null, so an item without an action reads as empty here. The label's
  // S_FALSE is checked separately below.
  const auto action = [&](LONG id) {
    BSTR text = nullptr;
    object->get_accDefaultAction(Child(id), &text);
    return Take(text);
  };
  const auto role = [&](LONG id) {
    VARIANT v;
    EXPECT_EQ(object->get_accRole(Child(id), &v), S_OK);
    return v.lVal;
  };
  // The check box after a label keeps its own text as its name.
  EXPECT_EQ(NameOf(object, Child(104)), u"Check");
  EXPECT_EQ(NameOf(object, Child(100)), u"Name");
  EXPECT_EQ(role(100), ROLE_SYSTEM_STATICTEXT);
  EXPECT_EQ(role(104), ROLE_SYSTEM_CHECKBUTTON);
  EXPECT_EQ(role(102), ROLE_SYSTEM_RADIOBUTTON);
  EXPECT_EQ(role(1), ROLE_SYSTEM_PUSHBUTTON);
  EXPECT_EQ(action(1), u"押す");
  EXPECT_EQ(action(102), u"選択する");
  EXPECT_EQ(action(104), u"ON/OFFを切り替える");
  // The default action clicks the box itself.
  EXPECT_EQ(object->accDoDefaultAction(Child(104)), S_OK);
  // The state is read from the item itself, which shows that the action reached it. The action's
  // text then changes with the state: an unchecked box offers to toggle, a checked one to
  // deselect.
  EXPECT_EQ(dialog.FindItem(104)->SendMessage(BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(action(104), u"選択しない");
  BSTR none = nullptr;
  EXPECT_EQ(object->get_accDefaultAction(Child(100), &none), S_FALSE);
  // The item's own object names the dialog's as its parent and lies where
  // the item is.
  IDispatch* child = nullptr;
  ASSERT_EQ(object->get_accChild(Child(104), &child), S_OK);
  auto* check = static_cast<IAccessible*>(child);
  IDispatch* parent = nullptr;
  ASSERT_EQ(check->get_accParent(&parent), S_OK);
  EXPECT_EQ(parent, static_cast<IDispatch*>(object));
  parent->Release();
  LONG x = 0, y = 0, w = 0, h = 0;
  ASSERT_EQ(check->accLocation(&x, &y, &w, &h, kSelf), S_OK);
  RECT r{};
  dialog.FindItem(104)->GetWindowRect(&r);
  EXPECT_EQ(x, r.left);
  EXPECT_EQ(y, r.top);
  // accLocation answers a width and a height where GetWindowRect answers edges, so the right and
  // bottom edges are rebuilt as x + w and y + h.
  EXPECT_EQ(x + w, r.right);
  EXPECT_EQ(y + h, r.bottom);
  EXPECT_GT(w, 0);
  // A hit over the box answers the box's object.
  VARIANT hit;
  ASSERT_EQ(object->accHitTest(x + 2, y + h / 2, &hit), S_OK);
  IAccessible* hitObject = ObjectOf(hit);
  // Identity again: the hit test and get_accChild must hand out the same object for one item. Each
  // gave its own reference, so each is released.
  EXPECT_EQ(hitObject, check);
  if (hitObject) hitObject->Release();
  check->Release();
  object->Release();
  dialog.DestroyWindow();
}

// A dialog that asks for its object at initialisation and is then ended by
// the user's Enter.
class AskingDialog : public CBxDialog {
 public:
  AskingDialog() : CBxDialog(kAccessibleRoad) {}
  // Both answers start at -1, which neither a found object nor "no object" gives. The test's check
  // for at least 0 therefore also proves that OnInitDialog ran and asked.
  LRESULT clientAnswer = -1;
  LRESULT windowAnswer = -1;

 protected:
  BOOL OnInitDialog() override {
    clientAnswer = SendMessageW(m_hWnd, WM_GETOBJECT, 0, OBJID_CLIENT);
    windowAnswer = SendMessageW(m_hWnd, WM_GETOBJECT, 0, OBJID_WINDOW);
    // Posted, not sent: a sent message would press Enter inside OnInitDialog, before the modal
    // loop runs. The posted one waits in the queue until that loop fetches it.
    PostMessageW(m_hWnd, WM_APP, 0, 0);
    return TRUE;
  }
  // The user presses Enter once the modal run takes the messages.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Only WM_APP is taken here, and the base handles the rest as usual. The key goes down and up
    // like a real press, and Enter ends the dialog through its OK button, hence the IDOK the test
    // expects.
    if (message != WM_APP) return CBxDialog::WindowProc(message, wParam, lParam);
    BwFeedKey(VK_RETURN, true);
    BwFeedKey(VK_RETURN, false);
    return 0;
  }
};

TEST_F(AccessibleDialogs, WithoutTheLibraryOrTheEventEntryTheDialogWorksAndAnswersNoObject) {
  struct Case {
    const char* what;
    bool library;
    bool notify;
    bool answers;
  };
  const Case cases[] = {{"both there", true, true, true},
                        {"no OLEACC.DLL", false, true, false},
                        {"no NotifyWinEvent", true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a reset state, its own library path and a full set of entries. The
    // entry is withdrawn last, since restoring the entries afterwards would bring it back.
    ResetAccessibilityState();
    OfferLibrary(c.library);
    BwRestoreWindowLibraryEntries();
    if (!c.notify) BwWithdrawWindowLibraryEntry("NotifyWinEvent");
    AskingDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The sign alone decides whether an object was offered, and the next check rules out both
    // failure codes and the initial -1. Asking for OBJID_WINDOW gets 0 in all three cases: the
    // dialog offers an object for its client area only.
    EXPECT_EQ(dialog.clientAnswer > 0, c.answers);
    EXPECT_GE(dialog.clientAnswer, 0);
    EXPECT_EQ(dialog.windowAnswer, 0);
    // An answer nobody took is taken now, so that its reference goes.
    if (dialog.clientAnswer > 0) {
      // The dialog's window is gone by now, but the C++ dialog is still in scope, so the object
      // behind the answer can still be taken and released here.
      auto take = reinterpret_cast<ObjectFromLresultProc>(
          GetProcAddress(GetModuleHandleW(u"oleacc.dll"), "ObjectFromLresult"));
      IAccessible* object = nullptr;
      ASSERT_EQ(take(dialog.clientAnswer, IID_IAccessible, 0, reinterpret_cast<void**>(&object)),
                S_OK);
      object->Release();
    }
  }
}

TEST_F(AccessibleDialogs, FocusAndStateFollowTheKeyboardFocus) {
  CBxDialog dialog(kAccessibleRoad);
  IAccessible* object = OpenRoad(dialog);
  ASSERT_NE(object, nullptr);
  HWND hwnd = dialog.GetSafeHwnd();
  // Asks the dialog's own state, not that of the focused item. With the focus in the edit the
  // dialog is only focusable, and it counts as focused when its own window has the focus.
  const auto state = [&] {
    VARIANT v;
    EXPECT_EQ(object->get_accState(kSelf, &v), S_OK);
    return v.lVal;
  };
  SetFocus(GetDlgItem(hwnd, 101));
  VARIANT focus;
  ASSERT_EQ(object->get_accFocus(&focus), S_OK);
  IAccessible* focused = ObjectOf(focus);
  ASSERT_NE(focused, nullptr);
  EXPECT_EQ(NameOf(focused), u"Name");
  focused->Release();
  EXPECT_EQ(state(), STATE_SYSTEM_FOCUSABLE);
  SetFocus(hwnd);
  ASSERT_EQ(object->get_accFocus(&focus), S_OK);
  EXPECT_EQ(focus.vt, VT_I4);
  EXPECT_EQ(focus.lVal, 0);
  EXPECT_EQ(state(), STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED);
  EnableWindow(hwnd, FALSE);
  // The mask looks at two bits only: a disabled dialog must gain UNAVAILABLE and lose FOCUSABLE.
  // Whether it still counts as focused is left open.
  EXPECT_EQ(state() & (STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_UNAVAILABLE),
            STATE_SYSTEM_UNAVAILABLE);
  object->Release();
  dialog.DestroyWindow();
}

// Up, down, left and right stay within a group of items, while next and previous follow the
// template order across groups. So 103 leads right to nothing although 104 follows it, yet 101
// leads on to 102, which starts a group.
TEST_F(AccessibleDialogs, NavigationKeepsToTheGroupAndTheList) {
  CBxDialog dialog(kAccessibleRoad);
  IAccessible* object = OpenRoad(dialog);
  ASSERT_NE(object, nullptr);
  struct Case {
    LONG from;  // 0: the dialog itself
    LONG direction;
    LONG to;  // 0: nothing (S_FALSE)
  };
  const Case cases[] = {
      {102, NAVDIR_DOWN, 103},     {103, NAVDIR_RIGHT, 0},  // 104 starts a group
      {103, NAVDIR_UP, 102},       {102, NAVDIR_LEFT, 0},   // 102 starts the group
      {101, NAVDIR_NEXT, 102},     {101, NAVDIR_PREVIOUS, 100}, {2, NAVDIR_NEXT, 0},
      {0, NAVDIR_FIRSTCHILD, 100}, {0, NAVDIR_LASTCHILD, 2},    {0, NAVDIR_NEXT, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " " << c.direction);
    VARIANT end;
    const HRESULT hr = object->accNavigate(c.direction, Child(c.from), &end);
    // A way that leads nowhere is no error: the answer is S_FALSE with an empty variant, so there
    // is no object to release and the case ends here.
    if (!c.to) {
      EXPECT_EQ(hr, S_FALSE);
      EXPECT_EQ(end.vt, VT_EMPTY);
      continue;
    }
    ASSERT_EQ(hr, S_OK);
    IAccessible* reached = ObjectOf(end);
    ASSERT_NE(reached, nullptr);
    IDispatch* expected = nullptr;
    ASSERT_EQ(object->get_accChild(Child(c.to), &expected), S_OK);
    EXPECT_EQ(static_cast<IDispatch*>(reached), expected);
    expected->Release();
    reached->Release();
  }
  VARIANT end;
  // The directions run from 1 to 8, so 9 is a bad argument and gets an error instead of the
  // S_FALSE that a valid direction without a target gets.
  EXPECT_EQ(object->accNavigate(9, kSelf, &end), E_INVALIDARG);
  object->Release();
  dialog.DestroyWindow();
}

// A tabbed dialog's pages are page tabs to a screen reader: next and
// previous walk the pages that have windows, then lead out to the dialog's
// next usable item and back to the strip; selecting a page shows it; the
// dialog's last child looks past the shown page.
// A page that can refuse to be left.
class RefusingPage : public CBxTabbedPage {
 public:
  using CBxTabbedPage::CBxTabbedPage;
  bool refuse = false;
  // With `refuse` set the base is not asked at all, and the false answer keeps this page active.
  // Cleared, the page behaves like an ordinary one, so the test can switch between both on a
  // single page.
  BOOL OnKillActive() override { return !refuse && CBxTabbedPage::OnKillActive(); }
};

TEST_F(AccessibleDialogs, PagesArePageTabsWithTheirOwnNavigationAndSelection) {
  CBxTabbedDialog dialog(4101);
  auto* refusing = new RefusingPage(4111);
  CBxTabbedPage* pages[] = {refusing, new CBxTabbedPage(4112), new CBxTabbedPage(4113)};
  for (CBxTabbedPage* page : pages) dialog.AddPage(page);
  ASSERT_TRUE(dialog.CreateModelessDialog());
  dialog.ShowWindow(SW_SHOW);
  // The third page gets its window; the second has none.
  ASSERT_TRUE(dialog.SetActivePage(2));
  // Going back to the first page keeps the third one's window. The result is the mix the test
  // needs: a shown page, a page without a window, and a hidden page with one.
  ASSERT_TRUE(dialog.SetActivePage(0));
  ASSERT_EQ(pages[1]->GetSafeHwnd(), nullptr);
  IAccessible* outer = AskObject(dialog.GetSafeHwnd());
  ASSERT_NE(outer, nullptr);
  IAccessible* first = AskObject(pages[0]->GetSafeHwnd());
  IAccessible* third = AskObject(pages[2]->GetSafeHwnd());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(third, nullptr);
  VARIANT role;
  ASSERT_EQ(first->get_accRole(kSelf, &role), S_OK);
  EXPECT_EQ(role.vt, VT_I4);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_PAGETAB);
  // Where next and previous lead, by the name of what is reached.
  IDispatch* strip = nullptr;
  // The strip is fetched once as a child of the dialog, so that the way back from the first page
  // can be checked by identity. It has to be held until the loop is done.
  ASSERT_EQ(outer->get_accChild(Child(0x7C00), &strip), S_OK);
  struct Case {
    IAccessible* from;
    LONG direction;
    std::u16string reached;  // empty: the strip
  };
  const Case cases[] = {
      {first, NAVDIR_NEXT, u"Notes"},  // the second page has no window
      {third, NAVDIR_PREVIOUS, u"General"},
      {third, NAVDIR_NEXT, u"OK"},    // out to the dialog's next item
      {first, NAVDIR_PREVIOUS, u""},  // back to the strip
  };
  for (const Case& c : cases) {
    // The name is narrowed character by character for the trace only. That works because the names
    // in the table are plain ASCII.
    SCOPED_TRACE(testing::Message()
                 << c.direction << " to " << std::string(c.reached.begin(), c.reached.end()));
    VARIANT end;
    ASSERT_EQ(c.from->accNavigate(c.direction, kSelf, &end), S_OK);
    IAccessible* reached = ObjectOf(end);
    ASSERT_NE(reached, nullptr);
    if (c.reached.empty()) {
      EXPECT_EQ(static_cast<IDispatch*>(reached), strip);
    } else {
      EXPECT_EQ(NameOf(reached), c.reached);
    }
    reached->Release();
  }
  strip->Release();
  // Up and the first child go as for any dialog: the page's first item.
  VARIANT end;
  ASSERT_EQ(first->accNavigate(NAVDIR_FIRSTCHILD, kSelf, &end), S_OK);
  IAccessible* label = ObjectOf(end);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(NameOf(label), u"Name");
  label->Release();
  // With the buttons hidden the shown first page is the dialog's last
  // visible item: the last child is the last page with a window.
  for (UINT id : {UINT{IDOK}, UINT{IDCANCEL}, UINT{0x3021}})
    dialog.FindItem(id)->ShowWindow(SW_HIDE);
  VARIANT last;
  // The first page is the visible one, yet the answer is "Notes", the hidden third page: once the
  // last visible item is a page, the dialog goes on to the last page that has a window.
  ASSERT_EQ(outer->accNavigate(NAVDIR_LASTCHILD, kSelf, &last), S_OK);
  IAccessible* lastPage = ObjectOf(last);
  ASSERT_NE(lastPage, nullptr);
  EXPECT_EQ(NameOf(lastPage), u"Notes");
  lastPage->Release();
  // Selecting the third page shows it, unless the shown page refuses to
  // be left.
  refusing->refuse = true;
  // The same call is made twice with only `refuse` changed in between. A refused change answers
  // S_FALSE and leaves index 0 active. An accepted one answers S_OK, moves to index 2 and swaps
  // which page is visible.
  EXPECT_EQ(third->accSelect(SELFLAG_TAKEFOCUS, kSelf), S_FALSE);
  EXPECT_EQ(dialog.GetActiveIndex(), 0);
  refusing->refuse = false;
  EXPECT_EQ(third->accSelect(SELFLAG_TAKEFOCUS, kSelf), S_OK);
  EXPECT_EQ(dialog.GetActiveIndex(), 2);
  EXPECT_TRUE(IsWindowVisible(pages[2]->GetSafeHwnd()));
  EXPECT_FALSE(IsWindowVisible(pages[0]->GetSafeHwnd()));
  first->Release();
  third->Release();
  outer->Release();
  dialog.DestroyWindow();
}

TEST_F(AccessibleDialogs, ChildIdsTheDialogDoesNotKnowAreRefused) {
  CBxDialog dialog(kAccessibleRoad);
  IAccessible* object = OpenRoad(dialog);
  ASSERT_NE(object, nullptr);
  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  // The text spells a valid id on purpose: a child has to arrive as a number or an object, and a
  // text is refused without being converted.
  text.bstrVal = SysAllocString(u"101");
  // The list copies the variants bit by bit, so its second entry shares the BSTR with `text`. Only
  // `text` is cleared, once, after the loop.
  for (const VARIANT& child : {Child(999), text}) {
    BSTR name = nullptr;
    EXPECT_EQ(object->get_accName(child, &name), E_INVALIDARG);
    VARIANT role;
    EXPECT_EQ(object->get_accRole(child, &role), E_INVALIDARG);
    LONG x, y, w, h;
    EXPECT_EQ(object->accLocation(&x, &y, &w, &h, child), E_INVALIDARG);
  }
  VariantClear(&text);
  // A known child doesn't help when there is nowhere to put the answer: a null result pointer is
  // refused with the same code as an unknown child.
  EXPECT_EQ(object->get_accName(Child(101), nullptr), E_INVALIDARG);
  // A child id naming an item's own object is known.
  IDispatch* check = nullptr;
  ASSERT_EQ(object->get_accChild(Child(104), &check), S_OK);
  VARIANT byObject;
  byObject.vt = VT_DISPATCH;
  // The variant only borrows `check`, so it is not cleared. The Release after the call gives back
  // the one reference from get_accChild.
  byObject.pdispVal = check;
  EXPECT_EQ(NameOf(object, byObject), u"Check");
  check->Release();
  object->Release();
  dialog.DestroyWindow();
}

TEST_F(AccessibleDialogs, TheObjectIsMadeOnceAndInitialisedAfreshForTheNextWindow) {
  CBxDialog dialog(kAccessibleRoad);
  IAccessible* first = OpenRoad(dialog);
  IAccessible* second = AskObject(dialog.GetSafeHwnd());
  ASSERT_NE(first, nullptr);
  // Asking twice gives the same object but two references, and both are released before the window
  // goes.
  EXPECT_EQ(first, second);
  second->Release();
  first->Release();
  dialog.DestroyWindow();
  // The same C++ dialog is opened a second time. Its object has to describe the new window, so
  // both an item's name and the caption are asked again.
  IAccessible* again = OpenRoad(dialog);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(NameOf(again, Child(101)), u"Name");
  BSTR caption = nullptr;
  EXPECT_EQ(again->get_accName(kSelf, &caption), S_OK);
  EXPECT_EQ(Take(caption), u"Road");
  again->Release();
  dialog.DestroyWindow();
}

TEST_F(AccessibleDialogs, AnItemWhoseWindowIsGoneAnswersEveryCallWithEHandle) {
  CBxDialog dialog(kAccessibleRoad);
  IAccessible* object = OpenRoad(dialog);
  ASSERT_NE(object, nullptr);
  IDispatch* child = nullptr;
  ASSERT_EQ(object->get_accChild(Child(101), &child), S_OK);
  auto* edit = static_cast<IAccessible*>(child);
  EXPECT_EQ(NameOf(edit), u"Name");
  // Only the edit's window is destroyed, while the dialog and the reference to the edit's object
  // live on. The calls must notice this each time and answer E_HANDLE, even though the same object
  // gave its name a moment ago.
  DestroyWindow(GetDlgItem(dialog.GetSafeHwnd(), 101));
  BSTR name = nullptr;
  EXPECT_EQ(edit->get_accName(kSelf, &name), E_HANDLE);
  VARIANT role;
  EXPECT_EQ(edit->get_accRole(kSelf, &role), E_HANDLE);
  LONG x, y, w, h;
  EXPECT_EQ(edit->accLocation(&x, &y, &w, &h, kSelf), E_HANDLE);
  EXPECT_EQ(edit->accDoDefaultAction(kSelf), E_HANDLE);
  edit->Release();
  object->Release();
  dialog.DestroyWindow();
}

TEST_F(AccessibleDialogs, TheObjectDispatchesThroughTheTypeInformation) {
  CBxDialog dialog(kAccessibleRoad);
  IAccessible* object = OpenRoad(dialog);
  ASSERT_NE(object, nullptr);
  UINT count = 0;
  EXPECT_EQ(object->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  ITypeInfo* info = nullptr;
  EXPECT_EQ(object->GetTypeInfo(1, 0, &info), TYPE_E_ELEMENTNOTFOUND);
  ASSERT_EQ(object->GetTypeInfo(0, 0, &info), S_OK);
  info->Release();
  LPOLESTR names[] = {const_cast<LPOLESTR>(u"accName")};
  DISPID id = 0;
  EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  // The dispatch id that the IAccessible interface gives accName. Clients that call by name
  // through IDispatch depend on exactly this number.
  EXPECT_EQ(id, -5003);
  object->Release();
  dialog.DestroyWindow();
}

// The object of a built-in control with no standard object: its answers
// without one.
TEST_F(AccessibleDialogs, AnObjectWithoutAStandardObjectAnswersItsDefaults) {
  CBxAccessible object;
  // The object lives on the stack, so the count must neither destroy it nor fall below zero:
  // Release at 0 stays at 0, AddRef gives 1, and two more calls of Release both answer 0.
  EXPECT_EQ(object.Release(), 0u);
  EXPECT_EQ(object.AddRef(), 1u);
  EXPECT_EQ(object.Release(), 0u);
  EXPECT_EQ(object.Release(), 0u);
  // Starts at 7 so that the 0 must have been written by the call. Before Init there is no type
  // information, and after it there is one.
  UINT infos = 7;
  EXPECT_EQ(object.GetTypeInfoCount(&infos), S_OK);
  EXPECT_EQ(infos, 0u);
  ITypeInfo* info = nullptr;
  EXPECT_EQ(object.GetTypeInfo(0, 0, &info), E_NOTIMPL);
  ASSERT_EQ(object.Init(nullptr, OBJID_CLIENT), S_OK);
  EXPECT_EQ(object.GetTypeInfoCount(&infos), S_OK);
  EXPECT_EQ(infos, 1u);
  LONG count = -1;
  EXPECT_EQ(object.get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 0);
  LONG x, y, w, h;
  EXPECT_EQ(object.accLocation(&x, &y, &w, &h, kSelf), DISP_E_MEMBERNOTFOUND);
  // A wrong child or a null result pointer is a bad argument, while the object itself as child is
  // a proper question that merely has no answer here. The two must keep different codes.
  EXPECT_EQ(object.accLocation(&x, &y, &w, &h, Child(1)), E_INVALIDARG);
  EXPECT_EQ(object.accLocation(nullptr, &y, &w, &h, kSelf), E_INVALIDARG);
  VARIANT v;
  EXPECT_EQ(object.accNavigate(9, kSelf, &v), E_INVALIDARG);
  EXPECT_EQ(object.accNavigate(NAVDIR_NEXT, kSelf, &v), S_FALSE);
  EXPECT_EQ(v.vt, VT_EMPTY);
  EXPECT_EQ(object.get_accRole(kSelf, &v), S_OK);
  EXPECT_EQ(v.vt, VT_EMPTY);
  EXPECT_EQ(object.get_accState(kSelf, &v), S_OK);
  EXPECT_EQ(v.vt, VT_I4);
  EXPECT_EQ(v.lVal, 0);
  // 32 lies beyond the selection flags, which end at 16, so it is refused as an argument. Taking
  // the focus is a valid request and only answers S_FALSE.
  EXPECT_EQ(object.accSelect(32, kSelf), E_INVALIDARG);
  EXPECT_EQ(object.accSelect(SELFLAG_TAKEFOCUS, kSelf), S_FALSE);
  // A value that is not null shows that get_accParent clears the result itself when there is no
  // parent, so a client never follows an old pointer.
  IDispatch* parent = reinterpret_cast<IDispatch*>(1);
  EXPECT_EQ(object.get_accParent(&parent), S_FALSE);
  EXPECT_EQ(parent, nullptr);
  VARIANT missing;
  // This is how Automation passes an argument that was left out. get_accName takes it as the
  // object itself and answers that there is no name, while get_accChild needs a real child and
  // refuses it.
  missing.vt = VT_ERROR;
  missing.scode = DISP_E_PARAMNOTFOUND;
  BSTR name = nullptr;
  EXPECT_EQ(object.get_accName(missing, &name), S_FALSE);
  IDispatch* child = nullptr;
  EXPECT_EQ(object.get_accChild(missing, &child), E_INVALIDARG);
  void* other = nullptr;
  EXPECT_EQ(object.QueryInterface(IID_IEnumVARIANT, &other), E_NOINTERFACE);
  EXPECT_EQ(object.QueryInterface(IID_IDispatch, &other), S_OK);
  // A client gets the object's link, which leads back to it.
  EXPECT_EQ(CBxAccessible::FromClientObject(static_cast<IDispatch*>(other)), &object);
  static_cast<IDispatch*>(other)->Release();
}

TEST_F(AccessibleDialogs, InitFailsWithoutTheLibrary) {
  OfferLibrary(false);
  CBxAccessible object;
  // The library is taken away before Init, so there is nothing to build the object on. A failed
  // Init must leave the object marked as not initialised.
  EXPECT_EQ(object.Init(nullptr, OBJID_CLIENT), E_FAIL);
  EXPECT_FALSE(object.IsInitialised());
}

// A windowless item as the dialog draws it: its text, style, dialog code,
// check state and rectangle.
class StandInWindowlessItem : public IBxAccessibleItem {
 public:
  StandInWindowlessItem(CBxDialogAccessible& dialog, UINT id, std::u16string text, DWORD style,
                        LRESULT code, bool buttonClass)
      : object(*this, dialog),
        id_(id),
        text_(std::move(text)),
        style_(style),
        code_(code),
        buttonClass_(buttonClass) {}

  UINT GetDlgCtrlID() override { return id_; }
  // Null is what makes this item windowless for its object: text, state and position have to come
  // through the interface, not from a window.
  HWND GetSafeHwnd() override { return nullptr; }
  LRESULT SendMessage(UINT message, WPARAM, LPARAM) override {
    switch (message) {
      case WM_GETDLGCODE:
        return code_;
      case BM_GETCHECK:
        return check;
      case BM_GETSTATE:
        // The state joins the check value with the pushed bit, so a checked and pushed box answers
        // 1 | 4 = 5, while BM_GETCHECK answers 1 alone.
        return check | (pushed ? BST_PUSHED : 0);
      case BM_CLICK:
        // A click is counted but does not change `check`. A test sees exactly how often the object
        // clicked, and the state stays as the test set it.
        ++clicks;
        return 0;
      default:
        return 0;
    }
  }
  LONG GetWindowLong(int index) override {
    return index == GWL_STYLE ? static_cast<LONG>(style_) : 0;
  }
  std::u16string GetWindowText() override { return text_; }
  void GetWindowRect(RECT* rect) override { *rect = RECT{100, 50, 160, 64}; }
  BOOL IsWindowVisible() override { return TRUE; }
  DWORD GetContextHelpId() override { return helpId; }
  bool IsButtonClass() override { return buttonClass_; }
  bool HasFocus() override { return focused; }
  // Touches no real focus, only the flag that HasFocus reads. A test can thus tell whether the
  // object passed a focus request on to its item.
  void SetFocus() override { focused = true; }
  CBxAccessible* GetAccessible() override { return &object; }

  // Declared first, so it is built before the id, text and style are set. Its constructor receives
  // the item at that point and must not ask it anything yet. It is part of the item and lives
  // exactly as long.
  CBxWindowlessItemAccessible object;
  // This and the fields below are public so that a test can change the item between two questions
  // and watch the answers follow.
  LRESULT check = BST_UNCHECKED;
  bool pushed = false;
  bool focused = false;
  int clicks = 0;
  DWORD helpId = 0;

 private:
  UINT id_;
  std::u16string text_;
  DWORD style_;
  LRESULT code_;
  bool buttonClass_;
};

// What the items answer to WM_GETDLGCODE. The button kinds share DLGC_BUTTON and differ in the
// added bit, and a check box is the one with no added bit. The label has no DLGC_BUTTON at all.
constexpr LRESULT kCheckCode = DLGC_BUTTON;
constexpr LRESULT kRadioCode = DLGC_BUTTON | DLGC_RADIOBUTTON;
constexpr LRESULT kPushCode = DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
constexpr LRESULT kDefaultCode = DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
constexpr LRESULT kLabelCode = DLGC_STATIC;

// Opens a real road dialog with windowed items and lends its object to the items each test builds.
// Those items are not in the dialog's template; they only have its object as their parent.
class WindowlessItemObjects : public AccessibleDialogs {
 protected:
  void SetUp() override {
    AccessibleDialogs::SetUp();
    object_ = OpenRoad(dialog_);
    ASSERT_NE(object_, nullptr);
    // Clients hold a link, not the object itself, so the way back goes through FromClientObject.
    // The cast down is right because this object was asked from a dialog. parent_ is not released,
    // only object_ is.
    parent_ = static_cast<CBxDialogAccessible*>(CBxAccessible::FromClientObject(object_));
    ASSERT_NE(parent_, nullptr);
  }
  void TearDown() override {
    // gtest runs TearDown even when an assertion in SetUp failed, so object_ may still be null
    // here.
    if (object_) object_->Release();
    dialog_.DestroyWindow();
  }

  CBxDialog dialog_{kAccessibleRoad};
  IAccessible* object_ = nullptr;
  CBxDialogAccessible* parent_ = nullptr;
};

TEST_F(WindowlessItemObjects, ACheckBoxAfterALabelKeepsItsOwnTextAsName) {
  StandInWindowlessItem label(*parent_, 200, u"&Name", SS_LEFT, kLabelCode, false);
  StandInWindowlessItem check(*parent_, 201, u"&Check", BS_AUTOCHECKBOX, kCheckCode, true);
  // SS_NOPREFIX turns the "&" into an ordinary character: "A&B" stays whole as the name, and no
  // shortcut is found in it.
  StandInWindowlessItem plain(*parent_, 202, u"A&B", SS_LEFT | SS_NOPREFIX, kLabelCode, false);
  StandInWindowlessItem empty(*parent_, 203, u"", SS_LEFT, kLabelCode, false);
  EXPECT_EQ(NameOf(&check.object), u"Check");
  EXPECT_EQ(NameOf(&label.object), u"Name");
  EXPECT_EQ(NameOf(&plain.object), u"A&B");
  BSTR name = nullptr;
  EXPECT_EQ(empty.object.get_accName(kSelf, &name), S_FALSE);
  BSTR shortcut = nullptr;
  EXPECT_EQ(check.object.get_accKeyboardShortcut(kSelf, &shortcut), S_OK);
  EXPECT_EQ(Take(shortcut), u"Alt+C");
  EXPECT_EQ(plain.object.get_accKeyboardShortcut(kSelf, &shortcut), S_FALSE);
  // Only the item itself is a valid child.
  EXPECT_EQ(check.object.get_accName(Child(1), &name), E_INVALIDARG);
  IDispatch* parent = nullptr;
  ASSERT_EQ(check.object.get_accParent(&parent), S_OK);
  EXPECT_EQ(parent, static_cast<IDispatch*>(object_));
  parent->Release();
}

TEST_F(WindowlessItemObjects, TheRoleAndDefaultActionFollowTheDialogCodeAndCheckState) {
  struct Case {
    LRESULT code;
    bool buttonClass;
    LRESULT check;
    LONG role;               // 0: no role (S_FALSE)
    const char16_t* action;  // null: none (S_FALSE)
  };
  const Case cases[] = {
      {kDefaultCode, true, BST_UNCHECKED, ROLE_SYSTEM_PUSHBUTTON, u"押す"},
      {kPushCode, true, BST_UNCHECKED, ROLE_SYSTEM_PUSHBUTTON, u"押す"},
      {kRadioCode, true, BST_UNCHECKED, ROLE_SYSTEM_RADIOBUTTON, u"選択する"},
      {kCheckCode, true, BST_UNCHECKED, ROLE_SYSTEM_CHECKBUTTON, u"ON/OFFを切り替える"},
      {kCheckCode, true, BST_CHECKED, ROLE_SYSTEM_CHECKBUTTON, u"選択しない"},
      {kCheckCode, true, BST_INDETERMINATE, ROLE_SYSTEM_CHECKBUTTON, u"選択する"},
      {kLabelCode, true, BST_UNCHECKED, ROLE_SYSTEM_GROUPING, nullptr},
      {kLabelCode, false, BST_UNCHECKED, ROLE_SYSTEM_STATICTEXT, nullptr},
      {0, false, BST_UNCHECKED, 0, nullptr},
  };
  // The texts come from the core's own string resources.
  HMODULE core = LoadLibraryW(u"bwtestcoreresources.dll");
  ASSERT_NE(core, nullptr);
  guard_.AtEnd([core] { FreeLibrary(core); });
  const HINSTANCE kept = AfxGetResourceHandle();
  guard_.AtEnd([kept] { AfxSetResourceHandle(kept); });
  AfxSetResourceHandle(core);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " " << c.check);
    // A new item for each case keeps the click count at 0 to start with, so the count checked at
    // the end belongs to this case alone.
    StandInWindowlessItem item(*parent_, 300, u"&Item", 0, c.code, c.buttonClass);
    item.check = c.check;
    VARIANT role;
    EXPECT_EQ(item.object.get_accRole(kSelf, &role), c.role ? S_OK : S_FALSE);
    EXPECT_EQ(role.vt, c.role ? VT_I4 : VT_EMPTY);
    if (c.role) {
      EXPECT_EQ(role.lVal, c.role);
    }
    BSTR action = nullptr;
    EXPECT_EQ(item.object.get_accDefaultAction(kSelf, &action), c.action ? S_OK : S_FALSE);
    EXPECT_EQ(Take(action), c.action ? c.action : u"");
    // The DLGC_BUTTON bit decides whether there is something to do. Each button kind answers S_OK
    // with one click; the group box, the label and the item with code 0 answer S_FALSE with none.
    EXPECT_EQ(item.object.accDoDefaultAction(kSelf), c.code & DLGC_BUTTON ? S_OK : S_FALSE);
    EXPECT_EQ(item.clicks, c.code & DLGC_BUTTON ? 1 : 0);
  }
}

TEST_F(WindowlessItemObjects, TheStateIsEmptyWhileTheFocusIsOutsideTheDialog) {
  StandInWindowlessItem check(*parent_, 201, u"&Check", BS_AUTOCHECKBOX, kCheckCode, true);
  StandInWindowlessItem ok(*parent_, 202, u"OK", BS_DEFPUSHBUTTON, kDefaultCode, true);
  StandInWindowlessItem label(*parent_, 203, u"Label", WS_DISABLED, kLabelCode, false);
  const auto state = [](StandInWindowlessItem& item) {
    VARIANT v;
    EXPECT_EQ(item.object.get_accState(kSelf, &v), S_OK);
    EXPECT_EQ(v.vt, VT_I4);
    return v.lVal;
  };
  check.check = BST_INDETERMINATE;
  SetFocus(nullptr);
  // The box is in the mixed state, yet the answer is 0: with the focus outside the dialog even the
  // check state is left out. Once the dialog has the focus, the same box answers focusable and
  // mixed.
  EXPECT_EQ(state(check), 0);
  SetFocus(dialog_.GetSafeHwnd());
  EXPECT_EQ(state(check), STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_MIXED);
  check.check = BST_CHECKED;
  check.focused = true;
  EXPECT_EQ(state(check), STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED | STATE_SYSTEM_CHECKED);
  ok.pushed = true;
  EXPECT_EQ(state(ok), STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_PRESSED | STATE_SYSTEM_DEFAULT);
  // The disabled label is unavailable and, being a label, read-only. It is not focusable, although
  // the focus is in the dialog.
  EXPECT_EQ(state(label), STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_READONLY);
  VARIANT focus;
  ASSERT_EQ(check.object.get_accFocus(&focus), S_OK);
  EXPECT_EQ(focus.vt, VT_I4);
  // An item without the focus still answers S_OK and shows it by an empty variant, so the type has
  // to be checked, not the return code.
  ASSERT_EQ(ok.object.get_accFocus(&focus), S_OK);
  EXPECT_EQ(focus.vt, VT_EMPTY);
}

TEST_F(WindowlessItemObjects, TakingTheFocusWorksOnlyAloneAndWhileTheFocusIsInTheDialog) {
  StandInWindowlessItem check(*parent_, 201, u"&Check", BS_AUTOCHECKBOX, kCheckCode, true);
  SetFocus(nullptr);
  EXPECT_EQ(check.object.accSelect(SELFLAG_TAKEFOCUS, kSelf), S_FALSE);
  EXPECT_FALSE(check.focused);
  SetFocus(dialog_.GetSafeHwnd());
  // Both flags are valid, so the combination is not a bad argument; it is turned down with S_FALSE
  // and the item is left alone. An unknown flag such as 32 gets E_INVALIDARG instead.
  EXPECT_EQ(check.object.accSelect(SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION, kSelf), S_FALSE);
  EXPECT_FALSE(check.focused);
  EXPECT_EQ(check.object.accSelect(32, kSelf), E_INVALIDARG);
  EXPECT_EQ(check.object.accSelect(SELFLAG_TAKEFOCUS, kSelf), S_OK);
  EXPECT_TRUE(check.focused);
}

TEST_F(WindowlessItemObjects, LocationHitTestAndHelpTopicAnswerForTheItem) {
  StandInWindowlessItem check(*parent_, 201, u"&Check", BS_AUTOCHECKBOX, kCheckCode, true);
  LONG x = 0, y = 0, w = 0, h = 0;
  ASSERT_EQ(check.object.accLocation(&x, &y, &w, &h, kSelf), S_OK);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 50);
  // The item's rectangle runs from 100 to 160 and from 50 to 64, which makes 60 by 14.
  EXPECT_EQ(w, 60);
  EXPECT_EQ(h, 14);
  VARIANT hit;
  // The point lies outside the item's rectangle and still the item names itself: it has no
  // children to choose from and does not compare the point with its position.
  ASSERT_EQ(check.object.accHitTest(0, 0, &hit), S_OK);
  EXPECT_EQ(hit.vt, VT_I4);
  EXPECT_EQ(hit.lVal, 0);
  LONG count = -1;
  EXPECT_EQ(check.object.get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 0);
  BSTR file = nullptr;
  LONG topic = -1;
  // Without a help id there is no topic. The -1 set before shows that the call writes the 0
  // itself.
  EXPECT_EQ(check.object.get_accHelpTopic(&file, kSelf, &topic), S_FALSE);
  EXPECT_EQ(topic, 0);
  std::unique_ptr<CWinApp> own;
  // An application object is made only if the process has none. An existing one gets its help path
  // kept by the guard, while one made here takes the changed path with it at the end of the test.
  if (!AfxGetApp()) own = std::make_unique<CWinApp>(u"Dravik", AfxGetModuleState());
  CWinApp* app = AfxGetApp();
  ASSERT_NE(app, nullptr);
  if (!own) guard_.Keep(app->m_pszHelpFilePath);
  app->m_pszHelpFilePath = u"C:\\Help\\Dravik11.hlp";
  check.helpId = 0x5001;
  EXPECT_EQ(check.object.get_accHelpTopic(&file, kSelf, &topic), S_OK);
  EXPECT_EQ(Take(file), u"C:\\Help\\Dravik11.hlp");
  EXPECT_EQ(topic, 0x5001);
  VARIANT end;
  EXPECT_EQ(check.object.accNavigate(NAVDIR_FIRSTCHILD, kSelf, &end), S_FALSE);
  EXPECT_EQ(check.object.accNavigate(0, kSelf, &end), E_INVALIDARG);
}

// The events named by the "EventFlags" setting: bit (event AND 31).
class AccessibilityEvents : public AccessibleDialogs {
 protected:
  void SetUp() override {
    AccessibleDialogs::SetUp();
    guard_.AtEnd([] {
      RegDeleteKeyW(core::kCommonSettingsHive, KeyPath().c_str());
      BwClearWinEventLog();
    });
  }
  static std::u16string KeyPath() {
    return std::u16string(core::kMakerSettingsRoot) + u"\\Common\\Accessibility";
  }
  // Takes the type and size as they come, so that a test can also store a value of the wrong kind.
  // A failed assertion leaves only this helper, and the calling test goes on.
  static void SetFlags(DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(core::kCommonSettingsHive, KeyPath().c_str(), 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, u"EventFlags", 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
  }
};

// The bits follow from the event numbers: 0x8000 AND 31 is 0, 0x8001 gives 1 and 0x8002 gives 2.
// The value 3 has bits 0 and 1 set, so create and destroy are raised and show is not. Values that
// are no four-byte number raise nothing.
TEST_F(AccessibilityEvents, AnEventIsRaisedOnlyWhenItsBitIsSet) {
  // No window stands behind this handle. It is only passed along and has to turn up unchanged in
  // the log.
  HWND window = reinterpret_cast<HWND>(0x4560);
  const DWORD three = 3;
  const DWORD zero = 0;
  const WORD shortValue = 3;
  struct Case {
    const char* what;
    DWORD type;  // 0: no key
    const void* data;
    DWORD size;
    size_t raised;  // of create (bit 0), destroy (bit 1), show (bit 2)
  };
  const Case cases[] = {
      {"no key", 0, nullptr, 0, 0},
      {"3", REG_DWORD, &three, 4, 2},
      {"0", REG_DWORD, &zero, 4, 0},
      {"a text", REG_SZ, u"3", 4, 0},
      {"two bytes", REG_BINARY, &shortValue, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The key goes before each case, so a value from the case before cannot answer for the next
    // one. The first case depends on there being no key at all.
    RegDeleteKeyW(core::kCommonSettingsHive, KeyPath().c_str());
    if (c.type) SetFlags(c.type, c.data, c.size);
    BwClearWinEventLog();
    for (DWORD event : {EVENT_OBJECT_CREATE, EVENT_OBJECT_DESTROY, EVENT_OBJECT_SHOW})
      RaiseWinEventIfEnabled(event, window, OBJID_CLIENT, 5);
    const std::vector<BwWinEvent> log = BwWinEventLog();
    ASSERT_EQ(log.size(), c.raised);
    for (size_t i = 0; i < log.size(); ++i) {
      EXPECT_EQ(log[i].event, i == 0 ? 0x8000u : 0x8001u);
      EXPECT_EQ(log[i].hwnd, window);
      EXPECT_EQ(log[i].idObject, OBJID_CLIENT);
      EXPECT_EQ(log[i].idChild, 5);
    }
  }
}

// Windowless items raise their create events whatever the setting, in
// template order; their destroy events only while bit 1 is set.
TEST_F(AccessibilityEvents, WindowlessItemsAnnounceTheirCreationAndDestruction) {
  // The edit (101) and the list box (105) are missing because they keep real windows even here.
  const std::vector<LONG> windowless{100, 102, 103, 104, 1, 2};
  for (const DWORD flags : {0u, 2u}) {
    SCOPED_TRACE(flags);
    SetFlags(REG_DWORD, &flags, 4);
    BwClearWinEventLog();
    CBxDialog dialog(kAccessibleRoad);
    ASSERT_TRUE(dialog.CreateModelessDialog());
    HWND hwnd = dialog.GetSafeHwnd();
    // The handle is captured by value, because the second use comes after DestroyWindow, when the
    // dialog can no longer be asked for it.
    const auto children = [hwnd](DWORD event) {
      std::vector<LONG> ids;
      for (const BwWinEvent& e : BwWinEventLog()) {
        if (e.event != event) continue;
        EXPECT_EQ(e.hwnd, hwnd);
        EXPECT_EQ(e.idObject, OBJID_CLIENT);
        ids.push_back(e.idChild);
      }
      return ids;
    };
    EXPECT_EQ(children(EVENT_OBJECT_CREATE), windowless);
    BwClearWinEventLog();
    dialog.DestroyWindow();
    EXPECT_EQ(children(EVENT_OBJECT_DESTROY), flags ? windowless : std::vector<LONG>{});
  }
}

TEST_F(AccessibilityEvents, ADialogThatIsAChildWindowRaisesItsDestroyEvent) {
  const DWORD flags = 2;
  SetFlags(REG_DWORD, &flags, 4);
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, u"parent", WS_POPUP, 0, 0, 400, 300, nullptr, 0));
  for (bool child : {false, true}) {
    SCOPED_TRACE(child);
    CBxDialog dialog(kAccessibleRoad);
    // With windowed items no item raises a destroy event through the dialog, so what the log holds
    // below comes from the dialog itself.
    dialog.SetOptionFlags(kDialogNoWindowless, 0);
    ASSERT_TRUE(dialog.CreateFromTemplate(kAccessibleRoad, parent.GetSafeHwnd()));
    HWND hwnd = dialog.GetSafeHwnd();
    if (child)
      SetWindowLongW(hwnd, GWL_STYLE, (GetWindowLongW(hwnd, GWL_STYLE) & ~WS_POPUP) | WS_CHILD);
    // Cleared after the style change and just before the end, so the log covers the destruction
    // alone. The popup must then leave no destroy event and the child exactly one, with child id 0
    // for the dialog itself.
    BwClearWinEventLog();
    dialog.DestroyWindow();
    std::vector<BwWinEvent> destroyed;
    for (const BwWinEvent& e : BwWinEventLog())
      if (e.event == EVENT_OBJECT_DESTROY) destroyed.push_back(e);
    ASSERT_EQ(destroyed.size(), child ? 1u : 0u);
    if (child) {
      EXPECT_EQ(destroyed[0].hwnd, hwnd);
      EXPECT_EQ(destroyed[0].idObject, OBJID_CLIENT);
      EXPECT_EQ(destroyed[0].idChild, 0);
    }
  }
  parent.DestroyWindow();
}

}  // namespace
