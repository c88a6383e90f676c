// The two registration dialogs over the stand-in registration control:
// the lists they open with, the checks of the standard registration's
// file, the question before a registration is replaced (none for an empty
// slot), and OK writing the registrations where Cancel does not.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "GaijiRegistrationDialogs.h"
#include "GaijiTestSupport.h"
#include "outside/GaijiRegistrationControl.h"
#include "win/Dialog.h"
#include "win/ListControls.h"
#include "win/Text.h"

namespace gaiji_registration_dialogs_test {

using Standard = CGaijiStandardRegistrationDialog;
using Extended = CGaijiExtendedRegistrationDialog;
using Registrations = std::map<std::pair<long, long>, std::u16string>;

// Each text is compared whole with what AnswerSteps noted from the message box, so a change of
// wording in the dialog has to be made here too.
const std::u16string kNoFile = u"TrueType外字ファイル名を指定してください。";
const std::u16string kNotTte = u"TrueType外字ファイル(*.TTE)を指定してください。";
const std::u16string kMissing = u"TrueType外字ファイルが見つかりません。";
const std::u16string kReplace = u"既に登録されています。置き換えますか?";

// The row goes in wParam and the column in iSubItem, and the list copies the text into the buffer.
// The buffer starts zeroed, so a cell that yields nothing reads as an empty string; longer text is
// cut to 255 characters and the terminator.
std::u16string ListText(HWND dialog, UINT id, int row, int column) {
  char16_t text[256] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = 256;
  SendDlgItemMessageW(dialog, id, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
  return text;
}

// count and getText are message numbers, so one helper reads both list boxes (LB_GETCOUNT,
// LB_GETTEXT) and combo boxes (CB_GETCOUNT, CB_GETLBTEXT), which take the index and buffer alike.
// Neither text message carries a buffer size: an entry must fit in 255 characters plus the
// terminator. A count of 0 or an error of -1 gives an empty vector.
std::vector<std::u16string> ListBoxTexts(HWND dialog, UINT id, UINT count, UINT getText) {
  std::vector<std::u16string> texts;
  const auto n = SendDlgItemMessageW(dialog, id, count, 0, 0);
  for (LRESULT i = 0; i < n; ++i) {
    char16_t text[256] = {};
    SendDlgItemMessageW(dialog, id, getText, i, reinterpret_cast<LPARAM>(text));
    texts.push_back(text);
  }
  return texts;
}

class GaijiRegistrationDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dialogkeys::GuardDialogRun(guard_);
    table_.fonts = {u"ＭＳ 明朝", u"ＭＳ ゴシック"};
    table_.faces = {u"ＢＷＧmine", u"ＢＷＧother"};
    // One byte is enough, as these tests depend on the file's name and presence and not on font
    // data. The temporary stream closes at the end of the statement, so the file is complete
    // before a dialog looks for it.
    std::ofstream(folder_.Linux() / "mine.TTE") << "x";
    tte_ = win::AnsiToWideLenient(folder_.Windows("mine.TTE"));
  }

  testsupport::ProcessStateGuard guard_;
  // Declared before control_, which is built on it and works on this same object: what SetUp or a
  // test puts here later is what the dialogs show, and what they write is read back here.
  outside::GaijiRegistrationTable table_;
  outside::GaijiRegistrationControlClass control_{table_};
  dialogkeys::DriveCTestFolder folder_{"gaijiregistration"};
  std::u16string tte_;
};

