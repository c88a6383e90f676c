// The document as an embedded object: the extents it reports and accepts,
// its panes' zoom when the container resizes it, the storage kinds it loads
// from the container, and the native data in a storage of another class.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "shell/ContainerStreams.h"
#include "shell/services/DocumentError.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravServerItem.h"
#include "shell/DravView.h"
#include "figures/FigureObject.h"
#include "figures/FigureRecordTool.h"
#include "geometry/PlaneMasks.h"
#include "shell/services/UnitConversions.h"
#include "bwfdm/FdmStore.h"
#include "bwpre/Errors.h"
#include "com/ComApi.h"
#include "com/Storage.h"
#include "shared/Int32Range.h"
#include "win/ByteOrder.h"
#include "win/GlobalMemory.h"
#include "zidu/Exceptions.h"
#include "files/DocFileTool.h"
#include "shell/ComponentIds.h"

namespace {

// A request this close to the display extent leaves it as it is.
constexpr LONG kExtentTolerancePixels = 5;
constexpr int kMinPaneZoom = 100;
constexpr int kMaxPaneZoom = 8000;
constexpr int kZoomRounding = 10;
constexpr double kHalf = 0.5;
// Special-zoom codes that place the page by themselves, applied again when
// the full-editing variant restores a pane.
constexpr uint8_t kFirstPlacingSpecialZoom = 4;
constexpr uint8_t kLastPlacingSpecialZoom = 9;

// The native data of another program: extents and the figures of one page.
constexpr char kNativeDataStream[] = "BWNative000";
constexpr size_t kNativeHimetricWidth = 12;
constexpr size_t kNativeHimetricHeight = 16;
constexpr size_t kNativeInternalWidth = 28;
constexpr size_t kNativeInternalHeight = 32;
constexpr size_t kNativeFigures = 164;
constexpr shared::DocumentErrorCode kErrNativeUnreadable = 0x20209BD;
constexpr shared::DocumentErrorCode kErrFigureNotPlaced = 0x2020BC2;
constexpr int kNativeScratchPages = 1;
constexpr int kNativeScratchBackPages = 0;

constexpr int kStoredExtentFields = 4;
constexpr size_t kStoredRectBytes = 16;
constexpr size_t kStoredWordBytes = 4;

// Holds a global block's lock and frees the block.
class OwnedGlobal {
 public:
  explicit OwnedGlobal(HGLOBAL block) : block_(block) {}
  ~OwnedGlobal() {
    if (bytes_) GlobalUnlock(block_);
    if (block_) GlobalFree(block_);
  }
  OwnedGlobal(const OwnedGlobal&) = delete;
  OwnedGlobal& operator=(const OwnedGlobal&) = delete;
  const uint8_t* Lock() {
    if (!bytes_) bytes_ = static_cast<const uint8_t*>(GlobalLock(block_));
    return bytes_;
  }
  size_t Size() const { return GlobalSize(block_); }

 private:
  HGLOBAL block_;
  const uint8_t* bytes_ = nullptr;
};

}  // namespace

HRESULT CDravDoc::SetExtent(DWORD aspect, SIZE* size) {
  if (aspect != DVASPECT_CONTENT) return E_NOTIMPL;
  if (!IsHostedByApplication()) {
    extents_.natural = *size;
    return S_OK;
  }
  const SIZE pixels = HimetricToScreenPixels(*size);
  if (std::abs(pixels.cx - extents_.display.cx) > kExtentTolerancePixels ||
      std::abs(pixels.cy - extents_.display.cy) > kExtentTolerancePixels) {
    extents_.internal = SIZE{HimetricToDoc(size->cx), HimetricToDoc(size->cy)};
    extents_.display = pixels;
    extents_.baseZoom = pixels;
  }
  *size = ScreenPixelsToHimetric(extents_.display);
  SetModified();
  COleUtlDoc::SetExtent(aspect, size);
  if (IOleClientSite* site = GetClientSite()) site->SaveObject();
  return S_OK;
}

// The views' windows go while the base still holds its in-place site: the
// container is given the displayed size before the object leaves the
// in-place state. Giving it changes nothing in the document, which stays
// clean when it was. The panes keep no in-place state of their own to drop.
void CDravDoc::LeaveInPlaceActivation() {
  if (GetContainerFlag26() || IsModified()) SetModifiedFlag(true);
  EndTextEditing(false);
  if (!IsRunLinked()) GiveSiteDisplayedSize();
}

