/*
 * Carries an OLE item's editing session in both directions: verbs and closing requests go out to
 * the item's server, and its notifications come back through OnOleItemChange, which turns them
 * into frame fitting, redraws and document events. Activation normally runs on an edit copy, and
 * the flags set on that copy steer what a later save or close does. The item's stored state ties
 * the notifications together, since each state change is judged against the one before. One busy
 * holder, shared by all items, spans UI activity, and one saved controls word outlives the
 * deactivation that set it aside.
 */
#include "shell/OleItemActivation.h"

#include <memory>

#include "files/AutoBackup.h"
#include "shell/DravDoc.h"
#include "files/DravDocFile.h"
#include "shell/DravItemContainer.h"
#include "shell/DravOleItems.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "view/EmbeddedControls.h"
#include "shell/OleItemFrames.h"
#include "shell/OleItemUndo.h"
#include "shell/OleItems.h"
#include "objectmodel/OleObject.h"
#include "interaction/SelectionManager.h"
#include "bwoleutl/OleUtlItemCalls.h"
#include "com/OleControl.h"
#include "files/DocFileInfo.h"
#include "files/FigureEditRecord.h"

namespace {

// The activation that edits the item itself.
constexpr int kEditItemItself = 1;
constexpr int kCopyForEditing = 1;
constexpr uint32_t kEditItselfFlags = ItemServerSaved | ItemEditCopy;

// The frame of an activated item becomes the one selected figure.
constexpr int kFreshSelection = 1;
// The container's name.
constexpr char16_t kContainerApplication[] = u"Dravik１１";

// The view's embedded-controls word while an item's UI activation ended.
int32_t savedControlsWord = 0;

// Holds off the automatic backup while an item is UI active.
class BusyHolder {
 public:
  // Prohibiting and releasing are tied to the object's lifetime, and copying is forbidden because
  // a second destructor would release the backup twice.
  BusyHolder() { ProhibitAutoBackup(); }
  ~BusyHolder() { ReleaseAutoBackup(); }
  BusyHolder(const BusyHolder&) = delete;
  BusyHolder& operator=(const BusyHolder&) = delete;
};

// There is one holder for all items, not one each: another item turning UI active while it is set
// adds no second prohibition, and the first reset ends the section.
std::unique_ptr<BusyHolder> busyHolder;

void Changed(COleUtlItem* item, CDravDoc& document) {
  SetOleItemFreshMark(item, 0);
  if (GetOleItemKind(item) == OleItemKindLink) {
    // A link shown as an icon stops here with only its fresh mark cleared: no redraw, and the
    // document is not marked modified.
    if (IsOleItemShownAsIcon(item)) return;
    FitFrameToServerExtent(item, 0);
  }
  if (!IsOleItemInPlaceActive(item)) InvalidateOleItemArea(item, 0);
  document.SetModified();
}

void Saved(COleUtlItem* item, CDravDoc& document) {
  if (OleItemHasFlags(item, ItemEditCopy)) OleItemSetUpdateFlags(item, ItemServerSaved);
  SetOleItemFreshMark(item, 0);
  // The two flag updates above apply to icons as well; fitting, redrawing and the modified mark
  // are for items that show their content.
  if (IsOleItemShownAsIcon(item)) return;
  FitFrameToServerExtent(item, 0);
  if (CSelectionManager* selection = document.GetSelectionManager()) {
    selection->InvalidateRegions(0);
    selection->UpdateSelectionDisplay();
  }
  InvalidateOleItemArea(item, 0);
  document.SetModified();
}

// A new object whose server closed without saving still needs its frame
// fitted: the frame goes with it.
void RemoveUnfittedFrame(COleUtlItem* item, CDravDoc& document) {
  uint8_t* record = nullptr;
  int32_t page = 0;
  int32_t index = 0;
  if (!ReadOleItemFrameRecord(item, &record, &page, &index)) return;
  // The rectangle is read before DeleteFigure because the record belongs to the figure being
  // deleted, and the area still has to be redrawn afterwards.
  const RECT frame = ReadFrameRect(record);
  document.DeleteFigure(page, index);
  RemoveOleItem(item, 0);
  document.InvalidateAllPanes(FDMRECT{frame.left, frame.top, frame.right, frame.bottom});
  if (CSelectionManager* selection = document.GetSelectionManager()) {
    // Committing an emptied working slot keeps the selection from going on naming the page and
    // index of the deleted figure.
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    selection->CommitWorkingSelection(1, 1);
  }
}

void Closed(COleUtlItem* item, CDravDoc& document) {
  if (OleItemHasFlags(item, ItemEditCopy)) {
    // StateChanged takes this mark back when an open object returns to in-place active.
    if (auto* client = dynamic_cast<COleUtlClientItem*>(item)) client->SetClosedMark(1);
    CommitOleItemEdit(item, nullptr, 0);
    InvalidateOleItemArea(item, 0);
  }
  // This comes after the commit of an edit copy. The call may remove the item, so the lines below
  // it use only the document.
  if (OleItemNeedsFrameFit(item)) RemoveUnfittedFrame(item, document);
  if (CSelectionManager* selection = document.GetSelectionManager()) {
    selection->InvalidateRegions(0);
    selection->UpdateSelectionDisplay();
  }
}

// The previous state is passed in because the item already holds the new one. Entering UI activity
// counts only from in-place active, while any state other than UI active ends it; a close that
// goes from UI active to loaded therefore takes the second branch.
void StateChanged(COleUtlItem* item, CDravDoc& document, int32_t state, int32_t previous) {
  auto* client = dynamic_cast<COleUtlClientItem*>(item);
  if (client && previous == kOleUtlStateOpen && state == kOleUtlStateInPlaceActive) {
    client->SetClosedMark(0);
  }
  if (state == kOleUtlStateInPlaceActive || state == kOleUtlStateUIActive) {
    SetOleItemFreshMark(item, 0);
  }
  if (previous == kOleUtlStateInPlaceActive && state == kOleUtlStateUIActive) {
    document.FireBeforeInplaceClient();
    if (!busyHolder) busyHolder = std::make_unique<BusyHolder>();
  } else if (previous == kOleUtlStateUIActive && state != kOleUtlStateUIActive) {
    // Usually back to in place active; an object closed while UI active
    // goes straight to loaded, and the busy section must end all the same.
    document.FireLeaveInplaceClient();
    busyHolder.reset();
  }
}

void AspectChanged(COleUtlItem* item, CDravDoc& document) {
  // The area is invalidated on both sides of the fit: first where the frame was, then where it is
  // now, since fitting can change its size.
  if (!IsOleItemInPlaceActive(item)) InvalidateOleItemArea(item, 0);
  FitFrameToServerExtent(item, 0);
  if (!IsOleItemInPlaceActive(item)) InvalidateOleItemArea(item, 0);
  document.SetModified();
}

// The title the document shows to the objects it holds: the client
// document's drawing while it edits a figure for that document, else the
// title its document information keeps (empty when unread).
std::u16string GetDocumentTitle(CDravDoc& document) {
  const FigureEditRecord* figureEdit = document.GetFigureEditRecord();
  if (document.GetFigureEditExecution() == CDravDoc::kFigureEditForClient && figureEdit) {
    return FigureEditDrawingTitle(FigureEditClientName(*figureEdit));
  }
  return document.GetFileInfo().GetTextItem(CDocFileInfo::kTitleItem);
}

}  // namespace

