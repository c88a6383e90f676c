// The document information dialog run modally over a document file's
// attributes: the values and their formats, the statistics shown only when
// the file keeps them, the row that says nothing can be had, read-only mode,
// and what OK writes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../../core/framework/BxFileInfo.h"
#include "CoreDialogTemplate.h"
#include "DocumentInfoDialog.h"
#include "ModalDialogSteps.h"
#include "ProcessStateGuard.h"
#include "TestSupport.h"
#include "bwvda/VdaAttributes.h"
#include "bwvda/VdaContainer.h"
#include "bwvda/VdaFileUse.h"
#include "bwvda/VdaLibrary.h"
#include "win/ByteOrder.h"
#include "win/Input.h"
#include "win/Paths.h"
#include "win/Timer.h"
#include "win/Windows.h"

namespace {

using Dialog = CDocumentInfoDialog;

constexpr uint32_t kTextType = 12;
constexpr uint32_t kWordType = 3;
constexpr uint32_t kLongLongType = 20;

using testsupport::DialogItem;
using testsupport::DialogItemText;

// What a modal run saw of the dialog's items.
using Shown = std::map<UINT, std::u16string>;

constexpr UINT kValueIds[] = {Dialog::kFileNameId,     Dialog::kFolderId,
                              Dialog::kAuthorId,       Dialog::kCreatedId,
                              Dialog::kFileKindId,     Dialog::kLastUpdaterId,
                              Dialog::kLastUpdatedId,  Dialog::kUpdateCountId,
                              Dialog::kEditTimeId,     Dialog::kLastPrintedId,
                              Dialog::kPaperSizeId,    Dialog::kPageCountId,
                              Dialog::kHeadingId,      Dialog::kKeywordsId,
                              Dialog::kCompanyId,      Dialog::kCurrentEditorId};

class DocumentInfoDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    guard_
        .Reset([] {
          BwResetWindows();
          BwResetInput();
        })
        .Reset(testsupport::ForgetDialogSteps)
        .Reset([] { BwVdaProbe().Reset(); })
        .AtEnd([] { BwUseManualClock(false); });
    BwUseManualClock(true);
    linuxPath_ = testsupport::TempRoot() + "/info-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name() + ".bdd";
    std::ofstream(linuxPath_) << "plan";
    const std::u16string path = win::WindowsPathFromLinux(linuxPath_);
    ASSERT_EQ(VdaOpenFileUse(path.c_str(), kVdaAccessShared, kVdaShareDenyWrite, &use_), 0);
    guard_.AtEnd([this] {
      file_.Close();
      VdaCloseFileUse(use_);
      std::remove(linuxPath_.c_str());
    });
    // The document's file as the document command binds it.
    ASSERT_EQ(file_.AttachDocument(use_), 0);
  }
  void TearDown() override { guard_.Release(); }

  void PutText(uint32_t code, const std::u16string& text, int route) {
    ASSERT_EQ(file_.SetAttributeText(CBxWString(text.c_str()), code, route), 0) << std::hex << code;
  }
  void PutWord(uint32_t code, uint32_t value) {
    uint8_t bytes[4] = {};
    win::PutU32LE(bytes, value);
    ASSERT_EQ(file_.SetAttribute(code, kWordType, 4, bytes), 0) << std::hex << code;
  }
  static std::array<uint8_t, 16> SystemTime(std::array<uint16_t, 6> date) {
    // Year, month, day of the week, day, hour, minute, second, ms.
    const uint16_t fields[] = {date[0], date[1], 0, date[2], date[3], date[4], date[5], 0};
    std::array<uint8_t, 16> bytes{};
    for (size_t i = 0; i < 8; ++i) win::PutU16LE(bytes.data() + 2 * i, fields[i]);
    return bytes;
  }

  // A document file with every property: the times first, through the
  // file; the rest through its attribute element. statistics tells whether
  // the file says it keeps its statistics.
  void WriteProperties(uint64_t editHundredths, bool statistics = true) {
    std::vector<uint8_t> times(48);
    win::PutU32LE(times.data(), 64 | 512);
    const auto created = SystemTime({2024, 2, 29, 9, 15, 30});
    const auto updated = SystemTime({2026, 12, 16, 15, 40, 27});
    std::copy(created.begin(), created.end(), times.begin() + 16);
    std::copy(updated.begin(), updated.end(), times.begin() + 32);
    ASSERT_EQ(file_.SetAttribute(0x10000008, 0, 48, times.data()), 0);
    PutText(0x10000003, u"plan.bdd", CStorageFile::kRouteFile);
    PutText(0x10000002, u"/srv/図面", CStorageFile::kRouteFile);
    PutText(0x1000000C, u"計画", CStorageFile::kRouteFile);
    PutText(0x31000016, u"森工務店", CStorageFile::kRouteFile);
    PutText(0x31000017, u"DravikV9.0", CStorageFile::kRouteFile);
    ASSERT_EQ(file_.OpenAttributeElement(CStorageFile::kElementWrite), 0);
    PutText(0x31000004, u"森", CStorageFile::kRouteElement);
    PutText(0x31000005, u"平面図", CStorageFile::kRouteElement);
    PutText(0x31000008, u"林", CStorageFile::kRouteElement);
    PutText(0x31100008, u"林 花子", CStorageFile::kRouteElement);
    PutText(0x3110000A, u"A4 縦", CStorageFile::kRouteElement);
    PutWord(0x3110000D, statistics ? 1 : 0);
    PutWord(0x31000009, 7);
    PutWord(0x3100000E, 12);
    // The edit time is kept in units of 100000 per hundredth of a second.
    const uint64_t stored = editHundredths * 100000;
    uint8_t bytes[8] = {};
    win::PutU32LE(bytes, static_cast<uint32_t>(stored));
    win::PutU32LE(bytes + 4, static_cast<uint32_t>(stored >> 32));
    ASSERT_EQ(file_.SetAttribute(0x3100000A, kLongLongType, 8, bytes), 0);
    const auto printed = SystemTime({2025, 1, 5, 8, 0, 9});
    ASSERT_EQ(file_.SetAttribute(0x3100000B, 0, 16, printed.data()), 0);
  }

  // Runs the dialog: the first step records what it shows, then the steps
  // given; the last should end it.
  INT_PTR Run(Dialog& dialog, Shown* shown, std::vector<testsupport::DialogStep> more) {
    std::vector<testsupport::DialogStep> steps;
    steps.push_back([shown](HWND window) {
      for (UINT id : kValueIds) (*shown)[id] = DialogItemText(window, id);
    });
    for (auto& step : more) steps.push_back(std::move(step));
    return testsupport::RunDialogWithSteps(dialog, std::move(steps));
  }

  static testsupport::DialogStep Click(UINT id) {
    return [id](HWND window) { testsupport::ClickDialogItem(window, id); };
  }

  // Writes made through the file's attribute element since the last reset.
  static int ElementWrites() {
    int count = 0;
    for (const auto& call : BwVdaProbe().Calls()) {
      count += call.entry == "VdaWriteElementAttribute" ? 1 : 0;
    }
    return count;
  }

  std::u16string Kept(uint32_t code) {
    VdaObject kept = nullptr;
    if (VdaReadAttribute(use_, code, &kept) < 0 || !kept) return u"<none>";
    uint32_t size = 0;
    VdaGetAttributeSize(kept, &size);
    std::u16string text;
    const auto* bytes = static_cast<const uint8_t*>(kept);
    for (uint32_t at = 4; at + 1 < size; at += 2) {
      const char16_t unit = win::ReadU16LE(bytes + at);
      if (unit == 0) break;
      text.push_back(unit);
    }
    VdaFreeObject(kept);
    return text;
  }

  testsupport::ProcessStateGuard guard_;
  std::string linuxPath_;
  VdaHandle use_ = kVdaNoHandle;
  CBxFileInfo file_;
};

