// CFuzzySearchSettingsDialog: "あいまい検索詳細設定" (template 31033), the
// fuzzy-search rules as 22 check boxes in four groups. It opens with the
// stored rules; OK stores the boxes' word, every bit without a box 0
// (so a stray bit of another program is dropped); Cancel stores nothing.
#pragma once

#include "../framework/BxDialog.h"
#include "FuzzySearchRules.h"

class CFuzzySearchSettingsDialog : public CBxDialog {
  DECLARE_DYNAMIC(CFuzzySearchSettingsDialog)

 public:
  static constexpr UINT kTemplateId = 31033;

  explicit CFuzzySearchSettingsDialog(CWnd* parent = nullptr);

  // The rules the dialog opened with, or those OK stored.
  core::FuzzySearchRules Rules() const { return rules_; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  core::FuzzySearchRules rules_ = 0;
};
