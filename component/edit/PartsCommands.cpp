/*
 * Pastes a stored part, one page of figures in a page set of its own, into the document. Execute
 * first copies the figures to temporary pages, where CPartsTransform turns and scales them and
 * TakeMaster points references at the document's own master list. There they are grouped if the
 * setup asks for it, and only then placed on the target page. placedItems_ links the last two
 * steps: AdjustPlacedFigure fills it figure by figure, and RebindFrameItems reads it once the
 * final figure numbers are known.
 */
#include "edit/PartsCommands.h"

#include <cstring>
#include <memory>
#include <vector>

#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "bwpre/Errors.h"
#include "edit/CopiedFrameItems.h"
#include "edit/FigureListEditor.h"
#include "edit/ShapeCommands.h"
#include "edit/WaitGuidance.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureObject.h"
#include "figures/FigureRecord.h"
#include "figures/FrameRecord.h"
#include "figures/ReferenceRecord.h"
#include "interaction/Selection.h"
#include "interaction/items/SelectionItem.h"
#include "objectmodel/EditSetup.h"
#include "shared/DocumentError.h"
#include "shell/DocumentState.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/OleItems.h"
#include "text/TextFrameArea.h"
#include "text/TextFrameEditor.h"
#include "view/EditPane.h"
#include "win/Input.h"

namespace {

// Figures are read whole, with exactly their stored size reserved.
constexpr int kPartFigureParts = 15 | 1;
// The transform commands' parameter form for one result in place.
constexpr int32_t kPartNoCopy = 0;
constexpr int16_t kPartOneResult = 0;
constexpr int16_t kPartOneCopy = 1;
constexpr int32_t kPartNoFlag = 0;
constexpr double kPartWholeRatio = 100.0;
// The part's own page set: one page, no background pages.
constexpr int kPartPages = 1;
constexpr int kPartBackPages = 0;
// The group command asks before it drops a composite's group information
// or expands a reference figure.
constexpr int kPartGroupAsks = 0;
constexpr int32_t kPartInquiryButtons = 1;

// The question for a part the group command refused with code; 0 for a
// refusal that is not the part's size or its frames.
int32_t PartQuestionForGroupRefusal(int32_t code) {
  // The three size refusals share one question and the frame refusal has its own. The 0 for other
  // codes makes GroupPart throw the error on.
  switch (code) {
    case CGroupCommand::kTooManyError:
    case CGroupCommand::kFigureTooLargeError:
    case figures::kCompositeTooLargeError:
      return CPastePartsCommand::kAskPlaceUngrouped;
    case CGroupCommand::kFrameError:
      return CPastePartsCommand::kAskPlaceFramesUngrouped;
    default:
      return 0;
  }
}

CEditSetup& PartSetupOf(CDravDoc* document) { return *document->GetEditSetup(); }

FDMPOINT PartAffineCentreOf(CDravDoc* document) {
  const POINT centre = PartSetupOf(document).m_partsAffineCenter;
  return FDMPOINT{centre.x, centre.y};
}

}  // namespace

// Both transforms share one centre. Whether there is anything to do is settled here once: ratios
// 100 and 100 with angle 0 make Apply return at once, while 100 and 50 with angle 0 run both
// transforms.
CPartsTransform::CPartsTransform(CDravDoc* document, FDMPOINT centre)
    : document_(document),
      identity_(PartSetupOf(document).m_affineRatioX == kPartWholeRatio &&
                PartSetupOf(document).m_affineRatioY == kPartWholeRatio &&
                PartSetupOf(document).m_transAngle == 0),
      rotate_(document, PartSetupOf(document).m_transAngle, centre, kPartNoCopy, kPartOneResult,
              kPartOneCopy, kPartNoFlag),
      scale_(document, document->GetApp()->Settings().scaleOptionWord,
             CScaleCommand::kBothSeparately, PartSetupOf(document).m_affineRatioX,
             PartSetupOf(document).m_affineRatioY, centre, kPartNoCopy, kPartOneResult,
             kPartOneCopy, kPartNoFlag) {}

