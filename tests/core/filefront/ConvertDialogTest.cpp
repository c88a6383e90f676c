// The convert dialog from the core's templates over an object of a test
// class and fixture classes written to HKEY_CLASSES_ROOT, driven by the
// clicks a user makes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../controls/BuiltInCtrl.h"
#include "../framework/BxDlgItem.h"
#include "ChangeIcon.h"
#include "ConvertDialog.h"
#include "DialogInput.h"
#include "ProcessStateGuard.h"
#include "com/ComApi.h"
#include "ole/OleUIItems.h"
#include "win/Clipboard.h"
#include "win/Dialog.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/Registry.h"
#include "win/Windows.h"

namespace convertdialogtest {

// The fixture classes name this format under their Conversion keys, and SetUp registers the same
// name as the object's format. Both must use one name, or the pages would have no class to match
// with the object.
constexpr char16_t kFormatName[] = u"BwConvTestFormat";
// Serves both as the first fixture class and as the object's own class, so the object always finds
// itself among the listed classes.
constexpr char16_t kSheetClass[] = u"{B5100001-0000-0000-0000-000000000001}";

// One class that Register writes under CLSID. The two flags pick the Conversion keys it gets, and
// through them the pages that list it: all seven are readable and appear on page 0, while the two
// read-write ones make up page 1.
struct FixtureClass {
  const char16_t* clsid;
  const char16_t* progId;  // null: none
  const char16_t* userType;
  bool readable;
  bool readWritable;
};

// Registry order (by class id) differs from the sorted order of the user
// types: "Zebra" comes first, "Alpha" second.
const FixtureClass kClasses[] = {
    {kSheetClass, u"BwConv.Sheet", u"BwConv Sheet", true, true},
    {u"{B5100001-0000-0000-0000-000000000002}", u"BwConv.Zebra", u"Zebra picture", true, false},
    {u"{B5100001-0000-0000-0000-000000000003}", u"BwConv.Alpha", u"Alpha picture", true, true},
    {u"{B5100001-0000-0000-0000-000000000004}", u"StaticDib", u"Still DIB", true, false},
    {u"{B5100001-0000-0000-0000-000000000005}", u"StaticEnhancedMetafile", u"Still EMF", true,
     false},
    {u"{B5100001-0000-0000-0000-000000000006}", u"StaticMetaFile", u"Still WMF", true, false},
    {u"{B5100001-0000-0000-0000-000000000007}", nullptr, u"Nameless", true, false},
};

// The result of the parse is ignored, so the text must be a well-formed class id in braces.
CLSID ClassOf(const char16_t* text) {
  CLSID clsid{};
  CLSIDFromString(text, &clsid);
  return clsid;
}

// The object the dialog converts: what the dialog reads of it.
class TestItem : public core::CBxOleUIItem {
 public:
  // An empty user type plays an object that has none: the call fails, though the name is still
  // written. AnObjectWithoutAUserTypeGetsNoCurrentEntry relies on this.
  HRESULT GetUserTypeName(std::u16string* name) override {
    *name = userType;
    return userType.empty() ? E_FAIL : S_OK;
  }
  HRESULT GetClassId(CLSID* id) override {
    *id = clsid;
    return S_OK;
  }
  BOOL GetDisplayAsIcon() override { return asIcon; }
  int GetIconInfo(std::u16string* file, std::u16string* label) override {
    *file = iconFile;
    *label = iconLabel;
    // The index is the return value, so a negative one can report that there is no readable icon.
    // File and label are filled in even then.
    return iconIndex;
  }
  CLIPFORMAT GetDocFormat() override { return format; }

