// The dialog control registry: its entries and lookups, template items
// turned into built-in controls, the common window procedure, private class
// names, and dialog-initialisation data handed to built-in controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "BuiltInControls.h"
#include "ControlRegistry.h"
#include "DlgInitData.h"
#include "ProcessStateGuard.h"
#include "win/Modules.h"
#include "win/Windows.h"
#include "zidu/ModuleState.h"

namespace {

class RegistryTest : public testing::Test {
 protected:
  void SetUp() override {
    guard_.Reset([] {
      BwResetWindows();
      BwResetInput();
    });
    ASSERT_TRUE(
        dialog_.CreateEx(0, nullptr, u"dialog", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, 0));
  }
  HWND MakeItem(LPCWSTR cls, UINT id, std::unique_ptr<CBxBuiltInCtrl>* built = nullptr,
                HINSTANCE instance = AfxGetInstanceHandle()) {
    BxTemplateItem item;
    item.instance = instance;
    item.className = cls;
    item.style = WS_VISIBLE;
    return BxCreateDialogItem(item, dialog_.m_hWnd, id, RECT{10, 10, 110, 60}, built);
  }

  testsupport::ProcessStateGuard guard_;
  CWnd dialog_;
};

TEST_F(RegistryTest, TheRegistryHoldsItsKeysAndMessages) {
  EXPECT_EQ(ControlClassTextKeyCount(), 40u);
  EXPECT_EQ(ControlClassWindowClassKeyCount(), 31u);
  const BxRegisteredMessages& m = RegisteredMessages();
  const UINT ids[12] = {m.tctColorInfoChanged, m.tctAddColor, m.tctRemoveColor, m.tctCopy,
                        m.tctRemoveAll,        m.getIBxCtrl,  m.queryMultiExec, m.multiExec,
                        m.customResourceDll,   m.tsrProcess,  m.tsrManager,     m.tsrTrayIcon};
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    EXPECT_GE(ids[i], 0xC000u);
    EXPECT_EQ(ids[i], RegisterWindowMessageW(kRegisteredMessageNames[i]));
    for (int j = 0; j < i; ++j) EXPECT_NE(ids[i], ids[j]);
  }
  EXPECT_EQ(m.getIBxCtrl, BxGetCtrlMessage());
}