// Changes the figure in place, turning first and scaling second. The order matters when the ratios
// differ: after a quarter turn a horizontal line stands upright, so the Y ratio sets its length.
// False means the figure could not be fitted, which CopyFittedPart reports as lying outside the
// work area.
bool CPartsTransform::Apply(CFigureObject* figure) {
  if (identity_) return true;
  const uint32_t size = figures::RecordByteSize(document_->GetStore(), figure->GetRecord());
  if (size == 0) return false;
  // The transforms overwrite the record, and LayOutText still needs the old kind and rectangle, so
  // a full copy is taken first.
  const std::vector<uint8_t> before(figure->GetRecord(), figure->GetRecord() + size);
  rotate_.BeginCopy(1);
  scale_.BeginCopy(1);
  try {
    if (!rotate_.TransformFigure(figure) || !scale_.TransformFigure(figure)) return false;
  } catch (const CSprException& e) {
    // Only an invalid result counts as a figure that does not fit; the error state is cleared
    // because the exception ends here. Other errors pass through to the caller.
    if (e.Number() != CFigureTransformCommand::kInvalidResultError) throw;
    SprClearErrorState();
    return false;
  }
  return LayOutText(before, figure);
}

// Lays out text again after the transform, judging the kind by the record from before it.
// Composites go to the scale command, large text frames are done here, and other kinds need
// nothing and count as success.
bool CPartsTransform::LayOutText(const std::vector<uint8_t>& before, CFigureObject* figure) {
  const shared::FigureKind kind = figures::RecordKindOf(before.data());
  if (kind == shared::FigureKind::Composite) {
    return scale_.RelayoutCompositeText(before, figure) != 0;
  }
  if (kind != shared::FigureKind::LargeTextFrame) return true;
  // The frame's lines are laid out in a page set of the editor's own, at
  // the characters' scaled size, in the rectangle the frame had before.
  const uint8_t* rect = before.data() + figures::kTextFrameRectAt;
  // The rectangle is four 32-bit little-endian values in a row, at offsets 0, 4, 8 and 12.
  const FDMRECT old{shared::ReadI32LE(rect), shared::ReadI32LE(rect + 4),
                    shared::ReadI32LE(rect + 8), shared::ReadI32LE(rect + 12)};
  const auto [px, py] = scale_.TextPercentages();
  // The layout works in a buffer of the longest composite, since the new record may be longer than
  // the present one. The size test must stand before the copy into it.
  std::vector<uint8_t> record(CDravDoc::kCompositeRecordBytes, 0);
  const uint32_t size = figures::RecordByteSize(document_->GetStore(), figure->GetRecord());
  if (size == 0 || size > record.size()) return false;
  std::memcpy(record.data(), figure->GetRecord(), size);
  CTextFrameEditor editor(document_);
  if (editor.RelayoutTextFrames(record.data(), record.size(), scale_.GetOptionWord(), px, py,
                                old) == CTextFrameEditor::kRelayoutFailed) {
    return false;
  }
  return figure->SetRecord(record.data());
}

CPastePartsCommand::CPastePartsCommand(CDravDoc* document, const shared::PageSetRecord& source,
                                       int16_t page, std::optional<POINT> point)
    : CPasteCommand(document, 0, kNoPlacement, point, 0, page), source_(source) {}

// Appends the fitted figures in the order of the source page, so their stacking stays the same. A
// figure that cannot be loaded or appended gives false, one that does not fit throws.
bool CPastePartsCommand::CopyFittedPart(const shared::PageSetRecord& pagesOfPart) {
  CDravDoc* document = GetDocument();
  const FDMPAGESET source = ToStorePageSet(source_);
  const int count = FdmGetFigureCount(document->GetStore(), &source, kSourcePage);
  CPartsTransform fit(document, PartAffineCentreOf(document));
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<CFigureObject> figure =
        document->LoadFigureObject(&source_, kSourcePage, i, kPartFigureParts);
    if (!figure) return false;
    if (figures::RecordKindOf(figure->GetRecord()) == shared::FigureKind::Reference) {
      // The number is changed in the loaded record before it is appended, so the copy already
      // refers to the document's list and not to the source's.
      TakeMaster(figure->GetRecord());
    }
    if (!fit.Apply(figure.get())) ThrowDocumentError(kErrOutsideWorkArea);
    // A frame whose text lies in the source's text block brings it.
    std::vector<uint8_t> room;
    // The returned record may lie in room, so room has to live until the append is done.
    uint8_t* record = textarea::HoldingText(&source, figure->GetRecord(), &room);
    if (!record || !document->AppendFigureTo(&pagesOfPart, kSourcePage, record)) return false;
  }
  return true;
}

