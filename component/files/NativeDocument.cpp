#include "files/NativeDocument.h"

#include <algorithm>
#include <vector>

#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "bwpre/Errors.h"
#include "bwvda/VdaStorage.h"
#include "byname/HelperEntries.h"
#include "byname/HelperLibraryTable.h"
#include "com/Storage.h"
#include "files/DocFileLayer.h"
#include "files/DocStreams.h"
#include "files/DocumentFileContext.h"
#include "files/DocumentInfoStreams.h"
#include "files/DravDocMacrosSite.h"
#include "files/FigureEditRecord.h"
#include "files/PageTransfer.h"
#include "files/PrintStyleElements.h"
#include "files/RecordBuffer.h"
#include "files/StorageErrors.h"
#include "files/WindowLayout.h"
#include "geometry/PlaneMasks.h"
#include "objectmodel/PageSetup.h"
#include "ruzare/Paper.h"
#include "shared/DocumentError.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "shell/DravItemContainer.h"
#include "shell/DravView.h"
#include "shell/OleItemStorage.h"
#include "view/EditPane.h"
#include "view/errors/LibraryErrors.h"
#include "win/Text.h"

namespace {

using namespace native_document;

constexpr uint32_t kPageCountHeadBytes = 12;
constexpr uint32_t kPageCountWordBytes = 4;
constexpr int kFirstGenerationWithFit = 2;
constexpr byname::Word kFigureFileForm = 3;
constexpr byname::Word kLoadWholePages = 1;
constexpr uint16_t kFigureDataMajor = 1;
constexpr uint16_t kFigureDataMinor = 0;
// Native files keep their figures in the current form whatever generation
// their record names; only the older formats' figures need converting.
constexpr int kNativeFigureGeneration = kFirstCurrentGeneration;
// The component error of an element the file lacks.
constexpr int32_t kErrElementNotFound = 0x2020CC9;

// A storage interface released when it goes.
class StorageInterface {
 public:
  StorageInterface(VdaHandle storage, int kind) {
    ThrowIfFailedResult(VdaOrd71(storage, kind, &storage_));
  }
  ~StorageInterface() {
    if (storage_) storage_->Release();
  }
  StorageInterface(const StorageInterface&) = delete;
  StorageInterface& operator=(const StorageInterface&) = delete;
  IStorage* get() const { return storage_; }

