/*
 * Turns reference figures into real ones, and builds referred figures from a selection. Dissolving
 * rewrites the figures on their own page. The other commands leave the document's figures alone
 * and work through slot 1 of the scratch page set: ReadPlaced fetches each selected figure in its
 * shown position, then CopyToScratch appends them one by one or BuildComposite gathers them into
 * one record that PutInScratch stores. Beside the records, the edit setup receives the name and,
 * for the prepare command, two corner points. Both ways shift the figures by the same offset,
 * taken from Regions before the loop.
 */
#include "edit/ReferenceCommands.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "edit/CommandRecords.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureObject.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "figures/ReferenceRecord.h"
#include "geometry/PlaneMasks.h"
#include "interaction/Selection.h"
#include "interaction/SelectionManager.h"
#include "objectmodel/EditSetup.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"

namespace {

using shared::FigureKind;
using SourceRecord = std::vector<uint8_t>;

constexpr int kReferredSlot = 0;
// The page's top-left corner, where the source's region goes.
constexpr int32_t kSourcePageOrigin = -16384;
// An image frame's link bit.
constexpr int kImageLinkAt = 22;
constexpr uint8_t kImageLinkBit = 0x04;
// The data block of a composite that keeps its name.
constexpr int kNameKey = 1;
// The extent fields of a source composite: the origin and the reference
// point.
constexpr int kOriginXAt = figures::kSourceOriginXAt;
constexpr int kOriginYAt = figures::kSourceOriginYAt;
constexpr int kReferenceXAt = 44;
constexpr int kReferenceYAt = 48;
// The data blocks a changed referred figure keeps, in the order copied.
constexpr int kKeptDataKeys[] = {6, 2, 3, 4, 5};

int SourceKindOf(const uint8_t* record) { return static_cast<int>(figures::RecordKindOf(record)); }

bool IsPasteFrameKind(int kind) {
  return kind == static_cast<int>(FigureKind::PasteFrame) ||
         kind == static_cast<int>(FigureKind::OleFrame);
}

bool IsImageFrameKind(int kind) { return kind == static_cast<int>(FigureKind::ImageFrame); }

bool Unprotect(uint8_t* record) {
  shared::PutU16LE(record,
                   static_cast<uint16_t>(shared::ReadU16LE(record) & ~figures::kFlagLocked));
  return true;
}

int32_t RectWidth(const FDMRECT& r) { return r.right - r.left; }
int32_t RectHeight(const FDMRECT& r) { return r.bottom - r.top; }

}  // namespace

// ---- Dissolve -------------------------------------------------------------

int CDissolveReferenceCommand::CheckTargetsExist() {
  CEditCommand::CheckTargetsExist();
  CSelection* target = GetTarget();
  const shared::PageSetRecord pageSet = target->GetPageSet();
  uint8_t header[FDM_HEAD_BYTES] = {};
  // One reference figure is enough; Execute passes over the other kinds, and a figure whose head
  // cannot be read does not count.
  for (const auto& item : target->Items()) {
    if (GetDocument()->ReadFigureFrom(&pageSet, target->GetPage(), item->GetNumber(), header,
                                      sizeof header, FDM_PART_HEAD) == 1 &&
        SourceKindOf(header) == static_cast<int>(FigureKind::Reference)) {
      return 1;
    }
  }
  return 0;
}

int CDissolveReferenceCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  const shared::PageSetRecord pageSet = target->GetPageSet();
  const int page = target->GetPage();
  // The numbers are copied out so that the loop does not iterate the selection while its figures
  // are being rewritten.
  std::vector<int> numbers;
  for (const auto& item : target->Items()) numbers.push_back(item->GetNumber());
  for (int n : numbers) {
    uint8_t header[FDM_HEAD_BYTES] = {};
    if (document->ReadFigureFrom(&pageSet, page, n, header, sizeof header, FDM_PART_HEAD) != 1 ||
        SourceKindOf(header) != static_cast<int>(FigureKind::Reference)) {
      continue;
    }
    const int referred = shared::ReadU16LE(header + figures::kReferenceSourceAt);
    std::unique_ptr<CFigureObject> figure =
        document->LoadFigureObject(&pageSet, kReferredSlot, referred, FDM_PART_RECORD);
    if (!figure || !figure->ApplyReferencePlacement(header)) return 0;
    uint8_t* placed = figure->GetRecord();
    // The referred record carries the plane it was stored with, so the reference's plane byte is
    // put over it before the rewrite.
    placed[figures::kPlaneAt] = header[figures::kPlaneAt];
    if (!document->RewriteFigure(&pageSet, page, n, placed)) return 0;
  }
  target->InvalidateCaches();
  return 1;
}

