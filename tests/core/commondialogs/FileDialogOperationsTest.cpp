// The file dialog's operations: the message of each engine failure and
// failed launch, the items of the dialog's menus as they open, the popup
// of the clip-folder button that the closing click does not reopen, and in
// a running dialog the questions before a delete and a registration, a
// launch without a program and an engine failure shown with one button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../core/framework/ResourceModules.h"
#include "FileCommonDialog.h"
#include "FileDialogCommandSteps.h"
#include "FileDialogMenuSteps.h"
#include "win/Menu.h"
#include "win/Process.h"
#include "win/Registry.h"
#include "win/StatusBar.h"
#include "win/Version.h"

namespace filedialogoperations_test {

using core::filedialog::ChooseEngineErrorMessage;
using core::filedialog::EngineErrorMessage;
using core::filedialog::FileMenuContext;
using filedialogcommandtest::Asked;
using filedialogcommandtest::Control;
using filedialogcommandtest::MessageOf;
using filedialogtest::RunModal;
using filedialogtest::TempFolder;

TEST(FileDialogEngineErrors, TheCodeChoosesTheMessageAndTheOperationMayReplaceIt) {
  struct Case {
    uint32_t code;
    int operation;
    int kind;
    bool myhome;
    uint32_t id;
    int buttonSet;
    EngineErrorMessage::Insert insert;
  };
  const auto none = EngineErrorMessage::kNoInsert;
  const Case cases[] = {
      {0x80030002, 6, 1, false, 0x0401042E, 1, none},
      {0x80030008, 6, 1, false, 0x040102EE, 1, none},
      {0x8007000E, 9, 1, false, 0x040102EE, 1, none},
      {0x800706F9, 6, 1, false, 0x040102C8, 1, EngineErrorMessage::kDriveInsert},
      {0x800F0006, 6, 1, false, 0x040102C6, 1, none},
      {0x800F0006, 6, 11, false, 0x040102C7, 1, none},
      {0x800F0007, 6, 1, false, 0x040102C4, 1, none},
      {0x800F0016, 6, 1, false, 0x0401036D, 1, none},
      {0x800F001E, 6, 1, false, 0x040102C2, 1, none},
      {0x800F001F, 6, 1, false, 0x040102C3, 1, none},
      {0x800F0025, 6, 1, false, 0x040102C1, 1, none},
      {0x800F002B, 6, 1, false, 0x0401038F, 1, none},
      {0x800F0033, 6, 1, false, 0x04010432, 1, none},
      {0x800F0034, 6, 1, false, 0x0401036A, 1, none},
      {0x800F0035, 6, 1, false, 0x0401036B, 1, none},
      {0x800F0036, 6, 1, false, 0, 1, none},
      {0x800F0036, 0, 1, false, 0, 1, none},
      {0x800F0037, 6, 1, false, 0x0401036C, 1, none},
      {0x800F003C, 6, 1, false, 0, 1, none},
      {0x800F003C, 6, 1, true, 0x04010649, 1, none},
      {0x80004005, 6, 1, false, 0x040102C0, 1, none},
      {0x80004005, 6, 11, false, 0x040102C1, 1, none},
      {0x00000001, 5, 1, false, 0, 1, none},
      // The operation words it more closely.
      {0x80004005, 0, 1, false, 0x040102F5, 1, EngineErrorMessage::kPathInsert},
      {0x80030050, 1, 1, false, 0x04010430, 1, none},
      {0x80004005, 1, 1, false, 0x0401041E, 1, none},
      {0x80030050, 2, 1, false, 0x04010431, 1, none},
      {0x80004005, 2, 1, false, 0x0401041F, 1, none},
      {0x80004005, 3, 1, false, 0x040102F1, 1, none},
      {0x80004005, 4, 1, false, 0x0401042F, 1, none},
      {0x80030106, 5, 1, false, 0x04010390, -1, none},
      {0x800F0025, 5, 1, false, 0x04010390, -1, none},
      {0x800F002B, 5, 1, false, 0x0401038F, -1, none},
      {0x80004005, 5, 1, false, 0x04010368, -1, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.code << " operation " << c.operation
                                      << " kind " << std::dec << c.kind);
    const EngineErrorMessage message =
        ChooseEngineErrorMessage(c.code, c.operation, c.kind, c.myhome);
    EXPECT_EQ(message.id, c.id);
    if (!c.id) continue;
    EXPECT_EQ(message.buttonSet, c.buttonSet);
    EXPECT_EQ(message.insert, c.insert);
  }
}

TEST(FileDialogLaunch, ShellResultsUpTo32ChooseTheMessage) {
  const std::pair<INT_PTR, uint32_t> cases[] = {{0, 0x040102EE},  {8, 0x040102EE},  {2, 0x040102C5},
                                                {3, 0x040102C4},  {31, 0x040102D7}, {5, 0x040102D8},
                                                {32, 0x040102D8}, {33, 0},          {42, 0}};
  for (const auto& [result, id] : cases) {
    EXPECT_EQ(core::filedialog::ShellLaunchMessage(result), id) << result;
  }
}

class FileDialogMenus : public ::testing::Test {
 protected:
  void SetUp() override { guard_.Reset(BwResetWindowsVersion); }

