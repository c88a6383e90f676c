// The default icon of a class, the change-icon dialog's start values and
// its window.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../commondialogs/MessageBoxes.h"
#include "../commondialogs/MessageDialogs.h"
#include "../commondialogs/MessageTestSupport.h"
#include "../controls/BuiltInCtrl.h"
#include "../framework/BxDlgItem.h"
#include "ChangeIcon.h"
#include "IconFile.h"
#include "OleFileSelect.h"
#include "ProcessStateGuard.h"
#include "ReferencePicture.h"
#include "TestSupport.h"
#include "WindowPicture.h"
#include "com/ComApi.h"
#include "win/Dialog.h"
#include "win/Image.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/Paint.h"
#include "win/Registry.h"
#include "win/Windows.h"
#include "zidu/Dialog.h"

namespace {

// The ids differ only in the last digit of their first group, 11 to 14. Three get a DefaultIcon
// entry in SetUp; kBareClass gets none, so looking it up shows what a class without its own icon
// falls back to.
constexpr CLSID kDrawingClass = com::MakeGuid("7D2B0C11-3A4E-4F50-9A61-B2C3D4E5F607");
constexpr CLSID kBareClass = com::MakeGuid("7D2B0C12-3A4E-4F50-9A61-B2C3D4E5F607");
constexpr CLSID kSpacedClass = com::MakeGuid("7D2B0C13-3A4E-4F50-9A61-B2C3D4E5F607");
constexpr CLSID kSignedClass = com::MakeGuid("7D2B0C14-3A4E-4F50-9A61-B2C3D4E5F607");
// Each key string must spell the same GUID as its constant above, since the lookup is given the id
// while the test writes the registry by this text. Changing one without the other leaves the class
// without an entry.
constexpr char16_t kDrawingKey[] = u"CLSID\\{7D2B0C11-3A4E-4F50-9A61-B2C3D4E5F607}";
constexpr char16_t kSpacedKey[] = u"CLSID\\{7D2B0C13-3A4E-4F50-9A61-B2C3D4E5F607}";
constexpr char16_t kSignedKey[] = u"CLSID\\{7D2B0C14-3A4E-4F50-9A61-B2C3D4E5F607}";

class ChangeIcon : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clean-up is registered before the first write, so an ASSERT that fails halfway through
    // the entries cannot skip it.
    guard_.Reset([] {
      // The icon sits in a DefaultIcon subkey, so the whole tree under each class key has to go,
      // not just the key's own values.
      for (const char16_t* key : {kDrawingKey, kSpacedKey, kSignedKey})
        RegDeleteTreeW(HKEY_CLASSES_ROOT, key);
    });
    // The three values cover the forms the parser meets: plain "file,3", blanks before the file
    // and after the comma, and a negative number after the comma.
    struct Entry {
      const char16_t* key;
      const char16_t* value;
    } entries[] = {{kDrawingKey, u"C:\\Dravik\\dravik.exe,3"},
                   {kSpacedKey, u"  C:\\Dravik\\draw.dll, 5"},
                   {kSignedKey, u"C:\\Dravik\\draw.dll,-101"}};
    // The null value name addresses the default value of DefaultIcon, which is where a class keeps
    // its icon source. A fatal failure here keeps the test body from running against half a set of
    // entries.
    for (const Entry& e : entries)
      ASSERT_TRUE(win::RegWriteString(HKEY_CLASSES_ROOT, std::u16string(e.key) + u"\\DefaultIcon",
                                      nullptr, e.value));
  }
  // Derived fixtures add their own resets to this guard. As a base-class member it is destroyed
  // after the derived fixture's dialog_, so the dialog object is gone before the guard is.
  testsupport::ProcessStateGuard guard_;
};

