// Tabbed dialogs made from the test program's templates, run modally or
// modeless, driven by keys fed through the dialog's message loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AliasWnd.h"
#include "BxAccessibleItems.h"
#include "BxRadioGroup.h"
#include "BxTabbedDialog.h"
#include "ProcessStateGuard.h"
#include "ReportListView.h"
#include "WindowPicture.h"
#include "win/Dialog.h"
#include "win/Help.h"
#include "win/Input.h"
#include "win/Modules.h"
#include "win/Paint.h"
#include "win/Registry.h"
#include "win/WinEvents.h"
#include "win/Window.h"
#include "zidu/ModuleState.h"

namespace tabbed_test {
namespace {

constexpr UINT kTabbedDialog = 4101;
constexpr UINT kNoPlaceholderDialog = 4102;
constexpr UINT kSecondDialog = 4103;
constexpr UINT kGeneralPage = 4111;
constexpr UINT kColoursPage = 4112;
constexpr UINT kNotesPage = 4113;
constexpr UINT kFilesPage = 4114;
constexpr UINT kComboPage = 4115;
constexpr int kApplyId = 0x3021;
constexpr int kStripId = 0x7C00;
constexpr char16_t kAccessibilityKey[] = u"Software\\Brindlewax\\Common\\Accessibility";

void Press(BYTE key) {
  BwFeedKey(key, true);
  BwFeedKey(key, false);
}

void With(BYTE modifier, BYTE key) {
  BwFeedKey(modifier, true);
  Press(key);
  BwFeedKey(modifier, false);
}

void With2(BYTE first, BYTE second, BYTE key) {
  BwFeedKey(first, true);
  With(second, key);
  BwFeedKey(first, false);
}

void SetEventFlags(const DWORD* flags) {
  HKEY key = nullptr;
  if (!flags) {
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kAccessibilityKey, 0, KEY_ALL_ACCESS, &key) ==
        ERROR_SUCCESS) {
      RegDeleteValueW(key, u"EventFlags");
      RegCloseKey(key);
    }
    return;
  }
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kAccessibilityKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExW(key, u"EventFlags", 0, REG_DWORD, reinterpret_cast<const BYTE*>(flags),
                 sizeof *flags);
  RegCloseKey(key);
}

// Whether the dialogs and pages the tests make keep windowed items: every
// test runs once over windowless buttons and labels (the dialogs' default)
// and once over windows.
bool windowedItems = false;

class TabbedDialogs : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    windowedItems = GetParam();
    const HINSTANCE kept = AfxGetResourceHandle();
    guard_.AtEnd([kept] { AfxSetResourceHandle(kept); });
    AfxSetResourceHandle(GetModuleHandleW(nullptr));
    guard_.Reset([] {
      BwResetWindows();
      BwResetInput();
      BwSetDialogResponder(nullptr);
      BwClearWinEventLog();
      SetEventFlags(nullptr);
    });
    const DWORD help = SetFrameworkHelpFlags(0);
    guard_.AtEnd([help] { SetFrameworkHelpFlags(help); });
  }

  testsupport::ProcessStateGuard guard_;
};

INSTANTIATE_TEST_SUITE_P(Items, TabbedDialogs, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Windowed" : "Windowless";
                         });

class TestDialog : public CBxTabbedDialog {
 public:
  explicit TestDialog(UINT id = kTabbedDialog) : CBxTabbedDialog(id) {
    if (windowedItems) SetOptionFlags(kDialogNoWindowless, 0);
  }
};

class TestPage : public CBxTabbedPage {
 public:
  explicit TestPage(UINT templateId, UINT captionId = 0) : CBxTabbedPage(templateId, captionId) {
    if (windowedItems) SetOptionFlags(kDialogNoWindowless, 0);
  }
};

// The control id of the focused item, windowless or not.
int FocusedId() {
  HWND focus = GetFocus();
  CBxDlgItem* item = BxFocusItem();
  if (item && item->IsWindowless() && item->Dialog() && item->Dialog()->GetSafeHwnd() == focus)
    return static_cast<int>(item->Id());
  return GetDlgCtrlID(focus);
}

bool ItemEnabled(CBxDialog& dialog, UINT id) {
  CBxDlgItem* item = dialog.FindItem(id);
  return item && !(item->Style() & WS_DISABLED);
}

void EnableItem(CBxDialog& dialog, UINT id, BOOL enable) {
  if (CBxDlgItem* item = dialog.FindItem(id)) item->EnableWindow(enable);
}

// The pages of the road, each with the values its items show.
class GeneralPage : public TestPage {
 public:
  GeneralPage() : TestPage(kGeneralPage) {}
  CString name = CString(u"start");
  int bold = 0;
  bool valid = true;
  BOOL OnKillActive() override { return valid && TestPage::OnKillActive(); }

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, 202, name);
    DDX_Check(dx, 203, bold);
  }
};

class ColoursPage : public TestPage {
 public:
  ColoursPage() : TestPage(kColoursPage) {}
  int colour = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override { DDX_Radio(dx, 211, colour); }
};

class NotesPage : public TestPage {
 public:
  NotesPage() : TestPage(kNotesPage) {}
  CString note;

 protected:
  void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, 221, note); }
};

// A tabbed dialog that runs a list of steps, one once the keys of the one
// before were handled, recording the focused control's id before each.
class SteppedDialog : public TestDialog {
 public:
  explicit SteppedDialog(UINT id = kTabbedDialog) : TestDialog(id) {}

  std::vector<std::function<void(SteppedDialog&)>> steps;
  std::vector<int> focus;
  std::vector<int> active;

 protected:
  BOOL OnInitDialog() override {
    const BOOL result = CBxTabbedDialog::OnInitDialog();
    if (!steps.empty()) PostMessageW(m_hWnd, WM_APP, 0, 0);
    return result;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_APP) return CBxTabbedDialog::WindowProc(message, wParam, lParam);
    MSG pending;
    if (!PeekMessageW(&pending, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE) &&
        !PeekMessageW(&pending, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE) &&
        next_ < steps.size()) {
      focus.push_back(FocusedId());
      active.push_back(GetActiveIndex());
      steps[next_++](*this);
    }
    if (next_ <= steps.size()) PostMessageW(m_hWnd, WM_APP, 0, 0);
    return 0;
  }

 private:
  size_t next_ = 0;
};

// A page of three files in a report list view; it hears the view's
// notifications and keeps the focused row when its data is saved.
class FilesPage : public TestPage {
 public:
  static constexpr UINT kView = 231;
  FilesPage() : TestPage(kFilesPage) {}
  CBxReportListView view;
  std::vector<int> codes;
  int chosen = -1;

