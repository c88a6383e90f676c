// The document-information pane's texts: the total editing time counted
// up to whole minutes with its units and padding, and the document times;
// the viewer pane the fourth style makes in the plain layout, which shows
// the selected item and asks a protected document's password on Shift+1.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "FileCommonDialog.h"
#include "FileDialogCommandSteps.h"
#include "FileDialogInfoPanes.h"
#include "ProtectedDocument.h"
#include "com/Variant.h"
#include "outside/RecordingControl.h"
#include "win/Text.h"
#include "zidu/CmdTarget.h"

namespace {

std::string Ansi(std::u16string_view text) { return win::WideToAnsiLenient(text); }

// Hours show from one hour of stored time on; the minutes (of the whole
// time under an hour, of the rest beyond the hours from an hour on) are
// counted up, so they may reach sixty.
TEST(FileDialogInfoPanes, EditingTimeCountsUpToWholeMinutesWithHoursFromOneHourOn) {
  const struct {
    uint64_t hundredths;
    std::u16string shown;
  } cases[] = {
      {0, u"0 分"},
      {1, u"1 分"},
      {6000, u"1 分"},
      {6001, u"2 分"},
      {(59 * 60 + 1) * 100, u"60 分"},
      {359999, u"60 分"},
      {360000, u"1 時間  0 分"},
      {(2 * 3600 + 5 * 60) * 100, u"2 時間  5 分"},
      {(3600 + 59 * 60 + 30) * 100, u"1 時間 60 分"},
      {uint64_t{5000} * 360000, u"5000 時間  0 分"},
      {360001, u"1 時間  1 分"},
      {360000 + 9 * 6000, u"1 時間  9 分"},
      {360000 + 10 * 6000, u"1 時間 10 分"},
      {25 * 360000 + 59 * 6000, u"25 時間 59 分"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hundredths);
    EXPECT_EQ(core::filedialog::FormatEditingTime(c.hundredths), Ansi(c.shown));
  }
}

TEST(FileDialogInfoPanes, DocumentTimesArePaddedToTheirFieldWidths) {
  EXPECT_EQ(core::filedialog::FormatDocumentTime({2024, 3, 5, 7, 8, 9}), "2024/03/05 07:08:09");
  EXPECT_EQ(core::filedialog::FormatDocumentTime({987, 12, 31, 23, 59, 0}), "0987/12/31 23:59:00");
}

class FileDialogInfoPane : public ::testing::Test {
 protected:
  void SetUp() override { filedialogtest::GuardFileDialogState(guard_); }
  testsupport::ProcessStateGuard guard_;
};

// In the style with document information the catalog's item report fills
// the pane: four columns (the first hidden) and, without a document object
// for the item, the one row that says so; in another style the pane is
// left alone.
TEST_F(FileDialogInfoPane, AnItemWithoutADocumentShowsTheRowThatSaysSo) {
  for (UINT style : {60204u, 60203u}) {  // the commands of the two styles
    SCOPED_TRACE(style);
    filedialogtest::TempFolder folder;
    CBxFileCommonDialog dialog;
    filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
    int rows = -1;
    int hiddenWidth = -1;
    std::u16string label;
    filedialogtest::RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                                         filedialogcommandtest::WaitForListing(dialog);
                                         // The catalog reports the view: 4 is the
                                         // style with document information.
                                         const LONG view = style == 60204 ? 4 : 2;
                                         BwVdaCatalogReport(
                                             dialog.Browser()->Source(),
                                             [view](ICatalogSink* sink, ICatalogEventSink*) {
                                               sink->SetViewMode(0, view);
                                             });
                                         filedialogtest::Pump();
                                         filedialogcommandtest::SelectRows(window, {2});
                                         CatalogNotify payload{};
                                         payload.hdr.hwndFrom = GetDlgItem(window, 2051);
                                         payload.hdr.idFrom = 2051;
                                         payload.hdr.code = static_cast<UINT>(CATN_LISTRESULT);
                                         SendMessageW(window, WM_NOTIFY, 2051,
                                                      reinterpret_cast<LPARAM>(&payload));
                                         HWND pane = GetDlgItem(window, 2012);
                                         rows = static_cast<int>(
                                             SendMessageW(pane, LVM_GETITEMCOUNT, 0, 0));
                                         hiddenWidth = static_cast<int>(
                                             SendMessageW(pane, LVM_GETCOLUMNWIDTH, 0, 0));
                                         char16_t text[64] = {};
                                         LVITEMW item{};
                                         item.iSubItem = 1;
                                         item.pszText = text;
                                         item.cchTextMax = 64;
                                         SendMessageW(pane, LVM_GETITEMTEXTW, 0,
                                                      reinterpret_cast<LPARAM>(&item));
                                         label = text;
                                         filedialogcommandtest::Close(window);
                                       }}});
    if (style == 60204) {
      EXPECT_EQ(rows, 1);
      EXPECT_EQ(hiddenWidth, 0);
      EXPECT_EQ(label, u"文書情報を取得できません。");
    } else {
      EXPECT_EQ(rows, 0);
    }
  }
}