  static HMENU Load(UINT id) { return filedialogmenutest::LoadCoreMenu(id); }
  static std::vector<UINT> Commands(HMENU menu) { return filedialogmenutest::Commands(menu); }
  static std::u16string Text(HMENU menu, UINT id) { return filedialogmenutest::Text(menu, id); }
  static UINT Marks(HMENU menu, UINT id) { return filedialogmenutest::Marks(menu, id); }

  testsupport::ProcessStateGuard guard_;
};

// The menu bar's view popup: the current style carries the radio mark (a
// tick in old-shell mode), NoDocumentViews removes 60204 and 60205, and
// the desktop item reads as the drive list in old-shell mode.
TEST_F(FileDialogMenus, ViewStylesJumpItemsAndTheirMarks) {
  struct Case {
    const char* name;
    uint32_t flags;
    bool oldShell;
    std::vector<UINT> view;
    UINT mark;
    std::u16string desktop;
  };
  const Case cases[] = {
      {"plain",
       FileDialogFlags::SearchEnabled,
       false,
       {60202, 60203, 60204, 60205, 0, 60201, 60206, 60207, 0, 60198, 60208},
       MF_CHECKED | MFT_RADIOCHECK,
       u"デスクトップへ(&T)"},
      {"no document views",
       FileDialogFlags::NoDocumentViews,
       false,
       {60202, 60203, 60201, 60207, 0, 60198, 60208},
       MF_CHECKED | MFT_RADIOCHECK,
       u"デスクトップへ(&T)"},
      {"old shell",
       0,
       true,
       {60202, 60203, 60204, 60205, 0, 60201, 60207, 0, 60198, 60208},
       MF_CHECKED,
       u"ドライブ一覧へ(&I)\tCtrl+I"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HMENU bar = Load(31750);
    ASSERT_NE(bar, nullptr);
    FileMenuContext context;
    context.hasEngine = true;
    context.flags = c.flags;
    context.oldShell = c.oldShell;
    context.viewStyle = 2;
    context.treeShown = true;
    core::filedialog::UpdateFileMenu(bar, context);
    HMENU view = GetSubMenu(bar, 1);
    EXPECT_EQ(Commands(view), c.view);
    EXPECT_EQ(Marks(view, 60203), c.mark);
    EXPECT_EQ(Marks(view, 60202), 0u);
    EXPECT_EQ(Marks(view, 60201), static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(Text(bar, 60211), c.desktop);
    DestroyMenu(bar);
  }
}

// Engine bits grey their items; the registration item names the path, or
// reads as the generic item when it is greyed; single selection removes
// "select all"; NoParentFolder removes the parent item.
TEST_F(FileDialogMenus, EngineBitsGreyItemsAndTheRegistrationItemNamesThePath) {
  HMENU file = Load(31751);
  ASSERT_NE(file, nullptr);
  HMENU popup = GetSubMenu(file, 0);
  FileMenuContext context;
  context.hasEngine = true;
  context.engineState = 0x80000;  // no cut
  context.listFocused = true;
  context.selectedCount = 1;
  context.registerPath = "C:\\Data\\plan.bdd";
  core::filedialog::UpdateFileMenu(popup, context);
  EXPECT_EQ(Marks(popup, 60192), static_cast<UINT>(MF_GRAYED));
  EXPECT_EQ(Marks(popup, 60193), 0u);
  EXPECT_EQ(Marks(popup, 60189), 0u);
  EXPECT_EQ(Text(popup, 60214), u"'C:\\Data\\plan.bdd'を登録(&S)");
  context.engineState = 0x20000;  // no registration of the selection
  core::filedialog::UpdateFileMenu(popup, context);
  EXPECT_EQ(Text(popup, 60214), u"選択されたオブジェクトを登録(&S)");
  EXPECT_EQ(Marks(popup, 60214), static_cast<UINT>(MF_GRAYED));
  DestroyMenu(file);

  HMENU bar = Load(31750);
  ASSERT_NE(bar, nullptr);
  context = {};
  context.hasEngine = true;
  context.flags = FileDialogFlags::NoParentFolder;
  core::filedialog::UpdateFileMenu(bar, context);
  EXPECT_EQ(GetMenuState(bar, 60197, MF_BYCOMMAND), 0xFFFFFFFFu) << "single selection";
  EXPECT_EQ(GetMenuState(bar, 60212, MF_BYCOMMAND), 0xFFFFFFFFu);
  EXPECT_EQ(GetMenuState(bar, 60292, MF_BYCOMMAND), 0xFFFFFFFFu) << "no Myhome change";
  EXPECT_EQ(Marks(bar, 60189), static_cast<UINT>(MF_GRAYED)) << "the list lacks the focus";
  DestroyMenu(bar);
}

class FileDialogOperations : public ::testing::Test {
 protected:
  void SetUp() override {
    filedialogtest::GuardFileDialogState(guard_);
    guard_.Reset([] { BwSetPopupMenuResponder({}); });
  }
  testsupport::ProcessStateGuard guard_;
};

// The clip-folder button's popup: the press that comes within 300 ms of
// the popup closing (the click that closed it) only clears the guard; the
// next press opens it, and so does one after the guard's timer ran out.
TEST_F(FileDialogOperations, APopupIsNotReopenedByTheClickThatClosedIt) {
  TempFolder folder;
  CBxFileCommonDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
  int opened = 0;
  bool offersClipFolder = false;
  BwSetPopupMenuResponder([&](HMENU menu, POINT) -> UINT {
    ++opened;
    offersClipFolder = GetMenuState(menu, 60224, MF_BYCOMMAND) != 0xFFFFFFFFu;
    return 0;
  });
  std::vector<int> counts;
  auto press = [&](HWND window) {
    SendMessageW(window, WM_COMMAND, 60276, 0);
    counts.push_back(opened);
  };
  RunModal(dialog,
           {{USER_TIMER_MINIMUM, press},
            {100, press},
            {100, press},
            {400, press},
            {USER_TIMER_MINIMUM, [](HWND window) { filedialogcommandtest::Close(window); }}});
  EXPECT_EQ(counts, (std::vector<int>{1, 1, 2, 3}));
  EXPECT_TRUE(offersClipFolder);
}

// Alt+L opens the clip folders under their button while no menu bar is
// shown.
TEST_F(FileDialogOperations, AltLOpensTheClipFolders) {
  TempFolder folder;
  CBxFileCommonDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
  int opened = 0;
  bool offersClipFolder = false;
  BwSetPopupMenuResponder([&](HMENU menu, POINT) -> UINT {
    ++opened;
    offersClipFolder = GetMenuState(menu, 60213, MF_BYCOMMAND) != 0xFFFFFFFFu;
    return 0;
  });
  RunModal(dialog,
           {{USER_TIMER_MINIMUM,
             [](HWND window) {
               SetFocus(filedialogcommandtest::Control(window, CBxFileBaseDialog::kFileListId));
               BwFeedKey(VK_MENU, true);
               filedialogtest::Key('L');
               BwFeedKey(VK_MENU, false);
             }},
            {USER_TIMER_MINIMUM, [](HWND window) { filedialogcommandtest::Close(window); }}});
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(offersClipFolder);
}

// Deleting three selected documents asks once, with the message for
// several items; a single document or the sub-folder is named.
TEST_F(FileDialogOperations, DeletingAsksOnceForTheSelection) {
  struct Case {
    const char* name;
    std::vector<int> rows;
    uint32_t id;
    bool byKey;
  };
  const Case cases[] = {{"three documents", {1, 2, 3}, 0x040102D2, false},
                        {"three documents by the Delete key", {1, 2, 3}, 0x040102D2, true},
                        {"one document", {2}, 0x040102D3, false},
                        {"the sub-folder", {0}, 0x040102D4, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    CBxFileCommonDialog dialog;
    filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, FileDialogFlags::MultiSelect);
    std::vector<Asked> asked;
    RunModal(dialog,
             {{USER_TIMER_MINIMUM,
               [&](HWND window) {
                 filedialogcommandtest::WaitForListing(dialog);
                 filedialogcommandtest::RecordBoxes(asked);
                 filedialogcommandtest::SelectRows(window, c.rows);
                 if (c.byKey) {
                   filedialogtest::Key(VK_DELETE);
                 } else {
                   SendMessageW(window, WM_COMMAND, 60195, 0);
                 }
               }},
              {USER_TIMER_MINIMUM, [](HWND window) { filedialogcommandtest::Close(window); }}});
    BwSetDialogResponder({});
    ASSERT_EQ(asked.size(), 1u) << MessageOf(c.id).line;
    if (c.id == 0x040102D2) {
      EXPECT_EQ(asked[0], MessageOf(c.id));
    } else {
      // The question names the item (the placeholder after "「").
      const std::string name = c.rows[0] == 0 ? win::WideToAnsi(u"資料").value_or("") : "plan.bdd";
      EXPECT_NE(asked[0].line.find(name), std::string::npos) << asked[0].line;
      EXPECT_EQ(asked[0].buttons, MessageOf(c.id).buttons);
    }
  }
}

// Registering the selection with nothing selected asks whether to register
// the current place; with an item selected the question names it.
TEST_F(FileDialogOperations, RegisteringWithNothingSelectedAsksForThePlace) {
  TempFolder folder;
  CBxFileCommonDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
  std::vector<Asked> asked;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       filedialogcommandtest::WaitForListing(dialog);
                       filedialogcommandtest::RecordBoxes(asked);
                       filedialogcommandtest::SelectRows(window, {});
                       SendMessageW(window, WM_COMMAND, 60214, 0);
                       filedialogcommandtest::SelectRows(window, {1});
                       SendMessageW(window, WM_COMMAND, 60214, 0);
                       filedialogcommandtest::Close(window);
                     }}});
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], MessageOf(0x0401041D));
  EXPECT_NE(asked[1].line.find("memo.txt"), std::string::npos) << asked[1].line;
  EXPECT_NE(asked[1], MessageOf(0x0401041D));
}