// Each row gives a class id with the expected return value, file and index. A class without an
// entry still succeeds with OLE2.DLL, 0, while the null id fails with 0. For "draw.dll,-101" the
// index comes out as 0, not -101 or 101.
TEST_F(ChangeIcon, TheDefaultIconComesFromTheClassElseFromOle2) {
  struct Case {
    CLSID clsid;
    int result;
    const char16_t* file;
    int index;
  } cases[] = {{kDrawingClass, 1, u"C:\\Dravik\\dravik.exe", 3},
               {kBareClass, 1, u"OLE2.DLL", 0},
               // The OLE classes' one icon-source rule: blanks before the
               // file and after the comma skipped, no sign read.
               {kSpacedClass, 1, u"C:\\Dravik\\draw.dll", 5},
               {kSignedClass, 1, u"C:\\Dravik\\draw.dll", 0},
               {GUID{}, 0, nullptr, 0}};
  for (const Case& c : cases) {
    // Both outputs start with values that no row expects, so the null path and the 0 index of the
    // failing row show that the function wrote them and did not merely leave them alone.
    LPOLESTR path = reinterpret_cast<LPOLESTR>(1);
    int index = -7;
    EXPECT_EQ(core::GetClassDefaultIcon(nullptr, c.clsid, &path, &index), c.result);
    if (c.file) {
      ASSERT_NE(path, nullptr);
      EXPECT_EQ(std::u16string(path), c.file);
    } else {
      EXPECT_EQ(path, nullptr) << "nothing allocated";
    }
    EXPECT_EQ(index, c.index);
    // The caller owns the returned path. CoTaskMemFree accepts null, so the failing row needs no
    // branch of its own.
    CoTaskMemFree(path);
  }
  // With no place to put the outputs the call reports 0, even for a class that has an icon entry.
  EXPECT_EQ(core::GetClassDefaultIcon(nullptr, kDrawingClass, nullptr, nullptr), 0);
}

TEST_F(ChangeIcon, TheDialogShowsTheCurrentAndDefaultIconsAndTheLabel) {
  EXPECT_EQ(core::kChangeIconDialogId, 30997);
  EXPECT_EQ(std::u16string(core::kChangeIconCaption), u"ｱｲｺﾝの変更");
  // The null class id stands for a packaged object. GetClassDefaultIcon gives nothing for it, yet
  // the dialog still shows a default: packager.exe, index 0.
  core::ChangeIconRequest packaged{GUID{}, u"C:\\icons\\shell.dll", 4, u"報告書"};
  core::ChangeIconControls shown = core::SetUpChangeIconDialog(packaged);
  EXPECT_EQ(shown.defaultFile, u"packager.exe");
  EXPECT_EQ(shown.defaultIndex, 0);
  EXPECT_EQ(shown.currentFile, u"C:\\icons\\shell.dll");
  EXPECT_EQ(shown.currentIndex, 4);
  EXPECT_EQ(shown.previewFile, u"C:\\icons\\shell.dll");
  EXPECT_EQ(shown.previewLabel, u"報告書");
  EXPECT_EQ(shown.previewIndex, 4);
  EXPECT_EQ(shown.iconListFile, u"C:\\icons\\shell.dll");
  // The list starts on its first cell, counted from 1, whatever the current index is: here the
  // index is 4 and the choice is still 1.
  EXPECT_EQ(shown.iconListChoice, 1);
  EXPECT_EQ(shown.fileName, u"C:\\icons\\shell.dll");
  EXPECT_EQ(shown.label, u"報告書");
  // File and index stay the same as in the first request, so the changed default, dravik.exe with
  // 3, can come only from the class.
  core::ChangeIconRequest drawing{kDrawingClass, u"C:\\icons\\shell.dll", 4, u"図面"};
  shown = core::SetUpChangeIconDialog(drawing);
  EXPECT_EQ(shown.defaultFile, u"C:\\Dravik\\dravik.exe");
  EXPECT_EQ(shown.defaultIndex, 3);
}

