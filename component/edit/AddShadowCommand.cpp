#include "AddShadowCommand.h"

#include <algorithm>

#include "DocumentError.h"
#include "DravDoc.h"
#include "Selection.h"
#include "SelectionItem.h"
#include "bwfdm/FdmStore.h"

namespace {

// The scratch page holding the shadows.
constexpr int kAddShadowPage = 1;
constexpr int kAddShadowRecordBytes = 28000;

}  // namespace

int CAddShadowCommand::CheckTargets() {
  if (GetTarget()->GetCount() == 0) ThrowDocumentError(edit_error::kNoSelection);
  return 1;
}

int CAddShadowCommand::PrepareTargets() {
  CSelection* target = GetTarget();
  std::vector<int> dropped;
  for (const auto& item : target->Items()) {
    if (std::find(sources_.begin(), sources_.end(), item->GetNumber()) == sources_.end()) {
      dropped.push_back(item->GetNumber());
    }
  }
  for (int number : dropped) target->RemoveFigure(number);
  return kPrepared;
}

int CAddShadowCommand::Execute(void*) {
  CSelection* target = GetTarget();
  CDravDoc* document = GetDocument();
  std::vector<int> numbers;
  for (const auto& item : target->Items()) numbers.push_back(item->GetNumber());
  std::sort(numbers.begin(), numbers.end());
  const auto n = static_cast<int>(std::min(numbers.size(), shadowIndices_.size()));
  if (n == 0) return 0;
  const int page = target->GetPage();
  std::vector<int> newNumbers;
  for (int i = 0; i < n; ++i) {
    std::vector<uint8_t> shadow(kAddShadowRecordBytes, 0);
    if (!document->ReadFigureFrom(&scratch_, kAddShadowPage, shadowIndices_[i], shadow.data(),
                                  static_cast<int>(shadow.size()), FDM_PART_WHOLE)) {
      document->RaiseLastStoreError();
    }
    const int position = option_ == 0 ? numbers[i] + i : numbers[0] + i;
    if (!document->InsertFigureTo(&target->GetPageSet(), page, position, shadow.data())) {
      document->RaiseLastStoreError();
    }
    newNumbers.push_back(position);
    newNumbers.push_back(option_ == 0 ? numbers[i] + i + 1 : numbers[i] + n);
  }
  target->RemoveAll();
  for (int number : newNumbers) {
    if (!target->AddFigure(number, kItemAtTail, 1)) return 0;
  }
  return 1;
}
