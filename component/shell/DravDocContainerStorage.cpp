// The document in its container's storage: the native document with the
// stream "WindowExtentSize", the drawing as a storage for data transfer,
// the item names of page regions and the link source data, and the
// document's answers when the container moves it or its view must be
// brought up to date.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "files/DravDocMacrosSite.h"
#include "shell/ContainerStreams.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "geometry/PlaneMasks.h"
#include "shell/services/UnitConversions.h"
#include "bwfdm/FdmStore.h"
#include "bwfdm/FdmView.h"
#include "bwoleutl/OleUtlServerItem.h"
#include "bwoleutl/OleUtlView.h"
#include "com/Moniker.h"
#include "win/ByteOrder.h"
#include "zidu/Exceptions.h"
#include "files/DocFileTool.h"
#include "zidu/OleDataSource.h"

namespace {

constexpr int kTextEditMode = 50;
constexpr int kEndTextEditCommand = 5005;
constexpr int kRenderingViewPage = 1;
// Write flags of the native document: everything, or (an embedded copy or
// an in-place server inside another container) what such a copy keeps.
constexpr uint32_t kWriteAll = 0xFFFFFFFF;
constexpr uint32_t kWriteEmbeddedCopy = 0xFEFFFFDF;
constexpr uint32_t kWriteTransfer = 0xFFFDF;
constexpr DWORD kExtentStreamMode = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
constexpr DWORD kTemporaryStorageMode =
    STGM_DELETEONRELEASE | STGM_TRANSACTED | STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
constexpr int32_t kPageOffset = 16384;
constexpr uint32_t kItemFieldMask = 0xFFFFF;
constexpr size_t kItemNameBytes = 64;
// What the drawing transferred as a storage says of its extents: the
// natural extent of a new document and the paper of the page.
constexpr LONG kTransferFixedExtent = 1;
constexpr LONG kTransferFourthValue = 0;

// The pane whose page and window the save measures: the active view's
// active pane.
CEditPane* SavePane(const CDravDoc& doc) { return doc.GetActiveViewPane(); }

// Document units of a length in screen pixels shown at zoom base (1000 is
// the document's own scale).
LONG PixelsToDocUnits(LONG pixels, int zoomBase) {
  const int64_t units = HimetricToDoc(ScreenPixelsToHimetric(SIZE{pixels, 0}).cx);
  return static_cast<LONG>(units * CDravDoc::kZoomBase / zoomBase);
}

}  // namespace

int CDravDoc::WriteWindowExtentStream(IStorage* storage, const LONG extent[4], const RECT& rect,
                                      LONG fixed, LONG fourth) {
  IStream* stream = nullptr;
  if (!storage ||
      FAILED(storage->CreateStream(kWindowExtentStream, kExtentStreamMode, 0, 0, &stream))) {
    return 0;
  }
  uint8_t bytes[kWindowExtentBytes] = {};
  for (int i = 0; i < 4; ++i) win::PutI32LE(bytes + 4 * i, extent[i]);
  win::PutI32LE(bytes + 16, rect.left);
  win::PutI32LE(bytes + 20, rect.top);
  win::PutI32LE(bytes + 24, rect.right);
  win::PutI32LE(bytes + 28, rect.bottom);
  win::PutI32LE(bytes + 32, fixed);
  win::PutI32LE(bytes + 36, fourth);
  // Four writes, as the stream's four parts: the extent, the rectangle, the
  // flag and the fourth value.
  constexpr struct {
    size_t at;
    ULONG count;
  } kParts[] = {{0, 16}, {16, 16}, {32, 4}, {36, 4}};
  bool whole = true;
  for (const auto& part : kParts) {
    ULONG written = 0;
    if (FAILED(stream->Write(bytes + part.at, part.count, &written)) || written != part.count) {
      whole = false;
      break;
    }
  }
  stream->Release();
  if (!whole) {
    storage->DestroyElement(kWindowExtentStream);
    return 0;
  }
  return 1;
}