// Replaces the master number in a reference by the number the same master has in the document. If
// the part's master 3 has a name the list lacks and the list holds 7 masters, it is appended as
// number 7, masters_ notes 3 to 7, and 7 is written into the reference. A second reference to 3
// then takes 7 straight from the map.
void CPastePartsCommand::TakeMaster(uint8_t* reference) {
  CDravDoc* document = GetDocument();
  const int source = shared::ReadU16LE(reference + figures::kReferenceSourceAt);
  if (const auto taken = masters_.find(source); taken != masters_.end()) {
    shared::PutU16LE(reference + figures::kReferenceSourceAt, static_cast<uint16_t>(taken->second));
    return;
  }
  HFDM store = document->GetStore();
  std::vector<uint8_t> master(shared::kMaxCompositeBytes, 0);
  if (document->ReadFigureFrom(&source_, CFigureListEditor::kListPage, source, master.data(),
                               static_cast<int>(master.size()), FDM_PART_WHOLE) <= 0) {
    ThrowDocumentError(CFigureListEditor::kErrStore);
  }
  char name[CFigureListEditor::kNameBufferBytes] = {};
  int read = 0;
  const FDMPAGESET set = ToStorePageSet(source_);
  // The read names no page and works on the selected one, so the page must be selected first.
  if (!FdmSelectPage(store, &set, CFigureListEditor::kListPage) ||
      !FdmReadFigurePart(store, source, figures::kGroupNameKey, name, CFigureListEditor::kNameBytes,
                         &read)) {
    ThrowDocumentError(CFigureListEditor::kErrStore);
  }
  CFigureListEditor list(document);
  int number = list.FindReferenceByName(name, static_cast<int>(std::strlen(name)));
  if (number >= 0) {
    // The same name must name the same figure: a reference would otherwise
    // show something else than it showed in the part.
    std::vector<uint8_t> own(shared::kMaxCompositeBytes, 0);
    if (document->ReadFigure(CFigureListEditor::kListPage, number, own.data(),
                             static_cast<int>(own.size()), FDM_PART_WHOLE) <= 0) {
      ThrowDocumentError(CFigureListEditor::kErrStore);
    }
    const uint32_t size = figures::RecordByteSize(store, master.data());
    // Sizes are compared before the bytes, so that memcmp stays within both records; a size of 0
    // is refused as well.
    if (size == 0 || size != figures::RecordByteSize(store, own.data()) ||
        std::memcmp(master.data(), own.data(), size) != 0) {
      ThrowDocumentError(kErrMasterNameUsed);
    }
  } else {
    // Numbers start at 0 and the master goes to the end, so the count before the append is its
    // number.
    number = list.GetCount();
    if (number >= CFigureListEditor::kMaxMasters ||
        !document->AppendFigureTo(&document->GetPageSet(), CFigureListEditor::kListPage,
                                  master.data())) {
      ThrowDocumentError(CFigureListEditor::kErrStore);
    }
    // Set only for a master really appended; Execute refreshes the palette by it.
    mastersAdded_ = true;
  }
  masters_[source] = number;
  shared::PutU16LE(reference + figures::kReferenceSourceAt, static_cast<uint16_t>(number));
}

// Entry i belongs to figure first + i. With first 5 and the entries null, item, null, the item is
// tied to figure 6. Null entries are skipped but still count, or later items would get the wrong
// number.
void CPastePartsCommand::RebindFrameItems(int page, int first) {
  for (size_t i = 0; i < placedItems_.size(); ++i) {
    if (placedItems_[i])
      SetOleItemFrameLocation(placedItems_[i], page, first + static_cast<int>(i));
  }
}

