#include "GradationControls.h"

#include "AccessibilityEvents.h"
#include "win/Paint.h"
#include "win/WinEvents.h"

// ---- the gradation bar ----

std::span<const BWGradationBar10::Entry> BWGradationBar10::Numbers() {
  using C = BWGradationBar10;
  static const Entry numbers[] = {
      {1, &C::GetSecondColor, &C::PutSecondColor},
      {2, &C::GetFirstColor, &C::PutFirstColor},
      {3, &C::GetTable},
      {9, &C::GetMarkerBand, &C::PutMarkerBand},
      {4, nullptr, nullptr, &C::CallCurrentStop},
      {5, nullptr, nullptr, &C::CallSetStopColor},
      {6, nullptr, nullptr, &C::CallSelectStop},
      {7, nullptr, nullptr, &C::CallRepaint},
      {8, nullptr, nullptr, &C::CallStopColor},
  };
  return numbers;
}

LRESULT BWGradationBar10::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (HWND hwnd = GetSafeHwnd(); hwnd && !table_.GetNotifyWindow()) table_.SetNotifyWindow(hwnd);
  OnTableMessage(message, wParam, lParam);
  return CBxNumberedCtrl::WindowProc(message, wParam, lParam);
}

bool BWGradationBar10::OnTableMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const BxTransitionMessages& m = TransitionMessages();
  const int count = table_.Count();
  HWND hwnd = GetSafeHwnd();
  if (message == m.copy || message == m.addColor) {
    if (message == m.addColor) {
      // The table appended the colour after its last transition colour:
      // its child id is the new count + 1, the stop the bar moves to next.
      // Announced only as the user's event flags allow.
      if (hwnd) RaiseWinEventIfEnabled(EVENT_OBJECT_CREATE, hwnd, OBJID_CLIENT, count + 1);
    }
    stop_ = count;
    ReportStop();
    Changed();
    Repaint(true);
    return true;
  }
  if (message == m.removeColor) {
    if (stop_ == count + 2) --stop_;
    if (stop_ >= static_cast<int>(wParam)) ReportStop();
    Changed();
    Repaint(true);
    return true;
  }
  if (message == m.removeAll) {
    if (stop_ != 0) {
      stop_ = 0;
      ReportStop();
    }
    Changed();
    Repaint(true);
    return true;
  }
  if (message == m.colorInfoChanged) {
    const auto kind = static_cast<int>(wParam);
    if (kind == 0) {
      BxRaiseControlEvent(EVENT_OBJECT_VALUECHANGE, hwnd, 1);
    } else if (kind == 1) {
      BxRaiseControlEvent(EVENT_OBJECT_VALUECHANGE, hwnd, count + 2);
    } else if (kind == 2 || kind == 3) {
      int position = count + 1;
      for (int i = 0; i < count; ++i) {
        if (table_.GetAt(i + 1)->Color() == static_cast<COLORREF>(lParam)) {
          position = i + 1;
          break;
        }
      }
      BxRaiseControlEvent(kind == 2 ? EVENT_OBJECT_VALUECHANGE : EVENT_OBJECT_NAMECHANGE, hwnd,
                          position + 1);
    }
    Changed();
    Repaint(kind == 3);
    return true;
  }
  return false;
}

COLORREF BWGradationBar10::StopColor(int stop) const {
  if (stop <= 0) return table_.SecondColor();
  if (stop > table_.Count()) return table_.FirstColor();
  return table_.GetAt(stop)->Color();
}

void BWGradationBar10::ReportStop() {
  StockPart().FireEvent(2, PTS_I2, stop_);
  BxRaiseControlEvent(EVENT_OBJECT_SELECTION, GetSafeHwnd(), stop_ + 1);
}

void BWGradationBar10::Changed() {
  if (suspended_) {
    ++suspendedChanges_;
    return;
  }
  StockPart().FireEvent(1, PTS_NONE);
}

void BWGradationBar10::Repaint(bool whole) {
  HWND hwnd = GetSafeHwnd();
  if (suspended_ || !hwnd) return;
  RECT area{};
  ::GetClientRect(hwnd, &area);
  if (!whole) area.top = kMarkerBandHeight;
  ::InvalidateRect(hwnd, &area, TRUE);
}

void BWGradationBar10::RepaintMarkerBand() {
  HWND hwnd = GetSafeHwnd();
  if (suspended_ || !hwnd) return;
  RECT band{};
  ::GetClientRect(hwnd, &band);
  band.bottom = kMarkerBandHeight;
  ::InvalidateRect(hwnd, &band, TRUE);
}

HRESULT BWGradationBar10::GetSecondColor(VARIANT* value) {
  *value = BxLongVariant(static_cast<LONG>(table_.SecondColor()));
  return S_OK;
}

HRESULT BWGradationBar10::PutSecondColor(const VARIANT& value) {
  const auto colour = static_cast<COLORREF>(BxVariantLong(value));
  if (colour == table_.SecondColor()) return S_OK;
  table_.SetSecondColor(colour);
  Repaint(true);
  return S_OK;
}

HRESULT BWGradationBar10::GetFirstColor(VARIANT* value) {
  *value = BxLongVariant(static_cast<LONG>(table_.FirstColor()));
  return S_OK;
}

HRESULT BWGradationBar10::PutFirstColor(const VARIANT& value) {
  const auto colour = static_cast<COLORREF>(BxVariantLong(value));
  if (colour == table_.FirstColor()) return S_OK;
  table_.SetFirstColor(colour);
  Repaint(true);
  return S_OK;
}

HRESULT BWGradationBar10::GetTable(VARIANT* value) {
  *value = BxObjectVariant(&table_);
  return S_OK;
}

HRESULT BWGradationBar10::GetMarkerBand(VARIANT* value) {
  *value = BxLongVariant(markerBand_);
  return S_OK;
}

HRESULT BWGradationBar10::PutMarkerBand(const VARIANT& value) {
  const LONG band = BxVariantLong(value);
  if (band == markerBand_) return S_OK;
  markerBand_ = band;
  RepaintMarkerBand();
  return S_OK;
}

HRESULT BWGradationBar10::CallCurrentStop(const std::vector<VARIANT>&, VARIANT* result) {
  *result = BxShortVariant(static_cast<SHORT>(stop_));
  return S_OK;
}

HRESULT BWGradationBar10::CallSetStopColor(const std::vector<VARIANT>& args, VARIANT*) {
  const auto colour = static_cast<COLORREF>(BxArgLong(args, 0));
  if (stop_ == 0) {
    table_.SetSecondColor(colour);
  } else if (stop_ > table_.Count()) {
    table_.SetFirstColor(colour);
  } else {
    table_.GetAt(stop_)->SetColor(colour);
  }
  Repaint(true);
  return S_OK;
}

HRESULT BWGradationBar10::CallSelectStop(const std::vector<VARIANT>& args, VARIANT* result) {
  const LONG stop = BxArgLong(args, 0, -1);
  if (stop < 0 || stop > table_.Count() + 1) {
    *result = BxLongVariant(0);
    return S_OK;
  }
  stop_ = static_cast<int>(stop);
  ReportStop();
  RepaintMarkerBand();
  *result = BxLongVariant(1);
  return S_OK;
}

HRESULT BWGradationBar10::CallRepaint(const std::vector<VARIANT>&, VARIANT*) {
  Repaint(true);
  return S_OK;
}

HRESULT BWGradationBar10::CallStopColor(const std::vector<VARIANT>&, VARIANT* result) {
  *result = BxLongVariant(static_cast<LONG>(StopColor(stop_)));
  return S_OK;
}
