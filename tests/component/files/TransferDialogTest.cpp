// The transfer dialog over a real transfer of the remote files' stand-in:
// hidden until the first progress, the sizes line and the percentage, the
// upload's caption, and the notification callback's answers.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "TestSupport.h"
#include "com/HResult.h"
#include "files/FileTransfer.h"
#include "files/TransferDialog.h"
#include "win/Window.h"

namespace {

namespace fs = std::filesystem;

// Points BW_REMOTE_ROOT at a fresh folder in which the directory "host" plays the host of the
// test's URL. The environment variable, the dialog responder and the windows are all process-wide,
// so TearDown puts each of them back.
class TransferDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(testsupport::TempRoot()) / "transfer-dialog";
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "host");
    // Copied into a string because the setenv below may invalidate the pointer from getenv. The
    // optional keeps a variable that was unset apart from one that was empty.
    if (const char* old = getenv("BW_REMOTE_ROOT")) oldRoot_ = old;
    setenv("BW_REMOTE_ROOT", folder_.c_str(), 1);
  }
  void TearDown() override {
    // The responders capture locals of the test by reference, so none may stay installed once the
    // test body has ended.
    BwSetDialogResponder({});
    if (oldRoot_) {
      setenv("BW_REMOTE_ROOT", oldRoot_->c_str(), 1);
    } else {
      unsetenv("BW_REMOTE_ROOT");
    }
    BwResetWindows();
    fs::remove_all(folder_);
  }
  // A remote file of that many bytes.
  std::u16string RemoteOf(size_t bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the URL is used. A second call replaces the file.
    std::ofstream(folder_ / "host" / "file.bdd", std::ios::binary) << std::string(bytes, 'x');
    return u"http://host/file.bdd";
  }

  fs::path folder_;
  std::optional<std::string> oldRoot_;
};

TEST_F(TransferDialogTest, ADownloadShowsItsSizesFromTheFirstProgressOn) {
  struct Case {
    size_t bytes;
    const char16_t* first;
    const char16_t* last;
  };
  // The units step by 1000 and fractions are cut off: 2500000 reads as 2M, and 150000, being under
  // a million, as 150K.
  const Case cases[] = {
      {2500000, u"0ﾊﾞｲﾄ転送済み/2Mﾊﾞｲﾄ", u"2Mﾊﾞｲﾄ転送済み/2Mﾊﾞｲﾄ"},
      {150000, u"0ﾊﾞｲﾄ転送済み/150Kﾊﾞｲﾄ", u"150Kﾊﾞｲﾄ転送済み/150Kﾊﾞｲﾄ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    file_transfer::RemoteFile file(RemoteOf(c.bytes));
    CTransferDialog dialog(nullptr);
    int asked = 0;
    // Runs when the dialog appears, which is at the first progress, with nothing transferred yet.
    // The count must end at 1, since later progress only updates the shown dialog. Answering IDOK
    // does not cut the transfer short: it still reaches 100 percent.
    BwSetDialogResponder([&](CDialog& shown) -> INT_PTR {
      ++asked;
      EXPECT_EQ(&shown, &dialog);
      EXPECT_TRUE(IsWindowVisible(dialog.GetSafeHwnd()));
      EXPECT_EQ(dialog.SizeText(), c.first);
      EXPECT_EQ(dialog.Percentage(), 0);
      return IDOK;
    });
    // The dialog is passed as the context, through which the static callback finds the object to
    // update.
    VdaSetDownloadCallback(file.Handle(), &CTransferDialog::OnTransferNotice, &dialog);
    dialog.SetTransfer(file.Handle(), CTransferDialog::kDownload);
    dialog.SetDownloadFlags(file_transfer::kDownloadFlags);
    EXPECT_EQ(dialog.DoModal(), 1);
    // The dialog is destroyed before the file, as it was declared later, so the file must not keep
    // a pointer to it.
    VdaSetDownloadCallback(file.Handle(), nullptr, nullptr);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(dialog.WasShown());
    EXPECT_EQ(dialog.SizeText(), c.last);
    EXPECT_EQ(dialog.Percentage(), 100);
    EXPECT_EQ(dialog.GetResult(), 0);
    EXPECT_EQ(dialog.Caption(), u"ファイルの読込");
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr) << "the window goes with the run";
  }
}

