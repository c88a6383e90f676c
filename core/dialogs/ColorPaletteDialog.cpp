/*
 * Lets the user manage stored colour palettes through a name list, a swatch control and buttons. A
 * handler asks for a name, a colour or a confirmation, changes the store, and then has ShowPalette
 * hand the store's current palette to the swatches again. The name list is a separate copy of the
 * store's names, so registering and deleting must update both. Entries are numbered from 1 in the
 * store and the swatches, with 0 for no selection, while list positions start at 0.
 */
#include "ColorPaletteDialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "../commondialogs/ColorPaletteStore.h"
#include "../commondialogs/MessageBoxes.h"
#include "../controls/ControlNumbers.h"
#include "ColorEditDialog.h"
#include "PaletteNameDialog.h"
#include "win/ListControls.h"

namespace core {

namespace {

// The swatches' numbers: the palette, the selected entry (from 1) and the
// refresh; their selected colour (-1 for none).
constexpr DISPID kSwatchPalette = 1;
constexpr DISPID kSwatchCurrentNumber = 4;
constexpr DISPID kSwatchSelectedColor = 9;
// The dialog's own context help id.
constexpr UINT kDialogItself = 0xFFFF;
// Confirmations go on with "はい" (5) of the yes/no button set.
constexpr int kYesNoButtons = 2;
constexpr int kYes = 5;

}  // namespace

BEGIN_MESSAGE_MAP(CColorPaletteDialog, CBxDialog)
ON_CONTROL(CBN_SELCHANGE, CColorPaletteDialog::kPaletteListId, OnPaletteChosen)
ON_BN_CLICKED(CColorPaletteDialog::kRegisterId, OnRegister)
ON_BN_CLICKED(CColorPaletteDialog::kDeleteId, OnDeletePalette)
ON_BN_CLICKED(CColorPaletteDialog::kEditColorId, OnEditColor)
ON_BN_CLICKED(CColorPaletteDialog::kAddColorId, OnAddColor)
ON_BN_CLICKED(CColorPaletteDialog::kDeleteColorId, OnDeleteColor)
END_MESSAGE_MAP()

BOOL CColorPaletteDialog::OnInitDialog() {
  CBxDialog::OnInitDialog();
  CBxColorPalette* current = nullptr;
  SelectCurrentColorPalette(&current);
  palettes_.Attach(::GetDlgItem(m_hWnd, kPaletteListId));
  swatches_.BindControlWindow(::GetDlgItem(m_hWnd, kSwatchesId));
  // The swatches were made before the palette in use was read again.
  ShowPalette(1);
  const int count = GetColorPaletteCount();
  // The other handlers go back to the store by name, not by list position, so the list's order
  // need not match the store's numbering.
  for (int n = 1; n <= count; ++n) palettes_.AddString(ColorPaletteName(n));
  SelectName(ReadCurrentColorPaletteName());
  Enable(kDeleteId, count > 1);
  EnableColorButtons();
  SetItemHelpId(kDialogItself, kHelpContext);
  return TRUE;
}

void CColorPaletteDialog::Enable(UINT id, bool enabled) {
  // An id without an item is passed over, here and in Focus.
  if (CBxDlgItem* item = FindItem(id)) item->EnableWindow(enabled);
}

void CColorPaletteDialog::Focus(UINT id) {
  if (CBxDlgItem* item = FindItem(id)) item->SetFocus();
}

void CColorPaletteDialog::EnableColorButtons() {
  // Add colour is left out on purpose of this group: it has to stay usable so that an empty
  // palette can be filled.
  const bool hasColors = CurrentColorPalette().ColorCount() > 0;
  for (UINT id : {kRegisterId, kEditColorId, kDeleteColorId}) Enable(id, hasColors);
}

void CColorPaletteDialog::ShowPalette(int number) {
  if (!swatches_.GetSafeHwnd()) return;
  // Handed over again even when it is the same palette object, because its entries may have
  // changed since the swatches last took it.
  VARIANT palette = BxObjectVariant(&CurrentColorPalette());
  swatches_.SetProperty(kSwatchPalette, VT_VARIANT, &palette);
  // Follows the palette, because the number refers to an entry of the palette just given. With 0
  // no number is sent.
  if (number > 0) swatches_.SetProperty(kSwatchCurrentNumber, VT_I4, number);
  ::InvalidateRect(swatches_.GetSafeHwnd(), nullptr, TRUE);
}

int CColorPaletteDialog::SelectedNumber() {
  return swatches_.GetSafeHwnd() ? swatches_.GetProperty(kSwatchCurrentNumber, VT_I4) : 0;
}

COLORREF CColorPaletteDialog::SelectedColor() {
  // Stays -1 without a swatch window, and the swatches answer -1 when nothing is selected; both
  // come back as black, which is then the colour an add starts from.
  LONG colour = -1;
  if (swatches_.GetSafeHwnd())
    swatches_.InvokeHelper(kSwatchSelectedColor, DISPATCH_METHOD, VT_I4, &colour, nullptr);
  return colour < 0 ? 0 : static_cast<COLORREF>(colour);
}

void CColorPaletteDialog::SelectName(const std::u16string& name) {
  // A negative result means the name is not in the list.
  const int found = palettes_.FindExact(name);
  palettes_.SetCurSel(found >= 0 ? found : 0);
}

void CColorPaletteDialog::OnPaletteChosen() {
  const int chosen = palettes_.GetCurSel();
  if (chosen < 0) return;
  // The name goes into the store first: SelectCurrentColorPalette is given no name and works from
  // the one stored there.
  SetCurrentColorPaletteName(palettes_.GetLBText(chosen));
  SelectCurrentColorPalette(nullptr);
  ShowPalette(1);
  EnableColorButtons();
}

void CColorPaletteDialog::OnRegister() {
  CPaletteNameDialog ask(this);
  ask.name = palettes_.GetLBText(palettes_.GetCurSel());
  // The name dialog starts from the selected name and receives the names already in the list, so
  // that it can tell which are taken.
  for (int i = 0; i < palettes_.GetCount(); ++i) ask.namesInUse.push_back(palettes_.GetLBText(i));
  if (ask.DoModal() != IDOK) return;
  // The list gains and selects the new name here, and the store gets it next. The swatches need no
  // refresh, as the colours stay the same.
  palettes_.SetCurSel(palettes_.AddString(ask.name));
  RegisterColorPalette(ask.name);
  Enable(kDeleteId, true);
}

void CColorPaletteDialog::OnDeletePalette() {
  const int chosen = palettes_.GetCurSel();
  if (chosen >= 0) {
    const std::u16string name = palettes_.GetLBText(chosen);
    // Kept in a local variable because the insert holds just a pointer to its characters, which
    // must last until the message box closes.
    const std::string shown = PaletteNameBytes(name);
    const messages::MessageInsert insert{"PLACE01", shown.c_str()};
    if (messages::ShowMessageBox(kDeletePaletteMessage, &insert, kYesNoButtons, 0, 0, nullptr) ==
        kYes) {
      DeleteColorPalette(name);
      palettes_.DeleteString(chosen);
      ShowPalette(1);
      // The removed entry was the selected one, so the list needs a new selection. The name is
      // read back from the store, which decides what is current after a deletion.
      SelectName(ReadCurrentColorPaletteName());
    }
  }
  // Runs after a refusal too. Going from two palettes to one switches Delete off, so the last
  // palette cannot be deleted here.
  Enable(kDeleteId, palettes_.GetCount() > 1);
  for (UINT id : {kRegisterId, kEditColorId, kDeleteColorId}) Enable(id, true);
  Focus(kDeleteId);
}

void CColorPaletteDialog::OnEditColor() {
  // Taken before the edit dialog opens and used again afterwards, so the changed colour replaces
  // the same entry and stays selected. With no selection nothing opens.
  const int number = SelectedNumber();
  if (number > 0) {
    CColorEditDialog edit(this);
    edit.color = SelectedColor();
    if (edit.DoModal() == IDOK) {
      SetCurrentPaletteColor(number, edit.color);
      ShowPalette(number);
    }
  }
  Focus(kEditColorId);
}

void CColorPaletteDialog::OnAddColor() {
  CColorEditDialog edit(this);
  edit.color = SelectedColor();
  if (edit.DoModal() == IDOK) {
    AddCurrentPaletteColor(edit.color);
    // The count is also the number of the last entry: a palette of 5 colours that grows to 6 has
    // number 6 selected.
    ShowPalette(static_cast<int>(CurrentColorPalette().ColorCount()));
    for (UINT id : {kRegisterId, kEditColorId, kDeleteColorId}) Enable(id, true);
  }
  Focus(kAddColorId);
}

void CColorPaletteDialog::OnDeleteColor() {
  const int number = SelectedNumber();
  // The number is tested first, so no question appears when nothing is selected.
  if (number > 0 && messages::ShowMessageBox(kDeleteColorMessage, nullptr, kYesNoButtons, 0, 0,
                                             nullptr) == kYes) {
    RemoveCurrentPaletteColor(number);
    const int left = static_cast<int>(CurrentColorPalette().ColorCount());
    // Keeps the position where possible: deleting 3 of 5 selects the former fourth, now number 3;
    // deleting 5 of 5 selects 4; deleting the only colour gives 0, no selection.
    ShowPalette(std::min(number, left));
    if (left == 0) EnableColorButtons();
  }
  Focus(kDeleteColorId);
}

}  // namespace core
