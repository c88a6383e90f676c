// The synonym dictionary settings run modally over the shared registry key
// with a recording stand-in in place of the thesaurus control: the slots
// and the checked slot it opens with, what OK and "終了" store, and the
// check that keeps the dialog open (a bad file, a file the control
// refuses, the same file in two slots).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "CoreDialogTemplate.h"
#include "DialogKeys.h"
#include "FileBaseDialog.h"
#include "ModalDialogSteps.h"
#include "ProcessStateGuard.h"
#include "SynonymDictionary.h"
#include "SynonymDictionaryDialog.h"
#include "bwvda/VdaCatalogScript.h"
#include "com/Guid.h"
#include "outside/RecordingControl.h"
#include "outside/ThesaurusSearchMembers.h"
#include "win/Dialog.h"
#include "win/Registry.h"
#include "win/Text.h"

namespace synonym_dictionary_dialog_test {

using Dialog = CSynonymDictionaryDialog;

constexpr char16_t kList[] = u"SOFTWARE\\Brindlewax\\COMMON\\ThesaurusList\\1";
// The texts of the check's messages.
const std::u16string kInvalidText = u"類義語辞書ファイルが正しくないか、見つかりません。";
const std::u16string kRefusedText = u"類義語辞書を開けません。";
const std::u16string kDuplicateText = u"同じ類義語辞書が複数登録されています。";

std::optional<std::u16string> ListValue(const std::u16string& name) {
  return win::RegReadString(HKEY_LOCAL_MACHINE, kList, name.c_str());
}
void SetListValue(const std::u16string& name, const std::u16string& text) {
  ASSERT_TRUE(win::RegWriteString(HKEY_LOCAL_MACHINE, kList, name.c_str(), text));
}

VARIANT Long(LONG value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

class SynonymDictionaryDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dialogkeys::GuardDialogRun(guard_);
    guard_.Reset([] { RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax"); });
    a_ = MakePair("a");
    b_ = MakePair("b");
  }
  // A dictionary and its companion in the test's folder; the dictionary's
  // Windows path.
  std::u16string MakePair(const std::string& name) {
    std::ofstream(folder_.Linux() / (name + ".dsi")) << "x";
    std::ofstream(folder_.Linux() / (name + ".dsd")) << "x";
    return win::AnsiToWideLenient(folder_.Windows(name + ".dsi"));
  }
  // The control's answer to opening (method 7) in the dialogs made from
  // now on.
  void AnswerOpen(LONG answer) { openAnswer_ = answer; }

  struct Run {
    INT_PTR result = 0;
    std::vector<std::u16string> labels;  // as the dialog opened
    int checked = 0;                     // as the dialog opened
    std::u16string message;              // the message the last step met
  };
  // Runs the dialog: notes its opening state, takes the steps, then ends
  // with the button (OK or "終了"); a message shown then is noted and the
  // dialog ended with 99.
  Run RunDialog(std::vector<testsupport::DialogStep> steps, UINT end) {
    Dialog dialog;
    Run run;
    std::vector<testsupport::DialogStep> all;
    all.push_back([&](HWND w) {
      Dialog* shown = static_cast<Dialog*>(CBxDialog::FromDialogWindow(w));
      ASSERT_NE(shown, nullptr);
      for (int slot = 0; slot < core::kSynonymSlotCount; ++slot) {
        CBxDlgItem* label = shown->FindItem(Dialog::kFirstSlotLabelId + slot);
        ASSERT_NE(label, nullptr);
        run.labels.push_back(label->GetWindowText());
      }
      run.checked = shown->SelectedSlot();
      if (registration_.Last()) {
        registration_.Last()->SetAnswer(outside::kThesaurusOpenArgument, Long(1));
        registration_.Last()->SetAnswer(outside::kThesaurusOpen, Long(openAnswer_));
      }
    });
    all.insert(all.end(), steps.begin(), steps.end());
    all.push_back([end](HWND w) { testsupport::ClickDialogItem(w, end); });
    all.push_back([&run](HWND w) {
      run.message = dialogkeys::MessageShown();
      if (run.message.empty()) return;
      dialogkeys::Key(VK_RETURN);
    });
    all.push_back([&run](HWND w) {
      if (run.message.empty()) return;
      static_cast<Dialog*>(CBxDialog::FromDialogWindow(w))->EndDialog(99);
    });
    run.result = testsupport::RunDialogWithSteps(dialog, std::move(all));
    return run;
  }
  static testsupport::DialogStep Click(UINT id) {
    return [id](HWND w) { testsupport::ClickDialogItem(w, id); };
  }
  // The ten stored slots.
  static std::vector<std::optional<std::u16string>> StoredSlots() {
    std::vector<std::optional<std::u16string>> slots;
    for (int slot = 1; slot <= core::kSynonymSlotCount; ++slot) {
      slots.push_back(ListValue(core::RegisteredDictionaryValue(slot)));
    }
    return slots;
  }

  testsupport::ProcessStateGuard guard_;
  outside::RecordingControlClass registration_{outside::CLSID_ThesaurusSearchControl};
  dialogkeys::DriveCTestFolder folder_{"synonymdialog"};
  std::u16string a_;
  std::u16string b_;
  LONG openAnswer_ = 0;
};

// The slots show the stored paths; the slot "USEDIC" names (in any case)
// is checked; "REGDICCOUNT" limits the slots shown, and a slot in use
// beyond it leaves the first checked.
TEST_F(SynonymDictionaryDialogTest, TheDialogOpensWithTheStoredSlots) {
  SetListValue(u"REGDIC1", a_);
  SetListValue(u"REGDIC3", b_);
  SetListValue(u"USEDIC", u"regdic3");
  Run run = RunDialog({}, IDOK);
  EXPECT_EQ(run.result, IDOK);
  EXPECT_EQ(run.checked, 3);
  EXPECT_EQ(run.labels,
            (std::vector<std::u16string>{a_, u"", b_, u"", u"", u"", u"", u"", u"", u""}));

  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kList, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  const DWORD two = 2;
  RegSetValueExW(key, u"REGDICCOUNT", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&two),
                 sizeof two);
  RegCloseKey(key);
  run = RunDialog({}, IDCANCEL);
  EXPECT_EQ(run.checked, 1);
  EXPECT_EQ(run.labels,
            (std::vector<std::u16string>{a_, u"", u"", u"", u"", u"", u"", u"", u"", u""}));
}

// OK stores the ten slots and makes the checked one the dictionary in
// use; "終了" stores the slots and keeps "USEDIC"; each valid file was
// opened and closed again through the control.
TEST_F(SynonymDictionaryDialogTest, OkChoosesTheDictionaryAndEndKeepsIt) {
  SetListValue(u"REGDIC1", a_);
  SetListValue(u"REGDIC2", b_);
  SetListValue(u"REGDIC5", u"");
  SetListValue(u"USEDIC", u"REGDIC1");
  const Run ended = RunDialog({Click(Dialog::kFirstSlotButtonId + 1)}, Dialog::kEndId);
  EXPECT_EQ(ended.result, IDCANCEL);
  EXPECT_EQ(ended.message, u"");
  EXPECT_EQ(ListValue(u"USEDIC"), std::optional<std::u16string>(u"REGDIC1"));
  std::vector<std::optional<std::u16string>> expected(10, std::u16string());
  expected[0] = a_;
  expected[1] = b_;
  EXPECT_EQ(StoredSlots(), expected);
  // Prepared, opened and closed once for each of the two files.
  size_t opens = 0;
  size_t closes = 0;
  for (const outside::RecordedControlCall& call : registration_.Last()->Calls()) {
    opens += call.id == outside::kThesaurusOpen ? 1 : 0;
    closes += call.id == outside::kThesaurusClose ? 1 : 0;
  }
  EXPECT_EQ(opens, 2u);
  EXPECT_EQ(closes, 2u);

  const Run chosen = RunDialog({Click(Dialog::kFirstSlotButtonId + 1)}, IDOK);
  EXPECT_EQ(chosen.result, IDOK);
  EXPECT_EQ(ListValue(u"USEDIC"), std::optional<std::u16string>(u"REGDIC2"));
}

// "削除(&D)" empties the checked slot's label; the store follows with OK.
TEST_F(SynonymDictionaryDialogTest, DeleteEmptiesTheCheckedSlot) {
  SetListValue(u"REGDIC1", a_);
  SetListValue(u"REGDIC2", b_);
  const Run run =
      RunDialog({Click(Dialog::kFirstSlotButtonId + 1), Click(Dialog::kDeleteId)}, IDOK);
  EXPECT_EQ(run.result, IDOK);
  EXPECT_EQ(ListValue(u"REGDIC1"), std::optional<std::u16string>(a_));
  EXPECT_EQ(ListValue(u"REGDIC2"), std::optional<std::u16string>(u""));
  EXPECT_EQ(ListValue(u"USEDIC"), std::optional<std::u16string>(u"REGDIC2"));
}

// A failed check shows its message, keeps the dialog open and stores
// nothing, for OK and "終了" alike: the same file in two slots in other
// letter case, a slot whose companion is missing, a file the control
// refuses (-5 is accepted).
TEST_F(SynonymDictionaryDialogTest, AFailedCheckStoresNothing) {
  std::u16string upper = a_;
  for (char16_t& c : upper) c = c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
  const std::u16string lonely = win::AnsiToWideLenient(folder_.Windows("c.dsi"));
  std::ofstream(folder_.Linux() / "c.dsi") << "x";
  struct Case {
    const char* what;
    std::u16string second;
    LONG open;
    UINT end;
    std::u16string message;
  };
  const Case cases[] = {
      {"duplicate, OK", upper, 0, IDOK, kDuplicateText},
      {"duplicate, end", upper, 0, Dialog::kEndId, kDuplicateText},
      {"no companion", lonely, 0, IDOK, kInvalidText},
      {"refused", b_, -4, IDOK, kRefusedText},
      {"opened later", b_, -5, IDOK, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kList);
    SetListValue(u"REGDIC1", a_);
    SetListValue(u"REGDIC2", c.second);
    SetListValue(u"USEDIC", u"REGDIC1");
    AnswerOpen(c.open);
    const Run run = RunDialog({Click(Dialog::kFirstSlotButtonId + 1)}, c.end);
    EXPECT_EQ(run.message, c.message);
    if (c.message.empty()) {
      EXPECT_EQ(run.result, IDOK);
      EXPECT_EQ(ListValue(u"USEDIC"), std::optional<std::u16string>(u"REGDIC2"));
      continue;
    }
    EXPECT_EQ(run.result, 99);
    EXPECT_EQ(ListValue(u"USEDIC"), std::optional<std::u16string>(u"REGDIC1"));
    EXPECT_EQ(ListValue(u"REGDIC3"), std::nullopt);
  }
}

// "設定(&S)..." chooses the checked slot's file through the file selection
// (its caption, starting in the folder of the slot's file) and stores it
// at once, before the dialog ends.
TEST_F(SynonymDictionaryDialogTest, SetStoresTheChosenFileAtOnce) {
  guard_.Reset(BwVdaCatalogReset);
  SetListValue(u"REGDIC1", a_);
  BwVdaCatalogReset();
  ASSERT_TRUE(BwVdaCatalogLoadFolder(win::AnsiToWideLenient(folder_.Windows())));
  std::u16string caption;
  std::optional<std::u16string> storedBeforeEnd;
  std::u16string label;
  const Run run =
      RunDialog({Click(Dialog::kSetId),
                 [&](HWND w) {
                   WCHAR title[64] = {};
                   GetWindowTextW(w, title, 64);
                   caption = title;
                   SetDlgItemTextW(w, static_cast<int>(CBxFileBaseDialog::kNameFieldId), u"b.dsi");
                   dialogkeys::Key(VK_RETURN);
                 },
                 [&](HWND w) {
                   storedBeforeEnd = ListValue(u"REGDIC1");
                   Dialog* shown = static_cast<Dialog*>(CBxDialog::FromDialogWindow(w));
                   ASSERT_NE(shown, nullptr);
                   label = shown->FindItem(Dialog::kFirstSlotLabelId)->GetWindowText();
                 }},
                Dialog::kEndId);
  EXPECT_EQ(caption, u"類義語 - 辞書設定 - 辞書ﾌｧｲﾙ選択");
  EXPECT_EQ(storedBeforeEnd, std::optional<std::u16string>(b_));
  EXPECT_EQ(label, b_);
  EXPECT_EQ(run.result, IDCANCEL);
}

// Template 31035: its caption and size, the ten slot buttons and labels,
// and the hidden thesaurus control by its class id.
TEST_F(SynonymDictionaryDialogTest, TheTemplateHoldsTheSlotsAndTheHiddenControl) {
  const std::optional<BwDialogTemplate> parsed = testsupport::CoreDialogTemplate(31035);
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->title, u"類義語 - 辞書設定");
  EXPECT_EQ(parsed->cx, 280);
  EXPECT_EQ(parsed->cy, 168);
  const char16_t* captions[] = {u"1(&Q)", u"2(&W)", u"3(&E)", u"4(&R)", u"5(&T)",
                                u"6(&Y)", u"7(&U)", u"8(&I)", u"9(&O)", u"10(&P)"};
  auto find = [&](DWORD id) -> const BwDialogItem* {
    for (const BwDialogItem& item : parsed->items) {
      if (item.id == id) return &item;
    }
    return nullptr;
  };
  for (int slot = 0; slot < 10; ++slot) {
    const BwDialogItem* button = find(Dialog::kFirstSlotButtonId + slot);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->title.text, captions[slot]);
    EXPECT_NE(find(Dialog::kFirstSlotLabelId + slot), nullptr);
  }
  const BwDialogItem* end = find(IDCANCEL);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->title.text, u"終了");
  const BwDialogItem* control = find(Dialog::kThesaurusId);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->windowClass.text, u"{145E2363-03D5-11CF-96D6-0020AFD806F4}");
  EXPECT_EQ(control->style & WS_VISIBLE, 0u);
}

}  // namespace synonym_dictionary_dialog_test
