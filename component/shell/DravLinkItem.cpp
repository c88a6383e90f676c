// The operations of linked items that go to their source: naming it,
// updating from it, changing it and breaking the link.
#include "shell/DravDoc.h"
#include "shell/DravItemContainer.h"
#include "shell/DravOleItems.h"
#include "shell/OleItemFrames.h"
#include "interaction/SelectionManager.h"
#include "edit/UndoList.h"
#include "edit/UndoManager.h"
#include "bwoleutl/OleUtlItemCalls.h"
#include "bwoleutl/OleUtlItemContainer.h"
#include "com/ComApi.h"
#include "com/OleLink.h"
#include "shared/ByteOrder.h"

namespace {

constexpr int kLinkEditCategory = undo_category::kSavedBeforeAfter;
// An edit copy made for a change of the whole item, never the item itself.
constexpr int kCopyAlways = 0;

// Selects the frame as the one figure an undo group is about.
void SelectFrame(CSelectionManager& selection, int32_t page, int32_t index) {
  selection.ClearSlot(CSelectionManager::kWorkingSlot);
  selection.AddToWorkingSelection(static_cast<int16_t>(page), index);
}

// Writes the record over the frame in one undo group of the category; false
// (the group aborted) when the store refuses.
bool ReplaceFrameInGroup(CDravDoc& document, CUndoManager& undo, int32_t page, int32_t index,
                         uint8_t* record) {
  undo.BeginGroup(kLinkEditCategory, nullptr);
  try {
    if (!document.ReplaceFigure(page, index, record)) {
      undo.AbortGroup();
      return false;
    }
  } catch (...) {
    undo.AbortGroup();
    throw;
  }
  return true;
}

// The display name of a moniker; empty when it has none.
std::u16string DisplayNameOf(IMoniker* moniker) {
  LPOLESTR name = nullptr;
  if (FAILED(moniker->GetDisplayName(nullptr, nullptr, &name)) || !name) return {};
  std::u16string text = name;
  CoTaskMemFree(name);
  return text;
}

// Splits a link's source: the file monikers of a composite give the file
// part and its item monikers, joined, the item part; a simple moniker is
// the file part.
void SplitLinkSource(IMoniker* source, std::u16string* file, std::u16string* item) {
  IEnumMoniker* parts = nullptr;
  if (FAILED(source->Enum(TRUE, &parts)) || !parts) {
    *file = DisplayNameOf(source);
    return;
  }
  IMoniker* part = nullptr;
  while (parts->Next(1, &part, nullptr) == S_OK) {
    DWORD kind = MKSYS_NONE;
    part->IsSystemMoniker(&kind);
    if (kind == MKSYS_FILEMONIKER) {
      *file = DisplayNameOf(part);
    } else if (kind == MKSYS_ITEMMONIKER) {
      *item += DisplayNameOf(part);
    }
    part->Release();
  }
  parts->Release();
}

}  // namespace

int CDravLinkItem::GetLinkSourceName(int form, std::u16string* result, CLSID* clsid) const {
  if (!GetObject() || !result) return 0;
  if (clsid) {
    *clsid = OleUtlGetItemClsid(this);
    if (*clsid == CLSID{}) return 0;
  }
  IOleLink* link = nullptr;
  if (FAILED(GetObject()->QueryInterface(IID_IOleLink, reinterpret_cast<void**>(&link)))) return 0;
  IMoniker* source = nullptr;
  const HRESULT hr = link->GetSourceMoniker(&source);
  link->Release();
  if (FAILED(hr) || !source) return 0;
  std::u16string file;
  std::u16string item;
  SplitLinkSource(source, &file, &item);
  source->Release();
  switch (form) {
    case kLinkSourceFile:
      *result = std::move(file);
      break;
    case kLinkSourceItem:
      *result = std::move(item);
      break;
    default:
      *result = file + item;
      break;
  }
  return 1;
}

HRESULT RunUpdateAndCloseOleItem(COleUtlItem* item) {
  HRESULT hr = OleUtlActivateItem(item, 1);
  if (SUCCEEDED(hr)) hr = OleUtlContainerItemCall(item, 1, 0);
  const HRESULT closed = OleUtlCloseItem(item);
  return FAILED(hr) ? hr : closed;
}

HRESULT CDravEmbedItem::UpdateFromServer() {
  return IsOleItemShownAsIcon(this) ? S_OK : RunUpdateAndCloseOleItem(this);
}

int CDravLinkItem::UpdateLink() {
  if (GetDrawAspect() == kOleUtlAspectIcon || linkLock_) return GetDrawAspect();
  RefreshFromSource();
  return 0;
}

