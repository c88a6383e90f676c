/*
 * Gives the four wrapper classes their run-time class records and publishes a table of them for
 * creation by class.
 */
#include "FileDialogControls.h"

IMPLEMENT_DYNCREATE(CxbwFileViewCtrl, CAxControlWrapper)
IMPLEMENT_DYNCREATE(CxbwDirectoryViewCtrl, CAxControlWrapper)
IMPLEMENT_DYNCREATE(CxbwDropDownPathViewCtrl, CAxControlWrapper)
IMPLEMENT_DYNCREATE(CxbwViewerCtrl, CAxControlWrapper)

namespace core {

std::span<const CRuntimeClass* const> FileDialogControlClasses() {
  // Static, because the returned span only points at the array.
  static const CRuntimeClass* const classes[] = {
      RUNTIME_CLASS(CxbwFileViewCtrl),
      RUNTIME_CLASS(CxbwViewerCtrl),
      RUNTIME_CLASS(CxbwDirectoryViewCtrl),
      RUNTIME_CLASS(CxbwDropDownPathViewCtrl),
  };
  return classes;
}

}  // namespace core
