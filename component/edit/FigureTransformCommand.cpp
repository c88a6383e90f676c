#include "edit/FigureTransformCommand.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "shell/DravDoc.h"
#include "figures/FigureObject.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"

int CFigureTransformCommand::PrepareReference() {
  CSelection* target = GetTarget();
  if (!target) return 0;
  start_ = reference_ = target->GetPickPoint();
  return 1;
}

void CFigureTransformCommand::FinishRunContext(const TransformRunContext& context) {
  // A command built to keep its figures keeps them whatever the keys.
  copy_ = copy_ || context.copy ? 1 : 0;
  page_ = context.page;
}

int CFigureTransformCommand::PreviewFigureWith(CFigureObject* figure, int) {
  return figure && TransformFigure(figure) ? 1 : 0;
}

bool CFigureTransformCommand::TransformedRecord(CSelection* target, int n,
                                                std::vector<uint8_t>* out) {
  std::vector<uint8_t> record;
  if (!target->ReadRecord(n, &record)) return false;
  std::unique_ptr<CFigureObject> figure =
      CreateFigureObjectFromRecord(GetDocument(), record.data());
  if (!figure || !TransformFigure(figure.get())) return false;
  const uint8_t* changed = figure->GetRecord();
  const uint32_t size = figures::RecordByteSize(GetDocument()->GetStore(), changed);
  if (size == 0) return false;
  out->assign(changed, changed + size);
  if (const uint8_t plane = GetPlaneByte()) (*out)[figures::kPlaneAt] = plane;
  return true;
}

int CFigureTransformCommand::Execute(void*) {
  CSelection* target = GetTarget();
  if (!target || !GetDocument()) return 0;
  const int16_t page = page_ == kTargetPage ? target->GetPage() : page_;
  if (copy_ || page != target->GetPage()) return TransformToPage(target, page);
  return TransformInPlace(target);
}

int CFigureTransformCommand::TransformInPlace(CSelection* target) {
  CDravDoc* document = GetDocument();
  const shared::PageSetRecord pageSet = target->GetPageSet();
  const int page = target->GetPage();
  std::vector<uint8_t> before;
  std::vector<uint8_t> after;
  for (CSelection::Position node = target->Head(); node != target->End();) {
    const int n = target->NextFigureNumber(node);
    if (n < 0 || !target->ReadRecord(n, &before) || !TransformedRecord(target, n, &after)) {
      return 0;
    }
    const bool sameSize =
        figures::RecordByteSize(document->GetStore(), before.data()) == after.size();
    if (sameSize) {
      if (!document->ReplaceFigureIn(&pageSet, page, n, after.data())) return 0;
    } else if (!document->DeleteFigureFrom(&pageSet, page, n) ||
               !document->InsertFigureTo(&pageSet, page, n, after.data())) {
      return 0;
    }
  }
  target->InvalidateCaches();
  return 1;
}

int CFigureTransformCommand::TransformToPage(CSelection* target, int16_t page) {
  CDravDoc* document = GetDocument();
  const shared::PageSetRecord pageSet = target->GetPageSet();
  const int sourcePage = target->GetPage();
  std::vector<int> sources;
  for (CSelection::Position node = target->Head(); node != target->End();) {
    const int n = target->NextFigureNumber(node);
    if (n < 0) return 0;
    sources.push_back(n);
  }
  const int first = document->GetFigureCount(page);
  std::vector<uint8_t> record;
  for (int n : sources) {
    if (!TransformedRecord(target, n, &record) ||
        !document->AppendFigureTo(&pageSet, page, record.data())) {
      return 0;
    }
  }
  if (!copy_) {
    // The originals leave their page from the highest number down, so that
    // the numbers still to delete stay valid.
    for (auto n = sources.rbegin(); n != sources.rend(); ++n) {
      if (!document->DeleteFigureFrom(&pageSet, sourcePage, *n)) return 0;
    }
  }
  target->RemoveAll();
  target->SetPage(page);
  for (int i = 0; i < static_cast<int>(sources.size()); ++i) {
    if (!target->AddFigure(first + i, kItemAtTail, 1)) return 0;
  }
  return 1;
}