 private:
  IStorage* storage_ = nullptr;
};

byname::FileStatus SaveFigures(IStorage* storage, HFDM store, const shared::PageSetRecord& set) {
  FDMPAGESET pageSet = ToStorePageSet(set);
  byname::Word out = 0;
  using Entry = byname::EntryShape<byname::FileStatus, 5>;
  return HelperEntry<Entry>(helper_library::kFigureFiles, "DRFL_SaveFDM")(
      reinterpret_cast<byname::Word>(storage), reinterpret_cast<byname::Word>(store),
      reinterpret_cast<byname::Word>(&pageSet), kFigureFileForm,
      reinterpret_cast<byname::Word>(&out));
}

byname::FileStatus LoadFigures(IStorage* storage, HFDM store, const shared::PageSetRecord& set) {
  FDMPAGESET pageSet = ToStorePageSet(set);
  byname::Word out = 0;
  using Entry = byname::EntryShape<byname::FileStatus, 6>;
  return HelperEntry<Entry>(helper_library::kFigureFiles, "DRFL_LoadFDM")(
      reinterpret_cast<byname::Word>(storage), reinterpret_cast<byname::Word>(store),
      reinterpret_cast<byname::Word>(&pageSet), kFigureFileForm,
      reinterpret_cast<byname::Word>(&out), kLoadWholePages);
}

// Opens "DocumentInfo" for the generation step: an element-not-found is
// cleared and the open made once more; a second failure passes on.
void OpenDocumentInfoForGeneration(VdaHandle root, DocElement* info) {
  try {
    OpenDocStorage(root, kDocumentInfo, kDocStorageOpen, info->Out());
  } catch (const CSprException& e) {
    if (e.Number() != kErrElementNotFound) throw;
    SprClearErrorState();
    OpenDocStorage(root, kDocumentInfo, kDocStorageOpen, info->Out());
  }
}

// Step 2 of a load for generations 1 to 3: the figures of "FigureData";
// true when absent or read, false when its version is not 1.0 or the
// library refuses them.
bool LoadOlderFigureData(DocumentFileContext& context, shared::PageSetRecord* target) {
  DocElement figureData(DocElement::Kind::kStorage);
  if (!TryOpenDocStorage(context.file, kFigureData, &figureData)) return true;
  if (!context.internalTransfer) {
    uint16_t major = 0;
    uint16_t minor = 0;
    try {
      ReadFormatVersion(figureData.get(), &major, &minor);
    } catch (const CSprException&) {
      SprClearErrorState();
      return false;
    }
    if (major != kFigureDataMajor || minor != kFigureDataMinor) return false;
  }
  StorageInterface storage(figureData.get(), kVdaInterfaceRead);
  figureData.Close();
  return LoadFigures(storage.get(), context.document->FigureStore(), *target) !=
         byname::kFileStatusFailed;
}

constexpr int32_t kPageOrigin = -16384;
constexpr uint32_t kEditNameUnits = 256;
constexpr int16_t kLastWordWhenAbsent = 10;
constexpr uint8_t kZoomSpecialGiven = 1;
constexpr int16_t kUseGivenBackColour = 1;
constexpr int16_t kUsePaneBackColour = 3;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr UINT kCodePage932 = 932;
constexpr int kShowFromTopLeft = 0;

// A length of the record (1/100 mm) in document units on the page.
int32_t EditCoordinate(int32_t value, int32_t origin) {
  return static_cast<int32_t>(int64_t{value} * 40 / 100) - origin + kPageOrigin;
}

constexpr int32_t kDefaultSourceRight = -9584;
constexpr int32_t kDefaultSourceBottom = -6104;
// Any record the store keeps, composites included.
constexpr int kFigureBufferBytes = static_cast<int>(shared::kMaxCompositeBytes);

// A page set of the document's made for one save or load, of the slot and
// background page counts given, freed when it goes.
struct OwnedPageSet {
  OwnedPageSet(CDravDoc& owner, int slots, int background) : document(owner) {
    document.CreatePageSet(&set, slots - background - 2, background);
  }
  ~OwnedPageSet() { document.FreePageSet(&set); }
  OwnedPageSet(const OwnedPageSet&) = delete;
  OwnedPageSet& operator=(const OwnedPageSet&) = delete;
  CDravDoc& document;
  shared::PageSetRecord set{};
};

// The figures of the source as the transfer kind asks, through a scratch
// page set of the source's slot and background page counts.
bool SaveThroughScratch(DocumentFileContext& context, IStorage* storage, int slots,
                        int background) {
  CDravDoc& document = *context.document;
  HFDM store = document.FigureStore();
  OwnedPageSet owned(document, slots, background);
  shared::PageSetRecord& scratch = owned.set;
  if (context.options->transferKind == transfer_kind::kArea) {
    CopySelectionForSave(context, scratch, 0);
  } else {
    CopyPagesForSave(context, scratch);
  }
  return SaveFigures(storage, store, scratch) != byname::kFileStatusFailed;
}

// The figures of the source as the transfer kind asks, and the OLE items
// of the saved paste frames beside them. False when the figure-file library
// refuses.
bool SaveFigureData(DocumentFileContext& context, IStorage* storage,
                    const shared::PageSetRecord& source, CDravItemContainer& items) {
  CDravDoc& document = *context.document;
  HFDM store = document.FigureStore();
  const FDMPAGESET set = ToStorePageSet(source);
  int slots = 0;
  int background = 0;
  if (!FdmGetPageCount(store, &set, &slots, &background)) RaiseFigureStoreError(store);
  // The saving word makes only the items of the saved frames count as kept.
  struct Saving {
    CDravItemContainer& items;
    ~Saving() {
      items.SetSavingWord(0);
      items.SetSaveMarks(0);
    }
  } saving{items};
  items.SetSavingWord(1);
  items.SetSaveMarks(0);
  // Figures the copy would keep as they are stored are written from the
  // document's own page set: a scratch copy of a large document costs more
  // than the writing.
  if (SavesPagesAsStored(context, source)) {
    if (SaveFigures(storage, store, *context.options->pageSet) == byname::kFileStatusFailed) {
      return false;
    }
  } else if (!SaveThroughScratch(context, storage, slots, background)) {
    return false;
  }
  // A document without items keeps its file free of an empty item list.
  if (items.GetItemCount() == 0) return true;
  const HRESULT hr = SaveOleItems(&items, storage);
  if (FAILED(hr)) ThrowDocumentError(MapStorageError(hr));
  return true;
}

// The items a read that succeeded brought become the document's present
// items.
void PromoteLoadedItems(CDravDoc& document) {
  if (CDravItemContainer* items = document.GetItemContainer()) items->PromoteLoadedItems();
}

// Step 4 of a load: the OLE items of the root storage go into a container
// of the load's own, from which the paste frames read take theirs into the
// document's container under new numbers (an inserted file's numbers may
// be the document's); a file without an item list has none.
void LoadItems(DocumentFileContext& context) {
  DocumentTransferOptions& options = *context.options;
  if (!context.document->GetItemContainer()) return;
  options.loadedItems = std::make_shared<CDravItemContainer>(context.document);
  options.itemContainer = options.loadedItems.get();
  StorageInterface storage(context.file, kVdaInterfaceRead);
  const HRESULT hr = options.itemContainer->LoadItems(storage.get());
  if (hr == STG_E_FILENOTFOUND) return;
  if (FAILED(hr)) ThrowDocumentError(MapStorageError(hr));
}
}  // namespace