// ---- Reference sources ----------------------------------------------------

CReferenceSourceCommand::CReferenceSourceCommand(CDravDoc* document)
    : CEditCommand(document), setup_(document ? document->GetEditSetup() : nullptr) {
  SetOwnsUndoGroup(false);
}

std::vector<int> CReferenceSourceCommand::Numbers() const {
  std::vector<int> numbers;
  for (const auto& item : GetTarget()->Items()) numbers.push_back(item->GetNumber());
  return numbers;
}

bool CReferenceSourceCommand::Regions(FDMRECT* region, FDMRECT* data) {
  CSelection* target = GetTarget();
  // The prepare command may have removed paste frames from the selection, so regions computed
  // earlier could be too large.
  target->InvalidateRegions();
  return target->GetRegion(region) && target->GetDataRegion(data);
}

void CReferenceSourceCommand::RefuseFrames() {
  const shared::PageSetRecord pageSet = GetTarget()->GetPageSet();
  const FDMPAGESET set = ToStorePageSet(pageSet);
  for (int n : Numbers()) {
    int kind = 0;
    int size = 0;
    if (!FdmGetFigureInfo(GetDocument()->GetStore(), &set, GetTarget()->GetPage(), n, &kind,
                          &size)) {
      continue;
    }
    if (IsImageFrameKind(kind)) ThrowDocumentError(kImageFrameError);
    if (IsPasteFrameKind(kind)) ThrowDocumentError(kPasteFrameError);
  }
}

bool CReferenceSourceCommand::ReadPlaced(int n, SourceRecord* record, int* referred) {
  CDravDoc* document = GetDocument();
  const shared::PageSetRecord pageSet = GetTarget()->GetPageSet();
  std::unique_ptr<CFigureObject> figure =
      document->LoadFigureObject(&pageSet, GetTarget()->GetPage(), n, FDM_PART_WHOLE);
  if (!figure) return false;
  if (SourceKindOf(figure->GetRecord()) == static_cast<int>(FigureKind::Reference)) {
    // The placement is copied because assigning the referred figure to the same pointer frees the
    // reference's record.
    uint8_t header[figures::kReferenceBytes] = {};
    std::copy_n(figure->GetRecord(), sizeof header, header);
    const int number = shared::ReadU16LE(header + figures::kReferenceSourceAt);
    figure =
        document->LoadFigureObject(&document->GetPageSet(), kReferredSlot, number, FDM_PART_WHOLE);
    if (!figure || !figure->ApplyReferencePlacement(header)) return false;
    // Written for references alone, so a caller that starts with -1 can tell a figure that is no
    // reference from referred figure 0.
    if (referred) *referred = number;
  }
  const uint32_t size = figures::RecordByteSize(document->GetStore(), figure->GetRecord());
  if (size == 0 || size > shared::kMaxCompositeBytes) return false;
  record->assign(figure->GetRecord(), figure->GetRecord() + size);
  // The padding leaves room for the record to grow in place, which matters when BuildComposite
  // hands this buffer on as the composite and data blocks are added to it.
  record->resize(shared::kMaxCompositeBytes);
  return true;
}

bool CReferenceSourceCommand::CopyToScratch() {
  CDravDoc* document = GetDocument();
  HFDM store = document->GetStore();
  shared::PageSetRecord scratch{};
  document->GetScratchPageSet(&scratch, 1);
  const FDMPAGESET set = ToStorePageSet(scratch);
  FdmRefreshPageInfo(store, &set);
  FDMRECT region{};
  FDMRECT data{};
  if (!Regions(&region, &data)) return false;
  SourceRecord record;
  for (int n : Numbers()) {
    if (!ReadPlaced(n, &record, nullptr)) return false;
    const int kind = SourceKindOf(record.data());
    if (IsPasteFrameKind(kind)) continue;
    if (IsImageFrameKind(kind)) record[kImageLinkAt] &= static_cast<uint8_t>(~kImageLinkBit);
    Unprotect(record.data());
    // With the selection's left edge at -10000 the shift is -16384 + 10000 = -6384, which brings
    // that edge to -16384. Each figure gets the same shift, so their positions relative to each
    // other stay.
    if (!FdmMoveFigure(store, record.data(), kSourcePageOrigin - region.left,
                       kSourcePageOrigin - region.top)) {
      return false;
    }
    const int count = FdmGetFigureCount(store, &set, kSourceSlot);
    if (count < 0 || document->InsertFigureTo(&scratch, kSourceSlot, count, record.data()) != 1) {
      return false;
    }
  }
  return true;
}

