/*
 * Pastes clipboard pictures in two steps that share a scratch page set. CheckTargets holds the
 * clipboard open while ConvertClipboard has an external library write figures into the scratch
 * set. Execute, which needs that result, first measures all the scratch figures and then has
 * PlaceFigure load, move and append them one by one. The scratch set lives from the conversion
 * until the destructor, or until a conversion that yields nothing; scratchMade_ records whether
 * there is one to free.
 */
#include "shell/SnapshotPasteCommand.h"

#include <algorithm>
#include <array>
#include <memory>

#include "shell/DravDoc.h"
#include "shell/DravItemContainer.h"
#include "view/EditPane.h"
#include "figures/FigureObject.h"
#include "shell/OleItemUndo.h"
#include "shell/OleItems.h"
#include "geometry/PlaneMasks.h"
#include "geometry/RectGeometry.h"
#include "text/TextFrameArea.h"
#include "bwfdm/FdmStore.h"
#include "byname/HelperEntries.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "win/Clipboard.h"
#include "win/Gdi.h"
#include "win/GlobalMemory.h"
#include "win/Modules.h"

namespace {

constexpr int kScratchPage = 1;
constexpr LONG kWaitOn = 1;
constexpr LONG kWaitOff = 0;
// The descriptor of snapshot data: five words, the data the second and
// its size in bytes the third, so that the converter reads no further than
// the clipboard block reaches.
constexpr size_t kDescriptorWords = 5;
constexpr size_t kDescriptorDataWord = 1;
constexpr size_t kDescriptorSizeWord = 2;
constexpr uint16_t kMaskBits16 = 16;
constexpr uint16_t kMaskBits32 = 32;
constexpr uint32_t kColourMasks = 3;
constexpr uint16_t kPaletteBitsLimit = 8;
// Figure objects read whole, with exactly the stored size reserved.
constexpr int kWholeFigureParts = 15 | 1;

// A clipboard block locked for the object's lifetime.
class LockedData {
 public:
  explicit LockedData(HANDLE handle)
      : handle_(static_cast<HGLOBAL>(handle)), data_(handle_ ? GlobalLock(handle_) : nullptr) {}
  // Unlocks only after a successful lock, which keeps the block's lock count balanced.
  ~LockedData() {
    if (data_) GlobalUnlock(handle_);
  }
  // A copy would unlock the same block a second time.
  LockedData(const LockedData&) = delete;
  LockedData& operator=(const LockedData&) = delete;
  void* Data() const { return data_; }

 private:
  // Must stay declared before data_, whose initialiser reads it.
  HGLOBAL handle_;
  void* data_;
};

// Calls a conversion entry of the library loaded by its bare name for this
// call alone; 0 when the library or the entry is missing.
byname::Word ConvertOnce(const char* entry, byname::Word source, byname::Word pageSet) {
  HMODULE library = LoadLibraryW(CSnapshotPasteCommand::kConversionLibrary);
  if (!library) return 0;
  const auto convert =
      reinterpret_cast<byname::EntryShape<byname::Word, 2>>(GetProcAddress(library, entry));
  // The entry can be called only while the library is loaded, so the result is taken before
  // FreeLibrary.
  const byname::Word result = convert ? convert(source, pageSet) : 0;
  FreeLibrary(library);
  return result;
}

}  // namespace

uint32_t SnapshotDibColourEntries(const BITMAPINFOHEADER& header) {
  // A stated count wins over the bit depth: an 8-bit picture that states 20 used colours has 20
  // entries, not 256.
  if (header.biClrUsed != 0) return header.biClrUsed;
  if (header.biBitCount <= kPaletteBitsLimit) return uint32_t{1} << header.biBitCount;
  if (header.biBitCount == kMaskBits16 || header.biBitCount == kMaskBits32) return kColourMasks;
  return 0;
}

