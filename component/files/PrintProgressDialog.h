// CPrintProgressDialog: the modeless dialog "印刷" that shows while a job
// prints: "印刷中です．．．", the page being printed (text 202: its number
// and "頁") and the document's name (text 203). Its cancel button ("ｷｬﾝｾﾙ",
// 2) sets the job's abort flag, enables the window that was active again
// and destroys the dialog; the job stops before its next sheet.
//
// Headless: each time the dialog shows another page it is handed to the
// class library's dialog responder, which stands for the user; its
// IDCANCEL presses the cancel button, whose command reaches the dialog
// when the job next pumps messages.
#pragma once

#include <string>

#include "zidu/Dialog.h"

class CPrintProgressDialog : public CDialog {
 public:
  static constexpr UINT kTemplateId = 271;
  static constexpr char16_t kCaption[] = u"印刷";
  static constexpr char16_t kPrintingText[] = u"印刷中です．．．";

  // abortFlag: the job's flag the cancel button sets.
  CPrintProgressDialog(HWND parent, bool* abortFlag);
  ~CPrintProgressDialog() override;

  // Makes the window, disabling the parent; false when it cannot be made.
  bool Open(const std::u16string& documentName);
  void ShowPage(const std::u16string& pageText);
  // The cancel button.
  void Cancel();
  // The parent enabled again and the window destroyed (the job ended).
  void Close();

  const std::u16string& PageText() const { return pageText_; }
  const std::u16string& DocumentName() const { return documentName_; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  HWND parent_;
  bool* abortFlag_;
  std::u16string pageText_;
  std::u16string documentName_;
};
