// The Myhome change dialog run modally under fed input: its template, the
// three location buttons and what each leaves in the location box, the
// folder selection it opens, and the buttons' handlers reaching the
// operations through the dialog's virtual table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "CoreDialogTemplate.h"
#include "DialogKeys.h"
#include "../../core/controls/CatalogBrowser.h"
#include "../../core/controls/CatalogObjects.h"
#include "../../core/framework/ResourceModules.h"
#include "MessageBoxes.h"
#include "win/Paths.h"
#include "win/Text.h"
#include "FolderSelection.h"
#include "ModalDialogSteps.h"
#include "MyhomeChangeDialog.h"
#include "ProcessStateGuard.h"
#include "bwvda/VdaCatalogScript.h"
#include "bwvda/VdaFolderInfo.h"
#include "win/Dialog.h"
#include "win/Input.h"
#include "win/Resources.h"
#include "win/ShellIdList.h"
#include "win/Timer.h"
#include "win/Windows.h"
#include "zidu/Dialog.h"

namespace myhome_change_dialog_test {

std::u16string PathOfList(LPCITEMIDLIST list) {
  WCHAR path[MAX_PATH] = {};
  return list && SHGetPathFromIDListW(list, path) ? std::u16string(path) : u"(none)";
}

class MyhomeChangeDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    guard_.SetEnv("BW_MYHOME", "C:\\Users\\ann\\Myhome")
        .Reset([] {
          BwResetWindows();
          BwResetInput();
        })
        .Reset([] { BwSetDialogResponder({}); })
        .Reset([] { SetFolderSelectionStandIn(nullptr); })
        .Reset([] {
          BwVdaFolderInfoLeavesOut(false, false);
          BwVdaProbe().Reset();
          BwVdaResetFolderInfo();
        })
        .Reset(testsupport::ForgetDialogSteps)
        .AtEnd([] { BwUseManualClock(false); });
    BwUseManualClock(true);
  }

  // Runs the dialog modally while the user takes the steps; the last step
  // should end it.
  static INT_PTR Run(CMyhomeChangeDialog& dialog, std::vector<testsupport::DialogStep> steps) {
    return testsupport::RunDialogWithSteps(dialog, std::move(steps));
  }
  static void Click(HWND window, UINT id) { testsupport::ClickDialogItem(window, id); }
  // Alt+P ("場所(&P)") gives the location box the focus; the keys fed
  // meanwhile go to the window that has it then.
  static void FocusBox(HWND) {
    BwFeedKey(VK_MENU, true);
    BwFeedKey('P', true);
    BwFeedKey('P', false);
    BwFeedKey(VK_MENU, false);
  }
  // Types letters and digits (their keys, no Shift) into the focus: the
  // box adds them at the end of its text.
  static void Type(const char* keys) {
    for (const char* k = keys; *k; ++k) {
      BwFeedKey(static_cast<BYTE>(*k), true);
      BwFeedKey(static_cast<BYTE>(*k), false);
    }
  }
  static std::u16string BoxText(HWND window) {
    WCHAR text[MAX_PATH] = {};
    const int length =
        GetWindowTextW(GetDlgItem(window, CMyhomeChangeDialog::kLocationBoxId), text, MAX_PATH);
    return std::u16string(text, static_cast<size_t>(std::max(length, 0)));
  }
  static size_t FreedObjects() {
    size_t freed = 0;
    for (const win::StandInCall& call : BwVdaProbe().Calls())
      freed += call.entry == "VdaFreeObject" && !call.args.empty() && call.args[0] == 1 ? 1 : 0;
    return freed;
  }

  testsupport::ProcessStateGuard guard_;
};

// ES_AUTOHSCROLL.
constexpr DWORD kAutoHorizontalScroll = 0x80;

