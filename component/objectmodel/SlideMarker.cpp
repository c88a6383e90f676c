/*
 * Draws marker strokes straight onto a window with GDI, as line segments for the pen or bursts of
 * random dots for the spray. BeginStroke, ContinueStroke and EndStroke follow the mouse from press
 * to release and share drawing_, start_ and current_; a move without a BeginStroke does nothing. A
 * spray also holds a device context and a timer between moves, and the timer procedure finds its
 * marker through a shared map. Write and Read carry the settings, but not the stroke's state.
 */
#include "objectmodel/SlideMarker.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ctime>

#include "shared/ByteOrder.h"
#include "win/Gdi.h"
#include "win/Input.h"
#include "win/Paint.h"

IMPLEMENT_DYNCREATE(CSlideMarker, CCmdTarget)

namespace {

constexpr std::array<int32_t, 3> kPenWidths = {1, 5, 10};
constexpr std::array<int32_t, 2> kSprayRadii = {5, 10};
constexpr int32_t kThinPenLimit = 2;
constexpr int32_t kThickPenLimit = 7;
// The random numbers the spray takes run from 0 to 32767.
constexpr int32_t kRandomRange = 32767;

// The mask keeps the low 15 bits, so the result stays in range even where std::rand returns larger
// numbers.
int SprayRandom() { return std::rand() & kRandomRange; }

}  // namespace

std::map<uint16_t, CSlideMarker*>& SlideMarkerTimers() {
  static std::map<uint16_t, CSlideMarker*> timers;
  return timers;
}

void SlideMarkerTimerProc(HWND, UINT, UINT_PTR id, DWORD) {
  auto& timers = SlideMarkerTimers();
  auto found = timers.find(static_cast<uint16_t>(id));
  if (found != timers.end()) found->second->Spray();
}

CSlideMarker::CSlideMarker() = default;

CSlideMarker::CSlideMarker(int32_t type, int32_t sizeIndex, uint32_t colour) : colour_(colour) {
  SetType(type);
  if (type_ == kPen) {
    SetPenSizeIndex(sizeIndex);
  } else {
    SetSpraySizeIndex(sizeIndex);
  }
}

// The map holds a bare pointer to this marker, so its entry must go before the object does; a
// later tick would otherwise call Spray on freed memory.
CSlideMarker::~CSlideMarker() {
  StopSprayTimer();
  ReleaseSprayContext();
}

bool CSlideMarker::SetType(int32_t type) {
  if (type != kPen && type != kSpray) return false;
  type_ = type;
  return true;
}

bool CSlideMarker::SetPenSizeIndex(int32_t index) {
  if (index < 1 || index > static_cast<int32_t>(kPenWidths.size())) return false;
  penSizeIndex_ = index;
  penWidth_ = kPenWidths[static_cast<size_t>(index - 1)];
  return true;
}

bool CSlideMarker::SetPenWidth(int32_t width) {
  if (width < 0) return false;
  penWidth_ = width;
  // Only the index is rounded: width 6 gives index 2 but stays 6, so penWidth_ need not be one of
  // kPenWidths.
  penSizeIndex_ = width <= kThinPenLimit ? 1 : width > kThickPenLimit ? 3 : 2;
  return true;
}

bool CSlideMarker::SetSpraySizeIndex(int32_t index) {
  if (index < 1 || index > static_cast<int32_t>(kSprayRadii.size())) return false;
  spraySizeIndex_ = index;
  sprayRadius_ = kSprayRadii[static_cast<size_t>(index - 1)];
  return true;
}

void CSlideMarker::BeginStroke(HWND pane, UINT, int x, int y) {
  if (drawing_) return;
  drawing_ = 1;
  SetCapture(pane);
  start_ = {x, y};
  if (type_ == kPen) {
    current_ = {x, y};
    // drawing_ is already set, which ContinueStroke insists on; this first line runs from the
    // point to itself.
    ContinueStroke(pane, MK_LBUTTON, x, y);
    return;
  }
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  ReleaseSprayContext();
  sprayWindow_ = pane;
  sprayDc_ = GetDC(pane);
  previous_ = current_ = {x, y};
  Spray();
  StartSprayTimer();
}

// With Shift the stroke keeps to the start's column when it went further
// vertically than horizontally, else to its row.
POINT CSlideMarker::Constrained(UINT keys, int x, int y) const {
  // Distances count from start_, not from the last point: with start (10, 10), the mouse at (14,
  // 30) gives (10, 30). Equal distances keep the row.
  if (!(keys & MK_SHIFT)) return {x, y};
  if (std::abs(y - start_.y) > std::abs(x - start_.x)) return {start_.x, y};
  return {x, start_.y};
}

