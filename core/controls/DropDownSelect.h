// The closed part of a drop-down picker: a box showing the current item
// and a drop button at its right edge. It keeps the current item, opens
// and closes its drop-down grid and turns the keys and the mouse into
// moves; the picker above it supplies the items, the drawing and the
// events through the virtual operations.
//
// A click on the control, Up, Down, F4, Alt+Up or Alt+Down or the mnemonic
// opens the grid (the picker's OnBeforeDropDown just before). While it is
// open the arrows, Page Up, Page Down, Home and End move the hot cell,
// which becomes current at once; Enter and F4 close with the hot cell,
// Escape with the current item; a press on the button dragged into the
// grid and released on a cell chooses it. While it is closed Left and
// Right move the current item one back or on, wrapping round.
#pragma once

#include <memory>
#include <string>

#include "BuiltInCtrl.h"
#include "DropDownGrid.h"
#include "DropDownSelectAccessible.h"

class CBxDropDownSelect : public CBxBuiltInCtrl, public CBxComboLikeParts {
 public:
  ~CBxDropDownSelect() override;

  CBxDropDownGrid& Grid() const { return *grid_; }
  // The current item (-1 none) and the one current when the grid last
  // opened (-1 before the first opening).
  int GetCurSel() const { return current_; }
  int IndexAtOpen() const { return indexAtOpen_; }
  bool DroppedDown() const { return grid_->IsShown(); }
  // The grid's window; null before it first opened.
  HWND DropDownWindow() const { return grid_->GetSafeHwnd(); }
  int HotCell() const { return grid_->HotCell(); }
  int TopCell() const { return grid_->TopCell(); }

  virtual int GetItemCount() const = 0;
  // Opens the grid; FALSE without items or when it is open already.
  virtual BOOL DropDown();
  // Hides the grid, gives the mouse back, makes the index current when it
  // differs and tells the picker (chosen: the user picked a cell).
  virtual void CloseUp(int index, bool chosen);
  // Makes an index (-1 none) current and tells the picker; nothing for an
  // index outside -1 .. count - 1 or the current one.
  virtual void SetCurSel(int index, bool redraw);
  // Around every painting of the box or the grid: the pickers attach the
  // device context to their graphics context.
  virtual void OnPaintBegin(HDC dc) {}
  virtual void OnPaintEnd(HDC dc) {}
  virtual void DrawBox(HDC dc, const RECT& box) {}
  // One cell of the grid.
  virtual void DrawItem(HDC dc, int index, const RECT& cell, bool hot) {}
  // The grid's client area outside the cells: the button face here.
  virtual void DrawGridBackground(HDC dc, const RECT& rect);
  // Pixels around the grid's cells.
  virtual LONG GetGridMargin() const { return 0; }
  // The accessible name of a cell, and the value of the box.
  virtual std::u16string GridItemName(int index) const { return {}; }
  virtual std::u16string BoxValue() const { return {}; }
  CBxAccessible& Accessible() override;
  // The parts its accessible object answers for.
  HWND PartsWindow() const override { return GetSafeHwnd(); }
  HWND DroppedWindow() const override { return DropDownWindow(); }
  bool PartsDropped() const override { return DroppedDown(); }
  std::u16string FieldValue() const override { return BoxValue(); }
  bool ButtonShownPressed() const override { return ButtonPressed(); }
  RECT FieldPartRect() const override { return BoxRect(); }
  RECT ButtonPartRect() const override { return ButtonRect(); }
  void ToggleDropped() override;

  // The drop button: a vertical scroll bar wide at the right, full height;
  // the box: the client area less the button.
  RECT ButtonRect() const;
  RECT BoxRect() const;
  bool ButtonPressed() const { return pressed_; }
  // The grid closed by the mouse (chosen: released on a cell).
  void OnGridClosed(bool chosen);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT OnMnemonic(MSG* msg) override;
  // Enter and Escape of an open grid are the control's, not the dialog's.
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  // Owns a plain grid from construction on; a picker with a grid of its
  // own kind hands it over in its constructor.
  CBxDropDownSelect();
  void AdoptGrid(std::unique_ptr<CBxDropDownGrid> grid);

  virtual void OnBeforeDropDown() {}
  virtual void OnSelChanged(int oldIndex, int newIndex) {}
  virtual void OnCloseUp(int index, bool chosen) {}
  // Stores an index (and the hot cell) without telling the picker.
  void SetCurSelQuietly(int index);
  // Repaints the box without erasing, at once.
  void RepaintBox();
  // Repaints an open grid.
  void RepaintGrid();

  // The grid's four settings by number: visible lines, columns, cell width
  // and cell height.
  HRESULT GetGrid1(VARIANT* value);
  HRESULT GetGrid2(VARIANT* value);
  HRESULT GetGrid3(VARIANT* value);
  HRESULT GetGrid4(VARIANT* value);
  HRESULT PutGrid1(const VARIANT& value);
  HRESULT PutGrid2(const VARIANT& value);
  HRESULT PutGrid3(const VARIANT& value);
  HRESULT PutGrid4(const VARIANT& value);

  // The settings a dialog's data gives a picker, read only when loading
  // (a picker writes nothing): the version 0x10000, the stock properties,
  // then "CellColumns", "CellLines", "CellWidth" and "CellHeight", each
  // applied through its property. FALSE, with nothing applied, for data of
  // another version; the picker then reads nothing more either.
  BOOL LoadGridSettings(CPropExchange* px);

 private:
  void DrawDropButton(HDC dc);
  void SetPressed(bool pressed, bool now);
  void OnKeyDown(WPARAM key);
  void OnSysKeyDown(WPARAM key, LPARAM data);
  void OnButtonDown(POINT point);
  void OnButtonUp();
  void OnMouseMove(WPARAM flags, POINT point);
  LRESULT OnWheel(WPARAM wParam);
  // Opens the grid and gives it the mouse.
  void DropDownWithCapture();
  void CloseWithCurrent();
  void Paint();

  std::unique_ptr<CBxDropDownGrid> grid_;
  std::unique_ptr<CBxDropDownSelectAccessible> accessible_;
  int current_ = -1;
  int indexAtOpen_ = -1;
  bool mouseDown_ = false;
  bool pressed_ = false;
};