 protected:
  BOOL OnInitDialog() override {
    const BOOL result = TestPage::OnInitDialog();
    HWND list = ::GetDlgItem(m_hWnd, kView);
    char16_t name[] = u"Name";
    LVCOLUMNW column{LVCF_WIDTH | LVCF_TEXT, 0, 70, name, 0, 0};
    ::SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    column.cx = 50;
    ::SendMessageW(list, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
    for (const char16_t* text : {u"alpha.bwd", u"beta.bwd", u"gamma.bwd"}) {
      std::u16string kept = text;
      LVITEMW item{LVIF_TEXT, 99, 0, 0, 0, kept.data(), 0, 0, 0};
      ::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    view.SubclassWindow(list);
    return result;
  }
  void DoDataExchange(CDataExchange* dx) override {
    if (dx->m_bSaveAndValidate) chosen = view.GetFocusedItem();
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY && wParam == kView)
      codes.push_back(static_cast<int>(reinterpret_cast<const NMHDR*>(lParam)->code));
    return TestPage::WindowProc(message, wParam, lParam);
  }
};

// A page of a standard combo over four colours; it hears the combo's
// events and keeps the combo's text, read through the wrapper, when its
// data is saved.
class ComboPage : public TestPage {
 public:
  static constexpr UINT kCombo = 241;
  struct Event {
    DISPID id;
    std::vector<LONG> args;
    bool operator==(const Event&) const = default;
  };
  ComboPage() : TestPage(kComboPage) {}
  CBxAliasWnd combo;
  std::vector<Event> events;
  std::u16string saved;

 protected:
  BOOL OnInitDialog() override {
    const BOOL result = TestPage::OnInitDialog();
    // Each entry a text pointer that outlives the list.
    static const char16_t* const kEntries[] = {u"cherry", u"apricot", u"banana", u"apple"};
    HWND list = ::GetDlgItem(::GetDlgItem(m_hWnd, kCombo), 1);
    for (const char16_t* text : kEntries)
      ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    return result;
  }
  void DoDataExchange(CDataExchange* dx) override {
    DDX_AliasWnd(dx, kCombo, combo);
    if (dx->m_bSaveAndValidate) saved = combo.GetComboText().str();
  }
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override {
    // The combo's own events: 1 (typed) and 2 (chosen), not the stock ones.
    const auto* event = static_cast<const AFX_EVENT*>(extra);
    if (code == CN_EVENT && id == kCombo && (event->m_dispid == 1 || event->m_dispid == 2)) {
      Event seen{event->m_dispid, {}};
      const DISPPARAMS* p = event->m_pDispParams;
      for (UINT a = p ? p->cArgs : 0; a-- > 0;) seen.args.push_back(p->rgvarg[a].lVal);
      events.push_back(seen);
    }
    return TestPage::OnCmdMsg(id, code, extra, handlerInfo);
  }
};

// The road of one dialog whose pages hold a standard combo and a report
// list view and whose third tab is disabled: typing, a click on an entry,
// Ctrl+Tab, the arrows, clicks on the tabs and in the list, and Enter.
TEST_P(TabbedDialogs, TheRoadThroughAComboAReportListViewAndADisabledTab) {
  SteppedDialog dialog;
  auto* colour = new ComboPage;
  dialog.AddPage(colour);
  auto* files = new FilesPage;
  dialog.AddPage(files);
  dialog.AddPage(new NotesPage);
  dialog.EnablePage(2, FALSE);
  auto keys = [](std::function<void()> f) { return [f](SteppedDialog&) { f(); }; };
  auto clickTab = [](int tab) {
    return [tab](SteppedDialog& d) {
      const RECT r = d.TabControl().TabRect(tab);
      POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
      ClientToScreen(d.TabControl().GetSafeHwnd(), &p);
      BwFeedClick(p.x, p.y);
    };
  };
  auto clickEntry = [colour](int entry) {
    return [colour, entry](SteppedDialog&) {
      HWND list = ::GetDlgItem(::GetDlgItem(colour->GetSafeHwnd(), ComboPage::kCombo), 1);
      RECT line{};
      SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(entry),
                   reinterpret_cast<LPARAM>(&line));
      POINT p{line.left + 5, (line.top + line.bottom) / 2};
      ClientToScreen(list, &p);
      BwFeedClick(p.x, p.y);
    };
  };
  std::vector<int> selected;
  auto clickRow = [&selected, files](int row) {
    return [&selected, files, row](SteppedDialog&) {
      HWND list = files->view.GetSafeHwnd();
      selected.push_back(files->view.GetFocusedItem());
      RECT bounds{LVIR_BOUNDS, 0, 0, 0};
      SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row),
                   reinterpret_cast<LPARAM>(&bounds));
      RECT client{};
      GetClientRect(list, &client);
      // Right of the last column.
      POINT p{(bounds.right + client.right) / 2, (bounds.top + bounds.bottom) / 2};
      ClientToScreen(list, &p);
      BwFeedClick(p.x, p.y);
    };
  };
  int rowBeforeEnter = 0;
  std::u16string comboText, comboProperty;
  dialog.steps = {
      keys([] { Press('A'); }),                           // typed into the combo's edit
      keys([] { Press('P'); }),                           //
      clickEntry(1),                                      // "apricot": list sorted
      keys([] { With(VK_CONTROL, VK_TAB); }),             // the files page: its list
      keys([] { Press(VK_DOWN); }),                       // the first row
      keys([] { Press(VK_DOWN); }),                       // the second row
      clickTab(2),                                        // disabled: nothing
      clickTab(0),                                        // back to the combo's page
      keys([] { With(VK_CONTROL, VK_TAB); }),             // the files page again
      keys([] { With(VK_CONTROL, VK_TAB); }),             // past the disabled tab
      keys([] { With2(VK_CONTROL, VK_SHIFT, VK_TAB); }),  // back, past it
      clickRow(2),                                        // the third row
      [&](SteppedDialog&) {
        rowBeforeEnter = static_cast<int>(files->view.GetFocusedItem());
        CBxAliasWnd wrapper;
        if (wrapper.BindControlWindow(::GetDlgItem(colour->GetSafeHwnd(), ComboPage::kCombo))) {
          comboText = wrapper.GetComboText().str();
          CString text;
          wrapper.GetProperty(-517, VT_BSTR, &text);
          comboProperty = text.str();
        }
        Press(VK_RETURN);
      },
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  const int expectedActive[] = {0, 0, 0, 0, 1, 1, 1, 1, 0, 1, 0, 1, 1};
  EXPECT_EQ(dialog.active, std::vector<int>(std::begin(expectedActive), std::end(expectedActive)));
  EXPECT_EQ(dialog.focus[0], static_cast<int>(ComboPage::kCombo));
  EXPECT_EQ(dialog.focus[4], static_cast<int>(FilesPage::kView));
  // Typing fired event 1 twice; choosing "apricot" (second in the sorted
  // list) event 2 from no entry.
  const std::vector<ComboPage::Event> events = {{1, {}}, {1, {}}, {2, {0, 2}}};
  EXPECT_EQ(colour->events, events);
  EXPECT_EQ(comboText, u"apricot");
  EXPECT_EQ(comboProperty, u"apricot");
  EXPECT_EQ(colour->saved, u"apricot");
  EXPECT_EQ(selected, std::vector<int>{1});
  EXPECT_EQ(rowBeforeEnter, 2);
  EXPECT_EQ(files->chosen, 2);
  // The clicks and row changes in the list reached the page.
  for (UINT code : {static_cast<UINT>(NM_CLICK), LVN_ITEMCHANGED})
    EXPECT_NE(std::find(files->codes.begin(), files->codes.end(), static_cast<int>(code)),
              files->codes.end())
        << static_cast<int>(code);
}

// The dialog paints windowless buttons itself: each kind has its picture.
const char* RoadPictureName() {
  return windowedItems ? "tabbed_road.png" : "tabbed_road_windowless.png";
}

