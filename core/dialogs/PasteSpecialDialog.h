// Dialog 326 ("形式を選択して貼り付け"): the user chooses a clipboard format
// to paste, as a link or not, shown as an icon or not.
//
// Not built yet: waits for the dialog's template and its list of the
// clipboard's formats. Until then the object keeps the clipboard data and
// the embedded-object collection it was given, and the choice the user
// makes (through the class library's dialog responder) is read back as it
// was made.
#pragma once

#include <cstdint>
#include <string>

#include "../framework/BxDialog.h"
#include "bwpre/ScriptObject.h"
#include "zidu/OleDataObject.h"

namespace core {

inline constexpr uint32_t kPasteSpecialDialogId = 326;

// What the user chose. ownFormat: the format is the drawing component's
// document or text format, which the component pastes as a plain paste.
struct PasteSpecialChoice {
  int32_t format = 0;
  bool ownFormat = false;
  bool link = false;
  bool displayAsIcon = false;
  std::u16string iconFileName;
  int32_t iconIndex = 0;
  std::u16string iconLabel;
};

class CPasteSpecialDialog : public CBxDialog {
 public:
  CPasteSpecialDialog() : CBxDialog(kPasteSpecialDialogId) {}

  // FALSE when there is no clipboard data or no embedded-object collection
  // to paste into.
  BOOL Initialize(COleDataObject* clipboard, IScriptObject* oleObjects) {
    clipboard_ = clipboard;
    oleObjects_ = oleObjects;
    return clipboard && clipboard->GetIDataObject(FALSE) && oleObjects;
  }

  COleDataObject* ClipboardData() const { return clipboard_; }
  void Choose(const PasteSpecialChoice& choice) { choice_ = choice; }
  const PasteSpecialChoice& Choice() const { return choice_; }

 private:
  COleDataObject* clipboard_ = nullptr;
  IScriptObject* oleObjects_ = nullptr;
  PasteSpecialChoice choice_;
};

}  // namespace core
