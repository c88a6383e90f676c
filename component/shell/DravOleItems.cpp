/*
 * Holds the behaviour the component's OLE item classes share: freeing an item's data and links,
 * deciding whether it is kept, answering a control's ambient queries, a link's update options and
 * the item's part of the document stream. The shared functions work on the frame info that
 * GetOleItemFrameInfo finds for an item, and test it for null before use. The classes' IsItemKept
 * methods only choose one of three rules, which read the item's flags, use count and, for two of
 * them, the container's saving state. A control's custom queries arrive at the nested Site, which
 * hands them to the item that owns it.
 */
#include "shell/DravOleItems.h"

#include "shell/DravDoc.h"
#include "shell/DravItemContainer.h"
#include "shell/OleItemActivation.h"
#include "com/AutomationErrors.h"
#include "shared/ByteOrder.h"

namespace {

// The frame's presentation state once its item's block is gone.
constexpr uint32_t kFrameStateBlockFreed = 4;

// Any one of these bits is enough to pass the flag test of the keep rules.
constexpr uint32_t kKeptFlags = ItemPresent | ItemAdded | ItemEditCopy | ItemServerSaved;

// False for a container of another class or none, and for any saving word other than 1, so the
// save-time conditions of the rules then do not apply.
bool IsSaving(COleUtlItem& item) {
  auto* container = dynamic_cast<CDravItemContainer*>(item.GetContainer());
  return container && container->GetSavingWord() == 1;
}

// Shared by every rule: uses with an empty flags word, or a flags word
// without any of the bits that keep an item, are not kept.
bool UsesAndFlagsKeep(const OleItemFrameInfo& info) {
  // With flags 0 the use count decides: count 2 is not kept, count 0 is. With flags set the count
  // plays no part, and one bit of kKeptFlags is needed.
  if (info.useCount != 0 && info.flags == 0) return false;
  return info.flags == 0 || (info.flags & kKeptFlags) != 0;
}

}  // namespace

void ReleaseOleItemDataBlock(COleUtlItem& item) {
  OleItemFrameInfo* info = GetOleItemFrameInfo(&item);
  // An item flagged ItemLoaded keeps both its block and its record as they are.
  if (!info || !info->dataBlock || (info->flags & ItemLoaded)) return;
  // Only while the container still belongs to its document: a container
  // that goes with its document leaves the records alone.
  uint8_t* record = nullptr;
  if ((info->flags & ItemPresent) && OleUtlGetDocument(&item) &&
      ReadOleItemFrameRecord(&item, &record, nullptr, nullptr)) {
    shared::PutU32LE(record + paste_frame::kStateAt, kFrameStateBlockFreed);
    // The record is put back only if it still names this very block; one that already names
    // another block keeps that reference.
    if (shared::ReadU32LE(record + paste_frame::kDataBlockAt) == info->dataBlock) {
      shared::PutU32LE(record + paste_frame::kDataBlockAt, 0);
      info->document->ReplaceFigure(info->framePage, info->frameIndex, record);
    }
  }
  // Freed last, once a matching record no longer names the block. Zeroing the field makes a second
  // call return at the first test.
  MiscBlockFree(info->dataBlock);
  info->dataBlock = 0;
}

void UntieOleItemEditLinks(COleUtlItem& item) {
  OleItemFrameInfo* info = GetOleItemFrameInfo(&item);
  if (!info) return;
  OleItemFrameInfo* copy = GetOleItemFrameInfo(info->editCopy);
  // A partner's link is cleared only if it points back to this item, so a partner since tied to
  // another item keeps that tie.
  if (copy && copy->editBase == &item) copy->editBase = nullptr;
  OleItemFrameInfo* base = GetOleItemFrameInfo(info->editBase);
  if (base && base->editCopy == &item) base->editCopy = nullptr;
  info->editCopy = nullptr;
  info->editBase = nullptr;
}

