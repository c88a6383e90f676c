// CCatalogListView: the catalog browser's list of the current folder's
// items (a standard list view of a dialog the file dialogs subclass). Every
// text comes from the controller's rows through display-information
// requests. It shows list, report (columns) and small-icon-column views,
// edits labels, opens by double click or Enter, asks the dialog for context
// menus, shows cut marks, scrolls while the mouse is held near an edge and
// takes part in drag and drop. Where whole rows cannot be highlighted in
// report view it draws the rows itself.
#pragma once

#include <cstdint>

#include "zidu/Wnd.h"

class CCatalogBrowser;
class CCatalogDropTarget;

class CCatalogListView : public CWnd {
 public:
  // View types.
  enum { kIconView = 0, kListType = 3, kReportType = 4, kSmallIconType = 5 };
  // Pending-click kinds.
  enum { kClickLeft = 2, kClickRight = 4, kClickByController = 6 };

  CCatalogListView();
  ~CCatalogListView() override;

  virtual void DrawRow(const DRAWITEMSTRUCT* item);
  virtual void SetViewType(int type);
  virtual void Refresh();
  virtual BOOL EnableDrop(BOOL on);

  void SetDragOption(uint32_t value);
  uint32_t DragOption() const { return dragOption_; }
  int ViewType() const;
  BOOL RenameAllowed(int row) const;
  void MarkSelectionCut();
  void ClearCutMarks();
  CWnd* EditControl();
  BOOL BeginEditFocused();
  // Cell and text rectangles of a row's column; answers the DrawText
  // alignment, -1 with empty rectangles when there is no such cell.
  int CellRect(int row, int column, RECT* cell, RECT* text) const;
  void FocusRect(int row, RECT* rect) const;

  // Records a row selected by the controller (the next focus change
  // previews at once).
  void SetPendingClick(int kind, int row);
  int PendingClickKind() const;
  int PendingClickRow() const { return pendingRow_; }
  // Whether the common controls take extended list-view styles.
  BOOL ExtendedStyles() const { return (flags_ & 1) != 0; }
  // Sends a CATN_ notification from the list to its parent.
  LRESULT NotifyParent(int code, LONG_PTR v0 = 0, LONG_PTR v1 = 0, LONG_PTR v2 = 0);

  CCatalogBrowser* Controller() const { return controller_; }
  void SetController(CCatalogBrowser* controller) { controller_ = controller; }
  CCatalogDropTarget* DropTarget() const { return dropTarget_; }

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  uint32_t dragOption_ = 0;
  uint8_t flags_ = 0;
  int pendingRow_ = -1;
  CCatalogBrowser* controller_ = nullptr;
  CCatalogDropTarget* dropTarget_ = nullptr;
};
