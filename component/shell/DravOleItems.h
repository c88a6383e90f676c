// The component's five OLE item classes, each over one item base of the
// OLE framework library and carrying the component's fields of an item
// (OleItemFrameInfo): embedded objects, linked objects, static pictures,
// compound documents of the word processor and inserted controls.
//
// Construction gives every item the default extent of 3000 x 3000 HIMETRIC
// and the position rectangle (0, 0, 3000, 3000); the container's factories
// set its document. Destruction unties the item from its edit copy and
// edit base and frees the presentation data block; a present item first
// takes the block out of its frame record (marking the frame's
// presentation state 4) so that the frame names no freed block.
//
// Not built yet: waits for the paste-frame figure object; until then the
// items keep their frame record in their fields.
#pragma once

#include <cstdint>
#include <string>

#include "shell/OleItems.h"
#include "bwoleutl/ContainerInterfaces.h"
#include "bwoleutl/OleUtlItem.h"
#include "com/ConnectionPoint.h"

class CDravItemContainer;

// Frees the item's presentation data block as its destructor does.
void ReleaseOleItemDataBlock(COleUtlItem& item);
// Unties a destroyed item from its edit copy and its edit base, so that
// neither keeps a link to freed memory.
void UntieOleItemEditLinks(COleUtlItem& item);
// A UI-active item destroyed without leaving the pane (the document going,
// an undo sweep) ends what its UI activation held: the automatic backup's
// busy section and, while it still has its document, the container's
// UI-active frame. The library then takes its object out of the pane.
void EndDestroyedOleItemUIActivity(COleUtlItem& item);

template <typename Base>
class CDravItemOf : public Base, public CDravOleItemFields {
 public:
  CDravItemOf() { this->Position() = RECT{0, 0, kDefaultOleItemExtent, kDefaultOleItemExtent}; }
  ~CDravItemOf() override {
    EndDestroyedOleItemUIActivity(*this);
    UntieOleItemEditLinks(*this);
    ReleaseOleItemDataBlock(*this);
  }
};

// What a placed item's server reports goes to the document's reactions
// (OnOleItemChange); an item not yet on its frame ignores it.
void ForwardOleItemChange(COleUtlItem& item, int notification, int32_t value);

// The object of a client item is run, brought up to date and closed: the
// first failing step's code, else the close's answer.
HRESULT RunUpdateAndCloseOleItem(COleUtlItem* item);

class CDravEmbedItem final : public CDravItemOf<COleUtlEmbedItem> {
 public:
  int IsItemKept() override;
  void OnChange(int notification, int32_t value) override {
    ForwardOleItemChange(*this, notification, value);
  }
  // Unless the item shows an icon (S_OK then, nothing done):
  // RunUpdateAndCloseOleItem.
  HRESULT UpdateFromServer();
  // CreateOleItemFromData (OleItemFromData.h).
  HRESULT CreateFromData(IDataObject* data, const FORMATETC* format, int asIcon,
                         DWORD kind) override;

  // In-place activation (OleItemInPlace.cpp, where the rules are).
  int CanActivate() override;
  void OnActivated() override;
  void OnUIActivated() override;
  void OnUIDeactivated(int undoable) override;
  void OnDeactivated() override;
  int OnChangeItemPosition(const RECT& position) override;
  int GetItemPosition(RECT* position) override;
};

// The item of an inserted control, and the control's site: it answers the
// control's standard and custom ambient properties, offers the container's
// custom ambient interface, and connects its sinks to the control's events
// and property notifications.
//
// Each event the control fires reaches macros by its name through the
// item's automation object (the document's Delegate event); an error a
// macro raises meanwhile is fired as the control's "Error" event instead of
// reaching the control.
//
// Not built yet: waits for the OLE run library; until then custom ambient
// 2 is the item's automation object itself.
class CDravOcxItem final : public CDravItemOf<COleUtlOcxItem> {
 public:
  CDravOcxItem();
  ~CDravOcxItem() override;
  int IsItemKept() override;
  void OnChange(int notification, int32_t value) override {
    ForwardOleItemChange(*this, notification, value);
  }