void ApplyPaperFit(DocumentFileContext& context, shared::PageSetRecord* target,
                   VdaHandle documentInfo) {
  CDravDoc& document = *context.document;
  FDMRECT source{kPageOrigin, kPageOrigin, kDefaultSourceRight, kDefaultSourceBottom};
  if (documentInfo != kVdaNoHandle && document.GetPageSetup()) {
    DocElement style(DocElement::Kind::kStream);
    if (TryOpenDocStream(documentInfo, u"PrintStyle", &style))
      ReadOlderPageArea(style.get(), &source);
  }
  FDMRECT paper{};
  document.GetPageRect(&paper, CDravDoc::kPaperRectMode);
  const int64_t width = int64_t{paper.right} - paper.left;
  const int64_t height = int64_t{paper.bottom} - paper.top;
  const int64_t sourceWidth = int64_t{source.right} - source.left;
  const int64_t sourceHeight = int64_t{source.bottom} - source.top;
  // The file gives the source's size: a size of nothing cannot be scaled
  // from.
  if (sourceWidth <= 0 || sourceHeight <= 0) return;
  const int64_t percent = height < width ? height * 100 / sourceHeight : width * 100 / sourceWidth;
  HFDM store = document.FigureStore();
  const FDMPAGESET set = ToStorePageSet(*target);
  int slots = 0;
  int reserved = 0;
  if (!FdmGetPageCount(store, &set, &slots, &reserved)) RaiseFigureStoreError(store);
  std::vector<uint8_t> record(kFigureBufferBytes);
  // Every slot but the last (past the special page).
  for (int slot = 1; slot < slots; ++slot) {
    const int count = FdmGetFigureCount(store, &set, slot);
    if (count <= 0) continue;
    if (!FdmSelectPage(store, &set, slot) || !FdmSelectEditPage(store, &set, slot)) {
      RaiseFigureStoreError(store);
    }
    for (int n = 0; n < count; ++n) {
      if (!FdmReadFigure(store, n, record.data(), kFigureBufferBytes, FDM_PART_WHOLE) ||
          !FdmScaleFigure(store, record.data(), kPageOrigin, kPageOrigin,
                          static_cast<double>(percent), static_cast<double>(percent)) ||
          !FdmReplaceFigure(store, n, record.data())) {
        RaiseFigureStoreError(store);
      }
    }
  }
}

