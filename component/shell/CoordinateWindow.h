// CCoordinateWindow: the component's one floating window that shows the
// position of the mouse in the active view in the document's user units and,
// while a figure is drawn, that figure's measures. The application object
// owns it (created on the first request to show it, destroyed when it is
// hidden, closed or the component shuts down) and forwards the values the
// panes and the mouse modes give it while it is shown.
//
// The window lays its cells out in columns of 13h pixels with h between
// them (h the font height), h high, inset by 6 pixels; the mouse pair is the
// first cell and the mode's measures follow (tables in the source). Values
// are drawn right-aligned in the document's displayed decimal places.
//
// The measures of the line, ellipse-arc, segment and special-figure modes
// show the values of their work records that the record kinds give (start
// point, extent, length and direction of a line; centre and radii of an
// ellipse).
// Not built yet: waits for the application's colours for the window (it
// is plain black on white) and for the drawing modes, which bring the arc
// angles by their phases.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "win/Windows.h"

class CDravDoc;
class CDravControlApp;

class CCoordinateWindow {
 public:
  // The class name the application registers the window class under.
  static constexpr char16_t kClassName[] = u"BwDravCoordinateWindow";
  static constexpr char16_t kTitle[] = u"座標表示";
  // Pop-up, caption, system menu, sizing frame; without the caption a
  // border instead. Extended: tool window and window edge.
  static constexpr DWORD kStyleWithCaption = 0x80CC0000;
  static constexpr DWORD kStyleWithoutCaption = 0x808C0000;
  static constexpr DWORD kExStyle = 0x180;
  // The property that lets the window take the focus from a pane.
  static constexpr char16_t kReleaseFocusProperty[] = u"Dravik9.CanReleaseFocus";
  static constexpr LONG kContextMenuKind = 325;
  // Font height when the system font cannot be read; the inset of the
  // cells; the most columns sizing takes.
  static constexpr int kFallbackFontHeight = 14;
  static constexpr int kInset = 6;
  static constexpr int kMaxColumns = 6;
  static constexpr int kMaxItems = 10;

  // What a value is, by its code.
  enum class ItemKind : uint16_t { kX, kY, kAngle, kLength, kPlain };
  struct Item {
    uint16_t code = 0;
    int32_t value = 0;
    ItemKind kind = ItemKind::kPlain;
  };
  // A text the paint draws at a client point.
  struct DrawnText {
    int x = 0;
    int y = 0;
    std::u16string text;
  };

  explicit CCoordinateWindow(CDravControlApp* owner = nullptr) : owner_(owner) {}
  ~CCoordinateWindow();
  CCoordinateWindow(const CCoordinateWindow&) = delete;
  CCoordinateWindow& operator=(const CCoordinateWindow&) = delete;

  // The window procedure the application registers the class with.
  static LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  // Creates the window at rect (left, top, right, bottom) under owner with
  // the class instance registered under kClassName; false when it cannot
  // be made. The rectangle comes from the core's settings record as it was
  // given, so the window takes its left and top held to -32768 to 32767 and
  // its width and height (right - left and bottom - top, wrapping as the
  // record's sums do) held to 0 to the screen's width and height.
  bool Create(const RECT& rect, bool caption, HWND owner, HINSTANCE instance);
  // Destroys the window (the object stays).
  void Close();
  HWND GetHwnd() const { return hwnd_; }
  // Binds the window to a document and, when the window exists, lays it
  // out for that document's input mode.
  void Bind(CDravDoc* document);
  CDravDoc* GetDocument() const { return document_; }

  // The input mode of the document's new mouse mode: the window lays out
  // for it while it is shown.
  void TakeValue(int32_t mode);
  // The mouse point of the active view's pane (document coordinates).
  void TakePoint(int32_t x, int32_t y);
  // A work record of a mode (kinds 0 to 9: a copy of the length its u16 at
  // byte 4 gives), with its phase and the keys: the measures are computed
  // from it and drawn.
  void TakeRecord(const uint8_t* record, int phase, uint32_t keys);
  // The mode's measuring ended.
  void EndRecord();
  // The simple display on or off; the layout follows.
  void SetSimple(bool simple);
  // The font height again from the owner's font-size setting; the layout
  // follows.
  void RefreshFont();

  const std::vector<uint8_t>& GetLastRecord() const { return lastRecord_; }
  std::optional<int32_t> GetLastValue() const { return lastValue_; }
  std::optional<POINT> GetLastPoint() const { return lastPoint_; }
  int GetFontHeight() const { return fontHeight_; }
  int GetColumns() const { return columns_; }
  int GetCellCount() const { return cellCount_; }
  int GetMode() const { return mode_; }
  bool IsMeasuring() const { return measuring_ != 0; }
  const std::vector<Item>& GetItems() const { return items_; }
  // Every label and value the paint draws, in drawing order.
  std::vector<DrawnText> DescribeCells() const;

  // The font height for the system font's height and the font-size setting
  // (1 small, 2 medium, 3 large; any other value is reset to 1 in place):
  // 68, 80 or 100 percent, truncated, then made even.
  static int FontHeightFor(int systemFontHeight, int16_t* sizeSetting);
  // A value in the document's displayed decimal places: the integer part
  // right-aligned in 7 - decimals characters (8 without decimals), at least
  // one space before it, "-" in place of the space before a negative value;
  // at most 6 significant digits.
  static std::u16string FormatValue(double value, int decimals);
  // An angle or a plain number: one decimal, the integer part in 6
  // characters, no sign.
  static std::u16string FormatOneDecimal(double value);
  // The size sizing snaps a proposed width to: whole columns (1 to 6) of
  // the cells, at most the screen's width; frame the window's frame widths
  // and heights.
  static SIZE SnapSize(int proposedWidth, int screenWidth, int fontHeight, SIZE frame, int cells);
  // The item codes of an input mode, and its cell count.
  static std::vector<uint16_t> ItemCodesOf(int mode);
  static ItemKind KindOf(uint16_t code);

  // Lays the cells out for an input mode.
  void LayoutForMode(int mode);
  // The size snapping gives a proposed window width.
  SIZE SnapWindowWidth(int proposedWidth) const;

 private:
  struct Cell {
    int x = 0;
    int y = 0;
  };
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void Paint();
  void ResizeToFit();
  // Columns by the client width, and each cell's place, row by row.
  void PlaceCells();
  SIZE FrameSize() const;
  void KeepOnScreen();
  void ComputeMeasures(const uint8_t* record);
  // The item's text: its user value by kind.
  std::u16string ValueText(const Item& item) const;
  int Decimals() const;
  bool IsSimple() const { return simple_ != 0; }
  int16_t* FontSizeSetting() const;
  void Redraw();

  CDravControlApp* owner_;
  HWND hwnd_ = nullptr;
  CDravDoc* document_ = nullptr;
  int fontHeight_ = kFallbackFontHeight;
  int columns_ = 1;
  int mode_ = 1;
  int simple_ = 0;
  std::vector<Item> items_;
  // The cell of the mouse pair and of each item.
  Cell mouseCell_{};
  std::vector<Cell> itemCells_;
  // The cell number (from 1) of each item.
  std::vector<int> itemCellNumbers_;
  int32_t mouseX_ = 0;
  int32_t mouseY_ = 0;
  int measuring_ = 0;
  int dragging_ = 0;
  POINT grab_{};
  int cellCount_ = 1;
  RECT screen_{};
  std::optional<int32_t> lastValue_;
  std::optional<POINT> lastPoint_;
  std::vector<uint8_t> lastRecord_;
};
