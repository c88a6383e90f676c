// The animated GIF's file dialog: run for real, it starts in the maker's
// picture folder, shows the one style "GIFﾌｧｲﾙ" and gives a typed name the
// extension ".gif"; deciding on a chosen file as every save does, a new
// file is taken, an existing one only when the user agrees to replace it
// (the question names the file), the file layer's refusals are reported
// each with its own message and not taken, and any other state is refused
// without a word. The dialog lists only "*.GIF" files, has its own help and
// keeps its layout in record 2028.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../core/controls/CatalogBrowser.h"
#include "../commondialogs/FileDialogRun.h"
#include "FrameTestSupport.h"
#include "GifFileDialog.h"
#include "MessageLibrary.h"

namespace gif_file_dialog_test {

class GifFileDialog : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    const core::MessageRecord records[] = {
        {0x020309E2, 1, u"Question", u"replace %PLACE01%?", 0x9E2, 1, u"", 0},
        {0x02030A66, 4, u"Error", u"A66", 0xA66, 1, u"", 0},
        {0x02030A2A, 4, u"Error", u"A2A", 0xA2A, 1, u"", 0},
        {0x02030A2B, 4, u"Error", u"A2B", 0xA2B, 1, u"", 0},
        {0x02030A2C, 4, u"Error", u"A2C", 0xA2C, 1, u"", 0},
        {0x02030A29, 4, u"Error", u"A29", 0xA29, 1, u"", 0},
    };
    core::InstallMessageRecords(records);
  }
};

TEST_F(GifFileDialog, EachFileStateIsTakenAskedAboutOrRefusedWithItsMessage) {
  struct Case {
    int state;
    int answer;
    int accepted;
    std::vector<std::u16string> texts;
  };
  const Case cases[] = {
      {0, 5, 1, {}},
      {-1, 5, 1, {u"replace 'anim.gif'?"}},
      {-1, 6, 0, {u"replace 'anim.gif'?"}},
      {-255, 5, 0, {u"A66"}},
      {-7, 5, 0, {u"A2A"}},
      {-5, 5, 0, {u"A2B"}},
      {-4, 5, 0, {u"A2C"}},
      {-3, 5, 0, {u"A29"}},
      {-2, 5, 0, {}},
      {-100, 5, 0, {}},
  };
  const std::u16string path = u"C:\\pictures\\anim.gif";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << ", answer " << c.answer);
    boxes.clear();
    answer = c.answer;
    core::CGifFileDialog dialog;
    EXPECT_EQ(dialog.CheckChoice(path, u"anim.gif", c.state), c.accepted);
    EXPECT_EQ(Texts(), c.texts);
    EXPECT_EQ(dialog.m_path, c.accepted ? path : u"");
  }
}

TEST(GifFileDialogRun, ItStartsInThePictureFolderAndSavesATypedNameAsAGif) {
  testsupport::ProcessStateGuard guard;
  filedialogtest::GuardFileDialogState(guard);
  filedialogtest::TempFolder pictures;
  ASSERT_TRUE(BwVdaCatalogLoadFolder(pictures.Wide()));
  // The maker's setup names the picture folder.
  ASSERT_TRUE(win::RegWriteString(HKEY_LOCAL_MACHINE,
                                  u"SOFTWARE\\Brindlewax\\COMMON\\Setup\\Folder", u"Image",
                                  pictures.Wide()));
  core::CGifFileDialog dialog;
  std::u16string caption, style;
  std::string filter;
  std::vector<std::u16string> listed;
  DWORD help = 0;
  const auto textOf = [](HWND w, UINT id) {
    CBxDialog* framework = CBxDialog::FromDialogWindow(w);
    CBxDlgItem* item = framework ? framework->FindItem(id) : nullptr;
    return item ? item->GetWindowText() : std::u16string(u"(none)");
  };
  const INT_PTR result = filedialogtest::RunModal(
      dialog, {{USER_TIMER_MINIMUM,
                [&dialog](HWND) {
                  if (dialog.Browser()) BwVdaCatalogWait(dialog.Browser()->Source());
                  filedialogtest::Pump();
                }},
               {USER_TIMER_MINIMUM, [&](HWND w) {
                  wchar_t text[64]{};
                  GetWindowTextW(w, reinterpret_cast<LPWSTR>(text), 64);
                  caption = reinterpret_cast<const char16_t*>(text);
                  style = textOf(w, CBxFileDialog::kFixedStyleId);
                  filter = dialog.Filter();
                  if (dialog.Browser()) listed = dialog.Browser()->PatternList();
                  help = dialog.DialogHelpId();
                  SetDlgItemTextW(w, CBxFileBaseDialog::kNameFieldId, u"anim");
                  SendMessageW(w, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                }}});
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(caption, u"ｱﾆﾒｰｼｮﾝGIFﾌｧｲﾙの保存");
  EXPECT_EQ(style, u"GIFﾌｧｲﾙ");
  EXPECT_EQ(dialog.m_path, pictures.Wide() + u"\\anim.gif");
  // Only GIF files are listed; F1 gives the dialog's own help.
  EXPECT_EQ(filter, "*.GIF");
  EXPECT_EQ(listed, std::vector<std::u16string>{u"*.GIF"});
  EXPECT_EQ(help, 20288u);
  // Addresses, the plain layout, the opened file handed back, no heading.
  EXPECT_EQ(dialog.flags & 0x1028010u, 0x1028010u);
  // The dialog's layout is kept in its own record, 2028, with the other
  // dialogs' records.
  HKEY record = nullptr;
  EXPECT_EQ(
      RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\Brindlewax\\Dravik\\11.0\\USER\\Dialog2\\2028",
                    0, KEY_QUERY_VALUE, &record),
      ERROR_SUCCESS);
  if (record) RegCloseKey(record);
}

}  // namespace gif_file_dialog_test
