// The label column of the name and kind rows widens for a longer label
// text: the labels grow by what the text lacks, the fields start as much
// further right and keep their right edges; a text that fits moves
// nothing.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "FileCommonDialog.h"
#include "FileDialogCommandSteps.h"
#include "FileDialogRun.h"

namespace filedialogalignlabels_test {

using filedialogcommandtest::Close;
using filedialogcommandtest::PreparePlainDialog;
using filedialogtest::RunModal;
using filedialogtest::TempFolder;

// Makes AlignLabels public, so the test can call it on the dialog directly with label texts of its
// choosing.
class AligningDialog : public CBxFileCommonDialog {
 public:
  using CBxFileCommonDialog::AlignLabels;
};

class FileDialogAlignLabels : public ::testing::Test {
 protected:
  void SetUp() override { filedialogtest::GuardFileDialogState(guard_); }
  testsupport::ProcessStateGuard guard_;
};

// An id the dialog lacks gets no entry, because operator[] runs only for a found item. A map of
// four entries therefore proves that both labels and both fields exist.
std::map<UINT, RECT> Places(CBxDialog& dialog) {
  std::map<UINT, RECT> places;
  for (UINT id : {2006u, 2007u, 2009u, 2010u}) {
    if (CBxDlgItem* item = dialog.FindItem(id)) item->GetItemRect(&places[id]);
  }
  return places;
}

TEST_F(FileDialogAlignLabels, ALongerLabelWidensTheColumnAndTheFieldsGiveWay) {
  TempFolder folder;
  AligningDialog dialog;
  PreparePlainDialog(dialog, folder, 1, FileDialogFlags::NoSavedLayout);
  dialog.filterNames = {"All (*.*)"};
  std::map<UINT, RECT> before, shortText, longText;
  int textWidth = 0;
  const std::string longLabel(15, 'W');
  // Whatever needs the live window is gathered in this one step and compared after the run. The
  // long text is applied after the short one, so its places can be counted from before only if the
  // short text moved nothing.
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       before = Places(dialog);
                       dialog.AlignLabels("&N");
                       shortText = Places(dialog);
                       dialog.AlignLabels(("&" + longLabel).c_str());
                       longText = Places(dialog);
                       HDC dc = GetDC(window);
                       // The extent depends on the font, so the dialog's own is selected for
                       // measuring. The ampersand is left out of the measured text because it only
                       // marks the access key.
                       HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0));
                       HGDIOBJ old = SelectObject(dc, font);
                       SIZE extent{};
                       const std::u16string wide(longLabel.begin(), longLabel.end());
                       GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &extent);
                       SelectObject(dc, old);
                       ReleaseDC(window, dc);
                       textWidth = extent.cx;
                       Close(window);
                     }}});
  ASSERT_EQ(before.size(), 4u);
  for (const auto& [id, place] : before) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(EqualRect(&shortText[id], &place)) << "a text that fits moves nothing";
  }
  // What the text lacks in label 2006: a text 150 wide in a label of 60 gives 90, so the labels'
  // right edges and the fields' left edges are expected 90 further right. Zero or less would mean
  // the text fits and the widening is not tested.
  const int grow = textWidth - (before[2006].right - before[2006].left);
  ASSERT_GT(grow, 0);
  for (UINT label : {2006u, 2009u}) {
    EXPECT_EQ(longText[label].left, before[label].left);
    EXPECT_EQ(longText[label].right, before[label].right + grow);
  }
  for (UINT field : {2007u, 2010u}) {
    EXPECT_EQ(longText[field].left, before[field].left + grow);
    EXPECT_EQ(longText[field].right, before[field].right);
  }
}

}  // namespace filedialogalignlabels_test
