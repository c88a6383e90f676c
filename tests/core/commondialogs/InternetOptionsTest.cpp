// The internet options run modally over the internet settings library's
// stand-in: the page it opens on, which pages OK saves, the cache folder's
// road through the library, and the dial-up page.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../../../core/app/RegistryKeys.h"
#include "../../../core/controls/CatalogBrowser.h"
#include "DialogKeys.h"
#include "FileDialogRun.h"
#include "FileSelectDialog.h"
#include "InternetOptions.h"
#include "InternetSettingsLibrary.h"
#include "ModalDialogSteps.h"
#include "ProcessStateGuard.h"
#include "TestSupport.h"
#include "bwvamgr/BwVaMgr.h"
#include "win/Modules.h"
#include "win/Paths.h"
#include "win/Registry.h"
#include "win/Text.h"

namespace internet_options_test {

// Runs the internet options dialog modally with a scripted list of steps, each given the window on
// top at that moment. A test writes registry values that decide the opening page and the fields,
// clears the call log of the settings library, runs the steps and then searches the log for the
// calls it expects or forbids. The dialog object is gone when the run returns, so steps copy what
// they see into the test's variables. Page numbers are stored from 1, while the dialog's page
// indexes start at 0.
constexpr char16_t kLibraryValues[] = u"SOFTWARE\\Brindlewax\\Common\\INet\\VaMgr";
// The dialog's own values, such as the page number and the choice about the disconnect message,
// lie apart from the settings that the library reads.
constexpr char16_t kDialogValues[] = u"SOFTWARE\\Brindlewax\\Common\\INet\\INetOption2";

void StoreLibraryNumber(const char16_t* name, DWORD value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kLibraryValues, 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

// Returns no value when the key or the entry is missing, which keeps "never stored" distinct from
// a stored 0.
std::optional<LONG> DialogValue(const char16_t* name) {
  core::CBxCommonKey key;
  LONG value = 0;
  if (!key.Open(core::kInternetOptionsKey) ||
      key.QueryValue(nullptr, name, &value) != ERROR_SUCCESS)
    return std::nullopt;
  return value;
}

// Opens with the create flag, since the key does not exist until something has been stored.
void SetDialogValue(const char16_t* name, LONG value) {
  core::CBxCommonKey key;
  ASSERT_TRUE(key.Open(core::kInternetOptionsKey, core::kKeyWriteCreate));
  key.SetValue(nullptr, name, value);
}

// The stand-in's log, read through the module the dialog loaded.
class LibraryLog {
 public:
  // Loading a module that is already in the process only raises its use count and gives the same
  // handle, so the log seen here is the one the dialog's calls go into. The destructor gives that
  // count back.
  LibraryLog() : module_(LoadLibraryA(bwvamgr::kLibraryName)) {}
  ~LibraryLog() {
    if (module_) FreeLibrary(module_);
  }
  // Needs the module and both entry points. Log() and Clear() merely look up the functions; the
  // second pair of parentheses in the callers makes the call.
  bool Ready() const { return module_ && Log() && Clear(); }
  // An unusable library reads as an empty log, which would satisfy every check that a call is
  // absent; SetUp therefore asserts Ready() first.
  std::string Text() const { return Ready() ? Log()() : ""; }
  void Reset() const {
    if (Ready()) Clear()();
  }
  // A plain substring search: "RegSave" finds any call whose name begins so, while a text with
  // arguments demands those exact values.
  bool Has(const std::string& call) const { return Text().find(call) != std::string::npos; }

 private:
  bwvamgr::CallLogFn Log() const {
    return reinterpret_cast<bwvamgr::CallLogFn>(GetProcAddress(module_, bwvamgr::kCallLogEntry));
  }
  bwvamgr::ClearCallLogFn Clear() const {
    return reinterpret_cast<bwvamgr::ClearCallLogFn>(
        GetProcAddress(module_, bwvamgr::kClearCallLogEntry));
  }
  HMODULE module_;
};

// Null when the window on top is something else, such as a message box or the manual proxy
// settings.
CBxTabbedDialog* Tabbed(HWND w) {
  return dynamic_cast<CBxTabbedDialog*>(CBxDialog::FromDialogWindow(w));
}

// The item of the page shown.
CBxDlgItem* PageItem(HWND w, UINT id) {
  // Looks only in the active page, so a test must first bring up the page that holds the item;
  // otherwise the result is null.
  CBxTabbedDialog* dialog = Tabbed(w);
  CBxTabbedPage* page = dialog ? dialog->GetActivePage() : nullptr;
  return page ? page->FindItem(id) : nullptr;
}

void ClickPageItem(HWND w, UINT id) {
  CBxTabbedPage* page = Tabbed(w) ? Tabbed(w)->GetActivePage() : nullptr;
  ASSERT_NE(page, nullptr);
  // The fields are children of the page's window and not of the dialog frame; OK and Cancel are on
  // the frame and are clicked through it.
  testsupport::ClickDialogItem(page->GetSafeHwnd(), id);
}

// Turns the page with Ctrl+Tab. The key must be let go again, or later keys would arrive with Ctrl
// held down.
void NextPage() {
  BwFeedKey(VK_CONTROL, true);
  dialogkeys::Key(VK_TAB);
  BwFeedKey(VK_CONTROL, false);
}

class InternetOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    dialogkeys::GuardDialogRun(guard_);
    // The values of the library and of the dialog both go, since a page number or folder left by
    // one test would decide how the next one opens.
    guard_.Reset([] { RegDeleteTreeW(HKEY_LOCAL_MACHINE, kLibraryValues); })
        .Reset([] { RegDeleteTreeW(HKEY_LOCAL_MACHINE, kDialogValues); })
        .Reset(core::inet::FreeInternetSettingsLibrary);
    ASSERT_TRUE(log_.Ready());
    log_.Reset();
    guard_.AtEnd([this] { log_.Reset(); });
  }

