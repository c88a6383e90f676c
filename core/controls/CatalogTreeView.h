// CCatalogTreeView: the catalog browser's folder tree (a standard tree view
// of a dialog the file dialogs subclass). Its nodes are inserted, updated,
// expanded, selected and deleted by the controller; the view turns the
// user's expanding, selecting, renaming, context-menu and drag actions into
// calls of the controller. A node whose children are not yet known shows an
// expand button; opening it asks the source to list it.
#pragma once

#include <cstdint>

#include "win/TreeView.h"
#include "zidu/Wnd.h"

class CCatalogBrowser;
class CCatalogDropTarget;

class CCatalogTreeView : public CWnd {
 public:
  CCatalogTreeView();
  ~CCatalogTreeView() override;

  BOOL EnableDragDrop(BOOL on);
  uint32_t Options() const { return options_; }
  BOOL BeginEditCurrent();
  CWnd* EditControl();
  BOOL RenameAllowed(HTREEITEM item) const;
  void MarkNodeCut();
  void ClearCutMarks();
  // The node shown cut (null when none); the controller's cut-mark
  // clearing forgets it.
  HTREEITEM CutNode() const { return cutNode_; }
  void ForgetCutNode() { cutNode_ = nullptr; }
  // Set while the controller changes the selection.
  void SetProgramMark(BOOL on) { programMark_ = on ? 1 : 0; }
  BOOL ProgramMark() const { return programMark_ != 0; }

  CCatalogBrowser* Controller() const { return controller_; }
  void SetController(CCatalogBrowser* controller) { controller_ = controller; }
  CCatalogDropTarget* DropTarget() const { return dropTarget_; }

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  uint32_t options_ = 0;
  CCatalogBrowser* controller_ = nullptr;
  CCatalogDropTarget* dropTarget_ = nullptr;
  uint32_t programMark_ = 0;
  HTREEITEM cutNode_ = nullptr;
};
