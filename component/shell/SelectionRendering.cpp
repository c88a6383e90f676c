/*
 * Turns a copied selection, held in a transfer medium, into the formats that receivers ask for,
 * either all at once into a data source or one at a time on request. Both ways end in the same
 * renderers. A storage transfer is copied whole for the embed source, or read into a temporary
 * page set from which figures, text or pictures are made; a global-memory transfer is text
 * already. The active document is shared state: its page set or selected page changes during some
 * renderings and has to be put back before the temporary pages are freed.
 */
#include "shell/SelectionRendering.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "files/DocFileTool.h"
#include "shell/services/DocumentError.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravServerItem.h"
#include "figures/FigureRecordTool.h"
#include "shell/OleItemTransfer.h"
#include "text/StoreTextFrameEditor.h"
#include "text/convert/TextConverter.h"
#include "bwfdm/FdmStore.h"
#include "geometry/PlaneMasks.h"
#include "com/Storage.h"
#include "win/Clipboard.h"
#include "win/Gdi.h"
#include "win/GlobalMemory.h"
#include "zidu/OleDataSource.h"

namespace {

constexpr CLIPFORMAT kRenderBitmap = 2;
constexpr CLIPFORMAT kRenderMetafilePicture = 3;
constexpr CLIPFORMAT kRenderDib = 8;
constexpr CLIPFORMAT kRenderText = 1;
constexpr CLIPFORMAT kRenderUnicodeText = 13;
constexpr shared::DocumentErrorCode kErrStorageNotCreated = 0x20209BD;
// The storage is a temporary file that disappears with its last reference, so whoever receives it
// has only to release it.
constexpr DWORD kNewStorageMode =
    STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_DELETEONRELEASE;

CLIPFORMAT RegisteredFormat(const char16_t* name) {
  return static_cast<CLIPFORMAT>(RegisterClipboardFormatW(name));
}

// The two formats the server item renders from the selection's figures
// beside the pictures: the object descriptors.
CLIPFORMAT ObjectDescriptorFormat() { return RegisteredFormat(u"Object Descriptor"); }
CLIPFORMAT LinkDescriptorFormat() { return RegisteredFormat(u"Link Source Descriptor"); }

CDravDoc* ActiveDocument() { return TheDravApp().GetActiveDocument(); }

// The pointer is borrowed from the transfer, with no reference added. Other media give null, which
// TemporaryPageSet::Read answers with false.
IStorage* TransferStorage(LPSTGMEDIUM transfer) {
  return transfer && transfer->tymed == TYMED_ISTORAGE ? transfer->pstg : nullptr;
}

// A page set made for the transfer source's figures, freed (its figures
// with it) on every way out.
class TemporaryPageSet {
 public:
  explicit TemporaryPageSet(CDravDoc& document) : document_(document) {
    // Made with the document's own page counts, so that page numbers of the document can be used
    // on it.
    document_.CreatePageSet(&set_, document_.GetPageCount(), document_.GetBackPageCount());
  }
  ~TemporaryPageSet() { document_.FreePageSet(&set_); }
  TemporaryPageSet(const TemporaryPageSet&) = delete;
  TemporaryPageSet& operator=(const TemporaryPageSet&) = delete;
  const shared::PageSetRecord& Get() const { return set_; }

  // The transfer source read as a native document; false when it is not
  // one.
  bool Read(IStorage* storage) {
    return storage && document_.GetFileTool()->ReadNativeDocument(
                          storage, CDocFileTool::kVersionTag, CDocFileTool::kReadParts, set_) != 0;
  }

