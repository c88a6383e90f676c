// Dialog 31013 ("ｶﾗｰﾊﾟﾚｯﾄ"): the user chooses the palette in use from the
// stored colour palettes, registers the palette in use under a new name
// (dialog 31014), deletes palettes, and edits (dialog 31015), adds and
// deletes its colours. The dialog keeps nothing of its own: every button
// acts on the store's current palette (core/commondialogs/
// ColorPaletteStore.h) and every change is stored at once, so the caller
// reads the store again after it returns, however it was closed.
//
// With one palette or none, Delete is disabled; with a palette of no
// colours, Register, Edit colour and Delete colour are.
#pragma once

#include <cstdint>

#include "../controls/AutoWidthComboBox.h"
#include "../framework/AliasWnd.h"
#include "../framework/BxDialog.h"

namespace core {

inline constexpr uint32_t kColorPaletteDialogId = 31013;

class CColorPaletteDialog : public CBxDialog {
 public:
  static constexpr UINT kPaletteListId = 1200;
  static constexpr UINT kRegisterId = 1201;
  static constexpr UINT kDeleteId = 1202;
  static constexpr UINT kSwatchesId = 1203;
  static constexpr UINT kEditColorId = 1205;
  static constexpr UINT kAddColorId = 1206;
  static constexpr UINT kDeleteColorId = 1207;
  static constexpr DWORD kHelpContext = 3000010010;
  static constexpr uint32_t kDeletePaletteMessage = 0x04010275;
  static constexpr uint32_t kDeleteColorMessage = 0x04010278;

  explicit CColorPaletteDialog(CWnd* parent = nullptr) : CBxDialog(kColorPaletteDialogId, parent) {}

 protected:
  BOOL OnInitDialog() override;

  void OnPaletteChosen();
  void OnRegister();
  void OnDeletePalette();
  void OnEditColor();
  void OnAddColor();
  void OnDeleteColor();
  DECLARE_MESSAGE_MAP()

 private:
  void Enable(UINT id, bool enabled);
  void Focus(UINT id);
  // Register, Edit colour and Delete colour follow whether the palette in
  // use has colours.
  void EnableColorButtons();
  // Gives the swatches the current palette; then selects colour number
  // (from 1; none for 0) and redraws them.
  void ShowPalette(int number);
  // The swatches' selected colour number (from 1; 0 for none) and colour.
  int SelectedNumber();
  COLORREF SelectedColor();
  // Selects the name in the list, the first entry when it is not there.
  void SelectName(const std::u16string& name);

  CAutoWidthComboBox palettes_;
  CBxAliasWnd swatches_;
};

}  // namespace core