// Template 31052 holds the dialog and its ten items as they are given.
TEST_F(MyhomeChangeDialogTest, TheTemplateHoldsTheDialogAndItsItems) {
  const std::optional<BwDialogTemplate> dialogParsed = testsupport::CoreDialogTemplate(31052);
  ASSERT_TRUE(dialogParsed.has_value());
  const BwDialogTemplate& dialog = *dialogParsed;
  EXPECT_TRUE(dialog.extended);
  EXPECT_EQ(dialog.title, u"Myhomeの変更");
  EXPECT_EQ(dialog.cx, 280);
  EXPECT_EQ(dialog.cy, 76);
  EXPECT_EQ(dialog.pointSize, 9);
  EXPECT_EQ(dialog.face, u"ＭＳ Ｐゴシック");
  // Pop-up, caption, system menu, modal frame (and the font); context help.
  EXPECT_EQ(dialog.style & ~DS_SETFONT, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
  EXPECT_EQ(dialog.exStyle, WS_EX_CONTEXTHELP);
  struct Item {
    DWORD id;
    WORD kind;             // 0x80 button, 0x81 edit, 0x82 static; 0: by name
    const char16_t* name;  // the class by name
    const char16_t* text;
    short x, y, cx, cy;
    DWORD styles;  // beyond WS_CHILD | WS_VISIBLE
  };
  const Item items[] = {
      {2093, 0, u"BWDIBLabel10", u"", 8, 8, 14, 16, WS_GROUP},
      {2094, 0x82, nullptr, u") の場所を変更します。", 26, 12, 246, 8, 0},
      {2095, 0x82, nullptr, u"場所(&P)", 8, 32, 28, 12, 0},
      {2096, 0x81, nullptr, u"", 36, 32, 204, 12,
       WS_BORDER | WS_GROUP | WS_TABSTOP | kAutoHorizontalScroll},
      {2097, 0x80, nullptr, u"参照...", 244, 30, 28, 14, WS_TABSTOP},
      {2098, 0x80, nullptr, u"初期値(&D)", 8, 52, 48, 16, WS_GROUP | WS_TABSTOP},
      {2099, 0x80, nullptr, u"現在の場所(&C)", 60, 52, 52, 16, WS_TABSTOP},
      {1, 0x80, nullptr, u"OK", 120, 52, 48, 16, WS_TABSTOP | BS_DEFPUSHBUTTON},
      {2, 0x80, nullptr, u"ｷｬﾝｾﾙ", 172, 52, 48, 16, WS_TABSTOP},
      {9, 0x80, nullptr, u"ﾍﾙﾌﾟ(&H)", 224, 52, 48, 16, WS_TABSTOP},
  };
  ASSERT_EQ(dialog.items.size(), std::size(items));
  for (size_t i = 0; i < std::size(items); ++i) {
    const Item& want = items[i];
    const BwDialogItem& got = dialog.items[i];
    SCOPED_TRACE(want.id);
    EXPECT_EQ(got.id, want.id);
    if (want.name) {
      // Class names are kept in capitals.
      std::u16string name = want.name;
      for (char16_t& c : name) c = c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c;
      EXPECT_EQ(got.windowClass.text, name);
    } else {
      EXPECT_EQ(got.windowClass.ordinal, want.kind);
    }
    EXPECT_EQ(got.title.text, want.text);
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.cx, want.cx);
    EXPECT_EQ(got.cy, want.cy);
    EXPECT_EQ(got.style, WS_CHILD | WS_VISIBLE | want.styles);
  }
}

// "初期値(&D)" takes the library's Myhome with a final "\"; a path that
// has one keeps it single.
TEST_F(MyhomeChangeDialogTest, TheDefaultButtonShowsTheLibrarysMyhome) {
  struct Case {
    const char* myhome;
    std::u16string shown;
  };
  // "表" ends in the byte of "\" in the system code page: still a name.
  const Case cases[] = {{"C:\\Users\\ann\\Myhome", u"C:\\Users\\ann\\Myhome\\"},
                        {"C:\\Users\\ann\\表\\", u"C:\\Users\\ann\\表\\"},
                        {"C:\\Users\\ann\\表", u"C:\\Users\\ann\\表\\"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.myhome);
    setenv("BW_MYHOME", c.myhome, 1);
    CMyhomeChangeDialog dialog(nullptr, nullptr);
    std::u16string shown;
    BwVdaProbe().Reset();
    EXPECT_EQ(Run(dialog, {[](HWND w) { Click(w, CMyhomeChangeDialog::kDefaultId); },
                           [&shown](HWND w) {
                             shown = BoxText(w);
                             Click(w, IDCANCEL);
                           }}),
              IDCANCEL);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(dialog.LocationPath(), c.shown);
    EXPECT_EQ(PathOfList(dialog.LocationIdList()) + u"\\", c.shown);
    // Two at the start (the Myhome in use), two for the button.
    EXPECT_EQ(FreedObjects(), 4u);
  }
}