// True means go on with the placing, either with the new group or with loose figures after the
// user agreed to that. False means the user declined, or a figure could not be selected.
bool CPastePartsCommand::GroupPart(const shared::PageSetRecord& pagesOfPart) {
  CDravDoc* document = GetDocument();
  const FDMPAGESET set = ToStorePageSet(pagesOfPart);
  const int count = FdmGetFigureCount(document->GetStore(), &set, kSourcePage);
  CSelection figures(document);
  SelectionContext context;
  context.pageSet = pagesOfPart;
  context.pane = document->GetActiveViewPane();
  context.code = kWholePageCode;
  context.page = kSourcePage;
  figures.SetContext(context);
  for (int i = 0; i < count; ++i) {
    if (!figures.AddFigure(i, kItemAtTail, 1)) return false;
  }
  // The group is made on the part's own pages: the paste's group records
  // only what lands on the document's page.
  CGroupCommand group(document, kPartGroupAsks);
  group.SetTarget(&figures);
  try {
    // Both calls stand inside the try, so a refusal from either one can lead to the question.
    group.CheckTargetsExist();
    if (!group.Execute(nullptr)) ThrowDocumentError(edit_error::kCommandFailed);
  } catch (const CSprException& e) {
    const int32_t question = PartQuestionForGroupRefusal(e.Number());
    if (question == 0) throw;
    SprClearErrorState();
    return document->FireInquire(question, kPartInquiryButtons, kAnswerGoOn) == kAnswerGoOn;
  }
  // A decline inside the group command comes back as its result and not as an exception, so it is
  // checked separately.
  return group.GetResult() != CGroupCommand::kDeclined;
}

// Returns 0 when there is nothing to place or a step fails. A declined grouping returns 1 with
// declined_ set, so the return value alone does not show that figures were placed.
int CPastePartsCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  WaitGuidance wait(document);
  document->EndTextEditing(true);
  CSelection* target = GetTarget();
  if (GetPage() != kTargetPage) target->SetPage(GetPage());
  target->RemoveAll();
  const FDMPAGESET source = ToStorePageSet(source_);
  const int count = FdmGetFigureCount(document->GetStore(), &source, kSourcePage);
  // A negative count, the store's sign of failure, is treated like an empty part.
  if (count <= 0) {
    MessageBeep(MB_OK);
    return 0;
  }
  TemporaryPages part(document, kPartPages, kPartBackPages);
  if (!CopyFittedPart(part.Get())) return 0;
  // A single figure is placed without a group, whatever the setup says.
  if (!PartSetupOf(document).m_partsUngroup && count > 1 && !GroupPart(part.Get())) {
    declined_ = true;
    return 1;
  }
  placedItems_.clear();
  // Taken before placing: with 4 figures on the page, the first placed one becomes number 4, which
  // RebindFrameItems needs as its start.
  const int first = document->GetFigureCount(target->GetPage());
  if (!PlaceSourcePage(part.Get(), kSourcePage)) {
    if (CEditPane* pane = document->GetActiveViewPane(); pane && pane->m_hWnd) {
      SetFocus(pane->m_hWnd);
    }
    return 0;
  }
  RebindFrameItems(target->GetPage(), first);
  if (mastersAdded_) document->FireRedisplayRefFigPalette();
  const POINT point = GetPastePoint();
  document->SetLastPoint(FDMPOINT{point.x, point.y});
  return 1;
}

// Unwrapping comes first, so bounds, kind and item are all taken from the figure as it will stand.
// A figure outside the work area throws, while unreadable bounds give false.
bool CPastePartsCommand::AdjustPlacedFigure(CFigureObject* figure) {
  // Nothing to unwrap is no failure.
  figure->UnwrapSingleChild();
  uint8_t bounds[FDM_BOUNDS_BYTES] = {};
  if (!FdmGetFigureBounds(GetDocument()->GetStore(), figure->GetRecord(), bounds, 0)) return false;
  if (GetDocument()->ClassifyBoundsInWorkArea(bounds) == kRectOutsideWorkArea) {
    ThrowDocumentError(kErrOutsideWorkArea);
  }
  // The placed frame shows a copy of the part's object or picture: the
  // part keeps its own for the next placement, and deleting the placed
  // frame frees only the copy.
  MarkCopiedPasteFrame(figure->GetRecord());
  // One entry is added for each figure that gets this far, with or without an item, because
  // RebindFrameItems counts by position.
  placedItems_.push_back(DuplicateFrameItem(GetDocument(), figure->GetRecord()));
  if (figures::RecordKindOf(figure->GetRecord()) == shared::FigureKind::ImageFrame) {
    const uint32_t size = figures::RecordByteSize(GetDocument()->GetStore(), figure->GetRecord());
    if (size == 0) return false;
    std::vector<uint8_t> record(figure->GetRecord(), figure->GetRecord() + size);
    DuplicateCopiedImageBlock(GetDocument(), &record);
    // The block is duplicated through a copy of the record, and only the four bytes that name the
    // block go back into the figure.
    std::memcpy(figure->GetRecord() + figures::kImageBlockAt,
                record.data() + figures::kImageBlockAt, sizeof(uint32_t));
  }
  return true;
}