void SendListResult(HWND window) {
  CatalogNotify payload{};
  payload.hdr.hwndFrom = Control(window, CBxFileBaseDialog::kFileListId);
  payload.hdr.idFrom = CBxFileBaseDialog::kFileListId;
  payload.hdr.code = static_cast<UINT>(CATN_LISTRESULT);
  SendMessageW(window, WM_NOTIFY, CBxFileBaseDialog::kFileListId,
               reinterpret_cast<LPARAM>(&payload));
}

// With the catalog, a launch waits for the catalog to hand over the item
// (notification -9995), the dialog busy meanwhile; a document whose type
// has no program then reports it. An engine failure of operation 5 shows
// its message with the one confirm button.
TEST_F(FileDialogOperations, FailedLaunchesAndEngineFailuresAreShown) {
  TempFolder folder;
  CBxFileCommonDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
  std::vector<Asked> asked;
  size_t askedBeforeItem = 99;
  std::vector<int> busy;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       filedialogcommandtest::WaitForListing(dialog);
                       filedialogcommandtest::RecordBoxes(asked);
                       filedialogcommandtest::SelectRows(window, {1});
                       SendMessageW(window, WM_COMMAND, 60166, 0);
                       askedBeforeItem = asked.size();
                       busy.push_back(dialog.BusyCount());
                       SendListResult(window);
                       busy.push_back(dialog.BusyCount());
                       dialog.Commands().ReportEngineError(0x80030106, 5, "");
                       dialog.Commands().ReportEngineError(0x800F0036, 6, "");
                       filedialogcommandtest::Close(window);
                     }}});
  EXPECT_EQ(askedBeforeItem, 0u);
  EXPECT_EQ(busy, (std::vector<int>{1, 0}));
  EXPECT_EQ(asked, (std::vector<Asked>{MessageOf(0x040102D7), MessageOf(0x04010390, -1)}));
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].buttons, 1);
}