// The dialog's window from the core's template, opened modeless as the
// user would see it, driven by the clicks and keys the user would make.
class ChangeIconWindow : public ChangeIcon {
 protected:
  void SetUp() override {
    // The registry entries have to be in place before a test opens a dialog, because the default
    // icon is looked up from them.
    ChangeIcon::SetUp();
    guard_.Reset(BwResetWindows);
  }
  void TearDown() override {
    // dialog_ is null if a test stopped before Open, and its window may already be gone if the
    // test destroyed it. The window goes before its C++ object, and the icon files go last, once
    // no dialog can use them.
    if (dialog_ && dialog_->GetSafeHwnd()) dialog_->DestroyWindow();
    dialog_.reset();
    for (const std::string& path : files_) std::remove(path.c_str());
  }
  // An icon file of coloured 32 x 32 icons under the run's temporary
  // folder, named by its Linux path.
  std::u16string IconFile(const std::string& name, const std::vector<uint32_t>& colours) {
    // The name is appended directly, so the temporary folder's path has to end with its separator.
    const std::string path = ::testing::TempDir() + name;
    test_support::WriteColouredIconFile(path, colours);
    files_.push_back(path);
    // Each byte is widened to one UTF-16 unit, which is right for ASCII only, so keep file names
    // passed here in ASCII.
    return std::u16string(path.begin(), path.end());
  }
  // The icons the list holds, one an item.
  std::vector<HICON> ListIcons() {
    std::vector<HICON> icons;
    const auto count = SendMessageW(Item(3004), LB_GETCOUNT, 0, 0);
    // The list keeps each icon's handle as its item data. The handles still belong to the dialog's
    // list, so callers may look at them but must not destroy them.
    for (LRESULT i = 0; i < count; ++i)
      icons.push_back(reinterpret_cast<HICON>(SendMessageW(Item(3004), LB_GETITEMDATA, i, 0)));
    return icons;
  }
  static bool Alive(HICON icon) {
    ICONINFO info{};
    // GetIconInfo fails for a destroyed handle, which is the test for life. When it succeeds it
    // hands out new copies of the two bitmaps, and the caller has to delete them.
    if (!GetIconInfo(icon, &info)) return false;
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return true;
  }
  // A click in the middle of the list's cell of a 1-based number (five
  // cells to the list's width).
  void ClickCell(int number) {
    RECT client{};
    GetClientRect(Item(3004), &client);
    // With a client width of 200 a cell is 40 wide, so number 3 is clicked at x = 40 * 2 + 20 =
    // 100. Numbers 1 to 5 are the ones that land inside the list.
    const int cell = client.right / 5;
    POINT at{cell * (number - 1) + cell / 2, client.bottom / 2};
    // Fed clicks take screen coordinates, while the point was worked out in the list's own.
    ClientToScreen(Item(3004), &at);
    BwFeedClick(at.x, at.y);
    Pump();
    BwFeedMouseMove(-100, -100);
    Pump();
  }
  // The dialog is created modeless, so control returns to the test, which then feeds input and
  // pumps messages itself.
  void Open(const core::ChangeIconRequest& request) {
    dialog_ = std::make_unique<core::CBxChangeIconDialog>(request);
    ASSERT_TRUE(dialog_->CreateFromTemplate(core::CBxChangeIconDialog::kTemplateId, nullptr));
    ShowWindow(dialog_->GetSafeHwnd(), SW_SHOW);
  }
  // The ids used below: radios 3000 (current), 3001 (default) and 3002 (from file); edits 3003
  // (file name) and 3005 (label); icon list 3004; browse button 3007; displays 3008 (current
  // icon), 3009 (default icon) and 3010 (preview).
  HWND Item(int id) { return GetDlgItem(dialog_->GetSafeHwnd(), id); }
  // A display's or the icon list's file (3) and index (4), and a display's
  // label (2).
  std::u16string Text(int id, DISPID number) {
    IBxCtrl* control = FindNativeControl(Item(id));
    // An ASSERT cannot be used in a function that returns a value, so a missing control is
    // reported here and the null check below keeps the test from crashing.
    EXPECT_NE(control, nullptr) << id;
    CString text;
    if (control) EXPECT_EQ(control->GetProperty(number, VT_BSTR, &text), S_OK) << id;
    return text.str();
  }
  LONG Number(int id, DISPID number) {
    IBxCtrl* control = FindNativeControl(Item(id));
    EXPECT_NE(control, nullptr) << id;
    // No test expects -99, so a property that could not be read also fails the caller's
    // comparison.
    LONG value = -99;
    if (control) EXPECT_EQ(control->GetProperty(number, VT_I4, &value), S_OK) << id;
    return value;
  }
  std::u16string ItemText(UINT id) {
    CBxDlgItem* item = dialog_->FindItem(id);
    // A missing item yields a text that no caption matches, so the comparison fails legibly and no
    // null pointer is followed.
    return item ? item->GetWindowText() : u"(none)";
  }
  bool Checked(UINT id) {
    CBxDlgItem* item = dialog_->FindItem(id);
    // A missing item counts as unchecked.
    return item && item->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  // A click of the mouse in the middle of a button: it checks a radio and
  // tells the dialog.
  void Click(UINT id) {
    CBxDlgItem* item = dialog_->FindItem(id);
    ASSERT_NE(item, nullptr) << id;
    RECT r{};
    // The rectangle is already in screen coordinates, as the fed click needs, so there is no
    // conversion as in ClickCell. An item from 100 to 180 is clicked at x = 140.
    item->GetWindowRect(&r);
    BwFeedClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Pump();
    // Far away: the next click is no double click.
    BwFeedMouseMove(-100, -100);
    Pump();
  }
  // Drains the queue and returns as soon as it is empty, without waiting. Keystrokes are not
  // translated here, so typing goes straight to the edits as WM_CHAR.
  static void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  // The focus on an edit with its text cleared, ready for typing.
  void Focus(int id) {
    // Character 0x08 is a backspace and takes away the text before the caret. The loop ends only
    // because each one shortens the text, so the id must name an edit that accepts typing.
    SetFocus(Item(id));
    while (GetWindowTextLengthW(Item(id)) > 0) SendMessageW(Item(id), WM_CHAR, 0x08, 0);
  }
  void Type(int id, const std::u16string& text) {
    // The characters are sent, not posted, so the edit has handled all of them on return. They go
    // to the given control whether or not it has the focus, and add to the text already there.
    for (char16_t c : text) SendMessageW(Item(id), WM_CHAR, c, 0);
  }

  std::unique_ptr<core::CBxChangeIconDialog> dialog_;
  // Paths that TearDown deletes. IconFile adds its own; a test that writes a file by other means
  // has to add it here.
  std::vector<std::string> files_;
};

TEST_F(ChangeIconWindow, OpeningShowsTheSetUpValuesWithTheCurrentIconChosen) {
  Open(core::ChangeIconRequest{GUID{}, u"C:\\icons\\shell.dll", 4, u"報告書"});
  char16_t caption[32] = {};
  GetWindowTextW(dialog_->GetSafeHwnd(), caption, 32);
  EXPECT_EQ(std::u16string(caption), u"ｱｲｺﾝの変更");
  // The comparison is exact: the captions keep the ampersand that marks the access key, and their
  // katakana is half-width.
  const std::pair<UINT, const char16_t*> texts[] = {
      {3029, u"ｱｲｺﾝ"},       {3000, u"現在(&C)"},
      {3001, u"ﾃﾞﾌｫﾙﾄ(&D)"}, {3002, u"ﾌｧｲﾙから選択(&F)"},
      {3028, u"ﾗﾍﾞﾙ(&L)"},   {1, u"OK"},
      {2, u"ｷｬﾝｾﾙ"},         {9, u"ﾍﾙﾌﾟ(&H)"},
      {3007, u"参照(&B)..."}};
  for (const auto& [id, text] : texts) EXPECT_EQ(ItemText(id), text) << id;
  // Without a class the default icon is the packager's first.
  EXPECT_EQ(Text(3009, 3), u"packager.exe");
  EXPECT_EQ(Number(3009, 4), 0);
  EXPECT_EQ(Text(3008, 3), u"C:\\icons\\shell.dll");
  EXPECT_EQ(Number(3008, 4), 4);
  EXPECT_EQ(Text(3010, 3), u"C:\\icons\\shell.dll");
  EXPECT_EQ(Number(3010, 4), 4);
  EXPECT_EQ(Text(3010, 2), u"報告書");
  EXPECT_EQ(ItemText(3003), u"C:\\icons\\shell.dll");
  EXPECT_EQ(ItemText(3005), u"報告書");
  EXPECT_TRUE(Checked(3000));
  EXPECT_FALSE(Checked(3001));
  EXPECT_FALSE(Checked(3002));
}

TEST_F(ChangeIconWindow, TheRadiosAndTheLabelChangeThePreviewAndOkKeepsIt) {
  Open(core::ChangeIconRequest{kDrawingClass, u"C:\\icons\\shell.dll", 4, u"図面"});
  EXPECT_EQ(Text(3009, 3), u"C:\\Dravik\\dravik.exe");
  EXPECT_EQ(Number(3009, 4), 3);
  // The default radio copies the default display's file and index into the preview, so index 4
  // gives way to 3.
  Click(3001);
  EXPECT_EQ(Text(3010, 3), u"C:\\Dravik\\dravik.exe");
  EXPECT_EQ(Number(3010, 4), 3);
  EXPECT_TRUE(Checked(3001));
  EXPECT_FALSE(Checked(3000));
  SetFocus(Item(3005));
  Type(3005, u"2");
  EXPECT_EQ(Text(3010, 2), u"図面") << "the label shows once the edit is left";
  // One click does two things: it takes the focus from the label edit, which moves "図面2" into the
  // preview, and it puts the current icon, index 4, back.
  Click(3000);
  EXPECT_EQ(Text(3010, 2), u"図面2");
  EXPECT_EQ(Number(3010, 4), 4);
  // Going back to the default makes the result of OK differ from the caller's icon, 3 against 4,
  // so the later checks can tell them apart.
  Click(3001);
  EXPECT_EQ(dialog_->GetIconFile(), u"C:\\icons\\shell.dll") << "nothing is kept before OK";
  Click(IDOK);
  INT_PTR result = 0;
  // A modeless dialog has no DoModal to return a result, so the end and its code are asked for
  // here.
  ASSERT_TRUE(BwDialogEnded(dialog_->GetSafeHwnd(), &result));
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog_->GetIconFile(), u"C:\\Dravik\\dravik.exe");
  EXPECT_EQ(dialog_->GetIconIndex(), 3);
  EXPECT_EQ(dialog_->GetLabel(), u"図面2");
}

