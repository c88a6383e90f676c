/*
 * Shows a bitmap in a child window, either reduced to fit or scrollable at a zoom, with an
 * optional effect applied to its pixels. Setters, scrolling and dragging mostly change state,
 * clear displayValid_ and invalidate; Paint then does the scaling and runs the effect. When
 * fitted, display_ holds the plain reduced image and effectCache_ the effect's result; when
 * scrollable, display_ holds the visible part and effectCache_ serves effects run on the whole
 * image. Without a source image a resource bitmap is drawn instead. Messages arrive through
 * BitmapLabelWndProc, which attaches the object to its window.
 */
#include "BitmapLabel.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "../app/StatusElements.h"
#include "../commands/ImageEffectCommands.h"
#include "../framework/ResourceModules.h"
#include "win/Dialog.h"
#include "win/Gdi.h"
#include "win/Resources.h"
#include "zidu/Exceptions.h"
#include "zidu/ModuleState.h"

namespace core {

namespace {

constexpr WORD kOpenHandCursor = 459;
constexpr WORD kClosedHandCursor = 460;

// A negative range counts as 0, because std::clamp is undefined when its lower bound exceeds the
// upper one.
int ClampTo(int value, int range) { return std::clamp(value, 0, std::max(range, 0)); }

// The casts keep the sign: while the mouse is captured, a point left of the window arrives as
// 0xFFFF and must become -1, not 65535.
POINT PointOf(LPARAM lParam) {
  return POINT{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
}

}  // namespace

// A source that is not owned stays with the caller. An owned one goes to std::free, so it must
// have come from malloc.
CBitmapPreviewLabel::~CBitmapPreviewLabel() {
  FreeDisplay();
  if (ownsSource_) std::free(const_cast<void*>(source_));
  if (bitmap_) DeleteObject(bitmap_);
}

void CBitmapPreviewLabel::FreeDisplay() {
  std::free(display_);
  display_ = nullptr;
  std::free(effectCache_);
  effectCache_ = nullptr;
}

// Must run again whenever the scroll bars may have come or gone, since they take their room from
// the client area.
void CBitmapPreviewLabel::ClientSize() {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  clientWidth_ = client.right - client.left;
  clientHeight_ = client.bottom - client.top;
}

// Reads zoom_, so it has to follow each change of the zoom; otherwise RunEffect would work with
// values meant for the old one.
void CBitmapPreviewLabel::ScaleParameters() {
  scaled_ = ScaleEffectParameters(effectKind, zoom_, effectParameters);
}

// Returns a new block that the caller frees, or null on failure. displaySize_ must already hold
// the size of dib, because the plain copy made without an effect function relies on it.
void* CBitmapPreviewLabel::RunEffect(const void* dib) {
  if (!dib) return nullptr;
  if (!effectFunction) {
    void* copy = std::malloc(displaySize_);
    if (copy) std::memcpy(copy, dib, displaySize_);
    return copy;
  }
  void* parameters = scaled_.count ? scaled_.values.data() : effectParameters;
  // The first 32-bit value is forced to 1 for this kind. When scaled_ is empty, the write lands in
  // the owner's own parameter block.
  if (effectKind == kEffectKindTiles && parameters) {
    const int32_t one = 1;
    std::memcpy(parameters, &one, sizeof one);
  }
  int32_t error = 0;
  void* result = nullptr;
  {
    // The effect may take long: the please-wait guidance and the wait
    // cursor are up while it runs.
    CBusyState busy;
    result = effectFunction(effectKind, dib, parameters, &error);
  }
  SetStatusElementVisible(u"Guidance", false);
  ShowStatusText(u"Guidance2", u"");
  // An effect may report an error and still hand back a block, so the result is freed here;
  // freeing null does no harm.
  if (error != 0) {
    std::free(result);
    ReportEffectError(error);
    return nullptr;
  }
  // The effect answers a block of the shape it was given; one whose header
  // says otherwise is not drawn.
  if (result) {
    const auto* given = static_cast<const BITMAPINFOHEADER*>(dib);
    const auto* made = static_cast<const BITMAPINFOHEADER*>(result);
    if (made->biSize != given->biSize || made->biWidth != given->biWidth ||
        made->biHeight != given->biHeight || made->biBitCount != given->biBitCount) {
      std::free(result);
      return nullptr;
    }
  }
  return result;
}

// Replaces the image and resets zoom and position. Returns the former block only if it was not
// owned, so that the caller can release it; an owned one is freed here and null is returned. With
// owned set, the new block belongs to the label even when it is rejected. Passing the current
// pointer again ignores size and owned.
const void* CBitmapPreviewLabel::SetPreviewImage(const void* dib, size_t size, bool owned) {
  zoom_ = kFullZoom;
  position_[0] = position_[1] = 0;
  axis_[0] = axis_[1] = PreviewAxis{};
  paintMode_ = PreviewPaint::kFull;
  displayValid_ = 1;
  FreeDisplay();
  if (scrollMode) {
    ::ShowScrollBar(m_hWnd, SB_BOTH, TRUE);
    erase_ = 1;
  }
  // Measured after the bars are shown, since they shrink the client area.
  ClientSize();
  const void* previous = nullptr;
  // The same image again keeps its block and is laid out anew at 100 %.
  if (dib != source_) {
    if (ownsSource_) {
      std::free(const_cast<void*>(source_));
    } else {
      previous = source_;
    }
    const std::optional<PreviewDibView> view = PreviewDibOf(dib, size);
    if (!view) {
      // A block that is not a sound bitmap is never read: the window is empty.
      if (owned) std::free(const_cast<void*>(dib));
      source_ = nullptr;
      sourceSize_ = 0;
      ownsSource_ = false;
      view_ = PreviewDibView{};
      SetBars();
      ::InvalidateRect(m_hWnd, nullptr, TRUE);
      return previous;
    }
    source_ = dib;
    sourceSize_ = size;
    ownsSource_ = owned;
    view_ = *view;
  }
  if (!source_) return previous;
  if (!scrollMode) {
    // Fitted images are reduced once and the effect runs at once, so displayValid_ stays 1 and the
    // first paint only draws.
    zoom_ = FitZoom(view_.width, view_.height, clientWidth_, clientHeight_);
    size_t bytes = 0;
    display_ = ReducedDib(view_, zoom_, &bytes);
    displaySize_ = bytes;
    ScaleParameters();
    effectCache_ = RunEffect(display_);
    const BITMAPINFOHEADER* shown = static_cast<const BITMAPINFOHEADER*>(display_);
    // Centres the image: 150 pixels in a client width of 200 give an offset of 25.
    axis_[0].offset = shown ? (clientWidth_ - shown->biWidth) / 2 : 0;
    axis_[1].offset = shown ? (clientHeight_ - shown->biHeight) / 2 : 0;
  } else {
    SetBars();
    ScaleParameters();
    // The scrollable view leaves building to the next paint, which knows the visible part.
    displayValid_ = 0;
  }
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
  return previous;
}

// Settles range, position and offset of both directions for the current zoom. A direction that
// needs no scrolling gets position 0 and a disabled bar.
void CBitmapPreviewLabel::SetBars() {
  const int sizes[2] = {view_.width, view_.height};
  // Showing or hiding one bar changes the client area the other direction
  // is measured against, so the bars are set until the area stays.
  for (int round = 0; round < 3; ++round) {
    // Kept for the comparison at the end of the round. The limit of three rounds ends the loop
    // even if the two bars keep changing each other's room.
    const int clients[2] = {clientWidth_, clientHeight_};
    for (int bar = SB_HORZ; bar <= SB_VERT; ++bar) {
      axis_[bar] = source_ ? AxisOf(sizes[bar], zoom_, clients[bar]) : PreviewAxis{};
      if (axis_[bar].range > 0) {
        position_[bar] = ClampTo(position_[bar], axis_[bar].range);
        EnableScrollBar(m_hWnd, bar, ESB_ENABLE_BOTH);
        ::SetScrollRange(m_hWnd, bar, 0, axis_[bar].range, FALSE);
        ::SetScrollPos(m_hWnd, bar, position_[bar], TRUE);
      } else {
        position_[bar] = 0;
        ::SetScrollRange(m_hWnd, bar, 0, 0, FALSE);
        EnableScrollBar(m_hWnd, bar, ESB_DISABLE_BOTH);
      }
    }
    ClientSize();
    if (clientWidth_ == clients[0] && clientHeight_ == clients[1]) return;
  }
}

// Answers FALSE when nothing changes. Refusing zero and negative values also protects the
// divisions by zoom_ in the other methods.
BOOL CBitmapPreviewLabel::SetPreviewZoom(int zoom) {
  if (zoom == zoom_ || zoom <= 0) return FALSE;
  paintMode_ = PreviewPaint::kFull;
  displayValid_ = 0;
  const int sizes[2] = {view_.width, view_.height};
  const int clients[2] = {clientWidth_, clientHeight_};
  for (int bar = SB_HORZ; bar <= SB_VERT; ++bar) {
    // The new range is worked out while zoom_ still holds the old value, because converting the
    // position needs both zooms.
    const PreviewAxis axis = source_ ? AxisOf(sizes[bar], zoom, clients[bar]) : PreviewAxis{};
    if (axis.range > 0) {
      position_[bar] = bar == SB_HORZ ? HorizontalAfterZoom(position_[bar], zoom_, zoom, axis.range)
                                      : VerticalAfterZoom(position_[bar], zoom_, zoom, axis.range);
    } else if (zoom < zoom_) {
      // A smaller image may uncover ground that the larger one filled, so the next paint has to
      // clear it.
      erase_ = 1;
    }
  }
  // SetBars and ScaleParameters both read zoom_, so it is stored first. SetBars also clamps the
  // converted positions.
  zoom_ = zoom;
  SetBars();
  ScaleParameters();
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
  return TRUE;
}

// For the owner to call after changing the effect or its parameters. An effect run on the whole
// image has its cached result dropped, or Paint would go on cutting parts from the old one.
void CBitmapPreviewLabel::RefreshPreview() {
  if (effectFirst) {
    std::free(effectCache_);
    effectCache_ = nullptr;
  } else {
    ScaleParameters();
  }
  displayValid_ = 0;
  paintMode_ = PreviewPaint::kFull;
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// The rectangle is in display pixels of the zoomed image, counted from the image's corner. Returns
// a block the caller frees and its size in bytes, or null.
void* CBitmapPreviewLabel::EffectOnVisiblePart(int x, int y, int width, int height, size_t* bytes) {
  if (effectFirst && effectFunction) {
    // The effect runs once on the whole image; the visible part is cut
    // from its result until the owner refreshes.
    if (!effectCache_) {
      displaySize_ = sourceSize_;
      effectCache_ = RunEffect(source_);
    }
    if (!effectCache_) return nullptr;
    // The result can be read with the source's size because RunEffect has checked that both
    // headers agree in dimensions and depth.
    const std::optional<PreviewDibView> done = PreviewDibOf(effectCache_, sourceSize_);
    return done ? ScaledDibPart(*done, zoom_, x, y, width, height, bytes) : nullptr;
  }
  // Up to full zoom the part is scaled first, so the effect handles no more pixels than are shown.
  if (zoom_ <= kFullZoom) {
    void* part = ScaledDibPart(view_, zoom_, x, y, width, height, bytes);
    // RunEffect copies this many bytes when there is no effect function, so the size is set before
    // the call.
    displaySize_ = *bytes;
    void* done = RunEffect(part);
    std::free(part);
    return done;
  }
  // Enlarged: the effect runs on the source pixels shown, which are then
  // enlarged to the visible part. The part reaches one source pixel past
  // the last one shown (where the image has it), so that at a zoom that
  // is no whole multiple the visible part's last display pixel still lies
  // within what the part covers.
  const int sx = static_cast<int>(int64_t{x} * kFullZoom / zoom_);
  const int sy = static_cast<int>(int64_t{y} * kFullZoom / zoom_);
  // The ends are exclusive. At three times full zoom, x = 10 and width = 100 give sx = 10 / 3 = 3
  // and ex = 109 / 3 + 2 = 38, so source columns 3 to 37 are taken.
  const int ex =
      std::min(static_cast<int>((int64_t{x} + width - 1) * kFullZoom / zoom_) + 2, view_.width);
  const int ey =
      std::min(static_cast<int>((int64_t{y} + height - 1) * kFullZoom / zoom_) + 2, view_.height);
  size_t partBytes = 0;
  // Cut at full zoom, which leaves the source pixels unscaled for the effect.
  void* part = ScaledDibPart(view_, kFullZoom, sx, sy, ex - sx, ey - sy, &partBytes);
  displaySize_ = partBytes;
  void* done = RunEffect(part);
  std::free(part);
  if (!done) return nullptr;
  void* enlarged = nullptr;
  // x and y still count from the corner of the whole image, so sx and sy are passed along to say
  // where the cut begins.
  if (const std::optional<PreviewDibView> view = PreviewDibOf(done, partBytes))
    enlarged = ScaledDibPart(*view, zoom_, x, y, width, height, bytes, sx, sy);
  std::free(done);
  return enlarged;
}

// Rebuilds display_ for the current scroll position. Both the scaled and the plain part are new
// blocks, so the former one is freed first.
void CBitmapPreviewLabel::BuildDisplay(bool withEffect) {
  std::free(display_);
  display_ = nullptr;
  if (!source_) return;
  // Multiplied in 64 bits, since width times zoom could overflow an int.
  const int shownWidth = static_cast<int>(int64_t{view_.width} * zoom_ / kFullZoom);
  const int shownHeight = static_cast<int>(int64_t{view_.height} * zoom_ / kFullZoom);
  // The part ends at the window or at the image, whichever comes first: an image 400 wide at half
  // zoom shows 200 columns in a client width of 300.
  const int width = std::min(clientWidth_, shownWidth - position_[0]);
  const int height = std::min(clientHeight_, shownHeight - position_[1]);
  size_t bytes = 0;
  display_ = withEffect
                 ? EffectOnVisiblePart(position_[0], position_[1], width, height, &bytes)
                 : ScaledDibPart(view_, zoom_, position_[0], position_[1], width, height, &bytes);
  // EffectOnVisiblePart leaves intermediate sizes in this field, so it is set again to the size of
  // the final block.
  displaySize_ = bytes;
}

void CBitmapPreviewLabel::DrawDib(HDC dc, const void* dib, int x, int y) {
  // Every image drawn was made here (or checked) with the source's header
  // and colour table.
  const auto* header = static_cast<const BITMAPINFOHEADER*>(dib);
  // Source and target rectangles are equal in size, because the scaling has already been done.
  StretchDIBits(dc, x, y, header->biWidth, header->biHeight, 0, 0, header->biWidth,
                header->biHeight, static_cast<const BYTE*>(dib) + view_.layout.bitsOffset,
                reinterpret_cast<const BITMAPINFO*>(dib), DIB_RGB_COLORS, SRCCOPY);
}

void CBitmapPreviewLabel::Paint() {
  PAINTSTRUCT ps{};
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const bool resized = client.right != clientWidth_ || client.bottom != clientHeight_;
  // WM_ERASEBKGND draws nothing, so the ground is filled here, and only when something besides the
  // image may show. Ordinary repaints thus do not flicker.
  if (erase_ || !source_ || resized) {
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
    erase_ = 0;
  }
  if (!source_) {
    if (bitmap_) {
      HDC memory = CreateCompatibleDC(dc);
      HGDIOBJ old = SelectObject(memory, bitmap_);
      BITMAP info{};
      GetObjectW(bitmap_, sizeof info, &info);
      BitBlt(dc, 0, 0, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
      // bitmap_ must leave the memory device context before that is deleted; GDI cannot delete a
      // bitmap that is still selected.
      SelectObject(memory, old);
      DeleteDC(memory);
    }
    ::EndPaint(m_hWnd, &ps);
    return;
  }
  if (!scrollMode) {
    // Only the effect is repeated: display_ keeps the plain reduced pixels, so a refresh never
    // applies the effect on top of an earlier result.
    if (!displayValid_) {
      std::free(effectCache_);
      effectCache_ = RunEffect(display_);
      displayValid_ = 1;
    }
    if (effectCache_) DrawDib(dc, effectCache_, axis_[0].offset, axis_[1].offset);
    ::EndPaint(m_hWnd, &ps);
    return;
  }
  if (paintMode_ == PreviewPaint::kFull) {
    // A valid build is drawn as it stands, so uncovering the window does not run the effect again.
    if (!displayValid_) BuildDisplay(true);
  } else {
    // Scrolling and panning show the plain pixels; the effect comes back
    // with the full repaint that ends the scroll or the drag.
    BuildDisplay(false);
  }
  if (display_) DrawDib(dc, display_, axis_[0].offset, axis_[1].offset);
  // A full build stays until the image, the zoom or a refresh changes it:
  // a failed effect is reported once, not again at every repaint.
  displayValid_ = paintMode_ == PreviewPaint::kFull ? 1 : 0;
  // Any other mode lasts for one paint. Unless a further move comes first, the next paint finds
  // displayValid_ at 0 and builds with the effect.
  paintMode_ = PreviewPaint::kFull;
  ::EndPaint(m_hWnd, &ps);
}

// Callers may pass positions beyond either end. A move that ends where it began returns early,
// without a repaint.
void CBitmapPreviewLabel::MoveTo(int x, int y, PreviewPaint mode) {
  x = ClampTo(x, axis_[0].range);
  y = ClampTo(y, axis_[1].range);
  if (x == position_[0] && y == position_[1]) return;
  position_[0] = x;
  position_[1] = y;
  if (axis_[0].range) ::SetScrollPos(m_hWnd, SB_HORZ, x, TRUE);
  if (axis_[1].range) ::SetScrollPos(m_hWnd, SB_VERT, y, TRUE);
  // Paint tells only kFull from the rest, so either choice here shows plain pixels.
  paintMode_ = displayValid_ ? PreviewPaint::kWithoutEffect : mode;
  displayValid_ = 0;
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// A line is one display pixel and a page the client size. Overshoot is left to MoveTo: at position
// 250, a page of 300 asks for 550, which a range of 400 limits to 400.
void CBitmapPreviewLabel::Scroll(int bar, int code, int thumb) {
  const int range = axis_[bar].range;
  if (range == 0) return;
  const int page = bar == SB_HORZ ? clientWidth_ : clientHeight_;
  int position = position_[bar];
  switch (code) {
    case SB_LINEUP:
      --position;
      break;
    case SB_LINEDOWN:
      ++position;
      break;
    case SB_PAGEUP:
      position -= page;
      break;
    case SB_PAGEDOWN:
      position += page;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      position = thumb;
      break;
    case SB_TOP:
      position = 0;
      break;
    case SB_BOTTOM:
      position = range;
      break;
    case SB_ENDSCROLL:
      // Sent when the user lets go of the bar; clearing displayValid_ makes Paint rebuild with the
      // effect.
      paintMode_ = PreviewPaint::kFull;
      displayValid_ = 0;
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      return;
    default:
      return;
  }
  const PreviewPaint strip =
      bar == SB_HORZ ? PreviewPaint::kHorizontalStrip : PreviewPaint::kVerticalStrip;
  if (bar == SB_HORZ)
    MoveTo(position, position_[1], strip);
  else
    MoveTo(position_[0], position, strip);
}

// Margins around a small image do not count. With offset 25 and width 150, columns 25 to 174 are
// hits.
bool CBitmapPreviewLabel::OverImage(POINT p) const {
  if (!source_) return false;
  const int width =
      std::min(clientWidth_, static_cast<int>(int64_t{view_.width} * zoom_ / kFullZoom));
  const int height =
      std::min(clientHeight_, static_cast<int>(int64_t{view_.height} * zoom_ / kFullZoom));
  return p.x >= axis_[0].offset && p.x < axis_[0].offset + width && p.y >= axis_[1].offset &&
         p.y < axis_[1].offset + height;
}

// The mouse is captured so that a release outside the window still arrives and ends the drag.
void CBitmapPreviewLabel::OnButtonDown(POINT p) {
  if (!scrollMode || !OverImage(p)) return;
  ::SetCapture(m_hWnd);
  dragging_ = 1;
  // When picking, nothing moves: the point is taken on release, so the image keeps its effect and
  // the cursor stays.
  if (effectKind == kEffectKindPick) return;
  ::SetCursor(closedHand_);
  last_ = p;
  paintMode_ = PreviewPaint::kWithoutEffect;
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CBitmapPreviewLabel::OnButtonUp(POINT p) {
  if (!dragging_) return;
  EndDrag();
  if (effectKind == kEffectKindPick) {
    if (OverImage(p)) {
      // Undoes offset, scroll position and zoom in turn. At double zoom with offset 0 and position
      // 200, a release at 110 gives (110 + 200) / 2 = source column 155.
      picked_.x =
          static_cast<LONG>(int64_t{p.x - axis_[0].offset + position_[0]} * kFullZoom / zoom_);
      picked_.y =
          static_cast<LONG>(int64_t{p.y - axis_[1].offset + position_[1]} * kFullZoom / zoom_);
    } else {
      // A release off the image picks its centre.
      picked_ = POINT{view_.width / 2, view_.height / 2};
    }
    // The message is sent synchronously, so picked_ has to be set before it.
    Notify(kPreviewPointPicked);
  }
  paintMode_ = PreviewPaint::kFull;
  displayValid_ = 0;
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CBitmapPreviewLabel::OnMove(WPARAM keys, POINT p) {
  if (scrollMode) {
    HCURSOR shown = OverImage(p) ? openHand_ : arrow_;
    // The cursor belongs to the window class, so the change lasts beyond this message and reaches
    // other windows of the same class.
    if (shown) SetClassLongPtrW(m_hWnd, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(shown));
  }
  if (!dragging_ || effectKind == kEffectKindPick) return;
  // The button went up without this window hearing of it; the drag ends instead of following a
  // free mouse.
  if (!(keys & MK_LBUTTON)) {
    EndDrag();
    return;
  }
  const int dx = p.x - last_.x;
  const int dy = p.y - last_.y;
  last_ = p;
  // Subtracted so that the image follows the hand: dragging 10 pixels to the right takes position
  // 100 to 90.
  MoveTo(position_[0] - dx, position_[1] - dy, PreviewPaint::kPan);
}

void CBitmapPreviewLabel::EndDrag() {
  dragging_ = 0;
  // Capture held by another window is left alone.
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

// Reports to the parent as standard controls do, with id and code in wParam and the window in
// lParam.
void CBitmapPreviewLabel::Notify(WORD code) {
  HWND parent = ::GetParent(m_hWnd);
  if (!parent) return;
  const int id = ::GetDlgCtrlID(m_hWnd);
  SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(m_hWnd));
}

HBITMAP CBitmapPreviewLabel::LoadResourceBitmap(WORD id) const {
  HMODULE module = FindResourceModule(kResourceTypeBitmap, id);
  if (!module) return nullptr;
  // Under style bit 0x100 the bitmap's standard greys take the button
  // colours.
  if (styleBits_ & kLabelMapsSystemColours) {
    return LoadSysColorBitmapFromModule(module, MAKEINTRESOURCEA(id));
  }
  return LoadBitmapFromModule(module, MAKEINTRESOURCEA(id));
}

BOOL CBitmapPreviewLabel::SetLabelBitmap(LPARAM id) {
  // Only an integer resource id names a bitmap here: anything else would
  // be read as a pointer the sender chose.
  if (!IS_INTRESOURCE(reinterpret_cast<const void*>(id)) || id == 0) return FALSE;
  // A failed load still replaces the old bitmap and leaves the label empty, with FALSE as the
  // answer. The id is kept, and ReloadLabelBitmap uses it.
  HBITMAP loaded = LoadResourceBitmap(static_cast<WORD>(id));
  if (bitmap_) DeleteObject(bitmap_);
  bitmap_ = loaded;
  bitmapId_ = static_cast<WORD>(id);
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
  return loaded != nullptr;
}

// Only bitmaps mapped to system colours depend on the colour scheme, so others are not loaded
// again.
void CBitmapPreviewLabel::ReloadLabelBitmap() {
  if (!(styleBits_ & kLabelMapsSystemColours) || bitmapId_ == 0) return;
  // A failed load keeps the bitmap shown.
  HBITMAP loaded = LoadResourceBitmap(bitmapId_);
  if (!loaded) return;
  if (bitmap_) DeleteObject(bitmap_);
  bitmap_ = loaded;
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// Cases that break also go on to the base class; those that return are finished here.
LRESULT CBitmapPreviewLabel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      styleBits_ = static_cast<DWORD>(GetWindowLongPtrW(m_hWnd, GWL_STYLE)) & kLabelStyleBits;
      arrow_ = LoadCursorW(nullptr, IDC_ARROW);
      openHand_ = LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kOpenHandCursor));
      closedHand_ = LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kClosedHandCursor));
      ClientSize();
      break;
    case WM_STYLECHANGED: {
      const auto* change = reinterpret_cast<const STYLESTRUCT*>(lParam);
      // The new style is taken over only if its low 16 bits hold nothing outside kLabelStyleBits;
      // otherwise the former bits stay.
      if (wParam == static_cast<WPARAM>(GWL_STYLE) && change &&
          (change->styleNew & ~kLabelStyleBits & 0xFFFF) == 0)
        styleBits_ = change->styleNew & kLabelStyleBits;
      break;
    }
    case WM_SIZE:
      ClientSize();
      break;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
      Scroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam),
             static_cast<int16_t>(HIWORD(wParam)));
      return 0;
    case WM_LBUTTONDOWN:
      OnButtonDown(PointOf(lParam));
      return 0;
    case WM_LBUTTONUP:
      OnButtonUp(PointOf(lParam));
      return 0;
    case WM_MOUSEMOVE:
      OnMove(wParam, PointOf(lParam));
      return 0;
    case WM_ENABLE:
      if (styleBits_ & kLabelMapsSystemColours) ::InvalidateRect(m_hWnd, nullptr, TRUE);
      break;
    case WM_CANCELMODE:
      // Windows asks for this when, for example, a message box opens, so no drag outlives the
      // capture.
      EndDrag();
      break;
    case WM_LBUTTONDBLCLK:
      if (styleBits_ & kLabelNotifiesDoubleClick) Notify(kLabelDoubleClicked);
      return 0;
    case BM_SETIMAGE:
      return SetLabelBitmap(lParam);
    case WM_SYSCOLORCHANGE:
      ReloadLabelBitmap();
      break;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT BitmapLabelWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The first message of a window finds no object yet, so one is made and attached before
  // dispatch. From then on AfxWndProc finds it and calls its WindowProc. Failed allocation raises
  // the MFC memory exception.
  if (!CWnd::FromHandlePermanent(window)) {
    auto* label = new (std::nothrow) CBitmapPreviewLabel;
    if (!label) AfxThrowMemoryException();
    label->Attach(window);
  }
  return AfxWndProc(window, message, wParam, lParam);
}

}  // namespace core