 private:
  CDravDoc& document_;
  shared::PageSetRecord set_{};
};

// The document's first server item, null when it has none.
CDravServerItem* FirstServerItem(CDravDoc& document) {
  POSITION position = document.GetStartServerItemPosition();
  // Only the first item is looked at; the cast gives null if it is of another class.
  return position ? dynamic_cast<CDravServerItem*>(document.GetNextServerItem(position)) : nullptr;
}

bool IsPresentationFormat(CLIPFORMAT format) {
  return format == kRenderBitmap || format == kRenderMetafilePicture || format == kRenderDib ||
         format == ObjectDescriptorFormat() || format == LinkDescriptorFormat();
}

// The packed DIB of a global block as a device-dependent bitmap; null when
// the block is shorter than its header, colour table and rows claim.
HBITMAP BitmapFromPackedDib(HGLOBAL block) {
  // GlobalSize may report more than was asked for at allocation, so it serves as an upper bound
  // and not as the exact length.
  const size_t size = GlobalSize(block);
  const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
  if (!bytes) return nullptr;
  HBITMAP bitmap = nullptr;
  BITMAPINFOHEADER header{};
  if (size >= sizeof header) {
    std::memcpy(&header, bytes, sizeof header);
    // With biClrUsed 0, a depth of up to 8 bits implies a full table: 8 bits give 256 colours, or
    // 1024 bytes, and after a 40-byte header the rows start at 1064.
    const uint64_t colours = header.biClrUsed
                                 ? header.biClrUsed
                                 : (header.biBitCount <= 8 ? 1u << header.biBitCount : 0);
    // Rows are padded to 4 bytes: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 is 8, and the
    // row takes 32 bytes rather than 30.
    const uint64_t stride =
        ((static_cast<uint64_t>(std::abs(header.biWidth)) * header.biBitCount + 31) / 32) * 4;
    const uint64_t bitsAt = uint64_t{header.biSize} + colours * sizeof(RGBQUAD);
    const uint64_t rows = header.biHeight == INT32_MIN ? 0 : std::abs(header.biHeight);
    if (header.biSize >= sizeof header && bitsAt + stride * rows <= size) {
      const auto* info = reinterpret_cast<const BITMAPINFO*>(bytes);
      bitmap =
          CreateDIBitmap(nullptr, &info->bmiHeader, CBM_INIT, bytes + bitsAt, info, DIB_RGB_COLORS);
    }
  }
  GlobalUnlock(block);
  return bitmap;
}

// Renders request into a fresh medium and caches it under format.
template <class Render>
void CacheRendering(COleDataSource* source, CLIPFORMAT format, FORMATETC request, Render render) {
  STGMEDIUM medium{TYMED_NULL, {}, nullptr};
  if (!render(&request, &medium)) return;
  FORMATETC offered = request;
  offered.cfFormat = format;
  // The renderer may answer in another medium than the request named, so the entry takes the
  // medium's actual type.
  offered.tymed = medium.tymed;
  source->CacheData(format, &medium, &offered);
}

// The whole text of the transfer source's one text frame as a transfer
// block; null when it holds anything else.
HGLOBAL FrameTextOfTransfer(CDravDoc& document, LPSTGMEDIUM transfer) {
  TemporaryPageSet temporary(document);
  if (!temporary.Read(TransferStorage(transfer))) return nullptr;
  HFDM store = document.GetStore();
  const FDMPAGESET pageSet = ToStorePageSet(temporary.Get());
  int figures = 0;
  int framePage = -1;
  for (int page = 0; page < document.GetPageSlotCount(); ++page) {
    const int count = FdmGetFigureCount(store, &pageSet, page);
    if (count > 0) {
      figures += count;
      framePage = page;
    }
  }
  // With exactly one figure, framePage is its page and 0 its index there; with more, framePage
  // would name only the last page that holds any.
  if (figures != 1) return nullptr;
  // Reading the frame selects its page in the temporary page set; the
  // document's current page is selected again after.
  struct Reselect {
    CDravDoc& document;
    // The guard is declared after temporary, so this runs before the temporary pages are freed and
    // the store is not left on a page that is gone.
    ~Reselect() {
      const FDMPAGESET own = ToStorePageSet(*document.EditablePageSet());
      FdmSelectPage(document.GetStore(), &own, document.GetCurrentPage());
    }
  } reselect{document};
  CStoreTextFrameEditor editor(&document, store, &temporary.Get());
  // The two calls report success in opposite ways: true for the record, 0 for the text.
  if (!editor.ReadFrameRecordAt(0, framePage) || editor.LoadFrameText() != 0) return nullptr;
  return editor.WholeTextTransferObject();
}

}  // namespace