  std::u16string userType = u"BwConv Sheet";
  CLSID clsid = ClassOf(kSheetClass);
  // Like the other fields, set by the tests before Open(), which builds a new dialog over the
  // item.
  BOOL asIcon = FALSE;
  std::u16string iconFile = u"C:\\icons\\sheet.dll";
  // Differs from every class's user type, so that a test can tell the object's own label from a
  // class name put in its place.
  std::u16string iconLabel = u"表";
  // Not 0, because the fixture classes' default icon has index 0 and the two must be
  // distinguishable.
  int iconIndex = 2;
  // Filled in by SetUp, since the number of a registered format is known only at run time.
  CLIPFORMAT format = 0;
};

// Writes the fixture classes, opens the dialog over item_ and works it by mouse clicks. A test
// adjusts item_, calls Open(), clicks, and then reads the dialog's state or result. To open again
// it first destroys the window and calls Open() once more.
class ConvertDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    guard_.Reset(BwResetWindows);
    // A failed assertion in Register leaves only that call, so the loop still goes on to the next
    // class.
    for (const FixtureClass& c : kClasses) Register(c);
    item_.format = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(kFormatName));
  }
  void TearDown() override {
    // A test may already have destroyed the window, or have stopped before Open() made a dialog,
    // so both are checked.
    if (dialog_ && dialog_->GetSafeHwnd()) dialog_->DestroyWindow();
    dialog_.reset();
  }
  void Register(const FixtureClass& c) {
    const std::u16string key = std::u16string(u"CLSID\\") + c.clsid;
    // A null value name writes the key's default value, which for a class is the user type shown
    // in the lists.
    ASSERT_TRUE(win::RegWriteString(HKEY_CLASSES_ROOT, key, nullptr, c.userType));
    ASSERT_TRUE(win::RegWriteString(HKEY_CLASSES_ROOT, key + u"\\Insertable", nullptr, u""));
    // "Nameless" gets no ProgID key, which is what leaves the caller's text unchanged when that
    // class is chosen.
    if (c.progId) {
      ASSERT_TRUE(win::RegWriteString(HKEY_CLASSES_ROOT, key + u"\\ProgID", nullptr, c.progId));
    }
    if (c.readable) {
      ASSERT_TRUE(win::RegWriteString(HKEY_CLASSES_ROOT, key + u"\\Conversion\\Readable\\Main",
                                      nullptr, kFormatName));
    }
    if (c.readWritable) {
      ASSERT_TRUE(win::RegWriteString(HKEY_CLASSES_ROOT, key + u"\\Conversion\\Readwritable\\Main",
                                      nullptr, kFormatName));
    }
    // The cleanup runs after this call has returned, so the lambda holds its own copy of the key.
    // Deleting the tree takes the subkeys written above with it.
    guard_.AtEnd([key] { RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str()); });
  }
  void Open() {
    // Replaces the dialog of an earlier Open(), whose window the tests destroy beforehand.
    dialog_ = std::make_unique<core::CBxConvertDialog>(&item_);
    ASSERT_TRUE(dialog_->CreateFromTemplate(core::CBxConvertDialog::kTemplateId, nullptr));
    // Clicks are fed at screen points, so the window has to be shown and its pending messages
    // handled before the first one.
    ShowWindow(dialog_->GetSafeHwnd(), SW_SHOW);
    dialoginput::Pump();
  }
  // Looks among the items of the page's own dialog, whereas Text() looks among those of the outer
  // dialog. An id must be asked for at the right level, or "(none)" comes back.
  std::u16string PageText(int page, UINT id) {
    CBxDlgItem* item = dialog_->GetPage(page)->FindItem(id);
    return item ? item->GetWindowText() : u"(none)";
  }
  HWND PageWindow(int page) { return dialog_->GetPage(page)->GetSafeHwnd(); }
  HWND List(int page) { return GetDlgItem(PageWindow(page), 3024); }
  // The user types the page's list shows, in display order.
  std::vector<std::u16string> Shown(int page) {
    std::vector<std::u16string> texts;
    const LRESULT count = SendMessageW(List(page), LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      // LB_GETTEXT is told no buffer size, so an entry must fit 255 characters and the terminating
      // null. The fixture's user types are far shorter.
      char16_t text[256] = {};
      SendMessageW(List(page), LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      texts.emplace_back(text);
    }
    return texts;
  }
  std::u16string Selected(int page) {
    const LRESULT at = SendMessageW(List(page), LB_GETCURSEL, 0, 0);
    // LB_GETCURSEL gives LB_ERR, which is -1, when nothing is selected.
    if (at < 0) return u"(none)";
    char16_t text[256] = {};
    SendMessageW(List(page), LB_GETTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
    return text;
  }
  // A click on the entry of the page's list that shows the text.
  void ClickEntry(int page, const std::u16string& text) {
    // Starting at -1 searches the whole list from its first entry. The match covers the full text,
    // so a shared beginning such as "Still" cannot hit the wrong entry.
    const LRESULT at = SendMessageW(List(page), LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(text.c_str()));
    ASSERT_GE(at, 0) << "listed";
    // Scrolled into view first, as the user would.
    SendMessageW(List(page), LB_SETTOPINDEX, static_cast<WPARAM>(at), 0);
    RECT r{};
    // Asked for after the scrolling, because an entry's rectangle moves with the top index. It is
    // in client coordinates, as ClickClient expects.
    SendMessageW(List(page), LB_GETITEMRECT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&r));
    dialoginput::ClickClient(List(page), r);
    // Checked here so that a click that misses is reported as such, and not as a wrong result
    // further on.
    EXPECT_EQ(Selected(page), text) << "clicked at " << r.left << "," << r.top;
  }
  void Click(UINT id) { dialoginput::ClickItem(*dialog_, id); }
  // A click on the tab of a page.
  void ClickTab(int page) {
    dialoginput::ClickClient(dialog_->TabControl().GetSafeHwnd(),
                             dialog_->TabControl().TabRect(page));
    EXPECT_EQ(dialog_->GetActiveIndex(), page) << "clicked the tab";
  }
  bool Checked(UINT id) { return dialoginput::ItemChecked(*dialog_, id); }
  bool Enabled(UINT id) { return dialoginput::ItemEnabled(*dialog_, id); }
  std::u16string Text(UINT id) { return dialoginput::ItemText(*dialog_, id); }
  // Reads a text property of the control that displays the icon, item 3023. The tests find the
  // name under the icon at number 2 and the icon's file at 3. Without the control the text is
  // empty.
  std::u16string DisplayText(DISPID number) {
    IBxCtrl* display = FindNativeControl(GetDlgItem(dialog_->GetSafeHwnd(), 3023));
    CString text;
    if (display) display->GetProperty(number, VT_BSTR, &text);
    return text.str();
  }
  // The counterpart for numbers: 4 gives the icon's index, and 6 is 1 while the icon is on and 0
  // while it is off.
  LONG DisplayNumber(DISPID number) {
    IBxCtrl* display = FindNativeControl(GetDlgItem(dialog_->GetSafeHwnd(), 3023));
    // No test expects -99, so a missing control fails the comparison instead of passing for 0.
    LONG value = -99;
    if (display) display->GetProperty(number, VT_I4, &value);
    return value;
  }
  std::u16string ChosenProgId() {
    // Filled beforehand to reveal whether the dialog wrote anything: the text survives when the
    // chosen class has no ProgID or no class is chosen.
    std::u16string progId = u"(unchanged)";
    dialog_->GetChosenProgId(&progId);
    return progId;
  }

  testsupport::ProcessStateGuard guard_;
  TestItem item_;
  // Holds a pointer to item_. Declared after it, the dialog would also be destroyed first.
  std::unique_ptr<core::CBxConvertDialog> dialog_;
};

