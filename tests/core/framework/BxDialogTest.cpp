// The framework's dialog created modeless from what it keeps: its template
// id and its parent window.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AliasWnd.h"
#include "BuiltInCtrl.h"
#include "BxDialog.h"
#include "BxWinApp.h"
#include "ChangeIcon.h"
#include "ProcessStateGuard.h"
#include "ResourceModules.h"
#include "WideString.h"
#include "WindowPicture.h"
#include "com/ComApi.h"
#include "outside/RecordingControl.h"
#include "win/Help.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/Modules.h"
#include "win/SystemInfo.h"
#include "win/Version.h"
#include "win/WinEvents.h"
#include "win/Window.h"
#include "zemalib/Zema.h"
#include "zidu/Exceptions.h"
#include "zidu/ModuleState.h"
#include "zidu/OleControlContainer.h"
#include "zidu/OleMessageFilter.h"
#include "zidu/WinApp.h"

namespace {

class CountingDialog : public CBxDialog {
 public:
  using CBxDialog::CBxDialog;
  int initCount = 0;

 protected:
  BOOL OnInitDialog() override {
    ++initCount;
    return TRUE;
  }
};

TEST(BxDialog, AModelessDialogIsMadeWithItsKeptTemplateAndParent) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, u"parent", WS_POPUP, 0, 0, 50, 50, nullptr, 0));
  struct Case {
    UINT templateId;
    CWnd* parent;
  };
  const Case cases[] = {{30998, &parent}, {224, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templateId);
    CountingDialog dialog(c.templateId, c.parent);
    ASSERT_TRUE(dialog.CreateModelessDialog());
    EXPECT_TRUE(IsWindow(dialog.GetSafeHwnd()));
    EXPECT_EQ(dialog.TemplateId(), c.templateId);
    EXPECT_EQ(GetWindow(dialog.GetSafeHwnd(), GW_OWNER), c.parent ? parent.GetSafeHwnd() : nullptr);
    EXPECT_EQ(dialog.initCount, 1);
    dialog.DestroyWindow();
  }
  parent.DestroyWindow();
}

constexpr UINT kRoadDialog = 4001;
constexpr UINT kLongExtrasDialog = 4002;
constexpr UINT kOneItemDialog = 4013;
constexpr UINT kItemCountPastDataDialog = 4014;
constexpr UINT kWideTextDialog = 4007;

// The dialog templates come from the test program's own resources.
class TemplateDialogs : public testing::Test {
 protected:
  void SetUp() override {
    const HINSTANCE kept = AfxGetResourceHandle();
    guard_.AtEnd([kept] { AfxSetResourceHandle(kept); });
    AfxSetResourceHandle(GetModuleHandleW(nullptr));
    guard_.Reset([] {
      BwResetWindows();
      BwResetInput();
      BwSetDialogResponder(nullptr);
    });
    const DWORD help = SetFrameworkHelpFlags(0);
    guard_.AtEnd([help] { SetFrameworkHelpFlags(help); });
  }

  // Answers every message box with OK from now until the test ends,
  // keeping each box's text.
  void RecordMessageBoxes(std::vector<std::u16string>& boxes) {
    guard_.AtEnd([] { BwSetMessageBoxResponder(nullptr); });
    BwSetMessageBoxResponder([&boxes](HWND, std::u16string_view text, std::u16string_view, UINT) {
      boxes.emplace_back(text);
      return IDOK;
    });
  }

  testsupport::ProcessStateGuard guard_;
};

int FocusedId();

// The road dialog with its variables; a step list drives it with fed keys,
// one step once the keys of the one before were handled.
class RoadDialog : public CBxDialog {
 public:
  // Buttons and labels are windowless unless asked otherwise.
  explicit RoadDialog(bool windowless = true, UINT templateId = kRoadDialog)
      : CBxDialog(templateId) {
    if (!windowless) SetOptionFlags(kDialogNoWindowless, 0);
  }

  CString name = CString(u"start");
  int check = 0;
  int radio = 0;
  std::vector<std::function<void()>> steps;
  std::vector<int> focus;
  bool initialised = false;

 protected:
  BOOL OnInitDialog() override {
    initialised = true;
    if (!steps.empty()) PostMessageW(m_hWnd, WM_APP, 0, 0);
    return TRUE;
  }
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, 101, name);
    DDX_Check(dx, 104, check);
    DDX_Radio(dx, 102, radio);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_APP) return CBxDialog::WindowProc(message, wParam, lParam);
    MSG pending;
    if (!PeekMessageW(&pending, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE) &&
        next_ < steps.size()) {
      focus.push_back(FocusedId());
      steps[next_++]();
    }
    if (next_ <= steps.size()) PostMessageW(m_hWnd, WM_APP, 0, 0);
    return 0;
  }

 private:
  size_t next_ = 0;
};

// The control id of the item with the keyboard focus, windowless or not.
int FocusedId() {
  if (CBxDlgItem* item = BxFocusItem()) return static_cast<int>(item->Id());
  return GetDlgCtrlID(GetFocus());
}

void Press(BYTE key) {
  BwFeedKey(key, true);
  BwFeedKey(key, false);
}

void With(BYTE modifier, BYTE key) {
  BwFeedKey(modifier, true);
  Press(key);
  BwFeedKey(modifier, false);
}

// The road runs the same with windowless buttons and labels and with
// windowed ones.
class RoadDialogs : public TemplateDialogs, public testing::WithParamInterface<bool> {};

TEST_P(RoadDialogs, TheRoadDialogRunsModallyUnderFedKeys) {
  RoadDialog dialog(GetParam());
  testsupport::Picture picture;
  dialog.steps = {
      [] { Press(VK_TAB); },           // edit -> Red
      [] { Press(VK_TAB); },           // -> Check
      [] { Press(VK_TAB); },           // -> the list box
      [] { Press(VK_TAB); },           // -> OK
      [] { Press(VK_TAB); },           // -> Cancel
      [] { Press(VK_TAB); },           // wraps to the edit
      [] { With(VK_SHIFT, VK_TAB); },  // back to Cancel
      [] { With(VK_MENU, 'N'); },      // Alt+N: the edit after "&Name"
      [] {                             // "start" erased with Backspace, then typed
        for (int i = 0; i < 5; ++i) Press(VK_BACK);
        Press('A');
        Press('B');
      },
      [] { With(VK_SHIFT, VK_TAB); },  // -> Cancel
      [] { With(VK_MENU, 'C'); },      // Alt+C: the check box, checked
      [] { Press(VK_SPACE); },         // Space unchecks it
      [] { Press(VK_SPACE); },         // and checks it again
      [] { With(VK_SHIFT, VK_TAB); },  // -> Red
      [] { Press(VK_DOWN); },          // -> Blue, checked
      [&] {                            // as the user sees it now
        if (!GetParam()) return;
        UpdateWindow(dialog.GetSafeHwnd());
        picture = testsupport::WrittenWindowPicture(dialog.GetSafeHwnd(), "road_dialog.png");
      },
      [] { Press(VK_RETURN); },  // the default: OK
  };
  const int expectedFocus[] = {101, 102, 104, 105, 1,   2,   101, 2,  101,
                               101, 2,   104, 104, 104, 102, 103, 103};
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(dialog.initialised);
  EXPECT_EQ(dialog.focus, std::vector<int>(std::begin(expectedFocus), std::end(expectedFocus)));
  EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(dialog.name)), u"ab");
  EXPECT_EQ(dialog.check, 1);
  EXPECT_EQ(dialog.radio, 1);
  EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
  // The windowless items are drawn by the dialog.
  if (GetParam())
    EXPECT_TRUE(testsupport::MatchesReferencePicture(picture, "dialogs/road_dialog.png"));
}

INSTANTIATE_TEST_SUITE_P(WindowlessAndWindowed, RoadDialogs, testing::Bool());

// The road on a template of the core's own resources: the change-icon
// dialog, whose label "ﾗﾍﾞﾙ(&L)" names the label edit and whose three auto
// radio buttons choose the icon's source. (Its radio group holds the icon
// views too, so arrows would pass to them; the mnemonics choose instead.)
class ChangeIconRoad : public RoadDialog {
 public:
  ChangeIconRoad() : RoadDialog(true, core::kChangeIconDialogId) {}
  CString label;
  int source = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, 3005, label);
    DDX_Radio(dx, 3000, source);
  }
};

TEST_F(TemplateDialogs, TheRoadRunsOnATemplateOfTheCoresResources) {
  HMODULE core = LoadLibraryW(u"bwtestcoreresources.dll");
  ASSERT_NE(core, nullptr);
  guard_.AtEnd([core] { FreeLibrary(core); });
  AfxSetResourceHandle(core);
  ChangeIconRoad dialog;
  dialog.steps = {
      [] { With(VK_MENU, 'L'); },  // Alt+L: the edit after the label
      [] {                         // typed into it
        Press('A');
        Press('B');
      },
      [] { With(VK_MENU, 'C'); },  // Alt+C: the first radio button
      [] { With(VK_MENU, 'D'); },  // Alt+D: the second one, checked
      [] { Press(VK_RETURN); },    // the default: OK
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(dialog.initialised);
  const int expectedFocus[] = {3000, 3005, 3005, 3000, 3001};
  EXPECT_EQ(dialog.focus, std::vector<int>(std::begin(expectedFocus), std::end(expectedFocus)));
  EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(dialog.label)), u"ab");
  EXPECT_EQ(dialog.source, 1);
  EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
}

