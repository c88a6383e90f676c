// The save-as dialog run for real on a temporary folder: command 6 with a
// typed name and Enter saves by name in the chosen style, the captions of
// a document and of an embedded one, the note of the compressed styles,
// the kept password, the checks of a chosen file, a copy in another
// format, and the detail panes 310 and 311.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../../../core/controls/CatalogBrowser.h"
#include "../commondialogs/FileDialogRun.h"
#include "DefaultFilePath.h"
#include "SaveCommands.h"
#include "SavePanes.h"
#include "SavingTestSupport.h"
#include "WindowPicture.h"
#include "bwvda/VdaCatalogScript.h"
#include "win/Dialog.h"
#include "win/Paths.h"

namespace saveasdialogtest {

namespace fs = std::filesystem;
using coretest::BooleanValue;
using coretest::FakeScriptObject;
using coretest::TextOf;
using coretest::TextValue;
using filedialogtest::Step;

using filedialogtest::RunWithSteps;

// Drives the real save-as dialog and its detail panes and checks what reaches the fake document.
// RunWithSteps starts a modal dialog and runs a list of steps, each a delay and an action on the
// window, while the dialog is open. The steps therefore copy what they see into locals, which the
// test compares after the dialog has closed. The outcome is read from the recorded SaveAs and
// SaveCopyAs calls with their arguments, and from the messages in Texts(). A few tests skip the
// window and call CheckChoice or SaveChoice on a dialog object directly.
std::u16string WindowCaption(HWND w) {
  wchar_t text[64]{};
  GetWindowTextW(w, reinterpret_cast<LPWSTR>(text), 64);
  return reinterpret_cast<const char16_t*>(text);
}

// Finds the dialog's own item object, which need not be a child window. The result is null when
// the window belongs to no CBxDialog or the id is unknown, so callers that dereference it rely on
// the item being there.
CBxDlgItem* Item(HWND w, int id) {
  CBxDialog* dialog = CBxDialog::FromDialogWindow(w);
  return dialog ? dialog->FindItem(id) : nullptr;
}

// The item's own visibility (the window may not be shown yet); the note
// is a child window of its own.
bool ItemVisible(HWND w, int id) {
  if (CBxDlgItem* item = Item(w, id)) return (item->Style() & WS_VISIBLE) != 0;
  HWND child = GetDlgItem(w, id);
  return child && (GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE) != 0;
}

// A missing item gives -1, which matches no check state. For a list it equals CB_ERR, the answer
// for no selection.
LRESULT SendToItem(HWND w, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  CBxDlgItem* item = Item(w, id);
  return item ? item->SendMessage(message, wParam, lParam) : -1;
}

std::u16string ItemText(HWND w, int id) {
  // The buffer starts as zeros, so a control that is not found reads as an empty text.
  wchar_t text[128]{};
  GetDlgItemTextW(w, id, reinterpret_cast<LPWSTR>(text), 128);
  return reinterpret_cast<const char16_t*>(text);
}

void PickStyle(HWND w, int index) {
  HWND combo = GetDlgItem(w, CBxFileDialog::kStyleComboId);
  // CB_SETCURSEL sends no notification to the parent, so CBN_SELCHANGE is sent by hand; without it
  // the dialog would not learn of the new style.
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessageW(w, WM_COMMAND, MAKEWPARAM(CBxFileDialog::kStyleComboId, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(combo));
}

void TypeName(HWND w, const char16_t* name) {
  SetDlgItemTextW(w, CBxFileBaseDialog::kNameFieldId, reinterpret_cast<LPCWSTR>(name));
  // The focus goes to the name field so that a key sent next, such as Enter, lands there.
  SetFocus(GetDlgItem(w, CBxFileBaseDialog::kNameFieldId));
}

// SendMessageW returns only when the window has handled the click.
void Press(HWND w, int id) { SendMessageW(w, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

class SaveAsDialog : public savingtest::SavingTest {
 protected:
  void SetUp() override {
    SavingTest::SetUp();
    // The process id keeps test processes that run at the same time out of each other's folders.
    folder_ = fs::temp_directory_path() / ("save-as-" + std::to_string(getpid()));
    // A folder left by an earlier process with the same id would add files to the listing, so it
    // is removed first.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // This is the existing file that the overwrite question is tested with.
    std::ofstream(folder_ / "taken.bdd") << "x";
    state_.AtEnd([this] { fs::remove_all(folder_); });
    state_.AtEnd(BwVdaCatalogReset);
    state_.AtEnd([] {
      filedialogtest::TheRun() = filedialogtest::Run{};
      BwUseManualClock(false);
    });
    BwUseManualClock(true);
    // The folder has to exist by now, with its file in it. An ASSERT that fails in SetUp keeps the
    // test body from running.
    ASSERT_TRUE(BwVdaCatalogLoadFolder(Folder().c_str()));
    // The dialogs run for real; the default folder is the temporary one.
    BwSetDialogResponder(nullptr);
    // The second argument fixes the default folder, so a save in one of these tests does not move
    // it.
    core::SetFileOptionSettings(0, 1, shared::CScriptString(Folder().c_str()));
    // The starting point is a document never saved: new, without a path, and known only by its
    // title.
    document->Property(u"IsNew", BooleanValue(true));
    document->Property(u"Path", TextValue(u""));
    document->Property(u"Title", TextValue(u"plan"));
  }

  std::u16string Folder() const { return win::WindowsPathFromLinux(folder_.string()); }

  // The first step: the catalog has listed the folder.
  static Step Listed() {
    // Comes first in the lists that work with the save-as dialog. It waits for the catalog's
    // source and then pumps the messages, so that later steps find the folder listed. The cast
    // gives null for any other kind of window, and the wait is then left out.
    return {USER_TIMER_MINIMUM, [](HWND w) {
              auto* dialog = dynamic_cast<CBxFileBaseDialog*>(CBxDialog::FromDialogWindow(w));
              if (dialog && dialog->Browser()) BwVdaCatalogWait(dialog->Browser()->Source());
              filedialogtest::Pump();
            }};
  }

  fs::path folder_;
};

TEST_F(SaveAsDialog, CommandSixTypingANameAndEnterSavesItAsNine) {
  std::u16string caption;
  bool registered = false;
  const INT_PTR result = RunWithSteps(
      [] { return core::RunSaveCommand(core::kSaveAsCommand); },
      {Listed(), {50, [&](HWND w) {
                    caption = WindowCaption(w);
                    // Asked while the dialog is open, since the lookup is for a window that
                    // exists.
                    registered = core::FindDialogWindow(core::kSaveAsDialogId) != nullptr;
                    TypeName(w, u"plan");
                    filedialogtest::Key(VK_RETURN);
                  }}});
  // The command's result is 1 after a save and 2 when the dialog was cancelled, as the test with
  // the Escape key shows.
  EXPECT_EQ(result, 1);
  EXPECT_EQ(caption, u"名前を付けて保存");
  EXPECT_TRUE(registered);
  ASSERT_EQ(document->CallsOf(u"SaveAs").size(), 1u);
  const auto& saveAs = *document->CallsOf(u"SaveAs")[0];
  // Only "plan" was typed: the extension of the style is added for the path, while the next
  // argument keeps the bare name.
  EXPECT_EQ(TextOf(saveAs.args.at(0)), Folder() + u"\\plan.bdd");
  EXPECT_EQ(TextOf(saveAs.args.at(1)), u"plan");
  // Argument 2 is the password; missing means that none is passed on. Argument 5 is the style.
  EXPECT_TRUE(saveAs.args.at(2).IsMissing());
  EXPECT_EQ(TextOf(saveAs.args.at(5)), u"DravikV9.0");
  EXPECT_TRUE(document->CallsOf(u"SaveCopyAs").empty());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(SaveAsDialog, AnEmbeddedDocumentSavesACopyAndTheCompressedStylesShowTheNote) {
  document->Property(u"xbwRunEmbedded", BooleanValue(true));
  std::u16string caption, note;
  // Holds the note's visibility on opening and after choosing styles 2, 0 and 3. Going back to 0
  // in between shows that the note also disappears, so the second true is not left over from the
  // first.
  std::vector<bool> noteShown;
  const INT_PTR result =
      RunWithSteps([] { return core::RunSaveCommand(core::kSaveAsCommand); },
                   {Listed(), {50, [&](HWND w) {
                                 caption = WindowCaption(w);
                                 note = ItemText(w, core::kCompressNoteId);
                                 noteShown.push_back(ItemVisible(w, core::kCompressNoteId));
                                 PickStyle(w, 2);  // DravikV9.0Compress
                                 noteShown.push_back(ItemVisible(w, core::kCompressNoteId));
                                 PickStyle(w, 0);  // DravikV9.0
                                 noteShown.push_back(ItemVisible(w, core::kCompressNoteId));
                                 PickStyle(w, 3);  // DravikV9.0CompressTemplate
                                 noteShown.push_back(ItemVisible(w, core::kCompressNoteId));
                                 PickStyle(w, 0);
                                 TypeName(w, u"copy");
                                 filedialogtest::Key(VK_RETURN);
                               }}});
  EXPECT_EQ(result, 1);
  EXPECT_EQ(caption, u"複製を保存");
  EXPECT_EQ(note, u"注) Dravik10以前では読込不可");
  EXPECT_EQ(noteShown, (std::vector<bool>{false, true, false, true}));
  EXPECT_TRUE(document->CallsOf(u"SaveAs").empty());
  ASSERT_EQ(document->CallsOf(u"SaveCopyAs").size(), 1u);
}

TEST_F(SaveAsDialog, TheUntouchedPasswordPlaceholderSavesWithoutAPassword) {
  document->Property(u"IsNew", BooleanValue(false));
  document->Property(u"FullName", TextValue(u""));
  document->Property(u"Path", TextValue(u""));
  // This alone should make the pane open with box 1005 checked and the placeholder in field 1006.
  information->Property(u"HasPassword", BooleanValue(true));
  bool checkedInPane = false;
  std::u16string shownPassword;
  const INT_PTR result = RunWithSteps(
      [] { return core::RunSaveCommand(core::kSaveAsCommand); },
      {Listed(),
       {50, [&](HWND w) { Press(w, CBxFileCommonDialog::kDetailsButtonId); }},
       {50,
        [&](HWND) {
          // The pane is the active window over the dialog.
          HWND pane = GetActiveWindow();
          // Read before OK is pressed, because the pane's items are gone once it closes.
          checkedInPane = SendToItem(pane, 1005, BM_GETCHECK, 0, 0) == BST_CHECKED;
          if (CBxDlgItem* field = Item(pane, 1006)) shownPassword = field->GetWindowText();
          Press(pane, IDOK);
        }},
       {50, [&](HWND w) {
          TypeName(w, u"secret");
          Press(w, IDOK);
        }}});
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(checkedInPane);
  // The field shows a fixed placeholder instead of a password. Argument 2 must then be missing, or
  // the placeholder's text would become the document's new password.
  EXPECT_EQ(shownPassword, core::kKeptPasswordPlaceholder);
  ASSERT_EQ(document->CallsOf(u"SaveAs").size(), 1u);
  EXPECT_TRUE(document->CallsOf(u"SaveAs")[0]->args.at(2).IsMissing());
}

// Unchecking the password box of a protected document takes the password
// away: the save gets an empty password, not a missing one (which would
// keep it).
TEST_F(SaveAsDialog, AnUncheckedPasswordSavesWithAnEmptyOne) {
  document->Property(u"IsNew", BooleanValue(false));
  document->Property(u"FullName", TextValue(u""));
  information->Property(u"HasPassword", BooleanValue(true));
  const INT_PTR result = RunWithSteps(
      [] { return core::RunSaveCommand(core::kSaveAsCommand); },
      {Listed(),
       {50, [&](HWND w) { Press(w, CBxFileCommonDialog::kDetailsButtonId); }},
       {50,
        [&](HWND) {
          // The step uses the active window, not the one it is handed, because the pane lies over
          // the dialog.
          HWND pane = GetActiveWindow();
          SendToItem(pane, 1005, BM_SETCHECK, BST_UNCHECKED, 0);
          Press(pane, IDOK);
        }},
       {50, [&](HWND w) {
          TypeName(w, u"open");
          Press(w, IDOK);
        }}});
  EXPECT_EQ(result, 1);
  ASSERT_EQ(document->CallsOf(u"SaveAs").size(), 1u);
  const auto& password = document->CallsOf(u"SaveAs")[0]->args.at(2);
  // Stops here if the argument is missing, since an empty text read from it would not tell the two
  // cases apart.
  ASSERT_FALSE(password.IsMissing());
  EXPECT_EQ(TextOf(password), u"");
}

TEST_F(SaveAsDialog, AnotherExistingFileIsAskedAboutAndNoKeepsTheDialogOpen) {
  // With 6 the question about the existing file is answered no.
  answer = 6;
  std::vector<std::u16string> seen;
  const INT_PTR result = RunWithSteps(
      [] { return core::RunSaveCommand(core::kSaveAsCommand); },
      {Listed(),
       {50, [&](HWND w) {
          TypeName(w, u"taken.bdd");
          Press(w, IDOK);
        }},
       {50, [&](HWND w) {
          seen = Texts();
          // A failing ASSERT leaves only this step's function, not the test.
          ASSERT_NE(w, nullptr);  // still open
          // The refused save left the dialog open, so the step has to close it for the run to end;
          // this is where the result 2 comes from.
          filedialogtest::Key(VK_ESCAPE);
        }}});
  EXPECT_EQ(result, 2);
  EXPECT_EQ(seen, std::vector<std::u16string>{u"0x020309E2 'taken.bdd'"});
  EXPECT_TRUE(document->CallsOf(u"SaveAs").empty());
}

TEST_F(SaveAsDialog, OldStyleNamesAndOwnFilesAreChecked) {
  core::CDocumentSaveDialog dialog(document);
  dialog.styleName = u"DravikV3.1";
  // ABCDEFGHI has nine letters, one more than the eight of an old 8.3 file name.
  dialog.chosenName = u"ABCDEFGHI.bbd";
  dialog.fullPath = u"Z:\\docs\\ABCDEFGHI.bbd";
  answer = 6;
  // The old-style name is only questioned, not forbidden: answer 6 gives 0 and stops the save,
  // answer 5 gives 1 and lets it go on.
  EXPECT_EQ(dialog.CheckChoice(0), 0);
  answer = 5;
  EXPECT_EQ(dialog.CheckChoice(0), 1);
  // The name is short enough now, but the plus sign brings a question of its own, 0x020310E9. The
  // answer is still 5, so the choice passes.
  dialog.chosenName = u"A+B.bbd";
  EXPECT_EQ(dialog.CheckChoice(0), 1);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"0x02030AA9", u"0x02030AA9", u"0x020310E9"}));
  // The nine-letter name of a new style is not checked.
  boxes.clear();
  dialog.styleName = u"DravikV9.0";
  dialog.chosenName = u"ABCDEFGHI.bdd";
  EXPECT_EQ(dialog.CheckChoice(0), 1);
  EXPECT_TRUE(boxes.empty());
  // A partial save onto the document's own file is refused.
  document->Property(u"IsNew", BooleanValue(false));
  dialog.startMode = core::kSavePageMode;
  // Differs from the document's own path only in upper and lower case, so the comparison must
  // ignore case. The answer is still 5, yet the result is 0: this message cannot be agreed away.
  dialog.fullPath = u"z:\\DOCS\\plan.bdd";
  EXPECT_EQ(dialog.CheckChoice(-1), 0);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"0x02030A29"});
}

