// The handle overlays: the handles of a selection slot's figures, drawn as
// cells of the component's handle bitmaps by exclusive-or and recorded in
// the pane's handle list of the overlay (HandleList.h), so that the modes
// can hit-test them.
//
// Drawing with drawn 1 empties the list, computes the handles, records each
// and draws it; drawing with drawn 0 draws the recorded handles again (which
// takes them off) and empties the list. So each pane takes off exactly what
// it put on. Handles are drawn only for the program's current document, for
// a selection that holds figures, in a pane that shows the selection's page
// of the document's own page set.
//
// Handle sizes in the lists are document lengths of pixel sizes at the
// pane's zoom; positions map to client pixels through the pane's linear
// transform (overlay::PixelTransform).
//
// Cells by class (bitmap, cell, placement of its upper left corner):
// - CResizeHandleOverlay, list 1, type 0: 382, a 7 x 7 filled square
//   (column 7 on dark panes), at (x - 4, y - 4); eight handles around the
//   Region enlarged by a = 12 pixels: 0 (right + a, bottom + a), 1 (left - a,
//   top - a), 2 (right + a, top - a), 3 (left - a, bottom + a), 4 (right +
//   a, mid y), 5 (left - a, mid y), 6 (mid x, bottom + a), 7 (mid x, top -
//   a), mid = (low + high + 1) / 2.
// - CRotationHandleOverlay, list 2, type 7: 384, a 13 x 13 corner arc
//   (column 26 on dark panes) at (x - 6, y - 6); the Region's corners
//   enlarged by 10 pixels: 0 lower right, 1 upper left, 2 upper right,
//   3 lower left.
// - CShearHandleOverlay, list 3, type 9: 386, the 11 x 3 bar for handles 0
//   (mid x, bottom + a) and 1 (mid x, top - a), the 3 x 11 bar for 2
//   (right + a, mid y) and 3 (left - a, mid y), centred; a = 10 pixels,
//   mid = (low + high + 0.5) / 2 truncated.
// - CParameterHandleOverlay, list 6, type 1: 388, a 7 x 7 hollow square
//   (column 7 on dark panes) at (x - 3, y - 3); the parameter points of the
//   one selected special figure.
// - CCentreMarkerOverlay, list 5, type 8: 387, a 13 x 13 target (column 13
//   on dark panes) at (x - 6, y - 6); one handle at its point.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "view/HandleList.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/OverlayDrawing.h"

class CSelection;
class CSelectionItem;

class CHandleOverlay : public CModeOverlay {
 public:
  // The handle list table's indices of the overlays.
  static constexpr int kSelectionList = 0;
  static constexpr int kResizeList = 1;
  static constexpr int kRotationList = 2;
  static constexpr int kShearList = 3;
  static constexpr int kCentreList = 5;
  static constexpr int kParameterList = 6;

  CHandleOverlay(CDravDoc* document, int16_t page, int slot, int listIndex);

  // Only for the document's active pane and a nonzero flag.
  void OnPanePainted(CEditPane* pane, int flag) override;
  // An exception invalidates the pane with its rulers and scroll bars and
  // passes on; the pane's paint handler takes it.
  void Draw(CEditPane* pane) override;
  // Only for the program's current document, on the view's focus pane, and
  // only while ArePaneHandlesDrawn answers 0 for it.
  void Show() override;
  int IsBoundToSelection() override { return 1; }

  // The handle bitmap the overlay draws from.
  virtual unsigned LoadBitmap() = 0;
  virtual void SetPaneHandlesDrawn(CEditPane* pane, int drawn) {}
  virtual int ArePaneHandlesDrawn(CEditPane* pane) { return IsShown() ? 1 : 0; }
  virtual void ChooseBitmapColumn(int backgroundIndex) = 0;
  // Stores the handle size in the pane's list.
  virtual void SetHandleSize() = 0;
  virtual void DrawHandle(const HandleItem& item) = 0;
  // Computes, records and draws the handles of the selection.
  virtual void DrawSelectionHandles(CSelection* selection) = 0;
  // Draws the recorded handles of the pane again.
  virtual void EraseRecordedHandles();
  virtual void PrepareTransform(CEditPane* pane);

  int GetSlot() const { return slot_; }
  int GetListIndex() const { return listIndex_; }