std::string CReferenceSourceCommand::NameOfFigure(const shared::PageSetRecord& pageSet, int page,
                                                  int n) const {
  SourceRecord record(shared::kMaxCompositeBytes);
  if (GetDocument()->ReadFigureFrom(&pageSet, page, n, record.data(),
                                    static_cast<int>(record.size()), FDM_PART_WHOLE) != 1) {
    return {};
  }
  return NameOf(record.data());
}

std::string CReferenceSourceCommand::NameOf(const uint8_t* record) const {
  // One spare byte keeps the buffer terminated when the name fills it.
  char name[CEditSetup::kRefFigNameBytes + 1] = {};
  const int length = FdmGetFigureData(GetDocument()->GetStore(), record, kNameKey, name,
                                      static_cast<int>(CEditSetup::kRefFigNameBytes));
  if (length <= 0) return {};
  // The reported length may be the block's full size rather than the bytes copied, so it is capped
  // before strnlen looks for an earlier zero.
  const size_t used = std::min<size_t>(static_cast<size_t>(length), CEditSetup::kRefFigNameBytes);
  return std::string(name, strnlen(name, used));
}

// Gathers the selection into one composite, unpacking selected composites by one level; a lone
// composite selected directly is taken over whole instead. Failures are raised, so a return means
// the composite is complete or, with kBuiltNothing, still the empty one set up here.
int CReferenceSourceCommand::BuildComposite(bool dropSpecialParameters, SourceRecord* composite,
                                            int* referred) {
  CDravDoc* document = GetDocument();
  HFDM store = document->GetStore();
  const std::vector<int> numbers = Numbers();
  FDMRECT region{};
  FDMRECT data{};
  if (!Regions(&region, &data)) ThrowDocumentError(kChildRefusedError);
  composite->assign(shared::kMaxCompositeBytes, 0);
  figures::InitCompositeRecord(composite->data());
  int added = 0;
  int references = 0;
  SourceRecord record;
  const auto add = [&](const uint8_t* child) {
    // The child is copied because Unprotect writes to it, and it may point into the composite
    // still being unpacked.
    SourceRecord copy(child, child + figures::RecordByteSize(store, child));
    Unprotect(copy.data());
    if (!figures::AppendCompositeChild(store, composite->data(), copy.data())) {
      ThrowDocumentError(kChildRefusedError);
    }
    ++added;
  };
  for (int n : numbers) {
    int number = -1;
    if (!ReadPlaced(n, &record, &number)) ThrowDocumentError(kChildRefusedError);
    const int kind = SourceKindOf(record.data());
    if (IsPasteFrameKind(kind)) ThrowDocumentError(kPasteFrameError);
    if (IsImageFrameKind(kind)) ThrowDocumentError(kImageFrameError);
    if (number >= 0) {
      ++references;
      if (referred) *referred = number;
    }
    if (kind != static_cast<int>(FigureKind::Composite)) {
      add(record.data());
      continue;
    }
    // The number is below 0 only when the composite itself was selected; one reached through a
    // reference goes on to be unpacked, even when it is alone.
    if (numbers.size() == 1 && number < 0) {
      // A single composite is the source itself, under its own name.
      const std::string name = NameOf(record.data());
      // A lone composite must have a name, since it becomes the source under it; the other paths
      // do not set one here.
      if (name.empty() || !setup_->SetRefFigName(name.size(), name.data())) {
        ThrowDocumentError(kChildRefusedError);
      }
      Unprotect(record.data());
      shared::PutU16LE(record.data(), static_cast<uint16_t>(shared::ReadU16LE(record.data()) &
                                                            ~figures::kFlagStoreMark));
      if (dropSpecialParameters) {
        std::unique_ptr<CFigureObject> figure =
            CreateFigureObjectFromRecord(document, record.data());
        if (!figure || !figure->DropSpecialFigureParameters(0, 0)) {
          ThrowDocumentError(kChildRefusedError);
        }
        const uint32_t size = figures::RecordByteSize(store, figure->GetRecord());
        std::copy_n(figure->GetRecord(), size, record.begin());
      }
      *composite = record;
      added = 1;
      break;
    }
    const int count = shared::ReadU16LE(record.data() + figures::kCompositeCountAt);
    for (int i = 0; i < count; ++i) {
      const uint8_t* child = CompositeChildAt(record.data(), i);
      // Generated parts are not carried over. A composite of 4 children with one generated part
      // gives 3 here; a child that is itself a composite is added whole.
      if (shared::ReadU16LE(child) & figures::kFlagGeneratedPart) continue;
      add(child);
    }
  }
  if (added == 0) return kBuiltNothing;
  if (!FdmMoveFigure(store, composite->data(), kSourcePageOrigin - region.left,
                     kSourcePageOrigin - region.top) ||
      !FdmRefreshFigure(store, composite->data(), 0)) {
    ThrowDocumentError(kChildRefusedError);
  }
  // The region exceeds the geometry by a margin taken as equal on both sides. Region width 1000
  // and geometry width 960 give a half width of 20, a reference X of 20 and an origin X of 20 +
  // 960 = 980, relative to the region's corner.
  const int32_t halfWidth = (RectWidth(region) - RectWidth(data)) / 2;
  const int32_t halfHeight = (RectHeight(region) - RectHeight(data)) / 2;
  shared::PutI32LE(composite->data() + kReferenceXAt, halfWidth);
  shared::PutI32LE(composite->data() + kReferenceYAt, halfHeight);
  shared::PutI32LE(composite->data() + kOriginXAt, halfWidth + RectWidth(data));
  shared::PutI32LE(composite->data() + kOriginYAt, halfHeight + RectHeight(data));
  // More than one reference gives kBuiltMany, and so does a reference among other figures, because
  // no single name could then be lent.
  return numbers.size() == 1 && references == 1 ? kBuiltOneReference : kBuiltMany;
}