TEST_F(ChangeIconWindow, CancelKeepsTheCallersIcon) {
  Open(core::ChangeIconRequest{kDrawingClass, u"C:\\icons\\shell.dll", 4, u"図面"});
  // Icon and label are both changed first, so the checks after Cancel would notice either one
  // being taken over.
  Click(3001);
  Type(3005, u"x");
  Click(IDCANCEL);
  INT_PTR result = 0;
  ASSERT_TRUE(BwDialogEnded(dialog_->GetSafeHwnd(), &result));
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(dialog_->GetIconFile(), u"C:\\icons\\shell.dll");
  EXPECT_EQ(dialog_->GetIconIndex(), 4);
  EXPECT_EQ(dialog_->GetLabel(), u"図面");
}

// The click on OK leaves the label edit, which puts the label under the
// preview before OK takes it.
TEST_F(ChangeIconWindow, ALabelLeftForOkIsKept) {
  Open(core::ChangeIconRequest{kDrawingClass, u"C:\\icons\\shell.dll", 4, u"図面"});
  SetFocus(Item(3005));
  // Sets the text without moving the focus, so the edit holds "新" while the preview still has the
  // old label.
  ASSERT_TRUE(SetDlgItemTextW(dialog_->GetSafeHwnd(), 3005, u"新"));
  EXPECT_EQ(Text(3010, 2), u"図面") << "not while the edit has the focus";
  Click(IDOK);
  INT_PTR result = 0;
  ASSERT_TRUE(BwDialogEnded(dialog_->GetSafeHwnd(), &result));
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog_->GetLabel(), u"新");
  EXPECT_EQ(dialog_->GetIconFile(), u"C:\\icons\\shell.dll");
}

