// The edit marks of the open frame: a ruler of character positions along
// its lines and one of line positions across them (ticks every step, long
// ones every fifth, numbers every tenth), dotted separators between its
// columns, a double stroke under (beside) it while its text does not fit,
// and for one-line frames an outline with a centre line. All are drawn by
// exclusive or, so that drawing them again takes them away; they work in
// the pane's client pixels, six pixels away from the frame.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "bwgci/GciDraw.h"
#include "shared/ByteOrder.h"
#include "text/TextFrameEditor.h"
#include "text/TextFramePane.h"
#include "win/Paint.h"

using namespace textlayout;

namespace {

constexpr int kRectAt = 8;
constexpr int kCharSizeAt = 52;
constexpr int kColumnCountAt = 54;
constexpr int kColumnGapAt = 56;
constexpr int kFitModeAt = 62;
constexpr int kFitModeMask = 0x03;
constexpr int kRulerGap = 6;  // pixels between the frame and the rulers
constexpr int kShortTick = kRulerGap / 2;
constexpr int kLongTickStep = 5;
constexpr int kNumberStep = 10;
constexpr int kEndSquare = 6;
constexpr int kDigitPitch = 6;  // pixels per ruler digit
constexpr int kDigitWidth = 5;
constexpr int kDigitHeight = 7;
constexpr int kOneLineLead = 12;  // pixels the one-line outline reaches before the text
constexpr int kMostTicks = 4096;  // ticks one column's ruler draws at most
constexpr COLORREF kMarkOnBlack = 0x00FFFF;
constexpr COLORREF kMarkOnLight = 0xFFFF00;

// The ruler digits, five dots wide and seven high (bit 4 the leftmost dot).
constexpr uint8_t kDigits[10][kDigitHeight] = {
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}};

// Every other dot, the dotted lines of separators and simple one-line
// frames.
constexpr uint8_t kDots[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

// Where a ruler's numbers stand from the tick point.
enum Side { kAbove = 0, kLeft = 1, kRight = 2 };

int DigitCount(int n) { return n < 10 ? 1 : n < 100 ? 2 : 3; }

}  // namespace

// Draws the marks of one editor into one pane by exclusive or.
class EditMarkPainter {
 public:
  EditMarkPainter(CTextFrameEditor& editor, ITextFramePane* pane, HGCI gci, COLORREF colour)
      : e_(editor), pane_(pane), gci_(gci), colour_(colour) {
    const uint8_t* r = e_.record_.data();
    doc_ = FDMRECT{shared::ReadI32LE(r + kRectAt), shared::ReadI32LE(r + kRectAt + 4),
                   shared::ReadI32LE(r + kRectAt + 8), shared::ReadI32LE(r + kRectAt + 12)};
    if (doc_.left > doc_.right) std::swap(doc_.left, doc_.right);
    if (doc_.top > doc_.bottom) std::swap(doc_.top, doc_.bottom);
    const POINT a = pane_->TextPaneDocToClient(doc_.left, doc_.top);
    const POINT b = pane_->TextPaneDocToClient(doc_.right, doc_.bottom);
    frame_ = RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    f_ = RECT{frame_.left - 1, frame_.top - 1, frame_.right + 1, frame_.bottom + 1};
    r_ = RECT{f_.left - kRulerGap, f_.top - kRulerGap, f_.right + kRulerGap, f_.bottom + kRulerGap};
    fitMode_ = r[kFitModeAt] & kFitModeMask;
    columns_ = std::clamp<int>(shared::ReadI16LE(r + kColumnCountAt), 1, kLineColumnMask + 1);
    gap_ = shared::ReadI16LE(r + kColumnGapAt);
    e_.InitLayoutValues();
    size_ = shared::ReadU16LE(r + kCharSizeAt) & textstore::kAttrSizeMask;
  }

