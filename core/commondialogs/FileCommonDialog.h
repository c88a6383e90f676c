// CBxFileCommonDialog: the file dialog that chooses its template. Its
// DoModal reads the saved layout, then picks template 31036 (PlainLayout),
// 31031 (UrlMode) or 31030 and the pane and toolbar masks that go with it,
// unless the caller gave a template of its own, which keeps the masks as
// the caller set them. An empty caption becomes the class's default
// caption string when the window starts.
#pragma once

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

  explicit CBxFileCommonDialog(CWnd* parent = nullptr);
  // With the caller's template.
  CBxFileCommonDialog(UINT templateId, CWnd* parent);

  // 1 when OK accepted the choice, 2 on Cancel.
  INT_PTR DoModal() override;

  // The string resource of the default caption (-1: not chosen yet).
  int captionStringId = -1;
  // 1 when the caller supplied the template.
  int customTemplate = 0;
  // -1: a built-in template is chosen.
  int templateId = -1;

 protected:
  BOOL OnInitDialog() override;
  virtual void BeforeDoModal() {}
  // The default caption's string id for this class and flags; -1: none.
  virtual int DefaultCaptionStringId() const { return -1; }
};