// The font list shows each font with its file or "未登録" and the field the
// converter's output; the file is checked before it is registered.
TEST_F(GaijiRegistrationDialogsTest, StandardRegistrationChecksTheFile) {
  // The key is the font's number, counted from 1, and the slot, with 0 for the standard
  // registration. {2, 0} is thus the second font and appears in list row 1.
  table_.registered[{2, 0}] = u"C:\\old.TTE";
  Standard dialog(tte_);
  std::vector<std::u16string> rows;
  std::u16string field;
  std::vector<std::u16string> messages;
  struct Refusal {
    std::u16string text;
    std::u16string message;
  };
  // The cases also fix the order of the checks. mine.TTF does not exist either, yet the extension
  // is what gets reported, so that test comes before the search for the file. gone.tte gets as far
  // as the search, so the extension is matched without regard to case.
  const Refusal refusals[] = {
      {u"", kNoFile},
      {win::AnsiToWideLenient(folder_.Windows("mine.TTF")), kNotTte},
      {win::AnsiToWideLenient(folder_.Windows("gone.tte")), kMissing},
  };
  std::vector<testsupport::DialogStep> steps;
  steps.push_back([&](HWND w) {
    for (int row = 0; row < 2; ++row) {
      rows.push_back(ListText(w, Standard::kFontListId, row, 0) + u"|" +
                     ListText(w, Standard::kFontListId, row, 1));
    }
    field = gaijitest::FieldText(w, Standard::kFileId);
  });
  for (const Refusal& r : refusals) {
    // The steps run only inside RunDialogWithSteps, after this loop has ended. r refers to an
    // element of refusals, which lives until the end of the test, so the captured reference stays
    // valid.
    steps.push_back([&r](HWND w) {
      gaijitest::SetItemText(w, Standard::kFileId, r.text);
      testsupport::ClickDialogItem(w, Standard::kRegisterId);
    });
    for (auto& step : gaijitest::AnswerSteps({VK_RETURN}, &messages)) steps.push_back(step);
  }
  // The first font has nothing: registered without a question.
  steps.push_back([&](HWND w) {
    // No step selects a row: the registration goes to the font selected when the dialog opens, the
    // first one, and so ends up under {1, 0}.
    gaijitest::SetItemText(w, Standard::kFileId, tte_);
    testsupport::ClickDialogItem(w, Standard::kRegisterId);
  });
  steps.push_back([&](HWND w) {
    rows.push_back(ListText(w, Standard::kFontListId, 0, 1));
    testsupport::ClickDialogItem(w, IDOK);
  });
  EXPECT_EQ(testsupport::RunDialogWithSteps(dialog, std::move(steps)), IDOK);
  EXPECT_EQ(field, tte_);
  EXPECT_EQ(rows, (std::vector<std::u16string>{u"ＭＳ 明朝|未登録", u"ＭＳ ゴシック|C:\\old.TTE",
                                               tte_}));
  EXPECT_EQ(messages, (std::vector<std::u16string>{kNoFile, kNotTte, kMissing}));
  // OK writes the whole table, so the second font's untouched registration is committed beside the
  // new one.
  EXPECT_EQ(table_.committed, (Registrations{{{1, 0}, tte_}, {{2, 0}, u"C:\\old.TTE"}}));
}

// A font that holds a registration asks first: "いいえ" keeps it; Cancel
// writes nothing.
TEST_F(GaijiRegistrationDialogsTest, StandardRegistrationAsksBeforeReplacing) {
  table_.registered[{1, 0}] = u"C:\\old.TTE";
  Standard dialog(tte_);
  std::vector<std::u16string> messages;
  std::vector<testsupport::DialogStep> steps;
  steps.push_back([](HWND w) { testsupport::ClickDialogItem(w, Standard::kRegisterId); });
  // Escape answers the question with "いいえ", and the dialog itself stays open for the steps that
  // follow.
  for (auto& step : gaijitest::AnswerSteps({VK_ESCAPE}, &messages)) steps.push_back(step);
  steps.push_back([](HWND w) { testsupport::ClickDialogItem(w, Standard::kRemoveId); });
  steps.push_back([](HWND w) { testsupport::ClickDialogItem(w, IDCANCEL); });
  EXPECT_EQ(testsupport::RunDialogWithSteps(dialog, std::move(steps)), IDCANCEL);
  EXPECT_EQ(messages, (std::vector<std::u16string>{kReplace}));
  // Removed in the working table, but nothing was written.
  EXPECT_TRUE(table_.registered.empty());
  EXPECT_TRUE(table_.committed.empty());
  // An empty committed table proves little here: after the removal, a commit would have written an
  // empty table as well. The log of calls tells the two apart.
  for (DISPID id : table_.calls) EXPECT_NE(id, outside::kRegistrationCommit);
}

