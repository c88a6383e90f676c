// The three drop-down pickers on the drop-down select: a colour of a
// palette, a gradation of a table or a hatching pattern. Each supplies
// its items, draws its box and cells and tells its container of a new
// current item and of the closing with events of its own; all three fire
// event 1 just before the grid opens.
#pragma once

#include <string>

#include "ColorPalette.h"
#include "ControlNumbers.h"
#include "DropDownSelect.h"
#include "GradationTable.h"
#include "HatchPatternStore.h"
#include "TransitionColorTable.h"
#include "bwgci/GciContext.h"

// The graphics context a picker draws through while it paints: made and
// attached at the start of a paint, freed at its end.
class CBxPickerPaintContext {
 public:
  ~CBxPickerPaintContext() { End(); }
  void Begin(HDC dc);
  void End();
  HGCI Context() const { return context_; }

 private:
  HGCI context_ = nullptr;
};

// The drop-down colour picker: the colours of a palette, with an optional
// special first item ("変更しない" by default: leave the colour as it is),
// and the current colour, which is the current item's or one that no
// item holds.
class BWDropDownColorSelect10 : public CBxNumberedCtrl<BWDropDownColorSelect10, CBxDropDownSelect> {
 public:
  BWDropDownColorSelect10();
  static std::span<const Entry> Numbers();
  int GetItemCount() const override;
  // The special text for the special item, else the colour's red, green
  // and blue.
  std::u16string GridItemName(int index) const override;
  // The special text, the current colour's red, green and blue, or
  // nothing.
  std::u16string BoxValue() const override;
  // The current colour; -1 for none (or the special item).
  LONG CurrentColor() const { return colour_; }
  bool SpecialOn() const { return Grid().SpecialFirstCell(); }
  // Closing with no item while none was current at the opening brings the
  // colour of the opening back.
  void CloseUp(int index, bool chosen) override;
  LONG GetGridMargin() const override { return 1; }
  void DrawBox(HDC dc, const RECT& box) override;
  void DrawItem(HDC dc, int index, const RECT& cell, bool hot) override;
  // White.
  void DrawGridBackground(HDC dc, const RECT& rect) override;
  // Loads the grid settings and "Unchangeable" (the special item).
  void DoPropExchange(CPropExchange* px) override;

 protected:
  void OnBeforeDropDown() override;
  void OnSelChanged(int oldIndex, int newIndex) override;
  void OnCloseUp(int index, bool chosen) override;

 private:
  HRESULT GetList(VARIANT* value);
  HRESULT PutList(const VARIANT& value);
  HRESULT GetSelected(VARIANT* value);
  HRESULT PutSelected(const VARIANT& value);
  HRESULT GetSpecialOn(VARIANT* value);
  HRESULT PutSpecialOn(const VARIANT& value);
  HRESULT GetSpecialText(VARIANT* value);
  HRESULT PutSpecialText(const VARIANT& value);
  HRESULT CallRefresh(const std::vector<VARIANT>& args, VARIANT* result);
  HRESULT CallSetColor(const std::vector<VARIANT>& args, VARIANT* result);
  HRESULT CallGetColor(const std::vector<VARIANT>& args, VARIANT* result);
  int Special() const { return SpecialOn() ? 1 : 0; }
  // The palette colour of an item; -1 for the special item or none.
  LONG ColorAt(int index) const;
  BOOL SetColor(LONG colour);

  core::CBxColorPalette palette_;
  LONG colour_ = -1;
  LONG colourAtOpen_ = -1;
  CString specialText_;
};

