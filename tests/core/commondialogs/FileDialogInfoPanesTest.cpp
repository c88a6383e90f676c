// The document-information pane's texts: the total editing time counted
// up to whole minutes with its units and padding, and the document times.
#include <gtest/gtest.h>

#include "FileCommonDialog.h"
#include "FileDialogCommandSteps.h"
#include "FileDialogInfoPanes.h"
#include "win/Text.h"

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

}  // namespace