TEST_F(ChangeIconWindow, TheIconListShowsTheCurrentFilesIconsAndTheyGoWithTheDialog) {
  const std::u16string file =
      IconFile("change_icon_four.ico", {0xC00000, 0x00A000, 0x0000C0, 0xC0C000});
  Open(core::ChangeIconRequest{GUID{}, file, 2, u"図"});
  EXPECT_EQ(Text(3004, 3), file);
  EXPECT_EQ(Number(3004, 4), 1) << "the first icon is chosen";
  // The handles are collected now because the list cannot be asked for them once its window is
  // gone.
  const std::vector<HICON> icons = ListIcons();
  ASSERT_EQ(icons.size(), 4u);
  for (HICON icon : icons) EXPECT_TRUE(Alive(icon));
  // Only the window ends here. The C++ object stays in dialog_, and TearDown sees that it has no
  // window left to destroy.
  dialog_->DestroyWindow();
  for (HICON icon : icons) EXPECT_FALSE(Alive(icon)) << "the list's icons end with the dialog";
}

// A pick reaches the preview only while the third radio is checked; the
// list's numbers count from 1, the icon index from 0.
TEST_F(ChangeIconWindow, PickingIconThreeWithTheFileRadioGivesIndexTwo) {
  const std::u16string file =
      IconFile("change_icon_pick.ico", {0xC00000, 0x00A000, 0x0000C0, 0xC0C000, 0x00C0C0});
  // The current index 4 differs from the indexes the picks give, 1 and 2, so the preview shows
  // plainly which source it follows.
  Open(core::ChangeIconRequest{kDrawingClass, file, 4, u"図面"});
  // The current-icon radio is still checked, so the pick moves the list's choice to 2 and leaves
  // the preview alone.
  ClickCell(2);
  EXPECT_EQ(Number(3004, 4), 2);
  EXPECT_EQ(Number(3010, 4), 4) << "the current icon stays in the preview";
  // Checking the file radio takes over the pick already made: list number 2 becomes icon index 1.
  Click(3002);
  EXPECT_TRUE(Checked(3002));
  EXPECT_EQ(Text(3010, 3), file);
  EXPECT_EQ(Number(3010, 4), 1) << "the list's chosen icon";
  ClickCell(3);
  EXPECT_EQ(Number(3004, 4), 3);
  EXPECT_EQ(Number(3010, 4), 2);
  Click(IDOK);
  INT_PTR result = 0;
  ASSERT_TRUE(BwDialogEnded(dialog_->GetSafeHwnd(), &result));
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog_->GetIconFile(), file);
  EXPECT_EQ(dialog_->GetIconIndex(), 2);
  EXPECT_EQ(dialog_->GetLabel(), u"図面");
}