TEST_F(RegistryTest, LookupsIgnoreCaseAndPairsShareTheirControl) {
  struct Case {
    LPCWSTR text;
    LPCWSTR windowClass;  // null: a standard class
    WORD ordinal;
    UINT classStyle;
    DWORD style;
    DWORD exStyle;
  };
  const Case cases[] = {
      {u"{9d1e8628-acf6-11d0-8930-00c04fdd6bd4}", u"BWEditText10", 0, 0x88, 0, 0},
      {u"{30B6FFE3-27E8-11D0-A8E8-0020AFD8084B}", u"BWListBox10", 0, 0x88, 0, 0},
      {u"{145e2333-03d5-11cf-96d6-0020afd806f4}", u"BWDispIcon10", 0, 0x80, 0, 0},
      {u"{9C55C987-AEB0-11D1-BE74-0020AF9CADDB}", u"BWDropDownColorSelect10", 0, 0x80, 0x800000,
       0x200},
      {u"{c4a314e3-707d-11d1-be74-0020af9caddb}", u"BWHatchingPatternSelect10", 0, 0x88, 0x800000,
       0x200},
      {u"{8661a143-5f2c-11d1-9014-0060089d0d31}", u"BWLineStyleView10", 0, 0x80, 0, 0},
      {u"{467DAC83-5AA5-11D1-B562-0060089D0D31}", u"BWLineStyleEdit10", 0, 0x80, 0, 0},
      {u"{245E20A3-03D5-11CF-96D6-0020AFD806F4}", nullptr, 0x83, 0, 0x901350, 0},
      {u"bwlinestylelist10", nullptr, 0x83, 0, 0xA00151, 0},
      {u"{CF991517-871D-11D1-A715-0000F878E5C6}", nullptr, 0x85, 0, 0x200213, 0},
      {u"BWFontInformationCombo10", nullptr, 0x85, 0, 0x200252, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    CBxControlClass* entry = FindControlClassByText(c.text);
    ASSERT_NE(entry, nullptr);
    if (c.windowClass) {
      EXPECT_EQ(std::u16string(entry->WindowClass()), c.windowClass);
      EXPECT_EQ(FindControlClassByWindowClass(c.windowClass), entry);
    } else {
      EXPECT_EQ(entry->WindowClass(), nullptr);
    }
    EXPECT_EQ(entry->Ordinal(), c.ordinal);
    EXPECT_EQ(entry->ClassStyle(), c.classStyle);
    EXPECT_EQ(entry->AddedStyle(), c.style);
    EXPECT_EQ(entry->AddedExStyle(), c.exStyle);
  }
  // Window classes of the first nine rows have no class text; the pickers'
  // textual names are no window classes.
  EXPECT_NE(FindControlClassByWindowClass(u"bwbitmapbutton10"), nullptr);
  EXPECT_EQ(FindControlClassByText(u"BWBitmapButton10"), nullptr);
  EXPECT_EQ(FindControlClassByWindowClass(u"BWLineStyleList10"), nullptr);
  EXPECT_EQ(FindControlClassByText(u"{00000000-0000-0000-0000-000000000000}"), nullptr);
  // A class identifier and its textual name build the same control class.
  std::unique_ptr<CBxBuiltInCtrl> byId(
      FindControlClassByText(u"{7F03EF2D-6E1D-11D1-A6EA-0000F878E5C6}")->Build(nullptr));
  std::unique_ptr<CBxBuiltInCtrl> byName(
      FindControlClassByText(u"BWLineStyleList10")->Build(nullptr));
  EXPECT_NE(dynamic_cast<BWLineStyleList10*>(byId.get()), nullptr);
  EXPECT_NE(dynamic_cast<BWLineStyleList10*>(byName.get()), nullptr);
}

TEST_F(RegistryTest, AClassIdentifierGivesAnEditTextWindowWithItsControlFromTheFirstMessage) {
  std::unique_ptr<CBxBuiltInCtrl> built;
  HWND edit = MakeItem(u"{9D1E8628-ACF6-11D0-8930-00C04FDD6BD4}", 12, &built);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(built, nullptr);  // a class of its own: the window builds it
  char16_t name[32] = {};
  GetClassNameW(edit, name, 32);
  EXPECT_EQ(std::u16string(name), u"BWEditText10");
  auto* control = dynamic_cast<BWEditText10*>(CWnd::FromHandlePermanent(edit));
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(FindNativeControl(edit), &control->StockPart());
  // The window's text came with WM_NCCREATE/WM_CREATE, which the control
  // handled: the object existed before its first message was handled.
  EXPECT_EQ(GetDlgCtrlID(edit), 12);
  EXPECT_TRUE(IsTextInputWindow(edit));
}

TEST_F(RegistryTest, APickerNameGivesAStandardListBoxWithItsStylesAndASubclassingObject) {
  std::unique_ptr<CBxBuiltInCtrl> built;
  HWND list = MakeItem(u"BWLineStyleList10", 13, &built);
  ASSERT_NE(list, nullptr);
  char16_t name[32] = {};
  GetClassNameW(list, name, 32);
  EXPECT_EQ(std::u16string(name), u"LISTBOX");
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(list, GWL_STYLE)) & 0xA00151u, 0xA00151u);
  ASSERT_NE(dynamic_cast<BWLineStyleList10*>(built.get()), nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(list), built.get());
  EXPECT_EQ(FindNativeControl(list), &built->StockPart());
  // The list box still works through its own procedure (the line-style
  // list starts with its own items).
  const LRESULT before = SendMessageW(list, LB_GETCOUNT, 0, 0);
  SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"実線"));
  EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), before + 1);
  // A built-in list box is no text-input window; a standard edit is.
  EXPECT_FALSE(IsTextInputWindow(list));
  HWND edit = CreateWindowExW(0, u"Edit", u"", WS_CHILD, 0, 0, 10, 10, dialog_.m_hWnd, nullptr,
                              nullptr, nullptr);
  EXPECT_TRUE(IsTextInputWindow(edit));
  HWND builtInList = MakeItem(u"BWListBox10", 14);
  EXPECT_FALSE(IsTextInputWindow(builtInList));
  EXPECT_FALSE(IsTextInputWindow(nullptr));
  DestroyWindow(list);
}