int ReadEditInfo(DocumentFileContext& context, VdaHandle stream) {
  CDravDoc& document = *context.document;
  const uint32_t length = DocStreamLength(stream);
  if (length < kEditInfoBytes) return 0;
  const uint32_t size = std::min(length, kEditInfoFullBytes);
  CRecordBuffer b;
  b.Reserve(kEditInfoFullBytes);
  if (b.ReadFrom(stream, size) != size) ThrowDocumentError(0x2020CDF);
  FigureEditRecord* record = document.GetFigureEditRecord();
  if (!record) ThrowDocumentError(kErrNoFigureEdit);
  const DocumentCoordinateState& c = document.Coordinates();
  b.Skip(4);
  record->word1 = b.GetU32();
  record->word2 = b.GetU32();
  int32_t area[4];
  b.GetRect(area);
  record->figureRect = {EditCoordinate(area[0], c.originX), EditCoordinate(area[1], c.originY),
                        EditCoordinate(area[2], c.originX), EditCoordinate(area[3], c.originY)};
  const int32_t originX = EditCoordinate(b.GetI32(), c.originX);
  const int32_t originY = EditCoordinate(b.GetI32(), c.originY);
  record->visibleRect[0] = originX;
  record->visibleRect[1] = originY;
  record->zoom = static_cast<uint16_t>(b.GetU32());
  record->backgroundColour = b.GetU32();
  const std::u16string name = b.GetUnits(kEditNameUnits);
  record->clientName.fill(0);
  WideCharToMultiByte(kCodePage932, 0, name.c_str(), static_cast<int>(name.size()),
                      record->clientName.data(), static_cast<int>(record->clientName.size() - 1),
                      nullptr, nullptr);
  record->lastField = size >= kEditInfoFullBytes ? b.GetI16() : kLastWordWhenAbsent;
  if (CEditPane* pane = document.GetActiveViewPane()) {
    pane->SetZoom(record->zoom);
    pane->SetZoomSpecial(kZoomSpecialGiven);
    if (record->backgroundColour == 0 || record->backgroundColour == kWhite) {
      pane->SetBackColorValue(record->backgroundColour);
      pane->SetUseBackColor(kUseGivenBackColour);
    } else {
      pane->SetUseBackColor(kUsePaneBackColour);
    }
    // The pane shows the edited area from the origin the other program had,
    // at the zoom just set.
    pane->RecalcScrolling();
    pane->ShowPoint(pane->GetCurrentPage(), originX, originY, kShowFromTopLeft, pane->GetZoom());
  }
  return static_cast<int>(size);
}

int ReadPageCount(DocumentFileContext& context, VdaHandle storage) {
  DocElement stream(DocElement::Kind::kStream);
  if (!TryOpenDocStream(storage, kPageCount, &stream)) return 0;
  CRecordBuffer b;
  b.Reserve(CRecordBuffer::kDocumentCapacity);
  if (b.ReadFrom(stream.get(), kPageCountHeadBytes) != kPageCountHeadBytes) return 0;
  const auto generation = static_cast<int32_t>(b.GetU32());
  context.document->SetFileGeneration(generation);
  if (generation < kFirstGenerationWithFit ||
      b.ReadFrom(stream.get(), kPageCountWordBytes) != kPageCountWordBytes) {
    return static_cast<int>(kPageCountHeadBytes);
  }
  context.options->fitToPaper = b.GetI32();
  return static_cast<int>(kPageCountHeadBytes + kPageCountWordBytes);
}

int WritePageCount(DocumentFileContext& context, VdaHandle storage) {
  DocElement stream(DocElement::Kind::kStream);
  CreateDocStream(storage, kPageCount, stream.Out(), kDocStreamPlain);
  // A fit-to-paper word of 1 is a request of the inserting command, never
  // something a saved file asks for.
  if (context.options->fitToPaper == 1) context.options->fitToPaper = 0;
  CRecordBuffer b;
  b.Reserve(CRecordBuffer::kDocumentCapacity);
  b.PutU32(kGenerationWritten);
  b.PutU32(kMostPagesWritten);
  b.PutU32(kMostBackgroundPagesWritten);
  b.PutI32(context.options->fitToPaper);
  return static_cast<int>(b.WriteTo(stream.get()));
}