  // A new control object of the class: 0; E_INVALIDARG for a zero class,
  // the creation's or the run's code, or E_OUTOFMEMORY when the object
  // cannot be set up as the item's control. The item keeps no object on
  // failure.
  HRESULT CreateFromClsid(REFCLSID clsid);
  // Sets up the item's object as its control: keeps its data object, gives
  // it the host names, marks it contained and loaded. 1, 0 without an
  // object.
  int InitControlObject();
  // Connects the event sink to the control's event interface and the
  // property-notification sink.
  void ConnectSinks();
  // Picture, chart, movie and marquee controls whenever they do not show an
  // icon; any other control like an embedded item (the view allows in-place
  // activation, the document is not itself in place, no icon). 0 without a
  // document or view.

  // The control in its sub-storage of a document's storage (named as every
  // item's, GetOleItemSubStorageName). Saving writes the control's own
  // data there (IPersistStorage::Save, without its class); a picture
  // control is first readied for the save through its private interface
  // and is not saved when it lacks it. Nothing is saved without a target,
  // or with onlyChanged when the item was neither made from a storage nor
  // changed. Loading with mode 0 takes the library's mode; mode 3 reads
  // nothing and answers 3; mode 1 makes the control from a copy of the
  // sub-storage in the item's own storage (its class read from the
  // storage, else from the item's ProgID text) and connects the sinks.
  // Loading answers InitControlObject's answer. Except for picture and
  // chart controls the container records the sub-storage. Failures throw
  // COleException: E_UNEXPECTED (load) without a container, 29 (save)
  // without an object, else the storage's failing code.
  void SaveToStorage(IStorage* target, int onlyChanged);
  int LoadFromStorage(IStorage* source, int loadMode);
  int CanActivate() override;
  // In-place activation as the embedded item's (OleItemInPlace.cpp), but
  // the control's UI deactivation has its own rules and a position change
  // does not rescale the extent.
  void OnActivated() override;
  void OnUIActivated() override;
  void OnUIDeactivated(int undoable) override;
  void OnDeactivated() override;
  int OnChangeItemPosition(const RECT& position) override;
  int GetItemPosition(RECT* position) override;

  // 1 when answered (the result set), else 0 and the result untouched.
  int GetStandardAmbient(DISPID id, VARIANT* result);
  int AnswerCustomAmbient(DISPID id, DISPPARAMS* params, VARIANT* result);
  // The container's custom ambient interface as the control gets it.
  IBwCustomAmbient* GetSiteInterface() { return &site_; }
  // The control reaches the custom ambient interface through its client
  // site as well.
  IUnknown* QuerySiteInterface(REFIID iid) override;

 private:
  class Site : public IBwCustomAmbient {
   public:
    explicit Site(CDravOcxItem& item) : item_(item) {}
    HRESULT QueryInterface(REFIID iid, void** object) override;
    // The item lives in its container: the site's count does not own it.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT GetCustomAmbient(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result,
                             EXCEPINFO*, UINT*) override;
    HRESULT QuerySite(LONG kind, LONG argument, LONG* answer) override;
    HRESULT NotifySite(LONG kind) override;

   private:
    CDravOcxItem& item_;
  };

  // The sink of the control's events (its event interface, reached as
  // IDispatch) and of its property notifications.
  //
  // The event sink counts its references: the control holds it while it
  // fires an event, and the macros the event runs may delete the item
  // meanwhile. The item lets go of it when it goes (Detach); a detached
  // sink passes no event on.
  class EventSink final : public IDispatch {
   public:
    explicit EventSink(CDravOcxItem* item) : item_(item) {}
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override;
    void Detach() { item_ = nullptr; }
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                   UINT*) override;

   private:
    CDravOcxItem* item_;
    ULONG references_ = 1;
  };
  class PropertySink : public IPropertyNotifySink {
   public:
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT OnChanged(DISPID) override { return S_OK; }
    HRESULT OnRequestEdit(DISPID) override { return S_OK; }
  };
  // Passes the event on to macros (see the class); nothing without
  // arguments, a document with a view, or a name for the event.
  void OnControlEvent(DISPID id, DISPPARAMS* params);
  void DisconnectSinks();

  Site site_;
  // Owns one reference; never null.
  EventSink* eventSink_;
  PropertySink propertySink_;
  IID eventIid_{};
  DWORD eventCookie_ = 0;
  DWORD propertyCookie_ = 0;
  IDataObject* dataObject_ = nullptr;
};

