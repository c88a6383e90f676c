// CNewFolderDialog: asks for the name of a folder to make in a file
// dialog's current folder. It only takes and tests the name; the file
// dialog makes the folder after OK. Its template (31027) is not among the
// core's own: it comes from the application's resource modules.
//
// The name is tested by opening the folder path joined with it: a name
// that is free (nothing there yet) is taken; a file or folder already at
// the path and every failure keep the dialog open with a message and the
// focus in the edit.
#pragma once

#include <string>

#include "../framework/BxDialog.h"

class CNewFolderDialog : public CBxDialog {
 public:
  static constexpr UINT kTemplateId = 31027;
  static constexpr UINT kFolderLabelId = 2154;
  static constexpr UINT kNameEditId = 2155;
  static constexpr uint32_t kNoNameMessage = 0x040102DE;
  static constexpr uint32_t kBadNameMessage = 0x040102C1;
  // A name the system code page cannot hold, which would make a folder of
  // another name.
  static constexpr uint32_t kUnwritableNameMessage = 0x040102C4;

  // folder: where the new folder goes (a path in the system code page).
  // nameOnly: the name is taken without a local test (internet addresses,
  // where the file dialog makes the folder itself).
  CNewFolderDialog(const char* folder, BOOL nameOnly, CWnd* owner);

  // After OK: the name typed.
  const std::string& Name() const { return name_; }

  // The message a result of the path test shows; 0 for a name taken.
  static uint32_t MessageOfTestResult(int result);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  void FocusName();

  std::string folder_;
  bool nameOnly_;
  std::string name_;
};