// Guidance is cleared and text editing ended before the view, pane and container are checked, so
// an E_FAIL from that check still leaves text editing ended.
HRESULT ActivateOleItem(COleUtlItem* item, LONG verb, int mode) {
  CDravDoc* document = OleUtlGetDocument(item);
  if (!OleUtlIsClientItem(item) || !document) return E_FAIL;
  document->FireGuidance(0);
  document->FireOperationGuidance(0);
  document->EndTextEditing(true);
  CDravView* view = document->GetActiveView();
  CEditPane* pane = GetItemActivePane(item);
  if (!view || !pane || !document->GetItemContainer()) return E_FAIL;

  // The embedded controls are updated with 0 for the activation. A verb that fails, or a frame
  // record that cannot be read, updates them again with the view's own word.
  UpdateEmbeddedControls(view, 0);
  if (CSelectionManager* selection = document->GetSelectionManager()) {
    selection->ClearSlot(CSelectionManager::kCurrentSlot);
  }
  COleUtlItem* target = item;
  // Three cases choose the target. Mode 1 takes the item itself; an item already flagged as an
  // edit copy also stays its own target; otherwise an existing copy is reused, and only when there
  // is none is a new one made. ItemUpdating is set only for a newly made copy.
  if (mode == kEditItemItself) {
    OleItemSetUpdateFlags(item, kEditItselfFlags);
  } else if (!OleItemHasFlags(item, ItemEditCopy)) {
    target = GetOleItemEditCopy(item, 0);
    if (!target) {
      OleItemClearFlags(item, ItemServerSaved);
      target = CreateOleItemEditCopy(item, kCopyForEditing);
      if (!target) return E_FAIL;
      OleItemSetUpdateFlags(item, ItemUpdating);
    }
  }

  SetOleItemEditGroupHead(nullptr);
  HRESULT result = S_OK;
  // The verb runs server code and may throw. The updating mark and the edit copy must not outlive
  // the failed attempt, so both are undone before the exception travels on.
  try {
    result = OleUtlDoVerb(target, verb, pane->GetSafeHwnd());
  } catch (...) {
    OleItemClearFlags(item, ItemUpdating);
    DiscardOleItemEditCopy(item);
    throw;
  }
  OleItemClearFlags(item, ItemUpdating);
  // Success codes other than S_OK, such as OLEOBJ_S_INVALIDVERB, also end the activation and
  // discard the copy. Callers should therefore compare the result with S_OK, because SUCCEEDED
  // would accept them.
  if (result != S_OK) {
    DiscardOleItemEditCopy(item);
    UpdateEmbeddedControls(view, view->GetEmbeddedControlsWord());
    return result;
  }

  // When no frame is UI active after the verb, for example because the server opened its own
  // window, the figure is selected here.
  if (!view->IsFrameUIActive()) {
    uint8_t* record = nullptr;
    int32_t page = 0;
    int32_t index = 0;
    if (!ReadOleItemFrameRecord(target, &record, &page, &index)) {
      DiscardOleItemEditCopy(item);
      UpdateEmbeddedControls(view, view->GetEmbeddedControlsWord());
      return E_FAIL;
    }
    if (CSelectionManager* selection = document->GetSelectionManager()) {
      selection->ToggleFigureAndCommit(kFreshSelection, static_cast<int16_t>(page), index, 0);
    }
    if (document->GetInputModeType() != kInputModeKeepsSelection) {
      // Posted rather than sent, so the view handles the command only after this call has returned
      // to the message loop.
      PostMessageW(view->GetSafeHwnd(), WM_COMMAND, kCommandAfterActivation, 0);
    }
  }
  if (GetOleItemFrameKind(target) == kFrameOleChart) {
    SyncOleItemExtents(target);
  } else if (GetOleItemFreshMark(target)) {
    OleItemLibraryRefresh(target);
  }
  document->GetItemContainer()->SyncInPlaceRects();
  if (GetOleItemKind(target) == OleItemKindLink && !IsOleItemShownAsIcon(target)) {
    // The result is ignored, so a link whose refresh fails still counts as activated. The mode 1
    // has no effect here, as only controls read it.
    UpdateOleItemFromServer(target, 1);
  }
  return S_OK;
}

