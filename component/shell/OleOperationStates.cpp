/*
 * Works out which OLE operations stay open and sets them one code at a time: posting a code to the
 * document prohibits it, cancelling the code lifts that. One update reads counts taken from the
 * current selection, the other two look at the items in the document's container. Nothing is
 * remembered here between calls, so each update must be called again after a change to what it
 * reads. The frame rules and the item rule both set kCode0C, kCode07 and kCode0D, so the later
 * call decides those.
 */
#include "shell/OleOperationStates.h"

#include <array>

#include "shell/DravDoc.h"
#include "shell/DravItemContainer.h"
#include "shell/DravView.h"
#include "shell/OleItems.h"
#include "interaction/Selection.h"
#include "interaction/SelectionManager.h"

namespace {

using namespace ole_operation;
namespace counter = selection_counter;

// The counts of the selection the frame rules read.
struct FrameCounts {
  int selected = 0;
  std::array<int, counter::kCount> kinds{};

  int Of(int code) const { return kinds[static_cast<size_t>(code)]; }
  // Every code of a range, odd ones included.
  int Sum(int first, int last) const {
    int sum = 0;
    for (int code = first; code <= last; ++code) sum += Of(code);
    return sum;
  }
  // Frames and FramesAndImages add up whole ranges of counter codes, so they depend on the numeric
  // order of the selection_counter constants; a code inserted between the two ends is counted as
  // well.
  int Frames() const { return Sum(counter::kKind14Frames, counter::kMarqueeControls); }
  int FramesAndImages() const {
    return Frames() + Sum(counter::kImageFrames, counter::kLargeImageFrames);
  }
};

struct FrameRule {
  uint32_t code;
  bool (*allowed)(const FrameCounts&);
};

// Each entry answers whether its code is allowed for the counts. With nothing selected, kCode0C,
// kCode12 and kCode60 come out prohibited and the other seven allowed.
constexpr FrameRule kFrameRules[] = {
    {kCode0C,
     [](const FrameCounts& c) {
       return c.selected == 1 &&
              (c.Of(counter::kKind14Frames) > 0 || c.Of(counter::kOtherOleFrames) > 0);
     }},
    {kCode07,
     [](const FrameCounts& c) {
       return c.Of(counter::kOtherOleFrames) == 0 && c.Of(counter::kKind14Frames) == 0;
     }},
    {kCode05, [](const FrameCounts& c) { return c.Of(counter::kPictureControls) == 0; }},
    {kCode0D, [](const FrameCounts& c) { return c.Of(counter::kItemType1Or2) == 0; }},
    {kCode0E, [](const FrameCounts& c) { return c.Of(counter::kChartControls) == 0; }},
    {kCode10, [](const FrameCounts& c) { return c.Of(counter::kMovieControls) <= 0; }},
    {kCode0F, [](const FrameCounts& c) { return c.Of(counter::kMarqueeControls) == 0; }},
    {kCode11, [](const FrameCounts& c) { return c.FramesAndImages() < 2; }},
    {kCode12, [](const FrameCounts& c) { return c.Frames() != 0; }},
    {kCode60, [](const FrameCounts& c) { return c.FramesAndImages() != 0; }},
};

FrameCounts CountSelection(CDravDoc* document) {
  FrameCounts counts;
  CSelectionManager* manager = document->GetSelectionManager();
  CSelection* selection =
      manager ? manager->GetSelection(CSelectionManager::kCurrentSlot) : nullptr;
  // Without a manager or a selection all counts stay 0, so the rules treat the document as one
  // with nothing selected.
  if (!selection) return counts;
  counts.selected = selection->GetCount();
  for (int code = 0; code < counter::kCount; ++code) {
    counts.kinds[static_cast<size_t>(code)] = selection->CountKind(code);
  }
  return counts;
}

// Whether the container holds a linked item with (present) or without
// ItemPresent.
bool HasLinkedItem(CDravDoc* document, bool present) {
  CDravItemContainer* container = document ? document->GetItemContainer() : nullptr;
  if (!container) return false;
  for (COleUtlItem* item : container->GetItemList()) {
    if (GetOleItemKind(item) != OleItemKindLink) continue;
    // OleItemHasFlags returns an int, so it is reduced to a bool before it is compared with the
    // wanted state.
    if ((OleItemHasFlags(item, ItemPresent) != 0) == present) return true;
  }
  return false;
}

}  // namespace

void UpdateFrameOperationStates(CDravDoc* document) {
  if (!document) return;
  const FrameCounts counts = CountSelection(document);
  for (const FrameRule& rule : kFrameRules) {
    if (rule.allowed(counts)) {
      document->CancelUpdateCode(rule.code);
    } else {
      document->PostUpdateCode(rule.code);
    }
  }
}

void UpdateLinkOperationStates(CDravDoc* document) {
  if (!document) return;
  const bool present = HasLinkedItem(document, true);
  if (present) {
    document->CancelUpdateCode(kCode0B);
    document->PostUpdateCode(kCode14);
    return;
  }
  document->PostUpdateCode(kCode0B);
  if (CDravView* view = document->GetActiveView()) view->AllowOperation(kCode14);
}

// Three cases in falling priority: a present item of whatever kind, then a linked item without
// ItemPresent, then neither. The first case that holds ends the call.
void UpdateItemOperationStates(CDravView* view) {
  CDravDoc* document = view ? view->GetDocument() : nullptr;
  if (!document) return;
  CDravItemContainer* container = document->GetItemContainer();
  if (container && container->CountPresentItems() > 0) {
    if (view->IsCommandProhibited(kCode0C)) view->AllowOperation(kCode0C);
    return;
  }
  if (HasLinkedItem(document, false)) {
    // The view is changed only where its state differs. In this branch kCode0D is prohibited only
    // together with the lifting of kCode07, so a view that already allows kCode07 is left as it
    // is.
    if (view->IsCommandProhibited(kCode07)) {
      view->AllowOperation(kCode07);
      view->ProhibitOperation(kCode0D);
    }
    return;
  }
  if (!view->IsCommandProhibited(kCode0C)) view->ProhibitOperation(kCode0C);
  if (view->IsCommandProhibited(kCode0D)) view->AllowOperation(kCode0D);
}