HRESULT CDravDoc::GetExtent(DWORD aspect, SIZE* size) {
  if (aspect != DVASPECT_CONTENT) return E_NOTIMPL;
  if (IsHostedByApplication()) {
    const LONG around = app_->GetScrollBarHeight() + kRulerPixels;
    extents_.natural =
        ScreenPixelsToHimetric(SIZE{extents_.display.cx + around, extents_.display.cy + around});
  }
  *size = extents_.natural;
  return S_OK;
}

HRESULT CDravDoc::OnPositionRects(LPCRECT position, LPCRECT clip) {
  if (GetViewCount() == 0) return E_FAIL;
  CDravView* view = GetActiveView();
  CEditPane* focus = view ? view->GetFocusPane() : nullptr;
  if (GetContainerFlag26()) {
    if (focus && savedPaneGeometry_ && savedPaneGeometry_->pane == focus) {
      const PaneDisplayState& saved = savedPaneGeometry_->state;
      PaneDisplayState state = focus->GetDisplayState();
      state.visible = saved.visible;
      state.marginArea = saved.marginArea;
      state.deskTop = saved.deskTop;
      state.zoom = saved.zoom;
      state.specialZoom = saved.specialZoom;
      focus->SetDisplayState(state);
      savedPaneGeometry_.reset();
    }
    if (focus && focus->GetZoomSpecial() >= kFirstPlacingSpecialZoom &&
        focus->GetZoomSpecial() <= kLastPlacingSpecialZoom) {
      focus->SetZoomSpecial(focus->GetZoomSpecial());
    }
    return S_OK;
  }
  const LONG width = position->right - position->left;
  const LONG height = position->bottom - position->top;
  extents_.editArea = SIZE{width, height};
  if (focus && extents_.display.cx > 0 && extents_.display.cy > 0) {
    const int oldZoom = focus->GetZoom();
    auto axisZoom = [&](LONG length, LONG display) {
      const int64_t zoom = int64_t{oldZoom} * length / display;
      return static_cast<int>(std::clamp<int64_t>(zoom, kMinPaneZoom, kMaxPaneZoom));
    };
    const int zoom =
        std::max(axisZoom(width, extents_.display.cx), axisZoom(height, extents_.display.cy));
    for (POSITION p = view->GetFirstPanePosition(); p;) {
      view->GetNextPane(p)->SetZoom(static_cast<int16_t>(zoom));
    }
    const int rounded = (zoom + kZoomRounding / 2) / kZoomRounding * kZoomRounding;
    if (oldZoom > 0) {
      auto rescale = [&](LONG length) {
        return static_cast<LONG>(double(rounded) * length / oldZoom + kHalf);
      };
      extents_.display = SIZE{rescale(extents_.display.cx), rescale(extents_.display.cy)};
    }
  }
  extents_.position = RECT{position->left, position->top, position->left + extents_.display.cx,
                           position->top + extents_.display.cy};
  const LONG scrollBar = app_->GetScrollBarHeight();
  const RECT widened{extents_.position.left - kRulerPixels, extents_.position.top - kRulerPixels,
                     extents_.position.right + scrollBar, extents_.position.bottom + scrollBar};
  SetModified();
  return COleUtlDoc::OnPositionRects(&widened, clip);
}

HRESULT CDravDoc::LoadStorage(IStorage* storage) {
  HRESULT hr = COleUtlDoc::LoadStorage(storage);
  if (FAILED(hr)) return hr;
  const int result = LoadFromContainer();
  return result == 0 || result == 1 ? S_OK : E_FAIL;
}

void CDravDoc::DetermineStorageKind() {
  IStorage* storage = GetRootStorage();
  if (!storage) return;
  if (GetConvertStg(storage) == S_OK) {
    storageKind_ = kStorageConverted;
    return;
  }
  CLSID clsid{};
  if (FAILED(ReadClassStg(storage, &clsid))) return;
  // Compared with the own class, not with the retained one: a document
  // that examines its foreign storage again must not take it for its own.
  if (clsid == CLSID_DravStorage) {
    storageKind_ = kStorageOwnClass;
    return;
  }
  storageKind_ = kStorageForeign;
  foreignClass_ = clsid;
}

int CDravDoc::GetClassID(CLSID* clsid) {
  if (!clsid) return 0;
  *clsid = storageKind_ == kStorageForeign ? foreignClass_ : CLSID_DravStorage;
  return 1;
}