void AddRoadPages(CBxTabbedDialog& dialog) {
  dialog.AddPage(new GeneralPage);
  dialog.AddPage(new ColoursPage);
  dialog.AddPage(new NotesPage);
}

TEST_P(TabbedDialogs, TheRoadEndsWithOkAndEveryPageKeepsItsValues) {
  SteppedDialog dialog;
  AddRoadPages(dialog);
  testsupport::Picture picture;
  auto type = [](char16_t c) {
    return [c](SteppedDialog&) {
      SetWindowTextW(GetFocus(), u"");
      Press(static_cast<BYTE>(c));
    };
  };
  auto keys = [](std::function<void()> f) { return [f](SteppedDialog&) { f(); }; };
  dialog.steps = {
      type(u'X'),                              // the first page's edit
      keys([] { Press(VK_TAB); }),             // -> Bold
      keys([] { Press(VK_SPACE); }),           // checked
      keys([] { With(VK_CONTROL, VK_TAB); }),  // the second page: Red
      keys([] { Press(VK_DOWN); }),            // Green, checked
      [&picture](SteppedDialog& d) {           // the picture of the second page
        // The steps keep the queue busy: the window is painted before it
        // is taken.
        RedrawWindow(d.GetSafeHwnd(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        picture = testsupport::WrittenWindowPicture(d.GetSafeHwnd(), RoadPictureName());
      },
      keys([] { With(VK_CONTROL, VK_TAB); }),  // the third page: its edit
      type(u'Y'),                              //
      keys([] { Press(VK_TAB); }),             // out of the page: OK
      keys([] { Press(VK_TAB); }),             // Cancel (Apply is disabled)
      keys([] { Press(VK_TAB); }),             // the strip
      keys([] { Press(VK_TAB); }),             // into the page: its edit
      keys([] { Press(VK_RETURN); }),          // Enter in the page: OK
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  const int expectedFocus[] = {202, 202, 203, 203, 211, 212, 212, 221, 221, 1, 2, kStripId, 221};
  const int expectedActive[] = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 2, 2};
  EXPECT_EQ(dialog.focus, std::vector<int>(std::begin(expectedFocus), std::end(expectedFocus)));
  EXPECT_EQ(dialog.active, std::vector<int>(std::begin(expectedActive), std::end(expectedActive)));
  auto* general = static_cast<GeneralPage*>(dialog.GetPage(0));
  auto* colours = static_cast<ColoursPage*>(dialog.GetPage(1));
  auto* notes = static_cast<NotesPage*>(dialog.GetPage(2));
  EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(general->name)), u"x");
  EXPECT_EQ(general->bold, 1);
  EXPECT_EQ(colours->colour, 1);
  EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(notes->note)), u"y");
  EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
  ASSERT_GT(picture.width, 0);
  EXPECT_TRUE(
      testsupport::MatchesReferencePicture(picture, std::string("framework/") + RoadPictureName()));
}

TEST_P(TabbedDialogs, TheStripIsMadeFromThePlaceholderAndThePagesAreChildren) {
  TestDialog dialog(kTabbedDialog);
  AddRoadPages(dialog);
  ASSERT_TRUE(dialog.CreateModelessDialog());
  HWND strip = dialog.TabControl().GetSafeHwnd();
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(GetDlgItem(dialog.GetSafeHwnd(), kStripId), strip);
  EXPECT_EQ(dialog.PlaceholderIndex(), 0);
  // No window of the placeholder's class; the strip is first in the order,
  // the shown page directly behind it, then the template's items.
  EXPECT_EQ(GetWindow(dialog.GetSafeHwnd(), GW_CHILD), strip);
  ASSERT_NE(dialog.FirstItem(), nullptr);
  EXPECT_EQ(dialog.FirstItem()->GetSafeHwnd(), strip);
  ASSERT_NE(dialog.FirstItem()->Next(), nullptr);
  EXPECT_EQ(dialog.FirstItem()->Next()->GetSafeHwnd(), dialog.GetPage(0)->GetSafeHwnd());
  ASSERT_NE(dialog.FirstItem()->Next()->Next(), nullptr);
  EXPECT_EQ(dialog.FirstItem()->Next()->Next()->Id(), static_cast<UINT>(IDOK));
  // Over windowless items the buttons are items only.
  EXPECT_EQ(dialog.FindItem(IDOK)->IsWindowless(), !windowedItems);
  EXPECT_EQ(dialog.TabControl().TabCount(), 3);
  EXPECT_EQ(dialog.TabControl().TabText(1), u"Colours");
  EXPECT_EQ(dialog.GetActiveIndex(), 0);
  EXPECT_EQ(dialog.TabControl().CurrentTab(), 0);
  // Apply starts disabled although its template item is enabled.
  ASSERT_NE(dialog.FindItem(kApplyId), nullptr);
  EXPECT_FALSE(ItemEnabled(dialog, kApplyId));
  EXPECT_TRUE(ItemEnabled(dialog, IDOK));
  // The strip covers the placeholder's rectangle in width.
  RECT area{7, 7, 193, 107};
  MapDialogRect(dialog.GetSafeHwnd(), &area);
  RECT placed{};
  GetWindowRect(strip, &placed);
  MapWindowPoints(nullptr, dialog.GetSafeHwnd(), reinterpret_cast<POINT*>(&placed), 2);
  EXPECT_EQ(placed.left, area.left);
  EXPECT_EQ(placed.top, area.top);
  EXPECT_EQ(placed.right, area.right);
  EXPECT_EQ(placed.bottom - placed.top, dialog.TabControl().StripHeight());
  // The shown page lies under the strip inside the area.
  HWND page = dialog.GetPage(0)->GetSafeHwnd();
  RECT pageRect{};
  GetWindowRect(page, &pageRect);
  MapWindowPoints(nullptr, dialog.GetSafeHwnd(), reinterpret_cast<POINT*>(&pageRect), 2);
  EXPECT_EQ(pageRect.top, area.top + dialog.TabControl().StripHeight());
  EXPECT_EQ(pageRect.left, area.left + 1);
  EXPECT_LE(pageRect.bottom, area.bottom);
  EXPECT_EQ(GetParent(page), dialog.GetSafeHwnd());
  // Help ids of the tabs from the extras resource and by page template id.
  EXPECT_EQ(dialog.TabControl().TabHelpId(0), 5555u);
  EXPECT_EQ(dialog.TabControl().TabHelpId(2), 7777u);
  EXPECT_TRUE(dialog.SetItemHelpId(kColoursPage, 99));
  EXPECT_EQ(dialog.TabControl().TabHelpId(1), 99u);
  dialog.DestroyWindow();
}

