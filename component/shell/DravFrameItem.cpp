#include "shell/DravFrameItem.h"

#include "shell/DravOleItems.h"
#include "view/EditPane.h"
#include "shell/OleItemActivation.h"
#include "shell/OleItemFrames.h"
#include "shell/OleItems.h"

namespace {

// Activation edits the item's edit copy, so that undo can take it back;
// the verbs that only show or hide a control go to the item itself.
constexpr int kActivateOnEditCopy = 0;
constexpr int kVerbOnItself = 1;

}  // namespace

int32_t CDravFrameItem::GetItemKind() const { return GetOleItemKind(item_); }

int CDravFrameItem::GetFrameKind() const { return GetOleItemFrameKind(item_); }

bool CDravFrameItem::IsLinkItem() const { return dynamic_cast<CDravLinkItem*>(item_) != nullptr; }

bool CDravFrameItem::IsLinkLocked() const {
  const auto* link = dynamic_cast<const CDravLinkItem*>(item_);
  return link && link->GetLinkLock() != 0;
}

std::u16string CDravFrameItem::GetLinkFileName() const { return {}; }

std::u16string CDravFrameItem::GetUserTypeName() const { return {}; }

bool CDravFrameItem::GetPropertyText(std::u16string_view, std::u16string*) { return false; }

bool CDravFrameItem::QueryPictureControlState(int32_t*, int32_t*) { return false; }

bool CDravFrameItem::GetNaturalSize(int32_t* width, int32_t* height) {
  if (!item_ || !width || !height) return false;
  if (GetOleItemFrameKind(item_) == kFrameOlePicture) {
    return GetPictureControlImageSize(item_, width, height) != 0;
  }
  return GetOleItemExtent(item_, width, height) != 0;
}

void CDravFrameItem::DoVerb(int verb) { ActivateOleItem(item_, verb, kVerbOnItself); }

bool CDravFrameItem::Activate(int verb) {
  return item_ && SUCCEEDED(ActivateOleItem(item_, verb, kActivateOnEditCopy));
}

bool CDravFrameItem::DocToClientX(int32_t x, int32_t* client) {
  CEditPane* pane = item_ ? GetItemActivePane(item_) : nullptr;
  if (!pane || !client) return false;
  *client = pane->DocToClientX(x);
  return true;
}

bool CDravFrameItem::DocToClientY(int32_t y, int32_t* client) {
  CEditPane* pane = item_ ? GetItemActivePane(item_) : nullptr;
  if (!pane || !client) return false;
  *client = pane->DocToClientY(y);
  return true;
}

bool CDravFrameItem::ClientToDocLengthX(int32_t pixels, int32_t* length) {
  CEditPane* pane = item_ ? GetItemActivePane(item_) : nullptr;
  if (!pane || !length) return false;
  *length = pane->ClientToDocLengthX(pixels);
  return true;
}

bool CDravFrameItem::ClientToDocLengthY(int32_t pixels, int32_t* length) {
  CEditPane* pane = item_ ? GetItemActivePane(item_) : nullptr;
  if (!pane || !length) return false;
  *length = pane->ClientToDocLengthY(pixels);
  return true;
}