class FileDialogViewerPane : public ::testing::Test {
 protected:
  void SetUp() override {
    filedialogtest::GuardFileDialogState(guard_);
    guard_.Reset([] { CViewerDocument::SetPasswordInquiry({}); });
  }
  // The catalog reports its view 3: the style with the viewer.
  static void ReportViewerStyle(CBxFileBaseDialog& dialog) {
    BwVdaCatalogReport(dialog.Browser()->Source(),
                       [](ICatalogSink* sink, ICatalogEventSink*) { sink->SetViewMode(0, 3); });
    filedialogtest::Pump();
  }
  // The list's row of the item name.
  static int RowOf(CBxFileBaseDialog& dialog, const std::u16string& name) {
    for (int row = 0; row < dialog.Browser()->ItemCount(); ++row) {
      const VdaCatalogItem* item = dialog.Browser()->Item(row);
      if (item && item->columns[1] && name == item->columns[1]) return row;
    }
    return -1;
  }
  static std::u16string Caption(outside::RecordingControl& control) {
    const VARIANT* caption = control.Property(DISPID_CAPTION);
    return caption && caption->vt == VT_BSTR ? std::u16string(com::BstrView(caption->bstrVal))
                                             : std::u16string();
  }
  static bool CaptionShown(outside::RecordingControl& control) {
    const VARIANT* shown = control.Property(16);
    return shown && shown->vt == VT_BOOL && shown->boolVal;
  }
  // The paths the control was asked to show, and the password of each.
  static std::vector<std::pair<std::u16string, std::u16string>> Shown(
      outside::RecordingControl& control) {
    std::vector<std::pair<std::u16string, std::u16string>> shown;
    for (const auto& call : control.Calls()) {
      if (call.id != 2 || call.flags != DISPATCH_METHOD || call.args.size() != 2) continue;
      const VARIANT& password = call.args[1].value;
      shown.emplace_back(com::BstrView(call.args[0].value.bstrVal),
                         password.vt == VT_BSTR ? com::BstrView(password.bstrVal) : u"");
    }
    return shown;
  }
  // The catalog's list asks whether the dialog takes a typed character.
  static LRESULT CharacterQuery(HWND window, char16_t character) {
    CatalogNotify payload{};
    payload.hdr.hwndFrom = GetDlgItem(window, CBxFileBaseDialog::kFileListId);
    payload.hdr.idFrom = CBxFileBaseDialog::kFileListId;
    payload.hdr.code = static_cast<UINT>(CATN_CHAR);
    payload.values[0] = character;
    return SendMessageW(window, WM_NOTIFY, CBxFileBaseDialog::kFileListId,
                        reinterpret_cast<LPARAM>(&payload));
  }

  // Shift+1 pressed in the pane's control, as its site hands the event to
  // the dialog.
  static void FirePaneShiftOne(CBxFileBaseDialog& dialog) {
    short key = CViewerDocument::kPasswordKey;
    VARIANT args[2];  // last first
    VariantInit(&args[0]);
    VariantInit(&args[1]);
    args[0].vt = VT_I2;
    args[0].iVal = CViewerDocument::kPasswordShift;
    args[1].vt = VT_I2 | VT_BYREF;
    args[1].piVal = &key;
    DISPPARAMS params{args, nullptr, 2, 0};
    AFX_EVENT event;
    event.m_dispid = CxbwViewerCtrl::kKeyDownEvent;
    event.m_pDispParams = &params;
    EXPECT_TRUE(
        dialog.OnCmdMsg(core::filedialog::CViewerPane::kViewerId, CN_EVENT, &event, nullptr));
  }

