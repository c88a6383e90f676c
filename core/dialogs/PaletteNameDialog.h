// Dialog 31014 ("ﾊﾟﾚｯﾄ名の登録"): asks for the name of a new colour
// palette. The caller sets the proposed name and the names in use; OK
// ends the dialog only with a name of 1 to 32 characters (at most 64 bytes
// in the code page) that no palette bears byte for byte. An empty name
// (message 0x04010277) and a name in use (0x04010276) keep it open with
// the focus in the edit; so does a name over 32 characters, without a
// message.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr uint32_t kPaletteNameDialogId = 31014;

class CPaletteNameDialog : public CBxDialog {
 public:
  static constexpr UINT kNameEditId = 1217;
  static constexpr size_t kLongestName = 32;
  static constexpr uint32_t kNameInUseMessage = 0x04010276;
  static constexpr uint32_t kNoNameMessage = 0x04010277;

  explicit CPaletteNameDialog(CWnd* parent = nullptr) : CBxDialog(kPaletteNameDialogId, parent) {}

  // In: the proposed name; out, after OK: the accepted name.
  std::u16string name;
  std::vector<std::u16string> namesInUse;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  // Selects the edit's whole text and gives it the focus.
  void SelectName();
};

}  // namespace core
