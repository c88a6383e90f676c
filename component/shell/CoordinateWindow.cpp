/*
 * Shows labelled values in a grid of cells in a small pop-up window. LayoutForMode turns an input
 * mode into items and cell numbers, PlaceCells turns the numbers into client positions for the
 * current width, and ResizeToFit fits the window to the rows. New points and records only change
 * stored values and invalidate the window; Paint later draws the texts that DescribeCells builds
 * from them. The items, their cell numbers and their cells are parallel lists, so they must be
 * rebuilt together. Messages reach HandleMessage only while the stored window handle matches.
 */
#include "shell/CoordinateWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "figures/FigureRecord.h"
#include "shell/resources/resource.h"
#include "shared/ByteOrder.h"
#include "win/Font.h"
#include "win/Gdi.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"

CCoordinateWindow::~CCoordinateWindow() { Close(); }

namespace {

constexpr int64_t kCoordinateWindowLowestPosition = -32768;
constexpr int64_t kCoordinateWindowHighestPosition = 32767;

// The rectangle's extent as the settings record gave it (the record's
// rectangles are kept with wrapping sums, so the difference wraps back),
// held to 0 to limit.
int CoordinateWindowExtent(LONG low, LONG high, int limit) {
  // Unsigned subtraction keeps the wrap defined: low 2147483647 and high -2147483647 give 2. A
  // rectangle whose right lies left of its left gives a negative extent, which becomes 0.
  const auto extent =
      static_cast<int32_t>(static_cast<uint32_t>(high) - static_cast<uint32_t>(low));
  return std::clamp(extent, 0, limit);
}

int CoordinateWindowPosition(LONG position) {
  return static_cast<int>(std::clamp<int64_t>(position, kCoordinateWindowLowestPosition,
                                              kCoordinateWindowHighestPosition));
}

// The font: fixed pitch, modern family, the Japanese character set.
constexpr LONG kCoordinateFontWeight = 400;
constexpr BYTE kCoordinateFontCharSet = 128;
constexpr BYTE kCoordinateFontPitch = 0x31;
constexpr char16_t kCoordinateFontFace[] = u"ＭＳ ゴシック";
// Percent of the system font's height by font-size setting 1, 2 and 3.
constexpr int kFontPercents[] = {68, 80, 100};
constexpr int16_t kSmallFontSetting = 1;

// Cell geometry in font heights: a cell is 13h wide, cells 14h apart.
constexpr int kCellWidth = 13;
constexpr int kCellPitch = 14;
constexpr int kSignificantDigits = 6;
constexpr double kAngleUnits = 64.0;
// The bytes of the longest record the measures read (an ellipse).
constexpr size_t kMeasuredBytes = 34;

// The item lists by input mode.
struct ModeItems {
  std::initializer_list<int> modes;
  std::initializer_list<uint16_t> codes;
};
// The order of codes is the display order. A mode that is in no row gets no items, so its window
// holds the mouse cell alone.
const ModeItems kModeItems[] = {
    {{1, 2, 3, 12, 13, 50, 51}, {2, 3, 15, 16}},
    {{10, 11, 16, 18, 19, 23, 24, 30, 31, 37, 38}, {2, 3, 15, 16, 20, 12}},
    {{14, 26, 27, 29, 33, 34, 36, 40, 41, 43}, {4, 5, 19, 10, 11}},
    {{15, 28, 35, 42}, {4, 5, 17, 18, 10, 11, 12}},
    {{22}, {2, 3, 15, 16, 19, 20, 12}},
};
// Modes whose simple display keeps three items, the segment mode two,
// every other four.
constexpr int kThreeItemSimpleModes[] = {14, 26, 27, 29, 33, 34, 36};
constexpr int kSegmentMode = 22;
constexpr size_t kSegmentSimpleItems = 2;
constexpr size_t kThreeSimpleItems = 3;
constexpr size_t kFourSimpleItems = 4;
constexpr int kSimpleCells = 2;

// The label of a code (string resources 117-126); 0 for the second value
// of a pair.
struct CodeLabel {
  uint16_t code;
  UINT id;
};
constexpr CodeLabel kCodeLabels[] = {
    {2, IDS_COORD_START},      {4, IDS_COORD_CENTRE},  {10, IDS_COORD_START_ANGLE},
    {11, IDS_COORD_END_ANGLE}, {12, IDS_COORD_ANGLE},  {15, IDS_COORD_WIDTH},
    {17, IDS_COORD_RADII},     {19, IDS_COORD_RADIUS}, {20, IDS_COORD_LENGTH},
};
// The first codes of the pairs.
constexpr uint16_t kPairFirstCodes[] = {0, 2, 4, 6, 8, 15, 17};

// Both conditions are needed: the code must be a listed first code and its successor must follow
// in the list. 15 and 16 form a pair, while 19 and 20 stay single because 19 is not listed,
// although they are consecutive.
bool IsPairStart(const std::vector<CCoordinateWindow::Item>& items, size_t i) {
  return i + 1 < items.size() &&
         std::find(std::begin(kPairFirstCodes), std::end(kPairFirstCodes), items[i].code) !=
             std::end(kPairFirstCodes) &&
         items[i + 1].code == items[i].code + 1;
}

// The groups of items (a pair or a single value), as first indexes.
std::vector<size_t> GroupStarts(const std::vector<CCoordinateWindow::Item>& items) {
  // For the codes 4, 5, 19, 10, 11 the starts are 0, 2, 3 and 4: one pair and three single values.
  std::vector<size_t> starts;
  for (size_t i = 0; i < items.size(); i += IsPairStart(items, i) ? 2 : 1) starts.push_back(i);
  return starts;
}

std::u16string LoadLabel(UINT id) {
  WCHAR buffer[32] = {};
  const int length = LoadStringW(TheDravApp().m_hInstance, id, buffer, 32);
  return std::u16string(buffer, static_cast<size_t>(std::max(length, 0)));
}

// Widens unit by unit, which is correct for ASCII only; the callers pass the numbers snprintf
// printed.
std::u16string Widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Rounds the magnitude and then restores the sign, so -2.5 at 0 decimals becomes -3. A small
// negative value may come back as -0.0, which FormatValue's test for a minus sign treats as not
// negative.
double RoundHalfAway(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::copysign(std::floor(std::fabs(value) * scale + 0.5), value) / scale;
}

// The digits of the integer part of a non-negative value.
int IntegerDigits(double magnitude) {
  int digits = 1;
  for (double v = std::floor(magnitude); v >= 10.0; v /= 10.0) ++digits;
  return digits;
}

// The coordinates are widened to double before subtracting, so points far apart cannot overflow
// the differences.
int32_t Distance(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
  return static_cast<int32_t>(
      std::lround(std::hypot(static_cast<double>(bx) - ax, static_cast<double>(by) - ay)));
}

}  // namespace

