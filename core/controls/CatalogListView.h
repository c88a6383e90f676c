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
#include <string>
#include <vector>

#include "com/DragDrop.h"
#include "win/ListControls.h"
#include "win/OwnerDraw.h"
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

  // Attaching: probes whether the control keeps extended styles, leaves
  // auto-arranging and owner-drawing off (on instead of whole-row
  // selection in report view when styles are not kept) and file drops
  // off, then subclasses the window.
  BOOL SubclassWindow(HWND hwnd) override;
  // Display information, owner-drawn rows and the list's notifications,
  // reflected by the parent.
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  DWORD Extended(HWND hwnd) const;
  // Writes the extended style; false (nothing written) when the control
  // does not keep extended styles.
  bool SetExtended(HWND hwnd, DWORD style);
  void ProbeExtendedStyles(HWND hwnd);
  int FocusedRow() const;
  int HitRow(POINT point) const;
  bool RowFocused(int row) const;
  void SetRowState(int row, UINT state, UINT mask);
  void DisplayOrder(std::vector<int>* order) const;
  std::u16string ReadText(int row, int subItem) const;
  void AnswerDisplayInfo(NMLVDISPINFOW* info);
  void FocusChanged(const NMLISTVIEW* change);
  bool HeaderVisible() const;
  // One step of scrolling towards the edge zone the mouse is in; true
  // when the view moved.
  bool AutoScrollStep();
  void InvalidateFocusedRow();
  void ClearDropHighlight();
  static DROPEFFECT KeyEffect(WPARAM keyState);

  LRESULT OnLeftDown(WPARAM wParam, LPARAM lParam);
  LRESULT OnLeftDoubleClick(WPARAM wParam, LPARAM lParam);
  LRESULT OnRightDown(WPARAM wParam, LPARAM lParam);
  LRESULT OnRightUp(WPARAM wParam, LPARAM lParam);
  LRESULT OnContextMenuMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnMouseMoveMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnWheel(WPARAM wParam, LPARAM lParam);
  LRESULT OnTimerMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnFocusGained(WPARAM wParam, LPARAM lParam);
  LRESULT OnFocusLost(WPARAM wParam, LPARAM lParam);
  LRESULT OnKeyDownMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnCharMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam);
  LRESULT OnDestroyMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnDragEnterMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnDragOverMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnDropMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnDragLeaveMessage(WPARAM wParam, LPARAM lParam);

  // The label editor's object while EditControl hands it out.
  CWnd editWindow_;
  uint32_t dragOption_ = 0;
  uint8_t flags_ = 0;
  int pendingRow_ = -1;
  CCatalogBrowser* controller_ = nullptr;
  CCatalogDropTarget* dropTarget_ = nullptr;
};
