/*
 * Shows the stored rule word as check boxes and builds a new word from them on OK; both directions
 * walk the same rule table.
 */
#include "FuzzySearchSettingsDialog.h"

#include "win/Dialog.h"

IMPLEMENT_DYNAMIC(CFuzzySearchSettingsDialog, CBxDialog)

CFuzzySearchSettingsDialog::CFuzzySearchSettingsDialog(CWnd* parent)
    : CBxDialog(kTemplateId, parent) {}

BOOL CFuzzySearchSettingsDialog::OnInitDialog() {
  CBxDialog::OnInitDialog();
  rules_ = core::ReadFuzzySearchRules();
  for (const core::FuzzySearchRule& rule : core::kFuzzySearchRuleTable) {
    if (CBxDlgItem* box = FindItem(rule.checkBoxId)) {
      // With the default 0x003F07FF, bit 16 gives a checked box and bit 24 an unchecked one.
      const bool on = (rules_ >> rule.bit) & 1u;
      box->SendMessage(BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    }
  }
  return TRUE;
}

void CFuzzySearchSettingsDialog::OnOK() {
  core::FuzzySearchRules rules = 0;
  for (const core::FuzzySearchRule& rule : core::kFuzzySearchRuleTable) {
    CBxDlgItem* box = FindItem(rule.checkBoxId);
    // A missing box counts as unchecked, so its rule is stored as off.
    if (box && box->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED) rules |= 1u << rule.bit;
  }
  core::WriteFuzzySearchRules(rules);
  rules_ = rules;
  CBxDialog::OnOK();
}