int CPrepareReferenceCommand::CheckTargetsExist() {
  CEditCommand::CheckTargetsExist();
  CSelection* target = GetTarget();
  const FDMPAGESET set = ToStorePageSet(target->GetPageSet());
  std::vector<int> pasteFrames;
  const std::vector<int> numbers = Numbers();
  for (int n : numbers) {
    int kind = 0;
    int size = 0;
    if (FdmGetFigureInfo(GetDocument()->GetStore(), &set, target->GetPage(), n, &kind, &size) &&
        IsPasteFrameKind(kind)) {
      pasteFrames.push_back(n);
    }
  }
  if (pasteFrames.empty()) return 1;
  // Dropping them all would leave an empty selection, so this case raises without asking.
  if (pasteFrames.size() == numbers.size()) ThrowDocumentError(kPasteFrameError);
  constexpr LONG kGoOn = 5;
  if (GetDocument()->FireInquire(kAskDropPasteFrames, 1, 1) != kGoOn) {
    ThrowDocumentError(kDeclinedError);
  }
  // The selection is hidden while its old figures are still listed; changed_ then makes
  // ReshowsSelection ask for it to be shown again.
  if (CSelectionManager* manager = GetDocument()->GetSelectionManager()) manager->HideSelection();
  changed_ = 1;
  for (int n : pasteFrames) target->RemoveFigure(n);
  return 1;
}