TEST_F(TemplateDialogs, TheTemplateIsPreparedAndTheExtrasApplied) {
  RoadDialog dialog;
  ASSERT_TRUE(dialog.CreateModelessDialog());
  HWND hwnd = dialog.GetSafeHwnd();
  ASSERT_NE(hwnd, nullptr);
  // Loaded from the variables before the dialog's own initialisation.
  char16_t text[16] = {};
  GetDlgItemTextW(hwnd, 101, text, 16);
  EXPECT_EQ(std::u16string(text), u"start");
  EXPECT_EQ(dialog.FindItem(102)->SendMessage(BM_GETCHECK, 0, 0), BST_CHECKED);
  // The caption's help button is gone; the label is centred vertically.
  EXPECT_FALSE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_CONTEXTHELP);
  EXPECT_TRUE(dialog.FindItem(100)->Style() & SS_CENTERIMAGE);
  // The built-in list box has its registered class.
  char16_t name[40] = {};
  GetClassNameW(GetDlgItem(hwnd, 105), name, 40);
  EXPECT_EQ(std::u16string(name), u"BWListBox10");
  // Items in template order; the extras' values.
  const UINT ids[] = {100, 101, 102, 103, 104, 105, 1, 2};
  ASSERT_EQ(dialog.Items().size(), 8u);
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(dialog.Items()[i]->Id(), ids[i]);
  EXPECT_EQ(dialog.DialogHelpId(), 12345u);
  EXPECT_EQ(dialog.FindItem(101)->ImeSetting(), 4);
  EXPECT_EQ(dialog.FindItem(103)->Layout(), 0);
  // After the end of the list: the windowless check box keeps setting 3.
  EXPECT_EQ(dialog.FindItem(104)->ImeSetting(), 3);
  EXPECT_EQ(dialog.SetItemFlags(101, 3), 4);
  EXPECT_EQ(dialog.SetItemFlags(999, 3), 0);
  EXPECT_EQ(static_cast<DWORD>(SendMessageW(hwnd, DM_GETDEFID, 0, 0)), 0x534B0001u);
  dialog.DestroyWindow();
  EXPECT_EQ(dialog.FindItem(101), nullptr);
}

// A double click on a radio button accepts the dialog unless its layout
// word lost bit 0.
TEST_F(TemplateDialogs, DoubleClickingARadioButtonPostsOk) {
  struct Case {
    int id;
    bool accepts;
  };
  for (const Case c : {Case{102, true}, Case{103, false}}) {
    SCOPED_TRACE(c.id);
    RoadDialog dialog;
    ASSERT_TRUE(dialog.CreateModelessDialog());
    HWND hwnd = dialog.GetSafeHwnd();
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(c.id, BN_DOUBLECLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(hwnd, c.id)));
    MSG msg{};
    const bool posted = PeekMessageW(&msg, hwnd, WM_COMMAND, WM_COMMAND, PM_REMOVE) != 0;
    EXPECT_EQ(posted, c.accepts);
    if (posted) EXPECT_EQ(msg.wParam, MAKEWPARAM(IDOK, BN_CLICKED));
    dialog.DestroyWindow();
  }
}

// A double click on an item of a list box, the standard one or a built-in
// list, accepts the dialog as a double click on a radio button does; the
// same notice from an edit does not.
TEST_F(TemplateDialogs, DoubleClickingAListItemPostsOk) {
  struct Case {
    UINT templateId;
    int id;
    bool accepts;
  };
  const Case cases[] = {{kRoadDialog, 105, true}, {4005, 101, true}, {kRoadDialog, 101, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.templateId << " " << c.id);
    CBxDialog dialog(c.templateId);
    ASSERT_TRUE(dialog.CreateModelessDialog());
    HWND hwnd = dialog.GetSafeHwnd();
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(c.id, LBN_DBLCLK),
                 reinterpret_cast<LPARAM>(GetDlgItem(hwnd, c.id)));
    MSG msg{};
    const bool posted = PeekMessageW(&msg, hwnd, WM_COMMAND, WM_COMMAND, PM_REMOVE) != 0;
    EXPECT_EQ(posted, c.accepts);
    if (posted) EXPECT_EQ(msg.wParam, MAKEWPARAM(IDOK, BN_CLICKED));
    dialog.DestroyWindow();
  }
}

// The same through the mouse: a real double click on a windowed radio
// button accepts the dialog unless the extras cleared its layout bit 0.
TEST_F(TemplateDialogs, DoubleClickingARadioButtonWithTheMouseAcceptsTheDialog) {
  for (const int id : {102, 103}) {
    SCOPED_TRACE(id);
    RoadDialog dialog(false);
    ASSERT_TRUE(dialog.CreateModelessDialog());
    HWND hwnd = dialog.GetSafeHwnd();
    ShowWindow(hwnd, SW_SHOW);
    RECT r{};
    GetWindowRect(GetDlgItem(hwnd, id), &r);
    BwFeedClick(r.left + 4, (r.top + r.bottom) / 2);
    BwFeedClick(r.left + 4, (r.top + r.bottom) / 2);
    bool accepted = false;
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.hwnd == hwnd && msg.message == WM_COMMAND &&
          msg.wParam == MAKEWPARAM(IDOK, BN_CLICKED)) {
        accepted = true;
        continue;
      }
      if (!dialog.PreTranslateMessage(&msg)) DispatchMessageW(&msg);
    }
    EXPECT_EQ(accepted, id == 102);
    EXPECT_EQ(SendMessageW(GetDlgItem(hwnd, id), BM_GETCHECK, 0, 0), BST_CHECKED);
    dialog.DestroyWindow();
  }
}

TEST_F(TemplateDialogs, AnExtrasRecordPassingItsResourceEndsTheDialogWithMinusOne) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, u"parent", WS_POPUP, 0, 0, 50, 50, nullptr, 0));
  CBxDialog dialog(kLongExtrasDialog, &parent);
  EXPECT_EQ(dialog.DoModal(), -1);
  EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
  EXPECT_TRUE(IsWindowEnabled(parent.GetSafeHwnd()));
  parent.DestroyWindow();
  EXPECT_EQ(GetTopWindow(nullptr), nullptr);
}

// A template whose item count passes its data makes no dialog: a modal run
// answers -1 and leaves its parent enabled, a modeless one answers FALSE;
// the same template counting only the item it holds works.
TEST_F(TemplateDialogs, ATemplateCountingMoreItemsThanItHoldsMakesNoDialog) {
  BwSetDialogResponder([](CDialog&) -> INT_PTR { return IDOK; });
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, u"parent", WS_POPUP, 0, 0, 50, 50, nullptr, 0));
  struct Case {
    UINT id;
    INT_PTR modal;
    BOOL modeless;
  };
  for (const Case c : {Case{kOneItemDialog, IDOK, TRUE}, Case{kItemCountPastDataDialog, -1, FALSE}}) {
    SCOPED_TRACE(c.id);
    CBxDialog modal(c.id, &parent);
    EXPECT_EQ(modal.DoModal(), c.modal);
    EXPECT_EQ(modal.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(parent.GetSafeHwnd()));
    CBxDialog modeless(c.id, &parent);
    EXPECT_EQ(modeless.CreateModelessDialog(), c.modeless);
    EXPECT_EQ(modeless.GetSafeHwnd() != nullptr, c.modeless != FALSE);
    if (c.modeless) {
      EXPECT_EQ(modeless.Items().size(), 1u);
      modeless.DestroyWindow();
    }
  }
  parent.DestroyWindow();
  EXPECT_EQ(GetTopWindow(nullptr), nullptr);
}

// A responder answers for the user over the initialised template dialog.
TEST_F(TemplateDialogs, AResponderAnswersForTheUser) {
  BwSetDialogResponder([](CDialog& shown) -> INT_PTR {
    HWND hwnd = shown.GetSafeHwnd();
    EXPECT_NE(GetDlgItem(hwnd, 101), nullptr);
    SetDlgItemTextW(hwnd, 101, u"typed");
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return IDOK;
  });
  RoadDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(dialog.name)), u"typed");
}

struct ImeState {
  BOOL open;
  LONG mode;
};

ImeState ImeOf(HWND window) {
  HZEMACTX context = ZemaGetContext(window);
  ImeState state{ZemaGetOpenStatus(context), 0};
  ZemaGetConversionMode(context, &state.mode);
  ZemaReleaseContext(window, context);
  return state;
}

void SetIme(HWND window, BOOL open, LONG mode) {
  HZEMACTX context = ZemaGetContext(window);
  ZemaSetOpenStatus(context, open);
  ZemaSetConversionMode(context, mode);
  ZemaReleaseContext(window, context);
}

TEST_F(TemplateDialogs, AnItemsInputMethodSettingIsAppliedWhenItGetsTheFocus) {
  guard_.Reset(BwZemaReset);
  const DWORD shared = SharedImeState();
  guard_.AtEnd([shared] { SetSharedImeState(shared); });
  RoadDialog dialog;
  ASSERT_TRUE(dialog.CreateModelessDialog());
  HWND edit = GetDlgItem(dialog.GetSafeHwnd(), 101);
  HWND check = GetDlgItem(dialog.GetSafeHwnd(), 105);
  struct Case {
    WORD setting;
    LONG mode;
  };
  const Case cases[] = {{4, 0x10001},   {5, 0x20001},   {6, 0x40001},   {7, 0x30001},
                        {8, 0x50001},   {104, 0x60001}, {105, 0x70001}, {106, 0x90001},
                        {107, 0x80001}, {108, 0xA0001}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    dialog.SetItemFlags(101, c.setting);
    SetFocus(check);
    SetIme(edit, FALSE, 0);
    SetFocus(edit);
    EXPECT_TRUE(ImeOf(edit).open);
    EXPECT_EQ(ImeOf(edit).mode, c.mode);
  }
  // Setting 200 + n also keeps the mode, switched on, as the shared state.
  dialog.SetItemFlags(101, 206);
  SetFocus(check);
  SetFocus(edit);
  EXPECT_EQ(ImeOf(edit).mode, 0x40001);
  EXPECT_EQ(SharedImeState(), 0x80040001u);
  // Setting 0: the edit gets back what the user left when it lost the focus.
  dialog.SetItemFlags(101, 0);
  SetFocus(check);
  SetFocus(edit);
  SetIme(edit, FALSE, 0x30001);
  SetFocus(check);
  EXPECT_EQ(SharedImeState(), 0x30001u);
  SetIme(edit, TRUE, 0x10001);
  SetFocus(edit);
  EXPECT_FALSE(ImeOf(edit).open);
  EXPECT_EQ(ImeOf(edit).mode, 0x30001);
  EXPECT_EQ(BwZemaOutstandingContexts(), 0);
  dialog.DestroyWindow();
}