TEST_F(DocumentInfoDialogTest, TheTemplateHoldsTheLabelsEditsAndButtons) {
  const std::optional<BwDialogTemplate> found = testsupport::CoreDialogTemplate(Dialog::kTemplateId);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->title, u"文書情報");
  EXPECT_EQ(found->cx, 296);
  EXPECT_EQ(found->cy, 252);
  std::map<UINT, std::u16string> texts;
  for (const auto& item : found->items) texts[item.id] = item.title.text;
  const std::map<UINT, std::u16string> expected = {
      {2006, u"ﾌｧｲﾙ名："},     {2128, u"ﾌｫﾙﾀﾞ："},       {2130, u"作成者："},
      {2132, u"作成日時："},   {2159, u"ﾌｧｲﾙ種別："},    {2118, u"見出し(&M)"},
      {2121, u"ｷｰﾜｰﾄﾞ(&K)"},   {2134, u"前回更新者："},  {2136, u"前回更新日時："},
      {2138, u"更新回数："},   {2140, u"総編集時間："},  {2142, u"前回印刷日時："},
      {2144, u"用紙ｻｲｽﾞ："},   {2146, u"総ﾍﾟｰｼﾞ数："},   {2157, u"会社名(&C)"},
      {2124, u"現在編集者(&E)"}, {1, u"OK"},             {2, u"ｷｬﾝｾﾙ"},
      {9, u"ﾍﾙﾌﾟ(&H)"}};
  for (const auto& [id, text] : expected) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(texts.count(id));
    EXPECT_EQ(texts[id], text);
  }
  for (UINT id : kValueIds) EXPECT_TRUE(texts.count(id)) << id;
}

