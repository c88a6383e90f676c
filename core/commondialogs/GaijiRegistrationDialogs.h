// The two registration dialogs of the external-character converter, over
// the outside registration control (4021, hidden in both). OK has the
// control write the registrations (its method 9) and ends; Cancel ends
// without writing them.
//
// CGaijiStandardRegistrationDialog: "標準外字登録" (template 31003). One
// external-character font (".TTE") per system font: the list shows each
// font with its registered file or "未登録". "登録(&R)" registers the file
// of the field for the selected font after checking it (a name, the TTE
// extension, an existing file) and asking before a registration is
// replaced; "登録解除(&U)" removes the font's registration.
//
// CGaijiExtendedRegistrationDialog: "拡張外字登録" (template 31004). Up to
// three external-character faces per parent font: the slot list shows the
// selected parent font's three slots as "n:" and the face or "未登録";
// "登録(&R)" puts the selected face into the selected slot (asking before a
// face is replaced), "登録解除(&U)" empties the slot.
#pragma once

#include <memory>
#include <string>

#include "../framework/BxDialog.h"

class CxbwGijRGCtrlWrap;

// What both registration dialogs share: the control, the texts and the
// help.
class CGaijiRegistrationDialog : public CBxDialog {
  DECLARE_DYNAMIC(CGaijiRegistrationDialog)

 public:
  static constexpr UINT kRegisterId = 4016;
  static constexpr UINT kRemoveId = 4017;
  static constexpr UINT kRegistrationId = 4021;
  static constexpr UINT kNoFontsString = 65317;
  static constexpr UINT kNoFacesString = 65318;
  static constexpr UINT kUnregisteredString = 65319;
  static constexpr uint32_t kRegistrationExists = 0x0401029C;

  ~CGaijiRegistrationDialog() override;

 protected:
  CGaijiRegistrationDialog(UINT templateId, CWnd* parent);

  // Binds the control and prepares it for the mode (0 standard, 1
  // extended).
  void PrepareControl(long mode);
  void OnOK() override;
  // Asks before a registration is replaced; true when the user agreed.
  static bool ReplaceAgreed();
  LRESULT SendTo(UINT id, UINT message, WPARAM wParam, LPARAM lParam);

  std::unique_ptr<CxbwGijRGCtrlWrap> control_;
};

class CGaijiStandardRegistrationDialog : public CGaijiRegistrationDialog {
  DECLARE_DYNAMIC(CGaijiStandardRegistrationDialog)

 public:
  static constexpr UINT kTemplateId = 31003;
  static constexpr UINT kFontListId = 4013;
  static constexpr UINT kFileId = 4014;
  static constexpr UINT kPickId = 4015;
  static constexpr uint32_t kNoFile = 0x0401028A;
  static constexpr uint32_t kNotTte = 0x0401029A;
  static constexpr uint32_t kFileMissing = 0x0401029B;

  // file: the converter's output file, the field's first text.
  explicit CGaijiStandardRegistrationDialog(const std::u16string& file, CWnd* parent = nullptr);

  // The selected row's font (from 1); 0 when none is selected.
  long SelectedFont();

 protected:
  BOOL OnInitDialog() override;
  void OnRegister();
  void OnRemove();
  void OnPick();
  DECLARE_MESSAGE_MAP()

 private:
  void SetRegistered(long font, const std::u16string& entry);
  // Shows the message and selects the field's text.
  void RefuseFile(uint32_t message);

  std::u16string file_;
};

class CGaijiExtendedRegistrationDialog : public CGaijiRegistrationDialog {
  DECLARE_DYNAMIC(CGaijiExtendedRegistrationDialog)

 public:
  static constexpr UINT kTemplateId = 31004;
  static constexpr UINT kParentFontId = 4018;
  static constexpr UINT kSlotListId = 4019;
  static constexpr UINT kFaceListId = 4020;
  static constexpr long kSlots = 3;

  explicit CGaijiExtendedRegistrationDialog(CWnd* parent = nullptr);

 protected:
  BOOL OnInitDialog() override;
  void OnParentFont();
  void OnRegister();
  void OnRemove();
  DECLARE_MESSAGE_MAP()

 private:
  void FillSlots();
  // The selected parent font and slot (from 1); 0 when there is none.
  long ParentFont();
  long Slot();

  bool hasFonts_ = false;
  bool hasFaces_ = false;
};