namespace {

// An edit copy withdrawn as its UI activation ends is no longer kept when
// the library reports that end; the busy section and the container's
// in-place client event must end with it all the same.
bool LeavesUIActivity(const COleUtlItem* item, int code) {
  // This looks at the state stored so far, so it must be asked before OnOleItemChange writes the
  // new one.
  return code == kOleItemStateChanged && item->GetState() == kOleUtlStateUIActive;
}

}  // namespace

void OnOleItemChange(COleUtlItem* item, int code, int32_t parameter) {
  CDravDoc* document = OleUtlGetDocument(item);
  if (!item || !document || !document->GetActiveView()) return;
  if (!item->IsItemKept() && !LeavesUIActivity(item, code)) return;
  switch (code) {
    case kOleItemChanged:
      Changed(item, *document);
      break;
    case kOleItemSaved:
      Saved(item, *document);
      break;
    case kOleItemClosed:
      Closed(item, *document);
      break;
    case kOleItemStateChanged: {
      // Must be read before SetState overwrites it; otherwise StateChanged would see equal states
      // and never start or end the busy section.
      const int32_t previous = item->GetState();
      item->SetState(parameter);
      StateChanged(item, *document, parameter, previous);
      break;
    }
    case kOleItemAspectChanged:
      AspectChanged(item, *document);
      break;
    default:
      break;
  }
}

void EndDestroyedOleItemUIActivity(COleUtlItem& item) {
  if (item.GetState() != kOleUtlStateUIActive) return;
  if (CDravDoc* document = OleUtlGetDocument(&item)) {
    // The flag is cleared before the event, so a second call for the same item does not fire it
    // again.
    if (OleItemHasFlags(&item, ItemInPlaceActive)) {
      OleItemClearFlags(&item, ItemInPlaceActive);
      FireOleItemUIDeactivated(&item);
    }
    document->FireLeaveInplaceClient();
  }
  // Outside the document test, so the backup is released even when the item no longer has a
  // document.
  busyHolder.reset();
}

bool HasOleItemBusyHolder() { return busyHolder != nullptr; }

void DeactivateOleItemUI(COleUtlItem* item) {
  if (OleUtlIsEmbedItem(item)) OleUtlDeactivateUI(item);
}

void CloseOleItemServer(COleUtlItem* item) {
  if (OleUtlIsEmbedItem(item)) OleUtlCloseItem(item);
}

HRESULT SetOleItemServerExtent(COleUtlItem* item, int32_t width, int32_t height) {
  if (!OleUtlIsClientItem(item) || item->GetOleType() == kOleUtlTypeStatic) return 0;
  return OleUtlSetItemExtent(item, width, height);
}