// A launch of a file whose type has a program starts that program with the
// file's path and tells the user nothing; the dialog is no longer busy.
TEST_F(FileDialogOperations, ALaunchStartsTheProgramOfTheFilesType) {
  // The file types registered here go again: a later launch must find
  // no program.
  guard_.Reset([] {
    BwSetProcessStartResponder({});
    for (const char16_t* key : {u".bdd", u".txt", u"BwTestDocument"}) {
      RegDeleteTreeW(HKEY_CLASSES_ROOT, key);
    }
  });
  for (const char16_t* extension : {u".bdd", u".txt"}) {
    ASSERT_TRUE(win::RegWriteString(HKEY_CLASSES_ROOT, extension, u"", u"BwTestDocument"));
  }
  ASSERT_TRUE(win::RegWriteString(HKEY_CLASSES_ROOT, u"BwTestDocument\\shell\\open\\command", u"",
                                  u"C:\\Tools\\viewer.exe \"%1\""));
  std::vector<std::pair<std::u16string, std::vector<std::u16string>>> started;
  BwSetProcessStartResponder(
      [&started](const std::u16string& program,
                 const std::vector<std::u16string>& arguments) -> std::optional<DWORD> {
        started.emplace_back(program, arguments);
        return 77;
      });
  TempFolder folder;
  CBxFileCommonDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
  std::vector<Asked> asked;
  int busy = -1;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       filedialogcommandtest::WaitForListing(dialog);
                       filedialogcommandtest::RecordBoxes(asked);
                       filedialogcommandtest::SelectRows(window, {1});
                       SendMessageW(window, WM_COMMAND, 60166, 0);
                       SendListResult(window);
                       busy = dialog.BusyCount();
                       filedialogcommandtest::Close(window);
                     }}});
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(busy, 0);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_NE(started[0].first.find(u"viewer"), std::u16string::npos);
  ASSERT_EQ(started[0].second.size(), 1u);
  EXPECT_EQ(started[0].second[0].rfind(folder.Wide(), 0), 0u) << "the selected file's path";
}