TEST_F(RegistryTest, StandardClassAtomsAreTakenFromWindowsOfTheirClasses) {
  const BxStandardAtoms& atoms = StandardClassAtoms();
  EXPECT_NE(atoms.comboBox, 0);
  EXPECT_NE(atoms.listBox, 0);
  EXPECT_NE(atoms.edit, 0);
  EXPECT_NE(atoms.treeView, 0);
  EXPECT_NE(atoms.listView, 0);
  // Combo boxes, edits, tree and list views take text input; list boxes
  // and plain windows do not.
  struct Case {
    LPCWSTR cls;
    BOOL input;
  };
  const Case cases[] = {{u"ComboBox", TRUE},      {u"Edit", TRUE},     {u"SysTreeView32", TRUE},
                        {u"SysListView32", TRUE}, {u"ListBox", FALSE}, {u"Static", FALSE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cls, c.cls + std::char_traits<char16_t>::length(c.cls)));
    HWND hwnd = CreateWindowExW(0, c.cls, u"", WS_CHILD, 0, 0, 10, 10, dialog_.m_hWnd, nullptr,
                                nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(IsTextInputWindow(hwnd), c.input);
    DestroyWindow(hwnd);
  }
  EXPECT_EQ(atoms.edit, GetClassAtom(u"edit"));
  EXPECT_NE(atoms.edit, atoms.listBox);
  EXPECT_EQ(GetClassAtom(u"NoSuchClass"), 0);
}

// Window classes belong to module instances: a dialog of a second instance
// registers "BWCombo10" again for that instance, the entry records the newer
// atom and instance, the older atom still leads to the entry, and dialogs of
// both instances get working controls.
TEST_F(RegistryTest, ASecondModuleInstanceRegistersTheClassAgain) {
  HINSTANCE first = AfxGetInstanceHandle();
  HINSTANCE second = reinterpret_cast<HINSTANCE>(uintptr_t{0x7FFF0000});
  CBxControlClass* combo = FindControlClassByWindowClass(u"BWCombo10");
  ASSERT_TRUE(combo->RegisterWindowClass(first));
  WNDCLASSEXW info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetClassInfoExW(first, u"BWCombo10", &info));
  EXPECT_EQ(info.lpfnWndProc, &BuiltInControlWndProc);
  EXPECT_EQ(info.style, 0x88u);
  ASSERT_FALSE(GetClassInfoExW(second, u"BWCombo10", &info));
  HWND probe = CreateWindowExW(0, u"BWCombo10", u"", WS_CHILD, 0, 0, 5, 5, dialog_.m_hWnd, nullptr,
                               first, nullptr);
  ASSERT_NE(probe, nullptr);
  const ATOM atom = static_cast<ATOM>(GetClassLongPtrW(probe, GCW_ATOM));
  DestroyWindow(probe);
  ASSERT_NE(atom, 0);
  EXPECT_EQ(FindControlClassByAtom(atom), combo);

  ASSERT_TRUE(RegisterControlClassByName(u"bwcombo10", second));
  EXPECT_EQ(combo->Instance(), second);
  EXPECT_NE(combo->Atom(), 0);
  EXPECT_NE(combo->Atom(), atom);
  ASSERT_TRUE(GetClassInfoExW(second, u"BWCombo10", &info));
  EXPECT_EQ(info.lpfnWndProc, &BuiltInControlWndProc);
  EXPECT_EQ(info.style, 0x88u);
  EXPECT_EQ(FindControlClassByAtom(combo->Atom()), combo);
  EXPECT_EQ(FindControlClassByAtom(atom), combo);  // the older atom still leads here
  for (HINSTANCE instance : {first, second}) {
    BxTemplateItem item;
    item.instance = instance;
    item.className = u"{145E23F3-03D5-11CF-96D6-0020AFD806F4}";
    HWND hwnd = BxCreateDialogItem(item, dialog_.m_hWnd, 3, RECT{0, 0, 50, 20}, nullptr);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_NE(dynamic_cast<BWCombo10*>(CWnd::FromHandlePermanent(hwnd)), nullptr);
    EXPECT_EQ(GetClassLongPtrW(hwnd, GCW_ATOM), instance == first ? atom : combo->Atom());
    DestroyWindow(hwnd);
  }
  EXPECT_FALSE(RegisterControlClassByName(u"NoSuchClass10", second));
}