HRESULT CDravLinkItem::RefreshFromSource() {
  OleUtlActivateItem(this, 1);
  const HRESULT hr = OleUtlContainerItemCall(this, 1, 0);
  if (SUCCEEDED(hr)) {
    OleUtlCloseItem(this);
    OleUtlItemDataChanged(this);
    // The change is reported as an automatic link's would be; the word is
    // the link's own again however the report ends.
    struct KeepAutoUpdate {
      int32_t& word;
      int32_t kept;
      ~KeepAutoUpdate() { word = kept; }
    } keep{autoUpdate_, autoUpdate_};
    autoUpdate_ = 1;
    OnChange(kOleUtlChanged, 0);
  }
  InvalidateOleItemArea(this, 0);
  return hr;
}

COleUtlItem* CDravLinkItem::ChangeLinkSource(const char16_t* fileName) {
  CDravDoc* document = OleUtlGetDocument(this);
  CUndoManager* undo = document ? document->GetUndoManager() : nullptr;
  CSelectionManager* selection = document ? document->GetSelectionManager() : nullptr;
  if (!undo || !selection || !fileName) return nullptr;
  uint8_t* record = nullptr;
  int32_t page = 0;
  int32_t index = 0;
  if (!ReadOleItemFrameRecord(this, &record, &page, &index)) return nullptr;
  paste_frame::Record frame{};
  std::copy(record, record + paste_frame::kRecordSize, frame.begin());
  auto* copy = dynamic_cast<CDravLinkItem*>(CreateOleItemEditCopy(this, kCopyAlways));
  if (!copy) return nullptr;
  if (FAILED(OleUtlRebindLink(copy, fileName))) {
    DiscardOleItemEditCopy(this);
    return nullptr;
  }
  SelectFrame(*selection, page, index);
  MarkOleItemBaseReplaced(copy);
  OleItemSetUpdateFlags(copy, ItemAdded);
  OleItemClearFlags(copy, ItemEditCopy);
  shared::PutI32LE(frame.data() + paste_frame::kItemNumberAt, GetOleItemIndex(copy));
  shared::PutU32LE(frame.data() + paste_frame::kDataBlockAt, GetOleItemDataBlock(copy));
  // A change that does not go through leaves the link as it was.
  const auto withdraw = [this] {
    OleItemClearFlags(this, ItemReplaced);
    DiscardOleItemEditCopy(this);
  };
  if (!ReplaceFrameInGroup(*document, *undo, page, index, frame.data())) {
    withdraw();
    return nullptr;
  }
  try {
    FitFrameToServerExtent(copy, 0);
    StoreFrameRectInItem(document, frame.data());
  } catch (...) {
    undo->AbortGroup();
    withdraw();
    throw;
  }
  undo->EndGroup();
  InvalidateOleItemArea(copy, 0);
  DissolveOleItemEditLinks(copy);
  return copy;
}

HRESULT CDravLinkItem::BreakLink() {
  CDravDoc* document = OleUtlGetDocument(this);
  auto* container = document ? document->GetItemContainer() : nullptr;
  CUndoManager* undo = document ? document->GetUndoManager() : nullptr;
  CSelectionManager* selection = document ? document->GetSelectionManager() : nullptr;
  uint8_t* record = nullptr;
  int32_t page = 0;
  int32_t index = 0;
  if (!container || !undo || !selection || !ReadOleItemFrameRecord(this, &record, &page, &index)) {
    return E_FAIL;
  }
  const RECT frame = ReadFrameRect(record);
  const uint8_t plane = record[0];
  const int16_t zoomBase = shared::ReadI16LE(record + paste_frame::kZoomBaseAt);
  int32_t width = 0;
  int32_t height = 0;
  GetOleItemExtent(this, &width, &height);
  const RECT position = Position();
  if (FAILED(OleUtlMakeStaticCopy(this))) return E_FAIL;
  COleUtlItem* copy = container->GetMostRecentItem();
  OleItemFrameInfo* info = GetOleItemFrameInfo(copy);
  if (!info) return E_FAIL;

  info->document = document;
  SetOleItemFrameLocation(copy, page, index);
  paste_frame::Record replacement{};
  InitNewFrameRecord(replacement.data(), plane, zoomBase, GetOleItemIndex(copy),
                     GetOleItemDataBlock(copy), kBrokenLinkFrameSetBits);
  PutFrameRects(replacement.data(), frame);
  SetOleItemFramePlaced(copy, 1);
  SelectFrame(*selection, page, index);
  if (!ReplaceFrameInGroup(*document, *undo, page, index, replacement.data())) {
    OleUtlDeleteItem(copy, 1);
    return E_FAIL;
  }
  // Asked inside the group, so that its commit makes the picture present
  // and the link absent, and its undo brings the link back.
  OleItemSetUpdateFlags(this, ItemRemoved);
  OleItemSetUpdateFlags(copy, ItemAdded);
  undo->EndGroup();
  SetOleItemExtent(copy, width, height);
  copy->Position() = position;
  return S_OK;
}
