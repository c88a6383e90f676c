/*
 * Copies shadows from a scratch page set into the target's page and selects sources and shadows
 * afterwards. The target is first narrowed to the known sources. Execute then pairs each remaining
 * one with its shadow through the position they share in the two lists, sorts the pairs by figure
 * number and inserts from the lowest up. Each insertion shifts the figures above it, so positions
 * and the new selection are worked out from the old numbers.
 */
#include "edit/AddShadowCommand.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "shell/services/DocumentError.h"
#include "shell/DravDoc.h"
#include "interaction/Selection.h"
#include "interaction/items/SelectionItem.h"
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
  // The numbers are gathered first, so that the list is not changed while it is being walked.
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
  // Each selected source with its own shadow, in figure order: the shadows
  // were made in selection order, which need not be the figures' order.
  std::vector<std::pair<int, int32_t>> sourced;
  for (const auto& item : target->Items()) {
    const auto source = std::find(sources_.begin(), sources_.end(), item->GetNumber());
    const auto k = static_cast<size_t>(source - sources_.begin());
    if (source != sources_.end() && k < shadowIndices_.size()) {
      sourced.emplace_back(item->GetNumber(), shadowIndices_[k]);
    }
  }
  std::sort(sourced.begin(), sourced.end());
  const auto n = static_cast<int>(sourced.size());
  if (n == 0) return 0;
  const int page = target->GetPage();
  std::vector<int> numbers;
  for (const auto& [number, shadowIndex] : sourced) numbers.push_back(number);
  std::vector<int> newNumbers;
  for (int i = 0; i < n; ++i) {
    std::vector<uint8_t> shadow(kAddShadowRecordBytes, 0);
    if (!document->ReadFigureFrom(&scratch_, kAddShadowPage, sourced[i].second, shadow.data(),
                                  static_cast<int>(shadow.size()), FDM_PART_WHOLE)) {
      document->RaiseLastStoreError();
    }
    // The i shadows already inserted have moved source i up by i. With option 0, sources 2 and 5
    // get shadows at 2 and 6 and end at 3 and 7; otherwise the shadows take 2 and 3 and the
    // sources end at 4 and 7.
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
