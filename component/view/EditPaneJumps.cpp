// Moving a pane's view programmatically: the zoom that fits a rectangle.
#include <algorithm>
#include <cmath>
#include <limits>

#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "view/EmbeddedControls.h"
#include "geometry/GeometryTypes.h"
#include "view/PagePlaneSettings.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"

// Works out zooms and carries the view to a computed place. MoveScreen picks a page and one of
// nine anchor points on its figures' extent and shows that point at the present zoom. The two
// ViewJump entry points fetch a view-object record by name or by index and hand it to
// JumpToViewObject, which hides the embedded controls around JumpSteps. JumpSteps reads the
// record's fields by byte offset, moves the view first and then recalls planes and back pages, so
// those land on the page that is current after the move. FitZoom serves the jumps that fit a
// region.
int CEditPane::FitZoom(int32_t width, int32_t height) {
  const int16_t base =
      static_cast<int16_t>(document_ ? document_->GetZoomBase() : CDravDoc::kZoomBase);
  SetTransform(0, 0, base);
  const RECT client = ClientRect();
  const double clientWidth = ClientToDocLengthX(client.right - client.left);
  const double clientHeight = ClientToDocLengthY(client.bottom - client.top);
  ApplyViewTransform();
  // A side of 0 could be shown at any zoom: its ratio counts as unbounded.
  constexpr double kUnbounded = std::numeric_limits<double>::infinity();
  const double widthRatio = width != 0 ? clientWidth / width : kUnbounded;
  const double heightRatio = height != 0 ? clientHeight / height : kUnbounded;
  const double zoom = base * (heightRatio > widthRatio ? widthRatio : heightRatio);
  if (!(zoom < kMaxZoom)) return kMaxZoom;
  return std::clamp(static_cast<int>(zoom), static_cast<int>(kMinZoom), static_cast<int>(kMaxZoom));
}

namespace {

// Kinds of page a screen move can go to; MoveScreen ignores other values.
constexpr int kMoveScreenCurrentPage = 0;
constexpr int kMoveScreenFirstPage = 1;
constexpr int kMoveScreenLastPage = 2;
// Positions 1 to 9 run row by row from the top left. Position 0 is accepted too and gives the same
// point as 3, because its row is the top one and 0 % 3 selects the right column.
constexpr int kLastAnchorPosition = 9;
constexpr int kLastTopPosition = 3;
constexpr int kLastMiddlePosition = 6;
constexpr int kPageRangeNormal = 1;
constexpr int kPageRangeBackground = 2;
// A page without figures is shown from its top-left corner.
constexpr int32_t kPageCorner = -16384;
constexpr int kShowCentred = 1;

}  // namespace

// Returns without moving when the position or kind is out of range, when no page is found, or when
// per-page settings are in use but the page has none.
void CEditPane::MoveScreen(int kind, int position, int option) {
  if (!document_ || position < 0 || position > kLastAnchorPosition) return;
  const int range = IsBackgroundEditing() ? kPageRangeBackground : kPageRangeNormal;
  int page = 0;
  switch (kind) {
    case kMoveScreenCurrentPage:
      page = state_.currentPage;
      break;
    case kMoveScreenFirstPage:
      page = document_->FindFirstNonEmptyPage(range);
      break;
    case kMoveScreenLastPage:
      page = document_->FindLastNonEmptyPage(range);
      break;
    default:
      return;
  }
  if (page < 0) return;
  uint16_t planes = state_.viewPlanesNormal;
  if (document_->HasPerPagePlaneSettings()) {
    const PagePlaneSettings* settings = document_->GetPageObject(page);
    if (!settings) return;
    planes = settings->viewPlanes;
  }
  // All four sides start at the corner, so every position leads there when no extent is found. The
  // query fills a separate rectangle, which keeps a failed call from disturbing this fallback.
  RECT bounds{kPageCorner, kPageCorner, kPageCorner, kPageCorner};
  RECT figures{};
  if (document_->GetFiguresExtent(page, planes, &figures, 0, option != 0)) bounds = figures;
  const int32_t y = position <= kLastTopPosition      ? bounds.top
                    : position <= kLastMiddlePosition ? (bounds.top + bounds.bottom) / 2
                                                      : bounds.bottom;
  // The column is the remainder by three: position 5 gives 2, the horizontal centre, and its row
  // is the middle one, so 5 is the centre of the figures.
  const int column = position % 3;
  const int32_t x = column == 1   ? bounds.left
                    : column == 2 ? (bounds.left + bounds.right) / 2
                                  : bounds.right;
  ShowPageSynced(page, x, y, kShowCentred, state_.zoom);
  document_->FireRedrawScrollPallet(this, false);
}