// Every value in its place, the times padded, the edit time in minutes
// counted up (hours from one hour of stored time on), the pages with
// their unit.
TEST_F(DocumentInfoDialogTest, EditModeShowsEveryStoredValue) {
  const struct {
    uint64_t hundredths;
    std::u16string shown;
  } times[] = {
      {(59 * 60 + 1) * 100, u"60 分"},
      {(2 * 3600 + 5 * 60) * 100, u"2 時間  5 分"},
  };
  for (const auto& time : times) {
    SCOPED_TRACE(time.hundredths);
    WriteProperties(time.hundredths);
    Dialog dialog(&file_, false);
    Shown shown;
    EXPECT_EQ(Run(dialog, &shown, {Click(IDCANCEL)}), IDCANCEL);
    const Shown expected = {
        {Dialog::kFileNameId, u"plan.bdd"},
        {Dialog::kFolderId, u"Z:\\srv\\図面"},
        {Dialog::kAuthorId, u"森"},
        {Dialog::kCreatedId, u"2024/02/29 09:15:30"},
        {Dialog::kFileKindId, u"DravikV9.0"},
        {Dialog::kLastUpdaterId, u"林"},
        {Dialog::kLastUpdatedId, u"2026/12/16 15:40:27"},
        {Dialog::kUpdateCountId, u"7"},
        {Dialog::kEditTimeId, time.shown},
        {Dialog::kLastPrintedId, u"2025/01/05 08:00:09"},
        {Dialog::kPaperSizeId, u"A4 縦"},
        {Dialog::kPageCountId, u"12 ﾍﾟｰｼﾞ"},
        {Dialog::kHeadingId, u"計画"},
        {Dialog::kKeywordsId, u"平面図"},
        {Dialog::kCompanyId, u"森工務店"},
        {Dialog::kCurrentEditorId, u"林 花子"},
    };
    for (const auto& [id, text] : expected) EXPECT_EQ(shown[id], text) << id;
    EXPECT_FALSE(dialog.IsModified());
  }
}

// Without the statistics attribute set, the update count, edit time, print
// time, paper size and page count stay empty; the rest shows.
TEST_F(DocumentInfoDialogTest, WithoutStatisticsTheirLabelsStayEmpty) {
  WriteProperties(6000, false);
  Dialog dialog(&file_, false);
  Shown shown;
  Run(dialog, &shown, {Click(IDCANCEL)});
  for (UINT id : {Dialog::kUpdateCountId, Dialog::kEditTimeId, Dialog::kLastPrintedId,
                  Dialog::kPaperSizeId, Dialog::kPageCountId}) {
    EXPECT_EQ(shown[id], u"") << id;
  }
  EXPECT_EQ(shown[Dialog::kFileNameId], u"plan.bdd");
  EXPECT_EQ(shown[Dialog::kHeadingId], u"計画");
}

// A file that cannot give its information, or a caller that says there is
// none: only the file name's place speaks, and OK writes nothing even
// when something was typed.
TEST_F(DocumentInfoDialogTest, WithoutInformationOnlyTheRowThatSaysSoShows) {
  WriteProperties(6000);
  for (bool told : {true, false}) {
    SCOPED_TRACE(told);
    CBxFileInfo nothingOpen;
    Dialog dialog(told ? &file_ : &nothingOpen, false);
    dialog.SetNoInformation(told);
    Shown shown;
    BwVdaProbe().Reset();
    EXPECT_EQ(Run(dialog, &shown,
                  {[](HWND window) { DialogItem(window, Dialog::kHeadingId)->SendMessage(WM_CHAR, u'x', 0); },
                   Click(IDOK)}),
              IDOK);
    for (UINT id : kValueIds) {
      EXPECT_EQ(shown[id], id == Dialog::kFileNameId ? u"文書情報を取得できません。" : u"") << id;
    }
    EXPECT_FALSE(dialog.IsModified());
    EXPECT_EQ(ElementWrites(), 0);
  }
  EXPECT_EQ(Kept(0x31000002), u"計画");
}