// The second opening drops the classes with the ProgIDs StaticDib, StaticEnhancedMetafile and
// StaticMetaFile, which takes the list from seven entries to four.
TEST_F(ConvertDialogTest, TheStaticPictureClassesAreHiddenOnlyWhileTheObjectShowsAsAnIcon) {
  const std::vector<std::u16string> all = {u"Alpha picture", u"BwConv Sheet", u"Nameless",
                                           u"Still DIB",     u"Still EMF",    u"Still WMF",
                                           u"Zebra picture"};
  Open();
  EXPECT_EQ(Shown(0), all);
  dialog_->DestroyWindow();
  item_.asIcon = TRUE;
  Open();
  EXPECT_EQ(Shown(0), (std::vector<std::u16string>{u"Alpha picture", u"BwConv Sheet", u"Nameless",
                                                   u"Zebra picture"}));
}

TEST_F(ConvertDialogTest, OpeningChoosesTheObjectsOwnClassAndNamesItInTheResult) {
  Open();
  char16_t caption[16] = {};
  GetWindowTextW(dialog_->GetSafeHwnd(), caption, 16);
  EXPECT_EQ(std::u16string(caption), u"変換");
  EXPECT_EQ(Selected(0), u"BwConv Sheet") << "the current class, second in the sorted list";
  EXPECT_EQ(PageText(0, 3025), u"BwConv Sheet");
  // The sentence names the object's type first and the chosen class second. Here they are the
  // same; after the click on "Zebra picture" below only the second part changes.
  EXPECT_EQ(Text(3027), u"BwConv Sheet から BwConv Sheet へ変更されます。");
  EXPECT_TRUE(Enabled(3022));
  EXPECT_FALSE(Checked(3022));
  // 3026 changes the icon, so it stays disabled while the icon box 3022 is unchecked.
  EXPECT_FALSE(Enabled(3026));
  ClickEntry(0, u"Zebra picture");
  EXPECT_EQ(Text(3027), u"BwConv Sheet から Zebra picture へ変更されます。");
}