  // The rulers of a horizontal frame: characters along the top, lines down
  // the left.
  void HorizontalRulers(const CTextFrameEditor::LineRuler& lines) {
    if (fitMode_ == 2) {
      Line(r_.left, r_.top, X(doc_.left + size_), r_.top);
      Line(frame_.left, r_.top, frame_.left, f_.top);
    } else {
      Line(r_.left, r_.top, frame_.right, r_.top);
      for (int n = 1; n <= columns_; ++n) {
        const auto [from, to] = Column(n, doc_.left, doc_.right);
        ForEachStep(from, to, [&](int32_t at, int j) {
          const LONG x = X(at);
          Line(x, r_.top + (j % kLongTickStep ? kShortTick : 0), x, f_.top);
          Number(j, kAbove, x, r_.top);
        });
      }
      Square(f_.right, r_.top);
    }
    if (fitMode_ == 1 || fitMode_ == 2) {
      Line(r_.left, r_.top, r_.left, Y(doc_.top + size_));
      Line(r_.left, frame_.top, f_.left, frame_.top);
      return;
    }
    Line(r_.left, r_.top, r_.left, frame_.bottom);
    for (int i = 1; i <= lines.count; ++i) LineTick(lines.offsets[i], i);
    Square(r_.left, f_.bottom);
  }

  // The rulers of a vertical frame: characters down the right, lines
  // along the top (from right to left).
  void VerticalRulers(const CTextFrameEditor::LineRuler& lines) {
    if (fitMode_ == 1 || fitMode_ == 2) {
      Line(X(doc_.right - size_), r_.top, r_.right, r_.top);
      Line(frame_.right, r_.top, frame_.right, f_.top);
      return;
    }
    Line(r_.right, r_.top, r_.right, frame_.bottom);
    for (int n = 1; n <= columns_; ++n) {
      const auto [from, to] = Column(n, doc_.top, doc_.bottom);
      ForEachStep(from, to, [&](int32_t at, int j) {
        const LONG y = Y(at);
        Line(f_.right, y, r_.right - (j % kLongTickStep ? kShortTick : 0), y);
        Number(j, kRight, r_.right, y);
      });
    }
    Square(r_.right - kRulerGap, f_.bottom);
    Line(frame_.left, r_.top, r_.right, r_.top);
    for (int i = 1; i <= lines.count; ++i) LineTick(lines.offsets[i], i);
    Square(f_.left - kRulerGap, r_.top);
  }

  // One tick of the line ruler, with its number: entry i stands for the
  // boundary i - 1 lines into the frame.
  void LineTick(int32_t offset, int i) {
    const int n = i - 1;
    const int shorten = n % kLongTickStep ? kShortTick : 0;
    if (e_.LayoutDirection() == 0) {
      const int64_t at = int64_t{doc_.right} - offset;
      if (at < doc_.left || at > doc_.right) return;
      const LONG x = X(static_cast<int32_t>(at));
      Line(x, r_.top + shorten, x, f_.top);
      Number(n, kAbove, x, r_.top);
      return;
    }
    const int64_t at = int64_t{doc_.top} + offset;
    if (at < doc_.top || at > doc_.bottom) return;
    const LONG y = Y(static_cast<int32_t>(at));
    Line(r_.left + shorten, y, f_.left, y);
    Number(n, kLeft, r_.left, y);
  }

  // The line ruler brought from previous to current: ticks only one of
  // them has are toggled; a tick both have at another entry changes its
  // number (and its length where that differs).
  void UpdateLineTicks(const CTextFrameEditor::LineRuler& previous,
                       const CTextFrameEditor::LineRuler& current) {
    int i = 1;
    int j = 1;
    while (i <= previous.count && j <= current.count) {
      const int32_t p = previous.offsets[i];
      const int32_t c = current.offsets[j];
      if (p == c) {
        if (i != j) {
          LineTick(p, i);
          LineTick(c, j);
        }
        ++i;
        ++j;
      } else if (p < c) {
        LineTick(p, i++);
      } else {
        LineTick(c, j++);
      }
    }
    for (; i <= previous.count; ++i) LineTick(previous.offsets[i], i);
    for (; j <= current.count; ++j) LineTick(current.offsets[j], j);
  }