// A windowed item that gets the focus raises the focus event for its
// control id on the dialog window; without NotifyWinEvent the dialog works
// on and raises nothing.
TEST_F(TemplateDialogs, TheFocusEventNamesTheItemThatGotTheFocus) {
  guard_.Reset(BwClearWinEventLog).AtEnd(BwRestoreWindowLibraryEntries);
  RoadDialog dialog;
  ASSERT_TRUE(dialog.CreateModelessDialog());
  HWND hwnd = dialog.GetSafeHwnd();
  BwClearWinEventLog();
  dialog.FindItem(104)->SetFocus();  // windowless
  SetFocus(GetDlgItem(hwnd, 101));
  std::vector<LONG> children;
  for (const BwWinEvent& e : BwWinEventLog()) {
    EXPECT_EQ(e.event, EVENT_OBJECT_FOCUS);
    EXPECT_EQ(e.hwnd, hwnd);
    EXPECT_EQ(e.idObject, OBJID_CLIENT);
    children.push_back(e.idChild);
  }
  EXPECT_EQ(children, (std::vector<LONG>{104, 101}));

  BwWithdrawWindowLibraryEntry("NotifyWinEvent");
  BwClearWinEventLog();
  SetFocus(GetDlgItem(hwnd, 105));
  EXPECT_EQ(GetFocus(), GetDlgItem(hwnd, 105));
  EXPECT_TRUE(BwWinEventLog().empty());
  dialog.DestroyWindow();
}

RECT PlaceIn(CBxDialog& dialog, int id) {
  RECT r{};
  dialog.FindItem(static_cast<UINT>(id))->GetItemRect(&r);
  return r;
}

// Items move or stretch with the dialog as their layout words say.
TEST_F(TemplateDialogs, AnchoredItemsFollowASizeChange) {
  CBxDialog dialog(4003);
  ASSERT_TRUE(dialog.CreateModelessDialog());
  HWND hwnd = dialog.GetSafeHwnd();
  const int ids[] = {100, 101, 102, 1};
  RECT before[4];
  for (int i = 0; i < 4; ++i) before[i] = PlaceIn(dialog, ids[i]);
  RECT frame{};
  GetWindowRect(hwnd, &frame);
  SetWindowPos(hwnd, nullptr, 0, 0, frame.right - frame.left + 40, frame.bottom - frame.top + 30,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  struct Change {
    int left, top, right, bottom;
  };
  const Change changes[] = {{0, 0, 0, 0}, {0, 0, 40, 0}, {0, 0, 40, 30}, {40, 30, 40, 30}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(ids[i]);
    const RECT after = PlaceIn(dialog, ids[i]);
    EXPECT_EQ(after.left - before[i].left, changes[i].left);
    EXPECT_EQ(after.top - before[i].top, changes[i].top);
    EXPECT_EQ(after.right - before[i].right, changes[i].right);
    EXPECT_EQ(after.bottom - before[i].bottom, changes[i].bottom);
  }
  dialog.DestroyWindow();
}

// The dialog-initialisation resource fills the list and combo boxes at
// initialisation; data that cannot be run ends the dialog with -1.
TEST_F(TemplateDialogs, DialogInitDataFillsListsAndBadDataEndsTheDialog) {
  CBxDialog dialog(4005);
  ASSERT_TRUE(dialog.CreateModelessDialog());
  HWND list = GetDlgItem(dialog.GetSafeHwnd(), 101);
  HWND combo = GetDlgItem(dialog.GetSafeHwnd(), 102);
  ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 2);
  char16_t text[16] = {};
  SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(std::u16string(text), u"alpha");
  SendMessageW(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(std::u16string(text), u"beta");
  ASSERT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 1);
  SendMessageW(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(std::u16string(text), u"gamma");
  dialog.DestroyWindow();

  CBxDialog bad(4006);
  EXPECT_EQ(bad.DoModal(), -1);
  EXPECT_EQ(bad.GetSafeHwnd(), nullptr);
}

// The Help command opens the dialog's topic (extras help id 12345) in the
// help file's secondary window; a dialog without a topic and F1 (help keys
// are off in the framework's flags) open nothing.
TEST_F(TemplateDialogs, TheHelpCommandOpensTheDialogsTopic) {
  guard_.Reset(BwClearWinHelpCalls);
  RoadDialog dialog;
  ASSERT_TRUE(dialog.CreateModelessDialog());
  HWND hwnd = dialog.GetSafeHwnd();
  SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(9, BN_CLICKED), 0);
  const std::vector<BwWinHelpCall> calls = BwWinHelpCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].owner, hwnd);
  EXPECT_EQ(calls[0].command, HELP_CONTEXT);
  EXPECT_EQ(calls[0].data, 12345u);
  const std::string suffix = ".HLP>proc1";
  ASSERT_GT(calls[0].helpFile.size(), suffix.size());
  EXPECT_EQ(calls[0].helpFile.substr(calls[0].helpFile.size() - suffix.size()), suffix);
  BwClearWinHelpCalls();
  BwFeedKey(VK_F1, true);
  BwFeedKey(VK_F1, false);
  MSG msg{};
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (dialog.PreTranslateMessage(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  EXPECT_TRUE(BwWinHelpCalls().empty());
  dialog.DestroyWindow();

  CBxDialog plain(4003);  // no topic of its own
  ASSERT_TRUE(plain.CreateModelessDialog());
  SendMessageW(plain.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(9, BN_CLICKED), 0);
  EXPECT_TRUE(BwWinHelpCalls().empty());
  plain.DestroyWindow();
}

// Before the help opens, modes end in the dialog and in every window inside
// it (an open list, a drag), not only in the window holding the capture.
WNDPROC gEditProc = nullptr;
int gEditCancelModes = 0;
HCURSOR gCursorAtCancel = nullptr;
LRESULT CountingCancelMode(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CANCELMODE) {
    ++gEditCancelModes;
    gCursorAtCancel = GetCursor();
  }
  return CallWindowProcW(gEditProc, hwnd, message, wParam, lParam);
}

TEST_F(TemplateDialogs, OpeningTheHelpEndsTheModesOfTheDialogsWindows) {
  guard_.Reset(BwClearWinHelpCalls);
  RoadDialog dialog;
  ASSERT_TRUE(dialog.CreateModelessDialog());
  HWND edit = GetDlgItem(dialog.GetSafeHwnd(), 101);
  gEditCancelModes = 0;
  gEditProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingCancelMode)));
  SendMessageW(dialog.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(9, BN_CLICKED), 0);
  EXPECT_EQ(BwWinHelpCalls().size(), 1u);
  EXPECT_EQ(gEditCancelModes, 1);
  SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gEditProc));
  dialog.DestroyWindow();
}

// Every help command, not only a topic, ends the modes of the dialog's
// windows under the wait cursor, goes to the window holding the dialog and
// reports a help engine that cannot be started; only a topic opens in the
// help file's secondary window.
TEST_F(TemplateDialogs, EveryHelpCommandEndsModesAndReportsAFailedStart) {
  guard_.Reset(BwClearWinHelpCalls);
  std::vector<std::u16string> boxes;
  RecordMessageBoxes(boxes);
  const bool was = BwSetWinHelpAvailable(true);
  guard_.AtEnd([was] { BwSetWinHelpAvailable(was); });
  const HCURSOR before = SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  guard_.AtEnd([before] { SetCursor(before); });
  RoadDialog dialog;
  ASSERT_TRUE(dialog.CreateModelessDialog());
  HWND hwnd = dialog.GetSafeHwnd();
  HWND edit = GetDlgItem(hwnd, 101);
  gEditProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingCancelMode)));
  struct Case {
    UINT command;
    DWORD_PTR data;
    const char* suffix;
  };
  const Case cases[] = {{HELP_CONTEXT, 12345, ".HLP>proc1"},
                        {HELP_QUIT, 0, ".HLP"},
                        {HELP_CONTEXTPOPUP, 77, ".HLP"},
                        {0x000B /* HELP_FINDER */, 0, ".HLP"}};
  for (bool available : {true, false}) {
    BwSetWinHelpAvailable(available);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.command << (available ? " available" : " missing"));
      BwClearWinHelpCalls();
      boxes.clear();
      gEditCancelModes = 0;
      gCursorAtCancel = nullptr;
      EXPECT_EQ(dialog.WinHelp(c.data, c.command), available ? TRUE : FALSE);
      EXPECT_EQ(gEditCancelModes, 1);
      EXPECT_EQ(gCursorAtCancel, LoadCursorW(nullptr, IDC_WAIT));
      EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
      const std::vector<BwWinHelpCall> calls = BwWinHelpCalls();
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0].owner, hwnd);
      EXPECT_EQ(calls[0].command, c.command);
      EXPECT_EQ(calls[0].data, c.data);
      const std::string suffix = c.suffix;
      ASSERT_GT(calls[0].helpFile.size(), suffix.size());
      EXPECT_EQ(calls[0].helpFile.substr(calls[0].helpFile.size() - suffix.size()), suffix);
      EXPECT_EQ(boxes.size(), available ? 0u : 1u);
    }
  }
  SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gEditProc));
  dialog.DestroyWindow();
}