// The list sorts its entries while the classes were listed in registry
// order: the class read back is the entry the user clicked.
TEST_F(ConvertDialogTest, TheClassChosenInTheSortedListIsTheOneConverted) {
  struct Case {
    const char16_t* clicked;
    const char16_t* progId;
  };
  // Positions in the two orders mostly differ. "Zebra picture" is entry 6 of the sorted list but 1
  // in registry order, so using the list position directly would give "Nameless", which is 6
  // there. "Still WMF" is 5 in both.
  const Case cases[] = {{u"Zebra picture", u"BwConv.Zebra"},
                        {u"Alpha picture", u"BwConv.Alpha"},
                        {u"Still WMF", u"StaticMetaFile"},
                        // No ProgID: the caller's text stays.
                        {u"Nameless", u"(unchanged)"}};
  for (const Case& c : cases) {
    // The trace carries the length of the expected text, for instance 14 for StaticMetaFile.
    SCOPED_TRACE(testing::Message() << std::u16string(c.progId).size());
    Open();
    ClickEntry(0, c.clicked);
    Click(IDOK);
    EXPECT_EQ(dialog_->GetResultKind(), core::ConvertAction::Convert);
    EXPECT_EQ(ChosenProgId(), c.progId);
    dialog_->DestroyWindow();
  }
}