  // Runs the dialog: the page shown first is kept, then the steps act.
  INT_PTR Run(std::vector<testsupport::DialogStep> steps) {
    core::CInternetOptionsDialog dialog;
    // Goes in front of the caller's steps, so the page is noted before a step can turn it; -1
    // means the window was not the tabbed dialog.
    steps.insert(steps.begin(),
                 [this](HWND w) { firstPage = Tabbed(w) ? Tabbed(w)->GetActiveIndex() : -1; });
    return testsupport::RunDialogWithSteps(dialog, std::move(steps));
  }

  LibraryLog log_;
  // Declared after log_ and so destroyed before it; the end step that clears the log can still
  // reach it.
  testsupport::ProcessStateGuard guard_;
  int firstPage = -1;
};

TEST_F(InternetOptions, ItOpensOnThePageItWasClosedOn) {
  // No value yet: the first page; then a number of no page.
  EXPECT_EQ(Run({[](HWND w) { testsupport::ClickDialogItem(w, IDCANCEL); }}), IDCANCEL);
  // Also the answer when nothing is stored; Cancel then records page 1, as the page is kept
  // however the dialog is closed.
  EXPECT_EQ(firstPage, 0);
  EXPECT_EQ(DialogValue(core::kTabNumberValue), 1);
  // There is no ninth page, so the dialog falls back to the first one.
  SetDialogValue(core::kTabNumberValue, 9);
  Run({[](HWND w) { testsupport::ClickDialogItem(w, IDCANCEL); }});
  EXPECT_EQ(firstPage, 0);

  // Closed on the mail page (the third), after the user turned to it.
  Run({[](HWND) { NextPage(); }, [](HWND) { NextPage(); },
       [](HWND w) { testsupport::ClickDialogItem(w, IDCANCEL); }});
  // Two turns from index 0 lead to index 2, stored as 3.
  EXPECT_EQ(DialogValue(core::kTabNumberValue), 3);
  win::RegWriteString(HKEY_LOCAL_MACHINE, kLibraryValues, u"MailAddress", u"user@example.jp");
  std::u16string address;
  Run({[&address](HWND w) {
    // Copied inside the step, before the click that ends the dialog.
    if (CBxDlgItem* edit = PageItem(w, core::CMailAddressPage::kAddressEdit))
      address = edit->GetWindowText();
    testsupport::ClickDialogItem(w, IDCANCEL);
  }});
  EXPECT_EQ(firstPage, core::CInternetOptionsDialog::kMailPage);
  EXPECT_EQ(address, u"user@example.jp");
  // Each run starts and ends the library's cache data.
  EXPECT_TRUE(log_.Has("InitCacheData()\n"));
  EXPECT_TRUE(log_.Has("TerminateCacheData()\n"));
  // Cancel saves nothing.
  EXPECT_FALSE(log_.Has("RegSave"));
}