// A system height of 20 at setting 1 gives 20 * 68 / 100 = 13, made even as 12. The result can be
// 0 for a very small height; RefreshFont raises it to 1. An invalid setting is corrected through
// the pointer, so the caller's stored value changes too.
int CCoordinateWindow::FontHeightFor(int systemFontHeight, int16_t* sizeSetting) {
  if (*sizeSetting < 1 || *sizeSetting > 3) *sizeSetting = kSmallFontSetting;
  const int h = std::abs(systemFontHeight) * kFontPercents[*sizeSetting - 1] / 100;
  return h / 2 * 2;
}

std::u16string CCoordinateWindow::FormatValue(double value, int decimals) {
  const double rounded = RoundHalfAway(value, decimals);
  const double magnitude = std::fabs(rounded);
  const int integerDigits = IntegerDigits(magnitude);
  // Zeros after the point do not count as significant below 1.
  const int shown =
      magnitude < 1.0 ? decimals : std::clamp(kSignificantDigits - integerDigits, 0, decimals);
  char digits[64];
  // Fewer decimals may be shown than were rounded to above, so the value is rounded again here and
  // ties do not depend on snprintf. 123456.5 at 1 decimal shows no decimals and becomes 123457.
  std::snprintf(digits, sizeof digits, "%.*f", shown, RoundHalfAway(magnitude, shown));
  std::string text(digits);
  const size_t point = text.find('.');
  std::string integer = text.substr(0, point);
  const std::string fraction = point == std::string::npos ? std::string() : text.substr(point);
  // The field makes the usual text 8 characters long: with 2 decimals, 5 for the integer part, 1
  // for the point and 2 for the fraction. DescribeCells leaves room for that length between its
  // brackets and comma.
  const int field = decimals == 0 ? 8 : 7 - decimals;
  if (static_cast<int>(integer.size()) < field) {
    integer.insert(0, static_cast<size_t>(field) - integer.size(), ' ');
  } else {
    integer.insert(0, 1, ' ');
  }
  // Both branches above put at least one space in front, so there is a position for the sign. -1.5
  // at 2 decimals becomes three spaces and -1.50.
  if (rounded < 0) integer[integer.find_first_not_of(' ') - 1] = '-';
  return Widen(integer + fraction);
}