CSnapshotPasteCommand::CSnapshotPasteCommand(CDravDoc* document, int16_t plane,
                                             std::optional<POINT> point)
    : CEditCommand(document), plane_(plane) {
  // A given point wins over the pane. Otherwise a visible rectangle of 0 to 800 by 0 to 600 gives
  // (400, 300); with neither, the member's default stays.
  if (point) {
    point_ = *point;
  } else if (CEditPane* pane = document ? document->GetActiveViewPane() : nullptr) {
    const FDMRECT visible = pane->GetVisibleDocRect();
    point_ = POINT{MiddleOf(visible.left, visible.right), MiddleOf(visible.top, visible.bottom)};
  }
}

CSnapshotPasteCommand::~CSnapshotPasteCommand() {
  if (scratchMade_) GetDocument()->FreePageSet(&scratch_);
}

bool CSnapshotPasteCommand::ConvertClipboard() {
  CDravDoc* document = GetDocument();
  document->CreatePageSet(&scratch_, 1, 0);
  // Set before the conversion starts, so that the destructor frees the scratch set even if a later
  // step throws.
  scratchMade_ = true;
  const auto pageSet = reinterpret_cast<byname::Word>(&scratch_);
  const UINT snapshot = RegisterClipboardFormatW(kSnapshotFormat);
  if (IsClipboardFormatAvailable(snapshot)) {
    // The clipboard keeps ownership of the block: it is locked and read here but not freed, and
    // only while the clipboard is open.
    HANDLE block = GetClipboardData(snapshot);
    LockedData data(block);
    std::array<byname::Word, kDescriptorWords> descriptor{};
    descriptor[kDescriptorDataWord] = reinterpret_cast<byname::Word>(data.Data());
    descriptor[kDescriptorSizeWord] =
        static_cast<byname::Word>(block ? GlobalSize(static_cast<HGLOBAL>(block)) : 0);
    if (data.Data()) {
      ConvertOnce("ZODI_SSF32toFD", reinterpret_cast<byname::Word>(descriptor.data()), pageSet);
    }
  } else if (IsClipboardFormatAvailable(CF_ENHMETAFILE)) {
    // An enhanced metafile is passed as its handle; it is not a global memory block that could be
    // locked.
    ConvertOnce("ZODI_EMFtoFD", reinterpret_cast<byname::Word>(GetClipboardData(CF_ENHMETAFILE)),
                pageSet);
  }
  // Success is judged by the figures that arrived, not by the result of the conversion entry.
  const FDMPAGESET set = ToStorePageSet(scratch_);
  return FdmGetFigureCount(document->GetStore(), &set, kScratchPage) > 0;
}

int CSnapshotPasteCommand::CheckTargets() {
  if (!OpenClipboard(nullptr)) return 0;
  CDravDoc* document = GetDocument();
  document->FireWaitGuidance(kWaitOn);
  bool converted = false;
  try {
    // Both ways out close the clipboard and end the wait guidance; a clipboard left open would
    // keep other programs from using it.
    converted = ConvertClipboard();
  } catch (...) {
    CloseClipboard();
    document->FireWaitGuidance(kWaitOff);
    throw;
  }
  CloseClipboard();
  document->FireWaitGuidance(kWaitOff);
  if (!converted) {
    // Freed here and the flag reset, so that the destructor does not free the set again.
    document->FreePageSet(&scratch_);
    scratchMade_ = false;
    ThrowDocumentError(kNothingConvertedError);
  }
  return 1;
}

