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

  // Switches dragging and dropping on or off; answers the option now set.
  // On makes and registers a drop target (once the view has a window and
  // a controller: asking again then makes one that is missing); a failed
  // registration switches the option off again. Off deletes the target.
  BOOL EnableDragDrop(BOOL on);
  uint32_t Options() const { return options_; }
  // Edits the label of the drop-highlighted node, else of the caret node;
  // FALSE without either or when refused.
  BOOL BeginEditCurrent();
  // The window of the running label edit, null when none runs.
  CWnd* EditControl();
  // Whether the node behind the item may be renamed (its capability bit
  // 0x10); FALSE for an item without node.
  BOOL RenameAllowed(HTREEITEM item) const;
  // Clears every cut mark of the browser, then shows the drop-highlighted
  // (else the caret) node cut.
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
  // Attaching to a controller makes the drop target the option asks for.
  void SetController(CCatalogBrowser* controller);
  CCatalogDropTarget* DropTarget() const { return dropTarget_; }

  // Takes the files-accepting style away before subclassing.
  BOOL SubclassWindow(HWND hwnd) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  HTREEITEM Next(UINT code, HTREEITEM from = nullptr) const;
  // The drop-highlighted node, else the caret node.
  HTREEITEM MarkedNode() const;
  // The node index an item carries; -1 for none.
  int NodeIndexOf(HTREEITEM item) const;
  HTREEITEM HitTest(POINT point, UINT* flags) const;
  void SelectCaretNode();
  void RemoveDropHighlight();
  void DeleteDropTarget();
  void ForgetEditWindow();
  // One step of automatic scrolling towards the pointer; true when the
  // tree scrolled.
  bool ScrollStep();
  // CATN_TREEMENU at a screen point to the parent.
  void NotifyMenu(POINT screen);
  LRESULT OnTimerMessage(WPARAM id);
  LRESULT OnRightButtonUp(LPARAM lParam);
  LRESULT OnKeyboardMenu();
  LRESULT OnMouseMoveMessage(WPARAM keys, LPARAM lParam);
  LRESULT OnWheel(WPARAM wParam);
  LRESULT OnDragMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // The window object lent to the label edit (EditControl).
  CWnd editWindow_;
  uint32_t options_ = 0;
  CCatalogBrowser* controller_ = nullptr;
  CCatalogDropTarget* dropTarget_ = nullptr;
  uint32_t programMark_ = 0;
  HTREEITEM cutNode_ = nullptr;
};
