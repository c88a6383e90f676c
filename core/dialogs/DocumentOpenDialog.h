// The open dialog 31036 of the open command: the user chooses an existing
// document file, starting in the application's default folder; the dialog checks it through the file front end and loads
// it into the current document (a new window when needed) before it ends.
// A file the front end refuses is reported and the dialog stays for
// another choice; a password prompt the user cancels ends the dialog
// quietly (cancelled).
//
// Not built yet: waits for the open dialog of its own page of the file
// dialog family; until then it is the file selection dialog with this
// choice. It has no details button and no insert or load variants, and
// reads no remote file.
#pragma once

#include <cstdint>
#include <string>

#include "../commondialogs/FileSelectDialog.h"

namespace core {

inline constexpr UINT kDocumentOpenDialogId = 31036;
// Or-ed into the option flags of every open-command run.
inline constexpr uint32_t kOpenCommandOptionFlag = 8;

class CDocumentOpenDialog : public CBxFileSelectDialog {
 public:
  CDocumentOpenDialog(uint32_t optionFlags, uint32_t command);

  uint32_t OptionFlags() const { return optionFlags_; }
  uint32_t Command() const { return command_; }
  // Whether the run read a remote file.
  bool ReadRemoteFile() const { return false; }

 protected:
  // 1 loaded (the dialog ends), 0 refused (it stays), 2 the password
  // prompt was cancelled (it ends cancelled).
  int AcceptOpenChoice(FileOpenResult* result) override;

 private:
  uint32_t optionFlags_;
  uint32_t command_;
};

}  // namespace core
