// The active view's state that activating a paste frame reads and changes.
#include "shell/DravDoc.h"
#include "shell/DravItemContainer.h"
#include "shell/DravOleItems.h"
#include "shell/OleItems.h"
#include "shell/OleOperationStates.h"
#include "shell/DravView.h"
#include "view/EmbeddedControls.h"
#include "interaction/SelectionManager.h"

bool CDravDoc::HasActiveView() { return GetActiveView() != nullptr; }

void CDravDoc::CloseAllOleItems() {
  if (CDravItemContainer* container = GetItemContainer()) container->CloseAllItems();
}

// Only links are refreshed: an item that is not a CDravLinkItem gives a null cast and is skipped.
// A link must also have the option kOleUtlUpdateAlways and carry ItemPresent, so one with any
// other update option is left as it stands.
void CDravDoc::UpdateOleItems() {
  CDravItemContainer* container = GetItemContainer();
  if (!container) return;
  for (COleUtlItem* item : container->GetItemList()) {
    auto* link = dynamic_cast<CDravLinkItem*>(item);
    if (link && link->GetUpdateOption() == kOleUtlUpdateAlways &&
        OleItemHasFlags(link, ItemPresent)) {
      link->UpdateLink();
    }
  }
}

void CDravDoc::RefreshOleCommandStates() {
  UpdateLinkOperationStates(this);
  UpdateItemOperationStates(GetActiveView());
}

// With no active view the answer is false, so the operation counts as allowed.
bool CDravDoc::IsViewCommandProhibited(uint32_t operation) {
  CDravView* view = GetActiveView();
  return view && view->IsCommandProhibited(operation);
}

int CDravDoc::GetEmbeddedControlsWord() {
  CDravView* view = GetActiveView();
  return view ? view->GetEmbeddedControlsWord() : 0;
}

void CDravDoc::UpdateEmbeddedControls(int flag) {
  // The leading :: reaches the free function; without it the member of the same name would hide
  // it.
  if (CDravView* view = GetActiveView()) ::UpdateEmbeddedControls(view, flag);
}

void CDravDoc::HideSelection() {
  if (CSelectionManager* selection = GetSelectionManager()) selection->HideSelection();
}

IFrameItem* CDravDoc::FindFrameItem(uint32_t itemNumber) {
  CDravItemContainer* container = GetItemContainer();
  COleUtlItem* item =
      container ? container->FindItemByIndex(static_cast<int32_t>(itemNumber)) : nullptr;
  if (!item) return nullptr;
  // The result is the document's one foundFrameItem_, bound anew on each successful call, so a
  // pointer kept from an earlier call then shows the newer item.
  foundFrameItem_.Bind(item);
  return &foundFrameItem_;
}

IFrameItem* CDravDoc::GetSelectedFrameItem() {
  CDravItemContainer* container = GetItemContainer();
  const int number = SelectedFrameItemNumber(this, GetActiveView());
  COleUtlItem* item =
      container && number != kNoFrameItem ? container->FindItemByIndex(number) : nullptr;
  if (!item) return nullptr;
  // A separate member from FindFrameItem's, so looking up another frame does not rebind the
  // selected one.
  selectedFrameItem_.Bind(item);
  return &selectedFrameItem_;
}
