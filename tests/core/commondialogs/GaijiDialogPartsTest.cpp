// The "参照..." buttons of the external-character dialogs: each opens the
// file selection with its own filter, caption, toolbar, help ids and
// record, starting in the folder of its field's text, and the path chosen
// there comes back into the field; the dialog goes on running afterwards.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FileDialogRun.h"
#include "FileSelectDialog.h"
#include "GaijiConverterDialog.h"
#include "GaijiRegistrationDialogs.h"
#include "GaijiTestSupport.h"
#include "PathUtilities.h"
#include "bwvda/VdaCatalogScript.h"
#include "outside/GaijiControlMembers.h"
#include "outside/GaijiRegistrationControl.h"
#include "win/Dialog.h"
#include "win/Text.h"

namespace gaiji_dialog_parts_test {

using Converter = CGaijiConverterDialog;
using Standard = CGaijiStandardRegistrationDialog;

constexpr uint32_t kSearchButton = 0x00200000;

// What the selection showed while it ran.
struct Seen {
  int kind = 0;
  uint32_t flags = 0;
  uint32_t toolbarMask = 0;
  std::vector<std::string> filters;
  std::u16string caption;
  std::string recordPath;
  std::string initialPath;
  std::string initialFolder;
  std::vector<DWORD> helpIds;
};

class GaijiDialogPartsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dialogkeys::GuardDialogRun(guard_);
    guard_.Reset([] { BwSetDialogResponder({}); });
    table_.fonts = {u"ＭＳ 明朝"};
    table_.faces = {u"ＢＷＧmine"};
    std::ofstream(folder_.Linux() / "start.UFO") << "x";
    std::ofstream(folder_.Linux() / "picked.UFO") << "x";
    std::ofstream(folder_.Linux() / "chosen.TTE") << "x";
    // The selection sees the folder through the file catalogue.
    guard_.Reset(BwVdaCatalogReset);
    BwVdaCatalogReset();
    ASSERT_TRUE(BwVdaCatalogLoadFolder(win::AnsiToWideLenient(folder_.Windows())));
  }

  // Stands for the user in the next selection: notes what it shows, types
  // the name and presses OK there.
  void AnswerSelection(Seen* seen, const std::string& name) {
    BwSetDialogResponder([seen, name](CDialog& shown) -> INT_PTR {
      auto* select = dynamic_cast<CBxFileSelectDialog*>(&shown);
      if (!select) {
        ADD_FAILURE() << "not a file selection";
        return IDCANCEL;
      }
      BwSetDialogResponder({});
      HWND w = select->GetSafeHwnd();
      seen->kind = select->kind;
      seen->flags = select->flags;
      seen->toolbarMask = select->toolbarMask;
      seen->filters = select->filterNames;
      WCHAR title[64] = {};
      GetWindowTextW(w, title, 64);
      seen->caption = title;
      seen->recordPath = select->recordPath;
      seen->initialPath = select->initialPath;
      seen->initialFolder = select->initialFolder;
      seen->helpIds.push_back(select->DialogHelpId());
      for (const UINT id : {2051u, 2006u, 2007u}) {
        CBxDlgItem* item = select->FindItem(id);
        seen->helpIds.push_back(item ? item->GetContextHelpId() : 0);
      }
      SetDlgItemTextW(w, static_cast<int>(CBxFileBaseDialog::kNameFieldId),
                      win::AnsiToWideLenient(name).c_str());
      SendMessageW(w, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      // The selection keeps what its OK collected when it ends with IDOK.
      return IDOK;
    });
  }

  testsupport::ProcessStateGuard guard_;
  outside::RecordingControlClass converter_{outside::CLSID_GaijiConverterControl};
  outside::GaijiRegistrationTable table_;
  outside::GaijiRegistrationControlClass registration_{table_};
  dialogkeys::DriveCTestFolder folder_{"gaijipickers"};
};

