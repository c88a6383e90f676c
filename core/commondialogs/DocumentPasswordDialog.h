// The document password dialogs. CPasswordDialog (31006) asks for the
// password of a protected document and takes it only when it opens the
// file; CConfirmPasswordDialog (31007) asks for a new password a second
// time and takes it only when both entries are equal byte for byte.
// Neither keeps a password beyond handing the accepted text back.
//
// A file is protected in one of two ways: by a password of its own (the
// typed-data library's test of the open file) or, for "bxw" drawings, by
// the password in the companion control file (".CTL"). The control file
// holds at most 8 bytes, so for "bxw" files the edit takes 8 characters
// instead of 15: a longer entry could never match.
#pragma once

#include <string>

#include "../framework/BxDialog.h"

class CBxFileInfo;

class CPasswordDialog : public CBxDialog {
 public:
  static constexpr UINT kTemplateId = 31006;
  static constexpr UINT kNameLabelId = 2127;
  static constexpr UINT kPasswordEditId = 2101;
  static constexpr int kMaxPasswordLength = 15;
  // The control file's password field.
  static constexpr int kMaxControlFilePasswordLength = 8;
  static constexpr uint32_t kEmptyPasswordMessage = 0x040102CE;
  static constexpr uint32_t kWrongPasswordMessage = 0x040102CF;

  // Opens path itself (read, shared); a file that cannot be opened leaves
  // the dialog without one: IsProtected is FALSE and every entry refused.
  CPasswordDialog(const char* path, CWnd* parent);
  // The caller's open file, left open.
  CPasswordDialog(CBxFileInfo* file, CWnd* parent);
  ~CPasswordDialog() override;

  // Whether the file needs a password (asked once): its own or its control
  // file's.
  BOOL IsProtected();
  // The name shown instead of the file's path (empty: the path).
  std::string displayName;
  // Shows no name at all.
  bool hideName = false;
  // After OK: the accepted password, in the system code page.
  const std::string& Password() const { return password_; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  // Whether the entry opens the file.
  bool Accepts(const std::string& entry);
  // The most characters the edit takes for this file.
  int MaxLength() const;

  CBxFileInfo* file_ = nullptr;
  bool ownsFile_ = false;
  // -1 until asked; 1 the file's own password, 2 the control file's.
  int protection_ = -1;
  std::string password_;
};

class CConfirmPasswordDialog : public CBxDialog {
 public:
  static constexpr UINT kTemplateId = 31007;

  CConfirmPasswordDialog(const char* password, CWnd* parent);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  std::string password_;
};

namespace core::files {

// What AskDocumentPassword answers.
enum class PasswordAnswer {
  kNotProtected,  // the file needs no password; *password is emptied
  kAccepted,      // the user typed the right one; it is in *password
  kCancelled,     // the user gave up
};

// The password step of opening a file: runs CPasswordDialog over the
// caller's open file when it is protected. The file stays open.
PasswordAnswer AskDocumentPassword(CBxFileInfo* file, CWnd* parent, std::string* password);

}  // namespace core::files