// When the library's query fails or gives no path or no list, "初期値(&D)"
// only rewrites the box with the path the dialog holds: the typed text
// goes, the location stays, and what the library gave is freed.
TEST_F(MyhomeChangeDialogTest, AFailedDefaultQueryShowsTheHeldPathAgain) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    size_t freed;
  };
  const Case cases[] = {
      {"query fails", [] { BwVdaProbe().PlanFailure("VdaGetFolderInfo", kVdaErrNotFound); }, 0},
      {"no path", [] { BwVdaFolderInfoLeavesOut(true, false); }, 1},
      {"no list", [] { BwVdaFolderInfoLeavesOut(false, true); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BwVdaFolderInfoLeavesOut(false, false);
    CMyhomeChangeDialog dialog(nullptr, nullptr);
    std::u16string typed;
    std::u16string shown;
    size_t freedBefore = 0;
    Run(dialog, {[](HWND w) { Click(w, CMyhomeChangeDialog::kDefaultId); }, FocusBox,
                 [](HWND) { Type("ZZ"); },
                 [&](HWND w) {
                   typed = BoxText(w);
                   setenv("BW_MYHOME", "C:\\Elsewhere", 1);
                   c.arrange();
                   freedBefore = FreedObjects();
                   Click(w, CMyhomeChangeDialog::kDefaultId);
                 },
                 [&](HWND w) {
                   shown = BoxText(w);
                   Click(w, IDCANCEL);
                 }});
    setenv("BW_MYHOME", "C:\\Users\\ann\\Myhome", 1);
    EXPECT_EQ(typed, u"C:\\Users\\ann\\Myhome\\zz");
    EXPECT_EQ(shown, u"C:\\Users\\ann\\Myhome\\");
    EXPECT_EQ(dialog.LocationPath(), u"C:\\Users\\ann\\Myhome\\");
    EXPECT_EQ(PathOfList(dialog.LocationIdList()), u"C:\\Users\\ann\\Myhome");
    EXPECT_EQ(FreedObjects() - freedBefore, c.freed);
  }
}

// "現在の場所(&C)" in a dialog without an owner browser touches nothing:
// the typed text stays in the box.
TEST_F(MyhomeChangeDialogTest, TheCurrentFolderButtonWithoutABrowserLeavesTheBox) {
  CMyhomeChangeDialog dialog(nullptr, nullptr);
  std::u16string shown;
  bool enabled = false;
  Run(dialog, {[&](HWND w) {
                 CBxDlgItem* current = dialog.FindItem(CMyhomeChangeDialog::kCurrentId);
                 enabled = current && !(current->Style() & WS_DISABLED);
                 Click(w, CMyhomeChangeDialog::kDefaultId);
               },
               FocusBox,
               [](HWND) { Type("Q7"); }, [](HWND w) { Click(w, CMyhomeChangeDialog::kCurrentId); },
               [&](HWND w) {
                 shown = BoxText(w);
                 Click(w, IDCANCEL);
               }});
  EXPECT_TRUE(enabled) << "with no engine the button is there and does nothing";
  EXPECT_EQ(shown, u"C:\\Users\\ann\\Myhome\\q7");
  EXPECT_EQ(dialog.LocationPath(), u"C:\\Users\\ann\\Myhome\\");
}

// "参照..." asks the folder selection titled "ﾌｫﾙﾀﾞ選択" with its
// settings under "Common\MoveMyhome\FileSelect" and its help ids.
// Cancelled, nothing changes; ended with OK, the chosen path is shown as it
// comes and the chosen list (or none) becomes the dialog's.
TEST_F(MyhomeChangeDialogTest, BrowsingTakesTheChosenFolderOnlyOnOk) {
  struct Case {
    const char* what;
    INT_PTR answer;
    std::u16string path;
    bool withList;
    std::u16string shown;
    std::u16string location;
    std::u16string listPath;
  };
  const std::u16string held = u"C:\\Users\\ann\\Myhome\\";
  const Case cases[] = {
      {"cancelled", IDCANCEL, u"C:\\Picked", true, held + u"zz", held,
       u"C:\\Users\\ann\\Myhome"},
      {"OK", IDOK, u"C:\\Picked", true, u"C:\\Picked", u"C:\\Picked", u"C:\\Picked"},
      {"OK without a list", IDOK, u"C:\\Picked\\", false, u"C:\\Picked\\", u"C:\\Picked\\",
       u"(none)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<FolderSelectionRequest> asked;
    SetFolderSelectionStandIn([&](const FolderSelectionRequest& r, FolderSelection* chosen) {
      asked.push_back(r);
      // What a cancelled selection may have left there is not taken.
      chosen->path = c.path;
      chosen->idList = c.withList ? ILCreateFromPathW(c.path.c_str()) : nullptr;
      return c.answer;
    });
    CMyhomeChangeDialog dialog(nullptr, nullptr);
    std::u16string shown;
    HWND window = nullptr;
    Run(dialog, {[](HWND w) { Click(w, CMyhomeChangeDialog::kDefaultId); }, FocusBox,
                 [](HWND) { Type("ZZ"); },
                 [&](HWND w) {
                   window = w;
                   Click(w, CMyhomeChangeDialog::kBrowseId);
                 },
                 [&](HWND w) {
                   shown = BoxText(w);
                   Click(w, IDCANCEL);
                 }});
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(dialog.LocationPath(), c.location);
    EXPECT_EQ(PathOfList(dialog.LocationIdList()), c.listPath);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, u"ﾌｫﾙﾀﾞ選択");
    EXPECT_EQ(asked[0].settingsKey, "Common\\MoveMyhome\\FileSelect");
    EXPECT_EQ(asked[0].owner, window);
    EXPECT_EQ(asked[0].helpIds, (std::vector<std::pair<UINT, DWORD>>{{0, 3000000005u},
                                                                    {2051, 3100000002u},
                                                                    {2006, 3100000003u},
                                                                    {2007, 3100000003u}}));
  }
}

// Each button's handler calls its operation through the virtual table and
// does nothing else.
class CRecordingMyhomeDialog : public CMyhomeChangeDialog {
 public:
  CRecordingMyhomeDialog() : CMyhomeChangeDialog(nullptr, nullptr) {}
  std::vector<std::string> calls;
  void BrowseMyhome() override { calls.push_back("browse"); }
  void UseDefaultMyhome() override { calls.push_back("default"); }
  void UseCurrentFolder() override { calls.push_back("current"); }
};

TEST_F(MyhomeChangeDialogTest, EachButtonReachesItsOperationThroughTheVirtualTable) {
  CRecordingMyhomeDialog dialog;
  std::u16string shown;
  EXPECT_EQ(Run(dialog, {[](HWND w) { Click(w, CMyhomeChangeDialog::kCurrentId); },
                         [](HWND w) { Click(w, CMyhomeChangeDialog::kBrowseId); },
                         [](HWND w) { Click(w, CMyhomeChangeDialog::kDefaultId); },
                         [&](HWND w) {
                           // Another notification of a button is no click.
                           SendMessageW(
                               w, WM_COMMAND,
                               MAKEWPARAM(CMyhomeChangeDialog::kBrowseId, BN_DOUBLECLICKED), 0);
                           shown = BoxText(w);
                           Click(w, IDCANCEL);
                         }}),
            IDCANCEL);
  EXPECT_EQ(dialog.calls, (std::vector<std::string>{"current", "browse", "default"}));
  // What the start put there: the Myhome in use.
  EXPECT_EQ(shown, u"C:\\Users\\ann\\Myhome\\");
}

// "現在の場所(&C)" with an owner browser: the folder its catalog source
// names becomes the location with a final "\" (and its list the dialog's);
// without one, the path of the list the dialog holds; without that, "\".
TEST_F(MyhomeChangeDialogTest, TheCurrentFolderButtonTakesTheBrowsersFolder) {
  struct Case {
    const char* what;
    std::u16string folder;
    bool sourceFails;
    bool defaultFirst;
    std::u16string shown;
    std::u16string listPath;
  };
  const Case cases[] = {
      {"the source's folder", u"C:\\Docs\\Plans", false, true, u"C:\\Docs\\Plans\\",
       u"C:\\Docs\\Plans"},
      {"a folder with its \\", u"C:\\Docs\\", false, false, u"C:\\Docs\\", u"C:\\Docs"},
      {"no folder: the held list's", u"", true, true, u"C:\\Users\\ann\\Myhome\\",
       u"C:\\Users\\ann\\Myhome"},
      {"an empty folder: the held list's", u"", false, true, u"C:\\Users\\ann\\Myhome\\",
       u"C:\\Users\\ann\\Myhome"},
      // The start found no Myhome either.
      {"no folder and no list", u"", true, false, u"\\", u"(none)"},
  };
  guard_.Reset([] { BwVdaCatalogReset(); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BwVdaCatalogReset();
    BwCatalogScript script;
    script.currentFolder = c.folder;
    BwVdaCatalogLoad(script);
    if (c.sourceFails) BwVdaCatalogFail(26);
    CCatalogBrowser* browser = CCatalogBrowser::Create(0, u"C:\\Docs", 0);
    ASSERT_NE(browser, nullptr);
    // The test holds it as a view would: its last release deletes it.
    browser->AddRef();
    if (!c.defaultFirst && c.sourceFails) BwVdaProbe().PlanFailure("VdaGetFolderInfo", kVdaErrNotFound);
    {
      CMyhomeChangeDialog dialog(browser, nullptr);
      std::u16string shown;
      std::vector<std::function<void(HWND)>> steps;
      if (c.defaultFirst)
        steps.push_back([](HWND w) { Click(w, CMyhomeChangeDialog::kDefaultId); });
      steps.push_back([](HWND w) { Click(w, CMyhomeChangeDialog::kCurrentId); });
      steps.push_back([&](HWND w) {
        shown = BoxText(w);
        Click(w, IDCANCEL);
      });
      Run(dialog, steps);
      EXPECT_EQ(shown, c.shown);
      EXPECT_EQ(dialog.LocationPath(), c.shown);
      EXPECT_EQ(PathOfList(dialog.LocationIdList()), c.listPath);
    }
    browser->Release();
  }
}

// The start shows the Myhome in use in the heading (its "&" doubled, so
// the label shows it) and, with a final "\", in the box; with no engine
// "現在の場所(&C)" is enabled.
TEST_F(MyhomeChangeDialogTest, TheStartShowsTheMyhomeInUse) {
  ASSERT_EQ(VdaSetFolderInfo(kVdaFolderCurrentMyhome, u"C:\\Work\\A&B"), 0);
  CMyhomeChangeDialog dialog(nullptr, nullptr);
  std::u16string heading, box;
  bool currentEnabled = false;
  Run(dialog, {[&](HWND w) {
        CBxDialog* shown = CBxDialog::FromDialogWindow(w);
        heading = shown->FindItem(CMyhomeChangeDialog::kHeadingId)->GetWindowText();
        currentEnabled = shown->FindItem(CMyhomeChangeDialog::kCurrentId)->IsVisibleAndEnabled();
        box = BoxText(w);
        Click(w, IDCANCEL);
      }});
  EXPECT_EQ(heading, u"Myhome(C:\\Work\\A&&B) の場所を変更します。");
  EXPECT_EQ(box, u"C:\\Work\\A&B\\");
  EXPECT_EQ(dialog.LocationPath(), u"C:\\Work\\A&B\\");
  EXPECT_TRUE(currentEnabled);
}

// OK over a real folder on drive C with an engine: the typed folder
// (without its final "\") becomes the Myhome in use; a missing one is
// made only when the user agrees, else the dialog stays with the text
// selected; a relative path is refused.
class MyhomeChangeOk : public MyhomeChangeDialogTest {
 protected:
  void SetUp() override {
    MyhomeChangeDialogTest::SetUp();
    guard_.Reset(core::messages::FreeMessageModules).Reset([] { BwVdaCatalogReset(); });
    BwVdaCatalogLoad(BwCatalogScript{});
    engine_ = CCatalogBrowser::Create(0, u"C:\\Docs", 0);
    ASSERT_NE(engine_, nullptr);
    engine_->AddRef();
  }
  void TearDown() override { engine_->Release(); }
  std::u16string Windows(const std::string& under = "") const {
    return win::AnsiToWideLenient(folderOnC_.Windows() + under);
  }
  static std::u16string MyhomeInUse() {
    VdaObject path = nullptr;
    EXPECT_EQ(VdaGetFolderInfo(kVdaFolderCurrentMyhome, &path, nullptr), 0);
    const std::u16string text = path ? CatalogObjectText(path) : u"";
    VdaFreeObject(path);
    return text;
  }
  // Types the text into the box over what it holds and presses OK.
  static void Submit(HWND w, const std::u16string& text) {
    SetDlgItemTextW(w, CMyhomeChangeDialog::kLocationBoxId, text.c_str());
    Click(w, IDOK);
  }
  // Submits the text, answers the message that follows ("はい" if it asks)
  // and cancels a dialog still open: the run's answer and the message.
  struct Outcome {
    INT_PTR result;
    std::u16string message;
  };
  Outcome SubmitAndAnswer(const std::u16string& text) {
    CMyhomeChangeDialog dialog(engine_, nullptr);
    Outcome outcome{};
    outcome.result = Run(dialog, {[&](HWND w) { Submit(w, text); },
                                  [&](HWND) {
                                    outcome.message = dialogkeys::MessageShown();
                                    dialogkeys::Key(VK_RETURN);
                                  },
                                  [](HWND w) { if (w) Click(w, IDCANCEL); }});
    return outcome;
  }

  dialogkeys::DriveCTestFolder folderOnC_{"myhome"};
  const std::filesystem::path& folder_ = folderOnC_.Linux();
  CCatalogBrowser* engine_ = nullptr;
};

TEST_F(MyhomeChangeOk, AFolderWithoutItsSeparatorBecomesMyhome) {
  CMyhomeChangeDialog dialog(engine_, nullptr);
  EXPECT_EQ(Run(dialog, {[&](HWND w) { Submit(w, Windows()); }}), IDOK);
  EXPECT_EQ(dialog.LocationPath(), Windows("\\"));
  EXPECT_EQ(PathOfList(dialog.LocationIdList()), Windows());
  EXPECT_EQ(MyhomeInUse(), Windows());
  // Nothing was left in the folder by its test.
  EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

TEST_F(MyhomeChangeOk, AMissingFolderIsMadeOnlyWhenTheUserAgrees) {
  const std::u16string missing = Windows("\\new\\deeper");
  CMyhomeChangeDialog dialog(engine_, nullptr);
  std::u16string asked, askedAgain;
  DWORD selectionStart = 1, selectionEnd = 0;
  bool boxFocused = false, madeAfterNo = true;
  const INT_PTR result = Run(
      dialog, {[&](HWND w) { Submit(w, missing); },
               [&](HWND) {
                 asked = dialogkeys::MessageShown();
                 dialogkeys::Key(VK_ESCAPE);  // not "はい"
               },
               [&](HWND w) {
                 HWND box = GetDlgItem(w, CMyhomeChangeDialog::kLocationBoxId);
                 SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&selectionStart),
                              reinterpret_cast<LPARAM>(&selectionEnd));
                 boxFocused = GetFocus() == box;
                 madeAfterNo = std::filesystem::exists(folder_ / "new");
                 Click(w, IDOK);
               },
               [&](HWND) {
                 askedAgain = dialogkeys::MessageShown();
                 dialogkeys::Key(VK_RETURN);  // "はい"
               }});
  EXPECT_EQ(asked, u"フォルダがありません。作成しますか？");
  EXPECT_FALSE(madeAfterNo);
  EXPECT_TRUE(boxFocused);
  EXPECT_EQ(selectionStart, 0u);
  EXPECT_EQ(selectionEnd, missing.size());
  EXPECT_EQ(askedAgain, asked);
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "new" / "deeper"));
  EXPECT_EQ(MyhomeInUse(), missing);
}