// OK saves the pages shown and leaves the others alone.
TEST_F(InternetOptions, OkSavesOnlyThePagesShown) {
  // The log holds narrow text, so the folder is converted in order to compare with the logged
  // arguments.
  const std::string folder =
      win::WideToAnsiLenient(win::WindowsPathFromLinux(testsupport::TempRoot()));
  // The folder has to exist: the library refuses a missing one, and OK would then leave the dialog
  // open.
  win::RegWriteString(HKEY_LOCAL_MACHINE, kLibraryValues, u"CacheDir",
                      win::WindowsPathFromLinux(testsupport::TempRoot()));
  // Only the folder is stored, so the other cache values expected for page 2 (mode 2, 7 days, 100
  // and 10) are what the dialog shows when nothing is set.
  struct Case {
    LONG tab;
    std::vector<std::string> saved;
    std::vector<std::string> untouched;
  } cases[] = {
      {1,
       {"RegSaveUseProxyEx(0)", "RegSaveAutoProxyURL(\"\")"},
       {"ChangeCacheDir", "RegSaveCacheDir", "RegSaveCacheMode", "RegSaveCacheDays",
        "RegSaveMaxCacheSize", "RegSaveMinCacheFreeSpace", "RegSaveMailAddress",
        "RegSaveDialupConnect"}},
      // The folder as it was read still goes through the library.
      {2,
       {"ChangeCacheDir(\"" + folder + "\")", "RegSaveCacheDir(\"" + folder + "\")",
        "RegSaveCacheMode(2)", "RegSaveCacheDays(7)", "RegSaveMaxCacheSize(100)",
        "RegSaveMinCacheFreeSpace(10)"},
       {"RegSaveUseProxyEx", "RegSaveMailAddress", "RegSaveDialupConnect"}},
      {3,
       {"RegSaveMailAddress(\"\")"},
       {"ChangeCacheDir", "RegSaveCacheDir", "RegSaveCacheMode", "RegSaveCacheDays",
        "RegSaveMaxCacheSize", "RegSaveMinCacheFreeSpace", "RegSaveUseProxyEx"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    SetDialogValue(core::kTabNumberValue, c.tab);
    // Cleared for each case, as calls of the previous page would otherwise break the untouched
    // list.
    log_.Reset();
    EXPECT_EQ(Run({[](HWND w) { testsupport::ClickDialogItem(w, IDOK); }}), IDOK);
    EXPECT_EQ(firstPage, c.tab - 1);
    for (const std::string& call : c.saved) EXPECT_TRUE(log_.Has(call)) << call;
    for (const std::string& call : c.untouched) EXPECT_FALSE(log_.Has(call)) << call;
  }
  // The cache folder is read before it is changed: ChangeCacheDir comes
  // before RegSaveCacheDir.
  SetDialogValue(core::kTabNumberValue, 2);
  log_.Reset();
  Run({[](HWND w) { testsupport::ClickDialogItem(w, IDOK); }});
  const std::string text = log_.Text();
  // Position in the log stands for the order of calls; the loop above has already shown that both
  // calls are made for this page.
  EXPECT_LT(text.find("ChangeCacheDir"), text.find("RegSaveCacheDir"));
}

TEST_F(InternetOptions, AnyDialupValueButZeroShowsNeverAndSavesOne) {
  // A stored 2 selects the "never" button and is saved as 1, while 0 selects automatic and stays
  // 0.
  struct Case {
    DWORD stored;
    bool automatic;
    std::string saved;
  } cases[] = {{2, false, "RegSaveDialupConnect(1)"}, {0, true, "RegSaveDialupConnect(0)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    StoreLibraryNumber(u"DialupConnect", c.stored);
    SetDialogValue(core::kTabNumberValue, 4);
    // Starts ticked, so that unticking it below shows as a change to 0.
    SetDialogValue(core::kKillDialupMessageValue, 1);
    log_.Reset();
    bool never = false;
    bool automatic = false;
    bool messageEnabled = false;
    std::u16string neverText;
    Run({[&](HWND w) {
           CBxDlgItem* neverRadio = PageItem(w, core::CConnectionPage::kNeverRadio);
           CBxDlgItem* autoRadio = PageItem(w, core::CConnectionPage::kAutomaticRadio);
           CBxDlgItem* message = PageItem(w, core::CConnectionPage::kMessageCheck);
           // A fatal assertion inside a lambda leaves only that step; the remaining steps still
           // run and close the dialog.
           ASSERT_TRUE(neverRadio && autoRadio && message);
           never = neverRadio->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED;
           automatic = autoRadio->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED;
           messageEnabled = (message->Style() & WS_DISABLED) == 0;
           neverText = neverRadio->GetWindowText();
         },
         // The user unticks the message where it can be used.
         [](HWND w) {
           // With "never" selected the box is disabled, so the step does nothing and the stored 1
           // must survive OK. With automatic the click unticks it and 0 is saved.
           if ((PageItem(w, core::CConnectionPage::kMessageCheck)->Style() & WS_DISABLED) == 0)
             ClickPageItem(w, core::CConnectionPage::kMessageCheck);
         },
         [](HWND w) { testsupport::ClickDialogItem(w, IDOK); }});
    EXPECT_EQ(never, !c.automatic);
    EXPECT_EQ(automatic, c.automatic);
    EXPECT_EQ(messageEnabled, c.automatic);
    EXPECT_EQ(neverText, u"しない(&N)");
    EXPECT_TRUE(log_.Has(c.saved));
    EXPECT_EQ(DialogValue(core::kKillDialupMessageValue), c.automatic ? 0 : 1);
  }
}

TEST_F(InternetOptions, ClickingTheRadiosMovesTheEnabledFields) {
  SetDialogValue(core::kTabNumberValue, 1);
  // Selects the manual proxy at opening, the state in which the manual button can be used.
  StoreLibraryNumber(u"UseProxy", 1);
  struct Seen {
    bool manualButton;
    bool url;
  };
  std::vector<Seen> seen;
  // The step list holds several copies of this lambda; they share one vector through the
  // reference, so the entries follow the order of the steps.
  auto look = [&seen](HWND w) {
    seen.push_back({(PageItem(w, core::CProxyPage::kManualButton)->Style() & WS_DISABLED) == 0,
                    (PageItem(w, core::CProxyPage::kUrlEdit)->Style() & WS_DISABLED) == 0});
  };
  // Looks three times: with the manual proxy, after radio 1128, which enables the URL field, and
  // after "no proxy", which disables both.
  Run({look, [](HWND w) { ClickPageItem(w, 1128); }, look,
       [](HWND w) { ClickPageItem(w, core::CProxyPage::kNoProxyRadio); }, look,
       [](HWND w) { testsupport::ClickDialogItem(w, IDOK); }});
  // The indexes below need exactly three looks.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_TRUE(seen[0].manualButton);
  EXPECT_FALSE(seen[0].url);
  EXPECT_FALSE(seen[1].manualButton);
  EXPECT_TRUE(seen[1].url);
  EXPECT_FALSE(seen[2].manualButton);
  EXPECT_FALSE(seen[2].url);
  EXPECT_TRUE(log_.Has("RegSaveUseProxyEx(0)"));
}

}  // namespace internet_options_test

namespace internet_options_test {

// The manual settings (31022) from the proxy page: OK saves both
// protocols and the no-proxy list, Cancel nothing.
TEST_F(InternetOptions, TheManualSettingsSaveOnlyOnOk) {
  SetDialogValue(core::kTabNumberValue, 1);
  StoreLibraryNumber(u"UseProxy", 1);
  win::RegWriteString(HKEY_LOCAL_MACHINE, kLibraryValues, u"ftpServer", u"ftp.example");
  StoreLibraryNumber(u"ftpPort", 21);
  // Cancel runs first and must leave the stored values alone, so the OK case starts from the same
  // settings.
  struct Case {
    UINT end;
    bool saved;
  } cases[] = {{IDCANCEL, false}, {IDOK, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    log_.Reset();
    std::u16string ftpShown;
    // From the second step on, the window passed in is the manual settings dialog; after it
    // closes, the last step gets the options dialog back and cancels it. What the inner OK saved
    // must be in the log even though the outer dialog was cancelled.
    Run({[](HWND w) { ClickPageItem(w, core::CProxyPage::kManualButton); },
         [](HWND w) { testsupport::ClickDialogItem(w, core::CManualProxyDialog::kHttpServerEdit); },
         [](HWND) { dialogkeys::Type("proxy.example"); },
         [&ftpShown](HWND w) {
           ftpShown = CBxDialog::FromDialogWindow(w)
                          ->FindItem(core::CManualProxyDialog::kFtpServerEdit)
                          ->GetWindowText();
           // Tab moves from the server field to its port, where the next step types 8080.
           dialogkeys::Key(VK_TAB);
         },
         [](HWND) { dialogkeys::Type("8080"); },
         [&c](HWND w) { testsupport::ClickDialogItem(w, c.end); },
         [](HWND w) { testsupport::ClickDialogItem(w, IDCANCEL); }});
    EXPECT_EQ(ftpShown, u"ftp.example");
    EXPECT_EQ(log_.Has("RegSaveProtocolData(\"http\", \"proxy.example\", 8080)"), c.saved)
        << log_.Text();
    // The FTP values were not edited, yet they are written back as they were read, together with
    // the HTTP ones.
    EXPECT_EQ(log_.Has("RegSaveProtocolData(\"ftp\", \"ftp.example\", 21)"), c.saved);
    EXPECT_EQ(log_.Has("RegSaveNoProxy(\"\")"), c.saved);
  }
}

}  // namespace internet_options_test

namespace internet_options_test {

// The cache questions: the delete question declined deletes nothing; a
// changed folder is asked about first, and declining keeps the dialog open
// on the cache page with nothing saved; a folder the library refuses is
// reported and keeps it open too. Cancel then ends it.
TEST_F(InternetOptions, AnUnconfirmedOrRefusedFolderKeepsTheDialogOpen) {
  const std::u16string existing = win::WindowsPathFromLinux(testsupport::TempRoot());
  // In the first case the text differs from the stored folder, so a question comes before the
  // library is called. In the second nothing is typed, so there is no question: the library is
  // called at once and refuses the missing folder.
  struct Case {
    std::u16string stored;
    std::string typed;       // added to the folder's text
    std::string asked;       // the library call the OK reaches
    std::u16string afterOk;  // the box OK shows
  } cases[] = {{existing, "x", "", u"キャッシュのフォルダを変更します。よろしいですか？"},
               {existing + u"\\missing", "", "ChangeCacheDir",
                u"キャッシュのフォルダを変更できませんでした。"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    win::RegWriteString(HKEY_LOCAL_MACHINE, kLibraryValues, u"CacheDir", c.stored);
    SetDialogValue(core::kTabNumberValue, 2);
    log_.Reset();
    int pageAfterOk = -1;
    bool focusInFolder = false;
    std::u16string deleteAsked, okShown;
    const std::string typed = c.typed;
    // The order of steps matters: the text is changed first, then the delete question is declined,
    // then OK raises its box. The last step runs only after that box is gone and finds the options
    // dialog still open.
    EXPECT_EQ(
        Run({[](HWND w) { PageItem(w, core::CCachePage::kFolderEdit)->SetFocus(); },
             [](HWND) { dialogkeys::Key(VK_END); }, [typed](HWND) { dialogkeys::Type(typed); },
             [](HWND w) { ClickPageItem(w, core::CCachePage::kDeleteButton); },
             [&deleteAsked](HWND) {
               // The text has to be read while the box is up; the key after it closes the box.
               deleteAsked = dialogkeys::MessageShown();
               dialogkeys::Key(VK_ESCAPE);
             },
             [](HWND w) { testsupport::ClickDialogItem(w, IDOK); },
             [&okShown](HWND) {
               okShown = dialogkeys::MessageShown();
               dialogkeys::Key(VK_ESCAPE);
             },
             [&pageAfterOk, &focusInFolder](HWND w) {
               pageAfterOk = Tabbed(w) ? Tabbed(w)->GetActiveIndex() : -1;
               CBxDlgItem* folder = PageItem(w, core::CCachePage::kFolderEdit);
               // The user is sent back to the field at fault, although buttons were clicked since
               // it last had the focus.
               focusInFolder = folder && GetFocus() == folder->GetSafeHwnd();
               testsupport::ClickDialogItem(w, IDCANCEL);
             }}),
        IDCANCEL);
    EXPECT_EQ(deleteAsked, u"キャッシュのファイルをすべて削除します。よろしいですか？");
    EXPECT_EQ(okShown, c.afterOk);
    EXPECT_EQ(pageAfterOk, core::CInternetOptionsDialog::kCachePage);
    EXPECT_TRUE(focusInFolder);
    // A declined question must stop before the library; only the case without a question reaches
    // ChangeCacheDir.
    EXPECT_EQ(log_.Has("ChangeCacheDir"), !c.asked.empty()) << log_.Text();
    // A refused folder holds back the other values of the page too, not just the folder.
    EXPECT_FALSE(log_.Has("RegSave")) << log_.Text();
    // The delete question was not answered yes.
    EXPECT_FALSE(log_.Has("DeleteAllCacheData"));
  }
}

}  // namespace internet_options_test

namespace internet_options_test {

// Replaces a field's text as the user would: into the field, its text
// rubbed out from the end, the keys typed.
void TypeInto(HWND field, const std::string& keys) {
  ASSERT_NE(field, nullptr);
  // Keys go to the window with the focus, so the focus has to be set before the first key.
  SetFocus(field);
  dialogkeys::Key(VK_END);
  for (int i = 0; i < GetWindowTextLengthW(field); ++i) dialogkeys::Key(VK_BACK);
  dialogkeys::Type(keys);
}

// Reads the style bit of an item on the active page; an item that is not there counts as disabled.
bool Enabled(HWND w, UINT id) {
  CBxDlgItem* item = PageItem(w, id);
  return item && (item->Style() & WS_DISABLED) == 0;
}

// The tidy and delete buttons ask their question; only "はい" calls the
// library's cache function.
TEST_F(InternetOptions, TheCacheButtonsCallTheLibraryOnlyAfterYes) {
  win::RegWriteString(HKEY_LOCAL_MACHINE, kLibraryValues, u"CacheDir",
                      win::WindowsPathFromLinux(testsupport::TempRoot()));
  struct Case {
    UINT button;
    std::u16string question;
    std::string call;
  } cases[] = {
      {core::CCachePage::kTidyButton, u"キャッシュを整理します。よろしいですか？",
       "RestoreCacheData()"},
      {core::CCachePage::kDeleteButton, u"キャッシュのファイルをすべて削除します。よろしいですか？",
       "DeleteAllCacheData()"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // Escape answers no, and Enter presses the default button, which is yes.
    for (const BYTE answer : {BYTE{VK_ESCAPE}, BYTE{VK_RETURN}}) {
      SetDialogValue(core::kTabNumberValue, 2);
      log_.Reset();
      std::u16string asked;
      const UINT button = c.button;
      Run({[button](HWND w) { ClickPageItem(w, button); },
           [&asked, answer](HWND) {
             asked = dialogkeys::MessageShown();
             dialogkeys::Key(answer);
           },
           [](HWND w) { testsupport::ClickDialogItem(w, IDCANCEL); }});
      EXPECT_EQ(asked, c.question);
      // One comparison covers both answers: the call must be in the log after Enter and must not
      // be after Escape.
      EXPECT_EQ(log_.Has(c.call), answer == VK_RETURN) << log_.Text();
    }
  }
}

// The days field and its labels go with the days radio; the disconnect
// message goes with automatic dial-up.
TEST_F(InternetOptions, TheRadiosEnableTheFieldsThatGoWithThem) {
  // Mode 0 is not the days choice, so the days field starts out disabled; the stored 0 for dial-up
  // selects automatic, so the message box starts out enabled.
  StoreLibraryNumber(u"CacheMode", 0);
  StoreLibraryNumber(u"DialupConnect", 0);
  const UINT dayItems[] = {core::CCachePage::kDaysEdit, core::CCachePage::kDaysLabel,
                           core::CCachePage::kDaysRangeLabel};
  std::vector<std::vector<bool>> days;
  // Records the field and its two labels as one row per look, so a label that did not follow its
  // field would show up.
  auto lookAtDays = [&](HWND w) {
    std::vector<bool> enabled;
    for (const UINT id : dayItems) enabled.push_back(Enabled(w, id));
    days.push_back(enabled);
  };
  SetDialogValue(core::kTabNumberValue, 2);
  // Radio 1110 is the days choice and 1109 another mode; going there and back shows that the field
  // is disabled again and not just enabled once.
  Run({lookAtDays, [](HWND w) { ClickPageItem(w, 1110); }, lookAtDays,
       [](HWND w) { ClickPageItem(w, 1109); }, lookAtDays,
       [](HWND w) { testsupport::ClickDialogItem(w, IDCANCEL); }});
  const std::vector<std::vector<bool>> expectedDays = {
      {false, false, false}, {true, true, true}, {false, false, false}};
  EXPECT_EQ(days, expectedDays);

  std::vector<bool> message;
  auto lookAtMessage = [&message](HWND w) {
    message.push_back(Enabled(w, core::CConnectionPage::kMessageCheck));
  };
  SetDialogValue(core::kTabNumberValue, 4);
  Run({lookAtMessage, [](HWND w) { ClickPageItem(w, core::CConnectionPage::kNeverRadio); },
       lookAtMessage, [](HWND w) { ClickPageItem(w, core::CConnectionPage::kAutomaticRadio); },
       lookAtMessage, [](HWND w) { testsupport::ClickDialogItem(w, IDCANCEL); }});
  // Automatic, never and automatic again.
  EXPECT_EQ(message, (std::vector<bool>{true, false, true}));
}

// Numbers beyond a field's range are saved as the range's nearest end:
// days and the largest cache 1-1000, the free space 0-1000, ports 0-65535.
TEST_F(InternetOptions, NumbersAreSavedWithinTheirRanges) {
  win::RegWriteString(HKEY_LOCAL_MACHINE, kLibraryValues, u"CacheDir",
                      win::WindowsPathFromLinux(testsupport::TempRoot()));
  // The typed text goes into the cache page and the manual proxy dialog. A 0 becomes 1 for the
  // days and the largest size, whose ranges start at 1, but stays 0 for the free space and the
  // ports.
  struct Case {
    std::string typed;
    std::vector<std::string> cacheSaves;
    std::vector<std::string> portSaves;
  } cases[] = {
      {"0",
       {"RegSaveCacheDays(1)", "RegSaveMaxCacheSize(1)", "RegSaveMinCacheFreeSpace(0)"},
       {"RegSaveProtocolData(\"http\", \"\", 0)", "RegSaveProtocolData(\"ftp\", \"\", 0)"}},
      {"99999",
       {"RegSaveCacheDays(1000)", "RegSaveMaxCacheSize(1000)", "RegSaveMinCacheFreeSpace(1000)"},
       {"RegSaveProtocolData(\"http\", \"\", 65535)", "RegSaveProtocolData(\"ftp\", \"\", 65535)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string typed = c.typed;
    SetDialogValue(core::kTabNumberValue, 2);
    log_.Reset();
    Run({[typed](HWND w) {
           for (const UINT id : {core::CCachePage::kDaysEdit, core::CCachePage::kMaxSizeEdit,
                                 core::CCachePage::kMinFreeEdit})
             TypeInto(PageItem(w, id)->GetSafeHwnd(), typed);
         },
         [](HWND w) { testsupport::ClickDialogItem(w, IDOK); }});
    for (const std::string& call : c.cacheSaves) EXPECT_TRUE(log_.Has(call)) << call << log_.Text();

    SetDialogValue(core::kTabNumberValue, 1);
    // The manual button is enabled only while the manual proxy is selected.
    StoreLibraryNumber(u"UseProxy", 1);
    log_.Reset();
    Run({[](HWND w) { ClickPageItem(w, core::CProxyPage::kManualButton); },
         [typed](HWND w) {
           // This dialog has no pages, so its fields are found directly on its window and not
           // through PageItem.
           for (const UINT id :
                {core::CManualProxyDialog::kHttpPortEdit, core::CManualProxyDialog::kFtpPortEdit})
             TypeInto(GetDlgItem(w, static_cast<int>(id)), typed);
         },
         [](HWND w) { testsupport::ClickDialogItem(w, IDOK); },
         [](HWND w) { testsupport::ClickDialogItem(w, IDCANCEL); }});
    for (const std::string& call : c.portSaves) EXPECT_TRUE(log_.Has(call)) << call << log_.Text();
  }
}

// The browse button opens the folder selection on the folder typed, and
// the folder chosen there becomes the field's text.
TEST_F(InternetOptions, TheBrowseButtonPutsTheChosenFolderIntoTheField) {
  filedialogtest::GuardFileDialogState(guard_);
  const std::u16string stored = win::WindowsPathFromLinux(testsupport::TempRoot());
  win::RegWriteString(HKEY_LOCAL_MACHINE, kLibraryValues, u"CacheDir", stored);
  filedialogtest::TempFolder chosen;
  ASSERT_TRUE(BwVdaCatalogLoadFolder(chosen.Wide()));
  SetDialogValue(core::kTabNumberValue, 2);
  // Filled inside the step, because the folder dialog no longer exists when the checks run.
  struct Seen {
    int kind = 0;
    uint32_t flags = 0;
    uint32_t toolbarMask = 0;
    std::string initialPath;
    std::string recordPath;
    std::u16string caption;
    std::vector<DWORD> helpIds;
  } seen;
  std::u16string field;
  Run({[](HWND w) { ClickPageItem(w, core::CCachePage::kBrowseButton); },
       [&seen, &chosen](HWND w) {
         auto* select = dynamic_cast<CBxFileSelectDialog*>(CBxDialog::FromDialogWindow(w));
         ASSERT_NE(select, nullptr);
         // Lets the folder listing finish loading before the dialog is examined and closed.
         if (select->Browser()) BwVdaCatalogWait(select->Browser()->Source());
         seen.kind = select->kind;
         seen.flags = select->flags;
         seen.toolbarMask = select->toolbarMask;
         seen.initialPath = select->initialPath;
         seen.recordPath = select->recordPath;
         WCHAR title[64] = {};
         GetWindowTextW(w, title, 64);
         seen.caption = title;
         seen.helpIds.push_back(select->DialogHelpId());
         // A missing item adds 0, which keeps the list at four entries and makes the comparison
         // fail at the right place.
         for (const UINT id : {2051u, 2006u, 2007u}) {
           CBxDlgItem* item = select->FindItem(id);
           seen.helpIds.push_back(item ? item->GetContextHelpId() : 0);
         }
         SetDlgItemTextW(w, CBxFileBaseDialog::kNameFieldId, chosen.Wide().c_str());
         // Posted, so the step returns before the dialog handles OK and ends.
         PostMessageW(w, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
       },
       [&field](HWND w) {
         field = PageItem(w, core::CCachePage::kFolderEdit)->GetWindowText();
         testsupport::ClickDialogItem(w, IDCANCEL);
       }});
  EXPECT_EQ(seen.kind, 11);
  const uint32_t set =
      FileDialogFlags::StateInNamedValue | FileDialogFlags::PlainLayout | 0x400 | 0x2000;
  // Requires all the named bits and allows others, apart from the search flag checked next.
  EXPECT_EQ(seen.flags & set, set);
  EXPECT_EQ(seen.flags & FileDialogFlags::SearchEnabled, 0u);
  EXPECT_EQ(seen.toolbarMask, 0x43DF0000u);
  EXPECT_EQ(seen.initialPath, win::WideToAnsiLenient(stored));
  EXPECT_EQ(seen.recordPath, "Common\\INet\\INetOption2\\FileSelect");
  EXPECT_EQ(seen.caption, u"ﾌｫﾙﾀﾞの指定");
  // The dialog's own help id comes first, then those of items 2051, 2006 and 2007; the last two
  // share one.
  EXPECT_EQ(seen.helpIds, (std::vector<DWORD>{3000010031u, 3100000002u, 3100000003u, 3100000003u}));
  // The chosen folder replaces the stored one in the field at once, before the options dialog
  // itself is accepted.
  EXPECT_EQ(field, chosen.Wide());
}

}  // namespace internet_options_test
