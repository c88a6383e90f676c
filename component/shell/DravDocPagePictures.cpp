// Page pictures of the document: a page drawn by the figure store into a
// bitmap of the graphics library, packed as a DIB or a GIF image, and a
// range of pages written as one animated GIF file.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "files/DocFileTool.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "files/GifAnimationWriter.h"
#include "view/errors/LibraryErrors.h"
#include "shell/PagePictureServices.h"
#include "view/PagePlaneSettings.h"
#include "geometry/PlaneMasks.h"
#include "shell/PasteFrameDrawing.h"
#include "interaction/SelectionManager.h"
#include "bwfdm/FdmView.h"
#include "shared/DocumentError.h"
#include "win/Files.h"
#include "win/Text.h"

namespace {

constexpr shared::DocumentErrorCode kPictureNoMemoryError = 0x20209BD;
constexpr COLORREF kPictureBackground = 0xFFFFFF;
// The animation's frame is widened on every side by this share of its
// shorter side.
constexpr int32_t kAnimationMarginDivisor = 50;
constexpr int kBackPageRange = 2;
constexpr uint32_t kAnimationFrameFlags = picture_flags::kGivenSize;
// A GIF file's logical screen has 16-bit sides.
constexpr int kMaxAnimationSide = 0xFFFF;

// The store's output bound to a picture while it is drawn: the output bound
// before is bound again afterwards, whatever happens.
class PictureOutput {
 public:
  // Does not throw on failure: a zero result from FdmSetDC only leaves bound_ false, so whoever
  // creates the guard has to ask IsBound before drawing.
  PictureOutput(HFDM store, HGCI bitmap) : store_(store) {
    bound_ = FdmSetDC(store, reinterpret_cast<HANDLE>(bitmap), &previous_) != 0;
  }
  ~PictureOutput() {
    FdmReleaseDC(store_);
    // A null previous_ means there was no earlier output to restore, and the store is then left
    // with none bound.
    if (previous_) FdmSetDC(store_, previous_);
  }
  // A copy would release the output and rebind the earlier one a second time.
  PictureOutput(const PictureOutput&) = delete;
  PictureOutput& operator=(const PictureOutput&) = delete;
  bool IsBound() const { return bound_; }

 private:
  HFDM store_;
  HANDLE previous_ = nullptr;
  bool bound_ = false;
};

// A drawing view of a page set, closed whatever happens.
class PictureView {
 public:
  // An id of 0 means that the store opened no view; the destructor then has nothing to close, and
  // the caller must check id().
  PictureView(HFDM store, const FDMPAGESET& set) : store_(store), id_(FdmOpenView(store, &set)) {}
  ~PictureView() {
    if (id_) FdmCloseView(store_, id_);
  }
  PictureView(const PictureView&) = delete;
  PictureView& operator=(const PictureView&) = delete;
  int id() const { return id_; }

