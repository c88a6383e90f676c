// A report list view that selects whole rows: it subclasses an existing
// "SysListView32" window and turns on LVS_EX_FULLROWSELECT when the list
// view keeps extended styles; an older list view, which does not, gets
// owner-drawn rows (LVS_OWNERDRAWFIXED) that this object draws itself. It
// paints the selection on across the empty area right of the last column
// and lets clicks there select the row under them, and adds Ctrl+A (select
// every item) and F2 (rename the focused item).
#pragma once

#include <string>

#include "win/ListControls.h"
#include "win/OwnerDraw.h"
#include "zidu/Wnd.h"

class CBxReportListView : public CWnd {
  DECLARE_DYNAMIC(CBxReportListView)

 public:
  // The longest item and sub-item text read for drawing.
  static constexpr int kMaxText = 260;
  // The sub-item number of the column made for a click right of the last
  // column; no column of a dialog's numbers reaches it.
  static constexpr int kClickColumnSubItem = 0x7FFFFFFF;

  CBxReportListView() = default;

  // What the attach step does, set before SubclassWindow: a view attached
  // disabled gets WS_DISABLED; without the full-row request the extended
  // style is left as it is; a nonzero option word skips the probe for
  // extended styles (they count as not supported).
  void SetAttachEnabled(BOOL enabled) { enabled_ = enabled != FALSE; }
  void SetFullRowRequest(BOOL fullRow) { fullRowRequest_ = fullRow != FALSE; }
  void SetProbeOption(DWORD option) { probeOption_ = option; }

  // Attaches to the list view: adds a border, a vertical scroll bar and a
  // sunken edge, reads its colours, probes whether it keeps extended styles
  // and asks for whole-row selection in report and list view.
  BOOL SubclassWindow(HWND hwnd) override;

  BOOL ExtendedStylesSupported() const { return supported_; }
  // Whether the extended style asked for at attach (or later by a click)
  // took.
  BOOL ExtendedStyleApplied() const { return applied_; }
  // The list view's extended style; 0 when it keeps none.
  DWORD GetExtendedStyle() const;
  // Stores and sets the style on a list view that keeps extended styles;
  // on another one only LVS_EX_FULLROWSELECT is emulated, by owner-drawn
  // rows.
  void SetExtendedStyle(DWORD style);
  // The focused item, -1 for none.
  int GetFocusedItem() const;
  // Selects and focuses the item.
  void SelectItem(int index);
  // Draws an owner-drawn row: highlighted from its label when selected
  // (and the view focused or LVS_SHOWSELALWAYS) or drop-highlighted; the
  // small icon, the label and the sub-items shortened with "..." to fit.
  void DrawItem(const DRAWITEMSTRUCT& item);

  // The text as drawn in `room` pixels with `margin` pixels of it kept
  // free: whole when it fits, else whole characters taken from its end
  // (a surrogate pair is one character; the first character stays) and
  // "..." added.
  static std::u16string ShortenedText(HDC dc, const std::u16string& text, int room, int margin);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  bool IsReport() const;
  bool OwnerDrawnReport() const;
  bool FullRowReport() const;
  int ItemCount() const;
  int ColumnCount() const;
  RECT ItemRect(int index, int part) const;
  void ReadColours();
  void RepaintFocusedAndSelected();
  // A click right of the last column lands on a column made for it.
  LRESULT ClickPastLastColumn(UINT message, WPARAM wParam, LPARAM lParam);
  void Paint();
  void PaintGap();
  void OnKeyDown(WPARAM key);

  bool enabled_ = true;
  bool fullRowRequest_ = true;
  DWORD probeOption_ = 0;
  bool supported_ = false;
  DWORD extendedStyle_ = 0;
  bool applied_ = false;
  COLORREF textColour_ = 0;
  COLORREF backColour_ = 0;
  // The client area as attach and the last WM_SIZE gave it.
  RECT client_{};
};