TEST_F(SaveAsDialog, ADxfSaveMakesACopyAndKeepsTheDocumentsName) {
  core::CDocumentSaveDialog dialog(document);
  dialog.styleName = u"DXF";
  dialog.fullPath = u"Z:\\docs\\plan.dxf";
  // SaveChoice gives 0 when the save succeeded.
  EXPECT_EQ(dialog.SaveChoice(), 0u);
  ASSERT_EQ(document->CallsOf(u"SaveCopyAs").size(), 1u);
  EXPECT_TRUE(document->CallsOf(u"SaveAs").empty());
  EXPECT_EQ(TextOf(document->CallsOf(u"SaveCopyAs")[0]->args.at(5)), u"DXF");
  // The document keeps its .bdd name; had the DXF file been saved with SaveAs, the document would
  // have moved to it.
  EXPECT_EQ(TextOf(document->Get(u"FullName")), u"Z:\\docs\\plan.bdd");
}

// A save makes its folder the file dialogs' default folder, unless the
// file options fix the folder or the file went to a remote place.
TEST_F(SaveAsDialog, TheFolderOfASaveBecomesTheDefaultFolder) {
  struct Case {
    int32_t fixed;
    BOOL remote;
    bool follows;
  };
  // The default folder outlives a test, so it is forgotten at the end as well as before each
  // round.
  state_.AtEnd(core::ForgetAppDefaultFilePath);
  for (const Case& c : {Case{0, 0, true}, Case{1, 0, false}, Case{0, 1, false}}) {
    core::ForgetAppDefaultFilePath();
    core::SetFileOptionSettings(0, c.fixed, shared::CScriptString(u"Y:\\fixed"));
    // Y:\before is neither the fixed folder nor the saved one, so the value found afterwards tells
    // whether the save changed it. Only the first case, neither fixed nor remote, ends with
    // Z:\docs.
    core::SetAppDefaultFilePath(u"Y:\\before");
    core::CDocumentSaveDialog dialog(document);
    dialog.styleName = u"DravikV9.0";
    dialog.chosenFolder = u"Z:\\docs";
    dialog.fullPath = u"Z:\\docs\\plan.bdd";
    dialog.remote = c.remote;
    EXPECT_EQ(dialog.SaveChoice(), 0u);
    const std::u16string expected = c.follows ? u"Z:\\docs" : u"Y:\\before";
    EXPECT_EQ(core::GetAppDefaultFilePath(), expected) << c.fixed << c.remote;
  }
}