// The same class gives Convert with the icon box unchecked and ConvertAsIcon with it checked, in
// which case the result also carries a label and an icon file.
TEST_F(ConvertDialogTest, TheFirstEntryGivesResultOneOrTwoWithTheObjectsOwnClass) {
  Open();
  Click(IDOK);
  EXPECT_EQ(dialog_->GetResultKind(), core::ConvertAction::Convert);
  EXPECT_EQ(ChosenProgId(), u"BwConv.Sheet");
  dialog_->DestroyWindow();
  Open();
  Click(3022);
  EXPECT_TRUE(Checked(3022));
  EXPECT_TRUE(Enabled(3026));
  EXPECT_EQ(DisplayNumber(6), 1);
  EXPECT_EQ(DisplayText(2), u"BwConv Sheet") << "the class's full user type";
  EXPECT_EQ(Text(3027),
            u"BwConv Sheet から BwConv Sheet へ変更されます。ﾃﾞｰﾀは、ｱｲｺﾝとして表示されます。");
  Click(IDOK);
  EXPECT_EQ(dialog_->GetResultKind(), core::ConvertAction::ConvertAsIcon);
  EXPECT_EQ(ChosenProgId(), u"BwConv.Sheet");
  // The object was not shown as an icon, so the label is the class's user type and not the
  // object's own "表".
  EXPECT_EQ(dialog_->GetResultLabel(), u"BwConv Sheet");
  // Reads the display after OK, so the dialog's window must still exist at this point.
  EXPECT_EQ(dialog_->GetResultIconFile(), DisplayText(3));
}

TEST_F(ConvertDialogTest, OnPageOneTheIconIsOffAndOkGivesResultThree) {
  item_.asIcon = TRUE;
  Open();
  EXPECT_TRUE(Checked(3022)) << "shown as an icon";
  EXPECT_EQ(DisplayText(3), u"C:\\icons\\sheet.dll");
  EXPECT_EQ(DisplayNumber(4), 2);
  ClickTab(1);
  // Page 1 offers no icon: the box is cleared and disabled, and the display is switched off with
  // it.
  EXPECT_FALSE(Enabled(3022));
  EXPECT_FALSE(Checked(3022));
  EXPECT_FALSE(Enabled(3026));
  EXPECT_EQ(DisplayNumber(6), 0);
  EXPECT_EQ(Text(3027), u"選択された BwConv Sheet は変換されません。");
  // Page 1 lists the classes that read and write the format.
  EXPECT_EQ(Shown(1), (std::vector<std::u16string>{u"Alpha picture", u"BwConv Sheet"}));
  ClickEntry(1, u"Alpha picture");
  // The sentence on page 1 names the object alone, so choosing another class leaves it as it was.
  EXPECT_EQ(Text(3027), u"選択された BwConv Sheet は変換されません。");
  // Back on page 0 the icon comes back as it was.
  ClickTab(0);
  EXPECT_TRUE(Checked(3022));
  EXPECT_TRUE(Enabled(3026));
  EXPECT_EQ(DisplayText(3), u"C:\\icons\\sheet.dll");
  // "Alpha picture" was clicked before the visit to page 0 and is not clicked again. That OK
  // returns its ProgID shows that page 1 keeps its choice across tab changes.
  ClickTab(1);
  Click(IDOK);
  EXPECT_EQ(dialog_->GetResultKind(), core::ConvertAction::ActivateAs);
  EXPECT_EQ(ChosenProgId(), u"BwConv.Alpha");
}

// Index -1 overrides asIcon: the box starts unchecked as for an object shown as content, but
// unlike there 3026 is enabled.
TEST_F(ConvertDialogTest, AnIconThatCannotBeReadStartsUncheckedWithTheButtonEnabled) {
  item_.asIcon = TRUE;
  item_.iconIndex = -1;
  Open();
  EXPECT_FALSE(Checked(3022));
  EXPECT_TRUE(Enabled(3026));
  EXPECT_EQ(DisplayNumber(6), 0);
}

