// CBxFileOpenDialog: the open dialog. It turns the user's choice (a typed
// name, several quoted names, or the items the file list accepted) into a
// FileOpenResult, checks the chosen name, asks for a document's password,
// takes over data the viewer downloaded and lets the user open a file for
// reference (command 60190).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "FileCommonDialog.h"

class CBxFileInfo;

// The collected choice; the dialog owns it until the caller takes it.
struct FileOpenResult {
  // -1 none; 1 a list of paths; 2 one opened file object; 3 several
  // file objects.
  int16_t kind = -1;
  // Kind 1.
  std::vector<std::string> paths;
  // Kind 2: one object; kind 3: all of them.
  std::vector<CBxFileInfo*> files;
  // Kind 2: the result of opening (0, or -1 for a read-only file); kind 3:
  // the number of objects.
  uint32_t codeOrCount = 0;
  // Kind 2: 1 when the file needs a password.
  uint32_t passwordAsked = 0;
  std::string password;
  // Data the viewer control handed over (notification -9983).
  std::vector<uint8_t> downloadData;
  // The text of the file kind selected when the choice was made.
  std::string kindText;
  // 1 when the choice was made with command 60190.
  uint32_t openForReference = 0;
  // The object of a single chosen item of a kind-1 result; the dialog
  // closes it when the record goes.
  CBxFileInfo* firstItem = nullptr;
};

namespace core::opennames {
// The names of a multiple-choice name field: each quoted name ("a" "b"),
// or the whole text when it holds no quote; blanks around a name are
// dropped and an empty name counts for nothing.
std::vector<std::string> SplitTypedNames(const std::string& text);
}  // namespace core::opennames

class CBxFileOpenDialog : public CBxFileCommonDialog {
 public:
  // FindToolCommand, MyhomeChange, FolderHistory and SearchEnabled.
  static constexpr uint32_t kClassFlags = 0x30004200;
  static constexpr UINT kCommandOpenForReference = 60190;
  static constexpr UINT kCommandOpen = 60189;
  static constexpr uint32_t kNoNameMessage = 0x040102C0;
  // The dialog's help contexts of the outside-view templates.
  static constexpr DWORD kOpenFilesHelp = 3000010024u;
  static constexpr DWORD kOpenAddressesHelp = 3000010006u;
  // The file list's notification of data the viewer downloaded.
  static constexpr int kDownloadDataNotify = -9983;

  explicit CBxFileOpenDialog(CWnd* parent = nullptr);
  CBxFileOpenDialog(UINT templateId, CWnd* parent);
  ~CBxFileOpenDialog() override;

  INT_PTR DoModal() override;

  // Null until a choice was collected.
  FileOpenResult* GetOpenResult() const { return result_.get(); }
  // With dropItems the file objects are closed and go back to the pool;
  // then the record goes. The first item's object is closed in any case.
  void ReleaseOpenResult(bool dropItems);

  // 1 in the open dialog, 0 in the selection dialog: a single path of
  // kind 1 is opened with mode 1 - openFiles.
  uint32_t openFiles = 1;
  // Set by command 60190 until the next choice is collected.
  uint32_t openForReference = 0;

 protected:
  // 1 accepts, 2 cancels the dialog, 0 keeps it open.
  virtual int AcceptOpenChoice(FileOpenResult*) { return 1; }
  virtual void OnAccepted(FileOpenResult*) {}
  // Asks for the password of a protected file: true with the password
  // typed, false when the user gave up.
  virtual bool AskPassword(CBxFileInfo* file, std::string* password);

  // The kind set (kindSpec) gives the file kinds offered: its names are
  // appended to filterNames.
  void BeforeDoModal() override;
  void OnOK() override;
  // OK after the typed name's check: the engine opens the list's selection
  // (plain layout, empty name), or the typed choice is collected and
  // finished.
  void OpenTypedChoice();
  void SetTemplateHelpIds() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // "開く", "URLから開く".
  int DefaultCaptionStringId() const override {
    return (flags & FileDialogFlags::UrlMode) ? 65368 : 65364;
  }

  // Collects the choice from the name field (items null) or from the
  // accepted items' paths; false leaves the dialog open.
  bool CollectOpenChoice(const std::vector<std::string>* items);
  void FinishOpenChoice();

 private:
  void Init();
  // Opens one path; false when the dialog stays open.
  bool CollectSinglePath(const std::string& path);
  // The failed collection's end.
  void FailCollection();
  // Whether the file needs a password (1) or not (0).
  uint32_t PasswordNeeded(CBxFileInfo* file) const;

  std::unique_ptr<FileOpenResult> result_;
};