TEST_F(RegistryTest, PrivateClassNamesAreReCreatedOnlyFromTheirExactForm) {
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(uintptr_t{0x1a2b0000});
  EXPECT_EQ(MakePrivateClassName(instance, 0x88, nullptr, nullptr, nullptr), u"Bfex:1a2b0000:88");
  EXPECT_EQ(MakePrivateClassName(instance, 8, reinterpret_cast<HCURSOR>(uintptr_t{1}), nullptr,
                                 reinterpret_cast<HICON>(uintptr_t{0x30})),
            u"Bfex:1a2b0000:8:1:0:30");
  WNDCLASSEXW info{};
  info.cbSize = sizeof info;
  EXPECT_TRUE(GetClassInfoExW(instance, u"Bfex:1a2b0000:88", &info));
  EXPECT_EQ(info.lpfnWndProc, &PrivateClassWndProc);

  struct Case {
    LPCWSTR name;
    BOOL accepted;
  };
  const Case cases[] = {
      {u"Bfex:5a:3", TRUE},         // two numbers, made again
      {u"Bfex:5a:3:0:0:0", FALSE},  // five given, but the made name has two
      {u"Bfex:5b:8:1:2:3", TRUE},   // five numbers
      {u"Bfex:5a:3:4", FALSE},      // three numbers
      {u"Bfex:5a:3:4:5", FALSE},    // four numbers
      {u"Bfex:5a:3x", FALSE},       // a tail after the last number
      {u"Bfex:5a:", FALSE},         // cut short
      {u"Bfex:", FALSE},
      {u"Bfex:5C:3", FALSE},  // not the form the maker writes
      {u"Bfex:05a:3", FALSE},
      {u"Bfex:100000000:3", FALSE},  // beyond 32 bits
      {u"Bfex:ffffffffffffffffff:3", FALSE},
      {u"Bfex:5a:3:1:2:3:4", FALSE},  // six numbers
      {u"SomethingElse", FALSE},
      {u"{9D1E8628-ACF6-11D0-8930-00C04FDD6BD4}", TRUE},  // left to the substitution
  };
  HINSTANCE dialogInstance = reinterpret_cast<HINSTANCE>(uintptr_t{0x99990000});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    EXPECT_EQ(EnsureDialogItemClass(c.name, dialogInstance), c.accepted);
  }
  // The private class keeps a font for its windows.
  HWND hwnd = CreateWindowExW(0, u"Bfex:1a2b0000:88", u"", WS_CHILD, 0, 0, 5, 5, dialog_.m_hWnd,
                              nullptr, instance, nullptr);
  ASSERT_TRUE(hwnd);
  SendMessageW(hwnd, WM_SETFONT, 0x1234, 0);
  EXPECT_EQ(SendMessageW(hwnd, WM_GETFONT, 0, 0), 0x1234);
}

// A control that notes every message its object handles.
std::vector<UINT>* recordedMessages = nullptr;
class CRecordingCtrl : public CBxBuiltInCtrl {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (recordedMessages) recordedMessages->push_back(message);
    return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
  }
};
CBxBuiltInCtrl* MakeRecording(HWND window) {
  auto* control = new CRecordingCtrl;
  if (window) {
    control->Attach(window);
    control->StockPart().AttachWindow(window);
  }
  return control;
}

// The common window procedure builds the object at the window's very first
// message, so the object handles creation itself.
TEST_F(RegistryTest, TheCommonProcedureBuildsTheObjectBeforeTheFirstMessageIsHandled) {
  std::vector<UINT> seen;
  recordedMessages = &seen;
  guard_.AtEnd([] { recordedMessages = nullptr; });
  CBxControlClass entry(u"{00000000-0000-0000-0000-0000000000A1}", u"BWRecordingTest10", 0,
                        MakeRecording, 0x88, 0, 0);
  std::unique_ptr<CBxBuiltInCtrl> built;
  HWND hwnd = MakeItem(u"{00000000-0000-0000-0000-0000000000a1}", 40, &built);
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(built, nullptr);
  ASSERT_NE(dynamic_cast<CRecordingCtrl*>(CWnd::FromHandlePermanent(hwnd)), nullptr);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), static_cast<UINT>(WM_NCCREATE));
  EXPECT_NE(std::find(seen.begin(), seen.end(), static_cast<UINT>(WM_CREATE)), seen.end());
  DestroyWindow(hwnd);
  EXPECT_EQ(seen.back(), static_cast<UINT>(WM_NCDESTROY));
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
}