// Typing a name refills the list when the edit is left, unchecked; the
// preview does not move until an icon is taken from the list.
TEST_F(ChangeIconWindow, LeavingTheTypedFileNameListsItsIcons) {
  // The files hold two and six icons, so the count alone tells which one the list shows.
  const std::u16string first = IconFile("change_icon_first.ico", {0xC00000, 0x00A000});
  const std::u16string second = IconFile(
      "change_icon_second.ico", {0x0000C0, 0xC0C000, 0x00C0C0, 0xC000C0, 0x808080, 0x404040});
  Open(core::ChangeIconRequest{GUID{}, first, 1, u"図"});
  const std::vector<HICON> before = ListIcons();
  ASSERT_EQ(before.size(), 2u);
  Focus(3003);
  Type(3003, second);
  EXPECT_EQ(Text(3004, 3), first) << "nothing is listed while the name is typed";
  // The click takes the focus from the name edit, which refills the list, and checks the file
  // radio, which then draws on the new list.
  Click(3002);
  EXPECT_EQ(Text(3004, 3), second);
  EXPECT_EQ(ListIcons().size(), 6u);
  for (HICON icon : before) EXPECT_FALSE(Alive(icon)) << "the first file's icons are gone";
  EXPECT_EQ(Number(3004, 4), 0) << "a refilled list has no icon chosen";
  // With none chosen the file's first icon is offered, not index -1.
  EXPECT_EQ(Text(3010, 3), second);
  EXPECT_EQ(Number(3010, 4), 0);
  // Now that the file radio is checked, a pick goes straight to the preview: cell 5 gives index 4.
  ClickCell(5);
  EXPECT_EQ(Number(3010, 4), 4);
  // A name that holds no icons empties the list.
  Focus(3003);
  Type(3003, u"C:\\nowhere\\none.exe");
  Click(3000);
  EXPECT_EQ(ListIcons().size(), 0u);
  EXPECT_EQ(Number(3010, 4), 1) << "radio 3000 took the current icon";
}

