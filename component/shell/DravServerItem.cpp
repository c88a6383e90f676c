/*
 * Presents the document, or one linked area of it, to an OLE container: its extent, data formats,
 * title, verbs and picture. The link_ flag set at construction splits most paths: an embedded item
 * passes extents on to the document, while a link keeps its own in screen pixels. DoVerb leads to
 * Show and Hide, which share shown_ and must pair up, as Hide lifts the prohibition Show put on
 * the view. A DIB request goes through RenderData to RenderPicture, which draws the page through a
 * temporary store view into an off-screen bitmap and returns a packed copy.
 */
#include "shell/DravServerItem.h"

#include <cmath>
#include <cstring>

#include "shell/DravDoc.h"
#include "shell/DravItemContainer.h"
#include "shell/DravView.h"
#include "shell/PasteFrameDrawing.h"
#include "geometry/PlaneMasks.h"
#include "shell/services/UnitConversions.h"
#include "bwfdm/FdmStore.h"
#include "bwfdm/FdmView.h"
#include "com/OleControl.h"
#include "win/Clipboard.h"
#include "win/Gdi.h"

IMPLEMENT_DYNAMIC(CDravServerItem, COleUtlServerItem)

namespace {

constexpr CLIPFORMAT kFormatBitmap = 2;
constexpr CLIPFORMAT kFormatMetafilePicture = 3;
constexpr CLIPFORMAT kFormatDib = 8;
constexpr LONG kWholeObject = -1;
constexpr WORD kPictureBitsPerPixel = 24;
// Rows of a DIB end on a four-byte boundary.
constexpr LONG kPictureRowAlignment = 4;
constexpr COLORREF kWhite = 0xFFFFFF;
// Every plane of a page, whose figures' bounds a document loaded through a
// member shows.
constexpr uint16_t kAllPlanes = 0xFFFF;
// The largest side of a picture for the container.
constexpr double kMaxPicturePixels = 8192;

// Registering a name again yields the same id, so the result need not be kept between calls.
UINT RegisteredFormat(const char16_t* name) { return RegisterClipboardFormatW(name); }

// A DIB section with its memory DC, released on every path.
class PictureCanvas {
 public:
  PictureCanvas(LONG width, LONG height) {
    // The positive height makes the rows run bottom-up, and Pack copies header and pixels in that
    // same order.
    info_.bmiHeader = BITMAPINFOHEADER{
        sizeof(BITMAPINFOHEADER), width, height, 1, kPictureBitsPerPixel, BI_RGB, 0, 0, 0, 0, 0};
    dc_ = CreateCompatibleDC(nullptr);
    // Each step depends on the one before; after a failure the later handles stay null, the
    // destructor skips them and Ready answers false.
    bitmap_ = dc_ ? CreateDIBSection(dc_, &info_, DIB_RGB_COLORS, &bits_, nullptr, 0) : nullptr;
    if (bitmap_) previous_ = SelectObject(dc_, bitmap_);
  }
  ~PictureCanvas() {
    // The bitmap must leave the DC before it can be deleted, so the old object is selected back
    // first and the DC goes last.
    if (previous_) SelectObject(dc_, previous_);
    if (bitmap_) DeleteObject(bitmap_);
    if (dc_) DeleteDC(dc_);
  }
  PictureCanvas(const PictureCanvas&) = delete;
  PictureCanvas& operator=(const PictureCanvas&) = delete;
  bool Ready() const { return bitmap_ && bits_; }
  HDC Dc() const { return dc_; }
  // The header and the pixels, as one packed DIB in a new movable block.
  HGLOBAL Pack() const {
    const BITMAPINFOHEADER& header = info_.bmiHeader;
    // Rounds the row up to the alignment: a width of 5 gives 15 bytes, (15 + 3) / 4 * 4 = 16.
    const size_t stride =
        (size_t(header.biWidth) * kPictureBitsPerPixel / 8 + kPictureRowAlignment - 1) /
        kPictureRowAlignment * kPictureRowAlignment;
    const size_t pixels = stride * size_t(header.biHeight);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(BITMAPINFOHEADER) + pixels);
    auto* out = block ? static_cast<uint8_t*>(GlobalLock(block)) : nullptr;
    if (!out) {
      // A block that was allocated but could not be locked is freed here; otherwise the caller
      // owns the returned block.
      if (block) GlobalFree(block);
      return nullptr;
    }
    BITMAPINFOHEADER packed = header;
    // The image size is filled in on a copy, since the canvas's own header leaves it 0.
    packed.biSizeImage = static_cast<DWORD>(pixels);
    std::memcpy(out, &packed, sizeof packed);
    std::memcpy(out + sizeof packed, bits_, pixels);
    GlobalUnlock(block);
    return block;
  }

 private:
  BITMAPINFO info_{};
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  void* bits_ = nullptr;
};

