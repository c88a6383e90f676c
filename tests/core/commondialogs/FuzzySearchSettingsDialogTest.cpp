// The fuzzy-search settings dialog run modally over the shared registry
// key: its template's boxes and captions, the boxes the stored word (or
// the default word) checks, what OK stores (the rule bits only) and that
// Cancel stores nothing.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "CoreDialogTemplate.h"
#include "DialogKeys.h"
#include "FuzzySearchRules.h"
#include "FuzzySearchSettingsDialog.h"
#include "ModalDialogSteps.h"
#include "ProcessStateGuard.h"
#include "win/Dialog.h"
#include "win/Registry.h"

namespace fuzzy_search_settings_test {

constexpr char16_t kRulesKey[] = u"SOFTWARE\\Brindlewax\\COMMON\\QiraRule2";
constexpr char16_t kRulesValue[] = u"Settings";

void Store(DWORD word) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kRulesKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExW(key, kRulesValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&word), sizeof word);
  RegCloseKey(key);
}

std::optional<DWORD> Stored() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRulesKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  DWORD word = 0;
  DWORD type = 0;
  DWORD size = sizeof word;
  const LONG status =
      RegQueryValueExW(key, kRulesValue, nullptr, &type, reinterpret_cast<BYTE*>(&word), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || type != REG_DWORD) return std::nullopt;
  return word;
}

// The boxes in the dialog's order, with the bit each stands for.
struct Box {
  UINT id;
  int bit;
  const char16_t* caption;
};
constexpr Box kBoxes[] = {
    {1426, 0, u"かな小文字(&N)"},
    {1427, 1, u"ぢ・じ、づ・ず(&O)"},
    {1428, 2, u"バ・ヴｧ行(&P)"},
    {1429, 3, u"ツィ・ティ・チ(&Q)"},
    {1430, 4, u"デｨ・ジ(&R)"},
    {1431, 5, u"ヒュ・フュ、ビュ・ヴュ(&F)"},
    {1432, 6, u"セ・シェ、ゼ・ジェ(&S)"},
    {1433, 7, u"フォ・ホ(&W)"},
    {1434, 8, u"繰り返し記号［ヽヾゝゞ々］(&M)"},
    {1435, 9, u"イ、エ段に続くア・ヤ［ダイア・ダイヤ］(&I)"},
    {1436, 10, u"サ行の前のキ・ク［テキスト・テクスト］(&C)"},
    {1438, 16, u"大文字・小文字(&A)"},
    {1439, 17, u"全角・半角(&B)"},
    {1440, 18, u"ひらがな・カタカナ(&J)"},
    {1441, 19, u"長音・マイナス(&K)"},
    {1442, 20, u"異体字(&L)"},
    {1443, 21, u"新旧かな(&Z)"},
    {1445, 24, u"長音［ー］(&T)"},
    {1446, 25, u"区切り記号［．－＿・／］(&U)"},
    {1447, 26, u"空白文字(&V)"},
    {1449, 28, u"活用形(&Y)"},
    {1450, 29, u"英米表記ゆれ(&X)"},
};

class FuzzySearchSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    dialogkeys::GuardDialogRun(guard_);
    guard_.Reset([] { RegDeleteTreeW(HKEY_LOCAL_MACHINE, kRulesKey); });
  }

  // Runs the dialog: the boxes' states as it opens are kept, the boxes
  // named are clicked, then the button (OK or Cancel) ends it.
  struct Run {
    INT_PTR result = 0;
    DWORD checked = 0;  // bit of each checked box
  };
  Run RunDialog(std::initializer_list<UINT> clicks, UINT end) {
    CFuzzySearchSettingsDialog dialog;
    Run run;
    std::vector<testsupport::DialogStep> steps;
    steps.push_back([&run](HWND w) {
      // The boxes may be windowless: they are asked through their items.
      CBxDialog* shown = CBxDialog::FromDialogWindow(w);
      ASSERT_NE(shown, nullptr);
      for (const Box& box : kBoxes) {
        CBxDlgItem* item = shown->FindItem(box.id);
        ASSERT_NE(item, nullptr);
        if (item->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED) run.checked |= 1u << box.bit;
      }
    });
    for (UINT id : clicks) steps.push_back([id](HWND w) { testsupport::ClickDialogItem(w, id); });
    steps.push_back([end](HWND w) { testsupport::ClickDialogItem(w, end); });
    run.result = testsupport::RunDialogWithSteps(dialog, std::move(steps));
    return run;
  }

  testsupport::ProcessStateGuard guard_;
};