WNDPROC gFrameProc = nullptr;
int gFrameCancelModes = 0;

LRESULT CountingFrameCancelMode(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CANCELMODE) ++gFrameCancelModes;
  return CallWindowProcW(gFrameProc, hwnd, message, wParam, lParam);
}

// A popup dialog owned by a frame window is held by that frame: the help
// goes to the frame, and the frame's modes end too.
TEST_F(TemplateDialogs, HelpOfAnOwnedDialogGoesToTheOwningFrame) {
  guard_.Reset(BwClearWinHelpCalls);
  const bool was = BwSetWinHelpAvailable(true);
  guard_.AtEnd([was] { BwSetWinHelpAvailable(was); });
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), u"frame", WS_POPUP, 0, 0, 400, 300,
                             nullptr, 0));
  HWND frameWindow = frame.GetSafeHwnd();
  gFrameProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
      frameWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingFrameCancelMode)));
  RoadDialog dialog;
  ASSERT_TRUE(dialog.CreateFromTemplate(kRoadDialog, frameWindow));
  ASSERT_EQ(GetWindow(dialog.GetSafeHwnd(), GW_OWNER), frameWindow);
  ASSERT_EQ(GetWindowLongW(dialog.GetSafeHwnd(), GWL_STYLE) & WS_CHILD, 0);
  gFrameCancelModes = 0;
  BwClearWinHelpCalls();
  EXPECT_TRUE(dialog.WinHelp(12345, HELP_CONTEXT));
  const std::vector<BwWinHelpCall> calls = BwWinHelpCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].owner, frameWindow);
  EXPECT_EQ(gFrameCancelModes, 1);
  dialog.DestroyWindow();
  SetWindowLongPtrW(frameWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gFrameProc));
  frame.DestroyWindow();
}

// Setting 3 detaches the input method: the dialog window and a list box
// lose it at initialisation, an item set to 3 when it gets the focus; any
// other setting gives it back.
TEST_F(TemplateDialogs, SettingThreeDetachesTheInputMethod) {
  guard_.Reset(BwZemaReset);
  RoadDialog dialog;
  ASSERT_TRUE(dialog.CreateModelessDialog());
  HWND hwnd = dialog.GetSafeHwnd();
  HWND edit = GetDlgItem(hwnd, 101);
  HWND list = GetDlgItem(hwnd, 105);
  EXPECT_TRUE(BwZemaIsDetached(hwnd));
  EXPECT_FALSE(BwZemaIsDetached(edit));
  dialog.SetItemFlags(101, 3);
  SetFocus(list);
  SetFocus(edit);
  EXPECT_TRUE(BwZemaIsDetached(edit));
  dialog.SetItemFlags(101, 4);
  SetFocus(list);
  SetFocus(edit);
  EXPECT_FALSE(BwZemaIsDetached(edit));
  HZEMACTX context = ZemaGetContext(edit);
  LONG mode = 0;
  ZemaGetConversionMode(context, &mode);
  ZemaReleaseContext(edit, context);
  EXPECT_EQ(mode, 0x10001);
  EXPECT_EQ(BwZemaOutstandingContexts(), 0);
  dialog.DestroyWindow();
  // A standard list box keeps the input method off from the start.
  CBxDialog lists(4005);
  ASSERT_TRUE(lists.CreateModelessDialog());
  EXPECT_TRUE(BwZemaIsDetached(GetDlgItem(lists.GetSafeHwnd(), 101)));
  lists.DestroyWindow();
}

}  // namespace