HRESULT CDravDoc::SaveToContainerStorage() {
  CEditPane* pane = SavePane(*this);
  if (!pane || !IsHostedByApplication()) return S_OK;
  IStorage* root = GetRootStorage();
  if (inputMode_ == kTextEditMode) EndTextEditing(false);
  UpdateContainerView(0);
  const uint32_t flags = (!IsRunEmbedded() && !IsInplaceServer()) || GetContainerFlag26()
                             ? kWriteAll
                             : kWriteEmbeddedCopy;
  if (fileTool_->WriteNativeDocument(root, pageSet_, CDocFileTool::kVersionTag, flags) != 1) {
    return E_FAIL;
  }
  RECT rect{};
  SIZE documentSize = extents_.internal;
  RECT figures{};
  if (loadedThroughMember_ && GetFiguresExtent(pane->GetCurrentPage(), 0xFFFF, &figures, 0, true)) {
    documentSize = SIZE{figures.right + kPageOffset, figures.bottom + kPageOffset};
    TakeExtentOfArea(documentSize);
    rect.left = kPageOrigin;
    rect.top = kPageOrigin;
  } else {
    rect.left = pane->GetVisibleRect().left;
    rect.top = pane->GetVisibleRect().top;
    if (!extents_.fixed && GetServerItemCount() == 0) return E_FAIL;
  }
  if (pane->m_hWnd) {
    rect.right =
        static_cast<LONG>(int64_t{rect.left} + PixelsToDocUnits(extents_.display.cx, zoomBase_));
    rect.bottom =
        static_cast<LONG>(int64_t{rect.top} + PixelsToDocUnits(extents_.display.cy, zoomBase_));
  } else {
    // The size may be one read from a container's stream: held to 32 bits.
    rect.right = static_cast<LONG>(
        std::clamp<int64_t>(int64_t{rect.left} + documentSize.cx, INT32_MIN, INT32_MAX));
    rect.bottom = static_cast<LONG>(
        std::clamp<int64_t>(int64_t{rect.top} + documentSize.cy, INT32_MIN, INT32_MAX));
  }
  const LONG extent[4] = {extents_.display.cx, extents_.display.cy, extents_.baseZoom.cx,
                          extents_.baseZoom.cy};
  if (!WriteWindowExtentStream(root, extent, rect, extents_.fixed ? 1 : 0,
                               GetCustomAmbientLong(kBwAmbientFullEditing))) {
    return E_FAIL;
  }
  return S_OK;
}

namespace {

// The temporary step object's time in the slot: the module stays locked
// and the slot holds it until the step ends, also when an exception ends
// it.
class TemporaryStepScope {
 public:
  TemporaryStepScope(COleUtlDoc& doc, COleUtlStepObject* temporary) : doc_(doc) {
    AfxOleLockApp();
    previous_ = doc_.SetCurrentStepObject(temporary);
  }
  ~TemporaryStepScope() {
    AfxOleUnlockApp();
    doc_.SetCurrentStepObject(previous_);
  }
  TemporaryStepScope(const TemporaryStepScope&) = delete;
  TemporaryStepScope& operator=(const TemporaryStepScope&) = delete;

 private:
  COleUtlDoc& doc_;
  COleUtlStepObject* previous_ = nullptr;
};

}  // namespace

HRESULT CDravDoc::RunBaseStepAndSave(WPARAM first, LPARAM second) {
  if (!GetCurrentStepObject()) return E_FAIL;
  const std::unique_ptr<COleUtlStepObject> temporary = CreateStepObject();
  if (!temporary) return E_OUTOFMEMORY;
  TemporaryStepScope scope(*this, temporary.get());
  const HRESULT stepped = temporary->HandleStep(first, second);
  if (FAILED(stepped)) return stepped;
  if (!IsHostedByApplication()) return S_OK;
  const HRESULT saved = SaveToContainerStorage();
  UpdateContainerView(0);
  return saved;
}

