#include "edit/PartsCommands.h"

#include <memory>
#include <vector>

#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "bwpre/Errors.h"
#include "edit/ShapeCommands.h"
#include "edit/WaitGuidance.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureObject.h"
#include "interaction/Selection.h"
#include "interaction/items/SelectionItem.h"
#include "objectmodel/EditSetup.h"
#include "shared/DocumentError.h"
#include "shell/DocumentState.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "text/TextFrameArea.h"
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

CPartsTransform::CPartsTransform(CDravDoc* document, FDMPOINT centre)
    : identity_(PartSetupOf(document).m_affineRatioX == kPartWholeRatio &&
                PartSetupOf(document).m_affineRatioY == kPartWholeRatio &&
                PartSetupOf(document).m_transAngle == 0),
      rotate_(document, PartSetupOf(document).m_transAngle, centre, kPartNoCopy, kPartOneResult, kPartOneCopy,
              kPartNoFlag),
      scale_(document, document->GetApp()->Settings().scaleOptionWord,
             CScaleCommand::kBothSeparately, PartSetupOf(document).m_affineRatioX,
             PartSetupOf(document).m_affineRatioY, centre, kPartNoCopy, kPartOneResult, kPartOneCopy, kPartNoFlag) {}

bool CPartsTransform::Apply(CFigureObject* figure) {
  if (identity_) return true;
  rotate_.BeginCopy(1);
  scale_.BeginCopy(1);
  try {
    return rotate_.TransformFigure(figure) && scale_.TransformFigure(figure);
  } catch (const CSprException& e) {
    if (e.Number() != CFigureTransformCommand::kInvalidResultError) throw;
    SprClearErrorState();
    return false;
  }
}

CPastePartsCommand::CPastePartsCommand(CDravDoc* document, const shared::PageSetRecord& source,
                                       int16_t page, std::optional<POINT> point)
    : CPasteCommand(document, 0, kNoPlacement, point, 0, page), source_(source) {}

bool CPastePartsCommand::CopyFittedPart(const shared::PageSetRecord& pagesOfPart) {
  CDravDoc* document = GetDocument();
  const FDMPAGESET source = ToStorePageSet(source_);
  const int count = FdmGetFigureCount(document->GetStore(), &source, kSourcePage);
  CPartsTransform fit(document, PartAffineCentreOf(document));
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<CFigureObject> figure =
        document->LoadFigureObject(&source_, kSourcePage, i, kPartFigureParts);
    if (!figure) return false;
    if (!fit.Apply(figure.get())) ThrowDocumentError(kErrOutsideWorkArea);
    // A frame whose text lies in the source's text block brings it.
    std::vector<uint8_t> room;
    uint8_t* record = textarea::HoldingText(&source, figure->GetRecord(), &room);
    if (!record || !document->AppendFigureTo(&pagesOfPart, kSourcePage, record)) return false;
  }
  return true;
}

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
    group.CheckTargetsExist();
    if (!group.Execute(nullptr)) ThrowDocumentError(edit_error::kCommandFailed);
  } catch (const CSprException& e) {
    const int32_t question = PartQuestionForGroupRefusal(e.Number());
    if (question == 0) throw;
    SprClearErrorState();
    return document->FireInquire(question, kPartInquiryButtons, kAnswerGoOn) == kAnswerGoOn;
  }
  return group.GetResult() != CGroupCommand::kDeclined;
}

int CPastePartsCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  WaitGuidance wait(document);
  document->EndTextEditing(true);
  CSelection* target = GetTarget();
  if (GetPage() != kTargetPage) target->SetPage(GetPage());
  target->RemoveAll();
  const FDMPAGESET source = ToStorePageSet(source_);
  const int count = FdmGetFigureCount(document->GetStore(), &source, kSourcePage);
  if (count <= 0) {
    MessageBeep(MB_OK);
    return 0;
  }
  TemporaryPages part(document, kPartPages, kPartBackPages);
  if (!CopyFittedPart(part.Get())) return 0;
  if (!PartSetupOf(document).m_partsUngroup && count > 1 && !GroupPart(part.Get())) {
    declined_ = true;
    return 1;
  }
  if (!PlaceSourcePage(part.Get(), kSourcePage)) {
    if (CEditPane* pane = document->GetActiveViewPane(); pane && pane->m_hWnd) {
      SetFocus(pane->m_hWnd);
    }
    return 0;
  }
  const POINT point = GetPastePoint();
  document->SetLastPoint(FDMPOINT{point.x, point.y});
  return 1;
}

bool CPastePartsCommand::AdjustPlacedFigure(CFigureObject* figure) {
  // Nothing to unwrap is no failure.
  figure->UnwrapSingleChild();
  uint8_t bounds[FDM_BOUNDS_BYTES] = {};
  if (!FdmGetFigureBounds(GetDocument()->GetStore(), figure->GetRecord(), bounds, 0)) return false;
  if (GetDocument()->ClassifyBoundsInWorkArea(bounds) == kRectOutsideWorkArea) {
    ThrowDocumentError(kErrOutsideWorkArea);
  }
  return true;
}