void OleItemLibraryRefresh(COleUtlItem* item) {
  if (OleUtlIsClientItem(item)) OleUtlContainerItemCall(item, 1, 0);
}

HRESULT UpdateOleItemFromServer(COleUtlItem* item, int32_t resizeMode) {
  if (!OleUtlIsClientItem(item) || IsOleItemShownAsIcon(item)) return 0;
  switch (GetOleItemKind(item)) {
    case OleItemKindLink: {
      auto* link = dynamic_cast<CDravLinkItem*>(item);
      return link ? link->RefreshFromSource() : 0;
    }
    case OleItemKindControl: {
      OleItemFrameInfo* info = GetOleItemFrameInfo(item);
      // The mode is handed over through the frame information, so it has to be set before the run;
      // afterwards it returns to kResizeToExtent, not to whatever it held before.
      info->resizeMode = resizeMode;
      const HRESULT hr = RunUpdateAndCloseOleItem(item);
      info->resizeMode = kResizeToExtent;
      return hr;
    }
    default:
      return RunUpdateAndCloseOleItem(item);
  }
}

void SetOleItemHostNames(COleUtlItem* item) {
  const auto* client = dynamic_cast<const COleUtlClientItem*>(item);
  IOleObject* ole = nullptr;
  // An item without an object, or an object without IOleObject, is passed over silently. A
  // successful query adds a reference, which the Release at the end gives back.
  if (!client || !client->GetObject() ||
      FAILED(client->GetObject()->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole))) ||
      !ole) {
    return;
  }
  CDravDoc* document = OleUtlGetDocument(item);
  const std::u16string title = document ? GetDocumentTitle(*document) : CDocFileInfo::kDrawingTitle;
  ole->SetHostNames(kContainerApplication, title.c_str());
  ole->Release();
}

void UIDeactivateOleItem(COleUtlItem* item) {
  CDravDoc* document = OleUtlGetDocument(item);
  CDravView* view = document ? document->GetActiveView() : nullptr;
  CDravItemContainer* container = document ? document->GetItemContainer() : nullptr;
  if (!OleUtlIsEmbedItem(item) || !view || !container) return;
  // Saved before the word is cleared, or 0 would be kept. There is one slot for all items, so the
  // next deactivation overwrites it.
  savedControlsWord = view->GetEmbeddedControlsWord();
  view->SetEmbeddedControlsWord(0);
  if (HWND window = OleUtlGetInPlaceWindow(item); IsWindow(window)) ShowWindow(window, SW_HIDE);
  container->CloseInPlaceItems(item);
  if (document->GetInputModeType() == kInputModeKeepsSelection) return;
  CSelectionManager* selection = document->GetSelectionManager();
  if (!selection) return;
  selection->InvalidateRegions(0);
  int32_t page = 0;
  int32_t index = 0;
  GetOleItemFrameLocation(item, &page, &index);
  selection->ToggleFigureAndCommit(kFreshSelection, static_cast<int16_t>(page), index, 0);
  selection->ShowSelectionOverlay();
}

int32_t GetSavedEmbeddedControlsWord() { return savedControlsWord; }

void CloseContainerActiveItem(COleUtlItem* item) {
  CDravDoc* document = OleUtlGetDocument(item);
  if (document && document->GetItemContainer())
    document->GetItemContainer()->DeactivateActiveItem();
}

COLEObject* NewOleObjectForItem(COleUtlItem* item) {
  CDravDoc* document = OleUtlGetDocument(item);
  CDravView* view = document ? document->GetActiveView() : nullptr;
  if (!item || GetOleItemKind(item) == OleItemKindNone || !view) return nullptr;
  return CreateOLEObjectObject(document->GetOLEObjects(), item);
}

IDispatch* OleObjectDispatch(COLEObject* object) {
  // A run-time object is handed on as the dispatch interface it mimics.
  return object ? reinterpret_cast<IDispatch*>(static_cast<IScriptObject*>(&object->m_xScript))
                : nullptr;
}

void FireOleItemUIDeactivated(COleUtlItem* item) {
  COLEObject* object = NewOleObjectForItem(item);
  if (!object) return;
  // The reference from NewOleObjectForItem is given back with InternalRelease instead of delete,
  // even if the event throws. A receiver that wants to keep the object needs its own reference.
  struct Release {
    void operator()(COLEObject* o) const { o->InternalRelease(); }
  };
  const std::unique_ptr<COLEObject, Release> held(object);
  // The document needs no test here: NewOleObjectForItem returns null without one.
  OleUtlGetDocument(item)->FireFrameUIActiveChanged(false, OleObjectDispatch(object),
                                                    GetOleItemFrameKind(item) == kFrameOleChart);
}