std::u16string CCoordinateWindow::FormatOneDecimal(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%8.1f", RoundHalfAway(std::fabs(value), 1));
  return Widen(text);
}

SIZE CCoordinateWindow::SnapSize(int proposedWidth, int screenWidth, int fontHeight, SIZE frame,
                                 int cells) {
  const int h = std::max(fontHeight, 1);
  // c columns need 14hc - h pixels plus frame and insets, so adding h back makes an exact fit a
  // multiple of 14h. With h 12 and frame width 8, a proposed 440 leaves 432 = 2 * 168 + 96; the
  // rest is at least 84, so it becomes 3 columns, 512 pixels wide.
  const int usable = std::min(screenWidth, proposedWidth) + h - frame.cx - 2 * kInset;
  int columns = usable / (kCellPitch * h);
  if (usable % (kCellPitch * h) >= kCellPitch * h / 2) ++columns;
  columns = std::clamp(columns, 1, kMaxColumns);
  auto widthOf = [&](int c) { return c * kCellWidth * h + (c - 1) * h + frame.cx + 2 * kInset; };
  // The proposal was already limited to the screen, so rounding up can overshoot by one column at
  // most and a single step back is enough. One column is kept even if it is wider than the screen.
  if (widthOf(columns) > screenWidth && columns > 1) --columns;
  const int rows = (std::max(cells, 1) + columns - 1) / columns;
  return SIZE{widthOf(columns), h * rows + frame.cy + 2 * kInset};
}

std::vector<uint16_t> CCoordinateWindow::ItemCodesOf(int mode) {
  for (const ModeItems& entry : kModeItems) {
    if (std::find(entry.modes.begin(), entry.modes.end(), mode) != entry.modes.end()) {
      return entry.codes;
    }
  }
  return {};
}

// The kind decides which conversion ValueText applies: 4 is an x position, 5 a y position, 12 an
// angle and 19 a length. A new code must fall into the right range here or its value is shown in
// the wrong unit.
CCoordinateWindow::ItemKind CCoordinateWindow::KindOf(uint16_t code) {
  if (code <= 8) return code % 2 == 0 ? ItemKind::kX : ItemKind::kY;
  if (code == 9) return ItemKind::kY;
  if (code <= 14) return ItemKind::kAngle;
  if (code <= 21) return ItemKind::kLength;
  return ItemKind::kPlain;
}

int16_t* CCoordinateWindow::FontSizeSetting() const {
  return owner_ ? &owner_->MutableSettings().coordinateWindowFontSize : nullptr;
}

void CCoordinateWindow::RefreshFont() {
  LOGFONTW system{};
  int16_t fallbackSetting = kSmallFontSetting;
  int16_t* setting = FontSizeSetting();
  if (GetObjectW(GetStockObject(SYSTEM_FONT), sizeof system, &system) == 0) {
    fontHeight_ = kFallbackFontHeight;
    return;
  }
  // The height is at least 1 because the layout divides by multiples of it. Without an owner the
  // local setting is used, so FontHeightFor has a valid pointer to correct.
  fontHeight_ = std::max(FontHeightFor(system.lfHeight, setting ? setting : &fallbackSetting), 1);
}

