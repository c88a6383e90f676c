// The accessible object every built-in control carries: handed out for the
// client area through WM_GETOBJECT while the accessibility library is
// there, cut loose when the window goes, and refusing child ids a control
// does not know.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "BuiltInControls.h"
#include "ControlRegistry.h"
#include "ControlTestSupport.h"
#include "SettingsRoots.h"
#include "TabControl.h"
#include "TestSupport.h"
#include "win/Modules.h"
#include "win/Registry.h"
#include "win/WinEvents.h"

namespace {

constexpr HRESULT kInvalid = static_cast<HRESULT>(0x80070057);

VARIANT Child(LONG id) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

void SetLibraryPath(const std::optional<std::string>& path) {
  if (path)
    setenv("BW_LIBRARY_PATH", path->c_str(), 1);
  else
    unsetenv("BW_LIBRARY_PATH");
}

class BuiltInAccessible : public testing::Test {
 protected:
  void SetUp() override {
    controltest::GuardWindows(guard_);
    const char* path = std::getenv("BW_LIBRARY_PATH");
    const std::optional<std::string> kept = path ? std::optional<std::string>(path) : std::nullopt;
    guard_.AtEnd([kept] {
      SetLibraryPath(kept);
      ResetAccessibilityState();
    });
    ResetAccessibilityState();
    OfferLibrary(true);
    ASSERT_TRUE(
        parent_.CreateEx(0, nullptr, u"dialog", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, 0));
  }

  static void OfferLibrary(bool offered) {
    SetLibraryPath(offered ? std::optional<std::string>(testsupport::BinDir() + "/byname")
                           : std::nullopt);
  }

  // A control on a window of its own, child of the parent.
  void Make(CBxBuiltInCtrl& control) {
    const std::u16string cls = MakePrivateClassName(nullptr, 0, nullptr, nullptr, nullptr);
    HWND hwnd = CreateWindowExW(0, cls.c_str(), nullptr, WS_CHILD | WS_VISIBLE, 10, 10, 100, 50,
                                parent_.m_hWnd, nullptr, nullptr, nullptr);
    ASSERT_TRUE(hwnd);
    ASSERT_TRUE(control.SubclassWindow(hwnd));
  }

  // The object as a client in another program takes it.
  static IAccessible* Take(LRESULT answer) {
    if (answer <= 0) return nullptr;
    auto take = reinterpret_cast<ObjectFromLresultProc>(
        GetProcAddress(GetModuleHandleW(u"oleacc.dll"), "ObjectFromLresult"));
    if (!take) return nullptr;
    IAccessible* object = nullptr;
    EXPECT_EQ(take(answer, IID_IAccessible, 0, reinterpret_cast<void**>(&object)), S_OK);
    return object;
  }