// The slot list shows "n:" and the face or "未登録"; registering into an
// empty slot asks nothing, into a taken one asks; OK writes.
TEST_F(GaijiRegistrationDialogsTest, AnEmptySlotAsksNothing) {
  // Slots of the extended registration count from 1, so {1, 2} is the first font's second slot, at
  // list index 1.
  table_.registered[{1, 2}] = u"ＢＷＧold";
  Extended dialog;
  std::vector<std::u16string> slots, afterFirst, faces, messages;
  std::vector<testsupport::DialogStep> steps;
  steps.push_back([&](HWND w) {
    slots = ListBoxTexts(w, Extended::kSlotListId, LB_GETCOUNT, LB_GETTEXT);
    faces = ListBoxTexts(w, Extended::kFaceListId, LB_GETCOUNT, LB_GETTEXT);
    testsupport::ClickDialogItem(w, Extended::kRegisterId);
  });
  // No box is expected after the first registration, and the step then does nothing. It is there
  // so that an unwanted question would be noted and make messages one entry too long.
  for (auto& step : gaijitest::AnswerSteps({VK_RETURN}, &messages)) steps.push_back(step);
  steps.push_back([&](HWND w) {
    afterFirst = ListBoxTexts(w, Extended::kSlotListId, LB_GETCOUNT, LB_GETTEXT);
    // Index 1 in both lists pairs the taken slot 2 with the second face, which gives {1, 2} its
    // new value once the question is accepted.
    SendDlgItemMessageW(w, Extended::kSlotListId, LB_SETCURSEL, 1, 0);
    SendDlgItemMessageW(w, Extended::kFaceListId, LB_SETCURSEL, 1, 0);
    testsupport::ClickDialogItem(w, Extended::kRegisterId);
  });
  for (auto& step : gaijitest::AnswerSteps({VK_RETURN}, &messages)) steps.push_back(step);
  steps.push_back([](HWND w) { testsupport::ClickDialogItem(w, IDOK); });
  EXPECT_EQ(testsupport::RunDialogWithSteps(dialog, std::move(steps)), IDOK);
  EXPECT_EQ(slots, (std::vector<std::u16string>{u"1:未登録", u"2:ＢＷＧold", u"3:未登録"}));
  EXPECT_EQ(faces, (std::vector<std::u16string>{u"ＢＷＧmine", u"ＢＷＧother"}));
  EXPECT_EQ(afterFirst, (std::vector<std::u16string>{u"1:ＢＷＧmine", u"2:ＢＷＧold", u"3:未登録"}));
  // Only the taken slot asked.
  EXPECT_EQ(messages, (std::vector<std::u16string>{kReplace}));
  EXPECT_EQ(table_.committed, (Registrations{{{1, 1}, u"ＢＷＧmine"}, {{1, 2}, u"ＢＷＧother"}}));
}

// Without fonts or faces the lists say so, and "登録(&R)" registers
// nothing (not the list's own text as a face).
TEST_F(GaijiRegistrationDialogsTest, WithoutFontsOrFacesNothingIsRegistered) {
  struct Case {
    const char* what;
    std::vector<std::u16string> fonts, faces;
    std::u16string fontText, faceText;
  };
  const Case cases[] = {
      {"no fonts", {}, {u"ＢＷＧmine"}, u"外字登録できる書体はありません", u"ＢＷＧmine"},
      {"no faces", {u"ＭＳ 明朝"}, {}, u"ＭＳ 明朝", u"外字書体はありません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    table_.fonts = c.fonts;
    table_.faces = c.faces;
    // The table is shared by both passes, so anything left from the first would upset the check
    // for an empty one in the second.
    table_.registered.clear();
    Extended dialog;
    std::u16string font, face;
    std::vector<std::u16string> messages;
    std::vector<testsupport::DialogStep> steps;
    steps.push_back([&](HWND w) {
      // The parent fonts are in a combo box, hence the CB_ messages. The notice counts as an
      // ordinary entry at index 0; with a list that had none, at() throws instead of reading past
      // the end.
      font = ListBoxTexts(w, Extended::kParentFontId, CB_GETCOUNT, CB_GETLBTEXT).at(0);
      face = ListBoxTexts(w, Extended::kFaceListId, LB_GETCOUNT, LB_GETTEXT).at(0);
      testsupport::ClickDialogItem(w, Extended::kRegisterId);
    });
    for (auto& step : gaijitest::AnswerSteps({VK_RETURN}, &messages)) steps.push_back(step);
    steps.push_back([](HWND w) { testsupport::ClickDialogItem(w, IDOK); });
    EXPECT_EQ(testsupport::RunDialogWithSteps(dialog, std::move(steps)), IDOK);
    EXPECT_EQ(font, c.fontText);
    EXPECT_EQ(face, c.faceText);
    // The button does nothing silently: neither a question nor an error is shown, and OK still
    // closes the dialog.
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(table_.registered.empty());
  }
}

}  // namespace gaiji_registration_dialogs_test