// Starts the display afresh for the mode: the mouse point and all measures are reset. The steps
// depend on each other: the items give the groups, the groups the cell numbers, PlaceCells sets
// columns_, and ResizeToFit derives the row count from it.
void CCoordinateWindow::LayoutForMode(int mode) {
  mode_ = mode;
  mouseX_ = 0;
  mouseY_ = 0;
  items_.clear();
  std::vector<uint16_t> codes = ItemCodesOf(mode);
  const bool simple = IsSimple() && !codes.empty();
  if (simple) {
    size_t keep = kFourSimpleItems;
    if (mode == kSegmentMode) {
      keep = kSegmentSimpleItems;
    } else if (std::find(std::begin(kThreeItemSimpleModes), std::end(kThreeItemSimpleModes),
                         mode) != std::end(kThreeItemSimpleModes)) {
      keep = kThreeSimpleItems;
    }
    codes.resize(std::min(codes.size(), keep));
  }
  for (uint16_t code : codes) {
    Item item{code, 0, KindOf(code)};
    // Positions start at the document coordinate of user 0, not at document 0, which may be
    // another place in user units. Lengths and angles start at plain 0.
    if (document_ && item.kind == ItemKind::kX) item.value = document_->FromUserX(0.0);
    if (document_ && item.kind == ItemKind::kY) item.value = document_->FromUserY(0.0);
    items_.push_back(item);
  }

  // Cells: the mouse pair first; a pair or a value a cell each; the simple
  // display shares the first cell (the segment mode's pair takes the
  // second).
  const std::vector<size_t> groups = GroupStarts(items_);
  // In mode 22 the full display has five groups, numbered 2 to 6 after the mouse cell. In the
  // simple display of mode 1, the start point gets cell 1, shared with the mouse, and the extent
  // gets cell 2. Both items of a pair carry the same number.
  itemCellNumbers_.assign(items_.size(), 0);
  for (size_t g = 0; g < groups.size(); ++g) {
    int cell = static_cast<int>(g) + 2;
    if (simple) cell = mode == kSegmentMode ? 2 : static_cast<int>(g) + 1;
    const size_t end = g + 1 < groups.size() ? groups[g + 1] : items_.size();
    for (size_t i = groups[g]; i < end; ++i) itemCellNumbers_[i] = cell;
  }
  cellCount_ = simple ? kSimpleCells : static_cast<int>(groups.size()) + 1;
  PlaceCells();
  ResizeToFit();
  Redraw();
}

void CCoordinateWindow::PlaceCells() {
  RECT client{};
  if (hwnd_) GetClientRect(hwnd_, &client);
  const int h = fontHeight_;
  const int width = client.right - client.left - 2 * kInset + h;
  // The added h in width stands for the missing gap after the last column. With h 12 and a client
  // width of 336, this gives 336 / 168 = 2 columns; a remainder above half a pitch counts as one
  // more. With no window the client is empty and one column results.
  columns_ = std::max(width / (kCellPitch * h) + (width % (kCellPitch * h) > 7 * h ? 1 : 0), 1);
  auto cellAt = [&](int n) {
    // Numbers start at 1 and fill row by row: with 2 columns, cell 3 is the first column of the
    // second row.
    const int column = (n - 1) % columns_;
    const int row = (n - 1) / columns_;
    return Cell{kInset + column * kCellPitch * h, kInset + row * h};
  };
  mouseCell_ = cellAt(1);
  itemCells_.clear();
  for (int number : itemCellNumbers_) itemCells_.push_back(cellAt(number));
}

SIZE CCoordinateWindow::FrameSize() const {
  if (!hwnd_) return SIZE{0, 0};
  // From the styles, not from the rectangles: a window smaller than its
  // frame has an empty client area that would hide part of the frame.
  RECT frame{};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_EXSTYLE)));
  return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

// Keeps the top left corner and the column count, and rounds the rows up: 5 cells in 2 columns
// take 3 rows. The width formula must agree with SnapSize, because the move passes through
// WM_WINDOWPOSCHANGING, which snaps the size again.
void CCoordinateWindow::ResizeToFit() {
  if (!hwnd_) return;
  const int h = fontHeight_;
  const int rows = (cellCount_ + columns_ - 1) / columns_;
  const SIZE frame = FrameSize();
  RECT window{};
  GetWindowRect(hwnd_, &window);
  MoveWindow(hwnd_, window.left, window.top,
             frame.cx + (columns_ - 1) * h + columns_ * kCellWidth * h + 2 * kInset,
             rows * h + frame.cy + 2 * kInset, TRUE);
}

SIZE CCoordinateWindow::SnapWindowWidth(int proposedWidth) const {
  return SnapSize(proposedWidth, GetSystemMetrics(SM_CXSCREEN), fontHeight_, FrameSize(),
                  cellCount_);
}