namespace {

// The probe control of dialog 4007: keeps the wide texts it is sent.
std::vector<std::u16string>& ProbeTexts() {
  static std::vector<std::u16string> texts;
  return texts;
}

std::vector<WPARAM>& ProbePaletteChanges() {
  static std::vector<WPARAM> changes;
  return changes;
}

std::vector<WPARAM>& ProbeWheels() {
  static std::vector<WPARAM> wheels;
  return wheels;
}

std::vector<std::pair<WPARAM, LPARAM>>& ProbeImages() {
  static std::vector<std::pair<WPARAM, LPARAM>> images;
  return images;
}

LRESULT ProbeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PALETTECHANGED) ProbePaletteChanges().push_back(wParam);
  if (message == WM_MOUSEWHEEL) ProbeWheels().push_back(wParam);
  if (message == BM_SETIMAGE) ProbeImages().emplace_back(wParam, lParam);
  if (message == kWideTextMessage && wParam == 0) {
    ProbeTexts().push_back(reinterpret_cast<const CBxWString*>(lParam)->str());
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

TEST_F(TemplateDialogs, WideTextRecordsReachTheirItemAsAWideString) {
  WNDCLASSW probe{};
  probe.lpfnWndProc = ProbeProc;
  probe.hInstance = GetModuleHandleW(nullptr);
  probe.lpszClassName = u"BxWideProbe";
  ASSERT_NE(RegisterClassW(&probe), 0);
  guard_.AtEnd([] {
    UnregisterClassW(u"BxWideProbe", GetModuleHandleW(nullptr));
    ProbeTexts().clear();
    ProbeImages().clear();
  });
  ProbeTexts().clear();
  ProbeImages().clear();
  CBxDialog dialog(kWideTextDialog);
  ASSERT_TRUE(dialog.CreateModelessDialog());
  const std::vector<std::u16string> expected = {u"あBC", u"Shapes", u"XY"};
  EXPECT_EQ(ProbeTexts(), expected);
  // The image record of exactly 4 bytes is sent, the short one is not;
  // the style records change the probe's styles and OK's.
  EXPECT_EQ(ProbeImages(), (std::vector<std::pair<WPARAM, LPARAM>>{{1, 0x0203}}));
  HWND probeWindow = GetDlgItem(dialog.GetSafeHwnd(), 300);
  EXPECT_TRUE(GetWindowLongW(probeWindow, GWL_STYLE) & WS_TABSTOP);
  EXPECT_TRUE(GetWindowLongW(probeWindow, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  EXPECT_FALSE(dialog.FindItem(IDOK)->Style() & WS_TABSTOP);
  // A palette change reaches the dialog's own controls.
  ProbePaletteChanges().clear();
  HWND changer = dialog.GetSafeHwnd();
  SendMessageW(dialog.GetSafeHwnd(), WM_PALETTECHANGED, reinterpret_cast<WPARAM>(changer), 0);
  EXPECT_EQ(ProbePaletteChanges(), std::vector<WPARAM>{reinterpret_cast<WPARAM>(changer)});
  dialog.DestroyWindow();
}

// Ends its modal run from its initialisation and watches its window go out
// of sight.
class EndingDialog : public CBxDialog {
 public:
  explicit EndingDialog(CWnd* parent = nullptr) : CBxDialog(kRoadDialog, parent) {}
  int hiddenWithInputMethodCalls = -1;

 protected:
  BOOL OnInitDialog() override {
    PostMessageW(m_hWnd, WM_COMMAND, IDOK, 0);
    return TRUE;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_WINDOWPOSCHANGED) {
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
      if ((pos->flags & SWP_HIDEWINDOW) && (pos->flags & SWP_NOMOVE) &&
          (pos->flags & SWP_NOACTIVATE) && hiddenWithInputMethodCalls < 0)
        hiddenWithInputMethodCalls = BwZemaDialogEndedCalls();
    }
    return CBxDialog::WindowProc(message, wParam, lParam);
  }
};

TEST_F(TemplateDialogs, AModalRunEndsByTellingTheInputMethodAndHidingTheWindow) {
  guard_.Reset(BwZemaReset);
  EndingDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // The input method heard of the end (with the dialog's context) before
  // the window was hidden, in place.
  EXPECT_EQ(dialog.hiddenWithInputMethodCalls, 1);
  EXPECT_NE(BwZemaLastDialogEnded(), nullptr);
  EXPECT_EQ(BwZemaOutstandingContexts(), 0);
  // A modeless dialog has no run to end.
  BwZemaReset();
  CBxDialog modeless(kRoadDialog);
  ASSERT_TRUE(modeless.CreateModelessDialog());
  modeless.DestroyWindow();
  EXPECT_EQ(BwZemaDialogEndedCalls(), 0);
}

// Binds wrappers to the road's list box (a built-in control), its edit and,
// when asked, a control it does not have.
class AliasDialog : public CBxDialog {
 public:
  AliasDialog() : CBxDialog(kRoadDialog) {}
  CBxAliasWnd list;
  CBxAliasWnd edit;
  bool askMissing = false;
  CBxAliasWnd missing;

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    DDX_AliasWnd(dx, 105, list);
    DDX_AliasWnd(dx, 101, edit);
    if (askMissing) DDX_AliasWnd(dx, 999, missing);
  }
};

TEST_F(TemplateDialogs, AliasWrappersNameBuiltInControlsAndSubclassOthers) {
  AliasDialog dialog;
  ASSERT_TRUE(dialog.CreateModelessDialog());
  HWND hwnd = dialog.GetSafeHwnd();
  ASSERT_TRUE(dialog.UpdateData(FALSE));
  HWND list = GetDlgItem(hwnd, 105);
  HWND edit = GetDlgItem(hwnd, 101);
  EXPECT_EQ(dialog.list.GetSafeHwnd(), list);
  EXPECT_EQ(dialog.edit.GetSafeHwnd(), edit);
  // The built-in control is only named; the edit is the wrapper's.
  EXPECT_NE(CWnd::FromHandlePermanent(list), &dialog.list);
  EXPECT_EQ(CWnd::FromHandlePermanent(edit), &dialog.edit);
  auto* listItem = static_cast<CBxDlgItemWindow*>(dialog.FindItem(105));
  EXPECT_EQ(listItem->Alias(), &dialog.list);
  // A later exchange keeps the binding.
  ASSERT_TRUE(dialog.UpdateData(TRUE));
  EXPECT_EQ(dialog.list.GetSafeHwnd(), list);
  // A control the dialog does not have cannot be bound.
  dialog.askMissing = true;
  bool thrown = false;
  try {
    dialog.UpdateData(FALSE);
  } catch (CNotSupportedException* e) {
    thrown = true;
    e->Delete();
  }
  EXPECT_TRUE(thrown);
  EXPECT_EQ(dialog.missing.GetSafeHwnd(), nullptr);
  // The item that goes clears the name it held.
  dialog.DestroyWindow();
  EXPECT_EQ(dialog.list.GetSafeHwnd(), nullptr);
}

TEST_F(TemplateDialogs, AWrapperThatGoesFirstIsNoItemsAliasAnyMore) {
  CBxDialog dialog(kRoadDialog);
  ASSERT_TRUE(dialog.CreateModelessDialog());
  auto* listItem = static_cast<CBxDlgItemWindow*>(dialog.FindItem(105));
  {
    CBxAliasWnd list;
    CDataExchange dx(&dialog, FALSE);
    dialog.DDX_AliasWnd(&dx, 105, list);
    EXPECT_EQ(listItem->Alias(), &list);
  }
  EXPECT_EQ(listItem->Alias(), nullptr);
  // The item's end touches no wrapper (ASan would see a dead one).
  dialog.DestroyWindow();
}

TEST_F(TemplateDialogs, AModalRunGivesTheActivationBackToItsParent) {
  WNDCLASSW owner{};
  owner.lpfnWndProc = DefWindowProcW;
  owner.hInstance = GetModuleHandleW(nullptr);
  owner.lpszClassName = u"BxOwnerProbe";
  ASSERT_NE(RegisterClassW(&owner), 0);
  guard_.AtEnd([] { UnregisterClassW(u"BxOwnerProbe", GetModuleHandleW(nullptr)); });
  HWND window = CreateWindowExW(0, u"BxOwnerProbe", u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  SetActiveWindow(window);
  CWnd parent;
  parent.Attach(window);
  {
    EndingDialog dialog(&parent);
    EXPECT_EQ(dialog.DoModal(), IDOK);
  }
  EXPECT_TRUE(IsWindowEnabled(window));
  EXPECT_EQ(GetActiveWindow(), window);
  parent.Detach();
  DestroyWindow(window);
}

// The place of a child window in its parent's client area.
RECT ChildPlace(HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

TEST_F(TemplateDialogs, AResizableDialogKeepsItsSizeGripInTheCornerAndHidesItMaximised) {
  CBxDialog dialog(4003);
  dialog.SetOptionFlags(kDialogResizable, 0);
  ASSERT_TRUE(dialog.CreateModelessDialog());
  HWND hwnd = dialog.GetSafeHwnd();
  ShowWindow(hwnd, SW_SHOW);
  HWND grip = dialog.SizeGrip();
  ASSERT_NE(grip, nullptr);
  EXPECT_EQ(GetParent(grip), hwnd);
  WCHAR name[16] = {};
  GetClassNameW(grip, name, 16);
  EXPECT_EQ(std::u16string(name), u"ScrollBar");
  const auto inCorner = [&] {
    RECT client{};
    GetClientRect(hwnd, &client);
    const RECT place = ChildPlace(grip);
    EXPECT_EQ(place.right, client.right);
    EXPECT_EQ(place.bottom, client.bottom);
    EXPECT_EQ(place.right - place.left, GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(place.bottom - place.top, GetSystemMetrics(SM_CYHSCROLL));
  };
  inCorner();
  EXPECT_TRUE(IsWindowVisible(grip));
  // The grip is an item that moves with the corner.
  auto* item = CBxDlgItemWindow::FromHandle(grip);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Dialog(), &dialog);
  EXPECT_EQ(item->Layout() & (kLayoutMoveRight | kLayoutMoveDown),
            kLayoutMoveRight | kLayoutMoveDown);
  RECT frame{};
  GetWindowRect(hwnd, &frame);
  SetWindowPos(hwnd, nullptr, 0, 0, frame.right - frame.left + 40, frame.bottom - frame.top + 30,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  inCorner();
  ShowWindow(hwnd, SW_MAXIMIZE);
  EXPECT_FALSE(IsWindowVisible(grip));
  ShowWindow(hwnd, SW_RESTORE);
  EXPECT_TRUE(IsWindowVisible(grip));
  inCorner();
  dialog.DestroyWindow();
  EXPECT_EQ(dialog.SizeGrip(), nullptr);
  // A dialog that is not resizable has none.
  CBxDialog fixed(4003);
  ASSERT_TRUE(fixed.CreateModelessDialog());
  EXPECT_EQ(fixed.SizeGrip(), nullptr);
  for (CBxDlgItem* it : fixed.Items()) EXPECT_NE(it->Id(), 0u);
  fixed.DestroyWindow();
}

// Icon and bitmap labels named by resource id load their pictures from the
// module that holds them and draw them centred; a label whose icon no
// module holds draws nothing.
TEST_F(TemplateDialogs, IconAndBitmapLabelsShowTheirResourcePictures) {
  CBxDialog dialog(4009);
  ASSERT_TRUE(dialog.CreateModelessDialog());
  HWND hwnd = dialog.GetSafeHwnd();
  ShowWindow(hwnd, SW_SHOW);
  UpdateWindow(hwnd);
  constexpr UINT kStmGetIcon = 0x0171;
  constexpr UINT kStmGetImage = 0x0173;
  EXPECT_NE(dialog.FindItem(100)->SendMessage(kStmGetIcon, 0, 0), 0);
  EXPECT_NE(dialog.FindItem(101)->SendMessage(kStmGetImage, 0 /* IMAGE_BITMAP */, 0), 0);
  EXPECT_EQ(dialog.FindItem(101)->SendMessage(kStmGetIcon, 0, 0), 0);
  EXPECT_EQ(dialog.FindItem(102)->SendMessage(kStmGetIcon, 0, 0), 0);
  const testsupport::Picture picture =
      testsupport::WrittenWindowPicture(hwnd, "label_pictures.png");
  const auto pixel = [&](int x, int y) {
    return testsupport::WindowPicturePixel(hwnd, picture, x, y);
  };
  const auto centre = [&](UINT id) {
    const RECT r = PlaceIn(dialog, static_cast<int>(id));
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  };
  const uint32_t face = pixel(2, 2);
  // The 16 x 16 icon: a white square inside a transparent frame.
  const POINT icon = centre(100);
  EXPECT_NE(pixel(icon.x, icon.y), face);
  EXPECT_EQ(pixel(icon.x - 7, icon.y - 7), face);
  // The 8 x 8 bitmap: a grey ring around a coloured middle.
  const POINT bitmap = centre(101);
  EXPECT_NE(pixel(bitmap.x, bitmap.y), face);
  EXPECT_NE(pixel(bitmap.x - 3, bitmap.y - 3), face);
  EXPECT_NE(pixel(bitmap.x, bitmap.y), pixel(bitmap.x - 3, bitmap.y - 3));
  // Nothing where no icon was found.
  const POINT none = centre(102);
  EXPECT_EQ(pixel(none.x, none.y), face);
  dialog.DestroyWindow();
}

// A new image for a bitmap label hands the picture the label loaded over to
// the caller: the handle returned is still a live bitmap, and the caller
// deletes it once. The label does not delete the image it was given.
TEST_F(TemplateDialogs, SettingALabelsImageHandsTheLoadedPictureToTheCaller) {
  CBxDialog dialog(4009);
  ASSERT_TRUE(dialog.CreateModelessDialog());
  constexpr UINT kStmSetImage = 0x0172;
  constexpr UINT kStmGetImage = 0x0173;
  CBxDlgItem* label = dialog.FindItem(101);
  ASSERT_NE(label, nullptr);
  const auto loaded = reinterpret_cast<HBITMAP>(label->SendMessage(kStmGetImage, IMAGE_BITMAP, 0));
  ASSERT_NE(loaded, nullptr);
  HBITMAP given = CreateBitmap(4, 4, 1, 32, nullptr);
  ASSERT_NE(given, nullptr);
  const auto old = reinterpret_cast<HBITMAP>(
      label->SendMessage(kStmSetImage, IMAGE_BITMAP, reinterpret_cast<LPARAM>(given)));
  EXPECT_EQ(old, loaded);
  BITMAP info{};
  ASSERT_EQ(GetObjectW(old, sizeof(info), &info), static_cast<int>(sizeof(info)));
  EXPECT_EQ(info.bmWidth, 8);
  EXPECT_EQ(label->SendMessage(kStmGetImage, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(given));
  EXPECT_TRUE(DeleteObject(old));
  dialog.DestroyWindow();
  EXPECT_EQ(GetObjectW(given, sizeof(info), &info), static_cast<int>(sizeof(info)));
  EXPECT_TRUE(DeleteObject(given));
}

// A framework dialog that keeps out of the enabling around modal states.
class KeptOutOfModalDialog : public CBxDialog {
 public:
  using CBxDialog::CBxDialog;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == 0x036C) return 1;  // the class library's WM_DISABLEMODAL
    return CBxDialog::WindowProc(message, wParam, lParam);
  }
};

// A modeless dialog made without a parent is owned by the application's
// main window in the application's own module, and by the thread's hidden
// owner in a module entry; enabling that owner reaches the framework
// windows it owns, and a new main window gives a new owner.
TEST_F(TemplateDialogs, ModelessDialogsWithoutAParentGetTheDefaultOwner) {
  guard_.Keep(AfxGetAppModuleState()->m_pCurrentWinApp);
  CWinApp app(u"OwnerTest", AfxGetAppModuleState());
  CWnd main;
  ASSERT_TRUE(main.CreateEx(0, nullptr, u"main", WS_POPUP | WS_VISIBLE, 0, 0, 80, 60, nullptr, 0));
  app.m_pMainWnd = &main;
  CBxDialog inApp(4003);
  ASSERT_TRUE(inApp.CreateModelessDialog());
  EXPECT_EQ(GetWindow(inApp.GetSafeHwnd(), GW_OWNER), main.GetSafeHwnd());

  AFX_MODULE_STATE module;
  module.m_hCurrentResourceHandle = GetModuleHandleW(nullptr);
  module.m_hCurrentInstanceHandle = GetModuleHandleW(nullptr);
  CBxDialog first(4003), second(4003), third(4003);
  KeptOutOfModalDialog keptOut(4003);
  CWnd main2;
  {
    AFX_MANAGE_STATE(&module);
    ASSERT_TRUE(first.CreateModelessDialog());
    ASSERT_TRUE(second.CreateModelessDialog());
    ASSERT_TRUE(keptOut.CreateModelessDialog());
    HWND owner = GetWindow(first.GetSafeHwnd(), GW_OWNER);
    ASSERT_NE(owner, nullptr);
    EXPECT_NE(owner, main.GetSafeHwnd());
    EXPECT_FALSE(IsWindowVisible(owner));
    EXPECT_EQ(GetWindowLongW(owner, GWL_STYLE) & WS_POPUP, static_cast<LONG>(WS_POPUP));
    EXPECT_EQ(GetWindow(owner, GW_OWNER), main.GetSafeHwnd());
    EXPECT_EQ(GetWindow(second.GetSafeHwnd(), GW_OWNER), owner);
    // A window of no framework object is left alone.
    HWND plain = CreateWindowExW(0, AfxRegisterWndClass(0), u"", WS_POPUP, 0, 0, 10, 10, owner,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(plain, nullptr);
    EnableWindow(owner, FALSE);
    EXPECT_FALSE(IsWindowEnabled(first.GetSafeHwnd()));
    EXPECT_FALSE(IsWindowEnabled(second.GetSafeHwnd()));
    EXPECT_TRUE(IsWindowEnabled(keptOut.GetSafeHwnd()));
    EXPECT_TRUE(IsWindowEnabled(plain));
    EXPECT_TRUE(IsWindowEnabled(inApp.GetSafeHwnd()));
    EnableWindow(owner, TRUE);
    EXPECT_TRUE(IsWindowEnabled(first.GetSafeHwnd()));
    EXPECT_TRUE(IsWindowEnabled(second.GetSafeHwnd()));
    // Another main window: the old owner goes, a new one is made under it.
    ASSERT_TRUE(main2.CreateEx(0, nullptr, u"main2", WS_POPUP, 0, 0, 80, 60, nullptr, 0));
    app.m_pMainWnd = &main2;
    ASSERT_TRUE(third.CreateModelessDialog());
    HWND newOwner = GetWindow(third.GetSafeHwnd(), GW_OWNER);
    ASSERT_NE(newOwner, nullptr);
    EXPECT_FALSE(IsWindow(owner));
    EXPECT_EQ(GetWindow(newOwner, GW_OWNER), main2.GetSafeHwnd());
    if (IsWindow(plain)) DestroyWindow(plain);
  }
  for (CBxDialog* d : {&first, &second, &third, static_cast<CBxDialog*>(&keptOut), &inApp})
    if (d->GetSafeHwnd()) d->DestroyWindow();
  app.m_pMainWnd = nullptr;
  main2.DestroyWindow();
  main.DestroyWindow();
}

// The dialog's font after creation from a template with the given font
// (none: no DS_SETFONT).
LOGFONTW FontOfDialogFrom(const char16_t* face, WORD pointSize, bool extended) {
  BwDialogTemplate t;
  t.extended = extended;
  t.style = WS_POPUP | WS_CAPTION | (face ? DS_SETFONT : 0);
  t.cx = 100;
  t.cy = 50;
  if (face) {
    t.face = face;
    t.pointSize = pointSize;
  }
  BwDialogItem ok;
  ok.style = WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON;
  ok.x = 5;
  ok.y = 5;
  ok.cx = 40;
  ok.cy = 14;
  ok.id = IDOK;
  ok.windowClass = BwDialogName{true, kDialogClassButton, {}};
  ok.title = BwDialogName{false, 0, u"OK"};
  t.items.push_back(ok);
  const std::vector<BYTE> bytes = BwWriteDialogTemplate(t);
  CBxDialog dialog;
  LOGFONTW font{};
  if (!dialog.CreateDlgIndirect(bytes.data(), bytes.size(), nullptr, nullptr)) {
    ADD_FAILURE() << "no dialog";
    return font;
  }
  auto* used = reinterpret_cast<HFONT>(SendMessageW(dialog.GetSafeHwnd(), WM_GETFONT, 0, 0));
  EXPECT_NE(used, nullptr);
  if (used) GetObjectW(used, sizeof font, &font);
  dialog.DestroyWindow();
  return font;
}

// On a double-byte system the old faces "MS Sans Serif" and "Helv", and a
// template without a font, take the system's dialog font (the stock GUI
// font's face); size 8 of an old face becomes the stock font's size, other
// sizes stay. Other faces, and the old faces elsewhere, are kept.
TEST_F(TemplateDialogs, OldTemplateFontsGiveWayToTheSystemFont) {
  LOGFONTW stock{};
  ASSERT_NE(GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof stock, &stock), 0);
  const std::u16string system(stock.lfFaceName);
  // Points to the pixel height the window layer makes (96 per inch).
  const auto height = [](int points) { return -((points * 96 + 36) / 72); };
  const int stockHeight = stock.lfHeight < 0 ? stock.lfHeight : -stock.lfHeight;
  struct Case {
    const char16_t* face;
    WORD size;
    bool doubleByte;
    std::u16string expectedFace;
    int expectedHeight;
  };
  const Case cases[] = {
      {u"MS Sans Serif", 8, true, system, stockHeight},
      {u"Helv", 8, true, system, stockHeight},
      {u"MS Sans Serif", 10, true, system, height(10)},
      {nullptr, 0, true, system, stockHeight},
      {nullptr, 0, false, system, stockHeight},
      {u"IPAGothic", 8, true, u"IPAGothic", height(8)},
      {u"MS Sans Serif", 8, false, u"MS Sans Serif", height(8)},
  };
  guard_.Reset(BwResetSystemMetrics);
  for (bool extended : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message()
                   << (c.face ? "face" : "none") << c.size << c.doubleByte << extended);
      BwSetSystemMetric(SM_DBCSENABLED, c.doubleByte ? 1 : 0);
      const LOGFONTW font = FontOfDialogFrom(c.face, c.size, extended);
      EXPECT_EQ(std::u16string(font.lfFaceName), c.expectedFace);
      EXPECT_EQ(font.lfHeight, c.expectedHeight);
    }
  }
}

// Dispatches the queued messages through the dialog's keyboard interface,
// as a modeless dialog's owner loop does.
void PumpDialog(CBxDialog& dialog) {
  MSG msg{};
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (dialog.PreTranslateMessage(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// The user drags the size grip: the dialog grows by the mouse's move, the
// anchored items follow and the grip stays in the corner.
TEST_F(TemplateDialogs, DraggingTheSizeGripResizesTheDialogAndMovesItsItems) {
  CBxDialog dialog(4003);
  dialog.SetOptionFlags(kDialogResizable, 0);
  ASSERT_TRUE(dialog.CreateModelessDialog());
  HWND hwnd = dialog.GetSafeHwnd();
  ShowWindow(hwnd, SW_SHOW);
  PumpDialog(dialog);
  HWND grip = dialog.SizeGrip();
  ASSERT_NE(grip, nullptr);
  const int ids[] = {100, 101, 102, 1};
  RECT before[4];
  for (int i = 0; i < 4; ++i) before[i] = PlaceIn(dialog, ids[i]);
  RECT frame{};
  GetWindowRect(hwnd, &frame);
  RECT g{};
  GetWindowRect(grip, &g);
  const POINT press{g.left + 4, g.top + 4};
  BwFeedMouseMove(press.x, press.y);
  BwFeedMouseButton(VK_LBUTTON, true);
  PumpDialog(dialog);
  BwFeedMouseMove(press.x + 20, press.y + 10);
  PumpDialog(dialog);
  BwFeedMouseMove(press.x + 40, press.y + 30);
  PumpDialog(dialog);
  BwFeedMouseButton(VK_LBUTTON, false);
  PumpDialog(dialog);
  RECT now{};
  GetWindowRect(hwnd, &now);
  EXPECT_EQ(now.left, frame.left);
  EXPECT_EQ(now.top, frame.top);
  EXPECT_EQ(now.right - now.left, frame.right - frame.left + 40);
  EXPECT_EQ(now.bottom - now.top, frame.bottom - frame.top + 30);
  struct Change {
    int left, top, right, bottom;
  };
  const Change changes[] = {{0, 0, 0, 0}, {0, 0, 40, 0}, {0, 0, 40, 30}, {40, 30, 40, 30}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(ids[i]);
    const RECT after = PlaceIn(dialog, ids[i]);
    EXPECT_EQ(after.left - before[i].left, changes[i].left);
    EXPECT_EQ(after.top - before[i].top, changes[i].top);
    EXPECT_EQ(after.right - before[i].right, changes[i].right);
    EXPECT_EQ(after.bottom - before[i].bottom, changes[i].bottom);
  }
  RECT client{};
  GetClientRect(hwnd, &client);
  const RECT place = ChildPlace(grip);
  EXPECT_EQ(place.right, client.right);
  EXPECT_EQ(place.bottom, client.bottom);
  // The drag is over: moving the mouse changes nothing.
  BwFeedMouseMove(press.x + 90, press.y + 90);
  PumpDialog(dialog);
  RECT later{};
  GetWindowRect(hwnd, &later);
  EXPECT_EQ(later.right - later.left, now.right - now.left);
  dialog.DestroyWindow();
}

// On systems without a wheel message of their own the wheel driver's
// registered message reaches the focused control as WM_MOUSEWHEEL, with the
// rotation in the high word and the held keys in the low word.
TEST_F(TemplateDialogs, OnOldSystemsTheWheelDriversMessageReachesTheFocusedControl) {
  WNDCLASSW probe{};
  probe.lpfnWndProc = ProbeProc;
  probe.hInstance = GetModuleHandleW(nullptr);
  probe.lpszClassName = u"BxWideProbe";
  ASSERT_NE(RegisterClassW(&probe), 0);
  guard_.AtEnd([] {
    UnregisterClassW(u"BxWideProbe", GetModuleHandleW(nullptr));
    ProbeWheels().clear();
    ProbeTexts().clear();
  });
  guard_.Reset(BwResetWindowsVersion);
  const UINT driver = RegisterWindowMessageW(u"MSWHEEL_ROLLMSG");
  struct Case {
    DWORD major, minor, platform;
    bool translated;
  };
  const Case cases[] = {
      {4, 10, VER_PLATFORM_WIN32_WINDOWS, true},  // Windows 98
      {3, 51, VER_PLATFORM_WIN32_NT, true},       // NT 3.51
      {4, 0, VER_PLATFORM_WIN32_NT, false},       // NT 4.0
      {5, 0, VER_PLATFORM_WIN32_NT, false},       // Windows 2000
      {4, 90, VER_PLATFORM_WIN32_WINDOWS, true},  // Windows Me
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.major << "." << c.minor << " " << c.platform);
    BwSetWindowsVersion(c.major, c.minor, 0, c.platform);
    ProbeWheels().clear();
    CBxDialog dialog(kWideTextDialog);
    ASSERT_TRUE(dialog.CreateModelessDialog());
    HWND hwnd = dialog.GetSafeHwnd();
    SetFocus(GetDlgItem(hwnd, 300));
    BwFeedKey(VK_SHIFT, true);
    SendMessageW(hwnd, driver, static_cast<WPARAM>(-120), MAKELPARAM(10, 20));
    BwFeedKey(VK_SHIFT, false);
    const std::vector<WPARAM> expected =
        c.translated ? std::vector<WPARAM>{MAKEWPARAM(MK_SHIFT, static_cast<WORD>(-120))}
                     : std::vector<WPARAM>{};
    EXPECT_EQ(ProbeWheels(), expected);
    dialog.DestroyWindow();
  }
}

namespace {

constexpr UINT kOutsideDialog = 4010;
constexpr UINT kOutsideOnlyDialog = 4011;
constexpr UINT kListStringsDialog = 4005;
constexpr CLSID kOutsideClass = com::MakeGuid("7C2E4F10-1A2B-4C3D-8E9F-0A1B2C3D4E5F");

// A dialog whose code reaches its built-in list box (when the template has
// one) and its outside control through wrappers; the outside control is
// bound when asked.
class OutsideDialog : public CBxDialog {
 public:
  explicit OutsideDialog(UINT id = kOutsideDialog) : CBxDialog(id) {}
  CBxAliasWnd list;
  CBxAliasWnd outside;
  bool bindOutside = true;

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    if (TemplateId() == kOutsideDialog) DDX_AliasWnd(dx, 105, list);
    if (bindOutside) DDX_AliasWnd(dx, 110, outside);
  }
};

class OutsideControls : public TemplateDialogs {
 protected:
  outside::RecordingControlClass registration_{kOutsideClass};
};

// Gives the core's module a control-container manager through the
// library's calls, in the core's module state; answers the one before.
COccManager* SetCoreOccManager(COccManager* manager) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return AfxSetOccManager(manager);
}

// A manager that fails the dialogs' own initialisation.
class FailingManager : public COccManager {
 public:
  BOOL CreateDlgControls(CWnd*, std::span<const BYTE>, COccDialogInfo*) override { return FALSE; }
};

// The dialog code that selects the third entry and reads it back.
LONG SelectThird(CBxAliasWnd& list) {
  list.SetListIndex(3);
  return list.GetListIndex();
}

}  // namespace

TEST_F(OutsideControls, TheContainerMakesTheOutsideControlAndItsItemRecordsTheSite) {
  OutsideDialog dialog;
  ASSERT_TRUE(dialog.CreateModelessDialog());
  HWND hwnd = dialog.GetSafeHwnd();
  ASSERT_EQ(registration_.Made().size(), 1u);
  outside::RecordingControl* control = registration_.Last();
  HWND outside = GetDlgItem(hwnd, 110);
  ASSERT_NE(outside, nullptr);
  EXPECT_EQ(FindNativeControl(outside), nullptr);
  EXPECT_NE(FindNativeControl(GetDlgItem(hwnd, 105)), nullptr);

  // The outside control's item took its window and records its site; the
  // built-in control's item is bound without one.
  auto* outsideItem = dynamic_cast<CBxDlgItemWindow*>(dialog.FindItem(110));
  ASSERT_NE(outsideItem, nullptr);
  EXPECT_EQ(outsideItem->GetSafeHwnd(), outside);
  EXPECT_TRUE(outsideItem->SiteBound());
  ASSERT_NE(outsideItem->ControlSite(), nullptr);
  EXPECT_EQ(outsideItem->ControlSite()->GetControlDispatch(), static_cast<IDispatch*>(control));
  auto* listItem = dynamic_cast<CBxDlgItemWindow*>(dialog.FindItem(105));
  ASSERT_NE(listItem, nullptr);
  EXPECT_TRUE(listItem->SiteBound());
  EXPECT_EQ(listItem->ControlSite(), nullptr);

  // The record the container did not take still fills the combo box.
  HWND combo = GetDlgItem(hwnd, 102);
  ASSERT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 1);
  char16_t text[16] = {};
  SendMessageW(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(std::u16string(text), u"gamma");

  // The same dialog code on the built-in list box and the outside control.
  EXPECT_EQ(dialog.outside.GetSafeHwnd(), outside);
  EXPECT_EQ(dialog.outside.GetControlUnknown(), static_cast<IDispatch*>(control));
  for (LPCWSTR entry : {u"a", u"b", u"c", u"d"}) dialog.list.AppendListItemObject(entry);
  EXPECT_EQ(SelectThird(dialog.list), 3);
  EXPECT_EQ(SelectThird(dialog.outside), 3);
  const auto& calls = control->Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].id, 14);
  EXPECT_EQ(calls[0].flags, DISPATCH_PROPERTYPUT);
  EXPECT_EQ(calls[1].id, 14);
  EXPECT_EQ(calls[1].flags, DISPATCH_PROPERTYGET);
  dialog.DestroyWindow();
  EXPECT_FALSE(IsWindow(outside));
}