// Renders each format at once rather than on request. A format that fails is left out and the
// others still follow, so 1 does not promise that anything was cached; 0 means there was no
// document or source.
int RenderDocumentFormats(COleDataSource* source, LPSTGMEDIUM transfer, const FDMRECT&) {
  CDravDoc* document = ActiveDocument();
  if (!document || !source) return 0;
  CDravControlApp& app = TheDravApp();
  app.RegisterClipboardFormats();
  const auto native =
      static_cast<CLIPFORMAT>(app.GetClipboardFormat(DravClipboardFormat::NativeDocument));
  const auto byServer = [transfer](LPFORMATETC request, LPSTGMEDIUM medium) {
    return RenderServerItemData(transfer, request, medium);
  };
  FORMATETC request{};
  BuildFormatEtc(&request, native, nullptr, DVASPECT_CONTENT);
  CacheRendering(source, native, request, [transfer](LPFORMATETC r, LPSTGMEDIUM m) {
    return RenderNativeDocument(transfer, r, m);
  });
  const CLIPFORMAT storageFormat = document->m_cfEmbedSource;
  if (storageFormat) {
    BuildFormatEtc(&request, storageFormat, nullptr, DVASPECT_CONTENT);
    CacheRendering(source, storageFormat, request, byServer);
  }
  for (CLIPFORMAT format : {kRenderMetafilePicture, kRenderDib}) {
    BuildFormatEtc(&request, format, nullptr, DVASPECT_CONTENT);
    CacheRendering(source, format, request, byServer);
  }
  // The bitmap is the device-independent picture rendered again, handed
  // over as the bitmap object receivers of CF_BITMAP expect.
  BuildFormatEtc(&request, kRenderDib, nullptr, DVASPECT_CONTENT);
  STGMEDIUM dib{TYMED_NULL, {}, nullptr};
  if (RenderServerItemData(transfer, &request, &dib)) {
    HBITMAP bitmap = dib.tymed == TYMED_HGLOBAL ? BitmapFromPackedDib(dib.hGlobal) : nullptr;
    // The DIB is only an intermediate and is released whether or not the conversion succeeded.
    ReleaseStgMedium(&dib);
    if (bitmap) {
      FORMATETC offered{};
      BuildFormatEtc(&offered, kRenderBitmap, nullptr, DVASPECT_CONTENT);
      STGMEDIUM medium{TYMED_GDI, {}, nullptr};
      medium.hBitmap = bitmap;
      source->CacheData(kRenderBitmap, &medium, &offered);
    }
  }
  for (CLIPFORMAT format : {ObjectDescriptorFormat(), LinkDescriptorFormat()}) {
    BuildFormatEtc(&request, format, nullptr, DVASPECT_CONTENT);
    request.tymed = TYMED_HGLOBAL;
    CacheRendering(source, format, request, byServer);
  }
  return 1;
}

// The request is not consulted: the figures come as global memory whatever it names. Success is
// the nonzero value the writer returned, so callers must compare with 0 and not with 1.
int RenderNativeDocument(LPSTGMEDIUM transfer, LPFORMATETC request, LPSTGMEDIUM medium) {
  CDravDoc* document = ActiveDocument();
  if (!document || !medium) return 0;
  TemporaryPageSet temporary(*document);
  if (!temporary.Read(TransferStorage(transfer))) return 0;
  HGLOBAL block = nullptr;
  const int written = FigureRecordTool(document->GetStore())
                          .WriteFiguresToGlobal(ToStorePageSet(temporary.Get()), &block);
  if (!written || !block) return 0;
  medium->tymed = TYMED_HGLOBAL;
  medium->hGlobal = block;
  // With no release object, ReleaseStgMedium frees the block itself, so the block now belongs to
  // the receiver.
  medium->pUnkForRelease = nullptr;
  return written;
}

int RenderSelectionText(LPSTGMEDIUM transfer, LPFORMATETC request, LPSTGMEDIUM medium) {
  CDravDoc* document = ActiveDocument();
  if (!document || !request || !medium) return 0;
  const CLIPFORMAT richText =
      static_cast<CLIPFORMAT>(TheDravApp().GetClipboardFormat(DravClipboardFormat::RichText));
  const CLIPFORMAT format = request->cfFormat;
  if (format != richText && format != kRenderUnicodeText && format != kRenderText) return 0;
  const int kind = format == richText             ? TextConverter::kRtf
                   : format == kRenderUnicodeText ? TextConverter::kUnicode
                                                  : TextConverter::kMultiByte;
  HGLOBAL block = nullptr;
  if (transfer && transfer->tymed == TYMED_HGLOBAL) {
    // Copied text: the transfer block itself.
    if (!transfer->hGlobal || !CTextFrameEditor::RenderTransferAs(kind, transfer->hGlobal, &block)) {
      return 0;
    }
  } else {
    HGLOBAL stored = FrameTextOfTransfer(*document, transfer);
    if (!stored) return 0;
    const int made = CTextFrameEditor::RenderTransferAs(kind, stored, &block);
    // This block was made for this call and must go on both outcomes, unlike the transfer's own
    // block above, which stays the caller's.
    GlobalFree(stored);
    if (!made) return 0;
  }
  medium->tymed = TYMED_HGLOBAL;
  medium->hGlobal = block;
  medium->pUnkForRelease = nullptr;
  return 1;
}