void CSlideMarker::ContinueStroke(HWND pane, UINT keys, int x, int y) {
  if (!(keys & MK_LBUTTON) || !drawing_) return;
  const POINT point = Constrained(keys, x, y);
  if (type_ == kPen) {
    HDC dc = GetDC(pane);
    LOGBRUSH brush{BS_SOLID, colour_, 0};
    // A negative width read from a file draws the thinnest line.
    HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID, static_cast<DWORD>(std::max(penWidth_, 0)),
                            &brush, 0, nullptr);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, current_.x, current_.y, nullptr);
    LineTo(dc, point.x, point.y);
    // A pen still selected into a device context must not be deleted, so the old one goes back
    // first.
    SelectObject(dc, old);
    DeleteObject(pen);
    ReleaseDC(pane, dc);
    current_ = point;
    return;
  }
  StopSprayTimer();
  ReleaseSprayContext();
  sprayWindow_ = pane;
  sprayDc_ = GetDC(pane);
  // The old end is saved before current_ is overwritten, as Spray spreads its dots between the
  // two.
  previous_ = current_;
  current_ = point;
  Spray();
  StartSprayTimer();
}

void CSlideMarker::EndStroke(HWND) {
  drawing_ = 0;
  ReleaseCapture();
  if (type_ != kSpray) return;
  ReleaseSprayContext();
  StopSprayTimer();
}

int CSlideMarker::Spray() {
  if (!sprayDc_) return 0;
  const int dots = spraySizeIndex_ == 1 ? kSmallSprayDots : kLargeSprayDots;
  // A radius read from a file may be anything: it is kept within the
  // random generator's range so that the arithmetic cannot overflow.
  const int64_t r = std::clamp<int64_t>(sprayRadius_, 0, kRandomRange);
  const bool still = current_.x == previous_.x && current_.y == previous_.y;
  int drawn = 0;
  for (int j = 0; j < dots; ++j) {
    // Maps the random number onto -r..r: with r = 5, 0 gives -5, 16383 gives 4 - 5 = -1 and 32767
    // gives 5.
    const int64_t dx = r * SprayRandom() * 2 / kRandomRange - r;
    const int64_t dy = r * SprayRandom() * 2 / kRandomRange - r;
    // Drops the corners of the square: with r = 5 the offset (5, 5) gives 50 > 25. A burst
    // therefore draws at most, not exactly, dots pixels.
    if (dx * dx + dy * dy > r * r) continue;
    int64_t x = current_.x;
    int64_t y = current_.y;
    if (!still) {
      // Dot j lies back from the current end towards the previous one: from 100 to 40 with 30
      // dots, dot 0 is at 100 and dot 15 at 70.
      x += (static_cast<int64_t>(previous_.x) - current_.x) * j / dots;
      y += (static_cast<int64_t>(previous_.y) - current_.y) * j / dots;
    }
    SetPixel(sprayDc_, static_cast<int>(x + dx), static_cast<int>(y + dy), colour_);
    ++drawn;
  }
  return drawn;
}

void CSlideMarker::StartSprayTimer() {
  if (timer_) return;
  // Without a window the system chooses the id, so the map entry can only follow the call. If
  // SetTimer fails, timer_ stays 0 and the spray draws on mouse moves alone.
  timer_ = SetTimer(nullptr, 0, kSprayPeriod, &SlideMarkerTimerProc);
  if (timer_) SlideMarkerTimers()[static_cast<uint16_t>(timer_)] = this;
}

void CSlideMarker::StopSprayTimer() {
  if (!timer_) return;
  KillTimer(nullptr, timer_);
  SlideMarkerTimers().erase(static_cast<uint16_t>(timer_));
  timer_ = 0;
}

void CSlideMarker::ReleaseSprayContext() {
  // ReleaseDC needs the window the context came from, which is why sprayWindow_ is kept beside it.
  if (sprayDc_) ReleaseDC(sprayWindow_, sprayDc_);
  sprayDc_ = nullptr;
  sprayWindow_ = nullptr;
}

std::vector<uint8_t> CSlideMarker::Write() const {
  const std::array<uint32_t, 7> fields = {kRecordBytes,
                                          static_cast<uint32_t>(type_),
                                          static_cast<uint32_t>(penSizeIndex_),
                                          static_cast<uint32_t>(penWidth_),
                                          static_cast<uint32_t>(spraySizeIndex_),
                                          static_cast<uint32_t>(sprayRadius_),
                                          colour_};
  std::vector<uint8_t> bytes(kRecordBytes);
  // Seven fields of 4 bytes fill the 28 bytes exactly; a further field needs a larger kRecordBytes
  // and the same position in Read.
  for (size_t i = 0; i < fields.size(); ++i) shared::PutU32BE(bytes.data() + 4 * i, fields[i]);
  return bytes;
}

uint32_t CSlideMarker::Read(const uint8_t* bytes, size_t available) {
  if (available < kRecordBytes || shared::ReadU32BE(bytes) != kRecordBytes) return 0;
  auto field = [&](size_t i) { return static_cast<int32_t>(shared::ReadU32BE(bytes + 4 * i)); };
  type_ = field(1);
  penSizeIndex_ = field(2);
  penWidth_ = field(3);
  spraySizeIndex_ = field(4);
  sprayRadius_ = field(5);
  colour_ = static_cast<uint32_t>(field(6));
  return kRecordBytes;
}
