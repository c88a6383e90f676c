// The dialogs that commands and the component's requests run modally: the
// text dialogs a point-status change opens, the figure attribute dialog,
// the attribute replace dialogs, the view registration and the macro
// dialogs.
//
// Not built yet: waits for the dialogs' templates, controls and persisted
// values. Each object keeps the values its caller gave it (the preset a and b
// of the request); a modal run ends with what the user answers (the class
// library's dialog responder), and the view registration keeps the name and
// switches the user chose.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr uint32_t kEvenSpacingDialogId = 112;
inline constexpr uint32_t kLineSpacingDialogId = 120;
inline constexpr uint32_t kViewRegistrationDialogId = 129;
inline constexpr uint32_t kTextFrameStyleDialogId = 167;
inline constexpr uint32_t kCharacterAttributeDialogId = 173;
inline constexpr uint32_t kFigureAttributeDialogId = 194;
inline constexpr uint32_t kPartsMacroDialogId = 206;
inline constexpr uint32_t kMacroConvertDialogId = 288;
inline constexpr uint32_t kMacroBoxConvertDialogId = 305;
inline constexpr uint32_t kReplaceLineDialogId = 375;
inline constexpr uint32_t kReplaceDotDialogId = 376;
inline constexpr uint32_t kReplaceFillDialogId = 377;
inline constexpr uint32_t kReplaceTextDialogId = 337;
inline constexpr uint32_t kReplaceReferenceDialogId = 338;
inline constexpr uint32_t kReplaceFigureDialogId = 356;
inline constexpr uint32_t kReplaceImageDialogId = 366;

// A command dialog of an id with the two values its caller presets.
class CCommandDialog : public CBxDialog {
 public:
  explicit CCommandDialog(uint32_t id, int32_t first = 0, int32_t second = 0)
      : CBxDialog(id), first_(first), second_(second) {}

  uint32_t DialogId() const { return TemplateId(); }
  int32_t FirstValue() const { return first_; }
  int32_t SecondValue() const { return second_; }

 private:
  int32_t first_;
  int32_t second_;
};

// Dialog 194: the figure attribute (change) dialog, opened at a page.
class CFigureAttributeDialog : public CCommandDialog {
 public:
  explicit CFigureAttributeDialog(int32_t page) : CCommandDialog(kFigureAttributeDialogId, page) {}
  int32_t Page() const { return FirstValue(); }
};

// Dialog 129 "ﾋﾞｭｰの登録": the name of the view to register and its
// three switches (recall the region, the planes, the background page).
class CViewRegistrationDialog : public CCommandDialog {
 public:
  // The mode in which the dialog registers a view from two points.
  static constexpr int32_t kRegisterFromPoints = 2;

  explicit CViewRegistrationDialog(int32_t mode)
      : CCommandDialog(kViewRegistrationDialogId, mode) {}
  int32_t Mode() const { return FirstValue(); }

  std::u16string viewName;
  std::array<bool, 3> switches{};
};

// Dialog 206 "部品呼出実行ﾏｸﾛ編集": the macros run when a part is called;
// its second object edits the macro set. Its file combo box (1014) shows
// the parts file whose parts it lists; another parts file made current
// while it is open is shown there too.
//
// Not built yet: waits for the dialog's template; until its combo box
// exists the file shown is only kept.
class CPartsMacroDialog : public CCommandDialog {
 public:
  static constexpr int kFileCombo = 1014;

  explicit CPartsMacroDialog(bool editsMacroSet)
      : CCommandDialog(kPartsMacroDialogId, editsMacroSet ? 1 : 0) {}
  bool EditsMacroSet() const { return FirstValue() != 0; }

  void ShowPartsFile(const std::u16string& path) {
    shownFile_ = path;
    if (!GetSafeHwnd()) return;
    if (HWND combo = GetDlgItem(GetSafeHwnd(), kFileCombo)) SetWindowTextW(combo, path.c_str());
  }
  const std::u16string& ShownPartsFile() const { return shownFile_; }

 private:
  std::u16string shownFile_;
};

// The answer of the replace dialogs besides OK: the user switched to
// another kind of replacement, or -1 for none. The frame's replace-event
// callback reads it as 1 picture, 2 image, 3 reference, 4 text; the
// command layer's ring of replace dialogs (ReplaceCommands.h) as 1 image,
// 2 part, 3 reference figure, 4 figure.
inline constexpr int32_t kNoReplaceSwitch = -1;

// Dialog 366: the image file that replaces the selected figures and how
// it is placed (the option; the ring reads it as the "fit to the selected
// figure's size" check); or a switch to another kind of replacement.
class CReplaceImageDialog : public CCommandDialog {
 public:
  CReplaceImageDialog() : CCommandDialog(kReplaceImageDialogId) {}
  std::u16string fileName;
  int32_t option = 0;
  int32_t switchCode = kNoReplaceSwitch;
};

// Dialog 356: the kind of figure that replaces the selected figures; or a
// switch to another kind of replacement.
class CReplaceFigureDialog : public CCommandDialog {
 public:
  CReplaceFigureDialog() : CCommandDialog(kReplaceFigureDialogId) {}
  int32_t figureKind = 0;
  int32_t switchCode = kNoReplaceSwitch;
};

}  // namespace core