// Moves the window without resizing it, using the bounds in screen_, which must be set first. On a
// screen 1920 wide, a window from 1900 to 2100 moves to 1720. An edge off the left or top takes
// precedence over the opposite one.
void CCoordinateWindow::KeepOnScreen() {
  if (!hwnd_) return;
  RECT window{};
  GetWindowRect(hwnd_, &window);
  const int width = window.right - window.left;
  const int height = window.bottom - window.top;
  int x = window.left;
  int y = window.top;
  if (x < screen_.left) {
    x = screen_.left;
  } else if (window.right > screen_.right) {
    x = screen_.right - width;
  }
  if (y < screen_.top) {
    y = screen_.top;
  } else if (window.bottom > screen_.bottom) {
    y = screen_.bottom - height;
  }
  if (x != window.left || y != window.top) MoveWindow(hwnd_, x, y, width, height, TRUE);
}

bool CCoordinateWindow::Create(const RECT& rect, bool caption, HWND owner, HINSTANCE instance) {
  if (hwnd_) return true;
  // hwnd_ is still null while CreateWindowExW runs, so the messages sent during creation get
  // default handling and cannot touch a layout that does not exist yet.
  hwnd_ = CreateWindowExW(
      kExStyle, kClassName, kTitle, caption ? kStyleWithCaption : kStyleWithoutCaption,
      CoordinateWindowPosition(rect.left), CoordinateWindowPosition(rect.top),
      CoordinateWindowExtent(rect.left, rect.right, GetSystemMetrics(SM_CXSCREEN)),
      CoordinateWindowExtent(rect.top, rect.bottom, GetSystemMetrics(SM_CYSCREEN)), owner, nullptr,
      instance, this);
  if (!hwnd_) return false;
  screen_ = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  // The font height comes first because every cell size is a multiple of it. KeepOnScreen follows
  // the first layout, since that layout changes the size of the window.
  RefreshFont();
  LayoutForMode(1);
  KeepOnScreen();
  SetPropW(hwnd_, kReleaseFocusProperty, reinterpret_cast<HANDLE>(1));
  if (document_) LayoutForMode(document_->GetInputModeType());
  return true;
}

void CCoordinateWindow::Close() {
  if (!hwnd_) return;
  RemovePropW(hwnd_, kReleaseFocusProperty);
  HWND window = hwnd_;
  // Clearing the handle before DestroyWindow sends the closing messages to default handling. The
  // WM_DESTROY branch therefore does not run for a Close, and the owner's shown setting stays as
  // it is.
  hwnd_ = nullptr;
  DestroyWindow(window);
}

// The document is not owned, so another one or null must be bound before it goes away. With null
// the layout stays, but DescribeCells returns nothing and Paint draws only the background.
void CCoordinateWindow::Bind(CDravDoc* document) {
  if (document == document_) return;
  document_ = document;
  if (hwnd_ && document_) LayoutForMode(document_->GetInputModeType());
}

void CCoordinateWindow::SetSimple(bool simple) {
  if ((simple ? 1 : 0) == simple_) return;
  simple_ = simple ? 1 : 0;
  LayoutForMode(mode_);
}

