#include "bwoleutl/OleUtlItem.h"

#include "com/OleControl.h"

void COleUtlItem::GetServerExtent(int32_t* width, int32_t* height) const {
  if (width) *width = serverWidth_;
  if (height) *height = serverHeight_;
}

void COleUtlItem::SetServerExtent(int32_t width, int32_t height) {
  serverWidth_ = width;
  serverHeight_ = height;
}

void COleUtlItem::Close(int) { state_ = kOleUtlStateLoaded; }

void COleUtlItem::CopyLibraryWordsTo(COleUtlItem& copy) const {
  copy.typeWord_ = typeWord_;
  copy.oleType_ = oleType_;
  copy.serverWidth_ = serverWidth_;
  copy.serverHeight_ = serverHeight_;
  copy.position_ = position_;
  copy.drawAspect_ = drawAspect_;
  copy.presentation_ = presentation_;
}

COleUtlClientItem::~COleUtlClientItem() { SetObject(nullptr); }

void COleUtlClientItem::SetObject(IUnknown* object) {
  if (object) object->AddRef();
  if (object_) object_->Release();
  object_ = object;
}

void COleUtlClientItem::Close(int closeObject) {
  if (closeObject && object_) {
    IOleObject* ole = nullptr;
    if (SUCCEEDED(object_->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole))) && ole) {
      ole->Close(OLECLOSE_SAVEIFDIRTY);
      ole->Release();
    }
  }
  COleUtlItem::Close(closeObject);
}

void COleUtlClientItem::CopyLibraryWordsTo(COleUtlItem& copy) const {
  COleUtlItem::CopyLibraryWordsTo(copy);
  if (auto* client = dynamic_cast<COleUtlClientItem*>(&copy)) {
    client->progId_ = progId_;
    client->SetObject(object_);
  }
}

bool OleUtlIsClientItem(const COleUtlItem* item) {
  return dynamic_cast<const COleUtlClientItem*>(item) != nullptr;
}
bool OleUtlIsEmbedItem(const COleUtlItem* item) {
  return dynamic_cast<const COleUtlEmbedItem*>(item) != nullptr;
}
bool OleUtlIsLinkItem(const COleUtlItem* item) {
  return dynamic_cast<const COleUtlLinkItem*>(item) != nullptr;
}
bool OleUtlIsOcxItem(const COleUtlItem* item) {
  return dynamic_cast<const COleUtlOcxItem*>(item) != nullptr;
}