// A dialog object run again: its wrapper is wired to the new run's control
// and site, not kept on the first run's control.
TEST_F(OutsideControls, ADialogRunAgainWiresItsWrapperToTheNewControl) {
  OutsideDialog dialog;
  ASSERT_TRUE(dialog.CreateModelessDialog());
  ASSERT_EQ(registration_.Made().size(), 1u);
  IDispatch* const firstControl = registration_.Last();
  dialog.DestroyWindow();
  ASSERT_EQ(dialog.outside.GetSafeHwnd(), nullptr);

  ASSERT_TRUE(dialog.CreateModelessDialog());
  ASSERT_EQ(registration_.Made().size(), 2u);
  outside::RecordingControl* control = registration_.Last();
  ASSERT_NE(static_cast<IDispatch*>(control), firstControl);
  EXPECT_EQ(dialog.outside.GetSafeHwnd(), GetDlgItem(dialog.GetSafeHwnd(), 110));
  EXPECT_EQ(dialog.outside.GetControlUnknown(), static_cast<IDispatch*>(control));
  ASSERT_NE(dialog.outside.GetControlSite(), nullptr);
  EXPECT_EQ(dialog.outside.GetControlSite()->GetControlDispatch(),
            static_cast<IDispatch*>(control));
  EXPECT_EQ(SelectThird(dialog.outside), 3);
  ASSERT_EQ(control->Calls().size(), 2u);
  EXPECT_EQ(control->Calls()[0].id, 14);
  dialog.DestroyWindow();
}