TEST_F(MyhomeChangeOk, ARelativePathIsRefused) {
  const Outcome outcome = SubmitAndAnswer(u"docs\\plans");
  EXPECT_EQ(outcome.message, u"フォルダまたはファイルが見つかりません。");
  EXPECT_EQ(outcome.result, IDCANCEL);
  EXPECT_EQ(MyhomeInUse(), u"C:\\Users\\ann\\Myhome");
}

// A path longer than the paths hold is refused whole: no cut path is
// checked, asked about or made.
TEST_F(MyhomeChangeOk, APathTooLongIsRefusedAndNothingIsMade) {
  const std::u16string tooLong = Windows("\\") + std::u16string(1100, u'a');
  const Outcome outcome = SubmitAndAnswer(tooLong);
  EXPECT_EQ(outcome.message, u"ファイル名が長すぎます。");
  EXPECT_EQ(outcome.result, IDCANCEL);
  EXPECT_TRUE(std::filesystem::is_empty(folder_));
  EXPECT_EQ(MyhomeInUse(), u"C:\\Users\\ann\\Myhome");
}

// A folder the code page cannot hold would be checked and made under
// another name than the one stored: it is refused, nothing is made and the
// Myhome stays.
TEST_F(MyhomeChangeOk, AFolderOutsideTheCodePageIsRefused) {
  const std::u16string typed = Windows() + u"\\r\u00e9sum\u00e9";
  const Outcome outcome = SubmitAndAnswer(typed);
  EXPECT_EQ(outcome.message, u"ファイルを開けません。");
  EXPECT_EQ(outcome.result, IDCANCEL);
  EXPECT_TRUE(std::filesystem::is_empty(folder_));
  EXPECT_EQ(MyhomeInUse(), u"C:\\Users\\ann\\Myhome");
}