// Places one scratch figure on the page; false stops the caller's loop. All changes to the record
// come before the append, which takes the record as it then stands.
bool CSnapshotPasteCommand::PlaceFigure(int index, FDMPOINT offset, int page, int first) {
  CDravDoc* document = GetDocument();
  std::unique_ptr<CFigureObject> figure =
      document->LoadFigureObject(&scratch_, kScratchPage, index, kWholeFigureParts);
  if (!figure || !figure->Move(offset)) return false;
  uint8_t* record = figure->GetRecord();
  CEditPane* pane = GetTarget()->GetPane();
  // Without a pane the figure goes to plane 1.
  CDravDoc::StampInputPlane(pane ? pane->GetInputPlaneNumber() : 1, record);
  COleUtlItem* copy = nullptr;
  if (IsPasteFrameRecord(record)) {
    // The pasted frame gets an OLE item of its own. Its record must name the duplicate's index and
    // data block, or it would still refer to the source item.
    COleUtlItem* item = FindFrameRecordItem(document, record);
    copy = item ? DuplicateOleItem(item, document->GetItemContainer(), 1) : nullptr;
    if (!copy) return false;
    OleItemSetUpdateFlags(copy, ItemAdded);
    shared::PutU32LE(record + paste_frame::kItemNumberAt,
                     static_cast<uint32_t>(GetOleItemIndex(copy)));
    shared::PutU32LE(record + paste_frame::kDataBlockAt, GetOleItemDataBlock(copy));
  }
  // A frame whose text lies in the scratch page set's text block brings it.
  const FDMPAGESET source = ToStorePageSet(scratch_);
  std::vector<uint8_t> room;
  // The record pointer may change here, so the test and the append use the new one. source and
  // room stay alive until the append is done.
  record = textarea::HoldingText(&source, record, &room);
  if (!record || !document->AppendFigureTo(&document->GetPageSet(), page, record)) return false;
  // The figure's index is known only by counting: with 5 figures on the page beforehand, scratch
  // figure 2 becomes figure 7. This holds because the loop stops at the first failure.
  if (copy) SetOleItemFrameLocation(copy, page, first + index);
  return GetTarget()->AddFigure(first + index, kItemAtTail, 1) != nullptr;
}

// Moves all figures by one common offset, which keeps their arrangement. If their bounds run from
// 100 to 300 across and the paste point is at 1000, the middle is 200, the offset 800, and they
// end up at 900 to 1100.
int CSnapshotPasteCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  const FDMPAGESET set = ToStorePageSet(scratch_);
  const int count = FdmGetFigureCount(document->GetStore(), &set, kScratchPage);
  if (count <= 0) return 0;
  // The union of the scratch figures' bounds.
  FDMRECT bounds{};
  // Measuring is a pass of its own: the offset needs every box, and a figure that cannot be
  // measured ends the command before the page has changed.
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<CFigureObject> figure =
        document->LoadFigureObject(&scratch_, kScratchPage, i, kWholeFigureParts);
    RECT box{};
    if (!figure || !document->GetRecordBounds(figure->GetRecord(), &box, 0)) return 0;
    // The first box seeds the union. Starting from the zeroed bounds would pull in the origin:
    // boxes from 100 to 200 would give 0 to 200.
    if (i == 0) {
      bounds = FDMRECT{box.left, box.top, box.right, box.bottom};
      continue;
    }
    bounds.left = std::min<int32_t>(bounds.left, box.left);
    bounds.top = std::min<int32_t>(bounds.top, box.top);
    bounds.right = std::max<int32_t>(bounds.right, box.right);
    bounds.bottom = std::max<int32_t>(bounds.bottom, box.bottom);
  }
  // The figures may lie anywhere in the coordinate range: their middle is
  // taken without overflow.
  const FDMPOINT offset{point_.x - MiddleOf(bounds.left, bounds.right),
                        point_.y - MiddleOf(bounds.top, bounds.bottom)};
  CSelection* target = GetTarget();
  const int page = target->GetPage();
  // Taken before the first append, since PlaceFigure derives the new figures' indices from it.
  const int first = document->GetFigureCount(page);
  try {
    for (int i = 0; i < count; ++i) {
      if (!PlaceFigure(i, offset, page, first)) return 0;
    }
  } catch (...) {
    // Figures placed before the exception were added to the target, so it is emptied before the
    // exception goes on.
    target->RemoveAll();
    throw;
  }
  return 1;
}
