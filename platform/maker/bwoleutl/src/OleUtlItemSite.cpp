// A client item as its object's site: the calls its server makes while it
// opens the object or activates it in place, and the library's own steps
// of the in-place callbacks.
#include "bwoleutl/OleUtlItem.h"
#include "bwoleutl/OleUtlItemCalls.h"

namespace {

// The item's object as IOleObject, with a reference; null without one.
IOleObject* OleObjectOf(IUnknown* object) {
  IOleObject* ole = nullptr;
  if (!object || FAILED(object->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole)))) {
    return nullptr;
  }
  return ole;
}

}  // namespace

void COleUtlClientItem::AttachSite(IUnknown* object) {
  if (IOleObject* ole = OleObjectOf(object)) {
    ole->SetClientSite(&site_);
    ole->Release();
  }
}

void COleUtlClientItem::DetachSite(IUnknown* object) {
  IOleObject* ole = OleObjectOf(object);
  if (!ole) return;
  IOleClientSite* current = nullptr;
  if (SUCCEEDED(ole->GetClientSite(&current)) && current) {
    if (current == &site_) {
      // An object still in the pane holds the site's in-place side as
      // well: it leaves the pane first, so that an object outliving its
      // item keeps no pointer to the site.
      if (GetState() == kOleUtlStateInPlaceActive || GetState() == kOleUtlStateUIActive) {
        IOleInPlaceObject* inPlace = nullptr;
        if (SUCCEEDED(object->QueryInterface(IID_IOleInPlaceObject,
                                             reinterpret_cast<void**>(&inPlace))) &&
            inPlace) {
          inPlace->InPlaceDeactivate();
          inPlace->Release();
        }
      }
      ole->SetClientSite(nullptr);
    }
    current->Release();
  }
  ole->Release();
}

void COleUtlClientItem::MoveToState(int state) {
  if (GetState() == state) return;
  OnChange(kOleUtlChangedState, state);
  SetState(state);
}

int COleUtlClientItem::CanActivate() { return GetDrawAspect() == kOleUtlAspectIcon ? 0 : 1; }

void COleUtlClientItem::OnActivated() { MoveToState(kOleUtlStateInPlaceActive); }

void COleUtlClientItem::OnUIActivated() { MoveToState(kOleUtlStateUIActive); }

void COleUtlClientItem::OnUIDeactivated(int) { MoveToState(kOleUtlStateInPlaceActive); }

void COleUtlClientItem::OnDeactivated() { MoveToState(kOleUtlStateLoaded); }

int COleUtlClientItem::OnChangeItemPosition(const RECT& position) {
  RECT clip{};
  GetClipRect(&clip);
  return SUCCEEDED(OleUtlSetItemRects(this, position, clip)) ? 1 : 0;
}

int COleUtlClientItem::GetItemPosition(RECT* position) {
  if (!position) return 0;
  *position = Position();
  return 1;
}

void COleUtlClientItem::GetClipRect(RECT* clip) {
  if (!clip) return;
  if (!activationWindow_ || !GetClientRect(activationWindow_, clip)) *clip = Position();
}

HRESULT COleUtlClientItem::Site::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
    *object = static_cast<IOleClientSite*>(this);
  } else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) {
    *object = static_cast<IOleInPlaceSite*>(this);
  } else if (IUnknown* added = item_.QuerySiteInterface(iid)) {
    added->AddRef();
    *object = added;
  } else {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  return S_OK;
}

HRESULT COleUtlClientItem::Site::SaveObject() {
  OleUtlItemDataChanged(&item_);
  return S_OK;
}

HRESULT COleUtlClientItem::Site::OnShowWindow(BOOL show) {
  if (show) {
    item_.MoveToState(kOleUtlStateOpen);
  } else if (item_.GetState() == kOleUtlStateOpen) {
    item_.MoveToState(kOleUtlStateLoaded);
  }
  return S_OK;
}

HRESULT COleUtlClientItem::Site::GetWindow(HWND* window) {
  if (!window) return E_POINTER;
  *window = item_.activationWindow_;
  return *window ? S_OK : E_FAIL;
}

HRESULT COleUtlClientItem::Site::CanInPlaceActivate() {
  return item_.CanActivate() ? S_OK : S_FALSE;
}

HRESULT COleUtlClientItem::Site::OnInPlaceActivate() {
  item_.OnActivated();
  return S_OK;
}

HRESULT COleUtlClientItem::Site::OnUIActivate() {
  item_.OnUIActivated();
  return S_OK;
}

HRESULT COleUtlClientItem::Site::GetWindowContext(RECT* position, RECT* clip) {
  if (!position || !clip) return E_POINTER;
  if (!item_.GetItemPosition(position)) *position = item_.Position();
  item_.GetClipRect(clip);
  return S_OK;
}

HRESULT COleUtlClientItem::Site::OnUIDeactivate(BOOL undoable) {
  item_.OnUIDeactivated(undoable ? 1 : 0);
  return S_OK;
}

HRESULT COleUtlClientItem::Site::OnInPlaceDeactivate() {
  item_.OnDeactivated();
  return S_OK;
}

HRESULT COleUtlClientItem::Site::OnPosRectChange(LPCRECT position) {
  if (!position) return E_POINTER;
  return item_.OnChangeItemPosition(*position) ? S_OK : E_FAIL;
}