// Leaving the typed name for a control that is no radio refills the list
// and nothing else: the preview keeps its icon.
TEST_F(ChangeIconWindow, LeavingTheTypedNameForTheLabelRefillsOnlyTheList) {
  const std::u16string first = IconFile("change_icon_stay.ico", {0xC00000, 0x00A000});
  const std::u16string second =
      IconFile("change_icon_other.ico", {0x0000C0, 0xC0C000, 0x00C0C0});
  Open(core::ChangeIconRequest{GUID{}, first, 1, u"図"});
  // The preview is read before the edit changes, to have something to compare with afterwards.
  const std::u16string previewFile = Text(3010, 3);
  const LONG previewIndex = Number(3010, 4);
  Focus(3003);
  Type(3003, second);
  // The focus moves without a click on a radio, so leaving the edit is the only event that can act
  // on the dialog.
  SetFocus(Item(3005));
  Pump();
  EXPECT_EQ(Text(3004, 3), second);
  EXPECT_EQ(ListIcons().size(), 3u);
  EXPECT_EQ(Number(3004, 4), 0) << "a refilled list has no icon chosen";
  EXPECT_TRUE(Checked(3000));
  EXPECT_EQ(Text(3010, 3), previewFile);
  EXPECT_EQ(Number(3010, 4), previewIndex);
  EXPECT_EQ(Text(3010, 2), u"図");
}