// Template 31033: its caption and size, and the 22 boxes with their
// captions, each an automatic check box.
TEST_F(FuzzySearchSettings, TheTemplateHoldsTheRuleBoxes) {
  const std::optional<BwDialogTemplate> parsed = testsupport::CoreDialogTemplate(31033);
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->title, u"あいまい検索詳細設定");
  EXPECT_EQ(parsed->cx, 288);
  EXPECT_EQ(parsed->cy, 236);
  for (const Box& box : kBoxes) {
    SCOPED_TRACE(box.id);
    const BwDialogItem* found = nullptr;
    for (const BwDialogItem& item : parsed->items) {
      if (item.id == box.id) found = &item;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->title.text, box.caption);
    EXPECT_EQ(found->style & 0xF, static_cast<DWORD>(BS_AUTOCHECKBOX));
  }
  // The rules' table names the same boxes for the same bits.
  ASSERT_EQ(core::kFuzzySearchRuleTable.size(), std::size(kBoxes));
  for (size_t i = 0; i < std::size(kBoxes); ++i) {
    EXPECT_EQ(core::kFuzzySearchRuleTable[i].checkBoxId, kBoxes[i].id);
    EXPECT_EQ(core::kFuzzySearchRuleTable[i].bit, kBoxes[i].bit);
  }
}

// Without a stored word the eleven kana boxes and the six character-kind
// boxes open checked (0x003F07FF); OK stores that word.
TEST_F(FuzzySearchSettings, WithoutAStoredWordTheDefaultRulesAreChecked) {
  ASSERT_FALSE(Stored().has_value());
  EXPECT_EQ(core::ReadFuzzySearchRules(), 0x003F07FFu);
  const Run run = RunDialog({}, IDOK);
  EXPECT_EQ(run.result, IDOK);
  EXPECT_EQ(run.checked, 0x003F07FFu);
  EXPECT_EQ(Stored(), std::optional<DWORD>(0x003F07FF));
}

// A stored word with bit 12 (and the other bits without a rule) loses them
// through OK; the rule bits stay.
TEST_F(FuzzySearchSettings, OkDropsTheBitsWithoutARule) {
  Store(0xFFFFFFFF);
  const Run run = RunDialog({}, IDOK);
  EXPECT_EQ(run.result, IDOK);
  EXPECT_EQ(run.checked, 0x373F07FFu);
  EXPECT_EQ(Stored(), std::optional<DWORD>(0x373F07FF));
  Store(0x00001001);
  RunDialog({}, IDOK);
  EXPECT_EQ(Stored(), std::optional<DWORD>(0x00000001));
}

// Cancel stores nothing, even after boxes were changed: a stored word with
// bit 12 keeps it, and a missing word stays missing.
TEST_F(FuzzySearchSettings, CancelStoresNothing) {
  Store(0x00001001);
  EXPECT_EQ(RunDialog({1426, 1449}, IDCANCEL).result, IDCANCEL);
  EXPECT_EQ(Stored(), std::optional<DWORD>(0x00001001));
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, kRulesKey);
  EXPECT_EQ(RunDialog({1426, 1445}, IDCANCEL).result, IDCANCEL);
  EXPECT_FALSE(Stored().has_value());
}

// Each box turns its own bit over and no other.
TEST_F(FuzzySearchSettings, EachBoxStandsForItsBit) {
  for (const Box& box : kBoxes) {
    SCOPED_TRACE(box.id);
    Store(0x003F07FF);
    EXPECT_EQ(RunDialog({box.id}, IDOK).result, IDOK);
    EXPECT_EQ(Stored(), std::optional<DWORD>(0x003F07FFu ^ (1u << box.bit)));
  }
}

}  // namespace fuzzy_search_settings_test
