/*
 * Answers a paste frame's questions about the one OLE item last given to Bind, and passes
 * activation on to it. The item pointer is the sole state and is borrowed, so the caller must bind
 * again before the old item goes away. Link and property questions depend on the item's class,
 * found by a cast that yields null for an unbound item or another class. Coordinate questions go
 * through the pane the item is active in and fail without one. Where a method returns false, its
 * output is left as it was.
 */
#include "shell/DravFrameItem.h"

#include "shell/DravOleItems.h"
#include "view/EditPane.h"
#include "shell/OleItemActivation.h"
#include "shell/OleItemFrames.h"
#include "shell/OleItemNames.h"
#include "shell/OleItems.h"
#include "com/ComApi.h"
#include "com/Dispatch.h"
#include "com/OleRegistry.h"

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

// Empty both for an item that is no link and for a link whose file source cannot be read, so a
// caller that must tell them apart asks IsLinkItem first.
std::u16string CDravFrameItem::GetLinkFileName() const {
  const auto* link = dynamic_cast<const CDravLinkItem*>(item_);
  std::u16string path;
  if (!link || !link->GetLinkSourceName(CDravLinkItem::kLinkSourceFile, &path)) return {};
  return path;
}

std::u16string CDravFrameItem::GetUserTypeName() const {
  LPOLESTR text = nullptr;
  if (!item_ || !GetOleItemUserType(item_, &text, USERCLASSTYPE_SHORT, 0) || !text) return {};
  std::u16string name = text;
  // The text comes from the COM task allocator, so it is copied into the string first and then
  // freed here.
  CoTaskMemFree(text);
  return name;
}

// Read as a text property of the control's automation object; a property
// of another type counts as none.
bool CDravFrameItem::GetPropertyText(std::u16string_view name, std::u16string* out) {
  // Only a client item carries an object. The object pointer is not released here, unlike the
  // IDispatch that QueryInterface returns with a reference of its own.
  auto* client = dynamic_cast<COleUtlClientItem*>(item_);
  IUnknown* object = client ? client->GetObject() : nullptr;
  IDispatch* dispatch = nullptr;
  if (!object || !out ||
      FAILED(object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) {
    return false;
  }
  // GetIDsOfNames wants a writable, NUL-terminated name, which a string view does not promise.
  std::u16string member(name);
  LPOLESTR names[] = {member.data()};
  DISPID id = 0;
  DISPPARAMS none{};
  VARIANT value;
  VariantInit(&value);
  const bool text = SUCCEEDED(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id)) &&
                    SUCCEEDED(dispatch->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &value,
                                               nullptr, nullptr)) &&
                    value.vt == VT_BSTR;
  // A null BSTR is COM's empty string: the property counts as found and out becomes empty.
  if (text) *out = value.bstrVal ? value.bstrVal : u"";
  // Runs after the copy above and also when the type was refused, since a value of another type
  // may hold a reference or memory too.
  VariantClear(&value);
  dispatch->Release();
  return text;
}

bool CDravFrameItem::QueryPictureControlState(int32_t*, int32_t*) { return false; }

bool CDravFrameItem::GetNaturalSize(int32_t* width, int32_t* height) {
  if (!item_ || !width || !height) return false;
  // A picture control is measured by its image; other frame kinds by the extent of the OLE item.
  if (GetOleItemFrameKind(item_) == kFrameOlePicture) {
    return GetPictureControlImageSize(item_, width, height) != 0;
  }
  return GetOleItemExtent(item_, width, height) != 0;
}

void CDravFrameItem::DoVerb(int verb) { ActivateOleItem(item_, verb, kVerbOnItself); }

// Reports whether the verb succeeded, where DoVerb drops the result.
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