void CCoordinateWindow::Redraw() {
  if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

// A hidden window only records the mode; WM_SHOWWINDOW compares modes and lays out again when the
// window is next shown by a call.
void CCoordinateWindow::TakeValue(int32_t mode) {
  lastValue_ = mode;
  if (hwnd_ && IsWindowVisible(hwnd_)) LayoutForMode(mode);
}

void CCoordinateWindow::TakePoint(int32_t x, int32_t y) {
  lastPoint_ = POINT{x, y};
  mouseX_ = x;
  mouseY_ = y;
  Redraw();
}

void CCoordinateWindow::TakeRecord(const uint8_t* record, int, uint32_t) {
  constexpr int kLengthAt = 4;
  // The length is read from the record itself, so the caller must supply at least 6 bytes and as
  // many as that field states. The copy keeps this length; only the working copy below is padded.
  lastRecord_.assign(record, record + shared::ReadU16LE(record + kLengthAt));
  measuring_ = 1;
  // The measures read the fields of a line or an ellipse; a shorter record
  // reads zeros past its end.
  std::vector<uint8_t> fields(lastRecord_);
  fields.resize(std::max(fields.size(), kMeasuredBytes));
  ComputeMeasures(fields.data());
  Redraw();
}

// The items keep their last measured values, so the full display goes on showing them until the
// next record or layout. In the simple display the mouse pair returns to the first cell.
void CCoordinateWindow::EndRecord() {
  lastRecord_.clear();
  measuring_ = 0;
  Redraw();
}

// The measures by the record's kind: a line's start, extent, length and
// direction; an ellipse's centre, radii and angles; any other record's
// first point and the extent of its first two points.
void CCoordinateWindow::ComputeMeasures(const uint8_t* record) {
  const int kind = shared::ReadU16LE(record + figures::kKindWordAt) & 0xFF;
  const int32_t x1 = shared::ReadI32LE(record + figures::kLineFirstAt);
  const int32_t y1 = shared::ReadI32LE(record + figures::kLineFirstAt + 4);
  const bool ellipse = kind == 4;
  // An ellipse has no second point; using its centre twice makes extent and length 0 instead of
  // reading other fields as coordinates.
  const int32_t x2 = ellipse ? x1 : shared::ReadI32LE(record + figures::kLineSecondAt);
  const int32_t y2 = ellipse ? y1 : shared::ReadI32LE(record + figures::kLineSecondAt + 4);
  const int32_t rx = ellipse ? shared::ReadI16LE(record + 24) : 0;
  const int32_t ry = ellipse ? shared::ReadI16LE(record + 26) : 0;
  const int32_t start = ellipse ? shared::ReadU16LE(record + figures::kArcStartAt) : 0;
  const int32_t end = ellipse ? shared::ReadU16LE(record + figures::kArcEndAt) : 0;
  double direction = std::atan2(static_cast<double>(y2) - y1, static_cast<double>(x2) - x1) *
                     shared::kFullTurn / (2 * M_PI);
  // Turns the sense of the angle around and brings it into one turn: a quarter turn becomes three
  // quarters, minus a quarter becomes one quarter, and 0 stays 0 through the remainder.
  int32_t angle =
      (shared::kFullTurn - static_cast<int32_t>(std::lround(direction))) % shared::kFullTurn;
  if (angle < 0) angle += shared::kFullTurn;
  for (Item& item : items_) {
    switch (item.code) {
      case 2:
      case 4:
        item.value = x1;
        break;
      case 3:
      case 5:
        item.value = y1;
        break;
      case 15:
        item.value = std::abs(x2 - x1);
        break;
      case 16:
        item.value = std::abs(y2 - y1);
        break;
      case 17:
      case 19:
        item.value = rx;
        break;
      case 18:
        item.value = ry;
        break;
      case 20:
        item.value = Distance(x1, y1, x2, y2);
        break;
      case 10:
        item.value = start;
        break;
      case 11:
        item.value = end;
        break;
      case 12:
        item.value = angle;
        break;
      default:
        break;
    }
  }
}

int CCoordinateWindow::Decimals() const {
  return document_ ? document_->Coordinates().digits[CDravDoc::kDefaultDecimalsIndex] : 0;
}

// Positions and lengths use document_ unchecked; DescribeCells returns early when there is none.
// Angles are stored in 64ths, so 2880 prints as 45.0.
std::u16string CCoordinateWindow::ValueText(const Item& item) const {
  switch (item.kind) {
    case ItemKind::kX:
      return FormatValue(document_->ToUserXReal(item.value), Decimals());
    case ItemKind::kY:
      return FormatValue(document_->ToUserYReal(item.value), Decimals());
    case ItemKind::kLength:
      return FormatValue(document_->LengthToUser(item.value), Decimals());
    case ItemKind::kAngle:
      return FormatOneDecimal(item.value / kAngleUnits);
    case ItemKind::kPlain:
      return FormatOneDecimal(item.value);
  }
  return {};
}

std::vector<CCoordinateWindow::DrawnText> CCoordinateWindow::DescribeCells() const {
  std::vector<DrawnText> texts;
  if (!document_) return texts;
  const double h = fontHeight_;
  auto at = [&](const Cell& cell, double offset, std::u16string text) {
    texts.push_back(DrawnText{cell.x + static_cast<int>(offset * h), cell.y, std::move(text)});
  };
  // Offsets are in font heights. Eight half-width characters of the fixed pitch font take 4h, so
  // the first number fills 4h to 8h and the second 8.5h to 12.5h. With h 12, the texts start 42,
  // 48, 96, 102 and 150 pixels into the cell.
  auto pair = [&](const Cell& cell, std::u16string first, std::u16string second) {
    at(cell, 3.5, u"(");
    at(cell, 4, std::move(first));
    at(cell, 8, u",");
    at(cell, 8.5, std::move(second));
    at(cell, 12.5, u")");
  };
  // In the simple display a running measurement takes the mouse pair's
  // cell, except in the segment mode.
  const bool simple = IsSimple() && !items_.empty();
  const bool mouseHidden = simple && measuring_ && mode_ != kSegmentMode;
  if (!mouseHidden) {
    at(mouseCell_, 0, LoadLabel(IDS_COORD_MOUSE));
    pair(mouseCell_, FormatValue(document_->ToUserXReal(mouseX_), Decimals()),
         FormatValue(document_->ToUserYReal(mouseY_), Decimals()));
  }
  const std::vector<size_t> groups = GroupStarts(items_);
  for (size_t g = 0; g < groups.size(); ++g) {
    const size_t i = groups[g];
    const Cell& cell = itemCells_[i];
    const bool sharesMouseCell = cell.x == mouseCell_.x && cell.y == mouseCell_.y;
    // Only a group with cell number 1 can share the mouse cell. It is left out while the mouse
    // pair is drawn there, as the two texts would overlap.
    if (sharesMouseCell && !mouseHidden) continue;
    for (const CodeLabel& label : kCodeLabels) {
      if (label.code == items_[i].code) at(cell, 0, LoadLabel(label.id));
    }
    if (IsPairStart(items_, i)) {
      pair(cell, ValueText(items_[i]), ValueText(items_[i + 1]));
    } else {
      // A single value starts at 4h, in line with the first number of a pair.
      at(cell, 4, ValueText(items_[i]));
    }
  }
  return texts;
}

void CCoordinateWindow::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  RefreshFont();
  RECT client{};
  GetClientRect(hwnd_, &client);
  // Everything is drawn into a bitmap and copied in one step to avoid flicker. Redraw invalidates
  // without erasing, so the fill below must cover the whole client area to remove the old texts.
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
  HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
  const COLORREF background = RGB(255, 255, 255);
  HBRUSH brush = CreateSolidBrush(background);
  FillRect(memory, &client, brush);
  DeleteObject(brush);
  LOGFONTW logical{};
  logical.lfHeight = fontHeight_;
  logical.lfWeight = kCoordinateFontWeight;
  logical.lfCharSet = kCoordinateFontCharSet;
  logical.lfPitchAndFamily = kCoordinateFontPitch;
  std::copy(std::begin(kCoordinateFontFace), std::end(kCoordinateFontFace), logical.lfFaceName);
  if (HFONT font = CreateFontIndirectW(&logical)) {
    HGDIOBJ oldFont = SelectObject(memory, font);
    SetTextColor(memory, RGB(0, 0, 0));
    SetBkColor(memory, background);
    for (const DrawnText& text : DescribeCells()) {
      TextOutW(memory, text.x, text.y, text.text.c_str(), static_cast<int>(text.text.size()));
    }
    // The old objects are selected back before the font and the bitmap are deleted, since GDI
    // objects must not be deleted while selected into a device context.
    SelectObject(memory, oldFont);
    DeleteObject(font);
  }
  BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
  SelectObject(memory, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(memory);
  EndPaint(hwnd_, &ps);
}

LRESULT CCoordinateWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  // The pointer is null for messages that come before WM_NCCREATE, such as WM_GETMINMAXINFO. The
  // handle comparison also excludes messages during creation and after Close has cleared hwnd_.
  auto* window = reinterpret_cast<CCoordinateWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!window || window->hwnd_ != hwnd) return DefWindowProcW(hwnd, message, wParam, lParam);
  return window->HandleMessage(message, wParam, lParam);
}