int RenderServerItemData(LPSTGMEDIUM transfer, LPFORMATETC request, LPSTGMEDIUM medium) {
  CDravDoc* document = ActiveDocument();
  if (!document || !request || !medium) return 0;
  // Checked first because this format is copied from the transfer's storage and needs no server
  // item.
  if (request->cfFormat == document->m_cfEmbedSource) {
    return RenderNativeStorage(transfer, request, medium);
  }
  CDravServerItem* item = FirstServerItem(*document);
  if (!item) return 0;
  if (request->cfFormat == document->m_cfLinkSource) {
    // The link source comes from the item itself; the transfer plays no part in it.
    return item->RenderData(request, medium) == S_OK ? 1 : 0;
  }
  if (!IsPresentationFormat(request->cfFormat)) return 0;
  if (OleUtlMustReleaseItem(item)) OleUtlReleaseItem(item);
  return RenderItemPresentation(transfer, request, medium, item);
}

int RenderNativeStorage(LPSTGMEDIUM transfer, LPFORMATETC request, LPSTGMEDIUM medium) {
  CDravDoc* document = ActiveDocument();
  IStorage* source = TransferStorage(transfer);
  if (!document || !request || !medium || !source) return 0;
  medium->tymed = request->tymed;
  // A storage in medium is used only if the request names TYMED_ISTORAGE alone; a mask such as
  // TYMED_HGLOBAL | TYMED_ISTORAGE compares unequal and gets a new one. A caller that supplies no
  // storage must therefore have cleared pstg.
  IStorage* storage = medium->tymed == TYMED_ISTORAGE ? medium->pstg : nullptr;
  if (!storage) {
    if (FAILED(StgCreateDocfile(nullptr, kNewStorageMode, 0, &storage)) || !storage) {
      ThrowDocumentError(kErrStorageNotCreated);
    }
  } else {
    // With this, both branches hold one reference of their own, and each failure below can release
    // it the same way.
    storage->AddRef();
  }
  try {
    // The copied selection is the content; the document adds its class
    // and extents without writing its own pages over it.
    if (FAILED(source->CopyTo(0, nullptr, nullptr, storage)) ||
        document->SaveToStorage(storage, false) != 1 || FAILED(storage->Commit(STGC_DEFAULT))) {
      storage->Release();
      return 0;
    }
  } catch (...) {
    storage->Release();
    throw;
  }
  if (medium->pstg == storage) {
    storage->Release();  // the medium's own storage keeps the caller's reference
  } else {
    // The new storage's reference passes to the receiver, so it is not released here.
    medium->tymed = TYMED_ISTORAGE;
    medium->pstg = storage;
    medium->pUnkForRelease = nullptr;
  }
  return 1;
}

// The server item draws from the document's page set, so the selection's pages take its place for
// the length of one RenderData call.
int RenderItemPresentation(LPSTGMEDIUM transfer, LPFORMATETC request, LPSTGMEDIUM medium,
                           COleUtlServerItem* item) {
  CDravDoc* document = ActiveDocument();
  auto* server = dynamic_cast<CDravServerItem*>(item);
  if (!document || !server || !request || !medium) return 0;
  TemporaryPageSet temporary(*document);
  if (!temporary.Read(TransferStorage(transfer))) return 0;
  // The document's own page set comes back on every way out.
  struct PageSetSwap {
    CDravDoc& document;
    CDravServerItem& server;
    // Filled while swap is being built, before the document's record is overwritten.
    shared::PageSetRecord saved;
    // Because swap is declared after temporary, it is destroyed first: the document has its own
    // pages back before the temporary ones are freed.
    ~PageSetSwap() {
      server.SetRenderingWord(0);
      *document.EditablePageSet() = saved;
    }
  } swap{*document, *server, *document->EditablePageSet()};
  *document->EditablePageSet() = temporary.Get();
  server->SetRenderingWord(1);
  return server->RenderData(request, medium) == S_OK ? 1 : 0;
}

// Renders the one format a receiver asks for. Figures and text have renderers of their own;
// whatever is left goes to the server item's, which answers 0 for a format it does not know.
BOOL RenderDataCallback(LPSTGMEDIUM transfer, LPFORMATETC request, LPSTGMEDIUM medium) {
  if (!request) return FALSE;
  CDravControlApp& app = TheDravApp();
  app.RegisterClipboardFormats();
  const CLIPFORMAT format = request->cfFormat;
  if (format == app.GetClipboardFormat(DravClipboardFormat::NativeDocument)) {
    return RenderNativeDocument(transfer, request, medium);
  }
  if (format == app.GetClipboardFormat(DravClipboardFormat::RichText) ||
      format == kRenderUnicodeText || format == kRenderText) {
    return RenderSelectionText(transfer, request, medium);
  }
  return RenderServerItemData(transfer, request, medium);
}