 protected:
  // Whether the overlay draws into the pane for the selection (null when
  // the slot has none).
  virtual bool CanDrawFor(CEditPane* pane, CSelection* selection);
  // Records a handle in the pane's list and draws it; answers the item.
  HandleItem* PlaceHandle(FDMPOINT point, int32_t type, int16_t index, int16_t figure);
  // The list of the overlay in the pane being drawn.
  CHandleList* List() const;
  // The pane's document length of pixels (the pane being drawn).
  int32_t DocLength(int pixels) const;
  // The selection's Region; false without one.
  static bool RegionOf(CSelection* selection, FDMRECT* region);
  // Sets the list's size from a size in pixels.
  void SetListSizeInPixels(int width, int height);
  // Copies a cell of the bitmap with its upper left corner at the client
  // point of point less the offset.
  void CopyCellAt(FDMPOINT point, int cellX, int cellY, int width, int height, int offsetX,
                  int offsetY);

  CEditPane* Pane() const { return pane_; }
  HandleListTable* Table() const { return table_; }
  overlay::BitmapDrawing* Drawing() const { return drawing_; }
  const overlay::PixelTransform& Transform() const { return *transform_; }
  int Column() const { return column_; }
  void SetColumn(int column) { column_ = column; }
  int IsDrawingLocked() const { return locked_; }
  void SetDrawingLocked(int locked) { locked_ = locked; }

 private:
  int slot_;
  int listIndex_;
  // The state of one draw.
  CEditPane* pane_ = nullptr;
  HandleListTable* table_ = nullptr;
  overlay::BitmapDrawing* drawing_ = nullptr;
  std::optional<overlay::PixelTransform> transform_;
  int column_ = 0;
  int locked_ = 0;
};

// The handles that the four plain handle overlays and the centre marker
// share: one cell per handle, chosen by the handle's direction.
class CPlainHandleOverlay : public CHandleOverlay {
 public:
  // A kind of plain handle: its bitmap, the handle size in pixels and the
  // column offset of dark panes.
  struct Look {
    unsigned bitmap;
    int pixelsX;
    int pixelsY;
    int darkColumn;
  };

  CPlainHandleOverlay(CDravDoc* document, int16_t page, int slot, int listIndex, const Look& look)
      : CHandleOverlay(document, page, slot, listIndex), look_(look) {}
  unsigned LoadBitmap() override { return look_.bitmap; }
  void ChooseBitmapColumn(int backgroundIndex) override;
  void SetHandleSize() override;

 private:
  Look look_;
};

class CResizeHandleOverlay : public CPlainHandleOverlay {
 public:
  CResizeHandleOverlay(CDravDoc* document, int16_t page, int slot);
  void DrawHandle(const HandleItem& item) override;
  void DrawSelectionHandles(CSelection* selection) override;
};

class CRotationHandleOverlay : public CPlainHandleOverlay {
 public:
  CRotationHandleOverlay(CDravDoc* document, int16_t page, int slot);
  void DrawHandle(const HandleItem& item) override;
  void DrawSelectionHandles(CSelection* selection) override;
};

class CShearHandleOverlay : public CPlainHandleOverlay {
 public:
  CShearHandleOverlay(CDravDoc* document, int16_t page, int slot);
  void DrawHandle(const HandleItem& item) override;
  void DrawSelectionHandles(CSelection* selection) override;
};

class CParameterHandleOverlay : public CPlainHandleOverlay {
 public:
  CParameterHandleOverlay(CDravDoc* document, int16_t page, int slot);
  void DrawHandle(const HandleItem& item) override;
  // Only for exactly one selected figure: its special-figure parameter
  // points at half the document length of the parameter-handle distance.
  void DrawSelectionHandles(CSelection* selection) override;
};

// The marker of the selection's saved centre.
class CCentreMarkerOverlay : public CPlainHandleOverlay {
 public:
  CCentreMarkerOverlay(CDravDoc* document, int16_t page, FDMPOINT point);
  void DrawHandle(const HandleItem& item) override;
  void DrawSelectionHandles(CSelection* selection) override;
  void SetPoint(FDMPOINT point) override { point_ = point; }

 protected:
  // The marker needs no selection.
  bool CanDrawFor(CEditPane* pane, CSelection* selection) override;

 private:
  FDMPOINT point_;
};
