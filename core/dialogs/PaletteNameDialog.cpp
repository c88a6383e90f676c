/*
 * Proposes a name in the edit and lets OK close the dialog only once the typed name is not empty,
 * not too long and not in use. Each refusal returns before name is assigned, so the proposal stays
 * unchanged until a name is accepted.
 */
#include "PaletteNameDialog.h"

#include <algorithm>

#include "../commondialogs/ColorPaletteStore.h"
#include "../commondialogs/MessageBoxes.h"
#include "../controls/BWEditText10.h"
#include "../controls/BuiltInCtrl.h"

namespace core {

namespace {

constexpr int kOneButton = 1;

BWEditText10* NameEdit(HWND dialog) {
  IBxCtrl* part = FindNativeControl(::GetDlgItem(dialog, CPaletteNameDialog::kNameEditId));
  return part ? dynamic_cast<BWEditText10*>(part->Control()) : nullptr;
}

}  // namespace

BOOL CPaletteNameDialog::OnInitDialog() {
  CBxDialog::OnInitDialog();
  if (BWEditText10* edit = NameEdit(m_hWnd)) {
    // Cutting the proposal to 32 units lets it pass the length check in OnOK if left untouched.
    edit->SetText(name.substr(0, kLongestName).c_str());
  }
  SelectName();
  // FALSE keeps the focus SelectName has set; TRUE would let the system set it to its default
  // control.
  return FALSE;
}

void CPaletteNameDialog::SelectName() {
  BWEditText10* edit = NameEdit(m_hWnd);
  if (!edit) return;
  edit->Engine().SelectAll();
  if (CBxDlgItem* item = FindItem(kNameEditId)) item->SetFocus();
}

void CPaletteNameDialog::OnOK() {
  BWEditText10* edit = NameEdit(m_hWnd);
  // A missing edit counts as an empty name, so OK is refused.
  const std::u16string typed = edit ? std::u16string(edit->Text().str()) : std::u16string();
  if (typed.empty()) {
    messages::ShowMessageBox(kNoNameMessage, nullptr, kOneButton, 0, 0, nullptr);
    SelectName();
    return;
  }
  if (typed.size() > kLongestName) {
    SelectName();
    return;
  }
  // Names are compared as the store compares them: their code-page bytes.
  const std::string bytes = PaletteNameBytes(typed);
  const bool inUse =
      std::any_of(namesInUse.begin(), namesInUse.end(),
                  [&](const std::u16string& n) { return PaletteNameBytes(n) == bytes; });
  if (inUse) {
    messages::ShowMessageBox(kNameInUseMessage, nullptr, kOneButton, 0, 0, nullptr);
    SelectName();
    return;
  }
  name = typed;
  CBxDialog::OnOK();
}

}  // namespace core