 private:
  HFDM store_;
  int id_;
};

// Zero width or height counts as empty, and so do swapped edges, which clipping can produce.
bool IsEmptyRect(const FDMRECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Grows rect to the union of itself and by. The first rectangle is copied, since a union with the
// zeroed start value would pull the result to the origin: {100, 200, 300, 400} would become {0, 0,
// 300, 400}.
void Widen(FDMRECT* rect, const FDMRECT& by, bool* any) {
  if (!*any) {
    *rect = by;
    *any = true;
    return;
  }
  rect->left = std::min(rect->left, by.left);
  rect->top = std::min(rect->top, by.top);
  rect->right = std::max(rect->right, by.right);
  rect->bottom = std::max(rect->bottom, by.bottom);
}

}  // namespace

CEditPane* CDravDoc::GetPicturePane() const {
  CDravView* view = GetActiveView();
  if (!view) return nullptr;
  // In figure stepping the page shown is the focus pane's.
  if (view->GetLayout() == CDravView::kLayoutFigureStepping) return view->GetFocusPane();
  return view->GetActivePane();
}

void CDravDoc::GetPictureMasks(CEditPane* pane, int slot, uint16_t* planes,
                               uint16_t* backPages) const {
  const PagePlaneSettings* settings = HasPerPagePlaneSettings() ? GetPageObject(slot) : nullptr;
  // A page without plane settings of its own shows what the pane shows.
  *planes = settings ? settings->viewPlanes : pane->GetViewPlaneMask();
  *backPages = settings ? settings->backPages : pane->GetViewBackPages();
}

// On input size is the wanted size; on success it becomes the size of the bitmap really made, and
// on failure it stays as it was. A given rect takes precedence, and rectMode matters only without
// one.
int CDravDoc::RenderPagePicture(uint32_t flags, SIZE* size, PagePicture* picture, int page,
                                const FDMRECT* rect, int rectMode) {
  if (!size || !picture || page < 1 || page > pages_) return 0;
  CEditPane* pane = GetPicturePane();
  if (!pane) return 0;
  FDMRECT area{};
  if (rect) {
    area = *rect;
  } else {
    GetPageRect(&area, rectMode);
  }
  // The pixel size of the area at the base zoom, against which the drawing zoom is later scaled.
  const SIZE pixels{pane->DocLengthToClientAtZoom(area.right - area.left, zoomBase_),
                    pane->DocLengthToClientAtZoom(area.bottom - area.top, zoomBase_)};
  // Background pages take the first slots of the page set, so with two of them page 1 is slot 3.
  const int slot = page + backPages_;
  uint16_t planes = 0, backPages = 0;
  GetPictureMasks(pane, slot, &planes, &backPages);
  if (!RenderPageSetPicture(flags, *size, picture, pageSet_, slot, area, pixels, planes,
                            backPages)) {
    return 0;
  }
  *size = SIZE{picture->GetWidth(), picture->GetHeight()};
  return 1;
}

int CDravDoc::RenderPageSetPicture(uint32_t flags, SIZE size, PagePicture* picture,
                                   const shared::PageSetRecord& pageSet, int slot,
                                   const FDMRECT& rect, SIZE pixelSize, uint16_t planeMask,
                                   uint16_t backPages) {
  PictureRequest request;
  if (!picture || !MakePictureRequest(size, flags, pixelSize, &request, nullptr)) return 0;
  GciBitmapDescription description{request.width,      request.height, request.bitsPerPixel,
                                   request.background, nullptr,        0};
  HGCI bitmap = GciCreateBitmap(nullptr, &description);
  if (!bitmap) ThrowDocumentError(kPictureNoMemoryError);
  // The picture takes the bitmap before any drawing, so that the handler below can drop it through
  // Reset.
  picture->Adopt(bitmap, description);
  try {
    const FDMPAGESET set = ToStorePageSet(pageSet);
    // The output is declared before the view, so the view is closed first and the earlier output
    // bound again after that.
    PictureOutput output(store_, bitmap);
    PictureView view(store_, set);
    if (!output.IsBound() || !view.id()) RaiseFigureStoreError(store_);
    const int64_t base = zoomBase_;
    // The base zoom is scaled by wanted over natural pixels, separately for each axis: base 1000,
    // 200 pixels wanted and 400 natural give 500. The product is taken in 64 bits to avoid
    // overflow, and a result rounded down to 0 is raised to 1.
    const auto zoomX = static_cast<int>(std::max<int64_t>(1, base * request.width / pixelSize.cx));
    const auto zoomY = static_cast<int>(std::max<int64_t>(1, base * request.height / pixelSize.cy));
    // The transform is set twice. With a zero offset the area's top left corner is converted to
    // device pixels in place; that point then becomes the offset, which brings the corner to the
    // bitmap's origin. The chain stops at the first call that fails.
    POINT origin{rect.left, rect.top};
    const bool ready =
        FdmOrd130(store_, view.id(), zoomBase_, zoomBase_) &&
        FdmSetViewTransform(store_, view.id(), slot, 0, 0, zoomX, zoomY) &&
        FdmDocToDevicePoint(store_, view.id(), &origin) &&
        FdmSetViewTransform(store_, view.id(), slot, origin.x, origin.y, zoomX, zoomY) &&
        FdmSetViewColor(store_, view.id(), planeMask) &&
        FdmSetViewPattern(store_, view.id(), backPages) &&
        FdmSetViewBackground(store_, view.id(), kPictureBackground) &&
        FdmSetViewClip(store_, view.id(), 0, 0, request.width + 1, request.height + 1);
    if (!ready) RaiseFigureStoreError(store_);
    // The callback must be in place before the flush, which does the drawing.
    InstallDrawCallback(store_, this);
    if (!FdmFlushView(store_, view.id())) RaiseFigureStoreError(store_);
  } catch (...) {
    // Both guards have already run their destructors here, so the bitmap is no longer bound when
    // the picture lets go of it.
    picture->Reset();
    throw;
  }
  return 1;
}

// The size is passed by value, so the caller does not learn the adjusted one. The byte count is
// written only on success.
int CDravDoc::RenderFirstPageToDib(uint32_t flags, SIZE size, std::vector<uint8_t>* dib,
                                   uint32_t* bytes) {
  if (!dib) return 0;
  dib->clear();
  PagePicture picture;
  if (!RenderPagePicture(flags, &size, &picture, 1, nullptr, kPaperRectMode)) return 0;
  if (!RenderPageToDib(picture, dib, nullptr)) return 0;
  if (bytes) *bytes = static_cast<uint32_t>(dib->size());
  return 1;
}

int CDravDoc::RenderPageToGif(uint32_t flags, SIZE size, std::vector<uint8_t>* gif, int page,
                              const FDMRECT* rect, int rectMode) {
  if (!gif) return 0;
  gif->clear();
  PagePicture picture;
  if (!RenderPagePicture(flags, &size, &picture, page, rect, rectMode)) return 0;
  std::vector<uint8_t> dib;
  if (!RenderPageToDib(picture, &dib, nullptr)) return 0;
  // Any positive result of the conversion is reported as 1.
  return ConvertDibToGif(dib.data(), static_cast<uint32_t>(dib.size()), gif) > 0 ? 1 : 0;
}

// Returns the pointer it was given. The rectangle stays all zero if no pane, selection or visible
// figure is found, so callers test for emptiness. The working selection slot serves as scratch
// space.
FDMRECT* CDravDoc::GetAnimationExtent(FDMRECT* rect, int first, int last) {
  if (!rect) return nullptr;
  *rect = FDMRECT{};
  CEditPane* pane = GetPicturePane();
  if (!pane || !selection_) return rect;
  constexpr int kWorking = CSelectionManager::kWorkingSlot;
  bool any = false;
  auto widenBy = [&](int slot, uint16_t planes) {
    if (selection_->FillSlotFromPage(kWorking, static_cast<int16_t>(slot), planes, nullptr) > 0) {
      const FDMRECT region = selection_->GetSelectionRegion(kWorking);
      if (!IsEmptyRect(region)) Widen(rect, region, &any);
    }
  };
  // The background pages behind the range count as the first page of the
  // range shows them: background page n by bit n - 1 of its mask.
  uint16_t planes = 0, backPages = 0;
  GetPictureMasks(pane, first + backPages_, &planes, &backPages);
  const int firstBack = FindFirstNonEmptyPage(kBackPageRange);
  const int lastBack = FindLastNonEmptyPage(kBackPageRange);
  // A first page of 0 or less means no background page has content, and the loop is skipped.
  for (int back = firstBack; firstBack > 0 && back <= lastBack; ++back) {
    // The mask has 16 bits, so later background pages cannot be shown; a mask of 5 selects pages 1
    // and 3. Their numbers are slots already and need no offset.
    if (back - 1 < 16 && (backPages >> (back - 1) & 1)) widenBy(back, planes);
  }
  for (int page = first; page <= last; ++page) {
    // Pages outside the document are passed over here, whereas rendering one makes
    // SaveGifAnimation fail.
    if (page < 1 || page > pages_) continue;
    const int slot = page + backPages_;
    GetPictureMasks(pane, slot, &planes, &backPages);
    widenBy(slot, planes);
  }
  if (!any) return rect;
  FDMRECT paper{};
  GetPageRect(&paper, 0);
  // Figures wholly off the paper leave swapped edges after this clipping, which the emptiness test
  // below catches.
  rect->left = std::max(rect->left, paper.left);
  rect->top = std::max(rect->top, paper.top);
  rect->right = std::min(rect->right, paper.right);
  rect->bottom = std::min(rect->bottom, paper.bottom);
  if (IsEmptyRect(*rect)) {
    *rect = FDMRECT{};
    return rect;
  }
  // Added after clipping, so the frame may reach past the paper. An extent of 1000 by 600 gets a
  // margin of 12 and becomes 1024 by 624; a shorter side under 50 gets none.
  const int32_t margin =
      std::min(rect->right - rect->left, rect->bottom - rect->top) / kAnimationMarginDivisor;
  rect->left -= margin;
  rect->top -= margin;
  rect->right += margin;
  rect->bottom += margin;
  return rect;
}

int CDravDoc::SaveGifAnimation(const char16_t* path, int first, int last, int transparency,
                               COLORREF transparentColour, int extentFlag, int height, int width,
                               int delay) {
  // Checked before the casts to 16 bits below, where 65536 would turn into 0.
  if (!path || width < 1 || height < 1 || width > kMaxAnimationSide || height > kMaxAnimationSide) {
    return 0;
  }
  WCHAR folder[MAX_PATH] = {};
  const DWORD folderUnits = GetTempPathW(MAX_PATH, folder);
  // GetTempPathW returns 0 on failure and the needed size if the buffer is too small. The path it
  // gives ends in a backslash, so the file name is appended directly.
  if (folderUnits == 0 || folderUnits >= MAX_PATH) return 0;
  const std::u16string temporary = std::u16string(folder, folderUnits) + kAnimationTempFileName;
  GifAnimationWriter writer;
  if (!writer.Open(temporary.c_str(), static_cast<uint16_t>(width), static_cast<uint16_t>(height),
                   transparency, transparentColour)) {
    return 0;
  }
  FDMRECT frame{};
  // One frame computed over the whole range serves every page, which keeps figures in place from
  // frame to frame. Without the flag each page uses its page rectangle.
  if (extentFlag) {
    GetAnimationExtent(&frame, first, last);
    if (IsEmptyRect(frame)) return 0;
  }
  for (int page = first; page <= last; ++page) {
    std::vector<uint8_t> gif;
    // One page that cannot be drawn or added ends the whole animation.
    if (!RenderPageToGif(kAnimationFrameFlags, SIZE{width, height}, &gif, page,
                         extentFlag ? &frame : nullptr, 0) ||
        !writer.AddFrame(gif.data(), gif.size(), static_cast<uint16_t>(delay), 0, 0, 0)) {
      return 0;
    }
  }
  // The target is written only after the temporary file is complete, so an earlier failure leaves
  // an existing target untouched.
  if (!writer.Finish()) return 0;
  // The paths compare as the system's multibyte texts, byte by byte.
  if (win::WideToAnsi(path) != win::WideToAnsi(temporary)) {
    if (!fileTool_ || !fileTool_->CopyFileReplacing(temporary.c_str(), path)) return 0;
  }
  return 1;
}