  testsupport::ProcessStateGuard guard_;
  outside::RecordingControlClass controls_{CxbwViewerCtrl::kClsid};
};

// The plain layout's template holds no viewer: the fourth style makes one
// right of the file list, turns its display switches on and shows the
// selected document; a folder selected afterwards shows its text, the
// document selected again is shown again, and a report of the same item
// loads nothing anew.
TEST_F(FileDialogViewerPane, TheFourthStyleMakesAViewerThatShowsTheSelection) {
  filedialogtest::TempFolder folder;
  CBxFileCommonDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
  const std::string plan = folder.Windows() + "\\plan.bdd";
  bool madeWithoutStyle = true, visible = false;
  RECT list{}, pane{};
  std::vector<DISPID> switches;
  std::vector<std::pair<std::u16string, std::u16string>> first, afterFolder, afterAgain,
      afterReport;
  std::u16string folderCaption;
  bool folderCaptionShown = false;
  outside::RecordingControl* control = nullptr;
  filedialogtest::RunModal(
      dialog, {{USER_TIMER_MINIMUM,
                [&](HWND window) {
                  filedialogcommandtest::WaitForListing(dialog);
                  madeWithoutStyle = GetDlgItem(window, 2011) != nullptr;
                  filedialogcommandtest::SelectRows(window, {RowOf(dialog, u"plan.bdd")});
                  ReportViewerStyle(dialog);
                  control = controls_.Last();
                  ASSERT_NE(control, nullptr);
                  HWND viewer = GetDlgItem(window, 2011);
                  ASSERT_NE(viewer, nullptr);
                  visible = IsWindowVisible(viewer) != FALSE;
                  list = filedialogtest::ClientRectOf(window, CBxFileBaseDialog::kFileListId);
                  GetWindowRect(viewer, &pane);
                  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&pane), 2);
                  for (DISPID id : {14, 15, 92, DISPID_BORDERSTYLE}) {
                    if (control->Property(id)) switches.push_back(id);
                  }
                  first = Shown(*control);
                  filedialogcommandtest::SelectRows(window, {RowOf(dialog, u"資料")});
                }},
               // The pane follows the selection half a second after it changed.
               {600,
                [&](HWND window) {
                  afterFolder = Shown(*control);
                  folderCaption = Caption(*control);
                  folderCaptionShown = CaptionShown(*control);
                  filedialogcommandtest::SelectRows(window, {RowOf(dialog, u"plan.bdd")});
                }},
               {600, [&](HWND window) {
                  afterAgain = Shown(*control);
                  CatalogNotify payload{};
                  payload.hdr.hwndFrom = GetDlgItem(window, CBxFileBaseDialog::kFileListId);
                  payload.hdr.idFrom = CBxFileBaseDialog::kFileListId;
                  payload.hdr.code = static_cast<UINT>(CATN_LISTRESULT);
                  SendMessageW(window, WM_NOTIFY, CBxFileBaseDialog::kFileListId,
                               reinterpret_cast<LPARAM>(&payload));
                  afterReport = Shown(*control);
                  filedialogcommandtest::Close(window);
                }}});
  EXPECT_FALSE(madeWithoutStyle) << "the template has no viewer of its own";
  EXPECT_TRUE(visible);
  EXPECT_GE(pane.left, list.right) << "right of the file list";
  EXPECT_GT(pane.right - pane.left, 0);
  EXPECT_GT(pane.bottom - pane.top, 0);
  EXPECT_EQ(switches, (std::vector<DISPID>{14, 15, 92, DISPID_BORDERSTYLE}));
  const std::u16string planWide = win::AnsiToWideLenient(plan);
  using Shows = std::vector<std::pair<std::u16string, std::u16string>>;
  EXPECT_EQ(first, (Shows{{planWide, u""}}));
  EXPECT_EQ(afterFolder, first) << "a folder is not handed to the control";
  EXPECT_EQ(folderCaption, u"フォルダはビューア表示できません。");
  EXPECT_TRUE(folderCaptionShown);
  EXPECT_EQ(afterAgain, (Shows{{planWide, u""}, {planWide, u""}}));
  EXPECT_EQ(afterReport, afterAgain) << "the item shown is not loaded again";
}