// A view of the store bound to an output for one drawing, given back on
// every path.
class PictureView {
 public:
  PictureView(HFDM store, const FDMPAGESET& set, HDC output) : store_(store) {
    view_ = FdmOpenView(store, &set);
    // The output is bound only if the view opened, and previous_ is meaningful only when bound_ is
    // set.
    bound_ = view_ && FdmSetDC(store, output, &previous_);
  }
  ~PictureView() {
    // The store gets its former output back before the view is closed.
    if (bound_) FdmSetDC(store_, previous_);
    if (view_) FdmCloseView(store_, view_);
  }
  PictureView(const PictureView&) = delete;
  PictureView& operator=(const PictureView&) = delete;
  // Answers 0 unless both the view and the binding succeeded, so one test covers both failures.
  int Number() const { return bound_ ? view_ : 0; }

 private:
  HFDM store_;
  int view_ = 0;
  bool bound_ = false;
  HANDLE previous_ = nullptr;
};

}  // namespace

CDravServerItem::CDravServerItem(CDravDoc* document, bool link)
    : COleUtlServerItem(document), document_(document), link_(link) {}

HRESULT CDravServerItem::SetExtent(DWORD aspect, SIZE* size) {
  if (aspect != DVASPECT_CONTENT) return E_NOTIMPL;
  if (!link_) return document_->SetExtent(aspect, size);
  // Kept in pixels, and GetExtent converts back to HIMETRIC. RenderPicture later replaces this
  // value with the size of the link's area.
  extent_ = HimetricToScreenPixels(*size);
  return S_OK;
}

HRESULT CDravServerItem::GetExtent(DWORD aspect, SIZE* size) {
  if (aspect != DVASPECT_CONTENT) return E_NOTIMPL;
  if (!link_) return document_->GetExtent(aspect, size);
  *size = ScreenPixelsToHimetric(extent_);
  return S_OK;
}

HRESULT CDravServerItem::QueryGetData(const FORMATETC* format) {
  // A request for a stream alone is refused whatever its format.
  if (!format || format->tymed == TYMED_ISTREAM) return DV_E_FORMATETC;
  const CLIPFORMAT f = format->cfFormat;
  if (f == kFormatBitmap || f == kFormatMetafilePicture || f == kFormatDib) return S_OK;
  if (f == document_->m_cfEmbedSource || f == document_->m_cfLinkSource ||
      f == RegisteredFormat(u"Object Descriptor") ||
      f == RegisteredFormat(u"Link Source Descriptor")) {
    return S_OK;
  }
  return DV_E_FORMATETC;
}