// With the icon box checked the icon follows the chosen class, unless the
// object already showed as an icon: then its own icon stays, under the
// chosen class's name.
TEST_F(ConvertDialogTest, TheCheckedIconFollowsTheClassOrKeepsTheObjectsIcon) {
  struct Case {
    BOOL asIcon;
    const char16_t* file;
    LONG index;
  };
  // The fixture classes name no icon source: OLE2.DLL's first icon.
  const Case cases[] = {{FALSE, u"OLE2.DLL", 0}, {TRUE, u"C:\\icons\\sheet.dll", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asIcon ? "shown as an icon" : "shown as content");
    item_.asIcon = c.asIcon;
    Open();
    // An object shown as an icon opens with the box checked. This click clears it, so both cases
    // reach the click below from the unchecked state.
    if (c.asIcon) Click(3022);
    EXPECT_FALSE(Checked(3022));
    Click(3022);
    ASSERT_TRUE(Checked(3022));
    // Holds for the object with its own icon too: checking the box again replaces its label "表" by
    // the class's name.
    EXPECT_EQ(DisplayText(2), u"BwConv Sheet");
    EXPECT_EQ(DisplayText(3), c.file);
    EXPECT_EQ(DisplayNumber(4), c.index);
    ClickEntry(0, u"Zebra picture");
    EXPECT_TRUE(Checked(3022));
    EXPECT_EQ(DisplayText(2), u"Zebra picture") << "the new class's name";
    EXPECT_EQ(DisplayText(3), c.file);
    EXPECT_EQ(DisplayNumber(4), c.index);
    dialog_->DestroyWindow();
  }
}

// 3026 opens the change-icon dialog over the shown icon; the icon chosen
// there is shown, the label kept.
TEST_F(ConvertDialogTest, ChangeIconShowsTheIconChosenThere) {
  // The responder set below refers to locals of this test, so the guard is given the call that
  // clears it.
  guard_.Reset([] { BwSetDialogResponder({}); });
  item_.asIcon = TRUE;
  Open();
  ASSERT_TRUE(Enabled(3026));
  std::u16string offeredFile;
  // Neither starting value is one the test expects, so a responder that never ran is noticed.
  int offeredIndex = -1;
  BwSetDialogResponder([&](CDialog& shown) -> INT_PTR {
    auto* changeIcon = dynamic_cast<core::CBxChangeIconDialog*>(&shown);
    // Any other dialog is cancelled, which leaves the offered values unset and makes the checks
    // fail.
    if (!changeIcon) return IDCANCEL;
    // Read before the clicks, since 3001 replaces the icon the dialog was opened with.
    offeredFile = changeIcon->GetIconFile();
    offeredIndex = changeIcon->GetIconIndex();
    ShowWindow(changeIcon->GetSafeHwnd(), SW_SHOW);
    dialoginput::Pump();
    // The class's default icon, then OK.
    dialoginput::ClickItem(*changeIcon, 3001);
    dialoginput::ClickItem(*changeIcon, IDOK);
    return IDOK;
  });
  // The responder runs within this click, so its results can be checked as soon as it returns.
  Click(3026);
  EXPECT_EQ(offeredFile, u"C:\\icons\\sheet.dll");
  EXPECT_EQ(offeredIndex, 2);
  EXPECT_EQ(DisplayText(3), u"OLE2.DLL");
  EXPECT_EQ(DisplayNumber(4), 0);
  EXPECT_EQ(DisplayText(2), u"表");
  EXPECT_TRUE(Checked(3022));
}

TEST_F(ConvertDialogTest, CancelClearsTheChosenClass) {
  Open();
  ClickEntry(0, u"Zebra picture");
  Click(IDCANCEL);
  // After a cancel the chosen class is the null class id, although an entry had been clicked.
  // There is then no ProgID to hand out either.
  EXPECT_EQ(dialog_->GetChosenClassId(), CLSID{});
  EXPECT_EQ(ChosenProgId(), u"(unchanged)");
}

// The failing GetUserTypeName removes neither the object's class from the list nor the selection:
// seven entries remain and one is chosen, but item 3025 has no current type to name.
TEST_F(ConvertDialogTest, AnObjectWithoutAUserTypeGetsNoCurrentEntry) {
  item_.userType.clear();
  Open();
  EXPECT_EQ(Shown(0).size(), 7u) << "the object's own class is listed as any other";
  EXPECT_NE(Selected(0), u"(none)") << "the first class listed is chosen";
  EXPECT_EQ(PageText(0, 3025), u"");
}

}  // namespace convertdialogtest
