// The file dialog of the animated GIF save ("ｱﾆﾒｰｼｮﾝGIFﾌｧｲﾙの保存"): the
// save dialog with the one style "GIFﾌｧｲﾙ", starting in the maker's
// picture folder. The chosen file is checked as every save checks it: a
// file the file layer refuses is reported and not taken, an existing one
// is taken only when the user agrees to replace it.
#pragma once

#include <cstdint>
#include <string>

#include "../commondialogs/FileDialog.h"

namespace core {

inline constexpr UINT kGifFileDialogId = 31036;

class CGifFileDialog : public CBxFileDialog {
 public:
  static constexpr uint16_t kRecordId = 2028;
  static constexpr DWORD kHelpId = 20288;

  CGifFileDialog();

  // After OK: the full path of the chosen file.
  std::u16string m_path;

  // Decides on a chosen file (its full path and shown name) of the state
  // ChosenFileState gives: 1 takes it, 0 keeps the dialog open.
  int CheckChoice(const std::u16string& path, const std::u16string& name, int fileState);

 protected:
  void BeforeDoModal() override;
  BOOL OnInitDialog() override;
  int AcceptResult(FileDialogResult* result) override;
};

}  // namespace core