// The control moved its window away from the dialog before the dialog's
// code bound it: the binding still reaches the control through its site.
TEST_F(OutsideControls, BindingAReparentedOutsideControlWiresItToItsSite) {
  OutsideDialog dialog(kOutsideOnlyDialog);
  dialog.bindOutside = false;
  ASSERT_TRUE(dialog.CreateModelessDialog());
  HWND hwnd = dialog.GetSafeHwnd();
  HWND outside = GetDlgItem(hwnd, 110);
  ASSERT_NE(outside, nullptr);
  CWnd holder;
  ASSERT_TRUE(holder.CreateEx(0, nullptr, u"holder", WS_CHILD, 0, 0, 80, 40, hwnd, 77));
  SetParent(outside, holder.m_hWnd);

  dialog.bindOutside = true;
  ASSERT_TRUE(dialog.UpdateData(FALSE));
  EXPECT_EQ(dialog.outside.GetSafeHwnd(), outside);
  EXPECT_EQ(dialog.outside.GetControlUnknown(), static_cast<IDispatch*>(registration_.Last()));
  EXPECT_EQ(SelectThird(dialog.outside), 3);
  ASSERT_FALSE(registration_.Last()->Calls().empty());
  EXPECT_EQ(registration_.Last()->Calls().back().id, 14);
  holder.DestroyWindow();
  dialog.DestroyWindow();
}