// The catalog's failure reports reach the dialog as its notification
// {result code, operation, path} from the file list, and each shows the
// message its code and operation choose; a report without a path, or of
// a code that is no failure, shows nothing it should not.
TEST_F(FileDialogOperations, TheCatalogsFailureReportsShowTheirMessages) {
  TempFolder folder;
  CBxFileCommonDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
  std::vector<Asked> asked;
  std::vector<LRESULT> answers;
  std::vector<BOOL> handled;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       filedialogcommandtest::WaitForListing(dialog);
                       filedialogcommandtest::RecordBoxes(asked);
                       const char16_t* path = u"C:\\Data\\plan.bdd";
                       auto report = [&](uint32_t code, int operation, const char16_t* where) {
                         CatalogNotify payload{};
                         payload.hdr.hwndFrom = Control(window, CBxFileBaseDialog::kFileListId);
                         payload.hdr.idFrom = CBxFileBaseDialog::kFileListId;
                         payload.hdr.code = static_cast<UINT>(CATN_FAILURE);
                         payload.values[0] = static_cast<LONG_PTR>(static_cast<int32_t>(code));
                         payload.values[1] = operation;
                         payload.values[2] = reinterpret_cast<LONG_PTR>(where);
                         LRESULT answer = -1;
                         handled.push_back(dialog.Commands().OnEngineNotify(payload, &answer));
                         answers.push_back(answer);
                       };
                       report(0x80030002, 6, path);
                       report(0x800F0006, 6, nullptr);
                       report(0x800F0025, 6, path);
                       report(0x80030106, 5, path);
                       report(0x00000001, 6, path);  // no failure
                       filedialogcommandtest::Close(window);
                     }}});
  BwSetDialogResponder({});
  EXPECT_EQ(asked, (std::vector<Asked>{MessageOf(0x0401042E), MessageOf(0x040102C6),
                                       MessageOf(0x040102C1), MessageOf(0x04010390, -1)}));
  EXPECT_EQ(handled, (std::vector<BOOL>(5, TRUE)));
  EXPECT_EQ(answers, (std::vector<LRESULT>(5, 0)));
}