TEST_P(TabbedDialogs, PagesGetTheChildStylesOfTheirMasks) {
  TestDialog dialog(kTabbedDialog);
  AddRoadPages(dialog);
  ASSERT_TRUE(dialog.CreateModelessDialog());
  // The second page is made but not shown yet: disabled and hidden.
  CBxTabbedPage* page = dialog.GetPage(1);
  ASSERT_TRUE(page->CreatePage());
  EXPECT_TRUE(page->Initialised());
  const DWORD templateStyle = 0x80C800C0;
  const DWORD expected = (templateStyle & ~0x80CF0080u) | 0x4C030000u;
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(page->GetSafeHwnd(), GWL_STYLE)), expected);
  const DWORD exStyle = static_cast<DWORD>(GetWindowLongW(page->GetSafeHwnd(), GWL_EXSTYLE));
  EXPECT_TRUE(exStyle & WS_EX_CONTROLPARENT);
  EXPECT_FALSE(exStyle & 0x100u);  // WS_EX_WINDOWEDGE
  // The shown page is enabled and visible.
  const DWORD shown =
      static_cast<DWORD>(GetWindowLongW(dialog.GetPage(0)->GetSafeHwnd(), GWL_STYLE));
  EXPECT_EQ(shown & (WS_VISIBLE | WS_DISABLED | WS_CHILD), WS_VISIBLE | WS_CHILD);
  dialog.DestroyWindow();
}

TEST_P(TabbedDialogs, ATemplateWithoutPlaceholderStillMakesTheStripWithAnEmptyRectangle) {
  TestDialog dialog(kNoPlaceholderDialog);
  dialog.AddPage(new NotesPage);
  ASSERT_TRUE(dialog.CreateModelessDialog());
  HWND strip = dialog.TabControl().GetSafeHwnd();
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(dialog.PlaceholderIndex(), -1);
  RECT r{};
  GetWindowRect(strip, &r);
  EXPECT_LE(r.right, r.left);
  // The template's own item is still there.
  EXPECT_NE(dialog.FindItem(IDOK), nullptr);
  dialog.DestroyWindow();
}

TEST_P(TabbedDialogs, EveryPlaceholderIsDroppedAndTheFirstDecides) {
  TestDialog dialog(kSecondDialog);
  AddRoadPages(dialog);
  ASSERT_TRUE(dialog.CreateModelessDialog());
  EXPECT_EQ(dialog.PlaceholderIndex(), 1);
  EXPECT_EQ(dialog.TabStyle(), 0x8000u);  // TCS_FOCUSNEVER
  EXPECT_EQ(GetDlgItem(dialog.GetSafeHwnd(), 0x7C01), nullptr);
  EXPECT_EQ(dialog.FindItem(0x7C01), nullptr);
  HWND strip = dialog.TabControl().GetSafeHwnd();
  // Behind the label, out of the tab order.
  ASSERT_NE(dialog.FindItem(100), nullptr);
  ASSERT_NE(dialog.FindItem(100)->Next(), nullptr);
  EXPECT_EQ(dialog.FindItem(100)->Next()->GetSafeHwnd(), strip);
  EXPECT_FALSE(GetWindowLongW(strip, GWL_STYLE) & WS_TABSTOP);
  RECT area{7, 12, 193, 107};
  MapDialogRect(dialog.GetSafeHwnd(), &area);
  RECT placed{};
  GetWindowRect(strip, &placed);
  MapWindowPoints(nullptr, dialog.GetSafeHwnd(), reinterpret_cast<POINT*>(&placed), 2);
  EXPECT_EQ(placed.top, area.top);
  dialog.DestroyWindow();
}

// A template of a tabbed dialog: a label, the placeholder and a button
// with two bytes of creation data, in either form.
std::vector<BYTE> TabbedTemplate(bool extended) {
  BwDialogTemplate t;
  t.extended = extended;
  t.style = WS_POPUP | DS_SETFONT;
  t.cx = 200;
  t.cy = 120;
  t.title = u"Bad input";
  t.pointSize = 9;
  t.face = u"MS UI Gothic";
  BwDialogItem label;
  label.style = WS_CHILD | WS_VISIBLE;
  label.cx = 40;
  label.cy = 10;
  label.id = 100;
  label.windowClass = BwDialogName{true, 0x0082, {}};
  label.title = BwDialogName{false, 0, u"Label"};
  BwDialogItem strip = label;
  strip.id = kStripId;
  strip.y = 12;
  strip.cx = 180;
  strip.cy = 90;
  strip.windowClass = BwDialogName{false, 0, u"BxTb"};
  strip.title = BwDialogName{false, 0, u""};
  BwDialogItem button = label;
  button.id = IDOK;
  button.windowClass = BwDialogName{true, 0x0080, {}};
  button.title = BwDialogName{false, 0, u"OK"};
  button.creationData = {0x12, 0x34};
  t.items = {label, strip, button};
  return BwWriteDialogTemplate(t);
}

// The template in a block of its own exact size, so that reading past it
// is caught.
BOOL CreateFromBytes(CBxTabbedDialog& dialog, const std::vector<BYTE>& bytes, size_t size) {
  std::unique_ptr<BYTE[]> block(new BYTE[std::max<size_t>(size, 1)]);
  std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size), block.get());
  return dialog.CreateDlgIndirect(block.get(), size, nullptr, GetModuleHandleW(nullptr));
}

// Templates cut short, or whose item count or an item's creation data
// reaches past their end, make no dialog; whole ones do.
TEST_P(TabbedDialogs, TemplatesThatPassTheirEndAreRefused) {
  for (bool extended : {false, true}) {
    SCOPED_TRACE(extended);
    const std::vector<BYTE> whole = TabbedTemplate(extended);
    {
      TestDialog dialog;
      ASSERT_TRUE(CreateFromBytes(dialog, whole, whole.size()));
      EXPECT_EQ(dialog.PlaceholderIndex(), 1);
      EXPECT_NE(dialog.FindItem(IDOK), nullptr);
      dialog.DestroyWindow();
    }
    for (size_t size = 0; size < whole.size(); ++size) {
      TestDialog dialog;
      EXPECT_FALSE(CreateFromBytes(dialog, whole, size)) << size;
      EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
    }
    // The item count (after the styles) claims a fourth item.
    std::vector<BYTE> counted = whole;
    counted[extended ? 16 : 8] = 4;
    // The last item's creation data (its last two bytes and the length
    // before them) claims 0x40 bytes.
    std::vector<BYTE> longer = whole;
    longer[longer.size() - 4] = 0x40;
    for (const std::vector<BYTE>* bad : {&counted, &longer}) {
      TestDialog dialog;
      EXPECT_FALSE(CreateFromBytes(dialog, *bad, bad->size()));
      EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
    }
  }
}

TEST_P(TabbedDialogs, APageThatRefusesToBeLeftStaysActiveWithItsTabSelected) {
  SteppedDialog dialog;
  AddRoadPages(dialog);
  static_cast<GeneralPage*>(dialog.GetPage(0))->valid = false;
  int tabAfter = -2;
  bool secondShown = true;
  dialog.steps = {
      [](SteppedDialog&) { With(VK_CONTROL, VK_TAB); },
      [&](SteppedDialog& d) {
        // A click on the strip's second tab is refused the same way.
        d.TabControl().SelectTab(1);
        tabAfter = d.TabControl().CurrentTab();
        CBxTabbedPage* second = d.GetPage(1);
        secondShown = second->GetSafeHwnd() && IsWindowVisible(second->GetSafeHwnd());
        Press(VK_ESCAPE);
      },
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.active, (std::vector<int>{0, 0}));
  EXPECT_EQ(tabAfter, 0);
  EXPECT_FALSE(secondShown);
}