// Running a dialog's initialisation data needs the module's control-
// container manager: without one, or when it fails, or when an outside
// control cannot be made, the dialog ends with -1.
TEST_F(TemplateDialogs, WithoutAWorkingContainerManagerTheDialogEndsWithMinusOne) {
  COccManager* const atLoad = SetCoreOccManager(nullptr);
  guard_.AtEnd([atLoad] { SetCoreOccManager(atLoad); });
  EXPECT_EQ(atLoad, AfxGetLibraryOccManager());  // given at load
  SetCoreOccManager(atLoad);

  // An outside control nobody serves.
  EXPECT_EQ(OutsideDialog(kOutsideOnlyDialog).DoModal(), -1);

  FailingManager failing;
  struct Case {
    const char* what;
    COccManager* manager;
  };
  for (const Case& c : {Case{"none", nullptr}, Case{"failing", &failing}}) {
    SCOPED_TRACE(c.what);
    SetCoreOccManager(c.manager);
    CBxDialog lists(kListStringsDialog);
    EXPECT_EQ(lists.DoModal(), -1);
    EXPECT_EQ(lists.GetSafeHwnd(), nullptr);
    // A dialog without initialisation data needs no manager.
    CBxDialog plain(kRoadDialog);
    EXPECT_TRUE(plain.CreateModelessDialog());
    plain.DestroyWindow();
  }
  SetCoreOccManager(AfxGetLibraryOccManager());
  CBxDialog lists(kListStringsDialog);
  EXPECT_TRUE(lists.CreateModelessDialog());
  lists.DestroyWindow();
}

namespace {

// A help engine that cannot be started: the Help command tells the user
// with the class library's box; a started one shows no box.
TEST_F(TemplateDialogs, HelpThatCannotBeStartedIsReported) {
  guard_.Reset(BwClearWinHelpCalls);
  std::vector<std::u16string> boxes;
  RecordMessageBoxes(boxes);
  RoadDialog dialog;
  ASSERT_TRUE(dialog.CreateModelessDialog());
  HWND hwnd = dialog.GetSafeHwnd();
  SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(9, BN_CLICKED), 0);
  EXPECT_TRUE(boxes.empty());
  const bool was = BwSetWinHelpAvailable(false);
  guard_.AtEnd([was] { BwSetWinHelpAvailable(was); });
  SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(9, BN_CLICKED), 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], u"ヘルプを起動できませんでした。");
  EXPECT_FALSE(dialog.WinHelp(12345, HELP_CONTEXT));
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_EQ(BwWinHelpCalls().size(), 3u);
  dialog.DestroyWindow();
}

// A busy state that records what it hears.
class RecordingFilter : public COleMessageFilter {
 public:
  void BeginBusyState() override {
    calls.push_back("begin");
    COleMessageFilter::BeginBusyState();
  }
  void EndBusyState() override {
    calls.push_back("end");
    COleMessageFilter::EndBusyState();
  }
  std::vector<std::string> calls;
};

// While the application serves an embedding or automation client, a modal
// run (from a template or built in code) is a busy time for its message
// filter; otherwise the filter hears nothing.
TEST_F(TemplateDialogs, AModalRunIsABusyTimeWhileServingAnotherProgram) {
  guard_.Keep(AfxGetAppModuleState()->m_pCurrentWinApp);
  CWinApp app(u"BusyTest", AfxGetAppModuleState());
  RecordingFilter filter;
  app.m_pMessageFilter = &filter;
  struct Case {
    LPCWSTR commandLine;
    UINT templateId;
    bool busy;
  };
  const Case cases[] = {
      {u"/Embedding", 4003, true}, {u"-Automation", 4003, true}, {u"", 4003, false},
      {u"/Embedding", 0, true},    {nullptr, 0, false},
  };
  bool busyInRun = false;
  guard_.AtEnd([] { BwSetDialogResponder(nullptr); });
  BwSetDialogResponder([&](CDialog&) {
    busyInRun = filter.IsBusy();
    return IDOK;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templateId);
    SCOPED_TRACE(c.busy);
    filter.calls.clear();
    busyInRun = false;
    app.m_lpCmdLine = c.commandLine;
    CBxDialog dialog(c.templateId);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(busyInRun, c.busy);
    const std::vector<std::string> expected =
        c.busy ? std::vector<std::string>{"begin", "end"} : std::vector<std::string>{};
    EXPECT_EQ(filter.calls, expected);
    EXPECT_FALSE(filter.IsBusy());
  }
  // A run that cannot be made ends its busy time too.
  app.m_lpCmdLine = u"/Embedding";
  filter.calls.clear();
  CBxDialog bad(kLongExtrasDialog);
  EXPECT_EQ(bad.DoModal(), -1);
  EXPECT_EQ(filter.calls, (std::vector<std::string>{"begin", "end"}));
  // Without a filter the run goes as ever.
  app.m_pMessageFilter = nullptr;
  CBxDialog plain(4003);
  EXPECT_EQ(plain.DoModal(), IDOK);
}

// PreInitDialog comes first in the initialisation: before the items are
// set up, the variables loaded and OnInitDialog.
class PreInitDialogRecorder : public RoadDialog {
 public:
  std::vector<std::string> order;
  bool itemsInitialisedBefore = true;
  std::u16string textBefore;

 protected:
  void PreInitDialog() override {
    order.push_back("pre");
    itemsInitialisedBefore = false;
    for (CBxDlgItem* item : Items()) itemsInitialisedBefore |= item->IsInitialised() != FALSE;
    char16_t text[16] = {};
    GetDlgItemTextW(m_hWnd, 101, text, 16);
    textBefore = text;
  }
  BOOL OnInitDialog() override {
    order.push_back("init");
    return TRUE;
  }
};

TEST_F(TemplateDialogs, PreInitDialogRunsBeforeTheItemsAndOnInitDialog) {
  PreInitDialogRecorder dialog;
  ASSERT_TRUE(dialog.CreateModelessDialog());
  EXPECT_EQ(dialog.order, (std::vector<std::string>{"pre", "init"}));
  EXPECT_FALSE(dialog.itemsInitialisedBefore);
  EXPECT_EQ(dialog.textBefore, u"");
  EXPECT_TRUE(dialog.FindItem(101)->IsInitialised());
  dialog.DestroyWindow();
}

// A dialog's template is looked for in the application's resource modules
// before the class library's own: once the first module (a one-button 4003)
// is loaded, it holds the dialog's template.
TEST_F(TemplateDialogs, TheResourceModulesComeBeforeTheClassLibrary) {
  AFX_MODULE_STATE state;
  state.m_hCurrentResourceHandle = GetModuleHandleW(nullptr);
  state.m_hCurrentInstanceHandle = GetModuleHandleW(nullptr);
  CBxWinApp app(nullptr, &state);
  AFX_MANAGE_STATE(&state);
  CBxDialog before(4003);
  ASSERT_TRUE(before.CreateModelessDialog());
  EXPECT_EQ(before.Items().size(), 4u);  // the test program's own 4003
  before.DestroyWindow();
  HMODULE first = core::LoadResourceModule("bwtestresfirst.dll");
  ASSERT_NE(first, nullptr);
  CBxDialog dialog(4003);
  ASSERT_TRUE(dialog.CreateModelessDialog());
  EXPECT_EQ(dialog.Items().size(), 1u);
  dialog.DestroyWindow();
  FreeLibrary(first);
  app.m_pResourceModules->Head()->module = nullptr;
}

}  // namespace

namespace {

constexpr UINT kLooksDialog = 4012;

// A system colour as a picture's pixel (0x00RRGGBB).
uint32_t PixelOfColor(COLORREF color) {
  return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

// Group boxes, labels and disabled (embossed) texts, all windowless, as the
// dialog paints them: no child windows, the picture as the reference.
TEST_F(TemplateDialogs, WindowlessGroupBoxesAndLabelsLookAsTheirReference) {
  CBxDialog dialog(kLooksDialog);
  ASSERT_TRUE(dialog.CreateModelessDialog());
  HWND hwnd = dialog.GetSafeHwnd();
  EXPECT_EQ(GetWindow(hwnd, GW_CHILD), nullptr);
  ASSERT_EQ(dialog.Items().size(), 14u);
  ShowWindow(hwnd, SW_SHOW);
  UpdateWindow(hwnd);
  const testsupport::Picture picture =
      testsupport::WrittenWindowPicture(hwnd, "windowless_looks.png");
  // The disabled label's text is embossed: the highlight copy shows one
  // pixel down and right of grey strokes.
  RECT grey{};
  dialog.FindItem(308)->GetWindowRect(&grey);
  const testsupport::Picture label = testsupport::PictureOfArea(hwnd, picture, grey);
  const uint32_t highlight = PixelOfColor(GetSysColor(COLOR_BTNHIGHLIGHT));
  const uint32_t grayText = PixelOfColor(GetSysColor(COLOR_GRAYTEXT));
  int embossed = 0;
  for (int y = 0; y + 1 < label.height; ++y) {
    for (int x = 0; x + 1 < label.width; ++x) {
      if (label.pixels[y * label.width + x] == grayText &&
          label.pixels[(y + 1) * label.width + x + 1] == highlight)
        ++embossed;
    }
  }
  EXPECT_GT(embossed, 0);
  EXPECT_TRUE(testsupport::MatchesReferencePicture(picture, "dialogs/windowless_looks.png"));
  dialog.DestroyWindow();
}

}  // namespace