int CPrepareReferenceCommand::Execute(void*) {
  // The copy comes first because the name of a lone composite is read back from the scratch slot.
  if (!CopyToScratch()) return 0;
  CDravDoc* document = GetDocument();
  const std::vector<int> numbers = Numbers();
  std::string name;
  if (numbers.size() == 1) {
    const FDMPAGESET set = ToStorePageSet(GetTarget()->GetPageSet());
    int kind = 0;
    int size = 0;
    if (!FdmGetFigureInfo(document->GetStore(), &set, GetTarget()->GetPage(), numbers.front(),
                          &kind, &size)) {
      return 0;
    }
    if (kind == static_cast<int>(FigureKind::Composite)) {
      shared::PageSetRecord scratch{};
      // The 0 keeps the slot's contents, whereas the 1 used elsewhere starts it empty; the lone
      // figure just copied is number 0.
      document->GetScratchPageSet(&scratch, 0);
      name = NameOfFigure(scratch, kSourceSlot, 0);
    } else if (kind == static_cast<int>(FigureKind::Reference)) {
      uint8_t header[FDM_HEAD_BYTES] = {};
      const shared::PageSetRecord pageSet = GetTarget()->GetPageSet();
      if (document->ReadFigureFrom(&pageSet, GetTarget()->GetPage(), numbers.front(), header,
                                   sizeof header, FDM_PART_HEAD) != 1) {
        return 0;
      }
      name = NameOfFigure(document->GetPageSet(), kReferredSlot,
                          shared::ReadU16LE(header + figures::kReferenceSourceAt));
    }
  }
  // Set even when empty, so a name from an earlier run does not stay when several figures or a
  // plain one are selected.
  setup_->SetRefFigName(name.size(), name.data());
  FDMRECT region{};
  FDMRECT data{};
  if (!Regions(&region, &data)) return 0;
  // These are the geometry's corners after the move, in page coordinates. With region width 1000
  // and geometry width 960, left is 20 - 16384 = -16364 and the right-hand point is -16364 + 960 =
  // -15404.
  const int32_t left = (RectWidth(region) - RectWidth(data)) / 2 + kSourcePageOrigin;
  const int32_t top = (RectHeight(region) - RectHeight(data)) / 2 + kSourcePageOrigin;
  setup_->m_partsAffineCenter = POINT{left, top};
  setup_->m_partsMouseCenter = POINT{left + RectWidth(data), top + RectHeight(data)};
  return 1;
}

int CReferenceSourceCommand::PutInScratch(SourceRecord& composite) {
  shared::PageSetRecord scratch{};
  GetDocument()->GetScratchPageSet(&scratch, 1);
  return GetDocument()->InsertFigureTo(&scratch, kSourceSlot, 0, composite.data()) == 1 ? 1 : 0;
}

int CMakeReferenceSourceCommand::CheckTargetsExist() {
  CEditCommand::CheckTargetsExist();
  RefuseFrames();
  return 1;
}

int CMakeReferenceSourceCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  // Cleared before BuildComposite, which sets the name of a lone composite itself; clearing later
  // would lose it.
  setup_->SetRefFigName(0, "");
  SourceRecord composite;
  int referred = -1;
  // BuildComposite sets no name for a lone reference, so it is read here from the referred figure
  // in slot 0.
  if (BuildComposite(true, &composite, &referred) == kBuiltOneReference) {
    const std::string name = NameOfFigure(document->GetPageSet(), kReferredSlot, referred);
    setup_->SetRefFigName(name.size(), name.data());
  }
  return PutInScratch(composite);
}

int CUpdateReferenceSourceCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  HFDM store = document->GetStore();
  SourceRecord composite;
  BuildComposite(false, &composite, nullptr);
  SourceRecord referred;
  // A number outside slot 0 leaves the vector empty, and both copy steps below are then skipped.
  if (referred_ >= 0 && referred_ < document->GetFigureCount(kReferredSlot)) {
    referred.assign(shared::kMaxCompositeBytes, 0);
    if (document->ReadFigure(kReferredSlot, referred_, referred.data(),
                             static_cast<int>(referred.size()), FDM_PART_WHOLE) <= 0) {
      ThrowDocumentError(kChildRefusedError);
    }
  }
  if (!referred.empty() && noData_ != 1) {
    for (int key : kKeptDataKeys) {
      // A call without a buffer asks for the length alone; a block the referred figure does not
      // have is skipped.
      const int length = FdmGetFigureData(store, referred.data(), key, nullptr, 0);
      if (length <= 0) continue;
      std::vector<uint8_t> data(static_cast<size_t>(length));
      if (FdmGetFigureData(store, referred.data(), key, data.data(), length) != length ||
          !FdmSetFigureData(store, composite.data(), key, data.data(), length)) {
        ThrowDocumentError(kChildRefusedError);
      }
    }
  }
  if (!referred.empty()) {
    // This has to follow BuildComposite, which writes the same four fields from the selection. It
    // does not depend on noData_, so the referred figure's points are kept even when its data
    // blocks are not.
    for (int at : {kOriginXAt, kOriginYAt, kReferenceXAt, kReferenceYAt}) {
      shared::PutI32LE(composite.data() + at, shared::ReadI32LE(referred.data() + at));
    }
  }
  return PutInScratch(composite);
}