TEST_P(TabbedDialogs, CtrlAltDigitsActivateTheirPages) {
  struct Case {
    int pages;
    BYTE digit;
    int active;
  };
  // '0' is the tenth page; a digit past the pages changes nothing.
  const Case cases[] = {{3, '3', 2}, {3, '2', 1}, {10, '0', 9}, {10, '9', 8}, {3, '5', 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digit);
    SteppedDialog dialog;
    for (int i = 0; i < c.pages; ++i) dialog.AddPage(new NotesPage);
    dialog.steps = {
        [&c](SteppedDialog&) { With2(VK_CONTROL, VK_MENU, c.digit); },
        [](SteppedDialog&) { Press(VK_ESCAPE); },
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(dialog.active.size(), 2u);
    EXPECT_EQ(dialog.active[1], c.active);
    // The focus went into the page shown.
    EXPECT_EQ(dialog.focus[1], 221);
  }
}

TEST_P(TabbedDialogs, CtrlTabWrapsOverTheEnabledTabsOnly) {
  SteppedDialog dialog;
  for (int i = 0; i < 4; ++i) dialog.AddPage(new NotesPage);
  // Disabled before the window exists, kept for the tabs.
  EXPECT_TRUE(dialog.EnablePage(0, FALSE));
  EXPECT_TRUE(dialog.EnablePage(3, FALSE));
  EXPECT_FALSE(dialog.EnablePage(3, FALSE));
  dialog.steps = {
      [](SteppedDialog& d) { d.SetActivePage(1); },
      [](SteppedDialog&) { With(VK_CONTROL, VK_TAB); },             // 1 -> 2
      [](SteppedDialog&) { With(VK_CONTROL, VK_TAB); },             // 2 -> 1 (3, 0 off)
      [](SteppedDialog&) { With2(VK_CONTROL, VK_SHIFT, VK_TAB); },  // 1 -> 2 backwards
      [](SteppedDialog&) { Press(VK_ESCAPE); },
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // The first page shown is the first one, though its tab is disabled.
  EXPECT_EQ(dialog.active, (std::vector<int>{0, 1, 2, 1, 2}));
  EXPECT_FALSE(dialog.IsPageEnabled(0));
  EXPECT_TRUE(dialog.IsPageEnabled(1));
}

TEST_P(TabbedDialogs, CtrlTabWithTheStripDisabledMovesLikeTab) {
  SteppedDialog dialog;
  AddRoadPages(dialog);
  dialog.steps = {
      [](SteppedDialog& d) { EnableWindow(d.TabControl().GetSafeHwnd(), FALSE); },
      [](SteppedDialog&) { With(VK_CONTROL, VK_TAB); },  // the edit -> Bold
      [](SteppedDialog&) { Press(VK_ESCAPE); },
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.active, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(dialog.focus, (std::vector<int>{202, 202, 203}));
}

TEST_P(TabbedDialogs, EnterInAPageDoesNothingWhileOkIsDisabled) {
  struct Case {
    bool okEnabled;
    INT_PTR result;
  };
  for (const Case& c : {Case{false, IDCANCEL}, Case{true, IDOK}}) {
    SCOPED_TRACE(c.okEnabled);
    SteppedDialog dialog;
    AddRoadPages(dialog);
    bool stillRunning = false;
    dialog.steps = {
        [&c](SteppedDialog& d) {
          EnableItem(d, IDOK, c.okEnabled);
          Press(VK_RETURN);  // in the first page's edit
        },
        [&stillRunning](SteppedDialog& d) {
          stillRunning = true;
          Press(VK_ESCAPE);
        },
    };
    EXPECT_EQ(dialog.DoModal(), c.result);
    EXPECT_EQ(stillRunning, !c.okEnabled);
  }
}

TEST_P(TabbedDialogs, AnAddedTabRaisesACreateEventWhenEventFlagsAllowIt) {
  struct Case {
    DWORD flags;
    bool raised;
  };
  for (const Case& c : {Case{3, true}, Case{0, false}, Case{2, false}}) {
    SCOPED_TRACE(c.flags);
    SetEventFlags(&c.flags);
    TestDialog dialog(kTabbedDialog);
    AddRoadPages(dialog);
    ASSERT_TRUE(dialog.CreateModelessDialog());
    BwClearWinEventLog();
    dialog.AddPage(new NotesPage);
    bool found = false;
    for (const BwWinEvent& e : BwWinEventLog())
      if (e.event == EVENT_OBJECT_CREATE && e.hwnd == dialog.TabControl().GetSafeHwnd() &&
          e.idChild == 4)
        found = true;
    EXPECT_EQ(found, c.raised);
    EXPECT_EQ(dialog.TabControl().TabCount(), 4);
    dialog.DestroyWindow();
  }
}

TEST_P(TabbedDialogs, RemovingTheActiveLastPageActivatesTheFirst) {
  TestDialog dialog(kTabbedDialog);
  AddRoadPages(dialog);
  ASSERT_TRUE(dialog.CreateModelessDialog());
  ASSERT_TRUE(dialog.SetActivePage(2));
  EXPECT_EQ(dialog.GetActiveIndex(), 2);
  dialog.RemovePage(2);
  EXPECT_EQ(dialog.PageCount(), 2);
  EXPECT_EQ(dialog.TabControl().TabCount(), 2);
  EXPECT_EQ(dialog.GetActiveIndex(), 0);
  EXPECT_EQ(dialog.TabControl().CurrentTab(), 0);
  // Shown (the modeless dialog itself stays hidden).
  EXPECT_TRUE(GetWindowLongW(dialog.GetPage(0)->GetSafeHwnd(), GWL_STYLE) & WS_VISIBLE);
  // The strip takes the focus from the removed page.
  EXPECT_EQ(GetFocus(), dialog.TabControl().GetSafeHwnd());
  // A page before the active one moves the active index down.
  ASSERT_TRUE(dialog.SetActivePage(1));
  dialog.RemovePage(0);
  EXPECT_EQ(dialog.GetActiveIndex(), 0);
  EXPECT_EQ(dialog.TabControl().TabText(0), u"Colours");
  dialog.RemovePage(5);  // nothing
  EXPECT_EQ(dialog.PageCount(), 1);
  dialog.DestroyWindow();
}

TEST_P(TabbedDialogs, AModelessDialogStaysOnOkButTheActivePageSavesItsData) {
  TestDialog dialog(kTabbedDialog);
  AddRoadPages(dialog);
  ASSERT_TRUE(dialog.CreateModelessDialog());
  SetWindowTextW(GetDlgItem(dialog.GetPage(0)->GetSafeHwnd(), 202), u"kept");
  SendMessageW(dialog.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_TRUE(IsWindow(dialog.GetSafeHwnd()));
  EXPECT_EQ(
      std::u16string(static_cast<LPCWSTR>(static_cast<GeneralPage*>(dialog.GetPage(0))->name)),
      u"kept");
  dialog.DestroyWindow();
}

TEST_P(TabbedDialogs, TheTabAreaFollowsTheStripsLayoutWord) {
  TestDialog dialog(kSecondDialog);
  AddRoadPages(dialog);
  ASSERT_TRUE(dialog.CreateModelessDialog());
  HWND strip = dialog.TabControl().GetSafeHwnd();
  HWND page = dialog.GetPage(0)->GetSafeHwnd();
  auto placed = [&dialog](HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, dialog.GetSafeHwnd(), reinterpret_cast<POINT*>(&r), 2);
    return r;
  };
  const RECT stripBefore = placed(strip), pageBefore = placed(page);
  RECT frame{};
  GetWindowRect(dialog.GetSafeHwnd(), &frame);
  MoveWindow(dialog.GetSafeHwnd(), frame.left, frame.top, frame.right - frame.left + 40,
             frame.bottom - frame.top + 30, TRUE);
  const RECT stripAfter = placed(strip), pageAfter = placed(page);
  // Stretched right and down: the strip widens, the page grows both ways.
  EXPECT_EQ(stripAfter.left, stripBefore.left);
  EXPECT_EQ(stripAfter.right, stripBefore.right + 40);
  EXPECT_EQ(stripAfter.bottom - stripAfter.top, stripBefore.bottom - stripBefore.top);
  EXPECT_EQ(pageAfter.top, pageBefore.top);
  EXPECT_EQ(pageAfter.right, pageBefore.right + 40);
  EXPECT_EQ(pageAfter.bottom, pageBefore.bottom + 30);
  dialog.DestroyWindow();
}

// Whoever places the strip's window moves the page after it: under the
// strip, 3 narrower and the strip height plus 4 lower, with the same flags,
// and the dialog repaints around the strip unless SWP_NOREDRAW is given.
// A window after the strip that is no page stays where it is.
TEST_P(TabbedDialogs, PlacingTheStripMovesThePageAfterIt) {
  TestDialog dialog(kSecondDialog);
  AddRoadPages(dialog);
  ASSERT_TRUE(dialog.CreateModelessDialog());
  HWND strip = dialog.TabControl().GetSafeHwnd();
  HWND page = dialog.GetPage(0)->GetSafeHwnd();
  ASSERT_EQ(GetWindow(strip, GW_HWNDNEXT), page);
  auto placed = [&dialog](HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, dialog.GetSafeHwnd(), reinterpret_cast<POINT*>(&r), 2);
    return r;
  };
  struct Case {
    UINT flags;
    bool repainted;
  };
  for (const Case& c : {Case{SWP_NOZORDER | SWP_NOACTIVATE, true},
                        Case{SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW, false}}) {
    SCOPED_TRACE(c.flags);
    ValidateRect(dialog.GetSafeHwnd(), nullptr);
    ASSERT_TRUE(SetWindowPos(strip, nullptr, 20, 30, 200, 150, c.flags));
    const int height = dialog.TabControl().StripHeight();
    ASSERT_GT(height, 1);
    const RECT r = placed(page);
    EXPECT_EQ(r.left, 21);
    EXPECT_EQ(r.top, 30 + height);
    EXPECT_EQ(r.right - r.left, 197);
    EXPECT_EQ(r.bottom - r.top, 150 - height - 4);
    // The strip's own new height repaints where it was; only the change
    // itself repaints above it.
    RECT update{};
    GetUpdateRect(dialog.GetSafeHwnd(), &update, FALSE);
    if (c.repainted) {
      EXPECT_LE(update.left, 19);
      EXPECT_LE(update.top, 30 - height);
      EXPECT_GE(update.right, 222);
      EXPECT_GE(update.bottom, 184);
    } else {
      EXPECT_TRUE(IsRectEmpty(&update) || update.top >= 30);
    }
    // Moved back out of the way: the next case moves it again.
    SetWindowPos(page, nullptr, 0, 0, 10, 10, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Another window put between the strip and the page stays where it is.
  HWND other = CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE, 5, 5, 30, 20,
                               dialog.GetSafeHwnd(), nullptr, nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  SetWindowPos(other, strip, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ASSERT_EQ(GetWindow(strip, GW_HWNDNEXT), other);
  SetWindowPos(strip, nullptr, 40, 50, 180, 120, SWP_NOZORDER | SWP_NOACTIVATE);
  const RECT r = placed(other);
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.top, 5);
  EXPECT_EQ(r.right, 35);
  EXPECT_EQ(r.bottom, 25);
  dialog.DestroyWindow();
}

TEST_P(TabbedDialogs, CancelAsksTheActivePageAndCloseCancels) {
  class StubbornPage : public NotesPage {
   public:
    bool agree = false;
    BOOL OnQueryCancel() override { return agree; }
  };
  SteppedDialog dialog;
  auto* page = new StubbornPage;
  dialog.AddPage(page);
  bool stillRunning = false;
  dialog.steps = {
      [](SteppedDialog&) { Press(VK_ESCAPE); },  // refused by the page
      [&stillRunning, page](SteppedDialog& d) {
        stillRunning = true;
        page->agree = true;
        PostMessageW(d.GetSafeHwnd(), WM_CLOSE, 0, 0);
      },
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(stillRunning);
}

TEST_P(TabbedDialogs, ADerivedDialogNamesThePageShownFirst) {
  class ThirdFirst : public TestDialog {
   public:
    ThirdFirst() : TestDialog(kTabbedDialog) {}

   protected:
    int GetInitialPage() override { return 2; }
  };
  ThirdFirst dialog;
  AddRoadPages(dialog);
  ASSERT_TRUE(dialog.CreateModelessDialog());
  EXPECT_EQ(dialog.GetActiveIndex(), 2);
  EXPECT_EQ(dialog.TabControl().CurrentTab(), 2);
  // Only the shown page was made; the focus is in it.
  EXPECT_FALSE(dialog.PageExists(0));
  EXPECT_TRUE(dialog.PageExists(2));
  EXPECT_EQ(FocusedId(), 221);
  dialog.DestroyWindow();
}

TEST_P(TabbedDialogs, ArrowKeysOnTheStripSwitchPagesAndKeepTheFocusThere) {
  SteppedDialog dialog;
  AddRoadPages(dialog);
  dialog.steps = {
      [](SteppedDialog&) { With(VK_SHIFT, VK_TAB); },  // the edit -> the strip
      [](SteppedDialog&) { Press(VK_RIGHT); },         // the second page
      [](SteppedDialog&) { Press(VK_RIGHT); },         // the third
      [](SteppedDialog&) { Press(VK_LEFT); },          // the second again
      [](SteppedDialog&) { Press(VK_TAB); },           // into the page: Red
      [](SteppedDialog&) { Press(VK_ESCAPE); },
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.active, (std::vector<int>{0, 0, 1, 2, 1, 1}));
  EXPECT_EQ(dialog.focus, (std::vector<int>{202, kStripId, kStripId, kStripId, kStripId, 211}));
}

// While the focus is on an item of a page, the tabbed dialog's default
// button shows as default; a focused push button shows as default itself.
TEST_P(TabbedDialogs, TheDialogsDefaultButtonShowsWhileTheFocusIsInAPage) {
  SteppedDialog dialog;
  AddRoadPages(dialog);
  std::vector<std::pair<bool, bool>> looks;  // OK, Cancel showing as default
  const auto look = [&looks](SteppedDialog& d) {
    const auto showsDefault = [&d](UINT id) {
      return (d.FindItem(id)->DlgCode() & DLGC_DEFPUSHBUTTON) != 0;
    };
    looks.emplace_back(showsDefault(IDOK), showsDefault(IDCANCEL));
  };
  dialog.steps = {
      [&](SteppedDialog& d) {
        look(d);
        Press(VK_TAB);
      },  // the edit -> Bold
      [&](SteppedDialog& d) {
        look(d);
        Press(VK_TAB);
      },  // -> OK
      [&](SteppedDialog& d) {
        look(d);
        Press(VK_TAB);
      },  // -> Cancel
      [&](SteppedDialog& d) {
        look(d);
        With(VK_SHIFT, VK_TAB);
      },  // -> OK
      [&](SteppedDialog& d) {
        look(d);
        With(VK_SHIFT, VK_TAB);
      },  // -> Bold
      [&](SteppedDialog& d) {
        look(d);
        Press(VK_ESCAPE);
      },
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.focus, (std::vector<int>{202, 203, IDOK, IDCANCEL, IDOK, 203}));
  const std::vector<std::pair<bool, bool>> expected = {{true, false}, {true, false}, {true, false},
                                                       {false, true}, {true, false}, {true, false}};
  EXPECT_EQ(looks, expected);
}

TEST_P(TabbedDialogs, APageCaptionComesFromItsStringOrItsTemplate) {
  struct Case {
    UINT templateId;
    UINT captionId;
    const char16_t* caption;
  };
  const Case cases[] = {
      {kNotesPage, 4150, u"Shapes"}, {kNotesPage, 0, u"Notes"}, {kColoursPage, 0, u"Colours"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.captionId);
    TestDialog dialog(kTabbedDialog);
    dialog.AddPage(new TestPage(c.templateId, c.captionId));
    EXPECT_EQ(dialog.GetPage(0)->Caption(), c.caption);
    EXPECT_EQ(dialog.TabControl().TabText(0), c.caption);
    // A new title reaches the tab.
    EXPECT_TRUE(dialog.SetPageTitle(0, u"Renamed"));
    EXPECT_EQ(dialog.TabControl().TabText(0), u"Renamed");
    EXPECT_FALSE(dialog.SetPageTitle(1, u"None"));
  }
  {
    // The strip's own message renames the page too.
    TestDialog dialog(kTabbedDialog);
    AddRoadPages(dialog);
    ASSERT_TRUE(dialog.CreateModelessDialog());
    char text[] = "Shapes";
    TCITEMA item{TCIF_TEXT, 0, 0, text, 0, 0, 0};
    EXPECT_EQ(SendMessageW(dialog.TabControl().GetSafeHwnd(), TCM_SETITEMA, 1,
                           reinterpret_cast<LPARAM>(&item)),
              1);
    EXPECT_EQ(dialog.GetPage(1)->Caption(), u"Shapes");
    EXPECT_EQ(dialog.GetPage(0)->Caption(), u"General");
    dialog.DestroyWindow();
  }
  // A caption given as text, or none for the template's title.
  TestDialog dialog(kTabbedDialog);
  dialog.AddPage(new CBxTabbedPage(kNotesPage, u"Given"));
  dialog.AddPage(new CBxTabbedPage(kColoursPage, static_cast<const char16_t*>(nullptr)));
  EXPECT_EQ(dialog.TabControl().TabText(0), u"Given");
  EXPECT_EQ(dialog.TabControl().TabText(1), u"Colours");
}

TEST_P(TabbedDialogs, ADisabledPageLosesItsWindowsInputAndCannotBeShown) {
  TestDialog dialog(kTabbedDialog);
  AddRoadPages(dialog);
  ASSERT_TRUE(dialog.CreateModelessDialog());
  ASSERT_TRUE(dialog.SetActivePage(1));
  ASSERT_TRUE(dialog.SetActivePage(0));
  HWND second = dialog.GetPage(1)->GetSafeHwnd();
  ASSERT_NE(second, nullptr);
  // Hidden when left (the modeless dialog itself is hidden too).
  EXPECT_FALSE(GetWindowLongW(second, GWL_STYLE) & WS_VISIBLE);
  EXPECT_TRUE(dialog.EnablePage(1, FALSE));  // it was enabled
  EXPECT_FALSE(IsWindowEnabled(second));
  EXPECT_FALSE(dialog.TabControl().IsTabEnabled(1));
  EXPECT_FALSE(dialog.SetActivePage(1));
  EXPECT_EQ(dialog.GetActiveIndex(), 0);
  EXPECT_FALSE(dialog.EnablePage(1, TRUE));  // it was disabled
  EXPECT_TRUE(IsWindowEnabled(second));
  EXPECT_TRUE(dialog.SetActivePage(1));
  EXPECT_EQ(dialog.GetActiveIndex(), 1);
  // The shown page's item goes directly behind the strip's.
  EXPECT_EQ(dialog.FirstItem()->Next()->GetSafeHwnd(), second);
  EXPECT_FALSE(dialog.SetActivePage(3));
  EXPECT_FALSE(dialog.SetActivePageByPointer(nullptr));
  dialog.DestroyWindow();
}

TEST_P(TabbedDialogs, EscapeInAPageDoesNothingWhileCancelIsDisabled) {
  SteppedDialog dialog;
  AddRoadPages(dialog);
  bool stillRunning = false;
  dialog.steps = {
      [](SteppedDialog& d) {
        EnableItem(d, IDCANCEL, FALSE);
        Press(VK_ESCAPE);  // in the first page's edit
      },
      [&stillRunning](SteppedDialog&) {
        stillRunning = true;
        Press(VK_RETURN);
      },
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(stillRunning);
}

TEST_P(TabbedDialogs, RemovingTheActiveMiddlePageActivatesTheNext) {
  TestDialog dialog(kTabbedDialog);
  AddRoadPages(dialog);
  ASSERT_TRUE(dialog.CreateModelessDialog());
  ASSERT_TRUE(dialog.SetActivePage(1));
  dialog.RemovePage(1);
  ASSERT_EQ(dialog.PageCount(), 2);
  // The former third page, now the second, is shown.
  EXPECT_EQ(dialog.GetActiveIndex(), 1);
  EXPECT_EQ(dialog.TabControl().CurrentTab(), 1);
  ASSERT_NE(dialog.GetActivePage(), nullptr);
  EXPECT_EQ(dialog.GetActivePage()->Caption(), u"Notes");
  EXPECT_TRUE(GetWindowLongW(dialog.GetActivePage()->GetSafeHwnd(), GWL_STYLE) & WS_VISIBLE);
  dialog.DestroyWindow();
}

// Removing the active page hands over to the next tab that can be shown,
// past a disabled one; when none can, no page shows and the strip has no
// current tab.
TEST_P(TabbedDialogs, RemovingTheActivePageSkipsDisabledTabs) {
  struct Case {
    std::vector<int> disabled;
    int active;
    const char16_t* caption;
  };
  const Case cases[] = {{{2}, 0, u"General"}, {{0, 2}, -1, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.active);
    TestDialog dialog(kTabbedDialog);
    AddRoadPages(dialog);
    ASSERT_TRUE(dialog.CreateModelessDialog());
    ASSERT_TRUE(dialog.SetActivePage(1));
    for (int page : c.disabled) dialog.EnablePage(page, FALSE);
    dialog.RemovePage(1);
    ASSERT_EQ(dialog.PageCount(), 2);
    EXPECT_EQ(dialog.GetActiveIndex(), c.active);
    EXPECT_EQ(SendMessageW(dialog.TabControl().GetSafeHwnd(), TCM_GETCURSEL, 0, 0), c.active);
    if (c.caption) {
      ASSERT_NE(dialog.GetActivePage(), nullptr);
      EXPECT_EQ(dialog.GetActivePage()->Caption(), c.caption);
      EXPECT_TRUE(GetWindowLongW(dialog.GetActivePage()->GetSafeHwnd(), GWL_STYLE) & WS_VISIBLE);
    }
    dialog.DestroyWindow();
  }
}

// Ctrl+Tab with every other tab disabled changes no page, and the focus
// stays where it was.
TEST_P(TabbedDialogs, CtrlTabWithNoOtherEnabledTabLeavesTheFocus) {
  SteppedDialog dialog;
  AddRoadPages(dialog);
  dialog.EnablePage(1, FALSE);
  dialog.EnablePage(2, FALSE);
  dialog.steps = {
      [](SteppedDialog& d) { d.FindItem(IDOK)->SetFocus(); },
      [](SteppedDialog&) { With(VK_CONTROL, VK_TAB); },
      [](SteppedDialog&) { Press(VK_ESCAPE); },
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.active, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(dialog.focus[2], IDOK);
}

}  // namespace
}  // namespace tabbed_test

namespace tabbed_test {
namespace {

TEST_P(TabbedDialogs, ComingBackToTheDialogRestoresTheFocusInsideThePage) {
  TestDialog dialog(kTabbedDialog);
  AddRoadPages(dialog);
  ASSERT_TRUE(dialog.CreateModelessDialog());
  dialog.ShowWindow(SW_SHOW);
  CBxDlgItem* bold = dialog.GetPage(0)->FindItem(203);
  ASSERT_NE(bold, nullptr);
  bold->SetFocus();
  ASSERT_EQ(BxFocusItem(), bold);
  // Another window takes the focus; the page keeps the item to go back to.
  CBxDialog other(kNoPlaceholderDialog);
  ASSERT_TRUE(other.CreateModelessDialog());
  SetFocus(other.GetSafeHwnd());
  EXPECT_NE(BxFocusItem(), bold);
  // The tabbed dialog is activated again: the page's item has the focus,
  // and the page keeps no item of its own to go back to.
  SetActiveWindow(dialog.GetSafeHwnd());
  EXPECT_EQ(BxFocusItem(), bold);
  EXPECT_EQ(FocusedId(), 203);
  EXPECT_EQ(dialog.GetPage(0)->FocusRestoreItem(), nullptr);
  EXPECT_EQ(dialog.FocusRestoreItem(), nullptr);
  other.DestroyWindow();
  dialog.DestroyWindow();
}

TEST_P(TabbedDialogs, AMnemonicTypedOutsideThePageReachesThePagesItems) {
  SteppedDialog dialog;
  AddRoadPages(dialog);
  int colour = -1;
  dialog.steps = {
      [](SteppedDialog&) { With(VK_CONTROL, VK_TAB); },  // the second page
      [](SteppedDialog&) { Press(VK_TAB); },             // out of the page: OK
      [](SteppedDialog&) { With(VK_MENU, 'G'); },        // Green in the page
      [&colour](SteppedDialog& d) {
        colour = static_cast<int>(GetCheckedRadioIndex(*d.GetPage(1), 211));
        Press(VK_ESCAPE);
      },
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.focus, (std::vector<int>{202, 211, 1, 212}));
  EXPECT_EQ(colour, 1);
}

TEST_P(TabbedDialogs, HelpOnTheStripTakesTheHelpIdOfTheTabConcerned) {
  TestDialog dialog(kTabbedDialog);
  AddRoadPages(dialog);
  ASSERT_TRUE(dialog.CreateModelessDialog());
  dialog.ShowWindow(SW_SHOW);
  HWND strip = dialog.TabControl().GetSafeHwnd();
  CBxDlgItem* stripItem = dialog.FindItem(kStripId);
  ASSERT_NE(stripItem, nullptr);
  ASSERT_EQ(stripItem->GetSafeHwnd(), strip);
  // From the keyboard: the current tab's (the first, 5555 from the extras).
  SendMessageW(dialog.GetSafeHwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(strip), -1);
  EXPECT_EQ(stripItem->GetContextHelpId(), 5555u);
  // A right click: the tab under the pointer (the third, 7777).
  RECT third = dialog.TabControl().TabRect(2);
  POINT p{(third.left + third.right) / 2, (third.top + third.bottom) / 2};
  ClientToScreen(strip, &p);
  SetCursorPos(p.x, p.y);
  SendMessageW(dialog.GetSafeHwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(strip),
               MAKELPARAM(p.x, p.y));
  EXPECT_EQ(stripItem->GetContextHelpId(), 7777u);
  // F1 on the strip: the current tab's again.
  HELPINFO info{};
  info.cbSize = sizeof info;
  info.iContextType = HELPINFO_WINDOW;
  info.iCtrlId = kStripId;
  info.hItemHandle = strip;
  SendMessageW(dialog.GetSafeHwnd(), WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(stripItem->GetContextHelpId(), 5555u);
  dialog.DestroyWindow();
}

// To accessibility clients the strip leads on to the first page that has
// a window and back to the dialog; a tab with a help id names the help
// file and the id.
TEST_P(TabbedDialogs, TheStripsAccessibleNeighboursAndHelpTopics) {
  TestDialog dialog(kTabbedDialog);
  AddRoadPages(dialog);
  ASSERT_TRUE(dialog.CreateModelessDialog());
  CBxAccessible& strip = dialog.TabControl().Accessible();
  CBxDialogAccessible& outer = BxDialogAccessibleOf(dialog);
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  VARIANT end;
  ASSERT_EQ(strip.accNavigate(NAVDIR_NEXT, self, &end), S_OK);
  ASSERT_EQ(end.vt, VT_DISPATCH);
  EXPECT_EQ(end.pdispVal,
            static_cast<IAccessible*>(outer.ObjectOfWindow(dialog.GetPage(0)->GetSafeHwnd())));
  end.pdispVal->Release();
  ASSERT_EQ(strip.accNavigate(NAVDIR_PREVIOUS, self, &end), S_OK);
  ASSERT_EQ(end.vt, VT_DISPATCH);
  EXPECT_EQ(end.pdispVal, static_cast<IAccessible*>(&outer));
  end.pdispVal->Release();
  EXPECT_EQ(strip.accNavigate(NAVDIR_UP, self, &end), S_FALSE);
  EXPECT_EQ(end.vt, VT_EMPTY);
  struct Case {
    LONG child;
    HRESULT result;
    LONG topic;
  };
  // The first tab's 5555 and the third's 7777 come from the extras.
  const Case cases[] = {
      {1, S_OK, 5555}, {2, S_FALSE, 0}, {3, S_OK, 7777}, {CHILDID_SELF, S_FALSE, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.child);
    VARIANT child = self;
    child.lVal = c.child;
    BSTR file = nullptr;
    LONG topic = -1;
    EXPECT_EQ(strip.get_accHelpTopic(&file, child, &topic), c.result);
    EXPECT_EQ(topic, c.topic);
    EXPECT_EQ(file != nullptr, c.result == S_OK);
    SysFreeString(file);
  }
  dialog.DestroyWindow();
}

}  // namespace
}  // namespace tabbed_test