  // Two strokes a fifth of the frame long, under a horizontal frame and
  // left of a vertical one.
  void OverflowMark() {
    if (e_.LayoutDirection() == 0) {
      const LONG length = (frame_.bottom - frame_.top) / 5;
      for (int d : {7, 6}) {
        Line(frame_.left - d, frame_.top + 1, frame_.left - d, frame_.top + 1 + length);
      }
      return;
    }
    const LONG length = (frame_.right - frame_.left) / 5;
    for (int d : {4, 5}) {
      Line(frame_.left + 1, frame_.bottom + d, frame_.left + 1 + length, frame_.bottom + d);
    }
  }

  // Dotted lines at the inner edges of the columns.
  void ColumnSeparators() {
    if (columns_ < 2) return;
    const bool vertical = e_.LayoutDirection() == 0;
    for (int n = 1; n <= columns_; ++n) {
      const auto [from, to] =
          vertical ? Column(n, doc_.top, doc_.bottom) : Column(n, doc_.left, doc_.right);
      if (vertical) {
        if (n > 1) Dotted(frame_.left, Y(from), frame_.right, Y(from) + 1);
        if (n < columns_) Dotted(frame_.left, Y(to), frame_.right, Y(to) + 1);
      } else {
        if (n > 1) Dotted(X(from), frame_.top, X(from) + 1, frame_.bottom);
        if (n < columns_) Dotted(X(to), frame_.top, X(to) + 1, frame_.bottom);
      }
    }
  }

