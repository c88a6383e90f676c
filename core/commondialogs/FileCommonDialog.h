// CBxFileCommonDialog: the file dialog that chooses its template and owns
// the push buttons (OK, Cancel, Help, "詳細" and "全ﾌｧｲﾙ検索"). Its DoModal
// reads the saved layout, then picks template 31036 (PlainLayout), 31031
// (UrlMode) or 31030 and the pane and toolbar masks that go with it,
// unless the caller gave a template of its own, which keeps the masks as
// the caller set them. An empty caption becomes the class's default
// caption string when the window starts.
//
// Every OK of the family first checks the typed name (CheckTypedName): an
// OK that reaches it while a viewer downloads is held by the dialog's one
// download state (CFileDialogDownload) until the download ends; then a
// typed kind pattern is applied, and without the plain layout a name or an
// address is insisted on.
#pragma once

#include <initializer_list>
#include <string>

#include "FileBaseDialog.h"

class CBxFileCommonDialog : public CBxFileBaseDialog {
 public:
  // The class bits: CenterOnMainWindow, SizeGrip and two bits no operation
  // reads.
  static constexpr uint32_t kClassFlags = 0x80002088;
  // The masks of the built-in templates.
  static constexpr uint32_t kPlainPaneMask = 0x00000FF2;
  static constexpr uint32_t kPlainPaneMask2 = 0x0003FF07;
  static constexpr uint32_t kPlainPaneMask2WithoutSearch = 0x00000007;
  static constexpr uint32_t kPlainToolbarMask = 0x43FF0000;
  static constexpr uint32_t kUrlPaneMask = 0x01F033E1;
  static constexpr uint32_t kOutsideViewPaneMask = 0x0FF00FFF;
  // toolbarMask bits the template choice clears: the new-folder button for
  // an open dialog, the search button without SearchEnabled.
  static constexpr uint32_t kNewFolderButton = 0x00100000;
  static constexpr uint32_t kSearchButton = 0x00200000;
  // The buttons.
  static constexpr UINT kDetailsButtonId = 2902;
  static constexpr UINT kSearchAllButtonId = 2013;
  static constexpr UINT kHelpButtonId = 9;
  // The size grip in the lower right corner of a resizable dialog.
  static constexpr UINT kSizeGripId = 2903;
  // Messages of the name check.
  static constexpr uint32_t kNoNameMessage = 0x040102C9;
  static constexpr uint32_t kNoFolderNameMessage = 0x040102DE;
  static constexpr uint32_t kBadAddressMessage = 0x040103F1;
  // A typed name of more characters is refused with kNameTooLongMessage
  // before anything opens it.
  static constexpr size_t kMostNameCharacters = 1023;
  static constexpr uint32_t kNameTooLongMessage = 0x0401036D;
  // A typed name the system code page cannot hold, or ending in a character
  // no name may end in.
  static constexpr uint32_t kBadNameEndMessage = 0x040102C4;

  // One control's context help in a built-in template.
  struct TemplateHelpId {
    UINT id;
    DWORD help;
  };

  explicit CBxFileCommonDialog(CWnd* parent = nullptr);
  // With the caller's template.
  CBxFileCommonDialog(UINT templateId, CWnd* parent);

  // 1 when OK accepted the choice, 2 on Cancel.
  INT_PTR DoModal() override;

  // The OK button's text.
  void SetOkButtonText(const char* text);

  // The text of the name field shown (the combo box 2007, or the edit 2008
  // with FileNameEdit); the last accepted name without a window.
  std::string NameFieldText() const;

  // The typed name's check every OK runs first: 1 to go on, 0 to leave
  // the dialog open.
  int CheckTypedName();

  // The kind set the dialog offers (its formats or file kinds); empty:
  // none.
  std::string kindSpec;
  void SetKindSpec(const char* spec) { kindSpec = spec ? spec : ""; }

  // The string resource of the default caption (-1: not chosen yet).
  int captionStringId = -1;
  // 1 when the caller supplied the template.
  int customTemplate = 0;
  // -1: a built-in template is chosen.
  int templateId = -1;

 protected:
  BOOL OnInitDialog() override;
  void ArrangeControls() override;
  void SetResizeRules() override;
  // The size grip 2903 needs the Help button, above which it stands, and a
  // desktop shell to draw it; where it stands, the window grows at its
  // bottom until the room below the Help button is a horizontal scroll
  // bar's height (SM_CYHSCROLL), so that the grip does not cover the button.
  void ScaleInitialSize() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  virtual void BeforeDoModal() {}
  // Called by the save and open dialogs after every run, accepted or not,
  // once OnAccepted had the accepted choice.
  virtual void AfterDoModal() {}
  // The built-in template of the plain layout.
  virtual UINT PlainTemplateId() const { return kPlainTemplate; }
  // The default caption's string id for this class and flags; -1: none.
  virtual int DefaultCaptionStringId() const { return -1; }
  // The "詳細" button: BeforeNameFocus, then the name field is focused and
  // selected.
  virtual void FocusFileName();
  virtual void BeforeNameFocus() {}
  // Widens the label column (the name and kind labels) so that the text
  // fits; the fields right of it start further right and keep their right
  // edges. A text that fits changes nothing.
  virtual void AlignLabels(const char* text);
  // The column's step for the labels and fields given; the width it grew by.
  int WidenLabelColumn(const char* text, std::initializer_list<UINT> labels,
                       std::initializer_list<UINT> fields);
  // Whether WM_CLOSE may close the window.
  virtual BOOL CanClose() { return TRUE; }
  // Whether the template is the class's own (no caller template).
  bool BuiltInTemplate() const { return customTemplate == 0; }
  // Whether the user typed in the name field since the window started.
  bool nameTyped_ = false;

  // The dialog's help context, then each listed control's.
  void ApplyTemplateHelpIds(DWORD dialogHelp, const TemplateHelpId* first,
                            const TemplateHelpId* last);
  // Asks the engine to show the chosen item again (its request 5888), with
  // the item's path when there is one chosen item; nothing without the
  // engine.
  void ShowItemAgain(const std::string* itemPath);

 private:
  // The built-in template's name label: the text of the name field for
  // the search, a folder, an address.
  void SetNameLabel();
  // A folder dialog's name and kind fields end at the Help button's right
  // edge.
  void WidenNameFields();
};