// The stock error event of a control (-608) whose first argument in the
// argument array (its cancel-display argument, declared last) is a
// by-reference boolean: the boolean becomes -1, so that the control does
// not show its own message. Other events are left alone.
void CancelControlErrorDisplay(DISPID id, DISPPARAMS* params);

// The stock error event's arguments, in the order of an argument array
// (last declared first), filled from the macro run time's pending error
// (SprGetLastError): the cancel-display value -1 (VT_I2), the help context
// (VT_I4), the help file (VT_BSTR), the error's source word (VT_I4; left
// empty when the error has none), the error number (VT_I4), the
// description (VT_BSTR) and the number's low 16 bits (VT_I2). The caller
// clears the variants.
inline constexpr int kControlErrorArgCount = 7;
void FillControlErrorArgs(VARIANT (&args)[kControlErrorArgCount]);

class CDravStaticItem final : public CDravItemOf<COleUtlStaticItem> {
 public:
  int IsItemKept() override;
};

class CDravKXItem final : public CDravItemOf<COleUtlKXItem> {
 public:
  int IsItemKept() override;
};

class CDravLinkItem final : public CDravItemOf<COleUtlLinkItem> {
 public:
  int IsItemKept() override;
  void OnChange(int notification, int32_t value) override {
    ForwardOleItemChange(*this, notification, value);
  }
  // CreateOleItemFromData (OleItemFromData.h).
  HRESULT CreateFromData(IDataObject* data, const FORMATETC* format, int asIcon,
                         DWORD kind) override;

  // While the link is not locked: update option 1 for a non-zero value, 3
  // for 0; the value is kept either way. 1.
  int SetAutoUpdate(int32_t value);
  int32_t GetAutoUpdate() const { return autoUpdate_; }
  // Locking sets update option 3 and keeps AutoUpdate; unlocking restores
  // the option from AutoUpdate. 1.
  int SetLinkLock(int32_t lock);
  int32_t GetLinkLock() const { return linkLock_; }

  // The link's source: form 1 the file part, 2 the item part (the item
  // names joined), 3 both, file first. With a class the item's class is
  // read into it first, and a zero class answers 0. 1, or 0 without the
  // item's object, its link (IOleLink), its source moniker or a result.
  int GetLinkSourceName(int form, std::u16string* result, CLSID* clsid = nullptr) const;
  static constexpr int kLinkSourceFile = 1;
  static constexpr int kLinkSourceItem = 2;
  static constexpr int kLinkSourceWhole = 3;

  // Brings the link up to date with its source and redraws it: 0; the draw
  // aspect (nothing done) while it shows an icon or is locked.
  int UpdateLink();
  // The same without the icon and lock tests: the object is run, takes its
  // source again and is closed, the item reports a change and is redrawn.
  // The update's result.
  HRESULT RefreshFromSource();
  // The link follows another source file, in one undo step: an edit copy
  // is bound to the file and takes over the frame (its base replaced), its
  // frame fitted to the new extent. The copy; null (nothing changed) when
  // the document, its undo or selection manager, the frame or the file is
  // missing.
  COleUtlItem* ChangeLinkSource(const char16_t* fileName);
  // Replaces the link by a static picture of what it shows, in one undo
  // step: the picture gets the frame (its plane and rectangles), the
  // link's extent and position, and the link is removed. 0, or E_FAIL when
  // the document, container, undo or selection manager or frame is missing.
  HRESULT BreakLink();

 private:
  friend class CDravItemContainer;
  int32_t autoUpdate_ = 1;
  int32_t linkLock_ = 0;
};

// The item's part of the document's stream: the library's part, then the
// frame code of the item's frame kind, the extent and a null object
// reference. Loading reads them back, marks the item loaded and placed,
// and turns a static item written with the compound-document type word
// into a static picture. HRESULTs; a short or damaged stream fails and
// leaves the component's fields unchanged.
HRESULT SaveOleItemFrameInfo(COleUtlItem* item, IStream* stream);
HRESULT LoadOleItemFrameInfo(COleUtlItem* item, IStream* stream);

// The rules by which the item classes tell the library to keep an item:
// A for embedded, linked and control items, S for static pictures, K for
// compound documents.
int IsItemKeptRuleA(COleUtlItem& item);
int IsItemKeptRuleS(COleUtlItem& item);
int IsItemKeptRuleK(COleUtlItem& item);