bool CDravDoc::ReadWindowExtent(IStorage* storage, LONG extent[4], RECT* rect, LONG* fixed) {
  IStream* stream = nullptr;
  if (!storage || FAILED(storage->OpenStream(kWindowExtentStream, nullptr,
                                             STGM_SHARE_EXCLUSIVE | STGM_READ, 0, &stream))) {
    return false;
  }
  uint8_t bytes[kWindowExtentBytes] = {};
  auto readAll = [&](uint8_t* at, ULONG count) {
    ULONG read = 0;
    return SUCCEEDED(stream->Read(at, count, &read)) && read == count;
  };
  bool whole = readAll(bytes, kStoredRectBytes) &&
               readAll(bytes + kStoredRectBytes, kStoredRectBytes) &&
               readAll(bytes + 2 * kStoredRectBytes, kStoredWordBytes);
  const uint8_t* r = bytes + kStoredRectBytes;
  const RECT stored{win::ReadI32LE(r), win::ReadI32LE(r + 4), win::ReadI32LE(r + 8),
                    win::ReadI32LE(r + 12)};
  // The document's size is the rectangle's: one too wide or too high for
  // 32 bits is damage, and the stream counts as unread.
  whole = whole && shared::FitsInt32(int64_t{stored.right} - stored.left) &&
          shared::FitsInt32(int64_t{stored.bottom} - stored.top);
  if (whole) {
    for (int i = 0; i < kStoredExtentFields; ++i) extent[i] = win::ReadI32LE(bytes + 4 * i);
    *rect = stored;
    *fixed = win::ReadI32LE(bytes + 2 * kStoredRectBytes);
    uint8_t* fourth = bytes + 2 * kStoredRectBytes + kStoredWordBytes;
    if (readAll(fourth, kStoredWordBytes) && win::ReadI32LE(fourth) != 0) {
      SetContainerFlag26(true);
    }
  }
  stream->Release();
  return whole;
}

void CDravDoc::ShowStoredRectangle(const RECT& rect) {
  CDravView* view = GetActiveView();
  CEditPane* focus = view ? view->GetFocusPane() : nullptr;
  if (!focus) return;
  savedPaneGeometry_ =
      std::make_unique<SavedPaneGeometry>(SavedPaneGeometry{focus, focus->GetDisplayState()});
  PaneDisplayState state = focus->GetDisplayState();
  const LONG shownPixels = HimetricToScreenPixels(SIZE{DocToHimetric(extents_.internal.cx), 0}).cx;
  if (shownPixels > 0) {
    state.zoom = static_cast<int16_t>(
        std::clamp<int64_t>(int64_t{kZoomBase} * extents_.display.cx / shownPixels, 1, INT16_MAX));
  }
  state.visible = RECT{rect.left, rect.top, rect.right, rect.bottom};
  state.marginArea = 0;
  state.deskTop = 0;
  state.specialZoom = CEditPane::kSpecialZoomNone;
  state.scrollBars = 0;
  state.scrollBarsSecond = 0;
  focus->SetDisplayState(state);
}

int CDravDoc::LoadFromContainer() {
  loadedThroughMember_ = false;
  try {
    InitializeData();
  } catch (const CSprException& e) {
    return e.Number();
  }
  if (!IsHostedByApplication()) return 0;
  DetermineStorageKind();
  IStorage* storage = GetRootStorage();
  if (storageKind_ == kStorageUndecided) return 1;
  if (storageKind_ == kStorageOwnClass) {
    if (fileTool_->ReadNativeDocument(storage, CDocFileTool::kVersionTag, CDocFileTool::kReadParts,
                                      pageSet_) == 1) {
      if (!GetContainerFlag26()) {
        LONG extent[kStoredExtentFields] = {};
        RECT rect{};
        LONG fixed = 0;
        if (!ReadWindowExtent(storage, extent, &rect, &fixed)) return 1;
        if (!GetContainerFlag26()) {
          extents_.fixed = fixed != 0;
          extents_.display = SIZE{extent[0], extent[1]};
          extents_.baseZoom = SIZE{extent[2], extent[3]};
          extents_.internal = SIZE{rect.right - rect.left, rect.bottom - rect.top};
          ShowStoredRectangle(rect);
        }
      }
    } else {
      storageKind_ = kStorageConverted;
    }
  }
  if (storageKind_ == kStorageConverted || storageKind_ == kStorageForeign) {
    CLIPFORMAT format = 0;
    LPOLESTR userType = nullptr;
    if (FAILED(ReadFmtUserTypeStg(storage, &format, &userType))) return 1;
    CoTaskMemFree(userType);
    if (LoadNativeData(storage) != 0) return 1;
    extents_.fixed = false;
  }
  PostUpdateCode(GetContainerFlag26() ? kEmbeddedFullEditingCode : kEmbeddedCode);
  return 0;
}