HRESULT CDravServerItem::RenderData(const FORMATETC* format, STGMEDIUM* medium) {
  if (!format || !medium || format->lindex != kWholeObject || !document_) return E_FAIL;
  if (format->cfFormat == document_->m_cfEmbedSource) {
    document_->GetStorageData(medium);
    // GetStorageData reports through the medium, so success is read from the type it left there.
    return medium->tymed == TYMED_ISTORAGE ? S_OK : E_FAIL;
  }
  if (format->cfFormat == document_->m_cfLinkSource) {
    // An empty item name is passed on as null.
    const std::string& item = document_->GetLinkItemName();
    return document_->GetLinkSourceData(medium, item.empty() ? nullptr : item.c_str()) ? S_OK
                                                                                       : E_FAIL;
  }
  // The requested type is a set of bits, so a request that allows other media besides global
  // memory is served too.
  if (format->cfFormat == kFormatDib && (format->tymed & TYMED_HGLOBAL)) {
    HGLOBAL picture = RenderPicture();
    if (!picture) return E_FAIL;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = picture;
    // With no release object set, the receiver frees the block itself through ReleaseStgMedium.
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  return COleUtlServerItem::RenderData(format, medium);
}

void CDravServerItem::GetItemTitle(CString& title) {
  if (document_) {
    document_->GetItemTitleText(title);
  } else {
    title.Empty();
  }
}

HRESULT CDravServerItem::DoVerb(LONG verb) {
  // Every verb but hide starts from a hidden item; hide must still see that
  // the item is shown, or it would never take the item out of view.
  if (verb != kVerbHide) shown_ = false;
  switch (verb) {
    case kVerbPrimary:
    case kVerbShow:
    case kVerbOpen:
      Show();
      // An embedded item is done once shown; a link goes on to the library's own handling of the
      // verb.
      if (!link_) return S_OK;
      break;
    case kVerbHide:
      Hide();
      return S_OK;
    default:
      // Any other verb merely shows a link, while an embedded item leaves it to the library.
      if (link_) {
        Show();
        return S_OK;
      }
      break;
  }
  return COleUtlServerItem::DoVerb(verb);
}

void CDravServerItem::Show() {
  const bool fullEditing = document_->GetContainerFlag26();
  if (document_->IsInplaceServer()) {
    if (CDravView* view = document_->GetActiveView()) {
      // One of two codes is prohibited depending on the editing mode; Hide allows both, so it need
      // not know which was used.
      view->ProhibitOperation(fullEditing ? kShownFullEditingCode : kShownCode);
    }
  }
  shown_ = true;
  // A link is shown in the document's own view, made when there is none
  // (the document keeps it in its view list).
  if (link_ && document_->GetViewCount() == 0) document_->CreateEditView();
  if (fullEditing && !document_->IsModified()) document_->ClearModifiedFlag();
}

void CDravServerItem::Hide() {
  if (!shown_) return;
  // Cleared before the calls below, so a Hide reached again from one of them returns at once.
  shown_ = false;
  const bool fullEditing = document_->GetContainerFlag26();
  if (CDravView* view = document_->GetActiveView()) {
    if (CDravItemContainer* items = document_->GetItemContainer()) items->CloseItemsOfView(view);
    view->AllowOperation(kShownCode);
    view->AllowOperation(kShownFullEditingCode);
  }
  if (!fullEditing || document_->IsModified()) document_->SetModified();
  document_->EndTextEditing(true);
  // The container is asked to save last, after text editing has ended and the modified state is
  // set.
  if (IOleClientSite* site = document_->GetClientSite()) site->SaveObject();
}

// Needs an active view with a focus pane, whose zoom, page and planes the picture follows; any
// failure returns null. The area is chosen first, then scaled, drawn and packed.
HGLOBAL CDravServerItem::RenderPicture() {
  CDravView* view = document_->GetActiveView();
  CEditPane* pane = view ? view->GetFocusPane() : nullptr;
  HFDM store = document_->GetStore();
  if (!pane || !store) return nullptr;
  const int zoom = pane->GetZoom();
  const int zoomBase = document_->GetZoomBase();
  // The base is a divisor below, and a zoom of 0 would give an empty picture.
  if (zoom <= 0 || zoomBase <= 0) return nullptr;
  int page = pane->GetCurrentPage();
  POINT origin{pane->GetVisibleRect().left, pane->GetVisibleRect().top};
  SIZE shown = document_->GetExtents().display;
  RECT figures{};
  if (link_) {
    // A link shows its own page and area rather than what the pane has scrolled to.
    page = linkPage_;
    origin = POINT{linkArea_.left, linkArea_.top};
    extent_ =
        DocToScreenPixels(SIZE{linkArea_.right - linkArea_.left, linkArea_.bottom - linkArea_.top});
    shown = extent_;
  } else if (document_->IsLoadedThroughMember() &&
             document_->GetFiguresExtent(page, kAllPlanes, &figures, 0, true)) {
    origin = POINT{figures.left, figures.top};
    // The document takes the area over as its extent, and the display size is read back from
    // there.
    document_->TakeExtentOfArea(SIZE{figures.right - figures.left, figures.bottom - figures.top});
    shown = document_->GetExtents().display;
  }
  // With zoom 150 and base 100, 400 becomes 600 pixels, while 6000 becomes 9000 and is refused
  // below. Working in double keeps the product from overflowing before that check.
  const double width = std::round(double(shown.cx) * zoom / zoomBase);
  const double height = std::round(double(shown.cy) * zoom / zoomBase);
  // The extents come from the container's storage: a size no picture can
  // have is a failure, not an allocation tried.
  if (width < 1 || height < 1 || width > kMaxPicturePixels || height > kMaxPicturePixels) {
    return nullptr;
  }
  PictureCanvas canvas(static_cast<LONG>(width), static_cast<LONG>(height));
  if (!canvas.Ready()) return nullptr;
  const RECT all{0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
  // Whatever the drawing does not cover comes out white.
  FillRect(canvas.Dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const FDMPAGESET set = ToStorePageSet(document_->GetPageSet());
  // Declared after the canvas so that it is destroyed first: the store must let go of the DC
  // before the canvas deletes it.
  PictureView picture(store, set, canvas.Dc());
  const int number = picture.Number();
  // A first transform with offset 0, 0 is needed so that FdmMapX and FdmMapY give the corner's
  // place in zoomed pixels, which the second transform then takes as its offset.
  if (!number || !FdmOrd130(store, number, zoomBase, zoomBase) ||
      !FdmSetViewTransform(store, number, page, 0, 0, zoom, zoom)) {
    return nullptr;
  }
  // The origin puts the area's top-left corner at pixel (0, 0).
  const int originX = FdmMapX(store, number, origin.x);
  const int originY = FdmMapY(store, number, origin.y);
  if (!FdmSetViewTransform(store, number, page, originX, originY, zoom, zoom) ||
      !FdmSetViewColor(store, number, pane->GetViewPlaneMask()) ||
      !FdmSetViewBackground(store, number, kWhite)) {
    return nullptr;
  }
  // The page with the background pages the pane shows behind it; paste
  // frames take their presentations from the document's callback.
  InstallDrawCallback(store, document_);
  const bool drawn =
      FdmSetViewPattern(store, number, pane->GetViewBackPages()) && FdmDrawView(store, number);
  // Pack copies the pixels out, so the result outlives the canvas.
  return drawn ? canvas.Pack() : nullptr;
}