// A protected document in the pane shows the password text. The list's
// "!" is the pane's only with Shift alone; Shift+1 in the list asks the
// password and the control then shows the document with it, and so does
// Shift+1 in the pane itself for the next protected document. Without the
// pane's bit of paneMask nothing is asked.
TEST_F(FileDialogViewerPane, AProtectedDocumentWaitsForShiftOne) {
  filedialogtest::TempFolder folder;
  const std::string locked = folder.Windows() + "\\locked.bdd";
  const std::string secret = folder.Windows() + "\\secret.bdd";
  testsupport::WriteProtectedDocument(win::AnsiToWideLenient(locked), u"pw");
  testsupport::WriteProtectedDocument(win::AnsiToWideLenient(secret), u"pw");
  std::vector<std::string> asked;
  CViewerDocument::SetPasswordInquiry([&asked](const std::string& path) {
    asked.push_back(path);
    return std::optional<std::string>("pw");
  });
  CBxFileCommonDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
  std::u16string caption;
  LRESULT plainBang = -1, shiftBang = -1, ctrlShiftBang = -1, afterBang = -1;
  std::vector<std::string> askedByList, askedByPane, askedWithoutBit;
  std::vector<std::pair<std::u16string, std::u16string>> shown;
  filedialogtest::RunModal(
      dialog, {{USER_TIMER_MINIMUM,
                [&](HWND window) {
                  filedialogcommandtest::WaitForListing(dialog);
                  filedialogcommandtest::SelectRows(window, {RowOf(dialog, u"locked.bdd")});
                  ReportViewerStyle(dialog);
                  ASSERT_NE(controls_.Last(), nullptr);
                  caption = Caption(*controls_.Last());
                  // Without the pane's bit the pane's own Shift+1 asks nothing.
                  dialog.paneMask &= ~core::filedialog::CViewerPane::kPasswordKeyPaneBit;
                  FirePaneShiftOne(dialog);
                  askedWithoutBit = asked;
                  dialog.paneMask |= core::filedialog::CViewerPane::kPasswordKeyPaneBit;
                  plainBang = CharacterQuery(window, u'!');
                  BwFeedKey(VK_SHIFT, true);
                  filedialogtest::Pump();
                  shiftBang = CharacterQuery(window, u'!');
                  BwFeedKey(VK_CONTROL, true);
                  filedialogtest::Pump();
                  ctrlShiftBang = CharacterQuery(window, u'!');
                  BwFeedKey(VK_CONTROL, false);
                  SetFocus(GetDlgItem(window, CBxFileBaseDialog::kFileListId));
                  filedialogtest::Key('1');
                  BwFeedKey(VK_SHIFT, false);
                }},
               {USER_TIMER_MINIMUM,
                [&](HWND window) {
                  askedByList = asked;
                  afterBang = CharacterQuery(window, u'!');
                  filedialogcommandtest::SelectRows(window, {RowOf(dialog, u"secret.bdd")});
                }},
               {600,
                [&](HWND) {
                  FirePaneShiftOne(dialog);
                  askedByPane = asked;
                  shown = Shown(*controls_.Last());
                }},
               {USER_TIMER_MINIMUM, [&](HWND window) { filedialogcommandtest::Close(window); }}});
  EXPECT_EQ(caption, u"パスワードが設定されています。\n    ! でパスワードが入力できます。");
  EXPECT_EQ(plainBang, 0);
  EXPECT_EQ(shiftBang, 1);
  EXPECT_EQ(ctrlShiftBang, 0);
  EXPECT_EQ(askedByList, std::vector<std::string>{locked});
  EXPECT_EQ(afterBang, 0) << "the document no longer waits";
  EXPECT_EQ(askedByPane, (std::vector<std::string>{locked, secret}));
  using Shows = std::vector<std::pair<std::u16string, std::u16string>>;
  EXPECT_EQ(shown, (Shows{{win::AnsiToWideLenient(locked), u"pw"},
                          {win::AnsiToWideLenient(secret), u"pw"}}));
  EXPECT_EQ(askedWithoutBit, std::vector<std::string>{});
}

}  // namespace