shared::DocumentErrorCode CDravDoc::LoadNativeData(IStorage* storage) {
  OwnedGlobal data(ReadStorageStreamToGlobal(storage, kNativeDataStream));
  const uint8_t* bytes = data.Lock();
  // The stream comes from another program: one too short to hold its
  // header counts as unreadable rather than being read past its end.
  if (!bytes || data.Size() <= kNativeFigures) return kErrNativeUnreadable;
  // The extents are taken only once every figure was read: a stream whose
  // figures cannot be read leaves the document as it was.
  const SIZE display = HimetricToScreenPixels(SIZE{win::ReadI32LE(bytes + kNativeHimetricWidth),
                                                   win::ReadI32LE(bytes + kNativeHimetricHeight)});
  const SIZE internal{win::ReadI32LE(bytes + kNativeInternalWidth),
                      win::ReadI32LE(bytes + kNativeInternalHeight)};
  shared::PageSetRecord scratch{};
  CreatePageSet(&scratch, kNativeScratchPages, kNativeScratchBackPages);
  struct ScratchRelease {
    CDravDoc* doc;
    shared::PageSetRecord* set;
    ~ScratchRelease() { doc->FreePageSet(set); }
  } release{this, &scratch};
  // The figures from byte 164 on are a native transfer block of their own.
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, data.Size() - kNativeFigures);
  OwnedGlobal figures(block);
  uint8_t* figureBytes = static_cast<uint8_t*>(GlobalLock(block));
  if (!figureBytes) return kErrNativeUnreadable;
  std::copy(bytes + kNativeFigures, bytes + data.Size(), figureBytes);
  GlobalUnlock(block);
  try {
    FigureRecordTool tool(store_);
    if (!tool.ReadFiguresFromGlobal(block, ToStorePageSet(scratch))) return kErrNativeUnreadable;
  } catch (const CSprException&) {
    SprClearErrorState();
    return kErrNativeUnreadable;
  }
  const int firstPage = GetFirstPageIndex();
  const FDMPAGESET set = ToStorePageSet(scratch);
  int slots = 0;
  FdmGetPageCount(store_, &set, &slots, nullptr);
  std::vector<std::unique_ptr<CFigureObject>> loaded;
  const int figuresBefore = GetFigureCount(firstPage);
  // One load is all or nothing: figures appended before the store refused
  // one are taken back, so the page holds what it held before.
  auto takeBack = [&] {
    for (int n = GetFigureCount(firstPage) - 1; n >= figuresBefore; --n) DeleteFigure(firstPage, n);
    return kErrFigureNotPlaced;
  };
  try {
    for (int slot = 1; slot <= slots; ++slot) {
      const int count = FdmGetFigureCount(store_, &set, slot);
      for (int i = 0; i < count; ++i) {
        std::unique_ptr<CFigureObject> figure = LoadFigureObject(&scratch, slot, i, FDM_PART_WHOLE);
        if (!figure) return kErrFigureNotPlaced;
        loaded.push_back(std::move(figure));
      }
    }
    for (const auto& figure : loaded) {
      if (!AppendFigure(firstPage, figure->GetRecord())) return takeBack();
    }
  } catch (const CSprException&) {
    SprClearErrorState();
    return takeBack();
  } catch (CException* e) {
    e->Delete();
    return takeBack();
  }
  extents_.display = display;
  extents_.baseZoom = display;
  extents_.internal = internal;
  return 0;
}

COleUtlServerItem* CDravDoc::CreateServerItem() { return new CDravServerItem(this, false); }

COleUtlServerItem* CDravDoc::OnGetLinkedItem(const CString& itemName) {
  if (COleUtlServerItem* made = COleUtlDoc::OnGetLinkedItem(itemName)) return made;
  // Item names are ANSI text of digits and letters: anything wider names
  // no region.
  std::string name;
  for (char16_t c : itemName.str()) {
    if (c > 0x7F) return nullptr;
    name.push_back(static_cast<char>(c));
  }
  int page = 0;
  RECT region{};
  if (!ParseRegionItemName(name, &page, &region)) return nullptr;
  auto* item = new CDravServerItem(this, true);
  item->SetItemName(itemName);
  item->SetLinkArea(page, region);
  return item;
}
