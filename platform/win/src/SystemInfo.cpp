/*
 * Answers questions about system colours, metrics and parameters from fixed tables, with a little
 * process-wide state laid over them. The colour calls share one locked record, so a brush handed
 * out earlier follows a later SetSysColors. GetSystemMetrics looks at the overrides set through
 * BwSetSystemMetric first and falls back to the built-in table. SystemParametersInfoW keeps just
 * the wheel setting and builds its other answers from constants. Each piece of state is a
 * function-local static, built on first use, so these calls also work while other static objects
 * are being constructed.
 */
#include "win/SystemInfo.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "GdiObjects.h"
#include "win/Font.h"
#include "win/Geometry.h"

namespace {

// The classic desktop scheme, by COLOR_* index.
constexpr std::array<COLORREF, 25> kDefaultSysColors = {
    RGB(212, 208, 200),  // COLOR_SCROLLBAR
    RGB(58, 110, 165),   // COLOR_BACKGROUND
    RGB(10, 36, 106),    // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(212, 208, 200),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(212, 208, 200),  // COLOR_ACTIVEBORDER
    RGB(212, 208, 200),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(10, 36, 106),    // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(212, 208, 200),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(212, 208, 200),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(64, 64, 64),     // COLOR_3DDKSHADOW
    RGB(212, 208, 200),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
};

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
constexpr int kTaskBarHeight = 30;
constexpr UINT kDefaultWheelScrollLines = 3;

// The user's wheel setting (SPI_SETWHEELSCROLLLINES), process-wide.
std::atomic<UINT>& WheelScrollLines() {
  static std::atomic<UINT> lines{kDefaultWheelScrollLines};
  return lines;
}

// An index missing here reads as 0 unless it is overridden. SM_CYFULLSCREEN comes to 1024 - 30 -
// 18 = 976: the screen less the task bar and the caption. That 18 repeats the SM_CYCAPTION row, so
// change the two together.
constexpr std::pair<int, int> kMetrics[] = {
    {SM_CXSCREEN, kScreenWidth},
    {SM_CYSCREEN, kScreenHeight},
    {SM_CXVSCROLL, 16},
    {SM_CYHSCROLL, 16},
    {SM_CYCAPTION, 18},
    {SM_CXBORDER, 1},
    {SM_CYBORDER, 1},
    {SM_CXDLGFRAME, 3},
    {SM_CYDLGFRAME, 3},
    {SM_CYVTHUMB, 16},
    {SM_CXHTHUMB, 16},
    {SM_CXICON, 32},
    {SM_CYICON, 32},
    {SM_CXCURSOR, 32},
    {SM_CYCURSOR, 32},
    {SM_CYMENU, 19},
    {SM_CXFULLSCREEN, kScreenWidth},
    {SM_CYFULLSCREEN, kScreenHeight - kTaskBarHeight - 18},
    {SM_CYVSCROLL, 16},
    {SM_CXHSCROLL, 16},
    {SM_CXMIN, 112},
    {SM_CYMIN, 27},
    {SM_CXSIZE, 18},
    {SM_CYSIZE, 18},
    {SM_CXFRAME, 4},
    {SM_CYFRAME, 4},
    {SM_CXDOUBLECLK, 4},
    {SM_CYDOUBLECLK, 4},
    {SM_DBCSENABLED, 1},
    {SM_CXEDGE, 2},
    {SM_CYEDGE, 2},
    {SM_CXSMICON, 16},
    {SM_CYSMICON, 16},
    {SM_CXDRAG, 4},
    {SM_CYDRAG, 4},
    {SM_MOUSEWHEELPRESENT, 1},
    {SM_CXVIRTUALSCREEN, kScreenWidth},
    {SM_CYVIRTUALSCREEN, kScreenHeight},
};

// The colours in force (SetSysColors changes them for the process) and the
// stock brush of each, which follows its colour as Windows' do.
struct SysColours {
  // Guards all three arrays, which must agree: slot i of each belongs to colour index i.
  std::mutex lock;
  std::array<COLORREF, kDefaultSysColors.size()> colours = kDefaultSysColors;
  std::array<std::shared_ptr<win::detail::BrushObject>, kDefaultSysColors.size()> brushes;
  std::array<HBRUSH, kDefaultSysColors.size()> handles{};
};

SysColours& TheSysColours() {
  static SysColours state;
  return state;
}

bool IsSysColorIndex(int index) {
  return index >= 0 && index < static_cast<int>(kDefaultSysColors.size());
}

}  // namespace

DWORD GetSysColor(int index) {
  if (!IsSysColorIndex(index)) return 0;
  SysColours& state = TheSysColours();
  std::lock_guard<std::mutex> hold(state.lock);
  return state.colours[index];
}