int IsItemKeptRuleA(COleUtlItem& item) {
  const OleItemFrameInfo* info = GetOleItemFrameInfo(&item);
  if (!info) return 0;
  if (!UsesAndFlagsKeep(*info)) return 0;
  // The masked comparison asks for all bits of ItemUpdating, not just one of them.
  if ((info->flags & ItemUpdating) == ItemUpdating) return 0;
  // Only the two bits together rule the item out: an edit copy that is not removed passes, and so
  // does a removed item that is no edit copy, if the shared test let it through.
  if ((info->flags & (ItemRemoved | ItemEditCopy)) == (ItemRemoved | ItemEditCopy)) return 0;
  // During a save the item also needs its save mark and a frame that needs no fitting; outside a
  // save neither is looked at.
  if (IsSaving(item) && (!info->saveMark || OleItemNeedsFrameFit(&item))) return 0;
  return 1;
}

int IsItemKeptRuleS(COleUtlItem& item) {
  const OleItemFrameInfo* info = GetOleItemFrameInfo(&item);
  if (!info || !UsesAndFlagsKeep(*info)) return 0;
  // Of the further tests in rule A only the save mark applies here; updating, removal and frame
  // fit do not matter.
  return IsSaving(item) && !info->saveMark ? 0 : 1;
}

int IsItemKeptRuleK(COleUtlItem& item) {
  const OleItemFrameInfo* info = GetOleItemFrameInfo(&item);
  if (!info) return 0;
  // Gives the same answer as UsesAndFlagsKeep, with no further condition, so a running save does
  // not change it.
  return (info->useCount == 0 && info->flags == 0) || (info->flags & kKeptFlags) != 0 ? 1 : 0;
}

void ForwardOleItemChange(COleUtlItem& item, int notification, int32_t value) {
  const OleItemFrameInfo* info = GetOleItemFrameInfo(&item);
  if (info && info->placed) OnOleItemChange(&item, notification, value);
}

int CDravEmbedItem::IsItemKept() { return IsItemKeptRuleA(*this); }
int CDravOcxItem::IsItemKept() { return IsItemKeptRuleA(*this); }
int CDravLinkItem::IsItemKept() { return IsItemKeptRuleA(*this); }
int CDravStaticItem::IsItemKept() { return IsItemKeptRuleS(*this); }
int CDravKXItem::IsItemKept() { return IsItemKeptRuleK(*this); }