int CDravDoc::SaveToStorage(IStorage* storage, bool writeContent) {
  if (!storage) return 1;
  if (writeContent && fileTool_->WriteNativeDocument(storage, pageSet_, CDocFileTool::kVersionTag,
                                                     kWriteTransfer) != 1) {
    return 1;
  }
  CLSID storageClass{};
  GetClassID(&storageClass);
  if (HRESULT hr = WriteClassStg(storage, storageClass); FAILED(hr)) AfxThrowOleException(hr);
  const SIZE pixels = HimetricToScreenPixels(
      SIZE{DocumentExtents::kNaturalHimetric, DocumentExtents::kNaturalHimetric});
  const LONG extent[4] = {pixels.cx, pixels.cy, pixels.cx, pixels.cy};
  FDMRECT paper{};
  GetPageRect(&paper, kPaperRectMode);
  const RECT rect{paper.left, paper.top, paper.right, paper.bottom};
  if (WriteWindowExtentStream(storage, extent, rect, kTransferFixedExtent, kTransferFourthValue)) {
    storage->Commit(STGC_DEFAULT);
  }
  return 1;
}

void CDravDoc::GetStorageData(STGMEDIUM* medium) {
  IStorage* storage = medium->tymed == TYMED_ISTORAGE ? medium->pstg : nullptr;
  const bool ownStorage = !storage;
  if (ownStorage) {
    if (HRESULT hr = StgCreateDocfile(nullptr, kTemporaryStorageMode, 0, &storage); FAILED(hr)) {
      AfxThrowOleException(hr);
    }
  }
  try {
    SaveToStorage(storage, true);
  } catch (CException* e) {
    // A storage that could not be written is not handed out: the medium
    // stays without data rather than holding a storage already let go.
    e->Delete();
    if (ownStorage) storage->Release();
    return;
  }
  medium->tymed = TYMED_ISTORAGE;
  medium->pstg = storage;
  medium->pUnkForRelease = nullptr;
}

namespace {

// "P%03d!%05X %05X %05X %05X" or "B%03d!...", the fields held to 20 bits.
std::string FormatItemName(bool background, int page, const int32_t fields[4]) {
  char text[kItemNameBytes] = {};
  std::snprintf(text, sizeof text, "%c%03d!%05X %05X %05X %05X", background ? 'B' : 'P', page,
                static_cast<unsigned>(fields[0]) & kItemFieldMask,
                static_cast<unsigned>(fields[1]) & kItemFieldMask,
                static_cast<unsigned>(fields[2]) & kItemFieldMask,
                static_cast<unsigned>(fields[3]) & kItemFieldMask);
  return text;
}

}  // namespace

std::string CDravDoc::FormatPageItemName(const RECT& region) const {
  const CEditPane* pane = GetActiveViewPane();
  const int page = pane ? pane->GetCurrentPage() : GetFirstPageIndex();
  const bool background = page <= backPages_;
  const int32_t fields[4] = {0, 0, region.right - region.left, region.bottom - region.top};
  return FormatItemName(background, background ? page : page - backPages_, fields);
}

std::string CDravDoc::FormatRegionItemName(const RECT& region) const {
  const CEditPane* pane = GetActiveViewPane();
  const int page = pane ? pane->GetCurrentPage() : GetFirstPageIndex();
  const bool background = page <= backPages_;
  const int32_t fields[4] = {region.left + kPageOffset, region.top + kPageOffset,
                             region.right + kPageOffset, region.bottom + kPageOffset};
  return FormatItemName(background, background ? page : page - backPages_, fields);
}

namespace {

constexpr char kNormalPageLetter = 'P';
constexpr char kBackgroundPageLetter = 'B';
constexpr char kPageDelimiter = '!';
constexpr char kFieldSeparator = ' ';
constexpr size_t kItemFieldDigits = 5;
constexpr size_t kMaxPageDigits = 5;
constexpr int32_t kItemFieldSignBit = 0x80000;
constexpr int32_t kItemFieldRange = 0x100000;

// The run of at most limit characters of text from at for which accepted
// holds; at moves past it.
template <typename Accepted>
std::string ReadRun(const std::string& text, size_t* at, size_t limit, Accepted accepted) {
  const size_t start = *at;
  while (*at < text.size() && *at - start < limit &&
         accepted(static_cast<unsigned char>(text[*at]))) {
    ++*at;
  }
  return text.substr(start, *at - start);
}

}  // namespace