// One button of one dialog: the field it fills and the selection it
// opens.
struct Case {
  const char* what;
  bool registration;  // the standard registration, else the converter
  bool halfWidth;
  UINT button;
  UINT field;
  int kind;
  const char* filter;
  const char16_t* caption;
  uint32_t toolbarMask;
  DWORD dialogHelp;
  const char* record;
  const char* typed;   // the name typed in the selection
  const char* chosen;  // the name that comes back into the field
};

TEST_F(GaijiDialogPartsTest, EachBrowseButtonPutsTheChosenFileIntoItsField) {
  const Case cases[] = {
      {"source", false, false, Converter::kSourcePickId, Converter::kSourceId, 1, "*.UFO",
       u"BRIN外字ﾌｧｲﾙ名の指定", 0x43EF0000u, 3000000002u, "Common\\GaijiConv\\FileSelect1",
       "picked.UFO", "picked.UFO"},
      {"full-width output", false, false, Converter::kOutputPickId, Converter::kOutputId, 3,
       "*.TTE", u"TrueType外字ﾌｧｲﾙ名の指定", 0x43DF0000u, 3000000003u,
       "Common\\GaijiConv\\FileSelect2", "new", "new.TTE"},
      {"half-width output", false, true, Converter::kOutputPickId, Converter::kOutputId, 3, "*.TTF",
       u"TrueTypeﾌｧｲﾙ名の指定", 0x43DF0000u, 3000000003u, "Common\\GaijiConv\\FileSelect2", "new",
       "new.TTF"},
      {"registration file", true, false, Standard::kPickId, Standard::kFileId, 1, "*.TTE",
       u"TrueType外字ﾌｧｲﾙ名の指定", 0x43EF0000u, 3000000004u, "Common\\GaijiConv\\FileSelect3",
       "chosen.TTE", "chosen.TTE"},
  };
  const std::u16string start = win::AnsiToWideLenient(folder_.Windows("start.UFO"));
  const std::string startFolder = folder_.Windows() + "\\";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Seen seen;
    std::u16string field = u"<not read>";
    HWND ranIn = nullptr;
    HWND backIn = nullptr;
    const std::vector<testsupport::DialogStep> steps = {
        [&](HWND w) {
          ranIn = w;
          if (c.halfWidth) testsupport::ClickDialogItem(w, Converter::kHalfWidthId);
          gaijitest::SetItemText(w, c.field, start);
          AnswerSelection(&seen, folder_.Windows(c.typed));
          testsupport::ClickDialogItem(w, c.button);
        },
        [&](HWND w) {
          field = gaijitest::FieldText(w, c.field);
          // The user is back in the dialog that ran the selection.
          backIn = w;
          testsupport::ClickDialogItem(w, c.registration ? IDCANCEL : Converter::kEndId);
        }};
    if (c.registration) {
      Standard dialog(u"");
      testsupport::RunDialogWithSteps(dialog, steps);
    } else {
      Converter dialog;
      testsupport::RunDialogWithSteps(dialog, steps);
    }
    EXPECT_EQ(seen.kind, c.kind);
    EXPECT_EQ((seen.flags >> 8) & 0xA5u, 0xA5u);
    EXPECT_EQ(seen.flags & FileDialogFlags::SearchEnabled, 0u);
    // The search is off in these selections: its button goes from the mask.
    EXPECT_EQ(seen.toolbarMask, c.toolbarMask & ~kSearchButton);
    EXPECT_EQ(seen.filters, std::vector<std::string>{c.filter});
    EXPECT_EQ(seen.caption, c.caption);
    EXPECT_EQ(seen.recordPath, c.record);
    EXPECT_EQ(seen.initialPath, startFolder);
    EXPECT_EQ(seen.initialFolder, core::paths::ProcessCurrentFolder());
    EXPECT_EQ(seen.helpIds, (std::vector<DWORD>{c.dialogHelp, 3100000001u, 0u, 0u}));
    EXPECT_EQ(field, win::AnsiToWideLenient(folder_.Windows(c.chosen)));
    EXPECT_EQ(backIn, ranIn);
  }
}

}  // namespace gaiji_dialog_parts_test