// A highlighted menu item shows its status text in the status bar's simple
// mode: the sort columns and the order name the catalog's columns, a clip
// folder its place, the drive list item of an old system its own text, a
// command without a text of its own nothing; the menu's closing gives the
// bar its parts back. A popup the user moves through does the same.
TEST_F(FileDialogOperations, HighlightedItemsTellWhatTheyDoInTheStatusBar) {
  guard_.Reset(BwResetWindowsVersion).Reset([] { BwSetPopupMenuUser({}); });
  TempFolder folder;
  CBxFileCommonDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
  dialog.defaultPanes = 0x4;  // the status bar
  struct Seen {
    bool simple = false;
    std::u16string text;
  };
  auto look = [](HWND window) {
    HWND bar = Control(window, CBxFileBaseDialog::kStatusBarId);
    Seen seen;
    seen.simple = SendMessageW(bar, SB_ISSIMPLE, 0, 0) != 0;
    WCHAR text[128]{};
    SendMessageW(bar, SB_GETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(text));
    seen.text = text;
    return seen;
  };
  struct Case {
    const char* name;
    UINT command;
    bool oldShell;
    std::u16string text;  // "{}" stands for the folder
  };
  const Case cases[] = {
      {"the first sort column", 60225, false, u"名前順に並べ替えます。"},
      {"the second sort column", 60226, false, u"サイズ順に並べ替えます。"},
      {"a sort column the catalog lacks", 60227, false, u""},
      {"the order", 60234, false, u"名前の降順に並べ替えます。"},
      {"the clip folder", 60215, false, u"{} に移動します。"},
      {"a clip folder the catalog lacks", 60216, false, u""},
      {"the desktop", 60211, false, u""},
      {"the drive list of an old system", 60211, true, u"ﾄﾞﾗｲﾌﾞ一覧へ移動します。"},
      {"a command without a text", 60189, false, u""},
  };
  std::vector<Seen> seen;
  Seen closed{true, u"?"};
  std::u16string partAfter;
  Seen duringPopup, afterPopup{true, u"?"};
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       filedialogcommandtest::WaitForListing(dialog);
                       HWND bar = Control(window, CBxFileBaseDialog::kStatusBarId);
                       ASSERT_NE(bar, nullptr);
                       SendMessageW(bar, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(u"3 個"));
                       // A place in the clip folder and a sort by the first column.
                       dialog.Browser()->RegisterCurrentLocation();
                       dialog.Browser()->SortByColumn(0);
                       HMENU bar31750 = filedialogmenutest::LoadCoreMenu(31750);
                       ASSERT_NE(bar31750, nullptr);
                       HMENU sort = GetSubMenu(bar31750, 2);
                       for (const Case& c : cases) {
                         if (c.oldShell) BwSetWindowsVersion(3, 51, 1057, VER_PLATFORM_WIN32_NT);
                         SendMessageW(window, WM_MENUSELECT, MAKEWPARAM(c.command, MF_HILITE),
                                      reinterpret_cast<LPARAM>(sort));
                         seen.push_back(look(window));
                         BwResetWindowsVersion();
                       }
                       SendMessageW(window, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
                       closed = look(window);
                       WCHAR text[32]{};
                       SendMessageW(bar, SB_GETTEXTW, 1, reinterpret_cast<LPARAM>(text));
                       partAfter = text;
                       // The clip folders' popup, highlighted by the user.
                       BwSetPopupMenuUser([&](BwPopupMenuSession& session) -> UINT {
                         HMENU menu = session.Menu();
                         for (int at = 0; at < GetMenuItemCount(menu); ++at) {
                           if (GetMenuItemID(menu, at) == 60215) session.Select(menu, at);
                         }
                         duringPopup = look(window);
                         return 0;
                       });
                       SendMessageW(window, WM_COMMAND, 60276, 0);
                       afterPopup = look(window);
                       DestroyMenu(bar31750);
                       filedialogcommandtest::Close(window);
                     }}});
  const std::u16string place = folder.Wide();
  ASSERT_EQ(seen.size(), std::size(cases));
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    std::u16string expected = cases[i].text;
    if (const size_t at = expected.find(u"{}"); at != std::u16string::npos) {
      expected.replace(at, 2, place);
    }
    EXPECT_TRUE(seen[i].simple);
    EXPECT_EQ(seen[i].text, expected);
  }
  EXPECT_FALSE(closed.simple);
  EXPECT_EQ(partAfter, u"3 個") << "the parts keep their texts";
  EXPECT_TRUE(duringPopup.simple);
  EXPECT_EQ(duringPopup.text, place + u" に移動します。");
  EXPECT_FALSE(afterPopup.simple);
}

}  // namespace filedialogoperations_test