bool CDravDoc::ParseRegionItemName(const std::string& name, int* page, RECT* region) const {
  if (name.empty() || (name[0] != kNormalPageLetter && name[0] != kBackgroundPageLetter)) {
    return false;
  }
  size_t at = 1;
  const std::string number =
      ReadRun(name, &at, kMaxPageDigits, [](unsigned char c) { return std::isdigit(c) != 0; });
  if (number.empty()) return false;
  const bool background = name[0] == kBackgroundPageLetter;
  const int pageNumber = std::stoi(number);
  if (pageNumber < 1 || pageNumber > (background ? backPages_ : pages_)) return false;
  // The delimiter, then four fields of five hexadecimal digits with one
  // blank between them.
  int32_t fields[4] = {};
  for (size_t i = 0; i < std::size(fields); ++i) {
    const char separator = i == 0 ? kPageDelimiter : kFieldSeparator;
    if (at >= name.size() || name[at] != separator) return false;
    ++at;
    const std::string digits =
        ReadRun(name, &at, kItemFieldDigits, [](unsigned char c) { return std::isxdigit(c) != 0; });
    if (digits.size() != kItemFieldDigits) return false;
    const auto value = static_cast<int32_t>(std::stoul(digits, nullptr, 16));
    fields[i] = value - ((value & kItemFieldSignBit) ? kItemFieldRange : 0) - kPageOffset;
  }
  if (at != name.size() || fields[0] >= fields[2] || fields[1] >= fields[3]) return false;
  *page = background ? pageNumber : pageNumber + backPages_;
  *region = RECT{fields[0], fields[1], fields[2], fields[3]};
  return true;
}

int CDravDoc::GetLinkSourceData(STGMEDIUM* medium, const char* itemName) {
  const CLSID& clsid = GetClassID();
  IMoniker* moniker = GetFullMoniker();
  if (!moniker) return 0;
  if (itemName) {
    IMoniker* item = nullptr;
    IMoniker* composite = nullptr;
    HRESULT hr = CreateItemMonikerFromAnsi(itemName, &item);
    if (SUCCEEDED(hr)) hr = CreateGenericComposite(moniker, item, &composite);
    if (item) item->Release();
    moniker->Release();
    if (FAILED(hr)) return 0;
    moniker = composite;
  }
  IStream* stream = medium->tymed == TYMED_ISTREAM ? medium->pstm : nullptr;
  const bool ownStream = !stream;
  if (ownStream && FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) {
    moniker->Release();
    return 0;
  }
  HRESULT hr = OleSaveToStream(moniker, stream);
  if (SUCCEEDED(hr)) hr = WriteClassStm(stream, clsid);
  moniker->Release();
  if (FAILED(hr)) {
    if (ownStream) stream->Release();
    return 0;
  }
  medium->tymed = TYMED_ISTREAM;
  medium->pstm = stream;
  medium->pUnkForRelease = nullptr;
  return 1;
}

int CDravDoc::OnPositionRectChanged(RECT* rect) {
  const LONG scrollBar = app_->GetScrollBarHeight();
  const SIZE outer{rect->right - rect->left, rect->bottom - rect->top};
  rect->left += kRulerPixels;
  rect->top += kRulerPixels;
  rect->right -= scrollBar;
  rect->bottom -= scrollBar;
  extents_.editArea = SIZE{rect->right - rect->left, rect->bottom - rect->top};
  if (outer.cx == extents_.previousOuter.cx && outer.cy == extents_.previousOuter.cy) return 0;
  // The outer size is kept, so that the next move without a new size is
  // told apart from a resize.
  extents_.previousOuter = outer;
  const CEditPane* pane = GetActiveViewPane();
  const int paneZoom = pane && pane->GetZoom() > 0 ? pane->GetZoom() : kZoomBase;
  auto atBaseZoom = [&](LONG length) {
    return static_cast<LONG>(std::floor(double(zoomBase_) * length / paneZoom + 0.5));
  };
  extents_.baseZoom = SIZE{atBaseZoom(extents_.editArea.cx), atBaseZoom(extents_.editArea.cy)};
  extents_.display = extents_.editArea;
  SetModifiedFlag(true);
  RefreshControl();
  return 0;
}