TEST_F(SaveAsDialog, PaneThreeTenHidesThePlanesForSaveAsAndRefusesACheckedEmptyPassword) {
  core::SaveDetailsRecord record;
  record.startMode = core::kSaveAsStartMode;
  record.styleName = u"DravikV9.0";
  record.fileName = u"plan.bdd";
  core::CSaveDetailsDialog pane(record);
  // Both start with the value the test does not expect, so a step that never ran cannot pass for a
  // good result.
  bool planesShown = true, stillOpen = false;
  std::vector<std::u16string> seen;
  const INT_PTR result = RunWithSteps([&] { return pane.DoModal(); },
                                      {{50, [&](HWND w) {
                                          planesShown = ItemVisible(w, 1017);
                                          SendToItem(w, 1005, BM_SETCHECK, BST_CHECKED, 0);
                                          // Box 1005 is checked and its field is empty, so OK must
                                          // show 0x02020CC7 and leave the pane open for the next
                                          // step.
                                          Item(w, 1006)->SetWindowText(reinterpret_cast<LPCWSTR>(u""));
                                          Press(w, IDOK);
                                        }},
                                       {50, [&](HWND w) {
                                          stillOpen = w != nullptr;
                                          seen = Texts();
                                          // Cancelling ends the modal run, and DoModal then
                                          // returns IDCANCEL.
                                          if (w) Press(w, IDCANCEL);
                                        }}});
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_FALSE(planesShown);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(seen, std::vector<std::u16string>{u"0x02020CC7"});

  // A page save shows the planes; OK hands the choices back.
  record.startMode = core::kSavePageMode;
  core::CSaveDetailsDialog page(record);
  const INT_PTR pageResult = RunWithSteps([&] { return page.DoModal(); },
                                          {{50, [&](HWND w) {
                                             planesShown = ItemVisible(w, 1017);
                                             // BM_SETCHECK changes only the control it is sent to,
                                             // so 1010 is unchecked and 1011 checked one by one.
                                             // Together they give saveAllPlanes 0.
                                             SendToItem(w, 1010, BM_SETCHECK, BST_UNCHECKED, 0);
                                             SendToItem(w, 1011, BM_SETCHECK, BST_CHECKED, 0);
                                             Item(w, 1004)->SetWindowText(reinterpret_cast<LPCWSTR>(u"key"));
                                             Press(w, IDOK);
                                           }}});
  EXPECT_EQ(pageResult, IDOK);
  EXPECT_TRUE(planesShown);
  EXPECT_EQ(page.record.saveAllPlanes, 0);
  EXPECT_EQ(page.record.keyword, u"key");
}