TEST_F(RegistryTest, TheObjectGoesAfterNcDestroyAndANewWindowBuildsANewOne) {
  HWND first = MakeItem(u"BWListBox10", 20);
  CWnd* firstObject = CWnd::FromHandlePermanent(first);
  ASSERT_NE(dynamic_cast<BWListBox10*>(firstObject), nullptr);
  DestroyWindow(first);
  EXPECT_EQ(CWnd::FromHandlePermanent(first), nullptr);
  EXPECT_EQ(FindNativeControl(first), nullptr);
  HWND second = MakeItem(u"BWListBox10", 21);
  auto* secondObject = dynamic_cast<BWListBox10*>(CWnd::FromHandlePermanent(second));
  ASSERT_NE(secondObject, nullptr);
  EXPECT_EQ(FindNativeControl(second), &secondObject->StockPart());
  EXPECT_EQ(secondObject->Count(), 0);
}

TEST_F(RegistryTest, UnknownClassTextsLeaveTheItemAlone) {
  BxTemplateItem item;
  item.instance = AfxGetInstanceHandle();
  item.className = u"{11111111-2222-3333-4444-555555555555}";
  item.style = 7;
  std::unique_ptr<CBxBuiltInCtrl> built;
  EXPECT_FALSE(SubstituteBuiltInControl(item, &built));
  EXPECT_EQ(item.className, u"{11111111-2222-3333-4444-555555555555}");
  EXPECT_EQ(item.style, 7u);
  EXPECT_EQ(built, nullptr);
}

// ---- dialog-initialisation data ----

void PutRecord(std::vector<BYTE>& data, WORD id, WORD message, std::vector<BYTE> body,
               uint32_t length) {
  const BYTE head[8] = {static_cast<BYTE>(id),           static_cast<BYTE>(id >> 8),
                        static_cast<BYTE>(message),      static_cast<BYTE>(message >> 8),
                        static_cast<BYTE>(length),       static_cast<BYTE>(length >> 8),
                        static_cast<BYTE>(length >> 16), static_cast<BYTE>(length >> 24)};
  data.insert(data.end(), head, head + 8);
  data.insert(data.end(), body.begin(), body.end());
}

