// One drawing session on a pane's figure-store view: while the object lives,
// the store draws figure records into the pane (its paint context while it
// paints, else a context of its window) through the pane's own view, so
// with the pane's mapping, planes, background and drawing mode, anywhere in
// its client area.
//
// Feedback drawing switches the view into the store's reversible mode in a
// colour. When the session ends (also when drawing threw) the view leaves
// the reversible mode, takes back the drawing mode it had, and the store
// gets back the output it had before.
#pragma once

#include <cstdint>

#include "bwfdm/FdmTypes.h"
#include "win/Gdi.h"

class CEditPane;

class PaneFigureView {
 public:
  // Nothing opens without a window or a store view of the pane.
  explicit PaneFigureView(CEditPane* pane);
  ~PaneFigureView();
  PaneFigureView(const PaneFigureView&) = delete;
  PaneFigureView& operator=(const PaneFigureView&) = delete;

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
  int keptOutput_ = 0;
  int32_t mode_ = 0;
  bool feedback_ = false;
};
