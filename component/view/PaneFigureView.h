// One drawing session of a pane's figure-store view: while the object lives,
// a view of the document's page set shows the pane's current page at the
// pane's zoom and scroll position, with the pane's planes, background and
// drawing mode, and draws into the pane window's device context.
//
// Feedback drawing switches the view into the store's reversible mode in a
// colour; the session switches it back (and releases the view and the
// device context) when it ends, also when drawing threw.
#pragma once

#include <cstdint>

#include "bwfdm/FdmTypes.h"
#include "win/Gdi.h"

class CEditPane;

class PaneFigureView {
 public:
  // Nothing opens without a window, a store or a view of the page set.
  explicit PaneFigureView(CEditPane* pane);
  ~PaneFigureView();
  PaneFigureView(const PaneFigureView&) = delete;
  PaneFigureView& operator=(const PaneFigureView&) = delete;

  bool IsOpen() const { return view_ != 0; }
  HFDM GetStore() const { return store_; }
  int GetView() const { return view_; }
  HDC GetDC() const { return dc_; }

  // Reversible drawing in colour until the session ends.
  void BeginFeedback(COLORREF colour);
  // The store's view drawing mode for the records drawn next.
  void SetDrawingMode(int mode);
  // The store's answer; 0 when the session is not open.
  int Draw(const uint8_t* record);
  int DrawRecords(const uint8_t* const* records, int count);

 private:
  CEditPane* pane_;
  HFDM store_ = nullptr;
  int view_ = 0;
  HDC dc_ = nullptr;
  HANDLE previousOutput_ = nullptr;
  bool feedback_ = false;
};
