// The gradation bar, and the gradation edit beside it. Both keep a
// transition colour table whose notification window is their own window,
// so the table's five registered messages reach them.
#pragma once

#include "BWGradationEdit10.h"
#include "ControlNumbers.h"
#include "Gradation.h"
#include "TransitionColorTable.h"

// The bar of a transition colour table: stop 0 is the second colour, stops
// 1 to count the transition colours, stop count + 1 the first colour. The
// current stop is reported with event 2 (a 16-bit stop) and as the
// accessibility selection of child stop + 1; each change fires event 1,
// or is counted while updates are suspended, when nothing is repainted.
class BWGradationBar10 : public CBxNumberedCtrl<BWGradationBar10> {
 public:
  static constexpr int kMarkerBandHeight = 23;
  static std::span<const Entry> Numbers();
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  int CurrentStop() const { return stop_; }
  CBxTransitionColorTable& Table() { return table_; }
  // Suspends or resumes repaints and change events; the changes counted
  // while suspended are kept in SuspendedChanges.
  void SuspendUpdates(bool suspended) { suspended_ = suspended; }
  int SuspendedChanges() const { return suspendedChanges_; }

 private:
  HRESULT GetSecondColor(VARIANT* value);
  HRESULT PutSecondColor(const VARIANT& value);
  HRESULT GetFirstColor(VARIANT* value);
  HRESULT PutFirstColor(const VARIANT& value);
  HRESULT GetTable(VARIANT* value);
  HRESULT GetMarkerBand(VARIANT* value);
  HRESULT PutMarkerBand(const VARIANT& value);
  HRESULT CallCurrentStop(const std::vector<VARIANT>& args, VARIANT* result);
  HRESULT CallSetStopColor(const std::vector<VARIANT>& args, VARIANT* result);
  HRESULT CallSelectStop(const std::vector<VARIANT>& args, VARIANT* result);
  HRESULT CallRepaint(const std::vector<VARIANT>& args, VARIANT* result);
  HRESULT CallStopColor(const std::vector<VARIANT>& args, VARIANT* result);

  // The table's messages; false for any other message.
  bool OnTableMessage(UINT message, WPARAM wParam, LPARAM lParam);
  COLORREF StopColor(int stop) const;
  void ReportStop();
  void Changed();
  // Invalidates with erase: the whole client area, or below the marker
  // band.
  void Repaint(bool whole);
  void RepaintMarkerBand();

  CBxTransitionColorTable table_;
  int stop_ = 0;
  LONG markerBand_ = 0;
  bool suspended_ = false;
  int suspendedChanges_ = 0;
};