TEST_F(SaveAsDialog, PaneThreeElevenKeepsTheTextCodeInRecordOneSeventyOne) {
  FakeScriptObject& codes = Object();
  // The list is an object with a Count and entries named from 1, while the combo box counts from
  // 0: index 2 below is entry 3, UTF-16.
  codes.Property(u"Count", coretest::LongValue(3));
  codes.Property(u"1", TextValue(u"シフトJIS"));
  codes.Property(u"2", TextValue(u"UTF-8"));
  codes.Property(u"3", TextValue(u"UTF-16"));
  utility->On(u"GetCodeList", [&](const auto&, SprValue* result) {
    frametest::AnswerObject(result, &codes);
  });
  // Turns the name shown into the code's own name. Every name but UTF-16 gives "other", so a wrong
  // selection would show in textCodeName.
  utility->On(u"LookUpCodeNameByName", [](const auto& args, SprValue* result) {
    *static_cast<shared::ScriptValue*>(result) =
        TextValue(TextOf(*args.at(0)) == u"UTF-16" ? u"utf-16le" : u"other");
  });
  core::TextSaveDetailsRecord record;
  record.fileName = u"notes.txt";
  core::CTextSaveDetailsDialog first(record);
  RunWithSteps([&] { return first.DoModal(); },
               {{50, [&](HWND w) {
                  SendToItem(w, 1007, CB_SETCURSEL, 2, 0);
                  Press(w, IDOK);
                }}});
  EXPECT_EQ(first.record.textCodeName, u"utf-16le");
  // Built from the record that was never given a text code, so the selection found here must come
  // from what the first pane stored on OK.
  core::CTextSaveDetailsDialog second(record);
  LRESULT selected = -1;
  RunWithSteps([&] { return second.DoModal(); },
               {{50, [&](HWND w) {
                  selected = SendToItem(w, 1007, CB_GETCURSEL, 0, 0);
                  Press(w, IDCANCEL);
                }}});
  EXPECT_EQ(selected, 2);
}

