#include "FileCommonDialog.h"

#include "../framework/ResourceModules.h"
#include "../framework/Toolbar.h"

CBxFileCommonDialog::CBxFileCommonDialog(CWnd* parent) : CBxFileBaseDialog(0, parent) {
  flags |= kClassFlags;
}

CBxFileCommonDialog::CBxFileCommonDialog(UINT templateId, CWnd* parent)
    : CBxFileBaseDialog(templateId, parent),
      customTemplate(1),
      templateId(static_cast<int>(templateId)) {
  flags |= kClassFlags;
}

INT_PTR CBxFileCommonDialog::DoModal() {
  BeforeDoModal();
  LoadLayoutState(true, 0);
  if (templateId == -1) {
    if (flags & FileDialogFlags::PlainLayout) {
      SetTemplateId(kPlainTemplate);
      paneMask = kPlainPaneMask;
      paneMask2 = kPlainPaneMask2;
      if (toolbarMask == kNoToolbarMask) toolbarMask = kPlainToolbarMask;
      if (kind == 1) toolbarMask &= ~kNewFolderButton;
      if (kind == 2 || kind == 3) paneMask2 = kPlainPaneMask2WithoutSearch;
      if (!(flags & FileDialogFlags::SearchEnabled)) toolbarMask &= ~kSearchButton;
    } else if (flags & FileDialogFlags::UrlMode) {
      SetTemplateId(kUrlTemplate);
      paneMask = kUrlPaneMask;
    } else {
      SetTemplateId(kOutsideViewTemplate);
      paneMask = kOutsideViewPaneMask;
    }
  } else {
    customTemplate = 1;
  }
  // A dialog centred over the main window is resizable; the framework's
  // size grip stands in its lower right corner with SizeGrip.
  BxStyleMasks masks;
  if (flags & FileDialogFlags::CenterOnMainWindow)
    masks.styleAdd = WS_THICKFRAME;
  else
    masks.styleRemove = WS_THICKFRAME;
  SetStyleMasks(masks);
  if ((flags & FileDialogFlags::CenterOnMainWindow) && (flags & FileDialogFlags::SizeGrip)) {
    SetOptionFlags(kDialogResizable, 0);
  }
  // The template's toolbar window needs its class before the window is made.
  RegisterToolbarClass(AfxGetInstanceHandle());
  return CBxFileBaseDialog::DoModal();
}

BOOL CBxFileCommonDialog::OnInitDialog() {
  if (captionStringId == -1) captionStringId = DefaultCaptionStringId();
  if (caption.empty() && captionStringId != -1) {
    core::LoadResourceStringA(caption, static_cast<UINT>(captionStringId));
  }
  return CBxFileBaseDialog::OnInitDialog();
}