namespace {

// Custom ambient properties the control item answers itself.
constexpr DISPID kAmbientItemObject = kBwAmbientHostObject;
constexpr DISPID kAmbientHostedByApplication = kBwAmbientHostedByApplication;
constexpr DISPID kAmbientNotHosted12 = 12;
constexpr DISPID kAmbientNeverAnswered = 7;

void PutBool(VARIANT* result, bool value) {
  result->vt = VT_BOOL;
  result->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

void PutLong(VARIANT* result, LONG value) {
  result->vt = VT_I4;
  result->lVal = value;
}

}  // namespace

CDravOcxItem::CDravOcxItem() : site_(*this), eventSink_(new EventSink(this)) {}

int CDravOcxItem::GetStandardAmbient(DISPID id, VARIANT* result) {
  if (!result) return 0;
  CDravDoc* document = OleUtlGetDocument(this);
  switch (id) {
    case DISPID_AMBIENT_USERMODE:
    case DISPID_AMBIENT_SHOWHATCHING:
      PutBool(result, true);
      return 1;
    case DISPID_AMBIENT_SHOWGRABHANDLES:
      PutBool(result, GetOleItemFrameKind(this) == kFrameOleChart);
      return 1;
    case DISPID_AMBIENT_BACKCOLOR:
      // The colours come from the document; without one the query goes unanswered before the
      // result is touched.
      if (!document) return 0;
      PutLong(result, static_cast<LONG>(document->AmbientBackColor()));
      return 1;
    case DISPID_AMBIENT_FORECOLOR:
      if (!document) return 0;
      PutLong(result, static_cast<LONG>(document->AmbientForeColor()));
      return 1;
    default:
      return 0;
  }
}

int CDravOcxItem::AnswerCustomAmbient(DISPID id, DISPPARAMS*, VARIANT* result) {
  if (!result) return 0;
  CDravDoc* document = OleUtlGetDocument(this);
  switch (id) {
    case kAmbientItemObject:
      result->vt = VT_DISPATCH;
      result->pdispVal = OleObjectDispatch(NewOleObjectForItem(this));
      return 1;
    case kAmbientHostedByApplication:
    case kAmbientNotHosted12:
      PutBool(result, false);
      return 1;
    // Caught ahead of the default case, so the document is not asked for this id.
    case kAmbientNeverAnswered:
      return 0;
    default:
      return document && document->GetCustomAmbient(id, result) ? 1 : 0;
  }
}

IUnknown* CDravOcxItem::QuerySiteInterface(REFIID iid) {
  return iid == IID_IBwCustomAmbient ? static_cast<IBwCustomAmbient*>(&site_) : nullptr;
}

// Hands out the pointer without counting, since the site's AddRef and Release are constants. The
// site is a member of the item, so the pointer is valid only as long as the item lives.
HRESULT CDravOcxItem::Site::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IBwCustomAmbient) {
    *object = static_cast<IBwCustomAmbient*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT CDravOcxItem::Site::GetCustomAmbient(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params,
                                             VARIANT* result, EXCEPINFO*, UINT*) {
  return item_.AnswerCustomAmbient(id, params, result) ? S_OK : DISP_E_MEMBERNOTFOUND;
}

// The item's own site query answers 0, which the interface reports as 1.
HRESULT CDravOcxItem::Site::QuerySite(LONG, LONG, LONG*) { return 1; }

HRESULT CDravOcxItem::Site::NotifySite(LONG) { return S_OK; }

int CDravLinkItem::SetAutoUpdate(int32_t value) {
  // A locked link only remembers the value. For example, SetAutoUpdate(1) under a lock leaves the
  // option at on-call, and SetLinkLock(0) then sets it to always.
  if (!linkLock_) SetUpdateOption(value ? kOleUtlUpdateAlways : kOleUtlUpdateOnCall);
  autoUpdate_ = value;
  return 1;
}

int CDravLinkItem::SetLinkLock(int32_t lock) {
  // Acts only when the lock state changes, so locking twice sets no option again. The test needs
  // the old linkLock_, which is why the field is assigned last.
  if (lock && !linkLock_) {
    SetUpdateOption(kOleUtlUpdateOnCall);
  } else if (!lock && linkLock_) {
    SetUpdateOption(autoUpdate_ ? kOleUtlUpdateAlways : kOleUtlUpdateOnCall);
  }
  linkLock_ = lock;
  return 1;
}

HRESULT SaveOleItemFrameInfo(COleUtlItem* item, IStream* stream) {
  OleItemFrameInfo* info = GetOleItemFrameInfo(item);
  if (!info || !stream) return E_INVALIDARG;
  HRESULT hr = item->SaveLibraryPart(stream);
  if (FAILED(hr)) return hr;
  // The kind is taken afresh from the item, so the stored field and the written code agree.
  info->frameKind = GetOleItemFrameKind(item);
  const uint32_t words[] = {static_cast<uint32_t>(FrameCodeFromKind(info->frameKind)),
                            static_cast<uint32_t>(info->extentWidth),
                            static_cast<uint32_t>(info->extentHeight), 0};
  // The order must match the reads in LoadOleItemFrameInfo. A failed write stops at once and
  // leaves the words before it in the stream.
  for (uint32_t word : words) {
    if (hr = OleUtlWriteU32(stream, word); FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT LoadOleItemFrameInfo(COleUtlItem* item, IStream* stream) {
  OleItemFrameInfo* info = GetOleItemFrameInfo(item);
  if (!info || !stream) return E_INVALIDARG;
  HRESULT hr = item->LoadLibraryPart(stream);
  if (FAILED(hr)) return hr;
  // Frame code, width, height, and the object reference, which is dropped.
  uint32_t words[4] = {};
  // All words go into a local array first, so a stream that ends early changes no field of the
  // frame info, although the library's part has been loaded by then.
  for (uint32_t& word : words) {
    if (hr = OleUtlReadU32(stream, &word); FAILED(hr)) return hr;
  }
  info->frameKind = FrameKindFromCode(static_cast<int32_t>(words[0]));
  info->extentWidth = static_cast<int32_t>(words[1]);
  info->extentHeight = static_cast<int32_t>(words[2]);
  info->loaded = 1;
  info->placed = 1;
  if (dynamic_cast<COleUtlStaticItem*>(item) && item->GetClassTypeWord() == kOleUtlTypeWordKX) {
    item->SetClassTypeWord(kOleUtlTypeWordStatic);
  }
  return S_OK;
}