// Read-only: no OK, the cancel button reads "閉じる", the edits take no
// typing, the dialog carries its help id; closing writes nothing.
TEST_F(DocumentInfoDialogTest, ReadOnlyModeHidesOkAndClosesWithoutWriting) {
  WriteProperties(6000);
  Dialog dialog(&file_, true);
  Shown shown;
  bool okVisible = true;
  std::u16string cancel;
  std::u16string typed;
  LONG editStyle = 0;
  BwVdaProbe().Reset();
  const INT_PTR result = Run(
      dialog, &shown,
      {[&](HWND window) {
         okVisible = DialogItem(window, IDOK)->IsWindowVisible();
         cancel = DialogItemText(window, IDCANCEL);
         CBxDlgItem* heading = DialogItem(window, Dialog::kHeadingId);
         editStyle = heading->GetWindowLong(GWL_STYLE);
         heading->SendMessage(WM_CHAR, u'x', 0);
         typed = heading->GetWindowText();
       },
       Click(IDCANCEL)});
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_FALSE(okVisible);
  EXPECT_EQ(cancel, u"閉じる");
  EXPECT_NE(editStyle & static_cast<LONG>(ES_READONLY), 0);
  EXPECT_EQ(typed, u"計画");
  EXPECT_EQ(dialog.DialogHelpId(), 3000010016u);
  EXPECT_EQ(shown[Dialog::kFileNameId], u"plan.bdd");
  EXPECT_FALSE(dialog.IsModified());
  EXPECT_EQ(ElementWrites(), 0);
}

TEST_F(DocumentInfoDialogTest, OkWithoutChangesWritesNothingAndReportsNoChange) {
  WriteProperties(6000);
  Dialog dialog(&file_, false);
  Shown shown;
  BwVdaProbe().Reset();
  EXPECT_EQ(Run(dialog, &shown, {Click(IDOK)}), IDOK);
  EXPECT_FALSE(dialog.IsModified());
  EXPECT_EQ(ElementWrites(), 0);
}

// A changed heading: all four texts are written back, the change reported;
// the heading reads back through the file as the file dialog reads it.
TEST_F(DocumentInfoDialogTest, AChangedHeadingIsWrittenAndReported) {
  WriteProperties(6000);
  Dialog dialog(&file_, false);
  Shown shown;
  BwVdaProbe().Reset();
  EXPECT_EQ(Run(dialog, &shown,
                {[](HWND window) {
                   CBxDlgItem* heading = DialogItem(window, Dialog::kHeadingId);
                   heading->SendMessage(WM_CHAR, u'案', 0);
                 },
                 Click(IDOK)}),
            IDOK);
  EXPECT_TRUE(dialog.IsModified());
  EXPECT_EQ(dialog.WriteError(), 0);
  EXPECT_EQ(ElementWrites(), 4);
  EXPECT_EQ(Kept(0x31000002), u"計画案");
  EXPECT_EQ(Kept(0x31000005), u"平面図");
  EXPECT_EQ(Kept(0x31000016), u"森工務店");
  EXPECT_EQ(Kept(0x31100008), u"林 花子");
  CBxWString heading;
  ASSERT_EQ(file_.GetText31000002(heading), 0);
  EXPECT_EQ(heading.str(), u"計画案");
}

// A limit caps typing in its edit; -1 leaves an edit without one.
TEST_F(DocumentInfoDialogTest, TextLimitsCapTheirEdits) {
  WriteProperties(6000);
  Dialog dialog(&file_, false);
  dialog.SetTextLimits(3, Dialog::kNoLimit, Dialog::kNoLimit, 2);
  Shown shown;
  std::u16string heading, keywords, company;
  Run(dialog, &shown,
      {[&](HWND window) {
         for (UINT id : {Dialog::kHeadingId, Dialog::kKeywordsId, Dialog::kCompanyId}) {
           DialogItem(window, id)->SetWindowText(u"");
           for (char16_t c : std::u16string(u"abcd")) DialogItem(window, id)->SendMessage(WM_CHAR, c, 0);
         }
         heading = DialogItemText(window, Dialog::kHeadingId);
         keywords = DialogItemText(window, Dialog::kKeywordsId);
         company = DialogItemText(window, Dialog::kCompanyId);
       },
       Click(IDCANCEL)});
  EXPECT_EQ(heading, u"abc");
  EXPECT_EQ(keywords, u"abcd");
  EXPECT_EQ(company, u"ab");
}

}  // namespace