namespace {

using geometry::SaturatedInt32;

// The view-object record fields a jump reads.
constexpr uint32_t kJumpRecordBytes = 96;
// Byte offsets into the record. The two rectangles take 16 bytes each; from offset 32 on each
// field read here is two bytes wide.
constexpr uint32_t kJumpVisibleAt = 0;
constexpr uint32_t kJumpRegionAt = 16;
constexpr uint32_t kJumpZoomAt = 32;
constexpr uint32_t kJumpPageAt = 34;
constexpr uint32_t kJumpInputAt = 36;
constexpr uint32_t kJumpViewAt = 38;
constexpr uint32_t kJumpSelectAt = 40;
constexpr uint32_t kJumpBackPagesAt = 42;
constexpr uint32_t kJumpHasRegionAt = 44;
constexpr uint32_t kJumpRecallRegionAt = 46;
constexpr uint32_t kJumpRecallPlaneAt = 48;
constexpr uint32_t kJumpRecallBackPageAt = 50;
// Without fitting the region is shown this many pixels from the corner.
constexpr int32_t kJumpMarginPixels = 10;
// An argument of -1 defers to the flag stored in the record. Any other value, 0 included,
// overrides it.
constexpr int kTakeRecordsFlag = -1;
constexpr shared::DocumentErrorCode kJumpOutsidePageError = 0x2020FC0;

// Reads four consecutive little-endian 32-bit values in the order left, top, right, bottom.
RECT RectAt(const uint8_t* record, uint32_t at) {
  return {shared::ReadI32LE(record + at), shared::ReadI32LE(record + at + 4),
          shared::ReadI32LE(record + at + 8), shared::ReadI32LE(record + at + 12)};
}

int FlagOr(int argument, const uint8_t* record, uint32_t at) {
  return argument == kTakeRecordsFlag ? shared::ReadI16LE(record + at) : argument;
}

}  // namespace

int CEditPane::ViewJump(const char16_t* target, int recallRegion, int recallPlanes,
                        int recallBackPages, int fitting) {
  if (!document_ || !target) return 0;
  uint8_t record[kJumpRecordBytes];
  int32_t index = -1;
  if (!document_->FindViewObjectByName(record, &index, target)) return 0;
  return JumpToViewObject(record, recallRegion, recallPlanes, recallBackPages, fitting);
}

// The entry is tested for a negative value before the cast, which would otherwise turn -1 into a
// huge unsigned index.
int CEditPane::ViewJumpToEntry(int entry, int recallRegion, int recallPlanes, int recallBackPages,
                               int fitting) {
  if (!document_ || entry < 0) return 0;
  uint8_t record[kJumpRecordBytes];
  if (!document_->ReadViewObject(record, static_cast<uint32_t>(entry))) return 0;
  return JumpToViewObject(record, recallRegion, recallPlanes, recallBackPages, fitting);
}

// The controls word is read once and put back unchanged on both ways out. While it is 0, the
// refreshes made by SetViewPlanes and ApplyBackPages during the jump also read 0 and keep the
// controls hidden. A word of 0, which also stands for a missing view, makes both calls do nothing.
int CEditPane::JumpToViewObject(const uint8_t* record, int recallRegion, int recallPlanes,
                                int recallBackPages, int fitting) {
  // The controls shown over paste frames would follow every step of the
  // jump: they stay hidden until it is done, also when it fails.
  const int32_t controls = view_ ? view_->GetEmbeddedControlsWord() : 0;
  auto hideControls = [&](bool hide) {
    if (!controls) return;
    view_->SetEmbeddedControlsWord(hide ? 0 : controls);
    UpdateEmbeddedControls(view_, hide ? 0 : controls);
  };
  hideControls(true);
  int result = 0;
  try {
    result = JumpSteps(record, recallRegion, recallPlanes, recallBackPages, fitting);
  } catch (...) {
    hideControls(false);
    throw;
  }
  hideControls(false);
  return result;
}