void CDravDoc::OfferTextData(COleDataSource* source) { source->DelayRenderData(CF_TEXT); }

void CDravDoc::RefreshControl() {
  for (POSITION p = GetFirstViewPosition(); p;) {
    if (COleUtlView* view = GetNextView(p); view->m_hWnd) view->Invalidate();
  }
}

bool CDravDoc::GiveSiteDisplayedSize() {
  // The rectangle is given back only while nothing waits for the container:
  // between a save and its completion (or while the storage is let go) the
  // object's state stays as the container saved it.
  const int storageState = GetStorageState();
  const bool pending = storageState != kStorageNone && storageState != kStorageNormal;
  if (GetOleState() < kOleStateInPlaceActive || pending) return true;
  IBwInPlaceSiteRect* site = nullptr;
  if (FAILED(QueryInPlaceSite(IID_IBwInPlaceSiteRect, reinterpret_cast<void**>(&site)))) {
    return false;
  }
  RECT rect{};
  if (SUCCEEDED(site->GetControlRect(&rect))) {
    rect.right = rect.left + extents_.display.cx;
    rect.bottom = rect.top + extents_.display.cy;
    site->SetControlRect(&rect);
  }
  site->Release();
  return true;
}

void CDravDoc::UpdateEmbeddedView() {
  if (!GiveSiteDisplayedSize()) return;
  SetModifiedFlag(true);
  RefreshControl();
}

void CDravDoc::UpdateContainerView(int) {
  if (GetContainerFlag26()) return;
  if (IsRunEmbedded()) {
    UpdateEmbeddedView();
    return;
  }
  if (IsInplaceServer()) {
    RefreshControl();
    return;
  }
  // Shown in the container's document window or through links: the
  // containers of the items learn of the change before the redraw.
  if (IsHostedByApplication() || IsRunLinked()) {
    UpdateAllItems();
    RefreshControl();
  }
}

void CDravDoc::TakeExtentOfArea(SIZE documentSize) {
  const SIZE pixels = DocToScreenPixels(documentSize);
  extents_.internal = documentSize;
  extents_.display = pixels;
  extents_.baseZoom = pixels;
}

void CDravDoc::OnAmbientChanged(DISPID id) {
  switch (id) {
    case DISPID_AMBIENT_UIDEAD:
      containerUIDead_ = AmbientUIDead() != FALSE;
      break;
    case DISPID_AMBIENT_BACKCOLOR:
    case DISPID_AMBIENT_FONT:
    case DISPID_AMBIENT_FORECOLOR:
      RefreshControl();
      break;
    default:
      break;
  }
}

int CDravDoc::OpenRenderingView() {
  if (!store_) return 0;
  if (inputMode_ == kTextEditMode) ExecuteEditCommandNumber(kEndTextEditCommand);
  const FDMPAGESET set = ToStorePageSet(pageSet_);
  if (!FdmSelectPage(store_, &set, kRenderingViewPage)) return 0;
  if (!renderingView_) renderingView_ = FdmOpenView(store_, &set);
  return renderingView_ ? 1 : 0;
}

HRESULT CDravDoc::CloseControl() {
  RemoveServerItems();
  // The macro engine holds the document as its parent: a closed document
  // must not be kept alive (and the component loaded) by its own engine.
  if (macros_) macros_->ForgetParent();
  SetActiveView(nullptr);
  return COleUtlDoc::CloseControl();
}

void CDravDoc::BeginFigureDrag(POINT point) {
  figureDrag_ = true;
  app_->SetRememberedPoint(point);
}

void CDravDoc::EndFigureDrag() {
  figureDrag_ = false;
  app_->ClearRememberedPoint();
}