// "現在の場所(&C)" follows the engine: enabled while it has a current
// location, disabled when its status says it has none (0x8000000).
TEST_F(MyhomeChangeOk, TheCurrentFolderButtonFollowsTheEngine) {
  std::vector<bool> enabled;
  // The engine takes status reports only for an owner.
  CWnd owner;
  engine_->SetOwner(&owner);
  engine_->Start();
  for (const uint32_t flags : {0x0u, 0x8000000u}) {
    SCOPED_TRACE(flags);
    VdaCatalogStatus fields{8, 0, 0, nullptr, flags};
    VdaObject status = nullptr;
    ASSERT_EQ(VdaCreateCatalogStatus(&fields, &status), 0);
    ASSERT_TRUE(BwVdaCatalogReport(engine_->Source(), [status](ICatalogSink* sink,
                                                               ICatalogEventSink*) {
      if (sink) sink->OnStatus(0, status);
    }));
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    EXPECT_EQ(engine_->StatusFlags(), flags);
    CMyhomeChangeDialog dialog(engine_, nullptr);
    Run(dialog, {[&](HWND w) {
          CBxDlgItem* current = dialog.FindItem(CMyhomeChangeDialog::kCurrentId);
          enabled.push_back(current && !(current->Style() & WS_DISABLED));
          Click(w, IDCANCEL);
        }});
    VdaFreeObject(status);
  }
  engine_->SetOwner(nullptr);
  EXPECT_EQ(enabled, (std::vector<bool>{true, false}));
}