// Returns 0 only when the page lock forbids the move, and 1 otherwise; a target outside the page
// area throws. Plane and back-page recall works independently of region recall.
int CEditPane::JumpSteps(const uint8_t* record, int recallRegion, int recallPlanes,
                         int recallBackPages, int fitting) {
  recallRegion = FlagOr(recallRegion, record, kJumpRecallRegionAt);
  recallPlanes = FlagOr(recallPlanes, record, kJumpRecallPlaneAt);
  recallBackPages = FlagOr(recallBackPages, record, kJumpRecallBackPageAt);
  const int page = shared::ReadI16LE(record + kJumpPageAt);
  if (recallRegion) {
    // The lock is tested before anything is changed, so a refused jump leaves zoom, page and
    // planes as they were.
    if (document_->GetPageLock() && page != state_.currentPage) return 0;
    int zoom = shared::ReadI16LE(record + kJumpZoomAt);
    // Without a stored region the recorded visible rectangle is used at the recorded zoom.
    RECT wanted = RectAt(record, kJumpVisibleAt);
    if (shared::ReadI16LE(record + kJumpHasRegionAt) != 0) {
      // A stored region may span the whole coordinate range: its sizes and
      // the shown rectangle are worked out wider and held within it.
      const RECT region = RectAt(record, kJumpRegionAt);
      // Subtracting in double avoids 32-bit overflow: a region from -2000000000 to 2000000000 is
      // 4000000000 wide, more than int32_t holds.
      const double width = double{region.right} - region.left;
      const double height = double{region.bottom} - region.top;
      const RECT client = ClientRect();
      if (fitting) {
        zoom = FitZoom(SaturatedInt32(width), SaturatedInt32(height));
        const double shownWidth =
            ClientLengthToDocAtZoom(client.right - client.left, static_cast<int16_t>(zoom));
        const double shownHeight =
            ClientLengthToDocAtZoom(client.bottom - client.top, static_cast<int16_t>(zoom));
        // Centres the region in the window. With 1000 units shown and a region 600 wide, the left
        // edge moves 200 units out. If the zoom was held at its minimum and the region is wider
        // than the window, the difference is negative and the edge moves inwards.
        const double left = region.left - std::trunc((shownWidth - width) / 2);
        const double top = region.top - std::trunc((shownHeight - height) / 2);
        wanted = {SaturatedInt32(left), SaturatedInt32(top), SaturatedInt32(left + shownWidth),
                  SaturatedInt32(top + shownHeight)};
      } else {
        const int32_t margin =
            ClientLengthToDocAtZoom(kJumpMarginPixels, static_cast<int16_t>(zoom));
        wanted = {SaturatedInt32(double{region.left} - margin),
                  SaturatedInt32(double{region.top} - margin), region.right, region.bottom};
      }
    }
    const FDMRECT area = GetPageArea();
    // Intersects the wanted rectangle with the page area. Crossed sides mean that they do not meet
    // at all; a shared edge still passes.
    const RECT shown{std::max(wanted.left, area.left), std::max(wanted.top, area.top),
                     std::min(wanted.right, area.right), std::min(wanted.bottom, area.bottom)};
    if (shown.left > shown.right || shown.top > shown.bottom) {
      ThrowDocumentError(kJumpOutsidePageError);
    }
    SetZoomSpecial(kSpecialZoomNone);
    // The zoom is compared after SetZoom, so layout updates are posted only when the pane's zoom
    // really changed.
    const int16_t before = state_.zoom;
    SetZoom(zoom);
    if (state_.zoom != before && view_) view_->PostLayoutUpdates();
    ApplyViewTransform();
    // Must be taken before ShowPoint, which can change the current page.
    const bool samePage = page == state_.currentPage;
    ShowPoint(page, shown.left, shown.top, 0, zoom);
    // Showing another page reports it; the jump reports the page either way.
    if (samePage) document_->FireChangePage(page);
    RecalcScrolling();
    InvalidateAll();
  } else if (page != state_.currentPage) {
    SetCurrentPage(page);
  }
  const uint16_t input = shared::ReadU16LE(record + kJumpInputAt);
  const uint16_t view = shared::ReadU16LE(record + kJumpViewAt);
  const uint16_t select = shared::ReadU16LE(record + kJumpSelectAt);
  const uint16_t back = shared::ReadU16LE(record + kJumpBackPagesAt);
  // Evaluated after the page switch, so it describes the page the recall applies to.
  const bool normalPage = state_.currentPage >= document_->GetFirstPageIndex();
  if (document_->HasPerPagePlaneSettings()) {
    PagePlaneSettings* settings = document_->GetPageObject(state_.currentPage);
    // The view has already moved at this point, so the jump still counts as done.
    if (!settings) return 1;
    if (recallPlanes) {
      settings->SetViewPlanes(view);
      settings->SetSelectPlanes(select);
      settings->SetInputPlane(input);
    }
    if (recallBackPages && normalPage) settings->SetBackPages(back);
  } else if (recallPlanes || recallBackPages) {
    if (recallPlanes) {
      SetViewPlanes(view);
      SetSelectPlanes(select);
      SetInputPlaneMask(input);
    }
    if (recallBackPages) SetViewBackPages(back);
    // Passing -1 sends the back pages just recorded to the store view without replacing them.
    ApplyBackPages(-1);
    InvalidateAll();
  }
  return 1;
}