// The drop-down gradation picker: the gradations of a table, drawn in the
// control's colours in the box and black to white in the cells.
class BWDropDownGradationSelect10
    : public CBxNumberedCtrl<BWDropDownGradationSelect10, CBxDropDownSelect> {
 public:
  BWDropDownGradationSelect10();
  static std::span<const Entry> Numbers();
  int GetItemCount() const override { return static_cast<int>(list_.Count()); }
  // "グラデーション" and the cell's number.
  std::u16string GridItemName(int index) const override;
  std::u16string BoxValue() const override;
  LONG GetGridMargin() const override { return 1; }
  void OnPaintBegin(HDC dc) override { paint_.Begin(dc); }
  void OnPaintEnd(HDC dc) override { paint_.End(); }
  // The current gradation in the control's colours inside the box moved in
  // by 1 pixel, framed in the button face.
  void DrawBox(HDC dc, const RECT& box) override;
  // The item's gradation black to white inside the cell moved in by 1
  // pixel; the hot cell framed in the highlight colour.
  void DrawItem(HDC dc, int index, const RECT& cell, bool hot) override;
  // Loads the grid settings.
  void DoPropExchange(CPropExchange* px) override { LoadGridSettings(px); }
  // The kind (1 to 5) of the current gradation; 0 without a current one.
  int CurrentKind() const { return list_.KindAt(GetCurSel()); }
  // Gives the current gradation that kind when it differs and lies within
  // 1 to 5, repainting the box; false when nothing changed.
  bool SetCurrentKind(int kind);

 protected:
  void OnBeforeDropDown() override { StockPart().FireEvent(1, PTS_NONE); }
  // Event 3: the old and the new item number.
  void OnSelChanged(int oldIndex, int newIndex) override;
  // Event 2: the item number and whether the user chose.
  void OnCloseUp(int index, bool chosen) override;

 private:
  HRESULT GetSelected(VARIANT* value);
  HRESULT PutSelected(const VARIANT& value);
  HRESULT GetSecondColor(VARIANT* value);
  HRESULT PutSecondColor(const VARIANT& value);
  HRESULT GetFirstColor(VARIANT* value);
  HRESULT PutFirstColor(const VARIANT& value);
  HRESULT GetList(VARIANT* value);
  HRESULT PutList(const VARIANT& value);
  HRESULT GetGradation(VARIANT* value);
  HRESULT PutGradation(const VARIANT& value);
  HRESULT CallRefresh(const std::vector<VARIANT>& args, VARIANT* result);

  core::CxbwGradationTable list_;
  CBxTransitionColorTable gradation_;
  CBxPickerPaintContext paint_;
};

// The drop-down hatching-pattern picker: the 90 stock patterns, the user
// patterns of its table or both (its view 0, 1 or 2).
class BWDropDownHatchingPatternSelect10
    : public CBxNumberedCtrl<BWDropDownHatchingPatternSelect10, CBxDropDownSelect> {
 public:
  static constexpr int kBuiltInPatterns = 90;
  // The first picker of the process makes the graphics context all of
  // them draw their patterns with, the last one frees it.
  BWDropDownHatchingPatternSelect10();
  ~BWDropDownHatchingPatternSelect10() override;
  static std::span<const Entry> Numbers();
  // The shared graphics context drawing on the device context: the device
  // context is attached when the context has none; null without the
  // context or while it draws on another device context.
  static HGCI GetSharedContext(HDC dc);
  int GetItemCount() const override;
  // The stock or user pattern name and number of the cell's pattern.
  std::u16string GridItemName(int index) const override;
  std::u16string BoxValue() const override;
  int Current() const { return GetCurSel(); }
  // 0 to 2; FALSE for others. A change refreshes.
  BOOL SetPatternKind(LONG kind);
  // Closes an open grid with the item current when it opened, brings the
  // current index back within the items (the last item when it lies past
  // the end, without repaint), tells accessibility clients of the grid's
  // new order and repaints the box.
  void Refresh();
  LONG GetGridMargin() const override { return 1; }
  void OnPaintBegin(HDC dc) override;
  void OnPaintEnd(HDC dc) override;
  // The current pattern in the control's fore and back colours.
  void DrawBox(HDC dc, const RECT& box) override;
  // The pattern in black on white inside the cell; the hot cell framed in
  // the highlight colour.
  void DrawItem(HDC dc, int index, const RECT& cell, bool hot) override;
  // Loads the grid settings and "View".
  void DoPropExchange(CPropExchange* px) override;

 protected:
  void OnBeforeDropDown() override { StockPart().FireEvent(1, PTS_NONE); }
  // Event 3 with the old and the new pattern number.
  void OnSelChanged(int oldIndex, int newIndex) override;
  // Event 2: the pattern number and whether the user chose.
  void OnCloseUp(int index, bool chosen) override;

 private:
  static constexpr LONG kCellSize = 32;
  // The pattern number of an item (0 for none).
  LONG NumberOf(int index) const;
  void DrawSwatch(HGCI context, int index, const RECT& rect, COLORREF fore, COLORREF back) const;

  HRESULT GetPatterns(VARIANT* value);
  // Copies a live pattern table (nothing while the grid is open) and makes
  // the first item current.
  HRESULT PutPatterns(const VARIANT& value);
  HRESULT GetPatternKind(VARIANT* value);
  HRESULT PutPatternKind(const VARIANT& value);
  HRESULT GetCount(VARIANT* value);
  HRESULT GetSelectedValue(VARIANT* value);
  HRESULT PutSelectedValue(const VARIANT& value);
  HRESULT GetForeColor(VARIANT* value);
  HRESULT GetBackColor(VARIANT* value);
  HRESULT CallRefresh(const std::vector<VARIANT>& args, VARIANT* result);

  core::HatchPatternStore patterns_;
  LONG kind_ = 0;
  HGCI painting_ = nullptr;
};