LRESULT CCoordinateWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_LBUTTONDOWN: {
      POINT cursor{};
      GetCursorPos(&cursor);
      RECT window{};
      GetWindowRect(hwnd_, &window);
      // Dragging works in screen coordinates because client coordinates shift as the window moves.
      // With the cursor at (500, 300) and the corner at (480, 290), the grab is (20, 10); a cursor
      // at x 510 then puts the left edge at 490.
      grab_ = POINT{cursor.x - window.left, cursor.y - window.top};
      dragging_ = 1;
      SetCapture(hwnd_);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (dragging_) {
        POINT cursor{};
        GetCursorPos(&cursor);
        RECT window{};
        GetWindowRect(hwnd_, &window);
        MoveWindow(hwnd_, cursor.x - grab_.x, cursor.y - grab_.y, window.right - window.left,
                   window.bottom - window.top, TRUE);
      }
      return 0;
    case WM_LBUTTONUP:
      if (dragging_) {
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once. That message also
        // ends the drag when another window takes the capture, so the window does not keep
        // following the mouse.
        dragging_ = 0;
        ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
      dragging_ = 0;
      return 0;
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      return 0;
    case WM_SHOWWINDOW: {
      // lParam 0: shown or hidden by a call, not by the owner's state.
      const bool byCall = lParam == 0;
      if (byCall && wParam && document_ && document_->GetInputModeType() != mode_) {
        LayoutForMode(document_->GetInputModeType());
      }
      const LRESULT result = DefWindowProcW(hwnd_, message, wParam, lParam);
      if (byCall && document_) document_->FireShowCoordinateWindow(wParam ? TRUE : FALSE);
      return result;
    }
    case WM_SIZE: {
      const LRESULT result = DefWindowProcW(hwnd_, message, wParam, lParam);
      if (document_) {
        // A new width can change the number of columns, so the cells are placed again. The size is
        // left alone here; resizing from WM_SIZE would raise the message again.
        PlaceCells();
        Redraw();
      }
      return result;
    }
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      const SIZE frame = FrameSize();
      const int h = fontHeight_;
      // The smallest size is one cell with its insets and frame, one row high.
      info->ptMinTrackSize =
          POINT{kCellWidth * h + frame.cx + 2 * kInset, h + frame.cy + 2 * kInset};
      return 0;
    }
    case WM_WINDOWPOSCHANGING: {
      // Whole columns of cells, whatever size the user drags to.
      auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
      const SIZE snapped = SnapWindowWidth(pos->cx);
      pos->cx = snapped.cx;
      pos->cy = snapped.cy;
      // With SWP_NOSIZE set the system would ignore the snapped size, so the flag is cleared even
      // for requests that only move or show the window.
      pos->flags &= ~SWP_NOSIZE;
      return DefWindowProcW(hwnd_, message, wParam, lParam);
    }
    case WM_WINDOWPOSCHANGED: {
      // Default handling comes first because it is what sends WM_SIZE, which places the cells for
      // the new width.
      const LRESULT result = DefWindowProcW(hwnd_, message, wParam, lParam);
      // The owner keeps the rectangle: the next window opens there.
      if (owner_) GetWindowRect(hwnd_, &owner_->MutableSettings().coordinateWindowRect);
      // A changed frame leaves a different client area, so the window is fitted again. The move
      // inside ResizeToFit does not ask for a frame change, so this does not repeat itself.
      if (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_FRAMECHANGED) ResizeToFit();
      return result;
    }
    case WM_DISPLAYCHANGE:
      screen_ = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
      KeepOnScreen();
      return DefWindowProcW(hwnd_, message, wParam, lParam);
    case WM_CLOSE:
      // The owner destroys the window and this object: nothing of it may
      // be touched after.
      if (owner_) {
        owner_->ShowCoordinateWindow(0);
      } else {
        Close();
      }
      return 0;
    case WM_DESTROY:
      // Destroyed from outside (with its owner window): forget the handle,
      // so that the next request to show makes a new window.
      RemovePropW(hwnd_, kReleaseFocusProperty);
      hwnd_ = nullptr;
      if (owner_) owner_->MutableSettings().coordinateWindowShown = 0;
      return 0;
    case WM_RBUTTONUP:
      if (document_) {
        // The words are taken as signed because a point can lie left of or above the client area.
        // The event gets screen coordinates.
        POINT point{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
        ClientToScreen(hwnd_, &point);
        document_->FireShortcutMenuRequired(kContextMenuKind, point.x, point.y, 1);
      }
      return 0;
    default:
      return DefWindowProcW(hwnd_, message, wParam, lParam);
  }
}
