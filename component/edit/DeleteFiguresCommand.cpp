#include "edit/DeleteFiguresCommand.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "shell/DravDoc.h"
#include "edit/UndoList.h"
#include "edit/UndoManager.h"

int CDeleteFiguresCommand::Execute(void*) {
  CSelection* target = GetTarget();
  CDravDoc* document = GetDocument();
  if (!target || !document || closeUp_ == 1) return 0;
  std::vector<int> numbers;
  for (CSelection::Position node = target->Head(); node != target->End();) {
    const int number = target->NextFigureNumber(node);
    if (number < 0) return 0;
    numbers.push_back(number);
  }
  if (!document->ProbeRangeObject()) return 0;
  std::sort(numbers.begin(), numbers.end(), std::greater<>());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  const shared::PageSetRecord pageSet = target->GetPageSet();
  const int page = target->GetPage();
  CUndoManager* undo = GetUndoManager();
  if (undo && CDravDoc::IsSamePageSet(pageSet, document->GetPageSet())) {
    for (int number : numbers) undo->RegisterImageBlockOf(CUndoList::kFreeOnCommit, number, page);
  }
  for (int number : numbers) {
    if (!document->DeleteFigureFrom(&pageSet, page, number)) document->RaiseLastStoreError();
  }
  target->RemoveAll();
  return 1;
}