// The dialog on a folder of its own on drive C: (the same path on every
// machine) with a compressed style chosen: the note stands beside the
// style list; and pane 310 of a save as.
TEST_F(SaveAsDialog, TheDialogWithTheNoteAndPaneThreeTenLookLikeTheirPictures) {
  // The folder's path can appear in the picture, so the fixture's folder, which has the process id
  // in its name, would not do.
  const fs::path pictured = fs::path(win::DriveCFolder()) / "save-as-picture";
  fs::remove_all(pictured);
  fs::create_directories(pictured);
  // The path is captured by value because the clean-up runs after this function's locals are gone.
  state_.AtEnd([pictured] { fs::remove_all(pictured); });
  const std::u16string folder = win::WindowsPathFromLinux(pictured.string());
  // The catalog and the default folder were both set to the fixture's folder, so both have to be
  // pointed at the new one.
  ASSERT_TRUE(BwVdaCatalogLoadFolder(folder.c_str()));
  core::SetFileOptionSettings(0, 1, shared::CScriptString(folder.c_str()));
  testsupport::Picture dialogPicture, panePicture;
  RunWithSteps([] { return core::RunSaveCommand(core::kSaveAsCommand); },
               {Listed(),
                {50,
                 [&](HWND w) {
                   PickStyle(w, 2);
                   TypeName(w, u"plan");
                   // Pending painting and messages are finished first, so that the picture does
                   // not catch a half-drawn window.
                   UpdateWindow(w);
                   filedialogtest::Pump();
                   dialogPicture = testsupport::WrittenWindowPicture(w, "save_as_note.png");
                   Press(w, CBxFileCommonDialog::kDetailsButtonId);
                 }},
                {50,
                 [&](HWND) {
                   HWND pane = GetActiveWindow();
                   UpdateWindow(pane);
                   filedialogtest::Pump();
                   panePicture = testsupport::WrittenWindowPicture(pane, "save_details_pane.png");
                   // Closes only the pane; the last step then leaves the dialog with Escape, so
                   // nothing is saved.
                   Press(pane, IDCANCEL);
                 }},
                {50, [](HWND w) { filedialogtest::Key(VK_ESCAPE); }}});
  // Compared only after both windows are closed, so a picture that differs cannot leave a modal
  // dialog waiting.
  EXPECT_TRUE(testsupport::MatchesReferencePicture(dialogPicture, "dialogs/save_as_note.png"));
  EXPECT_TRUE(testsupport::MatchesReferencePicture(panePicture, "dialogs/save_details_pane.png"));
}

}  // namespace saveasdialogtest