// A folder the shell makes no item list of (here a doubled separator, which
// the checks take) changes nothing, and the dialog says so and stays
// instead of ending as if Myhome had changed.
TEST_F(MyhomeChangeOk, AFolderTheShellCannotListChangesNothing) {
  const std::u16string typed = Windows("\\\\");
  ASSERT_EQ(ILCreateFromPathW(typed.c_str()), nullptr);
  const Outcome outcome = SubmitAndAnswer(typed);
  EXPECT_EQ(outcome.message, u"フォルダまたはファイルが見つかりません。");
  EXPECT_EQ(outcome.result, IDCANCEL);
  EXPECT_EQ(MyhomeInUse(), u"C:\\Users\\ann\\Myhome");
}

// The folder's probe open failing in a way the open routine has no message
// for (here a name the library calls invalid) still refuses the folder.
TEST_F(MyhomeChangeOk, AProbeFailureWithoutAMessageRefusesTheFolder) {
  BwVdaProbe().PlanFailure("VdaOpenFileByFlags", static_cast<int32_t>(0x800F002B));
  const Outcome outcome = SubmitAndAnswer(Windows());
  EXPECT_EQ(outcome.message, u"フォルダまたはファイルが見つかりません。");
  EXPECT_EQ(outcome.result, IDCANCEL);
  EXPECT_EQ(MyhomeInUse(), u"C:\\Users\\ann\\Myhome");
}

}  // namespace myhome_change_dialog_test
