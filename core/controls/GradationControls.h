// The gradation bar: a strip of stop markers above a preview of the
// gradation of its own transition colour table. Clicking between markers
// adds a stop with the current colour, dragging moves it, dragging it onto
// either end merges it into the start or end colour, right-clicking
// removes it. The table's notification window is the bar's window, so
// every change of the table reaches the bar as one of the table's five
// registered messages.
#pragma once

#include <memory>

#include "ControlNumbers.h"
#include "Gradation.h"
#include "TransitionColorTable.h"

// Marker 0 is the start colour (the table's second colour, position 0),
// markers 1 to n the transition colours in the table's order, marker
// n + 1 the end colour (the table's first colour, position 100). The
// selected marker is reported with event 2 (a 16-bit marker) and as the
// accessibility selection of child marker + 1; each change of the table
// fires event 1, or is counted while updates are suspended, when nothing
// is repainted either.
class BWGradationBar10 : public CBxNumberedCtrl<BWGradationBar10> {
 public:
  static constexpr int kMarkerBandHeight = 23;
  static constexpr int kMaxTransitionColors = 99;
  static constexpr LONG kMinWidth = 30;
  static constexpr LONG kMinHeight = 40;

  BWGradationBar10();
  ~BWGradationBar10() override;
  static std::span<const Entry> Numbers();
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  CBxAccessible& Accessible() override;
  // Reads the stock properties under the control's version; the bar keeps
  // nothing of its own, and nothing is written.
  void DoPropExchange(CPropExchange* px) override;

  int CurrentStop() const { return stop_; }
  bool Dragging() const { return dragging_; }
  CBxTransitionColorTable& Table() { return table_; }
  // Suspends or resumes repaints and change events; the changes counted
  // while suspended are kept in SuspendedChanges.
  void SuspendUpdates(bool suspended) { suspended_ = suspended; }
  int SuspendedChanges() const { return suspendedChanges_; }

  // Layout in client coordinates: the x of a position, the position of a
  // point (-1 outside the client area), the preview area below the marker
  // strip and the rectangle the gradation is drawn into.
  LONG MarkerX(LONG position) const;
  int PositionAt(POINT point) const;
  RECT PreviewArea() const;
  RECT GradationRect() const;
  // The first transition colour at the position, else the first within 1
  // of it; 0 when none (the start and end markers are never found).
  int MarkerAtPosition(int position) const;
  int MarkerCount() const { return table_.Count() + 2; }
  LONG MarkerPosition(int marker) const;
  COLORREF MarkerColor(int marker) const;
  bool ShowsSelection() const { return showSelection_ != FALSE; }

  // Selects a marker: false out of range; an unchanged one is answered
  // true without anything told.
  bool SelectMarker(int marker);
  // What the accessible object changes for the user: a transition colour
  // moved to a position (0 and 100 merge it into the start or end colour),
  // and the marker at a position selected or a stop added there.
  bool MoveMarkerTo(int marker, int position);
  bool SelectOrAddAt(int position);

 private:
  HRESULT GetStartColor(VARIANT* value);
  HRESULT PutStartColor(const VARIANT& value);
  HRESULT GetEndColor(VARIANT* value);
  HRESULT PutEndColor(const VARIANT& value);
  HRESULT GetTable(VARIANT* value);
  HRESULT GetShowSelection(VARIANT* value);
  HRESULT PutShowSelection(const VARIANT& value);
  HRESULT CallSelectedMarker(const std::vector<VARIANT>& args, VARIANT* result);
  HRESULT CallSetMarkerColor(const std::vector<VARIANT>& args, VARIANT* result);
  HRESULT CallSelectMarker(const std::vector<VARIANT>& args, VARIANT* result);
  HRESULT CallRepaint(const std::vector<VARIANT>& args, VARIANT* result);
  HRESULT CallMarkerColor(const std::vector<VARIANT>& args, VARIANT* result);

  // The table's messages; false for any other message.
  bool OnTableMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void ReportStop();
  void Changed();
  // Invalidates with erase: the whole client area, or the preview area.
  void Repaint(bool whole);
  void RepaintMarkerBand();
  bool Quiet() const { return suspended_ || dragging_; }

  void Paint();
  void PaintPreview(HDC dc);
  void PaintMarkers(HDC dc);
  void DrawMarker(HDC dc, LONG position, bool selected) const;

  void OnButtonDown(POINT point);
  void OnMouseMove(POINT point);
  void OnButtonUp();
  void OnRightButtonUp(POINT point);
  void EndDrag();
  bool PrepareBackground();
  // The dragged marker over the background image, copied to the window,
  // and the preview redrawn.
  void ShowDrag(LONG position);
  // Merges a transition colour into the start or end colour (when asked)
  // and removes it.
  void MergeIntoEnd(int marker, bool atEnd, bool takeColour);

  CBxTransitionColorTable table_;
  int stop_ = 0;
  BOOL showSelection_ = TRUE;
  bool dragging_ = false;
  bool moved_ = false;
  HBITMAP background_ = nullptr;
  bool suspended_ = false;
  int suspendedChanges_ = 0;
  std::unique_ptr<CBxAccessible> accessible_;
};