  // The outline of a one-line frame reaching a little before its text,
  // with a line across its middle; dotted for a simple frame.
  void OneLineMarks() {
    FDMRECT box = doc_;
    e_.DocToLayoutRect(&box);
    box.left -= DocUnits(kOneLineLead);
    e_.LayoutToDocRect(&box);
    const POINT a = pane_->TextPaneDocToClient(box.left, box.top);
    const POINT b = pane_->TextPaneDocToClient(box.right, box.bottom);
    const RECT o{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    const int direction = e_.LayoutDirection();
    const bool across = direction == 2 || direction == 3;
    const LONG mx = (o.left + o.right) / 2;
    const LONG my = (o.top + o.bottom) / 2;
    if (e_.IsSimpleForm()) {
      Dotted(o.left, o.top, o.right, o.top + 1);
      Dotted(o.right, o.top, o.right + 1, o.bottom);
      Dotted(o.left, o.bottom, o.right, o.bottom + 1);
      Dotted(o.left, o.top, o.left + 1, o.bottom);
      if (across) {
        Dotted(mx, o.top, mx + 1, o.bottom);
      } else {
        Dotted(o.left, my, o.right, my + 1);
      }
      return;
    }
    Line(o.left, o.top, o.right, o.top);
    Line(o.right, o.top, o.right, o.bottom);
    Line(o.right, o.bottom, o.left, o.bottom);
    Line(o.left, o.bottom, o.left, o.top);
    if (across) {
      Line(mx, o.top, mx, o.bottom);
    } else {
      Line(o.left, my, o.right, my);
    }
  }

 private:
  // Column n's extent between start and end: w = (E - G (C - 1)) / C, the
  // column starting at (G + w) (n - 1).
  std::pair<int32_t, int32_t> Column(int n, int32_t start, int32_t end) const {
    const int64_t width = (int64_t{end} - start - int64_t{gap_} * (columns_ - 1)) / columns_;
    const int64_t from = start + (gap_ + width) * (n - 1);
    return {static_cast<int32_t>(from), static_cast<int32_t>(from + width)};
  }

  // Step 0 at the column's start, step j at j pitches less the spacing on.
  template <typename Tick>
  void ForEachStep(int32_t from, int32_t to, Tick tick) const {
    const int pitch = e_.Pitch();
    const int spacing = e_.BaseSpacing();
    tick(from, 0);
    if (pitch <= 0) return;
    for (int j = 1; j < kMostTicks; ++j) {
      const int64_t at = int64_t{from} + int64_t{j} * pitch - spacing;
      if (at > to) break;
      tick(static_cast<int32_t>(at), j);
    }
  }

  LONG X(int32_t x) const { return pane_->TextPaneDocToClient(x, doc_.top).x; }
  LONG Y(int32_t y) const { return pane_->TextPaneDocToClient(doc_.left, y).y; }

  // Pixels in document units along x.
  int32_t DocUnits(int pixels) const {
    constexpr int32_t kProbe = 100000;
    const LONG across =
        std::abs(pane_->TextPaneDocToClient(kProbe, 0).x - pane_->TextPaneDocToClient(0, 0).x);
    return across > 0 ? static_cast<int32_t>(int64_t{pixels} * kProbe / across) : pixels;
  }

  void Line(LONG x0, LONG y0, LONG x1, LONG y1) { GciLine(gci_, x0, y0, x1, y1); }

  void Dotted(LONG left, LONG top, LONG right, LONG bottom) {
    GciFillRectangle(gci_, left, top, right, bottom, colour_, kDots);
  }

  // A filled square of six pixels from its top-left corner.
  void Square(LONG x, LONG y) {
    for (int k = 0; k < kEndSquare; ++k) Line(x, y + k, x + kEndSquare, y + k);
  }

  // Number n of a tick at (x, y), drawn only when n is a multiple of 10.
  void Number(int n, Side side, LONG x, LONG y) {
    if (n % kNumberStep) return;
    const int d = DigitCount(n);
    LONG gx = 0;
    LONG gy = 0;
    switch (side) {
      case kLeft:
        gx = kDigitPitch * d;
        gy = 4;
        break;
      case kRight:
        gx = -2;
        gy = 4;
        break;
      case kAbove:
        gx = 5 * d / 2 + d - 2;
        gy = 9;
        break;
    }
    const LONG left = x - gx;
    const LONG top = y - gy;
    int value = n;
    for (int k = d - 1; k >= 0; --k, value /= 10) Digit(value % 10, left + k * kDigitPitch, top);
  }

  void Digit(int digit, LONG left, LONG top) {
    for (int row = 0; row < kDigitHeight; ++row) {
      const uint8_t bits = kDigits[digit][row];
      for (int col = 0; col < kDigitWidth; ++col) {
        if (!(bits & (0x10 >> col))) continue;
        // One run of set dots, one line.
        int end = col;
        while (end + 1 < kDigitWidth && (bits & (0x10 >> (end + 1)))) ++end;
        Line(left + col, top + row, left + end + 1, top + row);
        col = end;
      }
    }
  }

  CTextFrameEditor& e_;
  ITextFramePane* pane_;
  HGCI gci_;
  COLORREF colour_;
  FDMRECT doc_{};
  RECT frame_{};  // the frame in client pixels
  RECT f_{};      // grown by one pixel
  RECT r_{};      // and by the rulers' gap
  int fitMode_ = 0;
  int columns_ = 1;
  int gap_ = 0;
  int size_ = 0;
};

void CTextFrameEditor::RebuildLineRuler(LineRuler* ruler) const {
  const int lines = std::clamp(LineCount(), 1, kMaxLines);
  const int column = lines_[1].flags & kLineColumnMask;
  int n = 0;
  for (int line = 1; line <= lines; ++line) {
    if ((lines_[line].flags & kLineColumnMask) != column) break;
    ruler->offsets[static_cast<size_t>(++n)] = line == 1 ? 0 : LineTop(line) - FrameTop();
  }
  const TextLineRecord& last = lines_[n];
  ruler->offsets[static_cast<size_t>(n + 1)] = LineTop(n) - FrameTop() + last.height;
  ruler->count = n + 1;
  ruler->offsets[0] = ruler->count;
}

void CTextFrameEditor::DrawEditMarks(int mode) {
  if (!document_) return;
  ITextFramePane* pane = document_->ActiveTextPane();
  if (!pane) return;
  if (ITextFramePane* own = CaretPane(); own && own->TextPanePage() != pane->TextPanePage()) return;
  HWND window = pane->TextPaneWindow();
  HDC dc = window ? GetDC(window) : nullptr;
  if (!dc) return;
  DrawEditMarksInPane(pane, dc, mode);
  ReleaseDC(window, dc);
}

void CTextFrameEditor::DrawEditMarksInPane(ITextFramePane* pane, HDC dc, int mode) {
  if (!document_ || !document_->IsEditDisplay() || marksSuppressed_ || !pane || !dc ||
      !ScreenUpdating()) {
    return;
  }
  const int direction = LayoutDirection();
  if (mode == kMarksLineRuler) {
    const int fitMode = record_[kFitModeAt] & kFitModeMask;
    // Frames that grow with their text, and one-line frames, have no line
    // ruler to bring up to date.
    if (fitMode == 1 || fitMode == 2 || direction > 1) return;
    previousLineRuler_ = lineRuler_;
    RebuildLineRuler(&lineRuler_);
  }
  if (!gci_) gci_ = GciCreateContext(nullptr);
  if (!gci_ || !GciAttachDC(gci_, dc)) return;
  COLORREF background = 0xFFFFFF;
  COLORREF contrast = 0;
  pane->TextPaneBackground(&background, &contrast);
  const COLORREF colour = contrast ? kMarkOnBlack : kMarkOnLight;
  HGCIOBJ pen = nullptr;
  const GciPenDescription d{GCI_PEN_SOLID, colour, 1};
  GciCreatePen(gci_, &d, &pen);
  HGCIOBJ penBefore = GciSelectObject(gci_, pen);
  const int ropBefore = GciSetRop(gci_, GCI_ROP_XOR);

  EditMarkPainter painter(*this, pane, gci_, colour);
  const bool overflows = OverflowState() == 1;
  if (mode == kMarksAfresh) overflowMarkDrawn_ = false;
  // A toggle takes a drawn overflow mark away and draws a missing one for
  // text that does not fit; the other passes draw or remove it as the text
  // now fits or not.
  const bool toggleOverflow =
      mode == kMarksToggle ? overflowMarkDrawn_ || overflows : overflowMarkDrawn_ != overflows;
  if (direction > 1) {
    painter.OneLineMarks();
  } else {
    if (mode == kMarksLineRuler) {
      painter.UpdateLineTicks(previousLineRuler_, lineRuler_);
    } else {
      if (mode == kMarksAfresh) RebuildLineRuler(&lineRuler_);
      if (direction == 1) {
        painter.HorizontalRulers(lineRuler_);
      } else {
        painter.VerticalRulers(lineRuler_);
      }
      painter.ColumnSeparators();
    }
    if (toggleOverflow) {
      painter.OverflowMark();
      overflowMarkDrawn_ = !overflowMarkDrawn_;
    }
  }

  GciSetRop(gci_, ropBefore);
  GciSelectObject(gci_, penBefore);
  GciReleaseObject(pen);
  GciDetachDC(gci_);
}

void CTextFrameEditor::RedrawAreaWithoutMarks(const FDMRECT& rect) {
  HideEditMarks();
  if (document_ && ScreenUpdating()) {
    // The panes' paint draws the open frame again, marks and all: the
    // marks are kept out of it, or showing them after would take away
    // the ones it drew.
    marksSuppressed_ = true;
    document_->InvalidateAllPanes(rect);
    document_->UpdateAllPaneWindows();
    marksSuppressed_ = false;
  }
  ShowEditMarks();
}