int SaveNativeDocument(DocumentFileContext& context, shared::PageSetRecord* source) {
  CDravDoc& document = *context.document;
  DocumentTransferOptions& options = *context.options;
  const VdaHandle root = context.file;
  if (!WritePageCount(context, root)) return 0;
  const bool hasFigures = document.PageSetHasFigures(*source) != 0;
  if (options.transferKind == transfer_kind::kArea && !hasFigures) {
    ThrowDocumentError(kErrNothingToSave);
  }
  if (!options.pageSet) options.pageSet = source;
  if (options.Wants(transfer_parts::kFigures) && hasFigures) {
    CDravItemContainer* items = document.GetItemContainer();
    if (!items) return 0;
    StorageInterface storage(root, kVdaInterfaceWrite);
    if (!SaveFigureData(context, storage.get(), *source, *items)) return 0;
  }
  if (options.Wants(transfer_parts::kDocumentInformation)) {
    DocElement info(DocElement::Kind::kStorage);
    OpenDocStorage(root, kDocumentInfo, kDocStorageCreate, info.Out());
    if (!WriteExtensionStreams(document, options, info.get())) return 0;
  }
  if (options.Wants(transfer_parts::kWindowLayout)) {
    DocElement window(DocElement::Kind::kStorage);
    OpenDocStorage(root, kFigureWindowStorage, kDocStorageCreate, window.Out());
    CDravView* view = document.GetActiveView();
    if (!view) return 1;
    if (!WriteWindowLayout(*view, options, window.get())) return 0;
  }
  if (options.Wants(transfer_parts::kDocumentMacros)) {
    if (CDravDocMacrosSite* macros = document.GetMacroHolder()) {
      StorageInterface storage(root, kVdaInterfaceWrite);
      if (const shared::DocumentErrorCode code = macros->SaveToStorage(storage.get())) {
        ThrowDocumentError(code);
      }
    }
  }
  document.SetFileGeneration(static_cast<int32_t>(kGenerationWritten));
  return 1;
}

int LoadNativeDocument(DocumentFileContext& context, shared::PageSetRecord* target) {
  CDravDoc& document = *context.document;
  DocumentTransferOptions& options = *context.options;
  const VdaHandle root = context.file;
  DocElement info(DocElement::Kind::kStorage);

  // 1. The generation.
  if (options.figureEdit) {
    document.SetFileGeneration(kFirstCurrentGeneration);
    options.fitToPaper = 0;
  } else if (!ReadPageCount(context, root)) {
    OpenDocumentInfoForGeneration(root, &info);
    if (!ReadPageCount(context, info.get())) return 0;
  }
  const int generation = document.GetFileGeneration();

  // 2. The figures.
  if (options.Wants(transfer_parts::kFigures)) {
    if (generation >= kFirstCurrentGeneration) {
      StorageInterface storage(root, kVdaInterfaceRead);
      if (LoadFigures(storage.get(), document.FigureStore(), *target) ==
          byname::kFileStatusFailed) {
        return 0;
      }
    } else if (!LoadOlderFigureData(context, target)) {
      return 0;
    }
  }

  // 3. The page counts and the range of the loaded data; a page insert
  // makes room for its pages.
  if (!CountAndRange(context, *target) || !CheckTargetRange(context)) return 0;

  // 4. The OLE items of the paste frames.
  if (options.Wants(transfer_parts::kFigures)) LoadItems(context);

  // 5. A document run embedded keeps the print settings of its container
  // unless the container lets it edit fully; checked before the reset to
  // the default paper, which would lose them as well.
  if ((document.IsRunEmbedded() || document.IsInplaceServer()) && !document.GetContainerFlag26()) {
    options.partMask &= ~transfer_parts::kPrintSettings;
  }

  // 6. The print settings start from the default paper.
  if (options.transferKind != transfer_kind::kFormatsOnly &&
      options.Wants(transfer_parts::kPrintSettings) && options.fitToPaper == 0) {
    if (CPageSetup* setup = document.GetPageSetup()) setup->SetDefaultPaper();
  }

  // 7. The document's settings.
  if (options.Wants(transfer_parts::kDocumentInformation) &&
      (info.IsOpen() || TryOpenDocStorage(root, kDocumentInfo, &info)) &&
      !ReadExtensionStreams(document, options, info.get(), generation)) {
    return 0;
  }

  // 8. Pages inserted from another paper are scaled to the document's.
  if ((options.transferKind == transfer_kind::kPages ||
       options.transferKind == transfer_kind::kOverlapInsert) &&
      !options.Wants(transfer_parts::kPrintSettings) && options.fitToPaper == 1) {
    if (!info.IsOpen()) TryOpenDocStorage(root, kDocumentInfo, &info);
    ApplyPaperFit(context, target, info.get());
  }
  info.Close();

  // 9. The window layout.
  if (options.Wants(transfer_parts::kWindowLayout)) {
    DocElement window(DocElement::Kind::kStorage);
    if (!TryOpenDocStorage(root,
                           generation >= kFirstCurrentGeneration ? kFigureWindowStorage
                                                                 : kOlderFigureWindowStorage,
                           &window)) {
      options.redraw = 1;
    } else {
      CDravView* view = document.GetActiveView();
      if (!view) return 1;
      if (!ReadWindowLayout(*view, window.get(), generation)) return 0;
      ApplySplitState(*view, options.splitState);
    }
  }

  // 10. The macros.
  if (options.Wants(transfer_parts::kDocumentMacros)) {
    if (!document.GetMacroHolder()) {
      document.SetMacroHolder(std::make_unique<CDravDocMacrosSite>(&document, false));
    }
    StorageInterface storage(root, kVdaInterfaceRead);
    if (const shared::DocumentErrorCode code =
            document.GetMacroHolder()->LoadFromStorage(storage.get())) {
      ThrowDocumentError(code);
    }
  }

  // 11. The figure-edit record.
  if (options.figureEdit) {
    DocElement editInfo(DocElement::Kind::kStream);
    if (TryOpenDocStream(root, kEditInfo, &editInfo) && !ReadEditInfo(context, editInfo.get())) {
      return 0;
    }
  }
  return 1;
}