  testsupport::ProcessStateGuard guard_;
  controltest::CEventParent parent_;
};

TEST_F(BuiltInAccessible, WithoutTheLibraryTheControlAnswersNoObject) {
  OfferLibrary(false);
  BWBitmapButton10 control;
  Make(control);
  EXPECT_EQ(SendMessageW(control.m_hWnd, WM_GETOBJECT, 0, OBJID_CLIENT), 0);
  EXPECT_FALSE(control.Accessible().IsInitialised());
  control.DestroyWindow();
}

TEST_F(BuiltInAccessible, TheClientAreaGetsTheControlsObjectUntilTheWindowGoes) {
  BWBitmapButton10 control;
  Make(control);
  EXPECT_EQ(SendMessageW(control.m_hWnd, WM_GETOBJECT, 0, OBJID_WINDOW), 0);
  EXPECT_FALSE(control.Accessible().IsInitialised());
  IAccessible* object = Take(SendMessageW(control.m_hWnd, WM_GETOBJECT, 0, OBJID_CLIENT));
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(control.Accessible().IsInitialised());
  // A second request hands out the same object.
  IAccessible* again = Take(SendMessageW(control.m_hWnd, WM_GETOBJECT, 0, OBJID_CLIENT));
  EXPECT_EQ(again, object);
  if (again) again->Release();

  // A control without child elements knows only itself.
  LONG x = 0, y = 0, w = 0, h = 0;
  EXPECT_EQ(object->accLocation(&x, &y, &w, &h, Child(1)), kInvalid);
  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(u"1");
  BSTR name = nullptr;
  EXPECT_EQ(object->get_accName(text, &name), kInvalid);
  VariantClear(&text);
  VARIANT end;
  EXPECT_EQ(object->accNavigate(9, Child(CHILDID_SELF), &end), kInvalid);
  // Its own location is the standard object's: the window's on the screen.
  EXPECT_EQ(object->accLocation(&x, &y, &w, &h, Child(CHILDID_SELF)), S_OK);
  EXPECT_EQ(w, 100);
  EXPECT_EQ(h, 50);
  object->Release();

  control.DestroyWindow();
  EXPECT_FALSE(control.Accessible().IsInitialised());
  // The control on a window made again answers afresh, for the new window.
  Make(control);
  IBxCtrl* part = FindNativeControl(control.m_hWnd);
  ASSERT_EQ(part, &control.StockPart());
  IAccessible* fresh = Take(SendMessageW(control.m_hWnd, WM_GETOBJECT, 0, OBJID_CLIENT));
  ASSERT_NE(fresh, nullptr);
  MoveWindow(control.m_hWnd, 10, 10, 60, 30, TRUE);
  EXPECT_EQ(fresh->accLocation(&x, &y, &w, &h, Child(CHILDID_SELF)), S_OK);
  EXPECT_EQ(w, 60);
  EXPECT_EQ(h, 30);
  fresh->Release();
  control.DestroyWindow();
}

// A client keeps the object it took after the control is gone: its calls
// are answered as disconnected and its Release touches nothing freed.
TEST_F(BuiltInAccessible, AnObjectAClientKeepsOutlivesItsControl) {
  auto* control = new BWBitmapButton10;
  Make(*control);
  IAccessible* kept = Take(SendMessageW(control->m_hWnd, WM_GETOBJECT, 0, OBJID_CLIENT));
  ASSERT_NE(kept, nullptr);
  // An answer nobody claims stays in the accessibility library's table.
  const LRESULT unclaimed = SendMessageW(control->m_hWnd, WM_GETOBJECT, 0, OBJID_CLIENT);
  EXPECT_GT(unclaimed, 0);
  control->DestroyWindow();
  delete control;

  LONG count = -1;
  EXPECT_EQ(kept->get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
  VARIANT role;
  EXPECT_EQ(kept->get_accRole(Child(CHILDID_SELF), &role), CO_E_OBJNOTCONNECTED);
  IAccessible* late = Take(unclaimed);
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
  late->Release();
  kept->Release();
}

// An object that counts how often it is asked about a child id.
class CountingObject : public CBxCountedAccessible {
 public:
  CountingObject() : CBxCountedAccessible([] { return 16; }) {}
  BOOL IsValidChild(const VARIANT& child) override {
    ++asked;
    return CBxCountedAccessible::IsValidChild(child);
  }
  int asked = 0;
};

// Sixteen cells: ids 1 to 16 and the control itself, nothing else.
TEST_F(BuiltInAccessible, ACountedControlKnowsItsChildrenAndNoOtherIds) {
  CountingObject object;
  ASSERT_EQ(object.Init(nullptr, OBJID_CLIENT), S_OK);  // no window: no standard object
  LONG count = -1;
  EXPECT_EQ(object.get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 0);
  struct Case {
    const char* what;
    VARIANT child;
    HRESULT name;
  };
  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(u"3");
  VARIANT shortId;
  VariantInit(&shortId);
  shortId.vt = VT_I2;
  shortId.iVal = 3;
  VARIANT empty;
  VariantInit(&empty);
  const Case cases[] = {
      {"self", Child(CHILDID_SELF), S_FALSE},
      {"empty", empty, S_FALSE},
      {"first", Child(1), S_FALSE},
      {"last", Child(16), S_FALSE},
      {"past the count", Child(17), kInvalid},
      {"negative", Child(-1), kInvalid},
      {"a text", text, kInvalid},
      {"a 16-bit number", shortId, kInvalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BSTR name = nullptr;
    EXPECT_EQ(object.get_accName(c.child, &name), c.name);
    EXPECT_EQ(name, nullptr);
    LONG x = 0, y = 0, w = 0, h = 0;
    EXPECT_EQ(object.accLocation(&x, &y, &w, &h, c.child),
              c.name == kInvalid ? kInvalid : DISP_E_MEMBERNOTFOUND);
  }
  VariantClear(&text);
  // A direction outside 1 to 8 is refused before the child is looked at.
  object.asked = 0;
  VARIANT end;
  EXPECT_EQ(object.accNavigate(9, Child(1), &end), kInvalid);
  EXPECT_EQ(object.accNavigate(0, Child(17), &end), kInvalid);
  EXPECT_EQ(object.asked, 0);
  EXPECT_EQ(object.accNavigate(NAVDIR_NEXT, Child(17), &end), kInvalid);
  EXPECT_EQ(object.asked, 1);
  // Release at 0 answers 0 and frees nothing (the object is on the stack).
  EXPECT_EQ(object.Release(), 0u);
  EXPECT_EQ(object.AddRef(), 1u);
  EXPECT_EQ(object.Release(), 0u);
}

// An optional event goes out only while its bit of "EventFlags" is set,
// and the caller learns whether it went.
TEST_F(BuiltInAccessible, AnOptionalEventSaysWhetherItWasRaised) {
  const std::u16string path = std::u16string(core::kMakerSettingsRoot) + u"\\Common\\Accessibility";
  guard_.AtEnd([path] { RegDeleteKeyW(core::kCommonSettingsHive, path.c_str()); });
  HWND window = reinterpret_cast<HWND>(0x4570);
  BwClearWinEventLog();
  EXPECT_FALSE(RaiseWinEventIfEnabled(EVENT_OBJECT_CREATE, window, OBJID_CLIENT, 3));
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(core::kCommonSettingsHive, path.c_str(), 0, nullptr, 0, KEY_WRITE,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const DWORD createOnly = 1;  // bit 0: EVENT_OBJECT_CREATE (0x8000)
  RegSetValueExW(key, u"EventFlags", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&createOnly),
                 sizeof createOnly);
  RegCloseKey(key);
  EXPECT_TRUE(RaiseWinEventIfEnabled(EVENT_OBJECT_CREATE, window, OBJID_CLIENT, 3));
  EXPECT_FALSE(RaiseWinEventIfEnabled(EVENT_OBJECT_DESTROY, window, OBJID_CLIENT, 3));
  const std::vector<BwWinEvent> log = BwWinEventLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].event, 0x8000u);
  EXPECT_EQ(log[0].idChild, 3);
  BwClearWinEventLog();
}

// The tab strip answers for itself and one child per tab, follows the tab
// count, and on going tells clients so (as "EventFlags" allows) before its
// object is cut loose.
TEST_F(BuiltInAccessible, TheTabStripAnswersForItsTabs) {
  const std::u16string path = std::u16string(core::kMakerSettingsRoot) + u"\\Common\\Accessibility";
  guard_.AtEnd([path] {
    RegDeleteKeyW(core::kCommonSettingsHive, path.c_str());
    BwClearWinEventLog();
  });
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(core::kCommonSettingsHive, path.c_str(), 0, nullptr, 0, KEY_WRITE,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const DWORD destroyOnly = 2;  // bit 1: EVENT_OBJECT_DESTROY (0x8001)
  RegSetValueExW(key, u"EventFlags", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&destroyOnly),
                 sizeof destroyOnly);
  RegCloseKey(key);

  CBxTabControl strip;
  ASSERT_TRUE(strip.Create(WS_VISIBLE, RECT{0, 0, 200, 60}, &parent_, 77));
  for (const char16_t* text : {u"一", u"二", u"三"}) strip.AddTab(text);
  EXPECT_EQ(SendMessageW(strip.m_hWnd, WM_GETOBJECT, 0, OBJID_WINDOW), 0);
  IAccessible* object = Take(SendMessageW(strip.m_hWnd, WM_GETOBJECT, 0, OBJID_CLIENT));
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(CBxAccessible::FromClientObject(object), &strip.Accessible());
  auto known = [object](LONG id) {
    BSTR name = nullptr;
    const HRESULT hr = object->get_accName(Child(id), &name);
    SysFreeString(name);
    return hr != kInvalid;
  };
  EXPECT_TRUE(known(CHILDID_SELF));
  EXPECT_TRUE(known(1));
  EXPECT_TRUE(known(3));
  EXPECT_FALSE(known(4));
  EXPECT_FALSE(known(-1));
  strip.AddTab(u"四");
  EXPECT_TRUE(known(4));
  strip.RemoveTab(0);
  strip.RemoveTab(0);
  EXPECT_FALSE(known(3));
  EXPECT_TRUE(known(2));
  object->Release();

  BwClearWinEventLog();
  HWND window = strip.m_hWnd;
  strip.DestroyWindow();
  EXPECT_FALSE(strip.Accessible().IsInitialised());
  const std::vector<BwWinEvent> log = BwWinEventLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].event, 0x8001u);
  EXPECT_EQ(log[0].hwnd, window);
  EXPECT_EQ(log[0].idObject, OBJID_CLIENT);
  EXPECT_EQ(log[0].idChild, CHILDID_SELF);
}

}  // namespace