// A library that tells the sizes of a small file as it goes: before the
// end of a one-piece download the file's sizes come as one progress
// notification, through the dialog's own callback and messages. The sizes
// line shows counts below 1000 as they are and 1000 as 1K.
TEST_F(TransferDialogTest, TheSizesLineShowsSmallCountsWholeAndAThousandAsOneK) {
  struct Case {
    uint32_t done;
    uint32_t total;
    const char16_t* line;
  };
  const Case cases[] = {
      {999, 1000, u"999ﾊﾞｲﾄ転送済み/1Kﾊﾞｲﾄ"},
      {0, 999, u"0ﾊﾞｲﾄ転送済み/999ﾊﾞｲﾄ"},
      {1000, 2500000, u"1Kﾊﾞｲﾄ転送済み/2Mﾊﾞｲﾄ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.done);
    // Ten bytes are enough here, because the sizes shown come from the notification made up below
    // and not from the file.
    file_transfer::RemoteFile file(RemoteOf(10));
    CTransferDialog dialog(nullptr);
    std::u16string shown;
    BwSetDialogResponder([&](CDialog&) -> INT_PTR {
      shown = dialog.SizeText();
      return IDOK;
    });
    // The notification the callback gets before the library's own end.
    static const Case* telling = nullptr;
    // A lambda that is to become a plain function pointer cannot capture, so the current case
    // reaches it through this static pointer.
    telling = &c;
    const VdaTransferCallback tellsSizes = [](const VDATRANSFERNOTICE* notice) -> int32_t {
      // At the end notice a progress notice is sent first, then the original is passed on, so the
      // dialog sees both in the order of a real transfer.
      if (notice->kind == kVdaNoticeDownloadDone) {
        VDATRANSFERNOTICE progress{};
        progress.kind = kVdaNoticeDownloadProgress;
        // Without the same context the callback would find no dialog and answer E_FAIL.
        progress.context = notice->context;
        progress.progressState = 1;
        // The high halves stay 0 from the initialiser, as these totals fit in 32 bits.
        progress.totalLow = telling->total;
        progress.doneLow = telling->done;
        CTransferDialog::OnTransferNotice(&progress);
      }
      return CTransferDialog::OnTransferNotice(notice);
    };
    VdaSetDownloadCallback(file.Handle(), tellsSizes, &dialog);
    dialog.SetTransfer(file.Handle(), CTransferDialog::kDownload);
    EXPECT_EQ(dialog.DoModal(), 1);
    VdaSetDownloadCallback(file.Handle(), nullptr, nullptr);
    EXPECT_TRUE(dialog.WasShown());
    EXPECT_EQ(shown, c.line);
    // The same line as while the dialog was shown: the end notice does not rewrite the sizes.
    EXPECT_EQ(dialog.SizeText(), c.line);
    // The static outlives the array of cases, so it must not go on pointing into it.
    telling = nullptr;
  }
}

TEST_F(TransferDialogTest, ATransferThatEndsAtOnceIsNeverShownAndAnUploadNamesItself) {
  int asked = 0;
  BwSetDialogResponder([&](CDialog&) -> INT_PTR {
    ++asked;
    // For the download the count must stay 0, so its result of 1 comes from the transfer's end and
    // not from an answer given here.
    return IDCANCEL;
  });
  file_transfer::RemoteFile file(RemoteOf(999));
  CTransferDialog download(nullptr);
  VdaSetDownloadCallback(file.Handle(), &CTransferDialog::OnTransferNotice, &download);
  download.SetTransfer(file.Handle(), CTransferDialog::kDownload);
  EXPECT_EQ(download.DoModal(), 1);
  EXPECT_FALSE(download.WasShown());
  EXPECT_EQ(asked, 0);

  CTransferDialog upload(nullptr);
  // Uploads have their own registration call, but the same static callback serves both directions.
  // The caption follows the kind passed to SetTransfer.
  VdaSetUploadCallback(file.Handle(), &CTransferDialog::OnTransferNotice, &upload);
  upload.SetTransfer(file.Handle(), CTransferDialog::kUpload);
  EXPECT_EQ(upload.DoModal(), 1);
  EXPECT_EQ(upload.Caption(), u"ファイルの保存");
  EXPECT_EQ(upload.GetResult(), 0);
}

TEST_F(TransferDialogTest, TheCallbackNeedsADialogWindowAndLimitsThePercentage) {
  VDATRANSFERNOTICE notice{};
  notice.kind = kVdaNoticeDownloadProgress;
  EXPECT_EQ(CTransferDialog::OnTransferNotice(&notice), E_FAIL) << "no dialog";
  CTransferDialog dialog(nullptr);
  notice.context = &dialog;
  // A dialog that has not been run has no window yet, and the callback refuses it just as it
  // refuses a null context.
  EXPECT_EQ(CTransferDialog::OnTransferNotice(&notice), E_FAIL) << "no window";

  struct Case {
    uint32_t state;
    uint64_t done;
    uint64_t total;
    int percentage;
  };
  // State 0 gives 0 and state 15 gives 100, whatever the counts say. In state 1 the share is cut
  // to a whole number, so 999 of 1000 is 99; it stops at 100 when more is done than the total, and
  // a total of 0 gives 100 without dividing. With 2^63 done, multiplying by 100 in 64 bits would
  // overflow, yet the answer must be 50.
  const Case cases[] = {
      {0, 50, 100, 0},    {15, 1, 100, 100}, {1, 50, 200, 25},
      {1, 300, 200, 100}, {1, 0, 0, 100},    {1, uint64_t{1} << 63, ~uint64_t{0}, 50},
      {1, 999, 1000, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.done);
    notice.progressState = c.state;
    // The notice holds each 64-bit count as two 32-bit halves; 2^63 becomes a high half of
    // 0x80000000 and a low half of 0.
    notice.doneHigh = static_cast<uint32_t>(c.done >> 32);
    notice.doneLow = static_cast<uint32_t>(c.done);
    notice.totalHigh = static_cast<uint32_t>(c.total >> 32);
    notice.totalLow = static_cast<uint32_t>(c.total);
    EXPECT_EQ(CTransferDialog::ProgressPercentage(notice), c.percentage);
  }
}

TEST_F(TransferDialogTest, EachFailureTheDialogReportsHasItsCode) {
  struct Case {
    int32_t reported;
    int32_t code;
  };
  // The casts are needed because these values have the top bit set and braces do not allow the
  // narrowing. Even 0 is given an error code, the one of 0x800F0036, so the result cannot be used
  // to tell success from failure. -1 shares its code with 0x800F0038.
  const Case cases[] = {
      {0, 0x2020CE9},
      {static_cast<int32_t>(0x800F0036), 0x2020CE9},
      {static_cast<int32_t>(0x800F0007), 0x2020CD3},
      {static_cast<int32_t>(0x800F0035), 0x2020CD2},
      {static_cast<int32_t>(0x800F0037), 0x2020CD6},
      {static_cast<int32_t>(0x800F0038), 0x2020CD4},
      {-1, 0x2020CD4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(file_transfer::TransferErrorCode(c.reported), c.code) << c.reported;
  }
}

}  // namespace