int LoadNativeDocumentInto(DocumentFileContext& context, shared::PageSetRecord* pageSet) {
  CDravDoc& document = *context.document;
  DocumentTransferOptions& options = *context.options;
  options.pageSet = pageSet;
  if (options.transferKind == transfer_kind::kText ||
      options.transferKind == transfer_kind::kInternal) {
    if (!LoadNativeDocument(context, pageSet)) return 0;
    PostProcessLoadedPages(context, *pageSet, kNativeFigureGeneration);
    PromoteLoadedItems(document);
    return 1;
  }
  HFDM store = document.FigureStore();
  const FDMPAGESET set = ToStorePageSet(*pageSet);
  int slots = 0;
  int background = 0;
  if (!FdmGetPageCount(store, &set, &slots, &background)) RaiseFigureStoreError(store);
  OwnedPageSet owned(document, slots, background);
  shared::PageSetRecord& scratch = owned.set;
  if (!LoadNativeDocument(context, &scratch) ||
      !MergeLoadedPages(context, scratch, *pageSet, kNativeFigureGeneration)) {
    return 0;
  }
  PromoteLoadedItems(document);
  return 1;
}

int LoadNativeDocumentIntoEmptied(DocumentFileContext& context, shared::PageSetRecord* pageSet) {
  CDravDoc& document = *context.document;
  DocumentTransferOptions& options = *context.options;
  HFDM store = document.FigureStore();
  const FDMPAGESET set = ToStorePageSet(*pageSet);
  int slots = 0;
  int background = 0;
  if (!FdmGetPageCount(store, &set, &slots, &background)) RaiseFigureStoreError(store);
  // The scratch set's pages map one to one onto the document's only when
  // both have the usual background pages.
  if (options.transferKind != transfer_kind::kWholeDocument ||
      background != page_transfer::kBackgroundPages || document.PageSetHasFigures(*pageSet)) {
    return LoadNativeDocumentInto(context, pageSet);
  }
  options.pageSet = pageSet;
  if (!LoadNativeDocument(context, pageSet)) return 0;
  SettleLoadedDocument(context, *pageSet, kNativeFigureGeneration);
  PromoteLoadedItems(document);
  return 1;
}