// The brush is made on the first request and its handle kept, so repeated calls for one index
// return the same handle. It takes the colour in force at that moment, not the default.
HBRUSH GetSysColorBrush(int index) {
  using namespace win::detail;
  if (!IsSysColorIndex(index)) return nullptr;
  SysColours& state = TheSysColours();
  std::lock_guard<std::mutex> hold(state.lock);
  if (!state.handles[index]) {
    auto b = std::make_shared<BrushObject>();
    b->stock = true;
    b->color = state.colours[index];
    state.brushes[index] = b;
    state.handles[index] = NewBrush(b);
  }
  return state.handles[index];
}

// Pairs are applied in order, so the last value wins for an index listed twice. An index out of
// range is skipped and the call still returns TRUE. A count of 0 succeeds even with null arrays.
BOOL SetSysColors(int count, const INT* elements, const COLORREF* values) {
  if (count < 0 || (count > 0 && (!elements || !values))) return FALSE;
  SysColours& state = TheSysColours();
  std::lock_guard<std::mutex> hold(state.lock);
  for (int i = 0; i < count; ++i) {
    if (!IsSysColorIndex(elements[i])) continue;
    state.colours[elements[i]] = values[i];
    // The existing brush object is recoloured in place, which keeps the cached handle valid. A
    // brush not yet requested needs nothing, since GetSysColorBrush reads the new colour when it
    // makes one.
    if (state.brushes[elements[i]]) state.brushes[elements[i]]->color = values[i];
  }
  return TRUE;
}

namespace {

// The metrics a test set in place of the table's.
struct MetricOverrides {
  std::mutex lock;
  std::vector<std::pair<int, int>> values;
};

MetricOverrides& TheMetricOverrides() {
  static MetricOverrides overrides;
  return overrides;
}

}  // namespace

void BwSetSystemMetric(int index, int value) {
  MetricOverrides& overrides = TheMetricOverrides();
  std::lock_guard<std::mutex> hold(overrides.lock);
  // Dropping the old entry first keeps at most one per index. Without this the lookup, which stops
  // at the first match, would go on returning the older value.
  std::erase_if(overrides.values, [index](const auto& entry) { return entry.first == index; });
  overrides.values.emplace_back(index, value);
}

void BwResetSystemMetrics() {
  MetricOverrides& overrides = TheMetricOverrides();
  std::lock_guard<std::mutex> hold(overrides.lock);
  overrides.values.clear();
}

int GetSystemMetrics(int index) {
  {
    // The inner block releases the lock before the constant table is searched. An override may
    // also name an index the table lacks.
    MetricOverrides& overrides = TheMetricOverrides();
    std::lock_guard<std::mutex> hold(overrides.lock);
    for (const auto& [key, value] : overrides.values) {
      if (key == index) return value;
    }
  }
  for (const auto& [key, value] : kMetrics) {
    if (key == index) return value;
  }
  return 0;
}

BOOL SystemParametersInfoW(UINT action, UINT param, LPVOID out, UINT) {
  // Handled ahead of the null check because this action takes its value from param and needs no
  // buffer.
  if (action == SPI_SETWHEELSCROLLLINES) {
    WheelScrollLines() = param;
    return TRUE;
  }
  if (!out) return FALSE;
  switch (action) {
    case SPI_GETWORKAREA:
      *static_cast<RECT*>(out) = RECT{0, 0, kScreenWidth, kScreenHeight - kTaskBarHeight};
      return TRUE;
    case SPI_GETWHEELSCROLLLINES:
      *static_cast<UINT*>(out) = WheelScrollLines();
      return TRUE;
    case SPI_GETICONTITLELOGFONT: {
      LOGFONTW font{};
      font.lfHeight = -12;
      font.lfWeight = FW_NORMAL;
      font.lfCharSet = SHIFTJIS_CHARSET;
      constexpr std::u16string_view kFace = u"MS UI Gothic";
      // The name is 12 units long and the structure was zeroed, so the terminator is already in
      // place.
      std::copy(kFace.begin(), kFace.end(), font.lfFaceName);
      *static_cast<LOGFONTW*>(out) = font;
      return TRUE;
    }
    default:
      return FALSE;
  }
}

BOOL SystemParametersInfoA(UINT action, UINT param, LPVOID out, UINT winIni) {
  // The wide call would write a LOGFONTW, which is larger than the LOGFONTA a caller of this form
  // passes. The other actions carry no text and can be shared.
  if (action == SPI_GETICONTITLELOGFONT) return FALSE;
  return SystemParametersInfoW(action, param, out, winIni);
}
