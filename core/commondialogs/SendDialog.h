// CSendDialog: dialog 31016 "送信", where the user picks the send target
// from the SendTo list, whether the whole document or a range is sent, and
// the save format. A command derives its own dialog from it, fills the
// formats, runs it once Prepare succeeded, and then hands the saved file to
// Send.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../framework/BxDialog.h"
#include "SendToList.h"

class CSendDialog : public CBxDialog {
  DECLARE_DYNAMIC(CSendDialog)

 public:
  static constexpr UINT kTemplateId = 31016;
  static constexpr UINT kTargetLabelId = 2111;
  static constexpr UINT kTargetListId = 2112;
  static constexpr UINT kRangeGroupId = 2113;
  static constexpr UINT kWholeId = 2114;
  static constexpr UINT kRangeId = 2115;
  static constexpr UINT kFormatLabelId = 2116;
  static constexpr UINT kFormatListId = 2117;
  // The target column is the widest name and this many pixels wide.
  static constexpr int kColumnMargin = 7;

  // targets: a list the caller keeps (borrowed), or null: the dialog makes
  // and owns one.
  explicit CSendDialog(CSendToList* targets = nullptr, CWnd* parent = nullptr);
  ~CSendDialog() override;

  // The list's enumeration result; only a prepared dialog runs.
  int Prepare();
  INT_PTR DoModal() override;

  void AddFormats(const std::vector<std::u16string>& formats);
  void SetFormatIndex(int index) { formatIndex_ = index; }
  int GetFormatIndex() const { return formatIndex_; }
  // A null text is ignored.
  void SetTargetName(const char16_t* name);
  void GetTargetName(std::u16string* name) const { *name = targetName_; }
  void SetRangeMode(int16_t mode) { rangeMode_ = mode; }
  int16_t GetRangeMode() const { return rangeMode_; }
  int GetTargetIndex() const { return targetIndex_; }

  // Hands the file to the chosen target (CSendToList::Send).
  int Send(const std::string& file, const char* commandPrefix, bool newDocument);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  void FillTargets();

  std::unique_ptr<CSendToList> owned_;
  CSendToList* targets_;
  int targetIndex_ = -1;
  int formatIndex_ = -1;
  int16_t rangeMode_ = 0;
  std::u16string targetName_;
  std::vector<std::u16string> formats_;
  bool prepared_ = false;
};