// Browsing offers icon files from the typed name's folder; a chosen file
// with icons is listed, one without is refused with message 0x040102F0.
TEST_F(ChangeIconWindow, BrowsingListsAChosenIconFileAndRefusesOneWithoutIcons) {
  // The registered modules, the dialog responder and the file choice are shared by the whole
  // process, so each one gets a reset to keep it from reaching later tests.
  guard_.Reset(core::messages::FreeMessageModules)
      .Reset([] { BwSetDialogResponder({}); })
      .Reset([] { core::SetOleFileChoiceForTest({}); });
  testsupport::ModuleFolder folder;
  testsupport::TestModule module;
  // The number is the low half of the message id: 0x040102F0 ends in 0x02F0. Without this module
  // the refusal would not have the text the test looks for.
  module.messages.push_back(
      testsupport::TestMessage{.number = 0x02F0, .kind = 2, .text = u"no icons"});
  ASSERT_EQ(
      core::messages::RegisterMessageModule(folder.Write("icons.ira", module.Resources()).c_str()),
      0);
  std::vector<std::u16string> shown;
  // Answers dialogs in the user's place. A message box has its text recorded and gets OK; any
  // other dialog is cancelled, so nothing waits for input.
  BwSetDialogResponder([&shown](CDialog& dialog) -> INT_PTR {
    auto* box = dynamic_cast<core::messages::CMessageBoxDialog*>(&dialog);
    if (!box) return IDCANCEL;
    shown.push_back(box->ControlText(1000));
    return IDOK;
  });
  const std::u16string chosen =
      IconFile("change_icon_browse_b.ico", {0x0000C0, 0xC0C000, 0x00C0C0});
  // This file exists and can be opened but holds plain text, so the refusal is about its content
  // and not about a missing file.
  const std::string textPath = ::testing::TempDir() + "change_icon_browse.txt";
  std::FILE* text = std::fopen(textPath.c_str(), "wb");
  ASSERT_NE(text, nullptr);
  std::fputs("no icons here", text);
  std::fclose(text);
  files_.push_back(textPath);
  core::OleFileSelectRequest asked;
  std::u16string answer = chosen;
  // Stands in for the file dialog: it keeps the request for the checks below and returns 1 with a
  // path. The answer is captured by reference, so changing the variable steers the next browse.
  core::SetOleFileChoiceForTest(
      [&](const core::OleFileSelectRequest& request, std::u16string* path) {
        asked = request;
        *path = answer;
        return 1;
      });
  Open(core::ChangeIconRequest{GUID{}, u"C:\\icons\\shell.dll", 0, u"図"});
  Click(3007);
  // The typed name is split after its last backslash: "C:\icons\shell.dll" gives the folder with
  // its backslash kept, and "shell.dll" as the file name.
  EXPECT_EQ(asked.initialPath, u"C:\\icons\\");
  EXPECT_EQ(asked.fileName, u"shell.dll");
  EXPECT_EQ(asked.filterNames,
            (std::vector<std::u16string>{u"ｱｲｺﾝﾌｧｲﾙ(*.exe;*.dll)", u"すべてのﾌｧｲﾙ(*.*)"}));
  EXPECT_EQ(asked.recordPath, u"Common\\OleUI\\Icon\\FileSelect");
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(ItemText(3003), chosen);
  EXPECT_EQ(Text(3004, 3), chosen);
  EXPECT_EQ(ListIcons().size(), 3u);
  // Browsing chooses the first icon, unlike leaving a typed name, which refills the list with none
  // chosen.
  EXPECT_EQ(Number(3004, 4), 1) << "the first icon is chosen";
  answer = std::u16string(textPath.begin(), textPath.end());
  // The second browse gets the text file. One message appears, and both the name edit and the list
  // keep the file from the first browse.
  Click(3007);
  EXPECT_EQ(shown, std::vector<std::u16string>{u"no icons"});
  EXPECT_EQ(ItemText(3003), chosen) << "nothing changed";
  EXPECT_EQ(Text(3004, 3), chosen);
}

TEST_F(ChangeIconWindow, TheDialogWithItsIconsLooksLikeItsReferencePicture) {
  // The default icon, packager.exe's first, comes from the icon module
  // the build puts among the libraries loaded by their bare names.
  guard_.SetEnv("BW_LIBRARY_PATH", (testsupport::BinDir() + "/byname").c_str());
  const std::u16string file = IconFile(
      "change_icon_picture.ico", {0xC00000, 0x00A000, 0x0000C0, 0xC0C000, 0x00C0C0, 0xC000C0});
  Open(core::ChangeIconRequest{GUID{}, file, 0, u"報告書"});
  // With the file radio checked first, picking cell 3 also sets the preview, so the picture shows
  // a chosen cell and its icon together.
  Click(3002);
  ClickCell(3);
  HWND hwnd = dialog_->GetSafeHwnd();
  // Pending painting has to be finished before the window is copied, or the picture could show a
  // half-drawn state. ClickCell has already moved the pointer away from the dialog.
  UpdateWindow(hwnd);
  Pump();
  const testsupport::Picture written =
      testsupport::WrittenWindowPicture(hwnd, "change_icon_dialog.png");
  // The window is compared with a stored picture, so an intended change to the dialog's look needs
  // a new reference picture too.
  EXPECT_TRUE(testsupport::MatchesReferencePicture(written, "dialogs/change_icon_dialog.png"));
}

}  // namespace