TEST_F(RegistryTest, DialogInitRecordsHandTheirPropertyStreamsToBuiltInControls) {
  // Stock properties through message 0x376: border and appearance.
  HWND list = MakeItem(u"BWListBox10", 30);
  CArchive props;
  CArchivePropExchange store(props);
  // The list box's stored values begin with its version.
  DWORD version = 0x10000;
  store.ExchangeVersion(version, 0x10000, TRUE);
  LONG extent = 0;
  ULONG stock = kStockBorderStyle | kStockAppearance;
  short one = 1;
  PX_Long(&store, u"_ExtentX", extent);
  PX_Long(&store, u"_ExtentY", extent);
  PX_ULong(&store, u"_StockProps", stock);
  PX_Short(&store, u"BorderStyle", one);
  PX_Short(&store, u"Appearance", one);
  // The list's own values follow; a stream without them loads nothing.
  LONG style = 0, flags = 1, columns = 1, lines = 0;
  BOOL fixed = FALSE;
  CString empty;
  PX_Long(&store, u"", style);
  PX_Long(&store, u"", flags);
  PX_Bool(&store, u"PriorityLines", fixed);
  PX_String(&store, u"NoEntryMsg", empty);
  PX_Long(&store, u"Columns", columns);
  PX_Long(&store, u"Lines", lines);
  // A name of 2 units before the stream.
  std::vector<BYTE> body = {2, 0, 0, 0, 'a', 0, 'b', 0};
  body.insert(body.end(), props.Stored().begin(), props.Stored().end());

  std::vector<BYTE> data;
  PutRecord(data, 30, 0x376, body, static_cast<uint32_t>(body.size()));
  PutRecord(data, 77, 0x401, {9, 8, 7}, 3);  // kept for the class library
  PutRecord(data, 30, 0x0180, {1}, 1);       // not a property record: kept
  data.push_back(0);
  data.push_back(0);
  std::vector<BYTE> kept;
  ASSERT_TRUE(ExecuteBuiltInDlgInit(dialog_.m_hWnd, data, &kept));
  EXPECT_TRUE(GetWindowLongW(list, GWL_STYLE) & WS_BORDER);
  EXPECT_TRUE(GetWindowLongW(list, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  std::vector<BYTE> expectedKept;
  PutRecord(expectedKept, 77, 0x401, {9, 8, 7}, 3);
  PutRecord(expectedKept, 30, 0x0180, {1}, 1);
  expectedKept.push_back(0);
  expectedKept.push_back(0);
  EXPECT_EQ(kept, expectedKept);
}

// A control whose property exchange records the bytes it is given.
class CByteTakingControl : public BWBitmapButton10 {
 public:
  std::vector<BYTE> got;
  void DoPropExchange(CPropExchange* px) override {
    short value = 0;
    try {
      for (;;) {
        PX_Short(px, u"b", value);
        got.push_back(static_cast<BYTE>(value));
        got.push_back(static_cast<BYTE>(value >> 8));
      }
    } catch (CException* e) {
      e->Delete();
    }
  }
};

TEST_F(RegistryTest, ShortRecordsAreTheWholeStreamAndLongerOnesSkipTheirName) {
  struct Case {
    std::vector<BYTE> body;
    std::vector<BYTE> handed;  // read two bytes at a time
  };
  const Case cases[] = {
      // Length 3: all three bytes are the stream (the odd one cannot make a short).
      {{0x11, 0x22, 0x33}, {0x11, 0x22}},
      // Length 10 with n = 2: 4 + 4 bytes skipped, the last 2 handed on.
      {{2, 0, 0, 0, 'a', 0, 'b', 0, 0x44, 0x55}, {0x44, 0x55}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body.size());
    const std::u16string cls = MakePrivateClassName(nullptr, 0, nullptr, nullptr, nullptr);
    HWND hwnd = CreateWindowExW(0, cls.c_str(), u"", WS_CHILD, 0, 0, 5, 5, dialog_.m_hWnd,
                                reinterpret_cast<HMENU>(uintptr_t{50}), nullptr, nullptr);
    CByteTakingControl control;
    ASSERT_TRUE(control.SubclassWindow(hwnd));
    std::vector<BYTE> data;
    PutRecord(data, 50, 0x376, c.body, static_cast<uint32_t>(c.body.size()));
    data.push_back(0);
    data.push_back(0);
    ASSERT_TRUE(ExecuteBuiltInDlgInit(dialog_.m_hWnd, data, nullptr));
    EXPECT_EQ(control.got, c.handed);
    control.DestroyWindow();
  }
}

TEST_F(RegistryTest, DialogInitRecordsPassingTheirDataAreRefusedUnread) {
  const std::u16string cls = MakePrivateClassName(nullptr, 0, nullptr, nullptr, nullptr);
  HWND hwnd = CreateWindowExW(0, cls.c_str(), u"", WS_CHILD, 0, 0, 5, 5, dialog_.m_hWnd,
                              reinterpret_cast<HMENU>(uintptr_t{60}), nullptr, nullptr);
  CByteTakingControl control;
  ASSERT_TRUE(control.SubclassWindow(hwnd));
  struct Case {
    const char* what;
    std::vector<BYTE> data;
  };
  std::vector<Case> cases;
  {
    std::vector<BYTE> d;
    PutRecord(d, 60, 0x376, {1, 2}, 3);  // says 3, holds 2 and no end
    cases.push_back({"length past the end", d});
  }
  {
    std::vector<BYTE> d;
    PutRecord(d, 60, 0x376, {1, 2, 3, 4}, 0xFFFFFFFF);
    cases.push_back({"huge length", d});
  }
  {
    std::vector<BYTE> d;
    PutRecord(d, 60, 0x376, {0xFF, 0xFF, 0xFF, 0x7F, 1, 2}, 6);  // name count past the record
    d.push_back(0);
    d.push_back(0);
    cases.push_back({"name past the record", d});
  }
  {
    std::vector<BYTE> d;
    PutRecord(d, 60, 0x376, {1, 2}, 2);  // no closing 0 id
    cases.push_back({"no end", d});
  }
  cases.push_back({"cut header", {60, 0, 0x76, 0x03, 2}});
  cases.push_back({"empty", {}});
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The data sits in a block of exactly its size, so a read past it shows.
    std::unique_ptr<BYTE[]> block(new BYTE[c.data.size() ? c.data.size() : 1]);
    if (!c.data.empty()) std::memcpy(block.get(), c.data.data(), c.data.size());
    EXPECT_FALSE(ExecuteBuiltInDlgInit(dialog_.m_hWnd, {block.get(), c.data.size()}, nullptr));
    EXPECT_TRUE(control.got.empty());
  }
  control.DestroyWindow();
}

}  // namespace
